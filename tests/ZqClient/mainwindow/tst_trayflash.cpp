// The tray of the main window: the pending items flash the picture of what
// waits (a friend's head, a room's picture, the client's own picture for
// requests) one key at a time, a double click opens the oldest one or brings
// the window back, the middle click shows the balloon. The tray sits behind
// the main window's hooks, so the tests run without a desktop tray.

#include "chat/chatdialog.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "rooms/roomchatdialog.h"

#include "WidgetKit/falshanimation.h"
#include "WidgetKit/mymenu.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "core/picturepath.h"
#include "core/usergroupitem.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "programfolder.h"
#include "testscreens.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using namespace MailboxBytes;

// The resting picture of the tray, also flashed for keys without a picture of their own. Its
// disabled rendering is the offline icon.
const char *const kTrayPicture = ":/images/trayIcon/ox.png";

// A picture file of one colour, so every head and room picture differs from the others.
QByteArray PngOf(const QColor &colour)
{
    // 24 by 24 is the size the tests ask of the tray icon, so no scaling blurs the colour. A new
    // QImage is not initialised, hence the fill over the whole area.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the tests can compare the exact colour after loading.
    image.save(&buffer, "PNG");
    return bytes;
}

QImage Picture(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    // Both overloads end in the same size and format because QImage's comparison treats images of
    // different formats as different, even when they look alike.
    return icon.pixmap(24, 24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Picture(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Catches the virtual call that opens a friend request and keeps it as text, for example
// "addOtherAsFriend 20005 4", so no request dialog opens during a test.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList calls;

protected:
    void addOtherAsFriend(const QString &id, int type) override
    {
        calls << QStringLiteral("addOtherAsFriend %1 %2").arg(id).arg(type);
    }
};

} // namespace

class TestTrayFlash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void friendMessages_oneKeyFlashingTheHeadUntilTheChatOpens();
    void friendThenRoom_flashInThatOrder();
    void windowOpenedOtherwise_dropsItsKeyAtTheNextStep();
    void requestKeys_flashTheClientPictureAndOpenTheRequest_data();
    void requestKeys_flashTheClientPictureAndOpenTheRequest();
    void middleClick_showsTheBalloonForTenSeconds();
    void doubleClick_withNothingPendingBringsTheWindowBack_data();
    void doubleClick_withNothingPendingBringsTheWindowBack();
    void offline_lastKeyDroppedLeavesTheGreyIcon();

private:
    std::unique_ptr<RecordingWindow> MakeWindow();
    void AddFriend(MainWindow &window, const QString &id, int headPic, int status);
    void AddRoom(MainWindow &window, int roomId, int headPic);
    /** @brief Ticks until the tray shows the item's picture (phase 1), at most four ticks. */
    bool TickUntilShown(MainWindow &window, const QImage &picture);

    MainWindowFixture m_fx;
    // A fixed screen layout, so the docking test does not depend on the machine's monitors.
    std::unique_ptr<TestScreens> m_screens;
    // The folder the pictures are read from, holding only the three files written in init().
    std::unique_ptr<ProgramFolder> m_appDir;
};

void TestTrayFlash::init()
{
    // The fixture comes first, since the user and the tray flag below belong to it. All of this
    // has to be in place before MakeWindow().
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    m_fx.trayAvailable = true;
    m_screens =
        std::make_unique<TestScreens>(QList<ScreenArea>{TestScreens::Screen(QRect(0, 0, 1280, 1024))});
    m_appDir = std::make_unique<ProgramFolder>();
    // Head 5 is red, head 6 green and room picture 4 blue, so a wrong key, a wrong kind or a stale
    // picture shows up as a different colour.
    QVERIFY(m_appDir->WriteFile(QStringLiteral("images/headpic/5.png"), PngOf(Qt::red)));
    QVERIFY(m_appDir->WriteFile(QStringLiteral("images/headpic/6.png"), PngOf(Qt::green)));
    QVERIFY(m_appDir->WriteFile(QStringLiteral("images/roomHeadPic/b4.png"), PngOf(Qt::blue)));
}

