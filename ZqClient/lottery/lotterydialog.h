#pragma once

#include "core/lotteryrecords.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

/**
 * @brief The lottery web page (type 3 trend chart, type 4 history numbers)
 * of one lottery of one group. Until its own window is built it keeps what
 * it was given and records its calls.
 */
class LotteryDialog : public QDialog
{
    Q_OBJECT

public:
    LotteryDialog(int mode, int type, QWidget *parent = nullptr);
    ~LotteryDialog() override;

    int Mode() const { return m_mode; }
    int Type() const { return m_type; }
    void SetGroupAndLottery(int group, int lottery);
    void SetLotteryMaps(const QMap<int, LotteryGroupItem> &groups,
                        const QMap<int, LotteryMapEntry> &lotteries);
    void ShowHistoryPage();
    void ShowTrendPage();
    void EnableSelect();
    int Group() const { return m_group; }
    int Lottery() const { return m_lottery; }
    QStringList Calls() const { return m_calls; }

signals:
    void sendCloseDlg(int type);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_mode = 0;
    int m_type = 0;
    int m_group = 0;
    int m_lottery = 0;
    QStringList m_calls;
};
