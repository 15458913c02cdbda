/*
 * Builds and updates one list row in one of three shapes: a group header with an add button, a
 * lottery ticket with its draw numbers, or a contact row around a head picture. The constructor
 * calls the build method for the shape, and the setters test their widgets because a row has just
 * those of its own shape. Full texts are kept beside the labels, so that ElideTexts() can shorten
 * them anew for each width. The draw line is emptied by ClearDrawLine() before new content goes
 * in. User actions go to the owner, or to a signal where none is set.
 */
#include "lotteryticketlabel.h"

#include "headpiclabel.h"
#include "ilotteryticketowner.h"
#include "labelcontent.h"
#include "literaltext.h"
#include "pokercards.h"
#include "widgethelpers.h"

#include "BaseClass/utility.h"

#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QUrl>

namespace {

// The selectors match the object names NewBall() gives. A radius of 8 px on a ball 16 px square
// makes a circle.
const char *const kNumberStyle = "QLabel#labNum{font:bold 8pt Arial; color:#ffffff; "
                                 "background-color:#ff4e00; border-radius:8px;}";
const char *const kSpecialStyle = "QLabel#labNumSpecial{font:bold 8pt Arial; color:#ffffff; "
                                  "background-color:#12a5e1; border-radius:8px;}";
const char *const kRoomAddStyle =
    "QPushButton#btnAddLottery{background-color:transparent; border-image:url(:/images/mainimage/room1.png);}"
    "QPushButton#btnAddLottery:hover{border-image:url(:/images/mainimage/room2.png);}"
    "QPushButton#btnAddLottery:pressed{border-image:url(:/images/mainimage/room3.png);}";
// Pixel figures for ElideTexts(). They are not computed from the layouts, so changing a margin or
// a button size in the build methods does not adjust them.
constexpr int kNamePadding = 51;
constexpr int kAddButtonReserve = 160;
constexpr int kGroupCountWidth = 34;
constexpr int kGroupRemarkReserve = 38;

// Judges a list by its first element alone: "05", "x" passes, while an empty list or one starting
// with an empty string does not. Callers have to deal with odd elements further on.
bool StartsWithNumber(const QStringList &list)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return !list.isEmpty() && digits.match(list.first()).hasMatch();
}

