// Floods and early requests during a login over real links against the
// loopback servers: a server that pours friend-group answers into the login
// still logs the client in within seconds of its last answer, with nothing
// the login needs lost, and requests on the login server's line wait for its
// login answer.
#include "loginrecoveryfixture.h"

#include "core/usergroupitem.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QtTest>

namespace {

// Friend-group answers a flood pours in: far above the receiver's and the
// mailbox's bounds.
constexpr int kFlood = 100000;
constexpr int kFriends = 250;
constexpr int kFriendsPerPacket = 100;
// Generous: the login follows the flood within a few seconds; a client that
// handles the flood one answer at a time needs an hour.
constexpr int kAfterFloodMs = 60000;

// Wire commands of the login server: 2 login, 5 online friends (the echo),
// 43 web addresses, 97 recommended rooms, 160 room levels.
constexpr quint32 kImLogin = 2;
constexpr quint32 kImOnlineFriends = 5;
constexpr quint32 kImUrls = 43;
constexpr quint32 kImRecommendedRooms = 97;
constexpr quint32 kImRoomLevels = 160;

QList<quint32> ImCommands(const ImLoginPeer &peer)
{
    QList<quint32> commands;
    for (const ImLoginPeer::Message &m : peer.Messages())
        commands << m.command;
    return commands;
}

QStringList GroupNames(MainWindow &window)
{
    QStringList names;
    for (const UserGroupItem *group : window.Contacts().Groups())
        names << group->groupName;
    names.sort();
    return names;
}

} // namespace

Q_DECLARE_METATYPE(AuthPeer::GroupFlood)

class TestLoginFlood : public QObject, public LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init()
    {
        // Each test logs in as a first login: lists and versions of an
        // earlier one would spare requests the test looks for.
        QVERIFY(
            QDir(Utility::GetClientFilesPath() + QLatin1Char('/') + QLatin1String(kId)).removeRecursively());
        Init();
    }
    void cleanup() { Cleanup(); }

    void groupFloodDuringLogin_data();
    void groupFloodDuringLogin();
    void imRequestsWaitForTheLoginAnswer();
};

// Ahead of the server list the flood used to hold the login back for
// minutes (one answer handled at a time); after it, the receiver's bound
// dropped the login server's answer as the oldest message and the client
// never went online.
void TestLoginFlood::groupFloodDuringLogin_data()
{
    QTest::addColumn<AuthPeer::GroupFlood>("where");
    QTest::newRow("ahead of the server list") << AuthPeer::GroupFlood::AheadOfServerList;
    QTest::newRow("after the server list") << AuthPeer::GroupFlood::AnswerToGroups;
}

void TestLoginFlood::groupFloodDuringLogin()
{
    QFETCH(AuthPeer::GroupFlood, where);
    // Parsing the flood keeps the GUI thread busy for seconds under the
    // sanitizers: the login line must not take its answer for lost meanwhile.
    m_factory->imLoginAnswerMs = kAfterFloodMs;
    m_auth->SetGroups({{1, QStringLiteral("friends")}, {2, QStringLiteral("family")}});
    m_auth->SetFriends(kFriends, kFriendsPerPacket);
    m_auth->SetGroupFlood(where, kFlood);

    std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow(kAfterFloodMs);
    QVERIFY(mainWindow);
    // The flood went out in the peer's answer to the server list or to the groups.
    QTRY_VERIFY_WITH_TIMEOUT(m_auth->CountOf(6) == 1 && m_auth->CountOf(9) == 1, kAfterFloodMs);

    // Online: the login server answered and the client asked for its
    // friends' states, as the keep-alive does.
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), kAfterFloodMs);
    QTRY_VERIFY_WITH_TIMEOUT(ImCommands(*m_im).contains(kImOnlineFriends), kAfterFloodMs);
    // Every list the login asked for was handled, so the authentication link went.
    QTRY_VERIFY_WITH_TIMEOUT(!g_IMChatSch->AuthLink(), kAfterFloodMs);

    // Nothing the login needs was lost: all friends, in the newest group list.
    QTRY_COMPARE_WITH_TIMEOUT(mainWindow->Contacts().Friends().size(), kFriends, kAfterFloodMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        GroupNames(*mainWindow),
        (QStringList{QStringLiteral("friends"), QString::fromLatin1(AuthPeer::kNewestGroupName)}),
        kAfterFloodMs);
    QCOMPARE(m_im->Logins().size(), 1);
    const QList<quint32> commands = ImCommands(*m_im);
    QCOMPARE(commands.first(), kImLogin);
    QVERIFY(commands.contains(kImUrls));
    QVERIFY(commands.contains(kImRoomLevels));
    mainWindow.reset();
}

// The requests for recommended rooms, web addresses and room levels used to
// reach the login server between its login request and its answer.
void TestLoginFlood::imRequestsWaitForTheLoginAnswer()
{
    m_factory->imLoginAnswerMs = 120000; // the held answer does not count as a lost line
    m_im->SetLoginMode(ImLoginPeer::LoginMode::Held);
    m_auth->SetRooms({}); // no rooms of its own: the client asks for recommended ones

    std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
    QVERIFY(mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(m_im->HeldLoginCount(), 1, 20000);
    // All three were asked for while the answer was held: they wait in the client.
    QTRY_COMPARE_WITH_TIMEOUT(g_IMChatSch->HeldCmdRequestCount(), 3, 20000);
    QCOMPARE(ImCommands(*m_im), QList<quint32>{kImLogin});

    m_im->ReleaseHeldLogins();
    QTRY_VERIFY_WITH_TIMEOUT(ImCommands(*m_im).size() >= 4, 20000);
    const QList<quint32> commands = ImCommands(*m_im);
    QCOMPARE(commands.first(), kImLogin);
    // Behind the answer, in the order they were asked for: the session's two
    // in theirs, the rooms' request where the rooms' answer put it.
    QList<quint32> waited = commands.mid(1, 3);
    QCOMPARE(waited.size(), 3);
    QVERIFY(waited.indexOf(kImUrls) >= 0 && waited.indexOf(kImUrls) < waited.indexOf(kImRoomLevels));
    QVERIFY(waited.contains(kImRecommendedRooms));
    QCOMPARE(g_IMChatSch->HeldCmdRequestCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), 20000);
    mainWindow.reset();
}

QTEST_MAIN(TestLoginFlood)

#include "tst_loginflood.moc"
