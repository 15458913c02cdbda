/*
 * Builds one card for a person or a room and answers its clicks. The constructors reset the
 * members, store the record and type, and then let InitUi pick a fixed size and layout from that
 * type. Later clicks branch on the same type, 0 to 2 for people and 3 or 4 for rooms, and lead to
 * local checks, server requests and dialogs. The add wizard runs in a nested event loop during
 * which the card itself may be deleted, so the code after it uses members only while a guarded
 * pointer still stands. Area ids become names through a database object kept per thread.
 */
#include "searchcontentdialog.h"

#include "addfriendandroomdialog.h"
#include "isearchmainwindow.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/widgethelpers.h"
#include "core/areadatabase.h"
#include "core/cbuildmessage.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "mainwindow/headpicpixmap.h"
#include "rooms/roommanageparam.h"
#include "rooms/roommemmanage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitCardResources()
{
    Q_INIT_RESOURCE(search);
}

namespace {

const char *const kUndefinedType = "传入未定义的类型 %1！";

// The lookup object belongs to the calling thread, so the cards on one thread share it together
// with the query count that AreaQueries reports.
AreaDatabase &Areas()
{
    return AreaDatabase::ThisThread();
}

// "The last 3 bytes" of a name longer than 7 UTF-8 bytes, cut on a character
// boundary: a Chinese name loses its last character.
QString CutLastThreeBytes(const QString &text)
{
    // The limit counts bytes: 陕西 takes 6 and stays whole, while 陕西省 takes 9 and becomes 陕西. A city
    // text arrives with a leading space, so a two-character city takes 1 + 6 = 7 bytes and stays
    // whole too.
    if (text.toUtf8().size() <= 7)
        return text;
    QString cut = text;
    int dropped = 0;
    // Whole characters go from the end until at least 3 bytes are gone. One Chinese character of 3
    // bytes is enough, whereas a tail of Latin letters loses three of them.
    while (!cut.isEmpty() && dropped < 3) {
        int n = 1;
        // A character outside the basic plane takes two QChars. Chopping one of them would leave
        // half a pair, which has no valid UTF-8 form, so both go together and count as 4 bytes.
        if (cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() &&
            cut.at(cut.size() - 2).isHighSurrogate())
            n = 2;
        dropped += cut.right(n).toUtf8().size();
        cut.chop(n);
    }
    return cut;
}

} // namespace

SearchContentDialog::SearchContentDialog(QMap<int, _st_LikeMenInfo> recommendFriends, _st_LikeMenInfo person,
                                         ISearchMainWindow *mainWindow, int type, QWidget *parent)
    : QWidget(parent)
{
    // InitMemberVariable resets the window pointer and both records, so it has to run before the
    // arguments are stored. InitUi reads the type and the record and has to run after that.
    InitMemberVariable();
    m_pMainWindow = mainWindow;
    m_iType = type;
    m_stPerson = person;
    m_mapRecommendFriend = recommendFriends;
    InitUi();
}

SearchContentDialog::SearchContentDialog(QMap<int, _st_RoomInfo> recommendRooms, _st_RoomInfo room,
                                         ISearchMainWindow *mainWindow, int type, QWidget *parent)
    : QWidget(parent)
{
    // Same order as for a person card. The person record keeps its reset value here, so the type
    // should be 3 or 4: the layouts of types 0 to 2 read m_stPerson.
    InitMemberVariable();
    m_pMainWindow = mainWindow;
    m_iType = type;
    m_stRoom = room;
    m_mapRecommendRoom = recommendRooms;
    InitUi();
}

SearchContentDialog::~SearchContentDialog()
{
    // The manager is also a child of the card. Deleting it here takes it out of the child list, so
    // QWidget's destructor does not meet it a second time. After OnCloseRoomUserManage the pointer
    // is null, and deleting null does nothing.
    delete m_pRoomMemManage;
}

int SearchContentDialog::AreaQueries()
{
    return Areas().Queries();
}

