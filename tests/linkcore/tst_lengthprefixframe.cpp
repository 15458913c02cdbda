/*
 * Checks LengthPrefixFrame, which builds frames and cuts a byte stream back into payloads. A frame
 * is a four-byte little-endian length that counts itself, then the payload. The tests append reads
 * cut at chosen places and take payloads until the status is no longer Frame, either as copies, as
 * views into the buffer or in batches. Expected frames come from LeWriter, so the class is not
 * checked against its own output.
 */
#include "lengthprefixframe.h"
#include "lewriter.h"

#include <QtTest>

namespace {

// Frames built from the frame table with the peers' own writer.
QByteArray frameOf(const QByteArray &payload)
{
    // A payload of 10 bytes gets length 14, which is also the size of the whole frame.
    return LeWriter().u32(quint32(payload.size()) + 4).bytes(payload).data();
}

// Bytes count up from the seed and repeat after 256, so a payload that is shifted, cut short or
// mixed up with another does not compare equal.
QByteArray payloadOf(int n, char seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i);
    return b;
}

} // namespace

// Lets a Status be a column of the takeFrames table.
Q_DECLARE_METATYPE(LengthPrefixFrame::Status)

class TestLengthPrefixFrame : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void split_data();
    void split();
    void badLength_data();
    void badLength();
    void capIsInclusive();
    void megabyteFrames_data();
    void megabyteFrames();
    void adoptedReadIsNotCopied();
    void takeFrames_data();
    void takeFrames();
};

void TestLengthPrefixFrame::build_data()
{
    QTest::addColumn<int>("payloadSize");
    // Build() accepts an empty payload and writes length 4, a length the splitter refuses (see
    // badLength).
    QTest::newRow("empty") << 0;
    QTest::newRow("31 bytes") << 31;
    QTest::newRow("1000 bytes") << 1000;
}

void TestLengthPrefixFrame::build()
{
    QFETCH(int, payloadSize);
    const QByteArray payload = payloadOf(payloadSize, 'a');
    const QByteArray frame = LengthPrefixFrame::Build(payload);
    QCOMPARE(frame, frameOf(payload));
    if (payloadSize == 31) {
        QCOMPARE(frame.size(), 35);
        // 31 + 4 is 35, or 0x23, with the low byte first.
        QCOMPARE(frame.left(4), QByteArray::fromHex("23000000"));
    }
}

void TestLengthPrefixFrame::split_data()
{
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QList<int>>("cuts"); // offsets in the stream where a new read starts
    QTest::addColumn<int>("trailing");    // bytes of an extra incomplete frame at the end
    QTest::addColumn<bool>("view");       // payloads taken as views into the buffer

    const QByteArray a = payloadOf(10, 'a');
    const QByteArray b = payloadOf(300, 'b');
    const QByteArray c = payloadOf(1, 'c');

    QTest::newRow("one frame, one read") << QList<QByteArray>{a} << QList<int>{} << 0 << false;
    QTest::newRow("one frame, one read, view") << QList<QByteArray>{a} << QList<int>{} << 0 << true;
    // The first read holds the length and 3 of the 10 payload bytes.
    QTest::newRow("one frame over two reads") << QList<QByteArray>{a} << QList<int>{7} << 0 << false;
    QTest::newRow("one frame over two reads, view") << QList<QByteArray>{a} << QList<int>{7} << 0 << true;
    // Only two of the four length bytes are there, so the splitter has to wait before it can judge
    // the length.
    QTest::newRow("read ends inside the length field") << QList<QByteArray>{a} << QList<int>{2} << 0 << false;
    QTest::newRow("read ends inside the length field, view")
        << QList<QByteArray>{a} << QList<int>{2} << 0 << true;
    QTest::newRow("two frames, one read") << QList<QByteArray>{a, b} << QList<int>{} << 0 << false;
    QTest::newRow("two frames, one read, view") << QList<QByteArray>{a, b} << QList<int>{} << 0 << true;
    // The frames take 14, 304 and 5 bytes and end at 14, 318 and 323. The read from 13 to 20 holds
    // the last byte of the first frame and six of the second; the cut at 318 falls exactly between
    // two frames.
    QTest::newRow("three frames, cut across both boundaries")
        << QList<QByteArray>{a, b, c} << QList<int>{13, 20, 318} << 0 << false;
    QTest::newRow("three frames, cut across both boundaries, view")
        << QList<QByteArray>{a, b, c} << QList<int>{13, 20, 318} << 0 << true;
    // 150 bytes of a 404-byte frame follow and must stay buffered.
    QTest::newRow("whole frame then half of the next")
        << QList<QByteArray>{a, b} << QList<int>{} << 150 << false;
    QTest::newRow("whole frame then half of the next, view")
        << QList<QByteArray>{a, b} << QList<int>{} << 150 << true;
    QList<int> everyByte;
    // The stream has 323 bytes, so cuts at 1 to 322 make 323 reads of one byte.
    for (int i = 1; i < 14 + 304 + 5; ++i)
        everyByte << i;
    QTest::newRow("byte by byte") << QList<QByteArray>{a, b, c} << everyByte << 0 << false;
    QTest::newRow("byte by byte, view") << QList<QByteArray>{a, b, c} << everyByte << 0 << true;
}

