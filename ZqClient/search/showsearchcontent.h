#pragma once

#include "BaseClass/lotterykindrecords.h"
#include "core/_stroominfoofuser_resp_.h"
#include "rooms/roomuser.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class Friend;
class MainWindow;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class MatchListDelegate;
class QModelIndex;
class QVBoxLayout;

/**
 * @brief What the match list needs of the window that chooses friends from
 * it (choose mode): the members already invited, and the friend to add.
 */
class ISearchChooser
{
public:
    virtual ~ISearchChooser() = default;
    virtual QMap<QString, _st_RoomUser> GetInviteUserMap() const = 0;
    virtual void addFriend(QString id) = 0;
};

/**
 * @brief The pop-up list of local matches under a search box: the main
 * window's friends, rooms, followed lottery kinds and recent sessions, the
 * friends a room creation may still invite (choose mode) or a room's members
 * (owner mode). Nothing goes to a server. Rows keep the order of their
 * collection; a row is opened by double click or Return under the mode of
 * the search that made it.
 *
 * Each row keeps what it shows on its item. Friend, room, member and session
 * rows are painted from there by the list's delegate and have no widgets, so
 * a keystroke costs the rows' items and one paint of those in view; lottery
 * rows, which size themselves as their numbers wrap, are DrawItemContent
 * widgets.
 */
class ShowSearchContent : public QWidget
{
    Q_OBJECT

public:
    /** @brief List modes, set by each search but the member search. */
    enum ListMode
    {
        ModeRooms = 0,
        ModeFriends = 1,
        ModeLottery = 2,
        ModeSessions = 3
    };

    explicit ShowSearchContent(MainWindow *mainWindow, QWidget *parent = nullptr);
    /** @brief The room chat window's form: its members are searched, a chosen row goes to @p owner. */
    ShowSearchContent(QObject *owner, bool ownerMode, MainWindow *mainWindow, QWidget *parent);
    ~ShowSearchContent() override;

    void UpdateFriendMap();
    void UpdateRoomMap();
    void UpdateLotteryMap();
    void UpdateNearestSessionList();
    /** @brief The chooser (an ISearchChooser) is kept only when choose mode is turned on. */
    void SetChooseMode(bool on, QObject *chooser);
    void UpdateChosenMap();
    void SetRoomMemberMap(QMap<QString, _st_RoomUser> members);

    void SearchFriends(const QString &keyword);
    void SearchRooms(const QString &keyword);
    void SearchLottery(const QString &keyword);
    void SearchNearestSession(const QString &keyword);
    /** @return the rows added. */
    int SearchRoomMembers(const QString &keyword);

    void ClearContent();
    QListWidget *GetListWidget() const { return m_list; }
    QString GetChosenUserId() const { return m_chosenId; }
    bool IsChosen(const QString &id) const { return m_members.contains(id); }
    /** @brief Return/Enter open the current row, Up/Down move it within the list; other keys are ignored. */
    void HandleKeyPress(QKeyEvent *event);
    int ListMode() const { return m_listMode; }
    /** @brief The name @p row shows (elided outside the friend search); "" for no such row. */
    QString ShownName(int row) const;
    /** @brief The second text @p row shows: a contact's, or a session's preview as elided; "" for no such
     * row. */
    QString ShownSecondText(int row) const;

    /** @brief @p time ("yyyy-MM-dd hh:mm:ss") shortened against the server's date; "" when under 19
     * characters. */
    static QString TransitionTime(QString time);
    /**
     * @brief Stored chat markup as one line of plain text ("sender : text" for a
     * room, type 0); unchanged when the message or the sender is null. The
     * markup is cleaned first and read by a document that loads no resources.
     */
    static void HtmlToPlainText(int type, QString &message, const QString &sender);

public slots:
    void showUserChat(QListWidgetItem *item);
    void addUserToMap(QListWidgetItem *item);

signals:
    /** @brief A member row was opened in owner mode (not the own row): its id and name. */
    void MemberChosen(QString id, QString name);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitMemberVariable(bool ownerMode);
    void SetUpList();
    void AddContentItem(int headPic, const QString &id, const QString &name, const QString &second,
                        int roomType, int roomKind);
    /** @brief The head picture a contact row shows, made once per picture file. */
    QPixmap HeadPicOf(const QModelIndex &index);
    QPixmap SetFriendHeadPic(int headPic);
    QPixmap SetRoomHeadPic(int headPic, int roomType, int roomKind);
    static QPixmap Fitted(const QPixmap &picture);
    void FinishRows(int added);
    /** @brief A session's last message as HtmlToPlainText gives it, or "暂时没有会话"; kept for later keys.
     */
    QString SessionPreview(int type, const QString &html, const QString &sender);
    void Track(QWidget *row);

    QListWidget *m_list = nullptr;
    QMap<int, _STROOMINFOOFUSER_RESP_> m_rooms;
    QMap<QString, Friend *> m_friends;
    QMap<int, LotteryMapEntry> m_lotteries;
    MainWindow *m_mainWindow = nullptr;
    QVBoxLayout *m_layout = nullptr;
    bool m_chooseMode = false;
    QObject *m_chooser = nullptr;
    QMap<QString, _st_RoomUser> m_members;
    QString m_chosenId;
    // The lottery rows' widgets, deleted with the rows.
    QSet<QObject *> m_rowWidgets;
    MatchListDelegate *m_delegate = nullptr;
    int m_listMode = ModeFriends;
    QObject *m_owner = nullptr;
    QList<QStringList> m_sessions;
    bool m_ownerMode = false;
    // Head pictures by path, fitted to a row: a keystroke reads no picture file twice.
    QHash<QString, QPixmap> m_pictures;
    QHash<QString, QString> m_previews;
    // Shared by all rows: copies of one font find their glyph cache at once.
    QFont m_rowFont;
    QFont m_elideFont; // names are elided as measured in 10 pt
};
