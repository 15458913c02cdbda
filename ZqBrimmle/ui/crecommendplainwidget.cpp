#include "crecommendplainwidget.h"

#include "cmylabeltype.h"
#include "cplancenterwidgetNew.h"
#include "ctopmanagerplaindlg.h"
#include "cviprecommendappwidget.h"
#include "mainwindow.h"
#include "promptguard.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "platform/desktop/screensource.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kRoleHost = 0;
constexpr int kFormHeight = 512;

QPushButton *KindButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(216, 40);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

CPlanCenterAppBll::PlanMap ToCentreMap(const CRecommendPlainWidget::PlanMap &plans)
{
    CPlanCenterAppBll::PlanMap map;
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it)
        map.insert(uint(it.key()), *it);
    return map;
}

} // namespace

CRecommendPlainWidget::CRecommendPlainWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                             const RecommendPlainTimings &timings)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts)
{
    BuildForm();
    InitAllVariable(timings);
    InitUI();
    connect(m_btnPlan, &QPushButton::clicked, this, &CRecommendPlainWidget::OnBtnShowPlan);
    connect(m_btnData, &QPushButton::clicked, this, &CRecommendPlainWidget::OnBtnShowData);
    connect(m_btnApp, &QPushButton::clicked, this, &CRecommendPlainWidget::OnBtnShowApp);
    connect(m_btnSet, &QPushButton::clicked, this, &CRecommendPlainWidget::OnBtnAdd);
    connect(m_btnHostAdd, &QPushButton::clicked, this, &CRecommendPlainWidget::OnBtnAdd);
    connect(m_labelConnect, &CMyLabelType::ConnectHostLabClick, this,
            &CRecommendPlainWidget::SendChatMsgToRoomManage);
}

CRecommendPlainWidget::~CRecommendPlainWidget()
{
    if (g_UiPointers.pRecommendPlainWidget == this)
        g_UiPointers.pRecommendPlainWidget = nullptr;
    disconnect();
    // The logic first: no queue tick calls into a panel that is going.
    if (m_bll) {
        m_bll->DetachView();
        delete m_bll;
        m_bll = nullptr;
    }
    delete m_manager.data();
    delete m_centre.data();
    delete m_labelConnect;
    m_labelConnect = nullptr;
    TruncatePlanFile();
    EndChildProcesses();
}

