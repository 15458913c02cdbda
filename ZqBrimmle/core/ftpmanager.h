#pragma once

#include <condition_variable>
#include <mutex>
#include <QObject>
#include <QString>
#include <thread>

class FtpClient;
class QFile;

/** @brief Out-argument of FtpManager::FtpDownLoadFile. */
enum FileGetResult
{
    FileGetRefused = 0,
    FileGetStarted = 1,
};

/**
 * @brief One FTP session of the application package downloader: logs in
 * and fetches one file at a time into a local path.
 *
 * The object and its FtpClient live on the thread that made it (the GUI
 * thread), where the commands run and the client reports. Its own thread
 * only repeats the progress of the running fetch every 10 ms. That thread is
 * a standard one, joined by the destructor, so the object is never freed
 * while the thread still reads it.
 */
class FtpManager : public QObject
{
    Q_OBJECT

public:
    /** @brief Period of the progress reports while a fetch runs. */
    static constexpr int kProgressMs = 10;
    /** @brief Wait of the idle thread between looks. */
    static constexpr int kIdleMs = 100;
    /** @brief Time the thread gets to end before destruction warns and keeps waiting. */
    static constexpr int kStopBoundMs = 2000;

    explicit FtpManager(QObject *parent = nullptr);
    ~FtpManager() override;

    /**
     * @brief Queues connect (@p url's host, @p port), log-in and change into
     * @p url's path. False for an empty url or port 0 (logged "MemberVariable
     * point or Value is null") and for a url that is not ftp.
     */
    bool FtpLoginManager(const QString &url, unsigned short port, const QString &user,
                         const QString &password);
    /** @brief The text as GBK bytes, one character per byte, as they go on the wire. */
    static QString DownLoadSpecialEncoding(const QString &text);
    /** @brief The client, for tests that shorten its time-outs. */
    FtpClient *Client() const { return m_ftp; }

public slots:
    /**
     * @brief Starts fetching @p remoteUrl's path into @p localPath (replaced).
     * @p result is FileGetStarted, or FileGetRefused while a fetch runs, when
     * GBK cannot carry the path or when the local file cannot be created.
     */
    void FtpDownLoadFile(int fileId, const QString &remoteUrl, const QString &localPath,
                         FileGetResult &result);
    void FtpCommandFinished(int id, bool error);
    void FtpDataTransferProgress(qint64 done, qint64 total);
    void FtpDone(bool error);

signals:
    /** @brief Emitted with true when the connection, the log-in or the change of folder failed. */
    void FtpLinkResult(bool failed);
    void FtpManagerDataTransferProgress(int fileId, qlonglong done, qlonglong total);
    void FtpDownLoadFinish(int fileId, bool ok);

private:
    void run();
    void EndFetch(bool ok);

    FtpClient *m_ftp = nullptr;
    QFile *m_file = nullptr;
    int m_getId = 0;

    // Shared with the progress thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_runEnded = false; // set by run() as its last step, under m_mutex
    bool m_running = true;
    bool m_busy = false;
    int m_fileId = -1;
    qint64 m_done = 0;
    qint64 m_total = 0;

    std::thread m_thread; // last: started once every member above is whole
};
