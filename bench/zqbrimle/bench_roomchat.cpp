// Drawing room chat: 1,000 received messages with faces through the panel's
// ShowRecvChatMsg (decompression, cleaning, markers, sender line, insertion)
// against QTextBrowser::append of the same display HTML in the same run; and
// a 5,000-row stored history drawn on opening against appending its rows.
// Each message's cost is also read at the 10th and the 1,000th message, so a
// box that grows slower with every message shows as a rising ratio.

#include "core/chandledbchat.h"
#include "core/zqroombaseinfo.h"
#include "ui/croomchatwidget.h"
#include "ui/ipromptrunner.h"

#include "BaseClass/utility.h"
#include "chatfoldertokens.h"
#include "benchroomhome.h"
#include "widgetbenchmain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 1000;
constexpr int kHistoryRows = 5000;

QString Message(int i)
{
    const QString face = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    return QStringLiteral("<<*第%1条 今晚开奖 <img src=\"%2/fsmile.gif\" /> 07 12 25</p>").arg(i).arg(face);
}

/** A user folder and room record for the panel, without links. */
struct Setup : BenchRoomHome
{
    Setup() : BenchRoomHome(QStringLiteral("10001"), 8001) {}
};

void Report(benchmark::State &state, qint64 tenthNs, qint64 lastNs)
{
    state.counters["last_vs_10th"] = tenthNs > 0 ? double(lastNs) / double(tenthNs) : 0.0;
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_ShowRecvChatMsg(benchmark::State &state)
{
    Setup setup;
    qint64 tenth = 0, last = 0;
    for (auto _ : state) {
        CRoomChatWidget panel(setup.info, setup.prompts);
        QElapsedTimer timer;
        for (int i = 1; i <= kMessages; ++i) {
            timer.start();
            panel.ShowRecvChatMsg(QStringLiteral("20002"), Message(i), 0, false);
            if (i == 10)
                tenth = timer.nsecsElapsed();
            if (i == kMessages)
                last = timer.nsecsElapsed();
        }
    }
    Report(state, tenth, last);
}
BENCHMARK(BM_ShowRecvChatMsg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AppendReference(benchmark::State &state)
{
    Setup setup;
    CRoomChatWidget shape(setup.info, setup.prompts);
    QStringList shown;
    for (int i = 1; i <= kMessages; ++i) {
        QString html = Message(i);
        CRoomChatWidget::ConvertChatHtml(false, html);
        shown << CRoomChatWidget::DocumentHead() + html + QStringLiteral("</html>");
    }
    qint64 tenth = 0, last = 0;
    for (auto _ : state) {
        QTextBrowser box;
        box.resize(560, 150);
        QElapsedTimer timer;
        for (int i = 1; i <= kMessages; ++i) {
            timer.start();
            box.append(CRoomChatWidget::SenderLine(0, QStringLiteral("h.png"), QStringLiteral("20002"),
                                                   QStringLiteral("20002")));
            box.append(shown.at(i - 1));
            if (i == 10)
                tenth = timer.nsecsElapsed();
            if (i == kMessages)
                last = timer.nsecsElapsed();
        }
    }
    Report(state, tenth, last);
}
BENCHMARK(BM_AppendReference)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryOnOpening(benchmark::State &state)
{
    Setup setup;
    CHandleDBChat db;
    db.DBConnect(setup.docs.filePath(QStringLiteral("DBBrimle.db")), 8001);
    // Written directly: the program's own writes keep the newest 2,000 rows.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (srczqid, destzqid, time, content, magicfaceId, iPos, "
                       "imsgver, iflag, iflag1) VALUES (?, ?, ?, ?, '', 0, ?, 0, '')")
            .arg(db.HistoryTableName());
    for (int i = 0; i < kHistoryRows; ++i)
        db.AddSqlToQQueu(insert,
                         {QStringLiteral("20002"), QStringLiteral("8001"),
                          QStringLiteral("2026-01-01 %1").arg(i, 8, 10, QLatin1Char('0')), Message(i), i});
    db.Flush(60000);
    SetHandleDBChat(&db);
    for (auto _ : state)
        CRoomChatWidget panel(setup.info, setup.prompts);
    SetHandleDBChat(nullptr);
    state.SetItemsProcessed(state.iterations() * kHistoryRows);
}
BENCHMARK(BM_HistoryOnOpening)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_HistoryReference(benchmark::State &state)
{
    QStringList shown;
    for (int i = 0; i < kHistoryRows; ++i) {
        QString html = Message(i);
        CRoomChatWidget::ConvertChatHtml(false, html);
        shown << CRoomChatWidget::DocumentHead() + html + QStringLiteral("</html>");
    }
    for (auto _ : state) {
        QTextBrowser box;
        for (const QString &html : qAsConst(shown))
            box.append(html);
    }
    state.SetItemsProcessed(state.iterations() * kHistoryRows);
}
BENCHMARK(BM_HistoryReference)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
