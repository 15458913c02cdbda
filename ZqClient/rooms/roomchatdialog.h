#pragma once

#include "WidgetKit/basedialog.h"
#include "core/_stroominfoofuser_resp_.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

class MainWindow;
class QLabel;
class QPushButton;

/**
 * @brief The chat window of one room of level 0, as the main window's
 * registry and room notices drive it: the room's name, the member map with
 * its "群成员(%1/%2)" counter, members leaving, roles, the receive-mode
 * mark, the advertisement links, and the close sequence that reports the
 * window's end with dialogClose(room key).
 *
 * Created and deleted by the main window, never by a Qt parent.
 */
class RoomChatDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Width the room name is elided to in the title. */
    static constexpr int kRoomNameWidth = 280;

    RoomChatDialog(const _STROOMINFOOFUSER_RESP_ &room, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~RoomChatDialog() override;

    /** @brief The room id as decimal text: the key of the window and of dialogClose. */
    QString RoomKey() const { return QString::number(m_room.nRoomId); }
    const _STROOMINFOOFUSER_RESP_ &Room() const { return m_room; }

    /** @brief Enters or updates a member with its online @p status (the member list answer fills the map). */
    void SetMember(const QString &memberId, int status, int role = 2);
    bool HasMember(const QString &memberId) const { return m_members.contains(memberId); }
    int MemberCount() const { return m_members.size(); }
    /** @brief A member left or was removed: out of the map and the table; the counter stays. */
    void RemoveMember(const QString &memberId);
    /** @brief The member's row leaves the table and the member the map. */
    void RemoveMemberRow(const QString &memberId);
    /** @brief Redraws "群成员(%1/%2)": members online (0 or 3) of all members. */
    void UpdateMemberCount();
    QString MemberCountText() const;
    /** @brief A member's role changed; for the user's own id also the room record's role. */
    void UpdateUserRole(const QString &memberId, int role);
    int MemberRole(const QString &memberId) const { return m_members.value(memberId).role; }
    /** @brief Marks receive mode @p mode; with @p store an equal stored mode changes nothing. */
    void SetRecvType(int mode, bool store);
    int RecvType() const { return m_room.nRecvMode; }
    /** @brief Shows the room's new name, elided to kRoomNameWidth. */
    void SetRoomName(const QString &name);
    QString RoomNameText() const;
    QList<QUrl> AdvertiseUrls() const { return m_advertiseUrls; }

signals:
    void dialogMin();
    /** @brief The window closed; emitted once, with the room key. */
    void dialogClose(QString roomKey);

public slots:
    /** @brief The close sequence: members cleared, closed, then dialogClose once. */
    void onbtnCloseClicked();
    void updateAdvertiseUrl(QUrl first, QUrl second, QUrl third);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Member
    {
        int status = 2;
        int role = 2;
    };

    QPointer<MainWindow> m_mainWindow;
    _STROOMINFOOFUSER_RESP_ m_room;
    QMap<QString, Member> m_members;
    QList<QUrl> m_advertiseUrls;
    bool m_closing = false;

    QLabel *m_nameLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_recvLabel = nullptr;
    QPushButton *m_btnClose = nullptr;
};
