// The recent-session page: the time column against the server's clock,
// which rows are listed (friends and rooms that still exist, no gaps),
// chats with non-friends listed but not stored, the thirty newest partners
// kept, the empty page, and what a double click, the right button and
// "查看好友资料" reach.

#include "../chat/chatwindowfixture.h"

#include "sessions/cnearestdlg.h"

#include "capturedlog.h"
#include "testclock.h"

#include <QAction>
#include <QLabel>

using namespace ChatFixture;

namespace {

// Each override writes one text line and returns without calling the base class, so a double click
// or menu request leaves a record here and opens none of the real room, menu or information
// windows.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // Calls are kept in the order they arrive, which lets a test read the latest with last() and
    // detect an extra call by the size.
    QStringList calls;

    void showCurRoomChats(const QString &roomId, bool plain) override
    {
        // The bool is formatted as a number, so a call for room 501 with plain set is recorded as
        // "showCurRoomChats 501 1".
        calls << QStringLiteral("showCurRoomChats %1 %2").arg(roomId).arg(plain);
    }
    void ShowSessionMenu(int kind, QString id) override
    {
        calls << QStringLiteral("ShowSessionMenu %1 %2").arg(kind).arg(id);
    }
    void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow) override
    {
        // The window pointer is reduced to 0 or 1 because an address could not be compared with a
        // fixed text. The user is dereferenced, so it must not be null.
        calls << QStringLiteral("OpenUserInfoDlg %1 %2 %3 %4")
                     .arg(user->GetZqId())
                     .arg(type)
                     .arg(roomId)
                     .arg(roomWindow != nullptr);
    }
};

// Builds one session record of eight texts in the order the main window's list uses: type, id,
// alias, author, time, content and two more. Type "1" stands for a friend and "0" for a room; the
// id sits at index 1.
QStringList Row(const QString &type, const QString &id, const QString &alias, const QString &time,
                const QString &content = QStringLiteral("<p>hi</p>"))
{
    return {type, id, alias, QStringLiteral("作者"), time, content, QStringLiteral("3"), QStringLiteral("0")};
}

} // namespace

class TestCNearestDlg : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init()
    {
        SetUp();
        // Recording() depends on this factory: its cast is unchecked, so a window of another type
        // would make every read of calls undefined.
        makeWindow = [](MainWindowHooks hooks, MainWindow::Timing timing) {
            return new RecordingWindow(nullptr, hooks, timing);
        };
        m_clock = std::make_unique<TestClock>(7000);
        // 2025-12-14 18:00:00 on this machine's clock.
        m_config->SetServerTime(quint32(QDateTime(QDate(2025, 12, 14), QTime(18, 0)).toSecsSinceEpoch()));
        // The tick equals the test clock's start value, so no time has passed since the server
        // time was set. Advancing by 86400000 ms then moves the server's clock by exactly one day,
        // to 2025-12-15 18:00.
        m_config->SetServerTimeTick(7000);
    }
    void cleanup()
    {
        m_clock.reset();
        TearDown();
    }

    void transitionTime_data();
    void transitionTime();
    void rows_onlyExistingPartnersWithoutGaps();
    void rows_nonFriendListedNotStored();
    void rows_thirtyFirstPartnerDropsTheOldest();
    void rows_noSessionsShowsTheLabel();
    void actions_openMenuAndInformation();

private:
    RecordingWindow *Recording() { return static_cast<RecordingWindow *>(Window()); }
    void AddRoom(int roomId)
    {
        // The change is made on a copy of the current map, which is handed back whole, so rooms
        // added by an earlier call stay in it.
        QMap<int, _STROOMINFOOFUSER_RESP_> rooms = Window()->GetRoomInfoMap();
        _STROOMINFOOFUSER_RESP_ room;
        room.SetValue(roomId, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("群%1").arg(roomId), 0, 1, 1,
                      1, QString(), 0);
        rooms.insert(roomId, room);
        Window()->HandleSaveTarnelMap(rooms);
    }

    std::unique_ptr<TestClock> m_clock;
};

