// The match list under a search box, on a real main window: each search over
// its collection (order, case, the brand name, choose mode, malformed
// sessions), the shortened times, the chat-text preview (which reads no
// resource of stored markup), the current row and the keys, and what opening
// a row does in each mode; friend, room, member and session rows hold no
// widgets and draw as the row widgets they replace did.

#include "search/showsearchcontent.h"

#include "chat/chatdialog.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "lottery/drawitemcontent.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "testclock.h"

#include <QDateTime>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;

// A room creation window as the list sees it: the invited members and the friends added.
class FakeChooser : public QObject, public ISearchChooser
{
public:
    // Keyed by user id. The tests leave the values at their defaults because the key alone decides
    // who is left out.
    QMap<QString, _st_RoomUser> invited;
    // Ids in the order they were passed to addFriend, so a test sees both which friend was added
    // and how often.
    QStringList added;
    QMap<QString, _st_RoomUser> GetInviteUserMap() const override { return invited; }
    void addFriend(QString id) override { added << id; }
};

// A friend, room or member row as the list carried it as a widget on its item: picture, name and
// grey second text, drawn by the widget. The delegate's rows must look the same.
class WidgetRow : public QWidget
{
public:
    // The name is drawn as given, so a caller that wants it elided must do that first. The picture
    // should already be fitted to 20 by 20.
    WidgetRow(const QString &name, const QString &second, const QPixmap &head, QWidget *parent)
        : QWidget(parent), m_name(name), m_second(second), m_head(head), m_font(QStringLiteral("微软雅黑"), 9)
    {
    }

protected:
    // Lays the row out from left to right: picture at 3, name at 26, second text just behind the
    // name. The comparison is pixel by pixel, so every offset, colour and font here is part of
    // what the list's own rows must match.
    void paintEvent(QPaintEvent *) override
    {
        const QFontMetrics metrics(m_font);
        QPainter painter(this);
        const int top = (height() - 20) / 2;
        // Without a picture its place stays empty; the name does not move left.
        if (!m_head.isNull()) {
            painter.save();
            // A picture brush is laid out from the painter's origin. Moving the origin to the
            // picture's corner makes the brush start there too; drawing at an offset instead would
            // show the picture shifted and repeated inside the rounded square.
            painter.translate(3, top);
            const QBrush brush(m_head);
            painter.setBrush(brush);
            // The outline is drawn with the picture as well, so no line in another colour
            // surrounds it.
            painter.setPen(QPen(brush, 0));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(QRect(0, 0, 20, 20), 4, 4, Qt::AbsoluteSize);
            // Drops the moved origin, the brush and the antialiasing before the texts are drawn.
            painter.restore();
        }
        // The rectangle is exactly as wide as the name, because the second text is placed from its
        // right edge.
        const QRect nameRect(26, 0, metrics.horizontalAdvance(m_name), height());
        painter.setFont(m_font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, m_name);
        painter.setPen(QColor(0x6f, 0x6f, 0x6f));
        // right() is the last pixel inside the rectangle. A name 40 wide covers 26 to 65, so the
        // second text starts at 69.
        painter.drawText(QRect(nameRect.right() + 4, 0, metrics.horizontalAdvance(m_second), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_second);
    }

private:
    QString m_name;
    QString m_second;
    QPixmap m_head;
    QFont m_font;
};

// Keeps the proportions: a 24 by 24 picture becomes 20 by 20, a 40 by 20 one becomes 20 by 10.
// scaled() uses its fast method by default, and a smoother one would change pixels in the
// comparison.
QPixmap FittedHead(const QPixmap &picture)
{
    return picture.scaled(20, 20, Qt::KeepAspectRatio);
}

// Builds a complete entry of eight fields in the order the window stores them: type, id, name,
// sender, time and message, then two fixed ones. Type 0 is a room and 1 a person. The tests use
// field 6 as the picture number.
QStringList SessionRow(int type, const QString &id, const QString &name, const QString &sender,
                       const QString &time, const QString &html)
{
    return {QString::number(type), id, name, sender, time, html, QStringLiteral("1"), QStringLiteral("0")};
}

} // namespace

