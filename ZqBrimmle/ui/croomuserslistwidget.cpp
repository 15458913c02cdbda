/*
 * Keeps a room's members on screen, one list item each, found by id in m_rows and sorted by a
 * two-letter key of state and role. What a row shows is kept on its MemberItem, while a row widget
 * exists only for rows in or near view; a change is therefore written to the item first and then
 * drawn by ShowRowIfMade. Ids come in through SaveRoomUserIdToMainHash, RefreshUserList turns them
 * into rows, and ScheduleSort gathers the sorts of one event loop turn into one. The menu handlers
 * send requests through CRoomUsersListBll, which gets this panel as its view. The main window
 * holds the member data and may be null, so each use of it is checked.
 */
#include "croomuserslistwidget.h"

#include "cdrawmylstwiditem.h"
#include "csetroominfodlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"

#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/zqroombaseinfo.h"

#include "mymenu.h"
#include "viewportrowwidgets.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The role numbers used in rows, rights and bans. Where a ban picks a role, 0 means everyone
// instead of the host, which is free for this because a host's row is never marked by a role ban.
constexpr int kRoleHost = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
constexpr int kRolePlanner = 3;
constexpr int kRolePromoter = 4;
constexpr quint32 kBanBit = CRoomUsersListBll::kBanBit;
constexpr int kRowHeight = CDrawMyLstWidItem::kRowHeight;
const char *const kMenuStyle = ":/qss/RightMenu.qss";

// Words for the ban menu, so 0 gives the word for everyone, not one for the host. An unknown role
// gives an empty string.
QString RoleWordOf(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral("所有人");
    case 1:
        return QStringLiteral("管理员");
    case 2:
        return QStringLiteral("群员");
    case 3:
        return QStringLiteral("计划员");
    case 4:
        return QStringLiteral("推广员");
    default:
        return QString();
    }
}

/**
 * A member row's list item. Its text is the sort key; ties keep the order the
 * rows had before the sort, so the sort is stable whatever the list's own
 * sort does with equal keys. It also holds what the row's widget shows beyond
 * the item data, so the widget can be made again whenever the row comes into
 * view.
 */
class MemberItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    /** True when the key changed: only then may the row's place change. */
    bool SetKey(const QString &key)
    {
        if (key == m_key)
            return false;
        m_key = key;
        setText(key);
        return true;
    }
    // Compares the keys and, when they are equal, the places noted by SortNow: of two rows "AE"
    // with m_order 3 and 5, the one with 3 stays in front. The cast needs every item of the list
    // to be a MemberItem, which AddUserRow sees to.
    bool operator<(const QListWidgetItem &other) const override
    {
        const auto &that = static_cast<const MemberItem &>(other);
        const int byKey = m_key.compare(that.m_key);
        return byKey != 0 ? byKey < 0 : m_order < that.m_order;
    }
    // The row's place before the current sort. SortNow writes it for each row just before sorting;
    // between sorts it may be out of date.
    int m_order = 0;
    QString m_name;
    // The picture's number: its file is looked for only when the row's widget is made.
    int m_headPic = 0;
    // Whether the row shows the user id along with the name.
    bool m_showId = false;
    // A role change draws the role icon 14 by 16, a fill 15 by 15.
    bool m_narrowIcon = false;
    // The ban badge; a details answer clears the banned data but leaves the badge as it is.
    bool m_banBadge = false;
    // The row widget made for the row while it is in view. Asking the view instead would look the item's row
    // up, a search through the whole list after every sort.
    QPointer<CDrawMyLstWidItem> m_widget;

private:
    QString m_key;
};

// Valid for the items of m_list, since AddUserRow makes them all as MemberItem.
MemberItem *AsMember(QListWidgetItem *item)
{
    return static_cast<MemberItem *>(item);
}

/**
 * Many rows going into or out of the list at once. Each row put into or taken from a shown view that holds
 * row widgets makes the view lay the whole list out and place every row widget again, so a part of the
 * member list would cost a pass over the whole list per row. The list is out of sight for the batch (within
 * one turn of the event loop, so nothing is drawn meanwhile) and lays itself out once when it shows again.
 */
class RowBatch
{
public:
    // Whether the list was visible is noted once, here. A list already hidden, by the loading
    // movie or by an outer batch, is left alone and is not shown by the destructor either.
    explicit RowBatch(QWidget *list) : m_list(list), m_shown(list->isVisible())
    {
        if (m_shown)
            m_list->hide();
    }
    ~RowBatch()
    {
        if (m_shown)
            m_list->show();
    }
    // A copy would show the list again while the first batch is still running.
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

private:
    QWidget *m_list;
    bool m_shown;
};

} // namespace

const char *const CRoomUsersListWidget::kBanMenuStyle =
    "#ProhibitMenu{border-image: url(:/image/MyMenuImage/Prohibit.png);}"
    "                                       "
    "#ProhibitMenu::separator {height: 1px;background: gray;margin-top: 1px;margin-bottom: 1px;"
    "margin-left: 5px;margin-right: 5px;}"
    "                                       "
    "#ProhibitMenu::item{height: 30px;padding-left:20px;padding-right:20px}"
    "                                       "
    "#ProhibitMenu::item:selected {border-color:#ebebeb;background:#1d92eb}}";

const char *const CRoomUsersListWidget::kBanButtonStyle =
    "#btnBanSpeek{border-image: url(:/image/RoomUsersListWidgetImage/hy.png);}"
    "                                    "
    "#btnBanSpeek:hover{border-image: url(:/image/RoomUsersListWidgetImage/hyp.png);}"
    "                                    "
    "#btnBanSpeek:press{border-image: url(:/image/RoomUsersListWidgetImage/hy.png);}";

// The order of the four steps matters: the logic receives this panel as its view, so the widgets
// exist first; InitUI looks at the logic and the own role; and ConnectSignals needs the actions
// that InitAllVariable makes.
CRoomUsersListWidget::CRoomUsersListWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                           ZqBrimle::MainWindow *mainWindow,
                                           const RoomUsersListBllTimings &timings,
                                           const QList<CModuleRouter *> &routers)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow)
{
    BuildForm();
    InitAllVariable(timings, routers);
    InitUI();
    ConnectSignals();
}

