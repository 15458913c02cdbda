#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class IMChatSch;
class SingleLoginLock;
class SQLiteOper;

/** @brief What the typed account text is. */
enum enumAccountType
{
    AccountZqNo = 0,
    AccountEmail = 1,
    AccountPhone = 2,
};

/** @brief The login protocol's periods. */
struct LoginSessionTiming
{
    /** @brief Period of the time-out's count; an answer is taken when it arrives, not at a tick. */
    int pollMs = 100;
    /** @brief Poll ticks without an answer after which an attempt times out (15 s). */
    int timeoutTicks = 150;
    /** @brief Pause between the requests that follow a successful login. */
    int requestDelayMs = 100;
};

/**
 * @brief One login of the client: the two-step authentication through the
 * link scheduler, the single-login lock, and on success the logged-in user's
 * record, the stored account row, the per-user folders and databases and the
 * paced first requests of the session.
 *
 * An attempt ends in exactly one of succeeded() or failed(text); every failure
 * stops the poll and the paced requests first. Answers reach the session
 * through its mailbox (window code 1, empty key), taken as the scheduler
 * reports their arrival; the poll ticks every pollMs only to count the
 * time-out. An accepted answer is announced with answerAccepted() before the
 * paced requests of the session follow; those are timer steps, so the GUI
 * thread never waits. Lives on the GUI thread.
 */
class LoginSession : public QObject
{
    Q_OBJECT

public:
    using Timing = LoginSessionTiming;

    /** @brief Window code of the login mailbox. */
    static constexpr unsigned kWindowCode = 1;

    static constexpr const char *kAlreadyLoggedInText = "提示：该账号已经登录！";
    static constexpr const char *kTimeoutText = "提示： 登录超时！";
    static constexpr const char *kCancelledText = "提示： 登录已取消！";
    static constexpr const char *kLinkBrokenText = "和服务器连接异常,请重新登录！";
    static constexpr const char *kWrongAnswerText = "提示： 登录应答有误,请重新登录！";

    /** @brief What the user typed and chose for one attempt. */
    struct Attempt
    {
        QString account;
        QString password;
        bool rememberPwd = false;
        bool autoLogin = false;
    };

    explicit LoginSession(QObject *parent = nullptr, Timing timing = Timing());
    ~LoginSession() override;

    void SetTiming(const Timing &timing) { m_timing = timing; }
    const Timing &GetTiming() const { return m_timing; }
    /** @brief Lends the process's single-login lock (kept only when not null; owned by main). */
    void SetSingleLoginLock(SingleLoginLock *lock);

    /** @brief Account type of @p account; linear in its length, whatever it holds. */
    static enumAccountType JudegeAccoutType(const QString &account);
    /** @brief MD5 of the password's GBK bytes as upper-case hex, as a Chinese Windows client sent it. */
    static QString PasswordDigest(const QString &password);
    /** @brief The account id stored for an e-mail or phone login; the account itself for an id. */
    static QString GetZqIdFromDB(enumAccountType type, const QString &account);
    /** @brief The account's key for the lock and the remembered rows: its stored id, else the account. */
    static QString AccountKey(enumAccountType type, const QString &account);

    /**
     * @brief Starts an attempt: takes the account's lock, creates the links
     * when needed, asks for the connection and polls. A lock held by another
     * client ends it at once with failed().
     */
    void Start(const Attempt &attempt);
    /** @brief The user gave up: the running attempt ends at once with the cancelled text. */
    void Cancel();
    /** @brief Ends the running attempt without a signal (the window goes). */
    void Abort();
    bool IsRunning() const { return m_running; }
    /** @brief The account as sent: e-mail addresses in lower case. */
    QString Account() const { return m_account; }
    enumAccountType AccountType() const { return m_accountType; }
    /** @brief Poll ticks of the running attempt. */
    int Ticks() const { return m_ticks; }

    bool CheckSingleLogin(const QString &key);
    void HandleAuthConnectResp(const QByteArray &body);
    void HandleAuthLoginResp(const QByteArray &body);
    /** @brief Stores the logged-in account's row in the login database (answer body @p body). */
    void SaveLoginInfo(const QByteArray &body);
    /** @brief The per-user folders for received files, images and temporary files. */
    void MakeUserFolders();
    /** @brief The per-user chat and lottery databases. */
    void OpenUserDatabases();

signals:
    /**
     * @brief The login answer was accepted: the user's record, folders and
     * databases are ready; the session's paced requests follow and end with
     * succeeded().
     */
    void answerAccepted();
    void succeeded();
    void failed(const QString &text);
    /** @brief One poll tick of the running attempt went by (the count so far). */
    void polled(int ticks);

public slots:
    /** @brief One tick: the time-out, then the answers waiting in the mailbox. */
    void HandleRecvData();

private slots:
    void RunNextStep();

private:
    /** @brief Handles the answers waiting in the mailbox, in order, while the attempt runs. */
    void HandleArrivedAnswers();
    void HandleAnswer(const QByteArray &message);
    void WatchMailbox();
    void UnwatchMailbox();
    /** @brief The one end of a failed attempt: everything stops, then failed(). */
    void Fail(const QString &text);
    void Stop();
    /** @brief A time-out or a cancel also ends what the authentication link still tries for the attempt.
     */
    void EndLinkAttempt();
    /** @brief The paced requests after an accepted answer, from step @p step on. */
    void ScheduleStep(int step, bool pause);

    Timing m_timing;
    QTimer *m_pollTimer = nullptr;
    IMChatSch *m_watchedScheduler = nullptr; // reports the arrival of answers
    QTimer *m_stepTimer = nullptr;
    SingleLoginLock *m_loginLock = nullptr;
    bool m_needLinks = true;
    bool m_running = false;
    bool m_loginAnswered = false;
    Attempt m_attempt;
    QString m_account;
    QString m_pwdDigest;
    enumAccountType m_accountType = AccountZqNo;
    QList<QByteArray> m_received;
    int m_ticks = 0;

    // The accepted answer's id and versions, for the paced requests.
    QString m_id;
    int m_groupVer = 0;
    int m_friendVer = 0;
    bool m_groupsNeeded = false;
    bool m_friendsNeeded = false;
    int m_nextStep = 0;
};
