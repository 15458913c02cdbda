#include "lotterytickettree.h"

#include "lotteryticketleaveout.h"

#include "core/cbuildmessage.h"
#include "core/dbsqlitelottery.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/systemsound.h"

#include "BaseClass/utility.h"
#include "WidgetKit/lotteryticketlabel.h"

#include <QAction>
#include <QDebug>
#include <QDragEnterEvent>
#include <QMetaType>
#include <QUrl>

Q_DECLARE_METATYPE(QAction *)

namespace {

constexpr int kHeadSize = 28;
constexpr const char *kGroupIcon = ":/images/mainimage/jt1.png";
constexpr const char *kDefaultGroupName = "开奖号码";
constexpr const char *kLoadingIssue = "期号加载中...";

QString CountText(int count)
{
    return QStringLiteral("( %1 )").arg(count);
}

template <size_t N> QStringList SplitBalls(const char (&field)[N])
{
    return fixedfield::Utf8(field).split(QLatin1Char(','));
}

template <size_t N> QString Text(const char (&field)[N])
{
    return fixedfield::Utf8(field);
}

DBSqliteLottery *LotteryDb(const char *what)
{
    DBSqliteLottery *db = GetDBSqliteLottery();
    if (!db)
        qWarning() << "LotteryTicketTree: no lottery database for" << what;
    return db;
}

} // namespace

LotteryTicketTree::LotteryTicketTree(MainWindow *mainWindow, QWidget *parent, LotteryTreeTiming timing)
    : QTreeWidgetOwn(mainWindow, KindLottery, parent), m_mainWindow(mainWindow), m_timing(timing)
{
    qRegisterMetaType<QAction *>("QAction*");
    m_accountId = AccountId();
    CreateActions();
    connect(this, &QWidget::customContextMenuRequested, this, &LotteryTicketTree::rightMenu);
    connect(&m_pollTimer, &QTimer::timeout, this, &LotteryTicketTree::HandleRecvMsg);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &LotteryTicketTree::onDoubleClicked);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // The first tick takes what waits already; after that the timer sleeps
    // until the scheduler reports a message.
    m_pollTimer.start(m_timing.pollMs);
    WatchMailbox();
}

LotteryTicketTree::~LotteryTicketTree()
{
    if (m_watchedScheduler && m_watchedScheduler == g_IMChatSch)
        m_watchedScheduler->RemoveMailboxWatcher(this);
    m_pollTimer.stop();
    qDeleteAll(m_actions);
    m_actions.clear();
    for (LotteryWinPrompt *prompt : qAsConst(m_prompts)) {
        disconnect(prompt, nullptr, this, nullptr);
        delete prompt;
    }
    m_prompts.clear();
    for (LotteryTicketLeaveOut *panel : qAsConst(m_panels)) {
        disconnect(panel, nullptr, this, nullptr);
        delete panel;
    }
    m_panels.clear();
    if (m_hoverPanel) {
        disconnect(m_hoverPanel, nullptr, this, nullptr);
        delete m_hoverPanel;
        m_hoverPanel = nullptr;
    }
    for (const QPointer<QWidget> &closing : qAsConst(m_closing))
        delete closing.data();
    m_closing.clear();
}

void LotteryTicketTree::CreateActions()
{
    struct Spec
    {
        const char *text;
        void (LotteryTicketTree::*slot)();
    };
    const Spec specs[] = {
        {"新建组", &LotteryTicketTree::createCroup},    {"修改组名", &LotteryTicketTree::updateGroupName},
        {"删除组", &LotteryTicketTree::deleteGroup},    {"管理彩种", &LotteryTicketTree::mamageLottery},
        {"玩法介绍", &LotteryTicketTree::Dolottery},    {"历史奖号", &LotteryTicketTree::historyNum},
        {"走势图", &LotteryTicketTree::trendPic},       {"开奖视频", &LotteryTicketTree::voide},
        {"移除彩种", &LotteryTicketTree::deletLottery}, {"开启提醒", &LotteryTicketTree::SetLotteryRemind},
    };
    for (const Spec &spec : specs) {
        auto *action = new QAction(QString::fromUtf8(spec.text), this);
        connect(action, &QAction::triggered, this, spec.slot);
        m_actions.append(action);
    }
}

