#include "systemsettingdialog.h"

#include "systemsettingdialogui.h"

#include "BaseClass/utf8text.h"
#include "BaseClass/bytereader.h"
#include "BaseClass/dialogstartfolder.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "WidgetKit/widgethelpers.h"
#include "chat/cshieldusers.h"
#include "core/cbuildmessage.h"
#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "idesktopplatform.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSettingsResources()
{
    Q_INIT_RESOURCE(settings);
}

namespace {

constexpr int kHeadBytes = 28;
constexpr int kWheelScrollLines = 28;
constexpr int kMsgIdOffset = 7;
constexpr int kPageWidth = 470;

const char *const kSelectedStyle =
    "QPushButton{color:#2e81c1;background:#ffffff;border-style:inset;border-left-color:#ffffff;"
    "border-top-color:#ffffff;}";
const char *const kBuiltStyle =
    "QPushButton{color:#000000;background:#f4f4f4;border-style:inset;border-right:1px solid #f4f4f4;}";
const char *const kUnselectedStyle = "QPushButton{border-bottom:1px solid #f4f4f4;}";

struct PageLook
{
    const char *selectedIcon;
    const char *unselectedIcon;
    int height;
};

// Page n is entry n - 1. The update icons' names hold a blank before ".png".
const PageLook kLooks[SystemSettingDialog::kPages] = {
    {"BasesetCheck.png", "BasesetUnCheck.png", 106}, {"FilesetCheck.png", "FilesetUnCheck.png", 114},
    {"SaoraoCheck.png", "SaoraoUnCheck.png", 142},   {"SessionCheck.png", "SessionUnCheck.png", 160},
    {"QuikkeyCheck.png", "QuikkeyUnCheck.png", 80},  {"LotteryCheck.png", "LotteryUnCheck.png", 70},
    {"updateCheck .png", "updateunCheck .png", 370},
};

QIcon PageIcon(int page, bool selected)
{
    const PageLook &look = kLooks[page - 1];
    return QIcon(QStringLiteral(":/images/systemSetting/") +
                 QLatin1String(selected ? look.selectedIcon : look.unselectedIcon));
}

SystemSettingDialog::FolderPicker &Picker()
{
    static SystemSettingDialog::FolderPicker picker;
    return picker;
}

template <typename T> T *Make(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *widget = new T(parent);
    if (name)
        widget->setObjectName(QLatin1String(name));
    if (!text.isEmpty())
        widget->setText(text);
    return widget;
}

QCheckBox *Check(QWidget *parent, const char *name, const QString &text)
{
    auto *box = Make<QCheckBox>(parent, name, text);
    box->setFixedHeight(20);
    return box;
}

QRadioButton *Radio(QWidget *parent, const char *name, const QString &text)
{
    auto *radio = Make<QRadioButton>(parent, name, text);
    radio->setFixedSize(300, 20);
    return radio;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text, int w)
{
    auto *button = Make<QPushButton>(parent, name, text);
    button->setFixedSize(w, 25);
    return button;
}

QVBoxLayout *Column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QHBoxLayout *ButtonRow(QWidget *first, QWidget *second)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

} // namespace

void SystemSettingDialog::SetFolderPicker(FolderPicker picker)
{
    Picker() = std::move(picker);
}

