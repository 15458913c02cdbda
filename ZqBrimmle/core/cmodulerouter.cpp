#include "cmodulerouter.h"

#include "roommessagecheck.h"

#include <QDebug>
#include <QMutexLocker>

CModuleRouter::CModuleRouter(const QString &logName, QObject *parent) : QObject(parent), m_logName(logName) {}

CModuleRouter::~CModuleRouter() = default;

bool CModuleRouter::RegisterMsgFilter(_FUNCTION_MODULE_ID_ module, void *owner, PFN_MODULE_CALLBACK callback)
{
    if (!IsModuleSlot(module)) {
        qWarning().noquote() << m_logName + " Register MoudleId Error, eModuleID=" << int(module);
        return false;
    }
    QMutexLocker lock(&m_slotLock);
    m_slots[module] = Slot{owner, callback};
    return true;
}

bool CModuleRouter::UnregisterMsgFilter(_FUNCTION_MODULE_ID_ module, void *owner)
{
    if (!IsModuleSlot(module) || !owner)
        return false;
    QMutexLocker lock(&m_slotLock);
    if (m_slots[module].owner != owner)
        return false;
    m_slots[module] = Slot();
    return true;
}

void *CModuleRouter::SlotOwner(int module) const
{
    if (!IsModuleSlot(module))
        return nullptr;
    QMutexLocker lock(&m_slotLock);
    return m_slots[module].owner;
}

int CModuleRouter::RouteToModule(long long module, const QByteArray &message)
{
    RoomMessageCheck::Head head;
    if (!RoomMessageCheck::Check(message, &head, qPrintable(m_logName)))
        return -1;
    if (!IsModuleSlot(module)) {
        qWarning().noquote() << m_logName + " Route MoudleId Error, eModuleID=" << module
                             << "MsgId=" << head.msgId;
        return -1;
    }
    if (module == E_MODULE_NONE)
        module = E_MODULE_BRIMLE;
    Slot slot;
    {
        QMutexLocker lock(&m_slotLock);
        slot = m_slots[module];
        if (!slot.owner || !slot.callback) {
            module = E_MODULE_BRIMLE;
            slot = m_slots[module];
        }
    }
    if (!slot.owner || !slot.callback) {
        qWarning().noquote() << m_logName + ": no module takes MsgId=" << head.msgId << ", dropped";
        return -1;
    }
    // Called without the lock: the callback may register or withdraw.
    slot.callback(slot.owner, message);
    return int(module);
}
