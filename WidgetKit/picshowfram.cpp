#include "picshowfram.h"

PicShowFram::PicShowFram(QWidget *parent) : QLabel(parent) {}

PicShowFram::PicShowFram(int id, QString path, QString text, int width, int height, QWidget *parent)
    : QLabel(parent), m_path(path), m_text(text), m_id(id)
{
    setFixedSize(width, height);
    setStyleSheet(QStringLiteral("border-image: url(") + path +
                  QStringLiteral("); border:1px solid #e2e2e2; border-radius:3px;"));
}

void PicShowFram::enterEvent(QEvent *event)
{
    QLabel::enterEvent(event);
}

void PicShowFram::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
}

void PicShowFram::mousePressEvent(QMouseEvent *event)
{
    emit savePicPath(m_id, m_path, m_text);
    QLabel::mousePressEvent(event);
}
