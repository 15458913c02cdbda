/*
 * Runs the search window: it sends queries for people and rooms, polls a mailbox for replies and
 * lays the results out as sliding pages of cards. A search stores its terms and clears the old
 * cards. Later a timer tick hands one reply to RecvMessageHandle, which checks its length, lets a
 * handler fill the result map and has the page drawn. The window also serves lookups for the main
 * window while hidden and opens an add wizard from the answer. The count of pending lookups and
 * the handling flag decide whether closing merely hides the window or announces its end.
 */
#include "searchdialog.h"

#include "addfriendandroomdialog.h"
#include "isearchmainwindow.h"
#include "searchcontentdialog.h"
#include "searchdialogui.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QCursor>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSearchResources()
{
    Q_INIT_RESOURCE(search);
}

namespace {

// A buffer starts with a head of this many bytes. The message id is read from inside it, and the
// body given to the handlers begins right behind it.
constexpr int kHeadSize = 28;
constexpr quint32 kLookupReply = 0x1008;
constexpr quint32 kPersonListReply = 0x100c;
constexpr quint32 kRecommendPersonReply = 0x1026;
constexpr quint32 kRecommendRoomReply = 0x1027;
constexpr quint32 kRoomListReply = 0x1058;

// A box is grey while it shows its hint and dark once it holds real text. The sheets of one box
// differ in the colour alone, so switching them does not move the text.
const char *const kDarkFriendStyle =
    "QLineEdit#lineEditKeyword{border:1px solid #d3d2d2;font:14px \"微软雅黑\";"
    "padding:0 7px 0 2px;color:#454545;}";
const char *const kDarkRoomStyle = "QLineEdit#lineEditRoom{border:1px solid #d3d2d2;font:14px \"微软雅黑\";"
                                   "padding:0 7px 0 2px;color:#454545;}";
const char *const kGreyFriendStyle =
    "QLineEdit#lineEditKeyword{border:1px solid #d3d2d2;font:14px \"微软雅黑\";"
    "padding:0 7px 0 2px;color:#b5b5b5;}";
const char *const kGreyRoomStyle = "QLineEdit#lineEditRoom{border:1px solid #d3d2d2;font:14px \"微软雅黑\";"
                                   "padding:0 7px 0 2px;color:#b5b5b5;}";

// The keyword box's text without line breaks; empty when it had none.
QString WithoutBreaks(const QString &text)
{
    // An empty result means that there was nothing to remove, but a text made of breaks alone
    // comes back empty as well. ApplyInputRules therefore looks for a break itself before it calls
    // this.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return QString();
    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    clean.remove(QLatin1Char('\r'));
    return clean;
}

// Line breaks vanish; a text over its byte limit loses the character left of the cursor.
// Each write raises textChanged again, so the rule runs until the text fits.
void ApplyInputRules(QLineEdit *box, const QString &text, int byteLimit)
{
    // The limit counts UTF-8 bytes, which a maximum length in characters could not express: a
    // Latin letter costs 1 byte and a Chinese character usually 3. Breaks come first, because
    // setText() leads back here with the cleaned text and its size is judged then.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        box->setText(WithoutBreaks(text));
    else if (text.toUtf8().size() > byteLimit)
        box->backspace();
}

// The fixed part a reply body must hold before any field is read; 0: unknown id.
int FixedPart(quint32 msgId)
{
    // RecvMessageHandle drops a body shorter than this before a handler sees it. Both person lists
    // share one head size and both room lists another. A new reply id needs an entry here as well
    // as a case in the handler switch, or it is dropped as unknown.
    switch (msgId) {
    case kLookupReply:
        return SearchReplies::kLookupSize;
    case kPersonListReply:
    case kRecommendPersonReply:
        return SearchReplies::kPersonListHead;
    case kRecommendRoomReply:
    case kRoomListReply:
        return SearchReplies::kRoomListHead;
    default:
        return 0;
    }
}

// Rounds up: at 6 entries a page, 13 entries give 2 + 1 = 3 pages, 12 give 2 and 0 give none.
// perPage must not be 0.
int PageCount(int entries, int perPage)
{
    return entries / perPage + (entries % perPage ? 1 : 0);
}

} // namespace

// The hints are put into the boxes as ordinary text. The flags m_bFriendHint and m_bRoomHint, and
// not the wording, tell a hint from something the user typed.
const char *const SearchDialog::kFriendHint = "请输入账号/昵称/关键词";
const char *const SearchDialog::kRoomHint = "请输入群账号/群昵称/关键词";

