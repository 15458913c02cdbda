#include "croommanagerteamwidget.h"

CRoomManagerTeamWidget::CRoomManagerTeamWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("RoomManagerTeamWidget"));
    setFixedSize(kWidth, kHeight);
}

CRoomManagerTeamWidget::~CRoomManagerTeamWidget() = default;

void CRoomManagerTeamWidget::RemoveTeamUser(const QString &id)
{
    Record("RemoveTeamUser", id);
}

void CRoomManagerTeamWidget::SynchronizeTeamData(const QHash<QString, CRoomUserBaseInfo> &users)
{
    Record("SynchronizeTeamData", users.size());
}

void CRoomManagerTeamWidget::RefreshTeamList()
{
    Record("RefreshTeamList");
}

void CRoomManagerTeamWidget::UpdateTeamUserState(const QString &id, int state)
{
    Record("UpdateTeamUserState", id, state);
}

void CRoomManagerTeamWidget::UpdateTeamUserCard(const QString &id, const QString &card)
{
    Record("UpdateTeamUserCard", id, card);
}

void CRoomManagerTeamWidget::ChangeUserRole(const QString &id, int role)
{
    Record("ChangeUserRole", id, role);
}

void CRoomManagerTeamWidget::UpdateByRole()
{
    Record("UpdateByRole");
}

void CRoomManagerTeamWidget::SetTeamSpeakState(int state, int roleKind, const QString &id)
{
    Record("SetTeamSpeakState", state, roleKind, id);
}

void CRoomManagerTeamWidget::SetTeamUserShield(bool shield, const QString &id)
{
    Record("SetTeamUserShield", shield, id);
}
