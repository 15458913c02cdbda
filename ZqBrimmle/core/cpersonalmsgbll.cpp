#include "cpersonalmsgbll.h"

#include "cbuildmsgtosever.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

CPersonalMsgBll::CPersonalMsgBll(const ZqRoomBaseInfo &info, IPersonalMsgView *view,
                                 const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                                 QObject *parent)
    : CFunctionModule(E_MODULE_PERSONALMSG, view, routers, timings, parent), m_info(info), m_view(view)
{
    CBuildMsgToSever::BuildGetVipMsgRecordNumReq(E_MODULE_PERSONALMSG, quint32(m_info.GetRoomId()),
                                                 m_info.GetUserZqId(), EN_VIPMSG_PRIVATE_PRO);
}

CPersonalMsgBll::~CPersonalMsgBll() = default;

bool CPersonalMsgBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    switch (msgId) {
    case kCountNotify:
        HandelBrimlePersonMsg(message);
        return true;
    case kMsgNumAnswer:
        RespBrimlePersonMsgNum(message);
        return true;
    default:
        return false;
    }
}

void CPersonalMsgBll::SendPersonalMsg(const QString &text, const QStringList &recipients)
{
    const quint32 room = quint32(m_info.GetRoomId());
    CBuildMsgToSever::BuildSendSelfishMessageReq(E_MODULE_PERSONALMSG, CBuildMsgToSever::kMsgSelfishMessage,
                                                 room, m_info.GetUserZqId(), text, recipients);
    CBuildMsgToSever::BuildPersonalChatNotifyReq(E_MODULE_BRIMLE, room, m_info.GetUserZqId());
}

void CPersonalMsgBll::RespBrimlePersonMsgNum(const QByteArray &message)
{
    BMQ_GetVipMsgRecordNumResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "BMQ_GetVipMsgRecordNumResp_PRO_MSG Is Fail -> MsgId:" << kMsgNumAnswer;
        return;
    }
    if (answer.result() != E_OPER_SUCCESS_PRO) {
        qWarning().noquote() << "PersonalMsg failed result is " << answer.result();
        return;
    }
    m_count = int(answer.count());
    qInfo().noquote() << "Private messages left today:" << m_count;
    if (m_view)
        m_view->SetPersonMsgNum(m_count);
}

void CPersonalMsgBll::HandelBrimlePersonMsg(const QByteArray &message)
{
    BMQ_ChatMsgCountNotifyResp_PRO_MSG notice;
    if (!RoomMessageCheck::ParseBody(message, notice))
        qWarning().noquote() << "BMQ_ChatMsgCountNotifyResp_PRO_MSG Is Fail -> MsgId:" << kCountNotify;
}
