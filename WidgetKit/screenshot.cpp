/*
 * Freezes the desktop into a picture and runs a small state machine over it. While m_selecting is
 * false, mouse moves pick the window to highlight; the first left press loads the frozen picture
 * as background and starts a selection, which later presses, moves and arrow keys change.
 * SelectionRect() derives the current rectangle from m_state, and painting, hit-testing and
 * copying all read it from there. Handlers change the state first and then call RefreshChanged(),
 * which repaints what the old and new decorations cover. Rectangles are kept in widget
 * coordinates, that is, global ones minus m_origin.
 */
#include "screenshot.h"

#include "iwidgetkitowner.h"
#include "mymenu.h"
#include "screensource.h"

#include "BaseClass/dialogstartfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kFrameColour(90, 240, 120);
const QColor kShade(0, 0, 0, 100);
const QColor kMagnifierShade(0, 0, 0, 200);
const QColor kCrossColour(QStringLiteral("#0dafef"));
const QColor kLabelColour(239, 234, 228, 200);
const int kZoomSourceSize = 20;

// Two corners give the rectangle between them; the second corner is exclusive.
QRect RectFromCorners(const QPoint &a, const QPoint &b)
{
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
}

// True for the states that have a rectangle to draw, which leaves out kHighlighting. The value 3
// belongs to no state.
bool IsSelectionState(int state)
{
    return state == ScreenShot::kDrawing || state == ScreenShot::kDrawn || state == ScreenShot::kMoving ||
           state == ScreenShot::kMoved || state == ScreenShot::kResizing || state == ScreenShot::kResized;
}

// Handles are numbered clockwise from the top left corner, so opposite ones differ by 4 and share
// a cursor: 1 and 5 are the top left and bottom right corners, 4 and 8 the right and left edges.
Qt::CursorShape HandleCursor(int handle)
{
    switch (handle) {
    case 1:
    case 5:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QString ChooseWithDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存图片"), suggested,
                                        QStringLiteral("Images (*.jpg *.png *.bmp)"));
}

} // namespace

// The screen source and the window list are used only while the other constructor runs; no
// reference to either is kept afterwards.
ScreenShot::ScreenShot(QWidget *area, QWidget *parent)
    : ScreenShot(area, ScreenSource::Current(), *WindowList::CreateForSession(), parent)
{
}

ScreenShot::ScreenShot(QWidget *area, IScreenSource &screens, const IWindowList &windows, QWidget *parent)
    : QDialog(parent), m_chooseSaveName(ChooseWithDialog)
{
    WidgetKit::InitResources();
    // A window of its own even when a parent is given, never a child drawn inside it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    SetWindowTopMost(this, true);
    const QRect desktop = screens.VirtualGeometry();
    // Global positions become widget positions by subtracting this origin. With a second screen to
    // the left the desktop may start at (-1920, 0), and the global point (-1900, 10) is then (20,
    // 10) here.
    m_origin = desktop.topLeft();
    setFixedSize(desktop.size());
    move(desktop.topLeft());
    // One screen is covered by a full-screen window; several are covered by the
    // frameless window's own geometry, which spans them all.
    if (screens.Screens().size() == 1)
        setWindowState(Qt::WindowFullScreen | Qt::WindowActive);
    // Without tracking, Qt sends move events only while a button is held, and neither the window
    // highlight nor the magnifier would follow the pointer.
    setMouseTracking(true);

    const QPixmap cursorPicture(QStringLiteral(":/images/chatimages/curous.png"));
    m_captureCursor = cursorPicture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cursorPicture);
    // Reset() sets m_captureCursor on the widget, so it has to come after the cursor is chosen.
    Reset();

    m_screenImage = screens.GrabDesktop();
    // The grabbed image can differ in size from the desktop geometry. It is brought to that size
    // because mouse positions and window rectangles are used directly as picture coordinates.
    if (m_screenImage.size() != desktop.size())
        m_screenImage = m_screenImage.scaled(desktop.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_screenPicture = QPixmap::fromImage(m_screenImage);

    // Windows partly off the desktop are cut to it, so a snapped selection
    // never takes pixels from outside the frozen picture.
    const QRect bounds = Bounds();
    // The order of the list is kept, since HighlightWindowAt() takes the first match. Windows
    // wholly off the desktop become empty after the cut and are dropped.
    for (const DesktopWindow &window : windows.Windows()) {
        const QRect rect = window.rect.translated(-m_origin).intersected(bounds);
        if (!rect.isEmpty())
            m_windows.append({rect, window.id});
    }

    m_clipboard = QApplication::clipboard();
    // The area's position is mapped to global and then to widget coordinates; without an area the
    // whole desktop is highlighted. Only the highlight is cut to the picture here; the first press
    // replaces m_selection with it.
    m_selection = area ? QRect(area->mapToGlobal(QPoint(0, 0)) - m_origin, area->size()) : bounds;
    m_highlight = m_selection.intersected(bounds);
    // The magnifier shows from the first paint when the pointer is on the desktop.
    m_cursorPos = QCursor::pos() - m_origin;
    m_cursorKnown = bounds.contains(m_cursorPos);
    // The first paint covers everything; later repaints start from what it drew.
    m_lastDecorations = Decorations();
}

