// The picture a friend drag carries: the friend's head picture beside the
// name, rendered from the never-shown drag label. Read from the QDrag the
// tree hands to its exec, with the drag itself left out.

#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"

#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"

#include "programfolder.h"

#include <QBuffer>
#include <QDrag>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

class PictureTree : public QTreeWidgetOwn
{
public:
    using QTreeWidgetOwn::QTreeWidgetOwn;
    using QTreeWidgetOwn::startDrag;
    QImage picture;

protected:
    Qt::DropAction ExecDrag(QDrag *drag) override
    {
        picture = drag->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        return Qt::IgnoreAction;
    }
};

// Pixels of @p area that differ from @p background.
int PixelsUnlike(const QImage &image, const QRect &area, QRgb background)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && image.pixel(x, y) != background)
                ++count;
    return count;
}

} // namespace

class TestFriendDragPicture : public QObject
{
    Q_OBJECT

private slots:
    void picture_showsTheHeadBesideTheName_data();
    void picture_showsTheHeadBesideTheName();
};

// The friend's picture 7 is a plain red square in the test's program folder:
// online it shows red, offline greyed.
const QColor kRed(208, 32, 48);

void TestFriendDragPicture::picture_showsTheHeadBesideTheName_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("red");
    QTest::newRow("online") << 0 << true;
    QTest::newRow("offline (grey picture)") << 2 << false;
}

void TestFriendDragPicture::picture_showsTheHeadBesideTheName()
{
    QFETCH(int, status);
    QFETCH(bool, red);
    ProgramFolder folder;
    QVERIFY(folder.IsValid());
    {
        QImage square(24, 24, QImage::Format_ARGB32);
        square.fill(kRed);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(square.save(&buffer, "PNG"));
        QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/7.png"), png));
    }
    QTemporaryDir dir;
    LoginUserConfig config;
    g_LoginUserConfig = &config;
    config.GetUserBascInfo()->SetZqId(QStringLiteral("10001"));
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("DRAGPICTURE"));
    QVERIFY(db.DBConnect(dir.filePath(QStringLiteral("DBChat.db"))));
    SetDBSqliteLogin(&db);
    db.InsertFriendGroup(1, QStringLiteral("朋友"));
    db.InsertFriend(1, QStringLiteral("20001"), QStringLiteral("老王"), QString(), QStringLiteral("7"),
                    QString());
    QVERIFY(db.Flush());
    // The picture the head shows must exist, or an empty head would pass.
    QCOMPARE(GetPicPixmap(7, 0, 24, 24, PicKindUser).toImage().pixelColor(12, 12), kRed);
    {
        MainWindowHooks hooks;
        hooks.startDetached = [](const QString &, const QStringList &) { return true; };
        hooks.quit = [] {};
        hooks.systemNotice = [](const QString &) {};
        hooks.errorNotice = [](int) {};
        hooks.trayAvailable = [] { return false; };
        MainWindow window(nullptr, hooks);
        window.LoadContactCache();
        QVERIFY(window.GetFriendById(QStringLiteral("20001")));
        window.GetFriendById(QStringLiteral("20001"))->getBascInfo()->SetStatus(status);
        PictureTree tree(&window, QTreeWidgetOwn::KindFriends);
        tree.InitGroupRows(window.GetGroupListMap());
        tree.InitFriendRows(window.GetFriendListMap(), window.GetGroupListMap());
        tree.resize(300, 400);
        tree.show();
        tree.SetGroupItemExpanded(tree.GetGroupRow(1), true);
        const QPoint at = tree.visualItemRect(tree.GetFriendRow(QStringLiteral("20001"))).center();
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
        tree.startDrag(Qt::MoveAction);

        const QImage &picture = tree.picture;
        QCOMPARE(picture.size(), QSize(200, 25));
        // Left margin 8, then the 26-pixel head; the far right is the label's empty background.
        const QRgb background = picture.pixel(195, 12);
        const QRect head(9, 1, 24, 23);
        QVERIFY2(PixelsUnlike(picture, head, background) > head.width() * head.height() / 2,
                 "the head picture is missing from the drag picture");
        QCOMPARE(picture.pixelColor(21, 12) == kRed, red);
        // The name follows the head.
        QVERIFY(PixelsUnlike(picture, QRect(44, 0, 60, 25), background) > 0);
        // Nothing of the picture lies in the left margin.
        QCOMPARE(PixelsUnlike(picture, QRect(0, 0, 7, 25), background), 0);
    }
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
    g_LoginUserConfig = nullptr;
}

QTEST_MAIN(TestFriendDragPicture)
#include "tst_frienddragpicture.moc"
