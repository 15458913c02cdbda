// The condition panel: the form's object tree against the table of its
// widgets, the connections of every control, the inputs, the style sheet
// and the panel's lifetime inside the main dialog.

#include "conditionselect.h"
#include "foucedelegate.h"
#include "resultshowarea.h"
#include "selectnumbertool.h"
#include "sievowidgets.h"

#include "capturedlog.h"
#include "filterengine.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// QMargins has to be declared to Qt's meta-type system because layouts_data() uses it as a column
// type and layouts() fetches it back. The macro specializes a Qt template, so it stands at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Qt's default upper limit for the width and height of a widget. In the size table it therefore
// means that no maximum is set in that direction.
const int kMax = 16777215;

// The one widget of the panel under a name; fails the test when there is none or more.
template <class T> T *Find(QWidget &root, const QString &name)
{
    // The search covers the whole subtree but not root itself, which is why sizes() treats the
    // panel's own name separately. Any count other than one gives a warning and a null pointer:
    // QVERIFY cannot be used in a function that returns a value, so turning null into a failure is
    // up to the caller. T narrows the search as well, so a label asked for as a QComboBox counts
    // as zero.
    const QList<T *> found = root.findChildren<T *>(name);
    if (found.size() != 1) {
        qWarning("%d widgets named %s", int(found.size()), qPrintable(name));
        return nullptr;
    }
    return found.first();
}

// Named by Qt itself: the scroll buttons of every tab bar.
bool QtOwnName(const QString &name)
{
    // The panel has three tab widgets, so the names of the scroll buttons repeat, and Qt enables
    // or disables these buttons by itself. The checks for unique names, for enabled widgets and
    // for clicks would trip over them, so all three leave them out.
    return name.startsWith(QLatin1String("qt_")) || name == QLatin1String("ScrollLeftButton") ||
           name == QLatin1String("ScrollRightButton");
}

// The nearest ancestor the form names (Qt's own inner widgets are skipped).
QString NamedParent(QWidget *w)
{
    // A page added to a QTabWidget is really a child of an inner stacked widget whose name starts
    // with "qt_". Skipping that one lets tabPageI report tabPageCon, the parent the form shows.
    // Ancestors without a name are stepped over in the same way.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    // Reached when no ancestor has a usable name. The null string equals no parent in the table,
    // so the comparison in objectTree() fails with the widget's name.
    return QString();
}

QStringList Items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Both ends are included: Numbers(5, 27) gives the 23 strings "5" to "27". When from is above to,
// the list is empty.
QStringList Numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Tooltips are compared as whole strings, so the markup around the text has to match exactly,
// including the empty head element. The same wrapping serves one label in FormTable() whose own
// text is stored as rich text.
QString Tip(const char *text)
{
    return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(QString::fromUtf8(text));
}

