#pragma once

#include "functionmoduleid.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

/** @brief A module's receive callback: (the module's owner pointer, the message). */
using PFN_MODULE_CALLBACK = void (*)(void *owner, QByteArray message);

/**
 * @brief The module table of a message handle: 21 slots of {owner,
 * callback}, registration, owner-checked withdrawal and routing to a slot.
 *
 * The table is read and written under one lock, and no callback is called
 * while it is held, so a callback may register or withdraw. Every routed
 * message is checked (head present, body within the bytes) before a module
 * sees it.
 */
class CModuleRouter : public QObject
{
    Q_OBJECT

public:
    /** @brief @p logName begins the handle's log lines, e.g. "BrimleMsgHandle". */
    explicit CModuleRouter(const QString &logName, QObject *parent = nullptr);
    ~CModuleRouter() override;

    /**
     * @brief Puts @p owner and @p callback into the slot of @p module,
     * replacing an earlier pair. A number outside 0 to 20 is logged and
     * changes nothing.
     */
    bool RegisterMsgFilter(_FUNCTION_MODULE_ID_ module, void *owner, PFN_MODULE_CALLBACK callback);
    /** @brief Empties the slot of @p module when @p owner holds it; another owner's slot stays. */
    bool UnregisterMsgFilter(_FUNCTION_MODULE_ID_ module, void *owner);
    /** @brief The owner in the slot of @p module, or null. */
    void *SlotOwner(int module) const;

    QString LogName() const { return m_logName; }

protected:
    /**
     * @brief Hands a copy of @p message to the module of @p module: 0 means 1;
     * an empty slot falls back to slot 1; with that empty too, or with a number
     * outside 0 to 20, or a message that fails the check, nothing is called.
     * Returns the module reached, or -1.
     */
    int RouteToModule(long long module, const QByteArray &message);

private:
    struct Slot
    {
        void *owner = nullptr;
        PFN_MODULE_CALLBACK callback = nullptr;
    };

    const QString m_logName;
    mutable QMutex m_slotLock;
    Slot m_slots[kModuleSlotCount];
};
