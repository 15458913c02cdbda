// The plan centre panel and its logic (module 4) over recording room links:
// the catalogue from "apply.xml" and answer 4105 (paged, with reloads that
// keep data and tools), the VIP list of answer 4107 (at most nine tiles,
// empty states by role), the notices that make every member reload, the
// reload after the plan manager, the contact with the host, the centre
// dialog's refresh and place, and what the panel's destruction ends.
#include "plancentre/plancentreroom.h"

#include "ui/cmylabeltype.h"
#include "ui/cplancenterwidgetNew.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"

#include "ui/uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/tarnelmsghandle.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "tarnelpeer.h"
#include "testscreens.h"

#include <QLabel>
#include <QPointer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <utility>

using namespace PlanCentreTest;

namespace {

constexpr int kWait = 10000;
// An answer's id is its request's id plus 4096: request 9 is answered by 4105, 10 by 4106 and 11
// by 4107.
constexpr quint32 kCatalogue = 4105;
constexpr quint32 kSetVip = 4106;
constexpr quint32 kVipList = 4107;
constexpr quint32 kNotice = 65618;

// Reads field 1 of a request 82: 0 tells the members to reload the VIP list, 1 the catalogue.
quint32 NoticeType(const RoomMessageView &request)
{
    return quint32(PbReader(request.Body()).number(1));
}

} // namespace

class TestRecommendPlainWidget : public QObject
{
    Q_OBJECT

private slots:
    void theCatalogueStartsFromApplyXml()
    {
        Room room;
        QCOMPARE(room.Ids(2), (QList<quint32>{20, 21, 22, 23}));
        QCOMPARE(room.Ids(1), (QList<quint32>{30, 31}));
        // The file supplies types 1 and 2; plans, type 0, come from the server and are still
        // absent.
        QVERIFY(room.Ids(0).isEmpty());
        QCOMPARE(room.Panel().GetAppUrl(2, 20), QStringLiteral("calc"));
        QCOMPARE(room.Panel().GetAppUrl(1, 31), QStringLiteral("Mervix.exe"));
        // Lookup needs both type and id: 20 is a tool, so under type 0 it is not found and gives
        // an empty string.
        QCOMPARE(room.Panel().GetAppUrl(0, 20), QString());
        const auto tool = room.Bll().GetAppMapByType(2).value(20);
        QCOMPARE(QString::fromStdString(tool.planname()), QStringLiteral("计算器"));
        QCOMPARE(tool.picture_id(), 20u);
        QCOMPARE(QString::fromStdString(tool.picture_md5()), QStringLiteral("a1"));
        QCOMPARE(g_UiPointers.pRecommendPlainWidget, &room.Panel());
    }

    void aPagedReloadRemovesOnlyThePlanMissingFromEveryPage()
    {
        Room room;
        room.Catalogue(Plans({1, 2, 3, 4}) + QList<Entry>{PlanEntry(50, 1), PlanEntry(60, 2)});
        QCOMPARE(room.Ids(0), (QList<quint32>{1, 2, 3, 4}));
        QCOMPARE(room.Ids(1), (QList<quint32>{30, 31, 50}));
        // The reload lists plans 1, 2 and 4 on three pages, and no data or tools.
        room.Catalogue(Plans({1, 2, 4}), 1);
        // With one entry a page, 1, 2 and 4 arrive on three pages. After the first page 2 and 4
        // are as unseen as 3, so removal has to wait for the last page; by then Reloading() must
        // be false again.
        QCOMPARE(room.Ids(0), (QList<quint32>{1, 2, 4}));
        // A type with no entry in the reload keeps what it had, here data entry 50 and tool 60.
        QCOMPARE(room.Ids(1), (QList<quint32>{30, 31, 50}));
        QCOMPARE(room.Ids(2), (QList<quint32>{20, 21, 22, 23, 60}));
        QVERIFY(!room.Bll().Reloading());
        CRecommendPlainBll::PlanMap all;
        room.Panel().GetAllAppMap(all);
        QVERIFY(!all.contains(3));
        QVERIFY(all.contains(50));
    }

