#pragma once

#include "linkcore/transfilerecords.h"

#include <QString>

/**
 * @brief What the peer-to-peer endpoint tells the library entry. Every call
 * comes from the endpoint's receive thread.
 */
class IP2PRecvOwner
{
public:
    /** @brief A job message from a peer: 100 (offer), 103, 104 or 105. */
    virtual void HanleFileRecvMsg(const STRUCT_TRANSFILES &job, quint8 msgId) = 0;
    /** @brief A receiver's answer to this user's offer, as a notice code (2, 3, 7, 10, 11). */
    virtual void NotifyToMainWindow(const STRUCT_TRANSFILES &job, quint8 code) = 0;
    /** @brief The receiver agreed: start the sender of that peer and file. */
    virtual void ConnectAndSatrtSendFile(const QString &peerId, const QString &fileName) = 0;
    /** @brief A reverse link from @p peerId: true when a waiting sender took it. */
    virtual bool SetSendFileSocket(quint32 peerId, int sock) = 0;
    /** @brief Peer state of the transfer named by @p job (peer at szDstZqId, file at szFileName). */
    virtual void SetRecvAgreeState(const STRUCT_TRANSFILES &job, bool on) = 0;
    virtual void SetRecvCloseWindowState(const STRUCT_TRANSFILES &job, bool on) = 0;
    virtual void SetRecvRefuseState(const STRUCT_TRANSFILES &job, bool on) = 0;
    virtual void SetSendCancelWindowState(const STRUCT_TRANSFILES &job, bool on) = 0;
    virtual void SetSendCloseWindowState(const STRUCT_TRANSFILES &job, bool on) = 0;

protected:
    ~IP2PRecvOwner() = default;
};
