/*
 * Moves files to and from disk in pieces for a transfer, with an MD5 for each piece and, when
 * receiving, one for the whole file. A FileHandle holds the open file and counts the bytes done.
 * The reader hands out pieces by offset and can hold one read ahead; the writer takes pieces
 * strictly in order, in two steps, check and then write, and commits the file at its last byte.
 * Both keep a transfer record under a recursive lock, because their methods call one another while
 * another thread may copy the record.
 */
#include "fileoper.h"

#include "md5.h"
#include "partialfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstring>

// Used for file names and for user ids, since both become one step of a path. A name such as
// "../x" fails on its slash, and an embedded NUL would cut the path short where it is passed on as
// C text.
bool IsPlainFileName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains('\0');
}

namespace {
// The trace of every piece read or written is at the debug level: a transfer
// of 50 MiB passes 5,120 pieces.
Q_LOGGING_CATEGORY(lcParvanePieces, "zq.parvane.pieces", QtInfoMsg)

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

FileHandle::FileHandle() = default;

FileHandle::~FileHandle()
{
    Close();
}

// Only notes what to open. The count in done is set back by Open(), not here.
void FileHandle::Set(const char *folderText, const char *nameText, int length)
{
    CopyFileField(folder, folderText, sizeof folder - 1);
    CopyFileField(name, nameText, sizeof name - 1);
    total = length;
}

bool FileHandle::Open(bool forReading)
{
    // A handle can be opened again: the earlier stream is closed and an uncommitted written file
    // is dropped first.
    Close();
    const QByteArray nameBytes = FieldText(name);
    if (!IsPlainFileName(nameBytes)) {
        qWarning() << "FileHandle: refused file name" << nameBytes.left(64);
        return false;
    }
    const QByteArray path = FieldText(folder) + '/' + nameBytes;
    // The limit counts the separator: a folder of 200 bytes takes a name of up to 54, as 200 + 1 +
    // 54 = 255.
    if (path.size() > 255) {
        qWarning() << "FileHandle: path longer than 255 bytes refused";
        return false;
    }
    done = 0;
    if (!forReading) {
        part.reset(new CPartialFile);
        if (part->Open(Utf8(folder), nameBytes))
            return true;
        part.reset();
        return false;
    }
    stream = std::fopen(QFile::encodeName(QString::fromUtf8(path)).constData(), "rb");
    return stream != nullptr;
}

int FileHandle::Write(const char *data, int offset, int length)
{
    // Pieces are taken in order only, so a write always continues the file.
    if (!part || data == nullptr || length <= 0 || offset != done)
        return 0;
    // done moves by what was really written, so after a short write it no longer matches the
    // offset the caller would expect next.
    const int n = int(part->Write(data, length));
    done += n;
    return n;
}

int FileHandle::Read(char *data, int offset, int length)
{
    const int n = ReadAhead(data, offset, length);
    done += n;
    return n;
}

// Each read seeks first, so offsets may come in any order. The count is short at the end of the
// file: 4520 bytes for offset 20480 of a file of 25000. The end of the file and a read error look
// alike here, both give fewer bytes or 0.
int FileHandle::ReadAhead(char *data, int offset, int length)
{
    if (stream == nullptr || data == nullptr || length <= 0 || offset < 0)
        return 0;
    if (std::fseek(stream, offset, SEEK_SET) != 0)
        return 0;
    return int(std::fread(data, 1, size_t(length), stream));
}

bool FileHandle::Commit()
{
    const bool kept = part && part->Commit();
    // The part goes whether or not the commit worked, so a second Commit() returns false and a
    // later Write() returns 0.
    part.reset();
    return kept;
}

void FileHandle::Close()
{
    if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
    part.reset(); // not committed: the temporary file goes
}

namespace {
void LogClose(const FileHandle &h)
{
    qInfo().noquote() << "filename:" + Utf8(h.name) + "filepath:" + Utf8(h.folder) +
                             "FileTotallen:" + QString::number(h.total) +
                             "RealRecv:" + QString::number(h.done);
}
} // namespace

// ---------------------------------------------------------------- reader

CSendFileOper::~CSendFileOper()
{
    delete m_handle;
}

eMSGRESULT CSendFileOper::SaveFileToSendHandle(const char *szFilePath, const char *szFileName, int fileLen)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    qDebug() << "CSendFileOper::SaveFileToSendHandle--Entry";
    CopyFileField(m_info.szFileName, szFileName);
    m_info.i64FileSize = fileLen;
    if (m_handle == nullptr) {
        m_handle = new FileHandle;
        m_handle->Set(szFilePath, szFileName, fileLen);
    }
    eMSGRESULT result = eSuccess;
    // The given length becomes the total that CheckIsReadFinish() compares with; a negative one is
    // refused before anything is opened.
    if (fileLen >= 0 && m_handle->Open(true)) {
        qInfo().noquote() << "CSendFileOper::SaveFileToSendHandle successed --" + QString("szFilePath:") +
                                 Utf8(szFilePath) + "szFileName:" + Utf8(szFileName);
    } else {
        qWarning().noquote() << "CSendFileOper::SaveFileToSendHandle Openfile failed --filepath:" +
                                    Utf8(szFilePath) + "filename:" + Utf8(szFileName);
        // With the handle gone, a later ReadContentFile() reports eReadFileFail and
        // PrefetchPiece() does nothing.
        delete m_handle;
        m_handle = nullptr;
        m_info.ucTransState = TransState::SendEnded;
        result = eOpenFileFailer;
    }
    qDebug() << "CSendFileOper::SaveFileToSendHandle--Exit";
    return result;
}

