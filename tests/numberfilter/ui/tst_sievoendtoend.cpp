// Sievo end to end in one process: the main dialog as the program builds it
// over the program's own engine, driven through its controls. Each row picks
// digits or gives a list, sets conditions, and filters; the entries of every
// kind are those written below, and the preview is what a fresh engine given
// the same input and entries computes.

#include "conditionselect.h"
#include "errordialog.h"
#include "resultshowarea.h"
#include "selectnumbertool.h"
#include "selsmllballwid.h"
#include "sievostartup.h"
#include "smallball.h"

#include "dialogtesting.h"
#include "filterengine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

namespace {

// Drives the dialog's controls by their object names.
struct Driver
{
    // Held by reference only, so a Driver must not be used once the dialog it names has been
    // destroyed.
    SelectNumberTool &tool;

    // Looks through the whole tree under the dialog for a child with both this name and this type.
    // A missing control ends the run through qFatal, so callers use the result without a null
    // check.
    template <class T> T *W(const QString &name)
    {
        T *w = tool.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    // Asks for QAbstractButton so that one helper serves push buttons and check boxes alike. On a
    // check box click() toggles, so a second Click on the same name takes the setting away again.
    void Click(const QString &name) { W<QAbstractButton>(name)->click(); }
    void Choose(const QString &combo, const QString &text)
    {
        // findText compares the whole item text by default, so "1" does not pick "10". Choosing
        // the item that is already current changes nothing and emits no index change.
        QComboBox *box = W<QComboBox>(combo);
        const int index = box->findText(text);
        if (index < 0)
            qFatal("%s has no item %s", qPrintable(combo), qPrintable(text));
        box->setCurrentIndex(index);
    }
    // Sends one key at a time and does not clear the field first, so text already there stays:
    // typing "9" after "37" gives "379". List below replaces the whole text instead.
    void Type(const QString &field, const QString &text) { QTest::keyClicks(W<QLineEdit>(field), text); }
    void List(const QString &edit, const QString &text) { W<QPlainTextEdit>(edit)->setPlainText(text); }
    // Sets five combo boxes and then presses the button that adds the pattern. The choices must
    // hold five texts, highest position first; stem "OE" drives Com_Five_OE_I to Com_Five_OE_VI
    // and then btnFiveOE.
    void FivePattern(const QString &stem, const QStringList &choices)
    {
        // The control names skip "IV": the fourth choice goes to the box ending in "V" and the
        // fifth to "VI".
        const char *const suffixes[] = {"I", "II", "III", "V", "VI"};
        for (int i = 0; i < 5; ++i)
            Choose(QStringLiteral("Com_Five_%1_%2").arg(stem, QLatin1String(suffixes[i])), choices.at(i));
        Click(stem == QLatin1String("012") ? QStringLiteral("btnFive012") : QStringLiteral("btnFive") + stem);
    }
    // Adds one entry of digits and allowed counts. It first removes what an earlier call left, so
    // it can run several times on one dialog. Counts must lie in 0 to 3 and must not repeat, since
    // the second click would uncheck the box.
    void Match(const QString &digits, const QList<int> &counts)
    {
        W<QLineEdit>(QStringLiteral("MatchFilter_le_text"))->clear();
        Type(QStringLiteral("MatchFilter_le_text"), digits);
        // setChecked(false) gives a known start whatever was set before; the clicks that follow
        // can then only turn the wanted boxes on.
        for (int c = 0; c < 4; ++c)
            W<QCheckBox>(QStringLiteral("MatchFilter_cB_%1").arg(c))->setChecked(false);
        for (int c : counts)
            Click(QStringLiteral("MatchFilter_cB_%1").arg(c));
        Click(QStringLiteral("MatchFilter_Btn_Add"));
    }
    // Removes a condition as a user would, through the button in column 2 of the row whose first
    // cell shows the kind's name. It stops at the first match and ends the run if the kind has no
    // row.
    void DeleteRowOf(INDEX_TYPE kind)
    {
        auto *table = tool.ResultArea().findChild<QTableWidget *>(QStringLiteral("ShowSelCon"));
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == GlobalFilterEngine().GetIndexName(kind)) {
                table->cellWidget(r, 2)->findChild<QPushButton *>(QStringLiteral("Btn"))->click();
                // Carries out pending deleteLater calls now. The steps of a row follow each other
                // without returning to the event loop, so widgets of the deleted row could
                // otherwise still be found by a later search.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return;
            }
        qFatal("kind %d has no row", int(kind));
    }
    // Picks digits per position through the balls of the shown play.
    void Pick(int play, const QList<QList<int>> &highestFirst)
    {
        // The dialog keeps the ball rows of both plays in one list: rows 0 to 2 belong to play 0
        // and rows 3 to 7 to play 1. Within a row the index of a ball is its digit.
        const int positions = play == 0 ? 3 : 5;
        const int first = play == 0 ? 0 : 3;
        for (int i = 0; i < positions; ++i)
            for (int digit : highestFirst.at(i))
                QTest::mouseClick(tool.BallRows().at(first + i)->Balls().at(digit), Qt::LeftButton);
    }
};

using Entries = QMap<int, QStringList>;

// One table row: how the input is given, what is done to the dialog, and which entries the engine
// must then hold.
struct Case
{
    // Not owned. It points to a string literal or into the static list kept by Cases().
    const char *name;
    // 0 for three-digit numbers, 1 for five-digit ones; also used directly as the index in the
    // lottery combo box.
    int play;
    int mode; // 0 picked digits, 1 list typed, 2 list loaded from a .txt file
    // Must be filled before the case is run, because rows() calls it unchecked. Some cases start
    // with nullptr and get their action from Combine or an assignment.
    std::function<void(Driver &)> act;
    // Keyed by the INDEX_TYPE value. A kind that is absent here must have no entry at all in the
    // engine, so the map also states what must be empty.
    Entries expected;
};

// Digits for each position, highest position first. These sets span 5 * 5 * 4 = 100 numbers before
// filtering.
const QList<QList<int>> kThreePicks{{1, 2, 3, 5, 8}, {0, 2, 4, 6, 9}, {1, 3, 5, 7}};
// Spans 3 * 2 * 3 * 3 * 3 = 162 numbers before filtering.
const QList<QList<int>> kFivePicks{{0, 3, 7}, {1, 5}, {2, 4, 8}, {0, 6, 9}, {3, 5, 7}};

// Builds a fixed list, the same on each call, with leading zeros kept. The steps share no factor
// with 1000 or 100000, so no number repeats: the short list runs 000, 037, 074 and on to 036 at i
// = 28, the long one reaches 02947 at i = 13.
QString ListText(int play)
{
    QStringList items;
    if (play == 0)
        for (int i = 0; i < 200; ++i)
            items << QStringLiteral("%1").arg(i * 37 % 1000, 3, 10, QLatin1Char('0'));
    else
        for (int i = 0; i < 300; ++i)
            items << QStringLiteral("%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
    return items.join(QLatin1Char(' '));
}

// The three-star setting of each kind, with the entry the Parts give it.
struct KindStep
{
    // The kind under test, the clicks that set it, and the entries the engine must list for it, in
    // that order.
    INDEX_TYPE kind;
    std::function<void(Driver &)> act;
    QStringList entries;
};

// One step for each of the twenty kinds. Cases() picks steps by position, for example [2] for sums
// and [7] for spans, so a new step belongs at the end or those indexes must be changed too.
QList<KindStep> ThreeStarSteps()
{
    return {
        {INDEX_MATCH_FILTER,
         [](Driver &d) {
             d.Match(QStringLiteral("135"), {1, 2});
         },
         {"号码:135 出数:1,2"}},
        {INDEX_SUM_RANGE,
         [](Driver &d) {
             // Choosing the two ends is not yet a condition; the button turns 8 and 15 into the
             // single entry "8-15".
             d.Choose(QStringLiteral("com_Three_Min"), QStringLiteral("8"));
             d.Choose(QStringLiteral("com_Three_Max"), QStringLiteral("15"));
             d.Click(QStringLiteral("btn_AddCon_Three"));
         },
         {"8-15"}},
        {INDEX_SUM,
         [](Driver &d) {
             // These boxes need no add button, and each checked one is an entry of its own, so the
             // engine's text for the kind is "10;12".
             d.Click(QStringLiteral("CB_Three_10"));
             d.Click(QStringLiteral("CB_Three_12"));
         },
         {"10", "12"}},
        {INDEX_POS_KILL,
         [](Driver &d) {
             // The three fields make one entry joined by '*', highest position first. All three
             // are filled, as a kind with only some of them filled is marked and would block the
             // filter.
             d.Type(QStringLiteral("lineEdit"), QStringLiteral("12"));
             d.Type(QStringLiteral("lineEdit_2"), QStringLiteral("0"));
             d.Type(QStringLiteral("lineEdit_3"), QStringLiteral("37"));
         },
         {"12*0*37"}},
        {INDEX_POS_FORMULA,
         [](Driver &d) {
             // Only the comparison and the number are set here. The "百位 加 十位" part of the expected
             // entry comes from the values the other boxes start with, so the step depends on a
             // freshly built or reset panel.
             d.Choose(QStringLiteral("comb_Formula_V"), QStringLiteral("大于"));
             d.Type(QStringLiteral("lE_Formula_2"), QStringLiteral("9"));
             d.Click(QStringLiteral("btnFormulaI"));
         },
         {"百位 加 十位 大于 9"}},
        {INDEX_POS_SIZE,
         [](Driver &d) {
             // The space after "百位" in the expected entry is part of the text; the comparison in
             // rows() is exact and fails without it.
             d.Choose(QStringLiteral("comb_Formula_IV"), QStringLiteral("个位"));
             d.Choose(QStringLiteral("comb_Formula_VI"), QStringLiteral("小于"));
             d.Choose(QStringLiteral("comb_Formula_VII"), QStringLiteral("百位"));
             d.Click(QStringLiteral("btnFormulaII"));
         },
         {"个位 小于 百位 "}},
        {INDEX_SUM_TAIL, [](Driver &d) { d.Click(QStringLiteral("ElimSumNum_cBSum_3")); }, {"3"}},
        {INDEX_SPAN, [](Driver &d) { d.Click(QStringLiteral("ElimSumNum_cBspan_2")); }, {"2"}},
        {INDEX_ODD_EVEN, [](Driver &d) { d.Click(QStringLiteral("Elim_OE_cB_I")); }, {"333"}},
        {INDEX_PRIME_COMPOSITE, [](Driver &d) { d.Click(QStringLiteral("Elim_PA_cB_V")); }, {"555"}},
        {INDEX_BIG_SMALL, [](Driver &d) { d.Click(QStringLiteral("Elim_BM_cB_II")); }, {"111"}},
        {INDEX_ROAD_012, [](Driver &d) { d.Click(QStringLiteral("Elim_012_cB_5")); }, {"012"}},
        {INDEX_CONSECUTIVE, [](Driver &d) { d.Click(QStringLiteral("Combin_cB_4")); }, {"10"}},
        {INDEX_NUM_TYPE, [](Driver &d) { d.Click(QStringLiteral("Combin_cB_0")); }, {"6"}},
        {INDEX_INTERSECTION,
         [](Driver &d) { d.List(QStringLiteral("tE_ThreeMixed"), QStringLiteral("135 246\n")); },
         {"135 246"}},
        {INDEX_KILL_STRAIGHT,
         [](Driver &d) { d.List(QStringLiteral("tE_ThreeStraight"), QStringLiteral("123 205")); },
         {"123 205"}},
        {INDEX_RUBBISH_COMPOUND,
         [](Driver &d) { d.List(QStringLiteral("tE_ThreeRubbishCom"), QStringLiteral("12*03*57")); },
         {"12*03*57"}},
        {INDEX_KILL_TWO,
         [](Driver &d) { d.List(QStringLiteral("tE_ThreeSift"), QStringLiteral("12 30")); },
         {"12 30"}},
        {INDEX_POS_KILL_TWO,
         [](Driver &d) { d.List(QStringLiteral("tE_ThreeFixeSif"), QStringLiteral("1*3 *04")); },
         {"1*3 *04"}},
        {INDEX_AC, [](Driver &d) { d.Click(QStringLiteral("Sumnum_cB_AC2")); }, {"0"}},
    };
}

// Fourteen kinds; the match, position and kill-two kinds have no step here. Cases() refers to
// these by position as well, so the order matters.
QList<KindStep> FiveStarSteps()
{
    return {
        {INDEX_SUM_RANGE,
         [](Driver &d) {
             d.Choose(QStringLiteral("Com_Five_SumI"), QStringLiteral("10"));
             d.Choose(QStringLiteral("Com_Five_SumII"), QStringLiteral("25"));
             d.Click(QStringLiteral("btn_AddCon_Five"));
         },
         {"10-25"}},
        {INDEX_SUM,
         [](Driver &d) {
             d.Click(QStringLiteral("CB_Five_20"));
             d.Click(QStringLiteral("CB_Five_21"));
         },
         {"20", "21"}},
        {INDEX_SUM_TAIL, [](Driver &d) { d.Click(QStringLiteral("ElimSumNum_cBSum_15")); }, {"5"}},
        {INDEX_SPAN, [](Driver &d) { d.Click(QStringLiteral("ElimSumNum_cBspan_18")); }, {"8"}},
        {INDEX_ODD_EVEN,
         [](Driver &d) {
             // The entry holds one code for each position: 奇 gives 3 and 偶 gives 2, hence 奇偶偶奇偶
             // becomes "32232".
             d.FivePattern(QStringLiteral("OE"), {"奇", "偶", "偶", "奇", "偶"});
         },
         {"32232"}},
        {INDEX_PRIME_COMPOSITE,
         [](Driver &d) {
             // Here 质 gives 4 and 合 gives 5, so 合质质合合 becomes "54455".
             d.FivePattern(QStringLiteral("PA"), {"合", "质", "质", "合", "合"});
         },
         {"54455"}},
        {INDEX_BIG_SMALL,
         [](Driver &d) {
             // 大 gives 0 and 小 gives 1, so 大小小大大 becomes "01100".
             d.FivePattern(QStringLiteral("MM"), {"大", "小", "小", "大", "大"});
         },
         {"01100"}},
        {INDEX_ROAD_012,
         [](Driver &d) {
             d.FivePattern(QStringLiteral("012"), {"0", "1", "2", "0", "1"});
         },
         {"01201"}},
        {INDEX_CONSECUTIVE, [](Driver &d) { d.Click(QStringLiteral("Com_Five_3")); }, {"10"}},
        {INDEX_NUM_TYPE, [](Driver &d) { d.Click(QStringLiteral("Com_Five_0")); }, {"6"}},
        {INDEX_INTERSECTION,
         [](Driver &d) { d.List(QStringLiteral("tE_FiveMixed"), QStringLiteral("13579 02468")); },
         {"13579 02468"}},
        {INDEX_KILL_STRAIGHT,
         [](Driver &d) { d.List(QStringLiteral("tE_FiveStraight"), QStringLiteral("03214\n15207")); },
         {"03214\n15207"}},
        {INDEX_RUBBISH_COMPOUND,
         [](Driver &d) { d.List(QStringLiteral("tE_FiveRubbishCom"), QStringLiteral("03*15*248*069*357")); },
         {"03*15*248*069*357"}},
        {INDEX_AC, [](Driver &d) { d.Click(QStringLiteral("CB_Five_AC_5")); }, {"2"}},
    };
}

// Several steps as one action and one set of expected entries.
void Combine(const QList<KindStep> &steps, std::function<void(Driver &)> &act, Entries &expected)
{
    // The steps are captured by value because callers pass a temporary list that is gone before
    // the action runs.
    act = [steps](Driver &d) {
        for (const KindStep &s : steps)
            s.act(d);
    };
    // A kind given twice keeps the entries of its last step only, while the action still runs both
    // steps.
    for (const KindStep &s : steps)
        expected[s.kind] = s.entries;
}

// Builds the 41 rows afresh on each call. rows_data() and rows() both call it and agree on a row
// by index alone, so the order must not vary between calls.
QList<Case> Cases()
{
    QList<Case> out;
    static QList<QByteArray> names; // the row names live as long as the test
    auto name = [](const QByteArray &n) {
        // The pointer handed out leads to the byte array's own heap data, which stays in place
        // when the list grows and moves its elements. Names from earlier calls therefore remain
        // valid.
        names << n;
        return names.last().constData();
    };
    for (int play = 0; play < 2; ++play) {
        const QList<KindStep> steps = play == 0 ? ThreeStarSteps() : FiveStarSteps();
        for (int k = 0; k < steps.size(); ++k) {
            const KindStep &s = steps[k];
            // Picked digits and a list by turns: each kind once per play.
            for (int mode : {k % 2}) {
                // Even positions use picked digits and odd ones the typed list, so the fourth
                // three-star step becomes "three list kind" followed by its kind number.
                Case c{name(QByteArray(play ? "five" : "three") + (mode ? " list kind " : " digits kind ") +
                            QByteArray::number(int(s.kind))),
                       play,
                       mode,
                       s.act,
                       {{s.kind, s.entries}}};
                out << c;
            }
        }
    }
    {
        const QList<KindStep> three = ThreeStarSteps();
        Case several{"three several kinds", 0, 0, nullptr, {}};
        // Sum, span, odd-even and kill-straight: check boxes together with a text edit.
        Combine({three[2], three[7], three[8], three[15]}, several.act, several.expected);
        out << several;
        Case all{"three all twenty kinds", 0, 0, nullptr, {}};
        Combine(three, all.act, all.expected);
        out << all;
        // Reuses the action and entries of the case above, so only the source of the numbers
        // differs.
        Case allList{"three all twenty kinds on a list", 0, 1, all.act, all.expected};
        out << allList;
        Case afterDelete{"three after a row delete", 0, 0, nullptr, {}};
        // Sets sum, span and position kill, deletes the first and the last through the result
        // table, then adds odd-even. Only the untouched span and the later odd-even may remain,
        // which shows that a delete spares its neighbours and that new kinds still work
        // afterwards.
        afterDelete.act = [three](Driver &d) {
            three[2].act(d);
            three[7].act(d);
            three[3].act(d);
            d.DeleteRowOf(INDEX_SUM);
            d.DeleteRowOf(INDEX_POS_KILL);
            three[8].act(d);
        };
        afterDelete.expected = {{INDEX_SPAN, three[7].entries}, {INDEX_ODD_EVEN, three[8].entries}};
        out << afterDelete;
        Case afterReset{"three after a reset", 0, 0, nullptr, {}};
        // rows() has already picked the digits, but the reset comes after that, so they are picked
        // again to match the input given to the comparison engine. The sum set before the reset
        // must be gone, and the match entry must appear once, not twice.
        afterReset.act = [three](Driver &d) {
            three[2].act(d);
            three[0].act(d);
            d.Click(QStringLiteral("btnReset"));
            d.Pick(0, kThreePicks);
            three[7].act(d);
            three[0].act(d);
        };
        afterReset.expected = {{INDEX_SPAN, three[7].entries}, {INDEX_MATCH_FILTER, three[0].entries}};
        out << afterReset;
    }
    {
        const QList<KindStep> five = FiveStarSteps();
        Case several{"five several kinds", 1, 0, nullptr, {}};
        // Sum range, odd-even, number type and kill-straight.
        Combine({five[0], five[4], five[9], five[11]}, several.act, several.expected);
        out << several;
        // The one row in mode 2, and so the one that takes its numbers through the load button.
        Case all{"five every kind, list loaded from a file", 1, 2, nullptr, {}};
        Combine(five, all.act, all.expected);
        out << all;
    }
    return out;
}

} // namespace

// All tests share the one global engine. Each calls Init() before it builds the dialog, so that
// nothing set by an earlier test carries over.
class TestSievoEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Every slot's entry line would flood the test's output.
        QLoggingCategory::setFilterRules(QStringLiteral("sievo.*.debug=false"));
    }

    void rows_data()
    {
        // A row carries only its index; the case itself, with its std::function, is looked up
        // again in rows().
        QTest::addColumn<int>("index");
        const QList<Case> cases = Cases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    // Runs one case: choose the play, give the numbers, set the conditions, check the engine's
    // entries, filter, and compare the preview with a second engine that no dialog has touched.
    void rows()
    {
        QFETCH(int, index);
        const Case c = Cases().at(index);
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        auto startup = std::make_unique<SievoStartup>(engine);
        SelectNumberTool &tool = startup->tool;
        Driver d{tool};

        const QString list = ListText(c.play);
        const QString listFile = dir.filePath(QStringLiteral("list.txt"));
        {
            // The inner scope closes the file, which flushes it, before the dialog reads it.
            QFile f(listFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file has one number to a line with CR LF ends, unlike the single spaces of the
            // typed list, so loading it has to turn line ends into spaces.
            f.write(list.toLatin1().replace(' ', "\r\n"));
        }
        Sievo::FileDialogs dialogs;
        // Stands in for the modal file dialog, which would wait for a user. The save variant
        // returns an empty name, as a cancelled dialog does.
        dialogs.openFileName = [&](QWidget *, const QString &, const QString &) { return listFile; };
        dialogs.saveFileName = [](QWidget *, const QString &, const QString &) { return QString(); };
        tool.SetFileDialogs(dialogs);

        // The play comes before numbers and conditions because changing it clears the conditions.
        d.W<QComboBox>(QStringLiteral("comSelLottery"))->setCurrentIndex(c.play);
        if (c.mode == 0) {
            d.Pick(c.play, c.play == 0 ? kThreePicks : kFivePicks);
        } else {
            d.Click(QStringLiteral("btnBigBottom"));
            if (c.mode == 1)
                d.W<QPlainTextEdit>(QStringLiteral("plainTextEdit"))->setPlainText(list);
            else
                d.Click(QStringLiteral("btnLoadText"));
            // For a loaded file this proves the line ends became single spaces and that nothing
            // was added at the end.
            QCOMPARE(d.W<QPlainTextEdit>(QStringLiteral("plainTextEdit"))->toPlainText(), list);
        }
        c.act(d);

        // Goes through each kind, not just the expected ones: value() yields an empty list for a
        // missing key, so a stray entry elsewhere fails too. Several entries are compared as one
        // text joined by ';'.
        for (int kind = 0; kind < INDEX_TYPE_COUNT; ++kind)
            QVERIFY2(
                engine.GetConditionText(INDEX_TYPE(kind)) == c.expected.value(kind).join(QLatin1Char(';')),
                qPrintable(
                    QStringLiteral("kind %1: %2").arg(kind).arg(engine.GetConditionText(INDEX_TYPE(kind)))));
        QVERIFY(engine.AllConditionsValid());
        // The result area shows one row for each kind, however many entries that kind has.
        QCOMPARE(tool.ResultArea().ShownKinds().size(), c.expected.size());

        d.Click(QStringLiteral("btnColation"));

        FilterEngine oracle;
        oracle.SetPlay(c.play);
        // Typed and loaded lists are the same mode to the engine, so 1 and 2 both become 1.
        oracle.SetMode(c.mode == 0 ? 0 : 1);
        if (c.mode == 0) {
            const auto &picks = c.play == 0 ? kThreePicks : kFivePicks;
            // The picks are stored highest position first while the engine numbers positions from
            // the lowest, so with three positions i = 0 becomes 2 and i = 2 becomes 0.
            for (int i = 0; i < picks.size(); ++i)
                for (int digit : picks.at(i))
                    oracle.AddDigit(picks.size() - 1 - i, digit);
        } else {
            oracle.SetBigBaseText(list);
        }
        // Entries go in by ascending kind, which can differ from the order the dialog's steps
        // used; the results must agree all the same.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            for (const QString &entry : it.value())
                oracle.AddCondition(INDEX_TYPE(it.key()), entry);
        QVERIFY(!oracle.Collate());
        QString expected;
        oracle.GetResult(c.play, expected);
        QVERIFY(!expected.isEmpty() || c.expected.size() > 0);
        QCOMPARE(tool.ResultArea().ResultText(), expected);
        // Each number in the result is followed by one space, so the spaces give the count: "123
        // 456 " holds two.
        const int count = int(std::count(expected.cbegin(), expected.cend(), QLatin1Char(' ')));
        QCOMPARE(tool.ResultArea().ResultCount(), count);
        // The browser shows the text without that final space, hence the trim.
        QCOMPARE(tool.ResultArea().findChild<QTextBrowser *>(QStringLiteral("siftResult_tB"))->toPlainText(),
                 expected.trimmed());
        QCOMPARE(tool.ResultArea().findChild<QLabel *>(QStringLiteral("lab_num"))->text(),
                 QStringLiteral("共 %1注").arg(count));
    }

    // While any kind is marked the filter is refused and the preview stays.
    void markedKindRefusesTheFilter()
    {
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        SievoStartup startup(engine);
        Driver d{startup.tool};
        d.Pick(0, kThreePicks);
        d.Click(QStringLiteral("btnColation"));
        const QString before = startup.tool.ResultArea().ResultText();
        QVERIFY(!before.isEmpty());
        d.Type(QStringLiteral("lineEdit_2"), QStringLiteral("4")); // one field of three: marked
        QString text;
        // The handler is set up before the click because it must read the message and close the
        // dialog while the click is still being handled; the text is compared right after, with no
        // wait.
        WhenShown<Sievo::ErrorDialog>([&](Sievo::ErrorDialog *dialog) {
            text = dialog->findChild<QLabel *>(QStringLiteral("labText"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        d.Click(QStringLiteral("btnColation"));
        QCOMPARE(text, QStringLiteral("过滤条件有误，请检查！"));
        QCOMPARE(startup.tool.ResultArea().ResultText(), before);
    }

    // A play change and a reset leave no entry, mark, row or checked control.
    void playChangeAndResetClearEverything_data()
    {
        QTest::addColumn<bool>("playChange");
        QTest::newRow("play change") << true;
        QTest::newRow("reset") << false;
    }
    void playChangeAndResetClearEverything()
    {
        QFETCH(bool, playChange);
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        SievoStartup startup(engine);
        Driver d{startup.tool};
        // Filling each kind first means a control that the clearing forgets will show up in the
        // checks below.
        for (const KindStep &s : ThreeStarSteps())
            s.act(d);
        d.Type(QStringLiteral("lineEdit_3"), QStringLiteral("9"));     // "37" -> "379"
        d.List(QStringLiteral("tE_ThreeSift"), QStringLiteral("1 2")); // marked
        QVERIFY(!engine.AllConditionsValid());
        // A marked kind keeps its row, so the count is still the full number of kinds.
        QCOMPARE(startup.tool.ResultArea().ShownKinds().size(), INDEX_TYPE_COUNT);
        if (playChange)
            d.W<QComboBox>(QStringLiteral("comSelLottery"))->setCurrentIndex(1);
        else
            d.Click(QStringLiteral("btnReset"));
        for (int kind = 0; kind < INDEX_TYPE_COUNT; ++kind)
            QVERIFY(engine.GetConditionText(INDEX_TYPE(kind)).isEmpty());
        QVERIFY(engine.AllConditionsValid());
        QVERIFY(startup.tool.ResultArea().ShownKinds().isEmpty());
        ConditionSelect &panel = startup.tool.ConditionPanel();
        for (QCheckBox *b : panel.findChildren<QCheckBox *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        // An editable combo box owns a line edit that shows its current item. That text is a
        // choice and not typed input, so those edits are skipped.
        for (QLineEdit *e : panel.findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        for (QPlainTextEdit *e : panel.findChildren<QPlainTextEdit *>())
            QVERIFY(e->toPlainText().isEmpty());
        // Match entries live in a table of their own, which the checks on boxes and edits above do
        // not reach.
        QCOMPARE(panel.findChild<QTableWidget *>(QStringLiteral("MatchFilter_tabWid"))->rowCount(), 0);
        QVERIFY(panel.MatchEntries().isEmpty());
    }

    // ---- Lifetime (meant for the sanitizer build) -----------------------------------------

    void destroyedWithEntriesInEveryKind()
    {
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        auto startup = std::make_unique<SievoStartup>(engine);
        Driver d{startup->tool};
        for (const KindStep &s : ThreeStarSteps())
            s.act(d);
        // With the entry from the steps this makes three match entries, yet they share one row in
        // the result area, so the count of shown kinds does not grow.
        d.Match(QStringLiteral("24"), {0});
        d.Match(QStringLiteral("68"), {3}); // marked
        QCOMPARE(startup->tool.ConditionPanel().MatchEntries().size(), 3);
        QCOMPARE(startup->tool.ResultArea().ShownKinds().size(), INDEX_TYPE_COUNT);
        // Destroys the windows while entries, rows and a mark are all present. The Driver's
        // reference dangles from here on, so only the engine may be used.
        startup.reset();
        QVERIFY(!engine.AllConditionsValid()); // the engine outlives the windows untouched
    }

    void matchRowDeletedByItsOwnButton()
    {
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        SievoStartup startup(engine);
        Driver d{startup.tool};
        d.Match(QStringLiteral("12"), {1});
        auto *table =
            startup.tool.ConditionPanel().findChild<QTableWidget *>(QStringLiteral("MatchFilter_tabWid"));
        // QPointer turns null when the button is destroyed, which lets the test see the moment of
        // deletion.
        QPointer<QPushButton> button =
            table->cellWidget(0, 2)->findChild<QPushButton *>(QStringLiteral("Btn"));
        QTest::mouseClick(button, Qt::LeftButton); // the full press-release path of a real click
        // Deleting the button in its own clicked handler would leave Qt's mouse code running on a
        // destroyed object. The row must go at once, but the button only when the event loop runs
        // again, which QTRY_VERIFY allows.
        QVERIFY(button);                           // not deleted inside its own click
        QCOMPARE(table->rowCount(), 0);
        QTRY_VERIFY(!button);
        QVERIFY(engine.GetConditionText(INDEX_MATCH_FILTER).isEmpty());
    }

    void resultRowDeletedWhileItsEditHoldsText()
    {
        FilterEngine &engine = GlobalFilterEngine();
        engine.Init();
        SievoStartup startup(engine);
        Driver d{startup.tool};
        // The straight list is set first and its row is expected at index 0; the checks after the
        // click confirm which kind was deleted.
        d.List(QStringLiteral("tE_ThreeStraight"), QStringLiteral("123 456"));
        d.List(QStringLiteral("tE_ThreeSift"), QStringLiteral("1"));
        auto *table = startup.tool.ResultArea().findChild<QTableWidget *>(QStringLiteral("ShowSelCon"));
        QPointer<QPushButton> button =
            table->cellWidget(0, 2)->findChild<QPushButton *>(QStringLiteral("Btn"));
        QTest::mouseClick(button, Qt::LeftButton);
        // Deleting the row must also empty the edit it came from, or the panel would show a
        // condition the engine no longer has.
        QVERIFY(d.W<QPlainTextEdit>(QStringLiteral("tE_ThreeStraight"))->toPlainText().isEmpty());
        QVERIFY(engine.GetConditionText(INDEX_KILL_STRAIGHT).isEmpty());
        QCOMPARE(startup.tool.ResultArea().ShownKinds(), QList<INDEX_TYPE>{INDEX_KILL_TWO});
        QTRY_VERIFY(!button);
        // The second row is deleted the same way, to show that the table still works after the
        // first button is gone.
        d.DeleteRowOf(INDEX_KILL_TWO);
        QVERIFY(engine.AllConditionsValid());
        QVERIFY(startup.tool.ResultArea().ShownKinds().isEmpty());
    }
};

// Supplies main() with an application object. The include after it brings in the generated
// meta-object code, needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSievoEndToEnd)
#include "tst_sievoendtoend.moc"
