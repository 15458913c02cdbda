// The main window's chat-window registry: making, raising and placing the
// chat and room chat windows, their end when they report their own close
// (under the sanitizers: nothing is used after it is freed), the calls that
// reach open windows, and the recent-session list with its database rows.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"
#include "rooms/roomchatdialog.h"

#include "WidgetKit/showpictruedialog.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "testscreens.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using MailboxBytes::GetU32;
using MailboxBytes::kOwnId;

// The main window with the operations of windows still to come recorded.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // The calls in the order they came. The overrides do not run the base class, so a test sees
    // only that the window asked for the operation and with which values.
    QStringList calls;

protected:
    void ExitSearchMode() override { calls << QStringLiteral("ExitSearchMode"); }
    void RefreshNearestSessionPage() override { calls << QStringLiteral("RefreshNearestSession"); }
    void OpenBrimle(int roomId) override { calls << QStringLiteral("OpenBrimle %1").arg(roomId); }
    void ShowSearchDlg(bool byId, const QString &id, int type, unsigned value, const QString &text) override
    {
        // The flag prints as 0 or 1 and the brackets keep an empty text visible, as in
        // "ShowSearchDlg 0 40004 6 0 []".
        calls << QStringLiteral("ShowSearchDlg %1 %2 %3 %4 [%5]")
                     .arg(byId)
                     .arg(id)
                     .arg(type)
                     .arg(value)
                     .arg(text);
    }
};

// A full session row has eight texts, with the type at 0, the id at 1 and the alias at 2. Type "1"
// stands for a person and "0" for a room; the tests compare rows by these positions.
QStringList SessionRow(const QString &id, const QString &alias = QStringLiteral("某人"),
                       const QString &type = "1")
{
    return {type,
            id,
            alias,
            QStringLiteral("作者"),
            QStringLiteral("2024-05-01 10:00:00"),
            QStringLiteral("<p>hi</p>"),
            QStringLiteral("3"),
            QStringLiteral("0")};
}

} // namespace

// Each test makes its main window as a local, so the window is destroyed before cleanup() removes
// the globals it reads. A function ending in _data supplies the rows for the test of the same
// name, which then runs once per row with a fresh fixture.
class TestChatRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chat_openedOnceRaisedWhenMinimised();
    void cascade_eleventhWindowLandsWhereTheFirstDid();
    void room_byLevel_data();
    void room_byLevel();
    void room_badIdsAreRefused_data();
    void room_badIdsAreRefused();
    void openWindows_takeWhatReachesThem();
    void advertise_needsThreeParts_data();
    void advertise_needsThreeParts();
    void search_pageDecidesRoomOrPerson_data();
    void search_pageDecidesRoomOrPerson();
    void sessions_onePerPartnerNewestFirstAtMostThirty();
    void sessions_removeAndRenameStoreBoundValues();
    void lifetime_windowClosedFromItsOwnCloseButton_data();
    void lifetime_windowClosedFromItsOwnCloseButton();
    void lifetime_lastChatWindowTakesTheShownViewer();
    void lifetime_packReplacesTheRecordOfAnOpenChat();

private:
    std::unique_ptr<RecordingWindow> MakeWindow()
    {
        // The 10 ms polls keep tests that run the event loop from waiting on the normal intervals.
        return m_fx.MakeWindow<RecordingWindow>(MainWindowFixture::FastTiming());
    }
    void AddFriends(MainWindow &window, const QStringList &ids);
    void AddRoom(MainWindow &window, int roomId, int level)
    {
        MainWindowFixture::AddRooms(window, {MainWindowFixture::Room(roomId, level)});
    }
    // Bodies of message 81, the request for a room's members that goes out when a room chat window
    // is made. Their number tells whether a window was made or only raised.
    QList<QByteArray> SentRoomUsers() const { return m_fx.BodiesOf(81); }

    MainWindowFixture m_fx;
    std::unique_ptr<TestScreens> m_screens;
};

void TestChatRegistry::init()
{
    m_fx.SetUp();
    // Has to follow SetUp(), which creates the config that User() refers to.
    m_fx.User().SetNickName(QStringLiteral("小明"));
    // The cascade reads the free part of the first screen.
    m_screens = std::make_unique<TestScreens>(
        QList<ScreenArea>{TestScreens::Screen(QRect(0, 0, 1200, 960), QRect(0, 0, 1200, 900))});
}

