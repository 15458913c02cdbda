/*
 * These tests check the bytes that CBuildMessage's framers hand to the scheduler, without any
 * network. A framer finds the scheduler through g_IMChatSch, puts a 28-byte head before the body
 * and passes the result on with a link number, where SendRecorder catches it. Expected messages
 * are assembled by a separate little-endian writer, so an error in the client's head layout cannot
 * hide in the expectation. The room sequence is shared by the whole process, so tests either run
 * first or set it themselves.
 */
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"

#include "sendrecorder.h"

#include <QtTest>

#include <vector>

namespace {

// Expected bytes are written here field by field from the head table
// (offset, width, value), independently of the client's head struct.
class LeWriter
{
public:
    LeWriter &u8(quint8 v)
    {
        m_bytes.append(static_cast<char>(v));
        return *this;
    }
    LeWriter &u32(quint32 v)
    {
        // Lowest byte first, whatever the byte order of the machine: 4112, or 0x1010, becomes 10
        // 10 00 00.
        for (int i = 0; i < 4; ++i)
            u8(static_cast<quint8>(v >> (8 * i)));
        return *this;
    }
    LeWriter &raw(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The widths add up to 28 bytes, the offset where the body starts. The numbers beside the fields
// are their offsets.
QByteArray ExpectedHead(quint32 seq, quint8 encrypt, quint8 business, quint32 msgId, quint8 version,
                        quint32 bodyLength)
{
    return LeWriter()
        .u32(seq)        // 0 SequenceId
        .u8(0xAA)        // 4 EnterpriseId
        .u8(encrypt)     // 5 EncryptFlag
        .u8(business)    // 6 BusinessId
        .u32(msgId)      // 7 MsgId
        .u8(version)     // 11 Version
        .u32(0)          // 12 Result
        .u32(0)          // 16 Reserved1
        .u32(0)          // 20 Reserved2
        .u32(bodyLength) // 24 BodyLength
        .bytes();
}

// Picks the CBuildMessage function that goldenBytes calls for a data row.
enum Framer
{
    Auth,
    Cmd,
    Room,
    Lottery,
    Advert
};

} // namespace

// Lets QTest store a Framer in a data column. The macro specializes a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Framer)

class TestCBuildMessage : public QObject
{
    Q_OBJECT

    IMChatSch m_sch;
    SendRecorder m_sink;

private slots:
    // Runs before each test function and each data row. The tests count sent messages from zero,
    // so attaching must leave an empty record.
    void init()
    {
        m_sink.Attach(m_sch);
        g_IMChatSch = &m_sch;
    }
    // Clears the global so that it does not point at m_sch once this object is gone.
    void cleanup() { g_IMChatSch = nullptr; }

    // Must run first: the counter is process-wide and starts at zero.
    void roomSequenceStartsAtOneAndCountsUp()
    {
        QVERIFY(CBuildMessage::SendRoomMessage(97, 1, 0, nullptr));
        // An advert between two room messages carries sequence 0 and uses up no number, so the
        // second room message gets 2 and not 3.
        QVERIFY(CBuildMessage::SendAdvertMessage(208, 1, 0, 0, nullptr));
        QVERIFY(CBuildMessage::SendRoomMessage(97, 1, 0, nullptr));
        QCOMPARE(int(m_sink.sent.size()), 3);
        QCOMPARE(m_sink.sent[0].bytes.left(4), LeWriter().u32(1).bytes());
        QCOMPARE(m_sink.sent[1].bytes.left(4), LeWriter().u32(0).bytes());
        QCOMPARE(m_sink.sent[2].bytes.left(4), LeWriter().u32(2).bytes());
    }

