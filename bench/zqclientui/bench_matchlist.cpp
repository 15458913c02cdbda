// The main window's match list on one keystroke: the friend, room and
// recent-session searches a typed letter runs on each of those pages, over
// 300 friends, 100 rooms and 30 sessions, against QString::contains over the
// same texts plus filling a shown QListWidget with as many plain-text items,
// timed in the same run ("ratio": ours over the reference, per keystroke;
// median, min and max over the rounds). "Five" types a word 5 entries hold,
// "All" one every entry holds.
//
// "picture_opens": the picture files opened during the warm keystrokes,
// counted by inotify on the program's picture folders; a keystroke after the
// first reads no picture file.

#include "search/showsearchcontent.h"

#include "BaseClass/utility.h"
#include "benchclienthost.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace {

constexpr int kFriends = 300;
constexpr int kRooms = 100;
constexpr int kSessions = 30;
constexpr int kPictures = 12;
constexpr int kRounds = 15;
const char *const kOwnId = "10001";

QString FriendId(int i)
{
    return QString::number(20000000 + i * 37);
}

// Every name holds "彩友"; two friends, two rooms and one session also hold "幸运".
QString FriendName(int i)
{
    return (i == 40 || i == 250) ? QStringLiteral("幸运彩友%1").arg(i) : QStringLiteral("彩友%1").arg(i);
}

QString RoomName(int i)
{
    return (i == 10 || i == 90) ? QStringLiteral("幸运彩友群%1").arg(i) : QStringLiteral("彩友群%1").arg(i);
}

// Sessions: every third a room (with its last sender), the rest persons; one with empty markup.
QList<QStringList> Sessions()
{
    QList<QStringList> rows;
    for (int i = 0; i < kSessions; ++i) {
        const bool room = i % 3 == 0;
        const QString id = room ? QString::number(3000 + i) : FriendId(i);
        const QString name = room ? RoomName(i) : FriendName(i);
        const QString name5 = i == 7 ? QStringLiteral("幸运") + name : name;
        const QString html =
            i == 5
                ? QString()
                : QStringLiteral("<p style=\"margin:0px;\">第%1期我守 03 08 15</p><p>祝大家好运</p>").arg(i);
        rows << QStringList{room ? QStringLiteral("0") : QStringLiteral("1"),
                            id,
                            name5,
                            room ? QStringLiteral("彩友%1").arg(i + 1) : QString(),
                            QStringLiteral("2026-12-%1 09:%2:00")
                                .arg(1 + i % 15, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')),
                            html,
                            QString::number(1 + i % kPictures)};
    }
    return rows;
}

// Person, room, shielded-room ("s<n>") and room-icon pictures as the program folder holds them.
const char *const kPictureFolders[] = {"images/headpic", "images/roomHeadPic", "images/roomIcon"};

void SavePictures(const QString &root)
{
    QImage picture(40, 40, QImage::Format_ARGB32);
    for (const char *folder : kPictureFolders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        for (int n = 1; n <= kPictures; ++n) {
            picture.fill(QColor::fromHsv(n * 25, 200, 220));
            picture.save(QStringLiteral("%1/%2.png").arg(path).arg(n));
            if (QLatin1String(folder) == QLatin1String("images/roomHeadPic"))
                picture.save(QStringLiteral("%1/s%2.png").arg(path).arg(n));
        }
    }
}

// Opens of files in the picture folders, read from an inotify descriptor without waiting.
class OpenCounter
{
public:
    explicit OpenCounter(const QString &root)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const char *folder : kPictureFolders)
            inotify_add_watch(m_fd,
                              QFile::encodeName(root + QLatin1Char('/') + QLatin1String(folder)).constData(),
                              IN_OPEN);
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Valid() const { return m_fd >= 0; }
    /** @brief The opens since the last call. */
    int Take()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++opens;
                at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            }
        }
        return opens;
    }

private:
    int m_fd = -1;
};

struct Host
{
    QTemporaryDir root;
    std::unique_ptr<BenchClientHost> client;
    std::unique_ptr<ShowSearchContent> list;

