#pragma once

#include <QMap>
#include <condition_variable>
#include <mutex>
#include <QObject>
#include <QString>
#include <thread>

class FtpManager;

/**
 * @brief Downloads application packages from the update server's FTP site
 * into a local folder, one file at a time in ascending id order, skipping
 * files whose local copy already has the expected MD5. A fetched file counts
 * only when its MD5 is the expected one (a copy that differs is removed and
 * reported failed); a checked copy is made runnable. After a failed
 * connection, log-in or change of folder every later file fails unfetched.
 *
 * The object and its FtpManager live on the thread that made it (the GUI
 * thread), where every slot and every start of a fetch runs. Its own thread
 * only takes the next queued file every 100 ms, hands its start to the owner
 * thread and repeats the running fetch's progress. That thread is a standard
 * one, joined by the destructor.
 */
class FtpFileDownLoad : public QObject
{
    Q_OBJECT

public:
    /** @brief Period of the queue loop and of its progress reports. */
    static constexpr int kLoopMs = 100;
    /** @brief Time the queue thread gets to end before destruction warns and keeps waiting. */
    static constexpr int kStopBoundMs = 2000;
    /** @brief "loginMsg.ini" key of the application account's word (user name and password alike). */
    static constexpr const char *kLoginKey = "UPDATESERVER/ApplyToolLogin";
    static constexpr const char *kDefaultLogin = "qorvTemu";

    /**
     * @brief @p ftpAddress is "ftp://" + host + "/update/ApplyTool"; a port in
     * it is used, else 21. Logs in at once and starts the queue thread.
     */
    FtpFileDownLoad(const QString &localFolder, const QString &ftpAddress, QObject *parent = nullptr);
    ~FtpFileDownLoad() override;

    /**
     * @brief Queues @p path (relative to the FTP address) under @p fileId,
     * stored as the local folder + "/" + its last section. A local copy whose
     * MD5 equals @p md5 is reported finished (true) at once instead; a fetched
     * copy counts only with that MD5 (an empty @p md5 never matches). Ignored
     * for an empty path or an id already queued or being fetched; a last
     * section that is empty, "." or ".." is reported failed.
     */
    void AddDownloadFile(int fileId, const QString &path, const QString &md5);
    /** @brief True when the file at @p localPath exists and its lower-case hex MD5 equals @p md5. */
    static bool IsFileUpToDate(const QString &localPath, const QString &md5);
    /** @brief Gives a checked copy the execute bits of those who may read it. */
    static void MakeRunnable(const QString &localPath);
    /** @brief The manager, for tests that shorten its client's time-outs. */
    FtpManager *Manager() const { return m_manager; }

signals:
    /** @brief About every 100 ms while a fetch runs, from the queue thread. */
    void FtpDownLoadDataTransferProgress(int fileId, qlonglong done, qlonglong total);
    /** @brief One report per requested file: true when it has arrived (or was current). */
    void FtpFileDownLoadFinish(int fileId, bool ok);

public slots:
    void FtpManagerDataTransferProgressSlot(int fileId, qlonglong done, qlonglong total);
    void FtpLinkResultSlot(bool failed);
    void FtpDownLoadFinishSlot(int fileId, bool ok);

private slots:
    /** @brief Starts the file the queue thread handed over (m_inFlight, m_startUrl); invoked by name, so the
     * hand-over stays under our own lock. */
    void StartPendingFile();

private:
    void run();
    void InitAllSlots();
    void DisAllSlots();
    QString LocalPathOf(const QString &remoteUrl) const;
    void StartOnOwnerThread(int fileId, const QString &remoteUrl);
    /** @brief True when fetched file @p fileId has its expected MD5 (then made runnable); else it is removed.
     */
    bool CheckFetched(int fileId);

    /** @brief Where a queued file goes and the MD5 it must have there. */
    struct Expected
    {
        QString localPath;
        QString md5;
    };

    const QString m_localFolder;
    const QString m_ftpAddress;
    FtpManager *m_manager = nullptr;
    QMap<int, Expected> m_expected; // owner thread only: the files queued or being fetched

    // Shared with the queue thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_runEnded = false; // set by run() as its last step, under m_mutex
    QMap<int, QString> m_queue;
    bool m_running = true;
    bool m_ready = true;
    int m_inFlight = -1; // id handed to the owner thread or being fetched
    QString m_startUrl;  // its remote address
    int m_pending = 0;
    int m_lastId = -1;
    qint64 m_lastDone = 0;
    qint64 m_lastTotal = 0;
    bool m_linkFailed = false;

    std::thread m_thread; // last: started once every member above is whole
};
