// The one capture of a real desktop. It needs an X display (ctest runs it a
// second time under Xvfb) and skips without one.

#include "screenshot.h"
#include "screensource.h"
#include "windowlist.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

class TestScreenShotGrab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display");
    }

    void aRealCaptureFreezesTheWholeScreen()
    {
        // Something known on the screen first, so the picture must be a real grab.
        QLabel marker;
        marker.setWindowFlags(Qt::FramelessWindowHint);
        marker.setAutoFillBackground(true);
        QPalette palette = marker.palette();
        palette.setColor(QPalette::Window, QColor(200, 30, 60));
        marker.setPalette(palette);
        marker.setGeometry(40, 60, 200, 120);
        marker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marker));
        QTRY_COMPARE_WITH_TIMEOUT(
            QColor(QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(140, 120)),
            QColor(200, 30, 60), 5000);

        ScreenShot shot(nullptr);
        const QPixmap picture = shot.ScreenPicture();
        const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), screen);
        QCOMPARE(shot.size(), screen);
        QCOMPARE(QColor(picture.toImage().pixel(140, 120)), QColor(200, 30, 60));
        QVERIFY(shot.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // With ZQ_CAPTURE_PICTURE set, saves what the capture window shows with a
    // selection drawn, for looking at; a check only that the picture was taken.
    void pictureOfTheCaptureWindow()
    {
        const QString path = qEnvironmentVariable("ZQ_CAPTURE_PICTURE");
        if (path.isEmpty())
            QSKIP("ZQ_CAPTURE_PICTURE not set");
        QLabel chat(QStringLiteral("聊天窗口 chat window"));
        chat.setAlignment(Qt::AlignCenter);
        chat.setWindowFlags(Qt::FramelessWindowHint);
        chat.setStyleSheet("background:#3a7bd5; color:white; font-size:28px;");
        chat.setGeometry(120, 90, 520, 380);
        chat.show();
        QLabel other(QStringLiteral("另一个窗口"));
        other.setAlignment(Qt::AlignCenter);
        other.setWindowFlags(Qt::FramelessWindowHint);
        other.setStyleSheet("background:#f0a030; color:black; font-size:22px;");
        other.setGeometry(700, 300, 420, 300);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::qWait(200);

        FakeWindowList windows;
        windows.SetWindows({{other.geometry(), 2}, {chat.geometry(), 1}});
        ScreenShot shot(&chat, ScreenSource::Current(), windows);
        shot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shot));
        const QString mode = qEnvironmentVariable("ZQ_CAPTURE_MODE");
        if (mode == QLatin1String("highlight")) {
            QTest::mouseMove(&shot, QPoint(900, 420));
            QMouseEvent move(QEvent::MouseMove, QPoint(900, 420), QPoint(900, 420), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&shot, &move);
        } else {
            QTest::mousePress(&shot, Qt::LeftButton, Qt::NoModifier, QPoint(200, 160));
            QMouseEvent move(QEvent::MouseMove, QPoint(560, 420), QPoint(560, 420), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&shot, &move);
            QTest::mouseRelease(&shot, Qt::LeftButton, Qt::NoModifier, QPoint(560, 420));
        }
        QTest::qWait(300);
        const QImage seen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(seen.save(path));
    }
};

int main(int argc, char **argv)
{
    // A real grab needs the X platform; the test environment asks for the
    // offscreen one, which is kept when there is no display.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestScreenShotGrab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenshotgrab.moc"
