// The member list panel inside the room window over recording room links:
// the painted rows rendered offscreen, the sort keys and order, the rows'
// states and ban marks, the counter and the waiting animation, the member
// menus by role, permission word and ban state, and the ban menu.
#include "ui/cdrawmylstwiditem.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/croomuserslistwidget.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/croommanagerteambll.h"
#include "core/czqbrimlebll.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "mymenu.h"
#include "viewportrowwidgets.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "shownastext.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;
using W = CRoomUsersListWidget;

namespace {

// Nine digits, unlike the short ids such as "7" that the tests give other members, so the user's
// own row is easy to tell from theirs.
const QString kOwn = QStringLiteral("100200300");

// The values are told apart by position alone, so none may be left out or moved. The second one is
// the room number 8001, which the answers made in these tests carry too.
QStringList StartArguments()
{
    return {kOwn, "8001", "10.0.0.5", "9000", "彩票之家", "7",        "公告", "2",        "0",    "0", "0",
            "12", "小明", "0",        "3",    "0",        "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

/** Records the menus it is asked to run: each entry's text, with "-" when disabled. */
class MenuRunner : public IPromptRunner
{
public:
    // What every prompt returns: 1 stands for OK and 0 for a refusal. A test sets it before
    // triggering the action that asks.
    int answer = 1;
    QStringList prompts;
    QStringList dialogs;
    QList<QStringList> menus;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        prompts << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return answer;
    }
    // The dialog is not shown. Its mode and page are noted while the caller is still inside its
    // call, which is the only time the window's registration of the dialog can be observed. The
    // returned 0 lets the caller go on as after a closed dialog.
    int RunDialog(QDialog &dialog) override
    {
        // Null for a dialog of another class, which then appears with mode -1 and page -1 instead
        // of stopping the test.
        auto *info = qobject_cast<CSetRoomInfoDlg *>(&dialog);
        auto *window = qobject_cast<MainWindow *>(g_mainWindow);
        dialogs << QStringLiteral("mode %1 page %2 registered %3")
                       .arg(info ? info->Mode() : -1)
                       .arg(info ? info->CurrentPage() : -1)
                       .arg(window && window->OpenDlg(MainWindow::kDlgRoomInfo) == &dialog);
        return 0;
    }
    // Notes the entries in menu order and reports that nothing was chosen, so opening a menu has
    // no further effect. Tests that want an entry's effect trigger the action itself.
    QAction *RunMenu(QMenu &menu, const QPoint &) override
    {
        QStringList entries;
        for (QAction *a : menu.actions())
            entries << (a->isEnabled() ? a->text() : QStringLiteral("-") + a->text());
        menus << entries;
        return nullptr;
    }
    // Static because RunDialog has no other way to the window: the runner exists before the window
    // does. Room sets it after building the window and clears it when the window is gone.
    static QWidget *g_mainWindow;
};
QWidget *MenuRunner::g_mainWindow = nullptr;

// A whole room window over recording links. It replaces process-wide settings (the desktop
// platform, the documents folder and the runner's window pointer), so only one Room may exist at a
// time. Tests feed it through Add, IdPart or Hand and read back rows, menus and requests.
class Room
{
public:
    explicit Room(int role = 0)
    {
        // The platform and the documents folder are replaced before the window is built, so that
        // its constructor already meets the test's versions.
        DesktopPlatform::SetCurrent(&m_desktop);
        const QString docs = m_docs.path();
        // The lambda keeps its own copy of the path and does not refer to this object, so it stays
        // valid however long the setting holds it.
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        // The folder has to be made first, since opening a file for writing does not create the
        // folders above it.
        QDir().mkpath(m_docs.path() + QStringLiteral("/ZqClient Files/") + kOwn);
        QFile marker(m_docs.path() + QStringLiteral("/ZqClient Files/") + kOwn +
                     QStringLiteral("/RoomHelp.txt"));
        // Opening for writing is enough to make the file exist; nothing is written to it, and it
        // is closed when the local object goes.
        marker.open(QIODevice::WriteOnly);
        // Puts recorders in place of the real connections, so no request leaves the process and
        // each can be read afterwards.
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        outer = std::make_unique<CZqBrimle>(StartArguments(), info, runner, links);
        // Set after the window is built, so that the role a test asks for stands over whatever the
        // construction put there.
        info.SetUserRole(role);
        window = outer->GetMainWindow();
        MenuRunner::g_mainWindow = window;
        list = window->UsersList();
    }
    // Takes the window down first, while the links' endpoint, the runner, the room information and
    // the replaced settings are all still there, and only then puts the settings back.
    ~Room()
    {
        outer.reset();
        MenuRunner::g_mainWindow = nullptr;
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    /** A member in the member data and its row. */
    void Add(const QString &id, int role, int state, const QString &card = QString())
    {
        // Makes the record with id and card only; role and state are set afterwards, and the same
        // record goes to the member data and to the list so the two agree.
        CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(id, card);
        user.role = role;
        user.onlineState = state;
        window->SaveRoomUserIdToMainHash(user, false);
        window->AddRoomUser(user);
    }
    // Lets pending work run and then sorts directly, so that the order of the rows is final when a
    // test looks at it.
    void Settle()
    {
        QCoreApplication::processEvents();
        list->SortNow();
    }
    // Null when the member has no row, which the tests use to check that a row is gone.
    QListWidgetItem *Item(const QString &id) const { return list->RowItem(id); }
    /** Hands @p answer to @p module as the Brimle handle does and lets the module's tick take it. */
    static void Hand(CFunctionModule *module, quint32 msgId, const QByteArray &answer)
    {
        // The module queues the answer and takes it on its own tick, hence the wait for an empty
        // queue. The events processed after it carry out what was put off, such as the sorting of
        // the list.
        module->HandleBllEvent(RoomAnswer(msgId, 0, answer));
        QTRY_COMPARE(module->QueuedCount(), 0);
        QCoreApplication::processEvents();
    }
    /** A part of the member id list (4152), every member online. */
    void IdPart(quint32 total, quint32 sent, const QStringList &ids)
    {
        // Every entry gets version 1, condition 1 and state 0; the tests using it care only about
        // which ids arrive in which part.
        QList<UdtRoomPeer::MemberIdEntry> entries;
        for (const QString &id : ids)
            entries << UdtRoomPeer::MemberIdEntry{id.toUtf8(), 1, 1, 0};
        Hand(list->Bll(), 4152, UdtRoomPeer::MemberIdsAnswer(8001, kOwn.toUtf8(), total, sent, entries));
    }
    /** The ids of the member data and of the rows, each sorted. */
    QPair<QStringList, QStringList> MembersAndRows() const
    {
        // The keys of the hash come in no fixed order and the rows in display order, so both are
        // sorted before they can be compared. They stay lists, so a doubled row would still show.
        QStringList members = window->GetRoomUserHash()->keys();
        QStringList rows = list->RowIds();
        members.sort();
        rows.sort();
        return {members, rows};
    }
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : brimle->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
    /** Right-click on the member's row: the menu the runner saw, or none. */
    QStringList MenuOf(const QString &id)
    {
        // The number of menus before the click tells a new menu from an older one; without it a
        // click that opens nothing would return the last menu seen.
        const int before = runner.menus.size();
        // The menu and its actions work on the current item, so after this call the member stays
        // selected and an action triggered next applies to him.
        list->List()->setCurrentItem(Item(id));
        list->ShowCurItemRightMenu(QPoint(-1, -1));
        return runner.menus.size() > before ? runner.menus.last() : QStringList{QStringLiteral("no menu")};
    }

    // Declared first and so destroyed last, after the window that may still use files in it.
    QTemporaryDir m_docs;
    RecordingDesktopPlatform m_desktop;
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    // This and the runner are handed to the window at its construction, so they have to be
    // declared before it.
    ZqRoomBaseInfo info;
    MenuRunner runner;
    std::unique_ptr<CZqBrimle> outer;
    // This and the next pointer lead into the window that outer holds; they are of no use once
    // outer is reset.
    MainWindow *window = nullptr;
    W *list = nullptr;
};

// Painting is part of what is tested: a row decides on its elided name and tool tip while it
// paints, so several tests call this only for that effect. The white fill gives every image the
// same known ground.
QImage Render(CDrawMyLstWidItem &row, int width)
{
    row.resize(width, CDrawMyLstWidItem::kRowHeight);
    QImage image(row.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    row.render(&image);
    return image;
}

bool IsRed(QRgb c)
{
    // Leaves room for scaling and blending, so a picture that is not copied pixel by pixel still
    // counts as red.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool IsGrey(QRgb c)
{
    // Compares the channels with each other and not with a fixed shade: full red differs by 255
    // and fails, while any grey passes, white included.
    return qAbs(qRed(c) - qGreen(c)) < 12 && qAbs(qGreen(c) - qBlue(c)) < 12;
}

CRoomUserBaseInfo Member(int i)
{
    // Ids count up from 300000000 and the cards carry the same number. All are offline members
    // with the one sort key "CE", so they keep the order they were added in until a test changes
    // one.
    CRoomUserBaseInfo user =
        CRoomUserBaseInfo::Of(QString::number(300000000 + i), QStringLiteral("彩友%1").arg(i));
    user.role = 2;
    user.onlineState = 2;
    return user;
}

/** Every row whose top lies in the list's viewport holds the painted row of its own member. */
bool RowsShowTheirMembers(const CRoomUsersListWidget &panel)
{
    QListWidget *view = panel.List();
    int seen = 0;
    // Steps by whole rows, probing one point near the left edge in each. This relies on all rows
    // having the fixed height.
    for (int y = 0; y < view->viewport()->height(); y += CDrawMyLstWidItem::kRowHeight) {
        // Nothing is found below the last row when the list is shorter than its viewport; such
        // points are passed over.
        QListWidgetItem *item = view->itemAt(QPoint(1, y));
        if (!item)
            continue;
        const auto *row = static_cast<CDrawMyLstWidItem *>(view->itemWidget(item));
        // Checks the id and also the item the widget believes it belongs to, so a widget left over
        // from another row is caught even if it looks right.
        if (!row || row->UserId() != item->data(W::kIdRole).toString() || row->GetListItem() != item)
            return false;
        ++seen;
    }
    // A view without a single row counts as a failure, so a wait on this function cannot end
    // before the list has been laid out.
    return seen > 0;
}

/** The rows in view, a few beyond each edge, and the current row. */
int RowWidgetBound(const QListWidget &view)
{
    // Two are added for rows cut off at the top and bottom edges, the spare rows count once for
    // each edge, and one more for a current row out of view. A viewport ten rows high thus allows
    // 13 plus twice the spare rows.
    return view.viewport()->height() / CDrawMyLstWidItem::kRowHeight + 2 +
           2 * ViewportRowWidgets::kSpareRows + 1;
}

/** The first opaque pixel of a picture and its colour. */
QPair<QPoint, QRgb> FirstOpaque(const QString &path)
{
    // Only a fully opaque pixel keeps its exact colour when painted over a backdrop, which lets
    // the callers compare colours for equality.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return {QPoint(x, y), image.pixel(x, y)};
    // No such pixel was found, or the picture could not be loaded and has no size; the position
    // lies outside any image.
    return {QPoint(-1, -1), 0};
}

} // namespace

// The first tests paint single rows without a window. The later ones build a Room each and check
// the panel through its rows, counter and menus and through the requests that leave. Where a
// change takes effect later, they run the event loop before looking.
class TestRoomUsersListWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_app;

private slots:
    void initTestCase()
    {
        CapturedLog::Install();
        // Head pictures 1-3 in the program's images folder: plain red squares.
        Utility::SetAppDirPathForTest(m_app.path());
        // The head pictures are made here and not taken from the program, so that a single strong
        // colour shows where a picture is and whether it was turned grey.
        QDir().mkpath(m_app.path() + QStringLiteral("/images/headpic"));
        for (int n = 1; n <= 3; ++n) {
            QImage red(20, 20, QImage::Format_ARGB32);
            red.fill(QColor(255, 0, 0));
            QVERIFY(red.save(m_app.path() + QStringLiteral("/images/headpic/%1.png").arg(n)));
        }
    }
    void cleanupTestCase()
    {
        // An empty path takes the test's program folder back before the folder is deleted together
        // with this object.
        Utility::SetAppDirPathForTest(QString());
        CapturedLog::Uninstall();
    }
    void init() { CapturedLog::Clear(); }

    // ---- the painted row ----

    void rowPlacesIconAndPicture_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("iconWidth");
        QTest::addColumn<int>("pictureX");
        // The picture starts at 14 when no icon width is given. An icon width of 15 moves it to
        // 29, whether an icon is drawn or not.
        QTest::newRow("member, no icon size") << 2 << 0 << 14;
        QTest::newRow("member in the list: no icon, the place kept") << 2 << 15 << 29;
        QTest::newRow("host: icon 15x15") << 0 << 15 << 29;
    }
    void rowPlacesIconAndPicture()
    {
        QFETCH(int, role);
        QFETCH(int, iconWidth);
        QFETCH(int, pictureX);
        CDrawMyLstWidItem row;
        const QString icon = CDrawMyLstWidItem::RoleIconPath(role);
        // Role 2 is the one of the two tested roles without an icon; its place is still kept
        // through the width passed next, so names line up in the list.
        QCOMPARE(icon.isEmpty(), role == 2);
        row.SetRoleIcon(iconWidth, iconWidth, icon);
        row.SetHeadPic(20, 20, CDrawMyLstWidItem::HeadPicPath(1), QColor("#ffffff"), 1, 0);
        const QImage image = Render(row, 200);
        // Five pixels inside the picture and, in the next line, two before its edge: together they
        // pin the picture's start to within a few pixels.
        QVERIFY(IsRed(image.pixel(pictureX + 5, 10)));
        QVERIFY(!IsRed(image.pixel(pictureX - 2, 10)));
        if (role == 0) {
            // The icon's corner is expected at (12, 3). Its first opaque pixel, moved by that
            // much, must appear unchanged in the row.
            const auto opaque = FirstOpaque(icon);
            QCOMPARE(image.pixel(QPoint(12, 3) + opaque.first), opaque.second);
        } else {
            // With no icon, everything left of the picture must look like a point of the row where
            // nothing is drawn.
            for (int x = 0; x < pictureX - 1; ++x)
                QCOMPARE(image.pixel(x, 10), image.pixel(0, 23)); // the backdrop
        }
    }

    void missingPictureNumberDrawsTheFallback()
    {
        QCOMPARE(CDrawMyLstWidItem::HeadPicPath(2), m_app.path() + QStringLiteral("/images/headpic/2.png"));
        // No file 42 exists in the folder made by initTestCase, so the path leads to the picture
        // built into the program.
        QCOMPARE(CDrawMyLstWidItem::HeadPicPath(42), QStringLiteral(":/image/PublicImage/AcqHeadPic.png"));
    }

    void hiddenAndOfflinePicturesAreGrey_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("grey");
        QTest::newRow("online") << 0 << false;
        QTest::newRow("hidden") << 1 << true;
        QTest::newRow("offline") << 2 << true;
        QTest::newRow("busy") << 3 << false;
        // A state outside the known ones is drawn in colour; only hidden and offline turn the
        // picture grey.
        QTest::newRow("unknown 7") << 7 << false;
    }
    void hiddenAndOfflinePicturesAreGrey()
    {
        QFETCH(int, state);
        QFETCH(bool, grey);
        CDrawMyLstWidItem row;
        row.SetHeadPic(20, 20, CDrawMyLstWidItem::HeadPicPath(1), QColor("#ffffff"), 1, state);
        // Without an icon the picture covers x from 14 to 33, so the point at 19 lies inside it.
        const QRgb c = Render(row, 200).pixel(19, 10);
        QCOMPARE(IsGrey(c), grey);
        QCOMPARE(IsRed(c), !grey);
    }

    void oneBadgeAtMostTheBanWinning_data()
    {
        QTest::addColumn<bool>("banned");
        QTest::addColumn<bool>("shielded");
        QTest::addColumn<QString>("badge");
        QTest::newRow("banned and shielded") << true << true << ":/image/PublicImage/banSpeak.png";
        QTest::newRow("shielded") << false << true << ":/image/PublicImage/shiledIcon.png";
        QTest::newRow("neither") << false << false << QString();
    }
    void oneBadgeAtMostTheBanWinning()
    {
        QFETCH(bool, banned);
        QFETCH(bool, shielded);
        QFETCH(QString, badge);
        CDrawMyLstWidItem row;
        row.SetHeadPic(20, 20, CDrawMyLstWidItem::HeadPicPath(1), QColor("#ffffff"), 1, 0);
        // Both marks are set on the same row and stay separate values; which of them shows is
        // decided when the row is painted.
        row.SetBanSpeak(banned);
        row.SetShield(shielded);
        const QImage image = Render(row, 200);
        // The badge's left edge at x + 4, its bottom on the picture's (20).
        for (const QString &path : {QStringLiteral(":/image/PublicImage/banSpeak.png"),
                                    QStringLiteral(":/image/PublicImage/shiledIcon.png")}) {
            const QImage mark(path);
            const auto opaque = FirstOpaque(path);
            // The badge is placed by its lower edge, so its top depends on its height: one ten
            // pixels high would start at y 10.
            const QPoint at = QPoint(14 + 4, 20 - mark.height()) + opaque.first;
            // Checked for both badge pictures in each row of the data. The expected one must be
            // there and the other must not, and with an empty expectation neither may appear.
            QCOMPARE(image.pixel(at) == opaque.second, path == badge);
        }
    }

    void longNamesAreElidedAtPaintTime_data()
    {
        QTest::addColumn<QString>("name");
        // A card that looks like markup must come out as typed, both in the row and in its tool
        // tip, and not be taken for formatting.
        QTest::newRow("markup") << QStringLiteral("一个很长很长很长的群名片<b>x</b>");
        // The same for an ampersand, which widgets may otherwise take as the mark of a shortcut
        // key.
        QTest::newRow("ampersand") << QStringLiteral("一个很长很长很长的群名片 Tom & Jerry");
    }
    void longNamesAreElidedAtPaintTime()
    {
        QFETCH(QString, name);
        CDrawMyLstWidItem row;
        row.SetHeadPic(20, 20, CDrawMyLstWidItem::HeadPicPath(1), QColor("#ffffff"), 1, 0);
        row.SetUserId(QStringLiteral("300100201"));
        row.SetShowUserId(true);
        row.SetShowName(name);
        // The image is not used. The painting is what shortens the name to the width of 150 and
        // sets the tool tip.
        Render(row, 150);
        QVERIFY(row.DrawnName().endsWith(QChar(0x2026)));
        QCOMPARE(ShownToolTip(row), name); // the whole name, as written
        // Only the drawn text is shortened; the stored name stays whole, so a wider row can show
        // all of it later.
        QCOMPARE(row.ShowName(), name);
        // A new name clears the tool tip; a wider row shows the name whole.
        row.SetShowName(name);
        // Cleared even though the name is the same as before: whether a tool tip is needed is
        // known only after the next painting.
        QCOMPARE(row.toolTip(), QString());
        Render(row, 1000);
        QCOMPARE(row.DrawnName(), name);
        QCOMPARE(row.toolTip(), QString());
        // With the id hidden the name may reach the right edge.
        const int nameWidth = [&] {
            QFont f(QStringLiteral("宋体"));
            f.setPixelSize(12);
            return QFontMetrics(f).horizontalAdvance(name);
        }();
        // The picture's start, its width, a gap of two, the name and one pixel to spare. At this
        // width the name fits only if nothing is kept free for the id.
        const int tight = 14 + 20 + 2 + nameWidth + 1;
        Render(row, tight);
        QVERIFY(row.DrawnName() != name);
        row.SetShowUserId(false);
        Render(row, tight);
        QCOMPARE(row.DrawnName(), name);
    }

    // ---- the panel ----

    void sortKeys_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        // The key is two letters, state first and role second. Online gives A, busy B, hidden and
        // offline C, any other D; the host gives A, manager B, planner C, promoter D and member E.
        QTest::newRow("online manager") << 1 << 0 << "AB";
        QTest::newRow("online member") << 2 << 0 << "AE";
        QTest::newRow("offline host") << 0 << 2 << "CA";
        QTest::newRow("busy planner") << 3 << 3 << "BC";
        QTest::newRow("hidden promoter") << 4 << 1 << "CD";
        QTest::newRow("state 7") << 2 << 7 << "DE";
        // An unknown role sorts with the plain members, whereas the unknown state in the row above
        // sorts behind all the others.
        QTest::newRow("role 9") << 9 << 0 << "AE";
    }
    void sortKeys()
    {
        QFETCH(int, role);
        QFETCH(int, state);
        QFETCH(QString, key);
        // Since the state letter comes first, an online member ("AE") stands before an offline
        // host ("CA") in plain text order.
        QCOMPARE(W::GetUserSortKey(role, state), key);
    }

