/*
 * Turns queued messages of the Brimle and ZqClient links into chat lines, history rows and picture
 * requests. DispatchModuleMsg picks the handler by message id; Brimle bodies are parsed as
 * protobuf, while ZqClient records are read at fixed byte offsets. Both kinds of message release
 * their request, through ForgetBrimle or ForgetClient, whether or not the body turns out usable.
 * Room, sender and shield checks come before display and storage. The send methods only build
 * requests, and their answers come back later through the dispatcher.
 */
#include "croomchatbll.h"

#include "brimlemsghandle.h"
#include "cbuildmsgtosever.h"
#include "chandledbchat.h"
#include "czqclientmsghandle.h"
#include "iroomchatview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/monotick.h"
#include "BrimleServerMsg.pro.pb.h"
#include "WidgetKit/chatfolders.h"

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>

namespace {

// The body starts at byte 22, straight after the four-byte body length the ZqClient handlers read
// at offset 18.
constexpr int kHeadSize = 22;

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The number at offset 10 of the head is the key under which both link handles are asked to drop a
// request.
quint32 SeqOf(const QByteArray &message)
{
    ByteReader head(message);
    return head.U32(10);
}

// Upper and lower case digits both pass; an empty text or one of 31 digits does not. The static
// pattern is built on the first call and reused.
bool IsMd5Text(const QString &md5)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(md5).hasMatch();
}

/** A picture a peer names: a plain file name and an MD5 of 32 hex digits, or a log line. */
bool IsPictureNameSound(const QString &name, const QString &md5, const char *where)
{
    if (ChatFolderPaths::IsPlainFileName(name) && IsMd5Text(md5))
        return true;
    // Both texts come from a peer, so the log takes at most 64 characters of each.
    qWarning().noquote() << where << "picture name or MD5 refused, dropped: name" << name.left(64) << "md5"
                         << md5.left(64);
    return false;
}

} // namespace

// The info object is kept by reference and the database as a bare pointer, so both have to outlive
// this object.
CRoomChatBll::CRoomChatBll(const ZqRoomBaseInfo &info, IRoomChatView *view, CHandleDBChat *db,
                           const QList<CModuleRouter *> &routers, const RoomChatBllTimings &timings,
                           QObject *parent)
    : CFunctionModule(E_MODULE_ROOMCHAT, view, routers, FunctionModuleTimings{timings.queueTickMs, 1},
                      parent),
      m_info(info), m_view(view), m_db(db)
{
}

CRoomChatBll::~CRoomChatBll() = default;

void CRoomChatBll::ForgetBrimle(const QByteArray &message) const
{
    if (BrimleMsgHandle *handle = BrimleMsgHandle::Instance())
        handle->RemoveRequest(SeqOf(message));
}

// The cast gives null when the entry is absent or is another implementation of the interface; the
// release is then skipped.
void CRoomChatBll::ForgetClient(const QByteArray &message) const
{
    if (auto *handle = dynamic_cast<CZqClientMsgHandle *>(IZqClientMsgEntry::Instance()))
        handle->RemoveRequest(SeqOf(message));
}

// True means the id belongs to this module, even if its handler dropped the message as malformed
// or foreign. False is kept for ids not listed here.
bool CRoomChatBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    switch (msgId) {
    case kChatAnswer:
        HandleRoomChatMsgResp(message);
        return true;
    // Offline and live chat share HandleChatRecord and differ only in the log text. That handler
    // does not release the request, so it is done here first.
    case kOfflineChat:
        ForgetBrimle(message);
        HandleChatRecord(message, "Handle room offline chat msg faile!");
        return true;
    case kChatNotice:
        ForgetBrimle(message);
        HandleChatRecord(message, "Handle room chat msg faile!");
        return true;
    case kUploadNotice:
        HandleBrimleDownLoadPicNotify(message);
        return true;
    case kUploadFinished:
        HandleUpLoadPicFinish(message);
        return true;
    case kDownloadFinished:
        HandleBrimleDowndPicFinish(message);
        return true;
    case kUploadAnswer:
        HandleTransferAnswer(message, "upload picture sucess!");
        return true;
    case kDownloadAnswer:
        HandleTransferAnswer(message, "download picture success!");
        return true;
    default:
        return false;
    }
}

