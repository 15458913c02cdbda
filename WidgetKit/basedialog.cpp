#include "basedialog.h"

#include "iwidgetkitowner.h"

#include "idesktopplatform.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

Q_LOGGING_CATEGORY(lcBaseDialog, "zq.widgetkit")

namespace {

QRect AvailableDesktop()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

BaseDialogOptions BaseDialogOptions::Sievo()
{
    BaseDialogOptions o;
    o.translucentBackground = false;
    o.paintShadow = false;
    o.keyFilter = false;
    o.restoreOpacity = false;
    return o;
}

BaseDialogOptions BaseDialogOptions::Brimle()
{
    BaseDialogOptions o;
    o.paintShadow = false;
    o.keyFilter = false;
    return o;
}

BaseDialogOptions BaseDialogOptions::Doblix()
{
    BaseDialogOptions o;
    o.paintShadow = false;
    o.snapBack = false;
    o.restoreOpacity = false;
    o.quitOnLastWindowClosed = true;
    return o;
}

BaseDialog::BaseDialog(QWidget *parent) : QDialog(parent)
{
    Init();
}

BaseDialog::BaseDialog(const BaseDialogOptions &options, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    Init();
}

BaseDialog::~BaseDialog() = default;

void BaseDialog::Init()
{
    WidgetKit::InitResources();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    if (m_options.translucentBackground)
        setAttribute(Qt::WA_TranslucentBackground);
    QApplication::setQuitOnLastWindowClosed(m_options.quitOnLastWindowClosed);
}

void BaseDialog::SetDialogStyle(QString qssPath)
{
    qCDebug(lcBaseDialog) << "BaseDialog::SetDialogStyle -- Enter";
    if (qssPath.isEmpty())
        return;
    QFile file(qssPath);
    QString sheet;
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(file.readAll());
    setStyleSheet(sheet);
    file.close();
    qCDebug(lcBaseDialog) << "BaseDialog::SetDialogStyle -- Out";
}

void BaseDialog::dlgShowMin()
{
    showMinimized();
    setWindowOpacity(0.0);
}

void BaseDialog::changeEvent(QEvent *event)
{
    // A window restored from the taskbar comes back in the normal state;
    // maximising or a plain resize leaves the opacity as it was.
    if (m_options.restoreOpacity && event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        setWindowOpacity(1.0);
    }
    QDialog::changeEvent(event);
}

void BaseDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;

    if (m_borderResize) {
        const Qt::Edges edges = EdgesOfHitCode(HitTestCode(event->pos(), size()));
        if (edges) {
            // The window manager resizes where it can; elsewhere (offscreen,
            // some Wayland sessions) the moves below do it.
            if (windowHandle() && windowHandle()->startSystemResize(edges))
                return;
            m_resizing = true;
            m_resizeEdges = edges;
            m_pressPos = event->globalPos();
            m_pressGeometry = geometry();
            return;
        }
    }

    m_pressPos = event->globalPos();
    m_pressGeometry = geometry();
    m_dragging = true;
}

void BaseDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_resizing) {
        setGeometry(ResizedGeometry(event->globalPos()));
        return;
    }
    if (m_dragging) {
        move(pos() + (event->globalPos() - m_pressPos));
        m_pressPos = event->globalPos();
        return;
    }
    if (m_borderResize)
        UpdateEdgeCursor(event->pos());
}

void BaseDialog::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragging = false;
    m_resizing = false;
    if (!m_options.snapBack)
        return;

    const QRect window = geometry();
    const QRect desk = AvailableDesktop();
    if (desk.isNull() || !m_pressGeometry.isValid())
        return;
    if (window.right() < desk.left() + kMinVisibleOverlap ||
        window.left() > desk.right() - kMinVisibleOverlap ||
        window.bottom() < desk.top() + kMinVisibleOverlap ||
        window.top() > desk.bottom() - kMinVisibleOverlap) {
        setGeometry(m_pressGeometry);
    }
}

void BaseDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_options.keyFilter) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return; // accepted and dropped: no reject, no default button
        case Qt::Key_Backspace:
            if (m_options.swallowBackspace)
                return;
            break;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

QStringList BaseDialog::ShadowPiecePaths()
{
    return {
        QStringLiteral(":/images/shadow/lefttop.png"),    QStringLiteral(":/images/shadow/righttop.png"),
        QStringLiteral(":/images/shadow/leftbottom.png"), QStringLiteral(":/images/shadow/rightbottom.png"),
        QStringLiteral(":/images/shadow/left.png"),       QStringLiteral(":/images/shadow/right.png"),
        QStringLiteral(":/images/shadow/top.png"),        QStringLiteral(":/images/shadow/bottom.png")};
}

