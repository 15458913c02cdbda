// The room menus' commands as the room server sees them: the client logs in
// through its login window against the loopback servers, its rooms sit on a
// chat-room peer over real UDT, and each command goes the menus' way (the
// session menu, the tree's slots, the confirmations answered on screen).
// What the peer received is read field by field with the peers' own reader,
// so a wrong wire type, layout or room routing fails here; a request lost
// because its room was dropped right after it was queued fails here too.
#include "../login/loginrecoveryfixture.h"

#include "lereader.h"
#include "udtroompeer.h"
#include "window/dialogwatch.h"

#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "chat/createnewgroup.h"
#include "mainwindow/qtreewidgetown.h"
#include "core/friend.h"
#include "rooms/cexitroom.h"
#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Wire types at the chat-room server (client request in brackets).
constexpr quint32 kConnect = 1;
constexpr quint32 kRename = 3;      // 83
constexpr quint32 kLeave = 4;       // 92
constexpr quint32 kRecvMode = 8;    // 96
constexpr quint32 kUsers = 11;      // 119
constexpr quint32 kDismiss = 14;    // 102
constexpr quint32 kCreateTime = 19; // 105
constexpr quint32 kMembers = 20;    // 112
constexpr quint32 kGetSetting = 22; // 124
// The room managers' request (client 40) at the IM server: command 134, id at 0, room at 12.
constexpr quint32 kImRoomManagers = 134;
const QList<quint32> kCommands{kRename,  kLeave,      kRecvMode, kUsers,
                               kDismiss, kCreateTime, kMembers,  kGetSetting};

// Rooms of the test, all ordinary and on the one peer: 7 owned, 8 managed, 9 a member's.
constexpr quint32 kOwned = 7;
constexpr quint32 kManaged = 8;
constexpr quint32 kMember = 9;

// The command messages in arrival order, connects and echoes left out.
QList<UdtRoomPeer::Received> Commands(const UdtRoomPeer &peer)
{
    QList<UdtRoomPeer::Received> out;
    for (const UdtRoomPeer::Received &r : peer.ReceivedMessages())
        if (kCommands.contains(r.type))
            out << r;
    return out;
}

QList<quint32> TypesOf(const QList<UdtRoomPeer::Received> &messages)
{
    QList<quint32> types;
    for (const UdtRoomPeer::Received &r : messages)
        types << r.type;
    return types;
}

// Room ids at the room-users layout (types 11, 19, 20, 22): lead 0, room 4, account 8.
void CheckRoomUsersBody(const QByteArray &body, quint32 roomId, const char *account)
{
    QCOMPARE(body.size(), 20);
    QCOMPARE(LeReader(body, 0).u32(), 0u);
    QCOMPARE(LeReader(body, 4).u32(), roomId);
    QCOMPARE(LeReader(body, 8).text(12), QByteArray(account));
}

// Leave and dismiss (types 4, 14): lead 0, account 4, room 16.
void CheckLeaveBody(const QByteArray &body, quint32 roomId, const char *account)
{
    QCOMPARE(body.size(), 20);
    QCOMPARE(LeReader(body, 0).u32(), 0u);
    QCOMPARE(LeReader(body, 4).text(12), QByteArray(account));
    QCOMPARE(LeReader(body, 16).u32(), roomId);
}

