#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class HeadPicLabel;
class LabelContent;
class MyPushButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QListWidgetItem;

/**
 * @brief Where the kit's rows take numbered head pictures from: ZqClient
 * answers from its picture folders (greyed by state as its contact tree
 * does), other programs from theirs.
 */
class IHeadPictureSource
{
public:
    /** @brief Picture kinds the rows ask for. */
    static constexpr int kKindRoom = 0;
    static constexpr int kKindUser = 1;

    virtual ~IHeadPictureSource() = default;
    /** @brief Picture @p number of @p kind at @p size, coloured or grey by the online @p state. */
    virtual QPixmap GetPicPixmap(int number, int state, QSize size, int kind) const = 0;
};

/**
 * @brief What a room-member row asks of the member-management window that
 * owns it. The row shows no hover buttons and asks nothing without one.
 */
class IRoomMemManage
{
public:
    virtual ~IRoomMemManage() = default;
    /** @brief Whether the room already has as many managers as it may. */
    virtual bool IsManagerFull() const = 0;
    virtual QString GetRoomName() const = 0;
    /** @brief The room id in parentheses, as the transfer question shows it. */
    virtual QString GetRoomIdText() const = 0;
    /** @brief The logged-in user's account id. */
    virtual QString OwnZqId() const = 0;
};

namespace WidgetKit {
/** @brief The installed picture source; until one is installed rows get null pictures. */
IHeadPictureSource *HeadPictures();
/** @brief Installs the program's picture source (not owned); nullptr removes it. */
void SetHeadPictures(IHeadPictureSource *source);
} // namespace WidgetKit

/**
 * @brief The row widget of the client's lists, one class for six kinds of
 * row: remembered account (login window), recent session, recommended
 * room, blocked user, compact member and room member (member manager with
 * hover buttons and the card editor). A row builds only the members of its
 * own kind; it never sends anything, owners react to its signals.
 */
class MyListViewItem : public QWidget
{
    Q_OBJECT

public:
    /** @brief Item data roles of a room-member row's list item. */
    enum MemberRole
    {
        RoleMemberRole = 257, ///< int: 0 host, 1 manager, 2 ordinary member
        RoleOwnRole = 258,    ///< int: the logged-in user's role in the room
        RoleMemberId = 259,   ///< text: the member's account id
        RoleCardRight = 260,  ///< int: non-zero when the user may edit this card
        RoleListMode = 261    ///< int: 1 in the transfer list
    };
    /** @brief A card holds fewer UTF-8 bytes than this. */
    static constexpr int kCardByteLimit = 32;

    static const char *const kEmptyRoleStyle;
    static const char *const kManagersFullStyle;
    static const char *const kSetManagerStyle;

    /** @brief Remembered account of the login window. */
    explicit MyListViewItem(int headPic, QWidget *parent = nullptr);
    /** @brief Recent session; @p text is not kept. */
    explicit MyListViewItem(const QString &text, QWidget *parent = nullptr);
    /** @brief Recommended room. */
    MyListViewItem(int roomPic, const QString &roomName, int roomId, QWidget *parent = nullptr);
    /** @brief Blocked user, filled by InitShieldUserItem. */
    explicit MyListViewItem(QWidget *parent = nullptr);
    /** @brief Compact member: picture and name. */
    MyListViewItem(int headPic, const QString &name, QWidget *parent = nullptr);
    /** @brief Room member of @p item, with hover buttons and the card editor. */
    explicit MyListViewItem(QListWidgetItem *item, QWidget *parent = nullptr);
    ~MyListViewItem() override;

    // Common to all rows.
    void SetHeadPic(int number, int kind, int state, int width, int height);
    QListWidgetItem *GetListWidgetItem() const { return m_listItem; }
    void InitHeadPicRect(QLabel *holder);
    HeadPicLabel *HeadPic() const { return m_headPic; }

    // Remembered account.
    void SetAccountText(const QString &text);
    QString GetAccountText() const;

    // Recent session.
    void SetAliasText(const QString &text, int width);
    void SetTimeText(const QString &text);
    /** @brief Last message of a session as one line; @p own 0 puts "name : " in front. Null texts change
     * nothing.
     */
    void SetSessionContent(int own, const QString &html, const QString &name);

    // Recommended room.
    void InitRecommendRoomItem(int roomPic, const QString &roomName, int roomId);
    int RoomId() const { return m_roomId; }

    // Blocked user.
    void InitShieldUserItem(int headPic, const QString &account, const QString &alias, int sex);
    /** @brief "男" for 0, "女" for 1, "保密" for any other value. */
    static QString SexText(int sex);

    // Room member.
    void SetRoleIcon(const QIcon &icon);
    void SetCardText(const QString &card);
    void SetMemberName(const QString &name);
    void SetFirstColumnText(const QString &text);
    void SetSecondColumnText(const QString &text);
    /** @brief The edited card when it differs from the kept one (which it then becomes); else empty. */
    QString TakeChangedCard();
    void SetManageWindow(IRoomMemManage *window) { m_manage = window; }
    void InitTransferMode();
    void ShowMemberButtons();
    void HideMemberButtons();

signals:
    void showAccount(QString account);
    void removeAccount(QString account);
    void AddRoom(int roomId);
    void SeeRoomInfo(int roomId);
    void SetRoomRole();
    void DelRoomUser();
    void LookRoomUserInfo();
    void EditRoomUserCard();
    void SetCurSelItem(QListWidgetItem *item);
    void SetSurrRoom();

public slots:
    void RemoveUser();
    void LabApplyForAddRoom();
    void GetRoomInfo();
    void SetLineEditState();
    void SetLineEditRead();
    void SetCurrUserRole();
    void JudgeTextLen(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitAccountItem(int headPic);
    void InitSessionItem();
    void InitCompactMemberItem(int headPic, const QString &name);
    void InitRoomMemberItem();
    void LoadStyleSheet(const QString &path);
    /** @brief A head picture of @p size in a holder label of @p holderSize. */
    QLabel *MakeHeadPic(QSize holderSize, QSize size, int number, int kind);

    // Only the members of the row's own kind are created; the others stay null.
    QLabel *labAccount = nullptr;
    QPushButton *btnDelete = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    HeadPicLabel *m_headPic = nullptr;
    QLabel *m_aliasLabel = nullptr;
    QLabel *LabTime = nullptr;
    QLabel *LabContent = nullptr;
    LabelContent *m_roomName = nullptr;
    QPushButton *btnApplay = nullptr;
    int m_roomId = 0;
    QLabel *UserSex = nullptr;
    MyPushButton *btnRole = nullptr;
    MyPushButton *btnAlter = nullptr;
    MyPushButton *btnLook = nullptr;
    MyPushButton *btnDel = nullptr;
    MyPushButton *btnSurr = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_firstColumn = nullptr;
    QLabel *m_secondColumn = nullptr;
    QLineEdit *lineCard = nullptr;
    QLabel *m_cardLabel = nullptr;
    QHBoxLayout *m_outerLayout = nullptr;
    QHBoxLayout *m_buttonLine = nullptr;
    QHBoxLayout *m_picNameLine = nullptr;
    QListWidgetItem *m_listItem = nullptr;
    int m_hoverFlag = 1;
    QString m_keptCard;
    /** @brief The editor's text after the last edit, to tell what an edit inserted. */
    QString m_lastEdit;
    IRoomMemManage *m_manage = nullptr;
};
