#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * @brief What the window-message endpoint asks of the main window when
 * ZqBrimle sends a message. The main window implements it; the endpoint has
 * already checked the message's length and, where it applies, that the
 * message is about the logged-in account.
 */
class IWinMsgMainWindow
{
public:
    virtual ~IWinMsgMainWindow() = default;

    /** @brief 0x100001: look a person up for adding (called with false, the id, 0, 0, ""). */
    virtual void ShowSearchDlg(bool byId, const QString &id, int type, unsigned value,
                               const QString &text) = 0;
    /** @brief 0x100002: open the one-to-one chat with @p peerId; @p ownId is not used. */
    virtual void OpenChatFromBrimle(const QString &ownId, const QString &peerId) = 0;
    /** @brief 0x100003: request and show the friend's information. */
    virtual void ShowBrimleFriendInfo(const QString &roomId, const QString &ownId,
                                      const QString &friendId) = 0;
    /** @brief 0x100004: apply to join the room of the 384-byte room record @p roomInfo. */
    virtual void ApplyRoomFromBrimle(const QByteArray &roomInfo) = 0;
    /** @brief 0x100005: the room's head picture number changed. */
    virtual void BrimleUpdateIcon(const QString &roomId, const QString &picture) = 0;
    /** @brief 0x100006: the user is no longer in the room. */
    virtual void BrimleExit(const QString &roomId, const QString &ownId) = 0;
    /** @brief 0x100007: the user's role in the room changed as the host left. */
    virtual void BrimleExit(const QString &roomId, const QString &ownId, int role) = 0;
    /** @brief 0x100008: invite friends into a room (request 114, kind 85). */
    virtual void SendRoomNotify(const QString &ownId, quint32 roomId, const QString &roomName, quint32 kind,
                                quint32 count, const QString &text, const QList<QString> &ids,
                                quint32 value) = 0;
    /** @brief 0x100009: one chat message to @p peerId on ZqBrimle's behalf. */
    virtual void SendChatFromBrimle(const QString &peerId, const QString &text) = 0;
    /** @brief 0x10000A: the room's name changed. */
    virtual void BrimleUpdateName(const QString &roomId, const QString &name) = 0;
    /** @brief 0x10000D: upload a room picture (file link operation 50). */
    virtual void UploadRoomPicture(quint32 roomId, const QString &path, const QString &name, quint32 sizeLow,
                                   quint32 sizeHigh) = 0;
    /** @brief 0x10000F: download a room picture (file link operation 51). */
    virtual void DownloadRoomPicture(quint32 roomId, const QString &path, const QString &accountId,
                                     const QString &md5) = 0;
    /** @brief 0x100010: an application to join the room, forwarded by ZqBrimle. */
    virtual void HandleBrimleRoomApply(int roomId, const QString &applicant, const QString &text,
                                       const QString &extra) = 0;
    /** @brief 0x10001A: the room's public notice changed. */
    virtual void UpdateRoomPubTalk(int roomId, const QString &notice) = 0;
    /** @brief 0x10001B: the user was removed from the room by @p manager. */
    virtual void HandleBrimleKickOut(int roomId, const QString &manager) = 0;
    /** @brief 0x10001C: the user's role in the room changed. */
    virtual void UpdateBrimleRole(int roomId, int role) = 0;
};
