// The member page of the member manager: the list of answer 4215 and what
// is done to a single member (managers, removal, cards, information).

#include "roomchatdialog.h"
#include "roommemmanage.h"

#include "creatroomdlg.h"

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
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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

// A member row's item: ordered by its sort text, equal texts by member id, so every order is defined.
class MemberItem : public QListWidgetItem
{
public:
    bool operator<(const QListWidgetItem &other) const override
    {
        const int byText = QString::localeAwareCompare(text(), other.text());
        if (byText != 0)
            return byText < 0;
        return data(DataId).toString() < other.data(DataId).toString();
    }
};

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
    // Where the rows start, for whoever drives the window from outside.
    const QPoint list = m_listWidget->mapTo(this, QPoint(0, 0));
    qInfo().noquote() << "member page of room" << m_roomId << "lists" << m_members.size() << "members at"
                      << list.x() << list.y() << "in rows of" << kRowHeight;
}

void RoomMemManage::ReloadUserList()
{
    // The list lets go of the row widgets itself (they may be sending the signal being handled).
    m_rows.clear();
    m_curSelItem = nullptr;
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
        auto *item = new MemberItem;
        item->setSizeHint(QSize(m_listWidget->width(), kRowHeight));
        m_listWidget->addItem(item);
        auto *row = new MyListViewItem(item, this);
        row->SetManageWindow(this);
        m_rows.insert(item, row);
        if (m_openMode != 0)
            row->InitTransferMode();
        connect(row, &MyListViewItem::SetCurSelItem, this, &RoomMemManage::SetCurSelItem);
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
        connect(row, &MyListViewItem::SetSurrRoom, this, &RoomMemManage::SetSurrRoomRole,
                Qt::QueuedConnection);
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
    if (m_curSelItem == current)
        m_curSelItem = nullptr;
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

// ---- Sorting and selection ----------------------------------------------------------------

void RoomMemManage::SortListWidItems()
{
    const QString name = sender() ? sender()->objectName() : QString();
    int key = SortRole;
    if (name == QLatin1String("btnName"))
        key = SortName;
    else if (name == QLatin1String("btnCard"))
        key = SortCard;
    else if (name == QLatin1String("btnLever"))
        key = SortLevel;
    else if (name == QLatin1String("btnSpeakTime"))
        key = SortSpeakTime;
    InitListItemContent(key);
    auto *arrow = findChild<QPushButton *>(QStringLiteral("btnSort"));
    if (m_sortAscending) {
        m_listWidget->sortItems(Qt::DescendingOrder);
        m_sortAscending = false;
        arrow->setIcon(QIcon(QStringLiteral(":/images/roomMebManger/up.png")));
    } else {
        m_listWidget->sortItems(Qt::AscendingOrder);
        m_sortAscending = true;
        arrow->setIcon(QIcon(QStringLiteral(":/images/roomMebManger/down.png")));
    }
}

void RoomMemManage::InitListItemContent(int key)
{
    for (int i = 0; i < m_listWidget->count(); ++i) {
        QListWidgetItem *item = m_listWidget->item(i);
        const auto it = m_members.constFind(item->data(DataId).toString());
        if (it == m_members.cend())
            continue;
        switch (key) {
        case SortName:
            item->setText(it->user.NickName());
            break;
        case SortCard:
            item->setText(it->user.RoomCard());
            break;
        case SortLevel:
            item->setText(QString::fromUtf8("活跃"));
            break;
        case SortSpeakTime:
            item->setText(QStringLiteral("2014/07/01"));
            break;
        default:
            item->setText(QString::number(it->user.nRole));
            break;
        }
    }
}

void RoomMemManage::SetCurSelItem(QListWidgetItem *item)
{
    if (!item)
        return;
    if (!item->isSelected()) {
        m_listWidget->setCurrentItem(item);
        m_curSelItem = item;
    } else if (m_curSelItem && item != m_curSelItem) {
        if (MyListViewItem *row = m_rows.value(m_curSelItem))
            row->SetLineEditRead();
    }
}

void RoomMemManage::AlterSelfRoomCard()
{
    GoToMemPage();
    const QString own = OwnZqId();
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.key()->data(DataId).toString() == own) {
            it.value()->SetLineEditState();
            return;
        }
}

