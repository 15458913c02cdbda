#include "capturedlog.h"

#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace {

// Standard locks, so that the thread sanitizer sees the hand-over between
// the logging threads and the test's own.
std::mutex g_logMutex;
QStringList g_log;
std::atomic<QtMessageHandler> g_previousHandler{nullptr};

void CaptureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        const std::lock_guard<std::mutex> lock(g_logMutex);
        g_log << text;
    }
    if (const QtMessageHandler previous = g_previousHandler.load())
        previous(type, context, text);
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
    const std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log.join(QLatin1Char('\n'));
}

void Clear()
{
    const std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

} // namespace CapturedLog
