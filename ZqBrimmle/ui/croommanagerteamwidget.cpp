#include "croommanagerteamwidget.h"

#include "cmylistwidgetitem.h"
#include "csetroominfodlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"

#include "core/brimlemsghandle.h"
#include "core/croommanagerteambll.h"
#include "core/zqroombaseinfo.h"

#include "viewportrowwidgets.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kRoleHost = 0;
constexpr int kRoleMember = 2;
const QColor kBorder(QStringLiteral("#ffffff"));

/** A team row's list item: the sort key as its text, and what the row's widget shows beyond the item data. */
class TeamItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    QString m_name;
    int m_headPic = 0;
    int m_state = 0;
    bool m_banned = false;
    bool m_shielded = false;
};

TeamItem *AsTeam(QListWidgetItem *item)
{
    return static_cast<TeamItem *>(item);
}

} // namespace

CRoomManagerTeamWidget::CRoomManagerTeamWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                               ZqBrimle::MainWindow *mainWindow,
                                               const QList<CModuleRouter *> &routers, int queueTickMs)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow)
{
    SetupForm();

    // InitAllVariable: the logic with this panel as its view.
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CRoomManagerTeamBll(m_info, this, links, FunctionModuleTimings{queueTickMs, 1});

    LoadStyleSheet(QStringLiteral(":/qss/RoomManagerTeamWidget.qss"));
    setFixedHeight(kHeight);
    m_labName->setText(QStringLiteral("管理团队"));
    setContentsMargins(0, 0, 0, 0);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setMouseTracking(true);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    m_listWidget->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    StartWaitingAnimation();
    m_btnRoomManager->setHidden(m_info.GetUserRole() == kRoleMember);
    SetTeamCount(m_bll->OnlineCount());
    connect(m_btnRoomManager, &QPushButton::clicked, this, &CRoomManagerTeamWidget::ShowBrimleManagerDlg);
}

CRoomManagerTeamWidget::~CRoomManagerTeamWidget()
{
    m_btnRoomManager->disconnect(this);
    // The module withdraws its slots from the handles as it goes, before the panel it calls.
    m_bll->DetachView();
    delete m_bll;
    m_bll = nullptr;
    ClearTeamRows();
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
    }
}

