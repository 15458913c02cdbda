/*
 * Turns the clicks, picks and typed text of the condition panel into filter conditions held by the
 * shared engine. A control's slot builds a short entry text, adds it to or removes it from the
 * engine under a condition kind, then passes text for that kind to the result area through
 * Publish. Digit fields, number lists and the match filter also set or lift an error mark in the
 * engine, so unsound input is stored but flagged. ResetConditionControls goes the other way and
 * returns the controls of one kind to their starting state. The constructor relies on order: the
 * form is set up, then the boxes are filled, then the remaining signals are connected. SetPartners
 * must follow before any row can be shown.
 */
#include "conditionselect.h"

#include "foucedelegate.h"
#include "resultshowarea.h"
#include "sievowidgets.h"
#include "ui_conditionselect.h"

#include "mymenu.h"

#include "compiledconditions.h"
#include "filterengine.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QLoggingCategory>
#include <QRegExpValidator>

Q_LOGGING_CATEGORY(lcConditionSelect, "sievo.conditionselect")

namespace {

// The largest digit sums, 3 × 9 = 27 and 5 × 9 = 45. They end the lists of both the lower and the
// upper box of a sum range.
const int kThreeStarMaxSum = 27;
const int kFiveStarMaxSum = 45;

// Every slot says that it ran: the log shows which control did what.
void Enter(const char *slot)
{
    qCDebug(lcConditionSelect, "ConditionSelect::%s -- Enter", slot);
}

// The combo sheets style whichever box they are set on, because they select by class. The value
// sheets below select by object name, so they have an effect only while the field is called
// lE_Formula_2.
const char kRedCombo[] = "QComboBox{background-color:red;}";
const char kWhiteCombo[] = "QComboBox{background-color:#ffffff;}";
const char kRedValue[] = "#lE_Formula_2{background-color:red;}";
const char kWhiteValue[] = "#lE_Formula_2{background-color:#ffffff;}";

// Compares each character with the part of the text before it, so a repeat is found wherever it
// stands: "1231" is caught at index 3, where "123" already holds "1". Empty and one-character
// texts have no repeat.
bool HasRepeatedCharacter(const QString &text)
{
    for (int i = 1; i < text.size(); ++i)
        if (text.leftRef(i).contains(text.at(i)))
            return true;
    return false;
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts and full-width
// ones. Only "0" to "9" may pass here.
inline bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// True for an empty text. Callers that need at least one digit test the size or emptiness
// themselves, while IsPositionPairItem relies on this to let an empty group through.
bool AllDigits(const QStringRef &text)
{
    for (QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// Exactly the given number of groups of digits between "*", none empty.
bool IsGroupItem(const QString &item, int groups)
{
    // n groups have n - 1 separators: with groups = 3, "12*3*45" has two "*" and goes on to the
    // digit test, while "12*3" has one and is refused here.
    if (item.count(QLatin1Char('*')) != groups - 1)
        return false;
    for (const QStringRef &part : item.splitRef(QLatin1Char('*')))
        if (part.isEmpty() || !AllDigits(part))
            return false;
    return true;
}

// Two digits around one "*", either group may be empty: "1*3", "*34", "34*".
bool IsPositionPairItem(const QString &item)
{
    // Size 3 with exactly one "*" leaves two other characters, which the loop then requires to be
    // digits. "**3" fails on the count of "*", "12*3" on the size.
    if (item.size() != 3 || item.count(QLatin1Char('*')) != 1)
        return false;
    for (const QStringRef &part : item.splitRef(QLatin1Char('*')))
        if (!AllDigits(part))
            return false;
    return true;
}

// The limit of a formula value under each operator: the largest result two
// digits can give.
int FormulaLimit(const QString &op, bool *known)
{
    *known = true;
    // 9 + 9 = 18 for addition, 9 - 0 = 9 and 9 ÷ 1 = 9 for the next pair, and 9 × 9 = 81 for
    // multiplication. The operator words must equal the ones FillComboBoxes puts into the box, or
    // the operator counts as unknown.
    if (op == QStringLiteral("加"))
        return 18;
    if (op == QStringLiteral("减") || op == QStringLiteral("除"))
        return 9;
    if (op == QStringLiteral("乘"))
        return 81;
    *known = false;
    return 0;
}

// Both ends are included, and nothing is added when from is above to. Adding the first item to an
// empty box also makes it current, which emits currentIndexChanged.
void FillNumbers(QComboBox *box, int from, int to)
{
    for (int value = from; value <= to; ++value)
        box->addItem(QString::number(value));
}

} // namespace

// The engine is held by reference and must outlive the panel. The two partners start as null and
// arrive later through SetPartners.
ConditionSelect::ConditionSelect(FilterEngine &eng, QWidget *parent)
    : QWidget(parent), ui(new Ui_ConditionSelect), engine(eng)
{
    Sievo::InitResources();
    // Besides building the widgets, this connects the slots named on_<object>_<signal>. It
    // therefore has to come before the renaming below and before the boxes are filled, since
    // filling a lower sum box must already trigger the slot that fills its upper box.
    ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/ConditionSelect.qss"));

    // The style sheet selects the advanced-kill tab widgets under these names;
    // the connection by name above has already used the form's names.
    ui->straightSelect->setObjectName(QStringLiteral("straightSel"));
    ui->straightSelect->tabBar()->setObjectName(QStringLiteral("straight"));
    ui->FiveTabWid->setObjectName(QStringLiteral("FiveTabWidget"));
    ui->FiveTabWid->tabBar()->setObjectName(QStringLiteral("FiveTab"));

    ui->SpecialThree->setContentsMargins(0, 8, 0, 0);

    // All the stacks start on page 0. LotteryPage reads SumStackedWid, so it answers 0 until
    // SetLotteryPage is called.
    ui->tabPageCon->setCurrentIndex(0);
    ui->SumStackedWid->setCurrentIndex(0);
    ui->ModelStacked->setCurrentIndex(0);
    ui->SpecialStackedWid->setCurrentIndex(0);
    ui->straightSelect->setCurrentIndex(0);

    // The title sits in the band left of the tab bar, over the tab widget.
    // (The form already spans the tab widget over rows 0 to 8 of column 0.)
    auto *labConTitle = new QLabel(tr("     选择过滤条件"), ui->TopGridlayoutWid);
    labConTitle->setObjectName(QStringLiteral("labConTitle"));
    labConTitle->setFixedSize(105, 44);
    ui->TopGridlayout->addWidget(labConTitle, 0, 0);
    labConTitle->raise();

    // The match-filter strip.
    ui->labMatchText->setText(tr("     胆码匹配过滤"));
    ui->labMatchText->setFixedHeight(45);
    ui->HLayoutThreebottom->setSpacing(51);
    ui->HLayoutThreebottom->setContentsMargins(20, 28, 25, 19);
    ui->labWriteNum->setText(tr("填写需要匹配的号码:"));
    ui->MatchFilter_le_text->setFixedSize(66, 24);
    ui->MatchFilter_le_text->setContextMenuPolicy(Qt::NoContextMenu);
    ui->MatchFilter_le_text->setToolTip(tr("输入号码的个数不能小于最大选择出数"));
    ui->labSelWiteNum->setText(tr("选择出数个数:"));
    ui->MatchFilter_Btn_Add->setFixedSize(47, 27);
    ui->FormulaWid->setFixedHeight(120);
    setContentsMargins(0, 0, 0, 0);
    setFixedWidth(503);

    // The condition table of the match filter.
    QTableWidget *table = ui->MatchFilter_tabWid;
    table->setFixedSize(214, 99);
    const char *const headers[] = {"号码", "出数", "操作"};
    for (int column = 0; column < 3; ++column) {
        // A table has no header item for a column unless one was set, so the pointer is tested
        // before use. The size hint on column 0 alone is enough to set the height of the whole
        // header row.
        if (QTableWidgetItem *header = table->horizontalHeaderItem(column)) {
            header->setText(tr(headers[column]));
            if (column == 0)
                header->setSizeHint(QSize(29, 29));
        }
        table->setColumnWidth(column, 76);
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setHidden(true);
    // Rows are 23 high whatever the font's idea of a least row height.
    table->verticalHeader()->setMinimumSectionSize(23);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    Sievo::DisableScrollBarMenu(table);
    for (QPlainTextEdit *edit : findChildren<QPlainTextEdit *>())
        Sievo::DisableScrollBarMenu(edit);
    // Lets eventFilter see the value field lose focus, for which QLineEdit has no signal that fits
    // an empty, validated field.
    ui->lE_Formula_2->installEventFilter(this);
    ui->tabPageCon->setCurrentIndex(0);

    // Runs before InitConnections, so filling the formula boxes does not call the same-position
    // slots. The flags set below match the result: the first position box stands at index 0, the
    // second at index 1.
    FillComboBoxes();
    mainDialog = nullptr;
    resultArea = nullptr;
    // Admits digits only, with no upper length; an empty field is still allowed as an intermediate
    // state. It does not stop repeated digits, which is the work of TakeBackRepeatedDigit, nor
    // values too large for a formula, which JudgeConIsConCorrect judges.
    digitValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]*[0-9]$")), this);
    matchRowItems.clear();
    matchEntries.clear();
    formulaISamePosition = false;
    formulaIValueInvalid = false;
    formulaIISamePosition = false;
    for (QLineEdit *edit :
         {ui->MatchFilter_le_text, ui->lE_Formula_2, ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        edit->setValidator(digitValidator);

    // Last, because the slots connected here read the flags, the boxes and the validators that the
    // lines above put in place.
    InitConnections();
}

// The widgets themselves are children of the panel and go with the QWidget base class. What is
// deleted here by hand is removed from the panel's list of children at that moment, so nothing is
// deleted twice.
ConditionSelect::~ConditionSelect()
{
    // Clearing the boxes and the table below would otherwise run the refill
    // and formula slots on a panel that is half gone, after the main dialog
    // has already destroyed the result area.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
    delete digitValidator;
    ui->MatchFilter_tabWid->clear();
    for (QComboBox *box : findChildren<QComboBox *>())
        box->clear();
    delete copyAction;
    delete pasteAction;
    delete selectAllAction;
    delete cutAction;
    // Frees only the structure of pointers to the form's widgets, not the widgets. It stays last
    // because the steps above still reach the table through it.
    delete ui;
}

// Gives the combo boxes their choices. The words put in here are read back as text by WordToCode
// and FormulaLimit, so a changed or translated word has to be changed there as well.
void ConditionSelect::FillComboBoxes()
{
    // The lower boxes count up from 0, so an item's index is also its value; the slots that fill
    // the upper boxes depend on that. Those slots run during this call, on the first item added.
    FillNumbers(ui->com_Three_Min, 0, kThreeStarMaxSum);
    FillNumbers(ui->Com_Five_SumI, 0, kFiveStarMaxSum);

    const QStringList bigSmall{tr("大"), tr("小")};
    const QStringList oddEven{tr("偶"), tr("奇")};
    const QStringList primeComposite{tr("质"), tr("合")};
    const QStringList road{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    // One row per five-star pattern kind: five boxes in position order and the choices they share.
    // The items are held by reference to the local lists above, which live until the method
    // returns.
    const struct
    {
        QList<QComboBox *> boxes;
        const QStringList &items;
    } fiveStarRows[] = {
        {{ui->Com_Five_MM_I, ui->Com_Five_MM_II, ui->Com_Five_MM_III, ui->Com_Five_MM_V, ui->Com_Five_MM_VI},
         bigSmall},
        {{ui->Com_Five_OE_I, ui->Com_Five_OE_II, ui->Com_Five_OE_III, ui->Com_Five_OE_V, ui->Com_Five_OE_VI},
         oddEven},
        {{ui->Com_Five_PA_I, ui->Com_Five_PA_II, ui->Com_Five_PA_III, ui->Com_Five_PA_V, ui->Com_Five_PA_VI},
         primeComposite},
        {{ui->Com_Five_012_I, ui->Com_Five_012_II, ui->Com_Five_012_III, ui->Com_Five_012_V,
          ui->Com_Five_012_VI},
         road},
    };
    for (const auto &row : fiveStarRows)
        for (QComboBox *box : row.boxes)
            box->addItems(row.items);

    const QStringList positions{tr("百位"), tr("十位"), tr("个位")};
    for (QComboBox *box :
         {ui->comb_Formula_I, ui->comb_Formula_IV, ui->comb_Formula_III, ui->comb_Formula_VII})
        box->addItems(positions);
    // The second position starts on 十位 while the first starts on 百位, so neither formula begins by
    // comparing a position with itself. ResetConditionControls returns to the same pair.
    ui->comb_Formula_III->setCurrentIndex(1);
    ui->comb_Formula_VII->setCurrentIndex(1);
    ui->comb_Formula_II->addItems({tr("加"), tr("减"), tr("乘"), tr("除")});
    const QStringList comparisons{tr("等于"), tr("大于"), tr("小于"), tr("大于等于"), tr("小于等于")};
    ui->comb_Formula_V->addItems(comparisons);
    ui->comb_Formula_VI->addItems(comparisons);

    // Each drop-down list paints through a delegate of its own.
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setItemDelegate(new Sievo::FouceDelegate(box));
}

// Connects what the form's slot names do not cover: groups of boxes that share one slot, and
// fields whose slot has to find out who sent the signal.
void ConditionSelect::InitConnections()
{
    // Pairs a container with the slot for every check box found below it, at any depth. A box that
    // lay under two of these containers would be connected twice, and one click would then run its
    // slot twice.
    const struct
    {
        QWidget *container;
        void (ConditionSelect::*slot)();
    } valueBoxes[] = {
        {ui->IndependentModelPage, &ConditionSelect::SaveSelSumValues},
        {ui->IndependentModelPage_I, &ConditionSelect::SaveSelSumValues},
        {ui->hThreeSumNum, &ConditionSelect::SaveSelSumNumValues},
        {ui->hFiveSumNum, &ConditionSelect::SaveSelSumNumValues},
        {ui->hThreeSpan, &ConditionSelect::SaveSelSpanValues},
        {ui->hFiveSpan, &ConditionSelect::SaveSelSpanValues},
        {ui->hThreeAC, &ConditionSelect::SaveSelACValues},
        {ui->hFiveAC, &ConditionSelect::SaveSelACValues},
        {ui->g012, &ConditionSelect::SaveSel012Values},
    };
    for (const auto &group : valueBoxes)
        for (QCheckBox *box : group.container->findChildren<QCheckBox *>())
            connect(box, &QCheckBox::clicked, this, group.slot);

    // textEdited, unlike textChanged, stays silent when code sets the text. The slot can therefore
    // put a field back with setText without calling itself again.
    for (QLineEdit *edit : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        connect(edit, &QLineEdit::textEdited, this, &ConditionSelect::lineEdit_editingFinished);
    // currentIndexChanged is overloaded in this Qt version, so the int form has to be named. Both
    // boxes of a formula lead to the same slot, because a change in either can create or end an
    // equal pair.
    for (QComboBox *box : {ui->comb_Formula_I, ui->comb_Formula_III})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ConditionSelect::curIndexChangedI);
    for (QComboBox *box : {ui->comb_Formula_IV, ui->comb_Formula_VII})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ConditionSelect::curIndexChangedIV);
    connect(ui->lE_Formula_2, &QLineEdit::textEdited, this, &ConditionSelect::JudgeTextEdited);

    copyAction = new QAction(tr("复制"), this);
    pasteAction = new QAction(tr("粘贴"), this);
    selectAllAction = new QAction(tr("选择所有"), this);
    cutAction = new QAction(tr("剪贴"), this);
}

// An empty path leaves the present style sheet in place rather than clearing it.
void ConditionSelect::SetDialogStyle(QString path)
{
    qCDebug(lcConditionSelect) << "BaseDialog::SetDialogStyle -- Enter";
    if (path.isEmpty())
        return;
    setStyleSheet(Sievo::ReadStyleSheet(path));
    qCDebug(lcConditionSelect) << "BaseDialog::SetDialogStyle -- Out";
}

// Stores the two pointers without taking ownership; the destructor leaves both alone. Until this
// is called, conditions still reach the engine, but Publish can only log that a row is not shown.
void ConditionSelect::SetPartners(SelectNumberTool *dialog, ResultShowArea *area)
{
    mainDialog = dialog;
    resultArea = area;
}

// Moves the five play-dependent stacks together, with page 0 for three-star and page 1 for
// five-star. LotteryPage reads just one of them, so a stack left out here would show another play
// than the one reported.
void ConditionSelect::SetLotteryPage(int play)
{
    ui->SumStackedWid->setCurrentIndex(play);
    ui->ACStacked->setCurrentIndex(play);
    ui->PaOE12StackedWid->setCurrentIndex(play);
    ui->SpecialStackedWid->setCurrentIndex(play);
    ui->bottomStacked->setCurrentIndex(play);
    if (play == 0 || play == 1)
        ui->bottomWid->setMinimumHeight(137);
}

int ConditionSelect::LotteryPage() const
{
    return ui->SumStackedWid->currentIndex();
}

// The last step of the slots that change a condition. It is called after the engine has been
// updated, and most callers pass text read back from the engine, so the row shows what is stored
// rather than what was clicked.
void ConditionSelect::Publish(INDEX_TYPE kind, const QString &text)
{
    if (!resultArea) {
        qCWarning(lcConditionSelect,
                  "Kind %d changed before the panel has a result area; its row is not shown", int(kind));
        return;
    }
    resultArea->UpdateCondition(kind, text);
}

// Returns -1 for a word not in the table, and the callers then drop the whole entry. The road
// digits "0" to "2" share their codes with 大, 小 and 偶, so a code has a meaning only together with
// its kind.
int ConditionSelect::WordToCode(const QString &word) const
{
    static const QHash<QString, int> codes{
        {QStringLiteral("大"), 0}, {QStringLiteral("小"), 1}, {QStringLiteral("偶"), 2},
        {QStringLiteral("奇"), 3}, {QStringLiteral("质"), 4}, {QStringLiteral("合"), 5},
        {QStringLiteral("0"), 0},  {QStringLiteral("1"), 1},  {QStringLiteral("2"), 2},
    };
    return codes.value(word, -1);
}

// ---- Resetting a kind ---------------------------------------------------------------

void ConditionSelect::UncheckBoxesUnder(const QList<QWidget *> &containers)
{
    // setChecked emits toggled but not clicked, and the slots here listen to clicked. The boxes go
    // blank while the engine keeps its entries, which are left to the caller.
    for (QWidget *container : containers)
        for (QCheckBox *box : container->findChildren<QCheckBox *>())
            box->setChecked(false);
}

void ConditionSelect::UncheckBoxes(const QList<QCheckBox *> &boxes)
{
    for (QCheckBox *box : boxes)
        box->setChecked(false);
}

void ConditionSelect::ResetIndexes(const QList<QComboBox *> &boxes)
{
    for (QComboBox *box : boxes)
        box->setCurrentIndex(0);
}

// Resets controls only and makes no engine call of its own. Clearing a number-list edit does reach
// the engine, because its textChanged slot then stores the empty text and lifts the error mark.
// For check boxes, digit fields and combo boxes the stored condition stays as it is.
void ConditionSelect::ResetConditionControls(INDEX_TYPE kind)
{
    switch (kind) {
    case INDEX_MATCH_FILTER:
        UncheckBoxes(
            {ui->MatchFilter_cB_0, ui->MatchFilter_cB_1, ui->MatchFilter_cB_2, ui->MatchFilter_cB_3});
        ui->MatchFilter_le_text->clear();
        // Forgets the last accepted text as well. Otherwise a refused edit after the reset, such
        // as pasting "11", would bring back the old digits instead of an empty field.
        acceptedDigitText.remove(ui->MatchFilter_le_text);
        // The rows' cell widgets go by Qt's deferred deletion, so a reset
        // reached from a delete button's own click is safe; the buttons no
        // longer lead anywhere.
        ui->MatchFilter_tabWid->clearContents();
        ui->MatchFilter_tabWid->setRowCount(0);
        matchEntries.clear();
        matchRowItems.clear();
        break;
    case INDEX_SUM_RANGE:
        // The lower boxes come first: a change there refills the upper box, and the upper one is
        // then set to its first entry. Afterwards both ends of each range stand at 0.
        ResetIndexes({ui->com_Three_Min, ui->Com_Five_SumI, ui->com_Three_Max, ui->Com_Five_SumII});
        break;
    case INDEX_SUM:
        UncheckBoxesUnder({ui->IndependentModelPage, ui->IndependentModelPage_I});
        break;
    case INDEX_POS_KILL:
        // clear() emits no textEdited, so lineEdit_editingFinished does not run for these fields.
        for (QLineEdit *field : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3}) {
            field->clear();
            acceptedDigitText.remove(field);
        }
        break;
    case INDEX_POS_FORMULA:
        // Going to 0 can briefly equal the second position and paint both boxes red. Setting
        // comb_Formula_III to 1 runs the same slot again and ends with them unequal and white, so
        // formulaISamePosition needs no line of its own.
        ui->comb_Formula_I->setCurrentIndex(0);
        ui->comb_Formula_II->setCurrentIndex(0);
        ui->comb_Formula_III->setCurrentIndex(1);
        ui->comb_Formula_V->setCurrentIndex(0);
        ui->lE_Formula_2->clear();
        // An emptied value field is white again, as after construction.
        ui->lE_Formula_2->setStyleSheet(QString());
        // Has to be reset by hand, since clearing the field in code does not run JudgeTextEdited.
        formulaIValueInvalid = false;
        break;
    case INDEX_POS_SIZE:
        ui->comb_Formula_IV->setCurrentIndex(0);
        ui->comb_Formula_VI->setCurrentIndex(0);
        ui->comb_Formula_VII->setCurrentIndex(1);
        break;
    case INDEX_SUM_TAIL:
        UncheckBoxesUnder({ui->hThreeSumNum, ui->hFiveSumNum});
        break;
    case INDEX_SPAN:
        UncheckBoxesUnder({ui->hThreeSpan, ui->hFiveSpan});
        break;
    case INDEX_ODD_EVEN:
        UncheckBoxesUnder({ui->hPA});
        ResetIndexes({ui->Com_Five_OE_I, ui->Com_Five_OE_II, ui->Com_Five_OE_III, ui->Com_Five_OE_V,
                      ui->Com_Five_OE_VI});
        break;
    case INDEX_PRIME_COMPOSITE:
        UncheckBoxesUnder({ui->hOE});
        ResetIndexes({ui->Com_Five_PA_I, ui->Com_Five_PA_II, ui->Com_Five_PA_III, ui->Com_Five_PA_V,
                      ui->Com_Five_PA_VI});
        break;
    case INDEX_BIG_SMALL:
        UncheckBoxesUnder({ui->hMM});
        ResetIndexes({ui->Com_Five_MM_I, ui->Com_Five_MM_II, ui->Com_Five_MM_III, ui->Com_Five_MM_V,
                      ui->Com_Five_MM_VI});
        break;
    case INDEX_ROAD_012:
        UncheckBoxesUnder({ui->g012});
        ResetIndexes({ui->Com_Five_012_I, ui->Com_Five_012_II, ui->Com_Five_012_III, ui->Com_Five_012_V,
                      ui->Com_Five_012_VI});
        break;
    case INDEX_CONSECUTIVE:
        UncheckBoxes({ui->Combin_cB_3, ui->Combin_cB_4, ui->Combin_cB_5, ui->Com_Five_2, ui->Com_Five_3,
                      ui->Com_Five_4, ui->Com_Five_5, ui->Com_Five_6});
        break;
    case INDEX_NUM_TYPE:
        UncheckBoxes({ui->Combin_cB_0, ui->Combin_cB_1, ui->Combin_cB_2, ui->Com_Five_0});
        break;
    case INDEX_INTERSECTION:
        ui->tE_FiveMixed->clear();
        ui->tE_ThreeMixed->clear();
        break;
    case INDEX_KILL_STRAIGHT:
        ui->tE_ThreeStraight->clear();
        ui->tE_FiveStraight->clear();
        break;
    case INDEX_RUBBISH_COMPOUND:
        ui->tE_ThreeRubbishCom->clear();
        ui->tE_FiveRubbishCom->clear();
        break;
    case INDEX_KILL_TWO:
        ui->tE_ThreeSift->clear();
        break;
    case INDEX_POS_KILL_TWO:
        ui->tE_ThreeFixeSif->clear();
        break;
    case INDEX_AC:
        UncheckBoxesUnder({ui->hThreeAC, ui->hFiveAC});
        break;
    }
}

// ---- Value boxes, sum range, 012 and five-star patterns ------------------------------

void ConditionSelect::SaveSelBtnValue(QAbstractButton *button, INDEX_TYPE kind)
{
    if (!button)
        return;
    const QString entry = button->text();
    if (button->isChecked())
        engine.AddCondition(kind, entry);
    else
        engine.RemoveCondition(kind, entry);
    Publish(kind, engine.GetConditionText(kind));
}

// This slot and the three after it differ only in the kind they pass on. They find the box through
// sender(), so calling one directly, outside a signal, does nothing.
void ConditionSelect::SaveSelSumValues()
{
    Enter("SaveSelSumValues()");
    if (auto *box = qobject_cast<QCheckBox *>(sender()))
        SaveSelBtnValue(box, INDEX_SUM);
}

void ConditionSelect::SaveSelSumNumValues()
{
    Enter("SaveSelSumNumValues()");
    if (auto *box = qobject_cast<QCheckBox *>(sender()))
        SaveSelBtnValue(box, INDEX_SUM_TAIL);
}

void ConditionSelect::SaveSelSpanValues()
{
    Enter("SaveSelSpanValues()");
    if (auto *box = qobject_cast<QCheckBox *>(sender()))
        SaveSelBtnValue(box, INDEX_SPAN);
}

void ConditionSelect::SaveSelACValues()
{
    Enter("SaveSelACValues()");
    if (auto *box = qobject_cast<QCheckBox *>(sender()))
        SaveSelBtnValue(box, INDEX_AC);
}

// Reads the first three characters of the caption as road classes, one per position: "021" becomes
// the entry "021". The loop ends the method at the first character without a code, so a partial
// pattern is never stored.
void ConditionSelect::SaveSel012Values()
{
    Enter("SaveSel012Values()");
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const QString caption = box->text();
    if (caption.size() < 3)
        return;
    QString entry;
    for (int i = 0; i < 3; ++i) {
        const int code = WordToCode(caption.mid(i, 1));
        if (code < 0)
            return;
        entry += QString::number(code);
    }
    if (box->isChecked())
        engine.AddCondition(INDEX_ROAD_012, entry);
    else
        engine.RemoveCondition(INDEX_ROAD_012, entry);
    Publish(INDEX_ROAD_012, engine.GetConditionText(INDEX_ROAD_012));
}

void ConditionSelect::SaveSelContent(bool checked, INDEX_TYPE kind, QString entry)
{
    Enter("SaveSelContent(bool,INDEX_TYPE,QString)");
    if (checked)
        engine.AddCondition(kind, entry);
    else
        engine.RemoveCondition(kind, entry);
    Publish(kind, engine.GetConditionDisplayText(kind));
}

// The entry has the form "lower-upper", such as "5-20". The upper box offers no value below the
// lower one, so the range cannot be reversed.
void ConditionSelect::on_btn_AddCon_Three_clicked()
{
    Enter("on_btn_AddCon_Three_clicked()");
    engine.AddCondition(INDEX_SUM_RANGE, ui->com_Three_Min->currentText() + QLatin1Char('-') +
                                             ui->com_Three_Max->currentText());
    Publish(INDEX_SUM_RANGE, engine.GetConditionText(INDEX_SUM_RANGE));
}

void ConditionSelect::on_btn_AddCon_Five_clicked()
{
    Enter("on_btn_AddCon_Five_clicked()");
    engine.AddCondition(INDEX_SUM_RANGE, ui->Com_Five_SumI->currentText() + QLatin1Char('-') +
                                             ui->Com_Five_SumII->currentText());
    Publish(INDEX_SUM_RANGE, engine.GetConditionText(INDEX_SUM_RANGE));
}

// Builds one code character per box: 大 小 大 大 小 gives "01001". This path only adds, as a button has
// no unchecked state. asWords chooses between the engine's worded text and the raw codes for the
// result row.
void ConditionSelect::SaveFivePattern(const QList<QComboBox *> &row, INDEX_TYPE kind, bool asWords)
{
    QString entry;
    for (QComboBox *box : row) {
        const int code = WordToCode(box->currentText());
        if (code < 0)
            return; // an emptied box names no class
        entry += QString::number(code);
    }
    engine.AddCondition(kind, entry);
    Publish(kind, asWords ? engine.GetConditionDisplayText(kind) : engine.GetConditionText(kind));
}

void ConditionSelect::on_btnFiveMM_clicked()
{
    Enter("on_btnFiveMM_clicked()");
    SaveFivePattern(
        {ui->Com_Five_MM_I, ui->Com_Five_MM_II, ui->Com_Five_MM_III, ui->Com_Five_MM_V, ui->Com_Five_MM_VI},
        INDEX_BIG_SMALL, true);
}

void ConditionSelect::on_btnFiveOE_clicked()
{
    Enter("on_btnFiveOE_clicked()");
    SaveFivePattern(
        {ui->Com_Five_OE_I, ui->Com_Five_OE_II, ui->Com_Five_OE_III, ui->Com_Five_OE_V, ui->Com_Five_OE_VI},
        INDEX_ODD_EVEN, true);
}

void ConditionSelect::on_btnFivePA_clicked()
{
    Enter("on_btnFivePA_clicked()");
    SaveFivePattern(
        {ui->Com_Five_PA_I, ui->Com_Five_PA_II, ui->Com_Five_PA_III, ui->Com_Five_PA_V, ui->Com_Five_PA_VI},
        INDEX_PRIME_COMPOSITE, true);
}

// Shown as raw codes, because the codes 0 to 2 also belong to 大, 小 and 偶 and would not read as
// road digits in words.
void ConditionSelect::on_btnFive012_clicked()
{
    Enter("on_btnFive012_clicked()");
    SaveFivePattern({ui->Com_Five_012_I, ui->Com_Five_012_II, ui->Com_Five_012_III, ui->Com_Five_012_V,
                     ui->Com_Five_012_VI},
                    INDEX_ROAD_012, false);
}

// ---- Pattern and type check boxes ----------------------------------------------------

void ConditionSelect::SavePattern(bool checked, INDEX_TYPE kind, int first, int second, int third)
{
    const QString entry = QStringLiteral("%1%2%3").arg(first).arg(second).arg(third);
    if (checked)
        engine.AddCondition(kind, entry);
    else
        engine.RemoveCondition(kind, entry);
    Publish(kind, engine.GetConditionDisplayText(kind));
}

// Stores the code as one whole number, such as "10" or "13". Unlike a pattern entry, it is not
// read position by position.
void ConditionSelect::SaveTypeCode(bool checked, INDEX_TYPE kind, int code)
{
    if (checked)
        engine.AddCondition(kind, QString::number(code));
    else
        engine.RemoveCondition(kind, QString::number(code));
    Publish(kind, engine.GetConditionDisplayText(kind));
}

// 大 0, 小 1; 偶 2, 奇 3; 质 4, 合 5; the number types 豹子 6, 组三 7, 组六 8;
// the consecutive types 不连 9 to 五连 13.
void ConditionSelect::on_Combin_cB_0_clicked(bool checked)
{
    Enter("on_Combin_cB_0_clicked(bool)");
    SaveTypeCode(checked, INDEX_NUM_TYPE, 6);
}
// These slots are connected by their names alone. Renaming a box in the form or a method here
// separates the two without a compile error, and the box then has no effect.
void ConditionSelect::on_Combin_cB_1_clicked(bool checked)
{
    Enter("on_Combin_cB_1_clicked(bool)");
    SaveTypeCode(checked, INDEX_NUM_TYPE, 7);
}
void ConditionSelect::on_Combin_cB_2_clicked(bool checked)
{
    Enter("on_Combin_cB_2_clicked(bool)");
    SaveTypeCode(checked, INDEX_NUM_TYPE, 8);
}
void ConditionSelect::on_Combin_cB_3_clicked(bool checked)
{
    Enter("on_Combin_cB_3_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 9);
}
void ConditionSelect::on_Combin_cB_4_clicked(bool checked)
{
    Enter("on_Combin_cB_4_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 10);
}
void ConditionSelect::on_Combin_cB_5_clicked(bool checked)
{
    Enter("on_Combin_cB_5_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 11);
}
// The same code as the first three-star box, since both plays share the number-type kind. The two
// boxes stand for one and the same entry in the engine.
void ConditionSelect::on_Com_Five_0_clicked(bool checked)
{
    Enter("on_Com_Five_0_clicked(bool)");
    SaveTypeCode(checked, INDEX_NUM_TYPE, 6);
}
// The five-star boxes start again at 9, matching the three-star ones up to 11; the codes 12 and 13
// need four and five digits and exist on this side only.
void ConditionSelect::on_Com_Five_2_clicked(bool checked)
{
    Enter("on_Com_Five_2_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 9);
}
void ConditionSelect::on_Com_Five_3_clicked(bool checked)
{
    Enter("on_Com_Five_3_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 10);
}
void ConditionSelect::on_Com_Five_4_clicked(bool checked)
{
    Enter("on_Com_Five_4_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 11);
}
void ConditionSelect::on_Com_Five_5_clicked(bool checked)
{
    Enter("on_Com_Five_5_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 12);
}
void ConditionSelect::on_Com_Five_6_clicked(bool checked)
{
    Enter("on_Com_Five_6_clicked(bool)");
    SaveTypeCode(checked, INDEX_CONSECUTIVE, 13);
}

// Eight boxes for the 2 × 2 × 2 patterns of 0 and 1. Their order follows the form and not the
// codes, so the arguments must match each box's own caption.
void ConditionSelect::on_Elim_BM_cB_I_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_I_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 0, 0, 0);
}
void ConditionSelect::on_Elim_BM_cB_II_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_II_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 1, 1, 1);
}
void ConditionSelect::on_Elim_BM_cB_III_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_III_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 0, 1, 1);
}
void ConditionSelect::on_Elim_BM_cB_IV_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_IV_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 0, 0, 1);
}
void ConditionSelect::on_Elim_BM_cB_V_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_V_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 1, 0, 0);
}
void ConditionSelect::on_Elim_BM_cB_VI_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_VI_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 1, 1, 0);
}
void ConditionSelect::on_Elim_BM_cB_VII_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_VII_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 0, 1, 0);
}
void ConditionSelect::on_Elim_BM_cB_VIII_clicked(bool checked)
{
    Enter("on_Elim_BM_cB_VIII_clicked(bool)");
    SavePattern(checked, INDEX_BIG_SMALL, 1, 0, 1);
}

