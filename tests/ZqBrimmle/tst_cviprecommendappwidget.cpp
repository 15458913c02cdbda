// The application tile: pictures and names by kind, the elided name, the
// fallback pictures, hover styles, and what a click starts: Ostrin for a
// plan (once per 500 ms, not when "plan.txt" lists it), Nolvex and Mervix
// for data (not while the user's own copy runs), a tool of the catalogue
// (never from outside the program folder), the plan-manager page for the
// "添加计划" tile, and the add button's download in manage mode.
#include "plancentre/plancentrefixture.h"

#include "ui/cbottomplainmanagerdlg.h"
#include "ui/cviprecommendappwidget.h"

#include "core/ftpfiledownload.h"

#include "capturedlog.h"
#include "shownastext.h"
#include "utility.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace PlanCentreTest;

namespace {

constexpr int kWait = 10000;
const QString kError = QStringLiteral("提示！|%1|7");

void Hover(QWidget &widget, bool in)
{
    QEvent event(in ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

class TestVipRecommendAppWidget : public QObject
{
    Q_OBJECT

private slots:
    void tilesShowTheirKindsPictureAndName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        QTest::newRow("plan") << 0 << "PlanApp.png"
                              << "计划甲";
        QTest::newRow("data") << 1 << "DataApp.png"
                              << "走势";
        QTest::newRow("tool") << 2 << "OtherApp.png"
                              << "计算器";
        QTest::newRow("add plan") << 3 << "AddAppPic01.png"
                                  << "添加计划";
    }
    void tilesShowTheirKindsPictureAndName()
    {
        QFETCH(int, kind);
        QFETCH(QString, picture);
        QFETCH(QString, name);
        Fixture f;
        std::unique_ptr<CVipRecommendAppWidget> tile;
        if (kind == 3)
            tile = std::make_unique<CVipRecommendAppWidget>(nullptr, kind, true);
        else
            tile = std::make_unique<CVipRecommendAppWidget>(false, Plan(5, kind, name));
        QCOMPARE(tile->Kind(), kind);
        QCOMPARE(tile->size(), QSize(56, 76));
        QVERIFY(tile->PictureButton()->styleSheet().contains(QStringLiteral(":/image/RecommendPlain/") +
                                                             picture));
        QCOMPARE(tile->NameLabel()->text(), name);
        QCOMPARE(tile->NameLabel()->textFormat(), Qt::PlainText);
        QVERIFY(tile->AddButton()->isHidden());
        QVERIFY(tile->ProgressLabel()->isHidden());
        QCOMPARE(tile->PictureButton()->isEnabled(), kind != 3);
        tile->ResizeWidget(12, 16);
        QCOMPARE(tile->size(), QSize(68, 92));
    }

    void aWideNameIsElidedWithItsWholeNameInTheToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<b>很长很长的计划名字</b>超出标签");
        QTest::newRow("ampersand") << QStringLiteral("很长很长的计划 Tom & Jerry");
    }
    void aWideNameIsElidedWithItsWholeNameInTheToolTip()
    {
        QFETCH(QString, name);
        Fixture f;
        CVipRecommendAppWidget tile(false, Plan(5, 0, name));
        const QString shown = tile.NameLabel()->text();
        QVERIFY(shown != name);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        const QFontMetrics metrics(QFont(QStringLiteral("宋体"), 12));
        QVERIFY(metrics.horizontalAdvance(shown) <= 100 - 21);
        QCOMPARE(ShownToolTip(*tile.NameLabel()), name);
        CVipRecommendAppWidget shortName(false, Plan(6, 0, QStringLiteral("短")));
        QVERIFY(shortName.NameLabel()->toolTip().isEmpty());
    }

    void aMissingPictureFallsBackByKindAndIsStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fallback");
        QTest::newRow("plan") << 0 << 3;
        QTest::newRow("data") << 1 << 20;
        QTest::newRow("tool") << 2 << 30;
    }
    void aMissingPictureFallsBackByKindAndIsStored()
    {
        QFETCH(int, kind);
        QFETCH(int, fallback);
        Fixture f;
        CVipRecommendAppWidget tile(false, Plan(5, kind, QString(), 77));
        tile.SetAppIcon(77, false);
        BMQ_RecommendPlanInfo_PRO stored;
        tile.GetPlanInfo(stored);
        QCOMPARE(int(stored.picture_id()), fallback);
        QVERIFY(tile.PictureButton()->styleSheet().contains(
            QStringLiteral("/images/ApplicationIcon/%1.png").arg(fallback)));
        tile.SetAppIcon(40, false);
        QVERIFY(
            tile.PictureButton()->styleSheet().contains(QStringLiteral("/images/ApplicationIcon/40.png")));
    }