    void rowsSortOnceControlReturns()
    {
        Room room;
        room.Add("5", 2, 0); // AE
        room.Add("3", 0, 2); // CA
        room.Add("4", 1, 0); // AB
        room.Add("2", 2, 0); // AE, after 5: equal keys keep their order
        CRoomUserBaseInfo again = CRoomUserBaseInfo::Of("4", "again");
        room.list->AddUserRowAndSort(again); // a second AddUserRow of the same id changes nothing
        // Adding rows only asks for a sort; it is done when the event loop runs, so many additions
        // cost one.
        QCoreApplication::processEvents();
        QCOMPARE(room.list->RowIds(), (QStringList{"4", "5", "2", "3"}));
        // The second record named "again" for the same id was ignored: the row keeps its first
        // name, which is the id because no card was given.
        QCOMPARE(room.list->RowWidget("4")->ShowName(), QStringLiteral("4"));
        QCOMPARE(room.Item("4")->data(W::kRoleRole).toInt(), 1);
        // Three of the four are online; "3" was added with state 2 and is left out of the first
        // number.
        QCOMPARE(room.list->CounterText(), QStringLiteral("(3/4)"));
        // The host coming online changes his key from "CA" to "AA", which moves him from the last
        // place to the first.
        room.window->UpdateUserState("3", 0);
        QCoreApplication::processEvents();
        QCOMPARE(room.list->RowIds(), (QStringList{"3", "4", "5", "2"}));
        QCOMPARE(room.list->RowWidget("3")->HeadPicMode(), 0);
    }

