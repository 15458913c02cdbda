// The whole login over real links against the loopback servers: the login
// window authenticates, the server list brings up the login, lottery and
// advertising links, the main window goes online and the authentication
// link is closed.
#include "login/logindialog.h"
#include "platform/desktop/singleloginlock.h"
#include "mainwindow/mainwindow.h"

#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/imchatsch.h"
#include "core/linkfactory.h"
#include "core/loginuserconfig.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "Drovek/drovek.h"

#include "advertpeer.h"
#include "authpeer.h"
#include "imloginpeer.h"
#include "lotterypeer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr char kId[] = "100200300";
constexpr char kPassword[] = "demo123";
// Wire commands of the authentication server: 1 connect, 2 login, 6 friend
// groups, 7 friends, 8 the user's rooms, 9 server list, 20 blocked users.
const QList<quint32> kAuthOrder{1, 2, 9, 6, 7, 8, 20};

// The program's links, with the authentication link reading its servers
// from a settings file of the test instead of the program folder.
class TestLinkFactory : public LinkFactory
{
public:
    explicit TestLinkFactory(const QString &iniPath) : m_iniPath(iniPath) {}
    QObject *CreateAuthLink() override { return new Drovek(m_iniPath); }

private:
    QString m_iniPath;
};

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

} // namespace

class TestLoginFlow : public QObject
{
    Q_OBJECT

private slots:
    void loginReachesOnlineOverLoopback();
};

void TestLoginFlow::loginReachesOnlineOverLoopback()
{
    QVERIFY(qEnvironmentVariableIsSet("ZQ_TEST_ROOT"));
    QTemporaryDir dir;
    Utility::InitClientFolders();
    Utility::InitErrorTexts();
    std::unique_ptr<SQLiteOper> loginDb =
        ClientStartup::OpenLoginDatabase(ClientStartup::LoginDatabasePath());

    ImLoginPeer imPeer;
    LotteryPeer lotteryPeer;
    AdvertPeer advertPeer;
    AuthPeer authPeer(Drovek::kDefaultPassPhrase);
    QVERIFY(imPeer.Listen());
    QVERIFY(lotteryPeer.Listen());
    QVERIFY(advertPeer.Listen());
    QVERIFY(authPeer.Listen());
    authPeer.SetAccountId(kId);
    authPeer.SetServers({{2, "127.0.0.1", imPeer.Port()},
                         {4, "127.0.0.1", lotteryPeer.Port()},
                         {7, "127.0.0.1", advertPeer.Port()}});
    const QString iniPath = dir.filePath("loginMsg.ini");
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue("AUTHTCPSEVER/REGION", "127.0.0.1");
        ini.setValue("AUTHTCPSEVER/REGION1", "127.0.0.1");
        ini.setValue("AUTHTCPSEVER/PORT", authPeer.Port());
        ini.setValue("AUTHTCPSEVER/IP", 0);
    }

    LoginUserConfig config;
    g_LoginUserConfig = &config;
    DBSqliteLogin chatDb;
    SetDBSqliteLogin(&chatDb);
    DBSqliteLottery lotteryDb;
    SetDBSqliteLottery(&lotteryDb);
    TestLinkFactory factory(iniPath);
    auto scheduler = std::make_unique<IMChatSch>(&factory);
    g_IMChatSch = scheduler.get();
    LoginDialog::Timing timing;
    timing.session = {20, 1500, 20};

    {
        SingleLoginLock loginLock;
        auto mainWindow = std::make_unique<MainWindow>(nullptr, QuietHooks());
        auto dlg = std::make_unique<LoginDialog>(nullptr, timing);
        dlg->SetSingleLoginLock(&loginLock);
        dlg->show();
        dlg->findChild<QComboBox *>("comboBoxUserName")->setEditText(kId);
        dlg->findChild<QLineEdit *>("lineEditPassword")->setText(kPassword);
        const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(dlg->grab().save(shots + "/login-window.png"));
        dlg->findChild<QPushButton *>("pushButtonLogin")->click();
        QTRY_COMPARE_WITH_TIMEOUT(dlg->result(), int(QDialog::Accepted), 20000);
        QCOMPARE(loginLock.Key(), QString(kId));

        // The login request carried the account and the GBK password digest.
        QList<quint32> commands;
        QByteArray loginBody;
        for (const AuthPeer::Request &r : authPeer.Requests()) {
            commands << r.command;
            if (r.command == 2)
                loginBody = r.body;
        }
        QCOMPARE(commands.mid(0, kAuthOrder.size()), kAuthOrder);
        QVERIFY(loginBody.size() >= 169); // decrypted bodies keep the cipher's padding
        QCOMPARE(loginBody.mid(8, 10), QByteArray("100200300\0", 10));
        // printf 'demo123' | md5sum, in upper case
        QCOMPARE(loginBody.mid(136, 33), QByteArray("62CC2D8B4BF2D8728120D052163A77DF\0", 33));

        const QPoint topLeft = dlg->geometry().topLeft();
        dlg->HideTrayIcon();
        dlg.reset();
        mainWindow->move(topLeft);
        mainWindow->CreateTrayIcon();
        mainWindow->InitLoginUserUI();
        mainWindow->show();

        // The server list brought up the other links, which connected.
        QTRY_VERIFY_WITH_TIMEOUT(!imPeer.Logins().isEmpty(), 20000);
        QCOMPARE(imPeer.Logins().first().id.left(9), QByteArray(kId));
        QVERIFY(imPeer.Logins().first().keyMatches);
        QTRY_VERIFY_WITH_TIMEOUT(lotteryPeer.CountOf(2) > 0, 20000);
        QVERIFY(lotteryPeer.Requests().first().keyMatches);
        QTRY_VERIFY_WITH_TIMEOUT(advertPeer.CountOf(1) > 0, 20000);
        // The login server's answer put the main window online.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), 20000);
        // Its lists handled, the authentication link is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!g_IMChatSch->AuthLink(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(authPeer.Link().ClientCount(), 0, 20000);
        QVERIFY(g_IMChatSch->CmdLink());
        QVERIFY(g_IMChatSch->LotteryLink());
        QVERIFY(g_IMChatSch->AdvertLink());

        if (!shots.isEmpty())
            QVERIFY(mainWindow->grab().save(shots + "/main-window.png"));
        mainWindow.reset();
    }

    scheduler->DeleteLinkObjs();
    scheduler->DeleteAuthLink();
    g_IMChatSch = nullptr;
    scheduler.reset();
    SetDBSqliteLottery(nullptr);
    lotteryDb.StopAndWait();
    SetDBSqliteLogin(nullptr);
    chatDb.StopAndWait();
    g_LoginUserConfig = nullptr;
}

QTEST_MAIN(TestLoginFlow)

#include "tst_loginflow.moc"
