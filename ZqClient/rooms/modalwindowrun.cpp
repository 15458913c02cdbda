#include "modalwindowrun.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char kRunningProperty[] = "zqModalRunning";

// Ends the loop once the window is hidden; a close hides the window too. A
// minimised window gets a spontaneous hide and keeps running.
class HideWatch : public QObject
{
public:
    explicit HideWatch(QEventLoop *loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

} // namespace

bool RunWindowModal(QWidget *window)
{
    if (!window || window->property(kRunningProperty).toBool())
        return false;
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatch watch(&loop);
    window->setProperty(kRunningProperty, true);
    window->installEventFilter(&watch);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window may have been deleted while the loop ran.
    if (guard) {
        guard->removeEventFilter(&watch);
        guard->setProperty(kRunningProperty, false);
    }
    return true;
}
