/*
 * Runs an MD5 on a second thread behind a ring of four copied pieces. Update() fills the slot
 * after the last waiting one, Run() digests the slot at m_head and then frees it, and one mutex
 * with one condition variable guards the ring for both. The feeder touches the digest itself only
 * when the ring is drained or when no thread could be made.
 */
#include "digestbehind.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <system_error>

CDigestBehind::~CDigestBehind()
{
    {
        // The flag changes under the mutex, so Run() cannot miss it between its test and its
        // sleep. Slots still waiting are digested before the thread ends.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CDigestBehind::WaitDrainedLocked(std::unique_lock<std::mutex> &lock)
{
    m_changed.notify_all(); // a slot may wait for its batch
    m_changed.wait(lock, [this] { return m_count == 0 && !m_busy; });
}

void CDigestBehind::Reset()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    WaitDrainedLocked(lock);
    m_md5.Reset();
}

void CDigestBehind::Update(const void *data, quint32 length)
{
    const char *bytes = static_cast<const char *>(data);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_inline && !m_thread.joinable()) {
        m_slots.resize(kSlots);
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error &) {
            qWarning() << "CDigestBehind: no digest thread, the digest is made in line";
            m_inline = true;
        }
    }
    if (m_inline) {
        m_md5.Update(data, length);
        return;
    }
    while (length > 0) {
        m_changed.wait(lock, [this] { return m_count < kSlots; });
        const quint32 part = std::min<quint32>(length, kSlotSize);
        // With m_head 3 and m_count 2 the next free slot is (3 + 2) % 4 = 1.
        QByteArray &slot = m_slots[size_t((m_head + m_count) % kSlots)];
        slot.resize(int(part)); // keeps its allocation once made
        std::memcpy(slot.data(), bytes, part);
        ++m_count;
        bytes += part;
        length -= part;
        // The digest thread is woken for two slots at a time: a wake-up costs
        // about as much as hashing a piece.
        if (m_count >= kWakeBatch)
            m_changed.notify_all();
    }
}

QString CDigestBehind::ToString()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    WaitDrainedLocked(lock);
    return m_md5.ToString();
}

void CDigestBehind::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_count > 0 || m_stop; });
        if (m_count == 0)
            return; // stopped with nothing left
        const QByteArray &slot = m_slots[size_t(m_head)];
        m_busy = true;
        // The digest runs unlocked. The slot stays counted until it is done, so Update() cannot
        // refill it meanwhile.
        lock.unlock();
        m_md5.Update(slot.constData(), quint32(slot.size()));
        lock.lock();
        m_busy = false;
        m_head = (m_head + 1) % kSlots;
        --m_count;
        m_changed.notify_all();
    }
}
