/*
 * Carries one file to or from a file server over a connection of its own. The constructor starts
 * the transfer thread, and a second, short-lived thread connects and sends the echo; from then on
 * Run() takes frames and HandleMsgEntry() picks the step by command. An upload goes from go-ahead
 * to notify, then one content frame for each acknowledged position, then finish; a download asks
 * for the file, opens it at the server's notice and acknowledges each piece. The endings share the
 * atomic m_released, whose first setter decides how the transfer ended. Results reach the owner as
 * messages or through the state in the reader's or writer's record.
 */
#include "filetransclientmsghandle.h"

#include "md5.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "Wexlin/clienthander.h"
#include "linkcore/commonnotify.h"

#include <QDebug>
#include <QFileInfo>

#include <chrono>
#include <system_error>

namespace {
constexpr quint32 kRoomUploadResult = 4146;
constexpr quint32 kRoomDownloadResult = 4147;
constexpr quint32 kOfflineFinishNotice = 287;
constexpr quint32 kOfflineFinishType = 53;
constexpr quint32 kRoomStatusUploaded = 0;
constexpr quint32 kRoomStatusDownloaded = 12;
constexpr quint32 kRoomStatusFailed = 13;
// On an upload this result ends the transfer as a success without sending any bytes, see
// ReadAndSendPack().
constexpr quint32 kServerResultExists = 2;
constexpr quint32 kServerResultRefused = 20;

/** @brief The body padded to the full 321 bytes; false when fewer than @p minSize bytes came. */
bool ParseAck(const QByteArray &body, int minSize, _FILETRANS_NOTIFYACK &ack)
{
    if (body.size() < minSize)
        return false;
    // Bytes behind the record, such as the data of a content frame, are left for the caller.
    if (body.size() >= kAckFull)
        return ByteReader(body.constData(), kAckFull).Record(0, ack);
    QByteArray padded = body.left(kAckFull);
    // Fields that a shorter form does not carry read as zero: a body of 300 bytes gets 21 zero
    // bytes.
    padded.append(QByteArray(kAckFull - padded.size(), '\0'));
    return ByteReader(padded).Record(0, ack);
}

// The shorter forms of the record are plain prefixes of the full one, so cutting is enough.
// ParseAck() is the way back.
QByteArray AckBytes(const _FILETRANS_NOTIFYACK &ack, int size)
{
    return RecordBytes(ack).left(size);
}

// The steady clock does not jump when the system time is set, so CheckStalled() cannot take such a
// change for silence.
qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QByteArray Head(quint32 msgId, quint32 bodyLength)
{
    STRUCT_MESSAGE_HEAD head;
    head.MsgId = msgId;
    head.BodyLength = bodyLength;
    return RecordBytes(head);
}
} // namespace

CFileTransClientMsgHandle::CFileTransClientMsgHandle(const _SendFileInfo *record, IFileTransOwner *owner,
                                                     quint8 direction, quint8 mode,
                                                     const FileTransTiming &timing)
    : m_timing(timing), m_mode(mode), m_direction(direction), m_owner(owner)
{
    if (record != nullptr)
        m_sendInfo = *record;
    // Has to happen before InitFileOper(), which copies the record into the reader or writer.
    if (m_direction == kDirectionSend) {
        // The record holds the full path; keep its folder.
        const QByteArray path = FieldText(m_sendInfo.szFilePath);
        const QByteArray name = FieldText(m_sendInfo.szFileName);
        QByteArray folder = path;
        // "/home/u/a.txt" with the name "a.txt" loses 5 + 1 bytes and leaves "/home/u". If the
        // path ends in another name it is cut at its last slash, and without a slash it stays as
        // it is.
        if (!name.isEmpty() && path.endsWith('/' + name))
            folder.chop(name.size() + 1);
        else if (path.lastIndexOf('/') >= 0)
            folder = path.left(path.lastIndexOf('/'));
        CopyFileField(m_sendInfo.szFilePath, folder.constData());
    }
    // The type also picks the folder of a download: a picture goes to Temp, other files to
    // RecvFiles.
    if (m_mode == kModeRoom)
        m_sendInfo.ucFileType = TransFileType::Picture;
    InitFileOper();
}

CFileTransClientMsgHandle::~CFileTransClientMsgHandle()
{
    // Set before the mutex is taken. The connect thread then either sees the flag and makes no
    // connection, or has already stored one that AbortConnect() can reach.
    m_abort.store(true);
    {
        std::lock_guard<std::mutex> lock(m_tcpMutex);
        if (CClientHander *tcp = m_tcp.load())
            tcp->AbortConnect();
    }
    if (m_connectThread.joinable())
        m_connectThread.join();
    StopAndWait(); // before the connection goes: Run() uses it
    // The connection goes before the reader and writer, since its event callback ends up in
    // OnEvent(), which may still use them.
    delete m_tcp.exchange(nullptr);
    delete m_reader;
    delete m_writer;
}

