#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/**
 * @brief Runs ftppeer.py (Debian's pyftpdlib) on loopback over a folder of
 * the test's own: the update server's FTP site with "update/resource/..."
 * for the anonymous user and "update/ApplyTool/..." for the application
 * account. The process ends with the object.
 */
class FtpPeerProcess
{
public:
    /** @brief @p root is the folder served; @p options are further ftppeer.py arguments. */
    explicit FtpPeerProcess(const QString &root, const QStringList &options = QStringList());
    ~FtpPeerProcess();
    FtpPeerProcess(const FtpPeerProcess &) = delete;
    FtpPeerProcess &operator=(const FtpPeerProcess &) = delete;

    /** @brief Starts the server and waits (up to 30 s) until it listens; false when it did not. */
    bool Start();
    void Stop();
    quint16 Port() const { return m_port; }
    /** @brief The paths the server was asked to RETR, in order (decoded, as "/update/..."). */
    QStringList Retrs() const;
    /** @brief What the server printed, for a failing test's message. */
    QString Output();

    /** @brief Writes @p bytes to @p relative under @p root, creating folders; false on failure. */
    static bool PutFile(const QString &root, const QString &relative, const QByteArray &bytes);

private:
    QString m_root;
    QStringList m_options;
    QTemporaryDir m_work;
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_output;
};
