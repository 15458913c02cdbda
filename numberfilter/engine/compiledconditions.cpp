/*
 * Reduces a set of condition texts, one per kind, to lookup tables and then decides whether a
 * candidate number is excluded by one of them. The constructor parses each text in a compile step
 * of its own, and compileFastPath then folds the results into tables indexed by digit set, digit
 * sum, symbol pattern and whole number. IsExcluded uses those tables for ASCII-digit candidates of
 * the play's length and remembers each verdict in memo_. Other candidates are decoded into a Cand
 * and put to kindExcludes kind by kind. Both routes must give the same answer, so a change to one
 * kind's rule usually has to be made in both.
 */
#include "compiledconditions.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The "\s" of Qt's default regular expressions is QChar::isSpace(): Unicode
// white space, so a Chinese input method's full-width space separates too.
// PCRE's Unicode "\s" leaves out only U+0085, which QChar counts as space.
const QRegularExpression &anyWhiteSpace()
{
    // Without the Unicode option "\s" would miss the full-width space U+3000, and two words joined
    // by it would be read as one.
    static const QRegularExpression re(QStringLiteral("[\\s\\x{0085}]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &spaceRun()
{
    static const QRegularExpression re(QStringLiteral("\\ +"));
    return re;
}

const QRegularExpression &asteriskRun()
{
    static const QRegularExpression re(QStringLiteral("\\*+"));
    return re;
}

// Compares code units instead of using QChar::isDigit, which also accepts digits of other scripts;
// the result guards shifts and indexes that need a value of 0 to 9.
inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
// A character that is no ASCII digit counts as 0, so arithmetic on mixed candidates stays defined.
inline int digitValue(QChar c)
{
    return isAsciiDigit(c) ? c.unicode() - '0' : 0;
}

// Value of the position a word names: hundreds, tens, anything else units.
int positionValue(const QString &word, int h, int t, int u)
{
    if (word == QStringLiteral("百位"))
        return h;
    if (word == QStringLiteral("十位"))
        return t;
    return u;
}

// Four comparison words are recognised; any other word falls through to "greater or equal".
bool compareHolds(const QString &cmp, int x, int y)
{
    if (cmp == QStringLiteral("等于"))
        return x == y;
    if (cmp == QStringLiteral("大于"))
        return x > y;
    if (cmp == QStringLiteral("小于"))
        return x < y;
    if (cmp == QStringLiteral("小于等于"))
        return x <= y;
    return x >= y;
}

// true when the five-word formula holds for the digits h, t, u. Missing words read as empty.
bool formulaHolds(const QStringList &tok, int h, int t, int u)
{
    const int x = positionValue(tok.value(0), h, t, u);
    const int y = positionValue(tok.value(2), h, t, u);
    const QString op = tok.value(1);
    // An operator other than the words for plus, minus and times means integer division, so 7 by 2
    // gives 3. A zero divisor makes the formula false before anything is compared.
    int r;
    if (op == QStringLiteral("加"))
        r = x + y;
    else if (op == QStringLiteral("减"))
        r = x - y;
    else if (op == QStringLiteral("乘"))
        r = x * y;
    else if (y == 0)
        return false;
    else
        r = x / y;
    // The fifth word is the constant on the right-hand side; toInt turns a missing or non-numeric
    // one into 0. With digits 6 and 5, "百位 加 十位 大于 10" compares 11 > 10 and holds.
    return compareHolds(tok.value(3), r, tok.value(4).toInt());
}

// Takes three words: position, comparison, position. "百位 大于 十位" holds for 532 because 5 > 3.
bool sizeHolds(const QStringList &tok, int h, int t, int u)
{
    return compareHolds(tok.value(1), positionValue(tok.value(0), h, t, u),
                        positionValue(tok.value(2), h, t, u));
}

// Symbol of a digit in the pattern kinds 8, 9, 10 (binary) and 11 (ternary).
constexpr int kPatternKinds[4] = {INDEX_ODD_EVEN, INDEX_PRIME_COMPOSITE, INDEX_BIG_SMALL, INDEX_ROAD_012};
// Number of symbols per pattern kind, parallel to kPatternKinds. The same index selects the case
// in patternSymbol and the first character in patternChar, so all four must keep one order.
constexpr int kPatternBase[4] = {2, 2, 2, 3};

// Expects d in 0 to 9 and returns a zero-based symbol below kPatternBase[which], so that symbols
// can serve as the digits of a table index.
int patternSymbol(int which, int d)
{
    switch (which) {
    case 0:
        return d % 2; // '2' even, '3' odd
    case 1:
        return std::strchr(PRIME_DIGITS, '0' + d) ? 0 : 1; // '4' prime, '5' composite
    case 2:
        return std::strchr(SMALL_DIGITS, '0' + d) ? 1 : 0; // '1' small, '0' big
    default:
        return d % 3;
    }
}

// Relies on the symbols of a kind being consecutive characters: for the odd/even kind, digit 7 has
// symbol 1 and '2' + 1 gives '3'.
QChar patternChar(int which, int symbol)
{
    static const char first[4] = {'2', '4', '0', '0'};
    return QChar(first[which] + symbol);
}

// The -1 for a kind without patterns is not checked by patternKind, which uses the result as an
// index; kindExcludes calls it for the four pattern kinds only.
int patternWhich(INDEX_TYPE kind)
{
    for (int i = 0; i < 4; ++i)
        if (kPatternKinds[i] == kind)
            return i;
    return -1;
}

} // namespace

// One candidate with the properties the kinds ask about, filled by decode. It borrows the caller's
// characters, which must outlive it. The members from span to diffCount are computed only when
// decode is asked for the sorted kinds and stay 0 otherwise.
struct CompiledConditions::Cand
{
    const QChar *ch = nullptr;
    int len = 0;
    QVarLengthArray<int, 8> val;
    bool allDigits = true;
    int number = 0;   // value of the digits when allDigits and len is 3 or 5
    quint16 mask = 0; // ASCII digits present
    int sum = 0;
    int span = 0; // after sorting: last value minus first
    // Adjacent pairs in sorted order whose values differ by 1; 1, 2, 5 has one such pair.
    int neighbours = 0;
    int typeCode = 0;  // 6, 7, 8 or 0 for none
    int diffCount = 0; // distinct pairwise differences

    QString text() const { return QString(ch, len); }
    // Both lengths qualify whatever the play is, since the number and pattern tables are built for
    // three and for five digits.
    bool regular() const { return allDigits && (len == 3 || len == 5); }
    // Digits are answered from the mask and need no scan; other characters have no bit there and
    // are searched for one by one.
    bool contains(QChar c) const
    {
        if (isAsciiDigit(c))
            return mask & (1u << (c.unicode() - '0'));
        for (int i = 0; i < len; ++i)
            if (ch[i] == c)
                return true;
        return false;
    }
};

CompiledConditions::CompiledConditions(const std::array<QString, INDEX_TYPE_COUNT> &texts, int play)
    : texts_(texts), play_(play)
{
    // A kind with an empty text is inactive and excludes nothing. Most compile steps return early
    // for it and leave its table empty, so readers must test active_ before they index.
    for (int k = 0; k < INDEX_TYPE_COUNT; ++k)
        active_[k] = !texts_[k].isEmpty();
    // Only these four kinds read the sorted properties, so IsExcluded can spare decode the sort
    // when none of them is active.
    sortedKindsActive_ =
        active_[INDEX_SPAN] || active_[INDEX_CONSECUTIVE] || active_[INDEX_NUM_TYPE] || active_[INDEX_AC];

    compileSums();
    compileMatchFilter();
    compilePosKill();
    compileFormulaTables();
    compilePatterns();
    compileIntersection();
    compileKillStraight();
    compileRubbish();
    compileKillTwo();
    compilePosKillTwo();

    // The span can be negative because a non-digit counts as 0 yet sorts by its character code: 5,
    // 9, A gives 0 - 5 = -5, stored at index 4. The test is a substring search, so a text "15"
    // marks spans 1, 5 and 15's digits alike.
    for (int s = -9; s <= 9; ++s)
        spanTable_[s + 9] = texts_[INDEX_SPAN].contains(QString::number(s));
    // Indexed by the number of neighbour pairs, which the text names with 9 added: no pair is
    // looked up as "9", one pair as "10".
    for (int k = 0; k < int(consTable_.size()); ++k)
        consTable_[k] = texts_[INDEX_CONSECUTIVE].contains(QString::number(9 + k));
    // Type codes 6 to 8 are stored at indexes 0 to 2.
    for (int code = 6; code <= 8; ++code)
        typeTable_[code - 6] = texts_[INDEX_NUM_TYPE].contains(QString::number(code));
    const QStringList acList = texts_[INDEX_AC].split(QLatin1Char(';'));
    acEntries_ = QSet<QString>(acList.begin(), acList.end());
    const int r = play_ == 1 ? 5 : 3;
    // Converts a count of distinct differences into the value the text lists: count minus number
    // of digits plus 1. The digits 1, 1, 2 have the differences 0 and 1, so with three digits the
    // value is 2 - 3 + 1 = 0. Entries are compared whole, not as substrings.
    for (int n = 0; n < int(acTable_.size()); ++n)
        acTable_[n] = acEntries_.contains(QString::number(n - r + 1));

    // Has to come last, because it reads the tables that the steps above have built.
    compileFastPath();
}

// Parses the three sum kinds, then asks sumExcludes once for each sum from 0 to 45, the largest
// sum five digits can have.
void CompiledConditions::compileSums()
{
    // A malformed range ends the kind's reading: later ranges never count.
    for (const QString &entry : texts_[INDEX_SUM_RANGE].split(QLatin1Char(';'))) {
        const QStringList parts = entry.split(QLatin1Char('-'));
        if (parts.size() != 2)
            break;
        // The bounds may come in either order: "20-10" becomes 10 to 20. A bound that is no number
        // reads as 0.
        const int a = parts[0].toInt();
        const int b = parts[1].toInt();
        sumRanges_.emplace_back(std::min(a, b), std::max(a, b));
    }
    // Whole entries are kept, so the entry "10" does not exclude the sum 1.
    const QStringList sums = texts_[INDEX_SUM].split(QLatin1Char(';'));
    sumEntries_ = QSet<QString>(sums.begin(), sums.end());
    for (int d = 0; d < 10; ++d)
        if (texts_[INDEX_SUM_TAIL].contains(QChar('0' + d)))
            tailMask_ |= quint16(1u << d);

    // The position in this array is the first index of sumTable_; kindExcludes and compileFastPath
    // use the same order.
    const INDEX_TYPE kinds[3] = {INDEX_SUM_RANGE, INDEX_SUM, INDEX_SUM_TAIL};
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s <= 45; ++s)
            sumTable_[i][s] = sumExcludes(kinds[i], s, QString::number(s));
}

// Takes the sum both as a number and as text because ranges compare values while the other two
// kinds compare characters.
bool CompiledConditions::sumExcludes(INDEX_TYPE kind, int sum, const QString &sumText) const
{
    if (!active_[kind])
        return false;
    switch (kind) {
    case INDEX_SUM_RANGE:
        for (const auto &range : sumRanges_)
            if (range.first <= sum && sum <= range.second)
                return true;
        return false;
    case INDEX_SUM:
        return sumEntries_.contains(sumText);
    case INDEX_SUM_TAIL:
        // Looks for the last character of the sum in the text: 27 is excluded when the text holds
        // a 7. The emptiness test keeps the index from becoming -1.
        return !sumText.isEmpty() && texts_[INDEX_SUM_TAIL].contains(sumText.at(sumText.size() - 1));
    default:
        return false;
    }
}

// The text is used as given: "07" lies in a range that holds 7, but does not match the sum entry
// "7".
bool CompiledConditions::SumKindExcludes(INDEX_TYPE kind, const QString &sumText) const
{
    return sumExcludes(kind, sumText.toInt(), sumText);
}

// Each entry names a set of digits and the permitted counts of them. "号码:123 出数:12" keeps 145,
// which holds one digit of the set, and excludes 456, which holds none.
void CompiledConditions::compileMatchFilter()
{
    if (!active_[INDEX_MATCH_FILTER])
        return;
    // Iterates by value because the labels are cut out of the entry in place.
    for (QString entry : texts_[INDEX_MATCH_FILTER].split(QLatin1Char(';'))) {
        entry.remove(QStringLiteral("号码:"));
        entry.remove(QStringLiteral("出数:"));
        const QStringList tok = entry.trimmed().split(anyWhiteSpace());
        // An entry without both words is skipped and restricts nothing.
        if (tok.size() < 2)
            continue;
        MatchEntry m;
        for (QChar c : tok[0]) {
            if (isAsciiDigit(c))
                ++m.digitCount[size_t(c.unicode() - '0')];
            else
                m.otherChars.append(c);
        }
        // One slot for each count from 0 to the size of the set. A count cannot go beyond that,
        // since each character of the set adds at most 1, so later lookups stay in range.
        m.allowed.resize(size_t(tok[0].size()) + 1);
        for (int n = 0; n <= tok[0].size(); ++n)
            m.allowed[size_t(n)] = tok[1].contains(QString::number(n));
        matchEntries_.push_back(std::move(m));
    }
    // Candidates of ASCII digits only see the digits of the set.
    matchByMask_.assign(1024, 0);
    // For digit-only candidates the verdict depends only on which digits occur, so all 1024 digit
    // sets are decided here. One failing entry is enough to exclude.
    for (int mask = 0; mask < 1024; ++mask) {
        for (const MatchEntry &m : matchEntries_) {
            int count = 0;
            for (int d = 0; d < 10; ++d)
                if (mask & (1 << d))
                    count += m.digitCount[size_t(d)];
            if (!m.allowed[size_t(count)]) {
                matchByMask_[size_t(mask)] = 1;
                break;
            }
        }
    }
}

// A digit repeated in the candidate counts once, as the mask holds it once; a digit repeated in
// the entry's set counts as often as it is written there.
bool CompiledConditions::matchFilter(const Cand &c) const
{
    if (c.allDigits)
        return matchByMask_[c.mask];
    for (const MatchEntry &m : matchEntries_) {
        int count = 0;
        for (int d = 0; d < 10; ++d)
            if (c.mask & (1u << d))
                count += m.digitCount[size_t(d)];
        for (QChar o : m.otherChars)
            if (c.contains(o))
                ++count;
        if (!m.allowed[size_t(count)])
            return true;
    }
    return false;
}

// An entry lists the characters for each position, separated by asterisks: "12*3*45" covers 134,
// 135, 234 and 235. The masks serve digits, while the group texts are kept for other characters.
void CompiledConditions::compilePosKill()
{
    if (!active_[INDEX_POS_KILL])
        return;
    for (const QString &entry : texts_[INDEX_POS_KILL].split(QLatin1Char(';'))) {
        GroupEntry g;
        g.groups = entry.split(QLatin1Char('*'));
        for (const QString &group : g.groups) {
            quint16 m = 0;
            for (QChar c : group)
                if (isAsciiDigit(c))
                    m |= quint16(1u << (c.unicode() - '0'));
            g.masks.push_back(m);
        }
        posKillEntries_.push_back(std::move(g));
    }
}

bool CompiledConditions::posKill(const Cand &c) const
{
    for (const GroupEntry &g : posKillEntries_) {
        // An entry with another number of positions is passed over and has no effect on this
        // candidate.
        if (g.groups.size() != c.len)
            continue;
        bool all = true;
        for (int i = 0; i < c.len && all; ++i) {
            const QChar ch = c.ch[i];
            all = isAsciiDigit(ch) ? (g.masks[size_t(i)] >> (ch.unicode() - '0')) & 1
                                   : g.groups[i].contains(ch);
        }
        if (all)
            return true;
    }
    return false;
}

// Evaluates each entry of both kinds for all 1000 digit triples, so a later query is one table
// read. A triple is marked as soon as one entry holds.
void CompiledConditions::compileFormulaTables()
{
    const INDEX_TYPE kinds[2] = {INDEX_POS_FORMULA, INDEX_POS_SIZE};
    std::vector<char> *tables[2] = {&formulaTable_, &sizeTable_};
    for (int k = 0; k < 2; ++k) {
        if (!active_[kinds[k]])
            continue;
        std::vector<QStringList> entries;
        for (const QString &entry : texts_[kinds[k]].split(QLatin1Char(';')))
            entries.push_back(entry.split(anyWhiteSpace()));
        std::vector<char> &table = *tables[k];
        table.assign(1000, 0);
        for (int n = 0; n < 1000; ++n) {
            // The index is the triple read as a number: 472 gives h = 4, t = 7, u = 2.
            const int h = n / 100, t = n / 10 % 10, u = n % 10;
            for (const QStringList &tok : entries) {
                if (k == 0 ? formulaHolds(tok, h, t, u) : sizeHolds(tok, h, t, u)) {
                    table[size_t(n)] = 1;
                    break;
                }
            }
        }
    }
}

// Decides every possible symbol sequence of three and of five positions in advance. That is 8 and
// 32 sequences for the kinds with two symbols, 27 and 243 for the one with three.
void CompiledConditions::compilePatterns()
{
    for (int which = 0; which < 4; ++which) {
        const INDEX_TYPE kind = INDEX_TYPE(kPatternKinds[which]);
        if (!active_[kind])
            continue;
        const int base = kPatternBase[which];
        for (int len : {3, 5}) {
            std::vector<char> &table = len == 3 ? pattern3_[size_t(which)] : pattern5_[size_t(which)];
            int size = 1;
            for (int i = 0; i < len; ++i)
                size *= base;
            table.assign(size_t(size), 0);
            for (int idx = 0; idx < size; ++idx) {
                QString pattern(len, QLatin1Char(' '));
                // Unpacks idx from the last position backwards, so the first position is the most
                // significant. In base 2 with three positions, idx 5 is 1, 0, 1, which the
                // odd/even kind writes as "323".
                for (int i = len - 1, rest = idx; i >= 0; --i, rest /= base)
                    pattern[i] = patternChar(which, rest % base);
                // A substring test: a text "2232" marks both 223 and 232.
                table[size_t(idx)] = texts_[kind].contains(pattern);
            }
        }
    }
}

bool CompiledConditions::patternKind(INDEX_TYPE kind, const Cand &c) const
{
    const int which = patternWhich(kind);
    if (c.regular()) {
        const int base = kPatternBase[which];
        int idx = 0;
        // Must build the index with the first position most significant, as compilePatterns does.
        // For 472 the odd/even symbols are 0, 1, 0, which gives index 2.
        for (int i = 0; i < c.len; ++i)
            idx = idx * base + patternSymbol(which, c.val[i]);
        return (c.len == 3 ? pattern3_ : pattern5_)[size_t(which)][size_t(idx)];
    }
    // Characters outside the digit classes add nothing; the remainder kind is arithmetic.
    QString pattern;
    // Here the pattern may be of any length and is searched for directly. In the remainder kind a
    // non-digit takes part with its value 0.
    for (int i = 0; i < c.len; ++i)
        if (which == 3 || isAsciiDigit(c.ch[i]))
            pattern.append(patternChar(which, patternSymbol(which, c.val[i])));
    return texts_[kind].contains(pattern);
}

// Builds the list of numbers that may stay; a candidate missing from it is excluded. Words other
// than three or five digits live only in interParts_, which answers for irregular candidates.
void CompiledConditions::compileIntersection()
{
    if (!active_[INDEX_INTERSECTION])
        return;
    const QStringList parts = texts_[INDEX_INTERSECTION].split(anyWhiteSpace());
    interParts_ = QSet<QString>(parts.begin(), parts.end());
    inter3_.assign(1000, false);
    inter5_.assign(100000, false);
    for (const QString &part : parts) {
        if (part.size() != 3 && part.size() != 5)
            continue;
        // Without this test toInt would turn a word such as "A12" into 0 and put 000 on the list.
        if (!std::all_of(part.begin(), part.end(), isAsciiDigit))
            continue;
        (part.size() == 3 ? inter3_ : inter5_)[size_t(part.toInt())] = true;
    }
}

// Slides over the text once and marks each run of three or five digits. "12345" marks 123, 234,
// 345 and 12345, while "12;345" marks only 345.
void CompiledConditions::compileKillStraight()
{
    if (!active_[INDEX_KILL_STRAIGHT])
        return;
    // Every window of three or five digits in the text is a number that occurs in it.
    const QString &text = texts_[INDEX_KILL_STRAIGHT];
    straight3_.assign(1000, false);
    straight5_.assign(100000, false);
    int run = 0;
    int value3 = 0, value5 = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c)) {
            // Only the run length needs resetting: by the time it reaches 3 or 5 again, the modulo
            // has pushed the digits from before the break out of the value.
            run = 0;
            continue;
        }
        const int d = c.unicode() - '0';
        ++run;
        value3 = (value3 * 10 + d) % 1000;
        value5 = (value5 * 10 + d) % 100000;
        if (run >= 3)
            straight3_[size_t(value3)] = true;
        if (run >= 5)
            straight5_[size_t(value5)] = true;
    }
}

