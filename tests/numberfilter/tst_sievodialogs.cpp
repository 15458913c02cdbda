/*
 * Exercises the dialogs and the combo box delegate through their visible behaviour: dragging,
 * prompt buttons and results, painted pixels and the login button. Drags are sent as hand-made
 * mouse events straight to the widget, while painting is checked by drawing into images and
 * reading them back. exec() blocks until a dialog ends, so the tests of modal dialogs first hand
 * WhenShown a callback that reads the open dialog and presses a button in it.
 */
#include "errordialog.h"
#include "foucedelegate.h"
#include "logindialog.h"
#include "selectnumbertool.h"
#include "sievowidgets.h"

#include "dialogtesting.h"
#include "filterengine.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

class TestSievoDialogs : public QObject
{
    Q_OBJECT

    static void Send(QWidget *w, QEvent::Type type, Qt::MouseButton button, const QPoint &global)
    {
        // Qt's buttons() leaves out the button whose release caused the event, so a release
        // reports nothing held, while a press or move reports the button as down.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The local position is worked out anew for each event, because the window may have moved
        // since the last one.
        QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Drags @p w by its surface with @p button so that its right edge ends
    // @p inside pixels right of the available desktop's left edge.
    static void DragRightEdgeTo(QWidget *w, int inside, Qt::MouseButton button)
    {
        const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint start = w->mapToGlobal(QPoint(300, 15));
        // QRect::right() is the last column inside the rectangle, hence the -1. With the desktop's
        // left edge at 0, inside = 10 and the window's right edge at 899, the target is column 9
        // and dx is -890.
        const int dx = (desk.left() + inside - 1) - w->geometry().right();
        Send(w, QEvent::MouseButtonPress, button, start);
        // The half-way step makes the drag arrive in two moves, so a handler that adds up offsets
        // wrongly ends in the wrong place.
        Send(w, QEvent::MouseMove, button, start + QPoint(dx / 2, 0));
        Send(w, QEvent::MouseMove, button, start + QPoint(dx, 0));
        Send(w, QEvent::MouseButtonRelease, button, start + QPoint(dx, 0));
    }

private slots:
    void dragSnapsBackNearTheScreenEdge_data()
    {
        QTest::addColumn<int>("inside");
        QTest::addColumn<bool>("back");
        // The two rows bracket the limit: somewhere above 10 and up to 20 visible pixels the
        // window stops jumping back.
        QTest::newRow("10 px on screen") << 10 << true;
        QTest::newRow("20 px on screen") << 20 << false;
    }
    void dragSnapsBackNearTheScreenEdge()
    {
        QFETCH(int, inside);
        QFETCH(bool, back);
        FilterEngine engine;
        SelectNumberTool tool(engine);
        tool.move(100, 50);
        tool.show();
        // Geometry is read only after the window is exposed, since showing it can still change its
        // placement.
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        const QRect before = tool.geometry();
        DragRightEdgeTo(&tool, inside, Qt::LeftButton);
        if (back) {
            QCOMPARE(tool.geometry(), before);
        } else {
            QCOMPARE(tool.geometry().right(),
                     QGuiApplication::primaryScreen()->availableGeometry().left() + inside - 1);
        }
    }

    void rightButtonDoesNotDrag()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        tool.move(100, 50);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        const QRect before = tool.geometry();
        // With the left button even 20 visible pixels are enough to stay put, so at 200 an
        // unchanged geometry can't come from snapping back; the right button must have moved
        // nothing.
        DragRightEdgeTo(&tool, 200, Qt::RightButton);
        QCOMPARE(tool.geometry(), before);
    }

