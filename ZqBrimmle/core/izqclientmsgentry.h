#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief The request entry of the main-client window link: what the
 * client-link sender hands each framed message to. The window-link handle
 * implements it; while one exists it is the process-wide instance.
 */
class IZqClientMsgEntry
{
public:
    /** @brief The process-wide entry, or null. */
    static IZqClientMsgEntry *Instance();

    /** @brief Takes a message of 28-byte head and body, sent under module @p module. */
    virtual void IEntryObjMsg2Handler(unsigned int module, QByteArray message, quint32 msgId) = 0;

protected:
    /** @brief Becomes the process-wide instance. */
    IZqClientMsgEntry();
    /** @brief Withdraws itself when it still is the instance. */
    virtual ~IZqClientMsgEntry();

    IZqClientMsgEntry(const IZqClientMsgEntry &) = delete;
    IZqClientMsgEntry &operator=(const IZqClientMsgEntry &) = delete;
};
