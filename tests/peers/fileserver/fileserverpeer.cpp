/*
 * Plays the server end of a file transfer protocol for tests and can misbehave at a chosen piece.
 * Each frame from m_peer enters OnFrame, which records it, decodes it and answers by command
 * number, then emits messageReceived. Uploads go through StorePiece to a file named by a hash;
 * downloads leave through SendPiece, at the position the client last asked for. The ids and the
 * download name kept from requests 5 and 16 are reused for later download messages, so a request
 * must come before its acknowledgements.
 */
#include "fileserverpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Mark (1 byte) and three 32-bit numbers: 1 + 4 + 4 + 4 = 13.
constexpr int kHead = 13;
constexpr int kPiece = 10240;
// 12 + 12 + 256 + 32 + 1 + 4 + 4 = 321, the full size built by Body; the data of a piece starts
// right behind it.
constexpr int kBody = 321;

// Cuts or zero-fills to exactly the width, so every later field keeps its offset. Cutting first
// keeps the fill count from going negative.
QByteArray Field(const QByteArray &bytes, int width)
{
    QByteArray b = bytes.left(width);
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}
} // namespace

FileServerPeer::FileServerPeer(QObject *parent) : QObject(parent)
{
    m_peer.SetFrameHandler([this](LoopbackPeer &, const QByteArray &payload) { OnFrame(payload); });
}

// Defined here, where QTemporaryDir is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
FileServerPeer::~FileServerPeer() = default;

bool FileServerPeer::SetStorageDir(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    // Changed only once the folder exists. An upload under way keeps its m_uploadPath; the new
    // folder counts from the next request 5.
    m_storageDir = dir;
    return true;
}