QString LotteryTicketTree::AccountId() const
{
    return LoginUserConfig::CurrentAccountId();
}

void LotteryTicketTree::ShowTree(bool show)
{
    if (m_host)
        m_host->ShowLotteryTree(show);
    else
        qInfo() << "LotteryTicketTree: no lottery page to show"
                << (show ? "the tree" : "the recommendations");
}

void LotteryTicketTree::WriteVersion(int which, int value)
{
    if (!g_LoginUserConfig)
        return;
    const char *key = nullptr;
    switch (which) {
    case LOTTERY_GROUP_VER:
        g_LoginUserConfig->SetLotteryGroupVer(value);
        key = "LotteryGroupVer";
        break;
    case LOTTERY_LIST_VER:
        g_LoginUserConfig->SetLotteryListVer(value);
        key = "LotteryListVer";
        break;
    case LOTTERY_CLASS_VER:
        g_LoginUserConfig->SetLotteryClassVer(value);
        key = "LotteryClassVer";
        break;
    default:
        return;
    }
    // Only the version: the other settings stay as other windows saved them.
    if (!g_LoginUserConfig->WriteKey(QLatin1String(key), value))
        qWarning() << "LotteryTicketTree: could not store" << key;
}

void LotteryTicketTree::AddLotteryVer(int which, int delta)
{
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->ReadConfig();
    switch (which) {
    case LOTTERY_GROUP_VER:
        WriteVersion(which, g_LoginUserConfig->GetLotteryGroupVer() + delta);
        break;
    case LOTTERY_LIST_VER:
        WriteVersion(which, g_LoginUserConfig->GetLotteryListVer() + delta);
        break;
    case LOTTERY_CLASS_VER:
        WriteVersion(which, g_LoginUserConfig->GetLotteryClassVer() + delta);
        break;
    default:
        qDebug().noquote() << QStringLiteral("彩票版本类型不存在=") << which;
        break;
    }
}

// ---- Start-up and cache ------------------------------------------------------

void LotteryTicketTree::InitLotteryTree(const QString &accountId)
{
    m_treeType = 3;
    m_accountId = accountId;
    if (!ReadInfoFromSQlite() || m_groups.isEmpty())
        return;
    m_rows.clear();
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        it->Row = CreateGroupRow(it->GroupName, CountText(0), QLatin1String(kGroupIcon), it.key());
    if (m_followed.isEmpty()) {
        ShowTree(false);
        return;
    }
    ShowTree(true);
    m_batchInsert = true;
    for (const LotteryMapEntry &entry : qAsConst(m_followed))
        InsertLotteryItem(entry.Record);
    m_batchInsert = false;
    RefreshGroupRow(m_groups.value(m_curGroupId).Row);
}

bool LotteryTicketTree::ReadInfoFromSQlite()
{
    if (!m_groups.isEmpty()) {
        qDebug().noquote() << QStringLiteral("如果消息先到则不加载本地的数据！");
        return false;
    }
    DBSqliteLottery *db = LotteryDb("the cache");
    if (!db)
        return false;
    LoadGroupRows();
    if (db->TableHasRows(QStringLiteral("LotteryList")) && m_followed.isEmpty())
        LoadLotteryRows();
    if (db->TableHasRows(QStringLiteral("LotteryClass")) && m_kinds.isEmpty()) {
        QList<QStringList> rows;
        db->SelectLotteryClass(rows);
        LoadClassRows(rows);
    }
    return true;
}

