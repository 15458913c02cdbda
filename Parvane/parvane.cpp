/*
 * Turns file requests of the client into transfers, either straight to a peer or through the file
 * server, and reports on them through one callback. IEntryObjMsgHandler reads a request and puts a
 * worker object into a table; a timer then walks the tables, builds progress rows and removes
 * workers that have ended. Answers from peers and from the file server arrive on other threads and
 * go out through Emit. Each table has its own lock, and peer state is kept apart under m_flagLock.
 * Init must come before peer-to-peer requests, and the server address before transfers that use
 * it.
 */
#include "parvane.h"

#include "p2pmessages.h"
#include "recvfile.h"
#include "sendfile.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"

#include <QDebug>
#include <QTimerEvent>

#include <cstring>

namespace {

// Accepts both separators, since a path may come in either style: "C:\pics\a.png" and
// "/pics/a.png" both give "a.png". Text without a separator comes back whole, and text that ends
// in one gives an empty name.
QString LastComponent(const QString &text)
{
    const int cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? text : text.mid(cut + 1);
}

// Such a request ends the transfer on this side without a cancel, refuse or close message to the
// peer.
bool StopsLocally(const STRUCT_TRANSFILES &job)
{
    return job.stInfo.ucTransState == TransState::StopLocally;
}

// Runs fn with the lock held and returns its result, so a value can be read from a table in one
// expression. What fn returns must not refer into the table, as the lock is gone by then.
template <typename Lock, typename Fn> auto Locked(Lock &lock, Fn fn) -> decltype(fn())
{
    std::lock_guard<Lock> guard(lock);
    return fn();
}

} // namespace

Parvane::Parvane(const ParvaneTiming &timing, QObject *parent)
    : QObject(parent), m_timing(timing), m_lan(new LinuxLanAddressSource)
{
    // The linger deadlines in CloseWhenSent and SentDataDelivered are readings of this clock plus
    // a period, so it has to run before a sender can be stopped.
    m_clock.start();
}

Parvane::~Parvane()
{
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    // Senders first: their threads use the receiving side. Each is stopped
    // and joined by its destructor; the receive thread finds the table empty.
    QList<CSendFile *> senders;
    {
        // The table is emptied under the lock, but the senders are joined after it is released:
        // the receive thread may be waiting for this lock in SetSendFileSocket or
        // ConnectAndSatrtSendFile. The sets keyed by sender pointer are cleared too, as their keys
        // are about to be deleted.
        std::lock_guard<std::recursive_mutex> lock(m_sendLock);
        senders = m_mapSendFile.values();
        m_mapSendFile.clear();
        m_closeDeadline.clear();
        m_closedSenders.clear();
        m_draining.clear();
    }
    // All senders are told to stop before the first is deleted, so their threads wind down side by
    // side and the joins do not add up.
    for (CSendFile *sender : senders) {
        if (sender == nullptr)
            continue;
        sender->SetStop();
        sender->CloseSockets();
    }
    qDeleteAll(senders);

    QList<CFileTransClientMsgHandle *> clients;
    // Collects the clients of one table and empties it under that table's own lock. It takes the
    // maps of friend transfers and the lists of room transfers alike, and the locks are never
    // nested.
    auto take = [&clients](auto &container, std::recursive_mutex &lock) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (const FileServerEntry &entry : container)
            if (entry.client != nullptr)
                clients << entry.client;
        container.clear();
    };
    take(m_mapOfflineSend, m_offlineSendLock);
    take(m_mapOfflineRecv, m_offlineRecvLock);
    take(m_listUploads, m_uploadLock);
    take(m_listDownloads, m_downloadLock);
    for (CFileTransClientMsgHandle *client : clients)
        client->Stop(); // all asked at once, then joined one by one
    for (CFileTransClientMsgHandle *client : clients)
        DeleteClient(client);

    // Joins the receive threads and, as the last user, lets go of UDT.
    m_pRecvFile.reset();
}

// Call this before Init, which hands the current source to the receiving side; a replacement frees
// the earlier source. A null source is ignored and the default stays.
void Parvane::SetLanAddressSource(std::unique_ptr<ILanAddressSource> source)
{
    if (source)
        m_lan = std::move(source);
}

// Context and function are stored under one lock, so Emit cannot pair a new function with an old
// context.
void Parvane::SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_pParentObj = context;
    m_pfnRecvCallBack = callback;
}

// Changes the context alone. A null parent silences Emit, as it needs both the context and the
// function.
void Parvane::ISetParentObj(IMChatSch *parent)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_pParentObj = parent;
}

// Creates the receiving side once and hands it what was set earlier. Path and server address go in
// before the thread is started. Without a login id the thread is not started here; ISetLoginUserId
// does that later. It also starts a Qt timer, so it must run on this object's thread, and that
// thread needs an event loop for the poll to work.
void Parvane::Init(const QString &unused)
{
    Q_UNUSED(unused)
    if (!m_pRecvFile) {
        m_pRecvFile.reset(new CRecvFile(this, *m_lan, m_timing.p2p));
        QString id, path, p2pIp;
        int p2pPort = 0;
        {
            // The settings are copied out in one go and used after the lock is released. The calls
            // below may lead back into OwnZqId, which takes the same non-recursive lock.
            std::lock_guard<std::mutex> lock(m_textLock);
            id = m_strLoginUserId;
            path = m_strUserPath;
            p2pIp = m_pendingP2PIp;
            p2pPort = m_pendingP2PPort;
            m_pendingP2PIp.clear();
        }
        if (!path.isEmpty())
            m_pRecvFile->ISetLoginUserPath(path);
        if (!p2pIp.isEmpty())
            m_pRecvFile->SetP2PServerIpPort(p2pIp, p2pPort);
        if (!id.isEmpty()) {
            m_pRecvFile->SetZqId(id);
            m_pRecvFile->StartP2PThread();
        }
    }
    // One poll, however often Init is called.
    if (m_nTimerId == 0)
        m_nTimerId = startTimer(m_timing.pollMs, Qt::CoarseTimer);
}

// The id is stored in any case, also when empty, and Init picks it up if the receiving side does
// not exist yet. With a receiving side and an id that is not empty, the thread is started from
// here.
void Parvane::ISetLoginUserId(const QString &userId)
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strLoginUserId = userId;
    }
    if (m_pRecvFile && !userId.isEmpty()) {
        m_pRecvFile->SetZqId(userId);
        m_pRecvFile->StartP2PThread();
    }
}

void Parvane::ISetLoginUserPath(const QString &userPath)
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strUserPath = userPath;
    }
    if (m_pRecvFile)
        m_pRecvFile->ISetLoginUserPath(userPath);
}

// Hands out nothing and leaves message as it was; results reach the client through the callback.
int Parvane::IGetMessage(unsigned int id, QByteArray &message)
{
    Q_UNUSED(id)
    Q_UNUSED(message)
    return 0;
}