    void hoverStylesInAndOutOfManageMode()
    {
        Fixture f;
        CVipRecommendAppWidget tile(false, Plan(5, 0));
        tile.SetAppIcon(5, false);
        Hover(tile, true);
        QVERIFY(tile.PictureArea()->styleSheet().contains(QStringLiteral("BackGroundPic01.png")));
        QVERIFY(tile.NameLabel()->styleSheet().contains(QStringLiteral("#1d92eb")));
        Hover(tile, false);
        QVERIFY(tile.PictureArea()->styleSheet().contains(QStringLiteral("BackGroundPic02.png")));
        QVERIFY(tile.NameLabel()->styleSheet().contains(QStringLiteral("#546677")));
        tile.SetAppIcon(5, true);
        Hover(tile, true);
        Hover(tile, false);
        QVERIFY(tile.NameLabel()->styleSheet().contains(QStringLiteral("#292929")));

        CVipRecommendAppWidget managed(true, Plan(6, 2));
        Hover(managed, true);
        QVERIFY(!managed.AddButton()->isHidden());
        QCOMPARE(managed.AddButton()->height(), 55);
        QVERIFY(managed.NameLabel()->isHidden());
        Hover(managed, false);
        QVERIFY(managed.AddButton()->isHidden());
        QVERIFY(!managed.NameLabel()->isHidden());

        CVipRecommendAppWidget add(nullptr, 3, true);
        Hover(add, true);
        QVERIFY(add.PictureButton()->styleSheet().contains(QStringLiteral("AddAppPic02.png")));
        Hover(add, false);
        QVERIFY(add.PictureButton()->styleSheet().contains(QStringLiteral("AddAppPic01.png")));
    }