eMSGRESULT CSendFileOper::ReadContentFile(const char *, char *buffer, unsigned char *digest, int &len,
                                          int &offset)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_handle == nullptr) {
        // Nothing open (a failed opening, or already closed): nothing can be read.
        len = 0;
        return eReadFileFail;
    }
    // The piece read ahead serves only a request for exactly its offset. For another offset it is
    // ignored and the file is read.
    const bool ahead = m_aheadOffset == offset && m_aheadLength > 0 && buffer != nullptr;
    int count = 0;
    if (ahead) {
        std::memcpy(buffer, m_ahead.data(), size_t(m_aheadLength));
        count = m_aheadLength;
        // PrefetchPiece() left these bytes uncounted; they count as done now that they are handed
        // over, just as Read() counts its own.
        m_handle->done += count;
    } else {
        count = m_handle->Read(buffer, offset, kFilePieceSize);
    }
    // A prefetched piece is good for one request. Whether it was used or passed over, it is
    // forgotten here, so a repeated request reads the file again.
    m_aheadOffset = -1;
    len = count;
    eMSGRESULT result;
    if (count > 0) {
        // The digest was made together with the prefetch, so it is copied and the bytes are not
        // hashed a second time.
        if (ahead)
            std::memcpy(digest, m_aheadDigest, sizeof m_aheadDigest);
        else
            MD5Digest(buffer, quint32(count), digest);
        m_info.ucTransState = TransState::Sending;
        result = eSuccess;
    } else {
        qWarning() << "CSendFileOper::ReadContentFile--Failed";
        m_info.ucTransState = TransState::SendEnded;
        result = eReadFileFail;
    }
    // The record follows the handle's count after failed reads too, so a poll sees how far the
    // transfer came.
    m_info.i64TransSize = m_handle->done;
    CopyFileField(m_info.szFileName, m_handle->name);
    m_info.i64FileSize = m_handle->total;
    const QByteArray path = FieldText(m_handle->folder) + FieldText(m_handle->name);
    CopyFileField(m_info.szFilePath, path.constData());
    return result;
}

bool CSendFileOper::CheckIsReadFinish(const char *)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    qCDebug(lcParvanePieces) << "CSendFileOper::CheckIsReadFinish--Entry";
    // Compares bytes handed over with the length given at opening: 10240 + 10240 + 4520 finishes a
    // file of 25000. A file of 0 bytes is finished as soon as it is open, and without an open file
    // the answer is false.
    const bool finished = m_handle != nullptr && m_handle->done == m_handle->total;
    qCDebug(lcParvanePieces) << "CSendFileOper::CheckIsReadFinish--Exit";
    return finished;
}

