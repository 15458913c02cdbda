#pragma once

#include "BaseClass/dbqueuedwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <deque>

/**
 * @brief ZqBrimle's database of the user ("DBBrimle.db" in the user's data
 * folder): per room a member table "BrimleUserList_<room>" and a history
 * table "BrimleHistory_<room>", both made from ":sql/DBBrimle.sql".
 *
 * Writes are queued for the writer thread with their values bound, so cards,
 * nick names and chat texts with quotes, "%1" or anything else are stored as
 * given; callers never wait for them. Reads run on the caller's thread on a
 * connection of its own and see what the writer has committed. The queue is
 * drained when the object goes, so rows written at exit reach the file.
 */
class CHandleDBChat : public DBQueuedWriter
{
public:
    /** @brief History rows left after a trimming (the one being stored comes on top). */
    static constexpr qint64 kHistoryKeep = 2000;
    /** @brief Connection name used by the program. */
    static constexpr const char *kConnectName = "DBBRIMLE";
    /** @brief File name inside the user's data folder. */
    static constexpr const char *kFileName = "DBBrimle.db";

    CHandleDBChat();
    ~CHandleDBChat() override;

    /** @brief Drains the queue (bounded, staged members first) and stops the writer thread; idempotent. */
    void StopAndWait();

    /** @brief DBQueuedWriter::Flush, the staged members queued first. */
    bool Flush(int timeoutMs = kFlushTimeoutMs);

    /**
     * @brief Opens @p path ("CHandleDBChat Open fail;" when that fails) and
     * creates the tables of room @p roomId in it on the calling thread, so
     * reads right after see them. An earlier room's tables stay in the file.
     */
    bool DBConnect(const QString &path, quint32 roomId);
    /** @brief (Re)creates the current room's tables; "CHandleDBChat DBFilePath is Empty " before a DBConnect.
     */
    bool LoadDBTableInfoFile();

    /** @brief The room given to the last DBConnect (0 before). */
    quint32 RoomId() const;
    /** @brief "BrimleUserList_<room>", empty before DBConnect. */
    QString UserTableName() const;
    /** @brief "BrimleHistory_<room>", empty before DBConnect. */
    QString HistoryTableName() const;

    /**
     * @brief The database path the program uses for a user folder: @p userFilesPath
     * + "/data" (created with its parents) + "/DBBrimle.db"; empty when the
     * folder cannot be made.
     */
    static QString DatabasePathFor(const QString &userFilesPath);

    // ---- Queued writes ----------------------------------------------------

    /** @brief Queues a statement of the program's own; an empty one logs "SQL To Write is Empty()". */
    void AddSqlToQQueu(const QString &sql);
    /** @brief As above, with @p values bound to its "?" in order. */
    void AddSqlToQQueu(const QString &sql, const QVariantList &values);
    /** @brief The same for values written in place, which go to the queue without a list of their own. */
    void AddSqlToQQueu(const QString &sql, std::initializer_list<QVariant> values);

    /**
     * @brief Writes (REPLACE) one member row. @p nickname goes to the column
     * "roomname", which holds the member's nick name. An empty @p zqid or
     * @p usercard queues nothing and logs "RoomUserInfo Error ".
     */
    void DBInsertBrimleUserInfo(const QString &zqid, const QString &nickname, const QString &usercard,
                                const QString &liveness, int role, int iheadpic, int isex, int modcard,
                                unsigned versions, const QString &lasttime, int iflag, const QString &iflag1);
    /**
     * @brief DBInsertBrimleUserInfo for many members at a time: the row is
     * checked and kept here, and the rows kept are queued together as one
     * write by QueueStagedUsers(), which the holder calls at the end of its
     * event-loop turn. Every other write, Flush(), a new DBConnect and the
     * destructor queue them first, so they keep their place among the writes
     * and are never left behind; the stored rows are those of
     * DBInsertBrimleUserInfo.
     */
    void StageBrimleUserInfo(const QString &zqid, const QString &nickname, const QString &usercard,
                             const QString &liveness, int role, int iheadpic, int isex, int modcard,
                             unsigned versions, const QString &lasttime, int iflag, const QString &iflag1);
    /** @brief Queues the staged member rows as one write; nothing when none is staged. */
    void QueueStagedUsers();
    void DBUpdateUserRole(const QString &zqid, int role);
    void DBUpdateUserCard(const QString &zqid, const QString &card, const QString &version);
    void DBUpdateUserHeadPic(const QString &zqid, int picture);
    void DBUpdateUserVersion(const QString &zqid, int version);
    void DBDeleteUser(const QString &zqid);
    /** @brief Deletes every member row of the room. */
    void DBClearUserList();
    /**
     * @brief Stores one chat line; the trimming (TrimHistory) follows on the
     * writer, so storing costs the caller no select.
     */
    void DBInsertChatHistory(const QString &src, const QString &dest, const QString &time,
                             const QString &content, const QString &magicfaceid, int iPos, int imsgver,
                             int iflag, const QString &iflag1);
    /**
     * @brief Queued, coalesced: leaves the kHistoryKeep rows below the newest
     * one (and the newest), i.e. what a trimming just before the last insert
     * leaves: 2,500 rows plus one lose rows 1-500, 2,000 plus one lose none.
     */
    void TrimHistory();

