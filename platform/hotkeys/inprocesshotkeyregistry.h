#pragma once

#include "ihotkeybackend.h"

#include <QList>
#include <QSet>

/**
 * @brief Hot keys held inside this process: where there is no X11 (offscreen,
 * Wayland) and in tests. A combination can be marked as held by another
 * program, so that its registration fails as a real conflict would. Press
 * offers a combination to the application's native event filters as the
 * event type kEventType.
 */
class InProcessHotKeyRegistry : public IHotKeyBackend
{
public:
    /** @brief The native event type of a press; the message is a HotKeyPair. */
    static constexpr const char *kEventType = "zq_hotkey_pair";

    InProcessHotKeyRegistry();

    bool Register(HotKeyPair pair) override;
    bool Unregister(HotKeyPair pair) override;
    bool PressedPair(const QByteArray &eventType, void *message, HotKeyPair *pair, bool *passOn) override;

    /** @brief Marks a combination as held (or no longer held) by another program. */
    void SetHeldElsewhere(HotKeyPair pair, bool held);
    /** @brief The combinations this process holds, in ascending order. */
    QList<HotKeyPair> Registered() const;
    bool IsRegistered(HotKeyPair pair) const;
    /** @brief Every Register call's combination, in order, successful or not. */
    QList<HotKeyPair> attempts;

    /**
     * @brief Offers a press of @p pair to the native event filters of the
     * application; true when one of them claimed it.
     */
    static bool Press(HotKeyPair pair);

private:
    QList<HotKeyPair> m_registered;
    QList<HotKeyPair> m_heldElsewhere;
};