// Every test starts from the same small set of friends, rooms and sessions, built by init on a
// real main window. The lists of expected ids refer to that set, so a change in init means
// checking the data tables too.
class TestShowSearchContent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void search_matchesInCollectionOrder_data();
    void search_matchesInCollectionOrder();
    void friends_brandNameShownByNickAndChooseModeLeavesInvitedOut();
    void sessions_previewAndMalformedEntries();
    void htmlToPlainText_data();
    void htmlToPlainText();
    void htmlToPlainText_remotePictureMakesNoRequest();
    void transitionTime_data();
    void transitionTime();
    void keys_currentRowAndEnds();
    void open_byMode();
    void ownerMode_ownRowDoesNothing();
    void manyMatches_noRowWidgets_data();
    void manyMatches_noRowWidgets();
    void rows_drawAsTheirRowWidgets_data();
    void rows_drawAsTheirRowWidgets();

private:
    // Reads the ids from the rows in the order shown, so comparing the result also checks the
    // sorting.
    QStringList Ids() const;
    /** @brief Runs the search a table row names: friends, rooms or sessions. */
    void Search(const QString &what, const QString &keyword);

    MainWindowFixture m_fx;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<MainWindow> m_window;
    // Declared after the window it is built on, so it would also be destroyed before it.
    std::unique_ptr<ShowSearchContent> m_list;
};

// Fills the window's collections first and then has the list fetch them. The list searches what
// its Update calls took over, so a test that changes a collection later must call the matching one
// again.
void TestShowSearchContent::init()
{
    m_fx.SetUp();
    // The clock and the tick noted with the server time are both 7000, so no time has passed since
    // and today is 8 March 2015 for the shortened times.
    m_clock = std::make_unique<TestClock>(7000);
    g_LoginUserConfig->SetServerTime(quint32(QDateTime(QDate(2015, 3, 8), QTime(18, 0)).toSecsSinceEpoch()));
    g_LoginUserConfig->SetServerTimeTick(7000);
    m_window = m_fx.MakeWindow();
    m_window->InitLoginUserUI();
    MainWindowFixture::AddFriends(*m_window, {{QStringLiteral("20001"), QStringLiteral("张三")},
                                              {QStringLiteral("20002"), QStringLiteral("小强")},
                                              {QStringLiteral("20003"), QStringLiteral("Ab")}});
    // Gives 小强 the brand name as remark, for the checks that such a friend is found and shown by
    // nick.
    m_window->GetFriendById(QStringLiteral("20002"))->getBascInfo()->SetRemark(QStringLiteral("zq"));
    _STROOMINFOOFUSER_RESP_ numbered = MainWindowFixture::Room(302);
    // A room number that differs from the room id, so a search by number can be told from one by
    // id.
    numbered.nRoomNum = 888;
    MainWindowFixture::AddRooms(*m_window, {MainWindowFixture::Room(301), numbered});
    // Four entries, two of them usable: a person without a message and a room with two paragraphs.
    // The third has only six fields and the last a time without hours, and neither may become a
    // row.
    QList<QStringList> sessions{
        SessionRow(1, QStringLiteral("20001"), QStringLiteral("张三"), QString(""),
                   QStringLiteral("2015-03-08 09:05:33"), QString("")),
        SessionRow(0, QStringLiteral("301"), QStringLiteral("群301"), QStringLiteral("李四"),
                   QStringLiteral("2015-02-01 10:00:00"), QStringLiteral("<p>第一行</p><p>第二行</p>")),
        {QStringLiteral("1"), QStringLiteral("20009"), QStringLiteral("短"), QString(), QString(), QString()},
        SessionRow(1, QStringLiteral("20003"), QStringLiteral("Ab"), QString(""),
                   QStringLiteral("2015-03-08"), QStringLiteral("x")),
    };
    m_window->SetNearestSessionList(sessions);
    m_list = std::make_unique<ShowSearchContent>(m_window.get());
    m_list->resize(400, 300);
    m_list->UpdateFriendMap();
    m_list->UpdateRoomMap();
    m_list->UpdateLotteryMap();
    m_list->UpdateNearestSessionList();
}

// The list goes before the window it was built on, and the fixture is taken down when neither is
// left.
void TestShowSearchContent::cleanup()
{
    m_list.reset();
    m_window.reset();
    m_clock.reset();
    m_fx.TearDown();
}

// Any name other than friends and rooms runs the session search, so a misspelt table row would end
// up there.
void TestShowSearchContent::Search(const QString &what, const QString &keyword)
{
    if (what == QLatin1String("friends"))
        m_list->SearchFriends(keyword);
    else if (what == QLatin1String("rooms"))
        m_list->SearchRooms(keyword);
    else
        m_list->SearchNearestSession(keyword);
}

