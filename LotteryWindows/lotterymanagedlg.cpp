/*
 * Shows a grid of lottery kinds as tiles, either to pick new kinds to follow (type 0) or to open a
 * kind's past numbers (type 1) or trend chart (type 2). The kinds come from the lottery database
 * in the data programs and from the caller in the client, and are held in one map keyed by lottery
 * id. That map must be filled before the tiles are laid out, since layout reads it once and does
 * not watch it. In type 0 the choice is gathered from the tiles on OK and merged with the kinds
 * already followed. In the other types a tile's click is passed on as a signal in the client, or
 * opens a page window that is kept and reused in the data programs.
 */
#include "lotterymanagedlg.h"

#include "cdblotteryoper.h"
#include "lotterydialog.h"
#include "lotterytypewidget.h"
#include "lotterywindowresources.h"

#include "BaseClass/sqliteoper.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTilesPerRow = 5;
// Mark given to tiles laid out by ShowLotteryTypes; ShowNewLotteryTypes passes the kind's HotValue
// in its place.
constexpr int kNoMark = 100;
// Type numbers handed to LotteryDialog, separate from the chooser's own m_type, where 1 is past
// numbers and 2 is the trend chart.
constexpr int kTrendWindowType = 3;
constexpr int kHistoryWindowType = 4;

// ParseLotteryClasses reads the columns by position, so a change to their order or number here has
// to be made there too.
const char kSelectClasses[] =
    "SELECT LotteryId, LotteryType, HotValue, LotteryName, LotteryPlayExplain, ExitVideo FROM LotteryClass;";

// The object name is what a "#name" selector in a style sheet matches, so renaming a button can
// cost it its look without any build error.
QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The client's chooser opens no database: its kinds arrive later through SetLotteryClassMap.
LotteryManageDlg::LotteryManageDlg(int type, QWidget *parent)
    : BaseDialog(LotteryPrograms::FrameOptions(LotteryProgram::ZqClient), parent), m_type(type)
{
    Construct();
}

// m_zqId is set in the initialiser list because Construct already needs it to find the database.
// When the constructor returns the kinds are loaded, but no tile exists until ShowLotteryTypes or
// SetLotteryMap is called.
LotteryManageDlg::LotteryManageDlg(const QString &zqId, int type, LotteryProgram program, QWidget *parent)
    : BaseDialog(LotteryPrograms::FrameOptions(program), parent), m_program(program), m_type(type),
      m_zqId(zqId)
{
    Construct();
}

// Windows that are children of the chooser are left to Qt, which deletes them with their parent.
// The QPointer reads null if a window has already gone, so it is not deleted twice.
LotteryManageDlg::~LotteryManageDlg()
{
    // Page windows without a parent (the past-numbers program's) go with the chooser.
    for (QPointer<LotteryDialog> *window : {&m_trendWindow, &m_historyWindow}) {
        if (*window && (*window)->parent() != this)
            delete window->data();
        *window = nullptr;
    }
}

