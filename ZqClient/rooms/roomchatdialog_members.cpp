// The room chat window's member table: rows by online status and role, the
// counter, the member search, the member menu and its actions, and the role
// and removal notices of the main window.

#include "roomchatdialog.h"

#include "tableicon.h"

#include "WidgetKit/literaltext.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/userbascinfo.h"
#include "mainwindow/mainwindow.h"
#include "search/showsearchcontent.h"

#include <QAction>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace {

// Column 0 has no constant and serves as a narrow left margin. Columns 4 and 5 are hidden and hold
// the texts by which the rows are sorted.
constexpr int kColumns = 6;
constexpr int kNameColumn = 3;
constexpr int kKeyColumn = 4;
constexpr int kRoleColumn = 5;
constexpr int kIconColumn = 1;
constexpr int kPictureColumn = 2;
const char *const kMasterIcon = ":/images/public/master.png";
const char *const kManagerIcon = ":/images/public/admin.png";

bool IsOnline(int status)
{
    // Busy (3) counts as online; hidden (1) does not, not even for the own row.
    return status == 0 || status == 3;
}

// Sort key of an online status: online, hidden, busy, then offline and anything else.
int StatusKey(int status)
{
    switch (status) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

// The table's order: status key, then role, both compared as texts.
bool MemberRowBefore(const QString &key, const QString &role, const QString &otherKey,
                     const QString &otherRole)
{
    // The keys from StatusKey are single digits, so their text order equals their number order.
    // Status outweighs role: an online plain member ("0", "2") stands above a busy master ("2",
    // "0").
    return key < otherKey || (key == otherKey && role < otherRole);
}

QIcon RoleIcon(int role)
{
    if (role == 0)
        return QIcon(QLatin1String(kMasterIcon));
    if (role == 1)
        return QIcon(QLatin1String(kManagerIcon));
    return QIcon();
}

} // namespace

// ---- Rows ---------------------------------------------------------------------------------

void RoomChatDialog::setTableView()
{
    m_memberList->setFocusPolicy(Qt::NoFocus);
    m_memberList->setShowGrid(false);
    m_memberList->setWordWrap(true);
    m_memberList->setFrameShape(QFrame::NoFrame);
    m_memberList->horizontalHeader()->setVisible(false);
    m_memberList->verticalHeader()->setVisible(false);
    m_memberList->horizontalScrollBar()->hide();
    m_memberList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memberList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_memberList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_memberList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_memberList->verticalHeader()->setDefaultSectionSize(kMemberRowHeight);
    // A view does not take ownership of a delegate, so the list is passed along as its parent.
    m_memberList->setItemDelegateForColumn(kPictureColumn, new TableIconDelegate(m_memberList));
}

// Makes the six items of one row and inserts it where the sort order allows; row is just a wish
// within that. It also adds to m_onlineCount, so a full refill has to start from 0, as
// RefreshMemberList sees to.
void RoomChatDialog::StateSetting(int row, int status, int headPicture, QString name, QString id,
                                  QString text, bool useKey, int role)
{
    if (id == m_ownId)
        status = OwnStatus();
    // With useKey the status decides the place, busy (3) giving "2". Without it the caller's text
    // is the key, compared as it stands.
    const QString key = useKey ? QString::number(StatusKey(status)) : text;
    const QString roleText = QString::number(role);
    QList<QStandardItem *> items;
    for (int i = 0; i < kColumns; ++i)
        items << new QStandardItem;
    QStandardItem *nameItem = items[kNameColumn];
    // The shown text may be cut, so the tooltip holds the whole name, made literal so that markup
    // in it is shown as typed. The id under UserRole is what RemoveMemberRow, UpdateMemberRoleIcon
    // and GetCurVVId know a row by.
    nameItem->setText(MainWindow::ElideTextToWidget(name, m_memberList, m_memberList->width() + 15));
    nameItem->setToolTip(WidgetKit::LiteralText(name));
    nameItem->setData(id, Qt::UserRole);
    QStandardItem *picture = items[kPictureColumn];
    picture->setData(QVariant::fromValue(TableIcon(4, 4, 16, 16)), Qt::UserRole);
    picture->setData(GetPicPath(headPicture, 1), Qt::UserRole + 1);
    picture->setData(QStringLiteral("#f4f4f4"), Qt::UserRole + 2);
    picture->setData(status, Qt::UserRole + 3);
    picture->setData(id, Qt::UserRole + 4);
    items[kIconColumn]->setIcon(RoleIcon(role));
    if (IsOnline(status))
        ++m_onlineCount;
    items[kKeyColumn]->setText(key);
    items[kRoleColumn]->setText(roleText);
    m_memberModel->insertRow(SortedMemberRow(row, key, roleText), items);
}

