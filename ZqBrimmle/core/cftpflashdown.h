#pragma once

#include "myftpnetwork.h"
#include "parseflashlistxml.h"

#include "BaseClass/cbasethread.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QStringList>

#include <functional>

/**
 * @brief Keeps the files of a Flash package complete: checks them against
 * the package's manifest (program folder + "/Flash%1.xml") by MD5 and
 * fetches a whole package by anonymous FTP from the update server's
 * "resource" folder into program folder + "/resource/", one file at a time.
 *
 * The object and its FTP client live on the GUI thread, where every slot,
 * check and start of a transfer runs; the worker thread only watches the
 * queue and hands each start to the GUI thread. A fetched file counts only
 * once its MD5 matches the manifest; one that differs is removed. A package
 * that fails (a start that fails, a file that ends in error or differs from
 * its checksum, a lost session) ends once nothing is in flight, with one
 * FileDownError in place of FileDownFinish, so a later check and
 * SetDownFlashId fetch it again; a package accepted while the session is
 * down logs in again first.
 */
class CFtpFlashDown : public QObject, public CBaseThread
{
    Q_OBJECT

public:
    /** @brief Worker's wait while the queue is empty. */
    static constexpr int kIdleMs = 100;
    /** @brief Worker's wait between looks while a package is fetched. */
    static constexpr int kBusyMs = 5;
    /** @brief Settings of "loginMsg.ini" and their defaults. */
    static constexpr const char *kHostKey = "UPDATESERVER/host";
    static constexpr const char *kPortKey = "UPDATESERVER/port";
    static constexpr const char *kFolderKey = "UPDATESERVER/folder";
    static constexpr const char *kFusKey = "UPDATESERVER/FUS";
    static constexpr int kDefaultPort = 21;
    static constexpr const char *kDefaultFolder = "update";

    /**
     * @brief Looks up @p name and calls @p answer once, on @p context's
     * thread, with the addresses' texts and whether the lookup succeeded.
     * Never blocks the caller.
     */
    using Resolver = std::function<void(const QString &name, QObject *context,
                                        std::function<void(const QStringList &addresses, bool ok)> answer)>;

    explicit CFtpFlashDown(QObject *parent = nullptr);
    ~CFtpFlashDown() override;

    /** @brief Replaces the host-name lookup (default QHostInfo::lookupHost). */
    void SetResolver(Resolver resolver) { m_resolver = std::move(resolver); }

    /**
     * @brief Reads the "UPDATESERVER" settings and chooses the address to
     * use. With FUS 1 the host name is looked up first: true once the lookup
     * started, and a LoginFtp asked for meanwhile runs when the answer comes.
     * False, logged "Get FtpSever Info Fail", without "loginMsg.ini".
     */
    bool GetFtpSeverInfo();
    /** @brief Starts the lookup of the first address's name; false (logged "IPList is Empty") without one. */
    bool HandleAnalysisFtpSeverIP();
    /** @brief Starts connection, anonymous log-in and change into "/" + folder + "/resource/". */
    bool LoginFtp();
    /** @brief True when every file of package @p flashId's manifest has its MD5 (or there is no manifest). */
    bool CheckFlashFiles(int flashId);
    /** @brief Starts fetching package @p flashId; refused unless it was just checked and nothing is under
     * way. */
    bool SetDownFlashId(int flashId);

    /** @brief The FTP client, for tests that shorten its time-outs. */
    MyFtpNetWork *Ftp() const { return m_ftp; }
    /** @brief The server address in use. */
    QString CurrentAddress() const { return m_address; }
    /** @brief The server port in use. */
    int Port() const { return m_port; }
    /** @brief True while a file's start has been handed over or its transfer runs. */
    bool FileInFlight() const;

signals:
    /** @brief The package is complete. */
    void FileDownFinish();
    /** @brief Percentage of the package's bytes so far (at most 99 once the manifest's total is overrun). */
    void FileDownCurSize(int percent);
    /**
     * @brief A package ended incomplete, with the first failure: the result of
     * a start that failed, 5 for a file that failed or differs from its
     * checksum, 0 or 2 for a lost session, 3 when no server accepts the log-in
     * (also without a package).
     */
    void FileDownError(FTP_RESULT result);

public slots:
    void CurFileDownFinish(const QString &path, bool error);
    void HasFinishedSize(ulong bytes);
    void CurHadDownSize(ulong bytes);
    void GetInitFtpSeverState(FTP_RESULT result);

protected:
    int Run() override;

private slots:
    /** @brief Starts the file the worker handed over (m_startPath); invoked by name, so the hand-over
     * stays under our own lock. */
    void StartPendingFile();

private:
    QString ManifestPath(int flashId) const;
    /** @brief Program folder + "/resource/" + @p key. */
    static QString LocalPath(const QString &key);
    /** @brief True when the file of manifest entry @p key has the entry's MD5; an empty checksum never
     * matches. */
    static bool FileMatches(const QString &key, const FlashFileRecord &record);
    bool CompareFiles(const QMap<QString, FlashFileRecord> &files) const;
    /** @brief A fetched file stays only when it matches its manifest entry; else it is removed (logged). */
    bool KeepFetchedFile(const QString &path);
    /** @brief Notes why the package cannot complete; the first reason counts. */
    void MarkFailed(FTP_RESULT why);
    void StartOnOwnerThread(const QString &path);
    void OnLookup(const QStringList &addresses, bool ok);
    /** @brief After a lost session: the package goes no further. */
    void AbandonPackage(FTP_RESULT why);
    /** @brief Ends the package once nothing is queued or in flight: complete, or failed (FileDownError).
     */
    void EndPackageIfDone();
    /** @brief While a log-in runs the worker starts no transfer: a fetch queued behind it would fail with
     * it. */
    void SetLoginUnderWay(bool underWay);

    MyFtpNetWork *m_ftp = nullptr;
    Resolver m_resolver;

    // Shared with the worker thread.
    mutable std::mutex m_mutex;
    QStringList m_queue;
    bool m_inFlight = false;
    QString m_startPath; // the file handed to the GUI thread to start
    int m_state = FTP_NOT_READY;
    bool m_loginUnderWay = false;

    // GUI thread only.
    static constexpr int kNoFailure = -1;
    int m_currentId = -1;
    int m_downId = -1; // the package being fetched
    QMap<QString, FlashFileRecord> m_downList;
    QMap<QString, FlashFileRecord> m_checkList;
    quint32 m_total = 0;
    bool m_allBytes = false;
    bool m_underWay = false;
    int m_failure = kNoFailure; // an FTP_RESULT once the package cannot complete
    QString m_folder = QLatin1String(kDefaultFolder);
    QStringList m_addresses;
    int m_port = kDefaultPort;
    QString m_address;
    bool m_lookupPending = false;
    bool m_loginWanted = false;
};