void CSendFileOper::PrefetchPiece(int offset)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The old piece is invalid from here on, because the buffer and the digest are about to be
    // overwritten. Each early return leaves it so.
    m_aheadOffset = -1;
    if (m_handle == nullptr || offset < 0 || offset >= m_handle->total)
        return;
    // The buffer is made at the first prefetch and kept for those that follow.
    if (m_ahead.empty())
        m_ahead.resize(kFilePieceSize);
    const int count = m_handle->ReadAhead(m_ahead.data(), offset, kFilePieceSize);
    if (count <= 0)
        return; // read again when asked for, and failed there as usual
    MD5Digest(m_ahead.data(), quint32(count), m_aheadDigest);
    // The offset is what marks the piece as usable, so it is set only once bytes and digest are in
    // place.
    m_aheadOffset = offset;
    m_aheadLength = count;
}

void CSendFileOper::CloseSendFile()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A piece of this file must not be handed out for the next one that is opened.
    m_aheadOffset = -1;
    if (m_handle == nullptr)
        return;
    LogClose(*m_handle);
    delete m_handle;
    m_handle = nullptr;
}

void CSendFileOper::InitSendFileInfo(const _SendFileInfo &from)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Starts from an empty record and takes over ids, size and type only. The name is filled in by
    // SaveFileToSendHandle() and the path by ReadContentFile().
    m_info = _SendFileInfo();
    CopyFileField(m_info.szSrcZqId, from.szSrcZqId);
    CopyFileField(m_info.szDstZqId, from.szDstZqId);
    m_info.i64FileSize = from.i64FileSize;
    m_info.ucFileType = from.ucFileType;
    m_info.ucTransState = TransState::Sending;
    m_info.i64TransSize = 1024;
    m_info.ulPackCount = 0;
}

void CSendFileOper::GetSendFileInfo(_SendFileInfo &out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The whole record is copied under the lock, so the caller gets fields that belong together.
    out = m_info;
}

void CSendFileOper::SetTransState(quint8 state)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_info.ucTransState = state;
}

// ---------------------------------------------------------------- writer

CRecvFileOper::~CRecvFileOper()
{
    delete m_handle;
}

QString CRecvFileOper::GetRecvFolder(const char *userId, bool temporary)
{
    // The id may fill a field of 12 bytes without a terminator, so no more than 12 are looked at.
    // A null id becomes an empty one and is refused below.
    const QByteArray id = userId == nullptr ? QByteArray() : QByteArray(userId, int(strnlen(userId, 12)));
    if (!IsPlainFileName(id)) {
        qWarning() << "GetRecvFolder: bad user id";
        return QString();
    }
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return QString();
    const QString base =
        QStringLiteral("%1/ZqClient Files/%2").arg(documents.first(), QString::fromLatin1(id));
    // For the id 1001 this gives "<documents>/ZqClient Files/1001/Temp" or the same with
    // RecvFiles.
    const QString folder =
        QStringLiteral("%1/%2").arg(base, temporary ? QStringLiteral("Temp") : QStringLiteral("RecvFiles"));
    // mkpath() makes the missing parents as well and is content with a folder that is already
    // there.
    QDir().mkpath(folder);
    return folder;
}

