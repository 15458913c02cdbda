// The file-server client against the loopback file server: uploads and
// downloads in checked pieces, server results and releases, unreachable
// servers, refused names and sizes, and transfers running side by side.
#include "filetransclientmsghandle.h"

#include "capturedlog.h"
#include "fileserverpeer.h"
#include "lereader.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

namespace {
// Stands in for the owner and stores each message it is handed, by kind. Callbacks can arrive on a
// transfer's thread while the test polls, so each access takes the lock. The tests declare it
// before the handles, so it is destroyed after them and outlives their last callback.
class RecordingOwner : public IFileTransOwner
{
public:
    void SendMsgToFiletranslateModule(const QByteArray &record) override { Add(failures, record); }
    void SendOfflineFileFinishNotify(const QByteArray &message) override { Add(finishes, message); }
    void SendImageMsgToChatRoom(const QByteArray &message) override { Add(roomResults, message); }
    QString OwnZqId() const override { return ownId; }

    QList<QByteArray> Failures() const { return Get(failures); }
    QList<QByteArray> Finishes() const { return Get(finishes); }
    QList<QByteArray> RoomResults() const { return Get(roomResults); }

    QString ownId = QStringLiteral("10001");

private:
    void Add(QList<QByteArray> &list, const QByteArray &bytes)
    {
        std::lock_guard<std::mutex> guard(lock);
        list.append(bytes);
    }
    // Returns a copy made under the lock; a reference would let the test read the list while a
    // callback appends to it.
    QList<QByteArray> Get(const QList<QByteArray> &list) const
    {
        std::lock_guard<std::mutex> guard(lock);
        return list;
    }
    // Mutable because the const getters must lock it too.
    mutable std::mutex lock;
    QList<QByteArray> failures, finishes, roomResults;
};

// Repeatable bytes from a wrapping 32-bit generator, using the top byte because the low bits cycle
// quickly. Transfers running together get different seeds, so bytes that reach the wrong one are
// noticed.
QByteArray Pattern(int size, int seed = 1)
{
    QByteArray data(size, '\0');
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    return data;
}

// The file is closed when the local QFile goes out of scope, so the data is flushed before an
// upload opens it. The path is returned even when opening fails; the test then fails later, in the
// transfer.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

// The first id is the client's own in both directions, the second the other party. For an upload
// that is the receiver, for a download the one who sent the file. Fields not set here keep the
// defaults of the struct.
_SendFileInfo Record(const QByteArray &src, const QByteArray &dst, const QByteArray &name,
                     const QByteArray &path, qint64 size, quint8 type = 0)
{
    _SendFileInfo r;
    CopyFileField(r.szSrcZqId, src.constData());
    CopyFileField(r.szDstZqId, dst.constData());
    CopyFileField(r.szFileName, name.constData());
    CopyFileField(r.szFilePath, path.constData());
    r.i64FileSize = size;
    r.ucFileType = type;
    return r;
}

// The stall limit of 2000 ms also sets how long the rows with a silent server take, so raising it
// needs a look at the 15000 ms wait in brokenDownloadLeavesNoFile().
FileTransTiming Timing()
{
    FileTransTiming t;
    t.link.connectTimeoutMs = 3000;
    t.stallMs = 2000; // a loopback server that answers at all answers far sooner
    return t;
}

// Asks for the state through the reading side, so it is meaningful for uploads only; WriterState()
// is its counterpart for downloads.
quint8 ReaderState(CFileTransClientMsgHandle &h)
{
    _SendFileInfo info;
    h.GetSendFileOper()->GetSendFileInfo(info);
    return info.ucTransState;
}

quint8 WriterState(CFileTransClientMsgHandle &h)
{
    _SendFileInfo info;
    h.GetRecvFileOper()->GetSendFileInfo(info);
    return info.ucTransState;
}

// Mirrors the folder layout of the client: files go to RecvFiles, room pictures to Temp.
QString RecvPath(const QString &id, const QString &name, bool temporary = false)
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first() + "/ZqClient Files/" +
           id + (temporary ? "/Temp/" : "/RecvFiles/") + name;
}