// The eight odd and even patterns, again in the form's order, built from 3 and 2. These codes
// differ from those of the big and small kind, so the engine's words for them differ too.
void ConditionSelect::on_Elim_OE_cB_I_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_I_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 3, 3, 3);
}
void ConditionSelect::on_Elim_OE_cB_II_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_II_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 3, 3, 2);
}
void ConditionSelect::on_Elim_OE_cB_III_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_III_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 3, 2, 3);
}
void ConditionSelect::on_Elim_OE_cB_IV_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_IV_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 2, 2, 2);
}
void ConditionSelect::on_Elim_OE_cB_V_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_V_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 3, 2, 2);
}
void ConditionSelect::on_Elim_OE_cB_VI_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_VI_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 2, 2, 3);
}
void ConditionSelect::on_Elim_OE_cB_VII_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_VII_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 2, 3, 2);
}
void ConditionSelect::on_Elim_OE_cB_VIII_clicked(bool checked)
{
    Enter("on_Elim_OE_cB_VIII_clicked(bool)");
    SavePattern(checked, INDEX_ODD_EVEN, 2, 3, 3);
}

// The eight prime and composite patterns, built from 4 and 5. As with the other two groups, each
// pattern occurs once, so one box never removes an entry another box has added.
void ConditionSelect::on_Elim_PA_cB_I_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_I_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 4, 4, 4);
}
void ConditionSelect::on_Elim_PA_cB_II_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_II_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 4, 4, 5);
}
void ConditionSelect::on_Elim_PA_cB_III_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_III_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 4, 5, 5);
}
void ConditionSelect::on_Elim_PA_cB_IV_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_IV_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 5, 5, 4);
}
void ConditionSelect::on_Elim_PA_cB_V_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_V_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 5, 5, 5);
}
void ConditionSelect::on_Elim_PA_cB_VI_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_VI_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 5, 4, 4);
}
void ConditionSelect::on_Elim_PA_cB_VII_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_VII_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 5, 4, 5);
}
void ConditionSelect::on_Elim_PA_cB_VIII_clicked(bool checked)
{
    Enter("on_Elim_PA_cB_VIII_clicked(bool)");
    SavePattern(checked, INDEX_PRIME_COMPOSITE, 4, 5, 4);
}

