// Online states and rooms over the real links: the client logs in through
// its login window against the loopback servers; the IM peer answers the
// online list (also the keep-alive, message 5) from a list the test changes,
// and two chat-room peers over UDT stand for two room servers. What the
// peers receive is read with the peers' own reader.
#include "../login/loginrecoveryfixture.h"

#include "capturedlog.h"
#include "lereader.h"
#include "udtroompeer.h"
#include "window/dialogwatch.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "core/cbuildmessage.h"
#include "WidgetKit/noticedialog.h"
#include "mainwindow/qtreewidgetown.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Wire types at the chat-room server: 1 room connect, 8 receive mode (96), 16 offline messages (104).
constexpr quint32 kRoomConnect = 1;
constexpr quint32 kRoomOffline = 16;
constexpr quint32 kRoomRecvMode = 8;

// Room ids of the connects a chat-room peer received (room id at 4 of the body).
QList<quint32> ConnectedRooms(const UdtRoomPeer &peer)
{
    QList<quint32> rooms;
    for (const UdtRoomPeer::Received &r : peer.ReceivedOfType(kRoomConnect))
        rooms << LeReader(r.body, 4).u32();
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

AuthPeer::RoomEntry RoomOn(quint32 id, quint32 level, quint16 port, const QString &address = "127.0.0.1")
{
    AuthPeer::RoomEntry room;
    room.id = id;
    room.level = level;
    room.name = QStringLiteral("群%1").arg(id);
    room.address = address;
    room.port = port;
    room.picture = 3;
    return room;
}

} // namespace

class TestRoomsOnlinePeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init();
    void cleanup();

    void onlineList_changeAtPeerReachesRowsThroughEcho();
    void rooms_eachServerGetsItsOwnConnects();
    void rooms_joinAnswerAndInvitationConnectAtThePeer();

private:
    std::unique_ptr<MainWindow> LogIn(int keepAliveMs = 60000);
    QString RowKey(const QString &id) const;
    QString GroupText() const;
    bool Stamped(int roomId) const;

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<UdtRoomPeer> m_peerA;
    std::unique_ptr<UdtRoomPeer> m_peerB;
};

void TestRoomsOnlinePeer::init()
{
    Init();
    // Three friends F0..F2 in one group, as the online list names them.
    m_auth->SetGroups({{1, QStringLiteral("好友")}});
    m_auth->SetFriends(3, 10);
    m_peerA = std::make_unique<UdtRoomPeer>();
    m_peerB = std::make_unique<UdtRoomPeer>();
    QVERIFY(m_peerA->Start());
    QVERIFY(m_peerB->Start());
}

void TestRoomsOnlinePeer::cleanup()
{
    m_window.reset();
    Cleanup();
    m_peerA.reset();
    m_peerB.reset();
}

std::unique_ptr<MainWindow> TestRoomsOnlinePeer::LogIn(int keepAliveMs)
{
    MainWindow::Timing timing;
    timing.mailboxMs = 20;
    timing.receiver.pollMs = 20;
    timing.keepAliveMs = keepAliveMs;
    auto window = std::make_unique<MainWindow>(nullptr, loginrecovery::QuietHooks(), timing);
    LoginDialog *dlg = NewDialog(1500);
    Type(dlg);
    Click(dlg, "pushButtonLogin");
    if (!QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, 20000))
        return nullptr;
    m_dlg.reset();
    window->InitLoginUserUI();
    window->show();
    return window;
}

QString TestRoomsOnlinePeer::RowKey(const QString &id) const
{
    QTreeWidgetItem *row = m_window->FriendTree()->GetFriendRow(id);
    return row ? row->text(1) : QString();
}

QString TestRoomsOnlinePeer::GroupText() const
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    LotteryTicketLabel *label = tree->RowWidget(tree->GetGroupRow(1));
    return label ? label->GetRemarkText() : QString();
}

bool TestRoomsOnlinePeer::Stamped(int roomId) const
{
    _STROOMINFOOFUSER_RESP_ room;
    return m_window->GetRoomInfoById(roomId, room) && room.nSeverTimeTick != 0;
}

