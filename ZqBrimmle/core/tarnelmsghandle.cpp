#include "tarnelmsghandle.h"

#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BaseClass/utility.h"
#include "TarnelDll/tarneldll.h"
#include "roommsgbinding.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<TarnelMsgHandle *> g_tarnelHandle{nullptr};

// Answers to these carry only a result; the module reads the request back.
QSet<quint32> TarnelCachedIds()
{
    return {RoomMsg::TnSetVipPlans, RoomMsg::TnSetFlashInfo};
}

} // namespace

TarnelLinkFactory TarnelMsgHandle::DefaultLinkFactory()
{
    return []() -> std::unique_ptr<ITarnelLinkPort> {
        return std::make_unique<TarnelLinkAdapter<TarnelDll>>(std::make_unique<TarnelDll>());
    };
}

TarnelMsgHandle::TarnelMsgHandle(const ZqRoomBaseInfo &info, const TarnelLinkFactory &factory,
                                 const TarnelMsgHandleTimings &timings, QObject *parent)
    : CRoomMsgHandle(QStringLiteral("TarnelMsgHandle"), TarnelCachedIds(), parent), m_info(info),
      m_timings(timings)
{
    g_tarnelHandle.store(this);
    connect(&m_scanTimer, &QTimer::timeout, this, &TarnelMsgHandle::ScanUnanswered);
    m_scanTimer.start(m_timings.scanMs);
    CreateDllObject(factory);
}

TarnelMsgHandle::~TarnelMsgHandle()
{
    m_scanTimer.stop();
    TarnelMsgHandle *self = this;
    g_tarnelHandle.compare_exchange_strong(self, nullptr);
    m_link.reset();
}

TarnelMsgHandle *TarnelMsgHandle::Instance()
{
    return g_tarnelHandle.load();
}

void TarnelMsgHandle::CreateDllObject(const TarnelLinkFactory &factory)
{
    if (factory)
        m_link = factory();
    if (!m_link) {
        qWarning().noquote() << "Create TarnelDllObj Fail";
        return;
    }
    m_link->RegisterMsgFilter(this, &TarnelMsgHandle::OnLinkAnswer);
    m_link->SetUserZqId(m_info.GetUserZqId());
    const QString address = m_info.GetTarnelIP();
    const int port = m_info.GetTarnelPort();
    if (Utility::ParseIPv4Address(address) && port > 0 && port <= 0xFFFF) {
        m_link->SetSeverIPAndPort(address, port);
        m_link->ConnectTcp();
    } else {
        qWarning() << "Connect Tarnel Error, IP =" << address << " Port=" << port;
    }
}

void TarnelMsgHandle::OnLinkAnswer(void *context, unsigned int seq, const QByteArray &message)
{
    if (!context)
        return;
    // The link's buffer is lent for the call; the entry takes a copy that shares it.
    QByteArray answer = message;
    static_cast<TarnelMsgHandle *>(context)->PushMsgRespFromTarnelDll(seq, answer);
}

void TarnelMsgHandle::IEntryObjMsg2Handler(unsigned int module, QByteArray message, int msgId)
{
    if (message.isEmpty()) {
        qWarning().noquote() << "Msg From UI'Head is NULL";
        return;
    }
    qInfo().noquote() << "SendMsg From ZqCLientMsgHandle, MsgId=" << msgId;
    if (!StampRequest(module, message, quint32(msgId)))
        return;
    if (m_link)
        m_link->IEntryObjMsgHandler(message);
}

void TarnelMsgHandle::PushMsgRespFromTarnelDll(unsigned int &seq, QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning().noquote() << "Msg From Tarnel Is Empty";
        return;
    }
    RoomMessageCheck::Head head;
    if (!RoomMessageCheck::Check(message, &head, "TarnelMsgHandle"))
        return;
    RouteAnswer(seq, message, head.msgId);
}

void TarnelMsgHandle::ScanUnanswered()
{
    // Forget reports of requests that have gone.
    for (auto it = m_reportedStale.begin(); it != m_reportedStale.end();)
        it = MappedModule(*it) < 0 ? m_reportedStale.erase(it) : std::next(it);
    // Unanswered requests are reported once each; they are neither resent nor
    // forgotten, so a late answer still reaches its module.
    QList<quint32> stale;
    if (!m_cache.CheckTimeout(m_timings.staleMs, &stale, 0))
        return;
    for (quint32 seq : qAsConst(stale)) {
        if (m_reportedStale.contains(seq) || MappedModule(seq) < 0)
            continue;
        m_reportedStale.insert(seq);
        qWarning().noquote() << "TarnelMsgHandle: request seq" << seq << "has no answer after"
                             << m_timings.staleMs << "ms";
    }
}
