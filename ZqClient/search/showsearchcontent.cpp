/*
 * Fills one list with the friends, rooms, members, lotteries or sessions that match a keyword, and
 * acts on the row the user opens. The Update methods and SetRoomMemberMap bring the collections
 * in, so they have to run before the search that reads them. A search empties the list and adds
 * its matches, and m_listMode tells a later double click what kind of row it is dealing with.
 * Contact and session rows are plain items painted by a delegate from their data roles, while
 * lottery rows are real widgets that need tracking and deletion.
 */
#include "showsearchcontent.h"

#include "WidgetKit/chatmarkupsanitizer.h"
#include "WidgetKit/literaltext.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "lottery/drawitemcontent.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "search/keptvalues.h"
#include "search/matchlistdelegate.h"
#include "sessions/sessiontime.h"

#include <QDebug>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

using Row = MatchListDelegate;
constexpr int kRoleId = Row::RoleId;
constexpr int kRoleType = Row::RoleType;
constexpr int kRoleName = Row::RoleName;
// A session entry is read up to index 6, so it needs seven fields.
constexpr int kSessionFields = 7;

// Previews kept across keystrokes; the popup reloads its sessions when it opens anew.
constexpr int kMaxPreviews = 512;

// The first rule selects by object name, so it applies only while the list is called pTableView,
// as SetUpList names it.
const char kListStyle[] = "#pTableView{background-color:#ffffff;selection-background-color:#ccffcc;} "
                          "QListView::item:hover {background: #f0f0f0;} "
                          "QListView::item:selected {background: #fafafa;}";

// Stored peer markup may name files and addresses: the preview reads none of them.
class NoResourceDocument : public QTextDocument
{
protected:
    // The document asks here for images and linked style sheets. An invalid QVariant means nothing
    // was found, and since the base version is not called, its own lookup does not run.
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type)
        Q_UNUSED(name)
        return QVariant();
    }
};

} // namespace

// Builds the ownerless form: a click can record a choice, and a double click opens a chat or
// lottery instead of emitting MemberChosen.
ShowSearchContent::ShowSearchContent(MainWindow *mainWindow, QWidget *parent)
    : ShowSearchContent(nullptr, false, mainWindow, parent)
{
}

ShowSearchContent::ShowSearchContent(QObject *owner, bool ownerMode, MainWindow *mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow), m_owner(owner), m_ownerMode(ownerMode),
      m_rowFont(QStringLiteral("微软雅黑"), 9), m_elideFont(QStringLiteral("微软雅黑"), 10)
{
    setObjectName(QStringLiteral("ShowSearchContent"));
    setAttribute(Qt::WA_StyledBackground);
    // Has to come before the layout and SetUpList, which both use the list it creates.
    InitMemberVariable(ownerMode);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_list);
    SetUpList();
    m_listMode = ModeFriends;
}

ShowSearchContent::~ShowSearchContent()
{
    // Rows must go while the members still exist: deleting one runs the lambda from Track, which
    // edits m_rowWidgets. Left to the base class destructor, that lambda would touch a set already
    // destroyed.
    ClearContent();
    delete m_list;
}

void ShowSearchContent::InitMemberVariable(bool ownerMode)
{
    m_list = new QListWidget(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ShowSearchContent::showUserChat);
    if (ownerMode) {
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        // Only an owner that declares the slot gets the menu requests.
        if (m_owner && m_owner->metaObject()->indexOfSlot("rightMenu(QPoint)") >= 0)
            connect(m_list, SIGNAL(customContextMenuRequested(QPoint)), m_owner, SLOT(rightMenu(QPoint)));
    } else {
        // A single click matters only without owner mode; an owner hears of rows through the
        // double click and the context menu.
        connect(m_list, &QListWidget::itemClicked, this, &ShowSearchContent::addUserToMap);
    }
    // Contact and session rows are painted from what their items keep.
    m_delegate = new MatchListDelegate(
        m_rowFont, m_elideFont, [this](const QModelIndex &index) { return HeadPicOf(index); }, m_list);
    m_list->setItemDelegate(m_delegate);
    m_chooseMode = false;
    m_rowWidgets.clear();
    m_sessions.clear();
}