// The list the peer holds is what the rows show: the answer after login,
// then every keep-alive's answer once the peer's list has changed. A packet
// whose count lies is dropped by the link and changes no row.
void TestRoomsOnlinePeer::onlineList_changeAtPeerReachesRowsThroughEcho()
{
    m_im->SetOnlineList({{QStringLiteral("F0"), QStringLiteral("甲"), 5, 0},
                         {QStringLiteral("F1"), QStringLiteral("乙"), 6, 3},
                         {QStringLiteral("F2"), QStringLiteral("丙"), 7, 1}});
    m_window = LogIn(150);
    QVERIFY(m_window);
    // Sort keys: A online, B busy, C hidden, D offline; online counts 0 and 3.
    QTRY_COMPARE_WITH_TIMEOUT(RowKey(QStringLiteral("F0")) + RowKey(QStringLiteral("F1")) +
                                  RowKey(QStringLiteral("F2")),
                              QStringLiteral("ABC"), 10000);
    QCOMPARE(GroupText(), QStringLiteral("( 2/3 )"));
    QCOMPARE(m_window->GetFriendById(QStringLiteral("F2"))->getBascInfo()->GetHeadPic(), QStringLiteral("7"));

    const int asked = m_im->MessagesWithCommand(5).size();
    m_im->SetOnlineList({{QStringLiteral("F2"), QStringLiteral("丙"), 8, 0}});
    QTRY_COMPARE_WITH_TIMEOUT(RowKey(QStringLiteral("F0")) + RowKey(QStringLiteral("F1")) +
                                  RowKey(QStringLiteral("F2")),
                              QStringLiteral("DDA"), 5000);
    QCOMPARE(GroupText(), QStringLiteral("( 1/3 )"));
    QCOMPARE(m_window->GetFriendById(QStringLiteral("F2"))->getBascInfo()->GetHeadPic(), QStringLiteral("8"));
    // The change came with a keep-alive, not with the login.
    QVERIFY(m_im->MessagesWithCommand(5).size() > asked);
    QCOMPARE(m_im->Logins().size(), 1);

    CapturedLog::Scope log;
    m_im->SetOnlineList({{QStringLiteral("F0"), QStringLiteral("甲"), 5, 0},
                         {QStringLiteral("F1"), QStringLiteral("乙"), 6, 0}},
                        5);
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("claims 5 entries but carries 2")), 5000);
    const int lied = m_im->MessagesWithCommand(5).size();
    QTRY_VERIFY_WITH_TIMEOUT(m_im->MessagesWithCommand(5).size() > lied + 1, 5000);
    QCOMPARE(RowKey(QStringLiteral("F0")) + RowKey(QStringLiteral("F1")) + RowKey(QStringLiteral("F2")),
             QStringLiteral("DDA"));
    QCOMPARE(GroupText(), QStringLiteral("( 1/3 )"));
}

// Rooms 7 (ordinary, server A), 8 (level 2, server A's address), 9 (no
// address) and 10 (server B): four rows, and each server is asked for its
// own ordinary rooms only. A connect answer with result 0 stamps the room
// and brings the offline-message request (104) to that server; a refused
// one does neither. The receive mode reaches the room's server, and a room
// the server dissolves loses its row.
void TestRoomsOnlinePeer::rooms_eachServerGetsItsOwnConnects()
{
    m_peerB->SetConnectResult(5);
    CapturedLog::Scope log;
    m_auth->SetRooms({RoomOn(7, 0, m_peerA->Port()), RoomOn(8, 2, m_peerA->Port()),
                      RoomOn(9, 0, m_peerA->Port(), QString()), RoomOn(10, 0, m_peerB->Port())});
    m_window = LogIn();
    QVERIFY(m_window);

    QTRY_VERIFY_WITH_TIMEOUT(m_window->RoomTree()->GetRoomGroupItem(1), 10000);
    QTreeWidgetOwn *tree = m_window->RoomTree();
    QTreeWidgetItem *group = tree->GetRoomGroupItem(1);
    QCOMPARE(tree->RowWidget(group)->GetNameText(), QStringLiteral("我的Zq群"));
    QCOMPARE(group->childCount(), 4);
    for (int id : {7, 8, 9, 10})
        QVERIFY2(tree->GetRoomItem(id), qPrintable(QString::number(id)));

    QTRY_COMPARE_WITH_TIMEOUT(m_peerA->ReceivedOfType(kRoomOffline).size(), 1, 10000);
    const QByteArray offline = m_peerA->ReceivedOfType(kRoomOffline).first().body;
    QCOMPARE(LeReader(offline, 4).text(12), QByteArray(kId));
    QCOMPARE(LeReader(offline, 16).u32(), 7u);
    QTRY_VERIFY_WITH_TIMEOUT(Stamped(7), 5000);

    QTRY_COMPARE_WITH_TIMEOUT(ConnectedRooms(*m_peerB), QList<quint32>{10}, 5000);
    QCOMPARE(ConnectedRooms(*m_peerA), QList<quint32>{7});
    QCOMPARE(LeReader(m_peerA->ReceivedOfType(kRoomConnect).first().body, 16).text(12), QByteArray(kId));
    // Server B refused: its answer reaches the window and changes nothing.
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("RoomSever ConnectFail, RoomId=10 FailResult=5")),
                             5000);
    QVERIFY(!Stamped(10));
    QVERIFY(m_peerB->ReceivedOfType(kRoomOffline).isEmpty());
    QVERIFY(!Stamped(8));
    QCOMPARE(ConnectedRooms(*m_peerA), QList<quint32>{7});

    // The receive mode goes to the room's own server (96, wire 8: id 4, room 16, mode 20).
    m_window->SaveReciveMsgState(3, 7);
    QTRY_COMPARE_WITH_TIMEOUT(m_peerA->ReceivedOfType(kRoomRecvMode).size(), 1, 5000);
    const QByteArray mode = m_peerA->ReceivedOfType(kRoomRecvMode).first().body;
    QCOMPARE(LeReader(mode, 4).text(12), QByteArray(kId));
    QCOMPARE(LeReader(mode, 16).u32(), 7u);
    QCOMPARE(LeReader(mode, 20).u32(), 3u);
    QVERIFY(m_peerB->ReceivedOfType(kRoomRecvMode).isEmpty());

    // Server A dissolves room 7 (notice 49, kind 4366): its row goes, the others stay.
    const QByteArray dissolved = UdtPeerLoop::Writer()
                                     .u32(7)                // 0 room
                                     .u32(4366)             // 4 kind
                                     .text("100200301", 12) // 8 the master
                                     .text(kId, 12)         // 20 the member
                                     .u32(0)                // 32 value
                                     .text("", 128);        // 36 text
    QVERIFY(m_peerA->SendToAll(UdtRoomPeer::Frame(49, 0, dissolved)));
    QTRY_VERIFY_WITH_TIMEOUT(!tree->GetRoomItem(7), 5000);
    QCOMPARE(m_window->GetRoomCount(), 3);
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 3 )"));
}

