/*
 * Routes messages between the client's windows and its server links. Requests enter at
 * MsgDataEnterHander, which picks the link by number and holds back those for the login link while
 * a login answer is awaited. Incoming messages reach static callbacks, pass DispatchRecvMsg and
 * wait in a mailbox per window code and key until TakeWindowMsgs fetches them; chat is also noted
 * as unread and written to the history. Callbacks may run on link threads, so the mailboxes, the
 * watchers and the two unread lists each have a mutex, while the links themselves are made and
 * deleted on the GUI thread.
 */
#include "imchatsch.h"

#include "dbsqlitelogin.h"
#include "loginuserconfig.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <cstring>
#include <utility>

IMChatSch *g_IMChatSch = nullptr;

namespace {

// Message ids the scheduler acts on.
constexpr quint32 kMsgFileRequest = 28;
constexpr quint32 kMsgFileReply = 29;
constexpr quint32 kMsgReturnToCmdLink = 287;
constexpr quint32 kMsgChatReceived = 4118;
constexpr quint32 kMsgRoomChat = 122;
constexpr quint32 kMsgCmdLogin = 2;
constexpr quint32 kMsgCmdLoginAnswer = 4354;

// The login request's body: the account field, then the state it logs in
// with; the offline state logs off and gets no answer.
constexpr int kCmdLoginStatusOffset = kMessageHeadSize + 128;
constexpr qint32 kOfflineStatus = 2;
// Spaces out the warnings: the 1st, 100th and 200th dropped request are logged, so a long wait
// does not flood the log.
constexpr quint64 kHeldDropLogEvery = 100;

// An account id field: 12 bytes, no terminator when the id fills it.
constexpr int kIdWidth = 12;
constexpr int kTimeWidth = 20;

// Offsets in the message of a file offer (28, 29): the peer's id.
constexpr int kFileOfferPeerOffset = kMessageHeadSize + 12;

// The body of a received chat message (4118): receiver, sender, time, text
// length, text.
constexpr int kChatDestOffset = 0;
constexpr int kChatSrcOffset = 12;
constexpr int kChatTimeOffset = 24;
constexpr int kChatLengthOffset = 44;
// The fields lie end to end: receiver 0 to 11, sender 12 to 23, time 24 to 43, length 44 to 47,
// then the text. Changing one width moves everything behind it. These offsets count from the body,
// after the message head has been cut off.
constexpr int kChatTextOffset = 48;

// The body of a room chat message (122): room id, a value, sender, time, text
// length, text.
constexpr int kRoomIdOffset = 0;
constexpr int kRoomSrcOffset = 8;
constexpr int kRoomTimeOffset = 20;
constexpr int kRoomLengthOffset = 40;
// Room id 0 to 3, the value 4 to 7, sender 8 to 19, time 20 to 39, length 40 to 43, then the text.
constexpr int kRoomTextOffset = 44;

// An offset past the bytes reads 0.
quint32 ReadU32(const QByteArray &bytes, int offset)
{
    return ByteReader(bytes).U32(offset);
}

bool ReadMsgId(const QByteArray &message, quint32 &id)
{
    // Uses MessageBacklog's own reading, so that the scheduler and the backlogs agree on a
    // message's id. On false the id must not be used.
    return MessageBacklog::MsgIdOf(message, id);
}

// The bytes of a fixed-width text field up to its first zero byte, bounded by
// the field width and by the bytes present.
QByteArray FieldBytes(const QByteArray &bytes, int offset, int width)
{
    if (offset < 0 || width <= 0 || offset >= bytes.size())
        return QByteArray();
    // The width is cut to what is present: a 12-byte field at offset 24 of a 30-byte input reads
    // at most 6 bytes.
    return ByteReader(bytes).FieldBytes(offset, qMin(width, bytes.size() - offset));
}

QString FieldText(const QByteArray &bytes, int offset, int width)
{
    return QString::fromUtf8(FieldBytes(bytes, offset, width));
}

QByteArray FileKeyOf(const QByteArray &record)
{
    // Empty when the record ends before the key or the key starts with a zero byte; ReplaceFileMsg
    // relies on that to recognise a record it cannot match.
    return FieldBytes(record, IMChatSch::kFileKeyOffset, IMChatSch::kFileKeyWidth);
}

// A chat body whose fixed part and announced text are all present.
bool HoldsText(const QByteArray &body, int lengthOffset, int textOffset)
{
    // Checked first, so that the length field is present and the subtraction below cannot go
    // negative.
    if (body.size() < textOffset)
        return false;
    const quint32 length = ReadU32(body, lengthOffset);
    // Compared unsigned, so a length such as 0xFFFFFFFF is refused instead of turning into -1. A
    // chat body of 60 bytes allows a text of up to 12. The history methods rely on this check when
    // they convert the length to int.
    return length <= static_cast<quint32>(body.size() - textOffset);
}

IIMMsg *AsLink(QObject *object)
{
    // Null goes in and comes out as null, so callers can test a missing link and a missing
    // interface with one condition.
    return object ? qobject_cast<IIMMsg *>(object) : nullptr;
}

bool SaveChatToNative()
{
    return g_LoginUserConfig && g_LoginUserConfig->GetIsSaveChatToNative();
}

} // namespace

