// Friend requests between two clients (the common notice, message 21) and
// the friends' online states (the online list, 4101): what waits for the
// user, the answers sent back, the online map and the block-list check.

#include "mainwindow.h"

#include "addfriendnotificationdialog.h"
#include "chat/chatdialog.h"
#include "qtreewidgetown.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "WidgetKit/noticedialog.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace {

constexpr int kCommonNotifySize = 1071;
constexpr int kNoticePartOffset = 48;
constexpr int kOnLineHeadSize = 20;
constexpr int kOnLineEntrySize = 60;
constexpr int kRequestSound = 4;
constexpr int kElideWidth = 690;

// Children of the common notice.
constexpr quint32 kChildNoCheck = 15;
constexpr quint32 kChildCheck = 16;
constexpr quint32 kChildOfflineFile1 = 52;
constexpr quint32 kChildOfflineFile2 = 53;
constexpr quint32 kChildAgreed = 4112;
constexpr quint32 kChildAdded = 4113;

UserBascInfo *Own()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

bool CountsOnline(int status)
{
    return status == MainWindow::StateOnline || status == MainWindow::StateBusy;
}

} // namespace

// ---- Common notice ------------------------------------------------------------------

void MainWindow::HandleCommonNotify(const QByteArray &buffer)
{
    if (buffer.size() < kMessageHeadSize + kCommonNotifySize) {
        qWarning() << "HandleCommonNotify: buffer of" << buffer.size() << "bytes dropped";
        return;
    }
    const QByteArray body = buffer.mid(kMessageHeadSize, kCommonNotifySize);
    switch (ByteReader(body).U32(44)) {
    case kChildNoCheck:
        HandleNOCheckRequestMessag(body);
        break;
    case kChildCheck:
        HandleHaveCheckRequestMessag(body);
        break;
    case kChildOfflineFile1:
    case kChildOfflineFile2:
        HandleP2PTOOFFLINEMessag(buffer);
        break;
    case kChildAgreed:
        HandleHaveCheckReqToRespMessag(body);
        break;
    case kChildAdded:
        HandleAddedNotice(body);
        break;
    default:
        qWarning() << "CommonNotify Child MsgId is Error";
        break;
    }
}

bool MainWindow::IsRealFriend(const QString &zqId) const
{
    const Friend *buddy = GetFriendById(zqId);
    return buddy && !buddy->isStranger();
}

void MainWindow::HandleHaveCheckRequestMessag(const QByteArray &body)
{
    if (body.size() < kCommonNotifySize) {
        qWarning() << "HandleHaveCheckRequestMessag: --Out.";
        return;
    }
    ByteReader reader(body);
    const QString requester = reader.Utf8Field(0, 12);
    if (requester.isEmpty()) {
        qWarning() << "HandleHaveCheckRequestMessag: no requester, dropped";
        return;
    }
    if (IsRealFriend(requester)) {
        const QString time = GetCMDSeverTime();
        if (time.isEmpty()) {
            qWarning() << "Get CMDTime is null";
            return;
        }
        UserBascInfo *user = Own();
        CBuildMessage::BuildCommonNotify(LoginUserConfig::CurrentAccountId(), requester, kChildAgreed,
                                         user ? user->GetHeadPic().toUInt() : 0,
                                         user ? user->GetNickName() : QString(), QString(), time,
                                         reader.Utf8Field(100, 32), reader.U32(48));
        return;
    }
    m_friendRequests.insert(requester, body.mid(kNoticePartOffset, kNoticePartSize));
    PlaySystemSound(kRequestSound);
    AppendPendingPrompt(QStringLiteral("Zq") + requester);
}

void MainWindow::HandleNOCheckRequestMessag(const QByteArray &body)
{
    if (body.size() < kCommonNotifySize) {
        qWarning() << "HandleNOCheckRequestMessag: --Out.";
        return;
    }
    const QString requester = ByteReader(body).Utf8Field(0, 12);
    if (requester.isEmpty()) {
        qWarning() << "HandleNOCheckRequestMessag: no requester, dropped";
        return;
    }
    m_friendRequests.insert(requester, body.mid(kNoticePartOffset, kNoticePartSize));
    PlaySystemSound(kRequestSound);
    AppendPendingPrompt(QStringLiteral("ZqEN") + requester);
}

