// The loopback servers and the client of the login tests: short timings,
// a restartable client, and the steps of a login through the windows.
#pragma once

#include "login/logindialog.h"
#include "mainwindow/mainwindow.h"
#include "platform/desktop/singleloginlock.h"

#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/imchatsch.h"
#include "core/linkfactory.h"
#include "core/loginuserconfig.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "Drovek/drovek.h"
#include "Pindrel/pindrel.h"
#include "Quillet/quillet.h"
#include "Sarnow/sarnow.h"

#include "advertpeer.h"
#include "authpeer.h"
#include "imloginpeer.h"
#include "lotterypeer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace loginrecovery {

// The account that AuthPeer serves and that Type() enters. Both sides must use the same id, since
// the dialog takes an answer for another id as a wrong answer.
constexpr char kId[] = "100200300";
constexpr char kPassword[] = "demo123";

// Wire commands: authentication 1 connect, 2 login, 9 server list; the
// login server's 2 is its login; lottery 2 and advertising 1 are their
// connect requests.
constexpr quint32 kAuthConnect = 1;
constexpr quint32 kAuthLogin = 2;
constexpr quint32 kAuthServerList = 9;
constexpr quint32 kLotteryConnect = 2;
constexpr quint32 kAdvertConnect = 1;

// The links of the program with short timings; the login link's pinger
// always finds the host.
class FastLinkFactory : public LinkFactory
{
public:
    explicit FastLinkFactory(const QString &iniPath) : m_iniPath(iniPath) {}

    // Copied into a link when CreateAuthLink() runs, so a change made after that does not reach
    // the existing link.
    Drovek::Timing authTiming;
    // Long enough that a loaded machine still answers in time; the row that
    // tests the answer time-out itself shortens it.
    int imLoginAnswerMs = 5000;

    QObject *CreateAuthLink() override
    {
        auto *link = new Drovek(m_iniPath);
        link->SetTiming(authTiming);
        return link;
    }
    QObject *CreateCmdLink() override
    {
        auto *link = new Quillet();
        Quillet::Timing timing;
        timing.loginConnectMs = 100;
        timing.pingConnectMs = 300; // the offline state lasts long enough to be seen
        timing.backoffStartMs = 50;
        timing.backoffMaxMs = 200;
        timing.pingRetryMs = 50;
        timing.loginAnswerMs = imLoginAnswerMs;
        link->SetTiming(timing);
        // The connect timer of the first connect runs a tenth of its 10 s.
        link->SetConnectRetryMs(1000);
        link->SetReconnectMs(300);
        link->SetPingFunction([](const QString &, const std::atomic<bool> &) { return true; });
        return link;
    }
    QObject *CreateLotteryLink() override { return Fast(new Pindrel()); }
    QObject *CreateAdvertLink() override { return Fast(new Sarnow()); }

private:
    // A template, since it only needs the three setters by name: Pindrel and Sarnow need no common
    // base for it.
    template <typename Link> QObject *Fast(Link *link)
    {
        link->SetConnectRetryMs(800); // a tenth of the 8 s of the first connect
        link->SetReconnectMs(200);
        link->SetRefusedConnectDelays(50, 200);
        return link;
    }

    QString m_iniPath;
};

// Hooks that keep a test run to itself: starting a program reports success without doing it,
// quitting does nothing so the test process lives on, and notices go to the log. Hooks not
// replaced here keep what Defaults() gave them.
MainWindowHooks QuietHooks()
{
    MainWindowHooks hooks = MainWindowHooks::Defaults();
    hooks.startDetached = [](const QString &, const QStringList &) { return true; };
    hooks.quit = [] {};
    hooks.systemNotice = [](const QString &text) { qWarning() << "notice:" << text; };
    hooks.errorNotice = [](int code) { qWarning() << "error notice:" << code; };
    hooks.trayAvailable = [] { return false; };
    return hooks;
}

} // namespace loginrecovery

class LoginRecoveryFixture
{
protected:
    using FastLinkFactory = loginrecovery::FastLinkFactory;
    static constexpr const char *kId = loginrecovery::kId;
    static constexpr const char *kPassword = loginrecovery::kPassword;