void CRecommendPlainWidget::BuildForm()
{
    setObjectName(QStringLiteral("CRecommendPlainWidget"));
    setWindowTitle(QStringLiteral("VipRecomenndApp"));
    setFixedSize(kWidth, kHeight);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(17, 20, 18, 3);
    m_labelTitle = new QLabel(QStringLiteral("VIP群推荐"), this);
    m_labelTitle->setObjectName(QStringLiteral("label"));
    titleRow->addWidget(m_labelTitle);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnSet = new QPushButton(this);
    m_btnSet->setObjectName(QStringLiteral("pushButtonSet"));
    m_btnSet->setFixedSize(17, 18);
    m_btnSet->setFlat(true);
    m_btnSet->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(m_btnSet);
    outer->addLayout(titleRow);

    auto *listBox = new QVBoxLayout();
    listBox->setObjectName(QStringLiteral("verticalLayout"));
    listBox->setSpacing(0);
    const QMargins style = listBox->contentsMargins();
    listBox->setContentsMargins(17, style.top(), style.right(), style.bottom());
    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setFixedWidth(230);
    CVipRecommendAppWidget::SetupTileList(m_list, 4);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(m_list, 0, 0);

    m_back = new QWidget(this);
    m_back->setObjectName(QStringLiteral("widgetBack"));
    m_back->setFixedSize(251, 310);
    auto *backOuter = new QVBoxLayout(m_back);
    backOuter->setSpacing(0);
    backOuter->setContentsMargins(0, 40, 0, 99);
    auto *iconBox = new QVBoxLayout();
    iconBox->setSpacing(0);
    iconBox->setContentsMargins(53, 0, 47, 0);
    m_labIcon = new QLabel(m_back);
    m_labIcon->setObjectName(QStringLiteral("LabIcon"));
    m_labIcon->setFixedSize(107, 134);
    m_labIcon->setFocusPolicy(Qt::NoFocus);
    iconBox->addWidget(m_labIcon);
    backOuter->addLayout(iconBox);
    auto *connectRow = new QHBoxLayout();
    connectRow->setSpacing(0);
    connectRow->setContentsMargins(31, 0, 0, 0);
    m_labelConnect = new CMyLabelType(CMyLabelType::kContactLink, m_back);
    m_labelConnect->setObjectName(QStringLiteral("labelConnect"));
    m_labelConnect->setFixedWidth(55);
    m_labelConnect->setText(QStringLiteral("联系群主"));
    m_labelConnect->SetUnderline(true);
    m_labelConnect->setCursor(Qt::PointingHandCursor);
    m_labContent = new QLabel(QStringLiteral("给您推荐好内容吧"), m_back);
    m_labContent->setObjectName(QStringLiteral("labContent"));
    connectRow->addWidget(m_labelConnect);
    connectRow->addWidget(m_labContent);
    backOuter->addLayout(connectRow);
    m_back->hide();
    grid->addWidget(m_back, 0, 0);

    m_hostBack = new QWidget(this);
    m_hostBack->setObjectName(QStringLiteral("widgetHostBack"));
    m_hostBack->setFixedSize(251, 310);
    auto *hostBox = new QVBoxLayout(m_hostBack);
    hostBox->setSpacing(12);
    hostBox->setContentsMargins(30, 48, 27, 0);
    m_labelHost = new QLabel(m_hostBack);
    m_labelHost->setObjectName(QStringLiteral("LabelHost"));
    m_labelHost->setFixedSize(162, 134);
    hostBox->addWidget(m_labelHost);
    auto *hostRow = new QHBoxLayout();
    hostRow->setContentsMargins(0, 0, 30, 0);
    m_btnHostAdd = new QPushButton(m_hostBack);
    m_btnHostAdd->setObjectName(QStringLiteral("PushBtnHostAdd"));
    m_btnHostAdd->setFixedSize(94, 27);
    m_btnHostAdd->setFocusPolicy(Qt::NoFocus);
    hostRow->addWidget(m_btnHostAdd);
    hostBox->addLayout(hostRow);
    hostBox->addStretch();
    m_hostBack->hide();
    grid->addWidget(m_hostBack, 0, 0);
    listBox->addLayout(grid);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_line->setFixedSize(215, 1);
    listBox->addWidget(m_line);
    outer->addLayout(listBox);

    auto *buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("verticalLayout_2"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(17, 15, 17, 8);
    m_btnPlan = KindButton("pushButtonPlan", this);
    m_btnData = KindButton("pushButtonData", this);
    m_btnApp = KindButton("pushButtonApp", this);
    buttons->addWidget(m_btnPlan);
    buttons->addWidget(m_btnData);
    buttons->addWidget(m_btnApp);
    outer->addLayout(buttons);
}

void CRecommendPlainWidget::InitAllVariable(const RecommendPlainTimings &timings)
{
    const QList<CModuleRouter *> routers{TarnelMsgHandle::Instance(), BrimleMsgHandle::Instance()};
    m_bll = new CRecommendPlainBll(m_info, this, routers, timings);
    m_centreKind = -1;
    g_UiPointers.pRecommendPlainWidget = this;
}

void CRecommendPlainWidget::InitUI()
{
    LoadStyleSheet(QStringLiteral(":/qss/crecommendplainwidget.qss"));
    m_btnSet->hide();
    for (QPushButton *button : {m_btnPlan, m_btnData, m_btnApp})
        button->installEventFilter(this);

    m_loading = new QLabel(this);
    m_loading->setObjectName(QStringLiteral("labLoading"));
    m_loading->setGeometry(0, 0, kWidth, kFormHeight);
    m_loading->setStyleSheet(QStringLiteral("Background-color:rgba(245, 245, 245, 192);"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_movie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"), QByteArray(), m_loading);
    m_movie->setCacheMode(QMovie::CacheAll);
    m_loading->setMovie(m_movie);
    m_loading->raise();
    m_loading->show();
    m_movie->start();
}

CPlanCenterAppDlg *CRecommendPlainWidget::CentreDlg() const
{
    return m_centre;
}

CTopManagerPlainDlg *CRecommendPlainWidget::ManagerDlg() const
{
    return m_manager;
}

// ---- the VIP list ---------------------------------------------------------

bool CRecommendPlainWidget::IsRowWidget(const QWidget *tile) const
{
    for (QListWidgetItem *row : m_rows)
        if (m_list->itemWidget(row) == tile)
            return true;
    return false;
}

void CRecommendPlainWidget::DropTileMap()
{
    for (CVipRecommendAppWidget *tile : qAsConst(m_tiles))
        if (!IsRowWidget(tile))
            PromptGuard::Retire(tile);
    m_tiles.clear();
}

void CRecommendPlainWidget::AddVipTile(const BMQ_RecommendPlanInfo_PRO &plan, int limit)
{
    if (m_tiles.size() >= limit)
        return;
    if (m_tiles.contains(plan.planid())) {
        qWarning().noquote() << "VIP list: plan" << plan.planid() << "listed twice, shown once";
        return;
    }
    auto *tile = new CVipRecommendAppWidget(false, plan, this);
    tile->hide();
    tile->SetAppIcon(int(plan.picture_id()), true);
    m_tiles.insert(plan.planid(), tile);
    m_vipList.append(plan);
}

void CRecommendPlainWidget::ShowVipRecommendList(const TN_GetRoomRecommendListResp_PRO_MSG &list,
                                                 bool lastPage)
{
    // A page sent from the start begins a new list; later pages append to it.
    if (list.sent() == 0) {
        m_vipList.clear();
        DropTileMap();
    }
    for (const BMQ_RecommendPlanInfo_PRO &plan : list.info())
        AddVipTile(plan, kMaxVipTiles);
    if (!lastPage)
        return;
    m_movie->stop();
    m_loading->hide();
    RefreshVipList();
    QStringList ids;
    for (const BMQ_RecommendPlanInfo_PRO &plan : qAsConst(m_vipList))
        ids << QString::number(plan.planid());
    qInfo().noquote() << "VIP list:" << m_tiles.size() << "tiles, plans" << ids.join(QLatin1Char(','));
}

void CRecommendPlainWidget::SetVipRecommendList(const QList<BMQ_RecommendPlanInfo_PRO> &list)
{
    m_vipList.clear();
    DropTileMap();
    for (const BMQ_RecommendPlanInfo_PRO &plan : list)
        AddVipTile(plan, list.size());
    RefreshVipList();
}

void CRecommendPlainWidget::ClearVipList()
{
    // A tile whose prompt is open (a message brought a new list meanwhile) goes when its prompt returns.
    for (QListWidgetItem *row : qAsConst(m_rows)) {
        PromptGuard::Retire(m_list->itemWidget(row));
        delete row;
    }
    m_rows.clear();
    m_list->clear();
}

void CRecommendPlainWidget::RefreshVipList()
{
    if (!m_loading->isHidden())
        return;
    m_back->hide();
    m_hostBack->hide();
    const bool host = m_info.GetUserRole() == kRoleHost;
    if (m_tiles.isEmpty() && !host) {
        ClearVipList();
        m_back->show();
        m_btnSet->hide();
        return;
    }
    // A tile of the map already shown in a row goes with that row: a fresh one takes its place.
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        if (!IsRowWidget(*it))
            continue;
        BMQ_RecommendPlanInfo_PRO plan;
        (*it)->GetPlanInfo(plan);
        *it = new CVipRecommendAppWidget(false, plan, this);
    }
    ClearVipList();
    if (m_tiles.isEmpty()) {
        auto *row = new QListWidgetItem(QString(), m_list);
        row->setSizeHint(QSize(68, 94));
        m_hostBack->show();
        m_back->hide();
        return;
    }
    for (auto it = m_tiles.constBegin(); it != m_tiles.constEnd(); ++it) {
        auto *row = new QListWidgetItem(QString(), m_list);
        row->setSizeHint(QSize(68, 94));
        CVipRecommendAppWidget *tile = *it;
        tile->ResizeWidget(12, 12);
        m_list->setItemWidget(row, tile);
        BMQ_RecommendPlanInfo_PRO plan;
        tile->GetPlanInfo(plan);
        tile->SetAppIcon(int(plan.picture_id()), true);
        m_rows.insert(it.key(), row);
    }
}

void CRecommendPlainWidget::ShowHostSetButton(bool host)
{
    if (m_tiles.isEmpty())
        RefreshVipList();
    m_btnSet->setVisible(host);
}

// ---- the catalogue --------------------------------------------------------

QString CRecommendPlainWidget::GetAppUrl(int kind, int id) const
{
    QString url;
    if (m_bll && id >= 0)
        m_bll->GetAppUrl(kind, static_cast<unsigned long>(id), url);
    return url;
}

void CRecommendPlainWidget::GetAllAppMap(PlanMap &plans) const
{
    if (m_bll)
        m_bll->GetAllAppMap(plans);
}

void CRecommendPlainWidget::StartGetPlanTimer()
{
    if (m_bll)
        m_bll->StartGetPlanTimer();
}

QPoint CRecommendPlainWidget::CentreDlgPosition(const QRect &window, const QSize &size) const
{
    const QPoint foot = mapToGlobal(QPoint(window.left(), window.bottom()));
    int x = foot.x() - size.width();
    const int y = foot.y() - size.height() - kCentreLift;
    if (foot.x() < kCentreMinX)
        x = mapToGlobal(QPoint(window.right(), window.bottom())).x();
    // The rule alone puts the dialog off the screen's edge when the window
    // stands near it (its left-edge branch starts at 50, the dialog is 124
    // wide): the dialog opens on the screen all the same.
    return ScreenSource::Current().OnScreen(QRect(QPoint(x, y), size)).topLeft();
}

void CRecommendPlainWidget::ShowAppCenterDlg(int kind, const QString &title)
{
    if (!m_centre) {
        m_centre = new CPlanCenterAppDlg(this);
        m_centre->setFixedSize(CPlanCenterAppDlg::kWidth, CPlanCenterAppDlg::kHeight);
        connect(m_centre, &CPlanCenterAppDlg::SignalAppDlgClose, this,
                &CRecommendPlainWidget::ApplistDlgClose);
    }
    m_centre->SetPlanInfoMap(ToCentreMap(m_bll ? m_bll->GetAppMapByType(kind) : PlanMap()));
    m_centre->ShowAppList();
    m_centre->activateWindow();
    m_centre->setFocus();
    m_centre->show();
    m_centre->raise();
    m_centre->SetTitleIcon(kind);
    m_centre->SetTitleText(title);
    m_centreKind = kind;
    const QWidget *mainWindow = g_UiPointers.pMainWindow;
    const QRect frame = mainWindow ? mainWindow->geometry() : window()->geometry();
    m_centre->move(CentreDlgPosition(frame, m_centre->size()));
    qInfo().noquote() << "Application centre:" << title << m_centre->ItemMap().size() << "entries";
}

void CRecommendPlainWidget::RefreshAppCenterDlg()
{
    if (!m_centre || m_centreKind != CRecommendPlainBll::kTypePlan || !m_bll)
        return;
    m_centre->SetPlanInfoMap(ToCentreMap(m_bll->GetAppMapByType(CRecommendPlainBll::kTypePlan)));
    m_centre->ShowAppList();
}

void CRecommendPlainWidget::ShowManagerPlainDlg()
{
    if (m_manager) {
        m_manager->activateWindow();
        m_manager->setFocus();
        m_manager->raise();
        m_manager->showNormal();
        return;
    }
    m_manager = new CTopManagerPlainDlg(this, nullptr);
    connect(m_manager, &CTopManagerPlainDlg::ManagerPlainDlgClosed, this,
            &CRecommendPlainWidget::ClosManagerPlainDlg);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        m_manager->move(avail.left() + (avail.width() - m_manager->width()) / 2,
                        avail.top() + (avail.height() - m_manager->height()) / 2);
    }
    m_manager->show();
}

void CRecommendPlainWidget::RefreshManagerPlainDlg()
{
    if (!m_manager || !m_manager->isActiveWindow() || !m_bll)
        return;
    const PlanMap plans = m_bll->GetAppMapByType(CRecommendPlainBll::kTypePlan);
    m_manager->ShowNewCreatePlan(plans);
    m_manager->RemoveDeletedPlans(plans);
}

// ---- slots ----------------------------------------------------------------

void CRecommendPlainWidget::ApplistDlgClose()
{
    CPlanCenterAppDlg *centre = m_centre;
    m_centre = nullptr;
    delete centre;
}

void CRecommendPlainWidget::OnBtnAdd()
{
    ShowManagerPlainDlg();
}

void CRecommendPlainWidget::ClosManagerPlainDlg()
{
    CTopManagerPlainDlg *manager = m_manager;
    m_manager = nullptr;
    delete manager;
}

void CRecommendPlainWidget::SendChatMsgToRoomManage()
{
    if (m_bll)
        m_bll->SendMsgToRoomhost();
}

void CRecommendPlainWidget::OnBtnShowPlan()
{
    ShowAppCenterDlg(CRecommendPlainBll::kTypePlan, QStringLiteral("计划中心"));
}

void CRecommendPlainWidget::OnBtnShowData()
{
    ShowAppCenterDlg(CRecommendPlainBll::kTypeData, QStringLiteral("数据中心"));
}

void CRecommendPlainWidget::OnBtnShowApp()
{
    ShowAppCenterDlg(CRecommendPlainBll::kTypeTool, QStringLiteral("应用中心"));
}

// ---- started programs and the plan file ---------------------------------

bool CRecommendPlainWidget::StartChildProcess(const QString &path, const QStringList &args)
{
    auto *process = new QProcess(this);
    // The programs' output goes where ours goes: a pipe nobody reads would stall them.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
            &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qWarning().noquote() << "StartProcess failed:" << path << process->errorString();
        process->deleteLater();
    });
    process->start(path, args, QIODevice::ReadWrite);
    qInfo().noquote() << "Starting" << path;
    return true;
}

