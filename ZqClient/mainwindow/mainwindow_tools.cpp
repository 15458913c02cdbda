// The tool programs, lottery windows, web login and the first-room tab the main window opens.
#include "mainwindow.h"

#include "BaseClass/platformname.h"
#include "BaseClass/utility.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "LotteryWindows/lotterydialog.h"
#include "LotteryWindows/lotterymanagedlg.h"
#include "lottery/lotterytickettree.h"
#include "mainwindow/tabpagewidget.h"
#include "platform/desktop/idesktopplatform.h"
#include "rooms/myfirstroomtab.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <utility>

namespace {

const char kComingSoon[] = "该功能即将上线，敬请期待！";
const char kPageNotOpened[] = "无法打开个人资料页面，请稍后再试！";

const UserBascInfo *ToolsUser()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

void RaiseWindow(QWidget *window)
{
    if (window->isMinimized())
        window->showFullScreen();
    window->activateWindow();
    window->setFocus();
    window->raise();
    window->showNormal();
}

} // namespace

// ---- Wiring -------------------------------------------------------------------------

void MainWindow::InitToolLinks()
{
    m_webLoginTimeout.setSingleShot(true);
    connect(&m_webLoginTimeout, &QTimer::timeout, this, [this]() {
        if (m_webReply)
            m_webReply->abort(); // finishedReply reports it
    });
    for (QPushButton *button : m_toolButtons) {
        const QString name = button->objectName();
        if (name == QLatin1String("pushButtonKillNum"))
            connect(button, &QPushButton::clicked, this, &MainWindow::on_btnkillNum_clicked);
        else if (name == QLatin1String("pushButtonMultiple"))
            connect(button, &QPushButton::clicked, this, &MainWindow::on_btnmoreIn_clicked);
        else if (name == QLatin1String("pushButtonHistoryNum"))
            connect(button, &QPushButton::clicked, this, &MainWindow::on_btnhistoryNum_clicked);
        else if (name == QLatin1String("pushButtonPowerNum"))
            connect(button, &QPushButton::clicked, this, &MainWindow::OnBtnWinCheck);
    }
    connect(m_actSysSetting, &QAction::triggered, this, &MainWindow::sysSeting);
    connect(m_actFeedback, &QAction::triggered, this, &MainWindow::QFeedBack);
    connect(m_actModifyInfo, &QAction::triggered, this, &MainWindow::alterOwnData);
}

void MainWindow::DestroyTools()
{
    if (m_webReply) {
        m_webReply->disconnect(this);
        m_webReply->abort();
        m_webReply->deleteLater();
        m_webReply = nullptr;
    }
    m_webLoginTimeout.stop();
    // Both tool programs end with the window; a program that ignores the
    // request to end is killed after a bounded wait.
    for (QProcess **process : {&m_sievoProcess, &m_doblixProcess}) {
        if (!*process)
            continue;
        if ((*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(m_toolsTiming.toolExitWaitMs)) {
                (*process)->kill();
                (*process)->waitForFinished(m_toolsTiming.toolExitWaitMs);
            }
        }
        delete *process;
        *process = nullptr;
    }
    // No event loop may follow the window's end: these go at once.
    delete std::exchange(m_historyChooser, nullptr);
    delete std::exchange(m_trendChooser, nullptr);
    delete std::exchange(m_trendPage, nullptr);
    delete std::exchange(m_historyPage, nullptr);
}

// ---- Tool programs ------------------------------------------------------------------

void MainWindow::on_btnkillNum_clicked()
{
    StartToolProgram(m_sievoProcess, QStringLiteral("Sievo.exe"));
}

void MainWindow::on_btnmoreIn_clicked()
{
    StartToolProgram(m_doblixProcess, QStringLiteral("Doblix.exe"));
}

void MainWindow::StartToolProgram(QProcess *&process, const QString &windowsName)
{
    const QString path = PlatformName::ProgramPath(Utility::GetAppDirPath(), windowsName);
    if (!QFileInfo(path).isFile()) {
        m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
        return;
    }
    if (!process)
        process = new QProcess(this);
    if (process->state() != QProcess::NotRunning) {
        qInfo().noquote() << QStringLiteral("%1 runs already").arg(windowsName);
        return;
    }
    // Neither program reads the password, and every local user can read an
    // argument list: the second argument stays empty.
    process->start(path, {LoginUserConfig::CurrentAccountId(), QString()}, QIODevice::ReadWrite);
}

// ---- Lottery windows ----------------------------------------------------------------