void CRoomManagerTeamWidget::SetupForm()
{
    setObjectName(QStringLiteral("CRoomManagerTeamWidget"));
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("Form"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_topWid = new QWidget(this);
    m_topWid->setObjectName(QStringLiteral("TopWid"));
    m_topWid->setFixedHeight(40);
    m_hTopLay = new QHBoxLayout(m_topWid);
    m_hTopLay->setObjectName(QStringLiteral("hTopLay"));
    m_hTopLay->setSpacing(0);
    m_hTopLay->setContentsMargins(12, 0, 17, 0);
    m_labName = new QLabel(m_topWid);
    m_labName->setObjectName(QStringLiteral("labMangerTeamName"));
    m_labNum = new QLabel(m_topWid);
    m_labNum->setObjectName(QStringLiteral("labNum"));
    m_btnRoomManager = new QPushButton(m_topWid);
    m_btnRoomManager->setObjectName(QStringLiteral("btnRoomManager"));
    m_btnRoomManager->setFixedSize(17, 18);
    m_btnRoomManager->setFocusPolicy(Qt::NoFocus);
    m_hTopLay->addWidget(m_labName);
    m_hTopLay->addWidget(m_labNum);
    m_hTopLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_hTopLay->addWidget(m_btnRoomManager);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    // Every row has the same size: a layout need not ask each row for it.
    m_listWidget->setUniformItemSizes(true);
    m_labWait = new QLabel(this);
    m_labWait->setObjectName(QStringLiteral("labWait"));
    m_labWait->setAlignment(Qt::AlignCenter);
    m_verticalLayout->addWidget(m_topWid);
    m_verticalLayout->addWidget(m_listWidget);
    m_verticalLayout->addWidget(m_labWait);
    // Only the rows in or near view get a row widget, made from the row's item.
    m_rowWidgets = new ViewportRowWidgets(m_listWidget,
                                          [this](const QModelIndex &index) { return MakeRowWidget(index); });
}

QString CRoomManagerTeamWidget::SortKey(int state, int role)
{
    QString key;
    key += state == 0                   ? QLatin1Char('A')
           : state == 3                 ? QLatin1Char('B')
           : (state == 1 || state == 2) ? QLatin1Char('C')
                                        : QLatin1Char('D');
    switch (role) {
    case 0:
        key += QLatin1Char('A');
        break;
    case 1:
        key += QLatin1Char('B');
        break;
    case 3:
        key += QLatin1Char('C');
        break;
    case 4:
        key += QLatin1Char('D');
        break;
    default:
        key += QLatin1Char('E');
        break;
    }
    return key;
}

// ---- the rows ---------------------------------------------------------------

CMyListWidgetItem *CRoomManagerTeamWidget::Row(const QString &id) const
{
    QListWidgetItem *item = m_rows.value(id);
    return item ? qobject_cast<CMyListWidgetItem *>(
                      m_rowWidgets->Widget(m_listWidget->model()->index(m_listWidget->row(item), 0)))
                : nullptr;
}

int CRoomManagerTeamWidget::RowWidgetCount() const
{
    return m_rowWidgets->Count();
}

QWidget *CRoomManagerTeamWidget::MakeRowWidget(const QModelIndex &index)
{
    QListWidgetItem *item = m_listWidget->item(index.row());
    if (!item)
        return nullptr;
    // The panel's sheet holds the rules of the rows' texts: a row with a sheet of its own would have it
    // parsed, and all its parts polished again, each time it comes into view.
    auto *row = new CMyListWidgetItem(1, nullptr, false);
    row->SetPromptRunner(&m_prompts);
    row->SetListItem(item);
    ShowRow(row, item);
    return row;
}

void CRoomManagerTeamWidget::ShowRow(CMyListWidgetItem *row, QListWidgetItem *item)
{
    const TeamItem *team = AsTeam(item);
    row->SetUserHeadPic(team->m_headPic, 20, 20, kBorder, 1, team->m_state);
    row->SetNameText(team->m_name, kNameWidth);
    row->SetUserIdText(item->data(CMyListWidgetItem::kDataUserId).toString(), false);
    row->SetUserTypeText(item->data(CMyListWidgetItem::kDataRole).toInt());
    row->SetHeadPicBanSpeak(team->m_banned);
    row->SetHeadPicShield(team->m_shielded);
    row->update();
}

void CRoomManagerTeamWidget::ShowRowIfMade(QListWidgetItem *item)
{
    if (auto *row = qobject_cast<CMyListWidgetItem *>(m_listWidget->itemWidget(item)))
        ShowRow(row, item);
}

void CRoomManagerTeamWidget::SetRowState(QListWidgetItem *item, const CRoomUserBaseInfo &record, int state)
{
    TeamItem *team = AsTeam(item);
    team->m_headPic = record.headPic;
    team->m_state = state;
    item->setText(SortKey(state, record.role));
    ShowRowIfMade(item);
}

void CRoomManagerTeamWidget::LoadTeamListToUI()
{
    if (!m_bll || m_bll->Roster().isEmpty())
        return;
    StopWaitingAnimation();
    const QHash<QString, CRoomUserBaseInfo> &roster = m_bll->Roster();
    for (auto it = roster.constBegin(); it != roster.constEnd(); ++it) {
        const CRoomUserBaseInfo &record = *it;
        if (record.role == kRoleMember || m_rows.contains(it.key()))
            continue;
        auto *item = new TeamItem;
        item->setSizeHint(QSize(m_listWidget->width(), kRowHeight));
        item->setData(CMyListWidgetItem::kDataUserId, it.key());
        item->setData(CMyListWidgetItem::kDataRole, record.role);
        item->setForeground(Qt::transparent); // the sort key is not for the user
        item->m_name = record.roomCard.isEmpty() ? record.nickName : record.roomCard;
        SetRowState(item, record, record.onlineState);
        m_listWidget->addItem(item);
        m_rows.insert(it.key(), item);
    }
    m_listWidget->sortItems(Qt::AscendingOrder);
    m_info.SetManagerCount(m_bll->ManagerCount());
    ShowCounter();
}

void CRoomManagerTeamWidget::RefreshTeamList()
{
    LoadTeamListToUI();
    m_btnRoomManager->setHidden(m_info.GetUserRole() == kRoleMember);
}

void CRoomManagerTeamWidget::RefreshTeamRowsState()
{
    if (!m_bll || m_bll->Roster().isEmpty())
        return;
    int online = 0;
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        const auto record = m_bll->Roster().constFind(it.key());
        if (record == m_bll->Roster().constEnd())
            continue;
        SetRowState(*it, *record, record->onlineState);
        online += CRoomUserBaseInfo::IsPresentState(record->onlineState) ? 1 : 0;
    }
    m_listWidget->sortItems(Qt::AscendingOrder);
    SetTeamCount(online);
}

