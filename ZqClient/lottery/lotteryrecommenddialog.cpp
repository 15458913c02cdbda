/*
 * Fills the page that offers lottery kinds to follow and sends the request when one is added.
 * While visible and empty, the page polls the ticket tree for its kind list; once the list is
 * there, InitData turns the kinds into rows bound to the tree's current group. A row then works on
 * its own: its add button sends a FollowedLotteryRecord, and its hover timer asks the tree to open
 * the panel of the kind. Page and rows share the tree pointer, which may be null, and load the
 * same style sheet.
 */
#include "lotteryrecommenddialog.h"

#include "lotteryresources.h"
#include "lotterytickettree.h"

#include "core/cbuildmessage.h"
#include "core/followedlotteryrecord.h"
#include "core/loginuserconfig.h"
#include "mainwindow/headpicpixmap.h"

#include "WidgetKit/headpiclabel.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The sheet lives in the lottery resources, so InitLotteryResources must have run first. If it
// can't be opened, the empty text leaves the widgets unstyled.
QString RecommendStyle()
{
    QFile file(QStringLiteral(":/qss/lotteryrecommenddialog.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Empty while there is no login configuration.
QString AccountId()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
}

} // namespace

// ---- One row ---------------------------------------------------------------------------

LotteryRecommendItem::LotteryRecommendItem(int lotteryId, int groupId, const QString &name,
                                           LotteryTicketTree *tree, QWidget *parent)
    : QWidget(parent), m_lotteryId(lotteryId), m_groupId(groupId), m_name(name), m_tree(tree)
{
    InitLotteryResources();
    m_picture = new HeadPicLabel(28, 28, this);
    m_picture->setObjectName(QStringLiteral("lotteryHeadPic"));
    m_picture->setFixedSize(28, 28);
    m_labelLotteryName = new QLabel(name, this);
    m_labelLotteryName->setObjectName(QStringLiteral("labelLotteryName"));
    // The kind's name comes from the lottery server.
    m_labelLotteryName->setTextFormat(Qt::PlainText);
    m_pushButtonAdd = new QPushButton(QStringLiteral("+ 添加"), this);
    m_pushButtonAdd->setObjectName(QStringLiteral("pushButtonAdd"));
    m_pushButtonAddFinish = new QPushButton(QStringLiteral("已添加"), this);
    m_pushButtonAddFinish->setObjectName(QStringLiteral("pushButtonAddFinish"));
    for (QPushButton *button : {m_pushButtonAdd, m_pushButtonAddFinish}) {
        button->setFixedSize(47, 16);
        button->setFocusPolicy(Qt::NoFocus);
    }
    setStyleSheet(RecommendStyle());
    m_picture->setHeadPic(GetPicPixmap(lotteryId, 0, QSize(28, 28), 2));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 20, 0);
    layout->setSpacing(6);
    layout->addWidget(m_picture);
    layout->addWidget(m_labelLotteryName);
    layout->addStretch();
    layout->addWidget(m_pushButtonAdd);
    layout->addWidget(m_pushButtonAddFinish);
    m_pushButtonAddFinish->hide();
    connect(m_pushButtonAdd, &QPushButton::clicked, this, &LotteryRecommendItem::OnPushButtonAdd);
    // The timer repeats by default; ShowLotteryLeaveOut stops it on its first tick, so one visit
    // of the pointer makes one request.
    connect(&m_hoverTimer, &QTimer::timeout, this, &LotteryRecommendItem::ShowLotteryLeaveOut);
}

LotteryRecommendItem::~LotteryRecommendItem()
{
    m_hoverTimer.stop();
}

// Swaps the buttons at once, without waiting for the answer, so a second click can't send the same
// request again. The row doesn't swap them back.
void LotteryRecommendItem::OnPushButtonAdd()
{
    FollowedLotteryRecord record;
    record.LotteryId = quint32(m_lotteryId);
    record.GroupId = quint32(m_groupId);
    record.Reserved = 0;
    m_pushButtonAdd->hide();
    m_pushButtonAddFinish->show();
    // The tree shows the kind (and itself) with the answer.
    CBuildMessage::BuildManagerLottery(AccountId(), {record});
}

void LotteryRecommendItem::ShowLotteryLeaveOut()
{
    m_hoverTimer.stop();
    if (m_tree)
        m_tree->RequestHoverLeaveOut(m_lotteryId);
}

void LotteryRecommendItem::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    m_hoverTimer.start(kHoverMs);
}

// Leaving before kHoverMs is up cancels the request. The close goes to the tree either way, even
// if no panel was asked for during this visit.
void LotteryRecommendItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hoverTimer.stop();
    if (m_tree)
        m_tree->CloseHoverLeaveOut(m_lotteryId);
}

// ---- The page --------------------------------------------------------------------------

