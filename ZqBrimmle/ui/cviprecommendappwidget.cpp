#include "cviprecommendappwidget.h"

#include "cbottomplainmanagerdlg.h"
#include "crecommendplainwidget.h"
#include "cviprecommendappbll.h"
#include "ipromptrunner.h"
#include "mainwindow.h"
#include "promptguard.h"
#include "tilename.h"
#include "uipointers.h"

#include "core/ftpfiledownload.h"
#include "core/zqroombaseinfo.h"

#include "platformname.h"
#include "utility.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const kTileStyle = ":/qss/cvipreconmmendappwidget.qss";
const char *const kNameNormal = "QLabel{color:#546677;font: 12px \"宋体\";}";
const char *const kNameHover = "QLabel{color:#1d92eb;font: 12px \"宋体\";}";
const char *const kNameDark = "QLabel{color:#292929;font: 12px \"宋体\";}";
const char *const kAddHover = "QPushButton{color:#1d92eb;font: 12px \"宋体\";}";

QString ButtonPicture(const QString &url)
{
    return QStringLiteral("QPushButton{border-image:url(%1);}").arg(url);
}

QString AreaPicture(const char *picture)
{
    return QStringLiteral("QWidget{border-image:url(:/image/RecommendPlain/%1);}")
        .arg(QLatin1String(picture));
}

// The base picture of a kind, or an empty name.
QString BasePicture(int kind)
{
    switch (kind) {
    case CVipRecommendAppWidget::kPlan:
        return QStringLiteral("PlanApp.png");
    case CVipRecommendAppWidget::kData:
        return QStringLiteral("DataApp.png");
    case CVipRecommendAppWidget::kTool:
        return QStringLiteral("OtherApp.png");
    case CVipRecommendAppWidget::kAddPlan:
        return QStringLiteral("AddAppPic01.png");
    default:
        return QString();
    }
}

int FallbackPicture(int kind)
{
    switch (kind) {
    case CVipRecommendAppWidget::kPlan:
        return 3;
    case CVipRecommendAppWidget::kData:
        return 20;
    case CVipRecommendAppWidget::kTool:
        return 30;
    default:
        return -1;
    }
}

QString IconPath(int pictureId)
{
    return Utility::GetAppDirPath() + QStringLiteral("/images/ApplicationIcon/%1.png").arg(pictureId);
}

} // namespace

CVipRecommendAppWidget::CVipRecommendAppWidget(bool manage, const BMQ_RecommendPlanInfo_PRO &plan,
                                               QWidget *parent, bool ownStyle)
    : CBaseWidget(parent), m_plan(plan), m_ownStyle(ownStyle), m_manage(manage)
{
    InitAllVariable();
    InitUI();
}

CVipRecommendAppWidget::CVipRecommendAppWidget(QWidget *owner, int kind, bool manage, QWidget *parent)
    : CBaseWidget(parent), m_kind(kind), m_manage(manage), m_owner(owner)
{
    InitAllVariable();
    InitUI();
}

CVipRecommendAppWidget::~CVipRecommendAppWidget()
{
    delete m_bll;
}

void CVipRecommendAppWidget::InitAllVariable()
{
    m_layout = new QVBoxLayout(this);
    m_bll = new CVipRecommendAppBll(this);
    if (m_plan.ByteSizeLong() != 0) {
        m_kind = int(m_plan.type());
        m_bll->SetPlanInfo(m_plan);
    }
}