void LotteryTicketTree::LoadGroupRows()
{
    DBSqliteLottery *db = GetDBSqliteLottery();
    QList<QStringList> rows;
    db->SelectLotteryGroups(rows);
    LotteryGroupItem group;
    bool ok = false;
    const int cachedId = rows.isEmpty() ? 0 : rows.first().value(0).toInt(&ok);
    if (ok && cachedId > 0 && cachedId <= kMaxGroupId) {
        group.GroupId = cachedId;
        group.GroupName = rows.first().value(1);
    } else {
        if (!rows.isEmpty())
            qWarning() << "LotteryTicketTree: cached group" << rows.first().value(0)
                       << "unusable, default group";
        group.GroupId = 1;
        group.GroupName = QString::fromUtf8(kDefaultGroupName);
        db->InsertLotteryGroup(group.GroupId, group.GroupName);
    }
    m_curGroupId = group.GroupId;
    m_groups.insert(group.GroupId, group);
}

void LotteryTicketTree::LoadLotteryRows()
{
    QList<QStringList> rows;
    GetDBSqliteLottery()->SelectLotteryList(rows);
    // Columns: LotteryId, LotteryName, GroupId, SortId, RedBoll, BlueBoll, TimeIssue, ExitVideo.
    for (const QStringList &row : qAsConst(rows)) {
        bool ok = false;
        const int id = row.value(0).toInt(&ok);
        if (!ok || id <= 0) {
            qWarning() << "LotteryTicketTree: cached lottery row" << row.value(0) << "dropped";
            continue;
        }
        LotteryMapEntry entry;
        entry.Record.LotteryId = quint32(id);
        entry.Record.GroupId = quint32(row.value(2).toInt());
        SetUtf8Field(entry.Record.LotteryName, row.value(1));
        entry.Record.ExitVideo = row.value(7).toInt() > 0 ? 1 : 0;
        // The stored draws are not shown; the next server answer brings them.
        fixedfield::Set(entry.Record.RedBoll, "-");
        fixedfield::Set(entry.Record.BlueBoll, "-");
        m_followed.insert(id, entry);
    }
}

void LotteryTicketTree::LoadClassRows(const QList<QStringList> &rows)
{
    // Columns: LotteryId, LotteryType, HotValue, LotteryName, LotteryPlayExplain, ExitVideo.
    for (const QStringList &row : rows) {
        bool ok = false;
        const int id = row.value(0).toInt(&ok);
        if (!ok) {
            qWarning() << "LotteryTicketTree: cached kind row" << row.value(0) << "dropped";
            continue;
        }
        LotteryClassRecord kind;
        kind.LotteryId = quint32(id);
        kind.LotteryType = quint32(row.value(1).toInt());
        kind.HotValue = quint32(row.value(2).toInt());
        SetUtf8Field(kind.LotteryName, row.value(3));
        SetUtf8Field(kind.LotteryPlayExplain, row.value(4));
        kind.ExitVideo = row.value(5).toInt() > 0 ? 1 : 0;
        m_kinds.insert(id, kind);
    }
}

// ---- Rows --------------------------------------------------------------------

QTreeWidgetItem *LotteryTicketTree::CreateGroupRow(const QString &name, const QString &countText,
                                                   const QString &iconPath, int groupId)
{
    auto *item = new QTreeWidgetItem(this);
    item->setData(0, RoleGroupId, groupId);
    item->setIcon(0, QIcon());
    auto *label = new LotteryTicketLabel(0, this);
    label->SetNameText(name);
    label->SetRemarkText(countText);
    QString icon = iconPath;
    if (groupId == 1) {
        label->SetAddButtonVisible(true, this);
        item->setExpanded(true);
        icon = QLatin1String(kArrowUnfolded);
    }
    label->SetRootIcon(icon);
    setItemWidget(item, 0, label);
    return item;
}

