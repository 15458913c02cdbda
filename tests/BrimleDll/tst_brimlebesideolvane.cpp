// The Brimle link shares a process with the chat-room link, whose pump has the
// same class name: neither library lends its inner classes to the other.
#include "brimledll.h"
#include "olvane.h"

#include "lewriter.h"
#include "pbwire.h"
#include "roomlinkrecorder.h"
#include "udtroompeer.h"

#include <QtTest>

#include <dlfcn.h>

#include <cstring>

// Checks the separation twice: by looking up symbols in the loaded library, then by running a
// Brimle link while an Olvane object is alive.
class TestBrimleBesideOlvane : public QObject
{
    Q_OBJECT
private slots:
    void innerClassesAreNotExported()
    {
        // RTLD_NOLOAD yields a handle only if the library is already in the process. It still
        // takes a reference, which dlclose gives back.
        void *brimle = dlopen(BRIMLEDLL_FILE, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(brimle);
        // The exported entry point must be found first, or the two failed lookups below would
        // prove nothing.
        QVERIFY(dlsym(brimle, "_ZN9BrimleDll19IEntryObjMsgHandlerERK10QByteArray"));
        QVERIFY(!dlsym(brimle, "_ZN15ChatRoomMsgIntf13AddMsgToQueueERK10QByteArray"));
        QVERIFY(!dlsym(brimle, "_ZN14SeverMsgHandle16HandleReqMsgHeadERK10QByteArrayR12CLIENTHEADER"));
        dlclose(brimle);
    }

    void bothLinksWorkInOneProcess()
    {
        OlvaneTimings olvaneTimings;
        olvaneTimings.pump.epollWaitMs = 20;
        // Stays alive until the function ends, so the whole exchange below runs beside it.
        Olvane chatRoom(olvaneTimings);

        UdtRoomPeer peer;
        peer.SetBrimle(true);
        QVERIFY(peer.Start());
        BrimleDllTimings timings;
        timings.pump.epollWaitMs = 20;
        timings.links.idleSleepMs = 10;
        BrimleDll link(timings);
        RoomLinkRecorder rec;
        link.RegisterMsgFilter(&rec, &RoomLinkRecorder::Record);
        link.SetUserZqId(QStringLiteral("10001"));
        _BRIMLE_INFO_ info;
        std::memset(&info, 0, sizeof info);
        std::strcpy(info.ServerAddress, "127.0.0.1");
        info.ServerPort = peer.Port();
        info.RoomId = 8100;
        QVERIFY(link.HandleRoomConnect(info));
        // The request has to wait for state 1, since one sent before the connect answer is
        // dropped.
        QTRY_COMPARE_WITH_TIMEOUT(link.BusinessState(), 1, 10000);
        const QByteArray body = PbWriter().varint(1, 8100).bytes(2, "10001").data();
        // The head takes 22 bytes. The body is 3 bytes for the room and 7 for the user id, so both
        // length fields hold 10.
        const QByteArray request = LeWriter()
                                       .u8(0xAA)
                                       .u32(50)
                                       .u8(0)
                                       .u32(0)
                                       .u32(5)
                                       .u32(quint32(body.size()))
                                       .u32(quint32(body.size()))
                                       .data() +
                                   body;
        QVERIFY(link.IEntryObjMsgHandler(request));
        QTRY_COMPARE(rec.WithMsgId(4146).size(), 1);
        // The answer to request 50 arrives as 4146, which is 4096 + 50, and carries the request's
        // sequence number 5.
        QCOMPARE(rec.WithMsgId(4146).first().seq, 5u);
    }
};

QTEST_GUILESS_MAIN(TestBrimleBesideOlvane)
#include "tst_brimlebesideolvane.moc"
