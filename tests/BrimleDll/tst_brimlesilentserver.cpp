// ZqBrimle as shipped, a child process started with its 21 arguments, whose
// Brimle server's UDT port never answers (the server is down or cut off),
// while the room-list server answers. The program stays up and its link
// keeps trying to connect. In the sanitizer build the child's freed memory
// reads as zeros, so that libudt using a socket it freed faults at once.
#include "roomstartarguments.h"
#include "silentudtserver.h"
#include "tarnelpeer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
// The room-list server's pass phrase as the link has it built in.
const QByteArray kPassPhrase = "1732050807568877";
// How long the program is watched, in two halves: it must still be trying in the second.
constexpr int kHalfWatchMs = 60000;

} // namespace

class TestBrimleSilentServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_process;

    // Processes that run the program copy of this test (a crash prompt the
    // program may have started), by their id.
    QList<qint64> CopiesRunning() const
    {
        QList<qint64> ids;
        const QString program = QFileInfo(m_appDir->filePath(QStringLiteral("ZqBrimle"))).canonicalFilePath();
        const QStringList entries =
            QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 id = entry.toLongLong(&number);
            if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == program)
                ids << id;
        }
        return ids;
    }

private slots:
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid() && m_home->isValid());
    }

    void cleanup()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(10000))
                m_process->kill();
            m_process->waitForFinished(10000);
        }
        m_process.reset();
        for (qint64 id : CopiesRunning())
            ::kill(pid_t(id), SIGKILL);
    }

    void staysUpAndKeepsConnecting()
    {
        TarnelPeer list(kPassPhrase);
        QVERIFY(list.Listen());
        SilentUdtServer brimle;
        QVERIFY(brimle.IsOpen());

        const QString program = m_appDir->filePath(QStringLiteral("ZqBrimle"));
        QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_PROGRAM), program));
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) +
                       QStringLiteral(":detect_leaks=0:max_free_fill_size=1048576:free_fill_byte=0"));
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy ended(m_process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        m_process->start(program, RoomStartArguments(kOwn, kRoom, QStringLiteral("房间"), QStringLiteral("1"),
                                                     QStringLiteral("1"), brimle.Port(), list.Port()));
        QVERIFY(m_process->waitForStarted());

        // The room list is served: the program got as far as its servers.
        QTRY_VERIFY_WITH_TIMEOUT(!list.Requests().isEmpty(), 30000);
        QVERIFY2(!ended.wait(kHalfWatchMs), "ZqBrimle ended while its Brimle server was silent");
        const int firstHalf = brimle.Attempts();
        QVERIFY2(!ended.wait(kHalfWatchMs), "ZqBrimle ended while its Brimle server was silent");
        QCOMPARE(m_process->state(), QProcess::Running);
        // Every connect is given up and another started, without end.
        QVERIFY2(firstHalf >= 5, qPrintable(QString::number(firstHalf)));
        QVERIFY2(brimle.Attempts() >= firstHalf + 5, qPrintable(QString::number(brimle.Attempts())));
        QVERIFY(!QFile::exists(m_appDir->filePath(QStringLiteral("Log/Brimle.dmp"))));
    }
};

QTEST_GUILESS_MAIN(TestBrimleSilentServer)
#include "tst_brimlesilentserver.moc"
