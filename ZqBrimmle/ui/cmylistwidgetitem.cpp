/*
 * Builds one row of a user list: the type number decides which labels and buttons exist, and
 * setters pass over parts the row lacks. Facts about the row's user and the viewer come from the
 * list item's data, so they must be there before the pointer enters. Entering shows the buttons
 * the viewer's role allows; leaving hides them and closes a card edit. Clicks end in signals that
 * carry the item. A role change runs from the role button through limit check, menu and
 * confirmation to CurSelItemPrt.
 */
#include "cmylistwidgetitem.h"

#include "cheadpiclabel.h"
#include "ipromptrunner.h"
#include "literaltext.h"
#include "promptguard.h"

#include "BaseClass/utf8text.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/mypushbutton.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QSignalBlocker>

namespace {

// Role numbers as stored in the item under kDataRole and kDataViewerRole. The plain member's 2
// lies between the titled roles, so comparing by size says nothing about rank; the code tests for
// equality.
constexpr int kRoleHost = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
constexpr int kRolePlanner = 3;
constexpr int kRolePromoter = 4;

const char *const kNameStyleWide = "#pLabName{color:#606366;font: 12px \"宋体\";border:0px solid red;}";
const char *const kNameStyleInvite = "#pLabName{color:#606366;font: 12px \"宋体\"}";
const char *const kRoleFaceSet = "#pBtn{border-image: url(:/image/PublicImage/set.png);}";
const char *const kRoleFaceNone = "#pBtn{border:0px;}";
const char *const kPromptTitle = "提示";

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

/**
 * The rows' common sheet, read once it is there: every list that makes rows would read the same file
 * again. Until the program's resources are registered it is read at each row, as before.
 */
const QString &RowSheet()
{
    static QString sheet;
    if (sheet.isEmpty()) {
        QFile qss(QStringLiteral(":/qss/MyListWidgetItem.qss"));
        if (qss.open(QIODevice::ReadOnly))
            sheet = QString::fromUtf8(qss.readAll());
    }
    return sheet;
}

} // namespace

CMyListWidgetItem::CMyListWidgetItem(int type, QWidget *parent, bool ownStyle)
    : QWidget(parent), m_type(type), m_ownStyle(ownStyle), m_prompts(&DialogPromptRunner::Instance())
{
    BuildLayout();
    if (m_ownStyle && !RowSheet().isEmpty())
        setStyleSheet(RowSheet());
}

CMyListWidgetItem::~CMyListWidgetItem()
{
    // A menu still open would tell this half-destroyed row that it hides.
    if (m_roleMenu) {
        m_roleMenu->disconnect(this);
        delete m_roleMenu;
        m_roleMenu = nullptr;
    }
}

void CMyListWidgetItem::SetPromptRunner(IPromptRunner *prompts)
{
    // Null brings the shared dialog runner back, so m_prompts is not null after construction or
    // this call, and its users call it untested.
    m_prompts = prompts ? prompts : &DialogPromptRunner::Instance();
}

// ---- texts ------------------------------------------------------------------

QString CMyListWidgetItem::RoleName(int role)
{
    // A member and an unknown number both give an empty name; enterEvent() relies on that to spot
    // a row without a title.
    switch (role) {
    case kRoleHost:
        return Text("群主");
    case kRoleManager:
        return Text("管理员");
    case kRolePlanner:
        return Text("计划员");
    case kRolePromoter:
        return Text("推广员");
    default:
        return QString();
    }
}

QString CMyListWidgetItem::RoleText(int role)
{
    return role == kRoleHost ? Text("群  主") : RoleName(role);
}

// The picture names follow the resource files as spelled, so role 1 gives
// :/image/PublicImage/admin.png. A member or unknown role gets no picture and a transparent
// ground, which keeps the button's place in the row.
QString CMyListWidgetItem::RoleBtnStyle(int role)
{
    const char *picture = nullptr;
    switch (role) {
    case kRoleHost:
        picture = "master";
        break;
    case kRoleManager:
        picture = "admin";
        break;
    case kRolePlanner:
        picture = "planer";
        break;
    case kRolePromoter:
        picture = "extender";
        break;
    default:
        return QStringLiteral("#pBtn{border:0px;background-color:transparent;}");
    }
    return QStringLiteral("#pBtn{border-image: url(:/image/PublicImage/%1.png);}")
        .arg(QLatin1String(picture));
}

// ---- construction -----------------------------------------------------------

