/*
 * Drives a row of ten digit balls with simulated mouse clicks and checks that three views of the
 * picks agree: the balls' own selected state, the digits FilterEngine holds for the row's
 * position, and the picture in the label's style sheet. Each test declares a fresh engine before
 * the row that uses it, so the engine is destroyed last and no picks carry over. Child widgets are
 * looked up by object name, so renaming one breaks these tests at run time, not at compile time.
 */
#include "selsmllballwid.h"
#include "smallball.h"

#include "filterengine.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestSelSmllBallWid : public QObject
{
    Q_OBJECT

    static QString Look(SelSmllBallWid &row) { return row.findChild<QLabel *>("labText")->styleSheet(); }
    static bool PickedLook(SelSmllBallWid &row) { return Look(row).contains(QLatin1String(":/image/5.png")); }
    // Once the label has a sheet of its own, only that one counts: the row's sheet may still name
    // the empty picture while the label shows the picked one.
    static bool EmptyLook(SelSmllBallWid &row)
    {
        // Before any pick the row's own sheet gives the label the empty picture.
        return Look(row).isEmpty() ? row.styleSheet().contains(QLatin1String(":/image/6.png"))
                                   : Look(row).contains(QLatin1String(":/image/6.png"));
    }

private slots:
    void captions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::newRow("units") << 0 << "个";
        QTest::newRow("tens") << 1 << "十";
        QTest::newRow("hundreds") << 2 << "百";
        QTest::newRow("thousands") << 3 << "千";
        QTest::newRow("ten-thousands") << 4 << "万";
        // A position without a caption must still give a full row of ten balls, only with an empty
        // label.
        QTest::newRow("none") << 7 << "";
    }
    void captions()
    {
        QFETCH(int, position);
        FilterEngine engine;
        SelSmllBallWid row(engine, position);
        QTEST(row.findChild<QLabel *>("labText")->text(), "caption");
        QCOMPARE(row.Balls().size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(row.Balls().at(i)->text(), QString::number(i));
            QVERIFY(!row.Balls().at(i)->IsSelected());
        }
    }

    void picksGoIntoTheEngineInPickOrder()
    {
        FilterEngine engine;
        SelSmllBallWid row(engine, 1);
        QVERIFY(EmptyLook(row));
        QTest::mouseClick(row.Balls().at(7), Qt::LeftButton);
        QTest::mouseClick(row.Balls().at(3), Qt::LeftButton);
        // Clicking 7 and then 3 gives "73", not "37": digits are kept in click order, not sorted.
        QCOMPARE(engine.GetDigits(1), QByteArray("73"));
        QVERIFY(PickedLook(row));
        QTest::mouseClick(row.Balls().at(7), Qt::LeftButton);
        QCOMPARE(engine.GetDigits(1), QByteArray("3"));
        QVERIFY(PickedLook(row));
        QTest::mouseClick(row.Balls().at(3), Qt::LeftButton);
        QVERIFY(engine.IsPositionEmpty(1));
        QVERIFY(EmptyLook(row));
        // A row writes only to the position it was built with, so position 0 stays empty
        // throughout.
        QVERIFY(engine.GetDigits(0).isEmpty());
    }

    void anyButtonToggles_data()
    {
        QTest::addColumn<int>("buttonValue");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void anyButtonToggles()
    {
        QFETCH(int, buttonValue);
        const auto button = Qt::MouseButton(buttonValue);
        FilterEngine engine;
        SelSmllBallWid row(engine, 0);
        SmallBall *ball = row.Balls().at(5);
        // The spy must exist before the first click, or the (true, 5) signal would be missed.
        QSignalSpy sent(ball, &SmallBall::sendSmallBallNum);
        QTest::mouseClick(ball, button);
        QVERIFY(ball->IsSelected());
        QCOMPARE(ball->getSmallBallNum(), QStringLiteral("5"));
        QVERIFY(ball->styleSheet().contains(QLatin1String("xzd.png")));
        QCOMPARE(engine.GetDigits(0), QByteArray("5"));
        QTest::mouseClick(ball, button);
        QVERIFY(!ball->IsSelected());
        QVERIFY(ball->getSmallBallNum().isEmpty());
        QVERIFY(ball->styleSheet().contains(QLatin1String("mx.png")));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0), (QList<QVariant>{true, 5}));
        // The signal still carries 5 on release, although getSmallBallNum() is empty by then.
        QCOMPARE(sent.at(1), (QList<QVariant>{false, 5}));
    }

    void selectAllAndClear()
    {
        FilterEngine engine;
        SelSmllBallWid row(engine, 2);
        QTest::mouseClick(row.Balls().at(9), Qt::LeftButton);
        QTest::mouseClick(row.Balls().at(1), Qt::LeftButton);
        row.findChild<QPushButton *>("btnSelAll")->click();
        // The earlier picks 9 and 1 neither lead the result nor appear twice.
        QCOMPARE(engine.GetDigits(2), QByteArray("0123456789"));
        for (SmallBall *ball : row.Balls())
            QVERIFY(ball->IsSelected());
        QVERIFY(PickedLook(row));
        row.findChild<QPushButton *>("btnClear")->click();
        QVERIFY(engine.IsPositionEmpty(2));
        for (SmallBall *ball : row.Balls())
            QVERIFY(!ball->IsSelected());
        QVERIFY(EmptyLook(row));
        // A ball toggled after "清除" starts from unselected again.
        QTest::mouseClick(row.Balls().at(4), Qt::LeftButton);
        // Had the ball stayed selected inside, this click would release it and leave the engine
        // empty.
        QCOMPARE(engine.GetDigits(2), QByteArray("4"));
    }
};

QTEST_MAIN(TestSelSmllBallWid)
#include "tst_selsmllballwid.moc"
