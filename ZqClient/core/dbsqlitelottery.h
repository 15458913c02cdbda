#pragma once

#include "BaseClass/bytereader.h"
#include "BaseClass/dbqueuedwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>

/**
 * @brief The lottery database "DBLottery.db" of the logged-in account: ticket
 * groups, followed lotteries, the catalogue of lottery kinds, per-lottery
 * sound and pop-up settings and the web addresses of the lottery pages.
 *
 * Writes are queued for the writer thread with their values bound, so texts
 * with apostrophes are stored as given. Reads run synchronously on the
 * caller's thread. The schema comes from ":sql/DBLottery.sql" and is applied,
 * on the opening thread and before DBConnect returns, at every opening.
 */
class DBSqliteLottery : public DBQueuedWriter
{
public:
    DBSqliteLottery();
    ~DBSqliteLottery() override;

    /** @brief Opens the file at @p path, then applies the schema. */
    bool DBConnect(const QString &path);
    /** @brief Applies the schema script on the calling thread. */
    bool CreateTables();

    /** @brief Drains the queue (bounded) and stops the writer thread. */
    void StopAndWait() { StopWriter(); }

    // ---- Queued writes ----------------------------------------------------

    void UpdateLotterySound(int sound, int lotteryId);
    void UpdateLotteryPop(int pop, int lotteryId);
    /** @brief Stores one web address, replacing the one of the same id. */
    void SaveClientUrl(int urlId, const QString &url, const QString &version, int flag,
                       const QString &remark);
    void DeleteAllClientUrls();
    void DeleteAllLotteryGroup();
    void DeleteAllLotteryList();
    void DeleteAllLotteryClass();
    void InsertLotteryGroup(int groupId, const QString &groupName);
    void DeleteLotteryGroup(int groupId);
    void UpdateLotteryGroupName(const QString &groupName, int groupId);
    /** @brief A followed lottery; the draw fields are stored as "-" and the sort key as "A". */
    void SaveLotteryList(qint32 lotteryId, qint32 groupId, quint8 exitVideo, const QString &name);
    /** @brief SaveLotteryList from a followed-lottery record (LotteryId, GroupId, ExitVideo, LotteryName[]).
     */
    template <class Record> void SaveLotteryList(const Record &record)
    {
        SaveLotteryList(static_cast<qint32>(record.LotteryId), static_cast<qint32>(record.GroupId),
                        static_cast<quint8>(record.ExitVideo), fixedfield::Utf8(record.LotteryName));
    }
    void DeleteLotteryList(int lotteryId);
    void MoveLotteryToGroup(int groupId, int lotteryId);
    void UpdateLotteryNumbers(int lotteryId, const QString &red, const QString &blue, const QString &issue);
    void InsertLotteryClass(qint32 lotteryId, qint32 type, quint8 exitVideo, qint32 hotValue,
                            const QString &name, const QString &queryKey, const QString &playExplain);
    /** @brief InsertLotteryClass from a lottery-kind record; texts bounded by their field widths. */
    template <class Record> void InsertLotteryClass(const Record &record)
    {
        InsertLotteryClass(static_cast<qint32>(record.LotteryId), static_cast<qint32>(record.LotteryType),
                           static_cast<quint8>(record.ExitVideo), static_cast<qint32>(record.HotValue),
                           fixedfield::Utf8(record.LotteryName), fixedfield::Utf8(record.LotteryQueryKey),
                           fixedfield::Utf8(record.LotteryPlayExplain));
    }
    /**
     * @brief Creates the settings row of @p lotteryId when it has none; an
     * existing row stays. Runs on the writer, so two calls in a row add one row.
     */
    void InitLotterySet(int lotteryId, int sound, int pop);

    // ---- Synchronous reads ------------------------------------------------

    /** @brief Appends [GroupId, GroupName] rows to @p rows. */
    void SelectLotteryGroups(QList<QStringList> &rows);
    /** @brief Appends the catalogue rows to @p rows. */
    void SelectLotteryClass(QList<QStringList> &rows);
    /** @brief Empties @p rows, then fills it with the followed lotteries. */
    void SelectLotteryList(QList<QStringList> &rows);
    bool TableHasRows(const QString &table);
    /** @brief 0 when the lottery has no settings row. */
    int GetLotterySound(int lotteryId);
    int GetLotteryPop(int lotteryId);
    /** @brief The client version stored with the web addresses; empty without any. */
    QString SelectUrlVersion();
    /** @brief The web address of @p urlId; empty without one. */
    QString SelectUrlValue(int urlId);

private:
    QString FirstValue(const QString &sql, const QVariantList &values);
};

/**
 * @brief The process's lottery database, null until set. Setting it also
 * makes it the source of Utility's lottery page addresses; main sets it after
 * creating the object and clears it before deleting it.
 */
DBSqliteLottery *GetDBSqliteLottery();
void SetDBSqliteLottery(DBSqliteLottery *db);
