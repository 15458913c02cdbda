/*
 * Decides by comparing text whether a candidate's digits are excluded, and lists the numbers that
 * are not. Conditions are kept per kind as lists of entries; GetConditionText joins them with
 * semicolons and KindExcludes splits that text again, so an entry holding a semicolon counts as
 * several. IsExcluded puts one candidate through the kinds, and the enumerating and big-base
 * methods write out what it lets through, each number followed by a space. Set play before
 * filtering, since it selects the kinds that run and part of their arithmetic.
 */
#include "literalfilter.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// The reference splits at white space by its own hand, character by
// character on QChar::isSpace() (the "\s" of Qt's default regular
// expressions), so that a wrong pattern in the engine cannot cancel out here.
// Like QString::split, a leading or trailing run gives an empty part.
QStringList splitAtWhiteSpace(const QString &text)
{
    QStringList parts;
    QString current;
    bool inRun = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // Only the first space of a run closes a part: " a  b" gives "", "a", "b". An empty
            // text gives one empty part.
            if (!inRun)
                parts.append(current);
            current.clear();
            inRun = true;
        } else {
            current.append(c);
            inRun = false;
        }
    }
    parts.append(current);
    return parts;
}

// Every run of white space becomes one U+0020.
QString spacesToOne(const QString &text)
{
    return splitAtWhiteSpace(text).join(QLatin1Char(' '));
}

// Built once: the rules still split the texts afresh for every candidate.
const QRegularExpression kSpaces(QStringLiteral("\\ +"));
// A run of asterisks counts as one separator here, so "1**2*3" has three groups.
const QRegularExpression kAsterisks(QStringLiteral("\\*+"));

int value(const QString &digit)
{
    return digit.toInt();
}

// The sum is returned as text because the conditions are matched as text: 7, 2, 5 gives "14".
QString sumText(const QStringList &cand)
{
    int sum = 0;
    for (const QString &d : cand)
        sum += value(d);
    return QString::number(sum);
}

QString numberText(const QStringList &cand)
{
    return cand.join(QString());
}

// Works on a copy, since the caller still needs the candidate in position order. One-character
// digits sort as text in numeric order.
QStringList sorted(const QStringList &cand)
{
    QStringList copy = cand;
    copy.sort();
    return copy;
}

// Any word other than the first two, a missing one included, selects the last digit.
int positionOf(const QString &word, int h, int t, int u)
{
    if (word == QStringLiteral("百位"))
        return h;
    if (word == QStringLiteral("十位"))
        return t;
    return u;
}

// Any comparison word not named here is taken as greater or equal.
bool holds(const QString &cmp, int a, int b)
{
    if (cmp == QStringLiteral("等于"))
        return a == b;
    if (cmp == QStringLiteral("大于"))
        return a > b;
    if (cmp == QStringLiteral("小于"))
        return a < b;
    if (cmp == QStringLiteral("小于等于"))
        return a <= b;
    return a >= b;
}

// false when the formula holds, true otherwise.
bool evalPosFormula(const QString &entry, const QStringList &cand)
{
    // Fewer than three digits counts as a formula that does not hold, which leaves the candidate
    // in.
    if (cand.size() < 3)
        return true;
    const int h = value(cand[0]), t = value(cand[1]), u = value(cand[2]);
    // The words are position, operator, position, comparison, number. With "百位 加 个位 大于 10" and 7,
    // 2, 5 the result is 7 + 5 = 12, which is above 10, so the formula holds and false is
    // returned. value() yields an empty string for a missing word instead of reading past the end.
    const QStringList tok = splitAtWhiteSpace(entry);
    const int x = positionOf(tok.value(0), h, t, u);
    const int y = positionOf(tok.value(2), h, t, u);
    int r;
    if (tok.value(1) == QStringLiteral("加"))
        r = x + y;
    else if (tok.value(1) == QStringLiteral("减"))
        r = x - y;
    else if (tok.value(1) == QStringLiteral("乘"))
        r = x * y;
    else {
        // Any other operator word divides. A zero divisor counts as not holding, and the integer
        // division drops the remainder: 7 / 2 is 3.
        if (y == 0)
            return true;
        r = x / y;
    }
    const int v = tok.value(4).toInt();
    return !holds(tok.value(3), r, v);
}

// Compares two positions directly, with the same inverted result as evalPosFormula: for "百位 大于 个位"
// and 7, 2, 5 it returns false because 7 > 5 holds.
bool evalPosSize(const QString &entry, const QStringList &cand)
{
    if (cand.size() < 3)
        return true;
    const int h = value(cand[0]), t = value(cand[1]), u = value(cand[2]);
    const QStringList tok = splitAtWhiteSpace(entry);
    return !holds(tok.value(1), positionOf(tok.value(0), h, t, u), positionOf(tok.value(2), h, t, u));
}

