// Doblix's window driven as a user drives it (offscreen): typing, the count
// and save buttons, the yield-mode radio buttons, the prompts they raise, the
// plan table's painting and the help page.
#include "mainwindow.h"
#include "promptdialog.h"
#include "tableviewdelegate.h"

#include "dialogtesting.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QWebFrame>
#include <QtTest>

#include <memory>

namespace {

// Drives a freshly built MainWindow with simulated keys and clicks, finding its widgets by object
// name, and compares the table model, the stored plan, the labels and the prompts with fixed
// values. Many tests type one worked plan, change a field or two and press the count button again.
// Such a press goes through Prompted(), which has Read() copy whatever prompt appears before
// closing it, and the copy then tells success, a plain message and a stop report apart. The
// expected texts and sizes are exact, so a change of wording or layout in the window has to be
// made here too.
const QStringList kHints = {QStringLiteral("1.减少方案期数（推荐）"),
                            QStringLiteral("2.降低预期收益率（推荐）"), QStringLiteral("3.提高最大倍数设置")};

// A copy of what a prompt showed, kept because the checks run after the dialog has been closed.
struct Shown
{
    // 0 is the plain message with one text line and 1 is the stop report with a heading and three
    // hints, as Read() and stopReport() rely on.
    int kind = -1; // -1: no prompt
    QString title;
    QSize size;
    QStringList lines;
};

// The search takes in nested children and matches both type and object name. A miss gives null
// after the warning, and the callers here use the result unchecked, so the names must match those
// set in the window and the dialogs exactly.
template <typename T> T *Child(QWidget *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qWarning("no child %s", qPrintable(name));
    return child;
}

// Must run while the dialog is still alive. Which labels are looked up depends on the kind: four
// for kind 1, a single one otherwise.
Shown Read(PromptDialog *dialog)
{
    Shown shown;
    shown.kind = dialog->Kind();
    shown.title = dialog->windowTitle();
    shown.size = dialog->size();
    const QStringList names = dialog->Kind() == 1 ? QStringList{"labelContext", "labelContext_1",
                                                                "labelContext_2", "labelContext_3"}
                                                  : QStringList{"labelContent"};
    for (const QString &name : names)
        shown.lines << Child<QLabel>(dialog, name)->text();
    return shown;
}

// Runs @p act, reads the prompt it raises (if any) and closes it with its confirm button.
Shown Prompted(const std::function<void()> &act)
{
    // Stays at kind -1 if no prompt turns up, which is how callers recognise a count that went
    // through or that failed without a dialog.
    Shown shown;
    // The handler writes to a local by reference, so it has to finish before RunHandlerExec
    // returns. It reads first and clicks second, since the click closes the dialog.
    RunHandlerExec<PromptDialog>(act, [&shown](PromptDialog *dialog) {
        shown = Read(dialog);
        QTest::mouseClick(Child<QPushButton>(dialog, "pushButtonCloseNotice_2"), Qt::LeftButton);
    });
    return shown;
}

} // namespace