// Parses compounds of per-position groups and turns them into bit sets, so that 64 compounds can
// be tested with one AND.
void CompiledConditions::compileRubbish()
{
    if (!active_[INDEX_RUBBISH_COMPOUND])
        return;
    for (const QString &compound : texts_[INDEX_RUBBISH_COMPOUND].split(anyWhiteSpace()))
        compounds_.push_back(compound.split(asteriskRun()));
    // Number of positions shared by all compounds, or -1 when they differ. No candidate length
    // equals -1, so in that case every candidate is excluded and the bits are not needed.
    rubbishGroups_ = compounds_.front().size();
    for (const QStringList &groups : compounds_)
        if (groups.size() != rubbishGroups_)
            rubbishGroups_ = -1;
    if (rubbishGroups_ < 0)
        return;
    rubbishWords_ = int((compounds_.size() + 63) / 64);
    rubbishBits_.assign(size_t(rubbishGroups_) * 10 * size_t(rubbishWords_), 0);
    for (size_t ci = 0; ci < compounds_.size(); ++ci) {
        for (int pos = 0; pos < rubbishGroups_; ++pos) {
            for (QChar c : compounds_[ci][pos]) {
                if (!isAsciiDigit(c))
                    continue;
                // The words are laid out by position, then digit, then compound word. Bit ci % 64
                // of word ci / 64 says that compound ci takes this digit here; compound 70 is bit
                // 6 of word 1.
                const size_t slot = (size_t(pos) * 10 + size_t(c.unicode() - '0')) * size_t(rubbishWords_);
                rubbishBits_[slot + ci / 64] |= quint64(1) << (ci % 64);
            }
        }
    }
}

