#include "serverhander.h"

#include "basenetwork.h"
#include "wexlinlog.h"

#include <arpa/inet.h>
#include <cstring>

int KCompressThread::Run()
{
    while (!IsStopping()) {
        m_server->DispatchOnce();
    }
    m_server->CloseAllClients();
    return 0;
}

CServerHander::CServerHander(int maxClients, int spareSize, int sendBufferSize, int recvBufferSize,
                             const WexlinTiming &timing)
    : m_network(new CBaseNetwork(maxClients, spareSize, sendBufferSize, recvBufferSize,
                                 CRingBuffer::kMaxFrame, timing)),
      m_clients(new ZMultiList<int>(maxClients)), m_hasData(size_t(qMax(maxClients, 0)), 0),
      m_framing(size_t(qMax(maxClients, 0)), 0), m_recvBuffer(kRecvBufferSize),
      m_maxClients(qMax(maxClients, 0))
{
}

CServerHander::~CServerHander()
{
    CloseSrv();
    m_dispatcher.reset(); // closes the remaining clients
    m_network.reset();
}

void CServerHander::Log(int line, const char *function, const QByteArray &message)
{
    if (m_log == nullptr)
        return;
    QByteArray text =
        QByteArray("ServerHander(") + QByteArray::number(line) + ")-" + function + "," + message + "\n";
    text.truncate(1280);
    std::lock_guard<std::mutex> lock(m_log->lock);
    if (m_log->queue.size() >= CBaseLog::kMaxRecords)
        return;
    m_log->queue.push_back(CBaseLog::Record{700, text.size(), text});
}

int CServerHander::OpenSrvPort(unsigned short port, int listNumber)
{
    if (m_closed)
        return -1;
    const int bound = m_network->OpenListener(port, quint16(listNumber));
    if (bound < 0)
        return -1;
    m_lastPort = quint16(bound);
    if (!m_network->StartWorker())
        return -1;
    if (!m_dispatcher) {
        auto dispatcher = std::make_unique<KCompressThread>(this);
        if (!dispatcher->Start() || !dispatcher->Resume())
            return -1;
        m_dispatcher = std::move(dispatcher);
    }
    return 0;
}

int CServerHander::CloseSrv()
{
    if (m_closed)
        return 0;
    m_closed = true;
    m_network->CloseListeners();
    m_network->StopWorker();
    Log(__LINE__, "CServerHander::CloseSrv", QByteArray("服务端关闭"));
    return 0;
}

int CServerHander::RegisterMsgFilter(void *user, PFN_SERVER_EVENT callback)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_clientLock);
        m_user = user;
        m_callback = callback;
    }
    Log(__LINE__, "CServerHander::RegisterMsgFilter", QByteArray("注册回到函数"));
    return 0;
}

int CServerHander::ConnectionOf(quint32 clientId) const
{
    if (clientId >= quint32(m_maxClients) || !m_clients->IsUsed(int(clientId)))
        return -1;
    return m_clients->At(int(clientId));
}

void CServerHander::DispatchOnce()
{
    for (int i = 0; i < 10; ++i) {
        const int conn = m_network->TakeNewConnection();
        if (conn < 0)
            break;
        std::lock_guard<std::recursive_mutex> lock(m_clientLock);
        const int clientId = m_clients->Take();
        if (clientId < 0) {
            WexlinLog("lListIndex exceeded\n");
            m_network->CloseConnection(conn);
            continue;
        }
        m_clients->At(clientId) = conn;
        m_hasData[size_t(clientId)] = 0;
        m_framing[size_t(clientId)] = 0;
        const int state = m_network->At(conn).state.load();
        if (!m_network->IsUsed(conn) || state == ZConnState::Free || state == ZConnState::Broken)
            WexlinLog("Connection closed before callback\n");
        if (m_callback != nullptr)
            m_callback(m_user, quint32(clientId), kEventConnected);
    }
    std::vector<int> broken;
    {
        std::lock_guard<std::recursive_mutex> lock(m_clientLock);
        for (int id = m_clients->Head(); id >= 0; id = m_clients->Next(id)) {
            const int conn = m_clients->At(id);
            if (!m_network->IsUsed(conn) || m_network->At(conn).state.load() == ZConnState::Broken)
                broken.push_back(id);
        }
    }
    for (int id : broken) {
        CloseClient(id);
        CBaseThread::Sleep(unsigned(m_network->Timing().closePauseMs));
    }
    CBaseThread::Sleep(unsigned(m_network->Timing().dispatchPauseMs));
}

void CServerHander::CloseClient(int clientId)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    if (!m_clients->IsUsed(clientId))
        return;
    m_network->CloseConnection(m_clients->At(clientId));
    m_clients->Release(clientId);
    WexlinLog("close connection %d\r\n", clientId);
    if (m_callback != nullptr)
        m_callback(m_user, quint32(clientId), kEventClosed);
}

void CServerHander::CloseAllClients()
{
    std::vector<int> ids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_clientLock);
        for (int id = m_clients->Head(); id >= 0; id = m_clients->Next(id))
            ids.push_back(id);
    }
    for (int id : ids)
        CloseClient(id);
}

