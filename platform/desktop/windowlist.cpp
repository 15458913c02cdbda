#include "windowlist.h"

#include <QGuiApplication>
#include <QVector>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

struct XcbConnection
{
    xcb_connection_t *c = nullptr;
    int screen = 0;

    explicit XcbConnection(const QByteArray &display)
    {
        c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    }
    ~XcbConnection() { xcb_disconnect(c); }
    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    bool ok() const { return c && !xcb_connection_has_error(c); }
};

template <typename T> struct Reply
{
    T *p;
    explicit Reply(T *reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit items of a property reply, as many as the reply really holds and
// never more than @p limit. The server delivers them in the client's byte order.
QVector<quint32> Cardinals(xcb_get_property_reply_t *reply, int limit)
{
    QVector<quint32> items;
    if (!reply || reply->format != 32)
        return items;
    const int bytes = xcb_get_property_value_length(reply);
    if (bytes <= 0)
        return items;
    const int count = qMin(bytes / 4, limit);
    items.resize(count);
    std::memcpy(items.data(), xcb_get_property_value(reply), size_t(count) * 4);
    return items;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, quint32 items)
{
    return xcb_get_property(c, 0, window, property, type, 0, items);
}

xcb_screen_t *ScreenOf(xcb_connection_t *c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

} // namespace

X11WindowList::X11WindowList(QByteArray display) : m_display(std::move(display)) {}

QList<DesktopWindow> X11WindowList::Windows() const
{
    QList<DesktopWindow> windows;
    XcbConnection x(m_display);
    if (!x.ok())
        return windows;
    xcb_connection_t *c = x.c;
    const xcb_screen_t *screen = ScreenOf(c, x.screen);
    if (!screen)
        return windows;
    const xcb_atom_t stacking = Atom(c, "_NET_CLIENT_LIST_STACKING");
    const xcb_atom_t wmState = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t frameExtents = Atom(c, "_NET_FRAME_EXTENTS");
    if (stacking == XCB_ATOM_NONE)
        return windows;

    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        c, AskProperty(c, screen->root, stacking, XCB_ATOM_WINDOW, kMaxWindows), nullptr));
    const QVector<quint32> ids = Cardinals(list.p, kMaxWindows);

    // All questions first, then the answers: one round trip for the whole list.
    struct Pending
    {
        xcb_window_t id;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t state;
        xcb_get_property_cookie_t frame;
    };
    QVector<Pending> pending;
    pending.reserve(ids.size());
    for (const quint32 id : ids) {
        pending.append({id, xcb_get_window_attributes(c, id), xcb_get_geometry(c, id),
                        xcb_translate_coordinates(c, id, screen->root, 0, 0),
                        AskProperty(c, id, wmState, XCB_ATOM_ATOM, 64),
                        AskProperty(c, id, frameExtents, XCB_ATOM_CARDINAL, 4)});
    }
    // The stacking list runs from the bottom up; snapping wants the top-most first.
    for (int i = pending.size() - 1; i >= 0; --i) {
        const Pending &p = pending.at(i);
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, p.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, p.geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, p.origin, nullptr));
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(c, p.state, nullptr));
        Reply<xcb_get_property_reply_t> frame(xcb_get_property_reply(c, p.frame, nullptr));
        // A window that went away between the list and the questions has no answers.
        if (!attributes || !geometry || !origin)
            continue;
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QVector<quint32> states = Cardinals(state.p, 64);
        if (hidden != XCB_ATOM_NONE && states.contains(hidden))
            continue;
        QRect rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        const QVector<quint32> extents = Cardinals(frame.p, 4);
        if (extents.size() == 4) {
            // Left, right, top, bottom; a window manager never draws frames this wide.
            const auto side = [](quint32 v) { return int(qMin<quint32>(v, 1024)); };
            rect.adjust(-side(extents[0]), -side(extents[2]), side(extents[1]), side(extents[3]));
        }
        if (rect.isEmpty())
            continue;
        windows.append({rect, p.id});
    }
    return windows;
}

bool X11CompositorRunning(const QByteArray &display)
{
    XcbConnection x(display);
    if (!x.ok())
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x.screen);
    const xcb_atom_t selection = Atom(x.c, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever named the selection, so nobody owns it
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.c, xcb_get_selection_owner(x.c, selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

namespace WindowList {

std::unique_ptr<IWindowList> CreateForSession()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11WindowList>();
    return std::make_unique<EmptyWindowList>();
}

} // namespace WindowList

void SetWindowTopMost(QWidget *window, bool topMost)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible)
        window->show();
}
