/*
 * Drives the login dialog without a network, with the test playing the server. The factory makes
 * no links, so each request ends in the send sink, which notes it in m_sent, and answers built
 * byte by byte go back in through Dispatch(). A usual test fills in the form, waits for request
 * 144, answers it, waits for 145, answers that and then checks the window, the stored account row
 * and the order of requests. Folders, login database, user record and scheduler are new for every
 * test, while the chat and lottery databases last for the whole run.
 */
#include "login/clientheadpictures.h"
#include "login/logindialog.h"
#include "platform/desktop/singleloginlock.h"

#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/ilinkfactory.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/mylistviewitem.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include "clientrequest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// ---- Bytes built field by field ------------------------------------------------

void PutU32(QByteArray &bytes, quint32 value)
{
    // Lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

void PutText(QByteArray &bytes, const QByteArray &text, int width)
{
    // Cut to the width, then filled up with zero bytes: the nine digits of kId in a field of 12
    // get three zeros. A text as long as the field has no closing zero.
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    bytes.append(field);
}

// A message as the authentication link files it: the 28-byte client head, then the body.
QByteArray Message(quint32 msgId, const QByteArray &body)
{
    return ClientRequest(msgId, body, 0, 1, 1);
}

// Answer ids are the request id plus 4096: 144 is answered by 4240, and 145 by 4241. A result of 0
// lets the dialog send its login request, and the other results used here end the attempt.
QByteArray ConnectAnswer(quint32 result)
{
    QByteArray body;
    PutU32(body, result);
    PutU32(body, 0);
    return Message(4240, body);
}

// The 333-byte login answer: result, id[12] at 4, e-mail[128] at 16,
// phone[12] at 144, nick[32] at 156, signature[128] at 188, head picture
// at 316, friend-group version at 320, friend list version at 324, then
// a u32 and a byte nobody reads.
QByteArray LoginAnswer(quint32 result, const QByteArray &id, quint32 groupVer = 11, quint32 friendVer = 12)
{
    // The order of these calls is the layout, so a changed width shifts every field after it. The
    // two versions have different defaults (11 and 12), so a mix-up of them shows in the checks.
    QByteArray body;
    PutU32(body, result);
    PutText(body, id, 12);
    PutText(body, "a@example.org", 128);
    PutText(body, "13800000000", 12);
    PutText(body, QStringLiteral("昵称").toUtf8(), 32);
    PutText(body, "signature", 128);
    PutU32(body, 7);
    PutU32(body, groupVer);
    PutU32(body, friendVer);
    PutU32(body, 0);
    body.append(char(0));
    return Message(4241, body);
}

constexpr char kId[] = "100200300";
constexpr char kPassword[] = "secret1";

// Counts the authentication links the scheduler asks for; makes none, so
// every request ends in the send sink.
class CountingFactory : public ILinkFactory
{
public:
    int authLinks = 0;
    QObject *CreateAuthLink() override
    {
        ++authLinks;
        return nullptr;
    }
    QObject *CreateCmdLink() override { return nullptr; }
    QObject *CreateFileLink() override { return nullptr; }
    QObject *CreateChatRoomLink() override { return nullptr; }
    QObject *CreateLotteryLink() override { return nullptr; }
    QObject *CreateAdvertLink() override { return nullptr; }
    void SetCallBack(QObject *, IMChatSch *, PFN_RECV_CALLBACK) override {}
    void SetRoomCallBack(QObject *, IMChatSch *, PFN_ROOM_RECV_CALLBACK) override {}
    void ConnectTcp(QObject *) override {}
    void InitFileLink(QObject *, const QString &) override {}
    void GetServerUDTAddrAndPort(QObject *, quint32 &, quint16 &) override {}
    void SetP2PSeverIPAndPort(QObject *, const QString &, int) override {}
    QString GetLocalIp(QObject *) override { return QString(); }
};

// One request as the sink saw it. Link 1 carries the authentication requests, link 2 the two
// requests that close a login (42 and 58).
struct Sent
{
    unsigned link;
    quint32 msgId;
};

// Records of one logging category, caught while a test runs.
QStringList g_loginRecords;
// The handler that was active before the test's own. It still gets each message, and it is put
// back when the test ends.
QtMessageHandler g_previousHandler = nullptr;

void CatchLoginRecords(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, so it is checked before it is compared.
    if (context.category && QLatin1String(context.category) == QLatin1String("zq.login"))
        g_loginRecords << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this before every data row too, so each row starts from an empty client folder.
    void init();
    void cleanup();
    void cleanupTestCase();

    void accountType_data();
    void accountType();
    void passwordDigest_data();
    void passwordDigest();

    void singleLoginLock();
    void staleLockOfKilledProcessIsTakenOver();
    void secondClientForSameAccountIsRefused();
    void accountIdFromTheAnswerBecomesTheLock();

    void typedInputIsFiltered_data();
    void typedInputIsFiltered();
    void emptyInputs_data();
    void emptyInputs();
    void loginStoresAccount_data();
    void loginStoresAccount();
    void existingRowIsUpdatedAndLosesRecency();
    void followUpRequestsInOrder();
    void answersAreTakenAsTheyArrive();
    void acceptedAnswerIsAnnouncedBeforeThePacedRequests();
    void listsAnsweredDuringThePausesStayReceived();
    void outcomesAreLoginRecords_data();
    void outcomesAreLoginRecords();
    void failedAnswersEndTheAttempt_data();
    void failedAnswersEndTheAttempt();
    void noServerMakesTheNextAttemptCreateLinks();
    void timeoutCountsPerAttempt();
    void cancelledAttemptIsReported();
    void cancelWhileTheServerIsSilent();
    void oldChatDatabaseIsKeptAsBackup();
    void rememberedAccountAndAutoLogin();
    void firstStartShowsTheHintsAndNoExtraTexts();
    void rememberedAccountsAreListRows();

private:
    // Answers and requests follow each other quickly; the time-out stays far.
    std::unique_ptr<LoginDialog> NewDialog(LoginDialog::Timing timing = {{5, 2000, 1}, 20});
    void TypeAndLogin(LoginDialog &dlg, const QString &account, const QString &password, bool remember,
                      bool autoLogin = false);
    /** @brief Runs one login to acceptance against answers put in the mailbox. */
    void LoginThrough(LoginDialog &dlg, const QByteArray &id);
    QList<QStringList> LoginRows();
    QList<quint32> SentIds(unsigned link) const;
    // Hands a message to the scheduler as if it had arrived on link 1.
    void Dispatch(const QByteArray &message) { m_scheduler->DispatchRecvMsg(1, QString(), message); }

    template <typename T> static T *Child(LoginDialog &dlg, const char *name)
    {
        // The names are those of the form. A missing widget ends the whole run here with its name,
        // instead of a crash on a null pointer in some test.
        T *w = dlg.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("form widget %s missing", name);
        return w;
    }

    std::unique_ptr<DBSqliteLogin> m_chatDb;
    std::unique_ptr<DBSqliteLottery> m_lotteryDb;
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<CountingFactory> m_factory;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<SQLiteOper> m_loginDb;
    // Grows over a whole test. A test that logs in more than once clears it in between, or the
    // waits for 144 and 145 are met by the earlier attempt.
    QList<Sent> m_sent;
};

void TestLoginDialog::initTestCase()
{
    // init() deletes the whole client folder, so a run without the variable has to end here:
    // QtTest runs no test function once initTestCase has failed.
    QVERIFY(qEnvironmentVariableIsSet("ZQ_TEST_ROOT"));
    Utility::InitErrorTexts();
    m_chatDb = std::make_unique<DBSqliteLogin>();
    SetDBSqliteLogin(m_chatDb.get());
    m_lotteryDb = std::make_unique<DBSqliteLottery>();
    SetDBSqliteLottery(m_lotteryDb.get());
}

void TestLoginDialog::init()
{
    // Possible only because cleanup() closed the login database. The folders are then made again
    // before the database is opened in them.
    QDir(Utility::GetClientFilesPath()).removeRecursively();
    Utility::InitClientFolders();
    m_loginDb = ClientStartup::OpenLoginDatabase(ClientStartup::LoginDatabasePath());
    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    m_factory = std::make_unique<CountingFactory>();
    m_scheduler = std::make_unique<IMChatSch>(m_factory.get());
    g_IMChatSch = m_scheduler.get();
    m_sent.clear();
    // Only link and id are kept, which is all the order checks need. A test that sets its own sink
    // must go on filling m_sent, as LoginThrough waits on it.
    m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
        m_sent.append({link, ReadClientHead(message).msgId});
    });
}

