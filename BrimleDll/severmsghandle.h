#pragma once

#include "brimleheader.h"

#include "roommessagehead.h"

#include <QByteArray>

/**
 * @brief Translation between the room message head and the Brimle server's
 * wire head, with the id tables of both directions. Stateless; called from
 * the request callers' threads and from the receive thread.
 */
class SeverMsgHandle
{
public:
    /** @brief The server command of UI request @p uiId; false when the link refuses the id. */
    static bool RequestCommand(quint32 uiId, quint32 &command);
    /** @brief The UI id of server answer or notice @p serverId; false when it is refused. */
    static bool ResponseUiId(quint32 serverId, quint32 &uiId);

    /**
     * @brief Fills @p head (prepared with 0xAA, business 5, the rest 0) from
     * the UI message: command, flag, client type, sequence and both lengths.
     * False for an empty or short message and for a refused id (logged).
     */
    static bool HandleReqMsgHead(const QByteArray &message, CLIENTHEADER &head);

    /**
     * @brief Rebuilds the room message head of the received frame at
     * @p frame (@p size bytes, at least the wire head). False for a null or
     * short frame and for a refused id (logged).
     */
    static bool HandleRespMsgHead(_STRUCT_UIMESSAGE_HEAD_ &head, const char *frame, int size);
};
