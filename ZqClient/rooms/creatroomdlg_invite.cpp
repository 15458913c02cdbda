// The invitation page of the room wizard: the friend tree, the chosen list,
// the friend search and request 114.

#include "creatroomdlg.h"

#include "roomchatdialog.h"
#include "roomformparts.h"
#include "roommemmanage.h"

#include "BaseClass/utf8text.h"
#include "WidgetKit/headpiclabel.h"
#include "core/cbuildmessage.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Lets the user move friends from a tree or a search result into a list of chosen ones, then sends
// the invitations for the room. Double clicks in the tree, the add button and the search list's
// picks all end in AddChosen(), which keeps the visible rows, m_invited and m_selectedCount in
// step; deletion undoes the same three. Tree and search list share one grid area and take turns
// being visible, with m_searching telling which is in use. BuildInvitePage() has to run first, and
// the room's members have to be read before the tree is built, because the tree filters by them
// once.
constexpr int kPageInvite = 2;
// In the friend tree this role holds the group id and kRoleId the account id. Rows of the chosen
// list reuse the same role for the account id, so the meaning depends on which widget the item
// belongs to.
constexpr int kRoleGroup = Qt::UserRole;
constexpr int kRoleId = Qt::UserRole + 1;
constexpr int kRolePicture = Qt::UserRole + 2;
constexpr quint32 kInviteNotice = 85;

const char kTreeStyle[] =
    "QTreeWidget{show-decoration-selected: 1;background-color:#f4f4f4;font: 12px \"微软雅黑\";padding:5 0 0 "
    "0;}  "
    "                               QTreeWidget::branch:adjoins-item,QTreeWidget::item "
    "{width:80px;height:24px;padding-left:0px;background-color:#f4f4f4;}                                 "
    "QTreeWidget::branch:adjoins-item:focused,QTreeWidget::item:focused { padding: -1;}                  "
    "                QTreeWidget::branch:adjoins-item:hover,QTreeWidget::item:hover {background:#d1e2ef;}  "
    "                               "
    "QTreeWidget::branch:adjoins-item:selected,QTreeWidget::item:selected{background:#63b5f3;}           "
    "                      "
    "QTreeWidget::branch:adjoins-item:selected:focused,QTreeWidget::item:selected:focused "
    "{ padding: -1;}";

// Applied by showInviteNum() while at least one friend is chosen; with none, kDeletePlain takes
// its place, which has no hover or pressed look.
const char kDeleteActive[] =
    "QPushButton#btDelete{font:13px\"微软雅黑\"; color: #606366; border-radius:4px; "
    "border-image:url(:/images/public/btn.png);}                                    "
    "QPushButton#btDelete:hover{font:13px \"微软雅黑\"; color: #606366;border-radius:4px; "
    "border-image:url(:/images/public/hover.png);}                                    "
    "QPushButton#btDelete:pressed {font:13px \"微软雅黑\"; color: #606366;border-radius:4px; "
    "border-image:url(:/images/public/pressed.png);}";
const char kDeletePlain[] = "QPushButton#btDelete{border-image:url(:/images/public/btn.png);}";

using RoomForm::Button;
using RoomForm::Label;

} // namespace