void TestLoginDialog::cleanup()
{
    // Dialogs are locals of their tests, so none is left that could use the scheduler or the user
    // record when these go.
    g_IMChatSch = nullptr;
    m_scheduler.reset();
    m_factory.reset();
    g_LoginUserConfig = nullptr;
    m_config.reset();
    m_loginDb.reset();
}

void TestLoginDialog::cleanupTestCase()
{
    // As with the other globals, the pointer is cleared before the database behind it is stopped.
    SetDBSqliteLottery(nullptr);
    m_lotteryDb->StopAndWait();
    SetDBSqliteLogin(nullptr);
    m_chatDb->StopAndWait();
}

// By default a poll every 5 ms and 2000 polls before the time-out, thus 10 s, with 1 ms between
// follow-up requests. No single-login lock is set: the tests that are about it pass their own.
std::unique_ptr<LoginDialog> TestLoginDialog::NewDialog(LoginDialog::Timing timing)
{
    return std::make_unique<LoginDialog>(nullptr, timing);
}

void TestLoginDialog::TypeAndLogin(LoginDialog &dlg, const QString &account, const QString &password,
                                   bool remember, bool autoLogin)
{
    // A changed account clears the password and both switches, as typing does.
    Child<QComboBox>(dlg, "comboBoxUserName")->setEditText(account);
    Child<QLineEdit>(dlg, "lineEditPassword")->setText(password);
    Child<QCheckBox>(dlg, "checkBoxRember")->setChecked(remember);
    Child<QCheckBox>(dlg, "checkBoxAntoLogin")->setChecked(autoLogin);
    // click() runs the handler at once, so errors found before anything is sent, such as an empty
    // box or a held lock, can be checked right after this call.
    Child<QPushButton>(dlg, "pushButtonLogin")->click();
}

void TestLoginDialog::LoginThrough(LoginDialog &dlg, const QByteArray &id)
{
    // A wait that fails returns from this helper only. The calling test runs on with the failure
    // already recorded.
    QTRY_VERIFY(SentIds(1).contains(144));
    Dispatch(ConnectAnswer(0));
    QTRY_VERIFY(SentIds(1).contains(145));
    Dispatch(LoginAnswer(0, id));
    QTRY_COMPARE(dlg.result(), int(QDialog::Accepted));
}

QList<QStringList> TestLoginDialog::LoginRows()
{
    QList<QStringList> rows;
    // The order is that of text, not of numbers: '100200300' comes before '555', which the checks
    // by row index count on.
    m_loginDb->Sqlite_select(QStringLiteral("select * from LoginInfo order by userZqId;"), &rows);
    return rows;
}

// Keeps the order of sending, so tests can compare the list, or a part of it, with an expected
// sequence.
QList<quint32> TestLoginDialog::SentIds(unsigned link) const
{
    QList<quint32> ids;
    for (const Sent &s : m_sent)
        if (s.link == link)
            ids << s.msgId;
    return ids;
}

// ---- Account type and digest -------------------------------------------------------

void TestLoginDialog::accountType_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("type");
    QTest::newRow("six digits") << "123456" << int(AccountZqNo);
    QTest::newRow("phone 13") << "13812345678" << int(AccountPhone);
    QTest::newRow("phone 14") << "14712345678" << int(AccountPhone);
    QTest::newRow("phone 15") << "15012345678" << int(AccountPhone);
    QTest::newRow("phone 18") << "18612345678" << int(AccountPhone);
    QTest::newRow("11 digits not a phone prefix") << "12812345678" << int(AccountZqNo);
    QTest::newRow("16 prefix") << "16612345678" << int(AccountZqNo);
    QTest::newRow("12 digits by length") << "123456789012" << int(AccountPhone);
    QTest::newRow("e-mail") << "user@example.com" << int(AccountEmail);
    QTest::newRow("e-mail with separators") << "a.b_c@mail.example.cn" << int(AccountEmail);
    QTest::newRow("e-mail capitals") << "User@Example.COM" << int(AccountEmail);
    // The unescaped dot lets "info" pass as "i" + any character + "fo".
    QTest::newRow("ending of four letters") << "user@example.info" << int(AccountEmail);
    QTest::newRow("ending with a digit") << "user@example.c1" << int(AccountZqNo);
    QTest::newRow("letters only") << "abcdef" << int(AccountZqNo);
    QTest::newRow("no domain") << "a@b" << int(AccountZqNo);
    QTest::newRow("double separator") << "a..b@example.com" << int(AccountZqNo);
    QTest::newRow("no name") << "@example.com" << int(AccountZqNo);
    QTest::newRow("two at signs") << "a@b@example.com" << int(AccountZqNo);
    QTest::newRow("separator before at") << "ab.@example.com" << int(AccountZqNo);
    // The dot before the ending stands for any character.
    QTest::newRow("any character before the ending") << "user@exampleXcom" << int(AccountEmail);
    // Inputs on which a backtracking form of the e-mail expression never ends.
    QTest::newRow("long chain, no at sign")
        << QString(4000, 'a') + QString(4000, '.').replace(".", "a.") + "!" << int(AccountZqNo);
    // About 9000 characters that fit the pattern up to the very last one, the digit in "c1". The
    // check must reach the end before it can say no.
    QTest::newRow("long chain, bad ending")
        << QString(3000, 'a') + "@" + QString(3000, 'b').replace("b", "b_") + "b.c1" << int(AccountZqNo);
}

