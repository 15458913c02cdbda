#include "logindialog.h"

#include "loginaccountitem.h"
#include "platform/desktop/singleloginlock.h"

#include "core/cbuildmessage.h"
#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "BaseClass/monotick.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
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

constexpr unsigned kLoginWindowCode = 1;
constexpr quint32 kAuthConnectAnswer = 4240;
constexpr quint32 kAuthLoginAnswer = 4241;
constexpr quint32 kNoServerResult = 255;
constexpr quint32 kLinkBrokenResult = 7;
constexpr int kHeadSize = 28;
constexpr int kMsgIdOffset = 7;

// The login answer's record, as the authentication link delivers it.
constexpr int kAnswerIdOffset = 4;
constexpr int kAnswerIdWidth = 12;
constexpr int kAnswerEmailOffset = 16;
constexpr int kAnswerEmailWidth = 128;
constexpr int kAnswerPhoneOffset = 144;
constexpr int kAnswerPhoneWidth = 12;
constexpr int kAnswerNickOffset = 156;
constexpr int kAnswerNickWidth = 32;
constexpr int kAnswerSignatureOffset = 188;
constexpr int kAnswerSignatureWidth = 128;
constexpr int kAnswerHeadPicOffset = 316;
constexpr int kAnswerGroupVerOffset = 320;
constexpr int kAnswerFriendVerOffset = 324;
constexpr int kAnswerMinSize = 328;

constexpr const char *kFocusedFrame = "1px solid #1d92eb";
constexpr const char *kIdleFrame = "1px solid #e6e6e6";
constexpr const char *kEnteredColour = "#3b3b3b";
constexpr const char *kHintColour = "#c9c9c9";

int g_pollMs = LoginDialog::kPollIntervalMs;
int g_timeoutTicks = LoginDialog::kTimeoutTicks;
int g_requestDelayMs = LoginDialog::kRequestDelayMs;
int g_autoLoginDelayMs = LoginDialog::kAutoLoginDelayMs;

quint32 ReadU32(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// A zero-terminated UTF-8 text of a fixed-width field; a full field has no terminator.
QString ReadText(const QByteArray &bytes, int offset, int width)
{
    if (offset < 0 || offset >= bytes.size())
        return QString();
    QByteArray field = bytes.mid(offset, width);
    const int zero = field.indexOf('\0');
    if (zero >= 0)
        field.truncate(zero);
    return QString::fromUtf8(field);
}

bool IsAsciiAlnum(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// Runs of letters and digits joined by single separators ('_', '|' or '.'):
// the language of "([a-zA-Z0-9]+[_|_|.]?)*[a-zA-Z0-9]+", checked in one pass
// instead of by a backtracking expression that a long text can freeze.
bool IsWordChain(const QStringRef &text)
{
    if (text.isEmpty() || !IsAsciiAlnum(text.front()) || !IsAsciiAlnum(text.back()))
        return false;
    bool lastWasSeparator = false;
    for (QChar c : text) {
        if (IsAsciiAlnum(c)) {
            lastWasSeparator = false;
        } else if (c == QLatin1Char('_') || c == QLatin1Char('|') || c == QLatin1Char('.')) {
            if (lastWasSeparator)
                return false;
            lastWasSeparator = true;
        } else {
            return false;
        }
    }
    return true;
}

// The whole-text e-mail form: word chain, "@", word chain, any one
// character, then two or three letters.
bool IsEmailText(const QString &text)
{
    const int at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || !IsWordChain(text.leftRef(at)))
        return false;
    const QStringRef rest = text.midRef(at + 1);
    for (int ending = 2; ending <= 3; ++ending) {
        const int domainLength = rest.size() - 1 - ending;
        if (domainLength < 1)
            continue;
        bool letters = true;
        for (QChar c : rest.right(ending))
            letters = letters && IsAsciiLetter(c);
        if (letters && IsWordChain(rest.left(domainLength)))
            return true;
    }
    return false;
}

// "(13|15|14|18)[0-9]{9}" over the whole text.
bool IsPhoneText(const QString &text)
{
    if (text.size() != 11 || !IsAllDigits(text) || text.at(0) != QLatin1Char('1'))
        return false;
    const QChar second = text.at(1);
    return second == QLatin1Char('3') || second == QLatin1Char('4') || second == QLatin1Char('5') ||
           second == QLatin1Char('8');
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

LoginDialog::LoginDialog(QWidget *parent)
    : BaseDialog(parent), m_pollTimer(new QTimer(this)), m_autoLoginTimer(new QTimer(this))
{
    InitLoginResources();
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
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
    connect(m_pollTimer, &QTimer::timeout, this, &LoginDialog::HandleRecvData);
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
}

LoginDialog::~LoginDialog()
{
    m_pollTimer->stop();
    m_autoLoginTimer->stop();
    m_accounts.clear();
    delete m_trayIcon;
    delete m_trayMenu; // parented to the desktop widget, so not ours by parentage
    if (m_movie)
        m_movie->stop();
}

void LoginDialog::SetTimingForTest(int pollMs, int timeoutTicks, int requestDelayMs, int autoLoginDelayMs)
{
    if (pollMs >= 0)
        g_pollMs = pollMs;
    if (timeoutTicks >= 0)
        g_timeoutTicks = timeoutTicks;
    if (requestDelayMs >= 0)
        g_requestDelayMs = requestDelayMs;
    if (autoLoginDelayMs >= 0)
        g_autoLoginDelayMs = autoLoginDelayMs;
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
    m_trayMenu = new QMenu(QApplication::desktop());
    m_showAction = new QAction(QStringLiteral("登录界面"), m_trayMenu);
    m_showAction->setEnabled(false);
    m_quitAction = new QAction(QStringLiteral("退出登录"), m_trayMenu);
    connect(m_showAction, &QAction::triggered, this, &LoginDialog::ShowDlgNormal);
    connect(m_quitAction, &QAction::triggered, this, &LoginDialog::DlgClose);
    m_trayMenu->addAction(m_showAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_quitAction);
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(QPixmap(QStringLiteral(":/images/trayIcon/ox.png")).scaled(24, 24)));
    m_trayIcon->setToolTip(QStringLiteral("Hello! 我在这儿☻"));
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setVisible(true);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &LoginDialog::iconActivated);
}

