// The main window's side of ZqBrimle: starting it for a Brimle room, the
// changes it reports through the window-message endpoint, the Brimle
// notices of the servers (4221, 4155) and the room-picture answers of the
// file link (4146, 4147) relayed to ZqBrimle or to the chat-room server.

#include "BaseClass/utf8text.h"
#include "mainwindow.h"

#include "headpicpixmap.h"
#include "qtreewidgetown.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/platformname.h"
#include "BaseClass/utility.h"
#include "WidgetKit/chatfolders.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/recwindowsmessage.h"
#include "search/addfriendandroomdialog.h"
#include "search/isearchmainwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <cstring>

namespace {

constexpr int kRoomIconSize = 24;
constexpr int kRoomNameBytes = 32;
constexpr int kPubTalkBytes = 128;
constexpr int kAddressBytes = 15; // the 16-byte field keeps its terminating zero
constexpr int kIdWidth = 12;

// Room-server notice 97, as HandleRoomApply reads it.
constexpr int kRoomApplySize = 164;
constexpr int kRoomApplyExtraBytes = 128;

// Messages 4146 and 4147: the first 317 bytes of the file link's answer.
constexpr int kFileAnswerSize = 317;
constexpr int kFileAnswerStatus = 313;
constexpr quint32 kUploadDone = 0;
constexpr quint32 kDownloadDone = 12;

// Kinds of message 4155.
constexpr unsigned kMidApply = 10;
constexpr unsigned kMidKickOut = 4357;
constexpr unsigned kMidIgnored = 4366;

const char *const kNotifyExe = "ZqNotify.exe";

// A file link's answer (4146, 4147) of full size whose status is @p wanted;
// anything else is logged with @p handler and not acted on.
bool FileAnswerHasStatus(const QByteArray &body, const char *handler, quint32 wanted)
{
    if (body.size() < kFileAnswerSize) {
        qWarning().noquote() << QStringLiteral("%1: %2 bytes, needs %3 - dropped")
                                    .arg(QLatin1String(handler))
                                    .arg(body.size())
                                    .arg(kFileAnswerSize);
        return false;
    }
    const quint32 status = ByteReader(body).U32(kFileAnswerStatus);
    if (status != wanted) {
        qInfo().noquote()
            << QStringLiteral("%1: status %2 is not acted on").arg(QLatin1String(handler)).arg(status);
        return false;
    }
    return true;
}

int RoomIdOf(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : 0;
}

} // namespace

// ---- Brimle launch --------------------------------------------------------------

void MainWindow::OpenBrimle(int roomId)
{
    if (!m_roomTree) {
        qWarning() << "point is null!";
        return;
    }
    m_roomTree->ManagerRoom(roomId);
    m_roomTree->OpenBrimle();
}

// ---- Window messages of ZqBrimle ------------------------------------------------

void MainWindow::ApplyRoomFromBrimle(const QByteArray &roomInfo)
{
    _st_RoomInfo room;
    if (roomInfo.size() < int(sizeof(room))) {
        qWarning().noquote() << QStringLiteral(
                                    "ApplyRoomFromBrimle: %1 bytes, a room record needs %2 - dropped")
                                    .arg(roomInfo.size())
                                    .arg(sizeof(room));
        return;
    }
    ByteReader(roomInfo).Record(0, room);
    // The search area's main window, once this window is one; the dialog copes without.
    QPointer<AddFriendAndRoomDialog> dialog =
        new AddFriendAndRoomDialog(room, dynamic_cast<ISearchMainWindow *>(this), this);
    dialog->exec();
    delete dialog.data();
}

void MainWindow::BrimleUpdateIcon(const QString &roomId, const QString &picture)
{
    if (!m_roomTree || picture.isEmpty()) {
        qWarning() << "point and content is null!";
        return;
    }
    const int id = RoomIdOf(roomId);
    QTreeWidgetItem *row = m_roomTree->GetRoomItem(id);
    if (!row) {
        qWarning() << "point is null!";
        return;
    }
    LotteryTicketLabel *widget = m_roomTree->RowWidget(row);
    HeadPicLabel *head = widget ? widget->GetHeadPicLabel() : nullptr;
    if (!head)
        return;
    const int number = picture.toInt();
    head->setHeadPic(GetPicPixmap(number, 0, kRoomIconSize, kRoomIconSize, PicKindRoomIcon));
    auto it = m_rooms.find(id);
    if (it != m_rooms.end())
        it->nHeadPic = number;
}

