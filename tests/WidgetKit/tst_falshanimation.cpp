// The flash animation: blinking and jiggling widgets, the tray frames, the
// bookkeeping of waiting contacts against their groups being open or
// closed, and docking a window at the edges of injected screens.

#include "falshanimation.h"
#include "widgetanimation.h"

#include "platform/desktop/screensource.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(ScreenArea)

namespace {

FalshAnimationTiming FastTiming()
{
    FalshAnimationTiming timing;
    timing.rowCycleMs = 60;
    timing.trayCycleMs = 70;
    timing.dockSlideMs = 5;
    return timing;
}

ScreenArea FullHd()
{
    return {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
}

// 1366×768 with a 40 px panel at the bottom.
ScreenArea LaptopWithPanel()
{
    return {QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728)};
}

/** Counts the times a widget is hidden. */
class HideCounter : public QObject
{
public:
    int hides = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

/** A group row and two member heads, as the contact tree lays them out. */
struct Rows
{
    QWidget page;
    QWidget *groupRow = nullptr;
    QWidget *headA = nullptr;
    QWidget *headB = nullptr;

    Rows()
    {
        page.resize(200, 120);
        groupRow = new QWidget(&page);
        groupRow->setGeometry(0, 0, 200, 25);
        headA = new QWidget(&page);
        headA->setGeometry(4, 30, 22, 22);
        headB = new QWidget(&page);
        headB->setGeometry(4, 60, 22, 22);
        page.show();
    }
    FlashInfo Info(qint16 group, QWidget *head) const
    {
        FlashInfo info;
        info.groupId = group;
        info.groupRow = groupRow;
        info.head = head;
        return info;
    }
};

} // namespace

class TestFalshAnimation : public QObject
{
    Q_OBJECT

private:
    FakeScreenSource m_screens;
    std::unique_ptr<QWidget> m_window;

    /** A frameless top-level window of 300×600 (inclusive w and h 299, 599), shown at @p rect's top-left. */
    QWidget *Window(const QPoint &topLeft)
    {
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(QRect(topLeft, QSize(300, 600)));
        m_window->show();
        return m_window.get();
    }
    static void Settle(FalshAnimation &animation, QWidget *window, const QRect &expected)
    {
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), expected, 2000);
        QTRY_VERIFY(!animation.findChild<QPropertyAnimation *>() ||
                    animation.findChild<QPropertyAnimation *>()->state() == QAbstractAnimation::Stopped);
    }

