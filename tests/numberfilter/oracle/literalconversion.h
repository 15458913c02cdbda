#pragma once

#include <QString>

/**
 * @brief The result area's straight/group conversions done the literal,
 * slow way: every number's characters sorted or every ordering of its digits
 * generated (repeats included), the whole list sorted, then the repeats
 * dropped. Tests and benchmarks hold the result area against it.
 */
namespace LiteralConversion {

/** @brief "直变组" of a preview text; @p count gets the number of groups. */
QString StraightToGroup(const QString &preview, int *count);
/** @brief "组变直" of a preview text; @p count gets the number of straight numbers. */
QString GroupToStraight(const QString &preview, int *count);

} // namespace LiteralConversion
