/*
 * Builds and runs the room settings window: a top area, three tabs and a stack of home, member and
 * settings pages. Room data is read from the main window's record and live member hash; requests
 * go out through m_bll, and changes come back through methods such as UpdateUserRole, which patch
 * the lists. The member list has an item per listed member but row widgets for a limited stretch,
 * rebuilt on scrolling, so rows are looked up by user id. Setting changes go to m_bll, and
 * SetUIClose sends them. Without a main window there is no m_bll, hence the many null checks.
 */
#include "csetroominfodlg.h"

#include "admindialogframe.h"
#include "caddroomusermanagerdlg.h"
#include "cheadpiclabel.h"
#include "cmodroominfodlg.h"
#include "cmylistwidgetitem.h"
#include "csetroommanagerlimitsdlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "promptguard.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/csetroominfobll.h"
#include "core/zqroombaseinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVector>

namespace {

// Role numbers as they stand in the member records and the room record. They are not ordered by
// rank: the plain member is 2, between the manager and the planner, so roles are compared for
// equality and not with less or greater.
constexpr int kRoleHost = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
constexpr int kRolePlanner = 3;
constexpr int kRolePromoter = 4;
constexpr int kNameWidth = 75;
constexpr int kRowWidth = 615;
constexpr int kRowHeight = 30;

// These six tables run in parallel: the index is the page number, used for the tab's text, its
// object names and the page in the stack. A new tab needs an entry in each of them, and the loops
// that count to 3 need the new number.
const char *const kTabNames[3] = {"labHomeName", "labMemberName", "labSettedName"};
const char *const kTabTexts[3] = {"首页", "成员", "设置"};
const char *const kTabArrows[3] = {"labHomeArrow", "labMemberArrow", "labSettedArrow"};
const char *const kTabButtons[3] = {"btnHome", "btnMenmber", "btnSetted"};
const char *const kTabWidgets[3] = {"HomeBtnWid", "MemberBtnWid", "SettedBtnWid"};
const char *const kTabLayouts[3] = {"gHomeLay", "gMemberLay", "gSettedLay"};

// Builds the whole sheet of one tab label, with a darker blue for the current page. The label's
// object name is the selector, so a label renamed without kTabNames would lose its colours.
QString TabStyle(int tab, bool current)
{
    return QStringLiteral("#%1{background-color:%2;font: 12px \"宋体\";color:#ffffff;}")
        .arg(QLatin1String(kTabNames[tab]), current ? QStringLiteral("#4b92c8") : QStringLiteral("#69a3d0"));
}

using AdminDialogFrame::Named;
using AdminDialogFrame::NewLabel;

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, int width, int height)
{
    // A width or height of 0 means no fixed size, which leaves the button to its layout; the
    // column headers of the member page use this. Without a focus policy a click does not take the
    // keyboard focus from the widget that has it.
    auto *button = Named(new QPushButton(text, parent), name);
    if (width > 0 && height > 0)
        button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Makes a list for display only: no selection, no editing, no focus and no horizontal scroll bar.
// The two home page lists use it; the member list sets its own flags because it needs a current
// item for card editing.
void PlainList(QListWidget *list)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

/** The part of a last-speaking time before its first blank (the date). */
QString LastSpeakDate(const QString &text)
{
    return text.isEmpty() ? QString() : text.section(QLatin1Char(' '), 0, 0);
}

/** Runs @p dialog through the room window's prompt runner, recorded under @p kind; deletes what is left. */
template <typename Dialog> void RunRecorded(ZqBrimle::MainWindow &window, int kind, Dialog *created)
{
    // The dialog may delete itself while it runs, for example when it is set to delete on close.
    // The QPointer turns null in that case, and everything after RunDialog depends on that check.
    QPointer<Dialog> dialog = created;
    window.InsertOpenDlg(kind, dialog);
    window.Prompts().RunDialog(*dialog);
    if (!dialog)
        return;
    // Another dialog may have been recorded under the same kind while this one ran, so the record
    // is removed only if it still points here. It goes before the delete, so that no pointer to a
    // destroyed dialog stays in it.
    if (window.OpenDlg(kind) == dialog)
        window.RemoveOpenDlg(kind);
    delete dialog.data();
}

} // namespace

// ---- construction -----------------------------------------------------------

CSetRoomInfoDlg::CSetRoomInfoDlg(int mode, QWidget *parent) : CBaseDlg(parent), m_mode(mode)
{
    // The order of the steps matters. InitAllVariable comes first because the later steps read
    // m_bll, and InitUI must have made the widgets before any of them is filled. ConnectSignals
    // comes last, so that the filling of the combo box, the page change and the checked buttons do
    // not run the slots wired there.
    setObjectName(QStringLiteral("CSetRoomInfoDlg"));
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    // Prompts run through the main window's runner when there is one, otherwise through the shared
    // default runner, so m_prompts can be used without a null check.
    m_prompts = window ? &window->Prompts() : &DialogPromptRunner::Instance();
    InitAllVariable();
    InitUI();
    if (m_bll) {
        UpdateHomePageInfo();
        m_form.PageStackWid->setCurrentIndex(m_bll->StartPage());
        SetBrimmleIcon();
    }
    UpdateSettedPage();
    if (m_bll)
        SetManagerNumText(m_bll->ManagerCount());
    ApplyDialogMode();
    setWindowTitle(QStringLiteral("群设置"));
    ConnectSignals();
}

CSetRoomInfoDlg::~CSetRoomInfoDlg()
{
    // The view is detached first, so that the teardown below runs with m_bll already cut off from
    // the dialog. The lists are cleared here and not left to Qt, because the rows must pass
    // through DropRow while their items and the widgets in m_form still exist.
    if (m_bll)
        m_bll->DetachView();
    ClearHomeLists();
    ClearMemberList();
    if (m_waitMovie) {
        m_waitMovie->stop();
        delete m_waitMovie;
        m_waitMovie = nullptr;
    }
    // Answers and notices after the close must not reach a dialog that is gone.
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow)
        if (window->OpenDlg(ZqBrimle::MainWindow::kDlgRoomInfo) == this)
            window->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgRoomInfo);
}

// Creates m_bll only when there is a main window, since it works on that window's room record.
// Otherwise a warning is logged and the dialog still opens, with the parts that need m_bll left
// unfilled.
void CSetRoomInfoDlg::InitAllVariable()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (window)
        m_bll = new CSetRoomInfoBll(window->RoomRecord(), this, {BrimleMsgHandle::Instance()},
                                    FunctionModuleTimings{100, 1}, this);
    else
        qWarning().noquote() << "CSetRoomInfoBll Init Fail";
}

// Gives the main window's own hash and not a copy, so a second call after a prompt shows who has
// left meanwhile. The static empty hash stands in when there is no window and keeps the returned
// reference valid. Iterators into it must not be kept across anything that can change the members.
const QHash<QString, CRoomUserBaseInfo> &CSetRoomInfoDlg::Members() const
{
    static const QHash<QString, CRoomUserBaseInfo> none;
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    return window ? *window->GetRoomUserHash() : none;
}

// Falls back to the plain member role without a main window, the role for which ApplyDialogMode
// hides the management buttons.
int CSetRoomInfoDlg::OwnRoleInRoom() const
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    return window ? window->RoomRecord().GetUserRole() : kRoleMember;
}