// A body that does not parse and a result other than success both end in a log line; success is
// silent. The request is released in each case.
void CRoomChatBll::HandleRoomChatMsgResp(const QByteArray &message)
{
    BMQ_CommonResp_PRO_MSG body;
    const bool parsed = RoomMessageCheck::ParseBody(message, body);
    ForgetBrimle(message);
    if (!parsed) {
        qWarning().noquote() << "send Room chat msg failed!";
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO)
        qWarning().noquote() << "send room chat msg failed result is " + QString::number(int(body.result()));
}

// Filters before it acts: a message for another room, from the user or from a shielded person is
// neither shown nor stored. The same holds when there is no panel.
void CRoomChatBll::HandleChatRecord(const QByteArray &message, const char *failure)
{
    BMQ_ChatMsgReq_PRO_MSG body;
    if (!RoomMessageCheck::ParseBody(message, body)) {
        qWarning().noquote() << failure;
        return;
    }
    const QString sender = Q(body.zqid());
    if (!m_view || !IsMyRoomChatMsgBll(int(body.roomid()), sender))
        return;
    const QString html = Q(body.msg());
    // Notify text leaves here, before the save, so it gets no history row. Every other type value
    // is treated as chat.
    if (quint32(body.msgtype()) == kTypeNotify) {
        m_view->AppendNotifyText(html);
        return;
    }
    m_view->ShowRecvChatMsg(sender, html, body.msgpostion(), false);
    // The row carries the message's own send time, so offline chat keeps the time it was sent;
    // only an empty one is replaced in SaveChatHistory.
    SaveChatHistory(html, sender, QString::number(body.roomid()), body.msgpostion(), body.msgver(),
                    Q(body.sendtime()));
}

void CRoomChatBll::HandleBrimleDownLoadPicNotify(const QByteArray &message)
{
    BMQ_UpLoadCompleteNotify_PRO_MSG body;
    const bool parsed = RoomMessageCheck::ParseBody(message, body);
    ForgetBrimle(message);
    if (!parsed) {
        qWarning().noquote() << "Send upload Ppicture failed!" << kUploadNotice;
        return;
    }
    if (!m_view)
        return;
    const QString name = Q(body.name());
    const QString md5 = Q(body.md5());
    // ZqClient joins the name to the user's Images folder: a path would write elsewhere.
    if (!IsPictureNameSound(name, md5, "HandleBrimleDownLoadPicNotify"))
        return;
    // This only starts the download. The panel is refreshed later, when ZqClient's finish record
    // reaches HandleBrimleDowndPicFinish.
    CBuildMsgToSever::BuildBrimleDownloadFileReq(E_MODULE_ROOMCHAT, CBuildMsgToSever::kMsgDownloadFile,
                                                 body.roomid(), name, Q(body.zqid()), md5);
}

// Turns ZqClient's finished upload into the completion notice. The fixed-width body is 4 + 256 +
// 12 + 33 = 305 bytes: room id at offset 22, name at 26, uploader at 282 and MD5 at 294, ending at
// 327.
void CRoomChatBll::HandleUpLoadPicFinish(const QByteArray &message)
{
    ForgetClient(message);
    ByteReader r(message);
    const quint32 bodyLen = r.U32(18);
    // The stated length and the bytes really present are tested separately: a body stated as 304
    // bytes is dropped, and so is one stated as 305 in a message of 326 bytes. A longer body
    // passes, and its extra bytes are not read.
    if (!r.Ok() || bodyLen < quint32(kFileBodySize) || !r.Has(kHeadSize, kFileBodySize)) {
        qWarning().noquote() << "HandleUpLoadPicFinish: body shorter than" << kFileBodySize
                             << "bytes, dropped";
        return;
    }
    const quint32 roomId = r.U32(kHeadSize);
    const QString name = r.Utf8Field(kHeadSize + 4, kFileNameWidth);
    const QString uploader = r.Utf8Field(kHeadSize + 4 + kFileNameWidth, kIdWidth);
    const QString md5 = r.Utf8Field(kHeadSize + 4 + kFileNameWidth + kIdWidth, kMd5Width);
    // The same test guards the receiving side, so a name or MD5 that HandleBrimleDownLoadPicNotify
    // would refuse is not announced.
    if (!IsPictureNameSound(name, md5, "HandleUpLoadPicFinish"))
        return;
    CBuildMsgToSever::BuildUpLoadCompleteNotify(E_MODULE_ROOMCHAT, roomId, uploader, md5, name);
}

