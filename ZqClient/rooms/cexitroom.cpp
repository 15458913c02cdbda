/*
 * Shows a room's owner why the room can't simply be left and offers to dissolve it or hand it
 * over. The constructor takes over the known room data and builds the form; from then on a timer
 * polls the window's mailbox, and two kinds of reply refresh the creation time, the member count
 * and the strip of member pictures. The strip is paged through m_positions, with m_stripPosition
 * marking the next member to show. Neither choice is carried out here: the dialog accepts itself
 * and emits a signal with the room id.
 */
#include "cexitroom.h"

#include "roomformparts.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "WidgetKit/headpiclabel.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/headpicpixmap.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A message is a 28-byte head followed by the body. The id takes bytes 7 to 10 of the head, which
// is not a 4-byte boundary, so it is read through ByteReader and not through a cast pointer.
constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;
constexpr quint32 kMsgMembers = 4177;
constexpr quint32 kMsgCreateTime = 4201;
// 4201: result, room, account id (12), the creation time text (20).
constexpr int kCreateTimeBytes = 40;
// Result (4), room (4) and account id (12) fill bytes 0 to 19, so the text starts at 20; with its
// 20 bytes it ends exactly at kCreateTimeBytes.
constexpr int kCreateTimeOffset = 20;
constexpr int kCreateTimeWidth = 20;
// 4177: result at 0, count at 20, 160-byte member records from 24.
constexpr int kMembersHeadBytes = 24;
// The struct doubles as the layout of a record in the message. Adding a field or changing its
// packing alters this size and shifts each record after the first: with 160 bytes, record 2 starts
// at 24 + 2 * 160 = 344.
constexpr int kMemberBytes = int(sizeof(_st_RoomUser));
constexpr int kStripPictureSize = 36;
constexpr int kRoomPictureSize = 40;
constexpr int kRoomPictureKind = 3;
constexpr int kUserPictureKind = 1;

using RoomForm::Button;
using RoomForm::Label;

// First text of the suggestion label. setSuggestText replaces it with the room's own figures as
// soon as the server time is known.
const char kSuggestDesigned[] =
    "创建365天以来，该群聚集了34名成员，解散会使他们彼此失去联系，建议您将本群转让给其他成员";

} // namespace

// The text parameter is the creation time and memberCount the number known so far; both serve
// until the mailbox delivers newer values. The members have to be filled before InitUI, which
// reads the name, picture, time and count.
CExitRoom::CExitRoom(const _STROOMINFOOFUSER_RESP_ &room, const QString &text, int memberCount,
                     QWidget *parent)
    : BaseDialog(parent), m_room(room)
{
    setObjectName(QStringLiteral("CExitRoom"));
    setWindowIcon(
        QIcon(Utility::GetAppFilePath(QStringLiteral("images/roomheadPic/%1.png").arg(room.nHeadPic))));
    m_roomName = fixedfield::Utf8(room.szRoomName);
    // A room without a name is shown by its number, so the title and the labels are not left
    // blank.
    if (m_roomName.isEmpty())
        m_roomName = QString::number(room.nRoomId);
    setWindowTitle(QString::fromUtf8("退出群 - ") + m_roomName);
    m_roomHeadPic = room.nHeadPic;
    m_roomId = room.nRoomId;
    m_memberCount = memberCount;
    m_role = room.nRole;
    SetDialogStyle(QStringLiteral(":/qss/exitroom.qss"));
    m_createTime = text;
    // Starting the timer before the form exists does no harm: its timeout is delivered by the
    // event loop, so RecvData can't run until this constructor has returned.
    m_pollTimer.start(kPollMs);
    InitUI();
    connect(&m_pollTimer, &QTimer::timeout, this, &CExitRoom::RecvData);
    // The window is larger than the form by one frame width on each side. The contents margins
    // keep the child widgets out of that band, and paintEvent leaves the same band out of its
    // background, so the three uses of kFrameWidth have to agree.
    setFixedSize(kFormWidth + 2 * kFrameWidth, kFormHeight + 2 * kFrameWidth);
    setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
}

CExitRoom::~CExitRoom()
{
    m_pollTimer.stop();
}

