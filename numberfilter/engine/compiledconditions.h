#pragma once

#include "indextype.h"

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

/**
 * @brief The condition texts of one run, parsed once into tables and bit sets.
 *
 * Every kind's entries are read and split here, once, instead of once per
 * candidate. The answers are those of reading the texts afresh for every
 * candidate; a candidate is any text, one character per position, and the
 * fast tables cover the usual three- and five-digit candidates.
 */
class CompiledConditions
{
public:
    /** @brief Parses the joined condition text of every kind under @p play. */
    CompiledConditions(const std::array<QString, INDEX_TYPE_COUNT> &texts, int play);

    /** @brief true when some active kind drops the candidate @p chars (one character per position). */
    bool IsExcluded(const QChar *chars, int len) const;

    /** @brief true when @p kind alone drops the candidate, whatever the play. */
    bool KindExcludes(INDEX_TYPE kind, const QChar *chars, int len) const;

    /** @brief The three sum kinds (1, 2, 6) asked with a digit-sum text. */
    bool SumKindExcludes(INDEX_TYPE kind, const QString &sumText) const;

    bool IsActive(INDEX_TYPE kind) const { return active_[kind]; }

    /** @brief true when the five-word position formula @p entry holds for the first three digits. */
    static bool FormulaHolds(const QString &entry, const QString &candidate);
    /** @brief true when the three-word position comparison @p entry holds for the first three digits. */
    static bool SizeHolds(const QString &entry, const QString &candidate);

    /** @brief Splits a list text into items at every run of white space (Unicode white space included),
     * as every list kind is read; the condition panel checks items with the same split. */
    static QStringList SplitAtWhiteSpace(const QString &text);

private:
    struct Cand;
    struct MatchEntry
    {
        std::array<int, 10> digitCount{};
        QString otherChars;
        std::vector<char> allowed; // allowed[count]
    };
    struct GroupEntry
    {
        QStringList groups;
        std::vector<quint16> masks; // ASCII digits of each group
    };

    void compileSums();
    void compileMatchFilter();
    void compilePosKill();
    void compileFormulaTables();
    void compilePatterns();
    void compileIntersection();
    void compileKillStraight();
    void compileRubbish();
    void compileKillTwo();
    void compilePosKillTwo();

    /** @brief Reads the candidate; the values of the sorting kinds (span, neighbours,
     * number type, AC) only when @p sortedKinds. */
    static void decode(const QChar *chars, int len, int play, bool sortedKinds, Cand &c);
    bool sumExcludes(INDEX_TYPE kind, int sum, const QString &sumText) const;
    bool kindExcludes(INDEX_TYPE kind, const Cand &c) const;
    bool matchFilter(const Cand &c) const;
    bool posKill(const Cand &c) const;
    bool patternKind(INDEX_TYPE kind, const Cand &c) const;
    bool rubbish(const Cand &c) const;
    bool killTwo(const Cand &c) const;
    bool posKillTwo(const Cand &c) const;

    std::array<QString, INDEX_TYPE_COUNT> texts_;
    std::array<bool, INDEX_TYPE_COUNT> active_{};
    bool sortedKindsActive_ = false; // span, consecutive, number type or AC
    int play_ = 0;

    // Sum kinds: ranges read before the first malformed entry, exact entries, tail digits.
    std::vector<std::pair<int, int>> sumRanges_;
    QSet<QString> sumEntries_;
    quint16 tailMask_ = 0;
    std::array<std::array<char, 46>, 3> sumTable_{}; // kinds 1, 2, 6 by digit sum 0..45

    std::vector<MatchEntry> matchEntries_;
    std::vector<char> matchByMask_; // kind 0 for candidates of ASCII digits, by digit-presence mask

    std::vector<GroupEntry> posKillEntries_;

    std::vector<char> formulaTable_; // kind 4 by h*100+t*10+u
    std::vector<char> sizeTable_;    // kind 5 likewise

    std::array<char, 19> spanTable_{}; // kind 7 by span + 9
    std::array<char, 32> consTable_{}; // kind 12 by neighbour count
    std::array<char, 3> typeTable_{};  // kind 13 by code 6..8
    QSet<QString> acEntries_;
    std::array<char, 11> acTable_{}; // kind 19 by number of distinct differences
    // Pattern kinds 8, 9, 10 (binary) and 11 (ternary) for 3 and 5 ASCII digits.
    std::array<std::vector<char>, 4> pattern3_, pattern5_;

    QSet<QString> interParts_;
    std::vector<bool> inter3_, inter5_, straight3_, straight5_;

    // Kind 16: compounds and, per position and digit, the bit set of compounds covering it.
    std::vector<QStringList> compounds_;
    int rubbishGroups_ = -1; // the common number of groups; -1 when they differ
    int rubbishWords_ = 0;
    std::vector<quint64> rubbishBits_; // [(pos * 10 + digit) * words + w]

    std::vector<std::pair<QChar, QChar>> killPairs_;
    std::vector<char> killTwoByMask_;

    QStringList posPatterns_;
    int posPatternLen_ = -1; // the common pattern length; -1 when they differ

    // The play's own candidates (three digits under play 0, five under play 1)
    // take a short path: only the values the active kinds read, looked up in
    // tables built here from the kinds' own answers.
    void compileFastPath();
    bool fastExcluded(const int *val, unsigned mask, int sum, int number) const;
    bool rubbishDigits(const int *val, int len) const;

    struct PatternCheck
    {
        const std::vector<char> *table = nullptr;
        std::array<std::array<int, 10>, 5> weight{}; // symbol of digit d at position i, times its place value
    };
    int fastLen_ = 0;                   // 3 or 5; 0 when the play has no short path
    std::vector<char> maskVerdict_;     // kinds read from the set of digits alone, by digit-presence mask
    std::array<char, 46> sumVerdict_{}; // sum kinds by digit sum
    std::vector<PatternCheck> patternChecks_;
    std::vector<char>
        numberVerdict_; // kinds read from the whole number, by its value; empty when none is active
    bool fastRubbish_ = false;

    // Answers for the play's own candidates, by value: they depend on this set
    // of conditions only, so they live as long as it does.
    mutable std::vector<quint8> memo_; // 0 unknown, 1 kept, 2 excluded
};
