#pragma once

#include "cbasewidget.h"
#include "cshowpubtalk.h"

#include "core/croomuserbaseinfo.h"
#include "core/crecommendplainbll.h"
#include "core/mainwindowbll.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QStringList>

class CChangeRoomPicDlg;
class CExitRoomDlg;
class CFlashWinVideoWidget;
class CHeadPicLabel;
class CMagicFaceWidget;
class CMainBottomWidget;
class CMyLabelType;
class CRecommendPlainWidget;
class CRoomChatWidget;
class CRoomInfoWidget;
class CRoomManagerTeamWidget;
class CRoomUsersListWidget;
class CShowTipsAirDlg;
class IPromptRunner;
class MyMenu;
class MyPushButton;
class QAction;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;
class ZqRoomBaseInfo;

namespace ZqBrimle {

/** @brief Timing of the room window; tests shorten it. */
struct MainWindowTimings
{
    int pubTalkRotateMs = 10000; ///< the last notices take turns this often
    int pubTalkDropMs = 500;     ///< the drop-in of the next notice
    MainwindowBllTimings bll;
    RecommendPlainTimings recommend;
};

/**
 * @brief The room window of ZqBrimle, 1100 x 760, inside the outer window:
 * the title bar (room picture, name, level, public notice, help, minimise,
 * close), the panels of the room in three columns, and the bottom bar with
 * the system menu by the user's role. It rotates the last three public
 * notices, shows a one-time help hint, starts the leave flow and keeps the
 * open administration dialogs.
 *
 * It is also where the room's parts meet: the room logic, the panels and the
 * dialogs call its operations, which update the member data (MainwindowBll)
 * and pass the change on to every panel concerned. A missing panel, dialog
 * or logic object is skipped.
 *
 * Menus and modal dialogs run through the prompt runner, so the window is
 * driven without nested event loops in tests.
 */
class MainWindow : public CBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 760;
    static constexpr int kTitleWidth = 115; ///< a longer room name is elided
    // Kinds of the open-dialog map.
    static constexpr int kDlgRoomInfo = 0;
    static constexpr int kDlgModRoomInfo = 1;
    static constexpr int kDlgChangeRoomPic = 2;
    static constexpr int kDlgManagerLimits = 4;
    // Entries of the system menu, in creation order.
    enum MenuEntry
    {
        kLookRoomInfo,
        kAlterOwnCard,
        kChangeIcon,
        kInviteFriends,
        kRoomManager,
        kUpgradeRoom,
        kTranRoom,
        kExtendRoom,
        kExitRoom,
        kBanAll,
        kBanMembers,
        kBanPlanners,
        kBanPromoters,
        kBanManagers,
        kAutoRecv,
        kRecvAndPro,
        kOnlyShowNum,
        kShieldMsg,
        kMenuEntries
    };

    MainWindow(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
               const MainWindowTimings &timings = MainWindowTimings());
    ~MainWindow() override;

    // ---- reaching the window and the open dialogs ----
    /** @brief Stores this window, its room chat and its magic faces in g_UiPointers. */
    void RegisterUiPointers();
    void InsertOpenDlg(int kind, QWidget *dialog);
    void RemoveOpenDlg(int kind);
    /** @brief The open dialog of @p kind; null when none or when it was deleted without being removed. */
    QWidget *OpenDlg(int kind) const;

