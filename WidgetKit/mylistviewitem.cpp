#include "mylistviewitem.h"

#include "headpiclabel.h"
#include "iwidgetkitowner.h"
#include "labelcontent.h"
#include "literaltext.h"
#include "mypushbutton.h"
#include "newnoticedlg.h"
#include "textgif.h"
#include "widgethelpers.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const char *const MyListViewItem::kEmptyRoleStyle =
    "#btnRole{border-image:url()} #btnRole:hover{border-image:url()} #btnRole:pressed{border-image:url()}";
const char *const MyListViewItem::kManagersFullStyle =
    "#btnRole{border-image:url(:/images/roomMebManger/setE.png)}";
const char *const MyListViewItem::kSetManagerStyle =
    "#btnRole{border-image:url(:/images/roomMebManger/set.png)} "
    "#btnRole:hover{border-image:url(:/images/roomMebManger/seth.png)} "
    "#btnRole:pressed{border-image:url(:/images/roomMebManger/set.png)}";

namespace {

IHeadPictureSource *g_headPictures = nullptr;

QPixmap PicPixmap(int number, int state, QSize size, int kind)
{
    IHeadPictureSource *source = WidgetKit::HeadPictures();
    return source ? source->GetPicPixmap(number, state, size, kind) : QPixmap();
}

QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString ElideToFont(const QString &text, const QFont &font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

} // namespace

namespace WidgetKit {

IHeadPictureSource *HeadPictures()
{
    return g_headPictures;
}

void SetHeadPictures(IHeadPictureSource *source)
{
    g_headPictures = source;
}

} // namespace WidgetKit

// ---- Construction ----------------------------------------------------------------

MyListViewItem::MyListViewItem(int headPic, QWidget *parent) : QWidget(parent)
{
    InitAccountItem(headPic);
}

MyListViewItem::MyListViewItem(const QString &, QWidget *parent) : QWidget(parent)
{
    InitSessionItem();
    LoadStyleSheet(QStringLiteral(":qss/nearestdlg.qss"));
}

MyListViewItem::MyListViewItem(int roomPic, const QString &roomName, int roomId, QWidget *parent)
    : QWidget(parent)
{
    InitRecommendRoomItem(roomPic, roomName, roomId);
}

MyListViewItem::MyListViewItem(QWidget *parent) : QWidget(parent) {}

MyListViewItem::MyListViewItem(int headPic, const QString &name, QWidget *parent) : QWidget(parent)
{
    InitCompactMemberItem(headPic, name);
}

MyListViewItem::MyListViewItem(QListWidgetItem *item, QWidget *parent) : QWidget(parent), m_listItem(item)
{
    InitRoomMemberItem();
}

MyListViewItem::~MyListViewItem() = default;

void MyListViewItem::LoadStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "row style sheet missing:" << path;
        return;
    }
    setStyleSheet(QString::fromUtf8(file.readAll()));
    file.close();
}

QLabel *MyListViewItem::MakeHeadPic(QSize holderSize, QSize size, int number, int kind)
{
    auto *holder = new QLabel(this);
    holder->setFixedSize(holderSize);
    m_headPic = new HeadPicLabel(size.width(), size.height(), holder);
    m_headPic->setObjectName(QStringLiteral("LabHeadPic"));
    m_headPic->setBorderColor(QColor(QStringLiteral("#ffffff")), 2);
    m_headPic->setHeadPic(PicPixmap(number, 0, size, kind));
    return holder;
}

void MyListViewItem::InitHeadPicRect(QLabel *holder)
{
    if (!holder || !m_headPic) {
        qDebug() << "widget point is null";
        return;
    }
    m_headPic->setGeometry(holder->rect());
}

void MyListViewItem::SetHeadPic(int number, int kind, int state, int width, int height)
{
    if (!m_headPic)
        return;
    const QPixmap pixmap = PicPixmap(number, state, QSize(width, height), kind);
    if (kind == IHeadPictureSource::kKindUser)
        m_headPic->setBorderColor(QColor(255, 255, 255, 255), 2);
    m_headPic->setHeadPic(pixmap);
}

void MyListViewItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// ---- Remembered account ----------------------------------------------------------

