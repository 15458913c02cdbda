#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QtGlobal>

class MyWinEventFilter;

/**
 * @brief One global hot key: a key text such as "Ctrl+Shift+X" registered
 * system-wide, and activated() whenever that combination is pressed,
 * whichever program has the focus. A registration is identified by its
 * (virtual-key, modifier-bits) pair. The mapping of Qt's keyboard modifiers
 * to the stored modifier bits is used by the chat windows too: they compare
 * their own key presses with the stored close-window key.
 */
class MyGlobalShortCut : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kModAlt = 1;
    static constexpr quint32 kModControl = 2;
    static constexpr quint32 kModShift = 4;
    static constexpr quint32 kModWin = 8;

    using KeyPair = QPair<quint32, quint32>; ///< (virtual-key code, modifier bits)

    /** @brief @p mainWindow is not used; the shortcut has no parent. Creates its filter, which the
     * application's shared hot-key filter serves from then on. */
    explicit MyGlobalShortCut(QObject *mainWindow);
    /** @brief Unregisters the current combination and deletes the filter. */
    ~MyGlobalShortCut() override;
    MyGlobalShortCut(const MyGlobalShortCut &) = delete;
    MyGlobalShortCut &operator=(const MyGlobalShortCut &) = delete;

    /** @brief The key text to register next; key and modifiers still describe the current registration. */
    void SetShortCut(const QString &text);
    /**
     * @brief Registers the first key of the key text; writes its Qt key code
     * (modifier bits cleared) and its modifier bits. The pair enters the key
     * table even when the registration fails.
     * @return false when another program (or another shortcut) holds the combination.
     */
    bool RegisterShortCut(int *qtKey, unsigned *winModifiers);
    /** @brief Unregisters the current combination and removes it from the key table. */
    bool UnregisterShortCut();

    /** @brief Shift, Control, Alt and Meta as stored modifier bits; every other modifier is ignored. */
    static quint32 ToWinModifiers(int qtModifiers);
    /** @brief A Qt key code as a Windows virtual-key code; 0 for keys without one. */
    static quint32 ToNativeKey(int qtKey);

    /** @brief The Qt key of the current registration (modifier bits cleared); 0 when none. */
    int Key() const { return m_key; }
    /** @brief The Qt modifiers of the current registration. */
    Qt::KeyboardModifiers Modifiers() const { return Qt::KeyboardModifiers(m_modifiers); }

    /** @brief The pairs this shortcut answers to (its current registration, if any). */
    const QMap<KeyPair, MyGlobalShortCut *> &KeyTable() const { return m_keyTable; }
    MyWinEventFilter *Filter() const { return m_filter; }

signals:
    void activated();

private:
    QMap<KeyPair, MyGlobalShortCut *> m_keyTable;
    MyWinEventFilter *m_filter = nullptr;
    QKeySequence m_sequence;
    int m_key = 0;
    int m_modifiers = 0;
    // Whether this shortcut holds its pair: a pair another shortcut of the
    // program holds is never given back through this one.
    bool m_registered = false;
};
