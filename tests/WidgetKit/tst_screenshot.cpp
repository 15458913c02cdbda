/*
 * Drives the screen capture over an invented desktop and window list, so each expected rectangle
 * and pixel is known beforehand. The fixture builds the capture on fake sources and sends it
 * mouse, key and context-menu events directly, which take effect before the call returns. A
 * capture goes from highlighting through drawing to a drawn selection, which can be moved,
 * resized, copied or saved. Copied and saved pictures are compared with the same area of the
 * desktop.
 */
#include "mymenu.h"
#include "screenshot.h"
#include "screensource.h"
#include "windowlist.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QRect kScreen(0, 0, 1920, 1080);
// Top-most first: A lies on B; C stands alone near the bottom-right.
const QRect kWindowA(100, 100, 400, 300);
// Spans x 50 to 849 and y 50 to 649, so A lies wholly within it and a point in A hits both
// windows.
const QRect kWindowB(50, 50, 800, 600);
const QRect kWindowC(1500, 800, 400, 250);
// With no windows to snap to, the selection depends only on the drag.
const QList<DesktopWindow> kNoWindows;

// Every pixel tells where it is, so a copy of the wrong area cannot pass.
QImage Desktop()
{
    // 32 bits per pixel, as the cast of each scan line to QRgb requires.
    QImage picture(kScreen.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Red and green hold the low bytes of x and y, blue the high bits of both. Pixel (300,
        // 600) becomes (44, 88, 18): 300 - 256, 600 - 512, and (1 << 4) | 2. On this desktop x >>
        // 8 is at most 7 and y >> 8 at most 4, so the two halves of blue never mix.
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
    }
    return picture;
}

// Gives the desktop as it should look outside the highlight or selection. Black with alpha 100
// leaves 155/255 of each channel, so 200 becomes about 122. The colour must match the shade
// painted by the capture, since the pictures are compared pixel by pixel.
QImage Shaded(QImage picture)
{
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(0, 0, 0, 100));
    return picture;
}

// QImage counts pictures of different formats as unequal, so both sides of a comparison are
// brought to one format first.
QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The capture under test together with its fakes. The fakes are declared before shot, so they are
// destroyed after it.
struct Capture
{
    FakeScreenSource screens;
    FakeWindowList windows;
    QImage desktop = Desktop();
    std::unique_ptr<ScreenShot> shot;

    explicit Capture(const QList<DesktopWindow> &list = {{kWindowA, 1}, {kWindowB, 2}, {kWindowC, 3}})
    {
        screens.SetScreens({{kScreen, kScreen}});
        screens.SetBackground(desktop);
        windows.SetWindows(list);
        // Built last: the constructor already grabs the screen and reads the window list, so the
        // fakes must be filled by then.
        shot = std::make_unique<ScreenShot>(nullptr, screens, windows);
    }

    void Mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        // As in real events, a press includes its own button in the held set, while a release no
        // longer does. A plain move holds nothing.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || button == Qt::NoButton
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(button);
        QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(shot.get(), &event);
    }
    void Move(const QPoint &at) { Mouse(QEvent::MouseMove, at, Qt::NoButton); }
    void Drag(const QPoint &at)
    {
        // A drag move has no button of its own but a held one, a pair that Mouse() can't express,
        // hence the separate event.
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shot.get(), &event);
    }
    void Press(const QPoint &at) { Mouse(QEvent::MouseButtonPress, at); }
    void Release(const QPoint &at) { Mouse(QEvent::MouseButtonRelease, at); }
    void Click(const QPoint &at)
    {
        // The move comes first because the highlight follows the mouse, and a click selects the
        // window highlighted at that moment.
        Move(at);
        Press(at);
        Release(at);
    }
    void DragSelect(const QPoint &from, const QPoint &to)
    {
        Move(from);
        Press(from);
        // A stop half-way makes the selection follow more than one move: from (300, 200) to (500,
        // 450) it passes (400, 325).
        Drag((from + to) / 2);
        Drag(to);
        Release(to);
    }
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(shot.get(), &event);
    }
    void RightClick(const QPoint &at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, at);
        QApplication::sendEvent(shot.get(), &event);
    }
    QImage Clipboard() const { return Rgb32(QApplication::clipboard()->image()); }
};

} // namespace

