// The widgets of the search window's form that are built in code: the tab
// headers, the go-back bars, the nothing-found pages, the page widgets and
// the clear buttons; and the window's painting.
#include "searchdialog.h"

#include "searchdialogui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Expects the form, both pairs of page layouts, the clear and go-back buttons and the search
// labels to exist already, since the steps below use those pointers.
void SearchDialog::InitTabWidget()
{
    // The tab rectangles come from the style sheet: polish first.
    ensurePolished();
    InitFriendTabBar();
    InitRoomTabBar();
    InitFriendContent();
    InitRoomContent();
    // Tab 0 is the people tab, which agrees with InitRoomTabBar() hiding the room marker; starting
    // on the other tab would need the markers swapped too.
    ui->tabWidgetSearch->setCurrentIndex(0);
    // The lower page buttons are hidden but not their 9-pixel holders, so the holders keep their
    // place in the page row. widget_3 and widget_6, which hold the dots, go as a whole.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->btnRoomUpPageB), static_cast<QWidget *>(ui->btnRoomDownPageB),
          static_cast<QWidget *>(ui->btnFriendUpPageB), static_cast<QWidget *>(ui->btnFriendDownPageB),
          ui->widget_3, ui->widget_6})
        w->hide();
}

// Covers one tab with a transparent button that carries the title and a marker label, because the
// tabs themselves are added with empty text. The tab must exist before the call. The marker is
// handed back through bottom, overwriting whatever pointer was there.
QPushButton *SearchDialog::MakeTabHeader(int tab, const QString &title, QLabel *&bottom)
{
    QTabBar *bar = ui->tabWidgetSearch->tabBar();
    bar->ensurePolished();
    auto *header = new QPushButton(bar);
    header->setObjectName(QStringLiteral("pPushButtonTabBar"));
    // The rectangle is copied once and not tracked, so a later change of the tab's size or
    // position would leave the header behind.
    header->setGeometry(bar->tabRect(tab));
    header->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(title, header);
    label->setObjectName(QStringLiteral("labTitleTab"));
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedHeight(30);
    layout->addWidget(label);
    auto *row = new QHBoxLayout();
    row->addStretch();
    bottom = new QLabel(header);
    bottom->setObjectName(QStringLiteral("labBottom"));
    bottom->setFixedSize(21, 11);
    row->addWidget(bottom);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return header;
}

void SearchDialog::InitFriendTabBar()
{
    QPushButton *header = MakeTabHeader(0, QStringLiteral("找好友"), m_pLabFriendBottom);
    // The header lies over the tab and takes the click, so the tab bar does not switch by itself;
    // the slot has to do it.
    connect(header, &QPushButton::clicked, this, &SearchDialog::ShowFriendTabWigetCurrent);
}

void SearchDialog::InitRoomTabBar()
{
    QPushButton *header = MakeTabHeader(1, QStringLiteral("找群"), m_pLabRoomBottom);
    connect(header, &QPushButton::clicked, this, &SearchDialog::ShowRoomTabWigetCurrent);
    m_pLabRoomBottom->hide();
}

// Puts the people tab into its starting state. The calculation reads minimum and maximum sizes
// because setFixedWidth() and setFixedHeight() in setupUi() set those at once, long before any
// geometry is valid.
void SearchDialog::InitFriendContent()
{
    ui->labelTitleFriendContent->setText(QStringLiteral("他们可能是你感兴趣的人："));
    // The layouts have not run before the first show; the result area's
    // laid-out size follows from the form's fixed sizes: the area's width,
    // the stacked widget's height less the title row and the page row.
    const QSize area(ui->widgetFriend->minimumWidth(), ui->stackedWidgetFriend->maximumHeight() -
                                                           ui->labelTitleFriendContent->maximumHeight() -
                                                           ui->widgetFrienPage->maximumHeight());
    // With the form's numbers this is 786 wide and 423 - 40 - 40 = 343 high.
    ui->widgetFriendContent_1->setFixedSize(area);
    ui->widgetFriendContent_2->setFixedSize(area);
    // From here the page widget owns the layout. setLayout() refuses a widget that already has
    // one, so setupUi() must leave both page widgets without a layout.
    ui->widgetFriendContent_1->setLayout(m_pFriendPageLayout[0]);
    ui->widgetFriendContent_2->setLayout(m_pFriendPageLayout[1]);
    // The second slot waits just right of the visible area, at x = 786. It must be hidden as well:
    // the area's own layout skips hidden widgets, while two visible pages would ask for twice the
    // width.
    ui->widgetFriendContent_2->move(area.width(), 0);
    ui->widgetFriendContent_2->hide();
    ui->widgetFriendHotTag->show();
    ui->widgetFriendSearchContent->hide();
    InitGoBackBar(ui->widgetFriendSearchContent, m_pLabFriendSearch, m_pBtnFriendGoBack);
    InitNotFindFriendContent(ui->widgetFriendNotContent);
    // Index 1 is the nothing-found page filled just above; the result page is index 0 and has to
    // be selected once there are cards to show.
    ui->stackedWidgetFriend->setCurrentIndex(1);
    m_pBtnClearFriend->setObjectName(QStringLiteral("btnClearContext"));
    m_pBtnClearFriend->setFixedSize(18, 18);
    m_pBtnClearFriend->move(258, 14);
    m_pBtnClearFriend->hide();
}