    void aCentreDialogOfPlansIsRebuiltOnAReloadButOneOfDataIsNot()
    {
        Room room;
        room.Catalogue(Plans({1, 2}));
        room.Panel().PlanButton()->click();
        QVERIFY(room.Panel().CentreDlg());
        QCOMPARE(room.Panel().CentreDlg()->TitleLabel()->text(), QStringLiteral("计划中心"));
        QCOMPARE(room.Panel().CentreDlg()->ItemMap().keys(), (QStringList{"Item1", "Item2"}));
        // The reload arrives while the dialog shows plans, so its tiles must follow: 1 goes and 5
        // comes.
        room.Catalogue(Plans({2, 5}));
        QCOMPARE(room.Panel().CentreDlg()->ItemMap().keys(), (QStringList{"Item2", "Item5"}));

        room.Panel().DataButton()->click();
        // From here the dialog shows type 1, so the next reload, which carries plans, must leave
        // its tiles alone.
        QCOMPARE(room.Panel().CentreKind(), 1);
        QCOMPARE(room.Panel().CentreDlg()->ItemMap().keys(), (QStringList{"Item30", "Item31"}));
        room.Catalogue(Plans({2, 5, 8}));
        QCOMPARE(room.Panel().CentreDlg()->ItemMap().keys(), (QStringList{"Item30", "Item31"}));
        room.Panel().CentreDlg()->CloseButton()->click();
        QVERIFY(!room.Panel().CentreDlg());
    }

    void theCentreDialogStandsAboveTheWindowsFoot()
    {
        TestScreens screens; // room for the dialog where the rule puts it
        Room room;
        CRecommendPlainWidget &panel = room.Panel();
        // QRect counts inclusively: right() is 1099 and bottom() is 759. The dialog's top edge is
        // therefore expected at 200 + 759 - 359 - 45 = 555.
        const QRect window(0, 0, 1100, 760);
        const QSize size(124, 359);
        panel.move(300, 200);
        // At x 300 the dialog fits to the left of the panel, at 300 - 124 = 176; at x 10 it would
        // start at -114, so it goes to the right side, 10 + 1099 = 1109.
        QCOMPARE(panel.CentreDlgPosition(window, size), QPoint(300 - 124, 200 + 759 - 359 - 45));
        panel.move(10, 200);
        QCOMPARE(panel.CentreDlgPosition(window, size), QPoint(10 + 1099, 200 + 759 - 359 - 45));
    }