// ---- User information ---------------------------------------------------------------------

void RoomMemManage::ShowUserInfo(QListWidgetItem *item)
{
    if (!item || !m_mainWindow)
        return;
    UserBascInfo info;
    const QString id = item->data(257).toString();
    info.SetZqId(id);
    info.SetHeadPic(item->data(258).toInt());
    info.SetNameText(item->data(259).toString());
    const auto it = m_members.constFind(id);
    if (it != m_members.cend()) {
        info.SetZqId(it->user.UserId());
        info.SetHeadPic(it->user.nHeadPic);
        info.SetRemark(it->user.NickName());
    }
    CBuildMessage::BuildGetPersonalInfo(OwnZqId(), id);
    m_mainWindow->OpenUserInfoDlg(&info, 1, 0, nullptr);
}

// ---- Handing the room over ----------------------------------------------------------------

void RoomMemManage::SetSurrRoomRole()
{
    QListWidgetItem *item = SenderItem();
    if (!item || !m_mainWindow)
        return;
    const QString id = item->data(DataId).toString();
    UpdateUserLstMap(id);
    UpdateUserLstMap(OwnZqId());
    CBuildMessage::BuildSetChatRoomManager(OwnZqId(), id, quint32(m_roomId), 0, 0);
    ShowNewRoomMaster(id);
}

void RoomMemManage::UpdateUserLstMap(QString id)
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        QListWidgetItem *item = it.key();
        if (item->data(DataId).toString() != id) {
            item->setData(DataOwnRole, 2);
            continue;
        }
        const int role = item->data(DataRole).toInt() == 0 ? 2 : 0;
        item->setData(DataRole, role);
        item->setData(DataOwnRole, role);
        it.value()->SetRoleIcon(RoleIcon(role));
        auto member = m_members.find(id);
        if (member != m_members.end())
            member->user.nRole = role;
    }
}

void RoomMemManage::ShowNewRoomMaster(const QString &id)
{
    m_btAdd->hide();
    for (int i = 0; i < 3; ++i)
        m_policyRows[i]->setVisible(m_policyRadios[i]->isChecked());
    const auto it = m_members.constFind(id);
    if (it == m_members.cend())
        return;
    m_lstMaster->clear();
    auto *item = new QListWidgetItem(m_lstMaster);
    item->setSizeHint(QSize(m_lstMaster->width(), kRowHeight));
    item->setData(257, id);
    item->setData(258, it->user.nHeadPic);
    item->setData(259, it->user.NickName());
    m_lstMaster->setItemWidget(item, new MyListViewItem(it->user.nHeadPic, it->user.NickName()));
    if (QLayout *layout = m_lstMaster->parentWidget()->layout())
        layout->setContentsMargins(0, 0, 0, 15);
}

// ---- Adding members -----------------------------------------------------------------------

void RoomMemManage::on_btAdd_clicked()
{
    if (m_addDlg) {
        m_addDlg->showNormal();
        m_addDlg->setFocus(Qt::OtherFocusReason);
        m_addDlg->activateWindow();
    } else {
        auto *dialog = new CreatRoomDlg(m_mainWindow, this, nullptr);
        m_addDlg = dialog;
        connect(dialog, &CreatRoomDlg::SignalCloseCreatRoomDlg, this, &RoomMemManage::OnCloseCreatRoomDlg);
        if (m_roomName.isEmpty())
            m_roomName = QString::fromUtf8("这里的邀请通知一个群别名！");
        dialog->ShowInvitePage();
        dialog->SetInviteRoomId(m_roomId);
        dialog->SetInviteRoomName(m_roomName);
        dialog->show();
    }
    ReloadUserList();
}

CreatRoomDlg *RoomMemManage::AddMemberDialog() const
{
    return m_addDlg.data();
}

void RoomMemManage::OnCloseCreatRoomDlg()
{
    // Reached from the dialog's own close signal: it goes once that has returned.
    if (CreatRoomDlg *dialog = m_addDlg.data()) {
        m_addDlg.clear();
        dialog->deleteLater();
    }
}
