/*
 * Runs the wizard that adds a friend or joins a room, from the verification text over remark and
 * group to a finish page with recommended people or rooms. The constructor chosen sets m_roomMode,
 * m_step follows the pages, and OnBtnNext sends the request. A timer polls the mailboxes into one
 * list shared by the open wizards, from which TakeOwnBuffer picks the answer that belongs to this
 * one. An accepted answer puts the friend into the main window, so a wizard finished before its
 * answer only hides and is closed by the answer or by a wait timer. Closing goes through done,
 * which stops the timers and emits the closing signal once.
 */
#include "addfriendandroomdialog.h"

#include "isearchmainwindow.h"
#include "searchcontentdialog.h"

#include "chat/dialogframe.h"
#include "mainwindow/headpicpixmap.h"
#include "rooms/roomrecords.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;
constexpr quint32 kRoomReply = 23;
constexpr quint32 kAddFriendReply = 4105;
// Just enough for the last field read: the account takes body bytes 12 to 23, the online state
// byte 24, and the result bytes 26 and 27.
constexpr int kAddFriendReplyBytes = 28;
// This and the two offsets below count from the body, so a reader of the whole message has to add
// the 28 bytes of the head.
constexpr int kAddedIdOffset = 12;
constexpr int kIdBytes = 12;
constexpr int kOnlineStateOffset = 24;
constexpr int kResultOffset = 26;
// HandleAddFriendRecData treats this result like 0, so the person still reaches the main window's
// friend list.
constexpr quint16 kAlreadyFriend = 280;
constexpr int kStrangerWireGroup = 65535;

// The request asks for approval and is sent by OnBtnNext; the other two tell the person that the
// add went through. Which of those applies depends on m_mode and nFriendCheck, and at most one
// goes out for an answer.
constexpr quint32 kNotifyAdded = 15;
constexpr quint32 kNotifyRequest = 16;
constexpr quint32 kNotifyAddedAfterApproval = 4113;

constexpr int kProvingMaxBytes = 128; // the text stays below
constexpr int kRemarkMaxBytes = 32;   // the remark stays below

// Answers taken from the mailboxes and not handled yet, for every wizard.
QList<QByteArray> &Pending()
{
    // A poll may bring in an answer meant for another wizard, so the list outlives each wizard and
    // an entry stays until its owner takes it or no owner is left.
    static QList<QByteArray> pending;
    return pending;
}

// Every wizard alive, so that an answer is dropped only when none holds its person.
QList<AddFriendAndRoomDialog *> &Wizards()
{
    static QList<AddFriendAndRoomDialog *> wizards;
    return wizards;
}

// Expects a message that holds the whole head; TakeOwnBuffer checks that before it asks for the
// id.
quint32 MessageId(const QByteArray &message)
{
    return ByteReader(message).U32(kMsgIdOffset);
}

// Reads from the whole message, so the account sits at 28 + 12 = 40. A message too short for it
// gives an empty text.
QString AddedAccount(const QByteArray &message)
{
    ByteReader reader(message);
    return reader.Has(kHeadBytes + kAddedIdOffset, kIdBytes)
               ? reader.Utf8Field(kHeadBytes + kAddedIdOffset, kIdBytes)
               : QString();
}

// Null without a login configuration; the callers test the result and go on with an empty name and
// picture 0.
UserBascInfo *OwnUser()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