void LotteryTicketTree::SetGroupRowText(QTreeWidgetItem *groupRow, const QString &name,
                                        const QString &countText)
{
    if (auto *label = qobject_cast<LotteryTicketLabel *>(groupRow ? itemWidget(groupRow, 0) : nullptr)) {
        label->SetNameText(name);
        label->SetRemarkText(countText);
    }
}

void LotteryTicketTree::RefreshGroupRow(QTreeWidgetItem *groupRow)
{
    // Collapsing and expanding again lays the changed rows out.
    if (groupRow && groupRow->isExpanded()) {
        groupRow->setExpanded(false);
        groupRow->setExpanded(true);
    }
}

void LotteryTicketTree::InsertLotteryItem(const LotteryItemRecord &record)
{
    auto group = m_groups.find(m_curGroupId);
    if (group == m_groups.end())
        return;
    int lotteryId = int(record.LotteryId);
    QStringList normal = SplitBalls(record.RedBoll);
    QStringList special = SplitBalls(record.BlueBoll);
    QString issue = Text(record.TimeIssue);
    if (QTreeWidgetItem *existing = m_rows.value(lotteryId)) {
        // A kind shows one row: a second insert only brings the row up to date.
        if (existing->parent() == group->Row) {
            setLotteryTicket(lotteryId, normal, special, issue);
            return;
        }
        RemoveLotteryRow(existing->parent() ? existing->parent()->data(0, RoleGroupId).toInt() : m_curGroupId,
                         lotteryId);
        group = m_groups.find(m_curGroupId);
    }
    ++group->Count;
    if (!group->Row)
        return;
    const QString picture = GetPicPath(lotteryId, 2);
    auto *label = new LotteryTicketLabel(1, this);
    label->SetHeadIcon(picture);
    label->SetLotteryName(Text(record.LotteryName));
    label->SetInfoText(issue.isEmpty() ? QString::fromUtf8(kLoadingIssue)
                                       : QStringLiteral("[第%1期]").arg(issue));
    label->SetTicketOwner(this, lotteryId);
    if (record.ExitVideo == 1)
        label->SetLotteryId(lotteryId);
    auto *item = new QTreeWidgetItem(group->Row);
    item->setData(0, RoleGroupId, m_curGroupId);
    item->setData(0, RoleId, QString::number(lotteryId));
    item->setData(0, RolePicture, picture);
    setItemWidget(item, 0, label);
    m_rows.insert(lotteryId, item);
    setLotteryTicket(lotteryId, normal, special, issue);
    SetGroupRowText(group->Row, group->GroupName, CountText(group->Count));
    if (!m_batchInsert)
        RefreshGroupRow(group->Row);
}

void LotteryTicketTree::setLotteryTicket(int &lotteryId, QStringList &normal, QStringList &special,
                                         QString &issue)
{
    QTreeWidgetItem *row = m_rows.value(lotteryId);
    if (!row) {
        qDebug().noquote() << QStringLiteral("更新奖号和期号时Id为%1的彩种节点获取错误").arg(lotteryId);
        return;
    }
    auto *label = qobject_cast<LotteryTicketLabel *>(itemWidget(row, 0));
    if (!label)
        return;
    if (issue.isEmpty()) {
        issue = QString::fromUtf8(kLoadingIssue);
        label->SetInfoText(issue);
        label->ShowNumbersLoading();
        return;
    }
    issue = QStringLiteral("[第%1期]").arg(issue);
    label->SetInfoText(issue);
    if (lotteryId == kWrappedLotteryId) {
        // A size hint needs a valid width: an unset one (-1) becomes 0, which the column stretches.
        row->setSizeHint(0, QSize(qMax(0, row->sizeHint(0).width()), kWrappedRowHeight));
        label->SetDrawNumbersInRows(normal, special);
        if (!m_batchInsert)
            RefreshGroupRow(row->parent());
    } else if (lotteryId == kPokerLotteryId) {
        label->SetPokerNumbers(normal);
    } else {
        label->SetDrawNumbers(normal, special);
    }
}

