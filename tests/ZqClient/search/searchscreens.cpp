// Not a test: saves pictures of the search window on a real display (run
// under Xvfb): the people tab with the address list open, and the room tab's
// nothing-found page after a search whose answer has not come.
#include "searchtesting.h"

#include "search/searchdialog.h"
#include "search/searchdialogui.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTimer>

using namespace searchtest;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    ProgramFolder folder;
    if (!WriteAreaFixture(folder.FilePath("data.db")))
        return 1;
    Core core;
    StandInMainWindow mainWindow;
    SearchDialog dialog(QString::fromLatin1(kOwnId), &mainWindow);
    dialog.move(40, 40);
    dialog.show();

    auto grab = [&](const QString &name) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect area = dialog.frameGeometry();
        screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(out + "/" + name);
    };
    QTimer::singleShot(600, [&]() { dialog.Form()->comboBoxAdress->showPopup(); });
    QTimer::singleShot(1200, [&]() {
        grab(QStringLiteral("search-people-areas.png"));
        dialog.Form()->comboBoxAdress->hidePopup();
        dialog.SearchRoomByKeyword(QStringLiteral("没有这样的群"));
    });
    QTimer::singleShot(1800, [&]() {
        grab(QStringLiteral("search-room-notfound.png"));
        app.quit();
    });
    return app.exec();
}