// Creates the fixed parts of the page only. m_rangeLay stays empty here: BuildTree() fills it with
// the friend tree, and updateMemberList() adds the search list on the first change of the search
// text.
void CreatRoomDlg::BuildInvitePage(QWidget *page)
{
    m_invitePage = page;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 6, 16, 6);

    auto *leftWid = new QWidget(page);
    leftWid->setObjectName(QStringLiteral("leftWid"));
    leftWid->setFixedWidth(192);
    auto *left = new QVBoxLayout(leftWid);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    m_searchWid = new QWidget(leftWid);
    m_searchWid->setObjectName(QStringLiteral("searchWid"));
    m_searchWid->setFixedHeight(29);
    auto *search = new QGridLayout(m_searchWid);
    search->setContentsMargins(1, 1, 1, 1);
    m_lineGroupName = new QLineEdit(m_searchWid);
    m_lineGroupName->setObjectName(QStringLiteral("lineGroupName"));
    m_lineGroupName->setContextMenuPolicy(Qt::NoContextMenu);
    m_btnText = Button("btnText", QString::fromUtf8("输入查找关键字"), m_searchWid);
    m_btnSearch = Button("btnSearch", QString(), m_searchWid);
    m_btnSearch->setFixedSize(22, 21);
    m_btnSearch->hide();
    search->addWidget(m_lineGroupName, 0, 0);
    // Put in the same cell as the line edit and raised above it, the button works as a clickable
    // hint; SetSearchContent() hides it to uncover the edit.
    search->addWidget(m_btnText, 0, 0);
    search->addWidget(m_btnSearch, 0, 1);
    m_btnText->raise();
    left->addWidget(m_searchWid);
    m_rangeLay = new QGridLayout;
    m_rangeLay->setObjectName(QStringLiteral("rangeLay"));
    m_rangeLay->setContentsMargins(0, 0, 0, 0);
    left->addLayout(m_rangeLay, 1);
    row->addWidget(leftWid);

    auto *center = new QVBoxLayout;
    center->setObjectName(QStringLiteral("invateCenterLay"));
    center->addStretch();
    m_btAdd = Button("btAdd", QString::fromUtf8(" 添 加 >"), page);
    m_btAdd->setFixedSize(77, 24);
    m_btDelete = Button("btDelete", QString::fromUtf8("< 删 除"), page);
    m_btDelete->setFixedSize(77, 24);
    m_btDelete->setEnabled(false);
    center->addWidget(m_btAdd);
    center->addWidget(m_btDelete);
    center->addStretch();
    row->addLayout(center);

    auto *rightWid = new QWidget(page);
    rightWid->setObjectName(QStringLiteral("invateRightWid"));
    rightWid->setFixedWidth(192);
    auto *right = new QVBoxLayout(rightWid);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto *heading = new QHBoxLayout;
    QLabel *label = Label("label", QString::fromUtf8("已选择成员"), rightWid);
    label->setFixedHeight(32);
    m_labNum = Label("labNum", QStringLiteral("0/0"), rightWid);
    m_labNum->setFixedHeight(32);
    m_labNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heading->addWidget(label);
    heading->addWidget(m_labNum);
    right->addLayout(heading);
    m_addMemberList = new QListWidget(rightWid);
    m_addMemberList->setObjectName(QStringLiteral("addMemberList"));
    m_addMemberList->setFocusPolicy(Qt::NoFocus);
    m_addMemberList->setFrameShape(QFrame::NoFrame);
    m_addMemberList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_addMemberList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_addMemberList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_addMemberList, 1);
    row->addWidget(rightWid);

    connect(m_btAdd, &QPushButton::clicked, this, &CreatRoomDlg::on_btAdd_clicked);
    connect(m_btDelete, &QPushButton::clicked, this, &CreatRoomDlg::on_btDelete_clicked);
    connect(m_btnText, &QPushButton::clicked, this, &CreatRoomDlg::SetSearchContent);
    connect(m_btnSearch, &QPushButton::clicked, this, &CreatRoomDlg::SetSearchContent);
    // textChanged also fires when the program changes the text, unlike textEdited.
    // mousePressEvent() relies on this: its clear() arrives here as an empty text and ends the
    // search.
    connect(m_lineGroupName, &QLineEdit::textChanged, this, &CreatRoomDlg::updateMemberList);
}

// Looks the friend up anew on each call, so callers should use the pointer at once and not store
// it. Without a main window the result is null, the same as for an unknown id.
Friend *CreatRoomDlg::LiveFriend(const QString &id) const
{
    return m_mainWindow ? m_mainWindow->GetFriendById(id) : nullptr;
}

