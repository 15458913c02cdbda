/*
 * Lets the host choose which permissions each of three roles holds, and shows the same choice
 * disabled to everybody else. The check boxes are the only store for the role in the current row;
 * the edits of the other roles sit in m_roleTable. Moving between rows saves the boxes under the
 * role being left, clears them and loads those of the role entered, and OK saves the current row
 * before it passes the table to the logic object. Answers come back through the view methods, and
 * SetRoleLimitsTable must run once before OK sends anything. Permissions and categories are
 * identified by their texts throughout.
 */
#include "csetroommanagerlimitsdlg.h"

#include "admindialogframe.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/csetroommanagerlimitsbll.h"
#include "core/zqroombaseinfo.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Both the visibility of OK and the enabling of the boxes test the user's role against this
// number. The list rows carry 1, 3 and 4, so the host has no row.
constexpr int kRoleHost = 0;

} // namespace

// The texts serve as keys as well as labels, in the role table and in the box lookups. They must
// therefore be distinct, and no permission may share a text with a category, or
// SetCurUserTypeLimit would take its box for a category box.
QList<QPair<QString, QStringList>> CSetRoomManagerLimitsDlg::Categories()
{
    using B = CSetRoomManagerLimitsBll;
    return {{QStringLiteral("管理类"), {B::PermissionText(2), B::PermissionText(3)}},
            {QStringLiteral("计划类"), {B::PermissionText(0), B::PermissionText(1)}},
            {QStringLiteral("推广类"), {B::PermissionText(4), B::PermissionText(5), B::PermissionText(6)}}};
}

// The room info and the prompt runner are kept as references, so both must outlive the dialog.
CSetRoomManagerLimitsDlg::CSetRoomManagerLimitsDlg(ZqRoomBaseInfo &info, IPromptRunner &prompts,
                                                   QWidget *parent)
    : CBaseDlg(parent), m_info(info), m_prompts(prompts)
{
    setObjectName(QStringLiteral("CSetRoomManagerLimitsDlg"));
    InitAllVariable();
    InitUI();
}

CSetRoomManagerLimitsDlg::~CSetRoomManagerLimitsDlg()
{
    // A save answer after this reaches a logic object that knows no dialog.
    if (m_bll)
        m_bll->DetachDialog();
    if (m_movie)
        m_movie->stop();
    // Deleting by hand is right with or without a parent, since a QObject takes itself off its
    // parent's list when it dies.
    delete m_movie;
    m_movie = nullptr;
    // The slot is cleared only while it still names this dialog; one registered there in the
    // meantime keeps its entry.
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow)
        if (window->OpenDlg(ZqBrimle::MainWindow::kDlgManagerLimits) == this)
            window->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgManagerLimits);
}

void CSetRoomManagerLimitsDlg::InitAllVariable()
{
    m_bll = new CSetRoomManagerLimitsBll(m_info, this, {BrimleMsgHandle::Instance()},
                                         FunctionModuleTimings{100, 1}, this);
    // This map serves lookups by category text and the count of permissions in a category. QMap
    // sorts by key, so the display order has to come from Categories() itself.
    for (const auto &category : Categories())
        m_categories.insert(category.first, category.second);
}

