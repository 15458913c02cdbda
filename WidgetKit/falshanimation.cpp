/*
 * Drives three separate animations of a main window: tray icon frames, blinking or jiggling
 * contact rows, and sliding to a screen edge. A time line signals each tray frame change, and its
 * slot sets the icon. Contacts wait in two books, friends and rooms, and the row methods forward
 * to shared helpers that take the book; opening or closing a group moves the motion between its
 * row and its heads. Docking starts in the event filter: mouse events choose a dock kind, a
 * geometry slide follows, and its end adjusts the stay-on-top flag. During a slide the docking
 * state already names the destination.
 */
#include "falshanimation.h"

#include "frametimeline.h"
#include "widgetanimation.h"

#include "platform/desktop/screensource.h"

#include <QEnterEvent>
#include <QEvent>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <algorithm>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitFalshAnimationResourceFile()
{
    Q_INIT_RESOURCE(falshanimation);
}

namespace {

/** Hidden windows stay above others so their strip can be reached; shown ones do not. */
void SetTopMost(QWidget *window, bool on)
{
    // An unchanged flag returns early, so the fallback below does not re-create a window for
    // nothing.
    if (!window || FalshAnimation::IsTopMost(window) == on)
        return;
    // Changing the flag on the native window keeps it where it is; the
    // widget's own setWindowFlags would hide and re-create it.
    if (QWindow *handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

// Shown kinds 4, 5 and 6 become hidden kinds 1, 2 and 3; other kinds pass through. The 3 is tied
// to the numbering of DockKind, and JudgeDockPos adds the same 3 to go the other way.
int HiddenKindOf(int kind)
{
    return kind >= FalshAnimation::DockShownTop && kind <= FalshAnimation::DockShownRight ? kind - 3 : kind;
}

} // namespace

FalshAnimation::FalshAnimation(QWidget *parent, Timing timing) : QWidget(parent), m_timing(timing)
{
    // A static local runs the registration once per process, however many objects are built.
    static const bool resources = (InitFalshAnimationResourceFile(), true);
    Q_UNUSED(resources)
    // Woken only when the frame changes, not at the time line's 25 Hz.
    m_trayTimeLine = new FrameTimeLine(m_timing.trayCycleMs, this);
    m_trayTimeLine->SetFrameRange(1, kTrayFrames);
    connect(m_trayTimeLine, &FrameTimeLine::frameChanged, this, &FalshAnimation::trayIconAnimation);
}

FalshAnimation::~FalshAnimation()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    DropGeometryAnimation();
    m_trayTimeLine->Stop();
    StopAllFlashes();
}

// ---- Tray frames ----------------------------------------------------------------

QString FalshAnimation::TrayFramePicture(int frame, bool messageFrames)
{
    // Frame 3 with message frames gives ":/images/mainimage/menufalsh/m3.png". The range is not
    // checked here; trayIconAnimation does that before it asks for a picture.
    return QStringLiteral(":/images/mainimage/menufalsh/%1%2.png")
        .arg(messageFrames ? QLatin1Char('m') : QLatin1Char('w'))
        .arg(frame);
}

void FalshAnimation::StartTrayIconFlash(QSystemTrayIcon *tray, bool messageFrames)
{
    if (!tray)
        return;
    // While the loop runs, a call only swaps the icon and the picture set, and both show at the
    // next frame change. The very first start sends no signal for frame 1, so the tray keeps its
    // present icon until frame 2 is due.
    m_messageFrames = messageFrames;
    m_trayIcon = tray;
    if (!m_trayTimeLine->IsRunning())
        m_trayTimeLine->Start();
}

void FalshAnimation::StopTrayIconFlash()
{
    // Stopping the time line sends no frame, so frame 1 is set by a direct call. The tray pointer
    // is kept, so a stop without a running loop sets frame 1 too.
    m_trayTimeLine->Stop();
    if (m_trayIcon)
        trayIconAnimation(1);
}

bool FalshAnimation::IsTrayFlashing() const
{
    return m_trayTimeLine->IsRunning();
}

void FalshAnimation::trayIconAnimation(int frame)
{
    if (!m_trayIcon || frame < 1 || frame > kTrayFrames)
        return;
    m_trayIcon->setIcon(QIcon(TrayFramePicture(frame, m_messageFrames)));
}

// ---- Flashing contact rows ----------------------------------------------------

WidgetAnimation *FalshAnimation::FlashBook::Blink(int groupId) const
{
    // The map keeps ownership; the returned pointer is good only until the entry is stopped or
    // replaced.
    const auto it = groupBlinks.find(groupId);
    return it == groupBlinks.end() ? nullptr : it->second.get();
}

WidgetAnimation *FalshAnimation::FlashBook::Shake(const QString &id) const
{
    const auto it = headShakes.find(id);
    return it == headShakes.end() ? nullptr : it->second.get();
}

bool FalshAnimation::FlashBook::HasPendingIn(int groupId) const
{
    return std::any_of(pending.cbegin(), pending.cend(),
                       [groupId](const FlashInfo &info) { return info.groupId == groupId; });
}

void FalshAnimation::Add(FlashBook &book, const QString &id, const FlashInfo &info)
{
    // The first record wins: adding the same id again changes neither its group nor its widgets.
    if (id.isEmpty() || book.pending.contains(id))
        return;
    FlashInfo entry = info;
    // The key overrides whatever id the caller left in the info, because Toggled uses the stored
    // id to find the head's animation.
    entry.id = id;
    book.pending.insert(id, entry);
}

void FalshAnimation::StartBlink(FlashBook &book, int groupId, QWidget *row)
{
    if (!row)
        return;
    // An animation whose row went away does not hold the key against the new row.
    if (WidgetAnimation *old = book.Blink(groupId); old && old->Target())
        return;
    auto animation = std::make_unique<WidgetAnimation>(row, nullptr, m_timing.rowCycleMs);
    animation->startWidAnimation();
    // Storing the new animation destroys the previous one under this key, which at this point can
    // only be one without a row.
    book.groupBlinks[groupId] = std::move(animation);
}

void FalshAnimation::StartShake(FlashBook &book, const QString &id, QWidget *head)
{
    if (!head)
        return;
    if (WidgetAnimation *old = book.Shake(id); old && old->Target())
        return;
    auto animation = std::make_unique<WidgetAnimation>(head, nullptr, m_timing.rowCycleMs);
    animation->startWidItemAnimation();
    book.headShakes[id] = std::move(animation);
}

void FalshAnimation::StopBlink(FlashBook &book, int groupId)
{
    const auto it = book.groupBlinks.find(groupId);
    if (it == book.groupBlinks.end())
        return;
    it->second->stopWidAnimation();
    book.groupBlinks.erase(it);
}

void FalshAnimation::StopShake(FlashBook &book, const QString &id)
{
    const auto it = book.headShakes.find(id);
    if (it == book.headShakes.end())
        return;
    it->second->stopWidAnimation();
    book.headShakes.erase(it);
}

void FalshAnimation::Toggled(FlashBook &book, int groupId, bool expanded)
{
    // Toggling starts and stops animations but leaves the pending map unchanged, so the loops
    // below can walk it while calling the helpers.
    if (book.pending.isEmpty())
        return;
    if (expanded) {
        StopBlink(book, groupId);
        // Every waiting member jiggles; one without a head does not hold the others back.
        for (const FlashInfo &info : qAsConst(book.pending)) {
            if (info.groupId == groupId)
                StartShake(book, info.id, info.head);
        }
        return;
    }
    // The members share one group row, so the first entry whose row still exists is enough. If
    // none has a row, nothing blinks, but the jiggles below still stop.
    for (const FlashInfo &info : qAsConst(book.pending)) {
        if (info.groupId == groupId && info.groupRow) {
            StartBlink(book, groupId, info.groupRow);
            break;
        }
    }
    // This needs its own pass because the loop above ends at the first usable row, while each
    // waiting member may have a jiggle to stop.
    for (const FlashInfo &info : qAsConst(book.pending)) {
        if (info.groupId == groupId)
            StopShake(book, info.id);
    }
}

void FalshAnimation::Update(FlashBook &book, int groupId, const QString &id)
{
    const auto it = book.pending.constFind(id);
    const bool wasPending = it != book.pending.cend();
    // The group is read before the removal, which invalidates the iterator. A contact may have
    // been recorded in group 2 while the caller names group 5; both are then checked, so neither
    // row blinks on for a contact that has gone. With equal groups the second round finds nothing
    // left to stop.
    const int recordedGroup = wasPending ? it->groupId : groupId;
    book.pending.remove(id);
    StopShake(book, id);
    for (int group : {groupId, recordedGroup}) {
        if (!book.HasPendingIn(group))
            StopBlink(book, group);
    }
}

void FalshAnimation::StopAll(FlashBook &book)
{
    for (auto &entry : book.groupBlinks)
        entry.second->stopWidAnimation();
    for (auto &entry : book.headShakes)
        entry.second->stopWidAnimation();
    // Only the animations are destroyed. Since the pending contacts remain, the next toggle of a
    // group can start its motion again.
    book.groupBlinks.clear();
    book.headShakes.clear();
}

void FalshAnimation::AddFriendFlashInfo(const QString &accountId, const FlashInfo &info)
{
    // Friends and rooms have separate books, so an account id and a room id with the same text do
    // not collide.
    Add(m_friends, accountId, info);
}

void FalshAnimation::AddRoomFlashInfo(const QString &roomId, const FlashInfo &info)
{
    Add(m_rooms, roomId, info);
}

void FalshAnimation::StartGroupRowFlash(qint16 groupId, QWidget *row)
{
    // The 16-bit id widens to int with its sign, so -1 stays -1. The group id in FlashInfo must be
    // stored the same way to match.
    StartBlink(m_friends, groupId, row);
}

void FalshAnimation::StartRoomGroupRowFlash(int roomGroupId, QWidget *row)
{
    StartBlink(m_rooms, roomGroupId, row);
}

void FalshAnimation::StartFriendHeadShake(const QString &accountId, QWidget *head)
{
    StartShake(m_friends, accountId, head);
}

void FalshAnimation::SetFriendHead(const QString &accountId, QWidget *head)
{
    // Only the recorded head changes and no jiggle starts here; an unknown id is ignored. The new
    // head is used when the group is next opened, or by a call to StartFriendHeadShake.
    const auto it = m_friends.pending.find(accountId);
    if (it != m_friends.pending.end())
        it->head = head;
}

void FalshAnimation::StartRoomHeadShake(const QString &roomId, QWidget *head)
{
    StartShake(m_rooms, roomId, head);
}

void FalshAnimation::OnFriendGroupToggled(qint16 groupId, bool expanded)
{
    Toggled(m_friends, groupId, expanded);
}

void FalshAnimation::OnRoomGroupToggled(int roomGroupId, bool expanded)
{
    Toggled(m_rooms, roomGroupId, expanded);
}

void FalshAnimation::UpdateFriendFlash(qint16 groupId, const QString &accountId)
{
    Update(m_friends, groupId, accountId);
}

void FalshAnimation::UpdateRoomFlash(int roomGroupId, const QString &roomId)
{
    Update(m_rooms, roomGroupId, roomId);
}

void FalshAnimation::ForgetFriendGroupRow(qint16 groupId)
{
    // The contacts of the group stay pending, and their watched row pointers turn null when the
    // row is destroyed.
    StopBlink(m_friends, groupId);
}

void FalshAnimation::ForgetRoomGroupRow(int roomGroupId)
{
    StopBlink(m_rooms, roomGroupId);
}

void FalshAnimation::StopAllFlashes()
{
    StopAll(m_friends);
    StopAll(m_rooms);
}

int FalshAnimation::AnimationCount() const
{
    // Counts the entries held, so one whose widget has gone still counts until it is stopped or
    // replaced.
    return int(m_friends.groupBlinks.size() + m_friends.headShakes.size() + m_rooms.groupBlinks.size() +
               m_rooms.headShakes.size());
}

// ---- Edge docking ---------------------------------------------------------------

bool FalshAnimation::IsTopMost(const QWidget *window)
{
    if (!window)
        return false;
    // SetTopMost changes the native window alone, which leaves the widget's own flags behind. Once
    // a handle exists, only its flags tell the real state.
    if (const QWindow *handle = window->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QRect FalshAnimation::DockArea(const QWidget *window) const
{
    const IScreenSource &source = ScreenSource::Current();
    // A docked window lies mostly off its screen, maybe over a neighbour: it
    // keeps the screen it docked on while that screen is there.
    if (m_dockKind != DockNone && m_dockArea.isValid()) {
        for (const ScreenArea &screen : source.Screens()) {
            // The stored area serves only to recognise the screen. The area returned is the
            // screen's present one, so a changed taskbar is taken into account.
            if (screen.geometry.contains(m_dockArea.center()))
                return screen.available;
        }
    }
    if (!window)
        return source.Screens().value(0).available;
    return source.ScreenFor(window->geometry()).available;
}

void FalshAnimation::JudgeDockPos(QWidget *window, const QPoint &cursor, const QRect &win, const QRect &avail)
{
    if (!window)
        return;
    m_dockedWindow = window;

    // The distance must exceed 5 px: with the area's top at 0, a window top of 5 stays docked and
    // 6 undocks. A hidden window lies beyond its edge, which gives a negative distance at the top
    // or left.
    const bool undock = ((m_dockKind == DockHiddenTop || m_dockKind == DockShownTop) &&
                         win.top() - avail.top() > kEdgeStrip) ||
                        ((m_dockKind == DockHiddenLeft || m_dockKind == DockShownLeft) &&
                         win.left() - avail.left() > kEdgeStrip) ||
                        ((m_dockKind == DockHiddenRight || m_dockKind == DockShownRight) &&
                         avail.right() - win.right() > kEdgeStrip);
    // Undocking changes only the state, not the geometry, and ends the call so that the same event
    // cannot dock the window again.
    if (undock) {
        m_dockKind = DockNone;
        m_hidden = false;
        return;
    }

    int edge = 0;
    // Docking needs both the window past the edge and the cursor in the strip. The top is tested
    // first and so wins in a corner: in an area starting at 0,0, cursor (2,3) with the window at
    // (-20,-10) docks at the top.
    if (avail.left() <= cursor.x() && cursor.x() <= avail.right() && win.top() < avail.top() &&
        cursor.y() < avail.top() + kEdgeStrip) {
        edge = DockHiddenTop;
    } else if (avail.top() <= cursor.y() && cursor.y() <= avail.bottom()) {
        if (win.left() < avail.left() && cursor.x() < avail.left() + kEdgeStrip)
            edge = DockHiddenLeft;
        else if (win.right() > avail.right() && cursor.x() >= avail.right() - kEdgeStrip)
            edge = DockHiddenRight;
    }
    if (edge == 0)
        return;
    // A hidden window slides out and a visible one slides in: at the top edge that is kind 4 or
    // kind 1.
    DockTo(window, win, avail, m_hidden ? edge + 3 : edge);
}

void FalshAnimation::DockTo(QWidget *window, const QRect &win, const QRect &avail, int kind)
{
    if (!window)
        return;
    // The size to give back when the window leaves its edge.
    if (m_dockKind == DockNone) {
        // A position saved at the mouse press, before the drag to the edge, is kept and only the
        // size is refreshed. Moving between hidden and shown skips this block, since left and
        // right docking stretch the window to the full height.
        if (m_normalGeometry.isNull())
            m_normalGeometry = win;
        else
            m_normalGeometry.setSize(win.size());
    }
    m_dockKind = kind;
    m_dockArea = avail;
    m_dockedWindow = window;

    // Right and bottom are inclusive, so these are one less than width and height, and adding them
    // to a left or top gives the matching right or bottom.
    const int w = win.right() - win.left();
    const int h = win.bottom() - win.top();
    QRect target;
    switch (kind) {
    case DockHiddenTop:
        // With the area's top at 0 and h at 599, the window spans -595 to 4, leaving rows 0 to 4
        // visible. That matches the 5 px strip in which JudgeDockPos looks for the cursor.
        target = QRect(QPoint(win.left(), avail.top() + 4 - h), QPoint(win.right(), avail.top() + 4));
        break;
    case DockHiddenLeft:
        target = QRect(QPoint(avail.left() + 4 - w, avail.top()), QPoint(avail.left() + 4, avail.bottom()));
        break;
    case DockHiddenRight:
        target = QRect(QPoint(avail.right() - 5, avail.top()), QPoint(avail.right() - 5 + w, avail.bottom()));
        break;
    case DockShownTop:
        // Computed from the hidden position: a bottom of 4 gives a top of -2. Staying slightly
        // past the edge keeps the window within the undock distance.
        target = QRect(QPoint(win.left(), win.bottom() - 6), QPoint(win.right(), win.bottom() - 6 + h));
        break;
    case DockShownLeft:
        target = QRect(QPoint(win.right() - 6, avail.top()), QPoint(win.right() - 6 + w, avail.bottom()));
        break;
    case DockShownRight:
        target = QRect(QPoint(avail.right() + 6 - w, avail.top()), QPoint(avail.right() + 6, avail.bottom()));
        break;
    default:
        return;
    }
    // Set before the slide starts, so leave events during it and receivers of DockSettled see the
    // new state.
    m_hidden = kind <= DockHiddenRight;
    StartDockAnimation(window, win, target);
}

void FalshAnimation::DropGeometryAnimation()
{
    if (!m_geometryAnimation)
        return;
    // Stopping early does not emit finished, so an abandoned slide reports no DockSettled.
    m_geometryAnimation->stop();
    delete m_geometryAnimation;
    m_geometryAnimation = nullptr;
}

void FalshAnimation::StartDockAnimation(QWidget *window, const QRect &from, const QRect &to)
{
    // Two slides at once would both write the window's geometry. A finished animation also stays
    // allocated until it is dropped here or elsewhere.
    DropGeometryAnimation();
    m_geometryAnimation = new QPropertyAnimation(window, "geometry", this);
    // Qt refuses a negative duration and would keep its own default, hence the lower bound of 0.
    m_geometryAnimation->setDuration(std::max(0, m_timing.dockSlideMs));
    m_geometryAnimation->setStartValue(from);
    m_geometryAnimation->setEndValue(to);
    connect(m_geometryAnimation, &QPropertyAnimation::finished, this, &FalshAnimation::setDlgPos);
    m_geometryAnimation->start();
}

void FalshAnimation::setDlgPos()
{
    if (!m_dockedWindow)
        return;
    const bool shown = m_dockKind >= DockShownTop && m_dockKind <= DockShownRight;
    // The flag changes only when the slide is over, so a window coming out of its strip stays
    // above others while it moves.
    SetTopMost(m_dockedWindow, !shown);
    emit DockSettled(m_dockKind);
}

void FalshAnimation::OnMainWindowLeave(QWidget *window, const QPoint &cursor, const QRect &win,
                                       const QRect &avail)
{
    if (!window)
        return;
    // The top strip holds back hiding for all dock kinds, the left strip only for a window shown
    // at the left. A leave event with the cursor still inside the window does not hide it either.
    const bool inTopStrip =
        avail.left() <= cursor.x() && cursor.x() <= avail.right() && cursor.y() < avail.top() + kEdgeStrip;
    const bool inLeftStrip =
        m_dockKind == DockShownLeft && avail.left() <= cursor.x() && cursor.x() <= avail.left() + kEdgeStrip;
    if (inTopStrip || inLeftStrip || win.contains(cursor) || m_hidden)
        return;
    if (m_dockKind >= DockShownTop && m_dockKind <= DockShownRight)
        DockTo(window, win, avail, HiddenKindOf(m_dockKind));
}

void FalshAnimation::OnMainWindowPress(QWidget *window, const QPoint &cursor)
{
    if (!window)
        return;
    if (m_dockKind == DockNone) {
        // This is the place RestoreDockedWindow goes back to, so it must be taken before the drag
        // moves the window.
        m_normalGeometry = window->geometry();
    } else if (m_dockKind == DockShownLeft || m_dockKind == DockShownRight) {
        // Top docking keeps the window's size, so only a drag off the left or right edge needs a
        // starting point.
        m_pressCursor = cursor;
        m_pressWindowPos = window->pos();
    }
}

void FalshAnimation::OnMainWindowMove(QWidget *window, const QPoint &cursor, const QRect &rect)
{
    Q_UNUSED(rect)
    if (!window || (m_dockKind != DockShownLeft && m_dockKind != DockShownRight))
        return;
    // A slide still running would overwrite the geometry set below.
    DropGeometryAnimation();
    const QSize size = m_normalGeometry.isValid() ? m_normalGeometry.size() : window->size();
    // Pressed at (100,50) with the window at (-2,0), a cursor now at (130,60) puts the window at
    // (28,10).
    const QRect target(m_pressWindowPos + (cursor - m_pressCursor), size);
    // Applied after the window's own drag handling of this move, which puts
    // it at the same place; only the size comes back.
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, this, [guarded, target]() {
        if (guarded)
            guarded->setGeometry(target);
    });
    m_hidden = false;
    // Undocking at the first move makes the later moves of the same drag return early, leaving
    // them to the window's own handling.
    m_dockKind = DockNone;
}

void FalshAnimation::OnMainWindowRelease(QWidget *window)
{
    // A window that has just docked again is skipped here; setDlgPos sets its flag when the slide
    // ends.
    if (window && m_dockKind == DockNone)
        SetTopMost(window, false);
}

void FalshAnimation::RestoreDockedWindow(QWidget *window)
{
    if (!window)
        return;
    // The slide goes first, or it would move the window away from the restored geometry. The dock
    // kind is cleared last because the steps between depend on it; a window that is not docked is
    // merely shown.
    DropGeometryAnimation();
    if (m_dockKind != DockNone && m_normalGeometry.isValid())
        window->setGeometry(m_normalGeometry);
    if (m_dockKind != DockNone)
        SetTopMost(window, false);
    window->showNormal();
    m_hidden = false;
    m_dockKind = DockNone;
}

void FalshAnimation::RedockAfterScreenChange(QWidget *window)
{
    if (!window || m_dockKind == DockNone)
        return;
    const int kind = HiddenKindOf(m_dockKind);
    // Clearing the stored area makes DockArea choose the screen by the window's present geometry.
    // The dock kind stays set, so DockTo does not take the docked size for the normal one.
    m_dockArea = QRect();
    DockTo(window, window->geometry(), DockArea(window), kind);
}

void FalshAnimation::WatchWindow(QWidget *window)
{
    // Only one window is watched at a time; passing null just ends the watching.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool FalshAnimation::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *window = m_watchedWindow.data();
    if (!window || watched != window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        OnMainWindowPress(window, static_cast<QMouseEvent *>(event)->globalPos());
        break;
    case QEvent::MouseMove: {
        // Only a drag pulls the window off its edge; mouse tracking alone does not.
        auto *move = static_cast<QMouseEvent *>(event);
        // A move event reports no single button, so the held buttons are tested instead.
        if (move->buttons() & Qt::LeftButton)
            OnMainWindowMove(window, move->globalPos(), window->geometry());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint cursor = static_cast<QMouseEvent *>(event)->globalPos();
        // Judging comes before the release handler, which clears the stay-on-top flag only if the
        // outcome is an undocked window.
        JudgeDockPos(window, cursor, window->geometry(), DockArea(window));
        OnMainWindowRelease(window);
        break;
    }
    case QEvent::Enter: {
        // An enter event may arrive as a plain QEvent without a position, so the cast is checked
        // and the cursor is asked instead.
        const auto *enter = dynamic_cast<QEnterEvent *>(event);
        const QPoint cursor = enter ? enter->globalPos() : QCursor::pos();
        JudgeDockPos(window, cursor, window->geometry(), DockArea(window));
        break;
    }
    case QEvent::Leave:
        OnMainWindowLeave(window, QCursor::pos(), window->geometry(), DockArea(window));
        break;
    default:
        break;
    }
    // The filter consumes nothing: the window still handles these events itself, after the docking
    // code has seen them.
    return QWidget::eventFilter(watched, event);
}
