// Repainting 200 head-picture labels (each rendered on its own, and all in
// one pass of a shown window) against drawing one cached pixmap 200 times in
// the same run. The labels keep their drawn picture, so a warm
// repaint reads no file and should stay within about twice the reference.

#include "ui/cheadpiclabel.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLabels = 200;
constexpr int kSize = 40;

void BM_RepaintLabels(benchmark::State &state)
{
    QWidget host;
    std::vector<CHeadPicLabel *> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto *label = new CHeadPicLabel(&host, 1);
        label->SetRoomHeadPic(i, kSize, kSize, Qt::white, 1);
        label->move((i % 20) * kSize, (i / 20) * kSize);
        labels.push_back(label);
    }
    host.resize(20 * kSize, 10 * kSize);
    QImage target(host.size(), QImage::Format_ARGB32_Premultiplied);
    host.render(&target); // warm: every picture read once
    int reads = 0;
    for (CHeadPicLabel *label : labels)
        reads += label->FileReads();
    for (auto _ : state)
        for (CHeadPicLabel *label : labels)
            label->render(&target, label->pos());
    int readsAfter = 0;
    for (CHeadPicLabel *label : labels)
        readsAfter += label->FileReads();
    if (readsAfter != reads)
        state.SkipWithError("a warm repaint read a picture file");
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_RepaintLabels)->Unit(benchmark::kMicrosecond);

// The same 200 labels in a shown window, repainted in one pass as the window does it: the
// per-call set-up of QWidget::render on a hidden widget (layouts activated, attributes set)
// is not part of a label's repaint.
void BM_RepaintShownWindow(benchmark::State &state)
{
    QWidget host;
    std::vector<CHeadPicLabel *> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto *label = new CHeadPicLabel(&host, 1);
        label->SetRoomHeadPic(i, kSize, kSize, Qt::white, 1);
        label->setGeometry((i % 20) * kSize, (i / 20) * kSize, kSize, kSize);
        labels.push_back(label);
    }
    host.resize(20 * kSize, 10 * kSize);
    host.show();
    int reads = 0;
    // Warm: the window is exposed and every picture read once.
    for (int round = 0; round < 100 && reads < kLabels; ++round) {
        QCoreApplication::processEvents();
        host.repaint();
        reads = 0;
        for (CHeadPicLabel *label : labels)
            reads += label->FileReads();
    }
    for (auto _ : state)
        host.repaint();
    int readsAfter = 0;
    for (CHeadPicLabel *label : labels)
        readsAfter += label->FileReads();
    if (reads != kLabels || readsAfter != reads)
        state.SkipWithError("the pictures were not read once and then kept");
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_RepaintShownWindow)->Unit(benchmark::kMicrosecond);

// The floor of a one-pass window repaint: 200 plain widgets that each draw one cached pixmap.
class PixmapWidget : public QWidget
{
public:
    PixmapWidget(QWidget *parent, const QPixmap &picture) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

void BM_RepaintPixmapWidgets(benchmark::State &state)
{
    const QPixmap picture = CHeadPicLabel::RoomHeadPicPixmap(0, kSize, kSize, Qt::white, 1);
    QWidget host;
    for (int i = 0; i < kLabels; ++i)
        (new PixmapWidget(&host, picture))->setGeometry((i % 20) * kSize, (i / 20) * kSize, kSize, kSize);
    host.resize(20 * kSize, 10 * kSize);
    host.show();
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        host.repaint();
    }
    for (auto _ : state)
        host.repaint();
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_RepaintPixmapWidgets)->Unit(benchmark::kMicrosecond);

void BM_DrawCachedPixmap(benchmark::State &state)
{
    const QPixmap picture = CHeadPicLabel::RoomHeadPicPixmap(0, kSize, kSize, Qt::white, 1);
    QImage target(20 * kSize, 10 * kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            QPainter painter(&target);
            painter.drawPixmap((i % 20) * kSize, (i / 20) * kSize, picture);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_DrawCachedPixmap)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