// A missing or unreadable file gives an empty string, so the row is then shown unstyled rather
// than failing.
QString ReadStyle(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// A kind other than 0 or 1 builds no child widgets. FinishSetUp() comes last because it goes over
// labels the build methods create.
LotteryTicketLabel::LotteryTicketLabel(int kind, QWidget *parent) : QLabel(parent), m_kind(kind)
{
    CommonSetUp();
    if (kind == 0)
        BuildGroupRow();
    else if (kind == 1)
        BuildLotteryRow();
    FinishSetUp(true);
}

// The kind does not choose the build method here, but it is still stored and decides which rule
// ElideTexts() follows.
LotteryTicketLabel::LotteryTicketLabel(HeadPicLabel *headPic, int kind, int height, int flag, QWidget *parent)
    : QLabel(parent), m_headPic(headPic), m_kind(kind)
{
    CommonSetUp();
    BuildContactRow(height, flag);
    FinishSetUp(false);
}

LotteryTicketLabel::~LotteryTicketLabel()
{
    if (m_winMovie && m_winMovie->isValid())
        m_winMovie->stop();
}

void LotteryTicketLabel::CommonSetUp()
{
    setObjectName(QStringLiteral("lotteryTicketLabel"));
    setStyleSheet(ReadStyle(QStringLiteral(":/qss/lotteryTicketLabel.qss")));
}

void LotteryTicketLabel::FinishSetUp(bool firstConstructor)
{
    setAlignment(Qt::AlignCenter);
    const Qt::Alignment textAlignment = firstConstructor ? Qt::AlignJustify : Qt::AlignVCenter;
    // The list mixes labels of different row shapes, hence the null test. The alignment holds
    // until a text setter replaces it with vertical centring.
    for (QLabel *label : {m_labName, m_labIssue, m_remarkLabel}) {
        if (label) {
            label->setScaledContents(true);
            label->setAlignment(textAlignment);
        }
    }
}

void LotteryTicketLabel::BuildGroupRow()
{
    setFixedHeight(25);
    m_labRootIcon = new QLabel(this);
    m_nameLabel = new QLabel(this);
    m_remarkLabel = new QLabel(this);
    // Hidden until SetAddButtonVisible() shows it. ElideTexts() reads its visibility to share out
    // the width, and the event filter turns hovering over it into a cursor change.
    m_btnAddLottery = new QPushButton(this);
    m_btnAddLottery->installEventFilter(this);
    m_btnAddLottery->hide();
    m_labRootIcon->setObjectName(QStringLiteral("labRootIcon"));
    m_nameLabel->setObjectName(QStringLiteral("labRootName"));
    m_remarkLabel->setObjectName(QStringLiteral("labRootRemake"));
    m_btnAddLottery->setObjectName(QStringLiteral("btnAddLottery"));
    m_labRootIcon->setFixedSize(7, 7);
    m_btnAddLottery->setFixedSize(63, 24);
    m_remarkLabel->setMinimumWidth(100);

    m_addButtonLine = new QHBoxLayout;
    m_addButtonLine->setContentsMargins(0, 0, 0, 0);
    m_addButtonLine->addWidget(m_btnAddLottery);
    m_buttonColumn = new QVBoxLayout;
    m_buttonColumn->addStretch();
    m_buttonColumn->addLayout(m_addButtonLine);
    m_buttonColumn->addStretch();

    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(12, 0, 5, 0);
    m_outer->setSpacing(0);
    m_nameLine = new QHBoxLayout;
    m_nameLine->setContentsMargins(12, 0, 0, 0);
    m_nameLine->addWidget(m_nameLabel);
    m_nameLine->addWidget(m_remarkLabel);
    m_textColumn = new QVBoxLayout;
    m_textColumn->addStretch();
    m_textColumn->addLayout(m_nameLine);
    m_textColumn->addStretch();

    m_outer->addWidget(m_labRootIcon);
    m_outer->addLayout(m_textColumn);
    // The stretch takes up the spare width, which pushes the button to the right edge.
    m_outer->addStretch();
    m_outer->addLayout(m_buttonColumn);
    connect(m_btnAddLottery, &QPushButton::clicked, this, &LotteryTicketLabel::onClickBtnAddLottery);
}

void LotteryTicketLabel::BuildLotteryRow()
{
    m_lotteryRow = true;
    m_outer = new QHBoxLayout(this);
    m_iconColumn = new QVBoxLayout;
    m_textColumn = new QVBoxLayout;
    m_nameLine = new QHBoxLayout;
    m_drawLine = new QHBoxLayout;
    m_buttonColumn = new QVBoxLayout;
    setFixedHeight(48);

    auto *movieIcon = new QLabel(this);
    movieIcon->setObjectName(QStringLiteral("labelMovieIcon"));
    movieIcon->setFixedSize(42, 48);
    movieIcon->setContentsMargins(0, 0, 0, 0);
    auto *iconGrid = new QGridLayout(movieIcon);
    iconGrid->setContentsMargins(0, 0, 0, 0);
    m_labIcon = new HeadPicLabel(40, 40, movieIcon);
    m_labIcon->setObjectName(QStringLiteral("labIcon"));
    m_labelLotteryMovie = new QLabel(movieIcon);
    m_labelLotteryMovie->setFixedSize(42, 48);
    m_labelLotteryMovie->setAlignment(Qt::AlignCenter);
    m_labelLotteryMovie->setObjectName(QStringLiteral("labelLotteryMovie"));
    // Both labels share one grid cell, so the movie plays over the head picture. The movie label
    // was created later and therefore lies on top.
    iconGrid->addWidget(m_labIcon, 0, 0, Qt::AlignCenter);
    iconGrid->addWidget(m_labelLotteryMovie, 0, 0, Qt::AlignCenter);
    // Loaded but kept stopped and hidden until StartLotteryMovie().
    m_lotteryMovie = new QMovie(this);
    m_lotteryMovie->setCacheMode(QMovie::CacheNone);
    m_labelLotteryMovie->setMovie(m_lotteryMovie);
    m_lotteryMovie->setFileName(QStringLiteral(":/images/lotteryTicker/lotteryMovie.gif"));
    m_lotteryMovie->stop();
    m_labelLotteryMovie->hide();
    m_iconColumn->setContentsMargins(0, 0, 0, 0);
    m_iconColumn->addStretch();
    m_iconColumn->addWidget(movieIcon);
    m_iconColumn->addStretch();

    m_labName = new QLabel(this);
    m_labName->setObjectName(QStringLiteral("labName"));
    m_labIssue = new QLabel(this);
    m_labIssue->setObjectName(QStringLiteral("labIssue"));
    for (QLabel *label : {m_labName, m_labIssue}) {
        label->setTextFormat(Qt::PlainText);
        label->setFixedHeight(20);
    }
    m_labName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_labIssue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_labIssue->setAlignment(Qt::AlignBottom);
    m_nameLine->addWidget(m_labName);
    m_nameLine->addWidget(m_labIssue);
    m_nameLine->setContentsMargins(0, 0, 0, 0);
    m_nameLine->setSpacing(4);

    m_labRunLottery = new QLabel(this);
    m_labRunLottery->setObjectName(QStringLiteral("labRunLottery"));
    m_labRunLottery->setContentsMargins(0, 0, 0, 0);
    m_labRunLottery->setFixedHeight(19);
    auto *runLayout = new QHBoxLayout(m_labRunLottery);
    runLayout->setContentsMargins(0, 0, 0, 0);
    m_btnVideo = new QPushButton(m_labRunLottery);
    m_btnVideo->setFixedSize(80, 18);
    m_btnVideo->setObjectName(QStringLiteral("btnVideo"));
    m_btnVideo->hide();
    m_buttonColumn->setContentsMargins(0, 0, 0, 1);
    m_buttonColumn->addWidget(m_btnVideo);
    m_buttonColumn->setSpacing(0);
    m_labelContent = new QLabel(m_labRunLottery);
    m_labelContent->setObjectName(QStringLiteral("labelContent"));
    m_labelContent->setFixedSize(77, 18);
    m_winMovie = new QMovie(this);
    m_winMovie->setFileName(QStringLiteral(":/images/lotteryTicker/lotteryWinMovie.gif"));
    m_winMovie->setCacheMode(QMovie::CacheNone);
    m_labelContent->setMovie(m_winMovie);
    m_winMovie->start();
    // The movie plays while it can be seen: a row on a hidden page or in a
    // window hidden to the tray would wake the thread five times a second
    // for frames nobody sees.
    m_labelContent->installEventFilter(this);
    // The movie has to be started before this point: PauseWinMovie(true) acts on a running movie
    // only, and the flag it sets is what lets the first Show event resume it.
    if (!m_labelContent->isVisible())
        PauseWinMovie(true);
    // The win movie and the video button occupy the same cell, so the line needs room for just one
    // of them.
    auto *overlay = new QGridLayout;
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(m_labelContent, 0, 0);
    overlay->addLayout(m_buttonColumn, 0, 0);
    runLayout->addLayout(overlay);
    runLayout->addStretch();

    m_drawLine->addWidget(m_labRunLottery);
    m_drawLine->setContentsMargins(0, 0, 0, 0);
    m_drawLine->setSpacing(2);
    m_textColumn->setContentsMargins(8, 4, 0, 6);
    m_textColumn->addLayout(m_nameLine);
    m_textColumn->addLayout(m_drawLine);
    m_textColumn->setSpacing(4);

    m_outer->setContentsMargins(0, 0, 8, 0);
    m_outer->setSpacing(0);
    m_outer->addLayout(m_iconColumn);
    m_outer->addLayout(m_textColumn);
    m_outer->addStretch();
    connect(m_btnVideo, &QPushButton::clicked, this, &LotteryTicketLabel::onClickBtnVoide);
    connect(&m_movieTimer, &QTimer::timeout, this, &LotteryTicketLabel::LotteryMovie);
}

void LotteryTicketLabel::BuildContactRow(int height, int flag)
{
    setFixedHeight(height);
    m_nameLabel = new QLabel(this);
    m_remarkLabel = new QLabel(this);
    m_roomMsgLab = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("labFrendOrRoomName"));
    m_remarkLabel->setObjectName(QStringLiteral("labFrendOrRoomRemake"));
    m_roomMsgLab->setObjectName(QStringLiteral("roomMsgLab"));
    m_roomMsgLab->setFixedSize(33, 14);
    m_roomMsgLab->setAlignment(Qt::AlignCenter);
    m_roomMsgLab->hide();
    m_nameLabel->setFixedHeight(20);
    m_remarkLabel->setFixedHeight(20);

    m_outer = new QHBoxLayout(this);
    m_nameLine = new QHBoxLayout;
    auto *placeholder = new QLabel(this);
    placeholder->setObjectName(QStringLiteral("headPicLabel"));
    // The head picture is outside the layout, so this empty label reserves its width and keeps the
    // name from running under it. Without a picture the width is 0.
    placeholder->setFixedWidth(m_headPic ? m_headPic->width() : 0);
    m_outer->setContentsMargins(0, 1, 1, 0);
    m_outer->setSpacing(0);
    m_nameLine->setContentsMargins(8, 0, 0, 0);
    m_nameLine->addWidget(m_nameLabel);
    m_nameLine->addWidget(m_remarkLabel);
    m_nameLine->addWidget(m_roomMsgLab);
    m_nameLine->setSpacing(flag == 0 ? 10 : 0);
    m_outer->addWidget(placeholder);
    m_outer->addLayout(m_nameLine);
    m_outer->addStretch();
    // The new parent makes the row the picture's owner: it is destroyed with the row.
    if (m_headPic) {
        // Not in a layout: placed once, 5 px down, at its own fixed size.
        m_headPic->setParent(this);
        m_headPic->setObjectName(QStringLiteral("headPicLabel"));
        m_headPic->move(0, 5);
    }
}

