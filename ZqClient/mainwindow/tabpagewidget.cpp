/*
 * Drives a tab bar whose four buttons switch between pages stacked in one grid area. Construction
 * builds the buttons and wires their clicks; InitTabPages later supplies the main window and the
 * pages and opens the friends tab. A click and ShowPage end in the same go...Page slots, which
 * raise the page and then call SelectTab to restyle the bar and publish the search hint. Tables,
 * buttons and lines share the Page enum as their index, so their order must stay in step. A small
 * create button and its arrow are managed beside this, with a fold flag and a shown flag that the
 * room page slot also reads.
 */
#include "tabpagewidget.h"

#include "mainwindow.h"

#include "WidgetKit/widgethelpers.h"
#include "rooms/creatroomdlg.h"
#include "core/loginuserconfig.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// Also the answer of OwnStatus when no login config or user exists, so a missing login blocks room
// creation just as being offline does.
constexpr int kStatusOffline = 2;
constexpr int kButtonHeight = 36;
constexpr int kLineHeight = 4;
constexpr int kCreateWidth = 47;
constexpr int kCreateHeight = 12;
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 18;
constexpr int kStripAnimationMs = 100;
// Below this width the sliding create button is hidden.
constexpr int kStripMinWidth = 5;

// Rows are looked up by Page value, not by position on screen; reordering them would give buttons
// the wrong pictures and names.
struct TabPictures
{
    // Serves both as the widget's object name and as the #selector in ButtonStyle, so the two
    // cannot drift apart.
    const char *objectName;
    const char *normal;
    const char *hover;
    const char *selected;
    const char *toolTip;
};

// By page index: lottery, friends, rooms, sessions.
const TabPictures kTabs[4] = {
    {"btnLottery", "3.png", "3h.png", "4.png", "彩票列表"},
    {"btnFriends", "5.png", "5h.png", "9.png", "好友列表"},
    {"btnRoom", "6.png", "6h.png", "10.png", "群列表"},
    {"btnSession", "7.png", "7h.png", "11.png", "最近会话列表"},
};
const char *const kLineNames[4] = {"labelLottery", "labelFriends", "labelRoom", "labelSession"};

// Builds three rules for one button: normal, hover and pressed. The pressed rule comes last
// because a held button is also hovered, and between equally specific rules the later one wins.
// For the friends tab when selected, the pictures are 9.png, 5h.png and 9.png.
QString ButtonStyle(const TabPictures &tab, bool selected)
{
    const QString rule = QStringLiteral("#%1%2{border:0px;background-color:#FFFFFF;"
                                        "image:url(:/images/mainimage/%3);}");
    const QString name = QLatin1String(tab.objectName);
    return rule.arg(name, QString(), QLatin1String(selected ? tab.selected : tab.normal)) +
           rule.arg(name, QStringLiteral(":hover"), QLatin1String(tab.hover)) +
           rule.arg(name, QStringLiteral(":pressed"), QLatin1String(tab.selected));
}

int OwnStatus()
{
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    return user ? user->GetStatus() : kStatusOffline;
}

// The session list's own operations, when the page offers them.
void CallIfOffered(QObject *page, const char *slot)
{
    // indexOfMethod needs the full signature with parentheses, while invokeMethod takes the bare
    // name. Looking it up first lets any QWidget serve as the page, without a Qt warning when the
    // slot is absent.
    const QByteArray signature = QByteArray(slot) + "()";
    if (page && page->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(page, slot);
}

BaseDialogOptions ChildOptions()
{
    // Inside the main window, whose shadow lies around it.
    BaseDialogOptions options;
    options.translucentBackground = false;
    options.paintShadow = false;
    return options;
}

} // namespace

TabPageWidget::TabPageWidget(QWidget *parent) : BaseDialog(ChildOptions(), parent)
{
    if (parent)
        setWindowFlags(Qt::Widget);
    else
        setWindowFlags(windowFlags() | Qt::Tool | Qt::BypassWindowManagerHint);
    // White under the strip: the main window paints its own face in blue behind it.
    setAttribute(Qt::WA_StyledBackground);
    // Must come before the connects below, since it fills m_buttons.
    BuildForm();
    setWindowIcon(QIcon(g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString()));
    SetDialogStyle(QStringLiteral(":/qss/mainWindow.qss"));
    setMouseTracking(true);

    m_buttons[PageLottery]->setStyleSheet(
        QStringLiteral("#btnLottery{border:0px;background-color:#FFFFFF;}"));
    connect(m_buttons[PageLottery], &QPushButton::clicked, this, &TabPageWidget::goTottlePage);
    connect(m_buttons[PageFriends], &QPushButton::clicked, this, &TabPageWidget::goFriendPage);
    connect(m_buttons[PageRooms], &QPushButton::clicked, this, &TabPageWidget::goRoomPage);
    connect(m_buttons[PageSessions], &QPushButton::clicked, this, &TabPageWidget::goSessionPage);
    connect(&m_pCreatGroup, &QPushButton::clicked, this, &TabPageWidget::CreatRoom);
    connect(&m_pShowGroup, &QPushButton::clicked, this, &TabPageWidget::setCreatRoomBtnHide);
    // Default wizard; SetRoomWizard can replace it, and CreatRoom calls whichever is set at that
    // time.
    m_roomWizard = &CreatRoomDlg::RunModal;
}

