#pragma once

#include "core/_stroominfoofuser_resp_.h"
#include "rooms/roomuser.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class Friend;
class MainWindow;
class QListWidget;
class QListWidgetItem;

/**
 * @brief The result list under the main window's search strip: prepared
 * from the main window's friends, rooms and recent sessions, it lists what
 * matches a text on the current page and opens the chosen row's chat
 * through showUserChat. Lottery matches come with the lottery search of
 * the result list's own work; that search only records its text.
 */
class ShowSearchContent : public QWidget
{
    Q_OBJECT

public:
    /** @brief One row of the list: the id to open, the text shown and the kind passed on. */
    struct Entry
    {
        QString id;
        QString text;
        int kind = 0;
    };

    explicit ShowSearchContent(QWidget *parent = nullptr);
    /** @brief The room chat window's form: its members are searched, a chosen row goes to @p owner. */
    ShowSearchContent(QObject *owner, bool ownerMode, MainWindow *mainWindow, QWidget *parent);

    /** @brief The members SearchRoomMembers looks in. */
    void SetRoomMemberMap(QMap<QString, _st_RoomUser> members);
    /**
     * @brief Lists each member whose name or id holds @p text (case-sensitive):
     * the name (or nick name, or id) with "(id)"; row data 256 the id, 258 the name.
     * @return the rows added.
     */
    int SearchRoomMembers(const QString &text);

    /** @brief Copies what the searches look in (the friend records are read now, not kept). */
    void Prepare(const QMap<QString, Friend *> &friends, const QMap<int, _STROOMINFOOFUSER_RESP_> &rooms,
                 const QList<QStringList> &sessions);
    void SearchLottery(const QString &text);
    void SearchFriends(const QString &text);
    void SearchRooms(const QString &text);
    void SearchSessions(const QString &text);
    void ClearContent();

    /** @brief The rows shown now. */
    QList<Entry> Shown() const { return m_shown; }
    /** @brief Every search run since the last clear, as "page:text". */
    QStringList Searches() const { return m_searches; }
    QListWidget *List() const { return m_list; }

signals:
    /** @brief A row was chosen: its id and kind, for MainWindow::OpenChatFromSearch. */
    void OpenChat(QString id, int kind);
    /** @brief A member row was chosen (owner mode). */
    void MemberChosen(QString id, QString name);

public slots:
    void showUserChat(QListWidgetItem *item);

private:
    void Show(const QString &page, const QString &text, const QList<Entry> &pool);

    QListWidget *m_list = nullptr;
    QList<Entry> m_friends;
    QList<Entry> m_rooms;
    QList<Entry> m_sessions;
    QList<Entry> m_shown;
    QStringList m_searches;
    QObject *m_owner = nullptr;
    bool m_ownerMode = false;
    bool m_memberRows = false; ///< the rows shown are members: data 256 holds the id
    QMap<QString, _st_RoomUser> m_members;
};
