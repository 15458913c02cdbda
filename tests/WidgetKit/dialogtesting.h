#pragma once

// Test support shared by the widget-kit tests: a recording owner and a way
// to act on a dialog while its exec() runs.

#include "iwidgetkitowner.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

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
 * the action usually refers to the finished test's locals.
 */
template <typename T> void WhenShown(std::function<void(T *)> action, int timeoutMs = 5000)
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
}

/** @brief Object names and texts of the dialog's buttons that are shown, in layout order. */
inline QStringList ShownButtons(QWidget *dialog)
{
    QStringList out;
    // Children come in creation order, which is the order of the button row.
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isVisibleTo(dialog) && !button->text().isEmpty())
            out << button->objectName() + QLatin1Char('=') + button->text();
    }
    return out;
}

/** @brief The text the dialog's web view shows. */
inline QString ShownText(QWidget *dialog, const char *viewName)
{
    auto *view = dialog->findChild<QWebView *>(QLatin1String(viewName));
    return view ? view->page()->mainFrame()->toPlainText().trimmed() : QStringLiteral("<no view>");
}