void TestLoginDialog::accountType()
{
    QFETCH(QString, account);
    QFETCH(int, type);
    QCOMPARE(int(LoginDialog::JudegeAccoutType(account)), type);
    // On short texts the one-pass check agrees with the expression it replaces.
    if (account.size() < 40 && !QRegularExpression(QStringLiteral("^[0-9]*$")).match(account).hasMatch()) {
        // Nested repeats can make this expression try a huge number of splits, so long texts are
        // kept away from it. Accounts of digits only have no at sign and would compare nothing.
        const QRegularExpression email(QStringLiteral(
            "^([a-zA-Z0-9]+[_|_|.]?)*[a-zA-Z0-9]+@([a-zA-Z0-9]+[_|_|.]?)*[a-zA-Z0-9]+.[a-zA-Z]{2,3}$"));
        // Compares in both directions: an address the expression takes must be judged an e-mail,
        // and a text it refuses must not be.
        QCOMPARE(type == int(AccountEmail), email.match(account).hasMatch());
    }
}

void TestLoginDialog::passwordDigest_data()
{
    // The Chinese row tells the encodings apart: two characters are four bytes in GBK but six in
    // UTF-8, which gives another digest.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    // printf '密码' | iconv -t GBK | md5sum
    QTest::newRow("Chinese, as GBK") << QStringLiteral("密码") << "D2293E30F0C964C5F6242486AA8A483C";
    // printf 'demo123' | md5sum
    QTest::newRow("ASCII") << "demo123"
                           << "62CC2D8B4BF2D8728120D052163A77DF";
}

void TestLoginDialog::passwordDigest()
{
    QFETCH(QString, password);
    QFETCH(QString, digest);
    // Case counts here: the digest is in capitals, while md5sum prints small letters.
    QCOMPARE(LoginDialog::PasswordDigest(password), digest);
}

// ---- Single login -----------------------------------------------------------------

void TestLoginDialog::singleLoginLock()
{
    // Two lock objects on one folder stand for two clients on one computer.
    QTemporaryDir dir;
    SingleLoginLock first(dir.path());
    SingleLoginLock second(dir.path());
    QVERIFY(first.Acquire("100"));
    QVERIFY(first.Acquire("100")); // held already: an earlier attempt of the same window
    // Asking again for one's own key succeeds, but the same key is refused to the other object.
    QVERIFY(!second.Acquire("100"));
    QVERIFY(second.Acquire("200"));
    QVERIFY(!second.Acquire(QString()));
    QVERIFY(!second.IsHeld()); // a failed or empty key released the one held before
    QVERIFY(second.Acquire("200"));
    // Taking another key frees the first one for others.
    QVERIFY(first.Acquire("../x/y"));
    // A key with path parts is no usable file name as it stands, so the test asks LockPath for the
    // file instead of building the name.
    QVERIFY(QFile::exists(SingleLoginLock::LockPath(dir.path(), "../x/y")));
    // Works because the first lock gave up "100" when it took its new key.
    QVERIFY(second.Acquire("100"));
    first.Release();
    // An orderly release removes the file. After a kill it stays, as the next test shows.
    QVERIFY(!QFile::exists(SingleLoginLock::LockPath(dir.path(), "../x/y")));
}

void TestLoginDialog::staleLockOfKilledProcessIsTakenOver()
{
    QTemporaryDir dir;
    QProcess holder;
    // Starts this same program as a second process. main() sees the option and only holds the
    // lock.
    holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", dir.path(), kId});
    QVERIFY(holder.waitForStarted());
    QByteArray said; // QTRY evaluates its condition again at the end: keep what was read
    // Also ends when the child has quit, so a child that failed does not cost the full 20 s. The
    // comparison below then tells the two cases apart.
    QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("locked") ||
                                 holder.state() == QProcess::NotRunning,
                             20000);
    QCOMPARE(holder.state(), QProcess::Running);

    SingleLoginLock mine(dir.path());
    QVERIFY(!mine.Acquire(kId)); // a live owner keeps its account

    // A killed process cannot release anything, so its lock file stays. The file alone must
    // therefore not count as an owner.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFile::exists(SingleLoginLock::LockPath(dir.path(), kId))); // left behind
    QVERIFY(mine.Acquire(kId));
    QCOMPARE(mine.Key(), QString(kId));
}

void TestLoginDialog::secondClientForSameAccountIsRefused()
{
    // Neither lock is given a folder, so both use the default one and compete as two clients
    // would.
    SingleLoginLock otherClient;
    QVERIFY(otherClient.Acquire(kId));
    SingleLoginLock ours;
    auto dlg = NewDialog();
    dlg->SetSingleLoginLock(&ours);
    TypeAndLogin(*dlg, kId, kPassword, false);
    // No waiting: the refusal comes within the click, before a request is made.
    QCOMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(),
             QString::fromUtf8(LoginDialog::kAlreadyLoggedInText));
    QCOMPARE(Child<QStackedWidget>(*dlg, "stackedWidget")->currentIndex(), 0);
    // Time for about six polls of 5 ms, in which a request sent late would show up.
    QTest::qWait(30);
    QVERIFY(m_sent.isEmpty());

    // A phone number that logged in before maps to its account id.
    m_loginDb->Sqlite_exec("insert into LoginInfo values ('100200300','13800000000','','',0,0,0,1,'','','',"
                           "'');");
    // The row above ties this phone number to account 100200300, so the lock asked for is the one
    // already held, not one for the phone number.
    TypeAndLogin(*dlg, "13800000000", kPassword, false);
    QCOMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(),
             QString::fromUtf8(LoginDialog::kAlreadyLoggedInText));
    QVERIFY(m_sent.isEmpty());

    // With the other owner gone, the same window can log in without being made anew.
    otherClient.Release();
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    QCOMPARE(ours.Key(), QString(kId));
}

