// The main window frame: construction, the online-state switch, the login
// and line-state answers, the mailbox poll of code 8, the tray menu, closing
// and the restart at log-out. Requests are read back from the scheduler's
// send sink; the process calls and notices are recorded through the hooks.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"
#include "rooms/roomchatdialog.h"

#include "WidgetKit/iwidgetkitowner.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/noticedialog.h"
#include "core/crecvnotifydata.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/usergroupitem.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "core/systemsound.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "programfolder.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

using namespace MailboxBytes;

// A buffer whose head's length field says @p lengthField, whatever the body holds.
QByteArray BufferWithLength(quint32 msgId, const QByteArray &body, quint32 lengthField)
{
    // The head is 28 bytes and the length field is its last u32, at 24 to 27. Overwriting it
    // leaves the body as it is, so a test can make the field and the real byte count disagree.
    QByteArray buffer = Buffer(msgId, body);
    PutU32(buffer, 24, lengthField);
    return buffer;
}

// A body of @p size bytes whose bytes count up, so that a cut or shifted copy shows.
QByteArray Pattern(int size)
{
    // Byte i is i * 7 + 1 cut to 8 bits: 1, 8, 15 and so on. As 7 is odd, the values repeat only
    // after 256 bytes, so a copy shifted by less than that differs. Index 73 gives 512, which is
    // cut to 0, so longer bodies also hold a zero and a copy that stops at a terminator shows too.
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char(i * 7 + 1);
    return body;
}

// Body of message 118: the u32 result code.
QByteArray ErrorBody(quint32 code)
{
    QByteArray body(4, '\0');
    PutU32(body, 0, code);
    return body;
}

// Body of the command server's login answer: s16 result at 12, u32 server time at 14, u32 state at 18.
QByteArray LoginAnswer(qint16 result, quint32 state, int size = 22)
{
    QByteArray body(size, '\0');
    // Below 22 bytes no field is written and the body stays all zeros. A zero result means
    // accepted and a zero state means online, so it is only the length that marks such an answer
    // as unusable.
    if (size >= 22) {
        PutU16(body, 12, quint16(result));
        PutU32(body, 14, 1700000000u);
        PutU32(body, 18, state);
    }
    return body;
}

// The login link's line-state body: id at 0, id again at 12, u32 state at 232.
QByteArray LineState(const QByteArray &id1, const QByteArray &id2, quint32 state, int size = 240)
{
    QByteArray body(size, '\0');
    PutText(body, 0, id1);
    PutText(body, 12, id2);
    // The ids are written at any size, the state only into a full 240-byte body. A caller asking
    // for fewer bytes still has to leave room for both ids, which end at 24.
    if (size >= 240)
        PutU32(body, 232, state);
    return body;
}

// Stands in for the real sound output and keeps what would have been played. SetSystemSoundPlayer
// gets a plain pointer to one on the test's stack, so a test that installs it sets nullptr again
// before it returns.
class RecordingPlayer : public ISoundPlayer
{
public:
    // Never busy, so a sound asked for on a later tick is not held back by an earlier one. The
    // room rows that expect 2.wav twice count on that.
    bool IsPlaying() const override { return false; }
    // The sound folder lies under a program folder made for the test, so its path differs from run
    // to run; only the file name can be compared.
    void Play(const QString &filePath) override { played << QFileInfo(filePath).fileName(); }
    QStringList played;
};

// The main window with its mailbox handlers, flash and room-window calls recorded.
class RecordingMainWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;

    // The two lists run in step only for the mailbox handlers. Record() adds to both, while the
    // flash and room-window overrides add to calls alone, so an index into received belongs to
    // Handlers() and not to calls.
    QStringList calls;          // "<handler>" in call order
    QList<QByteArray> received; // the argument of each handler call

    // The base is not called, so no room window opens. The bool is written as 1 or 0, which is why
    // the expected text reads "showCurRoomChats 501 1".
    void showCurRoomChats(const QString &roomId, bool plain) override
    {
        calls << QStringLiteral("showCurRoomChats %1 %2").arg(roomId).arg(plain);
    }
    void StartFriendFlash(const QString &id) override
    {
        calls << QStringLiteral("StartFriendFlash %1").arg(id);
    }
    void StartRoomFlash(int roomId) override { calls << QStringLiteral("StartRoomFlash %1").arg(roomId); }
    // The flag becomes part of the recorded name, because Record() has no other place for it and
    // the dispatch rows have to see which way the list came in.
    void HandleTheOnLineStateFriend(const QByteArray &body, bool afterLogin) override
    {
        Record(afterLogin ? "HandleTheOnLineStateFriend true" : "HandleTheOnLineStateFriend false", body);
    }

    // Sorts out the prompt calls by the start of their names, "Start" and "showCur". A new
    // recorded handler whose name begins that way would vanish from this list and needs another
    // recorded name.
    QStringList Handlers() const
    {
        QStringList out;
        for (const QString &call : calls)
            if (!call.startsWith(QLatin1String("Start")) && !call.startsWith(QLatin1String("showCur")))
                out << call;
        return out;
    }

protected:
    void HandleCommonNotify(const QByteArray &b) override { Record("HandleCommonNotify", b); }
    bool HanleFileRecvMsg(const QByteArray &b) override { return Record("HanleFileRecvMsg", b); }
    bool HanleFileSendMsg(const QByteArray &b) override { return Record("HanleFileSendMsg", b); }
    void HandleShakeMessage(const QByteArray &b) override { Record("HandleShakeMessage", b); }
    void HandleWebSeverNotify(const QByteArray &b) override { Record("HandleWebSeverNotify", b); }
    void HandleRoomSeverNotify(const QByteArray &b) override { Record("HandleRoomSeverNotify", b); }
    void RelayRoomPictureUpload(const QByteArray &b) override { Record("RelayRoomPictureUpload", b); }
    void RelayRoomPictureDownload(const QByteArray &b) override { Record("RelayRoomPictureDownload", b); }
    void HandleRespOfAddTheRoom(const QByteArray &b) override { Record("HandleRespOfAddTheRoom", b); }
    void HandleConnectReply(const QByteArray &b) override { Record("HandleConnectReply", b); }
    void RequestRoomPicture(const QByteArray &b) override { Record("RequestRoomPicture", b); }
    void HandleOwnStateMessage(const QByteArray &b) override { Record("HandleOwnStateMessage", b); }

private:
    // The common end of the handler overrides. It returns true so that the two bool handlers,
    // HanleFileRecvMsg and HanleFileSendMsg, report success to the dispatcher; the void ones
    // ignore the result.
    bool Record(const char *name, const QByteArray &bytes)
    {
        calls << QLatin1String(name);
        received << bytes;
        return true;
    }
};

using Sent = MainWindowFixture::Sent;

