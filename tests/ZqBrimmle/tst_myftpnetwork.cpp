/*
 * Runs MyFtpNetWork against FTP servers on the local machine and checks its signals, the commands
 * it sends and the files it leaves. ScriptedFtpPeer gives chosen replies and records commands,
 * while FtpPeerProcess serves a real folder. A download test logs in, waits for the InitFtpSever
 * results and then calls StartFileDown, whose return value tells only whether the fetch began; the
 * outcome comes later through FileDownFinish as the name and a failed flag. Spies are created
 * before the call they watch, so no early signal is missed.
 */
#include "core/myftpnetwork.h"

#include "BaseClass/utility.h"
#include "ftpclient.h"
#include "ftppeerprocess.h"
#include "scriptedftppeer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;

QUrl SiteUrl(quint16 port)
{
    return QUrl(QStringLiteral("ftp://anonymous@127.0.0.1:%1/update/resource/").arg(port));
}

// Gives repeatable content that differs by seed: 'a' yields 97, 104, 111 and so on, wrapped to a
// byte. As 7 and 256 share no factor, the pattern repeats only after 256 bytes, so content shifted
// by a few bytes does not compare equal.
QByteArray Bytes(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QList<int> Results(const QSignalSpy &spy)
{
    QList<int> results;
    for (const QList<QVariant> &args : spy)
        results << int(args.at(0).value<FTP_RESULT>());
    return results;
}

/** @brief Logs in and waits until the folder change reported; true when all three succeeded. */
bool LogIn(MyFtpNetWork &ftp, quint16 port)
{
    QSignalSpy init(&ftp, &MyFtpNetWork::InitFtpSever);
    if (!ftp.LoginFtpSever(SiteUrl(port)))
        return false;
    // At most 200 waits of 100 ms, 20 seconds in all; wait() returns early when a signal comes. A
    // login that fails at an earlier step does not reach three results and so uses up the whole
    // time before false is returned.
    for (int i = 0; i < 200 && init.count() < 3; ++i)
        init.wait(100);
    return Results(init) == QList<int>{FTP_READY, FTP_READY, FTP_READY};
}

} // namespace

// QtTest calls init() before and cleanup() after every test function and every data row, so no row
// sees the files of another. A slot ending in _data fills the table that the slot of the same name
// reads with QFETCH.
class TestMyFtpNetWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void badUrlSendsNothing_data();
    void badUrlSendsNothing();
    void failedStepsReportTheirStep_data();
    void failedStepsReportTheirStep();
    void batchAddsUpAndLandsBelowResource();
    void chineseNameGoesAsGbk();
    void secondStartReplacesTheFirst();
    void failedFetchLeavesNoFile_data();
    void failedFetchLeavesNoFile();
    void unsafeNamesSendNothing_data();
    void unsafeNamesSendNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies one level below m_dir, so a download that climbed one level out of the program folder
    // would still land where a test can see it.
    QString m_program;
};

void TestMyFtpNetWork::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_program = m_dir->filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(m_program));
    Utility::SetAppDirPathForTest(m_program);
}

void TestMyFtpNetWork::cleanup()
{
    // Replaced before reset() deletes the folder, so the setting does not name a folder that is
    // gone.
    Utility::SetAppDirPathForTest(QString());
    m_dir.reset();
}

void TestMyFtpNetWork::badUrlSendsNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("http") << "http://127.0.0.1:%1/update/resource/";
    QTest::newRow("invalid") << "ftp://127.0.0.1:%1:x/[bad";
}

void TestMyFtpNetWork::badUrlSendsNothing()
{
    QFETCH(QString, url);
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    MyFtpNetWork ftp;
    QSignalSpy init(&ftp, &MyFtpNetWork::InitFtpSever);
    // Must be announced before the call: QtTest matches the message when it arrives, and the test
    // also fails if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Ftp Login Url Error, strUrl=")));
    QVERIFY(!ftp.LoginFtpSever(QUrl(url.arg(peer.Port()))));
    // Sockets work through the event loop, so a connection would show only after it has run;
    // checking at once would prove nothing.
    QTest::qWait(300);
    QCOMPARE(peer.Connections(), 0);
    QCOMPARE(init.count(), 0);
}