ScreenShot::~ScreenShot() = default;

void ScreenShot::SetSaveNameChooser(SaveNameChooser chooser)
{
    // An empty chooser brings back the standard dialog, so savePixmap() can call m_chooseSaveName
    // without a check; calling an empty std::function throws.
    m_chooseSaveName = chooser ? std::move(chooser) : SaveNameChooser(ChooseWithDialog);
}

QString ScreenShot::DefaultSavePath()
{
    return DialogStartFolder::FileIn(QDir::homePath(), QStringLiteral("untitled.png"));
}

// The area selections must stay in, starting at (0, 0). The widget's size is used when the desktop
// could not be grabbed.
QRect ScreenShot::Bounds() const
{
    return QRect(QPoint(0, 0), m_screenImage.isNull() ? size() : m_screenImage.size());
}

// Returns to the highlighting state and clears the drag points and handle. It leaves m_selecting,
// m_dragged, m_pressed, m_selection and m_highlight alone, so callers that abandon a selection
// clear the three flags themselves.
void ScreenShot::Reset()
{
    m_state = kHighlighting;
    m_handle = 0;
    m_startPoint = m_endPoint = m_movePressPoint = m_movePoint = QPoint(0, 0);
    setCursor(m_captureCursor);
}

void ScreenShot::loadBackgroundPixmap(const QPixmap &background)
{
    loadBackgroundPixmap(background, 0, 0, Bounds().width(), Bounds().height());
}

void ScreenShot::loadBackgroundPixmap(const QPixmap &background, int x, int y, int width, int height)
{
    // Negative sizes count as zero, which keeps the comparison and the scaling below well defined.
    const QSize size(qMax(0, width), qMax(0, height));
    // Loading the same picture again (every new selection does) keeps the shaded copy.
    const bool same = !m_background.isNull() && m_background.size() == size &&
                      m_backgroundPos == QPoint(x, y) && m_background.cacheKey() == background.cacheKey();
    if (!same) {
        // A picture that already fits is shared, not copied, and keeps its cache key, which is
        // what lets the test above recognise it next time. A scaled one gets a new key and is
        // scaled and shaded again on each load.
        m_background = background.size() == size
                           ? background
                           : background.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_backgroundPos = QPoint(x, y);
        m_darkBackground = Darkened(m_background);
    }
    // This puts the state back to kHighlighting, so a caller that starts a selection must set its
    // state and points after this call.
    Reset();
    update();
}

QPixmap ScreenShot::Darkened(const QPixmap &picture)
{
    // The shade is painted on a copy, because the unshaded picture is still needed for the bright
    // selection and for the saved result.
    QPixmap dark = picture.copy();
    QPainter painter(&dark);
    painter.fillRect(dark.rect(), kShade);
    return dark;
}

void ScreenShot::cancelSelectedRect()
{
    // Clearing m_selecting switches painting back to the highlight view, and RefreshChanged()
    // answers such a switch with a full repaint.
    m_selecting = m_dragged = m_pressed = false;
    Reset();
    RefreshChanged();
}

void ScreenShot::initDrawScreenShot(QRect rect)
{
    m_highlight = rect;
    RefreshChanged();
}

