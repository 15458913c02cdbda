#include "cdrawmylstwiditem.h"

#include "literaltext.h"

#include "BaseClass/utility.h"

#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

namespace {

const char *const kFallbackHeadPic = ":/image/PublicImage/AcqHeadPic.png";
const char *const kBanBadge = ":/image/PublicImage/banSpeak.png";
const char *const kShieldBadge = ":/image/PublicImage/shiledIcon.png";
constexpr int kRoleIconX = 12;
constexpr int kRoleIconY = 3;
constexpr int kHeadPicGap = 14;
constexpr int kBaseLine = 15;
constexpr int kIdGap = 20;
constexpr int kElideSlack = 5;

QFont RowFont(int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    return font;
}

bool IsGreyed(int mode)
{
    return mode == 1 || mode == 2; // hidden or offline
}

} // namespace

CDrawMyLstWidItem::CDrawMyLstWidItem(QWidget *parent) : QWidget(parent) {}

CDrawMyLstWidItem::~CDrawMyLstWidItem() = default;

void CDrawMyLstWidItem::SetRoleIcon(int width, int height, const QString &path)
{
    m_roleWidth = width;
    m_roleHeight = height;
    m_roleIconPath = path;
}

void CDrawMyLstWidItem::SetHeadPic(int width, int height, const QString &path, const QColor &border,
                                   int borderWidth, int iconMode)
{
    m_headWidth = width;
    m_headHeight = height;
    m_headPicPath = path;
    m_borderColor = border;
    m_borderWidth = borderWidth;
    m_iconMode = iconMode;
}

void CDrawMyLstWidItem::SetShowName(const QString &name)
{
    m_name = name;
    setToolTip(QString());
}

void CDrawMyLstWidItem::SetUserId(const QString &id)
{
    m_userId = id;
}

void CDrawMyLstWidItem::SetShowUserId(bool shown)
{
    m_showId = shown;
}

void CDrawMyLstWidItem::SetBanSpeak(bool banned)
{
    m_banned = banned;
}

void CDrawMyLstWidItem::SetShield(bool shielded)
{
    m_shielded = shielded;
}

void CDrawMyLstWidItem::SetHeadPicMode(int mode)
{
    m_iconMode = mode;
}

void CDrawMyLstWidItem::SetListItem(QListWidgetItem *item)
{
    m_item = item;
}

QListWidgetItem *CDrawMyLstWidItem::GetListItem() const
{
    return m_item;
}

QString CDrawMyLstWidItem::HeadPicPath(int n)
{
    const QString path = Utility::GetAppImagesPath() + QStringLiteral("/headpic/%1.png").arg(n);
    return QFile::exists(path) ? path : QString::fromLatin1(kFallbackHeadPic);
}

QString CDrawMyLstWidItem::RoleIconPath(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral(":/image/PublicImage/master.png");
    case 1:
        return QStringLiteral(":/image/PublicImage/admin.png");
    case 3:
        return QStringLiteral(":/image/PublicImage/planer.png");
    case 4:
        return QStringLiteral(":/image/PublicImage/extender.png");
    default:
        return QString();
    }
}

const QPixmap &CDrawMyLstWidItem::HeadPixmap()
{
    const bool greyed = IsGreyed(m_iconMode);
    const QString key =
        QStringLiteral("%1|%2x%3|%4").arg(m_headPicPath).arg(m_headWidth).arg(m_headHeight).arg(greyed);
    if (key != m_headPixmapKey) {
        const QSize size(m_headWidth, m_headHeight);
        const QPixmap picture = QIcon(m_headPicPath).pixmap(size, greyed ? QIcon::Disabled : QIcon::Active);
        m_headPixmap = picture.isNull() ? QPixmap()
                                        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_headPixmapKey = key;
    }
    return m_headPixmap;
}

void CDrawMyLstWidItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    if (!m_roleIconPath.isEmpty())
        painter.drawPixmap(QRect(kRoleIconX, kRoleIconY, m_roleWidth, m_roleHeight), QPixmap(m_roleIconPath));
    int x = m_roleWidth + kHeadPicGap;

    if (m_headWidth > 0 && m_headHeight > 0) {
        QBrush brush(HeadPixmap());
        brush.setTransform(QTransform::fromTranslate(x - 1, 0));
        if (m_borderWidth > 0)
            painter.setPen(
                QPen(QBrush(m_borderColor), m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(brush);
        painter.drawRoundedRect(QRect(x, 2, m_headWidth - 2, m_headHeight - 2), 2, 2);
    }
    // One badge at most, the ban winning; its bottom edge on the picture's.
    const char *badge = m_banned ? kBanBadge : (m_shielded ? kShieldBadge : nullptr);
    if (badge) {
        const QPixmap mark(QString::fromLatin1(badge));
        painter.drawPixmap(x + 4, m_headHeight - mark.height(), mark);
    }
    x += m_headWidth + 2;

    // The full name is kept; it is elided for this paint only, so a wider row shows it whole.
    const QFont nameFont = RowFont(12);
    const QFontMetrics nameMetrics(nameFont);
    const QString idText = QStringLiteral("(%1)").arg(m_userId);
    const int space =
        m_showId ? width() - x - kIdGap - QFontMetrics(RowFont(10)).horizontalAdvance(idText) : width() - x;
    m_drawnName = m_name;
    if (nameMetrics.horizontalAdvance(m_name) >= space) {
        setToolTip(WidgetKit::LiteralText(m_name));
        m_drawnName = nameMetrics.elidedText(m_name, Qt::ElideRight, space - kElideSlack);
    } else {
        setToolTip(QString());
    }
    painter.setFont(nameFont);
    painter.setPen(QColor(QStringLiteral("#333333")));
    painter.drawText(QPoint(x, kBaseLine), m_drawnName);
    x += nameMetrics.horizontalAdvance(m_drawnName) + 2;

    if (m_showId) {
        painter.setFont(RowFont(10));
        painter.setPen(QColor(QStringLiteral("#8c8c8c")));
        painter.drawText(QPoint(x, kBaseLine), idText);
    }
    painter.restore();
}
