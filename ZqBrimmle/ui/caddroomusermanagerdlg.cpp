/*
 * Offers the user's friends who are not yet in the room and sends one invitation for those picked.
 * Friends and groups come from the logic in m_bll, members from the room window; the left side
 * shows them in the group tree or, while search text is present, in the search list. The add
 * button puts the pick into m_inviteMap and m_inviteOrder, and UpdateSelUsersLst then makes the
 * rows still missing on the right. These two containers and m_selRows share their ids as keys. The
 * widgets and the logic must both exist before InitUI, which ends by filling the tree.
 */
#include "caddroomusermanagerdlg.h"

#include "cheadpiclabel.h"
#include "cmylistwidgetitem.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "viewportrowwidgets.h"

#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QColor kEdge(QStringLiteral("#2e81c1"));
const QColor kWhite(QStringLiteral("#ffffff"));
const char *const kSearchText = "输入查找关键词               ";

/** The room window's record, or an empty one while there is no room window. */
const ZqRoomBaseInfo &WindowRecord()
{
    // Static because the caller receives a reference and the dialog keeps it in m_info; a local
    // object would be gone by then.
    static const ZqRoomBaseInfo none;
    return g_UiPointers.pMainWindow ? g_UiPointers.pMainWindow->RoomRecord() : none;
}

QWidget *NewPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    // Lets a background from the style sheet be painted on a bare QWidget.
    panel->setAttribute(Qt::WA_StyledBackground);
    return panel;
}

QPushButton *NewButton(QWidget *parent, const char *name, int width, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    return button;
}

QListWidget *NewList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setMouseTracking(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click in the list leaves the keyboard focus where it is, for example in the search edit.
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    return list;
}

