/*
 * Runs a room's main logic: it creates the three message handles, sends the start-up requests
 * after each connect answer, and applies answers, notices and client messages to the room record
 * and the view. SetZqRoomBaseInfo comes first, because it fills the record and then creates the
 * handles. DispatchModuleMsg picks a handler by message id; a typical handler parses the body,
 * checks the result or room, updates the record and informs the view. Some answers are read only
 * for their result, so their handlers take the values from the request cached under the same
 * sequence number.
 */
#include "czqbrimlebll.h"

#include "brimlemsghandle.h"
#include "cbuildmsgtosever.h"
#include "ibrimleroomview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/monotick.h"
#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "prooutfile/roommessagehead.h"
#include "roommsgbinding.h"

#include <QDebug>

namespace {

using namespace RoomMsg;

// Tells Forget which of the three handles holds the request to be removed.
enum Handle
{
    kTarnelHandle,
    kBrimleHandle,
    kClientHandle
};

constexpr quint32 kConnectListAnswer = AnswerId(TnConnect); // 4097
constexpr quint32 kClientStatusChange = 0x10000B;
constexpr quint32 kClientExitAnswer = 0x101006;
constexpr quint32 kClientExitChairmanAnswer = 0x101007;
constexpr int kRoleHost = En_BrimleHost_PRO;

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

template <typename T> bool Parse(const QByteArray &message, T &body)
{
    return RoomMessageCheck::ParseBody(message, body);
}

// Reads the sequence number from the message head. Handlers use it to remove the pending request
// and, where they need the values that were sent, to find the cached one.
quint32 SeqOf(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    RoomMessageCheck::Check(message, &head, "CZqBrimleBll");
    return head.seqId;
}

/** The body of a checked ZqClient message (fixed layout, little-endian). */
ByteReader ClientBody(const QByteArray &message)
{
    // Skips the head, so offsets given to the reader count from the start of the body: offset 0 is
    // the first 32-bit field, offset 4 the second.
    return ByteReader(message.constData() + kUiMessageHeadSize, message.size() - kUiMessageHeadSize);
}

} // namespace

// The base class gets an empty router list because no handle exists yet. CreateMsgHandlePointer
// makes the handles later and registers this module with each of them.
CZqBrimleBll::CZqBrimleBll(ZqRoomBaseInfo &info, IBrimleRoomView *view, const BrimleBllLinks &links,
                           const BrimleBllTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_BRIMLE, view, {}, FunctionModuleTimings{timings.queueTickMs}, parent),
      m_info(info), m_view(view), m_links(links), m_timings(timings)
{
    // Single shot, because a batch window is opened by the first join of a batch and closes once;
    // the next batch starts the timer again.
    m_joinTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early; the batch window is a promise to the member list.
    m_joinTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_joinTimer, &QTimer::timeout, this, &CZqBrimleBll::SendGetBrimleUserMsg);
    // Single shot as well: RunNextStep starts it anew with the pause of the step that comes next.
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &CZqBrimleBll::RunNextStep);
}

CZqBrimleBll::~CZqBrimleBll()
{
    // The timers stop before the handles go, so no paced request or member lookup starts while the
    // links are being taken down.
    m_stepTimer.stop();
    m_joinTimer.stop();
    // ZqClient's link, then the Brimle link (its send queue drains), then the room list.
    m_client.reset();
    m_brimle.reset();
    m_tarnel.reset();
}

// The numbers are the role values used in the messages, 0 being the host. The names go to the view
// after a role change and into the records of the role permissions request; an unknown number
// gives an empty name.
QString CZqBrimleBll::RoleName(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral("群主");
    case 1:
        return QStringLiteral("管理员");
    case 2:
        return QStringLiteral("普通用户");
    case 3:
        return QStringLiteral("计划员");
    case 4:
        return QStringLiteral("推广员");
    default:
        return QString();
    }
}

bool CZqBrimleBll::SetZqRoomBaseInfo(const QStringList &arguments)
{
    // The number of arguments is checked before the record is asked to read them. A false result
    // means that no handle was created, so nothing is connected.
    if (arguments.size() != ZqRoomBaseInfo::kArgumentCount || !m_info.FillFromArguments(arguments)) {
        qWarning().noquote() << "BaseInfo From ZqClient Error";
        return false;
    }
    qInfo().noquote() << "RoomIP= " + m_info.GetRoomIP() + "  RoomPort = " << m_info.GetRoomPort();
    qInfo().noquote() << "FlashIP= " + m_info.GetFlashIP() + "  FlashPort = " << m_info.GetFlashPort();
    CreateMsgHandlePointer();
    return true;
}