// Empty as long as no server time is known, which HandleAddFriendRecData uses as its sign to send
// no notice. Otherwise the server's seconds are written in the local time zone.
QString ServerTimeText()
{
    if (!g_LoginUserConfig || g_LoginUserConfig->GetServerTime() == 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(qint64(g_LoginUserConfig->GetCurrentServerTime()))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QLabel *PlainLabel(const char *name, QWidget *parent, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // names and texts come from other users
    return label;
}

QPushButton *Button(const char *name, QWidget *parent, int width, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    // A click then leaves the keyboard focus in the text field where the user was typing.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The preset group and remark count only in mode 2 with a group other than 0; OnBtnNext then uses
// them in place of the fields on the page.
AddFriendAndRoomDialog::AddFriendAndRoomDialog(int mode, const _st_LikeMenInfo &person,
                                               ISearchMainWindow *mainWindow, int presetGroupId,
                                               const QString &presetRemark, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_roomMode(0), m_person(person), m_mode(mode),
      m_presetGroupId(presetGroupId), m_presetRemark(presetRemark)
{
    Init();
}

AddFriendAndRoomDialog::AddFriendAndRoomDialog(const _st_RoomInfo &room, ISearchMainWindow *mainWindow,
                                               QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_roomMode(1), m_room(room)
{
    Init();
}

AddFriendAndRoomDialog::~AddFriendAndRoomDialog()
{
    // Must happen before the object goes: TakeOwnBuffer of the other wizards walks this list and
    // reads the members of each entry.
    Wizards().removeAll(this);
    ClearRecommendContentResult();
    m_pollTimer->stop();
    m_replyWait->stop();
}

void AddFriendAndRoomDialog::Init()
{
    Wizards().append(this);
    BuildForm();
    if (UserBascInfo *own = OwnUser())
        m_ownId = own->GetZqId();
    // True means that no answer is awaited. OnBtnNext clears it only for a direct add-friend
    // request, so after a room application or a verification request the finish button closes at
    // once.
    m_replyDone = true;
    m_pollTimer = new QTimer(this);
    m_replyWait = new QTimer(this);
    m_replyWait->setSingleShot(true);
    connect(m_replyWait, &QTimer::timeout, this, &AddFriendAndRoomDialog::OnReplyWaitOver);
    connect(m_pollTimer, &QTimer::timeout, this, &AddFriendAndRoomDialog::RecvMessageHandle);
    connect(m_btnCancel, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnClose);
    connect(m_btnClose, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnClose);
    connect(m_btnClose2, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnClose);
    connect(m_btnFinish, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnFinish);
    connect(m_btnNext, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnNext);
    connect(m_btnNewGroup, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnCreatFriendGroup);
    connect(m_btnNextFriend, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnNextFriend);
    connect(m_editProving, &QTextEdit::textChanged, this, &AddFriendAndRoomDialog::TextLengthJudge);
    connect(m_editNickName, &QLineEdit::textChanged, this, &AddFriendAndRoomDialog::OnTextChanged);
    m_pollTimer->start(kPollMs);

    SetDialogStyle(QStringLiteral(":/qss/addfriendandroomdialog.qss"));
    const bool room = m_roomMode != 0;
    const QString title = room ? QStringLiteral("添加群") : QStringLiteral("添加好友");
    setWindowTitle(title);
    m_labelTitle->setText(title);
    // For a friend the two rows are one sentence broken in the middle of a word, so both halves
    // have to be changed together.
    m_labelTipsFirst->setText(room ? QStringLiteral("您的加群请求已发送成功，")
                                   : QStringLiteral("您的好友添加请求已发送成"));
    m_labelTipsSecond->setText(room ? QStringLiteral("请等候群主/管理员验证。")
                                    : QStringLiteral("功，正在等待对方确认。"));
    m_labelTips->setText(room ? QStringLiteral("您可能对以下群感兴趣：")
                              : QStringLiteral("你可能还认识这些人："));
    m_btnFinish->hide();
    m_btnCancel->hide();

    InitFriendGroup();
    // Kept to let OnBtnCreatFriendGroup see whether the list has grown since the wizard opened.
    m_groupCountAtStart = m_groups.size();
    m_editProving->setPlainText(QStringLiteral("我是..."));
    m_editNickName->setText(QStringLiteral("不限"));
    // Set while the fields still show their sample texts, so that OnBtnNext does not send those as
    // the user's own words; eventFilter clears each flag with its text.
    m_provingHint = m_remarkHint = true;
    m_btnFinish->setText(QStringLiteral("完 成"));
    m_btnNext->setText(QStringLiteral("下一步"));
    m_btnCancel->setText(QStringLiteral("取 消"));
    m_btnClose2->setText(QStringLiteral("取 消"));
    m_friendContent->setFixedHeight(room ? 88 : 102);

    // The shadow lies inside the window on all four sides, so the window grows by twice its width
    // and the margins keep the contents off it.
    setFixedSize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    ShowInformation();
    // Has to come last: for a room with join rule 0 it rewrites the tip labels and swaps the
    // buttons, which the lines above would undo.
    ShowFirstPage();
}

void AddFriendAndRoomDialog::BuildForm()
{
    setObjectName(QStringLiteral("AddFriendAndRoomDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    AddTitleRow(this, outer, "labelTitle", &m_labelTitle, &m_btnClose);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widgetMiddel"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(20, 12, 20, 0);
    middleLayout->setSpacing(8);

    auto *base = new QWidget(middle);
    base->setObjectName(QStringLiteral("widgetBaseInfo"));
    auto *baseLayout = new QHBoxLayout(base);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    baseLayout->setSpacing(12);
    m_labelHeadPic = PlainLabel("labelHeadPic", base);
    m_labelHeadPic->setFixedSize(60, 60);
    baseLayout->addWidget(m_labelHeadPic, 0, Qt::AlignTop);
    auto *texts = new QGridLayout;
    texts->setSpacing(4);
    m_labelName = PlainLabel("labelName", base);
    m_labelId = PlainLabel("labelId", base);
    m_labelFirst = PlainLabel("labelFirst", base);
    m_labelSecond = PlainLabel("labelSecond", base);
    m_labelRemake = PlainLabel("labelRemake", base);
    m_labelRemake->setWordWrap(false);
    // ShowInformation shortens texts to label->width() before the dialog is first laid out, so the
    // width must be set here already.
    for (QLabel *label : {m_labelName, m_labelFirst})
        label->setFixedWidth(150);
    m_labelRemake->setFixedWidth(320);
    texts->addWidget(m_labelName, 0, 0);
    texts->addWidget(m_labelId, 0, 1);
    texts->addWidget(m_labelFirst, 1, 0);
    texts->addWidget(m_labelSecond, 1, 1);
    texts->addWidget(m_labelRemake, 2, 0, 1, 2);
    baseLayout->addLayout(texts, 1);
    middleLayout->addWidget(base);

    m_stack = new QStackedWidget(middle);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));

    m_pageProving = new QWidget(m_stack);
    m_pageProving->setObjectName(QStringLiteral("pageProving"));
    auto *proving = new QVBoxLayout(m_pageProving);
    proving->setContentsMargins(0, 0, 0, 0);
    proving->addWidget(PlainLabel("labelProvingTitle", m_pageProving, QStringLiteral("请输入验证消息：")));
    m_editProving = new QTextEdit(m_pageProving);
    // The style sheet in eventFilter selects the field by this name, as it does lineEditNickName
    // below; renaming either means changing both places.
    m_editProving->setObjectName(QStringLiteral("textEditProvingContent"));
    m_editProving->setAcceptRichText(false);
    proving->addWidget(m_editProving, 1);
    m_stack->addWidget(m_pageProving);

    m_pageGroup = new QWidget(m_stack);
    m_pageGroup->setObjectName(QStringLiteral("pageFriendGroup"));
    auto *group = new QGridLayout(m_pageGroup);
    group->setContentsMargins(0, 20, 0, 0);
    group->setVerticalSpacing(16);
    group->addWidget(PlainLabel("labelNinkName", m_pageGroup, QStringLiteral("备注姓名： ")), 0, 0);
    m_editNickName = new QLineEdit(m_pageGroup);
    m_editNickName->setObjectName(QStringLiteral("lineEditNickName"));
    m_editNickName->setFixedSize(220, 25);
    group->addWidget(m_editNickName, 0, 1);
    group->addWidget(PlainLabel("labelGroup", m_pageGroup, QStringLiteral("分      组： ")), 1, 0);
    m_comboGroup = new QComboBox(m_pageGroup);
    m_comboGroup->setObjectName(QStringLiteral("comboBoxGroup"));
    m_comboGroup->setFixedSize(220, 25);
    group->addWidget(m_comboGroup, 1, 1);
    m_btnNewGroup = new QPushButton(QStringLiteral("新建分组"), m_pageGroup);
    m_btnNewGroup->setObjectName(QStringLiteral("pushButtonNewGroup"));
    m_btnNewGroup->setFlat(true);
    m_btnNewGroup->setFocusPolicy(Qt::NoFocus);
    group->addWidget(m_btnNewGroup, 1, 2);
    group->setColumnStretch(3, 1);
    group->setRowStretch(2, 1);
    m_stack->addWidget(m_pageGroup);

    m_pageFinish = new QWidget(m_stack);
    m_pageFinish->setObjectName(QStringLiteral("pageFinish"));
    auto *finish = new QVBoxLayout(m_pageFinish);
    finish->setContentsMargins(0, 0, 0, 0);
    finish->setSpacing(4);
    auto *tipsRow = new QHBoxLayout;
    tipsRow->addWidget(PlainLabel("labelAddFinishIcon", m_pageFinish));
    auto *tipsTexts = new QVBoxLayout;
    m_labelTipsFirst = PlainLabel("labelTipsContentFirstRow", m_pageFinish);
    m_labelTipsSecond = PlainLabel("labelTipsContentSecondRow", m_pageFinish);
    tipsTexts->addWidget(m_labelTipsFirst);
    tipsTexts->addWidget(m_labelTipsSecond);
    tipsRow->addLayout(tipsTexts, 1);
    finish->addLayout(tipsRow);
    auto *moreRow = new QHBoxLayout;
    m_labelTips = PlainLabel("labelTips", m_pageFinish);
    m_btnNextFriend = new QPushButton(QStringLiteral("换一换"), m_pageFinish);
    m_btnNextFriend->setObjectName(QStringLiteral("pushButtonNextFriend"));
    m_btnNextFriend->setFlat(true);
    m_btnNextFriend->setFocusPolicy(Qt::NoFocus);
    moreRow->addWidget(m_labelTips);
    moreRow->addStretch();
    moreRow->addWidget(m_btnNextFriend);
    finish->addLayout(moreRow);
    m_friendContent = new QWidget(m_pageFinish);
    m_friendContent->setObjectName(QStringLiteral("widgetFriendContent"));
    m_cardLayout = new QHBoxLayout(m_friendContent);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    finish->addWidget(m_friendContent);
    finish->addStretch();
    m_stack->addWidget(m_pageFinish);
    middleLayout->addWidget(m_stack, 1);
    outer->addWidget(middle, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setFixedHeight(40);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 10, 0);
    m_btnNext = Button("pushButtonNext", bottom, 70, 27);
    m_btnCancel = Button("pushButtonCanel", bottom, 70, 27);
    m_btnClose2 = Button("pushButtonClose_2", bottom, 70, 27);
    m_btnFinish = Button("pushButtonFinish", bottom, 70, 27);
    bottomLayout->addStretch();
    // All four share one row and are shown by page: Next with Close2 on the verification page,
    // Next with Cancel on the group page, Finish alone at the end. Cancel and Close2 carry the
    // same text and the same slot.
    for (QPushButton *button : {m_btnNext, m_btnCancel, m_btnClose2, m_btnFinish})
        bottomLayout->addWidget(button);
    outer->addWidget(bottom);

    for (QObject *watched : {static_cast<QObject *>(m_editProving), static_cast<QObject *>(m_editNickName),
                             static_cast<QObject *>(m_btnNextFriend), static_cast<QObject *>(m_btnNewGroup)})
        watched->installEventFilter(this);
    m_editProving->viewport()->installEventFilter(this); // mouse presses land on the viewport
}

// Picks the page to start on and the matching m_step: 0 for the verification text, 1 for remark
// and group, 2 for the finish page. The two must agree, because OnBtnNext decides by m_step alone
// and does not look at the page shown.
void AddFriendAndRoomDialog::ShowFirstPage()
{
    if (m_roomMode != 0) {
        if (m_room.nJoinRule == 1) {
            m_btnNextFriend->hide();
            m_step = 0;
            m_stack->setCurrentWidget(m_pageProving);
        } else if (m_room.nJoinRule == 0) {
            // No text is needed here, so the wizard opens on its finish page before anything is
            // sent; OnBtnFinish sends the join request.
            m_step = 2;
            m_labelTipsSecond->clear();
            m_labelTipsSecond->hide();
            m_labelTipsFirst->setText(QStringLiteral("提示：请点击完成按钮加入此群！"));
            ShowFinishPage();
        } else {
            m_step = 0;
            m_stack->setCurrentWidget(m_pageProving);
        }
        return;
    }
    if (m_mode == 0 && m_person.nFriendCheck > 0) {
        m_step = 0;
        m_stack->setCurrentWidget(m_pageProving);
    } else {
        // Starting at 1 makes the first press of Next reach step 2, which sends. This covers modes
        // other than 0 and people who ask for no verification.
        m_step = 1;
        m_stack->setCurrentWidget(m_pageGroup);
        m_btnClose2->hide();
        m_btnCancel->show();
    }
}

void AddFriendAndRoomDialog::ShowInformation()
{
    const auto elided = [this](QLabel *label, const QString &text, int less) {
        const int width = label->width() - less;
        label->setText(m_mainWindow ? m_mainWindow->ElideTextToWidget(text, label, width)
                                    : ElideTextToWidget(text, label, width));
        // The tooltip holds the full text. Qt shows a tooltip that looks like markup as rich text,
        // and these names come from other users, hence LiteralText.
        label->setToolTip(WidgetKit::LiteralText(text));
    };
    int picture = 0;
    // People use picture kind 1; a room replaces it with its own kind, since both draw from
    // GetPicPixmap by number.
    int kind = 1;
    if (m_roomMode != 0) {
        elided(m_labelName, fixedfield::Utf8(m_room.szRoomName), 3);
        m_labelId->setText(QString::number(m_room.ShownNumber()));
        elided(m_labelFirst, QStringLiteral("群主：%1").arg(m_room.ShownOwner()), 3);
        m_labelSecond->setText(QStringLiteral("成员：%1").arg(m_room.nMemberCount));
        elided(m_labelRemake, QStringLiteral("简介：%1").arg(fixedfield::Utf8(m_room.szIntroduce)), 4);
        picture = m_room.nPicture;
        kind = m_room.PictureKind();
    } else {
        elided(m_labelName, fixedfield::Utf8(m_person.szNickName), 3);
        m_labelId->setText(fixedfield::Utf8(m_person.szZqId));
        elided(m_labelFirst, QStringLiteral("性别：%1").arg(_st_LikeMenInfo::SexWord(m_person.nSex)), 3);
        m_labelSecond->setText(QStringLiteral("年龄：%1").arg(m_person.nAge));
        elided(m_labelRemake, QStringLiteral("简介：%1").arg(fixedfield::Utf8(m_person.szSignature)), 4);
        picture = m_person.nHeadPic;
    }
    const QSize size = m_labelHeadPic->size();
    const QPixmap pixmap = GetPicPixmap(picture, 0, size.width(), size.height(), kind);
    // Owned by the label it covers, so it goes with the form.
    auto *head = new HeadPicLabel(size.width(), size.height(), m_labelHeadPic);
    head->setObjectName(QStringLiteral("headPicLabel"));
    head->setHeadPic(pixmap);
    setWindowIcon(QIcon(pixmap));
}

// Fills the box from the main window's groups, at the start and again after a new group was made.
// Without a main window the box stays empty, and OnBtnNext then reads group 0.
void AddFriendAndRoomDialog::InitFriendGroup()
{
    if (!m_mainWindow) {
        qDebug() << "m_pMainWind point is null";
        return;
    }
    m_groups.clear();
    m_mainWindow->GetFriendGroupList(m_groups);
    m_comboGroup->clear();
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        if (it.key() == kStrangerWireGroup || it.key() == kStrangerGroupId)
            continue;
        // The id travels as item data and is what OnBtnNext reads; the text with its leading space
        // is for show.
        m_comboGroup->addItem(QStringLiteral(" ") + it.value(), it.key());
        // Ends as the id of the last group put into the box, the one selected after a group was
        // created.
        m_lastGroupId = it.key();
    }
}

// For the code that ran the wizard and is done with it; the pointer must not be used afterwards. A
// wizard still waiting for its answer lives on until its closing signal. That signal comes from
// inside done, so the object is released with deleteLater and not on the spot.
void AddFriendAndRoomDialog::ReleaseAfterExec(AddFriendAndRoomDialog *wizard)
{
    if (!wizard)
        return;
    if (wizard->IsClosePending())
        connect(wizard, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog, wizard, &QObject::deleteLater);
    else
        delete wizard;
}

QString AddFriendAndRoomDialog::GetRoomType(int roomType)
{
    const QString name = RoomRecords::RoomTypeName(roomType);
    if (name.isEmpty())
        qWarning().noquote() << QStringLiteral("房间类型错误！") << roomType;
    return name;
}

// Removes the sample text of a field at the user's first action in it and switches to the normal
// text style. The flags make this happen once, so text typed later is kept.
bool AddFriendAndRoomDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_editProving || watched == m_editProving->viewport()) && m_provingHint &&
        (type == QEvent::FocusIn || type == QEvent::MouseButtonPress)) {
        m_provingHint = false;
        m_editProving->clear();
        m_editProving->setStyleSheet(QStringLiteral(
            "QTextEdit#textEditProvingContent{background:#ffffff; border:1px solid #d3d2d2; color:#454545; "
            "font:14px \"微软雅黑\"; padding:0px 7px 0px 2px;}"));
    } else if (watched == m_editNickName && m_remarkHint &&
               (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
        m_remarkHint = false;
        m_editNickName->clear();
        m_editNickName->setStyleSheet(
            QStringLiteral("QLineEdit#lineEditNickName{border:1px solid #d3d2d2; font:14px \"微软雅黑\"; "
                           "color:#454545; padding:0px 7px 0px 2px;}"));
    } else if (watched == m_btnNextFriend || watched == m_btnNewGroup) {
        if (type == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (type == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    // Gives false, so the event still reaches its widget: the key that cleared the remark field is
    // also the first one typed into it.
    return QObject::eventFilter(watched, event);
}

// Runs at each change of the verification text. Line breaks go first, then the text is brought
// below 128 UTF-8 bytes: 43 characters of 3 bytes make 129, so one is deleted and 126 bytes stay.
void AddFriendAndRoomDialog::TextLengthJudge()
{
    const QString text = m_editProving->toPlainText();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString flat = text;
        flat.remove(QLatin1Char('\n'));
        flat.remove(QLatin1Char('\r'));
        // Emits textChanged and so enters this method again before returning. The nested call
        // finds no line break, which ends the recursion after one level.
        m_editProving->setPlainText(flat); // comes back here for the length
        m_editProving->moveCursor(QTextCursor::End);
        return;
    }
    if (text.toUtf8().size() < kProvingMaxBytes)
        return;
    // Without this each deletion in the loop would call the method again.
    const QSignalBlocker blocker(m_editProving);
    QTextCursor cursor = m_editProving->textCursor();
    while (m_editProving->toPlainText().toUtf8().size() >= kProvingMaxBytes) {
        // At the start there is nothing before the cursor to delete and the loop would not end, so
        // the rest is taken from the end of the text.
        if (cursor.atStart())
            cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
    }
    m_editProving->setTextCursor(cursor);
}

// The same for the remark, below 32 bytes: 11 characters of 3 bytes (33) shrink to 10 (30). The
// loop measures the field and not the argument, which keeps the old text.
void AddFriendAndRoomDialog::OnTextChanged(QString text)
{
    if (text.toUtf8().size() < kRemarkMaxBytes)
        return;
    const QSignalBlocker blocker(m_editNickName);
    while (m_editNickName->text().toUtf8().size() >= kRemarkMaxBytes) {
        if (m_editNickName->cursorPosition() == 0)
            m_editNickName->end(false);
        m_editNickName->backspace();
    }
}

// Moves one step on and acts on the step reached. A friend goes from 0 to the group page at 1 and
// is sent at 2; a room has no group page and is sent at once.
void AddFriendAndRoomDialog::OnBtnNext()
{
    ++m_nextCount;
    // Raised before the tests, so they compare with the step being entered; a way out that keeps
    // the page has to take it back.
    ++m_step;
    const QString text = m_provingHint ? QString() : m_editProving->toPlainText();
    UserBascInfo *own = OwnUser();
    const QString ownName = own ? own->GetNameShown() : QString();

    if (m_roomMode != 0) {
        if (m_step != 1)
            return;
        m_step = 2;
        // An empty text is replaced only for a room; a friend request goes out with the empty
        // text.
        const QString sent = text.isEmpty() ? QStringLiteral("您好!") : text;
        CBuildMessage::BuildApplyAddChatRoom(fixedfield::Utf8(m_room.szSeverIp), quint32(m_room.nSeverPort),
                                             m_ownId, 0, quint32(m_room.nRoomId), ownName, sent,
                                             quint32(m_room.nRoomLevel), 0);
        ShowFinishPage();
        return;
    }
    if (m_step == 1) {
        m_stack->setCurrentWidget(m_pageGroup);
        m_btnClose2->hide();
        m_btnCancel->show();
        return;
    }
    if (m_step != 2)
        return;

    int groupId = m_comboGroup->currentData(Qt::UserRole).toInt();
    QString remark = m_editNickName->text().trimmed().simplified();
    // This marker stands for "no remark" in the request, so a user may not type it as a remark.
    // The step is taken back to let the next press try again.
    if (!m_remarkHint && remark == UserBascInfo::NoRemarkMarker) {
        --m_step;
        ShowSystemNotice(QStringLiteral("不能使用敏感字符！"), QStringLiteral("系统提示"), false);
        return;
    }
    if (m_remarkHint || remark.isEmpty())
        remark = UserBascInfo::NoRemarkMarker;
    if (m_mode == 2 && m_presetGroupId != 0) {
        remark = m_presetRemark;
        groupId = m_presetGroupId;
    }
    // Group and remark are stored now, and AddFriendShowMainWindow adds the rest when the answer
    // comes. A later change on the page would not count.
    m_friend.setGroupId(qint16(groupId));
    m_friend.getBascInfo()->SetRemark(remark);

    const QString account = fixedfield::Utf8(m_person.szZqId);
    // Mode 0 with nFriendCheck 0, or a mode other than 0, adds the person directly and awaits
    // answer 4105. Mode 0 with nFriendCheck 1 sends a notice asking for approval, with remark and
    // group in it, and awaits nothing here.
    if (m_mode != 0 || m_person.nFriendCheck == 0) {
        m_replyDone = false;
        CBuildMessage::BuildAddFriend(account, remark, 0, 0, quint16(groupId), text,
                                      quint8(m_person.nHeadPic & 0xff));
    } else {
        CBuildMessage::BuildCommonNotify(m_ownId, account, kNotifyRequest,
                                         own ? own->GetHeadPic().toUInt() : 0, ownName, text,
                                         ServerTimeText(), remark, quint32(groupId));
    }
    ShowFinishPage();
}

void AddFriendAndRoomDialog::ShowFinishPage()
{
    m_stack->setCurrentWidget(m_pageFinish);
    m_btnClose2->hide();
    m_btnCancel->hide();
    m_btnNext->hide();
    m_btnFinish->show();
    // The empty id tells the main window that this was a room.
    if (m_mainWindow)
        m_mainWindow->NotifyFriendRequestSent(m_roomMode != 0 ? QString()
                                                              : fixedfield::Utf8(m_person.szZqId));
}

void AddFriendAndRoomDialog::OnBtnFinish()
{
    // The only request for a room with join rule 0, as its wizard skipped the pages that send one.
    // m_replyDone is still true, so the wizard closes right after.
    if (m_roomMode != 0 && m_room.nJoinRule == 0)
        CBuildMessage::BuildAddRoom(m_ownId, quint32(m_room.nRoomId), 1);
    if (m_replyDone) {
        OnBtnClose();
        return;
    }
    // The answer is still out: nothing to look at, but the friend joins the
    // tree only when it comes. Hidden, and closed by the answer or the wait.
    m_closePending = true;
    // Hiding also ends a running exec(), so the caller gets to ReleaseAfterExec while
    // m_closePending is set. The poll timer goes on in the hidden wizard.
    hide();
    m_replyWait->start(m_replyWaitMs);
}

// Closes without adding the friend. An answer that comes later is dropped by the next friend
// wizard that polls, unless one is open for that person.
void AddFriendAndRoomDialog::OnReplyWaitOver()
{
    qWarning().noquote() << "no reply to the add-friend request for" << fixedfield::Utf8(m_person.szZqId);
    OnBtnClose();
}

void AddFriendAndRoomDialog::OnBtnClose()
{
    m_replyWait->stop();
    m_closePending = false;
    // Step 2 is the finish page, so leaving from there reports Accepted, and leaving an earlier
    // page Rejected.
    done(m_step == 2 ? Accepted : Rejected);
}

// Also reached by Escape, which does not pass OnBtnClose. m_closeSent is set before the signal
// goes out, so a second call, even from a slot of that signal, does not emit it again.
void AddFriendAndRoomDialog::done(int result)
{
    BaseDialog::done(result);
    m_pollTimer->stop();
    m_replyWait->stop();
    if (m_closeSent)
        return;
    m_closeSent = true;
    emit CloseFriendAndRoomDialog(m_roomMode != 0 ? QString::number(m_room.nRoomId)
                                                  : fixedfield::Utf8(m_person.szZqId));
}

// Looks through the shared list for the first answer to this wizard, moves it to out and returns
// true. On the way it drops messages that are too short, have an unknown id, or name a person no
// open wizard holds. The index moves on only past a message that stays, because a removal shifts
// the next one into its place.
bool AddFriendAndRoomDialog::TakeOwnBuffer(QByteArray &out)
{
    QList<QByteArray> &pending = Pending();
    const QString account = fixedfield::Utf8(m_person.szZqId);
    for (int i = 0; i < pending.size();) {
        // Refers into the list, so it must not be read after removeAt or takeAt in the same round.
        const QByteArray &message = pending.at(i);
        if (!ByteReader(message).Has(0, kHeadBytes)) {
            qWarning() << "AddFriendAndRoomDialog: a message shorter than its head dropped," << message.size()
                       << "bytes";
            pending.removeAt(i);
            continue;
        }
        const quint32 id = MessageId(message);
        if (id == kAddFriendReply && m_roomMode == 0) {
            const QString added = AddedAccount(message);
            if (added == account) {
                out = pending.takeAt(i);
                return true;
            }
            bool held = false;
            // A wizard that has sent its closing signal no longer polls and could not take the
            // answer, so it does not count as a holder.
            for (AddFriendAndRoomDialog *wizard : qAsConst(Wizards()))
                held = held || (wizard->m_roomMode == 0 && !wizard->m_closeSent &&
                                fixedfield::Utf8(wizard->m_person.szZqId) == added);
            if (!held) {
                qDebug().noquote() << QStringLiteral("The Return ZqId[%1] is Error!").arg(added);
                pending.removeAt(i);
                continue;
            }
            ++i; // its own wizard takes it
        } else if (id == kRoomReply && m_roomMode != 0) {
            out = pending.takeAt(i);
            return true;
        } else if (id != kAddFriendReply && id != kRoomReply) {
            qDebug() << QStringLiteral("添加群界面回应MsgId 不存在！") << id;
            pending.removeAt(i);
        } else {
            // An answer for the other mode: 23 seen by a friend wizard or 4105 seen by a room
            // wizard. It waits for a wizard of its kind.
            ++i;
        }
    }
    return false;
}

// Runs at each tick of the poll timer. It empties this mode's mailbox into the shared list and
// then handles one answer at most; a further one waits for the next tick.
void AddFriendAndRoomDialog::RecvMessageHandle()
{
    QList<QByteArray> &pending = Pending();
    if (g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(m_roomMode != 0 ? WINDOW_ADD_ROOM : WINDOW_ADD_FRIEND, m_ownId, pending);
    QByteArray message;
    if (!TakeOwnBuffer(message))
        return;
    const QByteArray body = message.mid(kHeadBytes);
    if (MessageId(message) == kRoomReply) {
        ByteReader reader(body);
        // An answer too short to read counts as none: m_replyDone keeps its value, and a hidden
        // wizard goes on waiting until the wait timer closes it. The same holds for 4105 below.
        if (!reader.Has(0, 4)) {
            qWarning() << "AddFriendAndRoomDialog: answer 23 of" << body.size() << "bytes dropped";
            return;
        }
        if (const qint32 result = reader.I32(0))
            ShowErrorCodeNotice(result);
    } else {
        if (body.size() < kAddFriendReplyBytes) {
            qWarning() << "AddFriendAndRoomDialog: answer 4105 of" << body.size() << "bytes dropped, needs"
                       << kAddFriendReplyBytes;
            return;
        }
        HandleAddFriendRecData(body);
    }
    // Set for a refusal as well, since the request has then been answered and nothing more is
    // awaited.
    m_replyDone = true;
    if (m_closePending)
        OnBtnClose();
}

void AddFriendAndRoomDialog::HandleAddFriendRecData(const QByteArray &body)
{
    ByteReader reader(body);
    const quint16 result = reader.U16(kResultOffset);
    if (result != 0 && result != kAlreadyFriend) {
        // The field is read unsigned and handed on signed, so 65535 becomes -1.
        ShowErrorCodeNotice(qint16(result));
        return;
    }
    const QString added = reader.Utf8Field(kAddedIdOffset, kIdBytes);
    const QString account = fixedfield::Utf8(m_person.szZqId);
    if (added != account) {
        qDebug().noquote() << QStringLiteral("The Return ZqId[%1] is Error!").arg(added);
        return;
    }
    // The counterpart of the test in AddFriendShowMainWindow: mode 0 with nFriendCheck 0 is left
    // out here because that method sends kNotifyAdded for it.
    if ((m_mode != 0 || m_person.nFriendCheck != 0) && !ServerTimeText().isEmpty())
        SendNotify(kNotifyAddedAfterApproval, QString(), QString(), 0);
    AddFriendShowMainWindow(reader.U8(kOnlineStateOffset));
}

// Sends a notice from the user to the wizard's person. An unknown own user goes as picture 0 with
// an empty name.
void AddFriendAndRoomDialog::SendNotify(quint32 type, const QString &text, const QString &remark,
                                        quint32 groupId)
{
    UserBascInfo *own = OwnUser();
    CBuildMessage::BuildCommonNotify(
        m_ownId, fixedfield::Utf8(m_person.szZqId), type, own ? own->GetHeadPic().toUInt() : 0,
        own ? own->GetNameShown() : QString(), text, ServerTimeText(), remark, groupId);
}

void AddFriendAndRoomDialog::AddFriendShowMainWindow(int state)
{
    if (!m_mainWindow) {
        qDebug() << "mainWindow point is null";
        return;
    }
    // Mode 1 goes on whatever nFriendCheck holds; modes 0 and 2 go on only when it is 0.
    if (m_mode != 1 && m_person.nFriendCheck != 0)
        return;
    if (m_mode == 0 && m_person.nFriendCheck == 0)
        SendNotify(kNotifyAdded, QString(), QString(), 0);
    const QString account = fixedfield::Utf8(m_person.szZqId);
    // Taken out of the strangers before being added as a friend, so the account does not stand in
    // both. A false result is only logged and the friend is added all the same.
    if (!m_mainWindow->RemoveFromStrangers(account))
        qDebug().noquote() << QStringLiteral("添加陌生人（%1）为好友成功！").arg(account);
    // Points into m_friend, which already has its group and remark from OnBtnNext; the record must
    // be complete before AddFriend gets it.
    UserBascInfo *info = m_friend.getBascInfo();
    info->SetZqId(account);
    info->SetSignature(fixedfield::Utf8(m_person.szSignature));
    info->SetHeadPic(m_person.nHeadPic);
    info->SetStatus(state);
    info->SetNickName(fixedfield::Utf8(m_person.szNickName));
    m_mainWindow->AddFriend(m_friend);
}

void AddFriendAndRoomDialog::OnBtnCreatFriendGroup()
{
    if (!m_mainWindow) {
        qDebug() << "m_pMainWind point is null";
        return;
    }
    // The wizard may be destroyed while the group dialog runs. The pointer turns null then, and no
    // member may be touched before it is tested.
    QPointer<AddFriendAndRoomDialog> self(this);
    m_mainWindow->RunNewGroupDialog();
    if (!self)
        return;
    InitFriendGroup();
    // With 5 groups at the start and 6 now, the last one listed is selected. If the number has not
    // grown, the refill has put the choice back to the first group.
    if (m_groups.size() > m_groupCountAtStart) {
        m_comboGroup->setCurrentIndex(-1);
        m_comboGroup->setCurrentIndex(m_comboGroup->findData(m_lastGroupId));
    }
}

void AddFriendAndRoomDialog::SetRecommendRoomMap(QMap<int, _st_RoomInfo> rooms)
{
    // The first list that leaves something to show stays for the life of the wizard; later ones
    // are ignored.
    if (rooms.isEmpty() || !m_recommendRooms.isEmpty()) {
        qDebug() << QStringLiteral("推荐好友群的列表为空");
        return;
    }
    const QMap<int, _STROOMINFOOFUSER_RESP_> own =
        m_mainWindow ? m_mainWindow->GetRoomInfoMap() : QMap<int, _STROOMINFOOFUSER_RESP_>();
    int key = 0;
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        // Leaves out rooms the user is in already and the room being joined. The rest get new keys
        // 0, 1, 2 and so on, because the pages are found by counting keys and not by room id.
        if (own.contains(it.key()) || it.key() == m_room.nRoomId)
            continue;
        m_recommendRooms.insert(key++, it.value());
    }
    // Two rooms a page, rounded up: 5 rooms make 3 pages.
    m_pageCount = (rooms.size() + 1) / 2;
    m_pageIndex = 0;
    SetRecommendContentResult(0);
}

void AddFriendAndRoomDialog::SetRecommendFriendMap(QMap<int, _st_LikeMenInfo> people)
{
    if (people.isEmpty() || !m_recommendFriends.isEmpty()) {
        qDebug() << QStringLiteral("推荐好友的列表为空");
        return;
    }
    const QMap<QString, Friend *> friends =
        m_mainWindow ? m_mainWindow->GetFriendListMap() : QMap<QString, Friend *>();
    const QString account = fixedfield::Utf8(m_person.szZqId);
    int key = 0;
    for (auto it = people.cbegin(); it != people.cend(); ++it) {
        // The map's key is a number while friends are kept by account text, hence the conversion.
        // The person being added is left out as well.
        if (friends.contains(QString::number(it.key())) || fixedfield::Utf8(it.value().szZqId) == account)
            continue;
        m_recommendFriends.insert(key++, it.value());
    }
    m_pageCount = (people.size() + 1) / 2;
    m_pageIndex = 0;
    SetRecommendContentResult(0);
}

// Replaces the cards by those from key first on: two for rooms, up to four for people. The old
// ones go before the new keys are looked up, so a page without entries shows empty.
void AddFriendAndRoomDialog::SetRecommendContentResult(int first)
{
    const bool room = m_roomMode != 0;
    if (room ? m_recommendRooms.isEmpty() : m_recommendFriends.isEmpty()) {
        qDebug() << QStringLiteral("群或好友的列表为空");
        return;
    }
    ClearRecommendContentResult();
    if (room) {
        if (!m_recommendRooms.contains(first))
            return;
        for (int key : {first, first + 1}) {
            if (!m_recommendRooms.contains(key))
                continue;
            // Created without a parent; adding it to the layout makes it a child of
            // m_friendContent. m_cards is kept for removing it again.
            auto *card = new SearchContentDialog(m_recommendRooms, m_recommendRooms.value(key), m_mainWindow,
                                                 4, nullptr);
            m_cards.append(card);
            if (key == first) {
                m_cardLayout->addWidget(card);
                // A stretch after the first card only: a pair stands at the two edges, and a
                // single card stays on the left.
                m_cardLayout->addStretch();
            } else {
                m_cardLayout->addWidget(card);
            }
        }
        return;
    }
    m_cardLayout->setSpacing(6);
    for (int key = first; key < first + 4; ++key) {
        if (!m_recommendFriends.contains(key))
            continue;
        auto *card = new SearchContentDialog(m_recommendFriends, m_recommendFriends.value(key), m_mainWindow,
                                             2, nullptr);
        m_cards.append(card);
        m_cardLayout->addWidget(card);
        m_cardLayout->addStretch();
    }
}

void AddFriendAndRoomDialog::ClearRecommendContentResult()
{
    if (m_cards.isEmpty() || !m_cardLayout)
        qDebug() << QStringLiteral("清空的列表为空或布局指针为空");
    // The stretches go as well, also those of a page without cards.
    if (m_cardLayout) {
        // Deleting a layout item does not delete its widget, so the cards are released separately
        // below.
        while (QLayoutItem *item = m_cardLayout->takeAt(0))
            delete item;
    }
    for (SearchContentDialog *card : qAsConst(m_cards)) {
        // The deletion waits for the event loop, so the card is hidden now to keep it from showing
        // beside its successor.
        card->hide();
        card->deleteLater(); // a card may be inside its own add button's handler
    }
    m_cards.clear();
}

void AddFriendAndRoomDialog::OnBtnNextFriend()
{
    ++m_pageIndex;
    // Wraps to the first page: with 3 pages the index runs 0, 1, 2, 0. With nothing to recommend
    // the call below only logs.
    if (m_pageIndex >= m_pageCount)
        m_pageIndex = 0;
    // Pages start two keys apart: index 1 starts at key 2. Both rooms change, while of four people
    // the last two move to the front.
    SetRecommendContentResult(2 * m_pageIndex);
}

void AddFriendAndRoomDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    // Drawn after the base class, whose painting would otherwise cover the frame.
    PaintInsetFrame(this, QColor(QStringLiteral("#4699d9")));
}
