#pragma once

#include "lotterypeer.h"

#include <QByteArray>
#include <QMap>
#include <QString>

/**
 * @brief Writes the per-user lottery database the demo client would keep
 * after talking to the demo's lottery peer: the kind catalogue (answer 4117),
 * the groups and followed kinds, and the web-address rows 6 (trend charts)
 * and 7 (past numbers). Tables and rows are built here column by column.
 *
 * The templates are "<base>/trend/%1" and "<base>/history/%1": with @p pageBase
 * the demo's HTTP page server, which serves Pages(), so the lottery data
 * programs show a real page; otherwise the demo web site's address.
 */
namespace LotteryDemoDb {
bool Write(const QString &dbPath, const LotteryPeer::LotteryData &data, const QString &pageBase = QString());
/** @brief The demo's small pages by path: "/trend/<id>" and "/history/<id>" for every kind. */
QMap<QByteArray, QByteArray> Pages(const LotteryPeer::LotteryData &data);
} // namespace LotteryDemoDb
