#include "piecereadahead.h"

#include "md5.h"

#include <QDebug>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <unistd.h>

CPieceReadAhead::~CPieceReadAhead()
{
    Stop();
}

bool CPieceReadAhead::Start(const QByteArray &path, qint64 total, qint64 offset)
{
    Stop();
    if (path.isEmpty() || total < 0 || offset < 0)
        return false;
    m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    if (m_slots.empty()) {
        m_slots.resize(kSlots);
        for (Slot &slot : m_slots)
            slot.data.resize(kPieceSize);
    }
    m_head = 0;
    m_count = 0;
    m_next = offset;
    m_total = total;
    m_stop = false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
        qWarning() << "CPieceReadAhead: no reader thread, pieces are read as they are asked for";
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void CPieceReadAhead::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_count = 0;
}

bool CPieceReadAhead::Take(qint64 offset, char *buffer, int &length, unsigned char *digest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count == 0 || buffer == nullptr || digest == nullptr)
        return false;
    const Slot &slot = m_slots[size_t(m_head)];
    if (slot.offset != offset)
        return false;
    std::memcpy(buffer, slot.data.data(), size_t(slot.length));
    std::memcpy(digest, slot.digest, sizeof slot.digest);
    length = slot.length;
    m_head = (m_head + 1) % kSlots;
    --m_count;
    return true;
}

void CPieceReadAhead::Restart(qint64 offset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_head = 0;
    m_count = 0;
    m_next = qMax<qint64>(0, offset);
    ++m_restarts;
}

void CPieceReadAhead::Run()
{
    // Reading ahead only uses time no one else wants: a piece not ready is
    // read by the transfer's thread, so the reader may wait for its turn.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_count == kSlots || m_next >= m_total) {
            m_stopped.wait_for(lock, std::chrono::milliseconds(kLookMs));
            continue;
        }
        // The slot after the ready ones is the reader's own until it is counted.
        Slot &slot = m_slots[size_t((m_head + m_count) % kSlots)];
        const qint64 offset = m_next;
        const quint32 restarts = m_restarts;
        lock.unlock();
        ssize_t n;
        do {
            n = ::pread(m_fd, slot.data.data(), size_t(kPieceSize), off_t(offset));
        } while (n < 0 && errno == EINTR);
        if (n > 0)
            MD5Digest(slot.data.data(), quint32(n), slot.digest);
        lock.lock();
        if (restarts != m_restarts)
            continue; // the piece is no longer wanted
        if (n <= 0) {
            // A short file or a read error: the transfer's thread reads the
            // piece itself and meets the failure there.
            m_next = m_total;
            continue;
        }
        slot.offset = offset;
        slot.length = int(n);
        m_next = offset + n;
        ++m_count;
    }
}