// During a move or resize the result is computed afresh from the unchanged m_selection and the
// latest mouse point, so steps don't add up and clamping loses nothing when the pointer comes
// back. The release handler then commits the result to m_selection.
QRect ScreenShot::SelectionRect() const
{
    switch (m_state) {
    case kDrawing:
        // Until the mouse has moved, the drawing selection is the highlighted window; after that
        // it is the rectangle between press and pointer, cut to the picture.
        return (m_dragged ? RectFromCorners(m_startPoint, m_endPoint) : m_highlight).intersected(Bounds());
    case kMoving:
        return ClampedMove(m_selection, m_movePoint - m_movePressPoint);
    case kResizing:
        return Resized(m_selection, m_handle, m_movePoint);
    case kDrawn:
    case kMoved:
    case kResized:
        return m_selection;
    default:
        return m_selection;
    }
}

// Limits the shift, not the rectangle, so the size never changes at an edge. For a 1920 wide
// picture and a selection at x 100 with width 200, the shift may run from -100 to 1620; a drag by
// 1700 stops at 1620. The rectangle must fit in the picture, or the lower limit would exceed the
// upper one.
QRect ScreenShot::ClampedMove(const QRect &rect, QPoint shift) const
{
    const QRect bounds =
        QRect(m_backgroundPos, m_background.isNull() ? Bounds().size() : m_background.size());
    shift.setX(qBound(bounds.left() - rect.left(), shift.x(),
                      bounds.left() + bounds.width() - rect.left() - rect.width()));
    shift.setY(qBound(bounds.top() - rect.top(), shift.y(),
                      bounds.top() + bounds.height() - rect.top() - rect.height()));
    return rect.translated(shift);
}

// Each handle moves one corner or edge while the opposite one stays fixed. RectFromCorners() sorts
// the corners, so dragging past the fixed side flips the rectangle instead of giving a negative
// size: with x from 100 to 300, handle 4 dragged to x 50 gives x 50 and width 50.
QRect ScreenShot::Resized(const QRect &rect, int handle, QPoint point) const
{
    const QRect bounds = Bounds();
    // The upper limit is one past the last pixel, because the far corner is exclusive; a limit of
    // width - 1 would keep the last column out of reach.
    point.setX(qBound(bounds.left(), point.x(), bounds.left() + bounds.width()));
    point.setY(qBound(bounds.top(), point.y(), bounds.top() + bounds.height()));
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.left() + rect.width();
    const int y2 = rect.top() + rect.height();
    switch (handle) {
    case 1:
        return RectFromCorners(point, QPoint(x2, y2));
    case 2:
        return RectFromCorners(QPoint(x1, point.y()), QPoint(x2, y2));
    case 3:
        return RectFromCorners(point, QPoint(x1, y2));
    case 4:
        return RectFromCorners(QPoint(x1, y1), QPoint(point.x(), y2));
    case 5:
        return RectFromCorners(point, QPoint(x1, y1));
    case 6:
        return RectFromCorners(QPoint(x1, y1), QPoint(x2, point.y()));
    case 7:
        return RectFromCorners(point, QPoint(x2, y1));
    case 8:
        return RectFromCorners(QPoint(point.x(), y1), QPoint(x2, y2));
    default:
        return rect;
    }
}

// Gives boxes of 6 x 6 pixels, as both corner points of this QRect constructor are inclusive: l -
// 3 to l + 2 is six columns. The numbering must stay in step with Resized() and HandleCursor().
std::array<QRect, 8> ScreenShot::HandleRects(const QRect &s)
{
    const int l = s.left();
    const int t = s.top();
    const int r = s.right();
    const int b = s.bottom();
    const int mx = (l + r) / 2;
    const int my = (t + b) / 2;
    const auto box = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    // In the order they are hit-tested, handle numbers 1 to 8.
    return {box(l - 3, t - 3, l + 2, t + 2), box(mx - 3, t - 3, mx + 2, t + 2),
            box(r - 3, t - 3, r + 2, t + 2), box(r - 1, my - 1, r + 4, my + 4),
            box(r - 1, b - 1, r + 4, b + 4), box(mx - 1, b - 1, mx + 4, b + 4),
            box(l - 3, b - 3, l + 2, b + 2), box(l - 3, my - 3, l + 2, my + 2)};
}