void MyListViewItem::InitAccountItem(int headPic)
{
    LoadStyleSheet(QStringLiteral(":qss/logindlg.qss"));
    labAccount = new QLabel(this);
    labAccount->setObjectName(QStringLiteral("labAccount"));
    labAccount->setTextFormat(Qt::PlainText);
    labAccount->setAlignment(Qt::AlignVCenter);
    btnDelete = new QPushButton(this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));

    QLabel *holder = MakeHeadPic(QSize(24, 24), QSize(24, 24), headPic, IHeadPictureSource::kKindUser);

    const QPixmap deletePicture(QStringLiteral(":images/login/deleteuser.png"));
    btnDelete->setIcon(QIcon(deletePicture));
    btnDelete->setIconSize(deletePicture.size());
    btnDelete->setStyleSheet(QStringLiteral("background:transparent;"));

    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->addWidget(holder);
    m_rowLayout->addSpacing(13);
    m_rowLayout->addWidget(labAccount);
    m_rowLayout->addStretch();
    m_rowLayout->addWidget(btnDelete);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setContentsMargins(18, 4, 8, 4);
    InitHeadPicRect(holder);

    connect(btnDelete, &QPushButton::clicked, this, &MyListViewItem::RemoveUser);
}

void MyListViewItem::SetAccountText(const QString &text)
{
    if (labAccount)
        labAccount->setText(text);
}

QString MyListViewItem::GetAccountText() const
{
    return labAccount ? labAccount->text() : QString();
}

void MyListViewItem::RemoveUser()
{
    emit removeAccount(GetAccountText());
}

// ---- Recent session --------------------------------------------------------------

void MyListViewItem::InitSessionItem()
{
    setObjectName(QStringLiteral("ItemWidget"));
    m_headPic = new HeadPicLabel(38, 38, this);
    m_headPic->setObjectName(QStringLiteral("LabHeadPic"));

    m_aliasLabel = new QLabel(this);
    m_aliasLabel->setObjectName(QStringLiteral("LabAlias"));
    m_aliasLabel->setFixedHeight(22);
    m_aliasLabel->setMinimumWidth(183);
    m_aliasLabel->setTextFormat(Qt::PlainText);
    LabTime = new QLabel(this);
    LabTime->setObjectName(QStringLiteral("LabTime"));
    LabTime->setFixedSize(57, 22);
    LabTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabContent = new QLabel(this);
    LabContent->setObjectName(QStringLiteral("LabContent"));
    LabContent->setFixedHeight(18);
    LabContent->setWordWrap(false);
    // The last message is shown as plain text: HTML from a peer is never rendered here.
    LabContent->setTextFormat(Qt::PlainText);

    auto *topLine = new QHBoxLayout;
    topLine->setSpacing(0);
    topLine->setContentsMargins(0, 0, 0, 0);
    topLine->addWidget(m_aliasLabel);
    topLine->addWidget(LabTime);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(topLine);
    column->addWidget(LabContent);
    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->setContentsMargins(13, 3, 13, 3);
    m_rowLayout->setSpacing(9);
    m_rowLayout->addWidget(m_headPic);
    m_rowLayout->addLayout(column);
}

void MyListViewItem::SetAliasText(const QString &text, int width)
{
    if (!m_aliasLabel || text.isEmpty())
        return;
    m_aliasLabel->setToolTip(WidgetKit::LiteralText(text));
    m_aliasLabel->setText(ElideTextToWidget(text, m_aliasLabel, width));
}

void MyListViewItem::SetTimeText(const QString &text)
{
    if (LabTime && !text.isEmpty())
        LabTime->setText(text);
}

void MyListViewItem::SetSessionContent(int own, const QString &html, const QString &name)
{
    if (!LabContent || html.isNull() || name.isNull())
        return;
    const QString document =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                       "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                       "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                       "p, li { white-space: pre-wrap; }\n</style></head>") +
        html + QStringLiteral("</html>");
    QString line;
    {
        TextGif box;
        box.setWordWrapMode(QTextOption::NoWrap);
        box.append(document);
        line = box.toPlainText();
    }
    if (own == 0)
        line = name + QStringLiteral(" : ") + line;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A paragraph break comes back as U+2029 from the document.
    line.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    line = ElideTextToWidget(line, LabContent, 200);
    LabContent->setToolTip(WidgetKit::LiteralText(line));
    LabContent->setText(line);
}