void SearchContentDialog::InitMemberVariable()
{
    // A function-local static is initialised once per process, so the search resources are
    // registered before the first card loads its style sheet, and later cards skip the call.
    static const bool resources = (InitCardResources(), true);
    Q_UNUSED(resources)
    m_mapOwnRooms.clear();
    m_stRoom = _st_RoomInfo();
    m_stPerson = _st_LikeMenInfo();
    m_mapFriends.clear();
    m_pMainWindow = nullptr;
    m_pAddDialog = nullptr;
    m_pBtnAddRecFriend = nullptr;
    m_pRoomMemManage = nullptr;
}

void SearchContentDialog::InitUi()
{
    // The sheet goes on before the layouts are built, because they measure and cut their texts
    // with the fonts it sets. An unknown type ends in a warning, with neither a fixed size nor
    // child widgets.
    LoadStyleSheet(QStringLiteral(":/qss/searchContentDialog.qss"));
    // A child widget, not a tool window: the Tool and bypass flags would make
    // it an override-redirect top-level window on X11.
    setAttribute(Qt::WA_TranslucentBackground);
    switch (m_iType) {
    case 0:
        setFixedSize(174, 78);
        InitSearchFriendUi();
        break;
    case 1:
        setFixedSize(174, 78);
        InitSearchNickNameUi();
        break;
    case 2:
        setFixedSize(60, 100);
        InitRecommendFriendUi();
        break;
    case 3:
        setFixedSize(250, 170);
        InitSearchRoomUi();
        break;
    case 4:
        setFixedSize(140, 86);
        InitRecommendRoomUi();
        break;
    default:
        qWarning().noquote() << QString::fromUtf8(kUndefinedType).arg(m_iType);
        break;
    }
}

// An empty path is ignored, and a file that cannot be opened gives a warning. In both cases the
// card goes on with the style it had.
void SearchContentDialog::LoadStyleSheet(QString path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "SearchContentDialog: no style sheet" << path;
        return;
    }
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

// Lays a picture label over the button with a rim of 2 pixels. For a 60 x 60 button the label sits
// at (2, 2) and measures 56 x 56, and the pixmap is requested at that same size. The button owns
// the label. A null button leaves the recorded picture number and kind as they were.
void SearchContentDialog::ShowHeadPic(QPushButton *button, int state, int width, int height, int picture,
                                      int kind)
{
    if (!button)
        return;
    m_iHeadPicNumber = picture;
    m_iHeadPicKind = kind;
    auto *label = new HeadPicLabel(width - 4, height - 4, button);
    label->setHeadPic(GetPicPixmap(picture, state, width - 4, height - 4, kind));
    label->setGeometry(QRect(0, 0, width, height).adjusted(2, 2, -2, -2));
    connect(label, &HeadPicLabel::CLickLab, this, &SearchContentDialog::ShowFriendInfo);
}

// ---- Layout helpers -----------------------------------------------------------

QPushButton *SearchContentDialog::MakeHeadButton(int size)
{
    // Only the picture in it acts (ShowFriendInfo): the press it passes on to
    // the button must not also run the add flow.
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("btnHeadPic"));
    button->setFixedSize(size, size);
    return button;
}

// The object name is what the style sheet matches on. A click on a button made here lands in
// OnBtnClick, which goes by the card type and not by which button was pressed.
QPushButton *SearchContentDialog::MakeButton(const char *name, int width, int height)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    connect(button, &QPushButton::clicked, this, &SearchContentDialog::OnBtnClick);
    return button;
}

QLabel *SearchContentDialog::MakeLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // names and texts come from other users
    label->setText(text);
    return label;
}

// The label must already carry its object name, since the style rule that gives it a font can
// depend on that name. The main window's own cut is preferred; without a main window the shared
// helper does the work.
QString SearchContentDialog::Elide(const QString &text, QWidget *label, int width)
{
    label->ensurePolished(); // the style sheet's font decides the cut
    if (m_pMainWindow)
        return m_pMainWindow->ElideTextToWidget(text, label, width);
    return ::ElideTextToWidget(text, label, width);
}