class TestScreenShot : public QObject
{
    Q_OBJECT

private slots:
    // The clipboard is shared by all the tests; a picture left by an earlier one could satisfy a
    // comparison or break the check that nothing was copied.
    void init() { QApplication::clipboard()->clear(); }

    void clickOnAHighlightedWindowSelectsItAndSpaceCopiesIt_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("window");
        // (300, 250) lies in both A and B; A comes first in the list and must win.
        QTest::newRow("top window over another") << QPoint(300, 250) << kWindowA;
        QTest::newRow("lower window outside the top one") << QPoint(700, 600) << kWindowB;
        QTest::newRow("window by itself") << QPoint(1600, 900) << kWindowC;
    }
    void clickOnAHighlightedWindowSelectsItAndSpaceCopiesIt()
    {
        QFETCH(QPoint, at);
        QFETCH(QRect, window);
        Capture c;
        c.Move(at);
        QCOMPARE(c.shot->HighlightRect(), window);
        // Press and release at the same point draw no rectangle, so the highlighted window becomes
        // the selection.
        c.Press(at);
        c.Release(at);
        QCOMPARE(c.shot->CurrentState(), int(ScreenShot::kDrawn));
        QCOMPARE(c.shot->SelectionRect(), window);
        c.Key(Qt::Key_Space);
        QCOMPARE(c.shot->result(), int(QDialog::Accepted));
        QCOMPARE(c.Clipboard(), c.desktop.copy(window));
    }

    void aWindowPartlyOffTheDesktopIsCutToIt()
    {
        Capture c({{QRect(1800, -40, 300, 200), 7}});
        c.Click(QPoint(1850, 50));
        // The window spans x 1800 to 2099 and y -40 to 159. Cut to the desktop, 1920 - 1800 = 120
        // columns and 160 rows remain.
        QCOMPARE(c.shot->SelectionRect(), QRect(1800, 0, 120, 160));
        c.Key(Qt::Key_Space);
        QCOMPARE(c.Clipboard(), c.desktop.copy(QRect(1800, 0, 120, 160)));
    }

    void pressOutsideTheSelectionReturnsToHighlighting()
    {
        Capture c;
        c.Click(QPoint(300, 250));
        QVERIFY(c.shot->IsSelecting());
        // This press only drops the selection and goes back to highlighting. It takes a further
        // press, below, to start drawing again.
        c.Press(QPoint(1000, 900));
        QCOMPARE(c.shot->CurrentState(), int(ScreenShot::kHighlighting));
        QVERIFY(!c.shot->IsSelecting());
        c.Release(QPoint(1000, 900));
        c.Move(QPoint(1600, 900));
        QCOMPARE(c.shot->HighlightRect(), kWindowC);
        c.Press(QPoint(1600, 900));
        QCOMPARE(c.shot->CurrentState(), int(ScreenShot::kDrawing));
        c.Release(QPoint(1600, 900));
        QCOMPARE(c.shot->SelectionRect(), kWindowC);
    }

    void withAnEmptyWindowListADraggedRectangleWorks_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        // The end point is exclusive: 500 - 300 = 200 wide and 450 - 200 = 250 high. Dragging the
        // other way has to give the same rectangle.
        QTest::newRow("down and right") << QPoint(300, 200) << QPoint(500, 450) << QRect(300, 200, 200, 250);
        QTest::newRow("up and left") << QPoint(500, 450) << QPoint(300, 200) << QRect(300, 200, 200, 250);
        // (1920, 1080) is one past the last pixel, so this selection ends exactly at the desktop's
        // edges.
        QTest::newRow("to the far corner")
            << QPoint(1800, 1000) << QPoint(1920, 1080) << QRect(1800, 1000, 120, 80);
    }
    void withAnEmptyWindowListADraggedRectangleWorks()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, expected);
        Capture c(kNoWindows);
        c.Move(from);
        // Nothing to snap to: the highlight stays on the starting area (the desktop).
        QCOMPARE(c.shot->HighlightRect(), kScreen);
        c.DragSelect(from, to);
        QCOMPARE(c.shot->SelectionRect(), expected);
        c.Key(Qt::Key_Space);
        QCOMPARE(c.shot->result(), int(QDialog::Accepted));
        QCOMPARE(c.Clipboard(), c.desktop.copy(expected));
    }

    void arrowKeysNudgeTheSelectionInsideThePicture_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("left at edge 0")
            << QPoint(0, 100) << QPoint(200, 300) << int(Qt::Key_Left) << QPoint(0, 0);
        // The selection (1, 100, 199, 200) moves by one pixel to x 0, the last step possible on
        // this side.
        QTest::newRow("left") << QPoint(1, 100) << QPoint(200, 300) << int(Qt::Key_Left) << QPoint(-1, 0);
        QTest::newRow("up at edge 0") << QPoint(10, 0) << QPoint(200, 300) << int(Qt::Key_Up) << QPoint(0, 0);
        QTest::newRow("up") << QPoint(10, 5) << QPoint(200, 300) << int(Qt::Key_Up) << QPoint(0, -1);
        QTest::newRow("right") << QPoint(10, 5) << QPoint(200, 300) << int(Qt::Key_Right) << QPoint(1, 0);
        // The selection ends at x 1920, so a step to the right would leave the picture and is not
        // taken.
        QTest::newRow("right at the right edge")
            << QPoint(1700, 5) << QPoint(1920, 300) << int(Qt::Key_Right) << QPoint(0, 0);
        QTest::newRow("down") << QPoint(10, 5) << QPoint(200, 300) << int(Qt::Key_Down) << QPoint(0, 1);
        QTest::newRow("down at the bottom edge")
            << QPoint(10, 900) << QPoint(200, 1080) << int(Qt::Key_Down) << QPoint(0, 0);
    }
    void arrowKeysNudgeTheSelectionInsideThePicture()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, key);
        QFETCH(QPoint, shift);
        Capture c(kNoWindows);
        c.DragSelect(from, to);
        const QRect before = c.shot->SelectionRect();
        c.Key(key);
        QCOMPARE(c.shot->SelectionRect(), before.translated(shift));
        // A step that is refused leaves the state at kDrawn; only a real shift changes it to
        // kMoved.
        QCOMPARE(c.shot->CurrentState(), int(shift.isNull() ? ScreenShot::kDrawn : ScreenShot::kMoved));
        c.Key(Qt::Key_Space);
        QCOMPARE(c.Clipboard(), c.desktop.copy(before.translated(shift)));
    }

    void dragInsideMovesAndHandlesResize_data()
    {
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<QPoint>("dropAt");
        QTest::addColumn<QRect>("expected");
        // The selection is (400, 300, 200, 100); its handles stand on its corners and edge middles.
        QTest::newRow("move") << QPoint(500, 350) << QPoint(550, 330) << QRect(450, 280, 200, 100);
        // Dragging by (-500, -350) would put the corner at (-100, -50); it stops at (0, 0) and the
        // size stays the same.
        QTest::newRow("move stops at the left and top edges")
            << QPoint(500, 350) << QPoint(0, 0) << QRect(0, 0, 200, 100);
        // The corner can go no further than 1920 - 200 = 1720 and 1080 - 100 = 980.
        QTest::newRow("move stops at the right and bottom edges")
            << QPoint(500, 350) << QPoint(1919, 1079) << QRect(1720, 980, 200, 100);
        QTest::newRow("bottom-right handle")
            << QPoint(600, 400) << QPoint(700, 450) << QRect(400, 300, 300, 150);
        // The grab point lies just outside the selection, yet it must count as the handle and not
        // drop the selection. The opposite corner (600, 400) stays: 600 - 350 = 250 and 400 - 280
        // = 120.
        QTest::newRow("top-left handle") << QPoint(399, 299) << QPoint(350, 280) << QRect(350, 280, 250, 120);
        // An edge handle follows one axis only: x 900 is ignored, and the height becomes 400 - 250
        // = 150.
        QTest::newRow("top handle") << QPoint(499, 299) << QPoint(900, 250) << QRect(400, 250, 200, 150);
        // The right edge at x 600 stays fixed. With the mouse past it at 650, the selection turns
        // over and spans 600 to 650, so the width never goes negative.
        QTest::newRow("left handle crossing the right edge")
            << QPoint(399, 349) << QPoint(650, 10) << QRect(600, 300, 50, 100);
        // The top edge at y 300 stays fixed and the mouse goes above it to 250, which leaves a
        // selection 50 high over the old one.
        QTest::newRow("bottom handle crossing the top edge")
            << QPoint(501, 400) << QPoint(0, 250) << QRect(400, 250, 200, 50);
    }
    void dragInsideMovesAndHandlesResize()
    {
        QFETCH(QPoint, grab);
        QFETCH(QPoint, dropAt);
        QFETCH(QRect, expected);
        Capture c(kNoWindows);
        c.DragSelect(QPoint(400, 300), QPoint(600, 400));
        QCOMPARE(c.shot->SelectionRect(), QRect(400, 300, 200, 100));
        c.Press(grab);
        c.Drag(dropAt);
        // Checked before the release too, since the selection has to follow the mouse during the
        // drag.
        QCOMPARE(c.shot->SelectionRect(), expected);
        c.Release(dropAt);
        QVERIFY(c.shot->CurrentState() == ScreenShot::kMoved ||
                c.shot->CurrentState() == ScreenShot::kResized);
        QCOMPARE(c.shot->SelectionRect(), expected);
        // A second move starts from where the first one left the selection.
        const QPoint inside = expected.center();
        c.Press(inside);
        c.Drag(inside + QPoint(-3, 2));
        c.Release(inside + QPoint(-3, 2));
        // At an edge the shift by (-3, 2) may be cut short, so the checks are that the selection
        // stays on the desktop and keeps its size, not where it ends.
        QCOMPARE(c.shot->SelectionRect(), c.shot->SelectionRect().intersected(kScreen));
        QCOMPARE(c.shot->SelectionRect().size(), expected.size());
    }

    void rightClickShowsTheMenuOnlyInsideTheSelection()
    {
        Capture c(kNoWindows);
        c.RightClick(QPoint(500, 500));
        // Without a selection there is no menu at all; after one is made, a click beside it still
        // gives none.
        QVERIFY(!c.shot->ContextMenu());
        c.DragSelect(QPoint(400, 300), QPoint(600, 400));
        c.RightClick(QPoint(700, 500));
        QVERIFY(!c.shot->ContextMenu());
        c.RightClick(QPoint(500, 350));
        MyMenu *menu = c.shot->ContextMenu();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->title(), QString("截图菜单"));
        QCOMPARE(menu->width(), 140);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QString("-") : action->text());
        QCOMPARE(texts, QStringList({"保存图片(Enter)", "保存到剪贴板(Space)", "-", "退出(Esc)"}));
        // Index 1 is the clipboard entry, which must do the same as the Space key. The separator
        // counts as an action too, at index 2.
        menu->actions().at(1)->trigger();
        QCOMPARE(c.shot->result(), int(QDialog::Accepted));
        QCOMPARE(c.Clipboard(), c.desktop.copy(QRect(400, 300, 200, 100)));
        menu->close();
    }

    void magnifierStaysOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("box");
        // The box is 130 by 150 and normally stands 15 right of and 25 below the cursor: 800 + 15
        // = 815, 500 + 25 = 525.
        QTest::newRow("middle") << QPoint(800, 500) << QPoint(815, 525);
        // 1900 + 15 + 130 would pass 1920, so the box flips to the left: 1900 - 15 - 130 = 1755.
        // The bottom edge works alike: 1070 - 25 - 150 = 895.
        QTest::newRow("near the right edge") << QPoint(1900, 500) << QPoint(1755, 525);
        QTest::newRow("near the bottom edge") << QPoint(800, 1070) << QPoint(815, 895);
        QTest::newRow("near the bottom-right corner") << QPoint(1900, 1070) << QPoint(1755, 895);
    }
    void magnifierStaysOnTheScreen()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, box);
        Capture c;
        c.Move(cursor);
        const QRect magnifier = c.shot->MagnifierRect();
        QCOMPARE(magnifier, QRect(box, QSize(130, 150)));
        QVERIFY(kScreen.contains(magnifier));
        // Flipping, rather than pushing the box back inside, keeps it from covering the point it
        // magnifies.
        QVERIFY(!magnifier.contains(cursor));
    }

    void coordinatesLabelStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top at 30") << 30 << true;
        // The label is 50 high and goes above the selection only if its top is greater than 50. At
        // 50 it still goes inside; at 51 it stands above, at y 1.
        QTest::newRow("top at 50") << 50 << true;
        QTest::newRow("top at 51") << 51 << false;
        QTest::newRow("top at 300") << 300 << false;
    }
    void coordinatesLabelStaysOnTheScreen()
    {
        QFETCH(int, top);
        QFETCH(bool, inside);
        Capture c(kNoWindows);
        c.DragSelect(QPoint(200, top), QPoint(500, top + 200));
        const QRect label = c.shot->CoordinatesLabelRect();
        QCOMPARE(label.size(), QSize(100, 50));
        // The label starts 5 to the right of the selection's left edge at 200.
        QCOMPARE(label.left(), 205);
        QCOMPARE(label.top(), inside ? top : top - 50);
        QCOMPARE(c.shot->SelectionRect().contains(label), inside);
        QVERIFY(label.top() >= 0);
    }

    void doubleClickInsideCopiesEscapeCancels()
    {
        Capture c;
        c.Click(QPoint(1600, 900));
        // A new QDialog has result 0, which equals Rejected. Setting -1 makes it visible whether
        // anything ended the capture.
        c.shot->setResult(-1);
        // (1000, 100) lies outside the selected window C, so this double click must neither copy
        // nor end the capture.
        c.Mouse(QEvent::MouseButtonDblClick, QPoint(1000, 100));
        QCOMPARE(c.shot->result(), -1);
        QVERIFY(QApplication::clipboard()->image().isNull());
        c.Mouse(QEvent::MouseButtonDblClick, QPoint(1600, 900));
        QCOMPARE(c.shot->result(), int(QDialog::Accepted));
        QCOMPARE(c.Clipboard(), c.desktop.copy(kWindowC));

        Capture d;
        d.Click(QPoint(300, 250));
        d.shot->setResult(-1);
        d.Key(Qt::Key_Escape);
        QCOMPARE(d.shot->result(), int(QDialog::Rejected));
    }

    void savingWritesTheSelectionAndStartsAtHome()
    {
        QTemporaryDir dir;
        Capture c;
        c.Click(QPoint(300, 250));
        QStringList suggested;
        QString answer;
        // The chooser reads answer when it is called, so the same function first plays a cancelled
        // choice and later returns a real path.
        c.shot->SetSaveNameChooser([&](QWidget *, const QString &start) {
            suggested << start;
            return answer;
        });
        c.shot->setResult(-1);
        c.Key(Qt::Key_Return);
        QCOMPARE(suggested, QStringList({QDir(QDir::homePath()).filePath("untitled.png")}));
        QCOMPARE(c.shot->result(), -1); // cancelled: the capture stays open

        answer = dir.filePath("shot.png");
        c.Key(Qt::Key_Enter);
        // A finished save ends with Rejected; Accepted is the result of the ways that copy to the
        // clipboard.
        QCOMPARE(c.shot->result(), int(QDialog::Rejected));
        // PNG keeps pixels exactly, so the file can be compared with the desktop like a copied
        // picture.
        QCOMPARE(Rgb32(QImage(answer)), c.desktop.copy(kWindowA));
    }

    void aFailedSaveKeepsTheCaptureOpenAndSaysSo()
    {
        QTemporaryDir dir;
        Capture c;
        c.Click(QPoint(300, 250));
        // The folders in this path don't exist, so writing the file has to fail.
        const QString missing = dir.filePath("no/such/folder/shot.png");
        c.shot->SetSaveNameChooser([&](QWidget *, const QString &) { return missing; });
        c.shot->setResult(-1);
        c.Key(Qt::Key_Return);
        QCOMPARE(c.shot->result(), -1);
        QVERIFY(!QFile::exists(missing));
        // The message box is found as a child after the key event has returned. It therefore can't
        // wait in a loop of its own, which nobody here would end.
        auto *box = c.shot->findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->text().contains("shot.png"));
    }

    void highlightRepaintLeavesNoTrace()
    {
        Capture c;
        // The offscreen screen is smaller than the injected desktop; a full-screen
        // state would shrink the window to it.
        c.shot->setWindowState(Qt::WindowNoState);
        c.shot->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.shot.get()));
        // Delivers only the pending repaint of this window. Flushing after each move makes sure
        // the first highlight was really painted; otherwise both moves could merge into one
        // repaint and no trace could ever appear.
        const auto flush = [&] { QCoreApplication::sendPostedEvents(c.shot.get(), QEvent::UpdateRequest); };
        // Reads the pixels the window has on the screen. QWidget::grab() would paint everything
        // anew and so hide stale areas.
        const auto screen = [&] { return Rgb32(c.shot->screen()->grabWindow(c.shot->winId()).toImage()); };
        c.Move(QPoint(300, 250));
        flush();
        c.Move(QPoint(1600, 900));
        flush();
        const QImage shown = screen();
        const QImage shaded = Shaded(c.desktop);
        QCOMPARE(shown.size(), kScreen.size());
        // The first highlight (the whole desktop, as no calling window was given)
        // and the window left behind are shaded again everywhere, frames included.
        QCOMPARE(shown.copy(QRect(0, 0, 1920, 4)), shaded.copy(QRect(0, 0, 1920, 4)));
        QCOMPARE(shown.copy(QRect(0, 0, 4, 1080)), shaded.copy(QRect(0, 0, 4, 1080)));
        // Three pixels wider on each side, to take in any remains of the frame around A.
        QCOMPARE(shown.copy(kWindowA.adjusted(-3, -3, 3, 3)), shaded.copy(kWindowA.adjusted(-3, -3, 3, 3)));
        // The window under the mouse shows the frozen desktop as it was, inside its
        // frame and away from the magnifier below and right of the cursor.
        const QRect innerC(kWindowC.left() + 3, kWindowC.top() + 3, 100, 100);
        QCOMPARE(shown.copy(innerC), c.desktop.copy(innerC));
        // A point on the left border of C, 50 below its top, must have the colour of the highlight
        // frame.
        QCOMPARE(QColor(shown.pixel(kWindowC.left(), kWindowC.top() + 50)), QColor(90, 240, 120));

        // Selection view after a click: the selection shows the desktop, the rest is shaded.
        c.Press(QPoint(1600, 900));
        c.Release(QPoint(1600, 900));
        flush();
        const QImage selected = screen();
        // This area lies outside all three windows, while the next one lies inside the selected
        // window C.
        QCOMPARE(selected.copy(QRect(700, 700, 100, 50)), shaded.copy(QRect(700, 700, 100, 50)));
        QCOMPARE(selected.copy(QRect(1700, 900, 150, 100)), c.desktop.copy(QRect(1700, 900, 150, 100)));
    }

    void theCaptureCoversTheDesktopAndStaysOnTop()
    {
        Capture c;
        QCOMPARE(c.shot->size(), kScreen.size());
        QVERIFY(c.shot->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(c.shot->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Building the capture takes one picture and reads the windows once; it then works on that
        // frozen state.
        QCOMPARE(c.screens.GrabCount(), 1);
        QCOMPARE(c.windows.ReadCount(), 1);
        QCOMPARE(c.shot->ScreenPicture().toImage().convertToFormat(QImage::Format_RGB32), c.desktop);
        QCOMPARE(c.shot->CandidateWindows().size(), 3);
    }

    void theCallingWindowIsHighlightedFirst()
    {
        FakeScreenSource screens;
        screens.SetScreens({{kScreen, kScreen}});
        FakeWindowList windows;
        QWidget caller;
        caller.setGeometry(200, 150, 320, 240);
        // Built directly, since the fixture passes no calling window. Here the caller is given
        // twice, as the window to highlight first and as the parent.
        ScreenShot shot(&caller, screens, windows, &caller);
        // No mouse move has been sent, so this is the starting highlight, in global coordinates.
        QCOMPARE(shot.HighlightRect(), QRect(caller.mapToGlobal(QPoint(0, 0)), QSize(320, 240)));
        // Given a parent, the capture is still a window of its own over the whole desktop.
        QVERIFY(shot.isWindow());
        QCOMPARE(shot.size(), kScreen.size());
    }
};

QTEST_MAIN(TestScreenShot)
#include "tst_screenshot.moc"