void LoginDialog::SetSingleLoginLock(SingleLoginLock *lock)
{
    if (lock)
        m_loginLock = lock;
}

void LoginDialog::HideTrayIcon()
{
    if (m_trayIcon && m_trayIcon->isVisible())
        m_trayIcon->hide();
}

// ---- Account type and digest -------------------------------------------------------

enumAccountType LoginDialog::JudegeAccoutType(const QString &account)
{
    if (IsAllDigits(account)) {
        if (account.toUtf8().size() >= 12 || IsPhoneText(account)) {
            qDebug() << "login by Phone NO.";
            return AccountPhone;
        }
        qDebug() << "login by Zq NO.";
        return AccountZqNo;
    }
    if (IsEmailText(account)) {
        qDebug() << "login by Email NO.";
        return AccountEmail;
    }
    return AccountZqNo;
}

QString LoginDialog::PasswordDigest(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(Utility::ToGbk(password), QCryptographicHash::Md5).toHex().toUpper());
}

// ---- Login database ---------------------------------------------------------------

std::unique_ptr<SQLiteOper> LoginDialog::OpenLoginDb() const
{
    auto db = std::make_unique<SQLiteOper>(QStringLiteral("LoginDialog"));
    db->SqlConnect(ClientStartup::LoginDatabasePath());
    return db;
}

QString LoginDialog::GetZqIdFromDB(enumAccountType type, const QString &account)
{
    if (account.isEmpty())
        return QString();
    QString sql;
    switch (type) {
    case AccountZqNo:
        return account;
    case AccountEmail:
        sql = QStringLiteral("SELECT LoginInfo.userZqId FROM LoginInfo WHERE LoginInfo.userEmail = ?");
        break;
    case AccountPhone:
        sql = QStringLiteral("SELECT LoginInfo.userZqId FROM LoginInfo WHERE LoginInfo.userPhone = ?");
        break;
    default:
        qDebug() << "登陆类型不存在！";
        return QString();
    }
    QList<QStringList> rows;
    OpenLoginDb()->Sqlite_selectBind(sql, {account}, &rows);
    if (rows.isEmpty() || rows.first().isEmpty()) {
        qDebug().noquote() << QStringLiteral("登录账户%1不存在").arg(account);
        return QString();
    }
    return rows.first().first();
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
        auto *row = new LoginAccountItem(record->GetUserBascInfo()->GetHeadPic().toInt(), this);
        row->SetAccountText(key);
        connect(row, &LoginAccountItem::showAccount, this, &LoginDialog::ShowAccount);
        connect(row, &LoginAccountItem::removeAccount, this, &LoginDialog::RemoveAccount);
        auto *item = new QListWidgetItem(key);
        item->setData(kAccountRole, key);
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
            m_autoLoginTimer->start(g_autoLoginDelayMs);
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
    SendLoginMsg();
}

