#include "creatroomdlg.h"

#include "roomchatdialog.h"
#include "roommemmanage.h"
#include "roomformparts.h"
#include "roomtextlimit.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"
#include "WidgetKit/cfoucedelegate.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;
constexpr quint32 kMsgCreateAnswer = 4178;
constexpr int kCreateAnswerBytes = 40;
constexpr int kAddressWidth = 16;

constexpr int kFormWidth = 543;
constexpr int kFormHeight = 410;
constexpr int kChatFormWidth = 537;
constexpr int kChatFormHeight = 434;

constexpr int kPageType = 0;
constexpr int kPageInfo = 1;
constexpr int kPageInvite = 2;
constexpr int kPageRoomInfo = 3;

// The tiles of page 0, in hover order.
struct Tile
{
    const char *widget;
    const char *button;
    int type;
    const char *first;
    const char *second;
    const char *typeText;
    const char *text;
    int width;
};
const Tile kTiles[4] = {
    {"LotterWid", "btLotteryTicket", 0, " #01a9ec", " #5acfef", "彩票", "   时时彩 ● 体彩 ● 福彩", 225},
    {"FriendWId", "btFriend", 1, " #f67e04", " #fa9a39", "朋友 同事", "   同学 ● 同事", 270},
    {"InsertWid", "btInterest", 3, " #80c03e", " #a1d36e", "兴趣 爱好", "   音乐 ● 动漫 ● 摄影 ● 读书 ● 旅游",
     285},
    {"GameWid", "btGame", 2, " #a485f2", " #b59cf4", "游戏", "   斗地主 ● 百人牛牛 ● 扎金花", 210},
};
constexpr int kTileHeight = 146;

// The gradient boundary starts at 21 % of the tile and climbs by 0.5 % a tick.
constexpr int kFirstStopPermille = 210;
constexpr int kSecondStopPermille = 215;
constexpr int kStopStepPermille = 5;

const char kStepActive[] = "color:#0dafef";
const char kStepOther[] = "color:#c9c9c9";
const char kFieldFocus[] = "border-color: #4699d9";

QString StepStyle(const char *picture)
{
    return QStringLiteral("border-image: url(:/images/creatRoom/%1);").arg(QLatin1String(picture));
}

using RoomForm::Button;
using RoomForm::Label;
using RoomForm::MarkupLabel;

QLineEdit *Line(const char *name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    line->setFixedHeight(32);
    return line;
}

// A dotted IPv4 text that fills at most 15 of its 16 bytes.
bool IsIpv4Text(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    if (zero < 0)
        return false;
    const QByteArray text = field.left(zero);
    if (text.count('.') != 3)
        return false;
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(text)) &&
           address.protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace

const QStringList &CreatRoomDlg::SensitiveWords()
{
    // Lower, upper, full-width and mixed-width forms of the brand word.
    static const QStringList words = {
        QString::fromUtf8("zq"),   QString::fromUtf8("Zq"),   QString::fromUtf8("ZQ"),
        QString::fromUtf8("ｚｑ"), QString::fromUtf8("Ｚｑ"), QString::fromUtf8("ＺＱ"),
        QString::fromUtf8("zｑ"),  QString::fromUtf8("ｚq"),  QString::fromUtf8("Zｑ"),
    };
    return words;
}

