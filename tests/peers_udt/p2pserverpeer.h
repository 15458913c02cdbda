#pragma once

#include "udtpeerloop.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <map>

/**
 * @brief The P2P server of the peer-to-peer file path on loopback over real
 * UDT, for tests. It lays out and parses its bytes field by field from the
 * peer-to-peer wire tables with its own little-endian writer; it shares no
 * header with the client.
 *
 * It keeps, per account, the LAN pair of the log-in (150) and the public
 * pair seen on the socket, answers 150 with 151, 152 with 153, turns 154
 * into 155 to the named receiver and relays job messages to the account in
 * the job's destination field. It can go silent (records, answers nothing)
 * and hide the LAN or the public route: 153 then names a port where nobody
 * answers.
 */
class P2PServerPeer : public UdtPeerLoop
{
public:
    struct Account
    {
        quint32 id = 0;
        QByteArray lan; ///< the four LAN bytes as the client sent them
        quint16 lanPort = 0;
        quint32 wan = 0; ///< host order, as seen on the socket
        quint16 wanPort = 0;
        int socket = -1;
    };
    struct Received
    {
        quint8 id = 0;
        QByteArray bytes; ///< the whole message
        int socket = -1;
    };

    P2PServerPeer();
    ~P2PServerPeer() override;

    /** @brief With false the peer records everything but answers and relays nothing. */
    void SetAnswering(bool on) { m_answering = on; }
    /** @brief 153 gives a LAN port where nobody answers. */
    void SetHideLan(bool on) { m_hideLan = on; }
    /** @brief 153 gives a public port where nobody answers (155 still tells the truth). */
    void SetHideWan(bool on) { m_hideWan = on; }
    /** @brief With a port other than 0, 153 gives it for both routes (a relay on the same address). */
    void SetRoutePort(quint16 port) { m_routePort = port; }
    /** @brief A port on 127.0.0.1 that is bound but never answers. */
    quint16 DeadPort() const { return m_deadPort; }
    /** @brief Registers an account that never logged in (no socket). */
    void AddAccount(const Account &account);

    bool HasAccount(quint32 id) const;
    Account AccountOf(quint32 id) const;
    QList<Received> ReceivedOfId(quint8 id) const;
    int CountOf(quint8 id) const;

    /** @brief The 6-byte head. */
    static QByteArray Head(quint8 id, quint32 total);
    /** @brief 150 or 159. */
    static QByteArray Login(quint8 id, quint32 ownId, const QByteArray &lanBytes, quint16 port);

    /** @brief The fields of a job message a test sets; the rest is zero. */
    struct JobFields
    {
        quint32 operType = 0;
        QByteArray src; ///< destination account text (through the server)
        QByteArray dst; ///< sending account text
        QByteArray name;
        QByteArray path;
        qint64 size = 0;
        qint64 done = 0;
        quint8 state = 0;
        quint8 kind = 0;
    };
    static QByteArray Job(quint8 id, const JobFields &f);
    /** @brief A data packet; @p dataLen goes into its length field whatever @p data holds. */
    static QByteArray DataPacket(quint32 senderId, quint8 flag, qint64 fileSize, quint32 dataLen,
                                 const QByteArray &name, quint8 kind, const QByteArray &data);

protected:
    void OnData(int socket, const char *data, int size) override;

private:
    void Handle(int socket, const QByteArray &msg);

    std::atomic<bool> m_answering{true};
    std::atomic<bool> m_hideLan{false};
    std::atomic<bool> m_hideWan{false};
    std::atomic<quint16> m_routePort{0};
    int m_deadSocket = -1;
    quint16 m_deadPort = 0;
    // Guarded by the loop's mutex.
    std::map<quint32, Account> m_accounts;
    QList<Received> m_received;
};
