// ZqNotify: tells the user that one of the user's groups has become a Brimle
// room, in a pop-up that slides in at the bottom right and ends by itself.
#include "mainwindow.h"
#include "noticestartup.h"

#include "BaseClass/utility.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(notify);
    QApplication app(argc, argv);
    // The user's name and the group's text, nothing more and nothing less.
    if (argc != 3)
        return 0;
    QCoreApplication::addLibraryPath(Utility::GetAppDirPath() + QStringLiteral("/plugins"));

    QTranslator translator;
    translator.load(QStringLiteral(":/images/qt_zh_CN.qm"));
    app.installTranslator(&translator);

    Notice::Texts texts;
    if (!Notice::ReadArguments(argc, argv, &texts))
        return 0;

    MainWindow window(QSize(Notice::kWidth, Notice::kHeight));
    window.showMessage(texts.userName, texts.groupText);
    window.show();
    return app.exec();
}
