// The Flash control's stand-in: what the host asks of it is recorded in
// order, the still frame beside the movie is painted (a plain fill without
// one), a control that is not installed paints nothing, and a right press
// reaches neither a menu nor the widget below.
#include "flashcontrol.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** A red parent that counts the presses and menus reaching it. */
class Below : public QWidget
{
public:
    // Counts presses of every button, since the handler does not look at which one it was.
    int presses = 0;
    Below()
    {
        // With this policy a menu event that gets here emits customContextMenuRequested, which a
        // QSignalSpy can count.
        setContextMenuPolicy(Qt::CustomContextMenu);
        resize(100, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

QRgb PixelAt(QWidget &widget, const QPoint &at)
{
    // grab() draws the widget with its children even if it was never shown, so the paint tests
    // need no visible window.
    return widget.grab().toImage().pixel(at);
}

} // namespace

class TestFlashControl : public QObject
{
    Q_OBJECT

private slots:
    // The installed flag is static and outlives a control. Qt Test runs cleanup after each test,
    // also a failed one, so notInstalledPaintsNothing cannot affect the next test.
    void cleanup() { FlashControl::SetInstalled(true); }

    void callsAreRecordedInOrder()
    {
        FlashControl control;
        QVERIFY(control.SetControl("{id}"));
        // The blank after SAlign belongs to the name and must be recorded untrimmed.
        control.SetControlProperty("SAlign ", "LT");
        control.DynamicCall("LoadMovie(long,string)", {0, "/x/y.swf"});
        const QList<FlashControl::Call> calls = control.Calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].kind, FlashControl::kSetControl);
        QCOMPARE(calls[0].name, QStringLiteral("{id}"));
        QCOMPARE(calls[1].kind, FlashControl::kProperty);
        QCOMPARE(calls[1].name, QStringLiteral("SAlign "));
        QCOMPARE(calls[1].args, QVariantList{"LT"});
        QCOMPARE(calls[2].kind, FlashControl::kDynamicCall);
        QCOMPARE(calls[2].args, (QVariantList{0, "/x/y.swf"}));
        QCOMPARE(control.ControlId(), QStringLiteral("{id}"));
    }

    void stillFrameBesideTheMovie_data()
    {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("frame");
        QTest::newRow("extension") << "player.swf"
                                   << "player.png";
        // Only the last extension is replaced, so a.b.swf leads to a.b.png; without an extension
        // .png is added.
        QTest::newRow("two dots") << "a.b.swf"
                                  << "a.b.png";
        QTest::newRow("no extension") << "player"
                                      << "player.png";
    }
    void stillFrameBesideTheMovie()
    {
        QFETCH(QString, movie);
        QFETCH(QString, frame);
        QTemporaryDir dir;
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        QVERIFY(picture.save(dir.filePath(frame), "PNG"));
        FlashControl control;
        control.resize(10, 10);
        control.SetControl("{id}");
        // The movie file itself is never created; the picture beside it is enough.
        control.DynamicCall("LoadMovie(long,string)", {0, dir.filePath(movie)});
        QCOMPARE(control.StillFramePath(), dir.filePath(frame));
        QCOMPARE(PixelAt(control, QPoint(5, 5)), qRgb(0, 0, 255));
    }

    void withoutAFrameThePlainFill()
    {
        QTemporaryDir dir;
        FlashControl control;
        control.resize(10, 10);
        control.SetControl("{id}");
        control.DynamicCall("LoadMovie(long,string)", {0, dir.filePath("missing.swf")});
        QVERIFY(control.StillFramePath().isEmpty());
        // The folder is empty, so no frame is found and the plain fill must show.
        QCOMPARE(PixelAt(control, QPoint(5, 5)), FlashControl::kEmptyFill);
    }

    void notInstalledPaintsNothing()
    {
        // Switched off before the control is made, so SetControl fails from the start.
        FlashControl::SetInstalled(false);
        QTemporaryDir dir;
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // A matching frame exists, so only the missing installation can keep it from being
        // painted.
        QVERIFY(picture.save(dir.filePath("m.png"), "PNG"));
        Below below;
        // The parent owns the control and deletes it.
        auto *control = new FlashControl(&below);
        control->setGeometry(0, 0, 50, 50);
        QVERIFY(!control->SetControl("{id}"));
        control->DynamicCall("LoadMovie(long,string)", {0, dir.filePath("m.swf")});
        QCOMPARE(control->Calls().size(), 2); // recorded, without effect
        QVERIFY(control->StillFramePath().isEmpty());
        // The point lies inside the control's 50 by 50 area, yet the red of the parent shows
        // through.
        QCOMPARE(PixelAt(below, QPoint(10, 10)), qRgb(255, 0, 0));
    }

    void rightPressesStopAtTheControl()
    {
        Below below;
        auto *control = new FlashControl(&below);
        control->setGeometry(0, 0, 50, 50);
        control->SetControl("{id}");
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        QSignalSpy menus(&below, &QWidget::customContextMenuRequested);
        // Qt passes a mouse press that a widget ignores on to its parent, so the control has to
        // accept it to keep the count at 0.
        QTest::mousePress(control, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseRelease(control, Qt::RightButton, {}, QPoint(10, 10));
        // The menu event is sent by hand, so that its way to the parent is tested apart from the
        // press.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10),
                               control->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(control, &menu);
        QCOMPARE(below.presses, 0);
        QCOMPARE(menus.count(), 0);
        // A press beside the control still reaches the widget below.
        QTest::mousePress(&below, Qt::RightButton, {}, QPoint(80, 60));
        // The point (80, 60) is outside the control but inside the parent. The count of 1 also
        // proves that the counter works, so the 0 above means something.
        QCOMPARE(below.presses, 1);
    }
};

QTEST_MAIN(TestFlashControl)
#include "tst_flashcontrol.moc"