// Two binary searches find the range in which a row with this key and role may go, and wanted is
// moved into it. With rows (0,0), (0,2), (0,2), (3,2) and a new (0,2), first is 1 and last is 3:
// wanted 4 becomes 3, wanted 0 becomes 1, wanted 2 stays.
int RoomChatDialog::SortedMemberRow(int wanted, const QString &key, const QString &role) const
{
    // The rows stand sorted by status key, then role (as texts). A row put at
    // @p wanted and the table then sorted stably would end up there, among
    // its equals; the model itself is never sorted, since a sorted
    // QStandardItemModel searches for each item it later removes.
    const auto keyAt = [this](int row) { return m_memberModel->item(row, kKeyColumn)->text(); };
    const auto roleAt = [this](int row) { return m_memberModel->item(row, kRoleColumn)->text(); };
    // Gives the first row for which holds is true, or the end of the range if there is none. It
    // needs holds to be false up to some row and true from there on, which sorted rows provide.
    const auto firstWhere = [](int from, int to, const auto &holds) {
        while (from < to) {
            const int middle = from + (to - from) / 2;
            if (holds(middle))
                to = middle;
            else
                from = middle + 1;
        }
        return from;
    };
    const int rows = m_memberModel->rowCount();
    const int first =
        firstWhere(0, rows, [&](int row) { return !MemberRowBefore(keyAt(row), roleAt(row), key, role); });
    const int last =
        firstWhere(first, rows, [&](int row) { return MemberRowBefore(key, role, keyAt(row), roleAt(row)); });
    return qBound(first, wanted, last);
}

void RoomChatDialog::initListView()
{
    // An empty map leaves the rows, the model and m_totalCount as they are.
    if (m_members.isEmpty())
        return;
    m_memberModel->removeRows(0, m_memberModel->rowCount());
    struct Entry
    {
        QString id;
        QString name;
        int headPicture;
        int status;
        int role;
        QString key;
        QString roleText;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(m_members.size()));
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        const _st_RoomUser &member = it.value();
        const QString id = it.key();
        QString name = member.RoomCard().trimmed();
        if (name.isEmpty())
            name = id;
        // The own status is replaced here and again in StateSetting: the sort below needs it now,
        // and both must give the same key for the row to keep its place. For others 1 turns into
        // 2, so a hidden member gets key "3" and stands among the offline ones.
        int status = member.nOnlineStatus;
        // Hidden members look offline to everybody but themselves.
        if (id == m_ownId)
            status = OwnStatus();
        else if (status == 1)
            status = 2;
        // A negative role counts as a plain member; as text, "-1" would sort before the master's
        // "0".
        const int role = member.nRole < 0 ? 2 : member.nRole;
        entries.push_back({id, name, member.nHeadPic, status, role, QString::number(StatusKey(status)),
                           QString::number(role)});
    }
    // Sorted once here, then each row goes to the end of the table.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return MemberRowBefore(a.key, a.roleText, b.key, b.roleText);
    });
    // The wanted row is the end of the table, and as the entries come sorted, SortedMemberRow
    // leaves it there.
    for (const Entry &e : entries)
        StateSetting(m_memberModel->rowCount(), e.status, e.headPicture, e.name, e.id, QString(), true,
                     e.role);
    m_totalCount = m_memberModel->rowCount();
    m_memberList->setModel(m_memberModel);
    m_memberList->selectRow(0);
    updateTableViewWidth(m_totalCount, 0);
}

void RoomChatDialog::RefreshMemberList()
{
    // StateSetting only adds to this count: with 5 members online, a second refresh without the
    // reset would show 10. The label is written last, once initListView has set the total.
    m_onlineCount = 0;
    initListView();
    m_labGroupNum->setText(MemberCountText());
}