void CSetRoomInfoDlg::InitUI()
{
    setAttribute(Qt::WA_TranslucentBackground);
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    setWindowIcon(QIcon(CHeadPicLabel::RoomHeadPicPath(window ? window->RoomRecord().GetRoomHeadPic() : 1)));
    // The dialog destroys itself on close, so it has to be created with new, and a caller that
    // keeps a pointer needs a QPointer or must drop it on close.
    setAttribute(Qt::WA_DeleteOnClose);
    LoadStyleSheet(QStringLiteral(":/qss/SetRoomInfoDlg.qss"));
    setContentsMargins(1, 0, 1, 1);
    setFixedSize(kWidth, kHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    m_form.topWid = Named(new QWidget(this), "topWid");
    m_form.topWid->setFixedHeight(113);
    layout->addWidget(m_form.topWid);
    auto *tabs = Named(new QWidget(this), "btnWid");
    tabs->setFixedHeight(30);
    layout->addWidget(tabs);
    m_form.PageStackWid = Named(new QStackedWidget(this), "PageStackWid");
    layout->addWidget(m_form.PageStackWid);

    InitTopWidget(m_form.topWid);
    InitPageButtons(tabs);
    // The order of these three calls sets the page indexes. GotoHomePage, GotoMemberPage and
    // GotoSettedPage select by kHomePage, kMemberPage and kSettedPage, which must match it.
    m_form.PageStackWid->addWidget(InitHomePage());
    m_form.PageStackWid->addWidget(InitMemberPage());
    m_form.PageStackWid->addWidget(InitSettedPage());
}

void CSetRoomInfoDlg::InitTopWidget(QWidget *top)
{
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(16, 0, 0, 0);
    auto *hRoomPicLay = Named(new QHBoxLayout, "hRoomPicLay");
    m_form.labRoomPic = NewLabel(top, "labRoomPic");
    m_form.labRoomPic->setFixedSize(80, 80);
    m_form.labRoomPic->hide();
    // The visible room picture is this CHeadPicLabel, filled later by SetBrimmleIcon. The plain
    // label beside it in the same row stays hidden and takes no room in the layout.
    m_roomPic = Named(new CHeadPicLabel(this, 1), "labRoomPic");
    m_roomPic->setFixedSize(80, 80);
    hRoomPicLay->addWidget(m_roomPic);
    hRoomPicLay->addWidget(m_form.labRoomPic);
    row->addLayout(hRoomPicLay);
    row->addSpacing(14);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addStretch();
    auto *nameRow = new QHBoxLayout;
    m_form.labRoomName = NewLabel(top, "labRoomName");
    m_form.labRoomLevel = NewLabel(top, "labRoomLevel");
    m_form.labRoomLevel->setFixedSize(25, 12);
    m_form.labRoomLevel->hide();
    nameRow->addWidget(m_form.labRoomName);
    nameRow->addWidget(m_form.labRoomLevel);
    nameRow->addStretch();
    texts->addLayout(nameRow);
    m_form.labRoomId = NewLabel(top, "labRoomId");
    m_form.labRoomLotteryType = NewLabel(top, "labRoomLotteryType");
    m_form.labRoomPeople = NewLabel(top, "labRoomPeople");
    texts->addWidget(m_form.labRoomId);
    texts->addWidget(m_form.labRoomLotteryType);
    texts->addWidget(m_form.labRoomPeople);
    texts->addStretch();
    row->addLayout(texts, 1);

    auto *line = Named(new QFrame(top), "line");
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    auto *right = new QVBoxLayout;
    auto *windowButtons = new QHBoxLayout;
    windowButtons->setSpacing(0);
    windowButtons->addStretch();
    m_form.btnMin = NewButton(top, "btnMin", QString(), 31, 31);
    m_form.btnExit = NewButton(top, "btnExit", QString(), 31, 31);
    windowButtons->addWidget(m_form.btnMin);
    windowButtons->addWidget(m_form.btnExit);
    right->addLayout(windowButtons);
    right->addStretch();
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 20, 12);
    m_form.btnShareRoom = NewButton(top, "btnShareRoom", QStringLiteral("分享该群"), 96, 34);
    m_form.btnShareRoom->hide();
    m_form.btnAlterRoomInfo = NewButton(top, "btnAlterRoomInfo", QStringLiteral("修改资料"), 96, 34);
    actions->addWidget(m_form.btnShareRoom);
    actions->addWidget(line);
    actions->addWidget(m_form.btnAlterRoomInfo);
    right->addLayout(actions);
    row->addLayout(right);
}

