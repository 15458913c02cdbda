#pragma once

#include <QString>

/**
 * @brief What the client core asks the user to see. The core holds no widget:
 * the client UI implements this and hands it to the core's receivers.
 */
class IUserNotice
{
public:
    virtual ~IUserNotice() = default;

    /**
     * @brief The standard information box: @p text under @p title (empty: the
     * standard title); @p modal returns only when the user closed it.
     */
    virtual void ShowSystemNotice(const QString &text, const QString &title, bool modal) = 0;
    /** @brief The box of a failed server answer: the text of @p resultCode. */
    virtual void ShowErrorCodeNotice(int resultCode) = 0;
    /** @brief A balloon message at the tray icon; nothing when there is no tray. */
    virtual void ShowTrayMessage(const QString &title, const QString &text) = 0;
};