QStringList TestShowSearchContent::Ids() const
{
    QStringList ids;
    QListWidget *list = m_list->GetListWidget();
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(Qt::UserRole).toString();
    return ids;
}

void TestShowSearchContent::search_matchesInCollectionOrder_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("friends: empty matches all") << "friends"
                                                << "" << QStringList{"20001", "20002", "20003"};
    // The friend is called Ab, so a search that ignored case would find 20003.
    QTest::newRow("friends: case-sensitive") << "friends"
                                             << "ab" << QStringList{};
    QTest::newRow("friends: by name") << "friends"
                                      << "Ab" << QStringList{"20003"};
    // Part of an id is enough: 2000 is contained in all three.
    QTest::newRow("friends: by id") << "friends"
                                    << "2000" << QStringList{"20001", "20002", "20003"};
    // The remark of 20002 is the brand name, so the nick has to be what matches.
    QTest::newRow("friends: brand name by nick") << "friends"
                                                 << "小强" << QStringList{"20002"};
    QTest::newRow("friends: brand name itself not") << "friends"
                                                    << "zq" << QStringList{};
    QTest::newRow("rooms: by name") << "rooms"
                                    << "群" << QStringList{"301", "302"};
    // Room 302 is found by its number 888, which appears in neither its id nor its name.
    QTest::newRow("rooms: by number") << "rooms"
                                      << "888" << QStringList{"302"};
    QTest::newRow("rooms: by id") << "rooms"
                                  << "301" << QStringList{"301"};
    // 20009 has fewer than 7 fields, 20003 a time of 10 characters.
    QTest::newRow("sessions: empty") << "sessions"
                                     << "" << QStringList{"20001", "301"};
    QTest::newRow("sessions: by name") << "sessions"
                                       << "群" << QStringList{"301"};
    QTest::newRow("sessions: no match") << "sessions"
                                        << "无" << QStringList{};
}

void TestShowSearchContent::search_matchesInCollectionOrder()
{
    QFETCH(QString, what);
    QFETCH(QString, keyword);
    QFETCH(QStringList, ids);
    // A previous search's rows never stay.
    m_list->SearchRooms(QString());
    // Leaves three friend rows behind, so an expected empty result also proves that the old rows
    // were removed.
    m_list->SearchFriends(QString());
    Search(what, keyword);
    QCOMPARE(Ids(), ids);
}

void TestShowSearchContent::friends_brandNameShownByNickAndChooseModeLeavesInvitedOut()
{
    m_list->SearchFriends(QStringLiteral("20002"));
    QListWidget *list = m_list->GetListWidget();
    QCOMPARE(list->count(), 1);
    // This role holds the name the row shows, here the nick although a remark is set.
    QCOMPARE(list->item(0)->data(Qt::UserRole + 2).toString(), QStringLiteral("小强"));
    QCOMPARE(m_list->ShownName(0), QStringLiteral("小强"));

    FakeChooser chooser;
    chooser.invited.insert(QStringLiteral("20001"), _st_RoomUser());
    m_list->SetChooseMode(true, &chooser);
    // Takes over the invited members from the chooser; the search after it leaves them out.
    m_list->UpdateChosenMap();
    m_list->SearchFriends(QString());
    QCOMPARE(Ids(), (QStringList{"20002", "20003"}));
    // The signals are emitted directly, so the list need not be shown or hit with a mouse. With
    // 20001 left out, row 1 is 20003.
    emit list->itemClicked(list->item(1));
    QCOMPARE(m_list->GetChosenUserId(), QStringLiteral("20003"));
    // In choose mode a double click hands the friend to the chooser, and no chat may open.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(chooser.added, QStringList{"20002"});
    QVERIFY(!m_window->GetChatDlg(QStringLiteral("20002")));
}