void CSetRoomInfoDlg::InitPageButtons(QWidget *tabs)
{
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Addresses of the three form fields, so that the loop can store each holder in its own field.
    // ApplyDialogMode later hides whole tabs through these fields.
    QWidget **holders[3] = {&m_form.HomeBtnWid, &m_form.MemberBtnWid, &m_form.SettedBtnWid};
    for (int tab = 0; tab < 3; ++tab) {
        QWidget *holder = Named(new QWidget(tabs), kTabWidgets[tab]);
        *holders[tab] = holder;
        auto *grid = Named(new QGridLayout(holder), kTabLayouts[tab]);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        QLabel *name = NewLabel(holder, kTabNames[tab], QString::fromUtf8(kTabTexts[tab]));
        name->setFixedSize(81, 30);
        name->setAlignment(Qt::AlignCenter);
        QLabel *arrow = NewLabel(holder, kTabArrows[tab]);
        arrow->setFixedSize(7, 4);
        QPushButton *button = NewButton(holder, kTabButtons[tab], QString(), 81, 30);
        // Name and button both span the full 5 by 5 grid and so lie on top of each other, with the
        // button above because it was created last: it takes the clicks while the label carries
        // the text. The arrow has the cell in row 4, column 2, the middle of the bottom row.
        grid->addWidget(name, 0, 0, 5, 5);
        grid->addWidget(arrow, 4, 2, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(button, 0, 0, 5, 5);
        m_form.tabNames[tab] = name;
        m_form.tabArrows[tab] = arrow;
        m_form.tabButtons[tab] = button;
        row->addWidget(holder);
    }
    row->addStretch();
    // Gives the tabs their first colours and hides the arrows of the other two pages. It touches
    // only the tab widgets, so it can run before the stack has any page.
    SetPageBtnState(kHomePage);
}

QWidget *CSetRoomInfoDlg::InitHomePage()
{
    auto *page = Named(new QWidget(this), "HomePage");
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(20, 15, 10, 15);
    auto *left = new QVBoxLayout;
    left->addWidget(NewLabel(page, "labRoomIntro", QStringLiteral("群介绍")));
    m_form.plainTextEdit = Named(new QPlainTextEdit(page), "plainTextEdit");
    m_form.plainTextEdit->setReadOnly(true);
    m_form.plainTextEdit->setContextMenuPolicy(Qt::NoContextMenu);
    left->addWidget(m_form.plainTextEdit);
    row->addLayout(left, 1);
    auto *labLine = NewLabel(page, "labLine");
    labLine->setFixedWidth(2);
    row->addWidget(labLine);

    auto *right = Named(new QWidget(page), "HomeRightWId");
    right->setFixedWidth(160);
    auto *lists = new QVBoxLayout(right);
    lists->setContentsMargins(0, 0, 0, 0);
    // Heading and list share one holder widget, for the host here and for the managers below.
    // LoadHomeManagerLists hides or shows the holder, so a heading never stands over a list that
    // was left empty there.
    m_form.MasterWid = Named(new QWidget(right), "MasterWid");
    auto *master = new QVBoxLayout(m_form.MasterWid);
    master->setContentsMargins(0, 0, 0, 0);
    master->addWidget(NewLabel(m_form.MasterWid, "labMaster", QStringLiteral("群主")));
    m_form.lstMasterWid = Named(new QListWidget(m_form.MasterWid), "lstMasterWid");
    // Exactly one row of kRowHeight, since the list is meant for a single host.
    m_form.lstMasterWid->setFixedHeight(30);
    PlainList(m_form.lstMasterWid);
    master->addWidget(m_form.lstMasterWid);
    lists->addWidget(m_form.MasterWid);
    m_form.AdminWid = Named(new QWidget(right), "AdminWid");
    auto *admin = new QVBoxLayout(m_form.AdminWid);
    admin->setContentsMargins(0, 0, 0, 0);
    admin->addWidget(NewLabel(m_form.AdminWid, "labAdmin", QStringLiteral("管理员")));
    m_form.lstAdminWid = Named(new QListWidget(m_form.AdminWid), "lstAdminWid");
    PlainList(m_form.lstAdminWid);
    admin->addWidget(m_form.lstAdminWid);
    lists->addWidget(m_form.AdminWid);
    lists->addStretch();
    row->addWidget(right);
    return page;
}

QWidget *CSetRoomInfoDlg::InitMemberPage()
{
    auto *page = Named(new QWidget(this), "MemberPage");
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);

    auto *top = Named(new QWidget(page), "MemTopWid");
    top->setFixedHeight(37);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(10, 0, 10, 0);
    // Fixed widths keep the permissions button in one place whatever the fonts.
    QLabel *managerName = NewLabel(top, "labManagerName", QStringLiteral("管理团队："));
    managerName->setFixedWidth(70);
    topRow->addWidget(managerName);
    m_form.labManagerNum = NewLabel(top, "labManagerNum");
    m_form.labManagerNum->setFixedWidth(50);
    topRow->addWidget(m_form.labManagerNum);
    m_form.btnPeopleLimitsSet = NewButton(top, "btnPeopleLimitsSet", QStringLiteral("权限设置"), 50, 27);
    topRow->addWidget(m_form.btnPeopleLimitsSet);
    topRow->addStretch();
    m_form.btnAlterRoomNickName =
        NewButton(top, "btnAlterRoomNickName", QStringLiteral("修改我的群名片"), 96, 27);
    m_form.btnAddMemJionRoom = NewButton(top, "btnAddMemJionRoom", QStringLiteral("邀请好友入群"), 96, 27);
    topRow->addWidget(m_form.btnAlterRoomNickName);
    topRow->addWidget(m_form.btnAddMemJionRoom);
    column->addWidget(top);

    auto *titles = Named(new QWidget(page), "MemsTitleBtnWid");
    titles->setFixedHeight(30);
    auto *titleRow = new QHBoxLayout(titles);
    titleRow->setContentsMargins(10, 0, 10, 0);
    m_form.cmbMemLst = Named(new QComboBox(titles), "cmbMemLst");
    // The order is a contract with SetCurShowMembers, which gets the index: 0 is everyone, 1 the
    // planners, 2 the managers and 3 the promoters. Inserting an entry in the middle would shift
    // the filters.
    m_form.cmbMemLst->addItems({QStringLiteral("全部"), QStringLiteral("计划员"), QStringLiteral("管理员"),
                                QStringLiteral("推广员")});
    // A view does not take ownership of its delegate, so the combo box is made its parent and
    // deletes it.
    m_form.cmbMemLst->setItemDelegate(new CFouceDelegate(m_form.cmbMemLst));
    m_form.btnRoomLimitSet = NewButton(titles, "btnRoomLimitSet", QString(), 12, 13);
    m_form.btnRoomLimitSet->hide();
    m_form.btnMemPeopele = NewButton(titles, "btnMemPeopele", QStringLiteral("成员"), 0, 0);
    m_form.btnRoomNickName = NewButton(titles, "btnRoomNickName", QStringLiteral("群名片"), 0, 0);
    auto *level = NewButton(titles, "btnLevel", QStringLiteral("等级"), 0, 0);
    level->hide();
    auto *activity = NewButton(titles, "btnActiveDegree", QStringLiteral("活跃度"), 0, 0);
    activity->hide();
    m_form.btnLastSpeekTime = NewButton(titles, "btnLastSpeekTime", QStringLiteral("最后发言"), 0, 0);
    titleRow->addWidget(m_form.cmbMemLst);
    titleRow->addWidget(m_form.btnRoomLimitSet);
    titleRow->addWidget(m_form.btnMemPeopele);
    titleRow->addWidget(m_form.btnRoomNickName);
    titleRow->addWidget(level);
    titleRow->addWidget(activity);
    titleRow->addWidget(m_form.btnLastSpeekTime);
    titleRow->addStretch();
    column->addWidget(titles);
    // These header buttons are connected here because two of them are local variables that
    // ConnectSignals cannot reach.
    for (QPushButton *header :
         {m_form.btnMemPeopele, m_form.btnRoomNickName, level, activity, m_form.btnLastSpeekTime})
        connect(header, &QPushButton::clicked, this, &CSetRoomInfoDlg::SortMembers);

    m_form.listWidget = Named(new QListWidget(page), "listWidget");
    // Room for nine rows of kRowHeight: 9 x 30 = 270. UpdateCurLstShowUsers relies on the same
    // nine to tell whether the list can scroll, so the two numbers must change together.
    m_form.listWidget->setFixedHeight(270);
    m_form.listWidget->setFrameShape(QFrame::NoFrame);
    m_form.listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_form.listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_form.listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_form.listWidget->setFocusPolicy(Qt::NoFocus);
    m_form.listWidget->setAlternatingRowColors(true);
    m_form.listWidget->setMouseTracking(true);
    m_form.listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form.listWidget->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The waiting picture takes the list's place in the column: StartWaitingAnimation shows it and
    // hides the list, and StopWaitingAnimation swaps them back.
    m_form.labWait = NewLabel(page, "labWait");
    m_form.labWait->hide();
    column->addWidget(m_form.listWidget);
    column->addWidget(m_form.labWait);
    column->addStretch();
    return page;
}

QWidget *CSetRoomInfoDlg::InitSettedPage()
{
    auto *page = Named(new QWidget(this), "SettedPage");
    auto *column = Named(new QVBoxLayout(page), "vSettedLay");
    column->setContentsMargins(31, 19, 0, 22);
    const auto radio = [](QWidget *parent, const char *name, const char *text) {
        return Named(new QRadioButton(QString::fromUtf8(text), parent), name);
    };

    // Each of the two rules exists twice: as a group of radio buttons to change it, and as one
    // line of text to read it. UpdateSettedPage shows one form or the other by the user's role, so
    // a new rule needs both. Radio buttons exclude each other within one parent widget, which is
    // why each group has a holder of its own.
    m_form.IdentityWid = Named(new QWidget(page), "IdentityWid");
    auto *identity = new QVBoxLayout(m_form.IdentityWid);
    identity->addWidget(NewLabel(m_form.IdentityWid, "labIdentityChecked", QStringLiteral("身份验证")));
    m_form.rabBtnAll = radio(m_form.IdentityWid, "rabBtnAll", "允许任何人加入群");
    m_form.rabBtnChecked = radio(m_form.IdentityWid, "rabBtnChecked", "需要验证身份才能加入群");
    m_form.rabBtnNever = radio(m_form.IdentityWid, "rabBtnNever", "不允许任何人加入群");
    for (QRadioButton *button : {m_form.rabBtnAll, m_form.rabBtnChecked, m_form.rabBtnNever})
        identity->addWidget(button);
    column->addWidget(m_form.IdentityWid);

    m_form.IdentityWid_I = Named(new QWidget(page), "IdentityWid_I");
    auto *hIdentityLay = Named(new QHBoxLayout(m_form.IdentityWid_I), "hIdentityLay");
    hIdentityLay->setSpacing(5);
    hIdentityLay->setContentsMargins(0, 0, 0, 29);
    hIdentityLay->addWidget(NewLabel(m_form.IdentityWid_I, "labIdentityName", QStringLiteral("身份验证：")));
    m_form.labIdentityText = NewLabel(m_form.IdentityWid_I, "labIdentityText");
    hIdentityLay->addWidget(m_form.labIdentityText);
    hIdentityLay->addStretch();
    m_form.IdentityWid_I->hide();
    column->addWidget(m_form.IdentityWid_I);

    m_form.LimitWid = Named(new QWidget(page), "LimitWid");
    auto *hLimitLay = Named(new QHBoxLayout(m_form.LimitWid), "hLimitLay");
    hLimitLay->setSpacing(5);
    hLimitLay->addWidget(NewLabel(m_form.LimitWid, "labLimitName", QStringLiteral("访问权限：")));
    m_form.labLimitText = NewLabel(m_form.LimitWid, "labLimitText");
    hLimitLay->addWidget(m_form.labLimitText);
    hLimitLay->addStretch();
    m_form.LimitWid->hide();
    column->addWidget(m_form.LimitWid);

    m_form.VisitLimitWid = Named(new QWidget(page), "VisitLimitWid");
    auto *visit = new QVBoxLayout(m_form.VisitLimitWid);
    visit->addWidget(NewLabel(m_form.VisitLimitWid, "labVisitLimit", QStringLiteral("访问权限")));
    visit->addWidget(
        NewLabel(m_form.VisitLimitWid, "labPromat", QStringLiteral("请选择非群成员在该群聊窗口的权限")));
    // The texts follow the server's meaning of the values: 1 may enter, 2 may enter and speak.
    m_form.rabBtnUnAllowEnter = radio(m_form.VisitLimitWid, "rabBtnUnAllowEnter", "不能进入");
    m_form.rabBtnEnterAndNoSay = radio(m_form.VisitLimitWid, "rabBtnEnterAndNoSay", "可以进去但不能发言");
    m_form.rabBtnEnterAndSay = radio(m_form.VisitLimitWid, "rabBtnEnterAndSay", "可以进入并可以发言");
    for (QRadioButton *button :
         {m_form.rabBtnUnAllowEnter, m_form.rabBtnEnterAndNoSay, m_form.rabBtnEnterAndSay})
        visit->addWidget(button);
    column->addWidget(m_form.VisitLimitWid);

    auto *alter = Named(new QWidget(page), "AlterRoomInfoWid");
    auto *alterColumn = new QVBoxLayout(alter);
    alterColumn->addWidget(NewLabel(alter, "labAlterRoomInfo", QStringLiteral("群资料修改")));
    m_form.rabBtnAlterOwnNickName =
        Named(new QCheckBox(QStringLiteral("不允许别人修改我的群名片"), alter), "rabBtnAlterOwnNickName");
    alterColumn->addWidget(m_form.rabBtnAlterOwnNickName);
    column->addWidget(alter);
    column->addStretch();
    return page;
}

