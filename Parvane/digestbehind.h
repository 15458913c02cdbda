#pragma once

#include "md5.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

/**
 * @brief A running MD5 fed on a thread of its own, so that the thread that
 * feeds it goes on at once: a download acknowledges its next piece while the
 * digest of the whole file catches up behind it.
 *
 * Update() copies the bytes into one of a few slots and returns; with every
 * slot waiting it waits for the oldest to be digested, so memory stays
 * bounded. ToString() and Reset() wait until every byte fed is digested. One
 * thread feeds it; the digest thread starts with the first bytes.
 *
 * The feeder does not wake the digest thread for each piece: a thread woken
 * by another tends to be put on the waker's processor, where it would take
 * the turns of the transfer it is meant to stay behind. While bytes come, the
 * digest thread looks for them on a short timer of its own; the feeder wakes
 * it only when half the slots wait, when it asks for the text, or when the
 * digest thread has gone to sleep after a quiet spell.
 */
class CDigestBehind
{
public:
    /** @brief Bytes one slot holds; a longer update is split across slots. */
    static constexpr int kSlotSize = 10240;
    /** @brief Slots that may wait for the digest thread. */
    static constexpr int kSlots = 32;
    /** @brief Waiting slots that make the feeder wake the digest thread. */
    static constexpr int kWakeBatch = kSlots / 2;
    /** @brief How often the digest thread looks for bytes while they come, in milliseconds. */
    static constexpr int kLookMs = 1;
    /** @brief Looks that find nothing before the digest thread sleeps until it is woken. */
    static constexpr int kQuietLooks = 20;

    CDigestBehind() = default;
    ~CDigestBehind();
    CDigestBehind(const CDigestBehind &) = delete;
    CDigestBehind &operator=(const CDigestBehind &) = delete;

    void Reset();
    void Update(const void *data, quint32 length);
    /** @brief The 32-character lower-case text of everything fed so far. */
    QString ToString();

private:
    void Run();
    void WaitDrainedLocked(std::unique_lock<std::mutex> &lock);

    CMd5 m_md5; // used by the digest thread, and by the feeder once drained
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_slots; // ring of kSlots
    int m_head = 0;                  // oldest waiting slot
    int m_count = 0;                 // slots waiting
    bool m_busy = false;             // the digest thread works on the oldest slot
    bool m_asleep = false;           // the digest thread waits to be woken, without looking
    bool m_stop = false;
    bool m_inline = false; // no digest thread could be made: digest on the feeder's thread
    std::thread m_thread;
};