// Each row gives a message time, how far the clock moves on, and the expected text, measured
// against a server time of 2025-12-14 18:00.
void TestCNearestDlg::transitionTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<quint32>("advanceMs");
    QTest::addColumn<QString>("shown");
    // The same day gives hours and minutes, the same year gives month and day, and an older year
    // gives the full date.
    QTest::newRow("today") << QStringLiteral("2025-12-14 09:05:33") << 0u << QStringLiteral("09:05");
    QTest::newRow("earlier this year")
        << QStringLiteral("2025-03-02 09:05:33") << 0u << QStringLiteral("03-02");
    QTest::newRow("an earlier year") << QStringLiteral("2024-12-14 09:05:33") << 0u
                                     << QStringLiteral("2024-12-14");
    // The server's clock runs on with the tick: a day later it is another day.
    QTest::newRow("next day by the tick")
        << QStringLiteral("2025-12-14 09:05:33") << 86400000u << QStringLiteral("12-14");
    // The text lacks the last digit of the seconds, so it is 18 characters instead of 19. The
    // expected result is empty, which also tells the test to look for the error in the log.
    QTest::newRow("18 characters") << QStringLiteral("2025-12-14 09:05:3") << 0u << QString();
}

void TestCNearestDlg::transitionTime()
{
    QFETCH(QString, time);
    QFETCH(quint32, advanceMs);
    QFETCH(QString, shown);
    m_clock->Advance(advanceMs);
    CNearestDlg page(nullptr);
    // The scope opens before the conversion so that a message logged during it is caught.
    CapturedLog::Scope log;
    QCOMPARE(page.TransitionTime(time), shown);
    // The comparison works in both directions: the bad time must log the error, and the four good
    // ones must not.
    QCOMPARE(log.Contains(QStringLiteral("Time is Error")), shown.isEmpty());
}

void TestCNearestDlg::rows_onlyExistingPartnersWithoutGaps()
{
    AddFriends({{QStringLiteral("20002"), QStringLiteral("老王")}});
    // Friend 20002 and room 501 are the two partners that exist. 29999 and 777 below have session
    // records but no friend or room behind them.
    AddRoom(501);
    // Oldest first in, so the newest is on top.
    for (const QStringList &row : {Row("1", "29999", "删掉的好友", "2025-12-14 08:00:00"),
                                   Row("0", "501", "群501", "2025-12-14 09:00:00", "<p>开奖了</p>"),
                                   Row("0", "777", "退了的群", "2025-12-14 10:00:00"),
                                   Row("1", "20002", "老王", "2025-12-13 11:00:00", "<p>明天见</p>")}) {
        // The loop variable is const, so the main window is given a copy it may change.
        QStringList copy = row;
        Window()->UpdateNearestSession(copy);
    }
    CNearestDlg page(Window());
    page.RefreshNearestSession();
    // From newest to oldest the records are 20002, 777, 501 and 29999. Dropping 777 and 29999 must
    // leave rows 0 and 1, with no blank row where 777 stood.
    QCOMPARE(page.count(), 2);
    // This record has the earliest date of the four, yet it comes first: the position follows the
    // order of the updates, not the time inside the record.
    QCOMPARE(page.item(0)->data(CNearestDlg::RoleId).toString(), QStringLiteral("20002"));
    QCOMPARE(page.item(0)->data(CNearestDlg::RoleType).toInt(), 1);
    QCOMPARE(page.RowTexts(0).mid(0, 2), (QStringList{QStringLiteral("老王"), QStringLiteral("12-13")}));
    QVERIFY(page.RowTexts(0).at(2).contains(QStringLiteral("明天见")));
    QCOMPARE(page.item(1)->data(CNearestDlg::RoleId).toString(), QStringLiteral("501"));
    QCOMPARE(page.RowTexts(1).at(1), QStringLiteral("09:00"));
    // A room's extract names the sender.
    QVERIFY(page.RowTexts(1).at(2).contains(QStringLiteral("作者 : 开奖了")));
    QVERIFY(!page.NoSessionLabel()->isVisible());
}

