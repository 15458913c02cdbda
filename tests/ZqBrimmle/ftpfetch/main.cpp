// ftpfetch PROGRAM_FOLDER FLASH_ID: fetches Flash package FLASH_ID from the
// update server named in PROGRAM_FOLDER/loginMsg.ini into
// PROGRAM_FOLDER/resource/, as ZqBrimle's Flash panel does, with
// CFtpFlashDown. Prints each new percentage ("N%") and, once the package
// checks complete against PROGRAM_FOLDER/FlashN.xml, "complete"; exits 0 only
// then. A test driver of the demo (scripts/demo-steps), not installed.

#include "core/cftpflashdown.h"

#include "BaseClass/utility.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kBoundMs = 120000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    bool idOk = false;
    const int flashId = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&idOk) : 0;
    if (!idOk) {
        std::fprintf(stderr, "usage: ftpfetch PROGRAM_FOLDER FLASH_ID\n");
        return 2;
    }
    Utility::SetAppDirPathForTest(QString::fromLocal8Bit(argv[1]));

    CFtpFlashDown down;
    int result = 1;
    const auto finish = [&](int code, const QString &line) {
        out << line << '\n';
        out.flush();
        result = code;
        app.exit(code);
    };
    int shown = -1;
    QObject::connect(&down, &CFtpFlashDown::FileDownCurSize, &app, [&](int percent) {
        if (percent <= shown)
            return;
        shown = percent;
        out << percent << "%\n";
        out.flush();
    });
    QObject::connect(&down, &CFtpFlashDown::FileDownFinish, &app, [&] {
        if (down.CheckFlashFiles(flashId))
            finish(0, QStringLiteral("complete"));
        else
            finish(1, QStringLiteral("fetched, but the package does not check complete"));
    });
    // Every package that cannot complete ends with this report.
    QObject::connect(&down, &CFtpFlashDown::FileDownError, &app,
                     [&](FTP_RESULT code) { finish(1, QStringLiteral("download error %1").arg(int(code))); });
    QTimer::singleShot(kBoundMs, &app, [&] { finish(1, QStringLiteral("no end within the bound")); });

    if (!down.GetFtpSeverInfo())
        return 1;
    down.LoginFtp();
    if (down.CheckFlashFiles(flashId)) {
        out << "package " << flashId << " is complete already\n";
        return 0;
    }
    out << "package " << flashId << " is incomplete; fetching it\n";
    out.flush();
    if (!down.SetDownFlashId(flashId)) {
        out << "the download was refused\n";
        return 1;
    }
    app.exec();
    return result;
}
