#include "widgetanimation.h"

#include <QTimeLine>

#include <algorithm>

namespace {

constexpr int kLastFrame = 2;
constexpr int kQtDefaultUpdateMs = 40;

} // namespace

WidgetAnimation::WidgetAnimation(QWidget *target, QWidget *parent, int periodMs)
    : QWidget(parent), m_target(target)
{
    Q_ASSERT(target);
    if (target)
        m_keptGeometry = target->geometry();
    m_timeLine = new QTimeLine(std::max(1, periodMs), this);
    m_timeLine->setFrameRange(0, kLastFrame);
    m_timeLine->setLoopCount(0);
    // Short test periods still pass through every frame.
    m_timeLine->setUpdateInterval(std::clamp(periodMs / 6, 1, kQtDefaultUpdateMs));
}

WidgetAnimation::~WidgetAnimation()
{
    if (m_timeLine)
        m_timeLine->stop();
    delete m_timeLine;
    m_timeLine = nullptr;
}

void WidgetAnimation::Start(int mode)
{
    if (!m_timeLine)
        return;
    m_timeLine->stop();
    disconnect(m_timeLine, &QTimeLine::frameChanged, this, nullptr);
    m_mode = mode;
    if (mode == ModeBlink)
        connect(m_timeLine, &QTimeLine::frameChanged, this, &WidgetAnimation::WidAnimation);
    else
        connect(m_timeLine, &QTimeLine::frameChanged, this, &WidgetAnimation::WidItemAnimation);
    m_timeLine->start();
}

void WidgetAnimation::startWidAnimation()
{
    Start(ModeBlink);
}

void WidgetAnimation::startWidItemAnimation()
{
    Start(ModeJiggle);
}

void WidgetAnimation::WidAnimation(int frame)
{
    if (!m_target) {
        m_timeLine->stop();
        return;
    }
    m_target->setVisible(frame != 0);
}

void WidgetAnimation::WidItemAnimation(int frame)
{
    if (!m_target) {
        m_timeLine->stop();
        return;
    }
    m_target->move(m_keptGeometry.topLeft() + QPoint(frame, frame));
}

void WidgetAnimation::stopWidAnimation()
{
    if (!m_timeLine)
        return;
    m_timeLine->stop();
    if (!m_target)
        return;
    // A blinking row ends visible, a jiggling head in its place.
    if (m_mode == ModeBlink)
        m_target->show();
    else
        m_target->move(m_keptGeometry.topLeft());
}

bool WidgetAnimation::getAnimationIsRuning()
{
    return m_timeLine && m_timeLine->state() == QTimeLine::Running;
}

void WidgetAnimation::continueAnimation()
{
    if (m_timeLine)
        m_timeLine->resume();
}