// Takes effect for transfers started from now on, because each client gets the address just before
// its connect thread starts. An empty address leaves the earlier one in place.
void Parvane::SetSeverIPAndPort(const QString &address, int port)
{
    if (address.isEmpty()) {
        qWarning() << "filetransserver strIP is null!";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_strFileServerIp = address;
        m_nFileServerPort = port;
    }
    qInfo().noquote() << QStringLiteral("FileTransSever is Connect, IP=%1,port=%2").arg(address).arg(port);
}

void Parvane::SetP2PSeverIPAndPort(const QString &ip, int port)
{
    if (ip.isEmpty()) {
        qWarning() << "P2Pservrer strIP is null!";
        return;
    }
    if (m_pRecvFile) {
        m_pRecvFile->SetP2PServerIpPort(ip, port);
    } else {
        // The server list may name the P2P server before the file server.
        std::lock_guard<std::mutex> lock(m_textLock);
        m_pendingP2PIp = ip;
        m_pendingP2PPort = port;
    }
    qInfo().noquote() << QStringLiteral("P2PFileSever is Connect, IP=%1,port=%2").arg(ip).arg(port);
}

// Both values stay 0 before Init, which a caller can take as "no address yet".
void Parvane::GetServerUDTAddrAndPort(quint32 &address, quint16 &port)
{
    address = 0;
    port = 0;
    if (m_pRecvFile)
        m_pRecvFile->GetRecvServerAddr(address, port);
}

QString Parvane::OwnZqId() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_strLoginUserId;
}

int Parvane::SenderCount() const
{
    return Locked(m_sendLock, [this] { return m_mapSendFile.size(); });
}

// The two locks are taken one after the other, so the sum is not a picture of a single moment.
int Parvane::OfflineCount() const
{
    return Locked(m_offlineSendLock, [this] { return m_mapOfflineSend.size(); }) +
           Locked(m_offlineRecvLock, [this] { return m_mapOfflineRecv.size(); });
}

int Parvane::RoomTransferCount() const
{
    return Locked(m_uploadLock, [this] { return m_listUploads.size(); }) +
           Locked(m_downloadLock, [this] { return m_listDownloads.size(); });
}

// ---------------------------------------------------------------- notices

void Parvane::Emit(unsigned int code, const QString &key, const QByteArray &bytes) const
{
    // The pair is copied under the lock and the callback runs after it is released, so the client
    // may call SetCallBack from inside its callback. The call happens on whatever thread reports:
    // the poll, the peer-to-peer receive thread or a file-server client's thread. A notice without
    // a receiver is dropped.
    IMChatSch *context = nullptr;
    PFN_RECV_CALLBACK callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        context = m_pParentObj;
        callback = m_pfnRecvCallBack;
    }
    if (context == nullptr || callback == nullptr)
        return;
    callback(context, code, key, bytes);
}

void Parvane::EmitAll(const std::vector<Notice> &notices) const
{
    for (const Notice &n : notices)
        Emit(n.code, n.key, n.bytes);
}

// The length field follows two conventions. For a common notice it counts the body alone; for
// other messages it counts the head as well. Padding is in neither: a 100-byte body with one
// padding byte has a length field of kMessageHeadSize + 100 and is one byte longer than that.
QByteArray Parvane::Message(quint32 msgId, const QByteArray &body, int padding)
{
    STRUCT_MESSAGE_HEAD head;
    head.MsgId = msgId;
    head.BodyLength = quint32(kMessageHeadSize + body.size());
    if (msgId == kMsgCommonNotice)
        head.BodyLength = quint32(body.size());
    return RecordBytes(head) + body + QByteArray(padding, '\0');
}

// The last progress row of a receive that ends early: type 2 marks the receiving direction, and
// the state is RecvFailed whatever the job carried. Sizes and pack count come from the job.
STRUCT_TRANSFILES_INFO Parvane::ClosedRow(const STRUCT_TRANSFILES &job)
{
    STRUCT_TRANSFILES_INFO row;
    // The row is sent as raw bytes, so fields not set below must be zero and not leftover memory.
    std::memset(static_cast<void *>(&row), 0, sizeof row);
    row.ucTransType = 2;
    fixedfield::Copy(row.szDstZqId, job.stInfo.szDstZqId);
    fixedfield::Copy(row.szFileName, job.stInfo.szFileName);
    row.ulPackCount = job.stInfo.ulPackCount;
    std::memcpy(&row.i64FileSize, &job.stInfo.i64FileSize, sizeof row.i64FileSize);
    std::memcpy(&row.i64TransSize, &job.stInfo.i64TransSize, sizeof row.i64TransSize);
    row.ucTransState = TransState::RecvFailed;
    row.ucFileType = job.stInfo.ucFileType;
    return row;
}

// ---------------------------------------------------------------- per-transfer flags

Parvane::TransferFlags Parvane::Flags(const QString &peer, const QString &file) const
{
    // A transfer without an entry reads as all flags at their defaults. The result is a copy, so a
    // caller that tests several flags sees them as they stood at one moment.
    std::lock_guard<std::mutex> lock(m_flagLock);
    return m_flags.value(FlagKey(peer, file));
}

// The field is chosen by member pointer, so one function serves all flags. An entry comes into
// being with the first flag that is switched on, and ForgetFlags takes it away when the transfer
// ends.
void Parvane::SetFlag(const QString &peer, const QString &file, FlagField field, bool on)
{
    std::lock_guard<std::mutex> lock(m_flagLock);
    const FlagKey key(peer, file);
    auto it = m_flags.find(key);
    if (it == m_flags.end()) {
        if (!on)
            return; // a cleared flag of an unknown transfer is the default
        // Peers can cause entries, so their number is bounded. At the limit a new transfer's flag
        // is dropped with a log line, while entries already there can still change.
        if (m_flags.size() >= kMaxFlagEntries) {
            qWarning() << "Parvane: too many transfers with peer state, state of" << peer << "dropped";
            return;
        }
        it = m_flags.insert(key, TransferFlags());
    }
    it.value().*field = on;
}

void Parvane::SetFlagFromJob(const STRUCT_TRANSFILES &job, FlagField field, bool on)
{
    const QString peer = fixedfield::Utf8(job.stInfo.szDstZqId);
    const QString file = fixedfield::Utf8(job.stInfo.szFileName);
    if (!file.isEmpty()) {
        SetFlag(peer, file, field, on);
        return;
    }
    // A message without a file name concerns every transfer with that peer.
    QList<FlagKey> keys;
    {
        std::lock_guard<std::mutex> lock(m_flagLock);
        for (auto it = m_flags.constBegin(); it != m_flags.constEnd(); ++it)
            if (it.key().first == peer)
                keys << it.key();
    }
    {
        // Elsewhere m_flagLock is taken while m_sendLock is held, for example in
        // DeleteClientUDTInfo. Taking m_sendLock with m_flagLock held could therefore deadlock, so
        // the block above has already let go of it.
        std::lock_guard<std::recursive_mutex> lock(m_sendLock);
        for (CSendFile *sender : qAsConst(m_mapSendFile)) {
            if (sender == nullptr)
                continue;
            _SendFileInfo info;
            sender->CopySendInfo(info);
            if (fixedfield::Utf8(info.szDstZqId) == peer)
                keys << FlagKey(peer, fixedfield::Utf8(info.szFileName));
        }
    }
    for (const FlagKey &key : qAsConst(keys))
        SetFlag(key.first, key.second, field, on);
}

