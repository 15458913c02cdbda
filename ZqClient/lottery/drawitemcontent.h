#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidgetItem;

/**
 * @brief The suit picture and colour of a playing-card number's suit type
 * (6 diamonds, 7 spades, 8 clubs, 9 hearts); another type logs and gives an
 * empty path, leaving @p colour as it was.
 */
QString getLotteryImage(int type, QColor &colour);

/**
 * @brief A list row that paints itself, without child widgets: kind 0 a
 * lottery kind (picture, name, issue and the drawn numbers as balls or
 * cards, wrapping onto further lines and growing its row), kind 1 a message
 * (rounded picture, title, right-hand text and one elided line).
 *
 * Where the balls go and how high the row is are worked out when the data
 * or the width of the size widget changes, never while painting; pictures are
 * loaded once, with the data.
 */
class DrawItemContent : public QWidget
{
    Q_OBJECT

public:
    /** @brief One number of a lottery row as it is painted. */
    struct Ball
    {
        QRect rect;   ///< the ball, or the card's suit square
        QString text; ///< the number, or the card's face
        bool special = false;
        bool card = false;
        QColor cardColour; ///< a card's face colour
        QPixmap suit;      ///< a card's suit picture
    };

    /** @brief Where a message row (kind 1) puts its texts for a size widget of a given width. */
    struct MessageLook
    {
        QRect titleRect;
        QRect rightRect;
        QRect secondRect;
        QString shownSecondLine; ///< elided when too wide
    };

    DrawItemContent(QWidget *parent, QWidget *sizeWidget, int kind);
    ~DrawItemContent() override;

    void SetLotteryData(const QString &picturePath, const QString &name, const QString &issue,
                        const QString &red, const QString &blue);
    void SetMessageData(const QString &title, const QString &rightText, const QString &picturePath,
                        const QString &secondLine);
    void SetListItem(QListWidgetItem *item);

    int Kind() const { return m_kind; }
    QStringList RedNumbers() const { return m_redList; }
    /** @brief The balls and cards of a lottery row, in painting order. */
    QList<Ball> Balls() const { return m_balls; }
    /** @brief The height the row asks for (50 unless the numbers wrap). */
    int RowHeight() const { return m_rowHeight; }
    /** @brief The second line of a message row as painted (elided when too wide). */
    QString ShownSecondLine() const { return m_message.shownSecondLine; }

    /** @brief The message row's layout for a size widget @p width pixels wide. */
    static MessageLook LayOutMessage(int width, const QString &title, const QString &rightText,
                                     const QString &secondLine);
    /** @brief @p path's picture as a message row shows it (46 x 46, aspect ratio ignored). */
    static QPixmap MessagePicture(const QString &path);
    /** @brief Paints a message row with its top left corner at the painter's origin. */
    static void PaintMessage(QPainter &painter, const MessageLook &look, const QPixmap &picture,
                             const QString &title, const QString &rightText);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Relayout();
    void LayoutLottery();
    void LayoutMessage();
    void PaintLotteryItem(QPainter &painter);
    void PaintMessageItem(QPainter &painter);

    QString m_picturePath;
    QString m_title;
    QWidget *m_sizeWidget = nullptr;
    QString m_issue;
    QString m_redText;
    QString m_blueText;
    QStringList m_redList;
    QStringList m_blueList;
    QString m_rightText;
    QString m_secondLine;
    int m_kind = 0;
    QListWidgetItem *m_listItem = nullptr;

    // Worked out by Relayout().
    QPixmap m_picture;
    QList<Ball> m_balls;
    QRect m_nameRect;
    QRect m_issueRect;
    QPoint m_drawingTextAt; // "开奖中......" when there are no red numbers
    bool m_drawing = false;
    int m_pictureTop = 7;
    int m_rowHeight = 50;
    MessageLook m_message;
};