void TestLengthPrefixFrame::split()
{
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QList<int>, cuts);
    QFETCH(int, trailing);
    QFETCH(bool, view);

    QByteArray stream;
    for (const QByteArray &p : payloads)
        stream.append(frameOf(p));
    const QByteArray extra = frameOf(payloadOf(400, 'z')).left(trailing);
    stream.append(extra);

    LengthPrefixFrame splitter;
    QList<QByteArray> got;
    int start = 0;
    QList<int> ends = cuts;
    // The end of the stream closes the last read, so an empty list of cuts means a single read.
    ends << stream.size();
    for (int end : ends) {
        splitter.Append(stream.mid(start, end - start));
        start = end;
        LengthPrefixFrame::Status status;
        if (view) {
            // A view points into the splitter's buffer, so its bytes are copied out before the
            // next Append().
            LengthPrefixFrame::View payload;
            while ((status = splitter.Next(payload)) == LengthPrefixFrame::Status::Frame)
                got << QByteArray(payload.data, payload.size);
        } else {
            QByteArray payload;
            while ((status = splitter.Next(payload)) == LengthPrefixFrame::Status::Frame) {
                got << payload;
                // The bytes behind a payload read as a terminating zero.
                QCOMPARE(payload.constData()[payload.size()], '\0');
            }
        }
        // Each read is drained completely; NeedMore, not BadLength, has to end the loop even when
        // a cut falls inside a length field.
        QCOMPARE(status, LengthPrefixFrame::Status::NeedMore);
    }
    QCOMPARE(got, payloads);
    QCOMPARE(splitter.Buffered(), trailing);
}

void TestLengthPrefixFrame::badLength_data()
{
    QTest::addColumn<quint32>("length");
    QTest::newRow("0") << 0u;
    QTest::newRow("1") << 1u;
    QTest::newRow("3") << 3u;
    // The smallest length accepted is 5, a payload of one byte.
    QTest::newRow("4 (length field only)") << 4u;
    QTest::newRow("one over the cap") << LengthPrefixFrame::kMaxFrameLength + 1;
    // Read as a signed number this would be below the cap and slip past a plain upper limit.
    QTest::newRow("negative when read as signed") << 0x80000000u;
    QTest::newRow("all ones") << 0xFFFFFFFFu;
}

void TestLengthPrefixFrame::badLength()
{
    QFETCH(quint32, length);
    LengthPrefixFrame splitter;
    const QByteArray good = payloadOf(5, 'g');
    // A whole frame ahead of the bad one must still come out first.
    splitter.Append(frameOf(good));
    splitter.Append(LeWriter().u32(length).bytes("tail").data());

    QByteArray payload;
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::Frame);
    QCOMPARE(payload, good);
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::BadLength);
    QCOMPARE(splitter.LastBadLength(), length);
    // Reported again, not skipped over: the caller decides to drop the stream.
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::BadLength);
    // Clear() also ends the error state: the splitter waits for data again.
    splitter.Clear();
    QCOMPARE(splitter.Buffered(), 0);
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::NeedMore);
}

void TestLengthPrefixFrame::capIsInclusive()
{
    // The cap covers the length field too: 60 + 4 is 64 and passes, 61 + 4 is 65 and does not.
    LengthPrefixFrame splitter(64);
    const QByteArray atCap = payloadOf(60, 'm');
    splitter.Append(frameOf(atCap));
    QByteArray payload;
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::Frame);
    QCOMPARE(payload, atCap);
    splitter.Append(frameOf(payloadOf(61, 'n')));
    QCOMPARE(splitter.Next(payload), LengthPrefixFrame::Status::BadLength);
    QCOMPARE(splitter.LastBadLength(), 65u);
}

