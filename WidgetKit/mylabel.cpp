#include "mylabel.h"

#include <QPainter>
#include <QRandomGenerator>

const char *const MyLabel::kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIGKLMNOPQRSTUVWXYZ";

MyLabel::MyLabel(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("font: \"华文隶书\" "));
}

void MyLabel::mousePressEvent(QMouseEvent *)
{
    emit clicked();
}

void MyLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void MyLabel::CreateCheckCodeImage(int x, int step)
{
    // The process-wide generator, seeded by Qt: reseeding it from the clock
    // (as one would with qsrand) would make two labels made in the same
    // millisecond draw the same codes.
    QRandomGenerator *random = QRandomGenerator::global();
    auto next = [random](int bound) { return bound > 0 ? int(random->bounded(bound)) : 0; };
    const int w = qMax(1, width());
    const int h = qMax(1, height());
    m_image = QImage(w, h, QImage::Format_RGB32);
    m_image.fill(QColor(255, 255, 255, 255));
    QPainter painter(&m_image);
    painter.setFont(QFont(QStringLiteral("微软雅黑"), 13));
    m_checkCode.clear();
    const int alphabetSize = int(qstrlen(kAlphabet));
    for (int k = 0; k < 4; ++k) {
        painter.setViewport(x + k * step, h - h / 3, w, h);
        const int sign = next(2) == 0 ? 1 : -1;
        painter.save();
        painter.rotate(next(45) * sign);
        painter.setPen(QColor(next(255), next(255), next(255), 255));
        const QChar c = QLatin1Char(kAlphabet[next(alphabetSize)]);
        painter.drawText(0, 0, QString(c));
        m_checkCode.append(c);
        painter.restore();
    }
    painter.setViewport(0, 0, w, h);
    for (int i = 0; i < 3; ++i) {
        painter.save();
        QPen pen(QColor(next(255), next(255), next(255), next(100)));
        pen.setWidth(next(5));
        painter.setPen(pen);
        painter.drawLine(next(w), next(h), next(w), next(h));
        painter.restore();
    }
    painter.end();
    update();
}

QString MyLabel::GetCheckCode()
{
    m_checkCode = m_checkCode.toLower().trimmed();
    return m_checkCode;
}
