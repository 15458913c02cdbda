// The profile windows the main window opens for friends, strangers, room
// members and the own account: one window per key, filed in a map until the
// window reports its close.
#include "mainwindow.h"

#include "core/cbuildmessage.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "profile/userinformationdialog.h"

#include <QDebug>

namespace {

constexpr int kRoomCardType = 3;

UserBascInfo *OwnRecord()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

} // namespace

void MainWindow::OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow)
{
    if (!user)
        return;
    const UserBascInfo *own = OwnRecord();
    if (!own || own->GetStatus() == StateOffline) {
        m_hooks.systemNotice(QStringLiteral("请上线后再进行查看资料！"));
        return;
    }
    QString key = user->GetZqId();
    if (type == kRoomCardType)
        key += QString::number(roomId);
    if (UserInformationDialog *open = m_userInfoDlgs.value(key)) {
        open->activateWindow();
        open->setFocus(Qt::OtherFocusReason);
        open->showNormal();
        return;
    }
    NecesParaInfo info;
    info.mainWindow = this;
    info.key = key;
    info.headPic = user->GetHeadPic();
    info.type = type;
    info.roomId = roomId;
    info.roomWindow = roomWindow;
    auto *window = new UserInformationDialog(info, roomWindow);
    connect(window, &UserInformationDialog::UserInfoDlgClose, this, &MainWindow::DeleteUserInfoDlg);
    connect(window, &UserInformationDialog::UserInfoRepalce, this, &MainWindow::exchangeHeadPic);
    // A card's parent is its room window, which may go first and take the card along.
    connect(window, &QObject::destroyed, this, [this, key, window]() {
        if (m_userInfoDlgs.value(key) == window)
            m_userInfoDlgs.remove(key);
    });
    window->SetUserBascInfo(user);
    AddUserInfoDlg(key, window);
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    window->raise();
    window->setWindowModality(Qt::WindowModal);
    window->show();
}

void MainWindow::AddUserInfoDlg(const QString &key, UserInformationDialog *window)
{
    if (!window || m_userInfoDlgs.contains(key))
        return;
    m_userInfoDlgs.insert(key, window);
}

void MainWindow::DeleteUserInfoDlg(const QString &key)
{
    // Forgotten at once, deleted after the close signal that brought us here.
    if (UserInformationDialog *window = m_userInfoDlgs.take(key))
        window->deleteLater();
}

void MainWindow::HandleUserInfo()
{
    UserBascInfo *own = OwnRecord();
    if (!own)
        return;
    UserBascInfo record;
    record.SetZqId(own->GetZqId());
    record.SetRemark(own->GetShowName());
    record.SetNickName(own->GetNickName());
    record.SetSignature(own->GetSignature());
    record.SetHeadPic(own->GetHeadPic().toInt());
    record.SetUserNum(own->GetUserNum());
    record.SetStatus(own->GetStatus());
    // Offline no window opens, so nothing would read the answer.
    if (own->GetStatus() != StateOffline)
        CBuildMessage::BuildGetPersonalInfo(own->GetZqId(), own->GetZqId());
    OpenUserInfoDlg(&record, 0, 0, nullptr);
}

void MainWindow::ShowBrimleFriendInfo(const QString &roomId, const QString &ownId, const QString &friendId)
{
    Q_UNUSED(roomId);
    if (friendId.isEmpty()) {
        qWarning() << "ShowBrimleFriendInfo: no account id, nothing opened";
        return;
    }
    UserBascInfo record;
    if (Friend *known = GetFriendById(friendId))
        record = *known->getBascInfo();
    record.SetZqId(friendId);
    const UserBascInfo *own = OwnRecord();
    if (own && own->GetStatus() != StateOffline)
        CBuildMessage::BuildGetPersonalInfo(ownId, friendId);
    OpenUserInfoDlg(&record, 1, 0, nullptr);
}
