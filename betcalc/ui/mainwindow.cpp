/*
 * Turns the form's fields into a bet plan and shows it in a table. A count click checks the
 * general inputs, reads and checks those of the chosen yield mode, and then passes the member
 * values to the calculator; a failure at any of these steps ends in ResetPlanView, which empties
 * the table. The plan member holds only the result of a successful count, and that is what the
 * save button writes. Switching the yield mode clears and restyles the mode's edits but leaves the
 * shown plan alone until the next count.
 */
#include "mainwindow.h"

#include "doblixwidgets.h"
#include "mainwindowform.h"
#include "tableviewdelegate.h"

#include "webviewsafety.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Looks of the yield-mode controls. The edits left of a unit label have no
// right border, so that edit and unit read as one box.
const char *const kRadioInactive = "QRadioButton{font:12px \"宋体\";color:#808080;}"
                                   "QRadioButton::indicator{width:12px;height:13px;}"
                                   "QRadioButton::indicator:unchecked{image:url(:/images/unSelete.png);}"
                                   "QRadioButton::indicator:checked{image:url(:/images/selete.png);}";
const char *const kRadioActive = "QRadioButton{font:12px \"宋体\";color:#565656;}"
                                 "QRadioButton::indicator{width:12px;height:13px;}"
                                 "QRadioButton::indicator:unchecked{image:url(:/images/unSelete.png);}"
                                 "QRadioButton::indicator:checked{image:url(:/images/selete.png);}";
// Differs from kRadioActive only in its darker text, #4c4c4c in place of #565656.
const char *const kRadioAllYieldActive =
    "QRadioButton{font:12px \"宋体\";color:#4c4c4c;}"
    "QRadioButton::indicator{width:12px;height:13px;}"
    "QRadioButton::indicator:unchecked{image:url(:/images/unSelete.png);}"
    "QRadioButton::indicator:checked{image:url(:/images/selete.png);}";
const char *const kEditInactive = "QLineEdit{font:bold 10px Arial;color:#808080;background:#e9e9e9;"
                                  "border:1px solid #d3d2d2;border-right:none;}";
const char *const kEditActive = "QLineEdit{font:bold 10px Arial;color:#565656;background:#ffffff;"
                                "border:1px solid #d3d2d2;border-right:none;}";
const char *const kPercentInactive = "QLabel{font:12px Arial;color:#808080;background:#e9e9e9;"
                                     "border:1px solid #d3d2d2;border-left:none;}";
const char *const kPercentActive = "QLabel{font:12px Arial;color:#565656;background:#ffffff;"
                                   "border:1px solid #d3d2d2;border-left:none;}";
const char *const kYuanInactive = "QLabel{font:12px \"宋体\";color:#808080;background:#e9e9e9;"
                                  "border:1px solid #d3d2d2;border-left:none;}";
const char *const kYuanActive = "QLabel{font:12px \"宋体\";color:#565656;background:#ffffff;"
                                "border:1px solid #d3d2d2;border-left:none;}";
const char *const kCaptionInactive = "QLabel{font:12px \"宋体\";color:#808080;}";
const char *const kCaptionActive = "QLabel{font:12px \"宋体\";color:#565656;}";

// Width of the painted frame around the form.
constexpr int kFrame = 6;

// The sheets name a font in Chinese characters, so they must be decoded as UTF-8; Latin-1 would
// garble the family name.
void Style(QWidget *widget, const char *sheet)
{
    widget->setStyleSheet(QString::fromUtf8(sheet));
}

} // namespace