TabPageWidget::~TabPageWidget() = default;

void TabPageWidget::BuildForm()
{
    setObjectName(QStringLiteral("TabPageWidget"));
    setWindowTitle(QStringLiteral("TabPageWidget"));
    resize(400, 300);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_5"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("horizontalLayout"));
    columns->setSpacing(0);
    outer->addLayout(columns);
    // Left to right: friends, rooms, lottery, sessions.
    const int order[4] = {PageFriends, PageRooms, PageLottery, PageSessions};
    const char *const columnNames[4] = {"verticalLayout", "verticalLayout_2", "verticalLayout_3",
                                        "verticalLayout_4"};
    for (int column = 0; column < 4; ++column) {
        const int page = order[column];
        auto *layout = new QVBoxLayout;
        layout->setObjectName(QLatin1String(columnNames[column]));
        layout->setSpacing(0);
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(kTabs[page].objectName));
        button->setFixedHeight(kButtonHeight);
        button->setIconSize(QSize(40, 23));
        // Lets eventFilter see the enter and leave events of the button, which drive the cursor
        // shape.
        button->installEventFilter(this);
        SetWidgetToolTip(button, QString::fromUtf8(kTabs[page].toolTip));
        auto *line = new QLabel(this);
        line->setObjectName(QLatin1String(kLineNames[page]));
        line->setMinimumSize(0, kLineHeight);
        // 16777215 is Qt's maximum widget size, so the width stays free while the height is fixed
        // at 4 pixels.
        line->setMaximumSize(16777215, kLineHeight);
        layout->addWidget(button);
        layout->addWidget(line);
        columns->addLayout(layout);
        m_buttons[page] = button;
        m_lines[page] = line;
    }
    m_bottomLay = new QGridLayout;
    m_bottomLay->setObjectName(QStringLiteral("gBottomLay"));
    m_bottomLay->setSpacing(0);
    // Stretch 1 gives all spare height to the page area; the tab row keeps its 36 + 4 = 40 pixels.
    outer->addLayout(m_bottomLay, 1);
}

void TabPageWidget::InitTabPages(MainWindow *main, QWidget *lotteryPage, QWidget *friendPage,
                                 QWidget *roomPage, QWidget *sessionPage)
{
    if (!main)
        return;
    // Set before goFriendPage below, so that the first search hint already reaches the main
    // window. Null pages are accepted: the Add... methods log and skip them.
    m_mainWindow = main;
    m_lotteryPage = lotteryPage;
    m_friendPage = friendPage;
    m_roomPage = roomPage;
    m_sessionPage = sessionPage;
    AddChatTabPage(friendPage);
    AddRoomChatTabPage(roomPage);
    AddLotteryTabPage(lotteryPage);
    AddNearestDlgTabPage(sessionPage);
    goFriendPage();
}

void TabPageWidget::AddPage(QWidget *page)
{
    // Pages overlap in the same cells, so stacking order decides which one is seen. Adding to the
    // layout also makes this widget the page's Qt parent.
    m_bottomLay->addWidget(page, 0, 0, 8, 8);
    // An explicit hide keeps the page from appearing together with its parent; RaisePage shows it
    // later.
    page->hide();
}

void TabPageWidget::AddChatTabPage(QWidget *page)
{
    if (!page) {
        qDebug() << "Add Chat TabPage Error";
        return;
    }
    AddPage(page);
}

void TabPageWidget::AddLotteryTabPage(QWidget *page)
{
    if (!page) {
        qDebug() << "Add Lottery TabPage Error";
        return;
    }
    AddPage(page);
}

void TabPageWidget::AddNearestDlgTabPage(QWidget *page)
{
    if (!page) {
        qDebug() << "Add NearestDlg TabPage Error";
        return;
    }
    AddPage(page);
}

