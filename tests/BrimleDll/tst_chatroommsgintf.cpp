// The Brimle pump's reassembly and answer handling, at message level: frames
// are fed as received datagrams, no socket involved. Frames come from the
// Brimle peer's own writer.
#include "chatroommsgintf.h"

#include "capturedlog.h"
#include "pbwire.h"
#include "roomlinkrecorder.h"
#include "udtroompeer.h"

#include <QtTest>

#include <atomic>

namespace {

// Keeps the last room state change and a count of changes, so a test can tell no call at all from
// a call that passed 0. It offers neither a socket nor a link manager, since these tests hand
// bytes straight to the pump.
class FakeOwner : public IBrimlePumpOwner
{
public:
    int GetSendSocket(int) override { return -1; }
    void ChangeRoomBusinessState(int roomId, int state) override
    {
        lastRoom = roomId;
        lastState = state;
        ++calls;
    }
    CUdtLinkIntf *GetLinkManager() override { return nullptr; }

    // Atomic, so that a change made on another thread would still be read whole by the test.
    std::atomic<int> lastRoom{0};
    std::atomic<int> lastState{0};
    std::atomic<int> calls{0};
};

// Shortens only the epoll wait; the other timings keep the defaults of BrimlePumpTimings.
BrimlePumpTimings Fast()
{
    BrimlePumpTimings t;
    t.epollWaitMs = 10;
    return t;
}

// A well-formed frame of 31 head bytes plus the body. Tests that need a wrong lead byte, body
// length or total call BrimleFrame directly with its further arguments.
QByteArray Frame(quint32 command, quint32 seq, const QByteArray &body)
{
    return UdtRoomPeer::BrimleFrame(command, seq, body);
}

// Field 1 is the result and field 2 the room, the two values connectAnswer checks; fields 3 to 5
// are filler.
QByteArray ConnectAnswer(quint32 result, quint32 room)
{
    return Frame(
        4097, 1,
        PbWriter().varint(1, result).varint(2, room).bytes(3, "u1").varint(4, 5).varint(5, 6).data());
}

// Not an open socket, only the key the pump files its buffer under. Every Feed uses the same one,
// so bytes left from one datagram meet the next.
constexpr int kSocket = 42;

} // namespace

class TestChatRoomMsgIntf : public QObject
{
    Q_OBJECT
private:
    FakeOwner owner;
    RoomLinkRecorder rec;
    std::unique_ptr<ChatRoomMsgIntf> pump;

