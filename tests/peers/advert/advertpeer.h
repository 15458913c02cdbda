#pragma once

#include "serverpeer.h"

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
class AdvertPeer : public ServerPeer
{
    Q_OBJECT

public:
    static constexpr int kHeadSize = 22;

    struct Request : PeerHead
    {
        quint32 totalLength = 0;
        QByteArray body;
        int payloadSize = 0;
    };

    explicit AdvertPeer(QObject *parent = nullptr);

    /** @brief Entries of the connect answer: (kind, version). */
    void SetVersions(const QList<QPair<quint32, quint32>> &entries) { m_versions = entries; }
    /** @brief Content text of the pushes answering request 3. */
    void SetPushContent(const QByteArray &content) { m_pushContent = content; }

    /** @brief One payload as the server sends it: head and body. */
    static QByteArray Payload(quint32 command, quint32 result, quint32 sequence, const QByteArray &body,
                              quint8 enterprise = 0xAA);
    static QByteArray ConnectAnswerBody(quint32 result, const QByteArray &id,
                                        const QList<QPair<quint32, quint32>> &entries);
    static QByteArray PushBody(const QByteArray &id, quint32 version, quint32 kind,
                               const QByteArray &content);
    static Request Parse(const QByteArray &payload);

    QList<Request> Requests() const { return m_requests; }

protected:
    void OnFrame(const QByteArray &payload) override;

private:
    QList<Request> m_requests;
    QList<QPair<quint32, quint32>> m_versions;
    QByteArray m_pushContent;
};
