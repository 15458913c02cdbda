// The main window's tools: the two tool programs (stub programs that record
// how they were started, and one run of the real Sievo), the lottery choosers
// and pages with their close signals, the web login against the loopback
// HTTP peer, and the settings, feedback and not-yet-offered entries.

#include "mainwindow/mainwindow.h"
#include "settings/managehotkey.h"

#include "WidgetKit/newnoticedlg.h"
#include "core/loginuserconfig.h"
#include "LotteryWindows/lotterydialog.h"
#include "LotteryWindows/lotterymanagedlg.h"
#include "platform/desktop/idesktopplatform.h"
#include "platform/desktop/recordingdesktopplatform.h"

#include "capturedlog.h"
#include "httppeer.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "programfolder.h"
#include "window/dialogwatch.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>
#include <signal.h>

namespace {

using LogScope = CapturedLog::Scope;
using MailboxBytes::kOwnId;

// "/" and "%" would change the path if they went in raw; the Chinese goes as UTF-8.
const QString kPassword = QStringLiteral("a/b%c中文");
const QByteArray kEncodedPassword = "a%2Fb%25c%E4%B8%AD%E6%96%87";

class Window : public MainWindow
{
public:
    using MainWindow::MainWindow;
    int settingsRuns = 0;
    int feedbackRuns = 0;

protected:
    void RequestSettingsWindow() override { ++settingsRuns; }
    void RequestFeedbackWindow() override { ++feedbackRuns; }
};

QStringList RecordedArguments(const QString &program)
{
    QFile file(program + QStringLiteral(".args"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line break
    return lines;
}

bool ProcessAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

QPushButton *ToolButton(MainWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestMainWindowTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolProgram_idAndEmptyTextOnceEndedWithTheWindow_data();
    void toolProgram_idAndEmptyTextOnceEndedWithTheWindow();
    void toolProgram_missingShowsTheNotice();
    void toolProgram_realSievoStartsWithTheArguments();
    void chooser_secondClickRaisesCloseDeletes();
    void selLottery_opensThePageByType();
    void pages_secondOpenReusesCloseForgets();
    void deleteUnknownType_logs();
    void deleteByType_takesExactlyThatWindow_data();
    void deleteByType_takesExactlyThatWindow();
    void webLogin_data();
    void webLogin();
    void webLogin_oneRequestAtATime();
    void settingsAndFeedback_offlineOnline();
    void notOfferedYet();

private:
    std::unique_ptr<Window> MakeWindow();
    QString InstallStub(const QString &name);
    void PointWebLoginAt(const HttpPeer &peer);

    MainWindowFixture m_fx;
    std::unique_ptr<ProgramFolder> m_folder;
    RecordingDesktopPlatform m_desktop;
};

void TestMainWindowTools::init()
{
    m_fx.SetUp();
    m_fx.trayAvailable = true;
    m_fx.Config().SetUserPwd(kPassword);
    m_folder = std::make_unique<ProgramFolder>();
    QVERIFY(m_folder->IsValid());
    m_desktop.calls.clear();
    DesktopPlatform::SetCurrent(&m_desktop);
}

void TestMainWindowTools::cleanup()
{
    DesktopPlatform::SetCurrent(nullptr);
    m_folder.reset();
    m_fx.TearDown();
}

std::unique_ptr<Window> TestMainWindowTools::MakeWindow()
{
    MainWindow::Timing timing;
    timing.closeDelayMs = 1;
    auto window = m_fx.MakeWindow<Window>(timing);
    MainWindow::ToolsTiming tools;
    tools.webLoginTimeoutMs = 2000;
    tools.toolExitWaitMs = 2000;
    window->SetToolsTiming(tools);
    return window;
}

QString TestMainWindowTools::InstallStub(const QString &name)
{
    const QString path = m_folder->FilePath(name);
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(ZQ_TOOLSTUB_PATH), path))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    return path;
}

void TestMainWindowTools::toolProgram_idAndEmptyTextOnceEndedWithTheWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("logOut");
    QTest::newRow("Sievo") << "Sievo"
                           << "pushButtonKillNum" << false;
    QTest::newRow("Doblix, log-out") << "Doblix"
                                     << "pushButtonMultiple" << true;
}

