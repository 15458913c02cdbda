#pragma once

#include "BaseClass/sqliteoper.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief A read-only link to the per-user lottery database that the main
 * client writes ("DBLottery.db"), as the lottery data programs use it: each
 * page window holds one and asks it for the page-address template on every
 * page it shows.
 */
class CDBLotteryOper
{
public:
    /** @brief Connects at once to the database of @p zqId; @p pageUrlId is the `ClientUrls` row of the
     * program. */
    CDBLotteryOper(const QString &zqId, int pageUrlId);
    virtual ~CDBLotteryOper();

    CDBLotteryOper(const CDBLotteryOper &) = delete;
    CDBLotteryOper &operator=(const CDBLotteryOper &) = delete;

    /** @brief Documents folder + "/ZqClient Files/<id>/data/DBLottery.db". */
    static QString DatabasePath(const QString &zqId);
    /**
     * @brief Opens @p path on @p db; false (logged "Lottery DB Open fail;") when
     * it cannot be opened. A missing file is not created: the programs only read.
     */
    static bool OpenLotteryDb(SQLiteOper &db, const QString &path);
    /**
     * @brief Runs @p sql into @p rows (emptied first); true when at least one row came back.
     * An empty statement logs "SQL To Select Is Empty".
     */
    static bool SelectRows(SQLiteOper &db, const QString &sql, QList<QStringList> &rows);

    bool DBConnect(const QString &path);
    bool SqlSelect(const QString &sql, QList<QStringList> &rows);
    /** @brief The program's page-address row ("select UrlValue from ClientUrls where UrlId = 6" or 7). */
    bool SelectPageUrl(QList<QStringList> &rows);
    /** @brief The template of the page address, or an empty text when there is none. */
    QString PageUrlTemplate();
    bool IsConnected() const { return m_db.IsOpen(); }

private:
    void InitLotteryDBLink();

    SQLiteOper m_db;
    QString m_zqId;
    int m_pageUrlId = 0;
};