// Starts with every compound as a possible match and strikes out, position by position, those that
// lack the digit. A bit left at the end is a compound that covers the whole candidate.
bool CompiledConditions::rubbishDigits(const int *val, int len) const
{
    // A compound of another shape drops every candidate.
    if (rubbishGroups_ != len)
        return true;
    QVarLengthArray<quint64, 32> acc(rubbishWords_);
    std::fill(acc.begin(), acc.end(), ~quint64(0));
    // Keeps only bits that stand for a compound: 70 compounds leave six bits in the last word. A
    // multiple of 64 must skip this, because the formula would then clear a full word.
    if (compounds_.size() % 64)
        acc[rubbishWords_ - 1] = (quint64(1) << (compounds_.size() % 64)) - 1;
    for (int pos = 0; pos < len; ++pos) {
        const quint64 *bits = &rubbishBits_[(size_t(pos) * 10 + size_t(val[pos])) * size_t(rubbishWords_)];
        for (int w = 0; w < rubbishWords_; ++w)
            acc[w] &= bits[w];
    }
    for (quint64 w : acc)
        if (w)
            return true;
    return false;
}

// The counterpart of rubbishDigits for candidates that may hold other characters.
bool CompiledConditions::rubbish(const Cand &c) const
{
    // A compound of another shape drops every candidate.
    if (rubbishGroups_ != c.len)
        return true;
    QVarLengthArray<quint64, 32> acc(rubbishWords_);
    std::fill(acc.begin(), acc.end(), ~quint64(0));
    // Needed here in particular: a candidate without digits is never ANDed with the stored words,
    // and surplus bits would survive as matches.
    if (compounds_.size() % 64)
        acc[rubbishWords_ - 1] = (quint64(1) << (compounds_.size() % 64)) - 1;
    for (int pos = 0; pos < c.len; ++pos) {
        const QChar ch = c.ch[pos];
        if (isAsciiDigit(ch)) {
            const quint64 *bits =
                &rubbishBits_[(size_t(pos) * 10 + size_t(ch.unicode() - '0')) * size_t(rubbishWords_)];
            for (int w = 0; w < rubbishWords_; ++w)
                acc[w] &= bits[w];
        } else {
            // Non-digits have no stored bits, so each compound's group text is searched and its
            // bit cleared on a miss.
            for (size_t ci = 0; ci < compounds_.size(); ++ci)
                if (!compounds_[ci][pos].contains(ch))
                    acc[int(ci / 64)] &= ~(quint64(1) << (ci % 64));
        }
    }
    for (quint64 w : acc)
        if (w)
            return true;
    return false;
}

