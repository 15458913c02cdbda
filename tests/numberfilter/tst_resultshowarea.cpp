/*
 * Drives a ResultShowArea through its named child widgets and checks the preview text, the count
 * label, the saved file's bytes and the table of condition rows. Each test builds its own
 * FilterEngine and then the area on top of it, so nothing carries over from one test to the next.
 * File dialogs are replaced by a function that answers with a fixed path, and an error prompt is
 * answered by a handler that has to be registered before the save that raises it. The table tests
 * feed rows in directly or, in conditionRows, through a ConditionSelect panel wired to the same
 * engine.
 */
#include "conditionselect.h"
#include "errordialog.h"
#include "literalconversion.h"
#include "resultshowarea.h"

#include "dialogtesting.h"
#include "filterengine.h"

#include "BaseClass/utility.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <unistd.h>

// The strings given to findChild are object names of the area's widgets, and the results are used
// at once, so renaming a widget means changing the name here too.
class TestResultShowArea : public QObject
{
    Q_OBJECT

    QString Preview(ResultShowArea &area)
    {
        // This is the text as shown: ShowResult("123 456 789 ") reads back here without its last
        // blank.
        return area.findChild<QTextBrowser *>("siftResult_tB")->toPlainText();
    }
    QString Count(ResultShowArea &area) { return area.findChild<QLabel *>("lab_num")->text(); }
    void Click(ResultShowArea &area, const char *button) { area.findChild<QPushButton *>(button)->click(); }

    // Three-star numbers 000.. in order, each followed by one blank, as the engine hands them over.
    static QString Numbers(int n, int digits = 3)
    {
        // Numbers are padded with zeros to the asked width, so 7 gives "007" with three digits and
        // "00007" with five. With n = 0 the result is an empty string.
        QString out;
        for (int i = 0; i < n; ++i)
            out += QStringLiteral("%1 ").arg(i, digits, 10, QLatin1Char('0'));
        return out;
    }

