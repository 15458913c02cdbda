#include "bytereader.h"

#include <QTextCodec>
#include <QtTest>

// Bytes are laid out here by hand, least significant byte first, so that a
// reader reading in the wrong order or at the wrong place shows up.
class TestByteReader : public QObject
{
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void rangeChecks_data();
    void rangeChecks();
    void failureSticksAndYieldsZero();
    void textFields_data();
    void textFields();
    void recordsAndRest();
    void rawPointerReader();
    void writerFieldsAndBounds();
    void writerRoundTripsThroughReader();
    void fixedFields_data();
    void fixedFields();
};

void TestByteReader::integers_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint64>("expected");
    // bytes 00 01 02 ... 0f
    QTest::newRow("u8 at 0") << 0 << 1 << quint64(0x00);
    QTest::newRow("u16 at odd 1") << 1 << 2 << quint64(0x0201);
    QTest::newRow("u32 at odd 3") << 3 << 4 << quint64(0x06050403);
    QTest::newRow("u32 ending at the last byte") << 12 << 4 << quint64(0x0f0e0d0c);
    QTest::newRow("u64 at odd 7") << 7 << 8 << quint64(0x0e0d0c0b0a090807ULL);
}

void TestByteReader::integers()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(quint64, expected);
    QByteArray bytes;
    for (int i = 0; i < 16; ++i)
        bytes.append(char(i));
    ByteReader r(bytes);
    quint64 got = 0;
    switch (width) {
    case 1:
        got = r.U8(offset);
        break;
    case 2:
        got = r.U16(offset);
        break;
    case 4:
        got = r.U32(offset);
        break;
    default:
        got = r.U64(offset);
        break;
    }
    QCOMPARE(got, expected);
    QVERIFY(r.Ok());
}

void TestByteReader::rangeChecks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ok");
    QTest::newRow("u32 ends exactly at the end") << 6 << 4 << true;
    QTest::newRow("u32 one past the end") << 7 << 4 << false;
    QTest::newRow("u8 at the end") << 10 << 1 << false;
    QTest::newRow("u16 at the last byte") << 9 << 2 << false;
    QTest::newRow("negative offset") << -1 << 4 << false;
    QTest::newRow("offset near INT_MAX") << std::numeric_limits<int>::max() - 1 << 4 << false;
}

void TestByteReader::rangeChecks()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(bool, ok);
    ByteReader r(QByteArray(10, '\x7f'));
    const quint64 got = width == 1 ? r.U8(offset) : width == 2 ? r.U16(offset) : r.U32(offset);
    QCOMPARE(r.Ok(), ok);
    QCOMPARE(r.Has(offset, width), ok);
    if (!ok)
        QCOMPARE(got, quint64(0));
    else
        QVERIFY(got != 0);
    // The bytes in place obey the same bound.
    ByteReader span(QByteArray("0123456789", 10));
    const char *at = span.Span(offset, width);
    QCOMPARE(span.Ok(), ok);
    if (ok)
        QCOMPARE(QByteArray(at, width), QByteArray("0123456789").mid(offset, width));
    else
        QVERIFY(!at);
}

void TestByteReader::failureSticksAndYieldsZero()
{
    ByteReader r(QByteArray("\x01\x00\x00\x00", 4));
    QCOMPARE(r.I32(0), 1);
    QCOMPARE(r.I32(2), 0);
    QVERIFY(!r.Ok());
    // A later good read still works but the failure stays.
    QCOMPARE(r.U8(0), quint8(1));
    QVERIFY(!r.Ok());
    QVERIFY(r.Bytes(1, 4).isEmpty());
    QCOMPARE(r.I16(2), qint16(0));

    ByteReader negative(QByteArray("\xff\xff\xff\xff", 4));
    QCOMPARE(negative.I32(0), -1);
    QCOMPARE(negative.I16(2), qint16(-1));
    QVERIFY(negative.Ok());
}

