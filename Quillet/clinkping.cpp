#include "clinkping.h"

#include "icmpechoping.h"
#include "linuxicmpechosocket.h"

#include <QDebug>
#include <QMutexLocker>

CLinkPing::CLinkPing(PingFunction ping, int retryDelayMs)
    : QObject(nullptr), m_ping(std::move(ping)), m_retryDelayMs(retryDelayMs)
{
    if (!m_ping) {
        m_ping = [](const QString &host, const std::atomic<bool> &cancel) {
            LinuxIcmpEchoSocketFactory factory;
            return IcmpEchoPing(host, factory, IcmpEchoPingOptions(), &cancel);
        };
    }
    if (!Start())
        qWarning() << "ping执行函数创建失败";
}

CLinkPing::~CLinkPing()
{
    m_cancel = true;
    {
        QMutexLocker lock(&m_mutex);
        m_hostList.clear();
    }
    // Run() uses the members above: stop the worker before they go.
    StopAndWait();
}

void CLinkPing::AddHost(const QByteArray &host)
{
    {
        QMutexLocker lock(&m_mutex);
        m_hostList.append(QString::fromUtf8(host));
    }
    Resume();
}

QStringList CLinkPing::Hosts() const
{
    QMutexLocker lock(&m_mutex);
    return m_hostList;
}

int CLinkPing::Run()
{
    while (!IsStopping()) {
        QString host;
        {
            QMutexLocker lock(&m_mutex);
            if (m_hostList.isEmpty())
                return 0;
            host = m_hostList.takeFirst();
        }
        if (m_ping(host, m_cancel)) {
            {
                QMutexLocker lock(&m_mutex);
                m_hostList.clear();
            }
            emit PingSucss(host);
            qInfo().noquote() << "Login Ping Sucess" << host;
            return 0;
        }
        if (IsStopping())
            return 0;
        qInfo().noquote() << "Login Ping fail" << host;
        {
            QMutexLocker lock(&m_mutex);
            m_hostList.append(host);
        }
        // Woken early only by a stop request.
        WaitForWork(m_retryDelayMs);
    }
    return 0;
}
