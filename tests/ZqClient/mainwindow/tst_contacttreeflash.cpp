// The main window's flashing rows on its real contact trees: a friend or
// room with unread items blinks its group row or jiggles its head as the
// group is folded or unfolded; rows deleted while they animate, and trees
// rebuilt over animating rows, leave nothing behind (run under ASan); ids
// that differ only above 2^31 flash apart. Also the docked main window
// against its border resizing and the tray.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/falshanimation.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/widgetanimation.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "platform/desktop/screensource.h"

#include "mainwindowfixture.h"

#include <QtTest>

#include <memory>

namespace {

Friend *MakeFriend(const QString &id, qint16 groupId)
{
    return MainWindowFixture::NewFriend({id, id, {}, 0, groupId});
}

UserGroupItem *MakeGroup(qint16 id, const QString &name)
{
    return MainWindowFixture::NewGroup(id, name);
}

_STROOMINFOOFUSER_RESP_ Room(int id)
{
    return MainWindowFixture::Room(id);
}

MainWindowTiming FastTiming()
{
    MainWindowTiming timing;
    timing.flash.rowCycleMs = 60;
    timing.flash.dockSlideMs = 5;
    return timing;
}

} // namespace

class TestContactTreeFlash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void friendFlash_followsGroupFolding();
    void flash_notForOpenChatOrUnknownFriend();
    void deletingRows_whileTheyBlinkOrJiggle();
    void rebuildingTree_withFlashingRows();
    void roomFlash_rowsDeletedAndRoomTreeRebuilt();
    void idsDifferingOnlyAbove2To31_flashApart();
    void dockedWindow_offersNoBorderResizing_trayBringsItBack();
    void leftDockedWindow_draggedAway_getsItsSizeBack();

private:
    void BuildFriends(const QStringList &ids, qint16 group, qint16 otherGroup = 0);
    HeadPicLabel *Head(const QString &id) const;
    QWidget *GroupWidget(qint16 group) const;

    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_window;
    FakeScreenSource m_screens;
};

void TestContactTreeFlash::init()
{
    m_fx.SetUp();
    ScreenSource::SetCurrent(&m_screens);
    m_window = m_fx.MakeWindow(FastTiming());
    // Friend rows hold their widgets (and so their heads) only while shown.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestContactTreeFlash::cleanup()
{
    m_window.reset();
    ScreenSource::SetCurrent(nullptr);
    m_fx.TearDown();
}

void TestContactTreeFlash::BuildFriends(const QStringList &ids, qint16 group, qint16 otherGroup)
{
    QMap<qint16, UserGroupItem *> &groups = m_window->GetGroupListMap();
    QMap<QString, Friend *> &friends = m_window->GetFriendListMap();
    for (qint16 g : {group, otherGroup}) {
        if (g != 0 && !groups.contains(g))
            groups.insert(g, MakeGroup(g, QStringLiteral("组%1").arg(g)));
    }
    for (const QString &id : ids)
        friends.insert(id, MakeFriend(id, group));
    QTreeWidgetOwn *tree = m_window->FriendTree();
    tree->InitGroupRows(groups);
    QVERIFY(tree->InitFriendRows(friends, groups));
}

HeadPicLabel *TestContactTreeFlash::Head(const QString &id) const
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    LotteryTicketLabel *widget = tree->RowWidget(tree->GetFriendRow(id));
    return widget ? widget->GetHeadPicLabel() : nullptr;
}

QWidget *TestContactTreeFlash::GroupWidget(qint16 group) const
{
    QTreeWidgetOwn *tree = m_window->FriendTree();
    return tree->RowWidget(tree->GetGroupRow(group));
}

