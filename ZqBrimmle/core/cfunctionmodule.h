#pragma once

#include "cmodulerouter.h"
#include "functionmoduleid.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>

/** @brief Timing of a feature module; tests shorten it. */
struct FunctionModuleTimings
{
    int queueTickMs = 100; ///< period of the queue tick while no backlog waits
    int maxPerTick = 50;   ///< most messages one tick hands to the module (at most kMaxMessagesPerTick)
};

/**
 * @brief The base of every feature module (the logic objects whose names end
 * in Bll): it registers with the handles its answers come through, queues
 * every message it receives and handles them on its queue tick on the GUI
 * thread, dispatching by message id to the derived module.
 *
 * A tick hands the module the messages waiting, up to kMaxMessagesPerTick,
 * so that each tick stays a short slice of the GUI thread; while more wait,
 * the next tick follows at once, after the events queued meanwhile, so a
 * room that sends faster than one message per period never falls behind for
 * good. The queue holds at most kMaxQueuedMessages: a message arriving at a
 * full queue is dropped, the first with a log line and the count when the
 * queue takes messages again.
 *
 * The queue may be filled from any thread; the tick runs on the thread the
 * module lives on. At destruction the module withdraws its own slots, so a
 * handle never calls it afterwards. A handler that opens a modal prompt is
 * not re-entered by the module's own next tick; the queue keeps its order.
 */
class CFunctionModule : public QObject
{
    Q_OBJECT

public:
    /** @brief Most messages one tick hands to the module. */
    static constexpr int kMaxMessagesPerTick = 50;
    /** @brief Most messages waiting in a module's queue. */
    static constexpr int kMaxQueuedMessages = 10000;

    /**
     * @param module the module number the module registers and sends under
     * @param owner the module's window (not owned; may be null)
     * @param routers the handles to register with; null entries (a handle not created yet) are skipped
     */
    CFunctionModule(_FUNCTION_MODULE_ID_ module, void *owner, const QList<CModuleRouter *> &routers,
                    const FunctionModuleTimings &timings = FunctionModuleTimings(),
                    QObject *parent = nullptr);
    ~CFunctionModule() override;

    /** @brief The receive callback registered with each handle; a null context does nothing. */
    static void ReceiveMsgCallback(void *context, QByteArray message);

    /**
     * @brief Appends @p message to the queue unless it is empty or null, or
     * the queue is full (then it is dropped). Any thread.
     */
    void HandleBllEvent(const QByteArray &message);

    /** @brief Registers with @p router (again), replacing its slot of this module number. */
    void RegisterWith(CModuleRouter *router);

    _FUNCTION_MODULE_ID_ ModuleId() const { return m_module; }
    void *Owner() const { return m_owner; }
    int QueuedCount() const;
    bool IsDispatching() const { return m_dispatching; }

public slots:
    /**
     * @brief One tick: dispatches the queued messages in order, at most
     * kMaxMessagesPerTick; with more waiting, the next tick follows at once.
     */
    void OnQueueTick();

protected:
    /**
     * @brief Handles one message (22-byte head and body, already checked);
     * false when the module does not handle @p msgId.
     */
    virtual bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) = 0;
    /** @brief Words of the line logged for every dispatched message. */
    virtual const char *RecvLogWords() const { return "ZqBrimleRecvMsg MsgId="; }
    /** @brief Words of the line logged for an id the module does not handle. */
    virtual const char *UnknownIdLogWords() const { return "RespMsgId Error,MsgId="; }

private:
    /** Checks and dispatches one message; false when a handler ended the module. */
    bool DispatchOne(const QByteArray &message);
    void SetTickPeriod(int ms);

    const _FUNCTION_MODULE_ID_ m_module;
    void *const m_owner;
    const int m_tickMs;
    const int m_maxPerTick;
    QList<QPointer<CModuleRouter>> m_routers;
    mutable QMutex m_queueLock;
    QList<QByteArray> m_queue; // guarded by m_queueLock
    int m_dropped = 0;         // messages dropped since the queue was last full; guarded by m_queueLock
    QTimer m_queueTimer;
    bool m_dispatching = false;
};
