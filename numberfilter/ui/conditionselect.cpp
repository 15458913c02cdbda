#include "conditionselect.h"

#include "foucedelegate.h"
#include "resultshowarea.h"
#include "sievowidgets.h"
#include "ui_conditionselect.h"

#include "filterengine.h"

#include <QAction>
#include <QLoggingCategory>
#include <QRegExpValidator>

Q_LOGGING_CATEGORY(lcConditionSelect, "sievo.conditionselect")

namespace {

const int kThreeStarMaxSum = 27;
const int kFiveStarMaxSum = 45;

// A slot whose work on the engine is not wired yet says that it was reached.
void Seam(const char *slot)
{
    qCDebug(lcConditionSelect, "ConditionSelect::%s: not wired yet", slot);
}

void FillNumbers(QComboBox *box, int from, int to)
{
    for (int value = from; value <= to; ++value)
        box->addItem(QString::number(value));
}

} // namespace

ConditionSelect::ConditionSelect(FilterEngine &eng, QWidget *parent)
    : QWidget(parent), ui(new Ui_ConditionSelect), engine(eng)
{
    Sievo::InitResources();
    ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/ConditionSelect.qss"));

    // The style sheet selects the advanced-kill tab widgets under these names;
    // the connection by name above has already used the form's names.
    ui->straightSelect->setObjectName(QStringLiteral("straightSel"));
    ui->straightSelect->tabBar()->setObjectName(QStringLiteral("straight"));
    ui->FiveTabWid->setObjectName(QStringLiteral("FiveTabWidget"));
    ui->FiveTabWid->tabBar()->setObjectName(QStringLiteral("FiveTab"));

    ui->SpecialThree->setContentsMargins(0, 8, 0, 0);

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
        if (QTableWidgetItem *header = table->horizontalHeaderItem(column)) {
            header->setText(tr(headers[column]));
            if (column == 0)
                header->setSizeHint(QSize(29, 29));
        }
        table->setColumnWidth(column, 76);
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setHidden(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    Sievo::DisableScrollBarMenu(table);
    for (QPlainTextEdit *edit : findChildren<QPlainTextEdit *>())
        Sievo::DisableScrollBarMenu(edit);
    ui->lE_Formula_2->installEventFilter(this);
    ui->tabPageCon->setCurrentIndex(0);

    FillComboBoxes();
    mainDialog = nullptr;
    resultArea = nullptr;
    digitValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]*[0-9]$")), this);
    matchRowItems.clear();
    matchEntries.clear();
    formulaISamePosition = false;
    formulaIValueInvalid = false;
    formulaIISamePosition = false;
    for (QLineEdit *edit :
         {ui->MatchFilter_le_text, ui->lE_Formula_2, ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        edit->setValidator(digitValidator);

    InitConnections();
}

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
    delete ui;
}

void ConditionSelect::FillComboBoxes()
{
    FillNumbers(ui->com_Three_Min, 0, kThreeStarMaxSum);
    FillNumbers(ui->Com_Five_SumI, 0, kFiveStarMaxSum);

    const QStringList bigSmall{tr("大"), tr("小")};
    const QStringList oddEven{tr("偶"), tr("奇")};
    const QStringList primeComposite{tr("质"), tr("合")};
    const QStringList road{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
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
    ui->comb_Formula_III->setCurrentIndex(1);
    ui->comb_Formula_VII->setCurrentIndex(1);
    ui->comb_Formula_II->addItems({tr("加"), tr("减"), tr("乘"), tr("除")});
    const QStringList comparisons{tr("等于"), tr("大于"), tr("小于"), tr("大于等于"), tr("小于等于")};
    ui->comb_Formula_V->addItems(comparisons);
    ui->comb_Formula_VI->addItems(comparisons);

    // Each drop-down list paints through a delegate of its own.
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setItemDelegate(new FouceDelegate(box));
}

void ConditionSelect::InitConnections()
{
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

    for (QLineEdit *edit : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3})
        connect(edit, &QLineEdit::textEdited, this, &ConditionSelect::lineEdit_editingFinished);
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

void ConditionSelect::SetDialogStyle(QString path)
{
    qCDebug(lcConditionSelect) << "BaseDialog::SetDialogStyle -- Enter";
    if (path.isEmpty())
        return;
    setStyleSheet(Sievo::ReadStyleSheet(path));
    qCDebug(lcConditionSelect) << "BaseDialog::SetDialogStyle -- Out";
}

void ConditionSelect::SetPartners(SelectNumberTool *dialog, ResultShowArea *area)
{
    mainDialog = dialog;
    resultArea = area;
}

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

void ConditionSelect::ResetConditionControls(INDEX_TYPE kind)
{
    checkedKinds.remove(kind);
}

void ConditionSelect::SetKindEntry(INDEX_TYPE kind, const QString &entry)
{
    checkedKinds.insert(kind);
    engine.AddCondition(kind, entry);
    if (resultArea)
        resultArea->UpdateCondition(kind, engine.GetConditionText(kind));
}

bool ConditionSelect::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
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
    ui->com_Three_Max->clear();
    if (index >= 0)
        FillNumbers(ui->com_Three_Max, index, kThreeStarMaxSum);
}

void ConditionSelect::on_Com_Five_SumI_currentIndexChanged(int index)
{
    ui->Com_Five_SumII->clear();
    if (index >= 0)
        FillNumbers(ui->Com_Five_SumII, index, kFiveStarMaxSum);
}

// ---- Slots whose engine work comes later -----------------------------------------

void ConditionSelect::SaveSelSumValues()
{
    Seam("SaveSelSumValues()");
}
void ConditionSelect::SaveSelSumNumValues()
{
    Seam("SaveSelSumNumValues()");
}
void ConditionSelect::SaveSelSpanValues()
{
    Seam("SaveSelSpanValues()");
}
void ConditionSelect::SaveSelACValues()
{
    Seam("SaveSelACValues()");
}
void ConditionSelect::SaveSel012Values()
{
    Seam("SaveSel012Values()");
}
void ConditionSelect::SaveSelContent(bool, INDEX_TYPE, QString)
{
    Seam("SaveSelContent(bool,INDEX_TYPE,QString)");
}
void ConditionSelect::on_Combin_cB_0_clicked(bool)
{
    Seam("on_Combin_cB_0_clicked(bool)");
}
void ConditionSelect::on_Combin_cB_1_clicked(bool)
{
    Seam("on_Combin_cB_1_clicked(bool)");
}
void ConditionSelect::on_Combin_cB_2_clicked(bool)
{
    Seam("on_Combin_cB_2_clicked(bool)");
}
void ConditionSelect::on_Combin_cB_3_clicked(bool)
{
    Seam("on_Combin_cB_3_clicked(bool)");
}
void ConditionSelect::on_Combin_cB_4_clicked(bool)
{
    Seam("on_Combin_cB_4_clicked(bool)");
}
void ConditionSelect::on_Combin_cB_5_clicked(bool)
{
    Seam("on_Combin_cB_5_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_I_clicked(bool)
{
    Seam("on_Elim_BM_cB_I_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_IV_clicked(bool)
{
    Seam("on_Elim_BM_cB_IV_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_VI_clicked(bool)
{
    Seam("on_Elim_BM_cB_VI_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_II_clicked(bool)
{
    Seam("on_Elim_BM_cB_II_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_VII_clicked(bool)
{
    Seam("on_Elim_BM_cB_VII_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_III_clicked(bool)
{
    Seam("on_Elim_BM_cB_III_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_VIII_clicked(bool)
{
    Seam("on_Elim_BM_cB_VIII_clicked(bool)");
}
void ConditionSelect::on_Elim_BM_cB_V_clicked(bool)
{
    Seam("on_Elim_BM_cB_V_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_I_clicked(bool)
{
    Seam("on_Elim_OE_cB_I_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_IV_clicked(bool)
{
    Seam("on_Elim_OE_cB_IV_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_VI_clicked(bool)
{
    Seam("on_Elim_OE_cB_VI_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_II_clicked(bool)
{
    Seam("on_Elim_OE_cB_II_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_III_clicked(bool)
{
    Seam("on_Elim_OE_cB_III_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_VII_clicked(bool)
{
    Seam("on_Elim_OE_cB_VII_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_VIII_clicked(bool)
{
    Seam("on_Elim_OE_cB_VIII_clicked(bool)");
}
void ConditionSelect::on_Elim_OE_cB_V_clicked(bool)
{
    Seam("on_Elim_OE_cB_V_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_IV_clicked(bool)
{
    Seam("on_Elim_PA_cB_IV_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_I_clicked(bool)
{
    Seam("on_Elim_PA_cB_I_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_II_clicked(bool)
{
    Seam("on_Elim_PA_cB_II_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_VI_clicked(bool)
{
    Seam("on_Elim_PA_cB_VI_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_III_clicked(bool)
{
    Seam("on_Elim_PA_cB_III_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_VII_clicked(bool)
{
    Seam("on_Elim_PA_cB_VII_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_VIII_clicked(bool)
{
    Seam("on_Elim_PA_cB_VIII_clicked(bool)");
}
void ConditionSelect::on_Elim_PA_cB_V_clicked(bool)
{
    Seam("on_Elim_PA_cB_V_clicked(bool)");
}
void ConditionSelect::lineEdit_editingFinished(QString)
{
    Seam("lineEdit_editingFinished(QString)");
}
void ConditionSelect::curIndexChangedI(int)
{
    Seam("curIndexChangedI(int)");
}
void ConditionSelect::curIndexChangedIV(int)
{
    Seam("curIndexChangedIV(int)");
}
void ConditionSelect::JudgeTextEdited(QString)
{
    Seam("JudgeTextEdited(QString)");
}
void ConditionSelect::on_Com_Five_0_clicked(bool)
{
    Seam("on_Com_Five_0_clicked(bool)");
}
void ConditionSelect::on_Com_Five_2_clicked(bool)
{
    Seam("on_Com_Five_2_clicked(bool)");
}
void ConditionSelect::on_Com_Five_3_clicked(bool)
{
    Seam("on_Com_Five_3_clicked(bool)");
}
void ConditionSelect::on_Com_Five_4_clicked(bool)
{
    Seam("on_Com_Five_4_clicked(bool)");
}
void ConditionSelect::on_Com_Five_5_clicked(bool)
{
    Seam("on_Com_Five_5_clicked(bool)");
}
void ConditionSelect::on_Com_Five_6_clicked(bool)
{
    Seam("on_Com_Five_6_clicked(bool)");
}
void ConditionSelect::on_btnFiveMM_clicked()
{
    Seam("on_btnFiveMM_clicked()");
}
void ConditionSelect::on_btnFiveOE_clicked()
{
    Seam("on_btnFiveOE_clicked()");
}
void ConditionSelect::on_btnFivePA_clicked()
{
    Seam("on_btnFivePA_clicked()");
}
void ConditionSelect::on_btnFive012_clicked()
{
    Seam("on_btnFive012_clicked()");
}
void ConditionSelect::on_MatchFilter_Btn_Add_clicked()
{
    Seam("on_MatchFilter_Btn_Add_clicked()");
}
void ConditionSelect::on_btnFormulaI_clicked()
{
    Seam("on_btnFormulaI_clicked()");
}
void ConditionSelect::on_btnFormulaII_clicked()
{
    Seam("on_btnFormulaII_clicked()");
}
void ConditionSelect::on_btn_AddCon_Three_clicked()
{
    Seam("on_btn_AddCon_Three_clicked()");
}
void ConditionSelect::on_btn_AddCon_Five_clicked()
{
    Seam("on_btn_AddCon_Five_clicked()");
}
void ConditionSelect::on_MatchFilter_le_text_textEdited(QString)
{
    Seam("on_MatchFilter_le_text_textEdited(QString)");
}
void ConditionSelect::removeCurRow()
{
    Seam("removeCurRow()");
}
void ConditionSelect::on_tE_ThreeStraight_textChanged()
{
    Seam("on_tE_ThreeStraight_textChanged()");
}
void ConditionSelect::on_tE_ThreeRubbishCom_textChanged()
{
    Seam("on_tE_ThreeRubbishCom_textChanged()");
}
void ConditionSelect::on_tE_ThreeSift_textChanged()
{
    Seam("on_tE_ThreeSift_textChanged()");
}
void ConditionSelect::on_tE_ThreeFixeSif_textChanged()
{
    Seam("on_tE_ThreeFixeSif_textChanged()");
}
void ConditionSelect::on_tE_ThreeMixed_textChanged()
{
    Seam("on_tE_ThreeMixed_textChanged()");
}
void ConditionSelect::on_tE_FiveStraight_textChanged()
{
    Seam("on_tE_FiveStraight_textChanged()");
}
void ConditionSelect::on_tE_FiveRubbishCom_textChanged()
{
    Seam("on_tE_FiveRubbishCom_textChanged()");
}
void ConditionSelect::on_tE_FiveMixed_textChanged()
{
    Seam("on_tE_FiveMixed_textChanged()");
}
void ConditionSelect::JudgeConIsConCorrect(QString)
{
    Seam("JudgeConIsConCorrect(QString)");
}
void ConditionSelect::MyRigthMen(QPoint)
{
    Seam("MyRigthMen(QPoint)");
}
