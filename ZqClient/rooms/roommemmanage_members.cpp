// The member page of the member manager: the list of answer 4215 and what
// is done to a single member (managers, removal, cards, information).

#include "roomchatdialog.h"
#include "roommemmanage.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"
#include "BaseClass/utility.h"
#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/userbascinfo.h"
#include "mainwindow/mainwindow.h"

#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {

// 4215 (chat-room link): result at 0, count at 20, 180-byte records from 24.
constexpr int kMembersHeadBytes = 24;
constexpr int kMemberBytes = int(sizeof(_st_RoomMember));
constexpr int kRowHeight = 30;
constexpr int kHeadPicSize = 28;
constexpr int kUserPictureKind = 1;
constexpr int kCardBytes = MyListViewItem::kCardByteLimit - 1;

enum ItemData
{
    DataRole = 257,
    DataOwnRole = 258,
    DataId = 259,
    DataCardRight = 260,
    DataOpenMode = 261,
};

QIcon RoleIcon(int role)
{
    if (role == 0)
        return QIcon(QStringLiteral(":/images/public/master.png"));
    if (role == 1)
        return QIcon(QStringLiteral(":/images/public/admin.png"));
    return QIcon();
}

// The last speech column: the date with "/" when the time has its space, else "-".
QString SpeakDate(const QString &time)
{
    const int space = time.indexOf(QLatin1Char(' '));
    if (space < 0)
        return QStringLiteral("-");
    return time.left(space).replace(QLatin1Char('-'), QLatin1Char('/'));
}

} // namespace

void RoomMemManage::HandleSaveRoomUsers(const QByteArray &body)
{
    m_members.clear();
    ByteReader reader(body);
    if (!reader.Has(0, kMembersHeadBytes)) {
        qWarning().noquote()
            << QStringLiteral("HandleSaveRoomUsers: body of %1 bytes dropped").arg(body.size());
        return;
    }
    // The chat-room link's list record carries its result first.
    const quint32 result = reader.U32(0);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("HandleSaveRoomUsers: ") + Utility::GetErrorText(int(result));
        return;
    }
    qInfo().noquote() << QString::fromUtf8("用户拿到群列表成功！");
    const int declared = reader.I32(20);
    const int present = (body.size() - kMembersHeadBytes) / kMemberBytes;
    const int count = qBound(0, declared, present);
    if (count != declared)
        qWarning().noquote() << QStringLiteral("HandleSaveRoomUsers: count %1, %2 whole records present")
                                    .arg(declared)
                                    .arg(present);
    for (int i = 0; i < count; ++i) {
        _st_RoomMember record;
        if (reader.Record(kMembersHeadBytes + i * kMemberBytes, record))
            m_members.insert(record.user.UserId(), record);
    }
    // A second answer replaces the rows instead of adding to them.
    ReloadUserList();
}

void RoomMemManage::ReloadUserList()
{
    // The list lets go of the row widgets itself (they may be sending the signal being handled).
    m_rows.clear();
    m_listWidget->clear();
    m_managerCount = 0;
    ShowRoomUsers();
}

int RoomMemManage::ShowRoomUsers()
{
    if (m_members.isEmpty())
        return 0;
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        const _st_RoomUser &user = it->user;
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(m_listWidget->width(), kRowHeight));
        m_listWidget->addItem(item);
        auto *row = new MyListViewItem(item, this);
        row->SetManageWindow(this);
        m_rows.insert(item, row);
        if (m_openMode != 0)
            row->InitTransferMode();
        connect(row, &MyListViewItem::SetCurSelItem, m_listWidget,
                [list = m_listWidget](QListWidgetItem *current) { list->setCurrentItem(current); });
        connect(row, &MyListViewItem::SetRoomRole, this, &RoomMemManage::SetingRole);
        if (user.nRole == 1)
            ++m_managerCount;
        if (user.nRole >= 0 && user.nRole <= 2)
            row->SetRoleIcon(RoleIcon(user.nRole));
        item->setData(DataRole, user.nRole);
        item->setData(DataOwnRole, m_role);
        item->setData(DataId, it.key());
        item->setData(DataCardRight, user.nCardRight);
        item->setData(DataOpenMode, m_openMode);
        item->setText(QString::number(user.nRole));
        row->SetHeadPic(user.nHeadPic, kUserPictureKind, 0, kHeadPicSize, kHeadPicSize);
        const QString name = user.NickName();
        const QString card = user.RoomCard();
        const QString level = fixedfield::Utf8(user.szLevel);
        row->SetMemberName(name.isEmpty() ? it.key() : name);
        row->SetCardText(card.isEmpty() ? it.key() : card);
        row->SetFirstColumnText(level.isEmpty() ? QStringLiteral("-") : level);
        row->SetSecondColumnText(SpeakDate(fixedfield::Utf8(it->szLastSpeak)));
        m_listWidget->setItemWidget(item, row);
        connect(row, &MyListViewItem::EditRoomUserCard, this, &RoomMemManage::AlterUserCard);
        connect(row, &MyListViewItem::LookRoomUserInfo, this, &RoomMemManage::LookUserInfo);
        connect(row, &MyListViewItem::DelRoomUser, this, &RoomMemManage::DeleteUser);
    }
    ShowManagerCount(m_managerCount, kMaxManagers);
    SetMemberCount(m_members.size(), m_maxMembers);
    m_listWidget->sortItems(Qt::AscendingOrder);
    return m_members.size();
}