bool CreatRoomDlg::HasSensitiveWord(const QString &name)
{
    QString packed = name.trimmed().simplified();
    packed.remove(QLatin1Char(' '));
    for (const QString &word : SensitiveWords())
        if (packed.contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

QString CreatRoomDlg::TileStyle(int tile, double firstStop, double secondStop)
{
    const Tile &t = kTiles[qBound(0, tile, 3)];
    return QStringLiteral("#%1{background-color: qlineargradient(spread:pad, x1:0.506, y1:1, x2:0.5, "
                          "y2:0,stop:%2%3, stop:%4%5);}")
        .arg(QLatin1String(t.widget))
        .arg(firstStop, 0, 'g', -1)
        .arg(QLatin1String(t.first))
        .arg(secondStop, 0, 'g', -1)
        .arg(QLatin1String(t.second));
}

CreatRoomDlg::CreatRoomDlg(MainWindow *mainWindow, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow)
{
    BuildForm();
    Init();
    m_stack->setCurrentIndex(kPageType);
    m_bottomWid->hide();
    SetStepBar(0);
    FinishSizing(kFormWidth, kFormHeight);
}

CreatRoomDlg::CreatRoomDlg(MainWindow *mainWindow, RoomMemManage *manage, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_manage(manage), m_mode(1)
{
    BuildForm();
    Init();
    m_introduction.clear();
    ShowInvitePage();
    FinishSizing(kFormWidth, kFormHeight);
}

CreatRoomDlg::CreatRoomDlg(MainWindow *mainWindow, RoomChatDialog *chat, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_chat(chat), m_mode(1)
{
    BuildForm();
    Init();
    ShowInvitePage();
    FinishSizing(kChatFormWidth, kChatFormHeight);
}

CreatRoomDlg::~CreatRoomDlg()
{
    m_pollTimer.stop();
    m_tileTimer.stop();
    // The chosen rows' widgets go with the list; the map only forgets them.
    m_rowWidgets.clear();
    delete m_searchList;
    m_searchList = nullptr;
}

void CreatRoomDlg::FinishSizing(int width, int height)
{
    setFixedSize(width + 2 * kShadowWidth, height + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void CreatRoomDlg::Init()
{
    setWindowTitle(QString::fromUtf8("创建群"));
    setWindowFlags(windowFlags() | Qt::Window);
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    SetDialogStyle(QStringLiteral(":/qss/creatRoom.qss"));
    for (QPushButton *button : m_tileButtons)
        button->installEventFilter(this);
    m_ownId = LoginUserConfig::CurrentAccountId();

    connect(m_cmdBtMin, &QPushButton::clicked, this, &CreatRoomDlg::dlgShowMin);
    connect(m_cmdBtClose, &QPushButton::clicked, this, &CreatRoomDlg::on_cmdBtClose_clicked);
    connect(m_cmdBtContinue, &QPushButton::clicked, this, &CreatRoomDlg::on_cmdBtContinue_clicked);
    connect(m_cmdBtReturn, &QPushButton::clicked, this, &CreatRoomDlg::on_cmdBtReturn_clicked);
    connect(m_radBtAllow, &QRadioButton::clicked, this, &CreatRoomDlg::on_radBtAllow_clicked);
    connect(m_radBtCheck, &QRadioButton::clicked, this, &CreatRoomDlg::on_radBtCheck_clicked);
    connect(m_radBtUnallow, &QRadioButton::clicked, this, &CreatRoomDlg::on_radBtUnallow_clicked);
    connect(m_tileButtons[0], &QPushButton::clicked, this, &CreatRoomDlg::on_btLotteryTicket_clicked);
    connect(m_tileButtons[1], &QPushButton::clicked, this, &CreatRoomDlg::on_btFriend_clicked);
    connect(m_tileButtons[2], &QPushButton::clicked, this, &CreatRoomDlg::on_btInterest_clicked);
    connect(m_tileButtons[3], &QPushButton::clicked, this, &CreatRoomDlg::on_btGame_clicked);
    connect(m_lineGroupText, &QLineEdit::textChanged, this, &CreatRoomDlg::on_lineGroupText_textChanged);
    connect(m_leRoomNickName, &QLineEdit::textChanged, this, &CreatRoomDlg::JudgeInputContent);
    connect(m_btnFinish, &QPushButton::clicked, this, &CreatRoomDlg::SubmitPerRoomInfo);
    connect(m_btnOk, &QPushButton::clicked, this, &CreatRoomDlg::SendInviteFriendsMsg);
    connect(m_btnCancel, &QPushButton::clicked, this, &CreatRoomDlg::on_cmdBtClose_clicked);
    connect(&m_tileTimer, &QTimer::timeout, this, &CreatRoomDlg::BrushWidBackground);
    connect(m_plainTextEdit, &QPlainTextEdit::textChanged, this, &CreatRoomDlg::JudgeInputTextLen);
    connect(&m_pollTimer, &QTimer::timeout, this, &CreatRoomDlg::RecvMsgData);
}

void CreatRoomDlg::BuildForm()
{
    setObjectName(QStringLiteral("CreatRoomDlg"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // Title row.
    auto *hCmdLay = new QHBoxLayout;
    hCmdLay->setContentsMargins(10, 0, 0, 0);
    m_labIcon = Label("labIcon", QString(), this);
    hCmdLay->addWidget(m_labIcon);
    // The title bar says which window this is: "创建群", or "邀请好友加群" for an invitation.
    m_labPageName = Label("labPageName", QString::fromUtf8("创建群"), this);
    hCmdLay->addWidget(m_labPageName);
    hCmdLay->addStretch();
    m_cmdBtMin = Button("cmdBtMin", QString::fromUtf8("—"), this);
    m_cmdBtMin->setFixedSize(31, 32);
    m_cmdBtMin->hide();
    m_cmdBtClose = Button("cmdBtClose", QString::fromUtf8("×"), this);
    m_cmdBtClose->setFixedSize(31, 32);
    hCmdLay->addWidget(m_cmdBtMin);
    hCmdLay->addWidget(m_cmdBtClose);
    grid->addLayout(hCmdLay, 0, 0);

    // Step bar.
    m_titleWid = new QWidget(this);
    m_titleWid->setObjectName(QStringLiteral("titleWid"));
    m_titleWid->setFixedHeight(30);
    auto *steps = new QHBoxLayout(m_titleWid);
    steps->setContentsMargins(30, 0, 30, 0);
    const char *const pictureNames[5] = {"labI", "labStateI", "labII", "labStateII", "labIII"};
    const char *const stepNames[3] = {"selectCategory", "writeCategory", "inviteMember"};
    const char *const stepTexts[3] = {"选择群类别", "填写群信息",
                                      "<html><head/><body><p>邀请群成员</p></body></html>"};
    for (int i = 0; i < 3; ++i) {
        auto *step = new QHBoxLayout;
        step->setSpacing(5);
        m_stepPictures[2 * i] = Label(pictureNames[2 * i], QString(), m_titleWid);
        m_stepPictures[2 * i]->setFixedSize(14, 14);
        m_stepNames[i] = MarkupLabel(stepNames[i], QString::fromUtf8(stepTexts[i]), m_titleWid);
        step->addWidget(m_stepPictures[2 * i]);
        step->addWidget(m_stepNames[i]);
        steps->addLayout(step);
        if (i < 2) {
            steps->addStretch();
            m_stepPictures[2 * i + 1] = Label(pictureNames[2 * i + 1], QString(), m_titleWid);
            m_stepPictures[2 * i + 1]->setFixedSize(8, 13);
            steps->addWidget(m_stepPictures[2 * i + 1]);
            steps->addStretch();
        }
    }
    grid->addWidget(m_titleWid, 1, 0);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setStyleSheet(QStringLiteral("#stackedWidget{background-color:#ffffff;border-top: 1px solid "
                                          "#ffffff;                                     "
                                          "border-bottom-left-radius:2px;border-bottom-right-radius:2px;}"));
    grid->addWidget(m_stack, 2, 0);

    // Page 0: the four type tiles.
    auto *first = new QWidget;
    first->setObjectName(QStringLiteral("statckedFirst"));
    auto *tiles = new QVBoxLayout(first);
    tiles->setContentsMargins(16, 0, 16, 0);
    tiles->setSpacing(3);
    const char *const pictureLabels[4] = {"labLPic", "labFPic", "labIPic", "labGPic"};
    const char *const textLabels[4] = {"labLotter", "labFriend", "labInsert", "labGame"};
    QHBoxLayout *rows[2] = {new QHBoxLayout, new QHBoxLayout};
    for (int i = 0; i < 4; ++i) {
        const Tile &t = kTiles[i];
        auto *tile = new QWidget(first);
        tile->setObjectName(QLatin1String(t.widget));
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setFixedSize(t.width, kTileHeight);
        tile->setStyleSheet(TileStyle(i, kFirstStopPermille / 1000.0, kSecondStopPermille / 1000.0));
        auto *cell = new QGridLayout(tile);
        cell->setContentsMargins(0, 0, 0, 0);
        QLabel *picture = Label(pictureLabels[i], QString(), tile);
        picture->setFixedSize(t.width, kTileHeight);
        cell->addWidget(picture, 0, 0);
        QLabel *text = Label(textLabels[i], QString::fromUtf8(t.text), tile);
        text->setFixedSize(t.width, 28);
        cell->addWidget(text, 0, 0, Qt::AlignBottom);
        m_tileButtons[i] = Button(t.button, QString(), tile);
        m_tileButtons[i]->setFixedSize(t.width, kTileHeight);
        cell->addWidget(m_tileButtons[i], 0, 0);
        m_tileButtons[i]->raise();
        m_tiles[i] = tile;
        rows[i / 2]->addWidget(tile);
    }
    rows[0]->setSpacing(3);
    rows[1]->setSpacing(3);
    tiles->addStretch();
    tiles->addLayout(rows[0]);
    tiles->addLayout(rows[1]);
    tiles->addStretch();
    m_stack->addWidget(first);

    // Page 1: name, introduction, size and policy.
    auto *info = new QWidget;
    info->setObjectName(QStringLiteral("stackedFirends"));
    auto *form = new QGridLayout(info);
    form->setContentsMargins(38, 24, 38, 0);
    form->setVerticalSpacing(10);
    form->addWidget(Label("Category", QString::fromUtf8("群类别："), info), 0, 0);
    m_labelRoomTypeText = Label("labelRoomTypeText", QString(), info);
    form->addWidget(m_labelRoomTypeText, 0, 1);
    form->addWidget(
        MarkupLabel("groupName", QString::fromUtf8("<html><head/><body><p>群名称：</p></body></html>"), info),
        1, 0);
    m_lineGroupText = Line("lineGroupText", info);
    form->addWidget(m_lineGroupText, 1, 1);
    form->addWidget(Label("label_3", QString::fromUtf8("*"), info), 1, 2);
    m_labErr = Label("labErr", QString(), info);
    m_labErr->hide();
    form->addWidget(m_labErr, 2, 1);
    form->addWidget(Label("labRoomIntord", QString::fromUtf8("群介绍："), info), 3, 0,
                    Qt::AlignTop | Qt::AlignLeft);
    m_plainTextEdit = new QPlainTextEdit(info);
    m_plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    m_plainTextEdit->setFixedHeight(75);
    form->addWidget(m_plainTextEdit, 3, 1);
    form->addWidget(Label("groupMaxNum", QString::fromUtf8("群  规  模："), info), 4, 0);
    form->addWidget(Label("label_2", QString::fromUtf8("500人"), info), 4, 1);
    form->addWidget(Label("labCheck", QString::fromUtf8("加群验证："), info), 5, 0);
    auto *radios = new QHBoxLayout;
    m_radBtAllow = new QRadioButton(QString::fromUtf8("允许任何人"), info);
    m_radBtAllow->setObjectName(QStringLiteral("radBtAllow"));
    m_radBtAllow->setAutoExclusive(false);
    m_radBtAllow->setChecked(true);
    m_radBtCheck = new QRadioButton(QString::fromUtf8("需身份验证"), info);
    m_radBtCheck->setObjectName(QStringLiteral("radBtCheck"));
    m_radBtCheck->setAutoExclusive(false);
    m_radBtUnallow = new QRadioButton(QString::fromUtf8("不允许任何人"), info);
    m_radBtUnallow->setObjectName(QStringLiteral("radBtUnallow"));
    m_radBtUnallow->setAutoExclusive(false);
    radios->addWidget(m_radBtAllow);
    radios->addWidget(m_radBtCheck);
    radios->addWidget(m_radBtUnallow);
    radios->addStretch();
    form->addLayout(radios, 5, 1);
    form->setRowStretch(6, 1);
    m_stack->addWidget(info);

    // Page 2: the invitation page.
    auto *invite = new QWidget;
    invite->setObjectName(QStringLiteral("statckedInviteMember"));
    BuildInvitePage(invite);
    m_stack->addWidget(invite);

    // Page 3: the new room's information.
    auto *perfect = new QWidget;
    perfect->setObjectName(QStringLiteral("perfectRoomInfo"));
    auto *perfectLayout = new QGridLayout(perfect);
    perfectLayout->setContentsMargins(38, 10, 38, 10);
    auto *topWid = new QWidget(perfect);
    topWid->setObjectName(QStringLiteral("topWid"));
    auto *topLayout = new QHBoxLayout(topWid);
    QLabel *perIcon = Label("labPerIcon", QString(), topWid);
    perIcon->setFixedSize(64, 64);
    topLayout->addWidget(perIcon);
    m_btnUpHeadPic = Button("btnUpHeadPic", QString(), topWid);
    topLayout->addWidget(m_btnUpHeadPic);
    m_labPerText = Label("labPerText", QString::fromUtf8("上传清晰大图，让你的群脱颖而出"), topWid);
    topLayout->addWidget(m_labPerText);
    perfectLayout->addWidget(topWid, 0, 0, 1, 3);
    perfectLayout->addWidget(Label("labPerRoomNickName", QString::fromUtf8("群昵称："), perfect), 1, 0);
    m_leRoomNickName = Line("leRoomNickName", perfect);
    perfectLayout->addWidget(m_leRoomNickName, 1, 1);
    perfectLayout->addWidget(Label("labPerStatrt", QString::fromUtf8("*"), perfect), 1, 2);
    m_labErrI = Label("labErrI", QString::fromUtf8("群昵称不能为空。"), perfect);
    m_labErrI->hide();
    perfectLayout->addWidget(m_labErrI, 2, 1);
    perfectLayout->addWidget(Label("labPerType", QString::fromUtf8("分类："), perfect), 3, 0);
    m_cBoxType = new QComboBox(perfect);
    m_cBoxType->setObjectName(QStringLiteral("cBoxType"));
    perfectLayout->addWidget(m_cBoxType, 3, 1);
    perfectLayout->addWidget(Label("labPerDetail", QString::fromUtf8("详情："), perfect), 4, 0);
    m_leDetails = Line("leDetails", perfect);
    perfectLayout->addWidget(m_leDetails, 4, 1);
    perfectLayout->addWidget(Label("labPerAddr", QString::fromUtf8("群地点："), perfect), 5, 0);
    m_leRoomAdd = Line("leRoomAdd", perfect);
    perfectLayout->addWidget(m_leRoomAdd, 5, 1);
    perfectLayout->addWidget(Label("labPerIntro", QString::fromUtf8("群介绍："), perfect), 6, 0,
                             Qt::AlignTop);
    m_plTextRoomIntro = new QPlainTextEdit(perfect);
    m_plTextRoomIntro->setObjectName(QStringLiteral("plTextRoomIntro"));
    m_plTextRoomIntro->setFixedHeight(60);
    perfectLayout->addWidget(m_plTextRoomIntro, 6, 1);
    m_stack->addWidget(perfect);

    // Bottom bar.
    m_bottomWid = new QWidget(this);
    m_bottomWid->setObjectName(QStringLiteral("BottomWid"));
    m_bottomWid->setFixedHeight(44);
    auto *bottom = new QHBoxLayout(m_bottomWid);
    bottom->setContentsMargins(19, 0, 15, 0);
    bottom->addStretch();
    m_cmdBtReturn = Button("cmdBtReturn", QString::fromUtf8("上一步"), m_bottomWid);
    m_cmdBtContinue = Button("cmdBtContinue", QString::fromUtf8("下一步"), m_bottomWid);
    m_btnFinish = Button("btnFinish", QString(), m_bottomWid);
    m_btnOk = Button("btnOk", QString::fromUtf8("确定"), m_bottomWid);
    m_btnCancel = Button("btnCancel", QString::fromUtf8("取消"), m_bottomWid);
    for (QPushButton *button : {m_cmdBtReturn, m_cmdBtContinue, m_btnFinish, m_btnOk, m_btnCancel}) {
        button->setFixedSize(68, 25);
        bottom->addWidget(button);
    }
    m_cmdBtContinue->setFixedSize(80, 25);
    m_btnFinish->hide();
    m_btnOk->hide();
    m_btnCancel->hide();
    grid->addWidget(m_bottomWid, 3, 0);

    // The wait animation lies over the step bar, the pages and the bottom bar.
    m_waitLabel = new QLabel(this);
    m_waitLabel->setObjectName(QStringLiteral("labWait"));
    m_waitMovie = new QMovie(QStringLiteral(":/images/public/wait32.gif"), QByteArray(), this);
    m_waitLabel->setMovie(m_waitMovie);
    m_waitLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_waitLabel, 1, 0, 3, 1);
    m_waitLabel->raise();
    m_waitLabel->hide();
}

int CreatRoomDlg::Exec()
{
    return exec();
}

void CreatRoomDlg::RunModal(MainWindow *mainWindow)
{
    // Held by a guard: whatever ran during the wizard may have deleted it already.
    QPointer<CreatRoomDlg> wizard(new CreatRoomDlg(mainWindow, nullptr));
    wizard->Exec();
    delete wizard.data();
}

int CreatRoomDlg::CurrentPage() const
{
    return m_stack->currentIndex();
}

// ---- The step bar and the tiles ---------------------------------------------------------

void CreatRoomDlg::SetStepBar(int row)
{
    // Rows: 0 page 0 at start, 1 page 0 after going back, 2 page 1, 3 page 2.
    static const char *const pictures[4][5] = {
        {"3-1.png", "6.png", "4.png", "7.png", "5.png"},
        {"3-1.png", "6.png", "4.png", "7.png", "5.png"},
        {"3.png", "7.png", "4-1.png", "6.png", "5.png"},
        {"3.png", "7.png", "4.png", "6.png", "5-1.png"},
    };
    const int active = row <= 1 ? 0 : row - 1;
    for (int i = 0; i < 5; ++i)
        m_stepPictures[i]->setStyleSheet(StepStyle(pictures[row][i]));
    for (int i = 0; i < 3; ++i) {
        QString style = QLatin1String(i == active ? kStepActive : kStepOther);
        if (row == 0)
            style = QLatin1String(i == active ? "color:#2e81c1" : "color:#a0a0a0");
        m_stepNames[i]->setStyleSheet(style);
    }
}

bool CreatRoomDlg::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != m_tileButtons[i])
            continue;
        if (event->type() == QEvent::Enter) {
            m_hoverTile = i;
            m_tileStep = 0;
            m_tileTimer.start(kTileTickMs);
        } else if (event->type() == QEvent::Leave) {
            m_tileTimer.stop();
            m_tiles[i]->setStyleSheet(
                TileStyle(i, kFirstStopPermille / 1000.0, kSecondStopPermille / 1000.0));
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void CreatRoomDlg::BrushWidBackground()
{
    const int second = kSecondStopPermille + m_tileStep * kStopStepPermille;
    if (second > 1000) {
        // The boundary reached the top: the tile keeps its last style.
        m_tileTimer.stop();
        return;
    }
    const int first = kFirstStopPermille + m_tileStep * kStopStepPermille;
    m_tiles[m_hoverTile]->setStyleSheet(TileStyle(m_hoverTile, first / 1000.0, second / 1000.0));
    ++m_tileStep;
}

void CreatRoomDlg::ChooseType(int tile)
{
    m_labelRoomTypeText->setText(QString::fromUtf8(kTiles[tile].typeText));
    m_roomType = kTiles[tile].type;
    SetStepBar(2);
    SetDialogStyle(QStringLiteral(":/qss/creatRoom.qss"));
    m_stack->setStyleSheet(QStringLiteral("#stackedWidget{background-color:#ffffff;}"));
    m_bottomWid->show();
    m_lineGroupText->setFocus();
    m_lineGroupText->setStyleSheet(QLatin1String(kFieldFocus));
    m_stack->setCurrentIndex(kPageInfo);
}

void CreatRoomDlg::on_btLotteryTicket_clicked()
{
    ChooseType(0);
}

void CreatRoomDlg::on_btFriend_clicked()
{
    ChooseType(1);
}

void CreatRoomDlg::on_btInterest_clicked()
{
    ChooseType(2);
}

void CreatRoomDlg::on_btGame_clicked()
{
    ChooseType(3);
}

// ---- Page 1 -------------------------------------------------------------------------------

void CreatRoomDlg::on_radBtAllow_clicked()
{
    if (!m_radBtAllow->isChecked())
        return;
    m_radBtCheck->setChecked(false);
    m_radBtUnallow->setChecked(false);
    m_joinPolicy = 0;
}

void CreatRoomDlg::on_radBtCheck_clicked()
{
    if (!m_radBtCheck->isChecked())
        return;
    m_radBtAllow->setChecked(false);
    m_radBtUnallow->setChecked(false);
    m_joinPolicy = 1;
}

void CreatRoomDlg::on_radBtUnallow_clicked()
{
    if (!m_radBtUnallow->isChecked())
        return;
    m_radBtAllow->setChecked(false);
    m_radBtCheck->setChecked(false);
    m_joinPolicy = 2;
}

void CreatRoomDlg::on_lineGroupText_textChanged(const QString &)
{
    m_labErr->hide();
    m_lineGroupText->setStyleSheet(QLatin1String(kFieldFocus));
    RoomTextLimit::CutLineText(m_lineGroupText, kNameBytes);
}

void CreatRoomDlg::JudgeInputTextLen()
{
    m_labErr->hide();
    RoomTextLimit::CutPlainText(m_plainTextEdit, kIntroBytes, kIntroPastedBytes);
}

void CreatRoomDlg::ShowError(const QString &text)
{
    m_labErr->setText(text);
    m_labErr->show();
}

bool CreatRoomDlg::GroupDateIntegration()
{
    qInfo() << "GroupDateIntegration --- Enter";
    m_roomName = m_lineGroupText->text().trimmed();
    if (m_roomName.isEmpty()) {
        m_lineGroupText->setStyleSheet(QStringLiteral("border-color: red"));
        ShowError(QString::fromUtf8("群名称不能为空，请填写群名称"));
        return false;
    }
    if (HasSensitiveWord(m_roomName)) {
        ShowError(QString::fromUtf8("群名称不能包含敏感字符!"));
        return false;
    }
    if (m_roomName.toUtf8().size() >= kNameBytes) {
        ShowError(QString::fromUtf8("群名称过长，请重命名"));
        return false;
    }
    const QString introduction = m_plainTextEdit->toPlainText().trimmed();
    if (introduction.toUtf8().size() >= kIntroBytes) {
        ShowError(QString::fromUtf8("群介绍内容长度不能多于127个字符"));
        return false;
    }
    m_introduction = introduction;
    CBuildMessage::BuildCreateRoom(m_ownId, m_roomName, m_introduction, quint8(m_roomType), 1, kMemberLimit,
                                   quint32(m_joinPolicy));
    m_emptyPolls = 0;
    if (!m_pollTimer.isActive())
        m_pollTimer.start(kPollMs);
    SetWaiting(true);
    qInfo().noquote() << QStringLiteral("GroupDateIntegration: type %1 name %2 policy %3")
                             .arg(m_roomType)
                             .arg(m_roomName)
                             .arg(m_joinPolicy);
    qInfo() << "GroupDateIntegration --- Out";
    return true;
}

void CreatRoomDlg::SetWaiting(bool waiting)
{
    m_waiting = waiting;
    m_cmdBtContinue->setEnabled(!waiting);
    m_cmdBtReturn->setEnabled(!waiting);
    if (waiting) {
        m_waitMovie->start();
        m_waitLabel->raise();
        m_waitLabel->show();
    } else {
        m_waitMovie->stop();
        m_waitLabel->hide();
    }
}

void CreatRoomDlg::on_cmdBtReturn_clicked()
{
    if (m_stack->currentIndex() == kPageInvite) {
        m_selectedCount = -1;
        on_cmdBtClose_clicked();
        return;
    }
    m_bottomWid->hide();
    SetDialogStyle(QStringLiteral(":/qss/creatRoom.qss"));
    m_stack->setCurrentIndex(kPageType);
    SetStepBar(1);
    m_cmdBtContinue->setEnabled(true);
}

void CreatRoomDlg::on_cmdBtContinue_clicked()
{
    if (m_stack->currentIndex() != kPageInvite) {
        GroupDateIntegration();
        return;
    }
    qInfo() << "on_cmdBtContinue_clicked --- Enter";
    QPointer<CreatRoomDlg> self(this);
    AddRoomAndConnect();
    SendInviteFriendsMsg();
    NewNoticeDlg notice;
    notice.SetDlgType(3);
    notice.SetTitle(QString::fromUtf8("创建群"));
    notice.SetIconType(3);
    notice.SetContent(QString::fromUtf8("建群成功。"));
    notice.setModal(false);
    const int result = notice.exec();
    if (!self)
        return;
    qInfo() << "on_cmdBtContinue_clicked --- out";
    if (result == 1)
        ShowRoomInfoPage();
    else
        on_cmdBtClose_clicked();
}

// ---- The answer ---------------------------------------------------------------------------

bool CreatRoomDlg::RecvMsgData()
{
    if (!g_IMChatSch)
        return false;
    QList<QByteArray> buffers;
    g_IMChatSch->TakeWindowMsgs(WINDOW_CREATE_ROOM, m_ownId, buffers);
    if (buffers.isEmpty()) {
        if (m_waiting && ++m_emptyPolls >= kEmptyPollsBeforeGiveBack) {
            // No answer yet: the user may try again, and a late answer is still taken.
            m_emptyPolls = 0;
            SetWaiting(false);
        }
        return false;
    }
    m_emptyPolls = 0;
    if (m_waiting)
        SetWaiting(false);
    QPointer<CreatRoomDlg> self(this);
    for (const QByteArray &buffer : qAsConst(buffers)) {
        if (!self)
            break;
        ByteReader head(buffer);
        if (!head.Has(0, kHeadBytes)) {
            qWarning().noquote()
                << QStringLiteral("CreatRoomDlg: buffer of %1 bytes has no message head").arg(buffer.size());
            continue;
        }
        const quint32 id = head.U32(kMsgIdOffset);
        if (id == kMsgCreateAnswer)
            HandleCreateRoomResp(buffer.mid(kHeadBytes));
        else
            qWarning().noquote() << QString::fromUtf8("创建群界面，返回的消息Id = [ %1 ]不存在").arg(id);
    }
    return true;
}

void CreatRoomDlg::HandleCreateRoomResp(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kCreateAnswerBytes)) {
        qWarning().noquote()
            << QStringLiteral("HandleCreateRoomResp: body of %1 bytes dropped").arg(body.size());
        return;
    }
    if (m_created) {
        qWarning().noquote() << QStringLiteral(
                                    "HandleCreateRoomResp: room %1 already created, answer for %2 dropped")
                                    .arg(m_roomId)
                                    .arg(reader.I32(16));
        return;
    }
    // A refusal carries no room: its result is read first.
    const quint32 result = reader.U32(12);
    if (result != 0) {
        qWarning() << "Create Room fail";
        ShowErrorCodeNotice(int(result));
        return;
    }
    const int roomId = reader.I32(16);
    if (roomId <= 0) {
        qWarning().noquote() << QStringLiteral("HandleCreateRoomResp: room id %1 dropped").arg(roomId);
        return;
    }
    const QByteArray address = reader.FieldBytes(20, kAddressWidth);
    const int port = reader.I32(36);
    if (!IsIpv4Text(reader.Bytes(20, kAddressWidth)) || port < 1 || port > 65535) {
        qWarning().noquote()
            << QStringLiteral("HandleCreateRoomResp: room %1 at a bad server address, dropped").arg(roomId);
        return;
    }
    m_newRoom.SetValue(roomId, QString::fromLatin1(address), port, m_roomName, 0, m_roomType, 1, m_roomType,
                       QString(), 0);
    Utf8Text::PutField(m_newRoom.szIntroduce, int(sizeof(m_newRoom.szIntroduce)), m_introduction,
                       int(sizeof(m_newRoom.szIntroduce)) - 1);
    m_newRoom.nRole = 0;
    m_created = true;
    m_roomId = roomId;
    m_cmdBtContinue->setEnabled(true);
    m_cmdBtReturn->hide();
    ShowInvitePage();
}

// ---- Finishing ----------------------------------------------------------------------------

void CreatRoomDlg::AddRoomAndConnect()
{
    if (!m_created || m_roomAdded || !m_mainWindow)
        return;
    m_roomAdded = true;
    m_mainWindow->AddRoom(&m_newRoom);
    BuildToSendBusinessConnect(m_newRoom);
}

void CreatRoomDlg::BuildToSendBusinessConnect(const _STROOMINFOOFUSER_RESP_ &room)
{
    CBuildMessage::BuildNewRoomConnect(MainWindow::RoomConnectBlock({room}));
}

void CreatRoomDlg::ShowRoomInfoPage()
{
    m_titleWid->hide();
    m_btnFinish->setText(QString::fromUtf8("完 成"));
    m_btnFinish->show();
    m_cmdBtContinue->hide();
    m_cmdBtReturn->hide();
    m_stack->setCurrentIndex(kPageRoomInfo);
    m_btnUpHeadPic->hide();
    m_labPerText->hide();
    m_leRoomNickName->setText(m_lineGroupText->text());
    m_plTextRoomIntro->setPlainText(m_plainTextEdit->toPlainText());
    m_cBoxType->clear();
    m_cBoxType->addItems({QString::fromUtf8("  彩票"), QString::fromUtf8("  朋友同事"),
                          QString::fromUtf8("  游戏"), QString::fromUtf8("  兴趣爱好")});
    m_cBoxType->setItemDelegate(new ZqClient::FouceDelegate(m_cBoxType));
    m_cBoxType->setCurrentIndex(m_roomType);
}

void CreatRoomDlg::JudgeInputContent(const QString &)
{
    m_labErrI->hide();
}

void CreatRoomDlg::SubmitPerRoomInfo()
{
    if (m_leRoomNickName->text().trimmed().isEmpty()) {
        m_labErrI->show();
        return;
    }
    on_cmdBtClose_clicked();
}

// ---- Closing and painting -----------------------------------------------------------------

void CreatRoomDlg::on_cmdBtClose_clicked()
{
    accept();
    Closing();
}

void CreatRoomDlg::closeEvent(QCloseEvent *event)
{
    BaseDialog::closeEvent(event);
    if (event->isAccepted())
        Closing();
}

void CreatRoomDlg::Closing()
{
    m_pollTimer.stop();
    m_tileTimer.stop();
    // A room the server created belongs in the tree even when the dialog closes on the invitation page.
    AddRoomAndConnect();
    if (m_closeSignalled)
        return;
    m_closeSignalled = true;
    emit SignalCloseCreatRoomDlg();
}

void CreatRoomDlg::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    painter.drawRoundedRect(rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth), 4, 4);
}