    // Enters the pump where received bytes come in. The tests look at the recorder right after it,
    // so delivery has to be finished when the call returns.
    void Feed(const QByteArray &bytes) { pump->HandleInstReqEntry(kSocket, bytes.constData(), bytes.size()); }
    // Sequence numbers in order of delivery; comparing the whole list catches a lost, a repeated
    // and a misplaced message at once.
    QList<quint32> Seqs() const
    {
        QList<quint32> s;
        for (const auto &d : rec.All())
            s << d.seq;
        return s;
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs before each data row as well, so no row sees bytes buffered by the one before. The
    // owner's counters are not reset here; a test that reads them has to zero them first.
    void init()
    {
        rec.Clear();
        CapturedLog::Clear();
        pump = std::make_unique<ChatRoomMsgIntf>(&owner, Fast());
        pump->SetCallBack(&rec, &RoomLinkRecorder::Record);
    }
    void cleanup() { pump.reset(); }

    void twoFramesInOneDatagram()
    {
        Feed(Frame(4098, 11, "first") + Frame(4099, 12, "second!"));
        QCOMPARE(Seqs(), (QList<quint32>{11, 12}));
        const auto all = rec.All();
        QCOMPARE(all[0].MsgId(), 4096u + 50);
        QCOMPARE(all[0].Body(), QByteArray("first"));
        QCOMPARE(all[1].BodyLen(), 7u);
        // The message handed out has a 22-byte head in place of the 31 bytes on the wire, so 7
        // body bytes make 29.
        QCOMPARE(all[1].bytes.size(), 22 + 7);
        QVERIFY(pump->BufferedCount(kSocket) <= 0); // nothing left behind
    }

    // Whole frames ahead of whatever else a datagram carries are delivered in
    // order, each with its own bytes; what follows them is reassembled,
    // resynchronised or dropped as on its own.
    void framesAheadOfTheRestOfADatagram_data()
    {
        QTest::addColumn<QList<QByteArray>>("datagrams");
        QTest::addColumn<QList<quint32>>("seqs");
        QTest::addColumn<QString>("logged");
        const QByteArray a = Frame(4098, 1, "one");
        const QByteArray b = Frame(4099, 2, QByteArray(300, 'b'));
        const QByteArray c = Frame(4098, 3, "three");
        // The body length field claims 11 although the frame of 34 bytes has room for 3 after its
        // head.
        const QByteArray bad = UdtRoomPeer::BrimleFrame(4098, 9, "bad", 0xAA, 11);
        QTest::newRow("then a partial frame")
            << QList<QByteArray>{a + b + c.left(12), c.mid(12)} << QList<quint32>{1, 2, 3} << QString();
        QTest::newRow("then a partial head")
            << QList<QByteArray>{a + b + c.left(5), c.mid(5)} << QList<quint32>{1, 2, 3} << QString();
        // The good frame goes in twice and is expected once: bad lengths leave no known end of
        // frame, so the rest of that datagram is dropped and only the copy in the next one
        // arrives.
        QTest::newRow("then bad lengths") << QList<QByteArray>{a + b + bad + c, c} << QList<quint32>{1, 2, 3}
                                          << QStringLiteral("bad lengths");
        // Unlike bad lengths, stray bytes are skipped up to the next lead byte, so the frame
        // behind them in the same datagram is still delivered.
        QTest::newRow("then garbage") << QList<QByteArray>{a + b + QByteArray(7, '\x55') + c}
                                      << QList<quint32>{1, 2, 3} << QStringLiteral("消息不完整");
    }
    void framesAheadOfTheRestOfADatagram()
    {
        QFETCH(QList<QByteArray>, datagrams);
        QFETCH(QList<quint32>, seqs);
        QFETCH(QString, logged);
        for (const QByteArray &d : datagrams)
            Feed(d);
        QCOMPARE(Seqs(), seqs);
        const auto all = rec.All();
        QCOMPARE(all[0].Body(), QByteArray("one"));
        QCOMPARE(all[1].Body(), QByteArray(300, 'b'));
        QCOMPARE(all[2].Body(), QByteArray("three"));
        // Accepts both 0, an emptied buffer, and -1, no buffer at all, since the rows end in
        // different ways.
        QCOMPARE(pump->BufferedCount(kSocket) > 0, false);
        if (!logged.isEmpty())
            QVERIFY(CapturedLog::Text().contains(logged));
    }

    void frameOverThreeDatagrams()
    {
        // 131 bytes cut into 20, 50 and 61: the first piece ends inside the head, the second
        // completes the head and begins the body.
        const QByteArray f = Frame(4098, 21, QByteArray(100, 'x'));
        Feed(f.left(20));
        Feed(f.mid(20, 50));
        QCOMPARE(rec.Count(), 0);
        Feed(f.mid(70));
        QCOMPARE(Seqs(), (QList<quint32>{21}));
        QCOMPARE(rec.All()[0].Body(), QByteArray(100, 'x'));
        QCOMPARE(pump->BufferedCount(kSocket), 0);
    }

    // A frame that runs past its datagram is gathered into the message handed
    // out: what its head names is delivered, a refused head drops exactly
    // that frame, and the frames behind it arrive.
    void frameGatheredOverDatagrams_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QList<quint32>>("seqs");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        const QByteArray large(30000, 'g');
        QTest::newRow("whole body") << Frame(4098, 51, large) << (QList<quint32>{51, 52}) << large
                                    << QString();
        // The head names 1000 body bytes in a frame of 30031. Only those 1000 are handed out, yet
        // the whole frame must be consumed, or the next one would be looked for inside the
        // leftover body.
        QTest::newRow("body shorter than the frame")
            << UdtRoomPeer::BrimleFrame(4098, 53, large, 0xAA, 1000) << (QList<quint32>{53, 52})
            << large.left(1000) << QString();
        // The first message is refused, so the one behind it is both first and last in the
        // recorder; hence the body column holds "ok".
        QTest::newRow("unknown command") << Frame(9999, 54, large) << (QList<quint32>{52}) << QByteArray("ok")
                                         << QStringLiteral("MsgId is NoExist");
    }
    void frameGatheredOverDatagrams()
    {
        QFETCH(QByteArray, first);
        QFETCH(QList<quint32>, seqs);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        // Cut where no piece ends on a frame: the second frame shares the last datagram.
        const QByteArray stream = first + Frame(4098, 52, "ok");
        // The stream is 30064 bytes, so the fifth piece has 2064: the last 2031 of the first frame
        // and all 33 of the second.
        for (int pos = 0; pos < stream.size(); pos += 7000)
            Feed(stream.mid(pos, 7000));
        QCOMPARE(Seqs(), seqs);
        const auto all = rec.All();
        QCOMPARE(all[0].Body(), body);
        QCOMPARE(all[0].BodyLen(), quint32(body.size()));
        QCOMPARE(all.last().Body(), QByteArray("ok"));
        QCOMPARE(pump->BufferedCount(kSocket), 0);
        // Exactly one log entry, although the refused frame came in five pieces.
        if (!logged.isEmpty())
            QCOMPARE(CapturedLog::Text().count(logged), 1);
    }