// Stacks three parts: a title bar of 32 pixels, a middle part of 185, and a bottom part that takes
// the remaining height. Data is filled in at the end, when the labels it goes into exist.
void CExitRoom::InitUI()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title bar.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("HLayoutTopWid"));
    top->setFixedHeight(32);
    auto *topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(10, 0, 0, 0);
    topLay->addWidget(Label("LabtitileName0", QString::fromUtf8("退出群-"), top));
    QLabel *titleName = Label("LabtitileName", m_roomName, top);
    titleName->setFixedHeight(20);
    titleName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    topLay->addWidget(titleName);
    topLay->addStretch();
    QPushButton *close = Button("btnClose", QString(), top);
    close->setFixedSize(31, 32);
    topLay->addWidget(close);
    outer->addWidget(top);

    // The room and the notice.
    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    middle->setAttribute(Qt::WA_StyledBackground);
    middle->setFixedHeight(185);
    auto *middleLay = new QVBoxLayout(middle);
    middleLay->setContentsMargins(0, 14, 0, 0);
    middleLay->setSpacing(0);
    auto *names = new QWidget(middle);
    names->setObjectName(QStringLiteral("HLayoutNamesswid"));
    names->setFixedHeight(42);
    auto *namesLay = new QHBoxLayout(names);
    namesLay->setContentsMargins(19, 0, 0, 5);
    namesLay->setSpacing(10);
    QLabel *headPic = Label("labHeadPic", QString(), names);
    headPic->setFixedSize(kRoomPictureSize, kRoomPictureSize);
    auto *headGrid = new QGridLayout(headPic);
    headGrid->setContentsMargins(0, 0, 0, 0);
    m_roomPicture = new HeadPicLabel(kRoomPictureSize, kRoomPictureSize, headPic);
    m_roomPicture->setFixedSize(kRoomPictureSize, kRoomPictureSize);
    m_roomPicture->setHeadPic(
        GetPicPixmap(m_roomHeadPic, 0, kRoomPictureSize, kRoomPictureSize, kRoomPictureKind));
    headGrid->addWidget(m_roomPicture);
    namesLay->addWidget(headPic);
    namesLay->addWidget(Label("labRoomName", m_roomName, names));
    m_labRoomCreateTime = Label("labRoomCreateTime", QString::fromUtf8("创建于%1").arg(m_createTime), names);
    namesLay->addWidget(m_labRoomCreateTime);
    namesLay->addStretch();
    middleLay->addWidget(names);
    auto *tipsLay = new QHBoxLayout;
    tipsLay->setContentsMargins(80, 0, 74, 0);
    tipsLay->setSpacing(12);
    QLabel *tips = Label("labTips", QString(), middle);
    tips->setFixedSize(48, 48);
    tipsLay->addWidget(tips);
    QLabel *tipsText = Label(
        "labTips_2", QString::fromUtf8("您是该群的群主，不能直接退出，您可以选择解散或者转让该群。"), middle);
    tipsText->setWordWrap(true);
    tipsLay->addWidget(tipsText, 1);
    middleLay->addStretch();
    middleLay->addLayout(tipsLay);
    middleLay->addStretch();
    outer->addWidget(middle);

    // The member strip, the suggestion and the two choices.
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("VLayoutBottomWid"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    auto *bottomLay = new QVBoxLayout(bottom);
    bottomLay->setContentsMargins(0, 14, 0, 0);
    bottomLay->setSpacing(14);
    auto *stripLay = new QHBoxLayout;
    stripLay->setContentsMargins(60, 0, 60, 0);
    stripLay->setSpacing(12);
    QPushButton *left = Button("btnLeftMove", QString(), bottom);
    left->setFixedSize(15, 32);
    m_widgetHeadpic = new QWidget(bottom);
    m_widgetHeadpic->setObjectName(QStringLiteral("widgetHeadpic"));
    m_widgetHeadpic->setFixedWidth(290);
    QPushButton *right = Button("btnRightMove", QString(), bottom);
    right->setFixedSize(15, 32);
    stripLay->addWidget(left);
    stripLay->addWidget(m_widgetHeadpic);
    stripLay->addWidget(right);
    bottomLay->addLayout(stripLay);
    auto *suggestLay = new QHBoxLayout;
    suggestLay->setContentsMargins(24, 0, 24, 0);
    m_labSuggest = Label("labSuggest", QString::fromUtf8(kSuggestDesigned), bottom);
    m_labSuggest->setFixedHeight(50);
    m_labSuggest->setWordWrap(true);
    suggestLay->addWidget(m_labSuggest);
    bottomLay->addLayout(suggestLay);
    auto *buttons = new QWidget(bottom);
    buttons->setObjectName(QStringLiteral("widgetBottom"));
    buttons->setAttribute(Qt::WA_StyledBackground);
    buttons->setFixedHeight(36);
    auto *buttonsLay = new QHBoxLayout(buttons);
    buttonsLay->setContentsMargins(0, 0, 11, 0);
    buttonsLay->setSpacing(12);
    buttonsLay->addStretch();
    QPushButton *dissolve = Button("btnDissRoom", QString::fromUtf8("解散该群"), buttons);
    QPushButton *assign = Button("btnAssign", QString::fromUtf8("转让该群"), buttons);
    for (QPushButton *button : {dissolve, assign}) {
        button->setFixedSize(70, 27);
        buttonsLay->addWidget(button);
    }
    bottomLay->addWidget(buttons);
    outer->addWidget(bottom, 1);

    // Both calls depend on what was built above: the first puts its layout into m_widgetHeadpic,
    // the second writes to m_labSuggest.
    InitHeadPicWidget();
    setSuggestText();

    connect(close, &QPushButton::clicked, this, &CExitRoom::OnBtnClose);
    connect(dissolve, &QPushButton::clicked, this, &CExitRoom::OnBtnDissRoom);
    connect(assign, &QPushButton::clicked, this, &CExitRoom::OnBtnAssignRoom);
    // The arrows' slots are named the other way round: the right arrow pages on.
    connect(right, &QPushButton::clicked, this, &CExitRoom::OnBtnLeftMove);
    connect(left, &QPushButton::clicked, this, &CExitRoom::OnBtnRightMove);
}

