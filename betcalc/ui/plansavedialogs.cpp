/*
 * Runs the save dialog and shows one-line messages, handing the chosen path and filter back
 * through pointers that must not be null.
 */
#include "plansavedialogs.h"

#include "doblixwidgets.h"

#include "BaseClass/dialogstartfolder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

bool PlanSaveDialogs::AskSavePath(QWidget *parent, const QString &caption, const QString &startPath,
                                  const QString &filter, QString *path, QString *selectedFilter)
{
    const QFileInfo start(startPath);
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, caption, DialogStartFolder::FileIn(start.path(), start.fileName()), filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog can be destroyed with its parent while exec runs; the QPointer is then null. As
    // after a cancel, the outputs keep their values.
    if (!dialog)
        return false;
    if (accepted) {
        *path = dialog->selectedFiles().value(0);
        *selectedFilter = dialog->selectedNameFilter();
    }
    delete dialog.data();
    return accepted;
}

void PlanSaveDialogs::ShowMessage(const QString &line)
{
    ShowPrompt(0, {line});
}