    // The path is captured by value, since the returned struct outlives this call. An empty path
    // plays the part of a cancelled dialog.
    Sievo::FileDialogs SaveTo(const QString &path)
    {
        Sievo::FileDialogs d;
        d.saveFileName = [path](QWidget *, const QString &, const QString &) { return path; };
        return d;
    }

private slots:
    void showResultCountsNumbers()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        // The blank after the last number must not count as the start of a fourth one.
        area.ShowResult(QStringLiteral("123 456 789 "));
        QCOMPARE(area.ResultCount(), 3);
        QCOMPARE(Preview(area), QStringLiteral("123 456 789"));
        QCOMPARE(Count(area), QStringLiteral("共 3注"));
        QVERIFY(!area.IsResultEmpty());
        Click(area, "Btn_siftResult_Clear");
        QVERIFY(area.IsResultEmpty());
        QCOMPARE(Count(area), QStringLiteral("共 0注"));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        // 321, 123 and 213 all sort to 123 and fall together into one group; 456 is already
        // sorted, so two numbers are left of four.
        QTest::newRow("straight to group") << "321 123 213 456"
                                           << "Btn_siftResult_StoG"
                                           << "123 456" << 2;
        // Two equal digits leave 3!/2! = 3 different orders, three different digits give 3! = 6,
        // and three equal ones give just the number itself.
        QTest::newRow("group 112") << "112"
                                   << "Btn_siftResult_GtoS"
                                   << "112 121 211" << 3;
        QTest::newRow("group 123") << "123"
                                   << "Btn_siftResult_GtoS"
                                   << "123 132 213 231 312 321" << 6;
        QTest::newRow("group 111") << "111"
                                   << "Btn_siftResult_GtoS"
                                   << "111" << 1;
        // The result comes in ascending order, not in order of entry: 11111 is entered last and
        // shown first, while 54321 and 12345 merge.
        QTest::newRow("five-star group") << "54321 12345 11111"
                                         << "Btn_siftResult_StoG"
                                         << "11111 12345" << 2;
    }
    void conversions()
    {
        QFETCH(QString, preview);
        QFETCH(QString, button);
        FilterEngine engine;
        ResultShowArea area(engine);
        // The added blank brings the row into the form in which the engine delivers results, with
        // a blank after the last number too.
        area.ShowResult(preview + QLatin1Char(' '));
        // The temporary byte array lives until the end of the full expression, so the name stays
        // valid for the whole click.
        Click(area, button.toLatin1().constData());
        QTEST(Preview(area), "expected");
        QTEST(area.ResultCount(), "count");
        QCOMPARE(Count(area), QStringLiteral("共 %1注").arg(area.ResultCount()));
    }

    void conversionsOnEmptyPreviewChangeNothing()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        // Both buttons act on the same area, so the second click also shows that the first one
        // left it in order.
        for (const char *button : {"Btn_siftResult_StoG", "Btn_siftResult_GtoS"}) {
            Click(area, button);
            QVERIFY(area.IsResultEmpty());
            QCOMPARE(Count(area), QStringLiteral("共 0注"));
        }
    }

    void groupToStraightThenBackGivesTheGroupsSorted()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        area.ShowResult(QStringLiteral("589 012 117 "));
        Click(area, "Btn_siftResult_GtoS");
        // 589 and 012 have three different digits and give 6 orders each; 117 has a pair and gives
        // 3, so 15 in all.
        QCOMPARE(area.ResultCount(), 6 + 6 + 3);
        Click(area, "Btn_siftResult_StoG");
        // The 15 orders fall back to the three groups they came from, now ascending although 589
        // was entered first.
        QCOMPARE(Preview(area), QStringLiteral("012 117 589"));
        QCOMPARE(area.ResultCount(), 3);
    }

    // The bitmap conversions against the literal permutation-and-sort form,
    // on random lists and on text the fast way hands back to the literal one.
    void conversionsMatchTheLiteralForm_data()
    {
        QTest::addColumn<QString>("preview");
        // The fixed seed makes the same lists on every run, so a failing row can be repeated by
        // its name.
        QRandomGenerator random(29);
        for (int digits : {3, 5}) {
            for (int round = 0; round < 6; ++round) {
                QStringList numbers;
                // bounded(200) yields 0 to 199, so a list has 1 to 200 numbers and is not empty.
                const int n = 1 + int(random.bounded(200));
                for (int i = 0; i < n; ++i) {
                    QString number;
                    // Rounds 0 to 2 draw from ten digits, rounds 3 to 5 from 0, 1 and 2 alone. The
                    // latter give many repeated digits and duplicates: with three digits there are
                    // just 27 different numbers for up to 200 places.
                    for (int d = 0; d < digits; ++d)
                        number += QChar('0' + int(random.bounded(round < 3 ? 10 : 3)));
                    numbers << number;
                }
                QTest::addRow("%d digits, round %d", digits, round) << numbers.join(QLatin1Char(' '));
            }
        }
        QTest::newRow("mixed lengths") << "12 321 4 1234";
        // The last character is a digit in Unicode but not in ASCII, so a test for "is a digit"
        // and one for '0' to '9' would part ways here.
        QTest::newRow("not only digits") << "1a2 b21 12_ 3٣";
        QTest::newRow("punctuation and line breaks") << "123,\n456;;789 ";
        QTest::newRow("underscore and combining mark") << QStringLiteral("1_2 3\u0301 4\u00a05");
    }
    void conversionsMatchTheLiteralForm()
    {
        QFETCH(QString, preview);
        for (const char *button : {"Btn_siftResult_StoG", "Btn_siftResult_GtoS"}) {
            // A new area for each button makes the second conversion start from the row's text and
            // not from the result of the first.
            FilterEngine engine;
            ResultShowArea area(engine);
            area.ShowResult(preview);
            // The expected text is worked out from what the browser gives back, not from the row,
            // because toPlainText can return changed text, for instance a plain blank for a
            // no-break space.
            const QString shown = Preview(area);
            int count = 0;
            const QString expected = qstrcmp(button, "Btn_siftResult_StoG") == 0
                                         ? LiteralConversion::StraightToGroup(shown, &count)
                                         : LiteralConversion::GroupToStraight(shown, &count);
            Click(area, button);
            QCOMPARE(Preview(area), expected);
            QCOMPARE(area.ResultCount(), count);
        }
    }

    // Lines of ten numbers (40 bytes three-star, 60 five-star) with CR LF, the rest without.
    void saveCutsLines_data()
    {
        QTest::addColumn<int>("play");
        QTest::addColumn<int>("numbers");
        QTest::addColumn<QByteArray>("expected");
        // 25 numbers make 25 * 4 - 1 = 99 bytes once the last blank is trimmed, cut as 40, 40 and
        // 19. The blank after each tenth number stays in front of the CR LF.
        const QByteArray t25 = Numbers(25).trimmed().toLatin1();
        QTest::newRow("25 three-star")
            << 0 << 25 << t25.left(40) + "\r\n" + t25.mid(40, 40) + "\r\n" + t25.mid(80);
        // Exactly ten numbers are one line of 39 bytes, and no line break may follow it.
        QTest::newRow("10 three-star") << 0 << 10 << Numbers(10).trimmed().toLatin1();
        // Here 11 * 6 - 1 = 65 bytes are cut into 60 and 5.
        const QByteArray f11 = Numbers(11, 5).trimmed().toLatin1();
        QTest::newRow("11 five-star") << 1 << 11 << f11.left(60) + "\r\n" + f11.mid(60);
        // Saving an empty preview still has to create the file, as the test opens it before
        // comparing.
        QTest::newRow("empty preview") << 0 << 0 << QByteArray();
    }
    void saveCutsLines()
    {
        QFETCH(int, play);
        QFETCH(int, numbers);
        QFETCH(QByteArray, expected);
        FilterEngine engine;
        engine.SetPlay(play);
        ResultShowArea area(engine);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("result.txt"));
        area.SetFileDialogs(SaveTo(path));
        // For the empty row ShowResult is not called at all, so the save meets an area as it was
        // constructed.
        if (numbers > 0)
            area.ShowResult(Numbers(numbers, play == 1 ? 5 : 3));
        area.on_Btn_siftResult_Save_clicked();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, expected);
        // The two line breaks bring the 99 bytes of text to 103 in the file.
        if (play == 0 && numbers == 25) {
            QCOMPARE(bytes.size(), 40 + 2 + 40 + 2 + 19);
        }
    }

    void saveCancelledWritesNothingAndAsksNothing()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        area.SetFileDialogs(SaveTo(QString()));
        area.ShowResult(QStringLiteral("123 "));
        bool prompted = false;
        // If a prompt does appear, it is noted and closed, so that the run goes on to the check
        // below.
        WhenShown<Sievo::ErrorDialog>(
            [&](Sievo::ErrorDialog *d) {
                prompted = true;
                d->reject();
            },
            300);
        area.on_Btn_siftResult_Save_clicked();
        QTest::qWait(700); // past the runner's time-out: a prompt would have been up
        QVERIFY(!prompted);
    }

    // A file that cannot be opened or written gives the prompt; the result stays.
    void failedSavePrompts_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("read-only folder") << "readonly/result.txt";
        QTest::newRow("missing folder") << "missing/result.txt";
        QTest::newRow("a folder") << "folder";
        // Unlike the other targets this device can be opened, and it is the writing that fails for
        // lack of space. A save that looked at the result of open() alone would raise no prompt
        // here.
        QTest::newRow("full device") << "/dev/full";
    }
    void failedSavePrompts()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("readonly")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The owner may list and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("readonly")),
                                      QFile::ReadOwner | QFile::ExeOwner));
        if (target.startsWith(QLatin1String("readonly")) && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        if (target.startsWith(QLatin1String("/dev/")) && !QFile::exists(target))
            QSKIP("no /dev/full here");
        // Relative targets land in the temporary folder; the device path is used as it stands.
        const QString path = target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target);

        FilterEngine engine;
        ResultShowArea area(engine);
        area.SetFileDialogs(SaveTo(path));
        area.ShowResult(QStringLiteral("123 456 "));
        QString text;
        QStringList buttons;
        WhenShown<Sievo::ErrorDialog>([&](Sievo::ErrorDialog *d) {
            text = d->findChild<QLabel *>("labText")->text();
            buttons = ShownButtons(d);
            d->findChild<QPushButton *>("btnOk")->click();
        });
        area.on_Btn_siftResult_Save_clicked();
        // The write permission comes back before the comparisons, because a failed QCOMPARE leaves
        // the function at once.
        QFile::setPermissions(dir.filePath(QStringLiteral("readonly")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(text, QStringLiteral("文件保存失败！"));
        QCOMPARE(buttons, QStringList{QStringLiteral("btnOk=确 定")});
        QCOMPARE(Preview(area), QStringLiteral("123 456")); // still there to save elsewhere
    }

    void saveEncodesGbk()
    {
        // The preview only ever holds digits, but the file is written in the
        // local 8-bit encoding of the system: GBK, byte for byte.
        FilterEngine engine;
        ResultShowArea area(engine);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.txt"));
        area.SetFileDialogs(SaveTo(path));
        // Each of the two characters takes two bytes in the file, and the trailing blank is not
        // written.
        area.ShowResult(QStringLiteral("一二 "));
        area.on_Btn_siftResult_Save_clicked();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xd2\xbb\xb6\xfe"));
    }

    // Without a panel the delete button still drops the row cleanly: a later
    // report for the kind makes a new row instead of touching the deleted one.
    void deleteWithoutPanelLeavesNoDanglingRow()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        auto *table = area.findChild<QTableWidget *>("ShowSelCon");
        area.UpdateCondition(INDEX_SPAN, QStringLiteral("3"));
        area.UpdateCondition(INDEX_AC, QStringLiteral("2"));
        // Column 2 holds a cell widget with the delete button inside, so this click removes the
        // row that the button itself sits in.
        table->cellWidget(0, 2)->findChild<QPushButton *>("Btn")->click();
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_AC}));
        area.UpdateCondition(INDEX_SPAN, QStringLiteral("4"));
        // The kind deleted from row 0 comes back at the end, since AC has moved up in the
        // meantime.
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_AC, INDEX_SPAN}));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("4"));
    }

    void conditionRows()
    {
        FilterEngine engine;
        ResultShowArea area(engine);
        ConditionSelect panel(engine);
        // The two are linked both ways: the panel reports changed conditions to the area, and the
        // area needs the panel so that its delete button can uncheck boxes there.
        panel.SetPartners(nullptr, &area);
        area.SetConditionSelect(&panel);
        auto *table = area.findChild<QTableWidget *>("ShowSelCon");

        auto box = [&panel](const char *name) { return panel.findChild<QCheckBox *>(name); };
        // Rows stand in the order in which their kinds are first reported, so the order of these
        // clicks fixes the row numbers used below: span 0, sum 1, AC 2.
        box("ElimSumNum_cBspan_3")->click();
        box("CB_Three_10")->click();
        box("CB_Five_AC_5")->click(); // "2"
        box("CB_Three_11")->click();  // an update keeps the row's place
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_SPAN, INDEX_SUM, INDEX_AC}));
        QCOMPARE(table->item(1, 0)->text(), engine.GetIndexName(INDEX_SUM));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("10;11"));
        QCOMPARE(table->item(1, 1)->toolTip(), QStringLiteral("10;11"));

        // A red row turns grey at the next report once its mark is cleared.
        engine.AddErrorKind(INDEX_SPAN);
        area.UpdateCondition(INDEX_SPAN, QStringLiteral("x"));
        QCOMPARE(table->item(0, 1)->foreground().color(), QColor(Qt::red));
        engine.RemoveErrorKind(INDEX_SPAN);
        // Clearing the mark in the engine does not repaint the table; the colour is chosen anew
        // when the kind is next reported.
        QCOMPARE(table->item(0, 1)->foreground().color(), QColor(Qt::red));
        area.UpdateCondition(INDEX_SPAN, QStringLiteral("3"));
        QCOMPARE(table->item(0, 1)->foreground().color(), QColor(QStringLiteral("#808080")));

        // The delete button of the middle row: the kind is unchecked in the
        // panel and gone from the engine, its error mark too; the others keep their order.
        engine.AddErrorKind(INDEX_SUM);
        auto *cell = table->cellWidget(1, 2);
        QVERIFY(cell);
        cell->findChild<QPushButton *>("Btn")->click();
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_SPAN, INDEX_AC}));
        QVERIFY(!box("CB_Three_10")->isChecked());
        QVERIFY(!box("CB_Three_11")->isChecked());
        QVERIFY(box("ElimSumNum_cBspan_3")->isChecked());
        QVERIFY(engine.GetConditionText(INDEX_SUM).isEmpty());
        QVERIFY(!engine.HasErrorKind(INDEX_SUM));
        QCOMPARE(engine.GetConditionText(INDEX_AC), QStringLiteral("2"));
        // The AC row has moved up from 2 to 1 to close the gap.
        QCOMPARE(table->item(1, 0)->text(), engine.GetIndexName(INDEX_AC));

        // An empty report drops a row and leaves the engine to its caller.
        area.UpdateCondition(INDEX_SPAN, QString());
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_AC}));
        QCOMPARE(engine.GetConditionText(INDEX_SPAN), QStringLiteral("3"));
        area.UpdateCondition(INDEX_SPAN, QString());     // no row: nothing happens
        area.UpdateCondition(INDEX_KILL_TWO, QString()); // an empty first report adds no row

        area.ResetArea();
        QVERIFY(area.ShownKinds().isEmpty());
        QCOMPARE(table->rowCount(), 0);
        // This box has not been clicked before, so the click checks it and sends a report with
        // text, which an empty table needs to get a row.
        box("ElimSumNum_cBspan_4")->click(); // rows come back after a reset
        QCOMPARE(area.ShownKinds(), (QList<INDEX_TYPE>{INDEX_SPAN}));
    }
};

// The moc output is included below because a class with Q_OBJECT declared in a .cpp file needs it
// in the same translation unit.
QTEST_MAIN(TestResultShowArea)
#include "tst_resultshowarea.moc"