// Asks about the peer as a whole: one file with the flag set is enough. CloseWithPeer uses it to
// decide on its single message for all files.
bool Parvane::AnyFlagOfPeer(const QString &peer, FlagField field) const
{
    std::lock_guard<std::mutex> lock(m_flagLock);
    for (auto it = m_flags.constBegin(); it != m_flags.constEnd(); ++it)
        if (it.key().first == peer && it.value().*field)
            return true;
    return false;
}

// Without this a later transfer of the same file with the same peer would start with the old
// state, and the table would fill up to its limit.
void Parvane::ForgetFlags(const QString &peer, const QString &file)
{
    std::lock_guard<std::mutex> lock(m_flagLock);
    m_flags.remove(FlagKey(peer, file));
}

// An agreement decides which way DeleteClientUDTInfo sends its close message and under which code
// HanleFileRecvMsg reports a sender's close.
void Parvane::SetRecvAgreeState(const STRUCT_TRANSFILES &job, bool on)
{
    SetFlagFromJob(job, &TransferFlags::recvAgree, on);
}

// With this flag a send ends without a final row, except when no link was found, and no close
// message goes to the peer.
void Parvane::SetRecvCloseWindowState(const STRUCT_TRANSFILES &job, bool on)
{
    SetFlagFromJob(job, &TransferFlags::recvCloseWindow, on);
}

// After a refusal, stopping the send does not produce a cancel message.
void Parvane::SetRecvRefuseState(const STRUCT_TRANSFILES &job, bool on)
{
    SetFlagFromJob(job, &TransferFlags::recvRefuse, on);
}

// With this flag StopRecv sends no refusal, and getRecvFileInfo stops reporting the receive.
void Parvane::SetSendCancelWindowState(const STRUCT_TRANSFILES &job, bool on)
{
    SetFlagFromJob(job, &TransferFlags::sendCancelWindow, on);
}

// Read by CloseWithPeer, which then sends no stop message to this peer.
void Parvane::SetSendCloseWindowState(const STRUCT_TRANSFILES &job, bool on)
{
    SetFlagFromJob(job, &TransferFlags::sendCloseWindow, on);
}

// ---------------------------------------------------------------- requests

bool Parvane::IEntryObjMsgHandler(const QByteArray &request)
{
    // True means that the request could be read, not that a transfer began: an unknown operation
    // also returns true, and so does a peer-to-peer send that is dropped before Init.
    if (request.isEmpty()) {
        qWarning() << "IEntryObjMsgHandler failed and senData is null";
        return false;
    }
    STRUCT_TRANSFILES job;
    if (request.size() < kFileTransRequestSize || !ByteReader(request).Record(0, job)) {
        qWarning() << "IEntryObjMsgHandler: a file request of" << request.size() << "bytes refused, it needs"
                   << kFileTransRequestSize;
        return false;
    }
    const QString peer = fixedfield::Utf8(job.stInfo.szDstZqId);
    const QString text = fixedfield::Utf8(job.stInfo.szFileName);
    switch (job.nOperType) {
    case TransOper::SendP2P:
        SendP2P(job, peer, text);
        break;
    case TransOper::AgreeP2P:
        // Both flags are set before the answer goes out. Clearing recvStopSent lets
        // getRecvFileInfo report this file again after an earlier close of the chat with the peer.
        SetFlag(peer, text, &TransferFlags::recvAgree, true);
        SetFlag(peer, text, &TransferFlags::recvStopSent, false);
        if (m_pRecvFile)
            m_pRecvFile->HandleRecvMsg(P2PMsg::FileRecvAgree, job);
        else
            qWarning() << "Parvane: an agreement before Init has no peer-to-peer path";
        break;
    case TransOper::StopSend:
    case TransOper::StopSendAlt:
        // The offline table first: the same peer and file may not be in both.
        if (!DeleteClientSendTCPInfo(peer, text))
            DeleteClientUDTInfo(peer, text, job);
        break;
    case TransOper::StopRecv:
    case TransOper::StopRecvAlt:
        StopRecv(job, peer, text);
        break;
    case TransOper::StopAllWithPeer:
        CloseWithPeer(job, peer);
        break;
    case TransOper::SendViaServer:
    case TransOper::RecvViaServer: {
        const bool send = job.nOperType == TransOper::SendViaServer;
        const QString name = LastComponent(text);
        // The first call only puts a client into the table, and the second finds it there by key
        // and starts it. Both must use the bare name, otherwise the lookup finds nothing and no
        // transfer starts.
        TransOffLineFile(job, send, peer, name);
        StartOffLineFile(send, TransferKey(peer, name));
        break;
    }
    case TransOper::RoomUpload:
        upLoadsFileMsg(job);
        break;
    case TransOper::RoomDownload:
        downLoadFileMsg(job);
        break;
    default:
        break;
    }
    return true;
}

// The table key is peer plus bare name, so "/x/a.png" and "/y/a.png" sent to one peer count as the
// same transfer and the second replaces the first.
void Parvane::SendP2P(const STRUCT_TRANSFILES &job, const QString &peer, const QString &text)
{
    const QString name = LastComponent(text);
    // A close noted for an earlier send of this file would otherwise suppress the final row of
    // this one.
    SetFlag(peer, name, &TransferFlags::recvCloseWindow, false);
    qInfo().noquote() << QStringLiteral("request send file: %1,%2").arg(peer, text);
    if (!m_pRecvFile) {
        qWarning() << "Parvane: a peer-to-peer send before Init is dropped";
        return;
    }
    _SendFileInfo info;
    fixedfield::Set(info.szSrcZqId, OwnZqId().toUtf8());
    fixedfield::Copy(info.szDstZqId, job.stInfo.szDstZqId);
    fixedfield::Set(info.szFileName, name.toUtf8());
    fixedfield::Copy(info.szFilePath, job.stInfo.szFilePath);
    std::memcpy(&info.i64FileSize, &job.stInfo.i64FileSize, sizeof info.i64FileSize);
    info.ucFileType = job.stInfo.ucFileType;

    auto *sender = new CSendFile(m_pRecvFile.get(), info);
    CSendFile *replaced = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_sendLock);
        // The old sender is fetched before insert overwrites its entry. Its pointer must leave the
        // bookkeeping as well: a sender created later could get the same address and would then
        // inherit a foreign close deadline.
        replaced = m_mapSendFile.value(TransferKey(peer, name), nullptr);
        m_mapSendFile.insert(TransferKey(peer, name), sender);
        m_closeDeadline.remove(replaced);
        m_closedSenders.remove(replaced);
        m_draining.remove(replaced);
    }
    if (replaced != nullptr) {
        // The earlier send of the same file to the same peer ends here: its
        // threads are joined before it goes.
        qInfo().noquote() << QStringLiteral("a second send of %1 to %2 replaces the first").arg(name, peer);
        replaced->SetStop();
        replaced->CloseSockets();
        delete replaced;
    }
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        // The rows of getSendFileInfo take their send time from here. A request without one clears
        // it, so that the new send does not show the time of the send before it.
        if (job.stInfo.szSendTime[0] != '\0')
            std::memcpy(m_szLastSendTime, job.stInfo.szSendTime, sizeof m_szLastSendTime);
        else
            std::memset(m_szLastSendTime, 0, sizeof m_szLastSendTime);
    }
    // Cleared before the thread starts. Done afterwards, it could wipe out an agreement that the
    // peer has just sent.
    SetFlag(peer, name, &TransferFlags::recvAgree, false);
    sender->StartP2PCrossThread();
}