SystemSettingDialog::SystemSettingDialog(MainWindow *mainWindow, QWidget *parent)
    : BaseDialog(parent), m_ui(std::make_unique<Ui_SystemSettingDialog>())
{
    InitSettingsResources();
    m_movie = new QMovie(this);
    m_waitLabel = new QLabel(this);
    m_waitLabel->setObjectName(QStringLiteral("labelWaiting"));
    m_ui->setupUi(this);

    setWindowIcon(QIcon(g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString()));
    setWindowTitle(QStringLiteral("系统设置"));
    m_ui->labelTitle->setText(QStringLiteral("系统设置"));
    SetDialogStyle(QStringLiteral(":/qss/SystemSetDialog.qss"));
    m_mainWindow = mainWindow;

    m_scrollBar = m_ui->listWidget->verticalScrollBar();
    m_ui->listWidget->setContentsMargins(0, 0, 0, 30);
    m_scrollBar->setObjectName(QStringLiteral("scrollBar_ListWidget"));
    // For every scrolling view of the program, for the rest of the run.
    QApplication::setWheelScrollLines(kWheelScrollLines);
    m_ownId = LoginUserConfig::CurrentAccountId();
    if (g_LoginUserConfig) {
        m_isShake = g_LoginUserConfig->GetIsShake();
        m_isWindowFront = g_LoginUserConfig->GetIsWindowFront();
        m_isTempSession = g_LoginUserConfig->GetIsTempSession();
        m_isOpenLotterySound = g_LoginUserConfig->GetIsOpenLotterySound();
        m_isLotteryPop = g_LoginUserConfig->GetIsLotteryPop();
    }
    connect(&m_timer, &QTimer::timeout, this, &SystemSettingDialog::RecvSyssetData);
    m_timer.start(kPollMs);
    LoadBlockedUsers();

    m_ui->pushButton_Close->show();
    m_ui->pushButton_Min->show();
    BuildPages();
    MakeConnections();
    emit m_ui->pushButtonBaseset->clicked();
    ShowWaiting();

    setFixedSize(size() + QSize(2 * kShadowWidth, 2 * kShadowWidth));
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

SystemSettingDialog::~SystemSettingDialog()
{
    HideShortCutUi();
    if (m_timer.isActive())
        m_timer.stop();
    m_timer.disconnect();
}

QWidget *SystemSettingDialog::Page(int page) const
{
    return page >= 1 && page <= kPages ? m_pages[page].page : nullptr;
}

QPushButton *SystemSettingDialog::CloseButton() const
{
    return m_ui->pushButton_Close;
}

// ---- Building ----------------------------------------------------------------------

void SystemSettingDialog::BuildPages()
{
    QListWidget *list = m_ui->listWidget;
    auto *separator = new QWidget(list);
    separator->setObjectName(QStringLiteral("widgetSeparator"));
    separator->setFixedSize(406, 1);
    m_separatorItem = new QListWidgetItem(list);
    m_separatorItem->setSizeHint(separator->frameSize());
    list->setItemWidget(m_separatorItem, separator);

    QWidget *const controls[kPages] = {BuildBasePage(),    BuildFilePage(),     BuildDisturbPage(),
                                       BuildSessionPage(), BuildShortCutPage(), BuildLotteryPage(),
                                       BuildUpdatePage()};
    static const int kGaps[kPages] = {35, 47, 59, 57, 74, 47, 41};
    static const char *const kHeadings[kPages] = {
        "登录&退出：", "文件管理：", "防骚扰：", "会话窗口:", "热键：", "开奖提示：", "软件更新： "};
    for (int page = 1; page <= kPages; ++page) {
        QWidget *widget =
            NewPage(page, kGaps[page - 1], QString::fromUtf8(kHeadings[page - 1]), controls[page - 1]);
        auto *item = new QListWidgetItem(list);
        item->setSizeHint(widget->frameSize());
        list->setItemWidget(item, widget);
        m_pages[page].item = item;
        StyleNavButton(page, page == 1);
    }

    // The update page is only space below the last page.
    m_ui->pushButtonUpdate->hide();
    m_ui->widgetupdate->hide();
    m_pages[7].heading->hide();
    m_checkUpdate->hide();
}

QWidget *SystemSettingDialog::NewPage(int page, int gap, const QString &heading, QWidget *controls)
{
    auto *widget = new QWidget(m_ui->listWidget);
    widget->setObjectName(QStringLiteral("widgetPage%1").arg(page));
    widget->setFixedSize(kPageWidth, kLooks[page - 1].height);
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(40, 0, 0, 0);
    row->setSpacing(gap);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(heading, widget);
    label->setObjectName(QStringLiteral("labelHeading%1").arg(page));
    label->setFixedHeight(25);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(label);
    left->addStretch();
    row->addLayout(left);
    controls->setParent(widget);
    row->addWidget(controls, 0, Qt::AlignTop);
    row->addStretch();
    m_pages[page].page = widget;
    m_pages[page].heading = label;
    return widget;
}

QWidget *SystemSettingDialog::BuildBasePage()
{
    bool autoLogin = false;
    bool keepPwd = false;
    bool closeState = true;
    if (g_LoginUserConfig) {
        g_LoginUserConfig->ReadConfig();
        autoLogin = g_LoginUserConfig->GetAutoLogin();
        keepPwd = g_LoginUserConfig->GetRememberPwd();
        closeState = g_LoginUserConfig->GetIsRecodCloseState();
    }
    SetAutoRun(autoLogin);

    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    m_checkAutoLogin = Check(controls, "checkBox_AutoLogin", QStringLiteral("开机时自动登录"));
    m_checkKeepPwd = Check(controls, "checkBox_KeepPwd", QStringLiteral("记住密码"));
    m_checkExit = Check(controls, "checkExit", QStringLiteral("退出程序时弹框提示"));
    m_checkAutoLogin->setChecked(autoLogin);
    m_checkKeepPwd->setChecked(keepPwd || autoLogin);
    m_checkKeepPwd->setEnabled(!autoLogin);
    m_checkExit->setChecked(closeState);
    column->addWidget(m_checkAutoLogin);
    column->addWidget(m_checkKeepPwd);
    column->addWidget(m_checkExit);
    return controls;
}

QWidget *SystemSettingDialog::BuildFilePage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    column->addWidget(
        Make<QLabel>(controls, "labelFileTip", QStringLiteral("默认把接收到的文件保存到此文件夹中")));
    m_filePathEdit = Make<QLineEdit>(controls, "FilePathEdit");
    m_filePathEdit->setFixedSize(280, 30);
    m_filePathEdit->setReadOnly(true);
    m_filePathEdit->setText(ShownFolder());
    m_filePathEdit->setCursorPosition(0);
    column->addWidget(m_filePathEdit);
    m_btnChangePath = Button(controls, "pushButton_ChangePath", QStringLiteral("更改目录"), 80);
    m_btnOpenDir = Button(controls, "pushButton_OpenDir", QStringLiteral("打开文件夹"), 80);
    column->addLayout(ButtonRow(m_btnChangePath, m_btnOpenDir));
    return controls;
}