void TabPageWidget::AddRoomChatTabPage(QWidget *page)
{
    if (!page) {
        qDebug() << "Add RoomChat TabPage Error";
        return;
    }
    m_pCreatGroup.setObjectName(QStringLiteral("pCreatGroup"));
    m_pShowGroup.setObjectName(QStringLiteral("pShowGroup"));
    m_pCreatGroup.setFixedSize(kCreateWidth, kCreateHeight);
    m_pShowGroup.setFixedSize(kArrowWidth, kArrowHeight);
    // Over the room page's top right corner: a stretch, the create button, the arrow.
    auto *strip = new QHBoxLayout;
    strip->addStretch();
    // The buttons are members, not heap objects. They are destroyed before the QWidget base
    // deletes its children, and leave the parent's child list by then, so they are not deleted
    // twice.
    strip->addWidget(&m_pCreatGroup);
    strip->addWidget(&m_pShowGroup);
    strip->setContentsMargins(0, 9, 13, 0);
    strip->setSpacing(0);
    m_bottomLay->addWidget(page, 0, 0, 8, 8);
    m_bottomLay->addLayout(strip, 0, 0, 1, 1);
    m_pCreatGroup.hide();
    m_pShowGroup.hide();
    page->hide();
}

void TabPageWidget::RaisePage(QWidget *page)
{
    page->show();
    page->raise();
}

// Runs in full even when the tab is already current, so the hint is sent again on a repeated
// click. For index 1, friends gets 9.png and the bottom line picture, while the others fall back
// to 3.png, 6.png and 7.png.
void TabPageWidget::SelectTab(int index)
{
    m_currentPage = index;
    for (int page = 0; page < 4; ++page) {
        m_buttons[page]->setStyleSheet(ButtonStyle(kTabs[page], page == index));
        m_lines[page]->setStyleSheet(
            page == index ? QStringLiteral("border-image:url(:/images/mainimage/tabBottomLine.png)")
                          : QStringLiteral("border-bottom:1px inset #e7e5e3;"));
    }
    const QString hint = SearchHint(index);
    if (m_mainWindow)
        m_mainWindow->SetSearchHint(hint);
    emit searchHintChanged(hint);
}

void TabPageWidget::goTottlePage()
{
    // Without a page the tab is still selected and its hint sent; only the raising is skipped.
    if (m_lotteryPage)
        RaisePage(m_lotteryPage);
    SelectTab(PageLottery);
}

void TabPageWidget::goFriendPage()
{
    if (m_friendPage)
        RaisePage(m_friendPage);
    SelectTab(PageFriends);
}

void TabPageWidget::goRoomPage()
{
    if (m_roomPage) {
        // Restores the fixed size, because setCreatRoomBtnHide drops the minimum to zero for its
        // animation.
        m_pCreatGroup.setFixedSize(kCreateWidth, kCreateHeight);
        RaisePage(m_roomPage);
        m_pShowGroup.hide();
        // Raising the page has just put it above the arrow, so the arrow is lifted back over it.
        m_pShowGroup.raise();
        if (!m_stripFolded)
            m_pCreatGroup.hide();
    }
    // The strip stays hidden whichever way the room page shows.
    if (m_roomTreeShown) {
        m_pCreatGroup.hide();
    } else {
        m_pShowGroup.hide();
        m_pCreatGroup.hide();
    }
    SelectTab(PageRooms);
}

void TabPageWidget::goSessionPage()
{
    if (!m_sessionPage) {
        qDebug() << "NearestSession is NULL";
        // Leaves before SelectTab, so the previous tab, its page and its hint stay in force,
        // unlike in the other three slots.
        return;
    }
    // Refreshes the list before the page comes forward; the tip call follows once the page is
    // shown.
    CallIfOffered(m_sessionPage, "RefreshNearestSession");
    RaisePage(m_sessionPage);
    CallIfOffered(m_sessionPage, "ShowNoSessionTip");
    SelectTab(PageSessions);
}

void TabPageWidget::ShowPage(int index)
{
    switch (index) {
    case PageLottery:
        goTottlePage();
        break;
    case PageFriends:
        goFriendPage();
        break;
    case PageRooms:
        goRoomPage();
        break;
    case PageSessions:
        goSessionPage();
        break;
    default:
        break;
    }
}

QString TabPageWidget::SearchHint(int index)
{
    switch (index) {
    case PageLottery:
        return QStringLiteral("[搜索：彩票]");
    case PageFriends:
        return QStringLiteral("[搜索：联系人]");
    case PageRooms:
        return QStringLiteral("[搜索：群组]");
    case PageSessions:
        return QStringLiteral("[搜索：最近会话]");
    default:
        return QString();
    }
}

