#pragma once

#include <QByteArray>
#include <QString>

/**
 * @brief A received chat text (message 4118) as its body carries it: the
 * receiver's and the sender's account ids, the sender's time text and the
 * text, read through the bounded reader.
 */
struct ChatTextMessage
{
    /** @brief The fixed part of the body before the text. */
    static constexpr int kFixedBytes = 48;

    QString receiver;
    QString sender;
    QString time;
    QString text;
    quint32 statedLength = 0; ///< the text length the body states
    int presentLength = 0;    ///< the bytes behind the fixed part
    /** @brief The stated length ran past the bytes present; the text holds what is there. */
    bool cut = false;

    /**
     * @brief Reads @p body (the message without its 28-byte head); false when
     * it is shorter than its fixed part. The text is the stated length of
     * bytes (at most what is present), without trailing zeros, as UTF-8.
     */
    static bool Read(const QByteArray &body, ChatTextMessage *out);
};
