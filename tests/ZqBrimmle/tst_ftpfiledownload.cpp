#include "core/ftpfiledownload.h"
#include "core/ftpmanager.h"

#include "BaseClass/utility.h"
#include "ftppeerprocess.h"
#include "scriptedftppeer.h"
#include "threadcount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 30000;
const char kWord[] = "appWord7x";

QStringList g_log;
QMutex g_logMutex;
QtMessageHandler g_previous = nullptr;

void Capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

QByteArray Bytes(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 13);
    return bytes;
}

QString Md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestFtpFileDownLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queueFetchesInIdOrderOnce();
    void destructionMidTransferJoinsAndCleansUp();
    void fetchedFileCountsOnlyWithItsChecksum();
    void linkFailureReportsEveryQueuedFile_data();
    void linkFailureReportsEveryQueuedFile();

private:
    QTemporaryDir m_dir;
    QString m_local;
    QMap<QString, QByteArray> m_files;
    std::unique_ptr<FtpPeerProcess> m_server;
};

void TestFtpFileDownLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString program = m_dir.filePath("program");
    m_local = m_dir.filePath("apps");
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(m_local));
    Utility::SetAppDirPathForTest(program);
    QSettings ini(program + "/loginMsg.ini", QSettings::IniFormat);
    ini.setValue(FtpFileDownLoad::kLoginKey, kWord);
    ini.sync();

    m_files.insert("slow.zip", Bytes(4 << 20, 's'));
    m_files.insert("a.zip", Bytes(1000, 'a'));
    m_files.insert("sub/b.zip", Bytes(2000, 'b'));
    m_files.insert("c.zip", Bytes(3000, 'c'));
    m_files.insert("current.zip", Bytes(500, 'd'));
    const QString root = m_dir.filePath("site");
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QVERIFY(FtpPeerProcess::PutFile(root, "update/ApplyTool/" + it.key(), it.value()));
    m_server = std::make_unique<FtpPeerProcess>(
        root, QStringList{"--app-login", kWord, "--throttle", QString::number(512 * 1024)});
    QVERIFY2(m_server->Start(), qPrintable(m_server->Output()));
    g_previous = qInstallMessageHandler(Capture);
}

void TestFtpFileDownLoad::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
    m_server.reset();
    Utility::SetAppDirPathForTest(QString());
    QMutexLocker lock(&g_logMutex);
    for (const QString &line : qAsConst(g_log))
        QVERIFY2(!line.contains(kWord), qPrintable(line));
}

// Progress comes from the downloader's queue thread and a thread's end from
// that thread; a QSignalSpy would append there while the test reads. These
// records are filled on the test's thread through queued calls.
struct ProgressRecord : QObject
{
    QList<QList<QVariant>> calls;
    explicit ProgressRecord(FtpFileDownLoad *down)
    {
        connect(
            down, &FtpFileDownLoad::FtpDownLoadDataTransferProgress, this,
            [this](int id, qlonglong done, qlonglong total) {
                calls << QList<QVariant>{id, done, total};
            },
            Qt::QueuedConnection);
    }
    bool isEmpty() const { return calls.isEmpty(); }
};

