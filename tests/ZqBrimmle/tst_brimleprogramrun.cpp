// ZqBrimle as shipped, a child process started with its 21 arguments, against
// the room-list peer (TCP), the Brimle peer (UDT) and ZqClient's own end of the
// window-message link in this process. What each side receives is read from
// the peers' records and from ZqClient's main window as its receiver calls it.
#include "ZqClient/core/recwindowsmessage.h"
#include "pbwire.h"
#include "recordingwinmsgmainwindow.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
const QString kRoomName = QStringLiteral("彩票之家");
constexpr quint32 kPicture = 7;
// The room-list server's pass phrase as the link has it built in.
const QByteArray kPassPhrase = "1732050807568877";

// Room-list commands on the wire (the link maps request 13 to 19 and 11 to 17).
constexpr quint32 kListConnect = 1, kListApplications = 9, kListFlash = 19, kListRecommend = 17;
// Brimle commands on the wire for the requests 48, 50, 56, 52, 63, 58 and 77.
constexpr quint32 kConnect = 1, kBaseInfo = 2, kMemberIds = 8, kManagers = 4, kRoleLimits = 16,
                  kPubNotes = 11, kUserState = 31;

QStringList Arguments(quint16 brimlePort, quint16 listPort)
{
    return {kOwn,        QString::number(kRoom),
            "127.0.0.1", QString::number(brimlePort),
            "房间",      "1",
            "",          "1", // a manager: asks for the role permissions too
            "0",         "0",
            "0",         "3",
            "me",        "0",
            "2",         "0",
            "127.0.0.1", QString::number(listPort),
            "127.0.0.1", "0",
            "0"};
}

QList<quint32> Commands(const QList<TarnelPeer::Request> &requests)
{
    QList<quint32> out;
    for (const TarnelPeer::Request &r : requests)
        out << r.command;
    return out;
}

QList<quint32> Types(const QList<UdtRoomPeer::Received> &messages)
{
    QList<quint32> out;
    for (const UdtRoomPeer::Received &m : messages)
        out << m.type;
    return out;
}

QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestBrimleProgramRun : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_program;
    std::unique_ptr<TarnelPeer> m_list;
    std::unique_ptr<UdtRoomPeer> m_brimle;
    RecordingMainWindow m_window;
    std::unique_ptr<RecWindowsMessage> m_client;
    std::unique_ptr<QProcess> m_process;

    QString LogText() const
    {
        return ReadAll(m_appDir->filePath(QStringLiteral("Log/ZqBrimle_%1.log"))
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    void StartProgram(bool leakScanAtExit = true)
    {
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        // ZqClient's endpoint in this process lives in this runtime folder.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!leakScanAtExit) {
            // The sanitizer's leak scan at exit takes about a second of its own in this
            // program; a timed ending measures the program without it.
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        }
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(m_program, Arguments(m_brimle->Port(), m_list->Port()));
        QVERIFY(m_process->waitForStarted());
    }

    QList<quint32> BrimleTypes() const
    {
        QList<quint32> out;
        for (quint32 t : Types(m_brimle->ReceivedMessages()))
            if (t != 17) // echoes, when the link sends any
                out << t;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The runtime folder of the window-message link must be private.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY2(!runtime.isEmpty(), "the test needs its own XDG_RUNTIME_DIR");
    }

    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid() && m_home->isValid());
        m_program = m_appDir->filePath(QStringLiteral("ZqBrimle"));
        QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_PROGRAM), m_program));

        m_list = std::make_unique<TarnelPeer>(kPassPhrase);
        QVERIFY(m_list->Listen());
        m_brimle = std::make_unique<UdtRoomPeer>();
        m_brimle->SetBrimle(true);
        m_brimle->SetAnswerBody(
            kBaseInfo, UdtRoomPeer::BaseInfoAnswer(kRoom, kOwn.toUtf8(), kRoomName.toUtf8(), kPicture));
        QVERIFY(m_brimle->Start());

        m_window.calls.clear();
        m_client = std::make_unique<RecWindowsMessage>(&m_window, kOwn);
        m_client->SetTickIntervalMs(10);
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
        m_client.reset();
        m_brimle.reset();
        m_list.reset();
    }

    void bringsTheRoomUpFromBothServersAndAgainAfterTheBrimleServerDropsIt()
    {
        StartProgram();

        // The room list: the connect, then the three requests of its answer.
        const QList<quint32> listSequence{kListConnect, kListApplications, kListFlash, kListRecommend};
        QTRY_COMPARE_WITH_TIMEOUT(Commands(m_list->Requests()), listSequence, 20000);

        // The Brimle server: the connect, then the five requests of a manager's start-up.
        const QList<quint32> brimleSequence{kConnect,  kBaseInfo,   kMemberIds,
                                            kManagers, kRoleLimits, kPubNotes};
        QTRY_COMPARE_WITH_TIMEOUT(BrimleTypes(), brimleSequence, 20000);

        // ZqClient: greeted by the room's endpoint, then the room's name and picture from the 4146.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_window.calls,
            (QStringList{QStringLiteral("BrimleUpdateName|%1|%2").arg(kRoom).arg(kRoomName),
                         QStringLiteral("BrimleUpdateIcon|%1|%2").arg(kRoom).arg(kPicture)}),
            20000);
        QVERIFY(m_client->PeerWindow() != 0);
        QCOMPARE(m_client->PeerRoom(), kRoom);

        // The outer window took the name and a 36 x 36 icon.
        QTRY_VERIFY_WITH_TIMEOUT(
            LogText().contains(QStringLiteral("room window titled \"%1\"").arg(kRoomName)), 20000);
        QVERIFY(LogText().contains(QStringLiteral("room window icon: picture %1, 36 x 36").arg(kPicture)));

        // The server drops the link: the link connects again and the start-up runs again.
        const int before = m_brimle->ReceivedMessages().size();
        m_brimle->DropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(BrimleTypes().mid(brimleSequence.size()), brimleSequence, 30000);
        QVERIFY(m_brimle->ReceivedMessages().size() > before);
        QCOMPARE(Commands(m_list->Requests()), listSequence); // the room list was not touched
        QCOMPARE(m_process->state(), QProcess::Running);

        // ZqClient goes: the program ends cleanly (the sanitizer's leak scan included).
        m_client.reset();
        QVERIFY(m_process->waitForFinished(20000));
        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process->exitCode(), 0);
    }

    void endsWhenZqClientGoesAndTellsTheServerItWentOffline()
    {
        StartProgram(false);
        QTRY_VERIFY_WITH_TIMEOUT(m_client->PeerWindow() != 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(BrimleTypes().contains(kPubNotes), 20000);
        QVERIFY(m_brimle->ReceivedOfType(kUserState).isEmpty());

        QElapsedTimer clock;
        clock.start();
        m_client.reset(); // ZqClient's end goes
        QVERIFY(m_process->waitForFinished(10000));
        const qint64 took = clock.elapsed();
        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process->exitCode(), 0);
        // The watchdog looks every 2 s; the queue drain adds at most half a second.
        QVERIFY2(took < 3000, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));

        QTRY_COMPARE_WITH_TIMEOUT(m_brimle->ReceivedOfType(kUserState).size(), 1, 5000);
        const PbReader state(m_brimle->ReceivedOfType(kUserState).first().body);
        QVERIFY(state.ok());
        QCOMPARE(state.number(1), quint64(kRoom));
        QCOMPARE(state.text(2), kOwn.toUtf8());
        QCOMPARE(state.number(3), quint64(2)); // offline
        QVERIFY(LogText().contains(QStringLiteral("has gone; closing")));
    }
};

QTEST_GUILESS_MAIN(TestBrimleProgramRun)
#include "tst_brimleprogramrun.moc"