// Needs a non-null friend. Only a shown name that equals the word as a whole, in any case, is
// replaced: "ZQ" gives the nick name, while "Zq fan" stays as it is.
QString CreatRoomDlg::DisplayName(Friend *buddy)
{
    UserBascInfo *info = buddy->getBascInfo();
    const QString shown = info->GetShowName();
    return shown.compare(QLatin1String("Zq"), Qt::CaseInsensitive) == 0 ? info->GetNickName() : shown;
}

// Rebuilds the member map from scratch. The chat window takes precedence over the member manager,
// and with neither set the map ends up empty, so nobody is filtered out.
void CreatRoomDlg::RefreshRoomMembers()
{
    m_roomMembers.clear();
    if (m_chat) {
        m_chat->GetMemberMap(m_roomMembers);
    } else if (m_manage) {
        for (auto it = m_manage->Members().cbegin(); it != m_manage->Members().cend(); ++it)
            m_roomMembers.insert(it.key(), it->user);
    }
}

// Needs m_rangeLay, and m_roomMembers must already be filled when inviting to an existing room,
// since InitInvMemTree() leaves members out while it creates the rows. Callers check m_tree first;
// a second call would put another tree on top of the first.
void CreatRoomDlg::BuildTree(const char *objectName, int width, int height)
{
    m_tree = new UserListTree(m_mainWindow, QTreeWidgetOwn::KindFriends, this);
    if (objectName)
        m_tree->setObjectName(QLatin1String(objectName));
    m_tree->setFixedSize(width, height);
    m_tree->setAcceptDrops(false);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_tree, &QTreeWidgetOwn::QTreeDbCliek, this, &CreatRoomDlg::addFriends);
    // Row, column and spans are the same as for the search list in updateMemberList(), so
    // whichever of the two is visible fills the whole area.
    m_rangeLay->addWidget(m_tree, 0, 0, 4, 4);
    if (m_mainWindow)
        InitInvMemTree(m_mainWindow->GetGroupListMap(), m_mainWindow->GetFriendListMap());
    m_tree->raise();
    m_tree->show();
}

// The buttons and title are first set for creation mode; invitation mode then hides the wizard's
// title bar and buttons, shows its own OK and Cancel, and returns before the step bar is touched.
// A tree that already exists is kept in both modes.
void CreatRoomDlg::ShowInvitePage()
{
    m_stack->setCurrentIndex(kPageInvite);
    m_cmdBtContinue->setFixedSize(78, 25);
    m_cmdBtContinue->setText(QString::fromUtf8("完成创建"));
    m_cmdBtReturn->setEnabled(false);
    SetDialogStyle(QStringLiteral(":/qss/creatRoom.qss"));
    setWindowTitle(QString::fromUtf8("邀请好友加群"));
    m_bottomWid->show();
    if (m_mode == 1) {
        m_titleWid->hide();
        m_cmdBtContinue->hide();
        m_cmdBtReturn->hide();
        m_btnCancel->setText(QString::fromUtf8("取 消"));
        m_btnCancel->show();
        m_btnOk->setText(QString::fromUtf8("完 成"));
        m_btnOk->show();
        m_labPageName->setText(QString::fromUtf8("邀请好友加群"));
        m_labIcon->setStyleSheet(QStringLiteral("border-image: url(:/images/userInformation/5.png);"));
        m_invitePage->layout()->setContentsMargins(0, 6, 0, 6);
        // Has to come before BuildTree(), otherwise people already in the room would appear as
        // rows and be counted in the total.
        RefreshRoomMembers();
        if (!m_tree)
            BuildTree("pTreeWidget", 190, 260);
        return;
    }
    if (!m_tree)
        BuildTree(nullptr, 184, 240);
    SetStepBar(3);
    m_labPageName->setText(QString::fromUtf8("创建群"));
}

// The positions are mapped to dialog coordinates after the base class has handled the event.
// Nothing is logged in creation mode or before the tree exists.
void CreatRoomDlg::showEvent(QShowEvent *event)
{
    BaseDialog::showEvent(event);
    if (m_mode != 1 || !m_tree)
        return;
    // Where the friend tree and "完 成" are, for whoever drives the window from outside.
    const QPoint tree = m_tree->mapTo(this, QPoint(0, 0));
    const QPoint done = m_btnOk->mapTo(this, QPoint(0, 0));
    qInfo().noquote() << "invitation window of room" << m_inviteRoomId << "friend tree at" << tree.x()
                      << tree.y() << "done button at" << done.x() << done.y();
}

