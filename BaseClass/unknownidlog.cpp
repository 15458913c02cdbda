#include "unknownidlog.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

UnknownIdLog::UnknownIdLog(const QString &lineFormat, int intervalMs)
    : m_lineFormat(lineFormat), m_intervalMs(qMax(1, intervalMs))
{
    m_endTimer.setSingleShot(true);
    m_endTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_endTimer, &QTimer::timeout, [this] { EndIntervalByTimer(); });
}

UnknownIdLog::~UnknownIdLog()
{
    m_endTimer.stop();
    QMutexLocker lock(&m_mutex);
    FlushLocked();
}

void UnknownIdLog::Note(quint32 id)
{
    QMutexLocker lock(&m_mutex);
    if (m_interval.isValid() && m_interval.elapsed() >= m_intervalMs)
        FlushLocked();
    if (!m_interval.isValid()) {
        m_interval.start();
        qWarning().noquote() << m_lineFormat.arg(id);
        return;
    }
    if (m_counted++ == 0 && QThread::currentThread() == m_endTimer.thread() && !m_endTimer.isActive())
        m_endTimer.start(int(qMax<qint64>(0, m_intervalMs - m_interval.elapsed())));
    if (m_ids.contains(id))
        return;
    if (m_ids.size() < kIdsNamed)
        m_ids.append(id);
    else
        m_moreIds = true;
}

void UnknownIdLog::EndIntervalByTimer()
{
    QMutexLocker lock(&m_mutex);
    // The timer may belong to an interval that the next id closed already.
    if (!m_interval.isValid() || m_counted == 0)
        return;
    const qint64 left = m_intervalMs - m_interval.elapsed();
    if (left > 0) {
        m_endTimer.start(int(left));
        return;
    }
    FlushLocked();
}

void UnknownIdLog::Flush()
{
    QMutexLocker lock(&m_mutex);
    FlushLocked();
}

void UnknownIdLog::FlushLocked()
{
    if (m_counted > 0) {
        QStringList ids;
        for (quint32 id : qAsConst(m_ids))
            ids << QString::number(id);
        if (m_moreIds)
            ids << QStringLiteral("...");
        qWarning().noquote() << QStringLiteral("%1 (%2 more messages of unknown ids in %3 s)")
                                    .arg(m_lineFormat.arg(ids.join(QStringLiteral(", "))))
                                    .arg(m_counted)
                                    .arg(qMax<qint64>(1, (m_interval.elapsed() + 999) / 1000));
    }
    m_interval.invalidate();
    m_counted = 0;
    m_ids.clear();
    m_moreIds = false;
}
