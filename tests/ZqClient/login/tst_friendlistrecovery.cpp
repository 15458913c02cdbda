// The friend list over the real links: its groups and packs reach the
// friend page; its version is stored only once the whole list has arrived, so
// a list cut short is asked for again.
#include "loginrecoveryfixture.h"

#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"

#include "WidgetKit/lotteryticketlabel.h"

#include <QRegularExpression>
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

    // Three groups with Chinese names and ten friends sent in three packets
    // (first, middle, last): after the login the friend page shows each
    // group with its count, every friend under its group. A second client's
    // chat message, relayed by the login server, then waits for the user.
    void threeGroupsInSeveralPacks_friendPageShowsGroupsAndCounts()
    {
        m_auth->SetGroups(
            {{1, QStringLiteral("我的好友")}, {2, QStringLiteral("同学")}, {3, QStringLiteral("家人")}});
        m_auth->SetFriendNicks({QStringLiteral("张伟"), QStringLiteral("李娜")});
        m_auth->SetFriends(10, 4);
        std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
        QVERIFY(mainWindow);
        QTreeWidgetOwn *tree = mainWindow->FriendTree();
        QTRY_COMPARE_WITH_TIMEOUT(tree->FriendRowCount(), 10, 20000);
        QCOMPARE(mainWindow->TabPages()->GetCurrentPage(), int(TabPageWidget::PageFriends));
        // Friend i sits in group (i % 3) + 1: four, three and three friends.
        const struct
        {
            qint16 id;
            const char *name;
            int count;
        } groups[] = {{1, "我的好友", 4}, {2, "同学", 3}, {3, "家人", 3}};
        for (const auto &group : groups) {
            QTreeWidgetItem *row = tree->GetGroupRow(group.id);
            QVERIFY(row);
            QCOMPARE(row->childCount(), group.count);
            LotteryTicketLabel *widget = tree->RowWidget(row);
            QCOMPARE(widget->GetNameText(), QString::fromUtf8(group.name));
            const QRegularExpressionMatch counter =
                QRegularExpression(QStringLiteral("^\\( (\\d+)/(\\d+) \\)$")).match(widget->GetRemarkText());
            QVERIFY2(counter.hasMatch(), qPrintable(widget->GetRemarkText()));
            QCOMPARE(counter.captured(2).toInt(), group.count);
            QVERIFY(counter.captured(1).toInt() <= group.count);
        }
        QCOMPARE(tree->GetFriendRow(QStringLiteral("F3"))->parent(), tree->GetGroupRow(1));
        QCOMPARE(mainWindow->GetFriendById(QStringLiteral("F3"))->getBascInfo()->GetShowName(),
                 QStringLiteral("李娜"));

        QTRY_VERIFY_WITH_TIMEOUT(m_im->RelayChatFrom("F3", kId, QStringLiteral("2026-12-14 08:00:00"),
                                                     QStringLiteral("<p>你好</p>")),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->PendingPrompts().contains(QStringLiteral("F3")), 10000);
    }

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
            // With the whole list stored, as generous as the login that stored it: a sanitizer
            // build on a loaded machine took longer than the usual 20 s.
            std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow(300000);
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
