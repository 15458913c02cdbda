// The frame ring: its limits (one byte kept free, 16 bytes to begin a frame,
// 0xFFFE per frame), frames that straddle the end, and lengths that cannot be
// a frame.
#include "ringbuffer.h"

#include "lewriter.h"

#include <QtTest>

#include <cstring>

namespace {
// Byte i is (i * 31 + seed) & 0xFF, so seed 2 gives 2, 33, 64 and so on. As 31 is odd, any 256
// bytes in a row are all different, and a piece that was shifted or swapped at the wrap fails the
// comparison.
QByteArray Pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// The chain stops at the first false: when BeginFrame refuses, neither Append nor EndFrame is
// called.
bool WriteFrame(CRingBuffer &ring, const QByteArray &payload)
{
    return ring.BeginFrame() && ring.Append(payload.constData(), quint32(payload.size())) && ring.EndFrame();
}

// Moves the bytes of the send side into a second ring as the socket would.
QByteArray Drain(CRingBuffer &ring)
{
    QByteArray out;
    const char *data = nullptr;
    // ContiguousStored hands out one unbroken run, so content that wraps takes two rounds. The
    // bytes are copied before Consume gives their room back, and a run of 0 ends the loop.
    while (quint32 n = ring.ContiguousStored(&data)) {
        out.append(data, int(n));
        ring.Consume(n);
    }
    return out;
}

QByteArray ReadFrame(CRingBuffer &ring)
{
    quint32 length = 0;
    if (ring.BeginRead(length) != CRingBuffer::ReadStatus::Ready)
        return QByteArray("<none>");
    const char *p = ring.Take(length);
    // p points into memory of the ring, so the payload is copied out before EndRead finishes the
    // frame.
    const QByteArray payload(p, int(length));
    return ring.EndRead() ? payload : QByteArray("<error>");
}

void Feed(CRingBuffer &ring, const QByteArray &bytes)
{
    int done = 0;
    while (done < bytes.size()) {
        char *space = nullptr;
        const quint32 room = ring.ContiguousFree(&space);
        // A full ring would otherwise keep the loop going forever with n = 0. A failed QVERIFY
        // leaves just this helper; the calling test runs on with part of the bytes fed.
        QVERIFY(room > 0);
        const int n = qMin(int(room), bytes.size() - done);
        std::memcpy(space, bytes.constData() + done, size_t(n));
        ring.Produce(quint32(n));
        done += n;
    }
}
} // namespace