QLabel *CMyListWidgetItem::NewLabel(const char *name)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel *CMyListWidgetItem::NewCentredLabel(const char *name, int width, const QString &style)
{
    QLabel *label = NewLabel(name);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignCenter);
    if (m_ownStyle)
        label->setStyleSheet(style);
    return label;
}

MyPushButton *CMyListWidgetItem::NewButton(const char *name, int width, int height, bool hidden)
{
    auto *button = new MyPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    // An explicit hide() is needed: a child that was not hidden by a call appears together with
    // the row.
    if (hidden)
        button->hide();
    return button;
}

void CMyListWidgetItem::NewHeadPic()
{
    m_headPic = new CHeadPicLabel(this, 1);
    m_headPic->setObjectName(QStringLiteral("pLabHeadPic"));
}

void CMyListWidgetItem::NewRoleButton()
{
    m_btnRole = NewButton("pBtn", 14, 16, false);
    // Disabled until enterEvent() finds the host over another user's row of type 0; before that, a
    // click does not emit clicked().
    m_btnRole->setEnabled(false);
}

// Lays out the columns shared by type 0 (memberPage) and type 6. A type 6 row ends with the
// transfer button and returns early, so its last-speak label, its edit, look and remove buttons
// and the role actions are not made; code that uses them tests for null first.
void CMyListWidgetItem::BuildMemberRow(int leftSpacing, bool memberPage)
{
    m_leftLayout = new QHBoxLayout;
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->setSpacing(5);
    NewRoleButton();
    m_labRank = NewLabel("pLabRank");
    m_labRank->setFixedSize(25, 12);
    m_leftLayout->addWidget(m_btnRole);
    m_leftLayout->addWidget(m_labRank);
    m_mainLayout->addLayout(m_leftLayout);
    // Once SetRankStyle() has hidden the rank, the left part is the 14 pixel role button alone.
    // The name column then starts at 30 + 14 + 29 = 73 in type 0 and at 15 + 14 + 40 = 69 in type
    // 6.
    m_mainLayout->addSpacing(leftSpacing);

    m_labName = NewCentredLabel("pLabName", 110, Text(kNameStyleWide));
    m_mainLayout->addWidget(m_labName);

    // The card's edit and label share one layout and are shown in turn: BeginAlterCard() swaps
    // them and EndAlterCard() swaps back. Both are 110 wide, so the columns after them do not
    // move.
    m_cardLayout = new QHBoxLayout;
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_lineCard = new QLineEdit(this);
    m_lineCard->setObjectName(QStringLiteral("pLineCard"));
    m_lineCard->setFixedSize(110, 20);
    if (m_ownStyle)
        m_lineCard->setStyleSheet(
            Text("#pLineCard{color:#606366;font: 12px \"宋体\";border:1px solid #4699d9;}"));
    m_lineCard->hide();
    m_labCard = NewCentredLabel("pLabCard", 110,
                                Text("#pLabCard{color:#606366;font: 12px \"宋体\";border:0px solid red;}"));
    m_labCard->setTextFormat(Qt::PlainText);
    m_cardLayout->addWidget(m_lineCard);
    m_cardLayout->addWidget(m_labCard);
    m_mainLayout->addLayout(m_cardLayout);

    m_labLevel = NewCentredLabel("pLabLevel", 55,
                                 Text("#pLabLevel{color:#606366;font: 12px \"宋体\";border:0px solid red;}"));
    m_mainLayout->addWidget(m_labLevel);
    m_mainLayout->addSpacing(47);
    m_labActiveDegree =
        NewCentredLabel("pLabActiveDegree", 55,
                        Text("#pLabActiveDegree{color:#606366;font: 12px \"宋体\";border:0px solid red;}"));
    m_mainLayout->addWidget(m_labActiveDegree);

    if (!memberPage) {
        m_mainLayout->addSpacing(40);
        m_btnTransfer = NewButton("pTransferRoomBtn", 70, 24, true);
        // The picture is the button's face only: the caption says what it does.
        m_btnTransfer->setText(Text("转让"));
        SetPictureSheet(m_btnTransfer,
                        Text("#pTransferRoomBtn{border-image: url(:/image/SetRoomInfoDlgImage/tranfer.png);"
                             "color:#ffffff;font: 12px \"宋体\";}"));
        connect(m_btnTransfer, &QPushButton::clicked, this, &CMyListWidgetItem::TranferCurRoom);
        m_mainLayout->addWidget(m_btnTransfer);
        m_mainLayout->addStretch();
        return;
    }

    connect(m_btnRole, &QPushButton::clicked, this, &CMyListWidgetItem::ShowMasterMenu);
    connect(m_lineCard, &QLineEdit::textChanged, this, &CMyListWidgetItem::JudgeTextLen);
    m_mainLayout->addSpacing(88);
    m_labLastSpeak =
        NewCentredLabel("pLabLasetSpeekTime", kLastSpeakWidth,
                        Text("#pLabLasetSpeekTime{color:#606366;font: 12px \"宋体\";border:0px solid red;}"));
    m_mainLayout->addWidget(m_labLastSpeak);
    m_mainLayout->addSpacing(10);

    m_btnLayout = new QHBoxLayout;
    m_btnLayout->setSpacing(8);
    m_btnAlter = NewButton("pAlterBtn", 13, 13, true);
    m_btnAlter->setToolTip(Text("修改群名片"));
    m_btnLook = NewButton("pLookBtn", 13, 13, true);
    m_btnLook->setToolTip(Text("查看个人资料"));
    m_btnDel = NewButton("pDelBtn", 13, 13, true);
    m_btnDel->setToolTip(Text("从本群中移除"));
    SetPictureSheet(
        m_btnAlter,
        QStringLiteral("#pAlterBtn{border-image: url(:/image/SetRoomInfoDlgImage/alterCard.png);}"));
    SetPictureSheet(
        m_btnLook,
        QStringLiteral("#pLookBtn{border-image: url(:/image/SetRoomInfoDlgImage/lookUserInfo.png);}"));
    SetPictureSheet(m_btnDel,
                    QStringLiteral("#pDelBtn{border-image: url(:/image/SetRoomInfoDlgImage/delUser.png);}"));
    connect(m_btnAlter, &QPushButton::clicked, this, &CMyListWidgetItem::AlterCurUserRoomCard);
    connect(m_btnLook, &QPushButton::clicked, this, &CMyListWidgetItem::LookCurUserInfo);
    connect(m_btnDel, &QPushButton::clicked, this, &CMyListWidgetItem::DeleteCurUser);
    m_btnLayout->addWidget(m_btnAlter);
    m_btnLayout->addWidget(m_btnLook);
    m_btnLayout->addWidget(m_btnDel);
    m_mainLayout->addLayout(m_btnLayout);
    m_mainLayout->addStretch();

    // These captions stand until UpdateRoleMenu() rewrites them before the menu opens. The actions
    // belong to the row; the menu merely lists them.
    m_actManager = new QAction(Text("管理员"), this);
    m_actPlanner = new QAction(Text("计划员"), this);
    m_actPromoter = new QAction(Text("推广员"), this);
    connect(m_actManager, &QAction::triggered, this, &CMyListWidgetItem::ChangeCurUserLimitToAdminer);
    connect(m_actPlanner, &QAction::triggered, this, &CMyListWidgetItem::ChangeCurUserLimitToPlaner);
    connect(m_actPromoter, &QAction::triggered, this, &CMyListWidgetItem::ChangeCurUserLimitToExtender);
}