// The relay belongs to the thread that constructs the scheduler, and CmdLoginAnswered and
// ReturnToCmdLink treat that thread as the GUI thread. The scheduler therefore has to be
// constructed there.
IMChatSch::IMChatSch(ILinkFactory *factory) : m_factory(factory), m_guiRelay(std::make_unique<QObject>()) {}

IMChatSch::~IMChatSch()
{
    qDebug() << "~IMChatSch Enter";
    // The links' threads are joined in their destructors, so after this no
    // callback can reach the members below.
    DeleteLinkObjs();
    DeleteAuthLink();
    // Goes after the links, whose threads may post calls to it until they are joined. Destroying
    // it also discards calls still queued, which hold a pointer to this scheduler.
    m_guiRelay.reset();
    qDebug() << "~IMChatSch Out";
}

// Has to name the same numbers as the switch in SendToLink: one missing here is refused before it
// gets there.
bool IMChatSch::IsKnownLink(unsigned link)
{
    switch (link) {
    case MSG_LINK_AUTH:
    case MSG_LINK_CMD:
    case MSG_LINK_CMD_ALT:
    case MSG_LINK_FILE:
    case MSG_LINK_CHATROOM:
    case MSG_LINK_LOTTERY:
    case MSG_LINK_ADVERT:
        return true;
    default:
        return false;
    }
}

// ---- Creation and configuration ------------------------------------------------

QObject *IMChatSch::CreateLink(CreateFn create, const char *what)
{
    if (!m_factory) {
        qWarning().noquote()
            << QStringLiteral("No link factory: the %1 link is not created").arg(QLatin1String(what));
        return nullptr;
    }
    QObject *object = (m_factory->*create)();
    if (!object) {
        qWarning().noquote() << QStringLiteral("The %1 link is not available").arg(QLatin1String(what));
        return nullptr;
    }
    // Later code calls through AsLink(link) without a test right after creation; this check is
    // what allows it. The scheduler owns the refused object, so it deletes it here.
    if (!AsLink(object)) {
        qWarning().noquote()
            << QStringLiteral("The %1 link object has no link interface").arg(QLatin1String(what));
        delete object;
        return nullptr;
    }
    return object;
}

void IMChatSch::DeleteLink(QObject *&link)
{
    QObject *object = link;
    // The member is cleared before the delete, so code that runs during the destructor finds no
    // link instead of one half destroyed.
    link = nullptr;
    delete object;
}

void IMChatSch::InitLoginLinks()
{
    // Until the login line is logged in, what is asked of it waits: its
    // login comes with the server list, after the authentication.
    m_cmdLoginAwaited = true;
    InitChatRoomSever();
    InitAuthSever();
}

void IMChatSch::InitChatRoomSever()
{
    // One chat-room link for the whole session: a later login attempt
    // registers again on the link that exists instead of leaking it.
    if (!m_chatRoomLink)
        m_chatRoomLink = CreateLink(&ILinkFactory::CreateChatRoomLink, "chat-room");
    if (!m_chatRoomLink)
        return;
    AsLink(m_chatRoomLink)->ISetParentObj(this);
    m_factory->SetRoomCallBack(m_chatRoomLink, this, &IMChatSch::RecvChatRoomCallBack);
}

void IMChatSch::InitAuthSever()
{
    // A link left from an earlier attempt is kept and only told to connect again.
    if (!m_authLink)
        m_authLink = CreateLink(&ILinkFactory::CreateAuthLink, "authentication");
    if (!m_authLink)
        return;
    AsLink(m_authLink)->ISetParentObj(this);
    m_factory->SetCallBack(m_authLink, this, &IMChatSch::RecvMsgCallBack);
    m_factory->ConnectTcp(m_authLink);
}

void IMChatSch::InitDll(int type, const QString &ip, int port)
{
    switch (type) {
    case SEVER_TYPE_CMD:
        InitCmdChatSever(ip, port);
        break;
    case SEVER_TYPE_LOTTERY:
        InitLotterySever(ip, port);
        break;
    case SEVER_TYPE_ADVERTISE:
        InitAdvertiseSever(ip, port);
        break;
    case SEVER_TYPE_FILETRANS:
        InitFileTransSever(ip, port);
        break;
    case SEVER_TYPE_P2P:
        // The file link may be made here or in InitFileTransSever, whichever server entry comes
        // first; the other one finds it and uses it.
        if (!m_fileLink)
            m_fileLink = CreateLink(&ILinkFactory::CreateFileLink, "file");
        if (m_fileLink)
            m_factory->SetP2PSeverIPAndPort(m_fileLink, ip, port);
        break;
    // This type and the two below have no link of their own: their addresses are only stored in
    // the login configuration, and are ignored when there is none.
    case SEVER_TYPE_TARNEL:
        SaveTarnelSever(ip, port);
        break;
    case SEVER_TYPE_FLASH:
        SaveFlashSever(ip, port);
        break;
    case SEVER_TYPE_14:
        SaveSever14(ip, port);
        break;
    default:
        qDebug().noquote() << QStringLiteral("SeverType is ErrorType, iType=%1").arg(type);
        break;
    }
}