// Order matters here: the resources are registered before the style sheet and icon paths are used,
// and setupUi runs before anything is reached through ui. The form object has no parent, so the
// destructor deletes it.
MainWindow::MainWindow(QWidget *parent) : BaseDialog(Doblix::DialogOptions(), parent), ui(new MainWindowForm)
{
    Doblix::InitResources();
    ui->setupUi(this);
    SetDialogStyle(QString::fromLatin1(Doblix::kStyleSheet));
    setWindowTitle(QStringLiteral("Doblix"));
    setWindowIcon(QIcon(QString::fromLatin1(Doblix::kWindowIcon)));
    setAttribute(Qt::WA_TranslucentBackground);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    tableLayout = new QVBoxLayout();
    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    delegate = new TableViewDelegate(this);
    explainWidget = new QWidget(this);
    explainWidget->setObjectName(QStringLiteral("widgetExplain"));
    explainWidget->setAcceptDrops(false);
    calculator.SetParentWidget(this);
    // The calculator stores the bare pointer. Both objects are members of this window, so neither
    // can outlive it.
    calculator.SetSaveUi(&saveDialogs);

    // The plan table below the form, a hidden rule line above it.
    ui->frameRight->setLayout(tableLayout);
    tableLayout->setContentsMargins(50, 0, 50, 2);
    tableLayout->setSpacing(0);
    auto *lineRow = new QHBoxLayout();
    auto *labelLine = new QLabel(ui->frameRight);
    labelLine->setObjectName(QStringLiteral("labelLine"));
    labelLine->setFixedSize(760, 1);
    labelLine->hide();
    lineRow->addWidget(labelLine);
    lineRow->addStretch();
    tableLayout->addLayout(lineRow);
    tableLayout->addWidget(tableView);
    tableView->setItemDelegate(delegate);

    // Admits whole numbers from 1 up without a leading zero: 10 passes, 0 and 007 do not. The
    // later checks rely on this when they read a 0 as "nothing entered". An emptied edit is still
    // possible, and so is tested separately. The decimal pattern for the prize is looser: it takes
    // 0 and 12.5, but not .5.
    integerValidator = new QRegExpValidator(QRegExp(QStringLiteral("^[1-9]*[1-9][0-9]*$")), this);
    decimalValidator = new QRegExpValidator(QRegExp(QStringLiteral("^\\d+(\\.\\d+)?$")), this);
    for (QLineEdit *edit : {ui->lineEditCount, ui->lineEditPeriods, ui->lineEditMinMultiple,
                            ui->lineEditMaxMultiple, ui->lineEditAllYield, ui->lineEditFoward,
                            ui->lineEditYield, ui->lineEditAfter, ui->lineEditGreater})
        edit->setValidator(integerValidator);
    ui->lineEditBonus->setValidator(decimalValidator);
    ui->radioButtonAllYield->setChecked(true);
    ui->lineEditAllYield->setEnabled(true);
    for (QLineEdit *edit : {ui->lineEditFoward, ui->lineEditYield, ui->lineEditAfter, ui->lineEditGreater})
        edit->setEnabled(false);
    // All five yield edits are greyed and emptied first, then those of mode 1 are switched on
    // again. The reverse order would leave the checked mode disabled.
    DeactivateYieldControls();
    ActivateYieldControls(1);
    // Nine digits give at most 999999999, below the int limit of 2147483647, which is why toInt is
    // later called without a success flag. Raising the limit to ten would break that.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setMaxLength(9);
    ui->lineEditCount->setFocus();
    ui->pushButtonInstructions->installEventFilter(this);
    // The clicked signal comes from the user and not from setChecked, so the call above does not
    // run the slot. Unlike toggled, it also fires once per switch, not a second time for the
    // button that goes off.
    for (QRadioButton *radio : {ui->radioButtonAllYield, ui->radioButtonFoward, ui->radioButtonGreater})
        connect(radio, &QRadioButton::clicked, this, &MainWindow::slotCheckSelected);
    connect(ui->pushButtonInstructions, &QPushButton::clicked, this,
            &MainWindow::isVisiblepushButtonInstructions);

    // The help page floats over the form, hidden until asked for.
    explainView.setObjectName(QStringLiteral("textExplain"));
    explainView.setContextMenuPolicy(Qt::NoContextMenu);
    explainView.setContentsMargins(0, 0, 0, 0);
    explainView.setAcceptDrops(false);
    WebViewSafety::Restrict(&explainView);
    viewTable.LoadExplain(&explainView);
    explainWidget->setFixedSize(425, 383);
    auto *explainLayout = new QVBoxLayout(explainWidget);
    explainLayout->setContentsMargins(1, 1, 1, 1);
    // The layout makes this member object a child of explainWidget. Members are destroyed before
    // the base class deletes the child widgets, so the view has left its parent by then and is not
    // deleted twice.
    explainLayout->addWidget(&explainView);
    explainWidget->move(293, 70);
    explainWidget->hide();
    ui->labelInstructions->hide();

    viewTable.SetHeader(&model, tableView);

    // Starting values for the general fields only. The yield edit stays empty, so counting
    // straight away stops in CheckYieldInputs with a target of 0.
    ui->lineEditCount->setText(QStringLiteral("1"));
    ui->lineEditPeriods->setText(QStringLiteral("10"));
    ui->lineEditMinMultiple->setText(QStringLiteral("1"));
    ui->lineEditMaxMultiple->setText(QStringLiteral("1000"));
    ui->lineEditBonus->setText(QStringLiteral("1000"));
    // Has to agree with the radio button checked above, because slotCheckSelected compares against
    // it to detect a change.
    currentMode = 1;

    // The outer size is 779 x 754: the 767 x 742 form plus 6 pixels on each side. The margins keep
    // the contents out of that border, where paintEvent draws the shadow.
    setFixedSize(767 + 2 * kFrame, 742 + 2 * kFrame);
    setContentsMargins(kFrame, kFrame, kFrame, kFrame);
}

