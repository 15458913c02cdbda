#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

/**
 * @brief What the demo runs ask of a picture of the screen: whether the area
 * of the window a picture is named after shows anything, and which colours an
 * area holds (a step's check of a state it can only see).
 */
namespace ScreenPicture {

/** @brief Fewer distinct colours than this in a window's area count as blank. */
constexpr int kMinColours = 16;

/** @brief "X,Y,W,H" as four integers with W and H above 0; an invalid rect otherwise. */
QRect ParseArea(const QString &text);

/** @brief The distinct colours of @p area (cut to the image), counting up to @p stopAt. */
int DistinctColours(const QImage &image, const QRect &area, int stopAt = kMinColours);

/** @brief True when @p area (cut to the image) is empty or shows fewer than kMinColours colours. */
bool IsBlank(const QImage &image, const QRect &area);

/** @brief The colours of @p area with their pixel counts, the most frequent first, at most @p limit. */
QList<QPair<QRgb, int>> CommonColours(const QImage &image, const QRect &area, int limit);

/**
 * @brief The rows of @p area (cut to the image) that hold a colour clearly
 * apart from the area's most frequent one (a light band under a current row
 * does not count), as runs [first, last] of image rows: where the rows of a
 * list are, whatever their content.
 */
QList<QPair<int, int>> FilledRows(const QImage &image, const QRect &area);

} // namespace ScreenPicture