CRoomUsersListWidget::~CRoomUsersListWidget()
{
    // The logic goes first: it withdraws its slot from the handle and never calls this panel again.
    if (m_bll)
        m_bll->DetachView();
    m_bll.reset();
    if (m_movie)
        m_movie->stop();
    // DeleteAllRows: the list deletes its items and the row widgets with it.
    m_rows.clear();
    // The hash only points to the items and the list owns them, so the hash is emptied first and
    // no id leads to a deleted item.
    m_list->clear();
}

// ---- construction ---------------------------------------------------------

void CRoomUsersListWidget::BuildForm()
{
    setObjectName(QStringLiteral("RoomUsersListWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topWid = new QWidget(this);
    m_topWid->setObjectName(QStringLiteral("TopWid"));
    m_topWid->setFixedHeight(40);
    auto *top = new QHBoxLayout(m_topWid);
    top->setObjectName(QStringLiteral("hTopLay"));
    top->setSpacing(4);
    top->setContentsMargins(12, 0, 17, 0);
    m_labUserLstName = new QLabel(QStringLiteral("Brimle会员"), m_topWid);
    m_labUserLstName->setObjectName(QStringLiteral("labUserLstName"));
    top->addWidget(m_labUserLstName);
    // Stands until the first UpdateUserCount, which never shows a total below 1.
    m_labUserNum = new QLabel(QStringLiteral("(0/0)"), m_topWid);
    m_labUserNum->setObjectName(QStringLiteral("labUserNum"));
    top->addWidget(m_labUserNum);
    top->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnBanSpeek = new QPushButton(m_topWid);
    m_btnBanSpeek->setObjectName(QStringLiteral("btnBanSpeek"));
    m_btnBanSpeek->setFixedSize(17, 16);
    m_btnBanSpeek->setFocusPolicy(Qt::NoFocus);
    top->addWidget(m_btnBanSpeek);
    layout->addWidget(m_topWid);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    layout->addWidget(m_list, 1);
    // Only the rows in or near view get a painted row widget, made from the row's item.
    m_rowWidgets =
        new ViewportRowWidgets(m_list, [this](const QModelIndex &index) { return MakeRowWidget(index); });
    // Has the same stretch as the list and takes its place while the loading movie runs.
    m_labWait = new QLabel(this);
    m_labWait->setObjectName(QStringLiteral("labWait"));
    layout->addWidget(m_labWait, 1);
}

void CRoomUsersListWidget::InitAllVariable(const RoomUsersListBllTimings &timings,
                                           const QList<CModuleRouter *> &routers)
{
    QList<CModuleRouter *> links = routers;
    if (links.isEmpty())
        links = {BrimleMsgHandle::Instance()};
    m_bll = std::make_unique<CRoomUsersListBll>(m_info, this, GetHandleDBChat(), links, timings);
    InitRightMenu();
    m_rows.clear();
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row has the same size: the view lays the list out without asking each row for its size, which
    // made each layout (one after every part of the member list) cost a pass over every row.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    // Makes the list send customContextMenuRequested, which opens the row menu; the scroll bar's
    // own menu is switched off below.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

void CRoomUsersListWidget::InitRightMenu()
{
    // The index ties three things together: the MenuAction values, these texts and the handler
    // table in ConnectSignals. A new entry has to go to the same place in each of them.
    static const char *const texts[kActionCount] = {
        "发送消息",     "查看用户资料", "加为好友", "屏蔽此人发言", "禁言",       "成员管理",
        "从本群中移除", "禁言所有人",   "禁言群员", "禁言计划员",   "禁言管理员", "禁言推广员"};
    for (int i = 0; i < kActionCount; ++i)
        m_actions[i] = new QAction(QString::fromUtf8(texts[i]), this);
    // The actions belong to the panel, so one action can appear in this menu and in the
    // short-lived row menus.
    m_banMenu = new MyMenu(QStringLiteral("禁言"), QString::fromLatin1(kMenuStyle), this);
    for (MenuAction a : {kBanAll, kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
        m_banMenu->addAction(m_actions[a]);
    // Banning everyone is for the host only. BanMemberSpeek enables the entry again when the own
    // role is host by then.
    if (OwnRole() != kRoleHost)
        m_actions[kBanAll]->setEnabled(false);
}

void CRoomUsersListWidget::InitUI()
{
    LoadStyleSheet(QStringLiteral(":/qss/RoomUsersListWidget.qss"));
    setFixedWidth(kWidth);
    m_btnBanSpeek->setStyleSheet(QString::fromLatin1(kBanButtonStyle));
    m_btnBanSpeek->hide();
    m_labWait->hide();
    // The host gets the button without a look at the rights; for the other roles the ban bit of
    // their role decides.
    if (OwnRole() == kRoleHost)
        m_btnBanSpeek->show();
    else if (m_bll)
        UpdateManageBtnByRole();
}

void CRoomUsersListWidget::ConnectSignals()
{
    connect(m_btnBanSpeek, &QPushButton::clicked, this, &CRoomUsersListWidget::BanMemberSpeek);
    using Slot = void (CRoomUsersListWidget::*)();
    // Same order as the texts in InitRightMenu: index 4 is the ban of one member, index 9 the ban
    // of the planners.
    const Slot handlers[kActionCount] = {
        &CRoomUsersListWidget::RightMenuSendMsg,         &CRoomUsersListWidget::RightMenuLookUserInfo,
        &CRoomUsersListWidget::RightMenuAddFriend,       &CRoomUsersListWidget::RightMenuShiledUser,
        &CRoomUsersListWidget::RightMenuBanCurUserSpeak, &CRoomUsersListWidget::RightMenuMemberManager,
        &CRoomUsersListWidget::RightMenuDeleteUser,      &CRoomUsersListWidget::RightMenuBanAllUser,
        &CRoomUsersListWidget::RightMenuBanMember,       &CRoomUsersListWidget::RightMenuBanPlaner,
        &CRoomUsersListWidget::RightMenuBanAdminer,      &CRoomUsersListWidget::RightMenuBanExtender};
    for (int i = 0; i < kActionCount; ++i)
        connect(m_actions[i], &QAction::triggered, this, handlers[i]);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CRoomUsersListWidget::ShowCurItemRightMenu);
}

// Dragging the panel does not move the window.
void CRoomUsersListWidget::mousePressEvent(QMouseEvent *event)
{
    // Calls QWidget's handler directly and so passes over the one of CBaseWidget, as the two
    // handlers below do.
    QWidget::mousePressEvent(event);
}

void CRoomUsersListWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CRoomUsersListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

// ---- helpers ----------------------------------------------------------------

int CRoomUsersListWidget::OwnRole() const
{
    return m_info.GetUserRole();
}

// The rights of a role as a word of bits. In this panel kBanBit is tested in it: set means that
// the role may ban.
quint32 CRoomUsersListWidget::RoleWord(int role) const
{
    return m_info.GetRoleTypeLimits(role).limits;
}

// Builds the key from a letter for the state and one for the role, and the state weighs more: a
// member with state 0 has "AE" and stands before a host with state 3, "BA". States 1 and 2 share
// the letter C; an unknown state sorts last, and plain members or unknown roles come last within
// their state.
QString CRoomUsersListWidget::GetUserSortKey(int role, int state)
{
    QString key;
    switch (state) {
    case 0:
        key = QStringLiteral("A");
        break;
    case 3:
        key = QStringLiteral("B");
        break;
    case 1:
    case 2:
        key = QStringLiteral("C");
        break;
    default:
        key = QStringLiteral("D");
        break;
    }
    switch (role) {
    case 0:
        return key + QLatin1Char('A');
    case 1:
        return key + QLatin1Char('B');
    case 3:
        return key + QLatin1Char('C');
    case 4:
        return key + QLatin1Char('D');
    default:
        return key + QLatin1Char('E');
    }
}

QListWidgetItem *CRoomUsersListWidget::RowItem(const QString &id) const
{
    return m_rows.value(id);
}

// Makes the row widget if there is none yet. Finding the row searches the list, so this suits
// single lookups; updates go through the item's m_widget instead.
CDrawMyLstWidItem *CRoomUsersListWidget::RowWidget(const QString &id)
{
    QListWidgetItem *item = m_rows.value(id);
    return item ? static_cast<CDrawMyLstWidItem *>(
                      m_rowWidgets->Widget(m_list->model()->index(m_list->row(item), 0)))
                : nullptr;
}

int CRoomUsersListWidget::RowWidgetCount() const
{
    return m_rowWidgets->Count();
}

// Called by ViewportRowWidgets for a row that needs a widget. The content is put on it before it
// is handed over, and m_widget notes it so that later changes reach it. That pointer clears itself
// when the widget is deleted.
QWidget *CRoomUsersListWidget::MakeRowWidget(const QModelIndex &index)
{
    QListWidgetItem *item = m_list->item(index.row());
    if (!item)
        return nullptr;
    auto *row = new CDrawMyLstWidItem;
    ShowRow(row, item);
    AsMember(item)->m_widget = row;
    return row;
}

// Writes everything a row shows, taken from the item alone. A newly shown property has to be kept
// on the item and set here, or it is lost when the row leaves the view and its widget is made
// again.
void CRoomUsersListWidget::ShowRow(CDrawMyLstWidItem *row, QListWidgetItem *item)
{
    const MemberItem *member = AsMember(item);
    const int role = item->data(kRoleRole).toInt();
    const int state = item->data(kStateRole).toInt();
    if (member->m_narrowIcon)
        row->SetRoleIcon(14, 16, CDrawMyLstWidItem::RoleIconPath(role));
    else
        row->SetRoleIcon(15, 15, CDrawMyLstWidItem::RoleIconPath(role));
    row->SetHeadPic(20, 20, CDrawMyLstWidItem::HeadPicPath(member->m_headPic),
                    QColor(QStringLiteral("#ffffff")), 1, state);
    row->SetShowName(member->m_name);
    row->SetUserId(item->data(kIdRole).toString());
    row->SetShowUserId(member->m_showId);
    row->SetHeadPicMode(state);
    row->SetBanSpeak(member->m_banBadge);
    row->SetShield(item->data(kShieldedRole).toBool());
    row->SetListItem(item);
    row->update();
}

// A row out of view has no widget and needs no drawing: the item already holds the change, and
// MakeRowWidget reads it later.
void CRoomUsersListWidget::ShowRowIfMade(QListWidgetItem *item)
{
    if (CDrawMyLstWidItem *row = AsMember(item)->m_widget)
        ShowRow(row, item);
}

// A plain member does not see the ids of other plain members. With own role 2, a row of role 2
// gives false and a row of role 1 gives true; any other own role gives true for all rows.
bool CRoomUsersListWidget::ShowsIdOf(int role) const
{
    return !(OwnRole() == kRoleMember && role == kRoleMember);
}

// Asks for one sort at the next turn of the event loop. Twenty state changes within one turn thus
// cost a single sort. The timer is bound to this panel, so it does not fire once the panel is
// gone.
void CRoomUsersListWidget::ScheduleSort()
{
    if (m_sortPending)
        return;
    m_sortPending = true;
    QTimer::singleShot(0, this, &CRoomUsersListWidget::SortNow);
}

void CRoomUsersListWidget::SortNow()
{
    // Without a pending request there is nothing to sort, so an extra call costs nothing.
    if (!m_sortPending)
        return;
    m_sortPending = false;
    m_rowsUnsorted = false;
    // Notes the present places, by which operator< settles equal keys; without this step, rows
    // with the same key could change places at each sort.
    for (int i = 0; i < m_list->count(); ++i)
        AsMember(m_list->item(i))->m_order = i;
    m_list->sortItems(Qt::AscendingOrder);
}

QString CRoomUsersListWidget::CounterText() const
{
    return m_labUserNum->text();
}

QStringList CRoomUsersListWidget::RowIds() const
{
    QStringList ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(kIdRole).toString();
    return ids;
}

// ---- rows -------------------------------------------------------------------

void CRoomUsersListWidget::UpdateManageBtnByRole()
{
    // The host has the button in any case; for the others it follows the role's ban bit, so this
    // has to run again when the role or its rights change.
    const int role = OwnRole();
    m_btnBanSpeek->setVisible(role == kRoleHost || (RoleWord(role) & kBanBit) != 0);
}

// Gives the members that arrived since the last refresh their rows and updates the counter. While
// partsFollow is true no sort is requested, but m_rowsUnsorted remembers that rows were added:
// with three parts called with true, true and false, only the third call sorts, even if it brings
// no new row itself.
void CRoomUsersListWidget::RefreshUserList(bool partsFollow)
{
    // The ids the id list handed over since the last refresh: taken whatever happens, so they never pile up.
    const QStringList arrived = std::exchange(m_arrivedIds, QStringList());
    if (!m_mainWindow) {
        ShowLoadingMovie();
        return;
    }
    const QHash<QString, CRoomUserBaseInfo> *users = m_mainWindow->GetRoomUserHash();
    // An empty member hash counts as not loaded yet, so the movie is shown instead of an empty
    // list.
    if (users->isEmpty()) {
        ShowLoadingMovie();
        return;
    }
    // The id list comes in parts and a refresh follows each: a part costs what it holds, not the whole
    // member data again. The members it brought get their rows (in the list's order), those already shown
    // keep theirs.
    bool added = false;
    if (!arrived.isEmpty()) {
        // The batch ends with this block, so the list is shown again before AddMissingRows opens a
        // batch of its own.
        const RowBatch batch(m_list);
        for (const QString &id : arrived) {
            const auto record = users->constFind(id);
            // An id whose record is no longer in the member data gets no row.
            if (record != users->cend())
                added = AddUserRow(record.value()) || added;
        }
    }
    // Members also reach the member data without passing here (those stored locally, the team list or a
    // details answer naming someone not yet listed). A member who leaves or is removed loses the row with
    // the record, so every row belongs to a member of the data: while there are fewer rows than members,
    // some member still has none, and the whole data is walked.
    if (m_rows.size() < users->size())
        added = AddMissingRows() || added;
    UpdateUserCount();
    m_rowsUnsorted = m_rowsUnsorted || added;
    if (m_rowsUnsorted && !partsFollow)
        ScheduleSort();
}

// Walks the whole member data at once, with no parts to wait for, and sorts when a row was added.
void CRoomUsersListWidget::FillUserList()
{
    if (AddMissingRows())
        ScheduleSort();
    UpdateUserCount();
}

// Adds a row for each member who has none and tells whether there was one. A QHash has no useful
// order, so the caller has to see to the sort.
bool CRoomUsersListWidget::AddMissingRows()
{
    m_arrivedIds.clear(); // every member gets a row here
    if (!m_mainWindow)
        return false;
    const QHash<QString, CRoomUserBaseInfo> *users = m_mainWindow->GetRoomUserHash();
    bool added = false;
    const RowBatch batch(m_list);
    // The call stands to the left of ||. With "added" in front, the first new row would make the
    // expression true and keep the remaining members from being added.
    for (auto it = users->cbegin(); it != users->cend(); ++it)
        added = AddUserRow(it.value()) || added;
    return added;
}

// Writes a member's data to the item and returns whether the sort key changed. Role and state are
// passed apart from the record because UpdateUserRows takes them from the member data, not from
// the details. The ban and shield marks are not touched.
bool CRoomUsersListWidget::FillRow(QListWidgetItem *item, const CRoomUserBaseInfo &user, int role, int state)
{
    MemberItem *member = AsMember(item);
    const bool moved = member->SetKey(GetUserSortKey(role, state));
    item->setData(kIdRole, user.userId);
    item->setData(kRoleRole, role);
    item->setData(kStateRole, state);
    member->m_narrowIcon = false;
    member->m_headPic = user.headPic;
    member->m_name = user.DisplayName();
    // Only switches the id on: a row that shows its id keeps it here. Switching it off is done in
    // UpdateUserRole, SetShowUserId and SetAllShowUserId.
    if (ShowsIdOf(role))
        member->m_showId = true;
    return moved;
}

bool CRoomUsersListWidget::AddUserRow(const CRoomUserBaseInfo &user)
{
    // One row per id: for a known member nothing changes, not even name or state.
    if (m_rows.contains(user.userId))
        return false;
    auto *item = new MemberItem;
    item->setSizeHint(QSize(m_list->width(), kRowHeight));
    item->setForeground(QBrush(Qt::transparent)); // the sort key is never shown
    FillRow(item, user, user.role, user.onlineState);
    item->setData(kBannedRole, false);
    item->setData(kShieldedRole, false);
    // The item enters the list only when it is filled, because the view may ask for its row widget
    // from then on.
    m_list->addItem(item);
    m_rows.insert(user.userId, item);
    return true;
}

// For a single member. The counter is renewed even when the row was already there, since the
// numbers come from the main window.
void CRoomUsersListWidget::AddUserRowAndSort(const CRoomUserBaseInfo &user)
{
    const bool added = AddUserRow(user);
    UpdateUserCount();
    if (added)
        ScheduleSort();
}

// Takes names and pictures from a details answer but keeps to the role and state held in the
// member data.
void CRoomUsersListWidget::UpdateUserRows(const QMap<QString, CRoomUserBaseInfo> &users)
{
    const QHash<QString, CRoomUserBaseInfo> *held = m_mainWindow ? m_mainWindow->GetRoomUserHash() : nullptr;
    // Details change names and pictures, seldom a key: the list is sorted again only when one moved.
    bool moved = false;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        QListWidgetItem *item = m_rows.value(it.key());
        if (!item)
            continue; // a member whose row went meanwhile
        const auto record =
            held ? held->constFind(it.key()) : QHash<QString, CRoomUserBaseInfo>::const_iterator();
        // "held" is tested first: without a main window the iterator belongs to no hash and must
        // not be compared.
        const bool known = held && record != held->cend();
        // A member missing from the member data gets the role the details name and state 2: a
        // planner, role 3, sorts under "CC".
        const int role = known ? record->role : it->role;
        const int state = known ? record->onlineState : 2;
        moved = FillRow(item, it.value(), role, state) || moved;
        item->setData(kBannedRole, false); // the row's ban badge stays as it is
        ShowRowIfMade(item);
    }
    UpdateUserCount();
    if (moved)
        ScheduleSort();
}

// Brings the state of all rows in line with the member data in one pass. Rows without a record
// stay as they are, and a sort follows only when a key changed.
void CRoomUsersListWidget::RefreshUserStates()
{
    bool moved = false;
    if (m_mainWindow) {
        const QHash<QString, CRoomUserBaseInfo> *held = m_mainWindow->GetRoomUserHash();
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            const auto record = held->constFind(it.key());
            QListWidgetItem *item = it.value();
            if (record == held->cend())
                continue;
            moved = AsMember(item)->SetKey(GetUserSortKey(record->role, record->onlineState)) || moved;
            item->setData(kStateRole, record->onlineState);
            ShowRowIfMade(item);
        }
    }
    UpdateUserCount();
    if (moved)
        ScheduleSort();
}

void CRoomUsersListWidget::UpdateUserState(const QString &id, int state)
{
    QListWidgetItem *item = m_rows.value(id);
    if (!item)
        return;
    // The role comes from the item, so a state change needs no look into the member data.
    const bool moved = AsMember(item)->SetKey(GetUserSortKey(item->data(kRoleRole).toInt(), state));
    item->setData(kStateRole, state);
    ShowRowIfMade(item);
    UpdateUserCount();
    if (moved)
        ScheduleSort();
}

// The name is not part of the sort key, so no sort is needed.
void CRoomUsersListWidget::SetUserShowName(const QString &id, const QString &name)
{
    if (QListWidgetItem *item = m_rows.value(id)) {
        AsMember(item)->m_name = name;
        ShowRowIfMade(item);
    }
}

void CRoomUsersListWidget::SetAllShowUserId(bool shown)
{
    for (QListWidgetItem *item : qAsConst(m_rows)) {
        AsMember(item)->m_showId = shown;
        ShowRowIfMade(item);
    }
}

void CRoomUsersListWidget::SetShowUserId(const QString &id, int role)
{
    if (!m_bll)
        return;
    if (QListWidgetItem *item = m_rows.value(id)) {
        // Goes by the member's role alone: only a plain member's id is hidden.
        AsMember(item)->m_showId = role != kRoleMember;
        ShowRowIfMade(item);
    }
}

// Moves a member to a new role: icon, id, key and place first, then the ban badge, which may have
// come from a ban on the whole role. As an example, plain members are banned and one of them
// becomes manager, a role without a ban: the new role gives no badge, the old role was banned, so
// the badge is taken off.
void CRoomUsersListWidget::UpdateUserRole(const QString &id, int role)
{
    QListWidgetItem *item = m_rows.value(id);
    if (!item)
        return;
    // Read before the new role overwrites it; the ban checks at the end need it.
    const int oldRole = item->data(kRoleRole).toInt();
    MemberItem *member = AsMember(item);
    member->m_narrowIcon = true;
    member->m_showId = role != kRoleMember;
    item->setData(kRoleRole, role);
    if (member->SetKey(GetUserSortKey(role, item->data(kStateRole).toInt())))
        ScheduleSort();
    ShowRowIfMade(item);
    if (!m_bll)
        return;
    const bool self = id == m_bll->GetOwnZqId();
    // The host cannot be banned, so any badge goes and the role bans need no look.
    if (role == kRoleHost) {
        SetUserSpeakState(id, 1);
        return;
    }
    // When the own account becomes a plain member, the ban marks of all rows and the texts of the
    // ban menu go back to "may speak"; a ban on plain members is then put on the own row again
    // below.
    if (role == kRoleMember && self)
        UpdateSpeakState(QString(), 1, 0);
    bool banned = false;
    if (m_bll->GetRoleSpeakState(role, banned) && banned) {
        SetUserSpeakState(id, 0);
        return;
    }
    // Lifts the badge only if the old role was banned as a whole. If neither role is banned, the
    // badge stays as it was, so a ban on this one person outlives the change of role.
    bool oldBanned = false;
    if (m_bll->GetRoleSpeakState(oldRole, oldBanned) && oldBanned)
        SetUserSpeakState(id, 1);
    bool memberEntry = false;
    // GetRoleSpeakState returns whether the role has an entry at all. With none for plain members,
    // the own row is set to "may speak" on leaving that role.
    if (self && oldRole == kRoleMember && !m_bll->GetRoleSpeakState(kRoleMember, memberEntry))
        SetUserSpeakState(id, 1);
}

void CRoomUsersListWidget::RemoveUserRows(const QStringList &ids)
{
    // Keeps the list hidden until the last row is gone, so it is laid out once instead of once per
    // id.
    const RowBatch batch(m_list);
    for (const QString &id : ids)
        RemoveUserRow(id);
}

void CRoomUsersListWidget::RemoveUserRow(const QString &id)
{
    // Taken out of the hash before the item is deleted, so m_rows never points to a dead item. An
    // unknown id, or one named twice, yields null and ends here.
    QListWidgetItem *item = m_rows.take(id);
    if (!item)
        return;
    delete item; // the view lets go of the row's widget and deletes it; the others keep their order
    UpdateUserCount();
}

// A value of 0 bans and any other value lifts. Two marks are kept: m_banBadge is what the row
// draws, while kBannedRole is what the menu and GetUserBanned read. UpdateUserRows resets only the
// second.
void CRoomUsersListWidget::SetUserSpeakState(const QString &id, int value)
{
    QListWidgetItem *item = m_rows.value(id);
    if (!item)
        return;
    AsMember(item)->m_banBadge = value == 0;
    item->setData(kBannedRole, value == 0);
    ShowRowIfMade(item);
}

bool CRoomUsersListWidget::GetUserBanned(const QString &id) const
{
    const QListWidgetItem *item = RowItem(id);
    return item ? item->data(kBannedRole).toBool() : false;
}

// With an id, only that member changes. Without one, the role picks the rows, and 0 picks all of
// them; the menu texts change as well. For role 1 and value 0, the managers are marked as banned
// and the other rows stay as they are, except the host's, which is cleared in any case.
void CRoomUsersListWidget::UpdateSpeakState(const QString &id, int value, int role)
{
    if (!id.isEmpty()) {
        SetUserSpeakState(id, value);
        return;
    }
    UpdateBanMenuText(role, value);
    const bool banned = value == 0;
    for (QListWidgetItem *item : qAsConst(m_rows)) {
        const int rowRole = item->data(kRoleRole).toInt();
        bool mark = false;
        if (rowRole == kRoleHost)
            mark = false;
        else if (role == 0 || rowRole == role)
            mark = banned;
        else
            continue;
        AsMember(item)->m_banBadge = mark;
        item->setData(kBannedRole, mark);
        ShowRowIfMade(item);
    }
}

// Returns whether an entry was found and leaves "banned" untouched without the logic, so callers
// set it to a start value first.
bool CRoomUsersListWidget::GetRoleSpeakState(int role, bool &banned) const
{
    return m_bll ? m_bll->GetRoleSpeakState(role, banned) : false;
}

void CRoomUsersListWidget::SetRoleSpeakState(int role, bool banned)
{
    if (m_bll)
        m_bll->SetRoleSpeakState(role, banned);
}

// Limits both numbers: an online count below 0 is shown as 0 and a total of 0 or less as 1, so
// without a main window the label reads "(0/1)".
void CRoomUsersListWidget::UpdateUserCount()
{
    const int online = m_mainWindow ? m_mainWindow->GetOnlineUserNum() : 0;
    const int all = m_mainWindow ? m_mainWindow->GetAllUserNum() : 0;
    m_labUserNum->setText(QStringLiteral("(%1/%2)").arg(qMax(online, 0)).arg(all > 0 ? all : 1));
}

// While m_movie is set this returns at once, so repeated refreshes neither start a second movie
// nor hide the list again.
void CRoomUsersListWidget::ShowLoadingMovie()
{
    if (m_movie)
        return;
    m_movie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"), QByteArray(), this);
    m_labWait->setMovie(m_movie);
    m_labWait->setAlignment(Qt::Alignment(132));
    m_movie->start();
    m_labWait->show();
    m_list->hide();
}

// Without a movie the list was not hidden by this panel's loading state, so its visibility is left
// alone.
void CRoomUsersListWidget::HideLoadingMovie()
{
    if (!m_movie)
        return;
    m_labWait->hide();
    m_list->show();
    m_movie->stop();
}

// ---- forwarders ------------------------------------------------------------

void CRoomUsersListWidget::SaveRoomUserInfoToMainHash(const CRoomUserBaseInfo &record, bool replace)
{
    Q_UNUSED(replace) // details always replace what they carry
    if (!m_mainWindow) {
        qWarning().noquote() << "mainWindow is null";
        return;
    }
    m_mainWindow->SaveRoomUserDetails(record);
}

// Stores the record first and only notes the id. RefreshUserList looks the record up again, so the
// row shows what the member data holds by then.
void CRoomUsersListWidget::SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, bool replace)
{
    if (!m_mainWindow)
        return;
    m_mainWindow->SaveRoomUserIdToMainHash(record, replace);
    m_arrivedIds << record.userId; // its row comes with the refresh that ends the part
}

void CRoomUsersListWidget::GetNeedUpdateUserIds(QStringList &ids)
{
    if (m_mainWindow)
        m_mainWindow->GetNeedUpdateUserIds(ids);
}

void CRoomUsersListWidget::RemoveNothingnessDataFromUserList()
{
    if (!m_mainWindow) {
        qWarning().noquote() << "mainWindow is null";
        return;
    }
    m_mainWindow->RemoveNothingnessDataFromUserList();
}

void CRoomUsersListWidget::SynchronizateUserListAndManagerTeamData()
{
    if (!m_mainWindow) {
        qWarning().noquote() << "mainWindow is null";
        return;
    }
    m_mainWindow->SynchronizateUserListAndManagerTeamData();
}

void CRoomUsersListWidget::SendShiledUserMsg(const QString &id, bool shield)
{
    if (!m_mainWindow) {
        qWarning().noquote() << "mainWindow is null";
        return;
    }
    m_mainWindow->SendShiledUserMsg(id, shield);
}

// ---- menus ------------------------------------------------------------------

QString CRoomUsersListWidget::CurrentId() const
{
    // An empty id means that no row is current; the menu handlers take it as nothing to do.
    QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(kIdRole).toString() : QString();
}

void CRoomUsersListWidget::RunMenu(MyMenu &menu)
{
    m_prompts.RunMenu(menu, QCursor::pos());
}

void CRoomUsersListWidget::ShowCurItemRightMenu(const QPoint &pos)
{
    // The row under the click becomes the current one, so the entries act on the row the user sees.
    if (QListWidgetItem *under = m_list->itemAt(pos))
        m_list->setCurrentItem(under);
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_bll)
        return;
    // The own row has no menu: the entries act on another person.
    if (item->data(kIdRole).toString() == m_bll->GetOwnZqId())
        return;
    // The same actions serve all rows, so the two texts that depend on the member are set anew
    // before each opening: each offers the opposite of the present mark.
    m_actions[kBanMember]->setText(item->data(kBannedRole).toBool() ? QStringLiteral("解禁")
                                                                    : QStringLiteral("禁言"));
    m_actions[kShield]->setText(item->data(kShieldedRole).toBool() ? QStringLiteral("解除屏蔽此人")
                                                                   : QStringLiteral("屏蔽此人发言"));
    ShowUserRightMenu(item->data(kRoleRole).toInt());
}

