#pragma once

#include "core/lotteryrecords.h"
#include "ilotterypagehost.h"

#include "WidgetKit/basedialog.h"

#include <QLabel>
#include <QMap>
#include <QMovie>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

/**
 * @brief The omitted-numbers panel of one lottery kind: the latest draw and,
 * per digit place, zone or suit, how many issues each number has stayed out.
 * Mode 0 is the window panel a double-click opens (title and bottom bar);
 * mode 1 the bare hover panel beside a row. It waits (animation) until the
 * tree hands it the first answer; later answers change nothing.
 *
 * It also carries the card drawing of the poker kind that the row widget
 * and the painted list item use: SetPoketType and GetPokerNumText are the
 * kit's one implementation.
 */
class LotteryTicketLeaveOut : public BaseDialog
{
    Q_OBJECT

public:
    enum LeaveOutMode
    {
        ModeWindow = 0,
        ModeHover = 1
    };
    static constexpr int kRowHeight = 50;
    static constexpr int kCellsPerRow = 15;
    static constexpr int kBallsPerLine = 11;
    static constexpr int kPokerLotteryId = 115;

    LotteryTicketLeaveOut(int mode, int lotteryId, const QString &lotteryName, ILotteryPageHost *host,
                          QWidget *parent = nullptr, LotteryWorkArea workArea = LotteryDefaultWorkArea);
    ~LotteryTicketLeaveOut() override;

    /** @brief Fills the panel from the first answer; later calls change nothing. Always true. */
    bool showLeaveOut(const LotteryReplies::OmitNumsReply *reply);
    /** @brief Moves the panel to the cascade place of the (@p openCount + 1)th window panel. */
    void SetCascadePos(int openCount);

    static QString SetPoketType(QLabel *label, int suit);
    static QString GetPokerNumText(const QString &number);
    /** @brief Program folder + "/images/lotteryPic/<id>.png" when present, else the built-in picture. */
    static QString GetLotteryPicPath(int lotteryId);
    /** @brief Title of omission type @p type; empty for a type without one. */
    QString OmitTypeTitle(int type) const { return m_omitTitles.value(type); }
    static QMap<int, QString> OmitTypeTitles();

    int Mode() const { return m_mode; }
    int LotteryId() const { return m_lotteryId; }
    int RowsHeight() const { return m_rowsHeight; }
    bool IsWaiting() const { return m_waitLayout != nullptr; }
    QWidget *NumbersWidget() const { return m_widgetNum; }
    QWidget *RowsArea() const { return m_widget4; }

signals:
    void CloseLeaveOut(int lotteryId);

public slots:
    void onClickClose();
    void onPushButtonTrendPic();
    void onPushButtonHistoryNum();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitUI();
    void InitHoverUI();
    void SetTicketTitle(int lotteryId, const QString &name, const QString &issue);
    void StartWaiting();
    void StopWaiting();
    void ShowPokerNumbers();
    void ShowCommonNumbers();
    void ShowOmitRows(const QMap<QString, QStringList> &groups);
    QWidget *AddOmitRow(QVBoxLayout *rows, int type, const QString &title, const QStringList &entries);
    void AddCell(QHBoxLayout *cells, int number, int value, bool special);

    int m_mode = ModeWindow;
    int m_rowsHeight = 0;
    QString m_lotteryName;
    int m_lotteryId = 0;
    QMap<int, QString> m_omitTitles;
    QMovie m_waitMovie;
    QLabel m_waitLabel;
    QHBoxLayout *m_waitLayout = nullptr;
    QStringList m_normalNumbers;
    QStringList m_specialNumbers;
    bool m_firstFill = true;
    ILotteryPageHost *m_host = nullptr;
    LotteryWorkArea m_workArea;

    QWidget *m_titleBar = nullptr;
    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnClose = nullptr;
    QWidget *m_widget2 = nullptr;
    QLabel *m_labelTicketIcon = nullptr;
    QLabel *m_labelIssuse = nullptr;
    QWidget *m_widgetNum = nullptr;
    QLabel *m_labelLeaveOut = nullptr;
    QPushButton *m_btnTrendPic = nullptr;
    QPushButton *m_btnHistoryNum = nullptr;
    QWidget *m_widget4 = nullptr;
    QWidget *m_widget5 = nullptr;
    QPushButton *m_btnClose2 = nullptr;
};
