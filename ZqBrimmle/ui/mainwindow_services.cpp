// The operations the room logic, the panels and the dialogs call on the room
// window: each updates the member data, then every panel concerned; a
// missing panel, dialog or logic object is skipped.
#include "mainwindow.h"

#include "cchangeroompicdlg.h"
#include "cflashwinvideowidget.h"
#include "cmagicfacewidget.h"
#include "cmainbottomwidget.h"
#include "cmodroominfodlg.h"
#include "crecommendplainwidget.h"
#include "croomchatwidget.h"
#include "croominfowidget.h"
#include "croommanagerteamwidget.h"
#include "croomuserslistwidget.h"
#include "csetroominfodlg.h"
#include "cshowtipsairdlg.h"
#include "ipromptrunner.h"
#include "uipointers.h"

#include "core/cbuildmsgtosever.h"
#include "core/functionmoduleid.h"
#include "core/zqroombaseinfo.h"

#include <QAction>
#include <QDebug>
#include <QLabel>

// Carries room events from the logic object to the screen. A member edit such as a new card goes
// to m_bll, then to the team panel, the users list and the open room information dialog, which
// OpenDlgAs finds by its kind in m_openDlgs. Role changes share ApplyUserRole, and the own role is
// read from m_info, so that record has to be current before the role refreshes run. Speaking bans
// split in HandleBanSpeakNotice: OnSpeakStateChanged updates the menu and the lists,
// ApplyOwnInputState the user's own input.
UiPointers g_UiPointers;

namespace ZqBrimle {

namespace {

// These are member roles. The role kinds of the speaking bans use 0 for everyone, so kRoleHost
// does not fit there.
constexpr int kRoleHost = 0;
constexpr int kRoleMember = 2;

} // namespace

// The result is null both for an empty slot and for a dialog of another class, so one test at the
// caller covers both.
template <typename T> T *MainWindow::OpenDlgAs(int kind) const
{
    return qobject_cast<T *>(OpenDlg(kind));
}

// ---- reaching the window and the open dialogs ----------------------------

void MainWindow::RegisterUiPointers()
{
    // The pointers are taken as they are now; a panel that is created or replaced later needs
    // another call.
    g_UiPointers.pMainWindow = this;
    g_UiPointers.pRoomChatWidget = m_roomChat;
    g_UiPointers.pMagicFaceWidget = m_magicFace;
}

void MainWindow::InsertOpenDlg(int kind, QWidget *dialog)
{
    // A second dialog of the same kind replaces the first entry. The map does not own the dialog
    // and will not delete it.
    m_openDlgs.insert(kind, dialog);
}

void MainWindow::RemoveOpenDlg(int kind)
{
    // Only the entry goes; the dialog itself is neither closed nor deleted.
    m_openDlgs.remove(kind);
}

QWidget *MainWindow::OpenDlg(int kind) const
{
    return m_openDlgs.value(kind).data();
}

// ---- member data ---------------------------------------------------------

const QHash<QString, CRoomUserBaseInfo> *MainWindow::GetRoomUserHash() const
{
    // The static empty hash keeps the returned pointer non-null even without a logic object, so
    // callers can iterate without a check.
    static const QHash<QString, CRoomUserBaseInfo> none;
    return m_bll ? &m_bll->GetRoomUserHash() : &none;
}

CRoomUserBaseInfo MainWindow::GetRoomUserInfo(const QString &userId) const
{
    if (!m_bll)
        return CRoomUserBaseInfo();
    // The caller gets a copy; changing it does not touch the member data.
    return m_bll->GetRoomUserHash().value(userId, CRoomUserBaseInfo());
}

int MainWindow::GetOnlineUserNum() const
{
    return m_bll ? m_bll->GetOnlineUserNum() : 0;
}

int MainWindow::GetAllUserNum() const
{
    return m_bll ? m_bll->GetAllUserNum() : 0;
}

void MainWindow::SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, const bool &replace)
{
    if (m_bll)
        m_bll->AddRoomUserFromIdList(record, replace);
}

void MainWindow::SaveRoomUserInfoToMainHash(const QString &id, const CRoomUserBaseInfo &record, bool replace)
{
    if (m_bll)
        m_bll->AddOrUpdateRoomUser(id, record, replace);
}

void MainWindow::SaveRoomUserDetails(const CRoomUserBaseInfo &record)
{
    if (m_bll)
        m_bll->UpdateRoomUserDetails(record.userId, record);
}

void MainWindow::GetNeedUpdateUserIds(QStringList &ids) const
{
    if (m_bll)
        m_bll->GetNeedUpdateUserIds(ids);
}

