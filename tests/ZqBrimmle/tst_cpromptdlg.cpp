/*
 * Drives the modal prompt dialog through its runner and checks the answer, the look and the window
 * flags for the prompt kinds. A runner's call blocks until the dialog closes, so a test first
 * registers a callback with WhenShown and then asks for the prompt; the callback inspects the
 * dialog and clicks the button that ends it. The layout and painting tests build the dialog
 * directly and do not run it modally. The crash prompt is checked with a recording runner, without
 * a window.
 */
#include "ui/cpromptdlg.h"
#include "ui/ipromptrunner.h"

#include "dialogtesting.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The name has to match the button's object name to the letter, btnCancle included, or findChild
// returns null.
QPushButton *Button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestCPromptDlg : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<QString>("icon");
        const QString warn = QStringLiteral("Warn.png");
        const QString corr = QStringLiteral("corr.png");
        const QString err = QStringLiteral("err.png");
        // Kinds 0, 1, 2 and 4 look alike; 3 differs in its icon, while 5 and 6 drop the cancel
        // button.
        for (int kind : {0, 1, 2, 4}) {
            QTest::addRow("kind %d ok", kind) << kind << "btnOk" << 1 << true << warn;
            QTest::addRow("kind %d cancel", kind) << kind << "btnCancle" << 0 << true << warn;
            QTest::addRow("kind %d close", kind) << kind << "btnExit" << 0 << true << warn;
        }
        QTest::newRow("kind 3 ok") << 3 << "btnOk" << 1 << true << corr;
        QTest::newRow("kind 3 cancel") << 3 << "btnCancle" << 0 << true << corr;
        for (int kind : {5, 6}) {
            QTest::addRow("kind %d ok", kind) << kind << "btnOk" << 1 << false << warn;
            QTest::addRow("kind %d close", kind) << kind << "btnExit" << 0 << false << warn;
        }
        QTest::newRow("kind 7 close") << 7 << "btnExit" << 0 << false << err;
        QTest::newRow("kind 8 ok") << 8 << "btnOk" << 1 << false << corr;
        // Kinds outside 0 to 8 still give a prompt that can be answered: both buttons, but an
        // empty icon style.
        QTest::newRow("kind 9 cancel") << 9 << "btnCancle" << 0 << true << QString();
        QTest::newRow("kind -1 ok") << -1 << "btnOk" << 1 << true << QString();
    }
    void answers()
    {
        QFETCH(int, kind);
        QFETCH(QString, press);
        QFETCH(int, result);
        QFETCH(bool, cancelShown);
        QFETCH(QString, icon);
        // Shows that the callback ran; without it a prompt that returned on its own could pass
        // unseen.
        bool seen = false;
        WhenShown<CPromptDlg>([&](CPromptDlg *dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("提示"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labText"))->text(),
                     QStringLiteral("您确定退出当前群！"));
            QVERIFY(Button(dialog, "btnOk")->isVisible());
            QCOMPARE(Button(dialog, "btnCancle")->isVisible(), cancelShown);
            const QString sheet = dialog->findChild<QLabel *>(QStringLiteral("labIcon"))->styleSheet();
            // Kinds with no icon need an exact comparison, because contains() with an empty string
            // is true for whatever sheet is set.
            if (icon.isEmpty())
                QCOMPARE(sheet, QString());
            else
                QVERIFY2(sheet.contains(icon), qPrintable(sheet));
            Button(dialog, press.toLatin1().constData())->click();
        });
        QCOMPARE(DialogPromptRunner().ShowPrompt(QStringLiteral("提示"), QStringLiteral("您确定退出当前群！"),
                                                 kind),
                 result);
        QVERIFY(seen);
    }

    // The warning over a playing magic face must stay above it: dialog, frameless, minimise
    // button and always on top (0x44803); an ordinary prompt is not kept on top.
    void windowFlags_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<int>("flags");
        QTest::newRow("ordinary") << false << 0x4803;
        // 0x44803 is 0x4803 plus 0x40000, Qt's stay-on-top hint; the other flags must stay the
        // same.
        QTest::newRow("on top") << true << 0x44803;
    }
    void windowFlags()
    {
        QFETCH(bool, onTop);
        QFETCH(int, flags);
        int seen = -1;
        WhenShown<CPromptDlg>([&](CPromptDlg *dialog) {
            seen = int(dialog->windowFlags());
            QVERIFY(dialog->isModal());
            Button(dialog, "btnOk")->click();
        });
        DialogPromptRunner runner;
        const QString title = QStringLiteral("提示");
        const QString text = QStringLiteral("小牛忙不过来啦，休息10分钟！");
        QCOMPARE(onTop ? runner.ShowTopPrompt(title, text, 5) : runner.ShowPrompt(title, text, 5), 1);
        QCOMPARE(QString::number(seen, 16), QString::number(flags, 16));
    }

    void hiddenCancelStaysHidden()
    {
        CPromptDlg dialog;
        dialog.SetPromptInfo(QStringLiteral("a"), QStringLiteral("b"), 5);
        dialog.SetPromptInfo(QStringLiteral("a"), QStringLiteral("b"), 0);
        // The later kind 0 does not bring back the button hidden by kind 5. isHidden() is asked
        // because the dialog is not shown, where isVisible() would be false in either case.
        QVERIFY(Button(&dialog, "btnCancle")->isHidden());
    }

    void longTextWrapsInTheFixedSize()
    {
        CPromptDlg dialog;
        QString text;
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("管理员已达到最大人数！");
        dialog.SetPromptInfo(QStringLiteral("提示"), text, 6);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("labText"));
        QVERIFY(label->wordWrap());
        QCOMPARE(dialog.size(), QSize(450, 221));
        QVERIFY(label->geometry().right() < dialog.width());
        // Twelve times 11 characters give 132; the height they need at the label's width must
        // exceed one text line, which proves the wrapping.
        QVERIFY(label->heightForWidth(label->width()) > label->fontMetrics().height());
    }

    void framePaintsBlueEdgesOnly()
    {
        CPromptDlg dialog;
        dialog.SetPromptInfo(QStringLiteral("提示"), QStringLiteral("x"), 6);
        const QImage image = dialog.grab().toImage();
        // The frame is the blue of the title bar, drawn half into the border pixel.
        auto isFrameBlue = [](const QColor &c) { return c.alpha() > 0 && c.blue() > c.red() + 60; };
        // The image is 450 by 221, so column 449 and row 220 are the last ones; the middle point
        // 225, 110 must not be blue. Asking for 60 more blue than red lets a blended edge pixel
        // still count.
        QVERIFY(isFrameBlue(image.pixelColor(0, 110)));
        QVERIFY(isFrameBlue(image.pixelColor(449, 110)));
        QVERIFY(isFrameBlue(image.pixelColor(225, 220)));
        QVERIFY(!isFrameBlue(image.pixelColor(225, 110)));
    }

    void crashPromptTellsTheUser()
    {
        // Takes the place of the runner that opens dialogs, so the wording and kind 6 can be read
        // back as title|text|kind.
        class Recorder : public IPromptRunner
        {
        public:
            QStringList shown;
            int ShowPrompt(const QString &title, const QString &text, int kind) override
            {
                shown << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
                return 1;
            }
        } recorder;
        ShowCrashPrompt(recorder);
        QCOMPARE(recorder.shown, QStringList{"提示|糟糕！程序发生异常,需要重新打开.|6"});
    }
};

QTEST_MAIN(TestCPromptDlg)
#include "tst_cpromptdlg.moc"