bool CZqBrimleBll::CreateMsgHandlePointer()
{
    // An unset factory in m_links selects the handle's default link. This module is registered
    // before the connect request is built, so the handle already knows where to deliver the
    // answer. The destructor releases the three handles in the reverse of the order used here.
    m_tarnel = std::make_unique<TarnelMsgHandle>(
        m_info, m_links.tarnel ? m_links.tarnel : TarnelMsgHandle::DefaultLinkFactory(), m_timings.tarnel);
    RegisterWith(m_tarnel.get());
    CBuildMsgToSever::BuildTarnelConnectReq(E_MODULE_BRIMLE, m_info.GetUserZqId());

    m_brimle = std::make_unique<BrimleMsgHandle>(
        m_info, m_links.brimle ? m_links.brimle : BrimleMsgHandle::DefaultLinkFactory());
    RegisterWith(m_brimle.get());
    // A missing link is logged and does not end the start-up: the client handle below is still
    // created.
    if (!m_brimle->HasLink())
        qWarning().noquote() << "BrimleMsghandlePointer Init Fail";
    m_brimle->ConnectBrimleSever();

    m_client = std::make_unique<CZqClientMsgHandle>(m_info, m_links.clientEndpoint, m_timings.clientLink);
    RegisterWith(m_client.get());
    // Connected before the search for the client window begins, so a signal raised during the
    // search is not missed. Passing this as the context object makes Qt drop the connection when
    // this object is destroyed, which keeps the lambda from using a dead pointer.
    connect(m_client.get(), &CZqClientMsgHandle::ZqClientGone, this, [this] {
        if (m_view)
            m_view->CloseBrimle();
    });
    m_client->FindZqClientWindow(m_info.GetUserZqId());
    return true;
}

void CZqBrimleBll::SendUserStateMsg(int state)
{
    CBuildMsgToSever::BuildChangeUserStatusReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId(), eONLINESTATUS_PRO(state));
}

void CZqBrimleBll::SendGetBrimleUserMsg()
{
    // An empty list means there is nobody to look up, and no request is sent.
    if (m_pendingIds.isEmpty())
        return;
    const QStringList ids = m_pendingIds;
    // Emptying the list is what allows the next batch: HandleUserAddRoomNotify starts the timer
    // when the list grows to one entry. If the ids stayed, later joins would not start it again.
    m_pendingIds.clear();
    CBuildMsgToSever::BuildGetBrimleUserInfoReq(E_MODULE_ROOMUSERS, quint32(m_info.GetRoomId()),
                                                m_info.GetUserZqId(), ids);
}

// ---- start-up sequences ------------------------------------------------

QList<CZqBrimleBll::Step> CZqBrimleBll::StepsOf(Sequence kind) const
{
    // The room and the own id are copied into the lambdas, because most of these run from the
    // timer after this method has returned. The number in each step is the wait between the step
    // before it and this one, so a sequence begins with 0.
    const quint32 room = quint32(m_info.GetRoomId());
    const QString own = m_info.GetUserZqId();
    const int pause = m_timings.stepPauseMs;
    QList<Step> steps;
    if (kind == Sequence::RoomList) {
        steps << Step{0, [=] { CBuildMsgToSever::BuildTarnelCommonReq(E_MODULE_RECOMMENDPLAN, room, own); }}
              << Step{pause,
                      [=] { CBuildMsgToSever::BuildGetBrimleFlashInfoReq(E_MODULE_FLASHVIDEO, room, own); }}
              << Step{pause, [=] {
                          CBuildMsgToSever::BuildGetRoomRecommendListReq(E_MODULE_RECOMMENDPLAN, room, own);
                      }};
    } else if (kind == Sequence::Brimle) {
        steps << Step{0,
                      [=] {
                          if (m_view)
                              m_view->RefreshMemberPanels();
                          CBuildMsgToSever::BuildGetBrimleBaseInfoReq(E_MODULE_BRIMLE, room, own);
                      }}
              << Step{pause,
                      [=] { CBuildMsgToSever::BuildGetBrimleUserZQIDListReq(E_MODULE_ROOMUSERS, room, own); }}
              << Step{pause, [=] {
                          CBuildMsgToSever::BuildGetBrimleManagerInfoReq(E_MODULE_MANAGERTEAM, room, own);
                      }};
        // The host does not ask for role limits. With a pause of 100 ms the first three requests
        // go out at 0, 100 and 200 ms. The host's last request follows at 400 ms; other roles ask
        // for the limits at 400 ms and send the last request at 500 ms.
        int before58 = 2 * pause;
        if (m_info.GetUserRole() != kRoleHost) {
            steps << Step{2 * pause, [=] {
                              CBuildMsgToSever::BuildGetManagerRoleTypeLimitsReq(E_MODULE_BRIMLE, room, own);
                          }};
            before58 = pause;
        }
        steps << Step{before58,
                      [=] { CBuildMsgToSever::BuildGetBrimleLastPubNoteReq(E_MODULE_BRIMLE, room, own); }};
    }
    // The next sequence keeps the same distance from this one's last request.
    steps << Step{pause, [] {}};
    return steps;
}

// Starts a sequence at once if none is running. The sequences share one step list, one position
// and one timer, so a different kind has to wait in m_waiting until RunNextStep finishes the
// current one.
void CZqBrimleBll::StartSequence(Sequence kind)
{
    if (m_sequence == kind) {
        // The same connect answered again: that sequence starts anew.
        m_stepTimer.stop();
        m_sequence = Sequence::None;
        m_step = -1;
    } else if (m_sequence != Sequence::None) {
        // A kind waits at most once, so a connect answered twice while the other sequence runs
        // leads to a single run afterwards.
        if (!m_waiting.contains(kind))
            m_waiting.append(kind);
        return;
    }
    m_sequence = kind;
    // The steps are built when the sequence starts, not when it is queued, so the user's role at
    // the start decides which requests it contains.
    m_steps = StepsOf(kind);
    m_step = 0;
    RunNextStep();
}

