#include "ctopmanagerplaindlg.h"

#include "crecommendplainwidget.h"
#include "cselectedappwidget.h"
#include "cviprecommendappwidget.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/cbuildmsgtosever.h"
#include "core/ctopmanagerplainbll.h"
#include "core/ftpfiledownload.h"
#include "core/zqroombaseinfo.h"

#include "utility.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTypePlan = 0;
constexpr int kTypeData = 1;
constexpr int kTypeOther = 2;
constexpr int kTileMargin = 18;
constexpr QSize kItemSize(74, 94);
constexpr int kSectionWidth = 742;
constexpr int kSectionHeight = 128;
constexpr int kSectionIndent = 48;
// A section shows about two rows of tiles; at opening its first rows get their tiles at once, one
// more row than it shows.
constexpr int kRowsAtOpening = 3;
constexpr int kTilesAtOpening = kRowsAtOpening * ((kSectionWidth - kSectionIndent) / kItemSize.width());
// The plan id of a section item, so that its tile is found without the tile standing in the list.
constexpr int kPlanIdRole = Qt::UserRole + 1;
constexpr int kDefaultFtpPort = 21;

int SectionOf(const BMQ_RecommendPlanInfo_PRO &plan)
{
    const int type = int(plan.type());
    return type == kTypePlan || type == kTypeData ? type : kTypeOther;
}

bool IsEmptyRecord(const BMQ_RecommendPlanInfo_PRO &plan)
{
    return plan.ByteSizeLong() == 0;
}

QString PlanTitle(int n)
{
    return QStringLiteral("计划类应用（%1）个").arg(n);
}

QString DataTitle(int n)
{
    return QStringLiteral("数据类应用（%1）个").arg(n);
}

QString OtherTitle(int n)
{
    return QStringLiteral("其他应用（%1）个   ").arg(n);
}

/** A plain host name or address, nothing that would change the FTP address's meaning. */
bool IsPlainHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    if (!QHostAddress(host).isNull())
        return true;
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,62})(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,62}))*$"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

QPushButton *TitleButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(35, 38);
    button->setFlat(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QListWidget *TileList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

} // namespace

CTopManagerPlainDlg::CTopManagerPlainDlg(CRecommendPlainWidget *owner, QWidget *parent) : CBaseDlg(parent)
{
    BuildForm();
    m_pParent = owner;
    InitAllVariable();
    InitUI();
    connect(m_btnClose, &QPushButton::clicked, this, &CTopManagerPlainDlg::OnbtnClosTopManagerPlainDlg);
    connect(m_btnMin, &QPushButton::clicked, this, &CTopManagerPlainDlg::OnbtnMinTopManagerPlainDlg);
    if (m_download) {
        // The worker thread's reports come queued to the GUI thread.
        connect(m_download.get(), &FtpFileDownLoad::FtpDownLoadDataTransferProgress, this,
                &CTopManagerPlainDlg::FtpDownLoadDataTransferProgressSlot);
        connect(m_download.get(), &FtpFileDownLoad::FtpFileDownLoadFinish, this,
                &CTopManagerPlainDlg::FtpDownLoadFinishSlot);
    }
}

CTopManagerPlainDlg::~CTopManagerPlainDlg()
{
    // The downloader first: its threads are joined before any tile that knows it goes.
    if (m_download)
        m_download->disconnect(this);
    m_download.reset();
    // Tiles never scrolled into view stand in no list: they have no parent to take them.
    for (const TileMap *tiles : {&m_planTiles, &m_dataTiles, &m_otherTiles})
        for (CVipRecommendAppWidget *tile : *tiles)
            if (!tile->parentWidget())
                delete tile;
    delete m_bll;
    delete m_separator;
    m_planTiles.clear();
    m_dataTiles.clear();
    m_otherTiles.clear();
}