void TestTrayFlash::cleanup()
{
    // Objects given to deleteLater() are deleted only when an event loop handles the request,
    // which need not have happened yet. They are deleted here while the folder, the screens and
    // the fixture they may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_appDir.reset();
    m_screens.reset();
    m_fx.TearDown();
}

std::unique_ptr<RecordingWindow> TestTrayFlash::MakeWindow()
{
    auto window = m_fx.MakeWindow<RecordingWindow>(MainWindowFixture::FastTiming());
    // The icon is made explicitly; the tests then read it through TrayIcon(), which must not be
    // asked before this.
    window->CreateTrayIcon();
    return window;
}

void TestTrayFlash::AddFriend(MainWindow &window, const QString &id, int headPic, int status)
{
    // The group is saved with the first friend only, so a second AddFriend() leaves the groups as
    // they are and adds to the friends.
    if (window.GetGroupListMap().isEmpty())
        MainWindowFixture::SaveGroups(window, {{1, QStringLiteral("好友")}});
    // The last pack of a list: added to the friends already there.
    MainWindowFixture::SaveFriends(window, {{id, QStringLiteral("老李"), headPic, status}}, 3);
}

void TestTrayFlash::AddRoom(MainWindow &window, int roomId, int headPic)
{
    MainWindowFixture::AddRooms(window, {MainWindowFixture::Room(roomId, 0, headPic)});
}

bool TestTrayFlash::TickUntilShown(MainWindow &window, const QImage &picture)
{
    // The icon is checked after each step, so on success the picture is the one on display and the
    // next step shows the empty one. The callers count on that phase.
    for (int i = 0; i < 4; ++i) {
        window.UIMsgSch();
        if (Picture(window.TrayIcon()->icon()) == picture)
            return true;
    }
    return false;
}

void TestTrayFlash::friendMessages_oneKeyFlashingTheHeadUntilTheChatOpens()
{
    auto window = MakeWindow();
    AddFriend(*window, QStringLiteral("20002"), 5, 0);
    QVERIFY(qobject_cast<MyMenu *>(window->TrayMenu()));

    // Two relayed messages (4118) wait in the mailbox.
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    // The second message of the same friend must not add a second key: two messages, one entry in
    // PendingPrompts().
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    // The callbacks only fill the mailbox. This step takes the messages out and turns them into
    // pending keys, so nothing is pending before it.
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20002")});
    QVERIFY(window->FlashAnimation().IsFriendPending(QStringLiteral("20002")));
    QCOMPARE(window->TrayIcon()->toolTip(), QStringLiteral("老李 发来消息"));

    // The friend's head in its state alternates with the empty picture.
    const QImage head = Picture(GetPicPixmap(5, 0, QSize(24, 24), PicKindUser));
    const QImage empty = Picture(QIcon(QStringLiteral(":/images/trayIcon/null.png")));
    // Proves that the test's own red file was loaded. Without it, a missing file could make both
    // sides of the later comparisons equally blank.
    QCOMPARE(head.pixel(12, 12), QColor(Qt::red).rgba());
    QVERIFY(TickUntilShown(*window, head));
    // One step after the head is the other half of the blink. Finding the head again afterwards
    // shows that the flashing goes on and did not just switch once.
    window->UIMsgSch();
    QCOMPARE(Picture(window->TrayIcon()->icon()), empty);
    QVERIFY(TickUntilShown(*window, head));

    // A double click opens the chat: the key, the row's flashing and the blinking end.
    window->iconActivated(QSystemTrayIcon::DoubleClick);
    // Opening the chat has to clear three places together: the list of keys, the flashing row in
    // the friend tree and the tray's picture with its tip. One left behind would keep announcing a
    // message already read.
    ChatDialog *chat = window->GetChatDlg(QStringLiteral("20002"));
    QVERIFY(chat && chat->isVisible());
    QVERIFY(window->PendingPrompts().isEmpty());
    QVERIFY(!window->FlashAnimation().IsFriendPending(QStringLiteral("20002")));
    QCOMPARE(window->TrayIcon()->toolTip(), QStringLiteral("Hello! 小明"));
    QCOMPARE(Picture(window->TrayIcon()->icon()), Picture(QIcon(QLatin1String(kTrayPicture))));
}