void MainWindow::HandleHaveCheckReqToRespMessag(const QByteArray &body)
{
    if (body.size() < kCommonNotifySize) {
        qWarning() << "HandleHaveCheckReqToRespMessag: --Out.";
        return;
    }
    ByteReader reader(body);
    ShowSearchDlg(false, reader.Utf8Field(56, 12), 2, reader.U32(48), reader.Utf8Field(100, 32));
}

void MainWindow::HandleAddedNotice(const QByteArray &body)
{
    if (body.size() < kCommonNotifySize) {
        qWarning() << "HandleAddedNotice: --Out.";
        return;
    }
    const QString sender = ByteReader(body).Utf8Field(0, 12);
    if (sender.isEmpty())
        return;
    PlaySystemSound(kRequestSound);
    AppendPendingPrompt(QStringLiteral("ZqMS") + sender);
}

// ---- Opening a pending request -----------------------------------------------------

void MainWindow::addOtherAsFriend(const QString &zqId, int type)
{
    switch (type) {
    case 1:
        HandelCheckFriendAddSelf(zqId);
        break;
    case 2:
        HandleCheckFriendAddSelfSuccess(zqId, 2);
        break;
    case 4:
        ShowAddedNotice(zqId);
        break;
    case 5:
        HandleNoCheckFriendAddSelf(zqId, 5);
        break;
    default:
        qWarning().noquote() << QStringLiteral("Msg Type Error %1").arg(type);
        break;
    }
}

void MainWindow::HandelCheckFriendAddSelf(const QString &zqId)
{
    if (!m_friendRequests.contains(zqId)) {
        qWarning() << "Check FriendInfo Is Error";
        return;
    }
    if (GetCMDSeverTime().isEmpty()) {
        qWarning() << "Get CMDTime is null";
        return;
    }
    if (IsRealFriend(zqId)) {
        m_friendRequests.remove(zqId);
        return;
    }
    // A copy crosses the dialog's event loop; the map may change meanwhile.
    const QByteArray notice = m_friendRequests.value(zqId);
    QPointer<MainWindow> self(this);
    const int answer = ExecFriendRequestDialog(notice);
    if (!self)
        return;
    if (answer == 1) {
        ByteReader reader(notice);
        ShowSearchDlg(false, zqId, 1, 0, QString());
        UserBascInfo *user = Own();
        const QString time = GetCMDSeverTime();
        CBuildMessage::BuildCommonNotify(LoginUserConfig::CurrentAccountId(), zqId, kChildAgreed,
                                         user ? user->GetHeadPic().toUInt() : 0,
                                         user ? user->GetNickName() : QString(), QString(), time,
                                         reader.Utf8Field(100 - kNoticePartOffset, 32), reader.U32(0));
    }
    m_friendRequests.remove(zqId);
}

void MainWindow::HandleCheckFriendAddSelfSuccess(const QString &zqId, int type)
{
    const QString time = GetCMDSeverTime();
    if (time.isEmpty()) {
        qWarning() << "Get CMDTime is null";
        return;
    }
    // Nothing fills the search records yet; without one nothing is sent.
    if (!m_searchRecords.contains(zqId)) {
        qInfo().noquote()
            << QStringLiteral("HandleCheckFriendAddSelfSuccess: no search record of %1").arg(zqId);
        return;
    }
    ShowSearchDlg(false, zqId, type, 0, QString());
}

void MainWindow::ShowAddedNotice(const QString &zqId)
{
    ExecNoticeDialog(0, 3, QStringLiteral("好友添加通知"),
                     QStringLiteral("用户(%1)已成功添加您为好友！").arg(zqId));
}

