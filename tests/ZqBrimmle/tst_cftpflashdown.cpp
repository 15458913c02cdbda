#include "core/cftpflashdown.h"

#include "BaseClass/utility.h"
#include "scriptedftppeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20000;

QString Md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool Put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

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

private:
    void WriteIni(quint16 port);
    void WriteManifest(int id, const QMap<QString, QByteArray> &files, bool upper = false);

    std::unique_ptr<QTemporaryDir> m_dir;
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
    Utility::SetAppDirPathForTest(QString());
    m_dir.reset();
}

void TestCFtpFlashDown::WriteIni(quint16 port)
{
    QSettings ini(m_program + "/loginMsg.ini", QSettings::IniFormat);
    ini.setValue(CFtpFlashDown::kHostKey, "127.0.0.1");
    ini.setValue(CFtpFlashDown::kPortKey, port);
    ini.setValue(CFtpFlashDown::kFusKey, 0);
    ini.sync();
}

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
    WriteIni(peer.Port());
    WriteManifest(1, files);
    QByteArray changed = files.value("c.swf");
    changed[500] = 'Z';
    QVERIFY(Put(m_program + "/resource/c.swf", changed));

    CFtpFlashDown down;
    QSignalSpy finished(&down, &CFtpFlashDown::FileDownFinish);
    QSignalSpy percent(&down, &CFtpFlashDown::FileDownCurSize);
    QSignalSpy errors(&down, &CFtpFlashDown::FileDownError);
    QVERIFY(down.GetFtpSeverInfo());
    QVERIFY(!down.SetDownFlashId(1)); // not checked yet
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
    QCOMPARE(retrs, (QList<QByteArray>{"a/x.swf", "b.swf", "c.swf"}));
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
    WriteManifest(2, {{"a.swf", bytes}}, true);
    QVERIFY(!down.CheckFlashFiles(2));
    WriteManifest(2, {{"a.swf", bytes}});
    QVERIFY(down.CheckFlashFiles(2));

    // A key leading out of the folder is a difference even where a matching file lies there.
    QVERIFY(Put(m_program + "/outside.swf", bytes));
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
    down.CurHadDownSize(1500000);
    down.CurHadDownSize(3100000);
    QCOMPARE(percent.count(), 2);
    QCOMPARE(percent.at(0).at(0).toInt(), 50);
    QCOMPARE(percent.at(1).at(0).toInt(), 99);
}

void TestCFtpFlashDown::missingSettingsAreLogged()
{
    CFtpFlashDown down;
    QTest::ignoreMessage(QtWarningMsg, "Get FtpSever Info Fail");
    QVERIFY(!down.GetFtpSeverInfo());
}

QTEST_GUILESS_MAIN(TestCFtpFlashDown)
#include "tst_cftpflashdown.moc"
