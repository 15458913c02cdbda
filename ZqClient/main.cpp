// ZqClient: sets up the process-wide objects in order, hands over to the
// updater when asked to, and tears everything down in reverse order.

#include "core/clientstartup.h"
#include "core/clog.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/loginuserconfig.h"
#include "login/clientsession.h"
#include "login/logindialog.h"
#include "platform/desktop/singleloginlock.h"
#include "mainwindow/mainwindow.h"

#include "WidgetKit/widgethelpers.h"

#include "BaseClass/utility.h"

#include <QApplication>
#include <QDebug>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Only the first argument counts, read as the command line gave it, before
// Qt takes its own options out of argv.
QStringList ClientArguments(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The login dialog, then the main window and the event loop. The main window
// shows as soon as the login answer is accepted; the login's paced requests
// go on behind it, and the hidden login window lives until they are out. The
// main window goes before the links and the scheduler it sends through.
int RunLoginAndSession(SingleLoginLock &loginLock, bool &restart)
{
    int result = 0;
    std::unique_ptr<MainWindow> mainWindow;
    try {
        auto loginDialog = std::make_unique<LoginDialog>();
        mainWindow = std::make_unique<MainWindow>();
        loginDialog->InitTrayIcon();
        loginDialog->SetSingleLoginLock(&loginLock);
        SetTaskbarTab(loginDialog.get(), true);
        bool loggedIn = false;
        QObject::connect(loginDialog->Session(), &LoginSession::answerAccepted, loginDialog.get(), [&] {
            loggedIn = true;
            loginDialog->HideTrayIcon();
            loginDialog->hide();
            mainWindow->move(loginDialog->geometry().topLeft());
            mainWindow->CreateTrayIcon();
            mainWindow->InitLoginUserUI();
            mainWindow->show();
            SetTaskbarTab(mainWindow.get(), true);
            qInfo() << "Main window shown after the login answer";
        });
        // Its requests out, the login window goes (not from inside its own signal).
        QObject::connect(loginDialog.get(), &QDialog::accepted, mainWindow.get(),
                         [&] { QTimer::singleShot(0, mainWindow.get(), [&] { loginDialog.reset(); }); });
        // Closed before a login: the program ends, as the dialog's rejection always ended it.
        QObject::connect(loginDialog.get(), &QDialog::rejected, mainWindow.get(), [&] {
            if (!loggedIn)
                QApplication::quit();
        });
        loginDialog->setWindowModality(Qt::ApplicationModal);
        loginDialog->show();
        result = QApplication::exec();
        if (!loggedIn) {
            loginDialog->HideTrayIcon();
            result = 0;
        }
    } catch (...) {
        qDebug() << "Login UnUsual!!";
        result = 0;
    }
    restart = mainWindow && mainWindow->RestartRequested();
    mainWindow.reset();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = ClientArguments(argc, argv);
    QApplication app(argc, argv);

    // The log writer first, so that everything after it is logged; the
    // handler goes before the writer at the end.
    auto log = std::make_unique<ZqClient::CLog>(Utility::GetAppDirPath() + QStringLiteral("/Log"));
    ZqClient::SetLog(log.get());
    ZqClient::InstallLogMessageHandler();

    auto config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = config.get();

    // The two database writers run from here on; the login opens their
    // per-user files.
    auto chatDb = std::make_unique<DBSqliteLogin>();
    SetDBSqliteLogin(chatDb.get());
    auto lotteryDb = std::make_unique<DBSqliteLottery>();
    SetDBSqliteLottery(lotteryDb.get());

    QTranslator translator;
    ClientStartup::PrepareProcess(translator);

    int result = 0;
    bool restart = false;
    // Held from the login window's first attempt until the process ends, so
    // a second client for the same account is refused.
    SingleLoginLock loginLock;
    if (!ClientStartup::HandOverToUpdater(arguments, Utility::GetAppDirPath())) {
        ClientSession session;
        result = RunLoginAndSession(loginLock, restart);
    }

    // Queued statements are written before the writers stop; a log-out's
    // new instance starts only after that and after the lock is given up.
    SetDBSqliteLottery(nullptr);
    SetDBSqliteLogin(nullptr);
    ClientStartup::EndSteps steps;
    steps.releaseLoginLock = [&loginLock]() { loginLock.Release(); };
    steps.drainDatabases = [&lotteryDb, &chatDb]() {
        lotteryDb->StopAndWait();
        chatDb->StopAndWait();
    };
    steps.startDetached = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };
    ClientStartup::EndProcess(restart, QCoreApplication::applicationFilePath(), steps);
    lotteryDb.reset();
    chatDb.reset();
    g_LoginUserConfig = nullptr;
    config.reset();
    ZqClient::RemoveLogMessageHandler();
    ZqClient::SetLog(nullptr);
    log.reset();
    return result;
}