// Runs from the constructor and again after searches that added rows, so every setting here has to
// bear being repeated.
void ShowSearchContent::SetUpList()
{
    // The list never takes keyboard focus, so arrow keys and Enter reach it through HandleKeyPress
    // instead of its own key handling.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows carry empty texts, so sorting would define no order: rows keep their collection's.
    m_list->setSortingEnabled(false);
    m_list->setObjectName(QStringLiteral("pTableView"));
    // Setting even the same sheet again restyles every row widget.
    const QString sheet = QString::fromLatin1(kListStyle);
    if (m_list->styleSheet() != sheet)
        m_list->setStyleSheet(sheet);
}

// ---- Loaders ------------------------------------------------------------------------------

void ShowSearchContent::UpdateFriendMap()
{
    // Takes the map as it stands now; friends added afterwards show up in a search only after
    // another call. Without a main window the earlier map stays in use.
    if (m_mainWindow)
        m_friends = m_mainWindow->GetFriendListMap();
}

void ShowSearchContent::UpdateRoomMap()
{
    if (m_mainWindow)
        m_rooms = m_mainWindow->GetRoomInfoMap();
}

void ShowSearchContent::UpdateLotteryMap()
{
    if (m_mainWindow)
        m_lotteries = m_mainWindow->GetLotteryMap();
}

void ShowSearchContent::UpdateNearestSessionList()
{
    if (m_mainWindow)
        m_sessions = m_mainWindow->GetNearestSessionList();
}

void ShowSearchContent::SetChooseMode(bool on, QObject *chooser)
{
    m_chooseMode = on;
    // Switching the mode off keeps the last chooser, which showUserChat then passes over because
    // it tests m_chooseMode first.
    if (on)
        m_chooser = chooser;
}

void ShowSearchContent::UpdateChosenMap()
{
    // The cast goes from QObject across to the interface. It yields null for a null chooser or one
    // that does not implement ISearchChooser, and m_members then keeps its contents.
    // SetRoomMemberMap fills the same map, so the later of the two calls wins.
    if (auto *chooser = dynamic_cast<ISearchChooser *>(m_chooser))
        m_members = chooser->GetInviteUserMap();
}

void ShowSearchContent::SetRoomMemberMap(QMap<QString, _st_RoomUser> members)
{
    m_members = std::move(members);
}

// ---- Searches ----------------------------------------------------------------------------

void ShowSearchContent::SearchFriends(const QString &keyword)
{
    ClearContent();
    m_listMode = ModeFriends;
    int added = 0;
    for (auto it = m_friends.cbegin(); it != m_friends.cend(); ++it) {
        if (!it.value())
            continue;
        UserBascInfo *info = it.value()->getBascInfo();
        const QString id = info->GetZqId();
        // While choosing, people already chosen are left out of the results.
        if (m_chooseMode && IsChosen(id))
            continue;
        QString name = info->GetShowName();
        // A show name of "Zq" in any letter case gives way to the nickname before matching, so the
        // keyword is compared with the name the row will show.
        if (name.compare(QLatin1String("Zq"), Qt::CaseInsensitive) == 0)
            name = info->GetNickName();
        // The match is a case-sensitive substring test: "008" finds id 10086, and an empty keyword
        // keeps everyone.
        if (!name.contains(keyword) && !id.contains(keyword))
            continue;
        // simplified() folds line breaks and runs of blanks so the signature fits on one line. The
        // two zeros are room values, which HeadPicOf does not read for friend rows.
        AddContentItem(info->GetHeadPic().toInt(), id, name, info->GetSignature().simplified(), 0, 0);
        ++added;
    }
    FinishRows(added);
}

void ShowSearchContent::SearchRooms(const QString &keyword)
{
    ClearContent();
    m_listMode = ModeRooms;
    int added = 0;
    for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it) {
        const _STROOMINFOOFUSER_RESP_ &room = it.value();
        const QString id = QString::number(room.nRoomId);
        const QString number = QString::number(room.nRoomNum);
        QString name = fixedfield::Utf8(room.szRoomName);
        if (!name.contains(keyword) && !id.contains(keyword) && !number.contains(keyword))
            continue;
        // The id stands in only after the match, so an unnamed room still gets a visible title.
        if (name.isEmpty())
            name = id;
        // A room with number 88 shows "(88)"; one whose number is 0 shows its id, such as
        // "(7001)".
        const QString second = QStringLiteral("(%1)").arg(room.nRoomNum != 0 ? number : id);
        AddContentItem(room.nHeadPic, id, name, second, room.nRoomType, room.nRoomLevel);
        ++added;
    }
    FinishRows(added);
}