void CMyListWidgetItem::BuildLayout()
{
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setSpacing(0);
    const auto margins = [this](int l, int t, int r, int b) { m_mainLayout->setContentsMargins(l, t, r, b); };
    const auto addIdLabel = [this] {
        m_labUserId = NewLabel("pLabUserId");
        m_mainLayout->addWidget(m_labUserId);
    };
    // This remove button reports through CurSelItemPrt, while the one in a type 0 row emits
    // DelUserSelItemPrt. Its sheet is set at once, without the wait in SetPictureSheet().
    const auto addDelete = [this] {
        m_btnDel = NewButton("pDelBtn", 24, 24, true);
        m_btnDel->setStyleSheet(QStringLiteral(
            "QPushButton#pDelBtn{border-image: url(:/image/AddRoomUserManagerDlgImage/del.png);}"
            "QPushButton#pDelBtn:hover{border-image: url(:/image/AddRoomUserManagerDlgImage/del.png);}"
            "QPushButton#pDelBtn:pressed{border-image: "
            "url(:/image/AddRoomUserManagerDlgImage/del.png);}"));
        connect(m_btnDel, &QPushButton::clicked, this, &CMyListWidgetItem::SendCurLstWidgetItemPrt);
        m_mainLayout->addWidget(m_btnDel);
    };
    // Types 1 to 5, 7 and 8 get their name label here; 0 and 6 make theirs in BuildMemberRow(),
    // with a fixed width. A label made here for those two would be a second one, outside the
    // layout. An unlisted type such as 9 gets no parts.
    if (m_type >= 0 && m_type <= 8 && m_type != 0 && m_type != 6)
        m_labName = NewLabel("pLabName");

    switch (m_type) {
    case 0:
        margins(30, 0, 0, 0);
        BuildMemberRow(29, true);
        break;
    case 1:
        margins(12, 0, 10, 0);
        NewHeadPic();
        m_mainLayout->addWidget(m_headPic);
        m_mainLayout->addSpacing(4);
        m_mainLayout->addWidget(m_labName);
        m_mainLayout->addSpacing(4);
        addIdLabel();
        m_mainLayout->addStretch();
        m_labUserType = NewLabel("pLabUserType");
        m_mainLayout->addWidget(m_labUserType);
        break;
    case 2:
        margins(12, 0, 7, 0);
        NewRoleButton();
        m_mainLayout->addWidget(m_btnRole);
        m_mainLayout->addSpacing(4);
        NewHeadPic();
        m_mainLayout->addWidget(m_headPic);
        m_mainLayout->addSpacing(4);
        m_mainLayout->addWidget(m_labName);
        m_mainLayout->addSpacing(4);
        addIdLabel();
        m_mainLayout->addStretch();
        break;
    case 3:
    case 5:
        margins(0, 0, 0, 0);
        m_mainLayout->setSpacing(m_type == 3 ? 6 : 0);
        NewHeadPic();
        m_mainLayout->addWidget(m_headPic);
        m_mainLayout->addWidget(m_labName);
        break;
    case 4:
        margins(14, 0, 10, 0);
        m_mainLayout->setSpacing(6);
        NewHeadPic();
        m_mainLayout->addWidget(m_headPic);
        m_mainLayout->addWidget(m_labName);
        m_mainLayout->addStretch();
        addDelete();
        break;
    case 6:
        margins(15, 0, 0, 0);
        BuildMemberRow(40, false);
        break;
    case 7:
    case 8:
        margins(12, 0, m_type == 7 ? 0 : 9, 0);
        m_mainLayout->setSpacing(5);
        m_btnRole = NewButton("pBtn", 14, 16, false);
        m_mainLayout->addWidget(m_btnRole);
        NewHeadPic();
        m_mainLayout->addWidget(m_headPic);
        m_mainLayout->addWidget(m_labName);
        addIdLabel();
        m_mainLayout->addStretch();
        if (m_type == 8)
            addDelete();
        break;
    default:
        break;
    }
    if (m_labName && m_type <= 6)
        m_labName->setTextFormat(Qt::PlainText);
    if (m_labName && (m_type == 3 || m_type == 4))
        m_labName->setStyleSheet(Text(kNameStyleInvite));
}