void CompiledConditions::compileKillTwo()
{
    if (!active_[INDEX_KILL_TWO])
        return;
    // Only the first two characters of a word form the pair; shorter words are dropped.
    for (const QString &part : texts_[INDEX_KILL_TWO].split(anyWhiteSpace()))
        if (part.size() >= 2)
            killPairs_.emplace_back(part.at(0), part.at(1));
    killTwoByMask_.assign(1024, 0);
    for (int mask = 0; mask < 1024; ++mask) {
        for (const auto &pair : killPairs_) {
            if (!isAsciiDigit(pair.first) || !isAsciiDigit(pair.second))
                continue;
            // Both digits must be present, in any position: the pair 35 needs bits 3 and 5, that
            // is 8 + 32 = 40. For a pair such as 33 the two bits coincide and a single 3 is
            // enough.
            const int need = (1 << (pair.first.unicode() - '0')) | (1 << (pair.second.unicode() - '0'));
            if ((mask & need) == need) {
                killTwoByMask_[size_t(mask)] = 1;
                break;
            }
        }
    }
}

// Pairs with a non-digit are left out of the mask table, which is correct for digit-only
// candidates; the others check every pair.
bool CompiledConditions::killTwo(const Cand &c) const
{
    if (c.allDigits)
        return killTwoByMask_[c.mask];
    for (const auto &pair : killPairs_)
        if (c.contains(pair.first) && c.contains(pair.second))
            return true;
    return false;
}

