/*
 * Fills a list widget with the recent conversations and opens the one the user picks.
 * RefreshNearestSession drops the old rows and takes the main window's session list, which it
 * first loads from the database if that list is empty. It keeps an own copy in m_sessions, from
 * which AddDataToDlg has AddListItem build the rows. A row's type and id are kept in its item
 * data, and the double-click and menu handlers read them back from there. m_rightItem carries the
 * row from the context menu to the two actions, so it must be reset whenever the rows are deleted.
 */
#include "cnearestdlg.h"
#include "sessiontime.h"

#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QScrollBar>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSessionResources()
{
    // Registers the compiled-in resources by hand, because a linker may drop them when they sit in
    // a static library. The constructor calls this before it opens its style under ":/qss".
    Q_INIT_RESOURCE(sessions);
}

namespace {

// AddListItem reads the texts 0 to 7 of a record, so a shorter one has to be refused before the
// first at().
constexpr int kRowTexts = 8;
constexpr int kHeadSide = 38;
constexpr int kAliasWidth = 150;
const char *const kNoSessions = "暂时没有会话";

} // namespace

CNearestDlg::CNearestDlg(MainWindow *mainWindow, QWidget *parent)
    : QListWidget(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("NearestDlg"));
    InitSessionResources();
    QFile style(QStringLiteral(":/qss/nearestdlg.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_noSession = new QLabel(this);
    m_noSession->setObjectName(QStringLiteral("LabNoDlg"));
    m_noSession->setFrameShape(QFrame::NoFrame);
    m_noSession->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noSession->hide();
    m_actSend = new QAction(QStringLiteral("发送即时消息"), this);
    m_actInfo = new QAction(QStringLiteral("查看资料"), this);
    connect(m_actSend, &QAction::triggered, this, &CNearestDlg::SendIMMsg);
    connect(m_actInfo, &QAction::triggered, this, &CNearestDlg::SeeSessionInfo);
    connect(this, &QWidget::customContextMenuRequested, this, &CNearestDlg::RightItemMenu);
    connect(this, &QListWidget::itemDoubleClicked, this, &CNearestDlg::ItemDBClick);
}

CNearestDlg::~CNearestDlg()
{
    ClearRows();
}

void CNearestDlg::ClearRows()
{
    // clear() deletes the items, and a pointer kept past it would make SendIMMsg or SeeSessionInfo
    // read a deleted row.
    m_rightItem = nullptr;
    // The row widgets go with their items.
    clear();
}

void CNearestDlg::RefreshNearestSession()
{
    ClearRows();
    m_sessions.clear();
    if (m_mainWindow && m_mainWindow->IsSessionListEmpty()) {
        QList<QStringList> stored;
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->SelectNearestSessions(kMaxSessions, stored);
        m_mainWindow->SetNearestSessionList(stored);
        // The main window gives the stored rows the friends' states of now.
        m_sessions = m_mainWindow->IsSessionListEmpty() ? stored : m_mainWindow->GetNearestSessionList();
    } else if (m_mainWindow) {
        m_sessions = m_mainWindow->GetNearestSessionList();
    }
    // Also reached without a main window, since m_sessions was emptied above and nothing has
    // filled it.
    if (m_sessions.isEmpty()) {
        m_hasSessions = false;
        m_noSession->setText(QString::fromUtf8(kNoSessions));
        m_noSession->show();
        return;
    }
    m_hasSessions = true;
    m_noSession->hide();
    AddDataToDlg();
}

void CNearestDlg::AddDataToDlg()
{
    if (m_sessions.isEmpty() || !m_hasSessions)
        return;
    m_noSession->hide();
    for (const QStringList &row : qAsConst(m_sessions)) {
        // Guards the at(1) in the warning below. A record of 5 to 7 texts passes here but is
        // refused by AddListItem, so it is logged twice; one bad record does not stop the rest.
        if (row.size() < 5) {
            qWarning() << "NearestDlg show Text is Error";
            continue;
        }
        if (!AddListItem(row))
            qWarning().noquote() << QStringLiteral("Add NearestDlg Item Fail %1").arg(row.at(1));
    }
}

bool CNearestDlg::AddListItem(QStringList row)
{
    if (row.size() < kRowTexts) {
        qWarning() << "NearestDlg show Text is Error";
        return false;
    }
    const int type = row.at(0).toInt();
    const QString id = row.at(1);
    // Sessions of removed friends and left rooms are not listed.
    if (!IsExistTypeUserId(type, id)) {
        qWarning() << "TypeUserId is Exist";
        return false;
    }
    const QString time = TransitionTime(row.at(4));
    if (time.isEmpty())
        return false;
    const int headPic = row.at(6).toInt();
    const int state = row.at(7).toInt();
    int kind = PicKindUser;
    if (type == 0) {
        kind = PicKindRoom;
        _STROOMINFOOFUSER_RESP_ room;
        // Rooms in receive mode 1 or 3 get the shield picture. A room whose details can't be
        // fetched keeps the plain room picture.
        if (m_mainWindow && m_mainWindow->GetRoomInfoById(id.toInt(), room) &&
            (room.nRecvMode == 1 || room.nRecvMode == 3))
            kind = PicKindRoomShield;
    }
    // Nothing is created until the size, partner and time checks have passed, so a refused record
    // leaves no blank row behind. The item's parent argument appends it to the list, which keeps
    // the rows in the order of the records.
    auto *widget = new MyListViewItem(QString());
    widget->SetHeadPic(headPic, kind, state, kHeadSide, kHeadSide);
    widget->SetTimeText(time);
    widget->SetSessionContent(type, row.at(5), row.at(3));
    auto *item = new QListWidgetItem(this);
    item->setData(RoleType, type);
    item->setData(RoleId, id);
    item->setData(RoleZero, 0);
    item->setData(RoleHeadPic, headPic);
    item->setSizeHint(QSize(0, 46));
    setItemWidget(item, widget);
    widget->SetAliasText(row.at(2), kAliasWidth);
    return true;
}

bool CNearestDlg::IsExistTypeUserId(int type, QString id)
{
    if (!m_mainWindow || (type != 0 && type != 1)) {
        qWarning() << "iType is Error";
        return false;
    }
    if (type == 0) {
        bool ok = false;
        // Without the ok flag an id that is not a number would turn into 0 and be looked up as
        // room 0.
        const int roomId = id.toInt(&ok);
        return ok && m_mainWindow->IsRoomExist(roomId);
    }
    return m_mainWindow->GetFriendById(id) != nullptr;
}

QString CNearestDlg::TransitionTime(QString time)
{
    return ShortSessionTime(std::move(time));
}

void CNearestDlg::PlaceNoSessionLabel()
{
    // isVisible() is also false while the page or a window around it is hidden. The label is in no
    // layout, so it gets its size here, on a resize or when ShowNoSessionTip is called.
    if (m_noSession->isVisible() && !m_hasSessions) {
        m_noSession->setGeometry(rect());
        m_noSession->setText(QString::fromUtf8(kNoSessions));
    }
}

void CNearestDlg::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    PlaceNoSessionLabel();
}