void CTopManagerPlainDlg::BuildForm()
{
    setObjectName(QStringLiteral("CTopManagerPlainDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(false);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widgetTop"));
    top->setAttribute(Qt::WA_StyledBackground);
    auto *topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout"));
    topRow->setSpacing(0);
    topRow->setContentsMargins(15, 1, 1, 1);
    auto *title = new QLabel(QStringLiteral("添加应用"), top);
    title->setObjectName(QStringLiteral("labeladdapp"));
    topRow->addWidget(title);
    topRow->addItem(new QSpacerItem(88, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnMin = TitleButton("pushButtonMin", top);
    m_btnClose = TitleButton("pushButtonClose", top);
    topRow->addWidget(m_btnMin);
    topRow->addWidget(m_btnClose);
    outer->addWidget(top);

    auto *shape = new QLabel(this);
    shape->setObjectName(QStringLiteral("labelshape"));
    shape->setFixedHeight(12);
    outer->addWidget(shape);

    m_content = TileList(this);
    m_content->setObjectName(QStringLiteral("listWidgetContent"));
    m_content->setMovement(QListView::Free);
    outer->addWidget(m_content);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetbottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setObjectName(QStringLiteral("verticalLayout"));
    bottomColumn->setSpacing(5);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    auto *chosenTitle = new QLabel(QStringLiteral("           已选择的应用（最多九个）"), bottom);
    chosenTitle->setObjectName(QStringLiteral("labelbottom"));
    bottomColumn->addWidget(chosenTitle);
    auto *rowHolder = new QWidget(bottom);
    rowHolder->setObjectName(QStringLiteral("widget_3"));
    rowHolder->setFixedHeight(109);
    bottomColumn->addWidget(rowHolder);
    m_bottomList = TileList(rowHolder);
    m_bottomList->setObjectName(QStringLiteral("listWidgetbottomcontent"));
    m_bottomList->setGeometry(0, 0, 781, 111);
    outer->addWidget(bottom);
}

void CTopManagerPlainDlg::InitAllVariable()
{
    m_bll = new CTopManagerPlainBll;
    m_pPerAppList = m_planList = m_dataList = m_otherList = nullptr;
    m_separator = nullptr;
    m_selectedCount = 0;
    m_pendingDownloads = 0;
    m_items.clear();
    const QString host = Utility::GetIniValue(QStringLiteral("UPDATESERVER/host"), QString()).toString();
    if (!IsPlainHost(host)) {
        qWarning().noquote()
            << "Application downloads off: UPDATESERVER/host is no plain host name or address:" << host;
        return;
    }
    // The same update server as the Flash packages, on the port given for it.
    bool portOk = false;
    const uint port =
        Utility::GetIniValue(QStringLiteral("UPDATESERVER/port"), kDefaultFtpPort).toUInt(&portOk);
    const QString authority = portOk && port > 0 && port <= 65535 && port != uint(kDefaultFtpPort)
                                  ? QStringLiteral("%1:%2").arg(host).arg(port)
                                  : host;
    m_download = std::make_unique<FtpFileDownLoad>(
        Utility::GetAppDirPath(), QStringLiteral("ftp://%1/update/ApplyTool").arg(authority));
}

void CTopManagerPlainDlg::InitUI()
{
    LoadStyleSheet(QStringLiteral(":/qss/ctopmanagerplainwidget.qss"));
    setWindowTitle(QStringLiteral("添加应用"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    setWindowIconText(QStringLiteral("添加应用"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_btnMin->setFocusPolicy(Qt::NoFocus);
    InitSelectedApplication();
    InitAllUnaddApplication();
    InitPlanAppList();
    InitUnselectedSections();
    ShowSelectedApps();
    qInfo().noquote() << QStringLiteral("Application manager: %1 chosen, %2 plans, %3 data, %4 other")
                             .arg(m_selectedTiles.size())
                             .arg(m_planTiles.size())
                             .arg(m_dataTiles.size())
                             .arg(m_otherTiles.size());
}

IPromptRunner &CTopManagerPlainDlg::Prompts() const
{
    return m_pParent ? m_pParent->Prompts() : DialogPromptRunner::Instance();
}

int CTopManagerPlainDlg::Prompt(const char *text, int kind) const
{
    return Prompts().ShowPrompt(QString::fromUtf8(kPromptTitle), QString::fromUtf8(text), kind);
}

CSelectedAppWidget *CTopManagerPlainDlg::MakeChosenTile(const BMQ_RecommendPlanInfo_PRO &plan)
{
    auto *tile = new CSelectedAppWidget(true, plan, this);
    connect(tile, &CSelectedAppWidget::SignalDeleteApplication, this,
            &CTopManagerPlainDlg::DeleteApplication);
    tile->SetAppIcon(int(plan.picture_id()));
    m_selectedTiles.insert(int(plan.planid()), tile);
    return tile;
}

CVipRecommendAppWidget *CTopManagerPlainDlg::MakeTile(const BMQ_RecommendPlanInfo_PRO &plan)
{
    // Made without parent: a tile made in the dialog would cross its whole focus chain when its list
    // takes it, which grows with every tile. Its rules come from the dialog's sheet.
    auto *tile = new CVipRecommendAppWidget(true, plan, nullptr, false);
    if (SectionOf(plan) == kTypeOther) {
        tile->SetFtpDownLoad(m_download.get());
        connect(tile, &CVipRecommendAppWidget::SignalSetDownLoadCount, this,
                &CTopManagerPlainDlg::SetDownLoadCount);
        connect(tile, &CVipRecommendAppWidget::SignalDownLoadUnavailable, this,
                &CTopManagerPlainDlg::DownLoadUnavailable);
    }
    return tile;
}

void CTopManagerPlainDlg::InitSelectedApplication()
{
    if (!m_pParent) {
        qWarning() << "InitSelectedApplication failed and m_pParent is null";
        return;
    }
    const QList<BMQ_RecommendPlanInfo_PRO> list = m_pParent->GetVipRecommendList();
    m_bll->SetOldSelectedList(list);
    m_selectedCount = list.size();
    for (const BMQ_RecommendPlanInfo_PRO &plan : list)
        MakeChosenTile(plan)->hide();
}

void CTopManagerPlainDlg::InitAllUnaddApplication()
{
    PlanMap all;
    // The main window only relays the panel's catalogue; a panel on its own answers directly.
    if (g_UiPointers.pMainWindow)
        g_UiPointers.pMainWindow->GetRecommendPlanMap(all);
    else if (m_pParent)
        m_pParent->GetAllAppMap(all);
    else {
        qWarning() << "InitAllUnaddApplication failed and pMainWindow is null";
        return;
    }
    CTopManagerPlainBll::AppMap unselected;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (IsEmptyRecord(*it) || m_selectedTiles.contains(int(it.key())))
            continue;
        unselected.insert(uint(it.key()), *it);
    }
    m_bll->SetUnselectedApps(unselected);
    for (const BMQ_RecommendPlanInfo_PRO &plan : qAsConst(unselected))
        SectionMap(SectionOf(plan)).insert(int(plan.planid()), MakeTile(plan));
}

void CTopManagerPlainDlg::InitPlanAppList()
{
    if (!m_planList)
        m_planList = TileList(this);
    auto *placeholder = new CVipRecommendAppWidget(m_pParent, CVipRecommendAppWidget::kAddPlan, false, this);
    placeholder->ResizeWidget(kTileMargin, kTileMargin);
    m_planPlaceholder = new QListWidgetItem(QString(), m_planList);
    m_planPlaceholder->setSizeHint(kItemSize);
    m_planList->setItemWidget(m_planPlaceholder, placeholder);
    m_planPlaceholder->setHidden(true);
}

void CTopManagerPlainDlg::InitUnselectedSections()
{
    m_planLabel = new QLabel(PlanTitle(m_planTiles.size()), this);
    m_planLabel->setFixedHeight(15);
    AddAppSection(m_planLabel, m_planList, m_planTiles);
    m_planPlaceholder->setHidden(!m_planTiles.isEmpty());

    m_dataLabel = new QLabel(DataTitle(m_dataTiles.size()), this);
    m_dataLabel->setFixedHeight(15);
    m_dataList = TileList(this);
    AddAppSection(m_dataLabel, m_dataList, m_dataTiles);

    m_otherLabel = new QLabel(OtherTitle(m_otherTiles.size()), this);
    m_otherLabel->setFixedHeight(15);
    m_otherList = TileList(this);
    AddAppSection(m_otherLabel, m_otherList, m_otherTiles);
}

void CTopManagerPlainDlg::AddAppSection(QLabel *title, QListWidget *list, const TileMap &tiles)
{
    auto *item = new QListWidgetItem(QString(), m_content);
    auto *container = new QWidget;
    container->setFixedSize(kSectionWidth, kSectionHeight);
    item->setSizeHint(container->size());
    auto *outer = new QVBoxLayout(container);
    outer->setContentsMargins(kSectionIndent, 0, 0, 0);
    outer->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 5, 0, 0);
    row->setSpacing(7);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(0);
    AddUseableApp(list);
    column->addStretch();
    if (m_separator)
        column->addWidget(m_separator);
    row->addWidget(title);
    row->addLayout(column);
    row->addStretch();
    outer->addLayout(row);
    if (list)
        outer->addWidget(list);
    // The section joins the dialog before its tiles join the section: a section taken in with its
    // tiles would have every tile polished again under the dialog's sheet.
    m_content->setItemWidget(item, container);
    AddApplicationModule(tiles);
}

void CTopManagerPlainDlg::AddUseableApp(QListWidget *list)
{
    if (!list) {
        qWarning() << "AddUseableApp failed and AppList is NULL.";
        return;
    }
    m_pPerAppList = list;
    // Tiles that scroll or grow into view take their place in the list then.
    list->viewport()->installEventFilter(this);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, list] { PlaceTilesInView(list); });
    // The separators of earlier sections live in their containers; the member names the last one.
    m_separator = new QLabel;
    m_separator->setObjectName(QStringLiteral("LabelLine"));
    m_separator->setFixedSize(526, 1);
    CVipRecommendAppWidget::SetupTileList(list, 0);
    list->setGridSize(kItemSize);
    list->setObjectName(QStringLiteral("PerAppList"));
}

void CTopManagerPlainDlg::AddApplicationModule(const TileMap &tiles)
{
    if (!m_pPerAppList) {
        qWarning() << "AddApplicationModule failed and m_pPerAppList is NULL";
        return;
    }
    for (auto it = tiles.constBegin(); it != tiles.constEnd(); ++it) {
        CVipRecommendAppWidget *tile = *it;
        connect(tile, &CVipRecommendAppWidget::SignalAddApplication, this,
                &CTopManagerPlainDlg::AddApplication, Qt::UniqueConnection);
        tile->ResizeWidget(kTileMargin, kTileMargin);
        m_items.insert(it.key(), AppendSectionItem(m_pPerAppList, it.key()));
    }
    PlaceTilesInView(m_pPerAppList);
}

QListWidgetItem *CTopManagerPlainDlg::AppendSectionItem(QListWidget *list, int planId)
{
    // Filled before it joins the list, so that the list hears of it once.
    auto *item = new QListWidgetItem;
    item->setSizeHint(kItemSize);
    item->setData(kPlanIdRole, planId);
    list->addItem(item);
    return item;
}

void CTopManagerPlainDlg::PlaceTile(QListWidget *list, QListWidgetItem *item, CVipRecommendAppWidget *tile)
{
    // The tile moves into the list's viewport (under the dialog's sheet) before it gets its picture
    // and before the list shows it: its picture's own sheet then costs no polish, and showing it
    // polishes every part of the tile exactly once. A picture set before the move would be
    // polished by the move and again by the showing; one set after the showing would be polished
    // again by its new sheet.
    BMQ_RecommendPlanInfo_PRO plan;
    tile->GetPlanInfo(plan);
    tile->setParent(list->viewport());
    tile->SetAppIcon(int(plan.picture_id()), true);
    list->setItemWidget(item, tile);
}

void CTopManagerPlainDlg::PlaceTilesInView(QListWidget *list)
{
    // A section of hundreds of applications shows two rows of them: a tile takes its place in the list
    // (and is polished) only when its item comes within a row of the list's view. Until then it waits
    // without parent, holding its state; the maps know it all the same.
    if (!list)
        return;
    const int type = list == m_planList    ? kTypePlan
                     : list == m_dataList  ? kTypeData
                     : list == m_otherList ? kTypeOther
                                           : -1;
    if (type < 0)
        return;
    const TileMap &tiles = SectionMap(type);
    // Before the dialog shows, the list has no geometry of its own yet: its first rows stand for its view.
    const bool shown = list->isVisible();
    const QRect band = list->viewport()->rect().adjusted(0, -kItemSize.height(), 0, kItemSize.height());
    int position = 0;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const QVariant id = item->data(kPlanIdRole);
        if (!id.isValid() || item->isHidden())
            continue;
        if (shown ? !list->visualItemRect(item).intersects(band) : position++ >= kTilesAtOpening)
            continue;
        CVipRecommendAppWidget *tile = tiles.value(id.toInt());
        if (tile && !tile->parentWidget())
            PlaceTile(list, item, tile);
    }
}

bool CTopManagerPlainDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A list lays its items out anew some time after it shows or changes size; by the time it paints
    // they stand where they are seen. The tiles then come once control is back in the event loop, not
    // in the middle of the painting.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize || type == QEvent::Paint) && !m_placePending) {
        for (QListWidget *list : {m_planList, m_dataList, m_otherList})
            if (list && watched == list->viewport()) {
                m_placePending = true;
                QTimer::singleShot(0, this, [this] {
                    m_placePending = false;
                    for (QListWidget *section : {m_planList, m_dataList, m_otherList})
                        PlaceTilesInView(section);
                });
                break;
            }
    }
    return CBaseDlg::eventFilter(watched, event);
}

