#pragma once

#include "recvfile.h"
#include "sendfile.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

/**
 * @brief One peer-to-peer endpoint for tests and benchmarks: a CRecvFile
 * with a small owner in place of the library entry. It agrees to every
 * offer, starts the matching sender on an agreement, hands reverse links to
 * the waiting sender and records what it was told.
 */
class P2PTestEndpoint : public IP2PRecvOwner
{
public:
    P2PTestEndpoint(quint32 id, const QString &userFolder, const P2PTimings &timings)
        : m_id(id), recv(this, FixedLanAddressSource(FixedLanAddressSource::Loopback()), timings)
    {
        recv.SetZqId(QString::number(id));
        recv.ISetLoginUserPath(userFolder);
    }
    ~P2PTestEndpoint()
    {
        std::map<QString, std::unique_ptr<CSendFile>> senders;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            senders.swap(m_senders);
        }
        senders.clear(); // senders go before their endpoint
    }

    /** @brief Gives the P2P server's port and starts the server link. */
    void ConnectServer(quint16 port)
    {
        recv.SetP2PServerIpPort(QStringLiteral("127.0.0.1"), port);
        recv.StartP2PThread();
    }

    /** @brief Starts a transfer of @p path to @p peer, as the library entry would. */
    CSendFile *Send(quint32 peer, const QString &path, const QByteArray &name, qint64 size, quint8 kind = 0,
                    bool start = true)
    {
        _SendFileInfo info;
        fixedfield::Set(info.szSrcZqId, QByteArray::number(m_id));
        fixedfield::Set(info.szDstZqId, QByteArray::number(peer));
        fixedfield::Set(info.szFileName, name);
        fixedfield::Set(info.szFilePath, path.toUtf8());
        info.i64FileSize = size;
        info.ucFileType = kind;
        auto *sender = new CSendFile(&recv, info);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_senders[QString::number(peer) + QString::fromUtf8(name)].reset(sender);
        }
        if (start)
            sender->StartP2PCrossThread();
        return sender;
    }

    _SendFileInfo SendInfo(CSendFile *sender) const
    {
        _SendFileInfo info;
        sender->CopySendInfo(info);
        return info;
    }

    /** @brief The receive record of the first link that got a file, if any. */
    bool FirstFileRecord(_RecvFileInfo &out) const
    {
        for (const auto &r : recv.RecvRecords())
            if (r.second.i64FileSize > 0 || r.second.ucTransState != TransState::RecvCreated) {
                out = r.second;
                return true;
            }
        return false;
    }

    int Offers() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_offers;
    }
    QList<int> ReverseLinks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reverseLinks;
    }
    void SetAutoAgree(bool on) { m_autoAgree = on; }

    // IP2PRecvOwner
    void HanleFileRecvMsg(const STRUCT_TRANSFILES &job, quint8 msgId) override
    {
        if (msgId != P2PMsg::FileSendReq)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_offers;
        }
        if (m_autoAgree)
            recv.HandleRecvMsg(P2PMsg::FileRecvAgree, job);
    }
    void NotifyToMainWindow(const STRUCT_TRANSFILES &, quint8) override {}
    void ConnectAndSatrtSendFile(const QString &peerId, const QString &fileName) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_senders.find(peerId + fileName);
        if (it != m_senders.end() && it->second->UdtSocket() >= 0)
            it->second->StartSend();
    }
    bool SetSendFileSocket(quint32 peerId, int sock) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &entry : m_senders)
            if (entry.second->PeerId() == peerId && entry.second->TakeReverseLink(sock)) {
                m_reverseLinks << sock;
                return true;
            }
        return false;
    }
    void SetRecvAgreeState(const STRUCT_TRANSFILES &, bool) override {}
    void SetRecvCloseWindowState(const STRUCT_TRANSFILES &, bool) override {}
    void SetRecvRefuseState(const STRUCT_TRANSFILES &, bool) override {}
    void SetSendCancelWindowState(const STRUCT_TRANSFILES &, bool) override {}
    void SetSendCloseWindowState(const STRUCT_TRANSFILES &, bool) override {}

private:
    const quint32 m_id;
    mutable std::mutex m_mutex;
    int m_offers = 0;
    QList<int> m_reverseLinks;
    std::atomic<bool> m_autoAgree{true};

public:
    CRecvFile recv; // after the owner's state, before the senders that use it

private:
    std::map<QString, std::unique_ptr<CSendFile>> m_senders;
};