void CVipRecommendAppWidget::InitUI()
{
    setFixedSize(kTileWidth, kTileHeight);
    if (m_ownStyle)
        LoadStyleSheet(QString::fromLatin1(kTileStyle));

    m_widgetNoApp = new QWidget(this);
    m_widgetNoApp->setObjectName(QStringLiteral("widgetNoApp"));
    m_widgetNoApp->setFixedSize(kTileWidth, kTileWidth);
    m_btnPic = new QPushButton(m_widgetNoApp);
    m_btnPic->setFixedSize(kTileWidth, kTileWidth);
    m_btnPic->setFocusPolicy(Qt::NoFocus);
    m_btnPic->setEnabled(!m_manage);
    m_btnAdd = new QPushButton(QStringLiteral("添加"), this);
    m_btnAdd->setObjectName(QStringLiteral("BottomAddBtn"));
    m_btnAdd->setFlat(true);
    m_btnAdd->setFocusPolicy(Qt::NoFocus);
    m_labName = new QLabel(this);
    m_labName->setTextFormat(Qt::PlainText);

    QString name = QString::fromStdString(m_plan.planname());
    if (m_kind == kAddPlan)
        name = QStringLiteral("添加计划");
    SetNameText(name);

    const QString base = m_ownStyle ? BasePicture(m_kind) : QString();
    if (!base.isEmpty())
        m_btnPic->setStyleSheet(ButtonPicture(QStringLiteral(":/image/RecommendPlain/") + base));
    m_labProgress = new QLabel(m_btnPic);
    m_labProgress->setObjectName(QStringLiteral("ProcessLabel"));
    m_labProgress->setGeometry(m_btnPic->rect());
    m_labProgress->setAlignment(Qt::AlignCenter);
    m_labProgress->hide();
    m_picLayout = new QHBoxLayout(m_widgetNoApp);
    m_picLayout->setSpacing(0);
    m_picLayout->setContentsMargins(0, 0, 0, 0);
    m_picLayout->addWidget(m_btnPic);
    m_btnAdd->hide();
    m_layout->setSpacing(8);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_widgetNoApp);
    m_layout->addWidget(m_labName);
    m_layout->addWidget(m_btnAdd);

    connect(m_btnPic, &QPushButton::clicked, this, &CVipRecommendAppWidget::OnBtnApp);
    connect(m_btnAdd, &QPushButton::clicked, this, &CVipRecommendAppWidget::OnBottomAddApp);
}

void CVipRecommendAppWidget::SetNameText(const QString &name)
{
    SetTileName(m_labName, name);
}

void CVipRecommendAppWidget::SetAppIcon(int pictureId, bool flag)
{
    m_picSet = true;
    m_picFlag = flag;
    if (!flag)
        m_labName->setStyleSheet(QString::fromUtf8(kNameNormal));
    QString path = IconPath(pictureId);
    if (!QFile::exists(path)) {
        const int fallback = FallbackPicture(m_kind);
        if (fallback >= 0) {
            path = IconPath(fallback);
            m_plan.set_picture_id(quint32(fallback));
            if (m_bll)
                m_bll->SetPlanInfo(m_plan);
        }
    }
    m_btnPic->setStyleSheet(ButtonPicture(path));
}

void CVipRecommendAppWidget::ResizeWidget(int w, int h)
{
    if (!m_layout) {
        qWarning() << "ResizeWidget and m_pEntireVlayout is NULL!";
        return;
    }
    m_layout->setContentsMargins(w / 2, h / 2, w / 2, h / 2);
    setFixedSize(w + kTileWidth, h + kTileHeight);
}

void CVipRecommendAppWidget::GetPlanInfo(BMQ_RecommendPlanInfo_PRO &plan) const
{
    if (m_bll)
        m_bll->GetPlanInfo(plan);
}

void CVipRecommendAppWidget::GetPlanId(int &planId) const
{
    if (m_bll)
        planId = int(m_bll->PlanInfo().planid());
}

void CVipRecommendAppWidget::SetDownLoadProgress(int fileId, qint64 done, qint64 total)
{
    Q_UNUSED(fileId)
    if (total == 0 || !m_labProgress)
        return;
    const quint32 whole = quint32(done);
    const quint32 all = quint32(total);
    if (all == 0)
        return;
    m_labProgress->setText(QStringLiteral("%1%").arg(quint64(whole) * 100 / all));
}

void CVipRecommendAppWidget::SetProgressVisible(bool visible)
{
    if (m_labProgress)
        m_labProgress->setVisible(visible);
}

void CVipRecommendAppWidget::DownLoadFinished()
{
    if (m_labProgress)
        m_labProgress->hide();
    // The receiver may delete the tile: nothing of it is touched after the signal.
    emit SignalAddApplication(m_plan);
}

void CVipRecommendAppWidget::DownLoadFailed()
{
    if (m_labProgress)
        m_labProgress->hide();
    if (m_btnAdd)
        m_btnAdd->setEnabled(true);
}