void IMChatSch::ConfigureTcpLink(QObject *&link, CreateFn create, const char *what, const QString &ip,
                                 int port, PFN_RECV_CALLBACK callback, const char *failText)
{
    // An unusable address neither creates a link nor touches one that exists.
    if (ip.isEmpty() || port <= 0) {
        qDebug().noquote() << QLatin1String(failText);
        return;
    }
    // link refers to the scheduler's member, so what is created here stays there for sending and
    // deletion.
    if (!link)
        link = CreateLink(create, what);
    if (!link)
        return;
    IIMMsg *iface = AsLink(link);
    // Address, parent and callback are set before ConnectTcp, so that the new connection knows its
    // target and its first message finds a receiver.
    iface->SetSeverIPAndPort(ip, port);
    iface->ISetParentObj(this);
    m_factory->SetCallBack(link, this, callback);
    m_factory->ConnectTcp(link);
}

void IMChatSch::InitCmdChatSever(const QString &ip, int port)
{
    ConfigureTcpLink(m_cmdLink, &ILinkFactory::CreateCmdLink, "login", ip, port, &IMChatSch::RecvMsgCallBack,
                     "Init CmdChatSever is Fail");
}

void IMChatSch::InitLotterySever(const QString &ip, int port)
{
    ConfigureTcpLink(m_lotteryLink, &ILinkFactory::CreateLotteryLink, "lottery", ip, port,
                     &IMChatSch::RecvLotteryCallBack, "Init LotterySever is Fail");
}

void IMChatSch::InitAdvertiseSever(const QString &ip, int port)
{
    ConfigureTcpLink(m_advertLink, &ILinkFactory::CreateAdvertLink, "advertising", ip, port,
                     &IMChatSch::RecvAdvertiseCallBack, "Init Advertise is Fail");
}

void IMChatSch::InitFileTransSever(const QString &ip, int port)
{
    if (!m_fileLink)
        m_fileLink = CreateLink(&ILinkFactory::CreateFileLink, "file");
    if (!m_fileLink)
        return;
    IIMMsg *iface = AsLink(m_fileLink);
    iface->SetSeverIPAndPort(ip, port);
    iface->ISetParentObj(this);
    m_factory->SetCallBack(m_fileLink, this, &IMChatSch::RecvMsgCallBack);
    m_factory->InitFileLink(m_fileLink, QString());

    quint32 address = 0;
    quint16 udtPort = 0;
    m_factory->GetServerUDTAddrAndPort(m_fileLink, address, udtPort);
    // The lowest byte of the address is its first dotted part.
    const QString host = QStringLiteral("%1.%2.%3.%4")
                             .arg(address & 0xFF)
                             .arg((address >> 8) & 0xFF)
                             .arg((address >> 16) & 0xFF)
                             .arg((address >> 24) & 0xFF);
    m_fileServerUrl = QUrl();
    m_fileServerUrl.setHost(host);
    m_fileServerUrl.setPort(udtPort);
}

void IMChatSch::SaveTarnelSever(const QString &ip, int port)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetTarnelSever(ip, port);
}

void IMChatSch::SaveFlashSever(const QString &ip, int port)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetFlashSever(ip, port);
}

void IMChatSch::SaveSever14(const QString &ip, int port)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetSever14(ip, port);
}

void IMChatSch::SetLoginUserId(const QString &userId)
{
    // The authentication link is not among these. Missing links are skipped, and a link created
    // later does not get the id from this call, so it has to come after the links are made.
    for (QObject *link : {m_cmdLink, m_fileLink, m_chatRoomLink, m_lotteryLink, m_advertLink})
        if (IIMMsg *iface = AsLink(link))
            iface->ISetLoginUserId(userId);
}

void IMChatSch::SetLoginUserPath(const QString &userPath)
{
    // The same links and the same order of calls as for the user id.
    for (QObject *link : {m_cmdLink, m_fileLink, m_chatRoomLink, m_lotteryLink, m_advertLink})
        if (IIMMsg *iface = AsLink(link))
            iface->ISetLoginUserPath(userPath);
}

// ---- Sending ------------------------------------------------------------------