// Looks among the file-server receives first, then at the peer-to-peer side. In the first case the
// row is sent from here because the client has already left the table and the poll will not report
// it any more.
void Parvane::StopRecv(const STRUCT_TRANSFILES &job, const QString &peer, const QString &text)
{
    if (DeleteClientRecvTCPInfo(peer, text)) {
        Emit(kCodeProgress, peer, RecordBytes(ClosedRow(job)));
        return;
    }
    if (!m_pRecvFile)
        return;
    // A local stop keeps the link and tells the peer nothing. Otherwise the peer gets a refusal,
    // unless sendCancelWindow shows that this is no longer needed.
    if (StopsLocally(job))
        m_pRecvFile->SetKeepLinkOnDelete();
    else if (!Flags(peer, text).sendCancelWindow)
        m_pRecvFile->HandleRecvMsg(P2PMsg::FileRecvRefuse, job);
    m_pRecvFile->DeleteServerUDTInfo(peer, text);
    Emit(kCodeProgress, peer, RecordBytes(ClosedRow(job)));
}

// Ends all peer-to-peer transfers with one peer, in both directions. The peer gets one stop
// message for all of them, and none if a close flag is already set for one of its files or the
// stop is local.
void Parvane::CloseWithPeer(const STRUCT_TRANSFILES &job, const QString &peer)
{
    if (!m_pRecvFile)
        return;
    if (!AnyFlagOfPeer(peer, &TransferFlags::recvCloseWindow) &&
        !AnyFlagOfPeer(peer, &TransferFlags::sendCloseWindow) && !StopsLocally(job)) {
        m_pRecvFile->HandleRecvMsg(P2PMsg::FileRecvStop, job);
        // The receive rows of this peer are no longer reported.
        for (const auto &record : m_pRecvFile->RecvRecords())
            if (fixedfield::Utf8(record.second.szDstZqId) == peer)
                SetFlag(peer, fixedfield::Utf8(record.second.szFileName), &TransferFlags::recvStopSent, true);
    }
    // This overload goes through the sends to the peer and may add a close message for each; the
    // receives follow below.
    DeleteClientUDTInfo(peer, job);
    if (StopsLocally(job))
        m_pRecvFile->SetKeepLinkOnDelete();
    m_pRecvFile->DeleteServerUDTInfo(peer, QString());
}

// Stops one send but leaves it in the table, where getSendFileInfo removes it once its threads
// have ended. The lock stays held across Flags and CloseWhenSent; the latter takes it again, which
// works because it is recursive.
void Parvane::DeleteClientUDTInfo(const QString &peer, const QString &fileName, const STRUCT_TRANSFILES &job)
{
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    CSendFile *sender = m_mapSendFile.value(TransferKey(peer, fileName), nullptr);
    if (sender == nullptr)
        return;
    sender->SetStop();
    const bool local = StopsLocally(job);
    // The cancel goes out at most once per sender, as SetClosing marks it for later calls. After a
    // refusal or for a local stop the peer is not told.
    if (!sender->IsClosing() && !local && !Flags(peer, fileName).recvRefuse && m_pRecvFile) {
        m_pRecvFile->SendMsgToP2PServer(job, P2PMsg::FileSendCancel);
        sender->SetClosing();
    }
    if (!local)
        CloseWhenSent(sender);
    qInfo().noquote() << QStringLiteral("delete File pSendFile") + fileName;
}

void Parvane::DeleteClientUDTInfo(const QString &peer, const STRUCT_TRANSFILES &job)
{
    const bool local = StopsLocally(job);
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    for (CSendFile *sender : qAsConst(m_mapSendFile)) {
        if (sender == nullptr)
            continue;
        _SendFileInfo info;
        sender->CopySendInfo(info);
        if (fixedfield::Utf8(info.szDstZqId) != peer)
            continue;
        const QString name = fixedfield::Utf8(info.szFileName);
        const TransferFlags flags = Flags(peer, name);
        // The chat window with the peer is gone: every send to it stops.
        sender->SetStop();
        // The conditions are tested per file, since one file may have been closed by the peer
        // while another is still running. SetClosing below keeps a second call from sending the
        // message again.
        if (!sender->IsClosing() && !flags.recvCloseWindow && !local) {
            STRUCT_TRANSFILES close;
            std::memset(static_cast<void *>(&close), 0, sizeof close);
            close.stInfo.ucTransState = TransState::Default;
            fixedfield::Copy(close.stInfo.szFileName, info.szFileName);
            std::memcpy(&close.stInfo.i64FileSize, &info.i64FileSize, sizeof info.i64FileSize);
            if (!flags.recvAgree) {
                // Before an agreement the message goes through the sender itself. The receiver
                // looks up its peer in this field, so it has to carry this user's id and not the
                // receiver's.
                fixedfield::Copy(close.stInfo.szDstZqId, info.szSrcZqId);
                sender->HandleSendFileReq(sender->PeerId(), close, P2PMsg::FileSendClose);
            } else if (m_pRecvFile) {
                // Through the server the record must name the peer, or the server routes it back here.
                fixedfield::Copy(close.stInfo.szDstZqId, info.szDstZqId);
                m_pRecvFile->SendMsgToP2PServer(close, P2PMsg::FileSendClose);
            }
            sender->SetClosing();
        }
        if (!local)
            CloseWhenSent(sender);
        qInfo().noquote() << QStringLiteral("delete File pSendFile") + name;
    }
}

void Parvane::CloseWhenSent(CSendFile *sender)
{
    // A link closed at once drops what was just written to it (UDT closes
    // without linger here); the poll closes it once the peer has it all.
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    // The first deadline stands, so repeated stop requests cannot keep postponing the close. With
    // a linger of 1000 ms, a stop at 5000 lets the poll close the link from 6000 on, or earlier
    // once nothing is pending.
    if (!m_closeDeadline.contains(sender))
        m_closeDeadline.insert(sender, m_clock.elapsed() + m_timing.closeLingerMs);
}