private slots:
    void init()
    {
        m_screens.SetScreens({FullHd()});
        ScreenSource::SetCurrent(&m_screens);
    }
    void cleanup()
    {
        m_window.reset();
        ScreenSource::SetCurrent(nullptr);
    }

    // ---- One widget ------------------------------------------------------------

    void blink_hidesOnFrameZeroAndEndsVisible()
    {
        Rows rows;
        WidgetAnimation blink(rows.groupRow, nullptr, 60);
        HideCounter counter;
        rows.groupRow->installEventFilter(&counter);
        blink.startWidAnimation();
        QCOMPARE(blink.Mode(), int(WidgetAnimation::ModeBlink));
        QVERIFY(blink.getAnimationIsRuning());
        QTRY_VERIFY(counter.hides >= 2);
        blink.WidAnimation(0);
        QVERIFY(rows.groupRow->isHidden());
        blink.stopWidAnimation();
        QVERIFY(!blink.getAnimationIsRuning());
        QVERIFY(rows.groupRow->isVisible());
    }

    void jiggle_movesUpToTwoPixelsAndEndsInPlace()
    {
        Rows rows;
        const QPoint place = rows.headA->pos();
        WidgetAnimation jiggle(rows.headA, nullptr, 60);
        jiggle.startWidItemAnimation();
        QCOMPARE(jiggle.Mode(), int(WidgetAnimation::ModeJiggle));
        QTRY_VERIFY(rows.headA->pos() != place);
        jiggle.WidItemAnimation(2);
        QCOMPARE(rows.headA->pos(), place + QPoint(2, 2));
        jiggle.stopWidAnimation();
        QCOMPARE(rows.headA->pos(), place);
        // Restarted as a blink, it hides and shows but no longer moves the widget.
        HideCounter counter;
        rows.headA->installEventFilter(&counter);
        jiggle.startWidAnimation();
        QTRY_VERIFY(counter.hides >= 2);
        QCOMPARE(rows.headA->pos(), place);
        jiggle.stopWidAnimation();
        QVERIFY(rows.headA->isVisible());
    }

    void targetDeletedWhileRunning_stopsAndTouchesNothing()
    {
        auto rows = std::make_unique<Rows>();
        WidgetAnimation jiggle(rows->headA, nullptr, 60);
        jiggle.startWidItemAnimation();
        rows.reset();
        QVERIFY(!jiggle.Target());
        QTRY_VERIFY(!jiggle.getAnimationIsRuning());
        jiggle.stopWidAnimation();
        jiggle.continueAnimation();
        jiggle.WidAnimation(0);
        jiggle.WidItemAnimation(1);
    }

    // ---- Tray frames ----------------------------------------------------------

    void trayFrame_data()
    {
        QTest::addColumn<bool>("messageFrames");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("otherSet");
        QTest::newRow("frame 3, message frames") << true << 3 << "m3"
                                                 << "w3";
        QTest::newRow("frame 3, connecting frames") << false << 3 << "w3"
                                                    << "m3";
        QTest::newRow("frame 7, message frames") << true << 7 << "m7"
                                                 << "m6";
        QTest::newRow("frame 1, connecting frames") << false << 1 << "w1"
                                                    << "w2";
    }
    void trayFrame()
    {
        QFETCH(bool, messageFrames);
        QFETCH(int, frame);
        QFETCH(QString, picture);
        QFETCH(QString, otherSet);
        const QString folder = QStringLiteral(":/images/mainimage/menufalsh/");
        const QImage expected = QImage(folder + picture + ".png").convertToFormat(QImage::Format_ARGB32);
        const QImage other = QImage(folder + otherSet + ".png").convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!expected.isNull());
        QVERIFY(expected != other);

        QSystemTrayIcon tray;
        FalshAnimation animation(nullptr, FastTiming());
        animation.StartTrayIconFlash(&tray, messageFrames);
        animation.StopTrayIconFlash();
        animation.trayIconAnimation(frame);
        QCOMPARE(tray.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected);
        QCOMPARE(FalshAnimation::TrayFramePicture(frame, messageFrames), folder + picture + ".png");
    }

    void trayFlash_loopsUntilStoppedThenShowsFrameOne()
    {
        QSystemTrayIcon tray;
        FalshAnimation animation(nullptr, FastTiming());
        animation.StartTrayIconFlash(nullptr, true);
        QVERIFY(!animation.IsTrayFlashing());
        animation.StartTrayIconFlash(&tray, true);
        QVERIFY(animation.IsTrayFlashing());
        const QImage first =
            QImage(FalshAnimation::TrayFramePicture(1, true)).convertToFormat(QImage::Format_ARGB32);
        const auto shown = [&tray]() {
            return tray.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!tray.icon().isNull() && shown() != first, 3000);
        animation.StopTrayIconFlash();
        QVERIFY(!animation.IsTrayFlashing());
        QCOMPARE(shown(), first);
    }

    // ---- Waiting contacts --------------------------------------------------------

    void closingGroup_blinksRowAndStopsJiggles_openingRestartsThem()
    {
        Rows rows;
        FalshAnimation animation(nullptr, FastTiming());
        const QPoint placeA = rows.headA->pos();
        const QPoint placeB = rows.headB->pos();
        // The group is open: both heads jiggle.
        animation.AddFriendFlashInfo("20001", rows.Info(1, rows.headA));
        animation.StartFriendHeadShake("20001", rows.headA);
        animation.AddFriendFlashInfo("20002", rows.Info(1, rows.headB));
        animation.StartFriendHeadShake("20002", rows.headB);
        QCOMPARE(animation.AnimationCount(), 2);

        animation.OnFriendGroupToggled(1, false);
        QVERIFY(animation.FriendGroupBlink(1));
        QCOMPARE(animation.FriendGroupBlink(1)->Target(), rows.groupRow);
        QVERIFY(animation.FriendGroupBlink(1)->getAnimationIsRuning());
        QVERIFY(!animation.FriendHeadShake("20001"));
        QVERIFY(!animation.FriendHeadShake("20002"));
        QCOMPARE(rows.headA->pos(), placeA);
        QCOMPARE(rows.headB->pos(), placeB);

        animation.FriendGroupBlink(1)->WidAnimation(0);
        QVERIFY(rows.groupRow->isHidden());
        animation.OnFriendGroupToggled(1, true);
        QVERIFY(!animation.FriendGroupBlink(1));
        QVERIFY(rows.groupRow->isVisible());
        QVERIFY(animation.FriendHeadShake("20001") &&
                animation.FriendHeadShake("20001")->getAnimationIsRuning());
        QVERIFY(animation.FriendHeadShake("20002") &&
                animation.FriendHeadShake("20002")->getAnimationIsRuning());
    }

    void openingGroup_aMemberWithoutHeadHoldsNobodyBack()
    {
        Rows rows;
        FalshAnimation animation(nullptr, FastTiming());
        // Ids sort "1000" before "20002"; the first has lost its head.
        animation.AddFriendFlashInfo("1000", rows.Info(1, nullptr));
        animation.AddFriendFlashInfo("20002", rows.Info(1, rows.headB));
        animation.OnFriendGroupToggled(1, false);
        QVERIFY(animation.FriendGroupBlink(1));
        animation.OnFriendGroupToggled(1, true);
        QVERIFY(!animation.FriendHeadShake("1000"));
        QVERIFY(animation.FriendHeadShake("20002"));
    }

    void updateForLastWaitingMember_stopsBlinkAndRowStaysVisible()
    {
        Rows rows;
        FalshAnimation animation(nullptr, FastTiming());
        animation.AddFriendFlashInfo("20001", rows.Info(1, rows.headA));
        animation.AddFriendFlashInfo("20002", rows.Info(1, rows.headB));
        animation.StartGroupRowFlash(1, rows.groupRow);
        animation.StartGroupRowFlash(1, rows.headA);
        QCOMPARE(animation.FriendGroupBlink(1)->Target(), rows.groupRow);

        animation.UpdateFriendFlash(1, "20001");
        QVERIFY(!animation.IsFriendPending("20001"));
        QVERIFY(animation.FriendGroupBlink(1));
        animation.FriendGroupBlink(1)->WidAnimation(0);
        QVERIFY(rows.groupRow->isHidden());
        animation.UpdateFriendFlash(1, "20002");
        QVERIFY(!animation.FriendGroupBlink(1));
        QVERIFY(rows.groupRow->isVisible());
        QCOMPARE(animation.AnimationCount(), 0);
    }

    void groupIds_strangersAndRoomsKeptApart()
    {
        Rows rows;
        FalshAnimation animation(nullptr, FastTiming());
        // 0xFFFF from a 16-bit field is the stranger group -1.
        animation.AddFriendFlashInfo("30001", rows.Info(qint16(0xFFFF), rows.headA));
        animation.StartGroupRowFlash(qint16(0xFFFF), rows.groupRow);
        QVERIFY(animation.FriendGroupBlink(-1));
        // Room 30001 is not friend 30001.
        animation.AddRoomFlashInfo("30001", rows.Info(1, rows.headB));
        animation.StartRoomHeadShake("30001", rows.headB);
        animation.UpdateFriendFlash(-1, "30001");
        QVERIFY(!animation.FriendGroupBlink(-1));
        QVERIFY(animation.IsRoomPending("30001"));
        QVERIFY(animation.RoomHeadShake("30001"));
        animation.UpdateRoomFlash(1, "30001");
        QCOMPARE(animation.AnimationCount(), 0);
    }

    void idsDifferingOnlyAbove2To31_flashIndependently()
    {
        Rows rows;
        FalshAnimation animation(nullptr, FastTiming());
        // 2^32 + 5 and 2^33 + 5: the same low 32 bits.
        const QString first = QString::number(Q_INT64_C(4294967301));
        const QString second = QString::number(Q_INT64_C(8589934597));
        QCOMPARE(int(first.toLongLong()), int(second.toLongLong()));
        animation.AddFriendFlashInfo(first, rows.Info(1, rows.headA));
        animation.StartFriendHeadShake(first, rows.headA);
        animation.AddFriendFlashInfo(second, rows.Info(1, rows.headB));
        animation.StartFriendHeadShake(second, rows.headB);
        QCOMPARE(animation.FriendHeadShake(first)->Target(), rows.headA);
        QCOMPARE(animation.FriendHeadShake(second)->Target(), rows.headB);

        animation.UpdateFriendFlash(1, first);
        QVERIFY(!animation.IsFriendPending(first));
        QVERIFY(animation.IsFriendPending(second));
        QVERIFY(animation.FriendHeadShake(second)->getAnimationIsRuning());
    }

    void stopAll_keepsWaitingMembers_andDeadWidgetsFreeTheirKeys()
    {
        auto rows = std::make_unique<Rows>();
        FalshAnimation animation(nullptr, FastTiming());
        animation.AddFriendFlashInfo("20001", rows->Info(1, rows->headA));
        animation.StartGroupRowFlash(1, rows->groupRow);
        animation.StartFriendHeadShake("20001", rows->headA);
        animation.StopAllFlashes();
        QCOMPARE(animation.AnimationCount(), 0);
        QVERIFY(animation.IsFriendPending("20001"));

        // The widgets go while they animate: nothing is touched afterwards,
        // and new widgets under the same keys animate again.
        animation.StartGroupRowFlash(1, rows->groupRow);
        animation.StartFriendHeadShake("20001", rows->headA);
        WidgetAnimation *orphanBlink = animation.FriendGroupBlink(1);
        rows = std::make_unique<Rows>();
        QTRY_VERIFY(!orphanBlink->getAnimationIsRuning());
        animation.OnFriendGroupToggled(1, true);
        animation.OnFriendGroupToggled(1, false);
        animation.StartGroupRowFlash(1, rows->groupRow);
        QCOMPARE(animation.FriendGroupBlink(1)->Target(), rows->groupRow);
        animation.StartFriendHeadShake("20001", rows->headA);
        QCOMPARE(animation.FriendHeadShake("20001")->Target(), rows->headA);
    }

    // ---- Docking -------------------------------------------------------------------

    void dockEdge_data()
    {
        QTest::addColumn<ScreenArea>("screen");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("expected");

        // Window 300×600: inclusive w 299, h 599.
        QTest::newRow("top, cursor 4 px down: bottom at y 4")
            << FullHd() << QPoint(100, -40) << QPoint(200, 4) << 1
            << QRect(QPoint(100, -595), QPoint(399, 4));
        QTest::newRow("top, cursor 5 px down: stays")
            << FullHd() << QPoint(100, -40) << QPoint(200, 5) << 7 << QRect(100, -40, 300, 600);
        QTest::newRow("top not above the screen: stays")
            << FullHd() << QPoint(100, 0) << QPoint(200, 2) << 7 << QRect(100, 0, 300, 600);
        QTest::newRow("left: full available height, 5 px strip")
            << FullHd() << QPoint(-30, 200) << QPoint(3, 400) << 2 << QRect(QPoint(-295, 0), QPoint(4, 1079));
        QTest::newRow("left above a bottom panel") << LaptopWithPanel() << QPoint(-30, 100) << QPoint(0, 300)
                                                   << 2 << QRect(QPoint(-295, 0), QPoint(4, 727));
        QTest::newRow("right: 6 px strip") << FullHd() << QPoint(1700, 100) << QPoint(1915, 300) << 3
                                           << QRect(QPoint(1914, 0), QPoint(2213, 1079));
        QTest::newRow("right of the laptop screen")
            << LaptopWithPanel() << QPoint(1200, 100) << QPoint(1365, 300) << 3
            << QRect(QPoint(1360, 0), QPoint(1659, 727));
        QTest::newRow("right, cursor 6 px in: stays")
            << FullHd() << QPoint(1700, 100) << QPoint(1913, 300) << 7 << QRect(1700, 100, 300, 600);
        QTest::newRow("left, cursor on the panel: stays")
            << LaptopWithPanel() << QPoint(-30, 100) << QPoint(2, 750) << 7 << QRect(-30, 100, 300, 600);
    }
    void dockEdge()
    {
        QFETCH(ScreenArea, screen);
        QFETCH(QPoint, topLeft);
        QFETCH(QPoint, cursor);
        QFETCH(int, kind);
        QFETCH(QRect, expected);
        m_screens.SetScreens({screen});
        QWidget *window = Window(topLeft);
        FalshAnimation animation(nullptr, FastTiming());
        QSignalSpy settled(&animation, &FalshAnimation::DockSettled);

        animation.JudgeDockPos(window, cursor, window->geometry(), animation.DockArea(window));
        QCOMPARE(animation.GetDockKind(), kind);
        if (kind == FalshAnimation::DockNone) {
            QCOMPARE(window->geometry(), expected);
            QVERIFY(!animation.IsDockHidden());
            return;
        }
        QVERIFY(animation.IsDockHidden());
        QTRY_COMPARE(settled.count(), 1);
        QCOMPARE(window->geometry(), expected);
        // A hidden strip stays above other windows.
        QVERIFY(FalshAnimation::IsTopMost(window));
    }

    void topDock_showOnStripHideOnLeave_dragDownUndocks_data()
    {
        QTest::addColumn<ScreenArea>("screen");
        QTest::newRow("1920×1080") << FullHd();
        QTest::newRow("1366×768, bottom panel") << LaptopWithPanel();
    }
    void topDock_showOnStripHideOnLeave_dragDownUndocks()
    {
        QFETCH(ScreenArea, screen);
        m_screens.SetScreens({screen});
        QWidget *window = Window(QPoint(100, -40));
        FalshAnimation animation(nullptr, FastTiming());
        animation.WatchWindow(window);
        const QRect avail = screen.available;

        // Released by the mouse with the cursor 2 px below the top.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(QPoint(200, 2)));
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenTop));
        Settle(animation, window, QRect(QPoint(100, -595), QPoint(399, 4)));

        // Entering the strip slides it down to 2 px above the screen.
        animation.JudgeDockPos(window, QPoint(200, 1), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownTop));
        Settle(animation, window, QRect(100, -2, 300, 600));
        QVERIFY(!animation.IsDockHidden());
        QVERIFY(!FalshAnimation::IsTopMost(window));

        // Leaving sideways, but still in the top strip: stays shown.
        animation.OnMainWindowLeave(window, QPoint(900, 2), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownTop));
        // Leaving below: hidden again.
        animation.OnMainWindowLeave(window, QPoint(200, 700), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenTop));
        Settle(animation, window, QRect(QPoint(100, -595), QPoint(399, 4)));

        animation.JudgeDockPos(window, QPoint(200, 1), window->geometry(), avail);
        Settle(animation, window, QRect(100, -2, 300, 600));
        // Dragged down by 5 px: still docked, shown.
        window->move(100, 3);
        animation.JudgeDockPos(window, QPoint(200, 40), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownTop));
        // By 8 px: undocked where it is.
        window->move(100, 6);
        animation.JudgeDockPos(window, QPoint(200, 40), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockNone));
        QVERIFY(!animation.IsDockHidden());
        QCOMPARE(window->geometry(), QRect(100, 6, 300, 600));
        animation.OnMainWindowRelease(window);
        QVERIFY(!FalshAnimation::IsTopMost(window));
    }

    void leftDock_dragAway_restoresWidthAndHeight_data()
    {
        QTest::addColumn<ScreenArea>("screen");
        QTest::newRow("1920×1080") << FullHd();
        QTest::newRow("1366×768, bottom panel") << LaptopWithPanel();
    }
    void leftDock_dragAway_restoresWidthAndHeight()
    {
        QFETCH(ScreenArea, screen);
        m_screens.SetScreens({screen});
        QWidget *window = Window(QPoint(60, 80));
        FalshAnimation animation(nullptr, FastTiming());
        animation.WatchWindow(window);
        const QRect avail = screen.available;

        // Pressed where it stands, dragged past the left edge, released at the edge.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(animation.NormalGeometry(), QRect(60, 80, 300, 600));
        window->move(-20, 80);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(QPoint(2, 300)));
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenLeft));
        Settle(animation, window, QRect(QPoint(-295, avail.top()), QPoint(4, avail.bottom())));

        // The strip is entered: shown at the left, stretched to the available height.
        animation.JudgeDockPos(window, QPoint(1, 300), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownLeft));
        Settle(animation, window, QRect(QPoint(-2, avail.top()), QPoint(297, avail.bottom())));
        // Hover alone (mouse tracking) does not pull it off the edge.
        QMouseEvent hover(QEvent::MouseMove, QPointF(100, 100), QPointF(98, 100), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &hover);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownLeft));

        // Pressed at (100, 300) and dragged to (400, 320).
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(102, 300), QPointF(100, 300), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QMouseEvent drag(QEvent::MouseMove, QPointF(402, 320), QPointF(400, 320), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drag);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockNone));
        QTRY_COMPARE(window->geometry(), QRect(-2 + 300, avail.top() + 20, 300, 600));
    }

    void rightDock_leaveHides_trayRestoresGeometryFromBeforeTheDock()
    {
        m_screens.SetScreens({LaptopWithPanel()});
        QWidget *window = Window(QPoint(900, 50));
        FalshAnimation animation(nullptr, FastTiming());
        const QRect avail = animation.DockArea(window);
        QCOMPARE(avail, LaptopWithPanel().available);
        animation.OnMainWindowPress(window, QPoint(1000, 60));
        window->move(1200, 50);
        animation.JudgeDockPos(window, QPoint(1362, 300), window->geometry(), avail);
        Settle(animation, window, QRect(QPoint(1360, 0), QPoint(1659, 727)));
        animation.JudgeDockPos(window, QPoint(1364, 300), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownRight));
        Settle(animation, window, QRect(QPoint(1072, 0), QPoint(1371, 727)));
        // Leaving into the window's own rectangle keeps it shown.
        animation.OnMainWindowLeave(window, QPoint(1100, 300), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockShownRight));
        animation.OnMainWindowLeave(window, QPoint(800, 300), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenRight));
        Settle(animation, window, QRect(QPoint(1360, 0), QPoint(1659, 727)));

        animation.RestoreDockedWindow(window);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockNone));
        QCOMPARE(window->geometry(), QRect(900, 50, 300, 600));
        QVERIFY(!FalshAnimation::IsTopMost(window));
        QVERIFY(window->isVisible());
    }

    void screenChange_redocksAtTheNewEdge()
    {
        QWidget *window = Window(QPoint(-30, 200));
        FalshAnimation animation(nullptr, FastTiming());
        animation.JudgeDockPos(window, QPoint(2, 400), window->geometry(), animation.DockArea(window));
        Settle(animation, window, QRect(QPoint(-295, 0), QPoint(4, 1079)));
        // The resolution drops and a panel appears on the left.
        m_screens.SetScreens({{QRect(0, 0, 1366, 768), QRect(48, 0, 1318, 768)}});
        window->move(window->x() + (1366 - 1920) - 1, window->y());
        animation.RedockAfterScreenChange(window);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenLeft));
        Settle(animation, window, QRect(QPoint(48 + 4 - 299, 0), QPoint(52, 767)));
    }

    void secondScreen_docksAtItsOwnTop()
    {
        // A second screen below the first: its top edge is at y 1080.
        m_screens.SetScreens({FullHd(), {QRect(0, 1080, 1366, 768), QRect(0, 1080, 1366, 728)}});
        QWidget *window = Window(QPoint(100, 1060));
        FalshAnimation animation(nullptr, FastTiming());
        const QRect avail = animation.DockArea(window);
        QCOMPARE(avail.top(), 1080);
        animation.JudgeDockPos(window, QPoint(200, 1082), window->geometry(), avail);
        QCOMPARE(animation.GetDockKind(), int(FalshAnimation::DockHiddenTop));
        Settle(animation, window, QRect(QPoint(100, 1084 - 599), QPoint(399, 1084)));
        // Docked, it keeps its screen although it now lies mostly on the first.
        QCOMPARE(animation.DockArea(window), avail);
    }
};

QTEST_MAIN(TestFalshAnimation)
#include "tst_falshanimation.moc"
