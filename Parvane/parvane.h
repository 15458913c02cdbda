#pragma once

#include "filetransclientmsghandle.h"
#include "ifiletransowner.h"
#include "ip2precvowner.h"
#include "p2ptimings.h"
#include "parvanerecords.h"

#include "linkcore/iimmsg.h"
#include "platform/lanaddress/lanaddress.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class CRecvFile;
class CSendFile;

/** @brief Periods of the file link; defaults are the system's, tests shorten them. */
struct ParvaneTiming
{
    /** @brief The poll that turns transfer states into notices. */
    int pollMs = 1000;
    /** @brief Longest wait for a last message to a peer to leave before its link is closed. */
    int closeLingerMs = 1000;
    /** @brief Periods of the peer-to-peer path. */
    P2PTimings p2p;
    /** @brief Periods of a file-server transfer. */
    FileTransTiming fileTrans;
};

/**
 * @brief The file-transfer link: peer-to-peer sends and receives over UDT,
 * offline transfers and room pictures through the TCP file server.
 *
 * Lives on the thread that creates it (its poll runs there); the receiving
 * side and the file-server clients call in from their own threads, so every
 * notice may reach the callback from any of them. Peer state (who agreed,
 * who closed, who cancelled) is kept per transfer, keyed by peer and file.
 */
class Parvane : public QObject, public IIMMsg, public IP2PRecvOwner, public IFileTransOwner
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)

