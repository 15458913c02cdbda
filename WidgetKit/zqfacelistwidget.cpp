#include "zqfacelistwidget.h"

#include <QMouseEvent>

ZqFaceListWidget::ZqFaceListWidget(QWidget *parent, const QString &faceFolder, const QString &fileName,
                                   int row, int column)
    : QLabel(parent), m_fileName(fileName), m_row(row), m_column(column)
{
    setFixedSize(29, 29);
    m_facePath = faceFolder + QLatin1Char('/') + fileName;
    // An empty cell names no file, so its style loads no picture.
    setStyleSheet(CellStyle(row, column, fileName.isEmpty() ? QString() : m_facePath));
}

ZqFaceListWidget::ZqFaceListWidget(int width, int height, QWidget *parent) : QLabel(parent)
{
    setFixedSize(width, height);
}

QString ZqFaceListWidget::CellStyle(int row, int column, const QString &path)
{
    QString style;
    if (row <= 3 && column <= 8)
        style =
            QStringLiteral("border:1px solid #e7e8e9; border-bottom-width: 0px; border-bottom-right: 0px; "
                           "image: url(%1);");
    else if (row <= 3 && column == 9)
        style = QStringLiteral("border:1px solid #e7e8e9;  border-bottom-bottom: 0px; image: url(%1);");
    else if (row == 4 && column <= 8)
        style = QStringLiteral("border:1px solid #e7e8e9;  border-bottom-right: 0px; image: url(%1);");
    else if (row == 4 && column == 9)
        style = QStringLiteral("border:1px solid #e7e8e9; image: url(%1);");
    if (style.isEmpty())
        return style;
    if (path.isEmpty())
        return style.remove(QStringLiteral(" image: url(%1);"));
    return style.arg(path);
}

void ZqFaceListWidget::mousePressEvent(QMouseEvent *event)
{
    // Ignored here, so the table sees the press and reports the cell.
    QWidget::mousePressEvent(event);
}

void ZqFaceListWidget::enterEvent(QEvent *event)
{
    emit ChangeBig(m_row, m_column, m_facePath);
    QLabel::enterEvent(event);
}

void ZqFaceListWidget::leaveEvent(QEvent *event)
{
    emit ChangeSmall();
    QLabel::leaveEvent(event);
}

QString ZqFaceListWidget::BrimleCellStyle(int row, int column, const QString &path)
{
    QString style;
    if ((row >= 0 && row <= 3 && column >= 0 && column <= 8) || (row == 4 && column >= 0 && column <= 9))
        style = QStringLiteral("border:1px solid #e7e8e9; image: url(%1);");
    else if (row >= 0 && row <= 3 && column == 9)
        style = QStringLiteral("border:1px solid #e7e8e9;image: url(%1);");
    if (style.isEmpty() || !path.isEmpty())
        return style.arg(path);
    // An empty cell names no file, so its style loads no picture.
    return style.left(style.indexOf(QLatin1String("image:"))).trimmed();
}
