// Opening the host's application manager on a catalogue of 500 applications
// (its sections, all 500 tiles, list items and the chosen row) against
// constructing the same 500 application tiles alone, made as the manager
// makes them (no parent, no style sheet or picture of their own), both
// measured in every repetition of the same run. The manager's lists take
// (and give a picture to) only the tiles of their first rows at opening, the
// others as they scroll into view. x_tiles is the opening's time over the
// tiles', the median and range over the repetitions; the goal is at most 2.
//
// Run it in Release, e.g. build-rel/bench/zqbrimle/bench_appmanager.

#include "ui/crecommendplainwidget.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"
#include "ui/ipromptrunner.h"

#include "core/zqroombaseinfo.h"

#include "BaseClass/utility.h"
#include "benchroomhome.h"
#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kApps = 500;
constexpr int kRepetitions = 9;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// "apply.xml" with kApps tools, each with a checksum of its own.
QByteArray Catalogue()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<apply>\n<release>\n";
    for (int i = 0; i < kApps; ++i)
        xml +=
            QStringLiteral("<item fileId=\"%1\" filename=\"工具%1\" path=\"tool%1\" version=\"1\" time=\"t\" "
                           "checksum=\"c%1\" size=\"1\"/>\n")
                .arg(i)
                .toUtf8();
    return xml + "</release>\n<lottery>\n</lottery>\n</apply>\n";
}

// The 500 tiles made as the manager makes them: in manage mode, without parent, without a style sheet
// or a picture of their own (they take the rules of their window's sheet), sized for their list item.
double TilesAlone(const CRecommendPlainWidget::PlanMap &apps)
{
    std::vector<std::unique_ptr<CVipRecommendAppWidget>> tiles;
    tiles.reserve(size_t(apps.size()));
    const auto t0 = std::chrono::steady_clock::now();
    for (const BMQ_RecommendPlanInfo_PRO &plan : apps) {
        tiles.push_back(std::make_unique<CVipRecommendAppWidget>(true, plan, nullptr, false));
        tiles.back()->ResizeWidget(18, 18);
    }
    return Seconds(t0);
}

void BM_OpenAppManager500(benchmark::State &state)
{
    QTemporaryDir folder;
    Utility::SetAppDirPathForTest(folder.path());
    QFile apply(folder.filePath(QStringLiteral("apply.xml")));
    if (!apply.open(QIODevice::WriteOnly) || apply.write(Catalogue()) < 0) {
        state.SkipWithError("no apply.xml");
        return;
    }
    apply.close();
    const QString docs = folder.path();
    Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
    // The tiles log nothing worth printing here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ZqRoomBaseInfo info;
    info.SetUserZqId(QStringLiteral("10001"));
    info.SetRoomId(8001);
    info.SetUserRole(0);
    SilentPrompts prompts;
    auto panel = std::make_unique<CRecommendPlainWidget>(info, prompts);
    CRecommendPlainWidget::PlanMap apps;
    panel->GetAllAppMap(apps);
    if (apps.size() != kApps) {
        state.SkipWithError("the catalogue does not hold the 500 applications");
        return;
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            auto manager = std::make_unique<CTopManagerPlainDlg>(panel.get(), nullptr);
            const double open = Seconds(t0);
            if (manager->SectionTiles(2).size() != kApps) {
                state.SkipWithError("the manager did not list every application");
                return;
            }
            QListWidget *tools = manager->OtherList();
            if (tools->itemWidget(tools->item(0)) != manager->SectionTiles(2).first()) {
                state.SkipWithError("the first tool stands in no list");
                return;
            }
            manager.reset();
            QCoreApplication::processEvents();
            ratios.push_back(open / TilesAlone(apps));
            QCoreApplication::processEvents();
        }
    }
    panel.reset();
    qInstallMessageHandler(nullptr);
    Utility::SetDocumentsLocationsForTest({});
    Utility::SetAppDirPathForTest(QString());
    BenchStats::SetRatioCounters(state, "x_tiles", ratios);
}
BENCHMARK(BM_OpenAppManager500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