void TestShowSearchContent::sessions_previewAndMalformedEntries()
{
    m_list->show(); // the rows elide against the shown list's width
    // Starts before the search, because the bad time is reported while the rows are being made.
    LogScope log;
    m_list->SearchNearestSession(QString());
    QVERIFY(log.Contains(QStringLiteral("Time is Error")));
    QListWidget *list = m_list->GetListWidget();
    QCOMPARE(list->count(), 2);
    // An entry with an empty message shows this fixed text instead of a blank line.
    QCOMPARE(m_list->ShownSecondText(0), QStringLiteral("暂时没有会话"));
    // A room's preview begins with the sender, and the break between its two paragraphs becomes a
    // single space.
    QCOMPARE(m_list->ShownSecondText(1), QStringLiteral("李四 : 第一行 第二行"));
    // This role holds the session type: 0 for the room in row 1, 1 for the person in row 0.
    QCOMPARE(list->item(1)->data(Qt::UserRole + 1).toInt(), 0);
    QCOMPARE(list->item(0)->data(Qt::UserRole + 1).toInt(), 1);
}

void TestShowSearchContent::htmlToPlainText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("plain");
    // The sender is given but must not appear, because the type is a person's.
    QTest::newRow("person") << 1 << "<p>你好</p>"
                            << "李四"
                            << "你好";
    // The line break, the tab and the paragraph end each become one space.
    QTest::newRow("room with breaks") << 0 << "<p>a<br/>b\tc</p><p>d</p>"
                                      << "李四"
                                      << "李四 : a b c d";
    QTest::newRow("empty person") << 1 << ""
                                  << ""
                                  << "";
    // A null sender differs from an empty one: the message comes back with its markup untouched.
    QTest::newRow("null sender unchanged") << 0 << "<b>x</b>" << QString() << "<b>x</b>";
}

// The message is both input and result, as the function changes it in place.
void TestShowSearchContent::htmlToPlainText()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, sender);
    QFETCH(QString, plain);
    ShowSearchContent::HtmlToPlainText(type, message, sender);
    QCOMPARE(message, plain);
}

// Chat text can name a picture on a server, and making the preview must not fetch it. A local
// server stands in for that one and notices a connection.
void TestShowSearchContent::htmlToPlainText_remotePictureMakesNoRequest()
{
    QTcpServer server;
    // Listens on a port the system picks, which the message below then names.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QString message =
        QStringLiteral("<p>看<img src=\"http://127.0.0.1:%1/a.png\"/></p>").arg(server.serverPort());
    ShowSearchContent::HtmlToPlainText(1, message, QStringLiteral("李四"));
    // Only the start is checked, so whatever is left in the picture's place does not matter.
    QVERIFY(message.startsWith(QStringLiteral("看")));
    // Waits up to 300 ms, since a request started in the background could arrive after the
    // function has returned.
    QVERIFY(!server.waitForNewConnection(300));
}

// Today is the day set in init: a time from today shows hours and minutes, one from this year
// month and day, an older one the full date. The last day of 2014 shows that the calendar year
// counts, not the distance in days.
void TestShowSearchContent::transitionTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("today") << "2015-03-08 09:05:33"
                           << "09:05";
    QTest::newRow("this year") << "2015-02-01 10:00:00"
                               << "02-01";
    QTest::newRow("earlier year") << "2014-12-31 23:00:00"
                                  << "2014-12-31";
    // Without hours the text cannot be shortened, so the result is empty.
    QTest::newRow("date only") << "2015-03-08"
                               << "";
}

void TestShowSearchContent::transitionTime()
{
    QFETCH(QString, time);
    QFETCH(QString, shown);
    LogScope log;
    QCOMPARE(ShowSearchContent::TransitionTime(time), shown);
    // Holds in both directions: the error is logged for the unusable time and for none of the good
    // ones.
    QCOMPARE(log.Contains(QStringLiteral("Time is Error")), shown.isEmpty());
}

// Walks through the keys in one sequence, so each step depends on the row the step before left
// current.
void TestShowSearchContent::keys_currentRowAndEnds()
{
    QListWidget *list = m_list->GetListWidget();
    // Hands the event straight to the list, so no keyboard focus is needed.
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        m_list->HandleKeyPress(&event);
    };
    m_list->SearchFriends(QStringLiteral("张"));
    QCOMPARE(list->count(), 1);
    // A single match is not made current, so the Return that follows has no row to open.
    QCOMPARE(list->currentRow(), -1);
    press(Qt::Key_Return);
    QVERIFY(!m_window->GetChatDlg(QStringLiteral("20001")));

    m_list->SearchFriends(QString());
    // With several matches the first row is current at once.
    QCOMPARE(list->currentRow(), 0);
    press(Qt::Key_Up);
    QCOMPARE(list->currentRow(), 0);
    // Three presses from row 0 in a list of three: the third has nowhere to go and the row stays
    // 2.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 2);
    press(Qt::Key_Up);
    QCOMPARE(list->currentRow(), 1);
    // A key without a meaning here leaves the current row alone.
    press(Qt::Key_A);
    QCOMPARE(list->currentRow(), 1);
    // Row 1 is 20002, so this opens the chat of the current row and not of the first one.
    press(Qt::Key_Return);
    QVERIFY(m_window->GetChatDlg(QStringLiteral("20002")));
    m_window->RegisterChatDlg(QStringLiteral("20002"), nullptr);
}