void CRoomManagerTeamWidget::RemoveTeamUser(const QString &id)
{
    QListWidgetItem *item = m_rows.take(id);
    if (!item)
        return;
    delete item; // the view lets go of the row's widget and deletes it
    if (!m_bll)
        return;
    m_bll->DelTeamUser(id);
    ShowCounter();
}

void CRoomManagerTeamWidget::ChangeUserRole(const QString &id, int role)
{
    if (!m_bll)
        return;
    if (role == kRoleMember) {
        m_bll->DelTeamUser(id);
        RemoveTeamUser(id);
        if (id == m_info.GetUserZqId())
            for (QListWidgetItem *item : qAsConst(m_rows))
                if (item->data(CMyListWidgetItem::kDataRole).toInt() != kRoleHost)
                    SetRowBanned(item, false);
        ShowCounter();
        return;
    }
    if (!m_mainWindow)
        return;
    if (QListWidgetItem *item = m_rows.value(id)) {
        item->setData(CMyListWidgetItem::kDataRole, role);
        ShowRowIfMade(item);
        CRoomUserBaseInfo record = m_bll->GetTeamUser(id);
        if (!record.userId.isEmpty()) {
            record.role = role;
            m_bll->AddTeamUser(id, record);
        }
    } else {
        CRoomUserBaseInfo record = m_mainWindow->GetRoomUserInfo(id);
        // A member the window does not know yet still gets a row under its id and new role.
        record.userId = id;
        record.role = role;
        m_bll->AddTeamUser(id, record);
        LoadTeamListToUI();
    }
    if (role == kRoleHost) {
        SetTeamSpeakState(1, kRoleHost, id);
        return;
    }
    bool roleSilenced = false;
    m_mainWindow->GetRoleSpeakState(role, roleSilenced);
    const bool userSilenced = m_mainWindow->GetMemberItemFlag(id);
    if (!roleSilenced && userSilenced)
        return;
    SetTeamSpeakState(roleSilenced ? 0 : 1, role, id);
}

void CRoomManagerTeamWidget::UpdateTeamUserCard(const QString &id, const QString &card)
{
    if (QListWidgetItem *item = m_rows.value(id)) {
        AsTeam(item)->m_name = card;
        ShowRowIfMade(item);
    }
}

void CRoomManagerTeamWidget::UpdateTeamUserState(const QString &id, int state)
{
    QListWidgetItem *item = m_rows.value(id);
    if (!m_bll || !item)
        return;
    const CRoomUserBaseInfo record = m_bll->GetTeamUser(id);
    m_bll->SetTeamUserState(id, state);
    SetRowState(item, record, state);
    ShowCounter();
    m_listWidget->sortItems(Qt::AscendingOrder);
}