class TestRingBuffer : public QObject
{
    Q_OBJECT

private slots:
    void largestPayload_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("payload");
        QTest::addColumn<bool>("fits");
        // 32768 less the byte kept free is 32767, and less the 4 bytes of length it is 32763. One
        // byte more no longer fits.
        QTest::newRow("32763 in 32768") << 32768 << 32763 << true;
        QTest::newRow("32764 in 32768") << 32768 << 32764 << false;
        // The ring has ample room here, so the frame limit decides: 65530 + 4 = 65534 = 0xFFFE.
        QTest::newRow("65530 makes 65534") << 131072 << 65530 << true;
        QTest::newRow("65531 is over 0xFFFE") << 131072 << 65531 << false;
    }
    void largestPayload()
    {
        QFETCH(int, capacity);
        QFETCH(int, payload);
        QFETCH(bool, fits);
        CRingBuffer ring;
        QVERIFY(ring.Create(quint32(capacity)));
        const QByteArray data = Pattern(payload, 1);
        QVERIFY(ring.BeginFrame());
        // The result of Append is left aside on purpose of the check below: the verdict on the
        // whole frame is read from EndFrame.
        ring.Append(data.constData(), quint32(data.size()));
        QCOMPARE(ring.EndFrame(), fits);
        if (fits) {
            const QByteArray bytes = Drain(ring);
            // The length on the wire counts its own 4 bytes: a payload of 32763 goes out with
            // 32767 in front.
            QCOMPARE(bytes, LeWriter().u32(quint32(payload + 4)).bytes(data).data());
        } else {
            QVERIFY(ring.Empty()); // nothing of a refused frame is published
        }
    }

    void beginNeedsMoreThan16FreeBytes()
    {
        CRingBuffer ring;
        QVERIFY(ring.Create(128));
        // 127 usable bytes; a frame of 4 + 106 leaves 17 free, then 4 + 1 more leaves 12.
        QVERIFY(WriteFrame(ring, Pattern(106, 2)));
        QCOMPARE(ring.Free(), 17u);
        QVERIFY(ring.BeginFrame());
        QVERIFY(ring.Append("x", 1));
        QVERIFY(ring.EndFrame());
        QCOMPARE(ring.Free(), 12u);
        QVERIFY(!ring.BeginFrame());
        // Draining gives the room back, which shows that the refusal above left no lasting error.
        Drain(ring);
        QVERIFY(ring.BeginFrame());
    }

    void frameStraddlingTheEnd_data()
    {
        QTest::addColumn<int>("lead");
        // The lead is the size of the whole first frame, so the second starts at that index. Its
        // 54 bytes from 90 have their length in 90 to 93 and cross 128 inside the payload; from
        // 126 the length itself is split two and two; from 124 it fills 124 to 127 and the payload
        // starts at 0.
        QTest::newRow("payload wraps") << 90;
        QTest::newRow("length field wraps") << 126;
        QTest::newRow("wraps after the length") << 124;
    }
    void frameStraddlingTheEnd()
    {
        QFETCH(int, lead);
        CRingBuffer send, recv;
        QVERIFY(send.Create(128));
        QVERIFY(recv.Create(128, 64));
        // Move both rings' indexes near the end with one frame.
        const QByteArray first = Pattern(lead - 4, 3);
        QVERIFY(WriteFrame(send, first));
        Feed(recv, Drain(send));
        QCOMPARE(ReadFrame(recv), first);
        // This frame crosses the end of both rings.
        const QByteArray second = Pattern(50, 4);
        QVERIFY(WriteFrame(send, second));
        const QByteArray wire = Drain(send);
        QCOMPARE(wire, LeWriter().u32(54).bytes(second).data());
        Feed(recv, wire.left(3)); // not even the length yet
        quint32 length = 0;
        // None must leave the three bytes in place, because the next Feed completes the same
        // frame.
        QVERIFY(recv.BeginRead(length) == CRingBuffer::ReadStatus::None);
        Feed(recv, wire.mid(3));
        // ReadFrame copies the payload from a single pointer, so Take has to deliver a wrapped
        // payload in one piece.
        QCOMPARE(ReadFrame(recv), second);
        QVERIFY(recv.Empty());
    }

    void lengthsThatCannotBeFrames_data()
    {
        QTest::addColumn<quint32>("length");
        // 0 and 3 are smaller than the length field itself. 5000 is below 0xFFFE but cannot fit
        // the ring of 4096, and 0xFFFFFFF0 would wrap if 16 or more were added to it.
        QTest::newRow("0") << 0u;
        QTest::newRow("3") << 3u;
        QTest::newRow("over 0xFFFE") << 0xFFFFu;
        QTest::newRow("larger than the ring") << 5000u;
        QTest::newRow("huge") << 0xFFFFFFF0u;
    }
    void lengthsThatCannotBeFrames()
    {
        QFETCH(quint32, length);
        CRingBuffer recv;
        QVERIFY(recv.Create(4096));
        Feed(recv, LeWriter().u32(length).bytes("abcd").data());
        quint32 payload = 0;
        QVERIFY(recv.BeginRead(payload) == CRingBuffer::ReadStatus::Bad);
        QVERIFY(recv.HasError());
        // The error sticks: a second BeginRead stays Bad until Reset.
        QVERIFY(recv.BeginRead(payload) == CRingBuffer::ReadStatus::Bad); // no more frames
        recv.Reset();
        QVERIFY(!recv.HasError());
    }

    void emptyPayload()
    {
        CRingBuffer recv;
        QVERIFY(recv.Create(64));
        Feed(recv, LeWriter().u32(4).u32(5).u8('z').data());
        // Starts at 99 so that the 0 below proves BeginRead wrote the length.
        quint32 payload = 99;
        QVERIFY(recv.BeginRead(payload) == CRingBuffer::ReadStatus::Ready);
        QCOMPARE(payload, 0u);
        // EndRead must succeed without a Take, and move past just the 4 length bytes so that the
        // "z" frame is found next.
        QVERIFY(recv.EndRead());
        QCOMPARE(ReadFrame(recv), QByteArray("z"));
    }
};

QTEST_GUILESS_MAIN(TestRingBuffer)
#include "tst_ringbuffer.moc"