// The colours of a picture; a blank one has a single colour (or none).
QSet<QRgb> ColoursOf(const QImage &image)
{
    // An empty picture has no pixels and gives an empty set, so a missing icon fails a "more than
    // two colours" check just as a plain one does. The alpha value counts as part of the colour.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Sum of the differences in red, green and blue, from 0 to 765. For example #0dafef and #1dafef
// are 16 apart. Alpha is left out, so the caller has to pass over transparent pixels itself.
int ColourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

// Most tests do not start the mailbox timer. They put buffers into the scheduler and call
// UIMsgSch() by hand, one call for one tick, so the state between two ticks can be checked. The
// few that call InitLoginUserUI() run on the real timer and wait with QTRY macros instead.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each row where a
    // function has a _data partner, so no row sees the requests or settings of the one before.
    void init();
    void cleanup();

    void construction_startsNothingAndKeepsItsLimits();
    void bottomBar_everyButtonShowsItsPictureOrText();
    void stateMenu_drawnInTheKitsColours();
    void stateChoice_data();
    void stateChoice();
    void loginAnswer_data();
    void loginAnswer();
    void lineState_data();
    void lineState();
    void keepAlive_echoesUntilForcedOffline();
    void mailbox_oneBufferPerTickOwnIdFirst();
    void mailbox_modalNoticeIsNotReentered();
    void mailbox_pollSleepsWhileIdle();
    void tray_missingTrayIsReported();
    void tray_menuAndQuit();
    void close_hidesIntoTrayOrIsAccepted();
    void minimise_hidesTheWindow();
    void logOut_restartsWithoutArguments();
    void receiver_loginAnswerPutsTheWindowOnline();
    void exitButton_followsTheRememberedChoice_data();
    void exitButton_followsTheRememberedChoice();
    void exitButton_promptStoresTheChoice_data();
    void exitButton_promptStoresTheChoice();
    void displayChange_keepsTheDistanceToTheRightEdge();
    void borderResize_notOfferedOffTheDesktop_data();
    void borderResize_notOfferedOffTheDesktop();
    void contactCache_fillsOnlyEmptyMaps();
    void prompt_roomsByReceiveMode_data();
    void prompt_roomsByReceiveMode();
    void prompt_senderOnceAndTrayBlinks();
    void dispatch_eachIdReachesItsSeam_data();
    void dispatch_eachIdReachesItsSeam();
    void dispatch_badBuffersReachNoSeam_data();
    void dispatch_badBuffersReachNoSeam();
    void dispatch_roomPictureAnswerLengthCountsTheHead();
    void prompt_roomModesAndOpenWindow_data();
    void prompt_roomModesAndOpenWindow();
    void prompt_roomKeyThatIsNoRoomIsDropped();
    void prompt_friendsOncePerSenderNoneWithOpenWindow();
    void prompt_blockedSenderSkipped();
    void trees_filledFromTheMaps();

private:
    // The window belongs to the test's local variable and so is destroyed when the test function
    // returns, before cleanup() takes the fixture down. A window kept in a member would outlive
    // the fixture's state.
    std::unique_ptr<MainWindow> MakeWindow(bool tray = true);
    std::unique_ptr<RecordingMainWindow> MakeRecordingWindow();
    void AddRoom(MainWindow &window, int roomId, int recvMode);
    void UseSoundFolder(const ProgramFolder &appDir, RecordingPlayer &player);
    QList<Sent> SentOf(quint32 msgId) const { return m_fx.SentOf(msgId); }
    QList<quint32> SentIds() const { return m_fx.SentIds(); }

    // One fixture serves the whole run. It holds the user, the scheduler and the recorded
    // requests, notices, error codes and process calls that the tests compare.
    MainWindowFixture m_fx;
};

void TestMainWindow::init()
{
    // SetUp() comes first, as the user filled in below belongs to the fixture. The nickname is
    // needed later: the tray tooltip test expects it in "Hello! 小明".
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    m_fx.User().SetHeadPic(3);
}

void TestMainWindow::cleanup()
{
    m_fx.TearDown();
}

std::unique_ptr<MainWindow> TestMainWindow::MakeWindow(bool tray)
{
    // Decides whether a later CreateTrayIcon() finds a tray. It is set here, ahead of the window,
    // so that the window never sees another answer.
    m_fx.trayAvailable = tray;
    MainWindow::Timing timing = MainWindowFixture::FastTiming();
    // The waits in the tests are built on these two values. The 80 ms after ForceOffline() cover
    // four keep-alive periods of 20 ms, and the 60 ms after a second quit cover the 30 ms closing
    // delay twice. Raising a value here means raising the matching wait as well.
    timing.keepAliveMs = 20;
    timing.closeDelayMs = 30;
    return m_fx.MakeWindow(timing);
}

void TestMainWindow::construction_startsNothingAndKeepsItsLimits()
{
    // Set before the window is made, with a value other than offline, so that the widget kit's
    // answer at the end of the block can only come from this user.
    m_fx.User().SetStatus(MainWindow::StateBusy);
    {
        auto window = MakeWindow();
        QVERIFY(!window->isVisible());
        QVERIFY(!window->MailboxTimer()->isActive());
        QVERIFY(!window->KeepAliveTimer().isActive());
        QVERIFY(m_fx.sent.isEmpty());
        QVERIFY(!window->TrayIcon());

        QCOMPARE(window->windowTitle(), QStringLiteral("Zq彩票管家"));
        QCOMPARE(window->minimumWidth(), 292);
        QCOMPARE(window->maximumWidth(), 500);
        QCOMPARE(window->minimumHeight(), 632);
        // Both sides are pulled up to the minimum. In the second resize the width of 900 is cut to
        // 500, while the height of 700 stays, as it lies above the minimum of 632.
        window->resize(100, 100);
        QCOMPARE(window->size(), QSize(292, 632));
        window->resize(900, 700);
        QCOMPARE(window->size(), QSize(500, 700));

        QStringList menu;
        for (QAction *action : window->MainMenuActions())
            menu << action->text();
        QCOMPARE(menu, (QStringList{QStringLiteral("系统设置"), QStringLiteral("问题反馈"),
                                    QStringLiteral("注销系统"), QStringLiteral("个人资料修改"),
                                    QStringLiteral("关于Zq")}));

        QStringList states;
        QList<int> values;
        // The state code travels in the action's data and is not the row number: the third entry,
        // busy, carries 3 and the fourth, offline, carries 2. Code that used the row index would
        // swap those two.
        for (QAction *action : window->StateMenu()->actions()) {
            states << action->text();
            values << action->data().toInt();
        }
        QCOMPARE(states, (QStringList{QStringLiteral("在线"), QStringLiteral("隐身"), QStringLiteral("忙碌"),
                                      QStringLiteral("离线")}));
        QCOMPARE(values, (QList<int>{0, 1, 3, 2}));

        QCOMPARE(window->TabPages()->CurrentPage(), int(TabPageWidget::PageFriends));
        QCOMPARE(window->SearchHint(), QStringLiteral("[搜索：联系人]"));
        // The page buttons are found by object name, so renaming one in the form breaks this line
        // at run time and not when compiling. The search hint has to change along with the page.
        window->findChild<QPushButton *>(QStringLiteral("btnRoom"))->click();
        QCOMPARE(window->TabPages()->CurrentPage(), int(TabPageWidget::PageRooms));
        QCOMPARE(window->SearchHint(), QStringLiteral("[搜索：群组]"));

        // The widget kit sees the logged-in user while the window lives.
        QCOMPARE(WidgetKit::Owner().OnlineStatus(), int(MainWindow::StateBusy));
    }
    // The inner block has ended and the window is gone, so the kit must no longer answer with the
    // user's busy state. The block exists for this check.
    QCOMPARE(WidgetKit::Owner().OnlineStatus(), IWidgetKitOwner::kStatusOffline);
}

void TestMainWindow::bottomBar_everyButtonShowsItsPictureOrText()
{
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The four lottery tools show four different pictures of their own.
    QSet<QByteArray> pictures;
    for (const char *name :
         {"pushButtonPowerNum", "pushButtonHistoryNum", "pushButtonMultiple", "pushButtonKillNum"}) {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible(), name);
        // Rendered at the size the button uses. A button without an icon gives an empty picture
        // here, which the colour count on the next line turns down.
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        QVERIFY2(ColoursOf(picture).size() > 2, name);
        // As drawn, the button holds its picture's colours beside its own face.
        QVERIFY2(ColoursOf(button->grab().toImage()).size() > 8, name);
        // The picture's raw bytes are copied, since the image itself ends with this pass of the
        // loop. Two buttons with the same picture would give equal bytes and fall together in the
        // set, leaving fewer than four entries.
        QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes()));
        pictures.insert(bytes);
    }
    QCOMPARE(pictures.size(), 4);
    auto *find = window->findChild<QPushButton *>(QStringLiteral("btnallCheck"));
    QVERIFY(find && find->isVisible());
    QCOMPARE(find->text(), QStringLiteral("查询"));
    QVERIFY(ColoursOf(find->grab().toImage()).size() > 2);
}