void TestMyFtpNetWork::failedStepsReportTheirStep_data()
{
    // An empty verb stands for the refused connection, where no peer listens. Each result list
    // ends with the step that failed: a 530 to PASS gives FTP_READY for the connection and then
    // FTP_LOGIN_FAIL, with no entry for the folder change.
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("results");
    QTest::newRow("refused connection") << QByteArray() << QByteArray() << QList<int>{FTP_CONNECT_FAIL};
    QTest::newRow("530 on PASS") << QByteArray("PASS") << QByteArray("530 Login incorrect.\r\n")
                                 << QList<int>{FTP_READY, FTP_LOGIN_FAIL};
    QTest::newRow("550 on CWD") << QByteArray("CWD") << QByteArray("550 No such folder.\r\n")
                                << QList<int>{FTP_READY, FTP_READY, FTP_CD_FAIL};
}

void TestMyFtpNetWork::failedStepsReportTheirStep()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, results);
    ScriptedFtpPeer peer;
    quint16 port = 0;
    if (verb.isEmpty()) {
        QTcpServer closed; // a port nobody listens on once it is closed
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    } else {
        QVERIFY(peer.Listen());
        peer.SetReply(verb, reply);
        port = peer.Port();
    }
    MyFtpNetWork ftp;
    QSignalSpy init(&ftp, &MyFtpNetWork::InitFtpSever);
    // True even though these rows fail, since it says only that the URL was taken; the failed step
    // is reported later by signal.
    QVERIFY(ftp.LoginFtpSever(SiteUrl(port)));
    QTRY_COMPARE_WITH_TIMEOUT(init.count(), results.size(), kWaitMs);
    QTest::qWait(200); // nothing more is reported after the failed step
    QCOMPARE(Results(init), results);

    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("x.swf"), 1), FTP_NOT_READY);
    QVERIFY(!QFileInfo::exists(m_program + "/resource/x.swf"));
    QVERIFY(!peer.Verbs().contains("RETR"));
}

// Downloads 400 and 600 bytes against a batch total of 1000. Progress goes out through CurFileSize
// while the sum is below the total, and the report that reaches it goes out through AllFileFinish
// instead.
void TestMyFtpNetWork::batchAddsUpAndLandsBelowResource()
{
    QTemporaryDir root;
    const QByteArray first = Bytes(400, 'a');
    const QByteArray second = Bytes(600, 'b');
    QVERIFY(FtpPeerProcess::PutFile(root.path(), "update/resource/a/b.swf", first));
    QVERIFY(FtpPeerProcess::PutFile(root.path(), "update/resource/c.swf", second));
    FtpPeerProcess server(root.path());
    QVERIFY2(server.Start(), qPrintable(server.Output()));

    MyFtpNetWork ftp;
    QVERIFY(LogIn(ftp, server.Port()));
    QSignalSpy finished(&ftp, &MyFtpNetWork::FileDownFinish);
    QSignalSpy current(&ftp, &MyFtpNetWork::CurFileSize);
    QSignalSpy all(&ftp, &MyFtpNetWork::AllFileFinish);
    ftp.SetDownFlag(1000);
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("a/b.swf"), 1), FTP_DOWN_START);
    // The second file waits for the first to finish, since a new start replaces a running fetch.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("c.swf"), 1), FTP_DOWN_START);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWaitMs);

    QCOMPARE(finished.at(0), (QList<QVariant>{QStringLiteral("a/b.swf"), false}));
    QCOMPARE(finished.at(1), (QList<QVariant>{QStringLiteral("c.swf"), false}));
    QCOMPARE(ReadAll(m_program + "/resource/a/b.swf"), first);
    QCOMPARE(ReadAll(m_program + "/resource/c.swf"), second);
    QVERIFY(!current.isEmpty());
    ulong last = 0;
    for (const QList<QVariant> &args : current) {
        const ulong bytes = args.at(0).value<ulong>();
        QVERIFY2(bytes >= last && bytes < 1000, qPrintable(QString::number(bytes)));
        last = bytes;
    }
    QVERIFY(last >= 400); // the first file's bytes count for the batch
    QCOMPARE(all.count(), 1);
    QCOMPARE(all.at(0).at(0).value<ulong>(), 1000ul);

    // The counters start again from 0: with no total set, the first report ends the batch.
    QSignalSpy progress(ftp.Client(), &FtpClient::dataTransferProgress);
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("c.swf"), 1), FTP_DOWN_START);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, kWaitMs);
    QCOMPARE(all.count(), 2);
    // The first progress report's byte count is also the batch sum, because the counter began at
    // 0. A counter that kept its old value would give 1000 more.
    QCOMPARE(all.at(1).at(0).value<ulong>(), ulong(progress.first().at(0).toLongLong()));
    QCOMPARE(server.Retrs(),
             (QStringList{"/update/resource/a/b.swf", "/update/resource/c.swf", "/update/resource/c.swf"}));
}

