// A test build of the room client's start that crashes: it installs the
// crash layer as ZqBrimle does, for the program folder and prompt program
// given on its command line, and then raises SIGSEGV.

#include "core/brimlestartup.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    if (!BrimleStartup::InstallCrashHandler(args.at(1), args.at(2)))
        return 4;
    std::raise(SIGSEGV);
    return 0; // not reached
}