// The slots of the engine's controls that reported they ran, in the order they ran.
QStringList SlotsReached()
{
    // Relies on each reporting slot writing its class, its signature without blanks and "--
    // Enter". Because \S+ stops at the first blank, the capture can be compared directly with the
    // signatures in ExpectedSlots(). Lines that start with another class, such as
    // "BaseDialog::SetDialogStyle -- Enter", do not match.
    static const QRegularExpression seam(QStringLiteral("ConditionSelect::(\\S+) -- Enter"));
    // The whole text captured since the last CapturedLog::Clear() is scanned, so a caller
    // interested in a single action has to clear the log just before it. A slot that ran twice is
    // listed twice.
    QStringList out;
    auto it = seam.globalMatch(CapturedLog::Text());
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// Looks at every kind of condition and demands both an empty text and no error mark. Checking the
// text alone would miss a kind that holds no condition but is still flagged as wrong.
bool NoEntries(const FilterEngine &engine)
{
    for (int kind = 0; kind < INDEX_TYPE_COUNT; ++kind)
        if (!engine.GetConditionText(INDEX_TYPE(kind)).isEmpty() || engine.HasErrorKind(INDEX_TYPE(kind)))
            return false;
    return true;
}

// What the form holds: object name, class, named parent, caption (null: not checked).
struct Row
{
    QString name;
    QString className;
    // The nearest named ancestor as NamedParent() finds it, which need not be the direct parent
    // widget.
    QString parent;
    QString caption;
};

// The expected content of the form. objectTree() looks up every row by name, so the order of the
// rows is free and a child may come before its parent. It also checks the other way round, so a
// widget added to the form needs a row here, or the test reports it as not in the table.
QList<Row> FormTable()
{
    QList<Row> t;
    // Leaving out the caption stores a null string, and objectTree() then skips the text
    // comparison. That is meant for containers, combo boxes and edits, which have no caption to
    // compare.
    auto add = [&t](const QString &name, const char *cls, const char *parent,
                    const QString &caption = QString()) {
        t << Row{name, QLatin1String(cls), QLatin1String(parent), caption};
    };
    auto u = [](const char *s) { return QString::fromUtf8(s); };

    // Frame.
    add("TopGridlayoutWid", "QWidget", "ConditionSelect");
    add("bottomWid", "QWidget", "ConditionSelect");
    add("tabPageCon", "QTabWidget", "TopGridlayoutWid");
    add("labConTitle", "QLabel", "TopGridlayoutWid", u("     选择过滤条件"));
    for (const char *page : {"tabPageI", "tabPageII", "tabPageIII", "tabPageV"})
        add(page, "QWidget", "tabPageCon");
    // Each of the four tab pages holds one stacked widget, with one page for three-star and one
    // for five-star play. These four and bottomStacked further down are the stacks that
    // SetLotteryPage() has to keep on the same index.
    add("SumStackedWid", "QStackedWidget", "tabPageI");
    add("ACStacked", "QStackedWidget", "tabPageII");
    add("PaOE12StackedWid", "QStackedWidget", "tabPageIII");
    add("SpecialStackedWid", "QStackedWidget", "tabPageV");

    // Tab 0, three-star.
    add("ThreeStart", "QWidget", "SumStackedWid");
    add("label_6", "QLabel", "ThreeStart", u("和值排除："));
    // Qt makes radio buttons with the same parent exclude each other. The parent column therefore
    // matters here: this pair lives in ThreeStart and the five-star pair in FiveStart, so each
    // play keeps its own choice of mode.
    add("radioButton", "QRadioButton", "ThreeStart", u("独立模式"));
    add("radioButton_2", "QRadioButton", "ThreeStart", u("范围模式"));
    add("ModelStacked", "QStackedWidget", "ThreeStart");
    add("IndependentModelPage", "QWidget", "ModelStacked");
    add("RangeModelPage", "QWidget", "ModelStacked");
    // Three digits add up to at most 3 * 9 = 27, hence 28 boxes from 0 to 27. The number in the
    // object name is also the caption.
    for (int n = 0; n <= 27; ++n)
        add(QStringLiteral("CB_Three_%1").arg(n), "QCheckBox", "IndependentModelPage", QString::number(n));
    add("label_7", "QLabel", "RangeModelPage", u("和值范围："));
    add("com_Three_Min", "QComboBox", "RangeModelPage");
    add("label_8", "QLabel", "RangeModelPage", u("到"));
    add("com_Three_Max", "QComboBox", "RangeModelPage");
    add("btn_AddCon_Three", "QPushButton", "RangeModelPage", u("添加条件"));
    add("label_9", "QLabel", "ThreeStart", u("排除类型："));
    add("ggB_combinaCB", "QWidget", "ThreeStart");
    const char *const types[] = {"豹子", "组三", "组六", "不连", "二连", "三连"};
    // The index in the name follows the order of the types array, so "组六" belongs to Combin_cB_2.
    // Reordering the array would pair captions with the wrong boxes.
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("Combin_cB_%1").arg(i), "QCheckBox", "ggB_combinaCB", u(types[i]));

    // Tab 0, five-star.
    add("FiveStart", "QWidget", "SumStackedWid");
    add("labFive", "QLabel", "FiveStart", u("和值排除："));
    add("radioButton_3", "QRadioButton", "FiveStart", u("独立模式"));
    add("radioButton_4", "QRadioButton", "FiveStart", u("范围模式"));
    add("ModelStacked_I", "QStackedWidget", "FiveStart");
    add("IndependentModelPage_I", "QWidget", "ModelStacked_I");
    add("RangeModelPage_I", "QWidget", "ModelStacked_I");
    // Five digits add up to at most 5 * 9 = 45, hence 46 boxes from 0 to 45.
    for (int n = 0; n <= 45; ++n)
        add(QStringLiteral("CB_Five_%1").arg(n), "QCheckBox", "IndependentModelPage_I", QString::number(n));
    add("label_12", "QLabel", "RangeModelPage_I", u("和值范围："));
    add("Com_Five_SumI", "QComboBox", "RangeModelPage_I");
    add("label_13", "QLabel", "RangeModelPage_I", u("到"));
    add("Com_Five_SumII", "QComboBox", "RangeModelPage_I");
    add("btn_AddCon_Five", "QPushButton", "RangeModelPage_I", u("添加条件"));
    add("labFiveI", "QLabel", "FiveStart", u("类型排除："));
    add("Com_Five_0", "QCheckBox", "FiveStart", u("豹子"));
    const char *const runs[] = {"不连", "二连", "三连", "四连", "五连"};
    // The names go on at 2, so the five captions belong to Com_Five_2 up to Com_Five_6. There is
    // no Com_Five_1, and objectTree() checks that the gap stays.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("Com_Five_%1").arg(i + 2), "QCheckBox", "FiveStart", u(runs[i]));

    // Tab 1.
    add("ACPageI", "QWidget", "ACStacked");
    add("ACPageII", "QWidget", "ACStacked");
    add("ElimSumNum_lab_sum", "QLabel", "ACPageI", u("和尾排除："));
    add("hThreeSumNum", "QWidget", "ACPageI");
    add("ElimSumNum_lab_span", "QLabel", "ACPageI", u("跨度排除："));
    add("hThreeSpan", "QWidget", "ACPageI");
    // One pass creates the boxes of both plays. Numbers 0 to 9 belong to the three-star rows, and
    // the same digits plus 10 belong to the five-star rows: for i = 3, ElimSumNum_cBSum_3 and
    // ElimSumNum_cBSum_13 both show "3", under hThreeSumNum and hFiveSumNum.
    for (int i = 0; i <= 9; ++i) {
        add(QStringLiteral("ElimSumNum_cBSum_%1").arg(i), "QCheckBox", "hThreeSumNum", QString::number(i));
        add(QStringLiteral("ElimSumNum_cBspan_%1").arg(i), "QCheckBox", "hThreeSpan", QString::number(i));
        add(QStringLiteral("ElimSumNum_cBSum_%1").arg(i + 10), "QCheckBox", "hFiveSumNum",
            QString::number(i));
        add(QStringLiteral("ElimSumNum_cBspan_%1").arg(i + 10), "QCheckBox", "hFiveSpan", QString::number(i));
        // The caption is shifted against the name by three: CB_Five_AC_0 shows "-3", CB_Five_AC_3
        // shows "0" and CB_Five_AC_9 shows "6".
        add(QStringLiteral("CB_Five_AC_%1").arg(i), "QCheckBox", "hFiveAC", QString::number(i - 3));
    }
    // The text of this label is rich text and QLabel::text() returns the markup with it, so the
    // expected caption has to be wrapped. Its five-star counterpart labAC_Five holds plain text.
    add("Sumnum_lab_AC", "QLabel", "ACPageI", Tip("AC值排除："));
    add("hThreeAC", "QWidget", "ACPageI");
    // The three-star boxes count from 1 in their names but from -1 in their captions, so name and
    // caption differ by two: Sumnum_cB_AC3 shows "1".
    add("Sumnum_cB_AC1", "QCheckBox", "hThreeAC", "-1");
    add("Sumnum_cB_AC2", "QCheckBox", "hThreeAC", "0");
    add("Sumnum_cB_AC3", "QCheckBox", "hThreeAC", "1");
    add("ElimSumNum_lab_sum_2", "QLabel", "ACPageII", u("和尾排除："));
    add("hFiveSumNum", "QWidget", "ACPageII");
    add("ElimSumNum_lab_span_2", "QLabel", "ACPageII", u("跨度排除："));
    add("hFiveSpan", "QWidget", "ACPageII");
    add("labAC_Five", "QLabel", "ACPageII", u("AC值排除："));
    add("hFiveAC", "QWidget", "ACPageII");

    // Tab 2, three-star.
    add("page_3", "QWidget", "PaOE12StackedWid");
    add("page_4", "QWidget", "PaOE12StackedWid");
    add("label_18", "QLabel", "page_3", u("大小排除："));
    add("label_5", "QLabel", "page_3", u("奇偶排除："));
    add("label_4", "QLabel", "page_3", u("质合排除："));
    add("label", "QLabel", "page_3", u("012路排除："));
    for (const char *row : {"hMM", "hPA", "hOE", "g012"})
        add(row, "QWidget", "page_3");
    const struct
    {
        const char *prefix;
        // The container is listed and not derived from the prefix, because the two do not
        // correspond: the Elim_OE boxes sit in hPA and the Elim_PA boxes sit in hOE.
        const char *row;
        // Pairs of name suffix and caption. The suffixes do not run in numeral order and the three
        // groups order them differently, so each caption is tied to its own suffix and not to its
        // place in the list.
        QList<QPair<const char *, const char *>> boxes;
    } patterns[] = {
        {"Elim_BM_cB_",
         "hMM",
         {{"I", "大大大"},
          {"IV", "大大小"},
          {"VI", "小小大"},
          {"II", "小小小"},
          {"VII", "大小大"},
          {"III", "大小小"},
          {"VIII", "小大小"},
          {"V", "小大大"}}},
        {"Elim_OE_cB_",
         "hPA",
         {{"I", "奇奇奇"},
          {"IV", "偶偶偶"},
          {"VI", "偶偶奇"},
          {"II", "奇奇偶"},
          {"III", "奇偶奇"},
          {"VII", "偶奇偶"},
          {"VIII", "偶奇奇"},
          {"V", "奇偶偶"}}},
        {"Elim_PA_cB_",
         "hOE",
         {{"IV", "合合质"},
          {"I", "质质质"},
          {"II", "质质合"},
          {"VI", "合质质"},
          {"III", "质合合"},
          {"VII", "合质合"},
          {"VIII", "质合质"},
          {"V", "合合合"}}},
    };
    for (const auto &p : patterns)
        for (const auto &box : p.boxes)
            add(QLatin1String(p.prefix) + QLatin1String(box.first), "QCheckBox", p.row, u(box.second));
    // The captions are the three-digit numbers in base 3, in rising order: index 14 is 1 * 9 + 1 *
    // 3 + 2 and gives "112 ". The blank at the end of many entries belongs to the caption and is
    // compared too, so trimming the strings would break the test. gridGaps() counts these blanks
    // separately.
    const QStringList road = {"000",  "001",  "002",  "010",  "011",  "012",  "020 ", "021 ", "022 ",
                              "100 ", "101 ", "102 ", "110 ", "111 ", "112 ", "120 ", "121 ", "122 ",
                              "200",  "201 ", "202 ", "210 ", "211 ", "212 ", "220",  "221 ", "222 "};
    for (int k = 0; k < 27; ++k)
        add(QStringLiteral("Elim_012_cB_%1").arg(k), "QCheckBox", "g012", road.at(k));

    // Tab 2, five-star.
    const struct
    {
        const char *group;
        const char *title;
        // The five position labels of one row, in the same order as words and suffixes below,
        // since one index runs through all three.
        QList<const char *> positions;
        const char *kind;
        const char *button;
    } fiveRows[] = {
        {"label_10",
         "大小排除：",
         {"label_11", "label_14", "label_15", "label_16", "label_17"},
         "MM",
         "btnFiveMM"},
        {"label_19",
         "奇偶排除：",
         {"label_20", "label_21", "label_22", "label_23", "label_24"},
         "OE",
         "btnFiveOE"},
        {"label_25",
         "质合排除：",
         {"label_26", "label_27", "label_28", "label_29", "label_30"},
         "PA",
         "btnFivePA"},
        {"label_31",
         "012路排除：",
         {"label_32", "label_33", "label_34", "label_35", "label_36"},
         "012",
         "btnFive012"},
    };
    const char *const words[] = {"万:", "千:", "百:", "十:", "个:"};
    // The suffixes skip "IV", so the fourth combo box of the first row is Com_Five_MM_V and the
    // fifth is Com_Five_MM_VI. objectTree() checks that Com_Five_MM_IV does not exist.
    const char *const suffixes[] = {"I", "II", "III", "V", "VI"};
    for (const auto &r : fiveRows) {
        add(r.group, "QLabel", "page_4", u(r.title));
        for (int i = 0; i < 5; ++i) {
            add(r.positions.at(i), "QLabel", "page_4", u(words[i]));
            add(QStringLiteral("Com_Five_%1_%2").arg(r.kind, suffixes[i]), "QComboBox", "page_4");
        }
        add(r.button, "QPushButton", "page_4", u("添加条件"));
    }

    // Tab 3.
    add("SpecialThree", "QWidget", "SpecialStackedWid");
    add("SpecialFive", "QWidget", "SpecialStackedWid");
    add("straightSel", "QTabWidget", "SpecialThree");
    add("FiveTabWidget", "QTabWidget", "SpecialFive");
    const struct
    {
        const char *page;
        const char *tabs;
        const char *label;
        const char *caption;
        const char *tip;
        const char *input;
        // Most of the pages take their input in one plain text edit. Two use a plain QWidget as a
        // container instead, Selwidget and FormulaWid, and the widgets inside these are added
        // after the loop.
        const char *inputClass;
    } subTabs[] = {
        {"straightLay", "straightSel", "lab_straight", "   输入3位数字,以\"空格\"分隔.如:123 234 345 456 ...",
         "labTip", "tE_ThreeStraight", "QPlainTextEdit"},
        {"rubbishCom", "straightSel", "lab_rubbishCom",
         "   输入数字以*号连接复式,复式与复式之间以空格分隔.如:123*3457*789 45*12*5 ...", "labTip_1",
         "tE_ThreeRubbishCom", "QPlainTextEdit"},
        {"siftTwoNum", "straightSel", "lab_sift", "   输入2位数字,以\"空格\"分隔.如:12 23 45 ... ",
         "labTip_2", "tE_ThreeSift", "QPlainTextEdit"},
        {"fixeSiftTwoNum", "straightSel", "lab_fixeSif",
         "   输入3位包含*号的数字,组成的数字以\"空格\"分隔.如:1*3 *34 34* ...", "labTip_3", "tE_ThreeFixeSif",
         "QPlainTextEdit"},
        {"sureSiftTwoNum", "straightSel", "lab_sureSift", "   分别在百、个、十输入要杀的号码", "labTip_4",
         "Selwidget", "QWidget"},
        {"mixed", "straightSel", "lab_mixed", "   输入3位数字,以\"空格\"分隔.如:123 234 345 456 ... ",
         "labTip_5", "tE_ThreeMixed", "QPlainTextEdit"},
        {"formula", "straightSel", "label_51", "", "labTip_6", "FormulaWid", "QWidget"},
        {"tab_I", "FiveTabWidget", "lab_straight_2", "   输入5位数字，以“空格”分开。例：12345 55635 63278...",
         "labTip_7", "tE_FiveStraight", "QPlainTextEdit"},
        {"tab_II", "FiveTabWidget", "lab_rubbishCom_2",
         "   输入数字以*号连接复式，复式与复式以空格分隔。如：123*3457*789*54*1...", "labTip_8",
         "tE_FiveRubbishCom", "QPlainTextEdit"},
        {"tab_III", "FiveTabWidget", "lab_mixed_2", "   输入5位数字，以“空格”分开。例：12345 55635 63278...",
         "labTip_9", "tE_FiveMixed", "QPlainTextEdit"},
    };
    // Every entry yields four rows: the page itself, its instruction label, its tip label and its
    // input, the last three all directly under the page.
    for (const auto &s : subTabs) {
        add(s.page, "QWidget", s.tabs);
        add(s.label, "QLabel", s.page, u(s.caption));
        add(s.tip, "QLabel", s.page, u("说明"));
        add(s.input, s.inputClass, s.page);
    }
    add("label_37", "QLabel", "Selwidget", u("百："));
    add("label_38", "QLabel", "Selwidget", u("十："));
    add("label_39", "QLabel", "Selwidget", u("个："));
    for (const char *edit : {"lineEdit", "lineEdit_2", "lineEdit_3"})
        add(edit, "QLineEdit", "Selwidget");
    add("label_40", "QLabel", "FormulaWid", u("公式类型一："));
    add("label_41", "QLabel", "FormulaWid", u("公式类型二："));
    for (const char *box : {"comb_Formula_I", "comb_Formula_II", "comb_Formula_III", "comb_Formula_V",
                            "comb_Formula_IV", "comb_Formula_VI", "comb_Formula_VII"})
        add(box, "QComboBox", "FormulaWid");
    add("lE_Formula_2", "QLineEdit", "FormulaWid");
    add("btnFormulaI", "QPushButton", "FormulaWid", u("添加公式"));
    add("btnFormulaII", "QPushButton", "FormulaWid", u("添加公式"));

    // The match-filter strip.
    add("bottomStacked", "QStackedWidget", "bottomWid");
    add("threeMatchFiter", "QWidget", "bottomStacked");
    add("FiveAD", "QWidget", "bottomStacked");
    add("threeMatchFiterWid", "QWidget", "threeMatchFiter");
    add("labMatchText", "QLabel", "threeMatchFiterWid", u("     胆码匹配过滤"));
    add("HLayoutThreebottomWid", "QWidget", "threeMatchFiterWid");
    add("labWriteNum", "QLabel", "HLayoutThreebottomWid", u("填写需要匹配的号码:"));
    add("MatchFilter_le_text", "QLineEdit", "HLayoutThreebottomWid");
    add("labSelWiteNum", "QLabel", "HLayoutThreebottomWid", u("选择出数个数:"));
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("MatchFilter_cB_%1").arg(i), "QCheckBox", "HLayoutThreebottomWid",
            QString::number(i));
    add("MatchFilter_Btn_Add", "QPushButton", "HLayoutThreebottomWid", "");
    add("MatchFilter_tabWid", "QTableWidget", "HLayoutThreebottomWid");
    add("labAD", "QLabel", "FiveAD", "");
    return t;
}