SearchDialog::SearchDialog(QString ownId, ISearchMainWindow *mainWindow, QWidget *parent, Timing timing)
    : BaseDialog(parent), ui(new Ui_SearchDialog), m_timing(timing)
{
    // The order of the steps matters. The resources come before the style sheet and pictures taken
    // from them, the widgets before InitMemberVariable hangs its buttons on the tabs, and the area
    // database before InitSearchEdit fills a combo box from it.
    InitSearchResources();
    ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/searchDialog.qss"));
    setFixedSize(828, 603);
    setWindowTitle(QStringLiteral("查找"));
    setWindowIcon(QIcon(g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath()
                                          : QString::fromLatin1(LoginUserConfig::kDefaultHeadPicPath)));

    InitMemberVariable();
    m_pMainWindow = mainWindow;
    m_strOwnId = ownId;

    InitTabWidget();
    InitSearchEdit();
    InitConnect();

    // Polling starts once the timeout is connected and the widgets that the handlers write to
    // exist.
    m_timer.start(m_timing.pollMs);

    // The content keeps its 828 x 603 pixels: the window grows by the shadow on both sides, and
    // the margins take the same amount away again.
    setFixedSize(width() + 2 * kShadowWidth, height() + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

SearchDialog::~SearchDialog()
{
    m_pAreaDb.reset();
    // Open wizards stay open on their own and go once the user closes them;
    // hidden ones (the automatic adds) would never be closed by anyone.
    for (AddFriendAndRoomDialog *wizard : qAsConst(m_mapAddDialogs)) {
        if (wizard && wizard->isVisible())
            wizard->setAttribute(Qt::WA_DeleteOnClose);
        else if (wizard)
            wizard->deleteLater();
    }
    m_mapAddDialogs.clear();
    // Both slots of both tabs are emptied here, while the page layouts and widgets still exist.
    for (int i = 0; i < 2; ++i) {
        ClearResultFriend(m_listFriendCards[i], m_pFriendPageLayout[i]);
        ClearResultFriend(m_listRoomCards[i], m_pRoomPageLayout[i]);
    }
    if (m_timer.isActive())
        m_timer.stop();
    delete ui;
}

// Sets the state of a fresh window, with both boxes on their hints and the people tab in
// recommendation mode, and creates the parts that setupUi does not. It is meant to run once, since
// a second run would create another set of widgets, layouts and animations beside the first.
void SearchDialog::InitMemberVariable()
{
    m_iFriendPage = m_iRoomPage = 0;
    m_iFriendPageCount = m_iRoomPageCount = 0;
    m_iFriendCount = m_iRoomCount = 0;
    m_bLoadingMore = false;
    m_bLookupPending = false;
    m_iPendingLookups = 0;
    m_iAutoAdd = 0;
    m_bFriendRecommend = true;
    m_bFriendHint = true;
    m_bRoomHint = true;
    m_strLastKeyword.clear();
    m_strLastRoomKeyword.clear();
    m_strLookupId.clear();
    m_mapAddDialogs.clear();
    m_mapRecommendFriend.clear();
    m_mapRecommendRoom.clear();
    m_mapFriendHotLabels.clear();
    m_mapRoomHotLabels.clear();

    // Each tab has two page slots. Even pages are built in slot 0 and odd ones in slot 1, so the
    // old page stays whole while its neighbour slides in.
    for (int i = 0; i < 2; ++i) {
        m_pFriendPageLayout[i] = new QVBoxLayout();
        m_pRoomPageLayout[i] = new QVBoxLayout();
    }
    m_pBtnClearFriend = new QPushButton(ui->tabFriend);
    m_pBtnClearRoom = new QPushButton(ui->tabRoom);
    m_pBtnFriendGoBack = new QPushButton(this);
    m_pBtnRoomGoBack = new QPushButton(this);
    m_pLabFriendSearch = new QLabel(this);
    m_pLabRoomSearch = new QLabel(this);
    // Named before the style sheet first polishes them: a later name would
    // not pick up their rules.
    for (QPushButton *button : {m_pBtnClearFriend, m_pBtnClearRoom})
        button->setObjectName(QStringLiteral("btnClearContext"));
    for (QPushButton *button : {m_pBtnFriendGoBack, m_pBtnRoomGoBack})
        button->setObjectName(QStringLiteral("btnGoBack"));
    for (QLabel *label : {m_pLabFriendSearch, m_pLabRoomSearch})
        label->setObjectName(QStringLiteral("labelSearchContent"));
    m_imageTop = QImage(QStringLiteral(":/images/friendSearchDialog/backgroundtop.png"));

    // The dialog is merely the first target. ResultMovieShow points both animations at page
    // widgets before it starts them, so the window itself does not move.
    m_pEnterAnimation = new QPropertyAnimation(this, "pos", this);
    m_pLeaveAnimation = new QPropertyAnimation(this, "pos", this);
    m_pEnterWidget = m_pLeaveWidget = nullptr;
    m_pActionCopy = new QAction(QStringLiteral("复制"), this);
    m_pActionPaste = new QAction(QStringLiteral("粘贴"), this);
    m_pActionCut = new QAction(QStringLiteral("剪贴"), this);
    m_pActionSelectAll = new QAction(QStringLiteral("全选"), this);

    // The area table is read only: a missing file is not created.
    const QString path = Utility::GetAppDirPath() + QStringLiteral("/data.db");
    m_pAreaDb = std::make_unique<SQLiteOper>(path);
    // The file test stands first, because connecting to a missing SQLite file can create an empty
    // one. When either test fails the pointer becomes null, and InitDBData then works without a
    // database.
    if (!QFileInfo::exists(path) || !m_pAreaDb->SqlConnect(path)) {
        qWarning() << "sqlite of single Info connect is err!" << path;
        m_pAreaDb.reset();
    }
}

// The item data is what a query sends: sex 2 means no limit, 0 men and 1 women. The age box
// carries no data and its index is sent instead, so 23 - 30 goes out as 2. Reordering the age
// entries would change what a search asks for.
void SearchDialog::InitConditionData()
{
    // Areas without a parent are the top level of the table. The name has to come first and the id
    // second, as InitDBData expects.
    InitDBData(ui->comboBoxAdress,
               QStringLiteral("select AREAS.Name, AREAS.Id from AREAS WHERE AREAS.CountryId = "
                              "86 and AREAS.ParentId ISNULL;"));
    ui->comboBoxSex->clear();
    ui->comboBoxSex->addItem(QStringLiteral("不限"), 2);
    ui->comboBoxSex->addItem(QStringLiteral("男"), 0);
    ui->comboBoxSex->addItem(QStringLiteral("女"), 1);
    ui->comboBoxAge->clear();
    ui->comboBoxAge->addItems({QStringLiteral("不限"), QStringLiteral("16 - 22"), QStringLiteral("23 - 30"),
                               QStringLiteral("31 - 40"), QStringLiteral("超过41")});
    InitHotLabel({QStringLiteral("快三"), QStringLiteral("11选5"), QStringLiteral("快乐8")},
                 ui->horizontalLayoutHotLabel, m_mapFriendHotLabels);
    InitFriendHotSlots(m_mapFriendHotLabels);
}

// Column 0 becomes the visible text and column 1 the item data; a row with fewer columns is
// skipped. The entry 不限 with id 0 is put in front, so the box still has a valid choice when the
// database is missing or the select yields nothing.
void SearchDialog::InitDBData(QComboBox *box, QString sql)
{
    if (!box) {
        qWarning().noquote() << QStringLiteral("初始化下拉列表框数据，传入的控件指针错误！") << sql;
        return;
    }
    QList<QStringList> rows;
    if (m_pAreaDb)
        m_pAreaDb->Sqlite_select(sql, &rows);
    rows.prepend({QStringLiteral("不限"), QStringLiteral("0")});
    box->clear();
    for (const QStringList &row : qAsConst(rows)) {
        if (row.size() < 2)
            continue;
        box->addItem(row.at(0), row.at(1));
    }
    box->setCurrentIndex(0);
}

// Adds to what the layout and the map already hold. The map ties a button to its text, and both
// the click slots and eventFilter use it to recognise the button. A null layout or an empty list
// leaves everything untouched.
void SearchDialog::InitHotLabel(QStringList texts, QHBoxLayout *layout, QMap<QPushButton *, QString> &map)
{
    if (!layout || texts.isEmpty()) {
        qWarning() << "point or content is null!";
        return;
    }
    for (const QString &text : qAsConst(texts)) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("btnHotLabel"));
        button->setFixedWidth(40);
        button->setText(text);
        button->installEventFilter(this);
        layout->addWidget(button);
        map[button] = text;
    }
    layout->addStretch();
}

// The map is passed by value, which is enough because just the button pointers in it are used. One
// slot serves the whole group and finds the text again through sender(). A button without text is
// not connected.
void SearchDialog::InitFriendHotSlots(QMap<QPushButton *, QString> map)
{
    if (map.isEmpty()) {
        qWarning() << "content is null!";
        return;
    }
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.value().isEmpty())
            connect(it.key(), &QPushButton::clicked, this, &SearchDialog::SeachHotFriendLabel);
    }
}

void SearchDialog::InitRoomHotSlots(QMap<QPushButton *, QString> map)
{
    if (map.isEmpty()) {
        qWarning() << "content is null!";
        return;
    }
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.value().isEmpty())
            connect(it.key(), &QPushButton::clicked, this, &SearchDialog::SeachHotRoomLabel);
    }
}

void SearchDialog::InitRoomHotLabel()
{
    InitHotLabel({QStringLiteral("快三"), QStringLiteral("11选5"), QStringLiteral("快乐8")},
                 ui->horizontalLayoutRoomHot, m_mapRoomHotLabels);
    InitRoomHotSlots(m_mapRoomHotLabels);
}

// The hints are written before InitConnect attaches the textChanged slots, so they do not pass
// through the input rules and their byte limits.
void SearchDialog::InitSearchEdit()
{
    InitConditionData();
    InitRoomHotLabel();
    ui->lineEditKeyword->installEventFilter(this);
    ui->lineEditKeyword->setText(QString::fromUtf8(kFriendHint));
    ui->lineEditKeyword->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    ui->lineEditRoom->installEventFilter(this);
    ui->lineEditRoom->setText(QString::fromUtf8(kRoomHint));
    ui->lineEditRoom->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // With this policy the boxes emit customContextMenuRequested instead of opening Qt's own menu,
    // and QueryKeyInsertRightMenu answers with the shared actions.
    for (QLineEdit *edit : {ui->lineEditKeyword, ui->lineEditRoom})
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
}