void IMChatSch::MsgDataEnterHander(unsigned link, QByteArray message)
{
    if (!IsKnownLink(link)) {
        qDebug().noquote() << QStringLiteral("ERR 该消息发送需要的模块编号不存在 ModuleId=[%1]").arg(link);
        return;
    }
    // The sink sees a request when it is made, before any holding back, so it also sees requests
    // that are later dropped from the queue.
    if (m_sendSink)
        m_sendSink(link, message);
    if (link != MSG_LINK_CMD && link != MSG_LINK_CMD_ALT) {
        SendToLink(link, message);
        return;
    }
    // A server drops what reaches it on a line that is not logged in yet:
    // between a login request and its answer the line's requests wait.
    quint32 id = 0;
    // The login request itself must pass the queue by: held back, it would wait for its own
    // answer.
    if (ReadMsgId(message, id) && id == kMsgCmdLogin) {
        const bool logsOff = ByteReader(message).I32(kCmdLoginStatusOffset) == kOfflineStatus;
        // Set before the request goes out, so that whatever is asked for from here on already
        // waits.
        m_cmdLoginAwaited = !logsOff;
        SendToLink(link, message);
        if (logsOff)
            CmdLoginAnswered(); // no answer comes; what waited goes as it always did
        return;
    }
    // The second condition matters while CmdLoginAnswered empties the queue: the flag is down
    // already, but a new request sent directly would overtake older ones.
    if (!m_cmdLoginAwaited && m_heldCmd.isEmpty()) {
        SendToLink(link, message);
        return;
    }
    // Makes room before the append, so the queue never grows beyond kMaxHeldCmdRequests however
    // long the answer takes.
    if (m_heldCmd.size() >= kMaxHeldCmdRequests) {
        m_heldCmd.removeFirst();
        if (++m_heldCmdDropped == 1 || m_heldCmdDropped % kHeldDropLogEvery == 0)
            qWarning().noquote() << QStringLiteral("%1 requests wait for the login server's answer: the "
                                                   "oldest was dropped (%2 so far)")
                                        .arg(kMaxHeldCmdRequests)
                                        .arg(m_heldCmdDropped);
    }
    m_heldCmd.append(qMakePair(link, message));
}

void IMChatSch::SendToLink(unsigned link, const QByteArray &message)
{
    // Stays null for a link that was not created or is deleted already; the message is then
    // discarded without a log line.
    QObject *target = nullptr;
    switch (link) {
    case MSG_LINK_AUTH:
        target = m_authLink;
        break;
    case MSG_LINK_CMD:
    case MSG_LINK_CMD_ALT:
        target = m_cmdLink;
        break;
    case MSG_LINK_FILE:
        target = m_fileLink;
        break;
    case MSG_LINK_CHATROOM:
        target = m_chatRoomLink;
        break;
    case MSG_LINK_LOTTERY:
        target = m_lotteryLink;
        break;
    case MSG_LINK_ADVERT:
        target = m_advertLink;
        break;
    default:
        return;
    }
    // Whether the link queued it does not matter here: nothing waits for it.
    if (IIMMsg *iface = AsLink(target))
        iface->IEntryObjMsgHandler(message);
}

void IMChatSch::CmdLoginAnswered()
{
    // The answer arrives on the GUI thread (a TCP link); the requests go
    // out there, in the order they were made.
    if (QThread::currentThread() != m_guiRelay->thread()) {
        // Calls this same method again on the relay's thread, where the check above lets it
        // through; the flag and the queue are touched only there.
        QMetaObject::invokeMethod(
            m_guiRelay.get(), [this] { CmdLoginAnswered(); }, Qt::QueuedConnection);
        return;
    }
    m_cmdLoginAwaited = false;
    if (m_heldCmd.isEmpty())
        return;
    qDebug().noquote() << QStringLiteral("%1 requests that waited for the login server's answer go out")
                              .arg(m_heldCmd.size());
    // A request sent meanwhile (from a link's answer) queues behind these.
    while (!m_heldCmd.isEmpty() && !m_cmdLoginAwaited) {
        // Taken out and copied before sending, because SendToLink may lead back into
        // MsgDataEnterHander and change the list. The loop tests the flag each time round: if a
        // new login request goes out meanwhile, the rest keeps waiting for its answer.
        const QPair<unsigned, QByteArray> held = m_heldCmd.takeFirst();
        SendToLink(held.first, held.second);
    }
}

void IMChatSch::SetSendSink(SendSink sink)
{
    m_sendSink = std::move(sink);
}

// ---- Receiving ----------------------------------------------------------------

void IMChatSch::RecvMsgCallBack(IMChatSch *context, unsigned windowCode, QString key, QByteArray message)
{
    if (!context)
        return;
    quint32 id = 0;
    // The result inside the answer is not looked at: any message 4354 for this window code
    // releases the held requests. It then goes on to its mailbox like other messages.
    if (windowCode == WINDOW_NOTIFY && ReadMsgId(message, id) && id == kMsgCmdLoginAnswer)
        context->CmdLoginAnswered();
    const bool chat = windowCode == WINDOW_CHAT && ReadMsgId(message, id) && id == kMsgChatReceived;
    QByteArray body;
    if (chat) {
        body = message.mid(kMessageHeadSize);
        // Tested before the dispatch, so a short message reaches neither a window nor the unread
        // list nor the history.
        if (!HoldsText(body, kChatLengthOffset, kChatTextOffset)) {
            qWarning().noquote()
                << QStringLiteral("Chat message of %1 bytes is short; dropped").arg(message.size());
            return;
        }
    }
    context->DispatchRecvMsg(windowCode, key, message);
    if (!chat)
        return;

    std::unique_lock<std::mutex> lock(context->m_unreadFriendsMutex);
    const QString sender = FieldText(body, kChatSrcOffset, kIdWidth);
    // A sender is listed once, however many messages wait, until TakeUnreadFriends clears the
    // list.
    if (!sender.isEmpty() && !context->m_unreadFriends.contains(sender))
        context->m_unreadFriends.append(sender);
    // Released before waking and before the database call, so that this mutex is not held together
    // with the watchers' one.
    lock.unlock();
    // PutWindowMsg has woken the watchers already, but before the sender was listed. Without this
    // second wake, a watcher that was quick to look at the unread list could miss the sender.
    context->WakeWatchers(WINDOW_CHAT);
    context->AddChatHistory(body);
}

