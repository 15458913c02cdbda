#include "lotterydemodb.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

namespace {

const char *const kTables[] = {
    "CREATE TABLE IF NOT EXISTS LotteryGroup(Id INTEGER PRIMARY KEY, GroupId INTEGER NOT NULL UNIQUE, "
    "GroupName TEXT, ReMark TEXT)",
    "CREATE TABLE IF NOT EXISTS LotteryList(Id INTEGER PRIMARY KEY, LotteryId INTEGER UNIQUE, GroupId "
    "INTEGER, "
    "LotteryName TEXT, RedBoll TEXT, BlueBoll TEXT, TimeIssue TEXT, SortId TEXT, ExitVideo TEXT, ReMark "
    "TEXT)",
    "CREATE TABLE IF NOT EXISTS LotteryClass(Id INTEGER PRIMARY KEY, LotteryId INTEGER NOT NULL UNIQUE, "
    "LotteryType INTEGER, HotValue INTEGER, LotteryName TEXT, LotteryQueryKey TEXT, LotteryPlayExplain TEXT, "
    "ExitVideo TEXT, ReMark TEXT)",
    "CREATE TABLE IF NOT EXISTS ClientUrls(Id INTEGER PRIMARY KEY, UrlId INTEGER NOT NULL UNIQUE, UrlValue "
    "TEXT, "
    "UrlVersions TEXT, UrlFlag INTEGER, UrlRemark TEXT)",
};

bool Run(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    if (!q.prepare(sql)) {
        qWarning() << "lottery demo db:" << q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning() << "lottery demo db:" << q.lastError().text();
        return false;
    }
    return true;
}

QString DrawText(const LotteryPeer::LotteryData &data, quint32 id)
{
    for (const LotteryPeer::Draw &draw : data.draws)
        if (draw.id == id)
            return QStringLiteral("%1: %2 %3")
                .arg(QString::fromUtf8(draw.issue), QString::fromUtf8(draw.red),
                     QString::fromUtf8(draw.blue));
    return QStringLiteral("-");
}

} // namespace

QMap<QByteArray, QByteArray> LotteryDemoDb::Pages(const LotteryPeer::LotteryData &data)
{
    QMap<QByteArray, QByteArray> result;
    for (const LotteryPeer::Kind &kind : data.kinds) {
        const QString name = QString::fromUtf8(kind.name).toHtmlEscaped();
        // A bar per number of the last draw stands in for the site's chart.
        QString bars;
        const QStringList numbers =
            DrawText(data, kind.id).section(QLatin1Char(' '), 1, 1).split(QLatin1Char(','));
        for (const QString &n : numbers)
            bars +=
                QStringLiteral("<div style='display:inline-block;width:28px;margin:2px;background:#2e81c1;"
                               "height:%1px'></div>")
                    .arg(8 + (n.toInt() % 40) * 6);
        const struct
        {
            const char *file;
            QString body;
        } pages[] = {
            {"trend", QStringLiteral("<h2>%1 走势图</h2><div style='height:260px'>%2</div>").arg(name, bars)},
            {"history",
             QStringLiteral("<h2>%1 历史奖号</h2><table border=1 cellpadding=6><tr><td>%2</td></tr>"
                            "</table>")
                 .arg(name, DrawText(data, kind.id).toHtmlEscaped())},
        };
        for (const auto &page : pages)
            result.insert("/" + QByteArray(page.file) + "/" + QByteArray::number(kind.id),
                          "<html><head><meta charset='utf-8'></head><body style='font-family:sans-serif'>" +
                              page.body.toUtf8() + "</body></html>");
    }
    return result;
}

bool LotteryDemoDb::Write(const QString &dbPath, const LotteryPeer::LotteryData &data,
                          const QString &pageBase)
{
    const QString base = pageBase.isEmpty() ? QStringLiteral("https://lottery.example.org") : pageBase;
    const QString trend = base + QStringLiteral("/trend/%1");
    const QString history = base + QStringLiteral("/history/%1");
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    const QString connection = QStringLiteral("lotterydemodb");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dbPath);
        ok = db.open();
        QSqlQuery q(db);
        for (const char *table : kTables)
            ok = ok && Run(q, QLatin1String(table));
        ok = ok && Run(q, QStringLiteral("DELETE FROM LotteryClass")) &&
             Run(q, QStringLiteral("DELETE FROM LotteryList")) &&
             Run(q, QStringLiteral("DELETE FROM LotteryGroup")) &&
             Run(q, QStringLiteral("DELETE FROM ClientUrls"));
        for (const auto &group : data.groups)
            ok = ok && Run(q, QStringLiteral("INSERT INTO LotteryGroup(GroupId, GroupName) VALUES(?,?)"),
                           {group.first, QString::fromUtf8(group.second)});
        const quint32 groupId = data.groups.isEmpty() ? 1 : data.groups.first().first;
        for (const LotteryPeer::Kind &kind : data.kinds) {
            ok = ok &&
                 Run(q,
                     QStringLiteral("INSERT INTO LotteryClass(LotteryId, LotteryType, HotValue, LotteryName, "
                                    "LotteryQueryKey, LotteryPlayExplain, ExitVideo) VALUES(?,?,?,?,?,?,?)"),
                     {kind.id, kind.type, kind.hot, QString::fromUtf8(kind.name), QString::fromUtf8(kind.key),
                      QString::fromUtf8(kind.explain), QString::number(kind.video)});
            if (!data.followed.contains(kind.id))
                continue;
            ok = ok && Run(q,
                           QStringLiteral(
                               "INSERT INTO LotteryList(LotteryId, GroupId, LotteryName, RedBoll, BlueBoll, "
                               "TimeIssue, SortId, ExitVideo) VALUES(?,?,?,?,?,?,?,?)"),
                           {kind.id, groupId, QString::fromUtf8(kind.name), QStringLiteral("-"),
                            QStringLiteral("-"), QStringLiteral("-"),
                            QString::number(data.followed.indexOf(kind.id)), QString::number(kind.video)});
        }
        for (const auto &url : {qMakePair(6, trend), qMakePair(7, history)})
            ok =
                ok &&
                Run(q,
                    QStringLiteral("INSERT INTO ClientUrls(UrlId, UrlValue, UrlVersions, UrlFlag, UrlRemark) "
                                   "VALUES(?,?,?,?,?)"),
                    {url.first, url.second, QStringLiteral("1.0"), 0, QString()});
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}