QWidget *SystemSettingDialog::BuildDisturbPage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    auto *tip = Make<QLabel>(controls, "labelVerifyTip", QStringLiteral("请选择合适您的验证方式"));
    tip->setFixedHeight(20);
    column->addWidget(tip);
    m_radioAnybody = Radio(controls, "checkBox_Anybody", QStringLiteral("允许任何人"));
    m_radioNeedProving = Radio(controls, "checkBox_NeedProving", QStringLiteral("需要验证消息"));
    m_radioAnswer = Radio(controls, "radioButton_Answer", QStringLiteral("需要正确回答问题"));
    m_radioAnswerCheck = Radio(controls, "radioButton_AnswerCheck", QStringLiteral("需要回答问题并由我审核"));
    m_radioAnswer->setEnabled(false);
    m_radioAnswerCheck->setEnabled(false);
    for (QRadioButton *radio : {m_radioAnybody, m_radioNeedProving, m_radioAnswer, m_radioAnswerCheck})
        column->addWidget(radio);
    return controls;
}

QWidget *SystemSettingDialog::BuildSessionPage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    m_checkShake = Check(controls, "checkBox_Shake", QStringLiteral("允许接收窗口抖动"));
    m_checkWindowFront = Check(controls, "checkBox_WindowFront", QStringLiteral("保持窗口最前"));
    m_checkCombine = Check(controls, "Check_combin", QStringLiteral("合并会话窗口"));
    m_checkTempSession = Check(controls, "Check_tempSession", QStringLiteral("不接收任何临时会话消息"));
    m_checkShake->setChecked(m_isShake);
    m_checkWindowFront->setChecked(m_isWindowFront);
    m_checkCombine->setChecked(false);
    m_checkCombine->setEnabled(false);
    m_checkTempSession->setChecked(m_isTempSession);
    m_checkTempSession->setEnabled(false);
    for (QCheckBox *box : {m_checkShake, m_checkWindowFront, m_checkCombine, m_checkTempSession})
        column->addWidget(box);
    m_btnShieldFriend = Button(controls, "pushButton_ShieldFriend", QStringLiteral("屏蔽联系人管理"), 110);
    m_btnShieldSession = Button(controls, "pushButton_ShieldSession", QStringLiteral("屏蔽会话管理"), 100);
    column->addLayout(ButtonRow(m_btnShieldFriend, m_btnShieldSession));
    return controls;
}

