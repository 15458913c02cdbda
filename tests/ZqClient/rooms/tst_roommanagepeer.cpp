// The member manager and the creation wizard over the real links: the client
// logs in against the loopback servers; the login server's peer answers the
// managers (40) and the create request (82), the chat-room peer over UDT the
// room settings (124) and the new room's connect (107). The peers build
// their bytes field by field.
#include "../login/loginrecoveryfixture.h"

#include "lereader.h"
#include "udtroompeer.h"

#include "mainwindow/qtreewidgetown.h"
#include "rooms/creatroomdlg.h"
#include "rooms/roommemmanage.h"
#include "search/addfriendandroomdialog.h"

#include "window/dialogwatch.h"

#include "WidgetKit/newnoticedlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 kRoom = 3001;
constexpr quint32 kNewRoom = 3003;
constexpr quint32 kOtherRoom = 3005;
// Generous: the sanitizer build under a loaded machine can take seconds per round trip; a
// wait ends as soon as its condition holds.
constexpr int kWaitMs = 30000;
// Wire types at the chat-room server: 1 room connect, 21 save settings (123), 22 room settings (124).
constexpr quint32 kRoomConnect = 1;
constexpr quint32 kRoomSetSettings = 21;

} // namespace

class TestRoomManagePeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init();
    void cleanup();

    void managerShowsThePeersManagersAndSettings();
    void wizardCreatesAConnectedRoom();
    void applicationReachesTheRoomServer();

private:
    bool LogIn();

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<UdtRoomPeer> m_peer;
};

void TestRoomManagePeer::init()
{
    Init();
    m_auth->SetGroups({{1, QStringLiteral("好友")}});
    m_auth->SetFriends(3, 10);
    m_peer = std::make_unique<UdtRoomPeer>();
    QVERIFY(m_peer->Start());
}

void TestRoomManagePeer::cleanup()
{
    m_window.reset();
    Cleanup();
    m_peer.reset();
}

bool TestRoomManagePeer::LogIn()
{
    AuthPeer::RoomEntry room;
    room.id = kRoom;
    room.name = QStringLiteral("彩票交流群");
    room.address = QStringLiteral("127.0.0.1");
    room.port = m_peer->Port();
    room.picture = 1;
    room.role = 0;
    m_auth->SetRooms({room});
    MainWindow::Timing timing;
    timing.mailboxMs = 20;
    timing.receiver.pollMs = 20;
    m_window = std::make_unique<MainWindow>(nullptr, loginrecovery::QuietHooks(), timing);
    LoginDialog *dlg = NewDialog(1500);
    Type(dlg);
    Click(dlg, "pushButtonLogin");
    if (!QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, 20000))
        return false;
    m_dlg.reset();
    m_window->InitLoginUserUI();
    m_window->show();
    // A room request goes out only once the room's connect is answered (the link library drops it before), so
    // the tests start from there, as a user's manager window could only be filled from there.
    return QTest::qWaitFor([&] { return !m_peer->ReceivedOfType(kRoomConnect).isEmpty(); }, 15000) &&
           QTest::qWaitFor([&] { return m_window->RoomTree()->GetRoomItem(int(kRoom)) != nullptr; },
                           kWaitMs) &&
           QTest::qWaitFor(
               [&] {
                   _STROOMINFOOFUSER_RESP_ room;
                   return m_window->GetRoomInfoById(int(kRoom), room) && room.nSeverTimeTick != 0;
               },
               kWaitMs);
}