/** Ids of @p friends in a fixed order, so the rows come out the same on every run. */
QStringList SortedIds(const QHash<QString, CFriendUserInfo> &friends)
{
    QStringList ids = friends.keys();
    // The order is that of strings, not numbers: "100" comes before "99".
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Passes no routers, so the logic registers with BrimleMsgHandle::Instance().
CAddRoomUserManagerDlg::CAddRoomUserManagerDlg(QWidget *parent)
    : CAddRoomUserManagerDlg(WindowRecord(), parent)
{
}

// Only a reference to the record is kept, so the record must outlive the dialog. The widgets are
// made first because InitUI and the slots use them without a check.
CAddRoomUserManagerDlg::CAddRoomUserManagerDlg(const ZqRoomBaseInfo &info, QWidget *parent,
                                               const QList<CModuleRouter *> &routers)
    : CBaseDlg(parent), m_info(info)
{
    SetupForm();
    // InitAllVariable: the logic reads the friend tables as it is made.
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CAddRoomUserManagerBll(m_info, this, links, FunctionModuleTimings(), this);
    InitUI();
    connect(m_btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_btnOk, &QPushButton::clicked, this, &CAddRoomUserManagerDlg::SendInviteFriendsJionRoomMsg);
    connect(m_tree, &QTreeWidget::itemClicked, this, &CAddRoomUserManagerDlg::SetTreeItem);
    connect(m_btnAdd, &QPushButton::clicked, this, &CAddRoomUserManagerDlg::AddTreeUserToSelLst);
    connect(m_btnSearch, &QPushButton::clicked, this, &CAddRoomUserManagerDlg::ShowSearchLineEdit);
    // This signal also fires when the program clears the edit, and mousePressEvent relies on that
    // to bring the tree back.
    connect(m_edit, &QLineEdit::textChanged, this, &CAddRoomUserManagerDlg::ShowSearchResult);
}

CAddRoomUserManagerDlg::~CAddRoomUserManagerDlg()
{
    // The logic goes first, so nothing routed to it meets a half-destroyed dialog.
    delete m_bll;
    m_bll = nullptr;
    // The child widgets are destroyed only after this body has run, so a late signal from the edit
    // must no longer reach ShowSearchResult.
    m_edit->disconnect(this);
    FreeTree();
    FreeSearchRows();
    FreeNewSelUsersItem(QString());
}

// Makes the widgets and nests the layouts; texts, most margins and the initial visibility follow
// in InitUI.
void CAddRoomUserManagerDlg::SetupForm()
{
    setObjectName(QStringLiteral("CAddRoomUserManagerDlg"));
    auto *main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_3"));
    main->setSpacing(0);

    m_topWid = NewPanel(this, "TopWid");
    auto *top = new QHBoxLayout(m_topWid);
    top->setObjectName(QStringLiteral("hTopLay"));
    m_title = new QLabel(m_topWid);
    m_title->setObjectName(QStringLiteral("labTitle"));
    m_title->setTextFormat(Qt::PlainText);
    top->addWidget(m_title);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnExit = NewButton(m_topWid, "btnExit", 31, 31);
    top->addWidget(m_btnExit);
    main->addWidget(m_topWid);

    QWidget *centre = NewPanel(this, "CenterWid");
    auto *centreLay = new QHBoxLayout(centre);
    centreLay->setObjectName(QStringLiteral("hCenterLay"));
    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("vLeftLay"));
    auto *line = new QVBoxLayout;
    line->setObjectName(QStringLiteral("vLineLay"));
    m_btnSearch = NewButton(centre, "btnSearch", 190, 30);
    line->addWidget(m_btnSearch);
    // Has the size of the search button because the two take turns in the same place: one is
    // hidden whenever the other is shown.
    m_edit = new QLineEdit(centre);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setFixedSize(190, 30);
    line->addWidget(m_edit);
    left->addLayout(line);
    m_searchPanel = NewPanel(centre, "SearchLstWid");
    auto *searchLay = new QVBoxLayout(m_searchPanel);
    searchLay->setObjectName(QStringLiteral("vSearchLstLay"));
    m_searchList = NewList(m_searchPanel, "lstWidSearch");
    searchLay->addWidget(m_searchList);
    left->addWidget(m_searchPanel);
    m_tree = new QTreeWidget(centre);
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setHeaderHidden(true);
    // Only the friend rows in or near view get a row widget, made from the row's item.
    m_treeRows =
        new ViewportRowWidgets(m_tree, [this](const QModelIndex &index) { return MakeTreeRow(index); });
    left->addWidget(m_tree);
    // This column is item 0 of the centre layout, the add button item 1 and the right column item
    // 2. InitUI finds the columns by these numbers, so anything inserted between them shifts its
    // margins to the wrong item.
    centreLay->addLayout(left);
    m_btnAdd = NewButton(centre, "btnAddMember", 15, 32);
    centreLay->addWidget(m_btnAdd);
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("vRightLay"));
    m_selTitle = new QLabel(centre);
    m_selTitle->setObjectName(QStringLiteral("labSelPeopleName"));
    right->addWidget(m_selTitle);
    m_selPanel = NewPanel(centre, "SelWid");
    auto *selLay = new QVBoxLayout(m_selPanel);
    selLay->setObjectName(QStringLiteral("vSleLay"));
    m_selList = NewList(m_selPanel, "LstWidSelected");
    selLay->addWidget(m_selList);
    right->addWidget(m_selPanel);
    centreLay->addLayout(right);
    main->addWidget(centre);

    m_bottomWid = NewPanel(this, "BottomWid");
    auto *bottom = new QHBoxLayout(m_bottomWid);
    bottom->setObjectName(QStringLiteral("hBottomLay"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOk = NewButton(m_bottomWid, "btnOk", 70, 27);
    bottom->addWidget(m_btnOk);
    m_btnCancel = NewButton(m_bottomWid, "btnCancle", 70, 27);
    bottom->addWidget(m_btnCancel);
    main->addWidget(m_bottomWid);
}

void CAddRoomUserManagerDlg::InitUI()
{
    setWindowIcon(QIcon(CHeadPicLabel::RoomHeadPicPath(m_info.GetRoomHeadPic())));
    // CBaseDlg::Options turns translucency off, so it is asked for here; without it the corners
    // outside the rounded rectangle of paintEvent would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("邀请好友加群"));
    LoadStyleSheet(QStringLiteral(":/qss/AddRoomUserManagerDlg.qss"));
    // Leaves one pixel free at the left, right and bottom, where the colour painted by paintEvent
    // shows as a border. The top panel reaches the upper edge and needs none.
    setContentsMargins(1, 0, 1, 1);
    setFixedSize(kWidth, kHeight);
    m_title->setText(QStringLiteral("邀请好友加群"));
    m_selTitle->setText(QStringLiteral("已选择成员"));
    m_btnOk->setText(QStringLiteral("确定"));
    m_btnCancel->setText(QStringLiteral("取消"));

    m_topWid->setFixedHeight(31);
    m_bottomWid->setFixedHeight(36);
    m_edit->hide();
    m_btnSearch->setText(QString::fromUtf8(kSearchText));
    layout()->setContentsMargins(0, 0, 0, 0);
    // The centre panel has no member of its own and is reached as the parent of the add button.
    m_btnAdd->parentWidget()->layout()->setContentsMargins(15, 10, 15, 4);
    m_btnAdd->parentWidget()->layout()->setSpacing(12);
    m_topWid->layout()->setContentsMargins(14, 0, 0, 0);
    m_bottomWid->layout()->setContentsMargins(0, 0, 15, 0);
    m_bottomWid->layout()->setSpacing(15);
    auto *centreLay = static_cast<QHBoxLayout *>(m_btnAdd->parentWidget()->layout());
    // A cast that fails only skips the spacing, so a changed column type would go unnoticed here.
    if (auto *left = qobject_cast<QVBoxLayout *>(centreLay->itemAt(0)->layout()))
        left->setSpacing(9);
    if (auto *right = qobject_cast<QVBoxLayout *>(centreLay->itemAt(2)->layout())) {
        right->setContentsMargins(0, 19, 0, 0);
        right->setSpacing(9);
    }
    m_selPanel->layout()->setContentsMargins(0, 10, 0, 0);
    m_searchPanel->layout()->setContentsMargins(0, 10, 0, 0);
    m_searchPanel->hide();
    m_tree->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    InitTreeListUI();
}

// A missing window and an empty member table both give null. The callers then stop, since without
// the members they could not tell which friends are already in the room.
const QHash<QString, CRoomUserBaseInfo> *CAddRoomUserManagerDlg::RoomMembers(const char *noWindowWords) const
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window) {
        qWarning() << noWindowWords;
        return nullptr;
    }
    const QHash<QString, CRoomUserBaseInfo> *members = window->GetRoomUserHash();
    if (!members || members->isEmpty()) {
        qWarning() << "roomUser List is Empety";
        return nullptr;
    }
    return members;
}

