// The main window's tab bar: the page in front, the index, the button and
// line styles and the search hint of each switch; the create-room strip that
// stays hidden; creating a room offline or without a main window.

#include "mainwindow/mainwindow.h"
#include "mainwindow/tabpagewidget.h"

#include "core/loginuserconfig.h"

#include "capturedlog.h"
#include "noticerecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The page of @p pages drawn on top: the shown one raised last among its siblings.
QWidget *FrontPage(const QList<QWidget *> &pages)
{
    // Raising a widget moves it to the end of its parent's child list, so the highest index is the
    // page painted on top. The comparison holds only while the pages share one parent.
    QWidget *front = nullptr;
    int frontIndex = -1;
    for (QWidget *page : pages) {
        // Null entries, such as the missing session list, and pages without a parent are skipped.
        // isHidden() is asked instead of isVisible() because the tests look at pages whose main
        // window was not shown; isVisible() would be false for all of those.
        if (!page || page->isHidden() || !page->parentWidget())
            continue;
        // The list also holds children that are not pages, so the index has gaps. With pages at 5,
        // 2 and 8, the one at 8 wins.
        const int index = page->parentWidget()->children().indexOf(page);
        if (index > frontIndex) {
            frontIndex = index;
            front = page;
        }
    }
    return front;
}

// A session list offering the two operations the tab bar calls when it opens.
class SessionList : public QWidget
{
    Q_OBJECT

public:
    // One entry per call, in call order, with the list's visibility at that moment, so a test can
    // check that a call came before or after the page was shown.
    QStringList calls;

public slots:
    // The tab bar takes the list as a plain widget and cannot know this local class, so it reaches
    // both operations through the meta-object. They must stay slots, and their names are part of
    // the contract.
    void RefreshNearestSession() { calls << QStringLiteral("refresh") + (isHidden() ? " hidden" : " shown"); }
    void ShowNoSessionTip() { calls << QStringLiteral("tip") + (isHidden() ? " hidden" : " shown"); }
};

} // namespace

class TestTabPageWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void init_friendPageInFront();
    void switching_raisesWithoutHiding_data();
    void switching_raisesWithoutHiding();
    void sessionPage_refreshedAndMissingListChangesNothing();
    void roomPage_stripStaysHidden_data();
    void roomPage_stripStaysHidden();
    void strip_narrowRectangleHidesTheButton_data();
    void strip_narrowRectangleHidesTheButton();
    void strip_foldAndUnfold();
    void creatRoom_data();
    void creatRoom();
    void nullMainWindow_changesNothing();

private:
    // Members are destroyed from last to first, so the tab bar goes before the main window it was
    // given. The page pointers do not own anything; moving the struct out of MakeBar() leaves them
    // valid.
    struct Bar
    {
        std::unique_ptr<MainWindow> main;
        std::unique_ptr<TabPageWidget> bar;
        QWidget *lottery = nullptr;
        QWidget *friends = nullptr;
        QWidget *rooms = nullptr;
        // Stays null after MakeBar(false), and Pages() then carries a null at index 3.
        SessionList *sessions = nullptr;
        // The order is that of the page numbers: 0 lottery, 1 friends, 2 rooms, 3 sessions. The
        // tests use a page number directly as an index into this list.
        QList<QWidget *> Pages() const { return {lottery, friends, rooms, sessions}; }
    };
    /** @brief A tab bar of its own, given a main window and four pages. */
    Bar MakeBar(bool withSessions = true);

    // Owns the object behind the global g_LoginUserConfig for the length of one test.
    std::unique_ptr<LoginUserConfig> m_config;
};

// Each test gets a fresh user, number 10001 and online (status 0), and an empty log, so a log
// check cannot match a line left by an earlier test. The global is set before any window is built.
void TestTabPageWidget::init()
{
    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    m_config->GetUserBascInfo()->SetZqId(QStringLiteral("10001"));
    m_config->GetUserBascInfo()->SetStatus(0);
    CapturedLog::Install();
    CapturedLog::Clear();
}

void TestTabPageWidget::cleanup()
{
    CapturedLog::Uninstall();
    // The global is cleared before the object is deleted, so it does not point at freed memory
    // between tests.
    g_LoginUserConfig = nullptr;
    m_config.reset();
}

