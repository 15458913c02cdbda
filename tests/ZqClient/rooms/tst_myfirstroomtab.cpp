// The first room tab: the rows of the recommended rooms, the apply dialog and
// the member manager started from a row (with a new map arriving while they
// run), the offline check, the buttons, and the main window handing maps on.
// Requests are read back from the scheduler's send sink with the test's own
// little-endian reader.

#include "rooms/myfirstroomtab.h"

#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/newnoticedlg.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabpagewidget.h"
#include "search/addfriendandroomdialog.h"

#include "capturedlog.h"
#include "pictureshare.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using namespace MailboxBytes;
using LogScope = CapturedLog::Scope;

// Builds one recommended room. The room number is derived from the id (800 + id, so room 5 gets
// 805), and the member figures are fixed at 12 of 200. The manager test compares these values
// literally in its event lines, so a change here has to be made there too.
_st_RoomInfo Room(int id, const char *name, int level, int brimlePicture, int type)
{
    _st_RoomInfo room;
    room.nRoomId = id;
    room.nRoomNum = 800 + id;
    std::strncpy(room.szRoomName, name, sizeof(room.szRoomName));
    room.nPicture = brimlePicture;
    room.nMemberCount = 12;
    room.nMaxMember = 200;
    room.nRoomType = type;
    std::strncpy(room.szIntroduce, "一起聊彩票", sizeof(room.szIntroduce));
    room.nRoomLevel = level;
    return room;
}

// Every head picture a row asks for, in order.
class PictureLog : public IHeadPictureSource
{
public:
    // Mutable because GetPicPixmap is const in the interface, yet has to record what it was asked
    // for.
    mutable QList<int> numbers;
    // Notes the number for the room kind alone, so requests of other kinds don't disturb the exact
    // list the row test compares. The grey pixmap has the requested size, which lets the rows lay
    // out as usual without picture files.
    QPixmap GetPicPixmap(int number, int, QSize size, int kind) const override
    {
        if (kind == kKindRoom)
            numbers << number;
        QPixmap picture(size);
        picture.fill(Qt::gray);
        return picture;
    }
};

// Replaces the search window with a list of keywords, so the find button can be checked without a
// second window opening.
class Window : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList searches;
    void RequestSearchWindow(const QString &keyword) override { searches << keyword; }
};

// Overrides the three steps that would otherwise wait for a user: the apply dialog, the member
// manager and the create wizard. Each returns by itself, and the two callbacks run at the point
// where the user would be busy in the dialog, which is how the tests re-enter the tab in the
// middle of a run.
class Tab : public MyFirstRoomTab
{
public:
    using MyFirstRoomTab::MyFirstRoomTab;

    // Shared event list: the sends and the stand-ins' calls, in order.
    QStringList *events = nullptr;
    int applyRuns = 0;
    int wizardRuns = 0;
    // Runs inside ExecApplyDialog, while the tab still regards the dialog as open. Left empty, the
    // dialog step ends at once.
    std::function<void(AddFriendAndRoomDialog *)> duringApply;
    std::function<void()> duringManager;

    // Turns each call into one text line in the tab's event list. The sent requests go to the same
    // list, so a single comparison checks the values and also the order between the request and
    // the calls.
    class Manager : public IFirstRoomMemberManager
    {
    public:
        // Keeps a plain pointer to the tab, which therefore has to outlive the manager it creates.
        explicit Manager(Tab *tab) : m_tab(tab) {}
        void InitRoomHomePage(const HomePage &p, MainWindow *main) override
        {
            Log(QStringLiteral("InitRoomHomePage %1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(p.roomId)
                    .arg(p.roomNumber)
                    .arg(p.brimlePicture)
                    .arg(p.role)
                    .arg(p.picture)
                    .arg(p.name)
                    .arg(p.level)
                    .arg(main != nullptr));
        }
        void SetMemberCount(int count, int limit) override
        {
            Log(QStringLiteral("SetMemberCount %1 %2").arg(count).arg(limit));
        }
        void SetRoomIntroduce(const QString &text) override
        {
            Log(QStringLiteral("SetRoomIntroduce ") + text);
        }
        // Logs the size of the map beside the room id, which shows that the tab passes its whole
        // set of rooms and not just the chosen one.
        void SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms) override
        {
            Log(QStringLiteral("SetRoomInfo %1 %2").arg(room.nRoomId).arg(rooms.size()));
        }
        void SetUserRole(int role, int flag) override
        {
            Log(QStringLiteral("SetUserRole %1 %2").arg(role).arg(flag));
        }
        // Logs before running the callback, so whatever the callback causes stands after "Exec" in
        // the event list. It returns 0 without waiting for anyone.
        int Exec() override
        {
            Log(QStringLiteral("Exec"));
            if (m_tab->duringManager)
                m_tab->duringManager();
            return 0;
        }