void LotteryTicketTree::RemoveLotteryRow(int groupId, int lotteryId)
{
    auto group = m_groups.find(groupId);
    if (group == m_groups.end() || !group->Row)
        return;
    if (QTreeWidgetItem *row = m_rows.take(lotteryId)) {
        if (m_curItem == row)
            m_curItem = nullptr;
        if (QWidget *label = itemWidget(row, 0)) {
            removeItemWidget(row, 0);
            delete label;
        }
        if (QTreeWidgetItem *parent = row->parent())
            parent->removeChild(row);
        delete row;
        group->Count = qMax(0, group->Count - 1);
        SetGroupRowText(group->Row, group->GroupName, CountText(group->Count));
    }
    RefreshGroupRow(group->Row);
}

void LotteryTicketTree::ClearLotteryRows()
{
    const QList<int> ids = m_rows.keys();
    for (int id : ids) {
        QTreeWidgetItem *row = m_rows.value(id);
        const int groupId = row && row->parent() ? row->parent()->data(0, RoleGroupId).toInt() : m_curGroupId;
        RemoveLotteryRow(groupId, id);
    }
    m_rows.clear();
    m_followed.clear();
    if (DBSqliteLottery *db = LotteryDb("LotteryList"))
        db->DeleteAllLotteryList();
}

// ---- Mailbox -----------------------------------------------------------------

void LotteryTicketTree::WatchMailbox()
{
    if (!g_IMChatSch || m_watchedScheduler == g_IMChatSch)
        return;
    m_watchedScheduler = g_IMChatSch;
    m_watchedScheduler->AddMailboxWatcher(this, {kWindowCode}, [this] {
        if (!m_pollTimer.isActive())
            m_pollTimer.start(m_timing.pollMs);
    });
}

void LotteryTicketTree::HandleRecvMsg()
{
    WatchMailbox();
    if (m_pendingMsgs.isEmpty() && g_IMChatSch) {
        QList<QByteArray> taken;
        g_IMChatSch->TakeWindowMsgs(kWindowCode, AccountId(), taken);
        m_pendingMsgs.append(taken);
    }
    if (m_pendingMsgs.isEmpty()) {
        // Nothing waits: a message filed after the take above wakes the
        // timer through the watcher.
        m_pollTimer.stop();
        return;
    }
    HandleMessage(m_pendingMsgs.takeFirst());
}

void LotteryTicketTree::HandleMessage(const QByteArray &message)
{
    if (message.size() < kHeadSize) {
        qWarning() << "LotteryTicketTree: message of" << message.size() << "bytes without its head, dropped";
        return;
    }
    const quint32 msgId = ByteReader(message).U32(7);
    const QByteArray body = message.mid(kHeadSize);
    using namespace LotteryReplies;
    switch (msgId) {
    case kDrawPush:
        HandleDrawPush(body);
        break;
    case kLatestDrawResp:
        HandleLatestDrawResp(body);
        break;
    case kConnectResp:
        HandleConnectResp(body);
        break;
    case kGroupResp:
        HandleGetTicketGroupResp(body);
        break;
    case kAttentionResp:
        HandleGetAtientionResp(body);
        break;
    case kGroupAddResp:
    case kGroupDeleteResp:
    case kGroupModifyResp:
        HandleGroupOperResp(body);
        break;
    case kManagerResp:
        HandleTicketManagerResp(body);
        break;
    case kDeleteResp:
        HandleDelTicketResp(body);
        break;
    case kMoveResp:
        HandleMoveTicketResp(body);
        break;
    case kPlayExplainResp:
        HandlePlayExplainResp(body);
        break;
    case kAllKindsResp:
        HandleGetAllTicket(body);
        break;
    case kClassVerResp:
        HandleLotteryClassVer(body);
        break;
    case kOmitNumsResp:
        HandleGetOmitNumsResp(body);
        break;
    default:
        qDebug().noquote() << QStringLiteral("default. msgId Error:") << msgId;
        break;
    }
}