void SearchDialog::InitConnect()
{
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &SearchDialog::OnBtnCloseSearchDialog);
    connect(ui->pushButtonMin, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(&m_timer, &QTimer::timeout, this, &SearchDialog::RecvMessageHandle);
    connect(ui->pushButtonSearchFriend, &QPushButton::clicked, this, &SearchDialog::OnBtnSearchFriend);
    connect(ui->pushButtonSearchRoom, &QPushButton::clicked, this, &SearchDialog::OnBtnSearchRoom);
    connect(m_pBtnFriendGoBack, &QPushButton::clicked, this, &SearchDialog::FriendGoBack);
    connect(m_pBtnRoomGoBack, &QPushButton::clicked, this, &SearchDialog::RoomGoBack);
    connect(ui->lineEditKeyword, &QLineEdit::textChanged, this, &SearchDialog::OnTextChangedFriendKeyword);
    connect(ui->lineEditRoom, &QLineEdit::textChanged, this, &SearchDialog::OnTextChangedRoomContent);
    connect(ui->lineEditKeyword, &QLineEdit::customContextMenuRequested, this,
            &SearchDialog::QueryKeyInsertRightMenu);
    connect(ui->lineEditRoom, &QLineEdit::customContextMenuRequested, this,
            &SearchDialog::QueryKeyInsertRightMenu);
    // The clear button of a box does the same as the back button: it empties the box, drops the
    // search and asks for recommendations again.
    connect(m_pBtnClearFriend, &QPushButton::clicked, this, &SearchDialog::FriendGoBack);
    connect(m_pBtnClearRoom, &QPushButton::clicked, this, &SearchDialog::RoomGoBack);
    connect(ui->btnFriendUpPage, &QPushButton::clicked, this, &SearchDialog::SetFindResultFriendUp);
    connect(ui->btnFriendDownPage, &QPushButton::clicked, this, &SearchDialog::SetFindResultFriendDown);
    connect(ui->btnRoomUpPage, &QPushButton::clicked, this, &SearchDialog::SetFindResultRoomUp);
    connect(ui->btnRoomDownPage, &QPushButton::clicked, this, &SearchDialog::SetFindResultRoomDown);
    connect(m_pLeaveAnimation, &QPropertyAnimation::finished, this, &SearchDialog::CloseLeaveAanimation);
    connect(m_pEnterAnimation, &QPropertyAnimation::finished, this, &SearchDialog::CloseEnterAanimation);
}

// ---- Driven by the main window -------------------------------------------

void SearchDialog::SendRecommendRequest()
{
    // The two answers come back through the mailbox as separate replies. Their order does not
    // matter, since people and rooms are kept in separate maps and pages.
    CBuildMessage::BuildSeachInterestedPerson(m_strOwnId);
    CBuildMessage::BuildSeachInterestedRoom(m_strOwnId, 0);
}

void SearchDialog::QueryFriendToAdd(QString account, int addType)
{
    // The short form carries no auto flag and no text: an earlier lookup's
    // must not make this one add without asking.
    QueryFriendToAdd(account, addType, 0, QString());
}

// Starts a lookup whose answer HandleResultofFindFriend turns into a wizard or an update of a
// person's data. Just the latest account, text and flags are kept. An answer for an earlier
// account is refused there by comparing accounts, yet it still lowers the pending count that this
// call raised.
void SearchDialog::QueryFriendToAdd(QString account, int addType, int autoAdd, QString text)
{
    m_iAutoAdd = autoAdd;
    m_strLookupText = text;
    m_strLookupId = account;
    ++m_iPendingLookups;
    m_bLookupPending = true;
    m_enumAddFriendType = addType;
    // The wizard is handed the recommended people, so they are requested first if none are held
    // yet.
    if (m_mapRecommendFriend.isEmpty())
        CBuildMessage::BuildSeachInterestedPerson(m_strOwnId);
    // A short pause lets the recommendations go first, without blocking.
    QTimer::singleShot(m_timing.lookupPauseMs, this,
                       [account]() { CBuildMessage::BuildExactQueryFriend(account, 0); });
}

// The hint flag has to be down before OnBtnSearchRoom, which treats a box showing its hint as
// empty. The search goes out before the tab is switched, since ShowRoomTabWigetCurrent may replace
// the text of the room box with that of the people box.
void SearchDialog::SearchRoomByKeyword(QString keyword)
{
    ui->lineEditRoom->setText(keyword);
    ui->lineEditRoom->setStyleSheet(QString::fromUtf8(kDarkRoomStyle));
    m_bRoomHint = false;
    OnBtnSearchRoom();
    ShowRoomTabWigetCurrent();
}

// ---- Searches ---------------------------------------------------------------

void SearchDialog::OnBtnSearchFriend()
{
    QString keyword = ui->lineEditKeyword->text();
    // An untouched hint or a text of blanks counts as no keyword. The search is still sent,
    // because area, age and sex can be searched without one.
    if (m_bFriendHint || keyword.trimmed().isEmpty())
        keyword.clear();
    const int area = ui->comboBoxAdress->currentIndex() < 0 ? 0 : ui->comboBoxAdress->currentData().toInt();
    const int age = qMax(0, ui->comboBoxAge->currentIndex());
    const int sex = ui->comboBoxSex->currentIndex() < 0 ? 0 : ui->comboBoxSex->currentData().toInt();

    m_pLabFriendSearch->setText(QStringLiteral("搜索：%1").arg(keyword));
    ui->labelTitleFriendContent->setText(QStringLiteral("   "));

    // The same terms as last time are answered from the people already held, starting at page 0.
    // An empty keyword does not take this path, so a search by filters alone goes to the server
    // each time.
    if (!m_strLastKeyword.isEmpty() && m_strLastKeyword == keyword && sex == m_iLastSex &&
        age == m_iLastAge && area == m_iLastArea) {
        m_iFriendPage = 0;
        ShowResultFriend(0, kFriendsPerPage, MOVE_LEFT);
        return;
    }
    m_strLastKeyword = keyword;
    m_iLastSex = sex;
    m_iLastAge = age;
    m_iLastArea = area;
    ui->widgetFriendHotTag->hide();
    ui->widgetFriendSearchContent->show();
    // Cards and map are emptied before the request, because HandleResultofValueFindFriend appends
    // to what is held. Without this the people of the previous search would stay in front of the
    // new ones.
    for (int i = 0; i < 2; ++i)
        ClearResultFriend(m_listFriendCards[i], m_pFriendPageLayout[i]);
    m_mapFindFriend.clear();
    m_iFriendPage = 0;
    m_iFriendCount = 0;
    m_bFriendRecommend = false;
    // Asks for the stretch from 0 to kFirstResults. SetFindResultFriendDown asks for what lies
    // behind it, using the terms stored above and not what the boxes show by then.
    CBuildMessage::BuildVagueQueryFriend(quint32(sex), quint32(age), m_strOwnId, keyword, 0, kFirstResults,
                                         quint32(area));
}

void SearchDialog::OnBtnSearchRoom()
{
    QString keyword = ui->lineEditRoom->text();
    // Rooms have no filters to search by, so without a keyword nothing is sent and the rooms from
    // the last reply are shown from their first page.
    if (m_bRoomHint || keyword.trimmed().isEmpty()) {
        m_iRoomPage = 0;
        ShowResultRoom(0, kRoomsPerPage, MOVE_LEFT);
        return;
    }
    m_pLabRoomSearch->setText(QStringLiteral("搜索：%1").arg(keyword));
    ui->labelTitleRoomContent->setText(QStringLiteral("   "));
    // A repeated keyword is answered from m_mapFindRoom. RoomGoBack empties the stored keyword, so
    // the same word goes to the server again after that.
    if (!m_strLastRoomKeyword.isEmpty() && m_strLastRoomKeyword == keyword) {
        m_iRoomPage = 0;
        ShowResultRoom(0, kRoomsPerPage, MOVE_LEFT);
        return;
    }
    m_strLastRoomKeyword = keyword;
    // The cards go now, but the room map stays until HandleResultofFindRoom replaces its content
    // with the reply.
    for (int i = 0; i < 2; ++i)
        ClearResultFriend(m_listRoomCards[i], m_pRoomPageLayout[i]);
    ui->widgetRoomHotTag->hide();
    ui->widgeRoomSearchContent->show();
    ui->stackedWidgetRoom->setCurrentIndex(1); // until the answer comes
    CBuildMessage::BuildFindRoom(m_strOwnId, keyword);
}

