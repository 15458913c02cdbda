#pragma once

#include <QLabel>
#include <QList>
#include <QMovie>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

class HeadPicLabel;
class ILotteryTicketOwner;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

/**
 * @brief The row widget of the client's trees: a group row (arrow, name,
 * count, add button), a friend or room row (head picture, name, second text,
 * unread badge) or a lottery row (icon, name, issue, the last draw as number
 * balls). The owner fills it through the setters; it knows no window.
 */
class LotteryTicketLabel : public QLabel
{
    Q_OBJECT

public:
    /** @brief Group row (@p kind 0) or lottery row (1); other kinds build nothing. */
    LotteryTicketLabel(int kind, QWidget *parent = nullptr);
    /** @brief Friend or room row of the tree of @p kind; a non-zero @p flag tightens the name line. */
    LotteryTicketLabel(HeadPicLabel *headPic, int kind, int height, int flag, QWidget *parent = nullptr);
    ~LotteryTicketLabel() override;

    void SetRootIcon(const QString &path);
    void SetNameText(const QString &text);
    /** @brief An empty text keeps the previous one. */
    void SetRemarkText(const QString &text);
    QString GetNameText() const { return m_nameText; }
    QString GetRemarkText() const { return m_remarkText; }
    /** @brief The unread badge; an empty text hides it with the text "0". */
    void SetMsgCount(const QString &text);
    QString GetMsgCountText() const;
    void SetBrimleDot();
    HeadPicLabel *GetHeadPicLabel() const { return m_headPic; }
    /** @brief Shows the add button for @p owner (lottery tree) or, without one, as the room-add button. */
    void SetAddButtonVisible(bool visible, ILotteryTicketOwner *owner);
    void SetTicketOwner(ILotteryTicketOwner *owner, int ticketId);
    void SetHeadIcon(const QString &path);
    void SetLotteryName(const QString &text);
    void SetInfoText(const QString &text);
    void SetLotteryId(int id);
    void StartLotteryMovie();

    void ShowNoNumbers();
    void ShowNumbersLoading();
    void SetDrawNumbers(const QStringList &numbers, const QStringList &specials);
    void SetPokerNumbers(const QStringList &cards);
    void SetDrawNumbersInRows(const QStringList &numbers, const QStringList &specials);

    /** @brief Elides name and second text to @p width by the rules of the row's kind. */
    void ElideTexts(int width);

    int Kind() const { return m_kind; }
    int ElideWidth() const { return m_elideWidth; }
    /** @brief Every number, special-number and card label of the draw line. */
    QList<QLabel *> Balls() const { return m_balls; }
    QHBoxLayout *DrawLine() const { return m_drawLine; }
    QLabel *NameLabel() const { return m_nameLabel; }
    QLabel *RemarkLabel() const { return m_remarkLabel; }
    QLabel *BadgeLabel() const { return m_roomMsgLab; }
    QLabel *RunLotteryLabel() const { return m_labRunLottery; }
    QLabel *ContentLabel() const { return m_labelContent; }
    QPushButton *VideoButton() const { return m_btnVideo; }
    QPushButton *AddButton() const { return m_btnAddLottery; }

    /** @brief Width the row's texts are elided to until it is resized wider. */
    static constexpr int kInitialElideWidth = 240;

signals:
    void AddContentItem();

public slots:
    void onClickBtnUp();
    void onClickBtnDown();
    void onClickBtnVoide();
    void onClickBtnAddLottery();
    void showTimeLeaveOut();
    void LotteryMovie();
    void DeleteLottery();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CommonSetUp();
    void BuildGroupRow();
    void BuildLotteryRow();
    void BuildContactRow(int height, int flag);
    void FinishSetUp(bool firstConstructor);
    void ClearDrawLine();
    QLabel *NewBall(const QString &text, bool special);
    void AddSpecialBalls(QBoxLayout *layout, const QStringList &specials);
    void PauseWinMovie(bool pause);

    QHBoxLayout *m_outer = nullptr;
    QVBoxLayout *m_iconColumn = nullptr;
    QVBoxLayout *m_textColumn = nullptr;
    QHBoxLayout *m_nameLine = nullptr;
    QHBoxLayout *m_drawLine = nullptr;
    QVBoxLayout *m_buttonColumn = nullptr;
    QHBoxLayout *m_addButtonLine = nullptr;
    HeadPicLabel *m_labIcon = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_labIssue = nullptr;
    QList<QLabel *> m_balls;
    QPushButton *m_btnVideo = nullptr;
    QLabel *m_labRootIcon = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_remarkLabel = nullptr;
    QLabel *m_labRunLottery = nullptr;
    QPushButton *m_btnAddLottery = nullptr;
    HeadPicLabel *m_headPic = nullptr;
    QLabel *m_roomMsgLab = nullptr;
    ILotteryTicketOwner *m_owner = nullptr;
    bool m_lotteryRow = false;
    int m_ticketId = 0;
    QTimer m_movieTimer;
    QLabel *m_labelLotteryMovie = nullptr;
    QMovie *m_lotteryMovie = nullptr;
    QLabel *m_labelContent = nullptr;
    QString m_nameText;
    QString m_remarkText;
    int m_elideWidth = kInitialElideWidth;
    int m_kind = 0;
    QString m_lotteryIdText;
    QMovie *m_winMovie = nullptr;
    bool m_winMoviePausedHidden = false;
};
