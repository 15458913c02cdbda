#include "cexitroomdlg.h"

#include "admindialogframe.h"
#include "cmylabeltype.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using AdminDialogFrame::Named;
using AdminDialogFrame::NewLabel;

/** The room record the dialog reads; a blank one without a room window. */
const ZqRoomBaseInfo &RoomRecord()
{
    static const ZqRoomBaseInfo none;
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    return window ? window->RoomRecord() : none;
}

} // namespace

CExitRoomDlg::CExitRoomDlg(QWidget *parent) : CBaseDlg(parent)
{
    setObjectName(QStringLiteral("CExitRoomDlg"));
    m_bll = new CExitRoomBll(RoomRecord(), this);
    if (!m_bll)
        qWarning().noquote() << "CExitRoomBll Init Fail";
    InitUI();
    connect(m_btnClose, &QPushButton::clicked, this, &CExitRoomDlg::OnBtnClose);
    connect(m_btnLeft, &QPushButton::clicked, this, &CExitRoomDlg::OnBtnLeftMove);
    connect(m_btnRight, &QPushButton::clicked, this, &CExitRoomDlg::OnBtnRightMove);
    connect(m_btnDiss, &QPushButton::clicked, this, &CExitRoomDlg::OnBtnDissRoom);
    connect(m_btnAssign, &QPushButton::clicked, this, &CExitRoomDlg::OnBtnAssignRoom);
}

CExitRoomDlg::~CExitRoomDlg()
{
    qDeleteAll(m_heads);
    m_heads.clear();
    m_position = 0;
    delete m_bll;
}

