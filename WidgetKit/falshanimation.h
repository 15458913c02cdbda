#pragma once

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class QPropertyAnimation;
class QSystemTrayIcon;
class FrameTimeLine;
class WidgetAnimation;

/** @brief The periods of the flash animation; the defaults are the client's. */
struct FalshAnimationTiming
{
    /** @brief One blink or jiggle cycle of a contact row. */
    int rowCycleMs = 1000;
    /** @brief One pass through the seven tray frames. */
    int trayCycleMs = 1000;
    /** @brief The slide of the main window into or out of its docked place. */
    int dockSlideMs = 100;
};

/**
 * @brief A contact (friend or room) with unread items that waits to be
 * opened. The widgets are watched: a row that goes away leaves null here.
 */
struct FlashInfo
{
    /** @brief Friend group (the 16-bit value, kStrangerGroupId for strangers) or room group. */
    int groupId = 0;
    /** @brief Account id or room id, as text. */
    QString id;
    /** @brief The row widget of the group's tree item. */
    QPointer<QWidget> groupRow;
    /** @brief The head picture in the member's row widget. */
    QPointer<QWidget> head;
};

/**
 * @brief The main window's animations: the seven tray frames while the
 * client (re)connects; the blinking group rows and jiggling heads of
 * contacts with unread items, kept in step with their groups being open or
 * closed; and docking the main window at the top, left or right screen edge,
 * hidden there as a thin strip and slid back when the mouse comes near.
 *
 * Contacts are keyed by their id texts, so account numbers above 2^31 - 1
 * never share an entry. Friend groups are the 16-bit group ids. Never shown.
 */
class FalshAnimation : public QWidget
{
    Q_OBJECT

public:
    using Timing = FalshAnimationTiming;

    enum DockKind
    {
        DockHiddenTop = 1,
        DockHiddenLeft = 2,
        DockHiddenRight = 3,
        DockShownTop = 4,
        DockShownLeft = 5,
        DockShownRight = 6,
        DockNone = 7
    };
    /** @brief How near (px) the cursor must come to an edge, and how far a window moves to undock. */
    static constexpr int kEdgeStrip = 5;
    static constexpr int kTrayFrames = 7;

    explicit FalshAnimation(QWidget *parent = nullptr, Timing timing = Timing());
    ~FalshAnimation() override;

    // ---- Tray frames ----------------------------------------------------------
    /** @brief Loops the tray icon through its seven frames; nothing without @p tray. Not owned. */
    void StartTrayIconFlash(QSystemTrayIcon *tray, bool messageFrames);
    /** @brief Stops the loop and shows frame 1. */
    void StopTrayIconFlash();
    bool IsTrayFlashing() const;
    /** @brief The picture of tray frame @p frame (1 to 7): m1..m7 with message frames, else w1..w7. */
    static QString TrayFramePicture(int frame, bool messageFrames);

    // ---- Flashing contact rows ----------------------------------------------
    /** @brief Records a friend with unread items unless it is already recorded. */
    void AddFriendFlashInfo(const QString &accountId, const FlashInfo &info);
    void AddRoomFlashInfo(const QString &roomId, const FlashInfo &info);
    /** @brief Blinks the group row; nothing when the group already blinks or @p row is null. */
    void StartGroupRowFlash(qint16 groupId, QWidget *row);
    void StartRoomGroupRowFlash(int roomGroupId, QWidget *row);
    /** @brief Jiggles the head picture; nothing when it already jiggles or @p head is null. */
    void StartFriendHeadShake(const QString &accountId, QWidget *head);
    /** @brief A waiting friend's row got a new head picture (row widgets come and go with scrolling). */
    void SetFriendHead(const QString &accountId, QWidget *head);
    void StartRoomHeadShake(const QString &roomId, QWidget *head);
    /** @brief A group was opened (the heads jiggle) or closed (the group row blinks). */
    void OnFriendGroupToggled(qint16 groupId, bool expanded);
    void OnRoomGroupToggled(int roomGroupId, bool expanded);
    /**
     * @brief The contact no longer waits in that group (its items were taken,
     * or its row went): its jiggle stops; the group row stops blinking when
     * nobody of the group waits any more.
     */
    void UpdateFriendFlash(qint16 groupId, const QString &accountId);
    void UpdateRoomFlash(int roomGroupId, const QString &roomId);
    /** @brief The group row goes away: its blink goes with it. */
    void ForgetFriendGroupRow(qint16 groupId);
    void ForgetRoomGroupRow(int roomGroupId);
    /** @brief Stops and drops every blink and jiggle; the waiting contacts stay recorded. */
    void StopAllFlashes();

