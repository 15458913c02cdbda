#pragma once

#include "p2pmessages.h"
#include "p2pthread.h"
#include "parvanerecords.h"

#include <QFile>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CRecvFile;

/**
 * @brief One outgoing peer-to-peer transfer: finds a link to the receiver
 * (one direct attempt to its LAN address, then rounds of attempts on its
 * public address from the shared port while the P2P server asks the
 * receiver to connect back), offers the file on the first link, and after
 * the receiver's agreement sends it in data packets on its own thread.
 *
 * Status (ucTransState): 0 connecting or offered, 1 first packet, 2 middle
 * packet, 3 done, 4 failed, 7 no peer-to-peer link (the transfer goes to the
 * file server). Every link is read by the endpoint's receive thread.
 * The destructor stops and joins both threads; the endpoint must outlive it.
 */
class CSendFile : public CBaseThread
{
public:
    CSendFile(CRecvFile *endpoint, const _SendFileInfo &info);
    ~CSendFile() override;

    /** @brief Starts the connection procedure once; a second call makes no second thread. */
    void StartP2PCrossThread();
    /** @brief Sends a 640-byte job message on the link; a failure closes it and sets status 7. */
    void HandleSendFileReq(quint32 peerId, STRUCT_TRANSFILES job, quint8 msgId);
    /** @brief Starts sending (after the receiver's agreement). */
    bool StartSend();
    /** @brief Closes the link and the last public attempt. */
    bool CloseSockets();
    void CopySendInfo(_SendFileInfo &out) const;

    /** @brief The receiver's id as a number; reverse links are matched by it. */
    quint32 PeerId() const { return m_peerId; }
    int UdtSocket() const { return m_udtSocket.load(); }
    /** @brief Hands a reverse link over; false when the sender has a link already or has ended. */
    bool TakeReverseLink(int sock);
    void SetStop() { m_stop = true; }
    /** @brief Marks that the peer was told of the end (103 or 104); no reverse link is taken after. */
    void SetClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing.load(); }
    bool IsStopped() const { return m_stop.load(); }
    /** @brief Bytes of the link not yet acknowledged by the peer; 0 without a link. */
    int PendingSendBytes() const;
    /** @brief True when neither the connection procedure nor the worker is running. */
    bool ThreadsEnded() const;
    bool IsRunFinished() const { return m_runFinished.load(); }
    /** @brief True once the connection procedure has ended (with an offer or status 7). */
    bool IsCrossFinished() const;

    bool ConnectLan(quint32 address, quint16 port);
    bool Connect2B(const _PEERUSERINFO &peer);
    int CreateUDTSocket();
    static quint16 GetFreeLocalPort();
    /** @brief Test seam: the probe GetFreeLocalPort() asks (null restores the system's). */
    static void SetPortProbe(quint16 (*probe)());

protected:
    /** @brief Reads the file and sends it. */
    int Run() override;

private:
    void P2PCrossThread(CP2PThread &self);
    /**
     * @brief Naps up to @p ms, or less once @p done holds: it is looked at
     * again whenever the endpoint's peer cache changes or a reverse link
     * comes, so an answer that has come ends the wait. False on a stop.
     */
    bool NapUntil(CP2PThread &self, int ms, const std::function<bool()> &done);
    bool HasAddresses() const;
    void SendOffer();
    int SendPackFileReq();
    void SetStatus(quint8 status);
    void Fail(quint8 status);

    CRecvFile *const m_endpoint;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_runFinished{true};
    mutable std::recursive_mutex m_infoLock;
    std::atomic<int> m_udtSocket{-1};
    std::atomic<bool> m_closing{false};
    _SendFileInfo m_info;
    quint32 m_lanAddress = 0;
    quint16 m_lanPort = 0;
    QFile m_file;
    std::atomic<int> m_lastPublic{-1};
    mutable std::mutex m_threadLock;
    std::unique_ptr<CP2PThread> m_crossThread;
    std::mutex m_sendLock; // one message at a time on the link
    const quint32 m_peerId;
};
