#pragma once

#include <QtGlobal>

class CUdtLinkIntf;

/**
 * @brief What the Brimle message pump needs of the link object that owns it.
 * Called from the pump's send and receive threads.
 */
class IBrimlePumpOwner
{
public:
    /** @brief The socket on which a frame of server command @p command may go, or -1. */
    virtual int GetSendSocket(int command) = 0;
    /** @brief The room connect of @p roomId was answered; @p state 1 opens the link. */
    virtual void ChangeRoomBusinessState(int roomId, int state) = 0;
    /** @brief The UDT link manager, or null. */
    virtual CUdtLinkIntf *GetLinkManager() = 0;

protected:
    ~IBrimlePumpOwner() = default;
};