void TestLoginDialog::accountIdFromTheAnswerBecomesTheLock()
{
    // A phone number never seen on this computer locks under the number
    // itself; the answer names the account, whose lock another client holds.
    SingleLoginLock otherClient;
    QVERIFY(otherClient.Acquire(kId));
    SingleLoginLock ours;
    auto dlg = NewDialog();
    dlg->SetSingleLoginLock(&ours);
    TypeAndLogin(*dlg, "13800000000", kPassword, true);
    QTRY_VERIFY(SentIds(1).contains(144));
    // With no stored row to look the number up in, the lock can only go by what was typed.
    QCOMPARE(ours.Key(), QString("13800000000"));
    Dispatch(ConnectAnswer(0));
    QTRY_VERIFY(SentIds(1).contains(145));
    Dispatch(LoginAnswer(0, kId));
    QTRY_COMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(),
                 QString::fromUtf8(LoginDialog::kAlreadyLoggedInText));
    // The lock is checked before any follow-up request and before the account is stored, so the
    // refused login leaves no row although remembering was switched on.
    QVERIFY(!SentIds(1).contains(149));
    QVERIFY(LoginRows().isEmpty());

    // Once the other client is gone, the same answer moves the lock to the id.
    otherClient.Release();
    // The refused attempt left 144 and 145 in the list, and LoginThrough would take them for those
    // of the new attempt.
    m_sent.clear();
    TypeAndLogin(*dlg, "13800000000", kPassword, false);
    LoginThrough(*dlg, kId);
    QCOMPARE(ours.Key(), QString(kId));
}

// ---- The login attempt ------------------------------------------------------------

void TestLoginDialog::typedInputIsFiltered_data()
{
    QTest::addColumn<bool>("accountBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("space in the account") << true << "ab c"
                                          << "abc";
    QTest::newRow("Chinese in the account") << true << QStringLiteral("ab中c") << "abc";
    QTest::newRow("e-mail characters stay") << true << "a_b@c.d"
                                            << "a_b@c.d";
    // One byte less than the size in the row's name is kept: of 130 typed characters 127 stay.
    QTest::newRow("account of 128 bytes") << true << QString(130, 'a') << QString(127, 'a');
    QTest::newRow("34th password character") << false << QString(34, 'x') << QString(33, 'x');
}

void TestLoginDialog::typedInputIsFiltered()
{
    QFETCH(bool, accountBox);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto dlg = NewDialog();
    auto *combo = Child<QComboBox>(*dlg, "comboBoxUserName");
    // lineEdit() is null for a combo box that cannot be edited, hence the check below.
    QLineEdit *edit = accountBox ? combo->lineEdit() : Child<QLineEdit>(*dlg, "lineEditPassword");
    QVERIFY(edit);
    // At a first start the boxes hold their hints as ordinary text, which would count towards the
    // length.
    edit->clear();
    for (QChar c : typed) // one character at a time, as typing inserts them
        edit->insert(QString(c));
    QCOMPARE(edit->text(), kept);
}

void TestLoginDialog::emptyInputs_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    const QString noAccount = QString::fromUtf8(LoginDialog::kEmptyAccountText);
    const QString noPassword = QString::fromUtf8(LoginDialog::kEmptyPasswordText);
    QTest::newRow("empty account") << "" << kPassword << noAccount;
    // The hint is real text in the box, so the dialog must treat it as an empty input. The
    // password hint below works the same way.
    QTest::newRow("account hint") << QString::fromUtf8(LoginDialog::kAccountHint) << kPassword << noAccount;
    QTest::newRow("empty password") << kId << "" << noPassword;
    QTest::newRow("password hint") << kId << QString::fromUtf8(LoginDialog::kPasswordHint) << noPassword;
}

void TestLoginDialog::emptyInputs()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, error);
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, account, password, false);
    QCOMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(), error);
    // isHidden() and not isVisible(): the dialog is never shown here, and a child of a hidden
    // window is never visible.
    QVERIFY(!Child<QWidget>(*dlg, "widgetErrorMsg")->isHidden());
    QTest::qWait(20);
    QVERIFY(m_sent.isEmpty());
}

void TestLoginDialog::loginStoresAccount_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("typed");
    QTest::newRow("remember off") << false << QString(kId);
    QTest::newRow("remember on") << true << QString(kId);
    // The capitals show that an e-mail account is stored in small letters.
    QTest::newRow("by e-mail, capitals") << false << "A@Example.ORG";
    QTest::newRow("by phone") << true << "13800000000";
}

void TestLoginDialog::loginStoresAccount()
{
    QFETCH(bool, remember);
    QFETCH(QString, typed);
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, typed, kPassword, remember);
    LoginThrough(*dlg, kId);

    const QList<QStringList> rows = LoginRows();
    QCOMPARE(rows.size(), 1);
    const QStringList row = rows.first();
    // The columns are read by position from "select *", so a changed table has to be followed in
    // the indexes below.
    QCOMPARE(row.size(), 12);
    QCOMPARE(row.at(0), QString(kId));
    QCOMPARE(row.at(1), QString("13800000000"));
    QCOMPARE(row.at(2), QString("a@example.org"));
    if (remember) {
        // The password is stored encrypted under the account id, not under what was typed: the
        // phone row decrypts with the id as well.
        QByteArray plain = Utility::DecryptText(row.at(3), kId);
        // Zero bytes may follow the password, so the text is cut at the first one. Without any,
        // indexOf gives -1 and the whole text is kept.
        plain.truncate(plain.indexOf('\0') < 0 ? plain.size() : plain.indexOf('\0'));
        QCOMPARE(plain, QByteArray(kPassword));
    } else {
        QCOMPARE(row.at(3), QString()); // never stored unless asked for
    }
    // Column 4 is the remember switch, column 6 further down the automatic login.
    QCOMPARE(row.at(4), remember ? QString("1") : QString("0"));
    QCOMPARE(row.at(5), QString("0"));
    QCOMPARE(row.at(6), QString("0"));
    // The head picture number that LoginAnswer puts at offset 316.
    QCOMPARE(row.at(7), QString("7"));
    QCOMPARE(row.at(8), QString());
    QVERIFY(!row.at(9).isEmpty());
    // Column 10 keeps the account as it was typed, so a phone number stays a phone number. Only
    // the e-mail changes, to small letters.
    QCOMPARE(row.at(10), typed.toLower() == "a@example.org" ? QString("a@example.org") : typed);
    QCOMPARE(row.at(11), QStringLiteral("昵称"));

    // The logged-in record and the per-user folder.
    QCOMPARE(g_LoginUserConfig->GetUserBascInfo()->GetZqId(), QString(kId));
    QCOMPARE(g_LoginUserConfig->GetUserPwd(), QString(kPassword));
    QCOMPARE(g_LoginUserConfig->GetRememberPwd(), remember);
    const QString userDir = Utility::GetClientFilesPath() + "/" + kId;
    QCOMPARE(g_LoginUserConfig->GetUserDir(), userDir);
    // The per-user folders are made by the login, as init() left none.
    for (const char *sub : {"/RecvFiles", "/Images", "/Temp", "/data"})
        QVERIFY2(QDir(userDir + sub).exists(), sub);
    QCOMPARE(g_LoginUserConfig->GetSaveFilePath(), userDir + "/RecvFiles");
    QVERIFY(QFile::exists(userDir + "/data/DBChat.db"));
    QVERIFY(QFile::exists(userDir + "/data/DBLottery.db"));
}

