#pragma once

#include "enum.pro.pb.h"

#include <QStringList>

class ZqRoomBaseInfo;

/**
 * @brief The room logic (feature module 1). Here it fills the room record
 * from the start arguments and takes the user-state request of the exit
 * path; the message handles, the links and the first requests join it later.
 */
class CZqBrimleBll
{
public:
    /** @brief The online states of the user-state request. */
    static constexpr int kStateOffline = en_STATUS_OFFLINE_PRO;

    explicit CZqBrimleBll(ZqRoomBaseInfo &info);

    /** @brief Fills the room record from exactly 21 arguments; false (and nothing stored) otherwise. */
    bool SetZqRoomBaseInfo(const QStringList &arguments);
    /**
     * @brief Sends the user-state request with @p state. No link exists yet:
     * the request is logged and counted.
     */
    void SendUserStateMsg(int state);

    int SentUserStateCount() const { return m_sentUserStates; }
    int LastUserState() const { return m_lastUserState; }

private:
    ZqRoomBaseInfo &m_info;
    int m_sentUserStates = 0;
    int m_lastUserState = -1;
};
