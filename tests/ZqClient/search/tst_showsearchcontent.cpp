// The match list under a search box, on a real main window: each search over
// its collection (order, case, the brand name, choose mode, malformed
// sessions), the shortened times, the chat-text preview (which reads no
// resource of stored markup), the current row and the keys, and what opening
// a row does in each mode, and that a long match list holds widgets only for
// the rows near view.

#include "search/showsearchcontent.h"

#include "chat/chatdialog.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "lottery/drawitemcontent.h"
#include "mainwindow/mainwindow.h"
#include "search/matchlistrow.h"

#include "WidgetKit/viewportrowwidgets.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "testclock.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QListWidget>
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
    QMap<QString, _st_RoomUser> invited;
    QStringList added;
    QMap<QString, _st_RoomUser> GetInviteUserMap() const override { return invited; }
    void addFriend(QString id) override { added << id; }
};

QStringList SessionRow(int type, const QString &id, const QString &name, const QString &sender,
                       const QString &time, const QString &html)
{
    return {QString::number(type), id, name, sender, time, html, QStringLiteral("1"), QStringLiteral("0")};
}

} // namespace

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
    void manyMatches_widgetsOnlyNearView_data();
    void manyMatches_widgetsOnlyNearView();

private:
    QStringList Ids() const;

    MainWindowFixture m_fx;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ShowSearchContent> m_list;
};

void TestShowSearchContent::init()
{
    m_fx.SetUp();
    m_clock = std::make_unique<TestClock>(7000);
    g_LoginUserConfig->SetServerTime(quint32(QDateTime(QDate(2015, 3, 8), QTime(18, 0)).toSecsSinceEpoch()));
    g_LoginUserConfig->SetServerTimeTick(7000);
    m_window = m_fx.MakeWindow();
    m_window->InitLoginUserUI();
    MainWindowFixture::AddFriends(*m_window, {{QStringLiteral("20001"), QStringLiteral("张三")},
                                              {QStringLiteral("20002"), QStringLiteral("小强")},
                                              {QStringLiteral("20003"), QStringLiteral("Ab")}});
    m_window->GetFriendById(QStringLiteral("20002"))->getBascInfo()->SetRemark(QStringLiteral("zq"));
    _STROOMINFOOFUSER_RESP_ numbered = MainWindowFixture::Room(302);
    numbered.nRoomNum = 888;
    MainWindowFixture::AddRooms(*m_window, {MainWindowFixture::Room(301), numbered});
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

void TestShowSearchContent::cleanup()
{
    m_list.reset();
    m_window.reset();
    m_clock.reset();
    m_fx.TearDown();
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
    QTest::newRow("friends: case-sensitive") << "friends"
                                             << "ab" << QStringList{};
    QTest::newRow("friends: by name") << "friends"
                                      << "Ab" << QStringList{"20003"};
    QTest::newRow("friends: by id") << "friends"
                                    << "2000" << QStringList{"20001", "20002", "20003"};
    QTest::newRow("friends: brand name by nick") << "friends"
                                                 << "小强" << QStringList{"20002"};
    QTest::newRow("friends: brand name itself not") << "friends"
                                                    << "zq" << QStringList{};
    QTest::newRow("rooms: by name") << "rooms"
                                    << "群" << QStringList{"301", "302"};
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
    m_list->SearchFriends(QString());
    if (what == QLatin1String("friends"))
        m_list->SearchFriends(keyword);
    else if (what == QLatin1String("rooms"))
        m_list->SearchRooms(keyword);
    else
        m_list->SearchNearestSession(keyword);
    QCOMPARE(Ids(), ids);
}

void TestShowSearchContent::friends_brandNameShownByNickAndChooseModeLeavesInvitedOut()
{
    m_list->SearchFriends(QStringLiteral("20002"));
    QListWidget *list = m_list->GetListWidget();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->data(Qt::UserRole + 2).toString(), QStringLiteral("小强"));
    auto *row = qobject_cast<MatchListRow *>(m_list->RowWidget(0));
    QVERIFY(row);
    QCOMPARE(row->Name(), QStringLiteral("小强"));

    FakeChooser chooser;
    chooser.invited.insert(QStringLiteral("20001"), _st_RoomUser());
    m_list->SetChooseMode(true, &chooser);
    m_list->UpdateChosenMap();
    m_list->SearchFriends(QString());
    QCOMPARE(Ids(), (QStringList{"20002", "20003"}));
    emit list->itemClicked(list->item(1));
    QCOMPARE(m_list->GetChosenUserId(), QStringLiteral("20003"));
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(chooser.added, QStringList{"20002"});
    QVERIFY(!m_window->GetChatDlg(QStringLiteral("20002")));
}

