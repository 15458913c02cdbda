/*
 * Checks how head pictures are found, tinted, badged and chosen, with small generated images
 * instead of real artwork. The path, colour and chooser tests first write files into a
 * ProgramFolder, then expect the code under test to resolve its relative image paths inside that
 * folder, so the folder must outlive the calls that read it. Flat one-colour pictures let a single
 * pixel tell which file was used and whether it was greyed. The drag test needs no pictures, and
 * the screenshot test runs only when an environment variable names an output folder.
 */
#include "chat/alterheadportraitdialog.h"
#include "core/picturepath.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/iwidgetkitowner.h"

#include "tests/support/programfolder.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Encodes a flat picture in memory. PNG is lossless, so later tests can compare pixels exactly
// with the colour passed in.
QByteArray Png(const QColor &colour, int w = 20, int h = 20)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Neighbouring channels may differ by up to 29, which leaves room for rounding in a grey
// conversion. Pure red differs by 255 between red and green, so it can't pass.
bool IsGrey(QRgb p)
{
    return qAbs(qRed(p) - qGreen(p)) < 30 && qAbs(qGreen(p) - qBlue(p)) < 30;
}

/**
 * @brief A tree that counts the drags it runs: the drag loop is the tree's
 * own seam, so no real drag (and no display) is needed.
 */
template <class Tree> class DragProbe : public Tree
{
public:
    DragProbe() : Tree(nullptr, QTreeWidgetOwn::KindFriends) {}
    // Gives the test a way into the protected startDrag. The this-> is needed because the base
    // class depends on the template parameter.
    void Start() { this->startDrag(Qt::MoveAction); }
    int dragsRun = 0;

protected:
    Qt::DropAction ExecDrag(QDrag *) override
    {
        ++dragsRun;
        return Qt::IgnoreAction;
    }
};

} // namespace

class TestHeadPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WidgetKit::InitResources(); }
    void pathsByKind_data();
    void pathsByKind();
    void colourByState_data();
    void colourByState();
    void stateIconInCorner();
    void chooserListsAndPreviews();
    void chooserButtons();
    void userListTreeStartsNoDrag();
    void chooserScreenshot();
};

void TestHeadPictures::pathsByKind_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    // Number 5 exists in every folder, so a kind that looks in the wrong place yields another real
    // path and fails the comparison instead of hitting a fallback. Kinds 3 and 4 share the room
    // folder and differ only in the b or s prefix.
    QTest::newRow("room") << 5 << 0 << "images/roomHeadPic/5.png";
    QTest::newRow("user") << 5 << 1 << "images/headpic/5.png";
    QTest::newRow("lottery") << 5 << 2 << "images/lotteryPic/5.png";
    QTest::newRow("room big") << 5 << 3 << "images/roomHeadPic/b5.png";
    QTest::newRow("room shield") << 5 << 4 << "images/roomHeadPic/s5.png";
    QTest::newRow("room icon") << 5 << 5 << "images/roomIcon/5.png";
    QTest::newRow("kind 7 as user") << 5 << 7 << "images/headpic/5.png";
    // The sign goes into the file name as it is; a negative number is not turned away.
    QTest::newRow("negative") << -3 << 1 << "images/headpic/-3.png";
    // No file numbered 99 is written, so these rows reach the built-in picture of each kind. Kind
    // 9 ends at the user picture, as kind 7 does with its folder.
    QTest::newRow("room missing") << 99 << 0 << ":/images/userInformation/roompic.png";
    QTest::newRow("user missing") << 99 << 1 << ":/images/userInformation/headPic.png";
    QTest::newRow("lottery missing") << 99 << 2 << ":/images/lotteryTicker/12.png";
    QTest::newRow("room big missing") << 99 << 3 << ":/images/userInformation/roompic.png";
    QTest::newRow("room shield missing") << 99 << 4 << ":/images/headpic/room/shield.png";
    QTest::newRow("room icon missing") << 99 << 5 << ":/images/headpic/room/brimleRoomhead.png";
    QTest::newRow("other missing") << 99 << 9 << ":/images/userInformation/headPic.png";
    QTest::newRow("a folder is no picture") << 6 << 1 << ":/images/userInformation/headPic.png";
}

void TestHeadPictures::pathsByKind()
{
    QFETCH(int, number);
    QFETCH(int, kind);
    QFETCH(QString, file);
    ProgramFolder folder;
    for (const char *name : {"images/roomHeadPic/5.png", "images/headpic/5.png", "images/lotteryPic/5.png",
                             "images/roomHeadPic/b5.png", "images/roomHeadPic/s5.png",
                             "images/roomIcon/5.png", "images/headpic/-3.png"})
        QVERIFY(folder.WriteFile(QLatin1String(name), Png(Qt::red)));
    // A directory with a picture's name: a bare existence check would accept it, while the
    // expected result is the fallback.
    QVERIFY(QDir().mkpath(folder.FilePath(QStringLiteral("images/headpic/6.png"))));
    // Resource paths start with a colon and are compared unchanged; the rest are made absolute
    // inside the folder.
    const QString expected = file.startsWith(QLatin1Char(':')) ? file : folder.FilePath(file);
    QCOMPARE(GetPicPath(number, kind), expected);
    if (file.startsWith(QLatin1Char(':')))
        QVERIFY2(QFile::exists(file), "the fallback picture is built in");
}