QAction *CMyListWidgetItem::RoleAction(int index) const
{
    switch (index) {
    case 0:
        return m_actManager;
    case 1:
        return m_actPlanner;
    case 2:
        return m_actPromoter;
    default:
        return nullptr;
    }
}

// Sets a picture sheet now or when the part is next shown. isVisible() is also false while the row
// itself is not shown, so a part nobody hid can wait here too. A part has at most one waiting
// sheet: a later call replaces it, so the last one wins.
void CMyListWidgetItem::SetPictureSheet(QWidget *part, const QString &sheet)
{
    // Polishing a part whose sheet names a picture loads that picture: a part that stays hidden, as the
    // rank always does and the hover buttons do until the pointer comes, need not pay for it.
    if (m_ownStyle || part->isVisible()) {
        if (part->styleSheet() != sheet)
            part->setStyleSheet(sheet);
        return;
    }
    for (auto &pending : m_pendingPictures)
        if (pending.first == part) {
            pending.second = sheet;
            return;
        }
    m_pendingPictures.append({part, sheet});
    part->installEventFilter(this);
}

// Delivers a waiting sheet when its part is shown. The filter sees the Show event before the part
// does, so the picture is in place before the first painting. The event itself goes on to the part
// as usual.
bool CMyListWidgetItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        for (int i = 0; i < m_pendingPictures.size(); ++i) {
            if (m_pendingPictures.at(i).first != watched)
                continue;
            // The entry is taken out and the filter removed first, so the sheet is applied once.
            // The break matters, as takeAt() has shifted the entries behind i.
            const auto pending = m_pendingPictures.takeAt(i);
            pending.first->removeEventFilter(this);
            pending.first->setStyleSheet(pending.second);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Without an item, or with nothing stored, the result is an invalid QVariant, whose toInt() is 0,
// the same number as kRoleHost. Hence callers test m_item before they read a role.
QVariant CMyListWidgetItem::Data(int role) const
{
    return m_item ? m_item->data(role) : QVariant();
}

// ---- setters ----------------------------------------------------------------

void CMyListWidgetItem::SetNameText(const QString &text, int width)
{
    if (!m_labName)
        return;
    // simplified() folds line breaks and runs of blanks into single spaces, so the name stays on
    // one line. A width of 0 means no limit; otherwise a wider name is shortened with dots and the
    // tooltip carries it whole.
    QString shown = text.simplified();
    m_labName->setToolTip(QString());
    const QFontMetrics metrics(m_labName->font());
    if (width != 0 && metrics.horizontalAdvance(shown) > width) {
        m_labName->setToolTip(WidgetKit::LiteralText(shown));
        shown = metrics.elidedText(shown, Qt::ElideRight, width);
    }
    m_labName->setText(shown);
}

void CMyListWidgetItem::SetCardText(const QString &text, int width)
{
    if (!m_lineCard || !m_labCard)
        return;
    const QString card = text.simplified();
    // The edit gets the card before it is shortened, while the label may show it cut with dots;
    // the two texts can therefore differ.
    m_lineCard->setText(card);
    const QFontMetrics metrics(m_labCard->font());
    if (width != 0 && metrics.horizontalAdvance(card) > width) {
        m_labCard->setToolTip(WidgetKit::LiteralText(card));
        m_labCard->setText(metrics.elidedText(card, Qt::ElideRight, width));
    } else {
        m_labCard->setToolTip(QString());
        m_labCard->setText(card);
    }
}

void CMyListWidgetItem::SetUserIdText(const QString &id, bool hidden)
{
    if (!m_labUserId)
        return;
    m_labUserId->setText(QStringLiteral("(%1)").arg(id));
    m_labUserId->setHidden(hidden);
}

void CMyListWidgetItem::SetUserTypeText(int role)
{
    if (m_labUserType)
        m_labUserType->setText(RoleText(role));
}

void CMyListWidgetItem::SetRoleBtnStyle(int role)
{
    if (m_btnRole)
        m_btnRole->setStyleSheet(RoleBtnStyle(role));
}

void CMyListWidgetItem::SetRankStyle()
{
    if (!m_labRank)
        return;
    // Hidden before the sheet is handed over: SetPictureSheet() then finds the part not visible
    // and, with m_ownStyle off, puts the picture aside instead of loading it.
    m_labRank->hide();
    SetPictureSheet(m_labRank,
                    QStringLiteral("#pLabRank{border-image: url(:/image/SetRoomInfoDlgImage/level.png);}"));
}

void CMyListWidgetItem::SetLevelText(const QString &text)
{
    if (!m_labLevel)
        return;
    // The text is set but the column goes out of sight: hiding gives its 55 pixels back to the
    // layout, while the 47 pixel gap after it remains.
    m_labLevel->setText(text);
    m_labLevel->hide();
}

void CMyListWidgetItem::SetActiveDegreeText(const QString &text)
{
    if (!m_labActiveDegree)
        return;
    m_labActiveDegree->setText(text);
    m_labActiveDegree->hide();
}

void CMyListWidgetItem::SetLastSpeakTimeText(const QString &text)
{
    if (!m_labLastSpeak)
        return;
    m_labLastSpeak->setText(text);
    // The column is as wide as a date in the design font; where the font's digits are wider the label
    // grows, so that the date shows whole instead of losing its first and last digits.
    m_labLastSpeak->ensurePolished();
    // Measured after the text is set and the label polished, so the hint counts this text in the
    // sheet's font. kLastSpeakWidth is the floor: a short text after a long one brings the column
    // back to it.
    m_labLastSpeak->setFixedWidth(qMax(kLastSpeakWidth, m_labLastSpeak->sizeHint().width()));
}

void CMyListWidgetItem::SetUserHeadPic(int number, int width, int height, const QColor &borderColour,
                                       int borderWidth, int state)
{
    if (m_headPic)
        m_headPic->SetUserHeadPic(number, width, height, borderColour, borderWidth, state);
}

void CMyListWidgetItem::SetHeadPicState(int state)
{
    if (!m_headPic)
        return;
    // update() queues a repaint and Qt merges queued ones, so setting state, ban and shield in a
    // row paints the picture once.
    m_headPic->SetPicState(state);
    m_headPic->update();
}

void CMyListWidgetItem::SetHeadPicBanSpeak(bool on)
{
    if (!m_headPic)
        return;
    m_headPic->SetBanSpeak(on);
    m_headPic->update();
}

void CMyListWidgetItem::SetHeadPicShield(bool on)
{
    if (!m_headPic)
        return;
    m_headPic->SetShield(on);
    m_headPic->update();
}

void CMyListWidgetItem::SetLayoutMargins(int left, int top, int right, int bottom)
{
    m_mainLayout->setContentsMargins(left, top, right, bottom);
}

// ---- card editing -----------------------------------------------------------

void CMyListWidgetItem::BeginAlterCard()
{
    if (!m_labCard || !m_lineCard)
        return;
    // The edit button does not come here itself: it emits AlterCardSelItemPrt and leaves the
    // opening to the receiver. Focus goes to the edit so that typing can start at once.
    m_labCard->hide();
    m_lineCard->show();
    m_lineCard->setFocus();
}

void CMyListWidgetItem::EndAlterCard()
{
    if (!m_lineCard || !m_labCard)
        return;
    // Reached from each leave and press on a type 0 row, so also when no edit was open. An empty
    // edit takes the label's text back and counts as no change; equal texts end without a signal.
    m_lineCard->hide();
    m_labCard->show();
    if (m_lineCard->text().isEmpty()) {
        m_lineCard->setText(m_labCard->text());
        return;
    }
    if (m_labCard->text() == m_lineCard->text())
        return;
    // The row holds the new card before the signal goes out, so a receiver can read it with
    // GetCardEditText(). With Ann in the label and Bob in the edit, the label turns to Bob and one
    // signal follows.
    SetCardText(m_lineCard->text(), kCardWidth);
    emit AlterCardOkItemPrt(m_item);
}

QString CMyListWidgetItem::GetCardEditText() const
{
    return m_lineCard ? m_lineCard->text() : QString();
}

void CMyListWidgetItem::JudgeTextLen(const QString &text)
{
    // The limit counts UTF-8 bytes, not characters: a text of kCardBytes bytes is already too
    // long, and at most kCardBytes - 1 stay. A common Chinese character takes three bytes and goes
    // whole if it does not fit.
    if (!m_lineCard || text.toUtf8().size() < kCardBytes)
        return;
    // One cut to the longest whole-character prefix that fits; the edit's own
    // signal stays quiet, so the cut is not judged again.
    const QString kept = QString::fromUtf8(Utf8Text::Prefix(text, kCardBytes - 1));
    // setText() sends the cursor to the end, so its place is read first and held within the cut
    // text: from 12 with 10 characters left it becomes 10.
    const int cursor = qMin(m_lineCard->cursorPosition(), kept.size());
    const QSignalBlocker quiet(m_lineCard);
    m_lineCard->setText(kept);
    m_lineCard->setCursorPosition(cursor);
}

// ---- hover ------------------------------------------------------------------

void CMyListWidgetItem::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    if (m_type == 0) {
        if (!m_item || !m_btnRole || !m_btnAlter || !m_btnLook || !m_btnDel)
            return;
        const int rowRole = Data(kDataRole).toInt();
        const int viewerRole = Data(kDataViewerRole).toInt();
        const QString viewerId = Data(kDataViewerId).toString();
        const QString rowId = Data(kDataUserId).toString();
        const bool cardAllowed = Data(kDataCardAllowed).toInt() != 0;
        const bool mayRemove = Data(kDataMayRemove).toBool();
        // A titled row, or a viewer who is not the host, gets the role name as tooltip, empty for
        // a member. What remains is the host over a member, where the button takes the set
        // picture: row 2 with viewer 0 does so, row 1 with viewer 0 gets the manager's tooltip.
        if (!RoleName(rowRole).isEmpty() || viewerRole != kRoleHost)
            m_btnRole->setToolTip(RoleName(rowRole));
        else
            m_btnRole->setStyleSheet(Text(kRoleFaceSet));
        // One's own row offers card and profile whatever the role and cardAllowed say. The return
        // comes before the role switch, so hosts get neither the remove button nor the role menu
        // on their own row.
        if (viewerId == rowId) {
            m_btnAlter->show();
            m_btnLook->show();
            return;
        }
        switch (viewerRole) {
        case kRoleHost:
            m_btnAlter->setVisible(cardAllowed);
            m_btnLook->show();
            m_btnDel->show();
            m_btnRole->setEnabled(true);
            m_btnRole->show();
            break;
        // These three roles have equal rights here: they may remove a plain member if mayRemove is
        // set, but nobody with a title. A manager over another manager gets no remove button.
        case kRoleManager:
        case kRolePlanner:
        case kRolePromoter:
            m_btnAlter->setVisible(cardAllowed);
            m_btnLook->show();
            m_btnDel->setVisible(rowRole == kRoleMember && mayRemove);
            break;
        case kRoleMember:
            m_btnLook->show();
            break;
        default:
            break;
        }
        return;
    }
    if ((m_type == 4 || m_type == 8) && m_btnDel) {
        m_btnDel->show();
        return;
    }
    // The transfer is offered to the host alone, and not on the host's own row.
    if (m_type == 6 && m_item && m_btnTransfer)
        m_btnTransfer->setVisible(Data(kDataViewerId).toString() != Data(kDataUserId).toString() &&
                                  Data(kDataViewerRole).toInt() == kRoleHost);
}

void CMyListWidgetItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_btnRole) {
        m_btnRole->setEnabled(false);
        ResetRoleBtnStyle();
    }
    for (QWidget *button : {static_cast<QWidget *>(m_btnDel), static_cast<QWidget *>(m_btnTransfer),
                            static_cast<QWidget *>(m_btnAlter), static_cast<QWidget *>(m_btnLook)})
        if (button)
            button->hide();
    // Leaving counts as the end of a card edit and commits what was typed.
    if (m_type == 0)
        EndAlterCard();
}

void CMyListWidgetItem::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (m_type == 0)
        EndAlterCard();
}

void CMyListWidgetItem::ResetRoleBtnStyle()
{
    if (m_type != 0 || !m_item || !m_btnRole)
        return;
    // Undoes the picture enterEvent() set on a member's row; a titled row keeps its face. Opening
    // the menu can take the pointer off the row, so the picture stays until the menu is gone.
    if (Data(kDataRole).toInt() == kRoleMember && (!m_roleMenu || !m_roleMenu->isVisible()))
        m_btnRole->setStyleSheet(Text(kRoleFaceNone));
}

// ---- role menu --------------------------------------------------------------

bool CMyListWidgetItem::IsManagerLimitReached()
{
    // A missing item answers true so that ShowMasterMenu() stops. A titled row passes even at the
    // full count, since a change between titles or a cancel adds nobody. For a member, 4 of 5
    // opens the menu, while 5 of 5 shows the prompt and stops.
    if (!m_item)
        return true;
    if (Data(kDataRole).toInt() != kRoleMember)
        return false;
    if (Data(kDataManagerCount).toInt() < Data(kDataManagerMax).toInt())
        return false;
    m_prompts->ShowPrompt(Text(kPromptTitle), Text("管理员已达到最大人数！"), 5);
    return true;
}

