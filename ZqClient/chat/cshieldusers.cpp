/*
 * Lists the contacts the user has blocked and unblocks the selected one. Rows arrive in two ways:
 * a timer lets HandleRecvData take server messages into m_pending, check each head and pass the
 * body to HandleGetScreenUsers, or ShowShieldUsers is given a ready map. Both end in AddRow and
 * set m_filled, which lets the polling stop. Each row's item carries the account id, which
 * OnBtnRemoveShelidUser needs for the request and the local database.
 */
#include "cshieldusers.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/mylistviewitem.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The id is a 32-bit value at offset 7, so it takes bytes 7 to 10 and lies inside the 28-byte
// head. One length check on the head therefore covers the read in HandleRecvData.
constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;
constexpr int kFormWidth = 371;
constexpr int kFormHeight = 300;
// Selects by object name, so it takes effect only while BuildForm names the button btnShield.
const char *const kDisabledStyle = "QPushButton#btnShield{border-image:url(:/images/public/notext.png); }";

QLabel *HeaderLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(30);
    return label;
}

} // namespace

CShieldUsers::CShieldUsers(QWidget *parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("CShieldUsers"));
    setWindowTitle(QStringLiteral("屏蔽联系人管理"));
    // Read once and kept: polling and unblock requests use this id for the dialog's whole life, so
    // it has to be set before the timer starts.
    m_ownId = LoginUserConfig::CurrentAccountId();
    // Creates m_btnShield, which the rest of the constructor uses without a check.
    BuildForm();
    SetDialogStyle(QStringLiteral(":/qss/shieldusers.qss"));
    m_btnShield->setText(QStringLiteral("解除屏蔽"));
    connect(m_btnShield, &QPushButton::clicked, this, &CShieldUsers::OnBtnRemoveShelidUser);
    connect(&m_timer, &QTimer::timeout, this, &CShieldUsers::HandleRecvData);
    m_timer.start(100);
    EnableUnblock(false);
}

CShieldUsers::~CShieldUsers()
{
    m_timer.stop();
}

void CShieldUsers::BuildForm()
{
    // The constants are the size of the frame that paintEvent draws. The extra 13 pixels are 6
    // before it and 7 after it, which makes the window 384 x 313.
    setFixedSize(kFormWidth + 13, kFormHeight + 13);
    setContentsMargins(6, 6, 6, 6);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    m_labelTitle = new QLabel(QStringLiteral("屏蔽联系人管理"), this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setFixedHeight(30);
    auto *btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(31, 32);
    btnClose->setFocusPolicy(Qt::NoFocus);
    connect(btnClose, &QPushButton::clicked, this, &CShieldUsers::OnBtnCloseDialog);
    titleRow->addWidget(m_labelTitle, 1);
    titleRow->addWidget(btnClose);
    outer->addLayout(titleRow);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetBottom"));
    bottom->setFixedHeight(258);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 6);
    auto *textLayout = new QHBoxLayout;
    textLayout->setContentsMargins(54, 27, 51, 0);
    auto *labText = new QLabel(QStringLiteral("您不会收到来自列表中的联系人发给您的消息"), bottom);
    labText->setObjectName(QStringLiteral("labText"));
    labText->setFixedHeight(24);
    textLayout->addWidget(labText);
    bottomLayout->addLayout(textLayout);

    auto *middle = new QWidget(bottom);
    middle->setObjectName(QStringLiteral("widgetMiddle"));
    middle->setMinimumWidth(345);
    middle->setMaximumWidth(353);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    auto *headers = new QHBoxLayout;
    headers->addWidget(HeaderLabel(middle, "labAccount", QStringLiteral("     账号")));
    headers->addWidget(HeaderLabel(middle, "labAlias", QStringLiteral("        昵称")));
    headers->addWidget(HeaderLabel(middle, "labSex", QStringLiteral("   性别")));
    middleLayout->addLayout(headers);
    m_list = new QListWidget(middle);
    m_list->setObjectName(QStringLiteral("listWidgetUser"));
    m_list->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, a long list is moved by wheel or keyboard.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    middleLayout->addWidget(m_list, 1);
    auto *middleRow = new QHBoxLayout;
    middleRow->addStretch();
    middleRow->addWidget(middle);
    middleRow->addStretch();
    bottomLayout->addLayout(middleRow, 1);

    m_btnShield = new QPushButton(bottom);
    m_btnShield->setObjectName(QStringLiteral("btnShield"));
    m_btnShield->setFixedSize(80, 21);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_btnShield);
    buttonRow->addStretch();
    bottomLayout->addLayout(buttonRow);
    outer->addWidget(bottom);
}

void CShieldUsers::SetTitleText(const QString &text)
{
    m_labelTitle->setText(text);
    setWindowTitle(text);
}

// Switches the state and the look together, because the disabled look is a style sheet set on the
// button itself and would stay after a plain setEnabled(true).
void CShieldUsers::EnableUnblock(bool enabled)
{
    m_btnShield->setEnabled(enabled);
    if (enabled) {
        // Empty rules: the style sheet file decides the button's look.
        m_btnShield->setStyleSheet(QStringLiteral("QPushButton#btnShield{}QPushButton#btnShield:hover{}"
                                                  "QPushButton#btnShield:pressed{}"));
    } else {
        m_btnShield->setStyleSheet(QLatin1String(kDisabledStyle));
    }
}