// Joining: the IM server's join answer (4185) of an ordinary room adds its
// row and connects it at its chat-room server; a level-2 room gets its row
// and no connect. An invitation pushed by the web server (129, kind 85) and
// accepted sends the join request, and ends with the room's row and its
// connect at the chat-room server.
void TestRoomsOnlinePeer::rooms_joinAnswerAndInvitationConnectAtThePeer()
{
    m_auth->SetRooms({RoomOn(7, 0, m_peerA->Port())});
    auto answerFor = [this](quint32 level, const QString &name) {
        ImLoginPeer::JoinAnswer answer;
        answer.level = level;
        answer.name = name;
        answer.address = QStringLiteral("127.0.0.1");
        answer.port = m_peerB->Port();
        answer.secondPicture = 4;
        return answer;
    };
    m_im->SetJoinAnswer(11, answerFor(0, QStringLiteral("新群")));
    m_im->SetJoinAnswer(12, answerFor(2, QStringLiteral("大厅")));
    m_im->SetJoinAnswer(13, answerFor(0, QStringLiteral("邀请群")));
    m_window = LogIn();
    QVERIFY(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(ConnectedRooms(*m_peerA), QList<quint32>{7}, 10000);

    CBuildMessage::BuildAddRoom(QLatin1String(kId), 11, 1);
    CBuildMessage::BuildAddRoom(QLatin1String(kId), 12, 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->RoomTree()->GetRoomItem(11) && m_window->RoomTree()->GetRoomItem(12),
                             10000);
    QCOMPARE(m_window->GetRoomName(11), QStringLiteral("新群"));
    QTRY_COMPARE_WITH_TIMEOUT(ConnectedRooms(*m_peerB), QList<quint32>{11}, 10000);

    const int joins = m_im->MessagesWithCommand(89).size();
    WhenShown<NoticeDialog>([](NoticeDialog *dialog) { dialog->done(1); }, 10000);
    m_im->PushRoomNotice(-1, "100200399", 13, QStringLiteral("邀请群"), 85, 0, QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(89).size(), joins + 1, 10000);
    QCOMPARE(LeReader(m_im->MessagesWithCommand(89).last().plainBody, 16).u32(), 13u);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->RoomTree()->GetRoomItem(13), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ConnectedRooms(*m_peerB), (QList<quint32>{11, 13}), 10000);
    QCOMPARE(m_window->RoomTree()->GetRoomGroupItem(1)->childCount(), 4);
    // The level-2 room never reached a chat-room server.
    QCOMPARE(ConnectedRooms(*m_peerA), QList<quint32>{7});
}

QTEST_MAIN(TestRoomsOnlinePeer)

#include "tst_roomsonlinepeer.moc"