// ---- Texts ------------------------------------------------------------------

void LotteryTicketLabel::SetRootIcon(const QString &path)
{
    if (m_labRootIcon)
        m_labRootIcon->setStyleSheet(
            QStringLiteral("QLabel#labRootIcon{background-color:transparent; border-image:url(%1);}")
                .arg(path));
}

void LotteryTicketLabel::SetNameText(const QString &text)
{
    if (!m_nameLabel)
        return;
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setText(text);
    m_nameLabel->setAlignment(Qt::AlignVCenter);
    m_nameLabel->setToolTip(WidgetKit::LiteralText(text));
    // The label may show a shortened name, so the full one is kept here for later widths; the tool
    // tip shows it in full as well. The width used next is the last one resizeEvent() accepted.
    m_nameText = text;
    ElideTexts(m_elideWidth);
}

void LotteryTicketLabel::SetRemarkText(const QString &text)
{
    // An empty text is ignored and leaves the former remark in place; SetMsgCount() and
    // SetBrimleDot() are what clear it.
    if (!m_remarkLabel || text.isEmpty())
        return;
    m_remarkLabel->setTextFormat(Qt::PlainText);
    m_remarkLabel->setText(text);
    m_remarkLabel->setAlignment(Qt::AlignVCenter);
    m_remarkText = text;
    ElideTexts(m_elideWidth);
}

