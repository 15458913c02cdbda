/*
 * Wraps Qt's static file dialogs in two lambdas with no start directory given; a cancelled dialog
 * returns an empty name.
 */
#include "filedialogs.h"

#include <QFileDialog>

namespace Sievo {

FileDialogs FileDialogs::Standard()
{
    FileDialogs d;
    d.openFileName = [](QWidget *parent, const QString &caption, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    d.saveFileName = [](QWidget *parent, const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    };
    return d;
}

} // namespace Sievo