void TestMainWindowTools::toolProgram_idAndEmptyTextOnceEndedWithTheWindow()
{
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(bool, logOut);
    const QString path = InstallStub(program);
    QVERIFY(!path.isEmpty());
    auto window = MakeWindow();
    ToolButton(*window, qPrintable(button))->click();
    QProcess *process = program == QLatin1String("Sievo") ? window->SievoProcess() : window->DoblixProcess();
    QVERIFY(process);
    QTRY_VERIFY(QFile::exists(path + QStringLiteral(".args")));
    QCOMPARE(RecordedArguments(path),
             QStringList({QStringLiteral("2"), QString::fromLatin1(kOwnId), QString()}));
    QTRY_COMPARE(process->state(), QProcess::Running);
    const qint64 pid = process->processId();
    QVERIFY(ProcessAlive(pid));

    // A second click while it runs starts no second copy.
    QVERIFY(QFile::remove(path + QStringLiteral(".args")));
    ToolButton(*window, qPrintable(button))->click();
    QCOMPARE(process->processId(), pid);
    QCOMPARE(process->state(), QProcess::Running);

    if (logOut)
        window->LogOutSystem();
    window.reset();
    QVERIFY(!ProcessAlive(pid));
    QVERIFY(!QFile::exists(path + QStringLiteral(".args")));
    QVERIFY(m_fx.notices.isEmpty());
}

void TestMainWindowTools::toolProgram_missingShowsTheNotice()
{
    auto window = MakeWindow();
    ToolButton(*window, "pushButtonMultiple")->click();
    ToolButton(*window, "pushButtonKillNum")->click();
    QCOMPARE(m_fx.notices, QStringList({QStringLiteral("该功能即将上线，敬请期待！"),
                                        QStringLiteral("该功能即将上线，敬请期待！")}));
    QVERIFY(!window->DoblixProcess());
    QVERIFY(!window->SievoProcess());
}

void TestMainWindowTools::toolProgram_realSievoStartsWithTheArguments()
{
    const QString path = m_folder->FilePath(QStringLiteral("Sievo"));
    QVERIFY(QFile::copy(QStringLiteral(ZQ_SIEVO_PATH), path));
    auto window = MakeWindow();
    window->on_btnkillNum_clicked();
    QProcess *process = window->SievoProcess();
    QVERIFY(process);
    QVERIFY(process->waitForStarted(10000));
    const qint64 pid = process->processId();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    QCOMPARE(cmdline.readAll(), path.toUtf8() + '\0' + QByteArray(kOwnId) + '\0' + '\0');
    // It stays up with these arguments (a refused start would end it at once).
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/proc/%1/status").arg(pid)), 1000);
    QCOMPARE(process->state(), QProcess::Running);
    window.reset();
    QVERIFY(!ProcessAlive(pid));
}

void TestMainWindowTools::chooser_secondClickRaisesCloseDeletes()
{
    auto window = MakeWindow();
    ToolButton(*window, "pushButtonHistoryNum")->click();
    QPointer<LotteryManageDlg> chooser = window->HistoryChooser();
    QVERIFY(chooser);
    QCOMPARE(chooser->Type(), 1);
    // The tree's kinds (none here) are laid out as tiles.
    QCOMPARE(chooser->LotteryClassMap().size(), 0);
    QCOMPARE(chooser->Tiles().size(), 0);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("历史奖号"));
    QVERIFY(chooser->isVisible());

    // Minimised, a second click brings the same chooser back.
    chooser->showMinimized();
    ToolButton(*window, "pushButtonHistoryNum")->click();
    QCOMPARE(window->HistoryChooser(), chooser.data());
    QVERIFY(!chooser->isMinimized());
    QVERIFY(chooser->isVisible());

    // The trend button has its own chooser.
    ToolButton(*window, "pushButtonPowerNum")->click();
    QVERIFY(window->TrendChooser());
    QCOMPARE(window->TrendChooser()->Type(), 2);

    chooser->close();
    QTRY_VERIFY(chooser.isNull());
    QVERIFY(!window->HistoryChooser());
    ToolButton(*window, "pushButtonHistoryNum")->click();
    QVERIFY(window->HistoryChooser());
}