// Appends the icon, the area and a closing stretch to the row, so whatever should stand to the
// left has to be in the row already. The visible area text is cut to 70 pixels, and the tooltip
// holds the uncut names.
QString SearchContentDialog::AddSexAndArea(QHBoxLayout *row)
{
    QLabel *sex = MakeLabel(m_stPerson.nSex == 1 ? "labelSexWoman" : "labelSexMan");
    sex->setFixedSize(12, 13);
    row->addWidget(sex);
    // Sex 1 gets the woman's icon and any other value starts with the man's, so values besides 0
    // and 1 are hidden here. A hidden widget takes no room in a layout, and the area moves to the
    // left edge.
    if (m_stPerson.nSex != 0 && m_stPerson.nSex != 1)
        sex->hide();
    QString full;
    const QString shortText = GetAddressNameById(m_stPerson.nArea, full);
    QLabel *area = MakeLabel("labelFriendSignalAndAdress");
    area->setFixedHeight(16);
    area->setText(Elide(shortText, area, 70));
    // A tooltip has no plain-text switch like the one MakeLabel sets on labels, and Qt shows text
    // that looks like markup as rich text. The name therefore goes through LiteralText.
    area->setToolTip(WidgetKit::LiteralText(full));
    row->addWidget(area);
    row->addStretch();
    return shortText;
}

// ---- Layouts --------------------------------------------------------------------

void SearchContentDialog::InitSearchFriendUi()
{
    QPushButton *head = MakeHeadButton(60);
    ShowHeadPic(head, 0, 60, 60, m_stPerson.nHeadPic, 1);

    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    // This stretch and the one at the end of the column share the spare height, which keeps the
    // three rows in the middle of the 78 pixel card.
    column->addStretch();
    auto *row1 = new QHBoxLayout();
    QLabel *name = MakeLabel("labelName");
    name->setFixedHeight(20);
    name->setText(Elide(fixedfield::Utf8(m_stPerson.szNickName), name, 80));
    row1->addWidget(name);
    QLabel *empty = MakeLabel("labelFriendSignalAndAdress");
    empty->setFixedHeight(16);
    row1->addWidget(empty);
    row1->addStretch();
    column->addLayout(row1);
    auto *row2 = new QHBoxLayout();
    AddSexAndArea(row2);
    column->addLayout(row2);
    auto *row3 = new QHBoxLayout();
    row3->addWidget(MakeButton("btnAddFriend", 54, 22));
    row3->addStretch();
    column->addLayout(row3);
    column->addStretch();

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(head);
    outer->addLayout(column);
}

void SearchContentDialog::InitSearchNickNameUi()
{
    QPushButton *head = MakeHeadButton(60);
    ShowHeadPic(head, 0, 60, 60, m_stPerson.nHeadPic, 1);

    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    auto *row1 = new QHBoxLayout();
    QLabel *name = MakeLabel("searchNickName");
    name->setFixedHeight(20);
    name->setText(Elide(fixedfield::Utf8(m_stPerson.szNickName), name, 80));
    row1->addWidget(name);
    row1->addStretch();
    column->addLayout(row1);
    auto *row2 = new QHBoxLayout();
    QLabel *age = MakeLabel("labelFriendSignalAndAdress", QStringLiteral("%1岁").arg(m_stPerson.nAge));
    age->setFixedHeight(16);
    row2->addWidget(age);
    QLabel *line = MakeLabel("labelLine");
    line->setFixedSize(1, 13);
    row2->addWidget(line, 0, Qt::AlignVCenter);
    // Without an area text the line has nothing to separate from the age. The call also adds the
    // rest of the row, so it must come after the age and the line have been added.
    if (AddSexAndArea(row2).isEmpty())
        line->hide();
    column->addLayout(row2);
    auto *row3 = new QHBoxLayout();
    row3->addWidget(MakeButton("btnAddFriend", 54, 22));
    row3->addStretch();
    column->addLayout(row3);

    auto *inner = new QHBoxLayout();
    inner->addWidget(head);
    inner->addLayout(column);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addLayout(inner);
    outer->addStretch();
}