// The order of the steps matters. The resources come first because the style sheet and icons are
// read from ":/" paths, and the widgets must exist before InitLayout sizes them. ResetState
// empties m_classMap, so it has to run before InitDBLink fills it.
void LotteryManageDlg::Construct()
{
    InitLotteryWindowResources();
    SetupForm();
    SetDialogStyle(QStringLiteral(":/qss/lotteryManagerdlg.qss"));
    ResetState();
    if (m_program != LotteryProgram::ZqClient)
        InitDBLink();
    InitLayout();
    ConnectSignals();
    // The shadow is added around the size InitLayout has fixed: a 760 by 740 chooser becomes 760 +
    // 2 * kShadowWidth wide, and the equal margins keep the content at its 760. Run before
    // InitLayout, this enlargement would be overwritten.
    setFixedSize(width() + 2 * kShadowWidth, height() + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

// Builds the widget tree from top to bottom: title bar, caption strip, scroll area with the tile
// grid, button bar. Sizes, texts and icons that depend on the type are left to InitLayout.
void LotteryManageDlg::SetupForm()
{
    setObjectName(QStringLiteral("LotteryManageDlg"));
    // Stays in force only for a type other than 0, 1 or 2; InitLayout fixes 760 by 740 for those
    // three.
    resize(709, 616);
    setWindowTitle(QStringLiteral("LotteryManageDlg"));
    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    auto *hTopLay = new QHBoxLayout;
    m_hTopLay = hTopLay;
    hTopLay->setObjectName(QStringLiteral("hTopLay"));
    hTopLay->setSpacing(0);
    hTopLay->setContentsMargins(-1, 0, -1, 0);
    auto *titleLay = new QHBoxLayout;
    titleLay->setObjectName(QStringLiteral("horizontalLayout_4"));
    titleLay->setSpacing(6);
    titleLay->setContentsMargins(0, 4, -1, -1);
    m_labIcon = new QLabel(this);
    m_labIcon->setObjectName(QStringLiteral("labIcon"));
    m_labTitle = new QLabel(this);
    m_labTitle->setObjectName(QStringLiteral("labTitle"));
    QFont titleFont = m_labTitle->font();
    titleFont.setStyleStrategy(QFont::NoAntialias);
    m_labTitle->setFont(titleFont);
    titleLay->addWidget(m_labIcon);
    titleLay->addWidget(m_labTitle);
    hTopLay->addLayout(titleLay);
    hTopLay->addItem(new QSpacerItem(1, 27, QSizePolicy::Minimum, QSizePolicy::Fixed));
    hTopLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *buttonLay = new QHBoxLayout;
    buttonLay->setObjectName(QStringLiteral("horizontalLayout"));
    buttonLay->setSpacing(0);
    buttonLay->setContentsMargins(0, -1, -1, -1);
    m_btnMin = Button(this, "btnMin");
    m_btnExit = Button(this, "btnExit");
    buttonLay->addWidget(m_btnMin, 0, Qt::AlignTop);
    buttonLay->addWidget(m_btnExit, 0, Qt::AlignTop);
    hTopLay->addLayout(buttonLay);
    verticalLayout_2->addLayout(hTopLay);

    m_secondWid = new QWidget(this);
    m_secondWid->setObjectName(QStringLiteral("secondWid"));
    auto *captionLay = new QHBoxLayout(m_secondWid);
    captionLay->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_labClass = new QLabel(QStringLiteral("彩票分类："), m_secondWid);
    m_labClass->setObjectName(QStringLiteral("labClass"));
    captionLay->addWidget(m_labClass);
    verticalLayout_2->addWidget(m_secondWid);

    auto *hCenterlay = new QHBoxLayout;
    hCenterlay->setObjectName(QStringLiteral("hCenterlay"));
    hCenterlay->setSpacing(0);
    m_rightwid = new QWidget(this);
    m_rightwid->setObjectName(QStringLiteral("rightwid"));
    m_rightwid->setMinimumWidth(100);
    auto *rightLay = new QHBoxLayout(m_rightwid);
    rightLay->setObjectName(QStringLiteral("horizontalLayout_6"));
    rightLay->setSpacing(0);
    rightLay->setContentsMargins(0, 0, 0, 0);
    auto *stackedWidget = new QStackedWidget(m_rightwid);
    m_stackedWidget = stackedWidget;
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto *hPage = new QWidget;
    hPage->setObjectName(QStringLiteral("hPage"));
    auto *pageLay = new QHBoxLayout(hPage);
    pageLay->setObjectName(QStringLiteral("horizontalLayout_5"));
    pageLay->setSpacing(0);
    pageLay->setContentsMargins(0, 0, 0, 0);
    m_hscrollArea = new QScrollArea(hPage);
    m_hscrollArea->setObjectName(QStringLiteral("hscrollArea"));
    m_hscrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_hscrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content widget follow the width of the view, which matters because the horizontal
    // scroll bar is switched off.
    m_hscrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 705, 541);
    auto *gridLayout_3 = new QGridLayout(contents);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    m_ghTottleLay = new QGridLayout;
    m_ghTottleLay->setObjectName(QStringLiteral("ghTottleLay"));
    gridLayout_3->addLayout(m_ghTottleLay, 0, 0);
    // The two expanding spacers take up the spare width and height, so a few tiles stay together
    // at the top left and are not spread over the area.
    gridLayout_3->addItem(new QSpacerItem(561, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    gridLayout_3->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_hscrollArea->setWidget(contents);
    pageLay->addWidget(m_hscrollArea);
    stackedWidget->addWidget(hPage);
    stackedWidget->setCurrentIndex(0);
    rightLay->addWidget(stackedWidget);
    hCenterlay->addWidget(m_rightwid);
    verticalLayout_2->addLayout(hCenterlay);

    m_bottomWid = new QWidget(this);
    m_bottomWid->setObjectName(QStringLiteral("bottomWid"));
    auto *bottomLay = new QHBoxLayout(m_bottomWid);
    bottomLay->setObjectName(QStringLiteral("horizontalLayout_3"));
    bottomLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOk = Button(m_bottomWid, "btnOk");
    m_btnClose = Button(m_bottomWid, "btnClose");
    m_btnClose->setText(QStringLiteral("关  闭"));
    bottomLay->addWidget(m_btnOk);
    bottomLay->addWidget(m_btnClose);
    verticalLayout_2->addWidget(m_bottomWid);

    // The two labels of the "nothing to add" notice belong to no layout yet. InitLayout hides
    // them, and ShowNewLotteryTypes puts them into the tile grid when it has no tile to show.
    m_labNoLotteryIcon = new QLabel(this);
    m_labNoLotteryIcon->setObjectName(QStringLiteral("labNoLotteryIcon"));
    m_labNoLotteryText = new QLabel(this);
    m_labNoLotteryText->setObjectName(QStringLiteral("labNoLotteryText"));
}

// Assigning null to the window pointers only forgets the windows and deletes nothing, so this
// suits a chooser under construction, not one with open pages.
void LotteryManageDlg::ResetState()
{
    m_tileMap.clear();
    m_classMap.clear();
    m_resultMap.clear();
    m_followed.clear();
    m_frequency = 100;
    m_tiles.clear();
    m_tileCount = 0;
    m_trendWindow = nullptr;
    m_historyWindow = nullptr;
}

void LotteryManageDlg::InitDBLink()
{
    // The chooser reads once, while it is built, on a link of its own.
    SQLiteOper db(QStringLiteral("DBLotteryChooser"));
    CDBLotteryOper::OpenLotteryDb(db, CDBLotteryOper::DatabasePath(m_zqId));
    LoadLotteryClasses(db);
    db.SqlDisconnect();
}

// A failed query leaves m_classMap as ResetState left it, empty, and the chooser then has no kinds
// to lay out.
void LotteryManageDlg::LoadLotteryClasses(SQLiteOper &db)
{
    QList<QStringList> rows;
    if (CDBLotteryOper::SelectRows(db, QString::fromLatin1(kSelectClasses), rows))
        m_classMap = ParseLotteryClasses(rows);
}

// Turns text rows into records keyed by lottery id. The map sorts by that key, which gives the
// tiles their ascending id order, and a repeated id keeps the last row. Text that is not a number
// becomes 0, as toInt does on failure.
QMap<int, LotteryClassRecord> LotteryManageDlg::ParseLotteryClasses(const QList<QStringList> &rows)
{
    QMap<int, LotteryClassRecord> kinds;
    for (const QStringList &row : rows) {
        // The columns up to index 5 are read below, and at() must not be called past the end of a
        // row.
        if (row.size() < 6) {
            qDebug() << "LotteryClass row with" << row.size() << "columns skipped";
            continue;
        }
        LotteryClassRecord record; // zero-filled by its initialisers
        record.LotteryId = quint32(row.at(0).toInt());
        record.LotteryType = quint32(row.at(1).toInt());
        record.HotValue = quint32(row.at(2).toInt());
        SetUtf8Field(record.LotteryName, row.at(3));
        SetUtf8Field(record.LotteryPlayExplain, row.at(4));
        // Reduces the column to a flag: "2" gives 1, while "0", "-1" and an empty text give 0.
        record.ExitVideo = row.at(5).toInt() > 0 ? 1 : 0;
        kinds.insert(int(record.LotteryId), record);
    }
    return kinds;
}

void LotteryManageDlg::InitLayout()
{
    // Shared setup of the two viewing types. The button bar is hidden because a click on a tile
    // acts at once and there is nothing to confirm. The first two arguments are bare image names:
    // "zsti" becomes ":/images/zsti.png".
    const auto icon = [this](const char *window, const char *title, const QString &caption,
                             const QString &text) {
        setFixedSize(760, 740);
        m_bottomWid->hide();
        m_labClass->setText(caption);
        m_labTitle->setText(text);
        setWindowTitle(text);
        setWindowIcon(QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(window))));
        m_labIcon->setStyleSheet(
            QStringLiteral("#labIcon{border-image:url(:/images/%1.png);}").arg(QLatin1String(title)));
        m_labIcon->setFixedSize(15, 15);
    };
    if (m_type == 0) {
        setFixedSize(760, 740);
        m_labClass->setText(QStringLiteral("请选择您要添加的彩种:"));
        m_labTitle->setText(QStringLiteral("添加彩种"));
        m_btnOk->setText(QStringLiteral("确 定"));
        setWindowTitle(QStringLiteral("添加彩种"));
        setWindowIcon(QIcon(QStringLiteral(":/images/mainimage/addlotteryIcon.png")));
        m_labIcon->setStyleSheet(
            QStringLiteral("#labIcon{border-image:url(:/images/mainimage/addlottery.png);}"));
        m_labIcon->setFixedSize(13, 15);
        m_secondWid->setStyleSheet(
            QStringLiteral("#secondWid{background-color: #fbfbfb;border-bottom-color:#fbfbfb;}"));
        m_bottomWid->setStyleSheet(
            QStringLiteral("#bottomWid{background-color: #f4f4f4;border-bottom-color:#f4f4f4;}"));
    } else if (m_type == 1)
        icon("his", "hisIcon", QStringLiteral("请选择您要查看的历史中奖彩种:"), QStringLiteral("历史奖号"));
    else if (m_type == 2)
        icon("zsti", "zsticon", QStringLiteral("请选择您要查看的彩种走势图:"), QStringLiteral("走势图"));

    for (QPushButton *button : {m_btnExit, m_btnMin}) {
        button->setFixedSize(31, 32);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_secondWid->setFixedHeight(65);
    m_secondWid->layout()->setContentsMargins(20, 0, 17, 0);
    m_btnOk->setFixedSize(70, 27);
    m_btnClose->setFixedSize(68, 25);
    // Close takes the place of OK only when ShowNewLotteryTypes finds nothing to offer.
    m_btnClose->hide();
    m_bottomWid->setFixedHeight(35);
    m_bottomWid->layout()->setContentsMargins(0, 0, 6, 0);
    // Clears the layout's own margins. The shadow's space is set later in Construct as margins of
    // the widget, and Qt adds the two together.
    layout()->setContentsMargins(0, 0, 0, 0);
    m_hTopLay->setContentsMargins(10, 0, 0, 0);
    m_hTopLay->setSpacing(6);
    m_rightwid->setContentsMargins(0, 0, 0, 0);
    m_hscrollArea->setContentsMargins(15, 0, 0, 0);
    if (m_program == LotteryProgram::Mervix)
        m_hscrollArea->setFocusPolicy(Qt::NoFocus);
    m_ghTottleLay->setHorizontalSpacing(10);
    m_ghTottleLay->setVerticalSpacing(10);
    m_ghTottleLay->setContentsMargins(50, 19, 0, 44);
    m_hscrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_labNoLotteryIcon->setFixedSize(70, 73);
    m_labNoLotteryText->setFixedHeight(41);
    m_labNoLotteryText->setText(QStringLiteral("暂时没新彩种可添加"));
    m_labNoLotteryIcon->hide();
    m_labNoLotteryText->hide();
}

void LotteryManageDlg::ConnectSignals()
{
    connect(m_btnExit, &QPushButton::clicked, this, &LotteryManageDlg::onBtnClose);
    connect(m_btnClose, &QPushButton::clicked, this, &LotteryManageDlg::onBtnClose);
    connect(m_btnOk, &QPushButton::clicked, this, &LotteryManageDlg::on_btnOK_clicked);
    connect(m_btnMin, &QPushButton::clicked, this, &LotteryManageDlg::dlgShowMin);
}

// Only stores the kinds. The client has to call this before SetLotteryMap, which lays out nothing
// while the map is empty.
void LotteryManageDlg::SetLotteryClassMap(const QMap<int, LotteryClassRecord> &kinds)
{
    m_classMap = kinds;
}

// Lays out a tile for each known kind, followed or not, up to kMaxTiles. Numbering goes on from
// m_tileCount, so tiles already in the grid keep their cells.
void LotteryManageDlg::ShowLotteryTypes()
{
    for (auto it = m_classMap.cbegin(); it != m_classMap.cend(); ++it) {
        if (m_tileCount >= kMaxTiles) {
            qDebug() << "lottery kinds beyond" << kMaxTiles << "left out:" << m_classMap.size() - kMaxTiles;
            break;
        }
        AddLotteryTile(m_tileCount, m_ghTottleLay, QStringLiteral("%1").arg(it->LotteryId),
                       fixedfield::Utf8(it->LotteryName), int(it->LotteryId), m_tiles, kNoMark, false);
        ++m_tileCount;
    }
    qDebug() << "lottery kinds laid out:" << m_tileCount;
}

// Creates one tile, hands it its data and files it in the grid, the list and the id map. Both
// callers build idText from the same LotteryId they pass as lotteryId, so the tile receives that
// number twice.
void LotteryManageDlg::AddLotteryTile(int index, QGridLayout *grid, const QString &idText,
                                      const QString &name, int lotteryId, QList<LotteryTypeWidget *> &tiles,
                                      int mark, bool selected)
{
    auto *tile = new LotteryTypeWidget(m_type, this, m_program);
    // Tiles of the adding view are not connected: their state is read by CollectSelected when OK
    // is pressed.
    if (m_type != 0)
        connect(tile, &LotteryTypeWidget::showClickedLottery, this,
                &LotteryManageDlg::showClickedLotteryType);
    tile->SetLotteryInfo(name, idText.toInt(), lotteryId);
    tile->SetSelected(selected);
    tile->SetLotteryMark(mark);
    // The bound keeps the insert position valid: index 3 with a single tile in the list inserts at
    // 1, the end.
    tiles.insert(qBound(0, index, tiles.size()), tile);
    // Fills the rows from left to right, five to a row: index 4 ends row 0, and index 7 lands in
    // row 1, column 2. The grid also makes the tile a child of the scroll area's content widget.
    grid->addWidget(tile, index / kTilesPerRow, index % kTilesPerRow);
    m_tileMap.insert(lotteryId, tile);
}

// Routes a tile's click by program. The client opens nothing here and only passes the click on.
// Mervix shows the trend chart whatever iType says, while Nolvex follows iType and ignores values
// other than 1 and 2.
void LotteryManageDlg::showClickedLotteryType(int iType, int iLotteryId)
{
    // value() gives null for an id without a tile, so an unknown id skips the reset but is still
    // routed below.
    if (LotteryTypeWidget *tile = m_tileMap.value(iLotteryId))
        tile->ResetSelState();
    switch (m_program) {
    case LotteryProgram::ZqClient:
        emit showClickedLottery(iType, iLotteryId);
        break;
    case LotteryProgram::Mervix:
        LotteryShowLeaveoutNum(iLotteryId);
        break;
    case LotteryProgram::Nolvex:
        if (iType == 1)
            LotteryShowHistoryNum(iLotteryId);
        else if (iType == 2)
            LotteryShowLeaveoutNum(iLotteryId);
        break;
    }
}

void LotteryManageDlg::LotteryShowHistoryNum(int lotteryId)
{
    ShowPage(m_historyWindow, lotteryId, true);
}

void LotteryManageDlg::LotteryShowLeaveoutNum(int lotteryId)
{
    ShowPage(m_trendWindow, lotteryId, false);
}

// Creates the page window on the first click and reuses it afterwards. The window pointer is taken
// by reference, so the new window is stored in the caller's member. Because it is a QPointer, a
// window deleted elsewhere reads as null and the next click builds a new one.
void LotteryManageDlg::ShowPage(QPointer<LotteryDialog> &window, int lotteryId, bool history)
{
    const auto showPage = [history](LotteryDialog *page) {
        if (history)
            page->ShowHistoryPage();
        else
            page->ShowTrendPage();
    };
    if (!window) {
        // For Nolvex past numbers open as type 4 and the trend chart as type 3; for Mervix the
        // type is 3 either way.
        const int type =
            history && m_program == LotteryProgram::Nolvex ? kHistoryWindowType : kTrendWindowType;
        // Only the trend-chart program's trend window lives as the chooser's child.
        QWidget *parent = !history && m_program == LotteryProgram::Mervix ? this : nullptr;
        window = new LotteryDialog(m_zqId, type, m_program, parent);
        if (m_program == LotteryProgram::Mervix)
            connect(window, &LotteryDialog::sendCloseDlg, this, &LotteryManageDlg::deleteTottleDlg);
        // The lottery id goes into the page address, so it has to be set before the page is shown;
        // the reuse path below keeps the same order.
        window->SetGroupAndLottery(1, lotteryId);
        showPage(window);
        window->show();
        return;
    }
    window->SetGroupAndLottery(1, lotteryId);
    showPage(window);
    window->EnableSelect();
    if (window->isMinimized())
        window->showFullScreen();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    window->raise();
    // Coming last, this decides the final state: a window that was minimised or maximised ends up
    // at its normal size.
    window->showNormal();
}

void LotteryManageDlg::deleteTottleDlg(int)
{
    // A closed page window is only hidden; the next click shows it again.
}

// The signal is sent after reject() and as the last statement, since a slot may delete the chooser
// and no member may be used after that.
void LotteryManageDlg::onBtnClose()
{
    reject();
    if (m_program == LotteryProgram::ZqClient)
        emit sendCloseDlg(m_type);
}

// The base class runs first because it may refuse the close; an ignored event sends no signal, and
// the chooser stays.
void LotteryManageDlg::closeEvent(QCloseEvent *event)
{
    BaseDialog::closeEvent(event);
    // The client's main window deletes its chooser once it hears of the close.
    if (event->isAccepted() && m_program == LotteryProgram::ZqClient)
        emit sendCloseDlg(m_type);
}

void LotteryManageDlg::SetCurrentGroup(int groupId, int)
{
    m_currentGroup = groupId;
}

// Takes the followed kinds and lays out the ones still to be added. With no kinds known nothing is
// drawn, not even the "nothing to add" notice.
void LotteryManageDlg::SetLotteryMap(const QMap<int, LotteryMapEntry> &followed)
{
    m_followed = followed;
    if (!m_classMap.isEmpty())
        ShowNewLotteryTypes();
}

// Offers the kinds that are not followed yet: with kinds 1 to 6 known and 1 to 4 followed, tiles
// appear for 5 and 6. If all are followed no tile is made and the notice is shown.
void LotteryManageDlg::ShowNewLotteryTypes()
{
    // More followed than known kinds: the kind list is behind, nothing to offer.
    if (m_classMap.size() >= m_followed.size()) {
        for (auto it = m_classMap.cbegin(); it != m_classMap.cend(); ++it) {
            if (m_followed.contains(int(it->LotteryId)))
                continue;
            if (m_tileCount >= kMaxTiles) {
                qDebug() << "lottery kinds beyond" << kMaxTiles << "left out";
                break;
            }
            AddLotteryTile(m_tileCount, m_ghTottleLay, QStringLiteral("%1").arg(it->LotteryId),
                           fixedfield::Utf8(it->LotteryName), int(it->LotteryId), m_tiles, int(it->HotValue),
                           false);
            ++m_tileCount;
        }
    }
    // Tests the running count, not just this call's additions, so the notice cannot be drawn over
    // tiles laid out earlier.
    if (m_tileCount != 0)
        return;
    m_btnOk->hide();
    m_btnClose->show();
    m_labNoLotteryIcon->show();
    m_labNoLotteryText->show();
    // The text spans columns 0 to 2 below the icon in column 1, which centres the icon over it;
    // the wide margins then move both towards the middle of the window.
    m_ghTottleLay->addWidget(m_labNoLotteryIcon, 0, 1);
    m_ghTottleLay->addWidget(m_labNoLotteryText, 1, 0, 1, 3);
    m_ghTottleLay->setContentsMargins(300, 186, 0, 0);
}

// Sorts the tiles into picked and not picked. Picked kinds go into m_resultMap, and the others are
// taken out of m_followed so that AddFollowedToSelected cannot bring them back.
void LotteryManageDlg::CollectSelected()
{
    for (auto it = m_tileMap.cbegin(); it != m_tileMap.cend(); ++it) {
        // Also keeps the [] below from inserting an empty kind into m_classMap for an id it does
        // not hold.
        if (!it.value() || !m_classMap.contains(it.key()))
            continue;
        const LotteryClassRecord &kind = m_classMap[it.key()];
        LotteryItemRecord record; // only the id and the name; the rest stays zero
        record.LotteryId = kind.LotteryId;
        fixedfield::CopyText(record.LotteryName, kind.LotteryName);
        if (it.value()->IsSelected())
            m_resultMap.insert(it.key(), record);
        else
            m_followed.remove(it.key());
    }
}

// insert() replaces an equal key, so for a kind both picked and followed the full followed record
// wins over the one holding only id and name.
void LotteryManageDlg::AddFollowedToSelected()
{
    for (auto it = m_followed.cbegin(); it != m_followed.cend(); ++it)
        m_resultMap.insert(it.key(), it->Record);
}

// Builds the result before accept(), so it is ready when the caller sees the dialog accepted. With
// 1 and 2 followed and tile 3 picked out of 3 and 4, it holds 1, 2 and 3. Clearing first keeps
// picks from an earlier OK out.
void LotteryManageDlg::on_btnOK_clicked()
{
    m_resultMap.clear();
    CollectSelected();
    AddFollowedToSelected();
    accept();
}

// Restores the grid spacing and margins of InitLayout, which also undoes the wide margins set for
// the notice.
void LotteryManageDlg::on_btnHTottle_clicked()
{
    m_frequency = 100;
    m_ghTottleLay->setHorizontalSpacing(10);
    m_ghTottleLay->setVerticalSpacing(10);
    m_ghTottleLay->setContentsMargins(50, 19, 0, 44);
}

void LotteryManageDlg::on_btnLTottle_clicked()
{
    m_frequency = 101;
    m_stackedWidget->setCurrentIndex(1); // the form has one page: the view stays
}

// The window face is painted after the frame, so it lies on top of what BaseDialog drew.
void LotteryManageDlg::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    LotteryPrograms::PaintWindowFace(this, m_program);
}