void TestShowSearchContent::sessions_previewAndMalformedEntries()
{
    m_list->show(); // the rows elide against the shown list's width
    LogScope log;
    m_list->SearchNearestSession(QString());
    QVERIFY(log.Contains(QStringLiteral("Time is Error")));
    QListWidget *list = m_list->GetListWidget();
    QCOMPARE(list->count(), 2);
    auto row = [list](int i) { return qobject_cast<DrawItemContent *>(list->itemWidget(list->item(i))); };
    QVERIFY(row(0) && row(1));
    QCOMPARE(row(0)->ShownSecondLine(), QStringLiteral("暂时没有会话"));
    QCOMPARE(row(1)->ShownSecondLine(), QStringLiteral("李四 : 第一行 第二行"));
    QCOMPARE(list->item(1)->data(Qt::UserRole + 1).toInt(), 0);
    QCOMPARE(list->item(0)->data(Qt::UserRole + 1).toInt(), 1);
}

void TestShowSearchContent::htmlToPlainText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("plain");
    QTest::newRow("person") << 1 << "<p>你好</p>"
                            << "李四"
                            << "你好";
    QTest::newRow("room with breaks") << 0 << "<p>a<br/>b\tc</p><p>d</p>"
                                      << "李四"
                                      << "李四 : a b c d";
    QTest::newRow("empty person") << 1 << ""
                                  << ""
                                  << "";
    QTest::newRow("null sender unchanged") << 0 << "<b>x</b>" << QString() << "<b>x</b>";
}

void TestShowSearchContent::htmlToPlainText()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, sender);
    QFETCH(QString, plain);
    ShowSearchContent::HtmlToPlainText(type, message, sender);
    QCOMPARE(message, plain);
}

void TestShowSearchContent::htmlToPlainText_remotePictureMakesNoRequest()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QString message =
        QStringLiteral("<p>看<img src=\"http://127.0.0.1:%1/a.png\"/></p>").arg(server.serverPort());
    ShowSearchContent::HtmlToPlainText(1, message, QStringLiteral("李四"));
    QVERIFY(message.startsWith(QStringLiteral("看")));
    QVERIFY(!server.waitForNewConnection(300));
}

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
    QTest::newRow("date only") << "2015-03-08"
                               << "";
}

void TestShowSearchContent::transitionTime()
{
    QFETCH(QString, time);
    QFETCH(QString, shown);
    LogScope log;
    QCOMPARE(ShowSearchContent::TransitionTime(time), shown);
    QCOMPARE(log.Contains(QStringLiteral("Time is Error")), shown.isEmpty());
}

void TestShowSearchContent::keys_currentRowAndEnds()
{
    QListWidget *list = m_list->GetListWidget();
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        m_list->HandleKeyPress(&event);
    };
    m_list->SearchFriends(QStringLiteral("张"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentRow(), -1);
    press(Qt::Key_Return);
    QVERIFY(!m_window->GetChatDlg(QStringLiteral("20001")));

    m_list->SearchFriends(QString());
    QCOMPARE(list->currentRow(), 0);
    press(Qt::Key_Up);
    QCOMPARE(list->currentRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 2);
    press(Qt::Key_Up);
    QCOMPARE(list->currentRow(), 1);
    press(Qt::Key_A);
    QCOMPARE(list->currentRow(), 1);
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
    QCOMPARE(m_list->ListMode(), int(ShowSearchContent::ModeSessions));
}

