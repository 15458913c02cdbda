// The lottery data programs: the room client starts each with the account id.
// They list the lottery kinds of that account's lottery database and open a
// kind's web page on a click: Mervix its trend chart, Nolvex (built from this
// file with ZQ_LOTTERY_PROGRAM_NOLVEX) its past winning numbers.
#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotteryprogram.h"

#include <QApplication>
#include <QDebug>
#include <QTranslator>

#ifdef ZQ_LOTTERY_PROGRAM_NOLVEX
constexpr LotteryProgram kProgram = LotteryProgram::Nolvex;
#else
constexpr LotteryProgram kProgram = LotteryProgram::Mervix;
#endif

int main(int argc, char *argv[])
{
    if (argc < 2) {
        qDebug() << "argurements is invalid!";
        return 0;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ZQ_PROGRAM_VERSION));

    QTranslator translator;
    translator.load(QStringLiteral(":/qt_zh_CN.qm"));
    app.installTranslator(&translator);

    int code = 0;
    {
        const QString zqId = QString::fromLocal8Bit(argv[1]).trimmed();
        LotteryManageDlg chooser(zqId, LotteryPrograms::ChooserType(kProgram), kProgram);
        chooser.ShowLotteryTypes();
        chooser.show();
        code = app.exec();
    }
    app.removeTranslator(&translator);
    return code;
}