// The picture of 60, the name of 20 and the button of 20 pixels add up to the card's fixed height
// of 100, which is why margins and spacing are zero.
void SearchContentDialog::InitRecommendFriendUi()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPushButton *head = MakeHeadButton(60);
    ShowHeadPic(head, 0, 60, 60, m_stPerson.nHeadPic, 1);
    column->addWidget(head);
    const QString nick = fixedfield::Utf8(m_stPerson.szNickName);
    QLabel *name = MakeLabel("labelName");
    name->setFixedHeight(20);
    name->setAlignment(Qt::AlignCenter);
    name->setText(Elide(nick, name, 40));
    // The label has room for 40 pixels of the nickname, so the tooltip gives the whole of it.
    name->setToolTip(WidgetKit::LiteralText(nick));
    column->addWidget(name);
    m_pBtnAddRecFriend = MakeButton("btnAddRecFriend", 60, 20);
    // The filter tells the card when the mouse enters or leaves the button, so that it can switch
    // the cursor.
    m_pBtnAddRecFriend->installEventFilter(this);
    column->addWidget(m_pBtnAddRecFriend);
}

// Two bands stand one above the other. Of the 170 pixels, 2 go to the margins and 134 to the top
// band, which leaves 34 for the 22 pixel button and its bottom margin of 6. The margin of 1 keeps
// the children off the painted frame.
void SearchContentDialog::InitSearchRoomUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widgetTopRoom"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setFixedHeight(134);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 0, 6, 4);

    auto *headRow = new QHBoxLayout();
    headRow->setContentsMargins(0, 8, 0, 0);
    QPushButton *head = MakeHeadButton(60);
    head->setParent(top);
    ShowHeadPic(head, 0, 60, 60, m_stRoom.nPicture, RoomPictureKind());
    headRow->addWidget(head);
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    QLabel *name = MakeLabel("labelName");
    name->setFixedHeight(20);
    name->setText(Elide(fixedfield::Utf8(m_stRoom.szRoomName), name, 70));
    column->addWidget(name);
    auto *countRow = new QHBoxLayout();
    QLabel *icon = MakeLabel("labelRoomIcon");
    icon->setFixedSize(14, 13);
    countRow->addWidget(icon);
    QLabel *count = MakeLabel("labelRoomContent",
                              QStringLiteral("%1/%2").arg(m_stRoom.nMemberCount).arg(m_stRoom.nMaxMember));
    count->setFixedHeight(12);
    countRow->addWidget(count);
    countRow->addStretch();
    column->addLayout(countRow);
    auto *typeRow = new QHBoxLayout();
    QLabel *type = MakeLabel("labelRoomContent", AddFriendAndRoomDialog::GetRoomType(m_stRoom.nRoomType));
    type->setFixedHeight(12);
    typeRow->addWidget(type);
    QLabel *spare = MakeLabel("labelRoomContent");
    spare->setFixedSize(1, 12);
    spare->hide();
    typeRow->addWidget(spare);
    typeRow->addStretch();
    column->addLayout(typeRow);
    column->addStretch();
    headRow->addLayout(column);
    topLayout->addLayout(headRow);

    QLabel *introduction = MakeLabel("labelRoomContent");
    introduction->setParent(top);
    introduction->setFixedHeight(50);
    introduction->setWordWrap(true);
    introduction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is cut to a length of 500 pixels and then wrapped. The band is 250 - 2 = 248 pixels
    // wide and its margins take 14 more, so on lines of 234 pixels the text fills a little over
    // two.
    introduction->setText(Elide(fixedfield::Utf8(m_stRoom.szIntroduce), introduction, 500));
    topLayout->addWidget(introduction);
    // MakeLabel creates these as children of the card, but a layout places children of the widget
    // it is installed on. They therefore move under the top band, which also keeps its background
    // behind them.
    for (QWidget *w :
         {static_cast<QWidget *>(name), static_cast<QWidget *>(icon), static_cast<QWidget *>(count),
          static_cast<QWidget *>(type), static_cast<QWidget *>(spare)})
        w->setParent(top);
    outer->addWidget(top);

    auto *bottom = new QHBoxLayout();
    bottom->setContentsMargins(10, 0, 6, 6);
    QLabel *pin = MakeLabel("labelAddRIcon");
    pin->setFixedSize(10, 17);
    pin->hide();
    bottom->addWidget(pin);
    QLabel *address = MakeLabel("labelAdressText", QStringLiteral("陕西 西安"));
    address->hide();
    bottom->addWidget(address);
    bottom->addStretch();
    bottom->addWidget(MakeButton("btnAddRoom", 54, 22));
    outer->addLayout(bottom);
}

