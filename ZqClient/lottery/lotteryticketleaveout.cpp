/*
 * Builds the panel with a lottery's drawn numbers and, for each number, its omission value by
 * type. The constructor lays out fixed bands and puts a waiting animation in the middle;
 * showLeaveOut later takes one reply, draws the numbers as balls or playing cards, groups the
 * values by type and replaces the animation with rows of cells. m_mode chooses between a window
 * with close buttons and a bare hover panel, largely through object names for the style sheet to
 * match. The trend and history buttons pass the lottery id to the page host.
 */
#include "lotteryticketleaveout.h"

#include "lotteryresources.h"

#include "WidgetKit/pokercards.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Compiled once and shared by later calls. The pattern wants digits from end to end: "07" matches,
// "" and "7a" don't.
const QRegularExpression &LeadingNumber()
{
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re;
}

// Tells whether a split number list can be drawn. Splitting an empty text gives a list with one
// empty entry, not an empty list, so isEmpty() alone would let it pass; the digit test turns it
// away. Entries after the first aren't looked at.
bool StartsWithNumber(const QStringList &list)
{
    return !list.isEmpty() && LeadingNumber().match(list.first()).hasMatch();
}

} // namespace

// The order matters: the resources are registered before a ":/qss" path is used, SetupForm creates
// the widgets that InitUI fills, and InitUI reads the lottery id and name set just above it. The
// hover changes come last, since they rename widgets that exist by then.
LotteryTicketLeaveOut::LotteryTicketLeaveOut(int mode, int lotteryId, const QString &lotteryName,
                                             ILotteryPageHost *host, QWidget *parent,
                                             LotteryWorkArea workArea)
    : BaseDialog(parent), m_workArea(std::move(workArea))
{
    InitLotteryResources();
    SetupForm();
    SetDialogStyle(QStringLiteral(":/qss/lotteryTicketLeaveOut.qss"));
    m_lotteryName = lotteryName;
    m_mode = mode;
    m_lotteryId = lotteryId;
    m_host = host;
    InitUI();
    connect(m_btnClose, &QPushButton::clicked, this, &LotteryTicketLeaveOut::onClickClose);
    connect(m_btnClose2, &QPushButton::clicked, this, &LotteryTicketLeaveOut::onClickClose);
    connect(m_btnTrendPic, &QPushButton::clicked, this, &LotteryTicketLeaveOut::onPushButtonTrendPic);
    connect(m_btnHistoryNum, &QPushButton::clicked, this, &LotteryTicketLeaveOut::onPushButtonHistoryNum);
    m_omitTitles = OmitTypeTitles();
    // Lets the 6 pixel border that paintEvent leaves unpainted show what is behind the panel.
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_mode == ModeHover)
        InitHoverUI();
}

LotteryTicketLeaveOut::~LotteryTicketLeaveOut() = default;

