#pragma once

#include <QByteArray>

/**
 * @brief A request as the client core hands it to a link: the 28-byte head
 * written field by field (u32 sequence, u8 enterprise, u8 encrypt flag, u8
 * business, u32 message id, u8 version 1, u32 result 0, two reserved u32,
 * u32 body length), then the body.
 */
QByteArray ClientRequest(quint32 msgId, const QByteArray& body, quint8 encrypt = 0, quint8 business = 1,
                         quint32 sequence = 0, quint8 enterprise = 0xAA);

/** @brief The fields of a client head (28 bytes) as a test reads them back. */
struct ClientHead
{
    quint32 sequence = 0;
    quint8 enterprise = 0;
    quint8 encrypt = 0;
    quint8 business = 0;
    quint32 msgId = 0;
    quint8 version = 0;
    quint32 result = 0;
    quint32 bodyLength = 0;
};

/** @brief Reads the head a link delivered, field by field; a short array leaves zeros. */
ClientHead ReadClientHead(const QByteArray& bytes);
