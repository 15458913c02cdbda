/*
 * Makes a text label act as a link: the type number picks the signal a press emits and how cursor
 * and underline change on entering and leaving, after which QLabel handles the event.
 */
#include "cmylabeltype.h"

#include <QMouseEvent>

CMyLabelType::CMyLabelType(int type, QWidget *parent) : QLabel(parent), m_type(type) {}

void CMyLabelType::SetUnderline(bool on)
{
    m_font.setUnderline(on);
    setFont(m_font);
}

void CMyLabelType::mousePressEvent(QMouseEvent *event)
{
    if (m_type == kClickable || m_type == kHoverUnderline)
        emit LabClick();
    else if (m_type == kContactLink)
        emit ConnectHostLabClick();
    QLabel::mousePressEvent(event);
}

void CMyLabelType::enterEvent(QEvent *event)
{
    switch (m_type) {
    case kClickable:
        setCursor(Qt::PointingHandCursor);
        break;
    case kHoverUnderline:
    case kContactLink:
        setCursor(Qt::PointingHandCursor);
        SetUnderline(true);
        break;
    default:
        break;
    }
    QLabel::enterEvent(event);
}

void CMyLabelType::leaveEvent(QEvent *event)
{
    // The contact link is underlined again because its line must not depend on the pointer; type 1
    // changes its cursor alone.
    if (m_type == kHoverUnderline)
        SetUnderline(false);
    else if (m_type == kContactLink)
        SetUnderline(true);
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}
