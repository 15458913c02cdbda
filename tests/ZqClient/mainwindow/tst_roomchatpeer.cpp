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
#include "rooms/roommemmanage.h"

#include "capturedlog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 kRoom = 3001;
// Wire types at the chat-room server: 1 room connect, 2 member list (81), 16 offline messages (104),
// 13 public notice (101), 11 member list of the manager (119), 22 room settings (124).
constexpr quint32 kRoomConnect = 1;
constexpr quint32 kRoomMembers = 2;
constexpr quint32 kRoomOffline = 16;
constexpr quint32 kRoomPubTalk = 13;
constexpr quint32 kRoomManageMembers = 11;
constexpr quint32 kRoomSettings = 22;
// The login server's wire command for the room's managers (the client's request 40).
constexpr quint32 kImRoomManagers = 134;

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
    void announcementSaveReachesThePeerAndItsAnswerIsConsumed();
    void managerRequestsReachThePeersInOrder();

private:
    // Logs in, double-clicks the room's row and waits for its window to count the peer's members.
    RoomChatDialog *OpenRoom3001();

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

RoomChatDialog *TestRoomChatPeer::OpenRoom3001()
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
    if (!QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, 20000))
        return nullptr;
    m_dlg.reset();
    m_window->InitLoginUserUI();
    m_window->show();
    if (!QTest::qWaitFor([&] { return !m_peer->ReceivedOfType(kRoomConnect).isEmpty(); }, 15000) ||
        !QTest::qWaitFor([&] { return !m_peer->ReceivedOfType(kRoomOffline).isEmpty(); }, 15000) ||
        !QTest::qWaitFor([&] { return m_window->RoomTree()->GetRoomItem(int(kRoom)) != nullptr; }, 10000))
        return nullptr;
    QTreeWidgetItem *row = m_window->RoomTree()->GetRoomItem(int(kRoom));
    emit m_window->RoomTree()->itemDoubleClicked(row, 0);
    const QString key = QString::number(kRoom);
    if (!QTest::qWaitFor([&] { return m_window->GetRoomChatDlg(key) != nullptr; }, 10000))
        return nullptr;
    RoomChatDialog *chat = m_window->GetRoomChatDlg(key);
    if (!QTest::qWaitFor([&] { return chat->MemberCountLabel()->text() == QStringLiteral("群成员(3/7)"); },
                         10000))
        return nullptr;
    return chat;
}

void TestRoomChatPeer::doubleClickOpensTheRoomWindowWithThePeersMembers()
{
    RoomChatDialog *chat = OpenRoom3001();
    QVERIFY(chat);
    QCOMPARE(chat->windowTitle(), QStringLiteral("彩票交流群"));
    QVERIFY(!m_peer->ReceivedOfType(kRoomMembers).isEmpty());
    const QByteArray ask = m_peer->ReceivedOfType(kRoomMembers).first().body;
    QCOMPARE(LeReader(ask, 4).u32(), kRoom);
    QCOMPARE(ask.mid(8, 9), QByteArray(loginrecovery::kId));
    QTRY_COMPARE_WITH_TIMEOUT(chat->MemberCountLabel()->text(), QStringLiteral("群成员(3/7)"), 10000);
    QCOMPARE(chat->GetRoomUsers().value(QStringLiteral("F3")).RoomCard(), QStringLiteral("cardF3"));
    QCOMPARE(chat->AnnouncementEditor()->toPlainText(), QStringLiteral("欢迎"));
    QCOMPARE(chat->AnnouncementLabel()->text(), QStringLiteral("欢迎"));
    QVERIFY(chat->findChild<QPushButton *>(QStringLiteral("btnAddMeb"))->isVisible());
}