void IMChatSch::RecvLotteryCallBack(IMChatSch *context, unsigned windowCode, QString key, QByteArray message)
{
    if (context)
        context->DispatchRecvMsg(windowCode, key, message);
}

void IMChatSch::RecvAdvertiseCallBack(IMChatSch *context, unsigned windowCode, QString key,
                                      QByteArray message)
{
    if (context)
        context->DispatchRecvMsg(windowCode, key, message);
}

void IMChatSch::RecvChatRoomCallBack(IMChatSch *context, unsigned windowCode, int roomId, QByteArray message)
{
    if (!context)
        return;
    // Messages for room 0 to the main or notify code get the empty key, as they concern no single
    // room. Otherwise the number is the key: room 5 gives "5", and room 0 under another code gives
    // "0".
    const QString key = (roomId == 0 && (windowCode == WINDOW_MAIN || windowCode == WINDOW_NOTIFY))
                            ? QString()
                            : QStringLiteral("%1").arg(roomId);
    quint32 id = 0;
    const bool chat = windowCode == WINDOW_ROOM_CHAT && ReadMsgId(message, id) && id == kMsgRoomChat;
    QByteArray body;
    if (chat) {
        body = message.mid(kMessageHeadSize);
        if (!HoldsText(body, kRoomLengthOffset, kRoomTextOffset)) {
            qWarning().noquote()
                << QStringLiteral("Room chat message of %1 bytes is short; dropped").arg(message.size());
            return;
        }
    }
    context->DispatchRecvMsg(windowCode, key, message);
    if (!chat)
        return;

    std::unique_lock<std::mutex> lock(context->m_unreadRoomsMutex);
    // Readers of the unread list get this prefixed form, "ROOM5" for room 5, while the mailbox key
    // is the bare number.
    const QString room = QStringLiteral("ROOM") + key;
    if (!context->m_unreadRooms.contains(room))
        context->m_unreadRooms.append(room);
    lock.unlock();
    // Needed a second time for the same reason as for friends: the room was listed after the first
    // wake.
    context->WakeWatchers(WINDOW_ROOM_CHAT);
    context->AddRoomHistory(body);
}

void IMChatSch::DispatchRecvMsg(unsigned windowCode, const QString &key, const QByteArray &message)
{
    // Only messages for the main window are looked into; other codes go to their mailbox unread.
    if (windowCode != WINDOW_MAIN) {
        PutWindowMsg(windowCode, key, message);
        return;
    }
    if (message.isEmpty())
        return;
    quint32 id = 0;
    if (!ReadMsgId(message, id)) {
        qWarning().noquote()
            << QStringLiteral("Message of %1 bytes has no whole head; dropped").arg(message.size());
        return;
    }
    if (id == kMsgFileRequest || id == kMsgFileReply) {
        // The peer's id must be there in full, because it becomes a mailbox key: a cut id would
        // file the offer under a wrong contact.
        if (message.size() < kFileOfferPeerOffset + kIdWidth) {
            qWarning().noquote()
                << QStringLiteral("File offer %1 of %2 bytes is short; dropped").arg(id).arg(message.size());
            return;
        }
        // An offer is filed twice: under the peer's id for a chat window, and under the original
        // key for the main window. Each copy is taken on its own.
        PutWindowMsg(WINDOW_CHAT_FILE_OFFER, FieldText(message, kFileOfferPeerOffset, kIdWidth), message);
        PutWindowMsg(WINDOW_MAIN, key, message);
        return;
    }
    if (id == kMsgReturnToCmdLink) {
        // Ends here without a mailbox: the message is meant for the login link, not for a window.
        ReturnToCmdLink(message);
        return;
    }
    PutWindowMsg(WINDOW_MAIN, key, message);
}

void IMChatSch::ReturnToCmdLink(const QByteArray &message)
{
    // The login link is used and deleted on the GUI thread only; a file-link
    // thread hands the message over and the pointer is read there.
    if (QThread::currentThread() != m_guiRelay->thread()) {
        QMetaObject::invokeMethod(
            m_guiRelay.get(), [this, message] { ReturnToCmdLink(message); }, Qt::QueuedConnection);
        return;
    }
    // Goes straight to the link and not through MsgDataEnterHander, so neither the send sink nor
    // the held queue sees it. A link deleted while the call was queued is found null.
    if (IIMMsg *iface = AsLink(m_cmdLink))
        iface->IEntryObjMsgHandler(message);
}