bool Parvane::SentDataDelivered(CSendFile *sender)
{
    // The last packet is out of the file once UDT has it, not once the peer
    // has it. Wait while the peer keeps acknowledging; give up after a linger
    // period without progress (a peer that went away).
    const int pending = sender->PendingSendBytes();
    if (pending <= 0)
        return true;
    const qint64 now = m_clock.elapsed();
    // Each entry holds the lowest pending count seen and a deadline, renewed when the count falls.
    // With a linger of 1000 ms: 8000 bytes pending at time 0 give deadline 1000; 5000 bytes at 600
    // move it to 1600; if 5000 are still pending at 1600, the result is true and the rest is given
    // up.
    auto it = m_draining.find(sender);
    if (it == m_draining.end() || pending < it->first)
        it = m_draining.insert(sender, qMakePair(pending, now + m_timing.closeLingerMs));
    return now >= it->second;
}

// True tells the caller that the request is settled and the peer-to-peer table need not be
// searched. An entry marked as stopping gets no more rows from getOfflineFileInfo.
bool Parvane::DeleteClientSendTCPInfo(const QString &peer, const QString &fileName)
{
    std::lock_guard<std::recursive_mutex> lock(m_offlineSendLock);
    auto it = m_mapOfflineSend.find(TransferKey(peer, fileName));
    if (it == m_mapOfflineSend.end() || it.value().client == nullptr)
        return false;
    // Only this transfer stops; the poll removes it once its thread has ended.
    it.value().stopping = true;
    it.value().client->OfflineFileStopSend(peer);
    return true;
}

bool Parvane::DeleteClientRecvTCPInfo(const QString &peer, const QString &fileName)
{
    CFileTransClientMsgHandle *client = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_offlineRecvLock);
        // Taking the entry out makes this call the owner of the client, so the poll cannot delete
        // it as well. The joining delete happens after the lock is released and does not hold up
        // the poll.
        client = m_mapOfflineRecv.take(TransferKey(peer, fileName)).client;
    }
    if (client == nullptr)
        return false;
    client->Stop();
    DeleteClient(client);
    return true;
}

// Builds the client for a friend transfer and stores it without starting it. A client already
// stored under the same peer and name is replaced, then stopped and joined outside the table lock.
void Parvane::TransOffLineFile(const STRUCT_TRANSFILES &job, bool send, const QString &peer,
                               const QString &name)
{
    _SendFileInfo info;
    fixedfield::Set(info.szSrcZqId, OwnZqId().toUtf8());
    fixedfield::Copy(info.szDstZqId, job.stInfo.szDstZqId);
    fixedfield::Set(info.szFileName, name.toUtf8());
    fixedfield::Copy(info.szFilePath, job.stInfo.szFilePath);
    std::memcpy(&info.i64FileSize, &job.stInfo.i64FileSize, sizeof info.i64FileSize);
    info.ucFileType = job.stInfo.ucFileType;
    auto *client = new CFileTransClientMsgHandle(&info, this,
                                                 send ? CFileTransClientMsgHandle::kDirectionSend
                                                      : CFileTransClientMsgHandle::kDirectionRecv,
                                                 CFileTransClientMsgHandle::kModeFriend, m_timing.fileTrans);
    // A send carries its time along; a receive needs its target record and the expected digest
    // instead.
    if (send) {
        client->SetSendTime(job.stInfo.szSendTime);
    } else {
        client->SetRecvFileInfo(info, this);
        // One byte longer than the field and zeroed, so the text is terminated even when the
        // digest fills the field to its last byte.
        char md5[sizeof job.stInfo.szFileMd5 + 1] = {};
        std::memcpy(md5, job.stInfo.szFileMd5, sizeof job.stInfo.szFileMd5);
        client->SetFileMd5(md5, 0);
    }
    // Sends and receives have separate tables and locks, so the same peer and file may be under
    // way in both directions at once.
    auto &lock = send ? m_offlineSendLock : m_offlineRecvLock;
    auto &table = send ? m_mapOfflineSend : m_mapOfflineRecv;
    CFileTransClientMsgHandle *replaced = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        FileServerEntry entry;
        entry.client = client;
        replaced = table.value(TransferKey(peer, name)).client;
        table.insert(TransferKey(peer, name), entry);
    }
    if (replaced != nullptr) {
        replaced->Stop();
        DeleteClient(replaced);
    }
}

void Parvane::StartOffLineFile(bool send, const QString &key)
{
    QString ip;
    int port = 0;
    {
        // The address is copied and this lock released before the table lock is taken, so the two
        // are not nested here.
        std::lock_guard<std::mutex> lock(m_textLock);
        ip = m_strFileServerIp;
        port = m_nFileServerPort;
    }
    auto &lock = send ? m_offlineSendLock : m_offlineRecvLock;
    auto &table = send ? m_mapOfflineSend : m_mapOfflineRecv;
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The table lock is held until the client has started; a stop or the poll could otherwise
    // delete it between the lookup and the start.
    CFileTransClientMsgHandle *client = table.value(key).client;
    if (client == nullptr)
        return;
    client->SetFileServerIPPort(ip, port);
    client->SartConnectFileServerThread();
}

// Room uploads sit in a plain list without a key, so the same picture sent twice gives two
// independent transfers and neither replaces the other.
void Parvane::upLoadsFileMsg(const STRUCT_TRANSFILES &job)
{
    _SendFileInfo info;
    fixedfield::Set(info.szSrcZqId, OwnZqId().toUtf8());
    fixedfield::Copy(info.szDstZqId, job.stInfo.szDstZqId);
    // The client's room upload puts the picture's full path into the name
    // field: the file server gets the bare name, and the path tells the
    // reader where the file lies. A bare name keeps the path field as given.
    const QString nameField = fixedfield::Utf8(job.stInfo.szFileName);
    const QString name = LastComponent(nameField);
    fixedfield::Set(info.szFileName, name.toUtf8());
    // For a name field of "/pics/a.png" the name becomes "a.png" and the path field receives the
    // whole text. For plain "a.png" the two are equal and the request's own path is used.
    if (name != nameField)
        fixedfield::Copy(info.szFilePath, job.stInfo.szFileName);
    else
        fixedfield::Copy(info.szFilePath, job.stInfo.szFilePath);
    std::memcpy(&info.i64FileSize, &job.stInfo.i64FileSize, sizeof info.i64FileSize);
    auto *client = new CFileTransClientMsgHandle(&info, this, CFileTransClientMsgHandle::kDirectionSend,
                                                 CFileTransClientMsgHandle::kModeRoom, m_timing.fileTrans);
    client->SetSendTime(job.stInfo.szSendTime);
    char md5[sizeof job.stInfo.szFileMd5 + 1] = {};
    std::memcpy(md5, job.stInfo.szFileMd5, sizeof job.stInfo.szFileMd5);
    client->SetFileMd5(md5, 0);
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        client->SetFileServerIPPort(m_strFileServerIp, m_nFileServerPort);
    }
    client->SartConnectFileServerThread();
    // Once it is in the list the client belongs to the poll, which deletes it when it has ended.
    // The pointer must not be used after this block.
    std::lock_guard<std::recursive_mutex> lock(m_uploadLock);
    FileServerEntry entry;
    entry.client = client;
    m_listUploads << entry;
}

