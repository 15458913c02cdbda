/*
 * Wraps a room database's member clearing and flushing as callables, left empty for null.
 */
#include "roomdbport.h"

#include "chandledbchat.h"

RoomDbPort RoomDbPort::Of(CHandleDBChat *db)
{
    RoomDbPort port;
    if (!db)
        return port;
    port.clearUserList = [db] { db->DBClearUserList(); };
    port.flush = [db](int timeoutMs) { return db->Flush(timeoutMs); };
    return port;
}
