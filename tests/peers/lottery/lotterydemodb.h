#pragma once

#include "lotterypeer.h"

#include <QString>

/**
 * @brief Writes the per-user lottery database the demo client would keep
 * after talking to the demo's lottery peer: the kind catalogue (answer 4117),
 * the groups and followed kinds, and the web-address rows 6 (trend charts)
 * and 7 (past numbers). Tables and rows are built here column by column.
 *
 * With @p pagesDir the address templates point at small local pages written
 * there (one per kind and page kind), so the lottery data programs show a real
 * page without a network; otherwise at the demo web site's addresses.
 */
namespace LotteryDemoDb {
bool Write(const QString &dbPath, const LotteryPeer::LotteryData &data, const QString &pagesDir = QString());
} // namespace LotteryDemoDb