void RoomChatDialog::updateTableViewWidth(int count, int extra)
{
    m_memberList->setColumnWidth(0, 8);
    m_memberList->setColumnWidth(kIconColumn, 25);
    m_memberList->setColumnWidth(kPictureColumn, 25);
    m_memberList->setColumnHidden(kKeyColumn, true);
    m_memberList->setColumnHidden(kRoleColumn, true);
    // A crowded table shows its scroll bar: the name column gives way to it.
    const bool crowded = count * 5 >= m_memberList->height();
    // At a height of 400, 80 members make the table crowded (80 * 5 = 400) and 79 do not. extra
    // takes effect in the crowded case alone.
    m_memberList->setColumnWidth(kNameColumn,
                                 crowded ? kNameColumnWidth - kCrowdedNarrowing - extra : kNameColumnWidth);
}

// ---- Counts and member records --------------------------------------------------------------

void RoomChatDialog::UpdateMemberCount()
{
    // Both counts come from m_members, not from the rows, so records can change and be counted
    // without a refill of the table.
    m_onlineCount = 0;
    for (const _st_RoomUser &member : qAsConst(m_members))
        m_onlineCount += IsOnline(member.nOnlineStatus) ? 1 : 0;
    m_totalCount = m_members.size();
    m_labGroupNum->setText(MemberCountText());
}

QString RoomChatDialog::MemberCountText() const
{
    // The failure text needs both a failed load and an empty map. Members already known are still
    // counted, 3 online of 20 as 群成员(3/20).
    if (m_memberListFailed && m_members.isEmpty())
        return QStringLiteral("群成员(未能加载)");
    return QStringLiteral("群成员(%1/%2)").arg(m_onlineCount).arg(m_totalCount);
}

void RoomChatDialog::RemoveMember(const QString &memberId)
{
    RemoveMemberRow(memberId);
}

// Drops the record alone: the row stays in the table, and the counter as it is.
void RoomChatDialog::RemoveMemberRecord(const QString &memberId)
{
    m_members.remove(memberId);
}

// Takes out the record and the row but not the counts, so delMember calls UpdateMemberCount
// afterwards.
void RoomChatDialog::RemoveMemberRow(const QString &memberId)
{
    m_members.remove(memberId);
    // The loop ends with the removal: the rows below have moved up by one, and an id has one row,
    // being a key of the map.
    for (int row = 0; row < m_memberModel->rowCount(); ++row) {
        const QStandardItem *item = m_memberModel->item(row, kNameColumn);
        if (item && item->data(Qt::UserRole).toString() == memberId) {
            m_memberModel->removeRow(row);
            m_memberList->setModel(m_memberModel);
            return;
        }
    }
}

// The pointer leads into m_members, so writing through it changes the record itself. Do not keep
// it across a removal or another change of the map.
_st_RoomUser *RoomChatDialog::FindMember(const QString &memberId)
{
    auto it = m_members.find(memberId);
    return it == m_members.end() ? nullptr : &it.value();
}

Friend *RoomChatDialog::FindFriendOfMember(const _st_RoomUser &member) const
{
    if (!m_mainWindow)
        return nullptr;
    return m_mainWindow->GetFriendListMap().value(member.UserId(), nullptr);
}

QString RoomChatDialog::getUserInfoFromMap(QString memberId) const
{
    return m_members.contains(memberId) ? m_members.value(memberId).RoomCard() : QString();
}

// Makes a Friend, owned by the caller, for a member who is not in the friend list. The stranger
// group id marks it; addFriend uses the same mark to tell strangers from real friends.
std::unique_ptr<Friend> RoomChatDialog::MakeFriendFromMember(const _st_RoomUser &member)
{
    auto made = std::make_unique<Friend>();
    UserBascInfo *info = made->getBascInfo();
    info->SetZqId(member.UserId());
    info->SetNickName(member.RoomCard());
    info->SetHeadPic(member.nHeadPic);
    made->setState(quint8(member.nState));
    info->SetStatus(member.nOnlineStatus);
    info->SetUserNum(member.nUserNumber);
    info->SetSignature(QString());
    made->setGroupId(kStrangerGroupId);
    return made;
}

// ---- Roles --------------------------------------------------------------------------------

