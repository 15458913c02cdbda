#include "logindialog.h"

#include "platform/desktop/singleloginlock.h"

#include "core/clientstartup.h"
#include "core/loginuserconfig.h"

#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/mymenu.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitLoginResources()
{
    Q_INIT_RESOURCE(login);
}

namespace {

constexpr const char *kFocusedFrame = "1px solid #1d92eb";
constexpr const char *kIdleFrame = "1px solid #e6e6e6";
constexpr const char *kEnteredColour = "#3b3b3b";
constexpr const char *kHintColour = "#c9c9c9";

bool IsAsciiAlnum(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAllowedAccountChar(QChar c)
{
    return IsAsciiAlnum(c) || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('.');
}

QString ClientVersionText()
{
    const QString version = QStringLiteral(ZQ_VERSION_TEXT);
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

} // namespace

// ---- Construction ----------------------------------------------------------------

LoginDialog::LoginDialog(QWidget *parent, Timing timing)
    : BaseDialog(parent), m_timing(timing), m_session(new LoginSession(this, timing.session)),
      m_autoLoginTimer(new QTimer(this))
{
    InitLoginResources();
    BuildForm();
    m_background.load(QStringLiteral(":/images/login/loginBackground.png"));

    m_accountView = new QListWidget(this);
    m_accountView->setObjectName(QStringLiteral("plstCbbView"));
    m_accountView->setFocusPolicy(Qt::NoFocus);
    m_accountView->setViewMode(QListView::ListMode);
    m_accountView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_accountView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_accountView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_accountView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountView->setMovement(QListView::Static);
    m_accountView->setFrameShape(QFrame::NoFrame);
    comboBoxUserName->setEditable(true);
    comboBoxUserName->setModel(m_accountView->model());
    comboBoxUserName->setView(m_accountView);

    if (g_LoginUserConfig)
        g_LoginUserConfig->SetClientVersion(ClientVersionText());

    comboBoxUserName->setEditText(QString::fromUtf8(kAccountHint));
    SetPasswordHint();
    stackedWidget->setCurrentIndex(0);
    widgetErrorMsg->hide();
    comboBoxUserName->installEventFilter(this);
    if (comboBoxUserName->lineEdit())
        comboBoxUserName->lineEdit()->installEventFilter(this);
    lineEditPassword->installEventFilter(this);
    labelRegedit->installEventFilter(this);
    labelFindPassword->installEventFilter(this);

    SetDialogStyle(QStringLiteral(":/qss/logindlg.qss"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    m_movie = new QMovie(QStringLiteral(":/images/login/LoginMovie.gif"), QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheNone);
    labelMovie->setMovie(m_movie);
    m_movie->start();

    connect(pushButtonMin, &QPushButton::clicked, this, &LoginDialog::ShowDlogMin);
    connect(pushButtonClose, &QPushButton::clicked, this, &LoginDialog::DlgClose);
    connect(pushButtonCancel, &QPushButton::clicked, this, &LoginDialog::CancelLogin);
    connect(pushButtonLogin, &QPushButton::clicked, this, &LoginDialog::SendLoginMsg);
    connect(m_session, &LoginSession::failed, this, &LoginDialog::ShowLoginError);
    connect(m_session, &LoginSession::succeeded, this, &LoginDialog::accept);
    connect(checkBoxRember, &QCheckBox::stateChanged, this, &LoginDialog::RPwdState);
    connect(checkBoxAntoLogin, &QCheckBox::stateChanged, this, &LoginDialog::AutoLoginState);
    connect(comboBoxUserName, &QComboBox::currentTextChanged, this, &LoginDialog::CurrentACcountText);
    connect(comboBoxUserName, QOverload<int>::of(&QComboBox::activated), this,
            &LoginDialog::SetCurComboxText);
    connect(labelRegedit, &QLabel::linkActivated, this, &LoginDialog::RigsterZqNo);
    connect(labelFindPassword, &QLabel::linkActivated, this, &LoginDialog::ForgetThePwd);
    connect(lineEditPassword, &QLineEdit::textChanged, this, &LoginDialog::CurrentPwd);
    m_autoLoginTimer->setSingleShot(true);
    connect(m_autoLoginTimer, &QTimer::timeout, this, &LoginDialog::AutoLogin);

    FillAccountList();
    // The window opens with the focus away from the account box, whose focus
    // would clear its "账号" hint before the user has seen it.
    pushButtonLogin->setFocus();
}

LoginDialog::~LoginDialog()
{
    m_session->Abort();
    m_autoLoginTimer->stop();
    m_accounts.clear();
    if (m_movie)
        m_movie->stop();
}

void LoginDialog::SetFieldFrames(bool accountFocused)
{
    widgetUserName->setStyleSheet(QStringLiteral("QWidget#widgetUserName{border: %1;}")
                                      .arg(QLatin1String(accountFocused ? kFocusedFrame : kIdleFrame)));
    widgetPassWord->setStyleSheet(QStringLiteral("QWidget#widgetPassWord{border: %1;}")
                                      .arg(QLatin1String(accountFocused ? kIdleFrame : kFocusedFrame)));
}

void LoginDialog::SetPasswordHint()
{
    lineEditPassword->setEchoMode(QLineEdit::Normal);
    lineEditPassword->setText(QString::fromUtf8(kPasswordHint));
}

// ---- main's operations -----------------------------------------------------------

void LoginDialog::InitTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // A top-level menu of its own, not a child of the frameless dialog.
    m_trayMenu = std::make_unique<MyMenu>();
    m_showAction = new QAction(QStringLiteral("登录界面"), m_trayMenu.get());
    m_showAction->setEnabled(false);
    m_quitAction = new QAction(QStringLiteral("退出登录"), m_trayMenu.get());
    connect(m_showAction, &QAction::triggered, this, &LoginDialog::ShowDlgNormal);
    connect(m_quitAction, &QAction::triggered, this, &LoginDialog::DlgClose);
    m_trayMenu->addAction(m_showAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_quitAction);
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(QPixmap(QStringLiteral(":/images/trayIcon/ox.png")).scaled(24, 24)));
    m_trayIcon->setToolTip(QStringLiteral("Hello! 我在这儿☻"));
    m_trayIcon->setContextMenu(m_trayMenu.get());
    m_trayIcon->setVisible(true);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &LoginDialog::iconActivated);
}

void LoginDialog::SetSingleLoginLock(SingleLoginLock *lock)
{
    m_session->SetSingleLoginLock(lock);
}

void LoginDialog::HideTrayIcon()
{
    if (m_trayIcon && m_trayIcon->isVisible())
        m_trayIcon->hide();
}

// ---- Login database ---------------------------------------------------------------

std::unique_ptr<SQLiteOper> LoginDialog::OpenLoginDb() const
{
    auto db = std::make_unique<SQLiteOper>(QStringLiteral("LoginDialog"));
    db->SqlConnect(ClientStartup::LoginDatabasePath());
    return db;
}

void LoginDialog::LoadAccounts()
{
    m_accounts.clear();
    m_recentAccount.clear();
    QList<QStringList> rows;
    OpenLoginDb()->Sqlite_select(QStringLiteral("select * from LoginInfo order by loginTime desc;"), &rows);
    for (const QStringList &row : rows) {
        if (row.size() < 11 || row.at(0).isEmpty()) {
            qWarning() << "LoginInfo row with" << row.size() << "columns skipped";
            continue;
        }
        auto record = std::make_unique<LoginUserConfig>();
        UserBascInfo *user = record->GetUserBascInfo();
        user->SetZqId(row.at(0));
        user->SetPhone(row.at(1));
        user->SetEmail(row.at(2));
        QByteArray plain = Utility::DecryptText(row.at(3), row.at(0));
        const int zero = plain.indexOf('\0');
        if (zero >= 0)
            plain.truncate(zero);
        record->SetUserPwd(QString::fromUtf8(plain));
        record->SetRememberPwd(row.at(4).toInt() != 0);
        user->SetStatus(row.at(5).toInt());
        record->SetAutoLogin(row.at(6).toInt() != 0);
        user->SetHeadPic(row.at(7).toInt());
        record->SetRemark(row.at(8));
        record->SetServerTime(row.at(9).toUInt());
        record->SetLastLoginName(row.at(10));
        if (row.size() > 11)
            user->SetRemark(row.at(11));
        if (m_recentAccount.isEmpty())
            m_recentAccount = row.at(0);
        m_accounts[row.at(0)] = std::move(record);
    }
}

void LoginDialog::FillAccountList()
{
    LoadAccounts();
    if (m_accounts.empty())
        return;
    QStringList order;
    if (m_accounts.count(m_recentAccount))
        order << m_recentAccount;
    for (const auto &entry : m_accounts)
        if (entry.first != m_recentAccount)
            order << entry.first;
    for (const QString &key : order) {
        LoginUserConfig *record = m_accounts.at(key).get();
        auto *row = new MyListViewItem(record->GetUserBascInfo()->GetHeadPic().toInt(), this);
        row->SetAccountText(key);
        connect(row, &MyListViewItem::showAccount, this, &LoginDialog::ShowAccount);
        connect(row, &MyListViewItem::removeAccount, this, &LoginDialog::RemoveAccount);
        auto *item = new QListWidgetItem(key);
        item->setData(kAccountRole, key);
        // The row is as tall as its picture; the item's own text (which the
        // account box shows) stays under the row, painted transparent.
        item->setSizeHint(QSize(0, row->sizeHint().height()));
        m_accountView->addItem(item);
        m_accountView->setItemWidget(item, row);
    }
    m_accountView->setCurrentRow(0);
    LoginUserConfig *recent = FindAccount(m_recentAccount);
    if (!recent)
        return;
    comboBoxUserName->setEditText(m_recentAccount);
    FillPassword(recent);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetAutoLogin(recent->GetAutoLogin());
    if (recent->GetAutoLogin()) {
        checkBoxAntoLogin->setChecked(true);
        lineEditPassword->setEchoMode(QLineEdit::Password);
        lineEditPassword->setText(recent->GetUserPwd());
        if (g_LoginUserConfig && g_LoginUserConfig->GetAutoLogin())
            m_autoLoginTimer->start(m_timing.autoLoginDelayMs);
    }
}

LoginUserConfig *LoginDialog::FindAccount(const QString &id) const
{
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : it->second.get();
}

void LoginDialog::FillPassword(LoginUserConfig *record)
{
    if (!record) {
        lineEditPassword->clear();
        SetPasswordHint();
        return;
    }
    if (record->GetAutoLogin()) {
        checkBoxAntoLogin->setChecked(false);
        lineEditPassword->setEchoMode(QLineEdit::Password);
        lineEditPassword->setText(record->GetUserPwd());
        return;
    }
    if (record->GetRememberPwd()) {
        checkBoxRember->setChecked(true);
        lineEditPassword->setEchoMode(QLineEdit::Password);
        lineEditPassword->setText(record->GetUserPwd());
    } else {
        checkBoxRember->setChecked(false);
        lineEditPassword->clear();
        SetPasswordHint();
    }
    checkBoxAntoLogin->setChecked(false);
}

void LoginDialog::SetCurComboxText(int index)
{
    QListWidgetItem *item = m_accountView->item(index);
    if (!item)
        return;
    const QString key = item->data(kAccountRole).toString();
    LoginUserConfig *record = FindAccount(key);
    if (!record || record->GetLastLoginName() != key || comboBoxUserName->currentText() != key)
        return;
    comboBoxUserName->setEditText(key);
    FillPassword(record);
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetAutoLogin(record->GetAutoLogin());
}

void LoginDialog::ShowAccount(QString)
{
    comboBoxUserName->hidePopup();
}

void LoginDialog::RemoveAccount(QString account)
{
    comboBoxUserName->hidePopup();
    for (int i = 0; i < m_accountView->count(); ++i) {
        QListWidgetItem *item = m_accountView->item(i);
        const QString key = item->data(kAccountRole).toString();
        LoginUserConfig *record = FindAccount(key);
        if (!record || record->GetLastLoginName() != account)
            continue;
        // The row widget is deleted later: this slot runs from its button.
        if (QWidget *row = m_accountView->itemWidget(item))
            row->deleteLater();
        delete m_accountView->takeItem(i);
        DeleteLoginInfo(key);
        m_accounts.erase(key);
        comboBoxUserName->setEditText(QString());
        if (!m_accounts.empty()) {
            comboBoxUserName->setEditText(m_accounts.begin()->second->GetLastLoginName());
            return;
        }
        m_accountView->update();
        comboBoxUserName->update();
        --i;
    }
}

void LoginDialog::DeleteLoginInfo(const QString &id)
{
    OpenLoginDb()->Sqlite_execBind(QStringLiteral("DELETE FROM LoginInfo WHERE LoginInfo.userZqId = ?"),
                                   {id});
}

// ---- Input handling ---------------------------------------------------------------

void LoginDialog::CurrentACcountText(QString text)
{
    bool bad = text.toUtf8().size() >= kMaxAccountBytes || text.isEmpty();
    for (QChar c : text)
        bad = bad || !IsAllowedAccountChar(c);
    if (bad && !text.isEmpty()) {
        if (text == QString::fromUtf8(kAccountHint)) {
            lineEditPassword->clear();
            return;
        }
        if (QLineEdit *edit = comboBoxUserName->lineEdit()) {
            edit->backspace();
            return; // the shortened text comes back through this slot
        }
    }
    if (!text.isEmpty())
        widgetErrorMsg->hide();
    checkBoxRember->setChecked(false);
    checkBoxAntoLogin->setChecked(false);
    lineEditPassword->clear();
    SetPasswordHint();
}

void LoginDialog::CurrentPwd(QString text)
{
    const QString hint = QString::fromUtf8(kPasswordHint);
    if (hint.indexOf(text) == -1)
        lineEditPassword->setEchoMode(QLineEdit::Password);
    if (text.size() > kMaxPasswordLength && text != hint)
        lineEditPassword->backspace();
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QString accountHint = QString::fromUtf8(kAccountHint);
    const QString pwdHint = QString::fromUtf8(kPasswordHint);
    const bool accountBox = watched == comboBoxUserName || watched == comboBoxUserName->lineEdit();
    if (accountBox && event->type() == QEvent::FocusIn) {
        if (comboBoxUserName->currentText() == accountHint)
            comboBoxUserName->setEditText(QString());
        SetFieldFrames(true);
        comboBoxUserName->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kEnteredColour)));
    } else if (accountBox && event->type() == QEvent::FocusOut) {
        if (comboBoxUserName->currentText().isEmpty()) {
            comboBoxUserName->setEditText(accountHint);
            comboBoxUserName->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kHintColour)));
        }
    } else if (watched == lineEditPassword && event->type() == QEvent::FocusIn) {
        lineEditPassword->setEchoMode(QLineEdit::Password);
        if (lineEditPassword->text() == pwdHint) {
            SetCurComboxText(comboBoxUserName->currentIndex());
            if (lineEditPassword->text() == pwdHint)
                lineEditPassword->clear();
        }
        lineEditPassword->setEchoMode(QLineEdit::Password);
        SetFieldFrames(false);
        lineEditPassword->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kEnteredColour)));
    } else if (watched == lineEditPassword && event->type() == QEvent::FocusOut) {
        if (lineEditPassword->text().isEmpty()) {
            SetPasswordHint();
            lineEditPassword->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kHintColour)));
        }
    } else if (watched == labelRegedit || watched == labelFindPassword) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == labelRegedit)
                RigsterZqNo(QString());
            else
                ForgetThePwd(QString());
        } else if (event->type() == QEvent::Enter) {
            setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::Leave) {
            setCursor(Qt::ArrowCursor);
        }
    }
    return false;
}