void TestChatRegistry::cleanup()
{
    // Windows erased with deleteLater go before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes after the deferred deletions, so windows still waiting for theirs go while the test's
    // screen is in place.
    m_screens.reset();
    m_fx.TearDown();
}

void TestChatRegistry::AddFriends(MainWindow &window, const QStringList &ids)
{
    QList<MainWindowFixture::FriendSpec> friends;
    // The last two values are head picture 2 and status 0; the group id keeps its default of 1,
    // the group AddFriends() creates.
    for (const QString &id : ids)
        friends.append({id, QStringLiteral("友%1").arg(id), 2, 0});
    MainWindowFixture::AddFriends(window, friends);
}

void TestChatRegistry::chat_openedOnceRaisedWhenMinimised()
{
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    // A double click on the friend's row opens the window.
    QTreeWidgetItem *row = window->FriendTree()->GetFriendRow(QStringLiteral("20002"));
    QVERIFY(row);
    // Emitting the tree's signal stands in for the mouse, so the test does not depend on where the
    // row is painted.
    emit window->FriendTree()->QTreeDbCliek(row, 0);
    ChatDialog *chat = window->GetChatDlg(QStringLiteral("20002"));
    QVERIFY(chat);
    QVERIFY(chat->isVisible());
    QCOMPARE(chat->Mode(), 0);
    QCOMPARE(chat->TitleText(), QStringLiteral("友20002"));

    chat->showMinimized();
    // The registry finds the window by the friend's id, so a second request restores the minimised
    // window instead of making another.
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    QCOMPARE(window->GetChatDlg(QStringLiteral("20002")), chat);
    QVERIFY(!chat->isMinimized());
    QVERIFY(chat->isVisible());
    // Counting top-level widgets also finds a second window that the registry does not know of,
    // which comparing the pointers alone would miss.
    int chatWindows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        chatWindows += qobject_cast<ChatDialog *>(top) ? 1 : 0;
    QCOMPARE(chatWindows, 1);

    // A group row and an unknown id open nothing.
    emit window->FriendTree()->QTreeDbCliek(window->FriendTree()->GetGroupRow(1), 0);
    window->CreateChatDlg(nullptr, 0);
    QCOMPARE(chatWindows, 1);
}

// Window number i, counted from 0, stands at y = 900 / 4 + 10 * i. Its x is 1200 / 3 + 10 * i for
// i below 5 and 1200 / 5 + 10 * i from 5 to 9. Window 4 therefore lands at (440, 265) and window 5
// at (290, 275). After ten windows the count starts again at 0.
void TestChatRegistry::cascade_eleventhWindowLandsWhereTheFirstDid()
{
    auto window = MakeWindow();
    QStringList ids;
    // Eleven ids, "20100" to "20110": one more than a full round of the cascade.
    for (int i = 0; i < 11; ++i)
        ids << QString::number(20100 + i);
    AddFriends(*window, ids);
    QList<QPoint> places;
    for (const QString &id : ids) {
        window->CreateChatDlg(window->GetFriendById(id), 0);
        places << window->GetChatDlg(id)->pos();
    }
    // The free area is 1200 x 900: the first five from a third of the width,
    // the next five from a fifth, each 10 px further down and right.
    QCOMPARE(places.at(0), QPoint(400, 225));
    QCOMPARE(places.at(4), QPoint(440, 265));
    QCOMPARE(places.at(5), QPoint(290, 275));
    QCOMPARE(places.at(9), QPoint(330, 315));
    QCOMPARE(places.at(10), places.at(0));
    // The eleventh window used place 0, which leaves the counter at 1 for the next one.
    QCOMPARE(window->CascadeCounter(), 1);
}

// The level picks the way in: 0 opens a room chat window here, 1 and 3 go to OpenBrimle(), and 6
// opens nothing and logs a warning. The calls column shows that only the middle case leaves the
// registry.
void TestChatRegistry::room_byLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("windowOpens");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("log");

    QTest::newRow("ordinary room") << 0 << true << QStringList{} << QString();
    QTest::newRow("Brimle level 3") << 3 << false << QStringList{"OpenBrimle 501"} << QString();
    QTest::newRow("Brimle level 1") << 1 << false << QStringList{"OpenBrimle 501"} << QString();
    QTest::newRow("no level") << 6 << false << QStringList{} << QStringLiteral("Room leavel is Empty");
}