// The row comes back without a parent, so the caller must give it to a view or delete it. Type 3
// is used for tree and search rows, type 4 for the chosen ones.
CMyListWidgetItem *CAddRoomUserManagerDlg::NewFriendRow(int type, const CFriendUserInfo &user)
{
    auto *row = new CMyListWidgetItem(type);
    row->SetUserHeadPic(user.headpic, 20, 20, kWhite, 1, 0);
    row->SetNameText(user.nickname, 0);
    return row;
}

// Called through m_treeRows when a row needs its widget. It reads the roles that InitTreeListUI
// stored and not the friend tables, so a widget made late still matches the last fill; the roles
// written there and read here must stay the same.
QWidget *CAddRoomUserManagerDlg::MakeTreeRow(const QModelIndex &index)
{
    if (!index.parent().isValid())
        return nullptr; // a group shows its name and icon
    CFriendUserInfo user;
    user.zqid = index.data(kDataId).toString();
    user.nickname = index.data(kDataNick).toString();
    user.headpic = index.data(kDataHeadPic).toInt();
    return NewFriendRow(3, user);
}

// Measures one sample row and keeps the result, with 0 meaning not measured yet. Filling a tree
// with 500 friends thus builds one sample widget instead of 500.
int CAddRoomUserManagerDlg::FriendRowHeight()
{
    if (m_friendRowHeight == 0) {
        const std::unique_ptr<CMyListWidgetItem> sample(NewFriendRow(3, CFriendUserInfo()));
        m_friendRowHeight = sample->sizeHint().height();
    }
    return m_friendRowHeight;
}