// Creates the fixed slots of the strip, still without members. m_strip and m_slotIds grow
// together, so one index serves both, and an empty id marks an empty slot. Meant to run once,
// since a second run would append another set of slots.
void CExitRoom::InitHeadPicWidget()
{
    auto *lay = new QHBoxLayout(m_widgetHeadpic);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kStripSlots; ++i) {
        auto *label = new HeadPicLabel(kStripPictureSize, kStripPictureSize, m_widgetHeadpic);
        label->setObjectName(QStringLiteral("labStrip%1").arg(i));
        label->setFixedSize(kStripPictureSize, kStripPictureSize);
        lay->addWidget(label);
        m_strip << label;
        m_slotIds << QString();
    }
}

void CExitRoom::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    // The rectangle is inset by the frame width on all four sides; the transparent pen keeps an
    // outline from being drawn around it.
    painter.drawRoundedRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth), 4, 4);
}

// ---- The mailbox --------------------------------------------------------------------------

void CExitRoom::RecvData()
{
    // New messages are taken only when the local queue is empty, so those left over from an
    // earlier tick are handled first and the order of arrival is kept. The room id in the key
    // separates this dialog's messages from those of another room.
    if (m_queue.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_EXIT_ROOM, QString::number(m_roomId), m_queue);
    // The queue is a member, so the loop must not touch it if a handler has led to the dialog's
    // deletion. That is why self is tested before m_queue in the condition.
    QPointer<CExitRoom> self(this);
    while (self && !m_queue.isEmpty()) {
        // The message leaves the queue before it is checked. A buffer that is too short is
        // therefore dropped by the continue below and can't block the ones behind it.
        const QByteArray buffer = m_queue.takeFirst();
        ByteReader head(buffer);
        if (!head.Has(0, kHeadBytes)) {
            qWarning().noquote()
                << QStringLiteral("CExitRoom: buffer of %1 bytes has no message head").arg(buffer.size());
            continue;
        }
        const quint32 id = head.U32(kMsgIdOffset);
        if (id == kMsgMembers) {
            // A buffer of exactly 28 bytes passes the head check and gives an empty body here, so
            // the handlers test the length themselves.
            HandleGetUserList(buffer.mid(kHeadBytes));
        } else if (id == kMsgCreateTime) {
            HandleGetRoomCreateTime(buffer.mid(kHeadBytes));
        } else {
            // The rest waits for the next tick.
            qWarning() << "MsgType is Error, Error=" << id;
            // The unknown message itself is already consumed. With 4177, an unknown id and 4201
            // queued, this tick handles the first and drops the second; the next one handles 4201.
            return;
        }
    }
}

// Takes over the creation time only if the body is long enough, the result is 0, the room is this
// one and the user's role is 0. Each failed test logs and returns before anything is changed, so
// the earlier time stays on show.
void CExitRoom::HandleGetRoomCreateTime(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kCreateTimeBytes)) {
        qWarning().noquote()
            << QStringLiteral("GetRoomCreateTimeResp: body of %1 bytes dropped").arg(body.size());
        return;
    }
    const int roomId = reader.I32(4);
    if (reader.I32(0) != 0) {
        qWarning() << "GetRoomCreateTimeResp Fail, iRoomId=" << roomId;
        return;
    }
    if (roomId != m_roomId) {
        qWarning() << "GetRoomCreateTimeResp iRoomId is Not Same";
        return;
    }
    if (m_role != 0) {
        qWarning() << "DissRoom Roler is Error";
        return;
    }
    // The suggestion is computed from m_createTime, so it has to be stored before setSuggestText
    // runs. The year, month and day are later cut from this text by position.
    m_createTime = reader.Utf8Field(kCreateTimeOffset, kCreateTimeWidth);
    m_labRoomCreateTime->setText(QString::fromUtf8("创建于%1").arg(m_createTime));
    setSuggestText();
}

