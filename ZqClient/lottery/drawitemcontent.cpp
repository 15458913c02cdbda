#include "drawitemcontent.h"

#include "lotteryticketleaveout.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidgetItem>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kBallsLeft = 51;
constexpr int kBall = 16;
constexpr int kBallStep = 18;
constexpr int kCardStep = 34;
constexpr int kWrapReserve = 44; // a line ends when the width is below x + 44
constexpr int kRowHeight = 50;
constexpr int kPicture = 36;

QFont NameFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(13);
    return font;
}

QFont SmallFont(int points)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(points);
    return font;
}

QFont ArialFont(int points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    return font;
}

QStringList Numbers(const QString &text)
{
    if (text.isEmpty() || text.contains(QLatin1Char('-')))
        return QStringList();
    return text.split(QLatin1Char(','));
}

} // namespace

QString getLotteryImage(int type, QColor &colour)
{
    switch (type) {
    case 6:
        colour = Qt::red;
        return QStringLiteral(":/images/lotteryTicker/redside.png");
    case 7:
        colour = Qt::black;
        return QStringLiteral(":/images/lotteryTicker/spade.png");
    case 8:
        colour = Qt::black;
        return QStringLiteral(":/images/lotteryTicker/wintersweet.png");
    case 9:
        colour = Qt::red;
        return QStringLiteral(":/images/lotteryTicker/hearts.png");
    default:
        qDebug().noquote() << QStringLiteral("快乐扑克类型%1错误").arg(type);
        return QString();
    }
}

DrawItemContent::DrawItemContent(QWidget *parent, QWidget *sizeWidget, int kind)
    : QWidget(parent), m_sizeWidget(sizeWidget), m_kind(kind)
{
    setObjectName(QStringLiteral("DrawItemContent"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("DrawItemContent"));
    // The size widget's width decides the wrapping: a new width lays the row out again.
    if (m_sizeWidget)
        m_sizeWidget->installEventFilter(this);
}

DrawItemContent::~DrawItemContent()
{
    if (m_sizeWidget)
        m_sizeWidget->removeEventFilter(this);
}

void DrawItemContent::SetLotteryData(const QString &picturePath, const QString &name, const QString &issue,
                                     const QString &red, const QString &blue)
{
    m_picturePath = picturePath;
    m_title = name;
    m_issue = issue;
    m_redText = red;
    m_blueText = blue;
    m_redList = Numbers(red);
    m_blueList = Numbers(blue);
    m_picture = QPixmap(picturePath).scaled(kPicture, kPicture, Qt::IgnoreAspectRatio);
    Relayout();
}

void DrawItemContent::SetMessageData(const QString &title, const QString &rightText,
                                     const QString &picturePath, const QString &secondLine)
{
    m_title = title;
    m_rightText = rightText;
    m_picturePath = picturePath;
    m_secondLine = secondLine;
    m_picture = MessagePicture(picturePath);
    Relayout();
}

void DrawItemContent::SetListItem(QListWidgetItem *item)
{
    m_listItem = item;
    Relayout();
}

bool DrawItemContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sizeWidget && event->type() == QEvent::Resize)
        Relayout();
    return QWidget::eventFilter(watched, event);
}

void DrawItemContent::Relayout()
{
    if (m_kind == 0)
        LayoutLottery();
    else if (m_kind == 1)
        LayoutMessage();
    update();
}

void DrawItemContent::LayoutLottery()
{
    m_balls.clear();
    if (!m_sizeWidget)
        return;
    const int width = m_sizeWidget->width();
    const QFontMetrics name(NameFont());
    const int nameWidth = name.horizontalAdvance(m_title);
    const int nameHeight = name.height();
    m_nameRect = QRect(kBallsLeft, 5, nameWidth, nameHeight);
    m_issueRect = QRect(nameWidth + 56, 5, this->width() - nameWidth, nameHeight);
    int x = kBallsLeft;
    int y = nameHeight + 8;
    bool wrapped = false;
    for (const QString &number : qAsConst(m_redList)) {
        if (number.toUtf8().size() == 3) {
            // A playing card: suit type, then the card's value.
            QColor colour = Qt::black;
            const QString path = getLotteryImage(number.left(1).toInt(), colour);
            if (path.isEmpty())
                continue;
            Ball card;
            card.card = true;
            card.rect = QRect(x, y, 14, 14);
            card.text = LotteryTicketLeaveOut::GetPokerNumText(number.right(2));
            card.cardColour = colour;
            card.suit = QPixmap(path);
            m_balls.append(card);
            x += kCardStep;
            continue;
        }
        Ball ball;
        ball.rect = QRect(x, y, kBall, kBall);
        ball.text = number;
        m_balls.append(ball);
        if (width < x + kWrapReserve) {
            m_rowHeight = y + 38;
            y += kBallStep;
            wrapped = true;
            x = kBallsLeft;
        } else {
            x += kBallStep;
        }
    }
    m_drawing = m_redList.isEmpty();
    m_drawingTextAt = QPoint(x, y + 15);
    for (const QString &number : qAsConst(m_blueList)) {
        Ball ball;
        ball.rect = QRect(x, y, kBall, kBall);
        ball.text = number;
        ball.special = true;
        m_balls.append(ball);
        x += kBallStep;
    }
    m_pictureTop = wrapped ? (y + 20 - kPicture) / 2 : (kRowHeight - kPicture) / 2;
    if (!wrapped)
        m_rowHeight = kRowHeight;
    if (m_listItem)
        m_listItem->setSizeHint(QSize(width, m_rowHeight));
}

