#pragma once

#include <QDate>
#include <QString>

/**
 * @brief What the demo servers remember between runs about messages they
 * delivered once, as a server delivers offline messages once: a small text
 * file in the servers' state folder, one "ACCOUNT yyyy-MM-dd" line for each
 * delivery. Without a folder nothing is remembered.
 */
class DeliveryLog
{
public:
    /** @brief The log in @p stateDir under @p fileName; an empty @p stateDir keeps nothing. */
    DeliveryLog(const QString &stateDir, const QString &fileName);

    /** @brief True when a delivery to @p account on @p day was recorded. */
    bool Delivered(const QString &account, const QDate &day) const;
    /** @brief Records a delivery; false when it could not be written. */
    bool Record(const QString &account, const QDate &day) const;

private:
    QString m_path;
};
