// Sievo, the number-filter tool: one instance at a time, its main dialog's
// modal loop as the program's loop.
#include "sievostartup.h"

#include "filterengine.h"
#include "singleloginlock.h"

#include "BaseClass/utility.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(Utility::GetAppDirPath() + QStringLiteral("/plugins"));

    // Taken after the application object exists: the lock file records the
    // program's name, which tells a live holder from a reused process id.
    SingleLoginLock instance;
    if (!instance.Acquire(QString::fromLatin1(Sievo::kSingleInstanceKey)))
        return 0;

    QTranslator translator;
    translator.load(QStringLiteral(":/qt_zh_CN.qm"));
    app.installTranslator(&translator);

    {
        SievoStartup startup(GlobalFilterEngine());
        Sievo::AcceptLoginArguments(argc > 1 ? QString::fromUtf8(argv[1]) : QString(),
                                    argc > 2 ? QString::fromUtf8(argv[2]) : QString());
        startup.tool.exec();
    }
    app.removeTranslator(&translator);
    return 0;
}