void CZqBrimleBll::RunNextStep()
{
    // Runs steps in a row until one with a pause comes next, then leaves the rest to the timer,
    // which calls this method again. m_step already points at the step to run at that time.
    while (m_step >= 0 && m_step < m_steps.size()) {
        // Taken as a copy, so the function being run stays valid even if running it leads to
        // StartSequence, which replaces m_steps.
        const Step step = m_steps.at(m_step);
        ++m_step;
        step.run();
        if (m_step < m_steps.size()) {
            const int pause = m_steps.at(m_step).pauseBeforeMs;
            if (pause > 0) {
                m_stepTimer.start(pause);
                return;
            }
        }
    }
    // The state is cleared before a waiting sequence is started. With m_sequence still set,
    // StartSequence would see a running sequence and put the waiting one back into the queue,
    // where nothing would start it.
    m_sequence = Sequence::None;
    m_step = -1;
    m_steps.clear();
    if (!m_waiting.isEmpty())
        StartSequence(m_waiting.takeFirst());
}

// ---- dispatch ------------------------------------------------------------

void CZqBrimleBll::Forget(quint32 seq, int handle)
{
    // The handles are null until CreateMsgHandlePointer has run, and each is null again once the
    // destructor has released it, hence the checks. The default branch serves kClientHandle.
    switch (handle) {
    case kTarnelHandle:
        if (m_tarnel)
            m_tarnel->RemoveRequest(seq);
        break;
    case kBrimleHandle:
        if (m_brimle)
            m_brimle->RemoveRequest(seq);
        break;
    default:
        if (m_client)
            m_client->RemoveRequest(seq);
        break;
    }
}

bool CZqBrimleBll::OwnRoom(quint32 roomId) const
{
    return roomId == quint32(m_info.GetRoomId());
}

bool CZqBrimleBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    // One request name can appear twice: under AnswerId for the reply to the user's own request,
    // and under NoticeId for a change the server announces. The return value says that the id is
    // known here, even if the handler then drops the message as unreadable or refused.
    switch (msgId) {
    case kConnectListAnswer:
        HandleBrimleListConnect(message);
        return true;
    case AnswerId(BmqConnect):
        HandleBrimleConnectResp(message);
        return true;
    case AnswerId(BmqGetBaseInfo):
        HandleBrimleBaseInfoResp(message);
        return true;
    case AnswerId(BmqSetBaseInfo):
        HandelMsgSetRoomInfoResp(message);
        return true;
    case AnswerId(BmqSetSeting):
        HandelmsgSetRoomSetting(message);
        return true;
    case AnswerId(BmqSetUserSpeak):
        HandelMsgGetShutUpResp(message);
        return true;
    case AnswerId(BmqGetLastPubNote):
        HandelMsgBrimlePubTalkNum(message);
        return true;
    case AnswerId(BmqSetManager):
        HandelMsgSetUserRoleResp(message);
        return true;
    case AnswerId(BmqGetRoleLimits):
        HandelMsgPickUpOwnShiledSpeakType(message);
        return true;
    case AnswerId(BmqRemoveMember):
        HandelMsgRemoveCurUserFromUIResp(message);
        return true;
    case AnswerId(BmqModAlias):
        HandelMsgAlterRoomUserCardResp(message);
        return true;
    case AnswerId(BmqDissolveRoom):
        HandelMsgDissolveRoomResp(message);
        return true;
    case AnswerId(BmqChangeUserStatus):
        HandleCommonResultResp(message, "HandelMsgUserStateChangeResp Error Result=");
        return true;
    case AnswerId(BmqSetHeadPic):
        HandelMsgAlterRoomHeadPicResp(message);
        return true;
    case AnswerId(BmqPrivateMsgSent):
        HandleCommonResultResp(message, "HandlePersonalChatNotifyResp Error Result=");
        return true;
    case NoticeId(BmqSetFlashOk):
        HandelMsgRoomFlashSetedFinshedNotify(message);
        return true;
    case NoticeId(BmqSetUserSpeak):
        HandelMsgSetBanSpeakNotify(message);
        return true;
    case NoticeId(BmqSetPubNote):
        HandleBrimlePubTalkNotify(message);
        return true;
    case NoticeId(BmqSetManager):
        HandelMsgSetUserRoleNotice(message);
        return true;
    case NoticeId(BmqSetRoleLimits):
        HandelRoomRoleSettingNotify(message);
        return true;
    case NoticeId(BmqRemoveMember):
        HandelMsgRemoveCurUserFromUINotify(message);
        return true;
    case NoticeId(BmqModAlias):
        HandleModRoomUserCardNotify(message);
        return true;
    case NoticeId(BmqExitRoom):
        HandelMsgExitRoomNotify(message);
        return true;
    case NoticeId(BmqSetTips):
        HandleBrimleTipsNotify(message);
        return true;
    case NoticeId(BmqApplyJoin):
        HandelMsgBrimleAddRoomNotify(message);
        return true;
    case NoticeId(BmqChangeUserStatus):
        HandelMsgUserStateChangeNotify(message);
        return true;
    case NoticeId(BmqSetHeadPic):
        HandelMsgAlterRoomHeadPicNotify(message);
        return true;
    case NoticeId(BmqCommonNotify):
        HandleChangeRoomInfoNotify(message);
        return true;
    case BmqJoinNotice:
        HandleUserAddRoomNotify(message);
        return true;
    case kClientStatusChange:
        HandleChangeUserStateResp(message);
        return true;
    case kClientExitAnswer:
    case kClientExitChairmanAnswer:
        HandleZqClientCommonResp(msgId, message);
        return true;
    default:
        return false;
    }
}

