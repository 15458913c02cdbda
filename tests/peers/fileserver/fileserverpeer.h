#pragma once

#include "loopbackpeer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

/**
 * @brief A file server on 127.0.0.1, built field by field from the protocol
 * tables with the peers' own little-endian writer and reader.
 *
 * Echo (1) is answered with 2. Uploads: request 5 is answered with 6 (a
 * position and a result), every piece 7 is checked against its MD5 and
 * acknowledged with 6, then 9 and the release 3 are taken; the pieces are
 * written to a file on disk (in a folder of the peer's own, or the one given
 * with SetStorageDir), never held in memory, and a piece that reaches past the
 * size the request announced is logged and not written. Downloads: request
 * 16 is answered with notice 5, its acknowledgement 6 starts the pieces 7,
 * every 8 brings the next piece and the last is followed by 9. Without a
 * download set by the test, a request 16 for the name of the last upload
 * gets that upload's file.
 */
class FileServerPeer : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        quint32 command = 0;
        quint32 sequence = 0;
        quint32 bodyLengthField = 0;
        int payloadSize = 0;
        QByteArray body;
    };

    explicit FileServerPeer(QObject *parent = nullptr);
    ~FileServerPeer() override;

    /** @brief Uploads go to files in @p dir from now on (made when missing); false when it cannot be made. */
    bool SetStorageDir(const QString &dir);
    /** @brief The file of the current (last) upload; empty before the first request 5. */
    QString UploadPath() const { return m_uploadPath; }

    bool Listen() { return m_peer.Listen(); }
    quint16 Port() const { return m_peer.Port(); }
    LoopbackPeer &Link() { return m_peer; }

    /** @brief Result in the answer to an upload request (0, 2, 12, 20 ...). */
    void SetUploadResult(quint32 result) { m_uploadResult = result; }
    /** @brief Position the answer to an upload request asks for first (a resumed upload). */
    void SetUploadStart(quint32 position) { m_uploadStart = position; }
    /** @brief Acknowledge upload piece @p piece (0-based) with its own position: it is asked for again. */
    void SetAskAgainAtPiece(int piece) { m_askAgainAtPiece = piece; }
    /** @brief Send the release (3) instead of acknowledging upload piece @p piece (0-based) or sending
     * download piece @p piece. */
    void SetReleaseAtPiece(int piece) { m_releaseAtPiece = piece; }
    /** @brief Close the connection instead of acknowledging piece @p piece (uploads) or sending it
     * (downloads). */
    void SetCloseAtPiece(int piece) { m_closeAtPiece = piece; }
    /** @brief The file offered for download. */
    void SetDownload(const QByteArray &name, const QByteArray &data);
    /** @brief Announce @p size in the download notice instead of the data's size. */
    void SetNoticeSize(qint64 size) { m_noticeSize = size; }
    /** @brief Flip one byte of download piece @p piece after its digest was taken. */
    void SetCorruptPiece(int piece) { m_corruptPiece = piece; }
    /** @brief Send the piece before download piece @p piece again in its place. */
    void SetRepeatPiece(int piece) { m_repeatPiece = piece; }
    /** @brief Send download piece @p piece with only the first 200 bytes of its body. */
    void SetShortPiece(int piece) { m_shortPiece = piece; }
    /** @brief Send nothing more from download piece @p piece on (uploads: no acknowledgement of it). */
    void SetSilentAtPiece(int piece) { m_silentAtPiece = piece; }

    QList<Message> Messages() const { return m_messages; }
    QList<quint32> Commands() const;
    /** @brief The 12 raw id bytes of the last echo. */
    QByteArray EchoId() const { return m_echoId; }
    /** @brief Upload request fields. */
    QByteArray UploadName() const { return m_uploadName; }
    QByteArray UploadDigestText() const { return m_uploadDigest; }
    quint32 UploadSize() const { return m_uploadSize; }
    /** @brief Bytes of the upload put together from the pieces at their positions, read from its file. */
    QByteArray Uploaded() const;
    QList<int> PieceSizes() const { return m_pieceSizes; }
    int BadPieces() const { return m_badPieces; }
    bool ReleaseReceived() const { return m_releaseCount > 0; }
    quint32 ReleaseResult() const { return m_releaseResult; }
    QByteArray ReleaseId() const { return m_releaseId; }
    int ReleaseCount() const { return m_releaseCount; }
    int DownloadAcks() const { return m_downloadAcks; }

    /** @brief The 13-byte head: mark, command, sequence, body length. */
    static QByteArray Head(quint32 command, quint32 sequence, quint32 bodyLength = 0);
    /** @brief Ids, name, 32-byte digest, flag 0, position, result (321 bytes); @p size cuts it. */
    static QByteArray Body(const QByteArray &sender, const QByteArray &receiver, const QByteArray &name,
                           const QByteArray &digest, quint32 position, quint32 result, int size = 321);

signals:
    void messageReceived(quint32 command);

private:
    void OnFrame(const QByteArray &payload);
    void SendPiece(quint32 sequence, quint32 position);

    LoopbackPeer m_peer;
    QList<Message> m_messages;
    quint32 m_uploadResult = 0;
    quint32 m_uploadStart = 0;
    int m_askAgainAtPiece = -1;
    int m_releaseAtPiece = -1;
    int m_closeAtPiece = -1;
    int m_corruptPiece = -1;
    int m_repeatPiece = -1;
    int m_shortPiece = -1;
    int m_silentAtPiece = -1;
    qint64 m_noticeSize = -1;
    QByteArray m_echoId;
    QByteArray m_sender, m_receiver;
    QByteArray m_uploadName, m_uploadDigest;
    quint32 m_uploadSize = 0;
    void StorePiece(quint32 position, const QByteArray &data);
    std::unique_ptr<QTemporaryDir> m_ownStorage;
    QString m_storageDir;
    QString m_uploadPath;
    QList<int> m_pieceSizes;
    int m_badPieces = 0;
    int m_releaseCount = 0;
    quint32 m_releaseResult = 0xFFFFFFFF;
    QByteArray m_releaseId;
    QByteArray m_downloadName, m_downloadData;
    int m_piecesSent = 0;
    int m_downloadAcks = 0;
    quint32 m_nextSequence = 500;
};