// ---- Recommended room ------------------------------------------------------------

void MyListViewItem::InitRecommendRoomItem(int roomPic, const QString &roomName, int roomId)
{
    if (m_rowLayout)
        return;
    m_roomId = roomId;
    setObjectName(QStringLiteral("ItemRoom"));
    QLabel *holder = MakeHeadPic(QSize(32, 28), QSize(32, 32), roomPic, IHeadPictureSource::kKindRoom);
    m_headPic->setOption(true);
    connect(m_headPic, &HeadPicLabel::CLickLab, this, &MyListViewItem::GetRoomInfo);

    m_roomName = new LabelContent(2, QString(), QString(), this);
    m_roomName->setObjectName(QStringLiteral("LabRoomName"));
    m_roomName->setStyleSheet(QStringLiteral("#LabRoomName{font: 12px \"微软雅黑\"; color: #000000;}"));
    m_roomName->setText(roomName);
    m_roomName->adjustSize();
    connect(m_roomName, &LabelContent::LabClick, this, &MyListViewItem::GetRoomInfo);

    btnApplay = new QPushButton(this);
    btnApplay->setFixedSize(21, 21);
    btnApplay->setObjectName(QStringLiteral("btnApplay"));
    connect(btnApplay, &QPushButton::clicked, this, &MyListViewItem::LabApplyForAddRoom);

    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->addWidget(holder);
    m_rowLayout->addWidget(m_roomName);
    m_rowLayout->addStretch();
    m_rowLayout->addWidget(btnApplay);
    m_rowLayout->setSpacing(6);
    m_rowLayout->setContentsMargins(25, 0, 27, 0);
    InitHeadPicRect(holder);
}

void MyListViewItem::GetRoomInfo()
{
    if (m_roomId > 0)
        emit SeeRoomInfo(m_roomId);
}

void MyListViewItem::LabApplyForAddRoom()
{
    if (m_roomId > 0)
        emit AddRoom(m_roomId);
}

// ---- Blocked user ----------------------------------------------------------------

QString MyListViewItem::SexText(int sex)
{
    switch (sex) {
    case 0:
        return QStringLiteral("男");
    case 1:
        return QStringLiteral("女");
    default:
        return QStringLiteral("保密");
    }
}