public:
    /** @brief Window codes of the notices. */
    static constexpr unsigned int kCodeChat = 6;
    static constexpr unsigned int kCodeMain = 8;
    static constexpr unsigned int kCodeProgress = 10;
    /** @brief Message ids of the notices. */
    static constexpr quint32 kMsgFileRequest = 28;
    static constexpr quint32 kMsgFileAnswer = 29;
    static constexpr quint32 kMsgCommonNotice = 287;
    /** @brief Common-notice type of a peer-to-peer send turned offline. */
    static constexpr quint32 kNoticeP2PToOffline = 52;
    /** @brief Most peer-state entries kept at once; more come only from a misbehaving peer. */
    static constexpr int kMaxFlagEntries = 4096;

    explicit Parvane(const ParvaneTiming &timing = ParvaneTiming(), QObject *parent = nullptr);
    /** @brief Stops and joins every transfer, then the receiving side (and with it UDT). */
    ~Parvane() override;

    /** @brief Where the LAN address comes from; read once by Init(). Default: the machine's adapters. */
    void SetLanAddressSource(std::unique_ptr<ILanAddressSource> source);

    void SetCallBack(IMChatSch *context, PFN_RECV_CALLBACK callback);
    /** @brief Creates the receiving side once and starts the poll. */
    void Init(const QString &unused = QString());
    void GetServerUDTAddrAndPort(quint32 &address, quint16 &port);
    void SetP2PSeverIPAndPort(const QString &ip, int port);

    // IIMMsg
    void ISetParentObj(IMChatSch *parent) override;
    void ISetLoginUserId(const QString &userId) override;
    void ISetLoginUserPath(const QString &userPath) override;
    int IGetMessage(unsigned int id, QByteArray &message) override;
    /** @brief A 634-byte file request; false for a missing or short one. */
    bool IEntryObjMsgHandler(const QByteArray &request) override;
    void SetSeverIPAndPort(const QString &address, int port) override;

    // IP2PRecvOwner (the receiving side's thread)
    void HanleFileRecvMsg(const STRUCT_TRANSFILES &job, quint8 msgId) override;
    void NotifyToMainWindow(const STRUCT_TRANSFILES &job, quint8 code) override;
    void ConnectAndSatrtSendFile(const QString &peerId, const QString &fileName) override;
    bool SetSendFileSocket(quint32 peerId, int sock) override;
    void SetRecvAgreeState(const STRUCT_TRANSFILES &job, bool on) override;
    void SetRecvCloseWindowState(const STRUCT_TRANSFILES &job, bool on) override;
    void SetRecvRefuseState(const STRUCT_TRANSFILES &job, bool on) override;
    void SetSendCancelWindowState(const STRUCT_TRANSFILES &job, bool on) override;
    void SetSendCloseWindowState(const STRUCT_TRANSFILES &job, bool on) override;

    // IFileTransOwner (file-server client threads)
    void SendMsgToFiletranslateModule(const QByteArray &record) override;
    void SendOfflineFileFinishNotify(const QByteArray &message) override;
    void SendImageMsgToChatRoom(const QByteArray &message) override;
    QString OwnZqId() const override;
    void getUserZqId(QString &out) const { out = OwnZqId(); }

    /** @brief The peer's id followed by the file name: the key of a friend transfer. */
    static QString TransferKey(const QString &peerId, const QString &fileName) { return peerId + fileName; }

    /** @brief Transfers still held, for tests and the shutdown log. */
    int SenderCount() const;
    int OfflineCount() const;
    int RoomTransferCount() const;
    /** @brief The receiving side, null before Init(). */
    CRecvFile *RecvSide() const { return m_pRecvFile.get(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    /** @brief Peer state of one transfer (this user's side or the peer's). */
    struct TransferFlags
    {
        bool recvCloseWindow = false;  // the receiving peer closed or stopped (111, 113)
        bool recvAgree = false;        // agreed: by this user (5) or by the receiving peer (112)
        bool recvStopSent = false;     // this user sent 113 for it
        bool sendCloseWindow = false;  // the sending peer closed (104, 105)
        bool sendCancelWindow = false; // the sending peer cancelled (103)
        bool recvRefuse = false;       // the receiving peer refused (110)
    };
    using FlagKey = QPair<QString, QString>; // peer, file name
    using FlagField = bool TransferFlags::*;

    struct FileServerEntry
    {
        CFileTransClientMsgHandle *client = nullptr;
        bool stopping = false; // this transfer was cancelled; the poll stops and removes it
    };
    struct Notice
    {
        unsigned int code;
        QString key;
        QByteArray bytes;
    };

    void Emit(unsigned int code, const QString &key, const QByteArray &bytes) const;
    void EmitAll(const std::vector<Notice> &notices) const;

    TransferFlags Flags(const QString &peer, const QString &file) const;
    void SetFlag(const QString &peer, const QString &file, FlagField field, bool on);
    void SetFlagFromJob(const STRUCT_TRANSFILES &job, FlagField field, bool on);
    bool AnyFlagOfPeer(const QString &peer, FlagField field) const;
    void ForgetFlags(const QString &peer, const QString &file);

    void SendP2P(const STRUCT_TRANSFILES &job, const QString &peer, const QString &text);
    void StopRecv(const STRUCT_TRANSFILES &job, const QString &peer, const QString &text);
    void CloseWithPeer(const STRUCT_TRANSFILES &job, const QString &peer);
    void DeleteClientUDTInfo(const QString &peer, const QString &fileName, const STRUCT_TRANSFILES &job);
    void DeleteClientUDTInfo(const QString &peer, const STRUCT_TRANSFILES &job);
    bool DeleteClientSendTCPInfo(const QString &peer, const QString &fileName);
    bool DeleteClientRecvTCPInfo(const QString &peer, const QString &fileName);
    void TransOffLineFile(const STRUCT_TRANSFILES &job, bool send, const QString &peer, const QString &name);
    void StartOffLineFile(bool send, const QString &key);
    void upLoadsFileMsg(const STRUCT_TRANSFILES &job);
    void downLoadFileMsg(const STRUCT_TRANSFILES &job);

    void SendRecvMsgToUi(STRUCT_MESSAGE_TRANSLATE_REQUEST &body, const STRUCT_TRANSFILES &job, int code);
    void HandleFriendClose(const STRUCT_TRANSFILES &job);
    void P2PtransToOfflineTransNotify(const _SendFileInfo &record);
    static QByteArray Message(quint32 msgId, const QByteArray &body, int padding = 0);
    static STRUCT_TRANSFILES_INFO ClosedRow(const STRUCT_TRANSFILES &job);

    void CloseWhenSent(CSendFile *sender);
    /** @brief Poll: true once an ended sender's link holds no unacknowledged bytes (or stopped draining). */
    bool SentDataDelivered(CSendFile *sender);
    void getSendFileInfo(std::vector<Notice> &out);
    void getRecvFileInfo(std::vector<Notice> &out);
    void getOfflineFileInfo(bool send, std::vector<Notice> &out);
    void getRoomTransState(QList<FileServerEntry> &list, std::recursive_mutex &lock);
    static bool ClientEnded(CFileTransClientMsgHandle *client);
    static void DeleteClient(CFileTransClientMsgHandle *client);

    const ParvaneTiming m_timing;
    std::unique_ptr<ILanAddressSource> m_lan;

    mutable std::mutex m_callbackLock; // the context and callback are read from every thread
    IMChatSch *m_pParentObj = nullptr;
    PFN_RECV_CALLBACK m_pfnRecvCallBack = nullptr;

    mutable std::mutex m_textLock;
    QString m_strLoginUserId;
    QString m_strUserPath;
    QString m_strFileServerIp;
    int m_nFileServerPort = 0;
    QString m_pendingP2PIp; // kept until the receiving side exists
    int m_pendingP2PPort = 0;
    char m_szLastSendTime[20] = {};

    std::unique_ptr<CRecvFile> m_pRecvFile;
    int m_nTimerId = 0;

    mutable std::recursive_mutex m_sendLock;
    QMap<QString, CSendFile *> m_mapSendFile;
    QMap<CSendFile *, qint64> m_closeDeadline; // stopped senders whose link closes once its last message left
    QSet<CSendFile *> m_closedSenders; // stopped by the user and closed: removed once their threads end
    QMap<CSendFile *, QPair<int, qint64>>
        m_draining; // ended senders: bytes UDT still held, and until when to wait
    QElapsedTimer m_clock;
    mutable std::recursive_mutex m_offlineSendLock;
    QMap<QString, FileServerEntry> m_mapOfflineSend;
    mutable std::recursive_mutex m_offlineRecvLock;
    QMap<QString, FileServerEntry> m_mapOfflineRecv;
    mutable std::recursive_mutex m_uploadLock;
    QList<FileServerEntry> m_listUploads;
    mutable std::recursive_mutex m_downloadLock;
    QList<FileServerEntry> m_listDownloads;

    mutable std::mutex m_flagLock;
    QMap<FlagKey, TransferFlags> m_flags;
};
