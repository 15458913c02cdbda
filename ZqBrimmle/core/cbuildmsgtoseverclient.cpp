// The client-link bodies of CBuildMsgToSever: fixed layouts behind the
// 28-byte head, read by the main client's window-message receiver.
#include "cbuildmsgtosever.h"

#include "utf8text.h"

#include "BaseClass/bytereader.h"

#include <QDebug>

namespace {

constexpr int kUserBodySize = 28;
constexpr int kExitChairmanSize = 20;
constexpr int kIconUpdateSize = 20;
constexpr int kNameUpdateSize = 48;
constexpr int kRoomNameWidth = 32;
constexpr int kApplicationSize = 156;
constexpr int kApplicationTextWidth = 128;
constexpr int kUploadSize = 536;
constexpr int kDownloadSize = 305;
constexpr int kFileNameWidth = 256;
constexpr int kMd5Width = 33;
constexpr int kSelfishFixedSize = 1044;
constexpr int kSelfishTextWidth = 1024;
constexpr int kSelfishCountOffset = 1040;
constexpr int kInviteFixedSize = 184;
constexpr int kInviteCountOffset = 48;
constexpr int kInviteTextOffset = 52;
constexpr int kInviteTextWidth = 128;
constexpr int kInviteReservedOffset = 180;
constexpr int kIdWidth = CBuildMsgToSever::kIdWidth;
// A recipient list never holds more ids than fit one message of the link.
constexpr int kMaxRecipients = 4096;

/**
 * A body being built. An id longer than its field refuses the whole body:
 * cut to 12 bytes it would address another account.
 */
class ClientBody
{
public:
    ClientBody(quint32 msgId, int size) : m_msgId(msgId), m_writer(size) {}

    void U32(int offset, quint32 value) { m_writer.U32(offset, value); }
    void I64(int offset, qint64 value) { m_writer.I64(offset, value); }

    void Id(int offset, const QString &id)
    {
        const QByteArray bytes = id.toUtf8();
        if (bytes.size() > kIdWidth) {
            qWarning().noquote() << "CBuildMsgToSever: id of" << bytes.size() << "bytes in message 0x" + Hex()
                                 << "is longer than its field, not sent";
            m_refused = true;
            return;
        }
        m_writer.Field(offset, kIdWidth, bytes);
    }

    /** A text cut to @p maxBytes at a character boundary, in a field of @p width. */
    void Text(int offset, int width, int maxBytes, const QString &text)
    {
        m_writer.Field(offset, width, Utf8Text::Prefix(text, maxBytes));
    }

    /** Sends the body unless it was refused or a field did not fit. */
    void Send(unsigned int module)
    {
        if (m_refused)
            return;
        if (!m_writer.Ok()) {
            qWarning().noquote() << "CBuildMsgToSever: message 0x" + Hex()
                                 << "could not be laid out, not sent";
            return;
        }
        CBuildMsgToSever::SendMsgToZqClient(module, m_msgId, m_writer.Data(), m_writer.Size(), 0);
    }

    bool Refused() const { return m_refused; }

private:
    QString Hex() const { return QString::number(m_msgId, 16); }

    const quint32 m_msgId;
    ByteWriter m_writer;
    bool m_refused = false;
};

bool RecipientCountOk(quint32 msgId, int count)
{
    if (count <= kMaxRecipients)
        return true;
    qWarning().noquote() << "CBuildMsgToSever: message 0x" + QString::number(msgId, 16) << "with" << count
                         << "recipients is too long, not sent";
    return false;
}

} // namespace

void CBuildMsgToSever::BuildZqClientUserReq(unsigned int module, quint32 msgId, quint32 roomId,
                                            const QString &ownId, const QString &otherId)
{
    ClientBody body(msgId, kUserBodySize);
    body.U32(0, roomId);
    body.Id(4, ownId);
    if (!otherId.isEmpty())
        body.Id(16, otherId);
    body.Send(module);
}

void CBuildMsgToSever::BuildExitChairmanReq(unsigned int module, quint32 msgId, quint32 roomId,
                                            const QString &ownId, quint32 role)
{
    ClientBody body(msgId, kExitChairmanSize);
    body.U32(0, roomId);
    body.Id(4, ownId);
    body.U32(16, role);
    body.Send(module);
}