// Makes both the reader and the writer whatever the direction, so that BuildConnectRelease() can
// close both without asking. Only the one in use gets the record.
void CFileTransClientMsgHandle::InitFileOper()
{
    m_reader = new CSendFileOper;
    m_writer = new CRecvFileOper;
    // The port is cleared here, during construction, so the address has to be set on the finished
    // object.
    m_serverPort = 0;
    m_finished = false;
    m_connected = false;
    if (m_direction == kDirectionSend)
        m_reader->InitSendFileInfo(m_sendInfo);
    else
        m_writer->InitRecvFileInfo(m_sendInfo);
    // The transfer thread runs from now on, but idles in WaitForWork() until there is a
    // connection.
    if (!Start() || !Resume())
        qWarning() << "CFileTransClientMsgHandle: the transfer thread could not be started";
}

// To be called before SartConnectFileServerThread(), as the connect thread reads address and port
// without a lock. An empty address changes nothing.
void CFileTransClientMsgHandle::SetFileServerIPPort(const QString &ip, int port)
{
    if (ip.isEmpty()) {
        qWarning() << "FIleTransSever strIp is empty";
        return;
    }
    CopyFileField(m_serverIp, ip.toUtf8().constData(), sizeof m_serverIp - 1);
    m_serverPort = port;
}

void CFileTransClientMsgHandle::SetSendTime(const char *time20)
{
    // Used as the time of the notice that SendOfflineFinishNotify() builds.
    CopyFileField(m_sendTime, time20);
}

void CFileTransClientMsgHandle::SetFileMd5(const char *md5Text, quint8 flag)
{
    // Has to be set before the server's notice arrives, because HandleFileTransNotify() fails a
    // download without a digest. The flag lies at index 33, outside the 32 characters that the
    // requests and the file check read.
    CopyFileField(m_downloadMd5, md5Text, 32);
    m_downloadMd5[33] = char(flag);
}

// A download takes its ids and file name from this record and not from m_sendInfo. The source id
// is the user's own and the destination id is the other side's. A null owner leaves the present
// one in place.
void CFileTransClientMsgHandle::SetRecvFileInfo(const _SendFileInfo &record, IFileTransOwner *owner)
{
    m_recvInfo = _RecvFileInfo();
    CopyFileField(m_recvInfo.szSrcZqId, record.szSrcZqId);
    CopyFileField(m_recvInfo.szDstZqId, record.szDstZqId);
    CopyFileField(m_recvInfo.szFileName, record.szFileName);
    if (owner != nullptr)
        m_owner = owner;
}

QString CFileTransClientMsgHandle::FileDigest(const QString &path)
{
    // The leading colons choose the free function; without them the method would call itself.
    return ::FileDigest(path);
}

bool CFileTransClientMsgHandle::SartConnectFileServerThread()
{
    qint64 size = m_sendInfo.i64FileSize;
    if (m_direction == kDirectionSend) {
        const QFileInfo file(
            QString::fromUtf8(FieldText(m_sendInfo.szFilePath) + '/' + FieldText(m_sendInfo.szFileName)));
        // The larger of the recorded and the actual size decides, so a file that has grown past
        // the limit since it was recorded is refused too.
        if (file.exists())
            size = qMax(size, file.size());
    }
    // 2147483647 bytes still pass, one more does not. The later casts of size and position to int
    // rely on this.
    if (size > kMaxServerFileSize || size < 0) {
        qWarning() << "CFileTransClientMsgHandle: file of" << size
                   << "bytes is beyond the file server's 32-bit positions, refused";
        NotifyConnectFailed();
        Stop();
        return false;
    }
    try {
        m_connectThread = std::thread([this] { ConnectFileServerThread(); });
    } catch (const std::system_error &) {
        qWarning() << "Start ConnectFileServerThread failed";
        return false;
    }
    qInfo() << "Start ConnectFileServerThread success";
    return true;
}

void CFileTransClientMsgHandle::ConnectFileServerThread()
{
    CClientHander *tcp = nullptr;
    {
        // The same mutex as in the destructor, which makes the tests below and the storing of the
        // connection one step for it.
        std::lock_guard<std::mutex> lock(m_tcpMutex);
        if (m_tcp.load() != nullptr) {
            Stop();
            return;
        }
        if (m_abort.load())
            return;
        // The connection is fully set up before it is stored, because the transfer thread uses
        // m_tcp as soon as it is not null.
        tcp = new CClientHander(kSendRingSize, kRecvRingSize, m_timing.link);
        tcp->RegisterMsgFilter(this, &CFileTransClientMsgHandle::ClientEventNotify);
        tcp->SetRecvNotify([this] { NotifyWork(); });
        // Every answer leaves from the thread that reads what it answers.
        tcp->SetCallerReceives(true);
        m_tcp.store(tcp);
    }
    const char *ip = m_serverIp;
    const QString where = QStringLiteral("%1,port = %2").arg(QString::fromUtf8(m_serverIp)).arg(m_serverPort);
    // Connecting happens outside the mutex. If it were held here, the destructor could not get in
    // to abort a connection attempt that takes long.
    if (tcp->ConnectTo(ip, quint16(m_serverPort), 0) == 0) {
        qInfo().noquote() << "CFileTransClientMsgHandle::StartCommun--ConnectToSch Ok,ip=" + where;
        return;
    }
    qWarning().noquote() << "CFileTransClientMsgHandle::StartCommun--ConnectToSch Failed,ip=" + where;
    // When the destructor broke off the attempt, the owner is not told of a failure.
    if (!m_abort.load())
        NotifyConnectFailed();
    Stop();
}