void CompiledConditions::compilePosKillTwo()
{
    if (!active_[INDEX_POS_KILL_TWO])
        return;
    QString text = texts_[INDEX_POS_KILL_TWO];
    // Turns all kinds of white space into plain spaces first, so that trimming and splitting leave
    // no empty pattern between two others.
    text.replace(anyWhiteSpace(), QStringLiteral(" "));
    posPatterns_ = text.trimmed().split(spaceRun());
    // Becomes -1 when the patterns differ in length, which no candidate length can equal.
    posPatternLen_ = posPatterns_.front().size();
    for (const QString &p : posPatterns_)
        if (p.size() != posPatternLen_)
            posPatternLen_ = -1;
}

bool CompiledConditions::posKillTwo(const Cand &c) const
{
    // A pattern of another length drops every candidate.
    if (posPatternLen_ != c.len)
        return true;
    for (const QString &p : posPatterns_) {
        // Exactly two matching positions exclude. Pattern "123" excludes 124 but not 123 itself,
        // which matches in three; an asterisk never counts as a match.
        int count = 0;
        for (int i = 0; i < c.len; ++i)
            if (p[i] != QLatin1Char('*') && p[i] == c.ch[i])
                ++count;
        if (count == 2)
            return true;
    }
    return false;
}

// Keeps empty parts, so white space at either end of the text yields an empty first or last word.
QStringList CompiledConditions::SplitAtWhiteSpace(const QString &text)
{
    return text.split(anyWhiteSpace());
}

