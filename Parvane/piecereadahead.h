#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

/**
 * @brief Reads and hashes the pieces of a file being uploaded ahead of their
 * requests, on a thread of its own, so that the transfer's thread only hands
 * over a piece when the server asks for it.
 *
 * The thread reads the file through a descriptor of its own, piece after
 * piece from a start offset, each as a read at that offset would give it, into a ring of kSlots pieces, each
 * with the MD5 of exactly the bytes it holds. Take() gives the oldest piece when it is the one asked for;
 * otherwise it answers false and the caller reads that piece itself, after which Restart() points the thread
 * at the piece that follows.
 *
 * The transfer's thread never wakes the reader: a thread woken by another
 * tends to be put on the waker's processor, where it would take the turns of
 * the transfer. With its ring full, or at the end of the file, the reader
 * looks again on a short timer of its own. It runs at idle priority, so that
 * it never holds up the transfer or anything else on a processor it shares.
 * Memory stays at kSlots pieces.
 */
class CPieceReadAhead
{
public:
    /** @brief Bytes of a piece. */
    static constexpr int kPieceSize = 10240;
    /** @brief Pieces that may wait in the ring (a little over a millisecond of a loopback upload). */
    static constexpr int kSlots = 64;
    /** @brief How often the reader looks for room while its ring is full, in milliseconds. */
    static constexpr int kLookMs = 1;

    CPieceReadAhead() = default;
    ~CPieceReadAhead();
    CPieceReadAhead(const CPieceReadAhead &) = delete;
    CPieceReadAhead &operator=(const CPieceReadAhead &) = delete;

    /**
     * @brief Opens @p path (local 8-bit name) and starts reading pieces from
     * @p offset up to the piece that reaches @p total bytes; false when the file cannot be opened or the
     * thread cannot be started, and the caller reads every piece itself.
     */
    bool Start(const QByteArray &path, qint64 total, qint64 offset = 0);
    /** @brief Stops and joins the reader and closes its descriptor; safe when not started. */
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    /**
     * @brief The piece at @p offset into @p buffer (kPieceSize bytes) with its
     * byte count and raw MD5, when the reader has it ready as the oldest
     * piece; false otherwise (not read yet, another offset, a read error).
     */
    bool Take(qint64 offset, char *buffer, int &length, unsigned char *digest);
    /** @brief Drops what was read ahead; the reader goes on from @p offset. */
    void Restart(qint64 offset);

private:
    struct Slot
    {
        std::vector<char> data;
        qint64 offset = -1;
        int length = 0;
        unsigned char digest[16] = {};
    };

    void Run();

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::vector<Slot> m_slots;
    int m_head = 0;         // oldest ready slot
    int m_count = 0;        // ready slots
    qint64 m_next = 0;      // offset the reader reads next
    quint32 m_restarts = 0; // tells a piece read across a Restart() from a fresh one
    bool m_stop = false;
    qint64 m_total = 0;
    int m_fd = -1;
    std::thread m_thread;
};