// Stacks five bands without gaps: title bar 31 high, head 126, button bar 30, omission area and
// bottom bar 36. The omission area alone may grow, so it takes the extra height of a taller
// window. m_widgetNum and m_widget4 get no layout here, because the number drawing and
// StartWaiting set theirs later.
void LotteryTicketLeaveOut::SetupForm()
{
    setObjectName(QStringLiteral("LotteryTicketLeaveOut"));
    resize(410, 400);
    setMinimumSize(410, 400);
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("widget"));
    m_titleBar->setFixedHeight(31);
    auto *titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(16, 0, 0, 0);
    m_labelTitle = new QLabel(m_titleBar);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setMinimumSize(80, 20);
    m_labelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The kind's name, the issue and the drawn numbers come from the lottery server.
    m_labelTitle->setTextFormat(Qt::PlainText);
    m_btnClose = new QPushButton(m_titleBar);
    m_btnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_btnClose->setFixedSize(31, 32);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(m_labelTitle);
    titleLayout->addStretch();
    titleLayout->addWidget(m_btnClose, 0, Qt::AlignTop);
    outer->addWidget(m_titleBar);

    m_widget2 = new QWidget(this);
    m_widget2->setObjectName(QStringLiteral("widget_2"));
    m_widget2->setFixedHeight(126);
    auto *head = new QHBoxLayout(m_widget2);
    head->setContentsMargins(15, 0, 0, 0);
    m_labelTicketIcon = new QLabel(m_widget2);
    m_labelTicketIcon->setObjectName(QStringLiteral("labelTicketIcon"));
    m_labelTicketIcon->setFixedSize(100, 100);
    head->addWidget(m_labelTicketIcon);
    auto *info = new QVBoxLayout;
    info->setObjectName(QStringLiteral("verticalLayout"));
    info->setSpacing(15);
    info->setContentsMargins(15, 40, 0, 0);
    m_labelIssuse = new QLabel(m_widget2);
    m_labelIssuse->setObjectName(QStringLiteral("labelIssuse"));
    m_labelIssuse->setFixedHeight(20);
    m_labelIssuse->setTextFormat(Qt::PlainText);
    m_widgetNum = new QWidget(m_widget2);
    m_widgetNum->setObjectName(QStringLiteral("widgetNum"));
    info->addWidget(m_labelIssuse);
    info->addWidget(m_widgetNum, 1);
    head->addLayout(info, 1);
    outer->addWidget(m_widget2);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("widget_3"));
    bar->setFixedHeight(30);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setSpacing(20);
    barLayout->setContentsMargins(0, 0, 20, 0);
    auto *tab = new QWidget(bar);
    tab->setObjectName(QStringLiteral("widget_6"));
    tab->setFixedWidth(82);
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    m_labelLeaveOut = new QLabel(tab);
    m_labelLeaveOut->setObjectName(QStringLiteral("labelLeaveOut"));
    auto *signal = new QLabel(tab);
    signal->setObjectName(QStringLiteral("labelSiganl"));
    signal->setFixedSize(9, 4);
    tabLayout->addWidget(m_labelLeaveOut, 1);
    tabLayout->addWidget(signal, 0, Qt::AlignHCenter);
    m_btnTrendPic = new QPushButton(bar);
    m_btnTrendPic->setObjectName(QStringLiteral("pushButtonTrendPic"));
    m_btnTrendPic->setFixedSize(52, 14);
    m_btnHistoryNum = new QPushButton(bar);
    m_btnHistoryNum->setObjectName(QStringLiteral("pushButtonHistoryNum"));
    m_btnHistoryNum->setFixedSize(61, 12);
    barLayout->addWidget(tab);
    barLayout->addStretch();
    barLayout->addWidget(m_btnTrendPic);
    barLayout->addWidget(m_btnHistoryNum);
    outer->addWidget(bar);

    m_widget4 = new QWidget(this);
    m_widget4->setObjectName(QStringLiteral("widget_4"));
    m_widget4->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    outer->addWidget(m_widget4, 1);

    m_widget5 = new QWidget(this);
    m_widget5->setObjectName(QStringLiteral("widget_5"));
    m_widget5->setFixedHeight(36);
    auto *bottom = new QHBoxLayout(m_widget5);
    bottom->setContentsMargins(0, 0, 10, 0);
    m_btnClose2 = new QPushButton(m_widget5);
    m_btnClose2->setObjectName(QStringLiteral("pushButtonClose_2"));
    m_btnClose2->setFixedSize(68, 25);
    m_btnClose2->setFocusPolicy(Qt::NoFocus);
    bottom->addStretch();
    bottom->addWidget(m_btnClose2);
    outer->addWidget(m_widget5);
}

void LotteryTicketLeaveOut::InitUI()
{
    // The two kinds of few numbers have few rows.
    if (m_lotteryId == 110 || m_lotteryId == 111)
        setMinimumHeight(256);
    m_titleBar->layout()->setContentsMargins(0, -1, 0, 0);
    m_labelLeaveOut->setText(QStringLiteral("遗漏值"));
    m_labelLeaveOut->setAlignment(Qt::AlignCenter);
    m_btnHistoryNum->setToolTip(QStringLiteral("历史奖号"));
    m_btnTrendPic->setToolTip(QStringLiteral("走势图"));
    m_btnClose2->setText(QStringLiteral("关 闭"));
    setContentsMargins(6, 6, 6, 6);
    // The issue is known from the reply; passed empty here, it leaves its label blank until
    // showLeaveOut.
    SetTicketTitle(m_lotteryId, m_lotteryName, QString());
    StartWaiting();
}