void CBuildMsgToSever::BuildRoomIconUpdateReq(unsigned int module, quint32 msgId, quint32 roomId,
                                              quint32 pictureId, const QString &ownId)
{
    ClientBody body(msgId, kIconUpdateSize);
    body.U32(0, roomId);
    body.U32(4, pictureId);
    body.Id(8, ownId);
    body.Send(module);
}

void CBuildMsgToSever::BuildRoomNameUpdateReq(unsigned int module, quint32 msgId, quint32 roomId,
                                              const QString &ownId, const QString &roomName)
{
    ClientBody body(msgId, kNameUpdateSize);
    body.U32(0, roomId);
    body.Id(4, ownId);
    body.Text(16, kRoomNameWidth, kRoomNameWidth, roomName);
    body.Send(module);
}

void CBuildMsgToSever::BuildJoinApplicationReq(unsigned int module, quint32 msgId, quint32 roomId,
                                               const QString &ownId, const QString &applicantId,
                                               const QString &text)
{
    ClientBody body(msgId, kApplicationSize);
    body.U32(0, roomId);
    body.Id(4, ownId);
    body.Id(16, applicantId);
    body.Text(28, kApplicationTextWidth, kApplicationTextWidth, text);
    body.Send(module);
}

void CBuildMsgToSever::BuildBrimleUploadFileReq(unsigned int module, quint32 msgId, quint32 roomId,
                                                const QString &ownId, const QString &fileName,
                                                const QString &filePath, qint64 fileSize)
{
    ClientBody body(msgId, kUploadSize);
    body.U32(0, roomId);
    body.Id(4, ownId);
    body.Text(16, kFileNameWidth, kFileNameWidth, fileName);
    body.Text(272, kFileNameWidth, kFileNameWidth, filePath);
    body.I64(528, fileSize);
    body.Send(module);
}

void CBuildMsgToSever::BuildBrimleDownloadFileReq(unsigned int module, quint32 msgId, quint32 roomId,
                                                  const QString &fileName, const QString &uploaderId,
                                                  const QString &md5)
{
    ClientBody body(msgId, kDownloadSize);
    body.U32(0, roomId);
    body.Text(4, kFileNameWidth, kFileNameWidth, fileName);
    body.Id(260, uploaderId);
    body.Text(272, kMd5Width, kMd5Width, md5);
    body.Send(module);
}

void CBuildMsgToSever::BuildSendSelfishMessageReq(unsigned int module, quint32 msgId, quint32 roomId,
                                                  const QString &ownId, const QString &text,
                                                  const QStringList &recipients)
{
    if (!RecipientCountOk(msgId, recipients.size()))
        return;
    ClientBody body(msgId, kSelfishFixedSize + kIdWidth * recipients.size());
    body.U32(0, roomId);
    body.Id(4, ownId);
    // At most 1023 bytes: the field always ends with a zero byte.
    body.Text(16, kSelfishTextWidth, kSelfishTextWidth - 1, text);
    body.U32(kSelfishCountOffset, quint32(recipients.size()));
    for (int i = 0; i < recipients.size() && !body.Refused(); ++i)
        body.Id(kSelfishFixedSize + i * kIdWidth, recipients.at(i));
    body.Send(module);
}

void CBuildMsgToSever::BuildInviteFriendsJoinRoomReq(unsigned int module, quint32 msgId, const QString &ownId,
                                                     quint32 roomId, const QString &roomName,
                                                     const QString &text, const QStringList &friends)
{
    if (!RecipientCountOk(msgId, friends.size()))
        return;
    ClientBody body(msgId, kInviteFixedSize + kIdWidth * friends.size());
    body.Id(0, ownId);
    body.U32(12, roomId);
    body.Text(16, kRoomNameWidth, kRoomNameWidth, roomName);
    body.U32(kInviteCountOffset, quint32(friends.size()));
    // At most 127 bytes: the field always ends with a zero byte.
    body.Text(kInviteTextOffset, kInviteTextWidth, kInviteTextWidth - 1, text);
    body.U32(kInviteReservedOffset, 0);
    for (int i = 0; i < friends.size() && !body.Refused(); ++i)
        body.Id(kInviteFixedSize + i * kIdWidth, friends.at(i));
    body.Send(module);
}