void TestTrayFlash::friendThenRoom_flashInThatOrder()
{
    auto window = MakeWindow();
    // The friend is busy (3), and the expected head below is drawn for the same state, so the tray
    // has to use the friend's current status.
    AddFriend(*window, QStringLiteral("20002"), 5, 3);
    AddRoom(*window, 501, 4);
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    // A step after each message fixes the order of the keys: the friend first, then the room as
    // "ROOM501".
    window->UIMsgSch();
    IMChatSch::RecvChatRoomCallBack(&m_fx.Scheduler(), WINDOW_ROOM_CHAT, 501, RoomMessage(501));
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), (QStringList{QStringLiteral("20002"), QStringLiteral("ROOM501")}));

    const QImage head = Picture(GetPicPixmap(5, 3, QSize(24, 24), PicKindUser));
    const QImage room = Picture(GetPicPixmap(4, 0, QSize(24, 24), PicKindRoomBig));
    // The blue centre shows that the room's picture was found and cannot be mistaken for the
    // friend's red head.
    QCOMPARE(room.pixel(12, 12), QColor(Qt::blue).rgba());
    QVERIFY(TickUntilShown(*window, head));

    // One double click opens one item. The room's key stays, and its picture takes over the
    // flashing until the second double click.
    window->iconActivated(QSystemTrayIcon::DoubleClick);
    QVERIFY(window->GetChatDlg(QStringLiteral("20002")));
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("ROOM501")});
    QVERIFY(TickUntilShown(*window, room));

    window->iconActivated(QSystemTrayIcon::DoubleClick);
    QVERIFY(window->IsRoomChatDlgOpen(QStringLiteral("501")));
    QVERIFY(window->PendingPrompts().isEmpty());
}

void TestTrayFlash::windowOpenedOtherwise_dropsItsKeyAtTheNextStep()
{
    auto window = MakeWindow();
    AddFriend(*window, QStringLiteral("20002"), 5, 0);
    AddFriend(*window, QStringLiteral("20003"), 6, 0);
    for (const char *id : {"20002", "20003"})
        IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QLatin1String(id), ChatMessage(id));
    // One step empties the mailbox of both messages, and the keys keep the order of arrival.
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), (QStringList{QStringLiteral("20002"), QStringLiteral("20003")}));

    // Opened from the friend tree: the next step drops the key and flashes the next one.
    QTreeWidgetItem *row = window->FriendTree()->GetFriendRow(QStringLiteral("20002"));
    // The tree's signal is emitted directly, as a double click on the row would do. This way the
    // chat opens without the tray having removed the key itself.
    emit window->FriendTree()->QTreeDbCliek(row, 0);
    window->UIMsgSch();
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("20003")});
    // Friend 20003 has the green head 6, so a tray still flashing the red head 5 of the opened
    // chat would fail here.
    QVERIFY(TickUntilShown(*window, Picture(GetPicPixmap(6, 0, QSize(24, 24), PicKindUser))));
}

void TestTrayFlash::requestKeys_flashTheClientPictureAndOpenTheRequest_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    // The prefix selects the type: ZqEN gives 5, ZqMS gives 4 and plain Zq gives 1. Since Zq also
    // begins the other two, the longer prefixes have to be tested first; otherwise ZqEN20005 would
    // be opened with the id EN20005.
    QTest::newRow("added without verification") << "ZqEN20005"
                                                << "addOtherAsFriend 20005 5";
    QTest::newRow("addition confirmed") << "ZqMS20005"
                                        << "addOtherAsFriend 20005 4";
    QTest::newRow("request to answer") << "Zq20005"
                                       << "addOtherAsFriend 20005 1";
    // A sender the friend map does not hold flashes the client's own picture too.
    QTest::newRow("unknown sender") << "20009"
                                    << "";
}