QWidget *SystemSettingDialog::BuildShortCutPage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    column->addWidget(
        Make<QLabel>(controls, "labelShortCutTip", QStringLiteral("您可以通过点击选择要更改的热键")));
    m_btnShortCut = Button(controls, "pushButton_ShortCut", QStringLiteral("设置热键"), 80);
    column->addWidget(m_btnShortCut);
    return controls;
}

QWidget *SystemSettingDialog::BuildLotteryPage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    m_checkSound = Check(controls, "checkBox_Sound", QStringLiteral("开启声音提示"));
    m_checkBubble = Check(controls, "checkBox_Bubble", QStringLiteral("开启气泡提示"));
    m_checkSound->setChecked(m_isOpenLotterySound);
    m_checkBubble->setChecked(m_isLotteryPop);
    column->addWidget(m_checkSound);
    column->addWidget(m_checkBubble);
    return controls;
}

QWidget *SystemSettingDialog::BuildUpdatePage()
{
    auto *controls = new QWidget(this);
    QVBoxLayout *column = Column(controls);
    column->addStretch();
    m_checkUpdate = Make<QCheckBox>(controls, "checkBox_Update", QStringLiteral("更新提示"));
    m_checkUpdate->setChecked(true);
    column->addWidget(m_checkUpdate);
    return controls;
}

void SystemSettingDialog::MakeConnections()
{
    connect(m_ui->pushButton_Close, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnCloseDialog);
    connect(m_ui->pushButton_Min, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(m_ui->pushButtonBaseset, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnBaseSet);
    connect(m_ui->pushButtonFileset, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnFileManage);
    connect(m_ui->pushButtonSaorao, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnDisturb);
    connect(m_ui->pushButtonSession, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnSessionManage);
    connect(m_ui->pushButtonQuikkey, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnShortCut);
    connect(m_ui->pushButtonLottery, &QPushButton::clicked, this,
            &SystemSettingDialog::OnBtnShowLotteryResult);
    connect(m_ui->pushButtonUpdate, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnUpdate);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &SystemSettingDialog::CombineBtnAndScroll);
    connect(m_checkAutoLogin, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckQutoLogin);
    connect(m_checkKeepPwd, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckKeepPwd);
    connect(m_checkExit, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckExit);
    connect(m_radioAnybody, &QRadioButton::clicked, this, &SystemSettingDialog::OnCheckAnybody);
    connect(m_radioNeedProving, &QRadioButton::clicked, this, &SystemSettingDialog::OnCheckNeedProv);
    connect(m_checkShake, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckShake);
    connect(m_checkWindowFront, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckWindowForhead);
    connect(m_checkTempSession, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckTempSession);
    connect(m_checkSound, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckSound);
    connect(m_checkBubble, &QCheckBox::clicked, this, &SystemSettingDialog::OnCheckBubble);
    connect(m_btnChangePath, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnChangeDir);
    connect(m_btnOpenDir, &QPushButton::clicked, this, &SystemSettingDialog::OnBtnOpenDir);
    connect(m_btnShieldFriend, &QPushButton::clicked, this, &SystemSettingDialog::OnbtnShieldFriend);
    connect(m_btnShieldSession, &QPushButton::clicked, this, &SystemSettingDialog::OnbtnShieldSpeak);
    connect(m_btnShortCut, &QPushButton::clicked, this, &SystemSettingDialog::ShowShortCutUi);
}

void SystemSettingDialog::ShowWaiting()
{
    const QRect frame = rect();
    m_waitLabel->setGeometry(
        QRect(QPoint(frame.left() + 6, frame.top() + 40), QPoint(frame.right() - 6, frame.bottom() - 10)));
    m_waitLabel->setStyleSheet(QStringLiteral("Background-color:rgba(245, 245, 245, 192);"));
    m_waitLabel->setAlignment(Qt::AlignCenter);
    m_movie->setFileName(QStringLiteral(":/images/public/wait32.gif"));
    m_movie->setCacheMode(QMovie::CacheAll);
    m_waitLabel->setMovie(m_movie);
    m_movie->start();
    m_waitLabel->raise();
    m_waitLabel->show();
}