// Looks at neighbours only, so the list must be sorted. 1, 2, 3 gives 2; 1, 1, 2 gives 1; 0 and 9
// are not consecutive.
int countConsecutive(const QStringList &list)
{
    int k = 0;
    for (int i = 0; i + 1 < list.size(); ++i)
        if (std::abs(value(list[i]) - value(list[i + 1])) == 1)
            ++k;
    return k;
}

// Compares every pair once. Equal digits contribute the difference 0, which counts as a value of
// its own.
QStringList distinctDifferences(const QStringList &list)
{
    QStringList d;
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j) {
            const QString diff = QString::number(std::abs(value(list[i]) - value(list[j])));
            if (!d.contains(diff))
                d.append(diff);
        }
    return d;
}

} // namespace

QStringList LiteralFilter::CandidateOf(const QString &number)
{
    QStringList cand;
    for (QChar c : number)
        cand.append(QString(c));
    return cand;
}

void LiteralFilter::AddCondition(INDEX_TYPE kind, const QString &entry)
{
    // A repeated entry is ignored, and the others keep the order in which they were added.
    QStringList &list = conditions[kind];
    if (!list.contains(entry))
        list.append(entry);
}

void LiteralFilter::SetCondition(INDEX_TYPE kind, const QString &entry)
{
    conditions[kind] = QStringList{entry};
}

QString LiteralFilter::GetConditionText(INDEX_TYPE kind) const
{
    return conditions.value(kind).join(QStringLiteral(";"));
}