void TestLengthPrefixFrame::megabyteFrames_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("readSize"); // 0: the whole stream in one read
    QTest::newRow("one frame at the cap, one read") << 1 << 0;
    QTest::newRow("eight frames, one read") << 8 << 0;
    QTest::newRow("three frames, 64 KiB reads") << 3 << 65536;
    // Each full read is three bytes longer than a frame, so the first brings one frame and three
    // bytes of the next length field, and the cuts drift further into the frames.
    QTest::newRow("three frames, reads of 1 MiB + 3") << 3 << int(LengthPrefixFrame::kMaxFrameLength) + 3;
}

void TestLengthPrefixFrame::megabyteFrames()
{
    QFETCH(int, frames);
    QFETCH(int, readSize);
    // Leaves room for the length field, which puts each frame exactly at the cap.
    const int payloadSize = int(LengthPrefixFrame::kMaxFrameLength) - 4;
    QList<QByteArray> payloads;
    QByteArray stream;
    for (int i = 0; i < frames; ++i) {
        payloads << payloadOf(payloadSize, char('A' + i));
        stream.append(frameOf(payloads.last()));
    }
    LengthPrefixFrame splitter;
    QList<QByteArray> viewed;
    QList<QByteArray> copied;
    const int step = readSize > 0 ? readSize : stream.size();
    for (int start = 0; start < stream.size(); start += step) {
        // This pass appends byte arrays and takes views, the route on which the splitter can adopt
        // a read.
        splitter.Append(stream.mid(start, step));
        LengthPrefixFrame::View view;
        while (splitter.Next(view) == LengthPrefixFrame::Status::Frame)
            viewed << QByteArray(view.data, view.size);
    }
    QCOMPARE(viewed, payloads);
    QCOMPARE(splitter.Buffered(), 0);

    // The same stream again through raw appends, each payload an array of its own.
    LengthPrefixFrame second;
    for (int start = 0; start < stream.size(); start += step) {
        // A raw pointer gives the splitter no array to share, so here the bytes must be copied in.
        second.Append(stream.constData() + start, qMin(step, stream.size() - start));
        QByteArray payload;
        while (second.Next(payload) == LengthPrefixFrame::Status::Frame)
            copied << payload;
    }
    QCOMPARE(copied, payloads);
}

void TestLengthPrefixFrame::adoptedReadIsNotCopied()
{
    const QByteArray a = payloadOf(40, 'a');
    const QByteArray b = payloadOf(70, 'b');
    // 44 + 74 + 6 bytes: two whole frames, then a length field with two payload bytes.
    const QByteArray read = frameOf(a) + frameOf(b) + frameOf(a).left(6);
    LengthPrefixFrame splitter;
    splitter.Append(read);
    LengthPrefixFrame::View first;
    LengthPrefixFrame::View second;
    QCOMPARE(splitter.Next(first), LengthPrefixFrame::Status::Frame);
    QCOMPARE(splitter.Next(second), LengthPrefixFrame::Status::Frame);
    // Both payloads lie inside the caller's array: nothing was copied, and the
    // first view is still intact after the second was taken.
    QVERIFY(first.data == read.constData() + 4);
    // The first frame takes 44 bytes, and the second payload starts behind its own length field,
    // at 48.
    QVERIFY(second.data == read.constData() + 44 + 4);
    QCOMPARE(QByteArray(first.data, first.size), a);
    QCOMPARE(QByteArray(second.data, second.size), b);
    // The unfinished tail moves into the splitter's own buffer with the next read.
    splitter.Append(frameOf(a).mid(6));
    QCOMPARE(splitter.Next(first), LengthPrefixFrame::Status::Frame);
    QCOMPARE(QByteArray(first.data, first.size), a);
    QCOMPARE(splitter.Buffered(), 0);
}

