#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

/**
 * @brief A received file while it arrives: written under a temporary name in
 * its folder and renamed to its own name only by Commit(), once the caller
 * has checked that it is whole. Discard(), or the destructor of a file not
 * committed, removes the temporary file, so a transfer that breaks off never
 * leaves a partial file under the name the user will open; an earlier file
 * of that name stays as it was until the rename replaces it.
 */
class CPartialFile
{
public:
    CPartialFile();
    ~CPartialFile();
    CPartialFile(const CPartialFile &) = delete;
    CPartialFile &operator=(const CPartialFile &) = delete;

    /**
     * @brief Starts "folder/name" (the folder is created). False for a name
     * that is not plain, or an existing entry of that name that leads out of
     * the folder (a link).
     */
    bool Open(const QString &folder, const QByteArray &name);
    bool IsOpen() const;
    /** @brief Appends @p length bytes; the count written. */
    qint64 Write(const char *data, qint64 length);
    /** @brief Flushes and renames the file to its own name; false (with a log line) when that fails. */
    bool Commit();
    /** @brief Drops what was written; nothing remains under either name. */
    void Discard();
    /** @brief The file's own name, with its folder. */
    QString FinalPath() const { return m_path; }

private:
    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
};
