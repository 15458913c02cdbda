/*
 * Sends broadcast tips and passes the server's replies to the compose dialog. The constructor asks
 * for the remaining count, which RespBrimleTipsNum stores and shows. SendTips remembers its text
 * because the reply is read for its result alone, and RespBrimleSendTips hands that remembered
 * text to the view.
 */
#include "ctipsairingbll.h"

#include "cbuildmsgtosever.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

CTipsAiringBll::CTipsAiringBll(const ZqRoomBaseInfo &info, ITipsAiringView *view,
                               const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                               QObject *parent)
    : CFunctionModule(E_MODULE_TIPSAIRING, view, routers, timings, parent), m_info(info), m_view(view)
{
    CBuildMsgToSever::BuildGetVipMsgRecordNumReq(E_MODULE_TIPSAIRING, quint32(m_info.GetRoomId()),
                                                 m_info.GetUserZqId(), EN_VIPMSG_TIPS_PRO);
}

CTipsAiringBll::~CTipsAiringBll() = default;

bool CTipsAiringBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    switch (msgId) {
    case kSendTipsAnswer:
        RespBrimleSendTips(message);
        return true;
    case kTipsNumAnswer:
        RespBrimleTipsNum(message);
        return true;
    default:
        return false;
    }
}

QString CTipsAiringBll::SendTips(const QString &text)
{
    // One text is kept, so a confirmation reports the text sent last.
    m_lastTips = text;
    CBuildMsgToSever::BuildSetTipsReq(E_MODULE_TIPSAIRING, quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                      text);
    return text;
}

void CTipsAiringBll::RespBrimleTipsNum(const QByteArray &message)
{
    BMQ_GetVipMsgRecordNumResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "TipsMsgNum respond failed, MsgId =" << kTipsNumAnswer;
        return;
    }
    // A refusal leaves the count as it was, which is 0 before the first good answer, and the view
    // is not called.
    if (answer.result() != E_OPER_SUCCESS_PRO)
        return;
    m_count = int(answer.count());
    qInfo().noquote() << "Tips left today:" << m_count;
    // The count is stored even without a view, and TipsNum can still return it.
    if (m_view)
        m_view->SetTipsNum(m_count);
}

void CTipsAiringBll::RespBrimleSendTips(const QByteArray &message)
{
    BMQ_CommonResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "TipsMsg respond failed:" << kSendTipsAnswer;
        return;
    }
    // Success does not lower m_count; the count changes only with an answer to the count request.
    if (answer.result() == E_OPER_SUCCESS_PRO && m_view)
        m_view->TipsSendSucceed(m_lastTips);
}
