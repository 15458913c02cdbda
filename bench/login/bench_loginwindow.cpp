// Start to main window of the release client against the loopback demo
// servers (as scripts/run starts them), with its reference from the same
// run: the moment the automatic login starts, which its 500 ms timer sets.
// Each run starts the client afresh (its own HOME, the demo account stored
// with automatic login, so every run is a first login) and reads, from the
// client's log as it is written, when the automatic login starts and when
// the main window shows. Goal: the window within 300 ms of the automatic
// login's start. Run it under a display (xvfb-run): it starts the peer's
// tray stand-in, since without a tray the client waits on a notice before
// its main window shows.
//
//   bench_loginwindow [--client PATH] [--peer PATH] [--runs N] [--port-offset N]

#include "democlient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

constexpr char kAutoLoginLine[] = "Automatic login starts";
constexpr char kWindowLine[] = "Main window shown after the login answer";
constexpr int kGoalAfterAutoLoginMs = 300;
constexpr int kRunTimeoutMs = 30000;
constexpr int kPollMs = 2;

// What the client's log files gained since the offsets were taken.
class LogTail
{
public:
    explicit LogTail(const QString &folder) : m_folder(folder)
    {
        for (const QFileInfo &file : Files())
            m_offsets.insert(file.fileName(), file.size());
    }

    QByteArray Next()
    {
        QByteArray grown;
        for (const QFileInfo &info : Files()) {
            qint64 &offset = m_offsets[info.fileName()];
            if (info.size() <= offset)
                continue;
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
                continue;
            const QByteArray bytes = file.readAll();
            offset += bytes.size();
            grown += bytes;
        }
        return grown;
    }

private:
    QFileInfoList Files() const { return QDir(m_folder).entryInfoList({"*.log"}, QDir::Files); }

    QString m_folder;
    QMap<QString, qint64> m_offsets;
};

struct Run
{
    qint64 autoLoginMs = -1;
    qint64 windowMs = -1;
};

Run StartClientOnce(const QString &client, const QString &peer, QTextStream &out)
{
    Run run;
    QTemporaryDir home;
    const QProcessEnvironment env = democlient::MakeHome(home.path());
    if (!home.isValid() || !democlient::RememberDemoAccount(peer, env, home.path())) {
        out << "bench_loginwindow: storing the demo account failed\n";
        return run;
    }
    LogTail log(QFileInfo(client).absolutePath() + "/Log");
    QProcess zq;
    zq.setProcessEnvironment(env);
    zq.setProcessChannelMode(QProcess::MergedChannels);
    zq.setStandardOutputFile(home.path() + "/ZqClient.out");
    QElapsedTimer clock;
    clock.start();
    zq.start(client, {"1"});
    if (!zq.waitForStarted(10000)) {
        out << "bench_loginwindow: the client did not start: " << zq.errorString() << "\n";
        return run;
    }
    QByteArray text;
    while (run.windowMs < 0 && clock.elapsed() < kRunTimeoutMs && zq.state() != QProcess::NotRunning) {
        text += log.Next();
        if (run.autoLoginMs < 0 && text.contains(kAutoLoginLine))
            run.autoLoginMs = clock.elapsed();
        if (run.windowMs < 0 && text.contains(kWindowLine))
            run.windowMs = clock.elapsed();
        QThread::msleep(kPollMs);
        zq.waitForFinished(0);
    }
    democlient::Stop(zq);
    if (run.windowMs < 0)
        out << "bench_loginwindow: no main window within " << kRunTimeoutMs << " ms\n"
            << democlient::ReadFile(home.path() + "/ZqClient.out").right(2000);
    return run;
}

qint64 Median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QString Figure(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("median %1 ms (range %2 .. %3)")
        .arg(Median(values))
        .arg(values.first())
        .arg(values.last());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString client = democlient::Argument(args, "--client", QStringLiteral(ZQ_LOGIN_CLIENT));
    const QString peer = democlient::Argument(args, "--peer", QStringLiteral(ZQ_LOGIN_PEER));
    const int runs = qBound(1, democlient::Argument(args, "--runs", "7").toInt(), 100);
    const int portOffset = qBound(0, democlient::Argument(args, "--port-offset", "0").toInt(), 40000);
    QTextStream out(stdout);

    QTemporaryDir serverHome;
    QString error;
    if (!serverHome.isValid() || !democlient::WriteServerSettings(client, portOffset, error)) {
        out << "bench_loginwindow: " << error << "\n";
        return 1;
    }
    const QString peerLog = serverHome.path() + "/zqpeer.log";
    const QProcessEnvironment serverEnv = democlient::MakeHome(serverHome.path());
    QProcess servers;
    if (!democlient::StartServers(servers, peer, serverEnv, peerLog, portOffset)) {
        out << "bench_loginwindow: the demo servers did not start (ports in use?)\n"
            << democlient::ReadFile(peerLog);
        return 1;
    }
    QProcess tray;
    democlient::StartTray(tray, peer, serverEnv, serverHome.path() + "/tray.log");
    if (serverEnv.value("DISPLAY").isEmpty())
        out << "bench_loginwindow: no display: the client waits on its no-tray notice (run under xvfb-run)\n";

    QList<qint64> autoLogin, window, afterAutoLogin;
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg("run", 4)
               .arg("auto-login ms", 14)
               .arg("window ms", 10)
               .arg("window - auto-login ms", 22);
    for (int i = 1; i <= runs; ++i) {
        const Run run = StartClientOnce(client, peer, out);
        if (run.autoLoginMs < 0 || run.windowMs < 0) {
            democlient::Stop(tray);
            democlient::Stop(servers);
            return 1;
        }
        autoLogin << run.autoLoginMs;
        window << run.windowMs;
        afterAutoLogin << run.windowMs - run.autoLoginMs;
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(i, 4)
                   .arg(run.autoLoginMs, 14)
                   .arg(run.windowMs, 10)
                   .arg(run.windowMs - run.autoLoginMs, 22);
        out.flush();
    }
    democlient::Stop(tray);
    democlient::Stop(servers);

    const QByteArray load = democlient::ReadFile("/proc/loadavg").trimmed();
    out << "start to main window:            " << Figure(window) << "\n"
        << "reference, start to auto-login:  " << Figure(autoLogin) << "\n"
        << "main window after the auto-login: " << Figure(afterAutoLogin) << "; goal at most "
        << kGoalAfterAutoLoginMs
        << " ms: " << (Median(afterAutoLogin) <= kGoalAfterAutoLoginMs ? "met" : "missed") << "\n"
        << "ratio window / auto-login (medians): "
        << QString::number(double(Median(window)) / double(qMax<qint64>(1, Median(autoLogin))), 'f', 2)
        << "\n"
        << "load average: " << load << "\n";
    return 0;
}
