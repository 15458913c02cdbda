// The room chat window at room sizes.
//
// RoomMembers: initListView over 2,000, 6,000 and 10,000 members (the rows
// it filled before emptied, rows with their status, picture, name, key and
// role, in order) against a fresh QStandardItemModel given the same six items
// per member, sorted once, in a shown table, same run. "ratio" is ours over
// the reference at that size; the per-member times of the sizes show whether
// the rebuild grows linearly.
//
// RoomReceive: 1,000 pushes 122 with faces through HandleRoomChatMsg, timed
// one at a time, against QTextBrowser::append of the same head line and body
// HTML. "growth" is the 1,000th push's cost over the 10th (each the median of
// the ten up to it); "ref_growth" the reference's own.

#include "rooms/roomchatdialog.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/chatfolders.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/textgif.h"
#include "benchclienthost.h"
#include "widgetbenchmain.h"

#include <QDir>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kRoom = 3001;
constexpr int kPushes = 1000;
const char *const kOwnId = "10001";
const char *const kSenderId = "20002";
const char *const kTime = "2026-12-15 20:00:05";
constexpr int kMemberBytes = 160;

_STROOMINFOOFUSER_RESP_ Room()
{
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(kRoom, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("彩票交流群"), 0, 1, 1, 1,
                  QString(), 0);
    return room;
}

QString MemberId(int i)
{
    return i == 0 ? QString::fromLatin1(kOwnId) : QString::number(300000000 + i * 7919 % 1000000);
}

// Reply 4177 with @p count members in mixed states and roles, as the room server lists them.
QByteArray MemberList(int count)
{
    ByteWriter w(24 + count * kMemberBytes);
    w.Field(4, 12, kOwnId);
    w.I32(20, count);
    for (int i = 0; i < count; ++i) {
        const int at = 24 + i * kMemberBytes;
        w.Field(at, 12, MemberId(i).toLatin1());
        w.Field(at + 12, 32, QStringLiteral("昵称%1").arg(i).toUtf8());
        w.Field(at + 44, 32, QStringLiteral("彩友%1").arg(i).toUtf8());
        w.Field(at + 108, 20, QStringLiteral("三级").toUtf8());
        w.I32(at + 128, i == 0 ? 0 : (i % 50 == 0 ? 1 : 2));
        w.I32(at + 132, 1 + i % 40);
        w.I32(at + 144, i);
        w.I32(at + 148, 1);
        w.I32(at + 152, i % 4);
        w.I32(at + 156, 1);
    }
    return w.Data();
}

// The reference: the same six columns per member, sorted once by status key
// and role and put into a fresh model in that order, shown in a table.
struct PlainRow
{
    QString key;
    QString role;
    QString picture;
    QString name;
    QString id;
};

std::vector<PlainRow> PlainRows(int count)
{
    std::vector<PlainRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QString::number(i % 4), QString::number(i == 0 ? 0 : (i % 50 == 0 ? 1 : 2)),
                        QString::number(1 + i % 40), QStringLiteral("彩友%1").arg(i), MemberId(i)});
    return rows;
}

std::unique_ptr<QStandardItemModel> FillPlainModel(std::vector<PlainRow> rows, QTableView &view)
{
    std::stable_sort(rows.begin(), rows.end(), [](const PlainRow &a, const PlainRow &b) {
        return a.key < b.key || (a.key == b.key && a.role < b.role);
    });
    auto model = std::make_unique<QStandardItemModel>(0, 6);
    for (const PlainRow &r : rows) {
        QList<QStandardItem *> row;
        row << new QStandardItem << new QStandardItem << new QStandardItem(r.picture)
            << new QStandardItem(r.name) << new QStandardItem(r.key) << new QStandardItem(r.role);
        row[3]->setData(r.id, Qt::UserRole);
        row[3]->setToolTip(r.name);
        model->appendRow(row);
    }
    view.setModel(model.get());
    view.setColumnHidden(4, true);
    view.setColumnHidden(5, true);
    view.selectRow(0);
    return model;
}