void LotteryTicketLabel::ElideTexts(int width)
{
    if (!m_nameLabel || !m_remarkLabel)
        return;
    // The full name goes back in first, because w must be its natural width and not that of a name
    // shortened by an earlier call.
    m_nameLabel->setText(m_nameText);
    m_nameLabel->adjustSize();
    const int w = m_nameLabel->width();
    if (m_kind == 0) {
        // isVisible() is also false while the row itself is not on screen, so such a row takes the
        // other branch even if its button has been switched on.
        if (m_btnAddLottery && m_btnAddLottery->isVisible()) {
            // At a width of 260 the name may take 100 px: one of 120 px is shortened, one of 90 px
            // stays whole.
            if (width - kAddButtonReserve < w)
                m_nameLabel->setText(ElideTextToWidget(m_nameText, m_nameLabel, width - kAddButtonReserve));
            m_remarkLabel->setText(m_remarkText);
            m_remarkLabel->setFixedWidth(kGroupCountWidth);
        } else {
            m_remarkLabel->setText(m_remarkText.trimmed());
            m_remarkLabel->adjustSize();
            const int r = m_remarkLabel->width();
            // The name gets what the remark leaves: in a row of 260 px with a remark of 100 px
            // that is 260 - 100 - 38 = 122 px.
            m_nameLabel->setText(ElideTextToWidget(m_nameText, m_nameLabel, width - r - kGroupRemarkReserve));
        }
        m_remarkLabel->show();
        return;
    }
    // The name has priority over the remark. At a width of 200, a name of 160 px needs 211, so it
    // is cut to 149 px and the remark disappears. A name of 90 px fits and leaves 200 - 90 - 51 =
    // 59 px for the remark.
    if (width < w + kNamePadding) {
        m_nameLabel->setText(ElideTextToWidget(m_nameText, m_nameLabel, width - kNamePadding));
        m_remarkLabel->hide();
    } else if (!m_remarkText.isEmpty()) {
        const int room = width - w - kNamePadding;
        m_remarkLabel->setMaximumWidth(room);
        m_remarkLabel->setText(ElideTextToWidget(m_remarkText, m_remarkLabel, room));
        m_remarkLabel->show();
    }
}