    void twoClicksOnAPlanStartOstrinOnceWithItsCommandLine()
    {
        Fixture f;
        QVERIFY(f.Program(QStringLiteral("Ostrin")));
        f.ShowPlanUrl(QStringLiteral("http://plans.example/show?g=%1&r=%2&n=%3"));
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget tile(false, Plan(7, 0, QStringLiteral("计划甲"), 3));
        tile.PictureButton()->click();
        tile.PictureButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.StartedWith(QStringLiteral("Ostrin")).isEmpty(), kWait);
        QCOMPARE(
            f.StartedWith(QStringLiteral("Ostrin")),
            QStringList({QStringLiteral("计划甲"), QStringLiteral("http://plans.example/show?g=7&r=8001&n="),
                         kOwn, QStringLiteral("3")}));
        QCOMPARE(panel.ChildProcesses().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(tile.ClicksAllowed(), kWait);
        tile.PictureButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel.ChildProcesses().size(), 2, kWait);
        QVERIFY(f.prompts.prompts.isEmpty());
        // "plan.txt" was made for the look-up.
        QVERIFY(QFile::exists(f.PlanFile()));
    }

    void aPlanListedInPlanTxtDoesNotStart()
    {
        Fixture f;
        QVERIFY(f.Program(QStringLiteral("Ostrin")));
        QFile plans(f.PlanFile());
        QVERIFY(plans.open(QIODevice::WriteOnly));
        plans.write(Utility::ToGbk(QStringLiteral("其他*\n计划A*\n")));
        plans.close();
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget listed(false, Plan(7, 0, QStringLiteral("计划A")));
        listed.PictureButton()->click();
        CVipRecommendAppWidget other(false, Plan(8, 0, QStringLiteral("计划B")));
        other.PictureButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.StartedWith(QStringLiteral("Ostrin")).isEmpty(), kWait);
        QCOMPARE(f.StartedWith(QStringLiteral("Ostrin")).value(0), QStringLiteral("计划B"));
        QCOMPARE(panel.ChildProcesses().size(), 1);
    }

    void aMissingOstrinPrompts()
    {
        Fixture f;
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget tile(false, Plan(7, 0));
        tile.PictureButton()->click();
        QCOMPARE(f.prompts.prompts, QStringList(kError.arg(QStringLiteral("打开计划失败！"))));
        QVERIFY(tile.ClicksAllowed());
        QVERIFY(panel.ChildProcesses().isEmpty());
    }

    void dataPagesStartOnlyWhenTheUsersOwnCopyIsNotRunning()
    {
        Fixture f;
        QVERIFY(f.Program(QStringLiteral("Nolvex")));
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget nolvex(false, Plan(30, 1));
        f.platform.processes = {ProcessEntry{41, QStringLiteral("Nolvex"), true}};
        nolvex.PictureButton()->click();
        QVERIFY(panel.ChildProcesses().isEmpty());
        QVERIFY(f.prompts.prompts.isEmpty());

        f.platform.processes = {ProcessEntry{42, QStringLiteral("Nolvex"), false}};
        nolvex.PictureButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.StartedWith(QStringLiteral("Nolvex")), QStringList(kOwn), kWait);
        QCOMPARE(panel.ChildProcesses().size(), 1);

        f.platform.processes.clear();
        CVipRecommendAppWidget mervix(false, Plan(31, 1));
        mervix.PictureButton()->click();
        QCOMPARE(f.prompts.prompts, QStringList(kError.arg(QStringLiteral("找不到本地文件！"))));
        CVipRecommendAppWidget other(false, Plan(32, 1));
        other.PictureButton()->click();
        QCOMPARE(f.prompts.prompts.size(), 1);
        QCOMPARE(panel.ChildProcesses().size(), 1);
    }

    void aToolStartsOnEveryClickWithTheUserId()
    {
        Fixture f;
        QVERIFY(f.Program(QStringLiteral("calc")));
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget tool(false, Plan(20, 2));
        tool.PictureButton()->click();
        tool.PictureButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel.ChildProcesses().size(), 2, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(f.StartedWith(QStringLiteral("calc")), QStringList(kOwn), kWait);
        QVERIFY(f.prompts.prompts.isEmpty());
    }

    void toolsOutsideTheProgramFolderAreRefused_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("parent folder") << 21;
        QTest::newRow("absolute path") << 22;
        QTest::newRow("link out of the folder") << 23;
        QTest::newRow("not in the catalogue") << 99;
    }
    void toolsOutsideTheProgramFolderAreRefused()
    {
        QFETCH(int, id);
        Fixture f;
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("x"));
        QVERIFY(QFile::copy(QStringLiteral(ZQ_TOOL_STUB), target));
        QVERIFY(QFile::setPermissions(target, QFile::permissions(QStringLiteral(ZQ_TOOL_STUB))));
        QVERIFY(QFile::link(target, f.folder.FilePath(QStringLiteral("outlink"))));
        QVERIFY(QFile::copy(target, QDir(f.folder.Path()).filePath(QStringLiteral("../x"))) ||
                QFile::exists(QDir(f.folder.Path()).filePath(QStringLiteral("../x"))));
        CRecommendPlainWidget &panel = f.Panel();
        CVipRecommendAppWidget tool(false, Plan(quint32(id), 2));
        tool.PictureButton()->click();
        QCOMPARE(f.prompts.prompts, QStringList(kError.arg(QStringLiteral("打开应用失败！"))));
        QVERIFY(panel.ChildProcesses().isEmpty());
        QFile::remove(QDir(f.folder.Path()).filePath(QStringLiteral("../x")));
    }

    void aMissingToolPromptsAndLogs()
    {
        Fixture f;
        f.Panel();
        CapturedLog::Scope log;
        CVipRecommendAppWidget tool(false, Plan(20, 2));
        tool.PictureButton()->click();
        QCOMPARE(f.prompts.prompts, QStringList(kError.arg(QStringLiteral("找不到本地文件！"))));
        QVERIFY(log.Contains(QStringLiteral("Tool path is ")));
    }

    void withoutThePanelNothingStarts()
    {
        Fixture f;
        QVERIFY(f.Program(QStringLiteral("calc")));
        QVERIFY(f.Program(QStringLiteral("Ostrin")));
        CVipRecommendAppWidget plan(false, Plan(7, 0));
        plan.PictureButton()->click();
        QTest::qWait(200);
        QVERIFY(f.StartedWith(QStringLiteral("Ostrin")).isEmpty());
    }

    void theAddPlanTileOpensThePlanManagerOnlyWithAnOwner()
    {
        Fixture f;
        f.Panel();
        CVipRecommendAppWidget orphan(nullptr, 3, false);
        orphan.PictureButton()->click();
        QVERIFY(f.prompts.dialogs.isEmpty());
        QWidget owner;
        CVipRecommendAppWidget owned(&owner, 3, false);
        owned.PictureButton()->click();
        QCOMPARE(f.prompts.dialogs, QStringList(QStringLiteral("CBottomPlainManagerDlg")));
    }

    void addingInManageMode()
    {
        Fixture f;
        f.Panel();
        QTemporaryDir downloads;
        QFile copy(downloads.filePath(QStringLiteral("calc")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write("package");
        copy.close();
        const QString md5 = QCryptographicHash::hash("package", QCryptographicHash::Md5).toHex();
        FtpFileDownLoad ftp(downloads.path(), QStringLiteral("ftp://127.0.0.1:1/update/ApplyTool"));
        QSignalSpy finished(&ftp, &FtpFileDownLoad::FtpFileDownLoadFinish);

        // A missing tool of the catalogue is downloaded first.
        CVipRecommendAppWidget tool(true, Plan(20, 2, QString(), 0, QString(), md5));
        tool.SetFtpDownLoad(&ftp);
        QSignalSpy added(&tool, &CVipRecommendAppWidget::SignalAddApplication);
        QSignalSpy counted(&tool, &CVipRecommendAppWidget::SignalSetDownLoadCount);
        tool.AddButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
        QCOMPARE(finished.at(0).at(0).toInt(), 20);
        QCOMPARE(tool.ProgressLabel()->text(), QStringLiteral("0%"));
        QVERIFY(!tool.ProgressLabel()->isHidden());
        QVERIFY(!tool.AddButton()->isEnabled());
        QCOMPARE(counted.size(), 1);
        QCOMPARE(added.size(), 0);
        tool.SetDownLoadProgress(20, 50, 200);
        QCOMPARE(tool.ProgressLabel()->text(), QStringLiteral("25%"));
        tool.SetDownLoadProgress(20, 60, 0);
        QCOMPARE(tool.ProgressLabel()->text(), QStringLiteral("25%"));
        tool.DownLoadFailed();
        QVERIFY(tool.ProgressLabel()->isHidden());
        QVERIFY(tool.AddButton()->isEnabled());

        // A program that comes with the client never downloads; the record is added at once.
        QVERIFY(f.panel->Bll());
        QVERIFY(!CVipRecommendAppWidget::IsDownloadTool(QStringLiteral("Sievo.exe")));
        QVERIFY(!CVipRecommendAppWidget::IsDownloadTool(QString()));
        QVERIFY(CVipRecommendAppWidget::IsDownloadTool(QStringLiteral("calc")));
        CVipRecommendAppWidget data(true, Plan(30, 1));
        data.SetFtpDownLoad(&ftp);
        QSignalSpy dataAdded(&data, &CVipRecommendAppWidget::SignalAddApplication);
        data.AddButton()->click();
        QCOMPARE(dataAdded.size(), 1);
        QCOMPARE(int(dataAdded.at(0).at(0).value<BMQ_RecommendPlanInfo_PRO>().planid()), 30);
        QTest::qWait(300);
        QCOMPARE(finished.size(), 1);
    }

    void aShippedToolNameNeverDownloads()
    {
        Fixture f(ApplyXml({{QStringLiteral("release"), {{"1", "Sievo", "Sievo.exe", "a1"}}}}));
        f.Panel();
        QTemporaryDir downloads;
        FtpFileDownLoad ftp(downloads.path(), QStringLiteral("ftp://127.0.0.1:1/update/ApplyTool"));
        CVipRecommendAppWidget tool(true, Plan(20, 2));
        tool.SetFtpDownLoad(&ftp);
        QSignalSpy added(&tool, &CVipRecommendAppWidget::SignalAddApplication);
        QSignalSpy counted(&tool, &CVipRecommendAppWidget::SignalSetDownLoadCount);
        tool.AddButton()->click();
        QCOMPARE(added.size(), 1);
        QCOMPARE(counted.size(), 0);
        QVERIFY(tool.ProgressLabel()->isHidden());
    }

    void downLoadFinishedEmitsTheRecordAsItsLastAct()
    {
        Fixture f;
        auto *tile = new CVipRecommendAppWidget(true, Plan(20, 2, QStringLiteral("计算器")));
        tile->ProgressLabel()->show();
        quint32 got = 0;
        connect(tile, &CVipRecommendAppWidget::SignalAddApplication, this,
                [&](BMQ_RecommendPlanInfo_PRO plan) {
                    got = plan.planid();
                    delete tile; // the receiver may delete the tile
                });
        tile->DownLoadFinished();
        QCOMPARE(got, 20u);
    }
};

QTEST_MAIN(TestVipRecommendAppWidget)
#include "tst_cviprecommendappwidget.moc"