void MainWindow::HandleNoCheckFriendAddSelf(const QString &zqId, int type)
{
    if (GetCMDSeverTime().isEmpty()) {
        qWarning() << "Get CMDTime is null";
        return;
    }
    const QString text = QStringLiteral("用户(") + zqId + QStringLiteral(")已成功添加您为好友！");
    if (IsRealFriend(zqId)) {
        ExecNoticeDialog(10, 1, QStringLiteral("好友添加通知"), text, true);
        return;
    }
    QPointer<MainWindow> self(this);
    const int answer = ExecNoticeDialog(10, 1, QStringLiteral("好友添加通知"), text);
    if (!self || answer != 1)
        return;
    ShowSearchDlg(false, zqId, type, 0, QString());
    CBuildMessage::BuildCommonNotify(LoginUserConfig::CurrentAccountId(), zqId, kChildAdded, 0, QString(),
                                     QString(), GetCMDSeverTime(), QString(), 0);
}

int MainWindow::ExecFriendRequestDialog(const QByteArray &noticePart)
{
    AddFriendNotificationDialog dialog(FriendRequestRecord::FromBytes(noticePart), this, nullptr);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.activateWindow();
    dialog.setFocus(Qt::OtherFocusReason);
    return dialog.exec();
}

int MainWindow::ExecNoticeDialog(int type, int option, const QString &title, const QString &text,
                                 bool confirmOnly)
{
    NoticeDialog dialog(type, option);
    dialog.SetTitle(title);
    dialog.SetContent(ElideTextToWidget(text, &dialog, kElideWidth));
    if (confirmOnly)
        dialog.ShowOnlyAcceptButton();
    dialog.setWindowModality(Qt::WindowModal);
    dialog.activateWindow();
    dialog.setFocus(Qt::OtherFocusReason);
    return dialog.exec();
}

// ---- Server time ----------------------------------------------------------------------

