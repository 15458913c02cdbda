/*
 * Drives a CFtpFlashDown against scripted FTP servers on loopback addresses and checks what it
 * fetches, reports and leaves on disk. A typical test writes the settings and a manifest into a
 * temporary program folder, then calls GetFtpSeverInfo, LoginFtp, CheckFlashFiles and
 * SetDownFlashId. The manifest is computed from the right bytes, so a peer serving anything else
 * shows up as a checksum difference. Transfers run while the QTRY macros spin the event loop, and
 * results come back through signal spies, the captured log and the peer's command list.
 */
#include "core/cftpflashdown.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "ftpclient.h"
#include "scriptedftppeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper limit in milliseconds for a single wait. A QTRY macro returns as soon as its condition
// holds, so only a failing run takes this long.
constexpr int kWaitMs = 20000;

/** How the server lets a package down. */
enum Fault
{
    FileRefused,   // 550 for one file
    LinkLost,      // both connections drop mid-transfer
    WrongBytes,    // one file is not what the manifest's checksum says
    GreetingStalls // preliminary replies for ever in place of the greeting
};

// toHex() yields lower-case digits. WriteManifest relies on that when it upper-cases the sum to
// make a differing spelling.
QString Md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Creates missing parent folders and replaces an existing file. Returns false on a failed open or
// a short write; the QFile destructor closes the file, so the bytes are written out by the time
// the caller goes on.
bool Put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no manifest,
// setting or downloaded file carries over from one to the next.
class TestCFtpFlashDown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noManifestIsComplete();
    void changedFileRefetchesThePackage();
    void checksumCaseAndUnsafeKeysAreDifferences();
    void percentagesOfTheManifestTotal();
    void missingSettingsAreLogged();
    void failedPackageCompletesOnRetry_data();
    void failedPackageCompletesOnRetry();
    void packageEndedBeforeItsStartRan();
    void loginTriesTheAddressesInOrder_data();
    void loginTriesTheAddressesInOrder();
    void portOutsideTheRangeIsTwentyOne_data();
    void portOutsideTheRangeIsTwentyOne();
    void refusedNameIsNeverAskedFor_data();
    void refusedNameIsNeverAskedFor();

private:
    void WriteIni(const QVariant &port, const QString &host = "127.0.0.1", int fus = 0);
    void WriteManifest(int id, const QMap<QString, QByteArray> &files, bool upper = false);

    // Owns the folder on disk: resetting the pointer deletes it with everything the test put
    // there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A subfolder of m_dir, so that a file landing one level above the program folder would still
    // be inside the temporary directory.
    QString m_program;
};

void TestCFtpFlashDown::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = m_dir->filePath("program");
    QVERIFY(QDir().mkpath(m_program));
    Utility::SetAppDirPathForTest(m_program);
}

void TestCFtpFlashDown::cleanup()
{
    // The path override is withdrawn before the folder goes, so the application path does not
    // point at a deleted directory.
    Utility::SetAppDirPathForTest(QString());
    m_dir.reset();
}

// The port is a QVariant so that a test can store a real port number or text such as "ftp".
void TestCFtpFlashDown::WriteIni(const QVariant &port, const QString &host, int fus)
{
    QSettings ini(m_program + "/loginMsg.ini", QSettings::IniFormat);
    ini.setValue(CFtpFlashDown::kHostKey, host);
    ini.setValue(CFtpFlashDown::kPortKey, port);
    ini.setValue(CFtpFlashDown::kFusKey, fus);
    ini.sync();
}

// Checksum and size come from the same bytes. Keys are relative to "resource/", which is added
// here, while the server is asked for the bare key. They go into the XML unescaped, so a key must
// not contain quotes, ampersands or angle brackets.
void TestCFtpFlashDown::WriteManifest(int id, const QMap<QString, QByteArray> &files, bool upper)
{
    QByteArray xml = "<list>";
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString sum = upper ? Md5(it.value()).toUpper() : Md5(it.value());
        xml += "<f path=\"resource/" + it.key().toUtf8() + "\" checksum=\"" + sum.toLatin1() + "\" size=\"" +
               QByteArray::number(it.value().size()) + "\"/>";
    }
    QVERIFY(Put(m_program + QStringLiteral("/Flash%1.xml").arg(id), xml + "</list>"));
}

void TestCFtpFlashDown::noManifestIsComplete()
{
    CFtpFlashDown down;
    QVERIFY(down.CheckFlashFiles(9));
    QVERIFY(!down.SetDownFlashId(9)); // nothing to fetch
}