void TestFtpFileDownLoad::queueFetchesInIdOrderOnce()
{
    QVERIFY(FtpPeerProcess::PutFile(m_local, "current.zip", m_files.value("current.zip")));
    QVERIFY(FtpPeerProcess::PutFile(m_local, "c.zip", "an old copy"));
    const QString address = QStringLiteral("ftp://127.0.0.1:%1/update/ApplyTool").arg(m_server->Port());
    FtpFileDownLoad down(m_local, address);
    QSignalSpy finished(&down, &FtpFileDownLoad::FtpFileDownLoadFinish);
    ProgressRecord progress(&down);

    // The slow file keeps the queue busy while the others are added out of order.
    down.AddDownloadFile(10, "slow.zip", Md5(m_files.value("slow.zip")));
    QTRY_VERIFY2_WITH_TIMEOUT(
        !progress.isEmpty(),
        qPrintable(
            QStringLiteral("finished %1, retrs %2").arg(finished.count()).arg(m_server->Retrs().join(','))),
        kWaitMs);
    down.AddDownloadFile(13, "c.zip", Md5(m_files.value("c.zip")));
    down.AddDownloadFile(11, "a.zip", Md5(m_files.value("a.zip")));
    down.AddDownloadFile(12, "sub/b.zip", Md5(m_files.value("sub/b.zip")));
    down.AddDownloadFile(11, "a.zip", Md5(m_files.value("a.zip"))); // already queued
    down.AddDownloadFile(14, "missing.zip", Md5("missing"));
    down.AddDownloadFile(15, "current.zip", Md5(m_files.value("current.zip")));
    // Case counts: no copy, fetched or not, ever has this checksum.
    down.AddDownloadFile(16, "current.zip", Md5(m_files.value("current.zip")).toUpper());
    down.AddDownloadFile(17, "dir/..", QString());
    QCOMPARE(finished.count(), 2); // the current copy and the bad name, at once
    QCOMPARE(finished.at(0), (QList<QVariant>{15, true}));
    QCOMPARE(finished.at(1), (QList<QVariant>{17, false}));

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 8, kWaitMs);
    QList<QVariant> order;
    for (int i = 2; i < finished.count(); ++i)
        order << finished.at(i).at(0).toInt() << finished.at(i).at(1).toBool();
    QCOMPARE(order, (QList<QVariant>{10, true, 11, true, 12, true, 13, true, 14, false, 16, false}));
    QCOMPARE(m_server->Retrs(),
             (QStringList{"/update/ApplyTool/slow.zip", "/update/ApplyTool/a.zip",
                          "/update/ApplyTool/sub/b.zip", "/update/ApplyTool/c.zip",
                          "/update/ApplyTool/missing.zip", "/update/ApplyTool/current.zip"}));
    for (const QString &name : {"slow.zip", "a.zip", "sub/b.zip", "c.zip"}) {
        const QString local = m_local + "/" + name.section('/', -1);
        QCOMPARE(ReadAll(local), m_files.value(name));
        QVERIFY2(QFileInfo(local).isExecutable(), qPrintable(name)); // checked, so it may run
    }
    QVERIFY(!QFileInfo::exists(m_local + "/missing.zip"));
    QVERIFY(!QFileInfo::exists(m_local + "/current.zip"));
    for (const QList<QVariant> &args : qAsConst(progress.calls))
        QVERIFY(args.at(1).toLongLong() <= args.at(2).toLongLong());
}

void TestFtpFileDownLoad::destructionMidTransferJoinsAndCleansUp()
{
    QFile::remove(m_local + "/slow.zip");
    const QString address = QStringLiteral("ftp://127.0.0.1:%1/update/ApplyTool").arg(m_server->Port());
    const int threadsBefore = ProcessThreadCount();
    auto down = std::make_unique<FtpFileDownLoad>(m_local, address);
    ProgressRecord progress(down.get());
    down->AddDownloadFile(20, "slow.zip", QString());
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), kWaitMs);
    QVERIFY(progress.calls.last().at(1).toLongLong() < m_files.value("slow.zip").size());
    QVERIFY(ProcessThreadCount() >= threadsBefore + 2); // the queue and the progress thread
    down.reset();
    // Both are joined before the destructor returns.
    QCOMPARE(ProcessThreadCount(), threadsBefore);
    QVERIFY(!QFileInfo::exists(m_local + "/slow.zip"));
}