void TestHeadPictures::colourByState_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("colour");
    // For kind 1, states 1 and 2 lose their colour while 0 and 3 keep it. Kind 0 stays coloured
    // even in states 1 and 2.
    QTest::newRow("user online") << 1 << 0 << true;
    QTest::newRow("user hidden") << 1 << 1 << false;
    QTest::newRow("user offline") << 1 << 2 << false;
    QTest::newRow("user busy") << 1 << 3 << true;
    QTest::newRow("room offline") << 0 << 2 << true;
    QTest::newRow("room hidden") << 0 << 1 << true;
    QTest::newRow("kind 7 online") << 7 << 0 << true;
}

void TestHeadPictures::colourByState()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(bool, colour);
    ProgramFolder folder;
    QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/5.png"), Png(Qt::red)));
    QVERIFY(folder.WriteFile(QStringLiteral("images/roomHeadPic/5.png"), Png(Qt::red)));
    const QPixmap small = GetPicPixmap(5, state, QSize(16, 16), kind);
    // The overload taking width and height must give the same image as the one taking a QSize.
    const QPixmap same = GetPicPixmap(5, state, 16, 16, kind);
    QCOMPARE(small.size(), QSize(16, 16));
    // The middle of the 16 x 16 result, away from any edge effects of scaling.
    const QRgb p = small.toImage().pixel(8, 8);
    QCOMPARE(!IsGrey(p), colour);
    QCOMPARE(same.toImage(), small.toImage());
}

void TestHeadPictures::stateIconInCorner()
{
    QPixmap head(40, 40);
    head.fill(Qt::white);
    // Taller than wide on purpose: fitting 20 x 30 into 10 x 10 scales by a third, giving about
    // 6.67 x 10. The icon thus covers rows 29 to 38, and row 28 is still white.
    QPixmap icon(20, 30);
    icon.fill(Qt::red);
    const QImage result = AddStateIconToHeadPic(head, icon).toImage();
    QCOMPARE(result.size(), QSize(40, 40));
    const QRgb red = QColor(Qt::red).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    // 1 px from the right and bottom edges, at most 10 x 10, proportions kept.
    QCOMPARE(result.pixel(38, 38), red);
    QCOMPARE(result.pixel(39, 38), white);
    QCOMPARE(result.pixel(38, 39), white);
    QCOMPARE(result.pixel(38, 29), red);
    QCOMPARE(result.pixel(38, 28), white);
    // Walks left along row 38 until the red ends; stopping at 0 keeps pixel() in range. If the
    // last red column is 32, the width is 38 - 32 + 1 = 7.
    int left = 38;
    while (left > 0 && result.pixel(left - 1, 38) == red)
        --left;
    const int width = 38 - left + 1;
    // Either rounding of 6.67 is accepted.
    QVERIFY2(width >= 6 && width <= 7, qPrintable(QString::number(width)));
    QCOMPARE(head.toImage().pixel(38, 38), white); // the original stays
}