void TestCNearestDlg::rows_nonFriendListedNotStored()
{
    AddFriends({{QStringLiteral("20002"), QStringLiteral("老王")}});
    Friend *stranger = nullptr;
    // AddStranger hands the new entry back through its second argument, so it has to succeed
    // before the pointer is used.
    QVERIFY(Window()->AddStranger(QStringLiteral("40004"), stranger));
    stranger->getBascInfo()->SetNickName(QStringLiteral("路人甲"));
    {
        ChatDialog chat(stranger, Window(), 2);
        chat.HandleChatBuffer(
            ChatBuffer(QStringLiteral("40004"), QStringLiteral("2025-12-14 17:59:00"), "<p>你好</p>"));
    }
    {
        // This message is stamped a minute before the stranger's but arrives after it, so the
        // friend is expected on top.
        ChatDialog chat(Window()->GetFriendById(QStringLiteral("20002")), Window(), 0);
        chat.HandleChatBuffer(
            ChatBuffer(QStringLiteral("20002"), QStringLiteral("2025-12-14 17:58:00"), "<p>在</p>"));
    }
    CNearestDlg page(Window());
    page.RefreshNearestSession();
    QCOMPARE(page.count(), 2);
    QCOMPARE(page.item(0)->data(CNearestDlg::RoleId).toString(), QStringLiteral("20002"));
    QCOMPARE(page.item(1)->data(CNearestDlg::RoleId).toString(), QStringLiteral("40004"));
    // The last field of the stranger's record reads "4", where the records built by Row() carry
    // "0".
    QCOMPARE(Window()->GetNearestSessionList().at(1).at(7), QStringLiteral("4"));
    // The flush comes before the query so that pending writes are in the table; otherwise a
    // missing stranger could merely mean that nothing had been written yet.
    QVERIFY(m_db->Flush());
    QList<QStringList> stored;
    m_db->SqlSelect(QStringLiteral("SELECT userid FROM NearestSession"), stored);
    QCOMPARE(stored, QList<QStringList>{QStringList{QStringLiteral("20002")}});
}

void TestCNearestDlg::rows_thirtyFirstPartnerDropsTheOldest()
{
    QList<QPair<QString, QString>> friends;
    for (int i = 1; i <= 31; ++i)
        friends << qMakePair(QString::number(30000 + i), QStringLiteral("好友%1").arg(i));
    AddFriends(friends);
    // One message from each partner through its chat window, a minute apart.
    const auto receive = [this](int partner, int minute) {
        const QString id = QString::number(30000 + partner);
        ChatDialog chat(Window()->GetFriendById(id), Window(), 0);
        chat.HandleChatBuffer(ChatBuffer(
            id,
            QStringLiteral("2025-12-14 %1:%2:00").arg(10 + minute / 60).arg(minute % 60, 2, 10, QChar('0')),
            QStringLiteral("<p>第%1句</p>").arg(partner).toUtf8()));
    };
    // If the flush fails the result stays empty, so the size checks fail instead of passing on old
    // rows.
    const auto storedIds = [this] {
        QList<QStringList> rows;
        if (m_db->Flush())
            m_db->SqlSelect(QStringLiteral("SELECT userid FROM NearestSession"), rows);
        QStringList ids;
        for (const QStringList &row : rows)
            ids << row.value(0);
        return ids;
    };
    // Thirty partners fill the list exactly; nothing may be dropped yet, in memory or in the
    // table.
    for (int i = 1; i <= 30; ++i)
        receive(i, i);
    QCOMPARE(Window()->GetNearestSessionList().size(), 30);
    QCOMPARE(storedIds().size(), 30);

    receive(31, 31);
    const QList<QStringList> listed = Window()->GetNearestSessionList();
    // The list drops 30001 as soon as the 31st partner arrives, leaving 30031 first and 30002
    // last.
    QCOMPARE(listed.size(), 30);
    QCOMPARE(listed.first().value(1), QStringLiteral("30031"));
    QCOMPARE(listed.last().value(1), QStringLiteral("30002"));
    CNearestDlg page(Window());
    page.RefreshNearestSession();
    QCOMPARE(page.count(), 30);
    QCOMPARE(page.item(0)->data(CNearestDlg::RoleId).toString(), QStringLiteral("30031"));
    for (int row = 0; row < page.count(); ++row)
        QVERIFY(page.item(row)->data(CNearestDlg::RoleId).toString() != QStringLiteral("30001"));

    // The table lets the oldest go at the next save.
    receive(5, 32);
    // Partner 5 was already listed, so its new message triggers a save without adding anyone. The
    // table must now match the list: thirty rows, with 30031 in and 30001 out.
    const QStringList stored = storedIds();
    QCOMPARE(stored.size(), 30);
    QVERIFY(!stored.contains(QStringLiteral("30001")));
    QVERIFY(stored.contains(QStringLiteral("30031")));
}