void TestChatRegistry::room_byLevel()
{
    QFETCH(int, level);
    QFETCH(bool, windowOpens);
    QFETCH(QStringList, calls);
    QFETCH(QString, log);

    auto window = MakeWindow();
    AddRoom(*window, 501, level);
    // Must be set before the call that logs. It is a check as well, since QtTest fails a test
    // whose expected message never arrives.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, log.toUtf8().constData());
    window->showCurRoomChats(QStringLiteral("501"), true);
    QCOMPARE(window->calls, calls);
    QCOMPARE(window->IsRoomChatDlgOpen(QStringLiteral("501")), windowOpens);
    // Holds for levels 1 and 3 only: a room passed to OpenBrimle() is also selected in the room
    // tree.
    if (level != 6 && level != 0)
        QCOMPARE(window->RoomTree()->CurrentRoomId(), 501);
    // Without a room chat window there must be no member request either, and the checks further
    // down need the window.
    if (!windowOpens) {
        QVERIFY(SentRoomUsers().isEmpty());
        return;
    }
    // The member list is asked for once: value 0, the room, the own id.
    const QList<QByteArray> asked = SentRoomUsers();
    QCOMPARE(asked.size(), 1);
    // The body is 4 + 4 + 12 = 20 bytes: two little-endian numbers and the own id, "10001" filled
    // up with seven zero bytes.
    QCOMPARE(asked.at(0).size(), 20);
    QCOMPARE(GetU32(asked.at(0), 0), 0u);
    QCOMPARE(GetU32(asked.at(0), 4), 501u);
    QCOMPARE(asked.at(0).mid(8, 12), QByteArray(kOwnId).leftJustified(12, '\0'));
    RoomChatDialog *room = window->GetRoomChatDlg(QStringLiteral("501"));
    QCOMPARE(room->RoomNameText(), QStringLiteral("群501"));

    // Asked again (also with the "ROOM" key form): raised, nothing sent.
    room->showMinimized();
    // The second argument tells the form of the key: true takes the plain room id, false one that
    // starts with "ROOM". Both lead to the same registry entry, "501".
    window->showCurRoomChats(QStringLiteral("ROOM501"), false);
    QCOMPARE(window->GetRoomChatDlg(QStringLiteral("501")), room);
    QVERIFY(!room->isMinimized());
    // Still the one request from the first opening, so raising a window does not ask for the
    // members again.
    QCOMPARE(SentRoomUsers().size(), 1);
    // A key form without "ROOM" does nothing.
    window->showCurRoomChats(QStringLiteral("501"), false);
    QCOMPARE(SentRoomUsers().size(), 1);
}

// The first four ids fail as numbers: they are not positive, do not fit or do not parse.
// 2147483648 is one above the largest signed 32-bit value, and "50x" must not pass as 50. "777" is
// a valid number that is missing from the user's rooms, hence the other message.
void TestChatRegistry::room_badIdsAreRefused_data()
{
    QTest::addColumn<QString>("roomId");
    QTest::addColumn<QString>("log");
    QTest::newRow("zero") << "0"
                          << "RoomId is Error";
    QTest::newRow("negative") << "-501"
                              << "RoomId is Error";
    QTest::newRow("beyond 32 bits") << "2147483648"
                                    << "RoomId is Error";
    QTest::newRow("not a number") << "50x"
                                  << "RoomId is Error";
    QTest::newRow("not a room of the user") << "777"
                                            << "RoomInfo is Empty";
}

void TestChatRegistry::room_badIdsAreRefused()
{
    QFETCH(QString, roomId);
    QFETCH(QString, log);
    auto window = MakeWindow();
    // The user does have a room, so a refusal comes from the id and not from an empty room list.
    AddRoom(*window, 501, 0);
    QTest::ignoreMessage(QtWarningMsg, log.toUtf8().constData());
    window->showCurRoomChats(roomId, true);
    QVERIFY(SentRoomUsers().isEmpty());
    QVERIFY(window->calls.isEmpty());
}

