#include "loginsession.h"

#include "cbuildmessage.h"
#include "clientstartup.h"
#include "dbsqlitelogin.h"
#include "dbsqlitelottery.h"
#include "imchatsch.h"
#include "loginuserconfig.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "BaseClass/monotick.h"
#include "BaseClass/queuedlogwriter.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "platform/desktop/singleloginlock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>

namespace {

constexpr quint32 kAuthConnectAnswer = 4240;
constexpr quint32 kAuthLoginAnswer = 4241;
constexpr quint32 kNoServerResult = 255;
constexpr quint32 kLinkBrokenResult = 7;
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

// The paced requests after an accepted answer.
enum Step
{
    StepFriendGroups = 1,
    StepFriends,
    StepFriendsDone,
    StepRooms,
    StepScreenUsers,
    StepUrls,
    StepRoomLevels,
};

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

std::unique_ptr<SQLiteOper> OpenLoginDb()
{
    auto db = std::make_unique<SQLiteOper>(QStringLiteral("LoginSession"));
    db->SqlConnect(ClientStartup::LoginDatabasePath());
    return db;
}

} // namespace

LoginSession::LoginSession(QObject *parent, Timing timing)
    : QObject(parent), m_timing(timing), m_pollTimer(new QTimer(this)), m_stepTimer(new QTimer(this))
{
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_stepTimer->setObjectName(QStringLiteral("stepTimer"));
    m_stepTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &LoginSession::HandleRecvData);
    connect(m_stepTimer, &QTimer::timeout, this, &LoginSession::RunNextStep);
}

LoginSession::~LoginSession()
{
    UnwatchMailbox();
}

void LoginSession::WatchMailbox()
{
    if (!g_IMChatSch || m_watchedScheduler == g_IMChatSch)
        return;
    UnwatchMailbox();
    m_watchedScheduler = g_IMChatSch;
    m_watchedScheduler->AddMailboxWatcher(this, {kWindowCode}, [this] { HandleArrivedAnswers(); });
}

void LoginSession::UnwatchMailbox()
{
    // Only the scheduler that still runs is told; one that went took its watchers along.
    if (m_watchedScheduler && m_watchedScheduler == g_IMChatSch)
        m_watchedScheduler->RemoveMailboxWatcher(this);
    m_watchedScheduler = nullptr;
}

void LoginSession::SetSingleLoginLock(SingleLoginLock *lock)
{
    if (lock)
        m_loginLock = lock;
}

// ---- Account type, digest and key ----------------------------------------------------

enumAccountType LoginSession::JudegeAccoutType(const QString &account)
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

QString LoginSession::PasswordDigest(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(Utility::ToGbk(password), QCryptographicHash::Md5).toHex().toUpper());
}

QString LoginSession::GetZqIdFromDB(enumAccountType type, const QString &account)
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

QString LoginSession::AccountKey(enumAccountType type, const QString &account)
{
    const QString key = GetZqIdFromDB(type, account);
    return key.isEmpty() ? account : key;
}

bool LoginSession::CheckSingleLogin(const QString &key)
{
    if (!m_loginLock)
        return true;
    return m_loginLock->Acquire(key);
}

// ---- The attempt ----------------------------------------------------------------------

void LoginSession::Start(const Attempt &attempt)
{
    Stop();
    m_attempt = attempt;
    m_pwdDigest = PasswordDigest(attempt.password);
    m_accountType = JudegeAccoutType(attempt.account);
    m_account = m_accountType == AccountEmail ? attempt.account.toLower() : attempt.account;
    m_running = true;
    if (!CheckSingleLogin(AccountKey(m_accountType, m_account))) {
        Fail(QString::fromUtf8(kAlreadyLoggedInText));
        return;
    }
    if (m_needLinks && g_IMChatSch) {
        g_IMChatSch->InitLoginLinks();
        m_needLinks = false;
    }
    // Answers left from an earlier attempt are not for this one.
    if (g_IMChatSch) {
        QList<QByteArray> stale;
        g_IMChatSch->TakeWindowMsgs(kWindowCode, QString(), stale);
        if (!stale.isEmpty())
            qDebug() << stale.size() << "login answers of an earlier attempt dropped";
    }
    // An answer is handled when it arrives; the poll only counts the time-out.
    WatchMailbox();
    CBuildMessage::BuildAuthConnect();
    m_pollTimer->start(m_timing.pollMs);
}

