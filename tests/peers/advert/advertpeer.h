#pragma once

#include "loopbackpeer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

/**
 * @brief The advertising server on 127.0.0.1. Each frame's payload is a
 * 22-byte head (u8 enterprise 0xAA, u32 command, u32 version, u8 encrypt
 * flag, u32 result, u32 sequence, u32 total length) and a plain body.
 *
 * Answers: connect 1 -> 4097 (result, account id, n, n x (kind, version));
 * advert request 3 -> push 4356 (u32, account id, version, kind, content);
 * echo 5 -> 4101 without a body. A refusing peer answers connects with a
 * non-zero result.
 */
class AdvertPeer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeadSize = 22;

    struct Request
    {
        quint8 enterprise = 0;
        quint32 command = 0;
        quint32 version = 0;
        quint8 encrypt = 0;
        quint32 result = 0;
        quint32 sequence = 0;
        quint32 totalLength = 0;
        QByteArray body;
        int payloadSize = 0;
    };

    explicit AdvertPeer(QObject *parent = nullptr);

    bool Listen() { return m_peer.Listen(); }
    quint16 Port() const { return m_peer.Port(); }
    LoopbackPeer &Raw() { return m_peer; }

    /** @brief The next @p count connect requests are answered with @p result. */
    void RefuseConnects(int count, quint32 result = 3)
    {
        m_refusals = count;
        m_refuseResult = result;
    }
    /** @brief Entries of the connect answer: (kind, version). */
    void SetVersions(const QList<QPair<quint32, quint32>> &entries) { m_versions = entries; }
    /** @brief Content text of the pushes answering request 3. */
    void SetPushContent(const QByteArray &content) { m_pushContent = content; }
    /** @brief Echoes are received but not answered. */
    void SetEchoSilent(bool silent) { m_echoSilent = silent; }

    /** @brief One payload as the server sends it: head and body. */
    static QByteArray Payload(quint32 command, quint32 result, quint32 sequence, const QByteArray &body,
                              quint8 enterprise = 0xAA);
    static QByteArray ConnectAnswerBody(quint32 result, const QByteArray &id,
                                        const QList<QPair<quint32, quint32>> &entries);
    static QByteArray PushBody(const QByteArray &id, quint32 version, quint32 kind,
                               const QByteArray &content);
    static Request Parse(const QByteArray &payload);

    QList<Request> Requests() const { return m_requests; }
    int CountOf(quint32 command) const;

signals:
    void requestReceived(quint32 command);

private:
    void OnFrame(const QByteArray &payload);

    LoopbackPeer m_peer;
    QList<Request> m_requests;
    QList<QPair<quint32, quint32>> m_versions;
    QByteArray m_pushContent;
    int m_refusals = 0;
    quint32 m_refuseResult = 3;
    quint32 m_sequence = 0;
    bool m_echoSilent = false;
};