// ---- answers ---------------------------------------------------------------

void CZqBrimleBll::HandleBrimleListConnect(const QByteArray &message)
{
    // Removed before the body is looked at, because a refusal or an unreadable answer ends the
    // pending request just as a success does.
    Forget(SeqOf(message), kTarnelHandle);
    TN_ConnectResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "TarnelSever Connect Fail";
        return;
    }
    // The start-up requests are made in the name of the own id, so an answer meant for another id
    // must not set them off.
    if (Q(body.zqid()) != m_info.GetUserZqId()) {
        qWarning().noquote() << "This Is Not My TarnelLink, ZqId=" + Q(body.zqid());
        return;
    }
    StartSequence(Sequence::RoomList);
}

void CZqBrimleBll::HandleBrimleConnectResp(const QByteArray &message)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_ConnectResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "Connect Brimle Fail";
        return;
    }
    // Both the room and the user must match. The check comes before the server time is stored, so
    // a foreign answer changes neither the clock nor the running sequence.
    if (!OwnRoom(body.roomid()) || Q(body.zqid()) != m_info.GetUserZqId()) {
        qWarning().noquote() << "This Is Not My BrimleLink, RoomId=" << body.roomid()
                             << " RespZqId=" + Q(body.zqid());
        return;
    }
    // The clock is taken when the answer arrives, not after the paced requests.
    m_info.SetServerTimeTick(MonoTick::Now());
    // The server's time and the tick stored just before it describe the same moment, so the two
    // must be set together.
    m_info.SetServerTime(body.time());
    StartSequence(Sequence::Brimle);
}

void CZqBrimleBll::HandleBrimleBaseInfoResp(const QByteArray &message)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_GetBrimleBaseInfoResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "GetBrimleBaseInfo Fail";
        return;
    }
    const BMQ_UserBrimleInfo_PRO &info = body.info();
    // Checked before the first setter, so an answer about another room leaves the record
    // untouched.
    if (!OwnRoom(info.roomid())) {
        qWarning().noquote() << "GetBrimleBaseInfo iRoomId Not Equal ClientSave, iRoomIdResp="
                             << info.roomid();
        return;
    }
    m_info.SetRoomName(Q(info.name()));
    m_info.SetRoomCreateTime(Q(info.createtime()));
    // An empty introduction keeps the one already stored, while the other fields are taken as they
    // come, empty or not.
    if (!info.abstract().empty())
        m_info.SetRoomIntro(Q(info.abstract()));
    m_info.SetRoomLevel(int(info.roomlevel()));
    m_info.SetMaxUser(int(info.maxuser()));
    m_info.SetRoomHeadPic(int(info.picture_id()));
    m_info.SetRoomPubNote(Q(info.pubnote()));
    m_info.SetRoomType(int(info.roomtype()));
    if (m_view) {
        m_view->RoomInfoChanged();
        m_view->SetRoomIcon(m_info.GetRoomHeadPic());
        m_view->SetRoomTitle(m_info.GetRoomName());
    }
    // The name and picture requests are sent with or without a view, from the values just stored
    // in the record.
    const quint32 room = quint32(m_info.GetRoomId());
    CBuildMsgToSever::BuildRoomNameUpdateReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgRoomNameUpdate, room,
                                             m_info.GetUserZqId(), m_info.GetRoomName());
    SendRoomIcon(room, quint32(m_info.GetRoomHeadPic()));
}

void CZqBrimleBll::HandelMsgSetRoomInfoResp(const QByteArray &message)
{
    // The sequence number is read first because each path below needs it, either to remove the
    // pending request or to fetch its cached copy.
    const quint32 seq = SeqOf(message);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgSetRoomInfoResp MsgError, MsgId=" << AnswerId(BmqSetBaseInfo);
        Forget(seq, kBrimleHandle);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "SetRoomInfoResp is fail";
        Forget(seq, kBrimleHandle);
        // The record was not changed, but RoomNameChanged is still called so that the view can
        // return to the stored values.
        if (m_view) {
            m_view->RoomNameChanged();
            m_view->ShowPrompt(QStringLiteral("修改资料失败"), 3);
        }
        return;
    }
    if (!m_brimle) {
        qWarning().noquote() << "g_pBrimleHandle is nullprt";
        return;
    }
    // Fetched before Forget, which removes the request with this number; in the other order there
    // would be nothing left to read. The local copy stays valid after the removal.
    const QByteArray cached = m_brimle->GetCachedRequest(seq);
    Forget(seq, kBrimleHandle);
    // Without the cached request the accepted values are unknown, so the record stays as it is
    // although the server reported success.
    if (cached.isEmpty()) {
        qWarning().noquote() << "arrMsgInfo is null";
        return;
    }
    BMQ_SetBrimleBaseInfoReq_PRO_MSG request;
    // The cached bytes are a whole message with its head, so they go through the same check and
    // parse as a message from the server.
    if (!Parse(cached, request)) {
        qWarning().noquote() << "Cach ReqMsgBody.ParseFromArray Error,MsgId=" << AnswerId(BmqSetBaseInfo);
        return;
    }
    // The record takes the edited values here, after the server has accepted them, and not when
    // the request is sent. A refused edit therefore needs no undoing.
    const BMQ_UserBrimleInfo_PRO &info = request.info();
    m_info.SetRoomName(Q(info.name()));
    m_info.SetRoomType(int(info.roomtype()));
    m_info.SetRoomPubNote(Q(info.pubnote()));
    m_info.SetRoomIntro(Q(info.abstract()));
    if (m_view)
        m_view->RoomNameChanged();
    CBuildMsgToSever::BuildRoomNameUpdateReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgRoomNameUpdate,
                                             quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                             m_info.GetRoomName());
}

