#pragma once

#include "fileoper.h"
#include "filetransframe.h"
#include "ifiletransowner.h"
#include "parvanerecords.h"

#include "BaseClass/cbasethread.h"
#include "Wexlin/wexlintiming.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CClientHander;

/**
 * @brief A file-server transfer that hears nothing from its server for this
 * long (no answer, no piece, half a frame) ends as failed.
 */
constexpr int kFileTransStallMs = 60000;

/** @brief Periods of a file-server transfer, in milliseconds; defaults are the system's. */
struct FileTransTiming
{
    /** @brief Longest idle wait of the transfer thread; arriving bytes wake it at once. */
    int idleWaitMs = 1;
    /** @brief A connected transfer without a message from its server for this long fails (MsgTimeOut). */
    int stallMs = kFileTransStallMs;
    /** @brief How long a release waits for its message to leave before the thread stops. */
    int releaseFlushMs = 1000;
    /** @brief The connection's own periods. */
    WexlinTiming link;
};

/**
 * @brief One transfer through the TCP file server: an upload or download of a
 * friend's offline file or of a room picture or voice clip.
 *
 * Construction opens the file operator and starts the transfer thread; the
 * owner sets the server address and calls SartConnectFileServerThread(). The
 * connect thread connects and sends the echo, the transfer thread speaks the
 * protocol, and every path ends in a release or a connection-failure report.
 * Frames of the connection are written under the connection's lock, so the
 * three threads never write into its send ring at once.
 */
class CFileTransClientMsgHandle : public CBaseThread
{
public:
    static constexpr quint8 kDirectionRecv = 0;
    static constexpr quint8 kDirectionSend = 1;
    static constexpr quint8 kModeRoom = 0;
    static constexpr quint8 kModeFriend = 1;
    static constexpr int kSendRingSize = 32768;
    static constexpr int kRecvRingSize = 512000;

    CFileTransClientMsgHandle(const _SendFileInfo *record, IFileTransOwner *owner, quint8 direction,
                              quint8 mode, const FileTransTiming &timing = FileTransTiming());
    ~CFileTransClientMsgHandle() override;

    void SetFileServerIPPort(const QString &ip, int port);
    void SetSendTime(const char *time20);
    void SetFileMd5(const char *md5Text, quint8 flag);
    void SetRecvFileInfo(const _SendFileInfo &record, IFileTransOwner *owner);
    /** @brief Starts the connect thread; false when it could not be started or the file is refused. */
    bool SartConnectFileServerThread();
    void OfflineFileStopSend(const QString &receiverId);

    CSendFileOper *GetSendFileOper() { return m_reader; }
    CRecvFileOper *GetRecvFileOper() { return m_writer; }
    /** @brief True once connecting failed or the connection was released or closed. */
    bool IsFinished() const { return m_finished.load(); }

    static void ClientEventNotify(void *user, void *hander, const quint32 &event);
    static QString FileDigest(const QString &path);

protected:
    int Run() override;

private:
    void InitFileOper();
    void ConnectFileServerThread();
    void NotifyConnectFailed();
    void OnEvent(quint32 event);

    bool Send(quint32 command, quint32 sequence, const QByteArray &body, quint32 bodyLengthField = 0);
    /**
     * @brief One frame of the head, the body and @p data. A frame longer than
     * kSmallFrame (a piece) is built in a buffer kept for the next and may be
     * sent from the transfer thread only.
     */
    bool SendFrame(const _FILEHEADER &head, const char *body, int bodySize, const char *data, int dataSize);
    void HandleMsgEntry(const QByteArray &payload);

    void SendFileTransReq(const _FILEHEADER &head);
    void HandleFileTransNotifyAck(const _FILEHEADER &head, const QByteArray &body);
    bool ReadAndSendPack(quint32 sequence, const _FILETRANS_NOTIFYACK &ack, bool &done);
    void SendFileFinish(quint32 sequence, const _FILETRANS_NOTIFYACK &ack);
    void HandleSendFileFaile(quint32 result);
    void HandleReadFileFaile(quint32 result);

    void SendDownloadFileReq();
    void HandleFileTransNotify(const _FILEHEADER &head, const QByteArray &body);
    void HandleFileContentTrans(const _FILEHEADER &head, const QByteArray &body);
    void HandleFileTransFinish(const _FILEHEADER &head, const QByteArray &body);
    void HandleConnectRelease();
    /** @brief Transfer thread: fails a connected transfer that heard nothing for the stall bound. */
    void CheckStalled();
    void NoteProgress();
    void FailTransfer(quint32 result);
    void FailLocally();
    QByteArray PeerId() const;
    QByteArray FileName() const;

    void BuildConnectRelease(const QByteArray &receiverId, const QByteArray &fileName, quint32 result);
    void SendRoomResult(quint32 status, const _FILETRANS_NOTIFYACK *ack);
    void SendOfflineFinishNotify(const QByteArray &senderId, const QByteArray &receiverId);

    FileTransTiming m_timing;
    std::mutex m_tcpMutex; // orders the creation of the connection against the destructor's abort
    std::atomic<CClientHander *> m_tcp{nullptr};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_abort{false};
    std::atomic<qint64> m_lastProgressMs{0}; // steady clock: the last message from the server
    char m_serverIp[16] = {};
    int m_serverPort = 0;
    std::atomic<quint32> m_sequence{0};
    _SendFileInfo m_sendInfo;
    quint8 m_mode;
    quint8 m_direction;
    std::thread m_connectThread;
    CSendFileOper *m_reader = nullptr;
    CRecvFileOper *m_writer = nullptr;
    _RecvFileInfo m_recvInfo;
    IFileTransOwner *m_owner;
    char m_sendTime[20] = {};
    char m_uploadMd5[33] = {};
    char m_downloadMd5[34] = {};
    /** @brief Frames up to this size are built on the sending thread's stack. */
    static constexpr int kSmallFrame = 512;
    std::vector<char> m_frame;     // a piece being sent (transfer thread only)
    std::vector<char> m_pieceData; // the data area of the piece being sent
};
