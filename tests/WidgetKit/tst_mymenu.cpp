/*
 * Checks the menu's style and the push button's click, cursor and drag behaviour with events sent
 * by hand. The drag tests use a button subclass that stands in for the drag itself: it counts the
 * calls, keeps the payload and returns the answer the test has set. A drag needs a press first,
 * then moves with the button held that reach the drag distance.
 */
#include "mymenu.h"
#include "mypushbutton.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

class DragRecordingButton : public MyPushButton
{
public:
    using MyPushButton::MyPushButton;
    int drags = 0;
    QByteArray payload;
    Qt::DropAction answer = Qt::IgnoreAction;

protected:
    // Takes the place of the real drag call, so no drag loop runs. The payload is copied out here,
    // while the QDrag is still at hand.
    Qt::DropAction RunDrag(QDrag *drag) override
    {
        ++drags;
        payload = drag->mimeData()->data("Drag-Icon");
        return answer;
    }
};

void Move(QWidget *w, const QPoint &to)
{
    // A move event names no button of its own; the left button in the held set is what marks it as
    // a drag.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

class TestMyMenu : public QObject
{
    Q_OBJECT

private slots:
    void menuTakesTheClientLook()
    {
        MyMenu menu;
        QVERIFY(menu.styleSheet().contains("QMenu::item:selected"));
        QVERIFY(menu.styleSheet().contains("#d7d7d7"));
        MyMenu titled("标题");
        QCOMPARE(titled.title(), QString("标题"));
        QCOMPARE(titled.styleSheet(), menu.styleSheet());
    }

    void buttonThatIsNotClickableEmitsNothing()
    {
        MyPushButton button("ok");
        button.resize(60, 24);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.SetClickable(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button.isDown());
        // The enter event is sent directly, so the cursor shape can be checked wherever the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);

        button.SetClickable(true);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void dragModeEmitsOnPressAndDragsPastTheDistance()
    {
        DragRecordingButton button("drag");
        button.resize(60, 24);
        button.SetDragInfo(":/images/face/angle.png", 2);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), false);

        const int distance = QApplication::startDragDistance();
        Move(&button, QPoint(5 + distance - 1, 5)); // below the drag distance: an ordinary move
        QCOMPARE(button.drags, 0);
        // Reaching the distance exactly is enough: with a distance of 10, the move to x 15 starts
        // the drag and the one to x 14 did not.
        Move(&button, QPoint(5 + distance, 5));
        QCOMPARE(button.drags, 1);
        // The payload carries the press position, not the point where the drag began, and the mode
        // given to SetDragInfo.
        QCOMPARE(button.payload, MyPushButton::DragPayload(QPoint(5, 5), 2));
        QDataStream in(button.payload);
        QPoint point;
        int mode = 0;
        in >> point >> mode;
        QCOMPARE(point, QPoint(5, 5));
        QCOMPARE(mode, 2);
        QVERIFY(!button.isHidden() || !button.isVisible());

        // A drag that ends as a move closes the button.
        button.show();
        button.answer = Qt::MoveAction;
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // This is 25 pixels from the new press, which has to be at least the drag distance.
        Move(&button, QPoint(30, 5));
        QVERIFY(!button.isVisible());
    }

    void ordinaryButtonNeverDrags()
    {
        DragRecordingButton button("plain");
        button.resize(60, 24);
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        Move(&button, QPoint(50, 20));
        QCOMPARE(button.drags, 0);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
};

QTEST_MAIN(TestMyMenu)
#include "tst_mymenu.moc"