// The smaller room card follows the same two-band plan. Of the 86 pixels, 2 go to the margins and
// 58 to the top band, so 26 are left for the 22 pixel button and its bottom margin of 2.
void SearchContentDialog::InitRecommendRoomUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widgetTopRoom"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setFixedHeight(58);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 0, 0, 2);
    QPushButton *head = MakeHeadButton(50);
    head->setParent(top);
    ShowHeadPic(head, 0, 50, 50, m_stRoom.nRoomType, RoomPictureKind());
    topLayout->addWidget(head);
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    auto *nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(0, 1, 0, 0);
    QLabel *name = MakeLabel("labelName");
    name->setParent(top);
    name->setFixedHeight(20);
    name->setText(Elide(fixedfield::Utf8(m_stRoom.szRoomName), name, 70));
    nameRow->addWidget(name);
    column->addLayout(nameRow);
    auto *countRow = new QHBoxLayout();
    QLabel *icon = MakeLabel("labelRoomIcon");
    icon->setParent(top);
    icon->setFixedSize(14, 13);
    countRow->addWidget(icon);
    QLabel *count = MakeLabel("labelRoomContent",
                              QStringLiteral("%1/%2").arg(m_stRoom.nMemberCount).arg(m_stRoom.nMaxMember));
    count->setParent(top);
    count->setFixedHeight(12);
    countRow->addWidget(count);
    countRow->addStretch();
    column->addLayout(countRow);
    column->addStretch();
    topLayout->addLayout(column);
    QLabel *spare = MakeLabel("labelRoomContent");
    spare->setFixedSize(1, 12);
    spare->hide();
    outer->addWidget(top);

    auto *bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 6, 2);
    bottom->addStretch();
    bottom->addWidget(MakeButton("btnAddRoom", 54, 22));
    outer->addLayout(bottom);
}

int SearchContentDialog::RoomPictureKind() const
{
    return m_stRoom.PictureKind();
}

// ---- Area names -----------------------------------------------------------------

QString SearchContentDialog::GetAddressNameById(int areaId, QString &fullName)
{
    // The out parameter is cleared before a lookup can fail, so a caller that reuses its string
    // does not see the name of an earlier area.
    fullName.clear();
    // Integer division drops the last four digits: 610100 / 10000 is 61, and times 10000 gives
    // 610000, the id of the province.
    const int provinceId = areaId / 10000 * 10000;
    QString province;
    if (!Areas().Lookup(provinceId, province)) {
        qWarning().noquote() << QStringLiteral("没有Id= %1的地区").arg(provinceId);
        return QString();
    }
    fullName += province;
    QString shortText = CutLastThreeBytes(province);

    QString city;
    // An unknown province has ended the method with both texts empty. An unknown city is milder:
    // the province stays in the long and in the short text.
    if (!Areas().Lookup(areaId, city)) {
        qWarning().noquote() << QStringLiteral("没有Id= %1的地区").arg(areaId);
        return shortText;
    }
    // The city gets one space of its own and another in front, so two spaces stand between the
    // parts. The cut sees the city with its own space: 西安市 then has 10 bytes, is over the limit of
    // 7 and loses 市, while the long text keeps it.
    QString cityText = QStringLiteral(" ") + city;
    fullName += QStringLiteral(" ") + cityText;
    cityText = CutLastThreeBytes(cityText);
    shortText += QStringLiteral(" ") + cityText;
    return shortText;
}

// ---- Actions ----------------------------------------------------------------------

void SearchContentDialog::OnBtnClick()
{
    if (m_iType >= 0 && m_iType <= 2)
        AddFriend();
    else if (m_iType == 3 || m_iType == 4)
        AddRoom();
    else
        qWarning().noquote() << QString::fromUtf8(kUndefinedType).arg(m_iType);
}

void SearchContentDialog::ShowFriendInfo()
{
    // An unknown type is passed over silently here; InitUi has already written a warning for it.
    if (m_iType >= 0 && m_iType <= 2)
        LookUserInfo();
    else if (m_iType == 3 || m_iType == 4)
        LookRoomInfo();
}