void TestCNearestDlg::rows_noSessionsShowsTheLabel()
{
    CNearestDlg page(Window());
    page.resize(280, 400);
    // A child widget counts as visible only when its parent is shown, so the label check below
    // needs the page on screen.
    page.show();
    page.RefreshNearestSession();
    page.PlaceNoSessionLabel();
    QCOMPARE(page.count(), 0);
    QVERIFY(page.NoSessionLabel()->isVisible());
    QCOMPARE(page.NoSessionLabel()->text(), QStringLiteral("暂时没有会话"));
    QCOMPARE(page.NoSessionLabel()->geometry(), page.rect());
}

void TestCNearestDlg::actions_openMenuAndInformation()
{
    AddFriends({{QStringLiteral("20002"), QStringLiteral("老王")}});
    AddRoom(501);
    // The room goes in first and the friend second, which makes the friend row 0 and the room row
    // 1 in the steps below.
    for (const QStringList &row : {Row("0", "501", "群501", "2025-12-14 09:00:00"),
                                   Row("1", "20002", "老王", "2025-12-14 10:00:00")}) {
        QStringList copy = row;
        Window()->UpdateNearestSession(copy);
    }
    CNearestDlg page(Window());
    page.resize(280, 400);
    page.show();
    page.RefreshNearestSession();
    QCOMPARE(page.count(), 2);

    // GetChatDlg is not overridden by the recording window, so the friend's double click is
    // checked by the chat window it really opens, the room's by the recorded call.
    page.ItemDBClick(page.item(0));
    QVERIFY(Window()->GetChatDlg(QStringLiteral("20002")));
    page.ItemDBClick(page.item(1));
    QCOMPARE(Recording()->calls.last(), QStringLiteral("showCurRoomChats 501 1"));

    page.RightItemMenu(page.visualItemRect(page.item(1)).center());
    QCOMPARE(Recording()->calls.last(), QStringLiteral("ShowSessionMenu 0 501"));
    // One action serves both kinds of row: opening the menu changes its text and its target. After
    // the second right click it therefore acts on friend 20002.
    QCOMPARE(page.InfoAction()->text(), QStringLiteral("查看群资料"));
    page.RightItemMenu(page.visualItemRect(page.item(0)).center());
    QCOMPARE(Recording()->calls.last(), QStringLiteral("ShowSessionMenu 1 20002"));
    QCOMPARE(page.InfoAction()->text(), QStringLiteral("查看好友资料"));
    // Opening the chat above may have sent packets of its own, so the record is emptied before the
    // action runs.
    sent.clear();
    page.InfoAction()->trigger();
    QCOMPARE(SentOf(11).size(), 1);
    const QByteArray body = SentOf(11).at(0).body;
    // The request starts with two text fields of 12 bytes each: the user's own id at offset 0 and
    // the id asked about at offset 12.
    QCOMPARE(LeReader(body, 0).text(12), QByteArray(kOwnId));
    QCOMPARE(LeReader(body, 12).text(12), QByteArray("20002"));
    QCOMPARE(Recording()->calls.last(), QStringLiteral("OpenUserInfoDlg 20002 1 0 0"));
    // Nothing under the point: no menu.
    const int before = Recording()->calls.size();
    page.RightItemMenu(QPoint(5, 390));
    QCOMPARE(Recording()->calls.size(), before);
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestCNearestDlg)
#include "tst_cnearestdlg.moc"