// Ends a transfer that never got a connection. It may run on the caller's thread, for a refused
// size, or on the connect thread. The report is built from m_sendInfo in both directions, and its
// type is 1 for an upload and 2 for a download.
void CFileTransClientMsgHandle::NotifyConnectFailed()
{
    const bool sending = m_direction == kDirectionSend;
    if (sending)
        m_reader->SetTransState(TransState::SendFailed);
    else
        m_writer->SetTransState(TransState::RecvFailed);
    STRUCT_TRANSFILES_INFO report;
    // Clears the padding as well, as the report is passed on as raw bytes.
    std::memset(static_cast<void *>(&report), 0, sizeof report);
    report.ucTransType = sending ? 1 : 2;
    CopyFileField(report.szDstZqId, m_sendInfo.szDstZqId);
    CopyFileField(report.szFileName, m_sendInfo.szFileName);
    report.ulPackCount = m_sendInfo.ulPackCount;
    report.i64FileSize = m_sendInfo.i64FileSize;
    report.i64TransSize = m_sendInfo.i64TransSize;
    report.ucTransState = sending ? TransState::SendFailed : TransState::RecvFailed;
    report.ucFileType = m_sendInfo.ucFileType;
    m_finished = true;
    // Set before the owner is called, so that a later FailTransfer() or BuildConnectRelease()
    // returns at once and does not report a second ending.
    m_released = true; // nothing to release: there is no connection
    if (m_owner != nullptr)
        m_owner->SendMsgToFiletranslateModule(RecordBytes(report));
}

// Plain function for the connection's callback; user is the object given to RegisterMsgFilter().
void CFileTransClientMsgHandle::ClientEventNotify(void *user, void *, const quint32 &event)
{
    if (user != nullptr)
        static_cast<CFileTransClientMsgHandle *>(user)->OnEvent(event);
}

void CFileTransClientMsgHandle::OnEvent(quint32 event)
{
    if (event == CClientHander::kEventConnected) {
        // The time is stamped before m_connected turns true. The other way round, the transfer
        // thread could measure its silence from an old stamp and fail a new connection.
        NoteProgress();
        m_connected = true;
        // The id is sent as a field of 12 bytes filled up with zeros: "1001" becomes 4 characters
        // and 8 zero bytes.
        QByteArray id(12, '\0');
        const QByteArray own = FieldText(m_sendInfo.szSrcZqId);
        id.replace(0, own.size(), own);
        Send(FileCmd::Echo, ++m_sequence, id, 12);
        qInfo() << "enumServerConnectCreate";
        // Wakes Run(), which has been waiting for work and not on the connection.
        NotifyWork();
    } else if (event == CClientHander::kEventClosed) {
        m_finished = true;
        m_connected = false;
        qInfo() << "enumServerConnectClose";
        // A close that follows our own release finds the flag set and is a normal end. Otherwise
        // the flag is taken here, and the failure is noted only locally, as there is no link left
        // for a release message.
        if (!m_released.exchange(true)) {
            qWarning() << "CFileTransClientMsgHandle: the file server closed the connection mid-transfer";
            FailLocally();
        }
        Stop();
    }
}

int CFileTransClientMsgHandle::Run()
{
    while (!IsStopping()) {
        CClientHander *tcp = m_tcp.load();
        // Takes the frames that have already arrived before it waits. A handler that ends the
        // transfer clears m_connected, which leaves this loop before another frame is taken.
        while (tcp != nullptr && m_connected.load() && !IsStopping()) {
            quint32 length = 0;
            const void *bytes = tcp->GetPackFromServer(length);
            if (bytes == nullptr || length == 0)
                break;
            // Any frame counts as a sign of life, even one that is dropped later for its size or
            // an unknown command.
            NoteProgress();
            // The bytes stay in the connection's buffer until the next frame is asked for.
            HandleMsgEntry(QByteArray::fromRawData(static_cast<const char *>(bytes), int(length)));
        }
        // Runs once in each round, so a silent server is noticed about one idle wait after the
        // limit has passed.
        CheckStalled();
        // With a connection this thread does the receiving itself and so waits on the link;
        // without one only NotifyWork() or the timeout wakes it.
        if (tcp != nullptr && m_connected.load() && !IsStopping())
            tcp->WaitReadable(m_timing.idleWaitMs);
        else
            WaitForWork(m_timing.idleWaitMs);
    }
    qDebug() << "Threadstate GetThreadState() == ThreadStateShuttingDown";
    return 0;
}

// The length field of the header is a value of its own and is not derived from the body. False
// means that there is no connection or that it did not take the frame.
bool CFileTransClientMsgHandle::Send(quint32 command, quint32 sequence, const QByteArray &body,
                                     quint32 bodyLengthField)
{
    CClientHander *tcp = m_tcp.load();
    if (tcp == nullptr)
        return false;
    _FILEHEADER head;
    head.ucMark = kFileHeaderMark;
    head.ulCommand = command;
    head.ulSequence = sequence;
    head.ulBodyLength = bodyLengthField;
    return SendFrame(head, body.constData(), body.size(), nullptr, 0);
}