bool LoginDialog::CheckSingleLogin(const QString &key)
{
    if (!m_loginLock)
        return true;
    return m_loginLock->Acquire(key);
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
    m_pwdDigest = PasswordDigest(password);
    m_accountType = JudegeAccoutType(account);
    m_account = m_accountType == AccountEmail ? account.toLower() : account;
    QString key = GetZqIdFromDB(m_accountType, m_account);
    if (key.isEmpty())
        key = m_account;
    if (!CheckSingleLogin(key)) {
        ShowLoginError(QString::fromUtf8(kAlreadyLoggedInText));
        return;
    }
    stackedWidget->setCurrentIndex(1);
    if (m_needLinks && g_IMChatSch) {
        g_IMChatSch->InitLoginLinks();
        m_needLinks = false;
    }
    CBuildMessage::BuildAuthConnect();
    // Each attempt counts its own ticks.
    m_ticks = 0;
    m_received.clear();
    m_pollTimer->start(g_pollMs);
    m_cancelled = false;
    ShowLoginUserInfo();
    qDebug() << "Out";
}

void LoginDialog::CancelLogin()
{
    m_cancelled = true;
}

void LoginDialog::ShowLoginUserInfo()
{
    QString key = GetZqIdFromDB(m_accountType, m_account);
    if (key.isEmpty())
        key = m_account;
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

void LoginDialog::EndAttempt()
{
    m_pollTimer->stop();
    m_ticks = 0;
    m_received.clear();
}

void LoginDialog::ShowLoginError(const QString &text)
{
    EndAttempt();
    labelErrorMsg->setText(text);
    widgetErrorMsg->show();
    stackedWidget->setCurrentIndex(0);
    SetPasswordHint();
    lineEditPassword->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kHintColour)));
    SetFieldFrames(false);
    checkBoxRember->setChecked(false);
}

void LoginDialog::HandleRecvData()
{
    // The handlers wait between requests with the event loop running; a
    // tick that fires meanwhile must not start a second handler.
    if (m_inPoll)
        return;
    m_inPoll = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inPoll};

    if (++m_ticks >= g_timeoutTicks) {
        ShowLoginError(QString::fromUtf8(kTimeoutText));
        return;
    }
    if (m_received.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(kLoginWindowCode, QString(), m_received);
    if (m_received.isEmpty())
        return;
    const QByteArray message = m_received.takeFirst();
    if (message.isEmpty()) {
        qDebug() << "login reply is NULL data";
        return;
    }
    if (m_cancelled) {
        ShowLoginError(QString::fromUtf8(kCancelledText));
        return;
    }
    if (message.size() < kHeadSize) {
        qWarning() << "login reply of" << message.size() << "bytes is shorter than its head; dropped";
        return;
    }
    const quint32 msgId = ReadU32(message, kMsgIdOffset);
    const QByteArray body = message.mid(kHeadSize);
    switch (msgId) {
    case kAuthConnectAnswer:
        HandleAuthConnectResp(body);
        break;
    case kAuthLoginAnswer:
        HandleAuthLoginResp(body);
        break;
    default:
        qDebug() << "logindialog unknow MsgId = " << msgId;
        break;
    }
}

void LoginDialog::HandleAuthConnectResp(const QByteArray &body)
{
    if (body.size() < 4) {
        qDebug() << "connect answer without a result";
        return;
    }
    const quint32 result = ReadU32(body, 0);
    if (result == 0) {
        CBuildMessage::BuildAuthLogin(0, quint32(m_accountType), m_account, m_pwdDigest);
        return;
    }
    if (result == kNoServerResult) {
        if (g_IMChatSch)
            g_IMChatSch->DeleteAuthLink();
        m_needLinks = true;
    }
    ShowLoginError(Utility::GetErrorText(int(result)));
}

bool LoginDialog::PauseBetweenRequests()
{
    Utility::Delay(unsigned(g_requestDelayMs));
    return !m_closing;
}