    void waitingAnimationShowsOnceBeforeTheFirstPart()
    {
        Room room;
        // Refreshing a list without rows is what starts the animation, so the label takes the
        // place of the hidden list.
        room.list->RefreshUserList(false);
        QVERIFY(room.list->LoadingMovie());
        QVERIFY(!room.list->WaitLabel()->isHidden());
        QVERIFY(room.list->List()->isHidden());
        // A complete id list with one member, written field by field: result 0, total 1, none sent
        // before, and one entry with id and state.
        room.list->Bll()->HandleBllEvent(
            RoomAnswer(4152, 0,
                       PbWriter()
                           .varint(1, 0)
                           .varint(4, 1)
                           .varint(5, 0)
                           .bytes(6, PbWriter().bytes(1, "300100201").varint(4, 0).data())
                           .data()));
        QTRY_COMPARE(room.list->RowIds(), QStringList{"300100201"});
        QVERIFY(room.list->WaitLabel()->isHidden());
        QVERIFY(!room.list->List()->isHidden());
        room.window->RemoveCurUserFromUI("300100201");
        // The list is empty again, as it was at the start, but the animation does not come back:
        // it belongs to the time before the first part.
        room.list->RefreshUserList(false);
        QVERIFY(room.list->WaitLabel()->isHidden());
    }

