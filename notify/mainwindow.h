#pragma once

#include "cornerpopupplace.h"

#include <QMainWindow>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QPaintEvent;
class QPropertyAnimation;
class QTimer;

namespace Ui {
class MainWindow;
}

/**
 * @brief ZqNotify's pop-up: a frameless 340 x 240 notice that slides up at
 * the bottom right of the available desktop area, stays for a while (or until
 * a close button is clicked), slides down and ends the event loop.
 */
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /** @brief Time the notice stays before it slides out by itself. */
    static constexpr int kShowMs = 10000;
    /** @brief Length of each slide. */
    static constexpr int kSlideMs = 500;

    /**
     * @brief Builds the form at the fixed @p size and places the window at
     * its hidden start position. @p availableArea gives the desktop area the
     * pop-up keeps to; by default the primary screen's available geometry.
     */
    explicit MainWindow(const QSize &size, QWidget *parent = nullptr,
                        std::function<QRect()> availableArea = {});
    ~MainWindow() override;

    /** @brief Applies a style-sheet file read whole as UTF-8; an empty path does nothing. */
    void loadStyleSheet(const QString &path);
    /** @brief Fills the notice page with the two texts and starts the slide-in. */
    void showMessage(const QString &userName, const QString &groupText);
    /** @brief Slide-in towards the shown position and start of the auto-close timer. */
    void showAnimation();

    /** @brief Hidden, shown and gone positions for the current available area. */
    QPoint StartPosition() const;
    QPoint ShownPosition() const;
    QPoint GonePosition() const;

    /** @brief The running slide, none before the first slide-in and after the end. */
    QPropertyAnimation *Animation() const { return m_animation; }
    /** @brief The auto-close timer, none before the slide-in and after the end. */
    QTimer *Timer() const { return m_timer; }

    /**
     * @brief What ends the event loop (by default QCoreApplication::quit);
     * tests count the ends with their own.
     */
    void SetQuitHandler(std::function<void()> quit) { m_place.SetQuitHandler(std::move(quit)); }

public slots:
    void closeAnimation();
    void clearAll();
    void CloseByUser();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWindow();

    Ui::MainWindow *m_form;
    CornerPopupPlace m_place;
    QPropertyAnimation *m_animation = nullptr;
    QTimer *m_timer = nullptr;
    // A released slide is kept here until the window goes, because clearAll
    // runs while that animation is still delivering its finished signal.
    std::unique_ptr<QPropertyAnimation> m_released;
};
