#pragma once

#include "core/croomuserbaseinfo.h"

#include <QStringList>
#include <QWidget>

class IPromptRunner;
class MainwindowBll;
class QLabel;
class ZqRoomBaseInfo;

/**
 * @brief The main room window inside the outer window. For now a title bar
 * with the room's picture and name and the minimise and close buttons, the
 * room's identity below it, and the operations the outer window hands over
 * to; the chat, member and notice panels join it later. Every hand-over is
 * also noted in Calls(), one line each.
 */
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    MainWindow(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr);
    ~MainWindow() override;

    /** @brief Records the window's panels for the rest of the program (none yet). */
    void RegisterUiPointers();
    /** @brief A member's role changed. */
    void UpdateUserRoleUI(const QString &targetId, int role);
    /** @brief The host role went from @p sourceId to @p targetId. */
    void HostTransferred(const QString &sourceId, const QString &targetId);
    /** @brief The member's record; an empty one with the id for an unknown member. */
    CRoomUserBaseInfo GetRoomUserInfo(const QString &userId) const;
    /** @brief Adds or replaces a member's record. */
    void SetRoomUserInfo(const CRoomUserBaseInfo &user);
    /** @brief A plain notice: a modal prompt of kind 6. */
    void ShowPromptInfo(const QString &title, const QString &text);
    /** @brief Passes an Alt key on to the video panel (on for Alt+O). */
    void ForwardFlashKey(bool enabled);
    /** @brief Shows the room's current name. */
    void RefreshRoomName();

    // What the room logic hands on; each call is noted in Calls().
    void RefreshMemberPanels();
    void RoomInfoChanged();
    void RoomNameChanged();
    void RoomPictureChanged();
    void OnSpeakStateChanged(const QString &targetId, int enableSpeak, int role);
    void PubTalkSaveMsg(const QStringList &talks);
    void RefreshRoleButtons();
    void RemoveCurUserFromUI(const QString &userId);
    void AlterRoomUserCardResp(const QString &userId, const QString &card, const QString &version);
    void LoadRoomFlash(quint32 lotteryId, quint32 flashId);
    void HandleBanSpeakNotice(int enableSpeak, const QString &targetId, int role, const QString &sourceId);
    void OnPubTalkNotify(const QString &talk);
    void ShowTipsAir(const QString &tips);
    void UpdateUserState(const QString &userId, int state);
    void AddRoomUser(const CRoomUserBaseInfo &user);
    /** @brief Closes the room client: emits CloseClient(). */
    void CloseBrimle();

    QStringList Calls() const { return m_calls; }
    /** @brief The window's logic: the room's members and counts. */
    MainwindowBll *GetBll() const { return m_bll; }

signals:
    void CloseClient();
    void MinClient();

private:
    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    MainwindowBll *m_bll = nullptr; ///< a child; created first, lives as long as the window
    QLabel *m_roomName = nullptr;
    QLabel *m_roomInfo = nullptr;
    QStringList m_calls;
};
