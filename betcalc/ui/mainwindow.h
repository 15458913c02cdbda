#pragma once

#include "basedialog.h"
#include "betplancalculator.h"
#include "myviewtable.h"
#include "plansavedialogs.h"

#include <QStandardItemModel>
#include <QWebView>

class MainWindowForm;
class QRegExpValidator;
class QTableView;
class QVBoxLayout;
class TableViewDelegate;

/**
 * @brief Doblix's one window: the inputs, the yield-mode controls, the plan
 * table and the help page. The count button checks the inputs and shows the
 * calculator's plan (or why there is none); the save button writes the last
 * plan shown to a text file.
 */
class MainWindow : public BaseDialog
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /** @brief The last plan shown; empty after a failed count. */
    const BetPlan &Plan() const { return plan; }
    QStandardItemModel *Model() { return &model; }
    QTableView *TableView() const { return tableView; }
    QWidget *ExplainWidget() const { return explainWidget; }
    QWebView *ExplainView() { return &explainView; }
    int CurrentMode() const { return currentMode; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pushButtonCount_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonMin_clicked();
    void on_pushButtonClose_clicked();
    void slotCheckSelected();
    void isVisiblepushButtonInstructions();

private:
    int SelectedYieldMode();
    bool CheckInputs();
    void ReadYieldInputs();
    bool CheckYieldInputs();
    void ShowPlan();
    void ResetPlanView();
    void DeactivateYieldControls();
    void ActivateYieldControls(int mode);
    void ShowStopReport();

    QStandardItemModel model;
    MainWindowForm *ui;
    QWebView explainView;
    QTableView *tableView = nullptr;
    QVBoxLayout *tableLayout = nullptr;
    BetPlanCalculator calculator;
    MyViewTable viewTable;
    PlanSaveDialogs saveDialogs;
    int bets = 1;
    int periods = 10;
    int startMultiple = 1;
    int maxMultiple = 1000;
    float prize = 1000.0f;
    int yieldMode = 0;
    int target = 0;
    int firstRate = 0;
    int laterRate = 0;
    QRegExpValidator *integerValidator = nullptr;
    QRegExpValidator *decimalValidator = nullptr;
    BetPlan plan;
    TableViewDelegate *delegate = nullptr;
    int currentMode = 1;
    QWidget *explainWidget = nullptr;
};