// Which slot a control reaches: the slot table of the panel, by control.
QMap<QString, QString> ExpectedSlots()
{
    // A control without an entry here is expected to report no slot at all. That holds for the
    // radio buttons and for the lower bounds of the sum ranges, whose slots run without an Enter
    // line that SlotsReached() could find.
    QMap<QString, QString> m;
    for (int n = 0; n <= 27; ++n)
        m[QStringLiteral("CB_Three_%1").arg(n)] = "SaveSelSumValues()";
    for (int n = 0; n <= 45; ++n)
        m[QStringLiteral("CB_Five_%1").arg(n)] = "SaveSelSumValues()";
    // The range spans both plays: 0 to 9 are the three-star boxes and 10 to 19 the five-star ones,
    // and both report the same slot.
    for (int i = 0; i <= 19; ++i) {
        m[QStringLiteral("ElimSumNum_cBSum_%1").arg(i)] = "SaveSelSumNumValues()";
        m[QStringLiteral("ElimSumNum_cBspan_%1").arg(i)] = "SaveSelSpanValues()";
    }
    for (const char *ac : {"Sumnum_cB_AC1", "Sumnum_cB_AC2", "Sumnum_cB_AC3"})
        m[ac] = "SaveSelACValues()";
    for (int k = 0; k <= 9; ++k)
        m[QStringLiteral("CB_Five_AC_%1").arg(k)] = "SaveSelACValues()";
    for (int k = 0; k < 27; ++k)
        m[QStringLiteral("Elim_012_cB_%1").arg(k)] = "SaveSel012Values()";
    // These boxes each have a slot of their own. The list has to be written out because their
    // suffixes follow no numeric pattern.
    const char *const byName[] = {"Combin_cB_0",     "Combin_cB_1",   "Combin_cB_2",    "Combin_cB_3",
                                  "Combin_cB_4",     "Combin_cB_5",   "Elim_BM_cB_I",   "Elim_BM_cB_IV",
                                  "Elim_BM_cB_VI",   "Elim_BM_cB_II", "Elim_BM_cB_VII", "Elim_BM_cB_III",
                                  "Elim_BM_cB_VIII", "Elim_BM_cB_V",  "Elim_OE_cB_I",   "Elim_OE_cB_IV",
                                  "Elim_OE_cB_VI",   "Elim_OE_cB_II", "Elim_OE_cB_III", "Elim_OE_cB_VII",
                                  "Elim_OE_cB_VIII", "Elim_OE_cB_V",  "Elim_PA_cB_IV",  "Elim_PA_cB_I",
                                  "Elim_PA_cB_II",   "Elim_PA_cB_VI", "Elim_PA_cB_III", "Elim_PA_cB_VII",
                                  "Elim_PA_cB_VIII", "Elim_PA_cB_V",  "Com_Five_0",     "Com_Five_2",
                                  "Com_Five_3",      "Com_Five_4",    "Com_Five_5",     "Com_Five_6"};
    // The slot names follow Qt's on_<object name>_<signal> convention, which lets the name be
    // derived from the box: Com_Five_0 gives on_Com_Five_0_clicked(bool). Renaming a box without
    // its slot therefore shows up here.
    for (const char *box : byName)
        m[box] = QStringLiteral("on_%1_clicked(bool)").arg(QLatin1String(box));
    for (const char *button : {"btnFiveMM", "btnFiveOE", "btnFivePA", "btnFive012", "MatchFilter_Btn_Add",
                               "btnFormulaI", "btnFormulaII", "btn_AddCon_Three", "btn_AddCon_Five"})
        m[button] = QStringLiteral("on_%1_clicked()").arg(QLatin1String(button));
    // The three edits share one slot, and its name lacks the "on_" prefix, so Qt's connection by
    // name does not cover it and it has to be connected explicitly.
    for (const char *edit : {"lineEdit", "lineEdit_2", "lineEdit_3"})
        m[edit] = "lineEdit_editingFinished(QString)";
    m["lE_Formula_2"] = "JudgeTextEdited(QString)";
    m["MatchFilter_le_text"] = "on_MatchFilter_le_text_textEdited(QString)";
    for (const char *edit : {"tE_ThreeStraight", "tE_ThreeRubbishCom", "tE_ThreeSift", "tE_ThreeFixeSif",
                             "tE_ThreeMixed", "tE_FiveStraight", "tE_FiveRubbishCom", "tE_FiveMixed"})
        m[edit] = QStringLiteral("on_%1_textChanged()").arg(QLatin1String(edit));
    // Only the two position boxes of each formula report a slot. The operator box and the
    // comparison boxes have no entry, so changing them must stay silent.
    m["comb_Formula_I"] = m["comb_Formula_III"] = "curIndexChangedI(int)";
    m["comb_Formula_IV"] = m["comb_Formula_VII"] = "curIndexChangedIV(int)";
    return m;
}

// The 73 slots of the panel in their order.
const char *const kSlots[] = {"SaveSelSumValues()",
                              "SaveSelSumNumValues()",
                              "SaveSelSpanValues()",
                              "SaveSelACValues()",
                              "SaveSel012Values()",
                              "SaveSelContent(bool,INDEX_TYPE,QString)",
                              "on_radioButton_clicked()",
                              "on_radioButton_2_clicked()",
                              "on_radioButton_3_clicked()",
                              "on_radioButton_4_clicked()",
                              "on_Combin_cB_0_clicked(bool)",
                              "on_Combin_cB_1_clicked(bool)",
                              "on_Combin_cB_2_clicked(bool)",
                              "on_Combin_cB_3_clicked(bool)",
                              "on_Combin_cB_4_clicked(bool)",
                              "on_Combin_cB_5_clicked(bool)",
                              "on_Elim_BM_cB_I_clicked(bool)",
                              "on_Elim_BM_cB_IV_clicked(bool)",
                              "on_Elim_BM_cB_VI_clicked(bool)",
                              "on_Elim_BM_cB_II_clicked(bool)",
                              "on_Elim_BM_cB_VII_clicked(bool)",
                              "on_Elim_BM_cB_III_clicked(bool)",
                              "on_Elim_BM_cB_VIII_clicked(bool)",
                              "on_Elim_BM_cB_V_clicked(bool)",
                              "on_Elim_OE_cB_I_clicked(bool)",
                              "on_Elim_OE_cB_IV_clicked(bool)",
                              "on_Elim_OE_cB_VI_clicked(bool)",
                              "on_Elim_OE_cB_II_clicked(bool)",
                              "on_Elim_OE_cB_III_clicked(bool)",
                              "on_Elim_OE_cB_VII_clicked(bool)",
                              "on_Elim_OE_cB_VIII_clicked(bool)",
                              "on_Elim_OE_cB_V_clicked(bool)",
                              "on_Elim_PA_cB_IV_clicked(bool)",
                              "on_Elim_PA_cB_I_clicked(bool)",
                              "on_Elim_PA_cB_II_clicked(bool)",
                              "on_Elim_PA_cB_VI_clicked(bool)",
                              "on_Elim_PA_cB_III_clicked(bool)",
                              "on_Elim_PA_cB_VII_clicked(bool)",
                              "on_Elim_PA_cB_VIII_clicked(bool)",
                              "on_Elim_PA_cB_V_clicked(bool)",
                              "lineEdit_editingFinished(QString)",
                              "curIndexChangedI(int)",
                              "curIndexChangedIV(int)",
                              "JudgeTextEdited(QString)",
                              "on_Com_Five_0_clicked(bool)",
                              "on_Com_Five_2_clicked(bool)",
                              "on_Com_Five_3_clicked(bool)",
                              "on_Com_Five_4_clicked(bool)",
                              "on_Com_Five_5_clicked(bool)",
                              "on_Com_Five_6_clicked(bool)",
                              "on_btnFiveMM_clicked()",
                              "on_btnFiveOE_clicked()",
                              "on_btnFivePA_clicked()",
                              "on_btnFive012_clicked()",
                              "on_MatchFilter_Btn_Add_clicked()",
                              "on_btnFormulaI_clicked()",
                              "on_btnFormulaII_clicked()",
                              "on_btn_AddCon_Three_clicked()",
                              "on_btn_AddCon_Five_clicked()",
                              "on_com_Three_Min_currentIndexChanged(int)",
                              "on_Com_Five_SumI_currentIndexChanged(int)",
                              "on_MatchFilter_le_text_textEdited(QString)",
                              "removeCurRow()",
                              "on_tE_ThreeStraight_textChanged()",
                              "on_tE_ThreeRubbishCom_textChanged()",
                              "on_tE_ThreeSift_textChanged()",
                              "on_tE_ThreeFixeSif_textChanged()",
                              "on_tE_ThreeMixed_textChanged()",
                              "on_tE_FiveStraight_textChanged()",
                              "on_tE_FiveRubbishCom_textChanged()",
                              "on_tE_FiveMixed_textChanged()",
                              "JudgeConIsConCorrect(QString)",
                              "MyRigthMen(QPoint)"};

} // namespace