void CSetRoomManagerLimitsDlg::InitUI()
{
    AdminDialogFrame::Init(*this, m_info.GetRoomHeadPic(), QStringLiteral("权限设置"),
                           QStringLiteral(":/qss/SetRoomManagerLimitsDlg.qss"), QSize(kWidth, kHeight));
    // Closing deletes the object, so a pointer kept elsewhere goes stale then; the destructor
    // undoes the window's registration.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *vLay = new QVBoxLayout(this);
    vLay->setObjectName(QStringLiteral("verticalLayout_3"));
    vLay->setSpacing(0);
    vLay->setContentsMargins(0, 0, 0, 0);

    m_btnExit = AdminDialogFrame::AddTitleBar(*this, *vLay, QStringLiteral("权限设置"));

    auto *center = new QWidget(this);
    center->setObjectName(QStringLiteral("CenterWid"));
    auto *hCenter = new QHBoxLayout(center);
    hCenter->setObjectName(QStringLiteral("hCenterLay"));
    hCenter->setContentsMargins(15, 15, 15, 4);
    hCenter->setSpacing(38);
    auto *group = new QWidget(center);
    group->setObjectName(QStringLiteral("GroupWid"));
    auto *vGroup = new QVBoxLayout(group);
    vGroup->setObjectName(QStringLiteral("vGroupLay"));
    vGroup->setSpacing(0);
    vGroup->setContentsMargins(0, 11, 0, 0);
    auto *groupName = new QLabel(QStringLiteral("成员组"), group);
    groupName->setObjectName(QStringLiteral("labMemGroupName"));
    vGroup->addWidget(groupName);
    m_list = new QListWidget(group);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    vGroup->addWidget(m_list);
    hCenter->addWidget(group);

    auto *scroll = new QScrollArea(center);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // At a dialog width of 448, the margins (15 + 15), the spacing (38) and this column (188)
    // leave 192 pixels for the role list, just enough for its 190-pixel row hints.
    scroll->setFixedWidth(188);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto *limitWid = new QWidget;
    limitWid->setObjectName(QStringLiteral("LimitWid"));
    limitWid->setGeometry(0, 0, 306, 426);
    auto *vLimit = new QVBoxLayout(limitWid);
    vLimit->setObjectName(QStringLiteral("vLimitLay"));
    vLimit->setSpacing(0);
    vLimit->setContentsMargins(0, 11, 0, 0);
    auto *limitName = new QLabel(QStringLiteral("权限"), limitWid);
    limitName->setObjectName(QStringLiteral("labLimitName"));
    vLimit->addWidget(limitName);
    auto *vCb = new QVBoxLayout;
    vCb->setObjectName(QStringLiteral("vCbLay"));
    vLimit->addLayout(vCb);
    vLimit->addStretch();
    scroll->setWidget(limitWid);
    hCenter->addWidget(scroll);
    vLay->addWidget(center);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomWid"));
    bottom->setFixedHeight(36);
    auto *hBottom = new QHBoxLayout(bottom);
    hBottom->setObjectName(QStringLiteral("hBottomLay"));
    hBottom->setSpacing(0);
    hBottom->setContentsMargins(0, 0, 15, 0);
    hBottom->addStretch();
    // The button's picture carries no word of its own here, so the button does.
    m_btnOk = new QPushButton(QStringLiteral("确定"), bottom);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setFixedSize(70, 27);
    hBottom->addWidget(m_btnOk);
    vLay->addWidget(bottom);
    // Only the host may change the words; everybody else looks at them.
    m_btnOk->setVisible(m_info.GetUserRole() == kRoleHost);

    // The wait label is in no layout and lies over the other widgets. From y = 31 its 382 pixels
    // reach exactly to 413, the dialog's height, so only the top 31 pixels stay uncovered while it
    // is shown.
    m_labWait = new QLabel(this);
    m_labWait->setObjectName(QStringLiteral("labWaitAnimation"));
    m_labWait->setFixedSize(kWidth, 382);
    m_labWait->move(0, 31);
    m_labWait->hide();

    // QMap iterates by ascending key, so rows 0, 1 and 2 hold roles 1, 3 and 4. SetRoleLimitsTable
    // relies on row 0 being the manager. Code that needs the role must read kRoleData, not the row
    // number.
    const QMap<int, QString> roles{{1, QStringLiteral("      管理员")},
                                   {3, QStringLiteral("      计划员")},
                                   {4, QStringLiteral("      推广员")}};
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it) {
        auto *item = new QListWidgetItem(it.value(), m_list);
        item->setData(kRoleData, it.key());
        item->setSizeHint(QSize(190, 26));
    }
    // vCb already belongs to limitWid's layout, so the boxes move under limitWid although they are
    // created as children of the dialog.
    InitCheckBoxes(vCb);

    connect(m_btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnOk, &QPushButton::clicked, this, &CSetRoomManagerLimitsDlg::SendSetLimitMsg);
    // The slot runs directly inside the row change, while the boxes still show the role being
    // left. That is what lets it save them.
    connect(m_list, &QListWidget::currentItemChanged, this, &CSetRoomManagerLimitsDlg::SetLimitUIState);
}

void CSetRoomManagerLimitsDlg::InitCheckBoxes(QVBoxLayout *layout)
{
    const bool editable = m_info.GetUserRole() == kRoleHost;
    for (const auto &category : Categories()) {
        auto *categoryBox = new QCheckBox(category.first, this);
        categoryBox->setEnabled(editable);
        // clicked comes from the user only, not from setChecked(). With toggled, checking one
        // permission would check its category, which would in turn check all the sibling
        // permissions, and loading a role would set off the same chain.
        connect(categoryBox, &QCheckBox::clicked, this, &CSetRoomManagerLimitsDlg::SetCurUserTypeLimit);
        m_categoryBoxes.insert(category.first, categoryBox);
        auto *boxes = new QVBoxLayout;
        boxes->setContentsMargins(34, 0, 0, 0);
        boxes->setSpacing(10);
        for (const QString &text : category.second) {
            auto *box = new QCheckBox(text, this);
            box->setEnabled(editable);
            connect(box, &QCheckBox::clicked, this, &CSetRoomManagerLimitsDlg::SetCurUserTypeLimit);
            boxes->addWidget(box);
            m_boxMap.insert(box, categoryBox);
        }
        layout->addWidget(categoryBox);
        layout->addLayout(boxes);
    }
    layout->setContentsMargins(23, 10, 0, 0);
    layout->setSpacing(8);
}

// Searches the permission boxes by their text; the result is null when no box carries it.
QCheckBox *CSetRoomManagerLimitsDlg::PermissionBox(const QString &text) const
{
    for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it)
        if (it.key()->text() == text)
            return it.key();
    return nullptr;
}