    void twelveVipEntriesGiveNineTilesByAscendingId()
    {
        Room room;
        QVERIFY(!room.Panel().LoadingLabel()->isHidden());
        QList<quint32> ids;
        for (quint32 id = 12; id >= 1; --id)
            ids << id;
        room.Vip(Plans(ids), 5);
        QVERIFY(room.Panel().LoadingLabel()->isHidden());
        // The ids arrive as 12 down to 1 on pages of 5, and the first nine are kept, 12 to 4. The
        // tiles show them ascending while GetVipRecommendList() keeps the arrival order, hence 12
        // in front.
        QCOMPARE(room.RowIds(), (QList<quint32>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(room.Panel().GetVipRecommendList().size(), 9);
        QCOMPARE(room.Panel().GetVipRecommendList().first().planid(), 12u);
        QVERIFY(room.Panel().MemberBack()->isHidden());
        // A new list replaces it; the application manager's list shows in full.
        room.Vip(Plans({3, 1}));
        QCOMPARE(room.RowIds(), (QList<quint32>{1, 3}));
        QList<BMQ_RecommendPlanInfo_PRO> full;
        for (quint32 id = 1; id <= 11; ++id)
            full << Plan(id, 0);
        room.Panel().SetVipRecommendList(full);
        QCOMPARE(room.RowIds().size(), 11);
    }

    // A message replaces the tiles while a tile's prompt is open (a new VIP list, answer 4107; a catalogue
    // reload for the centre dialog): the tile outlives its prompt, out of sight, and goes after it.
    void aTileOutlivesItsPromptWhenAMessageReplacesIt_data()
    {
        QTest::addColumn<bool>("centre");
        QTest::newRow("VIP tool without its program") << false;
        QTest::newRow("centre plan without the plan program") << true;
    }
    void aTileOutlivesItsPromptWhenAMessageReplacesIt()
    {
        QFETCH(bool, centre);
        Room room;
        room.Catalogue(Plans({1, 2}));
        // Turns null when the tile is destroyed, so the checks can follow it without touching
        // freed memory.
        QPointer<CVipRecommendAppWidget> tile;
        if (centre) {
            room.Panel().PlanButton()->click();
            CPlanCenterAppDlg *dialog = room.Panel().CentreDlg();
            QVERIFY(dialog);
            tile = qobject_cast<CVipRecommendAppWidget *>(
                dialog->ListWidget()->itemWidget(dialog->ItemMap().value(QStringLiteral("Item1"))));
        } else {
            room.Vip({PlanEntry(20, 2)});
            tile = qobject_cast<CVipRecommendAppWidget *>(
                room.Panel().VipList()->itemWidget(room.Panel().RowMap().value(20)));
        }
        QVERIFY(tile);
        bool aliveUnderPrompt = false;
        bool delivered = false;
        room.f.prompts.during = [&] {
            // Delivers the message once; should another prompt open during the delivery, the hook
            // returns at once and cannot recurse.
            if (std::exchange(delivered, true))
                return;
            if (centre)
                room.Catalogue(Plans({2, 5}));
            else
                room.Vip({PlanEntry(5)});
            // Flushes pending deleteLater() calls by hand, so a tile scheduled for deletion too
            // early would be destroyed while its prompt is still open.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveUnderPrompt = !tile.isNull() && tile->isHidden();
        };
        // Returns after the prompt has closed; the hook runs in between. It is removed next
        // because it refers to locals of this test.
        tile->PictureButton()->click();
        room.f.prompts.during = nullptr;
        QCOMPARE(room.f.prompts.prompts.size(), 1);
        QVERIFY(aliveUnderPrompt);
        // The tile may go once its click handler has returned, and the event loop has to run for
        // that.
        QTRY_VERIFY_WITH_TIMEOUT(tile.isNull(), 5000);
        if (centre)
            QCOMPARE(room.Panel().CentreDlg()->ItemMap().keys(), (QStringList{"Item2", "Item5"}));
        else
            QCOMPARE(room.RowIds(), QList<quint32>{5});
    }

    void aWrongTotalCannotKeepTheOverlayUp()
    {
        Room room;
        TarnelPeer::RecommendLists lists;
        lists.roomId = kRoom;
        // Four entries with a delta of -3 announce a total of 1. The overlay must go and all four
        // tiles must appear even so.
        lists.totalDelta = -3; // the server counts fewer than it sends
        room.Answer(11, TarnelPeer::RecommendPages(lists, Plans({1, 2, 3, 4}), kOwn.toUtf8()));
        QVERIFY(room.Panel().LoadingLabel()->isHidden());
        QCOMPARE(room.RowIds(), (QList<quint32>{1, 2, 3, 4}));
    }

    void anEmptyListShowsTheEmptyStateOfTheRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("result");
        QTest::newRow("member, result 24") << 2 << 24u;
        QTest::newRow("member, no entries") << 2 << 0u;
        QTest::newRow("host, result 24") << 0 << 24u;
    }
    void anEmptyListShowsTheEmptyStateOfTheRole()
    {
        QFETCH(int, role);
        QFETCH(quint32, result);
        Room room(role);
        room.Vip({}, 0, result);
        CRecommendPlainWidget &panel = room.Panel();
        QVERIFY(panel.LoadingLabel()->isHidden());
        if (role == 0) {
            QVERIFY(!panel.HostBack()->isHidden());
            QVERIFY(panel.MemberBack()->isHidden());
            // The host's empty state keeps one row in the list; the member's has none and offers
            // contact with the host through its label.
            QCOMPARE(panel.VipList()->count(), 1);
        } else {
            QVERIFY(!panel.MemberBack()->isHidden());
            QVERIFY(panel.HostBack()->isHidden());
            QCOMPARE(panel.VipList()->count(), 0);
            QCOMPARE(panel.ConnectLabel()->text(), QStringLiteral("联系群主"));
        }
        panel.ShowHostSetButton(role == 0);
        QCOMPARE(panel.SetButton()->isHidden(), role != 0);
    }

    void repliesForAnotherRoomChangeNothing()
    {
        Room room;
        CapturedLog::Scope log;
        room.Catalogue(Plans({1}), 0, kRoom + 1);
        room.Vip(Plans({1}), 0, 0, kRoom + 1);
        QVERIFY(room.Ids(0).isEmpty());
        // The overlay still being up shows that the VIP answer was dropped too, as an accepted
        // list, even an empty one, takes it down.
        QVERIFY(!room.Panel().LoadingLabel()->isHidden());
        // The log line may have one or two blanks before the number, so either wording will do.
        QVERIFY(log.Contains(QStringLiteral("this is not my room msg and room id is  %1").arg(kRoom + 1)) ||
                log.Contains(QStringLiteral("this is not my room msg and room id is %1").arg(kRoom + 1)));
    }

    void brokenAndFailedRepliesAreDroppedAndForgotten_data()
    {
        QTest::addColumn<quint32>("request");
        QTest::addColumn<quint32>("result");
        QTest::addColumn<bool>("broken");
        QTest::newRow("catalogue result 5") << 9u << 5u << false;
        QTest::newRow("catalogue broken") << 9u << 0u << true;
        QTest::newRow("vip result 5") << 11u << 5u << false;
        QTest::newRow("vip broken") << 11u << 0u << true;
    }
    void brokenAndFailedRepliesAreDroppedAndForgotten()
    {
        QFETCH(quint32, request);
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        Room room;
        TarnelPeer::RecommendLists lists;
        lists.roomId = kRoom;
        lists.result = result;
        lists.brokenBody = broken;
        // Taken before the exchange: a failed or unreadable reply must leave no pending entry
        // behind, or the count would grow with each one.
        const int before = room.tarnelHandle->PendingCount();
        room.Answer(request, TarnelPeer::RecommendPages(lists, Plans({1}), kOwn.toUtf8()));
        QVERIFY(room.Ids(0).isEmpty());
        QVERIFY(!room.Panel().LoadingLabel()->isHidden());
        QCOMPARE(room.tarnelHandle->PendingCount(), before);
    }

    void noticesFetchOneListEach()
    {
        Room room;
        room.Notice(0);
        // A notice of type 0 fetches the VIP list with request 11, type 1 the catalogue with
        // request 9; the count of the other request shows that nothing more is fetched.
        QTRY_COMPARE_WITH_TIMEOUT(room.Requests(room.tarnel, 11).size(), 1, kWait);
        QCOMPARE(room.Requests(room.tarnel, 9).size(), 0);
        room.Notice(1);
        QTRY_COMPARE_WITH_TIMEOUT(room.Requests(room.tarnel, 9).size(), 1, kWait);
        QCOMPARE(room.Requests(room.tarnel, 11).size(), 1);
        QCOMPARE(room.Requests(room.tarnel, 9).last().Body(),
                 PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).data());
        room.Notice(1, kRoom + 1);
        QCOMPARE(room.Requests(room.tarnel, 9).size(), 1);
    }