void SystemSettingDialog::LoadBlockedUsers()
{
    m_blocked.clear();
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db)
        return;
    QList<QStringList> rows;
    db->SelectShieldPersons(rows);
    // Columns of the table in order: id, username, userid, useralias, userheadpic, usersex.
    for (const QStringList &row : rows) {
        if (row.size() < 6)
            continue;
        _st_ScreenUser user;
        user.HeadPic = quint32(row.at(4).toInt());
        user.Sex = quint32(row.at(5).toInt());
        // Cut to the record's fields; a full field keeps no terminator, as on the wire.
        Utf8Text::PutField(user.ZqId, int(sizeof user.ZqId), row.at(2));
        Utf8Text::PutField(user.Nick, int(sizeof user.Nick), row.at(3));
        m_blocked.insert(user.Id(), user);
    }
}

// ---- Navigation ----------------------------------------------------------------------

void SystemSettingDialog::NavigateTo(int page)
{
    m_scrollBar->setValue(page);
    SelectPage(page);
}

void SystemSettingDialog::OnBtnBaseSet()
{
    NavigateTo(1);
}

void SystemSettingDialog::OnBtnFileManage()
{
    NavigateTo(2);
}

void SystemSettingDialog::OnBtnDisturb()
{
    NavigateTo(3);
}

void SystemSettingDialog::OnBtnSessionManage()
{
    NavigateTo(4);
}

void SystemSettingDialog::OnBtnShortCut()
{
    NavigateTo(5);
}

void SystemSettingDialog::OnBtnShowLotteryResult()
{
    NavigateTo(6);
}

void SystemSettingDialog::OnBtnUpdate()
{
    NavigateTo(7);
}

void SystemSettingDialog::CombineBtnAndScroll(int value)
{
    if (value <= 0)
        return;
    if (value >= 6) {
        // The update page is never selected by scrolling.
        if (value > 6)
            m_scrollBar->setValue(6);
        SelectPage(6);
        return;
    }
    SelectPage(value);
}

void SystemSettingDialog::StyleNavButton(int page, bool selected)
{
    QPushButton *button = m_ui->NavButton(page);
    button->setIcon(PageIcon(page, selected));
    button->setStyleSheet(QLatin1String(selected ? kSelectedStyle : kBuiltStyle));
}

void SystemSettingDialog::SelectPage(int page)
{
    QPushButton *button = m_ui->NavButton(page);
    if (!button)
        return;
    button->setFixedWidth(154);
    button->setIcon(PageIcon(page, true));
    button->setStyleSheet(QLatin1String(kSelectedStyle));
    m_ui->NavContainer(page)->setStyleSheet(QStringLiteral("border-bottom: 0px solid #ffffff"));
    if (page != m_selectedPage) {
        UnselectPage(m_selectedPage);
        m_selectedPage = page;
    }
}

void SystemSettingDialog::UnselectPage(int page)
{
    QPushButton *button = m_ui->NavButton(page);
    if (!button)
        return;
    button->setIcon(PageIcon(page, false));
    button->setStyleSheet(QLatin1String(kUnselectedStyle));
}

// ---- Settings --------------------------------------------------------------------------

void SystemSettingDialog::StoreSwitch(const char *key, bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->WriteKey(QLatin1String(key), on);
}

void SystemSettingDialog::UpdateLoginDatabase(const char *column, bool on)
{
    const QString path = ClientStartup::LoginDatabasePath();
    if (!QFileInfo::exists(path)) {
        qWarning() << "SystemSetting: no login database to update";
        return;
    }
    // A connection of its own: the login window's connection to the same file stays untouched.
    SQLiteOper db(QStringLiteral("SystemSettingLogin"));
    if (!db.SqlConnect(path))
        return;
    db.Sqlite_execBind(
        QStringLiteral("update LoginInfo set %1 = ? where userZqId=?;").arg(QLatin1String(column)),
        {on ? 1 : 0, m_ownId});
    db.SqlDisconnect();
}

void SystemSettingDialog::OnCheckQutoLogin(bool on)
{
    if (on) {
        m_checkKeepPwd->setChecked(true);
        m_checkKeepPwd->setEnabled(false);
        if (g_LoginUserConfig)
            g_LoginUserConfig->SetRememberPwd(true);
    } else {
        m_checkKeepPwd->setEnabled(true);
    }
    SetAutoRun(on);
    SaveAutoLogin(on);
}

