#pragma once

#include "messagehead.h"

#include <QByteArray>
#include <QtGlobal>

class Quillet;

/**
 * @file
 * @brief The login link's id tables: which client message becomes which
 * server command, and back, and the handler that converts each body.
 *
 * A row without a handler translates its id but converts no body: a request
 * of that id is refused, and a reply is logged and dropped. Adding a message
 * means adding (or filling in) its rows and writing its handler.
 */
struct QuilletRequestRow
{
    quint32 clientId;
    quint32 command;
    bool (Quillet::*handler)(const QByteArray &clientBody, QByteArray &serverBody);
};

struct QuilletReplyRow
{
    quint32 command;
    quint32 clientId;
    void (Quillet::*handler)(const QByteArray &body, STRUCT_MESSAGE_HEAD &head);
    /** @brief Dropped without a log line (answers nobody waits for). */
    bool dropSilently;
};

/** @brief The row of a client request id, or null. */
const QuilletRequestRow *FindQuilletRequest(quint32 clientId);
/** @brief The row of a server command, or null. */
const QuilletReplyRow *FindQuilletReply(quint32 command);
/** @brief The row that delivers client id @p clientId, or null (0 matches nothing). */
const QuilletReplyRow *FindQuilletReplyByClientId(quint32 clientId);
