// The file-transfer records: sizes, offsets, defaults and the 64-bit fields
// at their unaligned offsets, read back with the peers' own reader.
#include "linkcore/transfilerecords.h"

#include "BaseClass/bytereader.h"

#include "lereader.h"

#include <QtTest>

// Fills the record structs field by field, turns them into bytes with RecordBytes() and checks
// those bytes against hand-counted offsets; one case goes the other way, from bytes to struct. The
// 634-byte request is a 4-byte operation followed by the 630-byte info record, so a field sits 4
// bytes further on in the request than in the info record.
class TestTransFileRecords : public QObject
{
    Q_OBJECT

private slots:
    void requestLayout()
    {
        STRUCT_TRANSFILES request;
        request.nOperType = 14;
        request.stInfo.ucTransType = 2;
        std::memcpy(request.stInfo.szSrcZqId, "111111111111", 12); // full field, no terminator
        std::memcpy(request.stInfo.szDstZqId, "22222", 5);
        std::memcpy(request.stInfo.szFileName, "/home/u/a.txt", 13);
        std::memcpy(request.stInfo.szFilePath, "/home/u", 7);
        std::memcpy(request.stInfo.szSendTime, "2026-12-13 10:11:12", 19);
        std::memcpy(request.stInfo.szFileMd5, "0123456789abcdef0123456789abcdef", 32);
        request.stInfo.ulPackCount = 0x01020304;
        // The high half is not zero and the low half has its top bit set, so a cut to 32 bits or a
        // sign extension of the low half would change the value.
        request.stInfo.i64FileSize = 0x0000000580000001LL;
        request.stInfo.i64TransSize = 0x0000000400000002LL;
        request.stInfo.ucTransState = 11;
        std::memcpy(request.stInfo.szExtra, "extra", 5);
        request.stInfo.usExtra = 0xBEEF;
        request.stInfo.ucFileType = 3;

        const QByteArray bytes = RecordBytes(request);
        QCOMPARE(bytes.size(), 634);
        LeReader r(bytes);
        QCOMPARE(r.u32(), 14u);
        QCOMPARE(r.u8(), quint8(2));
        QCOMPARE(r.bytes(12), QByteArray("111111111111"));
        QCOMPARE(r.text(12), QByteArray("22222"));
        // 4 + 1 + 12 + 12 = 29: text() returns the five characters but still moves on by the whole
        // field.
        QCOMPARE(r.pos(), 29);
        QCOMPARE(r.text(256), QByteArray("/home/u/a.txt"));
        QCOMPARE(r.pos(), 285);
        QCOMPARE(r.text(256), QByteArray("/home/u"));
        QCOMPARE(r.text(20), QByteArray("2026-12-13 10:11:12"));
        QCOMPARE(r.pos(), 561);
        QCOMPARE(r.text(33), QByteArray("0123456789abcdef0123456789abcdef"));
        QCOMPARE(r.pos(), 594);
        QCOMPARE(r.u32(), 0x01020304u);
        // Starts at offset 598, which is not a multiple of 8, so alignment padding in the struct
        // would shift this field and those after it.
        QCOMPARE(r.u64(), quint64(0x0000000580000001ULL));
        QCOMPARE(r.u64(), quint64(0x0000000400000002ULL));
        QCOMPARE(r.pos(), 614);
        QCOMPARE(r.u8(), quint8(11));
        QCOMPARE(r.text(16), QByteArray("extra"));
        QCOMPARE(r.u16(), quint16(0xBEEF));
        QCOMPARE(r.u8(), quint8(3));
        QVERIFY(r.ok());
        QCOMPARE(r.remaining(), 0);
    }

    void defaults()
    {
        const STRUCT_TRANSFILES_INFO info;
        const QByteArray bytes = RecordBytes(info);
        QCOMPARE(bytes.size(), 630);
        // Offset 610 is ucTransState, which defaults to 5; the other 629 bytes must be zero.
        QCOMPARE(int(quint8(bytes.at(610))), 5);
        QCOMPARE(bytes.count('\0'), 629);

        // "1970-01-01 00:00:00" is 19 characters: with its NUL it fills the 20-byte field.
        const QByteArray notice = RecordBytes(STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST());
        QCOMPARE(notice.size(), 595);
        QCOMPARE(notice.mid(536, 20), QByteArray("1970-01-01 00:00:00", 20));
        QCOMPARE(notice.at(555), '\0');
        QCOMPARE(notice.left(536).count('\0'), 536);
        QCOMPARE(notice.mid(556).count('\0'), 595 - 556);
    }

