/*
 * Draws a head picture through two caches, so that a repaint normally copies one finished pixmap.
 * Setters store values and clear m_composedCurrent; no file is read until paintEvent calls
 * Composed(), which asks Picture() for the scaled, perhaps grey, picture and adds shape, border
 * and mark. Any new setter that affects the drawing must clear that flag too, or the old drawing
 * stays. RoomHeadPicPixmap builds a similar rectangle without a label and without these caches.
 */
#include "cheadpiclabel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace {

constexpr qreal kCornerRadius = 2.0;
// Pixels between the inner edge of the left border and the mark.
constexpr int kMarkLeft = 4;

const QString &BanSpeakMark()
{
    static const QString path = QStringLiteral(":/image/PublicImage/banSpeak.png");
    return path;
}

const QString &ShieldMark()
{
    static const QString path = QStringLiteral(":/image/PublicImage/shiledIcon.png");
    return path;
}

// Number 7 in "images/headpic/" gives "images/headpic/7.png" under the program folder. arg() is
// applied to the last piece alone, so a "%1" in the folder's own path is left as it is. The file
// is tested for existence, not for being a readable picture.
QString NumberedPicture(const char *folder, int number, const char *fallback)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(folder) +
                         QStringLiteral("%1.png").arg(number);
    return QFileInfo::exists(path) ? path : QString::fromLatin1(fallback);
}