MainWindow::~MainWindow()
{
    delete ui;
}

// ---- Counting -------------------------------------------------------------------------

void MainWindow::on_pushButtonCount_clicked()
{
    // Dropped before any check, so that after a failed count the save button finds an empty plan
    // instead of the previous one.
    plan.clear();
    // Called ahead of CheckInputs also for its side effect: it wipes the messages that an earlier
    // count left beside the yield modes.
    const int mode = SelectedYieldMode();
    if (!CheckInputs()) {
        ResetPlanView();
        return;
    }
    // ReadYieldInputs skips empty edits, so without this reset a value from the previous count
    // would stand in for a missing one.
    target = 0;
    firstRate = 0;
    laterRate = 0;
    yieldMode = mode;
    ReadYieldInputs();
    // In mode 2 the target is a number of periods. With 10 periods a stage of 12 is refused while
    // 10 is accepted; the later rate then applies to no period, yet CheckYieldInputs still demands
    // it.
    if (yieldMode == 2 && periods < target) {
        ShowPrompt(0, {QStringLiteral("\"阶段期数\"大于\"投注期数\",请重新填写")});
        yieldMode = 0;
        target = 0;
        firstRate = 0;
        laterRate = 0;
        ResetPlanView();
        return;
    }
    if (!CheckYieldInputs()) {
        ResetPlanView();
        return;
    }
    ShowPlan();
}

// The numbers returned are the yieldMode values CalculateBetPlan expects; 0 stands for no button
// checked.
int MainWindow::SelectedYieldMode()
{
    ui->labelAllYield->clear();
    ui->labelFoward->clear();
    ui->labelGreater->clear();
    if (ui->radioButtonAllYield->isChecked())
        return 1;
    if (ui->radioButtonFoward->isChecked())
        return 2;
    if (ui->radioButtonGreater->isChecked())
        return 3;
    return 0;
}

// Stops at the first empty field. Members read before it already hold the new values and the
// others still the old ones, so the members are only consistent when this returns true.
bool MainWindow::CheckInputs()
{
    struct Field
    {
        QLineEdit *edit;
        const char *name;
    };
    const Field fields[] = {{ui->lineEditCount, "投注注数"},
                            {ui->lineEditPeriods, "投注期数"},
                            {ui->lineEditMinMultiple, "起始倍数"},
                            {ui->lineEditMaxMultiple, "最大倍数"},
                            {ui->lineEditBonus, "单倍奖金"}};
    // Runs parallel to the first four entries of fields; the fifth, the prize, is a float and is
    // handled apart. A new integer field must be added at the same position in both arrays, and
    // the two loop limits adjusted.
    int *const integers[] = {&bets, &periods, &startMultiple, &maxMultiple};
    for (int i = 0; i < 5; ++i) {
        const QString text = fields[i].edit->text();
        if (text.isEmpty()) {
            ShowPrompt(0, {QStringLiteral("请输入\"%1\",再进行计算").arg(QString::fromUtf8(fields[i].name))});
            return false;
        }
        // The validators admit only digits (and one point in the prize), at
        // most nine characters: every value fits.
        if (i < 4)
            *integers[i] = text.toInt();
        else
            prize = text.toFloat();
    }
    // Equal values pass: 5 and 5 leave 5 as the highest multiple allowed.
    if (maxMultiple < startMultiple) {
        ShowPrompt(0, {QStringLiteral("\"最大倍数\"小于\"起始倍数\",请重新填写")});
        return false;
    }
    return true;
}

// The unit of target depends on the mode: percent in mode 1, the count of leading periods in mode
// 2, and an amount of profit in mode 3. Edits of the other modes are ignored.
void MainWindow::ReadYieldInputs()
{
    const QString allYield = ui->lineEditAllYield->text().trimmed();
    const QString stage = ui->lineEditFoward->text().trimmed();
    const QString first = ui->lineEditYield->text().trimmed();
    const QString later = ui->lineEditAfter->text().trimmed();
    const QString greater = ui->lineEditGreater->text().trimmed();
    if (yieldMode == 1 && !allYield.isEmpty()) {
        target = allYield.toInt();
    } else if (yieldMode == 3 && !greater.isEmpty()) {
        target = greater.toInt();
    } else if (yieldMode == 2) {
        if (!stage.isEmpty())
            target = stage.toInt();
        if (!first.isEmpty())
            firstRate = first.toInt();
        if (!later.isEmpty())
            laterRate = later.toInt();
    }
}