    void promptCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("result");
        // Entries pair an object name with its caption, and their order counts in the comparison.
        // The close button isn't listed here; promptCodes checks it separately through closeShown.
        const QStringList saveCancel{"btnSave=保 存", "btnCancle=取 消"};
        const QStringList ok{"btnOk=确 定"};
        QTest::newRow("0 save") << 0 << "btnSave" << saveCancel << int(QDialog::Accepted);
        QTest::newRow("0 cancel") << 0 << "btnCancle" << saveCancel << int(QDialog::Rejected);
        QTest::newRow("0 close") << 0 << "btnColose" << saveCancel << int(QDialog::Rejected);
        QTest::newRow("0 escape") << 0 << "escape" << saveCancel << int(QDialog::Rejected);
        QTest::newRow("1 ok") << 1 << "btnOk" << ok << int(QDialog::Accepted);
        // Closing or pressing Escape is a rejection even where OK is the only choice offered.
        QTest::newRow("1 close") << 1 << "btnColose" << ok << int(QDialog::Rejected);
        QTest::newRow("2 ok") << 2 << "btnOk" << ok << int(QDialog::Accepted);
        QTest::newRow("2 escape") << 2 << "escape" << ok << int(QDialog::Rejected);
    }
    void promptCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, press);
        Sievo::ErrorDialog prompt;
        prompt.SetMessage(code);
        prompt.SetButtons(code);
        QStringList shown;
        bool closeShown = false;
        QString text;
        // The state is copied into locals while the dialog is open, because isVisible() is false
        // for its children once exec() has returned. The press has to come last, as it ends the
        // dialog. Capturing by reference works because exec() runs within this scope.
        WhenShown<Sievo::ErrorDialog>([&](Sievo::ErrorDialog *d) {
            shown = ShownButtons(d);
            closeShown = d->findChild<QPushButton *>("btnColose")->isVisible();
            text = d->findChild<QLabel *>("labText")->text();
            if (press == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QPushButton *>(press)->click();
        });
        QTEST(prompt.exec(), "result");
        QTEST(shown, "shown");
        QVERIFY(closeShown);
        QCOMPARE(text, Sievo::ErrorDialog::MessageText(code));
        QCOMPARE(prompt.windowTitle(), QStringLiteral("提示"));
        QCOMPARE(prompt.size(), QSize(460, 229));
    }

    void unknownCodeShowsNothing()
    {
        Sievo::ErrorDialog prompt;
        prompt.SetMessage(9);
        prompt.SetButtons(9);
        QVERIFY(ShownButtons(&prompt).isEmpty());
        QVERIFY(prompt.findChild<QLabel *>("labText")->text().isEmpty());
    }

    // The panel and the shadow ring: blue inside the 6-pixel ring, shadow pieces on it.
    void paintsTheBluePanelInsideTheShadow()
    {
        Sievo::ErrorDialog prompt;
        QImage image(prompt.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawWindowBackground alone leaves out the child widgets, so the sampled pixels show the
        // dialog's own painting and not a label or button.
        prompt.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QCOMPARE(image.pixelColor(6 + 2, 100), Sievo::kPanelColor);
        // Mirrors the left sample: at a width of 460 the panel spans columns 6 to 453, and 460 - 9
        // = 451 lies two columns inside its right edge, as 8 does inside the left one.
        QCOMPARE(image.pixelColor(prompt.width() - 9, 100), Sievo::kPanelColor);
        QVERIFY(image.pixelColor(2, 100) != Sievo::kPanelColor);
    }

    void focusedItemPaintsOnLightBlueWithABlank()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("   五星")));
        Sievo::FouceDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 113, 20);
        option.state = QStyle::State_Enabled | QStyle::State_HasFocus;

        QImage painted(113, 20, QImage::Format_ARGB32);
        painted.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&painted);
            delegate.paint(&p, option, model.index(0, 0));
        }
        // The corner pixel lies clear of the text, so it shows the plain background fill.
        QCOMPARE(painted.pixel(1, 1), Sievo::FouceDelegate::kFocusBackground);

        // The same text with one blank more, drawn the same way.
        QImage expected(113, 20, QImage::Format_ARGB32);
        // Images are compared pixel by pixel, so the fill, font, render hint, pen and rectangle
        // here must match the delegate's exactly. A change to its drawing has to be repeated here.
        expected.fill(QColor::fromRgba(Sievo::FouceDelegate::kFocusBackground));
        {
            QPainter p(&expected);
            p.setFont(QFont(QStringLiteral("微软雅黑")));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 2));
            p.drawText(QRectF(option.rect), QStringLiteral("    五星"), QTextOption());
        }
        QCOMPARE(painted, expected);

        // Without the focus the standard painting: no light-blue fill.
        option.state = QStyle::State_Enabled;
        QImage plain(113, 20, QImage::Format_ARGB32);
        // Starting from black means light blue at the corner could only come from the delegate.
        plain.fill(Qt::black);
        {
            QPainter p(&plain);
            delegate.paint(&p, option, model.index(0, 0));
        }
        QVERIFY(plain.pixel(1, 1) != Sievo::FouceDelegate::kFocusBackground);
    }

    void playComboUsesTheDelegate()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        auto *combo = tool.findChild<QComboBox *>("comSelLottery");
        // The cast gives null for any other delegate type, which fails the check.
        QVERIFY(qobject_cast<Sievo::FouceDelegate *>(combo->itemDelegate()));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("   五星"));
        auto *box = tool.findChild<QPlainTextEdit *>("plainTextEdit");
        QCOMPARE(box->verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
        // With this policy the box emits customContextMenuRequested instead of opening its
        // standard menu.
        QCOMPARE(box->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void loginFormAcceptsOnItsButton()
    {
        Sievo::LoginDialog login;
        QCOMPARE(login.windowTitle(), QStringLiteral("Dialog"));
        // Has to be set up before exec(), which doesn't return until the button is clicked.
        WhenShown<Sievo::LoginDialog>(
            [](Sievo::LoginDialog *d) { d->findChild<QPushButton *>("btnLog")->click(); });
        QCOMPARE(login.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestSievoDialogs)
#include "tst_sievodialogs.moc"