bool LiteralFilter::KindExcludes(INDEX_TYPE kind, const QStringList &cand) const
{
    // A kind without conditions excludes nothing. This must come before the switch, because
    // INDEX_INTERSECTION would otherwise exclude every number.
    const QString text = GetConditionText(kind);
    if (text.isEmpty())
        return false;
    const QStringList entries = text.split(QStringLiteral(";"));
    const int n = cand.size();
    const QString number = numberText(cand);
    const QString sum = sumText(cand);

    switch (kind) {
    case INDEX_MATCH_FILTER:
        for (QString entry : entries) {
            // Without its labels an entry is a set of digits and the accepted hit counts. "123 01"
            // keeps 1, 4, 5 (one hit) and excludes 1, 2, 5 (two hits).
            entry.remove(QStringLiteral("号码:"));
            entry.remove(QStringLiteral("出数:"));
            const QStringList tok = splitAtWhiteSpace(entry.trimmed());
            if (tok.size() < 2)
                continue;
            int count = 0;
            // Counts the entry's digits that occur in the candidate, not the reverse, so 1, 1, 1
            // scores one hit against "123".
            for (QChar c : tok[0])
                if (cand.contains(QString(c)))
                    ++count;
            // Every entry has to be met; the first count that is not accepted excludes the
            // candidate.
            if (!tok[1].contains(QString::number(count)))
                return true;
        }
        return false;
    case INDEX_SUM_RANGE:
        for (const QString &entry : entries) {
            const QStringList parts = entry.split(QStringLiteral("-"));
            if (parts.size() != 2)
                return false;
            const int a = parts[0].toInt(), b = parts[1].toInt();
            // The bounds may come in either order and both belong to the range: "10-5" excludes
            // sums 5 to 10.
            const int lo = qMin(a, b), hi = qMax(a, b);
            if (lo <= sum.toInt() && sum.toInt() <= hi)
                return true;
        }
        return false;
    case INDEX_SUM:
        // Compares whole entries, so a sum of 1 is not matched by the entry "10".
        return entries.contains(sum);
    case INDEX_POS_KILL:
        for (const QString &entry : entries) {
            const QStringList groups = entry.split(QStringLiteral("*"));
            // One group of digits per position: "12*3*45" excludes 1, 3, 4. An entry with another
            // number of groups is passed over.
            if (groups.size() != n)
                continue;
            bool all = true;
            for (int i = 0; i < n; ++i)
                if (!groups[i].contains(cand[i]))
                    all = false;
            if (all)
                return true;
        }
        return false;
    case INDEX_POS_FORMULA:
        // The helper returns false when the formula holds, and a formula that holds excludes.
        for (const QString &entry : entries)
            if (!evalPosFormula(entry, cand))
                return true;
        return false;
    case INDEX_POS_SIZE:
        for (const QString &entry : entries)
            if (!evalPosSize(entry, cand))
                return true;
        return false;
    case INDEX_SUM_TAIL:
        return text.contains(sum.right(1));
    case INDEX_SPAN: {
        const QStringList s = sorted(cand);
        const int span = s.isEmpty() ? 0 : value(s.last()) - value(s.first());
        return text.contains(QString::number(span));
    }
    case INDEX_ODD_EVEN:
    case INDEX_PRIME_COMPOSITE:
    case INDEX_BIG_SMALL:
    case INDEX_ROAD_012: {
        // Each digit adds one code character in position order, and the whole pattern is searched
        // for in the conditions. For INDEX_ROAD_012, 7, 2, 5 becomes "122". The semicolons between
        // entries keep a pattern from matching across two of them.
        QString pattern;
        for (const QString &d : cand) {
            if (kind == INDEX_BIG_SMALL) {
                if (QString(SMALL_DIGITS).contains(d))
                    pattern += QStringLiteral("1");
                else if (QString(BIG_DIGITS).contains(d))
                    pattern += QStringLiteral("0");
            } else if (kind == INDEX_ODD_EVEN) {
                if (QString(EVEN_DIGITS).contains(d))
                    pattern += QStringLiteral("2");
                else if (QString(ODD_DIGITS).contains(d))
                    pattern += QStringLiteral("3");
            } else if (kind == INDEX_PRIME_COMPOSITE) {
                if (QString(PRIME_DIGITS).contains(d))
                    pattern += QStringLiteral("4");
                else if (QString(COMPOSITE_DIGITS).contains(d))
                    pattern += QStringLiteral("5");
            } else {
                pattern += QString::number(value(d) % 3);
            }
        }
        return text.contains(pattern);
    }
    case INDEX_CONSECUTIVE:
        // The condition codes start at 9 for no consecutive pair: 3, 1, 2 sorts to 1, 2, 3, has
        // two pairs and looks for "11".
        return text.contains(QString::number(9 + countConsecutive(sorted(cand))));
    case INDEX_NUM_TYPE: {
        const QStringList s = sorted(cand);
        int code = 0;
        // Code 6 is all digits equal, 7 a digit occurring exactly twice, 8 all digits different.
        // When play is 1 only code 6 can arise; code 0 matches nothing.
        if (s.isEmpty() || s.first() == s.last()) {
            code = 6;
        } else if (play != 1) {
            bool twice = false, once = true;
            for (const QString &d : s) {
                if (s.count(d) == 2)
                    twice = true;
                if (s.count(d) != 1)
                    once = false;
            }
            code = twice ? 7 : once ? 8 : 0;
        }
        return code != 0 && text.contains(QString::number(code));
    }
    case INDEX_INTERSECTION:
        // The reverse of the other lists: a number that is not among the words is excluded.
        return !splitAtWhiteSpace(text).contains(number);
    case INDEX_KILL_STRAIGHT:
        return text.contains(number);
    case INDEX_RUBBISH_COMPOUND:
        for (const QString &compound : splitAtWhiteSpace(text)) {
            const QStringList groups = compound.split(kAsterisks);
            // Unlike INDEX_POS_KILL, a compound with the wrong number of groups excludes the
            // candidate.
            if (groups.size() != n)
                return true;
            bool all = true;
            for (int i = 0; i < n; ++i)
                if (!groups[i].contains(cand[i]))
                    all = false;
            if (all)
                return true;
        }
        return false;
    case INDEX_KILL_TWO:
        for (const QString &part : splitAtWhiteSpace(text)) {
            if (part.size() < 2)
                continue;
            // Only the first two characters count, in any order and position: "37" excludes 7, 2,
            // 3. For "11" a single 1 is enough.
            if (number.contains(part.mid(0, 1)) && number.contains(part.mid(1, 1)))
                return true;
        }
        return false;
    case INDEX_POS_KILL_TWO: {
        QString simple = text;
        simple = spacesToOne(simple);
        for (const QString &pattern : simple.trimmed().split(kSpaces)) {
            if (pattern.size() != n)
                return true;
            int count = 0;
            for (int i = 0; i < n; ++i)
                if (pattern[i] != QLatin1Char('*') && QString(pattern[i]) == cand[i])
                    ++count;
            // Exactly two positions must agree: "1*3" excludes 1, 5, 3, while "123" excludes 1, 2,
            // 4 but not 1, 2, 3 itself.
            if (count == 2)
                return true;
        }
        return false;
    }
    case INDEX_AC: {
        const int r = play == 1 ? 5 : 3;
        // For 1, 2, 4 the differences are 1, 3 and 2, giving 3 - 3 + 1 = 1. Three equal digits
        // give -1, so whole entries are compared; a text search for "1" would also hit "-1".
        const int ac = distinctDifferences(sorted(cand)).size() - r + 1;
        return entries.contains(QString::number(ac));
    }
    }
    return false;
}