void LoginSession::Cancel()
{
    if (!m_running)
        return;
    EndLinkAttempt();
    Fail(QString::fromUtf8(kCancelledText));
}

void LoginSession::EndLinkAttempt()
{
    // Only while the authentication is still under way: after an accepted
    // answer the link carries the session's list requests.
    if (m_loginAnswered || !g_IMChatSch)
        return;
    // The link's connect pass or its wait for an answer ends with the
    // attempt; the next attempt starts on a fresh link, and nothing this one
    // asked for can answer into it.
    g_IMChatSch->DeleteAuthLink();
    m_needLinks = true;
}

void LoginSession::Abort()
{
    Stop();
}

void LoginSession::Stop()
{
    UnwatchMailbox();
    m_pollTimer->stop();
    m_stepTimer->stop();
    m_ticks = 0;
    m_received.clear();
    m_running = false;
    m_loginAnswered = false;
    // The password is not kept past the attempt that needed it.
    m_attempt.password.clear();
    m_pwdDigest.clear();
}

void LoginSession::Fail(const QString &text)
{
    // The login's outcome reaches the log even after a flood filled the day.
    qCWarning(lcLogin).noquote()
        << QStringLiteral("Login of %1 ended without success: %2").arg(m_account, text);
    Stop();
    emit failed(text);
}

void LoginSession::HandleRecvData()
{
    if (!m_running)
        return;
    ++m_ticks;
    emit polled(m_ticks);
    if (m_ticks >= m_timing.timeoutTicks) {
        EndLinkAttempt();
        Fail(QString::fromUtf8(kTimeoutText));
        return;
    }
    HandleArrivedAnswers();
}

void LoginSession::HandleArrivedAnswers()
{
    // From the connect request until the login answer, in arrival order.
    while (m_running && !m_loginAnswered) {
        if (m_received.isEmpty() && g_IMChatSch)
            g_IMChatSch->TakeWindowMsgs(kWindowCode, QString(), m_received);
        if (m_received.isEmpty())
            return;
        HandleAnswer(m_received.takeFirst());
    }
}