// Runs on each timer tick and fetches only when m_pending is empty. The timer stops on the first
// empty fetch after a list was shown: if one tick fills the list, the next one finds nothing and
// ends the polling.
void CShieldUsers::HandleRecvData()
{
    if (m_pending.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_SHIELD_USERS, m_ownId, m_pending);
    if (m_pending.isEmpty()) {
        if (m_filled)
            m_timer.stop();
        else if (!m_timer.isActive())
            m_timer.start(100);
        return;
    }
    // Every message leaves the list once looked at: one the dialog does not
    // read would otherwise stay in front and hold back the lists behind it.
    while (!m_pending.isEmpty()) {
        const QByteArray message = m_pending.takeFirst();
        ByteReader reader(message);
        if (!reader.Has(0, kHeadBytes)) {
            qWarning() << "CShieldUsers: a message shorter than its head dropped," << message.size()
                       << "bytes";
            continue;
        }
        const quint32 id = reader.U32(kMsgIdOffset);
        if (id != quint32(kMsgScreenUsers)) {
            qWarning() << "MsgType is Error, Error=" << id << "- dropped";
            continue;
        }
        // A message of exactly 28 bytes passes the length check and gives an empty body here,
        // which HandleGetScreenUsers rejects.
        HandleGetScreenUsers(message.mid(kHeadBytes));
    }
}

// A body that is empty, cannot be parsed or carries a non-zero result returns before anything
// changes: the old rows stay, and m_filled stays as it was, so a dialog still waiting goes on
// polling.
void CShieldUsers::HandleGetScreenUsers(const QByteArray &body)
{
    if (body.isEmpty()) {
        qWarning() << "BodyMsg is NULL";
        return;
    }
    quint32 result = 0;
    QList<_st_ScreenUser> users;
    if (!ScreenUserList::Parse(body, result, users))
        return;
    if (result != 0) {
        qWarning() << "HandleGetScreenUsers Fail, ErrorId=" << result;
        return;
    }
    ClearUserList();
    // Set here and not only per row, so that a valid reply with no users also counts as shown and
    // ends the polling.
    m_filled = true;
    // The list was cleared above. Passing true would clear it again before each user, and of three
    // users only the last would remain.
    for (const _st_ScreenUser &user : users)
        AddShelidUserToUI(user, false);
    if (m_list->count() == 0)
        EnableUnblock(false);
}

void CShieldUsers::AddRow(const _st_ScreenUser &user)
{
    // Constructing the item with the list as parent already appends it; the list then owns it.
    auto *item = new QListWidgetItem(QString(), m_list);
    item->setData(kAccountRole, user.Id());
    // The item has no text, so its height comes from this hint alone. Before the list has a width,
    // the minimum width of its container, 345, is used.
    item->setSizeHint(QSize(m_list->width() > 0 ? m_list->width() : 345, 40));
    auto *row = new MyListViewItem(m_list);
    row->InitShieldUserItem(int(user.HeadPic), user.Id(), user.NickName(), int(user.Sex));
    m_list->setItemWidget(item, row);
}

// A user without an id is refused, since the id is what an unblock request names. Each call
// selects the first row again.
void CShieldUsers::AddShelidUserToUI(const _st_ScreenUser &user, bool clearFirst)
{
    if (user.Id().isEmpty()) {
        qWarning() << "Shelid is Fail, ZQID=" << user.Id();
        return;
    }
    if (clearFirst && m_list->count() > 0)
        ClearUserList();
    m_filled = true;
    AddRow(user);
    m_list->setCurrentRow(0);
    EnableUnblock(true);
}

// An empty map changes nothing, so rows already shown stay even with clearFirst. Otherwise rows
// are added in the order of the map's keys.
void CShieldUsers::ShowShieldUsers(QMap<QString, _st_ScreenUser> &users, bool clearFirst)
{
    if (users.isEmpty())
        return;
    m_filled = true;
    if (clearFirst && m_list->count() > 0)
        ClearUserList();
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        AddRow(it.value());
    m_list->setCurrentRow(0);
    EnableUnblock(true);
}

void CShieldUsers::RemoveItemFormList(QListWidgetItem *item)
{
    if (!item) {
        qWarning() << "Remove Shelid Fail,Item==NULL";
        return;
    }
    if (QWidget *row = m_list->itemWidget(item)) {
        m_list->removeItemWidget(item);
        // Deferred, so that a row still handling an event is not destroyed under it.
        row->deleteLater();
    }
    // takeItem gives ownership back to the caller, hence the delete.
    delete m_list->takeItem(m_list->row(item));
}

void CShieldUsers::ClearUserList()
{
    while (m_list->count() > 0)
        RemoveItemFormList(m_list->item(0));
}

void CShieldUsers::OnBtnRemoveShelidUser()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // Copied before the row is removed, because RemoveItemFormList deletes the item that holds it.
    const QString id = item->data(kAccountRole).toString();
    RemoveItemFormList(item);
    CBuildMessage::BuildScreenFriend(m_ownId, id, 1);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->DeleteShieldPerson(id);
    if (g_LoginUserConfig)
        g_LoginUserConfig->RaiseFriendListVer();
    if (m_list->count() == 0)
        EnableUnblock(false);
}

void CShieldUsers::OnBtnCloseDialog()
{
    // The dialog is already hidden with its result set when listeners of CloseCShieldUsers run.
    accept();
    emit CloseCShieldUsers();
}

void CShieldUsers::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 2));
    painter.setBrush(QColor(QStringLiteral("#4699d9")));
    // For the 384 x 313 window this is a 371 x 300 rectangle at (6, 6), the size given by
    // kFormWidth and kFormHeight.
    painter.drawRoundedRect(QRect(6, 6, width() - 7 - 6, height() - 7 - 6), 4, 4);
}
