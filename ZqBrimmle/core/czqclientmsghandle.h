#pragma once

#include "cmodulerouter.h"
#include "izqclientmsgentry.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTimer>

class IWinMsgEndpoint;
class ZqRoomBaseInfo;

/** @brief Timing of the main-client window link; tests shorten it. */
struct ZqClientMsgHandleTimings
{
    int watchdogMs = 2000; ///< how often the link asks whether ZqClient is still there
};

/**
 * @brief ZqBrimle's end of the window-message link to ZqClient. It listens
 * under a fresh endpoint id, greets ZqClient (0x10000C) with that id, stamps
 * and remembers each request's module, turns every message from ZqClient
 * from the 28-byte head into the 22-byte room head the modules read, and
 * routes it. A watchdog asks every two seconds whether ZqClient is still
 * there; when it has gone, ZqClientGone() is emitted.
 *
 * Sends are queued on the endpoint and never wait for ZqClient. Everything
 * runs on the thread the handle lives on (the GUI thread). While it exists it
 * is the process-wide entry the client-link sender uses.
 */
class CZqClientMsgHandle : public CModuleRouter, public IZqClientMsgEntry
{
    Q_OBJECT

public:
    /** @brief Size of ZqClient's message head. */
    static constexpr int kClientHeadSize = 28;
    /** @brief The greeting's id and its body size. */
    static constexpr quint32 kMsgHello = 0x10000C;
    static constexpr int kHelloBodySize = 20;
    /** @brief Widest user id the greeting and ZqClient take. */
    static constexpr int kIdWidth = 12;
    /** @brief Requests remembered at most; beyond it the oldest is forgotten. */
    static constexpr int kMaxPendingRequests = 4096;

    /**
     * @param endpoint the link endpoint, not owned; a local-socket endpoint is created and owned when null
     */
    explicit CZqClientMsgHandle(const ZqRoomBaseInfo &info, IWinMsgEndpoint *endpoint = nullptr,
                                const ZqClientMsgHandleTimings &timings = ZqClientMsgHandleTimings(),
                                QObject *parent = nullptr);
    ~CZqClientMsgHandle() override;

    /**
     * @brief Looks for ZqClient under @p title (the user id). Found: the
     * watchdog starts and the greeting is sent. Not found, or an id wider
     * than 12 bytes: false, and the link stays silent for the whole run.
     */
    bool FindZqClientWindow(const QString &title);

    /** @brief The request entry: stamps @p message with the next sequence number and queues it for ZqClient.
     */
    void IEntryObjMsg2Handler(unsigned int module, QByteArray message, quint32 msgId) override;
    /** @brief Converts one message from ZqClient (28-byte head and body) and routes it to its module. */
    void PushMsgRespFromZqClient(unsigned int &seq, QByteArray &message);
    /** @brief Forgets the module of @p seq. */
    bool RemoveRequest(quint32 seq);

    /** @brief Continues numbering after @p last (tests of the wrap). */
    void SetSequenceCounter(quint32 last) { m_counter = last; }
    quint32 SequenceCounter() const { return m_counter; }
    /** @brief The module mapped to @p seq, or -1. */
    int MappedModule(quint32 seq) const { return m_seqModules.value(seq, -1); }
    /** @brief The endpoint id the greeting announces (0 when not listening). */
    quint32 OwnEndpointId() const;
    bool IsWatching() const { return m_watchdog.isActive(); }
    bool HasFoundZqClient() const { return !m_zqClientId.isEmpty(); }

    /**
     * @brief The least body size of a message from ZqClient with @p msgId
     * that a module reads fields from; 0 for ids without a fixed layout.
     */
    static int LayoutSize(quint32 msgId);

signals:
    /** @brief ZqClient was found and has gone: the room client closes. Repeats every watchdog tick. */
    void ZqClientGone();

private:
    void OnMessageReceived(const QByteArray &message);
    void OnWatchdog();
    void SendHello();

    const ZqRoomBaseInfo &m_info;
    IWinMsgEndpoint *m_endpoint = nullptr;
    IWinMsgEndpoint *m_ownedEndpoint = nullptr;
    QString m_zqClientId; ///< the account ZqClient listens under, empty while not found
    bool m_windowSeen = false;
    quint32 m_counter = 0;
    QMap<quint32, int> m_seqModules;
    QTimer m_watchdog;
};