void LoginDialog::HandleAuthLoginResp(const QByteArray &body)
{
    m_pollTimer->stop();
    if (body.isEmpty())
        return;
    const quint32 result = ReadU32(body, 0);
    if (result != 0) {
        ShowLoginError(result == kLinkBrokenResult ? QString::fromUtf8(kLinkBrokenText)
                                                   : Utility::GetErrorText(int(result)));
        return;
    }
    if (body.size() < kAnswerMinSize) {
        qWarning() << "login answer of" << body.size() << "bytes is too short; dropped";
        ShowLoginError(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    const QString id = ReadText(body, kAnswerIdOffset, kAnswerIdWidth);
    const QString email = ReadText(body, kAnswerEmailOffset, kAnswerEmailWidth);
    const QString phone = ReadText(body, kAnswerPhoneOffset, kAnswerPhoneWidth);
    const QString nick = ReadText(body, kAnswerNickOffset, kAnswerNickWidth);
    const QString signature = ReadText(body, kAnswerSignatureOffset, kAnswerSignatureWidth);
    const quint32 headPic = ReadU32(body, kAnswerHeadPicOffset);
    const int groupVer = int(ReadU32(body, kAnswerGroupVerOffset));
    const int friendVer = int(ReadU32(body, kAnswerFriendVerOffset));

    // An answer that is not for the account being logged in ends the attempt:
    // nothing of it may be stored under the typed account.
    if (id.isEmpty()) {
        qDebug() << "Resp ZqId Is Empty";
        ShowLoginError(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    if (m_account != id && m_account.compare(email, Qt::CaseInsensitive) != 0 && m_account != phone) {
        qDebug() << "LoginUserID Is Not In RespMsg";
        ShowLoginError(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    // From here the account id is the single-login key. Another client that
    // logged in with the id while this one typed a phone or e-mail still wins.
    if (m_loginLock && m_loginLock->Key() != id && !m_loginLock->Acquire(id)) {
        ShowLoginError(QString::fromUtf8(kAlreadyLoggedInText));
        return;
    }
    if (!g_LoginUserConfig)
        return;

    LoginUserConfig &config = *g_LoginUserConfig;
    UserBascInfo *user = config.GetUserBascInfo();
    user->SetZqId(id);
    user->SetEmail(email);
    user->SetPhone(phone);
    config.SetUserPwd(lineEditPassword->text());
    user->SetNickName(nick);
    user->SetHeadPic(int(headPic));
    user->SetSignature(signature);
    const bool remember = checkBoxRember->isChecked();
    const bool autoLogin = checkBoxAntoLogin->isChecked();
    config.SetRememberPwd(remember);
    config.SetAutoLogin(autoLogin);
    user->SetStatus(0);
    config.SetRemark(QString());

    SaveLoginInfo(body);
    config.ReadConfig();
    // The form decides the switches of this login, whatever the file held.
    config.SetRememberPwd(remember);
    config.SetAutoLogin(autoLogin);
    MakeUserFolders();
    OpenUserDatabases();

    CBuildMessage::BuildGetServerList(id);
    if (!PauseBetweenRequests())
        return;

    DBSqliteLogin *chatDb = GetDBSqliteLogin();
    const bool groupsNeeded = config.GetFriendGroupVer() != groupVer || !chatDb ||
                              !chatDb->TableHasRows(QStringLiteral("friendGroup"));
    const bool friendsNeeded = groupsNeeded || config.GetFriendListVer() != friendVer || !chatDb ||
                               !chatDb->TableHasRows(QStringLiteral("friendList"));
    if (groupsNeeded) {
        qDebug() << "build friend group msg and send";
        if (chatDb)
            chatDb->DeleteAllFriendGroups();
        CBuildMessage::BuildGetFriendGroups(id);
        config.SetFriendGroupVer(groupVer);
        config.WriteConfig();
        if (!PauseBetweenRequests())
            return;
    }
    config.SetFriendGroupsReceived(!groupsNeeded);
    if (friendsNeeded) {
        qDebug() << "build friend list msg and send";
        if (chatDb)
            chatDb->DeleteAllFriends();
        CBuildMessage::BuildGetFriends(id);
        config.SetFriendListVer(friendVer);
        config.WriteConfig();
        if (!PauseBetweenRequests())
            return;
    }
    config.SetFriendListReceived(!friendsNeeded);

    if (!PauseBetweenRequests())
        return;
    CBuildMessage::BuildGetUserRooms(id);
    if (!PauseBetweenRequests())
        return;
    CBuildMessage::BuildGetScreenUsers(id);

    DBSqliteLottery *lotteryDb = GetDBSqliteLottery();
    if (!lotteryDb || lotteryDb->SelectUrlVersion() != config.GetClientVersion()) {
        if (!PauseBetweenRequests())
            return;
        CBuildMessage::BuildGetUrls(id);
    }
    CBuildMessage::BuildGetRoomLevels(id);
    accept();
}

void LoginDialog::SaveLoginInfo(const QByteArray &body)
{
    LoginUserConfig &config = *g_LoginUserConfig;
    config.MakeIniPath();
    const UserBascInfo *user = config.GetUserBascInfo();
    const QString id = user->GetZqId();
    // The password is kept only when the user asked for it; a row written
    // without it stays in the same format, with an empty column.
    const bool remember = checkBoxRember->isChecked();
    const QString storedPwd =
        remember ? QString::fromLatin1(Utility::EncryptText(lineEditPassword->text(), id)) : QString();
    const QVariantList values{id,
                              user->GetPhone(),
                              user->GetEmail(),
                              storedPwd,
                              remember ? 1 : 0,
                              user->GetStatus(),
                              checkBoxAntoLogin->isChecked() ? 1 : 0,
                              int(ReadU32(body, kAnswerHeadPicOffset)),
                              QString(),
                              QString::number(MonoTick::Now()),
                              m_account,
                              user->GetShowName()};

    std::unique_ptr<SQLiteOper> db = OpenLoginDb();
    db->Sqlite_exec(QStringLiteral("UPDATE LoginInfo SET loginTime = '';"));
    QList<QStringList> rows;
    db->Sqlite_selectBind(QStringLiteral("SELECT * FROM LoginInfo WHERE userZqId = ?;"), {id}, &rows);
    if (rows.isEmpty()) {
        db->Sqlite_execBind(QStringLiteral("insert into LoginInfo values (?,?,?,?,?,?,?,?,?,?,?,?);"),
                            values);
        return;
    }
    QVariantList update = values.mid(1);
    update << id;
    db->Sqlite_execBind(QStringLiteral("update LoginInfo set userPhone = ?,userEmail = ?,userPwd = ?,"
                                       "userRPwd = ?,userState = ?,autLogin = ?,headPic = ?,remark = ?,"
                                       "loginTime = ?, lastLoginName = ?, userAliseName = ? "
                                       "where userZqId=?;"),
                        update);
}

void LoginDialog::MakeUserFolders()
{
    LoginUserConfig &config = *g_LoginUserConfig;
    const QString dir = config.GetUserDir();
    if (dir.isEmpty())
        return;
    config.SetSaveFilePath(Utility::MakePath(dir + QStringLiteral("/RecvFiles")));
    config.SetClientImagePath(Utility::MakePath(dir + QStringLiteral("/Images")));
    config.SetClientTempPath(Utility::MakePath(dir + QStringLiteral("/Temp")));
    config.WriteConfig();
}

void LoginDialog::OpenUserDatabases()
{
    LoginUserConfig &config = *g_LoginUserConfig;
    if (config.GetUserDir().isEmpty())
        return;
    const QString dataDir = Utility::MakePath(config.GetUserDir() + QStringLiteral("/data"));
    const QString chatPath = dataDir + QStringLiteral("/DBChat.db");
    if (!config.GetIsDelFile()) {
        // The chat database starts afresh once per account folder; the old
        // file is kept as a dated backup instead of being destroyed.
        if (QFile::exists(chatPath)) {
            const QString backup = chatPath + QStringLiteral(".bak-") +
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
            if (!QFile::rename(chatPath, backup))
                qWarning() << "old chat database could not be moved aside; it is used as it is";
        }
        config.SetIsDelFile(true);
        config.WriteConfig();
    }
    if (DBSqliteLogin *chatDb = GetDBSqliteLogin())
        chatDb->DBConnect(chatPath);
    if (DBSqliteLottery *lotteryDb = GetDBSqliteLottery())
        lotteryDb->DBConnect(dataDir + QStringLiteral("/DBLottery.db"));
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
    m_closing = true;
    EndAttempt();
    reject();
    qApp->quit();
}