// Opens one chat and one room chat window, sends each kind of update through the main window and
// reads the result from the dialogs. Updates for a room without a window have to leave the open
// one unchanged.
void TestChatRegistry::openWindows_takeWhatReachesThem()
{
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    AddRoom(*window, 501, 0);
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    window->showCurRoomChats(QStringLiteral("501"), true);
    ChatDialog *chat = window->GetChatDlg(QStringLiteral("20002"));
    RoomChatDialog *room = window->GetRoomChatDlg(QStringLiteral("501"));
    QVERIFY(chat && room);

    window->NotifyFriendRequestSent(QStringLiteral("20002"));
    QVERIFY(chat->ViewText().contains(QStringLiteral("您的好友请求已经发送成功，请等候好友验证！")));

    // A display name "Zq" shows the nick name; the picture shows state 0.
    Friend answer;
    answer.getBascInfo()->SetZqId(QStringLiteral("20002"));
    // The remark "Zq" counts as no display name, so the title falls back to the nick name set
    // next.
    answer.getBascInfo()->SetRemark(QStringLiteral("Zq"));
    answer.getBascInfo()->SetNickName(QStringLiteral("老李"));
    answer.getBascInfo()->SetSignature(QStringLiteral("今天开奖"));
    answer.getBascInfo()->SetHeadPic(7);
    answer.getBascInfo()->SetStatus(2);
    window->UpdateChatPeerInfo(&answer);
    QCOMPARE(chat->TitleText(), QStringLiteral("老李"));
    QCOMPARE(chat->SignatureText(), QStringLiteral("今天开奖"));
    QCOMPARE(chat->Peer().GetHeadPic(), QStringLiteral("7"));
    // The record says status 2, yet the peer kept by the chat window holds 0.
    QCOMPARE(chat->Peer().GetStatus(), 0);

    // Of the states 0, 2 and 3 only the last two count as present, which gives "(2/3)" after the
    // refresh.
    room->SetMember(QStringLiteral("30001"), 0);
    room->SetMember(QStringLiteral("30002"), 2);
    room->SetMember(QStringLiteral("30003"), 3);
    window->RefreshRoomMemberCounts();
    QCOMPARE(room->MemberCountText(), QStringLiteral("群成员(2/3)"));
    window->memToRoomSendDelZqDI(QStringLiteral("501"), QStringLiteral("30002"));
    QVERIFY(!room->HasMember(QStringLiteral("30002")));
    window->SetRoomChatRecvMode(501, 3);
    QCOMPARE(room->RecvType(), 3);
    // Windows that are not open are left alone.
    window->SetRoomChatRecvMode(502, 1);
    // Member 30001 is in room 501 but the call names room 502, so removing the member from the
    // open window would mean the room id was ignored.
    window->memToRoomSendDelZqDI(QStringLiteral("502"), QStringLiteral("30001"));
    QVERIFY(room->HasMember(QStringLiteral("30001")));

    // A chat started in ZqBrimle: a friend opens in mode 2 ...
    window->GetChatDlg(QStringLiteral("20002"))->onbtnCloseClicked();
    // The close above took the old window out of the registry at once, so this call makes a new
    // one. The pointer held in chat belongs to the closed window and must not be used from here
    // on.
    window->OpenChatFromBrimle(QString::fromLatin1(kOwnId), QStringLiteral("20002"));
    QCOMPARE(window->GetChatDlg(QStringLiteral("20002"))->Mode(), 2);
    // ... anybody else in a window of their own, and the search looks them up.
    window->OpenChatFromBrimle(QString::fromLatin1(kOwnId), QStringLiteral("40004"));
    ChatDialog *stranger = window->GetChatDlg(QStringLiteral("40004"));
    QVERIFY(stranger);
    QCOMPARE(stranger->Mode(), 2);
    // The only recorded call is the one for the stranger, with type 6 and an empty text, so
    // opening the friend's chat started no search.
    QCOMPARE(window->calls, QStringList{QStringLiteral("ShowSearchDlg 0 40004 6 0 []")});
}

void TestChatRegistry::advertise_needsThreeParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::newRow("two parts") << "http://a.example/1*http://b.example/2" << QList<QUrl>{};
    QTest::newRow("three parts") << "http://a.example/1*http://b.example/2*http://c.example/3"
                                 << QList<QUrl>{QUrl("http://a.example/1"), QUrl("http://b.example/2"),
                                                QUrl("http://c.example/3")};
    QTest::newRow("empty parts kept")
        << "**http://c.example/3*x" << QList<QUrl>{QUrl(), QUrl(), QUrl("http://c.example/3")};
}