// The radio buttons and the check box are wired through clicked and not toggled. Only the user's
// action then reaches m_bll, while setChecked in UpdateSettedPage changes the picture without
// sending the value back.
void CSetRoomInfoDlg::ConnectSignals()
{
    connect(m_form.tabButtons[kHomePage], &QPushButton::clicked, this, &CSetRoomInfoDlg::GotoHomePage);
    connect(m_form.tabButtons[kMemberPage], &QPushButton::clicked, this, &CSetRoomInfoDlg::GotoMemberPage);
    connect(m_form.tabButtons[kSettedPage], &QPushButton::clicked, this, &CSetRoomInfoDlg::GotoSettedPage);
    connect(m_form.btnMin, &QPushButton::clicked, this, &CSetRoomInfoDlg::SetUIMin);
    connect(m_form.btnExit, &QPushButton::clicked, this, &CSetRoomInfoDlg::SetUIClose);
    connect(m_form.btnShareRoom, &QPushButton::clicked, this, &CSetRoomInfoDlg::ShareRoom);
    connect(m_form.btnAlterRoomInfo, &QPushButton::clicked, this, &CSetRoomInfoDlg::AlterRoomInfo);
    // member page
    connect(m_form.btnPeopleLimitsSet, &QPushButton::clicked, this, &CSetRoomInfoDlg::SetRoomLimit);
    connect(m_form.btnRoomLimitSet, &QPushButton::clicked, this, &CSetRoomInfoDlg::SetRoomLimit);
    connect(m_form.btnAlterRoomNickName, &QPushButton::clicked, this, &CSetRoomInfoDlg::AlterRoomNickName);
    connect(m_form.btnAddMemJionRoom, &QPushButton::clicked, this, &CSetRoomInfoDlg::AddMemberJionRoom);
    connect(m_form.cmbMemLst, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSetRoomInfoDlg::SetCurShowMembers);
    // With the list's scrolling by item, the value of the scroll bar is the index of the first
    // visible item, which is what UpdateCurLstShowUsers takes as its argument.
    connect(m_form.listWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CSetRoomInfoDlg::UpdateCurLstShowUsers);
    connect(m_form.listWidget, &QListWidget::currentItemChanged, this,
            &CSetRoomInfoDlg::ItemChangeUserCardEditFinsh);
    // settings page
    connect(m_form.rabBtnAll, &QRadioButton::clicked, this, &CSetRoomInfoDlg::SetIdentityChecked_All);
    connect(m_form.rabBtnChecked, &QRadioButton::clicked, this, &CSetRoomInfoDlg::SetIdentityChecked_Checked);
    connect(m_form.rabBtnNever, &QRadioButton::clicked, this, &CSetRoomInfoDlg::SetIdentityChecked_Never);
    connect(m_form.rabBtnUnAllowEnter, &QRadioButton::clicked, this,
            &CSetRoomInfoDlg::SetVisitLimit_UnAllowEnter);
    connect(m_form.rabBtnEnterAndNoSay, &QRadioButton::clicked, this,
            &CSetRoomInfoDlg::SetVisitLimit_EnterAndNoSay);
    connect(m_form.rabBtnEnterAndSay, &QRadioButton::clicked, this,
            &CSetRoomInfoDlg::SetVisitLimit_EnterAndSay);
    connect(m_form.rabBtnAlterOwnNickName, &QCheckBox::clicked, this,
            &CSetRoomInfoDlg::SetAlterRoomInfoState);
}

// Adapts the finished window to its purpose, then to the user's role. Mode 0 leaves only the home
// tab, mode 1 is the hand-over of the room, where NewMemberRow also makes another type of row, and
// mode 2 starts on the member page. The role step comes on top of each mode and takes further
// buttons from a plain member.
void CSetRoomInfoDlg::ApplyDialogMode()
{
    if (m_mode == 0) {
        m_form.btnShareRoom->hide();
        m_form.btnAlterRoomInfo->hide();
        m_form.SettedBtnWid->hide();
        m_form.MemberBtnWid->hide();
    } else if (m_mode == 1) {
        m_form.btnPeopleLimitsSet->hide();
        m_form.btnAlterRoomNickName->hide();
        m_form.btnAddMemJionRoom->hide();
        m_form.btnLastSpeekTime->hide();
    } else if (m_mode == 2) {
        GotoMemberPage();
    }
    const int role = OwnRoleInRoom();
    if (role == kRoleMember) {
        m_form.btnPeopleLimitsSet->hide();
        m_form.btnAddMemJionRoom->hide();
    }
    UpdateAlterInfoBtn(role);
}

int CSetRoomInfoDlg::CurrentPage() const
{
    return m_form.PageStackWid->currentIndex();
}

// ---- top area and pages -----------------------------------------------------

void CSetRoomInfoDlg::UpdateHomePageInfo()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!m_bll || !window)
        return;
    const ZqRoomBaseInfo &info = window->RoomRecord();
    m_form.labRoomName->setText(info.GetRoomName());
    // A badge number of 0 means there is none, and the room id is shown instead. With badge 88 and
    // id 512 the label reads 88; with badge 0 it reads 512.
    const int shownId = info.GetRoomBadgeNumber() != 0 ? info.GetRoomBadgeNumber() : info.GetRoomId();
    m_form.labRoomId->setText(QString::number(shownId));
    m_form.labRoomLevel->setStyleSheet(
        QStringLiteral("border-image: url(:/image/SetRoomInfoDlgImage/level.png);"));
    m_form.labRoomLotteryType->setText(CSetRoomInfoBll::RoomTypeText(info.GetRoomType()));
    m_form.plainTextEdit->setPlainText(info.GetRoomPubNote());
}

void CSetRoomInfoDlg::SetBrimmleIcon()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!m_roomPic) {
        qWarning().noquote() << "RoomIconPrt is null";
        return;
    }
    if (window)
        m_roomPic->SetRoomHeadPic(window->RoomRecord().GetRoomHeadPic(), 80, 80,
                                  QColor(QStringLiteral("#ffffff")), 2);
}

// Resets all three tabs before marking one, so the caller need not know which was current. A page
// outside 0 to 2 leaves no tab marked. The arrow must be raised because the tab's button covers
// the same cells.
void CSetRoomInfoDlg::SetPageBtnState(int page)
{
    for (int tab = 0; tab < 3; ++tab) {
        m_form.tabNames[tab]->setStyleSheet(TabStyle(tab, false));
        m_form.tabArrows[tab]->hide();
    }
    if (page < 0 || page > 2)
        return;
    m_form.tabNames[page]->setStyleSheet(TabStyle(page, true));
    m_form.tabArrows[page]->show();
    m_form.tabArrows[page]->raise();
}

