#pragma once

#include "croomuserbaseinfo.h"

#include <QString>
#include <QStringList>

/**
 * @brief What the room logic hands its results to: the outer window and the
 * main room window behind it. The logic holds no widgets; the windows
 * implement this and read the room record themselves.
 */
class IBrimleRoomView
{
public:
    virtual ~IBrimleRoomView() = default;

    // ---- the outer window ----
    /** @brief A modal prompt titled "提示" of @p kind (2 warning, 3 success, 7 error). */
    virtual void ShowPrompt(const QString &text, int kind) = 0;
    /** @brief The outer window's icon: the room head picture @p picture. */
    virtual void SetRoomIcon(int picture) = 0;
    /** @brief The outer window's title and icon text. */
    virtual void SetRoomTitle(const QString &name) = 0;
    virtual void UpdateUICurUserRoleResp(const QString &sourceId, int role, const QString &targetId,
                                         const QString &roleName) = 0;
    virtual void UpdateUICurUserRoleNotify(const QString &sourceId, int role, const QString &targetId,
                                           const QString &roleName) = 0;
    /** @brief The exit path: the user goes offline and the program ends. */
    virtual void CloseBrimmle() = 0;

    // ---- the main room window ----
    virtual void RefreshMemberPanels() = 0;
    virtual void RoomInfoChanged() = 0;
    virtual void RoomNameChanged() = 0;
    virtual void RoomPictureChanged() = 0;
    virtual void OnSpeakStateChanged(const QString &targetId, int enableSpeak, int role) = 0;
    virtual void PubTalkSaveMsg(const QStringList &talks) = 0;
    virtual void RefreshRoleButtons() = 0;
    virtual void RemoveCurUserFromUI(const QString &userId) = 0;
    virtual void AlterRoomUserCardResp(const QString &userId, const QString &card,
                                       const QString &version) = 0;
    virtual void LoadRoomFlash(quint32 lotteryId, quint32 flashId) = 0;
    virtual void HandleBanSpeakNotice(int enableSpeak, const QString &targetId, int role,
                                      const QString &sourceId) = 0;
    virtual void OnPubTalkNotify(const QString &talk) = 0;
    virtual CRoomUserBaseInfo GetRoomUserInfo(const QString &userId) const = 0;
    virtual void ShowTipsAir(const QString &tips) = 0;
    virtual void UpdateUserState(const QString &userId, int state) = 0;
    virtual void AddRoomUser(const CRoomUserBaseInfo &user) = 0;
    /** @brief The main window's close: leads to the exit path. */
    virtual void CloseBrimle() = 0;
};
