#pragma once

#include "indextype.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

/**
 * @brief A literal, slow reading of the exclusion rules: every test re-reads
 * and re-splits the condition text for every candidate, as the rules are
 * written. Tests and benchmarks hold the engine against it; the program never
 * uses it.
 *
 * A candidate is a list of one-character strings, highest position first.
 */
class LiteralFilter
{
public:
    int play = 0;

    void AddCondition(INDEX_TYPE kind, const QString &entry);
    void SetCondition(INDEX_TYPE kind, const QString &entry);
    void ClearConditions() { conditions.clear(); }
    QString GetConditionText(INDEX_TYPE kind) const;

    bool IsExcluded(const QStringList &candidate) const;
    bool KindExcludes(INDEX_TYPE kind, const QStringList &candidate) const;

    QString EnumerateThree(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2) const;
    QString EnumerateFive(const QByteArray &pos0, const QByteArray &pos1, const QByteArray &pos2,
                          const QByteArray &pos3, const QByteArray &pos4) const;
    /** @brief true on an invalid entry; otherwise @p result gets the survivors. */
    bool FilterBigBase(const QString &bigBaseText, int forPlay, QString *result) const;
    QString FilterBigBaseEntries(const QString &text) const;

    static QStringList CandidateOf(const QString &number);

private:
    QMap<int, QStringList> conditions;
};
