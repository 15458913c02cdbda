// Notices of the main window's mailbox that concern one friend: file
// records (28, 29), window shakes (48), transfers moved to the file server
// (common notice kinds 52 and 53), and the room-picture notice (4452).
// When the friend's chat window is open it takes them; otherwise the friend
// waits in the pending-prompt list with a flashing row, and closing kinds of
// a file transfer are answered here so that the peer's transfer ends.

#include "mainwindow.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "linkcore/transfilerecords.h"

#include <QDebug>

#include <cstddef>

namespace {

using FileNotice = STRUCT_MESSAGE_TRANSLATE_FILES_REQUEST;

constexpr unsigned kChatWindowCode = 6;
constexpr int kIdWidth = 12;
constexpr int kFileNoticeSize = int(sizeof(FileNotice));
constexpr int kShakeBodySize = 48;
constexpr int kShakeFlagAt = 44;
constexpr int kShakeTimeAt = 24;
constexpr int kShakeTimeWidth = 20;
// Room-picture notice: u32 room id, uploader id, path, MD5 text.
constexpr int kPictureUploaderAt = 4;
constexpr int kPictureUploaderWidth = 32;
constexpr int kPicturePathAt = 36;
constexpr int kPicturePathWidth = 256;
constexpr int kPictureMd5At = 292;
constexpr int kPictureMd5Width = 33;
constexpr int kPictureNoticeSize = kPictureMd5At + kPictureMd5Width;

// A text field up to its first zero, never past the field: the ids of the
// file notice are 13 bytes wide at a pitch of 12, so a full one would run
// into the next field.
QByteArray FieldText(ByteReader &reader, size_t offset, int width)
{
    return reader.FieldBytes(int(offset), width);
}

// The file link's answer to a file notice: the notice's fields in the order
// the link reads them, the id from @p idOffset.
bool AnswerFileNotice(const QByteArray &body, quint8 operation, size_t idOffset)
{
    ByteReader reader(body);
    const QByteArray id = FieldText(reader, idOffset, kIdWidth);
    const QByteArray time =
        FieldText(reader, offsetof(FileNotice, szSendTime), sizeof(FileNotice::szSendTime));
    const QByteArray name =
        FieldText(reader, offsetof(FileNotice, szFileName), sizeof(FileNotice::szFileName));
    const QByteArray extra = FieldText(reader, offsetof(FileNotice, szExtra), sizeof(FileNotice::szExtra));
    const size_t size = offsetof(FileNotice, i64FileSize);
    return CBuildMessage::BuildFileTransRequest(
        operation, id.constData(), time.constData(), name.constData(), reader.U32(int(size)),
        reader.U32(int(size + 4)), reader.U32(int(offsetof(FileNotice, i64TransSize))), extra.constData(),
        reader.U16(int(offsetof(FileNotice, usExtra))), reader.U32(int(offsetof(FileNotice, ulPackCount))), 0,
        nullptr, nullptr);
}

} // namespace

bool MainWindow::HanleFileRecvMsg(const QByteArray &body)
{
    qInfo() << "HanleFileRecvMsg: --Entry.";
    if (body.size() < kFileNoticeSize) {
        qWarning() << "HanleFileRecvMsg: file notice of" << body.size() << "bytes dropped";
        return false;
    }
    ByteReader reader(body);
    const QString peer = reader.Utf8Field(offsetof(FileNotice, szDstZqId), kIdWidth);
    if (peer.isEmpty() || IsShieldPerson(peer))
        return false;
    quint8 answer = 0;
    switch (reader.U8(offsetof(FileNotice, ucOperType))) {
    case 1:
        // An offer: the chat window shows it (it gets the record too); the
        // friend waits in the prompt list even while that window is open.
        if (!m_pendingPrompts.contains(peer)) {
            AppendPendingPrompt(peer);
            StartFriendFlash(peer);
        }
        return true;
    case 6:
        answer = 7;
        break;
    case 9:
        answer = 10;
        break;
    case 11:
        answer = 11;
        break;
    default:
        answer = 0;
        break;
    }
    if (answer != 0) {
        QMutexLocker lock(&m_pendingMutex);
        m_pendingPrompts.removeAll(peer);
    }
    if (GetChatDlg(peer))
        return false;
    AnswerFileNotice(body, answer, offsetof(FileNotice, szSrcZqId));
    qInfo() << "HanleFileRecvMsg: --Out.";
    return true;
}