void IMChatSch::PutWindowMsg(unsigned code, const QString &key, const QByteArray &message)
{
    // File-link records are read up to their full width when they are
    // replaced and by the chat window; a shorter one is of no use.
    if (code == WINDOW_CHAT_FILE_RECORD && message.size() < kFileRecordSize) {
        qWarning().noquote()
            << QStringLiteral("File record of %1 bytes is short; dropped").arg(message.size());
        return;
    }
    const MailboxKey mailboxKey = MakeMailboxKey(code, key);
    {
        std::unique_lock<std::mutex> lock(m_mailboxMutex);
        // A code with a rule keeps its messages in a MessageBacklog, which decides itself what to
        // cut; the others use a plain list. A rule should therefore be set before the first
        // message of its code arrives.
        const auto rule = m_mailboxRules.constFind(code);
        if (rule != m_mailboxRules.cend()) {
            auto ruled = m_ruledMailbox.find(mailboxKey);
            if (ruled == m_ruledMailbox.end())
                ruled = m_ruledMailbox.insert(mailboxKey, MessageBacklog(*rule, m_limits.mailboxKeep));
            ReportCut(mailboxKey, ruled->Append(message));
            // Waking takes the watchers' mutex, so the mailbox mutex is released first and the two
            // are never nested here.
            lock.unlock();
            WakeWatchers(code);
            return;
        }
        // The first message opens the mailbox. After that a file record updates the waiting record
        // of the same file, while other messages are appended in the order they arrive.
        auto entry = m_mailbox.find(mailboxKey);
        if (entry == m_mailbox.end())
            entry = m_mailbox.insert(mailboxKey, QList<QByteArray>{message});
        else if (code == WINDOW_CHAT_FILE_RECORD)
            ReplaceFileMsg(entry.value(), message);
        else
            entry.value().append(message);
        // Called under the mailbox mutex, which also protects the drop counters it updates.
        BoundMailbox(mailboxKey, entry.value());
    }
    WakeWatchers(code);
}

void IMChatSch::AddMailboxWatcher(QObject *receiver, const QList<unsigned> &codes, std::function<void()> wake)
{
    if (!receiver || !wake)
        return;
    std::unique_lock<std::mutex> lock(m_watchMutex);
    // The flag is shared with the queued call, which may still be pending after the watcher has
    // been removed from the list.
    m_watchers.append({receiver, codes, std::move(wake), std::make_shared<std::atomic<bool>>(false)});
}

void IMChatSch::RemoveMailboxWatcher(QObject *receiver)
{
    std::unique_lock<std::mutex> lock(m_watchMutex);
    // Walks backwards, because removeAt shifts the entries behind it. A receiver registered
    // several times loses all its entries. WakeWatchers uses the bare pointer, so a receiver has
    // to be removed here before it is destroyed.
    for (int i = m_watchers.size() - 1; i >= 0; --i) {
        if (m_watchers.at(i).receiver == receiver)
            m_watchers.removeAt(i);
    }
}

void IMChatSch::WakeWatchers(unsigned code)
{
    // Runs on any link thread. The call is queued to the receiver's thread;
    // the lock keeps a receiver that removes itself from going meanwhile.
    std::unique_lock<std::mutex> lock(m_watchMutex);
    for (const MailboxWatcher &watcher : qAsConst(m_watchers)) {
        // exchange returns the previous value, so a watcher with a call still pending is skipped:
        // fifty messages that arrive before its thread gets to run cause one wake. The code is
        // tested first; the other way round, a message of no interest would set the flag with no
        // call to clear it.
        if (!watcher.codes.contains(code) || watcher.posted->exchange(true))
            continue;
        // Copied out of the entry, since the lambda runs later and the entry may be gone by then.
        const std::shared_ptr<std::atomic<bool>> posted = watcher.posted;
        const std::function<void()> wake = watcher.wake;
        QMetaObject::invokeMethod(
            watcher.receiver,
            [posted, wake] {
                // Cleared before wake, so that a message arriving while the receiver empties its
                // mailbox posts a new call. In the opposite order that message could lie there
                // unannounced.
                posted->store(false);
                wake();
            },
            Qt::QueuedConnection);
    }
}

// A window that does not exist yet never takes its mailbox: without a bound a
// flood of chat would stay in memory for the life of the process. Chat and
// room chat are in the chat history already, so the user loses nothing.
void IMChatSch::BoundMailbox(const MailboxKey &mailboxKey, QList<QByteArray> &queued)
{
    // A limit of 0 or less still keeps one message, the newest.
    const int keep = qMax(1, m_limits.mailboxKeep);
    while (queued.size() > keep) {
        queued.removeFirst();
        // The count starts at 0 for a new key and runs until TakeWindowMsgs removes it, so "so
        // far" means since the mailbox was last emptied.
        const quint64 dropped = ++m_mailboxDropped[mailboxKey];
        const quint64 every = quint64(qMax(1, m_limits.dropLogEvery));
        if (dropped == 1 || dropped % every == 0)
            qWarning().noquote() << QStringLiteral("Mailbox %1 holds %2 waiting messages: the oldest "
                                                   "left memory (%3 so far)")
                                        .arg(mailboxKey)
                                        .arg(keep)
                                        .arg(dropped);
    }
}