// Tests a single entry without the tables, on the candidate's first three characters. A shorter
// candidate never satisfies it, and a non-digit counts as 0.
bool CompiledConditions::FormulaHolds(const QString &entry, const QString &candidate)
{
    if (candidate.size() < 3)
        return false;
    return formulaHolds(entry.split(anyWhiteSpace()), digitValue(candidate[0]), digitValue(candidate[1]),
                        digitValue(candidate[2]));
}

bool CompiledConditions::SizeHolds(const QString &entry, const QString &candidate)
{
    if (candidate.size() < 3)
        return false;
    return sizeHolds(entry.split(anyWhiteSpace()), digitValue(candidate[0]), digitValue(candidate[1]),
                     digitValue(candidate[2]));
}

// Gives the verdict of one kind. Span, neighbours, number type and AC are meaningful only if the
// candidate was decoded with the sorted kinds.
bool CompiledConditions::kindExcludes(INDEX_TYPE kind, const Cand &c) const
{
    if (!active_[kind])
        return false;
    switch (kind) {
    case INDEX_MATCH_FILTER:
        return matchFilter(c);
    case INDEX_SUM_RANGE:
    case INDEX_SUM:
    case INDEX_SUM_TAIL:
        // Larger sums need more than five digits, such as 999999 with 54, and are worked out on
        // the spot.
        if (c.sum <= 45)
            return sumTable_[kind == INDEX_SUM_RANGE ? 0 : kind == INDEX_SUM ? 1 : 2][size_t(c.sum)];
        return sumExcludes(kind, c.sum, QString::number(c.sum));
    case INDEX_POS_KILL:
        return posKill(c);
    case INDEX_POS_FORMULA:
    case INDEX_POS_SIZE:
        // Longer candidates are judged by their first three positions; shorter ones have no units
        // position and are kept.
        if (c.len < 3)
            return false;
        return (kind == INDEX_POS_FORMULA ? formulaTable_
                                          : sizeTable_)[size_t(c.val[0] * 100 + c.val[1] * 10 + c.val[2])];
    case INDEX_SPAN:
        return spanTable_[size_t(c.span + 9)];
    case INDEX_ODD_EVEN:
    case INDEX_PRIME_COMPOSITE:
    case INDEX_BIG_SMALL:
    case INDEX_ROAD_012:
        return patternKind(kind, c);
    case INDEX_CONSECUTIVE:
        if (c.neighbours < int(consTable_.size()))
            return consTable_[size_t(c.neighbours)];
        return texts_[kind].contains(QString::number(9 + c.neighbours));
    case INDEX_NUM_TYPE:
        return c.typeCode != 0 && typeTable_[size_t(c.typeCode - 6)];
    case INDEX_INTERSECTION:
        // The one list kind that excludes on absence. Leading zeros are kept apart by the length:
        // 012 is entry 12 of the three-digit table, 00012 entry 12 of the other.
        if (c.regular())
            return !(c.len == 3 ? inter3_ : inter5_)[size_t(c.number)];
        return !interParts_.contains(c.text());
    case INDEX_KILL_STRAIGHT:
        if (c.regular())
            return (c.len == 3 ? straight3_ : straight5_)[size_t(c.number)];
        return texts_[kind].contains(c.text());
    case INDEX_RUBBISH_COMPOUND:
        return rubbish(c);
    case INDEX_KILL_TWO:
        return killTwo(c);
    case INDEX_POS_KILL_TWO:
        return posKillTwo(c);
    case INDEX_AC:
        return acTable_[size_t(c.diffCount)];
    }
    return false;
}