void TestChatRegistry::advertise_needsThreeParts()
{
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, urls);
    auto window = MakeWindow();
    AddFriends(*window, {"20002", "20003"});
    AddRoom(*window, 501, 0);
    // Two chat windows and a room chat window are open, so an update that stopped at the first
    // window or skipped the rooms would show.
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20003")), 0);
    window->showCurRoomChats(QStringLiteral("501"), true);
    window->UpdateAdvertiseUrls(text);
    QCOMPARE(window->GetChatDlg(QStringLiteral("20002"))->AdvertiseUrls(), urls);
    QCOMPARE(window->GetChatDlg(QStringLiteral("20003"))->AdvertiseUrls(), urls);
    QCOMPARE(window->GetRoomChatDlg(QStringLiteral("501"))->AdvertiseUrls(), urls);
}

// The shown page decides first, and the kind counts only on the sessions page, where 0 means a
// room and 1 a person. The other rows pass the kind that would mean the opposite there: the rooms
// page opens room 501 despite kind 1, and the friends page looks for a person "501" despite kind 0
// and finds none.
void TestChatRegistry::search_pageDecidesRoomOrPerson_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("chatOpens");
    QTest::addColumn<bool>("roomOpens");

    QTest::newRow("rooms page, room") << int(TabPageWidget::PageRooms) << "501" << 1 << false << true;
    QTest::newRow("friends page, the room's id")
        << int(TabPageWidget::PageFriends) << "501" << 0 << false << false;
    QTest::newRow("friends page, friend") << int(TabPageWidget::PageFriends) << "20002" << 0 << true << false;
    QTest::newRow("sessions, kind 0") << int(TabPageWidget::PageSessions) << "501" << 0 << false << true;
    QTest::newRow("sessions, kind 1") << int(TabPageWidget::PageSessions) << "20002" << 1 << true << false;
    QTest::newRow("lottery page") << int(TabPageWidget::PageLottery) << "20002" << 0 << true << false;
}

void TestChatRegistry::search_pageDecidesRoomOrPerson()
{
    QFETCH(int, page);
    QFETCH(QString, id);
    QFETCH(int, kind);
    QFETCH(bool, chatOpens);
    QFETCH(bool, roomOpens);
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    AddRoom(*window, 501, 0);
    window->TabPages()->ShowPage(page);
    window->OpenChatFromSearch(id, kind);
    // Leaving the search mode is the first recorded call, even when nothing opens afterwards.
    // value(0) yields an empty text for an empty list, so a missing call fails the comparison
    // instead of asserting.
    QCOMPARE(window->calls.value(0), QStringLiteral("ExitSearchMode"));
    QCOMPARE(window->GetChatDlg(id) != nullptr, chatOpens);
    QCOMPARE(window->IsRoomChatDlgOpen(id), roomOpens);
}

void TestChatRegistry::sessions_onePerPartnerNewestFirstAtMostThirty()
{
    auto window = MakeWindow();
    QStringList row = SessionRow(QStringLiteral("20002"));
    window->UpdateNearestSession(row);
    QStringList other = SessionRow(QStringLiteral("20003"));
    window->UpdateNearestSession(other);
    QStringList again = SessionRow(QStringLiteral("20002"), QStringLiteral("新名"));
    // Same type and id as the first row but a new alias: the old row is replaced and the new one
    // goes to the front, leaving 20002 before 20003.
    window->UpdateNearestSession(again);
    QCOMPARE(window->GetNearestSessionList().size(), 2);
    QCOMPARE(window->GetNearestSessionList().at(0), again);

    // Seven texts are no row.
    QStringList shortRow = SessionRow(QStringLiteral("20009")).mid(0, 7);
    window->UpdateNearestSession(shortRow);
    QCOMPARE(window->GetNearestSessionList().size(), 2);

    // Two rows plus 29 make 31, one over the limit of 30. The row at the end, 20003, drops out, so
    // 20002 is last and the newest, 30028, is first.
    for (int i = 0; i < 29; ++i) {
        QStringList next = SessionRow(QString::number(30000 + i));
        window->UpdateNearestSession(next);
    }
    const QList<QStringList> rows = window->GetNearestSessionList();
    QCOMPARE(rows.size(), 30);
    QCOMPARE(rows.first().at(1), QStringLiteral("30028"));
    QCOMPARE(rows.last().at(1), QStringLiteral("20002")); // "20003" was the oldest
    // The session page was not shown: nothing was redrawn.
    QVERIFY(window->calls.isEmpty());

    // A list that holds rows keeps them; the shown page is redrawn on a change.
    QList<QStringList> fromDatabase{SessionRow(QStringLiteral("50000"))};
    // The list is not empty, so the rows offered here are ignored; they would fill only an empty
    // list.
    window->SetNearestSessionList(fromDatabase);
    QCOMPARE(window->GetNearestSessionList(), rows);
    window->TabPages()->ShowPage(TabPageWidget::PageSessions);
    window->UpdateNearestSession(row);
    // A single entry: neither the ignored list nor showing the page redrew anything, only the
    // update did.
    QCOMPARE(window->calls, QStringList{QStringLiteral("RefreshNearestSession")});
}