void SystemSettingDialog::SaveAutoLogin(bool on)
{
    if (g_LoginUserConfig) {
        g_LoginUserConfig->SetAutoLogin(on);
        g_LoginUserConfig->SetIsStartAutoLogin(on);
    }
    StoreSwitch("IsStartAutoLogin", on);
    UpdateLoginDatabase("autLogin", on);
}

void SystemSettingDialog::OnCheckKeepPwd(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetRememberPwd(on);
    UpdateLoginDatabase("userRPwd", on);
}

void SystemSettingDialog::SetAutoRun(bool on)
{
    IDesktopPlatform &desktop = DesktopPlatform::Current();
    const QString name = QLatin1String(kAutoStartName);
    if (!on) {
        desktop.RemoveAutoStart(name);
        return;
    }
    if (desktop.AutoStartCommand(name).isEmpty())
        desktop.SetAutoStartCommand(name, QCoreApplication::applicationFilePath());
}

void SystemSettingDialog::OnCheckExit(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsRecodCloseState(on);
    StoreSwitch("IsRecodCloseState", on);
}

void SystemSettingDialog::OnCheckShake(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsShake(on);
    StoreSwitch("IsShake", on);
}

void SystemSettingDialog::OnCheckWindowForhead(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsWindowFront(on);
    StoreSwitch("IsWindowFront", on);
}

void SystemSettingDialog::OnCheckTempSession(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsTempSession(on);
    StoreSwitch("IsTempSession", on);
}

void SystemSettingDialog::OnCheckSound(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsOpenLotterySound(on);
    StoreSwitch("IsOpenLotterySound", on);
}

void SystemSettingDialog::OnCheckBubble(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsLotteryPop(on);
    StoreSwitch("IsLotteryPop", on);
}

// ---- Received-files folder -------------------------------------------------------------

QString SystemSettingDialog::ShownFolder() const
{
    if (!g_LoginUserConfig)
        return QString();
    const QString saveAs = g_LoginUserConfig->GetSaveAsFilePath();
    return saveAs.isEmpty() ? g_LoginUserConfig->GetSaveFilePath() : saveAs;
}

void SystemSettingDialog::OnBtnChangeDir()
{
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->ReadConfig();
    const QString current = ShownFolder();
    const QString title = QStringLiteral("选择路径");
    QString chosen;
    if (Picker()) {
        chosen = Picker()(this, title, current);
    } else {
        chosen =
            QFileDialog::getExistingDirectory(this, title, DialogStartFolder::Existing(current),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }
    if (chosen == current) {
        qDebug() << "old path is the same as the new path";
        return;
    }
    if (chosen.isEmpty())
        chosen = current;
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    m_filePathEdit->setText(chosen);
    m_filePathEdit->setCursorPosition(0);
    g_LoginUserConfig->SetSaveAsFilePath(chosen);
    g_LoginUserConfig->WriteKey(QStringLiteral("SaveAsFilePath"), chosen);
}

void SystemSettingDialog::OnBtnOpenDir()
{
    const QString folder = ShownFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowSystemNotice(QStringLiteral("您打开的文件夹不存在！"), QStringLiteral("系统提示"));
        return;
    }
    DesktopPlatform::Current().OpenUrl(QUrl::fromLocalFile(folder));
}

// ---- Friend verification ----------------------------------------------------------------

void SystemSettingDialog::TakeVerifyMode(int mode)
{
    if (mode == m_verifyMode)
        return;
    CBuildMessage::BuildSaveSysset(m_ownId, quint32(mode));
    m_verifyMode = mode;
}

void SystemSettingDialog::OnCheckAnybody(bool on)
{
    m_radioNeedProving->setChecked(!on);
    TakeVerifyMode(on ? 0 : 1);
}

void SystemSettingDialog::OnCheckNeedProv(bool on)
{
    m_radioAnybody->setChecked(!on);
    TakeVerifyMode(on ? 1 : 0);
}

void SystemSettingDialog::ShowVerifyMode(int mode)
{
    // Programmatic checks are not clicks: nothing is sent.
    if (mode == 0)
        m_radioAnybody->setChecked(true);
    else
        m_radioNeedProving->setChecked(true);
}

// ---- Blocked users and the hot-key window ------------------------------------------------

