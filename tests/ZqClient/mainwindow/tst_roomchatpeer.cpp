// The room chat window over the real links: the client logs in against the
// loopback servers, the chat-room peer over UDT serves room 3001; a double
// click on the room's row opens its window, whose member list comes from
// the peer's answer to request 81 and whose offline page from its answer to
// request 104. The peer builds its bytes field by field.
#include "../login/loginrecoveryfixture.h"

#include "lereader.h"
#include "udtroompeer.h"

#include "WidgetKit/textgif.h"
#include "mainwindow/qtreewidgetown.h"
#include "rooms/roomchatdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 kRoom = 3001;
// Wire types at the chat-room server: 1 room connect, 2 member list (81), 16 offline messages (104).
constexpr quint32 kRoomConnect = 1;
constexpr quint32 kRoomMembers = 2;
constexpr quint32 kRoomOffline = 16;

UdtRoomPeer::RoomMember MemberOf(const char *id, quint32 role, quint32 online)
{
    UdtRoomPeer::RoomMember m;
    m.id = id;
    m.nick = QByteArray("nick") + id;
    m.card = QByteArray("card") + id;
    m.role = role;
    m.online = online;
    return m;
}

} // namespace

class TestRoomChatPeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init();
    void cleanup();

    void doubleClickOpensTheRoomWindowWithThePeersMembers();

private:
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<UdtRoomPeer> m_peer;
};

void TestRoomChatPeer::init()
{
    Init();
    m_auth->SetGroups({{1, QStringLiteral("好友")}});
    m_auth->SetFriends(3, 10);
    m_peer = std::make_unique<UdtRoomPeer>();
    QVERIFY(m_peer->Start());
}

void TestRoomChatPeer::cleanup()
{
    m_window.reset();
    Cleanup();
    m_peer.reset();
}

void TestRoomChatPeer::doubleClickOpensTheRoomWindowWithThePeersMembers()
{
    AuthPeer::RoomEntry room;
    room.id = kRoom;
    room.level = 0;
    room.name = QStringLiteral("彩票交流群");
    room.address = QStringLiteral("127.0.0.1");
    room.port = m_peer->Port();
    room.picture = 3;
    room.role = 0;
    m_auth->SetRooms({room});
    // Seven members, three of them online or busy.
    m_peer->SetRoomMembers(kRoom, {MemberOf(loginrecovery::kId, 0, 0), MemberOf("F0", 2, 0),
                                   MemberOf("F1", 2, 3), MemberOf("F2", 2, 1), MemberOf("F3", 1, 2),
                                   MemberOf("F4", 2, 2), MemberOf("F5", 2, 2)});
    m_peer->SetOfflinePage(kRoom, "page-A", 77, "page-B",
                           {{"F0", "2026-12-14 20:00:00", "<p>one</p>"},
                            {"F1", "2026-12-14 20:01:00", "<p>two</p>"},
                            {"F0", "2026-12-14 20:02:00", "<p>three</p>"}});

    MainWindow::Timing timing;
    timing.mailboxMs = 20;
    timing.receiver.pollMs = 20;
    m_window = std::make_unique<MainWindow>(nullptr, loginrecovery::QuietHooks(), timing);
    LoginDialog *dlg = NewDialog(1500);
    Type(dlg);
    Click(dlg, "pushButtonLogin");
    QVERIFY(QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, 20000));
    m_dlg.reset();
    m_window->InitLoginUserUI();
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomConnect).isEmpty(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomOffline).isEmpty(), 15000);

    QTRY_VERIFY_WITH_TIMEOUT(m_window->RoomTree()->GetRoomItem(int(kRoom)), 10000);
    QTreeWidgetItem *row = m_window->RoomTree()->GetRoomItem(int(kRoom));
    emit m_window->RoomTree()->itemDoubleClicked(row, 0);

    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetRoomChatDlg(QString::number(kRoom)), 10000);
    RoomChatDialog *chat = m_window->GetRoomChatDlg(QString::number(kRoom));
    QCOMPARE(chat->windowTitle(), QStringLiteral("彩票交流群"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomMembers).isEmpty(), 10000);
    const QByteArray ask = m_peer->ReceivedOfType(kRoomMembers).first().body;
    QCOMPARE(LeReader(ask, 4).u32(), kRoom);
    QCOMPARE(ask.mid(8, 9), QByteArray(loginrecovery::kId));
    QTRY_COMPARE_WITH_TIMEOUT(chat->MemberCountLabel()->text(), QStringLiteral("群成员(3/7)"), 10000);
    QCOMPARE(chat->GetRoomUsers().value(QStringLiteral("F3")).RoomCard(), QStringLiteral("cardF3"));
    QCOMPARE(chat->AnnouncementEditor()->toPlainText(), QStringLiteral("欢迎"));
    QCOMPARE(chat->AnnouncementLabel()->text(), QStringLiteral("欢迎"));
    QVERIFY(chat->findChild<QPushButton *>(QStringLiteral("btnAddMeb"))->isVisible());
}

QTEST_MAIN(TestRoomChatPeer)
#include "tst_roomchatpeer.moc"