// ---- Digit fields --------------------------------------------------------------------

// A field holds a set of distinct digits: an edit that leaves a repeat
// anywhere (typed at the end or the front, or pasted) is taken back whole.
bool ConditionSelect::TakeBackRepeatedDigit(QLineEdit *field, const QString &text)
{
    // A sound text becomes the state that a later refused edit returns to. The text is stored per
    // field, so the three position fields and the match field do not disturb one another.
    if (!HasRepeatedCharacter(text)) {
        acceptedDigitText.insert(field, text);
        return false;
    }
    const QString before = acceptedDigitText.value(field);
    // Moves the cursor back by as much as the edit lengthened the text. With "12" accepted and "1"
    // typed at the end, the text is "121" and the cursor 3, giving 3 - (3 - 2) = 2. Typing "2" at
    // the front gives 1 - 1 = 0.
    const int cursor = field->cursorPosition() - (text.size() - before.size());
    field->setText(before);
    field->setCursorPosition(qBound(0, cursor, before.size()));
    return true;
}

// Runs on every keystroke despite its name, as it is connected to textEdited. A change in one
// field rebuilds the entry from all three, because the position kill is a single condition.
void ConditionSelect::lineEdit_editingFinished(QString text)
{
    Enter("lineEdit_editingFinished(QString)");
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    if (TakeBackRepeatedDigit(field, text))
        return;
    QString parts[3];
    QLineEdit *const fields[3] = {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3};
    int empty = 0;
    for (int i = 0; i < 3; ++i) {
        parts[i] = fields[i] == field ? text : fields[i]->text();
        empty += parts[i].isEmpty() ? 1 : 0;
    }
    // One or two empty positions leave a kill that cannot be meant; with all
    // three empty the kind is simply not in use, and its row goes.
    if (empty == 1 || empty == 2)
        engine.AddErrorKind(INDEX_POS_KILL);
    else
        engine.RemoveErrorKind(INDEX_POS_KILL);
    // The fields are joined in fixed order, so "12", "3" and "45" give "12*3*45". With "12",
    // nothing and "45" the entry is "12**45", which is stored but carries the error mark. Three
    // empty fields give an empty entry and not "**".
    const QString entry =
        empty == 3 ? QString() : parts[0] + QLatin1Char('*') + parts[1] + QLatin1Char('*') + parts[2];
    engine.RemoveCondition(INDEX_POS_KILL, QString());
    engine.AddCondition(INDEX_POS_KILL, entry);
    Publish(INDEX_POS_KILL, entry);
}