void CZqBrimleBll::HandelmsgSetRoomSetting(const QByteArray &message)
{
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelmsgSetRoomSetting MsgError, MsgId=" << AnswerId(BmqSetSeting);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "set room setting is fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("群信息设置失败"), 7);
        return;
    }
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandelMsgGetShutUpResp(const QByteArray &message)
{
    const quint32 seq = SeqOf(message);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "GetShutUpResp is fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("禁言设置失败"), 7);
        return;
    }
    if (!m_brimle) {
        qWarning().noquote() << "g_pBrimleHandle is nullprt";
        return;
    }
    // The answer is read only for its result, so the member, the new speaking state and the role
    // have to come from the request that was sent. It is fetched before Forget removes it.
    const QByteArray cached = m_brimle->GetCachedRequest(seq);
    Forget(seq, kBrimleHandle);
    BMQ_SetBrimleUserSpeakReq_PRO_MSG request;
    if (cached.isEmpty()) {
        qWarning().noquote() << "arrMsgInfo is null";
        return;
    }
    if (!Parse(cached, request)) {
        qWarning().noquote() << "Cach ReqMsgBody.ParseFromArray Error,MsgId=" << AnswerId(BmqSetUserSpeak);
        return;
    }
    if (m_view)
        m_view->OnSpeakStateChanged(Q(request.dstzqid()), int(request.enbalespeak()), int(request.role()));
}

void CZqBrimleBll::HandelMsgBrimlePubTalkNum(const QByteArray &message)
{
    BMQ_GetBrimleLastPubNoteResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgBrimlePubTalkNum MsgError, MsgId=" << AnswerId(BmqGetLastPubNote);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO)
        return;
    QStringList talks;
    for (const std::string &talk : body.pubnote())
        talks << Q(talk);
    // The notes keep the order in which the server lists them. A successful answer without notes
    // hands the view an empty list.
    if (m_view)
        m_view->PubTalkSaveMsg(talks);
}

void CZqBrimleBll::HandelMsgSetUserRoleResp(const QByteArray &message)
{
    const quint32 seq = SeqOf(message);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgSetUserRoleResp MsgError, MsgId=" << AnswerId(BmqSetManager);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "Set Room User Role is fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("管理员设置失败"), 7);
        return;
    }
    if (!m_brimle) {
        qWarning().noquote() << "g_pBrimleHandle is nullprt";
        return;
    }
    // The cached request tells which member got which role; it must be read before Forget drops
    // it.
    const QByteArray cached = m_brimle->GetCachedRequest(seq);
    Forget(seq, kBrimleHandle);
    BMQ_SetManagerReq_PRO_MSG request;
    if (cached.isEmpty()) {
        qWarning().noquote() << "arrMsgInfo is null";
        return;
    }
    if (!Parse(cached, request)) {
        qWarning().noquote() << "Cach ReqMsgBody.ParseFromArray Error,MsgId=" << AnswerId(BmqSetManager);
        return;
    }
    const int role = int(request.role());
    if (m_view)
        m_view->UpdateUICurUserRoleResp(m_info.GetUserZqId(), role, Q(request.dstzqid()), RoleName(role));
    // Giving the host role to a member means that the user has handed the room over, as
    // SendTransferRoomReq of the room information dialog does. This further request then goes out
    // with the normal role; other role changes do not need it.
    if (role == kRoleHost)
        CBuildMsgToSever::BuildExitChairmanReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgExitChairman,
                                               quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                               quint32(En_BrimleNormal_PRO));
}

void CZqBrimleBll::HandelMsgPickUpOwnShiledSpeakType(const QByteArray &message)
{
    BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgPickUpOwnShiledSpeakType MsgError, MsgId="
                             << AnswerId(BmqGetRoleLimits);
        return;
    }
    // Each role in the answer replaces its stored word, and roles it does not list keep theirs.
    // The view refreshes its buttons after the loop, when all the words are in place.
    for (const BMQ_BrimleRoleTypeLimits_PRO &role : body.role())
        m_info.SetRoleTypeLimits(int(role.id()), RoleLimits{int(role.id()), role.limits()});
    if (m_view)
        m_view->RefreshRoleButtons();
    else
        qWarning().noquote() << "parent prt is null";
}

void CZqBrimleBll::HandelMsgRemoveCurUserFromUIResp(const QByteArray &message)
{
    BMQ_DiscardRoomResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgRemoveCurUserFromUIResp MsgError, MsgId="
                             << AnswerId(BmqRemoveMember);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "remove user is fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("移除用户失败"), 7);
        return;
    }
    Forget(SeqOf(message), kBrimleHandle);
    // This answer names the removed member itself, so unlike the role and speaking answers it
    // needs no cached request.
    if (m_view)
        m_view->RemoveCurUserFromUI(Q(body.dstzqid()));
}