void CMyListWidgetItem::ShowMasterMenu()
{
    // The limit prompt and the menu run loops of their own, in which the member's removal may drop this row.
    const PromptGuard busy(this);
    if (!m_item || IsManagerLimitReached())
        return;
    if (!m_roleMenu) {
        m_roleMenu = new MyMenu(this);
        m_roleMenu->setFixedSize(78, 64);
        connect(m_roleMenu, &QMenu::aboutToHide, this, &CMyListWidgetItem::SetBtnLimitMenuHide);
        m_roleMenu->setObjectName(QStringLiteral("tmpMenu"));
        m_roleMenu->setStyleSheet(
            Text("#tmpMenu{border-image: url(:/image/SetRoomInfoDlgImage/limit.png);font: 12px \"宋体\";"
                 "color:#606366;}"
                 "#tmpMenu::separator{height:1px;background:gray;margin-left:1px;margin-right:1px;"
                 "margin-top:5px;margin-bottom:5px;}"
                 "#tmpMenu::item{height:21px;padding-left:8px;padding-right:0px;}"
                 "#tmpMenu::item:selected{border:1px solid #a0a3a5;background:#e2edf5;}"));
        for (QAction *action : {m_actManager, m_actPlanner, m_actPromoter})
            if (action)
                m_roleMenu->addAction(action);
    }
    // Done at each opening, as the item's role may have changed since the last one.
    UpdateRoleMenu();
    m_prompts->RunMenu(*m_roleMenu, QCursor::pos());
}

