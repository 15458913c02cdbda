#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

#include "core/croomuserbaseinfo.h"

#include <QMap>

class QLabel;
class QListWidget;
class QListWidgetItem;

/**
 * @brief The room's member list (right column, takes the rest of its
 * height): the heading "Brimle会员" with the counter "(online/total)" and
 * one plain row per member id. A placeholder until its owner brings the
 * painted rows, sorting and menus: it keeps the rows, the counter and the ban
 * states the room window sets, and records every call.
 *
 * The counts are the main room window's (its parent); without it the
 * counter shows 0 of 1.
 */
class CRoomUsersListWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 249;
    /** @brief Item data role of a row's user id. */
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit CRoomUsersListWidget(QWidget *parent = nullptr);
    ~CRoomUsersListWidget() override;

    void AddUserRowAndSort(const CRoomUserBaseInfo &user);
    void RemoveUserRow(const QString &id);
    void RefreshUserList();
    void UpdateUserState(const QString &id, int state);
    void UpdateUserRole(const QString &id, int role);
    void SetShowUserId(const QString &id, int role);
    void SetAllShowUserId(bool shown);
    void UpdateManageBtnByRole();
    void SetUserShowName(const QString &id, const QString &name);
    void UpdateSpeakState(const QString &id, int state, int roleKind);
    /** @brief Members of @p roleKind (0 all) may not speak when @p banned. */
    void SetRoleSpeakState(int roleKind, bool banned);
    /** @brief The banned flag of @p roleKind into @p banned; false for an unknown kind. */
    bool GetRoleSpeakState(int roleKind, bool &banned) const;
    bool GetUserBanned(const QString &id) const;
    void RightMenuBanAllUser();
    void RightMenuBanMember();
    void RightMenuBanPlaner();
    void RightMenuBanExtender();
    void RightMenuBanAdminer();
    /** @brief "(online/total)" from the room window's counts. */
    void UpdateUserCount();

    QString CounterText() const;
    QStringList RowIds() const;

private:
    QListWidgetItem *Row(const QString &id) const;
    void AddUserRow(const QString &id);

    QLabel *m_counter = nullptr;
    QListWidget *m_list = nullptr;
    QMap<int, bool> m_roleBanned;
    QMap<QString, bool> m_userBanned;
};