// A check that fails ends the method before a wizard exists. The friend map is fetched anew on
// each click, so the decision rests on the present list and not on the one from when the card was
// built. Without a main window the map is empty and the full-list check is skipped.
void SearchContentDialog::AddFriend()
{
    if (m_pMainWindow && m_pMainWindow->IsFriendListFull())
        return; // the check has told the user
    const QString account = fixedfield::Utf8(m_stPerson.szZqId);
    m_mapFriends = m_pMainWindow ? m_pMainWindow->GetFriendListMap() : QMap<QString, Friend *>();
    // Account ids are compared as texts, case and all.
    Friend *known = m_mapFriends.value(account, nullptr);
    // The map can also hold people filed under the stranger group. Being in the map is therefore
    // not enough to count as a friend, and a stranger may still be added.
    if (known && known->getGroupId() != kStrangerGroupId) {
        ShowSystemNotice(QStringLiteral("他（她）已经是您的好友"));
        return;
    }
    const QString ownId = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
    if (account == ownId) {
        ShowSystemNotice(QStringLiteral("您不能加自己为好友!"));
        return;
    }
    // The event loop inside exec() keeps delivering clicks, so this slot can run again while the
    // wizard is open. The second call ends here instead of opening another wizard.
    if (m_pAddDialog)
        return;
    // While exec() runs, the search window goes on polling its mailbox and may rebuild the result
    // page, which deletes the cards on it. The guarded pointer turns null in that case. The lines
    // from exec() to the check use only the local wizard pointer, and the wizard has no parent, so
    // it does not go with the card.
    QPointer<SearchContentDialog> self(this);
    auto *wizard = new AddFriendAndRoomDialog(0, m_stPerson, m_pMainWindow, 0, QString(), nullptr);
    m_pAddDialog = wizard;
    wizard->SetRecommendFriendMap(m_mapRecommendFriend);
    wizard->exec();
    AddFriendAndRoomDialog::ReleaseAfterExec(wizard);
    if (self)
        m_pAddDialog = nullptr;
}

// Membership is judged by the room id against the map fetched for this click. A room with join
// rule 2 takes nobody in, so the user is told so before a wizard opens.
void SearchContentDialog::AddRoom()
{
    m_mapOwnRooms = m_pMainWindow ? m_pMainWindow->GetRoomInfoMap() : QMap<int, _STROOMINFOOFUSER_RESP_>();
    if (m_mapOwnRooms.contains(m_stRoom.nRoomId)) {
        ShowSystemNotice(QStringLiteral("您已经是该群成员!"), QStringLiteral("系统提示"));
        return;
    }
    if (m_stRoom.nJoinRule == 2) {
        ShowSystemNotice(QStringLiteral("本群不允许您加入!"), QStringLiteral("系统提示"));
        return;
    }
    if (m_pAddDialog)
        return;
    // As in AddFriend, the card may be gone once exec() returns, and m_pAddDialog may be written
    // only if it is not.
    QPointer<SearchContentDialog> self(this);
    auto *wizard = new AddFriendAndRoomDialog(m_stRoom, m_pMainWindow, nullptr);
    m_pAddDialog = wizard;
    wizard->SetRecommendRoomMap(m_mapRecommendRoom);
    wizard->exec();
    AddFriendAndRoomDialog::ReleaseAfterExec(wizard);
    if (self)
        m_pAddDialog = nullptr;
}

// Asks the server for the full profile and opens the dialog at once with what the card knows, the
// account and the picture number. The record lives in this call's frame, so its address holds only
// until OpenUserInfoDlg returns.
void SearchContentDialog::LookUserInfo()
{
    UserBascInfo record;
    const QString account = fixedfield::Utf8(m_stPerson.szZqId);
    record.SetZqId(account);
    record.SetHeadPic(m_stPerson.nHeadPic);
    const QString ownId = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
    CBuildMessage::BuildGetPersonalInfo(ownId, account);
    if (m_pMainWindow)
        m_pMainWindow->OpenUserInfoDlg(&record, 1, 0, nullptr);
}