void LotteryTicketTree::CloseOpenHoverPanel()
{
    const int pending = m_pendingHoverId;
    m_pendingHoverId = 0;
    if (m_hoverPanel)
        emit m_hoverPanel->CloseLeaveOut(pending);
}

void LotteryTicketTree::HandleConnectResp(const QByteArray &body)
{
    LotteryReplies::ConnectReply reply;
    if (!LotteryReplies::ReadConnect(body, reply))
        return;
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("业务连接失败:") << Utility::GetErrorText(int(reply.result));
        return;
    }
    m_serverGroupVer = reply.groupVer;
    m_serverListVer = reply.listVer;
    m_serverClassVer = reply.classVer;
    m_accountId = AccountId();
    if (g_LoginUserConfig)
        g_LoginUserConfig->ReadConfig();
    const int groupVer = g_LoginUserConfig ? g_LoginUserConfig->GetLotteryGroupVer() : 0;
    const int listVer = g_LoginUserConfig ? g_LoginUserConfig->GetLotteryListVer() : 0;
    const int classVer = g_LoginUserConfig ? g_LoginUserConfig->GetLotteryClassVer() : 0;
    if (m_groups.isEmpty() || groupVer != m_serverGroupVer)
        CBuildMessage::BuildGetLotteryGroup(m_accountId);
    if (!m_followed.isEmpty() && listVer == m_serverListVer) {
        ShowTree(true);
        QList<quint32> ids;
        for (auto it = m_followed.constBegin(); it != m_followed.constEnd(); ++it)
            ids.append(quint32(it.key()));
        CBuildMessage::BuildUpdateWinNums(m_accountId, ids);
    } else {
        ShowTree(false);
        CBuildMessage::BuildGetAttentionLottery(m_accountId);
    }
    CloseOpenHoverPanel();
    if (m_kinds.isEmpty() || classVer != m_serverClassVer)
        CBuildMessage::BuildGetAllLottery(m_accountId);
}

void LotteryTicketTree::HandleGetTicketGroupResp(const QByteArray &body)
{
    LotteryReplies::GroupReply reply;
    if (!LotteryReplies::ReadGroup(body, reply))
        return;
    if (reply.result != 0 || reply.count < 1) {
        qDebug().noquote() << QStringLiteral("分组列表获取失败！") << QStringLiteral("Fail Result=")
                           << reply.result;
        return;
    }
    WriteVersion(LOTTERY_GROUP_VER, m_serverGroupVer);
    if (m_groups.isEmpty())
        ReplaceGroup(reply);
    else
        StorePendingGroup(reply);
}

void LotteryTicketTree::ReplaceGroup(const LotteryReplies::GroupReply &reply)
{
    DBSqliteLottery *db = LotteryDb("LotteryGroup");
    if (db)
        db->DeleteAllLotteryGroup();
    LotteryGroupItem group;
    group.GroupId = int(reply.groupId);
    group.GroupName = reply.groupName;
    m_curGroupId = group.GroupId;
    if (reply.groupId > quint32(kMaxGroupId)) {
        qWarning() << "LotteryTicketTree: group id" << reply.groupId << "out of range, no row";
        return;
    }
    group.Row = CreateGroupRow(group.GroupName, CountText(0), QLatin1String(kGroupIcon), group.GroupId);
    m_groups.insert(group.GroupId, group);
    if (db)
        db->InsertLotteryGroup(group.GroupId, group.GroupName);
}