// ---- Formulas -----------------------------------------------------------------------

void ConditionSelect::curIndexChangedI(int)
{
    Enter("curIndexChangedI(int)");
    // Compares positions by index, which works because the boxes were filled from the same list.
    // The flag is what the add button checks; the red colour only shows it.
    formulaISamePosition = ui->comb_Formula_I->currentIndex() == ui->comb_Formula_III->currentIndex();
    const QString look = QLatin1String(formulaISamePosition ? kRedCombo : kWhiteCombo);
    ui->comb_Formula_I->setStyleSheet(look);
    ui->comb_Formula_III->setStyleSheet(look);
}

void ConditionSelect::curIndexChangedIV(int)
{
    Enter("curIndexChangedIV(int)");
    formulaIISamePosition = ui->comb_Formula_IV->currentIndex() == ui->comb_Formula_VII->currentIndex();
    const QString look = QLatin1String(formulaIISamePosition ? kRedCombo : kWhiteCombo);
    ui->comb_Formula_IV->setStyleSheet(look);
    ui->comb_Formula_VII->setStyleSheet(look);
}

void ConditionSelect::JudgeTextEdited(QString text)
{
    Enter("JudgeTextEdited(QString)");
    JudgeConIsConCorrect(text);
}

// Sets the flag and the colour together. With addition chosen, 18 passes and 19 does not; with
// multiplication the same field takes values up to 81.
void ConditionSelect::JudgeConIsConCorrect(QString text)
{
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        // An empty value blocks adding the formula. It also turns the field red while the user is
        // still in it; eventFilter takes the colour away once the focus leaves.
        formulaIValueInvalid = true;
    } else {
        // An operator without a known limit leaves the earlier verdict standing, as there is
        // nothing to measure the value against.
        bool known = false;
        const int limit = FormulaLimit(ui->comb_Formula_II->currentText(), &known);
        if (known) {
            // A value beyond 32 bits is beyond every limit, not 0.
            bool fits = false;
            const int number = value.toInt(&fits);
            formulaIValueInvalid = !fits || number > limit;
        }
    }
    ui->lE_Formula_2->setStyleSheet(QLatin1String(formulaIValueInvalid ? kRedValue : kWhiteValue));
}