void TestShowSearchContent::open_byMode()
{
    // A recent person session opens that person's chat.
    m_list->SearchNearestSession(QStringLiteral("张"));
    QListWidget *list = m_list->GetListWidget();
    QCOMPARE(list->count(), 1);
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(m_window->GetChatDlg(QStringLiteral("20001")));
    m_window->RegisterChatDlg(QStringLiteral("20001"), nullptr);
    // Opening a row must not change the list's mode.
    QCOMPARE(m_list->ListMode(), int(ShowSearchContent::ModeSessions));
}

// With an owner, the list reports the chosen member by signal instead of opening a chat. The
// user's own row is listed and counted, but choosing it reports nothing.
void TestShowSearchContent::ownerMode_ownRowDoesNothing()
{
    QObject owner;
    ShowSearchContent members(&owner, true, m_window.get(), nullptr);
    // The records stay at their defaults; the map keys are the ids to search by and to report.
    _st_RoomUser own;
    _st_RoomUser other;
    QMap<QString, _st_RoomUser> map;
    map.insert(QString::fromLatin1(MailboxBytes::kOwnId), own);
    map.insert(QStringLiteral("20001"), other);
    members.SetRoomMemberMap(map);
    QCOMPARE(members.SearchRoomMembers(QString()), 2);
    QSignalSpy chosen(&members, &ShowSearchContent::MemberChosen);
    QListWidget *list = members.GetListWidget();
    // Both rows are double-clicked, so the test does not depend on where the own id sorts.
    for (int i = 0; i < list->count(); ++i)
        emit list->itemDoubleClicked(list->item(i));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("20001"));
    QCOMPARE(members.SearchRoomMembers(QStringLiteral("2000")), 1);
    // As with friends, a single match is not made current.
    QCOMPARE(list->currentRow(), -1);
}

// Far more members than fit in the visible height, so most rows start outside the view.
void TestShowSearchContent::manyMatches_noRowWidgets_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::addColumn<int>("entries");
    QTest::newRow("members") << false << 200;
    // The main window keeps its 30 latest sessions.
    QTest::newRow("sessions") << true << 30;
}

// However many rows match, the view must hold no child widget, neither for rows in sight nor for
// rows scrolled to.
void TestShowSearchContent::manyMatches_noRowWidgets()
{
    QFETCH(bool, sessions);
    QFETCH(int, entries);
    QMap<QString, _st_RoomUser> map;
    QList<QStringList> rows;
    for (int i = 0; i < entries; ++i) {
        // All ids have five digits, so the map's text order equals the number order and row i
        // belongs to entry i.
        const QString id = QString::number(30000 + i);
        map.insert(id, _st_RoomUser());
        rows << SessionRow(1, id, QStringLiteral("会话%1").arg(i), QString(""),
                           QStringLiteral("2015-03-08 09:05:33"), QStringLiteral("<p>消息%1</p>").arg(i));
    }
    // A window whose session list is still empty takes these.
    m_list.reset();
    // The old window is destroyed by this assignment, which is why the list built on it was reset
    // just before.
    m_window = m_fx.MakeWindow();
    m_window->SetNearestSessionList(rows);
    QObject owner;
    if (sessions) {
        m_list = std::make_unique<ShowSearchContent>(m_window.get());
        m_list->UpdateNearestSessionList();
    } else {
        // This list is tied to a local owner, so the function resets it at the end, before the
        // owner is gone.
        m_list = std::make_unique<ShowSearchContent>(&owner, true, m_window.get(), nullptr);
        m_list->SetRoomMemberMap(map);
    }
    ShowSearchContent &list = *m_list;
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const auto search = [&](const QString &keyword) {
        if (sessions)
            list.SearchNearestSession(keyword);
        else
            list.SearchRoomMembers(keyword);
    };
    // What a row shows: a member row its name, a session row its message.
    const auto shown = [&list, sessions](int row) {
        return sessions ? list.ShownSecondText(row) : list.ShownName(row);
    };
    const auto expected = [sessions](int i) {
        return sessions ? QStringLiteral("消息%1").arg(i) : QString::number(30000 + i);
    };

    search(QString());
    QListWidget *view = list.GetListWidget();
    QCOMPARE(view->count(), entries);
    // Brings the last rows into view, so widgets made only for visible rows would exist by the
    // next check.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(view->viewport()->findChildren<QWidget *>().size(), 0);
    QCOMPARE(shown(0), expected(0));
    QCOMPARE(shown(entries - 1), expected(entries - 1));

    search(QStringLiteral("无"));
    QCOMPARE(view->count(), 0);
    // Asking for a row that does not exist gives an empty text.
    QCOMPARE(shown(0), QString());
    m_list.reset();
}

