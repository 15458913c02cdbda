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

int DialogPromptRunner::ShowPrompt(const QString &title, const QString &text, int kind)
{
    CPromptDlg dialog;
    dialog.SetPromptInfo(title, text, kind);
    dialog.activateWindow();
    dialog.setFocus(Qt::OtherFocusReason);
    return dialog.exec();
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