// Rebuilds the tree from the two maps and recounts the total. A friend whose group id is not a key
// of the group map gets no row and is not counted. With two groups of 3 and 4 friends, one of the
// latter already in the room, the counts are 3 and 3 and m_totalCount becomes 6.
void CreatRoomDlg::InitInvMemTree(GroupItempMap groups, QMap<QString, Friend *> friends)
{
    if (!m_tree) {
        qWarning() << "InviteFriends Tree Is NULL";
        return;
    }
    // Through the tree's own removal, so it keeps no pointer to a deleted row.
    while (m_tree->topLevelItemCount() > 0) {
        // Index 0 is taken each time because the remaining rows move up. When the tree does not
        // know the group, deleting the item detaches it from the widget, so the count still falls
        // and the loop can end.
        QTreeWidgetItem *top = m_tree->topLevelItem(0);
        if (!m_tree->RemoveGroupRow(qint16(top->data(0, kRoleGroup).toInt())))
            delete top;
    }
    m_tree->setAcceptDrops(false);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_totalCount = 0;
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        if (!g.value())
            continue;
        QTreeWidgetItem *groupRow = m_tree->AddGroupItem(
            g.value()->groupName, QLatin1String(QTreeWidgetOwn::kArrowFolded), g.key(), 45, 25);
        int count = 0;
        for (auto f = friends.cbegin(); f != friends.cend(); ++f) {
            Friend *buddy = f.value();
            // Three reasons to leave a friend out: a null entry, another group, or membership in
            // the room. The count below grows only past this test, so it matches the rows added.
            if (!buddy || buddy->getGroupId() != g.key() || m_roomMembers.contains(f.key()))
                continue;
            UserBascInfo *info = buddy->getBascInfo();
            m_tree->AddFriendItem(groupRow, DisplayName(buddy), QString(), info->GetHeadPic(),
                                  info->GetStatus(), g.key(), f.key(), 22, 22, 0);
            ++count;
        }
        m_tree->SetGroupMemberCount(groupRow, QString(), QString(), count, 0);
        m_totalCount += count;
    }
    m_tree->setStyleSheet(QString::fromUtf8(kTreeStyle));
    // A literal 0 is passed because m_selectedCount is still -1 before the first pick. Rows
    // already in the chosen list are not touched by a rebuild.
    showInviteNum(0, m_totalCount);
}

// The delete button follows the number of chosen friends, not whether a row is selected, so
// on_btDelete_clicked() still has to cope with no current row.
void CreatRoomDlg::showInviteNum(int selected, int total)
{
    m_labNum->setText(QStringLiteral("%1/%2").arg(selected).arg(total));
    m_btDelete->setEnabled(selected != 0);
    m_btDelete->setStyleSheet(QString::fromUtf8(selected != 0 ? kDeleteActive : kDeletePlain));
}

void CreatRoomDlg::setUserHeadPic(int headPic, HeadPicLabel *label)
{
    if (!label)
        return;
    const QIcon icon(GetPicPath(headPic, PicKindUser));
    label->setHeadPic(icon.pixmap(22, 22));
    label->setBorderColor(QColor(QStringLiteral("#ffffff")), 0);
}