CShieldUsers *SystemSettingDialog::OpenShieldWindow(QPointer<CShieldUsers> &window, const QString &title,
                                                    bool activateNew, void (SystemSettingDialog::*onClose)())
{
    if (window) {
        window->SetTitleText(title);
        window->setFocus(Qt::OtherFocusReason);
        window->activateWindow();
        window->showNormal();
    } else {
        window = new CShieldUsers(this);
        connect(window.data(), &CShieldUsers::CloseCShieldUsers, this, onClose);
        window->show();
        if (activateNew) {
            window->setFocus(Qt::OtherFocusReason);
            window->activateWindow();
        }
    }
    window->ShowShieldUsers(m_blocked, true);
    return window;
}

void SystemSettingDialog::OnbtnShieldFriend()
{
    OpenShieldWindow(m_shieldFriend, QStringLiteral("屏蔽联系人管理"), true,
                     &SystemSettingDialog::CloseFeiendCShieldUsers);
}

void SystemSettingDialog::OnbtnShieldSpeak()
{
    OpenShieldWindow(m_shieldSpeak, QStringLiteral("屏蔽会话管理"), false,
                     &SystemSettingDialog::CloseSpeakCShieldUsers);
}

void SystemSettingDialog::CloseFeiendCShieldUsers()
{
    // Reached from the window's own close signal: it goes once that returns.
    if (m_shieldFriend)
        m_shieldFriend->deleteLater();
    m_shieldFriend = nullptr;
}

void SystemSettingDialog::CloseSpeakCShieldUsers()
{
    if (m_shieldSpeak)
        m_shieldSpeak->deleteLater();
    m_shieldSpeak = nullptr;
}

void SystemSettingDialog::ShowShortCutUi()
{
    if (!m_mainWindow) {
        qWarning() << "SetShortCut failed and m_pMainWindow is NULL";
        return;
    }
    m_mainWindow->ShowHotKeyManageUi();
}

void SystemSettingDialog::HideShortCutUi()
{
    if (!m_mainWindow) {
        qWarning() << "SetShortCut failed and m_pMainWindow is NULL";
        return;
    }
    m_mainWindow->HideHotKeyManageUi();
}

// ---- The server's answer -------------------------------------------------------------------

void SystemSettingDialog::RecvSyssetData()
{
    if (m_pending.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_SYSTEM_SETTING, m_ownId, m_pending);
    if (m_pending.isEmpty())
        return;
    // One message per tick; the rest wait for the next ticks.
    const QByteArray message = m_pending.takeFirst();
    if (message.isEmpty()) {
        qWarning() << "systemsetting reply is NULL data";
        return;
    }
    ByteReader reader(message);
    if (!reader.Has(0, kHeadBytes)) {
        qWarning() << "systemsetting reply shorter than its head dropped," << message.size() << "bytes";
        return;
    }
    const quint32 id = reader.U32(kMsgIdOffset);
    if (id != kMsgSettings) {
        qWarning().noquote() << QStringLiteral("Systemset msgId from is ERROR : %1").arg(id);
        return;
    }
    HandleGetSystemSettingInfo(message.mid(kHeadBytes));
}

void SystemSettingDialog::HandleGetSystemSettingInfo(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kAnswerFixedBytes)) {
        qWarning() << "systemsetting answer of" << body.size() << "bytes dropped";
        return;
    }
    const quint32 result = reader.U32(12);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("Get SysSetting Fail: ") + Utility::GetErrorText(int(result));
        return;
    }
    if (m_waitLabel->isVisible()) {
        m_movie->stop();
        m_waitLabel->hide();
    }
    m_verifyMode = int(reader.U32(16));
    ShowVerifyMode(m_verifyMode);

    const QList<_st_ScreenUser> users = ScreenUserList::ReadRecords(body, kAnswerFixedBytes, reader.I32(20));
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db)
        return;
    for (const _st_ScreenUser &user : users)
        db->SaveShieldPerson(user.NickName(), user.Id(), user.NickName(), int(user.HeadPic), int(user.Sex));
}

// ---- Painting and closing -------------------------------------------------------------------

void SystemSettingDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    painter.drawRoundedRect(
        QRect(kShadowWidth, kShadowWidth, width() - 2 * kShadowWidth - 1, height() - 2 * kShadowWidth - 1), 4,
        4);
}

void SystemSettingDialog::OnBtnCloseDialog()
{
    m_timer.stop();
    close();
    emit CloseSyssettingDlg();
}