    // Per test, unlike m_loginDb, which InitTestCase opens once and which stays open through every
    // restart. Should a test end without StopClient, the reverse order of destruction still takes
    // the dialog before the scheduler, and the scheduler before its factory and databases.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SQLiteOper> m_loginDb;
    std::unique_ptr<ImLoginPeer> m_im;
    std::unique_ptr<LotteryPeer> m_lottery;
    std::unique_ptr<AdvertPeer> m_advert;
    std::unique_ptr<AuthPeer> m_auth;
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<DBSqliteLogin> m_chatDb;
    std::unique_ptr<DBSqliteLottery> m_lotteryDb;
    std::unique_ptr<FastLinkFactory> m_factory;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<SingleLoginLock> m_lock;
    std::unique_ptr<LoginDialog> m_dlg;
    QString m_iniPath;

    // The client's side: its settings, databases, links and windows. A
    // restart is StopClient then StartClient against the same servers.
    void StartClient()
    {
        m_config = std::make_unique<LoginUserConfig>();
        // The globals are plain pointers to objects owned here, so StopClient has to clear each
        // one when its object goes.
        g_LoginUserConfig = m_config.get();
        m_chatDb = std::make_unique<DBSqliteLogin>();
        SetDBSqliteLogin(m_chatDb.get());
        m_lotteryDb = std::make_unique<DBSqliteLottery>();
        SetDBSqliteLottery(m_lotteryDb.get());
        m_factory = std::make_unique<FastLinkFactory>(m_iniPath);
        // Set before the scheduler exists, so that the first authentication link it asks for
        // already has the short timings.
        m_factory->authTiming.connectTimerMs = 10;
        m_factory->authTiming.reconnectTimerMs = 100;
        m_factory->authTiming.attemptTimeoutMs = 300;
        m_factory->authTiming.retryPauseMs = 20;
        m_scheduler = std::make_unique<IMChatSch>(m_factory.get());
        g_IMChatSch = m_scheduler.get();
        // The locks lie in the test's own folder, so a client running elsewhere on the computer
        // cannot refuse the login.
        m_lock = std::make_unique<SingleLoginLock>(m_dir->filePath("locks"));
    }

    void StopClient()
    {
        // The dialog goes first, because it holds the bare pointer to m_lock that NewDialog gave
        // it.
        m_dlg.reset();
        // Cleanup also comes here after an Init that failed before StartClient, or after a
        // StopClient in the test itself. The null checks let that pass.
        if (m_scheduler) {
            m_scheduler->DeleteLinkObjs();
            m_scheduler->DeleteAuthLink();
        }
        g_IMChatSch = nullptr;
        m_scheduler.reset();
        m_factory.reset();
        // The global is cleared before the database stops, so nobody can fetch a stopping database
        // through it. The chat database below follows the same order.
        SetDBSqliteLottery(nullptr);
        if (m_lotteryDb)
            m_lotteryDb->StopAndWait();
        m_lotteryDb.reset();
        SetDBSqliteLogin(nullptr);
        if (m_chatDb)
            m_chatDb->StopAndWait();
        m_chatDb.reset();
        g_LoginUserConfig = nullptr;
        m_config.reset();
        m_lock.reset();
    }

    LoginDialog *NewDialog(int timeoutTicks)
    {
        LoginDialog::Timing timing;
        // Poll period in ms, time-out in polls, pause between follow-up requests in ms. With 1500
        // ticks, as LogInToMainWindow passes, the attempt times out after 1500 x 20 ms = 30 s.
        timing.session = {20, timeoutTicks, 20};
        m_dlg = std::make_unique<LoginDialog>(nullptr, timing);
        m_dlg->SetSingleLoginLock(m_lock.get());
        m_dlg->show();
        // The fixture keeps ownership: the pointer is good until the next NewDialog or StopClient.
        return m_dlg.get();
    }

    void Type(LoginDialog *dlg)
    {
        // The account goes in first, because a changed account clears the password box.
        dlg->findChild<QComboBox *>("comboBoxUserName")->setEditText(kId);
        dlg->findChild<QLineEdit *>("lineEditPassword")->setText(kPassword);
    }

