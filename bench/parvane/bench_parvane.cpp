// The file-server path against references measured in the same run:
// FileDigest of a 256 MiB file against one MD5 call over the same bytes in
// memory ("x_memory_md5"), and 50 MiB up and down through a loopback file
// server against the wire's own limit: as many request/acknowledge round
// trips of the same sizes over one loopback connection ("x_round_trips").
// Every piece waits for the acknowledgement of the one before (peers rely
// on it), so that limit, not a bulk copy, is what the path can reach.
// Beside it, in milliseconds of the same repetition: the limit, every
// piece's MD5 and the whole file's MD5 (an upload must send it before the
// first piece), each timed alone, so that a figure short of the limit can
// be told apart into hashing the wire demands and the path's own cost.
// The server stand-in answers from frames it made before the clock runs, as
// a server answers from its cache, so that its own work is no more than the
// limit's loop does: one receive per message and one send of bytes at hand.
#include "filetransclientmsghandle.h"
#include "md5.h"

#include "lewriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

QByteArray Pattern(qint64 size)
{
    QByteArray data(int(size), '\0');
    quint32 x = 12345;
    for (int i = 0; i < data.size(); ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    return data;
}

double Seconds(const std::chrono::steady_clock::time_point &t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FileDigest256MiB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray data = Pattern(256LL << 20);
    const QString path = dir.filePath("big.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        unsigned char raw[16];
        MD5Digest(data.constData(), quint32(data.size()), raw);
        benchmark::DoNotOptimize(raw);
        reference += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        const QString text = FileDigest(path);
        benchmark::DoNotOptimize(text);
        const double s = Seconds(t0);
        measured += s;
        state.SetIterationTime(s);
    }
    state.counters["x_memory_md5"] = measured / reference;
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_FileDigest256MiB)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

class Owner : public IFileTransOwner
{
public:
    void SendMsgToFiletranslateModule(const QByteArray &) override { failed = true; }
    void SendOfflineFileFinishNotify(const QByteArray &) override {}
    void SendImageMsgToChatRoom(const QByteArray &) override {}
    QString OwnZqId() const override { return QStringLiteral("10001"); }
    std::atomic<bool> failed{false};
};

_SendFileInfo Record(const QByteArray &name, const QByteArray &path, qint64 size)
{
    _SendFileInfo r;
    CopyFileField(r.szSrcZqId, "10001");
    CopyFileField(r.szDstZqId, "20002");
    CopyFileField(r.szFileName, name.constData());
    CopyFileField(r.szFilePath, path.constData());
    r.i64FileSize = size;
    return r;
}

// ---- the limit: request/acknowledge round trips of the wire's sizes

constexpr int kHead = 13;
constexpr int kBody = 321;
constexpr int kPiece = 10240;
constexpr int kPieceFrame = 4 + kHead + kBody + kPiece; // a piece, with its length field
constexpr int kAckFrame = 4 + kHead + kBody;            // an acknowledgement

bool WriteAll(int s, const char *data, int size)
{
    while (size > 0) {
        const ssize_t n = ::send(s, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= int(n);
    }
    return true;
}

bool ReadAll(int s, char *data, int size)
{
    while (size > 0) {
        const ssize_t n = ::recv(s, data, size_t(size), 0);
        if (n <= 0)
            return false;
        data += n;
        size -= int(n);
    }
    return true;
}

/** @brief A connected pair of loopback TCP sockets, with no delay on either, like the file link's. */
bool LoopbackPair(int &a, int &b)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(listener);
        return false;
    }
    a = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool ok = ::connect(a, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    b = ok ? ::accept(listener, nullptr, nullptr) : -1;
    ::close(listener);
    const int one = 1;
    ::setsockopt(a, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(b, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ok && b >= 0;
}

/**
 * @brief @p rounds round trips over one loopback connection: @p ask bytes one
 * way, @p answer bytes back, each side on a thread of its own; the seconds taken.
 */
double RoundTripSeconds(int rounds, int ask, int answer)
{
    int a = -1, b = -1;
    if (!LoopbackPair(a, b))
        return -1;
    std::thread server([&] {
        std::vector<char> in(static_cast<size_t>(ask)), out(static_cast<size_t>(answer), 'a');
        for (int i = 0; i < rounds; ++i)
            if (!ReadAll(b, in.data(), ask) || !WriteAll(b, out.data(), answer))
                break;
    });
    std::vector<char> out(static_cast<size_t>(ask), 'q'), in(static_cast<size_t>(answer));
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        if (!WriteAll(a, out.data(), ask) || !ReadAll(a, in.data(), answer))
            break;
    const double seconds = Seconds(t0);
    server.join();
    ::close(a);
    ::close(b);
    return seconds;
}

// ---- a file server that answers at once from a thread of its own

/** @brief The little-endian word at @p at. */
quint32 GetU32(const char *at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(at[i])) << (8 * i);
    return v;
}

void PutU32(char *at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

/**
 * @brief The file server's side of one upload or download, built field by
 * field from the protocol's tables; it checks nothing and keeps nothing, so
 * that what is measured is the client and the round trips.
 *
 * A real server answers from memory: every frame it sends is made before the
 * clock runs, and an answer only takes the sequence (and for an upload the
 * position) of what it answers. Frames are taken from one receive buffer, so
 * that a message costs one receive, as in the limit's own loop.
 */
class LeanFileServer
{
public:
    /** @brief Serves a download of @p data when given, else takes an upload. */
    explicit LeanFileServer(const QByteArray &download = QByteArray()) : m_data(download)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Each distinct piece is kept once, as a real server's cache would;
        // its position is set as it leaves.
        QHash<QByteArray, int> known;
        for (int position = 0; position < m_data.size(); position += kPiece) {
            const QByteArray piece = m_data.mid(position, kPiece);
            const QByteArray digest = QCryptographicHash::hash(piece, QCryptographicHash::Md5);
            const QByteArray key = digest + QByteArray::number(piece.size());
            auto at = known.constFind(key);
            if (at == known.constEnd()) {
                QByteArray area = piece;
                area.append(QByteArray(kPiece - area.size(), '\0'));
                at = known.insert(key, m_frames.size());
                m_frames << Frame(7, 0, Body(digest, 0, quint32(piece.size())) + area);
            }
            m_pieces.push_back(at.value());
        }
        m_notice = Frame(5, 2,
                         Body(QCryptographicHash::hash(m_data, QCryptographicHash::Md5).toHex(),
                              quint32(m_data.size()), 0, 317));
        m_ack = Frame(6, 0, Body(QByteArray(), 0, 0));
        m_finish = Frame(9, 0, Body(QByteArray(), 0, 0, 313));
        m_goAhead = Frame(2, 1, QByteArray());
        m_thread = std::thread([this] { Serve(); });
    }
    ~LeanFileServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }
    quint16 Port() const { return m_port; }
    bool Released() const { return m_released.load(); }

private:
    static constexpr int kSequenceAt = 4 + 5;        // in a frame, length field included
    static constexpr int kPositionAt = 4 + 13 + 313; // in a frame with a body

    static QByteArray Body(const QByteArray &digest, quint32 position, quint32 result, int size = kBody)
    {
        QByteArray d = digest.left(32);
        d.append(QByteArray(32 - d.size(), '\0'));
        return LeWriter()
            .text(QStringLiteral("20002"), 12)
            .text(QStringLiteral("10001"), 12)
            .text(QStringLiteral("f.bin"), 256)
            .bytes(d)
            .u8(0)
            .u32(position)
            .u32(result)
            .data()
            .left(size);
    }
    static QByteArray Frame(quint32 command, quint32 sequence, const QByteArray &body)
    {
        const QByteArray payload = LeWriter().u8(0xAA).u32(command).u32(sequence).u32(0).bytes(body).data();
        return LeWriter().u32(quint32(payload.size() + 4)).bytes(payload).data();
    }
    static bool Send(int s, QByteArray &frame, quint32 sequence)
    {
        PutU32(frame.data() + kSequenceAt, sequence);
        return WriteAll(s, frame.constData(), frame.size());
    }
    /** @brief One frame's payload from the connection; null at its end or on a bad length. */
    const char *NextFrame(int s, quint32 &size)
    {
        for (;;) {
            const size_t stored = m_end - m_begin;
            if (stored >= 4) {
                const quint32 length = GetU32(m_in.data() + m_begin);
                if (length < 4 + kHead || length > m_in.size())
                    return nullptr;
                if (stored >= length) {
                    const char *payload = m_in.data() + m_begin + 4;
                    size = length - 4;
                    m_begin += length;
                    return payload;
                }
                if (m_begin + length > m_in.size()) {
                    std::memmove(m_in.data(), m_in.data() + m_begin, stored);
                    m_begin = 0;
                    m_end = stored;
                }
            } else if (m_begin > 0) {
                std::memmove(m_in.data(), m_in.data() + m_begin, stored);
                m_begin = 0;
                m_end = stored;
            }
            const ssize_t n = ::recv(s, m_in.data() + m_end, m_in.size() - m_end, 0);
            if (n <= 0)
                return nullptr;
            m_end += size_t(n);
        }
    }
    void Serve()
    {
        const int s = ::accept(m_listener, nullptr, nullptr);
        if (s < 0)
            return;
        const int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_in.resize(1 << 17);
        for (;;) {
            quint32 size = 0;
            const char *payload = NextFrame(s, size);
            if (payload == nullptr)
                break;
            const quint32 command = GetU32(payload + 1);
            const quint32 sequence = GetU32(payload + 5);
            const bool hasBody = size >= quint32(kHead + kBody);
            const quint32 position = hasBody ? GetU32(payload + kHead + 313) : 0;
            const quint32 result = hasBody ? GetU32(payload + kHead + 317) : 0;
            bool ok = true;
            switch (command) {
            case 1: // echo: go ahead
                ok = Send(s, m_goAhead, 1);
                break;
            case 5: // upload request
                PutU32(m_ack.data() + kPositionAt, 0);
                ok = Send(s, m_ack, sequence);
                break;
            case 7: // a piece: the next position
                PutU32(m_ack.data() + kPositionAt, position + result);
                ok = Send(s, m_ack, sequence);
                break;
            case 16: // download request: the notice
                ok = Send(s, m_notice, 2);
                break;
            case 6: // the notice's acknowledgement, then each piece's
            case 8:
                if (position / kPiece < m_pieces.size() && position < quint32(m_data.size())) {
                    QByteArray &frame = m_frames[m_pieces[position / kPiece]];
                    PutU32(frame.data() + kPositionAt, position);
                    ok = Send(s, frame, sequence);
                } else
                    ok = Send(s, m_finish, sequence);
                break;
            case 3:
                m_released = true;
                break;
            default:
                break;
            }
            if (!ok || m_released)
                break;
        }
        ::close(s);
    }

    const QByteArray m_data;
    QList<QByteArray> m_frames; // whole frames of the distinct pieces
    std::vector<int> m_pieces;  // each piece's frame
    QByteArray m_notice, m_ack, m_finish, m_goAhead;
    std::vector<char> m_in; // received, from m_begin to m_end
    size_t m_begin = 0;
    size_t m_end = 0;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

/** @brief @p unit repeated to @p size bytes. */
QByteArray Repeated(const QByteArray &unit, qint64 size)
{
    QByteArray data;
    data.reserve(int(size));
    while (data.size() + unit.size() <= size)
        data.append(unit);
    data.append(unit.left(int(size) - data.size()));
    return data;
}

// The file that goes up and down repeats every 16 pieces, so that the peer
// serves a download from the few frames it keeps hot, as the limit's own
// loop does; every byte still passes the client's reads, writes and hashes.
constexpr int kRepeat = 16 * kPiece;

// The file-server path against its own limit measured in the same
// repetition: as many round trips of the same sizes over one loopback
// connection ("x_round_trips", 1.0 = the limit; the goal is at least 0.8).
void BM_FileServer50MiB(benchmark::State &state)
{
    const bool upload = state.range(0) == 1;
    QTemporaryDir dir;
    const QByteArray data = Repeated(Pattern(kRepeat), 50LL << 20);
    const QString path = dir.filePath("up.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    const int pieces = int((data.size() + kPiece - 1) / kPiece);
    const QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
    double limit = 0;
    double measured = 0;
    double pieceDigests = 0;
    double fileDigest = 0;
    for (auto _ : state) {
        const double reference = upload ? RoundTripSeconds(pieces, kPieceFrame, kAckFrame)
                                        : RoundTripSeconds(pieces, kAckFrame, kPieceFrame);
        // What the path must hash, timed alone in the same repetition: every
        // piece's MD5 (made before each piece is sent, checked before each is
        // acknowledged) and, for an upload, the whole file's before the first.
        auto h0 = std::chrono::steady_clock::now();
        unsigned char raw[16];
        for (int position = 0; position < data.size(); position += kPiece) {
            MD5Digest(data.constData() + position, quint32(qMin(kPiece, data.size() - position)), raw);
            benchmark::DoNotOptimize(raw);
        }
        pieceDigests += Seconds(h0);
        if (upload) {
            h0 = std::chrono::steady_clock::now();
            const QString text = FileDigest(path);
            benchmark::DoNotOptimize(text);
            fileDigest += Seconds(h0);
        }
        LeanFileServer server(upload ? QByteArray() : data);
        Owner owner;
        std::unique_ptr<CFileTransClientMsgHandle> h;
        const auto t0 = std::chrono::steady_clock::now();
        if (upload) {
            const _SendFileInfo r = Record("up.bin", path.toUtf8(), data.size());
            h = std::make_unique<CFileTransClientMsgHandle>(&r, &owner,
                                                            CFileTransClientMsgHandle::kDirectionSend,
                                                            CFileTransClientMsgHandle::kModeFriend);
        } else {
            const _SendFileInfo r = Record("f.bin", "", data.size());
            h = std::make_unique<CFileTransClientMsgHandle>(&r, &owner,
                                                            CFileTransClientMsgHandle::kDirectionRecv,
                                                            CFileTransClientMsgHandle::kModeFriend);
            h->SetFileMd5(md5.constData(), 0);
            h->SetRecvFileInfo(r, &owner);
        }
        h->SetFileServerIPPort("127.0.0.1", server.Port());
        h->SartConnectFileServerThread();
        while (!server.Released() && !owner.failed.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double s = Seconds(t0);
        if (owner.failed.load() || reference <= 0) {
            state.SkipWithError("the transfer failed");
            break;
        }
        measured += s;
        limit += reference;
        state.SetIterationTime(s);
        h.reset();
        QFile::remove(CRecvFileOper::GetRecvFolder("10001", false) + "/f.bin");
    }
    if (measured <= 0)
        return;
    state.counters["x_round_trips"] = limit / measured;
    state.counters["round_trips"] = pieces;
    const double n = double(state.iterations());
    state.counters["limit_ms"] = limit * 1000 / n;
    state.counters["piece_md5_ms"] = pieceDigests * 1000 / n;
    if (upload)
        state.counters["file_md5_ms"] = fileDigest * 1000 / n;
    state.SetBytesProcessed(state.iterations() * data.size());
}

double Min(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_FileServer50MiB)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("upload")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // received files go to a test folder
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