void TestHeadPictures::chooserListsAndPreviews()
{
    ProgramFolder folder;
    QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/1.png"), Png(Qt::red, 40, 40)));
    QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/2.png"), Png(Qt::blue, 40, 40)));
    // Four entries are expected from this set: the subfolder is searched and the link is left out.
    // The empty name among them fits this file, which has nothing before its first dot.
    QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/.9.png"), Png(Qt::green, 40, 40)));
    QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/sub/7.png"), Png(Qt::yellow, 40, 40)));
    QVERIFY(QFile::link(folder.FilePath(QStringLiteral("images/headpic/1.png")),
                        folder.FilePath(QStringLiteral("images/headpic/8.png"))));

    AlterHeadPortraitDialog chooser(1);
    QStringList names = chooser.PictureNames();
    // Sorted so that the check doesn't depend on the order in which the folder is read.
    names.sort();
    QCOMPARE(names, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7")}));
    QCOMPARE(chooser.PicturePaths().size(), 4);
    QVERIFY(!chooser.PicturePaths().contains(folder.FilePath(QStringLiteral("images/headpic/8.png"))));
    QCOMPARE(chooser.CountLabel()->text(), QStringLiteral("推荐头像（4个）"));
    QCOMPARE(chooser.PictureList()->count(), 4);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("头像设置"));

    const QList<HeadPicLabel *> previews = chooser.Previews();
    QCOMPARE(previews.at(0)->size(), QSize(40, 40));
    QCOMPARE(previews.at(1)->size(), QSize(60, 60));
    QCOMPARE(previews.at(2)->size(), QSize(100, 100));
    QCOMPARE(previews.at(2)->HeadPic().toImage().pixel(20, 20), QColor(Qt::red).rgb());

    // The row is looked up by path because the listing order isn't fixed. This relies on
    // PicturePaths and the list widget sharing the same index.
    const int row = chooser.PicturePaths().indexOf(folder.FilePath(QStringLiteral("images/headpic/2.png")));
    QVERIFY(row >= 0);
    // Emitting the signal directly stands in for a click, so the dialog need not be shown.
    emit chooser.PictureList()->itemClicked(chooser.PictureList()->item(row));
    QCOMPARE(chooser.GetSelectedPic(), 2);
    for (HeadPicLabel *preview : previews)
        QCOMPARE(preview->HeadPic().toImage().pixel(20, 20), QColor(Qt::blue).rgb());
    // Number 0 with empty strings clears the choice, which then reads as -1.
    chooser.SetSelectedPic(0, QString(), QString());
    QCOMPARE(chooser.GetSelectedPic(), -1);
}

void TestHeadPictures::chooserButtons()
{
    ProgramFolder folder;
    {
        AlterHeadPortraitDialog chooser(12);
        QSignalSpy deleted(&chooser, &AlterHeadPortraitDialog::deleteDlg);
        // findChild matches the object name exactly and returns null otherwise, so these names
        // must stay in step with the dialog's.
        chooser.findChild<QPushButton *>(QStringLiteral("alterbtOK"))->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        // The number given at construction survives although the folder holds no pictures.
        QCOMPARE(chooser.GetSelectedPic(), 12);
        QCOMPARE(deleted.count(), 0);
        QCOMPARE(chooser.CountLabel()->text(), QStringLiteral("推荐头像（0个）"));
    }
    AlterHeadPortraitDialog chooser(12);
    QSignalSpy deleted(&chooser, &AlterHeadPortraitDialog::deleteDlg);
    chooser.show();
    chooser.findChild<QPushButton *>(QStringLiteral("alterbtCancle"))->click();
    QCOMPARE(deleted.count(), 1);
    QVERIFY(!chooser.isVisible());
    // The dialog is already hidden here, yet the close button still emits deleteDlg, raising the
    // count to 2.
    chooser.findChild<QPushButton *>(QStringLiteral("alterbtClose"))->click();
    QCOMPARE(deleted.count(), 2);
}

void TestHeadPictures::userListTreeStartsNoDrag()
{
    // Both trees see a press on a friend row; only the contact tree then drags it.
    DragProbe<QTreeWidgetOwn> contacts;
    DragProbe<UserListTree> invite;
    for (QTreeWidgetOwn *tree : std::initializer_list<QTreeWidgetOwn *>{&contacts, &invite}) {
        auto *group = new QTreeWidgetItem(tree);
        group->setText(0, QStringLiteral("我的好友"));
        auto *row = new QTreeWidgetItem(group);
        row->setText(0, QStringLiteral("小明"));
        row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsSelectable);
        // A row inside a collapsed group has an empty visual rectangle, so the press below would
        // have no valid target.
        group->setExpanded(true);
        tree->resize(200, 120);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(row).center());
        // Both trees remember the pressed row, so the different counts below come from starting
        // the drag, not from a missed press.
        QCOMPARE(tree->DragSource(), row);
    }
    contacts.Start();
    QCOMPARE(contacts.dragsRun, 1);
    invite.Start();
    QCOMPARE(invite.dragsRun, 0);
}

void TestHeadPictures::chooserScreenshot()
{
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    // QSKIP also leaves the function, so nothing below runs without an output folder.
    if (shots.isEmpty())
        QSKIP("only with ZQ_SCREENSHOT_DIR");
    ProgramFolder folder;
    const QDir classic(QStringLiteral(ZQ_CLASSIC_HEADPICS));
    for (const QString &name : classic.entryList(QDir::Files)) {
        QFile file(classic.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(folder.WriteFile(QStringLiteral("images/headpic/") + name, file.readAll()));
    }
    AlterHeadPortraitDialog chooser(3);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Row 4 is the fifth entry, so the source folder must supply at least five pictures.
    emit chooser.PictureList()->itemClicked(chooser.PictureList()->item(4));
    // Runs the event loop for 200 ms so that pending repaints land before the grab.
    QTest::qWait(200);
    QVERIFY(chooser.grab().save(shots + QStringLiteral("/head-chooser.png")));
}

// Supplies a main with an application object, which the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHeadPictures)
#include "tst_headpictures.moc"