void TestMainWindow::stateMenu_drawnInTheKitsColours()
{
    // The kit's menu style draws the state menu: its texts in #0dafef (never
    // near-black), the hovered item on a #ebebeb band.
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QMenu *menu = window->StateMenu();
    // popup() returns at once, where exec() would hold the test until the menu closed. The menu
    // still has to be exposed before it is grabbed.
    menu->popup(window->mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Marks the second entry as hovered without moving a real mouse pointer, so the result does
    // not depend on where the pointer stands.
    menu->setActiveAction(menu->actions().at(1));
    const QImage drawn = menu->grab().toImage();
    menu->hide();
    // Only with this variable set is the picture written to disk, for looking at by eye. The
    // folder has to exist already, or save() fails and the test with it.
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QVERIFY(drawn.save(shots + QStringLiteral("/state-menu.png")));

    // The texts stand right of the 24-pixel icon column (and its 11-pixel gap).
    const QRgb kitBlue = QColor(QStringLiteral("#0dafef")).rgb();
    int blueText = 0;
    int darkText = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 24 + 11; x < drawn.width(); ++x) {
            // Only opaque pixels are judged. A fully transparent one is often stored as zero,
            // whose grey value is 0, and would be counted as dark text.
            const QRgb p = drawn.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            // Each comparison adds 0 or 1. The distance of 40 also lets in slightly blended edge
            // pixels. The kit's blue has a grey value of 129, well above the limit of 60, so a
            // blue text never counts as dark.
            blueText += ColourDistance(p, kitBlue) < 40;
            darkText += qGray(p) < 60;
        }
    QVERIFY2(blueText > 20, qPrintable(QString::number(blueText)));
    QCOMPARE(darkText, 0);
    // The sample point lies 30 pixels from the left, inside the gap from 24 to 35 where neither
    // icon nor text is drawn, and 2 pixels below the entry's top edge, so it meets the band alone.
    const QRect hovered = menu->actionGeometry(menu->actions().at(1));
    // Between the icon column and the text.
    QCOMPARE(QColor(drawn.pixel(hovered.left() + 30, hovered.top() + 2)).name(), QStringLiteral("#ebebeb"));
}

// The sent column is in sending order and after is the user's state right after the click. In the
// last row the state stays 2, because going online takes effect only with the server's login
// answer.
void TestMainWindow::stateChoice_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<quint32>>("sent");
    QTest::addColumn<int>("after");

    // 7 = own state change (login link), 111 = state in the rooms (chat-room link), 2 = login again.
    QTest::newRow("online to busy") << 0 << 3 << QList<quint32>{7, 111} << 3;
    QTest::newRow("online chosen again: no state change, rooms told again")
        << 0 << 0 << QList<quint32>{111} << 0;
    QTest::newRow("hidden to offline") << 1 << 2 << QList<quint32>{7, 111} << 2;
    QTest::newRow("offline chosen again: nothing to the server") << 2 << 2 << QList<quint32>{111} << 2;
    QTest::newRow("offline to online: login again, state waits") << 2 << 0 << QList<quint32>{2} << 2;
}

void TestMainWindow::stateChoice()
{
    QFETCH(int, current);
    QFETCH(int, chosen);
    QFETCH(QList<quint32>, sent);
    QFETCH(int, after);

    m_fx.User().SetStatus(current);
    auto window = MakeWindow();
    // A window that is not offline would have its keep-alive timer running after a login. The test
    // has no login, so it starts the timer itself; otherwise the check below could not tell a
    // stopped timer from one never started.
    if (current != MainWindow::StateOffline)
        window->StartKeepAliveTimer();
    window->onlstStateItemClicked(chosen);

    // Compared as a whole list, so both an extra request and a changed order fail. It also backs
    // the loops below, which run zero times when their request was not sent.
    QCOMPARE(SentIds(), sent);
    QCOMPARE(m_fx.User().GetStatus(), after);
    QCOMPARE(window->KeepAliveTimer().isActive(), after != MainWindow::StateOffline);

    for (const Sent &state : SentOf(7)) {
        QCOMPARE(state.link, 2u);
        // char[12] own id, u8 state, u8 flag 1.
        QCOMPARE(state.body.left(5), QByteArray(kOwnId));
        // char may be signed, so the byte is read as quint8 before it becomes an int.
        QCOMPARE(int(quint8(state.body.at(12))), chosen);
        QCOMPARE(int(quint8(state.body.at(13))), 1);
    }
    for (const Sent &login : SentOf(2)) {
        QCOMPARE(login.link, 2u);
        // char[128] account, u32 state at 128.
        QCOMPARE(login.body.left(5), QByteArray(kOwnId));
        QCOMPARE(GetU32(login.body, 128), quint32(chosen));
    }
    for (const Sent &rooms : SentOf(111))
        QCOMPARE(rooms.link, 5u);
}

// The test starts each row offline, which is code 2. That makes LoginAnswer(0, 2) the "same state"
// row: nothing is told to the rooms, yet the keep-alive starts, because it follows the accepted
// login and not the state.
void TestMainWindow::loginAnswer_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<QList<quint32>>("sent");
    QTest::addColumn<QList<int>>("errors");

    QTest::newRow("accepted with another state")
        << true << LoginAnswer(0, 1) << 1 << true << QList<quint32>{111} << QList<int>{};
    QTest::newRow("accepted with the same state")
        << true << LoginAnswer(0, 2) << 2 << true << QList<quint32>{} << QList<int>{};
    // The result is stored as 16 bits, so -3 goes out as 0xFFFD. It has to be read as signed
    // again, or the notice would get 65533 in place of -3.
    QTest::newRow("refused: the code's notice only")
        << true << LoginAnswer(-3, 0) << 2 << false << QList<quint32>{} << QList<int>{-3};
    QTest::newRow("one byte short: dropped")
        << true << LoginAnswer(0, 0, 21) << 2 << false << QList<quint32>{} << QList<int>{};
    // A desktop without a tray still shows the state the server gave.
    QTest::newRow("no tray: still applied")
        << false << LoginAnswer(0, 3) << 3 << true << QList<quint32>{111} << QList<int>{};
}

void TestMainWindow::loginAnswer()
{
    QFETCH(bool, tray);
    QFETCH(QByteArray, answer);
    QFETCH(int, after);
    QFETCH(bool, keepAlive);
    QFETCH(QList<quint32>, sent);
    QFETCH(QList<int>, errors);

    m_fx.User().SetStatus(MainWindow::StateOffline);
    auto window = MakeWindow(tray);
    // Without a tray this records a notice text, which goes to the fixture's notices and not to
    // errorCodes, so the errors column stays empty for the last row.
    window->CreateTrayIcon();
    QCOMPARE(window->TrayIcon() != nullptr, tray);

    window->OnCmdLoginAnswer(answer);
    QCOMPARE(m_fx.User().GetStatus(), after);
    QCOMPARE(window->KeepAliveTimer().isActive(), keepAlive);
    // No event loop runs between the answer and this comparison, so the 20 ms keep-alive timer
    // cannot have fired and no echo with id 5 is in the list yet.
    QCOMPARE(SentIds(), sent);
    QCOMPARE(m_fx.errorCodes, errors);
}

// The state in the body is taken over only when the user's line is lost. When the line comes back,
// the user stays at 2 and a login request goes out, as in the state menu's offline to online row.
void TestMainWindow::lineState_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<quint32>>("sent");

    QTest::newRow("own line lost") << 0 << LineState(kOwnId, kOwnId, 2) << 2 << QList<quint32>{111};
    QTest::newRow("own line back while offline: login again")
        << 2 << LineState(kOwnId, kOwnId, 0) << 2 << QList<quint32>{2};
    QTest::newRow("own line back while online: nothing")
        << 0 << LineState(kOwnId, kOwnId, 0) << 0 << QList<quint32>{};
    QTest::newRow("two different ids: not the own state")
        << 0 << LineState(kOwnId, "10002", 2) << 0 << QList<quint32>{};
    // Ids filling their whole 12 bytes have no terminator and still compare.
    QTest::newRow("full-width ids") << 0 << LineState("123456789012", "123456789012", 2) << 2
                                    << QList<quint32>{111};
    QTest::newRow("short body dropped") << 0 << LineState(kOwnId, kOwnId, 2, 239) << 0 << QList<quint32>{};
}

