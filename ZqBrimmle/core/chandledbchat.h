#pragma once

#include "BaseClass/dbqueuedwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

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

    /** @brief Drains the queue (bounded) and stops the writer thread; idempotent. */
    void StopAndWait() { StopWriter(); }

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

    /**
     * @brief Writes (REPLACE) one member row. @p nickname goes to the column
     * "roomname", which holds the member's nick name. An empty @p zqid or
     * @p usercard queues nothing and logs "RoomUserInfo Error ".
     */
    void DBInsertBrimleUserInfo(const QString &zqid, const QString &nickname, const QString &usercard,
                                const QString &liveness, int role, int iheadpic, int isex, int modcard,
                                unsigned versions, const QString &lasttime, int iflag, const QString &iflag1);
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
    QStringList RoomSchemaStatements(quint32 roomId, QString *userTable, QString *historyTable) const;
    bool Tables(QString *userTable, QString *historyTable) const;

    mutable std::mutex m_tableMutex;
    quint32 m_roomId = 0;
    QString m_userTable;
    QString m_historyTable;
};

/** @brief The process's room database, set by whoever owns it (main); null outside that span. */
CHandleDBChat *GetHandleDBChat();
void SetHandleDBChat(CHandleDBChat *db);