// Qt Test runs the private slots as tests, taking the rows for a test from the slot of the same
// name with _data added. The helpers above that section are ordinary methods and are not run by
// themselves.
class TestDoblixWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    QLineEdit *Edit(const char *name) { return Child<QLineEdit>(window.get(), name); }
    QRadioButton *Radio(const char *name) { return Child<QRadioButton>(window.get(), name); }
    QLabel *Label(const char *name) { return Child<QLabel>(window.get(), name); }

    // Sends one key event per character so that the field's validator judges each of them, which
    // setText() would bypass. An empty text just leaves the field cleared. The field has to be
    // enabled, so the mode it belongs to must be chosen first.
    void Type(const char *edit, const QString &text)
    {
        QLineEdit *e = Edit(edit);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // Looks for a QAbstractButton, so the same helper serves push buttons and radio buttons.
    void Click(const char *name)
    {
        QTest::mouseClick(Child<QAbstractButton>(window.get(), name), Qt::LeftButton);
    }
    Shown Count()
    {
        return Prompted([this] { Click("pushButtonCount"); });
    }
    // The worked plan: 10 bets, 8 periods, multiples 1 to 1000, prize 98, 10% on the whole run.
    void EnterWorkedPlan()
    {
        Type("lineEditCount", "10");
        Type("lineEditPeriods", "8");
        Type("lineEditMinMultiple", "1");
        Type("lineEditMaxMultiple", "1000");
        Type("lineEditBonus", "98");
        Type("lineEditAllYield", "10");
    }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < window->Model()->rowCount(); ++row)
            texts << window->Model()->index(row, column).data().toString();
        return texts;
    }
    // Checks the model, the stored plan and the layout together, so a refusal that clears only one
    // of them is caught. A failed check leaves this helper alone; the calling test is marked as
    // failed but carries on.
    void VerifyNoPlanShown()
    {
        QCOMPARE(window->Model()->rowCount(), 0);
        QVERIFY(window->Plan().isEmpty());
        QVERIFY(Child<QWidget>(window.get(), "widgetPrompt")->isVisible());
        QCOMPARE(Child<QFrame>(window.get(), "frameRight")->height(), 40);
    }
    // The prompt widget's visibility means something only while the window itself is shown,
    // because children of a hidden window count as invisible. init() takes care of that.
    void VerifyPlanShown(int rows)
    {
        QCOMPARE(window->Model()->rowCount(), rows);
        QCOMPARE(window->Plan().size(), rows);
        QVERIFY(!Child<QWidget>(window.get(), "widgetPrompt")->isVisible());
        QCOMPARE(Child<QFrame>(window.get(), "frameRight")->height(), 407);
    }

