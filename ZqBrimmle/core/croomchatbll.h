#pragma once

#include "cfunctionmodule.h"

#include <QStringList>

class CHandleDBChat;
class IRoomChatView;
class ZqRoomBaseInfo;

/** @brief Timing of the room chat logic; tests shorten it. */
struct RoomChatBllTimings
{
    int queueTickMs = 100; ///< one queued message is handled per tick
};

/**
 * @brief The logic of the room chat panel and feature module 6: chat
 * requests and notices of the Brimle server, offline chat, and the picture
 * uploads and downloads ZqClient makes for the room. It decides which chat
 * belongs to this room and user, hands it to the panel, keeps the shielded
 * persons and stores one history row per chat message.
 *
 * Messages from both links are queued (any thread) and handled one per tick
 * on the GUI thread. Holds no widgets: the panel is an IRoomChatView.
 */
class CRoomChatBll : public CFunctionModule
{
    Q_OBJECT

public:
    // Messages handled here.
    static constexpr quint32 kChatAnswer = 4156;         ///< answer to request 60
    static constexpr quint32 kOfflineChat = 4170;        ///< one offline message (answer to 74)
    static constexpr quint32 kChatNotice = 65596;        ///< a member said something
    static constexpr quint32 kUploadNotice = 65597;      ///< a picture of a chat message was uploaded
    static constexpr quint32 kUploadFinished = 0x10000E; ///< ZqClient uploaded an own picture
    static constexpr quint32 kDownloadFinished = 0x100011;
    static constexpr quint32 kUploadAnswer = 0x10100D;
    static constexpr quint32 kDownloadAnswer = 0x10100F;
    /** @brief Message types of the chat record. */
    static constexpr quint32 kTypeText = 0;
    static constexpr quint32 kTypeNotify = 2;
    // The client-link records read here.
    static constexpr int kFileBodySize = 305;
    static constexpr int kFileNameWidth = 256;
    static constexpr int kIdWidth = 12;
    static constexpr int kMd5Width = 33;
    static constexpr int kResultBodySize = 20;

    /**
     * @param view the panel (not owned; may be null: display and download requests are skipped)
     * @param db the room database (not owned; may be null: nothing stored)
     * @param routers the Brimle handle and the ZqClient handle (null entries skipped)
     */
    CRoomChatBll(const ZqRoomBaseInfo &info, IRoomChatView *view, CHandleDBChat *db,
                 const QList<CModuleRouter *> &routers,
                 const RoomChatBllTimings &timings = RoomChatBllTimings(), QObject *parent = nullptr);
    ~CRoomChatBll() override;

    /** @brief Request 60 with exactly these five values. */
    void SendRoomChatMsg(const QString &ownId, quint32 roomId, const QString &html, quint32 channel,
                         quint32 msgType);
    /** @brief Asks ZqClient (0x10000D) to upload the picture at @p path. */
    void SendUploadPictureReq(const QString &ownId, quint32 roomId, const QString &fileName,
                              const QString &path, qint64 size);
    /** @brief Queues one history row; an empty @p sendTime takes the current server time. */
    void SaveChatHistory(const QString &html, const QString &sender, const QString &roomId, quint32 channel,
                         quint32 version, const QString &sendTime);
    /** @brief True for chat of this room from another, unshielded member. */
    bool IsMyRoomChatMsgBll(int roomId, const QString &sender) const;
    void AddScreenPerson(const QString &id);
    void RemoveScreenPerson(const QString &id);
    bool IsScreenPerson(const QString &id) const;
    /** @brief The server's time now, "yyyy-MM-dd hh:mm:ss" local time. */
    QString GetCurServerTimeText() const;

    /** @brief Forgets the panel (it is going); display calls become no-ops. */
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "Room chat recv invalid msgid"; }

private:
    void ForgetBrimle(const QByteArray &message) const;
    void ForgetClient(const QByteArray &message) const;
    void HandleRoomChatMsgResp(const QByteArray &message);
    void HandleChatRecord(const QByteArray &message, const char *failure);
    void HandleBrimleDownLoadPicNotify(const QByteArray &message);
    void HandleUpLoadPicFinish(const QByteArray &message);
    void HandleBrimleDowndPicFinish(const QByteArray &message);
    void HandleTransferAnswer(const QByteArray &message, const char *success);

    const ZqRoomBaseInfo &m_info;
    IRoomChatView *m_view;
    CHandleDBChat *m_db;
    QStringList m_screenPersons;
};
