#pragma once

#include <QByteArray>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

/**
 * @brief The server side of a loopback peer over real UDT: a listener on
 * 127.0.0.1, one thread that accepts, reads every connection through a UDT
 * epoll set and reaps closed ones, and the means to send, drop connections,
 * die and come back. A peer derives from it and parses what arrives.
 *
 * A derived peer must call Kill() in its own destructor: the loop calls
 * its OnData() until then.
 */
class UdtPeerLoop
{
public:
    UdtPeerLoop();
    virtual ~UdtPeerLoop();
    UdtPeerLoop(const UdtPeerLoop &) = delete;
    UdtPeerLoop &operator=(const UdtPeerLoop &) = delete;

    /** @brief Listens on 127.0.0.1; port 0 picks a free one. */
    bool Start(quint16 port = 0);
    /** @brief Closes every connection and the listener, like a killed server. */
    void Kill();
    /** @brief Listens again on the port of the first Start(). */
    bool Restart();
    quint16 Port() const { return m_port; }

    int AcceptedCount() const { return m_accepted.load(); }
    int ConnectionCount() const;
    /** @brief Sends raw bytes on every open connection; false when one failed or none is open. */
    bool SendToAll(const QByteArray &bytes);
    /** @brief Drops the open connections but keeps listening. */
    void DropConnections();
    /** @brief Sends all of @p bytes on one connection. */
    static bool SendOn(int socket, const QByteArray &bytes);

    /** @brief Little-endian writer of the peers' own. */
    class Writer
    {
    public:
        Writer &u8(quint8 v)
        {
            m_b.append(static_cast<char>(v));
            return *this;
        }
        Writer &u16(quint16 v) { return u8(v & 0xFF).u8(v >> 8); }
        Writer &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
        Writer &u64(quint64 v) { return u32(quint32(v & 0xFFFFFFFFu)).u32(quint32(v >> 32)); }
        Writer &zeros(int n)
        {
            m_b.append(QByteArray(n, '\0'));
            return *this;
        }
        Writer &text(const QByteArray &t, int width)
        {
            m_b.append(t.left(width));
            return zeros(width - qMin(width, t.size()));
        }
        Writer &raw(const QByteArray &t)
        {
            m_b.append(t);
            return *this;
        }
        QByteArray bytes() const { return m_b; }
        operator QByteArray() const { return m_b; }

    private:
        QByteArray m_b;
    };

    static quint32 ReadU32(const QByteArray &b, int offset);
    static quint16 ReadU16(const QByteArray &b, int offset);

protected:
    /** @brief Bytes read from @p socket, on the loop's thread. */
    virtual void OnData(int socket, const char *data, int size) = 0;
    /** @brief Once per pass of the loop (about every 10 ms), on the loop's thread. */
    virtual void OnTick() {}

    mutable std::mutex m_mutex;          // guards m_buffers and what derived peers add
    std::map<int, QByteArray> m_buffers; // open connection -> bytes not yet parsed

private:
    void Loop();
    void StopLoop();
    /** Hands what @p socket still holds to OnData(). */
    void ReadOut(int socket, std::vector<char> &buffer);
    /** Reads out a connection the client closed, then forgets and closes it. */
    void Reap(int socket, std::vector<char> &buffer);
    void ReapClosed(std::vector<char> &buffer);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_accepted{0};
    int m_listener = -1;
    int m_epoll = -1;
    quint16 m_port = 0;
};