void CZqBrimleBll::HandelMsgAlterRoomUserCardResp(const QByteArray &message)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_ModAliasResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "HandelMsgAlterRoomUserCardResp Fail, MsgId=" << AnswerId(BmqModAlias);
        return;
    }
    // Only a change of the user's own card is the user's own nick name.
    if (Q(body.dstzqid()) == m_info.GetUserZqId())
        m_info.SetUserNickName(Q(body.alias()));
    // The view is told of each accepted change, whether it concerns the user's own card or that of
    // another member.
    if (m_view)
        m_view->AlterRoomUserCardResp(Q(body.dstzqid()), Q(body.alias()),
                                      QString::number(body.roomversion()));
}

void CZqBrimleBll::HandelMsgDissolveRoomResp(const QByteArray &message)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body) || body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "HandelMsgDissolveRoomResp Fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("解散群失败"), 3);
        return;
    }
    // Success does not close the window here; it sends the exit request for this room, with an
    // empty member id.
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgExitRoom,
                                           quint32(m_info.GetRoomId()), m_info.GetUserZqId(), QString());
}

// Serves the answers that lead to nothing but a log line: the status change and the sent private
// message. The words passed in begin the log line, so the two can be told apart.
void CZqBrimleBll::HandleCommonResultResp(const QByteArray &message, const char *errorWords)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << errorWords << "(body does not parse)";
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO)
        qWarning().noquote() << errorWords << int(body.result());
}

void CZqBrimleBll::HandelMsgAlterRoomHeadPicResp(const QByteArray &message)
{
    const quint32 seq = SeqOf(message);
    BMQ_CommonResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgAlterRoomHeadPicResp MsgError, MsgId=" << AnswerId(BmqSetHeadPic);
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "Alter room Headpic fail";
        if (m_view)
            m_view->ShowPrompt(QStringLiteral("修改头像失败"), 7);
        return;
    }
    if (!m_brimle) {
        qWarning().noquote() << "g_pBrimleHandle is nullprt";
        return;
    }
    // The room id and the picture number are taken from the request that was sent, read before
    // Forget removes it.
    const QByteArray cached = m_brimle->GetCachedRequest(seq);
    Forget(seq, kBrimleHandle);
    BMQ_SetBrimleHeadPicReq_PRO_MSG request;
    if (cached.isEmpty()) {
        qWarning().noquote() << "arrMsgInfo is null";
        return;
    }
    if (!Parse(cached, request)) {
        qWarning().noquote() << "Cach ReqMsgBody.ParseFromArray Error,MsgId=" << AnswerId(BmqSetHeadPic);
        return;
    }
    ChangeRoomPicture(request.id(), request.picture_id());
}

void CZqBrimleBll::SendRoomIcon(quint32 roomId, quint32 picture)
{
    CBuildMsgToSever::BuildRoomIconUpdateReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgRoomIconUpdate, roomId,
                                             picture, m_info.GetUserZqId());
}

// Shared by the answer to the user's own change and by the server's notice. Because the picture is
// stored in the record here, a notice that follows the user's own change finds the same number and
// stops, and the view is not updated twice.
void CZqBrimleBll::ChangeRoomPicture(quint32 roomId, quint32 picture)
{
    SendRoomIcon(roomId, picture);
    m_info.SetRoomHeadPic(int(picture));
    if (m_view) {
        m_view->RoomPictureChanged();
        m_view->SetRoomIcon(int(picture));
    }
}

// ---- notices ---------------------------------------------------------------

void CZqBrimleBll::HandelMsgRoomFlashSetedFinshedNotify(const QByteArray &message)
{
    BMQ_SetBrimleFlashOKReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgRoomFlashSetedFinshedNotify MsgError, MsgId="
                             << NoticeId(BmqSetFlashOk);
        return;
    }
    if (m_view)
        m_view->LoadRoomFlash(body.lotteryid(), body.flashid());
}

void CZqBrimleBll::HandelMsgSetBanSpeakNotify(const QByteArray &message)
{
    BMQ_SetBrimleUserSpeakReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgSetBanSpeakNotify MsgError, MsgId=" << NoticeId(BmqSetUserSpeak);
        return;
    }
    // A notice without srczqid is not shown, but its request is still removed below.
    if (!body.srczqid().empty() && m_view)
        m_view->HandleBanSpeakNotice(int(body.enbalespeak()), Q(body.dstzqid()), int(body.role()),
                                     Q(body.srczqid()));
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandleBrimlePubTalkNotify(const QByteArray &message)
{
    BMQ_SetBrimlePubNoteReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandleBrimlePubTalkNotify MsgError, MsgId=" << NoticeId(BmqSetPubNote);
        return;
    }
    if (m_view)
        m_view->OnPubTalkNotify(Q(body.pubnote()));
}

