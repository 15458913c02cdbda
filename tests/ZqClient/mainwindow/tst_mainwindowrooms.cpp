// The user's rooms in the main window: the room list and its connects, the
// join and connect answers, the notices of the room server (117) and the web
// server (114), the own role (4189), the receive mode and every removal
// path. Requests are read back from the scheduler's send sink with the
// test's own little-endian reader; calls on the room chat window are
// recorded at the window's one seam; dialogs are answered by the kit's
// dialog runner.

#include "mainwindow/mainwindow.h"
#include "rooms/roomchatdialog.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"

#include "BaseClass/monotick.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/noticedialog.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;

using namespace MailboxBytes;

_STROOMINFOOFUSER_RESP_ Room(int roomId, const QString &address, int port, int level)
{
    return MainWindowFixture::Room(roomId, level, 1, address, port);
}

// Answer 4185: room id 16, Brimle number 20, name 24, address 56, port 72, picture 76,
// error 80, notice 88, second picture 344, level 348.
QByteArray AddRoomAnswer(quint32 roomId, quint32 error, quint32 level, const QByteArray &name = "新群")
{
    QByteArray body(352, '\0');
    PutU32(body, 16, roomId);
    PutU32(body, 20, 880);
    PutText(body, 24, name);
    PutText(body, 56, "127.0.0.5");
    PutU32(body, 72, 9300);
    PutU32(body, 76, 4);
    PutU32(body, 80, error);
    PutText(body, 88, "公告");
    PutU32(body, 344, 6);
    PutU32(body, 348, level);
    return body;
}

// Notice 117: room 0, kind 4, text 8, text 20, role 32, text 36.
QByteArray RoomNotice(quint32 roomId, quint32 kind, const QByteArray &text8, const QByteArray &text20 = "",
                      quint32 role = 0, const QByteArray &text36 = "")
{
    QByteArray body(164, '\0');
    PutU32(body, 0, roomId);
    PutU32(body, 4, kind);
    PutText(body, 8, text8);
    PutText(body, 20, text20);
    PutU32(body, 32, role);
    PutText(body, 36, text36);
    return body;
}

// Notice 114: id 0, room 12, kind 48, text 56, value 184, first listed id 192.
QByteArray WebNotice(quint32 kind, const QByteArray &id0, quint32 roomId, const QByteArray &text56 = "",
                     quint32 value = 0, const QByteArray &id192 = "")
{
    QByteArray body(204, '\0');
    PutText(body, 0, id0);
    PutU32(body, 12, roomId);
    PutU32(body, 48, kind);
    PutText(body, 56, text56);
    PutU32(body, 184, value);
    PutText(body, 192, id192);
    return body;
}

QByteArray RoleAnswer(quint32 result, const QByteArray &member, quint32 roomId, quint32 kind)
{
    QByteArray body(40, '\0');
    PutU32(body, 0, result);
    PutText(body, 20, member);
    PutU32(body, 32, roomId);
    PutU32(body, 36, kind);
    return body;
}

class RoomWindow : public MainWindow
{
public:
    using MainWindow::ChangeRoomUserRole;
    using MainWindow::HandleConnectReply;
    using MainWindow::HandleRespOfAddTheRoom;
    using MainWindow::HandleRoomSeverNotify;
    using MainWindow::HandleWebSeverNotify;
    using MainWindow::MainWindow;

    QStringList roomCalls; // "room call args"

protected:
    void CallRoomChatDlg(int roomId, const QString &call, const QStringList &args) override
    {
        if (GetRoomChatDlg(QString::number(roomId)))
            roomCalls
                << QStringLiteral("%1 %2 %3").arg(roomId).arg(call, args.join(QLatin1Char(','))).trimmed();
    }
};

using Sent = MainWindowFixture::Sent;

} // namespace

