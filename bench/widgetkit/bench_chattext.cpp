// Chat text costs, each against a reference measured in the same run:
// - ConvertPictrueTags + ConvertUrlsToLinks per message (1 KB and 100 KB of
//   HTML with 0, 50 and 500 pictures and links) against one regular
//   expression scan of the same text, and against the literal converters
//   ("literal_ratio": literal time / ours);
// - one GIF frame in a box of 100, 1,000 and 10,000 messages with 1, 10 and
//   50 faces (the cost must not grow with the document);
// - a repaint of the viewer showing a 12-megapixel picture at several zoom
//   steps against drawing a ready image of the window's size.

#include "chatconvertoracle.h"
#include "chattextconvert.h"
#include "iwidgetkitowner.h"
#include "showpictruedialog.h"
#include "textgif.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const QString kFaceFolder = QStringLiteral("/opt/zq/face");

// A message of about @p bytes with @p matches pictures and as many links.
QString MakeMessage(int bytes, int matches)
{
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                                  "\"http://www.w3.org/TR/REC-html40/strict.dtd\"><html><body><p>");
    for (int i = 0; i < matches; ++i) {
        html += QStringLiteral("<img src=\"/home/u/Documents/ZqClient Files/1/Images/%1.png\" /> see "
                               "www.site%1.com</p><p>")
                    .arg(i);
    }
    while (html.size() < bytes)
        html += QStringLiteral("<span style=\" color:#454545;\">plain words of a chat line</span></p><p>");
    return html + QStringLiteral("</p></body></html>");
}

void Converters(benchmark::State &state)
{
    const QString message = MakeMessage(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        QString html = message;
        ConvertPictrueTags(html, kFaceFolder);
        ConvertUrlsToLinks(html);
        benchmark::DoNotOptimize(html);
    }
    // The literal form, timed here so the ratio comes from the same run.
    const int rounds = state.range(1) >= 500 ? 3 : 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        QString html = message;
        ChatConvertOracle::ConvertPictrueTags(html, kFaceFolder);
        ChatConvertOracle::ConvertUrlsToLinks(html);
        benchmark::DoNotOptimize(html);
    }
    const double literal =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    const auto ours0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        QString html = message;
        ConvertPictrueTags(html, kFaceFolder);
        ConvertUrlsToLinks(html);
        benchmark::DoNotOptimize(html);
    }
    const double ours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ours0).count() / rounds;
    state.counters["literal_ratio"] = ours > 0 ? literal / ours : 0;
    state.SetBytesProcessed(state.iterations() * message.size() * 2);
}
BENCHMARK(Converters)->ArgsProduct({{1024, 100 * 1024}, {0, 50, 500}})->Unit(benchmark::kMicrosecond);

void RegexScanReference(benchmark::State &state)
{
    const QString message = MakeMessage(int(state.range(0)), int(state.range(1)));
    static const QRegularExpression re(QStringLiteral("<img src=\"([^\"<>]*)\" />"));
    for (auto _ : state) {
        int n = 0;
        QRegularExpressionMatchIterator it = re.globalMatch(message);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * message.size() * 2);
}
BENCHMARK(RegexScanReference)->ArgsProduct({{1024, 100 * 1024}, {0, 50, 500}})->Unit(benchmark::kMicrosecond);

class FolderOwner : public IWidgetKitOwner
{
public:
    ChatFolders folders;
    int OnlineStatus() const override { return 0; }
    QString HeadPicPath() const override { return QString(); }
    bool GetIsRecodCloseState() override { return true; }
    bool GetIsMinTray() override { return true; }
    void SetIsRecodCloseState(bool) override {}
    void SetIsMinTray(bool) override {}
    bool WriteConfig() override { return false; }
    ChatFolders GetChatFolders() const override { return folders; }
};

void AnimationFrame(benchmark::State &state)
{
    const int messages = int(state.range(0));
    const int faces = int(state.range(1));
    QTemporaryDir dir;
    FolderOwner owner;
    owner.folders.faceFolder = dir.path() + QStringLiteral("/face");
    QDir().mkpath(owner.folders.faceFolder);
    WidgetKit::SetOwner(&owner);
    QStringList paths;
    for (int i = 0; i < faces; ++i) {
        paths << owner.folders.faceFolder + QStringLiteral("/f%1.gif").arg(i);
        QFile::copy(QStringLiteral(ZQ_WIDGETKIT_TEST_DATA "/smile.gif"), paths.last());
    }
    TextGif box;
    box.resize(500, 400);
    box.show();
    QString body;
    for (int m = 0; m < messages; ++m) {
        body += QStringLiteral("<p>message %1 <img src=\"%2\" /></p>").arg(m).arg(paths.at(m % faces));
        if (body.size() > 200000 || m + 1 == messages) {
            box.AppendChatHtml(body, false);
            body.clear();
        }
    }
    for (const QString &path : paths)
        box.addAnimation(QUrl(path), path);
    QCoreApplication::processEvents();
    QList<QMovie *> movies = box.findChildren<QMovie *>();
    for (QMovie *movie : movies)
        movie->setPaused(true);
    int k = 0;
    for (auto _ : state) {
        QMovie *movie = movies.at(k++ % movies.size());
        movie->jumpToNextFrame(); // frameChanged -> the box's frame update
        box.viewport()->repaint();
    }
    WidgetKit::SetOwner(nullptr);
}
BENCHMARK(AnimationFrame)->ArgsProduct({{100, 1000, 10000}, {1, 10, 50}})->Unit(benchmark::kMicrosecond);

struct BigPicture
{
    QTemporaryDir dir;
    QString path;
    BigPicture()
    {
        path = dir.path() + QStringLiteral("/12mp.jpg");
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(40, 90, 160));
        for (int i = 0; i < 4000; i += 40)
            p.drawLine(i, 0, 4000 - i, 2999);
        p.end();
        image.save(path, "JPG", 85);
    }
};

BigPicture &Picture()
{
    static BigPicture picture;
    return picture;
}

void ViewerRepaint(benchmark::State &state)
{
    ShowPictrueDialog dlg;
    dlg.SetScreenArea(QRect(0, 0, 1920, 1080));
    dlg.SetPictrue(Picture().path, {Picture().path});
    for (int i = 0; i < state.range(0); ++i)
        dlg.ZoomStep(120);
    QPixmap target(dlg.size());
    dlg.render(&target); // the first paint polishes the style; not part of a repaint
    for (auto _ : state) {
        dlg.render(&target);
        benchmark::DoNotOptimize(target);
    }
    state.counters["zoom_width"] = dlg.PictrueSize().width();
}
BENCHMARK(ViewerRepaint)->Arg(0)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void CachedBlitReference(benchmark::State &state)
{
    const QImage ready =
        QImage(Picture().path).scaled(1780, 940, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPixmap target(1920, 1080);
    {
        QPainter warm(&target);
        warm.drawImage(70, 70, ready);
    }
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(70, 70, ready);
        p.end();
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(CachedBlitReference)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
