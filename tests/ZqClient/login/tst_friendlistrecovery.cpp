// The friend list over the real links: its version is stored only once the
// whole list has arrived, so a list cut short is asked for again.
#include "loginrecoveryfixture.h"

#include <QtTest>

namespace {

// Wire commands of the authentication server: 7 friend list.
constexpr quint32 kFriendList = 7;

} // namespace

class TestFriendListRecovery : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    // The client ends (as when killed) while a large friend list is being
    // received. The kill is simulated: the server sends only the first
    // packets, and the client goes without the rest (its objects end, no
    // further packet is handled). The restart asks for the list again and
    // ends with all of it; the start after that uses it without asking.
    // The 50,000-friend row runs always; the 200,000-friend row takes about
    // 90 s of processor time under the sanitizers and runs when
    // ZQ_FULL_FRIEND_LIST is set.
    void killDuringLargeFriendList_data()
    {
        QTest::addColumn<int>("friends");
        QTest::addColumn<int>("packetsBeforeKill");
        QTest::newRow("50,000 friends, killed after 5,000") << 50000 << 5;
        QTest::newRow("200,000 friends, killed after 20,000") << 200000 << 20;
    }
    void killDuringLargeFriendList()
    {
        QFETCH(int, friends);
        QFETCH(int, packetsBeforeKill);
        if (friends > 50000 && !qEnvironmentVariableIsSet("ZQ_FULL_FRIEND_LIST"))
            QSKIP("The full-size list runs with ZQ_FULL_FRIEND_LIST set.");
        const int kFriends = friends;
        constexpr int kPerPacket = 1000;
        m_auth->SetFriends(kFriends, kPerPacket);
        m_auth->SetFriendListVersion(31);
        m_auth->SetFriendPacketLimit(packetsBeforeKill); // then nothing more
        {
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
            QVERIFY(mainWindow);
            QTRY_COMPARE_WITH_TIMEOUT(m_auth->CountOf(kFriendList), 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_chatDb->CountFriends(), packetsBeforeKill * kPerPacket, 120000);
            QVERIFY(m_config->GetPendingFriendListVer() >= 0); // still waiting for the rest
        }
        StopClient();

        // The restart asks again and receives the whole list.
        m_auth->SetFriendPacketLimit(-1);
        StartClient();
        {
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow(300000);
            QVERIFY(mainWindow);
            QTRY_COMPARE_WITH_TIMEOUT(m_auth->CountOf(kFriendList), 2, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_config->GetFriendListCount(), kFriends, 120000);
            QTRY_COMPARE_WITH_TIMEOUT(m_chatDb->CountFriends(), kFriends, 120000);
        }
        StopClient();

        StartClient();
        {
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
            QVERIFY(mainWindow);
            QTRY_VERIFY_WITH_TIMEOUT(!g_IMChatSch->AuthLink(), 20000);
            QCOMPARE(m_auth->CountOf(kFriendList), 2);
            QCOMPARE(m_chatDb->CountFriends(), kFriends);
        }
    }

    // A list whose version was stored, but whose rows are fewer than were
    // received (lost by a crash before the writer was done), is asked for
    // again.
    void shortStoredListIsAskedForAgain()
    {
        constexpr int kFriends = 3000;
        m_auth->SetFriends(kFriends, 1000);
        m_auth->SetFriendListVersion(21);
        {
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
            QVERIFY(mainWindow);
            QTRY_COMPARE_WITH_TIMEOUT(m_config->GetFriendListCount(), kFriends, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(m_chatDb->CountFriends(), kFriends, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!g_IMChatSch->AuthLink(), 20000);
            SQLiteOper db(QStringLiteral("trim"));
            QVERIFY(db.SqlConnect(m_config->GetUserDir() + QStringLiteral("/data/DBChat.db")));
            QVERIFY(db.Sqlite_exec(QStringLiteral("DELETE FROM friendList WHERE rowid % 10 = 0;")));
        }
        StopClient();
        const int requests = m_auth->CountOf(kFriendList);
        StartClient();
        {
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
            QVERIFY(mainWindow);
            QTRY_COMPARE_WITH_TIMEOUT(m_auth->CountOf(kFriendList), requests + 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_chatDb->CountFriends(), kFriends, 30000);
        }
    }
};

QTEST_MAIN(TestFriendListRecovery)

#include "tst_friendlistrecovery.moc"
