#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief What the main window's mailbox (window code 8) accepts of one
 * message id before a handler sees it: the smallest body its handler reads,
 * and whether the head's length field counts the head too (the room-picture
 * answers of the file link do). Later window areas add their ids here.
 */
struct MailboxRule
{
    quint32 msgId;
    int minBodySize;
    bool lengthCountsHead;
};

/** @brief The rule of @p msgId, or null for an id the main window does not handle. */
const MailboxRule *FindMailboxRule(quint32 msgId);

/** @brief Result of checking one mailbox buffer. */
struct MailboxBuffer
{
    bool ok = false;
    quint32 msgId = 0;
    /** @brief The head and the body as far as the length field reaches. */
    QByteArray whole;
    /** @brief The body alone. */
    QByteArray body;
};

/**
 * @brief Checks @p buffer against the head size, its length field and the
 * rule of its id. A failure is logged; an id without a rule is passed on
 * with ok set, so that the caller reports it as unknown.
 */
MailboxBuffer CheckMailboxBuffer(const QByteArray &buffer);