void TestLoginDialog::existingRowIsUpdatedAndLosesRecency()
{
    // A row of an older client version, with a remembered password, and another account.
    m_loginDb->Sqlite_exec("insert into LoginInfo values ('100200300','1','old@x.org','OLDPWD',1,3,1,2,'r',"
                           "'500','old','alias');");
    // The other account has the later time, 900 against 500, so this login has to take the lead
    // from it.
    m_loginDb->Sqlite_exec("insert into LoginInfo values ('555','','','',0,0,0,1,'','900','555','');");
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);

    const QList<QStringList> rows = LoginRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(0), QString(kId));
    QCOMPARE(rows.at(0).at(2), QString("a@example.org"));
    QCOMPARE(rows.at(0).at(3), QString()); // remember is off now: the old password goes
    QCOMPARE(rows.at(0).at(4), QString("0"));
    // Automatic login was on in the old row, and goes off with this login like the remember
    // switch.
    QCOMPARE(rows.at(0).at(6), QString("0"));
    QCOMPARE(rows.at(0).at(10), QString(kId));
    QVERIFY(!rows.at(0).at(9).isEmpty());
    QCOMPARE(rows.at(1).at(0), QString("555"));
    QCOMPARE(rows.at(1).at(9), QString()); // only the newest login keeps a login time
}

// The mailbox's poll waited up to a period for answers that were there
// already: with a poll of an hour the login still runs, answer by answer.
void TestLoginDialog::answersAreTakenAsTheyArrive()
{
    // The first poll would come after 3600 s, so an answer that waited for a poll would make
    // LoginThrough fail.
    auto dlg = NewDialog({{3600 * 1000, 2000, 1}, 20});
    QSignalSpy ticks(dlg->Session(), &LoginSession::polled);
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);
    // Zero polls: every answer was taken on its arrival, not by the timer.
    QCOMPARE(ticks.count(), 0);
}

// The main window may show at the accepted answer: the session's paced
// requests follow it, and succeeded() comes after the last.
void TestLoginDialog::acceptedAnswerIsAnnouncedBeforeThePacedRequests()
{
    // Pauses of 20 ms instead of 1 ms leave a clear gap between the accepted answer and the last
    // request.
    auto dlg = NewDialog({{5, 2000, 20}, 20});
    QList<quint32> sentAtAnswer;
    // The slot runs while the signal is being sent, so it catches exactly what had gone out by
    // then.
    connect(dlg->Session(), &LoginSession::answerAccepted, this, [&] { sentAtAnswer = SentIds(1); });
    QSignalSpy succeeded(dlg->Session(), &LoginSession::succeeded);
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);
    // Only 149 has followed the login request at this point. 146, 147 and the rest come later.
    QCOMPARE(sentAtAnswer, (QList<quint32>{144, 145, 149}));
    QCOMPARE(succeeded.count(), 1);
    QCOMPARE(SentIds(2), (QList<quint32>{42, 58}));
}

// The receiver marks a list received as soon as its answer is handled,
// which may be within the pause after the request; the session's later
// steps must not take that back, or the authentication link never closes.
void TestLoginDialog::listsAnsweredDuringThePausesStayReceived()
{
    auto dlg = NewDialog({{5, 2000, 20}, 20});
    // Takes the place of the sink set in init(), so it has to note the requests itself.
    m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
        const quint32 msgId = ReadClientHead(message).msgId;
        m_sent.append({link, msgId});
        // The flag is set on the next pass of the event loop: after the send has returned, but
        // well within the 20 ms pause, like a fast server.
        if (msgId == 146)
            QTimer::singleShot(0, this, [] { g_LoginUserConfig->SetFriendGroupsReceived(true); });
        if (msgId == 147)
            QTimer::singleShot(0, this, [] { g_LoginUserConfig->SetFriendListReceived(true); });
    });
    QSignalSpy succeeded(dlg->Session(), &LoginSession::succeeded);
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);
    QTRY_COMPARE(succeeded.count(), 1);
    // Positions 3 and 4, after 144, 145 and 149: both list requests were really sent, so the flags
    // below were set during the login.
    QCOMPARE(SentIds(1).mid(3, 2), (QList<quint32>{146, 147}));
    QVERIFY(g_LoginUserConfig->GetFriendGroupsReceived());
    QVERIFY(g_LoginUserConfig->GetFriendListReceived());
}

// How a login ended is logged in the login's category, which the log writer
// keeps past a day's bound.
void TestLoginDialog::outcomesAreLoginRecords_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");
    // The expected texts are read while the rows are being built, so the error table has to be
    // loaded by now.
    Utility::InitErrorTexts();
    QTest::newRow("accepted") << LoginAnswer(0, kId) << QStringLiteral("accepted for %1").arg(kId);
    QTest::newRow("refused") << LoginAnswer(5, kId) << Utility::GetErrorText(5);
    QTest::newRow("timed out") << QByteArray() << QString::fromUtf8(LoginDialog::kTimeoutText);
}

void TestLoginDialog::outcomesAreLoginRecords()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    Utility::InitErrorTexts();
    // The list is global and still holds the records of the row before.
    g_loginRecords.clear();
    g_previousHandler = qInstallMessageHandler(CatchLoginRecords);
    // A failed check leaves the function early. The guard puts the handler back on that way too.
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    // 40 polls of 10 ms give a time-out after 400 ms: short enough to wait for in the last row,
    // long enough for the answers in the others.
    auto dlg = NewDialog({{10, 40, 1}, 20});
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    // An empty answer stands for a silent server: not even the connect request is answered.
    if (!answer.isEmpty()) {
        Dispatch(ConnectAnswer(0));
        QTRY_VERIFY(SentIds(1).contains(145));
        Dispatch(answer);
    }
    // One record holds the expected text, and the next check allows no other, so an outcome logged
    // twice fails as well.
    QTRY_COMPARE(g_loginRecords.filter(expected).size(), 1);
    QCOMPARE(g_loginRecords.size(), 1);
}