bool CFileTransClientMsgHandle::SendFrame(const _FILEHEADER &head, const char *body, int bodySize,
                                          const char *data, int dataSize)
{
    CClientHander *tcp = m_tcp.load();
    if (tcp == nullptr)
        return false;
    // Answers and requests are built on the stack of whichever thread sends
    // them (the echo leaves from the connect thread, a stop from the owner's);
    // pieces only from the transfer thread, in a buffer kept for the next.
    // No lock is held around the connection's own, which its event callback
    // holds while it sends the echo.
    char small[kSmallFrame];
    // Header, record and data lie one behind the other and leave in a single call, so another
    // thread's frame cannot land between them.
    const size_t size = sizeof head + size_t(bodySize) + size_t(dataSize);
    char *frame = small;
    if (size > sizeof small) {
        // The kept buffer only grows. It has no lock, so frames larger than kSmallFrame must come
        // from the transfer thread alone.
        if (m_frame.size() < size)
            m_frame.resize(size);
        frame = m_frame.data();
    }
    std::memcpy(frame, &head, sizeof head);
    if (bodySize > 0)
        std::memcpy(frame + sizeof head, body, size_t(bodySize));
    if (dataSize > 0)
        std::memcpy(frame + sizeof head + bodySize, data, size_t(dataSize));
    return tcp->SendPackToServer(frame, quint32(size)) == 0;
}

// Runs on the transfer thread. The payload is a view into the connection's buffer and ends with
// the next GetPackFromServer(), so a handler has to copy what it wants to keep.
void CFileTransClientMsgHandle::HandleMsgEntry(const QByteArray &payload)
{
    _FILEHEADER head;
    if (!ByteReader(payload).Record(0, head)) {
        qWarning() << "Recv message from file server is NULL!" << payload.size() << "bytes";
        return;
    }
    // The size cannot be negative, as a payload shorter than the header was turned away above.
    const QByteArray body =
        QByteArray::fromRawData(payload.constData() + sizeof head, payload.size() - int(sizeof head));
    switch (head.ulCommand) {
    case FileCmd::GoAhead:
        // The same command opens both directions: an upload offers its file, a download asks for
        // one.
        if (m_direction == kDirectionSend)
            SendFileTransReq(head);
        else
            SendDownloadFileReq();
        break;
    case FileCmd::Release:
        HandleConnectRelease();
        break;
    case FileCmd::Notify:
        HandleFileTransNotify(head, body);
        break;
    case FileCmd::NotifyAck:
        HandleFileTransNotifyAck(head, body);
        break;
    case FileCmd::Content:
        HandleFileContentTrans(head, body);
        break;
    case FileCmd::Finish:
        HandleFileTransFinish(head, body);
        break;
    default:
        break;
    }
}

// The other side's id, which the release message names. It comes from the record that belongs to
// the direction.
QByteArray CFileTransClientMsgHandle::PeerId() const
{
    return m_direction == kDirectionSend ? FieldText(m_sendInfo.szDstZqId) : FieldText(m_recvInfo.szDstZqId);
}

QByteArray CFileTransClientMsgHandle::FileName() const
{
    return m_direction == kDirectionSend ? FieldText(m_sendInfo.szFileName)
                                         : FieldText(m_recvInfo.szFileName);
}

// ---------------------------------------------------------------- upload

void CFileTransClientMsgHandle::SendFileTransReq(const _FILEHEADER &head)
{
    const QByteArray folder = FieldText(m_sendInfo.szFilePath);
    const QByteArray name = FieldText(m_sendInfo.szFileName);
    // The recorded size becomes the reader's total. It fits an int because larger sizes were
    // refused before connecting.
    const eMSGRESULT opened =
        m_reader->SaveFileToSendHandle(folder.constData(), name.constData(), int(m_sendInfo.i64FileSize));
    if (opened != eSuccess) {
        qWarning() << "SaveFileToSendHandle failed result is" << opened;
        FailTransfer(opened);
        return;
    }
    // The whole file is read and hashed here, on the transfer thread, before the server hears of
    // it.
    const QString digest = FileDigest(QString::fromUtf8(folder + '/' + name));
    if (digest.isEmpty()) {
        qWarning() << "Generate MD5 value failed!";
        FailTransfer(eOpenFileFailer);
        return;
    }
    // Kept because the room result and the offline notice name the same digest at the end.
    CopyFileField(m_uploadMd5, digest.toLatin1().constData(), 32);
    _FILETRANS_NOTIFYACK request;
    CopyFileField(request.szSendZqId, m_sendInfo.szSrcZqId);
    CopyFileField(request.szRecvZqId, m_sendInfo.szDstZqId);
    CopyFileField(request.szFileName, m_sendInfo.szFileName);
    std::memcpy(request.szMd5, m_uploadMd5, 32);
    // In this request the position field carries the size of the file.
    request.ulPosition = quint32(quint64(m_sendInfo.i64FileSize) & 0xFFFFFFFFu);
    // Answers carry the sequence of the frame they answer; only the echo and the download request
    // draw a new number.
    Send(FileCmd::Notify, head.ulSequence, AckBytes(request, kAckMiddle));
}