void TestMainWindowTools::selLottery_opensThePageByType()
{
    auto window = MakeWindow();
    ToolButton(*window, "pushButtonHistoryNum")->click();
    // The chooser's click reaches the window through its signal.
    emit window->HistoryChooser()->showClickedLottery(1, 23);
    LotteryDialog *page = window->HistoryPage();
    QVERIFY(page);
    QCOMPARE(page->Type(), 4);
    QCOMPARE(page->Mode(), 0);
    QCOMPARE(page->Group(), 1);
    QCOMPARE(page->Lottery(), 23);
    QCOMPARE(page->CurrentPage(), 1);
    QCOMPARE(page->windowTitle(), QStringLiteral("历史奖号"));
    int openType = -1, lottery = -1;
    window->GetHistoryLottery(&openType, &lottery);
    QCOMPARE(openType, 0);
    QCOMPARE(lottery, 23);

    window->showSelLotteryDlg(2, 31);
    QVERIFY(window->TrendPage());
    QCOMPARE(window->TrendPage()->CurrentPage(), 0);
    QCOMPARE(window->TrendPage()->Lottery(), 31);
    window->GetTrendLottery(&openType, &lottery);
    QCOMPARE(lottery, 31);

    window->showSelLotteryDlg(3, 40);
    window->showSelLotteryDlg(0, 40);
    window->GetHistoryLottery(&openType, &lottery);
    QCOMPARE(lottery, 23);
    window->GetTrendLottery(&openType, &lottery);
    QCOMPARE(lottery, 31);
}

void TestMainWindowTools::pages_secondOpenReusesCloseForgets()
{
    auto window = MakeWindow();
    window->showHistoryNum(2, 5, 1);
    QPointer<LotteryDialog> page = window->HistoryPage();
    QVERIFY(page);
    page->showMinimized();
    window->showHistoryNum(3, 6, 2);
    QCOMPARE(window->HistoryPage(), page.data());
    QCOMPARE(page->Group(), 3);
    QCOMPARE(page->Lottery(), 6);
    QCOMPARE(page->CurrentPage(), 1);
    QVERIFY(!page->isMinimized());
    int openType = -1, lottery = -1;
    window->GetHistoryLottery(&openType, &lottery);
    QCOMPARE(openType, 2);
    QCOMPARE(lottery, 6);

    page->close();
    QTRY_VERIFY(page.isNull());
    QVERIFY(!window->HistoryPage());
    window->GetHistoryLottery(&openType, &lottery);
    QCOMPARE(lottery, 0);
}

void TestMainWindowTools::deleteUnknownType_logs()
{
    auto window = MakeWindow();
    window->showWinCheck(1, 9, 0);
    LogScope log;
    window->deleteTottleDlg(5);
    QVERIFY(log.Contains(QStringLiteral("iType is Error")));
    QVERIFY(window->TrendPage());
}

void TestMainWindowTools::deleteByType_takesExactlyThatWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("history chooser") << 1;
    QTest::newRow("trend chooser") << 2;
    QTest::newRow("trend page") << 3;
    QTest::newRow("history page") << 4;
}