void TestCFtpFlashDown::changedFileRefetchesThePackage()
{
    const QMap<QString, QByteArray> files{{"b.swf", QByteArray(3000, 'b')},
                                          {"a/x.swf", QByteArray(2000, 'x')},
                                          {"c.swf", QByteArray(1000, 'c')}};
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        peer.SetFile(it.key().toUtf8(), it.value());
        QVERIFY(Put(m_program + "/resource/" + it.key(), it.value()));
    }
    // The port is known only once the peer listens, so the settings are written after Listen().
    WriteIni(peer.Port());
    WriteManifest(1, files);
    QByteArray changed = files.value("c.swf");
    // One byte changes and the length stays 1000, so the size alone cannot reveal the difference.
    changed[500] = 'Z';
    QVERIFY(Put(m_program + "/resource/c.swf", changed));

    CFtpFlashDown down;
    QSignalSpy finished(&down, &CFtpFlashDown::FileDownFinish);
    QSignalSpy percent(&down, &CFtpFlashDown::FileDownCurSize);
    QSignalSpy errors(&down, &CFtpFlashDown::FileDownError);
    QVERIFY(down.GetFtpSeverInfo());
    QVERIFY(!down.SetDownFlashId(1)); // not checked yet
    // Finding the difference is what lets SetDownFlashId(1) succeed below, after the same call was
    // turned down just before.
    QVERIFY(!down.CheckFlashFiles(1));
    QVERIFY(down.LoginFtp());
    QVERIFY(down.SetDownFlashId(1));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QCOMPARE(errors.count(), 0);

    QList<QByteArray> retrs;
    for (const QByteArray &command : peer.Commands()) {
        if (command.startsWith("RETR "))
            retrs << command.mid(5);
    }
    // Only c.swf differs, yet all three are fetched, in key order: "a/x.swf" sorts before "b.swf"
    // although it was listed second above.
    QCOMPARE(retrs, (QList<QByteArray>{"a/x.swf", "b.swf", "c.swf"}));
    // Starting at -1 lets a first report of 0 pass. Percentages may repeat but not fall, and they
    // stay below 100; completion is told by FileDownFinish alone.
    int last = -1;
    for (const QList<QVariant> &args : percent) {
        QVERIFY(args.at(0).toInt() >= last && args.at(0).toInt() < 100);
        last = args.at(0).toInt();
    }
    QVERIFY(down.CheckFlashFiles(1));
}

void TestCFtpFlashDown::checksumCaseAndUnsafeKeysAreDifferences()
{
    const QByteArray bytes("flash");
    QVERIFY(Put(m_program + "/resource/a.swf", bytes));
    CFtpFlashDown down;
    // The bytes on disk match, and only the letter case of the sum differs, so the comparison has
    // to be case-sensitive.
    WriteManifest(2, {{"a.swf", bytes}}, true);
    QVERIFY(!down.CheckFlashFiles(2));
    // The same object now has to return true, which it can only do by reading the rewritten
    // manifest again.
    WriteManifest(2, {{"a.swf", bytes}});
    QVERIFY(down.CheckFlashFiles(2));

    // A key leading out of the folder is a difference even where a matching file lies there.
    QVERIFY(Put(m_program + "/outside.swf", bytes));
    // "resource/../outside.swf" resolves to the file just written, with the right checksum, so the
    // result rests on the path and not on the content.
    WriteManifest(3, {{"../outside.swf", bytes}});
    QVERIFY(!down.CheckFlashFiles(3));
}

void TestCFtpFlashDown::percentagesOfTheManifestTotal()
{
    CFtpFlashDown down;
    QSignalSpy percent(&down, &CFtpFlashDown::FileDownCurSize);
    WriteManifest(4, {{"a.swf", QByteArray(1000000, 'a')}, {"b.swf", QByteArray(2000000, 'b')}});
    QVERIFY(!down.CheckFlashFiles(4));
    QVERIFY(down.SetDownFlashId(4)); // no server: its start fails later, on the event loop
    // The manifest total is 3,000,000 bytes, so 1,500,000 gives 50. The next call, 3,100,000,
    // would give 103 and is held at 99.
    down.CurHadDownSize(1500000);
    down.CurHadDownSize(3100000);
    QCOMPARE(percent.count(), 2);
    QCOMPARE(percent.at(0).at(0).toInt(), 50);
    QCOMPARE(percent.at(1).at(0).toInt(), 99);
}