class TestMainWindowRooms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roomList_rowsAndConnectOfOrdinaryRoomsOnly();
    void roomList_emptyShowsThePlaceholder();
    void roomList_roomAlreadyPresentKeepsItsRecord();
    void connectReply_data();
    void connectReply();
    void addRoomAnswer_data();
    void addRoomAnswer();
    void addRoomAnswer_textsCutAtCharacterBoundaries();
    void roomServerNotice_data();
    void roomServerNotice();
    void roomServerApply_data();
    void roomServerApply();
    void webNotice_data();
    void webNotice();
    void webInvite_acceptedJoinsTheRoom();
    void changeRole_data();
    void changeRole();
    void receiveMode_storedSentAndWritten();
    void removal_eachPathDropsRowFlashAndKey_data();
    void removal_eachPathDropsRowFlashAndKey();
    void shortBodiesAreDropped_data();
    void shortBodiesAreDropped();

private:
    std::unique_ptr<RoomWindow> MakeWindow()
    {
        return m_fx.MakeWindow<RoomWindow>(MainWindowFixture::FastTiming());
    }
    void AddRooms(RoomWindow &window, const QList<_STROOMINFOOFUSER_RESP_> &rooms)
    {
        MainWindowFixture::AddRooms(window, rooms);
        m_fx.sent.clear();
    }
    QList<Sent> SentOf(quint32 msgId) const { return m_fx.SentOf(msgId); }

    MainWindowFixture m_fx;
};

void TestMainWindowRooms::init()
{
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    m_fx.User().SetHeadPic(3);
    m_fx.trayAvailable = true;
}

void TestMainWindowRooms::cleanup()
{
    m_fx.TearDown();
}

void TestMainWindowRooms::roomList_rowsAndConnectOfOrdinaryRoomsOnly()
{
    auto window = MakeWindow();
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{7, Room(7, QStringLiteral("10.0.0.88"), 9000, 0)},
                                             {8, Room(8, QStringLiteral("10.0.0.88"), 9000, 2)},
                                             {9, Room(9, QString(), 9000, 0)},
                                             {10, Room(10, QStringLiteral("127.0.0.2"), 9100, 0)}};
    window->HandleSaveTarnelMap(rooms);

    QTreeWidgetOwn *tree = window->RoomTree();
    QTreeWidgetItem *group = tree->GetRoomGroupItem(1);
    QVERIFY(group);
    QCOMPARE(tree->RowWidget(group)->GetNameText(), QStringLiteral("我的Zq群"));
    QCOMPARE(group->childCount(), 4);
    QCOMPARE(tree->RowWidget(group)->GetRemarkText(), QStringLiteral("( 4 )"));
    QVERIFY(window->IsRoomTreeShown());

    const QList<Sent> connects = SentOf(106);
    QCOMPARE(connects.size(), 1);
    const QByteArray body = connects.first().body;
    QCOMPARE(body.size(), 64 + 2 * 356);
    QCOMPARE(GetText(body, 4, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(body, 16), 0u);
    QCOMPARE(GetU32(body, 20), 2u);
    QCOMPARE(GetText(body, 24, 32), QStringLiteral("小明").toUtf8());
    QCOMPARE(GetU32(body, 56), 3u);
    // Both records as the map holds them, byte for byte, in room order.
    for (int i = 0; i < 2; ++i) {
        const int roomId = i == 0 ? 7 : 10;
        _STROOMINFOOFUSER_RESP_ record;
        QVERIFY(window->GetRoomInfoById(roomId, record));
        QCOMPARE(body.mid(64 + i * 356, 356), QByteArray(reinterpret_cast<const char *>(&record), 356));
        QCOMPARE(GetU32(body, 64 + i * 356), quint32(roomId));
        QCOMPARE(GetU32(body, 64 + i * 356 + 20), 1u); // the room group
    }
    QVERIFY(SentOf(39).isEmpty());

    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window->TabPages()->ShowPage(TabPageWidget::PageRooms);
        group->setExpanded(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(200);
        QVERIFY(window->grab().save(shots + QStringLiteral("/room-page.png")));
    }
}