void TestShowSearchContent::rows_drawAsTheirRowWidgets_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("hover");
    QTest::newRow("friends, the first current") << "friends" << QString() << false;
    QTest::newRow("friends, the second hovered") << "friends" << QString() << true;
    // A single match is not current, so this row covers the plain background, without the one of a
    // selected row.
    QTest::newRow("one friend, none current") << "friends" << QStringLiteral("张") << false;
    QTest::newRow("rooms, a long name elided") << "rooms" << QString() << false;
    QTest::newRow("sessions") << "sessions" << QString() << false;
    QTest::newRow("sessions, the second hovered") << "sessions" << QString() << true;
}

// The rows painted by the list itself, in a shown window, pixel for pixel against a list of the same
// items carrying the row widgets the list made before, on the list's own sheet: pictures, names
// (elided where the list elides them), second texts, session texts, and the current and the hovered
// row's backgrounds.
void TestShowSearchContent::rows_drawAsTheirRowWidgets()
{
    QFETCH(QString, what);
    QFETCH(QString, keyword);
    QFETCH(bool, hover);
    _STROOMINFOOFUSER_RESP_ longName = MainWindowFixture::Room(303);
    // A name too long for its space, so the place where the list cuts it is compared as well.
    longName.SetValue(303, QStringLiteral("127.0.0.1"), 9000,
                      QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长的彩票交流群"), 0, 2, 1, 0,
                      QString(), 5);
    MainWindowFixture::AddRooms(*m_window, {longName});
    m_list->UpdateRoomMap();

    QWidget window;
    window.resize(800, 300);
    m_list->setParent(&window);
    // The window would delete the list as its child, and m_list would then delete it again. The
    // guard is declared after the window, so it runs before the window is destroyed, also when a
    // failed check leaves the function early.
    const auto unparent = qScopeGuard([this] { m_list->setParent(nullptr); }); // the test owns the list
    m_list->setGeometry(0, 0, 400, 300);
    QListWidget old(&window);
    old.setGeometry(400, 0, 400, 300);
    // The list as it was set up (with no focus: no focus frame on the current row).
    old.setFocusPolicy(Qt::NoFocus);
    old.setFrameShape(QFrame::NoFrame);
    // The first rule of the sheet selects by this name, so the two must agree.
    old.setObjectName(QStringLiteral("pTableView"));
    old.setStyleSheet(
        QStringLiteral("#pTableView{background-color:#ffffff;selection-background-color:#ccffcc;} "
                       "QListView::item:hover {background: #f0f0f0;} "
                       "QListView::item:selected {background: #fafafa;}"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Runs once the window is shown, because names and previews are cut to the width the list has
    // then.
    Search(what, keyword);
    QListWidget *view = m_list->GetListWidget();
    // Two empty lists would look the same.
    QVERIFY(view->count() > 0);

    // One widget per row, made from the collections.
    const QFontMetrics elide(QFont(QStringLiteral("微软雅黑"), 10));
    const QMap<int, _STROOMINFOOFUSER_RESP_> rooms = m_window->GetRoomInfoMap();
    // Keyed by id, the second field. Entries the list refused are in here too, but are not looked
    // up because the loop starts from the rows shown.
    QMap<QString, QStringList> sessions;
    for (const QStringList &entry : m_window->GetNearestSessionList())
        sessions.insert(entry.value(1), entry);
    for (int i = 0; i < view->count(); ++i) {
        const QString id = view->item(i)->data(Qt::UserRole).toString();
        const QString name = view->item(i)->data(Qt::UserRole + 2).toString();
        auto *item = new QListWidgetItem(&old);
        // Equal heights keep each pair of rows at the same place in the two pictures.
        item->setSizeHint(view->item(i)->sizeHint());
        QWidget *row = nullptr;
        if (what == QLatin1String("friends")) {
            UserBascInfo *info = m_window->GetFriendById(id)->getBascInfo();
            const QPixmap head =
                FittedHead(QIcon(GetPicPath(info->GetHeadPic().toInt(), PicKindUser)).pixmap(20, 20));
            row = new WidgetRow(name, info->GetSignature().simplified(), head, old.viewport());
        } else if (what == QLatin1String("rooms")) {
            const _STROOMINFOOFUSER_RESP_ room = rooms.value(id.toInt());
            // Types 1 and 3 take the shield picture and others the ordinary one, but a level other
            // than 0 and 6 overrides both: type 1 with level 2 uses PicKindRoomIcon.
            int kind = room.nRoomType == 1 || room.nRoomType == 3 ? PicKindRoomShield : PicKindRoom;
            if (room.nRoomLevel != 0 && room.nRoomLevel != 6)
                kind = PicKindRoomIcon;
            const QPixmap head = FittedHead(GetPicPixmap(room.nHeadPic, 0, 24, 24, kind));
            // In a view 400 wide the name gets 220 pixels. It is measured with the 10 point font,
            // while WidgetRow draws in 9 point, so the cut comes a little before the space is used
            // up.
            const QString shown = elide.elidedText(name, Qt::ElideRight, view->width() - 180);
            // The room number if there is one, otherwise the id: room 302 shows (888).
            const QString second =
                QStringLiteral("(%1)").arg(room.nRoomNum != 0 ? room.nRoomNum : room.nRoomId);
            row = new WidgetRow(shown, second, head, old.viewport());
        } else {
            const QStringList entry = sessions.value(id);
            const int type = entry.at(0).toInt();
            // A copy, because the conversion below overwrites its argument.
            QString preview = entry.at(5);
            ShowSearchContent::HtmlToPlainText(type, preview, entry.at(3));
            auto *session = new DrawItemContent(old.viewport(), &old, 1);
            session->SetListItem(item);
            session->SetMessageData(name, ShowSearchContent::TransitionTime(entry.at(4)),
                                    GetPicPath(entry.at(6).toInt(), type),
                                    preview.isEmpty() ? QStringLiteral("暂时没有会话") : preview);
            row = session;
        }
        // The list takes over the widget and deletes it with the item.
        old.setItemWidget(item, row);
    }
    // The current row has its own background, so the same row must be current in both lists.
    // Without one, neither gets it.
    if (view->currentRow() >= 0)
        old.setCurrentRow(view->currentRow());
    QCOMPARE(old.count(), view->count());
    QCoreApplication::processEvents();

    QImage drawn = view->viewport()->grab().toImage();
    QImage before = old.viewport()->grab().toImage();
    if (hover) {
        // One list at a time: leaving a list ends its hover.
        const QImage still = drawn;
        const auto hovered = [](QListWidget *list) {
            // Points at the middle of row 1, so the hover rows of the table need searches with at
            // least two matches; they give three friends and two sessions.
            QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
            QCoreApplication::processEvents();
            return list->viewport()->grab().toImage();
        };
        drawn = hovered(view);
        before = hovered(&old);
        // Shows that the hover really changed the picture. Otherwise two lists that both ignored
        // the mouse would pass as equal.
        QVERIFY(drawn != still);
    }
    // Something is drawn: a row is not all background.
    const QRect first = view->visualItemRect(view->item(0));
    const QImage firstRow = drawn.copy(first);
    bool marked = false;
    // Looks along the middle line of the first row for a pixel unlike its top right corner, which
    // counts as background. Two equally blank lists would fail here.
    for (int x = 0; x < firstRow.width() && !marked; ++x)
        marked = firstRow.pixel(x, firstRow.height() / 2) != firstRow.pixel(firstRow.width() - 1, 0);
    QVERIFY(marked);
    // Compares whole viewports, so the empty area below the rows has to match too.
    QCOMPARE(drawn, before);
    // The equal look must come from painting and not from widgets placed on the rows.
    QCOMPARE(view->viewport()->findChildren<QWidget *>().size(), 0);
}

QTEST_MAIN(TestShowSearchContent)
#include "tst_showsearchcontent.moc"