bool ConditionSelect::eventFilter(QObject *watched, QEvent *event)
{
    // Only the colour changes here. formulaIValueInvalid stays true for an empty field, so a white
    // field does not mean that the formula can be added. The event is passed on, so the field
    // still handles its own loss of focus.
    if (watched == ui->lE_Formula_2 && event->type() == QEvent::FocusOut &&
        ui->lE_Formula_2->text().trimmed().isEmpty())
        ui->lE_Formula_2->setStyleSheet(QLatin1String(kWhiteValue));
    return QWidget::eventFilter(watched, event);
}

void ConditionSelect::on_btnFormulaI_clicked()
{
    Enter("on_btnFormulaI_clicked()");
    // Judged again here because changing the operator does not trigger a check. A value of 50
    // typed under multiplication is valid, but after a switch to addition it exceeds 18 and this
    // call refuses it.
    JudgeConIsConCorrect(ui->lE_Formula_2->text());
    if (formulaISamePosition || formulaIValueInvalid)
        return;
    // Five parts separated by single spaces, for example "百位 加 十位 等于 5".
    const QString entry = QStringList{ui->comb_Formula_I->currentText(), ui->comb_Formula_II->currentText(),
                                      ui->comb_Formula_III->currentText(), ui->comb_Formula_V->currentText(),
                                      ui->lE_Formula_2->text()}
                              .join(QLatin1Char(' '));
    engine.AddCondition(INDEX_POS_FORMULA, entry);
    Publish(INDEX_POS_FORMULA, engine.GetConditionText(INDEX_POS_FORMULA));
}

