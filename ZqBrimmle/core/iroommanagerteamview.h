#pragma once

#include "croomuserbaseinfo.h"

#include <QString>

/**
 * @brief What the manager team's logic asks of its panel: the rows after a
 * team list arrived or the roster changed, the end of the wait, and the room
 * window's member data and role updates the panel reaches. The panel
 * (CRoomManagerTeamWidget) implements it; the logic holds no widgets.
 */
class IRoomManagerTeamView
{
public:
    virtual ~IRoomManagerTeamView() = default;
    /** @brief Adds the rows of new team members and shows the manage button by the own role. */
    virtual void RefreshTeamList() = 0;
    virtual void StopWaitingAnimation() = 0;
    /** @brief Redraws every row from the roster and recounts. */
    virtual void RefreshTeamRowsState() = 0;
    /**
     * @brief The room window's record of member @p id; false (and @p record
     * untouched) when there is no room window.
     */
    virtual bool RoomUserRecord(const QString &id, CRoomUserBaseInfo *record) const = 0;
    /** @brief The own role the team list decided. */
    virtual void SetOwnRole(int role) = 0;
    /** @brief A listed team member's record as it now stands, for the member data. */
    virtual void UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record) = 0;
};
