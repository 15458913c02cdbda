#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QtTest>

/**
 * @brief Writes a per-user lottery database as the main client leaves it:
 * the kind catalogue and the web-address rows, created column by column
 * here (never from the client's own schema).
 */
struct LotteryDbFixture
{
    struct Kind
    {
        int id;
        QString name;
        int type = 1;
        int hot = 0;
        QString explain = QString();
        QString video = QStringLiteral("0");
    };

    /** @brief Creates @p path with the two tables and the given rows; false on any SQL failure. */
    static bool Write(const QString &path, const QList<Kind> &kinds, const QList<QPair<int, QString>> &urls)
    {
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            ok = db.open();
            QSqlQuery q(db);
            ok = ok &&
                 q.exec(QStringLiteral("CREATE TABLE LotteryClass(Id INTEGER PRIMARY KEY, LotteryId INTEGER, "
                                       "LotteryType INTEGER, HotValue INTEGER, LotteryName TEXT, "
                                       "LotteryQueryKey TEXT, LotteryPlayExplain TEXT, ExitVideo TEXT, "
                                       "ReMark TEXT)"));
            ok = ok && q.exec(QStringLiteral(
                           "CREATE TABLE ClientUrls(Id INTEGER PRIMARY KEY, UrlId INTEGER NOT NULL "
                           "UNIQUE, UrlValue TEXT, UrlVersions TEXT, UrlFlag INTEGER, "
                           "UrlRemark TEXT)"));
            for (const Kind &k : kinds) {
                ok = ok &&
                     q.prepare(QStringLiteral("INSERT INTO LotteryClass(LotteryId, LotteryType, HotValue, "
                                              "LotteryName, LotteryQueryKey, LotteryPlayExplain, ExitVideo) "
                                              "VALUES(?,?,?,?,?,?,?)"));
                for (const QVariant &v :
                     {QVariant(k.id), QVariant(k.type), QVariant(k.hot), QVariant(k.name),
                      QVariant(QStringLiteral("key")), QVariant(k.explain), QVariant(k.video)})
                    q.addBindValue(v);
                ok = ok && q.exec();
            }
            for (const auto &url : urls) {
                ok = ok && q.prepare(QStringLiteral("INSERT INTO ClientUrls(UrlId, UrlValue) VALUES(?,?)"));
                q.addBindValue(url.first);
                q.addBindValue(url.second);
                ok = ok && q.exec();
            }
            if (!ok)
                qWarning() << "fixture:" << q.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return ok;
    }
};
