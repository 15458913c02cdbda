#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QTcpSocket;
class QTimer;

/**
 * @brief A small FTP client over QTcpSocket with a command queue: connect,
 * log in, change folder, fetch a file in binary passive mode, quit.
 *
 * Every operation queues a command and returns its id at once; commands run
 * one after the other on the object's thread and each reports
 * commandFinished(id, error). A failed command drops the commands queued
 * behind it without reports; done() follows when the queue is empty.
 *
 * Outside bytes are bounded: a reply line over kMaxReplyLineBytes or a reply
 * over kMaxReplyLines lines fails the command; data beyond the size the
 * server announced, or beyond kMaxFileBytes, fails the fetch; a server that
 * gives no final reply within the control time-out, or keeps the data
 * connection silent past the data time-out, fails the command. Preliminary
 * (1xx) replies never extend a deadline. The data
 * connection always goes to the control connection's peer, whatever address
 * a PASV answer names.
 *
 * Texts go on the wire as one byte per character (the character's low byte),
 * so a caller that wants other bytes than Latin-1 hands in a text with one
 * character per byte. A text holding CR, LF or NUL is refused before
 * anything is sent.
 */
class FtpClient : public QObject
{
    Q_OBJECT

public:
    enum class Command
    {
        None,
        ConnectToHost,
        Login,
        Cd,
        Get,
        Close,
    };
    Q_ENUM(Command)

    /** @brief Longest reply line, without its line end. */
    static constexpr int kMaxReplyLineBytes = 4096;
    /** @brief Most lines of one (multi-line) reply. */
    static constexpr int kMaxReplyLines = 64;
    /** @brief Most bytes of one fetched file. */
    static constexpr qint64 kMaxFileBytes = 0xFFFFFFFFLL;
    /** @brief Time a step may wait for its final reply (preliminary replies do not count) before the
     * command fails. */
    static constexpr int kControlTimeoutMs = 30000;
    /** @brief Time the data connection may stay silent before the fetch fails. */
    static constexpr int kDataTimeoutMs = 30000;

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    /** @brief Connects to @p host (a name or an address) and waits for the server's greeting. */
    int ConnectToHost(const QString &host, quint16 port = 21);
    /** @brief USER, then PASS when the server asks for it. */
    int Login(const QString &user, const QString &password);
    /** @brief CWD @p dir. */
    int Cd(const QString &dir);
    /**
     * @brief TYPE I, SIZE, EPSV (PASV when the server does not know it) and
     * RETR @p name (the wire bytes), writing the file into @p device, which
     * must stay open until the command has finished.
     */
    int Get(const QByteArray &name, QIODevice *device);
    /** @brief QUIT and close the connection. */
    int Close();
    /** @brief Drops the running and queued commands without reports and closes both connections. */
    void Abort();

    /** @brief The running command (None when idle); still set while its commandFinished is emitted. */
    Command CurrentCommand() const { return m_current.type; }
    /** @brief Id of the running command, 0 when idle. */
    int CurrentId() const { return m_current.id; }
    /** @brief Why the last command failed. */
    QString ErrorString() const { return m_errorString; }
    /** @brief True while the control connection is up (a failed log-in keeps it up). */
    bool IsConnected() const;
    /** @brief True while commands wait behind the running one. */
    bool HasPendingCommands() const { return !m_queue.isEmpty(); }

    /** @brief Replaces both time-outs (tests run the silent-server paths in milliseconds). */
    void SetTimeouts(int controlMs, int dataMs);

    /** @brief The low byte of each character: the bytes a text goes on the wire as. */
    static QByteArray LowBytes(const QString &text);

signals:
    void commandFinished(int id, bool error);
    /**
     * @brief Bytes of the running fetch so far and the size the server
     * announced. The last report of a fetch, and the only one when the server
     * announced no size, has done equal to total; it comes just before the
     * fetch's commandFinished and only when the fetch succeeded.
     */
    void dataTransferProgress(qint64 done, qint64 total);
    /** @brief The queue ran empty; @p error when the last command failed. */
    void done(bool error);

private:
    enum class Step
    {
        Idle,
        Connecting,   // waiting for the TCP connection
        Greeting,     // waiting for the server's greeting
        User,         // USER sent
        Pass,         // PASS sent
        Cwd,          // CWD sent
        Type,         // TYPE I sent
        Size,         // SIZE sent
        Epsv,         // EPSV sent
        Pasv,         // PASV sent
        DataConnect,  // connecting the data connection
        Retr,         // RETR sent, transfer running
        Quit,         // QUIT sent
        DrainReplies, // waiting for the final reply of an abandoned transfer
    };

    struct Pending
    {
        int id = 0;
        Command type = Command::None;
        QString text1;
        QString text2;
        QByteArray name;
        quint16 port = 0;
        QPointer<QIODevice> device;
    };

    int Enqueue(Pending command);
    void ScheduleNext();
    void StartNext();
    void BeginCurrent();
    void SendCommand(const QByteArray &line, Step step);
    bool SendText(const QByteArray &verb, const QString &argument, Step step);
    void OnControlConnected();
    void OnControlReadyRead();
    void OnControlError();
    void OnControlClosed();
    void OnReply(int code, const QString &text);
    /** @brief True in the steps where a command or the greeting waits for its final reply. */
    bool AwaitsReply() const;
    void OnDataConnected();
    void OnDataReadyRead();
    void OnDataClosed();
    void OnDataError();
    void TryFinishTransfer();
    void ArmControlTimer();
    void Succeed();
    /** @brief Fails the running command; @p closeControl when the session can no longer be trusted. */
    void Fail(const QString &why, bool closeControl);
    void CloseData();
    void DropControl();

    QTcpSocket *m_control = nullptr;
    QTcpSocket *m_data = nullptr;
    QTimer *m_controlTimer = nullptr;
    QTimer *m_dataTimer = nullptr;
    int m_controlTimeoutMs = kControlTimeoutMs;
    int m_dataTimeoutMs = kDataTimeoutMs;

    QList<Pending> m_queue;
    Pending m_current;
    Step m_step = Step::Idle;
    int m_nextId = 1;
    bool m_startScheduled = false;
    QString m_errorString;

    // The reply being read.
    QByteArray m_lineBuffer;
    int m_replyCode = 0;
    int m_replyLines = 0;
    bool m_inMultiLine = false;
    QString m_replyText;
    // Final replies of abandoned transfers still to come before the next command may speak.
    int m_repliesToDrain = 0;

    // The fetch under way.
    QHostAddress m_peerAddress;
    qint64 m_size = -1;
    qint64 m_received = 0;
    bool m_dataClosed = false;
    bool m_retrAnswered = false; // a final reply to RETR came, positive or not
    bool m_finalReplyOk = false;
};
