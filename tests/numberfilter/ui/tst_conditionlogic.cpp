// The condition panel's logic: what each control writes into the engine,
// the marks of unusable input, the rows it publishes to the result area,
// the match-filter table and the reset of each kind's controls. Every case
// starts from a new engine, a new result area and a new panel.

#include "conditionselect.h"
#include "resultshowarea.h"

#include "capturedlog.h"
#include "filterengine.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

// Lets INDEX_TYPE travel inside a QVariant. The data-driven tests need this: addColumn<INDEX_TYPE>
// registers the column, each row stores a kind in it, and QFETCH(INDEX_TYPE, ...) reads it back by
// type.
Q_DECLARE_METATYPE(INDEX_TYPE)

namespace {

// Foreground colours of a row's text cell: red is expected while the engine holds an error mark
// for the kind, grey while its input is usable. The tests compare them exactly, so another shade
// of grey would fail.
const QColor kRowRed(Qt::red);
const QColor kRowGrey(QStringLiteral("#808080"));

// One panel wired to its own result area over its own engine, as the main dialog links them.
struct Panel
{
    // Declaration order matters. The area and the panel take a reference to the engine, so it must
    // be built before them, and being destroyed in reverse order it also outlives both.
    FilterEngine engine;
    ResultShowArea area{engine};
    ConditionSelect panel{engine};

    Panel()
    {
        // The link has to be made in both directions: the panel publishes rows to the area, and a
        // delete click in the area has to reach the panel's controls. The first partner stays
        // null, so the tests run without it.
        panel.SetPartners(nullptr, &area);
        area.SetConditionSelect(&panel);
    }

