// The room information dialog inside a room client over recording links: its
// modes and top area, the home lists, the member page with its filter, its
// ten row widgets over any number of members, the member actions and the
// requests they send, the room window's entries, and the settings page.
#include "ui/cmylistwidgetitem.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/csetroominfobll.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "lereader.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;

// The texts are read by position: 21 of them, with the badge last. The second must stay equal to
// kRoom, because the expected request bodies are built from that constant.
QStringList StartArguments(const QString &badge = QStringLiteral("0"))
{
    return {kOwn, "8001", "10.0.0.5", "9000", "彩票之家", "7",        "公告", "2",        "0",    "0",  "0",
            "12", "小明", "0",        "3",    "0",        "10.0.0.6", "9100", "10.0.0.7", "9200", badge};
}

// Takes the place of the modal prompts, dialogs and menus, which would otherwise block the test in
// a loop of their own. It records what was asked and returns a prepared answer at once.
class Runner : public IPromptRunner
{
public:
    // 1 confirms a prompt and 0 cancels it. Confirming is the default, so a case that expects no
    // request must either set 0 or have another reason for the silence.
    int answer = 1;
    QStringList prompts;
    std::function<void(QDialog &)> onDialog;
    std::function<void()> during; ///< runs while a prompt or menu is "open", as its modal loop would
    int ShowPrompt(const QString &title, const QString &text, int) override
    {
        prompts << title + QLatin1Char('|') + text;
        if (during)
            during();
        return answer;
    }
    int RunDialog(QDialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
        return 0;
    }
    QAction *RunMenu(QMenu &, const QPoint &) override
    {
        if (during)
            during();
        // No action means the menu was closed without a choice; cases that need a choice trigger
        // the action directly or emit the row's signal.
        return nullptr;
    }
};

/** One room client over recording links; the user has @p role. */
struct Room
{
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    ZqRoomBaseInfo info;
    Runner runner;
    std::unique_ptr<CZqBrimle> outer;
    MainWindow *window = nullptr;

    // A CSetRoomInfoDlg is given nothing but its mode, so a Room must exist before any dialog is
    // made. The desktop platform and the documents folder are process-wide settings and are
    // replaced before the client is built, so that it never works with the real ones.
    explicit Room(int role = 0, const QString &badge = QStringLiteral("0"))
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        const QString user = path + QStringLiteral("/ZqClient Files/") + kOwn;
        QDir().mkpath(user);
        // An empty file is enough: opening it for writing creates it, and the temporary QFile
        // closes it at the end of the statement.
        QFile(user + QStringLiteral("/RoomHelp.txt")).open(QIODevice::WriteOnly);
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        endpoint.SetAccountAlive(kOwn);
        outer = std::make_unique<CZqBrimle>(StartArguments(badge), info, runner, links);
        // Role and introduction text are written to the shared record once the client stands, and
        // before any dialog reads them.
        info.SetUserRole(role);
        info.SetRoomPubNote(QStringLiteral("群介绍文字"));
        // Borrowed from outer, so it must not be used once outer has been reset.
        window = outer->GetMainWindow();
    }
    ~Room()
    {
        // The client goes first, while platform, endpoint, record and runner still exist. Only
        // then are the process-wide settings cleared, so that nothing later finds a pointer into
        // this destroyed Room.
        outer.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    // Puts the member into the room window's table, from which the dialogs fill their lists.
    // Members are therefore added before the dialog is made; a later change to the table needs a
    // call to the dialog as well.
    void AddMember(const QString &id, int role, const QString &card = QString(), int cardCond = 1)
    {
        CRoomUserBaseInfo member = CRoomUserBaseInfo::Of(id, card);
        member.nickName = QStringLiteral("n") + id.right(4); // short enough to show whole
        member.role = role;
        member.cardModCond = cardCond;
        member.lastSpeakTime = QStringLiteral("2026-12-01 10:00:00");
        window->SaveRoomUserInfoToMainHash(id, member, true);
    }
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : brimle->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
    /** Notice 65601: manager 20009 removed @p id from the room. */
    void RemovalNotice(const QByteArray &id)
    {
        // Field 1 is the room, 2 the manager who acted and 3 the member who goes. Deliver() does
        // not mean handled: a caller has to wait until the member has left the dialog.
        const QByteArray body = PbWriter().varint(1, kRoom).bytes(2, "20009").bytes(3, id).data();
        brimle->Deliver(0x7001, RoomAnswer(65601, 0x7001, body));
    }
};

QListWidgetItem *ItemOf(CSetRoomInfoDlg &dialog, const QString &id)
{
    return dialog.MemberItems().value(id);
}

// Null for an unknown id, but also for a listed member without a row: every listed member has an
// item, while at most ten have a widget.
CMyListWidgetItem *RowOf(CSetRoomInfoDlg &dialog, const QString &id)
{
    return dialog.MemberRows().value(id);
}

/** The member ids the list shows, in list order. */
QStringList ListedIds(CSetRoomInfoDlg &dialog)
{
    // Reads the ids from the items rather than the row widgets, so members without a row are
    // included.
    QStringList ids;
    for (int i = 0; i < dialog.MemberList()->count(); ++i)
        ids << dialog.MemberList()->item(i)->data(CMyListWidgetItem::kDataUserId).toString();
    return ids;
}

// Looks a widget up by type and object name. A wrong name gives null, and the warning then names
// the culprit before the caller uses the pointer.
template <typename W> W *Child(QObject &parent, const char *name)
{
    W *found = parent.findChild<W *>(QLatin1String(name));
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// Sends the enter event directly and synchronously, so the buttons can be checked right after the
// call and the real pointer plays no part.
void Hover(QWidget *row)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(row, &enter);
}

bool ShownAfterHover(CMyListWidgetItem *row, const char *button)
{
    // isHidden() asks whether the button itself was hidden and so works in a dialog that was never
    // shown, where isVisible() would be false for everything. The other visibility checks on
    // unshown dialogs rely on the same difference.
    return !row->findChild<QWidget *>(QLatin1String(button))->isHidden();
}

} // namespace

class TestCSetRoomInfoDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { InitBrimleResources(); }

    // ---- the dialog ----

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<bool>("memberTools");
        QTest::newRow("home only") << 0 << 0 << false << true;
        QTest::newRow("hand-over") << 1 << 0 << true << false;
        QTest::newRow("full") << 2 << 1 << true << true;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(int, page);
        QFETCH(bool, tabs);
        QFETCH(bool, memberTools);
        Room room(0);
        room.AddMember(kOwn, 0);
        room.AddMember(QStringLiteral("20001"), 2);
        CSetRoomInfoDlg dialog(mode);
        QCOMPARE(dialog.CurrentPage(), page);
        QCOMPARE(dialog.size(), QSize(634, 488));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("群设置"));
        QCOMPARE(!Child<QWidget>(dialog, "MemberBtnWid")->isHidden(), tabs);
        QCOMPARE(!Child<QWidget>(dialog, "SettedBtnWid")->isHidden(), tabs);
        for (const char *name :
             {"btnPeopleLimitsSet", "btnAlterRoomNickName", "btnAddMemJionRoom", "btnLastSpeekTime"})
            QCOMPARE(!Child<QWidget>(dialog, name)->isHidden(), memberTools);
        QVERIFY(Child<QWidget>(dialog, "btnShareRoom")->isHidden());
        // The host edits the room in every mode, the home-only one included.
        QVERIFY(!dialog.AlterRoomInfoButton()->isHidden());
        // Only the full mode opens on the member page and loads it at once. The other two leave
        // the list empty, which is why the hand-over cases call ShowMemberPage() before they look
        // for a row.
        QCOMPARE(dialog.MemberList()->count(), mode == 2 ? 2 : 0);
        dialog.GotoHomePage();
        QCOMPARE(dialog.CurrentPage(), 0);
        QCOMPARE(Child<QPlainTextEdit>(dialog, "plainTextEdit")->toPlainText(), QStringLiteral("群介绍文字"));
        // Member 20001 has role 2 and gets no row on the home page, so the host's is the only one
        // in the table.
        QCOMPARE(dialog.HomeRows().keys(), QStringList{kOwn});
        QVERIFY(dialog.HomeRows().value(kOwn)->GetListItem()->listWidget() ==
                Child<QListWidget>(dialog, "lstMasterWid"));
        // The current tab is drawn darker and carries its arrow.
        QVERIFY(Child<QLabel>(dialog, "labHomeName")->styleSheet().contains(QStringLiteral("#4b92c8")));
        QVERIFY(Child<QLabel>(dialog, "labMemberName")->styleSheet().contains(QStringLiteral("#69a3d0")));
    }

    void editButtonFollowsTheOwnRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << true;
        QTest::newRow("member") << 2 << false;
        QTest::newRow("planner") << 3 << true;
    }
    void editButtonFollowsTheOwnRole()
    {
        QFETCH(int, role);
        QFETCH(bool, shown);
        Room room(role);
        // The home-only mode is checked as well as the full one because the edit button must
        // follow the role in both; the people-limit and add-member buttons are compared with the
        // role in the full mode only.
        CSetRoomInfoDlg home(0);
        QCOMPARE(!home.AlterRoomInfoButton()->isHidden(), shown);
        CSetRoomInfoDlg full(2);
        QCOMPARE(!full.AlterRoomInfoButton()->isHidden(), shown);
        QCOMPARE(!full.PeopleLimitsSetButton()->isHidden(), shown);
        QCOMPARE(!Child<QWidget>(full, "btnAddMemJionRoom")->isHidden(), shown);
    }

    void topArea_data()
    {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shownId");
        QTest::addColumn<QString>("typeText");
        // Badge "0" means that the room has none, and the label falls back to the room id 8001;
        // any other badge, such as 66888, is shown in its place.
        QTest::newRow("no badge") << "0" << 2 << "8001"
                                  << "游戏";
        QTest::newRow("badge") << "66888" << 0 << "66888"
                               << "彩票";
        QTest::newRow("unknown type") << "0" << 4 << "8001"
                                      << "";
    }
    void topArea()
    {
        QFETCH(QString, badge);
        QFETCH(int, type);
        QFETCH(QString, shownId);
        QFETCH(QString, typeText);
        Room room(0, badge);
        // Set on the shared record before the dialog is made, since the top area is checked
        // straight after construction.
        room.info.SetRoomType(type);
        CSetRoomInfoDlg dialog(2);
        QCOMPARE(Child<QLabel>(dialog, "labRoomId")->text(), shownId);
        QCOMPARE(Child<QLabel>(dialog, "labRoomLotteryType")->text(), typeText);
        QCOMPARE(Child<QLabel>(dialog, "labRoomName")->text(), room.info.GetRoomName());
    }

    void homeListsFollowRoles()
    {
        Room room(0);
        room.AddMember(QStringLiteral("20001"), 2);
        room.AddMember(QStringLiteral("20002"), 2, QStringLiteral("<b>x</b>"));
        CSetRoomInfoDlg dialog(2);
        dialog.GotoHomePage();
        // Only ordinary members: both boxes hidden.
        QVERIFY(dialog.HomeRows().isEmpty());
        QVERIFY(Child<QWidget>(dialog, "MasterWid")->isHidden());
        QVERIFY(Child<QWidget>(dialog, "AdminWid")->isHidden());

        // The table is changed before the dialog is told, because UpdateUserRole() receives only
        // an id and a role; the card that the new home row shows has to come from the table.
        room.window->SaveRoomUserInfoToMainHash(
            QStringLiteral("20002"),
            [] {
                CRoomUserBaseInfo m =
                    CRoomUserBaseInfo::Of(QStringLiteral("20002"), QStringLiteral("<b>x</b>"));
                m.role = 1;
                return m;
            }(),
            true);
        dialog.UpdateUserRole(QStringLiteral("20002"), 1);
        QCOMPARE(dialog.HomeRows().keys(), QStringList{"20002"});
        QVERIFY(!Child<QWidget>(dialog, "AdminWid")->isHidden());
        QCOMPARE(Child<QListWidget>(dialog, "lstAdminWid")->count(), 1);
        // A peer's card shows as the characters it is.
        QCOMPARE(dialog.HomeRows().value("20002")->findChild<QLabel *>("pLabName")->text(),
                 QStringLiteral("<b>x</b>"));
        QCOMPARE(dialog.HomeRows().value("20002")->findChild<QLabel *>("pLabName")->textFormat(),
                 Qt::PlainText);

        // The table still says role 1 at this point, as nothing was saved to it, so it is the role
        // passed here that makes the row and its box disappear.
        dialog.UpdateUserRole(QStringLiteral("20002"), 2);
        QVERIFY(dialog.HomeRows().isEmpty());
        QCOMPARE(Child<QListWidget>(dialog, "lstAdminWid")->count(), 0);
        QVERIFY(Child<QWidget>(dialog, "AdminWid")->isHidden());
    }

    void keysDoNotCloseTheDialog()
    {
        Room room(0);
        // Allocated with new because the dialog deletes itself on close; the QPointer turns null
        // then and makes the deletion visible.
        QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(2);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(dialog, key);
        // deleteLater() only posts an event. Running the pending deletions here means that a key
        // which had closed the dialog would be caught by the next line instead of passing
        // unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(room.Sent(55).isEmpty());
        QTest::mouseClick(Child<QPushButton>(*dialog, "btnExit"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog); // deletes itself on close
        QVERIFY(room.Sent(55).isEmpty());
    }

    // Closed while registered: a later card answer must find no dialog (ASan sees any use after it).
    void closingLeavesTheWindowsTable()
    {
        Room room(0);
        room.AddMember(QStringLiteral("20001"), 2);
        QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(2);
        room.window->InsertOpenDlg(MainWindow::kDlgRoomInfo, dialog);
        // Closing has to do two things: delete the dialog and clear its entry in the window's
        // table. The case never calls RemoveOpenDlg(), so the missing entry checked below can only
        // come from the closing itself.
        dialog->SetUIClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgRoomInfo));
        CapturedLog::Scope log;
        room.window->AlterRoomUserCardResp(QStringLiteral("20001"), QStringLiteral("新"), QString());
        QVERIFY(log.Contains(QStringLiteral("CSetRoomInfoDlg prt is null")));
    }

    // ---- member page ----

    void filterListsOneRoleAndCountsEveryone_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("listed");
        // The index in the combo box is not the role number: index 1 lists role 3, index 2 role 1,
        // and index 3 the promoters, of whom this room has none. Index 0 lists everybody.
        QTest::newRow("all") << 0 << QStringList{"20001", "20002", "20003", "20004", kOwn};
        QTest::newRow("planners") << 1 << QStringList{"20002", "20004"};
        QTest::newRow("managers") << 2 << QStringList{"20003"};
        QTest::newRow("promoters") << 3 << QStringList();
    }
    void filterListsOneRoleAndCountsEveryone()
    {
        QFETCH(int, index);
        QFETCH(QStringList, listed);
        Room room(0);
        room.info.SetMaxUser(500);
        room.AddMember(kOwn, 0);
        room.AddMember(QStringLiteral("20001"), 2);
        room.AddMember(QStringLiteral("20002"), 3);
        room.AddMember(QStringLiteral("20003"), 1);
        room.AddMember(QStringLiteral("20004"), 3);
        CSetRoomInfoDlg dialog(2);
        Child<QComboBox>(dialog, "cmbMemLst")->setCurrentIndex(index);
        // Both lists are sorted before the comparison, because members with the same sort key have
        // no fixed order among themselves.
        QStringList shown = ListedIds(dialog);
        shown.sort();
        QStringList expected = listed;
        expected.sort();
        QCOMPARE(shown, expected);
        // The count covers all five members under every filter, even under index 3, where the list
        // is empty.
        QCOMPARE(Child<QLabel>(dialog, "labRoomPeople")->text(), QStringLiteral("5/500人"));
        for (const QString &id : listed) {
            const CRoomUserBaseInfo member = room.window->GetRoomUserInfo(id);
            QListWidgetItem *item = ItemOf(dialog, id);
            // The item's own text is its sort key, not something to read; the name and the date
            // are labels of the row widget.
            QCOMPARE(item->text(), CSetRoomInfoDlg::MemberSortKey(0, member.role));
            QCOMPARE(item->data(CMyListWidgetItem::kDataRole).toInt(), member.role);
            QCOMPARE(item->data(CMyListWidgetItem::kDataViewerId).toString(), kOwn);
            QCOMPARE(item->data(CMyListWidgetItem::kDataManagerMax).toInt(), 10);
            QCOMPARE(RowOf(dialog, id)->findChild<QLabel *>("pLabName")->text(), member.nickName);
            // Only the date part of the stored time is shown; the time of day is cut off.
            QCOMPARE(RowOf(dialog, id)->findChild<QLabel *>("pLabLasetSpeekTime")->text(),
                     QStringLiteral("2026-12-01"));
        }
    }

    void sortKeys_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("key");
        // The first letter comes from the state: 0 gives A, 3 gives B, 1 and 2 both give C, and 7
        // gives D. The second follows the roles in the order 0, 1, 3, 4, 2 as A to E. In ascending
        // order, online people therefore come first, and within one state the host leads and
        // ordinary members close the group.
        QTest::newRow("online host") << 0 << 0 << "AA";
        QTest::newRow("busy manager") << 3 << 1 << "BB";
        QTest::newRow("hidden planner") << 1 << 3 << "CC";
        QTest::newRow("offline promoter") << 2 << 4 << "CD";
        QTest::newRow("odd member") << 7 << 2 << "DE";
    }
    void sortKeys()
    {
        QFETCH(int, state);
        QFETCH(int, role);
        QFETCH(QString, key);
        QCOMPARE(CSetRoomInfoDlg::MemberSortKey(state, role), key);
    }

    void nineMembersNeverRebuild()
    {
        Room room(0);
        for (int i = 0; i < 9; ++i)
            room.AddMember(QString::number(20001 + i), 2);
        CSetRoomInfoDlg dialog(2);
        // The table is copied with its pointers, so the comparison below asks for the same widgets
        // and not merely for equal contents. Nine members fit into the ten rows, hence a new first
        // position gives no reason to replace any.
        const QHash<QString, CMyListWidgetItem *> rows = dialog.MemberRows();
        QCOMPARE(rows.size(), 9);
        dialog.UpdateCurLstShowUsers(1);
        dialog.UpdateCurLstShowUsers(5);
        QCOMPARE(dialog.MemberRows(), rows); // the very same widgets
    }

    // Ten thousand members: one item each, never more than ten row widgets alive, and each row shows
    // the member it was listed for, with and without a filter.
    void manyMembersKeepTenRows_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("all") << 0;
        QTest::newRow("planners") << 1;
    }
    void manyMembersKeepTenRows()
    {
        QFETCH(int, filter);
        Room room(0);
        // The ids 300000 to 309999 differ in their last four digits, so the nickname built from
        // those digits belongs to one member only and a row showing the wrong person is noticed.
        for (int i = 0; i < 10000; ++i)
            room.AddMember(QString::number(300000 + i), i % 3 == 0 ? 3 : 2);
        CSetRoomInfoDlg dialog(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.MemberList()->isVisible()); // after the wait animation
        if (filter)
            Child<QComboBox>(dialog, "cmbMemLst")->setCurrentIndex(filter);
        const int listed = dialog.MemberList()->count();
        // Every third index from 0 to 9999 is a planner: 9999 / 3 + 1 = 3334.
        QCOMPARE(listed, filter ? 3334 : 10000);
        QScrollBar *bar = dialog.MemberList()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // About 38 positions are enough to cross the whole list. The lower bound of 1 keeps the
        // loop moving when the scroll range is shorter than 37.
        const int step = qMax(1, bar->maximum() / 37);
        // The loop has no condition of its own: qMin() clamps the last step to the maximum, so the
        // bottom position is checked too before the break at the end of the body.
        for (int value = 0;; value = qMin(value + step, bar->maximum())) {
            bar->setValue(value);
            // Searches the whole dialog instead of trusting MemberRows(), so a widget left behind
            // by a scroll is counted even though the table no longer knows it.
            const QList<CMyListWidgetItem *> alive = dialog.findChildren<CMyListWidgetItem *>();
            QVERIFY(alive.size() <= 10);
            QCOMPARE(dialog.MemberRows().size(), alive.size());
            for (auto it = dialog.MemberRows().cbegin(); it != dialog.MemberRows().cend(); ++it) {
                QListWidgetItem *item = it.value()->GetListItem();
                // Key, item and widget must all name the same member: the item under the row
                // carries the key's id, the list shows this very widget on that item, and the
                // label shows that member's nickname.
                QCOMPARE(item->data(CMyListWidgetItem::kDataUserId).toString(), it.key());
                QCOMPARE(dialog.MemberList()->itemWidget(item), it.value());
                QCOMPARE(it.value()->findChild<QLabel *>("pLabName")->text(),
                         QStringLiteral("n") + it.key().right(4));
                if (filter)
                    QCOMPARE(room.window->GetRoomUserInfo(it.key()).role, 3);
            }
            if (value == bar->maximum())
                break;
        }
        // At the end the rows belong to the last members listed.
        QVERIFY(dialog.MemberRows().contains(
            dialog.MemberList()->item(listed - 1)->data(CMyListWidgetItem::kDataUserId).toString()));
        // The first member must have lost its row by now, which shows that rows are moved along
        // with the scrolling and not just added.
        QVERIFY(!dialog.MemberRows().contains(
            dialog.MemberList()->item(0)->data(CMyListWidgetItem::kDataUserId).toString()));
    }

    // Which buttons a row offers on hover, by the viewer's role and rights.
    void hoverButtons_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<quint32>("permissions");
        QTest::addColumn<int>("memberRole");
        QTest::addColumn<int>("cardCond");
        QTest::addColumn<bool>("alter");
        QTest::addColumn<bool>("del");
        // The host may remove a manager with permissions 0, so for role 0 the removal does not
        // depend on the permission word. The next row shows that a locked card, condition 0, stops
        // even the host from altering it.
        QTest::newRow("host on manager") << 0 << 0u << 1 << 1 << true << true;
        QTest::newRow("host, card locked") << 0 << 0u << 2 << 0 << false << true;
        QTest::newRow("manager with bit 3 on member") << 1 << 8u << 2 << 1 << true << true;
        // 7 sets the three bits below the one with value 8, so the manager has other rights but
        // not the removal, and keeps the card button.
        QTest::newRow("manager without bit 3") << 1 << 7u << 2 << 1 << true << false;
        // The removal bit does not reach other managers: the word is 8 as two rows above, and only
        // the role of the target differs.
        QTest::newRow("manager on manager") << 1 << 8u << 1 << 1 << true << false;
        QTest::newRow("member") << 2 << 8u << 2 << 1 << false << false;
    }
    void hoverButtons()
    {
        QFETCH(int, ownRole);
        QFETCH(quint32, permissions);
        QFETCH(int, memberRole);
        QFETCH(int, cardCond);
        QFETCH(bool, alter);
        QFETCH(bool, del);
        Room room(ownRole);
        RoleLimits limits;
        limits.roleId = ownRole;
        limits.limits = permissions;
        room.info.SetRoleTypeLimits(ownRole, limits);
        // The own card is given condition 0 on purpose of contrast: for any other member this
        // would withhold the card button.
        room.AddMember(kOwn, ownRole, QString(), 0);
        room.AddMember(QStringLiteral("20001"), memberRole, QString(), cardCond);
        CSetRoomInfoDlg dialog(2);
        CMyListWidgetItem *other = RowOf(dialog, QStringLiteral("20001"));
        Hover(other);
        QCOMPARE(ShownAfterHover(other, "pAlterBtn"), alter);
        QCOMPARE(ShownAfterHover(other, "pDelBtn"), del);
        QVERIFY(ShownAfterHover(other, "pLookBtn"));
        // The own row always allows the card, whatever its condition.
        CMyListWidgetItem *own = RowOf(dialog, kOwn);
        Hover(own);
        QVERIFY(ShownAfterHover(own, "pAlterBtn"));
        QVERIFY(!ShownAfterHover(own, "pDelBtn"));
        // And the alter slot follows the same rule.
        dialog.AlterCurUserRoomCard(ItemOf(dialog, QStringLiteral("20001")));
        // The slot goes by the card condition alone. In the last row the viewer is offered no card
        // button, yet the editor opens when the slot is called directly, because cardCond is 1.
        QCOMPARE(!other->findChild<QWidget *>("pLineCard")->isHidden(), cardCond != 0);
    }

    void removalAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("cancel") << 0 << 0;
        QTest::newRow("ok") << 1 << 1;
    }
    void removalAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, sent);
        Room room(0);
        room.AddMember(QStringLiteral("20001"), 2, QStringLiteral("<b>x</b>"));
        CSetRoomInfoDlg dialog(2);
        room.runner.answer = answer;
        // Emitting the row's signal takes the place of a click. The dialog asks through the
        // runner, and the answer decides whether request 65 is sent; the question names the member
        // by the card, with its characters as they are, and not by the nickname.
        emit RowOf(dialog, "20001")->DelUserSelItemPrt(ItemOf(dialog, "20001"));
        QCOMPARE(room.runner.prompts, QStringList{"移除用户|您确定从当前群中移除(<b>x</b>)!"});
        QCOMPARE(room.Sent(65).size(), sent);
        if (sent) {
            const PbReader body(room.Sent(65).first().Body());
            QCOMPARE(body.number(1), quint64(kRoom));
            QCOMPARE(body.text(2), kOwn.toUtf8());
            QCOMPARE(body.text(3), QByteArray("20001"));
        }
    }

    // The member goes (notice 65601) while a prompt of its row is open: the row outlives the prompt, acts
    // no further once it returns, and goes then.
    void aRowOutlivesItsPromptWhenItsMemberGoes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("step");
        QTest::newRow("role change confirmation") << 2 << "role";
        QTest::newRow("manager limit prompt") << 2 << "limit";
        QTest::newRow("role menu") << 2 << "menu";
        QTest::newRow("removal confirmation") << 2 << "remove";
        QTest::newRow("hand-over confirmation") << 1 << "handover";
    }
    void aRowOutlivesItsPromptWhenItsMemberGoes()
    {
        QFETCH(int, mode);
        QFETCH(QString, step);
        Room room(0);
        room.AddMember(kOwn, 0);
        room.AddMember(QStringLiteral("20001"), 2);
        // Held by a unique_ptr, as this dialog is never closed here and so does not delete itself.
        auto dialog = std::make_unique<CSetRoomInfoDlg>(mode);
        // The removal notice arrives at the room window, which finds the dialog through this
        // table; without the entry the row would never learn that its member is gone.
        room.window->InsertOpenDlg(MainWindow::kDlgRoomInfo, dialog.get());
        dialog->ShowMemberPage();
        QPointer<CMyListWidgetItem> row = RowOf(*dialog, "20001");
        QVERIFY(row);
        // A count of 1000 lies far above the limit of 10, so ShowMasterMenu() opens the limit
        // prompt; with the count left alone, as in the "menu" step, it opens the menu.
        if (step == QLatin1String("limit"))
            ItemOf(*dialog, "20001")->setData(CMyListWidgetItem::kDataManagerCount, 1000);
        int opened = 0;
        bool aliveUnderPrompt = false;
        // Runs inside the open prompt. It delivers the notice, lets events pass until the item has
        // left the list, then forces pending deletions. Without that last step the row could seem
        // alive only because its deletion had not been carried out yet.
        room.runner.during = [&] {
            ++opened;
            room.RemovalNotice("20001");
            QTest::qWaitFor([&] { return !dialog->MemberItems().contains(QStringLiteral("20001")); }, 10000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveUnderPrompt = !row.isNull();
        };
        if (step == QLatin1String("role"))
            row->RoleAction(0)->trigger();
        else if (step == QLatin1String("limit") || step == QLatin1String("menu"))
            row->ShowMasterMenu();
        else if (step == QLatin1String("remove"))
            row->DeleteCurUser();
        else
            row->TranferCurRoom();
        // The callback refers to locals of this test and must not run again for anything that
        // happens during the clean-up.
        room.runner.during = nullptr;
        // Exactly one prompt: once it returns, the row must not go on to a second question about a
        // member who has left.
        QCOMPARE(opened, 1);
        QVERIFY(!dialog->MemberItems().contains(QStringLiteral("20001")));
        QVERIFY(aliveUnderPrompt);
        // The row goes only after its own function has returned, by way of the event loop, so the
        // case has to wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(row.isNull(), 5000);
        // Nothing is asked of the server for a member who is gone.
        QVERIFY(room.Sent(62).isEmpty());
        // The runner confirms prompts by default, so a missing request here is due to the member's
        // departure and not to a cancelled question.
        QVERIFY(room.Sent(65).isEmpty());
        // The dialog is destroyed before the Room, being declared after it. Taking it out of the
        // table first keeps the window from holding a pointer to it while the client shuts down.
        room.window->RemoveOpenDlg(MainWindow::kDlgRoomInfo);
    }

    void rowActionsSendTheirRequests()
    {
        Room room(0);
        room.AddMember(kOwn, 0);
        room.AddMember(QStringLiteral("20001"), 2);
        CSetRoomInfoDlg dialog(2);
        QListWidgetItem *item = ItemOf(dialog, "20001");
        CMyListWidgetItem *row = RowOf(dialog, "20001");

        // The role menu's choice travels in item data 256.
        item->setData(CMyListWidgetItem::kDataRequestedRole, 3);
        // The signal carries just the item; the dialog takes the id and the wanted role from the
        // item's data, so the role has to be stored before emitting.
        emit row->CurSelItemPrt(item);
        QCOMPARE(room.Sent(62).size(), 1);
        PbReader role(room.Sent(62).first().Body());
        QCOMPARE(role.text(3), QByteArray("20001"));
        QCOMPARE(role.number(4), quint64(3));

        // An edited card goes out as typed.
        dialog.AlterCurUserRoomCard(item);
        QLineEdit *edit = row->findChild<QLineEdit *>("pLineCard");
        QVERIFY(!edit->isHidden());
        edit->setText(QStringLiteral("老王"));
        row->EndAlterCard();
        QCOMPARE(room.Sent(66).size(), 1);
        PbReader card(room.Sent(66).first().Body());
        QCOMPARE(card.text(3), QByteArray("20001"));
        QCOMPARE(card.text(4), QStringLiteral("老王").toUtf8());

        // Looking asks ZqClient: room, own id and member id behind the 28-byte head.
        room.endpoint.ClearSent();
        emit row->LookInfoSelItemPrt(item);
        const QList<RecordingWinMsgEndpoint::Sent> sent = room.endpoint.SentMessages();
        QCOMPARE(sent.size(), 1);
        // The endpoint records raw bytes, so the message id is read out of the head: four bytes,
        // little-endian, from offset 7.
        QCOMPARE(LeReader(sent.first().message, 7).u32(), 0x100003u);
        QByteArray body(28, '\0');
        body[0] = char(kRoom & 0xFF);
        body[1] = char((kRoom >> 8) & 0xFF);
        // The own id has nine characters here, which leaves three zero bytes in its 12-byte field;
        // the member id again starts at 16.
        body.replace(4, kOwn.size(), kOwn.toLatin1());
        body.replace(16, 5, "20001");
        QCOMPARE(sent.first().message.mid(28), body);
    }

    void handOver_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("cancelLogged");
        QTest::newRow("host, ok") << 0 << 1 << 1 << false;
        QTest::newRow("host, cancel") << 0 << 0 << 0 << true;
        // The manager is still asked and may confirm, but nothing is sent: the own role is checked
        // behind the prompt, in the logic. No cancellation is logged either, since the answer was
        // yes.
        QTest::newRow("manager, ok") << 1 << 1 << 0 << false;
    }
    void handOver()
    {
        QFETCH(int, ownRole);
        QFETCH(int, answer);
        QFETCH(int, sent);
        QFETCH(bool, cancelLogged);
        Room room(ownRole);
        room.AddMember(kOwn, ownRole);
        room.AddMember(QStringLiteral("20001"), 2);
        CSetRoomInfoDlg dialog(1);
        // The hand-over mode opens on the home page with an empty member list, so the page must be
        // shown before a row exists.
        dialog.ShowMemberPage();
        CMyListWidgetItem *row = RowOf(dialog, "20001");
        QCOMPARE(row->Type(), 6);
        room.runner.answer = answer;
        // The capture starts just before the signal, so messages from building the client and the
        // dialog cannot satisfy the check.
        CapturedLog::Scope log;
        emit row->TranfeCurRoomItemPrt(ItemOf(dialog, "20001"));
        QCOMPARE(room.runner.prompts, QStringList{"转让群|您确定要转让该群？"});
        QCOMPARE(log.Contains(QStringLiteral("cancle tranfer room")), cancelLogged);
        QCOMPARE(room.Sent(62).size(), sent);
        if (sent) {
            PbReader body(room.Sent(62).first().Body());
            QCOMPARE(body.text(3), QByteArray("20001"));
            QCOMPARE(body.number(4), quint64(0));
        }
    }

    // The room window's hand-over entries: the two people swap roles, everyone else keeps theirs.
    void handOverSeenBy_data()
    {
        QTest::addColumn<QString>("oldHost");
        QTest::addColumn<QString>("newHost");
        QTest::addColumn<int>("ownBefore");
        QTest::addColumn<int>("ownAfter");
        // The last two columns are the own role before and after. Only the two people named
        // change, 0 to 2 and 2 to 0, while an onlooker keeps 1 or 2.
        QTest::newRow("old host") << kOwn << "20001" << 0 << 2;
        QTest::newRow("new host") << "20002" << kOwn << 2 << 0;
        QTest::newRow("onlooker manager") << "20002"
                                          << "20001" << 1 << 1;
        QTest::newRow("onlooker member") << "20002"
                                         << "20001" << 2 << 2;
    }
    void handOverSeenBy()
    {
        QFETCH(QString, oldHost);
        QFETCH(QString, newHost);
        QFETCH(int, ownBefore);
        QFETCH(int, ownAfter);
        Room room(ownBefore);
        room.AddMember(kOwn, ownBefore);
        room.AddMember(QStringLiteral("20001"), 2);
        // 20002 is the host only in the rows where it hands the room over; in the first row the
        // own user holds role 0, so the room never starts with two hosts.
        room.AddMember(QStringLiteral("20002"), oldHost == QStringLiteral("20002") ? 0 : 2);
        auto *dialog = new CSetRoomInfoDlg(2);
        room.window->InsertOpenDlg(MainWindow::kDlgRoomInfo, dialog);
        room.window->HostTransferred(oldHost, newHost);
        // Each item stores the viewer's role beside the member's, so a change of the own role has
        // to be written to every item in the list, not just to the own one.
        for (int i = 0; i < dialog->MemberList()->count(); ++i)
            QCOMPARE(dialog->MemberList()->item(i)->data(CMyListWidgetItem::kDataViewerRole).toInt(),
                     ownAfter);
        QCOMPARE(ItemOf(*dialog, oldHost)->data(CMyListWidgetItem::kDataRole).toInt(), 2);
        QCOMPARE(ItemOf(*dialog, newHost)->data(CMyListWidgetItem::kDataRole).toInt(), 0);
        // The logic must learn the new role too, because its check before a hand-over request
        // relies on it.
        QCOMPARE(dialog->GetBll()->OwnRole(), ownAfter);
        QCOMPARE(dialog->AlterRoomInfoButton()->isHidden(), ownAfter == 2);
        delete dialog;
    }

    void roleChangesOfOthersLeaveTheEditButton()
    {
        Room room(1);
        room.AddMember(kOwn, 1);
        room.AddMember(QStringLiteral("20001"), 1);
        CSetRoomInfoDlg dialog(2);
        // 3 is deliberately not the number of managers in this room, which starts with two. Label
        // and item data must therefore take the figure from the record instead of counting rows.
        room.info.SetManagerCount(3);
        dialog.UpdateUserRole(QStringLiteral("20001"), 2);
        QVERIFY(!dialog.AlterRoomInfoButton()->isHidden());
        QCOMPARE(Child<QLabel>(dialog, "labManagerNum")->text(), QStringLiteral("3/10人"));
        // The changed member is 20001 but the own item is read: the new count is written to the
        // other items as well.
        QCOMPARE(ItemOf(dialog, kOwn)->data(CMyListWidgetItem::kDataManagerCount).toInt(), 3);
        dialog.UpdateUserRole(kOwn, 2);
        QVERIFY(dialog.AlterRoomInfoButton()->isHidden());
    }

    void removingMembers()
    {
        Room room(0);
        // Twelve members for at most ten rows guarantee that at least two are listed without a
        // widget, which the first part needs.
        for (int i = 0; i < 12; ++i)
            room.AddMember(QString::number(20001 + i), 2);
        CSetRoomInfoDlg dialog(2);
        // A member listed but without a row widget: the item goes, the row is reported missing.
        QString rowless;
        for (const QString &id : dialog.MemberItems().keys())
            if (!dialog.MemberRows().contains(id))
                rowless = id;
        QVERIFY(!rowless.isEmpty());
        {
            CapturedLog::Scope log;
            dialog.RemoveSpecificUser(rowless);
            // The message is about the missing row only; the item is removed all the same, and the
            // count drops from 12 to 11.
            QVERIFY(log.Contains(rowless + QStringLiteral(" User Is No Exist")));
        }
        QVERIFY(!ListedIds(dialog).contains(rowless));
        QCOMPARE(dialog.MemberList()->count(), 11);
        // One with a row: both go.
        const QString rowed = dialog.MemberRows().keys().first();
        QPointer<CMyListWidgetItem> row = dialog.MemberRows().value(rowed);
        dialog.RemoveSpecificUser(rowed);
        // Without an open prompt the row is deleted within the call, as no event loop runs here
        // between the removal and this check. A row whose prompt is still open is kept until that
        // prompt returns.
        QVERIFY(!row);
        QVERIFY(!dialog.MemberItems().contains(rowed));
        QCOMPARE(dialog.MemberList()->count(), 10);
        // Unknown: logged, nothing else.
        {
            CapturedLog::Scope log;
            // The same message as for a missing row, but this time no item matches either and the
            // count stays at 10.
            dialog.RemoveSpecificUser(QStringLiteral("99999"));
            QVERIFY(log.Contains(QStringLiteral("99999 User Is No Exist")));
            QCOMPARE(dialog.MemberList()->count(), 10);
        }
        // After a reload (the room's table still holds all twelve) the lookups find the new items, not the
        // ones the last load made.
        dialog.SetCurShowMembers(0);
        QCOMPARE(dialog.MemberList()->count(), 12);
        // Taking the last listed member after the reload makes it likely that its item was never
        // given a row, so the removal must work from the item table and not from the widgets.
        const QString last = ListedIds(dialog).constLast();
        dialog.RemoveSpecificUser(last);
        QVERIFY(!ListedIds(dialog).contains(last));
        QCOMPARE(dialog.MemberList()->count(), 11);
        const QHash<QString, QListWidgetItem *> items = dialog.MemberItems();
        QCOMPARE(items.size(), 11);
        // An item from the load before would no longer belong to the list, so asking each one for
        // its list shows that the table holds current items only.
        for (QListWidgetItem *item : items)
            QCOMPARE(item->listWidget(), dialog.MemberList());
    }

    void cardEntryShowsOnTheRow()
    {
        Room room(0);
        room.AddMember(QStringLiteral("20001"), 2, QStringLiteral("旧"));
        CSetRoomInfoDlg dialog(2);
        dialog.UpdateUserCard(QStringLiteral("20001"), QStringLiteral("<i>新</i>"));
        QLabel *card = RowOf(dialog, "20001")->findChild<QLabel *>("pLabCard");
        QCOMPARE(card->text(), QStringLiteral("<i>新</i>"));
        QCOMPARE(card->textFormat(), Qt::PlainText);
        // The update touches the row's label alone. The display name stored on the item keeps the
        // old card, so code that reads it from there still sees the earlier value.
        QCOMPARE(ItemOf(dialog, "20001")->data(CMyListWidgetItem::kDataDisplayName).toString(),
                 QStringLiteral("旧"));
    }

    // What a row shows is readable whole: the last speech date in the platform's font (its digits are
    // wider than the design font's), and the hand-over button by its caption, before and after a scroll.
    void rowTextsShowWhole()
    {
        Room room(0);
        room.AddMember(kOwn, 0);
        for (int i = 0; i < 12; ++i)
            room.AddMember(QString::number(20001 + i), 2);
        CSetRoomInfoDlg members(2);
        // The list gets a fixed size because the dialog is never shown, so no layout pass can be
        // relied on to give it one.
        members.MemberList()->resize(615, 270);
        // Thirteen members exceed the ten rows, so moving the first position from 0 to 1 changes
        // who has a row, and the dates are measured again on the rows after that move.
        for (int first : {0, 1}) {
            members.UpdateCurLstShowUsers(first);
            for (CMyListWidgetItem *row : members.MemberRows()) {
                QLabel *date = row->findChild<QLabel *>("pLabLasetSpeekTime");
                QCOMPARE(date->text(), QStringLiteral("2026-12-01"));
                // A widget takes the font from its style sheet when it is polished, normally at
                // its first show. This dialog is not shown, so without the call the hint would be
                // measured in the wrong font.
                date->ensurePolished();
                QVERIFY2(
                    date->sizeHint().width() <= date->maximumWidth(),
                    qPrintable(
                        QStringLiteral("%1 > %2").arg(date->sizeHint().width()).arg(date->maximumWidth())));
            }
        }
        CSetRoomInfoDlg handOver(1);
        handOver.ShowMemberPage();
        // The rows follow the member table's hash order, which differs from run to run: any shown
        // member but the host will do.
        CMyListWidgetItem *row = nullptr;
        const auto rows = handOver.MemberRows();
        for (auto it = rows.cbegin(); it != rows.cend() && row == nullptr; ++it)
            if (it.key() != kOwn)
                row = it.value();
        QVERIFY(row);
        Hover(row);
        auto *button = row->findChild<QPushButton *>("pTransferRoomBtn");
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("转让"));
    }

    // The page's rows take their looks from the dialog's sheet and get their pictures when first shown;
    // hovered in the shown dialog they must draw pixel for pixel as a row with sheets of its own does, in
    // the same dialog, with the same member: texts, elided names, card, date, pictures and hand-over button.
    void rowsDrawAsRowsWithTheirOwnSheets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("member row") << 2;
        QTest::newRow("hand-over row") << 1;
    }
    void rowsDrawAsRowsWithTheirOwnSheets()
    {
        QFETCH(int, mode);
        Room room(0);
        room.AddMember(kOwn, 0);
        CRoomUserBaseInfo member =
            CRoomUserBaseInfo::Of(QStringLiteral("20001"), QStringLiteral("一张很长很长的群名片"));
        member.nickName = QStringLiteral("一个很长很长的昵称文字");
        member.role = 2;
        member.cardModCond = 1;
        member.lastSpeakTime = QStringLiteral("2026-12-01 10:00:00");
        room.window->SaveRoomUserInfoToMainHash(member.userId, member, true);
        CSetRoomInfoDlg dialog(mode);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ShowMemberPage();
        QTRY_VERIFY(dialog.MemberList()->isVisible()); // after the wait animation
        CMyListWidgetItem *row = RowOf(dialog, member.userId);
        QVERIFY(row);
        // Confirms the premise of the comparison: the page's row has no sheets of its own, while
        // the row built below for reference has them.
        QVERIFY(!row->OwnStyle());

        // Gets the same parent and geometry as the real list, so the dialog's sheet applies to
        // both and their rows can reach the same width. Declared after the dialog, it is destroyed
        // first and takes itself out of its parent.
        QListWidget reference(dialog.MemberList()->parentWidget());
        reference.setGeometry(dialog.MemberList()->geometry());
        reference.show();
        // The copy takes over the data but not the membership in a list; addItem() then hands it
        // to the reference list, which deletes it.
        auto *item = new QListWidgetItem(*ItemOf(dialog, member.userId));
        reference.addItem(item);
        auto *own = new CMyListWidgetItem(row->Type());
        own->SetListItem(item);
        reference.setItemWidget(item, own);
        // Fills the reference row from the same record and through the same function as the page's
        // rows, so any difference in the pictures can only come from the styling.
        dialog.InitItemWidgetValues(own, member);
        QVERIFY(own->OwnStyle());
        QVERIFY(!own->findChild<QLabel *>("pLabName")->styleSheet().isEmpty());
        QVERIFY(row->findChild<QLabel *>("pLabName")->styleSheet().isEmpty());

        // Both rows are hovered, as the buttons appear only then and would otherwise be missing
        // from both pictures.
        Hover(row);
        Hover(own);
        // The list lays out its row widgets through the event loop. Images of different size would
        // never be equal, so the sizes have to agree before anything is grabbed.
        QTRY_COMPARE(own->size(), row->size());
        QCoreApplication::processEvents();
        const char *picture = mode == 1 ? "pTransferRoomBtn" : "pAlterBtn";
        // Guards against an empty success: if the button's picture failed to load in both rows,
        // the images would still match. A corner that differs from the centre shows that something
        // was drawn.
        const QImage button = row->findChild<QWidget *>(picture)->grab().toImage();
        QVERIFY(button.pixel(0, 0) !=
                button.pixel(button.width() / 2, button.height() / 2)); // a picture shows
        QCOMPARE(row->grab().toImage(), own->grab().toImage());
        for (const char *name : {"pLabName", "pLabCard"}) {
            auto *label = row->findChild<QLabel *>(name);
            QCOMPARE(label->text(), own->findChild<QLabel *>(name)->text());
            // Both texts are long enough to be cut, and the cut text must fit into 75 pixels; the
            // tool tip then holds what no longer fits.
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 75);
            QVERIFY(!label->toolTip().isEmpty()); // elided
        }
    }

    void ownCardOpensItsEditor()
    {
        Room room(2);
        // With 31 members and at most ten rows, the own member may well have no widget at first.
        // AlterOwnRoomCard() has to bring it into the shown range before an editor can open on it.
        for (int i = 0; i < 30; ++i)
            room.AddMember(QString::number(20001 + i), 2);
        room.AddMember(kOwn, 2);
        CSetRoomInfoDlg dialog(2);
        dialog.AlterOwnRoomCard();
        QCOMPARE(dialog.CurrentPage(), 1);
        QVERIFY(RowOf(dialog, kOwn));
        QVERIFY(!RowOf(dialog, kOwn)->findChild<QLineEdit *>("pLineCard")->isHidden());
        // The own item is also made the current one, so the list marks the row that is being
        // edited.
        QCOMPARE(dialog.MemberList()->currentItem(), ItemOf(dialog, kOwn));
    }

    // ---- settings page ----

    void memberSeesTheRulesAsTexts()
    {
        Room room(2);
        QPointer<CSetRoomInfoDlg> owner = new CSetRoomInfoDlg(2); // deletes itself on close
        CSetRoomInfoDlg &dialog = *owner;
        // The dialog's logic sends request 54 while it is constructed, so the newest one belongs
        // to this dialog, and its number leads the answer back to it.
        const quint32 seq = room.Sent(54).last().SeqId();
        room.brimle->Deliver(
            seq, RoomAnswer(4150, seq, UdtRoomPeer::SettingAnswer(0, kRoom, kOwn.toUtf8(), 1, 1, 0)));
        // The answer passes through the event loop. Identity starts at 0, so the value 1 shows
        // that it has arrived and the page can be read.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.GetBll()->ServerIdentity(), 1, 5000);
        // An ordinary member gets the two text boxes in place of the two groups of controls;
        // exactly one widget of each pair is shown.
        QVERIFY(Child<QWidget>(dialog, "IdentityWid")->isHidden());
        QVERIFY(Child<QWidget>(dialog, "VisitLimitWid")->isHidden());
        QVERIFY(!Child<QWidget>(dialog, "IdentityWid_I")->isHidden());
        QVERIFY(!Child<QWidget>(dialog, "LimitWid")->isHidden());
        QCOMPARE(Child<QLabel>(dialog, "labIdentityName")->text(), QStringLiteral("身份验证："));
        QCOMPARE(Child<QLabel>(dialog, "labLimitName")->text(), QStringLiteral("访问权限："));
        QCOMPARE(Child<QLabel>(dialog, "labIdentityText")->text(), QStringLiteral("需要验证身份才能加入群"));
        QCOMPARE(Child<QLabel>(dialog, "labLimitText")->text(), QStringLiteral("可以进去但不能发言"));
        QCheckBox *card = Child<QCheckBox>(dialog, "rabBtnAlterOwnNickName");
        // The box runs opposite to the number: it is checked for card rule 0. The click unchecks
        // it, so closing sends card rule 1, while identity and visit stay at the 1 and 1 the
        // server gave.
        QVERIFY(card->isChecked());
        card->click();
        dialog.SetUIClose();
        QCOMPARE(room.Sent(55).size(), 1);
        QCOMPARE(room.Sent(55).first().Body(), PbWriter()
                                                   .varint(1, kRoom)
                                                   .bytes(2, kOwn.toUtf8())
                                                   .varint(3, 1)
                                                   .varint(4, 1)
                                                   .varint(5, 1)
                                                   .data());
        // From here on the reference named dialog points to a deleted object, so only the QPointer
        // may be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!owner);
    }

    void promotionMakesTheRulesEditable()
    {
        Room room(2);
        CSetRoomInfoDlg dialog(2);
        // The setters change the logic's working values without redrawing anything. SetOwnRole()
        // then switches from texts to controls and checks the buttons from these values: identity
        // 1 and visit 0.
        dialog.GetBll()->SetIdentity(1);
        dialog.GetBll()->SetVisit(0);
        dialog.SetOwnRole(1);
        QVERIFY(!Child<QWidget>(dialog, "IdentityWid")->isHidden());
        QVERIFY(Child<QWidget>(dialog, "LimitWid")->isHidden());
        QVERIFY(Child<QRadioButton>(dialog, "rabBtnChecked")->isChecked());
        QVERIFY(Child<QRadioButton>(dialog, "rabBtnUnAllowEnter")->isChecked());
    }

    void outOfRangeValuesCheckTheLastButtons()
    {
        Room room(0);
        CSetRoomInfoDlg dialog(2);
        // 5 and 7 lie beyond the values the buttons stand for. The page must still end up with one
        // button checked in each group, the same ones that stand for 2, instead of leaving a group
        // without a choice.
        dialog.GetBll()->SetIdentity(5);
        dialog.GetBll()->SetVisit(7);
        dialog.UpdateSettedPage();
        QVERIFY(Child<QRadioButton>(dialog, "rabBtnNever")->isChecked());
        QVERIFY(Child<QRadioButton>(dialog, "rabBtnEnterAndSay")->isChecked());
    }

    void editingWithoutAChangeSendsNothing()
    {
        Room room(0);
        QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(2);
        dialog->GotoSettedPage();
        Child<QRadioButton>(*dialog, "rabBtnUnAllowEnter")->click();
        Child<QRadioButton>(*dialog, "rabBtnNever")->click();
        // The clicks reach the logic's working values at once, without waiting for the close: the
        // buttons set visit from 2 to 0 and identity from 0 to 2.
        QCOMPARE(dialog->GetBll()->Visit(), 0);
        QCOMPARE(dialog->GetBll()->Identity(), 2);
        // These two clicks restore visit 2 and identity 0. No answer was delivered in this case,
        // so the defaults are still the baseline and closing finds no difference, however often
        // the values moved in between.
        Child<QRadioButton>(*dialog, "rabBtnEnterAndSay")->click();
        Child<QRadioButton>(*dialog, "rabBtnAll")->click();
        // Minimizing comes first to show that the dialog survives it and can still be closed by
        // its exit button afterwards.
        QTest::mouseClick(Child<QPushButton>(*dialog, "btnMin"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(*dialog, "btnExit"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(room.Sent(55).isEmpty());
    }
};

// The dialog tests need a full QApplication, as they create, show and grab real widgets.
QTEST_MAIN(TestCSetRoomInfoDlg)
#include "tst_csetroominfodlg.moc"