// The two bands hidden here hold both close buttons, so a hover panel can't be closed by a click
// on them. The new object names move the remaining widgets to other rules of the style sheet.
void LotteryTicketLeaveOut::InitHoverUI()
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::BypassWindowManagerHint);
    m_titleBar->hide();
    m_widget5->hide();
    m_widget2->setObjectName(QStringLiteral("widgetMove_2"));
    m_widget4->setObjectName(QStringLiteral("widgetMove_4"));
    m_labelIssuse->setObjectName(QStringLiteral("labelMoveIssuse"));
    // Object names changed: let the style sheet match them again.
    setStyleSheet(styleSheet());
}

// Maps an omission type to its row title. Types 1 to 8 are digit places; from 11 on, each block of
// ten has its own pattern: for i = 2, type 13 is "第三位", 23 "红球三区", 33 "蓝球三区" and 43 "三   区". Types
// 51 to 60 come from the last table. 9 and 10 have no title, and showLeaveOut drops items of a
// type missing here. The loop bounds must match the table lengths.
QMap<int, QString> LotteryTicketLeaveOut::OmitTypeTitles()
{
    static const char *const digits[] = {"千万位",  "百万位",  "十万位",  "万   位",
                                         "千   位", "百   位", "十   位", "个   位"};
    static const char *const ordinal[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    QMap<int, QString> titles;
    for (int i = 0; i < 8; ++i)
        titles.insert(1 + i, QString::fromUtf8(digits[i]));
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::fromUtf8(ordinal[i]);
        titles.insert(11 + i, QStringLiteral("第%1位").arg(n));
        titles.insert(21 + i, QStringLiteral("红球%1区").arg(n));
        titles.insert(31 + i, QStringLiteral("蓝球%1区").arg(n));
        titles.insert(41 + i, QStringLiteral("%1   区").arg(n));
    }
    static const char *const others[] = {"奖号分布", "飞盘分布", "黑   桃", "梅   花", "红   桃",
                                         "方   块",  "红   球",  "蓝   球", "前   区", "后   区"};
    for (int i = 0; i < 10; ++i)
        titles.insert(51 + i, QString::fromUtf8(others[i]));
    return titles;
}

// A picture file named by the id wins: lottery 110 looks for images/lotteryPic/110.png under the
// application directory. If there is none, the built-in picture is used, so the caller gets a path
// in either case.
QString LotteryTicketLeaveOut::GetLotteryPicPath(int lotteryId)
{
    const QString file =
        Utility::GetAppDirPath() + QStringLiteral("/images/lotteryPic/%1.png").arg(lotteryId);
    return QFileInfo::exists(file) ? file : QStringLiteral(":/images/lotteryTicker/12.png");
}

// The returned text goes into the rank's style sheet as its colour, so it must be one that a sheet
// accepts.
QString LotteryTicketLeaveOut::SetPoketType(QLabel *label, int suit)
{
    return PokerCards::SetPoketType(label, suit);
}

QString LotteryTicketLeaveOut::GetPokerNumText(const QString &number)
{
    return PokerCards::GetPokerNumText(number);
}

// Called by InitUI without an issue and by showLeaveOut with the id and issue of the reply. It
// overwrites m_lotteryId, which the page buttons, the card test in AddCell and the CloseLeaveOut
// signal read afterwards. An empty issue leaves the issue label as it was.
void LotteryTicketLeaveOut::SetTicketTitle(int lotteryId, const QString &name, const QString &issue)
{
    m_lotteryId = lotteryId;
    m_labelTitle->setText(name);
    if (!issue.isEmpty())
        m_labelIssuse->setText(QStringLiteral("期号：第%1期").arg(issue));
    const QString picture = GetLotteryPicPath(lotteryId);
    m_labelTicketIcon->setStyleSheet(
        QStringLiteral("QLabel#labelTicketIcon{background-color:transparent; border-image:url(%1);}")
            .arg(picture));
    setWindowIcon(QIcon(picture));
    setWindowTitle(name);
}

// m_waitLabel is a member and yet gets a Qt parent. That works because members are destroyed
// before the base class deletes its children, and a destroyed child takes itself off its parent's
// list.
void LotteryTicketLeaveOut::StartWaiting()
{
    m_waitLayout = new QHBoxLayout(m_widget4);
    m_waitLabel.setParent(this);
    m_waitLabel.setStyleSheet(QStringLiteral("Background-color:rgba(245, 245, 245, 192);"));
    m_waitMovie.setFileName(QStringLiteral(":/images/public/wait32.gif"));
    m_waitMovie.setCacheMode(QMovie::CacheAll);
    m_waitLabel.setMovie(&m_waitMovie);
    m_waitLabel.setAlignment(Qt::AlignCenter);
    m_waitMovie.start();
    m_waitLabel.show();
    m_waitLayout->addWidget(&m_waitLabel);
}