// The marker text keeps a missing file apart from an empty one and shows up in the output of a
// failed comparison.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString Md5Text(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// The address and send time are set before the start call, so they are in place when the transfer
// begins. The settings of the peer must be made before calling this too, since the connection may
// come up at once.
std::unique_ptr<CFileTransClientMsgHandle> Upload(FileServerPeer &peer, RecordingOwner &owner,
                                                  const _SendFileInfo &record,
                                                  quint8 mode = CFileTransClientMsgHandle::kModeFriend)
{
    auto h = std::make_unique<CFileTransClientMsgHandle>(
        &record, &owner, CFileTransClientMsgHandle::kDirectionSend, mode, Timing());
    h->SetFileServerIPPort("127.0.0.1", peer.Port());
    h->SetSendTime("2026-12-13 10:11:12");
    h->SartConnectFileServerThread();
    return h;
}

// As with Upload(), everything is set before the start. The digest is the expected one for the
// whole file, as hex text; tests pass a wrong or empty one to provoke failures.
std::unique_ptr<CFileTransClientMsgHandle> Download(FileServerPeer &peer, RecordingOwner &owner,
                                                    const _SendFileInfo &record, const char *md5,
                                                    quint8 mode = CFileTransClientMsgHandle::kModeFriend)
{
    auto h = std::make_unique<CFileTransClientMsgHandle>(
        &record, &owner, CFileTransClientMsgHandle::kDirectionRecv, mode, Timing());
    h->SetFileServerIPPort("127.0.0.1", peer.Port());
    h->SetFileMd5(md5, 0);
    h->SetRecvFileInfo(record, &owner);
    h->SartConnectFileServerThread();
    return h;
}
} // namespace

