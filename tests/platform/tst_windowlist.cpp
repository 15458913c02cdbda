#include "windowlist.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A stand-in window manager on a real X display: it creates windows and
// publishes the stacking list, hidden states and frame sizes on them.
class FakeWindowManager
{
public:
    FakeWindowManager()
    {
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
        ok = true;
    }
    ~FakeWindowManager()
    {
        if (ok) {
            xcb_delete_property(c, root, Atom("_NET_CLIENT_LIST_STACKING"));
            for (xcb_window_t w : created)
                xcb_destroy_window(c, w);
            Sync();
        }
        xcb_disconnect(c);
    }

    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_window_t Window(const QRect &rect, bool map)
    {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, qint16(rect.x()), qint16(rect.y()),
                          quint16(rect.width()), quint16(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (map)
            xcb_map_window(c, w);
        created.push_back(w);
        return w;
    }

    void Cardinals(xcb_window_t w, const char *property, xcb_atom_t type, const std::vector<quint32> &values)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(property), type, 32, quint32(values.size()),
                            values.data());
    }

    // Everything sent so far has reached the server once a reply comes back.
    void Sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    xcb_connection_t *c = nullptr;
    int screenNumber = 0;
    xcb_window_t root = 0;
    bool ok = false;
    std::vector<xcb_window_t> created;
};

// The X cases change the root window's properties, so they run only on a
// display of their own (the Xvfb run), never on a user's desktop.
bool OwnDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariable("ZQ_OWN_X_DISPLAY") == "1";
}

} // namespace

class TestWindowList : public QObject
{
    Q_OBJECT

private slots:
    void stackingListTopMostFirstWithFramesAndOnlyShownWindows()
    {
        if (!OwnDisplay())
            QSKIP("no X display of its own");
        FakeWindowManager wm;
        if (!wm.ok)
            QSKIP("the X display went away");
        const xcb_window_t bottom = wm.Window(QRect(10, 20, 300, 200), true);
        const xcb_window_t unmapped = wm.Window(QRect(50, 50, 100, 100), false);
        const xcb_window_t minimised = wm.Window(QRect(60, 60, 100, 100), true);
        const xcb_window_t top = wm.Window(QRect(200, 150, 400, 300), true);
        wm.Cardinals(minimised, "_NET_WM_STATE", XCB_ATOM_ATOM,
                     {wm.Atom("_NET_WM_STATE_ABOVE"), wm.Atom("_NET_WM_STATE_HIDDEN")});
        // Left, right, top, bottom.
        wm.Cardinals(top, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {2, 3, 24, 4});
        wm.Cardinals(wm.root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW,
                     {bottom, unmapped, minimised, top});
        wm.Sync();

        const QList<DesktopWindow> windows = X11WindowList().Windows();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0).id, quint64(top));
        QCOMPARE(windows.at(0).rect, QRect(198, 126, 405, 328));
        QCOMPARE(windows.at(1).id, quint64(bottom));
        QCOMPARE(windows.at(1).rect, QRect(10, 20, 300, 200));
    }

    void noWindowManagerOrNoDisplayGivesAnEmptyList()
    {
        QVERIFY(X11WindowList("unix:no-such-display-77").Windows().isEmpty());
        if (!OwnDisplay())
            return;
        // A bare X server keeps no stacking list.
        FakeWindowManager wm;
        if (!wm.ok)
            QSKIP("the X display went away");
        xcb_delete_property(wm.c, wm.root, wm.Atom("_NET_CLIENT_LIST_STACKING"));
        wm.Sync();
        QVERIFY(X11WindowList().Windows().isEmpty());
    }

    void aStackingListNamingGoneWindowsIsSkipped()
    {
        if (!OwnDisplay())
            QSKIP("no X display of its own");
        FakeWindowManager wm;
        if (!wm.ok)
            QSKIP("the X display went away");
        const xcb_window_t shown = wm.Window(QRect(5, 5, 50, 40), true);
        wm.Cardinals(wm.root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, {0x7ffffff0u, shown, 0u});
        wm.Sync();
        const QList<DesktopWindow> windows = X11WindowList().Windows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.at(0).rect, QRect(5, 5, 50, 40));
    }

    void compositorIsTheOwnerOfTheScreensSelection()
    {
        QVERIFY(!X11CompositorRunning("unix:no-such-display-77"));
        if (!OwnDisplay())
            QSKIP("no X display of its own");
        FakeWindowManager wm;
        if (!wm.ok)
            QSKIP("the X display went away");
        // A bare X server has no compositing manager.
        QVERIFY(!X11CompositorRunning());
        // One takes the selection of the screen's number, as a compositor does.
        const xcb_window_t compositor = wm.Window(QRect(0, 0, 1, 1), false);
        const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(wm.screenNumber);
        xcb_set_selection_owner(wm.c, compositor, wm.Atom(selection.constData()), XCB_CURRENT_TIME);
        wm.Sync();
        QVERIFY(X11CompositorRunning());
        // The selection of another screen number says nothing about this one.
        xcb_set_selection_owner(wm.c, XCB_NONE, wm.Atom(selection.constData()), XCB_CURRENT_TIME);
        xcb_set_selection_owner(wm.c, compositor, wm.Atom("_NET_WM_CM_S7"), XCB_CURRENT_TIME);
        wm.Sync();
        QVERIFY(!X11CompositorRunning());
        xcb_set_selection_owner(wm.c, XCB_NONE, wm.Atom("_NET_WM_CM_S7"), XCB_CURRENT_TIME);
        wm.Sync();
    }

    void offX11TheSessionListIsEmpty()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("running on X11");
        QVERIFY(WindowList::CreateForSession()->Windows().isEmpty());
    }

    void topMostFlagKeepsAShownWindowShown()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SetWindowTopMost(&window, true);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        SetWindowTopMost(&window, false);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());

        QWidget hidden;
        SetWindowTopMost(&hidden, true);
        QVERIFY(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!hidden.isVisible());
        SetWindowTopMost(nullptr, true);
    }
};

QTEST_MAIN(TestWindowList)
#include "tst_windowlist.moc"
