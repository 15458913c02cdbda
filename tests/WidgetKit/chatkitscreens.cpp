// Shows the face picker, the picture viewer and a chat box with faces and a
// picture on a real display and saves a picture of each into the folder
// given as the first argument. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" widgetkit_chatkit_screens /tmp/shots

#include "chatkitfixtures.h"
#include "chattextconvert.h"
#include "facewidget.h"
#include "ifaceinserttarget.h"
#include "showpictruedialog.h"
#include "textgif.h"

#include <QApplication>
#include <QLinearGradient>
#include <QTableWidget>
#include <QTimer>

namespace {

// The picker needs a target, but no face is inserted here, so the call is dropped.
class NoTarget : public IFaceInsertTarget
{
public:
    void InsertFace(const QString &, const QString &) override {}
};

// grab renders the widget itself, so windows that overlap on the display do not spoil the picture.
void Save(QWidget *w, const QString &path)
{
    w->grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outDir);
    UserRoot root;
    ChatOwner owner;
    owner.folders = root.folders;
    // The user's folders lie in the temporary root, while the faces come from the real set; the
    // root's own face folder is empty.
    owner.folders.faceFolder = ChatFolders::DefaultFaceFolder(); // the face set beside the program
    // Set before the first widget is built, so that they can ask for folders and font from the
    // start.
    WidgetKit::SetOwner(&owner);

    NoTarget target;
    FaceWidget picker(&target);
    picker.move(40, 40);
    picker.show();

    const QString picture = root.folders.tempPath + QStringLiteral("/sunset.png");
    {
        // The image starts with undefined pixels; the gradient fill covers all of it.
        QImage image(900, 560, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, 560);
        g.setColorAt(0, QColor(250, 160, 60));
        g.setColorAt(1, QColor(60, 40, 120));
        p.fillRect(image.rect(), g);
        p.setBrush(QColor(255, 230, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(450, 330), 110, 110);
        // The painter must be finished before the image is saved.
        p.end();
        image.save(picture);
    }
    // Runs after the save, as it works from sunset.png. The message below refers to that name
    // under imagesPath, not under tempPath where the picture was written.
    MakePictrueThumbnail(QStringLiteral("sunset.png"), root.folders);
    ShowPictrueDialog viewer;
    // The same file is listed twice, which gives the viewer a list of two.
    viewer.SetPictrue(picture, {picture, picture});
    viewer.show();

    TextGif box;
    box.resize(420, 300);
    box.move(40, 400);
    box.SetBrowserType(TextGif::KindChatDisplay);
    QString message = QStringLiteral("<p>看这张照片 www.zq.cn <img src=\"%1/fsmile.gif\" /><img "
                                     "src=\"%1/fwink.gif\" /></p><p><img src=\"%2/sunset.png\" /></p>")
                          .arg(owner.folders.faceFolder, root.folders.imagesPath);
    // The face folder is passed so that the two faces can be told from sunset.png, the picture
    // that is to become a link.
    ConvertPictrueTags(message, owner.folders.faceFolder);
    ConvertUrlsToLinks(message);
    box.AppendChatHtml(QStringLiteral("<p style=\"color:#0dafef\">张三 12:00:01</p>"), true);
    box.AppendChatHtml(message, false);
    box.AnimateFaces(message);
    box.show();

    // No pointer moves over the window, so an Enter event is sent to the cell in row 1, column 3.
    // The wait lets the windows appear first, and the pictures are taken 600 ms later.
    QTimer::singleShot(600, [&]() {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(picker.Table()->cellWidget(1, 3), &enter);
    });
    QTimer::singleShot(1200, [&]() {
        Save(&picker, outDir + QStringLiteral("/facewidget.png"));
        Save(&viewer, outDir + QStringLiteral("/showpictruedialog.png"));
        Save(&box, outDir + QStringLiteral("/textgif.png"));
        app.quit();
    });
    const int rc = app.exec();
    // The owner is a local, so the global pointer to it is cleared before it is destroyed.
    WidgetKit::SetOwner(nullptr);
    return rc;
}
