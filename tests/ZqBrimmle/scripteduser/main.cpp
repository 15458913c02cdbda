// ZqBrimle's whole program (the same Run as the shipped one) with a user
// inside who takes orders on standard input, one per line, and says what he
// saw on standard output, one line each:
//   leave   presses btnSysMenu, picks "退出该群" in the menu and answers OK
//   cancel  the same, answering Cancel
//   report  "report: shown" or "report: hidden" for the room window
// A child-process test drives the room as a user would, through the real
// menu and prompt, where the shipped program cannot be driven without a
// display.
#include "ui/brimleapp.h"
#include "ui/cpromptdlg.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kLeaveEntry = QStringLiteral("退出该群");

void Say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

ZqBrimle::MainWindow *RoomWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = top->findChild<ZqBrimle::MainWindow *>())
            return window;
    return nullptr;
}

class User : public QObject
{
public:
    explicit User(QObject *parent) : QObject(parent), m_orders(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_orders, &QSocketNotifier::activated, this, &User::ReadOrders);
        // The menu and the prompt run their own event loops; this timer looks for them from inside.
        m_look.setInterval(20);
        connect(&m_look, &QTimer::timeout, this, &User::Look);
    }

private:
    enum class Step
    {
        None,
        Menu,
        Prompt
    };

    void ReadOrders()
    {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_orders.setEnabled(false); // the test closed its end
            return;
        }
        m_pending.append(buffer, int(got));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray order = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            Obey(order);
        }
    }

    void Obey(const QByteArray &order)
    {
        ZqBrimle::MainWindow *window = RoomWindow();
        if (order == "report") {
            Say(window && window->isVisible() ? QStringLiteral("report: shown")
                                              : QStringLiteral("report: hidden"));
            return;
        }
        if (order != "leave" && order != "cancel") {
            Say(QStringLiteral("unknown order: ") + QString::fromUtf8(order));
            return;
        }
        auto *button = window ? window->findChild<QPushButton *>(QStringLiteral("btnSysMenu")) : nullptr;
        if (!button) {
            Say(QStringLiteral("no system menu button"));
            return;
        }
        m_confirm = order == "leave";
        m_step = Step::Menu;
        m_look.start();
        // The click runs the menu's loop: it must not block the order reader's own call.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    void Look()
    {
        if (m_step == Step::Menu) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *leave = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == kLeaveEntry)
                    leave = action;
            if (!leave) {
                Say(QStringLiteral("no leave entry in the menu"));
                m_step = Step::None;
                m_look.stop();
                menu->close();
                return;
            }
            m_step = Step::Prompt;
            menu->setActiveAction(leave);
            // The entry's slot runs the prompt's loop: it goes from a call of its own.
            QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
            return;
        }
        if (m_step == Step::Prompt) {
            auto *prompt = qobject_cast<CPromptDlg *>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            auto *title = prompt->findChild<QLabel *>(QStringLiteral("labTitle"));
            auto *text = prompt->findChild<QLabel *>(QStringLiteral("labText"));
            Say(QStringLiteral("prompt: %1|%2")
                    .arg(title ? title->text() : QString(), text ? text->text() : QString()));
            auto *button = prompt->findChild<QPushButton *>(m_confirm ? QStringLiteral("btnOk")
                                                                      : QStringLiteral("btnCancle"));
            m_step = Step::None;
            m_look.stop();
            if (button)
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            Say(m_confirm ? QStringLiteral("answered: ok") : QStringLiteral("answered: cancel"));
        }
    }

    QSocketNotifier m_orders;
    QTimer m_look;
    QByteArray m_pending;
    Step m_step = Step::None;
    bool m_confirm = true;
};

void StartUser()
{
    new User(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartUser)

int main(int argc, char *argv[])
{
    return BrimleApp::Run(argc, argv);
}
