#pragma once

#include "indextype.h"

#include <QSet>
#include <QWidget>

class FilterEngine;
class QLabel;
class ResultShowArea;
class SelectNumberTool;

/**
 * @brief The condition panel's place in the main dialog, with the
 * operations the dialog and the result area call. Until the real panel
 * comes, it holds the kinds "checked" through SetKindEntry and shows a note.
 */
class ConditionSelect : public QWidget
{
    Q_OBJECT

public:
    explicit ConditionSelect(FilterEngine &engine, QWidget *parent = nullptr);

    void SetPartners(SelectNumberTool *dialog, ResultShowArea *resultArea);
    /** @brief Shows the panel pages of a play (0 three-star, 1 five-star). */
    void SetLotteryPage(int play);
    /** @brief Clears (unchecks) the controls of one kind. */
    void ResetConditionControls(INDEX_TYPE kind);

    /** @brief What a control of the kind does when the user sets it: one entry into the engine, then a
     * report. */
    void SetKindEntry(INDEX_TYPE kind, const QString &entry);
    bool IsKindChecked(INDEX_TYPE kind) const { return checkedKinds.contains(kind); }
    int LotteryPage() const { return lotteryPage; }

private:
    FilterEngine &engine;
    SelectNumberTool *dialog = nullptr;
    ResultShowArea *resultArea = nullptr;
    QSet<int> checkedKinds;
    int lotteryPage = 0;
    QLabel *note = nullptr;
};
