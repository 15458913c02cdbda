#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QTimer;

/**
 * @brief An FTP server on loopback that answers from a script and records
 * every command line it receives, byte for byte.
 *
 * By default it behaves as a plain server: greeting 220, USER 331, PASS 230,
 * CWD 250, TYPE 200, SIZE 213 with the size of a file set with SetFile (550
 * for others), EPSV 229, PASV 227, RETR 150 with the file's bytes on the data
 * connection and 226, QUIT 221. A test replaces any verb's answer, makes it
 * silent or endless, names another address in the PASV answer and makes the
 * data connection misbehave. It writes its replies field by field and knows
 * nothing of the client.
 */
class ScriptedFtpPeer : public QObject
{
    Q_OBJECT

public:
    enum class DataMode
    {
        Normal,    // the file, then the data connection closes and 226 follows
        Excess,    // the file and 4096 bytes more than SIZE announced; 226 comes late
        CutMidway, // half the file, then both connections drop
    };

    explicit ScriptedFtpPeer(QObject *parent = nullptr);
    ~ScriptedFtpPeer() override;

    /** @brief Listens on @p address; port 0 takes a free one. */
    bool Listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 Port() const;
    QHostAddress Address() const;

    /** @brief Lines sent on connection; empty: the server stays silent. */
    void SetGreeting(const QByteArray &lines) { m_greeting = lines; }
    /** @brief Replaces the answer to @p verb (upper case) with @p lines; empty lines: no answer. */
    void SetReply(const QByteArray &verb, const QByteArray &lines) { m_replies.insert(verb, lines); }
    /** @brief @p verb is answered by a multi-line reply that does not end (bounded, so the peer stops). */
    void SetEndlessReply(const QByteArray &verb) { m_endless = verb; }
    /**
     * @brief In place of the final reply to @p verb (empty: of the greeting),
     * @p line goes out at once and again every @p intervalMs while the
     * session lasts: a server that keeps promising an answer. RETR still
     * sends its 150 and the file first.
     */
    void SetStalling(const QByteArray &verb, const QByteArray &line, int intervalMs)
    {
        m_stallVerb = verb;
        m_stallLine = line;
        m_stallMs = intervalMs;
    }
    /**
     * @brief Commands of @p verb are recorded when they arrive but answered
     * (with every command behind them) only after ReleaseHeld(): a test sees
     * a transfer asked for before it can end.
     */
    void HoldVerb(const QByteArray &verb) { m_holdVerb = verb; }
    /** @brief Answers the held commands and holds no more. */
    void ReleaseHeld();
    /** @brief How many stalling lines went out on all sessions. */
    int StallLinesSent() const { return m_stallLinesSent; }
    /** @brief The address the PASV answer names, as "h1,h2,h3,h4"; empty: the server's own. */
    void SetPasvAddress(const QByteArray &commaAddress) { m_pasvAddress = commaAddress; }
    /** @brief Without EPSV the server answers it with 500, so a client must use PASV. */
    void SetEpsvSupported(bool supported) { m_epsv = supported; }
    /** @brief A file the server holds, under the exact name bytes of RETR and SIZE. */
    void SetFile(const QByteArray &name, const QByteArray &content) { m_files.insert(name, content); }
    void SetDataMode(DataMode mode) { m_dataMode = mode; }

    /** @brief Every command line received on any connection, without its line end. */
    QList<QByteArray> Commands() const { return m_commands; }
    /** @brief The verbs of Commands(), in order. */
    QList<QByteArray> Verbs() const;
    /** @brief Control connections accepted so far. */
    int Connections() const { return m_connections; }

private:
    struct Session
    {
        QByteArray buffer;
        QTcpServer *dataServer = nullptr;
        QTcpSocket *data = nullptr;
        QByteArray pendingData; // RETR's bytes waiting for the data connection
        bool retrPending = false;
        bool held = false;   // commands wait until a late reply went out
        QByteArray heldLine; // a command of the held verb, recorded and not yet answered
        int endlessLeft = 0;
        QTimer *stall = nullptr;
    };

    void OnNewConnection();
    void OnReadyRead(QTcpSocket *control);
    void OnCommand(QTcpSocket *control, const QByteArray &line);
    void OpenDataServer(QTcpSocket *control);
    void SendData(QTcpSocket *control);
    void ContinueEndless(QTcpSocket *control);
    /** @brief Starts the stalling lines on @p control's session. */
    void Stall(QTcpSocket *control);
    void DropSession(QTcpSocket *control);

    QTcpServer *m_server = nullptr;
    QByteArray m_greeting = "220 scripted peer ready\r\n";
    QHash<QByteArray, QByteArray> m_replies;
    QByteArray m_endless;
    QByteArray m_holdVerb;
    QByteArray m_stallVerb;
    QByteArray m_stallLine;
    int m_stallMs = 0;
    int m_stallLinesSent = 0;
    QByteArray m_pasvAddress;
    bool m_epsv = true;
    QHash<QByteArray, QByteArray> m_files;
    DataMode m_dataMode = DataMode::Normal;
    QList<QByteArray> m_commands;
    int m_connections = 0;
    QHash<QTcpSocket *, Session> m_sessions;
};
