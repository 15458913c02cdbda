// The chat window's receive path for 1,000 messages with faces: each 4118
// buffer through ChatDialog::HandleChatBuffer (cleaning, folder markers,
// head line, face animations, the session row with the session page
// hidden), timed one message at a time, against QTextBrowser::append of the
// same head line and body HTML into a browser of the same size, same run.
//
// "growth" is the cost of the 1,000th message over the 10th (each the
// median of the ten messages up to it, so one stray scheduler pause does not
// decide it); "path_ratio" the whole path over the reference;
// "ref_growth" the reference's own growth, for comparison.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabpagewidget.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/chatfolders.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/textgif.h"
#include "benchclienthost.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kMessages = 1000;
const char *const kPeerId = "20002";
const char *const kOwnId = "10001";
const char *const kTime = "2026-12-14 12:00:05";

const QStringList &Faces()
{
    static const QStringList faces = [] {
        QStringList names = QDir(ChatFolders::DefaultFaceFolder())
                                .entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
        return names;
    }();
    return faces;
}

// Message n as the peer's client sends it: text with two faces in marker form.
QString MessageText(int n)
{
    const QString face = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    const QStringList &faces = Faces();
    return QStringLiteral("<body style=\" font-family:'宋体'; font-size:10pt;\">\n"
                          "<p style=\" margin-top:0px; margin-bottom:0px;\">第%1条：明天上午十点见，"
                          "记得带上资料<img src=\"%2/%3\" />好的<img src=\"%2/%4\" /></p></body>")
        .arg(n)
        .arg(face, faces.at(n % faces.size()), faces.at((n * 7 + 3) % faces.size()));
}

QByteArray ChatBuffer(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    ByteWriter body(ChatDialog::kChatRecvFixed + bytes.size() + 1);
    body.Field(0, 12, kOwnId);
    body.Field(12, 12, kPeerId);
    body.TerminatedField(24, 20, kTime);
    body.U32(44, quint32(bytes.size()));
    body.Bytes(ChatDialog::kChatRecvFixed, bytes);
    ByteWriter head(28);
    head.U32(7, ChatDialog::kMsgChatRecv);
    head.U32(24, quint32(body.Size()));
    return head.Data() + body.Data();
}

void ChatReceive(benchmark::State &state)
{
    QTemporaryDir root;
    if (Faces().size() < 2) {
        state.SkipWithError("no faces beside the program");
        return;
    }
    std::vector<QByteArray> buffers;
    std::vector<QString> heads;
    std::vector<QString> bodies;
    const QString faceToken = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    for (int n = 1; n <= kMessages; ++n) {
        const QString text = MessageText(n);
        buffers.push_back(ChatBuffer(text));
        heads.push_back(ChatDialog::MakeTitleHtml(QStringLiteral("老王"), QString::fromLatin1(kTime),
                                                  QStringLiteral("#0dafef"), QStringLiteral("#c5c5c5"),
                                                  QString(), 11, 10));
        QString shown = ChatTextConvert::MakeDisplayDocument(text);
        shown.replace(faceToken, ChatFolders::DefaultFaceFolder());
        bodies.push_back(shown);
    }

    std::vector<double> ours(kMessages, 0);
    std::vector<double> reference(kMessages, 0);
    double oursTotal = 0;
    double referenceTotal = 0;
    for (auto _ : state) {
        BenchClientHost host(root.path(), QString::fromLatin1(kOwnId), QString::fromLatin1(kPeerId));
        if (host.window->TabPages() &&
            host.window->TabPages()->CurrentPage() == TabPageWidget::PageSessions) {
            state.SkipWithError("the session page is shown");
            return;
        }
        Friend *peer = host.window->GetFriendById(QString::fromLatin1(kPeerId));
        ChatDialog chat(peer, host.window.get(), 0);
        chat.resize(700, 560);
        chat.show();
        QTextBrowser browser;
        browser.resize(chat.ChatView()->size());
        browser.show();
        QCoreApplication::processEvents();

        double iteration = 0;
        for (int i = 0; i < kMessages; ++i) {
            const auto start = std::chrono::steady_clock::now();
            chat.HandleChatBuffer(buffers[size_t(i)]);
            QCoreApplication::processEvents();
            const double took = ReceiveTiming::Seconds(start);
            ours[size_t(i)] += took;
            iteration += took;
        }
        referenceTotal += ReceiveTiming::AppendEach(browser, heads, bodies, reference);
        oursTotal += iteration;
        state.SetIterationTime(iteration);
        if (!chat.ViewText().contains(QStringLiteral("第%1条").arg(kMessages))) {
            state.SkipWithError("the last message is not shown");
            return;
        }
    }
    const double rounds = double(state.iterations());
    ReceiveTiming::SetGrowthCounters(state, "msg", ours, reference);
    state.counters["path_ms"] = oursTotal / rounds * 1e3;
    state.counters["reference_ms"] = referenceTotal / rounds * 1e3;
    state.counters["path_ratio"] = referenceTotal > 0 ? oursTotal / referenceTotal : 0;
}
BENCHMARK(ChatReceive)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunClientBenchmarks(argc, argv);
}
