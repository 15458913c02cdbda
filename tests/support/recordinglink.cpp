/*
 * Logs settings and requests under one mutex and plays messages back through the registered
 * callbacks. A callback has to be registered first, since a delivery that finds no context or no
 * callback is dropped silently. Each delivery runs on a fresh thread that is joined before the
 * call returns, so the caller can then check what the callback did.
 */
#include "recordinglink.h"

RecordingLink::RecordingLink(QObject *parent) : QObject(parent) {}

RecordingLink::~RecordingLink() = default;

void RecordingLink::ISetParentObj(IMChatSch *parent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Shares m_context with SetCallBack: whichever ran last decides the context that Deliver
    // passes on.
    m_context = parent;
    m_calls.append({QStringLiteral("ISetParentObj"), QString(), 0});
}

void RecordingLink::ISetLoginUserId(const QString &userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.append({QStringLiteral("ISetLoginUserId"), userId, 0});
}

void RecordingLink::ISetLoginUserPath(const QString &userPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.append({QStringLiteral("ISetLoginUserPath"), userPath, 0});
}

int RecordingLink::IGetMessage(unsigned int, QByteArray &)
{
    return 0;
}

bool RecordingLink::IEntryObjMsgHandler(const QByteArray &request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Refused requests are recorded too, so Requests() shows attempts, not acceptances.
    m_requests.append(request);
    return m_accept.load();
}

void RecordingLink::SetSeverIPAndPort(const QString &address, int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.append({QStringLiteral("SetSeverIPAndPort"), address, port});
}

void RecordingLink::SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_context = context;
    m_callback = callback;
    m_calls.append({QStringLiteral("SetCallBack"), QString(), 0});
}

void RecordingLink::SetRoomCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.append({QStringLiteral("SetRoomCallBack"), QString(), 0});
    // The call is logged even when the registration is ignored. A null callback does not take the
    // place, so a later one can still register.
    if (m_roomCallback)
        return;
    m_roomContext = context;
    m_roomCallback = callback;
}

void RecordingLink::Deliver(unsigned int windowCode, const QString &key, const QByteArray &message)
{
    IMChatSch *context = nullptr;
    PFN_RECV_CALLBACK callback = nullptr;
    {
        // Copied under the lock but called without it: the mutex is not recursive, so a callback
        // that sends a request on this link would otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        context = m_context;
        callback = m_callback;
    }
    if (!context || !callback)
        return;
    std::thread worker([=] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored before the callback runs, so that the callback itself can already read it.
            m_lastCallbackThread = std::this_thread::get_id();
        }
        callback(context, windowCode, key, message);
    });
    worker.join();
}

void RecordingLink::DeliverRoom(unsigned int windowCode, int roomId, const QByteArray &message)
{
    IMChatSch *context = nullptr;
    PFN_ROOM_RECV_CALLBACK callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        context = m_roomContext;
        callback = m_roomCallback;
    }
    if (!context || !callback)
        return;
    std::thread worker([=] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastCallbackThread = std::this_thread::get_id();
        }
        callback(context, windowCode, roomId, message);
    });
    // The caller is blocked here, so a callback that waits for the calling thread's event loop
    // would never return.
    worker.join();
}

QList<QByteArray> RecordingLink::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QList<RecordingLink::Call> RecordingLink::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

IMChatSch *RecordingLink::Context() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_context;
}

std::thread::id RecordingLink::LastCallbackThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastCallbackThread;
}