// Works out whether a ban on everyone or on the target's role already covers the member, then
// picks the menu by the own role: host, plain member or unknown role, and otherwise the one for
// managers, planners and promoters.
void CRoomUsersListWidget::ShowUserRightMenu(int targetRole)
{
    bool banned = false;
    // The ban on everyone goes first. If it has no entry or is lifted, "banned" is reset and the
    // target's role decides.
    if (!GetRoleSpeakState(0, banned) || !banned) {
        banned = false;
        GetRoleSpeakState(targetRole, banned);
    }
    const int own = OwnRole();
    if (own == kRoleHost)
        ShowHostRightMenu(banned);
    else if (own == kRoleMember || own > kRolePromoter)
        ShowMemberRightMenu(targetRole);
    else
        ShowAdminRightMenu(targetRole, banned);
}

// The menu only borrows the actions, so they outlive it. The ban of a single member is greyed out
// while a ban on everyone or on the role covers that member; it is set on each opening because the
// action is shared with the other menus.
void CRoomUsersListWidget::ShowHostRightMenu(bool banned)
{
    MyMenu menu(QString(), QString::fromLatin1(kMenuStyle), nullptr);
    for (MenuAction a : {kSendMsg, kLookUserInfo, kAddFriend, kShield, kMemberManager, kRemove, kBanMember})
        menu.addAction(m_actions[a]);
    m_actions[kBanMember]->setEnabled(!banned);
    RunMenu(menu);
}