/** The pen and area of a picture of @p size with a border of @p border pixels. */
QRectF PrepareBorder(QPainter &painter, const QSize &size, const QColor &colour, int border)
{
    if (border > 0)
        painter.setPen(QPen(QBrush(colour), border, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the outline, so the area is inset to keep the stroke inside the pixmap.
    // For 40 x 40 and border 2 the area is (2, 2, 36, 36) and the left stroke covers x 1 to 3.
    // With border 0 the area is the full size.
    return QRectF(border, border, size.width() - 2.0 * border, size.height() - 2.0 * border);
}

} // namespace

CHeadPicLabel::CHeadPicLabel(QWidget *parent, int shape) : QLabel(parent), m_shape(shape) {}

QString CHeadPicLabel::UserHeadPicPath(int number)
{
    return NumberedPicture("images/headpic/", number, ":/image/PublicImage/AcqHeadPic.png");
}

QString CHeadPicLabel::RoomHeadPicPath(int number)
{
    return NumberedPicture("images/roomIcon/", number, ":/image/PublicImage/RoomHeadPic.png");
}

QPixmap CHeadPicLabel::RoomHeadPicPixmap(int number, int width, int height, const QColor &borderColour,
                                         int borderWidth)
{
    // A pixmap without area cannot be painted on, so the caller gets a null pixmap.
    if (width <= 0 || height <= 0)
        return QPixmap();
    QPixmap canvas(width, height);
    canvas.fill(Qt::transparent);
    // Scaled to exactly the canvas size because a pixmap brush repeats as tiles. The tile starts
    // at the canvas origin, so the inset area crops the picture's edge and does not shift it.
    const QPixmap picture = QPixmap(RoomHeadPicPath(number))
                                .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.save();
    painter.setBrush(QBrush(picture));
    const QRectF area = PrepareBorder(painter, QSize(width, height), borderColour, borderWidth);
    painter.drawRoundedRect(area, kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    painter.restore();
    return canvas;
}

// Stores the path without reading the file or asking for a repaint. Setting the same path again
// does not reload it, even if the file has changed on disk.
void CHeadPicLabel::SetPicPath(const QString &path)
{
    m_path = path;
    m_composedCurrent = false;
}

void CHeadPicLabel::SetUserHeadPicPath(int number)
{
    SetPicPath(UserHeadPicPath(number));
}

void CHeadPicLabel::SetUserHeadPic(int number, int width, int height, const QColor &borderColour,
                                   int borderWidth, int state)
{
    m_state = state;
    SetUserHeadPicPath(number);
    m_wanted = QSize(width, height);
    setFixedSize(m_wanted);
    m_borderColour = borderColour;
    m_borderWidth = borderWidth;
    m_composedCurrent = false;
}

void CHeadPicLabel::SetRoomHeadPic(int number, int width, int height, const QColor &borderColour,
                                   int borderWidth)
{
    // m_state is not reset, so a label last given state 2 draws the room's picture grey too.
    SetPicPath(RoomHeadPicPath(number));
    m_wanted = QSize(width, height);
    setFixedSize(m_wanted);
    m_borderColour = borderColour;
    m_borderWidth = borderWidth;
    m_composedCurrent = false;
}

const QPixmap &CHeadPicLabel::Picture()
{
    // A new path replaces the source and invalidates the scaled form. Both paths start empty, so a
    // label without a path reads nothing.
    if (m_loadedPath != m_path) {
        m_source = QPixmap(m_path);
        m_loadedPath = m_path;
        ++m_fileReads;
        m_pictureValid = false;
    }
    const bool grey = IsGreyState(m_state);
    // Compares greyness, not the state itself: going from 1 to 2 keeps the cached form, going from
    // 0 to 2 rebuilds it.
    if (!m_pictureValid || m_pictureSize != m_wanted || m_pictureGrey != grey) {
        // The grey form is the disabled mode of an icon made of the picture.
        const QIcon icon(m_source);
        const QPixmap form = grey ? icon.pixmap(m_wanted, QIcon::Disabled, QIcon::Off)
                                  : icon.pixmap(m_wanted, QIcon::Active, QIcon::On);
        // QIcon keeps the aspect ratio and does not enlarge a small source, so the result may miss
        // the wanted size. A 100 x 50 source at 40 x 40 comes back as 40 x 20 and is stretched
        // here to fill the square.
        m_picture = form.isNull() ? QPixmap()
                                  : form.scaled(m_wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_pictureSize = m_wanted;
        m_pictureGrey = grey;
        m_pictureValid = true;
    }
    return m_picture;
}

const QPixmap &CHeadPicLabel::Composed()
{
    if (m_composedCurrent)
        return m_composed;
    m_composedCurrent = true;
    const QPixmap &picture = Picture();
    const QString mark = m_shape == kShapeCircle ? QString()
                         : m_banSpeak            ? BanSpeakMark()
                         : m_shield              ? ShieldMark()
                                                 : QString();
    // A setter may have been called with unchanged values; this comparison then keeps the old
    // drawing. cacheKey() identifies the picture's content without comparing pixels. Anything new
    // that affects the drawing must be compared here and stored below.
    if (!m_composed.isNull() && m_composedPicture == picture.cacheKey() && m_composedSize == m_wanted &&
        m_composedBorderColour == m_borderColour && m_composedBorderWidth == m_borderWidth &&
        m_composedMark == mark)
        return m_composed;

    // Antialiased shapes with a picture brush cost about ten times a plain pixmap; drawn
    // once here, a repaint only copies the result.
    m_composed = QPixmap(m_wanted);
    m_composed.fill(Qt::transparent);
    QPainter painter(&m_composed);
    // Without a picture the shape stays unfilled and just the border is drawn.
    if (!picture.isNull())
        painter.setBrush(QBrush(picture));
    else
        painter.setBrush(Qt::NoBrush);
    const QRectF area = PrepareBorder(painter, m_wanted, m_borderColour, m_borderWidth);
    if (m_shape == kShapeCircle) {
        painter.drawEllipse(area);
    } else {
        painter.drawRoundedRect(area, kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
        if (!mark.isEmpty()) {
            const QPixmap markPixmap(mark);
            // With border 2, height 40 and a mark 12 high, the mark goes to x 6 and y 26, its
            // lower edge resting on the border's inset.
            painter.drawPixmap(m_borderWidth + kMarkLeft,
                               m_wanted.height() - m_borderWidth - markPixmap.height(), markPixmap);
        }
    }
    painter.end();
    m_composedPicture = picture.cacheKey();
    m_composedSize = m_wanted;
    m_composedBorderColour = m_borderColour;
    m_composedBorderWidth = m_borderWidth;
    m_composedMark = mark;
    return m_composed;
}

// Draws nothing until SetUserHeadPic or SetRoomHeadPic has given a size; SetPicPath alone is not
// enough. QLabel's own painting is not called, so a text or pixmap set on the label does not show.
void CHeadPicLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_wanted.isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Composed());
}

void CHeadPicLabel::mousePressEvent(QMouseEvent *event)
{
    // A directly connected slot runs before QLabel's handler, so the label must outlive the slot;
    // deleting it there needs deleteLater().
    if (event->button() == Qt::LeftButton)
        emit CLickLab();
    QLabel::mousePressEvent(event);
}

void CHeadPicLabel::enterEvent(QEvent *event)
{
    // The setting is read when the mouse enters, so switching it on while the mouse is already
    // over the label shows at the next entry.
    if (m_handCursor)
        setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void CHeadPicLabel::leaveEvent(QEvent *event)
{
    if (m_handCursor)
        setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}