TestTabPageWidget::Bar TestTabPageWidget::MakeBar(bool withSessions)
{
    Bar b;
    // The hooks are handed over in the constructor, so they have to be complete before the window
    // is made. No tray is reported and system notices are swallowed, which keeps the tests
    // independent of the desktop.
    MainWindowHooks hooks = MainWindowHooks::Defaults();
    hooks.trayAvailable = [] { return false; };
    hooks.systemNotice = [](const QString &) {};
    b.main = std::make_unique<MainWindow>(nullptr, hooks);
    b.bar = std::make_unique<TabPageWidget>();
    b.lottery = new QWidget;
    b.friends = new QWidget;
    b.rooms = new QWidget;
    if (withSessions)
        b.sessions = new SessionList;
    // With a null session list this call logs an error but still sets up the other three pages;
    // the missing-list test relies on both.
    b.bar->InitTabPages(b.main.get(), b.lottery, b.friends, b.rooms, b.sessions);
    return b;
}

void TestTabPageWidget::init_friendPageInFront()
{
    // The main window's own tab bar, as the window builds it.
    MainWindowHooks hooks = MainWindowHooks::Defaults();
    hooks.trayAvailable = [] { return false; };
    MainWindow main(nullptr, hooks);
    TabPageWidget *bar = main.TabPages();
    QCOMPARE(bar->GetCurrentPage(), int(TabPageWidget::PageFriends));
    QCOMPARE(main.SearchHint(), QStringLiteral("[搜索：联系人]"));
    QList<QWidget *> pages;
    for (int i = 0; i < 4; ++i)
        pages << bar->PageWidget(i);
    QCOMPARE(FrontPage(pages), bar->PageWidget(TabPageWidget::PageFriends));
    // Inside the main window the bar is a child widget; built alone it is a window, which the last
    // test checks.
    QVERIFY(!bar->isWindow());
    auto *friends = bar->findChild<QPushButton *>(QStringLiteral("btnFriends"));
    // The rule is bound to the button's object name, so renaming the button would lose its style.
    // The selected button carries 9.png; the unselected room button below carries 6.png.
    QVERIFY(friends->styleSheet().contains(QLatin1String("#btnFriends{border:0px;background-color:#FFFFFF;"
                                                         "image:url(:/images/mainimage/9.png);}")));
    QVERIFY(friends->styleSheet().contains(QLatin1String("#btnFriends:hover{")));
    QVERIFY(friends->styleSheet().contains(QLatin1String("5h.png")));
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("labelFriends"))->styleSheet(),
             QStringLiteral("border-image:url(:/images/mainimage/tabBottomLine.png)"));
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("labelRoom"))->styleSheet().contains("#e7e5e3"));
    QVERIFY(bar->findChild<QPushButton *>(QStringLiteral("btnRoom"))->styleSheet().contains("6.png"));
    QCOMPARE(friends->toolTip(), QStringLiteral("好友列表"));
    // A style sheet naming a missing picture fails without an error, so the resources are loaded
    // here to prove that the paths exist.
    QVERIFY(!QPixmap(QStringLiteral(":/images/mainimage/9.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/images/mainimage/tabBottomLine.png")).isNull());

    // A click reaches the main window's search box.
    bar->findChild<QPushButton *>(QStringLiteral("btnLottery"))->click();
    QCOMPARE(main.SearchHint(), QStringLiteral("[搜索：彩票]"));
    QCOMPARE(FrontPage(pages), bar->PageWidget(TabPageWidget::PageLottery));
}

void TestTabPageWidget::switching_raisesWithoutHiding_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("hint");
    // The first two rows click the same two pages in opposite order. The page in front must
    // therefore follow the last click, not the order in which the pages were created. Every row
    // starts from the friends page, which MakeBar() leaves in front.
    QTest::newRow("rooms then lottery") << QList<int>{2, 0} << "[搜索：彩票]";
    QTest::newRow("lottery then rooms") << QList<int>{0, 2} << "[搜索：群组]";
    QTest::newRow("sessions then friends") << QList<int>{3, 1} << "[搜索：联系人]";
    QTest::newRow("friends then sessions") << QList<int>{2, 3} << "[搜索：最近会话]";
}