namespace {

// The order in which the kinds are asked; the last six only when the play is not five-star.
constexpr INDEX_TYPE kAlwaysAsked[] = {INDEX_SUM,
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
// compileFastPath searches this list too, so moving a kind in or out changes both routes. The
// order affects only speed, because one exclusion settles the answer.
constexpr INDEX_TYPE kThreeStarOnly[] = {INDEX_POS_KILL,    INDEX_KILL_TWO, INDEX_POS_KILL_TWO,
                                         INDEX_POS_FORMULA, INDEX_POS_SIZE, INDEX_MATCH_FILTER};

} // namespace

// Tries the remembered verdict first and falls back to the general route as soon as a character is
// no ASCII digit.
bool CompiledConditions::IsExcluded(const QChar *chars, int len) const
{
    if (len == fastLen_) {
        int val[5];
        int number = 0, sum = 0;
        unsigned mask = 0;
        int i = 0;
        for (; i < len; ++i) {
            // The subtraction is unsigned, so characters below '0' wrap to large values and the
            // single test for d > 9 catches both sides.
            const unsigned d = unsigned(chars[i].unicode()) - '0';
            if (d > 9)
                break;
            val[i] = int(d);
            number = number * 10 + int(d);
            sum += int(d);
            mask |= 1u << d;
        }
        if (i == len) {
            // Allocated at the first use. In each entry 0 means not yet decided, 1 kept and 2
            // excluded, so a number is evaluated once.
            if (memo_.empty())
                memo_.assign(len == 3 ? 1000 : 100000, 0);
            quint8 &known = memo_[size_t(number)];
            if (!known)
                known = fastExcluded(val, mask, sum, number) ? 2 : 1;
            return known == 2;
        }
    }
    Cand c;
    // Leaving out the sorted properties is harmless here, because the kinds that read them are
    // then inactive and return before doing so.
    decode(chars, len, play_, sortedKindsActive_, c);
    for (INDEX_TYPE kind : kAlwaysAsked)
        if (kindExcludes(kind, c))
            return true;
    if (play_ != 1)
        for (INDEX_TYPE kind : kThreeStarOnly)
            if (kindExcludes(kind, c))
                return true;
    return false;
}

// Checks run from cheap to costly. They are independent reasons to exclude, so the first hit can
// return.
bool CompiledConditions::fastExcluded(const int *val, unsigned mask, int sum, int number) const
{
    if (maskVerdict_[mask] || sumVerdict_[size_t(sum)])
        return true;
    for (const PatternCheck &p : patternChecks_) {
        int idx = 0;
        // Adds precomputed weights and arrives at the same index as the multiplication in
        // patternKind.
        for (int i = 0; i < fastLen_; ++i)
            idx += p.weight[size_t(i)][size_t(val[i])];
        if ((*p.table)[size_t(idx)])
            return true;
    }
    // The table stays empty when no kind that needs the whole number is asked.
    if (!numberVerdict_.empty() && numberVerdict_[size_t(number)])
        return true;
    return fastRubbish_ && rubbishDigits(val, fastLen_);
}

// Merges the answers of all asked kinds into as few lookups as possible. Its shortcuts must agree
// with decode and kindExcludes, or a candidate's verdict would depend on the route taken.
void CompiledConditions::compileFastPath()
{
    fastLen_ = play_ == 1 ? 5 : play_ == 0 ? 3 : 0;
    if (!fastLen_)
        return;
    const bool threeStar = play_ != 1;
    // Active and also part of this play. The test protects the lookups below as well, since the
    // tables of an inactive kind may be empty.
    const auto asked = [&](INDEX_TYPE kind) {
        return active_[kind] && (threeStar || std::find(std::begin(kThreeStarOnly), std::end(kThreeStarOnly),
                                                        kind) == std::end(kThreeStarOnly));
    };

    // Span, neighbours, number type and AC of a candidate of digits depend only
    // on which digits it holds: sorting by character code is sorting by value,
    // neighbours are the pairs d, d+1 both present, and a repeated digit adds
    // the difference 0.
    maskVerdict_.assign(1024, 0);
    // Starts at 1 because a candidate of digits holds at least one. Sets with more distinct digits
    // than positions cannot occur and keep their 0.
    for (unsigned mask = 1; mask < 1024; ++mask) {
        const int distinct = __builtin_popcount(mask);
        if (distinct > fastLen_)
            continue;
        const int lo = __builtin_ctz(mask), hi = 31 - __builtin_clz(mask);
        // Shifting lines each digit up with the one below it. For 1, 2, 5 the mask is 100110 and
        // the shifted one 010011; they share one bit, for the pair 1 and 2.
        const int neighbours = __builtin_popcount(mask & (mask >> 1));
        quint16 diffs = distinct < fastLen_ ? 1 : 0;
        for (int a = lo; a <= hi; ++a)
            for (int b = a + 1; b <= hi; ++b)
                if ((mask >> a & 1) && (mask >> b & 1))
                    diffs |= quint16(1u << (b - a));
        int typeCode = 0;
        if (distinct == 1)
            typeCode = 6;
        else if (threeStar) // three digits: two distinct hold a pair, three hold none
            typeCode = distinct == 2 ? 7 : 8;
        bool excluded = (asked(INDEX_SPAN) && spanTable_[size_t(hi - lo + 9)]) ||
                        (asked(INDEX_CONSECUTIVE) && consTable_[size_t(neighbours)]) ||
                        (asked(INDEX_NUM_TYPE) && typeCode != 0 && typeTable_[size_t(typeCode - 6)]) ||
                        (asked(INDEX_AC) && acTable_[size_t(__builtin_popcount(diffs))]) ||
                        (asked(INDEX_MATCH_FILTER) && matchByMask_[mask]) ||
                        (asked(INDEX_KILL_TWO) && killTwoByMask_[mask]);
        maskVerdict_[mask] = excluded;
    }

    // Merges the three sum kinds into one flag per sum; a sum is excluded when one of them
    // excludes it.
    const INDEX_TYPE sumKinds[3] = {INDEX_SUM_RANGE, INDEX_SUM, INDEX_SUM_TAIL};
    for (int i = 0; i < 3; ++i)
        if (asked(sumKinds[i]))
            for (int s = 0; s <= 45; ++s)
                sumVerdict_[size_t(s)] |= sumTable_[size_t(i)][size_t(s)];

    for (int which = 0; which < 4; ++which) {
        if (!asked(INDEX_TYPE(kPatternKinds[which])))
            continue;
        PatternCheck p;
        // Points into this object's own pattern table, which must therefore be complete now and
        // stay in place as long as the check is used.
        p.table = &(fastLen_ == 3 ? pattern3_ : pattern5_)[size_t(which)];
        // Positional weights with the last position worth 1. With three symbols and three
        // positions they are 9, 3, 1, so a leading 7, symbol 1, adds 9.
        int place = 1;
        for (int i = fastLen_ - 1; i >= 0; --i, place *= kPatternBase[which])
            for (int d = 0; d < 10; ++d)
                p.weight[size_t(i)][size_t(d)] = patternSymbol(which, d) * place;
        patternChecks_.push_back(p);
    }

    // Kinds read from the whole number. The three-star kinds are few numbers
    // and are asked through their own answers, once per number.
    const INDEX_TYPE byNumber[] = {INDEX_INTERSECTION, INDEX_KILL_STRAIGHT, INDEX_POS_KILL,
                                   INDEX_POS_KILL_TWO, INDEX_POS_FORMULA,   INDEX_POS_SIZE};
    if (std::any_of(std::begin(byNumber), std::end(byNumber), asked)) {
        const int count = fastLen_ == 3 ? 1000 : 100000;
        numberVerdict_.assign(size_t(count), 0);
        const std::vector<bool> &inter = fastLen_ == 3 ? inter3_ : inter5_;
        const std::vector<bool> &straight = fastLen_ == 3 ? straight3_ : straight5_;
        for (int n = 0; n < count; ++n) {
            bool excluded = (asked(INDEX_INTERSECTION) && !inter[size_t(n)]) ||
                            (asked(INDEX_KILL_STRAIGHT) && straight[size_t(n)]);
            if (!excluded && threeStar) {
                // Padded with zeros to the full length, so 7 is judged as "007" and each position
                // has its character.
                const QString text = QStringLiteral("%1").arg(n, fastLen_, 10, QLatin1Char('0'));
                Cand c;
                // None of the four kinds asked below reads the sorted properties, so the sort is
                // left out.
                decode(text.constData(), text.size(), play_, false, c);
                for (INDEX_TYPE kind :
                     {INDEX_POS_KILL, INDEX_POS_KILL_TWO, INDEX_POS_FORMULA, INDEX_POS_SIZE})
                    excluded = excluded || kindExcludes(kind, c);
            }
            numberVerdict_[size_t(n)] = excluded;
        }
    }
    fastRubbish_ = asked(INDEX_RUBBISH_COMPOUND);
}

// Asks one kind regardless of whether the play would ask it in IsExcluded. The sorted properties
// are always computed, since the kind may need them.
bool CompiledConditions::KindExcludes(INDEX_TYPE kind, const QChar *chars, int len) const
{
    Cand c;
    decode(chars, len, play_, true, c);
    return kindExcludes(kind, c);
}

// Expects a freshly made Cand: mask, sum, number and neighbours are added to, not reset.
void CompiledConditions::decode(const QChar *chars, int len, int play, bool sortedKinds, Cand &c)
{
    c.ch = chars;
    c.len = len;
    c.val.resize(len);
    for (int i = 0; i < len; ++i) {
        const QChar ch = chars[i];
        if (isAsciiDigit(ch)) {
            const int d = ch.unicode() - '0';
            c.val[i] = d;
            c.mask |= quint16(1u << d);
            c.sum += d;
        } else {
            c.val[i] = 0;
            c.allDigits = false;
        }
    }
    // Has to follow the loop above, because only then is allDigits final.
    if (c.regular())
        for (int i = 0; i < len; ++i)
            c.number = c.number * 10 + c.val[i];

    if (!sortedKinds)
        return;
    // The sorting kinds order the one-character texts, that is by character code.
    QVarLengthArray<QChar, 8> sorted;
    sorted.append(chars, len);
    std::sort(sorted.begin(), sorted.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    if (len > 0)
        c.span = digitValue(sorted[len - 1]) - digitValue(sorted[0]);
    // Runs of equal characters decide the type code. A run of exactly two sets anyTwice, and a run
    // of any length but one clears allOnce.
    bool allEqual = true, anyTwice = false, allOnce = true;
    int run = 1;
    quint16 diffs = 0;
    for (int i = 0; i < len; ++i) {
        if (i + 1 < len) {
            const int a = digitValue(sorted[i]), b = digitValue(sorted[i + 1]);
            if (a - b == 1 || b - a == 1)
                ++c.neighbours;
            if (sorted[i] != sorted[i + 1])
                allEqual = false;
        }
        if (i + 1 < len && sorted[i] == sorted[i + 1]) {
            ++run;
        } else {
            if (run == 2)
                anyTwice = true;
            if (run != 1)
                allOnce = false;
            run = 1;
        }
        // Collects each difference as one bit from 0 to 9, so equal differences count once: 1, 2,
        // 3 gives 1, 1, 2 and a count of 2.
        for (int j = i + 1; j < len; ++j)
            diffs |= quint16(1u << std::abs(c.val[i] - c.val[j]));
    }
    // All characters equal gives 6 in every play. Otherwise only plays other than 1 tell a pair
    // (7) from all different (8); 1112 has a run of three and no pair, and gets 0.
    if (allEqual)
        c.typeCode = 6;
    else if (play != 1)
        c.typeCode = anyTwice ? 7 : allOnce ? 8 : 0;
    c.diffCount = __builtin_popcount(diffs);
}