void RoomMemManage::ShowManagerCount(int count, int max)
{
    m_labelManager->setText(QString::fromUtf8("管理员(%1/%2)").arg(qBound(0, count, kMaxManagers)).arg(max));
}

QListWidgetItem *RoomMemManage::SenderItem() const
{
    auto *row = qobject_cast<MyListViewItem *>(sender());
    if (!row)
        return nullptr;
    QListWidgetItem *item = m_rows.key(row, nullptr);
    return item;
}

void RoomMemManage::SetingRole()
{
    QListWidgetItem *item = SenderItem();
    if (!item || !m_mainWindow)
        return;
    qInfo() << "SetingRole --- Enter";
    const int role = item->data(DataRole).toInt();
    const QString id = item->data(DataId).toString();
    if (role == 0)
        return;
    MyListViewItem *row = m_rows.value(item);
    if (role == 1) {
        m_managerCount = qMax(0, m_managerCount - 1);
        ShowManagerCount(m_managerCount, kMaxManagers);
        item->setData(DataRole, 2);
        row->SetRoleIcon(QIcon());
        CBuildMessage::BuildSetChatRoomManager(OwnZqId(), id, quint32(m_roomId), 2, 0);
    } else if (role == 2) {
        if (IsManagerFull()) {
            // The row offers the button only below the limit; a late click changes nothing.
            qWarning() << "SetingRole: the room has its managers already";
            return;
        }
        ++m_managerCount;
        ShowManagerCount(m_managerCount, kMaxManagers);
        item->setData(DataRole, 1);
        row->SetRoleIcon(RoleIcon(1));
        CBuildMessage::BuildSetChatRoomManager(OwnZqId(), id, quint32(m_roomId), 1, 0);
    }
    qInfo() << "SetingRole --- Out";
}

void RoomMemManage::AlterUserCard()
{
    QListWidgetItem *item = SenderItem();
    if (!item || !m_mainWindow)
        return;
    MyListViewItem *row = m_rows.value(item);
    const QString card = QString::fromUtf8(Utf8Text::Prefix(row->TakeChangedCard().trimmed(), kCardBytes));
    if (card.isEmpty())
        return;
    const QString id = item->data(DataId).toString();
    CBuildMessage::BuildModRoomUserAlias(id, card, quint32(m_roomId), QString(), 0);
    if (RoomChatDialog *chat = m_mainWindow->GetRoomChatDlg(QString::number(m_roomId)))
        chat->UpdateMemberCard(id, card);
}

void RoomMemManage::DeleteUser()
{
    QListWidgetItem *item = SenderItem();
    if (!item)
        return;
    if (!IsOnLineOrNotify(QString::fromUtf8("删除好友"),
                          QString::fromUtf8("您当前处于离线状态，请上线后进行删除操作！")))
        return;
    qInfo() << "DeleteUser --- Enter";
    if (!m_mainWindow)
        return;
    const QString id = item->data(DataId).toString();
    if (!m_members.contains(id))
        return;
    QPointer<RoomMemManage> self(this);
    int answer = 0;
    {
        NewNoticeDlg notice;
        notice.SetDlgType(6);
        notice.SetIconType(0);
        notice.SetTitle(QString::fromUtf8("提示"));
        notice.SetContent(QString::fromUtf8("您确定将（%1）从本群中移\n除吗?").arg(id));
        notice.setModal(false);
        answer = notice.exec();
    }
    if (!self || answer != QDialog::Accepted)
        return;
    // The list may have been refilled while the question was open.
    QListWidgetItem *current = nullptr;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.key()->data(DataId).toString() == id)
            current = it.key();
    if (!current || !m_members.contains(id))
        return;
    if (current->data(DataRole).toInt() == 1) {
        m_managerCount = qMax(0, m_managerCount - 1);
        ShowManagerCount(m_managerCount, kMaxManagers);
    }
    m_rows.remove(current);
    m_members.remove(id);
    SetMemberCount(m_members.size(), m_maxMembers);
    m_mainWindow->memToRoomSendDelZqDI(QString::number(m_roomId), id);
    CBuildMessage::BuildThrowChatRoom(OwnZqId(), id, quint32(m_roomId), 0);
    delete current;
    qInfo() << "DeleteUser --- Out";
}

void RoomMemManage::LookUserInfo()
{
    QListWidgetItem *item = SenderItem();
    if (!item || !m_mainWindow)
        return;
    m_listWidget->setCurrentItem(item);
    const QString id = item->data(DataId).toString();
    UserBascInfo info;
    info.SetZqId(id);
    const auto it = m_members.constFind(id);
    if (it != m_members.cend()) {
        info.SetHeadPic(it->user.nHeadPic);
        info.SetRemark(it->user.NickName());
    }
    CBuildMessage::BuildGetPersonalInfo(OwnZqId(), id);
    m_mainWindow->OpenUserInfoDlg(&info, 1, 0, nullptr);
}
