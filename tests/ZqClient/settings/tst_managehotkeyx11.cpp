// The hot keys on a real X display: the X11 back end grabs them on the root
// window, key presses made through XTEST reach the rows, a combination that
// another X client grabbed first is a conflict, and a log-out leaves no
// grab behind. ctest runs it under an Xvfb of its own with the xcb platform;
// elsewhere it is skipped.

#include "settings/hotkeymanagetablerow.h"
#include "settings/managehotkey.h"

#include "WidgetKit/textgif.h"
#include "chat/chatdialog.h"
#include "core/friend.h"
#include "rooms/roomchatdialog.h"

#include "capturedlog.h"
#include "mainwindowfixture.h"
#include "noticerecorder.h"
#include "recordingdesktopplatform.h"
#include "x11hotkeybackend.h"
#include "xinputdriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QPointer>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using LogScope = CapturedLog::Scope;

namespace {

// A second client on the same display, as another program holding a key would be.
struct OtherClient
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<X11HotKeyBackend> keys;

    OtherClient()
    {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
        keys = std::make_unique<X11HotKeyBackend>(connection, root);
    }
    /**
     * @brief Gives the keyboard focus to the root window, as when another
     * program has it: only a grab then brings a key press to the client.
     */
    void TakeFocus()
    {
        // The client's own requests (an activation among them) go first.
        QCoreApplication::processEvents();
        std::free(xcb_get_input_focus_reply(QX11Info::connection(),
                                            xcb_get_input_focus(QX11Info::connection()), nullptr));
        // Key events go to the window under the pointer when it lies in the
        // focus window, so the pointer moves off every window to a corner.
        xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, 1279, 1023);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, root, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    ~OtherClient()
    {
        keys.reset();
        xcb_disconnect(connection);
    }
};

} // namespace

class TestManageHotKeyX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults_registerAndKeyZeroActivatesWithAndWithoutNumLock();
    void grabbedByAnotherClient_isConflict();
    void logout_leavesNoGrabAndNextLoginRegistersAgain();
    void gate_admitsOnlyGrabbedKeysAndKeymapChanges();
    void closeKey_closesTheFocusedChatAndRoomChatWindows();

private:
    std::unique_ptr<MainWindow> MakeWindow()
    {
        auto window = m_fx.MakeWindow();
        window->InitLoginUserUI(); // the login makes the hot-key page
        return window;
    }
    static QStringList States(ManageHotKey *page)
    {
        QStringList states;
        for (HotkeyManageTableRow *row : page->Rows())
            states << row->StateLabel()->text();
        return states;
    }

    MainWindowFixture m_fx;
    RecordingDesktopPlatform m_desktop;
    XInputDriver m_driver;
};

void TestManageHotKeyX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display of its own (ctest runs it under Xvfb)");
    QVERIFY(m_driver.Open());
}

void TestManageHotKeyX11::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    m_fx.DbRows(QStringLiteral("SELECT * FROM HotKeySet;"));
    m_desktop.processes = {{100, QStringLiteral("ZqClient"), true}};
    DesktopPlatform::SetCurrent(&m_desktop);
}

void TestManageHotKeyX11::cleanup()
{
    m_fx.TearDown();
    DesktopPlatform::SetCurrent(nullptr);
}

void TestManageHotKeyX11::defaults_registerAndKeyZeroActivatesWithAndWithoutNumLock()
{
    auto window = MakeWindow();
    ManageHotKey *page = window->HotKeyPage();
    QCOMPARE(States(page),
             (QStringList{QStringLiteral("正常"), QStringLiteral("正常"), QStringLiteral("正常")}));

    OtherClient other;
    QVERIFY(other.keys);
    LogScope log;
    other.TakeFocus();
    m_driver.Chord({QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("x")});
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("iconActivated: Enter")), 10000);

    CapturedLog::Clear();
    other.TakeFocus();
    m_driver.Key("Num_Lock");
    m_driver.Chord({QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("x")});
    m_driver.Key("Num_Lock");
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("iconActivated: Enter")), 10000);

    // Other combinations are no hot key of row 0: after them only the next
    // Ctrl+Shift+X brings up the main window, once.
    CapturedLog::Clear();
    other.TakeFocus();
    m_driver.Chord({QStringLiteral("Control_L"), QStringLiteral("Alt_L"), QStringLiteral("x")});
    m_driver.Chord({QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("c")});
    m_driver.Chord({QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("x")});
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("iconActivated: Enter")), 10000);
    QCOMPARE(CapturedLog::Text().count(QStringLiteral("iconActivated: Enter")), 1);
}

