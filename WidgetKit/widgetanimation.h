#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class FrameTimeLine;

/**
 * @brief The animation of one widget: a blink (the widget hidden and shown)
 * or a jiggle (the widget moved by up to 2 px). Never shown itself.
 *
 * The target is watched, not owned: when it goes away the animation stops at
 * its next frame and stopping it touches nothing.
 */
class WidgetAnimation : public QWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        ModeBlink = 0,
        ModeJiggle = 1
    };
    /** @brief Length of one blink or jiggle cycle (three frames). */
    static constexpr int kDefaultPeriodMs = 1000;

    /** @brief Keeps @p target and its current geometry; @p target must not be null. */
    explicit WidgetAnimation(QWidget *target, QWidget *parent = nullptr, int periodMs = kDefaultPeriodMs);
    ~WidgetAnimation() override;

    QWidget *Target() const { return m_target.data(); }
    int Mode() const { return m_mode; }
    /** @brief The target's geometry when the animation was made. */
    QRect KeptGeometry() const { return m_keptGeometry; }

public slots:
    void stopWidAnimation();
    /** @brief Starts the blink. */
    void startWidAnimation();
    /** @brief Starts the jiggle. */
    void startWidItemAnimation();
    /** @brief Blink frame: 0 hides the target, 1 and 2 show it. */
    void WidAnimation(int frame);
    /** @brief Jiggle frame: the target at the kept top-left plus (frame, frame). */
    void WidItemAnimation(int frame);
    bool getAnimationIsRuning();
    void continueAnimation();

private:
    void Start(int mode);

    QPointer<QWidget> m_target;
    FrameTimeLine *m_timeLine = nullptr;
    QRect m_keptGeometry;
    int m_mode = ModeBlink;
};
