#include "groupconversion.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Sievo {

namespace {

// The common length of the non-empty parts when all are plain digit strings
// of one length within the bitmap's reach; 0 when there is none, -1 otherwise.
int UniformDigitLength(const QStringList &parts)
{
    int length = 0;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        if (length == 0)
            length = part.size();
        if (part.size() != length || length > kMaxFastDigits)
            return -1;
        for (QChar c : part)
            if (c.unicode() < '0' || c.unicode() > '9')
                return -1;
    }
    return length;
}

int ValueOf(const std::array<int, kMaxFastDigits> &digits, int length)
{
    int value = 0;
    for (int i = 0; i < length; ++i)
        value = value * 10 + digits[size_t(i)];
    return value;
}

QString Render(const std::vector<char> &present, int length, int *count)
{
    QString out;
    int found = 0;
    QChar number[kMaxFastDigits];
    for (size_t value = 0; value < present.size(); ++value) {
        if (!present[value])
            continue;
        size_t v = value;
        for (int i = length - 1; i >= 0; --i, v /= 10)
            number[i] = QLatin1Char(char('0' + v % 10));
        if (found > 0)
            out.append(QLatin1Char(' '));
        out.append(number, length);
        ++found;
    }
    *count = found;
    return out;
}

size_t PowerOfTen(int n)
{
    size_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

template <typename Mark> bool Convert(const QStringList &parts, QString *text, int *count, Mark mark)
{
    const int length = UniformDigitLength(parts);
    if (length < 0)
        return false;
    std::vector<char> present(length > 0 ? PowerOfTen(length) : 0, 0);
    std::array<int, kMaxFastDigits> digits{};
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        for (int i = 0; i < length; ++i)
            digits[size_t(i)] = part.at(i).unicode() - '0';
        std::sort(digits.begin(), digits.begin() + length);
        mark(digits, length, present);
    }
    *text = Render(present, length, count);
    return true;
}

} // namespace

bool StraightToGroupFast(const QStringList &parts, QString *text, int *count)
{
    return Convert(parts, text, count,
                   [](std::array<int, kMaxFastDigits> &sorted, int length, std::vector<char> &present) {
                       present[size_t(ValueOf(sorted, length))] = 1;
                   });
}

bool GroupToStraightFast(const QStringList &parts, QString *text, int *count)
{
    // Distinct orderings only: the repeats the literal way makes and then
    // drops never exist here.
    return Convert(parts, text, count,
                   [](std::array<int, kMaxFastDigits> &sorted, int length, std::vector<char> &present) {
                       do {
                           present[size_t(ValueOf(sorted, length))] = 1;
                       } while (std::next_permutation(sorted.begin(), sorted.begin() + length));
                   });
}

QStringList SplitNumbers(const QString &text)
{
    // A word character as QRegExp's "\\w" has it: a letter, a number or a
    // mark in Unicode's sense, or the underscore. Cut at every run of others.
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); };
    QStringList parts;
    const int size = text.size();
    int start = 0;
    int i = 0;
    while (i < size) {
        if (isWord(text.at(i))) {
            ++i;
            continue;
        }
        parts.append(text.mid(start, i - start));
        while (i < size && !isWord(text.at(i)))
            ++i;
        start = i;
    }
    parts.append(text.mid(start));
    return parts;
}

} // namespace Sievo