// The views own the row widgets they show: clearing a view lets its rows go.
void CAddRoomUserManagerDlg::FreeTree()
{
    m_tree->clear();
}

void CAddRoomUserManagerDlg::FreeSearchRows()
{
    // The pointers are dropped first because clearing the list lets go of the widgets they point
    // to.
    m_searchRows.clear();
    m_searchList->clear();
}

// The tree is cleared before the members are asked for, so when they are unknown it stays empty
// instead of showing old rows. A friend is placed under the group whose key equals its groupid;
// one whose groupid matches no group gets no row.
void CAddRoomUserManagerDlg::InitTreeListUI()
{
    if (!m_bll)
        return;
    FreeTree();
    const QHash<qint32, QString> groups = m_bll->GetFriendGroupMap();
    const QHash<QString, CFriendUserInfo> friends = m_bll->GetFriendsUserLstMap();
    const QHash<QString, CRoomUserBaseInfo> *members = RoomMembers("mainWindow prt is null");
    if (!members)
        return;
    const QStringList ids = SortedIds(friends);
    const int rowHeight = FriendRowHeight();
    QTreeWidgetItem *first = nullptr;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        auto *groupItem = new QTreeWidgetItem(m_tree);
        // In this role a group keeps its number and a friend row its id string, so a reader must
        // first check for a parent to know which of the two it holds.
        groupItem->setData(0, kDataId, group.key());
        groupItem->setIcon(0, QIcon(QLatin1String(kTreeIcon)));
        groupItem->setText(0, group.value());
        if (!first)
            first = groupItem;
        for (const QString &id : ids) {
            const CFriendUserInfo &user = friends[id];
            if (user.groupid != group.key() || members->contains(id))
                continue;
            auto *child = new QTreeWidgetItem(groupItem);
            child->setData(0, kDataId, id);
            child->setData(0, kDataNick, user.nickname);
            child->setData(0, kDataHeadPic, user.headpic);
            // As tall as its row widget, whether the row holds one or not.
            child->setSizeHint(0, QSize(0, rowHeight));
        }
        // Can be decided only after the loop. A group of three friends who are all in the room
        // ends with no children and is hidden.
        groupItem->setHidden(groupItem->childCount() == 0);
    }
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setIndentation(5);
    m_tree->setMouseTracking(true);
    if (first)
        m_tree->setCurrentItem(first);
    // Sorts the groups by name. Friend rows have no text of their own, so nothing here ranks them
    // by nick name.
    m_tree->sortItems(0, Qt::AscendingOrder);
}

// Opens or closes a clicked group and changes its icon to match. Friend rows have a parent and are
// left to the view.
void CAddRoomUserManagerDlg::SetTreeItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item || item->parent())
        return;
    if (item->isExpanded()) {
        item->setIcon(0, QIcon(QLatin1String(kTreeIcon)));
        item->setExpanded(false);
    } else {
        item->setExpanded(true);
        item->setIcon(0, QIcon(QLatin1String(kTreeOpenIcon)));
    }
}