// Deletes the layout but just hides the label, which is a member and must not be deleted. The null
// test allows a call when no waiting layout is left.
void LotteryTicketLeaveOut::StopWaiting()
{
    m_waitMovie.stop();
    m_waitLabel.hide();
    if (m_waitLayout) {
        m_waitLayout->removeWidget(&m_waitLabel);
        delete m_waitLayout;
        m_waitLayout = nullptr;
    }
}

// The first non-null reply fills the panel and later ones are ignored, because the numbers and
// rows set layouts on widgets that accept one each. A null reply leaves m_firstFill set, so a real
// one can still follow. The result is true on each path.
bool LotteryTicketLeaveOut::showLeaveOut(const LotteryReplies::OmitNumsReply *reply)
{
    if (!m_firstFill || !reply)
        return true;
    m_firstFill = false;
    const _STRUCT_OMITSNUM_RESP &head = reply->head;
    const int lotteryId = int(head.LotteryId);
    SetTicketTitle(lotteryId, m_lotteryName, fixedfield::Utf8(head.TimeIssue));
    m_normalNumbers = fixedfield::Utf8(head.RedBoll).split(QLatin1Char(','));
    if (lotteryId == kPokerLotteryId) {
        ShowPokerNumbers();
    } else {
        // Read for ball lotteries alone, as the card drawing doesn't use the special numbers.
        m_specialNumbers = fixedfield::Utf8(head.BlueBoll).split(QLatin1Char(','));
        ShowCommonNumbers();
    }

    // Grouped by the type's decimal text; the map orders the groups as texts do ("51" before "8").
    QMap<QString, QStringList> groups;
    // An item of type 52 with number 7 and value 12 adds "7:12" to the list under "52", and
    // AddOmitRow takes the pair apart again. Within a type the items keep the order of the reply.
    // Skipping untitled types here means ShowOmitRows finds a title for each key.
    for (const _STRUCT_OMITSNUM_ITEM &item : reply->items) {
        const QString type = QString::number(item.OmitType);
        if (!m_omitTitles.contains(item.OmitType)) {
            qDebug().noquote() << QStringLiteral("彩种的Id = %1，遗漏值类型为%2").arg(lotteryId).arg(type);
            continue;
        }
        groups[type].append(QStringLiteral("%1:%2").arg(item.Number).arg(item.OmitValue));
    }
    ShowOmitRows(groups);
    return true;
}

// Draws a suit and a rank label for each card, all on one line. The number is read as a suit digit
// followed by two rank digits: "312" gives 312 / 100 = 3 for the suit and mid(1) = "12" for the
// rank. An unusable list leaves m_widgetNum without a layout.
void LotteryTicketLeaveOut::ShowPokerNumbers()
{
    if (!StartsWithNumber(m_normalNumbers))
        return;
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    auto *line = new QHBoxLayout;
    line->setSpacing(3);
    line->setContentsMargins(0, 0, 0, 0);
    for (const QString &card : m_normalNumbers) {
        auto *cardLayout = new QHBoxLayout;
        cardLayout->setContentsMargins(0, 0, 0, 0);
        cardLayout->setSpacing(0);
        auto *suit = new QLabel(m_widgetNum);
        const QString colour = SetPoketType(suit, card.toInt() / 100);
        auto *rank = new QLabel(m_widgetNum);
        rank->setObjectName(QStringLiteral("pLabNum"));
        rank->setText(GetPokerNumText(card.mid(1)));
        rank->setStyleSheet(
            QStringLiteral(
                "QLabel#pLabNum{background-color:transparent; font:bold 10pt \"Arial\"; color:%1;}")
                .arg(colour));
        cardLayout->addWidget(suit);
        cardLayout->addWidget(rank);
        line->addLayout(cardLayout);
    }
    line->addStretch();
    column->addLayout(line);
    column->addStretch();
    m_widgetNum->setLayout(column);
}

