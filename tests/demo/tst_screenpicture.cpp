// The demo pictures' blank-window check: an area of one or a few colours is
// blank, an area with drawn text is not, and areas are read as "X,Y,W,H" and
// cut to the picture.
#include "screenpicture.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

class TestScreenPicture : public QObject
{
    Q_OBJECT

private slots:
    void areas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("area");
        QTest::newRow("plain") << "10,20,300,200" << QRect(10, 20, 300, 200);
        QTest::newRow("spaces") << " 0, 0, 5, 6" << QRect(0, 0, 5, 6);
        QTest::newRow("negative corner") << "-4,-6,10,10" << QRect(-4, -6, 10, 10);
        QTest::newRow("three values") << "1,2,3" << QRect();
        QTest::newRow("zero width") << "1,2,0,4" << QRect();
        QTest::newRow("not a number") << "1,2,x,4" << QRect();
        QTest::newRow("empty") << "" << QRect();
    }
    void areas()
    {
        QFETCH(QString, text);
        QFETCH(QRect, area);
        QCOMPARE(ScreenPicture::ParseArea(text), area);
    }

    void blankAndDrawnAreas()
    {
        QImage screen(400, 300, QImage::Format_RGB32);
        screen.fill(Qt::black);
        // A window: white with a grey frame, text in its lower half only.
        const QRect window(50, 40, 300, 200);
        QPainter painter(&screen);
        painter.fillRect(window, Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(window.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(QRect(60, 150, 280, 80), Qt::AlignLeft, QStringLiteral("演示用户 Demo 12:30"));
        painter.end();

        QVERIFY(!ScreenPicture::IsBlank(screen, window));
        QVERIFY(ScreenPicture::IsBlank(screen, QRect(50, 40, 300, 100)));   // frame and white only
        QVERIFY(ScreenPicture::IsBlank(screen, QRect(0, 0, 40, 300)));      // the black screen
        QVERIFY(ScreenPicture::IsBlank(screen, QRect(500, 500, 100, 100))); // off the picture
        QVERIFY(!ScreenPicture::IsBlank(screen, QRect(-100, -100, 1000, 1000)));
    }

    // Rows of a list: pictures and text fill their rows, a light band under
    // a current row does not, and runs end at the area's edges.
    void filledRowsOfAList()
    {
        QImage list(100, 120, QImage::Format_RGB32);
        list.fill(Qt::white);
        QPainter painter(&list);
        painter.fillRect(0, 30, 100, 30, QColor(0xf0, 0xf0, 0xf0)); // the current row's band
        painter.fillRect(10, 10, 20, 12, QColor(0xe8, 0x4c, 0x3d)); // a head picture
        painter.fillRect(10, 34, 20, 20, QColor(0x90, 0x90, 0x90)); // a grey one on the band
        painter.fillRect(10, 110, 20, 10, Qt::black);               // cut by the bottom edge
        painter.end();
        using Runs = QList<QPair<int, int>>;
        QCOMPARE(ScreenPicture::FilledRows(list, list.rect()), (Runs{{10, 21}, {34, 53}, {110, 119}}));
        QCOMPARE(ScreenPicture::FilledRows(list, QRect(0, 0, 100, 25)), (Runs{{10, 21}}));
        QCOMPARE(ScreenPicture::FilledRows(list, QRect(50, 0, 50, 120)), Runs{});
    }

    void commonColoursComeMostFrequentFirst()
    {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(QColor(0x0d, 0xaf, 0xef));
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, 0, qRgb(255, 255, 255));
        image.setPixel(0, 1, qRgb(1, 2, 3));
        const QList<QPair<QRgb, int>> colours = ScreenPicture::CommonColours(image, image.rect(), 2);
        QCOMPARE(colours.size(), 2);
        QCOMPARE(QColor(colours.at(0).first).name(), QStringLiteral("#0dafef"));
        QCOMPARE(colours.at(0).second, 89);
        QCOMPARE(colours.at(1).second, 10);
        QCOMPARE(ScreenPicture::DistinctColours(image, image.rect(), 1000), 3);
    }
};

QTEST_MAIN(TestScreenPicture)
#include "tst_screenpicture.moc"
