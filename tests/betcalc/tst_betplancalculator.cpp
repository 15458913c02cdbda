// The plan arithmetic, the stop rules, the refusals, and the plan file with
// its save flow. The multiples in the tables were worked out by hand from the
// rules (cost 2 x bets x multiple, win prize x multiple, profit win minus all
// spent, yield profit / spent); the row texts are recomputed here from those
// multiples with the C library's formatting.
#include "betplancalculator.h"
#include "iplansaveui.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The arguments of one CalculateBetPlan call, filled by position in the tables. What target means
// depends on mode: with 1 a yield in percent, with 3 a profit, with 2 the number of periods held
// to the rate first before later applies. With 0 and a target of 1 the plan runs without a yield
// or profit condition.
struct Inputs
{
    int bets;
    int periods;
    int start;
    int max;
    float prize;
    int mode;
    int target;
    int first;
    int later;
};

BetPlan Run(BetPlanCalculator &calculator, const Inputs &in)
{
    return calculator.CalculateBetPlan(in.bets, in.periods, in.start, in.max, in.prize, in.mode, in.target,
                                       in.first, in.later);
}

QString Printf(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// Two decimals of the exact value, a tie rounded away from zero (53.125 is
// 53.13), as the window's number formatting does; printf's %.2f would round
// a tie to even.
QString TwoDecimals(double value)
{
    // Forty decimals show a tie such as 53.125 as it is, and the third decimal then decides: 5312
    // hundredths followed by a 5 become 5313, so 53.13. Working on the magnitude and adding the
    // sign last makes negative values round away from zero as well.
    char exact[128];
    std::snprintf(exact, sizeof exact, "%.40f", std::fabs(value));
    QString digits = QString::fromLatin1(exact);
    const int point = digits.indexOf('.');
    const bool up = digits.at(point + 3) >= '5';
    qint64 hundredths =
        digits.left(point).toLongLong() * 100 + digits.mid(point + 1, 2).toInt() + (up ? 1 : 0);
    const QString text =
        QString::number(hundredths / 100) + '.' + QString::number(hundredths % 100).rightJustified(2, '0');
    return value < 0 ? '-' + text : text;
}

// The rows a plan with these multiples must show: wins and profits are
// single-precision values, written as %g; yields with two decimals.
BetPlan ExpectedRows(int bets, float prize, const QList<int> &multiples)
{
    BetPlan rows;
    // 64 bits, so that the expected sums do not wrap for long or costly plans.
    qint64 spent = 0;
    for (int i = 0; i < multiples.size(); ++i) {
        const int m = multiples.at(i);
        const qint64 cost = 2LL * bets * m;
        spent += cost;
        // The product is formed in double and then cut to single precision, and the profit starts
        // from that rounded win. Another order could change the digits that %g shows.
        const float win = float(double(m) * double(prize));
        const float profit = float(double(win) - double(spent));
        const double yield = double(profit) * 100.0 / double(spent);
        // Row keys count from 0 while the period shown counts from 1, so key 4 reads 5期.
        rows.insert(
            i, {QString::number(i + 1) + QStringLiteral("期"), QString::number(m) + QStringLiteral("倍"),
                QString::number(cost) + QStringLiteral("元"), QString::number(spent) + QStringLiteral("元"),
                Printf("%g", double(win)) + QStringLiteral("元"),
                Printf("%g", double(profit)) + QStringLiteral("元"), TwoDecimals(yield) + "%"});
    }
    return rows;
}

// Records what the save flow asked and answers as the test says.
class RecordingSaveUi : public IPlanSaveUi
{
public:
    // With false the out parameters of AskSavePath stay as the caller set them, like a cancelled
    // dialog.
    bool accept = true;
    QString answerPath;
    QString answerFilter = QStringLiteral("*.txt");

    int asked = 0;
    QWidget *parent = nullptr;
    QString caption;
    QString startPath;
    QString filter;
    QStringList messages;

    bool AskSavePath(QWidget *p, const QString &c, const QString &start, const QString &f, QString *path,
                     QString *selectedFilter) override
    {
        ++asked;
        parent = p;
        caption = c;
        startPath = start;
        filter = f;
        if (accept) {
            *path = answerPath;
            *selectedFilter = answerFilter;
        }
        return accept;
    }
    void ShowMessage(const QString &line) override { messages << line; }
};

BetPlan TwoRowPlan()
{
    BetPlan plan;
    plan.insert(0, {"1期", "1倍", "20元", "20元", "98元", "78元", "390.00%"});
    plan.insert(1, {"2期", "2倍", "40元", "60元", "196元", "136元", "226.67%"});
    return plan;
}

// Keys come first, so missing or surplus rows fail before the cells are compared. A failed
// QCOMPARE leaves just this helper, so a caller that goes on checking has to ask
// currentTestFailed.
void ComparePlans(const BetPlan &actual, const BetPlan &expected)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (auto row = expected.constBegin(); row != expected.constEnd(); ++row)
        QCOMPARE(actual.value(row.key()), row.value());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Lets Inputs travel through QVariant, which addColumn and QFETCH need. It stands outside the
// unnamed namespace because the macro specialises a template of the global one.
Q_DECLARE_METATYPE(Inputs)

class TestBetPlanCalculator : public QObject
{
    Q_OBJECT

private slots:
    void multiplesAndRows_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QList<int>>("multiples");
        // Ten bets cost 20 per multiple. Before period 5, 80 are spent; multiple 1 would win 98
        // against 100, a loss, so 2 is taken: 196 against 120, or 63.33%. Period 6 keeps 2, as 196
        // against 160 is still 22.5%.
        QTest::newRow("whole-run yield 10%")
            << Inputs{10, 8, 1, 1000, 98, 1, 10, 0, 0} << QList<int>{1, 1, 1, 1, 2, 2, 3, 4};
        // Cost 2, win 4, profit 2 is exactly 100%, so reaching the target is enough.
        QTest::newRow("yield equal to the target keeps the start")
            << Inputs{1, 1, 1, 10, 4, 1, 100, 0, 0} << QList<int>{1};
        QTest::newRow("start multiple 2")
            << Inputs{1, 5, 2, 100, 10, 1, 50, 0, 0} << QList<int>{2, 2, 2, 3, 4};
        // The target is an amount here. In period 1, multiple 1 leaves 98 - 20 = 78, too little; 2
        // leaves 196 - 40 = 156.
        QTest::newRow("profit above 100")
            << Inputs{10, 6, 1, 1000, 98, 3, 100, 0, 0} << QList<int>{2, 2, 3, 4, 5, 6};
        QTest::newRow("profit with a fractional prize")
            << Inputs{1, 3, 1, 100, 2.5f, 3, 1, 0, 0} << QList<int>{1, 6, 30};
        // 300% holds for four periods, then 5%. Before period 4, 8 are spent; multiple 2 wins 40
        // against 12, or 233%, so 3 is needed: 60 against 14, or 329%. Under the lower rate the
        // multiple may fall again: in period 6, with 20 spent, 2 wins 40 against 24.
        QTest::newRow("split yield, lower later rate")
            << Inputs{1, 7, 1, 1000, 20, 2, 4, 300, 5} << QList<int>{1, 1, 2, 3, 3, 2, 2};
        QTest::newRow("split yield, stage as long as the plan")
            << Inputs{1, 4, 1, 1000, 20, 2, 4, 300, 5} << QList<int>{1, 1, 2, 3};
        QTest::newRow("win in exponent form") << Inputs{2, 1, 1, 10, 1234567, 1, 1, 0, 0} << QList<int>{1};
        // The start multiple stays throughout, even in period 5, where 100 are spent and 98 won.
        QTest::newRow("no yield condition, losing rows")
            << Inputs{10, 5, 1, 1000, 98, 0, 1, 0, 0} << QList<int>{1, 1, 1, 1, 1};
    }
    void multiplesAndRows()
    {
        QFETCH(Inputs, in);
        QFETCH(QList<int>, multiples);
        BetPlanCalculator calculator;
        const BetPlan plan = Run(calculator, in);
        ComparePlans(plan, ExpectedRows(in.bets, in.prize, multiples));
        if (QTest::currentTestFailed())
            return;
        // A finished plan reports its last period as the stop period, with no reason.
        QCOMPARE(calculator.stopPeriod(), in.periods);
        QCOMPARE(calculator.stopReason(), BetPlanCalculator::StopReason::None);
    }

    // The figures of the worked plan as written out by hand.
    void workedPlanTexts()
    {
        BetPlanCalculator calculator;
        const BetPlan plan = Run(calculator, {10, 8, 1, 1000, 98, 1, 10, 0, 0});
        QCOMPARE(plan.value(0), QStringList({"1期", "1倍", "20元", "20元", "98元", "78元", "390.00%"}));
        QCOMPARE(plan.value(4), QStringList({"5期", "2倍", "40元", "120元", "196元", "76元", "63.33%"}));
        QCOMPARE(plan.value(7), QStringList({"8期", "4倍", "80元", "300元", "392元", "92元", "30.67%"}));
        // %g keeps six significant digits, so a win of 1234567 appears in exponent form.
        const BetPlan big = Run(calculator, {2, 1, 1, 10, 1234567, 1, 1, 0, 0});
        QCOMPARE(big.value(0).at(4), QStringLiteral("1.23457e+06元"));
        const BetPlan losing = Run(calculator, {10, 5, 1, 1000, 98, 0, 1, 0, 0});
        QCOMPARE(losing.value(4).mid(5), QStringList({"-2元", "-2.00%"}));
    }

    void stops_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("multiple"); // INT_MIN: any value below 1
        const int below1 = std::numeric_limits<int>::min();
        // The first plan of multiplesAndRows_data, which needs 4 in period 8, now with 3 as the
        // limit. The multiple reported is the one needed, not the limit.
        QTest::newRow("needs more than the largest multiple")
            << Inputs{10, 8, 1, 3, 98, 1, 10, 0, 0} << 8 << 4;
        // In period 1 the yield does not depend on the multiple: 15 won for 20 spent is a loss at
        // 1 as at 100. The multiple reported is the limit.
        QTest::newRow("whole-run yield missed in period 1")
            << Inputs{10, 8, 1, 100, 15, 1, 10, 0, 0} << 1 << 100;
        QTest::newRow("prize 0") << Inputs{1, 5, 1, 50, 0, 1, 1, 0, 0} << 1 << 50;
        // One multiple costs 20 and wins 20, so the gain to divide by is 0 and the profit of 5 is
        // out of reach. The exact multiple reported is left open, as long as it is below 1.
        QTest::newRow("profit target with a zero divisor")
            << Inputs{10, 5, 1, 1000, 20, 3, 5, 0, 0} << 1 << below1;
        QTest::newRow("profit target needs too much") << Inputs{10, 6, 1, 4, 98, 3, 100, 0, 0} << 5 << 5;
        // Period 1 earns 18 on 2, or 900%, whatever the multiple, so 1000% cannot be met. Here the
        // multiple reported is 0.
        QTest::newRow("first rate missed in period 1") << Inputs{1, 5, 1, 1000, 20, 2, 2, 1000, 5} << 1 << 0;
        QTest::newRow("first rate needs too much") << Inputs{1, 7, 1, 2, 20, 2, 4, 300, 5} << 4 << 3;
    }
    void stops()
    {
        QFETCH(Inputs, in);
        QFETCH(int, period);
        QFETCH(int, multiple);
        BetPlanCalculator calculator;
        // A stop gives no partial plan: when period 8 fails, the seven periods before it are not
        // returned either.
        QVERIFY(Run(calculator, in).isEmpty());
        QCOMPARE(calculator.stopReason(), BetPlanCalculator::StopReason::MultipleOutOfRange);
        QCOMPARE(calculator.stopPeriod(), period);
        if (multiple == std::numeric_limits<int>::min())
            QVERIFY2(calculator.stopMultiple() < 1, qPrintable(QString::number(calculator.stopMultiple())));
        else
            QCOMPARE(calculator.stopMultiple(), multiple);
    }

    void noModeAndNoTargetLeavesTheStatusAlone()
    {
        BetPlanCalculator calculator;
        // This run leaves period 8, multiple 4 and a reason behind. The next one, with mode and
        // target both 0, returns an empty plan without touching them, so the status read
        // afterwards still belongs to this run.
        QVERIFY(Run(calculator, {10, 8, 1, 3, 98, 1, 10, 0, 0}).isEmpty());
        QVERIFY(Run(calculator, {10, 8, 1, 1000, 98, 0, 0, 0, 0}).isEmpty());
        QCOMPARE(calculator.stopPeriod(), 8);
        QCOMPARE(calculator.stopMultiple(), 4);
        QCOMPARE(calculator.stopReason(), BetPlanCalculator::StopReason::MultipleOutOfRange);
    }

    void refusals_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<int>("period");
        // A plan refused for its length reports the number of periods asked for. Bad bets, start
        // or prize report period 0.
        const int tooMany = BetPlanCalculator::kMaxPeriods + 1;
        QTest::newRow("more periods than a plan holds")
            << Inputs{1, tooMany, 1, 10, 100, 1, 1, 0, 0} << tooMany;
        QTest::newRow("no bets") << Inputs{0, 5, 1, 10, 100, 1, 1, 0, 0} << 0;
        QTest::newRow("start multiple 0") << Inputs{1, 5, 0, 10, 100, 1, 1, 0, 0} << 0;
        QTest::newRow("negative prize") << Inputs{1, 5, 1, 10, -1, 1, 1, 0, 0} << 0;
        QTest::newRow("prize not a number") << Inputs{1, 5, 1, 10, std::nanf(""), 1, 1, 0, 0} << 0;
        // 2 x 999999999 x 2 = 3999999996, above 2147483647, the largest signed 32-bit number.
        QTest::newRow("one period costs more than 32 bits")
            << Inputs{999999999, 5, 2, 10, 100, 1, 1, 0, 0} << 1;
        // One period costs 1000000000, which fits by itself; the sum reaches 3000000000 in period
        // 3.
        QTest::newRow("spent passes 32 bits in period 3")
            << Inputs{500000000, 5, 1, 10, 100, 0, 1, 0, 0} << 3;
    }
    void refusals()
    {
        QFETCH(Inputs, in);
        QFETCH(int, period);
        BetPlanCalculator calculator;
        QVERIFY(Run(calculator, in).isEmpty());
        QCOMPARE(calculator.stopReason(), BetPlanCalculator::StopReason::OutOfRange);
        QCOMPARE(calculator.stopPeriod(), period);
    }

    void longestPlanIsComputed()
    {
        BetPlanCalculator calculator;
        const int periods = BetPlanCalculator::kMaxPeriods;
        // The limit itself is still accepted. One bet at multiple 1 costs 2 per period, so the
        // total in the last row is twice the number of periods.
        const BetPlan plan = Run(calculator, {1, periods, 1, 10, 1, 0, 1, 0, 0});
        QCOMPARE(plan.size(), periods);
        QCOMPARE(plan.last().at(3), QString::number(2LL * periods) + QStringLiteral("元"));
    }

    // ---- The plan file ----

    void planFileBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("plan.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4000, 'x')); // a longer file is replaced whole
        }
        const BetPlan plan = TwoRowPlan();
        QVERIFY(BetPlanCalculator::WritePlanFile(path, plan));
        // Header columns are four spaces apart, cells one, and a space stands before each line
        // break. Comparing bytes pins this and the UTF-8 encoding.
        const QByteArray expected =
            QStringLiteral("期数    投注倍数    本期投入    累计投入    本期收益    累计收益    收益率% \n"
                           "1期 1倍 20元 20元 98元 78元 390.00% \n"
                           "2期 2倍 40元 60元 196元 136元 226.67% \n")
                .toUtf8();
        QCOMPARE(ReadAll(path), expected);
        QCOMPARE(BetPlanCalculator::FileHeader().toUtf8(), expected.left(expected.indexOf('\n') + 1));
    }

    void planFileNotWritten()
    {
        QTemporaryDir dir;
        QVERIFY(!BetPlanCalculator::WritePlanFile(dir.path(), TwoRowPlan())); // a folder
        QVERIFY(!BetPlanCalculator::WritePlanFile(dir.filePath("missing/plan.txt"), TwoRowPlan()));
        QVERIFY(!QFile::exists(dir.filePath("missing")));
    }

    // ---- Saving ----

    void saveNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("without extension") << "plan"
                                           << "*.txt"
                                           << "plan.txt";
        QTest::newRow("with extension") << "plan.txt"
                                        << "*.txt"
                                        << "plan.txt";
        // The extension is the filter without its star. It is added unless the name already ends
        // in it, so .csv is kept and not replaced.
        QTest::newRow("other extension") << "plan.csv"
                                         << "*.txt"
                                         << "plan.csv.txt";
        QTest::newRow("no filter") << "plan"
                                   << ""
                                   << "plan";
    }
    void saveNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QTemporaryDir dir;
        // The calculator is given its address, so ui is declared first and destroyed last.
        RecordingSaveUi ui;
        ui.answerPath = dir.filePath(typed);
        ui.answerFilter = filter;
        BetPlanCalculator calculator;
        calculator.SetSaveUi(&ui);
        QVERIFY(calculator.SavePlanToFile(TwoRowPlan()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(ReadAll(dir.filePath(written)).startsWith(BetPlanCalculator::FileHeader().toUtf8()));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("文件保存成功！")});
    }

    void saveDialogSuggestsTheDesktop()
    {
        RecordingSaveUi ui;
        // Cancelling keeps the test from writing to the real desktop folder.
        ui.accept = false;
        BetPlanCalculator calculator;
        calculator.SetSaveUi(&ui);
        QWidget *const someWindow = reinterpret_cast<QWidget *>(this); // only passed on, never used
        calculator.SetParentWidget(someWindow);
        // The suggested name carries the current time, so it is bracketed by two readings.
        // Fixed-width digits from year down to second compare as text in time order.
        const QString before = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
        QVERIFY(!calculator.SavePlanToFile(TwoRowPlan()));
        const QString after = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");

        QCOMPARE(ui.asked, 1);
        QCOMPARE(ui.parent, someWindow);
        QCOMPARE(ui.caption, QStringLiteral("保存文件"));
        QCOMPARE(ui.filter, QStringLiteral("*.txt"));
        const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
        QVERIFY(!desktop.isEmpty());
        const QRegularExpression name("^" + QRegularExpression::escape(desktop) + "/Doblix(\\d{14})$");
        const QRegularExpressionMatch match = name.match(ui.startPath);
        QVERIFY2(match.hasMatch(), qPrintable(ui.startPath));
        QVERIFY(match.captured(1) >= before && match.captured(1) <= after);
        QVERIFY(ui.messages.isEmpty()); // a cancel says nothing
    }

    void saveRefusals()
    {
        RecordingSaveUi ui;
        BetPlanCalculator calculator;
        calculator.SetSaveUi(&ui);
        // An empty plan is turned down before the dialog, hence asked stays 0.
        QVERIFY(!calculator.SavePlanToFile(BetPlan()));
        QCOMPARE(ui.asked, 0);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("保存的内容为空！")});

        QTemporaryDir dir;
        ui.messages.clear();
        ui.answerPath = dir.filePath("missing/plan");
        // True although nothing was written: the result says that the dialog was accepted, and the
        // failure is told through the message alone.
        QVERIFY(calculator.SavePlanToFile(TwoRowPlan()));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("文件保存失败！")});

        ui.messages.clear();
        ui.answerPath.clear(); // accepted without a name
        QVERIFY(calculator.SavePlanToFile(TwoRowPlan()));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("文件保存失败！")});
    }
};

// No widget is created here, the parent being just a pointer handed on, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestBetPlanCalculator)
#include "tst_betplancalculator.moc"
