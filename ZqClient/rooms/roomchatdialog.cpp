#include "roomchatdialog.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/widgethelpers.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 720;
constexpr int kFormHeight = 560;

QString RecvModeText(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("仅显示条数");
    case 2:
        return QStringLiteral("自动弹出消息");
    case 3:
        return QStringLiteral("屏蔽群消息提示");
    default:
        return QStringLiteral("接收并提示消息");
    }
}

} // namespace

RoomChatDialog::RoomChatDialog(const _STROOMINFOOFUSER_RESP_ &room, MainWindow *mainWindow, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_room(room)
{
    setObjectName(QStringLiteral("RoomChatDialog"));
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("labRoomName"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_btnClose = new QPushButton(QStringLiteral("×"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(24, 22);
    top->addWidget(m_nameLabel, 1);
    top->addWidget(m_btnClose, 0, Qt::AlignTop);
    outer->addLayout(top);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("labMemberCount"));
    m_recvLabel = new QLabel(this);
    m_recvLabel->setObjectName(QStringLiteral("labRecvType"));
    outer->addWidget(m_countLabel);
    outer->addWidget(m_recvLabel);
    outer->addStretch(1);
    connect(m_btnClose, &QPushButton::clicked, this, &RoomChatDialog::onbtnCloseClicked);
    resize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);

    SetRoomName(fixedfield::Utf8(m_room.szRoomName));
    SetRecvType(m_room.nRecvMode, false);
    UpdateMemberCount();
}

RoomChatDialog::~RoomChatDialog() = default;

void RoomChatDialog::SetMember(const QString &memberId, int status, int role)
{
    m_members.insert(memberId, Member{status, role});
}

void RoomChatDialog::RemoveMember(const QString &memberId)
{
    RemoveMemberRow(memberId);
}

void RoomChatDialog::RemoveMemberRow(const QString &memberId)
{
    m_members.remove(memberId);
}

void RoomChatDialog::UpdateMemberCount()
{
    m_countLabel->setText(MemberCountText());
}

QString RoomChatDialog::MemberCountText() const
{
    int online = 0;
    for (const Member &member : m_members)
        online += (member.status == 0 || member.status == 3) ? 1 : 0;
    return QStringLiteral("群成员(%1/%2)").arg(online).arg(m_members.size());
}

void RoomChatDialog::UpdateUserRole(const QString &memberId, int role)
{
    if (memberId == LoginUserConfig::CurrentAccountId())
        m_room.nRole = role;
    auto it = m_members.find(memberId);
    if (it != m_members.end())
        it->role = role;
}

void RoomChatDialog::SetRecvType(int mode, bool store)
{
    if (store && mode == m_room.nRecvMode)
        return;
    if (store)
        m_room.nRecvMode = mode;
    m_recvLabel->setText(RecvModeText(mode));
}

void RoomChatDialog::SetRoomName(const QString &name)
{
    m_nameLabel->setToolTip(name.toHtmlEscaped());
    m_nameLabel->setText(ElideTextToWidget(name, m_nameLabel, kRoomNameWidth));
    setWindowTitle(name);
}

QString RoomChatDialog::RoomNameText() const
{
    return windowTitle();
}

void RoomChatDialog::updateAdvertiseUrl(QUrl first, QUrl second, QUrl third)
{
    m_advertiseUrls = {first, second, third};
}

void RoomChatDialog::onbtnCloseClicked()
{
    if (m_closing)
        return;
    m_closing = true;
    m_members.clear();
    close();
    // The receiver may delete this window later (deleteLater), never here.
    emit dialogClose(RoomKey());
}

void RoomChatDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        onbtnCloseClicked();
        return;
    }
    BaseDialog::closeEvent(event);
}
