#pragma once

#include "croomuserbaseinfo.h"

#include <QMap>
#include <QStringList>

/**
 * @brief What the member list logic asks of its panel: take members into the
 * room's member data, show, refresh and update the rows, and pass the member
 * data on to the manager team. The panel (CRoomUsersListWidget) implements it
 * over the room window; the logic holds no widgets.
 */
class IRoomUsersListView
{
public:
    virtual ~IRoomUsersListView() = default;
    virtual void HideLoadingMovie() = 0;
    /**
     * @brief Rows for every member the member data holds (the waiting animation while it holds none). With
     * @p partsFollow (a part of the id list that is not the last) the new rows are sorted when the list is
     * complete, not after every part.
     */
    virtual void RefreshUserList(bool partsFollow) = 0;
    /** @brief Drops the members the server no longer lists. */
    virtual void RemoveNothingnessDataFromUserList() = 0;
    /** @brief Every row takes its member's online state from the member data. */
    virtual void RefreshUserStates() = 0;
    /** @brief The ids whose details are still to be asked for. */
    virtual void GetNeedUpdateUserIds(QStringList &ids) = 0;
    /** @brief One entry of the id list into the member data. */
    virtual void SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, bool replace) = 0;
    /** @brief One entry of the details into the member data; those of a member removed meanwhile are dropped.
     */
    virtual void SaveRoomUserInfoToMainHash(const CRoomUserBaseInfo &record, bool replace) = 0;
    /** @brief The rows of these members take their new details; ids without a row are skipped. */
    virtual void UpdateUserRows(const QMap<QString, CRoomUserBaseInfo> &users) = 0;
    /** @brief The member data goes to the manager team. */
    virtual void SynchronizateUserListAndManagerTeamData() = 0;
};