void TestMainWindowTools::deleteByType_takesExactlyThatWindow()
{
    QFETCH(int, type);
    auto window = MakeWindow();
    ToolButton(*window, "pushButtonHistoryNum")->click();
    ToolButton(*window, "pushButtonPowerNum")->click();
    window->showWinCheck(1, 9, 1);
    window->showHistoryNum(1, 8, 1);
    // By the number each window sends when it closes.
    const QList<QPointer<QWidget>> windows = {window->HistoryChooser(), window->TrendChooser(),
                                              window->TrendPage(), window->HistoryPage()};
    for (const QPointer<QWidget> &w : windows)
        QVERIFY(w);
    window->deleteTottleDlg(type);
    QTRY_VERIFY(windows.at(type - 1).isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < windows.size(); ++i)
        QCOMPARE(windows.at(i).isNull(), i == type - 1);
    const QList<QWidget *> held = {window->HistoryChooser(), window->TrendChooser(), window->TrendPage(),
                                   window->HistoryPage()};
    for (int i = 0; i < held.size(); ++i)
        QCOMPARE(held.at(i) == nullptr, i == type - 1);
    int openType = -1, lottery = -1;
    window->GetTrendLottery(&openType, &lottery);
    QCOMPARE(lottery, type == 3 ? 0 : 9);
    window->GetHistoryLottery(&openType, &lottery);
    QCOMPARE(lottery, type == 4 ? 0 : 8);
}

void TestMainWindowTools::PointWebLoginAt(const HttpPeer &peer)
{
    QSettings ini(m_folder->FilePath(QStringLiteral("loginMsg.ini")), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.setValue(QStringLiteral("PHPWEB/ModInfoUrl"),
                 QString::fromLatin1(peer.BaseUrl()) +
                     QStringLiteral("/index.php/Api/getlogin/zqno/%1/pwd/%2/ip/%3"));
    ini.sync();
}

void TestMainWindowTools::webLogin_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("opened");
    QTest::newRow("ok") << int(HttpPeer::Mode::Ok) << QByteArray("https://profile.example/u/abc?t=1")
                        << "https://profile.example/u/abc?t=10";
    QTest::newRow("ok, line break") << int(HttpPeer::Mode::Ok) << QByteArray("http://profile.example/x\r\n")
                                    << "http://profile.example/x0";
    QTest::newRow("500") << int(HttpPeer::Mode::Error) << QByteArray() << QString();
    QTest::newRow("refused") << int(HttpPeer::Mode::Refuse) << QByteArray() << QString();
    QTest::newRow("silent") << int(HttpPeer::Mode::Silent) << QByteArray() << QString();
    QTest::newRow("no address") << int(HttpPeer::Mode::Ok) << QByteArray("login failed") << QString();
    QTest::newRow("empty answer") << int(HttpPeer::Mode::Ok) << QByteArray() << QString();
    QTest::newRow("other scheme") << int(HttpPeer::Mode::Ok) << QByteArray("file:///etc/passwd") << QString();
}

void TestMainWindowTools::webLogin()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, body);
    QFETCH(QString, opened);
    HttpPeer peer;
    QVERIFY(peer.Start());
    PointWebLoginAt(peer);
    peer.SetBody(body);
    peer.SetMode(HttpPeer::Mode(mode));
    auto window = MakeWindow();
    // Only the silent peer waits for the time-out; the others answer long before it.
    MainWindow::ToolsTiming tools;
    tools.webLoginTimeoutMs = HttpPeer::Mode(mode) == HttpPeer::Mode::Silent ? 2000 : 20000;
    window->SetToolsTiming(tools);
    LogScope log;
    // The hidden menu entry "个人资料修改" leads here.
    window->MainMenuActions().at(3)->trigger();
    if (opened.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.notices.size(), 1, 20000);
        QCOMPARE(m_fx.notices.first(), QStringLiteral("无法打开个人资料页面，请稍后再试！"));
        QVERIFY(m_desktop.CallsStartingWith(QStringLiteral("open")).isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.CallsStartingWith(QStringLiteral("open")).size(), 1, 20000);
        QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("open")).first(),
                 QStringLiteral("open ") + opened);
        QVERIFY(m_fx.notices.isEmpty());
    }
    if (HttpPeer::Mode(mode) != HttpPeer::Mode::Refuse)
        QCOMPARE(peer.Paths(),
                 QList<QByteArray>({"/index.php/Api/getlogin/zqno/10001/pwd/" + kEncodedPassword + "/ip/"}));
    // Neither the address nor the password reaches the log.
    QVERIFY(!log.Contains(QStringLiteral("getlogin")));
    QVERIFY(!log.Contains(QString::fromLatin1(kEncodedPassword)));
    QVERIFY(!log.Contains(kPassword));
}

