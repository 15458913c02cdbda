/*
 * Turns a text of numbers into its distinct digit groups, or into the distinct orderings of those
 * digits. Both directions split the text into words, build the full list, sort it, and emit each
 * new string once with a space between, raising the count as they go.
 */
#include "literalconversion.h"

#include <QRegExp>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace LiteralConversion {

namespace {

QStringList Split(const QString &preview)
{
    return preview.split(QRegExp(QStringLiteral("\\W+")));
}

// Every ordering of the positions, so repeated digits give repeated strings.
// A character that is no digit stands for 0.
void AllOrderings(const QString &number, QStringList &out)
{
    // Positions are permuted, starting in ascending order because next_permutation stops after the
    // last one. An empty number still yields one empty string.
    std::vector<int> index(size_t(number.size()));
    std::iota(index.begin(), index.end(), 0);
    do {
        QString text;
        for (int i : index) {
            const QChar c = number.at(i);
            text += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c : QLatin1Char('0');
        }
        out.append(text);
    } while (std::next_permutation(index.begin(), index.end()));
}

} // namespace

QString StraightToGroup(const QString &preview, int *count)
{
    QStringList parts = Split(preview);
    for (QString &part : parts)
        std::sort(part.begin(), part.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    std::sort(parts.begin(), parts.end());
    QString out;
    *count = 0;
    for (const QString &part : qAsConst(parts)) {
        // 321 and 213 both became 123 above, so the second is found in the output and not counted.
        if (!out.contains(part)) {
            ++*count;
            out += part + QLatin1Char(' ');
        }
    }
    out.chop(1);
    return out;
}

QString GroupToStraight(const QString &preview, int *count)
{
    QStringList all;
    for (const QString &part : Split(preview))
        AllOrderings(part, all);
    std::sort(all.begin(), all.end());
    QString out;
    QString previous;
    *count = 0;
    for (const QString &element : qAsConst(all)) {
        // Sorting made equal strings neighbours; empty ones equal the initial previous and are
        // dropped.
        if (element != previous) {
            ++*count;
            out += element + QLatin1Char(' ');
            previous = element;
        }
    }
    out.chop(1);
    return out;
}

} // namespace LiteralConversion