void TestMyFtpNetWork::chineseNameGoesAsGbk()
{
    // The name takes six bytes before the dot in UTF-8 and four in GBK, so the two forms cannot be
    // confused in the recorded RETR. The dot also ends the last hex escape; a hex digit there
    // would be read as part of it.
    const QString name = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87.swf"); // two Chinese characters
    const QByteArray gbk("\xD6\xD0\xCE\xC4.swf");
    const QByteArray content("chinese flash");
    {
        ScriptedFtpPeer peer;
        QVERIFY(peer.Listen());
        peer.SetFile(gbk, content);
        MyFtpNetWork ftp;
        QVERIFY(LogIn(ftp, peer.Port()));
        QSignalSpy finished(&ftp, &MyFtpNetWork::FileDownFinish);
        QCOMPARE(ftp.StartFileDown(QString(), name, 1), FTP_DOWN_START);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
        QCOMPARE(finished.first(), (QList<QVariant>{name, false}));
        QVERIFY(peer.Commands().contains("RETR " + gbk));
        QCOMPARE(ReadAll(m_program + "/resource/" + name), content);
        QCOMPARE(ftp.FromSpecialEncoding(ftp.ToSpecialEncoding(name)), name);
    }
    // A real server that decodes names as GBK finds the file by those bytes.
    QTemporaryDir root;
    // The added mark makes the content differ from the first half's, which left a file at the same
    // local path. Without it the last comparison could pass on that old file.
    QVERIFY(FtpPeerProcess::PutFile(root.path(), "update/resource/" + name, content + "!"));
    FtpPeerProcess server(root.path());
    QVERIFY2(server.Start(), qPrintable(server.Output()));
    MyFtpNetWork ftp;
    QVERIFY(LogIn(ftp, server.Port()));
    QSignalSpy finished(&ftp, &MyFtpNetWork::FileDownFinish);
    QCOMPARE(ftp.StartFileDown(QString(), name, 1), FTP_DOWN_START);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.first(), (QList<QVariant>{name, false}));
    QCOMPARE(ReadAll(m_program + "/resource/" + name), content + "!");
}

void TestMyFtpNetWork::secondStartReplacesTheFirst()
{
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    peer.SetFile("a/b.swf", Bytes(5000, 'x'));
    peer.SetFile("c.swf", "second");
    MyFtpNetWork ftp;
    QVERIFY(LogIn(ftp, peer.Port()));
    QSignalSpy finished(&ftp, &MyFtpNetWork::FileDownFinish);
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("a/b.swf"), 1), FTP_DOWN_START);
    QTest::ignoreMessage(QtWarningMsg, "Current File is Down");
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("c.swf"), 1), FTP_DOWN_START);
    // Only the last report is checked, because the replaced fetch may report too. The isEmpty()
    // test has to come first, since last() needs a non-empty list.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0) == QStringLiteral("c.swf"),
                             kWaitMs);
    QCOMPARE(finished.last().at(1).toBool(), false);
    QCOMPARE(ReadAll(m_program + "/resource/c.swf"), QByteArray("second"));
    QVERIFY(!QFileInfo::exists(m_program + "/resource/a/b.swf")); // the replaced fetch left nothing
}