// Returns 1 to 8, or 0 for no handle. While highlighting or drawing there are no handles to grab.
// On a tiny selection the boxes overlap and the lowest number wins.
int ScreenShot::HandleAt(const QPoint &pos) const
{
    if (m_state == kHighlighting || m_state == kDrawing)
        return 0;
    const std::array<QRect, 8> handles = HandleRects(SelectionRect());
    for (int i = 0; i < 8; ++i) {
        if (handles[size_t(i)].contains(pos))
            return i + 1;
    }
    return 0;
}

QRect ScreenShot::LabelRectFor(const QRect &selection)
{
    // The label sits above the selection when there is room and otherwise inside its top edge: a
    // top of 51 puts it at 1, a top of 50 leaves it at 50.
    const int top = selection.top() <= kLabelHeight ? selection.top() : selection.top() - kLabelHeight;
    return QRect(selection.left() + 5, top, kLabelWidth, kLabelHeight);
}

QRect ScreenShot::CoordinatesLabelRect() const
{
    return LabelRectFor(SelectionRect());
}

// The box normally lies 15 right of and 25 below the pointer. Near the right or bottom edge it
// changes sides: 145 is the width of 130 plus 15, and 175 the height of 150 plus 25. On a 1920 x
// 1080 picture the pointer (1900, 500) gives a box at (1755, 525), which ends left of the pointer.
QRect ScreenShot::MagnifierRect() const
{
    const int x = m_cursorPos.x();
    const int y = m_cursorPos.y();
    const int w = m_screenImage.width();
    const int h = m_screenImage.height();
    QPoint at(x + 15, y + 25);
    if (x > w - kMagnifierWidth && y < h - kMagnifierHeight)
        at = QPoint(x - 145, y + 25);
    else if (x < w - kMagnifierWidth && y > h - kMagnifierHeight)
        at = QPoint(x + 15, y - 175);
    else if (x > w - kMagnifierWidth && y > h - kMagnifierHeight)
        at = QPoint(x - 145, y - 175);
    return QRect(at, QSize(kMagnifierWidth, kMagnifierHeight));
}

QPixmap ScreenShot::SelectedPixmap() const
{
    // The selection is moved into the background's own coordinates and cut to it. Before a
    // background is loaded the result is empty, and the null pixmap returned tells both save
    // methods to do nothing. The copy comes from the unshaded picture, so frame, handles and label
    // are not in it.
    const QRect selection = SelectionRect().translated(-m_backgroundPos).intersected(m_background.rect());
    if (selection.isEmpty())
        return QPixmap();
    return m_background.copy(selection);
}

void ScreenShot::HighlightWindowAt(const QPoint &pos)
{
    // The list is top-most first, so the first window that holds the cursor is
    // the one the user sees there. Outside every window the highlight stays.
    for (const DesktopWindow &window : qAsConst(m_windows)) {
        if (window.rect.contains(pos)) {
            m_highlight = window.rect;
            return;
        }
    }
}

// Handles are tested before the inside of the selection because their boxes overlap it. A press
// that hits neither drops the selection and returns to highlighting; the next press then starts a
// new one.
void ScreenShot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    if (m_state == kHighlighting) {
        m_pressed = m_selecting = true;
        loadBackgroundPixmap(m_screenPicture);
        // Set after loadBackgroundPixmap(), whose Reset() would otherwise put the state back to
        // kHighlighting and zero the start point.
        m_state = kDrawing;
        m_startPoint = m_highlight.topLeft();
        m_pressPoint = pos;
        m_selection = m_highlight;
    } else if (const int handle = HandleAt(pos)) {
        // Fixes the base rectangle from which SelectionRect() computes every step of the drag.
        m_selection = SelectionRect();
        m_state = kResizing;
        m_handle = handle;
        m_movePressPoint = m_movePoint = pos;
    } else if (SelectionRect().contains(pos)) {
        m_selection = SelectionRect();
        m_state = kMoving;
        m_movePressPoint = m_movePoint = pos;
    } else {
        // m_pressed means that a selection has been started, not that the button is down: it stays
        // true after the release and is cleared here or in cancelSelectedRect().
        m_selecting = m_dragged = m_pressed = false;
        Reset();
        m_cursorPos = pos;
        m_cursorKnown = true;
        HighlightWindowAt(pos);
    }
    RefreshChanged();
}