void TestMainWindow::lineState()
{
    QFETCH(int, current);
    QFETCH(QByteArray, body);
    QFETCH(int, after);
    QFETCH(QList<quint32>, sent);

    m_fx.User().SetStatus(current);
    auto window = MakeWindow();
    if (current != MainWindow::StateOffline)
        window->StartKeepAliveTimer();
    // Put under the window's own code and the user's id, so the message goes the whole way through
    // the mailbox: the tick takes it out, reads id 4103 from the head and hands the body on.
    m_fx.Scheduler().DispatchRecvMsg(MainWindow::kWindowCode, QString::fromLatin1(kOwnId),
                                     Buffer(4103, body));
    window->UIMsgSch();

    QCOMPARE(m_fx.User().GetStatus(), after);
    QCOMPARE(SentIds(), sent);
    QCOMPARE(window->KeepAliveTimer().isActive(), after != MainWindow::StateOffline);
}

void TestMainWindow::keepAlive_echoesUntilForcedOffline()
{
    auto window = MakeWindow();
    window->StartKeepAliveTimer();
    // Two echoes are asked for, as a single one would not show that the timer repeats.
    QTRY_VERIFY_WITH_TIMEOUT(SentOf(5).size() >= 2, 2000);
    for (const Sent &echo : SentOf(5)) {
        QCOMPARE(echo.link, 2u);
        // The id fills a 12-byte field and is padded with zeros, so the comparison covers the
        // padding too.
        QCOMPARE(echo.body.left(12), QByteArray(kOwnId).leftJustified(12, '\0'));
    }

    window->ForceOffline();
    QVERIFY(!window->KeepAliveTimer().isActive());
    QCOMPARE(m_fx.User().GetStatus(), int(MainWindow::StateOffline));
    // Counted after the timer has stopped, so the wait that follows can only add echoes if
    // something still runs.
    const int echoes = SentOf(5).size();
    QTest::qWait(80);
    QCOMPARE(SentOf(5).size(), echoes);
}

void TestMainWindow::mailbox_oneBufferPerTickOwnIdFirst()
{
    auto window = MakeWindow();
    const QString own = QString::fromLatin1(kOwnId);
    // The buffers are put in with the shared ones first, yet they are handled as 9, 0, 7 and 9999:
    // the two under the user's own id go ahead, and inside each id the order of arrival is kept.
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(118, ErrorBody(7)));
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(9999, QByteArray(8, '\0')));
    m_fx.Scheduler().DispatchRecvMsg(8, own, Buffer(118, ErrorBody(9)));
    m_fx.Scheduler().DispatchRecvMsg(8, own, Buffer(118, ErrorBody(0)));

    window->UIMsgSch();
    QCOMPARE(m_fx.errorCodes, QList<int>{9});
    // One tick has taken all four buffers out of the mailbox and handled one of them, which leaves
    // three in the window's own backlog.
    QCOMPARE(window->BacklogSize(), 3);

    window->UIMsgSch(); // code 0: no notice
    QCOMPARE(m_fx.errorCodes, QList<int>{9});
    window->UIMsgSch();
    QCOMPARE(m_fx.errorCodes, (QList<int>{9, 7}));

    // Has to stand before the tick that logs. The text must match to the last character, including
    // the closing blank, and the test also fails when the expected warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "default. msgId Error: 9999 ");
    window->UIMsgSch();
    QCOMPARE(window->BacklogSize(), 0);
    QCOMPARE(m_fx.errorCodes, (QList<int>{9, 7}));

    // A buffer too short for its head is dropped, and the next tick goes on.
    m_fx.Scheduler().DispatchRecvMsg(8, own, Buffer(118, QByteArray(2, '\0')));
    m_fx.Scheduler().DispatchRecvMsg(8, own, Buffer(118, ErrorBody(4)));
    window->UIMsgSch();
    window->UIMsgSch();
    QCOMPARE(m_fx.errorCodes, (QList<int>{9, 7, 4}));
}

void TestMainWindow::mailbox_modalNoticeIsNotReentered()
{
    auto window = MakeWindow();
    int depth = 0;
    int deepest = 0;
    int polls = 0;
    // Each notice runs its own event loop for many mailbox ticks, as a modal
    // box does. Qt never fires a timer again while its own slot runs, so the
    // poll is started afresh in there: that timer's ticks do reach the poll
    // inside the notice's loop.
    m_fx.onErrorNotice = [&](int) {
        ++depth;
        // Keeps the greatest depth reached. A second notice opened from inside the first one's
        // loop would raise it to 2, even though depth itself is back at 0 by the end.
        deepest = qMax(deepest, depth);
        QMetaObject::Connection counted =
            connect(window->MailboxTimer(), &QTimer::timeout, window.get(), [&polls]() { ++polls; });
        window->MailboxTimer()->start();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        // Taken off before the next notice connects again, or its ticks would be counted twice.
        // The lambda also holds a reference to a local of this test.
        disconnect(counted);
        --depth;
    };
    window->InitLoginUserUI();
    QVERIFY(window->MailboxTimer()->isActive());
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(118, ErrorBody(11)));
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(118, ErrorBody(12)));

    // Both codes have to arrive in order although the second was waiting while the first notice
    // was open: the tick that may not enter must leave its buffer for later and not lose it.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.errorCodes, (QList<int>{11, 12}), 3000);
    QTRY_COMPARE(depth, 0);
    QVERIFY(polls > 0); // the poll was reached while a notice was open
    QCOMPARE(deepest, 1);
}

// With nothing to hand out the poll stops; a message put by a link thread
// wakes it, is handled, and the poll sleeps again.
void TestMainWindow::mailbox_pollSleepsWhileIdle()
{
    auto window = MakeWindow();
    window->InitLoginUserUI();
    // The mailbox is empty, so the timer that InitLoginUserUI() started has to stop by itself.
    // Without this wait the message below might only meet a poll that had never slept.
    QTRY_VERIFY(!window->MailboxTimer()->isActive());
    // The message is put from another thread, as the links do. A QTimer can only be started from
    // its own thread, so the wake-up has to travel to the window's thread and takes effect once
    // the event loop runs in the QTRY below.
    std::thread link([this] { m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(118, ErrorBody(21))); });
    link.join();
    QTRY_COMPARE(m_fx.errorCodes, QList<int>{21});
    QTRY_VERIFY(!window->MailboxTimer()->isActive());

    // An unread chat wakes it too, and the prompt keeps it awake while it blinks.
    QMap<QString, Friend *> friends;
    // The map hands the friend over to the window: after HandleSaveFriendListMap() the caller's
    // map is empty, as the contact cache test checks, and the test does not delete the friend.
    auto *buddy = new Friend;
    buddy->getBascInfo()->SetZqId(QStringLiteral("20002"));
    friends.insert(QStringLiteral("20002"), buddy);
    window->HandleSaveFriendListMap(friends, 4);
    std::thread chat([this] {
        IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"),
                                   ChatMessage("20002"));
    });
    chat.join();
    QTRY_COMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
    // Here the poll may not stop although the message itself is handled, since the blinking is
    // driven by the same ticks.
    QVERIFY(window->MailboxTimer()->isActive());
}

void TestMainWindow::tray_missingTrayIsReported()
{
    auto window = MakeWindow(false);
    window->CreateTrayIcon();
    QVERIFY(!window->TrayIcon());
    QVERIFY(!window->TrayMenu());
    // The whole list is compared, so the missing tray must be reported once and not again for the
    // menu.
    QCOMPARE(m_fx.notices, QStringList{QStringLiteral("该系统不支持托盘图标！")});
}