// Drives the upload: each acknowledgement names the position of the next piece. A file of 25000
// bytes is sent for the positions 0, 10240 and 20480 with 10240, 10240 and 4520 bytes, and the
// acknowledgement after that leads to the finish.
void CFileTransClientMsgHandle::HandleFileTransNotifyAck(const _FILEHEADER &head, const QByteArray &body)
{
    _FILETRANS_NOTIFYACK ack;
    if (!ParseAck(body, kAckFull, ack)) {
        qWarning() << "HandleFileTransNotifyAck failed!" << body.size() << "body bytes";
        return;
    }
    // "Exists" is let through, since ReadAndSendPack() turns it into a finished upload.
    if (ack.ulResult != eSuccess && ack.ulResult != kServerResultExists) {
        HandleSendFileFaile(ack.ulResult);
        return;
    }
    bool done = false;
    // A false return needs nothing more here, because the failure has already been reported and
    // the link released.
    if (ReadAndSendPack(head.ulSequence, ack, done) && done)
        SendFileFinish(head.ulSequence, ack);
}

bool CFileTransClientMsgHandle::ReadAndSendPack(quint32 sequence, const _FILETRANS_NOTIFYACK &ack, bool &done)
{
    done = false;
    // Three ways to be done: the server has the file, the reader has handed out each byte, or the
    // position asked for lies at or past the end. An empty file is done at position 0.
    if (ack.ulResult == kServerResultExists || m_reader->CheckIsReadFinish(nullptr) ||
        qint64(ack.ulPosition) >= m_sendInfo.i64FileSize) {
        done = true;
        return true;
    }
    // Protects the cast to int below, where a larger position would turn negative.
    if (ack.ulPosition > quint32(kMaxServerFileSize)) {
        HandleReadFileFaile(eReadFileFail);
        return false;
    }
    if (m_pieceData.empty())
        m_pieceData.resize(kContentDataArea);
    unsigned char digest[16] = {};
    int length = 0;
    int offset = int(ack.ulPosition);
    const eMSGRESULT read = m_reader->ReadContentFile(nullptr, m_pieceData.data(), digest, length, offset);
    if (read != eSuccess) {
        HandleReadFileFaile(read);
        return false;
    }
    // The data area is sent whole; what the piece does not fill is zero.
    if (length < kContentDataArea)
        std::memset(m_pieceData.data() + length, 0, size_t(kContentDataArea - length));
    _FILETRANS_NOTIFYACK piece;
    CopyFileField(piece.szSendZqId, ack.szSendZqId);
    CopyFileField(piece.szRecvZqId, ack.szRecvZqId);
    CopyFileField(piece.szFileName, ack.szFileName);
    // In a content frame this field holds the 16 raw bytes of the piece's digest, not the 32
    // characters of text that the notify request puts there.
    std::memcpy(piece.szMd5, digest, sizeof digest);
    piece.ulPosition = ack.ulPosition;
    // The result field carries the number of real bytes. As the data area always has its full
    // size, the receiver can tell only from this where a short last piece ends.
    piece.ulResult = quint32(length);
    _FILEHEADER head;
    head.ucMark = kFileHeaderMark;
    head.ulCommand = FileCmd::Content;
    head.ulSequence = sequence;
    head.ulBodyLength = 0;
    SendFrame(head, reinterpret_cast<const char *>(&piece), kAckFull, m_pieceData.data(), kContentDataArea);
    // In the other modes the record keeps the state that the reader itself has set.
    if (m_mode == kModeFriend)
        m_reader->SetTransState(TransState::Sending);
    // The wire waits for this piece's acknowledgement: meanwhile the next
    // piece is read and hashed, so that it leaves as soon as it is asked for.
    if (qint64(ack.ulPosition) + length < m_sendInfo.i64FileSize)
        m_reader->PrefetchPiece(int(ack.ulPosition) + length);
    return true;
}

// The release comes last, as it closes the files and stops the thread. The result for the room or
// the notice to the other side has to be out before that.
void CFileTransClientMsgHandle::SendFileFinish(quint32 sequence, const _FILETRANS_NOTIFYACK &ack)
{
    _FILETRANS_NOTIFYACK finish;
    CopyFileField(finish.szSendZqId, ack.szSendZqId);
    CopyFileField(finish.szRecvZqId, ack.szRecvZqId);
    CopyFileField(finish.szFileName, ack.szFileName);
    Send(FileCmd::Finish, sequence, AckBytes(finish, kAckShort));
    if (m_mode == kModeRoom) {
        _FILETRANS_NOTIFYACK result;
        CopyFileField(result.szSendZqId, m_sendInfo.szSrcZqId);
        CopyFileField(result.szRecvZqId, m_sendInfo.szDstZqId);
        CopyFileField(result.szFileName, m_sendInfo.szFileName);
        std::memcpy(result.szMd5, m_uploadMd5, 32);
        result.ulPosition = kRoomStatusUploaded;
        SendRoomResult(kRoomStatusUploaded, &result);
    } else {
        m_reader->SetTransState(TransState::SendEnded);
        SendOfflineFinishNotify(FieldText(m_sendInfo.szSrcZqId), FieldText(m_sendInfo.szDstZqId));
    }
    BuildConnectRelease(PeerId(), FileName(), eSuccess);
}

// The server turned the upload down. A room learns of it by a message without ids or name,
// otherwise the state tells it, with a value of its own when the server refused the file.
void CFileTransClientMsgHandle::HandleSendFileFaile(quint32 result)
{
    qWarning().noquote() << "Send failed Server Msg is " + QString::number(result);
    if (m_mode == kModeRoom)
        SendRoomResult(kRoomStatusFailed, nullptr);
    else
        m_reader->SetTransState(result == kServerResultRefused ? TransState::ServerRefused
                                                               : TransState::SendFailed);
    BuildConnectRelease(PeerId(), FileName(), result);
}