// Keeps a category and its permissions in step after a click. With one of three permissions set
// the category is checked, so a click on the category clears it and all three; a second click sets
// all three.
void CSetRoomManagerLimitsDlg::SetCurUserTypeLimit()
{
    // sender() is set only while a signal is being delivered, so a direct call ends here without
    // effect.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const auto category = m_categories.constFind(box->text());
    if (category != m_categories.constEnd()) {
        // The click has already flipped the category box, so its new state is what gets copied to
        // its permissions.
        for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it)
            if (it.value() == box)
                it.key()->setChecked(box->isChecked());
        return;
    }
    QCheckBox *categoryBox = m_boxMap.value(box);
    if (!categoryBox)
        return;
    if (box->isChecked()) {
        categoryBox->setChecked(true);
        return;
    }
    // The category goes off only with its last permission. In a category of three, clearing the
    // second box gives 2 of 3 and the category stays on; clearing the third gives 3 of 3 and it
    // goes off.
    int unchecked = 0;
    for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it)
        if (it.value() == categoryBox && !it.key()->isChecked())
            ++unchecked;
    if (unchecked == m_categories.value(categoryBox->text()).size())
        categoryBox->setChecked(false);
}

void CSetRoomManagerLimitsDlg::SetLimitUIState(QListWidgetItem *current, QListWidgetItem *previous)
{
    // Must come before the boxes are cleared, or the edit of the role being left would be lost.
    if (previous)
        SaveSetValueToHash(previous->data(kRoleData).toInt());
    // With no row entered, the boxes keep what they last showed.
    if (!current)
        return;
    // InitCurCBValue only sets marks, so without this the marks of the former role would show up
    // in the new one and be saved with it.
    for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it) {
        it.key()->setChecked(false);
        it.value()->setChecked(false);
    }
    InitCurCBValue(current->data(kRoleData).toInt());
}

// Replaces the role's whole entry with the checked boxes, permission text to category text. With
// nothing checked, an empty entry is stored, not none.
void CSetRoomManagerLimitsDlg::SaveSetValueToHash(int role)
{
    QHash<QString, QString> granted;
    for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it)
        if (it.key()->isChecked())
            granted.insert(it.key()->text(), it.value()->text());
    m_roleTable.insert(role, granted);
}

// Expects cleared boxes. Only the permission texts of the entry are read; the category to mark
// comes from m_boxMap. A role without an entry stays blank.
void CSetRoomManagerLimitsDlg::InitCurCBValue(int role)
{
    const auto entry = m_roleTable.constFind(role);
    if (entry == m_roleTable.constEnd())
        return;
    for (auto it = m_boxMap.constBegin(); it != m_boxMap.constEnd(); ++it) {
        if (entry->contains(it.key()->text())) {
            it.key()->setChecked(true);
            it.value()->setChecked(true);
        }
    }
}

void CSetRoomManagerLimitsDlg::SendSetLimitMsg()
{
    // Until the server's words are here (or after it refused them) the boxes show nothing of them, and
    // sending them would overwrite every role's words with nothing.
    if (!m_wordsKnown) {
        qWarning().noquote() << "Role limits not known yet: nothing sent";
        return;
    }
    QListWidgetItem *current = m_list->currentItem();
    if (!current)
        return;
    // Rows left earlier were saved on leaving, so only the current row's edit is still missing
    // from the table.
    SaveSetValueToHash(current->data(kRoleData).toInt());
    if (!m_bll)
        return;
    // The wait starts before the request, so an answer arriving within the call would find it
    // already running and able to be stopped.
    StartWaitingAnimation();
    m_bll->SetRoleTypeLimits(m_roleTable);
}

void CSetRoomManagerLimitsDlg::StartWaitingAnimation()
{
    AdminDialogFrame::StartWait(*this, *m_labWait, m_movie);
}

void CSetRoomManagerLimitsDlg::StopWaitingAnimation()
{
    // m_movie is null until a wait has been started, so a stop before that does nothing.
    if (m_movie)
        AdminDialogFrame::StopWait(*m_labWait, m_movie);
}

void CSetRoomManagerLimitsDlg::SetRoleLimitsTable(const RoleLimitsTable &table)
{
    // Makes the manager's row current even when it already was, so its boxes show the new words;
    // the table is taken after leaving the old row, whose boxes are saved on the way out.
    m_list->setCurrentItem(nullptr);
    // Replaces the table for all roles, so edits not yet sent are dropped.
    m_roleTable = table;
    m_wordsKnown = true;
    // The row is entered from no current row, so previous is null and the old boxes are not saved
    // over the new table.
    m_list->setCurrentRow(0);
}

void CSetRoomManagerLimitsDlg::LimitsSaved()
{
    // Treat the dialog as gone after this, because InitUI set WA_DeleteOnClose.
    accept();
}

// Leaves the wait label alone; taking it down is the separate call StopWaitingAnimation.
void CSetRoomManagerLimitsDlg::LimitsSaveFailed()
{
    m_prompts.ShowPrompt(QStringLiteral("提示"), QStringLiteral("权限设置失败"), 7);
}

void CSetRoomManagerLimitsDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    AdminDialogFrame::Paint(*this);
}