void TestMainWindowRooms::roomList_emptyShowsThePlaceholder()
{
    auto window = MakeWindow();
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms;
    window->HandleSaveTarnelMap(rooms);
    QVERIFY(window->FirstRoomTab());
    QCOMPARE(window->FirstRoomTab()->objectName(), QStringLiteral("FirstRoom"));
    QVERIFY(!window->FirstRoomTab()->isHidden());
    QVERIFY(window->RoomTree()->isHidden());
    QCOMPARE(SentOf(39).size(), 1);
    QCOMPARE(GetU32(SentOf(39).first().body, 0), 1u);
    QCOMPARE(GetText(SentOf(39).first().body, 4, 12), QByteArray(kOwnId));
    QVERIFY(SentOf(106).isEmpty());

    // The first room brings the tree back; the last one gone shows the placeholder again.
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    QVERIFY(window->FirstRoomTab()->isHidden());
    QVERIFY(!window->RoomTree()->isHidden());
    window->RemoveRoom(7);
    QVERIFY(!window->FirstRoomTab()->isHidden());
    QCOMPARE(SentOf(39).size(), 1);
}

void TestMainWindowRooms::roomList_roomAlreadyPresentKeepsItsRecord()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    window->SaveReciveMsgState(3, 7);
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{7, Room(7, QStringLiteral("10.0.0.88"), 9000, 0)}};
    window->HandleSaveTarnelMap(rooms);
    QCOMPARE(window->InitReciveMsgState(7), 3);
    QCOMPARE(window->InitReciveMsgState(99), 0);
}

void TestMainWindowRooms::connectReply_data()
{
    QTest::addColumn<quint32>("result");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("connected") << 0u << true;
    QTest::newRow("refused") << 7u << false;
}

void TestMainWindowRooms::connectReply()
{
    QFETCH(quint32, result);
    QFETCH(bool, stamped);

    MonoTick::SetSourceForTest([] { return 424242u; });
    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    QByteArray body(32, '\0');
    PutU32(body, 0, result);
    PutU32(body, 4, 7);
    PutText(body, 8, "10001");
    PutU32(body, 24, 0x1234);
    LogScope log;
    window->HandleConnectReply(body);
    MonoTick::SetSourceForTest({});

    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(window->GetRoomInfoById(7, room));
    QCOMPARE(room.nSeverTime, stamped ? qint64(0x1234) : qint64(0));
    QCOMPARE(room.nSeverTimeTick, stamped ? 424242u : 0u);
    const QList<Sent> offline = SentOf(104);
    QCOMPARE(offline.size(), stamped ? 1 : 0);
    if (stamped) {
        QCOMPARE(offline.first().link, 5u);
        QCOMPARE(GetText(offline.first().body, 4, 12), QByteArray("10001"));
        QCOMPARE(GetU32(offline.first().body, 16), 7u);
    } else {
        QVERIFY(log.Contains(QStringLiteral("RoomSever ConnectFail, RoomId=7 FailResult=7")));
    }
}

void TestMainWindowRooms::addRoomAnswer_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<quint32>("level");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("row");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<int>("notices");

    QTest::newRow("283 only logs") << 283u << 0u << false << false << false << 0;
    QTest::newRow("5 shows its text") << 5u << 0u << false << false << false << 1;
    QTest::newRow("ordinary room") << 0u << 0u << false << true << true << 0;
    QTest::newRow("Brimle room") << 0u << 2u << false << true << false << 0;
    QTest::newRow("already present") << 0u << 0u << true << true << false << 0;
}