void TestLoginDialog::followUpRequestsInOrder()
{
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    Dispatch(ConnectAnswer(0));
    QTRY_VERIFY(SentIds(1).contains(145));
    // A second answer waiting in the mailbox is not handled by the ticks that
    // fire while the first one's requests are paced.
    Dispatch(LoginAnswer(0, kId));
    // Were this answer handled too, a second 149 would appear in the list compared below.
    Dispatch(LoginAnswer(0, kId));
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));
    // Gives the second answer several polls in which it could still wrongly be taken.
    QTest::qWait(30);

    QList<QPair<unsigned, quint32>> got;
    for (const Sent &s : m_sent)
        got.append({s.link, s.msgId});
    // The full list over both links: a missing, repeated or misplaced request fails. Link 2 comes
    // only after all requests on link 1.
    const QList<QPair<unsigned, quint32>> expected{{1, 144}, {1, 145}, {1, 149}, {1, 146}, {1, 147},
                                                   {1, 148}, {1, 151}, {2, 42},  {2, 58}};
    QCOMPARE(got, expected);
    QCOMPARE(g_LoginUserConfig->GetFriendGroupVer(), 11);
    // The list's version waits for the whole list before it is stored.
    QCOMPARE(g_LoginUserConfig->GetFriendListVer(), 0);
    QCOMPARE(g_LoginUserConfig->GetPendingFriendListVer(), 12);
    // Nobody answered the two list requests, so both lists still count as missing.
    QVERIFY(!g_LoginUserConfig->GetFriendGroupsReceived());
    QVERIFY(!g_LoginUserConfig->GetFriendListReceived());
}

void TestLoginDialog::failedAnswersEndTheAttempt_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("loginRequested");
    // Refused at the first step, so the login request is never sent and the test must not wait for
    // it.
    QTest::newRow("connect refused") << ConnectAnswer(3) << Utility::GetErrorText(3) << false;
    QTest::newRow("wrong password") << LoginAnswer(5, kId) << Utility::GetErrorText(5) << true;
    QTest::newRow("link broken") << LoginAnswer(7, kId) << QString::fromUtf8(LoginDialog::kLinkBrokenText)
                                 << true;
    QTest::newRow("empty id") << LoginAnswer(0, "") << QString::fromUtf8(LoginDialog::kWrongAnswerText)
                              << true;
    // The test types a number, so the answer has to name that very account.
    QTest::newRow("foreign id") << LoginAnswer(0, "999") << QString::fromUtf8(LoginDialog::kWrongAnswerText)
                                << true;
    // 40 of 333 bytes, all zero: the result reads as 0, which means accepted, so only the length
    // gives the answer away.
    QTest::newRow("short answer") << Message(4241, QByteArray(40, '\0'))
                                  << QString::fromUtf8(LoginDialog::kWrongAnswerText) << true;
    // Answers without a whole result used to leave the window waiting on its
    // second page with the poll stopped.
    QTest::newRow("empty answer") << Message(4241, QByteArray())
                                  << QString::fromUtf8(LoginDialog::kWrongAnswerText) << true;
    // Two bytes cannot hold the four-byte result, so there is no result to act on.
    QTest::newRow("answer shorter than its result")
        << Message(4241, QByteArray(2, '\0')) << QString::fromUtf8(LoginDialog::kWrongAnswerText) << true;
}

void TestLoginDialog::failedAnswersEndTheAttempt()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    QFETCH(bool, loginRequested);
    Utility::InitErrorTexts();
    auto dlg = NewDialog();
    // Remembering is on, so that the check below can see the failure switch it off.
    TypeAndLogin(*dlg, kId, kPassword, true);
    QTRY_VERIFY(SentIds(1).contains(144));
    if (loginRequested) {
        Dispatch(ConnectAnswer(0));
        QTRY_VERIFY(SentIds(1).contains(145));
    }
    Dispatch(answer);
    auto *label = Child<QLabel>(*dlg, "labelErrorMsg");
    QTRY_COMPARE(label->text(), error);
    QCOMPARE(Child<QStackedWidget>(*dlg, "stackedWidget")->currentIndex(), 0);
    QCOMPARE(Child<QLineEdit>(*dlg, "lineEditPassword")->text(),
             QString::fromUtf8(LoginDialog::kPasswordHint));
    QVERIFY(!Child<QCheckBox>(*dlg, "checkBoxRember")->isChecked());
    // A timer left running would count ticks for an attempt that has already ended.
    QVERIFY(!Child<QTimer>(*dlg, "pollTimer")->isActive());
    QVERIFY(!SentIds(1).contains(149));
    QVERIFY(LoginRows().isEmpty());
    // 0 is both the starting value and QDialog::Rejected: the window was not accepted and waits
    // for another try.
    QCOMPARE(dlg->result(), 0);

    // The same account can try again at once.
    m_sent.clear();
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);
}

void TestLoginDialog::noServerMakesTheNextAttemptCreateLinks()
{
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    QCOMPARE(m_factory->authLinks, 1);
    Dispatch(ConnectAnswer(3));
    // The next try may start only after this one has ended, and the error shown is the sign of
    // that.
    QTRY_VERIFY(!Child<QWidget>(*dlg, "widgetErrorMsg")->isHidden());
    TypeAndLogin(*dlg, kId, kPassword, false);
    // The list is not cleared in this test, so the second attempt brings the count to 2 and the
    // third to 3.
    QTRY_COMPARE(SentIds(1).count(144), 2);
    QCOMPARE(m_factory->authLinks, 1); // the link of the first attempt serves the second
    // Unlike result 3, result 255 makes the scheduler ask for a new link on the next attempt, so
    // the count of links goes from 1 to 2.
    Dispatch(ConnectAnswer(255));
    QTRY_COMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(), Utility::GetErrorText(255));
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_COMPARE(SentIds(1).count(144), 3);
    QCOMPARE(m_factory->authLinks, 2);
}

