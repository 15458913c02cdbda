#pragma once

#include "wexlintiming.h"

#include "BaseClass/cbasethread.h"

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class CBaseNetwork;
class CServerHander;
template <typename T> class ZMultiList;

/**
 * @brief The log sink a host hands to the server: records queued under the
 * sink's lock. Writing them out is the host's business.
 */
struct CBaseLog
{
    struct Record
    {
        int level = 0;
        int length = 0;
        QByteArray text;
    };
    static constexpr size_t kMaxRecords = 1000000;

    std::mutex lock;
    std::deque<Record> queue;
};

/** @brief Hands new connections to the callback and closes broken ones. */
class KCompressThread : public CBaseThread
{
public:
    explicit KCompressThread(CServerHander *server) : m_server(server) {}
    ~KCompressThread() override { StopAndWait(); }

protected:
    int Run() override;

private:
    CServerHander *m_server;
};

/**
 * @brief A listening server for many clients over the same engine as
 * CClientHander. Client ids are slot numbers below maxClients; events 256
 * and 257 reach the callback on the dispatcher thread.
 */
class CServerHander
{
public:
    static constexpr quint32 kEventConnected = 256;
    static constexpr quint32 kEventClosed = 257;
    static constexpr int kRecvBufferSize = 262144;
    /** @brief An open frame plus a payload may not exceed this. */
    static constexpr quint32 kPackLimit = 0x7FFF;

    typedef void (*PFN_SERVER_EVENT)(void *user, const quint32 &clientId, const quint32 &event);

    CServerHander(int maxClients, int spareSize, int sendBufferSize, int recvBufferSize,
                  const WexlinTiming &timing = WexlinTiming());
    ~CServerHander();

    CServerHander(const CServerHander &) = delete;
    CServerHander &operator=(const CServerHander &) = delete;

    void SetLogPtr(CBaseLog *log) { m_log = log; }
    int InitNetWork() { return 0; }
    int NetWorkCleanup() { return 0; }

    /** @brief Listens on @p port (0 picks a free one); 0 or -1. LocalPort() gives the port bound. */
    int OpenSrvPort(unsigned short port, int listNumber);
    quint16 LocalPort() const { return m_lastPort; }
    int CloseSrv();
    int RegisterMsgFilter(void *user, PFN_SERVER_EVENT callback);
    int PreparePackSink() { return 0; }

    int PackDataToClient(const quint32 &clientId, const void *data, quint32 length);
    int SendPackToClient(int clientId);
    int SendPackToClient();
    int SendData(const quint32 &clientId, const void *data, quint32 length);
    void *GetPackFromClient(quint32 clientId, quint32 &length);
    int ShutdownClient(const quint32 &clientId);
    /** @brief The peer's dotted IPv4 text (valid until the next call), null for an unknown client. */
    const char *GetClientInfo(const quint32 &clientId);
    /** @brief Bytes handed to send and received so far. */
    void GetDataLength(double &sent, double &received) const;

    /** @brief One pass of the dispatcher. */
    void DispatchOnce();
    /** @brief Closes every client (the dispatcher's last act). */
    void CloseAllClients();

private:
    void Log(int line, const char *function, const QByteArray &message);
    int ConnectionOf(quint32 clientId) const;
    void CloseClient(int clientId);
    int EndFrame(int clientId);

    std::unique_ptr<CBaseNetwork> m_network;
    std::unique_ptr<ZMultiList<int>> m_clients;
    std::recursive_mutex m_clientLock;
    std::unique_ptr<KCompressThread> m_dispatcher;
    std::vector<quint8> m_hasData;
    std::vector<quint8> m_framing;
    std::vector<char> m_recvBuffer;
    QByteArray m_infoText;
    void *m_user = nullptr;
    PFN_SERVER_EVENT m_callback = nullptr;
    CBaseLog *m_log = nullptr;
    int m_maxClients;
    quint16 m_lastPort = 0;
    bool m_closed = false;
};
