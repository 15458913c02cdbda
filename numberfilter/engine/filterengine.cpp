/*
 * Turns chosen digits per position, or a pasted list of numbers, into the text of candidates that
 * survive the active conditions. Setters gather digits, conditions, mode and play; Collate() then
 * enumerates or filters and stores the text under the play, where GetResult() reads it. Every drop
 * decision is delegated to one CompiledConditions object, which compiled() builds on first need
 * from the joined condition texts and the current play. Methods here that alter conditions or play
 * therefore finish with conditionsChanged(). Choose the play before adding digits or conditions,
 * because SetPlay() clears both.
 */
#include "filterengine.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kPositionCount = 5;

// Compares against ASCII only, unlike QChar::isDigit(), which also accepts digits of other
// scripts; subtracting '0' in digitValue() relies on this to stay within 0 to 9.
inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
// A character that is no ASCII digit counts as 0 instead of failing, so sums, differences and
// permutations of odd text still give a result.
inline int digitValue(QChar c)
{
    return isAsciiDigit(c) ? c.unicode() - '0' : 0;
}

// The white space of the list text: what the "\s" of Qt's default regular
// expressions matches, Unicode white space such as U+3000 included.
inline bool isListSpace(QChar c)
{
    return c.isSpace();
}

// Splits at every run of U+0020 characters, keeping empty parts at the ends,
// and calls @p each with the start and length of every part.
template <typename F> void forEachSpaceSeparated(const QString &text, F each)
{
    const QChar *data = text.constData();
    const int size = text.size();
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        // The end test must come first, since i reaches size and data[i] is not to be read there.
        if (i == size || data[i] == QLatin1Char(' ')) {
            each(data + start, i - start);
            while (i + 1 < size && data[i + 1] == QLatin1Char(' '))
                ++i;
            start = i + 1;
        }
    }
}

// An empty part fails for any wanted length above 0, and a negative wanted length matches nothing.
bool isPlainNumber(const QChar *chars, int len, int wanted)
{
    if (len != wanted)
        return false;
    for (int i = 0; i < len; ++i)
        if (!isAsciiDigit(chars[i]))
            return false;
    return true;
}

} // namespace

FilterEngine::FilterEngine()
{
    Init();
}

// Destroying the std::unique_ptr behind compiled_ needs the complete CompiledConditions type,
// which is visible here.
FilterEngine::~FilterEngine() = default;

// All five positions are accepted whatever the play; the enumeration picks the ones it needs.
// Digits keep the order in which they were added, which becomes the order of the output, and
// skipping repeats keeps a candidate from being generated twice.
void FilterEngine::AddDigit(int position, int digit)
{
    if (position < 0 || position >= kPositionCount || digit < 0 || digit > 9) {
        qWarning() << "FilterEngine: digit" << digit << "at position" << position << "dropped";
        return;
    }
    const char c = char('0' + digit);
    QByteArray &digits = selDigits[position];
    if (!digits.contains(c))
        digits.append(c);
}

// The entry is erased with its last digit, so that selDigits becomes empty again once no position
// has any. A digit outside 0 to 9 removes nothing, but an entry already empty is still erased.
void FilterEngine::RemoveDigit(int position, int digit)
{
    auto it = selDigits.find(position);
    if (it == selDigits.end())
        return;
    if (digit >= 0 && digit <= 9)
        it->second.replace(QByteArray(1, char('0' + digit)), QByteArray());
    if (it->second.isEmpty())
        selDigits.erase(it);
}

bool FilterEngine::IsPositionEmpty(int position) const
{
    auto it = selDigits.find(position);
    return it == selDigits.end() || it->second.isEmpty();
}

// Unlike RemoveDigit(), this leaves an empty entry in the map, so selDigits.empty() can be false
// with no digit chosen; IsPositionEmpty() and the enumerators treat both states alike.
void FilterEngine::ClearPosition(int position)
{
    auto it = selDigits.find(position);
    if (it != selDigits.end())
        it->second.clear();
}

QByteArray FilterEngine::GetDigits(int position) const
{
    auto it = selDigits.find(position);
    return it == selDigits.end() ? QByteArray() : it->second;
}

void FilterEngine::SetMode(int newMode)
{
    mode = newMode;
}