    private:
        // Dereferences the event list without a check; init() sets the pointer right after
        // building the tab, before a test can open a manager.
        void Log(const QString &line) { *m_tab->events << line; }
        Tab *m_tab;
    };

protected:
    // Counts first and calls back second, so a nested run would raise applyRuns as well and the
    // "once" test would notice it.
    void ExecApplyDialog(AddFriendAndRoomDialog *dialog) override
    {
        ++applyRuns;
        if (duringApply)
            duringApply(dialog);
    }
    std::unique_ptr<IFirstRoomMemberManager> CreateMemberManager() override
    {
        return std::make_unique<Manager>(this);
    }
    void ExecCreateRoomWizard() override { ++wizardRuns; }
};

// Reads the room ids in display order from the item data, where the tab stores them under
// Qt::UserRole + 1. An item without that data would show up as 0.
QList<int> RowIds(QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(Qt::UserRole + 1).toInt();
    return ids;
}

// The darkest grey of the text a label draws (its glyphs' cores carry the text colour).
int DarkestGrey(QWidget *label)
{
    // grab() renders the widget into a pixmap, so this doesn't depend on what covers the window.
    // The search starts at 255, which is also the answer for a purely white label.
    const QImage image = label->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Finds the row widget through the id stored on its list item. The result is null when the id
// isn't listed or the widget has another type, and the callers use it directly, so they have to
// ask for a room they have just set.
MyListViewItem *RowOf(QListWidget *list, int roomId)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole + 1).toInt() == roomId)
            return qobject_cast<MyListViewItem *>(list->itemWidget(list->item(i)));
    return nullptr;
}

} // namespace

class TestMyFirstRoomTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_ascendingPicturesByLevelAndReplaced();
    void apply_badIdsOnlyLog_data();
    void apply_badIdsOnlyLog();
    void apply_runsTheDialogForTheRoomOnce();
    void apply_newMapDuringTheDialogWaitsForItsEnd();
    void seeRoomInfo_offlineSendsNothing();
    void seeRoomInfo_badIdsOnlyLog_data();
    void seeRoomInfo_badIdsOnlyLog();
    void seeRoomInfo_sends40ThenFillsTheManager();
    void buttons();
    void mainWindow_handsNonEmptyMapsToTheTab();
    void mainWindow_tabKeepsItsLook();

private:
    QList<QByteArray> Bodies40() const { return m_fx.BodiesOf(40); }

    MainWindowFixture m_fx;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Tab> m_tab;
    PictureLog m_pictures;
    QStringList m_events;
};

// Runs before each test function and each data row. The event list is emptied before the send hook
// goes in, and the tab is built last because it needs the window.
void TestMyFirstRoomTab::init()
{
    m_fx.SetUp();
    m_fx.trayAvailable = true;
    m_events.clear();
    m_fx.onSent = [this](const MainWindowFixture::Sent &sent) {
        m_events << QStringLiteral("send %1").arg(sent.msgId);
    };
    m_window = m_fx.MakeWindow<Window>();
    WidgetKit::SetHeadPictures(&m_pictures);
    // The test object, and m_pictures with it, lives through the whole run, so numbers left by the
    // previous test have to be dropped here.
    m_pictures.numbers.clear();
    m_tab = std::make_unique<Tab>(m_window.get());
    m_tab->events = &m_events;
}

// Takes things down in the reverse order of init(): the tab goes before the window it was handed,
// and the picture source is unhooked so that WidgetKit keeps no pointer to a member of this
// object.
void TestMyFirstRoomTab::cleanup()
{
    m_tab.reset();
    WidgetKit::SetHeadPictures(nullptr);
    m_window.reset();
    m_fx.TearDown();
}

