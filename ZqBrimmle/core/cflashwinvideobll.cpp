#include "cflashwinvideobll.h"

#include "iflashvideoview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BaseClass/utility.h"
#include "BrimleListMsg.pro.pb.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

CFlashWinVideoBll::CFlashWinVideoBll(const ZqRoomBaseInfo &info, IFlashVideoView *view,
                                     const QList<CModuleRouter *> &routers,
                                     const FunctionModuleTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_FLASHVIDEO, view, routers, timings, parent), m_view(view)
{
    const QString folder = Utility::GetAppDirPath();
    QSettings ini(folder + QDir::separator() + QStringLiteral("Brimle.ini"), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    m_info.ResPrefix = folder + QStringLiteral("/resource/");
    m_info.Name = ini.value(QStringLiteral("FLASHINFO/Name"), QString()).toString();
    m_info.LogEnabled = ini.value(QStringLiteral("FLASHINFO/Log"), false).toBool();
    m_info.IP = info.GetFlashIP();
    m_info.PORT = QString::number(info.GetFlashPort());
}

CFlashWinVideoBll::~CFlashWinVideoBll() = default;

void CFlashWinVideoBll::SetFlashId(int flashId, int lotteryId)
{
    m_info.MediaId = QString::number(flashId);
    m_info.LotteryId = QString::number(lotteryId);
    FlashChoice::Set(lotteryId, flashId);
}

bool CFlashWinVideoBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kFlashInfoAnswer)
        return false;
    HandelRoomFlashResp(message);
    return true;
}

void CFlashWinVideoBll::HandelRoomFlashResp(const QByteArray &message)
{
    if (!m_view)
        return;
    RoomMessageCheck::Head head;
    TN_GetBrimleFlashInfoResp_PRO_MSG answer;
    if (!RoomMessageCheck::Check(message, &head, "HandelRoomFlashResp") ||
        !RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "HandelRoomFlashResp->"
                             << "ParseFromArray Is Fail ->MsgId:" << head.msgId;
        return;
    }
    if (answer.result() != 0) {
        qWarning().noquote() << "Get flash Info is fail";
        m_view->ShowNoFlashUI();
        return;
    }
    qInfo().noquote() << "Room Flash: lottery" << answer.lotteryid() << "Flash" << answer.flashid();
    SetFlashId(int(answer.flashid()), int(answer.lotteryid()));
    m_view->InitLoadNativeFlash();
}