    bool IsFriendPending(const QString &accountId) const { return m_friends.pending.contains(accountId); }
    bool IsRoomPending(const QString &roomId) const { return m_rooms.pending.contains(roomId); }
    WidgetAnimation *FriendGroupBlink(qint16 groupId) const { return m_friends.Blink(groupId); }
    WidgetAnimation *FriendHeadShake(const QString &accountId) const { return m_friends.Shake(accountId); }
    WidgetAnimation *RoomGroupBlink(int roomGroupId) const { return m_rooms.Blink(roomGroupId); }
    WidgetAnimation *RoomHeadShake(const QString &roomId) const { return m_rooms.Shake(roomId); }
    /** @brief Blinks and jiggles alive, of friends and rooms. */
    int AnimationCount() const;

    // ---- Edge docking -----------------------------------------------------------
    // "win" is the window's geometry, "avail" the available area of its screen;
    // rectangles are Qt's, with inclusive right and bottom.

    /** @brief Release or enter: undocks when moved away from its edge, else docks at the edge near the
     * cursor. */
    void JudgeDockPos(QWidget *window, const QPoint &cursor, const QRect &win, const QRect &avail);
    /** @brief A window shown at its edge hides again when the cursor leaves it. */
    void OnMainWindowLeave(QWidget *window, const QPoint &cursor, const QRect &win, const QRect &avail);
    /** @brief Remembers the undocked geometry, or where a drag off the left or right edge starts. */
    void OnMainWindowPress(QWidget *window, const QPoint &cursor);
    /** @brief A drag off the left or right edge gives the window back its size from before docking. */
    void OnMainWindowMove(QWidget *window, const QPoint &cursor, const QRect &rect);
    void OnMainWindowRelease(QWidget *window);
    /** @brief From the tray: the geometry from before docking, shown normally. */
    void RestoreDockedWindow(QWidget *window);
    /** @brief The screens changed: a docked window is hidden again at its edge of the new area. */
    void RedockAfterScreenChange(QWidget *window);
    int GetDockKind() const { return m_dockKind; }
    bool IsDockHidden() const { return m_hidden; }
    QRect NormalGeometry() const { return m_normalGeometry; }
    /** @brief The available area docking uses for @p window (ScreenSource): its docking screen, else its
     * screen. */
    QRect DockArea(const QWidget *window) const;
    /** @brief Docks @p window from its own mouse, enter and leave events (an event filter). Not owned. */
    void WatchWindow(QWidget *window);
    /** @brief Whether @p window stays above others. */
    static bool IsTopMost(const QWidget *window);

signals:
    /** @brief A dock slide ended with the window in @p kind. */
    void DockSettled(int kind);

public slots:
    void trayIconAnimation(int frame);
    void setDlgPos();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using AnimationPtr = std::unique_ptr<WidgetAnimation>;
    /** @brief The waiting contacts of one tree and their animations. */
    struct FlashBook
    {
        std::map<int, AnimationPtr> groupBlinks;
        std::map<QString, AnimationPtr> headShakes;
        QMap<QString, FlashInfo> pending;

        WidgetAnimation *Blink(int groupId) const;
        WidgetAnimation *Shake(const QString &id) const;
        bool HasPendingIn(int groupId) const;
    };

    void Add(FlashBook &book, const QString &id, const FlashInfo &info);
    void StartBlink(FlashBook &book, int groupId, QWidget *row);
    void StartShake(FlashBook &book, const QString &id, QWidget *head);
    void StopBlink(FlashBook &book, int groupId);
    void StopShake(FlashBook &book, const QString &id);
    void Toggled(FlashBook &book, int groupId, bool expanded);
    void Update(FlashBook &book, int groupId, const QString &id);
    void StopAll(FlashBook &book);

    void DockTo(QWidget *window, const QRect &win, const QRect &avail, int kind);
    void StartDockAnimation(QWidget *window, const QRect &from, const QRect &to);
    void DropGeometryAnimation();

    Timing m_timing;
    QPropertyAnimation *m_geometryAnimation = nullptr;
    int m_dockKind = DockNone;
    bool m_hidden = false;
    QRect m_normalGeometry;
    QPoint m_pressCursor;
    QPoint m_pressWindowPos;
    QRect m_dockArea;
    FlashBook m_friends;
    FlashBook m_rooms;
    FrameTimeLine *m_trayTimeLine = nullptr;
    bool m_messageFrames = true;
    QPointer<QSystemTrayIcon> m_trayIcon;
    QPointer<QWidget> m_dockedWindow;
    QPointer<QWidget> m_watchedWindow;
};
