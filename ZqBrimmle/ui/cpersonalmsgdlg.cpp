#include "cpersonalmsgdlg.h"

#include "cmylistwidgetitem.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "toolformbar.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/zqroombaseinfo.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QColor kEdge(QStringLiteral("#2e81c1"));
const QColor kFill(QStringLiteral("#ffffff"));
const char *const kPromptTitle = "提示！";

using ToolFormBar::Expanding;

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name, int width, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    return button;
}

void SetUpList(QListWidget *list)
{
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAlternatingRowColors(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

/** Fills a member row of the left or the right list. */
void FillMemberRow(CMyListWidgetItem *row, const CRoomUserBaseInfo &member)
{
    row->SetUserHeadPic(member.headPic, 20, 20, QColor(QStringLiteral("#ffffff")), 2, 0);
    row->SetUserIdText(member.userId, false);
    row->SetNameText(member.nickName, 0);
    row->SetRoleBtnStyle(member.role);
}

} // namespace

CPersonalMsgDlg::CPersonalMsgDlg(const ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                 const QList<CModuleRouter *> &routers, int queueTickMs)
    : CBaseDlg(parent), m_info(info), m_prompts(prompts)
{
    SetupForm();
    // InitAllVariable: the logic asks for the day's count as it is made.
    setAttribute(Qt::WA_TranslucentBackground);
    const QList<CModuleRouter *> links =
        routers.isEmpty() ? QList<CModuleRouter *>{BrimleMsgHandle::Instance()} : routers;
    m_bll = new CPersonalMsgBll(m_info, this, links, FunctionModuleTimings{queueTickMs, 1}, this);
    InitUI();
    connect(m_btnExit, &QPushButton::clicked, this, &CPersonalMsgDlg::ExitDlg);
    connect(m_btnSelectAll, &QPushButton::clicked, this, &CPersonalMsgDlg::SelectAllPer);
    connect(m_btnClear, &QPushButton::clicked, this, &CPersonalMsgDlg::NoSelectAllPer);
    connect(m_btnHorn, &QPushButton::clicked, this, &CPersonalMsgDlg::SelectHorn);
    connect(m_btnSend, &QPushButton::clicked, this, &CPersonalMsgDlg::SendMsg);
    connect(m_left, &QListWidget::itemClicked, this, &CPersonalMsgDlg::NoSelectOldPersonal);
    connect(m_text, &QTextEdit::textChanged, this, &CPersonalMsgDlg::JudgeInputTextLen);
}

CPersonalMsgDlg::~CPersonalMsgDlg()
{
    // The logic goes first, so a message on its way reaches no half-destroyed dialog.
    delete m_bll;
    m_bll = nullptr;
    m_text->disconnect(this);
}

void CPersonalMsgDlg::SetupForm()
{
    setObjectName(QStringLiteral("CPersonalMsgDlg"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_4"));
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    m_btnExit = ToolFormBar::AddTitleBar(*this, *layout, QStringLiteral("私信群发"),
                                         QStringLiteral("labTitleForPresonal"));
    m_btnExit->parentWidget()->setObjectName(QStringLiteral("HLayoutTopWid"));
    m_btnExit->parentWidget()->layout()->setObjectName(QStringLiteral("HLayoutTop"));
    layout->addWidget(NewLabel(this, "labColor"));

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("HLayoutBottom"));
    bottom->setContentsMargins(74, 27, 74, 60);

    auto *leftColumn = new QVBoxLayout;
    leftColumn->setObjectName(QStringLiteral("verticalLayout"));
    leftColumn->setSpacing(5);
    auto *leftTop = new QHBoxLayout;
    leftTop->setObjectName(QStringLiteral("horizontalLayout_3"));
    leftTop->addWidget(NewLabel(this, "labSelectMember", QStringLiteral("选择群发的群成员")));
    leftTop->addItem(Expanding());
    m_btnSelectAll = NewButton(this, "btnSelectAll", 70, 24);
    leftTop->addWidget(m_btnSelectAll);
    leftColumn->addLayout(leftTop);
    m_left = new QListWidget(this);
    m_left->setObjectName(QStringLiteral("listWidgetLeft"));
    m_left->setFixedSize(284, 422);
    leftColumn->addWidget(m_left);
    bottom->addLayout(leftColumn);
    bottom->addItem(Expanding());

    auto *horn = new QVBoxLayout;
    horn->setObjectName(QStringLiteral("VLayoutHorn"));
    horn->setContentsMargins(0, 0, 0, 220);
    horn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_btnHorn = NewButton(this, "btnHorn", 14, 36);
    horn->addWidget(m_btnHorn);
    bottom->addLayout(horn);
    bottom->addItem(Expanding());

    auto *rightColumn = new QVBoxLayout;
    rightColumn->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *rightTop = new QHBoxLayout;
    rightTop->setObjectName(QStringLiteral("HLayoutRightTop"));
    rightTop->setContentsMargins(0, 0, 0, 5);
    rightTop->addWidget(NewLabel(this, "labOldSelectMember", QStringLiteral("已选择群成员")));
    rightTop->addItem(Expanding());
    m_btnClear = NewButton(this, "btnClearSelect", 70, 24);
    rightTop->addWidget(m_btnClear);
    rightColumn->addLayout(rightTop);
    m_right = new QListWidget(this);
    m_right->setObjectName(QStringLiteral("listWidgetRight"));
    m_right->setFixedSize(284, 192);
    rightColumn->addWidget(m_right);
    rightColumn->addItem(new QSpacerItem(20, 27, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *textRow = new QHBoxLayout;
    textRow->setObjectName(QStringLiteral("hLabTextLay"));
    QLabel *date = NewLabel(this, "labDate", QStringLiteral("群发内容"));
    date->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textRow->addWidget(date);
    textRow->addWidget(NewLabel(this, "labProText", QStringLiteral("(私信内容不能超过178个字符)")));
    textRow->addItem(Expanding());
    rightColumn->addLayout(textRow);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("tEditDate"));
    m_text->setFixedSize(284, 142);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    m_text->setAcceptRichText(false);
    rightColumn->addWidget(m_text);
    rightColumn->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *sendRow = new QHBoxLayout;
    sendRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_count = NewLabel(this, "labPersonMsgNum", QStringLiteral("今日还能发送0条"));
    sendRow->addWidget(m_count);
    m_error = NewLabel(this, "labErrText", QStringLiteral("(私信内容过长!)"));
    m_error->hide();
    sendRow->addWidget(m_error);
    sendRow->addItem(Expanding());
    m_btnSend = NewButton(this, "btnSendToPresonal", 70, 24);
    m_btnSend->setEnabled(false);
    sendRow->addWidget(m_btnSend);
    rightColumn->addLayout(sendRow);
    bottom->addLayout(rightColumn);
    layout->addLayout(bottom);
}

void CPersonalMsgDlg::InitUI()
{
    setFixedSize(kWidth, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/personalmsgdlg.qss"));
    setWindowTitle(QStringLiteral("私信群发"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    SetUpList(m_left);
    SetUpList(m_right);
    InitLeftMemberLst();
}

void CPersonalMsgDlg::InitLeftMemberLst()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    const QString own = m_info.GetUserZqId();
    const QHash<QString, CRoomUserBaseInfo> &members = *window->GetRoomUserHash();
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (it.key() == own)
            continue;
        if (!CBuildMsgToSever::FitsIdField(it.key())) {
            qWarning().noquote() << "Member id does not fit a private message, not listed, bytes:"
                                 << it.key().toUtf8().size();
            continue;
        }
        auto *item = new QListWidgetItem(m_left);
        item->setSizeHint(QSize(m_left->width() - 10, 30));
        item->setData(CMyListWidgetItem::kDataUserId, it.key());
        auto *row = new CMyListWidgetItem(7);
        FillMemberRow(row, it.value());
        row->SetListItem(item);
        m_left->setItemWidget(item, row);
    }
}

void CPersonalMsgDlg::SelectAllPer()
{
    m_selectAll = true;
    m_left->setSelectionMode(QAbstractItemView::MultiSelection);
    m_left->selectAll();
}

void CPersonalMsgDlg::EndSelectAll()
{
    m_selectAll = false;
    m_left->setSelectionMode(QAbstractItemView::SingleSelection);
}

void CPersonalMsgDlg::NoSelectOldPersonal(QListWidgetItem *item)
{
    if (!m_selectAll)
        return;
    m_left->clearSelection();
    EndSelectAll();
    // The clicked row stays the one the move button takes.
    if (item) {
        m_left->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CPersonalMsgDlg::SelectHorn()
{
    if (m_selectAll) {
        EndSelectAll();
        SelectAllMembersMap();
        m_left->clearSelection();
    } else {
        AddCurMemberToSelMap();
    }
    UpdateSelMembersLst();
}

void CPersonalMsgDlg::AddToSelMap(const CRoomUserBaseInfo &member)
{
    if (m_selMap.contains(member.userId))
        return;
    m_selMap.insert(member.userId, member);
    m_selOrder << member.userId;
}

void CPersonalMsgDlg::SelectAllMembersMap()
{
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!window)
        return;
    // The rows' order, so the recipients go out as the user sees them.
    const QString own = m_info.GetUserZqId();
    const QHash<QString, CRoomUserBaseInfo> &members = *window->GetRoomUserHash();
    m_selMap.clear();
    m_selOrder.clear();
    for (int i = 0; i < m_left->count(); ++i) {
        const QString id = m_left->item(i)->data(CMyListWidgetItem::kDataUserId).toString();
        const auto found = members.constFind(id);
        if (id != own && found != members.cend())
            AddToSelMap(found.value());
    }
}

void CPersonalMsgDlg::AddCurMemberToSelMap()
{
    QListWidgetItem *item = m_left->currentItem();
    ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow;
    if (!item || !m_bll || !window)
        return;
    const QHash<QString, CRoomUserBaseInfo> &members = *window->GetRoomUserHash();
    const auto found = members.constFind(item->data(CMyListWidgetItem::kDataUserId).toString());
    if (found != members.cend())
        AddToSelMap(found.value());
}

void CPersonalMsgDlg::UpdateSelMembersLst()
{
    for (const QString &id : qAsConst(m_selOrder)) {
        if (m_selRows.contains(id))
            continue;
        const CRoomUserBaseInfo &member = m_selMap[id];
        auto *item = new QListWidgetItem(m_right);
        item->setData(CMyListWidgetItem::kDataUserId, id);
        item->setSizeHint(QSize(m_right->width(), 26));
        auto *row = new CMyListWidgetItem(8);
        FillMemberRow(row, member);
        row->SetListItem(item);
        m_right->setItemWidget(item, row);
        connect(row, &CMyListWidgetItem::CurSelItemPrt, this, &CPersonalMsgDlg::DelSelUsersLstCurItem);
        m_selRows.insert(id, row);
    }
}

void CPersonalMsgDlg::NoSelectAllPer()
{
    m_selMap.clear();
    m_selOrder.clear();
    m_right->clear(); // deletes the row widgets with their items
    m_selRows.clear();
}

void CPersonalMsgDlg::DelSelUsersLstCurItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString id = item->data(CMyListWidgetItem::kDataUserId).toString();
    // The view lets the row go once the row's signal has returned.
    m_right->removeItemWidget(item);
    delete item;
    if (!id.isEmpty())
        FreeSelMemberItem(id);
}

void CPersonalMsgDlg::FreeSelMemberItem(const QString &id)
{
    m_selRows.remove(id);
    m_selMap.remove(id);
    m_selOrder.removeAll(id);
}

void CPersonalMsgDlg::SendMsg()
{
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) {
        m_prompts.ShowPrompt(QString::fromUtf8(kPromptTitle), QStringLiteral("请完善私信内容！"), 5);
        return;
    }
    if (m_right->count() == 0) {
        m_prompts.ShowPrompt(QString::fromUtf8(kPromptTitle), QStringLiteral("请选择群成员！"), 5);
        return;
    }
    if (text.size() > kMaxLength) {
        m_error->show();
        return;
    }
    if (m_bll)
        m_bll->SendPersonalMsg(text, GetSelectedUserIds());
    accept();
}

void CPersonalMsgDlg::JudgeInputTextLen()
{
    m_error->hide();
}

void CPersonalMsgDlg::ExitDlg()
{
    reject();
}

void CPersonalMsgDlg::SetPersonMsgNum(int count)
{
    if (count < 1) {
        m_count->setText(QStringLiteral("今日还能发送0条"));
        return;
    }
    m_count->setText(QStringLiteral("今日还能发送%1条").arg(count));
    m_count->setStyleSheet(QStringLiteral("#labPersonMsgNum{font: 10pt '宋体';color: #525252;}"));
    m_btnSend->setEnabled(true);
    m_btnSend->setStyleSheet(
        QStringLiteral("#btnSendToPresonal{border-image: url(:/image/personalmsgdlg/presonalsend.png);}"));
}

void CPersonalMsgDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(kFill);
    painter.drawRoundedRect(rect(), 4, 4);
}