void ScreenShot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    if (m_state == kDrawing) {
        m_endPoint = m_dragged ? pos : m_highlight.bottomRight();
        // A click without moving picks the highlighted window exactly; a drag
        // picks the rectangle between press and release.
        m_selection = (m_dragged ? RectFromCorners(m_pressPoint, pos) : m_highlight).intersected(Bounds());
        m_state = kDrawn;
        setCursor(Qt::SizeAllCursor);
    } else if (m_state == kMoving || m_state == kResizing) {
        m_movePoint = pos;
        // The rectangle must be read while the state is still kMoving or kResizing and m_movePoint
        // is still set; after the next two lines SelectionRect() would return the old base.
        m_selection = SelectionRect();
        m_state = m_state == kMoving ? kMoved : kResized;
        m_movePressPoint = m_movePoint = QPoint(0, 0);
    }
    m_startPoint = m_selection.topLeft();
    // QRect::bottomRight() is the last pixel inside, so one is added to make the end exclusive: x
    // 100 with width 200 ends at 299 and gives 300.
    m_endPoint = m_selection.bottomRight() + QPoint(1, 1);
    RefreshChanged();
}

// Qt delivers the second press of a double click here and not as a normal press. The first click
// has already selected the highlighted window by then, so double-clicking a window copies it at
// once.
void ScreenShot::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_selecting && SelectionRect().contains(event->pos()))
        saveBoard();
}

void ScreenShot::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    m_cursorPos = pos;
    m_cursorKnown = true;
    // No selection has been started, so the move only changes the highlight and the magnifier, and
    // the capture cursor is left as it is.
    if (!m_pressed) {
        HighlightWindowAt(pos);
        RefreshChanged();
        return;
    }
    if (m_state == kDrawing) {
        // Any move event during drawing, even of one pixel, turns the click into a free rectangle
        // that starts at the press point and no longer at the window's corner.
        m_dragged = true;
        m_startPoint = m_pressPoint;
        m_endPoint = pos;
    } else if (m_state == kMoving || m_state == kResizing) {
        m_movePoint = pos;
    }
    RefreshChanged();
    UpdateCursor(pos);
}

void ScreenShot::UpdateCursor(const QPoint &pos)
{
    switch (m_state) {
    case kDrawn:
    case kMoved:
    case kResized: {
        // The press decides by handle first, so the cursor does too.
        const int handle = HandleAt(pos);
        if (handle)
            setCursor(HandleCursor(handle));
        else
            setCursor(SelectionRect().contains(pos) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        break;
    }
    case kMoving:
        setCursor(Qt::SizeAllCursor);
        break;
    case kResizing:
        setCursor(HandleCursor(m_handle));
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

// Doesn't check the picture's edges; keyPressEvent() does so before each call. An arrow key during
// a drag commits the rectangle as it stands then and ends the drag, since the state becomes
// kMoved.
void ScreenShot::MoveSelectionBy(int dx, int dy)
{
    m_selection = SelectionRect().translated(dx, dy);
    m_state = kMoved;
    m_startPoint = m_selection.topLeft();
    m_endPoint = m_selection.bottomRight() + QPoint(1, 1);
}

// Escape, Space, Enter and the arrows are handled here and not passed on, so QDialog's own Enter
// and Escape handling doesn't run. Before a selection exists, all of them but Escape do nothing.
void ScreenShot::keyPressEvent(QKeyEvent *event)
{
    const QRect selection = SelectionRect();
    const QRect bounds = Bounds();
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Space:
        if (m_selecting)
            saveBoard();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selecting)
            savePixmap();
        return;
    case Qt::Key_Left:
        if (m_selecting && selection.left() >= bounds.left() + 1)
            MoveSelectionBy(-1, 0);
        break;
    case Qt::Key_Up:
        if (m_selecting && selection.top() >= bounds.top() + 1)
            MoveSelectionBy(0, -1);
        break;
    // The selection stays on the picture: a copy never holds pixels from beyond it.
    case Qt::Key_Right:
        // The exclusive right edge may reach the picture's width but not pass it: at width 1920, a
        // selection at x 1720 with width 200 stays, as 1921 is too far.
        if (m_selecting && selection.left() + selection.width() + 1 <= bounds.left() + bounds.width())
            MoveSelectionBy(1, 0);
        break;
    case Qt::Key_Down:
        if (m_selecting && selection.top() + selection.height() + 1 <= bounds.top() + bounds.height())
            MoveSelectionBy(0, 1);
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    RefreshChanged();
}

void ScreenShot::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_selecting || !SelectionRect().contains(event->pos()))
        return;
    // The former menu is released through the event loop, as it may still be finishing an action.
    // m_contextMenu is a QPointer, so it never dangles once a menu is gone.
    if (m_contextMenu)
        m_contextMenu->deleteLater();
    m_contextMenu = new MyMenu(QStringLiteral("截图菜单"), this);
    m_contextMenu->setFixedWidth(140);
    m_contextMenu->addAction(QStringLiteral("保存图片(Enter)"), this, &ScreenShot::savePixmap);
    m_contextMenu->addAction(QStringLiteral("保存到剪贴板(Space)"), this, &ScreenShot::saveBoard);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(QStringLiteral("退出(Esc)"), this, &QWidget::close);
    // Not exec(): the menu runs in the dialog's own event loop.
    m_contextMenu->popup(event->globalPos());
}