void CZqBrimleBll::HandelMsgSetUserRoleNotice(const QByteArray &message)
{
    BMQ_SetManagerReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgSetUserRoleNotice MsgError, MsgId=" << NoticeId(BmqSetManager);
        return;
    }
    // An absent role, or one the enum does not define (kept aside by the parser), would read as 0,
    // the host: the member keeps the role it has.
    if (!body.has_role()) {
        qWarning().noquote() << "HandelMsgSetUserRoleNotice: no defined role for" << Q(body.dstzqid())
                             << ", the role stays";
        Forget(SeqOf(message), kBrimleHandle);
        return;
    }
    const int role = int(body.role());
    // The record holds one host id, so a new host replaces the previous one. For other roles the
    // change goes to the view alone.
    if (role == kRoleHost)
        m_info.SetHostZqId(Q(body.dstzqid()));
    if (m_view)
        m_view->UpdateUICurUserRoleNotify(Q(body.srczqid()), role, Q(body.dstzqid()), RoleName(role));
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandelRoomRoleSettingNotify(const QByteArray &message)
{
    BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelRoomRoleSettingNotify MsgError, MsgId=" << NoticeId(BmqSetRoleLimits);
        return;
    }
    // Read before the loop overwrites the words. Comparing the own role's word before and after
    // limits the prompt to changes that affect the user: a change from 15 to 7 for the own role
    // shows it, a change to another role's word does not.
    const quint32 before = m_info.GetRoleTypeLimits(m_info.GetUserRole()).limits;
    for (const BMQ_BrimleRoleTypeLimits_PRO &role : body.role())
        m_info.SetRoleTypeLimits(int(role.id()), RoleLimits{int(role.id()), role.limits()});
    const quint32 after = m_info.GetRoleTypeLimits(m_info.GetUserRole()).limits;
    if (before != after && m_view)
        m_view->ShowPrompt(QStringLiteral("您的权限已发生变更！"), 3);
    // The buttons are refreshed even when the own word stayed the same.
    if (m_view)
        m_view->RefreshRoleButtons();
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandelMsgRemoveCurUserFromUINotify(const QByteArray &message)
{
    Forget(SeqOf(message), kBrimleHandle);
    BMQ_DiscardRoomReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgRemoveCurUserFromUINotify MsgError, MsgId="
                             << NoticeId(BmqRemoveMember);
        return;
    }
    const QString own = m_info.GetUserZqId();
    // For the user who did the removing, the answer to the request already takes the member out of
    // the view in HandelMsgRemoveCurUserFromUIResp, so the notice has nothing to add. This test
    // comes first; the code below can then assume that somebody else did it.
    if (Q(body.srczqid()) == own) {
        qInfo().noquote() << "MySelf Throw Other People";
        return;
    }
    // Another member was removed: one entry leaves the view and the room stays open. Past this
    // point the removed member is the user.
    if (Q(body.dstzqid()) != own) {
        if (m_view)
            m_view->RemoveCurUserFromUI(Q(body.dstzqid()));
        return;
    }
    // The user was removed: the member table is emptied on disk before ZqClient ends the program.
    if (m_db.clearUserList)
        m_db.clearUserList();
    // An unset function is skipped. A flush that does not finish in time is logged, and the
    // shutdown goes on, so the wait is bounded by exitFlushMs.
    if (m_db.flush && !m_db.flush(m_timings.exitFlushMs))
        qWarning().noquote() << "the member table was not on disk within" << m_timings.exitFlushMs << "ms";
    // ZqClient reads the remover at 4 and the removed (own) id at 16.
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_MAINWINDOW, CBuildMsgToSever::kMsgRemovedFromRoom,
                                           quint32(m_info.GetRoomId()), Q(body.srczqid()), own);
    if (m_view)
        m_view->CloseBrimle();
}

void CZqBrimleBll::HandleModRoomUserCardNotify(const QByteArray &message)
{
    BMQ_ModAliasResp_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandleModRoomUserCardNotify MsgError, MsgId=" << NoticeId(BmqModAlias);
        return;
    }
    // The body carries its own room id, so a notice for another room is dropped. The view is
    // updated through the same call as after the user's own change.
    if (OwnRoom(body.roomid()) && m_view)
        m_view->AlterRoomUserCardResp(Q(body.dstzqid()), Q(body.alias()),
                                      QString::number(body.roomversion()));
}

void CZqBrimleBll::HandelMsgExitRoomNotify(const QByteArray &message)
{
    BMQ_DiscardRoomReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgExitRoomNotify MsgError, MsgId=" << NoticeId(BmqExitRoom);
        return;
    }
    const QString member = Q(body.srczqid());
    if (m_view) {
        // The prompt is built before the member is removed, because the card in it is looked up in
        // the view's member data. The two-argument arg() fills both places in one pass, so a card
        // that itself contains %2 is shown as it is.
        m_view->ShowPrompt(
            QStringLiteral("用户%1(%2)退出该群!").arg(m_view->GetRoomUserInfo(member).roomCard, member), 2);
        m_view->RemoveCurUserFromUI(member);
    }
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandleBrimleTipsNotify(const QByteArray &message)
{
    BMQ_SetTipsReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandleBrimleTipsNotify MsgError, MsgId=" << NoticeId(BmqSetTips);
        return;
    }
    if (m_view)
        m_view->ShowTipsAir(Q(body.tipsinfo()));
}