void MainWindow::AddRoomUser(const CRoomUserBaseInfo &record)
{
    // The record is stored before the row is added. Without a logic object the row still appears.
    if (m_bll)
        m_bll->AddOrUpdateRoomUser(record.userId, record, true);
    if (m_usersList)
        m_usersList->AddUserRowAndSort(record);
}

void MainWindow::RemoveRoomUser(const QString &id)
{
    // Only the record goes here. The rows stay until RemoveUserRow and RemoveTeamUser run;
    // RemoveCurUserFromUI does all of it.
    if (m_bll)
        m_bll->RemoveRoomUser(id);
}

void MainWindow::RemoveUserRow(const QString &id)
{
    if (m_usersList)
        m_usersList->RemoveUserRow(id);
}

void MainWindow::RemoveTeamUser(const QString &id)
{
    if (m_managerTeam)
        m_managerTeam->RemoveTeamUser(id);
}

void MainWindow::RemoveCurUserFromUI(const QString &id)
{
    if (m_bll)
        m_bll->RemoveRoomUser(id);
    RemoveTeamUser(id);
    RemoveUserRow(id);
    // The dialog is often simply not open; that ends in a log line and the removal above still
    // stands.
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo))
        dialog->RemoveSpecificUser(id);
    else
        qWarning() << "CModRoomInfoDlg prt is null";
}

void MainWindow::RemoveNothingnessDataFromUserList()
{
    // All three are required before anything is removed, so the records and both panels change
    // together or not at all.
    if (!m_bll || !m_managerTeam || !m_usersList) {
        qWarning() << "parent prt is nullprt";
        return;
    }
    // The ids are held in a list of their own, because the loop removes records from the data they
    // were taken from.
    const QStringList ids = m_bll->GetUnconfirmedIds();
    for (const QString &id : ids) {
        m_bll->RemoveRoomUser(id);
        m_managerTeam->RemoveTeamUser(id);
    }
    // The users list drops all the rows in one call after the loop, while the team panel is told
    // id by id.
    m_usersList->RemoveUserRows(ids);
}

void MainWindow::SynchronizateUserListAndManagerTeamData()
{
    if (!m_managerTeam || !m_bll) {
        qWarning() << "parent prt is nullprt";
        return;
    }
    m_managerTeam->SynchronizeTeamData(m_bll->GetRoomUserHash());
}

void MainWindow::RefreshMemberPanels()
{
    // The team data is matched to the member data first, so that RefreshTeamList below draws the
    // current team.
    SynchronizateUserListAndManagerTeamData();
    if (m_usersList)
        m_usersList->RefreshUserList(false);
    if (m_managerTeam)
        m_managerTeam->RefreshTeamList();
}

void MainWindow::UpdateUserState(const QString &id, int state)
{
    // True from the logic object means nothing is left to do. Without a logic object the test
    // fails and the panels still take the state.
    if (m_bll && m_bll->UpdateRoomUserState(id, state))
        return; // no change, or no such member
    if (m_managerTeam)
        m_managerTeam->UpdateTeamUserState(id, state);
    if (m_usersList)
        m_usersList->UpdateUserState(id, state);
}

void MainWindow::AlterRoomUserCardResp(const QString &id, const QString &card, const QString &version)
{
    // The version is kept with the member data only; the panels and the dialog take just the card.
    if (m_bll)
        m_bll->UpdateRoomUserCard(id, card, version);
    if (m_managerTeam)
        m_managerTeam->UpdateTeamUserCard(id, card);
    if (m_usersList)
        m_usersList->SetUserShowName(id, card);
    // The room information panel is concerned only when the changed card is the user's own.
    if (id == m_info.GetUserZqId() && m_roomInfo)
        m_roomInfo->UpdateRoomName();
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo))
        dialog->UpdateUserCard(id, card);
    else
        qWarning() << "CSetRoomInfoDlg prt is null";
}

// ---- roles ---------------------------------------------------------------

void MainWindow::ApplyUserRole(const QString &id, int role)
{
    if (!m_bll)
        return;
    // The record changes before the rows. Without a logic object the method has already returned,
    // so the list never shows a role that was not stored.
    m_bll->UpdateRoomUserRole(id, role);
    if (!m_usersList)
        return;
    m_usersList->UpdateUserRole(id, role);
    m_usersList->SetShowUserId(id, role);
    // A change of the own role affects every row: role 2 turns the id display off for all, any
    // other role, such as 3, turns it on.
    if (id == m_info.GetUserZqId())
        m_usersList->SetAllShowUserId(role != kRoleMember);
}

