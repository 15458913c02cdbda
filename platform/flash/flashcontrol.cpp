#include "flashcontrol.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <atomic>

namespace {

std::atomic<bool> g_installed{true};

} // namespace

FlashControl::FlashControl(QWidget *parent) : QWidget(parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
}

FlashControl::~FlashControl() = default;

bool FlashControl::IsInstalled()
{
    return g_installed.load();
}

void FlashControl::SetInstalled(bool installed)
{
    g_installed.store(installed);
}

bool FlashControl::SetControl(const QString &classId)
{
    m_calls.append(Call{kSetControl, classId, {}});
    if (!IsInstalled()) {
        qWarning().noquote() << "Flash control" << classId << "is not installed";
        return false;
    }
    m_classId = classId;
    update();
    return true;
}

void FlashControl::SetControlProperty(const QString &name, const QVariant &value)
{
    m_calls.append(Call{kProperty, name, {value}});
}

QVariant FlashControl::DynamicCall(const QString &signature, const QVariantList &args)
{
    m_calls.append(Call{kDynamicCall, signature, args});
    if (m_classId.isEmpty())
        return QVariant();
    if (signature == QLatin1String("LoadMovie(long,string)") && args.size() == 2)
        LoadStillFrame(args.at(1).toString());
    return QVariant();
}

QString FlashControl::StillFrameFor(const QString &moviePath)
{
    const QFileInfo movie(moviePath);
    const QString suffix = movie.suffix();
    const QString stem = suffix.isEmpty() ? moviePath : moviePath.left(moviePath.size() - suffix.size() - 1);
    return stem + QStringLiteral(".png");
}

void FlashControl::LoadStillFrame(const QString &moviePath)
{
    m_framePath.clear();
    m_frame = QImage();
    const QString path = StillFrameFor(moviePath);
    QImage frame;
    if (QFileInfo(path).isFile() && frame.load(path)) {
        m_frame = frame;
        m_framePath = path;
    }
    update();
}

void FlashControl::paintEvent(QPaintEvent *)
{
    // An empty container paints nothing: whatever lies below shows through.
    if (m_classId.isEmpty())
        return;
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(rect(), QColor::fromRgba(kEmptyFill));
    else
        painter.drawImage(rect(), m_frame);
}

void FlashControl::mousePressEvent(QMouseEvent *event)
{
    // The player's own menu would open on a right press: it is swallowed here.
    event->accept();
}

void FlashControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void FlashControl::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