void TestFtpFileDownLoad::fetchedFileCountsOnlyWithItsChecksum()
{
    const QString address = QStringLiteral("ftp://127.0.0.1:%1/update/ApplyTool").arg(m_server->Port());
    const QString local = m_local + "/a.zip";
    QFile::remove(local);
    FtpFileDownLoad down(m_local, address);
    QSignalSpy finished(&down, &FtpFileDownLoad::FtpFileDownLoadFinish);
    const int retrsBefore = m_server->Retrs().size();

    // The list names other bytes than the server's: not kept, and never runnable.
    down.AddDownloadFile(40, "a.zip", Md5("what the list names"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.at(0), (QList<QVariant>{40, false}));
    QVERIFY(!QFileInfo::exists(local));
    // An empty checksum matches nothing either.
    down.AddDownloadFile(41, "a.zip", QString());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWaitMs);
    QCOMPARE(finished.at(1), (QList<QVariant>{41, false}));
    QVERIFY(!QFileInfo::exists(local));

    // The next check fetches it again, and a copy with its checksum counts and may run.
    down.AddDownloadFile(42, "a.zip", Md5(m_files.value("a.zip")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, kWaitMs);
    QCOMPARE(finished.at(2), (QList<QVariant>{42, true}));
    QCOMPARE(ReadAll(local), m_files.value("a.zip"));
    QVERIFY(QFileInfo(local).isExecutable());
    QCOMPARE(m_server->Retrs().size() - retrsBefore, 3);
}

void TestFtpFileDownLoad::linkFailureReportsEveryQueuedFile_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("log-in refused") << 0;
    QTest::newRow("link lost") << 1; // the server drops both connections mid-transfer
    QTest::newRow("folder refused") << 2;
}

void TestFtpFileDownLoad::linkFailureReportsEveryQueuedFile()
{
    QFETCH(int, failure);
    const bool loginRefused = failure == 0;
    const QStringList names{"x1.zip", "x2.zip", "x3.zip"};
    // A refused log-in on a real server, which then refuses every command; a link lost on the scripted one.
    QTemporaryDir site;
    std::unique_ptr<FtpPeerProcess> server;
    ScriptedFtpPeer peer;
    quint16 port = 0;
    if (loginRefused) {
        for (const QString &name : names)
            QVERIFY(FtpPeerProcess::PutFile(site.path(), "update/ApplyTool/" + name, Bytes(5000, 'x')));
        server = std::make_unique<FtpPeerProcess>(site.path(), QStringList{"--refuse-login"});
        QVERIFY2(server->Start(), qPrintable(server->Output()));
        port = server->Port();
    } else {
        // Files the server would hand over by their full path, even without the folder.
        QVERIFY(peer.Listen());
        for (const QString &name : names)
            peer.SetFile("/update/ApplyTool/" + name.toLatin1(), Bytes(5000, 'x'));
        if (failure == 1)
            peer.SetDataMode(ScriptedFtpPeer::DataMode::CutMidway);
        else
            peer.SetReply("CWD", "550 No such folder.\r\n");
        port = peer.Port();
    }
    QTemporaryDir local;
    FtpFileDownLoad down(local.path(), QStringLiteral("ftp://127.0.0.1:%1/update/ApplyTool").arg(port));
    QSignalSpy finished(&down, &FtpFileDownLoad::FtpFileDownLoadFinish);
    // Added in id order: the queue thread may take the first file before the next is added, and the
    // order of the queue itself is shown by queueFetchesInIdOrderOnce.
    down.AddDownloadFile(1, names.at(0), QString());
    down.AddDownloadFile(2, names.at(1), QString());
    down.AddDownloadFile(3, names.at(2), QString());

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, kWaitMs);
    QList<QVariant> reports;
    for (const QList<QVariant> &args : qAsConst(finished))
        reports << args.at(0).toInt() << args.at(1).toBool();
    QCOMPARE(reports, (QList<QVariant>{1, false, 2, false, 3, false}));
    QCOMPARE(QDir(local.path()).entryList(QDir::Files), QStringList());
    if (loginRefused)
        QCOMPARE(server->Retrs(), QStringList());
    else
        QCOMPARE(peer.Verbs().count("RETR"), failure == 1 ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestFtpFileDownLoad)
#include "tst_ftpfiledownload.moc"