// Returns how many rows were added. Unlike the other searches it leaves m_listMode alone; on a
// newly built widget that is ModeFriends, which gives member rows user pictures.
int ShowSearchContent::SearchRoomMembers(const QString &keyword)
{
    ClearContent();
    int added = 0;
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        const QString &id = it.key();
        QString name = it.value().RoomCard();
        if (!name.contains(keyword) && !id.contains(keyword))
            continue;
        // The title falls back from room card to nickname to id, so it is empty only if all three
        // are.
        if (name.isEmpty())
            name = it.value().NickName();
        if (name.isEmpty())
            name = id;
        AddContentItem(it.value().nHeadPic, id, name, QStringLiteral("(%1)").arg(id), 0, 0);
        ++added;
    }
    FinishRows(added);
    return added;
}

void ShowSearchContent::SearchLottery(const QString &keyword)
{
    ClearContent();
    m_listMode = ModeLottery;
    // The followed kinds are few and a lottery row sizes its own item as its numbers wrap, so each
    // gets its row at once.
    for (auto it = m_lotteries.cbegin(); it != m_lotteries.cend(); ++it) {
        const LotteryItemRecord &record = it.value().Record;
        const QString name = fixedfield::Utf8(record.LotteryName);
        if (!name.contains(keyword))
            continue;
        const QString issue = fixedfield::Utf8(record.TimeIssue);
        const QString issueText =
            issue.isEmpty() ? QStringLiteral("期号加载中...") : QStringLiteral("[第%1期]").arg(issue);
        // Passing the list as parent adds the item at once, which setItemWidget below depends on.
        auto *item = new QListWidgetItem(m_list);
        auto *row = new DrawItemContent(this, m_list, 0);
        // The row has to know its item before SetLotteryData, since filling in the numbers may
        // resize that item.
        row->SetListItem(item);
        const QString id = QString::number(it.key());
        Track(row);
        row->SetLotteryData(GetPicPath(it.key(), PicKindLottery), name, issueText,
                            fixedfield::Utf8(record.RedBoll), fixedfield::Utf8(record.BlueBoll));
        m_list->setItemWidget(item, row);
        row->show();
        // The map key is stored as text and turned back with toInt when showUserChat opens the
        // lottery.
        item->setData(kRoleId, id);
        item->setToolTip(QStringLiteral("双击显示彩种遗漏"));
    }
}

void ShowSearchContent::SearchNearestSession(const QString &keyword)
{
    ClearContent();
    m_listMode = ModeSessions;
    // The clock is read once per search: each reading converts to local time.
    const QString now = ServerNowText();
    // Fields by index: 0 type, 1 id, 2 name, 3 sender, 4 time, 5 message markup, 6 picture number.
    // Shorter entries are skipped, since at() must not be called beyond the end.
    for (const QStringList &entry : qAsConst(m_sessions)) {
        if (entry.size() < kSessionFields)
            continue;
        const QString time = ShortSessionTime(entry.at(4), now);
        // An entry whose time yields no short text is left out, whatever the keyword.
        if (time.isEmpty())
            continue;
        const QString &id = entry.at(1);
        const QString &name = entry.at(2);
        if (!id.contains(keyword) && !name.contains(keyword))
            continue;
        const int type = entry.at(0).toInt();
        // Filled before it joins the list: each change of a listed item is reported to the view.
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(50, 50));
        item->setData(Row::RoleRow, Row::RowSession);
        item->setData(Row::RolePicture, GetPicPath(entry.at(6).toInt(), type));
        item->setData(Row::RoleTime, time);
        item->setData(Row::RoleSecond, SessionPreview(type, entry.at(5), entry.at(3)));
        item->setData(kRoleId, id);
        item->setData(kRoleType, type);
        item->setData(kRoleName, name);
        item->setToolTip(QStringLiteral("最近会话"));
        m_list->addItem(item);
    }
}

void ShowSearchContent::FinishRows(int added)
{
    if (added > 0)
        SetUpList();
    // With two or more rows the first becomes current, so Up, Down and Enter work at once. A lone
    // row stays without a selection until it is clicked.
    if (m_list->count() > 1)
        m_list->setCurrentRow(0);
}

// ---- Rows --------------------------------------------------------------------------------

