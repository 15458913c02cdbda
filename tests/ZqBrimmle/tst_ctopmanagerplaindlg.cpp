// The host's application manager over the plan-centre panel and recording
// room links: the three sections and the row of nine places, adding and
// deleting, the full row, the change list of request 10 sent on closing
// (golden bytes built field by field) and its limit, the keys, the download
// reports, the plan refreshes, and the closing prompt while a download runs.
#include "plancentre/plancentreroom.h"

#include "ui/cselectedappwidget.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"

#include "capturedlog.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace PlanCentreTest;

namespace {

constexpr int kWait = 10000;
const QString kTitle = QStringLiteral("提示！");
const QString kFull = QStringLiteral("您推荐的应用已满九个,请删掉部分已\n推荐的应用后再添加。");
const QString kFailed = QStringLiteral("应用下载失败！");

QByteArray NoApplyXml()
{
    return ApplyXml({{QStringLiteral("release"), {}}, {QStringLiteral("lottery"), {}}});
}

/** A host's room whose catalogue holds @p plans (type 0) beside the data pages of "apply.xml". */
struct Manager
{
    Room room;
    explicit Manager(const QList<quint32> &plans, const QList<quint32> &vip = {},
                     const QByteArray &applyXml = DefaultApplyXml())
        : room(0, applyXml)
    {
        for (quint32 id : plans + vip)
            room.f.Icon(int(id));
        room.Catalogue(Plans(plans));
        room.Vip(Plans(vip));
    }
    CTopManagerPlainDlg &Open()
    {
        room.Panel().OnBtnAdd();
        return *room.Panel().ManagerDlg();
    }
    QList<RoomMessageView> Sent() const { return room.Requests(room.tarnel, 10); }
};

QList<quint32> ChosenIds(const CTopManagerPlainDlg &dlg)
{
    QList<quint32> ids;
    for (const CSelectedAppWidget *tile : dlg.RowTiles())
        if (tile->HasApplication())
            ids << tile->GetAppInfo().planid();
    return ids;
}

QList<quint32> SectionIds(const CTopManagerPlainDlg &dlg, int type)
{
    QList<quint32> ids;
    for (const CVipRecommendAppWidget *tile : dlg.SectionTiles(type)) {
        BMQ_RecommendPlanInfo_PRO plan;
        tile->GetPlanInfo(plan);
        ids << plan.planid();
    }
    return ids;
}

CVipRecommendAppWidget *Tile(const CTopManagerPlainDlg &dlg, int type, quint32 id)
{
    for (CVipRecommendAppWidget *tile : dlg.SectionTiles(type)) {
        BMQ_RecommendPlanInfo_PRO plan;
        tile->GetPlanInfo(plan);
        if (plan.planid() == id)
            return tile;
    }
    return nullptr;
}

CSelectedAppWidget *Chosen(const CTopManagerPlainDlg &dlg, quint32 id)
{
    for (CSelectedAppWidget *tile : dlg.RowTiles())
        if (tile->HasApplication() && tile->GetAppInfo().planid() == id)
            return tile;
    return nullptr;
}

/** Request 10's body: room, own id, then each change as the plan record with its optype. */
QByteArray ChangeBody(const QList<QPair<quint32, int>> &changes)
{
    PbWriter body;
    body.varint(1, kRoom).bytes(2, kOwn.toUtf8());
    for (const auto &change : changes)
        body.bytes(3, TarnelPeer::PlanEntryBytes(PlanEntry(change.first)) +
                          PbWriter().varint(7, quint64(change.second)).data());
    return body.data();
}

} // namespace