void Parvane::downLoadFileMsg(const STRUCT_TRANSFILES &job)
{
    _SendFileInfo info;
    // The ids are filled differently from an upload: the request's szDstZqId becomes the source,
    // and the leading bytes of its path field become the destination id. The path is therefore not
    // available as a path here, and the size and type are not taken from the request.
    fixedfield::Copy(info.szSrcZqId, job.stInfo.szDstZqId);
    fixedfield::Copy(info.szFileName, job.stInfo.szFileName);
    std::memcpy(info.szDstZqId, job.stInfo.szFilePath, sizeof info.szDstZqId);
    auto *client = new CFileTransClientMsgHandle(&info, this, CFileTransClientMsgHandle::kDirectionRecv,
                                                 CFileTransClientMsgHandle::kModeRoom, m_timing.fileTrans);
    client->SetRecvFileInfo(info, this);
    char md5[sizeof job.stInfo.szFileMd5 + 1] = {};
    std::memcpy(md5, job.stInfo.szFileMd5, sizeof job.stInfo.szFileMd5);
    client->SetFileMd5(md5, 0);
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        client->SetFileServerIPPort(m_strFileServerIp, m_nFileServerPort);
    }
    client->SartConnectFileServerThread();
    std::lock_guard<std::recursive_mutex> lock(m_downloadLock);
    FileServerEntry entry;
    entry.client = client;
    m_listDownloads << entry;
}

// ---------------------------------------------------------------- the receiving side's calls

void Parvane::HanleFileRecvMsg(const STRUCT_TRANSFILES &job, quint8 msgId)
{
    // Picks the notice and the code under which the client gets it: an offer and message 105 go to
    // the main code, a cancel to the chat code. An unknown id is logged and not reported.
    STRUCT_MESSAGE_TRANSLATE_REQUEST body;
    switch (msgId) {
    case P2PMsg::FileSendReq:
        body.ucOperType = TransNoticeOper::Offer;
        SendRecvMsgToUi(body, job, kCodeMain);
        break;
    case P2PMsg::FileSendCancel:
        body.ucOperType = TransNoticeOper::SenderCancelled;
        SendRecvMsgToUi(body, job, kCodeChat);
        break;
    case P2PMsg::FileSendClose: {
        body.ucOperType = TransNoticeOper::Stopped;
        // If the transfer was agreed to, the chat is told; if not, SendRecvMsgToUi turns the close
        // into a closing progress row. The lookup uses szDstZqId as the peer.
        const bool agreed =
            Flags(fixedfield::Utf8(job.stInfo.szDstZqId), fixedfield::Utf8(job.stInfo.szFileName)).recvAgree;
        SendRecvMsgToUi(body, job, agreed ? kCodeChat : kCodeProgress);
        break;
    }
    case P2PMsg::FileSendClose2:
        body.ucOperType = TransNoticeOper::SenderClosedSecond;
        SendRecvMsgToUi(body, job, kCodeMain);
        break;
    default:
        qWarning() << "UdtMsgId is Wrong!";
        break;
    }
}

// The caller must have set ucOperType, because usExtra repeats it. Under the progress code the
// body is not sent at all; HandleFriendClose builds a row from the job instead.
void Parvane::SendRecvMsgToUi(STRUCT_MESSAGE_TRANSLATE_REQUEST &body, const STRUCT_TRANSFILES &job, int code)
{
    fixedfield::Set(body.szSrcZqId, OwnZqId().toUtf8());
    fixedfield::Copy(body.szDstZqId, job.stInfo.szDstZqId);
    fixedfield::Copy(body.szFileName, job.stInfo.szFileName);
    fixedfield::Copy(body.szSendTime, job.stInfo.szSendTime);
    std::memcpy(&body.i64FileSize, &job.stInfo.i64FileSize, sizeof body.i64FileSize);
    std::memcpy(&body.i64TransSize, &job.stInfo.i64TransSize, sizeof body.i64TransSize);
    body.ulPackCount = job.stInfo.ulPackCount;
    fixedfield::Copy(body.szExtra, job.stInfo.szExtra);
    body.usExtra = body.ucOperType;
    switch (code) {
    case kCodeProgress:
        HandleFriendClose(job);
        break;
    case kCodeMain:
        // The key is the user's own id for the main code and the peer's id for the chat code. The
        // one padding byte is not counted in the message's length field.
        Emit(kCodeMain, OwnZqId(), Message(kMsgFileRequest, RecordBytes(body), 1));
        break;
    case kCodeChat:
        Emit(kCodeChat, fixedfield::Utf8(body.szDstZqId), Message(kMsgFileRequest, RecordBytes(body), 1));
        break;
    default:
        break;
    }
}

void Parvane::HandleFriendClose(const STRUCT_TRANSFILES &job)
{
    Emit(kCodeProgress, fixedfield::Utf8(job.stInfo.szDstZqId), RecordBytes(ClosedRow(job)));
}

// The counterpart of SendRecvMsgToUi for answers to this user's own offers: the same body, but
// another message id and the main code in each case. The notice code is written to both ucOperType
// and usExtra.
void Parvane::NotifyToMainWindow(const STRUCT_TRANSFILES &job, quint8 code)
{
    STRUCT_MESSAGE_TRANSLATE_REQUEST body;
    body.ucOperType = code;
    fixedfield::Set(body.szSrcZqId, OwnZqId().toUtf8());
    fixedfield::Copy(body.szDstZqId, job.stInfo.szDstZqId);
    fixedfield::Copy(body.szFileName, job.stInfo.szFileName);
    fixedfield::Copy(body.szSendTime, job.stInfo.szSendTime);
    std::memcpy(&body.i64FileSize, &job.stInfo.i64FileSize, sizeof body.i64FileSize);
    std::memcpy(&body.i64TransSize, &job.stInfo.i64TransSize, sizeof body.i64TransSize);
    body.ulPackCount = job.stInfo.ulPackCount;
    fixedfield::Copy(body.szExtra, job.stInfo.szExtra);
    body.usExtra = code;
    Emit(kCodeMain, OwnZqId(), Message(kMsgFileAnswer, RecordBytes(body), 1));
}

void Parvane::ConnectAndSatrtSendFile(const QString &peerId, const QString &fileName)
{
    // Held until StartSend has returned, so the poll cannot remove the sender in between.
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    const auto it = m_mapSendFile.constFind(TransferKey(peerId, fileName));
    if (it == m_mapSendFile.constEnd() || it.value() == nullptr) {
        qWarning().noquote() << QStringLiteral("Recv agree agree from peer and cann't find content:") +
                                    peerId;
        return;
    }
    // An agreement can arrive late. Without a link there is nothing to send on, and a send that
    // was stopped meanwhile must not start again.
    if (it.value()->UdtSocket() < 0 || it.value()->IsStopped()) {
        qWarning().noquote() << QStringLiteral("Recv agree agree from peer and cann't find ZqId:") + peerId;
        return;
    }
    it.value()->StartSend();
}

