// The piece reader and writer of the file-server path: piece sizes and
// digests, the order and size checks, the last piece, refused names, and an
// existing longer file that must end with exactly the received bytes.
#include "fileoper.h"
#include "md5.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Bytes come from a 32-bit linear congruential generator that wraps on overflow, which is defined
// for unsigned values. The top byte is taken because the low bits of such a generator repeat after
// short cycles. The same size and seed give the same bytes again, while different seeds tell new
// content from old.
QByteArray Pattern(int size, int seed = 1)
{
    QByteArray data(size, '\0');
    quint32 x = quint32(seed) * 2654435761u;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    return data;
}

// The result is the raw 16 bytes; SetFileDigest takes hex text instead, so its caller converts.
QByteArray Digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// The pointer looks into the array's own buffer, so it holds only while that array lives.
// Raw(Digest(piece)) inside a call works because the temporary lasts until the full expression
// ends.
const unsigned char *Raw(const QByteArray &digest)
{
    return reinterpret_cast<const unsigned char *>(digest.constData());
}

// Builds the expected path without asking CRecvFileOper, so receiveFolders() compares two separate
// derivations. It creates nothing: a test that puts a file there beforehand must call mkpath
// first.
QString RecvFolder(const char *id, bool temporary)
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first() + "/ZqClient Files/" +
           id + (temporary ? "/Temp" : "/RecvFiles");
}
} // namespace