eMSGRESULT CRecvFileOper::SaveFileToRecvHandle(const char *userId, const char *szFileName, int fileLen,
                                               int &offset, bool temporary)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_handle == nullptr)
        m_handle = new FileHandle;
    const QByteArray folder = GetRecvFolder(userId, temporary).toUtf8();
    m_handle->Set(folder.constData(), szFileName, fileLen);
    // Waits until the digest thread is through with the pieces of an earlier file, then begins
    // anew, so that two files never mix in one digest.
    m_written.Reset();
    // An empty folder means that the id was bad or no documents folder is known. It is tested
    // before Open(), which would otherwise build a path from the root.
    if (!folder.isEmpty() && fileLen >= 0 && m_handle->Open(false)) {
        m_info.i64FileSize = fileLen;
        m_info.i64TransSize = offset;
        m_info.ucTransState = TransState::Receiving;
        CopyFileField(m_info.szSrcZqId, userId);
        CopyFileField(m_info.szFileName, szFileName);
        return eSuccess;
    }
    qWarning().noquote() << "SaveFileToRecvHandle--Open file failed! szFilePath:" +
                                QString::fromUtf8(folder) + "szFileName:" + Utf8(szFileName);
    // Without a handle each later piece is answered with eWriteFileFail.
    delete m_handle;
    m_handle = nullptr;
    m_info.ucTransState = TransState::RecvFailed;
    return eOpenFileFailer;
}

void CRecvFileOper::SetFileDigest(const QByteArray &hexText)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // CDigestBehind gives lower-case text, so a digest in capitals would never compare equal. It
    // has to be set before the last piece arrives, since KeepCompleteFile() reads it then.
    m_fileDigest = hexText.toLower();
}

eMSGRESULT CRecvFileOper::KeepCompleteFile()
{
    // Every byte is in: the file takes its name only when it is the file the digest names.
    const QByteArray digest = m_written.ToString().toLatin1();
    eMSGRESULT result = eSuccess;
    if (!m_fileDigest.isEmpty() && digest != m_fileDigest) {
        qWarning().noquote() << "CRecvFileOper: the received file" + Utf8(m_handle->name) + "has the digest" +
                                    QString::fromLatin1(digest) + ", not" +
                                    QString::fromLatin1(m_fileDigest) + "; it is dropped";
        result = eMd5Falier;
    } else if (!m_handle->Commit()) {
        result = eWriteFileFail;
    }
    // Closing comes after the commit, because it drops whatever was not committed. It also ends
    // the handle, so callers must not use m_handle after this method; they must hold the lock and
    // have an open handle when they call it.
    CloseRecvFile();
    m_info.ucTransState = result == eSuccess ? TransState::RecvComplete : TransState::RecvFailed;
    return result;
}

eMSGRESULT CRecvFileOper::WriteRecvFileContent(const char *, const char *data, const unsigned char *digest,
                                               int &len, int &offset)
{
    // The lock is held over both steps, so no other call can slip in between the check and the
    // write. It is recursive, as each step takes it again.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    qCDebug(lcParvanePieces) << "CRecvFileOper::WriteRecvFileContent--Entry";
    bool last = false;
    eMSGRESULT result = CheckRecvPiece(data, digest, len, offset, last);
    if (result == eSuccess)
        result = WriteCheckedPiece(data, len, offset);
    qCDebug(lcParvanePieces) << "CRecvFileOper::WriteRecvFileContent--Exit";
    return result;
}

eMSGRESULT CRecvFileOper::CheckRecvPiece(const char *data, const unsigned char *digest, int len, int offset,
                                         bool &last)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // An earlier approval ends here, so that a piece failing below cannot be written on the
    // strength of the one before.
    m_checkedOffset = -1;
    last = false;
    if (m_handle == nullptr || data == nullptr || digest == nullptr || len < 0 || len > kFilePieceSize ||
        offset < 0) {
        // No open file (never opened, or closed at the last piece) or a piece out of bounds.
        return eWriteFileFail;
    }
    // The sum is made in 64 bits, as an offset near 2147483647 plus a length would overflow an
    // int. With a total of 25000, 4520 bytes at 20480 just fit and 4521 do not.
    if (qint64(m_handle->total) < qint64(offset) + len) {
        qWarning() << "CSendFileOper::WriteRecvFileContent--偏移量+本包数据长度超出了文件最大长度";
        return eUpFileSize;
    }
    // A repeated or skipped piece is turned away here, before its digest is computed.
    if (m_handle->done != offset) {
        qWarning() << "CSendFileOper::WriteRecvFileContent--偏移量不等于实际写入偏移量";
        return eFileOffSerErr;
    }
    if (!MD5Verify(data, quint32(len), digest)) {
        qWarning() << "CSendFileOper::WriteRecvFileContent--本包文件校验失败";
        return eMd5Falier;
    }
    m_checkedOffset = offset;
    m_checkedLength = len;
    // An empty piece passes the check but never counts as the last one; a file of 0 bytes is
    // completed by FinishRecvFile().
    last = len > 0 && qint64(offset) + len == m_handle->total;
    return eSuccess;
}