QAction *RoomAction(QTreeWidgetOwn *tree, const QString &text)
{
    for (QAction *action : tree->RoomActions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestRoomMenusPeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init();
    void cleanup();

    void commands_reachTheRoomServerInOrder();
    void invitation_reachesTheImServer();

private:
    std::unique_ptr<MainWindow> LogIn();

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<UdtRoomPeer> m_peer;
};

void TestRoomMenusPeer::init()
{
    Init();
    m_peer = std::make_unique<UdtRoomPeer>();
    QVERIFY(m_peer->Start());
    auto room = [this](quint32 id, quint32 role) {
        AuthPeer::RoomEntry entry;
        entry.id = id;
        entry.level = 0;
        entry.name = QStringLiteral("群%1").arg(id);
        entry.address = QStringLiteral("127.0.0.1");
        entry.port = m_peer->Port();
        entry.picture = 3;
        entry.role = role;
        return entry;
    };
    m_auth->SetRooms({room(kOwned, 0), room(kManaged, 1), room(kMember, 2)});
}

void TestRoomMenusPeer::cleanup()
{
    m_window.reset();
    Cleanup();
    m_peer.reset();
}

std::unique_ptr<MainWindow> TestRoomMenusPeer::LogIn()
{
    MainWindow::Timing timing;
    timing.mailboxMs = 20;
    timing.receiver.pollMs = 20;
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

// One session of a user with an owned, a managed and a joined room: the
// receive mode and the remark of the joined room, the member manager of the
// managed room, dissolving the owned room and leaving the joined one. Each
// request reaches the room server once, in the order given, with its own
// layout; the two that drop their room still leave before the room goes.
void TestRoomMenusPeer::commands_reachTheRoomServerInOrder()
{
    m_window = LogIn();
    QVERIFY(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ReceivedOfType(kConnect).size(), 3, 15000);
    QTreeWidgetOwn *tree = m_window->RoomTree();
    QTRY_VERIFY_WITH_TIMEOUT(tree->GetRoomItem(int(kOwned)) && tree->GetRoomItem(int(kManaged)) &&
                                 tree->GetRoomItem(int(kMember)),
                             10000);
    // Every room's connect answered (a room is stamped then), so none is still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (quint32 id : {kOwned, kManaged, kMember}) {
                _STROOMINFOOFUSER_RESP_ room;
                if (!m_window->GetRoomInfoById(int(id), room) || room.nSeverTimeTick == 0)
                    return false;
            }
            return true;
        }(),
        10000);

    // 96: "屏蔽群消息提示" in the joined room's session menu.
    QVERIFY(RunHandlerExec<MyMenu>([&] { m_window->ShowSessionMenu(0, QString::number(kMember)); },
                                   [&](MyMenu *menu) {
                                       RoomAction(tree, QStringLiteral("屏蔽群消息提示"))->trigger();
                                       menu->close();
                                   }));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ReceivedOfType(kRecvMode).size(), 1, 5000);

    // 83: a new remark for the joined room.
    tree->SetCurrentMenuItem(tree->GetRoomItem(int(kMember)));
    QVERIFY(RunHandlerExec<CreateNewGroup>([&] { tree->alterRoomName(); },
                                           [](CreateNewGroup *dialog) {
                                               dialog->SetGroupName(QStringLiteral("彩友之家"));
                                               dialog->accept();
                                           }));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ReceivedOfType(kRename).size(), 1, 5000);

    // 119 and 124 to the room server, 40 to the IM server: the managed room's member manager.
    const int askedManagers = m_im->MessagesWithCommand(kImRoomManagers).size();
    UdtRoomPeer::RoomMember master;
    master.id = kId;
    master.nick = "主人";
    master.role = 0;
    master.lastSpeak = "2026-05-08 20:01:30";
    UdtRoomPeer::RoomMember guest = master;
    guest.id = "20004";
    guest.nick = "";
    guest.role = 2;
    guest.lastSpeak = "";
    m_peer->SetRoomMembers(kManaged, {guest, master});
    tree->ManagerRoom(int(kManaged));
    tree->ManagerRoom();
    QVERIFY(tree->MemberManager());
    // The member page lists the server's members, master first, ids in place of empty names.
    QTRY_COMPARE_WITH_TIMEOUT(tree->MemberManager()->MemberList()->count(), 2, 10000);
    QCOMPARE(tree->MemberManager()->MemberList()->item(0)->data(259).toString(), QString::fromLatin1(kId));
    QCOMPARE(tree->MemberManager()->Members().value(QStringLiteral("20004")).user.UserId(),
             QStringLiteral("20004"));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ReceivedOfType(kGetSetting).size(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(kImRoomManagers).size(), askedManagers + 1, 5000);
    const QByteArray managers = m_im->MessagesWithCommand(kImRoomManagers).last().plainBody;
    QCOMPARE(LeReader(managers, 0).text(12), QByteArray(kId));
    QCOMPARE(LeReader(managers, 12).u32(), kManaged);
    tree->MemberManager()->close();

    // 105 and 112, then 102: the owner's exit window shows the server's creation time and
    // member heads, then dissolves after the confirmation.
    m_peer->SetCreateTime(kOwned, "2026-03-01 10:00:00");
    UdtRoomPeer::RoomMember head1;
    head1.id = "20001";
    head1.headPic = 3;
    UdtRoomPeer::RoomMember head2 = head1;
    head2.id = "20002";
    m_peer->SetRoomMembers(kOwned, {head2, head1});
    QString created;
    QStringList heads;
    QVERIFY(RunHandlerExec<CExitRoom>(
        [&] { m_window->ExitRoomByUser(int(kOwned)); },
        [&](CExitRoom *dialog) {
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->Text().isEmpty() && !dialog->SlotIds().first().isEmpty(),
                                     10000);
            created = dialog->Text();
            heads = dialog->SlotIds();
            WhenShown<NoticeDialog>([](NoticeDialog *confirm) { confirm->done(1); });
            dialog->OnBtnDissRoom();
        }));
    QCOMPARE(created, QStringLiteral("2026-03-01 10:00:00"));
    QCOMPARE(heads, (QStringList{"20001", "20002", QString(), QString(), QString()}));
    QVERIFY(!tree->GetRoomItem(int(kOwned)));

    // 92: leaving the joined room after the confirmation.
    QVERIFY(RunHandlerExec<NoticeDialog>([&] { m_window->ExitRoomByUser(int(kMember)); },
                                         [](NoticeDialog *confirm) { confirm->done(1); }));
    QVERIFY(!tree->GetRoomItem(int(kMember)));

    QTRY_COMPARE_WITH_TIMEOUT(
        TypesOf(Commands(*m_peer)),
        (QList<quint32>{kRecvMode, kRename, kUsers, kGetSetting, kCreateTime, kMembers, kDismiss, kLeave}),
        10000);
    const QList<UdtRoomPeer::Received> got = Commands(*m_peer);

    const QByteArray mode = got.at(0).body;
    QCOMPARE(mode.size(), 24);
    QCOMPARE(LeReader(mode, 0).u32(), 0u);
    QCOMPARE(LeReader(mode, 4).text(12), QByteArray(kId));
    QCOMPARE(LeReader(mode, 16).u32(), kMember);
    QCOMPARE(LeReader(mode, 20).u32(), 3u);

    const QByteArray rename = got.at(1).body;
    QCOMPARE(rename.size(), 52);
    QCOMPARE(LeReader(rename, 0).u32(), 0u);
    QCOMPARE(LeReader(rename, 4).text(12), QByteArray(kId));
    QCOMPARE(LeReader(rename, 16).u32(), kMember);
    QCOMPARE(LeReader(rename, 20).text(32), QStringLiteral("彩友之家").toUtf8());

    CheckRoomUsersBody(got.at(2).body, kManaged, kId);
    CheckRoomUsersBody(got.at(3).body, kManaged, kId);
    CheckRoomUsersBody(got.at(4).body, kOwned, kId);
    CheckRoomUsersBody(got.at(5).body, kOwned, kId);
    CheckLeaveBody(got.at(6).body, kOwned, kId);
    CheckLeaveBody(got.at(7).body, kMember, kId);
    // Each went out in a head of its own: total length = 31 + body, sequence numbers rising.
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).total, quint32(31 + got.at(i).body.size()));
        if (i > 0)
            QVERIFY(got.at(i).sequence > got.at(i - 1).sequence);
    }
}