void SearchDialog::SeachHotFriendLabel()
{
    // sender() gives the clicked button. It is null when the slot is called directly, and then
    // nothing is searched.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || !m_mapFriendHotLabels.contains(button))
        return;
    // Focus comes before the text: taking it can raise an input method query, on which eventFilter
    // clears a hint still shown and switches the box to dark. Done the other way round, that
    // clearing could hit the label's text.
    ui->lineEditKeyword->setFocus(Qt::OtherFocusReason);
    m_bFriendHint = false; // the label's text is real text
    ui->lineEditKeyword->setText(m_mapFriendHotLabels.value(button));
    OnBtnSearchFriend();
}

void SearchDialog::SeachHotRoomLabel()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || !m_mapRoomHotLabels.contains(button))
        return;
    ui->lineEditRoom->setFocus(Qt::OtherFocusReason);
    // Lowered before the search for the same reason as on the people tab: OnBtnSearchRoom ignores
    // the text of a box that still counts as showing its hint.
    m_bRoomHint = false;
    ui->lineEditRoom->setText(m_mapRoomHotLabels.value(button));
    OnBtnSearchRoom();
}

// Return and the keypad's Enter search on the tab in front; index 0 holds the people and the other
// one the rooms.
void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ui->tabWidgetSearch->currentIndex() == 0)
            OnBtnSearchFriend();
        else
            OnBtnSearchRoom();
    }
    // Every key ends here: none reaches the dialog's own handling.
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The input method query counts as a touch because focus can reach a box by the keyboard or
    // from code, with no mouse press or key event in the box itself.
    const bool touched =
        type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::InputMethodQuery;
    if (touched && (watched == ui->lineEditKeyword || watched == ui->lineEditRoom)) {
        // The first touch of a box that shows its hint makes it a box for real text.
        const bool people = watched == ui->lineEditKeyword;
        bool &hint = people ? m_bFriendHint : m_bRoomHint;
        QLineEdit *box = people ? ui->lineEditKeyword : ui->lineEditRoom;
        if (hint) {
            // Cleared first, the box asks the input method again (InputMethodQuery):
            // that query must find the hint gone, or the two call each other forever.
            hint = false;
            box->clear();
            box->setStyleSheet(QString::fromUtf8(people ? kDarkFriendStyle : kDarkRoomStyle));
        }
        QPushButton *clear = people ? m_pBtnClearFriend : m_pBtnClearRoom;
        // The filter sees a key before the box has taken it. At the first character the text is
        // still empty, so a key press alone is enough to show the clear button.
        if (!box->text().isEmpty() || type == QEvent::KeyPress) {
            clear->show();
            // The people box asks for the focus in an active window, the room box in an inactive one;
            // a box on the hidden tab never gets it, and asking from the input method's own question
            // would only bring the question back: both are left alone.
            if (isActiveWindow() == people && box->isVisible() && type != QEvent::InputMethodQuery) {
                activateWindow();
                if (!box->hasFocus())
                    box->setFocus(Qt::OtherFocusReason);
            }
        } else {
            clear->hide();
        }
    }
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && (m_mapFriendHotLabels.contains(button) || m_mapRoomHotLabels.contains(button))) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return BaseDialog::eventFilter(watched, event);
}

// Changing the tab takes real text along, so the same words can be tried on the other side. It
// does not start a search by itself.
void SearchDialog::ShowFriendTabWigetCurrent()
{
    ui->tabWidgetSearch->setCurrentIndex(0);
    m_pLabRoomBottom->hide();
    m_pLabFriendBottom->show();
    CarryText(ui->lineEditRoom, m_bRoomHint, ui->lineEditKeyword, true);
}

void SearchDialog::ShowRoomTabWigetCurrent()
{
    ui->tabWidgetSearch->setCurrentIndex(1);
    m_pLabFriendBottom->hide();
    m_pLabRoomBottom->show();
    CarryText(ui->lineEditKeyword, m_bFriendHint, ui->lineEditRoom, false);
}

void SearchDialog::CarryText(QLineEdit *from, bool fromHint, QLineEdit *to, bool people)
{
    // Only real text goes over: a hint or blanks stay behind.
    if (fromHint || from->text().trimmed().isEmpty())
        return;
    to->setFocus(Qt::OtherFocusReason);
    (people ? m_bFriendHint : m_bRoomHint) = false; // before the text: the focus query must not clear it
    to->setText(from->text());
    to->setStyleSheet(QString::fromUtf8(people ? kDarkFriendStyle : kDarkRoomStyle));
}

// The flag is raised after the text is written. Raised earlier, an input method query set off by
// the new text would find it up, and eventFilter would clear the hint again.
void SearchDialog::ShowHint(bool people)
{
    QLineEdit *box = people ? ui->lineEditKeyword : ui->lineEditRoom;
    box->setStyleSheet(QString::fromUtf8(people ? kGreyFriendStyle : kGreyRoomStyle));
    box->setText(QString::fromUtf8(people ? kFriendHint : kRoomHint));
    (people ? m_bFriendHint : m_bRoomHint) = true;
}

void SearchDialog::OnTextChangedFriendKeyword(QString text)
{
    ApplyInputRules(ui->lineEditKeyword, text, kFriendKeywordBytes);
}

void SearchDialog::OnTextChangedRoomContent(QString text)
{
    ApplyInputRules(ui->lineEditRoom, text, kRoomKeywordBytes);
}

QList<QAction *> SearchDialog::MenuActions() const
{
    return {m_pActionCopy, m_pActionPaste, m_pActionCut, m_pActionSelectAll};
}

// The four actions belong to the window and serve both boxes. They are connected to the asking box
// while the menu is open and disconnected afterwards; otherwise a later paste would reach both
// boxes, or one box twice.
void SearchDialog::QueryKeyInsertRightMenu(QPoint point)
{
    Q_UNUSED(point) // the menu opens where the cursor is
    auto *box = qobject_cast<QLineEdit *>(sender());
    if (!box)
        return;
    // exec() runs a nested event loop in which the window may be deleted. The actions are its
    // children and go with it, together with their connections, so the early return leaves nothing
    // to undo.
    QPointer<SearchDialog> self(this);
    const QList<QMetaObject::Connection> links = {
        connect(m_pActionCopy, &QAction::triggered, box, &QLineEdit::copy),
        connect(m_pActionPaste, &QAction::triggered, box, &QLineEdit::paste),
        connect(m_pActionSelectAll, &QAction::triggered, box, &QLineEdit::selectAll),
        connect(m_pActionCut, &QAction::triggered, box, &QLineEdit::cut)};
    {
        // The menu lives in a block of its own, so it is gone before the window is checked. It
        // borrows the actions and does not own them.
        MyMenu menu;
        menu.addAction(m_pActionCopy);
        menu.addAction(m_pActionPaste);
        menu.addAction(m_pActionSelectAll);
        menu.addAction(m_pActionCut);
        menu.exec(QCursor::pos());
    }
    if (!self)
        return;
    // The shared actions serve whichever box asks next.
    for (const QMetaObject::Connection &link : links)
        disconnect(link);
}