// The stored results and the big base text survive a change of play; results are kept per play, so
// an earlier play's text can still be fetched.
void FilterEngine::SetPlay(int newPlay)
{
    conditions.clear();
    selDigits.clear();
    play = newPlay;
    errorKinds.clear();
    conditionsChanged();
}

// Blanks at either end would produce empty parts in FilterBigBase(), and an empty part makes the
// whole list invalid.
void FilterEngine::SetBigBaseText(const QString &text)
{
    bigBaseText = text.trimmed();
}

void FilterEngine::AddCondition(INDEX_TYPE kind, const QString &entry)
{
    QStringList &list = conditions[kind];
    if (!list.contains(entry))
        list.append(entry);
    conditionsChanged();
}

// An empty entry is the signal to drop the whole kind. A kind whose last entry goes is erased too,
// so the map holds no kind with an empty list after a removal.
void FilterEngine::RemoveCondition(INDEX_TYPE kind, const QString &entry)
{
    auto it = conditions.find(kind);
    if (it == conditions.end())
        return;
    it->second.removeAll(entry);
    if (entry.isEmpty() || it->second.isEmpty())
        conditions.erase(it);
    conditionsChanged();
}

// Replaces all earlier entries of the kind, where AddCondition() extends them.
void FilterEngine::SetCondition(INDEX_TYPE kind, const QString &entry)
{
    conditions[kind] = QStringList{entry};
    conditionsChanged();
}

// The semicolon-joined form is what compiled() hands to the parser; a kind without conditions
// gives a null string.
QString FilterEngine::GetConditionText(INDEX_TYPE kind) const
{
    auto it = conditions.find(kind);
    return it == conditions.end() ? QString() : it->second.join(QLatin1Char(';'));
}

// Entries of three or more characters are read as one code per character, shorter ones as a single
// number: "012" shows the names of codes 0, 1 and 2 run together, while "12" shows the one name of
// code 12. A short entry that is not a number falls to code 0, because toInt() returns 0 on
// failure.
QString FilterEngine::GetConditionDisplayText(INDEX_TYPE kind) const
{
    auto it = conditions.find(kind);
    if (it == conditions.end())
        return QString();
    QString built;
    for (const QString &entry : it->second) {
        if (entry.size() >= 3) {
            for (QChar c : entry)
                built += codeNames.value(digitValue(c));
        } else {
            built += codeNames.value(entry.toInt());
        }
        built += QLatin1Char(',');
    }
    // Removes the comma after the last entry.
    built.chop(1);
    return built;
}

QString FilterEngine::GetIndexName(INDEX_TYPE kind) const
{
    return indexNames.value(kind);
}

QString FilterEngine::GetCodeName(int code) const
{
    return codeNames.value(code);
}

// Repeats are kept here, and RemoveErrorKind() takes out all copies at once and returns how many
// there were.
void FilterEngine::AddErrorKind(INDEX_TYPE kind)
{
    errorKinds.append(kind);
}

int FilterEngine::RemoveErrorKind(INDEX_TYPE kind)
{
    return errorKinds.removeAll(kind);
}

bool FilterEngine::HasErrorKind(INDEX_TYPE kind) const
{
    return errorKinds.contains(kind);
}

// Returns true only when the big base list holds a malformed entry; generating from digits, an
// empty list and an unknown mode all return false. Passing the current play keeps the candidate
// length in step with the play that compiled() uses.
bool FilterEngine::Collate()
{
    if (mode == 1)
        return FilterBigBase(play);
    if (mode == 0)
        GenerateFromBalls(play);
    return false;
}

// A play other than 0 or 1 stores an empty text, replacing any earlier result for it.
void FilterEngine::GenerateFromBalls(int forPlay)
{
    if (selDigits.empty()) {
        results[forPlay] = QString();
        return;
    }
    QString text;
    if (forPlay == 0)
        text = EnumerateThree(GetDigits(0), GetDigits(1), GetDigits(2));
    else if (forPlay == 1)
        text = EnumerateFive(GetDigits(0), GetDigits(1), GetDigits(2), GetDigits(3), GetDigits(4));
    results[forPlay] = text;
}

