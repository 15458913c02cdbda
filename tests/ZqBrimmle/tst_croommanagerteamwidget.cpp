// The manager team panel inside the room window, over recording room links:
// rows and counter from answer 4148 (built by the Brimle peer's writer), the
// own role, state, role, card, removal, speak and shield changes the window
// passes on, and the button to the room information dialog.
#include "ui/cheadpiclabel.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/croommanagerteambll.h"
#include "core/zqroombaseinfo.h"

#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "udtroompeer.h"
#include "utility.h"
#include "viewportrowwidgets.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;
using Entry = UdtRoomPeer::ManagerEntry;

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
constexpr int kOwnPicture = 12;

// Values are read by position. The literals "8001" and "12" repeat kRoom and kOwnPicture, so each
// pair has to change together: Answer() builds its message for kRoom, and the own row's picture is
// compared with kOwnPicture.
QStringList StartArguments()
{
    return {kOwn, "8001", "10.0.0.5", "9000", "彩票之家", "7",        "公告", "2",        "0",    "0", "0",
            "12", "小明", "0",        "3",    "0",        "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

// Stands in for prompts, dialogs and menus without running a nested event loop, so a click that
// opens a dialog returns to the test at once.
class ScriptedRunner : public IPromptRunner
{
public:
    QStringList dialogs;
    // Runs while the dialog is still open from the caller's point of view. The reference is good
    // only for the length of the call, so tests copy out what they want to check.
    std::function<void(QDialog &)> onDialog;
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
    int RunDialog(QDialog &dialog) override
    {
        // Only the room information dialog leaves a record, taken before the callback runs so that
        // the callback cannot alter what is noted.
        if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&dialog))
            dialogs << QStringLiteral("mode %1 page %2").arg(info->Mode()).arg(info->CurrentPage());
        // Calling an empty std::function throws, and most tests set no callback.
        if (onDialog)
            onDialog(dialog);
        // Zero is QDialog::Rejected, so the caller goes on as if the dialog had been dismissed.
        return 0;
    }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
};

/** Every row whose top lies in the list's viewport holds the row widget of its own user. */
bool RowsShowTheirUsers(const QListWidget &view)
{
    // Counted so that a viewport without a single row fails instead of passing with nothing
    // checked.
    int seen = 0;
    // One probe per row height, at x = 1, is enough to meet each row in view once.
    for (int y = 0; y < view.viewport()->height(); y += CRoomManagerTeamWidget::kRowHeight) {
        QListWidgetItem *item = view.itemAt(QPoint(1, y));
        // Below the last row there is no item; a list shorter than its viewport is no failure.
        if (!item)
            continue;
        auto *row = qobject_cast<CMyListWidgetItem *>(view.itemWidget(item));
        const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
        // Three ways to fail: no widget made for the row yet, a widget that belongs to another
        // item, or a widget whose id label still shows another user. The first can be a passing
        // state, which is why callers poll this with QTRY_VERIFY.
        if (!row || row->GetListItem() != item ||
            row->findChild<QLabel *>(QStringLiteral("pLabUserId"))->text() != QStringLiteral("(%1)").arg(id))
            return false;
        ++seen;
    }
    return seen > 0;
}

/** One room client over recording links, its documents in a folder of its own. */
struct Room
{
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    ZqRoomBaseInfo info;
    ScriptedRunner runner;
    // Owns the client. The window and team pointers below are borrowed from it and are not to be
    // used once it is reset.
    std::unique_ptr<CZqBrimle> outer;
    MainWindow *window = nullptr;
    CRoomManagerTeamWidget *team = nullptr;