void CRoomUsersListWidget::ShowMemberRightMenu(int targetRole)
{
    MyMenu menu(QString(), QString::fromLatin1(kMenuStyle), nullptr);
    // Plain members can send a message or friend request only to the host, managers, planners and
    // promoters; between plain members just the shield entry is left.
    if (targetRole != kRoleMember) {
        menu.addAction(m_actions[kSendMsg]);
        menu.addAction(m_actions[kAddFriend]);
    }
    menu.addAction(m_actions[kShield]);
    RunMenu(menu);
}

void CRoomUsersListWidget::ShowAdminRightMenu(int targetRole, bool banned)
{
    if (!m_bll) {
        qWarning().noquote() << "Biichid Prt is null";
        return;
    }
    MyMenu menu(QString(), QString::fromLatin1(kMenuStyle), nullptr);
    for (MenuAction a : {kSendMsg, kLookUserInfo, kAddFriend, kShield, kMemberManager})
        menu.addAction(m_actions[a]);
    const bool targetMayBan = (RoleWord(targetRole) & kBanBit) != 0;
    // The ban entry needs the own right to ban and a target who is not the host. A target whose
    // role may ban as well must also rank below the own role; a target without that right is not
    // compared.
    if (m_bll->CanBanMember() && targetRole != kRoleHost &&
        (!targetMayBan || CRoomUsersListBll::CompareRole(OwnRole(), targetRole) > 0)) {
        menu.addAction(m_actions[kBanMember]);
        m_actions[kBanMember]->setEnabled(!banned);
    }
    // Only plain members can be removed from this menu.
    if (targetRole == kRoleMember && m_bll->CanRemoveMember())
        menu.addAction(m_actions[kRemove]);
    RunMenu(menu);
}

