// The Flash package download, each against a reference measured in the same
// repetition:
//
// BM_FetchThroughMyFtpNetWork: a 64 MiB file fetched from the update
// server's FTP site (ftppeer.py on Debian's pyftpdlib, a process of its own)
// through MyFtpNetWork into resource/, against a plain blocking socket that
// asks the same server for the same file with the same commands (TYPE I,
// SIZE, EPSV, RETR) and writes what it reads into a file as well. Both log in
// once, outside the timed part; the server sends at full speed (no throttle),
// and neither side sleeps. x_socket is the client's time over the socket's,
// the median and range over the repetitions.
//
// BM_CheckFlashFiles: CFtpFlashDown::CheckFlashFiles over a manifest of 100
// files of 1 MiB (files read from the page cache, after a first check),
// against hashing the same bytes held in memory. x_memory is the check's time
// over the in-memory hashing.
//
// Run it in Release, e.g. build-rel/bench/zqbrimle/bench_flashdownload.

#include "core/cftpflashdown.h"
#include "core/myftpnetwork.h"

#include "BaseClass/utility.h"
#include "benchstats.h"
#include "ftppeerprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kRepetitions = 9;
constexpr qint64 kFetchBytes = 64LL << 20;
constexpr int kCheckFiles = 100;
constexpr int kCheckFileBytes = 1 << 20;
constexpr int kFetchBoundMs = 120000;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QByteArray Pattern(qint64 size, int seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed + (i >> 12)) & 0xFF);
    return bytes;
}

/** @brief A blocking FTP session over a plain socket: the reference. */
class PlainFtp
{
public:
    ~PlainFtp()
    {
        if (m_control >= 0)
            ::close(m_control);
    }

    bool Login(quint16 port)
    {
        m_control = Connect(port);
        return m_control >= 0 && Reply() == 220 && Command("USER anonymous") == 331 &&
               Command("PASS bench@") == 230 && Command("CWD /update/resource/") == 250;
    }

    /** @brief RETR @p name into @p path; the bytes read, -1 on failure. */
    qint64 Fetch(const QByteArray &name, const QString &path)
    {
        if (Command("TYPE I") != 200 || Command("SIZE " + name) != 213 || Command("EPSV") != 229)
            return -1;
        const int open = m_text.indexOf("(|||");
        const int dataPort = open < 0 ? 0 : m_text.mid(open + 4).split('|').value(0).toInt();
        const int data = dataPort > 0 ? Connect(quint16(dataPort)) : -1;
        if (data < 0)
            return -1;
        QFile file(path);
        qint64 total = -1;
        const auto opening = [](int code) { return code == 125 || code == 150; };
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && opening(Command("RETR " + name))) {
            total = 0;
            std::vector<char> buffer(256 * 1024);
            for (;;) {
                const ssize_t got = ::recv(data, buffer.data(), buffer.size(), 0);
                if (got <= 0)
                    break;
                file.write(buffer.data(), got);
                total += got;
            }
        }
        ::close(data);
        file.close();
        return total >= 0 && Reply() == 226 ? total : -1;
    }