    Room()
    {
        // The platform, the documents folder and the user's files are all in place before
        // CZqBrimle is built at the end. These are process-wide settings, so the destructor has to
        // take them back.
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        // The path is captured by value because the function stays installed after this
        // constructor has returned.
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        const QString user = path + QStringLiteral("/ZqClient Files/") + kOwn;
        // QFile::open creates a file but no folders, so the path has to exist before the empty
        // RoomHelp.txt can be made.
        QDir().mkpath(user);
        QFile(user + QStringLiteral("/RoomHelp.txt")).open(QIODevice::WriteOnly);
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        outer = std::make_unique<CZqBrimle>(StartArguments(), info, runner, links);
        window = outer->GetMainWindow();
        team = window->ManagerTeam();
    }
    ~Room()
    {
        // Reset by hand because members are destroyed only after this body has run; left to that,
        // the client would be torn down with the platform already cleared.
        outer.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    /** A member of the room window's data with @p role and @p state. */
    void Member(const QString &id, int role, int state)
    {
        CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(id);
        user.role = role;
        user.onlineState = state;
        // This fills the window's member data only and adds no row to the team. A state set here
        // shows up in the panel once an answer or a role change lists the user.
        window->SaveRoomUserInfoToMainHash(id, user, true);
    }
    void Answer(const QList<Entry> &entries)
    {
        CRoomManagerTeamBll *bll = team->GetBll();
        // The answer goes straight to the panel's own logic object, without passing through the
        // recording link.
        bll->HandleBllEvent(
            RoomAnswer(4148, 0, UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(), entries)));
        // The queue is emptied asynchronously, so wait for it. On a timeout the macro returns from
        // Answer() only: the calling test is marked as failed but carries on with its next line.
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        // An empty queue does not yet mean updated widgets; this delivers the events still waiting
        // for the panel.
        QCoreApplication::processEvents();
    }
    QListWidgetItem *Item(const QString &id) const
    {
        return team->Row(id) ? team->Row(id)->GetListItem() : nullptr;
    }
    // The item's text is its sort key: first a letter for the state (0 is A, 3 is B, 1 is C), then
    // one for the role (0 is A, 1 is B, 4 is D). An online manager is "AB", a busy promoter "BD".
    // Without a row the result is an empty string, so a comparison fails rather than crashes.
    QString Key(const QString &id) const { return Item(id) ? Item(id)->text() : QString(); }
    // The user must have a row; the lookup is not checked here.
    bool Silenced(const QString &id) const
    {
        return team->Row(id)->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"))->IsBanSpeak();
    }
    /** The team of the usual room: host online, own manager, planner online, promoter busy, manager offline.
     */
    void UsualTeam()
    {
        // Stored before the answer so that the rows start with these states. 999 is left out on
        // purpose: a listed user without member data counts as offline. The own user needs no
        // entry to count as online.
        Member("777", 0, 0);
        Member("888", 3, 0);
        Member("666", 4, 3);
        // The second value is the role: 0 host, 1 manager, 3 planner, 4 promoter. Role 2 is an
        // ordinary member and has no place in this list.
        Answer({{"777", 0, "老王", "", 1, ""},
                {kOwn.toUtf8(), 1, "我", "", 2, ""},
                {"999", 1, "小李", "", 3, ""},
                {"888", 3, "计划", "", 1, ""},
                {"666", 4, "推广", "", 2, ""}});
    }
};

} // namespace