// Adds the visible row and raises the counter, but leaves m_invited to AddChosen(). The counter
// must be 0 or more on entry: starting from -1, the first friend would be counted as 0.
void CreatRoomDlg::addItemUser(int headPic, QString id, QString name)
{
    auto *item = new QListWidgetItem(m_addMemberList);
    // DelItemWidget() reads the id back from this role to know which entries to drop.
    item->setData(kRoleGroup, id);
    auto *rowWidget = new QWidget;
    auto *layout = new QHBoxLayout(rowWidget);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->setSpacing(3);
    auto *head = new HeadPicLabel(22, 22, rowWidget);
    setUserHeadPic(headPic, head);
    // A friend's name and id, shown as they are.
    QLabel *nameLabel = Label("LabUserName", name, rowWidget);
    QLabel *idLabel = Label("LabUserId", QStringLiteral("(%1)").arg(id), rowWidget);
    idLabel->setStyleSheet(QString::fromUtf8("#LabUserId{color: #9c9c9c; font: 12px \"微软雅黑\";}"));
    layout->addWidget(head);
    layout->addWidget(nameLabel);
    layout->addWidget(idLabel);
    layout->addStretch();
    // An item without text has no height of its own: the row is as high as its widget.
    item->setSizeHint(rowWidget->sizeHint());
    m_addMemberList->setItemWidget(item, rowWidget);
    // Four entries are filed under one id, the row widget and its three children. They are plain
    // pointers, so they have to leave the map when the row is deleted.
    for (QWidget *w : {static_cast<QWidget *>(rowWidget), static_cast<QWidget *>(head),
                       static_cast<QWidget *>(nameLabel), static_cast<QWidget *>(idLabel)})
        m_rowWidgets.insert(id, w);
    ++m_selectedCount;
}

// Starts from the room's members and adds the chosen friends. For an id in both, the member's full
// record stays; an entry made from a chosen friend gets just its id and display name filled in
// here.
QMap<QString, _st_RoomUser> CreatRoomDlg::GetInviteUserMap() const
{
    QMap<QString, _st_RoomUser> left = m_roomMembers;
    for (auto it = m_invited.cbegin(); it != m_invited.cend(); ++it) {
        if (left.contains(it.key()))
            continue;
        _st_RoomUser chosen;
        Utf8Text::PutField(chosen.szUserId, int(sizeof chosen.szUserId), it.key());
        Utf8Text::PutField(chosen.szNickName, int(sizeof chosen.szNickName), it.value());
        left.insert(it.key(), chosen);
    }
    return left;
}

// The cheap tests on the id run before the friend lookup, and nothing has changed yet when false
// is returned, so callers may offer the same id repeatedly. Row, counter and m_invited are updated
// together at the end.
bool CreatRoomDlg::AddChosen(const QString &id, bool skipRoomMembers)
{
    if (id.isEmpty() || m_invited.contains(id) || (skipRoomMembers && m_roomMembers.contains(id)))
        return false;
    Friend *buddy = LiveFriend(id);
    if (!buddy)
        return false;
    // -1 means that nothing was ever chosen. It becomes 0 just before the first row, so that
    // addItemUser() brings it to 1.
    if (m_selectedCount == -1)
        m_selectedCount = 0;
    const QString name = DisplayName(buddy);
    addItemUser(buddy->getBascInfo()->GetHeadPic().toInt(), id, name);
    m_invited.insert(id, name);
    return true;
}

// Reacts to a double click in the tree. Group rows have no parent and are ignored, so a whole
// group can be added only with the add button. Room members are not tested here, as
// InitInvMemTree() gave those in m_roomMembers no row.
void CreatRoomDlg::addFriends(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    qInfo() << "addFriends Enter";
    if (item && item->parent())
        AddChosen(item->data(0, kRoleId).toString(), false);
    // Runs even if nothing was added, when the counter may still be -1; qMax shows that as 0.
    showInviteNum(qMax(0, m_selectedCount), m_totalCount);
    qInfo() << "addFriends Out";
}

void CreatRoomDlg::addFriend(QString id)
{
    qInfo() << "addFriend Enter";
    // The label is refreshed only after a successful add, when the counter is at least 1, so no
    // lower bound is needed here.
    if (AddChosen(id, false))
        showInviteNum(m_selectedCount, m_totalCount);
    qInfo() << "addFriend Out";
}