private:
    static int Connect(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    int Command(const QByteArray &line)
    {
        const QByteArray bytes = line + "\r\n";
        if (::send(m_control, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
            return -1;
        return Reply();
    }

    // The code of the next final reply line ("ddd "), skipping a multi-line reply's other lines.
    int Reply()
    {
        for (;;) {
            const int end = m_buffer.indexOf("\r\n");
            if (end < 0) {
                char chunk[4096];
                const ssize_t got = ::recv(m_control, chunk, sizeof chunk, 0);
                if (got <= 0)
                    return -1;
                m_buffer.append(chunk, int(got));
                continue;
            }
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (line.size() >= 4 && line[3] == ' ') {
                m_text = line;
                return line.left(3).toInt();
            }
        }
    }

    int m_control = -1;
    QByteArray m_buffer;
    QByteArray m_text;
};

/** @brief One fetch of @p name through @p ftp until its FileDownFinish; the time, -1 on failure. */
double FetchThroughClient(MyFtpNetWork &ftp, const QString &name)
{
    QEventLoop loop;
    bool failed = true;
    const auto done =
        QObject::connect(&ftp, &MyFtpNetWork::FileDownFinish, &loop, [&](const QString &, bool error) {
            failed = error;
            loop.quit();
        });
    QTimer::singleShot(kFetchBoundMs, &loop, &QEventLoop::quit);
    const Clock::time_point start = Clock::now();
    ftp.ResetDownLoad();
    ftp.SetDownFlag(int(kFetchBytes));
    if (ftp.StartFileDown(QString(), name, 0) != FTP_DOWN_START)
        return -1;
    loop.exec();
    const double ms = MsSince(start);
    QObject::disconnect(done);
    return failed ? -1 : ms;
}

bool LogIn(MyFtpNetWork &ftp, quint16 port)
{
    QEventLoop loop;
    int ready = 0;
    bool failed = false;
    QObject::connect(&ftp, &MyFtpNetWork::InitFtpSever, &loop, [&](FTP_RESULT result) {
        failed = failed || result != FTP_READY;
        if (failed || ++ready == 3)
            loop.quit();
    });
    QTimer::singleShot(kFetchBoundMs, &loop, &QEventLoop::quit);
    if (!ftp.LoginFtpSever(QUrl(QStringLiteral("ftp://anonymous@127.0.0.1:%1/update/resource/").arg(port))))
        return false;
    loop.exec();
    return !failed && ready == 3;
}

void BM_FetchThroughMyFtpNetWork(benchmark::State &state)
{
    QTemporaryDir site;
    // Both sides write into memory: the disk's write-back, shared with the rest of the machine, would
    // throttle whichever writer crosses its threshold, and measure the disk instead of the client.
    const QString memory =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir program(memory + QStringLiteral("/flashfetch-XXXXXX"));
    const QByteArray content = Pattern(kFetchBytes, 5);
    if (!FtpPeerProcess::PutFile(site.path(), QStringLiteral("update/resource/big.swf"), content)) {
        state.SkipWithError("the site could not be written");
        return;
    }
    FtpPeerProcess server(site.path());
    if (!server.Start()) {
        state.SkipWithError("ftppeer.py did not start");
        return;
    }
    Utility::SetAppDirPathForTest(program.path());
    MyFtpNetWork ftp;
    PlainFtp plain;
    if (!LogIn(ftp, server.Port()) || !plain.Login(server.Port())) {
        state.SkipWithError("the log-in failed");
        return;
    }
    const QString landed = program.path() + QStringLiteral("/resource/big.swf");
    const QString plainPath = program.path() + QStringLiteral("/plain.swf");
    std::vector<double> ratios, clientMs, socketMs;
    bool clientFirst = false;
    for (auto _ : state) {
        double client = 0;
        double socket = 0;
        const auto runClient = [&] { client = FetchThroughClient(ftp, QStringLiteral("big.swf")); };
        const auto runSocket = [&] {
            const Clock::time_point start = Clock::now();
            socket = plain.Fetch("big.swf", plainPath) == kFetchBytes ? MsSince(start) : -1;
        };
        clientFirst = !clientFirst;
        if (clientFirst) {
            runClient();
            runSocket();
        } else {
            runSocket();
            runClient();
        }
        if (client < 0 || QFileInfo(landed).size() != kFetchBytes) {
            state.SkipWithError("the fetch through MyFtpNetWork failed");
            break;
        }
        if (socket < 0) {
            state.SkipWithError("the plain socket's fetch failed");
            break;
        }
        state.SetIterationTime((client + socket) / 1e3);
        ratios.push_back(client / socket);
        clientMs.push_back(client);
        socketMs.push_back(socket);
    }
    QFile landedFile(landed);
    if (ratios.size() > 0 && landedFile.open(QIODevice::ReadOnly) && landedFile.readAll() != content)
        state.SkipWithError("the fetched file differs from the server's");
    state.SetBytesProcessed(state.iterations() * kFetchBytes * 2);
    state.counters["client_ms"] = BenchStats::Median(clientMs);
    state.counters["socket_ms"] = BenchStats::Median(socketMs);
    BenchStats::SetRatioCounters(state, "x_socket", ratios);
    Utility::SetAppDirPathForTest(QString());
}

void BM_CheckFlashFiles(benchmark::State &state)
{
    QTemporaryDir program;
    Utility::SetAppDirPathForTest(program.path());
    std::vector<QByteArray> files;
    QByteArray manifest = "<list>";
    for (int i = 0; i < kCheckFiles; ++i) {
        files.push_back(Pattern(kCheckFileBytes, i));
        const QString name = QStringLiteral("pack/f%1.swf").arg(i, 3, 10, QLatin1Char('0'));
        if (!FtpPeerProcess::PutFile(program.path(), QStringLiteral("resource/") + name, files.back())) {
            state.SkipWithError("a file could not be written");
            return;
        }
        manifest += "<f path=\"resource/" + name.toUtf8() + "\" checksum=\"" +
                    QCryptographicHash::hash(files.back(), QCryptographicHash::Md5).toHex() + "\" size=\"" +
                    QByteArray::number(kCheckFileBytes) + "\"/>";
    }
    if (!FtpPeerProcess::PutFile(program.path(), QStringLiteral("Flash1.xml"), manifest + "</list>")) {
        state.SkipWithError("the manifest could not be written");
        return;
    }
    CFtpFlashDown down;
    if (!down.CheckFlashFiles(1)) { // also brings the files into the page cache
        state.SkipWithError("the package does not check complete");
        return;
    }
    std::vector<double> ratios, checkMs, memoryMs;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const bool complete = down.CheckFlashFiles(1);
        const double check = MsSince(start);
        start = Clock::now();
        int matches = 0;
        for (const QByteArray &bytes : files)
            matches += QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().size() == 32;
        const double memory = MsSince(start);
        if (!complete || matches != kCheckFiles) {
            state.SkipWithError("the check failed");
            break;
        }
        state.SetIterationTime((check + memory) / 1e3);
        ratios.push_back(check / memory);
        checkMs.push_back(check);
        memoryMs.push_back(memory);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kCheckFiles) * kCheckFileBytes * 2);
    state.counters["check_ms"] = BenchStats::Median(checkMs);
    state.counters["memory_ms"] = BenchStats::Median(memoryMs);
    BenchStats::SetRatioCounters(state, "x_memory", ratios);
    Utility::SetAppDirPathForTest(QString());
}

} // namespace

BENCHMARK(BM_FetchThroughMyFtpNetWork)
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFlashFiles)->Iterations(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The client's per-file lines ("Entry--Input file=...") would otherwise be printed at every fetch.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