// The receive tests work below the real documents folder, which outlasts a run. A test that needs
// a name to be absent must therefore remove it itself, and the user ids keep most tests in
// separate folders.
class TestFileOper : public QObject
{
    Q_OBJECT

private slots:
    // 25000 bytes make two full pieces of 10240 and a last one of 4520. The joined pieces must
    // equal the file, and each digest must cover only the bytes of its own piece.
    void readerPieces()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000);
        QFile f(dir.filePath("a.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();

        CSendFileOper reader;
        QCOMPARE(reader.SaveFileToSendHandle(dir.path().toUtf8().constData(), "a.bin", data.size()),
                 eSuccess);
        QVERIFY(!reader.CheckIsReadFinish(nullptr));
        QList<int> sizes;
        int offset = 0;
        QByteArray joined;
        while (!reader.CheckIsReadFinish(nullptr)) {
            // The reader gets a bare pointer and len goes in as 0, so the buffer must always have
            // room for a whole piece; len then tells how much of it is filled.
            QByteArray buffer(kFilePieceSize, '\0');
            unsigned char digest[16];
            int len = 0;
            QCOMPARE(reader.ReadContentFile(nullptr, buffer.data(), digest, len, offset), eSuccess);
            buffer.truncate(len);
            QCOMPARE(QByteArray(reinterpret_cast<char *>(digest), 16), Digest(buffer));
            sizes << len;
            joined += buffer;
            // The caller moves the offset on by the length read: 0, 10240, 20480, then 25000,
            // where the loop ends.
            offset += len;
            // Three pieces are expected, so this bound ends the loop should the reader never
            // report the end.
            QVERIFY(sizes.size() < 10);
        }
        QCOMPARE(sizes, QList<int>({10240, 10240, 4520}));
        QCOMPARE(joined, data);
        _SendFileInfo info;
        reader.GetSendFileInfo(info);
        // Having read the last byte does not change the state: it stays Sending until a further
        // read fails, as the next block shows.
        QCOMPARE(int(info.ucTransState), int(TransState::Sending));
        QCOMPARE(qint64(info.i64TransSize), qint64(25000));
        QCOMPARE(FieldText(info.szFilePath), dir.path().toUtf8() + "a.bin");

        // Past the end nothing is read: result 16, state 3.
        QByteArray buffer(kFilePieceSize, '\0');
        unsigned char digest[16];
        int len = 0;
        QCOMPARE(reader.ReadContentFile(nullptr, buffer.data(), digest, len, offset), eReadFileFail);
        reader.GetSendFileInfo(info);
        QCOMPARE(int(info.ucTransState), int(TransState::SendEnded));
    }

    // An empty file is finished at once, because 0 bytes read already equals its size. A file that
    // can't be opened is the opposite case: its state is ended, yet it doesn't count as read to
    // the end.
    void readerEmptyAndMissingFiles()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("empty.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CSendFileOper reader;
        QCOMPARE(reader.SaveFileToSendHandle(dir.path().toUtf8().constData(), "empty.bin", 0), eSuccess);
        QVERIFY(reader.CheckIsReadFinish(nullptr)); // finished before any read

        CSendFileOper missing;
        QCOMPARE(missing.SaveFileToSendHandle(dir.path().toUtf8().constData(), "none.bin", 5),
                 eOpenFileFailer);
        _SendFileInfo info;
        missing.GetSendFileInfo(info);
        QCOMPARE(int(info.ucTransState), int(TransState::SendEnded));
        QVERIFY(!missing.CheckIsReadFinish(nullptr));
    }

    void writerPieces()
    {
        const QByteArray data = Pattern(25000, 2);
        // A longer file of the same name is already there: it must not survive.
        const QString folder = RecvFolder("10001", false);
        QVERIFY(QDir().mkpath(folder));
        QFile old(folder + "/b.bin");
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 60000 old bytes against 25000 new ones: if opening did not cut the file, 35000 bytes of
        // the old pattern would remain and the final comparison would fail.
        old.write(Pattern(60000, 9));
        old.close();

        CRecvFileOper writer;
        int start = 0;
        QCOMPARE(writer.SaveFileToRecvHandle("10001", "b.bin", data.size(), start, false), eSuccess);
        int offset = 0;
        int n = 0;
        while (offset < data.size()) {
            const QByteArray piece = data.mid(offset, kFilePieceSize);
            int len = piece.size();
            // The writer takes the offset by reference and advances it on success, so the old
            // value is kept to check the step.
            const int before = offset;
            QCOMPARE(writer.WriteRecvFileContent(nullptr, piece.constData(), Raw(Digest(piece)), len, offset),
                     eSuccess);
            QCOMPARE(offset, before + piece.size());
            _SendFileInfo info;
            writer.GetSendFileInfo(info);
            QCOMPARE(qint64(info.i64TransSize), qint64(offset));
            // With 25000 bytes the states run 11, 11, 12: the change comes with the piece that
            // reaches the full size.
            QCOMPARE(int(info.ucTransState), offset == data.size() ? 12 : 11);
            if (n++ == 0) {
                // The same piece again: the written count has moved past its offset.
                int again = piece.size();
                // Separate variables keep the loop's own offset untouched. The repeat claims
                // offset 0 while 10240 bytes are already written.
                int at = 0;
                QCOMPARE(
                    writer.WriteRecvFileContent(nullptr, piece.constData(), Raw(Digest(piece)), again, at),
                    eFileOffSerErr);
            }
        }
        QVERIFY(writer.IsComplete());
        QFile result(folder + "/b.bin");
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), data);

        // After the last piece the file is closed: further pieces are refused.
        int len = 10;
        // Ten bytes at offset 25000 would lie past the end; the test fixes only that they are
        // refused, not with which result.
        int at = data.size();
        QVERIFY(writer.WriteRecvFileContent(nullptr, data.constData(), Raw(Digest(data.left(10))), len, at) !=
                eSuccess);
    }

    // A piece is checked, then written: only the piece that passed, once, and
    // the last one keeps the file only when the whole file matches its digest.
    void writerChecksBeforeItWrites_data()
    {
        QTest::addColumn<bool>("wholeFileMatches");
        QTest::newRow("whole file matches") << true;
        QTest::newRow("whole file differs") << false;
    }
    // Splits receiving into its two steps: CheckRecvPiece approves a piece for an offset, and
    // WriteCheckedPiece writes only what was approved. 15000 bytes give pieces of 10240 and 4760,
    // so the second one also triggers the check of the whole file.
    void writerChecksBeforeItWrites()
    {
        QFETCH(bool, wholeFileMatches);
        const QByteArray data = Pattern(15000, 6);
        const QString folder = RecvFolder("10003", false);
        QFile::remove(folder + "/d.bin");
        CRecvFileOper writer;
        // The digest must be known before the last piece is written. The wrong one belongs to
        // other data of the same size, so neither the size nor any piece check can reveal the
        // difference.
        writer.SetFileDigest(Digest(wholeFileMatches ? data : Pattern(15000, 7)).toHex());
        int start = 0;
        QCOMPARE(writer.SaveFileToRecvHandle("10003", "d.bin", data.size(), start, false), eSuccess);

        const QByteArray first = data.left(kFilePieceSize);
        int len = first.size();
        int at = 0;
        // Starts as true so that the false expected below must have been set by the call.
        bool last = true;
        QCOMPARE(writer.WriteCheckedPiece(first.constData(), len, at), eWriteFileFail); // never checked
        QCOMPARE(writer.CheckRecvPiece(first.constData(), Raw(Digest(first)), len, at, last), eSuccess);
        QVERIFY(!last);
        // The approval was for offset 0; the same bytes at offset 100 are not covered by it.
        int elsewhere = 100;
        QCOMPARE(writer.WriteCheckedPiece(first.constData(), len, elsewhere), eWriteFileFail);
        // Checked again, so the write that follows does not depend on whether the refused attempt
        // used up the first approval.
        QCOMPARE(writer.CheckRecvPiece(first.constData(), Raw(Digest(first)), len, at, last), eSuccess);
        QCOMPARE(writer.WriteCheckedPiece(first.constData(), len, at), eSuccess);
        QCOMPARE(at, kFilePieceSize);
        // The offset now stands at 10240 and nothing has been approved there, so one check allows
        // one write.
        QCOMPARE(writer.WriteCheckedPiece(first.constData(), len, at), eWriteFileFail); // not twice

        const QByteArray second = data.mid(kFilePieceSize);
        len = second.size();
        // 10240 + 4760 reaches 15000, which is what makes this the last piece.
        QCOMPARE(writer.CheckRecvPiece(second.constData(), Raw(Digest(second)), len, at, last), eSuccess);
        QVERIFY(last);
        // Both pieces matched their own digests, so a mismatch of the whole file can show up only
        // here. The writer then drops the file instead of keeping wrong content under the final
        // name.
        QCOMPARE(writer.WriteCheckedPiece(second.constData(), len, at),
                 wholeFileMatches ? eSuccess : eMd5Falier);
        QCOMPARE(writer.IsComplete(), wholeFileMatches);
        QCOMPARE(QFile::exists(folder + "/d.bin"), wholeFileMatches);
    }

    // A piece read ahead is handed over only for its own offset, and counts
    // as read only then: the last piece read ahead does not finish the file.
    void readerReadsAhead_data()
    {
        // The first column is the offset read ahead, the second the offset requested afterwards.
        // At 12000 the request overlaps the prefetched bytes but starts elsewhere, so they must
        // not be used. At 30000 the prefetch lies past the 25000 bytes and must not disturb the
        // later read.
        QTest::addColumn<int>("ahead");
        QTest::addColumn<int>("asked");
        QTest::newRow("the piece asked for") << 10240 << 10240;
        QTest::newRow("another piece asked for") << 10240 << 0;
        QTest::newRow("an offset inside the piece") << 10240 << 12000;
        QTest::newRow("past the end") << 30000 << 20480;
    }
    void readerReadsAhead()
    {
        QFETCH(int, ahead);
        QFETCH(int, asked);
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000, 5);
        QFile f(dir.filePath("r.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        CSendFileOper reader;
        QCOMPARE(reader.SaveFileToSendHandle(dir.path().toUtf8().constData(), "r.bin", data.size()),
                 eSuccess);
        QByteArray buffer(kFilePieceSize, '\0');
        unsigned char digest[16];
        int len = 0;
        int offset = 0;
        QCOMPARE(reader.ReadContentFile(nullptr, buffer.data(), digest, len, offset), eSuccess);

        reader.PrefetchPiece(ahead);
        _SendFileInfo info;
        reader.GetSendFileInfo(info);
        QCOMPARE(qint64(info.i64TransSize), qint64(kFilePieceSize)); // nothing counted yet
        offset = asked;
        QCOMPARE(reader.ReadContentFile(nullptr, buffer.data(), digest, len, offset), eSuccess);
        const QByteArray expected = data.mid(asked, kFilePieceSize);
        QCOMPARE(buffer.left(len), expected);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(digest), 16), Digest(expected));
        reader.GetSendFileInfo(info);
        // The count grows by what is handed over, whatever the offset: asking for 0 again still
        // brings it to 20480.
        QCOMPARE(qint64(info.i64TransSize), qint64(kFilePieceSize + len));
        // The sum is 20480, or 10240 + 4520 = 14760 when the last piece is asked for, so the
        // reader must be unfinished in each row.
        QVERIFY(!reader.CheckIsReadFinish(nullptr) || kFilePieceSize + len == data.size());

        // The last piece read ahead leaves the file unfinished until it is handed over.
        if (asked == kFilePieceSize) {
            // Only this row has read 0 to 20480 without a gap, so only here does the final 4520
            // bytes bring the count to 25000.
            reader.PrefetchPiece(2 * kFilePieceSize);
            QVERIFY(!reader.CheckIsReadFinish(nullptr));
            offset = 2 * kFilePieceSize;
            QCOMPARE(reader.ReadContentFile(nullptr, buffer.data(), digest, len, offset), eSuccess);
            QCOMPARE(buffer.left(len), data.mid(2 * kFilePieceSize));
            QVERIFY(reader.CheckIsReadFinish(nullptr));
        }
    }

    // The file is announced with 1000 bytes. The row at 950 ends at 1050 and also starts where
    // nothing has been written yet; its expected result shows that the size check comes before the
    // order check. The last row fits the size and fails on order alone.
    void writerRefusesBadPieces_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<int>("result");
        QTest::newRow("digest") << 0 << 100 << true << int(eMd5Falier);
        QTest::newRow("beyond the size") << 0 << 1001 << false << int(eUpFileSize);
        QTest::newRow("ends beyond the size") << 950 << 100 << false << int(eUpFileSize);
        QTest::newRow("not where writing stopped") << 100 << 100 << false << int(eFileOffSerErr);
    }
    void writerRefusesBadPieces()
    {
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(bool, corrupt);
        QFETCH(int, result);
        CRecvFileOper writer;
        int start = 0;
        QCOMPARE(writer.SaveFileToRecvHandle("10002", "c.bin", 1000, start, false), eSuccess);
        QByteArray piece = Pattern(length, 3);
        // Taken before the flip below, so the corrupted piece keeps its length and fails only on
        // its digest.
        const QByteArray digest = Digest(piece);
        if (corrupt)
            piece[0] = char(piece.at(0) ^ 1);
        int len = length;
        int at = offset;
        bool last = true;
        // The check alone, which lets a piece be acknowledged before its write, refuses it alike.
        QCOMPARE(int(writer.CheckRecvPiece(piece.constData(), Raw(digest), len, at, last)), result);
        QVERIFY(!last);
        // A refused check approves nothing, so the write has nothing to go on.
        QCOMPARE(int(writer.WriteCheckedPiece(piece.constData(), len, at)), int(eWriteFileFail));
        QCOMPARE(int(writer.WriteRecvFileContent(nullptr, piece.constData(), Raw(digest), len, at)), result);
        // A refusal leaves the caller's offset alone, so the right piece can be offered again.
        QCOMPARE(at, offset);
        QCOMPARE(QFileInfo(RecvFolder("10002", false) + "/c.bin").size(), qint64(0)); // nothing written
        // The right piece is still taken afterwards.
        const QByteArray good = Pattern(100, 4);
        len = good.size();
        at = 0;
        QCOMPARE(writer.WriteRecvFileContent(nullptr, good.constData(), Raw(Digest(good)), len, at),
                 eSuccess);
    }

    // These names would leave the receive folder or name no file in it. A backslash counts as a
    // separator even on platforms where it is an ordinary character.
    void refusedNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent") << QByteArray("../x");
        QTest::newRow("dot-dot") << QByteArray("..");
        QTest::newRow("dot") << QByteArray(".");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("folder") << QByteArray("a/b");
        QTest::newRow("absolute") << QByteArray("/tmp/x");
        QTest::newRow("backslash") << QByteArray("..\\x");
    }
    // The size of 10 is acceptable, so the name alone causes the refusal, and it happens when the
    // file is opened, before any piece arrives.
    void refusedNames()
    {
        QFETCH(QByteArray, name);
        CRecvFileOper writer;
        int start = 0;
        QCOMPARE(writer.SaveFileToRecvHandle("10003", name.constData(), 10, start, false), eOpenFileFailer);
        _SendFileInfo info;
        writer.GetSendFileInfo(info);
        QCOMPARE(int(info.ucTransState), int(TransState::RecvFailed));
        QVERIFY(!QFile::exists(RecvFolder("10003", false) + "/../x"));
    }

    // The link's target does not exist. Opening through the link for writing would create it, so
    // its absence afterwards proves that the link was not followed.
    void symlinkOutOfTheFolderIsRefused()
    {
        QTemporaryDir outside;
        const QString folder = RecvFolder("10004", false);
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/link.bin"); // the documents folder outlives earlier runs
        QVERIFY(QFile::link(outside.filePath("victim"), folder + "/link.bin"));
        CRecvFileOper writer;
        int start = 0;
        QCOMPARE(writer.SaveFileToRecvHandle("10004", "link.bin", 10, start, false), eOpenFileFailer);
        QVERIFY(!QFile::exists(outside.filePath("victim")));
        QFile::remove(folder + "/link.bin");
    }

    // GetRecvFolder also has to leave the folder in place. An id of ".." would climb out of the
    // common parent folder and gets an empty path, which callers must treat as failure.
    void receiveFolders()
    {
        QCOMPARE(CRecvFileOper::GetRecvFolder("10005", false), RecvFolder("10005", false));
        QCOMPARE(CRecvFileOper::GetRecvFolder("10005", true), RecvFolder("10005", true));
        QVERIFY(QFileInfo(RecvFolder("10005", true)).isDir());
        QVERIFY(CRecvFileOper::GetRecvFolder("..", false).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileOper)
#include "tst_fileoper.moc"
