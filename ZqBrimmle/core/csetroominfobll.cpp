/*
 * Loads a room's three settings from the server, keeps a working copy beside the last values the
 * server reported, and sends edits and member actions back. The constructor asks for the settings;
 * the answer enters through DispatchModuleMsg and fills both copies before the view is told to
 * refresh. The dialog then edits the working copy through the setters, and SendRoomSettingReq
 * compares what it is handed with the server copy to decide whether a request is needed. The
 * member actions store nothing here: each builds at most one request from its arguments and the
 * room record.
 */
#include "csetroominfobll.h"

#include "cbuildmsgtosever.h"
#include "isetroominfoview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

// The role, manager count, member limit and own id are copied at this moment, so a later change of
// the room record does not reach them; the send methods read the record again. The record is held
// by reference and must outlive this object.
CSetRoomInfoBll::CSetRoomInfoBll(ZqRoomBaseInfo &info, ISetRoomInfoView *view,
                                 const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                                 QObject *parent)
    : CFunctionModule(E_MODULE_SETROOMINFO, view, routers, timings, parent), m_info(info), m_view(view),
      m_ownRole(info.GetUserRole()), m_managerCount(info.GetManagerCount()), m_memberLimit(info.GetMaxUser()),
      m_ownId(info.GetUserZqId())
{
    CBuildMsgToSever::BuildGetBrimleSetingReq(E_MODULE_SETROOMINFO, quint32(m_info.GetRoomId()), m_ownId);
}

CSetRoomInfoBll::~CSetRoomInfoBll() = default;

bool CSetRoomInfoBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kSettingAnswer)
        return false;
    HandelMsgInitRoomBaseSettingInfo(message);
    return true;
}

void CSetRoomInfoBll::HandelMsgInitRoomBaseSettingInfo(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    BMQ_GetBrimleSetingResp_PRO_MSG answer;
    // The body is parsed only after the head check has passed, and no setting is written until
    // both succeed, so an unreadable message leaves the working and server values as they were.
    if (!RoomMessageCheck::Check(message, &head, "HandelMsgInitRoomBaseSettingInfo") ||
        !RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "HandelMsgInitRoomBaseSettingInfo->"
                             << "ParseFromArray Is Fail ->MsgId:" << head.msgId;
        return;
    }
    if (answer.result() != 0) {
        qWarning().noquote() << "Init Room Info resp is fail";
        return;
    }
    // A field the server left out, or sent with a value the schema does not know (kept aside
    // by the parser), leaves that setting at its default.
    m_identity = answer.has_identity() ? int(answer.identity()) : kDefaultIdentity;
    m_visit = answer.has_visit() ? int(answer.visit()) : kDefaultVisit;
    m_cardRule = answer.has_enableupdate() ? int(answer.enableupdate()) : kDefaultCardRule;
    // The server copy takes the values after the defaults were filled in. If the server leaves out
    // the visitor rule, both copies become 2, and handing 2 back counts as unchanged.
    m_serverIdentity = m_identity;
    m_serverVisit = m_visit;
    m_serverCardRule = m_cardRule;
    if (m_view)
        m_view->UpdateSettedPage();
}

void CSetRoomInfoBll::SendRoomSettingReq(int identity, int visit, int cardRule)
{
    // One differing value is enough to go on, and the request then carries all three. Until the
    // first good answer the server copy holds the defaults, so 0, 2, 0 sends nothing.
    if (identity == m_serverIdentity && visit == m_serverVisit && cardRule == m_serverCardRule)
        return;
    // The enum casts below accept whatever int they are given, so the ranges are checked first.
    // One value outside its enum stops the whole request.
    if (!e_IdentityCheckType_PRO_IsValid(identity) || !e_VisitType_PRO_IsValid(visit) ||
        !e_BOOLType_PRO_IsValid(cardRule)) {
        qWarning().noquote() << "SendRoomSettingReq: setting out of range, nothing sent:" << identity << visit
                             << cardRule;
        return;
    }
    CBuildMsgToSever::BuildSetBrimleSetingReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()),
                                              m_info.GetUserZqId(), e_IdentityCheckType_PRO(identity),
                                              e_VisitType_PRO(visit), e_BOOLType_PRO(cardRule));
}

void CSetRoomInfoBll::SendSetUserRoleReq(const QString &memberId, int role)
{
    if (!e_BrimleRolesType_PRO_IsValid(role)) {
        qWarning().noquote() << "SendSetUserRoleReq: unknown role, nothing sent:" << role;
        return;
    }
    CBuildMsgToSever::BuildSetManagerReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                         memberId, e_BrimleRolesType_PRO(role));
}

void CSetRoomInfoBll::SendTransferRoomReq(const QString &memberId)
{
    // The role is read from the room record at the call, not from m_ownRole, so the request stops
    // as soon as the record no longer says host. Apart from this check it is the role change
    // request with the role fixed to host.
    if (m_info.GetUserRole() != En_BrimleHost_PRO)
        return;
    CBuildMsgToSever::BuildSetManagerReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                         memberId, En_BrimleHost_PRO);
}

void CSetRoomInfoBll::SendDeleteUserReq(const QString &memberId)
{
    CBuildMsgToSever::BuildDiscardRoomUserReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()),
                                              m_info.GetUserZqId(), memberId);
}

void CSetRoomInfoBll::SendAlterUserCardReq(const QString &memberId, const QString &card)
{
    CBuildMsgToSever::BuildModAliasReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                       memberId.simplified().toHtmlEscaped(), card);
}

void CSetRoomInfoBll::SendLookUserInfoReq(const QString &memberId)
{
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_MAINWINDOW, CBuildMsgToSever::kMsgShowUserInfo,
                                           quint32(m_info.GetRoomId()), m_info.GetUserZqId(), memberId);
}

bool CSetRoomInfoBll::CanRemoveMembers() const
{
    // Tests one bit of the role's word: 9 (binary 1001) contains 8 and gives true, 7 (binary 0111)
    // does not and gives false.
    return (m_info.GetRoleTypeLimits(m_info.GetUserRole()).limits & kRemoveMemberBit) != 0;
}

QString CSetRoomInfoBll::RoomTypeText(int roomType)
{
    switch (roomType) {
    case 0:
        return QStringLiteral("彩票");
    case 1:
        return QStringLiteral("朋友·同事");
    case 2:
        return QStringLiteral("游戏");
    case 3:
        return QStringLiteral("兴趣爱好");
    default:
        return QString();
    }
}