int CServerHander::PackDataToClient(const quint32 &clientId, const void *data, quint32 length)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    if (clientId >= quint32(m_maxClients))
        return -1;
    if (length + 16 > kPackLimit) {
        WexlinLog("PackDataToClient %u too large..\n", length);
        return -1;
    }
    const int conn = ConnectionOf(clientId);
    if (conn < 0)
        return -1;
    ZConnection &c = m_network->At(conn);
    const int state = c.state.load();
    if (state == ZConnState::Free || state == ZConnState::Broken)
        return -1;
    if (m_framing[clientId] && c.sendRing.FrameCount() + length + 16 > kPackLimit) {
        WexlinLog("PackDataToClient (%u + %u = %u) too large, force stop_p...\n", c.sendRing.FrameCount(),
                  length, c.sendRing.FrameCount() + length + 16);
        if (EndFrame(int(clientId)) != 0)
            return -1;
    }
    if (!m_framing[clientId]) {
        if (!c.sendRing.BeginFrame()) {
            WexlinLog("SendPackToClient start_p error close the connection\n");
            c.MarkBroken();
            return -1;
        }
        m_framing[clientId] = 1;
    }
    c.sendRing.Append(data, length);
    m_hasData[clientId] = 1;
    return 0;
}

int CServerHander::EndFrame(int clientId)
{
    const int conn = ConnectionOf(quint32(clientId));
    if (conn < 0)
        return -1;
    ZConnection &c = m_network->At(conn);
    const int state = c.state.load();
    if (state == ZConnState::Free || state == ZConnState::Broken)
        return -1;
    if (!m_hasData[size_t(clientId)])
        return 0;
    m_hasData[size_t(clientId)] = 0;
    m_framing[size_t(clientId)] = 0;
    if (!c.sendRing.EndFrame()) {
        WexlinLog("SendPackToClient stop_p error close the connection\n");
        c.MarkBroken();
        return -1;
    }
    m_network->Wake();
    return 0;
}

int CServerHander::SendPackToClient(int clientId)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    if (clientId < 0 || clientId >= m_maxClients)
        return SendPackToClient();
    return EndFrame(clientId);
}

int CServerHander::SendPackToClient()
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    int result = 0;
    for (int id = m_clients->Head(); id >= 0; id = m_clients->Next(id)) {
        if (EndFrame(id) != 0)
            result = -1;
    }
    return result;
}

int CServerHander::SendData(const quint32 &clientId, const void *data, quint32 length)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    const int conn = ConnectionOf(clientId);
    if (conn < 0 || m_framing[clientId])
        return -1;
    ZConnection &c = m_network->At(conn);
    const int state = c.state.load();
    if (state == ZConnState::Free || state == ZConnState::Broken)
        return -1;
    if (!c.sendRing.BeginFrame()) {
        WexlinLog("send_buf start_p, close connection\n");
        c.MarkBroken();
        return -1;
    }
    c.sendRing.Append(data, length);
    if (!c.sendRing.EndFrame()) {
        WexlinLog("send_buf stop_p, close connection\n");
        c.MarkBroken();
        return -1;
    }
    m_network->Wake();
    return 0;
}

void *CServerHander::GetPackFromClient(quint32 clientId, quint32 &length)
{
    length = 0;
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    const int conn = ConnectionOf(clientId);
    if (conn < 0)
        return nullptr;
    ZConnection &c = m_network->At(conn);
    const int state = c.state.load();
    if (state == ZConnState::Broken || state == ZConnState::Free || state == ZConnState::Held)
        return nullptr;
    quint32 payload = 0;
    const CRingBuffer::ReadStatus status = c.recvRing.BeginRead(payload);
    if (status == CRingBuffer::ReadStatus::None)
        return nullptr;
    if (status == CRingBuffer::ReadStatus::Bad || payload >= quint32(kRecvBufferSize)) {
        WexlinLog("pack size exceeded the max\n");
        c.MarkBroken();
        return nullptr;
    }
    const char *bytes = c.recvRing.Take(payload);
    if (bytes == nullptr || !c.recvRing.EndRead()) {
        WexlinLog("GetPackFromClient, stop_r fail close connection\n");
        c.MarkBroken();
        return nullptr;
    }
    std::memcpy(m_recvBuffer.data(), bytes, payload);
    length = payload;
    return m_recvBuffer.data();
}

int CServerHander::ShutdownClient(const quint32 &clientId)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    const int conn = ConnectionOf(clientId);
    if (conn < 0)
        return -1;
    ZConnection &c = m_network->At(conn);
    const int state = c.state.load();
    if (state == ZConnState::Free || state == ZConnState::Broken)
        return -1;
    c.MarkBroken();
    WexlinLog("ShutdownClient close the connection\n");
    return 0;
}

const char *CServerHander::GetClientInfo(const quint32 &clientId)
{
    std::lock_guard<std::recursive_mutex> lock(m_clientLock);
    const int conn = ConnectionOf(clientId);
    if (conn < 0)
        return nullptr;
    in_addr address{};
    address.s_addr = m_network->At(conn).peerAddress;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    m_infoText = QByteArray(text);
    return m_infoText.constData();
}

void CServerHander::GetDataLength(double &sent, double &received) const
{
    sent = m_network->SentTotal();
    received = m_network->ReceivedTotal();
}
