#pragma once

#include "connectbackoff.h"
#include "tcplinkbase.h"

#include <QString>

/**
 * @brief A TCP link that logs in with its own connect request, keeps the line
 * with a periodic echo and logs in again by itself after a reconnection.
 *
 * It owns the echo timer (an echo per period; after too many unanswered
 * echoes the line counts as lost and the connect timer takes over), the
 * refused-connect timer (the connect request is sent again after a delay
 * that doubles per refusal) and the reaction to the line state. A link adds
 * its two requests and its answers; it counts echoes in m_nEchoCount, clears
 * it on every answer, and sets m_bConnectedOnce on an accepted connect.
 *
 * Lives on the GUI thread, as TcpLinkBase.
 */
class EchoTcpLinkBase : public TcpLinkBase
{
    Q_OBJECT

public:
    /**
     * @param echoLogName  prefix of the echo timer's log lines, e.g. "Lottery"
     * @param echoPeriodMs period of the echo timer
     * @param maxUnansweredEchoes echoes without any answer after which the line counts as lost
     * @param refusedFirstDelayMs, refusedMaxDelayMs the refused-connect back-off
     */
    EchoTcpLinkBase(const QString &echoLogName, int echoPeriodMs, int maxUnansweredEchoes,
                    int refusedFirstDelayMs, int refusedMaxDelayMs, QObject *parent = nullptr);
    ~EchoTcpLinkBase() override;

    // Test seams and state.
    void SetEchoPeriodMs(int ms) { m_nEchoPeriodMs = ms; }
    void SetRefusedConnectDelays(int firstMs, int maxMs) { m_refusedBackoff.SetDelays(firstMs, maxMs); }
    int EchoCount() const { return m_nEchoCount; }
    bool IsEchoTimerRunning() const { return m_nEchoTimerId != 0; }
    bool IsConnectedOnce() const { return m_bConnectedOnce; }
    int NextRefusedConnectDelayMs() const { return m_refusedBackoff.NextDelayMs(); }

signals:
    void StartEchoTimer();
    void KillEchoTimer();

protected:
    /** @brief Submits one echo request. */
    virtual void SendEchoRequest() = 0;
    /** @brief Submits the link's own connect request (after a refusal or a reconnection). */
    virtual void SendConnectRequest() = 0;
    /** @brief Period of the connect timer started when the echoes found the line lost. */
    virtual int EchoLostReconnectMs() const { return m_nConnectRetryMs; }

    /**
     * @brief A connect request (the client's or the link's own) was queued:
     * the line it goes out on needs no other one when it comes up.
     */
    void NoteConnectRequestQueued()
    {
        m_bConnectAsked = true;
        m_bConnectQueuedForLine = true;
    }

    /** @brief (Re)starts the echo timer. */
    void StartLinkEchoTimer();
    void KillLinkEchoTimer();
    /** @brief Starts the refused-connect timer with the next back-off delay (NextRefusedConnectDelayMs). */
    void StartRefusedConnectTimer();
    /** @brief An accepted connect: the next refusal waits the first delay again. */
    void ResetRefusedConnectDelay() { m_refusedBackoff.Reset(); }

    void OnSocketStateChanged(QAbstractSocket::SocketState state) override;
    void timerEvent(QTimerEvent *event) override;

    int m_nEchoCount = 0;
    bool m_bConnectedOnce = false;
    /** @brief A connect request was queued at some time: every later line logs in again. */
    bool m_bConnectAsked = false;
    /** @brief A connect request was queued since the line last went down. */
    bool m_bConnectQueuedForLine = false;

private:
    QString m_strEchoLogName;
    int m_nMaxUnansweredEchoes;
    int m_nEchoPeriodMs;
    int m_nEchoTimerId = 0;
    int m_nRefusedTimerId = 0;
    ConnectBackoff m_refusedBackoff;
};
