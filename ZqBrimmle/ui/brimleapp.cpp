#include "brimleapp.h"

#include "cbasedlg.h"
#include "czqbrimle.h"
#include "ipromptrunner.h"

#include "core/brimlestartup.h"
#include "core/chandledbchat.h"
#include "core/clog.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/utility.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QScreen>
#include <QTranslator>

#include <memory>

namespace BrimleApp {

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int left = available.width() / 2 - window->width() / 2;
    const int top = available.height() / 2 - window->height() / 2;
    window->setGeometry(left, top, window->width(), window->height());
}

namespace {

/** The room database and the room window until the window closes. */
int RunWindow(const QStringList &arguments)
{
    // The room database outlives the windows: rows they queue at exit still reach the file.
    auto roomDb = std::make_unique<CHandleDBChat>();
    SetHandleDBChat(roomDb.get());

    int result = 0;
    {
        ZqRoomBaseInfo info;
        auto window = std::make_unique<CZqBrimle>(arguments, info, DialogPromptRunner::Instance());
        CentreOnScreen(window.get());
        window->show();
        qDebug() << "room window shown" << window->windowTitle() << window->width() << "x"
                 << window->height();
        result = QApplication::exec();
        // The room logic, its handles and their link threads stop here, before the windows.
        window.reset();
    }

    SetHandleDBChat(nullptr);
    roomDb.reset(); // drains its queue
    return result;
}

int RunRoom(QApplication &app, const QStringList &arguments)
{
    const QString appDir = Utility::GetAppDirPath();
    if (!BrimleStartup::InstallCrashHandler(appDir, QCoreApplication::applicationFilePath()))
        qWarning() << "the crash handler could not be installed";
    InitBrimleResources();
    QCoreApplication::addLibraryPath(appDir + QDir::separator() + QStringLiteral("plugins"));
    QTranslator translator;
    if (translator.load(QStringLiteral("qt_zh_CN.qm")))
        app.installTranslator(&translator);

    // The writer from here on; it goes after the windows, and the handler before it.
    auto log = std::make_unique<ZqBrimle::CLog>();
    ZqBrimle::SetLog(log.get());

    int result = 0;
    // The user id names the per-user folder: an id that is not an account
    // number ends the program before any path is made from it.
    if (ZqRoomBaseInfo::IsPlainAccountId(arguments.first()))
        result = RunWindow(arguments);
    else
        qWarning() << "Parameter PassOn By ZqCLient is Error: the user id of" << arguments.first().size()
                   << "characters is not an account number";

    ZqBrimle::RemoveLogMessageHandler();
    ZqBrimle::SetLog(nullptr);
    log.reset();
    BrimleStartup::RemoveCrashHandler();
    return result;
}

} // namespace

int Run(int argc, char *argv[])
{
    ZqBrimle::InstallLogMessageHandler();
    int result = 0;
    {
        QApplication app(argc, argv);
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        if (BrimleStartup::IsCrashPromptStart(arguments)) {
            InitBrimleResources();
            ShowCrashPrompt(DialogPromptRunner::Instance());
        } else if (!BrimleStartup::HasStartArguments(arguments)) {
            qDebug() << "Parameter PassOn By ZqCLient is Error";
        } else {
            result = RunRoom(app, arguments);
        }
    }
    ZqBrimle::RemoveLogMessageHandler();
    return result;
}

} // namespace BrimleApp
