// Waves of hostile links against the peer-to-peer endpoint, and the memory
// the endpoint holds through them. The endpoint runs in a child process of
// its own (this program started with --endpoint, in a home of its own), so
// that its resident memory is its own. Each wave opens N UDT links to the
// endpoint's port from one local port, links that never offer a file, holds
// them, closes them, and waits for the endpoint to settle; the endpoint's
// resident memory is read from /proc before the first wave (idle), at its
// highest through each wave (every 20 ms), and after each wave.
//
//   p2p_link_waves [--links N] [--waves W] [--hold S] [--settle S]
#include "p2ptestendpoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int Option(const QStringList &args, const QString &name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

/** @brief The endpoint: prints its port, then lives until its standard input ends. */
int RunEndpoint(const QString &home)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    P2PTestEndpoint endpoint(100001, home, P2PTimings());
    if (!endpoint.recv.IsReady())
        return 1;
    quint32 address = 0;
    quint16 port = 0;
    endpoint.recv.GetRecvServerAddr(address, port);
    std::printf("PORT %u\n", unsigned(port));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

/** @brief Resident memory of process @p pid in MiB, -1 when it cannot be read. */
double ResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

/** @brief Reads a process's resident memory every 20 ms on a thread of its own and keeps the highest. */
class PeakSampler
{
public:
    explicit PeakSampler(qint64 pid) : m_pid(pid), m_thread([this] { Run(); }) {}
    ~PeakSampler()
    {
        m_stop = true;
        m_thread.join();
    }
    /** @brief The highest since the last call. */
    double Take() { return m_peak.exchange(ResidentMiB(m_pid)); }

private:
    void Run()
    {
        while (!m_stop) {
            const double now = ResidentMiB(m_pid);
            double seen = m_peak.load();
            while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const qint64 m_pid;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

/** @brief Opens @p count links to 127.0.0.1:@p port from one local port; the sockets. */
std::vector<UDTSOCKET> OpenLinks(int count, quint16 port)
{
    std::vector<UDTSOCKET> links;
    sockaddr_in local;
    std::memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in peer = local;
    peer.sin_port = htons(port);
    for (int i = 0; i < count; ++i) {
        const UDTSOCKET s = UDT::socket(AF_INET, SOCK_STREAM, 0);
        bool reuse = true;
        bool blocking = false;
        UDT::setsockopt(s, 0, UDT_REUSEADDR, &reuse, sizeof reuse);
        UDT::setsockopt(s, 0, UDT_RCVSYN, &blocking, sizeof blocking);
        if (UDT::bind(s, reinterpret_cast<sockaddr *>(&local), sizeof local) == UDT::ERROR) {
            UDT::close(s);
            continue;
        }
        if (i == 0) {
            int length = sizeof local;
            UDT::getsockname(s, reinterpret_cast<sockaddr *>(&local), &length);
        }
        if (UDT::connect(s, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == UDT::ERROR) {
            UDT::close(s);
            continue;
        }
        links.push_back(s);
    }
    return links;
}

/** @brief Waits until no link is connecting any more (bounded); the links that were ever connected. */
int Settled(const std::vector<UDTSOCKET> &links)
{
    const auto until = Clock::now() + std::chrono::seconds(30);
    std::vector<bool> up(links.size(), false);
    for (;;) {
        int connecting = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            const UDTSTATUS state = UDT::getsockstate(links[i]);
            connecting += state == CONNECTING ? 1 : 0;
            // A link the endpoint dropped at once shows broken, no longer connected.
            up[i] = up[i] || state == CONNECTED || state == BROKEN;
        }
        if (connecting == 0 || Clock::now() > until)
            return int(std::count(up.begin(), up.end(), true));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void CloseLinks(const std::vector<UDTSOCKET> &links)
{
    linger off;
    off.l_onoff = 0;
    off.l_linger = 0;
    for (UDTSOCKET s : links) {
        UDT::setsockopt(s, 0, UDT_LINGER, &off, sizeof off);
        UDT::close(s);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--endpoint")))
        return RunEndpoint(qEnvironmentVariable("HOME"));
    const int count = Option(args, QStringLiteral("--links"), 1000);
    const int waves = Option(args, QStringLiteral("--waves"), 3);
    const int hold = Option(args, QStringLiteral("--hold"), 10);
    const int settle = Option(args, QStringLiteral("--settle"), 20);

    QTemporaryDir home;
    QProcess endpoint;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    endpoint.setProcessEnvironment(env);
    endpoint.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endpoint.start(app.applicationFilePath(), {QStringLiteral("--endpoint")});
    if (!endpoint.waitForStarted() || !endpoint.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the endpoint did not start\n");
        return 1;
    }
    const QByteArray line = endpoint.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        std::fprintf(stderr, "the endpoint said: %s\n", line.constData());
        return 1;
    }
    const quint16 port = quint16(line.mid(5).toUInt());
    const qint64 pid = endpoint.processId();

    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double idle = ResidentMiB(pid);
    std::printf("endpoint idle: %.1f MiB\n", idle);
    std::printf("%-6s %-10s %-14s %-14s %s\n", "wave", "connected", "peak", "after", "after - idle");
    UDT::startup();
    PeakSampler sampler(pid);
    for (int wave = 1; wave <= waves; ++wave) {
        sampler.Take();
        const std::vector<UDTSOCKET> links = OpenLinks(count, port);
        const int connected = Settled(links);
        std::this_thread::sleep_for(std::chrono::seconds(hold));
        CloseLinks(links);
        std::this_thread::sleep_for(std::chrono::seconds(settle));
        const double peak = sampler.Take();
        const double after = ResidentMiB(pid);
        std::printf("%-6d %-10d %-14.1f %-14.1f %.1f\n", wave, connected, peak, after, after - idle);
        std::fflush(stdout);
    }
    UDT::cleanup();
    endpoint.closeWriteChannel();
    if (!endpoint.waitForFinished(30000)) {
        endpoint.kill();
        endpoint.waitForFinished(5000);
    }
    return 0;
}