void LotteryTicketLabel::resizeEvent(QResizeEvent *event)
{
    const int width = event->size().width();
    // Widths up to the initial one, and resizes before both texts are set, are ignored;
    // m_elideWidth then keeps its former value.
    if (width > kInitialElideWidth && !m_nameText.isEmpty() && !m_remarkText.isEmpty()) {
        m_elideWidth = width;
        ElideTexts(width);
    }
    QWidget::resizeEvent(event);
}

void LotteryTicketLabel::SetMsgCount(const QString &text)
{
    if (!m_roomMsgLab)
        return;
    if (m_remarkLabel)
        m_remarkLabel->hide();
    // The stored remark has to go too, not just its label: the contact branch of ElideTexts()
    // would show it again beside the badge.
    m_remarkText.clear();
    // No count hides the badge but sets its text to "0", which GetMsgCountText() then returns.
    if (text.isEmpty()) {
        m_roomMsgLab->setText(QStringLiteral("0"));
        m_roomMsgLab->hide();
        return;
    }
    m_roomMsgLab->setText(text);
    m_roomMsgLab->setAlignment(Qt::AlignCenter);
    m_roomMsgLab->show();
}

QString LotteryTicketLabel::GetMsgCountText() const
{
    return m_roomMsgLab ? m_roomMsgLab->text() : QString();
}

void LotteryTicketLabel::SetBrimleDot()
{
    if (!m_roomMsgLab)
        return;
    if (m_remarkLabel)
        m_remarkLabel->hide();
    m_remarkText.clear();
    // The dot is the count badge itself, resized and restyled; both changes stay in force after
    // this call.
    m_roomMsgLab->setFixedSize(6, 6);
    m_roomMsgLab->setStyleSheet(QStringLiteral("border-image: url(:/images/public/brimledian.png)"));
    m_roomMsgLab->adjustSize();
    m_roomMsgLab->show();
}