// Several sends to one peer may be waiting for a link. They are asked in table order, and the
// first that takes the socket gets it. On false no sender has taken it, and the socket is still
// the caller's concern.
bool Parvane::SetSendFileSocket(quint32 peerId, int sock)
{
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    for (auto it = m_mapSendFile.begin(); it != m_mapSendFile.end();) {
        if (it.value() == nullptr) {
            it = m_mapSendFile.erase(it);
            continue;
        }
        if (it.value()->PeerId() == peerId && it.value()->TakeReverseLink(sock))
            return true;
        ++it;
    }
    return false;
}

// ---------------------------------------------------------------- file-server clients' calls

void Parvane::SendOfflineFileFinishNotify(const QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning() << "SendOfflineFileFinishNotify failed and info is null.";
        return;
    }
    Emit(kCodeMain, OwnZqId(), message);
}

void Parvane::SendMsgToFiletranslateModule(const QByteArray &record)
{
    if (record.isEmpty()) {
        qWarning() << "SendMsgToFiletranslateModule failed and info is null.";
        return;
    }
    // The record is passed on unchanged. Its key is read from the 12-byte field at offset 13, so a
    // change to the record layout must be followed here.
    ByteReader reader(record);
    Emit(kCodeProgress, reader.Utf8Field(13, 12), record);
}

void Parvane::SendImageMsgToChatRoom(const QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning() << "SendImageMsgToChatRoom failed and data is null";
        return;
    }
    Emit(kCodeMain, OwnZqId(), message);
}

// Tells the client that a send found no link to the peer, with enough in the text to send the file
// through the server: kind, size and path.
void Parvane::P2PtransToOfflineTransNotify(const _SendFileInfo &record)
{
    STRUCT_MESSAGE_COMMOM_NOTIFY_ notice;
    fixedfield::Copy(notice.szSrcZqId, record.szSrcZqId);
    fixedfield::Copy(notice.szDstZqId, record.szDstZqId);
    notice.ulNotifyType = kNoticeP2PToOffline;
    // Kind codes the reader knows: 2 an ordinary file, 0 a picture; a voice clip goes as a file.
    const int kind = record.ucFileType == TransFileType::Picture ? 0 : 2;
    const QByteArray content = QStringLiteral("%1*%2*%3")
                                   .arg(kind)
                                   .arg(record.i64FileSize)
                                   .arg(fixedfield::Utf8(record.szFilePath))
                                   .toUtf8();
    // Cut one byte short of the field to leave room for the terminator; an overlong text loses the
    // end of its path.
    fixedfield::Set(notice.szContent, content.left(STRUCT_MESSAGE_COMMOM_NOTIFY_::kContentSize - 1));
    Emit(kCodeMain, OwnZqId(), Message(kMsgCommonNotice, RecordBytes(notice)));
}

// ---------------------------------------------------------------- the poll

void Parvane::timerEvent(QTimerEvent *event)
{
    // Timers other than the poll go to the base class.
    if (event->timerId() != m_nTimerId) {
        QObject::timerEvent(event);
        return;
    }
    std::vector<Notice> notices;
    getSendFileInfo(notices);
    getRecvFileInfo(notices);
    getOfflineFileInfo(true, notices);
    getOfflineFileInfo(false, notices);
    // Room transfers get no rows here. The poll just clears away those that have ended; their
    // results come through SendImageMsgToChatRoom.
    getRoomTransState(m_listUploads, m_uploadLock);
    getRoomTransState(m_listDownloads, m_downloadLock);
    // Reported outside the table locks: the client's mailbox lock is never taken inside ours.
    EmitAll(notices);
}

void Parvane::getSendFileInfo(std::vector<Notice> &out)
{
    char lastSendTime[20];
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        std::memcpy(lastSendTime, m_szLastSendTime, sizeof lastSendTime);
    }
    // Senders leave the table under the lock but are deleted after it is released, at the end of
    // this method.
    QList<CSendFile *> ended;
    {
        std::lock_guard<std::recursive_mutex> lock(m_sendLock);
        for (auto it = m_mapSendFile.begin(); it != m_mapSendFile.end();) {
            CSendFile *sender = it.value();
            if (sender == nullptr) {
                it = m_mapSendFile.erase(it);
                continue;
            }
            _SendFileInfo info;
            sender->CopySendInfo(info); // one locked copy: the report is never torn
            STRUCT_TRANSFILES_INFO row;
            std::memset(static_cast<void *>(&row), 0, sizeof row);
            row.ucTransType = 1;
            fixedfield::Copy(row.szDstZqId, info.szDstZqId);
            fixedfield::Copy(row.szFileName, info.szFileName);
            fixedfield::Copy(row.szFilePath, info.szFilePath);
            if (lastSendTime[0] != '\0')
                std::memcpy(row.szSendTime, lastSendTime, sizeof row.szSendTime);
            row.ulPackCount = info.ulPackCount;
            std::memcpy(&row.i64FileSize, &info.i64FileSize, sizeof row.i64FileSize);
            // A finished send is reported with its full size, whatever the counter says, so the
            // client's display ends at 100 percent.
            const qint64 done =
                info.ucTransState == TransState::SendEnded ? info.i64FileSize : info.i64TransSize;
            std::memcpy(&row.i64TransSize, &done, sizeof row.i64TransSize);
            row.ucTransState = info.ucTransState;
            row.ucFileType = info.ucFileType;
            const QString peer = fixedfield::Utf8(info.szDstZqId);
            const QString name = fixedfield::Utf8(info.szFileName);
            const Notice notice{kCodeProgress, peer, RecordBytes(row)};
            // Carries out what CloseWhenSent asked for: the link closes when nothing is pending or
            // when the deadline has passed. The sender then moves to m_closedSenders, so the test
            // below can still tell that it was stopped.
            const auto closing = m_closeDeadline.find(sender);
            if (closing != m_closeDeadline.end() &&
                (sender->PendingSendBytes() == 0 || m_clock.elapsed() >= closing.value())) {
                sender->CloseSockets();
                m_closeDeadline.erase(closing);
                m_closedSenders.insert(sender);
            }
            // A stopped send that never got going has nothing to report: it goes once its threads end.
            if (m_closedSenders.contains(sender) && info.ucTransState <= TransState::P2PFirstSent &&
                sender->ThreadsEnded()) {
                ForgetFlags(peer, name);
                m_closedSenders.remove(sender);
                ended << sender;
                it = m_mapSendFile.erase(it);
                continue;
            }
            switch (info.ucTransState) {
            case TransState::Sending:
                out.push_back(notice);
                break;
            case TransState::SendEnded:
            case TransState::SendFailed:
            case TransState::P2PNoLink:
                // While its threads still run the sender stays in the table and the next poll
                // looks again; no final row goes out before that.
                if (!sender->ThreadsEnded())
                    break;
                if (info.ucTransState == TransState::SendEnded && !SentDataDelivered(sender))
                    break; // UDT still holds bytes for the peer: closing now (without linger) drops them
                m_draining.remove(sender);
                // A send without a link gets its row even if the peer closed its window, followed
                // by the notice to send through the server instead. The other two end states
                // report only when recvCloseWindow is not set.
                if (info.ucTransState == TransState::P2PNoLink) {
                    out.push_back(notice);
                    P2PtransToOfflineTransNotify(info);
                } else if (!Flags(peer, name).recvCloseWindow) {
                    out.push_back(notice);
                }
                // Flags and pointer sets must be cleared together with the table entry, since the
                // sender is deleted after the loop and its address may be used again.
                ForgetFlags(peer, name);
                m_closeDeadline.remove(sender);
                m_closedSenders.remove(sender);
                ended << sender;
                it = m_mapSendFile.erase(it);
                continue;
            default:
                break;
            }
            ++it;
        }
    }
    qDeleteAll(ended); // their threads have ended
}