void CTopManagerPlainDlg::ClearChosenRow()
{
    // The chosen tiles outlive the row's container: they wait in the dialog for the next one.
    for (CSelectedAppWidget *tile : qAsConst(m_selectedTiles)) {
        tile->hide();
        tile->setParent(this);
    }
    m_bottomList->clear();
}

void CTopManagerPlainDlg::ShowSelectedApps()
{
    ClearChosenRow();
    auto *item = new QListWidgetItem(QString(), m_bottomList);
    auto *container = new QWidget;
    container->setFixedSize(m_bottomList->size());
    item->setSizeHint(m_bottomList->size());
    auto *row = new QHBoxLayout(container);
    row->setContentsMargins(58, 0, 0, 8);
    row->setSpacing(18);
    for (CSelectedAppWidget *tile : qAsConst(m_selectedTiles)) {
        row->addWidget(tile);
        tile->show();
    }
    for (int i = m_selectedTiles.size(); i < kMaxSelected; ++i)
        row->addWidget(new CSelectedAppWidget(false, BMQ_RecommendPlanInfo_PRO(), container));
    row->addStretch();
    m_bottomList->setItemWidget(item, container);
}

QList<CSelectedAppWidget *> CTopManagerPlainDlg::RowTiles() const
{
    QList<CSelectedAppWidget *> tiles;
    if (m_bottomList->count() == 0)
        return tiles;
    const QWidget *container = m_bottomList->itemWidget(m_bottomList->item(0));
    if (!container || !container->layout())
        return tiles;
    const QLayout *row = container->layout();
    for (int i = 0; i < row->count(); ++i)
        if (auto *tile = qobject_cast<CSelectedAppWidget *>(row->itemAt(i)->widget()))
            tiles << tile;
    return tiles;
}