void TestMainWindowRooms::addRoomAnswer()
{
    QFETCH(quint32, error);
    QFETCH(quint32, level);
    QFETCH(bool, present);
    QFETCH(bool, row);
    QFETCH(bool, connect);
    QFETCH(int, notices);

    auto window = MakeWindow();
    if (present)
        AddRooms(*window, {Room(12, QStringLiteral("10.0.0.88"), 9000, 0)});
    _STROOMINFOOFUSER_RESP_ before;
    window->GetRoomInfoById(12, before);
    LogScope log;
    window->HandleRespOfAddTheRoom(AddRoomAnswer(12, error, level));

    QCOMPARE(m_fx.notices.size(), notices);
    if (notices)
        QVERIFY(m_fx.notices.first().endsWith(QStringLiteral("群ID：12")));
    if (error)
        QVERIFY(log.Contains(QStringLiteral("Add The Room Fail, iRoomId=12 iErrorId=%1").arg(error)));
    QCOMPARE(window->RoomTree()->GetRoomItem(12) != nullptr, row);
    QCOMPARE(window->IsRoomExist(12), row);
    const QList<Sent> sent = SentOf(107);
    QCOMPARE(sent.size(), connect ? 1 : 0);
    _STROOMINFOOFUSER_RESP_ room;
    if (present) {
        QVERIFY(window->GetRoomInfoById(12, room));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&room), 356),
                 QByteArray(reinterpret_cast<const char *>(&before), 356));
    }
    if (connect) {
        const QByteArray body = sent.first().body;
        QCOMPARE(body.size(), 420);
        QCOMPARE(GetU32(body, 20), 1u);
        QCOMPARE(GetU32(body, 64), 12u);
        QCOMPARE(GetText(body, 64 + 4, 16), QByteArray("127.0.0.5"));
        QCOMPARE(GetU32(body, 64 + 24), 9300u);
        QCOMPARE(GetText(body, 64 + 28, 32), QStringLiteral("新群").toUtf8());
        QCOMPARE(GetU32(body, 64 + 64), 6u); // the second picture for an ordinary room
        QCOMPARE(GetText(body, 64 + 68, 256), QStringLiteral("公告").toUtf8());
        QCOMPARE(GetU32(body, 64 + 352), 880u);
    }
}

void TestMainWindowRooms::addRoomAnswer_textsCutAtCharacterBoundaries()
{
    auto window = MakeWindow();
    // Eleven three-byte characters fill the 32-byte name field and one byte more;
    // a room id below 1 is no room.
    const QByteArray name = QStringLiteral("彩票群彩票群彩票群彩票").toUtf8();
    QByteArray body = AddRoomAnswer(13, 0, 0);
    PutText(body, 24, name.left(32));
    PutText(body, 56, "123.123.123.1234"); // a full 16-byte address field
    window->HandleRespOfAddTheRoom(body);
    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(window->GetRoomInfoById(13, room));
    const QByteArray stored(room.szRoomName, int(qstrnlen(room.szRoomName, 32)));
    QCOMPARE(stored, name.left(30));
    QCOMPARE(QByteArray(room.szSeverIp, 16), QByteArray("123.123.123.123") + '\0');

    LogScope log;
    window->HandleRespOfAddTheRoom(AddRoomAnswer(0, 0, 0));
    QVERIFY(!window->IsRoomExist(0));
    QVERIFY(log.Contains(QStringLiteral("HandleRespOfAddTheRoom: room id 0 dropped")));
}

void TestMainWindowRooms::roomServerNotice_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("roomCalls");
    QTest::addColumn<bool>("roomStays");
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<int>("role");

    QTest::newRow("93 manager") << RoomNotice(7, 93, "", "20002", 1)
                                << QStringList{"您在“群7”群的身份变更为管理员"}
                                << QStringList{"7 UpdateUserRole 20002,1"} << true << true << 1;
    QTest::newRow("93 host") << RoomNotice(7, 93, "", "20002", 0)
                             << QStringList{"您在“群7”群的身份变更为群主"}
                             << QStringList{"7 UpdateUserRole 20002,0"} << true << true << 0;
    QTest::newRow("93 unknown role") << RoomNotice(7, 93, "", "20002", 9)
                                     << QStringList{"您在“群7”群的身份变更为"}
                                     << QStringList{"7 UpdateUserRole 20002,9"} << true << true << 9;
    QTest::newRow("4444 member left")
        << RoomNotice(7, 4444, "20003") << QStringList{"成员(20003)已退出群: 群7"}
        << QStringList{"7 RemoveMember 20003", "7 UpdateMemberCount"} << true << true << 2;
    QTest::newRow("4451 removed") << RoomNotice(7, 4451, "30001")
                                  << QStringList{"您已经被管理员(30001)请出群“群7”"} << QStringList{} << false
                                  << false << -1;
    QTest::newRow("4451 empty text") << RoomNotice(7, 4451, "") << QStringList{} << QStringList{} << true
                                     << true << 2;
    QTest::newRow("4454 dissolved") << RoomNotice(7, 4454, "") << QStringList{"群“群7”已经被群主解散"}
                                    << QStringList{} << false << true << -1;
    QTest::newRow("unknown kind") << RoomNotice(7, 5, "") << QStringList{} << QStringList{} << true << true
                                  << 2;
}

