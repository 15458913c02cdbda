/*
 * Buffers messages that may arrive on any thread and hands them, in order, to a derived module on
 * the thread the object lives on. A router calls ReceiveMsgCallback, which finds the module in the
 * context pointer and appends through HandleBllEvent. A timer drives OnQueueTick, which takes
 * messages out one at a time and has DispatchOne check and dispatch them. m_queueLock guards the
 * queue and the drop count, while m_dispatching and the timer are used on the module's own thread.
 */
#include "cfunctionmodule.h"

#include "roommessagecheck.h"

#include <QDebug>
#include <QMutexLocker>

// maxPerTick is brought into 1 to 50: 0 becomes 1, so that each tick can make progress, and 200
// becomes 50.
CFunctionModule::CFunctionModule(_FUNCTION_MODULE_ID_ module, void *owner,
                                 const QList<CModuleRouter *> &routers, const FunctionModuleTimings &timings,
                                 QObject *parent)
    : QObject(parent), m_module(module), m_owner(owner), m_tickMs(timings.queueTickMs),
      m_maxPerTick(qBound(1, timings.maxPerTick, int(kMaxMessagesPerTick))), m_queueTimer(this)
{
    for (CModuleRouter *router : routers)
        RegisterWith(router);
    m_queueTimer.setObjectName(QStringLiteral("queueTick"));
    connect(&m_queueTimer, &QTimer::timeout, this, &CFunctionModule::OnQueueTick);
    m_queueTimer.start(m_tickMs);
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
    // Registers before looking at the list, so a known router gets its slot renewed too; the list
    // holds each router once, for the destructor.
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
    bool firstDropped = false;
    int droppedBefore = 0;
    {
        QMutexLocker lock(&m_queueLock);
        if (m_queue.size() >= kMaxQueuedMessages) {
            // True only for the first drop of a run: three arrivals at a full queue raise
            // m_dropped to 3 but log once, and the next accepted message reports the 3.
            firstDropped = m_dropped++ == 0;
        } else {
            m_queue.append(message);
            droppedBefore = m_dropped;
            m_dropped = 0;
        }
    }
    // One line when the dropping begins and one when it ends, however long the flood.
    if (firstDropped)
        qWarning().noquote() << "module" << m_module << "queue holds" << kMaxQueuedMessages
                             << "messages: dropping what arrives until it drains";
    if (droppedBefore > 0)
        qWarning().noquote() << "module" << m_module << "queue takes messages again after dropping"
                             << droppedBefore;
}

int CFunctionModule::QueuedCount() const
{
    QMutexLocker lock(&m_queueLock);
    return m_queue.size();
}

void CFunctionModule::SetTickPeriod(int ms)
{
    if (m_queueTimer.interval() != ms)
        m_queueTimer.start(ms);
}

void CFunctionModule::OnQueueTick()
{
    // A handler still running (a modal prompt) keeps the rest of the queue waiting.
    if (m_dispatching)
        return;
    for (int handled = 0; handled < m_maxPerTick; ++handled) {
        QByteArray message;
        {
            // Locked only while taking, so other threads can append during a handler and a handler
            // may itself call HandleBllEvent.
            QMutexLocker lock(&m_queueLock);
            if (m_queue.isEmpty())
                break;
            message = m_queue.takeFirst();
        }
        // False means the module is gone, so not even the timer may be touched.
        if (!DispatchOne(message))
            return;
    }
    // A backlog is taken on at the next turn of the event loop, so the
    // window's own events still come between two ticks.
    SetTickPeriod(QueuedCount() > 0 ? 0 : m_tickMs);
}

bool CFunctionModule::DispatchOne(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    if (!RoomMessageCheck::Check(message, &head, "CFunctionModule"))
        return true;
    qInfo().noquote() << RecvLogWords() << head.msgId;
    m_dispatching = true;
    QPointer<CFunctionModule> alive(this);
    const bool handled = DispatchModuleMsg(head.msgId, message);
    // A handler may end its own module (a dialog closing).
    if (!alive)
        return false;
    m_dispatching = false;
    if (!handled)
        qWarning().noquote() << UnknownIdLogWords() << head.msgId;
    return true;
}
