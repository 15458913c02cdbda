#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

#include "core/croomuserbaseinfo.h"
#include <QHash>

/**
 * @brief The room's manager team (right column, under the room information).
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CRoomManagerTeamWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 249;
    static constexpr int kHeight = 162;

    explicit CRoomManagerTeamWidget(QWidget *parent = nullptr);
    ~CRoomManagerTeamWidget() override;

    void RemoveTeamUser(const QString &id);
    void SynchronizeTeamData(const QHash<QString, CRoomUserBaseInfo> &users);
    void RefreshTeamList();
    void UpdateTeamUserState(const QString &id, int state);
    void UpdateTeamUserCard(const QString &id, const QString &card);
    void ChangeUserRole(const QString &id, int role);
    void UpdateByRole();
    void SetTeamSpeakState(int state, int roleKind, const QString &id);
    void SetTeamUserShield(bool shield, const QString &id);
};
