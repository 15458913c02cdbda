#pragma once

#include <QByteArray>

/**
 * @brief What the transport's sender thread needs of its owner's request
 * queue. Every operation is safe to call from the sender thread.
 */
class IReqMsgQueue
{
public:
    /** @brief True when the queue is empty. */
    virtual bool CheckReqMsgQueueCount() = 0;
    /** @brief Removes and returns the first queued message, or an empty array. */
    virtual QByteArray GetReqMsgQueueCache() = 0;
    /**
     * @brief Blocks up to @p maxWaitMs (negative: without a time-out) unless
     * there is work: @p canSend is set and the queue is not empty. Returns
     * early on a new message it may send or a wake-up; a wake-up given while
     * nobody waits ends the next wait at once, so none is lost.
     */
    virtual void WaitReqMsg(int maxWaitMs, bool canSend) = 0;
    /** @brief Wakes a sender blocked in WaitReqMsg. */
    virtual void WakeReqMsgWaiters() = 0;

protected:
    ~IReqMsgQueue() = default;
};
