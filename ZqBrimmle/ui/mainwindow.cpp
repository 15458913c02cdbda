#include "mainwindow.h"

#include "cbasedlg.h"
#include "ipromptrunner.h"

#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/mainwindowbll.h"
#include "core/zqroombaseinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainWindow::MainWindow(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent)
    : QWidget(parent), m_info(info), m_prompts(prompts)
{
    // The member data first: the panels read it as they are built.
    m_bll = new MainwindowBll(m_info, GetHandleDBChat(), BrimleMsgHandle::Instance(), MainwindowBllTimings(),
                              this);
    connect(m_bll, &MainwindowBll::CloseWindow, this, &MainWindow::CloseBrimle);
    InitBrimleResources();
    setObjectName(QStringLiteral("MainWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("BrimleTitleBar"));
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setFixedHeight(40);
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(10, 0, 4, 0);
    titleLayout->setSpacing(8);
    auto *picture = new QLabel(titleBar);
    picture->setPixmap(QPixmap(QStringLiteral(":/image/PublicImage/RoomHeadPic.png"))
                           .scaled(26, 26, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents); // drags the window
    titleLayout->addWidget(picture);
    m_roomName = new QLabel(titleBar);
    m_roomName->setObjectName(QStringLiteral("labRoomName"));
    m_roomName->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLayout->addWidget(m_roomName, 1);
    auto *minButton = new QPushButton(titleBar);
    minButton->setObjectName(QStringLiteral("btnMin"));
    minButton->setFixedSize(31, 31);
    minButton->setFocusPolicy(Qt::NoFocus);
    minButton->setToolTip(QStringLiteral("最小化"));
    titleLayout->addWidget(minButton);
    auto *closeButton = new QPushButton(titleBar);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    closeButton->setFixedSize(31, 31);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setToolTip(QStringLiteral("关闭"));
    titleLayout->addWidget(closeButton);
    layout->addWidget(titleBar);

    m_roomInfo = new QLabel(this);
    m_roomInfo->setObjectName(QStringLiteral("labRoomInfo"));
    m_roomInfo->setAlignment(Qt::AlignCenter);
    m_roomInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_roomInfo, 1);

    LoadStyleSheetInto(this, QStringLiteral(":/qss/Brimle.qss"));
    connect(minButton, &QPushButton::clicked, this, &MainWindow::MinClient);
    connect(closeButton, &QPushButton::clicked, this, &MainWindow::CloseClient);
    RefreshRoomName();
}

MainWindow::~MainWindow() = default;

void MainWindow::RefreshRoomName()
{
    m_roomName->setText(m_info.GetRoomName());
    m_roomInfo->setText(QStringLiteral("群号 %1\n%2 (%3)")
                            .arg(m_info.GetRoomId())
                            .arg(m_info.GetUserNickName(), m_info.GetUserZqId()));
}

void MainWindow::RegisterUiPointers()
{
    m_calls << QStringLiteral("RegisterUiPointers");
}

void MainWindow::UpdateUserRoleUI(const QString &targetId, int role)
{
    m_calls << QStringLiteral("UpdateUserRoleUI %1 %2").arg(targetId).arg(role);
}

void MainWindow::HostTransferred(const QString &sourceId, const QString &targetId)
{
    m_calls << QStringLiteral("HostTransferred %1 %2").arg(sourceId, targetId);
    m_info.SetHostZqId(targetId);
}

CRoomUserBaseInfo MainWindow::GetRoomUserInfo(const QString &userId) const
{
    CRoomUserBaseInfo user = m_bll->GetRoomUser(userId);
    if (user.userId.isEmpty())
        user.userId = userId;
    return user;
}

void MainWindow::SetRoomUserInfo(const CRoomUserBaseInfo &user)
{
    m_bll->AddOrUpdateRoomUser(user.userId, user, true);
}

void MainWindow::ShowPromptInfo(const QString &title, const QString &text)
{
    m_calls << QStringLiteral("ShowPromptInfo %1").arg(title);
    m_prompts.ShowPrompt(title, text, 6);
}

void MainWindow::ForwardFlashKey(bool enabled)
{
    m_calls << QStringLiteral("ForwardFlashKey %1").arg(enabled ? 1 : 0);
}

void MainWindow::RefreshMemberPanels()
{
    m_calls << QStringLiteral("RefreshMemberPanels");
}

void MainWindow::RoomInfoChanged()
{
    m_calls << QStringLiteral("RoomInfoChanged");
    RefreshRoomName();
}

void MainWindow::RoomNameChanged()
{
    m_calls << QStringLiteral("RoomNameChanged");
    RefreshRoomName();
}

void MainWindow::RoomPictureChanged()
{
    m_calls << QStringLiteral("RoomPictureChanged");
}

void MainWindow::OnSpeakStateChanged(const QString &targetId, int enableSpeak, int role)
{
    m_calls << QStringLiteral("OnSpeakStateChanged %1 %2 %3").arg(targetId).arg(enableSpeak).arg(role);
}

void MainWindow::PubTalkSaveMsg(const QStringList &talks)
{
    m_calls << QStringLiteral("PubTalkSaveMsg %1").arg(talks.join(QLatin1Char('|')));
}

void MainWindow::RefreshRoleButtons()
{
    m_calls << QStringLiteral("RefreshRoleButtons");
}

void MainWindow::RemoveCurUserFromUI(const QString &userId)
{
    m_calls << QStringLiteral("RemoveCurUserFromUI %1").arg(userId);
    m_bll->RemoveRoomUser(userId);
}

void MainWindow::AlterRoomUserCardResp(const QString &userId, const QString &card, const QString &version)
{
    m_calls << QStringLiteral("AlterRoomUserCardResp %1 %2 %3").arg(userId, card, version);
    m_bll->UpdateRoomUserCard(userId, card, version);
}

void MainWindow::LoadRoomFlash(quint32 lotteryId, quint32 flashId)
{
    m_calls << QStringLiteral("LoadRoomFlash %1 %2").arg(lotteryId).arg(flashId);
}

void MainWindow::HandleBanSpeakNotice(int enableSpeak, const QString &targetId, int role,
                                      const QString &sourceId)
{
    m_calls << QStringLiteral("HandleBanSpeakNotice %1 %2 %3 %4")
                   .arg(enableSpeak)
                   .arg(targetId)
                   .arg(role)
                   .arg(sourceId);
}

void MainWindow::OnPubTalkNotify(const QString &talk)
{
    m_calls << QStringLiteral("OnPubTalkNotify %1").arg(talk);
}

void MainWindow::ShowTipsAir(const QString &tips)
{
    m_calls << QStringLiteral("ShowTipsAir %1").arg(tips);
}

void MainWindow::UpdateUserState(const QString &userId, int state)
{
    m_calls << QStringLiteral("UpdateUserState %1 %2").arg(userId).arg(state);
    m_bll->UpdateRoomUserState(userId, state);
}

void MainWindow::AddRoomUser(const CRoomUserBaseInfo &user)
{
    m_calls << QStringLiteral("AddRoomUser %1 %2").arg(user.userId).arg(user.version);
    m_bll->AddOrUpdateRoomUser(user.userId, user, true);
}

void MainWindow::CloseBrimle()
{
    m_calls << QStringLiteral("CloseBrimle");
    emit CloseClient();
}