void CreatRoomDlg::on_btAdd_clicked()
{
    // During a search the tree is hidden but keeps its current item, so the search list has to be
    // asked first. Otherwise the button would add a friend the user cannot see.
    if (m_searching && m_searchList) {
        addFriend(m_searchList->GetChosenUserId());
        return;
    }
    QTreeWidgetItem *current = m_tree ? m_tree->currentItem() : nullptr;
    if (!current)
        return;
    const qint16 groupId = qint16(current->data(0, kRoleGroup).toInt());
    const QString id = current->data(0, kRoleId).toString();
    // An empty account id marks a group row. The group is looked up again because it may have gone
    // from the main window since the tree was built.
    if (id.isEmpty()) {
        if (!m_mainWindow || !m_mainWindow->GetGroupListMap().contains(groupId))
            return;
        // A whole group, in ascending account id, read from the friend map as it is now.
        const QMap<QString, Friend *> friends = m_mainWindow->GetFriendListMap();
        // AddChosen() skips friends chosen earlier, so with 2 of 5 already in the list this adds
        // the other 3, and a second click adds nobody. Room members are skipped here when
        // inviting, because this loop reads the friend map and not the filtered tree.
        for (auto f = friends.cbegin(); f != friends.cend(); ++f)
            if (f.value() && f.value()->getGroupId() == groupId)
                AddChosen(f.key(), m_mode == 1);
    } else {
        AddChosen(id, m_mode == 1);
    }
    showInviteNum(qMax(0, m_selectedCount), m_totalCount);
}

void CreatRoomDlg::on_btDelete_clicked()
{
    const int row = m_addMemberList->currentRow();
    if (row < 0)
        return;
    DelItemWidget(row);
}

// Works on the list's current item, which is also where on_btDelete_clicked() takes its row from.
// Without a current item nothing changes.
void CreatRoomDlg::DelItemWidget(int row)
{
    Q_UNUSED(row)
    QListWidgetItem *item = m_addMemberList->currentItem();
    if (!item)
        return;
    // The id and the row widget are fetched while the item still exists; both are needed after it
    // is deleted. Deleting the item also takes it out of the list.
    const QString id = item->data(kRoleGroup).toString();
    QWidget *rowWidget = m_addMemberList->itemWidget(item);
    m_addMemberList->removeItemWidget(item);
    delete item;
    // The row widget owns the three labels; deleting it takes them along.
    delete rowWidget;
    // Removes all four widget entries of this id in one call, so no pointer to a deleted widget
    // stays behind. With the id gone from m_invited, the friend can be chosen again.
    m_rowWidgets.remove(id);
    m_invited.remove(id);
    m_selectedCount = qMax(0, m_selectedCount - 1);
    showInviteNum(m_selectedCount, m_totalCount);
}

// ---- Search -------------------------------------------------------------------------------

void CreatRoomDlg::SetSearchContent()
{
    // The hint button covers the line edit, so it has to go before the user can see what is typed.
    m_btnText->hide();
    m_lineGroupName->setFocus();
    m_btnSearch->hide();
}

// Runs on each change of the search text. The tree is hidden first in every case; an empty text
// then reaches EndSearch(), which shows it again and resets m_searching.
void CreatRoomDlg::updateMemberList(QString text)
{
    m_searching = true;
    if (m_tree)
        m_tree->hide();
    // Created on the first change of the text and reused afterwards. It is constructed without a
    // parent; adding it to the layout makes it a child of the widget that layout belongs to, which
    // then owns it.
    if (!m_searchList) {
        m_searchList = new ShowSearchContent(m_mainWindow, nullptr);
        m_searchList->setObjectName(QStringLiteral("pTableView"));
        m_searchList->setFocusPolicy(Qt::NoFocus);
        m_searchList->setStyleSheet(
            QStringLiteral("#pTableView{background-color:transparent;border:1px solid #d3d2d2;}"));
        m_searchList->setFixedSize(190, 260);
        m_rangeLay->addWidget(m_searchList, 0, 0, 4, 4);
        // Registers this dialog as the chooser, through which the list reaches addFriend() and
        // GetInviteUserMap().
        m_searchList->SetChooseMode(true, this);
        m_lineGroupName->clearFocus();
    }
    // Both maps are renewed before each search, since friends may have been deleted or chosen
    // since the previous change of the text.
    m_searchList->UpdateFriendMap();
    m_searchList->UpdateChosenMap();
    if (!text.isEmpty()) {
        m_searchList->show();
        m_searchList->SearchFriends(text);
        return;
    }
    EndSearch();
}

