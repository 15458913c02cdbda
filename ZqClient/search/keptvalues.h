#pragma once

#include <QHash>
#include <QString>

/**
 * @brief The value kept under @p key in @p kept, made by @p make and kept
 * when there is none. A hash holding @p maxKept values is emptied before it
 * takes another: it serves what a few keystrokes show again, and never grows
 * without end.
 */
template <typename Value, typename Make>
Value KeptOrMade(QHash<QString, Value> &kept, const QString &key, int maxKept, Make &&make)
{
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return found.value();
    if (kept.size() >= maxKept)
        kept.clear();
    return kept.insert(key, make()).value();
}