    // ---- member data ----
    const QHash<QString, CRoomUserBaseInfo> *GetRoomUserHash() const;
    /** @brief The member's record, or a default one (role and state 2) for an unknown id. */
    CRoomUserBaseInfo GetRoomUserInfo(const QString &userId) const;
    int GetOnlineUserNum() const;
    int GetAllUserNum() const;
    void SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, const bool &replace);
    void SaveRoomUserInfoToMainHash(const QString &id, const CRoomUserBaseInfo &record, bool replace);
    /** @brief A details entry: a held member takes it; one no longer held is not brought back. */
    void SaveRoomUserDetails(const CRoomUserBaseInfo &record);
    void GetNeedUpdateUserIds(QStringList &ids) const;
    void AddRoomUser(const CRoomUserBaseInfo &record);
    void RemoveRoomUser(const QString &id);
    void RemoveUserRow(const QString &id);
    void RemoveTeamUser(const QString &id);
    void RemoveCurUserFromUI(const QString &id);
    void RemoveNothingnessDataFromUserList();
    void SynchronizateUserListAndManagerTeamData();
    void RefreshMemberPanels();
    void UpdateUserState(const QString &id, int state);
    void AlterRoomUserCardResp(const QString &id, const QString &card, const QString &version);

    // ---- roles ----
    void ApplyUserRole(const QString &id, int role);
    void UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record);
    void SetOwnRole(int role);
    void UpdateUserRoleUI(const QString &id, const int &role);
    void HostTransferred(const QString &oldHost, const QString &newHost);
    void SetHostVipRecommendUi(int role);
    void RefreshRoleButtons();

    // ---- speaking bans ----
    bool RoleSpeakState(int role) const;
    bool GetRoleSpeakState(int role, bool &banned) const;
    bool GetMemberItemFlag(const QString &id) const;
    void HandleBanSpeakNotice(int state, const QString &targetId, int roleKind, const QString &sourceId);
    void OnSpeakStateChanged(const QString &id, int state, int roleKind);
    void ApplyRoleSpeakState(int roleKind, int state);
    /** @brief "禁言%1" when @p allowed, else "解禁%1"; the inverse of @p allowed, false for a null entry. */
    bool SetCurActionText(QAction *entry, const QString &roleWord, bool allowed);
    void SendShiledUserMsg(const QString &id, bool shield);
    void SetTeamUserShield(bool shield, const QString &id);

    // ---- room information and notices ----
    void RoomNameChanged();
    void RoomPictureChanged();
    /** @brief Redraws the room picture wherever it shows; an open picture chooser stays. */
    void RefreshRoomPicture();
    void RoomInfoChanged();
    void OnPubTalkNotify(const QString &text);
    void ShowTipsAir(const QString &text);
    void ShowPromptInfo(const QString &title, const QString &text);

    // ---- media and applications ----
    void LoadRoomFlash(int lottery, int flash);
    void ForwardFlashKey(bool isKeyO);
    void ConnectRoomHost();
    QString GetRecommendAppInfo(int type, int id) const;
    /** @brief Every catalogue entry of every kind, by plan id. */
    void GetRecommendPlanMap(QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans) const;
    void NotifyPlanDlgExit();

    /** @brief The system menu as ShowSysMainMenu shows it; the caller owns it. */
    MyMenu *BuildSysMainMenu();
    /** @brief The room picture in the title bar again. */
    void SetBrimmleIcon();
    /** @brief Runs the room information dialog in @p mode after its @p entry (CSetRoomInfoDlg::Entry),
     * registered as kind 0. */
    void RunRoomInfoDlg(int mode, int entry);

    /** @brief Notice timings from the next start of the rotation or the first drop-in on. */
    void SetTimings(const MainWindowTimings &timings) { m_timings = timings; }
    MainwindowBll *GetBll() const { return m_bll; }
    /** @brief The room record and prompt runner the window's dialogs work with. */
    ZqRoomBaseInfo &RoomRecord() const { return m_info; }
    IPromptRunner &Prompts() const { return m_prompts; }
    QAction *MenuAction(MenuEntry entry) const { return m_actions[entry]; }
    CShowPubTalk &PubTalk() { return m_pubTalk; }
    QStringList PubTalkList() const { return m_pubTalks; }
    int PubTalkIndex() const { return m_pubTalkIndex; }
    QTimer *PubTalkTimer() const { return m_pubTalkTimer; }
    QPropertyAnimation *PubTalkAnimation() const { return m_pubTalkAnimation; }
    CExitRoomDlg *ExitRoomDlg() const;
    CShowTipsAirDlg *TipsAirDlg() const { return m_tipsAir; }
    QLabel *HelpLabel() const { return m_labHelp; }
    /** @brief The marker file of the help hint. */
    QString HelpMarkerPath() const;
    /** @brief The page the help hint opens. */
    static QString HelpUrl();

    CRecommendPlainWidget *RecommendPlain() const { return m_recommend; }
    CMagicFaceWidget *MagicFace() const { return m_magicFace; }
    CFlashWinVideoWidget *FlashVideo() const { return m_flash; }
    CRoomChatWidget *RoomChat() const { return m_roomChat; }
    CRoomInfoWidget *RoomInfo() const { return m_roomInfo; }
    CRoomManagerTeamWidget *ManagerTeam() const { return m_managerTeam; }
    CRoomUsersListWidget *UsersList() const { return m_usersList; }
    CMainBottomWidget *BottomBar() const { return m_bottom; }