void SearchContentDialog::LookRoomInfo()
{
    if (!IsOnLineOrNotify(QStringLiteral("成员管理"), QStringLiteral("您当前处于离线状态，不能查看群信息！")))
        return;
    if (!m_pMainWindow)
        return;
    // A card keeps one manager at a time. While it exists, a further click restores it if it was
    // minimised and brings it to the front, without sending the requests again.
    if (m_pRoomMemManage) {
        m_pRoomMemManage->showNormal();
        m_pRoomMemManage->setFocus(Qt::OtherFocusReason);
        m_pRoomMemManage->activateWindow();
        return;
    }
    m_mapOwnRooms = m_pMainWindow->GetRoomInfoMap();
    const bool member = m_mapOwnRooms.contains(m_stRoom.nRoomId);

    RoomManageParam param;
    param.roomId = m_stRoom.nRoomId;
    param.roomNumber = m_stRoom.nRoomNum;
    param.headPic = m_stRoom.nPicture;
    // A member's role comes from the user's own room list; somebody outside the room gets 2.
    param.role = member ? m_mapOwnRooms.value(m_stRoom.nRoomId).nRole : 2;
    param.roomType = m_stRoom.nRoomType;
    param.roomName = fixedfield::Utf8(m_stRoom.szRoomName);
    param.page = 0;
    param.level = m_stRoom.nRoomLevel;

    auto *manager = new RoomMemManage(this);
    m_pRoomMemManage = manager;
    connect(manager, &RoomMemManage::CloseRoomMemManage, this, &SearchContentDialog::OnCloseRoomUserManage);
    manager->show();

    const QString ownId = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
    const auto roomId = quint32(m_stRoom.nRoomId);
    // Members of a room of level 0 get the member's view, with requests for the user list and the
    // settings. Everybody else takes the other branch, including members of a room with a
    // different level. For them the role is put back to 2 before InitRoomHomePage reads it, and
    // the counts and room data come from the card's own record.
    if (member && m_stRoom.nRoomLevel == 0) {
        CBuildMessage::BuildGetRoomUserList(ownId, roomId, 0);
        CBuildMessage::BuildGetRoomSetting(ownId, roomId);
        CBuildMessage::BuildGetRoomManager(ownId, roomId);
        manager->InitRoomHomePage(&param, m_pMainWindow->Window());
        manager->SetUserRole(0, m_stRoom.nJoinRule);
    } else {
        CBuildMessage::BuildGetRoomManager(ownId, roomId);
        param.role = 2;
        manager->InitRoomHomePage(&param, m_pMainWindow->Window());
        manager->SetMemberCount(m_stRoom.nMemberCount, m_stRoom.nMaxMember);
        manager->SetRoomInfo(m_stRoom, m_mapRecommendRoom);
        manager->SetUserRole(2, m_stRoom.nJoinRule);
    }
    manager->SetRoomIntroduce(fixedfield::Utf8(m_stRoom.szIntroduce));
}

void SearchContentDialog::OnCloseRoomUserManage()
{
    // Called from inside the manager's own signal: it goes once that returns.
    if (m_pRoomMemManage)
        m_pRoomMemManage->deleteLater();
    // Cleared at once and not when the deletion takes place, so a click in between opens a new
    // manager instead of waking one that is about to go.
    m_pRoomMemManage = nullptr;
}

// ---- Events ---------------------------------------------------------------------

bool SearchContentDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the type 2 button alone, and on the other cards the pointer is
    // null. The cursor is set on the card and the button inherits it. The event itself is not
    // consumed, so the button still gets its hover state.
    if (m_pBtnAddRecFriend && watched == m_pBtnAddRecFriend) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}

void SearchContentDialog::mouseMoveEvent(QMouseEvent *event)
{
    Q_UNUSED(event) // kept here: moves over a card do not reach the window behind it
}

void SearchContentDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Room cards get a grey rounded frame and filling. Person cards are drawn with a transparent
    // pen and brush, so whatever lies behind the card shows through.
    if (m_iType == 3 || m_iType == 4) {
        painter.setPen(
            QPen(QColor(QStringLiteral("#e5e5e5")), 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter.setBrush(QColor(QStringLiteral("#f4f4f4")));
    } else {
        painter.setPen(QPen(Qt::transparent));
        painter.setBrush(Qt::transparent);
    }
    painter.drawRoundedRect(rect(), 5.0, 5.0, Qt::AbsoluteSize);
}