// Restores the state before the search: tree visible, result list emptied and hidden, hint button
// back. It also works when no search list was ever created.
void CreatRoomDlg::EndSearch()
{
    if (m_tree)
        m_tree->show();
    if (m_searchList) {
        m_searchList->ClearContent();
        m_searchList->hide();
    }
    m_btnText->show();
    m_lineGroupName->clearFocus();
    m_searching = false;
}

// A press outside the search box cancels the search. The box is mapped to dialog coordinates
// because event->pos() uses them. Presses that a child widget accepts do not arrive here.
void CreatRoomDlg::mousePressEvent(QMouseEvent *event)
{
    if (m_searchWid && m_stack->currentIndex() == kPageInvite) {
        const QRect area(m_searchWid->mapTo(this, QPoint(0, 0)), m_searchWid->size());
        if (!area.contains(event->pos())) {
            // Shown explicitly because clearing an edit that is already empty emits no
            // textChanged, so EndSearch() would not run to bring the hint back.
            m_btnText->show();
            m_lineGroupName->clear();
            m_lineGroupName->clearFocus();
        }
    }
    BaseDialog::mousePressEvent(event);
}

// ---- Building the tree on request -------------------------------------------------------

void CreatRoomDlg::setMemberList(int index)
{
    // A negative index, or a tree that is already there, makes this a no-op. The room's members
    // are not read here, so the tree is filtered by whatever m_roomMembers holds at this point.
    if (index < 0 || m_tree)
        return;
    BuildTree(nullptr, 184, 240);
}

void CreatRoomDlg::SetSelectedText(int index)
{
    setMemberList(index);
}

void CreatRoomDlg::setMemberListFromMemManager(int index)
{
    if (index < 0)
        return;
    // The members are read on each call, the tree is built only once. Later calls thus affect what
    // AddChosen() and GetInviteUserMap() see, while the existing rows stay.
    RefreshRoomMembers();
    if (!m_tree)
        BuildTree("pTreeWidget", 190, 260);
}

// ---- Request 114 --------------------------------------------------------------------------

void CreatRoomDlg::SendInviteFriendsMsg()
{
    m_pollTimer.stop();
    // When inviting, the id is the one given through SetInviteRoomId(); in creation mode it is the
    // id of the newly created room.
    const int roomId = m_mode == 1 ? m_inviteRoomId : m_roomId;
    m_inviteRoomId = roomId;
    if (m_inviteRoomName.isEmpty())
        m_inviteRoomName = QString::fromUtf8("暂时未命名");
    // Friends deleted since they were chosen are no longer invited.
    QStringList ids;
    for (auto it = m_invited.cbegin(); it != m_invited.cend(); ++it)
        if (LiveFriend(it.key()))
            ids << it.key();
    // The signal and the request are both skipped when nobody is left. The number sent is that of
    // the ids collected above, not m_selectedCount: with 3 chosen and 1 deleted since, it is 2.
    if (!ids.isEmpty()) {
        emit SignalInviteFriendsMsg();
        CBuildMessage::BuildRoomNotify(LoginUserConfig::CurrentAccountId(), quint32(roomId), m_inviteRoomName,
                                       kInviteNotice, quint32(ids.size()), QStringLiteral("OK"), 0, ids);
    } else {
        qInfo() << "CreatRoomDlg: no friend chosen, no invitation sent";
    }
    // Invitation mode closes even if no request went out. This stays the last step because closing
    // emits the signal after which the opener deletes the dialog, so no member should be used
    // afterwards.
    if (m_mode == 1)
        on_cmdBtClose_clicked();
}