void TestMainWindowRooms::roomServerNotice()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, roomCalls);
    QFETCH(bool, roomStays);
    QFETCH(bool, windowStays);
    QFETCH(int, role);

    auto window = MakeWindow();
    AddRooms(*window,
             {Room(7, QStringLiteral("10.0.0.88"), 9000, 0), Room(8, QStringLiteral("10.0.0.88"), 9000, 0)});
    QPointer<RoomChatDialog> chat =
        new RoomChatDialog(Room(7, QStringLiteral("10.0.0.88"), 9000, 0), window.get());
    window->RegisterRoomChatDlg(QStringLiteral("7"), chat);
    LogScope log;
    window->HandleRoomSeverNotify(body);

    QCOMPARE(m_fx.notices, notices);
    QCOMPARE(window->roomCalls, roomCalls);
    QCOMPARE(window->IsRoomExist(7), roomStays);
    QCOMPARE(window->RoomTree()->GetRoomItem(7) != nullptr, roomStays);
    QCOMPARE(window->IsRoomExist(8), true);
    QCOMPARE(window->IsRoomChatDlgOpen(QStringLiteral("7")), windowStays);
    _STROOMINFOOFUSER_RESP_ room;
    if (roomStays) {
        QVERIFY(window->GetRoomInfoById(7, room));
        QCOMPARE(room.nRole, role);
    }
    if (QTest::currentDataTag() == QLatin1String("unknown kind"))
        QVERIFY(log.Contains(QStringLiteral("来自群服务器的通知消息----消息类型[5] 不存在")));
    if (!windowStays)
        QTRY_VERIFY(!chat);
    delete chat.data();
}

void TestMainWindowRooms::roomServerApply_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("accepted") << 1;
    QTest::newRow("refused") << 0;
}

void TestMainWindowRooms::roomServerApply()
{
    QFETCH(int, answer);
    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    QString shown;
    const QByteArray body = RoomNotice(7, 97, "20005", "10001", 0, "想进群");
    QVERIFY(RunHandlerExec<NoticeDialog>([&] { window->HandleRoomSeverNotify(body); },
                                         [&](NoticeDialog *dialog) {
                                             shown = dialog->Title();
                                             dialog->done(answer);
                                         }));
    QCOMPARE(shown, QStringLiteral("系统提示"));
    const QList<Sent> sent = SentOf(114);
    QCOMPARE(sent.size(), 1);
    const QByteArray out = sent.first().body;
    QCOMPARE(GetText(out, 0, 12), QByteArray("10001"));
    QCOMPARE(GetU32(out, 12), 7u);
    QCOMPARE(GetText(out, 16, 32), QStringLiteral("群别名").toUtf8());
    QCOMPARE(GetU32(out, 48), 121u);
    QCOMPARE(GetText(out, 56, 128), QByteArray("Sorry"));
    QCOMPARE(GetU32(out, 184), quint32(answer));
    QCOMPARE(GetU32(out, 188), 1u);
    QCOMPARE(GetText(out, 192, 12), QByteArray("20005"));
}