eMSGRESULT CRecvFileOper::WriteCheckedPiece(const char *data, int &len, int &offset)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Only offset and length are compared with the checked piece, so the caller must pass the very
    // bytes that CheckRecvPiece() saw.
    if (m_handle == nullptr || data == nullptr || m_checkedOffset < 0 || m_checkedOffset != offset ||
        m_checkedLength != len) {
        m_checkedOffset = -1;
        return eWriteFileFail;
    }
    // One check allows one write; it is used up before the write, whether that succeeds or not.
    m_checkedOffset = -1;
    if (len == 0)
        return eSuccess;
    const int count = m_handle->Write(data, offset, len);
    if (count != len) {
        qWarning() << "CRecvFileOper: a piece of" << len << "bytes was written as" << count;
        return eWriteFileFail;
    }
    // The bytes are copied into the digest's ring, so the caller may reuse its buffer on return.
    // Only pieces written in full get here, which keeps the digest in step with the file.
    m_written.Update(data, quint32(count));
    // The caller's offset moves to the position of the next piece: 10240 bytes at 10240 leave it
    // at 20480.
    offset += count;
    len = count;
    m_info.i64TransSize = offset;
    // The last piece's result is therefore that of the whole file: eMd5Falier or eWriteFileFail
    // can come from here though the piece itself was written.
    if (m_handle->done == m_handle->total)
        return KeepCompleteFile();
    m_info.ucTransState = TransState::Receiving;
    return eSuccess;
}

bool CRecvFileOper::FinishRecvFile()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The state test leaves out a transfer that has already been marked as failed.
    if (m_handle != nullptr && m_handle->total == 0 && m_info.ucTransState == TransState::Receiving)
        KeepCompleteFile(); // an empty file is whole once opened
    // Drops a file that still lacks bytes. The state is not changed by closing, so the answer
    // below rests on what KeepCompleteFile() set.
    CloseRecvFile();
    return m_info.ucTransState == TransState::RecvComplete;
}

void CRecvFileOper::CloseRecvFile()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_handle == nullptr)
        return;
    LogClose(*m_handle);
    delete m_handle; // a file not kept by now is dropped with its handle
    m_handle = nullptr;
}

void CRecvFileOper::InitRecvFileInfo(const _SendFileInfo &from)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_info = _RecvFileInfo();
    CopyFileField(m_info.szSrcZqId, from.szSrcZqId);
    CopyFileField(m_info.szDstZqId, from.szDstZqId);
    m_info.i64FileSize = from.i64FileSize;
    m_info.ucFileType = from.ucFileType;
    m_info.ucTransState = TransState::Receiving;
    m_info.i64TransSize = 1024;
    m_info.ulPackCount = 0;
}

void CRecvFileOper::GetSendFileInfo(_SendFileInfo &out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The two records are different types, so the fields are carried over one by one into a fresh
    // send record.
    out = _SendFileInfo();
    CopyFileField(out.szSrcZqId, m_info.szSrcZqId);
    CopyFileField(out.szDstZqId, m_info.szDstZqId);
    CopyFileField(out.szFileName, m_info.szFileName);
    CopyFileField(out.szFilePath, m_info.szFilePath);
    out.i64FileSize = m_info.i64FileSize;
    out.i64TransSize = m_info.i64TransSize;
    out.ulPackCount = m_info.ulPackCount;
    out.ucTransState = m_info.ucTransState;
    out.ucFileType = m_info.ucFileType;
}

void CRecvFileOper::SetTransState(quint8 state)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_info.ucTransState = state;
}