void TestTabPageWidget::switching_raisesWithoutHiding()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, hint);
    Bar b = MakeBar();
    const QList<QWidget *> pages = b.Pages();
    for (int page : clicks)
        b.bar->ShowPage(page);
    const int last = clicks.last();
    QCOMPARE(b.bar->GetCurrentPage(), last);
    // For the clicks 2, 0 the last is 0, so the lottery page must be on top although the rooms
    // page is still shown below it.
    QCOMPARE(FrontPage(pages), pages.at(last));
    QCOMPARE(b.main->SearchHint(), hint);
    // Every page shown before is still shown, behind the current one.
    for (int page : clicks)
        QVERIFY(!pages.at(page)->isHidden());
    QVERIFY(!b.friends->isHidden()); // opened by InitTabPages
}

void TestTabPageWidget::sessionPage_refreshedAndMissingListChangesNothing()
{
    Bar b = MakeBar();
    b.bar->goSessionPage();
    // The refresh comes while the page is still hidden and the tip after it is shown. Swapping the
    // two steps in the tab bar would change these texts.
    QCOMPARE(b.sessions->calls, (QStringList{"refresh hidden", "tip shown"}));

    Bar without = MakeBar(false);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("Add NearestDlg TabPage Error")));
    // The rooms page is opened first so that the state to be kept differs from the initial friends
    // page; otherwise a reset to the start state would pass unnoticed.
    without.bar->goRoomPage();
    const QString style = without.bar->findChild<QPushButton *>(QStringLiteral("btnRoom"))->styleSheet();
    without.bar->goSessionPage();
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("NearestSession is NULL")));
    QCOMPARE(without.bar->GetCurrentPage(), int(TabPageWidget::PageRooms));
    // The old button keeps its selected style, so the missing list has to be noticed before any
    // style, index or hint is touched.
    QCOMPARE(without.bar->findChild<QPushButton *>(QStringLiteral("btnRoom"))->styleSheet(), style);
    QCOMPARE(without.main->SearchHint(), QStringLiteral("[搜索：群组]"));
}

void TestTabPageWidget::roomPage_stripStaysHidden_data()
{
    // The two flags are crossed in full, since the result has to be the same for all four
    // combinations.
    QTest::addColumn<bool>("folded");
    QTest::addColumn<bool>("roomTreeShown");
    QTest::newRow("unfolded, room tree") << false << true;
    QTest::newRow("unfolded, first-room tab") << false << false;
    QTest::newRow("folded, room tree") << true << true;
    QTest::newRow("folded, first-room tab") << true << false;
}

void TestTabPageWidget::roomPage_stripStaysHidden()
{
    QFETCH(bool, folded);
    QFETCH(bool, roomTreeShown);
    Bar b = MakeBar();
    b.bar->show();
    // The call toggles the fold. One call on a new bar folds the strip, a second would unfold it.
    if (folded)
        b.bar->setCreatRoomBtnHide();
    QCOMPARE(b.bar->IsStripFolded(), folded);
    b.bar->ShowCreatRoomBtn(roomTreeShown);
    // Both buttons are shown by hand right before the switch, so the hidden state checked below
    // can only come from goRoomPage().
    b.bar->CreateRoomButton()->show();
    b.bar->StripArrowButton()->show();
    b.bar->goRoomPage();
    QVERIFY(b.bar->CreateRoomButton()->isHidden());
    QVERIFY(b.bar->StripArrowButton()->isHidden());
    QCOMPARE(b.bar->CreateRoomButton()->objectName(), QStringLiteral("pCreatGroup"));
    QCOMPARE(b.bar->StripArrowButton()->objectName(), QStringLiteral("pShowGroup"));
    QCOMPARE(b.bar->CreateRoomButton()->size(), QSize(47, 12));
}

void TestTabPageWidget::strip_narrowRectangleHidesTheButton_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hidden");
    // The limit lies between 4 and 5: a rectangle 4 px wide hides the button, 5 px keeps it. The
    // 49 px row is wider than the button's own 47 px and must keep it too.
    QTest::newRow("0 px") << 0 << true;
    QTest::newRow("4 px") << 4 << true;
    QTest::newRow("5 px") << 5 << false;
    QTest::newRow("49 px") << 49 << false;
}

void TestTabPageWidget::strip_narrowRectangleHidesTheButton()
{
    QFETCH(int, width);
    QFETCH(bool, hidden);
    Bar b = MakeBar();
    // Shown first, so that a hidden button afterwards is the effect of the rectangle and not its
    // initial state.
    b.bar->CreateRoomButton()->show();
    b.bar->showBtnFlash(QRect(100, 9, width, 17));
    QCOMPARE(b.bar->CreateRoomButton()->isHidden(), hidden);
}

