#pragma once

#include "iimmsg.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

/**
 * @brief A link double: records every request and setting it is given and
 * delivers messages through the registered callback from a thread of its
 * own, as the chat-room and file links do.
 *
 * Both callback kinds are supported: the keyed one (a later SetCallBack
 * overwrites, as the file link does) and the room one (the first registration
 * stays in force, as the chat-room link does).
 */
class RecordingLink : public QObject, public IIMMsg
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)

public:
    struct Call
    {
        QString name;
        QString text;
        int number = 0;
    };

    explicit RecordingLink(QObject *parent = nullptr);
    ~RecordingLink() override;

    // IIMMsg
    void ISetParentObj(IMChatSch *parent) override;
    void ISetLoginUserId(const QString &userId) override;
    void ISetLoginUserPath(const QString &userPath) override;
    int IGetMessage(unsigned int id, QByteArray &message) override;
    bool IEntryObjMsgHandler(const QByteArray &request) override;
    void SetSeverIPAndPort(const QString &address, int port) override;

    void SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback);
    void SetRoomCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback);

    /** @brief What IEntryObjMsgHandler answers (true by default). */
    void SetAccept(bool accept) { m_accept = accept; }

    /** @brief Calls the keyed callback on a new thread and waits for it to return. */
    void Deliver(unsigned int windowCode, const QString &key, const QByteArray &message);
    /** @brief Calls the room callback on a new thread and waits for it to return. */
    void DeliverRoom(unsigned int windowCode, int roomId, const QByteArray &message);

    QList<QByteArray> Requests() const;
    QList<Call> Calls() const;
    IMChatSch *Context() const;
    /** @brief Thread that ran the last callback. */
    std::thread::id LastCallbackThread() const;

private:
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    QList<Call> m_calls;
    IMChatSch *m_context = nullptr;
    PFN_RECV_CALLBACK m_callback = nullptr;
    IMChatSch *m_roomContext = nullptr;
    PFN_ROOM_RECV_CALLBACK m_roomCallback = nullptr;
    std::atomic<bool> m_accept{true};
    std::thread::id m_lastCallbackThread;
};
