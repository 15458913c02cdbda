#pragma once

#include <functional>

class CHandleDBChat;

/**
 * @brief The calls the room logic makes on the local room database. The
 * program fills them from the room database; tests record them. An empty
 * call does nothing.
 */
struct RoomDbPort
{
    std::function<void()> clearUserList; ///< empties the room's member table
    std::function<bool(int)> flush;      ///< waits at most the given ms until every write is on disk

    /** @brief The calls on @p db (not owned; it must outlive the port's users). */
    static RoomDbPort Of(CHandleDBChat *db);
};