void RoomMembers(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    BenchClientHost host(root.path(), QString::fromLatin1(kOwnId), QString::fromLatin1(kSenderId));
    RoomChatDialog window(Room(), host.window.get());
    window.show();
    window.SaveRoomUsers(MemberList(count));
    QCoreApplication::processEvents();
    if (window.MemberTable()->model()->rowCount() != count) {
        state.SkipWithError("the member table does not hold every member");
        return;
    }
    const std::vector<PlainRow> plainRows = PlainRows(count);
    QTableView plainView;
    plainView.show();
    std::unique_ptr<QStandardItemModel> plain;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        // Ours: the window's rebuild, emptying the table it filled before.
        auto start = std::chrono::steady_clock::now();
        window.initListView();
        QCoreApplication::processEvents();
        const double took = ReceiveTiming::Seconds(start);
        ours += took;
        // The reference starts fresh each time; the old model goes untimed.
        start = std::chrono::steady_clock::now();
        std::unique_ptr<QStandardItemModel> filled = FillPlainModel(plainRows, plainView);
        QCoreApplication::processEvents();
        reference += ReceiveTiming::Seconds(start);
        plain = std::move(filled);
        state.SetIterationTime(took);
    }
    if (window.MemberModel()->item(0, 3)->data(Qt::UserRole).toString() !=
        plain->item(0, 3)->data(Qt::UserRole).toString())
        state.SkipWithError("the two tables do not start with the same member");
    const double rounds = double(state.iterations());
    state.counters["ours_us_per_member"] = ours / rounds / count * 1e6;
    state.counters["reference_us_per_member"] = reference / rounds / count * 1e6;
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(RoomMembers)
    ->Arg(2000)
    ->Arg(6000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

const QStringList &Faces()
{
    static const QStringList faces =
        QDir(ChatFolders::DefaultFaceFolder()).entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    return faces;
}

// Push n as a member's client says it: text with two faces in marker form.
QString PushText(int n)
{
    const QString face = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    const QStringList &faces = Faces();
    return QStringLiteral("<body style=\" font-family:'宋体'; font-size:10pt;\">\n"
                          "<p style=\" margin-top:0px; margin-bottom:0px;\">第%1条：今晚我守 03 08 15"
                          "<img src=\"%2/%3\" />祝大家好运<img src=\"%2/%4\" /></p></body>")
        .arg(n)
        .arg(face, faces.at(n % faces.size()), faces.at((n * 7 + 3) % faces.size()));
}

// Push 122: room, a word, the sender, the time, the text's length and the text.
QByteArray Push(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    ByteWriter body(44 + bytes.size() + 1);
    body.I32(0, kRoom);
    body.Field(8, 12, kSenderId);
    body.TerminatedField(20, 20, kTime);
    body.U32(40, quint32(bytes.size()));
    body.Bytes(44, bytes);
    return body.Data();
}

void RoomReceive(benchmark::State &state)
{
    if (Faces().size() < 2) {
        state.SkipWithError("no faces beside the program");
        return;
    }
    std::vector<QByteArray> pushes;
    std::vector<QString> heads;
    std::vector<QString> bodies;
    const QString faceToken = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
    for (int n = 1; n <= kPushes; ++n) {
        const QString text = PushText(n);
        pushes.push_back(Push(text));
        heads.push_back(RoomChatDialog::setChatHeadText(QStringLiteral("彩友1"), QString::fromLatin1(kTime),
                                                        QStringLiteral("#0dafef"), QStringLiteral("#c5c5c5"),
                                                        QStringLiteral("微软雅黑"), 11, 10));
        QString shown = ChatTextConvert::MakeDisplayDocument(text);
        shown.replace(faceToken, ChatFolders::DefaultFaceFolder());
        bodies.push_back(shown);
    }
    QTemporaryDir root;
    std::vector<double> ours(kPushes, 0);
    std::vector<double> reference(kPushes, 0);
    for (auto _ : state) {
        BenchClientHost host(root.path(), QString::fromLatin1(kOwnId), QString::fromLatin1(kSenderId));
        RoomChatDialog window(Room(), host.window.get());
        window.resize(700, 560);
        window.show();
        window.SaveRoomUsers(MemberList(20));
        QTextBrowser browser;
        browser.resize(window.ChatView()->size());
        browser.show();
        QCoreApplication::processEvents();
        double iteration = 0;
        for (int i = 0; i < kPushes; ++i) {
            const auto start = std::chrono::steady_clock::now();
            window.HandleRoomChatMsg(pushes[size_t(i)]);
            QCoreApplication::processEvents();
            const double took = ReceiveTiming::Seconds(start);
            ours[size_t(i)] += took;
            iteration += took;
        }
        ReceiveTiming::AppendEach(browser, heads, bodies, reference);
        state.SetIterationTime(iteration);
        if (!window.ChatView()->toPlainText().contains(QStringLiteral("第%1条").arg(kPushes))) {
            state.SkipWithError("the last push is not shown");
            return;
        }
    }
    ReceiveTiming::SetGrowthCounters(state, "push", ours, reference);
}
BENCHMARK(RoomReceive)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunClientBenchmarks(argc, argv);
}