void TestCFtpFlashDown::missingSettingsAreLogged()
{
    CFtpFlashDown down;
    // ignoreMessage() also fails the test if the warning never comes, so this line is the check on
    // the log. init() wrote no settings file.
    QTest::ignoreMessage(QtWarningMsg, "Get FtpSever Info Fail");
    QVERIFY(!down.GetFtpSeverInfo());
}

void TestCFtpFlashDown::failedPackageCompletesOnRetry_data()
{
    QTest::addColumn<int>("fault");
    // The result carried by FileDownError, as an int: trouble with a file gives FTP_FILE_FAIL, a
    // session that never comes up gives FTP_CONNECT_FAIL.
    QTest::addColumn<int>("reported");
    QTest::newRow("file refused") << int(FileRefused) << int(FTP_FILE_FAIL);
    QTest::newRow("link lost mid-transfer") << int(LinkLost) << int(FTP_FILE_FAIL);
    QTest::newRow("bytes not the manifest's") << int(WrongBytes) << int(FTP_FILE_FAIL);
    // A server that sends "120" four times a deadline and never greets.
    QTest::newRow("greeting promised for ever") << int(GreetingStalls) << int(FTP_CONNECT_FAIL);
}

void TestCFtpFlashDown::failedPackageCompletesOnRetry()
{
    QFETCH(int, fault);
    QFETCH(int, reported);
    constexpr int kDeadlineMs = 400;
    const QMap<QString, QByteArray> files{{"a.swf", QByteArray(1500, 'a')}, {"b.swf", QByteArray(2500, 'b')}};
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    // FileRefused has no branch below: the peer is simply never given b.swf and so refuses it.
    peer.SetFile("a.swf", files.value("a.swf"));
    if (fault == LinkLost) {
        peer.SetFile("b.swf", files.value("b.swf"));
        peer.SetDataMode(ScriptedFtpPeer::DataMode::CutMidway);
    } else if (fault == WrongBytes) {
        QByteArray other = files.value("b.swf");
        other[100] = 'X';
        peer.SetFile("b.swf", other);
    } else if (fault == GreetingStalls) {
        peer.SetFile("b.swf", files.value("b.swf"));
        // One preliminary reply every 100 ms against a deadline of 400 ms. A deadline that started
        // afresh with each reply would never run out, and the test would hang until kWaitMs.
        peer.SetStalling(QByteArray(), "120 Ready in a moment.\r\n", kDeadlineMs / 4);
    }
    WriteIni(peer.Port());
    WriteManifest(5, files);

    CapturedLog::Scope log;
    CFtpFlashDown down;
    // Set before the log-in, so that the short deadlines already apply to the greeting.
    down.Ftp()->Client()->SetTimeouts(kDeadlineMs, kDeadlineMs);
    QSignalSpy finished(&down, &CFtpFlashDown::FileDownFinish);
    QSignalSpy errors(&down, &CFtpFlashDown::FileDownError);
    QVERIFY(down.GetFtpSeverInfo());
    QVERIFY(down.LoginFtp());
    QVERIFY(!down.CheckFlashFiles(5));
    QVERIFY(down.SetDownFlashId(5));
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains("ended incomplete"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(int(errors.first().at(0).value<FTP_RESULT>()), reported);
    QCOMPARE(finished.count(), 0);
    // Neither a partial nor a wrong b.swf may be left under its final name, whichever fault
    // occurred.
    QVERIFY(!QFileInfo::exists(m_program + "/resource/b.swf"));
    QVERIFY(!down.CheckFlashFiles(5));

    // The server mends its side; a new check and start fetch the whole package.
    peer.SetStalling(QByteArray(), QByteArray(), 0);
    peer.SetFile("b.swf", files.value("b.swf"));
    peer.SetDataMode(ScriptedFtpPeer::DataMode::Normal);
    QVERIFY(!down.CheckFlashFiles(5));
    QVERIFY(down.SetDownFlashId(5));
    // LoginFtp() is not called a second time, so after a lost link or a failed greeting the new
    // start has to bring the session back itself. The count was 0 until now, so 1 means this run
    // finished.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
    QVERIFY(down.CheckFlashFiles(5));
}

void TestCFtpFlashDown::packageEndedBeforeItsStartRan()
{
    WriteManifest(6, {{"a.swf", QByteArray(100, 'a')}});
    CFtpFlashDown down;
    QVERIFY(!down.CheckFlashFiles(6));
    QVERIFY(down.SetDownFlashId(6));
    // The worker hands the start over; this thread runs no event until it did.
    QDeadlineTimer handedOver(kWaitMs);
    // Sleeping instead of QTest::qWait() is essential: qWait() would process events and run the
    // handed-over start, closing the very gap under test. The deadline keeps a start that never
    // comes from blocking the run.
    while (!down.FileInFlight() && !handedOver.hasExpired())
        QThread::msleep(5);
    QVERIFY(down.FileInFlight());
    // The session's loss is reported before the handed-over start runs.
    down.GetInitFtpSeverState(FTP_CONNECT_FAIL);
    // Only here do events run again, so the late start meets a package that has already ended and
    // must not leave a file in flight.
    QTRY_VERIFY_WITH_TIMEOUT(!down.FileInFlight(), kWaitMs);
    QVERIFY(!down.CheckFlashFiles(6));
    QVERIFY(down.SetDownFlashId(6)); // the package ended, so it is taken again
}

void TestCFtpFlashDown::loginTriesTheAddressesInOrder_data()
{
    QTest::addColumn<bool>("thirdAccepts");
    QTest::newRow("all refuse") << false;
    QTest::newRow("third accepts") << true;
}

void TestCFtpFlashDown::loginTriesTheAddressesInOrder()
{
    QFETCH(bool, thirdAccepts);
    const QMap<QString, QByteArray> files{{"a.swf", QByteArray(700, 'a')}, {"b/c.swf", QByteArray(900, 'c')}};
    std::vector<std::unique_ptr<ScriptedFtpPeer>> peers;
    quint16 port = 0;
    for (int i = 1; i <= 3; ++i) {
        peers.push_back(std::make_unique<ScriptedFtpPeer>());
        ScriptedFtpPeer &peer = *peers.back();
        QVERIFY2(peer.Listen(QHostAddress(QStringLiteral("127.0.0.%1").arg(i)), port),
                 "loopback address taken");
        port = peer.Port();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            peer.SetFile(it.key().toUtf8(), it.value());
        // Peers 1 and 2 refuse in both rows, peer 3 only in "all refuse". The number in the reply
        // lets the log show the order of the attempts.
        if (i < 3 || !thirdAccepts)
            peer.SetReply("PASS", "530 refused at " + QByteArray::number(i) + "\r\n");
    }
    WriteIni(port, "update.example", 1);
    WriteManifest(7, files);

    CapturedLog::Scope log;
    CFtpFlashDown down;
    QStringList looked;
    // Replaces the real lookup, so the test needs no name server and can count the names asked
    // for.
    down.SetResolver([&looked](const QString &name, QObject *context,
                               std::function<void(const QStringList &, bool)> answer) {
        looked << name;
        // The zero timer fires only once the event loop runs, so LoginFtp() is called before the
        // answer exists. The callback is copied into the lambda because the parameter is gone by
        // then, and the timer drops it if context is destroyed first.
        QTimer::singleShot(0, context, [answer] {
            // The empty entry must be passed over without ending the sequence or counting as an
            // address.
            answer({"127.0.0.1", "", "127.0.0.2", "127.0.0.3"}, true);
        });
    });
    QSignalSpy finished(&down, &CFtpFlashDown::FileDownFinish);
    QSignalSpy errors(&down, &CFtpFlashDown::FileDownError);
    QVERIFY(down.GetFtpSeverInfo()); // the lookup runs on
    QVERIFY(down.LoginFtp());        // and the log-in waits for its answer
    QVERIFY(!down.CheckFlashFiles(7));
    QVERIFY(down.SetDownFlashId(7));
    QCOMPARE(looked, QStringList{"update.example"});

    if (thirdAccepts) {
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(down.CurrentAddress(), QStringLiteral("127.0.0.3"));
        QVERIFY(down.CheckFlashFiles(7));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
        QCOMPARE(errors.at(0).at(0).value<FTP_RESULT>(), FTP_NOT_READY);
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains("ended incomplete"), kWaitMs);
        QCOMPARE(finished.count(), 0);
    }
    const QString text = CapturedLog::Text();
    const int first = text.indexOf("530 refused at 1");
    const int second = text.indexOf("530 refused at 2");
    QVERIFY2(first >= 0 && second > first, qPrintable(text));
    // When the third peer accepts, indexOf() gives -1, which is not greater than second, so both
    // sides are false.
    QCOMPARE(text.indexOf("530 refused at 3") > second, !thirdAccepts);
    for (int i = 0; i < 3; ++i) {
        // value(0) yields an empty array for a peer that was never contacted, so the comparison
        // fails cleanly instead of reading past the list.
        QCOMPARE(peers[i]->Commands().value(0), QByteArray("USER anonymous"));
        const bool fetched = peers[i]->Verbs().contains("RETR");
        QCOMPARE(fetched, i == 2 && thirdAccepts);
    }
}