void CZqBrimleBll::HandelMsgBrimleAddRoomNotify(const QByteArray &message)
{
    BMQ_ApplyBrimlereq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "MsgBody Parse Fail, MsgId=" << NoticeId(BmqApplyJoin);
        return;
    }
    // The application is not decided here; the applicant's id and text are passed on together with
    // the room and the own id.
    CBuildMsgToSever::BuildJoinApplicationReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgJoinApplication,
                                              quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                              Q(body.zqid()), Q(body.info()));
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandelMsgUserStateChangeNotify(const QByteArray &message)
{
    BMQ_ChangeUserStatusReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgUserStateChangeNotify MsgError, MsgId="
                             << NoticeId(BmqChangeUserStatus);
        return;
    }
    if (m_view)
        m_view->UpdateUserState(Q(body.zqid()), int(body.stauts()));
    Forget(SeqOf(message), kBrimleHandle);
}

void CZqBrimleBll::HandelMsgAlterRoomHeadPicNotify(const QByteArray &message)
{
    BMQ_SetBrimleHeadPicReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandelMsgAlterRoomHeadPicNotify MsgError, MsgId=" << NoticeId(BmqSetHeadPic);
        return;
    }
    // The picture is already the stored one, for instance because the answer to the user's own
    // change set it, so the icon request and the view update are spared.
    if (int(body.picture_id()) == m_info.GetRoomHeadPic())
        return;
    ChangeRoomPicture(body.id(), body.picture_id());
}

void CZqBrimleBll::HandleChangeRoomInfoNotify(const QByteArray &message)
{
    BMQ_SetBrimleBaseInfoReq_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "Cach ReqMsgBody.ParseFromArray Error,MsgId=" << NoticeId(BmqCommonNotify);
        return;
    }
    // Only a notice that carries the information of this room changes it.
    if (!body.has_info() || !OwnRoom(body.info().roomid())) {
        qWarning().noquote() << "HandleChangeRoomInfoNotify: no information of room" << m_info.GetRoomId()
                             << ", nothing changed";
        return;
    }
    const BMQ_UserBrimleInfo_PRO &info = body.info();
    // Compared before the record is overwritten, because afterwards the two names would be equal
    // and a change could not be noticed. The name request goes out only for a real change, while
    // the fields below are stored each time.
    if (Q(info.name()) != m_info.GetRoomName()) {
        m_info.SetRoomName(Q(info.name()));
        CBuildMsgToSever::BuildRoomNameUpdateReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgRoomNameUpdate,
                                                 quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                                 m_info.GetRoomName());
    }
    m_info.SetRoomType(int(info.roomtype()));
    m_info.SetRoomPubNote(Q(info.pubnote()));
    m_info.SetRoomIntro(Q(info.abstract()));
    if (m_view)
        m_view->RoomNameChanged();
}

void CZqBrimleBll::HandleUserAddRoomNotify(const QByteArray &message)
{
    BMQ_JoinBrimleNotify_PRO_MSG body;
    if (!Parse(message, body)) {
        qWarning().noquote() << "HandleUserAddRoomNotify Msg Parse Error, MsgId=" << BmqJoinNotice;
        return;
    }
    CRoomUserBaseInfo user;
    user.userId = Q(body.zqid());
    user.version = body.version();
    user.cardModCond = int(body.cardmodcond());
    // The member appears at once with the few fields the notice carries. The rest is asked for by
    // SendGetBrimleUserMsg when the batch window closes.
    if (m_view)
        m_view->AddRoomUser(user);
    m_pendingIds.append(user.userId);
    // The first id of a batch starts the timer and later ones do not extend it. With a window of
    // 1000 ms, joins at 0, 300 and 900 ms end in one request with three ids at 1000 ms. Restarting
    // the timer on each join would let a steady stream of joins put the request off without end.
    if (m_pendingIds.size() == 1)
        m_joinTimer.start(m_timings.joinBatchMs);
}

// ---- ZqClient's messages ---------------------------------------------------

void CZqBrimleBll::HandleChangeUserStateResp(const QByteArray &message)
{
    ByteReader body = ClientBody(message);
    const quint32 room = body.U32(0);
    const quint32 state = body.U32(4);
    if (!body.Ok())
        return; // the link checked the size; never reached
    // A status message for another room must change neither the record nor what the server is
    // told.
    if (!OwnRoom(room)) {
        qWarning().noquote() << "MsgBody Check Error, RoomID=[" << room << "] NoExist";
        return;
    }
    // The new state comes from the client, so it is stored in the record, reported to the server
    // and shown in the view under the own id, without waiting for the server's answer. A refusal
    // is merely logged by HandleCommonResultResp.
    m_info.SetUserState(int(state));
    SendUserStateMsg(int(state));
    if (m_view)
        m_view->UpdateUserState(m_info.GetUserZqId(), int(state));
}

void CZqBrimleBll::HandleZqClientCommonResp(quint32 msgId, const QByteArray &message)
{
    Forget(SeqOf(message), kClientHandle);
    ByteReader body = ClientBody(message);
    // The room id is the second 32-bit field in this body, whereas the status message has it
    // first.
    const quint32 room = body.U32(4);
    if (!body.Ok())
        return;
    if (!OwnRoom(room)) {
        qWarning().noquote() << "MsgBody Check Error, RoomID=[" << room << "] NoExist";
        return;
    }
    // Both exit answers remove their pending request above. The answer that belongs to giving up
    // the host role ends here, and the room stays open.
    if (msgId != kClientExitAnswer)
        return;
    qInfo().noquote() << "Brimle DisMiss Or Exit by Self";
    if (m_view)
        m_view->CloseBrimmle();
}