// The master edits the announcement: the peer gets request 101 with the text and answers it with
// 4109, which the link consumes without delivering anything.
void TestRoomChatPeer::announcementSaveReachesThePeerAndItsAnswerIsConsumed()
{
    RoomChatDialog *chat = OpenRoom3001();
    QVERIFY(chat);
    chat->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chat));
    CapturedLog::Scope captured;
    TextGif *editor = chat->AnnouncementEditor();
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton);
    QVERIFY(!editor->isReadOnly());
    editor->setFocus();
    editor->selectAll();
    editor->insertPlainText(QStringLiteral("周五晚八点开奖")); // typed keys are ASCII only in QTest
    chat->Input()->setFocus();

    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomPubTalk).isEmpty(), 10000);
    const QList<UdtRoomPeer::Received> saves = m_peer->ReceivedOfType(kRoomPubTalk);
    QCOMPARE(saves.size(), 1);
    const QByteArray body = saves.first().body;
    QCOMPARE(body.size(), 180);
    QCOMPARE(LeReader(body, 0).u32(), 0u);
    QCOMPARE(body.mid(4, 12), QByteArray(loginrecovery::kId).leftJustified(12, '\0'));
    QCOMPARE(LeReader(body, 16).u32(), kRoom);
    const QByteArray text = QStringLiteral("周五晚八点开奖").toUtf8();
    QCOMPARE(body.mid(20, 160), text.leftJustified(160, '\0'));

    // The answer arrives and is consumed by the link: logged by its type, not refused as unknown.
    QTRY_VERIFY_WITH_TIMEOUT(captured.Contains(QStringLiteral("The MsgType = [ 4109 ]")), 10000);
    QVERIFY2(!captured.Contains(QStringLiteral("UDT接收到的消息类型不存在")),
             qPrintable(CapturedLog::Text()));
    QCOMPARE(chat->AnnouncementLabel()->text(), QStringLiteral("周五晚八点开奖"));
    _STROOMINFOOFUSER_RESP_ stored;
    QVERIFY(m_window->GetRoomInfoById(int(kRoom), stored));
    QCOMPARE(QByteArray(stored.szIntroduce), text);
}

// The member manager's three requests reach the servers: 119 then 124 at the chat-room peer, 40 at
// the login server's peer, each once; the scheduler hands them to their links in that order.
void TestRoomChatPeer::managerRequestsReachThePeersInOrder()
{
    RoomChatDialog *chat = OpenRoom3001();
    QVERIFY(chat);
    QList<quint32> handed;
    m_scheduler->SetSendSink([&](unsigned, const QByteArray &m) { handed << LeReader(m, 7).u32(); });
    const int before = m_peer->ReceivedMessages().size();
    chat->RoomMemManager();
    m_scheduler->SetSendSink(nullptr);
    QCOMPARE(handed, (QList<quint32>{119, 124, 40}));

    QTRY_VERIFY_WITH_TIMEOUT(!m_im->MessagesWithCommand(kImRoomManagers).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomSettings).isEmpty(), 10000);
    QList<quint32> atRoomPeer;
    QList<quint32> sequences;
    const QList<UdtRoomPeer::Received> received = m_peer->ReceivedMessages();
    for (int i = before; i < received.size(); ++i) {
        if (received.at(i).type == kRoomManageMembers || received.at(i).type == kRoomSettings) {
            atRoomPeer << received.at(i).type;
            sequences << received.at(i).sequence;
        }
    }
    QCOMPARE(atRoomPeer, (QList<quint32>{kRoomManageMembers, kRoomSettings}));
    QCOMPARE(sequences.at(1), sequences.at(0) + 1); // nothing framed between them
    const QList<ImLoginPeer::Message> managers = m_im->MessagesWithCommand(kImRoomManagers);
    QCOMPARE(managers.size(), 1);
    QCOMPARE(managers.first().plainBody.left(12), QByteArray(loginrecovery::kId).leftJustified(12, '\0'));
    QCOMPARE(LeReader(managers.first().plainBody, 12).u32(), kRoom);

    RoomMemManage *manager = chat->MemberManager();
    QVERIFY(manager);
    QCOMPARE(manager->Param().roomId, int(kRoom));
    QCOMPARE(manager->Param().role, 0);
    QPointer<RoomMemManage> alive(manager);
    manager->close();
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(TestRoomChatPeer)
#include "tst_roomchatpeer.moc"