void ConditionSelect::on_btnFormulaII_clicked()
{
    Enter("on_btnFormulaII_clicked()");
    if (formulaIISamePosition)
        return;
    // Three parts, each followed by a space, for example "百位 大于 十位 ". The last space is part of
    // the stored entry.
    const QString entry = ui->comb_Formula_IV->currentText() + QLatin1Char(' ') +
                          ui->comb_Formula_VI->currentText() + QLatin1Char(' ') +
                          ui->comb_Formula_VII->currentText() + QLatin1Char(' ');
    engine.AddCondition(INDEX_POS_SIZE, entry);
    Publish(INDEX_POS_SIZE, engine.GetConditionText(INDEX_POS_SIZE));
}

// ---- Number-list edits ----------------------------------------------------------------

void ConditionSelect::SaveNumberList(QPlainTextEdit *edit, INDEX_TYPE kind, ItemRule rule)
{
    const QString text = edit->toPlainText().trimmed();
    bool sound = true;
    // An empty list counts as sound: the kind is not in use, and an earlier mark is lifted.
    if (!text.isEmpty()) {
        // The engine's own split: what passes here is read as the same items there.
        const QStringList items = CompiledConditions::SplitAtWhiteSpace(text);
        for (const QString &item : items) {
            switch (rule) {
            case ItemRule::TwoDigits:
                sound = item.size() == 2 && AllDigits(QStringRef(&item));
                break;
            case ItemRule::ThreeDigits:
                sound = item.size() == 3 && AllDigits(QStringRef(&item));
                break;
            case ItemRule::FiveDigits:
                sound = item.size() == 5 && AllDigits(QStringRef(&item));
                break;
            case ItemRule::ThreeGroups:
                sound = IsGroupItem(item, 3);
                break;
            case ItemRule::FiveGroups:
                sound = IsGroupItem(item, 5);
                break;
            case ItemRule::PositionPair:
                sound = IsPositionPairItem(item);
                break;
            }
            // The breaks inside the switch leave only the switch, so this test is what ends the
            // loop. Without it a later good item would overwrite the verdict: in "45 123" under
            // the three-digit rule, "45" fails and "123" would pass.
            if (!sound)
                break;
        }
    }
    if (sound)
        engine.RemoveErrorKind(kind);
    else
        engine.AddErrorKind(kind);
    engine.SetCondition(kind, text);
    Publish(kind, engine.GetConditionText(kind));
}