void LotteryTicketTree::StorePendingGroup(const LotteryReplies::GroupReply &reply)
{
    m_pendingGroups.clear();
    DBSqliteLottery *db = LotteryDb("LotteryGroup");
    if (db)
        db->DeleteAllLotteryGroup();
    LotteryGroupItem pending;
    pending.GroupId = int(reply.groupId);
    pending.GroupName = reply.groupName;
    m_pendingGroups.insert(pending.GroupId, pending);
    m_curGroupId = pending.GroupId;
    if (db)
        db->InsertLotteryGroup(pending.GroupId, pending.GroupName);

    QList<int> removeIds;
    QList<int> addIds;
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (!m_pendingGroups.contains(it.key())) {
            removeIds.append(it.key());
            continue;
        }
        const QString newName = m_pendingGroups.value(it.key()).GroupName;
        if (newName != it->GroupName) {
            it->GroupName = newName;
            SetGroupRowText(it->Row, newName, CountText(0));
        }
    }
    for (auto it = m_pendingGroups.constBegin(); it != m_pendingGroups.constEnd(); ++it)
        if (!m_groups.contains(it.key()))
            addIds.append(it.key());
    RemoveGroupRows(removeIds);
    AddGroupRows(addIds);
    if (!removeIds.isEmpty())
        ReinsertFollowedRows();
}

void LotteryTicketTree::RemoveGroupRows(const QList<int> &ids)
{
    for (int id : ids) {
        const LotteryGroupItem group = m_groups.value(id);
        if (!group.Row)
            continue;
        // The lottery rows go with their group row: none may stay in the row map.
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (it.value()->parent() == group.Row) {
                if (m_curItem == it.value())
                    m_curItem = nullptr;
                if (QWidget *label = itemWidget(it.value(), 0)) {
                    removeItemWidget(it.value(), 0);
                    delete label;
                }
                it = m_rows.erase(it);
            } else {
                ++it;
            }
        }
        if (m_curItem == group.Row)
            m_curItem = nullptr;
        if (QWidget *label = itemWidget(group.Row, 0)) {
            removeItemWidget(group.Row, 0);
            delete label;
        }
        delete group.Row;
        m_groups.remove(id);
    }
}

void LotteryTicketTree::AddGroupRows(const QList<int> &ids)
{
    for (int id : ids) {
        if (id < 0 || id > kMaxGroupId || !m_pendingGroups.contains(id)) {
            qWarning() << "LotteryTicketTree: group" << id << "gets no row";
            continue;
        }
        LotteryGroupItem group = m_pendingGroups.value(id);
        group.Count = 0;
        group.Row = CreateGroupRow(group.GroupName, CountText(0), QLatin1String(kGroupIcon), id);
        m_groups.insert(id, group);
    }
}

void LotteryTicketTree::ReinsertFollowedRows()
{
    // The followed kinds stay followed: they move under the new group until the next list answer.
    if (!m_groups.contains(m_curGroupId))
        return;
    m_batchInsert = true;
    for (auto it = m_followed.begin(); it != m_followed.end(); ++it) {
        it->Record.GroupId = quint32(m_curGroupId);
        if (!m_rows.contains(it.key()))
            InsertLotteryItem(it->Record);
    }
    m_batchInsert = false;
    RefreshGroupRow(m_groups.value(m_curGroupId).Row);
}

void LotteryTicketTree::HandleGetAtientionResp(const QByteArray &body)
{
    LotteryReplies::ItemListReply reply;
    if (!LotteryReplies::ReadItemList(body, reply))
        return;
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("关注彩种获取失败！") << QStringLiteral("Fail Result=")
                           << reply.result;
        return;
    }
    if (reply.count < 0)
        return; // logged by the reader; a list that cannot be counted replaces nothing
    WriteVersion(LOTTERY_LIST_VER, m_serverListVer);
    ClearLotteryRows();
    LoadAttentionList(reply.items);
    ShowTree(!m_followed.isEmpty());
    CloseOpenHoverPanel();
}

