#pragma once

#include <QDir>
#include <QString>

/** @brief Number of threads this process runs now, as the kernel lists them. */
inline int ProcessThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