class TestTopManagerPlainDlg : public QObject
{
    Q_OBJECT

private slots:
    void withNoApplicationOnlyTheAddPlanTileShows()
    {
        Manager m({}, {}, NoApplyXml());
        CTopManagerPlainDlg &dlg = m.Open();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("添加应用"));
        QCOMPARE(dlg.size(), QSize(780, 585));
        QCOMPARE(dlg.PlanLabel()->text(), QStringLiteral("计划类应用（0）个"));
        QCOMPARE(dlg.DataLabel()->text(), QStringLiteral("数据类应用（0）个"));
        QCOMPARE(dlg.OtherLabel()->text(), QStringLiteral("其他应用（0）个   "));
        QCOMPARE(dlg.PlanList()->count(), 1);
        QVERIFY(!dlg.PlanPlaceholder()->isHidden());
        auto *add = qobject_cast<CVipRecommendAppWidget *>(dlg.PlanList()->itemWidget(dlg.PlanPlaceholder()));
        QVERIFY(add);
        QCOMPARE(add->Kind(), int(CVipRecommendAppWidget::kAddPlan));
        QCOMPARE(dlg.RowTiles().size(), 9);
        QVERIFY(ChosenIds(dlg).isEmpty());
    }

    void theSectionsAndTheRowOfNinePlaces()
    {
        Manager m({1, 2, 5, 7, 9}, {9, 2, 5});
        CTopManagerPlainDlg &dlg = m.Open();
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{2, 5, 9}));
        const QList<CSelectedAppWidget *> row = dlg.RowTiles();
        QCOMPARE(row.size(), 9);
        for (int i = 3; i < 9; ++i)
            QVERIFY(!row.at(i)->HasApplication());
        QCOMPARE(SectionIds(dlg, 0), (QList<quint32>{1, 7}));
        QCOMPARE(SectionIds(dlg, 1), (QList<quint32>{30, 31}));
        QCOMPARE(SectionIds(dlg, 2), (QList<quint32>{20, 21, 22, 23}));
        QCOMPARE(dlg.PlanLabel()->text(), QStringLiteral("计划类应用（2）个"));
        QVERIFY(dlg.PlanPlaceholder()->isHidden());
    }

    // The section tiles take their rules from the dialog's sheet: they must draw as a tile with its own
    // sheet does, picture, name, progress and add button alike (only the name is dark, as the manager
    // shows its tiles on white), and no other dialog rule may reach them.
    void sectionTilesDrawAsATileWithItsOwnSheet()
    {
        Manager m({1, 7});
        CTopManagerPlainDlg &dlg = m.Open();
        dlg.ensurePolished();
        for (const int type : {0, 1, 2}) {
            CVipRecommendAppWidget *inList = dlg.SectionTiles(type).value(0);
            QVERIFY(inList);
            BMQ_RecommendPlanInfo_PRO plan;
            inList->GetPlanInfo(plan);
            QWidget holder;
            auto *own = new CVipRecommendAppWidget(true, plan, &holder);
            own->SetAppIcon(int(plan.picture_id()), true);
            own->ensurePolished();
            QCOMPARE(inList->PictureButton()->styleSheet(), own->PictureButton()->styleSheet());
            const QList<QWidget *> parts[] = {{inList->NameLabel(), own->NameLabel()},
                                              {inList->ProgressLabel(), own->ProgressLabel()},
                                              {inList->AddButton(), own->AddButton()}};
            for (const QList<QWidget *> &pair : parts) {
                pair[0]->ensurePolished();
                pair[1]->ensurePolished();
                const QColor colour = pair[0]->palette().color(pair[0]->foregroundRole());
                if (pair[0] == inList->NameLabel())
                    QVERIFY2(colour.lightness() < 96,
                             qPrintable(colour.name())); // dark on the manager's white
                else
                    QCOMPARE(colour, pair[1]->palette().color(pair[1]->foregroundRole()));
                QCOMPARE(pair[0]->font().pixelSize(), pair[1]->font().pixelSize());
                QCOMPARE(pair[0]->font().bold(), pair[1]->font().bold());
            }
        }
    }

    void aFullRowRefusesEveryAdd()
    {
        Manager m({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        QVERIFY(m.room.f.Program(QStringLiteral("calc"))); // installed: no download first
        CTopManagerPlainDlg &dlg = m.Open();
        for (const auto &pick : QList<QPair<int, quint32>>{{0, 10}, {1, 30}, {2, 20}}) {
            CVipRecommendAppWidget *tile = Tile(dlg, pick.first, pick.second);
            QVERIFY(tile);
            tile->AddButton()->click();
        }
        const QString full = QStringLiteral("%1|%2|7").arg(kTitle, kFull);
        QCOMPARE(m.room.f.prompts.prompts, (QStringList{full, full, full}));
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(SectionIds(dlg, 0), QList<quint32>{10});
        QCOMPARE(dlg.SelectedCount(), 9);
    }

    void addingAndDeletingMoveTilesBetweenSectionAndRow()
    {
        Manager m({1, 2, 3, 4}, {2});
        CTopManagerPlainDlg &dlg = m.Open();
        Tile(dlg, 1, 31)->AddButton()->click();
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{2, 31}));
        QCOMPARE(SectionIds(dlg, 1), QList<quint32>{30});
        QCOMPARE(dlg.DataLabel()->text(), QStringLiteral("数据类应用（1）个"));

        m.room.f.prompts.answer = 0;
        Chosen(dlg, 2)->DeleteButton()->click();
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{2, 31}));
        m.room.f.prompts.answer = 1;
        QPointer<CSelectedAppWidget> gone = Chosen(dlg, 2);
        gone->DeleteButton()->click();
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(m.room.f.prompts.prompts.last(), QStringLiteral("%1|您确定要删除该应用吗？|4").arg(kTitle));
        QCOMPARE(ChosenIds(dlg), QList<quint32>{31});
        // A removed application returns at the end of its section.
        QCOMPARE(SectionIds(dlg, 0), (QList<quint32>{1, 3, 4, 2}));
        QCOMPARE(dlg.PlanLabel()->text(), QStringLiteral("计划类应用（4）个"));
        QCOMPARE(dlg.SelectedCount(), 1);
    }

    // A long section gives tiles only to the items in or near its view; the others get theirs as the
    // list scrolls to them. A tile never in view still adds its application and goes with the dialog.
    void aLongSectionPlacesTilesAsTheyComeIntoView()
    {
        QList<quint32> plans;
        // Clear of the ids of the data pages and tools of "apply.xml".
        for (quint32 id = 101; id <= 160; ++id)
            plans << id;
        Manager m(plans);
        QPointer<CTopManagerPlainDlg> dlg = &m.Open();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.data()));
        QCOMPARE(SectionIds(*dlg, 0), plans);
        QListWidget *list = dlg->PlanList();
        const auto inList = [&](quint32 id) {
            CVipRecommendAppWidget *tile = Tile(*dlg, 0, id);
            for (int row = 0; row < list->count(); ++row)
                if (list->itemWidget(list->item(row)) == tile)
                    return tile != nullptr;
            return false;
        };
        QTRY_VERIFY(inList(101));
        // Every item the list shows has its tile; the last rows have none yet.
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (!item->isHidden() && list->visualItemRect(item).intersects(list->viewport()->rect()))
                QVERIFY2(list->itemWidget(item), qPrintable(QString::number(row)));
        }
        QVERIFY(!inList(160));
        QVERIFY(!Tile(*dlg, 0, 160)->parentWidget());

        Tile(*dlg, 0, 150)->AddButton()->click();
        QCOMPARE(ChosenIds(*dlg), QList<quint32>{150});
        QCOMPARE(dlg->PlanLabel()->text(), QStringLiteral("计划类应用（59）个"));

        list->scrollToBottom();
        QTRY_VERIFY(inList(160));
        QTRY_VERIFY(Tile(*dlg, 0, 160)->isVisible());
        dlg->CloseButton()->click();
        QVERIFY(dlg.isNull());
        QCOMPARE(m.Sent().size(), 1);
    }

    void closingSendsTheChangeList_data()
    {
        QTest::addColumn<QList<quint32>>("remove");
        QTest::addColumn<QList<quint32>>("add");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("one out, one in")
            << QList<quint32>{1} << QList<quint32>{4} << ChangeBody({{1, E_DEL_PRO}, {4, E_ADD_PRO}});
        QTest::newRow("no change") << QList<quint32>{} << QList<quint32>{} << ChangeBody({});
        QTest::newRow("out and back in") << QList<quint32>{2} << QList<quint32>{2} << ChangeBody({});
    }
    void closingSendsTheChangeList()
    {
        QFETCH(QList<quint32>, remove);
        QFETCH(QList<quint32>, add);
        QFETCH(QByteArray, body);
        Manager m({1, 2, 3, 4}, {1, 2, 3});
        QPointer<CTopManagerPlainDlg> dlg = &m.Open();
        for (quint32 id : remove)
            Chosen(*dlg, id)->DeleteButton()->click();
        for (quint32 id : add)
            Tile(*dlg, 0, id)->AddButton()->click();
        dlg->CloseButton()->click();
        // The panel deleted the dialog on its closing signal.
        QVERIFY(dlg.isNull());
        QCOMPARE(m.Sent().size(), 1);
        QCOMPARE(m.Sent().first().Body(), body);
        QList<quint32> expected{1, 2, 3};
        for (quint32 id : remove)
            expected.removeOne(id);
        expected += add;
        std::sort(expected.begin(), expected.end());
        QList<quint32> shown;
        for (const BMQ_RecommendPlanInfo_PRO &plan : m.room.Panel().GetVipRecommendList())
            shown << plan.planid();
        QCOMPARE(shown, expected);
    }

    void tenChangesAreRefusedButThePanelShowsTheNewChoice()
    {
        Manager m({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5});
        CTopManagerPlainDlg &dlg = m.Open();
        for (quint32 id : {1, 2, 3, 4, 5})
            Chosen(dlg, id)->DeleteButton()->click();
        for (quint32 id : {6, 7, 8, 9, 10})
            Tile(dlg, 0, id)->AddButton()->click();
        CapturedLog::Scope log;
        dlg.CloseButton()->click();
        QVERIFY(m.Sent().isEmpty());
        QVERIFY(log.Contains(QStringLiteral("Add VipPlan Count is Error")));
        QList<quint32> shown;
        for (const BMQ_RecommendPlanInfo_PRO &plan : m.room.Panel().GetVipRecommendList())
            shown << plan.planid();
        QCOMPARE(shown, (QList<quint32>{6, 7, 8, 9, 10}));
        QCOMPARE(m.room.Panel().RowMap().size(), 5);
    }

    void keysAreIgnored()
    {
        Manager m({1});
        QPointer<CTopManagerPlainDlg> dlg = &m.Open();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.data()));
        QSignalSpy closed(dlg.data(), &CTopManagerPlainDlg::ManagerPlainDlgClosed);
        for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space)})
            QTest::keyClick(dlg.data(), Qt::Key(key));
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QCOMPARE(closed.size(), 0);
        QVERIFY(m.Sent().isEmpty());
    }

    void reportsForUnknownFilesAreIgnored()
    {
        Manager m({1});
        CTopManagerPlainDlg &dlg = m.Open();
        dlg.FtpDownLoadDataTransferProgressSlot(999, 10, 100);
        dlg.SetDownLoadCount();
        QCOMPARE(dlg.PendingDownloads(), 1);
        CapturedLog::Scope log;
        dlg.FtpDownLoadFinishSlot(999, true);
        QCOMPARE(dlg.PendingDownloads(), 0);
        QVERIFY(log.Contains(QStringLiteral("FtpDownLoadFinishSlot failed and pWidget is NULL")));
        QVERIFY(ChosenIds(dlg).isEmpty());
        QVERIFY(m.room.f.prompts.prompts.isEmpty());
    }

    void closingDuringADownloadAsksFirst()
    {
        Manager m({1}, {1});
        QPointer<CTopManagerPlainDlg> dlg = &m.Open();
        dlg->SetDownLoadCount();
        m.room.f.prompts.answer = 0;
        dlg->CloseButton()->click();
        QCOMPARE(m.room.f.prompts.prompts,
                 QStringList(QStringLiteral("%1|您有应用未下载完成是否确认关闭窗口！|1").arg(kTitle)));
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QVERIFY(m.Sent().isEmpty());
        m.room.f.prompts.answer = 1;
        dlg->CloseButton()->click();
        QVERIFY(dlg.isNull());
        QCOMPARE(m.Sent().size(), 1);
    }

    void newPlansGetOneTileEach()
    {
        Manager m({1, 2}, {2});
        CTopManagerPlainDlg &dlg = m.Open();
        CTopManagerPlainDlg::PlanMap plans;
        for (quint32 id : {1, 2, 6}) {
            m.room.f.Icon(int(id));
            plans.insert(id, Plan(id, 0));
        }
        dlg.ShowNewCreatePlan(plans);
        dlg.ShowNewCreatePlan(plans);
        QCOMPARE(SectionIds(dlg, 0), (QList<quint32>{1, 6}));
        QCOMPARE(dlg.PlanList()->count(), 3);
        QCOMPARE(dlg.PlanLabel()->text(), QStringLiteral("计划类应用（2）个"));
        QVERIFY(dlg.PlanPlaceholder()->isHidden());
        Tile(dlg, 0, 6)->AddButton()->click();
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{2, 6}));
    }

    void deletedPlansLeaveTheRowWithoutAPrompt()
    {
        Manager m({1, 2});
        m.room.Vip({PlanEntry(1), PlanEntry(2), PlanEntry(30, 1)});
        CTopManagerPlainDlg &dlg = m.Open();
        CTopManagerPlainDlg::PlanMap plans;
        plans.insert(2, Plan(2, 0));
        dlg.RemoveDeletedPlans(plans);
        QCOMPARE(ChosenIds(dlg), (QList<quint32>{2, 30}));
        QVERIFY(SectionIds(dlg, 0).isEmpty());
        QVERIFY(m.room.f.prompts.prompts.isEmpty());
        QCOMPARE(dlg.SelectedCount(), 2);
    }

    void aMalformedUpdateHostFailsDownloadsAtOnce()
    {
        Manager m({1});
        QSettings ini(m.room.f.folder.FilePath(QStringLiteral("loginMsg.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("UPDATESERVER/host"), QStringLiteral("127.0.0.1/../../etc"));
        ini.sync();
        CapturedLog::Scope log;
        CTopManagerPlainDlg &dlg = m.Open();
        QVERIFY(!dlg.DownLoader());
        QVERIFY(log.Contains(QStringLiteral("UPDATESERVER/host is no plain host name or address")));
        CVipRecommendAppWidget *calc = Tile(dlg, 2, 20);
        calc->AddButton()->click();
        QCOMPARE(m.room.f.prompts.prompts, QStringList(QStringLiteral("%1|%2|2").arg(kTitle, kFailed)));
        QVERIFY(calc->AddButton()->isEnabled());
        QCOMPARE(dlg.PendingDownloads(), 0);
        QVERIFY(ChosenIds(dlg).isEmpty());
    }
};

QTEST_MAIN(TestTopManagerPlainDlg)
#include "tst_ctopmanagerplaindlg.moc"