void CExitRoomDlg::InitUI()
{
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(466, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/HostExitRoom.qss"));
    setWindowTitle(QStringLiteral("转让群"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    setWindowIconText(QStringLiteral("转让群"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = Named(new QWidget(this), "widgetTop");
    top->setFixedHeight(31);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(10, 0, 0, 0);
    auto *title = NewLabel(top, "labTitleText", QStringLiteral("提示"));
    title->setFixedHeight(31);
    topRow->addWidget(title);
    topRow->addStretch();
    m_btnClose = Named(new QPushButton(top), "btnClose");
    m_btnClose->setFixedSize(31, 31);
    topRow->addWidget(m_btnClose);
    column->addWidget(top);

    auto *mid = Named(new QWidget(this), "WidgetMid");
    mid->setFixedHeight(183);
    auto *midColumn = new QVBoxLayout(mid);
    midColumn->setContentsMargins(25, 15, 25, 0);
    auto *roomRow = new QHBoxLayout;
    m_labHeadPic = NewLabel(mid, "labHeadPic");
    m_labHeadPic->setFixedSize(50, 50);
    auto *roomTexts = new QVBoxLayout;
    m_labRoomName = NewLabel(mid, "labRoomName", QStringLiteral("时时彩临时群"));
    m_labCreateTime = NewLabel(mid, "labRoomCreateTime", QStringLiteral("创建于2006-10-25"));
    roomTexts->addWidget(m_labRoomName);
    roomTexts->addWidget(m_labCreateTime);
    roomRow->addWidget(m_labHeadPic);
    roomRow->addLayout(roomTexts);
    roomRow->addStretch();
    midColumn->addLayout(roomRow);
    auto *gap = NewLabel(mid, "label_3");
    gap->setFixedHeight(19);
    midColumn->addWidget(gap);
    auto *promptRow = new QHBoxLayout;
    auto *prompt = NewLabel(mid, "labPrompt");
    prompt->setFixedSize(70, 73);
    auto *promptTexts = new QVBoxLayout;
    auto *text1 = NewLabel(mid, "labPromptText1", QStringLiteral("您是该群的群主,不能直接退出,"));
    text1->setWordWrap(false);
    auto *gap2 = NewLabel(mid, "label_2");
    gap2->setFixedHeight(10);
    promptTexts->addWidget(text1);
    promptTexts->addWidget(gap2);
    promptTexts->addWidget(NewLabel(mid, "labPromptText2", QStringLiteral("您可以选择转让该群。")));
    promptTexts->addStretch();
    promptRow->addWidget(prompt);
    promptRow->addLayout(promptTexts);
    promptRow->addStretch();
    midColumn->addLayout(promptRow);
    column->addWidget(mid);

    auto *bottom = Named(new QWidget(this), "widgetBottom");
    bottom->setFixedHeight(140);
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(25, 5, 25, 10);
    auto *stripRow = new QHBoxLayout;
    m_btnLeft = Named(new QPushButton(bottom), "btnLeftMove");
    m_btnLeft->setFixedSize(15, 32);
    m_btnRight = Named(new QPushButton(bottom), "btnRightMove");
    m_btnRight->setFixedSize(15, 32);
    auto *strip = Named(new QWidget(bottom), "widgetHeadpic");
    strip->setFixedSize(275, kHeadSize);
    auto *heads = new QHBoxLayout(strip);
    heads->setContentsMargins(0, 0, 0, 0);
    heads->setSpacing(10);
    for (int slot = 0; slot < kStripSlots; ++slot) {
        auto *head = new CMyLabelType(CMyLabelType::kPlain, strip);
        head->setFixedSize(kHeadSize, kHeadSize);
        heads->addWidget(head);
        m_heads << head;
        m_slotPictures << -1;
    }
    stripRow->addStretch();
    stripRow->addWidget(m_btnLeft);
    stripRow->addWidget(strip);
    stripRow->addWidget(m_btnRight);
    stripRow->addStretch();
    bottomColumn->addLayout(stripRow);
    m_labSuggest =
        NewLabel(bottom, "labSuggest", QStringLiteral("创建1天以来，该群聚集了0名成员，为了不使他们彼"));
    bottomColumn->addWidget(m_labSuggest);
    bottomColumn->addWidget(
        NewLabel(bottom, "label", QStringLiteral("此失去联系，建议您将本群转让给其他成员。")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnDiss = Named(new QPushButton(QStringLiteral("解散该群"), bottom), "btnDissRoom");
    m_btnDiss->setFixedSize(70, 27);
    m_btnDiss->setFocusPolicy(Qt::NoFocus);
    m_btnAssign = Named(new QPushButton(bottom), "btnAssign");
    m_btnAssign->setFixedSize(70, 27);
    buttons->addWidget(m_btnDiss);
    buttons->addWidget(m_btnAssign);
    bottomColumn->addLayout(buttons);
    column->addWidget(bottom);

    const ZqRoomBaseInfo &info = RoomRecord();
    if (m_bll) {
        m_labHeadPic->setStyleSheet(QStringLiteral("border-image: url(%1)").arg(m_bll->GetRoomIconPath()));
        m_labCreateTime->setText(m_bll->GetCreateTimeText());
    }
    m_labRoomName->setText(info.GetRoomName());
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow)
        if (m_bll)
            m_bll->GetRoomUserInfoHash(*window->GetRoomUserHash());
    if (m_bll)
        m_labSuggest->setText(m_bll->GetSuggestText());
    m_btnDiss->hide();
}

void CExitRoomDlg::AddHeadPicDataToUI(QMap<int, _STRUCT_ROOMUSER_INFO_> &members)
{
    if (m_position != 0 || m_heads.size() < kStripSlots) {
        qWarning().noquote() << "Is Not Add User";
        return;
    }
    for (int i = 0; i < members.size() && m_position < kStripSlots; ++i) {
        ShowSlot(members.value(i).headPic, m_position);
        ++m_position;
    }
}

void CExitRoomDlg::ShowSlot(int picture, int slot)
{
    if (slot < 0 || slot >= kStripSlots || slot >= m_heads.size())
        return;
    CMyLabelType *head = m_heads.at(slot);
    m_slotPictures[slot] = picture;
    if (picture == -1) {
        head->setPixmap(QPixmap());
    } else {
        const QPixmap source(CExitRoomBll::GetHeadPicPath(picture));
        head->setPixmap(source.scaled(kHeadSize, kHeadSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    head->update();
}

void CExitRoomDlg::OnBtnRightMove()
{
    if (!m_bll)
        return;
    const int remaining = m_bll->GetMemberCount() - m_position;
    if (remaining <= 0)
        return;
    const int start = m_position;
    m_position += qMin(remaining, kStripSlots);
    const QMap<int, _STRUCT_ROOMUSER_INFO_> &members = m_bll->GetMemberMap();
    auto it = members.constFind(start);
    for (int slot = 0; slot < kStripSlots; ++slot) {
        if (it == members.cend()) {
            for (int rest = slot; rest < kStripSlots; ++rest)
                ShowSlot(-1, rest);
            break;
        }
        if (slot < remaining) {
            ShowSlot(it.value().headPic, slot);
            ++it;
        } else {
            ShowSlot(-1, slot);
        }
    }
}

void CExitRoomDlg::OnBtnLeftMove()
{
    if (!m_bll)
        return;
    if (m_position <= kStripSlots) {
        qInfo().noquote() << "last RoomUser";
        return;
    }
    const int count = m_bll->GetMemberCount();
    if (m_position == count && count % kStripSlots != 0)
        m_position -= count % kStripSlots;
    else
        m_position -= kStripSlots;
    const QMap<int, _STRUCT_ROOMUSER_INFO_> &members = m_bll->GetMemberMap();
    int key = m_position - 1;
    for (int slot = kStripSlots - 1; slot >= 0 && key >= 0; --slot, --key) {
        const auto it = members.constFind(key);
        if (it == members.cend())
            break;
        ShowSlot(it.value().headPic, slot);
    }
}

void CExitRoomDlg::ActAsHost(void (CExitRoomDlg::*signal)(int), const char *refusal)
{
    const ZqRoomBaseInfo &info = RoomRecord();
    if (info.GetUserRole() != 0) {
        qWarning().noquote() << refusal;
        return;
    }
    // The room window runs the hand-over dialog modally inside this emit: this dialog may be gone after.
    QPointer<CExitRoomDlg> alive = this;
    emit(this->*signal)(info.GetRoomId());
    if (!alive)
        return;
    accept();
    close();
}

void CExitRoomDlg::OnBtnAssignRoom()
{
    ActAsHost(&CExitRoomDlg::AssignmentMyRoom, "User'role is not Master");
}

void CExitRoomDlg::OnBtnDissRoom()
{
    ActAsHost(&CExitRoomDlg::DissMyRoom, "User'Role is not Master");
}

void CExitRoomDlg::OnBtnClose()
{
    emit CloseDlg();
}

void CExitRoomDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
}