// Frames taken a batch at a time come out as Next() gives them one by one;
// each batch lies whole between the unread starts before and after it; a
// refused payload stays for the next taker.
void TestLengthPrefixFrame::takeFrames_data()
{
    QTest::addColumn<QList<int>>("cuts");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("refuse"); // index of the payload refused; -1: none
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<LengthPrefixFrame::Status>("endStatus");

    using S = LengthPrefixFrame::Status;
    const QByteArray none;
    QTest::newRow("one read, one batch") << QList<int>{} << 100 << -1 << none << S::NeedMore;
    // With more frames waiting, a batch that stops at max reports Frame, which makes the test loop
    // call again.
    QTest::newRow("one read, batches of one") << QList<int>{} << 1 << -1 << none << S::NeedMore;
    // Frames end at 14, 318, 323 and 367. The first two reads complete none, the third completes
    // one, the fourth two and the last one the fourth frame, so no batch fills up.
    QTest::newRow("batches of three, reads cut inside frames")
        << QList<int>{2, 13, 20, 330} << 3 << -1 << none << S::NeedMore;
    // 20 bytes of a 54-byte frame stay behind.
    QTest::newRow("half a frame left")
        << QList<int>{} << 2 << -1 << frameOf(payloadOf(50, 't')).left(20) << S::NeedMore;
    QTest::newRow("bad length after the frames")
        << QList<int>{} << 2 << -1 << LeWriter().u32(3).bytes("tail").data() << S::BadLength;
    // The first two payloads are taken. The status stays Frame because the refused one is still
    // there.
    QTest::newRow("third payload refused") << QList<int>{} << 100 << 2 << none << S::Frame;
}

void TestLengthPrefixFrame::takeFrames()
{
    QFETCH(QList<int>, cuts);
    QFETCH(int, max);
    QFETCH(int, refuse);
    QFETCH(QByteArray, tail);
    QFETCH(LengthPrefixFrame::Status, endStatus);

    const QList<QByteArray> payloads{payloadOf(10, 'a'), payloadOf(300, 'b'), payloadOf(1, 'c'),
                                     payloadOf(40, 'd')};
    QByteArray stream;
    for (const QByteArray &p : payloads)
        stream.append(frameOf(p));
    stream.append(tail);

    LengthPrefixFrame splitter;
    QList<QByteArray> got;
    LengthPrefixFrame::Status status = LengthPrefixFrame::Status::NeedMore;
    bool refused = false;
    int start = 0;
    QList<int> ends = cuts;
    ends << stream.size();
    for (int end : ends) {
        splitter.Append(stream.mid(start, end - start));
        start = end;
        do {
            // Where the unread bytes start and how many there are; compared with the same view
            // after the batch.
            const LengthPrefixFrame::View before = splitter.Unread();
            QByteArray framesTaken;
            int taken = 0;
            status = splitter.TakeFrames(max, [&](const LengthPrefixFrame::View &payload) {
                // With refuse at -1 this is not met, as a list size is not negative.
                if (got.size() == refuse) {
                    refused = true;
                    return false;
                }
                got << QByteArray(payload.data, payload.size);
                // Rebuilds the taken frames as they stood in the stream, length fields included.
                framesTaken += frameOf(got.last());
                ++taken;
                return true;
            });
            QVERIFY(taken <= max);
            const LengthPrefixFrame::View after = splitter.Unread();
            // Subtracting the two pointers works only if TakeFrames() leaves the buffer where it
            // is. A refused payload is not in framesTaken, so the unread start must not have moved
            // past it.
            QCOMPARE(QByteArray(before.data, int(after.data - before.data)), framesTaken);
            QCOMPARE(after.size, before.size - framesTaken.size());
        } while (status == LengthPrefixFrame::Status::Frame && !refused);
        // Neither case can go on: the same payload or the same bad length would come up again.
        if (refused || status == LengthPrefixFrame::Status::BadLength)
            break;
    }
    QCOMPARE(status, endStatus);
    // With refuse at 2, mid(0, 2) leaves the first two payloads.
    QCOMPARE(got, refuse >= 0 ? payloads.mid(0, refuse) : payloads);
    if (refuse >= 0) {
        LengthPrefixFrame::View next;
        // The refused payload must come out whole through Next().
        QCOMPARE(splitter.Next(next), LengthPrefixFrame::Status::Frame);
        QCOMPARE(QByteArray(next.data, next.size), payloads[refuse]);
    } else if (status == LengthPrefixFrame::Status::BadLength) {
        QCOMPARE(splitter.LastBadLength(), 3u);
    } else {
        // Only the incomplete tail may be left: 20 bytes in the half-frame row, otherwise none.
        QCOMPARE(splitter.Buffered(), tail.size());
    }
}

QTEST_GUILESS_MAIN(TestLengthPrefixFrame)
#include "tst_lengthprefixframe.moc"