// Opens the ban menu of the button after setting which entries the own role may use. A role cannot
// ban itself, and planners and promoters cannot ban managers who hold the ban right.
void CRoomUsersListWidget::BanMemberSpeek()
{
    if (!m_bll || !m_banMenu)
        return;
    for (MenuAction a : {kBanAll, kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
        if (!m_actions[a])
            return;
    const int own = OwnRole();
    bool allBanned = false;
    // The return value is not needed: without an entry allBanned stays false.
    GetRoleSpeakState(0, allBanned);
    const bool managersMayBan = (RoleWord(kRoleManager) & kBanBit) != 0;
    const bool plannersMayBan = (RoleWord(kRolePlanner) & kBanBit) != 0;
    switch (own) {
    case kRolePlanner:
        m_actions[kBanManagers]->setEnabled(!managersMayBan);
        m_actions[kBanPlanners]->setEnabled(false);
        break;
    // Promoters stand below both: if managers and planners hold the ban right, both entries are
    // off, along with the promoters' own.
    case kRolePromoter:
        m_actions[kBanManagers]->setEnabled(!managersMayBan);
        m_actions[kBanPlanners]->setEnabled(!plannersMayBan);
        m_actions[kBanPromoters]->setEnabled(false);
        break;
    case kRoleManager:
        m_actions[kBanManagers]->setEnabled(false);
        break;
    case kRoleHost:
        m_actions[kBanAll]->setEnabled(true);
        // While everyone is banned, the entries for single roles are off and the host first has to
        // lift the ban on everyone.
        for (MenuAction a : {kBanMembers, kBanManagers, kBanPromoters, kBanPlanners})
            m_actions[a]->setEnabled(!allBanned);
        break;
    default:
        break;
    }
    // Checked again at the click, so a button still shown after the right was taken away opens
    // nothing.
    if (own == kRoleHost || (RoleWord(own) & kBanBit) != 0) {
        // The selectors of kBanMenuStyle address the menu by this name.
        m_banMenu->setObjectName(QStringLiteral("ProhibitMenu"));
        m_banMenu->setStyleSheet(QString::fromLatin1(kBanMenuStyle));
        // The button's geometry is relative to the top bar. It fits the panel's mapToGlobal
        // because the top bar lies at the panel's upper left corner: first in a layout without
        // margins.
        m_prompts.RunMenu(*m_banMenu, mapToGlobal(m_btnBanSpeek->geometry().bottomRight()));
    }
    m_btnBanSpeek->setStyleSheet(QString::fromLatin1(kBanButtonStyle));
}

// The text names what a click will do, not the present state: for members who may speak it offers
// the ban, for banned ones the lifting. Returns true when the role is banned.
bool CRoomUsersListWidget::SetBanActionText(QAction *action, bool maySpeak, const QString &roleWord)
{
    if (action)
        action->setText((maySpeak ? QStringLiteral("禁言%1") : QStringLiteral("解禁%1")).arg(roleWord));
    return !maySpeak;
}

// Role 0 turns all five texts; another role turns only its own entry. An unknown role, the host's
// included, has none of its own.
void CRoomUsersListWidget::UpdateBanMenuText(int role, int value)
{
    for (MenuAction a : {kBanAll, kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
        if (!m_actions[a])
            return;
    if (!m_bll)
        return;
    const bool maySpeak = value != 0;
    switch (role) {
    case 0:
        SetBanActionText(m_actions[kBanAll], maySpeak, RoleWordOf(0));
        SetBanActionText(m_actions[kBanMembers], maySpeak, RoleWordOf(kRoleMember));
        SetBanActionText(m_actions[kBanPlanners], maySpeak, RoleWordOf(kRolePlanner));
        SetBanActionText(m_actions[kBanPromoters], maySpeak, RoleWordOf(kRolePromoter));
        SetBanActionText(m_actions[kBanManagers], maySpeak, RoleWordOf(kRoleManager));
        // A ban on everyone covers the single roles, so their entries stay off until it is lifted.
        for (MenuAction a : {kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
            m_actions[a]->setEnabled(maySpeak);
        break;
    case kRoleManager:
        SetBanActionText(m_actions[kBanManagers], maySpeak, RoleWordOf(role));
        break;
    case kRoleMember:
        SetBanActionText(m_actions[kBanMembers], maySpeak, RoleWordOf(role));
        break;
    case kRolePlanner:
        SetBanActionText(m_actions[kBanPlanners], maySpeak, RoleWordOf(role));
        break;
    case kRolePromoter:
        SetBanActionText(m_actions[kBanPromoters], maySpeak, RoleWordOf(role));
        break;
    default:
        break;
    }
}

void CRoomUsersListWidget::RightMenuSendMsg()
{
    const QString id = CurrentId();
    if (!id.isEmpty() && m_bll)
        m_bll->SendChatMsg(id);
}

void CRoomUsersListWidget::RightMenuLookUserInfo()
{
    const QString id = CurrentId();
    if (!id.isEmpty() && m_bll)
        m_bll->SendLookUserInfoMsg(id);
}

void CRoomUsersListWidget::RightMenuAddFriend()
{
    const QString id = CurrentId();
    if (!id.isEmpty() && m_bll)
        m_bll->SendAddFriendMsg(id);
}

// Turns the shield mark round on the spot, without waiting for an answer. For a member not yet
// shielded, the item is set to true, the request goes out with true and the menu text changes to
// lifting the shield.
void CRoomUsersListWidget::RightMenuShiledUser()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_bll)
        return;
    const QString id = item->data(kIdRole).toString();
    const bool shielded = item->data(kShieldedRole).toBool();
    m_actions[kShield]->setText(shielded ? QStringLiteral("屏蔽此人发言") : QStringLiteral("解除屏蔽此人"));
    item->setData(kShieldedRole, !shielded);
    SendShiledUserMsg(id, !shielded);
    ShowRowIfMade(item);
    // The manager team list may show the same person, so its row gets the same mark.
    if (m_mainWindow)
        m_mainWindow->SetTeamUserShield(!shielded, id);
}

void CRoomUsersListWidget::RightMenuBanCurUserSpeak()
{
    if (!m_actions[kBanMember]) {
        qWarning().noquote() << "Prt is null";
        return;
    }
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_bll)
        return;
    // Asks for the opposite of the present state: true for a member who may speak. The row itself
    // is not changed here; its badge is set through SetUserSpeakState or UpdateSpeakState.
    m_bll->SendBanUserSpeakMsg(item->data(kIdRole).toString(), !item->data(kBannedRole).toBool(),
                               item->data(kRoleRole).toInt());
}

void CRoomUsersListWidget::RightMenuMemberManager()
{
    if (!m_list->currentItem())
        return;
    // The dialog has no parent and RunDialog may let other code run that deletes it, so a guarded
    // pointer watches it; if it is gone afterwards, the rest is skipped.
    QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(2, nullptr);
    if (m_mainWindow)
        m_mainWindow->InsertOpenDlg(ZqBrimle::MainWindow::kDlgRoomInfo, dialog);
    dialog->ShowMemberPage();
    m_prompts.RunDialog(*dialog);
    if (!dialog)
        return;
    // The entry is taken out only if it still names this dialog; another one registered in the
    // meantime stays.
    if (m_mainWindow && m_mainWindow->OpenDlg(ZqBrimle::MainWindow::kDlgRoomInfo) == dialog)
        m_mainWindow->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgRoomInfo);
    delete dialog.data();
}

void CRoomUsersListWidget::RightMenuDeleteUser()
{
    // The id is fetched before the prompt opens, so the removal goes to the member named in it
    // even if another row becomes current meanwhile.
    const QString id = CurrentId();
    if (id.isEmpty() || !m_bll)
        return;
    QString name;
    if (m_mainWindow)
        name = m_mainWindow->GetRoomUserInfo(id).roomCard;
    // Without a room card, the prompt names the member by id.
    if (name.isEmpty())
        name = id;
    // The prompt shows its text as plain text, so a card is shown as written.
    if (m_prompts.ShowPrompt(QStringLiteral("移除用户"),
                             QStringLiteral("您确定从当前群中移除(%1)!").arg(name), 0) == 1)
        m_bll->SendDeleteUserMsg(id);
}

// Role 0 stands for everyone. As in the four handlers below, the call carries only the role and
// not whether to ban or to lift.
void CRoomUsersListWidget::RightMenuBanAllUser()
{
    if (m_bll)
        m_bll->SendBanRoleSpeakMsg(0);
}

void CRoomUsersListWidget::RightMenuBanMember()
{
    if (m_bll)
        m_bll->SendBanRoleSpeakMsg(kRoleMember);
}

void CRoomUsersListWidget::RightMenuBanPlaner()
{
    if (m_bll)
        m_bll->SendBanRoleSpeakMsg(kRolePlanner);
}

void CRoomUsersListWidget::RightMenuBanAdminer()
{
    if (m_bll)
        m_bll->SendBanRoleSpeakMsg(kRoleManager);
}

// The promoters, role 4, are meant by the name Extender, as the managers, role 1, are by Adminer
// above.
void CRoomUsersListWidget::RightMenuBanExtender()
{
    if (m_bll)
        m_bll->SendBanRoleSpeakMsg(kRolePromoter);
}