    void totalZeroShowsZeroOfOne()
    {
        Room room;
        room.list->UpdateUserCount();
        // Even an empty room counts one in its total, so the counter does not read zero of zero.
        QCOMPARE(room.list->CounterText(), QStringLiteral("(0/1)"));
    }

    void roleWideBanMarksEveryRowButTheHost()
    {
        Room room;
        room.Add("1", 0, 0);
        room.Add("2", 2, 0);
        room.Add("3", 3, 0);
        // An empty id means the call is about a role, the first 0 stands for banned and the second
        // for role 0, which covers everyone. The host's row is left unmarked all the same.
        room.list->UpdateSpeakState(QString(), 0, 0);
        QCOMPARE((QList<bool>{room.list->GetUserBanned("1"), room.list->GetUserBanned("2"),
                              room.list->GetUserBanned("3")}),
                 (QList<bool>{false, true, true}));
        QVERIFY(room.list->RowWidget("2")->BanSpeak());
        // The same call with 1 lifts the ban again and clears the marks of all rows.
        room.list->UpdateSpeakState(QString(), 1, 0);
        QCOMPARE((QList<bool>{room.list->GetUserBanned("1"), room.list->GetUserBanned("2"),
                              room.list->GetUserBanned("3")}),
                 (QList<bool>{false, false, false}));
        // A ban of one role leaves the others.
        room.list->UpdateSpeakState(QString(), 0, 3);
        QCOMPARE((QList<bool>{room.list->GetUserBanned("2"), room.list->GetUserBanned("3")}),
                 (QList<bool>{false, true}));
    }

