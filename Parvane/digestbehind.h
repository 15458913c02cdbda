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
 */
class CDigestBehind
{
public:
    /** @brief Bytes one slot holds; a longer update is split across slots. */
    static constexpr int kSlotSize = 10240;
    /** @brief Slots that may wait for the digest thread. */
    static constexpr int kSlots = 4;
    /** @brief Waiting slots that wake the digest thread (fewer wait for more, or for a text). */
    static constexpr int kWakeBatch = 2;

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
    bool m_stop = false;
    bool m_inline = false; // no digest thread could be made: digest on the feeder's thread
    std::thread m_thread;
};
