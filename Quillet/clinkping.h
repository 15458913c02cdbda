#pragma once

#include "cbasethread.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

/**
 * @brief Pings the hosts given to it on a worker thread until one answers.
 *
 * The object lives on the GUI thread; AddHost starts a run of the worker,
 * which pings the first host of the list, puts a silent host back at the end
 * and tries again after the retry delay. The first answer empties the list
 * and is reported with PingSucss, which reaches receivers on other threads
 * as a queued call.
 */
class CLinkPing : public QObject, public CBaseThread
{
    Q_OBJECT

public:
    /** @brief One ping of a host; @p cancel turns true when the pinger is going away. */
    using PingFunction = std::function<bool(const QString &host, const std::atomic<bool> &cancel)>;

    /** @brief Pause after a host did not answer. */
    static constexpr int kDefaultRetryDelayMs = 1000;

    /** @brief @p ping defaults to ICMP echo over the platform's sockets. */
    explicit CLinkPing(PingFunction ping = PingFunction(), int retryDelayMs = kDefaultRetryDelayMs);
    ~CLinkPing() override;

    /** @brief Appends @p host (UTF-8 text) and starts a run of the worker. */
    void AddHost(const QByteArray &host);
    QStringList Hosts() const;

signals:
    void PingSucss(QString host);
    void PingFail(QString host);

protected:
    int Run() override;

private:
    mutable QMutex m_mutex;
    QStringList m_hostList;
    PingFunction m_ping;
    int m_retryDelayMs;
    std::atomic<bool> m_cancel{false};
};