void TestMainWindowTools::webLogin_oneRequestAtATime()
{
    HttpPeer peer;
    QVERIFY(peer.Start());
    PointWebLoginAt(peer);
    peer.SetMode(HttpPeer::Mode::Silent);
    auto window = MakeWindow();
    window->alterOwnData();
    QTRY_COMPARE_WITH_TIMEOUT(peer.Paths().size(), 1, 20000);
    window->alterOwnData();
    QTRY_COMPARE(m_fx.notices.size(), 1); // the time-out of the first
    QCOMPARE(peer.Paths().size(), 1);
    // Once it ended, the next one goes out.
    MainWindow::ToolsTiming tools;
    tools.webLoginTimeoutMs = 20000;
    window->SetToolsTiming(tools);
    peer.SetMode(HttpPeer::Mode::Ok);
    peer.SetBody("https://profile.example/p");
    window->alterOwnData();
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.CallsStartingWith(QStringLiteral("open")).size(), 1, 20000);
    // Closing the window with a request under way leaves nothing behind.
    peer.SetMode(HttpPeer::Mode::Silent);
    window->alterOwnData();
    QTRY_COMPARE_WITH_TIMEOUT(peer.Paths().size(), 3, 20000);
    window.reset();
}

void TestMainWindowTools::settingsAndFeedback_offlineOnline()
{
    auto window = MakeWindow();
    window->sysSeting();
    window->QFeedBack();
    QCOMPARE(window->settingsRuns, 1);
    QCOMPARE(window->feedbackRuns, 1);
    QVERIFY(m_fx.notices.isEmpty());

    m_fx.User().SetStatus(MainWindow::StateOffline);
    window->MainMenuActions().at(0)->trigger(); // "系统设置"
    QCOMPARE(m_fx.notices, QStringList({QStringLiteral("请上线后再进行系统设置！")}));
    bool asked = false;
    WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dialog) {
        asked = true;
        dialog->reject();
    });
    window->MainMenuActions().at(1)->trigger(); // "问题反馈"
    QVERIFY(asked);
    QCOMPARE(window->settingsRuns, 1);
    QCOMPARE(window->feedbackRuns, 1);
}

void TestMainWindowTools::notOfferedYet()
{
    auto window = MakeWindow();
    window->rechargeClick();
    window->depositClick();
    window->transferClick();
    window->moreClick();
    window->on_btnmoreFun_clicked();
    window->on_btnVip_clicked();
    QCOMPARE(m_fx.notices, QVector<QString>(5, QStringLiteral("该功能即将上线，敬请期待！")).toList());
    // The hot-key page the main window makes at login is what the hot-key slots show and hide.
    QVERIFY(!window->HotKeyPage());
    window->CreateHotKeyPage();
    QVERIFY(window->HotKeyPage());
    window->ShowHotKeyManageUi();
    QVERIFY(window->HotKeyPage()->isVisible());
    window->HideHotKeyManageUi();
    QVERIFY(!window->HotKeyPage()->isVisible());
    LogScope log;
    window->SetHotKeyPage(nullptr);
    window->ShowHotKeyManageUi();
    QVERIFY(log.Contains(QStringLiteral("ShowHotKeyManageUi failed and m_pManageHotKey is NULL")));
    // The recommendations page the main window makes is what the lottery switch needs.
    window->SetLotteryRecommendPage(nullptr);
    window->ShowLotteryTree(true);
    QVERIFY(log.Contains(QStringLiteral("LotteryTree AND LotteryRecommendDialog point is NULL")));
}

QTEST_MAIN(TestMainWindowTools)
#include "tst_mainwindowtools.moc"