void RoomChatDialog::UpdateUserRole(const QString &memberId, int role)
{
    // The own role also drives the room menu and AddMember, so m_room is updated even if the map
    // has no record of the user.
    if (memberId == m_ownId) {
        m_room.nRole = role;
        m_btnAddMeb->setVisible(role == 0 || role == 1);
    }
    auto it = m_members.find(memberId);
    if (it == m_members.end() || it->nRole == role)
        return;
    it->nRole = role;
    UpdateMemberRoleIcon(memberId, role);
}

void RoomChatDialog::UpdateMemberRoleIcon(const QString &memberId, int role)
{
    // Looked up in a pass of its own, as the old master's row may stand above or below the row
    // that changes.
    int oldMasterRow = -1;
    for (int row = 0; row < m_memberModel->rowCount(); ++row) {
        const QStandardItem *roleItem = m_memberModel->item(row, kRoleColumn);
        if (oldMasterRow < 0 && roleItem && roleItem->text() == QLatin1String("0"))
            oldMasterRow = row;
    }
    for (int row = 0; row < m_memberModel->rowCount(); ++row) {
        const QStandardItem *nameItem = m_memberModel->item(row, kNameColumn);
        if (!nameItem || nameItem->data(Qt::UserRole).toString() != memberId)
            continue;
        m_memberModel->item(row, kIconColumn)->setIcon(RoleIcon(role));
        // If the member in row 4 becomes master while row 0 has the role text "0", row 4 gets the
        // master icon and row 0 loses its icon. If both are the same row, there is nothing to
        // clear.
        if (role == 0 && oldMasterRow >= 0 && oldMasterRow != row)
            m_memberModel->item(oldMasterRow, kIconColumn)->setIcon(QIcon());
        break;
    }
    m_memberList->setModel(m_memberModel);
}

void RoomChatDialog::ChangeRoles(int role)
{
    // Sets just the own role in m_room; the invite button, the member record and the icon are
    // UpdateUserRole's work.
    if (role < 0) {
        qWarning() << "Role Type is Error";
        return;
    }
    if (role == m_room.nRole)
        return;
    m_room.nRole = role;
}

// ---- Search -------------------------------------------------------------------------------

void RoomChatDialog::on_btSearch_clicked()
{
    auto *lineEdit = findChild<QLineEdit *>(QStringLiteral("lineEdit_search"));
    const auto widget = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    // The button toggles the search. Closing it ends the search but keeps the line edit's text, so
    // the next opening searches for that text again.
    if (m_searchShown) {
        m_searchWid->hide();
        retrievalMemberList(QString());
        m_searchShown = false;
        return;
    }
    m_searchWid->show();
    if (lineEdit->isVisible() || lineEdit->text().isEmpty())
        widget("btnText")->show();
    if (lineEdit->text().isEmpty())
        lineEdit->hide();
    if (widget("btnChat")->isVisible())
        widget("btnSearchWid")->show();
    retrievalMemberList(lineEdit->text());
    m_searchShown = true;
}

void RoomChatDialog::ActivateInputLineEdit()
{
    auto *lineEdit = findChild<QLineEdit *>(QStringLiteral("lineEdit_search"));
    findChild<QWidget *>(QStringLiteral("btnText"))->hide();
    lineEdit->show();
    lineEdit->setFocus(Qt::OtherFocusReason);
}

void RoomChatDialog::retrievalMemberList(QString text)
{
    // The result list is made on first use and kept. The signal is connected in this branch too,
    // so one choice opens one chat however often the user searches. Without a main window no list
    // is made and the method ends below.
    if (!m_searchList && m_mainWindow) {
        m_searchList = new ShowSearchContent(this, true, m_mainWindow.data(), m_memberList->parentWidget());
        m_searchList->hide();
        m_searchList->setFixedWidth(252);
        m_searchList->setObjectName(QStringLiteral("pTableView"));
        m_searchList->setFocusPolicy(Qt::NoFocus);
        m_searchList->setStyleSheet(QStringLiteral("#pTableView{background-color:transparent;"));
        if (auto *grid = findChild<QGridLayout *>(QStringLiteral("gMemLay")))
            grid->addWidget(m_searchList, 0, 0);
        connect(m_searchList, &ShowSearchContent::MemberChosen, this, [this](QString id, QString name) {
            OpenMemberChat(id, false);
            SetSearchSelection(id, name);
        });
    }
    if (!m_searchList)
        return;
    // Handed over on each call, so the search works on the members as they are now.
    m_searchList->SetRoomMemberMap(m_members);
    const auto widget = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    if (!text.isEmpty()) {
        widget("btnSearchWid")->hide();
        widget("btnChat")->show();
        widget("btnClear")->show();
        widget("btnSearch")->hide();
        if (!m_members.isEmpty()) {
            m_searchList->show();
            m_searchList->raise();
            // From here the menu and most member actions read the result list instead of the
            // table. With no members this is skipped and the mode stays as it was.
            m_tableMode = false;
            m_searchList->SearchRoomMembers(text);
        }
    } else {
        widget("btnSearchWid")->show();
        widget("btnChat")->hide();
        widget("btnClear")->hide();
        HideSearchList();
    }
}