// Reads the room note again and rebuilds the host and manager lists on each visit, so changes in
// the record since the last one appear.
void CSetRoomInfoDlg::GotoHomePage()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (window)
        m_form.plainTextEdit->setPlainText(window->RoomRecord().GetRoomPubNote());
    m_form.PageStackWid->setCurrentIndex(kHomePage);
    SetPageBtnState(kHomePage);
    LoadHomeManagerLists();
}

void CSetRoomInfoDlg::GotoMemberPage()
{
    m_form.PageStackWid->setCurrentIndex(kMemberPage);
    SetPageBtnState(kMemberPage);
    // A filled list is kept as it is, with its filter and scroll position. Loading is needed only
    // when the list is empty.
    if (m_form.listWidget->count() != 0)
        return;
    StartWaitingAnimation();
    if (m_bll)
        LoadMemberList(m_bll->OwnRole(), true);
}

void CSetRoomInfoDlg::GotoSettedPage()
{
    m_form.PageStackWid->setCurrentIndex(kSettedPage);
    SetPageBtnState(kSettedPage);
}

void CSetRoomInfoDlg::SetUIMin()
{
    showMinimized();
}

void CSetRoomInfoDlg::ShareRoom() {}

void CSetRoomInfoDlg::SortMembers() {}

// ---- home page --------------------------------------------------------------

void CSetRoomInfoDlg::ClearHomeLists()
{
    ClearItemWidgetValue(m_homeRows.values());
    m_homeRows.clear();
    m_form.lstMasterWid->clear();
    m_form.lstAdminWid->clear();
}

// Links three things: the item in the list, the row widget on it, and the entry in m_homeRows
// under the user id. An id that already has a row would have its entry overwritten and the old row
// forgotten, so callers clear the lists or look the id up first.
CMyListWidgetItem *CSetRoomInfoDlg::NewHomeRow(QListWidget *list, const CRoomUserBaseInfo &member)
{
    auto *row = new CMyListWidgetItem(5, this);
    row->SetPromptRunner(m_prompts);
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(list->width(), kRowHeight));
    item->setData(CMyListWidgetItem::kDataUserId, member.userId);
    list->setItemWidget(item, row);
    row->SetListItem(item);
    m_homeRows.insert(member.userId, row);
    return row;
}

void CSetRoomInfoDlg::FillHomeRow(CMyListWidgetItem *row, const CRoomUserBaseInfo &member)
{
    row->SetUserHeadPic(member.headPic, 20, 20, QColor(QStringLiteral("#ffffff")), 1, 1);
    row->SetNameText(member.DisplayName(), kNameWidth);
    row->update();
}

// Builds both lists from nothing: the holders start hidden, and each appears with its first
// member. Role 0 goes to the host list, roles 1, 3 and 4 go to the manager list, and plain members
// and unknown roles are left out.
void CSetRoomInfoDlg::LoadHomeManagerLists()
{
    if (!m_bll)
        return;
    m_form.AdminWid->hide();
    m_form.MasterWid->hide();
    ClearHomeLists();
    const QHash<QString, CRoomUserBaseInfo> &members = Members();
    if (members.isEmpty()) {
        m_form.AdminWid->hide();
        m_form.MasterWid->hide();
        return;
    }
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const CRoomUserBaseInfo &member = it.value();
        if (member.role == kRoleMember)
            continue;
        QListWidget *list = nullptr;
        if (member.role == kRoleHost) {
            list = m_form.lstMasterWid;
            m_form.MasterWid->show();
        } else if (member.role == kRoleManager || member.role == kRolePlanner ||
                   member.role == kRolePromoter) {
            list = m_form.lstAdminWid;
            m_form.AdminWid->show();
        } else {
            continue;
        }
        FillHomeRow(NewHomeRow(list, member), member);
    }
}

void CSetRoomInfoDlg::RemovHomePageSpecificUser(const QString &id)
{
    const auto found = m_homeRows.find(id);
    if (found == m_homeRows.end()) {
        qWarning().noquote() << id + QStringLiteral(" User Is No Exist");
        return;
    }
    CMyListWidgetItem *row = found.value();
    if (!row) {
        qWarning().noquote() << "pItem is nullptr";
        return;
    }
    QListWidgetItem *item = row->GetListItem();
    if (!item) {
        qWarning().noquote() << "pLstItem is nullptr";
        return;
    }
    // The row is cut from its item before the item is deleted, since a row still busy in a prompt
    // may live on after Retire and must not follow a dead pointer.
    row->SetListItem(nullptr);
    delete item;
    row->disconnect();
    PromptGuard::Retire(row);
    m_homeRows.erase(found);
}

// Patches the manager list after a role change without rebuilding it. Someone who became a plain
// member loses the row, and the heading goes with the last one. For other roles the data comes
// from the member hash, so an id that is not in it changes nothing. An existing row is filled
// again in the list where it stands.
void CSetRoomInfoDlg::UpdateHomeAdminUser(const QString &id, int role)
{
    if (!m_bll)
        return;
    if (role == kRoleMember) {
        RemovHomePageSpecificUser(id);
        if (m_form.lstAdminWid->count() == 0)
            m_form.AdminWid->hide();
        return;
    }
    const QHash<QString, CRoomUserBaseInfo> &members = Members();
    const auto member = members.constFind(id);
    if (member == members.cend())
        return;
    CMyListWidgetItem *row = m_homeRows.value(id);
    if (!row) {
        row = NewHomeRow(m_form.lstAdminWid, member.value());
        m_form.AdminWid->show();
    }
    FillHomeRow(row, member.value());
}

// ---- member page ------------------------------------------------------------

QString CSetRoomInfoDlg::MemberSortKey(int state, int role)
{
    // Twenty keys made once and shared: a list of many members copies a key per item, it makes none.
    static const QVector<QString> keys = [] {
        QVector<QString> all;
        for (const char first : {'A', 'B', 'C', 'D'})
            for (const char second : {'A', 'B', 'C', 'D', 'E'})
                all << QString(QLatin1Char(first)) + QLatin1Char(second);
        return all;
    }();
    int first = 3;
    if (state == 0)
        first = 0;
    else if (state == 3)
        first = 1;
    else if (state == 1 || state == 2)
        first = 2;
    int second = 4;
    switch (role) {
    case kRoleHost:
        second = 0;
        break;
    case kRoleManager:
        second = 1;
        break;
    case kRolePlanner:
        second = 2;
        break;
    case kRolePromoter:
        second = 3;
        break;
    default:
        break;
    }
    return keys.at(first * 5 + second);
}

CMyListWidgetItem *CSetRoomInfoDlg::NewMemberRow(QListWidgetItem *item)
{
    // Mode 1 makes rows of type 6, which can only ask for the transfer of the room. Other modes
    // make type 0, with the card, info, removal and role actions. The item must be in the list
    // already, because setItemWidget works on the item's place there.
    const int type = m_mode == 1 ? 6 : 0;
    // The dialog's sheet holds the rules of the rows' parts: a row with sheets of its own would have them
    // parsed, and all its parts polished again, each time the list takes it in. The row is made without a
    // parent and goes into the list (which the dialog owns) at once: parts made under the dialog would ask
    // its sheet for their layout margins one by one before they even have their names.
    auto *row = new CMyListWidgetItem(type, nullptr, false);
    row->setObjectName(QLatin1String(kMemberRowName));
    row->SetPromptRunner(m_prompts);
    if (type == 6) {
        connect(row, &CMyListWidgetItem::TranfeCurRoomItemPrt, this, &CSetRoomInfoDlg::TranCurRoomItemPrt);
    } else {
        connect(row, &CMyListWidgetItem::AlterCardSelItemPrt, this, &CSetRoomInfoDlg::AlterCurUserRoomCard);
        connect(row, &CMyListWidgetItem::AlterCardOkItemPrt, this,
                &CSetRoomInfoDlg::AlterCurUserRoomCardFinshed);
        connect(row, &CMyListWidgetItem::LookInfoSelItemPrt, this, &CSetRoomInfoDlg::LookCurUserInfo);
        connect(row, &CMyListWidgetItem::DelUserSelItemPrt, this, &CSetRoomInfoDlg::DeleteCurUser);
        connect(row, &CMyListWidgetItem::CurSelItemPrt, this, &CSetRoomInfoDlg::SetCurUserLimit);
    }
    row->SetListItem(item);
    m_form.listWidget->setItemWidget(item, row);
    return row;
}

