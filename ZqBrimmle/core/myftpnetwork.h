#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

class FtpClient;
class QFile;

/** @brief Outcome of the resource download client's steps. */
enum FTP_RESULT
{
    FTP_CONNECT_FAIL = 0, ///< connecting to the server failed
    FTP_LOGIN_FAIL = 1,   ///< the log-in failed
    FTP_CD_FAIL = 2,      ///< changing into the URL's folder failed
    FTP_NOT_READY = 3,    ///< no client, or the state is not ready
    FTP_FILE_FAIL = 5,    ///< the local file cannot be created (or the name is refused)
    FTP_DOWN_START = 6,   ///< the download has started
    FTP_READY = 7,        ///< ready; the connect, log-in or folder change succeeded
};
Q_DECLARE_METATYPE(FTP_RESULT)

/**
 * @brief The FTP client of the Flash package downloader: logs in from a URL
 * and fetches one file at a time into the program folder + "/resource/",
 * adding up the bytes of a batch of files.
 *
 * Lives on one thread (the GUI thread): its FtpClient's signals arrive there.
 */
class MyFtpNetWork : public QObject
{
    Q_OBJECT

public:
    explicit MyFtpNetWork(QObject *parent = nullptr);
    ~MyFtpNetWork() override;

    /**
     * @brief Queues connect, log-in (the URL's user and password) and change
     * into the URL's path; each reports through InitFtpSever. False, logged
     * "Ftp Login Url Error, strUrl=", for a URL that is invalid or not ftp.
     */
    bool LoginFtpSever(const QUrl &url);
    /**
     * @brief Starts fetching @p name (relative to the server's current
     * folder) into the program folder + "/resource/" + @p name.
     * @return 6 when started; 3 when not ready; 5 when the name is refused
     * (unsafe, or GBK cannot carry it) or the local file cannot be created
     * (nothing is sent and no file is made then). The first and
     * third arguments are not used.
     */
    FTP_RESULT StartFileDown(const QString &, const QString &name, int);
    /** @brief The number of bytes the whole batch is to bring. */
    void SetDownFlag(int total);
    /** @brief Forgets the current download (its partial file is removed) and both counters; state ready. */
    void ResetDownLoad();

    /**
     * @brief Program folder + "/resource/" + @p name, its folder created;
     * empty (logged) when @p name is not a safe relative name or the folder
     * would lie outside "resource/".
     */
    QString MakeLocalPath(const QString &name);
    /** @brief The name as GBK bytes, one character per byte: the form the server gets. */
    QString ToSpecialEncoding(const QString &name);
    /** @brief Back from ToSpecialEncoding: the low byte of each character, read as GBK. */
    QString FromSpecialEncoding(const QString &text);

    FTP_RESULT State() const { return m_state; }
    /** @brief True once connect, log-in and change of folder succeeded, while the connection stays up. */
    bool IsLoggedIn() const;
    /** @brief The client, for tests that shorten its time-outs. */
    FtpClient *Client() const { return m_ftp; }

signals:
    /** @brief A fetch ended; @p error true when it failed (its partial file is gone). */
    void FileDownFinish(const QString &name, bool error);
    /** @brief The batch's bytes so far. */
    void CurFileSize(ulong bytes);
    /** @brief The batch reached its expected total. */
    void AllFileFinish(ulong bytes);
    /** @brief After each connect, log-in and folder change: 7, or 0, 1, 2 when it failed. */
    void InitFtpSever(FTP_RESULT result);

public slots:
    void MyFtpCommandFinished(int id, bool error);
    void MyFtpDataTransferProgress(qint64 done, qint64 total);

private:
    struct Retired
    {
        int getId = 0;
        QFile *file = nullptr;
    };

    void FileFinished(bool error);
    /** @brief Takes the current file off its fetch: removed from disk, closed once its fetch ends. */
    void RetireCurrentFile();
    void CloseRetired(int getId);

    FtpClient *m_ftp = nullptr;
    QFile *m_file = nullptr;
    int m_getId = 0;
    quint32 m_expectedTotal = 0;
    quint32 m_finishedBytes = 0;
    QString m_remoteName;
    FTP_RESULT m_state = FTP_READY;
    bool m_loggedIn = false;
    QList<Retired> m_retired;
};
