#include "ui/cbasedlg.h"
#include "ui/cbasewidget.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void SendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, const QPoint &global)
{
    const QPoint local = target->mapFromGlobal(global);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QColor PictureColour(const QString &path)
{
    return QImage(path).pixelColor(0, 0);
}

} // namespace

class TestCBaseDlg : public QObject
{
    Q_OBJECT
private slots:
    void isAFramelessDialog()
    {
        CBaseDlg dialog;
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!dialog.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(qobject_cast<CBaseDlg *>(&dialog));
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), QStringLiteral("CBaseDlg"));
    }

    void leftPressOnALabelDragsByTheCursorTravel()
    {
        CBaseDlg dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *label = new QLabel(QStringLiteral("drag me"), &dialog);
        layout->addWidget(label);
        dialog.setGeometry(200, 150, 300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        const QPoint grip = label->mapToGlobal(QPoint(5, 5));

        SendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, grip);
        QVERIFY(dialog.IsDragging());
        SendMouse(label, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(30, 12));
        SendMouse(label, QEvent::MouseMove, Qt::LeftButton, grip + QPoint(47, -8));
        QCOMPARE(dialog.pos(), start + QPoint(47, -8));
        SendMouse(&dialog, QEvent::MouseButtonRelease, Qt::LeftButton, grip + QPoint(47, -8));
        QVERIFY(!dialog.IsDragging());
    }

    void rightPressDoesNotDrag()
    {
        CBaseDlg dialog;
        dialog.setGeometry(200, 150, 300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        const QPoint grip = dialog.mapToGlobal(QPoint(50, 50));
        SendMouse(&dialog, QEvent::MouseButtonPress, Qt::RightButton, grip);
        SendMouse(&dialog, QEvent::MouseMove, Qt::RightButton, grip + QPoint(40, 40));
        QCOMPARE(dialog.pos(), start);
        QVERIFY(!dialog.IsDragging());
    }

    void anyReleaseEndsTheDrag()
    {
        CBaseDlg dialog;
        dialog.setGeometry(200, 150, 300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint grip = dialog.mapToGlobal(QPoint(50, 50));
        SendMouse(&dialog, QEvent::MouseButtonPress, Qt::LeftButton, grip);
        QVERIFY(dialog.IsDragging());
        SendMouse(&dialog, QEvent::MouseButtonRelease, Qt::RightButton, grip);
        QVERIFY(!dialog.IsDragging());
        const QPoint after = dialog.pos();
        SendMouse(&dialog, QEvent::MouseMove, Qt::NoButton, grip + QPoint(20, 20));
        QCOMPARE(dialog.pos(), after);
    }

    void paintsAOnePixelEdge()
    {
        CBaseDlg dialog;
        dialog.setFixedSize(450, 221);
        const QImage image = dialog.grab().toImage();
        QCOMPARE(image.size(), QSize(450, 221));
        const QColor corner = PictureColour(QStringLiteral(":/image/shadow/lefttop.png"));
        const QColor edge = PictureColour(QStringLiteral(":/image/shadow/top.png"));
        QVERIFY(corner.isValid() && edge.isValid() && corner != edge);
        for (const QPoint &p : {QPoint(0, 0), QPoint(449, 0), QPoint(0, 220), QPoint(449, 220)})
            QCOMPARE(image.pixelColor(p), corner);
        // Edges run between the corners: 448 pixels across, 219 down.
        for (const QPoint &p : {QPoint(1, 0), QPoint(448, 0), QPoint(1, 220), QPoint(448, 220), QPoint(0, 1),
                                QPoint(0, 219), QPoint(449, 1), QPoint(449, 219)})
            QCOMPARE(image.pixelColor(p), edge);
        QVERIFY(image.pixelColor(1, 1) != edge);
        QVERIFY(image.pixelColor(225, 110) != edge);
    }

    void loadStyleSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.qss"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QLabel { color: red; } /* 红 */");
        file.close();

        CBaseDlg dialog;
        dialog.setStyleSheet(QStringLiteral("QWidget {}"));
        dialog.LoadStyleSheet(QString());
        QCOMPARE(dialog.styleSheet(), QStringLiteral("QWidget {}"));
        dialog.LoadStyleSheet(dir.filePath(QStringLiteral("missing.qss")));
        QCOMPARE(dialog.styleSheet(), QStringLiteral("QWidget {}"));
        dialog.LoadStyleSheet(path);
        QCOMPARE(dialog.styleSheet(), QStringLiteral("QLabel { color: red; } /* 红 */"));

        CBaseWidget panel;
        panel.LoadStyleSheet(QString());
        QCOMPARE(panel.styleSheet(), QString());
        panel.LoadStyleSheet(QStringLiteral(":/qss/PromptDlg.qss"));
        QVERIFY(panel.styleSheet().contains(QLatin1String("#TopWid")));
    }

    // The windows' looks: each sheet a window loads is in the resources and styles that window's
    // parts, and every picture any sheet names is there too.
    void windowSheets_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("magic faces") << ":/qss/cmagicfacewidget.qss"
                                     << QStringList{"labelFaceTitle", "tableWidgetContentFirst"};
        QTest::newRow("notice editor")
            << ":/qss/roompubtalkdlg.qss"
            << QStringList{"btnExit", "btnSendMsg", "teditborContent", "labErrText"};
        QTest::newRow("tips dialog") << ":/qss/tipsairingdlg.qss"
                                     << QStringList{"HlayoutTopWid", "btnExit",    "btnSendMsg",
                                                    "labSendNum_0",  "labErrText", "labTitleForTips",
                                                    "labColor"};
        QTest::newRow("tips pop-up") << ":/qss/showtipsairdlg.qss"
                                     << QStringList{"btnExit", "labColor", "labTitleForShowTips",
                                                    "labEditAir", "VLayoutMiddleWid"};
    }
    void windowSheets()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, parts);
        CBaseWidget panel;
        panel.LoadStyleSheet(sheet);
        for (const QString &part : parts)
            QVERIFY2(panel.styleSheet().contains(QLatin1Char('#') + part), qPrintable(part));
    }

    void sheetPicturesExist()
    {
        const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
        const QFileInfoList sheets = QDir(QStringLiteral(":/qss")).entryInfoList(QDir::Files);
        QVERIFY(!sheets.isEmpty());
        for (const QFileInfo &sheet : sheets) {
            QFile file(sheet.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = url.globalMatch(text); match.hasNext();) {
                const QString picture = match.next().captured(1);
                QVERIFY2(QFile::exists(picture), qPrintable(sheet.fileName() + QLatin1Char(' ') + picture));
            }
        }
    }

    void panelPaintsItsBackgroundPicture()
    {
        CBaseWidget panel;
        panel.resize(40, 40);
        const QImage tile(QStringLiteral(":/image/PublicImage/background.png"));
        QVERIFY(!tile.isNull());
        const QImage image = panel.grab().toImage();
        // The picture tiles: a point one tile further shows the same pixel.
        QCOMPARE(image.pixelColor(3, 3), tile.pixelColor(3, 3));
        QCOMPARE(image.pixelColor(3 + tile.width(), 3), tile.pixelColor(3, 3));
    }
};

QTEST_MAIN(TestCBaseDlg)
#include "tst_cbasedlg.moc"