void MyListViewItem::InitShieldUserItem(int headPic, const QString &account, const QString &alias, int sex)
{
    if (m_rowLayout)
        return;
    QLabel *holder = MakeHeadPic(QSize(30, 26), QSize(30, 30), headPic, IHeadPictureSource::kKindUser);

    labAccount = new QLabel(this);
    labAccount->setObjectName(QStringLiteral("labZqNo"));
    labAccount->setTextFormat(Qt::PlainText);
    labAccount->setAlignment(Qt::AlignVCenter);
    labAccount->setFixedWidth(90);
    labAccount->setText(account);
    labAccount->setStyleSheet(QStringLiteral("#labZqNo{font: 14px \"微软雅黑\"; color: #5d5d5d;}"));

    m_aliasLabel = new QLabel(this);
    m_aliasLabel->setObjectName(QStringLiteral("AliasName"));
    m_aliasLabel->setFixedWidth(117);
    m_aliasLabel->setAlignment(Qt::AlignCenter);
    m_aliasLabel->setTextFormat(Qt::PlainText);
    SetAliasText(alias, 100);
    m_aliasLabel->setStyleSheet(QStringLiteral("#AliasName{font: 14px \"微软雅黑\"; color: #5d5d5d;}"));

    UserSex = new QLabel(this);
    UserSex->setObjectName(QStringLiteral("UserSex"));
    UserSex->setAlignment(Qt::AlignCenter);
    UserSex->setFixedWidth(93);
    UserSex->setStyleSheet(QStringLiteral("#UserSex{font: 14px \"微软雅黑\"; color: #5d5d5d;}"));
    UserSex->setText(SexText(sex));

    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->addWidget(holder);
    m_rowLayout->addSpacing(7);
    m_rowLayout->addWidget(labAccount);
    m_rowLayout->addStretch();
    m_rowLayout->addWidget(m_aliasLabel);
    m_rowLayout->addWidget(UserSex);
    m_rowLayout->setContentsMargins(16, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    InitHeadPicRect(holder);
}

// ---- Compact member --------------------------------------------------------------

void MyListViewItem::InitCompactMemberItem(int headPic, const QString &name)
{
    QLabel *holder = MakeHeadPic(QSize(24, 24), QSize(24, 24), headPic, IHeadPictureSource::kKindUser);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("labName"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setToolTip(WidgetKit::LiteralText(name));
    m_nameLabel->setText(ElideToFont(name, font(), 75));

    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->addWidget(holder);
    m_rowLayout->addWidget(m_nameLabel);
    setContentsMargins(0, 0, 0, 0);
    InitHeadPicRect(holder);
    m_nameLabel->installEventFilter(this);
    m_headPic->installEventFilter(this);
}

bool MyListViewItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && (watched == m_nameLabel || watched == m_headPic)) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Room member -----------------------------------------------------------------

void MyListViewItem::InitRoomMemberItem()
{
    m_outerLayout = new QHBoxLayout;
    m_buttonLine = new QHBoxLayout;
    m_picNameLine = new QHBoxLayout;
    m_headPic = new HeadPicLabel(16, 16, this);
    m_headPic->setObjectName(QStringLiteral("LabHeadPic"));

    btnRole = new MyPushButton(this);
    btnAlter = new MyPushButton(this);
    btnLook = new MyPushButton(this);
    btnDel = new MyPushButton(this);
    btnSurr = new MyPushButton(this);
    m_nameLabel = new QLabel(this);
    m_firstColumn = new QLabel(this);
    m_secondColumn = new QLabel(this);
    lineCard = new QLineEdit(this);
    m_cardLabel = new QLabel(this);

    btnRole->setFixedSize(17, 18);
    btnAlter->setFixedSize(13, 13);
    btnLook->setFixedSize(14, 13);
    btnDel->setFixedSize(14, 13);
    btnSurr->setFixedSize(70, 24);
    btnAlter->hide();
    btnLook->hide();
    btnDel->hide();
    btnSurr->hide();
    m_nameLabel->setFixedWidth(70);
    m_firstColumn->setFixedWidth(76);
    m_secondColumn->setFixedWidth(100);
    lineCard->setFixedWidth(80);
    m_cardLabel->setFixedWidth(80);

    for (MyPushButton *button : {btnRole, btnAlter, btnLook, btnDel})
        button->SetListItem(m_listItem);

    btnRole->setToolTip(QString());
    btnAlter->setToolTip(QStringLiteral("修改群名片"));
    btnLook->setToolTip(QStringLiteral("查看资料"));
    btnDel->setToolTip(QStringLiteral("从本群中移除"));
    btnSurr->setToolTip(QStringLiteral("转让群"));
    btnSurr->setText(QStringLiteral("转让群")); // a button says what it does, not only its tool tip
    btnSurr->setObjectName(QStringLiteral("btnSurr"));
    btnRole->setObjectName(QStringLiteral("btnRole"));
    btnAlter->setObjectName(QStringLiteral("btnAlter"));
    btnLook->setObjectName(QStringLiteral("btnLook"));
    btnDel->setObjectName(QStringLiteral("btnDel"));
    m_nameLabel->setObjectName(QStringLiteral("labName"));
    m_firstColumn->setObjectName(QStringLiteral("labFirstColumn"));
    m_secondColumn->setObjectName(QStringLiteral("labSecondColumn"));
    m_cardLabel->setObjectName(QStringLiteral("labCard"));

    m_firstColumn->setAlignment(Qt::AlignCenter);
    m_secondColumn->setAlignment(Qt::AlignCenter);
    m_cardLabel->setAlignment(Qt::AlignCenter);
    // Names, cards and levels come from the server.
    for (QLabel *label : {m_nameLabel, m_cardLabel, m_firstColumn, m_secondColumn})
        label->setTextFormat(Qt::PlainText);
    lineCard->setReadOnly(true);
    lineCard->setObjectName(QStringLiteral("lineCard"));
    lineCard->hide();

    m_buttonLine->setContentsMargins(0, 0, 0, 0);
    m_buttonLine->addWidget(btnSurr);
    m_buttonLine->addWidget(btnAlter);
    m_buttonLine->addWidget(btnLook);
    m_buttonLine->addWidget(btnDel);
    m_picNameLine->setContentsMargins(20, 0, 0, 0);
    m_picNameLine->addWidget(m_headPic);
    m_picNameLine->addWidget(m_nameLabel);
    m_outerLayout->setContentsMargins(10, 0, 0, 0);
    m_outerLayout->addWidget(btnRole);
    m_outerLayout->addLayout(m_picNameLine);
    m_outerLayout->addWidget(lineCard);
    m_outerLayout->addWidget(m_cardLabel);
    m_outerLayout->addWidget(m_firstColumn);
    m_outerLayout->addWidget(m_secondColumn);
    m_outerLayout->addLayout(m_buttonLine);
    m_outerLayout->addStretch();

    connect(lineCard, &QLineEdit::textEdited, this, &MyListViewItem::JudgeTextLen);
    connect(btnRole, &QPushButton::clicked, this, &MyListViewItem::SetRoomRole);
    connect(btnLook, &QPushButton::clicked, this, &MyListViewItem::LookRoomUserInfo);
    connect(btnDel, &QPushButton::clicked, this, &MyListViewItem::DelRoomUser);
    connect(btnAlter, &QPushButton::clicked, this, &MyListViewItem::SetLineEditState);
    connect(lineCard, &QLineEdit::editingFinished, this, &MyListViewItem::SetLineEditRead);

    m_hoverFlag = 0;
    setFixedHeight(30);
    setLayout(m_outerLayout);
    LoadStyleSheet(QStringLiteral(":/qss/ListWidItem.qss"));
}

void MyListViewItem::SetRoleIcon(const QIcon &icon)
{
    if (!btnRole)
        return;
    btnRole->setIcon(icon);
    btnRole->setStyleSheet(QString::fromLatin1(kEmptyRoleStyle));
}

void MyListViewItem::SetCardText(const QString &card)
{
    if (!lineCard)
        return;
    const QString line = OneLine(card);
    m_cardLabel->setText(ElideToFont(line, font(), 70));
    lineCard->setText(line);
    m_keptCard = line;
    m_lastEdit = line;
}

void MyListViewItem::SetMemberName(const QString &name)
{
    if (m_nameLabel)
        m_nameLabel->setText(ElideToFont(OneLine(name), font(), 70));
}

void MyListViewItem::SetFirstColumnText(const QString &text)
{
    if (m_firstColumn)
        m_firstColumn->setText(text);
}

void MyListViewItem::SetSecondColumnText(const QString &text)
{
    if (m_secondColumn)
        m_secondColumn->setText(text);
}

QString MyListViewItem::TakeChangedCard()
{
    if (!lineCard || lineCard->text() == m_keptCard)
        return QString();
    m_keptCard = lineCard->text();
    m_cardLabel->setText(ElideToFont(m_keptCard, font(), 80));
    return m_keptCard;
}

void MyListViewItem::JudgeTextLen(QString text)
{
    if (!lineCard)
        return;
    // What this edit inserted sits just before the cursor; it is taken back
    // one whole character at a time until the card is short enough, so a
    // typed character that reaches the limit goes, and a paste is cut where
    // a character ends.
    int cursor = lineCard->cursorPosition();
    int inserted = qMax(0, text.size() - m_lastEdit.size());
    bool cut = false;
    while (text.toUtf8().size() >= kCardByteLimit && inserted > 0 && cursor > 0) {
        int width = 1;
        if (cursor >= 2 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate())
            width = 2;
        text.remove(cursor - width, width);
        cursor -= width;
        inserted -= width;
        cut = true;
    }
    if (cut) {
        lineCard->setText(text);
        lineCard->setCursorPosition(cursor);
    }
    m_lastEdit = text;
}

void MyListViewItem::SetLineEditState()
{
    if (!lineCard || !IsOnLineOrNotify(QStringLiteral("修改群名片"), QStringLiteral("请上线后再修改名片!")))
        return;
    emit SetCurSelItem(m_listItem);
    m_lastEdit = lineCard->text();
    lineCard->show();
    lineCard->setReadOnly(false);
    lineCard->setFocus();
    m_cardLabel->hide();
}

void MyListViewItem::SetLineEditRead()
{
    if (!lineCard || lineCard->isReadOnly() || !IsOnLineOrNotify(QStringLiteral("编辑"), QString()))
        return;
    emit EditRoomUserCard();
    lineCard->hide();
    lineCard->setReadOnly(true);
    lineCard->clearFocus();
    m_cardLabel->show();
}

void MyListViewItem::InitTransferMode()
{
    if (!btnRole)
        return;
    btnAlter->hide();
    btnDel->hide();
    btnLook->hide();
    btnSurr->hide();
    btnRole->SetClickable(false);
    connect(btnSurr, &QPushButton::clicked, this, &MyListViewItem::SetCurrUserRole, Qt::UniqueConnection);
}

void MyListViewItem::SetCurrUserRole()
{
    if (!m_listItem || !m_manage)
        return;
    NewNoticeDlg dialog;
    dialog.SetDlgType(7);
    dialog.SetTitle(QStringLiteral("转让群"));
    dialog.SetIconType(0);
    dialog.SetContent(
        QStringLiteral("您确定要转让群%1%2吗？").arg(m_manage->GetRoomName(), m_manage->GetRoomIdText()));
    dialog.setModal(false);
    // The list may drop this row while the question is open.
    QPointer<MyListViewItem> self(this);
    const int result = dialog.exec();
    if (self && result == 1)
        emit SetSurrRoom();
}

void MyListViewItem::enterEvent(QEvent *event)
{
    if (m_hoverFlag == 0 && m_listItem && m_manage)
        ShowMemberButtons();
    QWidget::enterEvent(event);
}

void MyListViewItem::leaveEvent(QEvent *event)
{
    if (m_listItem)
        HideMemberButtons();
    QWidget::leaveEvent(event);
}

void MyListViewItem::ShowMemberButtons()
{
    if (!btnRole || !m_listItem || !m_manage)
        return;
    const int mode = m_listItem->data(RoleListMode).toInt();
    const int memberRole = m_listItem->data(RoleMemberRole).toInt();
    const int ownRole = m_listItem->data(RoleOwnRole).toInt();
    const QString memberId = m_listItem->data(RoleMemberId).toString();
    const bool cardRight = m_listItem->data(RoleCardRight).toInt() != 0;
    const bool ownRow = memberId == m_manage->OwnZqId();
    btnRole->SetClickable(false);

    if (mode == 1) {
        if (ownRow) {
            if (ownRole != 2)
                btnRole->show();
        } else if (memberRole == 1) {
            btnRole->show();
            if (ownRole == 0)
                btnSurr->show();
        } else if (memberRole == 0) {
            btnRole->show();
        } else if (memberRole == 2 && ownRole == 0) {
            btnSurr->show();
        }
        return;
    }

    btnLook->show();
    btnRole->setToolTip(QString());
    if (ownRow) {
        btnAlter->show();
        btnRole->SetClickable(false);
        if (ownRole != 2)
            btnRole->show();
        return;
    }
    if (ownRole == 1) {
        btnRole->show();
        btnRole->SetClickable(false);
        if (cardRight)
            btnAlter->show();
        if (memberRole == 2) {
            btnDel->show();
            btnAlter->show();
        }
    } else if (ownRole == 0) {
        btnRole->show();
        btnDel->show();
        if (cardRight)
            btnAlter->show();
        if (memberRole == 2) {
            if (m_manage->IsManagerFull()) {
                btnRole->setStyleSheet(QString::fromLatin1(kManagersFullStyle));
                btnRole->SetClickable(false);
            } else {
                btnRole->setToolTip(QStringLiteral("设置管理员"));
                btnRole->SetClickable(true);
                btnRole->setStyleSheet(QString::fromLatin1(kSetManagerStyle));
                btnAlter->show();
            }
        } else if (memberRole == 1) {
            btnRole->SetClickable(true);
            btnRole->setToolTip(QStringLiteral("取消管理员"));
            btnAlter->show();
        }
    }
}

void MyListViewItem::HideMemberButtons()
{
    if (!btnRole)
        return;
    btnDel->hide();
    btnAlter->hide();
    btnLook->hide();
    btnSurr->hide();
    btnRole->SetClickable(false);
    btnRole->setStyleSheet(QString::fromLatin1(kEmptyRoleStyle));
}