void TestMainWindow::tray_menuAndQuit()
{
    auto window = MakeWindow();
    window->CreateTrayIcon();
    QVERIFY(window->TrayIcon());
    QVERIFY(window->TrayIcon()->isVisible());
    QCOMPARE(window->TrayIcon()->toolTip(), QStringLiteral("Hello! 小明"));
    QCOMPARE(window->TrayIcon()->contextMenu(), window->TrayMenu());

    // A separator has no text of its own and is written as "-". It keeps its place in the list,
    // which is why quitting is action 3 further down and not 2.
    QStringList texts;
    for (QAction *action : window->TrayMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("最小化(&N)"), QStringLiteral("还 原(&R)"),
                                 QStringLiteral("-"), QStringLiteral("退出(&Q)")}));

    window->show();
    window->TrayMenu()->actions().at(0)->trigger();
    QVERIFY(!window->isVisible());
    window->TrayMenu()->actions().at(1)->trigger();
    QVERIFY(window->isVisible());

    // Quitting works in two steps. The window and tray icon are hidden and both requests sent at
    // once; the end of the process follows after the closing delay, 30 ms here. That is why the
    // process calls are still empty a few lines below.
    window->TrayMenu()->actions().at(3)->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!window->TrayIcon()->isVisible());
    // Offline to the IM server, log-out to the advertising server, then the end.
    QCOMPARE(SentIds(), (QList<quint32>{7, 209}));
    QCOMPARE(int(quint8(SentOf(7).at(0).body.at(12))), int(MainWindow::StateOffline));
    QCOMPARE(SentOf(209).at(0).link, 10u);
    QCOMPARE(SentOf(209).at(0).body.left(12), QByteArray(kOwnId).leftJustified(12, '\0'));
    QVERIFY(m_fx.processCalls.isEmpty()); // the requests get their time first
    QTRY_COMPARE(m_fx.processCalls, QStringList{QStringLiteral("quit")});

    // A second quit while closing sends nothing more.
    window->closeMainWindow();
    // Twice the closing delay, long enough for a second delayed quit to show up if one had been
    // started.
    QTest::qWait(60);
    QCOMPARE(m_fx.sent.size(), 2);
    QCOMPARE(m_fx.processCalls.size(), 1);
}

void TestMainWindow::close_hidesIntoTrayOrIsAccepted()
{
    auto withTray = MakeWindow(true);
    withTray->CreateTrayIcon();
    withTray->show();
    // close() returns false because the window refuses the close event and hides instead. The
    // hiding is waited for, not read at once. Without a tray there would be no way back to a
    // hidden window, so there the event is accepted.
    QVERIFY(!withTray->close());
    QTRY_VERIFY(!withTray->isVisible());

    auto withoutTray = MakeWindow(false);
    withoutTray->CreateTrayIcon();
    withoutTray->show();
    QVERIFY(withoutTray->close());
    QVERIFY(!withoutTray->isVisible());
    QVERIFY(m_fx.processCalls.isEmpty());
}

void TestMainWindow::minimise_hidesTheWindow()
{
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // No tray icon is created here, so the hiding does not depend on one. The state change may
    // come in through the event loop, hence the QTRY.
    window->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(m_fx.processCalls.isEmpty());
}

void TestMainWindow::logOut_restartsWithoutArguments()
{
    auto window = MakeWindow();
    window->CreateTrayIcon();
    window->InitLoginUserUI();
    window->show();

    // Taken by its place in the main menu and then checked by its text, so a reordered menu fails
    // here and not by setting off another entry.
    QAction *logOut = window->MainMenuActions().at(2);
    QCOMPARE(logOut->text(), QStringLiteral("注销系统"));
    logOut->trigger();

    QVERIFY(!window->isVisible());
    QCOMPARE(SentIds(), (QList<quint32>{7, 209}));
    // The window only ends the loop and asks for the restart; main() starts
    // the program once the lock and the databases are given up.
    QTRY_COMPARE(m_fx.processCalls, QStringList{QStringLiteral("quit")});
    QVERIFY(window->RestartRequested());
}

void TestMainWindow::receiver_loginAnswerPutsTheWindowOnline()
{
    // The receiver is the window's own from construction and calls back into it.
    m_fx.User().SetStatus(MainWindow::StateOffline);
    auto window = MakeWindow();
    QVERIFY(window->NotificationReceiver());
    QVERIFY(window->NotificationReceiver()->IsPolling());
    window->CreateTrayIcon();

    // This goes to the receiver's own window code. UIMsgSch() is not called: the receiver polls by
    // itself, and the test only lets the event loop run.
    m_fx.Scheduler().DispatchRecvMsg(CRecvNotifyData::kWindowCode, QString(),
                                     Buffer(4354, LoginAnswer(0, 3)));
    QTRY_COMPARE(m_fx.User().GetStatus(), int(MainWindow::StateBusy));
    QVERIFY(window->KeepAliveTimer().isActive());
    // Only asks that 111 is among the requests. The event loop has been running, so keep-alive
    // echoes may already stand beside it and an exact list would depend on timing.
    QVERIFY(SentIds().contains(111));
}

void TestMainWindow::exitButton_followsTheRememberedChoice_data()
{
    QTest::addColumn<bool>("minTray");
    QTest::addColumn<QList<quint32>>("sent");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("minimise to the tray") << true << QList<quint32>{} << QStringList{};
    QTest::newRow("end the program") << false << QList<quint32>{7, 209}
                                     << QStringList{QStringLiteral("quit")};
}

void TestMainWindow::exitButton_followsTheRememberedChoice()
{
    QFETCH(bool, minTray);
    QFETCH(QList<quint32>, sent);
    QFETCH(QStringList, events);

    // The choice is read back from the settings file, as another window may have saved it.
    LoginUserConfig saved;
    saved.GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
    saved.SetIsRecodCloseState(false);
    saved.SetIsMinTray(minTray);
    QVERIFY(saved.WriteConfig());

    auto window = MakeWindow();
    window->CreateTrayIcon();
    // The window has to be shown first, or the check that it is hidden would pass without the
    // click doing anything.
    window->show();
    window->findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(SentIds(), sent);
    QTRY_COMPARE(m_fx.processCalls, events);
}

// The visible column tells the third row apart: closing the prompt cancels the exit, so the window
// stays and nothing is stored. In the other two rows the window goes away, into the tray or for
// good.
void TestMainWindow::exitButton_promptStoresTheChoice_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("minTray");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("minimise to the tray, not again") << true << true << false << QStringList{};
    QTest::newRow("end the program, not again")
        << true << false << false << QStringList{QStringLiteral("quit")};
    QTest::newRow("prompt closed") << false << false << true << QStringList{};
}

void TestMainWindow::exitButton_promptStoresTheChoice()
{
    QFETCH(bool, accept);
    QFETCH(bool, minTray);
    QFETCH(bool, visible);
    QFETCH(QStringList, events);

    // Ask on close, as a fresh user's settings say.
    LoginUserConfig fresh;
    fresh.GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
    fresh.SetIsRecodCloseState(true);
    QVERIFY(fresh.WriteConfig());

    auto window = MakeWindow();
    window->CreateTrayIcon();
    window->show();
    // Carried out of the lambda to be compared after the click. A QVERIFY inside the lambda only
    // leaves the lambda, but if no prompt came up the title is still empty and the comparison
    // below fails.
    QString title;
    // The prompt is modal: answer it from inside its own event loop.
    QTimer::singleShot(0, [&]() {
        auto *prompt = qobject_cast<NoticeDialog *>(QApplication::activeModalWidget());
        QVERIFY(prompt);
        title = prompt->Title();
        if (!accept) {
            prompt->OnBtnCancel();
            return;
        }
        // The choice and the check box are set before the accept, as accepting ends the prompt and
        // stores what is set at that moment.
        if (minTray)
            prompt->OnRadioButtonMin(true);
        else
            prompt->OnRadioButtonClose(true);
        prompt->OnCheckBoxClicked(true); // "不再提示"
        prompt->OnBtnAccept();
    });
    // The click returns only after the prompt has been answered, because the prompt runs its own
    // event loop inside it.
    window->findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
    QCOMPARE(title, QStringLiteral("系统提示"));
    QTRY_COMPARE(window->isVisible(), visible);
    QTRY_COMPARE(m_fx.processCalls, events);
    if (!accept)
        return;

    // The choice went into the user's settings file through the widget kit's owner.
    LoginUserConfig stored;
    stored.GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
    QVERIFY(!stored.GetIsRecodCloseState());
    QCOMPARE(stored.GetIsMinTray(), minTray);
}

void TestMainWindow::displayChange_keepsTheDistanceToTheRightEdge()
{
    auto window = MakeWindow();
    window->move(1000, 40);
    window->OnDisplayChanged(1920, 1280);
    // The arguments are the old and the new width. The window moves left by their difference and
    // one pixel more: 1000 - 640 - 1 = 359. The second call has no difference and still takes one
    // pixel, which gives 358. The height above the desktop's top stays at 40.
    QCOMPARE(window->pos(), QPoint(1000 - 640 - 1, 40));
    window->OnDisplayChanged(1280, 1280);
    QCOMPARE(window->pos(), QPoint(358, 40));
}