void LoginSession::HandleAnswer(const QByteArray &message)
{
    if (message.isEmpty()) {
        qDebug() << "login reply is NULL data";
        return;
    }
    if (message.size() < kMessageHeadSize) {
        qWarning() << "login reply of" << message.size() << "bytes is shorter than its head; dropped";
        return;
    }
    const quint32 msgId = ByteReader(message).U32(kMsgIdOffset);
    const QByteArray body = message.mid(kMessageHeadSize);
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

void LoginSession::HandleAuthConnectResp(const QByteArray &body)
{
    ByteReader reader(body);
    const quint32 result = reader.U32(0);
    if (!reader.Ok()) {
        qDebug() << "connect answer without a result";
        return;
    }
    if (result == 0) {
        CBuildMessage::BuildAuthLogin(0, quint32(m_accountType), m_account, m_pwdDigest);
        return;
    }
    if (result == kNoServerResult) {
        if (g_IMChatSch)
            g_IMChatSch->DeleteAuthLink();
        m_needLinks = true;
    }
    Fail(Utility::GetErrorText(int(result)));
}

void LoginSession::HandleAuthLoginResp(const QByteArray &body)
{
    // The answer ends the polling whatever it holds.
    m_pollTimer->stop();
    m_loginAnswered = true;
    ByteReader reader(body);
    const quint32 result = reader.U32(0);
    if (!reader.Ok()) {
        qWarning() << "login answer of" << body.size() << "bytes holds no result; dropped";
        Fail(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    if (result != 0) {
        Fail(result == kLinkBrokenResult ? QString::fromUtf8(kLinkBrokenText)
                                         : Utility::GetErrorText(int(result)));
        return;
    }
    if (body.size() < kAnswerMinSize) {
        qWarning() << "login answer of" << body.size() << "bytes is too short; dropped";
        Fail(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    const QString id = reader.Utf8Field(kAnswerIdOffset, kAnswerIdWidth);
    const QString email = reader.Utf8Field(kAnswerEmailOffset, kAnswerEmailWidth);
    const QString phone = reader.Utf8Field(kAnswerPhoneOffset, kAnswerPhoneWidth);
    const QString nick = reader.Utf8Field(kAnswerNickOffset, kAnswerNickWidth);
    const QString signature = reader.Utf8Field(kAnswerSignatureOffset, kAnswerSignatureWidth);
    const quint32 headPic = reader.U32(kAnswerHeadPicOffset);
    const int groupVer = int(reader.U32(kAnswerGroupVerOffset));
    const int friendVer = int(reader.U32(kAnswerFriendVerOffset));

    // An answer that is not for the account being logged in ends the attempt:
    // nothing of it may be stored under the typed account.
    if (id.isEmpty()) {
        qDebug() << "Resp ZqId Is Empty";
        Fail(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    if (m_account != id && m_account.compare(email, Qt::CaseInsensitive) != 0 && m_account != phone) {
        qDebug() << "LoginUserID Is Not In RespMsg";
        Fail(QString::fromUtf8(kWrongAnswerText));
        return;
    }
    // From here the account id is the single-login key. Another client that
    // logged in with the id while this one typed a phone or e-mail still wins.
    if (m_loginLock && m_loginLock->Key() != id && !m_loginLock->Acquire(id)) {
        Fail(QString::fromUtf8(kAlreadyLoggedInText));
        return;
    }
    if (!g_LoginUserConfig) {
        qWarning() << "no record for the logged-in user; login answer dropped";
        Fail(QString::fromUtf8(kWrongAnswerText));
        return;
    }

    LoginUserConfig &config = *g_LoginUserConfig;
    UserBascInfo *user = config.GetUserBascInfo();
    user->SetZqId(id);
    user->SetEmail(email);
    user->SetPhone(phone);
    config.SetUserPwd(m_attempt.password);
    user->SetNickName(nick);
    user->SetHeadPic(int(headPic));
    user->SetSignature(signature);
    config.SetRememberPwd(m_attempt.rememberPwd);
    config.SetAutoLogin(m_attempt.autoLogin);
    user->SetStatus(0);
    config.SetRemark(QString());

    SaveLoginInfo(body);
    config.ReadConfig();
    // The form decides the switches of this login, whatever the file held.
    config.SetRememberPwd(m_attempt.rememberPwd);
    config.SetAutoLogin(m_attempt.autoLogin);
    MakeUserFolders();
    OpenUserDatabases();

    m_id = id;
    m_groupVer = groupVer;
    m_friendVer = friendVer;
    CBuildMessage::BuildGetServerList(id);
    ScheduleStep(StepFriendGroups, true);
    qCInfo(lcLogin).noquote() << QStringLiteral("Login answer accepted for %1").arg(id);
    // Last: whoever shows the main window now may take its time.
    emit answerAccepted();
}

// ---- The paced requests -----------------------------------------------------------------

void LoginSession::ScheduleStep(int step, bool pause)
{
    m_nextStep = step;
    if (pause)
        m_stepTimer->start(m_timing.requestDelayMs);
    else
        RunNextStep();
}

void LoginSession::RunNextStep()
{
    if (!m_running || !g_LoginUserConfig)
        return;
    LoginUserConfig &config = *g_LoginUserConfig;
    DBSqliteLogin *chatDb = GetDBSqliteLogin();
    switch (m_nextStep) {
    case StepFriendGroups:
        m_groupsNeeded = config.GetFriendGroupVer() != m_groupVer || !chatDb ||
                         !chatDb->TableHasRows(QStringLiteral("friendGroup"));
        // A stored version whose list is short (a crash while it was being
        // written) or of unknown size is asked for again.
        m_friendsNeeded = m_groupsNeeded || config.GetFriendListVer() != m_friendVer || !chatDb ||
                          !chatDb->TableHasRows(QStringLiteral("friendList")) ||
                          config.GetFriendListCount() < 0 ||
                          chatDb->CountFriends() < config.GetFriendListCount();
        // Marked before the requests go: an answer handled during a pause
        // below marks its list received, and nothing here may undo that.
        config.SetFriendGroupsReceived(!m_groupsNeeded);
        config.SetFriendListReceived(!m_friendsNeeded);
        if (m_groupsNeeded) {
            qDebug() << "build friend group msg and send";
            if (chatDb)
                chatDb->DeleteAllFriendGroups();
            CBuildMessage::BuildGetFriendGroups(m_id);
            config.SetFriendGroupVer(m_groupVer);
            config.WriteConfig();
        }
        ScheduleStep(StepFriends, m_groupsNeeded);
        return;
    case StepFriends:
        if (m_friendsNeeded) {
            qDebug() << "build friend list msg and send";
            if (chatDb)
                chatDb->DeleteAllFriends();
            // The stored list is being replaced: until the new one is whole,
            // nothing stored may vouch for what the database holds.
            config.SetFriendListCount(-1);
            config.WriteConfig();
            CBuildMessage::BuildGetFriends(m_id);
            // Stored once the whole list has arrived (the notification
            // receiver): a list cut short must not pass for complete later.
            config.SetPendingFriendListVer(m_friendVer);
        }
        ScheduleStep(StepFriendsDone, m_friendsNeeded);
        return;
    case StepFriendsDone:
        ScheduleStep(StepRooms, true);
        return;
    case StepRooms:
        CBuildMessage::BuildGetUserRooms(m_id);
        ScheduleStep(StepScreenUsers, true);
        return;
    case StepScreenUsers: {
        CBuildMessage::BuildGetScreenUsers(m_id);
        DBSqliteLottery *lotteryDb = GetDBSqliteLottery();
        const bool urlsNeeded = !lotteryDb || lotteryDb->SelectUrlVersion() != config.GetClientVersion();
        ScheduleStep(urlsNeeded ? StepUrls : StepRoomLevels, urlsNeeded);
        return;
    }
    case StepUrls:
        CBuildMessage::BuildGetUrls(m_id);
        ScheduleStep(StepRoomLevels, false);
        return;
    case StepRoomLevels:
        CBuildMessage::BuildGetRoomLevels(m_id);
        Stop();
        emit succeeded();
        return;
    default:
        return;
    }
}

// ---- What a login stores -------------------------------------------------------------

void LoginSession::SaveLoginInfo(const QByteArray &body)
{
    if (!g_LoginUserConfig)
        return;
    const quint32 headPic = ByteReader(body).U32(kAnswerHeadPicOffset);
    LoginUserConfig &config = *g_LoginUserConfig;
    config.MakeIniPath();
    const UserBascInfo *user = config.GetUserBascInfo();
    const QString id = user->GetZqId();
    // The password is kept only when the user asked for it; a row written
    // without it stays in the same format, with an empty column.
    const bool remember = m_attempt.rememberPwd;
    const QString storedPwd =
        remember ? QString::fromLatin1(Utility::EncryptText(m_attempt.password, id)) : QString();
    const QVariantList values{id,
                              user->GetPhone(),
                              user->GetEmail(),
                              storedPwd,
                              remember ? 1 : 0,
                              user->GetStatus(),
                              m_attempt.autoLogin ? 1 : 0,
                              int(headPic),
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

void LoginSession::MakeUserFolders()
{
    if (!g_LoginUserConfig)
        return;
    LoginUserConfig &config = *g_LoginUserConfig;
    const QString dir = config.GetUserDir();
    if (dir.isEmpty())
        return;
    config.SetSaveFilePath(Utility::MakePath(dir + QStringLiteral("/RecvFiles")));
    config.SetClientImagePath(Utility::MakePath(dir + QStringLiteral("/Images")));
    config.SetClientTempPath(Utility::MakePath(dir + QStringLiteral("/Temp")));
    config.WriteConfig();
}

void LoginSession::OpenUserDatabases()
{
    if (!g_LoginUserConfig)
        return;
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
