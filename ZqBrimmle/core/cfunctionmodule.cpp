#include "cfunctionmodule.h"

#include "roommessagecheck.h"

#include <QDebug>
#include <QMutexLocker>

CFunctionModule::CFunctionModule(_FUNCTION_MODULE_ID_ module, void *owner,
                                 const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                                 QObject *parent)
    : QObject(parent), m_module(module), m_owner(owner)
{
    for (CModuleRouter *router : routers)
        RegisterWith(router);
    connect(&m_queueTimer, &QTimer::timeout, this, &CFunctionModule::OnQueueTick);
    m_queueTimer.start(timings.queueTickMs);
}

CFunctionModule::~CFunctionModule()
{
    m_queueTimer.stop();
    for (const QPointer<CModuleRouter> &router : qAsConst(m_routers))
        if (router)
            router->UnregisterMsgFilter(m_module, this);
}

void CFunctionModule::RegisterWith(CModuleRouter *router)
{
    if (!router)
        return;
    if (!router->RegisterMsgFilter(m_module, this, &CFunctionModule::ReceiveMsgCallback))
        return;
    for (const QPointer<CModuleRouter> &known : qAsConst(m_routers))
        if (known == router)
            return;
    m_routers.append(router);
}

void CFunctionModule::ReceiveMsgCallback(void *context, QByteArray message)
{
    if (!context)
        return;
    static_cast<CFunctionModule *>(context)->HandleBllEvent(message);
}

void CFunctionModule::HandleBllEvent(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    QMutexLocker lock(&m_queueLock);
    m_queue.append(message);
}

int CFunctionModule::QueuedCount() const
{
    QMutexLocker lock(&m_queueLock);
    return m_queue.size();
}

void CFunctionModule::OnQueueTick()
{
    // A handler still running (a modal prompt) keeps the rest of the queue waiting.
    if (m_dispatching)
        return;
    QByteArray message;
    {
        QMutexLocker lock(&m_queueLock);
        if (m_queue.isEmpty())
            return;
        message = m_queue.takeFirst();
    }
    RoomMessageCheck::Head head;
    if (!RoomMessageCheck::Check(message, &head, "CFunctionModule"))
        return;
    qInfo().noquote() << RecvLogWords() << head.msgId;
    m_dispatching = true;
    QPointer<CFunctionModule> alive(this);
    const bool handled = DispatchModuleMsg(head.msgId, message);
    // A handler may end its own module (a dialog closing).
    if (!alive)
        return;
    m_dispatching = false;
    if (!handled)
        qWarning().noquote() << UnknownIdLogWords() << head.msgId;
}
