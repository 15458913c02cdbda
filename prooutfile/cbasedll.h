#pragma once

#include <QByteArray>
#include <QString>

// The room links are built with hidden symbols; the few names ZqBrimle uses
// are exported by name, so that two link libraries with equally named inner
// classes can live in one process.
#define ROOMLINK_EXPORT __attribute__((visibility("default")))

/**
 * @brief Reply callback of the room links: (context, the answer's sequence
 * number, 22-byte head + body). The message is lent for the call; a receiver
 * that keeps it keeps a copy, which shares the bytes.
 */
using PFN_ROOMLINK_CALLBACK = void (*)(void *context, unsigned int seqId, const QByteArray &message);

/**
 * @brief The room link interface that ZqBrimle's message handles talk to;
 * BrimleDll and TarnelDll implement it.
 */
class ROOMLINK_EXPORT CBaseDll
{
public:
    /** @brief The logged-in user's account id. */
    virtual void SetUserZqId(const QString &userId) = 0;
    /** @brief The only request entry: 22-byte head + body; true when accepted for sending. */
    virtual bool IEntryObjMsgHandler(const QByteArray &message) = 0;
    /** @brief The server's address text and port. */
    virtual void SetSeverIPAndPort(const QString &address, int port) = 0;

protected:
    ~CBaseDll() = default;
};