void MainWindow::UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record)
{
    if (!m_bll)
        return;
    // Unlike ApplyUserRole, this changes the role in the row but leaves the display of ids alone.
    if (m_usersList)
        m_usersList->UpdateUserRole(id, record.role);
    m_bll->SetRoomUserRecordRole(id, record);
}

void MainWindow::SetOwnRole(int role)
{
    // The button updates below are given no role, so the room record must hold the new one before
    // they run.
    m_info.SetUserRole(role);
    if (m_usersList)
        m_usersList->UpdateManageBtnByRole();
    if (m_bottom)
        m_bottom->SetBtnShowByRole();
    SetHostVipRecommendUi(role);
    // The room's video may have started before the own role was known.
    if (m_flash)
        m_flash->RefreshCurFlash();
}

void MainWindow::UpdateUserRoleUI(const QString &id, const int &role)
{
    // This does not write the own role to the room record; SetOwnRole does that.
    ApplyUserRole(id, role);
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo))
        dialog->UpdateUserRole(id, role);
    if (m_managerTeam) {
        m_managerTeam->ChangeUserRole(id, role);
        m_managerTeam->UpdateByRole();
    }
    RefreshRoleButtons();
    if (m_roomChat) {
        const int own = m_info.GetUserRole();
        // The user's own role decides here, not the role passed in: 2, 5 and 6 hide the manager
        // sending, while 0, 1, 3 and 4 show it.
        m_roomChat->SetManagerSendVisible(!(own == kRoleMember || own == 5 || own == 6));
    }
    if (m_flash)
        m_flash->RefreshCurFlash();
}

void MainWindow::HostTransferred(const QString &oldHost, const QString &newHost)
{
    // The room record names the new host before any panel is refreshed.
    m_info.SetHostZqId(newHost);
    // The old host steps down before the new one is raised, so the two do not hold role 0 at the
    // same time.
    ApplyUserRole(oldHost, kRoleMember);
    ApplyUserRole(newHost, kRoleHost);
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo)) {
        dialog->ApplyRoomTransfer(oldHost, newHost);
        dialog->UpdateUserRole(oldHost, kRoleMember);
        dialog->UpdateUserRole(newHost, kRoleHost);
        // Only the two people of the hand-over change roles; an onlooker keeps its own.
        const QString own = m_info.GetUserZqId();
        // The role is worked out from the ids: the old host gets 2, the new host 0, and anyone
        // else the role in the room record.
        const int ownRole = own == oldHost ? kRoleMember : own == newHost ? kRoleHost : m_info.GetUserRole();
        dialog->UpdateAlterInfoBtn(ownRole);
        dialog->SetOwnRole(ownRole);
    }
    if (m_managerTeam) {
        m_managerTeam->ChangeUserRole(oldHost, kRoleMember);
        m_managerTeam->ChangeUserRole(newHost, kRoleHost);
        m_managerTeam->UpdateByRole();
    }
    if (m_flash)
        m_flash->RefreshCurFlash();
    RefreshRoleButtons();
    SetHostVipRecommendUi(m_info.GetUserRole());
}

void MainWindow::SetHostVipRecommendUi(int role)
{
    // Both panels are needed; if one is missing, the other is left unchanged too.
    if (!m_recommend || !m_roomChat) {
        qWarning() << "SetHostVipRecommendUi failed!";
        return;
    }
    const bool host = role == kRoleHost;
    // Role 3, for example, gives host false and manages true: no host button, but manager sending
    // is visible.
    const bool manages = host || role == 1 || role == 3 || role == 4;
    m_recommend->ShowHostSetButton(host);
    m_roomChat->SetManagerSendVisible(manages);
}

void MainWindow::RefreshRoleButtons()
{
    if (m_usersList)
        m_usersList->UpdateManageBtnByRole();
    if (m_bottom)
        m_bottom->SetBtnShowByRole();
}

// ---- speaking bans -------------------------------------------------------

bool MainWindow::RoleSpeakState(int role) const
{
    // The start value is the answer when the list sets nothing, so false can also mean that no
    // state was found.
    bool banned = false;
    if (!m_usersList)
        return false;
    m_usersList->GetRoleSpeakState(role, banned);
    return banned;
}

bool MainWindow::GetRoleSpeakState(int role, bool &banned) const
{
    // Without a users list the caller's banned keeps its old value, so it should be initialised
    // before the call.
    return m_usersList ? m_usersList->GetRoleSpeakState(role, banned) : false;
}

bool MainWindow::GetMemberItemFlag(const QString &id) const
{
    return m_usersList ? m_usersList->GetUserBanned(id) : false;
}