void TestMainWindowRooms::webNotice_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("answer"); // -1: no dialog expected
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QList<quint32>>("sent");
    QTest::addColumn<bool>("roomStays");

    QTest::newRow("10 apply accepted") << WebNotice(10, "20005", 7, "想进群", 0, "10001") << 1
                                       << QStringList{} << QList<quint32>{114} << true;
    QTest::newRow("10 apply refused")
        << WebNotice(10, "20005", 7, "", 0, "10001") << 0 << QStringList{} << QList<quint32>{114} << true;
    QTest::newRow("85 invite refused")
        << WebNotice(85, "20006", 31) << 0 << QStringList{} << QList<quint32>{} << true;
    QTest::newRow("85 invite to a present room")
        << WebNotice(85, "20006", 7) << -1 << QStringList{} << QList<quint32>{} << true;
    // The last room gone, the placeholder asks for recommended rooms (39).
    QTest::newRow("115 removed") << WebNotice(115, "30001", 7) << -1
                                 << QStringList{"您已经被管理员(30001)请出群“群7”)"} << QList<quint32>{39}
                                 << false;
    QTest::newRow("121 accepted") << WebNotice(121, "30001", 31, "", 1) << -1 << QStringList{}
                                  << QList<quint32>{89, 114} << true;
    QTest::newRow("121 refused") << WebNotice(121, "30001", 31, "", 0) << -1
                                 << QStringList{"管理员(30001)拒绝你加入群"} << QList<quint32>{} << true;
    QTest::newRow("121 result 2") << WebNotice(121, "30001", 31, "", 2) << -1 << QStringList{}
                                  << QList<quint32>{} << true;
    QTest::newRow("121 already member")
        << WebNotice(121, "30001", 7, "", 1) << -1 << QStringList{} << QList<quint32>{} << true;
    QTest::newRow("4183 refused") << WebNotice(4183, "", 7, "没空") << -1
                                  << QStringList{"对方拒绝加入群(群7) \n拒绝理由： 没空"} << QList<quint32>{}
                                  << true;
    QTest::newRow("unknown kind") << WebNotice(3, "", 7) << -1 << QStringList{} << QList<quint32>{} << true;
}

void TestMainWindowRooms::webNotice()
{
    QFETCH(QByteArray, body);
    QFETCH(int, answer);
    QFETCH(QStringList, notices);
    QFETCH(QList<quint32>, sent);
    QFETCH(bool, roomStays);

    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    window->FlashAnimation();
    const bool shown =
        RunHandlerExec<NoticeDialog>([&] { window->HandleWebSeverNotify(body); },
                                     [&](NoticeDialog *dialog) { dialog->done(answer); }, 2000);
    QCOMPARE(shown, answer >= 0);
    QCOMPARE(m_fx.notices, notices);
    QList<quint32> ids;
    for (const Sent &s : m_fx.sent)
        ids << s.msgId;
    QCOMPARE(ids, sent);
    QCOMPARE(window->IsRoomExist(7), roomStays);
    QCOMPARE(window->RoomTree()->GetRoomItem(7) != nullptr, roomStays);

    const QByteArray tag(QTest::currentDataTag());
    if (tag.startsWith("10 ")) {
        const QByteArray out = m_fx.sent.first().body;
        QCOMPARE(GetText(out, 0, 12), QByteArray("10001"));
        QCOMPARE(GetU32(out, 48), 121u);
        QCOMPARE(GetText(out, 56, 128), QByteArray("HandleApplyAddRoomFinish"));
        QCOMPARE(GetU32(out, 184), quint32(answer));
        QCOMPARE(GetText(out, 192, 12), QByteArray("20005"));
    } else if (tag == "121 accepted") {
        QCOMPARE(GetText(m_fx.sent.at(0).body, 0, 12), QByteArray(kOwnId));
        QCOMPARE(GetU32(m_fx.sent.at(0).body, 12), 31u);
        const QByteArray out = m_fx.sent.at(1).body;
        QCOMPARE(GetU32(out, 48), 91u);
        QCOMPARE(GetText(out, 56, 128), QByteArray("Yes"));
        QCOMPARE(GetText(out, 192, 12), QByteArray("30001"));
    }
}

