#pragma once

#include "compiledconditions.h"
#include "indextype.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

/**
 * @brief Sievo's filter engine: the picked digits, the big-base list, the play,
 * the mode and the conditions per kind; builds the candidates of a run, drops
 * those the conditions exclude and keeps the survivors' text per play.
 *
 * A candidate is passed as its number text, one character per position, highest
 * position first ("123": hundreds 1, tens 2, units 3). The engine shows and logs
 * nothing about its outcome; its callers do.
 */
class FilterEngine
{
public:
    FilterEngine();
    ~FilterEngine();
    FilterEngine(const FilterEngine &) = delete;
    FilterEngine &operator=(const FilterEngine &) = delete;

    // Digit store; positions 0 units .. 4 ten-thousands.
    void AddDigit(int position, int digit);
    void RemoveDigit(int position, int digit);
    bool IsPositionEmpty(int position) const;
    void ClearPosition(int position);
    QByteArray GetDigits(int position) const;

    // Mode (0 picked digits, 1 big-base list), play (0 three-star, 1 five-star), big-base text.
    void SetMode(int mode);
    int GetMode() const { return mode; }
    int GetPlay() const { return play; }
    void SetPlay(int newPlay);
    void SetBigBaseText(const QString &text);
    QString GetBigBaseText() const { return bigBaseText; }

    // Condition store.
    void AddCondition(INDEX_TYPE kind, const QString &entry);
    void RemoveCondition(INDEX_TYPE kind, const QString &entry);
    void SetCondition(INDEX_TYPE kind, const QString &entry);
    /** @brief The kind's entries joined with ";"; the text every exclusion test reads. */
    QString GetConditionText(INDEX_TYPE kind) const;
    /** @brief The kind's entries rendered through the code words, joined with ",". */
    QString GetConditionDisplayText(INDEX_TYPE kind) const;
    QString GetIndexName(INDEX_TYPE kind) const;
    QString GetCodeName(int code) const;
    void AddErrorKind(INDEX_TYPE kind);
    /** @brief Removes every mark of @p kind; returns how many there were. */
    int RemoveErrorKind(INDEX_TYPE kind);
    bool HasErrorKind(INDEX_TYPE kind) const;
    bool AllConditionsValid() const { return errorKinds.isEmpty(); }

    // Runs and results.
    /** @brief Runs the current mode; true only when the big-base list holds an invalid entry. */
    bool Collate();
    void GenerateFromBalls(int forPlay);
    /** @brief Validates and filters the big-base list; true (nothing stored) on an invalid entry. */
    bool FilterBigBase(int forPlay);
    QString FilterBigBaseEntries(const QString &text);
    QString EnumerateThree(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2);
    QString EnumerateFive(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2,
                          const QByteArray &pos3, const QByteArray &pos4);
    void GetResult(int forPlay, QString &out) const;
    /** @brief Appends every ordering of the number's digits to @p out, repeats included. */
    void GetPermutations(const QString &number, QStringList &out) const;
    void Reset();
    void Init();
    void InitIndexNames();

    // Exclusion test and its per-kind predicates (kinds 1, 2 and 6 take the digit-sum text).
    bool IsExcluded(const QString &candidate) const;
    bool ExcludeByMatchFilter(const QString &candidate) const;
    bool ExcludeBySumRange(const QString &sum) const;
    bool ExcludeBySum(const QString &sum) const;
    bool ExcludeByPosKill(const QString &candidate) const;
    bool ExcludeByPosFormula(const QString &candidate) const;
    bool ExcludeByPosSize(const QString &candidate) const;
    bool ExcludeBySumTail(const QString &sum) const;
    bool ExcludeBySpan(const QString &candidate) const;
    bool ExcludeByOddEven(const QString &candidate) const;
    bool ExcludeByPrimeComposite(const QString &candidate) const;
    bool ExcludeByBigSmall(const QString &candidate) const;
    bool ExcludeByRoad012(const QString &candidate) const;
    bool ExcludeByConsecutive(const QString &candidate) const;
    bool ExcludeByNumType(const QString &candidate) const;
    bool ExcludeByIntersection(const QString &candidate) const;
    bool ExcludeByKillStraight(const QString &candidate) const;
    bool ExcludeByRubbishCompound(const QString &candidate) const;
    bool ExcludeByKillTwo(const QString &candidate) const;
    bool ExcludeByPosKillTwo(const QString &candidate) const;
    bool ExcludeByAC(const QString &candidate) const;

    // Helpers of the exclusion test; a character that is no digit counts 0.
    QString DigitSumText(const QString &candidate) const;
    int CountConsecutive(const QString &list) const;
    /** @brief false when the formula entry holds for the candidate, true otherwise. */
    bool EvalPosFormula(const QString &entry, const QString &candidate) const;
    /** @brief false when the comparison entry holds for the candidate, true otherwise. */
    bool EvalPosSize(const QString &entry, const QString &candidate) const;
    QStringList DistinctDifferences(const QString &list) const;

private:
    const CompiledConditions &compiled() const;
    bool kindExcludes(INDEX_TYPE kind, const QString &candidate) const;
    void conditionsChanged() { compiled_.reset(); }

    std::map<int, QByteArray> selDigits;
    std::map<int, QString> results;
    std::map<INDEX_TYPE, QStringList> conditions;
    QString bigBaseText;
    int play = 0;
    QMap<INDEX_TYPE, QString> indexNames;
    QMap<int, QString> codeNames;
    int mode = 0;
    QList<INDEX_TYPE> errorKinds;

    // The compiled conditions and the answers they have given: kept from run to
    // run, dropped whenever a condition or the play changes.
    mutable std::unique_ptr<CompiledConditions> compiled_;
};

/** @brief The program's single engine, created on first use and alive until exit. */
FilterEngine &GlobalFilterEngine();