void Parvane::getRecvFileInfo(std::vector<Notice> &out)
{
    if (!m_pRecvFile)
        return;
    for (const auto &entry : m_pRecvFile->RecvRecords()) {
        const _RecvFileInfo &info = entry.second;
        if (info.szFileName[0] == '\0')
            continue; // a link without a file yet
        STRUCT_TRANSFILES_INFO row;
        std::memset(static_cast<void *>(&row), 0, sizeof row);
        row.ucTransType = 2;
        fixedfield::Copy(row.szDstZqId, info.szDstZqId);
        fixedfield::Copy(row.szFileName, info.szFileName);
        row.ulPackCount = info.ulPackCount;
        std::memcpy(&row.i64FileSize, &info.i64FileSize, sizeof row.i64FileSize);
        std::memcpy(&row.i64TransSize, &info.i64TransSize, sizeof row.i64TransSize);
        row.ucTransState = info.ucTransState;
        row.ucFileType = info.ucFileType;
        const QString peer = fixedfield::Utf8(info.szDstZqId);
        const QString name = fixedfield::Utf8(info.szFileName);
        const TransferFlags flags = Flags(peer, name);
        // A receive stopped from either side goes unreported, but its record is still removed
        // below when it ends.
        if (!flags.recvStopSent && !flags.sendCancelWindow)
            out.push_back(Notice{kCodeProgress, peer, RecordBytes(row)});
        // Any state other than Receiving counts as the end. The row has been queued by then, so
        // the last state is reported before the record and its flags go.
        if (info.ucTransState == TransState::Receiving)
            continue;
        m_pRecvFile->RemoveRecvRecord(entry.first);
        ForgetFlags(peer, name);
        qInfo().noquote() << QStringLiteral("Delete Receive filename:zqid:%1, filename:%2, Flag:%3")
                                 .arg(peer, name)
                                 .arg(info.ucTransState);
    }
}

// Both tests must hold before a table gives up its client, as DeleteClient joins the client's
// threads.
bool Parvane::ClientEnded(CFileTransClientMsgHandle *client)
{
    return client->IsFinished() && client->GetState() == CBaseThread::StateStopped;
}

void Parvane::DeleteClient(CFileTransClientMsgHandle *client)
{
    delete client; // joins its connect and transfer threads
}

// Serves both directions of friend transfers; send selects the table, its lock, the source of the
// figures and the states that count as progress or end.
void Parvane::getOfflineFileInfo(bool send, std::vector<Notice> &out)
{
    auto &lock = send ? m_offlineSendLock : m_offlineRecvLock;
    auto &table = send ? m_mapOfflineSend : m_mapOfflineRecv;
    QList<CFileTransClientMsgHandle *> ended;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (auto it = table.begin(); it != table.end();) {
            CFileTransClientMsgHandle *client = it.value().client;
            if (client == nullptr) {
                it = table.erase(it);
                continue;
            }
            // A transfer stopped by the user is no longer reported. The stop is repeated on each
            // poll until the thread has ended, and then the client is removed.
            if (it.value().stopping) {
                if (client->GetState() == CBaseThread::StateStopped) {
                    ended << client;
                    it = table.erase(it);
                    continue;
                }
                client->Stop();
                ++it;
                continue;
            }
            _SendFileInfo info;
            if (send) {
                // The file object may not exist yet while the client is still connecting; there is
                // nothing to report, and the entry stays for the next poll.
                if (client->GetSendFileOper() == nullptr) {
                    ++it;
                    continue;
                }
                client->GetSendFileOper()->GetSendFileInfo(info);
            } else {
                if (client->GetRecvFileOper() == nullptr) {
                    ++it;
                    continue;
                }
                client->GetRecvFileOper()->GetSendFileInfo(info);
            }
            STRUCT_TRANSFILES_INFO row;
            std::memset(static_cast<void *>(&row), 0, sizeof row);
            row.ucTransType = send ? 1 : 2;
            fixedfield::Copy(row.szDstZqId, info.szDstZqId);
            fixedfield::Copy(row.szFileName, info.szFileName);
            row.ulPackCount = info.ulPackCount;
            std::memcpy(&row.i64FileSize, &info.i64FileSize, sizeof row.i64FileSize);
            std::memcpy(&row.i64TransSize, &info.i64TransSize, sizeof row.i64TransSize);
            row.ucTransState = info.ucTransState;
            row.ucFileType = info.ucFileType;
            const Notice notice{kCodeProgress, fixedfield::Utf8(info.szDstZqId), RecordBytes(row)};
            const quint8 state = info.ucTransState;
            const bool progress = send ? state == TransState::Sending : state == TransState::Receiving;
            // States outside both groups, such as those before the first data, give no row.
            // ServerRefused ends a send but is not looked for on a receive.
            const bool end = send ? (state == TransState::SendEnded || state == TransState::SendFailed ||
                                     state == TransState::ServerRefused)
                                  : (state == TransState::RecvComplete || state == TransState::RecvFailed);
            if (progress || end)
                out.push_back(notice);
            // A client may reach its end state before its threads are done. It then stays in the
            // table and the same end row goes out again on the next poll, so the reader has to
            // accept repeats.
            if (end && ClientEnded(client)) {
                ended << client;
                it = table.erase(it);
                continue;
            }
            ++it;
        }
    }
    for (CFileTransClientMsgHandle *client : qAsConst(ended))
        DeleteClient(client);
}

void Parvane::getRoomTransState(QList<FileServerEntry> &list, std::recursive_mutex &lock)
{
    QList<CFileTransClientMsgHandle *> ended;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // The index moves on only when an entry is kept. If entry 1 of three is removed, the old
        // entry 2 now stands at 1 and is looked at next.
        for (int i = 0; i < list.size();) {
            CFileTransClientMsgHandle *client = list.at(i).client;
            if (client == nullptr || ClientEnded(client)) {
                if (client != nullptr)
                    ended << client;
                list.removeAt(i);
                continue;
            }
            ++i;
        }
    }
    // Joined outside the lock, so that new room requests need not wait for it.
    for (CFileTransClientMsgHandle *client : qAsConst(ended))
        DeleteClient(client);
}
