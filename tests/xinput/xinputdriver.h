#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

/**
 * @brief Synthesizes a user's mouse and keyboard input on an X display
 * through the XTEST extension, as if it came from the devices; finds
 * top-level windows by their titles. For driving a running program under
 * Xvfb from outside its process.
 */
class XInputDriver
{
public:
    XInputDriver();
    ~XInputDriver();
    XInputDriver(const XInputDriver &) = delete;
    XInputDriver &operator=(const XInputDriver &) = delete;

    /** @brief Connects to $DISPLAY; false when there is none or it lacks XTEST. */
    bool Open();

    /** @brief The root-window position of the mapped window whose title is @p title; false when none is
     * shown. */
    bool FindWindow(const QString &title, QPoint *origin) const;

    /** @brief How many top-level windows are shown on the display (a pop-up list adds one). */
    int ShownWindows() const;
    /** @brief Whether the keyboard goes to the window titled @p title: X's input focus lies in it. */
    bool HasFocus(const QString &title) const;

    /** @brief Moves the pointer to @p at (root coordinates) and clicks the left button there. */
    void Click(const QPoint &at);
    /** @brief Types printable ASCII text key by key (shift where the character needs it). */
    void Type(const QString &text);
    /** @brief Presses and releases one key given as an X key name ("Return", "Escape", "Down"). */
    void Key(const char *keyName);
    /** @brief Presses the keys named (X key names) in order and releases them in reverse: "Control_L", "x".
     */
    void Chord(const QStringList &keyNames);

private:
    void PressKey(unsigned long keysym, bool shifted);

    struct _XDisplay *display = nullptr;
};