// As HandleSendFileFaile(), but for a failure on this side, so the state is never that of a
// refusal.
void CFileTransClientMsgHandle::HandleReadFileFaile(quint32 result)
{
    if (m_mode == kModeRoom)
        SendRoomResult(kRoomStatusFailed, nullptr);
    else
        m_reader->SetTransState(TransState::SendFailed);
    BuildConnectRelease(PeerId(), FileName(), result);
}

// ---------------------------------------------------------------- download

void CFileTransClientMsgHandle::SendDownloadFileReq()
{
    _FILETRANS_NOTIFYACK request;
    // The record's ids are swapped on the wire: its destination is the sender of the file and its
    // source, the user's own id, the receiver.
    CopyFileField(request.szSendZqId, m_recvInfo.szDstZqId);
    CopyFileField(request.szRecvZqId, m_recvInfo.szSrcZqId);
    CopyFileField(request.szFileName, m_recvInfo.szFileName);
    CopyFileField(request.szMd5, m_downloadMd5, 32);
    Send(FileCmd::Download, ++m_sequence, AckBytes(request, kAckShort));
}

void CFileTransClientMsgHandle::HandleFileTransNotify(const _FILEHEADER &head, const QByteArray &body)
{
    _FILETRANS_NOTIFYACK notice;
    if (!ParseAck(body, kAckMiddle, notice)) {
        qWarning() << "HandleFileTransNotify: notice of" << body.size() << "body bytes dropped";
        return;
    }
    // Without a digest the finished file could not be checked, since the writer takes an empty one
    // as "no check".
    if (m_downloadMd5[0] == '\0') {
        qWarning() << "HandleFileTransNotify failed and FileMd5 value is NULL!";
        FailTransfer(eOpenFileFailer);
        return;
    }
    // In the notice the position field holds the size of the file. It is tested before it is cast
    // to int for the writer.
    if (notice.ulPosition > quint32(kMaxServerFileSize)) {
        qWarning() << "HandleFileTransNotify: file size" << notice.ulPosition << "beyond 32-bit positions";
        FailTransfer(eUpFileSize);
        return;
    }
    // One byte more than is copied, so that a name filling its whole field still ends in a zero.
    char name[257] = {};
    CopyFileField(name, notice.szFileName, 256);
    // The length is bounded at 32 because the flag of SetFileMd5() lies in the same buffer.
    m_writer->SetFileDigest(QByteArray(m_downloadMd5, int(strnlen(m_downloadMd5, 32))));
    const QByteArray ownId =
        m_owner != nullptr ? m_owner->OwnZqId().toUtf8() : FieldText(m_recvInfo.szSrcZqId);
    int offset = 0;
    // The name comes from the server. FileHandle::Open() refuses it if it is not a plain file
    // name, and that ends the transfer with eOpenFileFailer.
    const eMSGRESULT opened =
        m_writer->SaveFileToRecvHandle(ownId.constData(), name, int(notice.ulPosition), offset,
                                       m_sendInfo.ucFileType == TransFileType::Picture);
    if (opened != eSuccess) {
        qWarning() << "SaveFileToRecvHandle falled Result is" << opened;
        FailTransfer(opened);
        return;
    }
    _FILETRANS_NOTIFYACK answer;
    CopyFileField(answer.szSendZqId, notice.szSendZqId);
    CopyFileField(answer.szRecvZqId, notice.szRecvZqId);
    CopyFileField(answer.szFileName, notice.szFileName);
    CopyFileField(answer.szMd5, m_downloadMd5, 32);
    // Tells the server where to begin. The offset is 0, as a download starts a new file and does
    // not continue an old one.
    answer.ulPosition = quint32(offset);
    answer.ulResult = eSuccess;
    Send(FileCmd::NotifyAck, head.ulSequence, AckBytes(answer, kAckFull));
}