QList<CVipRecommendAppWidget *> CTopManagerPlainDlg::SectionTiles(int type) const
{
    QList<CVipRecommendAppWidget *> tiles;
    QListWidget *list = SectionList(type);
    if (!list)
        return tiles;
    // In list order, also the tiles not yet in view (which stand in no list).
    const TileMap &map = SectionMap(type);
    for (int i = 0; i < list->count(); ++i) {
        const QVariant id = list->item(i)->data(kPlanIdRole);
        if (CVipRecommendAppWidget *tile = id.isValid() ? map.value(id.toInt()) : nullptr)
            tiles << tile;
    }
    return tiles;
}

CTopManagerPlainDlg::TileMap &CTopManagerPlainDlg::SectionMap(int type)
{
    return const_cast<TileMap &>(qAsConst(*this).SectionMap(type));
}

const CTopManagerPlainDlg::TileMap &CTopManagerPlainDlg::SectionMap(int type) const
{
    if (type == kTypePlan)
        return m_planTiles;
    if (type == kTypeData)
        return m_dataTiles;
    return m_otherTiles;
}

QListWidget *CTopManagerPlainDlg::SectionList(int type) const
{
    if (type == kTypePlan)
        return m_planList;
    if (type == kTypeData)
        return m_dataList;
    return m_otherList;
}

