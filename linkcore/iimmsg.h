#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class IMChatSch;

/**
 * @brief Receive callback of the TCP and file links: context, window code,
 * mailbox key and the message (28-byte head followed by the body, a fresh copy).
 */
typedef void (*PFN_RECV_CALLBACK)(IMChatSch *context, unsigned int windowCode, QString key,
                                  QByteArray message);

/** @brief Receive callback of the chat-room link: the room id stands in place of the key. */
typedef void (*PFN_ROOM_RECV_CALLBACK)(IMChatSch *context, unsigned int windowCode, int roomId,
                                       QByteArray message);

/**
 * @brief The interface through which the link scheduler reaches every link.
 *
 * The order of the virtual operations is fixed: links are bound by slot.
 * Slots 6 to 8 are reserved and keep that order. There is deliberately no
 * virtual destructor; a link is a QObject first and is deleted through it.
 */
class IIMMsg
{
public:
    /** @brief Slot 0: the context handed back to the callback. */
    virtual void ISetParentObj(IMChatSch *parent) = 0;
    /** @brief Slot 1: the logged-in account id. */
    virtual void ISetLoginUserId(const QString &userId) = 0;
    /** @brief Slot 2: the per-user folder. */
    virtual void ISetLoginUserPath(const QString &userPath) = 0;
    /** @brief Slot 3: unused; replies travel only through the callback. */
    virtual int IGetMessage(unsigned int id, QByteArray &message) = 0;
    /** @brief Slot 4: a request (28-byte head + client body); true when queued. */
    virtual bool IEntryObjMsgHandler(const QByteArray &request) = 0;
    /** @brief Slot 5: the server address; the default ignores it. */
    virtual void SetSeverIPAndPort(const QString &address, int port)
    {
        Q_UNUSED(address)
        Q_UNUSED(port)
    }
    /** @brief Slots 6 to 8: reserved. */
    virtual int IReserved1(qint32, qint32, qint32) { return 0; }
    virtual int IReserved2(qint32) { return 0; }
    virtual int IReserved3(qint32, qint32) { return 0; }

protected:
    ~IIMMsg() = default;
};

Q_DECLARE_INTERFACE(IIMMsg, "IIMMsg")