// Checks the whole list before filtering anything. One bad entry returns true and leaves the
// previous result in place, whereas an empty list clears the result and returns false.
bool FilterEngine::FilterBigBase(int forPlay)
{
    if (bigBaseText.isEmpty()) {
        results[forPlay] = QString();
        return false;
    }
    // Only runs of blanks separate the list here: a tab or a line break joins
    // its neighbours into one entry, which then fails the check.
    const int wanted = forPlay == 0 ? 3 : forPlay == 1 ? 5 : -1;
    bool invalid = false;
    forEachSpaceSeparated(bigBaseText, [&](const QChar *chars, int len) {
        // The walk cannot be stopped from inside the callback, so the flag merely skips further
        // checks after the first bad entry.
        if (!invalid && !isPlainNumber(chars, len, wanted))
            invalid = true;
    });
    if (invalid)
        return true;
    results[forPlay] = FilterBigBaseEntries(bigBaseText);
    return false;
}

// Folds each run of white space into one blank, so here a tab or line break does separate entries,
// and entries are not checked to be digits. Survivors keep their order and repeats.
QString FilterEngine::FilterBigBaseEntries(const QString &text)
{
    QString simple;
    simple.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (isListSpace(text[i])) {
            simple.append(QLatin1Char(' '));
            while (i + 1 < text.size() && isListSpace(text[i + 1]))
                ++i;
        } else {
            simple.append(text[i]);
        }
    }
    simple = simple.trimmed();
    if (simple.isEmpty())
        return QString();
    const CompiledConditions &cc = compiled();
    QString out;
    // Each kept entry is followed by a blank, the last one included, so "123 456" with nothing
    // dropped grows from 7 to 8 characters.
    out.reserve(simple.size() + 1);
    forEachSpaceSeparated(simple, [&](const QChar *chars, int len) {
        if (!cc.IsExcluded(chars, len)) {
            out.append(chars, len);
            out.append(QLatin1Char(' '));
        }
    });
    return out;
}

// Position 0 is the last digit and position 2 the first: with "1" in pos2, "2" in pos1 and "34" in
// pos0 the result is "123 124 ". One empty position leaves no candidates at all.
QString FilterEngine::EnumerateThree(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2)
{
    if (pos0.isEmpty() || pos1.isEmpty() || pos2.isEmpty())
        return QString();
    const CompiledConditions &cc = compiled();
    QString out;
    // Three digits and a blank make 4 characters per candidate, so this covers the case where
    // nothing is dropped.
    out.reserve(pos0.size() * pos1.size() * pos2.size() * 4);
    QChar number[3];
    for (char h : pos2) {
        number[0] = QLatin1Char(h);
        for (char t : pos1) {
            number[1] = QLatin1Char(t);
            for (char u : pos0) {
                number[2] = QLatin1Char(u);
                if (!cc.IsExcluded(number, 3)) {
                    out.append(number, 3);
                    out.append(QLatin1Char(' '));
                }
            }
        }
    }
    return out;
}

// Same scheme as EnumerateThree(), with pos4 as the first digit. Ten digits everywhere mean 100000
// candidates, so the conditions are fetched once before the loops and the number buffer is reused,
// each loop rewriting only its own place.
QString FilterEngine::EnumerateFive(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2,
                                    const QByteArray &pos3, const QByteArray &pos4)
{
    if (pos0.isEmpty() || pos1.isEmpty() || pos2.isEmpty() || pos3.isEmpty() || pos4.isEmpty())
        return QString();
    const CompiledConditions &cc = compiled();
    QString out;
    out.reserve(pos0.size() * pos1.size() * pos2.size() * pos3.size() * pos4.size() * 6);
    QChar number[5];
    for (char a : pos4) {
        number[0] = QLatin1Char(a);
        for (char b : pos3) {
            number[1] = QLatin1Char(b);
            for (char c : pos2) {
                number[2] = QLatin1Char(c);
                for (char d : pos1) {
                    number[3] = QLatin1Char(d);
                    for (char e : pos0) {
                        number[4] = QLatin1Char(e);
                        if (!cc.IsExcluded(number, 5)) {
                            out.append(number, 5);
                            out.append(QLatin1Char(' '));
                        }
                    }
                }
            }
        }
    }
    return out;
}

// Clearing first means a play that was never collated gives an empty text, not the caller's old
// content.
void FilterEngine::GetResult(int forPlay, QString &out) const
{
    out.clear();
    auto it = results.find(forPlay);
    if (it != results.end())
        out = it->second;
}