void TestLoginDialog::timeoutCountsPerAttempt()
{
    // 40 polls of 10 ms, thus a time-out after 400 ms.
    const LoginDialog::Timing timing{{10, 40, 1}, 20};
    auto dlg = NewDialog(timing);
    auto *label = Child<QLabel>(*dlg, "labelErrorMsg");
    auto *poll = Child<QTimer>(*dlg, "pollTimer");
    const QString timeout = QString::fromUtf8(LoginDialog::kTimeoutText);

    // An attempt that fails after most of its ticks...
    TypeAndLogin(*dlg, kId, kPassword, false);
    // At least 30 of the 40 ticks are used up, so at most 10 are left if the count were carried
    // over.
    QTRY_VERIFY(dlg->Session()->Ticks() >= 30);
    Dispatch(ConnectAnswer(3));
    QTRY_COMPARE(label->text(), Utility::GetErrorText(3));
    QVERIFY(!poll->isActive());
    // ...leaves the next attempt its full time: it is answered after more
    // ticks than the first one had left.
    TypeAndLogin(*dlg, kId, kPassword, false);
    QSignalSpy ticks(dlg->Session(), &LoginSession::polled);
    // 15 more ticks make 45 in all, over the limit of 40: a count that did not start again would
    // have timed out by now.
    QTRY_VERIFY(ticks.size() >= 15);
    QVERIFY(label->text() != timeout);
    Dispatch(ConnectAnswer(0));
    // Sent without waiting for request 145: the answer stays in the mailbox until the dialog is
    // ready for it.
    Dispatch(LoginAnswer(0, kId));
    QTRY_COMPARE(dlg->result(), int(QDialog::Accepted));

    // Without any answer the attempt times out once and stops polling.
    auto second = NewDialog(timing);
    TypeAndLogin(*second, kId, kPassword, false);
    // The time-out comes after about 400 ms, well inside the 5 s that QTRY waits by default.
    QTRY_COMPARE(Child<QLabel>(*second, "labelErrorMsg")->text(), timeout);
    QVERIFY(!Child<QTimer>(*second, "pollTimer")->isActive());
}

void TestLoginDialog::cancelledAttemptIsReported()
{
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    // The connect answer follows with no event loop between, so it meets an attempt that was
    // cancelled just before.
    Child<QPushButton>(*dlg, "pushButtonCancel")->click();
    Dispatch(ConnectAnswer(0));
    QTRY_COMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(),
                 QString::fromUtf8(LoginDialog::kCancelledText));
    QVERIFY(!SentIds(1).contains(145)); // the answer that reported it is dropped
    QCOMPARE(Child<QStackedWidget>(*dlg, "stackedWidget")->currentIndex(), 0);
}

void TestLoginDialog::cancelWhileTheServerIsSilent()
{
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, true);
    QTRY_VERIFY(SentIds(1).contains(144));
    auto *poll = Child<QTimer>(*dlg, "pollTimer");
    QVERIFY(poll->isActive());
    QCOMPARE(Child<QStackedWidget>(*dlg, "stackedWidget")->currentIndex(), 1);

    // No answer comes: the cancel itself ends the attempt.
    Child<QPushButton>(*dlg, "pushButtonCancel")->click();
    // Compared at once, without a wait: the click itself ends the attempt, shows the text and
    // stops the timer.
    QCOMPARE(Child<QLabel>(*dlg, "labelErrorMsg")->text(), QString::fromUtf8(LoginDialog::kCancelledText));
    QVERIFY(!Child<QWidget>(*dlg, "widgetErrorMsg")->isHidden());
    QCOMPARE(Child<QStackedWidget>(*dlg, "stackedWidget")->currentIndex(), 0);
    QVERIFY(!poll->isActive());
    QVERIFY(!dlg->Session()->IsRunning());

    // A late answer to the cancelled attempt is not taken for the next one.
    Dispatch(ConnectAnswer(0));
    m_sent.clear();
    TypeAndLogin(*dlg, kId, kPassword, false);
    QTRY_VERIFY(SentIds(1).contains(144));
    QSignalSpy ticks(dlg->Session(), &LoginSession::polled);
    // Three polls give the stale answer its chance. Had it been taken, request 145 would be in the
    // list.
    QTRY_VERIFY(ticks.size() >= 3);
    QVERIFY(!SentIds(1).contains(145));
    // 144 is in the list already, so this goes straight on to the connect answer.
    LoginThrough(*dlg, kId);
}

void TestLoginDialog::oldChatDatabaseIsKeptAsBackup()
{
    // The folder must be there before the login, so that the file below can be written into it.
    const QString dataDir = Utility::MakePath(Utility::GetClientFilesPath() + "/" + kId + "/data");
    {
        // The block closes the file before the login has to move it.
        QFile old(dataDir + "/DBChat.db");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("history of an older client");
    }
    auto dlg = NewDialog();
    TypeAndLogin(*dlg, kId, kPassword, false);
    LoginThrough(*dlg, kId);

    const QStringList backups = QDir(dataDir).entryList({"DBChat.db.bak-*"}, QDir::Files);
    // The text in the file is no database at all, yet it has to survive whole under the new name
    // while a new DBChat.db takes its place.
    QCOMPARE(backups.size(), 1);
    QFile backup(dataDir + "/" + backups.first());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray("history of an older client"));
    QVERIFY(QFile::exists(dataDir + "/DBChat.db"));
    QSettings ini(g_LoginUserConfig->GetIniPath(), QSettings::IniFormat);
    // This flag in the account's own ini file records that the backup was made, so it holds across
    // restarts of the client.
    QVERIFY(ini.value("LOGINUSER/IsDelFile").toBool());

    // Once per account folder: the next login keeps the database.
    m_sent.clear();
    // Puts the user record back to its defaults, as a client started anew would have it.
    g_LoginUserConfig->InitDefaults();
    auto again = NewDialog();
    TypeAndLogin(*again, kId, kPassword, false);
    LoginThrough(*again, kId);
    QCOMPARE(QDir(dataDir).entryList({"DBChat.db.bak-*"}, QDir::Files).size(), 1);
}

void TestLoginDialog::rememberedAccountAndAutoLogin()
{
    {
        auto first = NewDialog();
        // No account is stored yet, so the box shows the hint.
        QCOMPARE(Child<QComboBox>(*first, "comboBoxUserName")->currentText(),
                 QString::fromUtf8(LoginDialog::kAccountHint));
        TypeAndLogin(*first, kId, kPassword, true);
        LoginThrough(*first, kId);
    }
    {
        // The next start fills in the account and its password, and waits.
        m_sent.clear();
        auto next = NewDialog();
        QCOMPARE(Child<QComboBox>(*next, "comboBoxUserName")->currentText(), QString(kId));
        auto *pwd = Child<QLineEdit>(*next, "lineEditPassword");
        QCOMPARE(pwd->text(), QString(kPassword));
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        QVERIFY(Child<QCheckBox>(*next, "checkBoxRember")->isChecked());
        // Long enough for an automatic login to show itself: a remembered password alone must not
        // start one.
        QTest::qWait(60);
        QVERIFY(m_sent.isEmpty());
        // Choosing automatic login for this login makes the next start log in by itself.
        Child<QCheckBox>(*next, "checkBoxAntoLogin")->setChecked(true);
        Child<QPushButton>(*next, "pushButtonLogin")->click();
        // The list needs no clearing here, as it was just found empty.
        LoginThrough(*next, kId);
        QCOMPARE(LoginRows().first().at(6), QString("1"));
    }
    m_sent.clear();
    // No click follows: the dialog has to send request 144 by itself for LoginThrough to go on.
    auto autoStarted = NewDialog();
    QVERIFY(Child<QCheckBox>(*autoStarted, "checkBoxAntoLogin")->isChecked());
    LoginThrough(*autoStarted, kId);
}