void LotteryTicketLabel::SetAddButtonVisible(bool visible, ILotteryTicketOwner *owner)
{
    if (!m_btnAddLottery)
        return;
    if (!visible) {
        m_btnAddLottery->hide();
        return;
    }
    // With an owner, clicks open its management window. Without one the button takes the room look
    // and any earlier owner is kept, so AddContentItem() is emitted only if none was ever set.
    if (owner) {
        m_owner = owner;
    } else {
        m_btnAddLottery->setFixedSize(51, 24);
        m_btnAddLottery->setStyleSheet(QLatin1String(kRoomAddStyle));
    }
    m_btnAddLottery->show();
}

// Ticket id 0 stands for no ticket: the hover request and the deletion both do nothing with it.
void LotteryTicketLabel::SetTicketOwner(ILotteryTicketOwner *owner, int ticketId)
{
    m_owner = owner;
    m_ticketId = ticketId;
}

void LotteryTicketLabel::SetHeadIcon(const QString &path)
{
    // QIcon may return a pixmap smaller than the 40 px asked for; mode 1 stretches it to the
    // label.
    if (m_labIcon)
        m_labIcon->setHeadPic(QIcon(path).pixmap(40, 40), 1);
}

void LotteryTicketLabel::SetLotteryName(const QString &text)
{
    if (m_labName) {
        m_labName->setText(text);
        m_labName->setAlignment(Qt::AlignVCenter);
    }
}

void LotteryTicketLabel::SetInfoText(const QString &text)
{
    if (m_labIssue) {
        m_labIssue->setText(text);
        m_labIssue->setAlignment(Qt::AlignVCenter);
    }
}

void LotteryTicketLabel::SetLotteryId(int id)
{
    // Kept as text because it goes into the web address. While it is empty the video button stays
    // hidden and its click does nothing.
    if (m_labelContent)
        m_lotteryIdText = QString::number(id);
}

void LotteryTicketLabel::StartLotteryMovie()
{
    if (!m_lotteryMovie)
        return;
    // The timer repeats, but LotteryMovie() stops it at the first timeout, so the movie shows for
    // ten seconds. Another call in that time starts the ten seconds afresh.
    m_movieTimer.start(10000);
    m_lotteryMovie->start();
    m_labelLotteryMovie->show();
}

// ---- Draw line --------------------------------------------------------------

void LotteryTicketLabel::ClearDrawLine()
{
    if (!m_drawLine)
        return;
    // Layout items go (nested row layouts with them); the widgets they held
    // survive, and the balls are deleted through their own list.
    while (QLayoutItem *item = m_drawLine->takeAt(0))
        delete item;
    // The balls are deleted at once, so the list must be emptied right after; otherwise the next
    // call would delete them a second time.
    qDeleteAll(m_balls);
    m_balls.clear();
}

void LotteryTicketLabel::ShowNoNumbers()
{
    if (!m_drawLine)
        return;
    ClearDrawLine();
    m_labRunLottery->show();
    m_labelContent->show();
    m_btnVideo->setVisible(!m_lotteryIdText.isEmpty());
    // Removes the message that ShowNumbersLoading() may have left on this label.
    m_labRunLottery->setText(QString());
    m_drawLine->addWidget(m_labRunLottery);
}

void LotteryTicketLabel::ShowNumbersLoading()
{
    if (!m_drawLine)
        return;
    // Has to run first: it puts the label back into the line, but also shows the movie and clears
    // the text, which the lines below undo.
    ShowNoNumbers();
    m_labelContent->hide();
    m_btnVideo->hide();
    m_labRunLottery->setText(QStringLiteral("奖号加载中..."));
}