void TestTabPageWidget::strip_foldAndUnfold()
{
    Bar b = MakeBar();
    // The strip is laid out inside the bar, so the bar gets a fixed size and is shown before the
    // slide starts.
    b.bar->resize(292, 400);
    b.bar->show();
    b.bar->setCreatRoomBtnHide();
    // The flag and the arrow's picture change at once, while the button follows with the
    // animation. That is why the button's state is polled and these two are compared directly.
    QVERIFY(b.bar->IsStripFolded());
    QVERIFY(b.bar->StripArrowButton()->styleSheet().contains("room5.png"));
    // Sliding into the arrow, the button goes once it is narrower than 5 px.
    QTRY_VERIFY(b.bar->CreateRoomButton()->isHidden());
    b.bar->setCreatRoomBtnHide();
    QVERIFY(!b.bar->IsStripFolded());
    QVERIFY(b.bar->StripArrowButton()->styleSheet().contains("room5.1.png"));
    // The button has to reappear as soon as unfolding starts, before it has grown to its width.
    QVERIFY(!b.bar->CreateRoomButton()->isHidden());
    // Unfolding leftwards from the arrow to its full width (at most the button's 47 px).
    QTRY_VERIFY(b.bar->CreateRoomButton()->width() >= 40);
}

void TestTabPageWidget::creatRoom_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withMain");
    QTest::addColumn<int>("wizards");
    QTest::addColumn<bool>("notice");
    // Status 2 is offline: a notice and no wizard. Statuses 0 and 3 open the wizard once. Without
    // a main window neither happens, even online.
    QTest::newRow("offline, main window set") << 2 << true << 0 << true;
    QTest::newRow("online, main window set") << 0 << true << 1 << false;
    QTest::newRow("busy, main window set") << 3 << true << 1 << false;
    QTest::newRow("online, no main window") << 0 << false << 0 << false;
}

void TestTabPageWidget::creatRoom()
{
    QFETCH(int, status);
    QFETCH(bool, withMain);
    QFETCH(int, wizards);
    QFETCH(bool, notice);
    // Exists before CreatRoom() runs, so that the notice is caught by the recorder.
    NoticeRecorder notices;
    m_config->GetUserBascInfo()->SetStatus(status);
    Bar b = MakeBar();
    std::unique_ptr<TabPageWidget> bare;
    TabPageWidget *bar = b.bar.get();
    if (!withMain) {
        // This bar never goes through InitTabPages() and so has no main window. The one from
        // MakeBar() is built all the same but is not used in this row.
        bare = std::make_unique<TabPageWidget>();
        bar = bare.get();
    }
    QList<MainWindow *> opened;
    // Replaces the real wizard by a recorder, so nothing modal opens and the main window handed
    // over can be compared.
    bar->SetRoomWizard([&opened](MainWindow *main) { opened << main; });
    bar->CreatRoom();
    QCOMPARE(opened.size(), wizards);
    // first() may not be called on an empty list, so the rows that expect no wizard skip this
    // check.
    if (wizards)
        QCOMPARE(opened.first(), b.main.get());
    QCOMPARE(notices.Texts(), notice ? QStringList{"您处于离线状态，暂时不能创建群"} : QStringList());
    if (notice)
        QCOMPARE(notices.notices.first().title, QStringLiteral("系统提示"));
}

void TestTabPageWidget::nullMainWindow_changesNothing()
{
    TabPageWidget bar;
    QVERIFY(bar.isWindow()); // a tool window until a layout takes it
    QWidget pages[4];
    // Without a main window the call takes over none of the pages: every PageWidget() stays null,
    // the index stays at the lottery page (0) and its button keeps a style without a picture.
    bar.InitTabPages(nullptr, &pages[0], &pages[1], &pages[2], &pages[3]);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!bar.PageWidget(i));
    QCOMPARE(bar.GetCurrentPage(), int(TabPageWidget::PageLottery));
    QCOMPARE(bar.findChild<QPushButton *>(QStringLiteral("btnLottery"))->styleSheet(),
             QStringLiteral("#btnLottery{border:0px;background-color:#FFFFFF;}"));
    // The pages live on the stack, so a parent that took them over here would also be claiming
    // objects it must not delete.
    for (QWidget &page : pages)
        QVERIFY(page.parentWidget() == nullptr);
}

QTEST_MAIN(TestTabPageWidget)

#include "tst_tabpagewidget.moc"