void CTopManagerPlainDlg::UpdateAppCount(int type)
{
    switch (type) {
    case kTypePlan: {
        if (!m_planList || !m_planLabel || !m_planPlaceholder)
            return;
        const int n = m_planList->count() - 1;
        m_planLabel->setText(PlanTitle(n));
        m_planPlaceholder->setHidden(n > 0);
        break;
    }
    case kTypeData:
        if (m_dataList && m_dataLabel)
            m_dataLabel->setText(DataTitle(m_dataList->count()));
        break;
    case kTypeOther:
        if (m_otherList && m_otherLabel)
            m_otherLabel->setText(OtherTitle(m_otherList->count()));
        break;
    default:
        break;
    }
}

void CTopManagerPlainDlg::AddApplication(BMQ_RecommendPlanInfo_PRO plan)
{
    const int id = int(plan.planid());
    if (m_selectedCount >= kMaxSelected) {
        Prompt(kFullText, 7);
        // A tool fetched for a full row stays in its section, ready to be added later.
        if (CVipRecommendAppWidget *tile = m_otherTiles.value(id))
            tile->AddButton()->setEnabled(true);
        return;
    }
    switch (SectionOf(plan)) {
    case kTypePlan:
        RemovePlanAppFromList(id);
        break;
    case kTypeData:
        RemoveDataAppFromList(id);
        break;
    default:
        RemoveOtherAppFromList(id);
        break;
    }
    ClearChosenRow();
    m_selectedCount = qMin(m_selectedCount + 1, kMaxSelected);
    AddApplicationgToSelectedList(plan);
}