void TestContactTreeFlash::friendFlash_followsGroupFolding()
{
    BuildFriends({"20001", "20002"}, 1);
    QTreeWidgetOwn *tree = m_window->FriendTree();
    FalshAnimation &flash = m_window->FlashAnimation();
    QTreeWidgetItem *group = tree->GetGroupRow(1);
    QVERIFY(group->isExpanded());

    // Unfolded group: the heads jiggle.
    m_window->StartFriendFlash("20001");
    m_window->StartFriendFlash("20002");
    QVERIFY(flash.FriendHeadShake("20001"));
    QCOMPARE(flash.FriendHeadShake("20002")->Target(), Head("20002"));
    QVERIFY(!flash.FriendGroupBlink(1));

    // Folding by a click on the group row: the row blinks, the jiggles stop.
    tree->disItemClicked(group, 0);
    QVERIFY(!group->isExpanded());
    QVERIFY(flash.FriendGroupBlink(1));
    QCOMPARE(flash.FriendGroupBlink(1)->Target(), GroupWidget(1));
    QVERIFY(!flash.FriendHeadShake("20001"));
    QVERIFY(!flash.FriendHeadShake("20002"));

    // Unfolding again: both jiggle, the blink stops with the row shown.
    flash.FriendGroupBlink(1)->WidAnimation(0);
    tree->disItemClicked(group, 0);
    QVERIFY(!flash.FriendGroupBlink(1));
    QVERIFY(!GroupWidget(1)->isHidden());
    QVERIFY(flash.FriendHeadShake("20001") && flash.FriendHeadShake("20002"));

    // A friend that arrives while its group is folded blinks the group row.
    tree->SetGroupItemExpanded(group, false);
    m_window->FlashAnimation().UpdateFriendFlash(1, "20001");
    m_window->FlashAnimation().UpdateFriendFlash(1, "20002");
    QCOMPARE(flash.AnimationCount(), 0);
    m_window->StartFriendFlash("20002");
    QVERIFY(flash.FriendGroupBlink(1));
    QVERIFY(!flash.FriendHeadShake("20002"));
}

void TestContactTreeFlash::flash_notForOpenChatOrUnknownFriend()
{
    BuildFriends({"20001"}, 1);
    m_window->RegisterChatDlg("20001", new ChatDialog(nullptr, m_window.get(), 0));
    m_window->StartFriendFlash("20001");
    m_window->StartFriendFlash("99999");
    FalshAnimation &flash = m_window->FlashAnimation();
    QVERIFY(!flash.IsFriendPending("20001"));
    QVERIFY(!flash.IsFriendPending("99999"));
    QCOMPARE(flash.AnimationCount(), 0);
    m_window->RegisterChatDlg("20001", nullptr);
    m_window->StartFriendFlash("20001");
    QVERIFY(flash.IsFriendPending("20001"));
}

void TestContactTreeFlash::deletingRows_whileTheyBlinkOrJiggle()
{
    BuildFriends({"20001", "20002", "20003"}, 1, 2);
    QTreeWidgetOwn *tree = m_window->FriendTree();
    FalshAnimation &flash = m_window->FlashAnimation();
    // Group 2 holds 20003 and is folded; group 1 is unfolded.
    m_window->GetFriendListMap().value("20003")->setGroupId(2);
    QVERIFY(tree->InitFriendRows(m_window->GetFriendListMap(), m_window->GetGroupListMap()));
    QVERIFY(!tree->GetGroupRow(2)->isExpanded());
    for (const char *id : {"20001", "20002", "20003"})
        m_window->StartFriendFlash(QLatin1String(id));
    QVERIFY(flash.FriendHeadShake("20001") && flash.FriendHeadShake("20002"));
    QVERIFY(flash.FriendGroupBlink(2));

    // A jiggling friend's row goes: its entry and jiggle go with it.
    QVERIFY(tree->RemoveFriendRow("20001"));
    QVERIFY(!flash.IsFriendPending("20001"));
    QVERIFY(!flash.FriendHeadShake("20001"));
    QVERIFY(flash.FriendHeadShake("20002")->getAnimationIsRuning());
    // The last waiting friend of the blinking group goes: the blink stops.
    QVERIFY(tree->RemoveFriendRow("20003"));
    QVERIFY(!flash.FriendGroupBlink(2));
    QVERIFY(!flash.IsFriendPending("20003"));
    // Time passes over the remaining animation; folding and unfolding touch only live rows.
    QTRY_VERIFY(Head("20002")->pos() != flash.FriendHeadShake("20002")->KeptGeometry().topLeft());
    tree->SetGroupItemExpanded(tree->GetGroupRow(1), false);
    tree->SetGroupItemExpanded(tree->GetGroupRow(1), true);
    QCOMPARE(flash.AnimationCount(), 1);
}

