/*
 * Stands in for the lottery page window: the title follows the type at construction, the setters
 * and page calls are logged as texts in m_calls, and closing reports the type through
 * sendCloseDlg.
 */
#include "lotterydialog.h"

#include <QCloseEvent>

LotteryDialog::LotteryDialog(int mode, int type, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_type(type)
{
    setWindowTitle(type == 4 ? QStringLiteral("历史中奖号码") : QStringLiteral("走势图"));
    resize(800, 600);
}

LotteryDialog::~LotteryDialog() = default;

void LotteryDialog::SetGroupAndLottery(int group, int lottery)
{
    m_group = group;
    m_lottery = lottery;
    m_calls << QStringLiteral("SetGroupAndLottery %1 %2").arg(group).arg(lottery);
}

// Logs just the sizes of the two maps; neither map is stored.
void LotteryDialog::SetLotteryMaps(const QMap<int, LotteryGroupItem> &groups,
                                   const QMap<int, LotteryMapEntry> &lotteries)
{
    m_calls << QStringLiteral("SetLotteryMaps %1 %2").arg(groups.size()).arg(lotteries.size());
}

void LotteryDialog::ShowHistoryPage()
{
    m_calls << QStringLiteral("ShowHistoryPage");
}

void LotteryDialog::ShowTrendPage()
{
    m_calls << QStringLiteral("ShowTrendPage");
}

void LotteryDialog::EnableSelect()
{
    m_calls << QStringLiteral("EnableSelect");
}

// Accepts before emitting, so a receiver of sendCloseDlg hears of a close that is already granted.
void LotteryDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit sendCloseDlg(m_type);
}