    // Each framer has one row with a body and one without. The expected sequence is 0 except for
    // room messages, which carry 42 because goldenBytes sets the counter to 41.
    void goldenBytes_data()
    {
        QTest::addColumn<Framer>("framer");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<quint8>("version");
        QTest::addColumn<quint8>("encrypt");
        QTest::addColumn<quint8>("business");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<unsigned>("link");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray body12("0123456789AB");
        // Links 1 and 2 carry one zero byte that BodyLength does not count.
        QTest::newRow("auth 12-byte body")
            << Auth << 144u << quint8(1) << quint8(1) << quint8(1) << body12 << 1u
            << ExpectedHead(0, 1, 1, 144, 1, 12) + body12 + QByteArray(1, '\0');
        QTest::newRow("auth empty") << Auth << 150u << quint8(1) << quint8(0) << quint8(1) << QByteArray()
                                    << 1u << ExpectedHead(0, 0, 1, 150, 1, 0) + QByteArray(1, '\0');
        QTest::newRow("cmd 12-byte body, business 5")
            << Cmd << 81u << quint8(1) << quint8(0) << quint8(5) << body12 << 2u
            << ExpectedHead(0, 0, 5, 81, 1, 12) + body12 + QByteArray(1, '\0');
        QTest::newRow("cmd empty, id 4112")
            << Cmd << 4112u << quint8(1) << quint8(1) << quint8(1) << QByteArray() << 2u
            << ExpectedHead(0, 1, 1, 4112, 1, 0) + QByteArray(1, '\0');
        // The room framer ignores encrypt/business arguments: always 0 and 5.
        QTest::newRow("room 12-byte body, version 97")
            << Room << 4452u << quint8(97) << quint8(0) << quint8(5) << body12 << 5u
            << ExpectedHead(42, 0, 5, 4452, 97, 12) + body12;
        QTest::newRow("room empty") << Room << 124u << quint8(1) << quint8(0) << quint8(5) << QByteArray()
                                    << 5u << ExpectedHead(42, 0, 5, 124, 1, 0);
        QTest::newRow("lottery 12-byte body") << Lottery << 160u << quint8(1) << quint8(1) << quint8(2)
                                              << body12 << 8u << ExpectedHead(0, 1, 2, 160, 1, 12) + body12;
        QTest::newRow("lottery empty") << Lottery << 182u << quint8(2) << quint8(0) << quint8(2)
                                       << QByteArray() << 8u << ExpectedHead(0, 0, 2, 182, 2, 0);
        // Like the room and lottery links, link 10 gets no extra zero byte, so the message ends
        // with the body.
        QTest::newRow("advert 12-byte body") << Advert << 208u << quint8(1) << quint8(1) << quint8(1)
                                             << body12 << 10u << ExpectedHead(0, 1, 1, 208, 1, 12) + body12;
        QTest::newRow("advert empty") << Advert << 212u << quint8(1) << quint8(0) << quint8(1) << QByteArray()
                                      << 10u << ExpectedHead(0, 0, 1, 212, 1, 0);
    }
    void goldenBytes()
    {
        QFETCH(Framer, framer);
        QFETCH(quint32, msgId);
        QFETCH(quint8, version);
        QFETCH(quint8, encrypt);
        QFETCH(quint8, business);
        QFETCH(QByteArray, body);
        QFETCH(unsigned, link);
        QFETCH(QByteArray, expected);

        // A body that is not the caller's buffer any more must not matter:
        // the framer copies it.
        QByteArray scratch = body;
        // An empty body is passed as a null pointer with length 0, which the framers must accept;
        // null is refused only with a length above 0.
        const char *p = scratch.isEmpty() ? nullptr : scratch.constData();
        const quint32 n = quint32(scratch.size());
        // The counter is raised before use, so 41 gives 42. Setting it for each row keeps the rows
        // independent of their order.
        CBuildMessage::SetRoomSequenceForTest(41);
        bool ok = false;
        // The argument order differs: the auth and cmd framers take the body before its length,
        // the other three the length before the body.
        switch (framer) {
        case Auth:
            ok = CBuildMessage::SendAuthMessage(msgId, version, p, n, encrypt, business);
            break;
        case Cmd:
            // The cmd framer takes a 16-bit id, although the head stores it in 32 bits; the ids in
            // these rows fit.
            ok = CBuildMessage::SendCmdMessage(quint16(msgId), version, p, n, encrypt, business);
            break;
        case Room:
            ok = CBuildMessage::SendRoomMessage(msgId, version, n, p);
            break;
        case Lottery:
            ok = CBuildMessage::SendLotteryMessage(msgId, version, encrypt, n, p);
            break;
        case Advert:
            ok = CBuildMessage::SendAdvertMessage(msgId, version, encrypt, n, p);
            break;
        }
        scratch.fill('X');
        QVERIFY(ok);
        QCOMPARE(int(m_sink.sent.size()), 1);
        QCOMPARE(m_sink.sent[0].link, link);
        QCOMPARE(m_sink.sent[0].bytes, expected);
    }