void MainWindow::BrimleExit(const QString &roomId, const QString &)
{
    if (!m_roomTree) {
        qWarning() << "point is null!";
        return;
    }
    m_roomTree->KillBrimleProcess();
    RemoveRoom(RoomIdOf(roomId));
}

void MainWindow::BrimleExit(const QString &roomId, const QString &, int role)
{
    if (!m_roomTree) {
        qWarning() << "point is null!";
        return;
    }
    SetRoomSelfRole(RoomIdOf(roomId), role);
}

void MainWindow::SendRoomNotify(const QString &ownId, quint32 roomId, const QString &roomName, quint32 kind,
                                quint32 count, const QString &text, const QList<QString> &ids, quint32 value)
{
    CBuildMessage::BuildRoomNotify(ownId, roomId, roomName, kind, count, text, value, ids);
}

void MainWindow::SendChatFromBrimle(const QString &peerId, const QString &text)
{
    if (peerId.isEmpty()) {
        qWarning() << "SendChatFromBrimle: no peer id, nothing sent";
        return;
    }
    // The server's clock as it is now; the local one only before the first connect answer.
    QString time = GetCMDSeverTime();
    if (time.isEmpty())
        time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    CBuildMessage::BuildChatMessage(peerId, time, QStringLiteral("<p>") + text + QStringLiteral("</p>"));
}

void MainWindow::BrimleUpdateName(const QString &roomId, const QString &name)
{
    if (!m_roomTree || name.isEmpty()) {
        qWarning().noquote() << QStringLiteral("point and content is null! %1").arg(name);
        return;
    }
    const int id = RoomIdOf(roomId);
    QTreeWidgetItem *row = m_roomTree->GetRoomItem(id);
    if (!row) {
        qWarning() << "point is null!";
        return;
    }
    m_roomTree->SetRoomName(id, name);
    row->setData(0, QTreeWidgetOwn::RoleName, name);
    CBuildMessage::BuildModChatRoomAlias(LoginUserConfig::CurrentAccountId(), quint32(id), name, 0);
    RenameNearestSession(0, roomId, name);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateRoomRecord(3, id, name);
    auto it = m_rooms.find(id);
    if (it != m_rooms.end())
        Utf8Text::PutField(it->szRoomName, sizeof(it->szRoomName), name, kRoomNameBytes);
}

void MainWindow::UploadRoomPicture(quint32 roomId, const QString &path, const QString &name, quint32 sizeLow,
                                   quint32 sizeHigh)
{
    CBuildMessage::BuildUpLoadsFileMsg(QString::number(roomId), path, name, sizeLow, sizeHigh);
}

void MainWindow::DownloadRoomPicture(quint32 roomId, const QString &path, const QString &accountId,
                                     const QString &md5)
{
    CBuildMessage::BuildDownLoadFileMsg(QString::number(roomId), path, accountId, md5);
}

void MainWindow::HandleBrimleRoomApply(int roomId, const QString &applicant, const QString &text,
                                       const QString &extra)
{
    // The room server's notice 97, so the one handler serves both roads.
    ByteWriter writer(kRoomApplySize);
    writer.U32(0, quint32(roomId));
    writer.U32(32, 1);
    QByteArray body = writer.Data();
    Utf8Text::PutField(body.data() + 8, kIdWidth, applicant, kIdWidth);
    Utf8Text::PutField(body.data() + 20, kIdWidth, text, kIdWidth);
    Utf8Text::PutField(body.data() + 36, kRoomApplyExtraBytes, extra, kRoomApplyExtraBytes);
    HandleRoomApply(body);
}

void MainWindow::UpdateRoomPubTalk(int roomId, const QString &notice)
{
    auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return;
    // No bytes of the old notice may stay behind a shorter new one.
    Utf8Text::PutField(it->szIntroduce, sizeof(it->szIntroduce), notice, kPubTalkBytes);
}

void MainWindow::HandleBrimleKickOut(int roomId, const QString &manager)
{
    if (!m_roomTree)
        return;
    m_roomTree->KillBrimleProcess();
    HandleRoomKickOut(roomId, manager);
}

void MainWindow::UpdateBrimleRole(int roomId, int role)
{
    SetRoomSelfRole(roomId, role);
}

// ---- Brimle notices of the servers --------------------------------------------------

void MainWindow::HandleBrimleMidNotify(unsigned kind, int roomId, const QString &text1, const QString &text2,
                                       const QString &text3)
{
    if (!m_rooms.contains(roomId)) {
        qWarning().noquote() << QStringLiteral("RoomId Error, RoomId=%1").arg(roomId);
        return;
    }
    switch (kind) {
    case kMidApply:
        HandleBrimleRoomApply(roomId, text1, text2, text3);
        break;
    case kMidKickOut:
        if (text2 == LoginUserConfig::CurrentAccountId())
            HandleBrimleKickOut(roomId, text1);
        break;
    case kMidIgnored:
        break;
    default:
        qWarning().noquote() << QStringLiteral("MsgType Error, MsgType=%1").arg(kind);
        break;
    }
}