void TestMainWindow::borderResize_notOfferedOffTheDesktop_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("allowed");

    // Zero is still on the desktop for the top edge, while -1 is off. The last row puts the left
    // edge at 100000, so that the right edge lies past the width of any usual display.
    QTest::newRow("on the desktop") << 10 << 0 << true;
    QTest::newRow("left edge off") << -1 << 10 << false;
    QTest::newRow("top edge off") << 10 << -1 << false;
    QTest::newRow("right edge past the width") << 100000 << 10 << false;
}

void TestMainWindow::borderResize_notOfferedOffTheDesktop()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, allowed);

    auto window = MakeWindow();
    const QRect available = QApplication::desktop()->availableGeometry(window.get());
    // The first row needs this: with the left edge at 10 and a width of 292, the window ends at
    // 302 and must still fit for the answer to be true.
    QVERIFY(available.width() > 292 + 10);
    window->setGeometry(left, top, 292, 632);
    QCOMPARE(window->BorderResizeAllowed(), allowed);

    // A move without a button, sent directly and handled before sendEvent() returns. It makes the
    // window take over the answer of BorderResizeAllowed() into its resize switch, which is read
    // next.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    QCOMPARE(window->IsBorderResizeEnabled(), allowed);
}

void TestMainWindow::contactCache_fillsOnlyEmptyMaps()
{
    // Declared before the database and so destroyed after it: the file is closed by the time its
    // folder is removed.
    QTemporaryDir dir;
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("MAINWINDOW"));
    QVERIFY(db.DBConnect(dir.filePath(QStringLiteral("DBChat.db"))));
    db.InsertFriendGroup(1, QStringLiteral("我的好友"));
    db.InsertFriendGroup(2, QStringLiteral("同学"));
    // After the group and the id come the remark, the signature, the head picture and the
    // nickname. Remark and nickname differ here on purpose of the checks below, which would show
    // them swapped.
    db.InsertFriend(2, QStringLiteral("20001"), QStringLiteral("老王"), QStringLiteral("签名"),
                    QStringLiteral("7"), QStringLiteral("王"));
    QVERIFY(db.Flush());
    // A plain pointer used by the whole program. It stays set while the window lives in the block
    // below and is cleared before the database is stopped and goes out of scope.
    SetDBSqliteLogin(&db);

    {
        auto window = MakeWindow();
        window->LoadContactCache();
        QCOMPARE(window->GetGroupListMap().keys(), (QList<qint16>{1, 2}));
        QCOMPARE(window->GetGroupListMap().value(2)->groupName, QStringLiteral("同学"));
        QCOMPARE(window->GetFriendListMap().keys(), QStringList{QStringLiteral("20001")});
        Friend *cached = window->GetFriendListMap().value(QStringLiteral("20001"));
        QCOMPARE(int(cached->getGroupId()), 2);
        QCOMPARE(cached->getBascInfo()->GetNickName(), QStringLiteral("王"));
        QCOMPARE(cached->getBascInfo()->GetRemark(), QStringLiteral("老王"));
        QCOMPARE(cached->getBascInfo()->GetHeadPic(), QStringLiteral("7"));

        // The server's list replaces the cache; a later cache load leaves it.
        QMap<QString, Friend *> fromServer;
        // This friend has no id of its own; the map's key is what the test looks for.
        fromServer.insert(QStringLiteral("30003"), new Friend);
        window->HandleSaveFriendListMap(fromServer, 4);
        // The window has taken the entries over and left the caller's map empty, so the friends
        // have a single owner.
        QVERIFY(fromServer.isEmpty());
        // The map now holds 30003, so the cache, which still has 20001 in its file, must not be
        // mixed in.
        window->LoadContactCache();
        QCOMPARE(window->GetFriendListMap().keys(), QStringList{QStringLiteral("30003")});
    }
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
}

void TestMainWindow::prompt_roomsByReceiveMode_data()
{
    QTest::addColumn<int>("recvMode");
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QStringList>("sounds");

    // 2.wav is the room sound. Only mode 0 gives a sound and an entry, and the key is "ROOM" with
    // the room's number behind it, which keeps rooms and friend ids apart in one list.
    QTest::newRow("0 receive and prompt")
        << 0 << QStringList{QStringLiteral("ROOM501")} << QStringList{QStringLiteral("2.wav")};
    QTest::newRow("1 count only") << 1 << QStringList{} << QStringList{};
    QTest::newRow("2 open the window") << 2 << QStringList{} << QStringList{};
    QTest::newRow("3 no prompt") << 3 << QStringList{} << QStringList{};
}

void TestMainWindow::prompt_roomsByReceiveMode()
{
    QFETCH(int, recvMode);
    QFETCH(QStringList, pending);
    QFETCH(QStringList, sounds);

    ProgramFolder appDir;
    RecordingPlayer player;
    UseSoundFolder(appDir, player);

    auto window = MakeWindow();
    window->CreateTrayIcon();
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(501, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("彩民群"), recvMode, 1, 1, 1,
                  QString(), 0);
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{501, room}};
    window->HandleSaveTarnelMap(rooms);

    // Two messages wait for the same tick. The room is handled once for both, so the expected list
    // holds one sound and not two.
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 501, RoomMessage(501));
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 501, RoomMessage(501));
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), pending);
    QCOMPARE(player.played, sounds);

    // A room the user is not in is prompted; the tray step drops it once it is first in line.
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 777, RoomMessage(777));
    // The warning is expected only where ROOM777 is first in line. In mode 0, ROOM501 stands ahead
    // of it, so the tray step does not reach 777 and both keys stay pending.
    if (pending.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "列表中的RoomId = [777]不存在 ");
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), pending.isEmpty() ? QStringList{} : pending + QStringList{"ROOM777"});

    SetSystemSoundPlayer(nullptr);
}

void TestMainWindow::prompt_senderOnceAndTrayBlinks()
{
    auto window = MakeWindow();
    window->CreateTrayIcon();
    QMap<QString, Friend *> friends;
    auto *buddy = new Friend;
    buddy->getBascInfo()->SetZqId(QStringLiteral("20002"));
    buddy->getBascInfo()->SetNickName(QStringLiteral("老李"));
    friends.insert(QStringLiteral("20002"), buddy);
    window->HandleSaveFriendListMap(friends, 4);

    // Idle ticks leave the tray picture as it is (not set again each tick).
    window->UIMsgSch();
    // An icon's cache key changes when another icon is set, so equal keys over two ticks show that
    // the picture was left alone.
    const qint64 idlePicture = window->TrayIcon()->icon().cacheKey();
    window->UIMsgSch();
    window->UIMsgSch();
    QCOMPARE(window->TrayIcon()->icon().cacheKey(), idlePicture);

    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
    // The tooltip names the sender by the nickname from the friend list, not by the id that the
    // prompt list holds.
    QCOMPARE(window->TrayIcon()->toolTip(), QStringLiteral("老李 发来消息"));
    const int phase = window->TrayBlinkPhase();
    const qint64 blinkPicture = window->TrayIcon()->icon().cacheKey();
    window->UIMsgSch();
    // The phase is 0 or 1 and flips once per tick, so 1 - phase is the other one and a second tick
    // leads back. The test does not care which of the two it starts with.
    QCOMPARE(window->TrayBlinkPhase(), 1 - phase);
    // A blink step does change the picture.
    QVERIFY(window->TrayIcon()->icon().cacheKey() != blinkPicture);
    window->UIMsgSch();
    QCOMPARE(window->TrayBlinkPhase(), phase);

    // A later message of the same sender adds no second entry.
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
}

std::unique_ptr<RecordingMainWindow> TestMainWindow::MakeRecordingWindow()
{
    // These tests need no shortened keep-alive or closing delay, so the fixture's timing is used
    // as it is. The template builds the recording subclass through the same fixture path as the
    // plain window.
    m_fx.trayAvailable = true;
    return m_fx.MakeWindow<RecordingMainWindow>(MainWindowFixture::FastTiming());
}

void TestMainWindow::AddRoom(MainWindow &window, int roomId, int recvMode)
{
    // Starts from the fixture's ready-made record and changes only the receive mode, the one value
    // the prompt tests vary.
    _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(roomId);
    room.nRecvMode = recvMode;
    MainWindowFixture::AddRooms(window, {room});
}

