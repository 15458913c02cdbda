#include "widgetanimation.h"

#include "frametimeline.h"

namespace {

constexpr int kLastFrame = 2;

} // namespace

WidgetAnimation::WidgetAnimation(QWidget *target, QWidget *parent, int periodMs)
    : QWidget(parent), m_target(target)
{
    Q_ASSERT(target);
    if (target)
        m_keptGeometry = target->geometry();
    // The frame changes twice a cycle; the thread wakes for those alone, not at 25 Hz.
    m_timeLine = new FrameTimeLine(periodMs, this);
    m_timeLine->SetFrameRange(0, kLastFrame);
}

WidgetAnimation::~WidgetAnimation()
{
    if (m_timeLine)
        m_timeLine->Stop();
    delete m_timeLine;
    m_timeLine = nullptr;
}

void WidgetAnimation::Start(int mode)
{
    if (!m_timeLine)
        return;
    m_timeLine->Stop();
    disconnect(m_timeLine, &FrameTimeLine::frameChanged, this, nullptr);
    m_mode = mode;
    if (mode == ModeBlink)
        connect(m_timeLine, &FrameTimeLine::frameChanged, this, &WidgetAnimation::WidAnimation);
    else
        connect(m_timeLine, &FrameTimeLine::frameChanged, this, &WidgetAnimation::WidItemAnimation);
    m_timeLine->Start();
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
        m_timeLine->Stop();
        return;
    }
    m_target->setVisible(frame != 0);
}

void WidgetAnimation::WidItemAnimation(int frame)
{
    if (!m_target) {
        m_timeLine->Stop();
        return;
    }
    m_target->move(m_keptGeometry.topLeft() + QPoint(frame, frame));
}

void WidgetAnimation::stopWidAnimation()
{
    if (!m_timeLine)
        return;
    m_timeLine->Stop();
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
    return m_timeLine && m_timeLine->IsRunning();
}

void WidgetAnimation::continueAnimation()
{
    if (m_timeLine)
        m_timeLine->Resume();
}