// Checks the list in the window against the rows in the database after a removal and several
// renames. The window lives in an inner block, so it is gone before the global is cleared and the
// database stopped.
void TestChatRegistry::sessions_removeAndRenameStoreBoundValues()
{
    // Declared before the database, so the folder outlives it and is removed last.
    QTemporaryDir dir;
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("REGISTRY_SESSIONS"));
    QVERIFY(db.DBConnect(dir.filePath(QStringLiteral("DBChat.db"))));
    // Ids and aliases with apostrophes stay whole: they are bound, not quoted into the text.
    const QString oddId = QStringLiteral("20'02");
    db.SaveNearestSession(SessionRow(oddId));
    db.SaveNearestSession(SessionRow(QStringLiteral("20003"), QStringLiteral("老王")));
    // The writes are finished before the first select, which would otherwise race with them.
    QVERIFY(db.Flush());
    SetDBSqliteLogin(&db);
    {
        auto window = MakeWindow();
        window->TabPages()->ShowPage(TabPageWidget::PageSessions);
        QList<QStringList> stored;
        db.SelectNearestSessions(30, stored);
        QCOMPARE(stored.size(), 2);
        // The window's list gets only 20003, so the row with the odd id exists in the database
        // alone.
        QList<QStringList> kept{SessionRow(QStringLiteral("20003"), QStringLiteral("老王"))};
        window->SetNearestSessionList(kept);

        // No row of that id in the list: the stored row goes all the same.
        window->RemoveNearestSession(1, oddId);
        QVERIFY(db.Flush());
        QCOMPARE(window->calls, QStringList{QStringLiteral("RefreshNearestSession")});
        // The same list is passed to each select and ends up with just the new result: 2 rows
        // before, 1 now.
        db.SelectNearestSessions(30, stored);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).at(1), QStringLiteral("20003"));

        // The same alias writes nothing.
        const quint64 commits = db.CommitCount();
        window->RenameNearestSession(1, QStringLiteral("20003"), QStringLiteral("老王"));
        QVERIFY(db.Flush());
        QCOMPARE(db.CommitCount(), commits);
        // A rooms' row of the same id is another row.
        window->RenameNearestSession(0, QStringLiteral("20003"), QStringLiteral("群"));
        QVERIFY(db.Flush());
        QCOMPARE(db.CommitCount(), commits);

        // The alias holds two apostrophes and must come back unchanged from both the list and the
        // database.
        window->RenameNearestSession(1, QStringLiteral("20003"), QStringLiteral("O'Neil's"));
        QVERIFY(db.Flush());
        QCOMPARE(window->GetNearestSessionList().at(0).at(2), QStringLiteral("O'Neil's"));
        db.SelectNearestSessions(30, stored);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).at(2), QStringLiteral("O'Neil's"));
    }
    // The global is cleared before the database stops, so nothing can reach it through the global
    // during or after the stop.
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
}

void TestChatRegistry::lifetime_windowClosedFromItsOwnCloseButton_data()
{
    QTest::addColumn<bool>("room");
    QTest::newRow("chat window") << false;
    QTest::newRow("room chat window") << true;
}