void TestShowSearchContent::ownerMode_ownRowDoesNothing()
{
    QObject owner;
    ShowSearchContent members(&owner, true, m_window.get(), nullptr);
    _st_RoomUser own;
    _st_RoomUser other;
    QMap<QString, _st_RoomUser> map;
    map.insert(QString::fromLatin1(MailboxBytes::kOwnId), own);
    map.insert(QStringLiteral("20001"), other);
    members.SetRoomMemberMap(map);
    QCOMPARE(members.SearchRoomMembers(QString()), 2);
    QSignalSpy chosen(&members, &ShowSearchContent::MemberChosen);
    QListWidget *list = members.GetListWidget();
    for (int i = 0; i < list->count(); ++i)
        emit list->itemDoubleClicked(list->item(i));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("20001"));
    QCOMPARE(members.SearchRoomMembers(QStringLiteral("2000")), 1);
    QCOMPARE(list->currentRow(), -1);
}

void TestShowSearchContent::manyMatches_widgetsOnlyNearView_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("members") << false << 200 << 26;
    // The main window keeps its 30 latest sessions.
    QTest::newRow("sessions") << true << 30 << 50;
}

void TestShowSearchContent::manyMatches_widgetsOnlyNearView()
{
    QFETCH(bool, sessions);
    QFETCH(int, entries);
    QFETCH(int, rowHeight);
    QMap<QString, _st_RoomUser> map;
    QList<QStringList> rows;
    for (int i = 0; i < entries; ++i) {
        const QString id = QString::number(30000 + i);
        map.insert(id, _st_RoomUser());
        rows << SessionRow(1, id, QStringLiteral("会话%1").arg(i), QString(""),
                           QStringLiteral("2015-03-08 09:05:33"), QStringLiteral("<p>消息%1</p>").arg(i));
    }
    // A window whose session list is still empty takes these.
    m_list.reset();
    m_window = m_fx.MakeWindow();
    m_window->SetNearestSessionList(rows);
    QObject owner;
    if (sessions) {
        m_list = std::make_unique<ShowSearchContent>(m_window.get());
        m_list->UpdateNearestSessionList();
    } else {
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
    const auto shown = [sessions](QWidget *row) {
        if (sessions) {
            auto *session = qobject_cast<DrawItemContent *>(row);
            return session ? session->ShownSecondLine() : QString();
        }
        auto *member = qobject_cast<MatchListRow *>(row);
        return member ? member->Name() : QString();
    };
    const auto expected = [sessions](int i) {
        return sessions ? QStringLiteral("消息%1").arg(i) : QString::number(30000 + i);
    };

    search(QString());
    QListWidget *view = list.GetListWidget();
    QCOMPARE(view->count(), entries);
    QCoreApplication::processEvents();
    const int bound = view->viewport()->height() / rowHeight + 2 + 2 * ViewportRowWidgets::kSpareRows + 1;
    QVERIFY2(list.RowWidgetCount() > 0 && list.RowWidgetCount() <= bound,
             qPrintable(QString::number(list.RowWidgetCount())));
    QVERIFY(list.RowWidgetCount() < entries);
    QCOMPARE(shown(view->itemWidget(view->item(0))), expected(0));

    // Scrolled to the end, the last rows get their widgets, made from their own items.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(shown(view->itemWidget(view->item(entries - 1))), expected(entries - 1));
    QVERIFY(!view->itemWidget(view->item(0)));
    QVERIFY(list.RowWidgetCount() <= bound);

    // A search that finds nothing leaves no row widget behind, not even those given back.
    search(QStringLiteral("无"));
    QCOMPARE(view->count(), 0);
    QCOMPARE(view->viewport()->findChildren<MatchListRow *>().size(), 0);
    QCOMPARE(view->viewport()->findChildren<DrawItemContent *>().size(), 0);
    m_list.reset();
}

QTEST_MAIN(TestShowSearchContent)
#include "tst_showsearchcontent.moc"
