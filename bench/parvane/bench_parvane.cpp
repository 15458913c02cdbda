// The file-server path against references measured in the same run:
// FileDigest of a 256 MiB file against one MD5 call over the same bytes in
// memory ("x_memory_md5"), and 50 MiB up and down through the loopback file
// server against a plain loopback TCP copy of the same bytes ("x_tcp_copy").
#include "filetransclientmsghandle.h"
#include "md5.h"

#include "fileserverpeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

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

// A plain loopback TCP copy of the same bytes: one writer, one reader.
double TcpCopySeconds(const QByteArray &data)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QTcpSocket client;
    const auto t0 = std::chrono::steady_clock::now();
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    client.waitForConnected();
    server.waitForNewConnection(1000);
    QTcpSocket *peer = server.nextPendingConnection();
    qint64 received = 0;
    qint64 written = 0;
    while (received < data.size()) {
        if (written < data.size())
            written += client.write(data.constData() + written, qMin<qint64>(1 << 20, data.size() - written));
        client.waitForBytesWritten(0);
        if (peer->waitForReadyRead(10))
            received += peer->readAll().size();
    }
    return Seconds(t0);
}

void WaitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_FileServer50MiB(benchmark::State &state)
{
    const bool upload = state.range(0) == 1;
    QTemporaryDir dir;
    const QByteArray data = Pattern(50LL << 20);
    const QString path = dir.filePath("up.bin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        reference += TcpCopySeconds(data);
        FileServerPeer peer;
        peer.Listen();
        Owner owner;
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<CFileTransClientMsgHandle> h;
        if (upload) {
            const _SendFileInfo r = Record("up.bin", path.toUtf8(), data.size());
            h = std::make_unique<CFileTransClientMsgHandle>(&r, &owner,
                                                            CFileTransClientMsgHandle::kDirectionSend,
                                                            CFileTransClientMsgHandle::kModeFriend);
        } else {
            peer.SetDownload("down.bin", data);
            const _SendFileInfo r = Record("down.bin", "", data.size());
            h = std::make_unique<CFileTransClientMsgHandle>(&r, &owner,
                                                            CFileTransClientMsgHandle::kDirectionRecv,
                                                            CFileTransClientMsgHandle::kModeFriend);
            h->SetFileMd5("x", 0);
            h->SetRecvFileInfo(r, &owner);
        }
        h->SetFileServerIPPort("127.0.0.1", peer.Port());
        h->SartConnectFileServerThread();
        WaitFor([&] { return peer.ReleaseReceived() || owner.failed.load(); });
        const double s = Seconds(t0);
        measured += s;
        state.SetIterationTime(s);
        if (owner.failed.load())
            state.SkipWithError("the transfer failed");
        h.reset();
        QFile::remove(CRecvFileOper::GetRecvFolder("10001", false) + "/down.bin");
    }
    state.counters["x_tcp_copy"] = measured / reference;
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_FileServer50MiB)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("upload")
    ->UseManualTime()
    ->Iterations(1)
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