// Qt Test runs the private slots between initTestCase() and cleanupTestCase(), with init() before
// each function and each data row. Most tests build their own FilterEngine and ConditionSelect,
// engine first so that it outlives the panel, and compare the panel with the tables above. What a
// control does is read from the captured debug log. A new test that changes the panel has to build
// its own.
class TestConditionSelect : public QObject
{
    Q_OBJECT

    // The rows that only read the built panel's geometry share one panel:
    // building one per row made these tables the bulk of the run under load.
    FilterEngine m_readEngine;
    // Declared after m_readEngine on purpose: members are destroyed in reverse order, so the panel
    // is gone before the engine it was built on.
    std::unique_ptr<ConditionSelect> m_readPanel;
    ConditionSelect &ReadOnlyPanel()
    {
        // Built on first use, so a run limited to other tests does not pay for it. gridCells(),
        // sizes() and layouts() share the result across all their rows and must leave it
        // unchanged, otherwise the outcome of a row would depend on the rows before it.
        if (!m_readPanel)
            m_readPanel = std::make_unique<ConditionSelect>(m_readEngine);
        return *m_readPanel;
    }

private slots:
    void initTestCase()
    {
        // The seams report through debug lines.
        QLoggingCategory::setFilterRules(QStringLiteral("sievo.conditionselect.debug=true"));
        // Has to come before the first panel is built, because slotsAndConnectionByName() looks
        // for warnings that Qt prints during construction.
        CapturedLog::Install();
    }
    void cleanupTestCase()
    {
        // The shared panel goes first, while the log capture is still installed, so that whatever
        // it prints while being destroyed does not reach a handler that has already been removed.
        m_readPanel.reset();
        CapturedLog::Uninstall();
    }
    // Gives every test an empty log. slotsAndConnectionByName() and stateAfterConstruction()
    // depend on it: they read the log right after building a panel, without clearing it
    // themselves.
    void init() { CapturedLog::Clear(); }

    // ---- The object tree --------------------------------------------------------

    void objectTree()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        QCOMPARE(panel.objectName(), QStringLiteral("ConditionSelect"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
        QSet<QString> listed;
        for (const Row &row : FormTable()) {
            listed << row.name;
            // Looked up as a plain QWidget, so that a widget of the wrong class is still found and
            // the next check can say which class it has.
            QWidget *w = Find<QWidget>(panel, row.name);
            QVERIFY2(w, qPrintable(row.name));
            // The exact class name is compared, not a cast, so a subclass in place of the listed
            // class fails as well.
            QVERIFY2(
                QLatin1String(w->metaObject()->className()) == row.className,
                qPrintable(row.name + QLatin1String(" is a ") + QLatin1String(w->metaObject()->className())));
            QVERIFY2(NamedParent(w) == row.parent,
                     qPrintable(row.name + QLatin1String(" under ") + NamedParent(w)));
            // Only a null caption means that there is nothing to compare. Testing isEmpty()
            // instead would also skip rows that give a blank caption.
            if (row.caption.isNull())
                continue;
            // Stays empty for a widget that is neither a label nor a button, so a row that gives a
            // text for another kind of widget fails.
            QString caption;
            if (auto *label = qobject_cast<QLabel *>(w))
                caption = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                caption = button->text();
            QVERIFY2(caption == row.caption, qPrintable(row.name + QLatin1String(": \"") + caption + '"'));
        }
        // Every widget the form names exists once, and none is missing from the table.
        QMap<QString, int> names;
        // The reverse direction: starts from the widgets that exist, to find names that occur
        // twice or have no row. Unnamed widgets are inner parts made by Qt and cannot be listed.
        for (QWidget *w : panel.findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !QtOwnName(w->objectName()))
                ++names[w->objectName()];
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
            // The names of two tab bars. The bars come with their tab widgets and get these names
            // after the form is built, which renames() checks, so the form table does not list
            // them.
            if (it.key() != QLatin1String("straight") && it.key() != QLatin1String("FiveTab"))
                QVERIFY2(listed.contains(it.key()),
                         qPrintable(it.key() + QLatin1String(" is not in the table")));
        }
        QVERIFY(!panel.findChild<QObject *>("Com_Five_1"));
        QVERIFY(!panel.findChild<QObject *>("Com_Five_MM_IV"));
        // Guards the other end of the range: a further box after Elim_012_cB_26 would change this
        // count.
        QCOMPARE(panel.findChildren<QCheckBox *>(QRegularExpression("^Elim_012_cB_")).size(), 27);
    }

