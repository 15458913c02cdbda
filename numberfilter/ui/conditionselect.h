#pragma once

#include "indextype.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class FilterEngine;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRegExpValidator;
class QTableWidgetItem;
class ResultShowArea;
class SelectNumberTool;
class Ui_ConditionSelect;

/**
 * @brief The condition panel: the four condition tabs, the advanced-kill
 * pages and the match-filter strip of the main dialog. The form lives in
 * conditionselect.ui; the slots named on_<object>_<signal> are bound by
 * name when the form is set up, the others by InitConnections.
 *
 * Every control writes its kind's entries into the engine, marks the kind
 * while its input is unusable and publishes the kind's text to the result
 * area, which keeps one row per kind.
 */
class ConditionSelect : public QWidget
{
    Q_OBJECT

public:
    explicit ConditionSelect(FilterEngine &engine, QWidget *parent = nullptr);
    ~ConditionSelect() override;

    void SetPartners(SelectNumberTool *dialog, ResultShowArea *area);
    /** @brief Shows the pages of a play (0 three-star, 1 five-star) on all five play stacks. */
    void SetLotteryPage(int play);
    /** @brief Returns the controls of one kind to their state after construction. */
    void ResetConditionControls(INDEX_TYPE kind);
    /** @brief Reads the UTF-8 style sheet at path and applies it to the panel; an empty path does nothing. */
    void SetDialogStyle(QString path);

    /** @brief The play whose pages are shown. */
    int LotteryPage() const;

    /** @brief The match-filter entries that have a row in the table, in the order they were added. */
    const QStringList &MatchEntries() const { return matchEntries; }
    /** @brief How many delete buttons of match-filter rows the panel still maps to a row. */
    int MatchRowButtonCount() const { return matchRowItems.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void SaveSelSumValues();
    void SaveSelSumNumValues();
    void SaveSelSpanValues();
    void SaveSelACValues();
    void SaveSel012Values();
    void SaveSelContent(bool checked, INDEX_TYPE kind, QString entry);
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_radioButton_4_clicked();
    void on_Combin_cB_0_clicked(bool checked);
    void on_Combin_cB_1_clicked(bool checked);
    void on_Combin_cB_2_clicked(bool checked);
    void on_Combin_cB_3_clicked(bool checked);
    void on_Combin_cB_4_clicked(bool checked);
    void on_Combin_cB_5_clicked(bool checked);
    void on_Elim_BM_cB_I_clicked(bool checked);
    void on_Elim_BM_cB_IV_clicked(bool checked);
    void on_Elim_BM_cB_VI_clicked(bool checked);
    void on_Elim_BM_cB_II_clicked(bool checked);
    void on_Elim_BM_cB_VII_clicked(bool checked);
    void on_Elim_BM_cB_III_clicked(bool checked);
    void on_Elim_BM_cB_VIII_clicked(bool checked);
    void on_Elim_BM_cB_V_clicked(bool checked);
    void on_Elim_OE_cB_I_clicked(bool checked);
    void on_Elim_OE_cB_IV_clicked(bool checked);
    void on_Elim_OE_cB_VI_clicked(bool checked);
    void on_Elim_OE_cB_II_clicked(bool checked);
    void on_Elim_OE_cB_III_clicked(bool checked);
    void on_Elim_OE_cB_VII_clicked(bool checked);
    void on_Elim_OE_cB_VIII_clicked(bool checked);
    void on_Elim_OE_cB_V_clicked(bool checked);
    void on_Elim_PA_cB_IV_clicked(bool checked);
    void on_Elim_PA_cB_I_clicked(bool checked);
    void on_Elim_PA_cB_II_clicked(bool checked);
    void on_Elim_PA_cB_VI_clicked(bool checked);
    void on_Elim_PA_cB_III_clicked(bool checked);
    void on_Elim_PA_cB_VII_clicked(bool checked);
    void on_Elim_PA_cB_VIII_clicked(bool checked);
    void on_Elim_PA_cB_V_clicked(bool checked);
    void lineEdit_editingFinished(QString text);
    void curIndexChangedI(int index);
    void curIndexChangedIV(int index);
    void JudgeTextEdited(QString text);
    void on_Com_Five_0_clicked(bool checked);
    void on_Com_Five_2_clicked(bool checked);
    void on_Com_Five_3_clicked(bool checked);
    void on_Com_Five_4_clicked(bool checked);
    void on_Com_Five_5_clicked(bool checked);
    void on_Com_Five_6_clicked(bool checked);
    void on_btnFiveMM_clicked();
    void on_btnFiveOE_clicked();
    void on_btnFivePA_clicked();
    void on_btnFive012_clicked();
    void on_MatchFilter_Btn_Add_clicked();
    void on_btnFormulaI_clicked();
    void on_btnFormulaII_clicked();
    void on_btn_AddCon_Three_clicked();
    void on_btn_AddCon_Five_clicked();
    void on_com_Three_Min_currentIndexChanged(int index);
    void on_Com_Five_SumI_currentIndexChanged(int index);
    void on_MatchFilter_le_text_textEdited(QString text);
    void removeCurRow();
    void on_tE_ThreeStraight_textChanged();
    void on_tE_ThreeRubbishCom_textChanged();
    void on_tE_ThreeSift_textChanged();
    void on_tE_ThreeFixeSif_textChanged();
    void on_tE_ThreeMixed_textChanged();
    void on_tE_FiveStraight_textChanged();
    void on_tE_FiveRubbishCom_textChanged();
    void on_tE_FiveMixed_textChanged();
    void JudgeConIsConCorrect(QString text);
    void MyRigthMen(QPoint point);

private:
    // How the items of a number-list edit are checked.
    enum class ItemRule
    {
        TwoDigits,
        ThreeDigits,
        FiveDigits,
        ThreeGroups,
        FiveGroups,
        PositionPair
    };

    void InitConnections();
    void FillComboBoxes();
    void Publish(INDEX_TYPE kind, const QString &text);
    int WordToCode(const QString &word) const;
    void SaveSelBtnValue(QAbstractButton *button, INDEX_TYPE kind);
    void SavePattern(bool checked, INDEX_TYPE kind, int first, int second, int third);
    void SaveTypeCode(bool checked, INDEX_TYPE kind, int code);
    void SaveFivePattern(const QList<QComboBox *> &row, INDEX_TYPE kind, bool asWords);
    void SaveNumberList(QPlainTextEdit *edit, INDEX_TYPE kind, ItemRule rule);
    bool TakeBackRepeatedDigit(QLineEdit *field, const QString &text);
    void UncheckBoxesUnder(const QList<QWidget *> &containers);
    void UncheckBoxes(const QList<QCheckBox *> &boxes);
    void ResetIndexes(const QList<QComboBox *> &boxes);

    Ui_ConditionSelect *ui;
    FilterEngine &engine;
    SelectNumberTool *mainDialog = nullptr;
    ResultShowArea *resultArea = nullptr;
    QRegExpValidator *digitValidator = nullptr;
    QMap<QPushButton *, QTableWidgetItem *> matchRowItems;
    QStringList matchEntries;
    bool formulaISamePosition = false;
    bool formulaIValueInvalid = false;
    bool formulaIISamePosition = false;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *cutAction = nullptr;
    // The text each digit field held after its last accepted edit: an edit
    // that leaves a repeated digit is taken back to it.
    QHash<QLineEdit *, QString> acceptedDigitText;
};