void TestMyFirstRoomTab::rows_ascendingPicturesByLevelAndReplaced()
{
    QListWidget *list = m_tab->RoomList();
    // Level 0 shows the ordinary picture (the type word), a levelled room its Brimle picture.
    m_tab->SetRecommendRooms({{9, Room(9, "九号群", 0, 44, 3)},
                              {3, Room(3, "三号群", 2, 17, 1)},
                              {5, Room(5, "五号群", 0, 40, 2)}});
    // Three rows of 34 pixels make 102. The maximum height is pinned to the same value, so the
    // list can't be stretched beyond its rows.
    QCOMPARE(list->height(), 102);
    QCOMPARE(list->maximumHeight(), 102);
    // The rooms were given as 9, 3, 5; the QMap sorts its keys, so the rows come out ascending.
    QCOMPARE(RowIds(list), QList<int>({3, 5, 9}));
    // In row order: room 3 has level 2 and asks for its Brimle picture 17, while rooms 5 and 9
    // have level 0 and ask for their types 2 and 3. Their Brimle numbers 40 and 44 must not
    // appear.
    QCOMPARE(m_pictures.numbers, QList<int>({17, 2, 3}));
    QCOMPARE(RowOf(list, 3)->RoomId(), 3);
    QVERIFY(RowOf(list, 9)->findChildren<QLabel *>().size() > 0);

    // A new map replaces every row; a room missing from it is gone.
    QPointer<MyListViewItem> oldRow = RowOf(list, 3);
    m_tab->SetRecommendRooms({{11, Room(11, "十一", 0, 0, 1)}, {5, Room(5, "五号群", 0, 40, 2)}});
    // The pointer is already null here although the test hasn't returned to the event loop, so the
    // old rows are deleted during the call and not later.
    QVERIFY(oldRow.isNull());
    QCOMPARE(RowIds(list), QList<int>({5, 11}));
    QCOMPARE(list->height(), 68);
    // An id the tab no longer knows yields a record whose nRoomId is 0, which is how a caller can
    // tell it from a real room.
    QCOMPARE(m_tab->GetRoomInfo(3).nRoomId, 0);
    QCOMPARE(m_tab->GetRoomInfo(11).nRoomId, 11);
}

void TestMyFirstRoomTab::apply_badIdsOnlyLog_data()
{
    QTest::addColumn<bool>("withRooms");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("logged");
    QTest::newRow("zero") << true << 0 << "Add Room Fail, iRoomId = 0";
    QTest::newRow("negative") << true << -4 << "Add Room Fail, iRoomId = -4";
    // Here the id itself is fine, but no rooms were ever set. The tab answers with the same
    // message as for a bad id, so the empty map is caught before the lookup that leads to "RoomId
    // is NOExist".
    QTest::newRow("no map") << false << 3 << "Add Room Fail, iRoomId = 3";
    QTest::newRow("unknown") << true << 42 << "RoomId is NOExist";
}

void TestMyFirstRoomTab::apply_badIdsOnlyLog()
{
    QFETCH(bool, withRooms);
    QFETCH(int, roomId);
    QFETCH(QString, logged);
    if (withRooms)
        m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}});
    LogScope log;
    m_tab->ApplayIntoRoom(roomId);
    QCOMPARE(m_tab->applyRuns, 0);
    QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
}

void TestMyFirstRoomTab::apply_runsTheDialogForTheRoomOnce()
{
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}, {5, Room(5, "五号群", 2, 9, 1)}});
    int seenRoom = 0;
    bool modal = false;
    // Runs synchronously within the click below, so capturing the locals by reference holds. The
    // dialog has to be examined here, because it is gone once the click returns.
    m_tab->duringApply = [&](AddFriendAndRoomDialog *dialog) {
        seenRoom = dialog->Room().nRoomId;
        modal = dialog->windowModality() == Qt::WindowModal;
        // A second apply while one runs opens nothing.
        m_tab->ApplayIntoRoom(3);
    };
    // Goes through the button of row 5 instead of calling ApplayIntoRoom, so the connection from
    // the row to the tab is tested along with it.
    QTest::mouseClick(RowOf(m_tab->RoomList(), 5)->findChild<QPushButton *>(QStringLiteral("btnApplay")),
                      Qt::LeftButton);
    QCOMPARE(m_tab->applyRuns, 1);
    QCOMPARE(seenRoom, 5);
    QVERIFY(modal);
    // The dialog must not stay behind as a child of the tab; otherwise each application would
    // leave one more.
    QVERIFY(!m_tab->findChild<AddFriendAndRoomDialog *>());
}