    Host()
    {
        Utility::SetAppDirPathForTest(root.path());
        SavePictures(root.path());
        client = std::make_unique<BenchClientHost>(root.path() + QStringLiteral("/home"),
                                                   QString::fromLatin1(kOwnId), FriendId(0));
        g_LoginUserConfig->SetServerTime(
            quint32(QDateTime(QDate(2026, 12, 15), QTime(20, 0)).toSecsSinceEpoch()));
        g_LoginUserConfig->SetServerTimeTick(0);
        MainWindow &window = *client->window;
        QMap<QString, Friend *> friends;
        for (int i = 0; i < kFriends; ++i) {
            auto *buddy = new Friend;
            buddy->getBascInfo()->SetZqId(FriendId(i));
            buddy->getBascInfo()->SetNickName(FriendName(i));
            buddy->getBascInfo()->SetSignature(QStringLiteral("守号第%1期  ").arg(i));
            buddy->getBascInfo()->SetHeadPic(1 + i % kPictures);
            buddy->getBascInfo()->SetStatus(0);
            buddy->setGroupId(1);
            friends.insert(FriendId(i), buddy);
        }
        window.HandleSaveFriendListMap(friends, 4);
        QMap<int, _STROOMINFOOFUSER_RESP_> rooms;
        for (int i = 0; i < kRooms; ++i) {
            _STROOMINFOOFUSER_RESP_ room;
            // Types 1 and 3 take the shielded pictures, a level beside 0 and 6 the room icons.
            room.SetValue(3000 + i, QStringLiteral("127.0.0.1"), 9000, RoomName(i), 0, 1 + i % kPictures, 1,
                          i % 4, QString(), i % 5 == 0 ? 2 : 0);
            room.nRoomNum = i % 2 ? 880000 + i : 0;
            rooms.insert(room.nRoomId, room);
        }
        window.HandleSaveTarnelMap(rooms);
        QList<QStringList> sessions = Sessions();
        window.SetNearestSessionList(sessions);

        list = std::make_unique<ShowSearchContent>(&window);
        list->resize(270, 460);
        list->show();
        list->UpdateFriendMap();
        list->UpdateRoomMap();
        list->UpdateNearestSessionList();
    }
    ~Host()
    {
        list.reset();
        client.reset();
        Utility::SetAppDirPathForTest(QString());
    }

    /** @brief The rows one keystroke lists over the three pages. */
    int Keystroke(const QString &word)
    {
        int rows = 0;
        list->SearchFriends(word);
        QCoreApplication::processEvents();
        rows += list->GetListWidget()->count();
        list->SearchRooms(word);
        QCoreApplication::processEvents();
        rows += list->GetListWidget()->count();
        list->SearchNearestSession(word);
        QCoreApplication::processEvents();
        rows += list->GetListWidget()->count();
        return rows;
    }
};

// The reference: the same texts tested with QString::contains, one plain item per match.
struct Reference
{
    QStringList friendTexts;
    QStringList roomTexts;
    QStringList sessionTexts;
    QListWidget list;

    Reference()
    {
        for (int i = 0; i < kFriends; ++i)
            friendTexts << FriendName(i) << FriendId(i);
        for (int i = 0; i < kRooms; ++i)
            roomTexts << RoomName(i) << QString::number(3000 + i) << QString::number(i % 2 ? 880000 + i : 0);
        for (const QStringList &row : Sessions())
            sessionTexts << row.at(2) << row.at(1);
        list.resize(270, 460);
        list.show();
    }

    void Fill(const QStringList &texts, int perEntry, const QString &word)
    {
        list.clear();
        for (int i = 0; i + perEntry <= texts.size(); i += perEntry) {
            bool match = false;
            for (int k = 0; k < perEntry && !match; ++k)
                match = texts.at(i + k).contains(word);
            if (match)
                list.addItem(texts.at(i));
        }
        QCoreApplication::processEvents();
    }

    int Keystroke(const QString &word)
    {
        int rows = 0;
        Fill(friendTexts, 2, word);
        rows += list.count();
        Fill(roomTexts, 3, word);
        rows += list.count();
        Fill(sessionTexts, 2, word);
        rows += list.count();
        return rows;
    }
};

void MatchList(benchmark::State &state, const QString &word, int expected)
{
    Host host;
    Reference reference;
    OpenCounter opens(host.root.path());
    if (!opens.Valid()) {
        state.SkipWithError("no inotify descriptor");
        return;
    }
    // The cold keystroke loads each picture once.
    if (host.Keystroke(word) != expected || reference.Keystroke(word) != expected) {
        state.SkipWithError("the keystroke does not list the expected rows");
        return;
    }
    const int coldOpens = opens.Take();
    std::vector<double> ratios;
    int warmOpens = 0;
    double ours = 0;
    for (auto _ : state) {
        double roundOurs = 0;
        double roundReference = 0;
        for (int r = 0; r < kRounds; ++r) {
            auto start = std::chrono::steady_clock::now();
            host.Keystroke(word);
            roundOurs += ReceiveTiming::Seconds(start);
            start = std::chrono::steady_clock::now();
            reference.Keystroke(word);
            roundReference += ReceiveTiming::Seconds(start);
        }
        warmOpens += opens.Take();
        ours += roundOurs;
        ratios.push_back(roundReference > 0 ? roundOurs / roundReference : 0);
        state.SetIterationTime(roundOurs / kRounds);
    }
    state.counters["rows"] = expected;
    state.counters["keystroke_ms"] = ours / double(state.iterations()) / kRounds * 1000.0;
    state.counters["cold_picture_opens"] = coldOpens;
    state.counters["picture_opens"] = warmOpens;
    BenchStats::SetRatioCounters(state, "ratio", ratios);
}

void Five(benchmark::State &state)
{
    MatchList(state, QStringLiteral("幸运"), 5);
}

void All(benchmark::State &state)
{
    MatchList(state, QStringLiteral("彩友"), kFriends + kRooms + kSessions);
}

BENCHMARK(Five)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(All)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