void CFileTransClientMsgHandle::HandleFileContentTrans(const _FILEHEADER &head, const QByteArray &body)
{
    _FILETRANS_NOTIFYACK piece;
    if (!ParseAck(body, kAckFull, piece)) {
        qWarning() << "HandleFileContentTrans: piece of" << body.size() << "body bytes dropped";
        return;
    }
    const quint32 count = piece.ulResult;
    // The count is the server's claim and is held against what came. A body of 331 bytes has 10
    // behind its record of 321, so a claim of 11 fails. The subtraction cannot go below zero,
    // because ParseAck() asked for the full record.
    if (count > quint32(kContentDataArea) || quint32(body.size() - kAckFull) < count ||
        piece.ulPosition > quint32(kMaxServerFileSize)) {
        qWarning() << "HandleFileContentTrans: piece claims" << count << "bytes at" << piece.ulPosition
                   << "but carries" << body.size() - kAckFull;
        FailTransfer(eUpFileSize);
        return;
    }
    int length = int(count);
    int offset = int(piece.ulPosition);
    // The piece's bytes in place, within the body as its count was checked above.
    const char *data = ByteReader(body.constData(), body.size()).Span(kAckFull, length);
    if (!data)
        return;
    bool last = false;
    // Takes the offset by value, so it still names the start of the piece afterwards.
    eMSGRESULT written = m_writer->CheckRecvPiece(data, reinterpret_cast<const unsigned char *>(piece.szMd5),
                                                  length, offset, last);
    // A checked piece is acknowledged before it is written, so that the
    // server sends the next one while this one goes to the file; the last
    // piece is acknowledged only once the whole file has matched its digest.
    if (written == eSuccess && last)
        written = m_writer->WriteCheckedPiece(data, length, offset);
    // Catches a failed check and, for the last piece, a failed write or a file that does not match
    // its digest. In these cases the server gets a release and no acknowledgement.
    if (written != eSuccess) {
        qWarning() << "Recv offline file failed!" << written;
        FailTransfer(written);
        return;
    }
    _FILETRANS_NOTIFYACK answer;
    CopyFileField(answer.szSendZqId, piece.szSendZqId);
    CopyFileField(answer.szRecvZqId, piece.szRecvZqId);
    CopyFileField(answer.szFileName, piece.szFileName);
    std::memcpy(answer.szMd5, piece.szMd5, sizeof answer.szMd5);
    // Both forms name the end of the piece. The last piece is already written and
    // WriteCheckedPiece() has moved the offset; otherwise the length is still to be added. A piece
    // of 10240 at 10240 is acknowledged with 20480.
    answer.ulPosition = last ? quint32(offset) : quint32(offset + length);
    answer.ulResult = eSuccess;
    Send(FileCmd::ContentAck, head.ulSequence, AckBytes(answer, kAckFull));
    if (last)
        return;
    // Has to come before the next frame is taken: data points into the connection's buffer, and
    // the next CheckRecvPiece() expects this piece to be counted.
    written = m_writer->WriteCheckedPiece(data, length, offset);
    if (written != eSuccess) {
        qWarning() << "Recv offline file failed!" << written;
        // The acknowledgement has left by now, so the release is what tells the server that the
        // piece did not make it to the disk.
        FailTransfer(written);
    }
}

void CFileTransClientMsgHandle::HandleFileTransFinish(const _FILEHEADER &, const QByteArray &body)
{
    _FILETRANS_NOTIFYACK finish;
    if (!ParseAck(body, kAckShort, finish)) {
        qWarning() << "HandleFileTransFinish: message of" << body.size() << "body bytes dropped";
        return;
    }
    // A finish from the server ends an upload as a success, and the notice takes the ids from the
    // server's message.
    if (m_direction == kDirectionSend) {
        m_reader->SetTransState(TransState::SendEnded);
        SendOfflineFinishNotify(FieldText(finish.szSendZqId), FieldText(finish.szRecvZqId));
        BuildConnectRelease(PeerId(), FileName(), eSuccess);
        return;
    }
    // A file with content was kept at its last piece and is only confirmed here. An empty one gets
    // no piece that could complete it and is kept by this call.
    if (!m_writer->FinishRecvFile()) {
        // The server says it is done, but bytes are missing: not a finished file.
        qWarning() << "HandleFileTransFinish: the file server finished a download that is not complete";
        FailTransfer(eLowFileSize);
        return;
    }
    if (m_mode == kModeRoom) {
        _FILETRANS_NOTIFYACK result;
        CopyFileField(result.szSendZqId, m_recvInfo.szDstZqId);
        CopyFileField(result.szRecvZqId, m_recvInfo.szSrcZqId);
        CopyFileField(result.szFileName, finish.szFileName);
        SendRoomResult(kRoomStatusDownloaded, &result);
    } else {
        m_writer->SetTransState(TransState::RecvComplete);
    }
    BuildConnectRelease(PeerId(), FileName(), eSuccess);
}

// ---------------------------------------------------------------- endings

void CFileTransClientMsgHandle::HandleConnectRelease()
{
    qWarning() << "CFileTransClientMsgHandle: the file server released the link";
    // After an ending of our own the server's release is only its echo and must not turn the
    // result into a failure.
    if (m_released.load())
        return;
    FailLocally();
    BuildConnectRelease(PeerId(), FileName(), eLinkReleased);
}

void CFileTransClientMsgHandle::NoteProgress()
{
    m_lastProgressMs.store(SteadyMs());
}

void CFileTransClientMsgHandle::CheckStalled()
{
    // Before the connection stands and after the release silence is normal, so neither is
    // measured.
    if (!m_connected.load() || m_released.load())
        return;
    const qint64 silent = SteadyMs() - m_lastProgressMs.load();
    // Silence of exactly stallMs already fails the transfer.
    if (silent < m_timing.stallMs)
        return;
    qWarning().noquote() << QStringLiteral(
                                "CFileTransClientMsgHandle: nothing from the file server for %1 ms, "
                                "the transfer of %2 fails")
                                .arg(silent)
                                .arg(QString::fromUtf8(FileName()));
    FailTransfer(eMsgTimeOut);
}

