#pragma once

#include <QString>
#include <QUrl>

/**
 * @brief The lottery web addresses: templates and answers come from the
 * lottery server (a database row, an answer body), so only their "%1"
 * becomes the lottery id and only web pages are ever opened.
 */
namespace LotteryWebAddress {

/** @brief @p pageTemplate with each literal "%1" replaced by @p lotteryId; "%20" and the like stay. */
QString Fill(const QString &pageTemplate, int lotteryId);

/**
 * @brief The address as an http or https URL (tolerant parsing); anything
 * else (file, script, data, no scheme) is logged with @p what and gives an
 * empty URL.
 */
QUrl WebUrl(const QString &address, const char *what);

} // namespace LotteryWebAddress