// The room chat window's invitation: a friend chosen in the wizard reaches the
// IM server as one room notice (the client's 114, command 129 there), read
// field by field: sender, room name, room, kind 85, "OK", the one id.
void TestRoomMenusPeer::invitation_reachesTheImServer()
{
    m_window = LogIn();
    QVERIFY(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->RoomTree()->GetRoomItem(int(kOwned)), 15000);
    Friend buddy;
    UserBascInfo info;
    info.SetZqId(QStringLiteral("20006"));
    info.SetNickName(QStringLiteral("F6"));
    info.SetHeadPic(3);
    buddy.setBascInfo(info);
    buddy.setGroupId(1);
    m_window->AddFriend(buddy);
    QVERIFY(m_window->GetFriendById(QStringLiteral("20006")));

    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(m_window->GetRoomInfoById(int(kOwned), room));
    auto *chat = new RoomChatDialog(room, m_window.get());
    m_window->RegisterRoomChatDlg(QString::number(kOwned), chat);
    const int before = m_im->MessagesWithCommand(129).size();
    chat->AddMember();
    CreatRoomDlg *wizard = chat->InviteWizard();
    QVERIFY(wizard);
    wizard->addFriend(QStringLiteral("20006"));
    wizard->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(129).size(), before + 1, 10000);
    const QByteArray notice = m_im->MessagesWithCommand(129).last().plainBody;
    QCOMPARE(LeReader(notice, 0).text(12), QByteArray(kId));
    QCOMPARE(LeReader(notice, 12).text(32), QStringLiteral("群7").toUtf8());
    QCOMPARE(LeReader(notice, 44).u32(), kOwned);
    QCOMPARE(LeReader(notice, 48).u32(), 85u);
    QCOMPARE(LeReader(notice, 56).text(128), QByteArray("OK"));
    QCOMPARE(LeReader(notice, 184).u32(), 1u);
    QCOMPARE(LeReader(notice, 188).text(12), QByteArray("20006"));
    QCOMPARE(notice.size(), 200);
}

QTEST_MAIN(TestRoomMenusPeer)

#include "tst_roommenuspeer.moc"