void MainWindow::HandleBanSpeakNotice(int state, const QString &targetId, int roleKind,
                                      const QString &sourceId)
{
    Q_UNUSED(sourceId)
    const QString own = m_info.GetUserZqId();
    const int ownRole = m_info.GetUserRole();
    // For a role-wide notice the target is empty. A plain member passes the own id instead, so
    // OnSpeakStateChanged skips the menu texts; other roles pass the empty id and have them
    // updated.
    OnSpeakStateChanged(ownRole == kRoleMember ? own : targetId, state, roleKind);
    if (ownRole == kRoleHost)
        return; // the host is never silenced
    // A notice with a target concerns that one user. Everybody else stops here, without an input
    // change or a chat notice.
    if (!targetId.isEmpty()) {
        if (targetId == own)
            ApplyOwnInputState(state, roleKind);
        return;
    }
    // Kind 0 reaches every role that gets this far, other kinds only their own: kind 3 silences
    // role 3 but not role 4.
    if (roleKind == 0 || roleKind == ownRole) {
        ApplyOwnInputState(state, roleKind);
        if (m_roomChat)
            m_roomChat->ShowSpeakStateNotice(state == 0, roleKind);
    }
}

void MainWindow::ApplyOwnInputState(int state, int roleKind)
{
    // State 0 closes the chat input and state 1 opens it; clearing the flag in the second branch
    // frees the magic faces as well.
    bool banned = true;
    if (m_roomChat) {
        if (state == 0) {
            m_roomChat->SetInputForbidden(roleKind);
        } else if (state == 1) {
            m_roomChat->SetInputAllowed();
            banned = false;
        }
    }
    if (m_magicFace)
        m_magicFace->SetMagicFaceForbidden(banned);
}

void MainWindow::OnSpeakStateChanged(const QString &id, int state, int roleKind)
{
    // An empty id stands for a whole role group, and only then do the menu entries change. The
    // panels below are told in both cases.
    if (id.isEmpty())
        ApplyRoleSpeakState(roleKind, state);
    if (m_usersList)
        m_usersList->UpdateSpeakState(id, state, roleKind);
    if (m_managerTeam)
        m_managerTeam->SetTeamSpeakState(state, roleKind, id);
}

bool MainWindow::SetCurActionText(QAction *entry, const QString &roleWord, bool allowed)
{
    if (!entry) {
        qWarning() << "pAction is null";
        return false;
    }
    // The text offers the next step, not the present state: for "群员" it reads "禁言群员" while they
    // may speak and "解禁群员" while they are banned.
    entry->setText((allowed ? QStringLiteral("禁言%1") : QStringLiteral("解禁%1")).arg(roleWord));
    return !allowed;
}

void MainWindow::ApplyRoleSpeakState(int roleKind, int state)
{
    if (!m_usersList)
        return;
    // All five entries are checked before the first is touched, so the menu is never left half
    // updated.
    for (MenuEntry e : {kBanAll, kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
        if (!m_actions[e])
            return;
    // Only state 0 is a ban; any other value counts as allowed.
    const bool allowed = state != 0;
    const QString all = QStringLiteral("所有人"), managers = QStringLiteral("管理员"),
                  members = QStringLiteral("群员"), planners = QStringLiteral("计划员"),
                  promoters = QStringLiteral("推广员");
    switch (roleKind) {
    case 0:
        // While everyone is banned the single-role entries are greyed out, and lifting that ban
        // enables them again. Their texts follow below in the same pass.
        for (MenuEntry e : {kBanMembers, kBanPlanners, kBanManagers, kBanPromoters})
            m_actions[e]->setEnabled(allowed);
        SetCurActionText(m_actions[kBanAll], all, allowed);
        SetCurActionText(m_actions[kBanMembers], members, allowed);
        SetCurActionText(m_actions[kBanPlanners], planners, allowed);
        SetCurActionText(m_actions[kBanManagers], managers, allowed);
        SetCurActionText(m_actions[kBanPromoters], promoters, allowed);
        break;
    case 1:
        SetCurActionText(m_actions[kBanManagers], managers, allowed);
        break;
    case 2:
        SetCurActionText(m_actions[kBanMembers], members, allowed);
        break;
    case 3:
        SetCurActionText(m_actions[kBanPlanners], planners, allowed);
        break;
    case 4:
        SetCurActionText(m_actions[kBanPromoters], promoters, allowed);
        break;
    default:
        // An unknown kind leaves the menu as it is but is still passed to the users list.
        break;
    }
    // The list takes true for banned, the inverse of allowed. RoleSpeakState and GetRoleSpeakState
    // ask this same list.
    m_usersList->SetRoleSpeakState(roleKind, state == 0);
}

void MainWindow::SendShiledUserMsg(const QString &id, bool shield)
{
    if (!m_roomChat)
        return;
    if (shield)
        m_roomChat->AddScreenPerson(id);
    else
        m_roomChat->RemoveScreenPerson(id);
}

void MainWindow::SetTeamUserShield(bool shield, const QString &id)
{
    if (m_managerTeam)
        m_managerTeam->SetTeamUserShield(shield, id);
}

// ---- room information and notices ----------------------------------------

void MainWindow::RoomNameChanged()
{
    // An open editor is told first that its save is finished, then the panels and the title are
    // redrawn.
    if (auto *editor = OpenDlgAs<CModRoomInfoDlg>(kDlgModRoomInfo))
        editor->OnSaveFinished();
    if (m_roomInfo) {
        m_roomInfo->UpdateRoomIntro();
        m_roomInfo->UpdateRoomName();
        m_roomInfo->UpdateRoomLevel();
        m_roomInfo->UpdateRoomHeadPic();
    }
    SetTitleText(true);
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo))
        dialog->UpdateHomePageInfo();
}