void ScreenShot::saveBoard()
{
    const QPixmap picture = SelectedPixmap();
    if (picture.isNull())
        return;
    m_mimeData = new QMimeData;
    m_mimeData->setImageData(picture.toImage());
    // The clipboard takes ownership of the mime data, so it must not be deleted here or in the
    // destructor.
    m_clipboard->setMimeData(m_mimeData, QClipboard::Clipboard);
    accept();
}

// A successful save ends with reject(), not accept(): to a caller of exec(), Accepted means that
// the picture is on the clipboard. Cancelling the name dialog leaves the capture open with its
// selection.
void ScreenShot::savePixmap()
{
    const QPixmap picture = SelectedPixmap();
    if (picture.isNull())
        return;
    const QString name = m_chooseSaveName(this, DefaultSavePath());
    if (name.isEmpty())
        return;
    // With no format given, Qt chooses it from the file name's suffix; a name without a supported
    // suffix fails and leads to the warning below.
    if (picture.save(name)) {
        reject();
        return;
    }
    // The capture stays open so that the user can pick another place.
    qWarning("ScreenShot: could not save the picture to %s", qUtf8Printable(name));
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("保存图片"),
                                QStringLiteral("图片未能保存到 %1").arg(QDir::toNativeSeparators(name)),
                                QMessageBox::Ok, this);
    // open() returns at once, so the box can't live on the stack; it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The region covered by everything drawn over the background in the current view. Whatever the
// paint methods draw must fit in it, or moving leaves traces behind.
QRegion ScreenShot::Decorations() const
{
    if (!m_selecting) {
        QRegion region(m_highlight.adjusted(-3, -3, 3, 3));
        if (m_cursorKnown)
            region += MagnifierRect();
        return region;
    }
    if (!IsSelectionState(m_state))
        return QRegion();
    const QRect selection = SelectionRect();
    // The handles reach 3 pixels out at the left and top and 4 at the right and bottom, so these
    // margins cover them and the frame with one pixel to spare.
    return QRegion(selection.adjusted(-4, -4, 5, 5)) + LabelRectFor(selection);
}

// The old region is repainted to erase what was there, the new one to draw what is there now.
// Changing between the highlight and selection views replaces the whole picture, so everything is
// repainted.
void ScreenShot::RefreshChanged()
{
    const QRegion now = Decorations();
    if (m_selecting != m_lastSelectingView)
        update();
    else
        update(m_lastDecorations + now);
    m_lastDecorations = now;
    m_lastSelectingView = m_selecting;
}

// Built at the first paint and kept until the widget's size changes, so mouse moves don't scale or
// shade the desktop again.
void ScreenShot::EnsureHighlightPictures()
{
    if (m_scaledFor == size() && !m_scaled.isNull())
        return;
    m_scaledFor = size();
    // Keeping the aspect ratio can leave part of the widget uncovered; PaintHighlightView() fills
    // that with black.
    m_scaled = m_screenPicture.size() == size()
                   ? m_screenPicture
                   : m_screenPicture.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    m_darkScaled = Darkened(m_scaled);
}

void ScreenShot::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_selecting) {
        PaintSelectionView(painter, event->region());
        return;
    }
    PaintHighlightView(painter, event->region());
    // Drawn last, so that it lies over the window frame.
    if (m_cursorKnown)
        PaintMagnifier(painter);
}