// A 0 here means that the edit was empty. The tests run in the order of the fields and only the
// first gap is reported, since the three messages of mode 2 share one label.
bool MainWindow::CheckYieldInputs()
{
    QLabel *label = nullptr;
    QString text;
    if (yieldMode == 1 && target == 0) {
        label = ui->labelAllYield;
        text = QStringLiteral("全程收益率为空");
    } else if (yieldMode == 2 && target == 0) {
        label = ui->labelFoward;
        text = QStringLiteral("期数为空");
    } else if (yieldMode == 2 && firstRate == 0) {
        label = ui->labelFoward;
        text = QStringLiteral("之前收益率为空");
    } else if (yieldMode == 2 && laterRate == 0) {
        label = ui->labelFoward;
        text = QStringLiteral("之后收益率为空");
    } else if (yieldMode == 3 && target == 0) {
        label = ui->labelGreater;
        text = QStringLiteral("累计收益为空");
    }
    if (!label)
        return true;
    label->setText(text);
    return false;
}

void MainWindow::ShowPlan()
{
    // With the starting values and a target of 50 percent, multiple 1 is enough throughout: by
    // period 10 the plan has spent 20, wins 1000 for a profit of 980, and yields 4900 percent.
    const BetPlan result = calculator.CalculateBetPlan(bets, periods, startMultiple, maxMultiple, prize,
                                                       yieldMode, target, firstRate, laterRate);
    if (result.isEmpty()) {
        ShowStopReport();
        ResetPlanView();
        return;
    }
    ui->frameRight->setFixedHeight(407);
    tableLayout->setContentsMargins(50, 0, 50, 44);
    ui->widgetPrompt->hide();
    viewTable.SetTableData(result, &model, tableView);
    tableView->setModel(&model);
    // Stored last, so only a plan that is on display can be saved.
    plan = result;
}

void MainWindow::ShowStopReport()
{
    // Must be tested first: a refused run sets stopMultiple to 0, which the code below would take
    // for an unreachable yield.
    if (calculator.stopReason() == BetPlanCalculator::StopReason::OutOfRange) {
        // Beyond what the plan table and whole 32-bit amounts can hold.
        ShowPrompt(0, {QStringLiteral("超出计算范围(最多%1期,累计投入不超过%2元),请重新填写")
                           .arg(BetPlanCalculator::kMaxPeriods)
                           .arg(BetPlanCalculator::kMaxAmount)});
        return;
    }
    // A multiple below 1 means that no multiple reaches the yield, and the message then names
    // period 1. Example: one bet, prize 3, mode 1, target 50. Period 1 yields exactly 50 percent
    // and passes; in period 2 the divisor is 300 - 2 * 150 = 0, CeilToMultiple gives the lowest
    // int, and the text says period 1 although the run stopped at 2.
    const int period = calculator.stopMultiple() >= 1 ? calculator.stopPeriod() : 1;
    ShowPrompt(1, {QStringLiteral("按照当前设置从第%1期开始,投注倍数超过%2倍,建议从以下方面调整！")
                       .arg(period)
                       .arg(maxMultiple),
                   QStringLiteral("1.减少方案期数（推荐）"), QStringLiteral("2.降低预期收益率（推荐）"),
                   QStringLiteral("3.提高最大倍数设置")});
}

// Counterpart of the layout half of ShowPlan: frame height, bottom margin and prompt visibility
// must be changed in both together. Calling it on an empty table is fine. It leaves the plan
// member alone, which the count slot has already cleared.
void MainWindow::ResetPlanView()
{
    model.removeRows(0, model.rowCount());
    tableView->setModel(&model);
    ui->widgetPrompt->show();
    ui->frameRight->setFixedHeight(40);
    tableLayout->setContentsMargins(50, 0, 50, 2);
}

// ---- Yield modes ------------------------------------------------------------------------

void MainWindow::slotCheckSelected()
{
    const int mode = SelectedYieldMode();
    // Clicking the button that is already checked emits clicked again; without this return the
    // values typed for the mode would be erased.
    if (mode == currentMode)
        return;
    currentMode = mode;
    DeactivateYieldControls();
    ActivateYieldControls(mode);
}

