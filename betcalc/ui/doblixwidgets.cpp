/*
 * Registers the embedded resources once per process and shows messages as modal dialogs.
 */
#include "doblixwidgets.h"

#include "promptdialog.h"

#include <QPointer>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitDoblixResourceFile()
{
    Q_INIT_RESOURCE(doblix);
}

namespace Doblix {

void InitResources()
{
    static const bool done = (InitDoblixResourceFile(), true);
    Q_UNUSED(done)
}

} // namespace Doblix

void ShowPrompt(int kind, const QStringList &lines)
{
    // The guard turns null if the dialog is destroyed during exec(); the delete below is then a
    // no-op.
    QPointer<PromptDialog> dialog = new PromptDialog(kind, nullptr);
    dialog->SetContent(lines);
    dialog->exec();
    delete dialog.data();
}
