#include "cpromptdlg.h"
#include "ipromptrunner.h"

#include "core/brimlestartup.h"

#include <QDialog>
#include <QMenu>

int IPromptRunner::RunDialog(QDialog &dialog)
{
    return dialog.exec();
}

QAction *IPromptRunner::RunMenu(QMenu &menu, const QPoint &at)
{
    return menu.exec(at);
}

int IPromptRunner::ShowTopPrompt(const QString &title, const QString &text, int kind)
{
    return ShowPrompt(title, text, kind);
}

namespace {

int RunPromptDialog(const QString &title, const QString &text, int kind, bool onTop)
{
    CPromptDlg dialog;
    dialog.SetPromptInfo(title, text, kind);
    if (onTop)
        dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    dialog.activateWindow();
    dialog.setFocus(Qt::OtherFocusReason);
    return dialog.exec();
}

} // namespace

int DialogPromptRunner::ShowPrompt(const QString &title, const QString &text, int kind)
{
    return RunPromptDialog(title, text, kind, false);
}

int DialogPromptRunner::ShowTopPrompt(const QString &title, const QString &text, int kind)
{
    return RunPromptDialog(title, text, kind, true);
}

DialogPromptRunner &DialogPromptRunner::Instance()
{
    static DialogPromptRunner runner;
    return runner;
}

int ShowCrashPrompt(IPromptRunner &prompts)
{
    return prompts.ShowPrompt(QString::fromUtf8(BrimleStartup::kCrashPromptTitle),
                              QString::fromUtf8(BrimleStartup::kCrashPromptText), 6);
}
