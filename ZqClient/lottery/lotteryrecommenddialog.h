#pragma once

#include <QList>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include "BaseClass/lotterykindrecords.h"

class HeadPicLabel;
class LotteryTicketTree;
class MainWindow;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/**
 * @brief One recommended lottery kind: picture, name and an add button that
 * follows the kind (request 167) and turns into the added mark. Resting the
 * pointer on the row for a second asks the tree for the kind's hover panel.
 */
class LotteryRecommendItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHoverMs = 1000;

    LotteryRecommendItem(int lotteryId, int groupId, const QString &name, LotteryTicketTree *tree,
                         QWidget *parent = nullptr);
    ~LotteryRecommendItem() override;

    int LotteryId() const { return m_lotteryId; }
    QString Name() const { return m_name; }
    const QTimer &HoverTimer() const { return m_hoverTimer; }

public slots:
    void OnPushButtonAdd();
    void ShowLotteryLeaveOut();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_lotteryId = 0;
    int m_groupId = 0;
    QString m_name;
    QPushButton *m_pushButtonAdd = nullptr;
    QPushButton *m_pushButtonAddFinish = nullptr;
    QLabel *m_labelLotteryName = nullptr;
    HeadPicLabel *m_picture = nullptr;
    LotteryTicketTree *m_tree = nullptr;
    QTimer m_hoverTimer;
};

/**
 * @brief The lottery page shown while the user follows no kind: every kind
 * the tree knows, one row each in ascending id, under "您可能感兴趣的彩种",
 * and a button that opens the kind manager. It fills itself from the tree's
 * kind list, polling for it only while it is shown.
 */
class LotteryRecommendDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;

    LotteryRecommendDialog(MainWindow *mainWindow, LotteryTicketTree *tree, QWidget *parent = nullptr);
    ~LotteryRecommendDialog() override;

    QList<LotteryRecommendItem *> Items() const { return m_items; }
    const QTimer &PollTimer() const { return m_pollTimer; }

public slots:
    /** @brief Empties the list and polls for the kinds again (while shown). */
    void Refresh();
    void AddLotteryAtiention();
    void GetAllLottery();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void InitView();
    void InitData();
    void AddLotteryItem(int lotteryId, int groupId, const QString &name);
    void ClearItems();

    MainWindow *m_mainWindow = nullptr;
    LotteryTicketTree *m_tree = nullptr;
    QTimer m_pollTimer;
    QMap<int, LotteryClassRecord> m_classes;
    QList<LotteryRecommendItem *> m_items;
    QList<QListWidgetItem *> m_listItems;
    QListWidget *m_list = nullptr;
    QPushButton *m_pushButtonAddLottery = nullptr;
};