void CTopManagerPlainDlg::AddApplicationgToSelectedList(const BMQ_RecommendPlanInfo_PRO &plan)
{
    if (IsEmptyRecord(plan)) {
        qWarning() << "AddApplicationgToSelectedList failed and AppInfo is NULL";
        return;
    }
    if (CSelectedAppWidget *old = m_selectedTiles.take(int(plan.planid())))
        old->deleteLater();
    MakeChosenTile(plan);
    ShowSelectedApps();
}

void CTopManagerPlainDlg::RemovePlanAppFromList(int planId)
{
    RemoveAppFromList(planId, m_planTiles, kTypePlan);
}

void CTopManagerPlainDlg::RemoveDataAppFromList(int planId)
{
    RemoveAppFromList(planId, m_dataTiles, kTypeData);
}

void CTopManagerPlainDlg::RemoveOtherAppFromList(int planId)
{
    RemoveAppFromList(planId, m_otherTiles, kTypeOther);
}

void CTopManagerPlainDlg::RemoveAppFromList(int planId, TileMap &tiles, int type)
{
    QListWidgetItem *item = m_items.value(planId);
    if (!item)
        return;
    // The tile may be the sender of the add that brought us here: it goes once its signal has returned.
    // It may also never have come into view, and so stand in no list.
    if (CVipRecommendAppWidget *tile = tiles.take(planId)) {
        tile->hide();
        tile->deleteLater();
    }
    QListWidget *list = item->listWidget();
    if (list)
        list->removeItemWidget(item);
    delete item;
    m_items.remove(planId);
    UpdateAppCount(type);
    // The items behind it moved up: one may have come into view.
    PlaceTilesInView(list);
}

void CTopManagerPlainDlg::DeleteApplication(BMQ_RecommendPlanInfo_PRO plan)
{
    if (Prompt(kDeleteText, 4) != 1)
        return;
    // The prompt ran its own loop: the tile may have gone meanwhile.
    if (!m_selectedTiles.contains(int(plan.planid())))
        return;
    UpdateUnselectedAppList(plan);
    DeleteApplicationFromSelectedlist(plan);
    --m_selectedCount;
}

void CTopManagerPlainDlg::UpdateUnselectedAppList(const BMQ_RecommendPlanInfo_PRO &plan)
{
    if (IsEmptyRecord(plan)) {
        qWarning() << "UpdateUnselectedAppList failed and ApplicationgInfo is NULL";
        return;
    }
    const int type = SectionOf(plan);
    QListWidget *list = SectionList(type);
    if (!list)
        return;
    const int id = int(plan.planid());
    CVipRecommendAppWidget *tile = MakeTile(plan);
    tile->ResizeWidget(kTileMargin, kTileMargin);
    connect(tile, &CVipRecommendAppWidget::SignalAddApplication, this, &CTopManagerPlainDlg::AddApplication);
    m_items.insert(id, AppendSectionItem(list, id));
    SectionMap(type).insert(id, tile);
    list->setSpacing(0);
    PlaceTilesInView(list);
}

void CTopManagerPlainDlg::DeleteApplicationFromSelectedlist(const BMQ_RecommendPlanInfo_PRO &plan)
{
    if (IsEmptyRecord(plan)) {
        qWarning() << "DeleteApplicationFromSelectedlist failed and AppInfo is NULL";
        return;
    }
    if (CSelectedAppWidget *tile = m_selectedTiles.take(int(plan.planid()))) {
        // The tile may be the sender of the delete: it goes once its signal has returned.
        tile->hide();
        tile->setParent(this);
        tile->deleteLater();
    }
    ShowSelectedApps();
    UpdateAppCount(SectionOf(plan));
}