void TestMainWindowRooms::webInvite_acceptedJoinsTheRoom()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    QString content;
    QVERIFY(RunHandlerExec<NoticeDialog>([&] { window->HandleWebSeverNotify(WebNotice(85, "20006", 31)); },
                                         [&](NoticeDialog *dialog) { dialog->done(1); }));
    QCOMPARE(SentOf(89).size(), 1);
    QCOMPARE(GetText(SentOf(89).first().body, 0, 12), QByteArray(kOwnId));
    // The join answer that follows adds the room and connects it.
    window->HandleRespOfAddTheRoom(AddRoomAnswer(31, 0, 0));
    QVERIFY(window->RoomTree()->GetRoomItem(31));
    QCOMPARE(SentOf(107).size(), 1);
    QCOMPARE(GetU32(SentOf(107).first().body, 64), 31u);
}

void TestMainWindowRooms::changeRole_data()
{
    QTest::addColumn<quint32>("result");
    QTest::addColumn<quint32>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("errors");

    QTest::newRow("host handed over")
        << 0u << 0u << 2 << QStringList{"7 UpdateUserRole 10001,2", "7 UpdateUserRole 20002,0"}
        << QList<int>{};
    QTest::newRow("member made manager")
        << 0u << 1u << 0 << QStringList{"7 UpdateUserRole 20002,1"} << QList<int>{};
    QTest::newRow("refused") << 3u << 0u << 0 << QStringList{} << QList<int>{3};
    QTest::newRow("other kind") << 0u << 4u << 0 << QStringList{} << QList<int>{};
}

void TestMainWindowRooms::changeRole()
{
    QFETCH(quint32, result);
    QFETCH(quint32, kind);
    QFETCH(int, role);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, errors);

    auto window = MakeWindow();
    _STROOMINFOOFUSER_RESP_ room = Room(7, QStringLiteral("10.0.0.88"), 9000, 0);
    room.nRole = 0;
    AddRooms(*window, {room});
    window->RegisterRoomChatDlg(QStringLiteral("7"), new RoomChatDialog(room, window.get()));
    window->ChangeRoomUserRole(RoleAnswer(result, "20002", 7, kind));
    QVERIFY(window->GetRoomInfoById(7, room));
    QCOMPARE(room.nRole, role);
    QCOMPARE(window->roomCalls, calls);
    QCOMPARE(m_fx.errorCodes, errors);
    window->RegisterRoomChatDlg(QStringLiteral("7"), nullptr);
}

void TestMainWindowRooms::receiveMode_storedSentAndWritten()
{
    QTemporaryDir dir;
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("ROOMS_RECVTYPE"));
    QVERIFY(db.DBConnect(dir.filePath(QStringLiteral("DBChat.db"))));
    db.InsertRoomRecord(7, 1, 2, 0, 1, 9000, QStringLiteral("10.0.0.88"), QString(), QStringLiteral("群7"));
    QVERIFY(db.Flush());
    SetDBSqliteLogin(&db);
    {
        auto window = MakeWindow();
        AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
        window->SaveReciveMsgState(3, 0);
        window->SaveReciveMsgState(3, 99);
        QVERIFY(m_fx.sent.isEmpty());

        window->SaveReciveMsgState(3, 7);
        QCOMPARE(window->InitReciveMsgState(7), 3);
        const QList<Sent> sent = SentOf(96);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().link, 5u);
        QCOMPARE(GetText(sent.first().body, 4, 12), QByteArray(kOwnId));
        QCOMPARE(GetU32(sent.first().body, 16), 7u);
        QCOMPARE(GetU32(sent.first().body, 20), 3u);
        QVERIFY(db.Flush());
        QList<QStringList> rows;
        QVERIFY(db.SqlSelect(QStringLiteral("SELECT recvtype FROM Tarnel WHERE roomid = 7;"), rows));
        QCOMPARE(rows, (QList<QStringList>{{QStringLiteral("3")}}));
    }
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
}

void TestMainWindowRooms::removal_eachPathDropsRowFlashAndKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("RemoveRoom") << "RemoveRoom";
    QTest::newRow("RemoveRoomById") << "RemoveRoomById";
    QTest::newRow("117 4451") << "4451";
    QTest::newRow("117 4454") << "4454";
    QTest::newRow("114 115") << "115";
}