    void tabCaptions()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const struct
        {
            const char *tabs;
            QStringList pages;
            QStringList captions;
        } tabs[] = {
            {"tabPageCon",
             {"tabPageI", "tabPageII", "tabPageIII", "tabPageV"},
             {"和值/类型 ", "和尾/跨度/AC值 ", "奇偶/大小/质合/012路 ", "高级杀号 "}},
            {"straightSel",
             {"straightLay", "rubbishCom", "siftTwoNum", "fixeSiftTwoNum", "sureSiftTwoNum", "mixed",
              "formula"},
             {"杀直选", "垃圾复式", "杀2码", "定位杀2码", "定位杀", "交集", "公式"}},
            {"FiveTabWidget", {"tab_I", "tab_II", "tab_III"}, {"杀直选", "垃圾复式", "交集"}},
        };
        for (const auto &t : tabs) {
            auto *w = Find<QTabWidget>(panel, t.tabs);
            QVERIFY(w);
            // Comparing the counts first keeps the indexes below in range and catches an extra
            // tab, which the loop over the expected pages would not see.
            QCOMPARE(w->count(), t.pages.size());
            for (int i = 0; i < t.pages.size(); ++i) {
                QCOMPARE(w->widget(i)->objectName(), t.pages.at(i));
                // The blanks at the end of the tabPageCon captions are part of the text and are
                // compared with it.
                QCOMPARE(w->tabText(i), t.captions.at(i));
            }
        }
        // With eliding off, captions that do not fit are not shortened with dots.
        QCOMPARE(Find<QTabWidget>(panel, "tabPageCon")->elideMode(), Qt::ElideNone);
    }

    void tooltips()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const QList<QPair<const char *, const char *>> tips = {
            {"labTip", "批量过滤复式号码。如输入123 234 345 456则代表缩水结果中不会出现123 234 345 456"},
            {"labTip_1", "批量过滤复式号码。如输入123*3457*789则代表百、十、个位不会出现123、3457、789"},
            {"labTip_2", "批量过滤复式号码。如输入12 23 45则代表缩水结果中含有12 23 45的号码均不会出现"},
            {"labTip_3", "批量过滤复式号码。如输入1*3则代表百位、个位分别不会出现1、3（*代表任意数字）"},
            {"labTip_4", "批量过滤复式号码。过滤百位、十位、个位同时出现输入的数字"},
            {"labTip_5", "批量过滤复式号码。如输入123则代缩水结果中必须出现123"},
            {"labTip_6", "批量过滤复式号码。缩水过程中会过滤掉不符合条件的号码"},
            {"labTip_7", "批量过滤复式号码。如输入12345则代表缩水结果中不会出现123345"},
            {"labTip_8",
             "批量过滤复式号码。如输入123*3457*789*54*1则代表万位、千位、百位、十位、个位分别不会出现123、"
             "3457、789、54、1"},
            {"labTip_9", "批量过滤复式号码。如输入12345则代表缩水结果中必会出现12345"},
        };
        for (const auto &t : tips) {
            auto *label = Find<QLabel>(panel, t.first);
            QVERIFY(label);
            // The whole tooltip including its markup is compared, so the text has to be repeated
            // exactly as the form holds it, punctuation included.
            QCOMPARE(label->toolTip(), Tip(t.second));
            QCOMPARE(label->textFormat(), Qt::RichText);
        }
        QCOMPARE(Find<QLineEdit>(panel, "MatchFilter_le_text")->toolTip(),
                 QStringLiteral("输入号码的个数不能小于最大选择出数"));
        // Instruction labels: none on the three-star tabs has a context menu, the five-star ones keep theirs.
        for (const char *name : {"lab_straight", "lab_rubbishCom", "lab_sift", "lab_fixeSif", "lab_sureSift",
                                 "lab_mixed", "label_51"})
            QCOMPARE(Find<QLabel>(panel, name)->contextMenuPolicy(), Qt::NoContextMenu);
        for (const char *name : {"lab_straight_2", "lab_rubbishCom_2", "lab_mixed_2"})
            QCOMPARE(Find<QLabel>(panel, name)->contextMenuPolicy(), Qt::DefaultContextMenu);
    }

    void gridCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rowSpan");
        // The widget name doubles as the name of the data row, so a failure names the widget
        // directly. The row span defaults to 1, and only tabPageCon needs another value.
        auto add = [](const QString &name, const char *grid, int row, int column, int span = 1) {
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(grid) << row << column << span;
        };
        // The tab widget and the title label both start in cell (0, 0) and overlap there. The tab
        // widget covers nine rows, while the title takes one.
        add("tabPageCon", "TopGridlayout", 0, 0, 9);
        add("labConTitle", "TopGridlayout", 0, 0);
        // Twelve boxes per row, starting at column 1: box n sits at row n / 12, column n % 12 + 1.
        // Box 11 ends the first row at column 12, box 12 opens row 1 at column 1, and box 27 lands
        // at (2, 4). The rows chosen are the corners where a wrong wrap would show.
        add("CB_Three_0", "gridLayout", 0, 1);
        add("CB_Three_11", "gridLayout", 0, 12);
        add("CB_Three_12", "gridLayout", 1, 1);
        add("CB_Three_24", "gridLayout", 2, 1);
        add("CB_Three_27", "gridLayout", 2, 4);
        // Also twelve per row, but starting at column 0: box 45 gives 45 / 12 = 3 and 45 % 12 = 9.
        add("CB_Five_0", "gridLayout_3", 0, 0);
        add("CB_Five_11", "gridLayout_3", 0, 11);
        add("CB_Five_36", "gridLayout_3", 3, 0);
        add("CB_Five_45", "gridLayout_3", 3, 9);
        add("Combin_cB_0", "ggB_combinaCBLay", 0, 0);
        add("Combin_cB_2", "ggB_combinaCBLay", 0, 2);
        add("Combin_cB_3", "ggB_combinaCBLay", 1, 0);
        add("Combin_cB_5", "ggB_combinaCBLay", 1, 2);
        add("Com_Five_0", "ggB_combinaCBLay_2", 0, 0);
        add("Com_Five_2", "ggB_combinaCBLay_2", 0, 1);
        add("Com_Five_6", "ggB_combinaCBLay_2", 0, 5);
        // Nine boxes per row, in the grid rows 0, 2 and 3. Row 1 is left out, so box 9 opens row 2
        // and box 18 opens row 3. gridGaps() checks that row 1 is really empty.
        add("Elim_012_cB_0", "g012Lay", 0, 0);
        add("Elim_012_cB_4", "g012Lay", 0, 9);
        add("Elim_012_cB_8", "g012Lay", 0, 15);
        add("Elim_012_cB_9", "g012Lay", 2, 0);
        add("Elim_012_cB_14", "g012Lay", 2, 12);
        add("Elim_012_cB_18", "g012Lay", 3, 0);
        add("Elim_012_cB_26", "g012Lay", 3, 15);
        add("label_37", "gridLayout_4", 0, 0);
        add("lineEdit", "gridLayout_4", 0, 1);
        add("label_38", "gridLayout_4", 1, 0);
        add("lineEdit_2", "gridLayout_4", 1, 1);
        add("label_39", "gridLayout_4", 3, 0);
        add("lineEdit_3", "gridLayout_4", 3, 1);
    }
    void gridCells()
    {
        QFETCH(QString, name);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, rowSpan);
        ConditionSelect &panel = ReadOnlyPanel();
        auto *layout = panel.findChild<QGridLayout *>(grid);
        QVERIFY(layout);
        QWidget *w = Find<QWidget>(panel, name);
        QVERIFY(w);
        // indexOf() knows only the items held directly by this layout and returns -1 for a widget
        // in a nested or different layout. It has to be checked before the position is read, since
        // getItemPosition() needs a valid index.
        const int index = layout->indexOf(w);
        QVERIFY2(index >= 0, "not in the grid");
        int r = -1, c = -1, rs = 0, cs = 0;
        layout->getItemPosition(index, &r, &c, &rs, &cs);
        QCOMPARE(r, row);
        QCOMPARE(c, column);
        QCOMPARE(rs, rowSpan);
    }

    void gridGaps()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        // The positional fields leave row 2 empty; column 0 of the three-star sums stays empty.
        auto *fields = panel.findChild<QGridLayout *>("gridLayout_4");
        // itemAtPosition() returns null for an empty cell, so this tells a deliberately free row
        // from one that holds a spacer.
        QVERIFY(!fields->itemAtPosition(2, 0) && !fields->itemAtPosition(2, 1));
        // The first half of the condition protects the second: spacerItem() may only be called on
        // an item that exists.
        QVERIFY(fields->itemAtPosition(1, 2) && fields->itemAtPosition(1, 2)->spacerItem());
        auto *sums = panel.findChild<QGridLayout *>("gridLayout");
        for (int r = 0; r < 3; ++r)
            QVERIFY(!sums->itemAtPosition(r, 0));
        auto *road = panel.findChild<QGridLayout *>("g012Lay");
        // Covers columns 0 to 15, the span the boxes of this grid use. The spacer checked below
        // stands one column further, at 16.
        for (int c = 0; c < 16; ++c)
            QVERIFY(!road->itemAtPosition(1, c));
        QVERIFY(road->itemAtPosition(3, 16) && road->itemAtPosition(3, 16)->spacerItem());
        // 19 of the 27 patterns end with a blank.
        int blanks = 0;
        for (QCheckBox *box : panel.findChild<QWidget *>("g012")->findChildren<QCheckBox *>())
            blanks += box->text().endsWith(' ') ? 1 : 0;
        QCOMPARE(blanks, 19);
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        auto add = [](const QString &name, QSize min, QSize max) {
            QTest::newRow(qPrintable(name)) << name << min << max;
        };
        // Equal minimum and maximum mean a fixed size. The panel itself is fixed, so everything
        // inside has to fit into 503 by 469.
        add("ConditionSelect", QSize(503, 469), QSize(503, 469));
        add("tabPageCon", QSize(0, 0), QSize(kMax, 279));
        add("labConTitle", QSize(105, 44), QSize(105, 44));
        for (const char *page : {"tabPageII", "tabPageIII", "tabPageV"})
            add(page, QSize(0, 0), QSize(503, kMax));
        add("ModelStacked", QSize(0, 0), QSize(kMax, 100));
        add("com_Three_Min", QSize(67, 18), QSize(kMax, kMax));
        add("com_Three_Max", QSize(67, 18), QSize(kMax, kMax));
        // The five-star range boxes are fixed, while the three-star ones above share only their
        // minimum and may grow.
        add("Com_Five_SumI", QSize(67, 18), QSize(67, 18));
        add("Com_Five_SumII", QSize(67, 18), QSize(67, 18));
        add("label_8", QSize(0, 0), QSize(15, kMax));
        add("label_13", QSize(0, 0), QSize(15, kMax));
        for (const char *button : {"btn_AddCon_Three", "btn_AddCon_Five", "btnFiveMM", "btnFiveOE",
                                   "btnFivePA", "btnFive012", "btnFormulaI"})
            add(button, QSize(64, 28), QSize(kMax, kMax));
        add("btnFormulaII", QSize(64, 28), QSize(64, 28));
        add("CB_Five_0", QSize(35, 0), QSize(35, kMax));
        add("CB_Five_45", QSize(35, 0), QSize(35, kMax));
        // Boxes 2 and 3 mark a boundary: the minimum width of 28 starts at CB_Five_AC_3, and box 2
        // still has none.
        add("CB_Five_AC_2", QSize(0, 0), QSize(kMax, kMax));
        add("CB_Five_AC_3", QSize(28, 0), QSize(kMax, kMax));
        add("CB_Five_AC_9", QSize(28, 0), QSize(kMax, kMax));
        for (const char *kind : {"MM", "OE", "PA", "012"})
            for (const char *suffix : {"I", "II", "III", "V", "VI"})
                add(QStringLiteral("Com_Five_%1_%2").arg(kind, suffix), QSize(50, 24), QSize(50, 24));
        for (const char *box : {"comb_Formula_I", "comb_Formula_II", "comb_Formula_III", "comb_Formula_V",
                                "comb_Formula_IV", "comb_Formula_VI", "comb_Formula_VII", "lE_Formula_2"})
            add(box, QSize(60, 24), QSize(60, 24));
        add("label_40", QSize(82, 0), QSize(82, kMax));
        add("label_41", QSize(82, 0), QSize(82, kMax));
        for (const char *edit : {"lineEdit", "lineEdit_2", "lineEdit_3"})
            add(edit, QSize(60, 25), QSize(60, kMax));
        add("FormulaWid", QSize(0, 120), QSize(kMax, 120));
        add("labMatchText", QSize(0, 45), QSize(kMax, 45));
        add("MatchFilter_le_text", QSize(66, 24), QSize(66, 24));
        add("MatchFilter_Btn_Add", QSize(47, 27), QSize(47, 27));
        add("MatchFilter_tabWid", QSize(214, 99), QSize(214, 99));
        add("labAD", QSize(501, 190), QSize(501, 190));
    }
    void sizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        ConditionSelect &panel = ReadOnlyPanel();
        // Find() returns only descendants, so the panel's own name would give null and has to be
        // resolved here.
        QWidget *w = name == QLatin1String("ConditionSelect") ? &panel : Find<QWidget>(panel, name);
        QVERIFY(w);
        QCOMPARE(w->minimumSize(), minimum);
        QCOMPARE(w->maximumSize(), maximum);
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QMargins>("margins");
        auto add = [](const char *name, int spacing, QMargins margins) {
            QTest::newRow(name) << QString::fromLatin1(name) << spacing << margins;
        };
        add("verticalLayout", 0, QMargins(0, 0, 0, 0));
        add("TopGridlayout", 0, QMargins(0, 0, 0, 0));
        // A spacing of -2 tells layouts() to skip that comparison. The value cannot clash with a
        // real result, because -1 is the lowest that QLayout::spacing() reports.
        add("verticalLayout_29", -2, QMargins(21, 0, 20, 0));
        add("verticalLayout_6", -2, QMargins(21, 22, 0, 0));
        add("verticalLayout_32", 11, QMargins(21, 0, 0, 0));
        add("verticalLayout_41", 0, QMargins(0, 0, 0, 0));
        add("hSumLay", 19, QMargins(0, 20, 0, 0));
        add("hSumFiveLay", 19, QMargins(0, 9, 0, 0));
        add("hThreeSumNumLay", 22, QMargins(0, 0, 0, 0));
        add("hFiveACLay", 18, QMargins(0, 0, 0, 0));
        add("hMMLay", 7, QMargins(0, 4, 0, 0));
        add("g012Lay", -2, QMargins(0, 4, 0, 0));
        add("verticalLayout_34", 7, QMargins(21, 9, 21, 11));
        add("verticalLayout_24", 7, QMargins(21, 11, 21, 28));
        add("verticalLayout_23", 0, QMargins(10, 0, 60, 0));
        add("HLayoutThreebottom", 51, QMargins(20, 28, 25, 19));
        add("horizontalLayout_5", 0, QMargins(0, 0, 0, 0));
    }
    void layouts()
    {
        QFETCH(QString, name);
        QFETCH(int, spacing);
        QFETCH(QMargins, margins);
        ConditionSelect &panel = ReadOnlyPanel();
        auto *layout = panel.findChild<QLayout *>(name);
        QVERIFY(layout);
        // The skip is needed for g012Lay above all: QGridLayout::spacing() returns -1 when its two
        // spacings differ, and they are 12 and 4 here. They are compared one by one below, and
        // again with every data row.
        if (spacing != -2)
            QCOMPARE(layout->spacing(), spacing);
        QCOMPARE(layout->contentsMargins(), margins);
        auto *g012 = panel.findChild<QGridLayout *>("g012Lay");
        QCOMPARE(g012->horizontalSpacing(), 12);
        QCOMPARE(g012->verticalSpacing(), 4);
        auto *fields = panel.findChild<QGridLayout *>("gridLayout_4");
        QCOMPARE(fields->horizontalSpacing(), 11);
        QCOMPARE(fields->verticalSpacing(), 16);
    }

    void comboItems()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        // The result of Find() is used without a check, so a missing or doubled combo box ends
        // this test with a crash and not with a message; objectTree() is the test that names such
        // a widget.
        auto items = [&](const char *name) { return Items(Find<QComboBox>(panel, name)); };
        // At the start both bounds offer the full range. rangeRefills() covers how the upper list
        // shrinks once a lower bound is picked.
        QCOMPARE(items("com_Three_Min"), Numbers(0, 27));
        QCOMPARE(items("com_Three_Max"), Numbers(0, 27));
        QCOMPARE(items("Com_Five_SumI"), Numbers(0, 45));
        QCOMPARE(items("Com_Five_SumII"), Numbers(0, 45));
        const QList<QPair<const char *, QStringList>> five = {
            {"MM", {"大", "小"}}, {"OE", {"偶", "奇"}}, {"PA", {"质", "合"}}, {"012", {"0", "1", "2"}}};
        for (const auto &row : five)
            for (const char *suffix : {"I", "II", "III", "V", "VI"})
                QCOMPARE(
                    Items(Find<QComboBox>(panel, QStringLiteral("Com_Five_%1_%2").arg(row.first, suffix))),
                    row.second);
        const QStringList positions{"百位", "十位", "个位"};
        const QStringList comparisons{"等于", "大于", "小于", "大于等于", "小于等于"};
        QCOMPARE(items("comb_Formula_I"), positions);
        QCOMPARE(items("comb_Formula_III"), positions);
        QCOMPARE(items("comb_Formula_IV"), positions);
        QCOMPARE(items("comb_Formula_VII"), positions);
        QCOMPARE(items("comb_Formula_II"), (QStringList{"加", "减", "乘", "除"}));
        QCOMPARE(items("comb_Formula_V"), comparisons);
        QCOMPARE(items("comb_Formula_VI"), comparisons);
        // The current items: "十位" on the second position of each formula, the first item elsewhere.
        for (QComboBox *box : panel.findChildren<QComboBox *>()) {
            // Goes over every combo box in the panel and not a list of names, so a new box has to
            // start on its first item or be added to this exception.
            const bool second = box->objectName() == QLatin1String("comb_Formula_III") ||
                                box->objectName() == QLatin1String("comb_Formula_VII");
            QVERIFY2(box->currentIndex() == (second ? 1 : 0), qPrintable(box->objectName()));
        }
        QCOMPARE(Find<QComboBox>(panel, "comb_Formula_VII")->currentText(), QStringLiteral("十位"));
    }

    void matchTable()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        auto *table = Find<QTableWidget>(panel, "MatchFilter_tabWid");
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->rowCount(), 0);
        const QStringList headers{"号码", "出数", "操作"};
        // Header texts and widths are compared for all three columns. The widths have to hold
        // without any help from the view, as the first section is checked below to be fixed.
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(table->horizontalHeaderItem(c)->text(), headers.at(c));
            QCOMPARE(table->columnWidth(c), 76);
        }
        QCOMPARE(table->horizontalHeaderItem(0)->sizeHint(), QSize(29, 29));
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->focusPolicy(), Qt::NoFocus);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        // Scrolling sideways is switched off, and both the table and its vertical scroll bar
        // refuse a context menu; the scroll bar is a widget with a policy of its own, so it is
        // checked separately.
        QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(table->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(table->verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // ---- Renames and the state after construction -------------------------------

    void renames()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        auto *straight = Find<QTabWidget>(panel, "straightSel");
        auto *five = Find<QTabWidget>(panel, "FiveTabWidget");
        QVERIFY(straight && five);
        // These names are what the style sheet's "#straight::tab" and "#FiveTab::tab" selectors
        // match, and styleSheetIsTheResource() checks that the selectors are there. Changing a
        // name on one side only would silently drop the look of the tabs.
        QCOMPARE(straight->tabBar()->objectName(), QStringLiteral("straight"));
        QCOMPARE(five->tabBar()->objectName(), QStringLiteral("FiveTab"));
        QVERIFY(!panel.findChild<QObject *>("straightSelect"));
        QVERIFY(!panel.findChild<QObject *>("FiveTabWid"));
        QCOMPARE(straight->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(five->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(Find<QWidget>(panel, "SpecialThree")->contentsMargins(), QMargins(0, 8, 0, 0));
        QCOMPARE(panel.contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void stateAfterConstruction()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        auto index = [&](const char *name) { return Find<QStackedWidget>(panel, name)->currentIndex(); };
        QCOMPARE(Find<QTabWidget>(panel, "tabPageCon")->currentIndex(), 0);
        QCOMPARE(index("SumStackedWid"), 0);
        QCOMPARE(index("ModelStacked"), 0);
        QCOMPARE(index("ModelStacked_I"), 0);
        // Right after construction the stacks do not agree: this one and PaOE12StackedWid stand on
        // page 1, the others on page 0. Whoever shows the panel has to call SetLotteryPage() to
        // bring them together, which lotteryPages() checks.
        QCOMPARE(index("ACStacked"), 1);
        QCOMPARE(index("PaOE12StackedWid"), 1);
        QCOMPARE(index("SpecialStackedWid"), 0);
        QCOMPARE(index("bottomStacked"), 0);
        QCOMPARE(Find<QTabWidget>(panel, "straightSel")->currentIndex(), 0);
        QCOMPARE(Find<QTabWidget>(panel, "FiveTabWidget")->currentIndex(), 2);
        QVERIFY(Find<QRadioButton>(panel, "radioButton")->isChecked());
        QVERIFY(Find<QRadioButton>(panel, "radioButton_3")->isChecked());
        QVERIFY(!Find<QRadioButton>(panel, "radioButton_2")->isChecked());
        QVERIFY(!Find<QRadioButton>(panel, "radioButton_4")->isChecked());
        for (QCheckBox *box : panel.findChildren<QCheckBox *>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        // An editable combo box contains a line edit that shows its current item, so such an edit
        // would not be empty and is skipped.
        for (QLineEdit *edit : panel.findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(edit->parentWidget()))
                QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        for (QPlainTextEdit *edit : panel.findChildren<QPlainTextEdit *>())
            QVERIFY(edit->toPlainText().isEmpty());
        // Buttons that Qt adds to the tab bars may be disabled while there is nothing to scroll,
        // so only the widgets of the form have to be enabled.
        for (QWidget *w : panel.findChildren<QWidget *>())
            QVERIFY2(w->isEnabled() || QtOwnName(w->objectName()), qPrintable(w->objectName()));
        QVERIFY(NoEntries(engine));
        QCOMPARE(panel.LotteryPage(), 0);
        QVERIFY(SlotsReached().isEmpty()); // building the panel runs no slot of the engine's controls
    }

    void lotteryPages()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const char *const stacks[] = {"SumStackedWid", "ACStacked", "PaOE12StackedWid", "SpecialStackedWid",
                                      "bottomStacked"};
        // The strip has no minimum height until a play is set. After the first SetLotteryPage() it
        // is 137 for either play.
        QCOMPARE(Find<QWidget>(panel, "bottomWid")->minimumHeight(), 0);
        // Starts at 1, so the first call already has to move the stacks that were built on page 0.
        // The following 0 and 1 then move all five in each direction.
        for (int play : {1, 0, 1}) {
            panel.SetLotteryPage(play);
            for (const char *stack : stacks)
                QVERIFY2(Find<QStackedWidget>(panel, stack)->currentIndex() == play, stack);
            QCOMPARE(Find<QWidget>(panel, "bottomWid")->minimumHeight(), 137);
            QCOMPARE(panel.LotteryPage(), play);
        }
    }

    void playComboOfTheMainDialog()
    {
        FilterEngine engine;
        SelectNumberTool tool(engine);
        ConditionSelect &panel = tool.ConditionPanel();
        QCOMPARE(panel.parentWidget() != nullptr, true);
        const char *const stacks[] = {"SumStackedWid", "ACStacked", "PaOE12StackedWid", "SpecialStackedWid",
                                      "bottomStacked"};
        auto *play = tool.findChild<QComboBox *>("comSelLottery");
        // Setting an index that is already current emits no signal. If the combo box starts at 0,
        // the first pass therefore checks what the dialog set up by itself, and the next two check
        // the reaction to a change.
        for (int index : {0, 1, 0}) {
            play->setCurrentIndex(index);
            for (const char *stack : stacks)
                QVERIFY2(Find<QStackedWidget>(panel, stack)->currentIndex() == index, stack);
            QCOMPARE(Find<QWidget>(panel, "bottomWid")->minimumHeight(), 137);
        }
    }

    // ---- Wiring -----------------------------------------------------------------

    void slotsAndConnectionByName()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        // Holds what building this one panel printed, since init() has just cleared the log. Qt
        // warns here about an "on_..." slot whose object or signal it cannot find, which otherwise
        // only shows as a control that does nothing.
        const QString log = CapturedLog::Text();
        QVERIFY2(!log.contains(QLatin1String("No matching signal")), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String("QMetaObject::connectSlotsByName")), qPrintable(log));
        const QMetaObject *meta = panel.metaObject();
        QStringList declared;
        // Starting at methodOffset() leaves out everything inherited from the base classes. What
        // remains has to consist of slots only, so a signal or an invokable method added to the
        // panel fails the comparison of the type.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            QCOMPARE(m.methodType(), QMetaMethod::Slot);
            declared << QString::fromLatin1(m.methodSignature());
        }
        QStringList expected;
        for (const char *slot : kSlots)
            expected << QString::fromLatin1(slot);
        // Compared before the lists, so that a missing or additional slot is reported as a plain
        // number first. The list comparison then also fixes the order of declaration, which means
        // that moving a slot in the header requires the same move in kSlots.
        QCOMPARE(declared.size(), 73);
        QCOMPARE(declared, expected);
        int byName = 0;
        for (const QString &slot : declared)
            byName += slot.startsWith(QLatin1String("on_")) ? 1 : 0;
        // Counts the slots that rely on their name to be connected. The remaining 13 have no "on_"
        // prefix and are connected in another way or called directly.
        QCOMPARE(byName, 60);
        // The context-menu actions exist.
        QStringList actions;
        // Only direct children are asked for, because the edits inside the panel may own actions
        // themselves. The order of the list is the order in which the panel created them.
        for (QAction *a : panel.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
            actions << a->text();
        QCOMPARE(actions, (QStringList{"复制", "粘贴", "选择所有", "剪贴"}));
    }

    // Every control once: each reaches the slot of the table, or none, never two.
    void everyControlReachesItsSlot()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const QMap<QString, QString> expected = ExpectedSlots();
        QSet<QString> controls;
        // Performs one action and compares the slots it ran with the table. QVERIFY2 inside a
        // lambda leaves only the lambda, so each loop below asks currentTestFailed() after the
        // call and stops there.
        auto check = [&](QWidget *w, const std::function<void()> &act) {
            const QString name = w->objectName();
            controls << name;
            // Drops the report of the previous control, so that the list read below belongs to
            // this action alone.
            CapturedLog::Clear();
            act();
            const QStringList reached = SlotsReached();
            // A control that is not in the table gives an empty string, and then nothing may be
            // reported. Otherwise the list must hold exactly the one expected slot, which also
            // catches a slot that is connected twice.
            const QString want = expected.value(name);
            if (want.isEmpty())
                QVERIFY2(reached.isEmpty(),
                         qPrintable(name + QLatin1String(" reached ") + reached.join(',')));
            else
                QVERIFY2(reached == QStringList{want},
                         qPrintable(name + QLatin1String(" reached ") + reached.join(',') + " not " + want));
        };
        for (QAbstractButton *b : panel.findChildren<QAbstractButton *>()) {
            // Unnamed buttons are inner parts of Qt's widgets, such as the corner button of the
            // table, and have no place in the slot table.
            if (QtOwnName(b->objectName()) || b->objectName().isEmpty())
                continue;
            check(b, [b] { b->click(); });
            if (QTest::currentTestFailed())
                return;
        }
        for (QLineEdit *e : panel.findChildren<QLineEdit *>()) {
            if (qobject_cast<QComboBox *>(e->parentWidget()))
                continue;
            // A single character, because each accepted key emits a signal of its own and two keys
            // would report the slot twice. It has to be a digit, as the validators refuse letters.
            check(e, [e] { QTest::keyClicks(e, QStringLiteral("7")); });
            QCOMPARE(e->text(), QStringLiteral("7"));
            if (QTest::currentTestFailed())
                return;
        }
        for (QPlainTextEdit *e : panel.findChildren<QPlainTextEdit *>()) {
            check(e, [e] { QTest::keyClicks(e, QStringLiteral("7")); });
            if (QTest::currentTestFailed())
                return;
        }
        for (QComboBox *c : panel.findChildren<QComboBox *>()) {
            // Picks an index that differs from the current one, because setCurrentIndex() emits
            // nothing without a change. Boxes standing on 1, such as comb_Formula_III at the
            // start, go to 2 and the others go to 1, an index that even the boxes with two items
            // have.
            check(c, [c] { c->setCurrentIndex(c->currentIndex() == 1 ? 2 : 1); });
            if (QTest::currentTestFailed())
                return;
        }
        // Every control of the table was among them.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(controls.contains(it.key()), qPrintable(it.key()));
        // Slots 5, 62 and 72 have no control.
        QVERIFY(!expected.values().contains(QStringLiteral("SaveSelContent(bool,INDEX_TYPE,QString)")));
        QVERIFY(!expected.values().contains(QStringLiteral("removeCurRow()")));
        QVERIFY(!expected.values().contains(QStringLiteral("MyRigthMen(QPoint)")));
    }

    void sumPageSlots()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        auto *stacked = Find<QStackedWidget>(panel, "ModelStacked");
        auto *stackedFive = Find<QStackedWidget>(panel, "ModelStacked_I");
        // The range button is clicked first because the other one is checked from the start, so
        // the first click really has to switch the page.
        Find<QRadioButton>(panel, "radioButton_2")->click();
        QCOMPARE(stacked->currentIndex(), 1);
        Find<QRadioButton>(panel, "radioButton")->click();
        QCOMPARE(stacked->currentIndex(), 0);
        Find<QRadioButton>(panel, "radioButton_4")->click();
        QCOMPARE(stackedFive->currentIndex(), 1);
        // Minimum and maximum are both set, which fixes the height. The five-star stack is 60 high
        // on the range page and needs 105 for its rows of check boxes, so the slot has to change
        // the height together with the page.
        QCOMPARE(stackedFive->minimumHeight(), 60);
        QCOMPARE(stackedFive->maximumHeight(), 60);
        Find<QRadioButton>(panel, "radioButton_3")->click();
        QCOMPARE(stackedFive->currentIndex(), 0);
        QCOMPARE(stackedFive->minimumHeight(), 105);
        QCOMPARE(stackedFive->maximumHeight(), 105);
        QVERIFY(NoEntries(engine)); // switching pages changes no entry
    }

    void rangeRefills()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        auto *min = Find<QComboBox>(panel, "com_Three_Min");
        auto *max = Find<QComboBox>(panel, "com_Three_Max");
        // The upper list is rebuilt from the chosen lower bound: picking "5" leaves "5" to "27"
        // with "5" selected, so an upper bound below the lower one cannot be chosen.
        min->setCurrentIndex(min->findText("5"));
        QCOMPARE(Items(max), Numbers(5, 27));
        QCOMPARE(max->currentText(), QStringLiteral("5"));
        // The edge of the range, where index and value agree: the lower bound 27 leaves a single
        // choice.
        min->setCurrentIndex(27);
        QCOMPARE(Items(max), QStringList{"27"});
        auto *fiveMin = Find<QComboBox>(panel, "Com_Five_SumI");
        auto *fiveMax = Find<QComboBox>(panel, "Com_Five_SumII");
        fiveMin->setCurrentIndex(3);
        QCOMPARE(Items(fiveMax), Numbers(3, 45));
        QCOMPARE(fiveMax->currentText(), QStringLiteral("3"));
        // A cleared lower bound offers no "-1" above it.
        min->clear();
        // clear() reports index -1 to the slot, which has to empty the upper list and not count on
        // from that value.
        QCOMPARE(max->count(), 0);
    }

    // ---- Inputs -----------------------------------------------------------------

    void validatedFieldsRefuseLetters()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const QValidator *shared = nullptr;
        for (const char *name :
             {"MatchFilter_le_text", "lE_Formula_2", "lineEdit", "lineEdit_2", "lineEdit_3"}) {
            auto *edit = Find<QLineEdit>(panel, name);
            QVERIFY(edit->validator());
            // From the second edit on, the validator has to be the very same object. The pointers
            // are compared, so separate validators with equal rules would fail.
            if (shared)
                QCOMPARE(edit->validator(), shared);
            shared = edit->validator();
            QTest::keyClicks(edit, QStringLiteral("a"));
            QVERIFY2(edit->text().isEmpty(), name);
            // The refused letter must not stop the input: "4" is taken, "x" is dropped and "2"
            // follows, which leaves "42".
            QTest::keyClicks(edit, QStringLiteral("4x2"));
            QCOMPARE(edit->text(), QStringLiteral("42"));
        }
    }

    void noContextMenus()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        // The panel has to be on screen, so that the positions mapped below are real and a menu
        // could actually open.
        panel.show();
        QList<QWidget *> targets;
        for (QPlainTextEdit *edit : panel.findChildren<QPlainTextEdit *>())
            targets << edit;
        for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lE_Formula_2"})
            targets << Find<QLineEdit>(panel, name);
        // Eight plain text edits and four line edits. The number makes sure that the loop below
        // does not pass because it found too few targets.
        QCOMPARE(targets.size(), 12);
        for (QWidget *target : targets) {
            // With this policy Qt only emits customContextMenuRequested() and shows no standard
            // menu. Nothing opens as long as no slot answers the signal, and the panel's
            // MyRigthMen(QPoint) slot is one that no control reaches.
            QCOMPARE(target->contextMenuPolicy(), Qt::CustomContextMenu);
            QVERIFY(!target->acceptDrops());
            // A menu would run modally: close it and remember that it came.
            bool menuShown = false;
            QTimer closer;
            // A menu opened with exec() runs its own event loop inside sendEvent(), and only a
            // timer can still act there. Without it, a menu that does appear would hang the test
            // instead of failing it.
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *popup = QApplication::activePopupWidget()) {
                    menuShown = true;
                    popup->close();
                }
            });
            closer.start(10);
            QWidget *receiver = target;
            // A scroll area receives mouse and context menu events through its viewport, so the
            // event has to be sent there to take the path of a real click.
            if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
                receiver = area->viewport();
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    receiver->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(receiver, &event);
            // Checks both ways a menu can come: a modal one was closed and noted by the timer,
            // while one opened without blocking is still the active popup at this point.
            QVERIFY2(!menuShown && !QApplication::activePopupWidget(), qPrintable(target->objectName()));
            if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
                QCOMPARE(area->verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
        }
        QCOMPARE(Find<QLineEdit>(panel, "MatchFilter_le_text")->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void ownDelegatePerComboBox()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        QSet<QAbstractItemDelegate *> delegates;
        const QList<QComboBox *> boxes = panel.findChildren<QComboBox *>();
        // Four range boxes, the twenty position boxes of the five-star page and the seven formula
        // boxes, 31 in all.
        QCOMPARE(boxes.size(), 4 + 20 + 7);
        for (QComboBox *box : boxes) {
            QVERIFY2(qobject_cast<Sievo::FouceDelegate *>(box->itemDelegate()),
                     qPrintable(box->objectName()));
            delegates << box->itemDelegate();
        }
        // The set drops repeated pointers, so a delegate shared by two combo boxes would make it
        // smaller than the list of boxes.
        QCOMPARE(delegates.size(), boxes.size());
    }

    // ---- Style ------------------------------------------------------------------

    void styleSheetIsTheResource()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        Sievo::InitResources();
        QFile file(QStringLiteral(":/qss/ConditionSelect.qss"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(!text.isEmpty());
        // The sheet has to be applied unchanged. The selectors are then looked up in the file's
        // text, which this comparison has shown to equal the panel's.
        QCOMPARE(panel.styleSheet(), text);
        for (const char *selector :
             {"#straightSel", "#straight::tab", "#FiveTabWidget", "#FiveTab::tab", "QCheckBox::indicator",
              "QRadioButton::indicator", "#labAD", "#MatchFilter_Btn_Add"})
            QVERIFY2(text.contains(QLatin1String(selector)), selector);
    }

    void everyPictureExists()
    {
        Sievo::InitResources();
        const QStringList sheets = QDir(QStringLiteral(":/qss")).entryList(QDir::Files);
        QVERIFY(sheets.contains(QStringLiteral("ConditionSelect.qss")));
        // Captures the path between the brackets without blanks around it. The capture is used as
        // a file name as it stands, so the sheets have to write their paths without quotes.
        static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
        int pictures = 0;
        for (const QString &sheet : sheets) {
            QFile file(QStringLiteral(":/qss/") + sheet);
            QVERIFY(file.open(QIODevice::ReadOnly));
            auto it = url.globalMatch(QString::fromUtf8(file.readAll()));
            while (it.hasNext()) {
                const QString path = it.next().captured(1);
                QVERIFY2(QFile::exists(path), qPrintable(sheet + ": " + path));
                // An existing file can still be no readable picture, so it is decoded as well. Qt
                // skips a picture it cannot load without failing, and this makes the problem
                // visible.
                QVERIFY2(!QImage(path).isNull(), qPrintable(sheet + ": " + path));
                ++pictures;
            }
        }
        // Without this the test would also pass when the expression matches nothing at all.
        QVERIFY(pictures > 0);
        for (const char *picture :
             {":/image/01.png", ":/image/02.png", ":/image/rabtn.png", ":/image/rabtn1.png", ":/image/jt.png",
              ":/image/addbtn.png", ":/image/addbtnh.png", ":/image/addbtnp.png", ":/image/ad.png"})
            QVERIFY2(!QImage(QString::fromLatin1(picture)).isNull(), picture);
    }

    void setDialogStyle()
    {
        FilterEngine engine;
        ConditionSelect panel(engine);
        const QString before = panel.styleSheet();
        // Removes the lines written while the panel was built, so that the two checks below see
        // only the call with the empty path.
        CapturedLog::Clear();
        // An empty path leaves the function early: it reports Enter but not Out, and the current
        // style sheet stays as it was.
        panel.SetDialogStyle(QString());
        QCOMPARE(panel.styleSheet(), before);
        QVERIFY(CapturedLog::Text().contains(QLatin1String("BaseDialog::SetDialogStyle -- Enter")));
        QVERIFY(!CapturedLog::Text().contains(QLatin1String("BaseDialog::SetDialogStyle -- Out")));

        // The log context names this panel and the function.
        static QStringList contexts;
        // The list is static because a message handler is a plain function pointer, and a lambda
        // converts to one only if it captures nothing. For the same reason it is cleared here and
        // not created empty each time.
        contexts.clear();
        // This handler replaces the log capture for the length of one call. No check stands
        // between installing it and putting the previous one back, because a failing check would
        // return early and leave it installed for the tests that follow.
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (message.contains(QLatin1String("SetDialogStyle")))
                    contexts << QString::fromLatin1(context.category) + ' ' +
                                    QString::fromLatin1(context.function);
            });
        panel.SetDialogStyle(QStringLiteral(":/qss/NoSuchSheet.qss"));
        qInstallMessageHandler(previous);
        // Fixes the number of messages before the loop, since a loop over an empty list would
        // check nothing and pass.
        QCOMPARE(contexts.size(), 2);
        for (const QString &c : contexts) {
            QVERIFY2(c.contains(QLatin1String("conditionselect")), qPrintable(c));
            QVERIFY2(c.contains(QLatin1String("ConditionSelect::SetDialogStyle")), qPrintable(c));
        }
        QVERIFY(panel.styleSheet().isEmpty()); // a missing file: Qt's own look, nothing shown
    }

    // ---- Lifetime ---------------------------------------------------------------

    void mainDialogBuiltAndDestroyedThreeTimes()
    {
        // The first round destroys a dialog nobody has touched. The other two change every combo
        // box first and end on play 1 and play 0, as round % 2 gives 1 and then 0.
        for (int round = 0; round < 3; ++round) {
            FilterEngine engine;
            auto *tool = new SelectNumberTool(engine);
            ConditionSelect &panel = tool->ConditionPanel();
            if (round > 0) {
                // A choice in every combo box first.
                for (QComboBox *box : panel.findChildren<QComboBox *>())
                    box->setCurrentIndex(box->count() - 1);
                tool->findChild<QComboBox *>("comSelLottery")->setCurrentIndex(round % 2);
            }
            // The counters are connected after the choices above, so only later changes count. The
            // QObject is the context of the connections and lives on the stack of the round, so it
            // still exists while the dialog is being deleted.
            int signalsDuringDestruction = 0;
            QObject counter;
            for (QComboBox *box : panel.findChildren<QComboBox *>())
                connect(box, qOverload<int>(&QComboBox::currentIndexChanged), &counter,
                        [&signalsDuringDestruction] { ++signalsDuringDestruction; });
            auto *table = panel.findChild<QTableWidget *>("MatchFilter_tabWid");
            // The table gets its row and item before its own signals are connected, so filling it
            // is not counted. It must not be empty, because clearing an empty table would be less
            // likely to reveal a signal.
            table->insertRow(0);
            table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("13")));
            connect(table->model(), &QAbstractItemModel::modelReset, &counter,
                    [&signalsDuringDestruction] { ++signalsDuringDestruction; });
            connect(table, &QTableWidget::itemChanged, &counter,
                    [&signalsDuringDestruction] { ++signalsDuringDestruction; });
            // Also removes the Enter lines caused by the choices above, so that every slot found
            // afterwards ran during the destruction.
            CapturedLog::Clear();
            // Deleted by hand, while the engine and the counter still exist. A combo box or table
            // that signals a change at this point could call a slot of a panel that is already
            // partly destroyed, which is why the expected number is zero.
            delete tool;
            QCOMPARE(signalsDuringDestruction, 0);
            QVERIFY2(SlotsReached().isEmpty(), qPrintable(SlotsReached().join(',')));
        }
    }
};

QTEST_MAIN(TestConditionSelect)
#include "tst_conditionselect.moc"
