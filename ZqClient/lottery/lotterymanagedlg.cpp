/*
 * Stands in for the lottery chooser: it stores the kinds it is given, logs its calls and
 * activations in m_calls, and reports its type when closed.
 */
#include "lotterymanagedlg.h"

#include <QCloseEvent>
#include <QDebug>

LotteryManageDlg::LotteryManageDlg(int type, QWidget *parent) : QDialog(parent), m_type(type)
{
    setWindowTitle(type == 1 ? QStringLiteral("历史中奖号码") : QStringLiteral("查询走势图"));
    resize(420, 300);
}

LotteryManageDlg::~LotteryManageDlg() = default;

void LotteryManageDlg::SetLotteryClassMap(const QMap<int, LotteryClassRecord> &kinds)
{
    m_kinds = kinds;
    m_calls << QStringLiteral("SetLotteryClassMap %1").arg(kinds.size());
}

void LotteryManageDlg::ShowLotteryTypes()
{
    m_calls << QStringLiteral("ShowLotteryTypes");
}

void LotteryManageDlg::closeEvent(QCloseEvent *event)
{
    // The main window deletes the chooser once it hears of the close.
    event->accept();
    emit sendCloseDlg(m_type);
}

// ActivationChange comes both when the window gains and when it loses activation; the
// isActiveWindow() test logs the gain alone.
void LotteryManageDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_calls << QStringLiteral("activated");
    QDialog::changeEvent(event);
}