QByteArray FileServerPeer::Uploaded() const
{
    QFile file(m_uploadPath);
    return !m_uploadPath.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sum is taken in 64 bits: in 32 bits, position 4294967295 plus 10240 would wrap to 10239 and
// pass the check. A refused or failed write is only logged, and the caller still answers the
// piece.
void FileServerPeer::StorePiece(quint32 position, const QByteArray &data)
{
    // The announced size bounds the file: a lying position cannot make the
    // peer write gigabytes.
    if (quint64(position) + quint64(data.size()) > m_uploadSize) {
        qWarning() << "FileServerPeer: upload piece at" << position << "of" << data.size()
                   << "bytes reaches past the announced size" << m_uploadSize << "; not written";
        return;
    }
    QFile file(m_uploadPath);
    // ReadWrite keeps the pieces already stored, where WriteOnly alone would empty the file at
    // every piece.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(position) || file.write(data) != data.size())
        qWarning().noquote() << "FileServerPeer: cannot write the upload to" << m_uploadPath;
}

void FileServerPeer::SetDownload(const QByteArray &name, const QByteArray &data)
{
    m_downloadName = name;
    m_downloadData = data;
}

QList<quint32> FileServerPeer::Commands() const
{
    QList<quint32> commands;
    for (const Message &m : m_messages)
        commands.append(m.command);
    return commands;
}

// The sends in OnFrame and SendPiece leave bodyLength at 0 even when a body follows, so that field
// does not tell the body's size.
QByteArray FileServerPeer::Head(quint32 command, quint32 sequence, quint32 bodyLength)
{
    return LeWriter().u8(0xAA).u32(command).u32(sequence).u32(bodyLength).data();
}

QByteArray FileServerPeer::Body(const QByteArray &sender, const QByteArray &receiver, const QByteArray &name,
                                const QByteArray &digest, quint32 position, quint32 result, int size)
{
    const QByteArray full = LeWriter()
                                .bytes(Field(sender, 12))
                                .bytes(Field(receiver, 12))
                                .bytes(Field(name, 256))
                                .bytes(Field(digest, 32))
                                .u8(0)
                                .u32(position)
                                .u32(result)
                                .data();
    // Position starts at offset 313 and result at 317, so a size of 313 drops both and 317 drops
    // only the result.
    return full.left(size);
}

void FileServerPeer::OnFrame(const QByteArray &payload)
{
    LeReader r(payload);
    Message m;
    r.u8(); // mark
    m.command = r.u32();
    m.sequence = r.u32();
    m.bodyLengthField = r.u32();
    if (!r.ok()) {
        qWarning() << "FileServerPeer: message shorter than its head";
        return;
    }
    m.payloadSize = payload.size();
    m.body = payload.mid(kHead);
    // Recorded before the switch, so commands without an answer are listed too; a frame shorter
    // than its head is neither recorded nor signalled.
    m_messages.append(m);

    // Every body is read with the layout of Body. Commands 1 and 3 are laid out differently and
    // take their values from m.body again.
    LeReader b(m.body);
    const QByteArray sender = b.bytes(12);
    const QByteArray receiver = b.bytes(12);
    const QByteArray name = b.text(256);
    const QByteArray digest = b.bytes(32);
    b.u8();
    const quint32 position = b.u32();
    const quint32 result = b.u32();

    switch (m.command) {
    case 1:
        m_echoId = m.body.left(12);
        m_peer.SendFrame(Head(2, ++m_nextSequence));
        break;
    case 5:
        m_sender = sender;
        m_receiver = receiver;
        m_uploadName = name;
        // The digest of the whole file is kept as text up to its first zero byte; without one, all
        // 32 bytes stay.
        m_uploadDigest = digest.left(digest.indexOf('\0') < 0 ? 32 : digest.indexOf('\0'));
        // In request 5 the position field carries the total size, which StorePiece then uses as
        // its limit.
        m_uploadSize = position;
        if (m_storageDir.isEmpty()) {
            m_ownStorage = std::make_unique<QTemporaryDir>();
            m_storageDir = m_ownStorage->path();
        }
        // One file for each sender, receiver and name; a new request starts it again.
        m_uploadPath =
            QDir(m_storageDir)
                .filePath(
                    QString::fromLatin1(
                        QCryptographicHash::hash(sender + receiver + name, QCryptographicHash::Md5).toHex()) +
                    QStringLiteral(".upload"));
        {
            // Emptied before the answer goes out, so the first piece finds a fresh file and an
            // upload of no bytes still has one.
            QFile file(m_uploadPath);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                qWarning().noquote() << "FileServerPeer: cannot make the upload file" << m_uploadPath;
        }
        m_peer.SendFrame(Head(6, m.sequence) +
                         Body(sender, receiver, name, digest, m_uploadStart, m_uploadResult));
        break;
    case 7: {
        // Counts pieces from 0 over the peer's whole life, repeats included: if piece 2 is asked
        // for again, its repeat is piece 3 and is acknowledged normally.
        const int index = m_pieceSizes.size();
        // In a piece the result field holds the data length. A frame that ends early gives shorter
        // data, while m_pieceSizes keeps the announced length.
        const QByteArray data = m.body.mid(kBody, int(result));
        m_pieceSizes.append(int(result));
        // Pieces carry the raw 16-byte MD5, unlike the hex text in notice 5. A mismatch is
        // counted, but the piece is still stored and answered.
        if (QCryptographicHash::hash(data, QCryptographicHash::Md5) != digest.left(16))
            ++m_badPieces;
        if (!m_uploadPath.isEmpty())
            StorePiece(position, data);
        // The first match wins if several faults name the same piece; the default -1 matches none.
        if (index == m_releaseAtPiece) {
            m_peer.SendFrame(Head(3, 0) + LeWriter().bytes(Field(receiver, 12)).u32(15).data());
        } else if (index == m_silentAtPiece) {
            // no acknowledgement: the client waits
        } else if (index == m_closeAtPiece) {
            m_peer.CloseClients();
        } else if (index == m_askAgainAtPiece) {
            m_peer.SendFrame(Head(6, m.sequence) + Body(sender, receiver, name, digest, position, 0));
        } else {
            // The acknowledgement names the next byte wanted: a piece of 10240 bytes at 10240 is
            // answered with 20480.
            m_peer.SendFrame(Head(6, m.sequence) +
                             Body(sender, receiver, name, digest, position + result, 0));
        }
        break;
    }
    case 3: {
        LeReader rel(m.body);
        m_releaseId = rel.bytes(12);
        m_releaseResult = rel.u32();
        ++m_releaseCount;
        break;
    }
    case 16: {
        m_sender = sender;
        m_receiver = receiver;
        // Without a download set by the test, the file of the last upload of that name is offered,
        // as the server keeps an offline file for its receiver.
        if (m_downloadName.isEmpty() && !name.isEmpty() && name == m_uploadName && !m_uploadPath.isEmpty()) {
            QFile stored(m_uploadPath);
            if (stored.open(QIODevice::ReadOnly)) {
                m_downloadName = name;
                m_downloadData = stored.readAll();
            }
        }
        const QByteArray text = QCryptographicHash::hash(m_downloadData, QCryptographicHash::Md5).toHex();
        // Any value from 0 up replaces the size in the notice only; the digest and the pieces
        // still come from the real data.
        const qint64 size = m_noticeSize >= 0 ? m_noticeSize : m_downloadData.size();
        m_peer.SendFrame(Head(5, ++m_nextSequence) +
                         Body(sender, receiver, m_downloadName, text, quint32(size), 0, 317));
        break;
    }
    case 6:
        ++m_downloadAcks;
        // The client's position picks the piece. For 25000 bytes the positions 0, 10240 and 20480
        // bring pieces, the last of 4520 bytes, and 25000 brings the closing 9. An empty download
        // gets 9 at once.
        if (position >= quint32(m_downloadData.size()))
            m_peer.SendFrame(Head(9, m.sequence) + Body(m_sender, m_receiver, m_downloadName, {}, 0, 0, 313));
        else
            SendPiece(m.sequence, position);
        break;
    case 8:
        // A non-zero result stops the pieces without a reply; the message is still recorded and
        // signalled.
        if (result != 0)
            break;
        if (position >= quint32(m_downloadData.size()))
            m_peer.SendFrame(Head(9, m.sequence) + Body(m_sender, m_receiver, m_downloadName, {}, 0, 0, 313));
        else
            SendPiece(m.sequence, position);
        break;
    default:
        break;
    }
    emit messageReceived(m.command);
}

void FileServerPeer::SendPiece(quint32 sequence, quint32 position)
{
    // Withheld pieces count as well, and the count runs on across downloads.
    const int index = m_piecesSent++;
    if (index == m_closeAtPiece) {
        m_peer.CloseClients();
        return;
    }
    if (index == m_releaseAtPiece) {
        m_peer.SendFrame(Head(3, 0) + LeWriter().bytes(Field(m_receiver, 12)).u32(15).data());
        return;
    }
    // Silence lasts from this piece on, so the test for -1 is needed: every index is above it.
    if (index >= m_silentAtPiece && m_silentAtPiece >= 0)
        return;
    // Steps back one piece, from 20480 to 10240 for example. The lower bound keeps the unsigned
    // position from wrapping at the first piece.
    if (index == m_repeatPiece && position >= quint32(kPiece))
        position -= kPiece;
    QByteArray data = m_downloadData.mid(int(position), kPiece);
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Md5);
    // Done after the digest was taken, so the two disagree; XOR with a non-zero value always
    // changes the byte.
    if (index == m_corruptPiece && !data.isEmpty())
        data[0] = char(data.at(0) ^ 0x5A);
    QByteArray area = data;
    // The last piece is filled up to 10240 bytes too; its real length is in the result field.
    area.append(QByteArray(kPiece - area.size(), '\0'));
    QByteArray body =
        Body(m_sender, m_receiver, m_downloadName, digest, position, quint32(data.size())) + area;
    // 200 bytes end inside the name field, so digest, position, result and data are all missing.
    if (index == m_shortPiece)
        body.truncate(200);
    m_peer.SendFrame(Head(7, sequence) + body);
}