// textChanged fires on every keystroke and also when code clears the edit, so a half-typed number
// is marked as an error until it is complete. The slots below differ only in edit, kind and item
// rule.
void ConditionSelect::on_tE_ThreeStraight_textChanged()
{
    Enter("on_tE_ThreeStraight_textChanged()");
    SaveNumberList(ui->tE_ThreeStraight, INDEX_KILL_STRAIGHT, ItemRule::ThreeDigits);
}
void ConditionSelect::on_tE_FiveStraight_textChanged()
{
    Enter("on_tE_FiveStraight_textChanged()");
    SaveNumberList(ui->tE_FiveStraight, INDEX_KILL_STRAIGHT, ItemRule::FiveDigits);
}
void ConditionSelect::on_tE_ThreeMixed_textChanged()
{
    Enter("on_tE_ThreeMixed_textChanged()");
    SaveNumberList(ui->tE_ThreeMixed, INDEX_INTERSECTION, ItemRule::ThreeDigits);
}
void ConditionSelect::on_tE_FiveMixed_textChanged()
{
    Enter("on_tE_FiveMixed_textChanged()");
    SaveNumberList(ui->tE_FiveMixed, INDEX_INTERSECTION, ItemRule::FiveDigits);
}
void ConditionSelect::on_tE_ThreeSift_textChanged()
{
    Enter("on_tE_ThreeSift_textChanged()");
    SaveNumberList(ui->tE_ThreeSift, INDEX_KILL_TWO, ItemRule::TwoDigits);
}
void ConditionSelect::on_tE_ThreeRubbishCom_textChanged()
{
    Enter("on_tE_ThreeRubbishCom_textChanged()");
    SaveNumberList(ui->tE_ThreeRubbishCom, INDEX_RUBBISH_COMPOUND, ItemRule::ThreeGroups);
}
void ConditionSelect::on_tE_FiveRubbishCom_textChanged()
{
    Enter("on_tE_FiveRubbishCom_textChanged()");
    SaveNumberList(ui->tE_FiveRubbishCom, INDEX_RUBBISH_COMPOUND, ItemRule::FiveGroups);
}
void ConditionSelect::on_tE_ThreeFixeSif_textChanged()
{
    Enter("on_tE_ThreeFixeSif_textChanged()");
    SaveNumberList(ui->tE_ThreeFixeSif, INDEX_POS_KILL_TWO, ItemRule::PositionPair);
}

// ---- Match filter --------------------------------------------------------------------

void ConditionSelect::on_MatchFilter_le_text_textEdited(QString text)
{
    Enter("on_MatchFilter_le_text_textEdited(QString)");
    TakeBackRepeatedDigit(ui->MatchFilter_le_text, text);
}