void TestManageHotKeyX11::grabbedByAnotherClient_isConflict()
{
    OtherClient other;
    QVERIFY(other.keys);
    QVERIFY(other.keys->Register({0x51, 3})); // Ctrl+Alt+Q, first
    auto window = MakeWindow();
    HotkeyManageTableRow *capture = window->HotKeyPage()->Rows().value(1);
    NoticeRecorder recorder;
    const auto send = [capture](QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(type, key, mods);
        QCoreApplication::sendEvent(capture, &event);
    };
    send(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(capture->StateLabel()->text(), QStringLiteral("冲突"));
    QCOMPARE(recorder.Texts(), QStringList{QStringLiteral("捕捉屏幕热键冲突！")});

    // Once the other client lets go, the same combination registers.
    QVERIFY(other.keys->Unregister({0x51, 3}));
    send(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    send(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(capture->StateLabel()->text(), QStringLiteral("正常"));
    QVERIFY(!other.keys->Register({0x51, 3}));
}

void TestManageHotKeyX11::logout_leavesNoGrabAndNextLoginRegistersAgain()
{
    auto window = MakeWindow();
    QCOMPARE(States(window->HotKeyPage()).count(QStringLiteral("正常")), 3);
    OtherClient other;
    QVERIFY(other.keys);
    QVERIFY(!other.keys->Register({0x58, 6}));
    window.reset();
    // Every grab went with the log-out: the other client now gets each combination.
    for (const HotKeyPair &pair : {HotKeyPair{0x58, 6}, HotKeyPair{0x56, 6}, HotKeyPair{0x43, 6}}) {
        QVERIFY(other.keys->Register(pair));
        QVERIFY(other.keys->Unregister(pair));
    }
    auto second = MakeWindow();
    QCOMPARE(States(second->HotKeyPage()),
             (QStringList{QStringLiteral("正常"), QStringLiteral("正常"), QStringLiteral("正常")}));
    QVERIFY(!other.keys->Register({0x56, 6}));
}

void TestManageHotKeyX11::closeKey_closesTheFocusedChatAndRoomChatWindows()
{
    auto window = MakeWindow();
    QCOMPARE(States(window->HotKeyPage()).value(2), QStringLiteral("正常"));
    OtherClient other;
    QVERIFY(other.keys);
    const QStringList ctrlShiftC{QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("c")};
    const QStringList ctrlShiftX{QStringLiteral("Control_L"), QStringLiteral("Shift_L"), QStringLiteral("x")};

    Friend peer;
    peer.getBascInfo()->SetZqId(QStringLiteral("20002"));
    peer.getBascInfo()->SetNickName(QStringLiteral("老王"));
    QPointer<ChatDialog> chat = new ChatDialog(&peer, window.get(), 0);
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat.data()));

    // Typed while another program has the focus, the key closes nothing: the
    // next Ctrl+Shift+X, whose press comes after it, shows that it was handled.
    other.TakeFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeWindow(), 10000);
    LogScope log;
    m_driver.Chord(ctrlShiftC);
    m_driver.Chord(ctrlShiftX);
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("iconActivated: Enter")), 10000);
    QVERIFY(!chat->IsClosing());

    // Typed into the focused chat window, the grabbed key closes it.
    const auto focus = [](QWidget *target, QWidget *input) {
        target->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), target, 10000);
        input->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), input, 10000);
    };
    focus(chat.data(), chat->Input());
    m_driver.Chord(ctrlShiftC);
    QTRY_VERIFY_WITH_TIMEOUT(chat->IsClosing(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!chat->isVisible(), 10000);

    // The same for a room chat window.
    const _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(8001);
    QPointer<RoomChatDialog> roomChat = new RoomChatDialog(room, window.get());
    roomChat->show();
    QVERIFY(QTest::qWaitForWindowExposed(roomChat.data()));
    focus(roomChat.data(), roomChat->Input());
    CapturedLog::Clear();
    m_driver.Chord(ctrlShiftC);
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("onbtnCloseClicked Enter")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!roomChat->isVisible(), 10000);
    delete chat.data();
    delete roomChat.data();
}

QTEST_MAIN(TestManageHotKeyX11)

void TestManageHotKeyX11::gate_admitsOnlyGrabbedKeysAndKeymapChanges()
{
    OtherClient other;
    QVERIFY(other.keys);
    const QByteArray type("xcb_generic_event_t");
    const quint8 q =
        X11HotKeyBackend::KeycodeOf(other.keys->Map(), X11HotKeyBackend::KeysymOfVirtualKey(0x51));
    const quint8 w =
        X11HotKeyBackend::KeycodeOf(other.keys->Map(), X11HotKeyBackend::KeysymOfVirtualKey(0x57));
    QVERIFY(q != 0 && w != 0 && q != w);
    const auto press = [](quint8 kind, quint8 keycode) {
        xcb_key_press_event_t event{};
        event.response_type = kind;
        event.detail = keycode;
        return event;
    };
    xcb_key_press_event_t qPress = press(XCB_KEY_PRESS, q);
    xcb_key_press_event_t qSent = press(XCB_KEY_PRESS | 0x80, q); // sent by another client
    xcb_key_press_event_t wPress = press(XCB_KEY_PRESS, w);
    xcb_key_press_event_t qRelease = press(XCB_KEY_RELEASE, q);
    xcb_key_press_event_t motion = press(XCB_MOTION_NOTIFY, q);
    xcb_key_press_event_t mapping = press(XCB_MAPPING_NOTIFY, 0);
    const HotKeyEventGate &gate = other.keys->Gate();

    QVERIFY(!gate.Admits(type, &qPress)); // nothing grabbed yet
    QVERIFY(gate.Admits(type, &mapping)); // the keyboard map is read again after a change
    QVERIFY(other.keys->Register({0x51, 3}));
    QVERIFY(gate.Admits(type, &qPress));
    QVERIFY(gate.Admits(type, &qSent));
    QVERIFY(!gate.Admits(type, &wPress));
    QVERIFY(!gate.Admits(type, &qRelease));
    QVERIFY(!gate.Admits(type, &motion));
    QVERIFY(!gate.Admits(QByteArray("zq_hotkey_pair"), &qPress));
    QVERIFY(!gate.Admits(type, nullptr));
    // Every press the gate lets through is one the back end reads as a combination.
    HotKeyPair pair;
    QVERIFY(other.keys->PressedPair(type, &qPress, &pair, nullptr));
    QCOMPARE(pair.virtualKey, 0x51u);
    QVERIFY(other.keys->Unregister({0x51, 3}));
    QVERIFY(!gate.Admits(type, &qPress));
}

#include "tst_managehotkeyx11.moc"
