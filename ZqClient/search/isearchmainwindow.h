#pragma once

#include <QString>

class Friend;

/**
 * @brief What the search window and the add wizard use of the main window:
 * the relation of an account to the friend list and the refresh of a
 * looked-up friend or chat partner. The main window implements it; tests use
 * a stand-in.
 */
class ISearchMainWindow
{
public:
    /** @brief Relations GetFriendRelation answers. */
    enum Relation
    {
        RelationFriend = 0,      ///< in the friend map with a group
        RelationChatPartner = 1, ///< in the map with group id -1
        RelationUnknown = 2,     ///< not in the friend map
        RelationNoRecord = 3     ///< in the map without a record
    };

    virtual ~ISearchMainWindow() = default;

    virtual int GetFriendRelation(const QString &account) = 0;
    /** @brief The friend of that account takes over the looked-up record (nothing when not in the map). */
    virtual void UpdateStrangerInfo(const Friend &lookedUp) = 0;
    /** @brief An open chat window of that account takes over name, signature and head picture. */
    virtual void UpdateChatPeerInfo(Friend *lookedUp) = 0;
};