void TestContactTreeFlash::rebuildingTree_withFlashingRows()
{
    BuildFriends({"20001", "20002", "20003"}, 1, 2);
    QTreeWidgetOwn *tree = m_window->FriendTree();
    FalshAnimation &flash = m_window->FlashAnimation();
    m_window->GetFriendListMap().value("20003")->setGroupId(2);
    QVERIFY(tree->InitFriendRows(m_window->GetFriendListMap(), m_window->GetGroupListMap()));
    for (const char *id : {"20001", "20002", "20003"})
        m_window->StartFriendFlash(QLatin1String(id));
    QCOMPARE(flash.AnimationCount(), 3);

    // Rebuilt twice while everything animates: nothing is left pointing at the old rows.
    tree->InitGroupRows(m_window->GetGroupListMap());
    QVERIFY(tree->InitFriendRows(m_window->GetFriendListMap(), m_window->GetGroupListMap()));
    QCOMPARE(flash.AnimationCount(), 0);
    for (const char *id : {"20001", "20002", "20003"})
        QVERIFY(!flash.IsFriendPending(QLatin1String(id)));
    QVERIFY(tree->InitFriendRows(m_window->GetFriendListMap(), m_window->GetGroupListMap()));

    // The new rows flash again under the same keys.
    for (const char *id : {"20001", "20003"})
        m_window->StartFriendFlash(QLatin1String(id));
    QCOMPARE(flash.FriendHeadShake("20001")->Target(), Head("20001"));
    QCOMPARE(flash.FriendGroupBlink(2)->Target(), GroupWidget(2));
    QTRY_VERIFY(flash.FriendGroupBlink(2)->getAnimationIsRuning());

    // Closing down with animations running.
    m_window.reset();
}

void TestContactTreeFlash::roomFlash_rowsDeletedAndRoomTreeRebuilt()
{
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms{{501, Room(501)}, {502, Room(502)}};
    m_window->HandleSaveTarnelMap(rooms);
    QTreeWidgetOwn *tree = m_window->RoomTree();
    FalshAnimation &flash = m_window->FlashAnimation();
    QTreeWidgetItem *group = tree->GetRoomGroupItem(1);
    QVERIFY(group && group->isExpanded());

    m_window->StartRoomFlash(501);
    m_window->StartRoomFlash(502);
    QVERIFY(flash.RoomHeadShake("501") && flash.RoomHeadShake("502"));
    // A room is no friend: the friend side knows nothing of it.
    QVERIFY(!flash.IsFriendPending("501"));

    tree->SetGroupItemExpanded(group, false);
    QVERIFY(flash.RoomGroupBlink(1));
    QVERIFY(!flash.RoomHeadShake("501"));

    // A room leaves the list while its group row blinks for it and another;
    // a repeated list keeps the user's folding, so the row blinks on for 502
    // until the group is unfolded and 502 jiggles again.
    rooms.remove(501);
    m_window->HandleSaveTarnelMap(rooms);
    QVERIFY(!flash.IsRoomPending("501"));
    QVERIFY(!flash.RoomHeadShake("501"));
    QVERIFY(!group->isExpanded());
    QVERIFY(flash.RoomGroupBlink(1));
    tree->SetGroupItemExpanded(group, true);
    QVERIFY(!flash.RoomGroupBlink(1));
    QCOMPARE(flash.RoomHeadShake("502")->Target(),
             tree->RowWidget(tree->GetRoomItem(502))->GetHeadPicLabel());
    // The last waiting room goes while its group row blinks.
    tree->SetGroupItemExpanded(group, false);
    QVERIFY(flash.RoomGroupBlink(1));
    QVERIFY(tree->RemoveRoomItem(Room(502)));
    QVERIFY(!flash.RoomGroupBlink(1));
    QCOMPARE(flash.AnimationCount(), 0);

    // A room that is not in the map, or whose group row is unknown, does not flash.
    m_window->StartRoomFlash(777);
    QVERIFY(!flash.IsRoomPending("777"));
}