LotteryRecommendDialog::LotteryRecommendDialog(MainWindow *mainWindow, LotteryTicketTree *tree,
                                               QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow), m_tree(tree)
{
    InitLotteryResources();
    setObjectName(QStringLiteral("LotteryRecommendDialog"));
    resize(318, 496);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_4"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(65);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pushButtonAddLottery = new QPushButton(QStringLiteral("添加彩种"), this);
    m_pushButtonAddLottery->setObjectName(QStringLiteral("pushButtonAddLottery"));
    m_pushButtonAddLottery->setFixedSize(150, 31);
    buttonRow->addWidget(m_pushButtonAddLottery);
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttonRow);
    layout->addSpacing(79);
    auto *caption = new QLabel(QStringLiteral("您可能感兴趣的彩种"), this);
    caption->setObjectName(QStringLiteral("labelCareHang"));
    caption->setFixedHeight(14);
    caption->setIndent(22);
    layout->addWidget(caption);
    auto *line = new QLabel(this);
    line->setObjectName(QStringLiteral("labelLine"));
    line->setFixedHeight(1);
    auto *lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(18, 6, 19, 0);
    lineRow->addWidget(line);
    layout->addLayout(lineRow);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidgetLottery"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_list);
    // Needs the list and the add button, so it runs after both are made.
    InitView();
}

LotteryRecommendDialog::~LotteryRecommendDialog()
{
    m_pollTimer.stop();
}

void LotteryRecommendDialog::InitView()
{
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(RecommendStyle());
    connect(m_pushButtonAddLottery, &QPushButton::clicked, this,
            &LotteryRecommendDialog::AddLotteryAtiention);
    connect(&m_pollTimer, &QTimer::timeout, this, &LotteryRecommendDialog::GetAllLottery);
}

void LotteryRecommendDialog::Refresh()
{
    ClearItems();
    // Polls only while shown; showing the page starts it.
    if (isVisible())
        m_pollTimer.start(kPollMs);
}

// A page that already has rows keeps them when it is shown again. An empty one starts polling,
// also after an earlier try that ended without rows.
void LotteryRecommendDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_items.isEmpty())
        m_pollTimer.start(kPollMs);
}

void LotteryRecommendDialog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pollTimer.stop();
}

// Deleting a QListWidgetItem takes it out of its list, so the view is empty before the row widgets
// are deleted. Both lists are cleared as well, because they would otherwise hold dangling
// pointers, and showEvent reads m_items to tell whether to poll.
void LotteryRecommendDialog::ClearItems()
{
    for (QListWidgetItem *item : qAsConst(m_listItems)) {
        m_list->removeItemWidget(item);
        delete item;
    }
    m_listItems.clear();
    qDeleteAll(m_items);
    m_items.clear();
}

// Runs on each tick of the poll timer. An empty kind list leaves the timer running for another try
// kPollMs later; a filled one stops it before the rows are built, so they aren't added twice. The
// kinds stay in m_classes, and a later Refresh builds its rows from that copy.
void LotteryRecommendDialog::GetAllLottery()
{
    if (m_classes.isEmpty() && m_tree)
        m_classes = m_tree->GetLotteryClassMap();
    if (m_classes.isEmpty())
        return; // the tree has no kind list yet
    m_pollTimer.stop();
    InitData();
}

// Group 0 counts as no group: nothing is added, since the rows would send it as the GroupId of
// their requests. The timer is stopped by then, so the next try comes with a Refresh or when the
// page is shown again.
void LotteryRecommendDialog::InitData()
{
    if (!m_tree || m_classes.isEmpty()) {
        qDebug() << "LotteryTree point is NULL!";
        return;
    }
    const int groupId = m_tree->GetCurGroupId();
    if (groupId == 0) {
        qDebug().noquote() << QStringLiteral("彩种默认的分组Id为0!");
        return;
    }
    for (const LotteryClassRecord &kind : qAsConst(m_classes))
        AddLotteryItem(int(kind.LotteryId), groupId, fixedfield::Utf8(kind.LotteryName));
}

// The item must be in the list before setItemWidget can attach the row to it; insertItem also
// hands its ownership to the list. The size hint repeats the row's fixed height of 34, because the
// view takes the line height from the item and not from the widget. Widget and item are appended
// together, so both lists keep the same order.
void LotteryRecommendDialog::AddLotteryItem(int lotteryId, int groupId, const QString &name)
{
    auto *widget = new LotteryRecommendItem(lotteryId, groupId, name, m_tree, m_list);
    widget->setFixedHeight(34);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(0, 34));
    m_list->insertItem(m_list->count(), item);
    m_list->setItemWidget(item, widget);
    m_items.append(widget);
    m_listItems.append(item);
}

void LotteryRecommendDialog::AddLotteryAtiention()
{
    if (!m_tree) {
        qDebug() << "LotteryTree Piont Is NULL!";
        return;
    }
    m_tree->mamageLottery();
}
