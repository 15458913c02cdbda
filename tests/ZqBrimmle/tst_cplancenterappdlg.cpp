// The application centre dialog: one tile per recommendation under a 17-pixel
// spacer row in ascending plan id, rebuilt (never piled up) on every
// ShowAppList; its title and icon; and its close, which empties the list and
// reports once, also when the owner deletes the dialog in its handler.
#include "plancentre/plancentrefixture.h"

#include "ui/cplancenterwidgetNew.h"
#include "ui/cviprecommendappwidget.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace PlanCentreTest;

namespace {

// The map is keyed by plan id, so the ids may be given in any order; 7, 2, 5 is expected to show
// as 2, 5, 7.
CPlanCenterAppBll::PlanMap Map(const QList<quint32> &ids)
{
    CPlanCenterAppBll::PlanMap plans;
    for (quint32 id : ids)
        plans.insert(id, Plan(id, 0));
    return plans;
}

// The plan ids of the tiles in row order, the spacer as 0.
QList<quint32> RowIds(const CPlanCenterAppDlg &dialog)
{
    QList<quint32> ids;
    for (int i = 0; i < dialog.ListWidget()->count(); ++i) {
        QWidget *widget = dialog.ListWidget()->itemWidget(dialog.ListWidget()->item(i));
        auto *tile = qobject_cast<CVipRecommendAppWidget *>(widget);
        // A fresh message for each row: its planid is 0 by default, and the spacer's widget fails
        // the cast, so that 0 stands for the spacer.
        BMQ_RecommendPlanInfo_PRO plan;
        if (tile)
            tile->GetPlanInfo(plan);
        ids << plan.planid();
    }
    return ids;
}

} // namespace

class TestPlanCenterAppDlg : public QObject
{
    Q_OBJECT

private slots:
    void theListShowsASpacerThenTilesByPlanId_data()
    {
        QTest::addColumn<QList<quint32>>("given");
        QTest::addColumn<QList<quint32>>("rows");
        QTest::newRow("empty") << QList<quint32>{} << QList<quint32>{0};
        QTest::newRow("7 2 5") << QList<quint32>{7, 2, 5} << QList<quint32>{0, 2, 5, 7};
    }
    void theListShowsASpacerThenTilesByPlanId()
    {
        QFETCH(QList<quint32>, given);
        QFETCH(QList<quint32>, rows);
        // The fixture is declared before the dialog so that it is destroyed after it.
        Fixture f;
        CPlanCenterAppDlg dialog;
        QCOMPARE(dialog.size(), QSize(124, 359));
        dialog.SetPlanInfoMap(Map(given));
        // The second round calls ShowAppList on a filled list. For 7, 2, 5 the result must again
        // be 4 rows; adding to the old ones would give 8.
        for (int round = 0; round < 2; ++round) {
            dialog.ShowAppList();
            QCOMPARE(RowIds(dialog), rows);
            QCOMPARE(dialog.SpacerItem()->sizeHint(), QSize(1, 17));
            QCOMPARE(dialog.ListWidget()->itemWidget(dialog.SpacerItem())->height(), 17);
            QStringList keys;
            for (quint32 id : rows.mid(1))
                keys << QStringLiteral("Item%1").arg(id);
            // The map's keys come in text order, where Item10 would stand before Item2, so the
            // expected keys are sorted as text too.
            keys.sort();
            QCOMPARE(dialog.ItemMap().keys(), keys);
            // A row is 94 high and its tile 92, which leaves 2 pixels of the row uncovered.
            for (QListWidgetItem *row : dialog.ItemMap()) {
                QCOMPARE(row->sizeHint(), QSize(68, 94));
                QCOMPARE(dialog.ListWidget()->itemWidget(row)->size(), QSize(68, 92));
            }
        }
    }

    void titleAndIcon()
    {
        Fixture f;
        CPlanCenterAppDlg dialog;
        QCOMPARE(dialog.TitleLabel()->text(), QStringLiteral("应用中心"));
        // An empty title is ignored and the text set before stays.
        dialog.SetTitleText(QString());
        QCOMPARE(dialog.TitleLabel()->text(), QStringLiteral("应用中心"));
        dialog.SetTitleText(QStringLiteral("数据中心"));
        QCOMPARE(dialog.TitleLabel()->text(), QStringLiteral("数据中心"));
        dialog.SetTitleIcon(1);
        QVERIFY(dialog.IconLabel()->styleSheet().contains(
            QStringLiteral(":/image/RecommendPlain/dataTitleIcon.png")));
        dialog.SetTitleIcon(7);
        QCOMPARE(dialog.IconLabel()->styleSheet(),
                 QStringLiteral("#labelIcon{border-image:url(:/image/RecommendPlain/.png);}"));
    }

    void keysAreSwallowed()
    {
        Fixture f;
        CPlanCenterAppDlg dialog;
        dialog.show();
        // A plain QDialog closes on Escape, which would bypass the close path that empties the
        // list and reports.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    void closeEmptiesTheListAndReportsOnce()
    {
        Fixture f;
        CPlanCenterAppDlg dialog;
        dialog.SetPlanInfoMap(Map({3, 4}));
        dialog.ShowAppList();
        dialog.show();
        QSignalSpy closed(&dialog, &CPlanCenterAppDlg::SignalAppDlgClose);
        dialog.CloseButton()->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(dialog.ListWidget()->count(), 0);
        QVERIFY(dialog.ItemMap().isEmpty());
        QVERIFY(!dialog.SpacerItem());
        // The dialog empties itself and reports; hiding or deleting it is left to the owner, so it
        // is still visible here.
        QVERIFY(dialog.isVisible());
    }

    void theOwnerMayDeleteTheDialogInItsHandler()
    {
        Fixture f;
        QPointer<CPlanCenterAppDlg> dialog = new CPlanCenterAppDlg;
        dialog->SetPlanInfoMap(Map({3}));
        dialog->ShowAppList();
        int reports = 0;
        // The signal is delivered during the click, so the dialog is gone when the emission
        // returns; its close code must empty the list beforehand and touch no member afterwards.
        // QPointer turns null on deletion, which lets the last check read the pointer.
        connect(dialog, &CPlanCenterAppDlg::SignalAppDlgClose, this, [&] {
            ++reports;
            delete dialog.data();
        });
        dialog->CloseButton()->click();
        QCOMPARE(reports, 1);
        QVERIFY(dialog.isNull());
    }
};

QTEST_MAIN(TestPlanCenterAppDlg)
#include "tst_cplancenterappdlg.moc"