void TestCFtpFlashDown::portOutsideTheRangeIsTwentyOne_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("used");
    QTest::newRow("zero") << "0" << 21;
    // 65535 is the largest 16-bit port, so this is the first value above the range.
    QTest::newRow("above 65535") << "65536" << 21;
    QTest::newRow("negative") << "-2121" << 21;
    QTest::newRow("no number") << "ftp" << 21;
    QTest::newRow("in range") << "2121" << 2121;
}

void TestCFtpFlashDown::portOutsideTheRangeIsTwentyOne()
{
    QFETCH(QString, port);
    QFETCH(int, used);
    WriteIni(port);
    CapturedLog::Scope log;
    CFtpFlashDown down;
    QVERIFY(down.GetFtpSeverInfo());
    QCOMPARE(down.Port(), used);
    // The warning must appear exactly when the fallback is used; the "in range" row shows that a
    // good port is not reported.
    QCOMPARE(log.Contains("UPDATESERVER/port is no port"), used == 21);
}

void TestCFtpFlashDown::refusedNameIsNeverAskedFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("asWrongName"); // what the server would be asked for, where it holds a file
    QTest::addColumn<bool>("otherFetched");      // "a.swf" comes before the name in key order
    QTest::newRow("leaving the folder") << "../evil.swf" << QByteArray("../evil.swf") << false;
    // GBK has no "ő": the server would be asked for "flash7/?.swf", answer 550, and the entry never match.
    QTest::newRow("not in GBK") << QStringLiteral("flash7/\u0151.swf") << QByteArray("flash7/?.swf") << true;
}