    static int Page(LoginDialog *dlg)
    {
        // Page 0 holds the inputs and the error text, page 1 shows while an attempt runs.
        return dlg->findChild<QStackedWidget *>("stackedWidget")->currentIndex();
    }
    static QString ErrorText(LoginDialog *dlg) { return dlg->findChild<QLabel *>("labelErrorMsg")->text(); }
    static bool ErrorShown(LoginDialog *dlg)
    {
        // isVisible() is true only inside a shown window, which is why NewDialog calls show().
        return dlg->findChild<QWidget *>("widgetErrorMsg")->isVisible();
    }
    static void Click(LoginDialog *dlg, const char *button)
    {
        dlg->findChild<QPushButton *>(button)->click();
    }

    int OwnStatus() const { return m_config->GetUserBascInfo()->GetStatus(); }

    // A new connection whose first request was a login: the link logged in
    // first thing on the line it brought up.
    bool ImLoggedInFirstOnNewest() const
    {
        const QList<ImLoginPeer::Message> messages = m_im->Messages();
        // Clients are numbered from 0: with three connections so far the newest is client 2.
        // Without a connection this is -1.
        const int newest = m_im->ConnectionCount() - 1;
        for (const ImLoginPeer::Message &m : messages)
            if (m.client == newest)
                return m.command == 2;
        // The newest connection has sent nothing yet, so callers can poll this until it turns
        // true.
        return false;
    }

    // The whole login up to the main window being online over the links.
    std::unique_ptr<MainWindow> LogInToMainWindow(int waitMs = 20000)
    {
        // Built before the login starts, but hidden until the login is accepted.
        auto mainWindow = std::make_unique<MainWindow>(nullptr, loginrecovery::QuietHooks());
        LoginDialog *dlg = NewDialog(1500);
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        // On a time-out the caller gets null and must check for it. The dialog stays in m_dlg
        // until StopClient.
        if (!QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, waitMs))
            return nullptr;
        m_dlg.reset();
        mainWindow->InitLoginUserUI();
        mainWindow->show();
        return mainWindow;
    }

public:
    void InitTestCase()
    {
        // Checked before any folder is made, so a run without the variable leaves nothing on the
        // disk.
        QVERIFY(qEnvironmentVariableIsSet("ZQ_TEST_ROOT"));
        Utility::InitClientFolders();
        Utility::InitErrorTexts();
        m_loginDb = ClientStartup::OpenLoginDatabase(ClientStartup::LoginDatabasePath());
    }

    void Init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_im = std::make_unique<ImLoginPeer>();
        m_lottery = std::make_unique<LotteryPeer>();
        m_advert = std::make_unique<AdvertPeer>();
        m_auth = std::make_unique<AuthPeer>(Drovek::kDefaultPassPhrase);
        // All four listen before their ports are read for the server list and the ini file below.
        QVERIFY(m_im->Listen());
        QVERIFY(m_lottery->Listen());
        QVERIFY(m_advert->Listen());
        QVERIFY(m_auth->Listen());
        m_auth->SetAccountId(kId);
        m_auth->SetServers({{2, "127.0.0.1", m_im->Port()},
                            {4, "127.0.0.1", m_lottery->Port()},
                            {7, "127.0.0.1", m_advert->Port()}});
        const QString iniPath = m_dir->filePath("loginMsg.ini");
        {
            // QSettings writes its file at the latest when it is destroyed. The inner block ends
            // it, so the client started below finds the complete file.
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue("AUTHTCPSEVER/REGION", "127.0.0.1");
            ini.setValue("AUTHTCPSEVER/REGION1", "127.0.0.1");
            ini.setValue("AUTHTCPSEVER/PORT", m_auth->Port());
            ini.setValue("AUTHTCPSEVER/IP", 0);
        }
        m_iniPath = iniPath;
        StartClient();
    }

    void Cleanup()
    {
        // The client stops before its servers, so it sees no broken connections and starts no
        // reconnects. The folder goes last, as the ini file and the locks lie in it.
        StopClient();
        m_auth.reset();
        m_advert.reset();
        m_lottery.reset();
        m_im.reset();
        m_dir.reset();
    }
};