// Appends to the list without clearing it. Places are permuted rather than values, so repeated
// digits give repeated texts: "112" yields six entries, each of its three arrangements twice. An
// empty number adds one empty text.
void FilterEngine::GetPermutations(const QString &number, QStringList &out) const
{
    std::vector<int> values;
    values.reserve(size_t(number.size()));
    for (QChar c : number)
        values.push_back(digitValue(c));
    const size_t n = values.size();
    std::function<void(size_t)> generate = [&](size_t k) {
        if (k >= n) {
            QString text;
            for (int v : values)
                text += QString::number(v);
            out.append(text);
            return;
        }
        for (size_t i = k; i < n; ++i) {
            std::swap(values[k], values[i]);
            generate(k + 1);
            // Undoes the swap so the next choice for place k starts from the same arrangement;
            // "123" comes out as 123, 132, 213, 231, 321, 312.
            std::swap(values[k], values[i]);
        }
    };
    generate(0);
}

// Keeps the play, the mode and the name tables; Init() also returns the play to 0 and rebuilds the
// names.
void FilterEngine::Reset()
{
    errorKinds.clear();
    conditions.clear();
    selDigits.clear();
    results.clear();
    bigBaseText.clear();
    conditionsChanged();
}

void FilterEngine::Init()
{
    selDigits.clear();
    results.clear();
    bigBaseText.clear();
    play = 0;
    errorKinds.clear();
    conditions.clear();
    conditionsChanged();
    InitIndexNames();
}

void FilterEngine::InitIndexNames()
{
    // Matched to INDEX_TYPE by position alone, so a change in the order of the enum has to be
    // repeated here.
    static const char *const captions[INDEX_TYPE_COUNT] = {
        "匹配过滤", "指定和值范围", "排除和值", "定位杀",   "位置公式匹配", "位置大小匹配", "排除和尾",
        "排除跨度", "排除奇偶",     "排除质合", "排除大小", "排除012路",    "排除连续类型", "排除号码类型",
        "交集",     "杀直选",       "垃圾复式", "杀2码",    "定位杀2码",    "排除AC"};
    // The array index is the code stored in conditions, so entries must not be moved: codes 6 to
    // 8, for instance, are the number types that CompiledConditions looks up in its type table.
    static const char *const words[17] = {"大",   "小",   "偶",   "奇",   "质",   "合",
                                          "豹子", "组三", "组六", "不连", "二连", "三连",
                                          "四连", "五连", "0",    "1",    "2"};
    QMap<INDEX_TYPE, QString> names;
    for (int k = 0; k < INDEX_TYPE_COUNT; ++k)
        names.insert(INDEX_TYPE(k), QString::fromUtf8(captions[k]));
    QMap<int, QString> codes;
    for (int c = 0; c < 17; ++c)
        codes.insert(c, QString::fromUtf8(words[c]));
    indexNames = names;
    codeNames = codes;
}

// Builds lazily, so a series of condition changes costs one parse at the next query. The object is
// reused as long as compiled_ is set, and the returned reference must not be held across a change
// of conditions or play.
const CompiledConditions &FilterEngine::compiled() const
{
    if (!compiled_) {
        std::array<QString, INDEX_TYPE_COUNT> texts;
        for (int k = 0; k < INDEX_TYPE_COUNT; ++k)
            texts[size_t(k)] = GetConditionText(INDEX_TYPE(k));
        compiled_ = std::make_unique<CompiledConditions>(texts, play);
    }
    return *compiled_;
}

bool FilterEngine::IsExcluded(const QString &candidate) const
{
    return compiled().IsExcluded(candidate.constData(), candidate.size());
}

// Asks about one kind by itself, independent of the play, while IsExcluded() combines the active
// kinds.
bool FilterEngine::kindExcludes(INDEX_TYPE kind, const QString &candidate) const
{
    return compiled().KindExcludes(kind, candidate.constData(), candidate.size());
}

