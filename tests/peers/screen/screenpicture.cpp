/*
 * Examines the pixels of an image area: how many colours it holds, which are commonest and which
 * rows stand out from the background. Areas are first clipped to the image, so one that lies
 * outside it contributes no pixels. Colours are compared without their alpha byte when counted,
 * and the commonest one serves as the background for finding filled rows.
 */
#include "screenpicture.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace ScreenPicture {

// Reads "x,y,width,height", so "10, 20, 300, 200" is accepted with its spaces. A negative position
// passes, but a size of zero or less, like any malformed text, gives a null rectangle.
QRect ParseArea(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    if (values[2] <= 0 || values[3] <= 0)
        return {};
    return QRect(values[0], values[1], values[2], values[3]);
}

int DistinctColours(const QImage &image, const QRect &area, int stopAt)
{
    const QRect cut = area.intersected(image.rect());
    QSet<QRgb> seen;
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        for (int x = cut.left(); x <= cut.right(); ++x) {
            seen.insert(image.pixel(x, y) & 0xFFFFFFu);
            if (seen.size() >= stopAt)
                return seen.size();
        }
    return seen.size();
}

bool IsBlank(const QImage &image, const QRect &area)
{
    // Passing the threshold as the stop count ends the scan as soon as the answer is known.
    return DistinctColours(image, area, kMinColours) < kMinColours;
}

QList<QPair<QRgb, int>> CommonColours(const QImage &image, const QRect &area, int limit)
{
    const QRect cut = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        for (int x = cut.left(); x <= cut.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFFu];
    QList<QPair<QRgb, int>> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.append({it.key(), it.value()});
    // Equal counts are ordered by colour value, since the hash's own order is not stable.
    std::sort(colours.begin(), colours.end(), [](const QPair<QRgb, int> &a, const QPair<QRgb, int> &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return colours.mid(0, qMax(0, limit));
}

namespace {
// A light band under a hovered or current row is still background: only
// colours clearly apart from it (pictures, text, arrows) fill a row.
constexpr int kFillDistance = 40;

bool Differs(QRgb colour, QRgb background)
{
    // One channel is enough: against a background red of 100, 140 still counts as background and
    // 141 does not.
    return qAbs(qRed(colour) - qRed(background)) > kFillDistance ||
           qAbs(qGreen(colour) - qGreen(background)) > kFillDistance ||
           qAbs(qBlue(colour) - qBlue(background)) > kFillDistance;
}
} // namespace

QList<QPair<int, int>> FilledRows(const QImage &image, const QRect &area)
{
    QList<QPair<int, int>> runs;
    const QList<QPair<QRgb, int>> common = CommonColours(image, area, 1);
    if (common.isEmpty())
        return runs;
    const QRgb background = common.first().first;
    const QRect cut = area.intersected(image.rect());
    int start = -1;
    // Runs one row past the bottom, where nothing is read and filled stays false, to close a run
    // touching the edge: with bottom 5 and rows 3 to 5 filled, y = 6 appends {3, 5}.
    for (int y = cut.top(); y <= cut.bottom() + 1; ++y) {
        bool filled = false;
        for (int x = cut.left(); y <= cut.bottom() && x <= cut.right() && !filled; ++x)
            filled = Differs(image.pixel(x, y), background);
        if (filled && start < 0)
            start = y;
        if (!filled && start >= 0) {
            runs.append({start, y - 1});
            start = -1;
        }
    }
    return runs;
}

} // namespace ScreenPicture
