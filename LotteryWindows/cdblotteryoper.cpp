#include "cdblotteryoper.h"

#include "BaseClass/utility.h"

#include <QDebug>
#include <QFileInfo>

CDBLotteryOper::CDBLotteryOper(const QString &zqId, int pageUrlId)
    : m_db(QStringLiteral("DBLotteryPage")), m_zqId(zqId), m_pageUrlId(pageUrlId)
{
    InitLotteryDBLink();
}

CDBLotteryOper::~CDBLotteryOper()
{
    m_db.SqlDisconnect();
}

QString CDBLotteryOper::DatabasePath(const QString &zqId)
{
    return Utility::GetUserDocLocPath() + QStringLiteral("/ZqClient Files/%1/data/DBLottery.db").arg(zqId);
}

bool CDBLotteryOper::OpenLotteryDb(SQLiteOper &db, const QString &path)
{
    // Opening a missing file would leave an empty database in the client's
    // folder; the main client makes its own file, so a missing one is a failure here.
    const bool ok = QFileInfo(path).isFile() && db.SqlConnect(path);
    if (!ok) {
        qDebug() << "Open Sqlite Fail";
        qDebug() << "Lottery DB Open fail;";
    }
    return ok;
}

bool CDBLotteryOper::SelectRows(SQLiteOper &db, const QString &sql, QList<QStringList> &rows)
{
    if (sql.isEmpty()) {
        qDebug() << "SQL To Select Is Empty";
        return false;
    }
    rows.clear();
    if (!db.IsOpen())
        return false; // the failed opening was logged already
    db.Sqlite_select(sql, &rows);
    return !rows.isEmpty();
}

void CDBLotteryOper::InitLotteryDBLink()
{
    if (m_zqId.isEmpty()) {
        qDebug() << "link lottery DB failed and ZQID is NULL!";
        return;
    }
    DBConnect(DatabasePath(m_zqId));
}

bool CDBLotteryOper::DBConnect(const QString &path)
{
    return OpenLotteryDb(m_db, path);
}

bool CDBLotteryOper::SqlSelect(const QString &sql, QList<QStringList> &rows)
{
    return SelectRows(m_db, sql, rows);
}

bool CDBLotteryOper::SelectPageUrl(QList<QStringList> &rows)
{
    return SqlSelect(QStringLiteral("select UrlValue from ClientUrls where UrlId = %1").arg(m_pageUrlId),
                     rows);
}

QString CDBLotteryOper::PageUrlTemplate()
{
    QList<QStringList> rows;
    if (!SelectPageUrl(rows) || rows.first().isEmpty())
        return QString();
    return rows.first().first();
}
