/*
 * Checks a frameless dialog by feeding it synthetic events and comparing geometry, flags and
 * painted pixels. Mouse tests send a press, moves and a release in global coordinates and then
 * read where the window ended. Painting tests render into an image and look at the alpha of chosen
 * pixels. Where the desktop matters, a recording platform is installed through a global pointer
 * and taken out again at the end of the test. Several tests run a second dialog with other options
 * to show which behaviour is optional.
 */
#include "basedialog.h"

#include "recordingdesktopplatform.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends straight to the target, whatever lies under the point. The local position is worked out at
// the time of each call, so it stays right after the window has moved.
void SendMouse(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    // As in real Qt events, a release no longer lists its button as held, and a move names no
    // button of its own but reports the one held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses at a point of the window, moves by delta, releases.
void Drag(QWidget *window, QPoint local, QPoint delta)
{
    // Taken once, before the window moves: mapping the local point again after the move would add
    // the distance a second time.
    const QPoint start = window->mapToGlobal(local);
    SendMouse(window, QEvent::MouseButtonPress, start);
    SendMouse(window, QEvent::MouseMove, start + delta);
    SendMouse(window, QEvent::MouseButtonRelease, start + delta);
}

// The available area leaves out panels and taskbars; tests place windows relative to it, so they
// do not depend on the screen's origin.
QRect Desk()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestBaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void constructionMakesFramelessTranslucentDialog()
    {
        // The flag belongs to the application, so it is set to the opposite of the expected value
        // before the constructor runs. Otherwise a constructor that never touched it would pass.
        QApplication::setQuitOnLastWindowClosed(true);
        BaseDialog dialog;
        // Compares the whole value, so an additional flag fails as well as a missing one.
        QCOMPARE(int(dialog.windowFlags()),
                 int(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint));
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!QApplication::quitOnLastWindowClosed());

        QApplication::setQuitOnLastWindowClosed(false);
        BaseDialog doblix(BaseDialogOptions::Doblix());
        QVERIFY(doblix.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(QApplication::quitOnLastWindowClosed());

        BaseDialog sievo(BaseDialogOptions::Sievo());
        QVERIFY(!sievo.testAttribute(Qt::WA_TranslucentBackground));
        // The Doblix dialog has just left the flag on, so this shows that the Sievo options turn
        // it off.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QCOMPARE(int(sievo.windowFlags()),
                 int(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint));
    }

    void dropOffDesktopSnapsBack_data()
    {
        // Target edge coordinates relative to the available desktop: a window
        // keeps its place while its far edge is 15 or more pixels inside.
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("inset");
        QTest::addColumn<bool>("snaps");
        // Four sides with two insets make eight rows, one on each side of the 15 pixel limit.
        for (const char *side : {"left", "right", "top", "bottom"}) {
            QTest::newRow(qPrintable(QString("%1 off, inset 14").arg(side))) << QString(side) << 14 << true;
            QTest::newRow(qPrintable(QString("%1 off, inset 15").arg(side))) << QString(side) << 15 << false;
        }
    }
    void dropOffDesktopSnapsBack()
    {
        QFETCH(QString, side);
        QFETCH(int, inset);
        QFETCH(bool, snaps);
        const QRect desk = Desk();
        BaseDialog dialog;
        const QRect start(desk.left() + 300, desk.top() + 200, 200, 150);
        dialog.setGeometry(start);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Makes sure the window really stands where it was put; the distances below are counted
        // from there.
        QCOMPARE(dialog.geometry(), start);

        QPoint target = start.topLeft();
        if (side == "left") // window hangs off the left: its right edge near L
            target.setX(desk.left() + inset - (start.width() - 1));
        else if (side == "right")
            target.setX(desk.right() - inset);
        else if (side == "top")
            target.setY(desk.top() + inset - (start.height() - 1));
        else
            target.setY(desk.bottom() - inset);

        Drag(&dialog, QPoint(50, 40), target - start.topLeft());
        QVERIFY(!dialog.IsDragging());
        // A window that snaps goes back to where the drag began, not to the nearest place inside
        // the desktop.
        QCOMPARE(dialog.geometry(), snaps ? start : QRect(target, start.size()));
    }

    void doblixDragHasNoSnapBack()
    {
        const QRect desk = Desk();
        BaseDialog dialog(BaseDialogOptions::Doblix());
        dialog.setGeometry(desk.left() + 300, desk.top() + 200, 200, 150);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Moves the window down by a full desktop height, far beyond the point where the default
        // dialog would return.
        Drag(&dialog, QPoint(50, 40), QPoint(0, desk.height()));
        QCOMPARE(dialog.y(), desk.top() + 200 + desk.height());
    }

    void onlyLeftPressOnTheSurfaceDrags()
    {
        BaseDialog dialog;
        dialog.setGeometry(Desk().left() + 100, Desk().top() + 100, 200, 150);
        auto *button = new QPushButton("x", &dialog);
        button->setGeometry(20, 20, 60, 30);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint before = dialog.pos();

        const QPoint start = dialog.mapToGlobal(QPoint(120, 100));
        SendMouse(&dialog, QEvent::MouseButtonPress, start, Qt::RightButton);
        QVERIFY(!dialog.IsDragging());
        // The move claims that the left button is held, as SendMouse does by default. The dialog
        // must therefore go by the press it has seen, not by the buttons in the move.
        SendMouse(&dialog, QEvent::MouseMove, start + QPoint(30, 30));
        QCOMPARE(dialog.pos(), before);
        SendMouse(&dialog, QEvent::MouseButtonRelease, start + QPoint(30, 30), Qt::RightButton);

        // The button takes the press; a move reaching the dialog does nothing.
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        SendMouse(&dialog, QEvent::MouseMove, start + QPoint(30, 30));
        QCOMPARE(dialog.pos(), before);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

        // A left press on the surface drags, following each move.
        SendMouse(&dialog, QEvent::MouseButtonPress, start);
        SendMouse(&dialog, QEvent::MouseMove, start + QPoint(10, 5));
        SendMouse(&dialog, QEvent::MouseMove, start + QPoint(25, 15));
        // Offsets count from the press point. Adding up the two moves would give (35, 20) instead
        // of (25, 15).
        QCOMPARE(dialog.pos(), before + QPoint(25, 15));
        SendMouse(&dialog, QEvent::MouseButtonRelease, start + QPoint(25, 15));
    }

    void escapeAndReturnNeitherCloseNorPressDefault_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }
    void escapeAndReturnNeitherCloseNorPressDefault()
    {
        QFETCH(int, key);
        BaseDialog dialog;
        auto *ok = new QPushButton("ok", &dialog);
        // The default button also accepts the dialog, so a Return that got through would show up
        // three ways: a click, a hidden window and a result of 1.
        ok->setDefault(true);
        int clicks = 0;
        connect(ok, &QPushButton::clicked, [&clicks]() { ++clicks; });
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Keeps the focus off the button, which would otherwise be the natural receiver of the
        // key.
        dialog.setFocus();
        QTest::keyClick(&dialog, Qt::Key(key));
        QVERIFY(dialog.isVisible());
        QCOMPARE(clicks, 0);
        // 0 is also what a reject leaves, so for Escape it is the visibility check above that
        // counts.
        QCOMPARE(dialog.result(), 0);

        // Without the key filter (Sievo's windows) Escape rejects as in Qt.
        BaseDialog sievo(BaseDialogOptions::Sievo());
        sievo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sievo));
        QTest::keyClick(&sievo, Qt::Key_Escape);
        QVERIFY(!sievo.isVisible());
    }

    void backspaceIsDroppedOnlyWhereAsked_data()
    {
        QTest::addColumn<bool>("swallow");
        QTest::newRow("client windows pass it on") << false;
        QTest::newRow("swallowed") << true;
    }
    void backspaceIsDroppedOnlyWhereAsked()
    {
        // A dropped key stays accepted; one handed on to Qt is ignored and
        // travels up to the parent.
        QFETCH(bool, swallow);
        BaseDialogOptions options;
        options.swallowBackspace = swallow;
        BaseDialog dialog(options);
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &backspace);
        QCOMPARE(backspace.isAccepted(), swallow);
        // The letter is passed on in both rows: the option concerns Backspace alone.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&dialog, &letter);
        QVERIFY(!letter.isAccepted());
    }

    void minimiseHidesAndRestoreShows()
    {
        BaseDialog dialog;
        dialog.resize(200, 150);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.dlgShowMin();
        QVERIFY(dialog.isMinimized());
        // Minimising also makes the window fully transparent, and the steps below follow when that
        // is undone.
        QCOMPARE(dialog.windowOpacity(), 0.0);

        dialog.showMaximized(); // a maximise leaves the opacity as it was
        QCOMPARE(dialog.windowOpacity(), 0.0);
        dialog.showMinimized();
        QCOMPARE(dialog.windowOpacity(), 0.0);
        // Only the return to the normal state brings the opacity back to 1; the maximise and the
        // second minimise before it left it at 0.
        dialog.showNormal(); // restored from the taskbar
        QCOMPARE(dialog.windowOpacity(), 1.0);
    }

    void hitTestCodes_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("code");
        // W = 100, H = 80.
        QTest::newRow("top-left corner") << QPoint(1, 1) << 13;
        // The top and left bands are 2 pixels deep, rows and columns 0 and 1. Row 2 is therefore
        // past the corner but still on the left edge.
        QTest::newRow("left edge, row 2") << QPoint(1, 2) << 10;
        QTest::newRow("top edge") << QPoint(50, 1) << 12;
        QTest::newRow("row 2 is client") << QPoint(50, 2) << 1;
        QTest::newRow("bottom-right corner") << QPoint(98, 78) << 17;
        // The right and bottom bands are 3 pixels deep: columns 97 to 99 of 100 and rows 77 to 79
        // of 80. Columns and rows just before them, 96 and 76, are client area.
        QTest::newRow("right edge") << QPoint(97, 40) << 11;
        QTest::newRow("client next to right edge") << QPoint(96, 40) << 1;
        QTest::newRow("bottom edge") << QPoint(50, 77) << 15;
        QTest::newRow("client above bottom edge") << QPoint(50, 76) << 1;
        QTest::newRow("bottom-left corner") << QPoint(0, 79) << 16;
        QTest::newRow("top-right corner") << QPoint(99, 0) << 14;
        // The last column is 99, so 100 is the first point outside.
        QTest::newRow("outside") << QPoint(100, 40) << 0;
    }
    void hitTestCodes()
    {
        QFETCH(QPoint, point);
        QFETCH(int, code);
        QCOMPARE(BaseDialog::HitTestCode(point, QSize(100, 80)), code);
    }

    void hitTestBorderReadsTheCursor()
    {
        BaseDialog dialog;
        dialog.setGeometry(Desk().left() + 100, Desk().top() + 100, 100, 80);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // 77 is a value no hit test returns, so it shows whether the call wrote anything.
        long result = 77;
        // HitTestBorder is given no point and reads the global cursor, so the cursor itself has to
        // be moved.
        QCursor::setPos(dialog.mapToGlobal(QPoint(1, 1)));
        dialog.HitTestBorder(&result);
        QCOMPARE(result, 13L);
        result = 77;
        QCursor::setPos(dialog.mapToGlobal(QPoint(100, 40)));
        dialog.HitTestBorder(&result);
        // Outside the window the result is left untouched rather than set to 0.
        QCOMPARE(result, 77L);
    }

    void bordersResizeWhenEnabled_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected"); // relative to the start geometry (0, 0, 300, 200)
        QTest::newRow("right edge") << QPoint(298, 100) << QPoint(30, 0) << QRect(0, 0, 330, 200);
        QTest::newRow("bottom edge") << QPoint(150, 199) << QPoint(0, -20) << QRect(0, 0, 300, 180);
        // The opposite corner stays put: moving the top-left by (-20, -10) adds 20 to the width
        // and 10 to the height.
        QTest::newRow("top-left corner") << QPoint(1, 1) << QPoint(-20, -10) << QRect(-20, -10, 320, 210);
        // The width stops at the minimum of 250 and the right edge stays at 300, so the left edge
        // ends at 300 - 250 = 50 however far the pointer goes.
        QTest::newRow("left edge, minimum width")
            << QPoint(0, 100) << QPoint(500, 0) << QRect(50, 0, 250, 200);
        QTest::newRow("client area drags") << QPoint(150, 100) << QPoint(7, 9) << QRect(7, 9, 300, 200);
    }
    void bordersResizeWhenEnabled()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        BaseDialog dialog;
        const QPoint origin(Desk().left() + 200, Desk().top() + 150);
        // The minimum must be in place before the drag, as the left-edge row runs into it.
        dialog.setMinimumSize(250, 100);
        dialog.setGeometry(QRect(origin, QSize(300, 200)));
        dialog.SetBorderResizeEnabled(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Drag(&dialog, press, delta);
        QCOMPARE(dialog.geometry(), expected.translated(origin));

        // Switched off, an edge press drags like the rest of the surface.
        dialog.SetBorderResizeEnabled(false);
        const QRect before = dialog.geometry();
        // The rows leave the window with different widths, so the press point is taken from the
        // current one. It lies in the last column, which was a resize edge a moment ago.
        Drag(&dialog, QPoint(dialog.width() - 1, 100), QPoint(5, 0));
        QCOMPARE(dialog.geometry(), before.translated(5, 0));
    }

    void shadowPiecesFollowTheWindowSize()
    {
        const QList<QRect> rects = BaseDialog::ShadowPieceRects(QSize(200, 150));
        // The frame is 6 pixels wide. For 200 x 150 the far pieces start at 194 and 144, and the
        // sides between the corners measure 150 - 12 = 138 and 200 - 12 = 188. The order counts
        // too: four corners, then left, right, top and bottom.
        const QList<QRect> expected{QRect(0, 0, 6, 6),     QRect(194, 0, 6, 6),  QRect(0, 144, 6, 6),
                                    QRect(194, 144, 6, 6), QRect(0, 6, 6, 138),  QRect(194, 6, 6, 138),
                                    QRect(6, 0, 188, 6),   QRect(6, 144, 188, 6)};
        QCOMPARE(rects, expected);
        for (const QString &path : BaseDialog::ShadowPiecePaths())
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }

    void shadowIsPaintedInTheFrameOnly()
    {
        auto render = [](BaseDialog &dialog) {
            dialog.resize(200, 150);
            QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // DrawChildren alone leaves out the window background, so what lands on the
            // transparent image is what the dialog paints itself. The fill before it is needed
            // because a new image holds undefined pixels.
            dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        BaseDialog dialog;
        const QImage image = render(dialog);
        for (const QPoint &frame : {QPoint(3, 75), QPoint(196, 75), QPoint(100, 3), QPoint(100, 147),
                                    QPoint(3, 3), QPoint(197, 147)})
            QVERIFY2(qAlpha(image.pixel(frame)) > 0,
                     qPrintable(QString("%1,%2").arg(frame.x()).arg(frame.y())));
        QCOMPARE(qAlpha(image.pixel(100, 75)), 0);
        // (6, 6) is the first pixel inside the frame, so a shadow one pixel too wide fails here.
        QCOMPARE(qAlpha(image.pixel(6, 6)), 0);

        // The Sievo options leave the same rim pixel empty: no shadow is drawn.
        BaseDialog sievo(BaseDialogOptions::Sievo());
        QCOMPARE(qAlpha(render(sievo).pixel(3, 75)), 0);
    }

    void withoutCompositorTheFramePaintsOpaque_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("compositor: translucent shadow") << true;
        QTest::newRow("no compositor: no black band") << false;
    }
    void withoutCompositorTheFramePaintsOpaque()
    {
        // Without a compositor the screen shows a translucent pixel black:
        // every pixel of the window is then opaque, the rim a light shade.
        QFETCH(bool, compositing);
        RecordingDesktopPlatform desktop;
        desktop.compositing = compositing;
        // The platform is used through a global pointer to this local, so it is reset at the end
        // of the test.
        DesktopPlatform::SetCurrent(&desktop);
        BaseDialog dialog;
        dialog.resize(200, 150);
        // Unlike the test above, grab includes the window background, as the screen would show it.
        const QImage image = dialog.grab().toImage();
        for (const QPoint &rim : {QPoint(0, 0), QPoint(3, 75), QPoint(100, 2), QPoint(197, 147)}) {
            const QRgb pixel = image.pixel(rim);
            const QString where = QString("%1,%2").arg(rim.x()).arg(rim.y());
            if (compositing) {
                QVERIFY2(qAlpha(pixel) < 255, qPrintable(where));
            } else {
                QVERIFY2(qAlpha(pixel) == 255, qPrintable(where));
                QVERIFY2(qGray(pixel) > 160, qPrintable(where));
            }
        }
        // With a compositor the middle stays clear; without one it has to be filled as well, not
        // just the rim.
        QCOMPARE(qAlpha(image.pixel(100, 75)), compositing ? 0 : 255);
        // The rim still shades towards the window, as the shadow does.
        if (!compositing)
            QVERIFY(qGray(image.pixel(5, 75)) < qGray(image.pixel(0, 75)));

        // A translucent dialog inside another window leaves that window's ground alone.
        QWidget host;
        host.resize(300, 200);
        BaseDialog inner(&host);
        // A parent alone does not make it a child widget, since the constructor sets dialog flags.
        // Clearing them embeds it in the host.
        inner.setWindowFlags(Qt::Widget);
        inner.setGeometry(20, 20, 200, 150);
        QImage hosted(host.size(), QImage::Format_ARGB32_Premultiplied);
        hosted.fill(Qt::transparent);
        // Rendered at the image's origin, so (100, 75) is the middle of the inner dialog, not a
        // point of the host. It must stay clear in both rows.
        inner.render(&hosted, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(hosted.pixel(100, 75)), 0);
        DesktopPlatform::SetCurrent(nullptr);
    }

    void styleSheetIsLoadedOrCleared()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("look.qss");
        // The comment holds characters outside ASCII, so the comparison fails if the file is not
        // read as UTF-8.
        const QByteArray sheet = "/* 主窗口 */ QDialog { color: #123456; }";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sheet);
        // Closing flushes the text to disk before the dialog reads the file.
        file.close();

        BaseDialog dialog;
        dialog.SetDialogStyle(path);
        QCOMPARE(dialog.styleSheet(), QString::fromUtf8(sheet));
        dialog.SetDialogStyle(QString());
        // An empty path changes nothing, while the missing file below clears the sheet.
        QCOMPARE(dialog.styleSheet(), QString::fromUtf8(sheet));
        dialog.SetDialogStyle(dir.filePath("missing.qss"));
        QCOMPARE(dialog.styleSheet(), QString());
    }

    void flashCounterIsSharedAndSkipsTheActiveWindow()
    {
        RecordingDesktopPlatform desktop;
        DesktopPlatform::SetCurrent(&desktop);
        // The counter outlives single dialogs, so it is reset to keep earlier tests from affecting
        // the counts.
        BaseDialog::ResetFlashCounterForTest();

        BaseDialog chat;
        chat.setObjectName("chat");
        BaseDialog other;
        chat.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::setActiveWindow(&other);
        // Activation may arrive late, and a window that is still active would not flash.
        QTRY_VERIFY(!chat.isActiveWindow());

        // Calls with true do not flash while the counter is clear, however often they come. The
        // first false flashes and sets it, and from then on true flashes too.
        chat.FlashTaskbarWindow(true);
        chat.FlashTaskbarWindow(true);
        QCOMPARE(desktop.calls.size(), 0);
        chat.FlashTaskbarWindow(false);
        QCOMPARE(desktop.calls, QStringList{"flash chat"});
        chat.FlashTaskbarWindow(true); // after a flash, any call flashes again
        QCOMPARE(desktop.calls.size(), 2);

        QApplication::setActiveWindow(&chat);
        QTRY_VERIFY(chat.isActiveWindow());
        // The active window does not flash, and this call also clears the counter, so the next
        // true is silent again.
        chat.FlashTaskbarWindow(false);
        QCOMPARE(desktop.calls.size(), 2);

        // Windows that are no BaseDialog share the counter through the free function.
        other.setObjectName("other");
        FlashTaskbarWindow(&other, true); // the counter is clear again
        QCOMPARE(desktop.calls.size(), 2);
        // The chat window is still the active one, so the other may flash; a single false is
        // enough.
        FlashTaskbarWindow(&other, false);
        QCOMPARE(desktop.calls.last(), QString("flash other"));
        DesktopPlatform::SetCurrent(nullptr);
    }
};

// Widgets need a full QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestBaseDialog)
#include "tst_basedialog.moc"