void CVipRecommendAppWidget::SetupTileList(QListWidget *list, int spacing)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Snap);
    list->setDragEnabled(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSpacing(spacing);
}

bool CVipRecommendAppWidget::IsDownloadTool(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    static const char *const kShipped[] = {"Sievo.exe", "Doblix.exe", "Nolvex.exe", "Mervix.exe"};
    const QString mapped = PlatformName::ProgramFileName(fileName);
    for (const char *shipped : kShipped) {
        const QString name = QString::fromLatin1(shipped);
        if (fileName == name || mapped == PlatformName::ProgramFileName(name))
            return false;
    }
    return true;
}

void CVipRecommendAppWidget::OnBtnApp()
{
    // Each kind may run a prompt or a dialog, in whose loop a new list may drop this tile.
    const PromptGuard busy(this);
    switch (m_kind) {
    case kPlan:
        ExecPlanWeb();
        break;
    case kData:
        ShowLotterryDlg();
        break;
    case kTool:
        StartToolApp();
        break;
    case kAddPlan:
        if (m_owner) {
            CBottomPlainManagerDlg dialog;
            CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
            if (panel)
                panel->Prompts().RunDialog(dialog);
            else
                DialogPromptRunner::Instance().RunDialog(dialog);
        }
        break;
    default:
        break;
    }
}

void CVipRecommendAppWidget::ExecPlanWeb()
{
    if (!m_clickAllowed)
        return;
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    if (!panel) {
        qWarning() << "ExecPlanWeb: no recommendation panel, nothing starts";
        return;
    }
    const QString path = PlatformName::ProgramPath(Utility::GetAppDirPath(), QStringLiteral("Ostrin.exe"));
    if (!QFile::exists(path)) {
        Prompt("打开计划失败！");
        qWarning() << "Opend application failed and strAppName is NULL";
        return;
    }
    const ZqRoomBaseInfo &info = panel->RoomInfo();
    const QStringList args{QString::fromStdString(m_plan.planname()),
                           Utility::GetShowPlanUrl().arg(QString::number(m_plan.planid()),
                                                         QString::number(info.GetRoomId()), QString()),
                           info.GetUserZqId(), QString::number(m_plan.picture_id())};
    if (m_bll && !m_bll->IsPlanOpen(QString::fromStdString(m_plan.planname())))
        StartProcess(path, args);
    m_clickAllowed = false;
    QTimer::singleShot(kClickSpaceMs, this, &CVipRecommendAppWidget::setMsgSpace);
}

void CVipRecommendAppWidget::ShowLotterryDlg()
{
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    if (!panel) {
        qWarning() << "ShowLotterryDlg: no recommendation panel, nothing starts";
        return;
    }
    const QStringList args{panel->RoomInfo().GetUserZqId()};
    if (!m_bll) {
        qWarning() << "ShowLotterryDlg failed and m_pBllChild is NULL!";
        return;
    }
    QString program;
    if (m_plan.planid() == 30)
        program = QStringLiteral("Nolvex.exe");
    else if (m_plan.planid() == 31)
        program = QStringLiteral("Mervix.exe");
    else
        return;
    int count = 0;
    m_bll->JustProgressConut(count, program);
    if (count > 0)
        return;
    const QString path = PlatformName::ProgramPath(Utility::GetAppDirPath(), program);
    if (!QFile::exists(path)) {
        Prompt("找不到本地文件！");
        return;
    }
    StartProcess(path, args);
}

void CVipRecommendAppWidget::StartToolApp()
{
    const QString name = RecommendAppUrl(kTool, int(m_plan.planid()));
    if (name.isEmpty()) {
        Prompt("打开应用失败！");
        qWarning() << "Opend application failed and strAppName is NULL";
        return;
    }
    const QString path = CVipRecommendAppBll::ProgramPathInFolder(name);
    if (path.isEmpty()) {
        Prompt("打开应用失败！");
        return;
    }
    if (!QFile::exists(path)) {
        Prompt("找不到本地文件！");
        qWarning().noquote() << "Tool path is " << path << "and ID = " << m_plan.planid();
        return;
    }
    if (!QFileInfo(path).isExecutable()) {
        // A fetched tool may run only once its checksum was checked; until then it cannot start.
        qWarning().noquote() << "Tool cannot start, it may not be run:" << path;
        Prompt("打开应用失败！");
        return;
    }
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    if (!panel) {
        qWarning() << "StartToolApp: no recommendation panel, nothing starts";
        return;
    }
    StartProcess(path, QStringList{panel->RoomInfo().GetUserZqId()});
}