void ScreenShot::PaintHighlightView(QPainter &painter, const QRegion &region)
{
    EnsureHighlightPictures();
    // Only the changed parts: the shaded desktop, the highlighted window's
    // part of the unshaded one, then the frame.
    const QRect picture = m_darkScaled.rect();
    for (const QRect &rect : region) {
        if (!picture.contains(rect))
            painter.fillRect(rect, Qt::black);
        painter.drawPixmap(rect.topLeft(), m_darkScaled, rect);
    }
    // Only the overlap of the changed region and the highlight gets the bright picture, so the
    // cost of a mouse move follows the changed area and not the size of the desktop.
    for (const QRect &rect : region &m_highlight)
        painter.drawPixmap(rect.topLeft(), m_scaled, rect);
    painter.setPen(QPen(kFrameColour, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_highlight);
}

void ScreenShot::PaintMagnifier(QPainter &painter)
{
    const QRect box = MagnifierRect();
    const QPoint c = m_cursorPos;
    // Outside the picture the source reads as black.
    const QImage source = m_screenImage.copy(QRect(c.x() - 15, c.y() - 20, kZoomSourceSize, kZoomSourceSize));
    painter.fillRect(box, kMagnifierShade);
    painter.fillRect(QRect(QPoint(box.left() + 2, box.top() + 2), QPoint(box.right() - 2, box.bottom() - 64)),
                     Qt::white);
    // The zoomed view is 122 x 80 pixels inside a white border of 2, so the source pixels are
    // stretched about six times across and four times down.
    const QRect zoom(QPoint(box.left() + 4, box.top() + 4), QPoint(box.right() - 4, box.bottom() - 66));
    painter.drawImage(zoom, source);
    const QPoint middle = zoom.center();
    painter.fillRect(QRect(zoom.left() - 2, middle.y() - 1, zoom.width() + 4, 4), kCrossColour);
    painter.fillRect(QRect(middle.x() - 1, zoom.top() - 2, 4, zoom.height() + 4), kCrossColour);
    // Without a screen image the copy is null and has no pixel to read, so black is reported.
    const QRgb pixel = source.isNull() ? qRgb(0, 0, 0) : source.pixel(0, 0);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(box.left(), box.top() + 80), box.bottomRight()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral(" %1 x %2\n RGB(%3,%4,%5)\n 退出Esc,单击左键选中\n 双击左键完成截图")
                         .arg(m_highlight.width())
                         .arg(m_highlight.height())
                         .arg(qRed(pixel))
                         .arg(qGreen(pixel))
                         .arg(qBlue(pixel)));
}

void ScreenShot::PaintSelectionView(QPainter &painter, const QRegion &region)
{
    const QRect picture(m_backgroundPos, m_darkBackground.size());
    // The shaded picture goes down first, limited to the changed region and to where the
    // background lies; parts beyond it become black.
    for (const QRect &rect : region) {
        if (!picture.contains(rect))
            painter.fillRect(rect, Qt::black);
        const QRect part = rect.intersected(picture);
        if (!part.isEmpty())
            painter.drawPixmap(part.topLeft(), m_darkBackground, part.translated(-m_backgroundPos));
    }
    if (!IsSelectionState(m_state))
        return;
    const QRect selection = SelectionRect();
    painter.setPen(QPen(kFrameColour, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn before the bright picture, which then covers its inner part, so the frame
    // doesn't hide selected pixels. The handles follow and stay on top.
    painter.drawRect(selection);
    // The check is needed because Qt takes an empty source size as "up to the bottom right of the
    // pixmap" and would draw far more than the selection.
    if (!selection.isEmpty())
        painter.drawPixmap(selection.topLeft(), m_background, selection.translated(-m_backgroundPos));
    for (const QRect &handle : HandleRects(selection))
        painter.fillRect(handle, kFrameColour);

    const QRect label = LabelRectFor(selection);
    painter.fillRect(label, kLabelColour);
    painter.setPen(Qt::black);
    // Each number is padded to four characters, so the label's text shifts less while the
    // selection changes.
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral(" 坐标信息\n x:%1 y:%2\n w:%3 h:%4")
                         .arg(selection.left(), 4)
                         .arg(selection.top(), 4)
                         .arg(selection.width(), 4)
                         .arg(selection.height(), 4));
}
