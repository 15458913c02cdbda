#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/**
 * @brief A program folder of the test's own: a temporary folder that
 * Utility::GetAppDirPath() names while the object lives, with the picture
 * folders the rows and trees read ("images/headpic", "images/roomHeadPic",
 * "images/roomIcon", "images/lotteryPic") and "sound". The real program
 * folder comes back on destruction.
 */
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    QString Path() const { return m_dir.path(); }
    /** @brief Path of @p relative inside the folder. */
    QString FilePath(const QString &relative) const { return m_dir.filePath(relative); }
    /** @brief Writes @p bytes to @p relative, creating its folders; false on failure. */
    bool WriteFile(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};
