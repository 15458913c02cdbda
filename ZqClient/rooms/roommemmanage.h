#pragma once

#include "roommanageparam.h"
#include "roomuser.h"

#include "WidgetKit/basedialog.h"
#include "WidgetKit/mylistviewitem.h"
#include "core/_st_roominfo.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class AddFriendAndRoomDialog;
class CreatRoomDlg;
class HeadPicLabel;
class MainWindow;
class MyListViewItem;
class MyPushButton;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

#pragma pack(push, 1)
/** @brief One manager record of the managers reply (4136), 52 bytes. */
struct _st_RoomManager
{
    char szZqId[12]; // 0: UTF-8, zero-padded
    char szName[32]; // 12: UTF-8, zero-padded
    qint32 nRole;    // 44: 0 master, 1 manager
    qint32 nPicture; // 48
};
#pragma pack(pop)
static_assert(sizeof(_st_RoomManager) == 52, "manager record is 52 bytes");

/**
 * @brief The member-management window of one ordinary room: the home page
 * (number, name, type, picture, member count, introduction, master and
 * managers), the member page and the setting page (join policy, card flag,
 * receive way). In the visitor view it offers the application to join.
 *
 * Its opener sends the first requests; the window reads the answers from its
 * own mailbox (code 22, the room id as key) every 100 ms once SetUserRole has
 * run. Emits CloseRoomMemManage() once when it closes; its opener deletes it.
 */
class RoomMemManage : public BaseDialog, public IRoomMemManage
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    /** @brief Size of the form; the window adds the shadow frame on each side. */
    static constexpr int kFormWidth = 634;
    static constexpr int kFormHeight = 489;
    /** @brief The introduction holds fewer UTF-8 bytes than this while typed. */
    static constexpr int kIntroTypedBytes = 128;
    /** @brief A text of this many bytes or more counts as pasted and is cut at once. */
    static constexpr int kIntroPastedBytes = 320;
    static constexpr int kMaxManagers = 3;

    explicit RoomMemManage(QWidget *parent = nullptr);
    ~RoomMemManage() override;

    /** @brief Fills the home page from @p param and applies the own role's rules. */
    void InitRoomHomePage(RoomManageParam *param, MainWindow *mainWindow);
    /** @brief Open mode 0 member, 1 hand-over, 2 visitor; the visitor's join policy; starts the poll. */
    void SetUserRole(int openMode, int joinPolicy);
    /** @brief Stores the trimmed introduction and shows it when it is not empty. */
    void SetRoomIntroduce(const QString &introduction);
    /** @brief Shows "count / max人"; a negative value is shown as 1. */
    void SetMemberCount(int count, int max);
    /** @brief Keeps the room's record and the map it was listed in, for the application. */
    void SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms);
    /** @brief Runs the window modal until it closes. */
    int Exec();

    // IRoomMemManage, read by the member rows.
    bool IsManagerFull() const override { return m_managerCount >= kMaxManagers; }
    QString GetRoomName() const override { return m_roomName; }
    /** @brief "(" + room id + ")". */
    QString GetRoomIdText() const override;
    QString OwnZqId() const override;

    // ---- What the openers and tests read ---------------------------------------
    const RoomManageParam &Param() const { return m_param; }
    MainWindow *MainWindowOf() const { return m_mainWindow; }
    int UserRoleKind() const { return m_openMode; }
    int OwnRole() const { return m_role; }
    QString Introduction() const { return m_introduction; }
    QString MemberCountText() const;
    _st_RoomInfo RoomInfo() const { return m_room; }
    QMap<int, _st_RoomInfo> RoomMap() const { return m_rooms; }
    /** @brief The openers' calls in order, e.g. "InitRoomHomePage 7", "SetUserRole 0,0". */
    QStringList Calls() const { return m_calls; }
    /** @brief The picture kind of the room picture: 3 for levels 0 and 6, else 5. */
    int PictureKind() const { return m_pictureKind; }
    const QMap<QString, _st_RoomManager> &Managers() const { return m_managers; }
    int JoinPolicy() const { return m_joinPolicy; }
    int CardFlag() const { return m_cardFlag; }
    int ReceiveWay() const { return m_receiveWay; }
    bool SettingsRead() const { return m_settingsRead; }
    const QTimer &PollTimer() const { return m_pollTimer; }

signals:
    void CloseRoomMemManage();

