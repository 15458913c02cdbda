#include "cflashwinvideosetbll.h"

#include "cbuildmsgtosever.h"
#include "flashinfo.h"
#include "iflashvideoview.h"
#include "roommessagecheck.h"

#include "BaseClass/utility.h"
#include "BrimleListMsg.pro.pb.h"

#include <QDebug>

namespace {

constexpr int kMaxFlashId = 3;

} // namespace

CFlashWinVideoSetBll::CFlashWinVideoSetBll(IFlashVideoSetView *view, const QList<CModuleRouter *> &routers,
                                           const FunctionModuleTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_FLASHVIDEOSET, view, routers, timings, parent), m_view(view),
      m_acceptedLottery(FlashChoice::LotteryId()), m_acceptedFlash(FlashChoice::FlashId()),
      m_requestedLottery(m_acceptedLottery), m_requestedFlash(m_acceptedFlash)
{
    m_lotteries.insert(QStringLiteral("重庆时时彩"), 100);
    m_lotteries.insert(QStringLiteral("江西时时彩"), 101);
    m_lotteries.insert(QStringLiteral("新疆时时彩"), 102);
    m_lotteries.insert(QStringLiteral("天津时时彩"), 103);
    const QString folder = Utility::GetAppDirPath() + QStringLiteral("/images/FlashPreview/");
    for (const int lottery : qAsConst(m_lotteries))
        for (int flash = 0; flash <= kMaxFlashId; ++flash)
            m_previews.insert(QStringLiteral("%1%2").arg(lottery).arg(flash),
                              folder + QStringLiteral("%1.gif").arg(flash));
}

CFlashWinVideoSetBll::~CFlashWinVideoSetBll() = default;

QString CFlashWinVideoSetBll::GetPreviewPath(int lotteryId, int flashId) const
{
    return m_previews.value(QStringLiteral("%1%2").arg(lotteryId).arg(flashId));
}

int CFlashWinVideoSetBll::GetLotteryId(const QString &name) const
{
    return m_lotteries.value(name, 0);
}

void CFlashWinVideoSetBll::SetRoomFlash(quint32 roomId, const QString &userId, int lotteryId, int flashId)
{
    if (lotteryId == m_acceptedLottery && flashId == m_acceptedFlash) {
        if (m_view) {
            m_view->ApplyFlash(lotteryId, flashId);
            m_view->HideWait();
        }
        return;
    }
    m_requestedLottery = lotteryId;
    m_requestedFlash = flashId;
    m_roomId = roomId;
    m_userId = userId;
    m_awaiting = true;
    CBuildMsgToSever::BuildSetBrimleFlashInfoReq(E_MODULE_FLASHVIDEOSET, roomId, userId, quint32(lotteryId),
                                                 quint32(flashId));
}

bool CFlashWinVideoSetBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kSetFlashAnswer)
        return false;
    HandelMsgSetRoomFlashResp(message);
    return true;
}

void CFlashWinVideoSetBll::HandelMsgSetRoomFlashResp(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    TN_CommonResp_PRO_MSG answer;
    if (!RoomMessageCheck::Check(message, &head, "HandelMsgSetRoomFlashResp") ||
        !RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "HandelMsgSetRoomFlashResp->"
                             << "ParseFromArray Is Fail ->MsgId:" << head.msgId;
        if (m_view)
            m_view->HideWait();
        return;
    }
    if (!m_awaiting) {
        qWarning().noquote() << "HandelMsgSetRoomFlashResp: no choice was asked for, answer dropped";
        return;
    }
    m_awaiting = false;
    if (answer.result() != 0) {
        qWarning().noquote() << "falsh setted resp is fail";
        if (m_view)
            m_view->HideWait();
        return;
    }
    m_acceptedLottery = m_requestedLottery;
    m_acceptedFlash = m_requestedFlash;
    CBuildMsgToSever::BuildSetBrimleFlashOKReq(E_MODULE_BRIMLE, m_roomId, m_userId,
                                               quint32(m_acceptedLottery), quint32(m_acceptedFlash));
    FlashChoice::Set(m_acceptedLottery, m_acceptedFlash);
    if (!m_view) {
        qWarning().noquote() << "ParentPrt is null";
        return;
    }
    // The dialog closes in ApplyFlash; the wait ends first.
    m_view->HideWait();
    m_view->ApplyFlash(m_acceptedLottery, m_acceptedFlash);
}
