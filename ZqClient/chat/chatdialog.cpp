#include "chatdialog.h"

#include "chatshistory.h"

#include "core/friend.h"
#include "core/picturepath.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int kHeadSize = 60;
constexpr int kFormWidth = 597;
constexpr int kFormHeight = 535;
// The peer's display name that means "no name of its own": the nick name is shown instead.
const char *const kBrandName = "Zq";

} // namespace

ChatDialog::ChatDialog(Friend *peer, MainWindow *mainWindow, int mode, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_mode(mode)
{
    if (peer) {
        m_peer = *peer->getBascInfo();
        m_groupId = peer->getGroupId();
    }
    setObjectName(QStringLiteral("ChatDialog"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildForm();
    SetBorderResizeEnabled(true);
    resize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);
    ShowTitle();
    SetHeadPic(m_peer.GetHeadPic().toInt(), m_peer.GetStatus());
}

ChatDialog::~ChatDialog() = default;

void ChatDialog::BuildForm()
{
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *top = new QHBoxLayout;
    m_headLabel = new QLabel(this);
    m_headLabel->setObjectName(QStringLiteral("labHeadPic"));
    m_headLabel->setFixedSize(kHeadSize, kHeadSize);
    m_headLabel->setStyleSheet(QStringLiteral("border: 1px solid #ffffff;"));
    auto *names = new QVBoxLayout;
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("labUserName"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_signLabel = new QLabel(this);
    m_signLabel->setObjectName(QStringLiteral("labSignature"));
    m_signLabel->setTextFormat(Qt::PlainText);
    names->addWidget(m_nameLabel);
    names->addWidget(m_signLabel);
    m_btnMin = new QPushButton(QStringLiteral("-"), this);
    m_btnMin->setObjectName(QStringLiteral("btnMin"));
    m_btnMin->setFixedSize(24, 22);
    m_btnClose = new QPushButton(QStringLiteral("×"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(24, 22);
    top->addWidget(m_headLabel);
    top->addLayout(names, 1);
    top->addWidget(m_btnMin, 0, Qt::AlignTop);
    top->addWidget(m_btnClose, 0, Qt::AlignTop);
    outer->addLayout(top);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("textBrowser"));
    m_body = new QHBoxLayout;
    m_body->addWidget(m_view, 1);
    outer->addLayout(m_body, 1);
    auto *tools = new QHBoxLayout;
    tools->addStretch();
    m_btnChatHistory = new QPushButton(QStringLiteral("消息记录"), this);
    m_btnChatHistory->setObjectName(QStringLiteral("btnChatHistory"));
    m_btnChatHistory->setToolTip(QStringLiteral("消息记录"));
    m_btnChatHistory->setFixedSize(78, 22);
    tools->addWidget(m_btnChatHistory);
    outer->addLayout(tools);

    connect(m_btnMin, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(m_btnMin, &QPushButton::clicked, this, &ChatDialog::dialogMin);
    connect(m_btnClose, &QPushButton::clicked, this, &ChatDialog::onbtnCloseClicked);
    connect(m_btnChatHistory, &QPushButton::clicked, this, &ChatDialog::onbtnChatHistoryClicked);
}

void ChatDialog::onbtnChatHistoryClicked()
{
    if (!m_history) {
        // Made on first use: most chats never open their history.
        m_history = new ChatsHistory(m_mainWindow.data(), this);
        m_body->addWidget(m_history);
        connect(m_history, &ChatsHistory::CloseHisDlg, this, &ChatDialog::onbtnChatHistoryClicked);
    }
    if (m_history->ToggleHistoryPage()) {
        m_history->LoadHistoryDates(PeerId(), QStringLiteral("ChatHistory"));
        m_history->SetHistoryTarget(QStringLiteral("ChatHistory"), PeerId(), TitleText(), QString());
    }
    m_history->AdjustOwnerWidth(this, isMaximized());
}

QString ChatDialog::TitleText() const
{
    const QString shown = m_peer.GetShowName();
    if (shown == QLatin1String(kBrandName)) {
        UserBascInfo copy = m_peer;
        return copy.GetNickName();
    }
    return shown;
}

QString ChatDialog::SignatureText() const
{
    return m_signLabel->text();
}

QString ChatDialog::ViewText() const
{
    return m_view->toPlainText();
}

void ChatDialog::ShowTitle()
{
    const QString title = TitleText();
    UserBascInfo copy = m_peer;
    const QString signature = copy.GetSignature();
    m_nameLabel->setToolTip(title.toHtmlEscaped());
    m_signLabel->setToolTip(signature.toHtmlEscaped());
    m_nameLabel->setText(title);
    m_signLabel->setText(signature);
    setWindowTitle(title);
    setWindowIconText(title);
}

void ChatDialog::SetHeadPic(int pictureNumber, int status)
{
    if (!m_headLabel)
        return;
    const QPixmap picture = GetPicPixmap(pictureNumber, status, kHeadSize, kHeadSize, PicKindUser);
    setWindowIcon(QIcon(picture));
    m_headLabel->setPixmap(picture);
    m_peer.SetHeadPic(pictureNumber);
    m_peer.SetStatus(status);
}

void ChatDialog::UpdateFriendInfo(Friend *peer)
{
    if (!peer)
        return;
    const UserBascInfo *info = peer->getBascInfo();
    // The account id stays the window's own: the window is filed under it.
    const QString id = m_peer.GetZqId();
    m_peer = *info;
    m_peer.SetZqId(id);
    ShowTitle();
    SetHeadPic(m_peer.GetHeadPic().toInt(), 0);
}

void ChatDialog::ShowFriendRequestNotice()
{
    const QString line = QStringLiteral(" \n您的好友请求已经发送成功，请等候好友验证！").toHtmlEscaped();
    m_view->append(
        QStringLiteral("<span style=\"color:#c5c5c5; font-family:'微软雅黑'; font-size:10pt;\">%1</span>")
            .arg(line));
}

void ChatDialog::updateAdvertiseUrl(QUrl first, QUrl second, QUrl third)
{
    m_advertiseUrls = {first, second, third};
}

void ChatDialog::onbtnCloseClicked()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    close();
    // The receiver may delete this window later (deleteLater), never here.
    emit dialogClose(PeerId());
}

void ChatDialog::closeEvent(QCloseEvent *event)
{
    // The window manager's close runs the same sequence as the close button.
    if (!m_closing) {
        event->ignore();
        onbtnCloseClicked();
        return;
    }
    BaseDialog::closeEvent(event);
}

void ChatDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#37a3ec")));
    painter.drawRoundedRect(QRect(QPoint(kShadowWidth, kShadowWidth), QPoint(width() - 7, height() - 7)), 4,
                            4);
}