public slots:
    /** @brief One poll of the mailbox; false when it was empty. */
    bool RecvMsgData();
    /** @brief The member list (4215) for the member page, which is not built here: logged. */
    virtual void HandleSaveRoomUsers(const QByteArray &body);
    void HandleHomePageData(const QByteArray &body);
    void HandleSettingPageData(const QByteArray &body);
    void on_btClose_clicked();
    void on_btAdd_clicked();
    void on_btAddSeting_clicked() {}
    void CloseHeadPicDlg() {}
    void GoToHomePage();
    void GoToMemPage();
    void GoToSettingPage();
    void SetIdentityChecked();
    void SettingChecked(int policy);
    void SetIsAgreeAlterCard();
    void SetRoomMsgRecvWay();
    void SendApplyJionMsg();
    /** @brief A master or manager row was clicked: the person's information (member page's). */
    virtual void ShowUserInfo(QListWidgetItem *item);
    /** @brief A row's role button: a manager back to member (93 op 2), a member to manager (op 1). */
    void SetingRole();
    /** @brief A row's card edit ended: request 100 with the trimmed new card, also to the open chat window.
     */
    void AlterUserCard();
    /** @brief A row's remove button: asks, then request 99; offline it only says so. */
    void DeleteUser();
    /** @brief A row's information button: request 11 and the user information window. */
    void LookUserInfo();
    void AlterRoomIntroInfo();
    void JudgeInputTextLen();
    /** @brief A column button: its key, then the order flips (the first click sorts descending). */
    void SortListWidItems();
    /** @brief Every row's sort text from its member record by @p key (SortKey). */
    void InitListItemContent(int key);
    void SetCurSelItem(QListWidgetItem *item);
    /** @brief The member page with the own row's card editor open. */
    void AlterSelfRoomCard();
    /** @brief A row's hand-over (queued): the roles swap, request 93 with operation 0. */
    void SetSurrRoomRole();
    /** @brief The new role of @p id in the map and the rows: master becomes member, anyone else master. */
    void UpdateUserLstMap(QString id);
    void OnCloseCreatRoomDlg();
    void IsEditedRoomName(bool checked);
    void SendAlterRoomName();
    void ShowMinDlg();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /** @brief Runs the application dialog (a test seam; the dialog is deleted afterwards). */
    virtual void ExecApplyDialog(AddFriendAndRoomDialog *dialog);

private:
    void BuildForm();
    void SetCurrentPage(int index);
    void DispatchBuffer(const QByteArray &buffer);
    void AddManagerRow(QListWidget *list, const _st_RoomManager &record);
    void SendRoomSetting();
    void EmitClosedOnce();
    /** @brief Fills the member rows from the member map; the number of rows. */
    int ShowRoomUsers();
    /** @brief Clears the member rows and fills them again. */
    void ReloadUserList();
    void ShowManagerCount(int count, int max);
    /** @brief After a hand-over: no add button, the checked policy only, @p id alone as master. */
    void ShowNewRoomMaster(const QString &id);
    /** @brief The list item of the row that sent the signal being handled, or nullptr. */
    QListWidgetItem *SenderItem() const;

public:
    /** @brief The member page's records by member id. */
    const QMap<QString, _st_RoomMember> &Members() const { return m_members; }
    QListWidget *MemberList() const { return m_listWidget; }
    int ManagerCount() const { return m_managerCount; }
    /** @brief Sort keys of the column buttons. */
    enum SortKey
    {
        SortRole = 0,
        SortName = 1,
        SortCard = 2,
        SortLevel = 3,
        SortSpeakTime = 4
    };
    bool SortAscending() const { return m_sortAscending; }
    CreatRoomDlg *AddMemberDialog() const;
    QListWidget *MasterList() const { return m_lstMaster; }

private:
    RoomManageParam m_param;
    int m_roomId = 0;
    int m_role = 2;
    MainWindow *m_mainWindow = nullptr;
    QTimer m_pollTimer;
    QString m_roomName;
    QString m_nameOnButton;
    int m_managerCount = 0;
    QMap<QString, _st_RoomMember> m_members;
    QMap<QListWidgetItem *, MyListViewItem *> m_rows;
    QLabel *m_labelManager = nullptr;
    QString m_key;
    HeadPicLabel *m_headPic = nullptr;
    int m_pictureKind = 0;
    int m_openMode = 0;
    QMap<int, _st_RoomInfo> m_rooms;
    _st_RoomInfo m_room;
    QMap<QString, _st_RoomManager> m_managers;
    int m_cardFlag = 0;
    int m_receiveWay = 0;
    int m_joinPolicy = 0;
    bool m_settingsRead = false;
    int m_maxMembers = 500;
    QString m_introduction;
    MyPushButton *m_nameButton = nullptr;
    int m_visitorPolicy = 0;
    bool m_closeSignalled = false;
    QStringList m_calls;
    bool m_sortAscending = true;
    QListWidgetItem *m_curSelItem = nullptr;
    QPointer<CreatRoomDlg> m_addDlg;

    // The form.
    QWidget *m_widgetTop = nullptr;
    QLabel *m_labRoomNum = nullptr;
    QLabel *m_roomNameLabel = nullptr;
    QLabel *m_roomType = nullptr;
    QLabel *m_roomUserCount = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btClose = nullptr;
    QPushButton *m_btnApply = nullptr;
    QPushButton *m_btnAlterInfo = nullptr;
    QPushButton *m_btnIntro = nullptr;
    QPushButton *m_btnMenb = nullptr;
    QPushButton *m_btnSetting = nullptr;
    QPushButton *m_btnAlterCard = nullptr;
    QPushButton *m_btAdd = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPlainTextEdit *m_labIntro = nullptr;
    QListWidget *m_lstMaster = nullptr;
    QListWidget *m_lstAdmin = nullptr;
    QWidget *m_adminWid = nullptr;
    QListWidget *m_listWidget = nullptr;
    QWidget *m_policyRows[3] = {};
    QRadioButton *m_policyRadios[3] = {};
    QCheckBox *m_cBAlterCard = nullptr;
    QRadioButton *m_raBtnAuto = nullptr;
    QRadioButton *m_raBtnRecv = nullptr;
    QRadioButton *m_raBtnNum = nullptr;
    QRadioButton *m_raBtnShiled = nullptr;
};
