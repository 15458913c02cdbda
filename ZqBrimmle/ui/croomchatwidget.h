#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

#include <QSet>

/**
 * @brief The room chat (centre column, under the Flash panel). A placeholder
 * until its owner fills it in: it keeps the states the room window sets
 * (manager send button, muted input, shielded persons) and records the calls.
 */
class CRoomChatWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 597;
    static constexpr int kHeight = 332;

    explicit CRoomChatWidget(QWidget *parent = nullptr);
    ~CRoomChatWidget() override;

    void SetManagerSendVisible(bool visible);
    /** @brief Mutes the input: @p kind 0 banned by the host, any other value by the managers. */
    void SetInputForbidden(int kind);
    void SetInputAllowed();
    void ShowSpeakStateNotice(bool banned, int roleKind);
    /** @brief Adds @p id to the shielded persons with @p shield, removes it otherwise. */
    void SetShieldPerson(const QString &id, bool shield);

    bool ManagerSendVisible() const { return m_managerSend; }
    bool InputForbidden() const { return m_inputForbidden; }
    QSet<QString> ShieldedPersons() const { return m_shielded; }

private:
    bool m_managerSend = false;
    bool m_inputForbidden = false;
    QSet<QString> m_shielded;
};