QWidget *TabPageWidget::PageWidget(int index) const
{
    switch (index) {
    case PageLottery:
        return m_lotteryPage;
    case PageFriends:
        return m_friendPage;
    case PageRooms:
        return m_roomPage;
    case PageSessions:
        return m_sessionPage;
    default:
        return nullptr;
    }
}

void TabPageWidget::CreatRoom()
{
    if (OwnStatus() == kStatusOffline) {
        ShowSystemNotice(QStringLiteral("您处于离线状态，暂时不能创建群"), QStringLiteral("系统提示"), true);
        return;
    }
    if (!m_mainWindow)
        return;
    m_pCreatGroup.setText(QString());
    // An empty std::function would throw when called, and SetRoomWizard accepts one.
    if (m_roomWizard)
        m_roomWizard(m_mainWindow);
}

void TabPageWidget::ShowCreatRoomBtn(bool shown)
{
    // Remembered for goRoomPage, which repeats the same choice at each opening. The arrow is
    // touched only when shown is false; the create button is hidden either way.
    m_roomTreeShown = shown;
    if (shown) {
        m_pCreatGroup.hide();
    } else {
        m_pShowGroup.hide();
        m_pCreatGroup.hide();
    }
}

// Toggles despite its name: each call reverses m_stripFolded and starts a new animation in the
// matching direction.
void TabPageWidget::setCreatRoomBtnHide()
{
    // The fixed size set earlier would stop the button from shrinking. Only the minimum is lifted;
    // the maximum of 47 by 12 still caps what the animation can apply.
    m_pCreatGroup.setMinimumSize(0, 0);
    const QRect geometry = m_pCreatGroup.geometry();
    const int x = geometry.x();
    const int y = geometry.y();
    const int sx = m_pShowGroup.geometry().x();
    auto *animation = new QPropertyAnimation(&m_pCreatGroup, "geometry", this);
    animation->setDuration(kStripAnimationMs);
    connect(animation, &QPropertyAnimation::valueChanged, this, &TabPageWidget::showBtnFlash);
    if (!m_stripFolded) {
        // Slides right into the arrow.
        animation->setStartValue(QRect(QPoint(x, y), QPoint(x + 48, y + 16)));
        // A QRect made from two points includes both corners. With x = 200 and sx = 247, the start
        // spans 200 to 248, a width of 49, and the end runs from 252 to 251, a width of 0.
        animation->setEndValue(QRect(QPoint(sx + 5, y), QPoint(sx + 4, y + 16)));
        m_pCreatGroup.show();
        m_pCreatGroup.raise();
        m_stripFolded = true;
        m_pShowGroup.setStyleSheet(
            QStringLiteral("#pShowGroup{border-image: url(:/images/mainimage/room5.png);}"
                           "#pShowGroup:hover{border-image: url(:/images/mainimage/room4.png);}"));
    } else {
        // Unfolds leftwards from the arrow.
        m_pShowGroup.setStyleSheet(
            QStringLiteral("#pShowGroup{border-image: url(:/images/mainimage/room5.1.png);}"
                           "#pShowGroup:hover{border-image: url(:/images/mainimage/room4.1.png);}"));
        // Starts with width 0 at the arrow's left edge. The right edge stays at sx - 1 while the
        // left moves to sx - 49, giving a width of 49.
        animation->setStartValue(QRect(QPoint(sx, y), QPoint(sx - 1, y + 16)));
        animation->setEndValue(QRect(QPoint(sx - 49, y), QPoint(sx - 1, y + 16)));
        m_stripFolded = false;
        m_pCreatGroup.show();
        m_pCreatGroup.raise();
    }
    // The animation deletes itself when it stops, so no pointer to it is kept.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Runs at each animation step and judges the animated rectangle, not the button's real size.
// Folding from 49 to 0 in 100 ms, it hides the button after roughly 90 ms, when the width falls to
// 4 or less.
void TabPageWidget::showBtnFlash(QVariant value)
{
    if (value.toRect().width() < kStripMinWidth)
        m_pCreatGroup.hide();
}

bool TabPageWidget::eventFilter(QObject *watched, QEvent *event)
{
    for (QPushButton *button : m_buttons) {
        if (watched != button)
            continue;
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    // Enter and leave are only observed; the base class still decides whether the event is
    // consumed.
    return BaseDialog::eventFilter(watched, event);
}

void TabPageWidget::mouseMoveEvent(QMouseEvent *)
{
    // The tab bar is part of the main window: it is never dragged on its own.
}
