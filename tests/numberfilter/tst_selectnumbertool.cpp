/*
 * Drives the whole SelectNumberTool dialog by its child widgets and checks that the widgets, the
 * FilterEngine behind them and the result area agree after each action. Play 0 is three-star and 1
 * five-star; mode 0 works from picked digits and mode 1 from a typed, pasted or loaded list. Each
 * test makes its own engine first and the tool on it second, so the engine outlives the tool that
 * refers to it. File dialogs are replaced by functions, and handlers for modal prompts and menus
 * are set before the action that opens them, since that action does not return until they close.
 */
#include "errordialog.h"
#include "mymenu.h"
#include "selectnumbertool.h"
#include "selsmllballwid.h"
#include "smallball.h"

#include "dialogtesting.h"
#include "filterengine.h"

#include "BaseClass/utility.h"

#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestSelectNumberTool : public QObject
{
    Q_OBJECT

    template <typename T> static T *Child(QWidget &w, const char *name)
    {
        // A wrong name stops the whole program with that name in the message, so callers can use
        // the result without a null check.
        T *child = w.findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }

    // Captions of the ball rows the current play shows, top to bottom.
    static QStringList ShownRows(SelectNumberTool &tool)
    {
        // BallRows() holds the rows of both plays at once, so the page a row sits on tells which
        // play it belongs to. Visibility would not do, because many tests never show the dialog.
        auto *page = Child<QStackedWidget>(tool, "stackedWidget")->currentWidget();
        QStringList out;
        for (SelSmllBallWid *row : tool.BallRows())
            if (row->parentWidget() == page)
                out << row->findChild<QLabel *>("labText")->text();
        return out;
    }

    // Indexes 0 to 2 are the three-star rows from hundreds to units, 3 to 7 the five-star rows
    // from ten-thousands to units. Index 5 is therefore the five-star hundreds row.
    static SelSmllBallWid *Row(SelectNumberTool &tool, int index) { return tool.BallRows().at(index); }
    static void Pick(SelectNumberTool &tool, int rowIndex, int digit)
    {
        // The ball's index in its row is its digit. The click is sent to the ball itself, so it
        // also works for a row on the page not in view.
        QTest::mouseClick(Row(tool, rowIndex)->Balls().at(digit), Qt::LeftButton);
    }

    // Puts some of everything into the dialog: digits, a list, a condition and a result.
    static void FillEverything(SelectNumberTool &tool, FilterEngine &engine)
    {
        // Row 0 is the three-star hundreds row, which writes position 2 of the engine whichever
        // play is on.
        Pick(tool, 0, 4);
        Child<QPlainTextEdit>(tool, "plainTextEdit")->setPlainText(QStringLiteral("123 456"));
        // Text in the box reaches the engine when the focus leaves the box or a filter run starts.
        // Neither happens here, so the engine's copy is set by hand.
        engine.SetBigBaseText(QStringLiteral("123 456"));
        Child<QCheckBox>(tool, "ElimSumNum_cBspan_3")->click();
        // A preview with something in it is what makes a later change of play ask about saving.
        tool.ResultArea().ShowResult(QStringLiteral("123 "));
    }

private slots:
    void startsOnThreeStarNormalMode()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        QCOMPARE(tool.objectName(), QStringLiteral("SelectNumberTool"));
        QCOMPARE(tool.windowTitle(), QStringLiteral("Sievo"));
        QCOMPARE(tool.size(), QSize(778, 750));
        // The leading blanks are part of the item's text and have to match as well.
        QCOMPARE(Child<QComboBox>(tool, "comSelLottery")->currentText(), QStringLiteral("   三星"));
        QCOMPARE(ShownRows(tool), (QStringList{"百", "十", "个"}));
        QCOMPARE(tool.Hint().toPlainText(), QString::fromUtf8(SelectNumberTool::kThreeStarHint));
        QCOMPARE(tool.Hint().objectName(), QStringLiteral("labText"));
        QCOMPARE(Child<QLabel>(tool, "selectNumTitle")->text(), QStringLiteral("Sievo"));
        QCOMPARE(Child<QStackedWidget>(tool, "bigStackWid")->currentIndex(), 0);
        QCOMPARE(engine.GetPlay(), 0);
        QCOMPARE(engine.GetMode(), 0);
        QCOMPARE(tool.ConditionPanel().LotteryPage(), 0);
        QVERIFY(tool.ResultArea().IsResultEmpty());
        // The rows: three-star 2, 1, 0, then five-star 4, 3, 2, 1, 0.
        QList<int> positions;
        for (SelSmllBallWid *row : tool.BallRows())
            positions << row->Position();
        QCOMPARE(positions, (QList<int>{2, 1, 0, 4, 3, 2, 1, 0}));
    }

    void playChangeAsksToSaveAndClears_data()
    {
        // Both answers must end in the same cleared state; they differ in whether a file name is
        // asked for.
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }
    void playChangeAsksToSaveAndClears()
    {
        QFETCH(bool, save);
        FilterEngine engine;
        SelectNumberTool tool(engine);
        int saveAsked = 0;
        Sievo::FileDialogs dialogs;
        // Counting the calls shows that the answer "save" really gets as far as the file dialog,
        // although nothing is written.
        dialogs.saveFileName = [&](QWidget *, const QString &, const QString &) {
            ++saveAsked;
            return QString(); // cancelled: nothing written, nothing shown
        };
        tool.SetFileDialogs(dialogs);
        FillEverything(tool, engine);

        QStringList buttons;
        QString text;
        // The handler must be waiting before the index changes, because the prompt opens inside
        // setCurrentIndex and holds it up until a button is clicked.
        WhenShown<Sievo::ErrorDialog>([&](Sievo::ErrorDialog *d) {
            buttons = ShownButtons(d);
            text = d->findChild<QLabel *>("labText")->text();
            Child<QPushButton>(*d, save ? "btnSave" : "btnCancle")->click();
        });
        Child<QComboBox>(tool, "comSelLottery")->setCurrentIndex(1);
        // The prompt is closed and the clearing done by the time setCurrentIndex returns, so the
        // checks need no waiting.
        QCOMPARE(text, Sievo::ErrorDialog::MessageText(0));
        QCOMPARE(buttons, (QStringList{"btnSave=保 存", "btnCancle=取 消"}));
        QCOMPARE(saveAsked, save ? 1 : 0);

        QCOMPARE(engine.GetPlay(), 1);
        QCOMPARE(ShownRows(tool), (QStringList{"万", "千", "百", "十", "个"}));
        // All five positions are checked, not just the hundreds that were filled.
        for (int p = 0; p < 5; ++p)
            QVERIFY(engine.IsPositionEmpty(p));
        // This walks the rows of both plays, so a ball left selected on the three-star page now
        // out of view would be found.
        for (SelSmllBallWid *row : tool.BallRows())
            for (SmallBall *ball : row->Balls())
                QVERIFY(!ball->IsSelected());
        // The text box and the engine hold separate copies of the list, and the check box and the
        // engine separate copies of the condition. Clearing one side alone would bring old input
        // back into the next run.
        QVERIFY(Child<QPlainTextEdit>(tool, "plainTextEdit")->toPlainText().isEmpty());
        QVERIFY(engine.GetBigBaseText().isEmpty());
        QVERIFY(engine.GetConditionText(INDEX_SPAN).isEmpty());
        QVERIFY(!Child<QCheckBox>(tool, "ElimSumNum_cBspan_3")->isChecked());
        QVERIFY(tool.ResultArea().ShownKinds().isEmpty());
        // The preview is emptied whatever the answer, even when the save itself was given up in
        // the file dialog.
        QVERIFY(tool.ResultArea().IsResultEmpty());
        QCOMPARE(tool.Hint().toPlainText(), QString::fromUtf8(SelectNumberTool::kFiveStarHint));
    }

    void playChangeWithEmptyPreviewAsksNothing()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        bool asked = false;
        // Should a prompt appear against expectation, it is noted and rejected, so that
        // setCurrentIndex can return and the check can fail.
        WhenShown<Sievo::ErrorDialog>(
            [&](Sievo::ErrorDialog *d) {
                asked = true;
                d->reject();
            },
            200);
        Child<QComboBox>(tool, "comSelLottery")->setCurrentIndex(1);
        QTest::qWait(600); // past the runner's time-out, which also ends its timer
        QVERIFY(!asked);
        QCOMPARE(engine.GetPlay(), 1);
    }

    void bothHundredsRowsWriteOnePositionAndAPlayChangeClearsBoth()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        SelSmllBallWid *threeStar = Row(tool, 0);
        SelSmllBallWid *fiveStar = Row(tool, 5);
        QCOMPARE(threeStar->Position(), 2);
        QCOMPARE(fiveStar->Position(), 2);
        QTest::mouseClick(threeStar->Balls().at(6), Qt::LeftButton);
        QTest::mouseClick(fiveStar->Balls().at(8), Qt::LeftButton);
        // Position 2 collects the digits of both rows, so a digit picked on one page counts on the
        // other too.
        QCOMPARE(engine.GetDigits(2), QByteArray("68"));
        Child<QComboBox>(tool, "comSelLottery")->setCurrentIndex(1);
        QVERIFY(engine.IsPositionEmpty(2));
        // Both rows have to drop their selection. If one kept it, its ball would look picked while
        // the engine's position is empty.
        QVERIFY(!threeStar->Balls().at(6)->IsSelected());
        QVERIFY(!fiveStar->Balls().at(8)->IsSelected());
    }

    void modeSwitchKeepsDigitsAndList()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        Pick(tool, 0, 1);
        auto *box = Child<QPlainTextEdit>(tool, "plainTextEdit");
        Child<QPushButton>(tool, "btnBigBottom")->click();
        QCOMPARE(engine.GetMode(), 1);
        QCOMPARE(Child<QStackedWidget>(tool, "bigStackWid")->currentIndex(), 1);
        // This colour in the style sheet marks the button of the mode in use.
        QVERIFY(Child<QPushButton>(tool, "btnBigBottom")->styleSheet().contains("#1D92EB"));
        box->setPlainText(QStringLiteral("111 222"));
        Child<QPushButton>(tool, "btnNormal")->click();
        QCOMPARE(engine.GetMode(), 0);
        QVERIFY(Child<QPushButton>(tool, "btnNormal")->styleSheet().contains("#1D92EB"));
        // The digit picked before the first switch is still in the engine after a round trip
        // through the list mode.
        QCOMPARE(engine.GetDigits(2), QByteArray("1"));
        Child<QPushButton>(tool, "btnBigBottom")->click();
        QCOMPARE(box->toPlainText(), QStringLiteral("111 222"));
        QCOMPARE(engine.GetDigits(2), QByteArray("1"));
        QVERIFY(tool.Hint().isHidden()); // a box with text hides the hint
    }

    void loadsATextFileIntoOneLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // CR LF and a bare LF both become one blank, and the last line break leaves nothing
        // behind.
        QTest::newRow("three lines") << QByteArray("123\r\n456\n789\n") << "123 456 789";
        // A run of several breaks and blanks shrinks to a single blank, and the tab and blanks at
        // the ends are dropped.
        QTest::newRow("tabs and blank lines") << QByteArray("\t 12345\n\n\n 54321  ") << "12345 54321";
        // The file is read in the system's local 8-bit encoding; the first two bytes are one
        // character there.
        QTest::newRow("GBK text") << QByteArray("\xd2\xbb 123") << "一 123";
    }
    void loadsATextFileIntoOneLine()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered bytes, which must be on disk before the tool opens the
        // file by its path.
        file.close();

        FilterEngine engine;
        SelectNumberTool tool(engine);
        Sievo::FileDialogs dialogs;
        QString caption, filter;
        // The caption and filter are kept so that the wording handed to the dialog can be compared
        // afterwards.
        dialogs.openFileName = [&](QWidget *, const QString &c, const QString &f) {
            caption = c;
            filter = f;
            return path;
        };
        tool.SetFileDialogs(dialogs);
        Child<QPushButton>(tool, "btnBigBottom")->click();
        Child<QPushButton>(tool, "btnLoadText")->click();
        QTEST(Child<QPlainTextEdit>(tool, "plainTextEdit")->toPlainText(), "expected");
        QCOMPARE(caption, QStringLiteral("Open Address Book"));
        QCOMPARE(filter, QStringLiteral("All Files (*.txt)"));
    }

    // A list file no play can hold, or one that is no plain file, is refused
    // with the bad-list prompt before it is read; one at the bound is read.
    void listFileOverTheBoundIsRefused_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("refused");
        // The bound is inclusive: a file of exactly kMaxListFileBytes is read, and one byte more
        // is refused.
        QTest::newRow("at the bound") << "bound" << false;
        QTest::newRow("one byte over") << "over" << true;
        QTest::newRow("large sparse file") << "sparse" << true;
        // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait
        // for ever. The refusal has to come from looking at the kind of file first.
        QTest::newRow("named pipe") << "pipe" << true;
    }
    void listFileOverTheBoundIsRefused()
    {
        QFETCH(QString, shape);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        const qint64 bound = SelectNumberTool::kMaxListFileBytes;
        if (shape == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Whole five-digit numbers, each with a CR LF, then blanks up to the size.
            const qint64 size = shape == QLatin1String("bound")  ? bound
                                : shape == QLatin1String("over") ? bound + 1
                                                                 : qint64(64) << 20;
            QByteArray content;
            // Each entry takes 7 bytes, and the loop ends when another whole one would pass the
            // bound. The remainder by 90000 keeps the values between 10000 and 99999, so each has
            // five digits however many are needed.
            for (int v = 0; content.size() + 7 <= qMin(size, bound); ++v)
                content += QByteArray::number(10000 + v % 90000) + "\r\n";
            // At most 6 blanks are missing here, since a gap of 7 would have taken another number.
            content.append(int(qMin(size, bound) - content.size()), ' ');
            QVERIFY(file.write(content) == content.size());
            // For "bound" this changes nothing, for "over" it adds one byte, and for "sparse" it
            // stretches the file to 64 MiB without writing that much.
            QVERIFY(file.resize(size)); // the rest a hole of zero bytes
        }

        FilterEngine engine;
        SelectNumberTool tool(engine);
        Sievo::FileDialogs dialogs;
        dialogs.openFileName = [&](QWidget *, const QString &, const QString &) { return path; };
        tool.SetFileDialogs(dialogs);
        Child<QPushButton>(tool, "btnBigBottom")->click();
        auto *box = Child<QPlainTextEdit>(tool, "plainTextEdit");
        // Known text in the box shows afterwards whether a refused file left it alone.
        box->setPlainText(QStringLiteral("123"));
        QString text;
        QStringList buttons;
        const bool prompted =
            RunHandlerExec<Sievo::ErrorDialog>([&]() { Child<QPushButton>(tool, "btnLoadText")->click(); },
                                               [&](Sievo::ErrorDialog *d) {
                                                   text = d->findChild<QLabel *>("labText")->text();
                                                   buttons = ShownButtons(d);
                                                   Child<QPushButton>(*d, "btnOk")->click();
                                               });
        // The same path serves both outcomes: a prompt must appear for a refused file and must not
        // for one at the bound.
        QCOMPARE(prompted, refused);
        if (refused) {
            QCOMPARE(text, Sievo::ErrorDialog::MessageText(Sievo::ErrorDialog::BadBigBaseList));
            QCOMPARE(buttons, QStringList{QStringLiteral("btnOk=确 定")});
            QCOMPARE(box->toPlainText(), QStringLiteral("123"));
        } else {
            const QString loaded = box->toPlainText();
            QVERIFY(loaded.startsWith(QStringLiteral("10000 10001 ")));
            // The file holds bound / 7 whole numbers. In the box each takes five digits and a
            // blank, except that the last has no blank: three numbers would give 3 * 6 - 1 = 17
            // characters. The padding at the end of the file leaves no trace.
            QCOMPARE(loaded.size(), int(bound / 7) * 6 - 1);
        }
    }

    void cancelledOrMissingFileKeepsTheBox()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        auto *box = Child<QPlainTextEdit>(tool, "plainTextEdit");
        box->setPlainText(QStringLiteral("123"));
        // The empty answer is a cancelled dialog, the other a path that does not exist. No handler
        // is set here, so neither is expected to raise a prompt.
        for (const QString &answer : {QString(), QStringLiteral("/nonexistent/list.txt")}) {
            Sievo::FileDialogs dialogs;
            dialogs.openFileName = [answer](QWidget *, const QString &, const QString &) { return answer; };
            tool.SetFileDialogs(dialogs);
            tool.LoadContent();
            QCOMPARE(box->toPlainText(), QStringLiteral("123"));
        }
    }

    void pastedListIsUsedByTheNextFilterRun()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        // The dialog is really shown in this test, because a widget in a hidden window cannot take
        // the keyboard focus.
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        Child<QPushButton>(tool, "btnBigBottom")->click();
        // The two blanks before 987 show the difference between the steps: the box keeps the
        // pasted text as it is, and the filter result has single blanks.
        QGuiApplication::clipboard()->setText(QStringLiteral("321 654  987"));
        auto *box = Child<QPlainTextEdit>(tool, "plainTextEdit");
        box->setFocus();
        QStringList items;
        // The captions are collected before anything is triggered. Triggering an action from code
        // does not close the menu, so that is done by hand.
        WhenShown<Sievo::MyMenu>([&](Sievo::MyMenu *menu) {
            for (QAction *a : menu->actions())
                items << a->text();
            for (QAction *a : menu->actions())
                if (a->text() == QStringLiteral("粘贴"))
                    a->trigger();
            menu->close();
        });
        // The signal is sent directly in place of a right click.
        emit box->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(items, (QStringList{"复制", "选择所有", "剪贴", "粘贴"}));
        QCOMPARE(box->toPlainText(), QStringLiteral("321 654  987"));
        // click() moves no focus: the filter run itself hands the text over.
        Child<QPushButton>(tool, "btnColation")->click();
        // ResultText() keeps the blank after the last number, and the numbers stay in the order of
        // the list.
        QCOMPARE(tool.ResultArea().ResultText(), QStringLiteral("321 654 987 "));
        QCOMPARE(tool.ResultArea().ResultCount(), 3);
    }

    void focusOutHandsTheTextOverAndClearingEmptiesItAtOnce()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        Child<QPushButton>(tool, "btnBigBottom")->click();
        auto *box = Child<QPlainTextEdit>(tool, "plainTextEdit");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(tool.Hint().isHidden());
        // The typed text has a blank at each end, and both are gone when the engine receives it.
        QTest::keyClicks(box, QStringLiteral(" 123 456 "));
        QVERIFY(engine.GetBigBaseText().isEmpty()); // not before the focus leaves
        Child<QComboBox>(tool, "comSelLottery")->setFocus();
        // A change of focus may be delivered later through the event loop, so this comparison is
        // tried repeatedly.
        QTRY_COMPARE(engine.GetBigBaseText(), QStringLiteral("123 456"));
        box->clear();
        // Emptying the box reaches the engine at once, without waiting for a change of focus, so
        // no retry is needed here.
        QVERIFY(engine.GetBigBaseText().isEmpty());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        Child<QComboBox>(tool, "comSelLottery")->setFocus();
        QTRY_VERIFY(tool.Hint().isVisible()); // an empty box shows the hint again
    }

    void filterHandsTheSurvivorsToTheResultArea()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        // 3 is picked before 1, and the result keeps that order: 302 comes before 102. With one
        // digit each for tens and units there are 2 * 1 * 1 = 2 numbers.
        Pick(tool, 0, 3); // hundreds
        Pick(tool, 0, 1);
        Pick(tool, 1, 0); // tens
        Pick(tool, 2, 2); // units
        Child<QPushButton>(tool, "btnColation")->click();
        QCOMPARE(tool.ResultArea().ResultText(), QStringLiteral("302 102 "));
        QCOMPARE(tool.ResultArea().ResultCount(), 2);
    }

    void filterRefusals_data()
    {
        QTest::addColumn<bool>("invalidCondition");
        QTest::addColumn<int>("code");
        QTest::newRow("invalid condition") << true << 1;
        // In three-star play "45" is one digit short, which spoils the whole list although 123 is
        // fine.
        QTest::newRow("bad big-base list") << false << 2;
    }
    void filterRefusals()
    {
        QFETCH(bool, invalidCondition);
        QFETCH(int, code);
        FilterEngine engine;
        SelectNumberTool tool(engine);
        // An earlier result is put in place so that the last check can tell a refused run from one
        // that emptied or replaced the preview.
        tool.ResultArea().ShowResult(QStringLiteral("999 "));
        if (invalidCondition) {
            // The mark is set straight in the engine, and all three positions get a digit, so that
            // the refusal can come from the mark and not from a missing digit.
            engine.AddErrorKind(INDEX_SUM);
            Pick(tool, 0, 1);
            Pick(tool, 1, 1);
            Pick(tool, 2, 1);
        } else {
            Child<QPushButton>(tool, "btnBigBottom")->click();
            Child<QPlainTextEdit>(tool, "plainTextEdit")->setPlainText(QStringLiteral("123 45"));
        }
        QString text;
        QStringList buttons;
        WhenShown<Sievo::ErrorDialog>([&](Sievo::ErrorDialog *d) {
            text = d->findChild<QLabel *>("labText")->text();
            buttons = ShownButtons(d);
            Child<QPushButton>(*d, "btnOk")->click();
        });
        Child<QPushButton>(tool, "btnColation")->click();
        QCOMPARE(text, Sievo::ErrorDialog::MessageText(code));
        QCOMPARE(buttons, QStringList{QStringLiteral("btnOk=确 定")});
        QCOMPARE(tool.ResultArea().ResultText(), QStringLiteral("999 ")); // untouched
    }

    void resetKeepsPlayAndMode()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        Child<QComboBox>(tool, "comSelLottery")->setCurrentIndex(1); // empty preview: no question
        Child<QPushButton>(tool, "btnBigBottom")->click();
        FillEverything(tool, engine);
        Child<QPushButton>(tool, "btnReset")->click();
        // The play and mode were both moved away from their starting value of 0, so a reset that
        // went back to the defaults would show here.
        QCOMPARE(engine.GetPlay(), 1);
        QCOMPARE(engine.GetMode(), 1);
        QCOMPARE(Child<QStackedWidget>(tool, "bigStackWid")->currentIndex(), 1);
        QCOMPARE(Child<QStackedWidget>(tool, "stackedWidget")->currentIndex(), 1);
        // FillEverything clicked the three-star hundreds row while five-star play was on, and that
        // row writes this same position.
        QVERIFY(engine.IsPositionEmpty(2));
        QVERIFY(Child<QPlainTextEdit>(tool, "plainTextEdit")->toPlainText().isEmpty());
        QVERIFY(engine.GetConditionText(INDEX_SPAN).isEmpty());
        QVERIFY(tool.ResultArea().ShownKinds().isEmpty());
        QVERIFY(!tool.ResultArea().IsResultEmpty()); // a reset leaves the preview
    }

    void escapeEndsTheDialog()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        WhenShown<SelectNumberTool>([](SelectNumberTool *shown) {
            // The key goes to the widget with the focus, as a real key press would, so that widget
            // has to let Escape through to the dialog. If nothing has the focus, the dialog gets
            // it directly.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
            QTest::keyClick(target, Qt::Key_Escape);
        });
        // exec() runs its own event loop and returns once the handler's key press has ended the
        // dialog.
        QCOMPARE(tool.exec(), int(QDialog::Rejected));
        QVERIFY(!tool.isVisible());
    }
};

// The private slots run in the order of their declaration, and a slot with a partner named with
// _data runs once for each row that the partner adds.
QTEST_MAIN(TestSelectNumberTool)
#include "tst_selectnumbertool.moc"