    // ---- Synchronous reads (rows emptied first) ------------------------------

    /**
     * @brief Runs @p sql; true when a row came back. An empty text logs "SQL
     * To Select Is Empty" and gives false.
     */
    bool SqlSelect(const QString &sql, QList<QStringList> &rows, const QVariantList &values = {});
    /** @brief Every member row, all 14 columns in table order. */
    bool SelectAllUsers(QList<QStringList> &rows);
    /** @brief One row per sender: sender id, the sender's latest time; newest first. */
    bool SelectLastSpeakers(QList<QStringList> &rows);
    /** @brief The newest stored line by time, then version: version, time, sort key. */
    bool SelectNewestHistoryVersion(QList<QStringList> &rows);
    /** @brief Every stored line, all columns, oldest first. */
    bool SelectHistoryByTime(QList<QStringList> &rows);

private:
    /** The room's statement texts, made once per opening rather than per row. */
    struct RoomStatements
    {
        quint32 roomId = 0;
        QString userTable;
        QString historyTable;
        QString insertMember;
        QString updateRole;
        QString updateCard;
        QString updateHeadPic;
        QString updateVersion;
        QString deleteMember;
        QString clearMembers;
        QString insertLine;
        QString trimHistory;
        QString selectMembers;
        QString selectLastSpeakers;
        QString selectNewestVersion;
        QString selectHistory;
    };

    QStringList RoomSchemaStatements(quint32 roomId, QString *userTable, QString *historyTable) const;
    static std::shared_ptr<const RoomStatements> MakeStatements(quint32 roomId, const QString &userTable,
                                                                const QString &historyTable);
    /** @brief The current room's texts; null (with a log line) before a DBConnect. */
    std::shared_ptr<const RoomStatements> Statements() const;
    bool SelectRoom(QString RoomStatements::*sql, QList<QStringList> &rows);

    /** A member row kept by StageBrimleUserInfo: only its own values, no statement and no value list. */
    struct StagedMember
    {
        QString zqid;
        QString nickname;
        QString usercard;
        QString liveness;
        QString lasttime;
        QString iflag1;
        int role;
        int iheadpic;
        int isex;
        int modcard;
        unsigned versions;
        int iflag;
    };

    mutable std::mutex m_tableMutex;
    std::shared_ptr<const RoomStatements> m_statements;

    // Taken before m_tableMutex and the queue's lock, never after them.
    std::mutex m_stageMutex;
    // In small blocks: one block grown to a whole list is fresh memory for every list, and
    // its page faults cost more than the rows themselves.
    std::deque<StagedMember> m_staged;
    std::shared_ptr<const RoomStatements> m_stagedFor; // the room the staged rows belong to
    // Set with the first staged row: the writes of a database with none staged take no extra lock.
    std::atomic<bool> m_hasStaged{false};
};

/** @brief The process's room database, set by whoever owns it (main); null outside that span. */
CHandleDBChat *GetHandleDBChat();
void SetHandleDBChat(CHandleDBChat *db);
