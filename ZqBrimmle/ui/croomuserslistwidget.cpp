#include "croomuserslistwidget.h"

#include "mainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CRoomUsersListWidget::CRoomUsersListWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("RoomUsersListWidget"));
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopWid"));
    top->setFixedHeight(40);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setSpacing(4);
    topLayout->setContentsMargins(12, 0, 17, 0);
    auto *heading = new QLabel(QStringLiteral("Brimle会员"), top);
    heading->setObjectName(QStringLiteral("labUserLstName"));
    topLayout->addWidget(heading);
    m_counter = new QLabel(QStringLiteral("(0/0)"), top);
    m_counter->setObjectName(QStringLiteral("labUserNum"));
    topLayout->addWidget(m_counter);
    topLayout->addStretch();
    layout->addWidget(top);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("UserListWidget"));
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list, 1);
}

CRoomUsersListWidget::~CRoomUsersListWidget() = default;

QListWidgetItem *CRoomUsersListWidget::Row(const QString &id) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kIdRole).toString() == id)
            return m_list->item(i);
    return nullptr;
}

void CRoomUsersListWidget::AddUserRow(const QString &id)
{
    if (id.isEmpty() || Row(id))
        return;
    auto *item = new QListWidgetItem(id, m_list);
    item->setData(kIdRole, id);
}

void CRoomUsersListWidget::AddUserRowAndSort(const CRoomUserBaseInfo &user)
{
    Record("AddUserRowAndSort", user.userId);
    AddUserRow(user.userId);
    UpdateUserCount();
}

void CRoomUsersListWidget::RemoveUserRow(const QString &id)
{
    Record("RemoveUserRow", id);
    delete Row(id);
    UpdateUserCount();
}

void CRoomUsersListWidget::RefreshUserList()
{
    Record("RefreshUserList");
    if (auto *window = qobject_cast<ZqBrimle::MainWindow *>(parentWidget())) {
        const QHash<QString, CRoomUserBaseInfo> *users = window->GetRoomUserHash();
        for (auto it = users->cbegin(); it != users->cend(); ++it)
            AddUserRow(it.key());
    }
    UpdateUserCount();
}

void CRoomUsersListWidget::UpdateUserState(const QString &id, int state)
{
    Record("UpdateUserState", id, state);
    if (Row(id))
        UpdateUserCount();
}

void CRoomUsersListWidget::UpdateUserRole(const QString &id, int role)
{
    Record("UpdateUserRole", id, role);
}

void CRoomUsersListWidget::SetShowUserId(const QString &id, int role)
{
    Record("SetShowUserId", id, role);
}

void CRoomUsersListWidget::SetAllShowUserId(bool shown)
{
    Record("SetAllShowUserId", shown);
}

void CRoomUsersListWidget::UpdateManageBtnByRole()
{
    Record("UpdateManageBtnByRole");
}

void CRoomUsersListWidget::SetUserShowName(const QString &id, const QString &name)
{
    Record("SetUserShowName", id, name);
    if (QListWidgetItem *item = Row(id))
        item->setText(name.isEmpty() ? id : name);
}

void CRoomUsersListWidget::UpdateSpeakState(const QString &id, int state, int roleKind)
{
    Record("UpdateSpeakState", id, state, roleKind);
    if (!id.isEmpty())
        m_userBanned.insert(id, state == 0);
}

void CRoomUsersListWidget::SetRoleSpeakState(int roleKind, bool banned)
{
    Record("SetRoleSpeakState", roleKind, banned);
    m_roleBanned.insert(roleKind, banned);
}

bool CRoomUsersListWidget::GetRoleSpeakState(int roleKind, bool &banned) const
{
    if (roleKind < 0 || roleKind > 4)
        return false;
    banned = m_roleBanned.value(roleKind, false);
    return true;
}

bool CRoomUsersListWidget::GetUserBanned(const QString &id) const
{
    return m_userBanned.value(id, false);
}

void CRoomUsersListWidget::RightMenuBanAllUser()
{
    Record("RightMenuBanAllUser");
}

void CRoomUsersListWidget::RightMenuBanMember()
{
    Record("RightMenuBanMember");
}

void CRoomUsersListWidget::RightMenuBanPlaner()
{
    Record("RightMenuBanPlaner");
}

void CRoomUsersListWidget::RightMenuBanExtender()
{
    Record("RightMenuBanExtender");
}

void CRoomUsersListWidget::RightMenuBanAdminer()
{
    Record("RightMenuBanAdminer");
}

void CRoomUsersListWidget::UpdateUserCount()
{
    int online = 0;
    int all = 0;
    if (auto *window = qobject_cast<ZqBrimle::MainWindow *>(parentWidget())) {
        online = window->GetOnlineUserNum();
        all = window->GetAllUserNum();
    }
    m_counter->setText(QStringLiteral("(%1/%2)").arg(qMax(online, 0)).arg(all > 0 ? all : 1));
}

QString CRoomUsersListWidget::CounterText() const
{
    return m_counter->text();
}

QStringList CRoomUsersListWidget::RowIds() const
{
    QStringList ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(kIdRole).toString();
    return ids;
}