void CAddRoomUserManagerDlg::AddTreeUserToSelLst()
{
    // isVisibleTo asks whether the tree itself was hidden by ShowSearchResult; isVisible would
    // also be false whenever the dialog is not on screen.
    if (m_tree->isVisibleTo(this))
        AddSelFriendsInInviteMapFromTree();
    else
        AddSearchUserToInviteMap();
    UpdateSelUsersLst();
}

// A friend chosen twice keeps the first place. With "7" chosen already, adding a group of "5", "7"
// and "9" gives the order 7, 5, 9.
void CAddRoomUserManagerDlg::AddToInviteMap(const CFriendUserInfo &user)
{
    if (m_inviteMap.contains(user.zqid))
        return;
    m_inviteMap.insert(user.zqid, user);
    m_inviteOrder << user.zqid;
}

// Adds one friend when a friend row is current, or the whole group when a group row is.
void CAddRoomUserManagerDlg::AddSelFriendsInInviteMapFromTree()
{
    if (!m_bll)
        return;
    const QHash<QString, CRoomUserBaseInfo> *members = RoomMembers("pMainWindow  is nullprt");
    if (!members)
        return;
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    const QHash<QString, CFriendUserInfo> friends = m_bll->GetFriendsUserLstMap();
    if (current->parent()) {
        const auto found = friends.constFind(current->data(0, kDataId).toString());
        // An id no longer in the friend tables adds nothing.
        if (found != friends.cend())
            AddToInviteMap(found.value());
        return;
    }
    // The group's friends as its rows show them, so they are chosen in that order.
    const qint32 group = current->data(0, kDataId).toInt();
    for (const QString &id : SortedIds(friends)) {
        const CFriendUserInfo &user = friends[id];
        // The members are read again at each click, so when a group is added, a friend who joined
        // the room after the tree was filled is left out.
        if (user.groupid == group && !members->contains(id))
            AddToInviteMap(user);
    }
}

// Looks the id up in m_searchMap, the same table the search rows were made from. With no current
// row nothing is added.
void CAddRoomUserManagerDlg::AddSearchUserToInviteMap()
{
    QListWidgetItem *current = m_searchList->currentItem();
    if (!current)
        return;
    const auto found = m_searchMap.constFind(current->data(kDataId).toString());
    if (found != m_searchMap.cend())
        AddToInviteMap(found.value());
}

// Only adds rows: with "5" and "7" shown and "9" newly chosen, one row is made. New rows go to the
// end, as new ids do in m_inviteOrder, so list and order agree.
void CAddRoomUserManagerDlg::UpdateSelUsersLst()
{
    for (const QString &id : qAsConst(m_inviteOrder)) {
        if (m_selRows.contains(id))
            continue;
        const CFriendUserInfo &user = m_inviteMap[id];
        CMyListWidgetItem *row = NewFriendRow(4, user);
        auto *item = new QListWidgetItem(m_selList);
        item->setData(kDataId, id);
        item->setSizeHint(QSize(m_selList->width(), 26));
        row->SetListItem(item);
        // From here on the view owns the row; m_selRows only points to it.
        m_selList->setItemWidget(item, row);
        connect(row, &CMyListWidgetItem::CurSelItemPrt, this, &CAddRoomUserManagerDlg::DelSelUsersLstCurItem);
        m_selRows.insert(id, row);
    }
}

// An empty id means all rows: they are dropped, but m_inviteMap and m_inviteOrder stay as they
// are. Any other id removes that friend from the choice, after which it can be added again; its
// list item must already have been removed by the caller.
void CAddRoomUserManagerDlg::FreeNewSelUsersItem(const QString &id)
{
    if (id.isEmpty()) {
        for (CMyListWidgetItem *row : qAsConst(m_selRows))
            row->disconnect(this);
        m_selRows.clear();
        m_selList->clear(); // deletes the rows with their items
        return;
    }
    // For an unknown id take returns null, and only the choice is cleaned up.
    if (CMyListWidgetItem *row = m_selRows.take(id))
        row->disconnect(this);
    m_inviteMap.remove(id);
    m_inviteOrder.removeAll(id);
}

