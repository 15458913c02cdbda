// Doblix, the multiple-bet plan calculator: one instance at a time, its main
// window's event loop as the program's loop. The two arguments the main
// client passes (account id and password text) are not read.
#include "mainwindow.h"

#include "singleloginlock.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

/** The key under which only one Doblix runs. */
const char *const kSingleInstanceKey = "VeCgvkLrcarw";

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Doblix keeps no log, and the main client never reads its output: the
    // widget kit's trace lines stay off unless QT_LOGGING_RULES turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("zq.*.debug=false"));
    QCoreApplication::addLibraryPath(QDir::currentPath() + QStringLiteral("/plugins"));

    QTranslator translator;
    if (translator.load(QStringLiteral(":/qt_zh_CN.qm")))
        app.installTranslator(&translator);

    // A kernel lock rather than a shared-memory segment: it goes with the
    // process however that ends, so a killed Doblix never blocks the next.
    SingleLoginLock instance;
    if (!instance.Acquire(QString::fromLatin1(kSingleInstanceKey)))
        return 0;

    MainWindow window;
    window.show();
    return app.exec();
}