void CMyListWidgetItem::UpdateRoleMenu()
{
    if (!m_item || !m_actManager || !m_actPlanner || !m_actPromoter)
        return;
    const int role = Data(kDataRole).toInt();
    if (role != kRoleManager && role != kRoleMember && role != kRolePlanner && role != kRolePromoter)
        return;
    const QList<QPair<QAction *, int>> entries{
        {m_actManager, kRoleManager}, {m_actPlanner, kRolePlanner}, {m_actPromoter, kRolePromoter}};
    for (const auto &entry : entries) {
        // True where the action would give the role, false where the row has it and choosing it
        // takes it away. With role 1 the captions read 取消管理员, 设置计划员 and 设置推广员. ChangeRole() works
        // this out anew from the item and does not read the stored flag.
        const bool set = role != entry.second;
        entry.first->setText((set ? Text("设置") : Text("取消")) + RoleName(entry.second));
        entry.first->setData(set);
    }
}

void CMyListWidgetItem::SetBtnLimitMenuHide()
{
    // hide() comes first because ResetRoleBtnStyle() leaves the button alone while the menu counts
    // as visible.
    if (m_roleMenu)
        m_roleMenu->hide();
    ResetRoleBtnStyle();
}

// Takes the prompt's 1 as yes and other results as no. When a title is taken away the new role is
// the nameless member, so the text names actionRole instead. The two-argument arg() fills both
// places in one pass, so a user name containing %2 is left as it is.
bool CMyListWidgetItem::ConfirmRoleChange(const QString &name, int newRole, int actionRole)
{
    // The prompt shows its text as plain text: the name as the user wrote it.
    const QString text = newRole == kRoleMember ? Text("您确定取消%1%2权限!").arg(name, RoleName(actionRole))
                                                : Text("您确定将%1设置为%2!").arg(name, RoleName(newRole));
    return m_prompts->ShowPrompt(Text(kPromptTitle), text, 0) == 1;
}