void TestLoginDialog::firstStartShowsTheHintsAndNoExtraTexts()
{
    // Shown and active, as at a first start: the account box keeps its hint
    // (taking the focus at start would clear it).
    auto dlg = NewDialog();
    dlg->show();
    dlg->activateWindow();
    // Focus is given only in an active window, so the check of the hint means nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    QCOMPARE(Child<QComboBox>(*dlg, "comboBoxUserName")->currentText(),
             QString::fromUtf8(LoginDialog::kAccountHint));
    QCOMPARE(Child<QLineEdit>(*dlg, "lineEditPassword")->text(),
             QString::fromUtf8(LoginDialog::kPasswordHint));
    QVERIFY(!Child<QComboBox>(*dlg, "comboBoxUserName")->hasFocus());
    QCOMPARE(Child<QPushButton>(*dlg, "pushButtonLogin")->text(), QString());
    // Clicking into the box still clears the hint for typing.
    Child<QComboBox>(*dlg, "comboBoxUserName")->setFocus();
    // Waited for, because the hint goes when the focus event arrives.
    QTRY_COMPARE(Child<QComboBox>(*dlg, "comboBoxUserName")->currentText(), QString());
}

void TestLoginDialog::rememberedAccountsAreListRows()
{
    ClientHeadPictures pictures;
    WidgetKit::SetHeadPictures(&pictures);
    // Declared after the pictures, so it runs before they are destroyed and the global pointer
    // never outlives them.
    const auto uninstall = qScopeGuard([] { WidgetKit::SetHeadPictures(nullptr); });
    const QString other = QStringLiteral("100200301");
    const QString otherPassword = QStringLiteral("secret2");
    // kId logs in first and the other account second, which makes the other one the most recent in
    // the checks below.
    for (const auto &account :
         {qMakePair(QString(kId), QString(kPassword)), qMakePair(other, otherPassword)}) {
        m_sent.clear();
        auto dlg = NewDialog();
        TypeAndLogin(*dlg, account.first, account.second, true);
        LoginThrough(*dlg, account.first.toLatin1());
    }
    QCOMPARE(LoginRows().size(), 2);

    m_sent.clear();
    auto dlg = NewDialog();
    auto *view = Child<QListWidget>(*dlg, "plstCbbView");
    auto *combo = Child<QComboBox>(*dlg, "comboBoxUserName");
    auto *password = Child<QLineEdit>(*dlg, "lineEditPassword");
    QCOMPARE(view->count(), 2);
    QStringList shown;
    for (int i = 0; i < view->count(); ++i) {
        auto *row = qobject_cast<MyListViewItem *>(view->itemWidget(view->item(i)));
        QVERIFY(row);
        // Shown text and stored data have to agree, since the one is what the user picks and the
        // other what the tests and the dialog look up.
        QCOMPARE(row->GetAccountText(), view->item(i)->data(LoginDialog::kAccountRole).toString());
        QVERIFY(row->findChild<QPushButton *>("btnDelete"));
        QVERIFY(!row->HeadPic()->HeadPic().isNull());
        shown << row->GetAccountText();
    }
    // The most recent account first, and it is filled in.
    QCOMPARE(shown, QStringList({other, QString(kId)}));
    QCOMPARE(combo->currentText(), other);
    QCOMPARE(password->text(), otherPassword);

    dlg->show();
    // The drop-down opens relative to its window, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    combo->showPopup();
    QTRY_VERIFY(view->isVisible());
    // Only on request: the variable's value is the file the picture is saved to.
    if (qEnvironmentVariableIsSet("ZQ_LOGIN_SCREENSHOT")) {
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QCoreApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("ZQ_LOGIN_SCREENSHOT"));
    }

    // A click on a row shows its account: the click passes through the row
    // to the drop-down, which closes on it and selects the row.
    auto *second = qobject_cast<MyListViewItem *>(view->itemWidget(view->item(1)));
    auto *label = second->findChild<QLabel *>("labAccount");
    // The comma makes every retry click again before it looks: a combo box may ignore a click that
    // comes too soon after it opened.
    QTRY_VERIFY_WITH_TIMEOUT(
        (QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center()), !view->isVisible()), 3000);
    QCOMPARE(combo->currentText(), QString(kId));
    QCOMPARE(password->text(), QString(kPassword));

    // The delete button removes the account, its row and its stored record.
    combo->showPopup();
    QTRY_VERIFY(view->isVisible());
    // A QPointer turns null when its widget is deleted, which lets the last check of the test see
    // that the row is gone.
    QPointer<MyListViewItem> first = qobject_cast<MyListViewItem *>(view->itemWidget(view->item(0)));
    QTest::mouseClick(first->findChild<QPushButton *>("btnDelete"), Qt::LeftButton);
    QTRY_COMPARE(view->count(), 1);
    // The drop-down closes together with the deletion.
    QVERIFY(!view->isVisible());
    QCOMPARE(view->item(0)->data(LoginDialog::kAccountRole).toString(), QString(kId));
    QCOMPARE(LoginRows().size(), 1);
    QCOMPARE(LoginRows().first().at(0), QString(kId));
    QCOMPARE(combo->currentText(), QString(kId));
    // Waited for, as the row may be deleted only after its own click has been handled.
    QTRY_VERIFY(!first); // the removed row widget goes too
}

// A child that holds an account's lock until it is killed:
// <test program> --hold-lock <folder> <key>
int main(int argc, char **argv)
{
    // Checked before QtTest sees the arguments, as it would refuse an option it does not know. The
    // holder shows no window, so a QCoreApplication will do.
    if (argc == 4 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        SingleLoginLock lock(QString::fromLocal8Bit(argv[2]));
        // The exit ends the parent's wait, which then finds the child no longer running.
        if (!lock.Acquire(QString::fromLocal8Bit(argv[3])))
            return 2;
        std::printf("locked\n");
        // Output to a pipe is buffered. Without the flush the parent would not see the word while
        // the child sleeps.
        std::fflush(stdout);
        // The parent normally kills the child long before this. The limit lets a child whose
        // parent died end by itself.
        QThread::sleep(120);
        return 0;
    }
    QApplication app(argc, argv);
    TestLoginDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logindialog.moc"
