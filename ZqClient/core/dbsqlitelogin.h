#pragma once

#include "BaseClass/dbqueuedwriter.h"
#include "core/userbascinfo.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

/**
 * @brief The chat database "DBChat.db" of the logged-in account: one-to-one
 * and room history, cached friend groups, friends and rooms, adverts, recent
 * conversations, blocked users and hot keys.
 *
 * Writes are queued for the writer thread with their values bound, so names
 * and texts with apostrophes or any other character are stored as given.
 * Reads run synchronously on the caller's thread and empty the caller's list
 * first. The schema comes from ":sql/DBLogin.sql" and is applied, on the
 * opening thread and before DBConnect returns, at every opening.
 */
class DBSqliteLogin : public DBQueuedWriter
{
public:
    /** @brief Rows of ChatHistory kept by the trimming. */
    static constexpr qint64 kChatHistoryKeep = 10000;
    /** @brief Recent conversations kept before a new one is saved. */
    static constexpr int kNearestSessionKeep = 30;

    DBSqliteLogin();
    ~DBSqliteLogin() override;

    /** @brief Opens the file at @p path ("DB Open fail;" when that fails), then applies the schema. */
    bool DBConnect(const QString &path);
    /** @brief Applies the schema script on the calling thread. */
    bool CreateTables();

    /** @brief Drains the queue (bounded) and stops the writer thread. */
    void StopAndWait() { StopWriter(); }

    /** @brief Empties @p rows, then runs @p sql with @p values bound. */
    bool SqlSelect(const QString &sql, QList<QStringList> &rows, const QVariantList &values = {});

    // ---- Queued writes ----------------------------------------------------

    /**
     * @brief A history row into ChatHistory or RoomHistory (any other table is
     * refused with a log line), then the trimming of ChatHistory.
     */
    void InsertChatHistory(const QString &srcId, const QString &destId, const QString &time,
                           const QString &content, const QString &table, int imsgver, int itype, int istate);
    /** @brief Deletes every row of one of the nine tables. */
    void ClearTable(const QString &table);
    void InsertFriendGroup(int groupId, const QString &groupName);
    /**
     * @brief A friend row: account id, display name, signature, group, head
     * picture (0 when @p headPicText is not a number) and nick name.
     */
    void InsertFriend(int groupId, const QString &zqId, const QString &showName, const QString &signature,
                      const QString &headPicText, const QString &nickName);
    /** @brief InsertFriend with the record's id, display name, signature, head picture and nick name. */
    void InsertFriend(int groupId, UserBascInfo info);
    void InsertRoomRecord(int roomId, int roomGroupId, int selfRole, int recvType, int roomHeadPic,
                          int roomPort, const QString &roomIp, const QString &roomPubTalk,
                          const QString &roomName);
    /** @brief Operation 3 renames (a non-empty name), 0 deletes; others do nothing. */
    void UpdateFriendGroup(int operation, int groupId, const QString &groupName);
    /**
     * @brief Operation 3 sets the alias (when not empty), 4 the signature, 5
     * the head picture; nothing for an empty account id or another operation.
     */
    void UpdateFriend(int operation, const QString &zqId, const QString &alias, const QString &signature,
                      int headPic);
    void DeleteFriend(const QString &zqId);
    void MoveFriendToGroup(const QString &zqId, int groupId);
    /** @brief Operation 3 renames the room, 0 deletes it; others do nothing. */
    void UpdateRoomRecord(int operation, int roomId, const QString &roomName);
    void UpdateRoomRecvType(int recvType, int roomId);
    void DeleteAllFriends();
    void DeleteAllFriendGroups();
    void DropFriendTable();
    /** @brief Queues a fixed statement of the program's own; never give it outside text. */
    void ExecSql(const QString &statement);
    void SaveAdvertise(int kind, int version, const QString &content, int state, int flag);
    void DeleteAdvertise(int kind);
    /**
     * @brief @p row = itype, userid, alias, author, time, content, iheadpic,
     * iFlag. Anything but eight texts queues nothing; otherwise the trimming
     * runs first and the row is saved (replacing one of the same userid).
     */
    void SaveNearestSession(const QStringList &row);
    void DeleteNearestSession(int kind, const QString &id);
    void UpdateNearestSessionAlias(int kind, const QString &id, const QString &alias);
    void SaveShieldPerson(const QString &userName, const QString &zqId, const QString &alias, int headPic,
                          int sex);
    void DeleteShieldPerson(const QString &zqId);
    /** @brief A hot key with @p keys as default and user value. */
    void InsertHotKey(int number, const QString &name, const QString &keys);
    void UpdateHotKey(int number, const QString &keys);