bool CVipRecommendAppWidget::StartProcess(const QString &path, const QStringList &args)
{
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    if (!panel) {
        qWarning().noquote() << "StartProcess: no recommendation panel," << path << "not started";
        return false;
    }
    return panel->StartChildProcess(path, args);
}

void CVipRecommendAppWidget::Prompt(const char *text)
{
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    IPromptRunner &prompts = panel ? panel->Prompts() : DialogPromptRunner::Instance();
    prompts.ShowPrompt(QString::fromUtf8(kPromptTitle), QString::fromUtf8(text), kPromptKind);
}

QString CVipRecommendAppWidget::RecommendAppUrl(int kind, int id)
{
    if (g_UiPointers.pMainWindow)
        return g_UiPointers.pMainWindow->GetRecommendAppInfo(kind, id);
    CRecommendPlainWidget *panel = g_UiPointers.pRecommendPlainWidget;
    return panel ? panel->GetAppUrl(kind, id) : QString();
}

void CVipRecommendAppWidget::OnBottomAddApp()
{
    const QString name = RecommendAppUrl(m_kind, int(m_plan.planid()));
    const bool plain = CVipRecommendAppBll::IsPlainRelativeName(name);
    const QString local = plain ? PlatformName::ProgramPath(Utility::GetAppDirPath(), name) : QString();
    const bool needsDownload = m_kind == kTool && IsDownloadTool(name) && !QFile::exists(local);
    if (!needsDownload) {
        emit SignalAddApplication(m_plan);
        return;
    }
    if (!plain) {
        qWarning().noquote()
            << "OnBottomAddApp: tool name refused, not a plain name inside the program folder:" << name;
        return;
    }
    if (!m_ftp) {
        // Without a downloader the package cannot come: the manager reports the failure at once.
        qWarning().noquote() << "OnBottomAddApp: no downloader for" << name;
        emit SignalDownLoadUnavailable(int(m_plan.planid()));
        return;
    }
    if (!m_labProgress)
        return;
    m_ftp->AddDownloadFile(int(m_plan.planid()), name, QString::fromStdString(m_plan.picture_md5()));
    if (m_btnPic) {
        m_labProgress->setText(QStringLiteral("0%"));
        m_labProgress->setVisible(true);
        m_btnAdd->setEnabled(false);
    }
    emit SignalSetDownLoadCount();
}

void CVipRecommendAppWidget::setMsgSpace()
{
    m_clickAllowed = true;
}

void CVipRecommendAppWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CVipRecommendAppWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CVipRecommendAppWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CVipRecommendAppWidget::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void CVipRecommendAppWidget::enterEvent(QEvent *event)
{
    if (m_kind == kAddPlan)
        m_btnPic->setStyleSheet(ButtonPicture(QStringLiteral(":/image/RecommendPlain/AddAppPic02.png")));
    else
        m_widgetNoApp->setStyleSheet(AreaPicture("BackGroundPic01.png"));
    if (m_manage) {
        m_btnAdd->setStyleSheet(QString::fromUtf8(kAddHover));
        m_btnAdd->setFixedHeight(55);
        m_btnAdd->show();
        m_labName->hide();
    } else {
        m_labName->setStyleSheet(QString::fromUtf8(kNameHover));
    }
    QWidget::enterEvent(event);
}

void CVipRecommendAppWidget::leaveEvent(QEvent *event)
{
    if (m_kind == kAddPlan)
        m_btnPic->setStyleSheet(ButtonPicture(QStringLiteral(":/image/RecommendPlain/AddAppPic01.png")));
    else
        m_widgetNoApp->setStyleSheet(AreaPicture("BackGroundPic02.png"));
    if (m_manage) {
        m_btnAdd->hide();
        m_labName->show();
    } else {
        m_labName->setStyleSheet(QString::fromUtf8(m_picSet && !m_picFlag ? kNameNormal : kNameDark));
    }
    QWidget::leaveEvent(event);
}

void CVipRecommendAppWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
