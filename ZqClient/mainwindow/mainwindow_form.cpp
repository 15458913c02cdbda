// The main window's form: the widgets, their names and layouts, and the connections of its buttons.

#include "mainwindow.h"

#include "tabpagewidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the widgets of the main window in one vertical layout: top area, search strip, page area
// and bottom bar. Only the page area has a stretch factor, so it takes the height that is left
// over. The widgets are stored in members that InitProfileArea later decorates and connects, so
// this has to run first. Several object names serve as style sheet selectors, such as leSearch and
// le_widget, and renaming one detaches its style. Just the state, minimise, exit and menu buttons
// are connected here.
void MainWindow::BuildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    // Top area: head picture, title buttons, name and state, signature.
    m_topWid = new QWidget(this);
    m_topWid->setObjectName(QStringLiteral("topWid"));
    auto *top = new QGridLayout(m_topWid);
    top->setObjectName(QStringLiteral("gHeadPicLay"));
    top->setContentsMargins(15, 7, 0, 0);
    m_headLabel = new QLabel(m_topWid);
    m_headLabel->setObjectName(QStringLiteral("headLabel"));
    m_headLabel->setFixedSize(60, 60);
    top->addWidget(m_headLabel, 0, 0, 3, 1);
    m_btUserIcon = new QPushButton(m_topWid);
    m_btUserIcon->setObjectName(QStringLiteral("btUserIcon"));
    m_btUserIcon->setFixedSize(58, 58);
    m_btUserIcon->setFlat(true);
    // The button shares the label's cell, spanning the same three rows; raised above the picture,
    // it receives the clicks meant for the head picture.
    top->addWidget(m_btUserIcon, 0, 0, 3, 1);
    m_btUserIcon->raise();

    auto *nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("hNameAndVipLay"));
    // The text is a placeholder until SetUserNameLabel puts in the nick name.
    m_lbUserName = new QLabel(QStringLiteral("姓名"), m_topWid);
    m_lbUserName->setTextFormat(Qt::PlainText); // the own nick name as the server keeps it
    m_lbUserName->setObjectName(QStringLiteral("lbUserName"));
    m_lbUserName->setFixedHeight(22);
    m_btnState = new QPushButton(m_topWid);
    m_btnState->setObjectName(QStringLiteral("btnState"));
    nameRow->addWidget(m_lbUserName);
    nameRow->addWidget(m_btnState);
    nameRow->addStretch();
    top->addLayout(nameRow, 0, 1);

    auto *titleButtons = new QHBoxLayout;
    titleButtons->setObjectName(QStringLiteral("hcmdLay"));
    titleButtons->setSpacing(0);
    m_btnMin = new QPushButton(QStringLiteral("-"), m_topWid);
    m_btnMin->setObjectName(QStringLiteral("btnMin"));
    m_btnMin->setFixedSize(24, 22);
    m_btnExit = new QPushButton(QStringLiteral("×"), m_topWid);
    m_btnExit->setObjectName(QStringLiteral("btnExit"));
    m_btnExit->setFixedSize(24, 22);
    titleButtons->addWidget(m_btnMin);
    titleButtons->addWidget(m_btnExit);
    // Column 2 holds the title buttons. The stretch on column 1 below pushes them to the right
    // edge.
    top->addLayout(titleButtons, 0, 2, Qt::AlignTop | Qt::AlignRight);

    auto *signature = new QGridLayout;
    signature->setObjectName(QStringLiteral("gSignalLay"));
    m_lesdSignature = new QLineEdit(m_topWid);
    m_lesdSignature->setObjectName(QStringLiteral("lesdSignature"));
    m_lesdSignature->setFixedHeight(20);
    m_lesdSignature->setFrame(false);
    m_lesdSignature->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnSignal = new QPushButton(m_topWid);
    m_btnSignal->setObjectName(QStringLiteral("btnSignal"));
    m_btnSignal->setFixedHeight(20);
    m_btnSignal->setFlat(true);
    signature->addWidget(m_lesdSignature, 0, 0);
    // Edit box and button lie in the same cell. The button is created later and so sits on top,
    // catching the click that starts editing; while it is hidden the box can be typed in.
    signature->addWidget(m_btnSignal, 0, 0);
    // Row 1, from column 1 across two columns, so the signature also runs under the title buttons.
    top->addLayout(signature, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);
    outer->addWidget(m_topWid);

    // Search strip.
    m_leWidget = new QWidget(this);
    m_leWidget->setObjectName(QStringLiteral("le_widget"));
    m_leWidget->setFixedHeight(31);
    auto *search = new QHBoxLayout(m_leWidget);
    search->setContentsMargins(8, 0, 10, 0);
    m_leSearch = new QLineEdit(m_leWidget);
    m_leSearch->setObjectName(QStringLiteral("leSearch"));
    m_leSearch->setFixedHeight(21);
    search->addWidget(m_leSearch);
    outer->addWidget(m_leWidget);

    // Page area.
    m_tabPages = new TabPageWidget(this);
    m_tabPages->setObjectName(QStringLiteral("tabPageWidget"));
    outer->addWidget(m_tabPages, 1);

    // Bottom bar: the lottery tools and the main menu.
    m_bottomWid = new QWidget(this);
    m_bottomWid->setObjectName(QStringLiteral("bottomWid"));
    m_bottomWid->setFixedHeight(63);
    auto *bottom = new QHBoxLayout(m_bottomWid);
    bottom->setObjectName(QStringLiteral("hBottomLay"));
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->setSpacing(3);
    // One row per tool button: object name, tooltip, picture file. Names and pictures are read as
    // Latin-1 and must stay plain ASCII, while the tips are decoded as UTF-8.
    const struct
    {
        const char *name;
        const char *tip;
        const char *picture;
    } tools[] = {{"pushButtonPowerNum", "查询走势图", "toolTrend.png"},
                 {"pushButtonHistoryNum", "历史中奖号码", "toolHistory.png"},
                 {"pushButtonMultiple", "Doblix", "toolMultiple.png"},
                 {"pushButtonKillNum", "杀号工具", "toolKillNum.png"}};
    for (const auto &tool : tools) {
        auto *button = new QPushButton(m_bottomWid);
        button->setObjectName(QLatin1String(tool.name));
        button->setFixedSize(28, 28);
        // The first row gives ":/images/mainimage/toolTrend.png".
        button->setIcon(QIcon(QStringLiteral(":/images/mainimage/") + QLatin1String(tool.picture)));
        button->setIconSize(QSize(24, 24));
        SetWidgetToolTip(button, QString::fromUtf8(tool.tip));
        bottom->addWidget(button);
        // Kept in table order, so reordering the table also changes the meaning of an index into
        // m_toolButtons.
        m_toolButtons << button;
    }
    // Separates the left group from the query button, which ends up at the right edge.
    bottom->addStretch();
    m_btnallCheck = new QPushButton(QStringLiteral("查询"), m_bottomWid);
    m_btnallCheck->setObjectName(QStringLiteral("btnallCheck"));
    m_btnallCheck->setFixedSize(44, 24);
    bottom->addWidget(m_btnallCheck);
    m_btnmenu = new QPushButton(QStringLiteral("≡"), m_bottomWid);
    m_btnmenu->setObjectName(QStringLiteral("btnmenu"));
    m_btnmenu->setFixedSize(24, 24);
    // Inserted at position 0, so the menu button stands left of the tools although it is made
    // last. The bar reads menu, four tools, gap, query.
    bottom->insertWidget(0, m_btnmenu);
    outer->addWidget(m_bottomWid);

    connect(m_btnState, &QPushButton::clicked, this, &MainWindow::on_btnState_clicked);
    connect(m_btnMin, &QPushButton::clicked, this, &MainWindow::on_btnMin_clicked);
    connect(m_btnExit, &QPushButton::clicked, this, &MainWindow::on_btnExit_clicked);
    connect(m_btnmenu, &QPushButton::clicked, this, &MainWindow::on_btnmenu_clicked);
}