void TestTrayFlash::requestKeys_flashTheClientPictureAndOpenTheRequest()
{
    QFETCH(QString, key);
    QFETCH(QString, call);
    auto window = MakeWindow();
    window->AppendPendingPrompt(key);
    // Appending the same key again is ignored, so one OpenPendingItem() below is enough to empty
    // the list.
    window->AppendPendingPrompt(key);
    QCOMPARE(window->PendingPrompts(), QStringList{key});
    QVERIFY(TickUntilShown(*window, Picture(QIcon(QLatin1String(kTrayPicture)))));
    if (call.isEmpty())
        return; // a person's item opens a chat window (see the friend's case)
    // Returns true when an item was opened and removed, and false on the empty list, as the last
    // check shows.
    QVERIFY(window->OpenPendingItem());
    QCOMPARE(window->calls, QStringList{call});
    QVERIFY(window->PendingPrompts().isEmpty());
    QVERIFY(!window->OpenPendingItem());
}

void TestTrayFlash::middleClick_showsTheBalloonForTenSeconds()
{
    auto window = MakeWindow();
    window->AppendPendingPrompt(QStringLiteral("Zq20005"));
    window->iconActivated(QSystemTrayIcon::MiddleClick);
    // The last field is the display time in milliseconds: 10000 are the ten seconds.
    QCOMPARE(m_fx.balloons, QStringList{QStringLiteral("SystemTrayIcon|Hi,I am here ☻！|10000")});
    // The middle click only announces; the request stays pending until it is opened.
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("Zq20005")});
}

void TestTrayFlash::doubleClick_withNothingPendingBringsTheWindowBack_data()
{
    QTest::addColumn<bool>("docked");
    QTest::newRow("hidden") << false;
    QTest::newRow("docked at the top edge") << true;
}

void TestTrayFlash::doubleClick_withNothingPendingBringsTheWindowBack()
{
    QFETCH(bool, docked);
    auto window = MakeWindow();
    // A window reaching above the screen docks at the top edge.
    window->setGeometry(100, docked ? -40 : 100, 292, 632);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Taken after the window is exposed and before docking, so it is the position really in use
    // and the one the double click has to restore.
    const QRect normal = window->geometry();
    FalshAnimation &flash = window->FlashAnimation();
    if (docked) {
        // The spy must exist before the docking starts, or the signal could be missed.
        QSignalSpy settled(&flash, &FalshAnimation::DockSettled);
        // The press comes before the position is judged, in the order of a real drag that ends at
        // the top edge.
        flash.OnMainWindowPress(window.get(), QPoint(200, 1));
        flash.JudgeDockPos(window.get(), QPoint(200, 1), window->geometry(), flash.DockArea(window.get()));
        QVERIFY(flash.IsDockHidden());
        // The hidden state is set at once but the slide takes time. Waiting for the signal keeps
        // the geometry check below from reading a position halfway.
        QTRY_COMPARE(settled.count(), 1);
        QVERIFY(window->geometry().bottom() < 10);
    }
    // Now the docked window is also hidden, so one double click has to undo both: show it and end
    // the docking.
    window->hide();
    window->iconActivated(QSystemTrayIcon::DoubleClick);
    QVERIFY(window->isVisible());
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockNone));
    QCOMPARE(window->geometry(), normal);
}

void TestTrayFlash::offline_lastKeyDroppedLeavesTheGreyIcon()
{
    auto window = MakeWindow();
    AddFriend(*window, QStringLiteral("20002"), 5, 0);
    IMChatSch::RecvMsgCallBack(&m_fx.Scheduler(), WINDOW_CHAT, QStringLiteral("20002"), ChatMessage("20002"));
    window->UIMsgSch();
    // The user goes offline only after the key exists, so the tray has to choose the icon by the
    // status at the moment the last key is dropped.
    m_fx.User().SetStatus(MainWindow::StateOffline);
    // The chat is opened without the tray, so the key is still pending until the next step finds
    // the open window and drops it.
    window->CreateChatDlg(window->GetFriendById(QStringLiteral("20002")), 0);
    window->UIMsgSch();
    QVERIFY(window->PendingPrompts().isEmpty());
    // The disabled mode renders the same picture in grey, which tells the offline icon from the
    // normal one that an online user gets back.
    QCOMPARE(Picture(window->TrayIcon()->icon()),
             Picture(QIcon(QLatin1String(kTrayPicture)), QIcon::Disabled));
}

QTEST_MAIN(TestTrayFlash)
#include "tst_trayflash.moc"