void TestCFtpFlashDown::refusedNameIsNeverAskedFor()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, asWrongName);
    QFETCH(bool, otherFetched);
    const QByteArray bytes(300, 'e');
    ScriptedFtpPeer peer;
    QVERIFY(peer.Listen());
    // The file is held under the very name a faulty request would use, so such a request would
    // succeed and be noticed, not be hidden by a 550.
    peer.SetFile(asWrongName, bytes); // a server that would serve it
    peer.SetFile("a.swf", bytes);
    WriteIni(peer.Port());
    // "../evil.swf" sorts before "a.swf" because '.' precedes 'a', so the package ends before
    // anything is fetched. "flash7/" sorts after it, so there a.swf arrives first and is kept.
    WriteManifest(8, {{name, bytes}, {"a.swf", bytes}});

    CapturedLog::Scope log;
    CFtpFlashDown down;
    QSignalSpy errors(&down, &CFtpFlashDown::FileDownError);
    QSignalSpy finished(&down, &CFtpFlashDown::FileDownFinish);
    QVERIFY(down.GetFtpSeverInfo());
    QVERIFY(down.LoginFtp());
    QVERIFY(!down.CheckFlashFiles(8));
    QVERIFY(down.SetDownFlashId(8));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errors.at(0).at(0).value<FTP_RESULT>(), FTP_FILE_FAIL);
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains("ended incomplete"), kWaitMs);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!down.FileInFlight());
    QList<QByteArray> retrs;
    for (const QByteArray &command : peer.Commands()) {
        if (command.startsWith("RETR "))
            retrs << command.mid(5);
    }
    QCOMPARE(retrs, otherFetched ? QList<QByteArray>{"a.swf"} : QList<QByteArray>());
    // This is where "resource/../evil.swf" would land. The next two checks cover the name as the
    // manifest spells it and as the server would have received it.
    QVERIFY(!QFileInfo::exists(m_program + "/evil.swf"));
    QVERIFY(!QFileInfo::exists(m_program + "/resource/" + name));
    QVERIFY(!QFileInfo::exists(m_program + "/resource/" + QString::fromLatin1(asWrongName)));
    QCOMPARE(QFileInfo::exists(m_program + "/resource/a.swf"), otherFetched);
}

// Runs on a QCoreApplication, which gives the event loop without a display. The moc include after
// it is needed because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCFtpFlashDown)
#include "tst_cftpflashdown.moc"