void MainWindow::RoomPictureChanged()
{
    // A plain QWidget is enough for closing, so the chooser is not cast to its class.
    if (QWidget *chooser = OpenDlg(kDlgChangeRoomPic))
        chooser->close();
    RefreshRoomPicture();
}

void MainWindow::RefreshRoomPicture()
{
    SetBrimmleIcon();
    if (auto *dialog = OpenDlgAs<CSetRoomInfoDlg>(kDlgRoomInfo))
        dialog->SetBrimmleIcon();
    if (auto *editor = OpenDlgAs<CModRoomInfoDlg>(kDlgModRoomInfo))
        editor->RefreshRoomHeadPic();
    if (m_roomInfo)
        m_roomInfo->UpdateRoomHeadPic();
}

void MainWindow::RoomInfoChanged()
{
    // A refreshed room record is no answer to the user's picture choice: the chooser stays open.
    RefreshRoomPicture();
    // This also ends a pending save in an open room editor, since the name may have come with the
    // new record.
    RoomNameChanged();
    // The level picks the picture by number: level 3 loads lv3.png.
    m_level->setPixmap(QPixmap(QStringLiteral(":/image/PublicImage/lv%1.png").arg(m_info.GetRoomLevel())));
}

void MainWindow::OnPubTalkNotify(const QString &text)
{
    // The text must be in the room record first, because the two calls after it are given no text.
    m_info.SetNoticeText(text);
    SaveSendPubTalkList();
    ShowPubTalk();
}

void MainWindow::ShowTipsAir(const QString &text)
{
    // The tip window is created on first use, belongs to this window and is reused, so a new text
    // replaces the one on show.
    if (!m_tipsAir)
        m_tipsAir = new CShowTipsAirDlg(this);
    m_tipsAir->SetTipsText(text);
    m_tipsAir->show();
}

void MainWindow::ShowPromptInfo(const QString &title, const QString &text)
{
    m_prompts.ShowPrompt(title, text, 6);
}

// ---- media and applications ----------------------------------------------

void MainWindow::LoadRoomFlash(int lottery, int flash)
{
    if (m_flash)
        m_flash->LoadRoomFlash(lottery, flash);
}

void MainWindow::ForwardFlashKey(bool isKeyO)
{
    // The Flash panel takes the key as a log switch for its next start; nothing reloads.
    if (m_flash)
        m_flash->SetFlashLogEnabled(isKeyO);
}

void MainWindow::ConnectRoomHost()
{
    // The own id comes before the host's. Both are strings, so a swap would compile and reverse
    // the two sides.
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_MAINWINDOW, CBuildMsgToSever::kMsgChatWithUser,
                                           quint32(m_info.GetRoomId()), m_info.GetUserZqId(),
                                           m_info.GetHostZqId());
}

QString MainWindow::GetRecommendAppInfo(int type, int id) const
{
    return m_recommend ? m_recommend->GetAppUrl(type, id) : QString();
}

void MainWindow::GetRecommendPlanMap(QMap<unsigned long, BMQ_RecommendPlanInfo_PRO> &plans) const
{
    // The map is not cleared here, and without the panel it stays exactly as the caller passed it.
    if (m_recommend)
        m_recommend->GetAllAppMap(plans);
}

void MainWindow::NotifyPlanDlgExit()
{
    // The window keeps no plan state of its own; it only has the panel start its timer.
    if (m_recommend)
        m_recommend->StartGetPlanTimer();
}

} // namespace ZqBrimle