bool LiteralFilter::IsExcluded(const QStringList &cand) const
{
    static const INDEX_TYPE always[] = {INDEX_SUM,
                                        INDEX_SUM_RANGE,
                                        INDEX_AC,
                                        INDEX_SUM_TAIL,
                                        INDEX_SPAN,
                                        INDEX_NUM_TYPE,
                                        INDEX_CONSECUTIVE,
                                        INDEX_BIG_SMALL,
                                        INDEX_PRIME_COMPOSITE,
                                        INDEX_ODD_EVEN,
                                        INDEX_ROAD_012,
                                        INDEX_KILL_STRAIGHT,
                                        INDEX_RUBBISH_COMPOUND,
                                        INDEX_INTERSECTION};
    static const INDEX_TYPE threeStar[] = {INDEX_POS_KILL,    INDEX_KILL_TWO, INDEX_POS_KILL_TWO,
                                           INDEX_POS_FORMULA, INDEX_POS_SIZE, INDEX_MATCH_FILTER};
    bool excluded = false;
    // The call stands before the "||", so each kind is evaluated even after one has excluded the
    // candidate.
    for (INDEX_TYPE kind : always)
        excluded = KindExcludes(kind, cand) || excluded;
    if (play != 1)
        for (INDEX_TYPE kind : threeStar)
            excluded = KindExcludes(kind, cand) || excluded;
    return excluded;
}

QString LiteralFilter::EnumerateThree(const QByteArray &pos0, const QByteArray &pos1,
                                      const QByteArray &pos2) const
{
    QString out;
    if (pos0.isEmpty() || pos1.isEmpty() || pos2.isEmpty())
        return out;
    // pos2 holds the highest position and varies slowest, so the output follows the order of the
    // given digits, highest position first.
    for (char h : pos2)
        for (char t : pos1)
            for (char u : pos0) {
                const QStringList cand{QString(QLatin1Char(h)), QString(QLatin1Char(t)),
                                       QString(QLatin1Char(u))};
                if (!IsExcluded(cand))
                    out += numberText(cand) + QStringLiteral(" ");
            }
    return out;
}

QString LiteralFilter::EnumerateFive(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2,
                                     const QByteArray &pos3, const QByteArray &pos4) const
{
    QString out;
    if (pos0.isEmpty() || pos1.isEmpty() || pos2.isEmpty() || pos3.isEmpty() || pos4.isEmpty())
        return out;
    for (char a : pos4)
        for (char b : pos3)
            for (char c : pos2)
                for (char d : pos1)
                    for (char e : pos0) {
                        const QStringList cand{QString(QLatin1Char(a)), QString(QLatin1Char(b)),
                                               QString(QLatin1Char(c)), QString(QLatin1Char(d)),
                                               QString(QLatin1Char(e))};
                        if (!IsExcluded(cand))
                            out += numberText(cand) + QStringLiteral(" ");
                    }
    return out;
}

bool LiteralFilter::FilterBigBase(const QString &bigBaseText, int forPlay, QString *result) const
{
    const QString text = bigBaseText.trimmed();
    if (text.isEmpty()) {
        *result = QString();
        return false;
    }
    const QString form = forPlay == 0 ? QStringLiteral("[0-9]{3}") : QStringLiteral("[0-9]{5}");
    const QRegularExpression exact(QRegularExpression::anchoredPattern(form));
    // Splits at U+0020 only, so numbers parted by a line break form one entry and fail the
    // pattern. One bad entry refuses the whole text and leaves the result untouched.
    for (const QString &entry : text.split(kSpaces)) {
        if ((forPlay != 0 && forPlay != 1) || !exact.match(entry).hasMatch())
            return true;
    }
    *result = FilterBigBaseEntries(text);
    return false;
}

QString LiteralFilter::FilterBigBaseEntries(const QString &text) const
{
    QString simple = text;
    simple = spacesToOne(simple);
    simple = simple.trimmed();
    if (simple.isEmpty())
        return QString();
    QString out;
    // The form of an entry is not checked here, and repeated entries that survive are written each
    // time.
    for (const QString &entry : simple.split(kSpaces)) {
        if (!IsExcluded(CandidateOf(entry)))
            out += entry + QStringLiteral(" ");
    }
    return out;
}