bool MainWindow::HanleFileSendMsg(const QByteArray &body)
{
    if (body.size() < kFileNoticeSize) {
        qWarning() << "HanleFileSendMsg: file notice of" << body.size() << "bytes dropped";
        return false;
    }
    ByteReader reader(body);
    if (GetChatDlg(reader.Utf8Field(offsetof(FileNotice, szDstZqId), kIdWidth)))
        return false;
    quint8 answer = 0;
    switch (reader.U8(offsetof(FileNotice, ucOperType))) {
    case 2:
        answer = 4;
        break;
    case 3:
    case 7:
        answer = 6;
        break;
    case 10:
        answer = 9;
        break;
    case 11:
        answer = 11;
        break;
    default:
        qWarning() << "file transfer type is Error!!";
        return false;
    }
    AnswerFileNotice(body, answer, offsetof(FileNotice, szDstZqId));
    return true;
}

void MainWindow::HandleShakeMessage(const QByteArray &buffer)
{
    if (buffer.isEmpty())
        return;
    if (buffer.size() < kMessageHeadSize + kShakeBodySize) {
        qWarning() << "HandleShakeMessage: buffer of" << buffer.size() << "bytes dropped";
        return;
    }
    if (!g_LoginUserConfig || !g_LoginUserConfig->GetIsShake()) {
        qInfo() << "reject shake message.";
        return;
    }
    ByteReader reader(buffer.mid(kMessageHeadSize, kShakeBodySize));
    const QString sender = reader.Utf8Field(12, kIdWidth);
    if (sender.isEmpty() || IsShieldPerson(sender))
        return;
    if (Friend *buddy = GetFriendById(sender)) {
        UserBascInfo *info = buddy->getBascInfo();
        const QString name = info->GetNameShown();
        // The name is the friend's own text: escaped, it cannot change the row's markup.
        const QString content =
            QStringLiteral("<body style=\"font-family:'%1'; font-size:9pt;                                  "
                           "           font-weight:400; font-style:normal;\">")
                .arg(QStringLiteral("微软雅黑")) +
            QStringLiteral("<p><span style=\"color:#0dafef;\">") + name.toHtmlEscaped() +
            QStringLiteral("给您发了个抖动！</span></p></body>");
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->InsertChatHistory(sender, reader.Utf8Field(0, kIdWidth),
                                  reader.Utf8Field(kShakeTimeAt, kShakeTimeWidth), content,
                                  QStringLiteral("ChatHistory"), 0, 0, 0);
    }
    if (!g_IMChatSch)
        return;
    if (GetChatDlg(sender)) {
        g_IMChatSch->DispatchRecvMsg(kChatWindowCode, sender, buffer);
        qInfo() << "HandleShakeMessage: --Out.";
        return;
    }
    if (!m_pendingPrompts.contains(sender)) {
        AppendPendingPrompt(sender);
        StartFriendFlash(sender);
    }
    // The flag tells the chat window, opened later, that the shake waited.
    ByteWriter flag(4);
    flag.U32(0, 1);
    QByteArray refiled = buffer;
    refiled.replace(kMessageHeadSize + kShakeFlagAt, flag.Size(), flag.Data());
    g_IMChatSch->DispatchRecvMsg(kChatWindowCode, sender, refiled);
    qInfo() << "HandleShakeMessage: --Out.";
}

void MainWindow::HandleP2PTOOFFLINEMessag(const QByteArray &buffer)
{
    if (buffer.size() < kMessageHeadSize + kIdWidth) {
        qWarning() << "HandleP2PTOOFFLINEMessag: buffer of" << buffer.size() << "bytes dropped";
        return;
    }
    const QString sender = ByteReader(buffer).Utf8Field(kMessageHeadSize, kIdWidth);
    if (sender.isEmpty() || IsShieldPerson(sender) || !g_IMChatSch)
        return;
    if (GetChatDlg(sender)) {
        g_IMChatSch->DispatchRecvMsg(kChatWindowCode, sender, buffer);
        qInfo() << "HandleP2PTOOFFLINEMessag: --Out.";
        return;
    }
    if (!m_pendingPrompts.contains(sender)) {
        AppendPendingPrompt(sender);
        StartFriendFlash(sender);
    }
    g_IMChatSch->DispatchRecvMsg(kChatWindowCode, sender, buffer);
}

void MainWindow::RequestRoomPicture(const QByteArray &body)
{
    if (body.size() < kPictureNoticeSize) {
        qWarning() << "RequestRoomPicture: notice of" << body.size() << "bytes dropped";
        return;
    }
    ByteReader reader(body);
    CBuildMessage::BuildDownLoadFileMsg(QString::number(reader.U32(0)),
                                        reader.Utf8Field(kPicturePathAt, kPicturePathWidth),
                                        reader.Utf8Field(kPictureUploaderAt, kPictureUploaderWidth),
                                        reader.Utf8Field(kPictureMd5At, kPictureMd5Width));
}