void CRoomChatBll::HandleBrimleDowndPicFinish(const QByteArray &message)
{
    ForgetClient(message);
    ByteReader r(message);
    if (!r.Has(kHeadSize, kResultBodySize) || r.U32(18) < quint32(kResultBodySize)) {
        qWarning().noquote() << "HandleUpLoadPicResp failed and pMsgHead is NULL!";
        return;
    }
    // The room id is the second field, at offset 26. A download finished for another room leaves
    // this panel alone.
    const quint32 roomId = r.U32(kHeadSize + 4);
    if (roomId == quint32(m_info.GetRoomId()) && m_view)
        m_view->RefreshChatView();
}

// Serves the upload and the download answer, which differ only in the success text. Neither
// touches the panel; the finish records do the further work.
void CRoomChatBll::HandleTransferAnswer(const QByteArray &message, const char *success)
{
    ForgetClient(message);
    ByteReader r(message);
    if (!r.Has(kHeadSize, kResultBodySize) || r.U32(18) < quint32(kResultBodySize)) {
        qWarning().noquote() << "HandleUpLoadPicResp failed and pMsgHead is NULL!";
        return;
    }
    const quint32 result = r.U32(kHeadSize);
    const quint32 roomId = r.U32(kHeadSize + 4);
    if (roomId != quint32(m_info.GetRoomId())) {
        qWarning().noquote() << "MsgBody Check Error, RoomID=[" + QString::number(roomId) + "] NoExist";
        return;
    }
    if (result == 0)
        qInfo().noquote() << success;
}

// Own text is not shown or stored here, and IsMyRoomChatMsgBll turns away a chat notice that
// carries the user's own id.
void CRoomChatBll::SendRoomChatMsg(const QString &ownId, quint32 roomId, const QString &html, quint32 channel,
                                   quint32 msgType)
{
    CBuildMsgToSever::BuildChatMsgReq(E_MODULE_ROOMCHAT, roomId, ownId, e_ChatMsgType_PRO(msgType), channel,
                                      html);
}

void CRoomChatBll::SendUploadPictureReq(const QString &ownId, quint32 roomId, const QString &fileName,
                                        const QString &path, qint64 size)
{
    CBuildMsgToSever::BuildBrimleUploadFileReq(E_MODULE_ROOMCHAT, CBuildMsgToSever::kMsgUploadFile, roomId,
                                               ownId, fileName, path, size);
}

void CRoomChatBll::SaveChatHistory(const QString &html, const QString &sender, const QString &roomId,
                                   quint32 channel, quint32 version, const QString &sendTime)
{
    if (!m_db)
        return;
    const QString time = sendTime.isEmpty() ? GetCurServerTimeText() : sendTime;
    m_db->DBInsertChatHistory(sender, roomId, time, html, QString(), int(channel), int(version), 0,
                              QString());
}

// The room is compared first, so chat of other rooms is turned away without a log line. The user's
// own id is logged, a shielded sender is not.
bool CRoomChatBll::IsMyRoomChatMsgBll(int roomId, const QString &sender) const
{
    if (roomId != m_info.GetRoomId())
        return false;
    if (sender == m_info.GetUserZqId()) {
        qWarning().noquote() << "HandleRoomChatNotify failed send ZQID is invalid!";
        return false;
    }
    return !IsScreenPerson(sender);
}

void CRoomChatBll::AddScreenPerson(const QString &id)
{
    m_screenPersons.append(id);
}

void CRoomChatBll::RemoveScreenPerson(const QString &id)
{
    // Takes out one occurrence per call, while AddScreenPerson keeps repeats, so an id added twice
    // needs two removals. An id not in the list changes nothing.
    m_screenPersons.removeOne(id);
}

bool CRoomChatBll::IsScreenPerson(const QString &id) const
{
    return m_screenPersons.contains(id);
}

// Adds the whole seconds since the server time was noted: with 1000 noted and 2999 ms gone, the
// integer division adds 2 and gives 1002.
QString CRoomChatBll::GetCurServerTimeText() const
{
    const quint32 seconds =
        m_info.GetServerTime() + MonoTick::ElapsedSince(m_info.GetServerTimeTick()) / 1000u;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