    void aSavedVipListTellsTheRoom()
    {
        Room room;
        CBuildMsgToSever::BuildSetRoomRecommandVipAppsReq(E_MODULE_RECOMMENDPLAN, kRoom, kOwn, {});
        // The answer has to carry the sequence number of the save request to be matched to it; its
        // result 0 is what sets off the notice.
        const quint32 seq = room.Requests(room.tarnel, 10).last().SeqId();
        room.tarnel->Deliver(seq, RoomAnswer(kSetVip, seq, PbWriter().varint(1, 0).varint(2, kRoom).data()));
        room.Settle();
        const auto notices = room.Requests(room.brimle, 82);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(NoticeType(notices.first()), 0u);
        QCOMPARE(PbReader(notices.first().Body()).number(2), quint64(kRoom));
    }

    void leavingThePlanManagerReloadsForEveryone()
    {
        Room room;
        bool idleBetween = false;
        room.Panel().StartGetPlanTimer();
        QTRY_COMPARE_WITH_TIMEOUT(room.Requests(room.tarnel, 9).size(), 1, kWait);
        QCOMPARE(room.Requests(room.brimle, 82).size(), 1);
        QCOMPARE(NoticeType(room.Requests(room.brimle, 82).first()), 1u);
        // Runs in a later pass of the event loop. Finding one notice there proves that the second,
        // of type 0, is not sent in the same go as the first but after a return to the loop.
        QTimer::singleShot(0, this, [&] { idleBetween = room.Requests(room.brimle, 82).size() == 1; });
        QTRY_COMPARE_WITH_TIMEOUT(room.Requests(room.brimle, 82).size(), 2, kWait);
        QVERIFY(idleBetween);
        QCOMPARE(NoticeType(room.Requests(room.brimle, 82).last()), 0u);
        // Gives a repeating timer the chance to fire again, which would show as a second request
        // 9.
        QTest::qWait(150);
        QCOMPARE(room.Requests(room.tarnel, 9).size(), 1);
    }