QList<QRect> BaseDialog::ShadowPieceRects(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int s = kShadowWidth;
    return {QRect(0, 0, s, s),         QRect(w - s, 0, s, s),        QRect(0, h - s, s, s),
            QRect(w - s, h - s, s, s), QRect(0, s, s, h - 2 * s),    QRect(w - s, s, s, h - 2 * s),
            QRect(s, 0, w - 2 * s, s), QRect(s, h - s, w - 2 * s, s)};
}

void BaseDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // Only a window's own pixels reach the screen untouched by a compositor.
    const bool opaque = isWindow() && testAttribute(Qt::WA_TranslucentBackground) &&
                        !DesktopPlatform::Current().CompositorRunning();
    if (!m_options.paintShadow && !opaque)
        return;

    QPainter painter(this);
    if (opaque)
        painter.fillRect(rect(), Qt::white); // the shadow then shades it as it would a light desktop
    if (!m_options.paintShadow)
        return;
    painter.save();
    const QStringList paths = ShadowPiecePaths();
    const QList<QRect> targets = ShadowPieceRects(size());
    for (int i = 0; i < paths.size(); ++i) {
        const QRect &target = targets.at(i);
        if (target.width() <= 0 || target.height() <= 0)
            continue;
        QPixmap piece(paths.at(i)); // QPixmap keeps loaded files in its cache
        if (piece.isNull())
            continue;
        if (i < 4)
            painter.drawPixmap(target, piece, QRect());
        else
            painter.drawPixmap(target.topLeft(), piece.scaled(target.width(), target.height(),
                                                              Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter.restore();
}

int BaseDialog::HitTestCode(const QPoint &p, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    auto in = [&p](int x0, int x1, int y0, int y1) {
        return p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1;
    };
    if (in(3, w - 4, 2, h - 4))
        return HitClient;
    if (in(0, 2, 2, h - 4))
        return HitLeft;
    if (in(w - 3, w - 1, 2, h - 4))
        return HitRight;
    if (in(3, w - 4, h - 3, h - 1))
        return HitBottom;
    if (in(3, w - 4, 0, 2))
        return HitTop;
    if (in(0, 2, 0, 2))
        return HitTopLeft;
    if (in(w - 3, w - 1, 0, 2))
        return HitTopRight;
    if (in(w - 3, w - 1, h - 3, h - 1))
        return HitBottomRight;
    if (in(0, 2, h - 3, h - 1))
        return HitBottomLeft;
    return HitNowhere;
}

Qt::Edges BaseDialog::EdgesOfHitCode(int code)
{
    switch (code) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return Qt::Edges();
    }
}

void BaseDialog::HitTestBorder(long *result)
{
    if (!result)
        return;
    const int code = HitTestCode(mapFromGlobal(QCursor::pos()), size());
    if (code != HitNowhere)
        *result = code;
}

void BaseDialog::SetBorderResizeEnabled(bool enabled)
{
    m_borderResize = enabled;
    setMouseTracking(enabled);
    if (!enabled)
        unsetCursor();
}

void BaseDialog::UpdateEdgeCursor(const QPoint &localPos)
{
    const Qt::Edges edges = EdgesOfHitCode(HitTestCode(localPos, size()));
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

QRect BaseDialog::ResizedGeometry(const QPoint &globalPos) const
{
    const QPoint delta = globalPos - m_pressPos;
    QRect g = m_pressGeometry;
    const QSize minSize = minimumSize().expandedTo(QSize(2 * kShadowWidth + 1, 2 * kShadowWidth + 1));
    const QSize maxSize = maximumSize();
    if (m_resizeEdges & Qt::LeftEdge) {
        const int width = qBound(minSize.width(), g.width() - delta.x(), maxSize.width());
        g.setLeft(g.right() + 1 - width);
    }
    if (m_resizeEdges & Qt::RightEdge)
        g.setWidth(qBound(minSize.width(), g.width() + delta.x(), maxSize.width()));
    if (m_resizeEdges & Qt::TopEdge) {
        const int height = qBound(minSize.height(), g.height() - delta.y(), maxSize.height());
        g.setTop(g.bottom() + 1 - height);
    }
    if (m_resizeEdges & Qt::BottomEdge)
        g.setHeight(qBound(minSize.height(), g.height() + delta.y(), maxSize.height()));
    return g;
}

void BaseDialog::FlashTaskbarWindow(bool active)
{
    ::FlashTaskbarWindow(this, active);
}

void BaseDialog::ResetFlashCounterForTest()
{
    WidgetHelpers::FlashCounter() = 0;
}