QString MainWindow::GetCMDSeverTime() const
{
    if (!g_LoginUserConfig || g_LoginUserConfig->GetServerTime() == 0) {
        qWarning() << "GetCMDTime Fail";
        return QString();
    }
    return QDateTime::fromSecsSinceEpoch(qint64(g_LoginUserConfig->GetCurrentServerTime()))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// ---- Online states -----------------------------------------------------------------------

void MainWindow::HandleTheOnLineStateFriend(const QByteArray &body, bool afterLogin)
{
    if (body.isEmpty()) {
        qWarning() << "online msgbody is null";
        return;
    }
    if (!SaveOnLineFriends(body, afterLogin))
        return;
    if (!m_friends.isEmpty() && !m_friendGroups.isEmpty()) {
        UpdateOnLineFriend();
        SortFriendGroups();
    } else {
        qWarning() << "Friends or FrendGroup is Empty";
    }
}

bool MainWindow::SaveOnLineFriends(const QByteArray &body, bool afterLogin)
{
    Q_UNUSED(afterLogin)
    if (body.size() < kOnLineHeadSize) {
        qWarning() << "SaveOnLineFriends MsgBody is NULL";
        return false;
    }
    ByteReader reader(body);
    const qint32 result = reader.I32(12);
    if (result != 0) {
        qWarning() << "GetOnLineFriend iResult Error=" << result;
        return false;
    }
    qint32 count = reader.I32(16);
    if (count < 0)
        count = 0;
    const int present = (body.size() - kOnLineHeadSize) / kOnLineEntrySize;
    if (count > present) {
        qWarning().noquote()
            << QStringLiteral("SaveOnLineFriends: count %1 with %2 entries present").arg(count).arg(present);
        count = present;
    }
    m_onLineFriends.clear();
    for (int i = 0; i < count; ++i) {
        const int at = kOnLineHeadSize + i * kOnLineEntrySize;
        OnLineFriend entry;
        entry.zqId = reader.Utf8Field(at, 12);
        entry.nickName = reader.Utf8Field(at + 12, 32);
        entry.headPic = reader.I32(at + 44);
        entry.status = reader.I32(at + 52);
        if (!entry.zqId.isEmpty())
            m_onLineFriends.insert(entry.zqId, entry);
    }
    UpdateSessionStates();
    return true;
}

void MainWindow::UpdateOnLineFriend()
{
    if (!m_friendTree) {
        qWarning() << "OnLineFriendsMap is Empty";
        return;
    }
    // An empty list means nobody is online: every friend goes offline below.
    for (UserGroupItem *group : qAsConst(m_friendGroups))
        if (group)
            group->onlineCount = 0;
    for (auto it = m_friends.begin(); it != m_friends.end(); ++it) {
        Friend *buddy = it.value();
        if (!buddy || buddy->isStranger())
            continue;
        QTreeWidgetItem *row = m_friendTree->GetFriendRow(it.key());
        if (!row)
            continue;
        UserBascInfo *info = buddy->getBascInfo();
        const int oldStatus = info->GetStatus();
        const QString oldPicture = info->GetHeadPic();
        const QString oldNick = info->GetNickName();
        const auto online = m_onLineFriends.constFind(it.key());
        int status = StateOffline;
        if (online != m_onLineFriends.cend()) {
            if (info->GetRemark() == QLatin1String("Zq") && online->nickName != QLatin1String("Zq"))
                info->SetNickName(online->nickName);
            status = online->status;
            info->SetHeadPic(online->headPic);
            UserGroupItem *group = m_friendGroups.value(buddy->getGroupId());
            if (group && CountsOnline(status))
                group->onlineCount = qMin(group->onlineCount + 1, group->memberCount);
        }
        info->SetStatus(status);
        // The echo brings the same list every minute: a row that shows the
        // same state, picture and name is not drawn again.
        if (status != oldStatus || info->GetHeadPic() != oldPicture || info->GetNickName() != oldNick ||
            row->text(1) != QTreeWidgetOwn::SetSortKey(status))
            m_friendTree->SetFriendItemState(row, buddy, status, true);
        if (GetChatDlg(it.key()))
            SetChatDlgHeadPic(it.key(), info->GetHeadPic().toInt(), status);
    }
    m_friendTree->RefreshGroupRows(m_friendGroups);
}

void MainWindow::SortFriendGroups()
{
    if (!m_friendTree)
        return;
    for (auto it = m_friendGroups.cbegin(); it != m_friendGroups.cend(); ++it)
        if (QTreeWidgetItem *groupRow = m_friendTree->GetGroupRow(it.key()))
            groupRow->sortChildren(1, Qt::AscendingOrder);
}

void MainWindow::MarkFriendOnline(const QString &zqId)
{
    Friend *buddy = GetFriendById(zqId);
    if (!m_friendTree || !buddy || !GetChatDlg(zqId) || buddy->getBascInfo()->GetStatus() == StateOnline)
        return;
    const bool wasOnline = CountsOnline(buddy->getBascInfo()->GetStatus());
    if (m_friendGroups.contains(buddy->getGroupId())) {
        UserGroupItem *group = m_friendGroups.value(buddy->getGroupId());
        if (!group)
            return;
        if (!wasOnline) {
            group->onlineCount = qMin(group->onlineCount + 1, group->memberCount);
            if (QTreeWidgetItem *groupRow = m_friendTree->GetGroupRow(buddy->getGroupId()))
                m_friendTree->SetGroupCountText(groupRow, QString(), group->groupName, group->memberCount,
                                                group->onlineCount);
        }
    }
    buddy->getBascInfo()->SetStatus(StateOnline);
    if (QTreeWidgetItem *row = m_friendTree->GetFriendRow(zqId))
        m_friendTree->SetFriendItemState(row, buddy, StateOnline, true);
    SetChatDlgHeadPic(zqId, buddy->getBascInfo()->GetHeadPic().toInt(), StateOnline);
}

void MainWindow::SetChatDlgHeadPic(const QString &zqId, int picture, int status)
{
    if (ChatDialog *window = GetChatDlg(zqId))
        window->SetHeadPic(picture, status);
}

bool MainWindow::IsShieldPerson(const QString &id) const
{
    if (id.isEmpty()) {
        qWarning() << "IsShieldPerson failed and friend zqid is empty.";
        return false;
    }
    DBSqliteLogin *db = GetDBSqliteLogin();
    return db && db->IsShieldPerson(id);
}