    void shortFirstDatagramIsBufferedEvenWithoutLeadByte()
    {
        // 20 bytes are less than a head, so they are kept without a look at the lead byte.
        Feed(QByteArray(20, '\x55'));
        QCOMPARE(pump->BufferedCount(kSocket), 20);
        // The garbage is skipped up to the next lead byte; the frame behind it arrives.
        Feed(Frame(4098, 31, "ok"));
        QCOMPARE(Seqs(), (QList<quint32>{31}));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("消息不完整")));
    }

    void datagramWithoutLeadByteIsDropped()
    {
        // 31 + 9 = 40 bytes hold a complete head, so here the lead byte is checked at once, unlike
        // the 20-byte case above.
        QByteArray bad = Frame(4098, 41, QByteArray(9, 'y'));
        bad[0] = '\x55';
        QCOMPARE(bad.size(), 40);
        Feed(bad);
        QCOMPARE(rec.Count(), 0);
        QCOMPARE(pump->BufferedCount(kSocket), -1);
        Feed(Frame(4098, 42, "next"));
        QCOMPARE(Seqs(), (QList<quint32>{42}));
    }

    void badLengthsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bad");
        const QByteArray body(10, 'b');
        QTest::newRow("body longer than frame") << UdtRoomPeer::BrimleFrame(4098, 50, body, 0xAA, 11);
        // 30 is one less than the head alone takes.
        QTest::newRow("total below head") << UdtRoomPeer::BrimleFrame(4098, 50, body, 0xAA, -1, 30);
        // One byte above the limit; largestFrameFitsAndIsCutFromAStream covers the limit itself.
        QTest::newRow("total over 1 MiB")
            << UdtRoomPeer::BrimleFrame(4098, 50, body, 0xAA, -1, (1 << 20) + 1);
        QTest::newRow("total 0") << UdtRoomPeer::BrimleFrame(4098, 50, body, 0xAA, 0, 0);
    }
    void badLengthsAreDropped()
    {
        QFETCH(QByteArray, bad);
        // On a fresh run and behind a partly buffered frame.
        Feed(bad);
        const QByteArray good = Frame(4098, 51, "good");
        Feed(good.left(10));
        // The datagram completes the good frame and carries the bad one behind it. The good one
        // must still be delivered, and nothing of the bad one may stay to shift the frame fed
        // next.
        Feed(good.mid(10) + bad);
        Feed(Frame(4098, 52, "later"));
        QCOMPARE(Seqs(), (QList<quint32>{51, 52}));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("bad lengths")));
    }

    void connectAnswer_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<quint32>("room");
        QTest::newRow("accepted") << 0u << 8100u;
        QTest::newRow("refused") << 1u << 8100u;
    }
    void connectAnswer()
    {
        QFETCH(quint32, result);
        QFETCH(quint32, room);
        // The owner outlives a row, so the accepted row's call would otherwise be counted in the
        // refused one.
        owner.calls = 0;
        Feed(ConnectAnswer(result, room));
        QCOMPARE(rec.WithMsgId(4144).size(), 1); // delivered either way
        if (result == 0) {
            QCOMPARE(owner.calls.load(), 1);
            QCOMPARE(owner.lastRoom.load(), int(room));
            QCOMPARE(owner.lastState.load(), 1);
        } else {
            QCOMPARE(owner.calls.load(), 0);
            QVERIFY(CapturedLog::Text().contains(QStringLiteral("Brimle Business Fail, iRoomId= 8100")));
        }
    }

    void echoAnswerAndUnknownIdsStayInside()
    {
        // 4113 has a UI id in the table, yet the pump keeps the echo answer to itself. 4129 and
        // 65540 have none and are logged, which leaves only the last frame for the callback.
        Feed(Frame(4113, 61, QByteArray()) + Frame(4129, 62, "x") + Frame(65540, 63, "y") +
             Frame(65559, 64, "join"));
        QCOMPARE(Seqs(), (QList<quint32>{64}));
        QCOMPARE(rec.All()[0].MsgId(), 69707u);
        QVERIFY(
            CapturedLog::Text().contains(QStringLiteral("Msg From BrimleSever Error, MsgId is NoExist!")));
    }

    void noCallbackIsLogged()
    {
        pump->SetCallBack(nullptr, nullptr);
        Feed(Frame(4098, 71, "z"));
        // 4146 is 4096 + 50, the UI id for command 4098. The text has to match the logged spelling
        // letter for letter.
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("RespMsgBakc2Dll Fail, UI_iMsgId= 4146")));
    }

    void largestFrameFitsAndIsCutFromAStream()
    {
        // A frame of exactly 1 MiB fed in receive-sized pieces, followed at once by another.
        const QByteArray big = Frame(4098, 81, QByteArray((1 << 20) - 31, 'L'));
        const QByteArray stream = big + Frame(4098, 82, "tail");
        for (int pos = 0; pos < stream.size(); pos += ChatRoomMsgIntf::kRecvBufferBytes)
            Feed(stream.mid(pos, ChatRoomMsgIntf::kRecvBufferBytes));
        QCOMPARE(Seqs(), (QList<quint32>{81, 82}));
        QCOMPARE(rec.All()[0].Body().size(), (1 << 20) - 31);
    }

    void deleteRecvCacheFreesTheBuffer()
    {
        Feed(Frame(4098, 91, "abc").left(12));
        QCOMPARE(pump->BufferedCount(kSocket), 12);
        pump->DeleteRecvCache(kSocket);
        QCOMPARE(pump->BufferedCount(kSocket), -1);
        // Deleting again, with no buffer left for the socket, has to be harmless.
        pump->DeleteRecvCache(kSocket);
    }
};

QTEST_GUILESS_MAIN(TestChatRoomMsgIntf)
#include "tst_chatroommsgintf.moc"
