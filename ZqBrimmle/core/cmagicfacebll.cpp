#include "cmagicfacebll.h"

#include "cbuildmsgtosever.h"
#include "imagicfaceview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

namespace {

constexpr quint32 kPositionPublic = 0;

} // namespace

CMagicFaceBll::CMagicFaceBll(const ZqRoomBaseInfo &info, IMagicFaceView *view,
                             const QList<CModuleRouter *> &routers, const MagicFaceBllTimings &timings,
                             QObject *parent)
    : CFunctionModule(E_MODULE_MAGICFACE, view, routers, timings.module, parent), m_info(info), m_view(view)
{
    connect(&m_recvTimer, &QTimer::timeout, this, &CMagicFaceBll::HandleRecFlashMsg);
    m_recvTimer.start(timings.recvTickMs);
}

CMagicFaceBll::~CMagicFaceBll()
{
    m_recvTimer.stop();
}

bool CMagicFaceBll::DispatchModuleMsg(quint32, const QByteArray &message)
{
    // Everything waits in order for the player; the kind is looked at when its turn comes.
    if (m_waiting.size() >= kMaxWaiting) {
        if (m_dropped++ == 0)
            qWarning().noquote() << "magic faces: too many waiting, dropped";
        return true;
    }
    if (m_dropped > 0) {
        qWarning().noquote() << "magic faces:" << m_dropped << "dropped while too many waited";
        m_dropped = 0;
    }
    m_waiting.append(message);
    return true;
}

void CMagicFaceBll::HandleRecFlashMsg()
{
    if (m_waiting.isEmpty() || !m_view || !m_view->CheckMagicFlash())
        return;
    const QByteArray message = m_waiting.takeFirst();
    RoomMessageCheck::Head head;
    if (message.isEmpty() || !RoomMessageCheck::Check(message, &head, "HandleRecFlashMsg")) {
        qWarning().noquote() << "pMsgHead is NULL!!!";
        return;
    }
    switch (head.msgId) {
    case kMagicFaceAnswer:
        HandleMagicFaceRespMsg(message);
        break;
    case kMagicFaceNotice:
        HandleMagicFaceNotifyMsg(message);
        break;
    default:
        qWarning().noquote() << "msg id is not find: id =" << head.msgId;
        break;
    }
}

void CMagicFaceBll::SendMagicFaceMsg(const QString &name)
{
    m_resent = false;
    Send(name);
}

void CMagicFaceBll::Send(const QString &name)
{
    m_lastFace = name;
    CBuildMsgToSever::BuildMagicFaceChatMsgReq(E_MODULE_MAGICFACE, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId(), EN_CHATMSG_MAGIC_PRO, kPositionPublic,
                                               name);
}

void CMagicFaceBll::HandleMagicFaceRespMsg(const QByteArray &message)
{
    BMQ_CommonResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "BMQ_ChatMsgReq_PRO_MSG ParseFromArray error!!!";
        return;
    }
    if (answer.result() == 0)
        return;
    // One resend per face: a server that keeps refusing would otherwise be asked forever.
    if (m_resent || m_lastFace.isEmpty()) {
        qWarning().noquote() << "magic face refused again, not resent: result" << answer.result();
        return;
    }
    qWarning().noquote() << "magic face refused, sent once more: result" << answer.result();
    m_resent = true;
    Send(m_lastFace);
}

void CMagicFaceBll::HandleMagicFaceNotifyMsg(const QByteArray &message)
{
    BMQ_ChatMsgReq_PRO_MSG notice;
    if (!RoomMessageCheck::ParseBody(message, notice)) {
        qWarning().noquote() << "BMQ_ChatMsgReq_PRO_MSG ParseFromArray error!!!";
        return;
    }
    const QString sender = QString::fromStdString(notice.zqid());
    if (!m_view || !m_view->IsMyRoomChatMsg(int(notice.roomid()), sender)) {
        qWarning().noquote() << "Check MagicFlash Is Not Legal";
        return;
    }
    if (notice.msgtype() != EN_CHATMSG_MAGIC_PRO || notice.msg().empty())
        return;
    const QString name = QString::fromStdString(notice.msg());
    if (!m_view->HasFace(name)) {
        qWarning().noquote() << "magic face not in the catalogue, dropped:" << name.left(64);
        return;
    }
    m_view->ShowFaceFlash(sender, name, QString(), 2);
}