void CRoomManagerTeamWidget::SetTeamSpeakState(int state, int roleKind, const QString &id)
{
    if (!m_bll)
        return;
    const bool silenced = state == 0;
    if (!id.isEmpty()) {
        if (QListWidgetItem *item = m_rows.value(id))
            SetRowBanned(item, silenced);
        return;
    }
    for (QListWidgetItem *item : qAsConst(m_rows)) {
        const int rowRole = item->data(CMyListWidgetItem::kDataRole).toInt();
        if (roleKind == kRoleHost ? rowRole != kRoleHost : rowRole == roleKind)
            SetRowBanned(item, silenced);
    }
}

void CRoomManagerTeamWidget::SetTeamUserShield(bool shield, const QString &id)
{
    if (QListWidgetItem *item = m_rows.value(id)) {
        AsTeam(item)->m_shielded = shield;
        ShowRowIfMade(item);
    }
}

void CRoomManagerTeamWidget::SetRowBanned(QListWidgetItem *item, bool banned)
{
    AsTeam(item)->m_banned = banned;
    ShowRowIfMade(item);
}

void CRoomManagerTeamWidget::ClearTeamRows()
{
    m_rows.clear();
    m_listWidget->clear(); // deletes the items and the row widgets with them
}

QStringList CRoomManagerTeamWidget::RowIds() const
{
    QStringList ids;
    for (int i = 0; i < m_listWidget->count(); ++i)
        ids << m_listWidget->item(i)->data(CMyListWidgetItem::kDataUserId).toString();
    return ids;
}

// ---- counter, button, wait --------------------------------------------------

void CRoomManagerTeamWidget::SetTeamCount(int online)
{
    m_labNum->setText(QStringLiteral("(%1/%2)").arg(online).arg(m_info.GetManagerCount()));
}

void CRoomManagerTeamWidget::ShowCounter()
{
    SetTeamCount(qMax(0, m_bll ? m_bll->OnlineCount() : 0));
}

QString CRoomManagerTeamWidget::CounterText() const
{
    return m_labNum->text();
}

void CRoomManagerTeamWidget::UpdateByRole()
{
    m_btnRoomManager->setHidden(m_info.GetUserRole() == kRoleMember);
    ShowCounter();
}

void CRoomManagerTeamWidget::StartWaitingAnimation()
{
    if (m_movie)
        return;
    m_movie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"));
    m_labWait->setMovie(m_movie);
    m_movie->start();
    m_labWait->show();
    m_listWidget->hide();
}

void CRoomManagerTeamWidget::StopWaitingAnimation()
{
    if (!m_movie)
        return;
    m_labWait->hide();
    m_listWidget->show();
    m_movie->stop();
}

bool CRoomManagerTeamWidget::IsWaiting() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

// ---- the room window --------------------------------------------------------

bool CRoomManagerTeamWidget::RoomUserRecord(const QString &id, CRoomUserBaseInfo *record) const
{
    if (!m_mainWindow)
        return false;
    *record = m_mainWindow->GetRoomUserInfo(id);
    return true;
}

void CRoomManagerTeamWidget::SetOwnRole(int role)
{
    if (m_mainWindow)
        m_mainWindow->SetOwnRole(role);
    else
        m_info.SetUserRole(role);
    // The list decided the role after the rows were drawn: the button follows it now.
    m_btnRoomManager->setHidden(role == kRoleMember);
}

void CRoomManagerTeamWidget::UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record)
{
    if (m_mainWindow)
        m_mainWindow->UpdateMemberRole(id, record);
}

void CRoomManagerTeamWidget::SynchronizeTeamData(const QHash<QString, CRoomUserBaseInfo> &users)
{
    if (m_bll)
        m_bll->SynchronizateTeamData(&users);
}

void CRoomManagerTeamWidget::ShowBrimleManagerDlg()
{
    if (m_mainWindow) {
        m_mainWindow->RunRoomInfoDlg(2, CSetRoomInfoDlg::kEntryLoadMembers);
        return;
    }
    CSetRoomInfoDlg dialog(2);
    dialog.LoadMembersIfEmpty();
    m_prompts.RunDialog(dialog);
}