signals:
    void CloseClient();
    void MinClient();

public slots:
    void ShowSysMainMenu();
    void LookAndAlterRoomInfo();
    void AlterOwnRoomCard();
    void ChangeRoomIcon();
    void InviteUserJionRoom();
    void RoomManager();
    void UpgradeRoom();
    void TranRoom();
    void ExtendRoom();
    void ExitRoom();
    void AutoRecv();
    void RecvAndPro();
    void OnlyShowNum();
    void ShileRoomMsg();
    void SetHelpLabIsShow();
    void HideLabHelp();
    void HostDissTheRoom(int roomId);
    void HostAssignmentTheRoom(int roomId);
    void HostCloseUI();
    void ProhibitAllUser();
    void ProhibitRoomMen();
    void ProhibitPlaner();
    void ProhibitExtener();
    void ProhibitAdminer();
    void PubTalkdAnimation();
    void PubTalkSaveMsg(const QStringList &talks);
    void SaveSendPubTalkList();
    void ShowPubTalk();
    void CloseBrimle();
    void SetPubTalkSollAnimation();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateWidgets();
    void CreateActions();
    void BuildLayout();
    void ShowNextPubTalk();
    void ShowHelpLabel();
    void RunPrompt(const QString &title, const QString &text);
    void ApplyOwnInputState(int state, int roleKind);
    void SetTitleText(bool elide);
    /** @brief The open room information dialog (kind 0), when it is one. */
    template <typename T> T *OpenDlgAs(int kind) const;

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    MainWindowTimings m_timings;
    // Guarded: the logic object is the window's first child and so the first to go when the
    // children are deleted; a panel reading the member data after that gets the empty answers.
    QPointer<MainwindowBll> m_bll;

    CHeadPicLabel *m_roomPicture = nullptr;
    CShowPubTalk m_pubTalk;
    CMyLabelType *m_title = nullptr;
    QLabel *m_level = nullptr;
    QLabel *m_pubTalkIcon = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnClose = nullptr;
    MyPushButton *m_btnHelp = nullptr;
    QLabel *m_labHelp = nullptr;
    CMyLabelType *m_helpLink = nullptr;
    QPushButton *m_btnSysMenu = nullptr;
    QWidget *m_topWidget = nullptr;
    QWidget *m_midWidget = nullptr;
    QWidget *m_bottomWidget = nullptr;
    QWidget *m_titleBox = nullptr;
    QLabel *m_hLine = nullptr;

    CRecommendPlainWidget *m_recommend = nullptr;
    CMagicFaceWidget *m_magicFace = nullptr;
    CFlashWinVideoWidget *m_flash = nullptr;
    CRoomChatWidget *m_roomChat = nullptr;
    CRoomInfoWidget *m_roomInfo = nullptr;
    CRoomManagerTeamWidget *m_managerTeam = nullptr;
    CRoomUsersListWidget *m_usersList = nullptr;
    CMainBottomWidget *m_bottom = nullptr;

    QAction *m_actions[kMenuEntries] = {};
    /** Guarded: a dialog deleted without RemoveOpenDlg reads as absent, never as a dangling pointer. */
    QHash<int, QPointer<QWidget>> m_openDlgs;
    QPointer<CExitRoomDlg> m_exitRoomDlg;
    CShowTipsAirDlg *m_tipsAir = nullptr;

    QStringList m_pubTalks;
    int m_pubTalkIndex = 0;
    QTimer *m_pubTalkTimer = nullptr;
    QPropertyAnimation *m_pubTalkAnimation = nullptr;
};

} // namespace ZqBrimle