    // A progress record read from outside bytes keeps sizes beyond 4 GiB.
    void progressRecordKeepsLargeSizes()
    {
        const qint64 size = 5LL * 1024 * 1024 * 1024 + 7;
        // Cut to 32 bits this would read as 1, and the size above as 1073741831.
        const qint64 done = 4LL * 1024 * 1024 * 1024 + 1;
        ByteWriter w(630);
        w.I64(594, size);
        w.I64(602, done);
        w.U8(610, 11);
        QVERIFY(w.Ok());

        STRUCT_TRANSFILES_INFO info;
        QVERIFY(ByteReader(w.Data()).Record(0, info));
        // The casts give QCOMPARE two operands of one type and copy the unaligned field into a
        // temporary, as the macro takes references.
        QCOMPARE(qint64(info.i64FileSize), size);
        QCOMPARE(qint64(info.i64TransSize), done);
        QCOMPARE(int(info.ucTransState), 11);

        ByteReader back(RecordBytes(info));
        QCOMPARE(back.I64(594), size);
        QCOMPARE(back.I64(602), done);
        // Compares the whole record, so the trip through the struct may not alter bytes outside
        // the three fields set.
        QCOMPARE(RecordBytes(info), w.Data());
    }

    void noticeLayout()
    {
        STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST n;
        n.i64FileSize = 0x123456789LL;
        n.i64TransSize = 42;
        n.ucOperType = TransNoticeOper::Agreed;
        n.ulPackCount = 9;
        n.usExtra = 0x0102;
        // Starts just after the time text, 536 + 20 = 556; the fields read from here take 8 + 8 +
        // 1 + 4 + 16 + 2 = 39 bytes and end at 595.
        LeReader r(RecordBytes(n), 556);
        QCOMPARE(r.u64(), quint64(0x123456789ULL));
        QCOMPARE(r.u64(), quint64(42));
        QCOMPARE(r.u8(), quint8(2));
        QCOMPARE(r.u32(), 9u);
        r.skip(16);
        QCOMPARE(r.u16(), quint16(0x0102));
        QVERIFY(r.ok());

        STRUCT_MESSAGE_COMMOM_NOTIFY_ c;
        c.ulNotifyType = 53;
        std::memcpy(c.szContent, "2*5*a*b", 7);
        const QByteArray cb = RecordBytes(c);
        QCOMPARE(cb.size(), 1071);
        QCOMPARE(LeReader(cb, 44).u32(), 53u);
        QCOMPARE(cb.mid(48, 7), QByteArray("2*5*a*b"));
    }

    void operationsOutsideTheTable()
    {
        for (quint32 op : {1u, 5u, 6u, 7u, 9u, 10u, 11u, 14u, 15u, 50u, 51u})
            QVERIFY2(TransOper::IsKnown(op), qPrintable(QString::number(op)));
        // Holds the gaps between the known numbers, the neighbours of both ends of the table and
        // the largest value.
        for (quint32 op : {0u, 2u, 3u, 4u, 8u, 12u, 13u, 16u, 49u, 52u, 0xFFFFFFFFu})
            QVERIFY2(!TransOper::IsKnown(op), qPrintable(QString::number(op)));
    }

    void resultTexts_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0u << "Success";
        QTest::newRow("4") << 4u << "Md5Falier";
        QTest::newRow("12") << 12u << "OverLinkLimit";
        QTest::newRow("15") << 15u << "LinkReleased";
        QTest::newRow("18") << 18u << "FileOffSerErr";
        QTest::newRow("19") << 19u << "OtherReason";
        // 19 and 20 share their text with the largest value: numbers past the named results must
        // still give a text.
        QTest::newRow("20") << 20u << "OtherReason";
        QTest::newRow("max") << 0xFFFFFFFFu << "OtherReason";
    }
    void resultTexts()
    {
        QFETCH(quint32, result);
        QFETCH(QString, text);
        QCOMPARE(MsgResultText(result), text);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The moc include is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTransFileRecords)
#include "tst_transfilerecords.moc"