void RoomChatDialog::HideSearchList()
{
    // With the results hidden the member table is the list again.
    if (!m_searchList)
        return;
    m_searchList->hide();
    m_tableMode = true;
}

void RoomChatDialog::SetSearchSelection(const QString &memberId, const QString &name)
{
    auto *lineEdit = findChild<QLineEdit *>(QStringLiteral("lineEdit_search"));
    lineEdit->clear();
    // The id is kept apart from the text, so OpenSearchUserChatDlg need not take it out of
    // "name(id)" again.
    m_searchId = memberId;
    lineEdit->setText(QStringLiteral("%1(%2)").arg(name, memberId));
}

void RoomChatDialog::ClearSearchText()
{
    // OpenMemberChat returns on an empty id, so the last choice cannot be opened after clearing.
    m_searchId.clear();
    findChild<QLineEdit *>(QStringLiteral("lineEdit_search"))->clear();
    retrievalMemberList(QString());
}

// ---- Member menu --------------------------------------------------------------------------

void RoomChatDialog::TablistRightMenu(QPoint pos)
{
    CancelPubTalkFocus();
    const QString id = GetCurVVId(m_tableMode);
    if (judgeRightMenuRange(m_tableMode, pos))
        publicRightMenu(id);
}

bool RoomChatDialog::judgeRightMenuRange(bool tableMode, QPoint pos)
{
    // A click in the blank space below the rows leaves the current row as it is, so the height is
    // checked as well. With row 2 current, y may be up to 3 * kMenuRowHeight; without a current
    // row the answer is false.
    int row = -1;
    if (tableMode) {
        row = m_memberList->currentIndex().row();
    } else {
        if (!m_searchList)
            return false;
        row = m_searchList->GetListWidget()->currentRow();
    }
    return row >= 0 && pos.y() <= (row + 1) * kMenuRowHeight;
}

QString RoomChatDialog::GetCurVVId(bool tableMode)
{
    if (tableMode) {
        const QModelIndex current = m_memberList->currentIndex();
        if (!current.isValid())
            return QString();
        return m_memberModel->index(current.row(), kNameColumn).data(Qt::UserRole).toString();
    }
    if (!m_searchList || !m_searchList->GetListWidget()->currentItem())
        return QString();
    return m_searchList->GetListWidget()->currentItem()->data(Qt::UserRole).toString();
}