// Takes the people tab back to its state before a search and requests recommendations again. The
// map has to be emptied because the coming reply is appended to it. The last keyword is forgotten
// as well, or a new search for the same word would be answered from the recommendations.
void SearchDialog::FriendGoBack()
{
    ui->widgetFriendHotTag->show();
    ui->widgetFriendSearchContent->hide();
    ui->labelTitleFriendContent->setText(QStringLiteral("他们可能是你感兴趣的人："));
    ClearResultFriend(m_listFriendCards[0], m_pFriendPageLayout[0]);
    ClearResultFriend(m_listFriendCards[1], m_pFriendPageLayout[1]);
    m_mapFindFriend.clear();
    ui->widget_3->hide();
    m_iFriendPage = 0;
    m_bFriendRecommend = true;
    m_iFriendCount = 0;
    ui->lineEditKeyword->clear();
    // The second pass leaves the three boxes on their first entry, 不限.
    for (int index : {-1, 0}) {
        ui->comboBoxAdress->setCurrentIndex(index);
        ui->comboBoxAge->setCurrentIndex(index);
        ui->comboBoxSex->setCurrentIndex(index);
    }
    m_strLastKeyword.clear();
    ShowHint(true);
    m_pBtnClearFriend->hide();
    CBuildMessage::BuildSeachInterestedPerson(m_strOwnId);
}

// The room map is not emptied as the people map is in FriendGoBack: HandleResultofFindRoom clears
// it when the next good reply arrives. The keyword is forgotten, so that the same word is sent
// again.
void SearchDialog::RoomGoBack()
{
    ui->widgetRoomHotTag->show();
    ui->widgeRoomSearchContent->hide();
    ui->labelTitleRoomContent->setText(QStringLiteral("他们可能是你感兴趣的群："));
    ClearResultFriend(m_listRoomCards[0], m_pRoomPageLayout[0]);
    ClearResultFriend(m_listRoomCards[1], m_pRoomPageLayout[1]);
    ui->lineEditRoom->clear();
    m_strLastRoomKeyword.clear();
    m_pBtnClearRoom->hide();
    ShowHint(false);
    CBuildMessage::BuildSeachInterestedRoom(m_strOwnId, 0);
}

// ---- Closing ----------------------------------------------------------------

void SearchDialog::OnBtnCloseSearchDialog()
{
    // A pending lookup still needs this object. The timer goes on polling while the window is
    // hidden, and RecvMessageHandle closes it after the last answer if no wizard was opened from
    // it.
    if (m_iPendingLookups > 0) {
        hide();
        return;
    }
    CloseAndAnnounce();
}

void SearchDialog::CloseAndAnnounce()
{
    // The flag goes up before close(), because closeEvent would otherwise call this method again
    // and announce the end twice.
    m_bClosing = true;
    m_timer.stop();
    close();
    emit CloseSearchDlg(); // the main window may delete the window here
}

void SearchDialog::closeEvent(QCloseEvent *event)
{
    // The base class goes first, as it may refuse the event. The window then stays open and
    // nothing is announced.
    BaseDialog::closeEvent(event);
    if (m_bClosing || !event->isAccepted())
        return;
    // Only hidden, as by the close button, while a lookup is pending (its answer closes the window)
    // or a handler's notice runs; otherwise the main window drops the window, so the next opening
    // starts afresh instead of on the old keyword and page.
    if (m_iPendingLookups > 0 || m_bHandling)
        return;
    CloseAndAnnounce();
}

// ---- Mailbox ----------------------------------------------------------------