QList<QProcess *> CRecommendPlainWidget::ChildProcesses() const
{
    QList<QProcess *> running;
    for (QProcess *process : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly))
        if (process->state() != QProcess::NotRunning)
            running << process;
    return running;
}

void CRecommendPlainWidget::EndChildProcesses()
{
    const QList<QProcess *> processes = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *process : processes) {
        process->disconnect();
        if (process->state() != QProcess::NotRunning)
            process->terminate();
    }
    for (QProcess *process : processes) {
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(kProcessStopMs)) {
            process->kill();
            process->waitForFinished(kProcessStopMs);
        }
        delete process;
    }
}

void CRecommendPlainWidget::TruncatePlanFile()
{
    const QString folder = m_info.GetUserFilesPath();
    if (folder.isEmpty())
        return;
    QFile file(folder + QStringLiteral("/plan.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        qWarning().noquote() << "plan.txt could not be emptied:" << file.errorString();
}

// ---- events ---------------------------------------------------------------

bool CRecommendPlainWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_btnPlan || watched == m_btnData || watched == m_btnApp) {
        auto *button = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Enter)
            button->setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            button->setCursor(Qt::ArrowCursor);
    }
    return CBaseWidget::eventFilter(watched, event);
}

void CRecommendPlainWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CRecommendPlainWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CRecommendPlainWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CRecommendPlainWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
