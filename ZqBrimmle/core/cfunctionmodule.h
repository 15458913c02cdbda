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
    int queueTickMs = 100; ///< one queued message is handled per tick
};

/**
 * @brief The base of every feature module (the logic objects whose names end
 * in Bll): it registers with the handles its answers come through, queues
 * every message it receives and handles one per tick on the GUI thread,
 * dispatching by message id to the derived module.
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

    /** @brief Appends @p message to the queue unless it is empty or null. Any thread. */
    void HandleBllEvent(const QByteArray &message);

    /** @brief Registers with @p router (again), replacing its slot of this module number. */
    void RegisterWith(CModuleRouter *router);

    _FUNCTION_MODULE_ID_ ModuleId() const { return m_module; }
    void *Owner() const { return m_owner; }
    int QueuedCount() const;
    bool IsDispatching() const { return m_dispatching; }

public slots:
    /** @brief One tick: takes and dispatches at most one queued message. */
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
    const _FUNCTION_MODULE_ID_ m_module;
    void *const m_owner;
    QList<QPointer<CModuleRouter>> m_routers;
    mutable QMutex m_queueLock;
    QList<QByteArray> m_queue;
    QTimer m_queueTimer;
    bool m_dispatching = false;
};