// The ball is a child of the row and is listed in m_balls, so ClearDrawLine() removes it; the
// caller just has to place it in a layout.
QLabel *LotteryTicketLabel::NewBall(const QString &text, bool special)
{
    auto *ball = new QLabel(this);
    ball->setAlignment(Qt::AlignCenter);
    ball->setFixedSize(16, 16);
    ball->setText(QStringLiteral("%1").arg(text));
    ball->setObjectName(special ? QStringLiteral("labNumSpecial") : QStringLiteral("labNum"));
    ball->setStyleSheet(QLatin1String(special ? kSpecialStyle : kNumberStyle));
    m_balls.append(ball);
    return ball;
}

void LotteryTicketLabel::AddSpecialBalls(QBoxLayout *layout, const QStringList &specials)
{
    if (!layout || !StartsWithNumber(specials))
        return;
    // Elements that are not one or two characters long are skipped: "7", "12", "105" gives two
    // balls.
    for (const QString &number : specials) {
        if (number.size() == 1 || number.size() == 2)
            layout->addWidget(NewBall(number, true));
    }
}

void LotteryTicketLabel::SetDrawNumbers(const QStringList &numbers, const QStringList &specials)
{
    if (!m_drawLine)
        return;
    // A list that does not start with a number counts as no draw yet: the win movie returns and
    // the specials are not shown.
    if (!StartsWithNumber(numbers)) {
        ShowNoNumbers();
        return;
    }
    ClearDrawLine();
    m_labRunLottery->hide();
    m_btnVideo->hide();
    for (const QString &number : numbers) {
        if (number.size() == 1 || number.size() == 2)
            m_drawLine->addWidget(NewBall(number, false));
    }
    AddSpecialBalls(m_drawLine, specials);
    // Keeps the balls together at the left.
    m_drawLine->addStretch();
}

void LotteryTicketLabel::SetDrawNumbersInRows(const QStringList &numbers, const QStringList &specials)
{
    if (!m_drawLine)
        return;
    // Set before the numbers are tested, so the row is taller even when there are none to show.
    setFixedHeight(68);
    if (!StartsWithNumber(numbers)) {
        ShowNoNumbers();
        return;
    }
    ClearDrawLine();
    m_labRunLottery->hide();
    m_btnVideo->hide();
    auto *rows = new QVBoxLayout;
    QHBoxLayout *row = nullptr;
    const int last = numbers.size() - 1;
    for (int i = 0; i < numbers.size(); ++i) {
        // Rows are cut by position in the list, not by balls made, so a skipped element still uses
        // up a place. Twenty numbers give a row for 0 to 10 and one for 11 to 19.
        if (i % 11 == 0) {
            // A row left open by a skipped element still goes into the rows.
            if (row && !row->parent())
                rows->addLayout(row);
            row = new QHBoxLayout;
        }
        const QString &number = numbers.at(i);
        if (number.size() != 1 && number.size() != 2)
            continue;
        row->addWidget(NewBall(number, false));
        // A row is finished at its eleventh place or at the end of the list, where the special
        // balls follow the last number. addLayout() gives the row a parent, which is how the other
        // checks tell that it has already been added.
        if (i > 0 && (i % 11 == 10 || i == last)) {
            if (i == last) {
                AddSpecialBalls(row, specials);
                row->addSpacing(16);
            }
            row->addStretch();
            row->setSpacing(2);
            rows->addLayout(row);
        }
    }
    // Also catches a list of one number, since the test in the loop requires i > 0.
    if (row && !row->parent())
        rows->addLayout(row);
    m_drawLine->addLayout(rows);
    m_drawLine->addStretch();
}