// The registry drops the window while the click on the window's own button is still being handled.
// Deleting it right there would free the button under its own handler, so the window is only
// hidden and removed from the map, and its deletion waits for the event loop.
void TestChatRegistry::lifetime_windowClosedFromItsOwnCloseButton()
{
    QFETCH(bool, room);
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    AddRoom(*window, 501, 0);
    // A QPointer turns null when the widget is destroyed, so the test can watch for the deletion
    // without touching freed memory.
    QPointer<QWidget> open;
    QString key;
    if (room) {
        window->showCurRoomChats(QStringLiteral("501"), true);
        open = window->GetRoomChatDlg(QStringLiteral("501"));
    } else {
        window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
        open = window->GetChatDlg(QStringLiteral("20002"));
    }
    QVERIFY(open);
    auto *close = open->findChild<QPushButton *>(QStringLiteral("btnClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Out of the map at once, gone once the event loop has it.
    QVERIFY(!window->GetChatDlg(QStringLiteral("20002")));
    QVERIFY(!window->IsRoomChatDlgOpen(QStringLiteral("501")));
    // Still alive straight after the click, which shows that the deletion is deferred.
    QVERIFY(open);
    QVERIFY(!open->isVisible());
    // Runs the event loop until the deferred deletion has happened.
    QTRY_VERIFY(!open);

    // Opening again makes a new window.
    if (room)
        window->showCurRoomChats(QStringLiteral("501"), true);
    else
        window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    QVERIFY(window->GetChatDlg(QStringLiteral("20002")) || window->IsRoomChatDlgOpen(QStringLiteral("501")));
}

// The picture viewer is shared by the chat and room chat windows: it stays while one of either
// kind is open and goes with the last. Its own close signal drops it too.
void TestChatRegistry::lifetime_lastChatWindowTakesTheShownViewer()
{
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    AddRoom(*window, 501, 0);
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    window->showCurRoomChats(QStringLiteral("501"), true);
    // No picture is needed, since only the viewer's lifetime is tested.
    window->ShowPictrueDlg(QString(), {});
    QPointer<ShowPictrueDialog> viewer = window->PictureViewer();
    QVERIFY(viewer && viewer->isVisible());

    // A room chat window is still open: the viewer stays.
    window->GetChatDlg(QStringLiteral("20002"))->onbtnCloseClicked();
    // Delivers pending deletions, so a viewer already marked for deletion would be gone before the
    // next checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(window->PictureViewer(), viewer.data());
    QVERIFY(viewer);

    // The last one closes from its own button while the viewer shows.
    QTest::mouseClick(window->GetRoomChatDlg(QStringLiteral("501"))->findChild<QPushButton *>("btnClose"),
                      Qt::LeftButton);
    // The registry forgets the viewer at once, while the object itself goes later in the event
    // loop.
    QVERIFY(!window->PictureViewer());
    QTRY_VERIFY(!viewer);

    // The viewer's own close drops it the same way.
    window->ShowPictrueDlg(QString(), {});
    // The first viewer is gone, so the pointer has to be fetched again to watch the new one.
    viewer = window->PictureViewer();
    emit viewer->ClosePictrueDialog();
    QVERIFY(!window->PictureViewer());
    QTRY_VERIFY(!viewer);
}

// An open chat window must not depend on the friend record it was made from, because a new friend
// list can replace that record at any time. The title shows which data the window uses: the old
// name after the list changes, the new one after an explicit update.
void TestChatRegistry::lifetime_packReplacesTheRecordOfAnOpenChat()
{
    auto window = MakeWindow();
    AddFriends(*window, {"20002"});
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    ChatDialog *chat = window->GetChatDlg(QStringLiteral("20002"));
    // A new list replaces (and may free) the record the window was opened with.
    QMap<QString, Friend *> next;
    // Allocated with new and handed over in the map; the test does not delete it.
    auto *renamed = new Friend;
    renamed->getBascInfo()->SetZqId(QStringLiteral("20002"));
    renamed->getBascInfo()->SetNickName(QStringLiteral("新名字"));
    renamed->setGroupId(1);
    next.insert(QStringLiteral("20002"), renamed);
    // Pack 4 is the only pack of its list, so the window's friends are replaced rather than added
    // to.
    window->HandleSaveFriendListMap(next, 4);
    // The window keeps working on its own copy, and takes the new record.
    QCOMPARE(chat->TitleText(), QStringLiteral("友20002"));
    // The record is a new object but its id is the same, and the registry goes by id, so the open
    // window is found again.
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    QCOMPARE(window->GetChatDlg(QStringLiteral("20002")), chat);
    // The record is fetched anew by id, as a pointer taken before the list changed may no longer
    // be valid.
    window->UpdateChatPeerInfo(window->GetFriendById(QStringLiteral("20002")));
    QCOMPARE(chat->TitleText(), QStringLiteral("新名字"));
    QTest::mouseClick(chat->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    // Only the lookup is used here: after the click, chat points to a window that is waiting for
    // its deletion.
    QVERIFY(!window->GetChatDlg(QStringLiteral("20002")));
}

QTEST_MAIN(TestChatRegistry)
#include "tst_chatregistry.moc"
