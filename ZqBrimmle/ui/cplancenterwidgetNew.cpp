#include "cplancenterwidgetNew.h"

#include "cviprecommendappwidget.h"
#include "promptguard.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

CPlanCenterAppDlg::CPlanCenterAppDlg(QWidget *parent) : CBaseDlg(parent)
{
    BuildForm();
    InitAllVariable();
    InitDialogStyle();
    connect(m_btnClose, &QPushButton::clicked, this, &CPlanCenterAppDlg::OnBtnClose);
}

CPlanCenterAppDlg::~CPlanCenterAppDlg()
{
    delete m_bll;
}

void CPlanCenterAppDlg::BuildForm()
{
    setObjectName(QStringLiteral("CPlanCenterAppDlg"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("CPlanCenterWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 1, 0, 0);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("QwidgetTitle"));
    m_title->setAttribute(Qt::WA_StyledBackground);
    m_title->setFixedHeight(44);
    auto *titleLayout = new QVBoxLayout(m_title);
    titleLayout->setObjectName(QStringLiteral("verticalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 1, 13);
    auto *closeRow = new QHBoxLayout();
    closeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    closeRow->setSpacing(0);
    const QMargins style = closeRow->contentsMargins();
    closeRow->setContentsMargins(style.left(), 1, 0, style.bottom());
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnClose = new QPushButton(m_title);
    m_btnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_btnClose->setFixedSize(19, 19);
    m_btnClose->setFlat(true);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    closeRow->addWidget(m_btnClose);
    titleLayout->addLayout(closeRow);
    auto *top = new QWidget(m_title);
    top->setObjectName(QStringLiteral("QwidgetTop"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    topLayout->setSpacing(8);
    topLayout->setContentsMargins(7, 0, 0, 0);
    m_labelIcon = new QLabel(top);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_labelIcon->setFixedSize(14, 14);
    m_labelTitle = new QLabel(top);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setTextFormat(Qt::PlainText); // a section's name from the room-list server
    m_labelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    topLayout->addWidget(m_labelIcon);
    topLayout->addWidget(m_labelTitle);
    topLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleLayout->addWidget(top);
    outer->addWidget(m_title);

    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("widgetBackground"));
    m_background->setAttribute(Qt::WA_StyledBackground);
    auto *listLayout = new QVBoxLayout(m_background);
    listLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(6, 6, 6, 5);
    m_list = new QListWidget(m_background);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(false);
    listLayout->addWidget(m_list);
    outer->addWidget(m_background);
}

void CPlanCenterAppDlg::InitAllVariable()
{
    m_bll = new CPlanCenterAppBll(this);
    m_items.clear();
    m_spacerItem = nullptr;
}

void CPlanCenterAppDlg::InitDialogStyle()
{
    setAttribute(Qt::WA_TranslucentBackground);
    LoadStyleSheet(QStringLiteral(":/qss/cplaincenterappdlg.qss"));
    SetTitleText(QStringLiteral("应用中心"));
    m_labelTitle->setFixedHeight(16);
    CVipRecommendAppWidget::SetupTileList(m_list, 0);
    m_list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

void CPlanCenterAppDlg::SetPlanInfoMap(const CPlanCenterAppBll::PlanMap &plans)
{
    if (m_bll)
        m_bll->SetPlanInfoMap(plans);
}

void CPlanCenterAppDlg::ClearAppList()
{
    if (m_spacerItem) {
        delete m_list->itemWidget(m_spacerItem);
        delete m_spacerItem;
        m_spacerItem = nullptr;
    }
    // A catalogue reload rebuilds the list; a tile whose prompt is open goes when its prompt returns.
    for (auto it = m_items.begin(); it != m_items.end(); it = m_items.erase(it)) {
        if (QListWidgetItem *row = it.value()) {
            PromptGuard::Retire(m_list->itemWidget(row));
            delete row;
        }
    }
    m_list->clear();
}

void CPlanCenterAppDlg::ShowAppList()
{
    ClearAppList();
    auto *spacer = new QWidget(this);
    spacer->setFixedHeight(kSpacerHeight);
    m_spacerItem = new QListWidgetItem(QStringLiteral("a"), m_list);
    m_spacerItem->setSizeHint(QSize(1, kSpacerHeight));
    m_list->setItemWidget(m_spacerItem, spacer);

    CPlanCenterAppBll::PlanMap plans;
    if (m_bll)
        m_bll->GetPlanInfoMap(plans);
    for (const BMQ_RecommendPlanInfo_PRO &plan : plans) {
        auto *tile = new CVipRecommendAppWidget(false, plan, this);
        tile->SetAppIcon(int(plan.picture_id()), false);
        auto *row = new QListWidgetItem(m_list);
        m_items.insert(QStringLiteral("Item%1").arg(plan.planid()), row);
        row->setSizeHint(QSize(68, 94));
        tile->ResizeWidget(12, 16);
        m_list->setItemWidget(row, tile);
    }
    // The rows stand as a descending sort by text would put them (the spacer's "a" first), with the tiles
    // in ascending plan id; the list's own sort is not stable among the tiles' equal empty texts.
}

void CPlanCenterAppDlg::SetTitleIcon(int type)
{
    QString name;
    switch (type) {
    case 0:
        name = QStringLiteral("planTitleIcon");
        break;
    case 1:
        name = QStringLiteral("dataTitleIcon");
        break;
    case 2:
        name = QStringLiteral("titleicon");
        break;
    default:
        break;
    }
    m_labelIcon->setStyleSheet(
        QStringLiteral("#labelIcon{border-image:url(:/image/RecommendPlain/%1.png);}").arg(name));
}

void CPlanCenterAppDlg::SetTitleText(const QString &text)
{
    if (!text.isEmpty())
        m_labelTitle->setText(text);
}

void CPlanCenterAppDlg::OnBtnClose()
{
    ClearAppList();
    // The owner may delete the dialog in its handler: nothing of it is touched afterwards.
    emit SignalAppDlgClose();
}

void CPlanCenterAppDlg::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void CPlanCenterAppDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();
    painter.setPen(QPen(QColor(QStringLiteral("#04080c")), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(rect(), 4, 4, Qt::AbsoluteSize);
    painter.restore();
}