void TestRoomManagePeer::managerShowsThePeersManagersAndSettings()
{
    const QString own = QString::fromLatin1(loginrecovery::kId);
    m_im->SetRoomManagers(kRoom, {{own, QStringLiteral("群主"), 0, 1},
                                  {QStringLiteral("F2"), QStringLiteral("管理二"), 1, 3},
                                  {QStringLiteral("F3"), QStringLiteral("管理三"), 1, 4}});
    m_peer->SetRoomSettings(kRoom, 1, 0, 3);
    // A late connect answer: the manager's requests must not go out before it.
    m_peer->SetConnectAnswerDelayMs(1000);
    QVERIFY(LogIn());
    m_window->RoomTree()->ManagerRoom(int(kRoom));
    m_window->RoomTree()->ManagerRoom();
    RoomMemManage *manager = m_window->RoomTree()->MemberManager();
    QVERIFY(manager);
    QTRY_COMPARE_WITH_TIMEOUT(manager->Managers().size(), 3, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(manager->SettingsRead(), kWaitMs);
    QCOMPARE(manager->JoinPolicy(), 1);
    QCOMPARE(manager->ReceiveWay(), 3);
    manager->findChild<QRadioButton *>(QStringLiteral("raBtnDisagree"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->ReceivedOfType(kRoomSetSettings).isEmpty(), kWaitMs);
    const QByteArray body = m_peer->ReceivedOfType(kRoomSetSettings).first().body;
    QCOMPARE(LeReader(body, 4).u32(), kRoom);
    QCOMPARE(LeReader(body, 20).u32(), 2u);
    QCOMPARE(LeReader(body, 24).u32(), 0u);
    QCOMPARE(LeReader(body, 28).u32(), 3u);
    manager->close();
}

void TestRoomManagePeer::wizardCreatesAConnectedRoom()
{
    m_im->SetCreatedRoom(0, kNewRoom, QStringLiteral("127.0.0.1"), m_peer->Port());
    QVERIFY(LogIn());
    CreatRoomDlg wizard(m_window.get(), nullptr);
    wizard.show();
    wizard.findChild<QPushButton *>(QStringLiteral("btLotteryTicket"))->click();
    wizard.findChild<QLineEdit *>(QStringLiteral("lineGroupText"))->setText(QStringLiteral("开奖交流"));
    auto *next = wizard.findChild<QPushButton *>(QStringLiteral("cmdBtContinue"));
    next->click();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.CurrentPage(), 2, kWaitMs);
    QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { next->click(); }, [](NewNoticeDlg *n) { n->done(1); }));
    QCOMPARE(wizard.CurrentPage(), 3);
    QVERIFY(m_window->RoomTree()->GetRoomItem(int(kNewRoom)));
    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(m_window->GetRoomInfoById(int(kNewRoom), room));
    QCOMPARE(QByteArray(room.szRoomName), QByteArray("开奖交流"));
    QCOMPARE(room.nRole, 0);
    QCOMPARE(room.nSeverPort, int(m_peer->Port()));
    // The connect reaches the chat-room peer, whose answer marks the room connected.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const UdtRoomPeer::Received &r : m_peer->ReceivedOfType(kRoomConnect))
                if (LeReader(r.body, 4).u32() == kNewRoom)
                    return true;
            return false;
        }(),
        kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetRoomInfoById(int(kNewRoom), room) && room.nSeverTimeTick != 0,
                             kWaitMs);
}

// The add wizard's application to a room that needs approval goes to that
// room's own chat-room server, the verification text defaulted.
void TestRoomManagePeer::applicationReachesTheRoomServer()
{
    QVERIFY(LogIn());
    _st_RoomInfo room;
    room.nRoomId = qint32(kOtherRoom);
    room.nJoinRule = 1;
    qstrncpy(room.szRoomName, "开奖研究", sizeof room.szRoomName);
    qstrncpy(room.szSeverIp, "127.0.0.1", sizeof room.szSeverIp);
    room.nSeverPort = qint32(m_peer->Port());
    AddFriendAndRoomDialog wizard(room, nullptr, nullptr);
    wizard.show();
    wizard.findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Applications().size(), 1, kWaitMs);
    const UdtRoomPeer::Application application = m_peer->Applications().first();
    QCOMPARE(application.roomId, kOtherRoom);
    QCOMPARE(application.zqid, QByteArray(loginrecovery::kId));
    QCOMPARE(QString::fromUtf8(application.text), QStringLiteral("您好!"));
    QVERIFY(!application.name.isEmpty());
    QCOMPARE(application.clientType, 0u);
    QCOMPARE(application.value, 0u);
    wizard.close();
}

QTEST_MAIN(TestRoomManagePeer)
#include "tst_roommanagepeer.moc"