    void updateUserRole_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("oldRole");
        QTest::addColumn<int>("newRole");
        QTest::addColumn<QList<int>>("bannedRoles"); // in the role ban map
        QTest::addColumn<bool>("markedBefore");
        QTest::addColumn<bool>("markedAfter");
        QTest::newRow("made host: cleared") << "7" << 2 << 0 << QList<int>{0, 2} << true << false;
        QTest::newRow("into a banned role") << "7" << 2 << 3 << QList<int>{3} << false << true;
        QTest::newRow("out of a banned role") << "7" << 3 << 2 << QList<int>{3} << true << false;
        // With neither role banned the mark can only be the member's own, so it goes with him into
        // the new role.
        QTest::newRow("neither banned: kept") << "7" << 3 << 4 << QList<int>{} << true << true;
        // The user's own row follows another rule than the row above: leaving the member role
        // clears his mark even though no role ban is stored.
        QTest::newRow("the user from member, no entry") << kOwn << 2 << 1 << QList<int>{} << true << false;
    }
    void updateUserRole()
    {
        QFETCH(QString, id);
        QFETCH(int, oldRole);
        QFETCH(int, newRole);
        QFETCH(QList<int>, bannedRoles);
        QFETCH(bool, markedBefore);
        QFETCH(bool, markedAfter);
        Room room;
        room.Add(id, oldRole, 0);
        // The role bans are stored before the change of role, because UpdateUserRole compares the
        // old and the new role against them.
        for (int r : bannedRoles)
            room.list->SetRoleSpeakState(r, true);
        // Sets the mark on the row directly, after the role bans, so it starts as the data says; 0
        // stands for banned.
        room.list->SetUserSpeakState(id, markedBefore ? 0 : 1);
        room.list->UpdateUserRole(id, newRole);
        QCOMPARE(room.list->GetUserBanned(id), markedAfter);
        QCOMPARE(room.Item(id)->data(W::kRoleRole).toInt(), newRole);
        QCOMPARE(room.list->RowWidget(id)->RoleIcon(), CDrawMyLstWidItem::RoleIconPath(newRole));
        // The id beside the name is shown for every tested role except that of a plain member.
        QCOMPARE(room.list->RowWidget(id)->ShowsUserId(), newRole != 2);
    }

    void theUserMadeAMemberClearsEveryMark()
    {
        Room room(1);
        room.Add(kOwn, 1, 0);
        room.Add("2", 2, 0);
        // Bans everyone, so each row but a host's carries a mark and the menu entry offers to lift
        // the ban.
        room.list->UpdateSpeakState(QString(), 0, 0);
        QVERIFY(room.list->GetUserBanned("2"));
        // Only the user's own role changes, yet the marks of all rows go, and the entry for
        // everyone returns to its wording for a new ban.
        room.list->UpdateUserRole(kOwn, 2);
        QVERIFY(!room.list->GetUserBanned("2"));
        QVERIFY(!room.list->GetUserBanned(kOwn));
        QCOMPARE(room.list->Action(W::kBanAll)->text(), QStringLiteral("禁言所有人"));
    }

    void banButtonByRoleAndBit_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<bool>("shown");
        QTest::newRow("host") << 0 << 0u << true;
        // The word is a set of bits: 4 has only bit 2, the right to ban, and 8 has only bit 3. A
        // host needs neither.
        QTest::newRow("manager with bit 2") << 1 << 4u << true;
        QTest::newRow("manager without") << 1 << 8u << false;
        QTest::newRow("member with bit 2") << 2 << 4u << true;
        QTest::newRow("member without") << 2 << 0u << false;
    }
    void banButtonByRoleAndBit()
    {
        QFETCH(int, role);
        QFETCH(quint32, word);
        QFETCH(bool, shown);
        Room room(role);
        room.info.SetRoleTypeLimits(role, RoleLimits{role, word});
        // The button does not follow the limits by itself here; this call reads the role and its
        // word and shows or hides it.
        room.list->UpdateManageBtnByRole();
        // The window is not shown in this test, so the button cannot be visible either way. What
        // counts is whether it was hidden on purpose.
        QCOMPARE(!room.list->BanButton()->isHidden(), shown);
    }

    void detailsForARemovedIdUpdateTheRest()
    {
        Room room;
        room.Add("1", 2, 0);
        room.Add("2", 2, 0);
        // Takes away the row alone; the member stays in the member data, as the counter below
        // still shows.
        room.list->RemoveUserRow("1");
        QMap<QString, CRoomUserBaseInfo> users;
        users.insert("1", CRoomUserBaseInfo::Of("1", "甲"));
        users.insert("2", CRoomUserBaseInfo::Of("2", "乙"));
        // The first id has no row any more. It must be passed over without ending the loop, so
        // that the second still gets its new name.
        room.list->UpdateUserRows(users);
        QCOMPARE(room.list->RowWidget("2")->ShowName(), QStringLiteral("乙"));
        QVERIFY(!room.list->RowWidget("1"));
        QCOMPARE(room.list->RowIds(), QStringList{"2"});
        // Two of two with a single row in the list: the numbers here come from the members and not
        // from the rows.
        QCOMPARE(room.list->CounterText(), QStringLiteral("(2/2)"));
    }

    // ---- every member of the member data has a row ----

    void everyMemberGetsARow_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("arrives"); // the member that reaches the member data between the parts
        QTest::newRow("id list only") << "none" << QString();
        QTest::newRow("details naming a member not listed yet") << "details"
                                                                << "300100209";
        QTest::newRow("a member joins") << "join"
                                        << "300100209";
        QTest::newRow("the team list names a manager not listed yet") << "team"
                                                                      << "300100209";
        QTest::newRow("the team list names the user himself") << "team" << kOwn;
        // The opposite of the other routes: no new member arrives, but one already known has lost
        // his row and must get it back with the last part.
        QTest::newRow("a row taken away while its member stays") << "row dropped"
                                                                 << "300100201";
    }
    void everyMemberGetsARow()
    {
        // The id list comes in two parts; between them a member reaches the member data by another way.
        // Once the list is complete every member of the data has exactly one row, and the rows shown after
        // the first part kept their items.
        QFETCH(QString, route);
        QFETCH(QString, arrives);
        Room room;
        room.IdPart(5, 0, {"300100201", "300100202"});
        QCOMPARE(room.MembersAndRows().second, (QStringList{"300100201", "300100202"}));
        // Remembered as a pointer, to show later that the list was added to and not built anew.
        QListWidgetItem *kept = room.Item("300100202");
        if (route == "details") {
            UdtRoomPeer::MemberDetailEntry entry;
            entry.id = arrives.toUtf8();
            entry.card = "后来者";
            Room::Hand(room.list->Bll(), 4174,
                       UdtRoomPeer::MemberDetailsAnswer(8001, kOwn.toUtf8(), 1, 0, {entry}));
        } else if (route == "join") {
            // The join notice goes to the room's own logic and not to the list's, so it reaches
            // the list by way of the window.
            Room::Hand(room.outer->GetBll(), 69707, UdtRoomPeer::JoinNotice(8001, arrives.toUtf8(), 1, 0));
            QVERIFY(room.Item(arrives)); // a joining member gets its row at once
        } else if (route == "team") {
            UdtRoomPeer::ManagerEntry entry;
            entry.zqid = arrives.toUtf8();
            entry.role = 1;
            entry.card = "管理员甲";
            // The team's answer is handled by the logic of the team panel, which writes the
            // manager into the shared member data.
            Room::Hand(room.window->ManagerTeam()->GetBll(), 4148,
                       UdtRoomPeer::ManagerInfoAnswer(8001, kOwn.toUtf8(), {entry}));
        } else if (route == "row dropped") {
            room.list->RemoveUserRow(arrives);
        }
        if (!arrives.isEmpty())
            QVERIFY(room.window->GetRoomUserHash()->contains(arrives));
        // Two were sent before and three come now, so five of five are reached. This end is where
        // rows for members that came by another way are made.
        room.IdPart(5, 2, {"300100203", "300100204", "300100205"});
        room.Settle();
        const auto [members, rows] = room.MembersAndRows();
        QCOMPARE(rows, members);
        // Five without an extra arrival or with the dropped row, six when the arriving member was
        // not in the id list.
        QVERIFY(members.size() >= 5);
        QVERIFY(arrives.isEmpty() || rows.contains(arrives));
        QCOMPARE(room.Item("300100202"), kept);
        // Counts the list's items themselves, so a second item for a member would show even if the
        // panel's own list of ids did not have it.
        QCOMPARE(room.list->List()->count(), members.size());
        // The counter's total is the number of rows.
        QVERIFY2(room.list->CounterText().endsWith(QStringLiteral("/%1)").arg(members.size())),
                 qPrintable(room.list->CounterText()));
        // The role written by the team's answer must be on the row too, although the row was made
        // later from the member data.
        if (route == "team")
            QCOMPARE(room.Item(arrives)->data(W::kRoleRole).toInt(), 1);
    }

    // Details asked for before their member was removed (notice 65601) do not bring it back.
    void detailsOfAMemberRemovedMeanwhileDoNotBringItBack()
    {
        Room room;
        room.IdPart(2, 0, {"300100201", "300100202"});
        // Removes the member from the data and from the list, as the notice does, while the answer
        // with his details is still on its way.
        room.window->RemoveCurUserFromUI(QStringLiteral("300100201"));
        UdtRoomPeer::MemberDetailEntry gone;
        gone.id = "300100201";
        gone.card = "回来了";
        UdtRoomPeer::MemberDetailEntry stays;
        stays.id = "300100202";
        stays.card = "还在";
        // Both entries come in one part. The one for the removed member is dropped and the other
        // is still applied, as the card checked below shows.
        Room::Hand(room.list->Bll(), 4174,
                   UdtRoomPeer::MemberDetailsAnswer(8001, kOwn.toUtf8(), 2, 0, {gone, stays}));
        room.Settle();
        QVERIFY(!room.window->GetRoomUserHash()->contains(QStringLiteral("300100201")));
        QVERIFY(!room.Item("300100201"));
        QCOMPARE(room.window->GetRoomUserInfo(QStringLiteral("300100202")).roomCard, QStringLiteral("还在"));
        const auto [members, rows] = room.MembersAndRows();
        QCOMPARE(rows, members);
        QVERIFY(room.list->CounterText().endsWith(QStringLiteral("/%1)").arg(members.size())));
    }

    // The list is sorted again only after changes that can move a row.
    void onlyChangesThatMoveARowSortTheList()
    {
        Room room;
        room.IdPart(3, 0, {"300100201", "300100202", "300100203"});
        // Does the sort that the new rows asked for, so that the counting below starts with
        // nothing pending.
        room.Settle();
        // The model gives this signal when the list is sorted, so its count is the number of
        // sorts.
        QSignalSpy sorts(room.list->List()->model(), &QAbstractItemModel::layoutChanged);
        // A details part: names and pictures.
        QList<UdtRoomPeer::MemberDetailEntry> details;
        for (const QByteArray id : {"300100201", "300100202", "300100203"}) {
            UdtRoomPeer::MemberDetailEntry entry;
            entry.id = id;
            entry.card = "名片" + id.right(1);
            details << entry;
        }
        Room::Hand(room.list->Bll(), 4174,
                   UdtRoomPeer::MemberDetailsAnswer(8001, kOwn.toUtf8(), 3, 0, details));
        QCoreApplication::processEvents();
        QCOMPARE(room.list->RowWidget("300100203")->ShowName(), QStringLiteral("名片3"));
        // Names and pictures are not part of the sort key, so the new ones appear in the rows
        // without a sort.
        QCOMPARE(sorts.count(), 0);
        // A removal keeps the order of the rest; a state change within its class moves nothing.
        room.list->RemoveUserRow(QStringLiteral("300100202"));
        room.window->UpdateUserState(QStringLiteral("300100201"), 3);
        // State 3 has a key of its own, but the member is back at 0 before the event loop runs.
        // The row ends with the key it had, and no sort is counted.
        room.window->UpdateUserState(QStringLiteral("300100201"), 0);
        QCoreApplication::processEvents();
        QCOMPARE(sorts.count(), 0);
        // Two members go offline in one turn: one sort.
        room.window->UpdateUserState(QStringLiteral("300100201"), 2);
        room.window->UpdateUserState(QStringLiteral("300100203"), 2);
        // Both changes alter a key, and both ask for a sort before control returns to the loop;
        // the two are done as one.
        QCoreApplication::processEvents();
        QCOMPARE(sorts.count(), 1);
    }

    // The parts of an id list get their rows at once and one sort when the last part is in.
    void anIdListInPartsIsSortedOnceComplete()
    {
        Room room;
        QSignalSpy sorts(room.list->List()->model(), &QAbstractItemModel::layoutChanged);
        room.IdPart(6, 0, {"300100201", "300100202"});
        // Four of six are in. The rows exist already, but a sort now would only be repeated for
        // the next part.
        room.IdPart(6, 2, {"300100203", "300100204"});
        QCoreApplication::processEvents();
        QVERIFY(room.Item("300100204"));
        QCOMPARE(sorts.count(), 0);
        room.IdPart(6, 4, {"300100205", "300100206"});
        QCoreApplication::processEvents();
        // The last part brings the one sort, which then covers the rows of all three parts.
        QCOMPARE(sorts.count(), 1);
        const auto [members, rows] = room.MembersAndRows();
        QCOMPARE(rows, members);
    }

    // ---- row widgets only where they are seen ----

    void aLongListHoldsOnlyTheRowsInView()
    {
        Room room;
        // Goes to the list alone and not to the member data, which is enough to test the rows and
        // keeps ten thousand additions short.
        for (int i = 0; i < 10000; ++i)
            room.list->AddUserRow(Member(i));
        room.list->UpdateUserCount();
        // The widgets are made for rows in the viewport, so the window has to be really shown and
        // laid out before there is anything to count.
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        room.Settle();
        QListWidget *view = room.list->List();
        // Repeated until it holds, because the widgets are set after the list has been laid out
        // and not in the same call.
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        const int bound = RowWidgetBound(*view);
        QVERIFY2(room.list->RowWidgetCount() <= bound,
                 qPrintable(QString::number(room.list->RowWidgetCount())));
        // Becomes null when the widget is destroyed, which is how the test tells destroyed from
        // merely out of view.
        QPointer<QWidget> top = view->itemWidget(view->item(0));
        QVERIFY(top);
        view->scrollToBottom();
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        // The widget of the first row must be gone and not just scrolled away; otherwise the
        // number would grow with every row ever seen.
        QTRY_VERIFY(!top);
        QVERIFY(room.list->RowWidgetCount() <= bound);
        // The item at the far end has the widget of its own member, so nothing was left shifted by
        // the long jump.
        QCOMPARE(static_cast<CDrawMyLstWidItem *>(view->itemWidget(view->item(9999)))->UserId(),
                 view->item(9999)->data(W::kIdRole).toString());
    }

    void changesReachTheRowsInView()
    {
        Room room;
        for (int i = 0; i < 2000; ++i)
            room.list->AddUserRow(Member(i));
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        room.Settle();
        QListWidget *view = room.list->List();
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        // A row in view shows a new name and a ban at once, without waiting for the event loop.
        const QString third = view->item(2)->data(W::kIdRole).toString();
        // Kept as a plain pointer: the checks that use it follow before any event is processed, so
        // the widget cannot be exchanged in between.
        auto *row = static_cast<CDrawMyLstWidItem *>(view->itemWidget(view->item(2)));
        QVERIFY(row);
        room.list->SetUserShowName(third, QStringLiteral("新名字"));
        room.list->SetUserSpeakState(third, 0);
        QCOMPARE(row->ShowName(), QStringLiteral("新名字"));
        QVERIFY(row->BanSpeak());
        // The last member goes online: sorted to the top, where its row shows it online.
        const QString last = view->item(1999)->data(W::kIdRole).toString();
        // Taken from offline to online, the key changes from "CE" to "AE", the only one of its
        // kind among two thousand, so the row must come first.
        room.list->UpdateUserState(last, 0);
        room.Settle();
        QCOMPARE(room.list->RowIds().first(), last);
        view->scrollToTop();
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        // Fetched anew, as the widget held before may have been destroyed or may belong to another
        // row after the sort.
        row = static_cast<CDrawMyLstWidItem *>(view->itemWidget(view->item(0)));
        QVERIFY(row);
        QCOMPARE(row->HeadPicMode(), 0);
        // A row going off the list takes its widget; the row after it shows its own member.
        QPointer<QWidget> gone = view->itemWidget(room.Item(third));
        QVERIFY(gone);
        // Removes an item from the middle of the view, so the rows below move up and one more
        // comes into sight at the bottom.
        room.list->RemoveUserRow(third);
        QVERIFY(!room.Item(third));
        QTRY_VERIFY(!gone);
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        QVERIFY(room.list->RowWidgetCount() <= RowWidgetBound(*view));
        // A row made again after leaving the view shows what it showed before.
        room.list->SetUserSpeakState(last, 0);
        // Set while the row is in view. The values must be kept with the item, because the widget
        // showing them is about to be destroyed.
        room.list->SetUserShowName(last, QStringLiteral("回来了"));
        QPointer<QWidget> first = view->itemWidget(view->item(0));
        view->scrollToBottom();
        // Waits until the widget is really gone. Without this, the checks below could pass on the
        // old one.
        QTRY_VERIFY(!first);
        view->scrollToTop();
        QTRY_VERIFY(RowsShowTheirMembers(*room.list));
        row = static_cast<CDrawMyLstWidItem *>(view->itemWidget(view->item(0)));
        QVERIFY(row);
        QCOMPARE(row->UserId(), last);
        QCOMPARE(row->ShowName(), QStringLiteral("回来了"));
        // Name, ban and picture all come back on the new widget, so everything a row shows has to
        // be readable from its item.
        QVERIFY(row->BanSpeak());
        QCOMPARE(row->HeadPicMode(), 0);
    }

    // ---- the menus ----

    void memberMenus_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<quint32>("ownWord");
        QTest::addColumn<int>("target");
        QTest::addColumn<quint32>("targetWord");
        QTest::addColumn<bool>("banned"); // the target's role is banned
        QTest::addColumn<QStringList>("entries");
        // The host's menu has removal before the ban. For a manager with both rights the order is
        // reversed, as the row with bits 2 and 3 shows, so the lists cannot share one ending.
        const QStringList host{"发送消息", "查看用户资料", "加为好友", "屏蔽此人发言",
                               "成员管理", "从本群中移除", "禁言"};
        const QStringList admin{"发送消息", "查看用户资料", "加为好友", "屏蔽此人发言", "成员管理"};
        QTest::newRow("host on a manager") << 0 << 0u << 1 << 4u << false << host;
        QStringList hostBanned = host;
        // The recorder puts a dash before a disabled entry: a member under a role-wide ban keeps
        // the entry for the single ban, but it cannot be used.
        hostBanned.last() = "-禁言";
        QTest::newRow("host on a banned member") << 0 << 0u << 2 << 0u << true << hostBanned;
        QTest::newRow("manager, bit 2, on a planner with bit 2")
            << 1 << 4u << 3 << 4u << false << admin + QStringList{"禁言"};
        // Both have bit 2, and then the roles decide: a planner does not stand above a manager. In
        // the next row the manager lacks the bit, and the planner may ban him.
        QTest::newRow("planner, bit 2, on a manager with bit 2") << 3 << 4u << 1 << 4u << false << admin;
        QTest::newRow("planner, bit 2, on a manager without")
            << 3 << 4u << 1 << 0u << false << admin + QStringList{"禁言"};
        QTest::newRow("promoter, bit 2, on a planner with bit 2") << 4 << 4u << 3 << 4u << false << admin;
        QTest::newRow("promoter, bit 2, on a member with bit 2") << 4 << 4u << 2 << 4u << false << admin;
        QTest::newRow("manager without bit 2 on a member") << 1 << 0u << 2 << 0u << false << admin;
        // 12 is 8 plus 4, so bits 2 and 3 are both set: the ban and the removal are offered.
        QTest::newRow("manager, bits 2 and 3, on a member")
            << 1 << 12u << 2 << 0u << false << admin + QStringList{"禁言", "从本群中移除"};
        // Bit 3 alone does not offer the removal of a planner, though the row with both bits
        // offers it for a plain member.
        QTest::newRow("manager, bit 3, on a planner") << 1 << 8u << 3 << 0u << false << admin;
        QTest::newRow("manager, bit 2, on the host") << 1 << 4u << 0 << 0u << false << admin;
        QTest::newRow("manager, bit 2, on a banned member")
            << 1 << 4u << 2 << 0u << true << admin + QStringList{"-禁言"};
        QTest::newRow("member on a member") << 2 << 0u << 2 << 0u << false << QStringList{"屏蔽此人发言"};
        QTest::newRow("member on a manager")
            << 2 << 0u << 1 << 0u << false << QStringList{"发送消息", "加为好友", "屏蔽此人发言"};
    }
    void memberMenus()
    {
        QFETCH(int, own);
        QFETCH(quint32, ownWord);
        QFETCH(int, target);
        QFETCH(quint32, targetWord);
        QFETCH(bool, banned);
        QFETCH(QStringList, entries);
        Room room(own);
        room.info.SetRoleTypeLimits(own, RoleLimits{own, ownWord});
        // For equal roles the second call would replace the user's own word with the target's, so
        // it is left out.
        if (target != own)
            room.info.SetRoleTypeLimits(target, RoleLimits{target, targetWord});
        room.Add("7", target, 0);
        room.Add(kOwn, own, 0);
        // The ban is stored for the role and not set on the member's row; the menu has to look at
        // the role to disable its entry.
        if (banned)
            room.list->SetRoleSpeakState(target, true);
        QCOMPARE(room.MenuOf("7"), entries);
        // The user cannot act on himself, so a click on his own row opens nothing, whatever his
        // role.
        QCOMPARE(room.MenuOf(kOwn), QStringList{"no menu"});
    }

    void banMenuByOwnRole_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("allBanned");
        QTest::addColumn<QStringList>("entries"); // all, members, planners, promoters, managers
        const QStringList all{"禁言所有人", "禁言群员", "禁言计划员", "禁言推广员", "禁言管理员"};
        QTest::newRow("host") << 0 << false << all;
        // A manager may not ban everyone or the managers, but the three roles below him. A planner
        // is left with members and promoters, and a promoter with members only.
        QTest::newRow("manager") << 1 << false
                                 << QStringList{"-禁言所有人", "禁言群员", "禁言计划员", "禁言推广员",
                                                "-禁言管理员"};
        QTest::newRow("planner") << 3 << false
                                 << QStringList{"-禁言所有人", "禁言群员", "-禁言计划员", "禁言推广员",
                                                "-禁言管理员"};
        QTest::newRow("promoter") << 4 << false
                                  << QStringList{"-禁言所有人", "禁言群员", "-禁言计划员", "-禁言推广员",
                                                 "-禁言管理员"};
        // While the ban for everyone holds, all texts switch to lifting, but only the entry for
        // everyone can be used; the single roles cannot be lifted one by one.
        QTest::newRow("host after everyone is banned")
            << 0 << true
            << QStringList{"解禁所有人", "-解禁群员", "-解禁计划员", "-解禁推广员", "-解禁管理员"};
    }
    void banMenuByOwnRole()
    {
        QFETCH(int, own);
        QFETCH(bool, allBanned);
        QFETCH(QStringList, entries);
        Room room(own);
        // Every role may ban: managers and planners with bit 2.
        for (int r = 0; r <= 4; ++r)
            room.info.SetRoleTypeLimits(r, RoleLimits{r, 4u});
        room.Add(kOwn, own, 0);
        // Goes through the window as a confirmed change does, and not through the list, so the
        // path to the role states is tested too.
        if (allBanned) // the server confirms "ban everyone"
            room.window->OnSpeakStateChanged(QString(), 0, 0);
        room.list->BanMemberSpeek();
        QCOMPARE(room.runner.menus.size(), 1);
        QCOMPARE(room.runner.menus.last(), entries);
        QCOMPARE(room.list->BanMenu()->objectName(), QStringLiteral("ProhibitMenu"));
        QCOMPARE(room.list->BanMenu()->styleSheet(), QString::fromLatin1(W::kBanMenuStyle));
        // The style sheets are fixed by length here, so an accidental change to either text is
        // noticed when this number no longer fits.
        QCOMPARE(QString::fromLatin1(W::kBanMenuStyle).size(), 451);
        QCOMPARE(QString::fromLatin1(W::kBanButtonStyle).size(), 304);
        QCOMPARE(room.list->BanButton()->styleSheet(), QString::fromLatin1(W::kBanButtonStyle));
    }

    void aMemberWithoutBit2GetsNoBanMenu()
    {
        Room room(2);
        // No limits were set for the role, so the right is absent and the call ends without a
        // menu.
        room.list->BanMemberSpeek();
        QVERIFY(room.runner.menus.isEmpty());
        // With bit 2 even a plain member gets the menu; the role alone does not decide.
        room.info.SetRoleTypeLimits(2, RoleLimits{2, 4u});
        room.list->BanMemberSpeek();
        QCOMPARE(room.runner.menus.size(), 1);
    }

    void menuEntriesSendTheirRequests()
    {
        Room room(0);
        room.Add("7", 2, 0, QStringLiteral("<b>x</b>"));
        // The actions take their member from the current item, so one has to be chosen before any
        // of them is triggered directly.
        room.list->List()->setCurrentItem(room.Item("7"));
        // Ban the member: 57 with the member's id and role, 0 to ban.
        room.list->Action(W::kBanMember)->trigger();
        QCOMPARE(room.Sent(57).size(), 1);
        const PbReader ban(room.Sent(57).at(0).Body());
        QCOMPARE(ban.text(3), QByteArray("7"));
        // 0 in this field means that the member may not speak; the field after it carries his
        // role.
        QCOMPARE(ban.number(4), quint64(0));
        QCOMPARE(ban.number(5), quint64(2));
        // Removal asks first and sends 65 only on OK; the card shows as written.
        room.runner.answer = 0;
        room.list->Action(W::kRemove)->trigger();
        // Title, text and kind, joined by bars. The card in the question stays as typed, with its
        // angle brackets, and is not turned into bold text.
        QCOMPARE(room.runner.prompts.last(), QStringLiteral("移除用户|您确定从当前群中移除(<b>x</b>)!|0"));
        // The answer 0 stops the removal before anything is sent; the same action with the answer
        // 1 then sends exactly one request.
        QCOMPARE(room.Sent(65).size(), 0);
        room.runner.answer = 1;
        room.list->Action(W::kRemove)->trigger();
        QCOMPARE(room.Sent(65).size(), 1);
        QCOMPARE(PbReader(room.Sent(65).at(0).Body()).text(3), QByteArray("7"));
        // Member management: the room information dialog in mode 2 on its member page, registered as kind 0.
        room.list->Action(W::kMemberManager)->trigger();
        // The recorder saw the dialog registered with the window while it ran, and the next check
        // finds the registration gone once it has returned.
        QCOMPARE(room.runner.dialogs, QStringList{"mode 2 page 1 registered 1"});
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgRoomInfo));
        // A role entry of the ban menu: 57 without a member, for the role.
        room.list->Action(W::kBanPlanners)->trigger();
        // The second request of this kind; the first was the ban of the single member above, so
        // this one is read at index 1.
        QCOMPARE(room.Sent(57).size(), 2);
        QCOMPARE(PbReader(room.Sent(57).at(1).Body()).text(3), QByteArray());
        // The role alone names who is meant: 3 for the planners, with the field for the member
        // read as empty.
        QCOMPARE(PbReader(room.Sent(57).at(1).Body()).number(5), quint64(3));
    }

    // The team's rows follow the same shield through MainWindow::SetTeamUserShield (the team's own tests).
    void shieldingFlipsTheTextsAndTheMark()
    {
        Room room(0);
        room.Add("7", 2, 0);
        room.Add("8", 2, 0);
        // The shield entry is the fourth in the host's menu, hence index 3. Opening the menu also
        // makes this member the current one for the action triggered next.
        QCOMPARE(room.MenuOf("7").at(3), QStringLiteral("屏蔽此人发言"));
        room.list->Action(W::kShield)->trigger();
        // The state is kept with the item as well as on the widget, so it outlasts a widget that
        // is destroyed when its row leaves the view.
        QVERIFY(room.Item("7")->data(W::kShieldedRole).toBool());
        QVERIFY(room.list->RowWidget("7")->Shield());
        QCOMPARE(room.list->Action(W::kShield)->text(), QStringLiteral("解除屏蔽此人"));
        QCOMPARE(room.MenuOf("7").at(3), QStringLiteral("解除屏蔽此人"));
        // The entry is one action shared by all members, so its text must be set again for the
        // member clicked on and not stay as it was for the last one.
        QCOMPARE(room.MenuOf("8").at(3), QStringLiteral("屏蔽此人发言"));
        // The menu opened for "8" has changed the current member, so "7" has to be chosen again
        // before the shield is lifted.
        room.list->List()->setCurrentItem(room.Item("7"));
        room.list->Action(W::kShield)->trigger();
        QVERIFY(!room.list->RowWidget("7")->Shield());
    }

    void removalIsClean()
    {
        Room room;
        // The remainders mix all five roles with the states 0 to 3, so the rows to be removed are
        // spread over the whole sort order.
        for (int i = 0; i < 50; ++i)
            room.Add(QString::number(1000 + i), i % 5, i % 4);
        // Every second member goes, while the sort asked for by the additions may still be
        // pending. The events processed afterwards must therefore cope with rows that no longer
        // exist.
        for (int i = 0; i < 50; i += 2)
            room.window->RemoveCurUserFromUI(QString::number(1000 + i));
        QCoreApplication::processEvents();
        QCOMPARE(room.list->RowIds().size(), 25);
        // The panel's own list of ids and the items of the widget are kept apart, so both are
        // counted to see that they still agree.
        QCOMPARE(room.list->List()->count(), 25);
    }
};

// Unlike the test of the logic this one paints and shows widgets, so it needs the full application
// object.
QTEST_MAIN(TestRoomUsersListWidget)
#include "tst_croomuserslistwidget.moc"