// Mirrors InitFriendContent() for the room tab, with the same 786 by 343 page size as long as both
// tabs use the same fixed sizes.
void SearchDialog::InitRoomContent()
{
    ui->labelTitleRoomContent->setText(QStringLiteral("他们可能是你感兴趣的群："));
    const QSize area(ui->widgetRoom->minimumWidth(), ui->stackedWidgetRoom->maximumHeight() -
                                                         ui->labelTitleRoomContent->maximumHeight() -
                                                         ui->widgetRoomPage->maximumHeight());
    ui->widgetRoomContent_1->setFixedSize(area);
    ui->widgetRoomContent_2->setFixedSize(area);
    ui->widgetRoomContent_1->setLayout(m_pRoomPageLayout[0]);
    ui->widgetRoomContent_2->setLayout(m_pRoomPageLayout[1]);
    ui->widgetRoomContent_2->move(area.width(), 0);
    ui->widgetRoomContent_2->hide();
    ui->widgetRoomHotTag->show();
    ui->widgeRoomSearchContent->hide();
    InitGoBackBar(ui->widgeRoomSearchContent, m_pLabRoomSearch, m_pBtnRoomGoBack);
    InitNotFindRoomContent(ui->widgetRoomNotContent);
    ui->stackedWidgetRoom->setCurrentIndex(1);
    m_pBtnClearRoom->setObjectName(QStringLiteral("btnClearContext"));
    m_pBtnClearRoom->setFixedSize(18, 18);
    m_pBtnClearRoom->move(593, 30);
    m_pBtnClearRoom->hide();
}

// Fills an empty bar with the go-back button, a caption, a thin line and the keyword label. The
// button and label are made by the caller and become children of the bar. If a pointer is null,
// the bar stays empty and only a warning is logged.
void SearchDialog::InitGoBackBar(QWidget *bar, QLabel *searchLabel, QPushButton *goBack)
{
    if (!bar || !searchLabel || !goBack) {
        qWarning() << "point is null";
        return;
    }
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(23, 2, 0, 0);
    goBack->setParent(bar);
    goBack->setObjectName(QStringLiteral("btnGoBack"));
    goBack->setFixedSize(20, 20);
    layout->addWidget(goBack);
    auto *back = new QLabel(QStringLiteral("返回"), bar);
    back->setFixedHeight(20);
    layout->addWidget(back);
    layout->addSpacing(4);
    auto *line = new QLabel(bar);
    line->setObjectName(QStringLiteral("labelLine"));
    line->setFixedSize(1, 26);
    layout->addWidget(line);
    layout->addSpacing(4);
    searchLabel->setParent(bar);
    searchLabel->setObjectName(QStringLiteral("labelSearchContent"));
    searchLabel->setTextFormat(Qt::PlainText); // the keyword as typed
    layout->addWidget(searchLabel);
    layout->addStretch();
}

void SearchDialog::InitNotFindFriendContent(QWidget *page)
{
    InitNotFindContent(page, QStringLiteral("      没 有 找 到 符 合 搜 索 条 件 的 用 户 !"), false);
}

void SearchDialog::InitNotFindRoomContent(QWidget *page)
{
    InitNotFindContent(page, QStringLiteral("      没 有 找 到 符 合 搜 索 条 件 的 群 !"), true);
}

// Centres an icon and a text line on an empty page. With fitText the label is fixed to the width
// its text needs; otherwise the layout decides the width.
void SearchDialog::InitNotFindContent(QWidget *page, const QString &text, bool fitText)
{
    if (!page) {
        qWarning() << "enter not find partent point";
        return;
    }
    auto *icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("labContentIcon"));
    icon->setFixedSize(64, 64);
    auto *label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("labContentText"));
    label->setFixedHeight(34);
    if (fitText) {
        label->ensurePolished(); // the style sheet's font decides the width
        label->setFixedWidth(label->sizeHint().width());
    }

    auto *iconRow = new QHBoxLayout();
    iconRow->addStretch();
    iconRow->addWidget(icon);
    iconRow->addStretch();
    auto *column = new QVBoxLayout();
    column->addLayout(iconRow);
    column->addSpacing(5);
    column->addWidget(label);
    auto *row = new QHBoxLayout();
    row->addStretch();
    row->addLayout(column);
    row->addStretch();
    auto *outer = new QVBoxLayout(page);
    // One stretch above and two below share the spare height equally, so a third of it lies above
    // the block and the block sits higher than the middle.
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    outer->addStretch();
}

// Paints from back to front: the base class, the blue body, the top image, then the divider.
// Changing the order would let the body or the image cover what belongs on top.
void SearchDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A transparent pen leaves the rounded body without an outline.
    painter.setPen(QPen(QColor(Qt::transparent), 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(QColor(QStringLiteral("#3caaf0")));
    painter.drawRoundedRect(
        QRect(kShadowWidth, kShadowWidth, width() - 2 * kShadowWidth, height() - 2 * kShadowWidth), 4, 4,
        Qt::AbsoluteSize);
    // Copies at most 828 by 145 pixels from the image's top left corner without scaling.
    painter.drawImage(QPoint(kShadowWidth, kShadowWidth), m_imageTop, QRect(0, 0, 828, 145));
    // The divider needs its own pen, since the transparent one set above would draw nothing.
    painter.setPen(QPen(QColor(QStringLiteral("#ffffff")), 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawLine(425, 43, 425, 60);
    painter.restore();
}