void TestMyFirstRoomTab::apply_newMapDuringTheDialogWaitsForItsEnd()
{
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}, {5, Room(5, "五号群", 0, 0, 1)}});
    QListWidget *list = m_tab->RoomList();
    QPointer<MyListViewItem> row = RowOf(list, 5);
    // A failing check in this lambda returns from the lambda alone. QtTest still records the
    // failure, and the rest of the test goes on.
    m_tab->duringApply = [&](AddFriendAndRoomDialog *) {
        m_tab->SetRecommendRooms({{7, Room(7, "七号群", 0, 0, 1)}});
        // The row that started the dialog is still there while it runs.
        QVERIFY(!row.isNull());
        QCOMPARE(RowIds(list), QList<int>({3, 5}));
    };
    // The click comes from the row itself: deleting it under its own signal would show under ASan.
    QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("btnApplay")), Qt::LeftButton);
    QCOMPARE(m_tab->applyRuns, 1);
    // The waiting map is applied by the time the click returns: the old row is deleted, the list
    // shows room 7, and the stored rooms agree with the list.
    QVERIFY(row.isNull());
    QCOMPARE(RowIds(list), QList<int>({7}));
    QCOMPARE(m_tab->RecommendRooms().keys(), QList<int>({7}));
}

void TestMyFirstRoomTab::seeRoomInfo_offlineSendsNothing()
{
    m_fx.User().SetStatus(MainWindow::StateOffline);
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}});
    bool asked = false;
    // Has to be set up before the call, because the notice appears inside SeeTheRoomInfo.
    // Rejecting it lets that call come to its end.
    WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dialog) {
        asked = true;
        dialog->reject();
    });
    m_tab->SeeTheRoomInfo(3);
    QVERIFY(asked);
    QVERIFY(m_events.isEmpty());
}

void TestMyFirstRoomTab::seeRoomInfo_badIdsOnlyLog_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("logged");
    QTest::newRow("zero") << 0 << "SeeTheRoomInfo Fail, iRoomId = 0";
    QTest::newRow("unknown") << 42 << "RoomInfo is noExist";
}

void TestMyFirstRoomTab::seeRoomInfo_badIdsOnlyLog()
{
    QFETCH(int, roomId);
    QFETCH(QString, logged);
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}});
    LogScope log;
    m_tab->SeeTheRoomInfo(roomId);
    QVERIFY(m_events.isEmpty());
    QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
}

void TestMyFirstRoomTab::seeRoomInfo_sends40ThenFillsTheManager()
{
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}, {5, Room(5, "五号群", 2, 9, 1)}});
    QListWidget *list = m_tab->RoomList();
    // Re-enters the tab while the manager runs. The second look adds one request but no second
    // manager, and the new map must leave the rows alone until the manager has closed.
    m_tab->duringManager = [&]() {
        // A second look from inside only asks the server again.
        m_tab->SeeTheRoomInfo(3);
        m_tab->SetRecommendRooms({{8, Room(8, "八号群", 0, 0, 1)}});
        QCOMPARE(RowIds(list), QList<int>({3, 5}));
    };
    m_tab->SeeTheRoomInfo(5);
    // The request goes out before the manager is filled. In the first manager line, 5 805 is the
    // room and its number, 9 the Brimle picture, 2 the role, 1 the room type passed as picture,
    // then the name, level 2, and 1 for a non-null main window. The last "send 40" comes from the
    // look made inside Exec.
    QCOMPARE(
        m_events,
        QStringList({QStringLiteral("send 40"), QStringLiteral("InitRoomHomePage 5 805 9 2 1 五号群 2 1"),
                     QStringLiteral("SetMemberCount 12 200"), QStringLiteral("SetRoomIntroduce 一起聊彩票"),
                     QStringLiteral("SetRoomInfo 5 2"), QStringLiteral("SetUserRole 2 0"),
                     QStringLiteral("Exec"), QStringLiteral("send 40")}));
    QCOMPARE(Bodies40().size(), 2);
    // The body opens with the user's own id in a 12-byte field, followed by the room id as a
    // 32-bit number at offset 12.
    QCOMPARE(GetText(Bodies40().at(0), 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetU32(Bodies40().at(0), 12), 5u);
    QCOMPARE(GetU32(Bodies40().at(1), 12), 3u);
    // The map that came during the run is in once the manager closed.
    QCOMPARE(RowIds(list), QList<int>({8}));
}

void TestMyFirstRoomTab::buttons()
{
    NoticeRecorder notices;
    m_tab->findChild<QPushButton *>(QStringLiteral("btnFind"))->click();
    // A list holding one empty string, not an empty list: the search was requested exactly once,
    // without a keyword.
    QCOMPARE(m_window->searches, QStringList({QString()}));
    m_tab->findChild<QPushButton *>(QStringLiteral("btnCreateRoom"))->click();
    QCOMPARE(m_tab->wizardRuns, 1);
    m_tab->findChild<QPushButton *>(QStringLiteral("pushButtonEnterTarnel"))->click();
    QCOMPARE(notices.notices.size(), 1);
    QCOMPARE(notices.notices.first().text, QStringLiteral("该功能正在完善中！"));
    QCOMPARE(notices.notices.first().title, QStringLiteral("系统提示"));
    QVERIFY(!notices.notices.first().modal);
    QVERIFY(m_events.isEmpty());
}