void CSetRoomInfoDlg::DropRow(CMyListWidgetItem *row)
{
    // The connections are cut before anything else, so that no signal of the row reaches the
    // dialog while it is taken apart.
    disconnect(row, nullptr, this, nullptr);
    row->disconnect();
    QListWidgetItem *item = row->GetListItem();
    // The item goes with its member; a row still in a prompt must not reach it afterwards.
    row->SetListItem(nullptr);
    if (item && item->listWidget())
        item->listWidget()->removeItemWidget(item);
    // At once (the view would only delete it later), unless the row runs a prompt.
    PromptGuard::Retire(row);
}

// Drops the rows first, then the index and the items. The index holds bare item pointers, so it
// must be emptied whenever the list is. With no items left an empty index is correct, hence the
// stale mark is taken back.
void CSetRoomInfoDlg::ClearMemberList()
{
    ClearItemWidgetValue(m_memberRows.values());
    m_memberRows.clear();
    m_memberItems.clear();
    m_memberItemsStale = false;
    m_form.listWidget->clear();
}

// Finds items by user id without searching the list each time. LoadMemberList only marks the index
// stale, and the first lookup afterwards builds it in one pass. It is empty at that point, because
// the same load began with ClearMemberList. Callers get a changeable reference, so a removed item
// can be taken out without building it anew.
QHash<QString, QListWidgetItem *> &CSetRoomInfoDlg::MemberItemIndex() const
{
    if (m_memberItemsStale) {
        const QListWidget *list = m_form.listWidget;
        m_memberItems.reserve(list->count());
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            m_memberItems.insert(item->data(CMyListWidgetItem::kDataUserId).toString(), item);
        }
        m_memberItemsStale = false;
    }
    return m_memberItems;
}

// Rebuilds the list from the member hash. With all set, roleFilter is ignored, which is why
// callers can pass their own role. Without members the list stays empty and the head count keeps
// its old text.
void CSetRoomInfoDlg::LoadMemberList(int roleFilter, bool all)
{
    if (!m_bll)
        return;
    ClearMemberList();
    const QHash<QString, CRoomUserBaseInfo> &members = Members();
    if (members.isEmpty())
        return;
    const int ownRole = m_bll->OwnRole();
    const QString ownId = m_bll->OwnId();
    const int managers = m_bll->ManagerCount();
    const int managerLimit = m_bll->ManagerLimit();
    const bool mayRemove = m_bll->CanRemoveMembers();
    // One brush for every key: the items share it instead of making one each.
    static const QBrush unseen(Qt::transparent);
    int rows = 0;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const CRoomUserBaseInfo &member = it.value();
        if (!all && member.role != roleFilter)
            continue;
        // Filled before it joins the list, so that its values reach no view one by one.
        auto *item = new QListWidgetItem(MemberSortKey(0, member.role));
        // The text is the row's sort key only: the row widget shows the member, the key stays unseen.
        item->setForeground(unseen);
        item->setSizeHint(QSize(kRowWidth, kRowHeight));
        item->setData(CMyListWidgetItem::kDataUserId, member.userId);
        item->setData(CMyListWidgetItem::kDataRole, member.role);
        item->setData(CMyListWidgetItem::kDataViewerRole, ownRole);
        item->setData(CMyListWidgetItem::kDataViewerId, ownId);
        item->setData(CMyListWidgetItem::kDataCardAllowed, member.cardModCond);
        item->setData(CMyListWidgetItem::kDataMayRemove, mayRemove);
        item->setData(CMyListWidgetItem::kDataManagerCount, managers);
        item->setData(CMyListWidgetItem::kDataManagerMax, managerLimit);
        item->setData(CMyListWidgetItem::kDataDisplayName, member.roomCard);
        m_form.listWidget->addItem(item);
        m_memberItemsStale = true;
        // Continues instead of breaking: every matching member needs an item for the scroll range
        // and for lookups by id, while widgets are made only for the first kMaxRowWidgets. The
        // others get theirs from UpdateCurLstShowUsers when they are scrolled to.
        if (rows >= kMaxRowWidgets)
            continue;
        CMyListWidgetItem *row = NewMemberRow(item);
        InitItemWidgetValues(row, member);
        // A member without a nickname is listed under the user id. It must follow
        // InitItemWidgetValues, which has just set the empty name.
        if (member.nickName.isEmpty())
            row->SetNameText(member.userId, kNameWidth);
        m_memberRows.insert(member.userId, row);
        ++rows;
    }
    // Counts the whole room and not the filtered rows: with 3 planners among 120 members the label
    // still starts with 120.
    m_form.labRoomPeople->setText(QStringLiteral("%1/%2人").arg(members.size()).arg(m_bll->MemberLimit()));
}

void CSetRoomInfoDlg::SetCurShowMembers(int index)
{
    if (!m_bll)
        return;
    switch (index) {
    case 1:
        LoadMemberList(kRolePlanner, false);
        break;
    case 2:
        LoadMemberList(kRoleManager, false);
        break;
    case 3:
        LoadMemberList(kRolePromoter, false);
        break;
    default:
        LoadMemberList(m_bll->OwnRole(), true);
        break;
    }
}

// Moves the small set of row widgets to the visible part of a long list. All present rows are
// dropped, then up to kMaxRowWidgets new ones are made from the first visible item downwards. Up
// to nine items fit without scrolling, so their rows from LoadMemberList can stay. After any
// scrolling, a row pointer taken earlier must be looked up again.
void CSetRoomInfoDlg::UpdateCurLstShowUsers(int first)
{
    QListWidget *list = m_form.listWidget;
    if (list->count() <= 9 || !list->item(first))
        return;
    ClearItemWidgetValue(m_memberRows.values());
    m_memberRows.clear();
    const QHash<QString, CRoomUserBaseInfo> &members = Members();
    int made = 0;
    for (int index = first; index < list->count() && made < kMaxRowWidgets; ++index) {
        QListWidgetItem *item = list->item(index);
        const auto member = members.constFind(item->data(CMyListWidgetItem::kDataUserId).toString());
        // The member may have left the room while the item is still listed. Such an item gets no
        // row and does not count towards the limit.
        if (member == members.cend())
            continue;
        // In the list before it is filled: names are elided in the font the list shows them in, and a part
        // polished for measuring is not polished again when the list takes the row in.
        CMyListWidgetItem *row = NewMemberRow(item);
        InitItemWidgetValues(row, member.value());
        InitItemDataValues(item, member.value());
        m_memberRows.insert(member.value().userId, row);
        ++made;
    }
}

void CSetRoomInfoDlg::InitItemWidgetValues(CMyListWidgetItem *row, const CRoomUserBaseInfo &member)
{
    if (!row)
        return;
    row->SetRoleBtnStyle(member.role);
    row->SetNameText(member.nickName, kNameWidth);
    row->SetCardText(member.roomCard, kNameWidth);
    row->SetRankStyle();
    row->SetLevelText(member.spareText);
    row->SetActiveDegreeText(member.liveness);
    row->SetLastSpeakTimeText(LastSpeakDate(member.lastSpeakTime));
}

// Refreshes the item from the current records when its row is made again, so a role or card right
// changed since the load is taken over. The manager count, the limit and the removal right are not
// touched and keep the values given by LoadMemberList or UpdateUserRole.
void CSetRoomInfoDlg::InitItemDataValues(QListWidgetItem *item, const CRoomUserBaseInfo &member)
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!item || !window)
        return;
    item->setData(CMyListWidgetItem::kDataUserId, member.userId);
    item->setData(CMyListWidgetItem::kDataRole, member.role);
    item->setData(CMyListWidgetItem::kDataViewerRole, window->RoomRecord().GetUserRole());
    item->setData(CMyListWidgetItem::kDataViewerId, window->RoomRecord().GetUserZqId());
    item->setData(CMyListWidgetItem::kDataCardAllowed, member.cardModCond);
}

void CSetRoomInfoDlg::ClearItemWidgetValue(const QList<CMyListWidgetItem *> &rows)
{
    for (CMyListWidgetItem *row : rows)
        if (row)
            DropRow(row);
}

