#pragma once

#include "roomheader.h"

class CUdtLinkIntf;

/**
 * @brief What the chat-room message pump needs of the library that owns it:
 * the socket for a message, the room link records, and the link manager.
 * Called from the pump's send and receive threads.
 */
class IChatRoomPumpOwner
{
public:
    /** @brief The socket on which a message of @p msgType for @p roomId goes, or -1. */
    virtual int GetSendSocket(int roomId, quint32 msgType) = 0;
    /** @brief A copy of the room's link record; all zero when it has none. */
    virtual _ROOMLINK_ GetLinkRoomInfo(int roomId) = 0;
    /** @brief Erases the room's link record. */
    virtual void DelRoomInfoByID(int roomId) = 0;
    /** @brief Sets the room's link state when it has a record. */
    virtual void ChangeBuinessLinkInfo(int roomId, int state) = 0;
    /** @brief The UDT link manager, or null. */
    virtual CUdtLinkIntf *GetLinkManager() = 0;

protected:
    ~IChatRoomPumpOwner() = default;
};