void TestMyFirstRoomTab::mainWindow_handsNonEmptyMapsToTheTab()
{
    QMap<int, _STROOMINFOOFUSER_RESP_> none;
    // Even an empty map of the user's rooms makes the main window bring up its first room tab and
    // send request 39 once. From here the test uses that tab, not m_tab.
    m_window->HandleSaveTarnelMap(none);
    MyFirstRoomTab *tab = m_window->FirstRoomTabWidget();
    QVERIFY(tab);
    QVERIFY(!tab->isHidden());
    QCOMPARE(m_events.count(QStringLiteral("send 39")), 1);

    m_window->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1)}, {4, Room(4, "四号群", 0, 0, 1)}});
    QCOMPARE(RowIds(tab->RoomList()), QList<int>({3, 4}));
    // An empty answer leaves the list as it was.
    m_window->SetRecommendRooms({});
    QCOMPARE(RowIds(tab->RoomList()), QList<int>({3, 4}));

    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    // Runs only when the environment names a directory. The recording picture source is unhooked
    // first, so the image isn't filled with its grey squares.
    if (!shots.isEmpty()) {
        WidgetKit::SetHeadPictures(nullptr);
        m_window->SetRecommendRooms({{51001, Room(51001, "双色球爱好者", 0, 0, 0)},
                                     {51002, Room(51002, "同城彩友会", 0, 0, 1)},
                                     {51003, Room(51003, "Brimle 大乐透讲堂", 2, 5, 0)}});
        m_window->TabPages()->ShowPage(TabPageWidget::PageRooms);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(200);
        QVERIFY(m_window->grab().save(shots + QStringLiteral("/first-room-tab.png")));
    }
}

void TestMyFirstRoomTab::mainWindow_tabKeepsItsLook()
{
    // Inside the main window (under its own style sheets) the tab looks as
    // it does alone: whole 34-pixel rows on white, the grey prompt, and the
    // two buttons' pictures.
    QMap<int, _STROOMINFOOFUSER_RESP_> none;
    m_window->HandleSaveTarnelMap(none);
    MyFirstRoomTab *tab = m_window->FirstRoomTabWidget();
    QVERIFY(tab);
    m_window->SetRecommendRooms(
        {{3, Room(3, "三号群", 0, 0, 1)}, {4, Room(4, "四号群", 0, 0, 1)}, {5, Room(5, "五号群", 0, 0, 1)}});
    m_window->TabPages()->ShowPage(TabPageWidget::PageRooms);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(tab->isVisible());

    QListWidget *list = tab->RoomList();
    for (int i = 0; i < list->count(); ++i) {
        // Tops at 0, 34 and 68: the rows touch each other, with no spacing or offset added by the
        // main window's style sheet.
        QCOMPARE(list->visualItemRect(list->item(i)).top(), 34 * i);
        QCOMPARE(list->visualItemRect(list->item(i)).height(), 34);
        QCOMPARE(list->itemWidget(list->item(i))->height(), 34);
    }
    const QImage rows = list->grab().toImage();
    // Samples a point 2 pixels into the second row and 3 from the right edge, to read the
    // background rather than a picture or text.
    QCOMPARE(QColor(rows.pixel(list->width() - 3, 34 + 2)).name(), QStringLiteral("#ffffff"));

    auto *prompt = tab->findChild<QLabel *>(QStringLiteral("labelPromptText"));
    QVERIFY(prompt);
    // 0x66 is 102, so a darkest grey from 90 to 114 passes. The margin is for the smoothing of the
    // glyph edges.
    QVERIFY2(qAbs(DarkestGrey(prompt) - 0x66) <= 12, qPrintable(QString::number(DarkestGrey(prompt))));

    const struct
    {
        const char *button;
        const char *picture;
    } buttons[] = {{"btnFind", ":/images/roomimages/findRoom.png"},
                   {"btnCreateRoom", ":/images/roomimages/creatRoom.png"}};
    for (const auto &b : buttons) {
        auto *button = tab->findChild<QPushButton *>(QLatin1String(b.button));
        QVERIFY(button);
        const double share = ShareOfPicture(button, QLatin1String(b.picture));
        QVERIFY2(share > 0.9, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(b.button)).arg(share)));
    }
}

QTEST_MAIN(TestMyFirstRoomTab)
#include "tst_myfirstroomtab.moc"