void RoomChatDialog::publicRightMenu(QString memberId)
{
    const _st_RoomUser *member = FindMember(memberId);
    if (!member || memberId == m_ownId)
        return;
    // Actions are found by their shown text, so the labels used below must equal those of
    // m_memberActions; without a match the entry is null.
    const auto action = [this](const char *text) {
        for (QAction *a : qAsConst(m_memberActions))
            if (a->text() == QString::fromUtf8(text))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    QList<QAction *> actions;
    const int ownRole = m_room.nRole;
    if (ownRole == 0 || ownRole == 1) {
        actions << action("成员管理");
        // Removal is offered in table mode alone, as delMember reads the table's current row. A
        // master may remove any other member, a manager just plain ones (role 2).
        if (m_tableMode && (ownRole == 0 || member->nRole == 2))
            actions << action("从群中删除");
    }
    actions << action("发送消息") << action("加为好友");
    RunMenu(actions, QCursor::pos());
}

// ---- Member actions -----------------------------------------------------------------------

void RoomChatDialog::OpenMemberChat(const QString &memberId, bool updateFriendNumber)
{
    const _st_RoomUser *member = FindMember(memberId);
    if (memberId.isEmpty() || !member || memberId == m_ownId || !m_mainWindow)
        return;
    m_mainWindow->GetFriendListMap(m_friendCopy);
    // A member who is already a friend is opened with the Friend from the main window's map.
    // Otherwise a temporary one is made, which is owned here and goes when the method returns.
    if (Friend *buddy = FindFriendOfMember(*member)) {
        if (updateFriendNumber)
            buddy->getBascInfo()->SetUserNum(member->nUserNumber);
        m_mainWindow->CreateChatDlg(buddy, 2);
        return;
    }
    const std::unique_ptr<Friend> stranger = MakeFriendFromMember(*member);
    m_mainWindow->CreateChatDlg(stranger.get(), 2);
}

void RoomChatDialog::showPrivateChat(QModelIndex index)
{
    // The member comes from the list in view, not from the index, so sendMsg can pass the table's
    // index even while search results are shown.
    Q_UNUSED(index)
    qInfo() << "showPrivateChat Enter";
    OpenMemberChat(GetCurVVId(m_tableMode), true);
    qInfo() << "showPrivateChat Out";
}

void RoomChatDialog::OpenSearchUserChatDlg()
{
    qInfo() << "OpenSearchUserChatDlg Enter";
    OpenMemberChat(m_searchId, false);
    qInfo() << "OpenSearchUserChatDlg Out";
}

void RoomChatDialog::sendMsg()
{
    showPrivateChat(m_memberList->currentIndex());
}

void RoomChatDialog::addFriend()
{
    if (!IsOnLineOrNotify(QStringLiteral("添加好友"),
                          QStringLiteral("您当前处于离线状态，不能进行添加好友操作！")))
        return;
    if (!m_mainWindow || m_mainWindow->IsFriendListFull())
        return;
    const QString id = GetCurVVId(m_tableMode);
    m_mainWindow->GetFriendListMap(m_friendCopy);
    const Friend *buddy = m_friendCopy.value(id, nullptr);
    // Being in the friend map is not enough to be a friend: an entry in the stranger group can
    // still be added.
    if (buddy && buddy->getGroupId() != kStrangerGroupId) {
        ShowSystemNotice(QStringLiteral("他(她)已经是您的好友!"));
        return;
    }
    if (FindMember(id))
        m_mainWindow->ShowSearchDlg(false, id, 1, 0, QString());
}

void RoomChatDialog::searchMsg()
{
    const QString id = GetCurVVId(m_tableMode);
    UserBascInfo user;
    if (const _st_RoomUser *member = FindMember(id)) {
        user.SetZqId(id);
        user.SetHeadPic(member->nHeadPic);
        user.SetRemark(member->RoomCard());
    }
    CBuildMessage::BuildGetUserCard(m_ownId, id, quint32(m_room.nRoomId));
    if (m_mainWindow)
        m_mainWindow->OpenUserInfoDlg(&user, 3, m_room.nRoomId, this);
}

bool RoomChatDialog::ConfirmRemoveMember()
{
    NoticeDialog notice(7, 0, this);
    notice.SetTitle(QStringLiteral("请出成员"));
    notice.SetContent(QStringLiteral("您确定请出该成员!"));
    return notice.exec() == QDialog::Accepted;
}

void RoomChatDialog::delMember()
{
    if (!IsOnLineOrNotify(QStringLiteral("请出成员"),
                          QStringLiteral("您当前处于离线状态，不能进行请出成员操作！")))
        return;
    // Read before the question is asked: its dialog runs an event loop in which the current row
    // can change, and the member removed must be the one chosen.
    const QString id = GetCurVVId(true);
    if (!ConfirmRemoveMember())
        return;
    // The member may have left while the question was open; then nothing is removed and no message
    // goes out.
    if (!FindMember(id))
        return;
    RemoveMemberRow(id);
    // Both counts come from the map again: a busy member leaves the online count too.
    UpdateMemberCount();
    CBuildMessage::BuildThrowChatRoom(m_ownId, id, quint32(m_room.nRoomId), 0);
}