    // Finds a descendant of the panel by type and object name. A missing widget ends the whole run
    // through qFatal, which is why callers use the result without checking for null. The area's
    // own widgets are not searched here; Rows() does that.
    template <class T> T *W(const QString &name)
    {
        T *w = panel.findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    QCheckBox *Box(const QString &name) { return W<QCheckBox>(name); }
    QComboBox *Combo(const QString &name) { return W<QComboBox>(name); }
    QLineEdit *Field(const QString &name) { return W<QLineEdit>(name); }
    QPlainTextEdit *Edit(const QString &name) { return W<QPlainTextEdit>(name); }
    QPushButton *Button(const QString &name) { return W<QPushButton>(name); }
    QTableWidget *Rows() { return area.findChild<QTableWidget *>(QStringLiteral("ShowSelCon")); }
    QTableWidget *MatchTable() { return W<QTableWidget>(QStringLiteral("MatchFilter_tabWid")); }

    // Finds a kind's row by comparing the first column with the engine's name for the kind. It
    // returns -1 when the kind has no row. The search is repeated on each call because rows come
    // and go, so an index from before an insertion or deletion must not be reused.
    int RowOf(INDEX_TYPE kind)
    {
        QTableWidget *t = Rows();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == engine.GetIndexName(kind))
                return r;
        return -1;
    }
    bool HasRow(INDEX_TYPE kind) { return RowOf(kind) >= 0; }
    // Gives an empty string when the kind has no row, so a comparison with an empty text also
    // covers "nothing was published". Use HasRow to tell a missing row from a blank one.
    QString RowText(INDEX_TYPE kind)
    {
        const int r = RowOf(kind);
        return r < 0 ? QString() : Rows()->item(r, 1)->text();
    }
    // A missing row gives an invalid QColor, which equals neither kRowRed nor kRowGrey, so a
    // colour check also fails when the row is absent.
    QColor RowColour(INDEX_TYPE kind)
    {
        const int r = RowOf(kind);
        return r < 0 ? QColor() : Rows()->item(r, 1)->foreground().color();
    }
    void DeleteRowOf(INDEX_TYPE kind)
    {
        const int r = RowOf(kind);
        // QVERIFY2 returns only from this helper. The failure is recorded, but the calling test
        // runs on to its next line.
        QVERIFY2(r >= 0, "the kind has no row");
        Rows()->cellWidget(r, 2)->findChild<QPushButton *>(QStringLiteral("Btn"))->click();
        // deleteLater() takes effect only when deferred-delete events are handled, and no event
        // loop runs between the lines of a test. Sending them here destroys the removed row's
        // widgets before the caller looks at the result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Selects an item by its text, as a user choosing from the drop-down list.
    void Choose(const QString &combo, const QString &text)
    {
        QComboBox *box = Combo(combo);
        const int index = box->findText(text);
        if (index < 0)
            qFatal("%s has no item %s", qPrintable(combo), qPrintable(text));
        // setCurrentIndex signals a change only if the index differs, so choosing the item that is
        // already current triggers nothing in the panel.
        box->setCurrentIndex(index);
    }
    // Sends one key at a time, so the panel reacts after every character: typing "12" passes
    // through "1" first. The text goes in at the cursor and nothing is cleared beforehand, so a
    // second call normally extends what the field holds.
    void Type(const QString &field, const QString &text) { QTest::keyClicks(Field(field), text); }

    void AddMatch(const QString &digits, const QList<int> &counts)
    {
        // The inputs must start empty. Type would otherwise add to digits left from an earlier
        // call, and click() toggles, so a count box still checked would be switched off instead of
        // on.
        ResetMatchInputs();
        Type(QStringLiteral("MatchFilter_le_text"), digits);
        for (int c : counts)
            Box(QStringLiteral("MatchFilter_cB_%1").arg(c))->click();
        Button(QStringLiteral("MatchFilter_Btn_Add"))->click();
    }
    void ResetMatchInputs()
    {
        Field(QStringLiteral("MatchFilter_le_text"))->clear();
        // setChecked(false) is safe to repeat on a box that is already off, whereas click() would
        // turn it on.
        for (int c = 0; c < 4; ++c)
            Box(QStringLiteral("MatchFilter_cB_%1").arg(c))->setChecked(false);
    }
    QPushButton *MatchDelete(int row)
    {
        QWidget *cell = MatchTable()->cellWidget(row, 2);
        // Returns null for a row without a cell widget, for instance an index past the end, so a
        // caller can verify the button before clicking it.
        return cell ? cell->findChild<QPushButton *>(QStringLiteral("Btn")) : nullptr;
    }
};

// The words of the codes, written out here: 大 小 偶 奇 质 合 豹子 组三 组六 不连 二连 三连 四连 五连.
QString Words(const QString &entry)
{
    // The position in this list is the code itself, so the order must not change: 0 is 大, 6 is 豹子,
    // 13 is 五连.
    static const QStringList words{"大",   "小",   "偶",   "奇",   "质",   "合",   "豹子",
                                   "组三", "组六", "不连", "二连", "三连", "四连", "五连"};
    // An entry of one or two characters is a single code, so "10" gives item 10, 二连. From three
    // characters on, each digit is a code of its own, so "001" gives 大大小. The two forms cannot
    // clash, because codes end at 13 and patterns have at least three digits.
    if (entry.size() < 3)
        return words.at(entry.toInt());
    QString out;
    for (QChar c : entry)
        out += words.at(c.digitValue());
    return out;
}

// Object name, caption and every control of a kind's reset (expanded to widgets below).
QStringList ControlsOfKind(ConditionSelect &panel, INDEX_TYPE kind)
{
    // Collects the names of all check boxes below the given containers, at any depth. The list
    // therefore follows the form: a box added to a container is covered by the reset test without
    // a change here.
    auto boxesUnder = [&panel](std::initializer_list<const char *> containers) {
        QStringList out;
        for (const char *c : containers)
            for (QCheckBox *b : panel.findChild<QWidget *>(c)->findChildren<QCheckBox *>())
                out << b->objectName();
        return out;
    };
    // Builds the five combo names of a five-star row, for example Com_Five_OE_I. The suffixes jump
    // from III to V; there is no IV, and the tests and SetKind use the same names.
    auto fiveRow = [](const char *stem) {
        QStringList out;
        for (const char *s : {"I", "II", "III", "V", "VI"})
            out << QStringLiteral("Com_Five_%1_%2").arg(QLatin1String(stem), QLatin1String(s));
        return out;
    };
    switch (kind) {
    case INDEX_MATCH_FILTER:
        return {"MatchFilter_cB_0", "MatchFilter_cB_1",    "MatchFilter_cB_2",
                "MatchFilter_cB_3", "MatchFilter_le_text", "MatchFilter_tabWid"};
    case INDEX_SUM_RANGE:
        return {"com_Three_Min", "com_Three_Max", "Com_Five_SumI", "Com_Five_SumII"};
    case INDEX_SUM:
        return boxesUnder({"IndependentModelPage", "IndependentModelPage_I"});
    case INDEX_POS_KILL:
        return {"lineEdit", "lineEdit_2", "lineEdit_3"};
    case INDEX_POS_FORMULA:
        return {"comb_Formula_I", "comb_Formula_II", "comb_Formula_III", "comb_Formula_V", "lE_Formula_2"};
    case INDEX_POS_SIZE:
        return {"comb_Formula_IV", "comb_Formula_VI", "comb_Formula_VII"};
    case INDEX_SUM_TAIL:
        return boxesUnder({"hThreeSumNum", "hFiveSumNum"});
    case INDEX_SPAN:
        return boxesUnder({"hThreeSpan", "hFiveSpan"});
    // The container names run crosswise here: odd/even takes its boxes from hPA and
    // prime/composite from hOE, while the combo stems OE and PA do match their kinds. Making the
    // names look consistent would point each kind at the other's boxes.
    case INDEX_ODD_EVEN:
        return boxesUnder({"hPA"}) + fiveRow("OE");
    case INDEX_PRIME_COMPOSITE:
        return boxesUnder({"hOE"}) + fiveRow("PA");
    case INDEX_BIG_SMALL:
        return boxesUnder({"hMM"}) + fiveRow("MM");
    case INDEX_ROAD_012:
        return boxesUnder({"g012"}) + fiveRow("012");
    // Two name groups are shared between kinds. Combin_cB_3 to 5 and Com_Five_2 to 6 belong to
    // this kind, while Combin_cB_0 to 2 and Com_Five_0 belong to INDEX_NUM_TYPE, so a reset must
    // not go by the name's prefix alone.
    case INDEX_CONSECUTIVE:
        return {"Combin_cB_3", "Combin_cB_4", "Combin_cB_5", "Com_Five_2",
                "Com_Five_3",  "Com_Five_4",  "Com_Five_5",  "Com_Five_6"};
    case INDEX_NUM_TYPE:
        return {"Combin_cB_0", "Combin_cB_1", "Combin_cB_2", "Com_Five_0"};
    case INDEX_INTERSECTION:
        return {"tE_ThreeMixed", "tE_FiveMixed"};
    case INDEX_KILL_STRAIGHT:
        return {"tE_ThreeStraight", "tE_FiveStraight"};
    case INDEX_RUBBISH_COMPOUND:
        return {"tE_ThreeRubbishCom", "tE_FiveRubbishCom"};
    case INDEX_KILL_TWO:
        return {"tE_ThreeSift"};
    case INDEX_POS_KILL_TWO:
        return {"tE_ThreeFixeSif"};
    case INDEX_AC:
        return boxesUnder({"hThreeAC", "hFiveAC"});
    }
    // A kind without a case gets an empty list. The resets test then finds none of its controls
    // changed and fails, so a new kind cannot be forgotten here unnoticed.
    return {};
}

// What a user sees of every control: check marks, texts, choices, the match rows and the value colour.
QMap<QString, QString> Snapshot(ConditionSelect &panel)
{
    // Entries are keyed by object name, so two snapshots of one panel can be compared control by
    // control. This works only while the names are unique; controls with the same name would
    // overwrite each other.
    QMap<QString, QString> s;
    for (QCheckBox *b : panel.findChildren<QCheckBox *>())
        s[b->objectName()] = b->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // An editable combo box has an inner line edit, which is skipped because the combo is recorded
    // below. For the real fields the style sheet is kept beside the text, since the red or white
    // background of the formula value is part of what a reset has to restore.
    for (QLineEdit *e : panel.findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(e->parentWidget()))
            s[e->objectName()] = e->text() + QLatin1Char('|') + e->styleSheet();
    for (QPlainTextEdit *e : panel.findChildren<QPlainTextEdit *>())
        s[e->objectName()] = e->toPlainText();
    // The item count is recorded as well as the index, because a lower sum bound changes the
    // length of the upper bound's list. A reset that put back only the index would leave a
    // shortened list, and the count shows it.
    for (QComboBox *c : panel.findChildren<QComboBox *>())
        s[c->objectName()] = QStringLiteral("%1/%2").arg(c->currentIndex()).arg(c->count());
    // Only the number of match rows is recorded, not their contents. The resets test therefore
    // checks the entries and the button map separately for this kind.
    auto *table = panel.findChild<QTableWidget *>(QStringLiteral("MatchFilter_tabWid"));
    s[table->objectName()] = QString::number(table->rowCount());
    return s;
}

// Sets the controls of one kind through the user's paths: every kind then holds entries and has a row.
void SetKind(Panel &p, INDEX_TYPE kind)
{
    // The resets test calls this once for every kind on the same panel, so the cases must not
    // disturb each other. Each one has to change at least one control listed in ControlsOfKind for
    // its kind and leave a row in the result area.
    switch (kind) {
    case INDEX_MATCH_FILTER:
        p.AddMatch(QStringLiteral("135"), {1, 2});
        // Typed after the entry was added and never added itself. It leaves text in the field and
        // a checked count box, so a reset has to clear the inputs as well as the table.
        p.Type(QStringLiteral("MatchFilter_le_text"), QStringLiteral("7"));
        p.Box(QStringLiteral("MatchFilter_cB_3"))->setChecked(true);
        break;
    case INDEX_SUM_RANGE:
        // The lower bound goes first because choosing it refills the upper list, as sumRanges
        // shows. An upper bound picked earlier could be lost. The two buttons then add 5-9 and
        // 3-40 to the same kind.
        p.Choose(QStringLiteral("com_Three_Min"), QStringLiteral("5"));
        p.Choose(QStringLiteral("com_Three_Max"), QStringLiteral("9"));
        p.Button(QStringLiteral("btn_AddCon_Three"))->click();
        p.Choose(QStringLiteral("Com_Five_SumI"), QStringLiteral("3"));
        p.Choose(QStringLiteral("Com_Five_SumII"), QStringLiteral("40"));
        p.Button(QStringLiteral("btn_AddCon_Five"))->click();
        break;
    case INDEX_SUM:
        p.Box(QStringLiteral("CB_Three_3"))->click();
        p.Box(QStringLiteral("CB_Five_30"))->click();
        break;
    case INDEX_POS_KILL:
        // All three fields are filled because a partly filled set is marked as an error. The
        // finished entry is 1*23*4.
        p.Type(QStringLiteral("lineEdit"), QStringLiteral("1"));
        p.Type(QStringLiteral("lineEdit_2"), QStringLiteral("23"));
        p.Type(QStringLiteral("lineEdit_3"), QStringLiteral("4"));
        break;
    case INDEX_POS_FORMULA:
        // Moving the first position to 个位 keeps it different from the second, and 12 is within the
        // limit of 81 for 乘, so the button accepts the formula. The digit typed afterwards changes
        // the field but not the stored entry.
        p.Choose(QStringLiteral("comb_Formula_I"), QStringLiteral("个位"));
        p.Choose(QStringLiteral("comb_Formula_II"), QStringLiteral("乘"));
        p.Choose(QStringLiteral("comb_Formula_V"), QStringLiteral("大于"));
        p.Type(QStringLiteral("lE_Formula_2"), QStringLiteral("12"));
        p.Button(QStringLiteral("btnFormulaI"))->click();
        p.Type(QStringLiteral("lE_Formula_2"), QStringLiteral("9")); // 129: red
        break;
    case INDEX_POS_SIZE:
        // The first position is moved to 个位 before the second becomes 百位. Two equal positions
        // would be refused and the kind would get no row.
        p.Choose(QStringLiteral("comb_Formula_IV"), QStringLiteral("个位"));
        p.Choose(QStringLiteral("comb_Formula_VI"), QStringLiteral("小于"));
        p.Choose(QStringLiteral("comb_Formula_VII"), QStringLiteral("百位"));
        p.Button(QStringLiteral("btnFormulaII"))->click();
        break;
    case INDEX_SUM_TAIL:
        p.Box(QStringLiteral("ElimSumNum_cBSum_4"))->click();
        p.Box(QStringLiteral("ElimSumNum_cBSum_15"))->click();
        break;
    case INDEX_SPAN:
        p.Box(QStringLiteral("ElimSumNum_cBspan_2"))->click();
        p.Box(QStringLiteral("ElimSumNum_cBspan_19"))->click();
        break;
    case INDEX_ODD_EVEN:
    case INDEX_PRIME_COMPOSITE:
    case INDEX_BIG_SMALL:
    case INDEX_ROAD_012: {
        // One body serves four kinds that differ only in widget names. Big/small mixes two
        // spellings: its three-star boxes are named BM, while its combos and button use MM. Each
        // kind ends up with one three-digit and one five-digit entry.
        const char *box = kind == INDEX_ODD_EVEN          ? "Elim_OE_cB_III"
                          : kind == INDEX_PRIME_COMPOSITE ? "Elim_PA_cB_II"
                          : kind == INDEX_BIG_SMALL       ? "Elim_BM_cB_VI"
                                                          : "Elim_012_cB_14";
        const char *stem = kind == INDEX_ODD_EVEN          ? "OE"
                           : kind == INDEX_PRIME_COMPOSITE ? "PA"
                           : kind == INDEX_BIG_SMALL       ? "MM"
                                                           : "012";
        const char *button = kind == INDEX_ODD_EVEN          ? "btnFiveOE"
                             : kind == INDEX_PRIME_COMPOSITE ? "btnFivePA"
                             : kind == INDEX_BIG_SMALL       ? "btnFiveMM"
                                                             : "btnFive012";
        p.Box(QLatin1String(box))->click();
        // Two of the five combos move to their second item and the others keep their initial
        // choice. Using indexes instead of texts lets the same lines serve all four kinds.
        p.Combo(QStringLiteral("Com_Five_%1_II").arg(QLatin1String(stem)))->setCurrentIndex(1);
        p.Combo(QStringLiteral("Com_Five_%1_VI").arg(QLatin1String(stem)))->setCurrentIndex(1);
        p.Button(QLatin1String(button))->click();
        break;
    }
    case INDEX_CONSECUTIVE:
        // The two boxes stand for different codes, 10 and 12, so the kind holds two entries. A
        // three-star and a five-star box with the same code would share one entry.
        p.Box(QStringLiteral("Combin_cB_4"))->click();
        p.Box(QStringLiteral("Com_Five_5"))->click();
        break;
    case INDEX_NUM_TYPE:
        p.Box(QStringLiteral("Combin_cB_1"))->click();
        p.Box(QStringLiteral("Com_Five_0"))->click();
        break;
    case INDEX_INTERSECTION:
        p.Edit(QStringLiteral("tE_ThreeMixed"))->setPlainText(QStringLiteral("123 456"));
        p.Edit(QStringLiteral("tE_FiveMixed"))->setPlainText(QStringLiteral("12345"));
        break;
    case INDEX_KILL_STRAIGHT:
        // Both edits feed the same kind. The three-star text goes in last and ends with the item
        // "4", which is too short, so this kind is reset from a state with unusable input.
        p.Edit(QStringLiteral("tE_FiveStraight"))->setPlainText(QStringLiteral("12345"));
        p.Edit(QStringLiteral("tE_ThreeStraight"))->setPlainText(QStringLiteral("123 4"));
        break;
    case INDEX_RUBBISH_COMPOUND:
        p.Edit(QStringLiteral("tE_FiveRubbishCom"))->setPlainText(QStringLiteral("1*2*3*4*5"));
        p.Edit(QStringLiteral("tE_ThreeRubbishCom"))->setPlainText(QStringLiteral("12*3*45"));
        break;
    case INDEX_KILL_TWO:
        p.Edit(QStringLiteral("tE_ThreeSift"))->setPlainText(QStringLiteral("12 3"));
        break;
    case INDEX_POS_KILL_TWO:
        p.Edit(QStringLiteral("tE_ThreeFixeSif"))->setPlainText(QStringLiteral("1*3"));
        break;
    case INDEX_AC:
        p.Box(QStringLiteral("Sumnum_cB_AC1"))->click();
        p.Box(QStringLiteral("CB_Five_AC_0"))->click();
        break;
    }
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestConditionLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CapturedLog::Install();
        // Every slot's entry line would flood the test's output.
        QLoggingCategory::setFilterRules(QStringLiteral("sievo.*.debug=false"));
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs before each test function and again before each data row, so a check of the captured
    // text sees only messages from its own case.
    void init() { CapturedLog::Clear(); }

    // ---- Pattern and type boxes ----------------------------------------------------

    void patternBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<INDEX_TYPE>("kind");
        QTest::addColumn<QString>("entry");
        // Each digit of a pattern is a code from the Words list: 0 and 1 for 大 and 小, 2 and 3 for
        // 偶 and 奇, 4 and 5 for 质 and 合. The Roman suffixes do not count the patterns up, so
        // Elim_BM_cB_III is 011 and IV is 001; take the pairs from this table. Some three-star and
        // five-star boxes share a code, for example Combin_cB_3 and Com_Five_2 with 9.
        const struct
        {
            const char *box;
            INDEX_TYPE kind;
            const char *entry;
        } rows[] = {
            {"Elim_BM_cB_I", INDEX_BIG_SMALL, "000"},
            {"Elim_BM_cB_II", INDEX_BIG_SMALL, "111"},
            {"Elim_BM_cB_III", INDEX_BIG_SMALL, "011"},
            {"Elim_BM_cB_IV", INDEX_BIG_SMALL, "001"},
            {"Elim_BM_cB_V", INDEX_BIG_SMALL, "100"},
            {"Elim_BM_cB_VI", INDEX_BIG_SMALL, "110"},
            {"Elim_BM_cB_VII", INDEX_BIG_SMALL, "010"},
            {"Elim_BM_cB_VIII", INDEX_BIG_SMALL, "101"},
            {"Elim_OE_cB_I", INDEX_ODD_EVEN, "333"},
            {"Elim_OE_cB_II", INDEX_ODD_EVEN, "332"},
            {"Elim_OE_cB_III", INDEX_ODD_EVEN, "323"},
            {"Elim_OE_cB_IV", INDEX_ODD_EVEN, "222"},
            {"Elim_OE_cB_V", INDEX_ODD_EVEN, "322"},
            {"Elim_OE_cB_VI", INDEX_ODD_EVEN, "223"},
            {"Elim_OE_cB_VII", INDEX_ODD_EVEN, "232"},
            {"Elim_OE_cB_VIII", INDEX_ODD_EVEN, "233"},
            {"Elim_PA_cB_I", INDEX_PRIME_COMPOSITE, "444"},
            {"Elim_PA_cB_II", INDEX_PRIME_COMPOSITE, "445"},
            {"Elim_PA_cB_III", INDEX_PRIME_COMPOSITE, "455"},
            {"Elim_PA_cB_IV", INDEX_PRIME_COMPOSITE, "554"},
            {"Elim_PA_cB_V", INDEX_PRIME_COMPOSITE, "555"},
            {"Elim_PA_cB_VI", INDEX_PRIME_COMPOSITE, "544"},
            {"Elim_PA_cB_VII", INDEX_PRIME_COMPOSITE, "545"},
            {"Elim_PA_cB_VIII", INDEX_PRIME_COMPOSITE, "454"},
            {"Combin_cB_0", INDEX_NUM_TYPE, "6"},
            {"Combin_cB_1", INDEX_NUM_TYPE, "7"},
            {"Combin_cB_2", INDEX_NUM_TYPE, "8"},
            {"Combin_cB_3", INDEX_CONSECUTIVE, "9"},
            {"Combin_cB_4", INDEX_CONSECUTIVE, "10"},
            {"Combin_cB_5", INDEX_CONSECUTIVE, "11"},
            {"Com_Five_0", INDEX_NUM_TYPE, "6"},
            {"Com_Five_2", INDEX_CONSECUTIVE, "9"},
            {"Com_Five_3", INDEX_CONSECUTIVE, "10"},
            {"Com_Five_4", INDEX_CONSECUTIVE, "11"},
            {"Com_Five_5", INDEX_CONSECUTIVE, "12"},
            {"Com_Five_6", INDEX_CONSECUTIVE, "13"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.box) << QString::fromLatin1(r.box) << r.kind << QString::fromLatin1(r.entry);
    }
    void patternBoxes()
    {
        QFETCH(QString, box);
        QFETCH(INDEX_TYPE, kind);
        QFETCH(QString, entry);
        Panel p;
        QCheckBox *b = p.Box(box);
        // The caption must equal the translated entry exactly, which ties the box's label, the
        // code stored in the engine and the words in the row to one another.
        QCOMPARE(b->text(), Words(entry));
        b->click();
        QCOMPARE(p.engine.GetConditionText(kind), entry);
        QCOMPARE(p.RowText(kind), Words(entry));
        QCOMPARE(p.RowColour(kind), kRowGrey);
        QVERIFY(p.engine.AllConditionsValid());
        b->click(); // twice: the engine as before, the row gone again
        QVERIFY(p.engine.GetConditionText(kind).isEmpty());
        QVERIFY(!p.HasRow(kind));
        // No kind at all may be shown, so this also catches a row that the click left under some
        // other kind.
        QCOMPARE(p.area.ShownKinds().size(), 0);
    }

    void patternSequences()
    {
        Panel p;
        p.Box(QStringLiteral("Elim_BM_cB_IV"))->click();
        p.Box(QStringLiteral("Elim_BM_cB_I"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_BIG_SMALL), QStringLiteral("001;000"));
        QCOMPARE(p.RowText(INDEX_BIG_SMALL), QStringLiteral("大大小,大大大"));
        p.Box(QStringLiteral("Elim_BM_cB_IV"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_BIG_SMALL), QStringLiteral("000"));
        QCOMPARE(p.RowText(INDEX_BIG_SMALL), QStringLiteral("大大大"));
        p.Box(QStringLiteral("Elim_BM_cB_I"))->click();
        QVERIFY(!p.HasRow(INDEX_BIG_SMALL));

        // The same order rule for single codes: code 10 is clicked before 9, so the row reads 二连
        // first.
        p.Box(QStringLiteral("Combin_cB_4"))->click();
        p.Box(QStringLiteral("Combin_cB_3"))->click();
        QCOMPARE(p.RowText(INDEX_CONSECUTIVE), QStringLiteral("二连,不连"));
        p.Box(QStringLiteral("Com_Five_0"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_NUM_TYPE), QStringLiteral("6"));
        QCOMPARE(p.RowText(INDEX_NUM_TYPE), QStringLiteral("豹子"));
        p.Box(QStringLiteral("Combin_cB_0"))->click(); // the three-star box adds the same entry once
        QCOMPARE(p.engine.GetConditionText(INDEX_NUM_TYPE), QStringLiteral("6"));
    }

    // ---- Value boxes, 012 boxes, ranges, five-star buttons --------------------------------

    void valueBoxes()
    {
        Panel p;
        p.Box(QStringLiteral("CB_Three_3"))->click();
        p.Box(QStringLiteral("CB_Three_12"))->click();
        // Plain values are shown as the engine stores them, joined with a semicolon, and not
        // translated into words as the pattern kinds are.
        QCOMPARE(p.RowText(INDEX_SUM), QStringLiteral("3;12"));
        // The number in a box's name is not always its value: Sumnum_cB_AC1 stores -1,
        // CB_Five_AC_0 stores -3, and ElimSumNum_cBspan_18 below stores 8.
        p.Box(QStringLiteral("Sumnum_cB_AC1"))->click();
        p.Box(QStringLiteral("CB_Five_AC_0"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_AC), QStringLiteral("-1;-3"));
        QCOMPARE(p.RowText(INDEX_AC), QStringLiteral("-1;-3"));
        p.Box(QStringLiteral("ElimSumNum_cBSum_7"))->click();
        p.Box(QStringLiteral("ElimSumNum_cBspan_18"))->click();
        QCOMPARE(p.RowText(INDEX_SUM_TAIL), QStringLiteral("7"));
        QCOMPARE(p.RowText(INDEX_SPAN), QStringLiteral("8"));
        p.Box(QStringLiteral("CB_Three_3"))->click();
        QCOMPARE(p.RowText(INDEX_SUM), QStringLiteral("12"));
        QVERIFY(p.engine.AllConditionsValid());
    }

    void road012Boxes()
    {
        Panel p;
        QList<QCheckBox *> boxes = p.W<QWidget>(QStringLiteral("g012"))->findChildren<QCheckBox *>();
        // Three digits with the values 0, 1 and 2 give 3 x 3 x 3 = 27 patterns, one box each.
        QCOMPARE(boxes.size(), 27);
        QStringList expected;
        for (QCheckBox *b : boxes) {
            // The expected entry is read from the caption, trimmed because a caption may carry a
            // blank. Checking the engine after every click shows that each box adds exactly its
            // own digits at the end of the list.
            const QString digits = b->text().trimmed();
            QCOMPARE(digits.size(), 3);
            b->click();
            expected << digits;
            QCOMPARE(p.engine.GetConditionText(INDEX_ROAD_012), expected.join(QLatin1Char(';')));
        }
        QCOMPARE(p.RowText(INDEX_ROAD_012), expected.join(QLatin1Char(';')));
        for (QCheckBox *b : boxes)
            b->click();
        QVERIFY(!p.HasRow(INDEX_ROAD_012));

        // This caption ends in a blank, and the stored entry must not. The second click has to
        // trim in the same way as the first, or it would look for "122 " and leave 122 in the
        // engine.
        QCheckBox *trailing = p.Box(QStringLiteral("Elim_012_cB_17"));
        QCOMPARE(trailing->text(), QStringLiteral("122 "));
        trailing->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_ROAD_012), QStringLiteral("122"));
        trailing->click();
        QVERIFY(p.engine.GetConditionText(INDEX_ROAD_012).isEmpty());
    }