// Turns the member list into a map by user id, then refreshes the count, the suggestion and the
// strip. An error result or a list without a whole record leaves the present display as it is.
void CExitRoom::HandleGetUserList(const QByteArray &body)
{
    ByteReader reader(body);
    if (body.isEmpty()) {
        qWarning() << "MsgBody is NULL";
        return;
    }
    if (!reader.Has(0, kMembersHeadBytes)) {
        qWarning().noquote()
            << QStringLiteral("HandleGetUserList: body of %1 bytes dropped").arg(body.size());
        return;
    }
    if (reader.I32(0) != 0) {
        qWarning() << "HandleGetUserList Msg Is Error";
        return;
    }
    const int declared = reader.I32(20);
    if (declared <= 0) {
        qWarning() << "User Count is 0";
        return;
    }
    // A count beyond the records present is cut to the whole records.
    const int present = (body.size() - kMembersHeadBytes) / kMemberBytes;
    // The integer division drops a partial record at the end. A body of 444 bytes that declares 5
    // members holds (444 - 24) / 160 = 2 whole records, so 2 are read.
    const int count = qMin(declared, present);
    if (count < declared)
        qWarning().noquote() << QStringLiteral("HandleGetUserList: count %1 cut to the %2 records present")
                                    .arg(declared)
                                    .arg(count);
    if (count <= 0) {
        qWarning() << "User Count is 0";
        return;
    }
    // The map sorts by user id, which fixes the order in the strip, and a repeated id keeps only
    // its last record. Three records with two ids thus count as 2 members below.
    QMap<QString, _st_RoomUser> members;
    for (int i = 0; i < count; ++i) {
        _st_RoomUser user;
        if (!reader.Record(kMembersHeadBytes + i * kMemberBytes, user))
            break;
        members.insert(user.UserId(), user);
    }
    m_memberCount = members.size();
    setSuggestText();
    SetRoomUserMap(members);
}

// ---- The strip ----------------------------------------------------------------------------

void CExitRoom::SetRoomUserMap(const QMap<QString, _st_RoomUser> &members)
{
    // Renumbers the members from 0 without gaps. The paging relies on this: it compares a position
    // with the size of the map and treats a missing position as the end of the list.
    m_positions.clear();
    int position = 0;
    for (auto it = members.cbegin(); it != members.cend(); ++it, ++position)
        m_positions.insert(position, _STRUCT_ROOMUSER_INFO_(position, it->nHeadPic, it.key()));
    // AddHeadPicDataToUI refuses to run unless the position is 0, so the reset must come first.
    m_stripPosition = 0;
    AddHeadPicDataToUI();
}

// Fills the first page, where position and slot are the same number. Afterwards m_stripPosition is
// the number of members shown: the position of the next one, not of the first visible one.
void CExitRoom::AddHeadPicDataToUI()
{
    if (m_stripPosition != 0 || m_strip.size() < kStripSlots) {
        qWarning() << "Is Not Add User";
        return;
    }
    while (m_positions.contains(m_stripPosition) && m_stripPosition < kStripSlots) {
        ShowMemberInSlot(m_stripPosition, m_stripPosition);
        ++m_stripPosition;
    }
}

// Sets a slot's user id and picture together so that they can't drift apart. A position that is
// not in the map, such as -1, empties the slot.
void CExitRoom::ShowMemberInSlot(int position, int slot)
{
    if (slot < 0 || slot >= m_strip.size())
        return;
    const auto it = m_positions.constFind(position);
    if (it == m_positions.cend()) {
        m_slotIds[slot].clear();
        SetHeadPic(-1, slot);
        return;
    }
    m_slotIds[slot] = it->userId;
    SetHeadPic(it->nHeadPic, slot);
}

void CExitRoom::SetHeadPic(int headPic, int slot)
{
    if (slot < 0 || slot >= m_strip.size())
        return;
    HeadPicLabel *label = m_strip.at(slot);
    // Picture number 0 is a valid picture; only a negative number means an empty slot, drawn with
    // a white border and no picture.
    if (headPic >= 0) {
        label->setBorderColor(QColor(QStringLiteral("#EDEDED")), 2);
        label->setHeadPic(GetPicPixmap(headPic, 0, kStripPictureSize, kStripPictureSize, kUserPictureKind));
    } else {
        label->setBorderColor(QColor(QStringLiteral("#FFFFFF")), 2);
        label->setHeadPic(QPixmap());
    }
    label->update();
}

