#include "cbottomplainmanagerdlg.h"

#include "crecommendplainwidget.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/zqroombaseinfo.h"

#include "utility.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

bool IsWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

/** The site's page: its own navigations stay on http and https. */
class PlanWebPage : public QWebPage
{
public:
    using QWebPage::QWebPage;

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                 NavigationType type) override
    {
        // The form's own empty page, shown until (or instead of) the plan page.
        if (request.url() == QUrl(QStringLiteral("about:blank")))
            return QWebPage::acceptNavigationRequest(frame, request, type);
        if (!IsWebScheme(request.url())) {
            qWarning().noquote() << "Plan page: navigation refused, scheme" << request.url().scheme();
            return false;
        }
        return QWebPage::acceptNavigationRequest(frame, request, type);
    }
};

QPushButton *TitleButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(35, 38);
    return button;
}

} // namespace

CBottomPlainManagerDlg::CBottomPlainManagerDlg(QWidget *parent, ZqRoomBaseInfo *info)
    : CBaseDlg(parent), m_info(info)
{
    if (!m_info) {
        if (g_UiPointers.pMainWindow)
            m_info = &g_UiPointers.pMainWindow->RoomRecord();
        else if (g_UiPointers.pRecommendPlainWidget)
            m_info = &g_UiPointers.pRecommendPlainWidget->RoomInfo();
    }
    BuildForm();
    InitUI();
    connect(m_btnMin, &QPushButton::clicked, this, &CBottomPlainManagerDlg::showMinDlg);
    connect(m_btnExit, &QPushButton::clicked, this, &CBottomPlainManagerDlg::ExitDlg);
    connect(m_webView, &QWebView::loadFinished, this, &CBottomPlainManagerDlg::closeLoadGif);
}

CBottomPlainManagerDlg::~CBottomPlainManagerDlg()
{
    disconnect(m_btnMin, nullptr, this, nullptr);
    disconnect(m_btnExit, nullptr, this, nullptr);
    disconnect(m_webView, nullptr, this, nullptr);
}

void CBottomPlainManagerDlg::BuildForm()
{
    setObjectName(QStringLiteral("CBottomPlainManagerDlg"));
    resize(907, 712);
    setWindowTitle(QStringLiteral("Dialog"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("HLayoutTopWid"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(38);
    auto *top = new QHBoxLayout(m_titleBar);
    top->setObjectName(QStringLiteral("HLayoutTop"));
    top->setSpacing(0);
    top->setContentsMargins(15, 0, 0, 0);
    m_title = new QLabel(QStringLiteral("计划管理"), m_titleBar);
    m_title->setObjectName(QStringLiteral("labLotteryPlan"));
    top->addWidget(m_title);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnMin = TitleButton("btnMin", m_titleBar);
    m_btnExit = TitleButton("btnExit", m_titleBar);
    top->addWidget(m_btnMin);
    top->addWidget(m_btnExit);
    outer->addWidget(m_titleBar);

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("VLayoutMiddleWid"));
    m_middle->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_middle);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 1, 1, 1);
    m_color = new QLabel(m_middle);
    m_color->setObjectName(QStringLiteral("labColor"));
    m_color->setFixedHeight(12);
    column->addWidget(m_color);
    m_webView = new QWebView(m_middle);
    m_webView->setObjectName(QStringLiteral("webViewForLotteryPlan"));
    m_webView->setPage(new PlanWebPage(m_webView));
    m_webView->setUrl(QUrl(QStringLiteral("about:blank")));
    column->addWidget(m_webView);
    grid->addWidget(m_middle, 0, 0);

    m_loading = new QLabel(this);
    m_loading->setStyleSheet(QStringLiteral("Background-color:rgba(255, 255, 255, 255);"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_movie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"), QByteArray(), m_loading);
    m_movie->setCacheMode(QMovie::CacheAll);
    m_loading->setMovie(m_movie);
    grid->addWidget(m_loading, 0, 0);
    outer->addLayout(grid);
}

void CBottomPlainManagerDlg::InitUI()
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("计划管理"));
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    LoadStyleSheet(QStringLiteral(":/qss/bottomplainmanagerdlg.qss"));
    setContentsMargins(1, 1, 1, 1);

    QWebSettings *settings = m_webView->settings();
    // The site's own scripts run; nothing else of the machine is reachable from the page.
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    LoadPlanPage();
}

QString CBottomPlainManagerDlg::ParameterText(int roomId, const QString &zqId, const QString &nick)
{
    return QString::fromLatin1(kTemplate).arg(QString::number(roomId), zqId, nick);
}

QString CBottomPlainManagerDlg::BuildPlanUrl(const QString &base, int roomId, const QString &zqId,
                                             const QString &nick, const QByteArray &key)
{
    const QString params = ParameterText(roomId, zqId, nick);
    const QByteArray signature =
        QCryptographicHash::hash(Utility::ToGbk(params) + key, QCryptographicHash::Md5).toHex().toUpper();
    // Encoded from the text itself, so the site reads exactly the parameters that were signed.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(params));
    QString url = base;
    url.replace(QLatin1String(kTemplate), QLatin1String(kPlaceholder), Qt::CaseSensitive);
    url.replace(QLatin1String(kPlaceholder), encoded, Qt::CaseSensitive);
    return url + QString::fromLatin1(signature);
}

bool CBottomPlainManagerDlg::IsLoadableUrl(const QString &url)
{
    return IsWebScheme(QUrl(url, QUrl::StrictMode));
}

QByteArray CBottomPlainManagerDlg::SignKey()
{
    const QSettings ini(Utility::GetBrimleIniPath(), QSettings::IniFormat);
    return ini.value(QLatin1String(kSignKeyKey), QString::fromLatin1(kDefaultSignKey)).toString().toUtf8();
}

void CBottomPlainManagerDlg::LoadPlanPage()
{
    const QString base = Utility::GetPlanUrl();
    const int roomId = m_info ? m_info->GetRoomId() : 0;
    const QString zqId = m_info ? m_info->GetUserZqId() : QString();
    const QString nick = m_info ? m_info->GetUserNickName() : QString();
    const QString url = BuildPlanUrl(base, roomId, zqId, nick, SignKey());
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setAcceptDrops(false);
    if (!IsLoadableUrl(url)) {
        qWarning().noquote() << "Plan page not loaded: CREATE/PlanUrl is no http or https address (scheme"
                             << QUrl(base).scheme() << ")";
        m_loading->hide();
        return;
    }
    m_url = url;
    m_loading->raise();
    m_loading->show();
    m_movie->start();
    m_webView->load(QUrl(url, QUrl::StrictMode));
}

void CBottomPlainManagerDlg::showMinDlg()
{
    showMinimized();
}

void CBottomPlainManagerDlg::ExitDlg()
{
    if (g_UiPointers.pMainWindow)
        g_UiPointers.pMainWindow->NotifyPlanDlgExit();
    close();
}

void CBottomPlainManagerDlg::closeLoadGif(bool ok)
{
    Q_UNUSED(ok)
    m_movie->stop();
    m_loading->hide();
}

void CBottomPlainManagerDlg::ReloadPage()
{
    m_webView->reload();
}

void CBottomPlainManagerDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(QStringLiteral("#2e81c1")), 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(QColor(QStringLiteral("#2e81c1")));
    painter.drawRoundedRect(rect(), 4, 4);
}