void CAddRoomUserManagerDlg::DelSelUsersLstCurItem(QListWidgetItem *item)
{
    if (!item)
        return;
    // Read before the item is deleted, as the id is the key to the row and the choice.
    const QString id = item->data(kDataId).toString();
    // The view lets the row go once the row's signal has returned.
    m_selList->removeItemWidget(item);
    delete item;
    // The check matters because FreeNewSelUsersItem would take an empty id as an order to drop
    // every row.
    if (!id.isEmpty())
        FreeNewSelUsersItem(id);
}

void CAddRoomUserManagerDlg::ShowSearchLineEdit()
{
    m_btnSearch->hide();
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
    if (!m_bll)
        return;
    const QHash<QString, CRoomUserBaseInfo> *members = RoomMembers("pMainWindow  is nullprt");
    if (!members)
        return;
    // Copied each time the edit is opened; typing then filters this copy without asking the logic
    // again.
    m_searchMap = m_bll->GetFriendsUserLstMap();
    // Removing an absent key does nothing, so members who are not friends need no check.
    for (auto it = members->cbegin(); it != members->cend(); ++it)
        m_searchMap.remove(it.key());
}

// Empty text brings the tree back. The rows of the last search stay in the hidden list until the
// next search replaces them.
void CAddRoomUserManagerDlg::ShowSearchResult(const QString &text)
{
    if (text.isEmpty()) {
        m_searchPanel->hide();
        m_tree->show();
        return;
    }
    m_searchPanel->show();
    m_tree->hide();
    FillSearchResultLst(text);
}

void CAddRoomUserManagerDlg::FillSearchResultLst(const QString &text)
{
    FreeSearchRows();
    for (const QString &id : SortedIds(m_searchMap)) {
        const CFriendUserInfo &user = m_searchMap[id];
        // The text may stand anywhere in the id or the nick name, and case counts: "12" finds the
        // id "3120" and the name "Tim12", while "tim" does not find "Tim12".
        if (!user.zqid.contains(text) && !user.nickname.contains(text))
            continue;
        CMyListWidgetItem *row = NewFriendRow(3, user);
        row->SetLayoutMargins(14, 0, 0, 0);
        auto *item = new QListWidgetItem(m_searchList);
        item->setData(kDataId, id);
        item->setSizeHint(QSize(m_searchList->width(), 26));
        row->SetListItem(item);
        m_searchList->setItemWidget(item, row);
        m_searchRows << row;
    }
}

// The ids go out as listed in m_inviteOrder, and the dialog closes at once without waiting for an
// answer.
void CAddRoomUserManagerDlg::SendInviteFriendsJionRoomMsg()
{
    if (m_bll)
        m_bll->SendFriendsJionRoomMsg(m_inviteOrder);
    close();
}

void CAddRoomUserManagerDlg::mousePressEvent(QMouseEvent *event)
{
    // The edit's geometry is relative to the centre panel, so the point is converted first. That
    // panel starts at (1, 31), below the top panel, and a press at (100, 80) in the dialog becomes
    // (99, 49).
    if (!m_edit->geometry().contains(m_edit->parentWidget()->mapFrom(this, event->pos()))) {
        // If there was text, this runs ShowSearchResult with an empty string, which hides the
        // results and shows the tree; without text the tree is showing already.
        m_edit->clear();
        m_edit->hide();
        m_edit->clearFocus();
        m_btnSearch->show();
    }
    // The base class needs the press as well, since it lets the dialog be dragged by its surface.
    CBaseDlg::mousePressEvent(event);
}

// Replaces the shadow edge of CBaseDlg, which is not called. The whole area is filled, but the
// panels lie on top and leave only the one-pixel margin set in InitUI.
void CAddRoomUserManagerDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(kEdge);
    painter.drawRoundedRect(rect(), 4, 4);
}