// Runs at most once in the life of a dialog, because m_waitMovie stays set after the stop. The
// time shown is fixed by kWaitAnimationMs and does not depend on the loading, which the callers do
// right after this while the list is hidden. The timer is bound to the dialog and does not fire
// once that is gone.
void CSetRoomInfoDlg::StartWaitingAnimation()
{
    if (m_waitMovie)
        return;
    m_waitMovie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"), QByteArray(), this);
    m_form.labWait->setFixedHeight(220);
    m_form.labWait->setMovie(m_waitMovie);
    m_form.labWait->setAlignment(Qt::AlignCenter);
    m_waitMovie->start();
    m_form.labWait->show();
    m_form.listWidget->hide();
    QTimer::singleShot(kWaitAnimationMs, this, &CSetRoomInfoDlg::StopWaitingAnimation);
}

void CSetRoomInfoDlg::StopWaitingAnimation()
{
    if (!m_waitMovie)
        return;
    m_form.labWait->hide();
    m_form.listWidget->show();
    m_waitMovie->stop();
}

void CSetRoomInfoDlg::ShowMemberPage()
{
    m_form.PageStackWid->setCurrentIndex(kMemberPage);
    SetPageBtnState(kMemberPage);
    LoadMembersIfEmpty();
}

void CSetRoomInfoDlg::LoadMembersIfEmpty()
{
    if (m_form.listWidget->count() != 0 || !m_bll)
        return;
    StartWaitingAnimation();
    LoadMemberList(m_bll->OwnRole(), true);
}

// Can be called from any page: it first shows the member page and loads the list if needed, since
// SelectMemberCard finds nothing in an empty list. AlterRoomNickName skips this, as its button is
// on that page.
void CSetRoomInfoDlg::AlterOwnRoomCard()
{
    ShowMemberPage();
    if (m_bll)
        SelectMemberCard(m_bll->OwnId());
}

void CSetRoomInfoDlg::AlterRoomNickName()
{
    if (m_bll)
        SelectMemberCard(m_bll->OwnId());
}

// Opens the card editor in the member's row. A member may be listed without having a row at the
// moment; the item is then found through the index and scrolled to.
void CSetRoomInfoDlg::SelectMemberCard(const QString &id)
{
    if (!m_bll)
        return;
    if (CMyListWidgetItem *row = m_memberRows.value(id)) {
        m_form.listWidget->setCurrentItem(row->GetListItem());
        row->BeginAlterCard();
        return;
    }
    QListWidgetItem *item = MemberItemIndex().value(id);
    if (!item)
        return;
    // Scrolling the item to the top changes the scroll bar, which runs UpdateCurLstShowUsers at
    // once and makes rows from there on. That is why the row is looked up a second time below; if
    // it is still absent, no editor opens.
    m_form.listWidget->scrollToItem(item, QAbstractItemView::PositionAtTop);
    if (CMyListWidgetItem *row = m_memberRows.value(id)) {
        m_form.listWidget->setCurrentItem(item);
        row->BeginAlterCard();
    }
}

// A negative count is shown as 0. Without m_bll the limit is the constant of CSetRoomInfoBll.
void CSetRoomInfoDlg::SetManagerNumText(int count)
{
    const int limit = m_bll ? m_bll->ManagerLimit() : CSetRoomInfoBll::kManagerLimit;
    m_form.labManagerNum->setText(QStringLiteral("%1/%2人").arg(qMax(count, 0)).arg(limit));
}

// ---- member actions ---------------------------------------------------------

void CSetRoomInfoDlg::ItemChangeUserCardEditFinsh(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(current)
    if (!previous)
        return;
    // The item that lost the current place may have no row widget, if it is scrolled away or being
    // removed. The cast then gives null and there is nothing to end.
    if (auto *row = qobject_cast<CMyListWidgetItem *>(m_form.listWidget->itemWidget(previous)))
        row->EndAlterCard();
}

void CSetRoomInfoDlg::AlterCurUserRoomCard(QListWidgetItem *item)
{
    if (!item)
        return;
    m_form.listWidget->setCurrentItem(item);
    const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
    // One's own card may be edited whatever the record says. For another member the card right
    // stored in the item must not be 0. The check comes after the item was made current, so a
    // refused click still selects the row.
    const bool own = m_bll && id == m_bll->OwnId();
    if (!own && item->data(CMyListWidgetItem::kDataCardAllowed).toInt() == 0)
        return;
    SelectMemberCard(id);
}

// Takes the text from the row found by id. If the row has been dropped meanwhile, the edited text
// is gone with it and no request is sent.
void CSetRoomInfoDlg::AlterCurUserRoomCardFinshed(QListWidgetItem *item)
{
    if (!item || !m_bll)
        return;
    const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
    if (CMyListWidgetItem *row = m_memberRows.value(id))
        m_bll->SendAlterUserCardReq(id, row->GetCardEditText());
}

void CSetRoomInfoDlg::LookCurUserInfo(QListWidgetItem *item)
{
    if (!item || !m_bll)
        return;
    m_form.listWidget->setCurrentItem(item);
    m_bll->SendLookUserInfoReq(item->data(CMyListWidgetItem::kDataUserId).toString());
}

void CSetRoomInfoDlg::DeleteCurUser(QListWidgetItem *item)
{
    if (!item || !m_bll)
        return;
    // Id and name are copied out before the prompt, because the item may be deleted while the
    // prompt is open. The name is the room card, or the id if there is no card. Nothing is taken
    // from the lists here; RemoveSpecificUser does that.
    const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
    QString name = id;
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow) {
        const QString card = window->GetRoomUserInfo(id).roomCard;
        if (!card.isEmpty())
            name = card;
    }
    // The prompt shows the card as it is: it is plain text there.
    if (m_prompts->ShowPrompt(QStringLiteral("移除用户"),
                              QStringLiteral("您确定从当前群中移除(%1)!").arg(name), 0) != 1)
        return;
    // The prompt ran a loop of its own: the member may have left meanwhile.
    if (!Members().contains(id)) {
        qInfo().noquote() << "remove user:" << id << "left while asked, nothing sent";
        return;
    }
    m_bll->SendDeleteUserReq(id);
}

void CSetRoomInfoDlg::SetCurUserLimit(QListWidgetItem *item)
{
    if (!item || !m_bll)
        return;
    m_form.listWidget->setCurrentItem(item);
    // The wanted role is read from the item, so the row has to store it there before it emits the
    // signal. A value never stored would read as 0, the number of kRoleHost.
    m_bll->SendSetUserRoleReq(item->data(CMyListWidgetItem::kDataUserId).toString(),
                              item->data(CMyListWidgetItem::kDataRequestedRole).toInt());
}

void CSetRoomInfoDlg::TranCurRoomItemPrt(QListWidgetItem *item)
{
    // The prompt runs a modal loop: the row (and its item) may be rebuilt meanwhile.
    const QString id = item ? item->data(CMyListWidgetItem::kDataUserId).toString() : QString();
    if (m_prompts->ShowPrompt(QStringLiteral("转让群"), QStringLiteral("您确定要转让该群？"), 0) != 1) {
        qInfo().noquote() << "cancle tranfer room";
        return;
    }
    if (!m_bll) {
        qWarning().noquote() << "bllchild is null";
        return;
    }
    // Only tests whether the signal came with an item. The pointer may be stale after the prompt
    // and must not be followed, so the request uses the id copied before it.
    if (!item) {
        qWarning().noquote() << "pItem is null";
        return;
    }
    if (!Members().contains(id)) {
        qInfo().noquote() << "transfer room:" << id << "left while asked, nothing sent";
        return;
    }
    m_bll->SendTransferRoomReq(id);
}

// ---- entries of the room window ---------------------------------------------