void LotteryTicketLabel::SetPokerNumbers(const QStringList &cards)
{
    if (!m_drawLine)
        return;
    if (!StartsWithNumber(cards)) {
        ShowNoNumbers();
        return;
    }
    ClearDrawLine();
    m_labRunLottery->hide();
    m_btnVideo->hide();
    for (const QString &card : cards) {
        auto *pair = new QHBoxLayout;
        auto *picture = new QLabel(this);
        auto *rank = new QLabel(this);
        // A card is a number whose hundreds select the type, while the characters after the first
        // give the rank: "203" passes 2 and "03". Only the first card was tested; a later one that
        // is no number passes type 0. The returned string colours the rank.
        const QString colour = PokerCards::SetPoketType(picture, card.toInt() / 100);
        rank->setText(QStringLiteral("%1").arg(PokerCards::GetPokerNumText(card.mid(1))));
        rank->setObjectName(QStringLiteral("pLabNum"));
        rank->setStyleSheet(QStringLiteral("QLabel#pLabNum{background-color:transparent; "
                                           "font:bold 10pt Arial; color:%1;}")
                                .arg(colour));
        pair->addWidget(picture);
        pair->addWidget(rank);
        // Both labels join the balls, so the next ClearDrawLine() deletes them as well.
        m_balls << picture << rank;
        m_drawLine->addLayout(pair);
    }
}

// ---- Slots and events -------------------------------------------------------

void LotteryTicketLabel::onClickBtnUp() {}

void LotteryTicketLabel::onClickBtnDown() {}

void LotteryTicketLabel::onClickBtnVoide()
{
    if (m_lotteryIdText.isEmpty())
        return;
    QString url;
    Utility::GetLotteryWebUrl(url);
    // replace() changes nothing but the literal %1, so other percent escapes in the address stay
    // as they are. OpenWebLink() then applies its scheme check.
    WidgetKit::OpenWebLink(QUrl(url.replace(QLatin1String("%1"), m_lotteryIdText)));
}

void LotteryTicketLabel::onClickBtnAddLottery()
{
    if (m_owner)
        m_owner->mamageLottery();
    else
        emit AddContentItem();
}

void LotteryTicketLabel::showTimeLeaveOut()
{
    // Asks only for a lottery row that has both an owner and a ticket.
    if (m_lotteryRow && m_owner && m_ticketId != 0)
        m_owner->RequestHoverLeaveOut(m_ticketId);
}

void LotteryTicketLabel::LotteryMovie()
{
    m_movieTimer.stop();
    if (m_lotteryMovie)
        m_lotteryMovie->stop();
    if (m_labelLotteryMovie)
        m_labelLotteryMovie->hide();
}

void LotteryTicketLabel::DeleteLottery()
{
    // Nothing of the row is used after this call, which matters if the owner removes the row
    // during it.
    if (m_owner && m_ticketId != 0)
        m_owner->DeleteLotteryNow(m_ticketId);
}

void LotteryTicketLabel::PauseWinMovie(bool pause)
{
    if (!m_winMovie)
        return;
    // Only a movie this row paused is resumed; a stopped one stays stopped.
    if (pause && m_winMovie->state() == QMovie::Running) {
        m_winMovie->setPaused(true);
        m_winMoviePausedHidden = true;
    } else if (!pause && m_winMoviePausedHidden) {
        m_winMoviePausedHidden = false;
        if (m_winMovie->state() == QMovie::Paused)
            m_winMovie->setPaused(false);
    }
}

bool LotteryTicketLabel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends these events to the label also when a parent is shown or hidden, so switching pages
    // or hiding the window pauses the movie too.
    if (watched == m_labelContent) {
        if (event->type() == QEvent::Show)
            PauseWinMovie(false);
        else if (event->type() == QEvent::Hide)
            PauseWinMovie(true);
    }
    // The cursor is set on the row; the button has none of its own here and inherits it.
    if (watched == m_btnAddLottery) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    // The events are watched, not consumed: the base result lets them reach their widget.
    return QLabel::eventFilter(watched, event);
}

// Left empty, so hovering over the row itself changes nothing; the cursor change comes from the
// event filter.
void LotteryTicketLabel::enterEvent(QEvent *) {}

void LotteryTicketLabel::leaveEvent(QEvent *) {}