// Draws the numbers as balls, kBallsPerLine to a line. A null line pointer means that the next
// ball opens a new line.
void LotteryTicketLeaveOut::ShowCommonNumbers()
{
    if (!StartsWithNumber(m_normalNumbers))
        return;
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto ball = [this](const QString &text, bool special) {
        auto *label = new QLabel(m_widgetNum);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        // With a radius of 8, the 16 pixel square is drawn as a circle.
        label->setFixedSize(16, 16);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(special ? QStringLiteral("labNumSpecial") : QStringLiteral("labNum"));
        label->setStyleSheet(special ? QStringLiteral("font:bold 8pt \"Arial\"; color:white; "
                                                      "background-color:#12a5e1; border-radius:8px;")
                                     : QStringLiteral("font:bold 8pt \"Arial\"; color:white; "
                                                      "background-color:#ff4e00; border-radius:8px;"));
        return label;
    };
    QHBoxLayout *line = nullptr;
    for (int i = 0; i < m_normalNumbers.size(); ++i) {
        if (!line) {
            line = new QHBoxLayout;
            line->setSpacing(3);
        }
        line->addWidget(ball(m_normalNumbers.at(i), false));
        const bool last = i == m_normalNumbers.size() - 1;
        // The last normal number closes its line whether or not it is full, so no empty line
        // follows. The special balls join that same line and aren't counted against kBallsPerLine,
        // so it can run longer than the others.
        if (line->count() == kBallsPerLine || last) {
            if (last && StartsWithNumber(m_specialNumbers))
                for (const QString &special : qAsConst(m_specialNumbers))
                    line->addWidget(ball(special, true));
            line->addStretch();
            column->addLayout(line);
            line = nullptr;
        }
    }
    column->addStretch();
    m_widgetNum->setLayout(column);
}

// Goes through the groups in map order and cuts each into rows of kCellsPerRow cells. A group with
// one entry more than that gives two rows: the first has the title, the second an empty one, whose
// fixed-width label keeps the cells in line. m_rowsHeight adds up the rows for the minimum size
// below.
void LotteryTicketLeaveOut::ShowOmitRows(const QMap<QString, QStringList> &groups)
{
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    m_rowsHeight = 0;
    QWidget *lastRow = nullptr;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const int type = it.key().toInt();
        const QStringList &entries = it.value();
        for (int from = 0; from < entries.size(); from += kCellsPerRow) {
            const QString title = from == 0 ? m_omitTitles.value(type) : QString();
            lastRow = AddOmitRow(rows, type, title, entries.mid(from, kCellsPerRow));
            m_rowsHeight += kRowHeight;
        }
    }
    // The last row is renamed so that the sheet can style it apart from the rest. Without groups
    // there is no last row to rename.
    if (lastRow) {
        if (m_mode == ModeWindow) {
            lastRow->setObjectName(QStringLiteral("rowWidgetLast"));
        } else {
            lastRow->setObjectName(QStringLiteral("rowWidgetLastMove"));
            lastRow->setFixedHeight(kRowHeight);
        }
    }
    // Must come before setLayout: while m_widget4 still has the waiting layout, Qt refuses a
    // second one and the rows would not be laid out.
    StopWaiting();
    rows->setSpacing(0);
    rows->addStretch();
    m_widget4->setLayout(rows);
    if (m_rowsHeight != 0) {
        m_widget4->setMinimumHeight(m_rowsHeight);
        // The other bands take 31 + 126 + 30 + 36 = 223 and the margins of 6 another 12, together
        // 235, so 250 leaves 15 to spare. Without rows, the minimum set earlier stays in force.
        setMinimumHeight(m_rowsHeight + 250);
    }
    // Object names changed after the sheet was applied: match them again.
    setStyleSheet(styleSheet());
}

QWidget *LotteryTicketLeaveOut::AddOmitRow(QVBoxLayout *rows, int type, const QString &title,
                                           const QStringList &entries)
{
    auto *row = new QWidget(this);
    row->setFixedHeight(kRowHeight);
    row->setObjectName(m_mode == ModeWindow ? QStringLiteral("rowWidget") : QStringLiteral("rowWidgetMove"));
    row->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *titleColumn = new QVBoxLayout;
    auto *titleLabel = new QLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("labRowTitle"));
    titleLabel->setFixedWidth(56);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleColumn->addStretch();
    titleColumn->addWidget(titleLabel);
    titleColumn->addStretch();
    layout->addLayout(titleColumn);
    auto *cells = new QHBoxLayout;
    cells->setSpacing(6);
    cells->setContentsMargins(0, 0, 0, 0);
    // Types 31 to 40 are the blue ball zones of OmitTypeTitles; their cells get the special look.
    const bool special = type >= 31 && type <= 40;
    for (const QString &entry : entries) {
        // "7:12" becomes number 7 and value 12. A missing part would read as 0, since value()
        // returns an empty text for it.
        const QStringList parts = entry.split(QLatin1Char(':'));
        AddCell(cells, parts.value(0).toInt(), parts.value(1).toInt(), special);
    }
    cells->addStretch();
    // Adding the layout also makes the labels in it children of row. While AddCell ran, cells had
    // no parent widget yet, so the labels were created without one.
    layout->addLayout(cells, 1);
    rows->addWidget(row);
    return row;
}