// Each test builds its own Room, so no rows, roles or marks carry over from one to the next.
class TestRoomManagerTeamWidget : public QObject
{
    Q_OBJECT

private slots:
    void formAndStart()
    {
        Room room;
        CRoomManagerTeamWidget *team = room.team;
        QCOMPARE(team->objectName(), QStringLiteral("CRoomManagerTeamWidget"));
        QCOMPARE(team->height(), 133);
        QCOMPARE(team->maximumHeight(), 133);
        QCOMPARE(team->findChild<QWidget *>(QStringLiteral("TopWid"))->maximumHeight(), 40);
        QCOMPARE(team->findChild<QLabel *>(QStringLiteral("labMangerTeamName"))->text(),
                 QStringLiteral("管理团队"));
        QCOMPARE(team->ManageButton()->size(), QSize(17, 18));
        QCOMPARE(team->ManageButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(team->List()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(team->CounterText(), QStringLiteral("(0/0)"));
        QVERIFY(team->IsWaiting());
        // isHidden() reads the widget's own flag. isVisible() would be false here in any case, as
        // the window is never shown.
        QVERIFY(team->List()->isHidden());
    }

    void answerFillsRowsInKeyOrder()
    {
        Room room;
        room.UsualTeam();
        CRoomManagerTeamWidget *team = room.team;
        // State sorts before role: the busy promoter 666 ("BD") stands above the offline manager
        // 999 ("CB"), although a manager ranks higher.
        QCOMPARE(team->RowIds(), (QStringList{"777", kOwn, "888", "666", "999"}));
        QCOMPARE(room.Key("777"), QStringLiteral("AA"));
        QCOMPARE(room.Key(kOwn), QStringLiteral("AB"));
        QCOMPARE(room.Key("666"), QStringLiteral("BD"));
        QCOMPARE(room.Key("999"), QStringLiteral("CB"));
        // States 0 and 3 both count as present: 777, the own user, 888 and the busy 666 make four,
        // and the offline 999 is only in the total.
        QCOMPARE(team->CounterText(), QStringLiteral("(4/5)"));
        QCOMPARE(room.info.GetManagerCount(), 5);
        QCOMPARE(room.info.GetHostZqId(), QStringLiteral("777"));
        QCOMPARE(room.info.GetUserRole(), 1);
        QVERIFY(!team->IsWaiting());
        QVERIFY(!team->List()->isHidden());
        QVERIFY(!team->ManageButton()->isHidden());
        // The row: picture 20 x 20, name, id in brackets, role text, data 257 and 258.
        CMyListWidgetItem *own = team->Row(kOwn);
        auto *picture = own->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"));
        // The own picture is 12, the value from the start arguments, although the own entry in the
        // answer carries a 2 in its fifth place.
        QCOMPARE(picture->PicPath(), CHeadPicLabel::UserHeadPicPath(kOwnPicture));
        QCOMPARE(picture->WantedSize(), QSize(20, 20));
        QCOMPARE(picture->PicState(), 0);
        QCOMPARE(own->findChild<QLabel *>(QStringLiteral("pLabName"))->text(), QStringLiteral("我"));
        QCOMPARE(own->findChild<QLabel *>(QStringLiteral("pLabUserId"))->text(),
                 QStringLiteral("(%1)").arg(kOwn));
        QCOMPARE(team->Row("777")->findChild<QLabel *>(QStringLiteral("pLabUserType"))->text(),
                 QStringLiteral("群  主"));
        QCOMPARE(room.Item("888")->data(CMyListWidgetItem::kDataRole).toInt(), 3);
        QCOMPARE(room.Item("888")->sizeHint().height(), 24);
        // An offline user's picture has state 2.
        QCOMPARE(team->Row("999")->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"))->PicState(), 2);
        // The member data took each listed role.
        QCOMPARE(room.window->GetRoomUserInfo("999").role, 1);
        QCOMPARE(room.window->GetRoomUserInfo(kOwn).role, 1);
    }

    // The rows' texts take the panel's colours and font: the light name and id on the dark panel, the role
    // in blue.
    void rowTextsTakeThePanelsLook()
    {
        Room room;
        room.UsualTeam();
        // A failed check returns from this lambda only, so the second row is still examined after
        // the first has failed.
        const auto check = [](CMyListWidgetItem *row) {
            QVERIFY(row);
            const QList<QPair<QString, QColor>> parts = {{"pLabName", QColor("#dfe5ea")},
                                                         {"pLabUserId", QColor("#dfe5ea")},
                                                         {"pLabUserType", QColor("#1d92eb")}};
            for (const auto &part : parts) {
                auto *label = row->findChild<QLabel *>(part.first);
                QVERIFY2(label, qPrintable(part.first));
                // Style sheet colours and fonts are applied when a widget is polished, normally on
                // its first show. The window stays unshown here, so without this call the label
                // would report its defaults.
                label->ensurePolished();
                QCOMPARE(label->palette().color(QPalette::WindowText), part.second);
                QCOMPARE(label->font().pixelSize(), 12);
                QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
            }
        };
        // An online host and an offline manager: neither role nor state may change the look.
        check(room.team->Row("777"));
        check(room.team->Row("999"));
    }

    void ownUserMissingBecomesAMember()
    {
        Room room;
        // Starting as a manager with the button in view makes the later change visible; the answer
        // then lists only 777, which turns the own role into 2 and hides the button.
        room.info.SetUserRole(1);
        room.team->UpdateByRole();
        QVERIFY(!room.team->ManageButton()->isHidden());
        room.Answer({{"777", 0, "老王", "", 1, ""}});
        QCOMPARE(room.info.GetUserRole(), 2);
        QVERIFY(room.team->ManageButton()->isHidden());
        QCOMPARE(room.team->RowIds(), QStringList{"777"});
    }

    void emptyListEndsTheWaitAndKeepsTheCounter()
    {
        Room room;
        room.Answer({});
        QVERIFY(!room.team->IsWaiting());
        QVERIFY(!room.team->List()->isHidden());
        QCOMPARE(room.team->List()->count(), 0);
        QCOMPARE(room.team->CounterText(), QStringLiteral("(0/0)"));
        // The own user is not in an empty list either, so the same rule makes them a member.
        QCOMPARE(room.info.GetUserRole(), 2);
    }

    void secondAnswerMakesNoSecondRow()
    {
        Room room;
        room.UsualTeam();
        // The answer repeats two users and leaves out three. The count stays at five, so listed
        // users are updated in place and unlisted ones keep their rows.
        room.Answer({{"999", 3, "小李改", "", 5, ""}, {"777", 0, "老王", "", 1, ""}});
        QCOMPARE(room.team->List()->count(), 5);
        QCOMPARE(room.team->GetBll()->GetTeamUser("999").nickName, QStringLiteral("小李改"));
        QCOMPARE(room.window->GetRoomUserInfo("999").role, 3);
    }

    void stateChangesMoveCounterAndRow()
    {
        Room room;
        // Neither user has member data, so both start offline and the counter begins at zero.
        room.Answer({{"777", 0, "老王", "", 1, ""}, {"999", 1, "小李", "", 3, ""}});
        QCOMPARE(room.team->CounterText(), QStringLiteral("(0/2)"));
        // State, expected counter, expected key. Going from 0 to 3 stays within the present states
        // and leaves the count at 1, state 1 takes it to 0, and the repeated 3 at the end must not
        // count the user twice.
        const QList<std::tuple<int, QString, QString>> steps{{0, "(1/2)", "AB"},
                                                             {3, "(1/2)", "BB"},
                                                             {1, "(0/2)", "CB"},
                                                             {3, "(1/2)", "BB"},
                                                             {3, "(1/2)", "BB"}};
        for (const auto &step : steps) {
            room.team->UpdateTeamUserState("999", std::get<0>(step));
            QCOMPARE(room.team->CounterText(), std::get<1>(step));
            QCOMPARE(room.Key("999"), std::get<2>(step));
            QCOMPARE(room.team->GetBll()->GetTeamUser("999").onlineState, std::get<0>(step));
        }
        // Online now: the manager sorts above the offline host.
        QCOMPARE(room.team->RowIds(), (QStringList{"999", "777"}));
        QCOMPARE(room.team->Row("999")->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"))->PicState(),
                 3);
    }

    void aLargeTeamHoldsOnlyTheRowsInView()
    {
        Room room;
        QList<Entry> entries;
        // Two hundred offline users, far more than the viewport holds, with planners and promoters
        // alternating: 500000 is a promoter, 500001 a planner.
        for (int i = 0; i < 200; ++i)
            entries << Entry{QByteArray::number(500000 + i),
                             quint32(i % 2 ? 3 : 4),
                             "计划" + QByteArray::number(i),
                             "",
                             quint32(i % 3 + 1),
                             ""};
        room.Answer(entries);
        room.outer->show();
        // The number of rows in view depends on real geometry, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        QListWidget *view = room.team->List();
        QTRY_VERIFY(RowsShowTheirUsers(*view));
        // The whole rows that fit, two for rows cut off at the edges, the spare rows above and
        // below, and one more. The limit depends on the viewport and not on the 200 entries, so a
        // widget for every row would break it.
        const int bound = view->viewport()->height() / CRoomManagerTeamWidget::kRowHeight + 2 +
                          2 * ViewportRowWidgets::kSpareRows + 1;
        QVERIFY2(room.team->RowWidgetCount() <= bound,
                 qPrintable(QString::number(room.team->RowWidgetCount())));
        view->scrollToBottom();
        QTRY_VERIFY(RowsShowTheirUsers(*view));
        QVERIFY(room.team->RowWidgetCount() <= bound);
        // The last row comes online, is sorted to the top and shows it there; a ban reaches it in view.
        const QString last = view->item(199)->data(CMyListWidgetItem::kDataUserId).toString();
        // The only user online among 200, so the key alone carries the row from the bottom to the
        // top. State and ban are set before scrolling there, so they have to reach whatever widget
        // shows the row afterwards.
        room.team->UpdateTeamUserState(last, 0);
        room.team->SetTeamSpeakState(0, 3, last);
        QCOMPARE(room.team->RowIds().first(), last);
        view->scrollToTop();
        QTRY_VERIFY(RowsShowTheirUsers(*view));
        auto *head =
            view->itemWidget(view->item(0))->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"));
        QCOMPARE(head->PicState(), 0);
        QVERIFY(head->IsBanSpeak());
        // A QPointer turns null when its widget is destroyed, which lets the wait below notice the
        // deletion without touching freed memory.
        QPointer<QWidget> gone = view->itemWidget(view->item(0));
        room.team->RemoveTeamUser(last);
        QTRY_VERIFY(!gone);
        // The rows below have moved up and must again show their own users.
        QTRY_VERIFY(RowsShowTheirUsers(*view));
    }

    void removalNeverShowsANegativeCount()
    {
        Room room;
        room.Member("999", 1, 0);
        room.Answer({{"777", 0, "老王", "", 1, ""}, {"999", 1, "小李", "", 3, ""}});
        QCOMPARE(room.team->CounterText(), QStringLiteral("(1/2)"));
        // State 2 takes the user out of the present count. Sending it twice and then removing the
        // user gives three chances to subtract, of which only the first may do so: 1, 0, 0, 0.
        room.team->UpdateTeamUserState("999", 2);
        room.team->UpdateTeamUserState("999", 2);
        room.team->RemoveTeamUser("999");
        QCOMPARE(room.team->CounterText(), QStringLiteral("(0/2)"));
        QCOMPARE(room.team->RowIds(), QStringList{"777"});
        room.team->RemoveTeamUser("999"); // no row: nothing
        room.team->RemoveTeamUser("777");
        // Removal takes away rows but leaves the total alone: it still reads 2 with the list
        // empty.
        QCOMPARE(room.team->CounterText(), QStringLiteral("(0/2)"));
    }

    void ownUserMadeMemberClearsTheOthersMarks()
    {
        Room room;
        room.UsualTeam();
        // State 0 silences; role 0 with no id addresses the whole team except the host.
        room.team->SetTeamSpeakState(0, 0, QString());
        QVERIFY(room.Silenced("999") && room.Silenced("888") && !room.Silenced("777"));
        // An ordinary member has no row here, so the own one goes. The others lose their silence
        // marks as well, and the counter drops from 4 to 3 while the total stays at 5.
        room.team->ChangeUserRole(kOwn, 2);
        QVERIFY(!room.team->Row(kOwn));
        QCOMPARE(room.team->List()->count(), 4);
        QVERIFY(!room.Silenced("999") && !room.Silenced("888") && !room.Silenced("666"));
        QCOMPARE(room.team->CounterText(), QStringLiteral("(3/5)"));
    }

    void managerMadePlannerChangesTextAndData()
    {
        Room room;
        room.UsualTeam();
        room.team->ChangeUserRole("999", 3);
        QCOMPARE(room.team->List()->count(), 5);
        QCOMPARE(room.team->Row("999")->findChild<QLabel *>(QStringLiteral("pLabUserType"))->text(),
                 QStringLiteral("计划员"));
        QCOMPARE(room.Item("999")->data(CMyListWidgetItem::kDataRole).toInt(), 3);
        // A member made manager gets a row from the member data.
        room.Member("555", 2, 0);
        // This goes through the window, not the panel. 555 has no row yet, so its state comes from
        // the member data stored above: state 0 with role 1 gives "AB", and the counter grows from
        // (4/5) to (5/6).
        room.window->UpdateUserRoleUI("555", 1);
        QVERIFY(room.team->Row("555"));
        QCOMPARE(room.Key("555"), QStringLiteral("AB"));
        QCOMPARE(room.team->CounterText(), QStringLiteral("(5/6)"));
    }

    void speakMarks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("marked"); // of 777, own, 999, 888, 666
        QTest::newRow("silence all") << 0 << 0 << ""
                                     << "-XXXX";
        // Starts from everyone silenced, and only the planner 888 loses the mark.
        QTest::newRow("lift planners") << 1 << 3 << ""
                                       << "-XX-X";
        QTest::newRow("silence managers") << 0 << 1 << ""
                                          << "-XX--";
        // With an id the role does not select: 888 is a planner and is marked although role 2 is
        // passed.
        QTest::newRow("one member") << 0 << 2 << "888"
                                    << "---X-";
    }
    void speakMarks()
    {
        QFETCH(int, state);
        QFETCH(int, role);
        QFETCH(QString, id);
        QFETCH(QString, marked);
        Room room;
        room.UsualTeam();
        // Lifting shows only where a mark exists, so these rows silence the team first.
        if (state == 1)
            room.team->SetTeamSpeakState(0, 0, QString());
        room.team->SetTeamSpeakState(state, role, id);
        QString seen;
        for (const QString &member : {QStringLiteral("777"), kOwn, QStringLiteral("999"),
                                      QStringLiteral("888"), QStringLiteral("666")})
            seen += room.Silenced(member) ? QLatin1Char('X') : QLatin1Char('-');
        QCOMPARE(seen, marked);
    }

    void cardAndShield()
    {
        Room room;
        room.UsualTeam();
        // Both changes enter through the window, which covers its passing them on to the panel.
        room.window->AlterRoomUserCardResp("999", QStringLiteral("新名片"), QStringLiteral("2"));
        QCOMPARE(room.team->Row("999")->findChild<QLabel *>(QStringLiteral("pLabName"))->text(),
                 QStringLiteral("新名片"));
        room.window->SetTeamUserShield(true, "888");
        QVERIFY(room.team->Row("888")->findChild<CHeadPicLabel *>(QStringLiteral("pLabHeadPic"))->IsShield());
    }

    void manageButtonFollowsTheOwnRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("host") << 0 << false;
        QTest::newRow("manager") << 1 << false;
        QTest::newRow("member") << 2 << true;
        QTest::newRow("promoter") << 4 << false;
    }
    void manageButtonFollowsTheOwnRole()
    {
        QFETCH(int, role);
        QFETCH(bool, hidden);
        Room room;
        room.info.SetUserRole(role);
        room.team->UpdateByRole();
        QCOMPARE(room.team->ManageButton()->isHidden(), hidden);
    }

    void manageButtonOpensTheDialogOnItsMemberPage()
    {
        Room room;
        room.info.SetUserRole(0);
        room.team->UpdateByRole();
        // One stored member, so the dialog's list has a known length to be checked against.
        room.window->SaveRoomUserInfoToMainHash(QStringLiteral("20001"), CRoomUserBaseInfo::Of("20001"),
                                                true);
        // Neither starting value would pass the checks below, so a callback that never ran is
        // noticed.
        int listed = -1;
        bool registered = false;
        // Capturing locals by reference works because the runner calls this inside the click,
        // before the test function goes on.
        room.runner.onDialog = [&](QDialog &dialog) {
            // Has to be read in here: the window lists the dialog only while it runs, and the last
            // check finds the entry gone.
            registered = room.window->OpenDlg(MainWindow::kDlgRoomInfo) == &dialog;
            listed = static_cast<CSetRoomInfoDlg &>(dialog).MemberList()->count();
        };
        QTest::mouseClick(room.team->ManageButton(), Qt::LeftButton);
        QCOMPARE(room.runner.dialogs, QStringList{"mode 2 page 1"});
        QVERIFY(registered);
        QCOMPARE(listed, 1); // the members are loaded
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgRoomInfo));
    }
};

// Creates the QApplication that widgets need and runs the slots in the order of their declaration.
QTEST_MAIN(TestRoomManagerTeamWidget)
#include "tst_croommanagerteamwidget.moc"