void MainWindow::on_btnhistoryNum_clicked()
{
    OpenLotteryChooser(m_historyChooser, 1);
}

void MainWindow::OnBtnWinCheck()
{
    OpenLotteryChooser(m_trendChooser, 2);
}

LotteryManageDlg *MainWindow::OpenLotteryChooser(LotteryManageDlg *&chooser, int type)
{
    if (!m_lotteryTree)
        return nullptr;
    if (chooser) {
        RaiseWindow(chooser);
        return chooser;
    }
    chooser = new LotteryManageDlg(type, nullptr);
    connect(chooser, &LotteryManageDlg::sendCloseDlg, this, &MainWindow::deleteTottleDlg);
    connect(chooser, &LotteryManageDlg::showClickedLottery, this, &MainWindow::showSelLotteryDlg);
    chooser->SetLotteryClassMap(m_lotteryTree->GetLotteryClassMap());
    chooser->ShowLotteryTypes();
    chooser->show();
    return chooser;
}

void MainWindow::showSelLotteryDlg(int type, int lottery)
{
    if (type == 1)
        showHistoryNum(1, lottery, 0);
    else if (type == 2)
        showWinCheck(1, lottery, 0);
}

void MainWindow::showHistoryNum(int group, int lottery, int openType)
{
    if (!m_lotteryTree)
        return;
    OpenLotteryPage(m_historyPage, 4, group, lottery);
    m_historyLotteryId = lottery;
    m_historyOpenType = openType;
}

void MainWindow::showWinCheck(int group, int lottery, int openType)
{
    if (!m_lotteryTree)
        return;
    OpenLotteryPage(m_trendPage, 3, group, lottery);
    m_trendLotteryId = lottery;
    m_trendOpenType = openType;
}

void MainWindow::OpenLotteryPage(LotteryDialog *&page, int type, int group, int lottery)
{
    const bool existed = page != nullptr;
    if (!existed) {
        page = new LotteryDialog(0, type, nullptr);
        connect(page, &LotteryDialog::sendCloseDlg, this, &MainWindow::deleteTottleDlg);
    }
    page->SetGroupAndLottery(group, lottery);
    page->SetLotteryMaps(m_lotteryTree->GetGroupNameMap(), m_lotteryTree->GetLotteryMap());
    if (type == 4)
        page->ShowHistoryPage();
    else
        page->ShowTrendPage();
    if (existed) {
        page->EnableSelect();
        RaiseWindow(page);
    } else {
        page->show();
    }
}

void MainWindow::deleteTottleDlg(int type)
{
    // The window may be the one emitting from its close handler: it goes
    // once that has returned. The member is free at once for a new window.
    auto retire = [](QWidget *window) {
        if (window)
            window->deleteLater();
    };
    switch (type) {
    case 1:
        retire(std::exchange(m_historyChooser, nullptr));
        break;
    case 2:
        retire(std::exchange(m_trendChooser, nullptr));
        break;
    case 3:
        retire(std::exchange(m_trendPage, nullptr));
        m_trendLotteryId = 0;
        break;
    case 4:
        retire(std::exchange(m_historyPage, nullptr));
        m_historyLotteryId = 0;
        break;
    default:
        qWarning() << "iType is Error";
        break;
    }
}

void MainWindow::GetHistoryLottery(int *openType, int *lotteryId) const
{
    if (openType)
        *openType = m_historyOpenType;
    if (lotteryId)
        *lotteryId = m_historyLotteryId;
}

void MainWindow::GetTrendLottery(int *openType, int *lotteryId) const
{
    if (openType)
        *openType = m_trendOpenType;
    if (lotteryId)
        *lotteryId = m_trendLotteryId;
}

void MainWindow::ShowLotteryTree(bool showTree)
{
    if (!m_lotteryTree || !m_lotteryRecommend) {
        qWarning() << "LotteryTree AND LotteryRecommendDialog point is NULL";
        return;
    }
    m_lotteryTree->setVisible(showTree);
    m_lotteryRecommend->setVisible(!showTree);
    if (!showTree)
        QMetaObject::invokeMethod(m_lotteryRecommend, "Refresh", Qt::QueuedConnection);
}

// ---- Web login ----------------------------------------------------------------------