bool FilterEngine::ExcludeByMatchFilter(const QString &c) const
{
    return kindExcludes(INDEX_MATCH_FILTER, c);
}
// The three sum checks take the digit sum as text, as DigitSumText() produces it, and not the
// candidate itself.
bool FilterEngine::ExcludeBySumRange(const QString &sum) const
{
    return compiled().SumKindExcludes(INDEX_SUM_RANGE, sum);
}
bool FilterEngine::ExcludeBySum(const QString &sum) const
{
    return compiled().SumKindExcludes(INDEX_SUM, sum);
}
bool FilterEngine::ExcludeByPosKill(const QString &c) const
{
    return kindExcludes(INDEX_POS_KILL, c);
}
bool FilterEngine::ExcludeByPosFormula(const QString &c) const
{
    return kindExcludes(INDEX_POS_FORMULA, c);
}
bool FilterEngine::ExcludeByPosSize(const QString &c) const
{
    return kindExcludes(INDEX_POS_SIZE, c);
}
bool FilterEngine::ExcludeBySumTail(const QString &sum) const
{
    return compiled().SumKindExcludes(INDEX_SUM_TAIL, sum);
}
bool FilterEngine::ExcludeBySpan(const QString &c) const
{
    return kindExcludes(INDEX_SPAN, c);
}
bool FilterEngine::ExcludeByOddEven(const QString &c) const
{
    return kindExcludes(INDEX_ODD_EVEN, c);
}
bool FilterEngine::ExcludeByPrimeComposite(const QString &c) const
{
    return kindExcludes(INDEX_PRIME_COMPOSITE, c);
}
bool FilterEngine::ExcludeByBigSmall(const QString &c) const
{
    return kindExcludes(INDEX_BIG_SMALL, c);
}
bool FilterEngine::ExcludeByRoad012(const QString &c) const
{
    return kindExcludes(INDEX_ROAD_012, c);
}
bool FilterEngine::ExcludeByConsecutive(const QString &c) const
{
    return kindExcludes(INDEX_CONSECUTIVE, c);
}
bool FilterEngine::ExcludeByNumType(const QString &c) const
{
    return kindExcludes(INDEX_NUM_TYPE, c);
}
bool FilterEngine::ExcludeByIntersection(const QString &c) const
{
    return kindExcludes(INDEX_INTERSECTION, c);
}
bool FilterEngine::ExcludeByKillStraight(const QString &c) const
{
    return kindExcludes(INDEX_KILL_STRAIGHT, c);
}
bool FilterEngine::ExcludeByRubbishCompound(const QString &c) const
{
    return kindExcludes(INDEX_RUBBISH_COMPOUND, c);
}
bool FilterEngine::ExcludeByKillTwo(const QString &c) const
{
    return kindExcludes(INDEX_KILL_TWO, c);
}
bool FilterEngine::ExcludeByPosKillTwo(const QString &c) const
{
    return kindExcludes(INDEX_POS_KILL_TWO, c);
}
bool FilterEngine::ExcludeByAC(const QString &c) const
{
    return kindExcludes(INDEX_AC, c);
}

// "129" gives "12"; characters that are not digits add nothing.
QString FilterEngine::DigitSumText(const QString &candidate) const
{
    int sum = 0;
    for (QChar c : candidate)
        sum += digitValue(c);
    return QString::number(sum);
}

// Only adjacent characters are compared, in either direction, so order matters: "123" gives 2 but
// "132" gives 1.
int FilterEngine::CountConsecutive(const QString &list) const
{
    int count = 0;
    for (int i = 0; i + 1 < list.size(); ++i)
        if (std::abs(digitValue(list[i]) - digitValue(list[i + 1])) == 1)
            ++count;
    return count;
}

// Negated so that true means "drop the candidate", the same sense as the ExcludeBy methods;
// EvalPosSize() does likewise.
bool FilterEngine::EvalPosFormula(const QString &entry, const QString &candidate) const
{
    return !CompiledConditions::FormulaHolds(entry, candidate);
}

bool FilterEngine::EvalPosSize(const QString &entry, const QString &candidate) const
{
    return !CompiledConditions::SizeHolds(entry, candidate);
}

// Compares every pair, not just neighbours, and keeps the order of first appearance: "1359" gives
// 2, 4, 8, 6. Equal digits contribute "0", and fewer than two characters give an empty list.
QStringList FilterEngine::DistinctDifferences(const QString &list) const
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j) {
            const QString d = QString::number(std::abs(digitValue(list[i]) - digitValue(list[j])));
            if (!out.contains(d))
                out.append(d);
        }
    return out;
}

// Constructed on the first call and shared by all callers, so conditions set through one are seen
// by the others.
FilterEngine &GlobalFilterEngine()
{
    static FilterEngine engine;
    return engine;
}