    void contactingTheHost()
    {
        Room room;
        {
            CapturedLog::Scope log;
            room.Panel().SendChatMsgToRoomManage();
            QVERIFY(log.Contains(QStringLiteral("Connect Roomhost failed and strRoomhostId is NULL")));
            QVERIFY(room.client.SentMessages().isEmpty());
        }
        room.f.info.SetHostZqId(QStringLiteral("777"));
        room.Panel().SendChatMsgToRoomManage();
        QCOMPARE(room.client.SentMessages().size(), 1);
        const auto sent = room.client.SentMessages().first();
        QCOMPARE(sent.module, 4u);
        QCOMPARE(sent.msgId, 0x100002u);
        const QByteArray own = kOwn.toUtf8() + QByteArray(12 - kOwn.size(), '\0');
        const QByteArray host = QByteArray("777") + QByteArray(9, '\0');
        // The message ends in 28 bytes: 4 of room id, then the user's and the host's id, each
        // filled with zero bytes to 12; 777 gets 9 of them.
        QCOMPARE(sent.message.right(28), LeWriter().u32(kRoom).data() + own + host);
    }

    void theManagerDialogOpensOnceAndGoesOnItsSignal()
    {
        Room room(0);
        room.Panel().OnBtnAdd();
        QPointer<CTopManagerPlainDlg> manager = room.Panel().ManagerDlg();
        QVERIFY(manager);
        QCOMPARE(manager->size(), QSize(780, 585));
        room.Panel().OnBtnAdd();
        QCOMPARE(room.Panel().ManagerDlg(), manager.data());
        // The dialog must be deleted within the signal, as the pointers are checked without
        // running the event loop.
        emit manager->ManagerPlainDlgClosed();
        QVERIFY(manager.isNull());
        QVERIFY(!room.Panel().ManagerDlg());
    }

    void destructionEmptiesPlanTxtAndEndsTheStartedPrograms()
    {
        Room room;
        QVERIFY(room.f.Program(QStringLiteral("calc")));
        QFile plans(room.f.PlanFile());
        QVERIFY(plans.open(QIODevice::WriteOnly));
        // Some content is needed first, or a size of 0 at the end would prove nothing.
        plans.write("x*");
        plans.close();
        // The address of tool 20 in apply.xml is calc, so the click starts the program made above
        // with the user's id as argument; the panel keeps the process.
        CVipRecommendAppWidget tool(false, Plan(20, 2));
        tool.PictureButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(room.f.StartedWith(QStringLiteral("calc")), QStringList(kOwn), kWait);
        const QList<QProcess *> running = room.Panel().ChildProcesses();
        QCOMPARE(running.size(), 1);
        // Saved now, because the QProcess goes with the panel and must not be read afterwards.
        const qint64 pid = running.first()->processId();
        QVERIFY(pid > 0);
        room.f.panel.reset();
        QVERIFY(!g_UiPointers.pRecommendPlainWidget);
        QCOMPARE(QFileInfo(room.f.PlanFile()).size(), 0);
        // Signal 0 sends nothing and just asks whether the pid exists. An ended child not yet
        // waited for still exists, so the panel must both end and reap the program.
        QVERIFY(::kill(pid_t(pid), 0) != 0);
    }
};

QTEST_MAIN(TestRecommendPlainWidget)
#include "tst_crecommendplainwidget.moc"
