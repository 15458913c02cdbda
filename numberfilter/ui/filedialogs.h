#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Sievo {

/**
 * @brief The file dialogs Sievo's windows ask through, so that tests choose
 * the path (or a cancel, an empty name) without a native dialog.
 */
struct FileDialogs
{
    using Ask = std::function<QString(QWidget *parent, const QString &caption, const QString &filter)>;

    Ask openFileName;
    Ask saveFileName;

    /** @brief The standard Qt open and save dialogs. */
    static FileDialogs Standard();
};

} // namespace Sievo