// Stacks a number above its omission value. The look comes from object names put together here: a
// special number with value 0 gets labNumSpecCur and labValueSpecCur, a common one with value 4
// gets labNumComm and labValueComm. The style sheet must use the same names. In the card lottery
// the number is shown as a rank text.
void LotteryTicketLeaveOut::AddCell(QHBoxLayout *cells, int number, int value, bool special)
{
    QWidget *row = cells->parentWidget();
    auto *cell = new QVBoxLayout;
    cell->setSpacing(6);
    cell->setContentsMargins(0, 0, 0, 0);
    const bool current = value == 0;
    const QString kind = special ? QStringLiteral("Spec") : QStringLiteral("Comm");
    const QString suffix = current ? QStringLiteral("Cur") : QString();
    auto *num = new QLabel(m_lotteryId == kPokerLotteryId ? GetPokerNumText(QString::number(number))
                                                          : QString::number(number),
                           row);
    num->setObjectName(QStringLiteral("labNum") + kind + suffix);
    num->setFixedSize(16, 16);
    num->setAlignment(Qt::AlignCenter);
    auto *numLine = new QHBoxLayout;
    numLine->setContentsMargins(0, 0, 0, 0);
    numLine->addWidget(num);
    auto *val = new QLabel(QString::number(value), row);
    val->setObjectName(QStringLiteral("labValue") + kind + suffix);
    val->setAlignment(Qt::AlignCenter);
    val->setFixedHeight(16);
    cell->addStretch();
    cell->addLayout(numLine);
    cell->addWidget(val);
    cell->addStretch();
    cells->addLayout(cell);
}

// Staggers panels by the number already opened, 10 pixels right and down each, starting over after
// ten. Every five the left base changes between a third and a fifth of the width. With an area of
// 1500 by 800, count 4 gives left 500 + 40 = 540 and top 200 + 40 = 240; count 7 gives left 300 +
// 70 = 370 and top 270. Without a work area function the sizes are 0 and the offsets alone remain.
void LotteryTicketLeaveOut::SetCascadePos(int openCount)
{
    const QRect area = m_workArea ? m_workArea() : QRect();
    const int w = area.width();
    const int h = area.height();
    const int k = openCount % 10;
    const int left = (openCount / 5) % 2 == 0 ? w / 3 + 10 * k : w / 5 + 10 * k;
    move(left, h / 4 + 10 * k);
}

// Paints the rounded panel inside the 6 pixel margin set in InitUI. Both corner points belong to
// the rectangle, hence the 7: at width 410 it spans 6 to 403 and leaves 404 to 409, again 6
// pixels, on the right.
void LotteryTicketLeaveOut::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 1));
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    painter.drawRoundedRect(QRect(QPoint(6, 6), QPoint(width() - 7, height() - 7)), 4, 4);
}

// Asks for group 1 and open type 1, whatever the lottery. The id is the one of the reply once the
// panel is filled. The host may be null, and then the click is just logged.
void LotteryTicketLeaveOut::onPushButtonTrendPic()
{
    if (m_host)
        m_host->showWinCheck(1, m_lotteryId, 1);
    else
        qInfo() << "LotteryTicketLeaveOut: no lottery page for the trend chart of" << m_lotteryId;
}

void LotteryTicketLeaveOut::onPushButtonHistoryNum()
{
    if (m_host)
        m_host->showHistoryNum(1, m_lotteryId, 1);
    else
        qInfo() << "LotteryTicketLeaveOut: no lottery page for the history numbers of" << m_lotteryId;
}

// Emits last, so no member is touched after the receivers have run. The signal belongs to the two
// close buttons: a plain close() from elsewhere doesn't send it.
void LotteryTicketLeaveOut::onClickClose()
{
    close();
    emit CloseLeaveOut(m_lotteryId);
}
