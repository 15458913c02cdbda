// ZqBrimle as shipped, a child process started with its 21 arguments, against
// the room-list peer (TCP), the Brimle peer (UDT) and ZqClient's own end of the
// window-message link in this process. What each side receives is read from
// the peers' records and from ZqClient's main window as its receiver calls it.
// The leave rows run the same program with a scripted user inside, who opens
// the system menu and answers the prompt.
#include "roomstartarguments.h"
#include "ZqClient/core/recwindowsmessage.h"
#include "pbwire.h"
#include "recordingwinmsgmainwindow.h"
#include "sqlfilecheck.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
// The leave request 68 on the wire; the join notice 69707 as pushed.
constexpr quint32 kExitRoom = 21, kJoinNotice = 65559;
const QString kHost = QStringLiteral("555000");
const QString kMemberTable = QStringLiteral("BrimleUserList_%1").arg(kRoom);

QStringList Arguments(quint16 brimlePort, quint16 listPort)
{
    // A manager: asks for the role permissions too.
    return RoomStartArguments(kOwn, kRoom, "房间", "1", "1", brimlePort, listPort);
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
    QString m_userOutput;

    QString LogText() const
    {
        return ReadAll(m_appDir->filePath(QStringLiteral("Log/ZqBrimle_%1.log"))
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    QString RoomDatabase() const
    {
        return m_home->filePath(QStringLiteral("Documents/ZqClient Files/%1/data/DBBrimle.db").arg(kOwn));
    }

    // What the scripted user said so far, one line each.
    QStringList UserSaid()
    {
        m_userOutput += QString::fromUtf8(m_process->readAllStandardOutput());
        return m_userOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void Order(const QByteArray &order) { m_process->write(order + '\n'); }

    /** The program with a user inside, up and greeted, and two joined members stored in its room database. */
    void StartWithUserAndMembers(const QByteArray &exitAnswer)
    {
        m_brimle->SetAnswerBody(kExitRoom, exitAnswer);
        QFile::remove(m_program);
        QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_USER_PROGRAM), m_program));
        StartProgram(false);
        QTRY_VERIFY_WITH_TIMEOUT(m_client->PeerWindow() != 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(BrimleTypes().contains(kPubNotes), 20000);
        for (const QByteArray &id : {QByteArray("700001"), QByteArray("700002")})
            m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, id, 1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(CountRows(RoomDatabase(), kMemberTable), qint64(2), 20000);
    }

    /** The user leaves through the system menu and confirms; the server got the request for this room and
     * user. */
    void UserLeaves()
    {
        Order("leave");
        QTRY_VERIFY_WITH_TIMEOUT(UserSaid().contains(QStringLiteral("answered: ok")), 20000);
        QVERIFY(UserSaid().contains(QStringLiteral("prompt: 提示|您确定退出当前群！")));
        QTRY_COMPARE_WITH_TIMEOUT(m_brimle->ReceivedOfType(kExitRoom).size(), 1, 20000);
        const PbReader request(m_brimle->ReceivedOfType(kExitRoom).first().body);
        QVERIFY(request.ok());
        QCOMPARE(request.number(1), quint64(kRoom));
        QCOMPARE(request.text(2), kOwn.toUtf8());
        QCOMPARE(request.text(3), kOwn.toUtf8());
    }

    void StartProgram(bool leakScanAtExit = true)
    {
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        // The documents folder (and the room database under it) inside that home.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral(".config")));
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
        m_userOutput.clear();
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
        // The member list's own requests go out as its answers come, between these; they are left out.
        const auto startUpTypes = [&](int from) {
            QList<quint32> types;
            const QList<quint32> all = BrimleTypes();
            for (int i = from; i < all.size() && types.size() < brimleSequence.size(); ++i) {
                if (brimleSequence.contains(all.at(i)))
                    types << all.at(i);
            }
            return types;
        };
        QTRY_COMPARE_WITH_TIMEOUT(startUpTypes(0), brimleSequence, 20000);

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
        const int typesBefore = BrimleTypes().size();
        m_brimle->DropConnections();
        const auto startUpAgain = [&] {
            const int at = BrimleTypes().indexOf(kConnect, typesBefore);
            return at < 0 ? QList<quint32>() : startUpTypes(at);
        };
        QTRY_COMPARE_WITH_TIMEOUT(startUpAgain(), brimleSequence, 30000);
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
        const int before = m_brimle->ReceivedMessages().size();

        m_client.reset(); // ZqClient's end goes
        QVERIFY(m_process->waitForFinished(30000));
        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process->exitCode(), 0);

        // The server was told, once, as the last thing before the link closed.
        QTRY_COMPARE_WITH_TIMEOUT(m_brimle->ReceivedOfType(kUserState).size(), 1, 20000);
        const QList<UdtRoomPeer::Received> after = m_brimle->ReceivedMessages().mid(before);
        QCOMPARE(Types(after).count(kUserState), 1);
        QCOMPARE(after.last().type, kUserState);
        const PbReader state(after.last().body);
        QVERIFY(state.ok());
        QCOMPARE(state.number(1), quint64(kRoom));
        QCOMPARE(state.text(2), kOwn.toUtf8());
        QCOMPARE(state.number(3), quint64(2)); // offline

        // In the log: ZqClient seen gone, then the notice sent, and nothing left unsent at the close.
        const QString log = LogText();
        const int gone = log.indexOf(QStringLiteral("has gone; closing"));
        QVERIFY2(gone >= 0, qPrintable(log.right(2000)));
        QVERIFY(log.indexOf(QStringLiteral("SendMsg From ZqCLientMsgHandle, MsgId= 77"), gone) > gone);
        QVERIFY2(!log.contains(QStringLiteral("before the link closed")), qPrintable(log.right(2000)));
    }

    // An answer that names the user as the one removed empties the member
    // table on disk before ZqClient hears of it (ZqClient then kills the
    // program), and the program ends on its own with 0.
    void answerRemovingTheUserEmptiesTheTableAndEnds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("clientCall");
        // 0x100006: ZqClient drops the room from its list.
        QTest::newRow("the user left") << kOwn << QStringLiteral("BrimleExit|%1|%2").arg(kRoom).arg(kOwn);
        // 0x10001B: remover at 4, the removed (own) id at 16.
        QTest::newRow("removed by the host")
            << kHost << QStringLiteral("HandleBrimleKickOut|%1|%2").arg(kRoom).arg(kHost);
    }
    void answerRemovingTheUserEmptiesTheTableAndEnds()
    {
        QFETCH(QString, source);
        QFETCH(QString, clientCall);
        StartWithUserAndMembers(UdtRoomPeer::ExitRoomAnswer(0, kRoom, source.toUtf8(), kOwn.toUtf8()));
        UserLeaves();

        QTRY_VERIFY_WITH_TIMEOUT(m_window.calls.contains(clientCall), 20000);
        QCOMPARE(CountRows(RoomDatabase(), kMemberTable), qint64(0)); // already when ZqClient is told
        // (The waits above ran the event loop: the program may have been seen ending already.)
        QTRY_COMPARE_WITH_TIMEOUT(m_process->state(), QProcess::NotRunning, 20000);
        QCOMPARE(m_process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_process->exitCode(), 0);
        QCOMPARE(CountRows(RoomDatabase(), kMemberTable), qint64(0));
        // ZqClient heard exactly this of the leave.
        QCOMPARE(m_window.calls.filter(QRegularExpression("^(BrimleExit|HandleBrimleKickOut)")),
                 QStringList{clientCall});
    }

    // An answer about someone else, or one that failed, leaves the room as it was.
    void answerNotRemovingTheUserKeepsTheRoom_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("about another user")
            << 0u << QStringLiteral("700001") << QStringLiteral("700002")
            << QStringLiteral("Not Client Msg , SrcZqId=700001 DestZqId=700002");
        QTest::newRow("failed") << 1u << kOwn << kOwn << QStringLiteral("leave-room answer with result 1");
    }
    void answerNotRemovingTheUserKeepsTheRoom()
    {
        QFETCH(quint32, result);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, logLine);
        StartWithUserAndMembers(UdtRoomPeer::ExitRoomAnswer(result, kRoom, source.toUtf8(), target.toUtf8()));
        UserLeaves();

        QTRY_VERIFY_WITH_TIMEOUT(LogText().contains(logLine), 20000);
        Order("report");
        QTRY_VERIFY_WITH_TIMEOUT(UserSaid().contains(QStringLiteral("report: shown")), 20000);
        QCOMPARE(m_process->state(), QProcess::Running);
        QCOMPARE(CountRows(RoomDatabase(), kMemberTable), qint64(2));
        QVERIFY2(m_window.calls.filter(QRegularExpression("^(BrimleExit|HandleBrimleKickOut)")).isEmpty(),
                 qPrintable(m_window.calls.join(QLatin1Char(';'))));
    }
};

QTEST_GUILESS_MAIN(TestBrimleProgramRun)
#include "tst_brimleprogramrun.moc"
