/*
 * Puts the zero-padded window code in front of the key; codes above 999 keep all their digits.
 */
#include "mailboxkey.h"

#include <QLatin1Char>

MailboxKey MakeMailboxKey(unsigned windowCode, const QString &key)
{
    return QStringLiteral("%1").arg(windowCode, 3, 10, QLatin1Char('0')) + key;
}