    void sumRanges()
    {
        Panel p;
        // Choosing 5 refills the upper list with 5 to 27, which is 27 - 5 + 1 = 23 items, and
        // selects the first. An upper bound below the lower one therefore cannot be picked, and a
        // range of a single value, 5-5, is allowed.
        p.Choose(QStringLiteral("com_Three_Min"), QStringLiteral("5"));
        QComboBox *upper = p.Combo(QStringLiteral("com_Three_Max"));
        QCOMPARE(upper->count(), 23);
        QCOMPARE(upper->itemText(0), QStringLiteral("5"));
        QCOMPARE(upper->itemText(22), QStringLiteral("27"));
        QCOMPARE(upper->currentText(), QStringLiteral("5"));
        p.Button(QStringLiteral("btn_AddCon_Three"))->click();
        // The second click offers the same range again, and the engine still holds it only once.
        p.Button(QStringLiteral("btn_AddCon_Three"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_SUM_RANGE), QStringLiteral("5-5"));
        // Five-star ranges go into the same kind as three-star ones, appended after them.
        p.Choose(QStringLiteral("Com_Five_SumI"), QStringLiteral("3"));
        p.Choose(QStringLiteral("Com_Five_SumII"), QStringLiteral("40"));
        p.Button(QStringLiteral("btn_AddCon_Five"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_SUM_RANGE), QStringLiteral("5-5;3-40"));
        QCOMPARE(p.RowText(INDEX_SUM_RANGE), QStringLiteral("5-5;3-40"));
    }

