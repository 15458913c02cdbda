#pragma once

#include <QStandardPaths>
#include <QString>

/**
 * @brief Where every file dialog of the suite opens: always a folder that
 * exists. Given a folder that does not, a file dialog types its name into
 * the name box and refuses the user's choice, so a missing folder gives way
 * to the home folder.
 */
namespace DialogStartFolder {

/** @brief @p folder when it is an existing folder, else the home folder. */
QString Existing(const QString &folder);

/** @brief The first folder of the standard @p location when it exists, else the home folder. */
QString Of(QStandardPaths::StandardLocation location);

/** @brief @p fileName proposed in Existing(@p folder). */
QString FileIn(const QString &folder, const QString &fileName);

} // namespace DialogStartFolder