void TestContactTreeFlash::idsDifferingOnlyAbove2To31_flashApart()
{
    // 2^32 + 20001 and 2^33 + 20001: the same lower 32 bits.
    const QString first = QString::number(Q_INT64_C(4294987297));
    const QString second = QString::number(Q_INT64_C(8589954593));
    QCOMPARE(qint32(first.toLongLong()), qint32(second.toLongLong()));
    BuildFriends({first, second}, 1);
    QTreeWidgetOwn *tree = m_window->FriendTree();
    FalshAnimation &flash = m_window->FlashAnimation();

    m_window->StartFriendFlash(first);
    QVERIFY(flash.IsFriendPending(first));
    QVERIFY(!flash.IsFriendPending(second));
    m_window->StartFriendFlash(second);
    QCOMPARE(flash.FriendHeadShake(first)->Target(), Head(first));
    QCOMPARE(flash.FriendHeadShake(second)->Target(), Head(second));

    QVERIFY(tree->RemoveFriendRow(first));
    QVERIFY(!flash.IsFriendPending(first));
    QVERIFY(flash.IsFriendPending(second));
    QVERIFY(flash.FriendHeadShake(second)->getAnimationIsRuning());
}

void TestContactTreeFlash::dockedWindow_offersNoBorderResizing_trayBringsItBack()
{
    m_screens.SetScreens({{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728)}});
    MainWindow *window = m_window.get();
    window->show();
    window->move(100, 50);
    const QRect before = window->geometry();
    QVERIFY(window->BorderResizeAllowed());
    FalshAnimation &flash = window->FlashAnimation();

    // Pressed, dragged above the top and released there: hidden at the top.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
    window->move(100, -30);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(QPoint(250, 2)));
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockHiddenTop));
    QTRY_COMPARE(window->geometry().bottom(), 4);
    QVERIFY(!window->BorderResizeAllowed());

    // Brought back from the tray: where it was before the drag, resizable again.
    window->iconActivated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockNone));
    QCOMPARE(window->geometry(), before);
    QVERIFY(window->BorderResizeAllowed());
}

void TestContactTreeFlash::leftDockedWindow_draggedAway_getsItsSizeBack()
{
    m_screens.SetScreens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    MainWindow *window = m_window.get();
    window->show();
    window->move(100, 50);
    const QSize before = window->size();
    FalshAnimation &flash = window->FlashAnimation();

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
    window->move(-20, 50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(QPoint(2, 300)));
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockHiddenLeft));
    QTRY_COMPARE(window->geometry().height(), 1080);
    flash.JudgeDockPos(window, QPoint(1, 300), window->geometry(), flash.DockArea(window));
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockShownLeft));
    QTRY_COMPARE(window->x(), -2);

    // The window's own drag moves it by 300, 20; the dock gives back the size only.
    const QPoint pressAt = window->mapToGlobal(QPoint(150, 40));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 40), pressAt, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(450, 60), pressAt + QPoint(300, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drag);
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockNone));
    QTRY_COMPARE(window->size(), before);
    QCOMPARE(window->pos(), QPoint(-2 + 300, 0 + 20));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 40), pressAt + QPoint(300, 20),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    QCOMPARE(flash.GetDockKind(), int(FalshAnimation::DockNone));
    QVERIFY(window->BorderResizeAllowed());
}

QTEST_MAIN(TestContactTreeFlash)
#include "tst_contacttreeflash.moc"
