#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

/**
 * @brief An HTTP/1.1 server on 127.0.0.1 for the client's web requests. Each
 * request is answered by the mode in force: a 200 with the set body, a 500,
 * silence (the connection stays open, no answer), or, in Refuse, no
 * listening socket at all, so connects are refused. The raw request targets
 * (still percent-encoded) are recorded in arrival order.
 */
class HttpPeer : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Ok,
        Error,
        Refuse,
        Silent
    };

    explicit HttpPeer(QObject *parent = nullptr);
    ~HttpPeer() override;

    /** @brief Listens on @p port of the loopback address (0 picks a free one); false when that failed. */
    bool Start(quint16 port = 0);
    quint16 Port() const { return m_port; }
    /** @brief "http://127.0.0.1:<port>". */
    QByteArray BaseUrl() const;

    /** @brief Refuse closes the listening socket (the port stays reserved for a later mode). */
    void SetMode(Mode mode);
    void SetBody(const QByteArray &body) { m_body = body; }
    /** @brief Content type of the 200 answers ("text/plain; charset=utf-8" unless set). */
    void SetContentType(const QByteArray &type) { m_contentType = type; }
    QList<QByteArray> Paths() const { return m_paths; }
    /**
     * @brief Serves pages by path: once a page is set, a request whose path
     * (without its query) names one gets that page as text/html, and any
     * other path a 404 (in Ok mode).
     */
    void SetPage(const QByteArray &path, const QByteArray &html) { m_pages.insert(path, html); }

signals:
    void requestReceived(const QByteArray &path);

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    Mode m_mode = Mode::Ok;
    QByteArray m_body;
    QByteArray m_contentType = "text/plain; charset=utf-8";
    QList<QByteArray> m_paths;
    QMap<QByteArray, QByteArray> m_pages;
    QList<QPointer<QTcpSocket>> m_silent;
};
