/*
 * Sends a new public notice for the room and reports it to the editor once the server confirms it.
 * SendPubTalk issues the request under this module's number, and DispatchModuleMsg passes the
 * matching answer to HandelMsgBrimlePubTalk. An answer that cannot be parsed or has a non-zero
 * result is logged and leaves the editor unnotified.
 */
#include "croompubtalkbll.h"

#include "cbuildmsgtosever.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

CRoomPubTalkBll::CRoomPubTalkBll(const ZqRoomBaseInfo &info, IRoomPubTalkView *view,
                                 const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                                 QObject *parent)
    : CFunctionModule(E_MODULE_ROOMPUBTALK, view, routers, timings, parent), m_info(info), m_view(view)
{
}

CRoomPubTalkBll::~CRoomPubTalkBll() = default;

bool CRoomPubTalkBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kPubTalkAnswer)
        return false;
    HandelMsgBrimlePubTalk(message);
    return true;
}

void CRoomPubTalkBll::SendPubTalk(const QString &text)
{
    CBuildMsgToSever::BuildSetBrimlePubNoteReq(E_MODULE_ROOMPUBTALK, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId(), text.simplified());
}

void CRoomPubTalkBll::HandelMsgBrimlePubTalk(const QByteArray &message)
{
    BMQ_CommonResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "BrimmlePubTalk Msg failed :" << kPubTalkAnswer;
        return;
    }
    if (answer.result() != 0) {
        qWarning().noquote() << "BrimmlePubTalk Msg failed result is" << answer.result();
        return;
    }
    // The answer is used only for its result, so the text comes from the editor as it stands when
    // the answer arrives.
    if (m_view)
        m_view->NotifyPubTalkChanged(m_view->GetPubTalkText());
}