void TestMainWindowRooms::removal_eachPathDropsRowFlashAndKey()
{
    QFETCH(QString, path);
    auto window = MakeWindow();
    window->show();
    AddRooms(*window,
             {Room(7, QStringLiteral("10.0.0.88"), 9000, 0), Room(8, QStringLiteral("10.0.0.88"), 9000, 0)});
    window->RoomTree()->GetRoomGroupItem(1)->setExpanded(true);
    // A message of room 7 waits: pending key and flashing row.
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 7, [] {
        QByteArray body(44, '\0');
        PutU32(body, 0, 7);
        PutText(body, 8, "20002");
        PutU32(body, 40, 2);
        QByteArray head(28, '\0');
        head[4] = char(0xAA);
        PutU32(head, 7, 122);
        head[11] = 1;
        PutU32(head, 24, 46);
        return head + body + QByteArray("hi");
    }());
    window->UIMsgSch();
    QVERIFY(window->PendingPrompts().contains(QStringLiteral("ROOM7")));
    QVERIFY(window->FlashAnimation().IsRoomPending(QStringLiteral("7")));

    if (path == QLatin1String("RemoveRoom"))
        window->RemoveRoom(7);
    else if (path == QLatin1String("RemoveRoomById"))
        window->RemoveRoomById(7);
    else if (path == QLatin1String("4451") || path == QLatin1String("4454"))
        window->HandleRoomSeverNotify(RoomNotice(7, path.toUInt(), "30001"));
    else
        window->HandleWebSeverNotify(WebNotice(115, "30001", 7));

    QVERIFY(!window->IsRoomExist(7));
    QVERIFY(!window->RoomTree()->GetRoomItem(7));
    QVERIFY(!window->FlashAnimation().IsRoomPending(QStringLiteral("7")));
    QVERIFY(!window->PendingPrompts().contains(QStringLiteral("ROOM7")));
    QCOMPARE(window->RoomTree()->RowWidget(window->RoomTree()->GetRoomGroupItem(1))->GetRemarkText(),
             QStringLiteral("( 1 )"));
    // The flashing keeps running for what is left, without touching the gone row.
    for (int i = 0; i < 5; ++i)
        window->UIMsgSch();
    QTest::qWait(50);
    QVERIFY(window->RoomTree()->GetRoomItem(8));
}

void TestMainWindowRooms::shortBodiesAreDropped_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("size");
    QTest::newRow("4185") << "HandleRespOfAddTheRoom" << 351;
    QTest::newRow("4202") << "HandleConnectReply" << 27;
    QTest::newRow("117") << "HandleRoomSeverNotify" << 163;
    QTest::newRow("114") << "HandleWebSeverNotify" << 203;
    QTest::newRow("4189") << "ChangeRoomUserRole" << 39;
}

void TestMainWindowRooms::shortBodiesAreDropped()
{
    QFETCH(QString, handler);
    QFETCH(int, size);
    auto window = MakeWindow();
    AddRooms(*window, {Room(7, QStringLiteral("10.0.0.88"), 9000, 0)});
    // Bodies that would act on room 7 if they were read past their end.
    QByteArray body(size, '\0');
    PutU32(body, 0, 7);
    PutU32(body, 4, 4454);
    PutU32(body, 12, 7);
    LogScope log;
    if (handler == QLatin1String("HandleRespOfAddTheRoom"))
        window->HandleRespOfAddTheRoom(body);
    else if (handler == QLatin1String("HandleConnectReply"))
        window->HandleConnectReply(body);
    else if (handler == QLatin1String("HandleRoomSeverNotify"))
        window->HandleRoomSeverNotify(body);
    else if (handler == QLatin1String("HandleWebSeverNotify"))
        window->HandleWebSeverNotify(body);
    else
        window->ChangeRoomUserRole(body);
    QVERIFY(log.Contains(QStringLiteral("%1: body of %2 bytes dropped").arg(handler).arg(size)));
    QVERIFY(m_fx.sent.isEmpty());
    QVERIFY(m_fx.notices.isEmpty());
    QVERIFY(window->IsRoomExist(7));
}

QTEST_MAIN(TestMainWindowRooms)
#include "tst_mainwindowrooms.moc"
