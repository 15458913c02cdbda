/*
 * Shows what a room gains at higher levels, in a window of fixed size whose list is filled once
 * from a local SQLite table. The constructor reads the table into m_rows first and then builds the
 * widgets, and the last step of building fills the list. That order matters, because filling needs
 * both m_rows and m_list. A failed read only leaves m_rows empty, so the window still opens, with
 * headings and no rows. The room level passed in serves directly as the first position to show in
 * m_rows.
 */
#include "croomupgradedlg.h"

#include "croomupdateitem.h"
#include "roomformparts.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "mainwindow/headpicpixmap.h"

#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only the positions 0 to 4 are ever shown.
constexpr int kShownRows = 5;
constexpr int kRoomPictureKind = 3;

using RoomForm::Button;
using RoomForm::Label;

// Turns a daily quota into display text, a negative number meaning no limit: "20" gives "每天20条"
// and "-1" gives "  无限". Text that is not a number converts to 0 and so is shown as it stands
// inside the "每天…条" form.
QString PerDay(const QString &count)
{
    return count.toInt() < 0 ? QStringLiteral("  无限") : QString::fromUtf8("每天%1条").arg(count);
}

} // namespace

CRoomUpgradeDlg::CRoomUpgradeDlg(const QString &roomName, int roomLevel, int headPic, QWidget *parent)
    : BaseDialog(parent), m_roomName(roomName), m_roomLevel(roomLevel), m_headPic(headPic)
{
    setObjectName(QStringLiteral("CRoomUpgradeDlg"));
    InitDBRoomData();
    InitUI();
}

CRoomUpgradeDlg::~CRoomUpgradeDlg() = default;

// The level is the index into the names, so 3 gives "黄金". Level 0 takes the same path as a level
// outside 1 to 5: a warning and the first name.
QString CRoomUpgradeDlg::GetRoomLevel(int level)
{
    static const char *const names[6] = {"普通", "青铜", "白银", "黄金", "白金", "钻石"};
    if (level >= 1 && level <= 5)
        return QString::fromUtf8(names[level]);
    qWarning() << "find not id = " << level;
    return QString::fromUtf8(names[0]);
}

void CRoomUpgradeDlg::InitDBRoomData()
{
    // Cleared before the checks, so each early return below leaves an empty table and not the rows
    // of an earlier read.
    m_rows.clear();
    m_dbPath = Utility::GetAppFilePath(QStringLiteral("data.db"));
    // Opening a missing file would leave an empty database in the program folder.
    if (!QFileInfo(m_dbPath).isFile()) {
        qWarning() << "The Db Open Fail";
        return;
    }
    SQLiteOper db(QStringLiteral("ROOMUPGRADE"));
    if (!db.SqlConnect(m_dbPath, QStringLiteral("QSQLITE_OPEN_READONLY"))) {
        qWarning() << "The Db Open Fail";
        return;
    }
    // Positions follow the levels, whatever order the rows were written in.
    if (!db.Sqlite_select(
            QStringLiteral("SELECT * FROM BrimmleUpgrade ORDER BY RoomLevel LIMIT %1;").arg(kShownRows),
            &m_rows))
        qWarning() << "The Db Open Fail: no level table";
    // Reached after a failed select too, so an opened connection is closed either way.
    db.SqlDisconnect();
}