QStringList CNearestDlg::RowTexts(int index) const
{
    QWidget *widget = itemWidget(item(index));
    if (!widget)
        return {};
    // Reads a child label by object name, either its tool tip or its text; a label that isn't
    // found gives an empty string, so the three positions stay fixed.
    auto text = [widget](const char *name, bool tip) {
        auto *label = widget->findChild<QLabel *>(QLatin1String(name));
        return label ? (tip ? label->toolTip() : label->text()) : QString();
    };
    return {text("LabAlias", true), text("LabTime", false), text("LabContent", true)};
}

void CNearestDlg::RightItemMenu(QPoint pos)
{
    QListWidgetItem *item = itemAt(pos);
    if (!item)
        return;
    // Kept for the menu actions, which are triggered later and carry no row of their own. A right
    // click on empty space returns above and leaves the earlier row remembered.
    m_rightItem = item;
    setCurrentItem(item);
    const int type = item->data(RoleType).toInt();
    m_actInfo->setText(type == 0 ? QStringLiteral("查看群资料") : QStringLiteral("查看好友资料"));
    if (m_mainWindow)
        m_mainWindow->ShowSessionMenu(type, item->data(RoleId).toString());
}

void CNearestDlg::SendIMMsg()
{
    OpenSession(m_rightItem, false);
}

void CNearestDlg::ItemDBClick(QListWidgetItem *item)
{
    OpenSession(item, true);
}

// Shared by the double click and the send action. The flag only decides whether a friend who can
// no longer be found is logged; the conversation opens the same way for both.
void CNearestDlg::OpenSession(QListWidgetItem *item, bool fromDoubleClick)
{
    if (!item || !m_mainWindow)
        return;
    const int type = item->data(RoleType).toInt();
    const QString id = item->data(RoleId).toString();
    if (type == 0) {
        m_mainWindow->showCurRoomChats(id, true);
    } else if (type == 1) {
        // Looked up again because the friend may have been removed since the row was built.
        if (Friend *buddy = m_mainWindow->GetFriendById(id))
            m_mainWindow->CreateChatDlg(buddy, 0);
        else if (fromDoubleClick)
            qWarning() << "FriendInfo Session has Delete";
    } else {
        qWarning() << "RightMenu SendIMMsg'iType is Error";
    }
}

void CNearestDlg::ItemSignalClick(QListWidgetItem *item)
{
    // Sends the list's own itemClicked signal, so a call from code reaches the same receivers as a
    // mouse click.
    if (item)
        emit itemClicked(item);
}

void CNearestDlg::SeeSessionInfo()
{
    if (!m_rightItem || !m_mainWindow)
        return;
    const int type = m_rightItem->data(RoleType).toInt();
    const QString id = m_rightItem->data(RoleId).toString();
    if (type == 0) {
        ShowSystemNotice(QStringLiteral("呵呵，群资料暂时没有！"));
    } else if (type == 1) {
        Friend *buddy = m_mainWindow->GetFriendById(id);
        if (!buddy)
            return;
        const QString own = LoginUserConfig::CurrentAccountId();
        CBuildMessage::BuildGetPersonalInfo(own, id);
        // The window opens with the data held locally; this method does not wait for an answer to
        // the request above. The pointer passed on refers to a local copy and is valid only until
        // this method returns.
        UserBascInfo copy = *buddy->getBascInfo();
        m_mainWindow->OpenUserInfoDlg(&copy, 1, 0, nullptr);
    } else {
        qWarning() << "iType is Error";
    }
}
