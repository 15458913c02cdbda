#include "csetroominfodlg.h"

CSetRoomInfoDlg::CSetRoomInfoDlg(int mode, QWidget *parent) : CBaseDlg(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("CSetRoomInfoDlg"));
    setFixedSize(kWidth, kHeight);
}

CSetRoomInfoDlg::~CSetRoomInfoDlg() = default;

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