void ShowSearchContent::AddContentItem(int headPic, const QString &id, const QString &name,
                                       const QString &second, int roomType, int roomKind)
{
    if (!m_list)
        return;
    // Filled before it joins the list: each change of a listed item is reported to the view.
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(26, 26));
    // Qt shows a tool tip that looks like markup as rich text, and names are typed by other
    // people, so the name goes through LiteralText first.
    item->setToolTip(WidgetKit::LiteralText(name));
    item->setData(Row::RoleRow, Row::RowContact);
    item->setData(Row::RoleHeadPic, headPic);
    item->setData(Row::RoleSecond, second);
    item->setData(Row::RoleRoomType, roomType);
    item->setData(Row::RoleRoomKind, roomKind);
    // Stored with the row, so its kind of picture stays the same even if m_listMode changes before
    // the next paint.
    item->setData(Row::RoleAsFriend, m_listMode == ModeFriends);
    item->setData(kRoleId, id);
    item->setData(kRoleName, name);
    m_list->addItem(item);
}

// Builds the one-line text of a session row and keeps it under a key made from all three inputs.
// The zero character parts sender from markup: without it, sender "ab" with "c" and sender "a"
// with "bc" would share a key. Type 0, sender "Li" and "hi" give "0sLi", the zero character, then
// "hi".
QString ShowSearchContent::SessionPreview(int type, const QString &html, const QString &sender)
{
    // A null sender leaves the markup as it is, so the key tells null from empty.
    const QString key = QString::number(type) + (sender.isNull() ? QLatin1Char('n') : QLatin1Char('s')) +
                        sender + QChar(0) + html;
    return KeptOrMade(m_previews, key, kMaxPreviews, [&] {
        // Works on a copy because HtmlToPlainText rewrites the string it is given, and html is
        // constant.
        QString message = html;
        HtmlToPlainText(type, message, sender);
        return message.isEmpty() ? QStringLiteral("暂时没有会话") : message;
    });
}

void ShowSearchContent::Track(QWidget *row)
{
    // The view deletes the widgets it gives back later; those left then go with the rows.
    m_rowWidgets.insert(row);
    // When destroyed is emitted only the QObject part is left, so the pointer serves as a key to
    // remove and must not be cast back to the row type.
    connect(row, &QObject::destroyed, this, [this](QObject *gone) { m_rowWidgets.remove(gone); });
}

QString ShowSearchContent::ShownName(int row) const
{
    if (row < 0 || row >= m_list->count())
        return QString();
    // The text is worked out for the list's current width, so the answer can change after a
    // resize.
    return m_delegate->ShownName(m_list->model()->index(row, 0), m_list->width());
}

QString ShowSearchContent::ShownSecondText(int row) const
{
    if (row < 0 || row >= m_list->count())
        return QString();
    return m_delegate->ShownSecondText(m_list->model()->index(row, 0), m_list->width());
}

// Called by the delegate while painting, so both branches go through the m_pictures cache instead
// of loading a file for each paint.
QPixmap ShowSearchContent::HeadPicOf(const QModelIndex &index)
{
    const int headPic = index.data(Row::RoleHeadPic).toInt();
    if (index.data(Row::RoleAsFriend).toBool())
        return SetFriendHeadPic(headPic);
    return SetRoomHeadPic(headPic, index.data(Row::RoleRoomType).toInt(),
                          index.data(Row::RoleRoomKind).toInt());
}

QPixmap ShowSearchContent::SetFriendHeadPic(int headPic)
{
    const QString path = GetPicPath(headPic, PicKindUser);
    auto cached = m_pictures.constFind(path);
    // A picture that failed to load is cached as well, so later paints do not try the file again.
    if (cached == m_pictures.cend())
        cached = m_pictures.insert(path, Fitted(QIcon(path).pixmap(20, 20)));
    return cached.value();
}

QPixmap ShowSearchContent::SetRoomHeadPic(int headPic, int roomType, int roomKind)
{
    int kind = (roomType == 1 || roomType == 3) ? PicKindRoomShield : PicKindRoom;
    // A kind other than 0 or 6 overrides the type: type 1 with kind 2 uses PicKindRoomIcon, type 3
    // with kind 6 keeps PicKindRoomShield, and type 0 with kind 0 stays PicKindRoom.
    if (roomKind != 0 && roomKind != 6)
        kind = PicKindRoomIcon;
    // The path is only the cache key here; the picture comes from GetPicPixmap. Since the key
    // depends on the kind, the same picture number can be held once per kind.
    const QString key = GetPicPath(headPic, kind);
    auto cached = m_pictures.constFind(key);
    if (cached == m_pictures.cend())
        cached = m_pictures.insert(key, Fitted(GetPicPixmap(headPic, 0, 24, 24, kind)));
    return cached.value();
}

