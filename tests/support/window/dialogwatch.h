#pragma once

// Acting on windows while a handler's exec() runs: a recording owner of the
// widget kit, a watch that acts on a dialog once it is shown (also from
// inside a nested exec()), and a runner for handlers that own an exec().

#include "iwidgetkitowner.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class RecordingOwner : public IWidgetKitOwner
{
public:
    int status = kStatusOffline;
    QString headPic;
    bool recodCloseState = true;
    bool minTray = true;
    int writes = 0;

    int OnlineStatus() const override { return status; }
    QString HeadPicPath() const override { return headPic; }
    bool GetIsRecodCloseState() override { return recodCloseState; }
    bool GetIsMinTray() override { return minTray; }
    void SetIsRecodCloseState(bool on) override { recodCloseState = on; }
    void SetIsMinTray(bool on) override { minTray = on; }
    bool WriteConfig() override
    {
        ++writes;
        return true;
    }
};

/**
 * Runs @p action on the first shown top-level dialog of type T once it
 * appears (polling, so it also works from inside a nested exec()). Gives up
 * after @p timeoutMs of wall time and closes whatever dialog is open, so a
 * test never hangs. The watch belongs to the test function (and data row)
 * that started it: once another one runs it ends without acting, because
 * the action usually refers to the finished test's locals. Returns the
 * watch, gone once it has acted or given up.
 */
template <typename T> QPointer<QTimer> WhenShown(std::function<void(T *)> action, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    const QByteArray owner = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, started, timeoutMs, owner]() {
        const auto finish = [timer]() {
            timer->stop();
            timer->deleteLater();
        };
        if (owner != QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag()) {
            finish();
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            T *dialog = qobject_cast<T *>(widget);
            if (dialog && dialog->isVisible()) {
                finish();
                action(dialog);
                return;
            }
        }
        if (started->elapsed() > timeoutMs) {
            finish();
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start();
    return timer;
}

/**
 * Runs @p handler, which opens a dialog of type T with exec() and returns
 * once it is closed; @p onShown acts on the dialog while that exec() runs and
 * must close it. True when the dialog was shown and acted on; false when the
 * handler returned without showing one, or the watch gave up after
 * @p timeoutMs and closed it. The watch ends with the handler, so it never
 * acts on a later dialog.
 */
template <typename T>
bool RunHandlerExec(const std::function<void()> &handler, std::function<void(T *)> onShown,
                    int timeoutMs = 5000)
{
    auto acted = std::make_shared<bool>(false);
    QPointer<QTimer> watch = WhenShown<T>(
        [acted, onShown](T *dialog) {
            *acted = true;
            onShown(dialog);
        },
        timeoutMs);
    handler();
    if (watch) {
        watch->stop();
        watch->deleteLater();
    }
    return *acted;
}
