#include "xinputdriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QList>

#include <vector>

namespace {

QString WindowTitle(Display *display, Window window)
{
    // Qt sets the UTF-8 title as _NET_WM_NAME and a Latin-1 WM_NAME.
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
    if (netName != None && utf8 != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            const QString title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
            XFree(data);
            return title;
        }
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const QString title = QString::fromLatin1(name);
        XFree(name);
        return title;
    }
    return QString();
}

bool FindIn(Display *display, Window parent, const QString &title, Window *found)
{
    Window root = 0;
    Window up = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return false;
    std::vector<Window> list(children, children + count);
    if (children)
        XFree(children);
    // Topmost first: the last child is on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, *it, &attributes) || attributes.map_state != IsViewable)
            continue;
        if (WindowTitle(display, *it) == title) {
            *found = *it;
            return true;
        }
        if (FindIn(display, *it, title, found))
            return true;
    }
    return false;
}

} // namespace

XInputDriver::XInputDriver() = default;

XInputDriver::~XInputDriver()
{
    if (display)
        XCloseDisplay(display);
}

bool XInputDriver::Open()
{
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &event, &error, &major, &minor);
}

bool XInputDriver::FindWindow(const QString &title, QPoint *origin) const
{
    Window window = 0;
    if (!display || !FindIn(display, DefaultRootWindow(display), title, &window))
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    *origin = QPoint(x, y);
    return true;
}

int XInputDriver::ShownWindows() const
{
    if (!display)
        return 0;
    Window root = 0;
    Window up = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return 0;
    int shown = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            ++shown;
    }
    if (children)
        XFree(children);
    return shown;
}

bool XInputDriver::HasFocus(const QString &title) const
{
    if (!display)
        return false;
    Window window = None;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    // The focus may be on a window inside the titled one: walk up to the root.
    const Window root = DefaultRootWindow(display);
    while (window != None && window != PointerRoot && window != root) {
        if (WindowTitle(display, window) == title)
            return true;
        Window up = None;
        Window top = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &top, &up, &children, &count))
            return false;
        if (children)
            XFree(children);
        window = up;
    }
    return false;
}

void XInputDriver::Click(const QPoint &at)
{
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void XInputDriver::PressKey(unsigned long keysym, bool shifted)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code)
        return;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XFlush(display);
}

void XInputDriver::Type(const QString &text)
{
    // Printable Latin-1 characters are their own key symbols.
    static const QString shiftedCharacters = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            continue; // only what a US keyboard types
        PressKey(c.unicode(), c.isUpper() || shiftedCharacters.contains(c));
    }
}

void XInputDriver::Key(const char *keyName)
{
    PressKey(XStringToKeysym(keyName), false);
}

void XInputDriver::Chord(const QStringList &keyNames)
{
    QList<KeyCode> codes;
    for (const QString &name : keyNames) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.toLatin1().constData()));
        if (code)
            codes << code;
    }
    for (KeyCode code : codes)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (int i = codes.size() - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes.at(i), False, CurrentTime);
    XFlush(display);
}
