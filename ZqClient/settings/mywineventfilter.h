#pragma once

#include <QAbstractNativeEventFilter>

class MyGlobalShortCut;

/**
 * @brief Hands the hot-key presses among the GUI thread's native events to
 * the shortcut that registered the combination. Each shortcut installs one;
 * a press is offered to the filters in turn until one claims it.
 */
class MyWinEventFilter : public QAbstractNativeEventFilter
{
public:
    explicit MyWinEventFilter(MyGlobalShortCut *owner);
    ~MyWinEventFilter() override;

    /**
     * @brief Claims a press whose combination is in the owner's key table
     * and emits the owner's activated(). A press reported to a window of this
     * program goes on to that window as well. Never writes @p result.
     */
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

private:
    /** @brief The back end's reading of an event the gate let through. */
    Q_DECL_COLD_FUNCTION bool Claim(const QByteArray &eventType, void *message);

    MyGlobalShortCut *m_owner = nullptr;
};
