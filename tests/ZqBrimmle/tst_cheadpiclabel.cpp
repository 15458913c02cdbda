// The head-picture label: path rules with their defaults, what a paint puts
// where (grey states, border, shapes, marks), clicks, and that a repaint does
// not read the file again while a new path shows at once.
#include "ui/cheadpiclabel.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** A picture file of one colour. */
QString SolidPicture(const QString &path, const QColor &colour, int size = 40)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

QImage Painted(CHeadPicLabel &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool IsGrey(const QColor &c)
{
    return qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12;
}

} // namespace

class TestCHeadPicLabel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_red;
    QString m_blue;

private slots:
    void initTestCase()
    {
        m_red = SolidPicture(m_dir.filePath("red.png"), QColor(220, 20, 20));
        m_blue = SolidPicture(m_dir.filePath("blue.png"), QColor(20, 20, 220));
    }

    void pathsOfNumbers()
    {
        // No such files in the test program's folder: the built-in pictures.
        QCOMPARE(CHeadPicLabel::UserHeadPicPath(987654),
                 QStringLiteral(":/image/PublicImage/AcqHeadPic.png"));
        QCOMPARE(CHeadPicLabel::RoomHeadPicPath(987654),
                 QStringLiteral(":/image/PublicImage/RoomHeadPic.png"));
        QVERIFY(!QPixmap(CHeadPicLabel::UserHeadPicPath(987654)).isNull());
        for (const char *mark : {":/image/PublicImage/banSpeak.png", ":/image/PublicImage/shiledIcon.png"})
            QVERIFY(!QPixmap(QString::fromLatin1(mark)).isNull());

        // A picture of the program folder wins; the folder goes again afterwards.
        const QString images = QCoreApplication::applicationDirPath() + QStringLiteral("/images");
        const bool hadImages = QFileInfo::exists(images);
        QVERIFY(QDir().mkpath(images + QStringLiteral("/headpic")));
        const QString file = SolidPicture(images + QStringLiteral("/headpic/987655.png"), Qt::green);
        QCOMPARE(CHeadPicLabel::UserHeadPicPath(987655), file);
        QFile::remove(file);
        if (!hadImages)
            QDir(images).removeRecursively();

        CHeadPicLabel label(nullptr, 1);
        label.SetUserHeadPic(987654, 30, 20, Qt::red, 1, 2);
        QCOMPARE(label.PicPath(), CHeadPicLabel::UserHeadPicPath(987654));
        QCOMPARE(label.size(), QSize(30, 20));
        QCOMPARE(label.PicState(), 2);
        label.SetRoomHeadPic(987654, 24, 24, Qt::white, 2);
        QCOMPARE(label.PicPath(), CHeadPicLabel::RoomHeadPicPath(987654));
        QCOMPARE(label.size(), QSize(24, 24));
        QCOMPARE(label.PicState(), 2); // the room picture leaves the state alone
    }

    void greyForHiddenAndOfflineOnly_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("grey");
        QTest::newRow("online") << 0 << false;
        QTest::newRow("hidden") << 1 << true;
        QTest::newRow("offline") << 2 << true;
        QTest::newRow("busy") << 3 << false;
        QTest::newRow("7") << 7 << false;
    }
    void greyForHiddenAndOfflineOnly()
    {
        QFETCH(int, state);
        QFETCH(bool, grey);
        CHeadPicLabel label(nullptr, 1);
        label.SetPicPath(m_red);
        label.SetUserHeadPic(0, 20, 20, Qt::white, 0, state);
        label.SetPicPath(m_red);
        const QColor centre = Painted(label).pixelColor(10, 10);
        QCOMPARE(IsGrey(centre), grey);
        if (!grey)
            QVERIFY(centre.red() > 180 && centre.blue() < 60);
    }

    void borderAndShapes()
    {
        // Border 1 on 20 x 20: the picture fills (1, 1, 18, 18) inside a 1-pixel outline.
        CHeadPicLabel rect(nullptr, 1);
        rect.SetRoomHeadPic(0, 20, 20, QColor(0, 255, 0), 1);
        rect.SetPicPath(m_red);
        QImage image = Painted(rect);
        QCOMPARE(image.pixelColor(10, 10), QColor(220, 20, 20));
        QVERIFY(image.pixelColor(10, 0).green() > 100); // the outline runs along the edge
        QVERIFY(image.pixelColor(10, 19).green() > 100);

        // Border 0 draws no outline: the picture reaches the edge.
        rect.SetRoomHeadPic(0, 20, 20, QColor(0, 255, 0), 0);
        rect.SetPicPath(m_red);
        image = Painted(rect);
        QCOMPARE(image.pixelColor(10, 0), QColor(220, 20, 20));

        // The circle leaves the corners free.
        CHeadPicLabel circle(nullptr, CHeadPicLabel::kShapeCircle);
        circle.SetRoomHeadPic(0, 20, 20, Qt::white, 0);
        circle.SetPicPath(m_red);
        image = Painted(circle);
        QCOMPARE(image.pixelColor(10, 10), QColor(220, 20, 20));
        QVERIFY(image.pixelColor(0, 0) != QColor(220, 20, 20));
    }

    void oneMarkAtMostAndNoneOnTheCircle_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("ban");
        QTest::addColumn<bool>("shield");
        QTest::addColumn<QString>("expected"); // "ban", "shield" or ""
        QTest::newRow("ban") << 1 << true << false << "ban";
        QTest::newRow("shield") << 1 << false << true << "shield";
        QTest::newRow("both: ban wins") << 1 << true << true << "ban";
        QTest::newRow("circle") << 0 << true << true << "";
    }
    void oneMarkAtMostAndNoneOnTheCircle()
    {
        QFETCH(int, shape);
        QFETCH(bool, ban);
        QFETCH(bool, shield);
        QFETCH(QString, expected);
        const int b = 2;
        CHeadPicLabel label(nullptr, shape);
        label.SetRoomHeadPic(0, 40, 40, Qt::white, b);
        label.SetPicPath(m_blue);
        label.SetBanSpeak(ban);
        label.SetShield(shield);
        const QImage painted = Painted(label);

        // Each mark's own middle pixel, drawn at (b + 4, height - b - mark height).
        const auto markAt = [&](const char *path) {
            const QImage mark = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
            const QPoint middle(mark.width() / 2, mark.height() / 2);
            return painted.pixelColor(b + 4 + middle.x(), 40 - b - mark.height() + middle.y()) ==
                   mark.pixelColor(middle);
        };
        const bool banShown = markAt(":/image/PublicImage/banSpeak.png");
        const bool shieldShown = markAt(":/image/PublicImage/shiledIcon.png");
        QCOMPARE(banShown, expected == "ban");
        QCOMPARE(shieldShown, expected == "shield");
    }

    void leftClicksOnly()
    {
        CHeadPicLabel label(nullptr, 1);
        label.SetRoomHeadPic(0, 20, 20, Qt::white, 0);
        QSignalSpy clicks(&label, &CHeadPicLabel::CLickLab);
        QTest::mouseClick(&label, Qt::RightButton);
        QTest::mouseClick(&label, Qt::MiddleButton);
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void handCursorOnlyWhenAsked()
    {
        CHeadPicLabel label;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        label.SetHandCursor(true);
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }

    void aRepaintReadsNoFileAndANewPathShowsAtOnce()
    {
        CHeadPicLabel label(nullptr, 1);
        label.SetRoomHeadPic(0, 20, 20, Qt::white, 0);
        label.SetPicPath(m_red);
        Painted(label);
        for (int i = 0; i < 5; ++i)
            Painted(label);
        QCOMPARE(label.FileReads(), 1);
        label.SetPicState(2);
        QVERIFY(IsGrey(Painted(label).pixelColor(10, 10)));
        QCOMPARE(label.FileReads(), 1);

        label.SetPicState(0);
        label.SetPicPath(m_blue);
        QCOMPARE(Painted(label).pixelColor(10, 10), QColor(20, 20, 220));
        QCOMPARE(label.FileReads(), 2);
    }

    // The finished drawing is kept between paints: a change made after a paint
    // shows at the next one exactly as on a label set up that way from the start.
    void aChangeAfterAPaintShowsAtTheNext_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("grey state") << 0;
        QTest::newRow("speaking ban mark") << 1;
        QTest::newRow("shield mark") << 2;
        QTest::newRow("border width") << 3;
        QTest::newRow("border colour") << 4;
        QTest::newRow("size") << 5;
    }
    void aChangeAfterAPaintShowsAtTheNext()
    {
        QFETCH(int, change);
        const auto setUp = [this](CHeadPicLabel &label, bool changed, int what) {
            const bool thicker = changed && what == 3;
            const QColor colour = changed && what == 4 ? QColor(Qt::green) : QColor(Qt::white);
            const int size = changed && what == 5 ? 30 : 40;
            label.SetUserHeadPic(0, size, size, colour, thicker ? 3 : 1, changed && what == 0 ? 2 : 0);
            label.SetPicPath(m_red);
            label.SetBanSpeak(changed && what == 1);
            label.SetShield(changed && what == 2);
        };
        CHeadPicLabel label(nullptr, 1);
        setUp(label, false, change);
        const QImage before = Painted(label);
        setUp(label, true, change);
        const QImage after = Painted(label);

        CHeadPicLabel fresh(nullptr, 1);
        setUp(fresh, true, change);
        QCOMPARE(after, Painted(fresh));
        QVERIFY(after != before);
    }

    void theWindowIconPixmap()
    {
        const QPixmap icon = CHeadPicLabel::RoomHeadPicPixmap(987654, 36, 36, QColor("#ffffff"), 2);
        QCOMPARE(icon.size(), QSize(36, 36));
        const QImage image = icon.toImage();
        QCOMPARE(image.pixelColor(18, 1), QColor(Qt::white)); // the border
        QVERIFY(image.pixelColor(18, 18).alpha() == 255);
        QVERIFY(CHeadPicLabel::RoomHeadPicPixmap(1, 0, 36, Qt::white, 2).isNull());
    }
};

QTEST_MAIN(TestCHeadPicLabel)
#include "tst_cheadpiclabel.moc"