void CMyListWidgetItem::ChangeRole(int actionRole)
{
    if (!m_item) {
        qWarning().noquote() << "CMyListWidgetItem: a role change without a list item is ignored";
        return;
    }
    // Choosing the role the row already has takes it away: role 1 with the manager action gives 2,
    // role 3 with it gives 1. Settled before the prompt, so what is sent is what the user
    // confirmed.
    const int newRole = Data(kDataRole).toInt() == actionRole ? kRoleMember : actionRole;
    const PromptGuard busy(this);
    if (!ConfirmRoleChange(Data(kDataDisplayName).toString(), newRole, actionRole))
        return;
    // The member may have gone while the prompt was open: the row then has no item to act on.
    if (busy.Retired() || !m_item)
        return;
    // The wish goes under its own key and kDataRole keeps the current role, so the receiver of
    // CurSelItemPrt can see both.
    m_item->setData(kDataRequestedRole, newRole);
    emit CurSelItemPrt(m_item);
}

// ---- actions ----------------------------------------------------------------

void CMyListWidgetItem::ChangeCurUserLimitToGeneraler()
{
    if (!m_item) {
        qWarning().noquote() << "CMyListWidgetItem: a role change without a list item is ignored";
        return;
    }
    // Unlike ChangeRole(), this asks nothing and writes the member role straight into kDataRole.
    m_item->setData(kDataRole, kRoleMember);
    emit CurSelItemPrt(m_item);
}

void CMyListWidgetItem::ChangeCurUserLimitToAdminer()
{
    ChangeRole(kRoleManager);
}

void CMyListWidgetItem::ChangeCurUserLimitToPlaner()
{
    ChangeRole(kRolePlanner);
}

void CMyListWidgetItem::ChangeCurUserLimitToExtender()
{
    ChangeRole(kRolePromoter);
}

void CMyListWidgetItem::SendCurLstWidgetItemPrt()
{
    // The same signal reports role changes from type 0 rows, so its meaning depends on the row's
    // type. The item is passed on untested and is null if none was set.
    emit CurSelItemPrt(m_item);
}

void CMyListWidgetItem::AlterCurUserRoomCard()
{
    emit AlterCardSelItemPrt(m_item);
}

void CMyListWidgetItem::LookCurUserInfo()
{
    emit LookInfoSelItemPrt(m_item);
}

void CMyListWidgetItem::DeleteCurUser()
{
    // The list asks the user first: the row stays while that prompt is open.
    const PromptGuard busy(this);
    emit DelUserSelItemPrt(m_item);
}

void CMyListWidgetItem::TranferCurRoom()
{
    // A receiver may open a prompt while the click is still being handled, so the row is guarded
    // as in DeleteCurUser().
    const PromptGuard busy(this);
    emit TranfeCurRoomItemPrt(m_item);
}