// Makes the two sounds findable and switches sound on. The files are empty, as the recorder never
// opens them. A failed QVERIFY leaves only this helper, so the calling test goes on and then fails
// on its expected sounds. The player must outlive its use, and the caller resets it.
void TestMainWindow::UseSoundFolder(const ProgramFolder &appDir, RecordingPlayer &player)
{
    QVERIFY(appDir.IsValid());
    for (const char *name : {"2.wav", "3.wav"})
        QVERIFY(appDir.WriteFile(QStringLiteral("sound/%1").arg(QLatin1String(name)), QByteArray()));
    m_fx.Config().SetIsOpenLotterySound(true);
    SetSystemSoundPlayer(&player);
}

// The last column tells what the handler gets. Only 21 and 48 receive head and body together; the
// others get the body alone.
void TestMainWindow::dispatch_eachIdReachesItsSeam_data()
{
    QTest::addColumn<quint32>("msgId");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("wholeBuffer");

    // Body sizes are those of the records the links file (common notice 1071,
    // file notice 595, shake 48, received room notice 204, room server notice
    // 164, online list head 16, line state 240, joined room 352, connect
    // answer 32, picture notice 325).
    QTest::newRow("21") << 21u << 1071 << "HandleCommonNotify" << true;
    QTest::newRow("28") << 28u << 595 << "HanleFileRecvMsg" << false;
    QTest::newRow("29") << 29u << 595 << "HanleFileSendMsg" << false;
    QTest::newRow("48") << 48u << 48 << "HandleShakeMessage" << true;
    QTest::newRow("114") << 114u << 204 << "HandleWebSeverNotify" << false;
    QTest::newRow("117") << 117u << 164 << "HandleRoomSeverNotify" << false;
    // A list head of 16 bytes and three records of 44, 148 bytes in all. The other rows have one
    // fixed size.
    QTest::newRow("4101") << 4101u << 16 + 3 * 44 << "HandleTheOnLineStateFriend false" << false;
    QTest::newRow("4103") << 4103u << 240 << "HandleOwnStateMessage" << false;
    QTest::newRow("4185") << 4185u << 352 << "HandleRespOfAddTheRoom" << false;
    QTest::newRow("4202") << 4202u << 32 << "HandleConnectReply" << false;
    QTest::newRow("4452") << 4452u << 325 << "RequestRoomPicture" << false;
}

void TestMainWindow::dispatch_eachIdReachesItsSeam()
{
    QFETCH(quint32, msgId);
    QFETCH(int, bodySize);
    QFETCH(QString, handler);
    QFETCH(bool, wholeBuffer);

    auto window = MakeRecordingWindow();
    const QByteArray body = Pattern(bodySize);
    // The file link's notices 28 and 29 count the head in their length field, as it sends them.
    const bool fileNotice = msgId == 28 || msgId == 29;
    // For 28 and 29 the field says 28 + 595 = 623; for the rest it is the body's size alone. The
    // dispatcher has to know which of the two ways an id counts.
    const QByteArray buffer =
        fileNotice ? BufferWithLength(msgId, body, quint32(28 + bodySize)) : Buffer(msgId, body);
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), buffer);
    window->UIMsgSch();
    QCOMPARE(window->Handlers(), QStringList{handler});
    QCOMPARE(window->received.first(), wholeBuffer ? buffer : body);
    // Those are read to the end of the buffer, like the room-picture answers.
    if (fileNotice)
        return;

    // Bytes past the length field are not the body.
    window->calls.clear();
    window->received.clear();
    // Four bytes more than the length field admits. The expected value is still the first buffer,
    // so the whole-buffer handlers must be cut as well: for id 48 they get 28 + 48 = 76 bytes and
    // not 80.
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), BufferWithLength(msgId, body + "junk", quint32(bodySize)));
    window->UIMsgSch();
    QCOMPARE(window->Handlers(), QStringList{handler});
    QCOMPARE(window->received.first(), wholeBuffer ? buffer : body);
}

void TestMainWindow::dispatch_badBuffersReachNoSeam_data()
{
    QTest::addColumn<QByteArray>("buffer");

    // The smallest body that each id accepts; one byte less has to be dropped. For 4101 this is
    // the list head alone, as a list without records is still a valid one.
    const struct
    {
        quint32 id;
        int size;
    } ids[] = {{21, 1071}, {28, 595},   {29, 595},   {48, 48},   {114, 204},  {117, 164},  {118, 4},
               {4101, 16}, {4103, 240}, {4185, 352}, {4202, 32}, {4452, 325}, {4146, 317}, {4147, 317}};
    for (const auto &id : ids) {
        const QByteArray whole = Buffer(id.id, Pattern(id.size));
        // One byte less than the 28-byte head, so the length field itself is no longer complete
        // and must not be read.
        QTest::addRow("%u head cut", id.id) << whole.left(27);
        QTest::addRow("%u length past the bytes", id.id)
            << BufferWithLength(id.id, Pattern(id.size), 0x7fffffff);
        QTest::addRow("%u length one past", id.id) << BufferWithLength(
            id.id, Pattern(id.size),
            quint32(id.size + 1 + (id.id == 28 || id.id == 29 || id.id == 4146 || id.id == 4147 ? 28 : 0)));
        QTest::addRow("%u body one short", id.id) << Buffer(id.id, Pattern(id.size - 1));
        QTest::addRow("%u empty body", id.id) << Buffer(id.id, QByteArray());
    }
}

void TestMainWindow::dispatch_badBuffersReachNoSeam()
{
    QFETCH(QByteArray, buffer);

    auto window = MakeRecordingWindow();
    CapturedLog::Install();
    CapturedLog::Clear();
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), buffer);
    window->UIMsgSch();
    // The text is fetched and the capture taken off before the first check, since a failing
    // QCOMPARE returns at once and would leave the capture installed for later tests.
    const QString log = CapturedLog::Text();
    CapturedLog::Uninstall();
    QCOMPARE(window->Handlers(), QStringList{});
    // Covers id 118, which has no recorded handler and shows itself by a notice. Its pattern body
    // is a code other than zero, so a wrongly accepted buffer would be seen here.
    QVERIFY(m_fx.errorCodes.isEmpty());
    QVERIFY2(log.contains(QStringLiteral("dropped")), qPrintable(log));

    // The mailbox goes on with the next buffer.
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), Buffer(118, ErrorBody(5)));
    window->UIMsgSch();
    QCOMPARE(m_fx.errorCodes, QList<int>{5});
}

void TestMainWindow::dispatch_roomPictureAnswerLengthCountsTheHead()
{
    // The file link's room-picture answers carry 317 bytes and a closing
    // zero behind a head whose length field counts the head as well.
    auto window = MakeRecordingWindow();
    // The body is 318 bytes with the closing zero, but the field says 317 + 28 = 345, one less
    // than the 346 bytes of the buffer. The expected value includes the zero, so these answers are
    // read to the buffer's end and not to the field.
    const QByteArray body = Pattern(317) + QByteArray(1, '\0');
    const QByteArray upload = BufferWithLength(4146, body, 317 + 28);
    const QByteArray download = BufferWithLength(4147, body, 317 + 28);
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), upload);
    m_fx.Scheduler().DispatchRecvMsg(8, QString(), download);
    // One tick for each buffer; the two answers come out in the order they went in.
    window->UIMsgSch();
    window->UIMsgSch();
    QCOMPARE(window->Handlers(), (QStringList{QStringLiteral("RelayRoomPictureUpload"),
                                              QStringLiteral("RelayRoomPictureDownload")}));
    QCOMPARE(window->received.at(0), body);
    QCOMPARE(window->received.at(1), body);
}

