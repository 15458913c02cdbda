/*
 * Sets how the lottery windows look and behave in each program: the client keeps the full frame
 * and a plain blue face, while the data programs get reduced frame options and one extra line.
 */
#include "lotteryprogram.h"

#include <QPainter>
#include <QWidget>

namespace LotteryPrograms {

BaseDialogOptions FrameOptions(LotteryProgram program)
{
    BaseDialogOptions options = BaseDialogOptions::Client();
    if (program == LotteryProgram::ZqClient)
        return options;
    options.snapBack = false;
    options.quitOnLastWindowClosed = true;
    options.swallowBackspace = program == LotteryProgram::Mervix;
    return options;
}

void PaintWindowFace(QWidget *window, LotteryProgram program)
{
    const int rim = BaseDialog::kShadowWidth;
    QPainter painter(window);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::transparent, 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    // A QRect made from two points includes both corners, hence the extra 1: in a window 720 wide
    // the face ends at column 719 - rim, leaving rim columns free on the right as on the left.
    painter.drawRoundedRect(
        QRect(QPoint(rim, rim), QPoint(window->width() - rim - 1, window->height() - rim - 1)), 4, 4,
        Qt::AbsoluteSize);
    if (program != LotteryProgram::ZqClient) {
        painter.setPen(QPen(QColor(QStringLiteral("#e6e6e6")), 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPoint(50, 718), QPoint(706, 719));
    }
}

} // namespace LotteryPrograms
