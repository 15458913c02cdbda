/*
 * Shows a text or an animation according to the type given at construction, and handles hovering
 * and clicks by the same type. ShowContent() fills the label once. A left press then either opens
 * the stored link through OpenWebLink(), which lets only web schemes pass to the desktop, or emits
 * LabClick().
 */
#include "labelcontent.h"

#include "platform/desktop/idesktopplatform.h"

#include <QDebug>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMovie>
#include <QUrl>

bool WidgetKit::OpenWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // toDisplayString() leaves out a password, and the cut at 200 characters keeps the log
        // line short.
        qWarning().noquote() << QStringLiteral("link not opened (only http and https): %1")
                                    .arg(url.toDisplayString().left(200));
        return false;
    }
    return DesktopPlatform::Current().OpenUrl(url);
}

LabelContent::LabelContent(int type, const QString &content, const QString &link, QWidget *parent)
    : QLabel(parent), m_type(type), m_content(content), m_link(link)
{
    // Its texts are names and notices from servers and peers.
    setTextFormat(Qt::PlainText);
    // The font has to be ready before ShowContent(), which applies it.
    if (m_type == 3) {
        m_font.setFamily(QStringLiteral("微软雅黑"));
        m_font.setPixelSize(13);
    }
    ShowContent();
}

void LabelContent::ShowContent()
{
    if (m_content.isEmpty())
        return;
    switch (m_type) {
    case 0:
    case 2:
        setText(m_content);
        break;
    case 1:
        // If the file does not exist, the movie pointer stays null and the label stays empty.
        if (QFileInfo(m_content).isFile()) {
            m_movie = new QMovie(this);
            m_movie->setFileName(m_content);
            m_movie->setCacheMode(QMovie::CacheNone);
            setMovie(m_movie);
            m_movie->start();
        }
        break;
    case 3:
        setFont(m_font);
        setText(m_content);
        break;
    default:
        break;
    }
}

void LabelContent::enterEvent(QEvent *event)
{
    if (m_type == 2) {
        setStyleSheet(QStringLiteral("font: 12px \"微软雅黑\";color: #454545;"));
    } else if (m_type == 3) {
        // A copy is underlined, so m_font stays plain for leaveEvent() to restore.
        QFont underlined = m_font;
        underlined.setUnderline(true);
        setFont(underlined);
    }
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void LabelContent::leaveEvent(QEvent *event)
{
    if (m_type == 2)
        setStyleSheet(QStringLiteral("font: 12px \"微软雅黑\"; color: #000000;"));
    else if (m_type == 3)
        setFont(m_font);
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void LabelContent::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // With an empty link, types 0 and 1 do nothing here; the base handler still runs.
        if ((m_type == 0 || m_type == 1) && !m_link.isEmpty())
            WidgetKit::OpenWebLink(QUrl(m_link));
        else if (m_type == 2 || m_type == 3)
            emit LabClick();
    }
    QLabel::mousePressEvent(event);
}
