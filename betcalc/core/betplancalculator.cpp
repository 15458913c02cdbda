#include "betplancalculator.h"

#include "iplansaveui.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcBetPlan, "zq.doblix")

namespace {

// Wins, profits and the divisors are kept as 32-bit floats: the figures a
// plan shows depend on that rounding, so every such value is formed in double
// and then stored narrowed.
float Narrow(double value)
{
    return static_cast<float>(value);
}

// The ceiling of a quotient as a multiple. A quotient that is not a number,
// is infinite or leaves the 32-bit range (a divisor of 0, for one) becomes
// the lowest int, which the range test reads as "no multiple reaches it".
int CeilToMultiple(double quotient)
{
    const double ceiled = std::ceil(quotient);
    if (!std::isfinite(ceiled) || ceiled < -2147483648.0 || ceiled > 2147483647.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(ceiled);
}

// The multiple at which a win in this period yields `rate` percent on all
// that was spent, given `before` spent in earlier periods.
int MultipleForRate(qint64 rate, qint64 before, qint64 betCost, float prize)
{
    const float divisor = Narrow(100.0 * double(prize) - double(betCost * (rate + 100)));
    return CeilToMultiple(double((rate + 100) * before) / double(divisor));
}

} // namespace

BetPlan BetPlanCalculator::CalculateBetPlan(int bets, int periods, int startMultiple, int maxMultiple,
                                            float prize, int yieldMode, int target, int firstRate,
                                            int laterRate)
{
    if (yieldMode == 0 && target == 0)
        return BetPlan();

    m_stopReason = StopReason::None;
    if (periods < 1 || bets < 1 || startMultiple < 1 || maxMultiple < 1 || !std::isfinite(prize) ||
        prize < 0) {
        m_stopPeriod = 0;
        return Refuse();
    }
    if (periods > kMaxPeriods) {
        m_stopPeriod = kMaxPeriods + 1;
        return Refuse();
    }

    // Integer amounts are 64-bit here so that nothing wraps; a plan whose
    // costs leave the 32-bit range is refused instead of shown wrong.
    const qint64 betCost = qint64(kBetPrice) * bets;
    qint64 cumulative = 0;
    int remembered = 0; // the last multiple raised in the split-yield mode
    BetPlan plan;
    for (int i = 0; i < periods; ++i) {
        const int period = i + 1;
        m_stopPeriod = period;
        const qint64 before = cumulative;

        // First try the start multiple.
        int multiple = startMultiple;
        const qint64 trialSpent = before + betCost * multiple;
        if (trialSpent > kMaxAmount)
            return Refuse();
        const float trialWin = Narrow(double(multiple) * double(prize));
        const float trialProfit = Narrow(double(trialWin) - double(trialSpent));
        const double trialYield = double(trialProfit) * 100.0 / double(trialSpent);

        if (yieldMode == 1 && trialYield < double(target)) {
            // In period 1 nothing was spent before, so no higher multiple
            // yields more than the start one.
            if (period == 1)
                return Stop(maxMultiple);
            multiple = MultipleForRate(target, before, betCost, prize);
            if (multiple < 1 || multiple > maxMultiple)
                return Stop(multiple);
        } else if (yieldMode == 3 && Narrow(std::ceil(double(trialProfit))) < static_cast<float>(target)) {
            const float numerator = Narrow(double(qint64(target) + before));
            const float divisor = Narrow(double(prize) - double(betCost));
            multiple = CeilToMultiple(double(numerator) / double(divisor));
            if (multiple < 1 || multiple > maxMultiple)
                return Stop(multiple);
        } else if (yieldMode == 2) {
            const int rate = i < target ? firstRate : laterRate;
            if (trialYield < double(rate)) {
                multiple = MultipleForRate(rate, before, betCost, prize);
                if (multiple < 1 || multiple > maxMultiple)
                    return Stop(multiple);
                remembered = multiple;
            } else if (remembered > multiple) {
                multiple = remembered;
            }
        }

        const qint64 cost = betCost * multiple;
        cumulative = before + cost;
        if (cumulative > kMaxAmount)
            return Refuse();
        const float win = Narrow(double(multiple) * double(prize));
        const float profit = Narrow(double(win) - double(cumulative));
        const double yield = double(profit) * 100.0 / double(cumulative);

        plan.insert(i, {QStringLiteral("%1期").arg(period), QStringLiteral("%1倍").arg(multiple),
                        QStringLiteral("%1元").arg(cost), QStringLiteral("%1元").arg(cumulative),
                        AmountText(win) + QStringLiteral("元"), AmountText(profit) + QStringLiteral("元"),
                        YieldText(yield) + QLatin1Char('%')});
    }
    return plan;
}

BetPlan BetPlanCalculator::Stop(int multiple)
{
    m_stopMultiple = multiple;
    m_stopReason = StopReason::MultipleOutOfRange;
    return BetPlan();
}

BetPlan BetPlanCalculator::Refuse()
{
    m_stopMultiple = 0;
    m_stopReason = StopReason::OutOfRange;
    return BetPlan();
}

QString BetPlanCalculator::AmountText(float value)
{
    return QString::number(double(value), 'g', 6);
}

QString BetPlanCalculator::YieldText(double value)
{
    return QString::number(value, 'f', 2);
}

QString BetPlanCalculator::FileHeader()
{
    return QStringLiteral("期数    投注倍数    本期投入    累计投入    本期收益    累计收益    收益率% \n");
}

QString BetPlanCalculator::SuggestedPath(const QString &folder, const QDateTime &now)
{
    return folder + QStringLiteral("/Doblix") + now.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString BetPlanCalculator::PathWithExtension(const QString &path, const QString &selectedFilter)
{
    if (path.isEmpty() || selectedFilter.isEmpty())
        return path;
    const QString extension = selectedFilter.right(4);
    return path.endsWith(extension) ? path : path + extension;
}

bool BetPlanCalculator::WritePlanFile(const QString &path, const BetPlan &plan)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qCWarning(lcBetPlan) << "plan file not opened:" << file.errorString();
        return false;
    }
    QString text = FileHeader();
    for (auto row = plan.constBegin(); row != plan.constEnd(); ++row) {
        for (const QString &cell : row.value())
            text += cell + QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written)
        qCWarning(lcBetPlan) << "plan file not written:" << file.errorString();
    return written;
}

bool BetPlanCalculator::SavePlanToFile(const BetPlan &plan)
{
    if (!m_saveUi) {
        qCWarning(lcBetPlan) << "no save dialogs: the plan is not saved";
        return false;
    }
    if (plan.isEmpty()) {
        m_saveUi->ShowMessage(QStringLiteral("保存的内容为空！"));
        return false;
    }
    const QStringList desktops = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    const QString folder = desktops.isEmpty() ? QDir::homePath() : desktops.first();
    QString path;
    QString filter;
    if (!m_saveUi->AskSavePath(m_parentWidget, QStringLiteral("保存文件"),
                               SuggestedPath(folder, QDateTime::currentDateTime()), QStringLiteral("*.txt"),
                               &path, &filter))
        return false;
    // An empty name cannot be opened and is reported as a failed save.
    const bool written = WritePlanFile(PathWithExtension(path, filter), plan);
    m_saveUi->ShowMessage(written ? QStringLiteral("文件保存成功！") : QStringLiteral("文件保存失败！"));
    return true;
}
