#pragma once

#include <QAbstractNativeEventFilter>

class MyGlobalShortCut;

/**
 * @brief Hands the hot-key presses among the GUI thread's native events to
 * the shortcut that registered the combination. Each shortcut owns one.
 *
 * The application does not call every shortcut's filter for every event:
 * all live filters are served by one native event filter, installed while
 * at least one of them exists, which looks at an event once and offers a
 * press to the filters newest first, as separately installed filters
 * would be asked, until one claims it.
 */
class MyWinEventFilter : public QAbstractNativeEventFilter
{
public:
    /** @brief Joins the filters the application's shared filter serves (installing it for the first one). */
    explicit MyWinEventFilter(MyGlobalShortCut *owner);
    /** @brief Leaves them (removing the shared filter with the last one). */
    ~MyWinEventFilter() override;
    MyWinEventFilter(const MyWinEventFilter &) = delete;
    MyWinEventFilter &operator=(const MyWinEventFilter &) = delete;

    /**
     * @brief Claims a press whose combination is in the owner's key table
     * and emits the owner's activated(). A press reported to a window of this
     * program goes on to that window as well. Never writes @p result.
     */
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    /** @brief The one filter installed on the application for all shortcuts; null while there is none. */
    static QAbstractNativeEventFilter *Installed();

private:
    class Shared;
    static Shared *s_shared;

    /** @brief The back end's reading of an event the gate let through, offered to @p filters. */
    Q_DECL_COLD_FUNCTION static bool Claim(const QByteArray &eventType, void *message,
                                           MyWinEventFilter *const *filters, int count);

    MyGlobalShortCut *m_owner = nullptr;
};
