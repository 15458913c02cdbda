#include "csetroominfodlg.h"

#include "cmodroominfodlg.h"
#include "csetroommanagerlimitsdlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/csetroominfobll.h"
#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kRoleMember = 2;

/** Runs @p dialog through the room window's prompt runner, recorded under @p kind; deletes what is left. */
template <typename Dialog> void RunRecorded(ZqBrimle::MainWindow &window, int kind, Dialog *created)
{
    QPointer<Dialog> dialog = created;
    window.InsertOpenDlg(kind, dialog);
    window.Prompts().RunDialog(*dialog);
    if (!dialog)
        return;
    if (window.OpenDlg(kind) == dialog)
        window.RemoveOpenDlg(kind);
    delete dialog.data();
}

} // namespace

CSetRoomInfoDlg::CSetRoomInfoDlg(int mode, QWidget *parent) : CBaseDlg(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("CSetRoomInfoDlg"));
    setFixedSize(kWidth, kHeight);
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (window)
        m_bll = new CSetRoomInfoBll(window->RoomRecord(), this, {BrimleMsgHandle::Instance()},
                                    FunctionModuleTimings{100, 1}, this);
    else
        qWarning().noquote() << "CSetRoomInfoBll Init Fail";

    auto *buttons = new QHBoxLayout(this);
    m_btnAlterRoomInfo = new QPushButton(QStringLiteral("修改资料"), this);
    m_btnAlterRoomInfo->setObjectName(QStringLiteral("btnAlterRoomInfo"));
    m_btnAlterRoomInfo->setFixedSize(96, 34);
    m_btnPeopleLimitsSet = new QPushButton(QStringLiteral("权限设置"), this);
    m_btnPeopleLimitsSet->setObjectName(QStringLiteral("btnPeopleLimitsSet"));
    buttons->addWidget(m_btnAlterRoomInfo);
    buttons->addWidget(m_btnPeopleLimitsSet);
    buttons->addStretch();
    // An ordinary member neither edits the room nor sees the permissions.
    const bool member = window && window->RoomRecord().GetUserRole() == kRoleMember;
    m_btnAlterRoomInfo->setVisible(!member);
    m_btnPeopleLimitsSet->setVisible(!member);
    connect(m_btnAlterRoomInfo, &QPushButton::clicked, this, &CSetRoomInfoDlg::AlterRoomInfo);
    connect(m_btnPeopleLimitsSet, &QPushButton::clicked, this, &CSetRoomInfoDlg::SetRoomLimit);
}

CSetRoomInfoDlg::~CSetRoomInfoDlg()
{
    if (m_bll)
        m_bll->DetachView();
}

void CSetRoomInfoDlg::UpdateSettedPage()
{
    Record("UpdateSettedPage");
}

void CSetRoomInfoDlg::SetUIClose()
{
    if (m_bll)
        m_bll->SendRoomSettingReq(m_bll->Identity(), m_bll->Visit(), m_bll->CardRule());
    close();
}

void CSetRoomInfoDlg::AlterRoomInfo()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    RunRecorded(*window, ZqBrimle::MainWindow::kDlgModRoomInfo,
                new CModRoomInfoDlg(window->RoomRecord(), window->Prompts(), nullptr));
}

void CSetRoomInfoDlg::SetRoomLimit()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    RunRecorded(*window, ZqBrimle::MainWindow::kDlgManagerLimits,
                new CSetRoomManagerLimitsDlg(window->RoomRecord(), window->Prompts(), nullptr));
}

void CSetRoomInfoDlg::GotoHomePage()
{
    m_page = kHomePage;
    Record("GotoHomePage");
}

void CSetRoomInfoDlg::ShowMemberPage()
{
    m_page = kMemberPage;
    Record("ShowMemberPage");
}

void CSetRoomInfoDlg::ShowLevelPage()
{
    m_page = kLevelPage;
    Record("ShowLevelPage");
}

void CSetRoomInfoDlg::ShowOwnCardPage()
{
    m_page = kOwnCardPage;
    Record("ShowOwnCardPage");
}

void CSetRoomInfoDlg::UpdateUserRole(const QString &id, int role)
{
    Record("UpdateUserRole", id, role);
}

void CSetRoomInfoDlg::UpdateHostTransfer(const QString &oldHost, const QString &newHost)
{
    Record("UpdateHostTransfer", oldHost, newHost);
}

void CSetRoomInfoDlg::UpdateMemberCard(const QString &id, const QString &card)
{
    Record("UpdateMemberCard", id, card);
}

void CSetRoomInfoDlg::RemoveMember(const QString &id)
{
    Record("RemoveMember", id);
}

void CSetRoomInfoDlg::UpdateRoomName()
{
    Record("UpdateRoomName");
}

void CSetRoomInfoDlg::SetBrimmleIcon()
{
    Record("SetBrimmleIcon");
}

void CSetRoomInfoDlg::SetHostControlShown(int role)
{
    Record("SetHostControlShown", role);
}

void CSetRoomInfoDlg::SetViewRole(int role)
{
    Record("SetViewRole", role);
}