    /** @brief Queued: keeps the kChatHistoryKeep rows of ChatHistory with the highest ids. */
    void TrimChatHistory();
    /** @brief Queued: deletes the oldest recent conversations until kNearestSessionKeep remain. */
    void TrimNearestSessions();

    // ---- Synchronous reads ------------------------------------------------

    void SelectFriendGroups(QList<QStringList> &rows);
    void SelectFriends(QList<QStringList> &rows);
    int CountFriends();
    /** @brief True when @p table exists and holds a row. */
    bool TableHasRows(const QString &table);
    /**
     * @brief @p columns of the history @p table exchanged with @p peerId, all or
     * (with @p byDate) those whose time starts with @p datePrefix.
     */
    void SelectChatHistory(const QString &columns, const QString &table, const QString &peerId,
                           const QString &datePrefix, bool byDate, QList<QStringList> &rows);
    void SelectRoomHistory(const QString &columns, const QString &table, const QString &roomId,
                           const QString &datePrefix, bool byDate, QList<QStringList> &rows);
    /** @brief One page, in id order, from row @p firstRow (a number as text). */
    void SelectChatHistoryPage(const QString &table, const QString &datePrefix, const QString &peerId,
                               const QString &firstRow, int rowCount, QList<QStringList> &rows);
    void SelectRoomHistoryPage(const QString &table, const QString &datePrefix, const QString &roomId,
                               const QString &firstRow, int rowCount, QList<QStringList> &rows);
    void SelectLastChatTime(const QString &table, const QString &peerId, QList<QStringList> &rows);
    void SelectLastRoomChatTime(const QString &table, const QString &roomId, QList<QStringList> &rows);
    void SelectAdvertise(int kind, QList<QStringList> &rows);
    /** @brief The @p count newest conversations; a count outside 0..30 leaves @p rows untouched. */
    void SelectNearestSessions(int count, QList<QStringList> &rows);
    void SelectShieldPersons(QList<QStringList> &rows);
    /** @brief True when @p zqId is blocked (a query). */
    bool SelectShieldPerson(const QString &zqId);
    /**
     * @brief True when @p zqId is blocked, from the set kept beside the
     * queued writes: loaded at DBConnect, changed as SaveShieldPerson,
     * DeleteShieldPerson or a clear of ShieldPerson is queued. No query, so
     * it answers at once and agrees with writes still in the queue.
     */
    bool IsShieldPerson(const QString &zqId) const;
    void SelectHotKeys(QList<QStringList> &rows);

    /** @brief True for the nine table names of the schema. */
    static bool IsKnownTable(const QString &table);

private:
    void LoadShieldIds();
    /** The trimming of TrimChatHistory() on the writer's connection, and its coalesce key. */
    static void TrimChatHistoryOn(QSqlDatabase &db);
    static QString TrimChatHistoryKey();

    mutable QMutex m_shieldMutex;
    QSet<QString> m_shieldIds;
};

/** @brief The process's chat database, set by whoever owns it (main); null outside that span. */
DBSqliteLogin *GetDBSqliteLogin();
void SetDBSqliteLogin(DBSqliteLogin *db);