    void fiveStarButtons_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<INDEX_TYPE>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("row");
        // The expected entry is the choices turned into codes position by position: 大小小大大 becomes
        // 01100, and 合质质合合 becomes 54455. For 012 the choices are already the digits, so the entry
        // and the row are the same text.
        QTest::newRow("big/small") << "MM" << QStringList{"大", "小", "小", "大", "大"} << INDEX_BIG_SMALL
                                   << "01100" << QStringLiteral("大小小大大");
        QTest::newRow("odd/even") << "OE" << QStringList{"奇", "偶", "偶", "奇", "偶"} << INDEX_ODD_EVEN
                                  << "32232" << QStringLiteral("奇偶偶奇偶");
        QTest::newRow("prime/composite") << "PA" << QStringList{"合", "质", "质", "合", "合"}
                                         << INDEX_PRIME_COMPOSITE << "54455" << QStringLiteral("合质质合合");
        QTest::newRow("012 raw") << "012" << QStringList{"0", "1", "2", "0", "1"} << INDEX_ROAD_012 << "01201"
                                 << "01201";
    }
    void fiveStarButtons()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, choices);
        QFETCH(INDEX_TYPE, kind);
        QFETCH(QString, entry);
        QFETCH(QString, row);
        Panel p;
        const char *const suffixes[] = {"I", "II", "III", "V", "VI"};
        // The i-th choice goes to the i-th suffix, which fixes the digit order of the entry. Every
        // combo is set, so the result does not depend on the initial choices.
        for (int i = 0; i < 5; ++i)
            p.Choose(QStringLiteral("Com_Five_%1_%2").arg(stem, QLatin1String(suffixes[i])), choices.at(i));
        const QString button =
            stem == QLatin1String("012") ? QStringLiteral("btnFive012") : QStringLiteral("btnFive") + stem;
        p.Button(button)->click();
        p.Button(button)->click(); // twice: one entry, and the button never removes
        QCOMPARE(p.engine.GetConditionText(kind), entry);
        QCOMPARE(p.RowText(kind), row);
    }

    // ---- Positional kill ------------------------------------------------------------

    void positionalKill()
    {
        Panel p;
        // The three fields are joined with stars, an empty one leaving an empty group, so a lone
        // first digit gives 1**. The incomplete entry is still stored and shown, only marked in
        // red, and the mark stays until all three fields hold something.
        p.Type(QStringLiteral("lineEdit"), QStringLiteral("1"));
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_KILL), QStringLiteral("1**"));
        QCOMPARE(p.RowText(INDEX_POS_KILL), QStringLiteral("1**"));
        QCOMPARE(p.RowColour(INDEX_POS_KILL), kRowRed);
        QVERIFY(p.engine.HasErrorKind(INDEX_POS_KILL));
        p.Type(QStringLiteral("lineEdit_2"), QStringLiteral("3"));
        QVERIFY(p.engine.HasErrorKind(INDEX_POS_KILL));
        p.Type(QStringLiteral("lineEdit_3"), QStringLiteral("57"));
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_KILL), QStringLiteral("1*3*57"));
        QCOMPARE(p.RowText(INDEX_POS_KILL), QStringLiteral("1*3*57"));
        QCOMPARE(p.RowColour(INDEX_POS_KILL), kRowGrey);
        QVERIFY(!p.engine.HasErrorKind(INDEX_POS_KILL));

        // Clearing every field by hand: no mark, the empty entry, no row.
        for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3"}) {
            QLineEdit *f = p.Field(QLatin1String(name));
            f->setFocus();
            // The cursor must stand behind the last digit, because Backspace removes only what is
            // before it; otherwise the loop below would never see the field become empty. The
            // fields pass through partly filled states on the way, so the checks after the loop
            // also show that the mark is taken away again.
            f->end(false);
            while (!f->text().isEmpty())
                QTest::keyClick(f, Qt::Key_Backspace);
        }
        QVERIFY(!p.HasRow(INDEX_POS_KILL));
        QVERIFY(!p.engine.HasErrorKind(INDEX_POS_KILL));
        QVERIFY(p.engine.GetConditionText(INDEX_POS_KILL).isEmpty());
        QVERIFY(p.engine.AllConditionsValid());

        // One field left empty of two: marked again.
        p.Type(QStringLiteral("lineEdit_3"), QStringLiteral("9"));
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_KILL), QStringLiteral("**9"));
        QVERIFY(p.engine.HasErrorKind(INDEX_POS_KILL));
    }

    // A digit field never holds a repeat: the whole edit that would leave one is taken back.
    void repeatedDigitTakenBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        for (const char *f : {"lineEdit", "lineEdit_2", "lineEdit_3", "MatchFilter_le_text"}) {
            // Four fields times three ways of entering the repeat gives twelve rows. The match
            // filter's digit field follows the same rule as the three positional ones.
            for (const char *how : {"end", "front", "paste"})
                QTest::addRow("%s %s", f, how) << QString::fromLatin1(f) << QString::fromLatin1(how);
        }
    }
    void repeatedDigitTakenBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        Panel p;
        QLineEdit *f = p.Field(field);
        p.Type(field, QStringLiteral("15"));
        // For the positional fields this is the entry built from 15. The match field writes
        // nothing to the engine before its add button is clicked, so there the text is empty both
        // before and after.
        const QString entryBefore = p.engine.GetConditionText(INDEX_POS_KILL);
        // Typing 1 at the end would give 151, and typing 5 at the front would give 515. The rule
        // has to hold wherever the cursor stands, not only for appended digits.
        if (how == QLatin1String("end")) {
            QTest::keyClicks(f, QStringLiteral("1"));
        } else if (how == QLatin1String("front")) {
            f->home(false);
            QTest::keyClicks(f, QStringLiteral("5"));
        } else {
            QApplication::clipboard()->setText(QStringLiteral("112"));
            f->end(false);
            f->paste();
            QCOMPARE(f->text(), QStringLiteral("15")); // "15112" taken back
            // With everything selected, the paste replaces the text, so the field would hold 112.
            // That repeats a digit by itself, and the old text must come back even though none of
            // it was left.
            f->selectAll();
            f->paste();
        }
        QCOMPARE(f->text(), QStringLiteral("15"));
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_KILL), entryBefore);
        // A sound digit afterwards is kept.
        f->end(false);
        QTest::keyClicks(f, QStringLiteral("7"));
        QCOMPARE(f->text(), QStringLiteral("157"));
    }

    // ---- Formulas -------------------------------------------------------------------

    void formulaValues_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("added");
        // Each operator is tried at its limit and one above it. The limits match the largest
        // result of two single digits: 9 x 9 = 81, 9 + 9 = 18, 9 - 0 = 9 and 9 / 1 = 9. Zero is
        // accepted, an empty value is not.
        QTest::newRow("乘 81") << "乘"
                               << "81" << true;
        QTest::newRow("乘 82") << "乘"
                               << "82" << false;
        QTest::newRow("加 18") << "加"
                               << "18" << true;
        QTest::newRow("加 19") << "加"
                               << "19" << false;
        QTest::newRow("减 9") << "减"
                              << "9" << true;
        QTest::newRow("减 10") << "减"
                               << "10" << false;
        QTest::newRow("除 9") << "除"
                              << "9" << true;
        QTest::newRow("除 10") << "除"
                               << "10" << false;
        QTest::newRow("加 0") << "加"
                              << "0" << true;
        QTest::newRow("empty") << "加"
                               << "" << false;
        QTest::newRow("11 digits") << "加"
                                   << "99999999999" << false;
        // 4294967296 is 2 to the power of 32, so its lower 32 bits are all zero. A conversion that
        // cut it down would see 0, which is within the limit, and accept it.
        QTest::newRow("beyond 32 bits, reads 0 when cut") << "乘"
                                                          << "4294967296" << false;
    }
    void formulaValues()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(bool, added);
        Panel p;
        // Only the operator and the comparison are chosen. The positions keep their initial 百位 and
        // 十位, which is why the expected entry names those two.
        p.Choose(QStringLiteral("comb_Formula_II"), op);
        p.Choose(QStringLiteral("comb_Formula_V"), QStringLiteral("大于"));
        // For the empty row no key is sent at all, so the red background expected below has to
        // come from the click on the button.
        p.Type(QStringLiteral("lE_Formula_2"), value);
        p.Button(QStringLiteral("btnFormulaI"))->click();
        const QString entry = QStringLiteral("百位 %1 十位 大于 %2").arg(op, value);
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_FORMULA), added ? entry : QString());
        QCOMPARE(p.RowText(INDEX_POS_FORMULA), added ? entry : QString());
        QCOMPARE(p.Field(QStringLiteral("lE_Formula_2"))->styleSheet(),
                 added ? QStringLiteral("#lE_Formula_2{background-color:#ffffff;}")
                       : QStringLiteral("#lE_Formula_2{background-color:red;}"));
        QVERIFY(p.engine.AllConditionsValid()); // the formula inputs never mark the kind
    }

    void formulaPositionsAndFocus()
    {
        Panel p;
        QComboBox *first = p.Combo(QStringLiteral("comb_Formula_I"));
        QComboBox *second = p.Combo(QStringLiteral("comb_Formula_III"));
        // The first position starts at 百位, so this makes both the same. Both combos turn red, and
        // the button refuses the formula although the value 3 is fine. Changing either one to
        // another position is enough to lift the refusal.
        p.Choose(QStringLiteral("comb_Formula_III"), QStringLiteral("百位"));
        QCOMPARE(first->styleSheet(), QStringLiteral("QComboBox{background-color:red;}"));
        QCOMPARE(second->styleSheet(), QStringLiteral("QComboBox{background-color:red;}"));
        p.Type(QStringLiteral("lE_Formula_2"), QStringLiteral("3"));
        p.Button(QStringLiteral("btnFormulaI"))->click();
        QVERIFY(p.engine.GetConditionText(INDEX_POS_FORMULA).isEmpty());
        p.Choose(QStringLiteral("comb_Formula_I"), QStringLiteral("个位"));
        QCOMPARE(first->styleSheet(), QStringLiteral("QComboBox{background-color:#ffffff;}"));
        p.Button(QStringLiteral("btnFormulaI"))->click();
        // The operator and the comparison were never touched, so 加 and 等于 are their initial
        // choices.
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_FORMULA), QStringLiteral("个位 加 百位 等于 3"));

        // An empty value is red while typed, white once the field loses the focus.
        QLineEdit *value = p.Field(QStringLiteral("lE_Formula_2"));
        value->setFocus();
        QTest::keyClick(value, Qt::Key_Backspace);
        QCOMPARE(value->styleSheet(), QStringLiteral("#lE_Formula_2{background-color:red;}"));
        // The event is sent by hand because the panel is never shown here, so it gets no ordinary
        // change of focus. The value is still empty; only the leaving turns the field white.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(value, &out);
        QCOMPARE(value->styleSheet(), QStringLiteral("#lE_Formula_2{background-color:#ffffff;}"));

        // Type two: the same rule for its pair, and a trailing blank.
        p.Choose(QStringLiteral("comb_Formula_VII"), QStringLiteral("百位"));
        p.Button(QStringLiteral("btnFormulaII"))->click();
        QVERIFY(p.engine.GetConditionText(INDEX_POS_SIZE).isEmpty());
        p.Choose(QStringLiteral("comb_Formula_IV"), QStringLiteral("个位"));
        p.Choose(QStringLiteral("comb_Formula_VI"), QStringLiteral("小于"));
        p.Button(QStringLiteral("btnFormulaII"))->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_POS_SIZE), QStringLiteral("个位 小于 百位 "));
        QCOMPARE(p.RowText(INDEX_POS_SIZE), QStringLiteral("个位 小于 百位 "));
    }

    // ---- Number-list edits ------------------------------------------------------------

    void numberLists_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<INDEX_TYPE>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        const QString ideographic(QChar(0x3000));
        const QString noBreak(QChar(0x00A0));
        // A three-star straight list needs exactly three digits in every item, so one short item
        // marks the whole text. Line breaks, tabs, ideographic blanks and no-break blanks separate
        // items just as ordinary blanks do.
        QTest::newRow("straight 123 45") << "tE_ThreeStraight" << INDEX_KILL_STRAIGHT << "123 45" << true;
        QTest::newRow("straight line break")
            << "tE_ThreeStraight" << INDEX_KILL_STRAIGHT << "123\n456" << false;
        QTest::newRow("straight U+3000") << "tE_ThreeStraight" << INDEX_KILL_STRAIGHT
                                         << QStringLiteral("123") + ideographic + "456" << false;
        QTest::newRow("straight U+00A0")
            << "tE_ThreeStraight" << INDEX_KILL_STRAIGHT << QStringLiteral("123") + noBreak + "456" << false;
        // Full-width digits count as digits in Unicode, but the list accepts only the ASCII ones,
        // so a check based on the Unicode class would let this row through.
        QTest::newRow("straight full-width digits")
            << "tE_ThreeStraight" << INDEX_KILL_STRAIGHT << QStringLiteral("１２３") << true;
        QTest::newRow("five straight") << "tE_FiveStraight" << INDEX_KILL_STRAIGHT << "12345\t67890" << false;
        QTest::newRow("five straight short")
            << "tE_FiveStraight" << INDEX_KILL_STRAIGHT << "12345 6789" << true;
        QTest::newRow("mixed three") << "tE_ThreeMixed" << INDEX_INTERSECTION << "123 456" << false;
        QTest::newRow("mixed five long") << "tE_FiveMixed" << INDEX_INTERSECTION << "123456" << true;
        QTest::newRow("sift") << "tE_ThreeSift" << INDEX_KILL_TWO << "12 34" << false;
        QTest::newRow("sift three digits") << "tE_ThreeSift" << INDEX_KILL_TWO << "12 345" << true;
        // A compound item needs one group per position, three here and five for the five-star
        // edit. A group may hold several digits but must not be empty: 12*34*5 is accepted, while
        // 1*2 and 12**5 are marked.
        QTest::newRow("rubbish 12*34*5 1*2")
            << "tE_ThreeRubbishCom" << INDEX_RUBBISH_COMPOUND << "12*34*5 1*2" << true;
        QTest::newRow("rubbish sound")
            << "tE_ThreeRubbishCom" << INDEX_RUBBISH_COMPOUND << "12*34*5 1*2*3" << false;
        QTest::newRow("rubbish empty group")
            << "tE_ThreeRubbishCom" << INDEX_RUBBISH_COMPOUND << "12**5" << true;
        QTest::newRow("five rubbish")
            << "tE_FiveRubbishCom" << INDEX_RUBBISH_COMPOUND << "1*2*3*4*50" << false;
        QTest::newRow("five rubbish four groups")
            << "tE_FiveRubbishCom" << INDEX_RUBBISH_COMPOUND << "1*2*3*4" << true;
        // Here an item is two digits and one star, and the star may stand at any of the three
        // places. 1** has too many stars and 12*3 too many digits.
        QTest::newRow("fixed 1*3 *34 34*")
            << "tE_ThreeFixeSif" << INDEX_POS_KILL_TWO << "1*3 *34 34*" << false;
        QTest::newRow("fixed 1**") << "tE_ThreeFixeSif" << INDEX_POS_KILL_TWO << "1**" << true;
        QTest::newRow("fixed 12*3") << "tE_ThreeFixeSif" << INDEX_POS_KILL_TWO << "12*3" << true;
    }
    void numberLists()
    {
        QFETCH(QString, edit);
        QFETCH(INDEX_TYPE, kind);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        Panel p;
        // The added blanks and the line break must disappear from the stored text, while
        // separators inside it stay as they were typed.
        p.Edit(edit)->setPlainText(QStringLiteral("  ") + text + QStringLiteral("\n"));
        // The edit's plain text gives a no-break space back as a blank.
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        QCOMPARE(p.engine.GetConditionText(kind), text); // trimmed, stored even when marked
        QCOMPARE(p.engine.HasErrorKind(kind), marked);
        QCOMPARE(p.RowText(kind), text);
        QCOMPARE(p.RowColour(kind), marked ? kRowRed : kRowGrey);
        // Clearing the edit has to remove all three traces of the input: the stored text, the
        // error mark and the row.
        p.Edit(edit)->clear();
        QVERIFY(p.engine.GetConditionText(kind).isEmpty());
        QVERIFY(!p.engine.HasErrorKind(kind));
        QVERIFY(!p.HasRow(kind));
    }

    // What the panel lets through, the engine reads as the same items.
    void whiteSpaceItemsReachTheEngine()
    {
        Panel p;
        p.Edit(QStringLiteral("tE_ThreeStraight"))
            ->setPlainText(QStringLiteral("123") + QChar(0x3000) + "456");
        QVERIFY(p.engine.AllConditionsValid());
        // A new engine gets nothing but the stored text, so the result depends only on how that
        // text is split. If the ideographic blank were not a separator for the engine, neither 123
        // nor 456 would be excluded; 124 shows that it does not simply exclude everything.
        FilterEngine reference;
        reference.SetCondition(INDEX_KILL_STRAIGHT, p.engine.GetConditionText(INDEX_KILL_STRAIGHT));
        QVERIFY(reference.ExcludeByKillStraight(QStringLiteral("123")));
        QVERIFY(reference.ExcludeByKillStraight(QStringLiteral("456")));
        QVERIFY(!reference.ExcludeByKillStraight(QStringLiteral("124")));
    }

    // A pasted list of thousands of numbers: the engine holds it whole, the
    // row holds the start of it and draws the same cell.
    void longListRowLooksTheSame()
    {
        Panel p;
        QStringList items;
        // Multiplying by 7919 modulo 100000 gives 5000 different numbers, since 7919 shares no
        // factor with 100000: 00000, 07919, 15838 and so on. Padding to five digits keeps each
        // item valid. The joined text is 5000 x 5 digits plus 4999 blanks, 29999 characters.
        for (int i = 0; i < 5000; ++i)
            items << QStringLiteral("%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
        const QString text = items.join(QLatin1Char(' '));
        p.Edit(QStringLiteral("tE_FiveStraight"))->setPlainText(text);
        QCOMPARE(p.engine.GetConditionText(INDEX_KILL_STRAIGHT), text);
        QVERIFY(p.engine.AllConditionsValid());
        QTableWidgetItem *cell = p.Rows()->item(p.RowOf(INDEX_KILL_STRAIGHT), 1);
        // The cell holds only a beginning of the list, and the tool tip still carries all of it. A
        // test or caller that needs the full text must ask the engine, not the row.
        QVERIFY(cell->text().size() < text.size());
        QVERIFY(text.startsWith(cell->text()));
        QCOMPARE(cell->toolTip(), text);
        // The area is never shown, so it gets a definite size here before its picture is taken.
        // grab() can draw a hidden widget.
        p.area.resize(p.area.sizeHint());
        const QImage shown = p.Rows()->viewport()->grab().toImage();
        // Puts the full list into the cell and draws again. An equal picture means that the part
        // cut off lies outside what the cell can show. The empty text afterwards must change the
        // picture, or the equality would prove nothing.
        cell->setText(text);
        QCOMPARE(p.Rows()->viewport()->grab().toImage(), shown);
        cell->setText(QString());
        QVERIFY(p.Rows()->viewport()->grab().toImage() != shown); // the cell's text was drawn
    }

    // ---- Match filter ---------------------------------------------------------------

    void matchFilter()
    {
        Panel p;
        p.AddMatch(QStringLiteral("1357"), {0, 2});
        // An entry holds the digits and the chosen counts, the counts joined with commas. The
        // table shows the same two parts in separate columns, and the third column holds the
        // delete button.
        QCOMPARE(p.engine.GetConditionText(INDEX_MATCH_FILTER), QStringLiteral("号码:1357 出数:0,2"));
        QCOMPARE(p.MatchTable()->rowCount(), 1);
        QCOMPARE(p.MatchTable()->item(0, 0)->text(), QStringLiteral("1357"));
        QCOMPARE(p.MatchTable()->item(0, 1)->text(), QStringLiteral("0,2"));
        QCOMPARE(p.MatchTable()->rowHeight(0), 23);
        QPushButton *del = p.MatchDelete(0);
        QVERIFY(del);
        QCOMPARE(del->size(), QSize(9, 9));
        // The style sheet is compared as one exact string, so the 20 blanks between its rules are
        // part of the expectation.
        const QString gap(20, QLatin1Char(' '));
        QCOMPARE(del->styleSheet(), QStringLiteral("#Btn{border-image:url(:/image/del.png);}") + gap +
                                        QStringLiteral("#Btn:hover{border-image:url(:/image/delh.png);}") +
                                        gap +
                                        QStringLiteral("#Btn:pressed{border-image:url(:/image/delp.png);}"));
        QVERIFY(p.engine.AllConditionsValid());

        p.AddMatch(QStringLiteral("1357"), {0, 2}); // the same again: one row
        QCOMPARE(p.MatchTable()->rowCount(), 1);
        p.AddMatch(QStringLiteral("31"), {1});
        p.AddMatch(QStringLiteral("13"), {1}); // other order, other entry
        QCOMPARE(p.MatchTable()->rowCount(), 3);
        p.AddMatch(QString(), {1});           // no digits
        p.AddMatch(QStringLiteral("24"), {}); // no count
        QCOMPARE(p.MatchTable()->rowCount(), 3);
        QCOMPARE(p.RowText(INDEX_MATCH_FILTER),
                 QStringLiteral("号码:1357 出数:0,2;号码:31 出数:1;号码:13 出数:1"));

        // Two rows whose largest count exceeds their digits: marked until both are gone.
        p.AddMatch(QStringLiteral("12"), {3});
        p.AddMatch(QStringLiteral("9"), {0, 2});
        QVERIFY(p.engine.HasErrorKind(INDEX_MATCH_FILTER));
        QCOMPARE(p.RowColour(INDEX_MATCH_FILTER), kRowRed);
        p.MatchDelete(3)->click(); // "12": "9" is still bad
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.engine.HasErrorKind(INDEX_MATCH_FILTER));
        QCOMPARE(p.MatchTable()->rowCount(), 4);
        // The index is 3 again because the row for 9 moved up when the one for 12 went. This also
        // shows that a button finds its present row rather than the one it was created in.
        p.MatchDelete(3)->click(); // "9"
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p.engine.HasErrorKind(INDEX_MATCH_FILTER));
        QCOMPARE(p.RowColour(INDEX_MATCH_FILTER), kRowGrey);
        QCOMPARE(p.panel.MatchEntries(),
                 (QStringList{"号码:1357 出数:0,2", "号码:31 出数:1", "号码:13 出数:1"}));

        // Deleting every row removes the kind's row.
        while (p.MatchTable()->rowCount() > 0) {
            // Row 0 is taken each time because the rows below move up. The deferred deletions are
            // carried out in every round, so no old button is left when the next row is fetched.
            p.MatchDelete(0)->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!p.HasRow(INDEX_MATCH_FILTER));
        QVERIFY(p.engine.GetConditionText(INDEX_MATCH_FILTER).isEmpty());
        // The panel keeps its own map from buttons to rows, and it must shrink along with the
        // table.
        QCOMPARE(p.panel.MatchRowButtonCount(), 0);
    }

    // A reset empties the button map too: a delete button of a row the reset
    // removed, clicked before Qt deletes it, finds nothing; a new row deletes cleanly.
    void matchResetThenDelete()
    {
        Panel p;
        p.AddMatch(QStringLiteral("12"), {1});
        p.AddMatch(QStringLiteral("34"), {2});
        // A QPointer turns null once its object is destroyed, so the test can see whether the
        // button still exists and never uses a dangling pointer.
        QPointer<QPushButton> old = p.MatchDelete(0);
        // The engine and the panel are cleared by separate calls. The check below for a lone 56
        // entry relies on the first, the one for a single table row on the second.
        p.engine.RemoveCondition(INDEX_MATCH_FILTER, QString());
        p.panel.ResetConditionControls(INDEX_MATCH_FILTER);
        QCOMPARE(p.panel.MatchRowButtonCount(), 0);
        QVERIFY(p.panel.MatchEntries().isEmpty());
        QCOMPARE(p.MatchTable()->rowCount(), 0);
        QVERIFY(old); // deferred deletion: still there until the event loop runs
        // The new row takes index 0, the place the old button's row had. If the old button were
        // still in the map, its click could delete this row instead of doing nothing.
        p.AddMatch(QStringLiteral("56"), {0});
        old->click();
        QCOMPARE(p.engine.GetConditionText(INDEX_MATCH_FILTER), QStringLiteral("号码:56 出数:0"));
        QCOMPARE(p.MatchTable()->rowCount(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        p.MatchDelete(0)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.engine.GetConditionText(INDEX_MATCH_FILTER).isEmpty());
        QCOMPARE(p.MatchTable()->rowCount(), 0);
    }

    // ---- Publishing without a result area ---------------------------------------------

    void noResultAreaLogsAndSkips()
    {
        // Built without the Panel helper, so SetPartners is never called and there is nowhere to
        // publish. The engine must still receive the value; only the row is left out, and a
        // message is logged.
        FilterEngine engine;
        ConditionSelect panel(engine);
        panel.findChild<QCheckBox *>(QStringLiteral("CB_Three_4"))->click();
        QCOMPARE(engine.GetConditionText(INDEX_SUM), QStringLiteral("4"));
        QVERIFY(CapturedLog::Text().contains(QLatin1String("before the panel has a result area")));
    }

    // ---- Resets ---------------------------------------------------------------------

    void resets_data()
    {
        QTest::addColumn<INDEX_TYPE>("kind");
        QTest::addColumn<bool>("byRowDelete");
        // Runs over the numbers from 0 to INDEX_TYPE_COUNT, so a kind added to the enumeration
        // gets its two rows here without a change. It then needs a case in SetKind and in
        // ControlsOfKind, or its rows fail.
        for (int k = 0; k < INDEX_TYPE_COUNT; ++k) {
            QTest::addRow("reset kind %d", k) << INDEX_TYPE(k) << false;
            QTest::addRow("row delete kind %d", k) << INDEX_TYPE(k) << true;
        }
    }
    void resets()
    {
        QFETCH(INDEX_TYPE, kind);
        QFETCH(bool, byRowDelete);
        Panel p;
        // Taken before any control is touched. The controls of the kind under test have to return
        // to exactly this state.
        const QMap<QString, QString> built = Snapshot(p.panel);
        // Every kind is set, not only the one under test, so that a reset reaching into another
        // kind's controls shows up as a difference from the second snapshot.
        for (int k = 0; k < INDEX_TYPE_COUNT; ++k)
            SetKind(p, INDEX_TYPE(k));
        const QMap<QString, QString> set = Snapshot(p.panel);
        const QStringList own = ControlsOfKind(p.panel, kind);
        bool changed = false;
        for (const QString &name : own) {
            QVERIFY2(built.contains(name), qPrintable(name));
            // At least one control of the kind must differ between the snapshots. Otherwise a
            // reset that does nothing would pass.
            changed = changed || built[name] != set[name];
        }
        QVERIFY2(changed, "setting the kind changed none of its controls");
        QVERIFY(p.HasRow(kind));
        // A second kind is watched to see that its engine text survives. INDEX_SUM serves for all
        // kinds but itself, where INDEX_SPAN takes its place.
        const QString otherText = p.engine.GetConditionText(kind == INDEX_SUM ? INDEX_SPAN : INDEX_SUM);

        if (byRowDelete) {
            // The delete button in the result area is the longer way: it has to empty the engine,
            // clear the mark, remove the row and reset the panel's controls. The other branch
            // resets the controls only, so the engine is not checked there.
            p.DeleteRowOf(kind);
            QVERIFY(p.engine.GetConditionText(kind).isEmpty());
            QVERIFY(!p.engine.HasErrorKind(kind));
            QVERIFY(!p.HasRow(kind));
            QCOMPARE(p.engine.GetConditionText(kind == INDEX_SUM ? INDEX_SPAN : INDEX_SUM), otherText);
        } else {
            p.panel.ResetConditionControls(kind);
        }
        const QMap<QString, QString> after = Snapshot(p.panel);
        // Each control is compared with one of the two snapshots: the kind's own controls with the
        // built state, all others with the set state. This finds both a control the reset forgot
        // and one it should have left alone.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QString &want = own.contains(it.key()) ? built[it.key()] : set[it.key()];
            QVERIFY2(it.value() == want, qPrintable(it.key() + ": " + it.value() + " not " + want));
        }
        if (kind == INDEX_MATCH_FILTER) {
            QVERIFY(p.panel.MatchEntries().isEmpty());
            QCOMPARE(p.panel.MatchRowButtonCount(), 0);
        }
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc output is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestConditionLogic)
#include "tst_conditionlogic.moc"