void CTopManagerPlainDlg::SetDownLoadCount()
{
    ++m_pendingDownloads;
}

void CTopManagerPlainDlg::FtpDownLoadDataTransferProgressSlot(int fileId, qint64 done, qint64 total)
{
    CVipRecommendAppWidget *tile = m_otherTiles.value(fileId);
    if (!tile)
        return;
    tile->SetDownLoadProgress(fileId, done, total);
    tile->SetProgressVisible(true);
}

void CTopManagerPlainDlg::FtpDownLoadFinishSlot(int fileId, bool ok)
{
    --m_pendingDownloads;
    CVipRecommendAppWidget *tile = m_otherTiles.value(fileId);
    if (!tile) {
        qWarning() << "FtpDownLoadFinishSlot failed and pWidget is NULL";
        return;
    }
    if (ok) {
        qInfo().noquote() << "Application download finished:" << fileId << "pending" << m_pendingDownloads;
        tile->DownLoadFinished();
        return;
    }
    qInfo().noquote() << "Application download failed:" << fileId << "pending" << m_pendingDownloads;
    Prompt(kFailedText, 2);
    // The prompt ran its own loop; look the tile up again.
    if (CVipRecommendAppWidget *still = m_otherTiles.value(fileId))
        still->DownLoadFailed();
    else
        qWarning() << "FtpDownLoadFinishSlot failed and pWidget is NULL";
}

void CTopManagerPlainDlg::DownLoadUnavailable(int fileId)
{
    ++m_pendingDownloads;
    FtpDownLoadFinishSlot(fileId, false);
}

void CTopManagerPlainDlg::OnbtnClosTopManagerPlainDlg()
{
    if (m_pendingDownloads > 0 && Prompt(kCloseText, 1) != 1)
        return;
    hide();
    QList<BMQ_RecommendPlanInfo_PRO> chosen;
    for (const CSelectedAppWidget *tile : qAsConst(m_selectedTiles))
        chosen << tile->GetAppInfo();
    m_bll->SetNewSelectedList(chosen);
    const QList<BMQ_RecommendPlanInfo_PRO> changes = m_bll->GetChangedList();
    qInfo().noquote() << "Application manager closed:" << chosen.size() << "chosen," << changes.size()
                      << "changes";
    if (m_pParent) {
        const ZqRoomBaseInfo &info = m_pParent->RoomInfo();
        // Refused (and logged) by the builder when the change list is too long.
        CBuildMsgToSever::BuildSetRoomRecommandVipAppsReq(kModule, quint32(info.GetRoomId()),
                                                          info.GetUserZqId(), changes);
        m_pParent->SetVipRecommendList(chosen);
    }
    emit ManagerPlainDlgClosed();
}

void CTopManagerPlainDlg::OnbtnMinTopManagerPlainDlg()
{
    showMinimized();
}

void CTopManagerPlainDlg::ShowNewCreatePlan(const PlanMap &plans)
{
    if (!m_pParent)
        return;
    m_pPerAppList = m_planList;
    TileMap fresh;
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const int id = int(it.key());
        if (int(it->type()) != kTypePlan || m_selectedTiles.contains(id) || m_planTiles.contains(id))
            continue;
        CVipRecommendAppWidget *tile = MakeTile(*it);
        fresh.insert(id, tile);
        m_planTiles.insert(id, tile);
    }
    AddApplicationModule(fresh);
    if (!m_planList || !m_planPlaceholder) {
        qWarning() << "Show new plan failed!";
        return;
    }
    m_planPlaceholder->setHidden(!m_planTiles.isEmpty());
    UpdateAppCount(kTypePlan);
}

void CTopManagerPlainDlg::RemoveDeletedPlans(const PlanMap &plans)
{
    const auto chosen = m_selectedTiles;
    for (const CSelectedAppWidget *tile : chosen) {
        const BMQ_RecommendPlanInfo_PRO plan = tile->GetAppInfo();
        if (int(plan.type()) != kTypePlan || plans.contains(plan.planid()))
            continue;
        DeleteApplicationFromSelectedlist(plan);
        --m_selectedCount;
    }
}

void CTopManagerPlainDlg::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close: only the close button saves and closes.
    event->accept();
}

void CTopManagerPlainDlg::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
