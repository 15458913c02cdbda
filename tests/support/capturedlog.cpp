#include "capturedlog.h"

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace {

QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

void CaptureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << text;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

namespace CapturedLog {

void Install()
{
    g_previousHandler = qInstallMessageHandler(CaptureMessage);
}

void Uninstall()
{
    qInstallMessageHandler(g_previousHandler);
}

QString Text()
{
    QMutexLocker lock(&g_logMutex);
    return g_log.join(QLatin1Char('\n'));
}

void Clear()
{
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
}

} // namespace CapturedLog
