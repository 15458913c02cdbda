#pragma once

#include "idesktopplatform.h"

#include <QList>
#include <QString>

/**
 * @brief Reads the process table from a /proc folder. The root is a
 * constructor argument, so tests read a fake table they built themselves.
 *
 * A process's program name is the file name of its "exe" link; where that
 * link cannot be read (another user's process) the first word of "cmdline",
 * and last "comm". Names are read as UTF-8, as Linux file names are in
 * practice. Entries that vanish while the table is read are skipped. An
 * entry is the user's own when its folder belongs to the effective user.
 */
class ProcProcessTable
{
public:
    static constexpr qint64 kMaxCmdlineBytes = 4096;
    static constexpr qint64 kMaxCommBytes = 64;

    explicit ProcProcessTable(const QString &root = QStringLiteral("/proc"));

    QString Root() const { return m_root; }
    /** @brief Every numeric entry of the root with a program name, ascending by id. */
    QList<ProcessEntry> Snapshot() const;
    /** @brief The program name of one process; empty when it is gone or unreadable. */
    QString ProgramName(quint32 processId) const;
    /** @brief A process id from a folder name: digits only, 1 .. INT_MAX; 0 otherwise. */
    static quint32 ParseProcessId(const QString &name);

private:
    QString m_root;
};