private slots:
    // Runs before each test and before each data row, so typed values, the chosen mode and an
    // earlier plan do not carry over.
    void init()
    {
        window = std::make_unique<MainWindow>();
        window->move(20, 20);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void countShowsThePlan()
    {
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        VerifyPlanShown(8);
        // One multiple costs 20元 and wins 98元. In period 5 a single multiple would bring the total
        // to 100元, a loss of 2元, so it takes 2. In period 8, 3 multiples give 294 against 280,
        // only 5%, while 4 give 392 against 300, about 31%, which meets the 10% target.
        QCOMPARE(Column(1), QStringList({"1倍", "1倍", "1倍", "1倍", "2倍", "2倍", "3倍", "4倍"}));
        QCOMPARE(Column(3),
                 QStringList({"20元", "40元", "60元", "80元", "120元", "160元", "220元", "300元"}));
        // The plan's key is the zero-based table row, so it can index the model directly. Every
        // cell must show the stored text unchanged.
        for (auto row = window->Plan().constBegin(); row != window->Plan().constEnd(); ++row) {
            for (int column = 0; column < row.value().size(); ++column)
                QCOMPARE(window->Model()->index(row.key(), column).data().toString(), row.value().at(column));
            QCOMPARE(window->TableView()->rowHeight(row.key()), 23);
        }
        QCOMPARE(window->Model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("收益率%"));
        // The table keeps its fixed look once it holds rows.
        QTableView *view = window->TableView();
        QList<int> widths;
        for (int column = 0; column < 7; ++column)
            widths << view->columnWidth(column);
        // The seven widths add up to 667, the view's own width checked below, so changing one
        // column means adjusting another or the view.
        QCOMPARE(widths, QList<int>({103, 93, 93, 93, 94, 95, 96}));
        QCOMPARE(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(view->width(), 667);
        QVERIFY(qobject_cast<TableViewDelegate *>(view->itemDelegate()));
    }

    void mainInputChecks_data()
    {
        QTest::addColumn<QStringList>("fields"); // edit=text over the worked plan
        QTest::addColumn<QString>("message");
        QTest::newRow("count empty") << QStringList{"lineEditCount="} << "请输入\"投注注数\",再进行计算";
        QTest::newRow("periods empty") << QStringList{"lineEditPeriods="} << "请输入\"投注期数\",再进行计算";
        QTest::newRow("start empty") << QStringList{"lineEditMinMultiple="}
                                     << "请输入\"起始倍数\",再进行计算";
        QTest::newRow("maximum empty")
            << QStringList{"lineEditMaxMultiple="} << "请输入\"最大倍数\",再进行计算";
        QTest::newRow("prize empty") << QStringList{"lineEditBonus="} << "请输入\"单倍奖金\",再进行计算";
        // Two fields are empty here, yet only the bet count is reported: the checks stop at the
        // first failure, and the count comes before the prize.
        QTest::newRow("count checked first")
            << QStringList{"lineEditBonus=", "lineEditCount="} << "请输入\"投注注数\",再进行计算";
        QTest::newRow("maximum below start") << QStringList{"lineEditMinMultiple=6", "lineEditMaxMultiple=5"}
                                             << "\"最大倍数\"小于\"起始倍数\",请重新填写";
    }
    void mainInputChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        // A plan has to be on show first; otherwise the closing check for an empty table would
        // pass even if the refusal left old rows behind.
        VerifyPlanShown(8);

        // The part before the first = names the field and everything after it is the text, so
        // "lineEditCount=" clears the field.
        for (const QString &field : fields)
            Type(qPrintable(field.section('=', 0, 0)), field.section('=', 1));
        const Shown shown = Count();
        QCOMPARE(shown.kind, 0);
        QCOMPARE(shown.lines, QStringList{message});
        QCOMPARE(shown.title, QStringLiteral("提示"));
        QCOMPARE(shown.size, QSize(349, 175));
        VerifyNoPlanShown();
    }

    void validatorsRefuseBadText()
    {
        // The keys arrive singly, so a refused one is dropped and typing goes on. The leading 0
        // and the x vanish here, the second point vanishes from 9.5.1, and an eleven-digit entry
        // stops after nine digits.
        Type("lineEditCount", "012x");
        QCOMPARE(Edit("lineEditCount")->text(), QStringLiteral("12"));
        Type("lineEditBonus", "9.5.1");
        QCOMPARE(Edit("lineEditBonus")->text(), QStringLiteral("9.51"));
        Type("lineEditPeriods", "12345678901");
        QCOMPARE(Edit("lineEditPeriods")->text(), QStringLiteral("123456789"));
    }

    void yieldInputChecks_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("fields"); // edit=text
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        // This mode is already selected, so clicking it leaves the 10 of the worked plan in place
        // and the row has to clear the field itself. The other rows switch modes, which empties
        // the mode fields, so they fill in all but the one under test.
        QTest::newRow("whole run empty")
            << "radioButtonAllYield" << QStringList{"lineEditAllYield="} << "labelAllYield"
            << "全程收益率为空";
        QTest::newRow("stage empty") << "radioButtonFoward"
                                     << QStringList{"lineEditYield=20", "lineEditAfter=5"} << "labelFoward"
                                     << "期数为空";
        QTest::newRow("first rate empty")
            << "radioButtonFoward" << QStringList{"lineEditFoward=3", "lineEditAfter=5"} << "labelFoward"
            << "之前收益率为空";
        QTest::newRow("later rate empty")
            << "radioButtonFoward" << QStringList{"lineEditFoward=3", "lineEditYield=20"} << "labelFoward"
            << "之后收益率为空";
        QTest::newRow("profit empty") << "radioButtonGreater" << QStringList{} << "labelGreater"
                                      << "累计收益为空";
    }
    void yieldInputChecks()
    {
        QFETCH(QString, radio);
        QFETCH(QStringList, fields);
        QFETCH(QString, label);
        QFETCH(QString, message);
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        Click(qPrintable(radio));
        for (const QString &field : fields)
            Type(qPrintable(field.section('=', 0, 0)), field.section('=', 1));
        QCOMPARE(Count().kind, -1); // written beside the mode, no dialog
        QCOMPARE(Label(qPrintable(label))->text(), message);
        VerifyNoPlanShown();

        // Choosing a mode again clears the message.
        Click("radioButtonFoward");
        // Two clicks guarantee a real change of mode whatever the row began with. For the rows
        // already in the stage mode the first click changes nothing and this one does the
        // clearing.
        Click("radioButtonAllYield");
        QCOMPARE(Label(qPrintable(label))->text(), QString());
    }

    void radioButtonsSwitchTheModeFields()
    {
        // Typed so that the later check for empty fields proves that a switch clears the old
        // mode's value, not merely that it was never filled.
        Type("lineEditAllYield", "15");
        Click("radioButtonAllYield"); // already selected: the value stays
        QCOMPARE(Edit("lineEditAllYield")->text(), QStringLiteral("15"));
        QCOMPARE(window->CurrentMode(), 1);

        const QStringList all = {"lineEditAllYield", "lineEditFoward", "lineEditYield", "lineEditAfter",
                                 "lineEditGreater"};
        // Lists the enabled fields in the order of the names above, so one comparison shows both
        // which are on and that the rest are off.
        const auto enabled = [&]() {
            QStringList on;
            for (const QString &name : all) {
                if (Edit(qPrintable(name))->isEnabled())
                    on << name;
            }
            return on;
        };
        const auto texts = [&]() {
            QStringList out;
            for (const QString &name : all)
                out << Edit(qPrintable(name))->text();
            return out;
        };
        Click("radioButtonFoward");
        QCOMPARE(window->CurrentMode(), 2);
        QCOMPARE(enabled(), QStringList({"lineEditFoward", "lineEditYield", "lineEditAfter"}));
        QCOMPARE(texts(), QStringList({"", "", "", "", ""}));
        Type("lineEditFoward", "3");
        Type("lineEditYield", "30");
        Type("lineEditAfter", "5");
        // Choosing the current mode again must not count as a switch, or the three values just
        // typed would be lost.
        Click("radioButtonFoward");
        QCOMPARE(texts(), QStringList({"", "3", "30", "5", ""}));

        Click("radioButtonGreater");
        QCOMPARE(window->CurrentMode(), 3);
        QCOMPARE(enabled(), QStringList({"lineEditGreater"}));
        QCOMPARE(texts(), QStringList({"", "", "", "", ""}));
    }

    // Covers both sides of the limit: 11 stage periods out of 10 are refused, exactly 10 are
    // accepted. The worked plan is not entered, so the bet count, multiples and prize come from
    // the window's starting values.
    void stagePeriodsAgainstPeriods()
    {
        Click("radioButtonFoward");
        Type("lineEditPeriods", "10");
        Type("lineEditFoward", "11");
        Type("lineEditYield", "50");
        Type("lineEditAfter", "10");
        const Shown shown = Count();
        QCOMPARE(shown.kind, 0);
        QCOMPARE(shown.lines, QStringList{"\"阶段期数\"大于\"投注期数\",请重新填写"});
        VerifyNoPlanShown();

        Type("lineEditFoward", "10");
        QCOMPARE(Count().kind, -1);
        VerifyPlanShown(10);
    }

    void stopReport_data()
    {
        QTest::addColumn<QStringList>("fields"); // edit=text over the worked plan
        QTest::addColumn<QString>("message");
        // The worked plan first needs 4 multiples in period 8, so a maximum of 3 stops it there
        // and not earlier.
        QTest::newRow("largest multiple 3") << QStringList{"lineEditMaxMultiple=3"}
                                            << "按照当前设置从第8期开始,投注倍数超过3倍,建议从以下方面调整！";
        // With a prize of 15 against a stake of 20 per multiple, every multiple loses money, so
        // the very first period already fails.
        QTest::newRow("yield missed in period 1")
            << QStringList{"lineEditMaxMultiple=100", "lineEditBonus=15"}
            << "按照当前设置从第1期开始,投注倍数超过100倍,建议从以下方面调整！";
        // Prize and stake are both 20 per multiple, so the first period's profit is 0 at any
        // multiple and a target of 5 cannot be met. The 1000 in the message is the maximum left
        // from the worked plan. The radio entry comes first because the profit field is enabled
        // only in that mode.
        QTest::newRow("profit target out of reach, no multiple")
            << QStringList{"radio=radioButtonGreater", "lineEditGreater=5", "lineEditBonus=20",
                           "lineEditPeriods=5"}
            << "按照当前设置从第1期开始,投注倍数超过1000倍,建议从以下方面调整！";
    }
    void stopReport()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        for (const QString &field : fields) {
            if (field.startsWith("radio="))
                Click(qPrintable(field.section('=', 1)));
            else
                Type(qPrintable(field.section('=', 0, 0)), field.section('=', 1));
        }
        const Shown shown = Count();
        QCOMPARE(shown.kind, 1);
        QCOMPARE(shown.title, QStringLiteral("友情提示"));
        QCOMPARE(shown.size, QSize(505, 195));
        QCOMPARE(shown.lines, QStringList{message} + kHints);
        VerifyNoPlanShown();
    }

    void planBeyondTheRangeIsRefused()
    {
        EnterWorkedPlan();
        // One above the calculator's own limit, so the test follows the constant. The number must
        // fit in the nine digits the field accepts, or it would be cut short while typing.
        Type("lineEditPeriods", QString::number(BetPlanCalculator::kMaxPeriods + 1));
        const Shown shown = Count();
        QCOMPARE(shown.kind, 0);
        QVERIFY2(shown.lines.value(0).contains(QString::number(BetPlanCalculator::kMaxPeriods)),
                 qPrintable(shown.lines.value(0)));
        VerifyNoPlanShown();
    }

    void saveWithoutAPlan()
    {
        const auto save = [this] { Click("pushButtonSave"); };
        QCOMPARE(Prompted(save).lines, QStringList{"保存的内容为空！"});

        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        // The failed count has to drop the plan already made, so that saving afterwards cannot
        // write rows that no longer match the fields.
        Type("lineEditAllYield", "");
        QCOMPARE(Count().kind, -1); // fails beside the mode
        QCOMPARE(Prompted(save).lines, QStringList{"保存的内容为空！"});
    }

    void saveAcceptsTheSuggestedName()
    {
        // Skipping ends the test here, before the folder is created or anything is written.
        if (!qEnvironmentVariableIsSet("ZQ_TEST_ROOT"))
            QSKIP("writes into the desktop folder: only under the isolated test HOME");
        const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
        QVERIFY(QDir().mkpath(desktop));
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);

        Shown message;
        QString caption;
        const bool asked = RunHandlerExec<QFileDialog>([this] { Click("pushButtonSave"); },
                                                       [&](QFileDialog *dialog) {
                                                           caption = dialog->windowTitle();
                                                           // The success message opens as a result of accepting
                                                           // the file dialog, so its handler has to be in place
                                                           // before accept() is called.
                                                           WhenShown<PromptDialog>([&](PromptDialog *prompt) {
                                                               message = Read(prompt);
                                                               prompt->onClose();
                                                           });
                                                           // QFileDialog declares accept() protected, while it
                                                           // is public in QDialog. The call is virtual, so the
                                                           // file dialog's own version still runs, with the
                                                           // suggested name untouched.
                                                           static_cast<QDialog *>(dialog)->accept();
                                                       });
        QVERIFY(asked);
        QCOMPARE(caption, QStringLiteral("保存文件"));
        QCOMPARE(message.lines, QStringList{"文件保存成功！"});

        // Expects the desktop folder to hold no other files, so a leftover from an earlier run in
        // the same HOME makes this fail.
        const QStringList files = QDir(desktop).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^Doblix\\d{14}\\.txt$").match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        QFile file(QDir(desktop).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Opened without text mode, so a carriage return before a line end would stay in the line
        // and break the comparisons.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 10); // header, eight periods, and the empty rest after the last line end
        QCOMPARE(
            QString::fromUtf8(lines.at(0)),
            QStringLiteral("期数    投注倍数    本期投入    累计投入    本期收益    累计收益    收益率% "));
        // Two multiples cost 40, which lifts the total from 80 to 120. They win 2 x 98 = 196,
        // leaving 76, and 76 / 120 is 63.33%. Lines end in a space before the line break.
        QCOMPARE(QString::fromUtf8(lines.at(5)), QStringLiteral("5期 2倍 40元 120元 196元 76元 63.33% "));
        QVERIFY(lines.at(9).isEmpty());
    }

    void windowKeepsItsSizeAndIgnoresDialogKeys()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Doblix"));
        QCOMPARE(window->size(), QSize(779, 754));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        // By default a QDialog closes on Escape and presses its default button on Return or Enter.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(window.get(), key);
        QVERIFY(window->isVisible());
        // 0 is also the value of QDialog::Rejected, so this rules out only an accept; a close by
        // Escape is caught by the visibility check.
        QCOMPARE(window->result(), 0);
    }

    void helpPageTogglesAndHidesOnAPress()
    {
        QWidget *help = window->ExplainWidget();
        QVERIFY(!help->isVisible());
        Click("pushButtonInstructions");
        QVERIFY(help->isVisible());
        QCOMPARE(help->size(), QSize(425, 383));
        // The web view loads its page asynchronously, so the text is polled for while events are
        // processed. Once it has arrived, the next check can read it directly.
        QTRY_VERIFY(window->ExplainView()->page()->mainFrame()->toPlainText().contains(
            QStringLiteral("收益率=累计收益/累计投入*100%")));
        QVERIFY(
            window->ExplainView()->page()->mainFrame()->toPlainText().contains(QStringLiteral("使用说明：")));
        Click("pushButtonInstructions");
        QVERIFY(!help->isVisible());

        Click("pushButtonInstructions");
        // The help page was opened again just before, so the press has something to hide. It goes
        // to the window itself, near its top left corner, and not to the instructions button.
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(!help->isVisible());
        QVERIFY(!Label("labelInstructions")->isVisible());
    }

    void missingHelpPageIsReported()
    {
        MyViewTable table;
        QWebView view;
        // A table and a web view of their own are enough here, as the page path is passed in. The
        // path names a Qt resource that does not exist, and the view must stay empty.
        const Shown shown =
            Prompted([&] { table.LoadExplain(&view, QStringLiteral(":/no/such/page.html")); });
        QCOMPARE(shown.kind, 0);
        QCOMPARE(shown.lines, QStringList{"使用说明加载失败！"});
        QVERIFY(view.page()->mainFrame()->toPlainText().isEmpty());
    }

    void tableBandsAndSelection()
    {
        EnterWorkedPlan();
        QCOMPARE(Count().kind, -1);
        QTableView *view = window->TableView();
        // Samples a point 3 pixels inside the cell's top left corner, to read the background and
        // not the text. The viewport is grabbed anew on each call, so a selection made in between
        // shows up.
        const auto pixel = [view](int row) {
            const QImage image = view->viewport()->grab().toImage();
            return QColor(
                image.pixel(view->columnViewportPosition(1) + 3, view->rowViewportPosition(row) + 3));
        };
        // Rows are 23 pixels high, so offset 22 is the last pixel line of the row, where the grid
        // line is drawn.
        const auto gridBelow = [view](int row) {
            const QImage image = view->viewport()->grab().toImage();
            return QColor(
                image.pixel(view->columnViewportPosition(1) + 3, view->rowViewportPosition(row) + 22));
        };
        QCOMPARE(pixel(0), QColor("#ffffff"));
        QCOMPARE(pixel(1), QColor("#f8f8f8"));
        QCOMPARE(gridBelow(0), QColor("#d2d2d2"));
        view->selectRow(1);
        // The selection colour replaces the row's band colour, while the unselected row above
        // keeps its own.
        QCOMPARE(pixel(1), QColor("#ACD3ED"));
        QCOMPARE(pixel(0), QColor("#ffffff"));
    }

    void amountCellsSplitIntoNumberAndUnit_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        // The sign belongs to the number, and so does the exponent in the next row; only the
        // trailing unit is split off.
        QTest::newRow("negative profit") << 5 << "-2元"
                                         << "-2"
                                         << "元";
        QTest::newRow("win") << 4 << "1.23457e+06元"
                             << "1.23457e+06"
                             << "元";
        QTest::newRow("yield") << 6 << "390.00%"
                               << "390.00"
                               << "%";
        // The column decides as well as the text: a multiple keeps its 倍 in the first part and the
        // unit comes back empty.
        QTest::newRow("multiple stays whole") << 1 << "2倍"
                                              << "2倍"
                                              << "";
    }
    void amountCellsSplitIntoNumberAndUnit()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        const QPair<QString, QString> parts = TableViewDelegate::SplitUnit(column, text);
        QCOMPARE(parts.first, number);
        QCOMPARE(parts.second, unit);
    }

    void promptClosesOnlyByItsButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::newRow("message, confirm") << 0 << "pushButtonCloseNotice_2";
        QTest::newRow("prompt, close") << 1 << "pushButtonClose";
    }
    void promptClosesOnlyByItsButtons()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        PromptDialog dialog(kind);
        // The number of texts has to suit the kind, one for the message and four for the prompt
        // with its heading and hints.
        dialog.SetContent(kind == 0 ? QStringList{"m"} : QStringList{"h", "a", "b", "c"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&dialog, key);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(Child<QPushButton>(&dialog, button), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Even the close button of kind 1 ends with Accepted, so the result does not tell which
        // button was used.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// Widgets need a QApplication, which this macro creates. It does not choose the offscreen
// platform; that has to come from the environment or the command line.
QTEST_MAIN(TestDoblixWindow)
#include "tst_doblixwindow.moc"
