#include "echotcplinkbase.h"

#include <QDebug>
#include <QTimerEvent>

EchoTcpLinkBase::EchoTcpLinkBase(const QString &echoLogName, int echoPeriodMs, int maxUnansweredEchoes,
                                 int refusedFirstDelayMs, int refusedMaxDelayMs, QObject *parent)
    : TcpLinkBase(parent), m_strEchoLogName(echoLogName), m_nMaxUnansweredEchoes(maxUnansweredEchoes),
      m_nEchoPeriodMs(echoPeriodMs), m_refusedBackoff(refusedFirstDelayMs, refusedMaxDelayMs)
{
    connect(this, &EchoTcpLinkBase::StartEchoTimer, this, &EchoTcpLinkBase::StartLinkEchoTimer,
            Qt::DirectConnection);
    connect(this, &EchoTcpLinkBase::KillEchoTimer, this, &EchoTcpLinkBase::KillLinkEchoTimer,
            Qt::DirectConnection);
}

EchoTcpLinkBase::~EchoTcpLinkBase()
{
    KillLinkEchoTimer();
    if (m_nRefusedTimerId != 0)
        killTimer(m_nRefusedTimerId);
}

void EchoTcpLinkBase::StartLinkEchoTimer()
{
    if (m_nEchoTimerId != 0)
        killTimer(m_nEchoTimerId);
    m_nEchoTimerId = startTimer(m_nEchoPeriodMs);
    qInfo().noquote() << m_strEchoLogName + QStringLiteral(" EchoTimer Start");
}

void EchoTcpLinkBase::KillLinkEchoTimer()
{
    if (m_nEchoTimerId != 0) {
        killTimer(m_nEchoTimerId);
        m_nEchoTimerId = 0;
        qInfo().noquote() << m_strEchoLogName + QStringLiteral(" EchoTimer Kill");
    }
}

void EchoTcpLinkBase::StartRefusedConnectTimer()
{
    if (m_nRefusedTimerId != 0)
        killTimer(m_nRefusedTimerId);
    m_nRefusedTimerId = startTimer(m_refusedBackoff.Take());
}

void EchoTcpLinkBase::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id != 0 && id == m_nRefusedTimerId) {
        killTimer(m_nRefusedTimerId);
        m_nRefusedTimerId = 0;
        SendConnectRequest();
        return;
    }
    if (id != 0 && id == m_nEchoTimerId) {
        if (m_nEchoCount < m_nMaxUnansweredEchoes) {
            SendEchoRequest();
            return;
        }
        qWarning() << "Connected is Closed judge by Echo!";
        if (!IsConnectTimerRunning()) {
            emit KillEchoTimer();
            StartConnectTimer(EchoLostReconnectMs());
        }
        return;
    }
    TcpLinkBase::timerEvent(event);
}

void EchoTcpLinkBase::OnSocketStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        // A line that comes back after a connect request was asked for (also
        // one lost before its answer) logs in again by itself, first thing;
        // a request already queued for this line is not doubled.
        if ((m_bConnectedOnce || m_bConnectAsked) && !m_bConnectQueuedForLine)
            SendConnectRequest();
        return;
    }
    if (state == QAbstractSocket::UnconnectedState) {
        m_bConnectQueuedForLine = false;
        emit KillEchoTimer();
        TcpLinkBase::OnSocketStateChanged(state);
    }
}
