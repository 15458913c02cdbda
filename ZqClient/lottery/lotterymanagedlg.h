#pragma once

#include "core/lotteryrecords.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

/**
 * @brief The lottery chooser (type 1 history numbers, type 2 trend charts):
 * tiles of the lottery kinds, one click opens the matching page. Until its
 * own window is built it keeps what it was given and records its calls.
 */
class LotteryManageDlg : public QDialog
{
    Q_OBJECT

public:
    LotteryManageDlg(int type, QWidget *parent = nullptr);
    ~LotteryManageDlg() override;

    int Type() const { return m_type; }
    void SetLotteryClassMap(const QMap<int, LotteryClassRecord> &kinds);
    void ShowLotteryTypes();
    QMap<int, LotteryClassRecord> LotteryClassMap() const { return m_kinds; }
    /** @brief The calls it got, in order (for the windows that drive it). */
    QStringList Calls() const { return m_calls; }

signals:
    void sendCloseDlg(int type);
    void showClickedLottery(int type, int lottery);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_type = 0;
    QMap<int, LotteryClassRecord> m_kinds;
    QStringList m_calls;
};
