// One run of the handles over the real room links and the loopback peers:
// the room list over TCP, the Brimle server over UDT. A module's request
// leaves with its sequence number, its answer comes back to that module's
// queue, and a notice with an unknown sequence number reaches module 1.
#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "BrimleDll/brimledll.h"
#include "TarnelDll/tarneldll.h"
#include "recordingmodule.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 kRoom = 8100;
const QString kOwn = QStringLiteral("10001");

QStringList StartArguments(quint16 roomPort, quint16 listPort)
{
    return {kOwn,        QString::number(kRoom),
            "127.0.0.1", QString::number(roomPort),
            "room",      "7",
            "note",      "1",
            "2",         "0",
            "0",         "12",
            "me",        "0",
            "3",         "0",
            "127.0.0.1", QString::number(listPort),
            "",          "0",
            "55"};
}

BrimleDllTimings FastBrimle()
{
    BrimleDllTimings t;
    t.pump.epollWaitMs = 20;
    t.pump.sendIdleMs = 5;
    t.pump.linkCheckMs = 50;
    t.links.idleSleepMs = 10;
    t.links.perLinkSleepMs = 10;
    t.links.connectTimeoutMs = 1000;
    return t;
}

} // namespace

class TestRoomLinkSmoke : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void roomListRoundTrip()
    {
        TarnelPeer peer(TarnelDll::kDefaultPassPhrase);
        QVERIFY(peer.Listen());
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments(9000, peer.Port())));
        TarnelDll *link = nullptr;
        const QString ini = m_dir.filePath("Brimle.ini");
        TarnelMsgHandle handle(info, [&link, ini]() -> std::unique_ptr<ITarnelLinkPort> {
            auto made = std::make_unique<TarnelDll>(TarnelDllTimings(), ini);
            link = made.get();
            return std::make_unique<TarnelLinkAdapter<TarnelDll>>(std::move(made));
        });
        RecordingModule roomLogic(E_MODULE_BRIMLE, {&handle}, {});
        RecordingModule recommend(E_MODULE_RECOMMENDPLAN, {&handle}, {});
        QVERIFY(link);

        // Queued until the line is up.
        CBuildMsgToSever::BuildTarnelConnectReq(E_MODULE_BRIMLE, kOwn, ini);
        QTRY_COMPARE_WITH_TIMEOUT(roomLogic.QueuedCount(), 1, 10000);
        roomLogic.OnQueueTick();
        QCOMPARE(roomLogic.QueuedCount(), 0);

        CBuildMsgToSever::BuildTarnelCommonReq(E_MODULE_RECOMMENDPLAN, kRoom, kOwn);
        QTRY_COMPARE_WITH_TIMEOUT(recommend.QueuedCount(), 1, 10000);
        const TarnelPeer::Request asked = peer.RequestsOf(9).last();
        QCOMPARE(asked.sequence, 2u);
        recommend.OnQueueTick(); // handled by nobody: logged, but the message is read
        QCOMPARE(roomLogic.QueuedCount(), 0);

        // A message under a number the handle never gave out (the room list has no notices of its own).
        peer.Link().SendFrame(peer.Answer(4105, 999, TarnelPeer::ListBody(4105)));
        QTRY_COMPARE_WITH_TIMEOUT(roomLogic.QueuedCount(), 1, 10000);
        QCOMPARE(recommend.QueuedCount(), 0);
    }

    void brimleRoundTrip()
    {
        UdtRoomPeer peer;
        peer.SetBrimle(true);
        QVERIFY(peer.Start());
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments(peer.Port(), 0)));
        BrimleDll *link = nullptr;
        BrimleMsgHandle handle(info, [&link]() -> std::unique_ptr<IBrimleLinkPort> {
            auto made = std::make_unique<BrimleDll>(FastBrimle());
            link = made.get();
            return std::make_unique<BrimleLinkAdapter<BrimleDll>>(std::move(made));
        });
        RecordingModule roomLogic(E_MODULE_BRIMLE, {&handle}, {4144});
        RecordingModule team(E_MODULE_MANAGERTEAM, {&handle}, {4148});
        QVERIFY(handle.ConnectBrimleSever());
        // The room connect answer: the link's own request, so module 1 takes it.
        QTRY_COMPARE_WITH_TIMEOUT(roomLogic.QueuedCount(), 1, 10000);
        QTRY_COMPARE(link->BusinessState(), 1);
        roomLogic.OnQueueTick();
        QCOMPARE(roomLogic.HandledIds(), QList<quint32>({4144}));

        CBuildMsgToSever::BuildGetBrimleManagerInfoReq(E_MODULE_MANAGERTEAM, kRoom, kOwn);
        QTRY_COMPARE_WITH_TIMEOUT(team.QueuedCount(), 1, 10000);
        team.OnQueueTick();
        QCOMPARE(team.HandledIds(), QList<quint32>({4148}));
        QCOMPARE(team.HandledSeqs(), QList<quint32>({1}));
        bool sentWithOne = false;
        for (const UdtRoomPeer::Received &r : peer.ReceivedMessages())
            sentWithOne = sentWithOne || (r.type != 1 && r.sequence == 1);
        QVERIFY(sentWithOne);

        // A notice under a number the handle never gave out.
        QVERIFY(peer.SendToAll(UdtRoomPeer::BrimleFrame(65539, 0xFFFF0001u, "notice")));
        QTRY_COMPARE_WITH_TIMEOUT(roomLogic.QueuedCount(), 1, 10000);
        QCOMPARE(team.QueuedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRoomLinkSmoke)
#include "tst_roomlinksmoke.moc"