void TestByteReader::textFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("gbk");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTextCodec *codec = QTextCodec::codecForName("GBK");
    QVERIFY(codec);
    const QString chinese = QStringLiteral("中文账号");
    const QByteArray gbk = codec->fromUnicode(chinese);
    const QByteArray utf8 = chinese.toUtf8();

    QTest::newRow("terminated, padding after") << QByteArray("abc\0zz\0\0", 8) << 8 << false << "abc" << true;
    QTest::newRow("full field, no terminator")
        << QByteArray("abcdefgh", 8) << 8 << false << "abcdefgh" << true;
    QTest::newRow("empty") << QByteArray(8, '\0') << 8 << false << "" << true;
    QTest::newRow("utf-8 Chinese") << utf8 + QByteArray(16 - utf8.size(), '\0') << 16 << false << chinese
                                   << true;
    QTest::newRow("gbk Chinese") << gbk + QByteArray(12 - gbk.size(), '\0') << 12 << true << chinese << true;
    QTest::newRow("gbk full field") << gbk << gbk.size() << true << chinese << true;
    QTest::newRow("field cut by the end") << QByteArray("abc", 3) << 8 << false << "" << false;
}

void TestByteReader::textFields()
{
    QFETCH(QByteArray, field);
    QFETCH(int, width);
    QFETCH(bool, gbk);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    // The field sits at an odd offset behind one byte and is followed by
    // non-zero bytes, which must never be taken into the text.
    const QByteArray bytes = QByteArray(1, 'X') + field + QByteArray("YYYY");
    ByteReader r(ok ? bytes : QByteArray(1, 'X') + field);
    const QString got = gbk ? r.GbkField(1, width) : r.Utf8Field(1, width);
    QCOMPARE(got, text);
    QCOMPARE(r.Ok(), ok);
}

void TestByteReader::recordsAndRest()
{
#pragma pack(push, 1)
    struct Pair
    {
        quint16 a;
        quint32 b;
    };
#pragma pack(pop)
    static_assert(sizeof(Pair) == 6, "packed");
    const QByteArray bytes("\x09\x34\x12\x78\x56\x34\x12\xaa\xbb", 9);
    ByteReader r(bytes);
    Pair p{7, 7};
    QVERIFY(r.Record(1, p));
    QCOMPARE(p.a, quint16(0x1234));
    QCOMPARE(p.b, quint32(0x12345678));
    QCOMPARE(r.Rest(7), QByteArray("\xaa\xbb", 2));
    QVERIFY(r.Rest(9).isEmpty());
    QVERIFY(r.Ok());

    Pair untouched{7, 7};
    QVERIFY(!r.Record(4, untouched));
    QCOMPARE(untouched.a, quint16(7));
    QVERIFY(!r.Ok());
    ByteReader beyond(bytes);
    QVERIFY(beyond.Rest(10).isEmpty());
    QVERIFY(!beyond.Ok());
}

void TestByteReader::rawPointerReader()
{
    const char raw[] = {'\x01', '\x02', '\x03'};
    ByteReader r(raw, 3);
    QCOMPARE(r.U16(1), quint16(0x0302));
    QCOMPARE(r.U16(2), quint16(0));
    QVERIFY(!r.Ok());
    ByteReader none(nullptr, 8);
    QCOMPARE(none.Size(), 0);
    QCOMPARE(none.U8(0), quint8(0));
    QVERIFY(!none.Ok());
}

void TestByteReader::writerFieldsAndBounds()
{
    ByteWriter w(12);
    w.U32(1, 0x04030201);
    w.U16(10, 0xbeef);
    QVERIFY(w.Ok());
    QCOMPARE(w.Data(), QByteArray("\0\x01\x02\x03\x04\0\0\0\0\0\xef\xbe", 12));

    w.U32(9, 1); // one past the end: nothing written
    QVERIFY(!w.Ok());
    QCOMPARE(w.Data().mid(9), QByteArray("\0\xef\xbe", 3));

    ByteWriter f(8);
    QVERIFY(f.Field(0, 4, "abcd"));            // full, no terminator
    QVERIFY(!f.TerminatedField(4, 4, "wxyz")); // needs room for the zero
    QVERIFY(f.Ok() == false);
    QCOMPARE(f.Data(), QByteArray("abcd\0\0\0\0", 8));
    ByteWriter g(8);
    QVERIFY(!g.Field(0, 4, "abcde")); // longer than the field: refused, not cut
    QCOMPARE(g.Data(), QByteArray(8, '\0'));
    QVERIFY(!g.Bytes(6, "xyz"));
    QCOMPARE(g.Data(), QByteArray(8, '\0'));
}