void MainWindow::DeactivateYieldControls()
{
    for (QLineEdit *edit : {ui->lineEditAllYield, ui->lineEditFoward, ui->lineEditYield, ui->lineEditAfter,
                            ui->lineEditGreater}) {
        edit->setEnabled(false);
        edit->clear();
        Style(edit, kEditInactive);
    }
    for (QRadioButton *radio : {ui->radioButtonAllYield, ui->radioButtonFoward, ui->radioButtonGreater})
        Style(radio, kRadioInactive);
    for (QLabel *label : {ui->labelPercent, ui->labelPercent_2, ui->labelPercent_3})
        Style(label, kPercentInactive);
    Style(ui->labelYuan, kYuanInactive);
    Style(ui->labelYield, kCaptionInactive);
    Style(ui->labelAfter, kCaptionInactive);
}

// Expects DeactivateYieldControls to have run just before, as it only switches things on. Edits
// are enabled before they get the focus, because a disabled widget cannot take it. An unknown mode
// leaves everything grey.
void MainWindow::ActivateYieldControls(int mode)
{
    switch (mode) {
    case 1:
        ui->lineEditAllYield->setEnabled(true);
        activateWindow();
        ui->lineEditAllYield->setFocus();
        Style(ui->radioButtonAllYield, kRadioAllYieldActive);
        Style(ui->lineEditAllYield, kEditActive);
        Style(ui->labelPercent, kPercentActive);
        break;
    case 2:
        for (QLineEdit *edit : {ui->lineEditAfter, ui->lineEditFoward, ui->lineEditYield}) {
            edit->setEnabled(true);
            Style(edit, kEditActive);
        }
        ui->lineEditFoward->setFocus();
        Style(ui->radioButtonFoward, kRadioActive);
        Style(ui->labelPercent_2, kPercentActive);
        Style(ui->labelPercent_3, kPercentActive);
        Style(ui->labelYield, kCaptionActive);
        Style(ui->labelAfter, kCaptionActive);
        break;
    case 3:
        ui->lineEditGreater->setEnabled(true);
        ui->lineEditGreater->setFocus();
        Style(ui->radioButtonGreater, kRadioActive);
        Style(ui->lineEditGreater, kEditActive);
        Style(ui->labelYuan, kYuanActive);
        break;
    default:
        break;
    }
}

// ---- Save, help page, window --------------------------------------------------------------

void MainWindow::on_pushButtonSave_clicked()
{
    // SavePlanToFile waits in dialogs that process events, so it works on its own copy of the
    // rows. QMap shares its data until one side changes, which keeps the copy cheap. The result is
    // ignored because the outcome is already shown to the user.
    const BetPlan copy = plan;
    calculator.SavePlanToFile(copy);
}

void MainWindow::isVisiblepushButtonInstructions()
{
    explainWidget->setVisible(!explainWidget->isVisible());
    ui->labelInstructions->hide();
}

// Closes the help page on a press that no child widget accepts. The help button accepts its own
// presses, so they do not hide the page just before the click toggles it.
void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (explainWidget) {
        explainWidget->hide();
        ui->labelInstructions->hide();
    }
    BaseDialog::mousePressEvent(event);
}

// The cursor is set on the window, and the button shows it as long as it has none of its own. The
// event is only observed, then passed on to the base class.
bool MainWindow::eventFilter(QObject *object, QEvent *event)
{
    if (object == ui->pushButtonInstructions) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return BaseDialog::eventFilter(object, event);
}

void MainWindow::on_pushButtonMin_clicked()
{
    showMinimized();
}

void MainWindow::on_pushButtonClose_clicked()
{
    close();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Corners at their own 6 x 6, edges stretched between them.
    const QStringList pieces = BaseDialog::ShadowPiecePaths();
    const QList<QRect> targets = BaseDialog::ShadowPieceRects(size());
    // Both lists must be in the same order with the four corners first, since the index alone
    // decides between natural size and stretching. A picture that fails to load or an area without
    // extent is skipped.
    for (int i = 0; i < pieces.size() && i < targets.size(); ++i) {
        const QPixmap piece(pieces.at(i));
        const QRect &area = targets.at(i);
        if (piece.isNull() || area.width() <= 0 || area.height() <= 0)
            continue;
        if (i < 4)
            painter.drawPixmap(area.topLeft(), piece);
        else
            painter.drawPixmap(area, piece);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 1));
    painter.setBrush(QColor(QString::fromLatin1(Doblix::kPanelColor)));
    // Painted after the shadow pieces and inset by the frame, which gives a 767 x 742 panel with
    // corners of radius 4. The transparent pen set above keeps it free of an outline.
    painter.drawRoundedRect(QRect(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame), 4, 4);
    painter.setPen(QPen(QColor(0xe6, 0xe6, 0xe6), 1, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPoint(50, 718), QPoint(706, 719));
}