// Moves on by a whole page and empties the slots that no member is left for. If kStripSlots were 7
// with 10 members, the position would be 7 after the first page; a click shows members 7 to 9 in
// slots 0 to 2, clears slots 3 to 6 and ends at 10. The next click finds 10 >= 10 and changes
// nothing.
void CExitRoom::OnBtnLeftMove()
{
    if (m_stripPosition >= m_positions.size()) {
        qWarning() << "last RoomUser";
        return;
    }
    for (int slot = 0; slot < kStripSlots; ++slot) {
        if (m_positions.contains(m_stripPosition)) {
            ShowMemberInSlot(m_stripPosition, slot);
            ++m_stripPosition;
        } else {
            ShowMemberInSlot(-1, slot);
        }
    }
}

// Returns to the first page from whichever later page is shown. A position up to kStripSlots means
// the first page is already visible.
void CExitRoom::OnBtnRightMove()
{
    if (m_stripPosition <= kStripSlots)
        return;
    for (int slot = 0; slot < kStripSlots; ++slot)
        ShowMemberInSlot(slot, slot);
    // Exact without counting: the position was above kStripSlots, so there are enough members to
    // fill the whole first page.
    m_stripPosition = kStripSlots;
}

// ---- The suggestion -----------------------------------------------------------------------

void CExitRoom::setSuggestText()
{
    // A server time of 0 is treated as not yet known, and the label keeps its present text. A
    // later mailbox reply calls this method again.
    if (!g_LoginUserConfig || g_LoginUserConfig->GetServerTime() == 0) {
        qWarning() << "GetTime Fail";
        return;
    }
    // The current time is put into text of the same form as the creation time, so that one parser
    // can split both.
    const QString now = QDateTime::fromSecsSinceEpoch(g_LoginUserConfig->GetCurrentServerTime())
                            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    int year = 0, month = 0, day = 0;
    GetYearMonthDay(now, year, month, day);
    int createdYear = 0, createdMonth = 0, createdDay = 0;
    GetYearMonthDay(m_createTime, createdYear, createdMonth, createdDay);
    const QDate today(year, month, day);
    const QDate created(createdYear, createdMonth, createdDay);
    // Only calendar dates count, not hours: from 2020-01-30 23:59 to 2020-02-02 00:01 is 3 days.
    // If either date can't be read, 0 is shown.
    const qint64 days = today.isValid() && created.isValid() ? created.daysTo(today) : 0;
    m_labSuggest->setText(QString::fromUtf8("创建%1天以来，该群聚集了%2名成员，解散会使他们彼此失去联系，"
                                            "建议您将本群转让给其他成员.")
                              .arg(days)
                              .arg(m_memberCount));
}

// Cuts the date out by position without checking the separators. From "2021-03-15 08:30:00" it
// reads 2021, removes 5 characters, reads 03, removes 3 more and reads 15. The text is passed by
// value because it is shortened on the way. Empty text leaves the results untouched, so callers
// set them to 0 first, which makes an invalid QDate.
void CExitRoom::GetYearMonthDay(QString text, int &year, int &month, int &day)
{
    if (text.isEmpty())
        return;
    year = text.left(4).toInt();
    text.remove(0, 5);
    month = text.left(2).toInt();
    text.remove(0, 3);
    day = text.left(2).toInt();
}

// ---- The choices --------------------------------------------------------------------------

void CExitRoom::OnBtnClose()
{
    emit CloseDlg();
    // The two choices below also end with accept(), so the dialog's result does not tell the three
    // ways out apart; the emitted signal does.
    accept();
    close();
}

// Role 0 is the owner. For another role the click is only logged and the dialog stays open.
void CExitRoom::OnBtnDissRoom()
{
    if (m_room.nRole != 0) {
        qWarning() << "User'Role is not Master";
        return;
    }
    // Closed first: the receiver runs its own confirmation.
    accept();
    emit DissMyRoom(m_roomId);
}

// Follows the same role check and the same order as dissolving: the dialog is accepted first, then
// the receiver learns the room id and takes over.
void CExitRoom::OnBtnAssignRoom()
{
    if (m_room.nRole != 0) {
        qWarning() << "User'role is not Master";
        return;
    }
    accept();
    emit AssignmentMyRoom(m_roomId);
}
