// Crafted chat markup on its way to the screen: each message of the table
// goes through the received-text path of a chat window (the cleaning step,
// the display document, the append to a chat box) and is laid out in full.
// Its cost is set against a plain message of the same length on the same
// path, measured in the same run ("plain_ms", "ratio"), and against one frame
// at 60 Hz ("frame_ms"): every message must be laid out within a frame.

#include "chatfoldertokens.h"
#include "chatmarkupsanitizer.h"
#include "chattextconvert.h"
#include "iwidgetkitowner.h"
#include "textgif.h"
#include "widgetbenchmain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

QString Repeat(const QString &piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

QString Body(const QString &inner)
{
    return QStringLiteral("<body style=\" font-family:'SimSun'; font-size:9pt;\">\n") + inner +
           QStringLiteral("</body>");
}

struct Shape
{
    const char *name;
    std::function<QString()> make;
};

const QVector<Shape> &Shapes()
{
    static const QVector<Shape> shapes = {
        {"line_height", [] { return QStringLiteral("<p style=\"line-height:100000000%\">A<br/>B</p>"); }},
        {"cellpadding",
         [] {
             return QStringLiteral("<table cellpadding=\"40000000\"><tr><td>x</td><td>y</td></tr></table>");
         }},
        {"cellspacing",
         [] {
             return QStringLiteral("<table cellspacing=\"40000000\"><tr><td>x</td><td>y</td></tr></table>");
         }},
        {"margins",
         [] {
             return QStringLiteral("<p style=\"margin-bottom:10000000px\">a</p><p "
                                   "style=\"margin-bottom:10000000px\">b</p>");
         }},
        {"tables_depth_30",
         [] {
             return Repeat(QStringLiteral("<table><tr><td>"), 30) + QLatin1Char('x') +
                    Repeat(QStringLiteral("</td></tr></table>"), 30);
         }},
        {"lists_depth_1000",
         [] {
             return Repeat(QStringLiteral("<ul><li>"), 1000) + QLatin1Char('x') +
                    Repeat(QStringLiteral("</li></ul>"), 1000);
         }},
        {"spans_depth_10000",
         [] {
             return Repeat(QStringLiteral("<span style=\"font-size:12pt\">"), 10000) + QLatin1Char('x') +
                    Repeat(QStringLiteral("</span>"), 10000);
         }},
        {"open_tags_100KB", [] { return Repeat(QStringLiteral("<a x "), 20000); }},
        {"line_1MB", [] { return Repeat(QStringLiteral("a"), 1024 * 1024); }},
        {"pre_line_100KB",
         [] {
             return QStringLiteral("<pre>") + Repeat(QStringLiteral("a"), 100 * 1024) +
                    QStringLiteral("</pre>");
         }},
        {"faces_10000",
         [] {
             return Repeat(
                 QStringLiteral("<img src=\"%1/1.gif\" />").arg(QLatin1String(ChatFolderTokens::kFaceFolder)),
                 10000);
         }},
        {"rtl_120KB", [] { return Repeat(QStringLiteral("שלום עולם مرحبا بالعالم "), 5000); }},
        {"entities_335KB",
         [] { return Repeat(QStringLiteral("&#99999999;&#x110000;&aaaaaaaa&#0;"), 10000); }},
        {"unknown_tags_150KB", [] { return Repeat(QStringLiteral("<x>"), 50000); }},
        {"paragraphs_64KB", [] { return Repeat(QStringLiteral("<p>a</p>"), 8192); }},
        {"breaks_64KB", [] { return Repeat(QStringLiteral("a<br />"), 9000); }},
        {"line_feeds_64KB",
         [] {
             return QStringLiteral("<p>") + Repeat(QStringLiteral("a\n"), 30000) + QStringLiteral("</p>");
         }},
        {"colspan",
         [] { return QStringLiteral("<table><tr><td colspan=\"100000000\">x</td></tr></table>"); }},
        {"font_size",
         [] {
             return QStringLiteral(
                 "<p style=\"font-size:100000000pt\">A</p><font size=\"+1000000\">B</font>");
         }},
    };
    return shapes;
}

// A message of plain words as long as @p length.
QString PlainOfLength(int length)
{
    QString out;
    out.reserve(length + 16);
    while (out.size() < length)
        out += QStringLiteral("plain chat words ");
    out.truncate(length);
    return out;
}

class Owner : public IWidgetKitOwner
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

// The received-text path of a chat window, laid out in full.
void ShowReceived(TextGif &box, const ChatFolders &folders, const QString &text)
{
    box.clear();
    const QString html = ChatTextConvert::MakeDisplayDocument(ChatTextConvert::ResolveFolderTokens(
        ChatMarkupSanitizer::SanitizeReceivedHtml(text, folders), folders));
    box.AppendChatHtml(html, false);
    benchmark::DoNotOptimize(box.document()->documentLayout()->documentSize());
}

double MillisecondsOf(TextGif &box, const ChatFolders &folders, const QString &text, int rounds)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        ShowReceived(box, folders, text);
    return double(clock.nsecsElapsed()) / 1e6 / rounds;
}

void CraftedMarkup(benchmark::State &state)
{
    const Shape &shape = Shapes().at(int(state.range(0)));
    state.SetLabel(shape.name);
    Owner owner;
    owner.folders.faceFolder = QStringLiteral("/opt/zq/face");
    owner.folders.imagesPath = QStringLiteral("/home/u/Images");
    WidgetKit::SetOwner(&owner);
    // Each message's summary line would drown the figures.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    TextGif box;
    box.SetBrowserType(TextGif::KindChatDisplay);
    box.setReadOnly(true);
    box.resize(500, 400);
    const QString crafted = Body(shape.make());
    const QString plain = Body(PlainOfLength(crafted.size() - Body(QString()).size()));
    ShowReceived(box, owner.folders, crafted); // warm the fonts and caches
    for (auto _ : state)
        ShowReceived(box, owner.folders, crafted);
    const double craftedMs = MillisecondsOf(box, owner.folders, crafted, 5);
    const double plainMs = MillisecondsOf(box, owner.folders, plain, 5);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i)
        benchmark::DoNotOptimize(ChatMarkupSanitizer::SanitizeReceivedHtml(crafted, owner.folders));
    state.counters["sanitize_ms"] = double(clock.nsecsElapsed()) / 1e6 / 5;
    state.counters["bytes"] = crafted.size() * 2;
    state.counters["crafted_ms"] = craftedMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? craftedMs / plainMs : 0;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["within_frame"] = craftedMs <= kFrameMs ? 1 : 0;
    qInstallMessageHandler(previous);
    WidgetKit::SetOwner(nullptr);
}
BENCHMARK(CraftedMarkup)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