void CSetRoomInfoDlg::UpdateUserRole(const QString &id, int role)
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    const int managers = window ? window->RoomRecord().GetManagerCount() : 0;
    for (int index = 0; index < m_form.listWidget->count(); ++index) {
        QListWidgetItem *item = m_form.listWidget->item(index);
        if (item->data(CMyListWidgetItem::kDataUserId).toString() == id)
            item->setData(CMyListWidgetItem::kDataRole, role);
        item->setData(CMyListWidgetItem::kDataManagerCount, managers);
    }
    if (CMyListWidgetItem *row = m_memberRows.value(id))
        row->SetRoleBtnStyle(role);
    if (window && id == window->RoomRecord().GetUserZqId())
        UpdateAlterInfoBtn(role);
    SetManagerNumText(managers);
    UpdateHomeAdminUser(id, role);
}

// Swaps the roles stored in the items after a hand-over. Each item carries its member's role and
// the viewer's role, so both are set. If A hands over to B, A's item becomes member and B's host;
// the viewer role changes in all items when the user is A or B, and in none when the user is C.
// Row widgets are not redrawn here.
void CSetRoomInfoDlg::ApplyRoomTransfer(const QString &oldHost, const QString &newHost)
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    const QString own = window ? window->RoomRecord().GetUserZqId() : QString();
    for (int index = 0; index < m_form.listWidget->count(); ++index) {
        QListWidgetItem *item = m_form.listWidget->item(index);
        const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
        if (id == oldHost)
            item->setData(CMyListWidgetItem::kDataRole, kRoleMember);
        else if (id == newHost)
            item->setData(CMyListWidgetItem::kDataRole, kRoleHost);
        // Only the two people of the hand-over change roles; every onlooker keeps its own.
        if (own == oldHost)
            item->setData(CMyListWidgetItem::kDataViewerRole, kRoleMember);
        else if (own == newHost)
            item->setData(CMyListWidgetItem::kDataViewerRole, kRoleHost);
    }
}

void CSetRoomInfoDlg::UpdateAlterInfoBtn(int role)
{
    m_form.btnAlterRoomInfo->setHidden(role == kRoleMember);
}

// The role goes to m_bll first, because UpdateSettedPage asks m_bll for it to choose between the
// editable and the read-only form.
void CSetRoomInfoDlg::SetOwnRole(int role)
{
    if (m_bll)
        m_bll->SetOwnRole(role);
    UpdateSettedPage();
}

// Updates only a row that exists now. A member scrolled out of view gets the card from the member
// hash when the row is next made, so the hash must be updated as well.
void CSetRoomInfoDlg::UpdateUserCard(const QString &id, const QString &card)
{
    if (CMyListWidgetItem *row = m_memberRows.value(id))
        row->SetCardText(card, kNameWidth);
}

void CSetRoomInfoDlg::RemoveSpecificUser(const QString &id)
{
    RemovHomePageSpecificUser(id);
    RemovMemPageSpecificUser(id);
}

void CSetRoomInfoDlg::RemovMemPageSpecificUser(const QString &id)
{
    QHash<QString, QListWidgetItem *> &items = MemberItemIndex();
    const auto item = items.find(id);
    if (item == items.end()) {
        qWarning().noquote() << id + QStringLiteral(" User Is No Exist");
    } else if (!item.value()) {
        qWarning().noquote() << "pItem is nullptr";
    } else {
        // The row widget goes with the item; forget it first so it is not deleted twice.
        CMyListWidgetItem *row = m_memberRows.take(id);
        if (row)
            DropRow(row);
        delete item.value();
        items.erase(item);
        if (!row)
            qWarning().noquote() << id + QStringLiteral(" User Is No Exist");
        return;
    }
    if (!m_memberRows.contains(id))
        qWarning().noquote() << id + QStringLiteral(" User Is No Exist");
}

// ---- settings page ----------------------------------------------------------

void CSetRoomInfoDlg::UpdateSettedPage()
{
    if (!m_bll)
        return;
    const bool member = m_bll->OwnRole() == kRoleMember;
    m_form.IdentityWid->setHidden(member);
    m_form.VisitLimitWid->setHidden(member);
    m_form.IdentityWid_I->setVisible(member);
    m_form.LimitWid->setVisible(member);
    m_form.rabBtnAlterOwnNickName->setChecked(m_bll->CardRule() == 0);
    QRadioButton *visit = m_bll->Visit() == 0   ? m_form.rabBtnUnAllowEnter
                          : m_bll->Visit() == 1 ? m_form.rabBtnEnterAndNoSay
                                                : m_form.rabBtnEnterAndSay;
    visit->setChecked(true);
    m_form.labLimitText->setText(visit->text());
    QRadioButton *identity = m_bll->Identity() == 0   ? m_form.rabBtnAll
                             : m_bll->Identity() == 1 ? m_form.rabBtnChecked
                                                      : m_form.rabBtnNever;
    identity->setChecked(true);
    m_form.labIdentityText->setText(identity->text());
}

// This slot and the five after it pass the chosen number to m_bll and send no request from here.
// The numbers 0, 1 and 2 follow the order of the buttons and must match the choices in
// UpdateSettedPage.
void CSetRoomInfoDlg::SetIdentityChecked_All()
{
    if (m_bll)
        m_bll->SetIdentity(0);
}

void CSetRoomInfoDlg::SetIdentityChecked_Checked()
{
    if (m_bll)
        m_bll->SetIdentity(1);
}

void CSetRoomInfoDlg::SetIdentityChecked_Never()
{
    if (m_bll)
        m_bll->SetIdentity(2);
}

void CSetRoomInfoDlg::SetVisitLimit_UnAllowEnter()
{
    if (m_bll)
        m_bll->SetVisit(0);
}

void CSetRoomInfoDlg::SetVisitLimit_EnterAndNoSay()
{
    if (m_bll)
        m_bll->SetVisit(1);
}

void CSetRoomInfoDlg::SetVisitLimit_EnterAndSay()
{
    if (m_bll)
        m_bll->SetVisit(2);
}

// The box is worded as a ban, so the value is reversed: checked gives 0, unchecked gives 1.
// UpdateSettedPage reads it the same way round, ticking the box when the rule is 0.
void CSetRoomInfoDlg::SetAlterRoomInfoState(bool checked)
{
    if (m_bll)
        m_bll->SetCardRule(checked ? 0 : 1);
}

// Passes on all three settings together, including those the user left alone. It comes before
// close(), which leads to the deletion of the dialog.
void CSetRoomInfoDlg::SetUIClose()
{
    if (m_bll)
        m_bll->SendRoomSettingReq(m_bll->Identity(), m_bll->Visit(), m_bll->CardRule());
    close();
}

// ---- dialogs opened from here -----------------------------------------------

void CSetRoomInfoDlg::AlterRoomInfo()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    RunRecorded(*window, ZqBrimle::MainWindow::kDlgModRoomInfo,
                new CModRoomInfoDlg(window->RoomRecord(), window->Prompts(), nullptr));
}

void CSetRoomInfoDlg::SetRoomLimit()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    RunRecorded(*window, ZqBrimle::MainWindow::kDlgManagerLimits,
                new CSetRoomManagerLimitsDlg(window->RoomRecord(), window->Prompts(), nullptr));
}

void CSetRoomInfoDlg::AddMemberJionRoom()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    // Lives on the stack and ends with this method, unlike the dialogs run through RunRecorded. It
    // must therefore never delete itself on close, and it is not entered in the main window's
    // record of open dialogs.
    CAddRoomUserManagerDlg dialog(window->RoomRecord(), nullptr);
    window->Prompts().RunDialog(dialog);
}

// ---- painting and input -----------------------------------------------------

void CSetRoomInfoDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    AdminDialogFrame::Paint(*this);
}

// Escape and both Enter keys are accepted and dropped, so the base class cannot react to them, for
// example by closing the window past SetUIClose. Other keys are handed on.
void CSetRoomInfoDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        CBaseDlg::keyPressEvent(event);
    }
}

// A press that reaches the dialog itself, on a free area, ends the card editing of the current
// row. A change to another row is handled by ItemChangeUserCardEditFinsh instead.
void CSetRoomInfoDlg::mousePressEvent(QMouseEvent *event)
{
    if (QListWidgetItem *current = m_form.listWidget->currentItem())
        if (auto *row = qobject_cast<CMyListWidgetItem *>(m_form.listWidget->itemWidget(current)))
            row->EndAlterCard();
    CBaseDlg::mousePressEvent(event);
}