void SearchDialog::RecvMessageHandle()
{
    // A handler's modal notice or wizard runs a nested event loop; the
    // buffers that come meanwhile wait their turn in order.
    if (m_bHandling)
        return;
    // The mailbox is asked only when the local queue is empty, and one buffer is handled per tick.
    // Of three buffers taken together, the second and third are handled on the next two ticks, and
    // the tick after that asks the mailbox again. Replies thus keep their order.
    if (m_recvQueue.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(kWindowCode, m_strOwnId, m_recvQueue);
    if (m_recvQueue.isEmpty())
        return;
    const QByteArray buffer = m_recvQueue.takeFirst();
    if (buffer.isEmpty())
        return;
    // The id occupies bytes 7 to 10 of the head, so a whole head must be there before it is read.
    if (buffer.size() < kHeadSize) {
        qWarning() << "SearchDialog: a buffer of" << buffer.size() << "bytes has no whole head; dropped";
        return;
    }
    const quint32 msgId = ByteReader(buffer).U32(7);
    const QByteArray body = buffer.mid(kHeadSize);
    const int fixed = FixedPart(msgId);
    if (fixed == 0) {
        qWarning().noquote()
            << QStringLiteral("UI--SearchDialog: the RecvMsg Type=[%1] is UnKnow!!").arg(msgId);
        return;
    }
    // A body that is too short for its id is dropped before a flag, map or page has been changed.
    if (body.size() < fixed) {
        qWarning().noquote() << QStringLiteral(
                                    "SearchDialog: reply 0x%1 of %2 bytes is shorter than its %3; dropped")
                                    .arg(msgId, 0, 16)
                                    .arg(body.size())
                                    .arg(fixed);
        return;
    }

    // A handler may show a modal notice, and the window may be deleted in that nested loop, so
    // members are used afterwards only if the guarded pointer still stands. The handling flag
    // makes the ticks of that loop return at once and lets closeEvent only hide the window.
    QPointer<SearchDialog> self(this);
    m_bHandling = true;
    bool closeNow = false;
    switch (msgId) {
    case kLookupReply: {
        const bool opened = HandleResultofFindFriend(body);
        if (!self)
            return;
        // Answers nobody asked for never drive the count below zero.
        m_iPendingLookups = qMax(0, m_iPendingLookups - 1);
        // A hidden window is done once the last lookup is answered without a wizard. With two
        // lookups pending, the first answer brings the count to 1 and the window stays; the second
        // brings it to 0. If a wizard was opened, CloseAddFriendAndRoomDialog does the closing
        // later.
        closeNow = m_iPendingLookups <= 0 && !isVisible() && !opened;
        break;
    }
    case kPersonListReply:
        ui->labelTitleFriendContent->clear();
        m_bFriendRecommend = false;
        HandleResultofValueFindFriend(body);
        break;
    case kRecommendPersonReply:
        m_bFriendRecommend = true;
        // The recommendations are stored first, because the second call draws cards and hands them
        // m_mapRecommendFriend. The other way round, the first cards would get an empty map.
        HandleResultRecommendFriend(body);
        HandleResultofValueFindFriend(body);
        break;
    case kRecommendRoomReply:
        HandleResultRecommendRoom(body);
        HandleResultofFindRoom(body);
        break;
    case kRoomListReply:
        ui->labelTitleRoomContent->clear();
        HandleResultofFindRoom(body);
        break;
    default:
        break;
    }
    if (!self)
        return;
    m_bHandling = false;
    if (closeNow)
        OnBtnCloseSearchDialog(); // last: the window may be gone afterwards
}

// An error result leaves the map empty, so a later reply can still fill it. People without an
// account are left out but keep their index, so the keys may have gaps.
void SearchDialog::HandleResultRecommendFriend(const QByteArray &body)
{
    if (!m_mapRecommendFriend.isEmpty())
        return; // taken once per window
    SearchReplies::PersonList list;
    if (!SearchReplies::ReadPersonList(body, list))
        return;
    if (list.result != 0) {
        qWarning().noquote() << QStringLiteral("消息内容%1").arg(list.result);
        return;
    }
    for (int i = 0; i < list.people.size(); ++i) {
        if (!fixedfield::Utf8(list.people.at(i).szZqId).isEmpty())
            m_mapRecommendFriend.insert(i, list.people.at(i));
    }
}

// Follows the same scheme as the recommended people: the first good reply is kept for the window's
// lifetime. Rooms with an id of 0 or less are left out, and the others are stored after
// Normalise().
void SearchDialog::HandleResultRecommendRoom(const QByteArray &body)
{
    if (!m_mapRecommendRoom.isEmpty())
        return;
    SearchReplies::RoomList list;
    if (!SearchReplies::ReadRoomList(body, list))
        return;
    if (list.result != 0) {
        qWarning().noquote() << QStringLiteral("消息内容%1").arg(list.result);
        return;
    }
    for (int i = 0; i < list.rooms.size(); ++i) {
        if (list.rooms.at(i).nRoomId > 0)
            m_mapRecommendRoom.insert(i, FixedRoom(list.rooms.at(i)));
    }
}

_st_RoomInfo SearchDialog::FixedRoom(_st_RoomInfo room)
{
    room.Normalise();
    return room;
}

// Serves first results, further results and recommendations alike. On an error or an empty list,
// m_bLoadingMore decides what the user sees: a first search turns the stack to its second page,
// while a failed further load leaves the people already shown in place.
void SearchDialog::HandleResultofValueFindFriend(const QByteArray &body)
{
    SearchReplies::PersonList list;
    if (!SearchReplies::ReadPersonList(body, list)) {
        m_bLoadingMore = false;
        return;
    }
    if (list.result != 0) {
        if (!m_bLoadingMore) {
            ui->stackedWidgetFriend->setCurrentIndex(1);
            qWarning().noquote() << QStringLiteral("消息内容%1").arg(list.result);
        }
        m_bLoadingMore = false;
        return;
    }
    if (list.count == 0) {
        if (!m_bLoadingMore)
            ui->stackedWidgetFriend->setCurrentIndex(1);
        m_bLoadingMore = false;
        return;
    }
    ui->stackedWidgetFriend->setCurrentIndex(0);
    // Behind the highest key held: keys may have gaps, and a count of the
    // entries would land on held people.
    const int base = m_mapFindFriend.isEmpty() ? 0 : m_mapFindFriend.lastKey() + 1;
    // With the keys 0, 1 and 3 held, base is 4 and the new people get 4, 5 and so on. A person
    // without an account is skipped and the number stays unused.
    for (int i = 0; i < list.people.size(); ++i) {
        if (!fixedfield::Utf8(list.people.at(i).szZqId).isEmpty())
            m_mapFindFriend.insert(base + i, list.people.at(i));
    }
    m_bLoadingMore = false;
    // In a window hidden for a lookup, the recommendations are wanted for the wizard alone. The
    // flag is read before it is cleared, so this holds for one reply and the following ones are
    // laid out again.
    const bool lookupWindow = m_bLookupPending && !isVisible();
    m_bLookupPending = false;
    if (lookupWindow)
        return; // the hidden lookup window lays out no pages
    m_iFriendCount = m_mapFindFriend.size();
    m_iFriendPageCount = PageCount(m_iFriendCount, kFriendsPerPage);
    // Draws the page the user is on. After a new search that is page 0; after a further load it is
    // the current page, now with the higher page count.
    ShowResultFriend(m_iFriendPage * kFriendsPerPage, m_iFriendPage * kFriendsPerPage + kFriendsPerPage,
                     MOVE_LEFT);
}

// A room reply replaces the whole list and starts again at page 0, unlike the people list, which
// grows. On an error result the earlier rooms stay in the map and the stack shows its second page.
void SearchDialog::HandleResultofFindRoom(const QByteArray &body)
{
    SearchReplies::RoomList list;
    if (!SearchReplies::ReadRoomList(body, list))
        return;
    if (list.result != 0) {
        ui->stackedWidgetRoom->setCurrentIndex(1);
        qWarning().noquote() << QStringLiteral("消息内容%1").arg(list.result);
        return;
    }
    ui->stackedWidgetRoom->setCurrentIndex(0);
    m_mapFindRoom.clear();
    m_iRoomCount = list.count;
    for (int i = 0; i < list.rooms.size(); ++i) {
        if (list.rooms.at(i).nRoomId > 0)
            m_mapFindRoom.insert(i, FixedRoom(list.rooms.at(i)));
    }
    m_iRoomPageCount = PageCount(list.count, kRoomsPerPage);
    m_iRoomPage = 0;
    ShowResultRoom(0, kRoomsPerPage, MOVE_LEFT);
}

// Returns true when a wizard was opened, which tells RecvMessageHandle to keep a hidden window
// alive for it. A failed lookup, an outdated answer, a mere data update or a refused add returns
// false.
bool SearchDialog::HandleResultofFindFriend(const QByteArray &body)
{
    m_bLookupPending = false;
    SearchReplies::Lookup reply;
    if (!SearchReplies::ReadLookup(body, reply))
        return false;
    if (reply.result != 0) {
        qWarning() << "SearchDialog: lookup failed with" << reply.result;
        return false;
    }
    if (reply.account != m_strLookupId)
        return false; // the answer to an older lookup
    // Types 3 and 6 want just the person's data. They branch off before the friend and own-account
    // checks, which concern adding.
    if (m_enumAddFriendType == 3 || m_enumAddFriendType == 6) {
        SetFriendInfo(reply);
        return false;
    }
    const int relation =
        m_pMainWindow ? m_pMainWindow->GetFriendRelation(reply.account) : ISearchMainWindow::RelationUnknown;
    if (relation == ISearchMainWindow::RelationFriend) {
        ShowSystemNotice(QStringLiteral("他（她）已经是您的好友"), QString(), true);
        return false;
    }
    if (reply.account == m_strOwnId) {
        ShowSystemNotice(QStringLiteral("不能添加自己为好友"), QString(), true);
        return false;
    }

    // The wizard takes the same record as the cards, so the reply is copied into one. The texts go
    // into its fixed fields as UTF-8.
    _st_LikeMenInfo person;
    person.nHeadPic = reply.headPic;
    person.nSex = reply.sex;
    person.nAge = reply.age;
    fixedfield::Set(person.szZqId, reply.account.toUtf8());
    fixedfield::Set(person.szNickName, reply.name.toUtf8());
    fixedfield::Set(person.szSignature, reply.signature.toUtf8());

    auto *wizard = new AddFriendAndRoomDialog(m_enumAddFriendType, person, m_pMainWindow, m_iAutoAdd,
                                              m_strLookupText, nullptr);
    connect(wizard, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog, this,
            &SearchDialog::CloseAddFriendAndRoomDialog);
    // A second wizard for the same account takes over the map entry of the first. The displaced
    // one stays open, and CloseAddFriendAndRoomDialog handles it when it closes.
    m_mapAddDialogs.insert(reply.account, wizard);
    wizard->SetRecommendFriendMap(m_mapRecommendFriend);
    // Adding without a visible wizard needs both the auto flag and type 2. The pages are then
    // stepped through by code; in other cases the wizard is shown and the user goes on from there.
    if (m_iAutoAdd != 0 && m_enumAddFriendType == 2) {
        wizard->hide();
        wizard->OnBtnNext();
        wizard->OnBtnFinish(); // no page to look at: it closes when the answer comes
    } else {
        wizard->show();
    }
    return true;
}

// Hands the looked-up data to the main window, as a stranger's data for type 3 and as the chat
// peer's for type 6. The reply has one name, so remark, nickname and name text all receive it. The
// Friend is a local object, and its address is good only during the call.
bool SearchDialog::SetFriendInfo(const SearchReplies::Lookup &reply)
{
    Friend looked;
    UserBascInfo *info = looked.getBascInfo();
    info->SetZqId(reply.account);
    info->SetRemark(reply.name);
    info->SetNickName(reply.name);
    info->SetNameText(reply.name);
    info->SetSignature(reply.signature);
    info->SetHeadPic(reply.headPic);
    info->SetUserNum(reply.sex);
    if (m_enumAddFriendType == 3) {
        if (m_pMainWindow)
            m_pMainWindow->UpdateStrangerInfo(looked);
        return true;
    }
    if (m_enumAddFriendType == 6) {
        if (m_pMainWindow)
            m_pMainWindow->UpdateChatPeerInfo(&looked);
        return true;
    }
    qWarning() << "m_enumAddFriendType is error!!!";
    return false;
}

// A wizard that is still the one filed under its account is taken out of the map and deleted. One
// that was displaced by a later lookup deletes only itself, so the newer wizard keeps its entry.
// Without a sender, the filed wizard is taken.
void SearchDialog::CloseAddFriendAndRoomDialog(QString account)
{
    auto *closing = qobject_cast<AddFriendAndRoomDialog *>(sender());
    AddFriendAndRoomDialog *filed = m_mapAddDialogs.value(account);
    // Deleted later: the wizard is still inside its own signal.
    if (filed && (!closing || filed == closing)) {
        m_mapAddDialogs.remove(account);
        filed->deleteLater();
    } else if (closing) {
        closing->deleteLater(); // replaced by a later lookup of the same account
    }
    // For a hidden window with no lookup pending, this wizard may have been what kept it alive, so
    // the window announces its end. A visible window stays open.
    if (m_iPendingLookups <= 0 && !isVisible())
        CloseAndAnnounce();
}

// ---- Result pages -----------------------------------------------------------

void SearchDialog::ShowResultFriend(int from, int to, _Enum_Move_Direction direction)
{
    // Noted before the empty check, so a call that draws nothing is recorded too.
    m_pageCalls << QStringLiteral("ShowResultFriend(%1,%2,%3)").arg(from).arg(to).arg(int(direction));
    // The dots' holder shows while there are results to page through.
    ui->widget_3->setVisible(!m_mapFindFriend.isEmpty());
    if (m_mapFindFriend.isEmpty()) {
        qWarning().noquote() << QStringLiteral("返回好友的列表为空");
        return;
    }
    // The slot follows the parity of the page: page 4 is built in slot 0 while page 3 or 5 still
    // stands in slot 1. That other slot is the one that slides out below.
    const int slot = m_iFriendPage % 2 == 0 ? 0 : 1;
    QWidget *pages[2] = {ui->widgetFriendContent_1, ui->widgetFriendContent_2};
    QVBoxLayout *layout = m_pFriendPageLayout[slot];
    QList<SearchContentDialog *> &cards = m_listFriendCards[slot];
    pages[slot]->setContentsMargins(0, 0, 0, 0);
    // The slot still holds the last page that was drawn in it, so its rows and cards go before new
    // ones are added.
    ClearResultFriend(cards, layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    InitShowPageCount(m_iFriendPageCount, m_iFriendPage, ui->horizontalLayoutFriendPage, m_mapFriendPageBtns);

    // A page starts at the entry whose key is its first index: keys may have gaps.
    QHBoxLayout *row = nullptr;
    int i = from;
    // Four cards make a row. Index 0 opens one and index 3 closes it, as 3 % 4 == 3; index 4 opens
    // the next. The !row test also opens a row when the walk starts at an index that is no
    // multiple of 4.
    for (auto it = m_mapFindFriend.constFind(from); it != m_mapFindFriend.cend() && i <= to - 1; ++it, ++i) {
        if (i % 4 == 0 || !row) {
            row = new QHBoxLayout();
            row->setContentsMargins(27, 0, 0, 0);
        }
        // A full row takes 27 for the margin, 4 * 174 = 696 for the cards and 3 * 25 = 75 for the
        // gaps. That makes 798 of the window's 828 pixels. Wider cards would not fit four to a
        // row.
        auto *card = new SearchContentDialog(m_mapRecommendFriend, it.value(), m_pMainWindow, 0, this);
        row->addWidget(card);
        cards.append(card);
        // The last entry closes its row even when it is not full: with six people held, index 5
        // gives 5 + 1 == 6. The stretch then pushes the two cards to the left.
        if (i + 1 == m_iFriendCount || i % 4 == 3) {
            layout->addLayout(row);
            layout->setSpacing(10);
            row->setSpacing(25);
            row->addStretch();
            row = nullptr;
        }
        if (i + 1 == m_iFriendCount) {
            layout->addStretch();
            break;
        }
    }
    if (row) { // a row the walk left open (entries missing behind it)
        layout->addLayout(row);
        row->addStretch();
    }
    layout->addStretch();
    ResultMovieShow(ui->widgetFriend, pages[slot], pages[1 - slot], direction);
    SetPageRadioChecked(m_iFriendPage, m_mapFriendPageBtns);
}

// The same walk as in ShowResultFriend, with three cards to a row: index 2 closes a row and index
// 3 opens the next. The margin of 11, the cards of 3 * 250 and the gaps of 2 * 8 make 777 pixels.
void SearchDialog::ShowResultRoom(int from, int to, _Enum_Move_Direction direction)
{
    m_pageCalls << QStringLiteral("ShowResultRoom(%1,%2,%3)").arg(from).arg(to).arg(int(direction));
    ui->widget_6->setVisible(!m_mapFindRoom.isEmpty());
    if (m_mapFindRoom.isEmpty()) {
        qWarning().noquote() << QStringLiteral("返回群的列表为空");
        return;
    }
    const int slot = m_iRoomPage % 2 == 0 ? 0 : 1;
    QWidget *pages[2] = {ui->widgetRoomContent_1, ui->widgetRoomContent_2};
    QVBoxLayout *layout = m_pRoomPageLayout[slot];
    QList<SearchContentDialog *> &cards = m_listRoomCards[slot];
    pages[slot]->setContentsMargins(0, 0, 0, 0);
    ClearResultFriend(cards, layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    InitShowPageCount(m_iRoomPageCount, m_iRoomPage, ui->horizontalLayoutRoomPage, m_mapRoomPageBtns);

    QHBoxLayout *row = nullptr;
    int i = from;
    for (auto it = m_mapFindRoom.constFind(from); it != m_mapFindRoom.cend() && i <= to - 1; ++it, ++i) {
        if (i % 3 == 0 || !row) {
            row = new QHBoxLayout();
            row->setContentsMargins(11, 0, 0, 0);
        }
        auto *card = new SearchContentDialog(m_mapRecommendRoom, it.value(), m_pMainWindow, 3, this);
        row->addWidget(card);
        cards.append(card);
        if (i + 1 == m_iRoomCount || i % 3 == 2) {
            layout->addLayout(row);
            row->setSpacing(8);
            row->addStretch();
            row = nullptr;
        }
        if (i + 1 == m_iRoomCount) {
            layout->addStretch();
            break;
        }
    }
    if (row) {
        layout->addLayout(row);
        row->addStretch();
    }
    layout->addStretch();
    ResultMovieShow(ui->widgetRoom, pages[slot], pages[1 - slot], direction);
    SetPageRadioChecked(m_iRoomPage, m_mapRoomPageBtns);
}

// Emptying a layout does not delete the widgets in it. The cards are children of the dialog and
// would stay visible, so they are deleted one by one. A card whose wizard is still running goes as
// well, and its guarded pointer tells it so when exec() returns.
void SearchDialog::ClearResultFriend(QList<SearchContentDialog *> &cards, QVBoxLayout *layout)
{
    if (!layout) {
        qDebug() << "LayoutPoint or listItem is null";
        return;
    }
    // Emptied also without cards: the stretches of an empty page would pile up otherwise.
    ClearLayout(layout);
    while (!cards.isEmpty())
        delete cards.takeFirst();
}

void SearchDialog::ClearLayout(QBoxLayout *layout)
{
    if (!layout) {
        qWarning() << "point is null";
        return;
    }
    // Taking item 0 moves the others down, so the same index is asked until it gives null.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item; // a row's own items go with it; the cards stay
}

void SearchDialog::InitShowPageCount(int pageCount, int page, QHBoxLayout *layout,
                                     QMap<int, QRadioButton *> &dots)
{
    if (!layout) {
        qWarning() << "pLayout point is null!!!";
        return;
    }
    // Up to eight pages get one dot each. With more, eight dots stand while at least eight pages
    // remain, counting the current one: of 20 pages, page 12 still gives 8, since 20 >= 12 + 8.
    int n = pageCount;
    if (pageCount > 8)
        n = pageCount >= page + 8 ? 8 : pageCount - page - 1;
    const int held = dots.size();
    // The dots already there are kept when the new set would be the same full eight, or when a
    // shortened row near the end is already in place. This avoids deleting and creating the
    // buttons at each step.
    if ((n == 8 && held == 8) || (n != pageCount && n < 8 && held >= 1 && held <= 7))
        return;
    ClearLayout(layout);
    // The dots are children of the dialog and outlive their layout items, so they are deleted
    // separately and the map is emptied before it is filled again.
    qDeleteAll(dots);
    dots.clear();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    for (int i = 0; i < n; ++i) {
        auto *dot = new QRadioButton(this);
        dot->setObjectName(QStringLiteral("radioBtnPage"));
        // The dots only show the position. Disabled, they cannot be clicked to a state that does
        // not match the page.
        dot->setEnabled(false);
        layout->addWidget(dot);
        dots.insert(i, dot);
    }
    layout->addStretch();
}

void SearchDialog::SetPageRadioChecked(int page, QMap<int, QRadioButton *> &dots)
{
    // Disabled radio buttons of one parent are exclusive: uncheck before check.
    for (auto it = dots.begin(); it != dots.end(); ++it)
        it.value()->setAutoExclusive(false);
    // Dots are counted in groups of eight, so page 10 checks the dot with key 2.
    for (auto it = dots.begin(); it != dots.end(); ++it)
        it.value()->setChecked(it.key() == page % 8);
}

// Stops at the first page and does not wrap to the last. On page 0 the page is drawn again all the
// same.
void SearchDialog::SetFindResultFriendUp()
{
    m_iFriendPage = m_iFriendPage > 1 ? m_iFriendPage - 1 : 0;
    ShowResultFriend(m_iFriendPage * kFriendsPerPage, m_iFriendPage * kFriendsPerPage + kFriendsPerPage,
                     MOVE_RIGHT);
}

void SearchDialog::SetFindResultFriendDown()
{
    // Steps forward and wraps at the end. With 5 pages, the clicks lead from 0 to 1, 2, 3, 4 and
    // back to 0. Arriving at page 2, which is 5 - 3, asks for more people while two pages are
    // still unseen. Recommendations have no further results to ask for. With a single page the
    // result is page 0 again.
    const int pages = m_iFriendPageCount;
    if (pages > 2 && m_iFriendPage < pages - 2) {
        ++m_iFriendPage;
        if (m_iFriendPage == pages - 3 && !m_bFriendRecommend) {
            // Ask for more people behind the held ones; the page shows at once from what is held.
            m_bLoadingMore = true;
            // The range starts at the number of people held and reaches kFirstResults further. The
            // stored terms of the last search are sent, since the boxes may have been changed
            // meanwhile.
            CBuildMessage::BuildVagueQueryFriend(
                quint32(m_iLastSex), quint32(m_iLastAge), m_strOwnId, m_strLastKeyword,
                quint32(m_iFriendCount), quint32(m_iFriendCount + kFirstResults), quint32(m_iLastArea));
        }
    } else if (m_iFriendPage == pages - 2) {
        ++m_iFriendPage;
    } else {
        m_iFriendPage = 0;
    }
    ShowResultFriend(m_iFriendPage * kFriendsPerPage, m_iFriendPage * kFriendsPerPage + kFriendsPerPage,
                     MOVE_LEFT);
}

void SearchDialog::SetFindResultRoomUp()
{
    m_iRoomPage = m_iRoomPage > 1 ? m_iRoomPage - 1 : 0;
    ShowResultRoom(m_iRoomPage * kRoomsPerPage, m_iRoomPage * kRoomsPerPage + kRoomsPerPage, MOVE_RIGHT);
}

// Room replies are not extended later, so this simply wraps: with 3 pages it goes 0, 1, 2 and back
// to 0. With no pages, 0 <= -2 fails and the page stays 0.
void SearchDialog::SetFindResultRoomDown()
{
    m_iRoomPage = m_iRoomPage <= m_iRoomPageCount - 2 ? m_iRoomPage + 1 : 0;
    ShowResultRoom(m_iRoomPage * kRoomsPerPage, m_iRoomPage * kRoomsPerPage + kRoomsPerPage, MOVE_LEFT);
}

// ---- Slide --------------------------------------------------------------------

void SearchDialog::ResultMovieShow(QWidget *area, QWidget *enterPage, QWidget *leavePage,
                                   _Enum_Move_Direction direction)
{
    if (!area || !enterPage || !leavePage || !m_pEnterAnimation || !m_pLeaveAnimation) {
        qWarning() << "point is null";
        return;
    }
    // Both pages travel one full width in the same direction. In an area 800 pixels wide,
    // MOVE_LEFT takes the old page from 0 to -800 and the new one from 800 to 0; MOVE_RIGHT
    // mirrors both. Another direction returns before a running slide is touched.
    const int w = area->width();
    int leaveEnd = 0;
    int enterStart = 0;
    if (direction == MOVE_LEFT) {
        leaveEnd = -w;
        enterStart = w;
    } else if (direction == MOVE_RIGHT) {
        leaveEnd = w;
        enterStart = -w;
    } else {
        return;
    }
    // Quick paging: the running slide ends first, so no page stays half-way.
    FinishSlide();
    m_pEnterWidget = enterPage;
    m_pLeaveWidget = leavePage;
    // The entering page is parked outside the visible area before it is shown, so it does not
    // flash up at its old place before the slide starts.
    enterPage->move(w, 0);
    enterPage->show();
    // Qt refuses a new target while an animation is running. FinishSlide has stopped both, so the
    // change takes effect.
    m_pEnterAnimation->setTargetObject(enterPage);
    m_pLeaveAnimation->setTargetObject(leavePage);
    m_pLeaveAnimation->setDuration(kSlideMs);
    m_pLeaveAnimation->setStartValue(QPoint(0, 0));
    m_pLeaveAnimation->setEndValue(QPoint(leaveEnd, 0));
    m_pEnterAnimation->setDuration(kSlideMs);
    m_pEnterAnimation->setStartValue(QPoint(enterStart, 0));
    m_pEnterAnimation->setEndValue(QPoint(0, 0));
    m_pLeaveAnimation->start();
    m_pEnterAnimation->start();
}

void SearchDialog::FinishSlide()
{
    // stop() does not emit finished(): the ends are run here.
    if (m_pLeaveAnimation->state() != QAbstractAnimation::Stopped)
        m_pLeaveAnimation->stop();
    if (m_pEnterAnimation->state() != QAbstractAnimation::Stopped)
        m_pEnterAnimation->stop();
    // The leaving side is finished first, while m_pEnterWidget is still set, because it compares
    // the two pages before hiding one.
    CloseLeaveAanimation();
    CloseEnterAanimation();
}

// Reached from finished() and from FinishSlide. The pointer is cleared after the first run, so a
// second one does nothing, and the page ends exactly at the origin even if its slide was cut
// short.
void SearchDialog::CloseEnterAanimation()
{
    if (!m_pEnterWidget)
        return;
    m_pEnterWidget->move(0, 0);
    m_pEnterWidget = nullptr;
}

void SearchDialog::CloseLeaveAanimation()
{
    if (!m_pLeaveWidget)
        return;
    // The same page may be entering again (a page rebuilt in its own slot).
    if (m_pLeaveWidget != m_pEnterWidget)
        m_pLeaveWidget->hide();
    // Cleared so that a later FinishSlide does not hide this page again after it has come back as
    // the entering one.
    m_pLeaveWidget = nullptr;
}