// Adds one row to the table and one entry to the engine, for example "号码:123 出数:0,2". matchEntries
// mirrors the rows, so that duplicates can be refused and the error mark worked out again after a
// deletion.
void ConditionSelect::on_MatchFilter_Btn_Add_clicked()
{
    Enter("on_MatchFilter_Btn_Add_clicked()");
    const QString digits = ui->MatchFilter_le_text->text();
    QString counts;
    int maxCount = 0;
    const QCheckBox *const boxes[] = {ui->MatchFilter_cB_0, ui->MatchFilter_cB_1, ui->MatchFilter_cB_2,
                                      ui->MatchFilter_cB_3};
    for (int number = 0; number < 4; ++number) {
        if (!boxes[number]->isChecked())
            continue;
        counts += boxes[number]->text() + QLatin1Char(',');
        // The boxes are visited in rising order, so the last checked one gives the largest count.
        // This uses the box's place, while removeCurRow reads the number from the caption, so
        // caption and place have to agree.
        maxCount = number;
    }
    if (digits.isEmpty() || counts.isEmpty())
        return;
    // Drops the comma after the last count: "0,2," becomes "0,2".
    counts.chop(1);
    const QString entry = QStringLiteral("号码:") + digits + QStringLiteral(" 出数:") + counts;
    // Compares the whole entry, so the same digits with other counts make a new row, and so do the
    // same digits in another order.
    if (matchEntries.contains(entry))
        return;
    matchEntries.append(entry);

    QTableWidget *table = ui->MatchFilter_tabWid;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 23);
    auto *digitsItem = new QTableWidgetItem(digits);
    digitsItem->setTextAlignment(Qt::AlignCenter);
    auto *countsItem = new QTableWidgetItem(counts);
    countsItem->setTextAlignment(Qt::AlignCenter);
    // Holds no text. It lies under the delete button as a handle to the row: row numbers shift
    // when an earlier row goes, but the table can still find this item's present row.
    auto *buttonItem = new QTableWidgetItem;
    table->setItem(row, 0, digitsItem);
    table->setItem(row, 1, countsItem);
    table->setItem(row, 2, buttonItem);

    auto *cell = new QWidget(table);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(cell);
    button->setObjectName(QStringLiteral("Btn"));
    button->setFixedSize(9, 9);
    const QString gap(20, QLatin1Char(' '));
    button->setStyleSheet(QStringLiteral("#Btn{border-image:url(:/image/del.png);}") + gap +
                          QStringLiteral("#Btn:hover{border-image:url(:/image/delh.png);}") + gap +
                          QStringLiteral("#Btn:pressed{border-image:url(:/image/delp.png);}"));
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &ConditionSelect::removeCurRow);
    table->setCellWidget(row, 2, cell);
    matchRowItems.insert(button, buttonItem);

    // More matches asked for than digits given cannot be met: digits "12" with count 3 gives 3 > 2
    // and sets the mark. A good row does not lift it, because an earlier row may still be bad.
    if (maxCount > digits.size())
        engine.AddErrorKind(INDEX_MATCH_FILTER);
    engine.AddCondition(INDEX_MATCH_FILTER, entry);
    Publish(INDEX_MATCH_FILTER, engine.GetConditionText(INDEX_MATCH_FILTER));
}

void ConditionSelect::removeCurRow()
{
    Enter("removeCurRow()");
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // A button that a reset has cut off from its row is no longer in the map, so its click ends
    // here.
    QTableWidgetItem *item = matchRowItems.value(button, nullptr);
    if (!item)
        return;
    QTableWidget *table = ui->MatchFilter_tabWid;
    const int row = table->row(item);
    const QTableWidgetItem *digitsItem = row >= 0 ? table->item(row, 0) : nullptr;
    const QTableWidgetItem *countsItem = row >= 0 ? table->item(row, 1) : nullptr;
    if (!digitsItem || !countsItem)
        return;
    // Read before the row goes: removing it deletes the items. The button
    // itself goes with Qt's deferred deletion of the cell widget, after this
    // click has returned.
    const QString entry =
        QStringLiteral("号码:") + digitsItem->text() + QStringLiteral(" 出数:") + countsItem->text();
    // The text is put together from the cells exactly as the add slot built it. Both places must
    // keep the same words and spacing, or the entry would not be found in matchEntries.
    matchEntries.removeAll(entry);
    table->removeRow(row);
    matchRowItems.remove(button);

    // The mark belongs to the kind and not to a row, so the remaining rows are all checked before
    // it may go.
    bool anyBad = false;
    for (const QString &remaining : qAsConst(matchEntries)) {
        QString copy = remaining;
        copy.remove(QStringLiteral("号码:"));
        copy.remove(QStringLiteral("出数:"));
        // "号码:12 出数:1,3" loses its two labels and becomes "12 1,3", which splits into the digits
        // "12" and the counts "1,3". The largest count is 3, above the two digits, so this row
        // keeps the mark.
        const QStringList parts = copy.split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        int largest = 0;
        for (const QString &piece : parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            largest = qMax(largest, piece.toInt());
        if (parts.at(0).size() < largest) {
            anyBad = true;
            break;
        }
    }
    if (!anyBad)
        engine.RemoveErrorKind(INDEX_MATCH_FILTER);
    engine.RemoveCondition(INDEX_MATCH_FILTER, entry);
    Publish(INDEX_MATCH_FILTER, engine.GetConditionText(INDEX_MATCH_FILTER));
}

// ---- Context menu ------------------------------------------------------------------

void ConditionSelect::MyRigthMen(QPoint)
{
    Enter("MyRigthMen(QPoint)");
    Sievo::MyMenu menu;
    menu.addAction(copyAction);
    menu.addAction(selectAllAction);
    menu.addAction(cutAction);
    menu.addAction(pasteAction);
    menu.exec(QCursor::pos());
}

// ---- The sum pages ------------------------------------------------------------------

void ConditionSelect::on_radioButton_clicked()
{
    ui->ModelStacked->setCurrentIndex(0);
}

void ConditionSelect::on_radioButton_2_clicked()
{
    ui->ModelStacked->setCurrentIndex(1);
}

void ConditionSelect::on_radioButton_3_clicked()
{
    ui->ModelStacked_I->setCurrentIndex(0);
    // A stacked widget normally takes the height of its tallest page. The fixed height gives each
    // page its own, so the lower page at index 1 leaves no gap.
    ui->ModelStacked_I->setFixedHeight(105);
}

void ConditionSelect::on_radioButton_4_clicked()
{
    ui->ModelStacked_I->setCurrentIndex(1);
    ui->ModelStacked_I->setFixedHeight(60);
}

// The upper bound of a range starts at the lower one. A cleared lower box
// (index -1) leaves the upper one empty rather than offering "-1".
void ConditionSelect::on_com_Three_Min_currentIndexChanged(int index)
{
    // Refilling drops the earlier choice of the upper bound. A lower bound of 10 leaves 10 to 27
    // on offer, with 10 selected, so the range starts as a single sum.
    ui->com_Three_Max->clear();
    if (index >= 0)
        FillNumbers(ui->com_Three_Max, index, kThreeStarMaxSum);
}

void ConditionSelect::on_Com_Five_SumI_currentIndexChanged(int index)
{
    // As for three-star, the index serves as the value because the lower box counts from 0: index
    // 40 leaves 40 to 45.
    ui->Com_Five_SumII->clear();
    if (index >= 0)
        FillNumbers(ui->Com_Five_SumII, index, kFiveStarMaxSum);
}
