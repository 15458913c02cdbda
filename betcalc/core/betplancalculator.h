#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class IPlanSaveUi;
class QDateTime;
class QWidget;

/** @brief Period index (0-based) to the seven cell texts of that period's row; empty: no plan. */
using BetPlan = QMap<int, QStringList>;

/**
 * @brief Doblix's arithmetic: the multiple to bet in each period so that a
 * win in that period meets the chosen yield condition, and the plan as text
 * rows and as a file. One bet at multiple 1 costs 2. Not a QObject; lives in
 * the main window and runs on the GUI thread.
 */
class BetPlanCalculator
{
public:
    /** @brief Why the last run returned an empty plan. */
    enum class StopReason
    {
        None,               ///< the last run completed (or none ran yet)
        MultipleOutOfRange, ///< a period needs a multiple below 1 or above the largest allowed
        OutOfRange          ///< more periods than kMaxPeriods, an amount past 32 bits, or inputs below 1
    };

    /** @brief Price of one bet at multiple 1. */
    static constexpr int kBetPrice = 2;
    /** @brief The most periods one plan may hold; every row is kept in memory and in the table. */
    static constexpr int kMaxPeriods = 10000;
    /** @brief Costs are whole 32-bit amounts; a plan whose cost passes this is refused. */
    static constexpr qint64 kMaxAmount = 2147483647;

    /** @brief Number of cells in a row, in column order. */
    static constexpr int kColumns = 7;

    /**
     * @brief Computes the plan, period by period. @p yieldMode 1: every period
     * yields at least @p target percent; 2: @p firstRate percent in periods
     * 1..@p target, @p laterRate after them; 3: the rounded-up profit is at
     * least @p target. An empty result means that no plan exists; stopPeriod()
     * and stopMultiple() then say where it failed.
     */
    BetPlan CalculateBetPlan(int bets, int periods, int startMultiple, int maxMultiple, float prize,
                             int yieldMode, int target, int firstRate, int laterRate);

    /** @brief 1-based period being computed; after a stop, the period that failed. */
    int stopPeriod() const { return m_stopPeriod; }
    /** @brief After a stop, the multiple that failed its range test (or the largest allowed one). */
    int stopMultiple() const { return m_stopMultiple; }
    /** @brief Why the last run came back empty. */
    StopReason stopReason() const { return m_stopReason; }

    /** @brief The window the save dialog opens over; not owned. */
    void SetParentWidget(QWidget *widget) { m_parentWidget = widget; }
    QWidget *ParentWidget() const { return m_parentWidget; }
    /** @brief The dialogs SavePlanToFile uses; not owned. Without them nothing is saved. */
    void SetSaveUi(IPlanSaveUi *ui) { m_saveUi = ui; }

    /**
     * @brief Asks for a file name (suggested: "Doblix" and the time stamp in
     * the desktop folder), writes the plan there and reports the outcome.
     * True when the dialog was accepted; an empty plan is refused with a message.
     */
    bool SavePlanToFile(const BetPlan &plan);
    /** @brief Writes the header line and one line per period, UTF-8; true when written. */
    static bool WritePlanFile(const QString &path, const BetPlan &plan);

    /** @brief The plan file's header line, line end included. */
    static QString FileHeader();
    /** @brief The path the save dialog suggests: @p folder + "/Doblix" + yyyyMMddhhmmss of @p now. */
    static QString SuggestedPath(const QString &folder, const QDateTime &now);
    /** @brief The chosen path with the filter's extension added when it lacks it. */
    static QString PathWithExtension(const QString &path, const QString &selectedFilter);

    /** @brief Text of a win or a profit: 6 significant digits, shortest of fixed and exponent form. */
    static QString AmountText(float value);
    /** @brief Text of a yield: two decimals. */
    static QString YieldText(double value);

private:
    BetPlan Stop(int multiple);
    BetPlan Refuse();

    int m_stopPeriod = 0;
    int m_stopMultiple = 0;
    StopReason m_stopReason = StopReason::None;
    QWidget *m_parentWidget = nullptr;
    IPlanSaveUi *m_saveUi = nullptr;
};