void CRoomUpgradeDlg::InitUI()
{
    setFixedSize(634, 488);
    // Keeps the child widgets one pixel away from the left, right and bottom edges, where the blue
    // painted by paintEvent stays visible as a frame.
    setContentsMargins(1, 0, 1, 1);
    SetDialogStyle(QStringLiteral(":/qss/roomupgradedlg.qss"));
    setWindowTitle(QString::fromUtf8("升级该群"));
    setWindowIcon(QIcon(GetPicPixmap(m_headPic, 0, 46, 46, kRoomPictureKind)));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("HLayoutTopWid"));
    top->setFixedHeight(31);
    auto *topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(14, 0, 0, 0);
    topLay->addWidget(Label("labTitle", QString::fromUtf8("升级该群"), top));
    topLay->addStretch();
    QPushButton *min = Button("btnMin", QString(), top);
    min->setFixedSize(31, 31);
    // A hidden widget takes no room in a layout, so the exit button sits at the right end of the
    // bar. The button is still created and connected like the others.
    min->hide();
    QPushButton *exit = Button("btnExit", QString(), top);
    exit->setFixedSize(31, 31);
    topLay->addWidget(min);
    topLay->addWidget(exit);
    outer->addWidget(top);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *middleLay = new QVBoxLayout(middle);
    middleLay->setContentsMargins(38, 30, 0, 65);
    middleLay->setSpacing(10);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(Label("lab_01", QString::fromUtf8("您的群："), middle));
    line->addWidget(Label("labRoomName", m_roomName, middle));
    line->addWidget(Label("lab_03", QString::fromUtf8(" 的等级为 "), middle));
    line->addWidget(Label("labRoomLv", GetRoomLevel(m_roomLevel), middle));
    line->addWidget(Label("lab_04", QString::fromUtf8("，您可以升级到以下等级："), middle));
    line->addStretch();
    middleLay->addLayout(line);
    auto *heads = new QWidget(middle);
    heads->setObjectName(QStringLiteral("HLayoutMiddleWid"));
    heads->setAttribute(Qt::WA_StyledBackground);
    heads->setFixedSize(558, 29);
    auto *headsLay = new QHBoxLayout(heads);
    headsLay->setContentsMargins(40, 0, 0, 0);
    headsLay->setSpacing(45);
    // Headings of the list, left to right. With the left margin of 40 and the spacing of 45 they
    // start at 40, 130, 205, 305 and 410 pixels. The rows have their own widths and gaps in
    // croomupdateitem, so moving a column means changing both places.
    const struct
    {
        const char *name;
        const char *text;
        int width;
    } columns[] = {{"labRoomLvForList", "群等级", 45},
                   {"labPersonForList", "人数", 30},
                   {"labTipsNumForList", "Tips广播", 55},
                   {"labPersonMsgForList", "私信群发", 60},
                   {"labMoneyForList", "升级价格", 60}};
    for (const auto &c : columns) {
        QLabel *title = Label(c.name, QString::fromUtf8(c.text), heads);
        title->setFixedWidth(c.width);
        headsLay->addWidget(title);
    }
    headsLay->addStretch();
    middleLay->addWidget(heads);
    m_list = new QListWidget(middle);
    m_list->setObjectName(QStringLiteral("listWidgetGrade"));
    // Rows are 30 pixels high (see AddRoomLevelItem), so four of them take 120 of these 122
    // pixels.
    m_list->setFixedSize(558, 122);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAlternatingRowColors(true);
    middleLay->addWidget(m_list);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(0);
    contact->addWidget(Label("labBottom_1", QString::fromUtf8("请联系"), middle));
    contact->addWidget(Label("labPhoneNum", QStringLiteral("400-800-8800"), middle));
    contact->addWidget(Label("labBottom_3", QString::fromUtf8("进行付费升级"), middle));
    contact->addStretch();
    middleLay->addLayout(contact);
    middleLay->addWidget(
        Label("labBottom_2", QString::fromUtf8("Zq在线支付系统即将上线，敬请期待。"), middle));
    // The stretch gives the middle part all the height the two bars leave: 488 less the bottom
    // margin of 1, less 31 and 35, is 421 pixels.
    outer->addWidget(middle, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("HLayoutBottomWid"));
    bottom->setFixedHeight(35);
    auto *bottomLay = new QHBoxLayout(bottom);
    bottomLay->setContentsMargins(0, 0, 14, 0);
    bottomLay->addStretch();
    QPushButton *ok = Button("btnOK", QString::fromUtf8("确定"), bottom);
    ok->setFixedSize(70, 27);
    bottomLay->addWidget(ok);
    outer->addWidget(bottom);

    connect(min, &QPushButton::clicked, this, &CRoomUpgradeDlg::showMin);
    connect(exit, &QPushButton::clicked, this, &CRoomUpgradeDlg::exitDlg);
    connect(ok, &QPushButton::clicked, this, &CRoomUpgradeDlg::finishDlg);
    // Comes last because it adds rows to m_list and takes the list's width for them.
    ShowRoolLevelDate();
}

void CRoomUpgradeDlg::showMin()
{
    showMinimized();
}

void CRoomUpgradeDlg::exitDlg()
{
    close();
}

// Confirming does the same as the exit button: it closes the window, and nothing is stored or sent
// here.
void CRoomUpgradeDlg::finishDlg()
{
    close();
}

QStringList CRoomUpgradeDlg::LoadDBTableInfoFile(int position)
{
    // The table may hold fewer than five rows. The empty list returned for a position beyond its
    // end fails the size check in ShowRoomLevelItem, which then skips that position.
    return position >= 0 && position < m_rows.size() ? m_rows.at(position) : QStringList();
}

// Levels 0 to 4 fill the list from that position on. Level 5 has nothing above it, so the list
// stays empty without a warning; other values are logged and leave it empty too.
void CRoomUpgradeDlg::ShowRoolLevelDate()
{
    if (m_roomLevel >= 0 && m_roomLevel <= 4)
        ShowRoomLevelItem(m_roomLevel);
    else if (m_roomLevel != 5)
        qWarning() << "RoomLevelType is fail = " << m_roomLevel;
}

// Adds the rows from firstPosition to 4; with 3 these are the fourth and fifth rows of the sorted
// table. A negative start counts as 0. The rows are appended to what the list already holds, so a
// second call shows them again.
void CRoomUpgradeDlg::ShowRoomLevelItem(int firstPosition)
{
    for (int p = qMax(0, firstPosition); p <= 4; ++p) {
        const QStringList row = LoadDBTableInfoFile(p);
        // Columns 1 to 5 are read below, so a row needs at least six.
        if (row.size() <= 5)
            continue;
        // The select takes all columns, so their order in the table decides the meaning: 1
        // members, 2 tips, 3 messages, 4 price, 5 name. Column 0 is not shown. Values 200, 20, -1
        // and 300 become "200人", "每天20条", "  无限" and "300元".
        AddRoomLevelItem(QString::fromUtf8("%1人").arg(row.at(1)), PerDay(row.at(2)), PerDay(row.at(3)),
                         QString::fromUtf8("%1元").arg(row.at(4)), row.at(5));
    }
}

void CRoomUpgradeDlg::AddRoomLevelItem(const QString &members, const QString &tips, const QString &messages,
                                       const QString &price, const QString &name)
{
    auto *row = new croomupdateitem(this);
    auto *item = new QListWidgetItem;
    // The list was fixed at 558 pixels, so the hint is 548 by 30.
    item->setSizeHint(QSize(m_list->width() - 10, 30));
    m_list->addItem(item);
    // The item has to be in the list before it can carry a widget. From here on the list owns both
    // the item and the row widget, which moves from the dialog into the list.
    m_list->setItemWidget(item, row);
    row->SetPersonMsg(messages);
    row->SetMoney(price);
    row->SetRoomLevel(name);
    row->SetPersonalNum(members);
    row->SetTipsAir(tips);
}

void CRoomUpgradeDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(QStringLiteral("#2e81c1"));
    painter.setPen(blue);
    painter.setBrush(blue);
    // Fills the whole window, not just an outline; the child widgets are painted on top of it
    // afterwards.
    painter.drawRoundedRect(rect(), 4, 4);
}
