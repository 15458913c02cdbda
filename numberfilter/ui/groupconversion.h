#pragma once

#include <QString>
#include <QStringList>

namespace Sievo {

/**
 * The result area's conversions between straight and group form, computed
 * over a bitmap of the 10^n numbers of length n instead of generating and
 * sorting every permutation string. They apply when every non-empty part is
 * a plain digit string and all have the same length n (at most kMaxFastDigits),
 * which is what the preview holds; they return false otherwise and the caller
 * takes the literal way. Output: the numbers in rising order, one blank
 * between them, and their count.
 */
constexpr int kMaxFastDigits = 7;

bool StraightToGroupFast(const QStringList &parts, QString *text, int *count);
bool GroupToStraightFast(const QStringList &parts, QString *text, int *count);

/** @brief The preview text cut at every run of non-word characters (Unicode), empty parts kept, as
 * QRegExp("\\W+") cuts it. */
QStringList SplitNumbers(const QString &text);

} // namespace Sievo