void LoginDialog::RigsterZqNo(QString)
{
    QString url;
    Utility::GetRegisterUrl(url);
    QDesktopServices::openUrl(QUrl(url));
}

void LoginDialog::ForgetThePwd(QString)
{
    QString url;
    Utility::GetRetrieveUrl(url);
    QDesktopServices::openUrl(QUrl(url));
}

void LoginDialog::RPwdState(int state)
{
    int value = 0;
    if (checkBoxAntoLogin->isChecked()) {
        QSignalBlocker block(checkBoxRember);
        checkBoxRember->setChecked(true);
        checkBoxRember->setEnabled(false);
        value = 1;
    } else if (state == Qt::Checked) {
        value = 1;
    }
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->SetRememberPwd(value != 0);
    const QString id = g_LoginUserConfig->GetUserBascInfo()->GetZqId();
    if (!id.isEmpty())
        OpenLoginDb()->Sqlite_execBind(QStringLiteral("update LoginInfo set userRPwd = ? where userZqId=?;"),
                                       {value, id});
}

void LoginDialog::AutoLoginState(int state)
{
    int value = 0;
    if (state == Qt::Checked) {
        checkBoxRember->setChecked(true);
        checkBoxRember->setEnabled(false);
        if (g_LoginUserConfig)
            g_LoginUserConfig->SetRememberPwd(true);
        value = 1;
    } else {
        checkBoxRember->setEnabled(true);
    }
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->SetAutoLogin(value != 0);
    const QString id = g_LoginUserConfig->GetUserBascInfo()->GetZqId();
    if (!id.isEmpty())
        OpenLoginDb()->Sqlite_execBind(QStringLiteral("update LoginInfo set autLogin = ? where userZqId=?;"),
                                       {value, id});
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        stackedWidget->currentIndex() == 0)
        SendLoginMsg();
}

void LoginDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

// ---- The login attempt ------------------------------------------------------------

void LoginDialog::AutoLogin()
{
    m_autoLoginTimer->stop();
    qInfo() << "Automatic login starts";
    SendLoginMsg();
}

void LoginDialog::SendLoginMsg()
{
    qDebug() << "Enter";
    widgetErrorMsg->hide();
    const QString account = comboBoxUserName->currentText().trimmed();
    const QString password = lineEditPassword->text();
    if (account.isEmpty() || account == QString::fromUtf8(kAccountHint)) {
        ShowLoginError(QString::fromUtf8(kEmptyAccountText));
        return;
    }
    if (password.isEmpty() || password == QString::fromUtf8(kPasswordHint)) {
        ShowLoginError(QString::fromUtf8(kEmptyPasswordText));
        return;
    }
    LoginSession::Attempt attempt;
    attempt.account = account;
    attempt.password = password;
    attempt.rememberPwd = checkBoxRember->isChecked();
    attempt.autoLogin = checkBoxAntoLogin->isChecked();
    m_session->Start(attempt);
    // A refused lock has ended the attempt already, on the first page.
    if (!m_session->IsRunning())
        return;
    stackedWidget->setCurrentIndex(1);
    ShowLoginUserInfo();
    qDebug() << "Out";
}