void DrawItemContent::LayoutMessage()
{
    if (m_sizeWidget)
        m_message = LayOutMessage(m_sizeWidget->width(), m_title, m_rightText, m_secondLine);
}

DrawItemContent::MessageLook DrawItemContent::LayOutMessage(int width, const QString &title,
                                                            const QString &rightText,
                                                            const QString &secondLine)
{
    MessageLook look;
    const int right = width - 1;
    const QFontMetrics titleMetrics(NameFont());
    const QFontMetrics small(SmallFont(8));
    const int titleHeight = titleMetrics.height();
    const int rightWidth = small.horizontalAdvance(rightText);
    look.titleRect = QRect(55, 3, titleMetrics.horizontalAdvance(title), titleHeight);
    look.rightRect = QRect(right - rightWidth - 31, 5, rightWidth, titleHeight);
    const int lineWidth = small.horizontalAdvance(secondLine);
    if (lineWidth > right - 21) {
        look.shownSecondLine = small.elidedText(secondLine, Qt::ElideRight, right - 81);
        look.secondRect = QRect(55, titleHeight + 5, right - 76, small.height());
    } else {
        look.shownSecondLine = secondLine;
        look.secondRect = QRect(55, titleHeight + 5, lineWidth, small.height());
    }
    return look;
}

QPixmap DrawItemContent::MessagePicture(const QString &path)
{
    return QPixmap(path).scaled(46, 46, Qt::IgnoreAspectRatio);
}

void DrawItemContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_kind == 0)
        PaintLotteryItem(painter);
    else if (m_kind == 1)
        PaintMessageItem(painter);
}

void DrawItemContent::PaintLotteryItem(QPainter &painter)
{
    if (!m_sizeWidget || !m_listItem)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(NameFont());
    painter.setPen(Qt::black);
    painter.drawText(m_nameRect, Qt::AlignLeft, m_title);
    painter.setFont(SmallFont(8));
    painter.setPen(QColor(QStringLiteral("#808080")));
    painter.drawText(m_issueRect, Qt::AlignVCenter, m_issue);
    const QFont ballFont = ArialFont(8);
    const QFont specialFont = ArialFont(10);
    for (const Ball &ball : qAsConst(m_balls)) {
        if (ball.card) {
            painter.drawPixmap(ball.rect, ball.suit);
            painter.setFont(specialFont);
            painter.setPen(ball.cardColour);
            painter.drawText(QRect(ball.rect.x() + 16, ball.rect.y(), 16, 16), Qt::AlignLeft, ball.text);
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(ball.special ? QStringLiteral("#0dafef") : QStringLiteral("#ff4e00")));
        painter.drawEllipse(ball.rect);
        painter.setPen(Qt::white);
        painter.setFont(ball.special ? specialFont : ballFont);
        painter.drawText(ball.rect, Qt::AlignCenter, ball.text);
    }
    if (m_drawing) {
        painter.setFont(SmallFont(10));
        painter.setPen(QColor(QStringLiteral("#0dafef")));
        painter.drawText(m_drawingTextAt, QStringLiteral("开奖中......"));
    }
    const QRect picture(6, m_pictureTop, kPicture, kPicture);
    if (!m_picture.isNull())
        painter.drawPixmap(picture, m_picture);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.drawEllipse(picture);
}

void DrawItemContent::PaintMessageItem(QPainter &painter)
{
    if (m_sizeWidget)
        PaintMessage(painter, m_message, m_picture, m_title, m_rightText);
}

void DrawItemContent::PaintMessage(QPainter &painter, const MessageLook &look, const QPixmap &picture,
                                   const QString &title, const QString &rightText)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (!picture.isNull())
        painter.setBrush(QBrush(picture));
    QPen outline(Qt::white, 0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.drawRoundedRect(QRect(3, 3, 40, 40), 4, 4);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(NameFont());
    painter.setPen(Qt::black);
    painter.drawText(look.titleRect, Qt::AlignLeft, title);
    painter.setFont(SmallFont(8));
    painter.setPen(QColor(QStringLiteral("#808080")));
    painter.drawText(look.rightRect, Qt::AlignVCenter, rightText);
    painter.drawText(look.secondRect, Qt::AlignLeft, look.shownSecondLine);
}
