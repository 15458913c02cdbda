/*
 * Five fixed-size tool buttons are built hidden, and four of them are then shown according to the
 * user's role in the room window. Everything depends on m_window: while it is null, no button
 * shows and the slots do nothing. Each connected button leads to a slot that builds its dialog on
 * the heap and gives it to RunOnce, which holds it for the length of one run.
 */
#include "cmainbottomwidget.h"

#include "cbottomplainmanagerdlg.h"
#include "cpersonalmsgdlg.h"
#include "croompubtalkdlg.h"
#include "ctipsairingdlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"

#include "core/zqroombaseinfo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kRoleHost = 0;
// Roles other than these two are decided by the permission bits of their word.
constexpr int kRoleMember = 2;

/** Runs @p dialog through the room window's runner; the dialog goes when it returns. */
template <typename Dialog> void RunOnce(ZqBrimle::MainWindow *window, std::unique_ptr<Dialog> dialog)
{
    // The runner gets only a reference. Ownership stays in the unique_ptr parameter, so a dialog
    // passed here must not delete itself on close, or it would be deleted twice.
    window->Prompts().RunDialog(*dialog);
}

} // namespace

CMainBottomWidget::CMainBottomWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("pMainBottomWidget"));
    // Creates the buttons, so it must run before the connections below use them.
    InitUI();
    connect(m_btnPlanManager, &QPushButton::clicked, this, &CMainBottomWidget::ShowPlanManager);
    connect(m_btnTipsAir, &QPushButton::clicked, this, &CMainBottomWidget::ShowTipsAir);
    connect(m_btnRoomPubTalk, &QPushButton::clicked, this, &CMainBottomWidget::ShowRoomPubTalk);
    connect(m_btnPersonalMsg, &QPushButton::clicked, this, &CMainBottomWidget::ShowPersonalMsg);
}

CMainBottomWidget::~CMainBottomWidget() = default;

QPushButton *CMainBottomWidget::NewButton(const char *name, int width, int height)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps the button hidden when the parent is shown; only a later
    // setVisible(true) brings it up.
    button->hide();
    return button;
}

void CMainBottomWidget::InitUI()
{
    setFixedHeight(kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/mainbottomwidget.qss"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("HLayoutBottom"));
    row->setSpacing(27);
    row->setContentsMargins(20, 0, 0, 0);
    m_btnTipsAir = NewButton("btnTipsAir", 75, 15);
    m_btnPersonalMsg = NewButton("btnPersonalMsg", 79, 15);
    m_btnRoomPubTalk = NewButton("btnRoomPubTalk", 64, 15);
    m_btnPlanManager = NewButton("btnPlanManager", 50, 14);
    m_btnPartake = NewButton("btnPartake", 49, 17);
    for (QPushButton *button :
         {m_btnTipsAir, m_btnPersonalMsg, m_btnRoomPubTalk, m_btnPlanManager, m_btnPartake})
        row->addWidget(button);
    // Takes the spare width, so the visible buttons stay packed at the left; hidden ones take no
    // room in the row.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    SetBtnShowByRole();
}

void CMainBottomWidget::SetBtnShowByRole()
{
    // These defaults stand for a missing window and for an ordinary member.
    bool pubTalk = false, tips = false, plan = false, personal = false;
    if (m_window) {
        const ZqRoomBaseInfo &info = m_window->RoomRecord();
        const int role = info.GetUserRole();
        if (role == kRoleHost) {
            pubTalk = tips = plan = personal = true;
        } else if (role != kRoleMember) {
            // For example, a word of 0x50 has bits 4 and 6 set, so the tips and public notice
            // buttons show and the other two stay hidden.
            const quint32 word = info.GetRoleTypeLimits(role).limits;
            pubTalk = word & kRoomPubTalkBit;
            tips = word & kTipsAirBit;
            plan = word & kPlanManagerBit;
            personal = word & kPersonalMsgBit;
        }
    }
    m_btnRoomPubTalk->setVisible(pubTalk);
    m_btnTipsAir->setVisible(tips);
    m_btnPlanManager->setVisible(plan);
    m_btnPersonalMsg->setVisible(personal);
}

void CMainBottomWidget::ShowPlanManager()
{
    if (m_window)
        RunOnce(m_window, std::make_unique<CBottomPlainManagerDlg>(nullptr));
}

void CMainBottomWidget::ShowTipsAir()
{
    if (m_window)
        RunOnce(m_window, std::make_unique<CTipsAiringDlg>(m_window->RoomRecord(), nullptr, m_window));
}

void CMainBottomWidget::ShowRoomPubTalk()
{
    if (m_window)
        RunOnce(m_window, std::make_unique<CRoomPubTalkDlg>(m_window->RoomRecord(), nullptr, m_window));
}

void CMainBottomWidget::ShowPersonalMsg()
{
    if (m_window)
        RunOnce(m_window, std::make_unique<CPersonalMsgDlg>(m_window->RoomRecord(), m_window->Prompts()));
}

void CMainBottomWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With no pen and a transparent brush the rectangle leaves the pixels as they are.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::transparent);
    painter.drawRect(rect());
}