void IMChatSch::ReportCut(const MailboxKey &mailboxKey, const MessageBacklog::Cut &cut)
{
    const quint64 every = quint64(qMax(1, m_limits.dropLogEvery));
    if (cut.replaced > 0) {
        // Adds the whole number of this cut and logs the running total.
        const quint64 replaced = m_mailboxReplaced[mailboxKey] += quint64(cut.replaced);
        if (replaced == 1 || replaced % every == 0)
            qWarning().noquote() << QStringLiteral("Mailbox %1: a newer list took the place of a waiting one "
                                                   "(%2 so far)")
                                        .arg(mailboxKey)
                                        .arg(replaced);
    }
    // Goes one by one, so that no count due for logging is stepped over. The plain drops come
    // first: with dropped 2 and keptDropped 1, the counts for i 0 and 1 speak of a push and the
    // one for i 2 of an answer.
    for (int i = 0; i < cut.dropped + cut.keptDropped; ++i) {
        const quint64 dropped = ++m_mailboxDropped[mailboxKey];
        if (dropped == 1 || dropped % every == 0)
            qWarning().noquote() << QStringLiteral("Mailbox %1 holds %2 waiting messages: the oldest %3 left "
                                                   "memory (%4 so far)")
                                        .arg(mailboxKey)
                                        .arg(m_limits.mailboxKeep)
                                        .arg(i < cut.dropped ? QStringLiteral("push")
                                                             : QStringLiteral("answer the login needed"))
                                        .arg(dropped);
    }
}

void IMChatSch::SetMailboxRule(unsigned code, MessageBacklog::Rule rule)
{
    // File records cannot have a rule: they must stay in the plain mailbox, where ReplaceFileMsg
    // and DeleteFileTransRecvMessage look for them by file key.
    if (code == WINDOW_CHAT_FILE_RECORD)
        return;
    std::unique_lock<std::mutex> lock(m_mailboxMutex);
    // PutWindowMsg reads the rule when it creates a backlog, so one that is already waiting is not
    // changed by a later call.
    m_mailboxRules.insert(code, rule);
}

int IMChatSch::WaitingCount(unsigned code, const QString &key)
{
    const MailboxKey mailboxKey = MakeMailboxKey(code, key);
    std::unique_lock<std::mutex> lock(m_mailboxMutex);
    const auto ruled = m_ruledMailbox.constFind(mailboxKey);
    if (ruled != m_ruledMailbox.cend())
        return ruled->Size();
    // value() gives an empty list for an unknown key without inserting it, so asking for the count
    // does not create a mailbox.
    return m_mailbox.value(mailboxKey).size();
}

void IMChatSch::ReplaceFileMsg(QList<QByteArray> &queued, const QByteArray &record)
{
    const QByteArray fileKey = FileKeyOf(record);
    // A record without a file key could be neither replaced nor deleted later, so it is not
    // queued.
    if (fileKey.isEmpty())
        return;
    for (QByteArray &old : queued) {
        if (FileKeyOf(old) == fileKey) {
            // Overwrites in place, so the file keeps its position in the queue. Reading
            // kFileRecordSize bytes is allowed because PutWindowMsg has refused shorter records.
            old.replace(0, kFileRecordSize, record.constData(), kFileRecordSize);
            return;
        }
    }
    queued.append(record);
}

void IMChatSch::AddChatHistory(const QByteArray &body)
{
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (body.isEmpty() || !db || !SaveChatToNative())
        return;
    // HoldsText has accepted the body, so the length fits the bytes present and the conversion to
    // int cannot go negative.
    const int length = static_cast<int>(ReadU32(body, kChatLengthOffset));
    // The sender is passed first although the receiver comes first in the body. The text ends at
    // its first zero byte even when the announced length is larger.
    db->InsertChatHistory(FieldText(body, kChatSrcOffset, kIdWidth),
                          FieldText(body, kChatDestOffset, kIdWidth),
                          FieldText(body, kChatTimeOffset, kTimeWidth),
                          FieldText(body, kChatTextOffset, length), QStringLiteral("ChatHistory"), 0, 0, 0);
}

void IMChatSch::AddRoomHistory(const QByteArray &body)
{
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (body.isEmpty() || !db || !SaveChatToNative())
        return;
    const int length = static_cast<int>(ReadU32(body, kRoomLengthOffset));
    // The room number, written in decimal, takes the place that the receiver's id has for a
    // friend's chat.
    db->InsertChatHistory(FieldText(body, kRoomSrcOffset, kIdWidth),
                          QString::number(ReadU32(body, kRoomIdOffset)),
                          FieldText(body, kRoomTimeOffset, kTimeWidth),
                          FieldText(body, kRoomTextOffset, length), QStringLiteral("RoomHistory"), 0, 0, 0);
}