    void cmdIdSitsUnalignedAtSeven()
    {
        QVERIFY(CBuildMessage::SendCmdMessage(4112, 1, nullptr, 0, 0, 1));
        QCOMPARE(int(m_sink.sent.size()), 1);
        const QByteArray &b = m_sink.sent[0].bytes;
        // 28 bytes of head plus the one zero byte that link 2 carries even without a body.
        QCOMPARE(b.size(), 29);
        // The id follows directly after three single-byte fields, at an odd offset. A head struct
        // with padding would move it to offset 8.
        QCOMPARE(b.mid(7, 4), QByteArray::fromHex("10100000"));
        // BodyLength stays 0, although a byte follows the head.
        QCOMPARE(b.mid(24, 4), QByteArray::fromHex("00000000"));
    }

    void badBodyIsDroppedNotRead()
    {
        // ignoreMessage also makes the test fail if the warning never comes, so each of these
        // lines checks the reason for the refusal as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null body"));
        QVERIFY(!CBuildMessage::SendCmdMessage(3, 1, nullptr, 16, 0, 1));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("body too long"));
        // Adding the 28-byte head to this length wraps in 32 bits: 0xFFFFFFF0 + 28 = 12. The
        // length must therefore be refused before any sum is used for a buffer, and before the
        // one-byte body is read.
        QVERIFY(!CBuildMessage::SendLotteryMessage(160, 1, 0, 0xFFFFFFF0u, "x"));
        QCOMPARE(int(m_sink.sent.size()), 0);
    }

    // A missing scheduler makes the framer return false with a warning, even for a valid body.
    void withoutSchedulerNothingCrashes()
    {
        g_IMChatSch = nullptr;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scheduler"));
        QVERIFY(!CBuildMessage::SendAuthMessage(144, 1, "ab", 2, 0, 1));
        QCOMPARE(int(m_sink.sent.size()), 0);
    }