void LoginDialog::CancelLogin()
{
    m_session->Cancel();
}

void LoginDialog::HandleRecvData()
{
    m_session->HandleRecvData();
}

void LoginDialog::ShowLoginUserInfo()
{
    const QString key = LoginSession::AccountKey(m_session->AccountType(), m_session->Account());
    LoginUserConfig *record = FindAccount(key);
    if (!record) {
        labelUserNameText->setText(key);
        return;
    }
    UserBascInfo *user = record->GetUserBascInfo();
    labelUserNameText->setText(user->GetNickName().trimmed().isEmpty() ? key : user->GetShowName());
    labelPic->setStyleSheet(QStringLiteral("QLabel#labelPic{border-image: url(%1);border-radius: 6px;}")
                                .arg(QString::fromLatin1(LoginUserConfig::kDefaultHeadPicPath)));
}

// Every way an attempt can fail ends here: the session has stopped, the
// window shows the text on the first page.
void LoginDialog::ShowLoginError(const QString &text)
{
    m_session->Abort();
    labelErrorMsg->setText(text);
    widgetErrorMsg->show();
    stackedWidget->setCurrentIndex(0);
    SetPasswordHint();
    lineEditPassword->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kHintColour)));
    SetFieldFrames(false);
    checkBoxRember->setChecked(false);
}

// ---- Tray and window ---------------------------------------------------------------

void LoginDialog::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
        showNormal();
        raise();
        if (m_showAction)
            m_showAction->setEnabled(false);
        activateWindow();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (m_trayIcon)
            m_trayIcon->showMessage(QString(), QStringLiteral("Hi,欢迎使用Zq产品 ☻！"),
                                    QSystemTrayIcon::Critical, 100000);
        break;
    default:
        break;
    }
}

void LoginDialog::ShowDlogMin()
{
    if (m_showAction)
        m_showAction->setEnabled(true);
    dlgShowMin();
}

void LoginDialog::ShowDlgNormal()
{
    showNormal();
    raise();
    if (m_showAction)
        m_showAction->setEnabled(false);
}

void LoginDialog::DlgClose()
{
    m_session->Abort();
    reject();
    qApp->quit();
}