void LotteryTicketTree::LoadAttentionList(const QVector<LotteryItemRecord> &items)
{
    DBSqliteLottery *db = LotteryDb("LotteryList");
    m_batchInsert = true;
    for (LotteryItemRecord record : items) {
        record.GroupId = quint32(m_curGroupId);
        LotteryMapEntry entry;
        entry.Record = record;
        m_followed.insert(int(record.LotteryId), entry);
        InsertLotteryItem(record);
        if (db) {
            db->SaveLotteryList(record);
            db->InitLotterySet(int(record.LotteryId), 1, 1);
        }
    }
    m_batchInsert = false;
    RefreshGroupRow(m_groups.value(m_curGroupId).Row);
}

void LotteryTicketTree::HandleTicketManagerResp(const QByteArray &body)
{
    LotteryReplies::ItemListReply reply;
    if (!LotteryReplies::ReadItemList(body, reply))
        return;
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("管理彩种失败") << QStringLiteral("Fail Result=")
                           << reply.result;
        return;
    }
    if (reply.count < 0)
        return; // logged by the reader
    DBSqliteLottery *db = LotteryDb("LotteryList");
    m_batchInsert = true;
    for (LotteryItemRecord record : qAsConst(reply.items)) {
        const int id = int(record.LotteryId);
        if (id <= 0 || !m_kinds.contains(id)) {
            qDebug() << "LotteryTicketTree: newly followed kind" << id << "is not in the kind list, skipped";
            continue;
        }
        const LotteryClassRecord &kind = m_kinds[id];
        if (fixedfield::Length(record.LotteryName) == 0)
            fixedfield::CopyText(record.LotteryName, kind.LotteryName);
        record.ExitVideo = kind.ExitVideo;
        LotteryMapEntry entry;
        entry.Record = record;
        m_followed.insert(id, entry);
        if (db) {
            db->SaveLotteryList(record);
            db->InitLotterySet(id, 1, 1);
        }
        InsertLotteryItem(record);
    }
    m_batchInsert = false;
    RefreshGroupRow(m_groups.value(m_curGroupId).Row);
    const int n = reply.items.size();
    if (n > 0)
        PlaySystemSound(5);
    AddLotteryVer(LOTTERY_LIST_VER, n);
    ShowTree(!m_followed.isEmpty());
    CloseOpenHoverPanel();
}

void LotteryTicketTree::HandleGetAllTicket(const QByteArray &body)
{
    LotteryReplies::ClassListReply reply;
    if (!LotteryReplies::ReadClassList(body, reply))
        return;
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("获取所有彩种失败") << QStringLiteral("Fail Result=")
                           << reply.result;
        return;
    }
    if (reply.count < 0) {
        // The reader logged it; a list that cannot be counted replaces nothing.
        return;
    }
    WriteVersion(LOTTERY_CLASS_VER, m_serverClassVer);
    m_kinds.clear();
    DBSqliteLottery *db = LotteryDb("LotteryClass");
    if (db)
        db->DeleteAllLotteryClass();
    for (const LotteryClassRecord &kind : qAsConst(reply.items)) {
        m_kinds.insert(int(kind.LotteryId), kind);
        if (db)
            db->InsertLotteryClass(kind);
    }
}

void LotteryTicketTree::HandleLotteryClassVer(const QByteArray &body)
{
    LotteryReplies::ResultIdReply reply;
    if (!LotteryReplies::ReadClassVer(body, reply))
        return;
    if (reply.result != 0) {
        qDebug().noquote() << QStringLiteral("获取所有彩种失败");
        return;
    }
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->ReadConfig();
    if (g_LoginUserConfig->GetLotteryClassVer() == int(reply.value))
        return;
    WriteVersion(LOTTERY_CLASS_VER, int(reply.value));
    CBuildMessage::BuildGetAllLottery(AccountId());
}

// ---- No dragging -----------------------------------------------------------------

void LotteryTicketTree::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
}

void LotteryTicketTree::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
}

void LotteryTicketTree::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
}

void LotteryTicketTree::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void LotteryTicketTree::dropEvent(QDropEvent *) {}

void LotteryTicketTree::startDrag(Qt::DropActions) {}