void MainWindow::UpdateBrimleInfo(int roomId, const QString &address, int port, int level)
{
    auto it = m_rooms.find(roomId);
    if (it == m_rooms.end()) {
        qWarning().noquote() << QStringLiteral("RoomId Is Not Exist, RoomId=%1").arg(roomId);
        return;
    }
    it->nSeverPort = port;
    it->nRoomLevel = level;
    Utf8Text::PutField(it->szSeverIp, sizeof(it->szSeverIp), address, kAddressBytes);
    const _STROOMINFOOFUSER_RESP_ room = *it;

    BrimleUpdateIcon(QString::number(roomId), QString::number(room.nHeadPic));
    // The room is entered through ZqBrimle from now on.
    const QString key = QString::number(roomId);
    if (GetRoomChatDlg(key))
        EraserChatRoomDlgByRoomId(key);

    const QString program = PlatformName::ProgramPath(Utility::GetAppDirPath(), QLatin1String(kNotifyExe));
    if (!QFile::exists(program))
        return;
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    const QString roomText = fixedfield::Utf8(room.szRoomName) +
                             QStringLiteral("(%1)").arg(room.nRoomNum != 0 ? room.nRoomNum : roomId);
    const QStringList arguments{user ? user->GetNameShown() : QString(), roomText};
    const bool started = m_hooks.startDetached ? m_hooks.startDetached(program, arguments)
                                               : QProcess::startDetached(program, arguments);
    if (!started)
        qWarning().noquote() << QStringLiteral("ZqNotify could not be started: %1").arg(program);
}

// ---- Room pictures (4146, 4147) -------------------------------------------------------

void MainWindow::RelayRoomPictureUpload(const QByteArray &body)
{
    if (!FileAnswerHasStatus(body, "RelayRoomPictureUpload", kUploadDone))
        return;
    ByteReader reader(body);
    const QString uploader = reader.Utf8Field(0, 12);
    const int roomId = RoomIdOf(reader.Utf8Field(12, 12));
    const QString path = reader.Utf8Field(24, 256);
    const QString md5 = reader.Utf8Field(280, 33);
    auto it = m_rooms.constFind(roomId);
    if (it == m_rooms.constEnd() || it->nRoomLevel == RoomLevelNone)
        return;
    if (it->nRoomLevel == RoomLevelOrdinary) {
        CBuildMessage::BuildImageTransferNotify(quint32(roomId), uploader, path, md5);
        return;
    }
    if (m_recWindowsMessage)
        m_recWindowsMessage->SendRoomFileMessage(0, quint32(roomId), path, uploader, md5);
}

void MainWindow::RelayRoomPictureDownload(const QByteArray &body)
{
    if (!FileAnswerHasStatus(body, "RelayRoomPictureDownload", kDownloadDone))
        return;
    ByteReader reader(body);
    const ChatFolders folders = m_kitOwner.GetChatFolders();
    // The file link names a downloaded room picture by its bare name: it lies in the Temp folder.
    QString path = reader.Utf8Field(24, 256);
    if (!path.isEmpty() && QFileInfo(path).isRelative())
        path = QDir(folders.tempPath).filePath(path);
    // Only a picture that landed in the user's own picture folders is touched.
    if (!ChatFolderPaths::IsInsideFolderOnDisk(path, folders.tempPath) &&
        !ChatFolderPaths::IsInsideFolderOnDisk(path, folders.imagesPath)) {
        qWarning().noquote()
            << QStringLiteral("RelayRoomPictureDownload: %1 is outside the picture folders").arg(path);
        return;
    }
    MakePictrueThumbnail(QFileInfo(path).fileName(), folders);

    const int roomId = RoomIdOf(reader.Utf8Field(12, 12));
    auto it = m_rooms.constFind(roomId);
    if (it == m_rooms.constEnd() || it->nRoomLevel == RoomLevelNone)
        return;
    if (it->nRoomLevel != RoomLevelOrdinary && m_recWindowsMessage) {
        m_recWindowsMessage->SendWindowAnswer(0, LoginUserConfig::CurrentAccountId(),
                                              RecWindowsMessage::kMsgDownloadDone);
        return;
    }
    CallRoomChatDlg(roomId, QStringLiteral("RefreshChatView"), {});
}