QPixmap ShowSearchContent::Fitted(const QPixmap &picture)
{
    // Scaled once here rather than at every paint of every row.
    if (picture.isNull())
        return picture;
    // The picture is fitted inside a square with its proportions kept, so one twice as wide as
    // high ends up half of kHeadSize high.
    return picture.scaled(Row::kHeadSize, Row::kHeadSize, Qt::KeepAspectRatio);
}

void ShowSearchContent::ClearContent()
{
    if (!m_list)
        return;
    m_list->clear();
    // A lottery row points at its item: none outlives it.
    const QSet<QObject *> widgets = m_rowWidgets;
    // The set is copied and emptied before deleting, because each deletion triggers the lambda
    // from Track, which would otherwise alter the set during the loop.
    m_rowWidgets.clear();
    // Deleting directly is fine even if the view has already scheduled a row for later deletion:
    // Qt drops pending events of a destroyed object.
    qDeleteAll(widgets);
}

// ---- Texts -------------------------------------------------------------------------------

QString ShowSearchContent::TransitionTime(QString time)
{
    return ShortSessionTime(std::move(time));
}

// Replaces message with its plain text on one line. A null message or null sender leaves it
// untouched; an empty but non-null sender does not.
void ShowSearchContent::HtmlToPlainText(int type, QString &message, const QString &sender)
{
    if (message.isNull() || sender.isNull())
        return;
    const QString document =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                       "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                       "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                       "p, li { white-space: pre-wrap; }\n</style></head>") +
        ChatMarkupSanitizer::SanitizeReceivedHtml(message, ChatFolders()) + QStringLiteral("</html>");
    NoResourceDocument box;
    box.setHtml(document);
    QString line = box.toPlainText();
    // Only type 0 names the sender, so "hi" from Li reads "Li : hi".
    if (type == 0)
        line = sender + QStringLiteral(" : ") + line;
    for (const QChar blankLike : {QChar('\n'), QChar('\t'), QChar('\r'), QChar(QChar::ParagraphSeparator),
                                  QChar(QChar::LineSeparator)})
        line.replace(blankLike, QLatin1Char(' '));
    // Each break became one space, so two in a row leave two spaces.
    message = line;
}

// ---- Opening -----------------------------------------------------------------------------

void ShowSearchContent::showUserChat(QListWidgetItem *item)
{
    // Reached by double click and by Enter. Both modes need a main window, or nothing happens.
    if (!item || !m_mainWindow)
        return;
    const QString id = item->data(kRoleId).toString();
    if (m_ownerMode) {
        if (!m_owner)
            return;
        // Without a login configuration the own id is empty, so no row with an id counts as the
        // user's own.
        const QString ownId = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
        if (id == ownId)
            return;
        // In owner mode the choice is only announced; opening anything is left to whoever is
        // connected.
        emit MemberChosen(id, item->data(kRoleName).toString());
        return;
    }
    switch (m_listMode) {
    case ModeLottery:
        m_mainWindow->ShowLotteryFromSearch(id.toInt());
        break;
    case ModeSessions:
        m_mainWindow->OpenChatFromSearch(id, item->data(kRoleType).toInt());
        break;
    default:
        if (!m_chooseMode) {
            m_mainWindow->OpenChatFromSearch(id, 0);
        } else if (auto *chooser = dynamic_cast<ISearchChooser *>(m_chooser)) {
            chooser->addFriend(id);
        }
        break;
    }
}

void ShowSearchContent::addUserToMap(QListWidgetItem *item)
{
    // Despite the name no map changes: the clicked id is only remembered in m_chosenId, and only
    // in choose mode.
    if (m_chooseMode && item)
        m_chosenId = item->data(kRoleId).toString();
}

void ShowSearchContent::HandleKeyPress(QKeyEvent *event)
{
    // Without a current row there is nothing to open or move from. Lottery and session searches
    // select none themselves, so keys do nothing there until a row is clicked.
    if (!m_list || !m_list->currentItem())
        return;
    const int row = m_list->currentRow();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showUserChat(m_list->currentItem());
        break;
    case Qt::Key_Up:
        // Movement stops at the first and last row instead of wrapping round.
        if (row > 0)
            m_list->setCurrentRow(row - 1);
        break;
    case Qt::Key_Down:
        if (row < m_list->count() - 1)
            m_list->setCurrentRow(row + 1);
        break;
    default:
        break;
    }
}

void ShowSearchContent::keyPressEvent(QKeyEvent *event)
{
    // The base handler is not called and key events start out accepted, so a key not handled here,
    // such as Escape, does not travel on to the parent widget.
    HandleKeyPress(event);
}