    // A room request that is dropped takes no sequence number.
    void droppedRoomRequestKeepsTheSequence()
    {
        // Three requests are dropped for three different reasons. If one of them took a number,
        // the request that gets through would not carry 42.
        CBuildMessage::SetRoomSequenceForTest(41);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("body too long"));
        QVERIFY(!CBuildMessage::SendRoomMessage(97, 1, 0xFFFFFFF0u, "x"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null body"));
        QVERIFY(!CBuildMessage::SendRoomMessage(97, 1, 16, nullptr));
        g_IMChatSch = nullptr;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no scheduler"));
        QVERIFY(!CBuildMessage::SendRoomMessage(97, 1, 0, nullptr));
        // The scheduler has to be back in place for the last request, the only one that may reach
        // the recorder.
        g_IMChatSch = &m_sch;
        QVERIFY(CBuildMessage::SendRoomMessage(97, 1, 0, nullptr));
        QCOMPARE(int(m_sink.sent.size()), 1);
        QCOMPARE(m_sink.sent[0].bytes.left(4), LeWriter().u32(42).bytes());
    }

    // The counter is unsigned, so after 0xFFFFFFFF comes 0, and the message is still sent.
    void roomCounterWraps()
    {
        CBuildMessage::SetRoomSequenceForTest(0xFFFFFFFFu);
        QVERIFY(CBuildMessage::SendRoomMessage(97, 1, 0, nullptr));
        QCOMPARE(m_sink.sent[0].bytes.left(4), LeWriter().u32(0).bytes());
    }

    void schedulerRejectsUnknownLinks_data()
    {
        QTest::addColumn<unsigned>("link");
        QTest::addColumn<bool>("forwarded");
        for (unsigned l : {1u, 2u, 3u, 4u, 5u, 8u, 10u})
            QTest::addRow("link %u", l) << l << true;
        // The gaps between the known links are tested along with both ends, so a plain range check
        // would not pass.
        for (unsigned l : {0u, 6u, 7u, 9u, 11u, 0xFFFFFFFFu})
            QTest::addRow("link %u", l) << l << false;
    }
    void schedulerRejectsUnknownLinks()
    {
        QFETCH(unsigned, link);
        QFETCH(bool, forwarded);
        // The text must match exactly, including the link printed as an unsigned number:
        // 0xFFFFFFFF appears as 4294967295 and not as -1.
        if (!forwarded)
            QTest::ignoreMessage(
                QtDebugMsg,
                qPrintable(QStringLiteral("ERR 该消息发送需要的模块编号不存在 ModuleId=[%1]").arg(link)));
        // The scheduler adds nothing of its own: the three bytes must come out unchanged and on
        // the same link.
        m_sch.MsgDataEnterHander(link, QByteArray("abc"));
        QCOMPARE(int(m_sink.sent.size()), forwarded ? 1 : 0);
        if (forwarded) {
            QCOMPARE(m_sink.sent[0].link, link);
            QCOMPARE(m_sink.sent[0].bytes, QByteArray("abc"));
        }
    }

    // A reply id is normally the request id plus 4096, as in 144 + 4096 = 4240. The exception is
    // request 2 on links 2 and 3, which is answered with 4354; on link 5 the same id follows the
    // normal rule and gives 4098.
    void replyIds_data()
    {
        QTest::addColumn<unsigned>("link");
        QTest::addColumn<quint32>("request");
        QTest::addColumn<quint32>("reply");
        QTest::newRow("login connect") << 2u << 2u << 4354u;
        QTest::newRow("login connect, link 3") << 3u << 2u << 4354u;
        QTest::newRow("auth 144") << 1u << 144u << 4240u;
        QTest::newRow("auth 152") << 1u << 152u << 4248u;
        QTest::newRow("lottery 182") << 8u << 182u << 4278u;
        QTest::newRow("advert 208") << 10u << 208u << 4304u;
        QTest::newRow("room 97") << 5u << 97u << 4193u;
        QTest::newRow("room 2 is not the connect") << 5u << 2u << 4098u;
        QTest::newRow("im 39") << 2u << 39u << 4135u;
        QTest::newRow("peer chat 22") << 2u << 22u << 4118u;
        // The rule also holds for ids above 16 bits: 0x100006 + 0x1000 = 0x101006.
        QTest::newRow("window message") << 0u << 0x100006u << 0x101006u;
    }
    void replyIds()
    {
        QFETCH(unsigned, link);
        QFETCH(quint32, request);
        QFETCH(quint32, reply);
        QCOMPARE(CBuildMessage::ReplyMsgId(link, request), reply);
    }

    // The field has a fixed width in bytes: shorter text is filled up with zeros and longer text
    // is cut.
    void copyTextField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("field");
        // The length is given explicitly, because QByteArray would otherwise stop at the first
        // zero byte and drop the filling.
        QTest::newRow("short, zero-filled") << "abc" << 5 << QByteArray("abc\0\0", 5);
        // Text that fills the field leaves no room for a terminator, so whoever reads the field
        // must go by its width and not look for a zero.
        QTest::newRow("exact width, no terminator") << "888888888888" << 12 << QByteArray("888888888888");
        QTest::newRow("longer is cut") << "abcdefgh" << 4 << QByteArray("abcd");
        // U+4E2D U+6587 are E4 B8 AD E6 96 87 in UTF-8; the cut falls inside the second.
        QTest::newRow("cut inside a character")
            << QString::fromUtf8("中文") << 4 << QByteArray::fromHex("e4b8ade6");
        QTest::newRow("empty") << QString() << 3 << QByteArray(3, '\0');
    }
    void copyTextField()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, field);
        // Four extra bytes behind the field act as a guard. The filler is not zero, so both
        // missing zero-filling and writing too far become visible.
        QByteArray buffer(width + 4, '\x7f');
        CBuildMessage::CopyTextField(buffer.data(), width, text);
        QCOMPARE(buffer.left(width), field);
        QCOMPARE(buffer.mid(width), QByteArray(4, '\x7f')); // nothing written past the field
    }
};

// No widget is used, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestCBuildMessage)
#include "tst_cbuildmessage.moc"