class TestFileTransClient : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so a log text found by a test was written during that row.
    void init()
    {
        CapturedLog::Install();
        CapturedLog::Clear();
    }
    void cleanup() { CapturedLog::Uninstall(); }

    // Follows a whole upload on the wire. 25000 bytes take three pieces, hence the three 7s; the
    // closing 3 is the release, carrying result 0.
    void uploadInPieces()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(peer.ReleaseReceived());
        QTRY_VERIFY(h->IsFinished());

        QCOMPARE(peer.Commands(), QList<quint32>({1, 5, 7, 7, 7, 9, 3}));
        QList<int> payloads;
        for (const auto &m : peer.Messages())
            payloads << m.payloadSize;
        // The last piece holds 4520 bytes, yet its message is as large as the others: piece
        // messages have a fixed size, and the real length travels inside, as PieceSizes() shows.
        QCOMPARE(payloads, QList<int>({25, 330, 10574, 10574, 10574, 326, 29}));
        QCOMPARE(peer.Messages().first().bodyLengthField, 12u);
        QCOMPARE(peer.Messages().at(1).bodyLengthField, 0u);
        QCOMPARE(peer.PieceSizes(), QList<int>({10240, 10240, 4520}));
        QCOMPARE(peer.BadPieces(), 0);
        QCOMPARE(peer.Uploaded(), data);
        QCOMPARE(peer.UploadName(), QByteArray("a.bin"));
        QCOMPARE(peer.UploadSize(), 25000u);
        QCOMPARE(QString::fromLatin1(peer.UploadDigestText()), Md5Text(data));
        QCOMPARE(peer.ReleaseResult(), 0u);
        // The release names the receiver, padded with zeros to the 12 bytes of the id field.
        QCOMPARE(peer.ReleaseId(), QByteArray("20002").leftJustified(12, '\0'));
        QCOMPARE(int(ReaderState(*h)), int(TransState::SendEnded));

        // The finish notice: head of message 287 and the common notice of type 53.
        QCOMPARE(owner.Finishes().size(), 1);
        const QByteArray notice = owner.Finishes().first();
        // A head of 28 bytes and a body of 12 + 12 + 20 + 4 + 1023 = 1071 bytes make 1099. The
        // length field in the head counts the body alone.
        QCOMPARE(notice.size(), 1099);
        LeReader head(notice);
        QCOMPARE(head.u32(), 0u);
        QCOMPARE(head.u8(), quint8(0xAA));
        QCOMPARE(head.u8(), quint8(0));
        QCOMPARE(head.u8(), quint8(1));
        QCOMPARE(head.u32(), 287u);
        QCOMPARE(head.u8(), quint8(1));
        head.skip(12);
        QCOMPARE(head.u32(), 1071u);
        LeReader body(notice, 28);
        QCOMPARE(body.text(12), QByteArray("10001"));
        QCOMPARE(body.text(12), QByteArray("20002"));
        QCOMPARE(body.text(20), QByteArray("2026-12-13 10:11:12"));
        QCOMPARE(body.u32(), 53u);
        // The text joins its parts with asterisks; the size, the name and the digest are the last
        // three.
        QCOMPARE(QString::fromUtf8(body.text(1023)), "2*25000*a.bin*" + Md5Text(data));
        QVERIFY(owner.Failures().isEmpty());
        QVERIFY(CapturedLog::Text().contains("Reason :Success"));
    }

    // The server chooses each position: a resumed upload, or a piece asked
    // for again, gets the bytes at that position, not the piece read ahead.
    void serverChoosesThePositions_data()
    {
        // A value of -1 means that no piece is asked for again; otherwise it is the index from 0.
        // Resuming at 15000 leaves 10000 bytes, which fit one piece. Resuming at 10240 leaves
        // 14760, so one full piece and 4520.
        QTest::addColumn<quint32>("start");
        QTest::addColumn<int>("askAgain");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("resumed inside a piece") << 15000u << -1 << QList<int>({10000});
        QTest::newRow("resumed at a piece") << 10240u << -1 << QList<int>({10240, 4520});
        QTest::newRow("second piece asked for again") << 0u << 1 << QList<int>({10240, 10240, 10240, 4520});
        // The whole file has been read by then: the upload is done.
        QTest::newRow("last piece asked for again") << 0u << 2 << QList<int>({10240, 10240, 4520});
    }
    void serverChoosesThePositions()
    {
        QFETCH(quint32, start);
        QFETCH(int, askAgain);
        QFETCH(QList<int>, pieces);
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000, 3);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetUploadStart(start);
        peer.SetAskAgainAtPiece(askAgain);
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.ReleaseResult(), 0u);
        QCOMPARE(peer.PieceSizes(), pieces);
        QCOMPARE(peer.BadPieces(), 0);
        // Every piece was stored at its own position.
        QCOMPARE(peer.Uploaded().mid(int(start)), data.mid(int(start)));
        // However the pieces were ordered, the upload closes the same way, with 9 and then the
        // release.
        QCOMPARE(peer.Commands().mid(peer.Commands().size() - 2), QList<quint32>({9, 3}));
    }

    // The result is the server's answer to the upload request. Codes 20 and 99 log the same reason
    // but end in different states, so the state can't be derived from the logged text.
    void serverResults_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("logged");
        QTest::newRow("12") << 12u << int(TransState::SendFailed) << "OverLinkLimit";
        QTest::newRow("20") << 20u << int(TransState::ServerRefused) << "OtherReason";
        QTest::newRow("outside the table") << 99u << int(TransState::SendFailed) << "OtherReason";
    }
    void serverResults()
    {
        QFETCH(quint32, result);
        QFETCH(int, state);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        const QByteArray data = Pattern(5000);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetUploadResult(result);
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(peer.ReleaseReceived());
        // No 7 appears: after a refusal the client sends no piece and goes straight to the
        // release.
        QCOMPARE(peer.Commands(), QList<quint32>({1, 5, 3}));
        // The release returns the server's own number, even one such as 99 that the table doesn't
        // hold.
        QCOMPARE(peer.ReleaseResult(), result);
        // The state is set on the client's side and may lag behind the release the peer has
        // already seen, so it is waited for.
        QTRY_COMPARE(int(ReaderState(*h)), state);
        QVERIFY(CapturedLog::Text().contains("Send failed Server Msg is " + QString::number(result)));
        QVERIFY(CapturedLog::Text().contains("Reason :" + logged));
        QVERIFY(owner.Finishes().isEmpty());
    }

    // Result 2 is not a failure: no piece is sent, but the upload still closes with 9 and a
    // release of 0. The owner gets its finish notice as after a real transfer, so the receiver
    // hears of the file either way.
    void serverAlreadyHasTheFile()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetUploadResult(2);
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.Commands(), QList<quint32>({1, 5, 9, 3}));
        QCOMPARE(peer.ReleaseResult(), 0u);
        QTRY_COMPARE(owner.Finishes().size(), 1);
        QCOMPARE(int(ReaderState(*h)), int(TransState::SendEnded));
    }

    // When the server releases in the middle, the client answers with a release of its own that
    // carries result 15. No finish notice may go out, because the receiver would then be told of a
    // file the server does not hold whole.
    void serverReleaseMidUpload()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetReleaseAtPiece(1);
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.ReleaseResult(), 15u);
        QTRY_COMPARE(int(ReaderState(*h)), int(TransState::SendFailed));
        QVERIFY(CapturedLog::Text().contains("Reason :LinkReleased"));
        QVERIFY(owner.Finishes().isEmpty());
        QTRY_VERIFY(h->IsFinished());
    }

    // The link is gone, so no release is expected at the peer; the test waits for the client
    // itself to finish.
    void serverClosesMidTransfer()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(25000);
        const QString path = WriteFile(dir, "a.bin", data);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetCloseAtPiece(0);
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "a.bin", path.toUtf8(), data.size()));
        QTRY_VERIFY(h->IsFinished());
        QTRY_COMPARE(int(ReaderState(*h)), int(TransState::SendFailed));
        QVERIFY(owner.Finishes().isEmpty());
    }

    void unreachableServer_data()
    {
        // The type here must match the one in QFETCH exactly, hence the quint8 casts in the rows.
        QTest::addColumn<quint8>("direction");
        QTest::addColumn<int>("state");
        QTest::newRow("upload") << quint8(CFileTransClientMsgHandle::kDirectionSend)
                                << int(TransState::SendFailed);
        QTest::newRow("download") << quint8(CFileTransClientMsgHandle::kDirectionRecv)
                                  << int(TransState::RecvFailed);
    }
    // A failed connection is reported to the owner through a record instead of a release, since
    // there is no link to send one on. Both directions use the same record and differ in the
    // direction byte and the final state.
    void unreachableServer()
    {
        QFETCH(quint8, direction);
        QFETCH(int, state);
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "a.bin", Pattern(100));
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        // Listening first gives the peer a port to aim at; only then is it made to refuse
        // connections.
        peer.Link().Refuse();
        RecordingOwner owner;
        const _SendFileInfo record = Record("10001", "20002", "a.bin", path.toUtf8(), 100);
        auto h = direction == CFileTransClientMsgHandle::kDirectionSend
                     ? Upload(peer, owner, record)
                     : Download(peer, owner, record, "abc");
        QTRY_COMPARE(owner.Failures().size(), 1);
        QTRY_VERIFY(h->IsFinished());
        const QByteArray report = owner.Failures().first();
        // The record has fixed offsets: direction in byte 0, two id fields of 12, the name from 25
        // on, the size at 594 and the state at 610.
        QCOMPARE(report.size(), 630);
        LeReader r(report);
        QCOMPARE(r.u8(), quint8(direction == CFileTransClientMsgHandle::kDirectionSend ? 1 : 2));
        // The own id stays empty in the record, although the transfer was given 10001.
        QCOMPARE(r.bytes(12), QByteArray(12, '\0'));
        QCOMPARE(r.text(12), QByteArray("20002"));
        QCOMPARE(r.text(256), QByteArray("a.bin"));
        QCOMPARE(LeReader(report, 594).u64(), quint64(100));
        QCOMPARE(int(quint8(report.at(610))), state);
        QCOMPARE(peer.Link().ConnectionCount(), 0);
        QVERIFY(!CapturedLog::Text().contains("Reason :")); // no release
        // Leaves time for a second report, because the owner must hear of a failure exactly once.
        QTest::qWait(50);
        QCOMPARE(owner.Failures().size(), 1);
    }

    // An id of 12 characters fills its field with no room for a terminating zero, so the client
    // must send all 12 bytes and not cut the last one.
    void echoIdFillsItsField()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "a.bin", Pattern(10));
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("123456789012", "20002", "a.bin", path.toUtf8(), 10));
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.EchoId(), QByteArray("123456789012"));
        QCOMPARE(peer.Messages().first().body.size(), 12);
    }

    // 0x80000000 is 2147483648, one more than a signed 32-bit value can hold. Both directions
    // refuse such a size before connecting, so the peer must count no connection.
    void sparseFileAboveTheWireLimitIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(0x80000000LL)); // sparse: no data blocks
        f.close();
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        RecordingOwner owner;
        auto h = Upload(peer, owner, Record("10001", "20002", "big.bin", path.toUtf8(), 0x80000000LL));
        QTRY_COMPARE(owner.Failures().size(), 1);
        QCOMPARE(int(quint8(owner.Failures().first().at(610))), int(TransState::SendFailed));
        QVERIFY(h->IsFinished());
        QTest::qWait(50);
        QCOMPARE(peer.Link().ConnectionCount(), 0);

        _SendFileInfo record = Record("10001", "20002", "big.bin", "", 0x80000000LL);
        auto d = Download(peer, owner, record, "abc");
        // The owner is shared with the upload above, so the download's report is the second one.
        QTRY_COMPARE(owner.Failures().size(), 2);
        QCOMPARE(int(quint8(owner.Failures().last().at(610))), int(TransState::RecvFailed));
        QCOMPARE(peer.Link().ConnectionCount(), 0);
    }

    // Each of the three pieces is acknowledged with an 8, and the 6 before them has the same
    // message size. The release with result 0 comes only after the last piece is in the file.
    void downloadInPieces()
    {
        const QByteArray data = Pattern(25000, 7);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetDownload("b.bin", data);
        RecordingOwner owner;
        const QByteArray md5 = Md5Text(data).toLatin1();
        auto h = Download(peer, owner, Record("10001", "30003", "b.bin", "", data.size()), md5.constData());
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.Commands(), QList<quint32>({1, 16, 6, 8, 8, 8, 3}));
        QList<int> payloads;
        for (const auto &m : peer.Messages())
            payloads << m.payloadSize;
        QCOMPARE(payloads, QList<int>({25, 326, 334, 334, 334, 334, 29}));
        // The download request names the sender first, then the own id, the name and the digest.
        LeReader req(peer.Messages().at(1).body);
        QCOMPARE(req.text(12), QByteArray("30003"));
        QCOMPARE(req.text(12), QByteArray("10001"));
        QCOMPARE(req.text(256), QByteArray("b.bin"));
        // The digest fills its 32 bytes without a terminator, so it is read as raw bytes, not as
        // text.
        QCOMPARE(req.bytes(32), md5);
        QCOMPARE(peer.ReleaseResult(), 0u);
        // Compared without waiting: once the release has arrived, the file must already be whole
        // under its final name.
        QCOMPARE(FileBytes(RecvPath("10001", "b.bin")), data);
        QTRY_COMPARE(int(WriterState(*h)), int(TransState::RecvComplete));
    }

    // The name is the one the server announces; the client's own record always says c.bin. In
    // corrupt and releaseAt, -1 turns the fault off and other values count pieces from 0. A digest
    // of "x" can match no file, but these rows fail before the whole file is checked.
    void downloadFailures_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("md5");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<int>("releaseAt");
        QTest::addColumn<quint32>("release");
        QTest::addColumn<QString>("logged");
        QTest::newRow("corrupted piece")
            << QByteArray("c.bin") << QByteArray("x") << 1 << -1 << 4u << "Md5Falier";
        QTest::newRow("no digest") << QByteArray("c.bin") << QByteArray() << -1 << -1 << 8u
                                   << "HandleFileTransNotify failed and FileMd5 value is NULL!";
        // Shows that the announced name, not the one in the client's record, is what the receive
        // folder check sees.
        QTest::newRow("name leaves the folder") << QByteArray("../x") << QByteArray("x") << -1 << -1 << 8u
                                                << "SaveFileToRecvHandle falled Result is";
        QTest::newRow("server releases")
            << QByteArray("c.bin") << QByteArray("x") << -1 << 1 << 15u << "Reason :LinkReleased";
    }
    void downloadFailures()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, md5);
        QFETCH(int, corrupt);
        QFETCH(int, releaseAt);
        QFETCH(quint32, release);
        QFETCH(QString, logged);
        const QByteArray data = Pattern(25000, 8);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetDownload(name, data);
        peer.SetCorruptPiece(corrupt);
        peer.SetReleaseAtPiece(releaseAt);
        RecordingOwner owner;
        auto h = Download(peer, owner, Record("10001", "30003", "c.bin", "", data.size()), md5.constData());
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.ReleaseResult(), release);
        QTRY_COMPARE(int(WriterState(*h)), int(TransState::RecvFailed));
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text().right(2000)));
        QVERIFY(!QFile::exists(RecvPath("10001", "../x")));
        // The piece at index 1 is the bad one, so only the piece at index 0 may have been
        // acknowledged.
        if (corrupt >= 0) // the good first piece was taken, the bad one refused
            QCOMPARE(peer.Commands().count(8u), 1);
    }

    // The server says the download is finished while bytes are missing: not a complete file.
    void finishBeforeTheLastByte()
    {
        // The server has 15000 bytes but announces 15100, so it finishes 100 bytes short. The
        // client must go by its own count and not by the server's word.
        const QByteArray data = Pattern(15000, 9);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetDownload("d.bin", data);
        peer.SetNoticeSize(data.size() + 100);
        RecordingOwner owner;
        auto h = Download(peer, owner, Record("10001", "30003", "d.bin", "", data.size()), "x");
        QTRY_VERIFY(peer.ReleaseReceived());
        QCOMPARE(peer.ReleaseResult(), quint32(eLowFileSize));
        QTRY_COMPARE(int(WriterState(*h)), int(TransState::RecvFailed));
        QVERIFY(CapturedLog::Text().contains("not complete"));
    }

    // A download that breaks off, however the server breaks it, ends as
    // failed and leaves nothing in the receive folder: neither a partial file
    // under the name the user will open nor the temporary one it grew in.
    void brokenDownloadLeavesNoFile_data()
    {
        // Every fault strikes at index 1 or later, so a file has already begun to grow and there
        // is something to clean up. Where released is false the release number isn't compared,
        // because the link is gone.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("released"); // the client's release reaches the server
        QTest::addColumn<quint32>("release");
        QTest::newRow("server releases") << "release" << true << quint32(eLinkReleased);
        QTest::newRow("server drops the link") << "close" << false << 0u;
        QTest::newRow("size above the data") << "bigger" << true << quint32(eLowFileSize);
        // The size is announced as 20000, so the second piece, ending at 20480, already goes
        // beyond it.
        QTest::newRow("size below the data") << "smaller" << true << quint32(eUpFileSize);
        QTest::newRow("piece repeated") << "repeat" << true << quint32(eFileOffSerErr);
        QTest::newRow("piece corrupted") << "corrupt" << true << quint32(eMd5Falier);
        // Nothing follows the short piece, so the stall limit from Timing() ends the transfer,
        // just as for the silent server.
        QTest::newRow("short piece, then silence") << "short" << true << quint32(eMsgTimeOut);
        QTest::newRow("server goes silent") << "silent" << true << quint32(eMsgTimeOut);
        // Every piece matches its own digest here; only the check of the whole file after the last
        // one can find the mismatch.
        QTest::newRow("pieces of another file") << "digest" << true << quint32(eMd5Falier);
    }
    void brokenDownloadLeavesNoFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, released);
        QFETCH(quint32, release);
        const QString folder = CRecvFileOper::GetRecvFolder("10001", false);
        // Emptied first because the final check wants no file at all in the folder, and earlier
        // tests leave theirs there.
        QVERIFY(QDir(folder).removeRecursively() && QDir().mkpath(folder));
        const QByteArray data = Pattern(25000, 21);
        FileServerPeer peer;
        QVERIFY(peer.Listen());
        peer.SetDownload("e.bin", data);
        QByteArray md5 = Md5Text(data).toLatin1();
        if (fault == "release")
            peer.SetReleaseAtPiece(1);
        else if (fault == "close")
            peer.SetCloseAtPiece(1);
        else if (fault == "bigger")
            peer.SetNoticeSize(data.size() + 100);
        else if (fault == "smaller")
            peer.SetNoticeSize(data.size() - 5000);
        else if (fault == "repeat")
            peer.SetRepeatPiece(1);
        else if (fault == "corrupt")
            peer.SetCorruptPiece(1);
        else if (fault == "short")
            peer.SetShortPiece(1);
        else if (fault == "silent")
            peer.SetSilentAtPiece(1);
        else if (fault == "digest")
            md5 = Md5Text(Pattern(25000, 22)).toLatin1();
        RecordingOwner owner;
        auto h = Download(peer, owner, Record("10001", "30003", "e.bin", "", data.size()), md5.constData());
        // Longer than the default wait, since the silent rows must first use up the stall limit of
        // 2000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(h->IsFinished(), 15000);
        QTRY_COMPARE(int(WriterState(*h)), int(TransState::RecvFailed));
        if (released) {
            QTRY_VERIFY(peer.ReleaseReceived());
            QCOMPARE(peer.ReleaseResult(), release);
        }
        // The first piece was written (and acknowledged) before the fault.
        QVERIFY(peer.Commands().contains(8u));
        QVERIFY(!QFile::exists(RecvPath("10001", "e.bin")));
        // Hidden and system entries are listed too, so that a temporary file is found whatever its
        // name or attributes.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // In room mode the outcome goes to SendImageMsgToChatRoom, for success as well, and no finish
    // notice is sent. The upload reports message 4146 and the download 4147 with the same layout.
    void roomPictureUpAndDown()
    {
        QTemporaryDir dir;
        const QByteArray data = Pattern(12000, 5);
        const QString path = WriteFile(dir, "p.png", data);
        FileServerPeer up;
        QVERIFY(up.Listen());
        RecordingOwner owner;
        auto u = Upload(up, owner, Record("10001", "7001", "p.png", path.toUtf8(), data.size()),
                        CFileTransClientMsgHandle::kModeRoom);
        QTRY_COMPARE(owner.RoomResults().size(), 1);
        QByteArray result = owner.RoomResults().first();
        QCOMPARE(result.size(), 346);
        QCOMPARE(LeReader(result, 7).u32(), 4146u);
        // This length counts the head as well, unlike the one in message 287, and leaves out the
        // single zero byte that ends the 346 bytes.
        QCOMPARE(LeReader(result, 24).u32(), 345u);
        // Offsets after the 28-byte head: two ids take 24 bytes, the name 256, so the digest
        // starts at 280.
        QCOMPARE(LeReader(result, 28 + 24).text(256), QByteArray("p.png"));
        QCOMPARE(QString::fromLatin1(LeReader(result, 28 + 280).bytes(32)), Md5Text(data));
        QCOMPARE(LeReader(result, 28 + 313).u32(), 0u);
        QCOMPARE(result.at(345), '\0');
        QVERIFY(owner.Finishes().isEmpty());

        FileServerPeer down;
        QVERIFY(down.Listen());
        down.SetDownload("p.png", data);
        const QByteArray md5 = Md5Text(data).toLatin1();
        auto d = Download(down, owner, Record("10001", "7001", "p.png", "", data.size()), md5.constData(),
                          CFileTransClientMsgHandle::kModeRoom);
        QTRY_COMPARE(owner.RoomResults().size(), 2);
        result = owner.RoomResults().last();
        QCOMPARE(LeReader(result, 7).u32(), 4147u);
        // The same field held 0 after the upload; a finished download puts 12 there.
        QCOMPARE(LeReader(result, 28 + 313).u32(), 12u);
        QCOMPARE(FileBytes(RecvPath("10001", "p.png", true)), data); // pictures go to Temp
    }

    // Two uploads and a download at once, while the owner's thread also sends
    // on the first upload's connection.
    void transfersSideBySide()
    {
        QTemporaryDir dir;
        // The sizes give 6, 5 and 7 pieces, so the transfers overlap for a while, and the distinct
        // seeds reveal bytes that went to the wrong one.
        const QByteArray one = Pattern(60000, 11), two = Pattern(45000, 12), three = Pattern(70000, 13);
        const QString p1 = WriteFile(dir, "one.bin", one), p2 = WriteFile(dir, "two.bin", two);
        FileServerPeer s1, s2, s3;
        // Each transfer has its own server, so each peer's record belongs to exactly one of them.
        QVERIFY(s1.Listen() && s2.Listen() && s3.Listen());
        s3.SetDownload("three.bin", three);
        RecordingOwner owner;
        auto u1 = Upload(s1, owner, Record("10001", "20002", "one.bin", p1.toUtf8(), one.size()));
        auto u2 = Upload(s2, owner, Record("10001", "20003", "two.bin", p2.toUtf8(), two.size()));
        const QByteArray md5 = Md5Text(three).toLatin1();
        auto d =
            Download(s3, owner, Record("10001", "20004", "three.bin", "", three.size()), md5.constData());
        // Calls in from the test's thread while the first upload is running, and stops early once
        // that is done. The calls must neither end the upload nor mix into its pieces: all 60000
        // bytes are still expected at the server.
        for (int i = 0; i < 20 && !u1->IsFinished(); ++i)
            u1->OfflineFileStopSend("20002"); // the entry's thread writes into the same send ring
        QTRY_VERIFY(s1.ReleaseReceived() && s2.ReleaseReceived() && s3.ReleaseReceived());
        QTRY_VERIFY(u1->IsFinished() && u2->IsFinished() && d->IsFinished());
        QCOMPARE(s1.Uploaded(), one);
        QCOMPARE(s2.Uploaded(), two);
        QCOMPARE(FileBytes(RecvPath("10001", "three.bin")), three);
        QCOMPARE(s1.BadPieces() + s2.BadPieces(), 0);
        // One notice for each upload; the download adds none.
        QTRY_COMPARE(owner.Finishes().size(), 2);
    }
};

// Runs without a GUI application. The moc output is included after it because the class with
// Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFileTransClient)
#include "tst_filetransclient.moc"
