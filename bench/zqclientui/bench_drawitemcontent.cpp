// Painting 1,000 painted lottery rows (picture, name, issue, balls and a
// few card rows), each through its own paint handler into a row-sized
// pixmap, against drawing the same pictures, texts and circles with one
// QPainter into such a pixmap, in the same run. Each repetition times both;
// "ours_over_reference" is the median with its range. The rows' pictures
// are files that are deleted after the first paint: "rows_changed_on_repaint"
// counts rows whose warm repaint differs from the first one, which a file
// read would show (0 expected). The ratio should stay within 2.

#include "lottery/drawitemcontent.h"

#include "benchstats.h"
#include "widgetbenchmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kWidth = 300;
constexpr int kRepetitions = 15;

struct RowData
{
    QString picture;
    QString name;
    QString issue;
    QString red;
    QString blue;
};

std::vector<RowData> Rows(const QDir &folder)
{
    std::vector<RowData> rows;
    for (int i = 0; i < kRows; ++i) {
        RowData row;
        row.picture = folder.filePath(QStringLiteral("%1.png").arg(i % 20));
        row.name = QStringLiteral("彩种%1").arg(i);
        row.issue = QStringLiteral("第2026%1期").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 10 == 9) {
            row.red = QStringLiteral("613,712,901"); // a poker kind's cards
        } else {
            row.red = QStringLiteral("03,11,17,22,26,31");
            row.blue = QStringLiteral("07");
        }
        rows.push_back(row);
    }
    return rows;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PaintOurs(const std::vector<std::unique_ptr<DrawItemContent>> &rows, QPixmap &target)
{
    const auto start = std::chrono::steady_clock::now();
    for (const auto &row : rows) {
        target.fill(Qt::white);
        row->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    return Seconds(start);
}

/** @brief The same pictures, texts, circles and card pictures, drawn by one painter per row. */
double PaintReference(const std::vector<std::unique_ptr<DrawItemContent>> &rows,
                      const std::vector<QPixmap> &pictures, QPixmap &target)
{
    const QFont nameFont(QStringLiteral("微软雅黑"), 10);
    const QFont smallFont(QStringLiteral("微软雅黑"), 8);
    const QFont ballFont(QStringLiteral("Arial"), 8);
    const QFont specialFont(QStringLiteral("Arial"), 10);
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < rows.size(); ++i) {
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(nameFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(51, 4, 120, 18), Qt::AlignLeft, QStringLiteral("彩种%1").arg(i));
        painter.setFont(smallFont);
        painter.setPen(QColor(QStringLiteral("#808080")));
        painter.drawText(QRect(140, 4, 120, 18), Qt::AlignVCenter, QStringLiteral("第2026%1期").arg(i));
        for (const DrawItemContent::Ball &ball : rows[i]->Balls()) {
            if (ball.card) {
                painter.drawPixmap(ball.rect, ball.suit);
                painter.setFont(specialFont);
                painter.setPen(ball.cardColour);
                painter.drawText(QRect(ball.rect.x() + 16, ball.rect.y(), 16, 16), Qt::AlignLeft, ball.text);
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(ball.special ? QStringLiteral("#0dafef") : QStringLiteral("#ff4e00")));
            painter.drawEllipse(ball.rect);
            painter.setPen(Qt::white);
            painter.setFont(ball.special ? specialFont : ballFont);
            painter.drawText(ball.rect, Qt::AlignCenter, ball.text);
        }
        painter.drawPixmap(QRect(6, 7, 36, 36), pictures[i % pictures.size()]);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(QRect(6, 7, 36, 36));
    }
    return Seconds(start);
}

void BM_PaintLotteryRows(benchmark::State &state)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir folder;
    std::vector<QPixmap> pictures;
    for (int i = 0; i < 20; ++i) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(i * 17, 200, 220));
        image.save(QDir(folder.path()).filePath(QStringLiteral("%1.png").arg(i)));
        pictures.push_back(QPixmap::fromImage(image).scaled(36, 36));
    }
    QWidget sizeWidget;
    sizeWidget.resize(kWidth, 50);
    QListWidget list;
    std::vector<std::unique_ptr<DrawItemContent>> rows;
    for (const RowData &data : Rows(QDir(folder.path()))) {
        auto row = std::make_unique<DrawItemContent>(nullptr, &sizeWidget, 0);
        row->SetListItem(new QListWidgetItem(&list));
        row->SetLotteryData(data.picture, data.name, data.issue, data.red, data.blue);
        row->resize(kWidth, row->RowHeight());
        rows.push_back(std::move(row));
    }
    QPixmap target(kWidth, 50);

    // The first paint, then the pictures go: a warm repaint must not miss them.
    std::vector<QImage> first;
    for (const auto &row : rows) {
        target.fill(Qt::white);
        row->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        first.push_back(target.toImage());
    }
    for (int i = 0; i < 20; ++i)
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("%1.png").arg(i)));
    int changed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        target.fill(Qt::white);
        rows[i]->render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        changed += target.toImage() != first[i] ? 1 : 0;
    }

    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            const double reference = PaintReference(rows, pictures, target);
            ratios.push_back(PaintOurs(rows, target) / reference);
        }
    }
    BenchStats::SetRatioCounters(state, "ours_over_reference", ratios);
    state.counters["rows_changed_on_repaint"] = changed;
    state.counters["rows"] = double(rows.size());
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_PaintLotteryRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
