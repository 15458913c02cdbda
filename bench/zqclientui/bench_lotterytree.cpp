// The lottery tree's followed-kinds answer (4258) with 100 kinds, through
// its handler (rows with their widgets and draws, the group row refreshed
// once), against inserting the same rows and widgets with one refresh in
// the same run. "ratio" is ours / reference; it should stay within 1.5.

#include "lottery/lotterytickettree.h"

#include "WidgetKit/lotteryticketlabel.h"
#include "core/lotteryrecords.h"
#include "widgetbenchmain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kKinds = 100;

// With 100 kinds the body is 20 + 100 * 209 = 20920 bytes. Record i starts at 20 + i * 209, so
// record 2 sits at 438, and the buffer size and the offsets both follow sizeof.
QByteArray AttentionBody()
{
    // Written as the server writes it: result, count, then 209-byte records.
    ByteWriter body(20 + kKinds * int(sizeof(LotteryItemRecord)));
    body.U32(16, kKinds);
    for (int i = 0; i < kKinds; ++i) {
        LotteryItemRecord r;
        r.LotteryId = quint32(1000 + i);
        // The same value stands at offset 20 of the 4257 body that AttentionAnswer sends first.
        r.GroupId = 1;
        SetUtf8Field(r.LotteryName, QStringLiteral("彩种%1").arg(i));
        SetUtf8Field(r.RedBoll, QStringLiteral("03,11,17,22,26,31"));
        SetUtf8Field(r.BlueBoll, QStringLiteral("07"));
        SetUtf8Field(r.TimeIssue, QStringLiteral("2026%1").arg(i));
        body.Record(20 + i * int(sizeof(LotteryItemRecord)), r);
    }
    return body.Data();
}

// Puts a 28-byte head before the body: the id at the unaligned offset 7, the body's size in the
// last four bytes.
QByteArray Message(quint32 msgId, const QByteArray &body)
{
    ByteWriter head(28);
    head.U32(7, msgId);
    head.U32(24, quint32(body.size()));
    return head.Data() + body;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each call starts from an empty tree, so every reference round pays for all labels and items
// again.
void BuildPlain(QTreeWidget &tree)
{
    tree.clear();
    auto *group = new QTreeWidgetItem(&tree);
    tree.setItemWidget(group, 0, new LotteryTicketLabel(0, &tree));
    const QStringList red = QStringLiteral("03,11,17,22,26,31").split(QLatin1Char(','));
    const QStringList blue{QStringLiteral("07")};
    for (int i = 0; i < kKinds; ++i) {
        auto *label = new LotteryTicketLabel(1, &tree);
        label->SetLotteryName(QStringLiteral("彩种%1").arg(i));
        label->SetInfoText(QStringLiteral("[第2026%1期]").arg(i));
        auto *item = new QTreeWidgetItem(group);
        // The item already hangs under a group in the tree here; setItemWidget needs that to find
        // its cell.
        tree.setItemWidget(item, 0, label);
        label->SetDrawNumbers(red, blue);
    }
    // Toggled after the loop, so the group is refreshed once per build and not once per row.
    group->setExpanded(false);
    group->setExpanded(true);
}

void AttentionAnswer(benchmark::State &state)
{
    // Drops Qt's log output, so that printing does not count in the timings; the nullptr at the
    // end restores the default handler.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QByteArray message = Message(4258, AttentionBody());
    ByteWriter group(24 + 32);
    group.U32(16, 1);
    group.U32(20, 1);
    group.Field(24, 32, QByteArray("开奖号码"));
    auto tree = std::make_unique<LotteryTicketTree>(nullptr);
    tree->resize(280, 700);
    tree->show();
    tree->HandleMessage(Message(4257, group.Data()));
    tree->HandleMessage(message); // warm up
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tree->HandleMessage(message);
        // Inside the timed span, so the layout and paint events the answer queues are counted, as
        // they are for the reference.
        QCoreApplication::processEvents();
        const double elapsed = Seconds(start);
        ours += elapsed;
        state.SetIterationTime(elapsed);
    }
    ours /= double(state.iterations());
    state.counters["rows"] = tree->LotteryRowCount();

    QTreeWidget plain;
    plain.resize(280, 700);
    plain.show();
    // Takes as many rounds as the measured loop ran, so both means rest on equal samples.
    const int rounds = int(state.iterations());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        BuildPlain(plain);
        QCoreApplication::processEvents();
    }
    const double reference = Seconds(start) / rounds;
    // Two means in seconds: 3 ms against 2 ms gives 1.5. A zero reference reports 0 instead of
    // dividing.
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    qInstallMessageHandler(nullptr);
}
// UseManualTime makes the library report the SetIterationTime values.
BENCHMARK(AttentionAnswer)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