void MainWindow::alterOwnData()
{
    if (m_webReply) {
        qInfo() << "alterOwnData: a web login is under way";
        return;
    }
    QString address;
    Utility::GetModInfoUrl(address);
    QString localIp;
    if (g_IMChatSch)
        g_IMChatSch->GetLocalIp(localIp);
    const QString password = g_LoginUserConfig ? g_LoginUserConfig->GetUserPwd() : QString();
    // Each value goes into one path segment: "/", "%" and the rest are encoded.
    auto segment = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    address = address.arg(segment(LoginUserConfig::CurrentAccountId()), segment(password), segment(localIp));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        FailWebLogin("the configured page address is no web address");
        return;
    }
    if (!m_webAccess)
        m_webAccess = new QNetworkAccessManager(this);
    m_webReply = m_webAccess->get(QNetworkRequest(url));
    connect(m_webReply, &QNetworkReply::finished, this, &MainWindow::finishedReply);
    m_webLoginTimeout.start(m_toolsTiming.webLoginTimeoutMs);
}

void MainWindow::finishedReply()
{
    QNetworkReply *reply = m_webReply;
    if (!reply || reply != sender())
        return;
    disconnect(reply, &QNetworkReply::finished, this, &MainWindow::finishedReply);
    m_webReply = nullptr;
    m_webLoginTimeout.stop();
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        FailWebLogin(reply->error() == QNetworkReply::OperationCanceledError ? "no answer in time"
                                                                             : "the request failed");
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        FailWebLogin("the server refused the request");
        return;
    }
    // The answer is the profile page's address without its last character.
    const QUrl page(QString::fromUtf8(reply->readAll()).trimmed() + QLatin1Char('0'), QUrl::StrictMode);
    if (!page.isValid() || page.host().isEmpty() ||
        (page.scheme() != QLatin1String("http") && page.scheme() != QLatin1String("https"))) {
        FailWebLogin("the answer is no web address");
        return;
    }
    DesktopPlatform::Current().OpenUrl(page);
}

void MainWindow::FailWebLogin(const char *why)
{
    // The address holds the password: only the reason is logged.
    qWarning().noquote() << QStringLiteral("alterOwnData: %1").arg(QLatin1String(why));
    m_hooks.systemNotice(QString::fromUtf8(kPageNotOpened));
}

// ---- Settings, feedback, not offered yet ------------------------------------------

void MainWindow::sysSeting()
{
    const UserBascInfo *user = ToolsUser();
    if (!user || user->GetStatus() == StateOffline) {
        m_hooks.systemNotice(QStringLiteral("请上线后再进行系统设置！"));
        return;
    }
    RequestSettingsWindow();
}

void MainWindow::QFeedBack()
{
    if (!IsOnLineOrNotify(QStringLiteral("系统提示"),
                          QStringLiteral("您当前处于离线状态，不能进行问题反馈！")))
        return;
    RequestFeedbackWindow();
}

void MainWindow::rechargeClick()
{
    m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
}

void MainWindow::depositClick()
{
    m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
}

void MainWindow::transferClick()
{
    m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
}

void MainWindow::moreClick()
{
    m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
}

void MainWindow::on_btnmoreFun_clicked()
{
    m_hooks.systemNotice(QString::fromUtf8(kComingSoon));
}

void MainWindow::on_btnVip_clicked() {}

void MainWindow::ShowHotKeyManageUi()
{
    if (!m_hotKeyPage) {
        qWarning() << "ShowHotKeyManageUi failed and m_pManageHotKey is NULL";
        return;
    }
    m_hotKeyPage->show();
    // Opened again from the settings window, it comes up over it.
    m_hotKeyPage->raise();
    m_hotKeyPage->activateWindow();
}

void MainWindow::HideHotKeyManageUi()
{
    if (m_hotKeyPage)
        m_hotKeyPage->hide();
}

void MainWindow::SyncSendMsgPattern(int pattern)
{
    if (m_hotKeyPage)
        QMetaObject::invokeMethod(m_hotKeyPage, "SyncSendMsgPattern", Q_ARG(int, pattern));
}

void MainWindow::RequestSearchWindow(const QString &keyword)
{
    OpenSearchDlg(keyword);
}

void MainWindow::RequestSettingsWindow()
{
    ShowSysSettingDlg();
}

void MainWindow::RequestFeedbackWindow()
{
    ShowFeedbackDlg();
}

// ---- First room tab ------------------------------------------------------------------

MyFirstRoomTab *MainWindow::FirstRoomTabWidget() const
{
    return qobject_cast<MyFirstRoomTab *>(m_firstRoomTab);
}

MyFirstRoomTab *MainWindow::MakeFirstRoomTab(QWidget *page)
{
    return new MyFirstRoomTab(this, page);
}