// ---- Taking -------------------------------------------------------------------

void IMChatSch::TakeWindowMsgs(unsigned code, const QString &key, QList<QByteArray> &out)
{
    const MailboxKey mailboxKey = MakeMailboxKey(code, key);
    // Held to the end of the method, so a link thread cannot add a message between the copy and
    // the erase, where it would be lost.
    std::unique_lock<std::mutex> lock(m_mailboxMutex);
    auto ruled = m_ruledMailbox.find(mailboxKey);
    if (ruled != m_ruledMailbox.end()) {
        out = ruled->TakeAll();
        m_ruledMailbox.erase(ruled);
        // The counters go with the mailbox, so the next drop counts as the first and is logged
        // again.
        m_mailboxDropped.remove(mailboxKey);
        m_mailboxReplaced.remove(mailboxKey);
        return;
    }
    auto entry = m_mailbox.find(mailboxKey);
    // Nothing waiting leaves out as it was, so a caller that reuses a list has to clear it itself.
    if (entry == m_mailbox.end())
        return;
    // The list is moved, not copied; the entry it leaves behind is erased at once, so that the
    // next message opens a new one.
    out = std::move(entry.value());
    m_mailbox.erase(entry);
    m_mailboxDropped.remove(mailboxKey);
}

void IMChatSch::DeleteFileTransRecvMessage(unsigned code, const QString &key, const QString &fileKey)
{
    qDebug() << "--Entry.";
    if (code == WINDOW_CHAT_FILE_RECORD) {
        // Compared as UTF-8 bytes, the form in which FileKeyOf returns the key.
        const QByteArray wanted = fileKey.toUtf8();
        const MailboxKey mailboxKey = MakeMailboxKey(code, key);
        std::unique_lock<std::mutex> lock(m_mailboxMutex);
        auto entry = m_mailbox.find(mailboxKey);
        if (entry != m_mailbox.end()) {
            QList<QByteArray> &records = entry.value();
            // Runs backwards, so that a removal does not shift the records still to be checked.
            for (int i = records.size() - 1; i >= 0; --i)
                if (FileKeyOf(records.at(i)) == wanted)
                    records.removeAt(i);
            // An emptied entry would hand the window an empty list as if
            // something had arrived.
            if (records.isEmpty())
                m_mailbox.erase(entry);
        }
    }
    qDebug() << "--Out.";
}

bool IMChatSch::TakeUnreadFriends(QStringList &out)
{
    std::unique_lock<std::mutex> lock(m_unreadFriendsMutex);
    if (m_unreadFriends.isEmpty())
        return false;
    // Appended to what the caller already has. Reading and clearing happen under one lock, so a
    // sender added meanwhile is either in this result or stays for the next.
    out.append(m_unreadFriends);
    m_unreadFriends.clear();
    return true;
}

bool IMChatSch::TakeUnreadRooms(QStringList &out)
{
    // Works like TakeUnreadFriends, with a mutex of its own; the entries carry the "ROOM" prefix.
    std::unique_lock<std::mutex> lock(m_unreadRoomsMutex);
    if (m_unreadRooms.isEmpty())
        return false;
    out.append(m_unreadRooms);
    m_unreadRooms.clear();
    return true;
}

// ---- Other --------------------------------------------------------------------

QUrl IMChatSch::GetFileServerUrl() const
{
    // An empty URL until InitFileTransSever has run with a file link.
    return m_fileServerUrl;
}

void IMChatSch::GetLocalIp(QString &out)
{
    // Cleared first, so that without a login link the caller gets an empty text and not its old
    // value.
    out.clear();
    if (m_cmdLink && m_factory)
        out.append(m_factory->GetLocalIp(m_cmdLink));
}

QString IMChatSch::GetLoginUserId() const
{
    // Empty as long as there is no login configuration.
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
}

QString IMChatSch::GetLoginUserPath() const
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserDir() : QString();
}

void IMChatSch::DeleteLinkObjs()
{
    if (!m_heldCmd.isEmpty())
        qDebug().noquote() << QStringLiteral("%1 requests for the login server dropped with the links")
                                  .arg(m_heldCmd.size());
    // The waiting requests belong to the session that ends here; left in the queue, they would go
    // out after the next login.
    m_heldCmd.clear();
    // Nothing is held from here until InitLoginLinks or a new login request sets the flag again; a
    // request for the deleted login link is discarded in SendToLink.
    m_cmdLoginAwaited = false;
    DeleteLink(m_advertLink);
    DeleteLink(m_cmdLink);
    DeleteLink(m_lotteryLink);
    DeleteLink(m_fileLink);
    DeleteLink(m_chatRoomLink);
}

void IMChatSch::DeleteAuthLink()
{
    // Kept apart from DeleteLinkObjs, so that the session's links can be dropped while the
    // authentication link stays. The destructor calls both.
    DeleteLink(m_authLink);
}