// Records and reports the failure on this side only and sends the server nothing. It is thus also
// usable when the connection is already gone.
void CFileTransClientMsgHandle::FailLocally()
{
    if (m_direction == kDirectionSend) {
        if (m_mode == kModeRoom)
            SendRoomResult(kRoomStatusFailed, nullptr);
        else
            m_reader->SetTransState(TransState::SendFailed);
        return;
    }
    // Both the handler's own record and the writer's are marked, as they are separate copies.
    m_recvInfo.ucTransState = TransState::RecvFailed;
    m_writer->SetTransState(TransState::RecvFailed);
    if (m_mode == kModeRoom) {
        _FILETRANS_NOTIFYACK result;
        CopyFileField(result.szSendZqId, m_recvInfo.szDstZqId);
        CopyFileField(result.szRecvZqId, m_recvInfo.szSrcZqId);
        CopyFileField(result.szFileName, m_recvInfo.szFileName);
        SendRoomResult(kRoomStatusFailed, &result);
    }
}

void CFileTransClientMsgHandle::FailTransfer(quint32 result)
{
    // Once the transfer has ended, a late error must not overwrite its result or send a second
    // message to the room.
    if (m_released.load())
        return;
    FailLocally();
    BuildConnectRelease(PeerId(), FileName(), result);
}

// Common end of a transfer that had a connection: it tells the server, closes the files and stops
// the thread. It does not report the result, so callers set state or send messages first.
void CFileTransClientMsgHandle::BuildConnectRelease(const QByteArray &receiverId, const QByteArray &fileName,
                                                    quint32 result)
{
    // exchange() lets exactly one caller through, even when the close event arrives on another
    // thread at the same moment.
    if (m_released.exchange(true))
        return;
    qInfo().noquote() << "RecvZq :" + QString::fromUtf8(receiverId) +
                             " FileName : " + QString::fromUtf8(fileName) +
                             " Reason :" + MsgResultText(result);
    _FILE_RELEASE release;
    std::memset(static_cast<void *>(&release), 0, sizeof release);
    CopyFileField(release.szRecvZqId, receiverId.constData());
    release.ulResult = result;
    Send(FileCmd::Release, 0, RecordBytes(release));
    m_reader->CloseSendFile();
    // A complete download was committed earlier and is not affected; an incomplete one loses its
    // temporary file here.
    m_writer->CloseRecvFile();
    m_finished = true;
    m_connected = false;
    // Gives the release message up to releaseFlushMs to leave before the thread stops.
    if (CClientHander *tcp = m_tcp.load())
        tcp->WaitSendDrained(m_timing.releaseFlushMs);
    Stop();
}

// Sends the server a release and nothing more. Files, flags and thread stay as they are, so the
// local ending follows from the server's release, a closed connection or the stall check.
void CFileTransClientMsgHandle::OfflineFileStopSend(const QString &receiverId)
{
    if (receiverId.isEmpty()) {
        qWarning() << "OfflineFileStopSend failed and strRecvZqid is NULL!";
        return;
    }
    _FILE_RELEASE release;
    std::memset(static_cast<void *>(&release), 0, sizeof release);
    CopyFileField(release.szRecvZqId, receiverId.toUtf8().constData());
    release.ulResult = eReadFileFail;
    Send(FileCmd::Release, 0, RecordBytes(release));
}

void CFileTransClientMsgHandle::SendRoomResult(quint32 status, const _FILETRANS_NOTIFYACK *ack)
{
    if (m_owner == nullptr)
        return;
    _FILETRANS_NOTIFYACK body;
    // Without a record the message carries empty ids and an empty name beside the status.
    if (ack != nullptr)
        body = *ack;
    body.ucFlag = 0;
    // The status travels in the position field and replaces whatever the caller's record had
    // there.
    body.ulPosition = status;
    const quint32 msgId = m_direction == kDirectionSend ? kRoomUploadResult : kRoomDownloadResult;
    QByteArray message = Head(msgId, kAckMiddle + 28) + AckBytes(body, kAckMiddle);
    message.append('\0');
    m_owner->SendImageMsgToChatRoom(message);
}

void CFileTransClientMsgHandle::SendOfflineFinishNotify(const QByteArray &senderId,
                                                        const QByteArray &receiverId)
{
    if (m_owner == nullptr)
        return;
    STRUCT_MESSAGE_COMMOM_NOTIFY_ notice;
    CopyFileField(notice.szSrcZqId, senderId.constData());
    CopyFileField(notice.szDstZqId, receiverId.constData());
    CopyFileField(notice.szTime, m_sendTime);
    notice.ulNotifyType = kOfflineFinishType;
    // The text has four parts joined by stars: a document notes.txt of 25000 bytes gives
    // "2*25000*notes.txt*" and its digest, while a picture starts with 0.
    const int kind = m_sendInfo.ucFileType == TransFileType::Picture ? 0 : 2;
    // Name and digest are put in by one arg() call. With two calls, a "%4" inside the file name
    // would be replaced by the digest.
    const QByteArray content = QStringLiteral("%1*%2*%3*%4")
                                   .arg(kind)
                                   .arg(m_sendInfo.i64FileSize)
                                   .arg(QString::fromUtf8(FieldText(m_sendInfo.szFileName)),
                                        QString::fromLatin1(FieldText(m_uploadMd5)))
                                   .toUtf8();
    // One byte of the field is left out of the copy, for the terminating zero.
    CopyFileField(notice.szContent, content.constData(), sizeof notice.szContent - 1);
    m_owner->SendOfflineFileFinishNotify(Head(kOfflineFinishNotice, sizeof notice) + RecordBytes(notice));
}