void TestByteReader::writerRoundTripsThroughReader()
{
    ByteWriter w(2 + 8 + 12);
    w.I16(0, -2);
    w.I64(2, -5);
    QVERIFY(w.TerminatedField(10, 12, QByteArray("id-42")));
    QVERIFY(w.Ok());
    ByteReader r(w.Data());
    QCOMPARE(r.I16(0), qint16(-2));
    QCOMPARE(r.I64(2), qint64(-5));
    QCOMPARE(r.Utf8Field(10, 12), QStringLiteral("id-42"));
    QVERIFY(r.Ok());
}

void TestByteReader::fixedFields_data()
{
    // A source field of 8 bytes is copied into a field of 4 and one of 12.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("narrow");
    QTest::addColumn<QByteArray>("wide");
    QTest::newRow("short text, junk behind its zero")
        << QByteArray("ab\0xyzuv", 8) << 2 << QByteArray("ab\0\0", 4)
        << QByteArray("ab").leftJustified(12, '\0');
    QTest::newRow("empty") << QByteArray("\0junk\0\0\0", 8) << 0 << QByteArray(4, '\0')
                           << QByteArray(12, '\0');
    QTest::newRow("exactly the narrow width") << QByteArray("abcd\0\0\0\0", 8) << 4 << QByteArray("abcd")
                                              << QByteArray("abcd").leftJustified(12, '\0');
    QTest::newRow("full source field, no terminator") << QByteArray("abcdefgh") << 8 << QByteArray("abcd")
                                                      << QByteArray("abcdefgh").leftJustified(12, '\0');
}

void TestByteReader::fixedFields()
{
    QFETCH(QByteArray, source);
    QFETCH(int, length);
    QFETCH(QByteArray, narrow);
    QFETCH(QByteArray, wide);

    // Guards on both sides show that no copy writes past its field.
    struct Fields
    {
        char before = 'B';
        char source[8];
        char narrow[4];
        char wide[12];
        char after = 'A';
    } f;
    std::memcpy(f.source, source.constData(), sizeof f.source);
    std::memset(f.narrow, 'x', sizeof f.narrow);
    std::memset(f.wide, 'x', sizeof f.wide);

    QCOMPARE(fixedfield::Length(f.source), length);
    QCOMPARE(fixedfield::Bytes(f.source), source.left(length));
    QCOMPARE(fixedfield::Utf8(f.source), QString::fromUtf8(source.left(length)));
    fixedfield::CopyText(f.narrow, f.source);
    fixedfield::CopyText(f.wide, f.source);
    QCOMPARE(QByteArray(f.narrow, 4), narrow);
    QCOMPARE(QByteArray(f.wide, 12), wide);

    // Set takes the same text from a byte array; Copy moves every byte.
    std::memset(f.wide, 'x', sizeof f.wide);
    fixedfield::Set(f.narrow, source);
    fixedfield::Set(f.wide, source);
    QCOMPARE(QByteArray(f.narrow, 4), narrow);
    QCOMPARE(QByteArray(f.wide, 12), wide);
    char copy[8];
    fixedfield::Copy(copy, f.source);
    QCOMPARE(QByteArray(copy, 8), source);
    QCOMPARE(f.before, 'B');
    QCOMPARE(f.after, 'A');
}

QTEST_GUILESS_MAIN(TestByteReader)
#include "tst_bytereader.moc"