void TestMainWindow::prompt_roomModesAndOpenWindow_data()
{
    QTest::addColumn<int>("recvMode");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QStringList>("calls");

    const QStringList none;
    const QStringList two{QStringLiteral("2.wav"), QStringLiteral("2.wav")};
    const QStringList key{QStringLiteral("ROOM501")};
    const QStringList flash{QStringLiteral("StartRoomFlash 501")};
    const QStringList open{QStringLiteral("showCurRoomChats 501 1"),
                           QStringLiteral("showCurRoomChats 501 1")};
    // Two messages give two sounds and a badge of 2 but a single flash. On the second tick ROOM501
    // is still pending, so it is not entered or flashed again.
    QTest::newRow("0 closed") << 0 << false << two << "2" << key << flash;
    // The key is entered and flashed, and the tray step drops it at once:
    // its window is open.
    QTest::newRow("0 open") << 0 << true << two << "0" << none << (flash + flash);
    // Mode 1 only counts, and only while the room's window is closed. With the window open the
    // messages are already in view and the badge stays at 0.
    QTest::newRow("1 closed") << 1 << false << none << "2" << none << none;
    QTest::newRow("1 open") << 1 << true << none << "0" << none << none;
    // Mode 2 asks for the room window on each tick that brings a message, whether it is open or
    // not, and leaves badge, sound and prompt alone.
    QTest::newRow("2 closed") << 2 << false << none << "0" << none << open;
    QTest::newRow("2 open") << 2 << true << none << "0" << none << open;
    QTest::newRow("3 closed") << 3 << false << none << "0" << none << none;
    QTest::newRow("3 open") << 3 << true << none << "0" << none << none;
}

void TestMainWindow::prompt_roomModesAndOpenWindow()
{
    QFETCH(int, recvMode);
    QFETCH(bool, windowOpen);
    QFETCH(QStringList, sounds);
    QFETCH(QString, badge);
    QFETCH(QStringList, pending);
    QFETCH(QStringList, calls);

    ProgramFolder appDir;
    RecordingPlayer player;
    UseSoundFolder(appDir, player);
    auto window = MakeRecordingWindow();
    window->CreateTrayIcon();
    AddRoom(*window, 501, recvMode);
    if (windowOpen) {
        _STROOMINFOOFUSER_RESP_ room;
        // Fills in the room as the window stores it, with the receive mode added above, and fails
        // if the room is not in the map.
        QVERIFY(window->GetRoomInfoById(501, room));
        // The registration is what makes the window count as open for the prompt steps. Room
        // windows are filed under the number as text.
        window->RegisterRoomChatDlg(QStringLiteral("501"), new RoomChatDialog(room, window.get()));
    }

    // Two messages on two ticks: the room is handled once per tick.
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 501, RoomMessage(501));
    window->UIMsgSch();
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 501, RoomMessage(501));
    window->UIMsgSch();

    QCOMPARE(player.played, sounds);
    // The count is read from the row's own widget in the room tree, so the row has to exist even
    // where no message was counted.
    LotteryTicketLabel *row = window->RoomTree()->RowWidget(window->RoomTree()->GetRoomItem(501));
    QVERIFY(row);
    QCOMPARE(row->GetMsgCountText(), badge);
    QCOMPARE(window->PendingPrompts(), pending);
    QCOMPARE(window->calls, calls);

    SetSystemSoundPlayer(nullptr);
}

void TestMainWindow::prompt_roomKeyThatIsNoRoomIsDropped()
{
    auto window = MakeRecordingWindow();
    AddRoom(*window, 501, 0);
    // A room that left the map after its message was counted: prompted, then
    // dropped by the tray step once it is first in line.
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 502, RoomMessage(502));
    QTest::ignoreMessage(QtWarningMsg, "列表中的RoomId = [502]不存在 ");
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), QStringList{});
    // The flash is still recorded, because the key is entered before the tray step of the same
    // tick finds no such room and drops it.
    QCOMPARE(window->calls, QStringList{QStringLiteral("StartRoomFlash 502")});
}

void TestMainWindow::prompt_friendsOncePerSenderNoneWithOpenWindow()
{
    ProgramFolder appDir;
    RecordingPlayer player;
    UseSoundFolder(appDir, player);
    auto window = MakeRecordingWindow();
    window->CreateTrayIcon();
    // Registered before the messages come in, so 20003 counts as a sender whose chat is already
    // open and gets neither sound nor prompt.
    window->RegisterChatDlg(QStringLiteral("20003"), new ChatDialog(nullptr, window.get(), 0));

    for (const char *sender : {"20002", "20002", "20003"})
        IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QLatin1String(sender),
                                   ChatMessage(sender));
    window->UIMsgSch();
    // 3.wav is the friend sound. Three messages give one: the two of 20002 count once, and 20003
    // adds none.
    QCOMPARE(player.played, QStringList{QStringLiteral("3.wav")});
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
    QCOMPARE(window->calls, QStringList{QStringLiteral("StartFriendFlash 20002")});

    // A 12-digit id is a text key, not a number.
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("123456789012"),
                               ChatMessage("123456789012"));
    window->UIMsgSch();
    QCOMPARE(window->calls.last(), QStringLiteral("StartFriendFlash 123456789012"));

    // Once the chat window of a pending sender is open, the tray step drops its key.
    window->RegisterChatDlg(QStringLiteral("20002"), new ChatDialog(nullptr, window.get(), 0));
    window->UIMsgSch();
    // 20002 was first in line. The 12-digit id behind it has no open window and moves up.
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("123456789012")});

    SetSystemSoundPlayer(nullptr);
}

void TestMainWindow::prompt_blockedSenderSkipped()
{
    QTemporaryDir dir;
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("MAINWINDOW_SHIELD"));
    QVERIFY(db.DBConnect(dir.filePath(QStringLiteral("DBChat.db"))));
    // The blocked id has to be in the database before the window handles the messages, so the
    // write is flushed first.
    db.SaveShieldPerson(QStringLiteral("坏人"), QStringLiteral("20009"), QStringLiteral("坏人"), 1, 0);
    QVERIFY(db.Flush());
    SetDBSqliteLogin(&db);
    {
        auto window = MakeRecordingWindow();
        IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20009"),
                                   ChatMessage("20009"));
        // The second sender is the counter-check: it shows that the tick did handle friend
        // messages and that only the blocked one was passed over.
        IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"),
                                   ChatMessage("20002"));
        window->UIMsgSch();
        QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
        QCOMPARE(window->calls, QStringList{QStringLiteral("StartFriendFlash 20002")});
    }
    // By now the window has left its block. The pointer is cleared before the database is stopped,
    // so nothing can reach a stopped one through it.
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
}

void TestMainWindow::trees_filledFromTheMaps()
{
    auto window = MakeWindow();
    QMap<qint16, UserGroupItem *> groups;
    // The groups are handed over before the friends, because friend rows are placed under the row
    // of their group.
    for (qint16 id : {qint16(1), qint16(2)}) {
        auto *group = new UserGroupItem;
        group->SetGroupInfo(id, QStringLiteral("组%1").arg(id));
        groups.insert(id, group);
    }
    window->HandleSaveGroupListMap(groups);
    QMap<QString, Friend *> friends;
    for (const char *id : {"20001", "20002"}) {
        auto *buddy = new Friend;
        buddy->getBascInfo()->SetZqId(QLatin1String(id));
        buddy->getBascInfo()->SetNickName(QLatin1String(id));
        buddy->setGroupId(2);
        friends.insert(QLatin1String(id), buddy);
    }
    window->HandleSaveFriendListMap(friends, 4);
    QTreeWidgetOwn *tree = window->FriendTree();
    // Group 1 has no friend here and still gets its row, so both groups stand at the top level.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->GetGroupRow(2)->childCount(), 2);

    // A new list replaces the old rows; none of them is left behind.
    QMap<QString, Friend *> next;
    auto *other = new Friend;
    other->getBascInfo()->SetZqId(QStringLiteral("20003"));
    other->setGroupId(1);
    next.insert(QStringLiteral("20003"), other);
    // The friend list alone is replaced. The group rows stay, so group 2 is still found and has no
    // children, while the new friend stands under group 1.
    window->HandleSaveFriendListMap(next, 4);
    QCOMPARE(tree->GetGroupRow(2)->childCount(), 0);
    QCOMPARE(tree->GetGroupRow(1)->childCount(), 1);
    QVERIFY(!tree->GetFriendRow(QStringLiteral("20001")));
    QCOMPARE(tree->FriendRowCount(), 1);
}

// Makes the main() with a QApplication that the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
