#include "smallball.h"

#include <QMouseEvent>

SmallBall::SmallBall(int num, QWidget *parent) : QLabel(parent), number(num)
{
    setFixedSize(22, 22);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setText(QString::number(((number % 10) + 10) % 10));
    setSmallBallBackground(false);
}

void SmallBall::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    const bool now = !selected;
    selected = now;
    emit sendSmallBallNum(now, number);
    emit setComBoxSel(number);
    setSmallBallBackground(now);
}

void SmallBall::setSmallBallBackground(bool bClickState)
{
    selected = bClickState;
    setStyleSheet(bClickState ? QStringLiteral("border-image: url(:/image/xzd.png);font:bold;color:#ffffff;")
                              : QStringLiteral("border-image: url(:/image/mx.png);font:bold;color:#ffffff;"));
}

QString SmallBall::getSmallBallNum()
{
    return selected ? QString::number(number) : QString();
}
