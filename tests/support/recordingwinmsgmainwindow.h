/*
 * Turns each call on the window interface into one text line appended to a shared list, so that a
 * test can compare what was asked for, and in which order, as plain strings. The overrides do
 * nothing else: they open no window and give no answer back. Numbers are written in decimal, and
 * texts go in as they come, without escaping. The list has no lock and is not emptied here, so
 * calls and reads belong on one thread.
 */
#pragma once

#include "ZqClient/core/iwinmsgmainwindow.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief ZqClient's main window as its window-message receiver sees it,
 * recording every call as one line "Name|arg|arg...", for tests that put the
 * real receiver on the other end of ZqBrimle's link.
 */
class RecordingMainWindow : public IWinMsgMainWindow
{
public:
    QStringList calls;

    void ShowSearchDlg(bool byId, const QString &id, int type, unsigned value, const QString &text) override
    {
        /* arg() takes the bool as an int, so byId true, id "7", type 2, value 5 and text "x" give
           "ShowSearchDlg|1|7|2|5|x". */
        calls << QStringLiteral("ShowSearchDlg|%1|%2|%3|%4|%5")
                     .arg(byId)
                     .arg(id)
                     .arg(type)
                     .arg(value)
                     .arg(text);
    }
    void OpenChatFromBrimle(const QString &ownId, const QString &peerId) override
    {
        calls << "OpenChatFromBrimle|" + ownId + "|" + peerId;
    }
    void ShowBrimleFriendInfo(const QString &roomId, const QString &ownId, const QString &friendId) override
    {
        calls << "ShowBrimleFriendInfo|" + roomId + "|" + ownId + "|" + friendId;
    }
    void ApplyRoomFromBrimle(const QByteArray &roomInfo) override
    {
        /* Hex keeps binary data whole and printable, zero bytes included: the bytes 01 AB 00 are
           recorded as "01ab00". */
        calls << "ApplyRoomFromBrimle|" + QString::fromLatin1(roomInfo.toHex());
    }
    void BrimleUpdateIcon(const QString &roomId, const QString &picture) override
    {
        calls << "BrimleUpdateIcon|" + roomId + "|" + picture;
    }
    void BrimleExit(const QString &roomId, const QString &ownId) override
    {
        calls << "BrimleExit|" + roomId + "|" + ownId;
    }
    void BrimleExit(const QString &roomId, const QString &ownId, int role) override
    {
        /* Shares its leading name with the overload that has no role; only the extra field tells
           the two apart in the list. */
        calls << QStringLiteral("BrimleExit|%1|%2|%3").arg(roomId, ownId).arg(role);
    }
    void SendRoomNotify(const QString &ownId, quint32 roomId, const QString &roomName, quint32 kind,
                        quint32 count, const QString &text, const QList<QString> &ids, quint32 value) override
    {
        /* The ids share one field, joined by commas: "5" and "9" become "5,9", and an empty list
           leaves that field empty, so the fields after it keep their places. */
        calls << QStringLiteral("SendRoomNotify|%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(ownId)
                     .arg(roomId)
                     .arg(roomName)
                     .arg(kind)
                     .arg(count)
                     .arg(text)
                     .arg(QStringList(ids).join(','))
                     .arg(value);
    }
    void SendChatFromBrimle(const QString &peerId, const QString &text) override
    {
        calls << "SendChatFromBrimle|" + peerId + "|" + text;
    }
    void BrimleUpdateName(const QString &roomId, const QString &name) override
    {
        calls << "BrimleUpdateName|" + roomId + "|" + name;
    }
    void UploadRoomPicture(quint32 roomId, const QString &path, const QString &name, quint32 sizeLow,
                           quint32 sizeHigh) override
    {
        /* The two size words stay separate fields instead of being combined: sizeLow 5 with
           sizeHigh 1 ends the line in "|5|1". */
        calls << QStringLiteral("UploadRoomPicture|%1|%2|%3|%4|%5")
                     .arg(roomId)
                     .arg(path, name)
                     .arg(sizeLow)
                     .arg(sizeHigh);
    }
    void DownloadRoomPicture(quint32 roomId, const QString &path, const QString &accountId,
                             const QString &md5) override
    {
        calls << QStringLiteral("DownloadRoomPicture|%1|%2|%3|%4").arg(roomId).arg(path, accountId, md5);
    }
    void HandleBrimleRoomApply(int roomId, const QString &applicant, const QString &text,
                               const QString &extra) override
    {
        /* Once roomId has taken %1, the three texts fill %2 to %4 in a single pass, so a "%3"
           inside applicant stays as text. */
        calls << QStringLiteral("HandleBrimleRoomApply|%1|%2|%3|%4").arg(roomId).arg(applicant, text, extra);
    }
    void UpdateRoomPubTalk(int roomId, const QString &notice) override
    {
        calls << QStringLiteral("UpdateRoomPubTalk|%1|%2").arg(roomId).arg(notice);
    }
    void HandleBrimleKickOut(int roomId, const QString &manager) override
    {
        calls << QStringLiteral("HandleBrimleKickOut|%1|%2").arg(roomId).arg(manager);
    }
    void UpdateBrimleRole(int roomId, int role) override
    {
        calls << QStringLiteral("UpdateBrimleRole|%1|%2").arg(roomId).arg(role);
    }
};