void TestMyFtpNetWork::failedFetchLeavesNoFile_data()
{
    // The numbers only select a case in the switch of failedFetchLeavesNoFile, so both must change
    // together.
    QTest::addColumn<int>("mode");
    QTest::newRow("550 on RETR") << 0;
    QTest::newRow("cut mid-transfer") << 1;
    QTest::newRow("data beyond SIZE") << 2;
    QTest::newRow("over-long reply line") << 3;
    QTest::newRow("endless reply") << 4;
    QTest::newRow("silent server") << 5;
}

void TestMyFtpNetWork::failedFetchLeavesNoFile()
{
    QFETCH(int, mode);
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    peer.SetFile("f.swf", Bytes(3000, 'f'));
    switch (mode) {
    case 0:
        peer.SetReply("RETR", "550 No such file.\r\n");
        break;
    case 1:
        peer.SetDataMode(ScriptedFtpPeer::DataMode::CutMidway);
        break;
    case 2:
        peer.SetDataMode(ScriptedFtpPeer::DataMode::Excess);
        break;
    case 3:
        peer.SetReply("SIZE", "213 " + QByteArray(5000, '1') + "\r\n");
        break;
    case 4:
        peer.SetEndlessReply("RETR");
        break;
    case 5:
        peer.SetReply("RETR", QByteArray());
        break;
    }
    MyFtpNetWork ftp;
    // Set before the login and far below kWaitMs, so a row in which the server falls silent ends
    // by the client's own timeout and not by the test's.
    ftp.Client()->SetTimeouts(1500, 1500);
    QVERIFY(LogIn(ftp, peer.Port()));
    QSignalSpy finished(&ftp, &MyFtpNetWork::FileDownFinish);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Ftp error:")));
    QCOMPARE(ftp.StartFileDown(QString(), QStringLiteral("f.swf"), 1), FTP_DOWN_START);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(finished.first(), (QList<QVariant>{QStringLiteral("f.swf"), true}));
    QVERIFY(!QFileInfo::exists(m_program + "/resource/f.swf"));
}

void TestMyFtpNetWork::unsafeNamesSendNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    // The expected warning tells which check refused the name: the first seven rows stop at the
    // local path, the last one only at the encoding.
    const QString unsafe = QStringLiteral("^MakeLocalPath: name refused");
    QTest::newRow("parent") << "../x" << unsafe;
    QTest::newRow("absolute") << "/etc/x" << unsafe;
    QTest::newRow("parent inside") << "a/../../x" << unsafe;
    QTest::newRow("backslash") << "a\\b" << unsafe;
    // Sent as it stands, this name would end the RETR line and put a DELE command on the next one.
    QTest::newRow("line break") << "x\r\nDELE y" << unsafe;
    QTest::newRow("empty part") << "a//x" << unsafe;
    QTest::newRow("empty") << "" << unsafe;
    // GBK has no "ő": the server would be asked for "x/?.swf".
    QTest::newRow("not in GBK") << QStringLiteral("x/\u0151.swf") << "^StartFileDown: name refused, GBK";
}

void TestMyFtpNetWork::unsafeNamesSendNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    MyFtpNetWork ftp;
    QVERIFY(LogIn(ftp, peer.Port()));
    // Counted after the login, whose own commands would otherwise be taken for traffic caused by
    // the name.
    const int before = peer.Commands().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(why));
    QCOMPARE(ftp.StartFileDown(QString(), name, 1), FTP_FILE_FAIL);
    QTest::qWait(200);
    QCOMPARE(peer.Commands().size(), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"program"});
    // This is where ../x and a/../../x would end up, seen from program/resource; the listing above
    // covers a name that climbs one level further.
    QVERIFY(!QFileInfo::exists(m_program + "/x"));
    QVERIFY(!QFileInfo::exists(m_program + "/resource")); // no folder, no file under the name
}

QTEST_GUILESS_MAIN(TestMyFtpNetWork)
#include "tst_myftpnetwork.moc"
