/*
 * Shows the chosen filter conditions in a table and the filter result in a text preview below it.
 * Each condition has one row, and btnItems and kindItems both lead to the item in its third
 * column, from which the current row number is looked up. A click on a row's delete button also
 * withdraws the condition from the engine and the condition panel, whereas removal by kind touches
 * the table alone. The two conversions and the save start from the text in the preview widget, not
 * from resultText, which is refreshed along with it.
 */
#include "resultshowarea.h"

#include "conditionselect.h"
#include "errordialog.h"
#include "groupconversion.h"
#include "literaltext.h"
#include "mymenu.h"
#include "sievowidgets.h"

#include "filterengine.h"

#include "BaseClass/utility.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcResultArea, "sievo.resultarea")

namespace {

const char *const kRed = "red";
const char *const kGrey = "#808080";

// A condition cell shows one line of about thirty characters, elided at its
// end. Laying out a pasted list of 100,000 numbers on every repaint costs
// seconds; the start of the text draws the same cell.
const int kShownCharacters = 256;

// Returns at most kShownCharacters UTF-16 units. If the last unit kept would be the first half of
// a surrogate pair, it is dropped too, giving 255 units instead of half a character.
QString ShownPart(const QString &text)
{
    if (text.size() <= kShownCharacters)
        return text;
    int cut = kShownCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

// The name serves both the style sheet and connectSlotsByName(), so a change has to reach the
// matching slot as well. The parent owns the button.
QPushButton *FixedButton(const char *name, int w, int h, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(w, h);
    return b;
}

} // namespace

void Ui_ResultShowArea::setupUi(QWidget *area)
{
    area->setObjectName(QStringLiteral("ResultShowArea"));
    area->setWindowTitle(QStringLiteral("Form"));
    area->resize(191, 609);
    // Equal minimum and maximum widths pin the panel to 191 pixels while its height stays free.
    area->setMinimumSize(191, 0);
    area->setMaximumSize(191, 16777215);
    area->setContextMenuPolicy(Qt::NoContextMenu);

    verticalLayout = new QVBoxLayout(area);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    ShowSelWid = new QWidget(area);
    ShowSelWid->setObjectName(QStringLiteral("ShowSelWid"));
    ShowSelWid->setMinimumHeight(197);
    ShowSelWid->setMaximumHeight(197);
    vShowSelLay = new QVBoxLayout(ShowSelWid);
    vShowSelLay->setObjectName(QStringLiteral("vShowSelLay"));
    vShowSelLay->setSpacing(0);
    vShowSelLay->setContentsMargins(0, 0, 0, 0);
    labShowSelCon = new QLabel(QStringLiteral("已选条件"), ShowSelWid);
    labShowSelCon->setObjectName(QStringLiteral("labShowSelCon"));
    vShowSelLay->addWidget(labShowSelCon);
    Resultwidget = new QWidget(ShowSelWid);
    Resultwidget->setObjectName(QStringLiteral("Resultwidget"));
    verticalLayout_2 = new QVBoxLayout(Resultwidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(1, 0, 0, 1);
    ShowSelCon = new QTableWidget(0, 3, Resultwidget);
    ShowSelCon->setObjectName(QStringLiteral("ShowSelCon"));
    ShowSelCon->setFrameShape(QFrame::NoFrame);
    ShowSelCon->setShowGrid(false);
    ShowSelCon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowSelCon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowSelCon->setTextElideMode(Qt::ElideLeft);
    ShowSelCon->setContextMenuPolicy(Qt::NoContextMenu);
    // The header items have to exist before the constructor sets their captions:
    // horizontalHeaderItem() returns null for a column without one.
    for (int c = 0; c < 3; ++c)
        ShowSelCon->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
    ShowSelCon->horizontalHeaderItem(0)->setBackground(QColor(0, 255, 127));
    ShowSelCon->horizontalHeader()->setHighlightSections(false);
    ShowSelCon->horizontalHeader()->setSortIndicatorShown(false);
    ShowSelCon->verticalHeader()->setVisible(false);
    verticalLayout_2->addWidget(ShowSelCon);
    vShowSelLay->addWidget(Resultwidget);
    verticalLayout->addWidget(ShowSelWid);

    ShowResultWid = new QWidget(area);
    ShowResultWid->setObjectName(QStringLiteral("ShowResultWid"));
    vShowResultLay = new QVBoxLayout(ShowResultWid);
    vShowResultLay->setObjectName(QStringLiteral("vShowResultLay"));
    vShowResultLay->setSpacing(0);
    vShowResultLay->setContentsMargins(1, 0, 0, 0);
    labShow = new QLabel(QStringLiteral("结果预览区"), ShowResultWid);
    labShow->setObjectName(QStringLiteral("labShow"));
    vShowResultLay->addWidget(labShow);
    siftResult_tB = new QTextBrowser(ShowResultWid);
    siftResult_tB->setObjectName(QStringLiteral("siftResult_tB"));
    siftResult_tB->setMinimumHeight(279);
    siftResult_tB->setMaximumHeight(279);
    // This policy makes the browser emit customContextMenuRequested instead of opening its own
    // menu; the constructor connects that signal to MyRigthMen().
    siftResult_tB->setContextMenuPolicy(Qt::CustomContextMenu);
    siftResult_tB->setFrameShape(QFrame::NoFrame);
    siftResult_tB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    siftResult_tB->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    siftResult_tB->setLineWrapColumnOrWidth(0);
    vShowResultLay->addWidget(siftResult_tB);

    widget_sift = new QWidget(ShowResultWid);
    widget_sift->setObjectName(QStringLiteral("widget_sift"));
    verticalLayout_3 = new QVBoxLayout(widget_sift);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(8);
    verticalLayout_3->setContentsMargins(17, 16, 0, 0);
    // Created without a parent; addLayout() below gives it to verticalLayout_3. The same goes for
    // the other two button and label rows.
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setSpacing(6);
    Btn_siftResult_GtoS = FixedButton("Btn_siftResult_GtoS", 56, 28, widget_sift);
    Btn_siftResult_StoG = FixedButton("Btn_siftResult_StoG", 56, 28, widget_sift);
    horizontalLayout_2->addWidget(Btn_siftResult_GtoS);
    horizontalLayout_2->addWidget(Btn_siftResult_StoG);
    horizontalLayout_2->addStretch(1);
    verticalLayout_3->addLayout(horizontalLayout_2);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setSpacing(0);
    siftResult_lab = new QLabel(QStringLiteral("过滤结果："), widget_sift);
    siftResult_lab->setObjectName(QStringLiteral("siftResult_lab"));
    siftResult_lab->setAlignment(Qt::AlignCenter);
    lab_num = new QLabel(widget_sift);
    lab_num->setObjectName(QStringLiteral("lab_num"));
    horizontalLayout->addWidget(siftResult_lab);
    horizontalLayout->addWidget(lab_num);
    horizontalLayout->addStretch(1);
    verticalLayout_3->addLayout(horizontalLayout);
    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setSpacing(6);
    Btn_siftResult_Save = FixedButton("Btn_siftResult_Save", 47, 27, widget_sift);
    Btn_siftResult_Clear = FixedButton("Btn_siftResult_Clear", 47, 27, widget_sift);
    horizontalLayout_3->addWidget(Btn_siftResult_Save);
    horizontalLayout_3->addWidget(Btn_siftResult_Clear);
    horizontalLayout_3->addStretch(1);
    verticalLayout_3->addLayout(horizontalLayout_3);
    verticalLayout_3->addStretch(1);
    vShowResultLay->addWidget(widget_sift);
    verticalLayout->addWidget(ShowResultWid);

    // Has to come last: it searches the finished child tree for the names behind the
    // on_..._clicked() slots.
    QMetaObject::connectSlotsByName(area);
}

ResultShowArea::ResultShowArea(FilterEngine &eng, QWidget *parent)
    : QWidget(parent), engine(eng), fileDialogs(Sievo::FileDialogs::Standard()), ui(new Ui_ResultShowArea)
{
    Sievo::InitResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("ResultShowArea"));
    SetDialogStyle(QStringLiteral(":/qss/ResultShowArea.qss"));

    // Replaces the height of 197 set in setupUi().
    ui->ShowSelWid->setFixedHeight(196);
    ui->labShowSelCon->setText(QStringLiteral("     已选过滤条件"));
    ui->labShowSelCon->setFixedHeight(46);
    ui->labShow->setText(QStringLiteral("     结果预览"));
    ui->labShow->setFixedHeight(45);
    ui->lab_num->setText(QStringLiteral("共 0注"));
    ui->Btn_siftResult_GtoS->setText(QStringLiteral("组变直"));
    ui->Btn_siftResult_StoG->setText(QStringLiteral("直变组"));

    QTableWidget *table = ui->ShowSelCon;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setHidden(true);
    table->setAlternatingRowColors(true);
    // The columns add up to 85 + 78 + 27 = 190 pixels, which with the left margin of 1 in
    // verticalLayout_2 fills the panel's 191. A wider column would push the delete buttons out of
    // view, as the horizontal scroll bar is off.
    table->setColumnWidth(0, 85);
    table->setColumnWidth(1, 78);
    table->setColumnWidth(2, 27);

    Sievo::DisableScrollBarMenu(table);
    Sievo::DisableScrollBarMenu(ui->siftResult_tB);

    connect(ui->siftResult_tB, &QWidget::customContextMenuRequested, this,
            qOverload<QPoint>(&ResultShowArea::MyRigthMen));
    // Both actions live as long as the area and are reused by each context menu that opens.
    copyAction = new QAction(QStringLiteral("复制"), this);
    selectAllAction = new QAction(QStringLiteral("选择所有"), this);
    connect(copyAction, &QAction::triggered, ui->siftResult_tB, &QTextBrowser::copy);
    connect(selectAllAction, &QAction::triggered, ui->siftResult_tB, &QTextBrowser::selectAll);

    const char *const headers[] = {"条件名", "条件", ""};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem *header = table->horizontalHeaderItem(c);
        if (!header)
            break;
        header->setText(QString::fromUtf8(headers[c]));
        header->setSizeHint(QSize(78, 30));
    }
    // Fixed sections keep the user from dragging the columns away from the widths set above.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Deleting a child object detaches it from its parent, so the base class does not delete the
// actions a second time. Deleting ui frees only the struct; the widgets in it belong to the area's
// child tree.
ResultShowArea::~ResultShowArea()
{
    delete copyAction;
    delete selectAllAction;
    delete ui;
}

// An empty path keeps the current style sheet.
void ResultShowArea::SetDialogStyle(QString qssPath)
{
    qCDebug(lcResultArea) << "BaseDialog::SetDialogStyle -- Enter";
    if (qssPath.isEmpty())
        return;
    setStyleSheet(Sievo::ReadStyleSheet(qssPath));
    qCDebug(lcResultArea) << "BaseDialog::SetDialogStyle -- Out";
}

// The panel is not deleted by this class. While the pointer is null, a click on a delete button
// changes the table only.
void ResultShowArea::SetConditionSelect(ConditionSelect *panel)
{
    condPanel = panel;
}

void ResultShowArea::SetFileDialogs(const Sievo::FileDialogs &dialogs)
{
    fileDialogs = dialogs;
}

// ---- Chosen conditions --------------------------------------------------------

void ResultShowArea::UpdateCondition(INDEX_TYPE kind, const QString &text)
{
    // One row per kind: a kind already in the map is updated, a new one is appended. Empty text
    // removes an existing row and adds none for a new kind.
    if (!kindItems.contains(kind))
        AddConditionRow(kind, text);
    else
        UpdateConditionRow(kind, text);
}

void ResultShowArea::AddConditionRow(INDEX_TYPE kind, QString text)
{
    if (text.isEmpty())
        return;
    QTableWidget *table = ui->ShowSelCon;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 23);

    auto *caption = new QTableWidgetItem(engine.GetIndexName(kind));
    caption->setTextAlignment(Qt::AlignCenter);
    caption->setForeground(QColor(QStringLiteral("#5f5f5f")));
    // The cell holds the shortened text, while the tool tip is made from the full one.
    auto *entries = new QTableWidgetItem(ShownPart(text));
    entries->setTextAlignment(Qt::AlignCenter);
    entries->setToolTip(WidgetKit::LiteralText(text));
    // The colour is decided at this moment, so the engine's error kinds must be up to date before
    // the condition is passed in. A later change shows only after another update.
    entries->setForeground(QColor(QLatin1String(engine.HasErrorKind(kind) ? kRed : kGrey)));
    auto *buttonItem = new QTableWidgetItem;
    table->setItem(row, 0, caption);
    table->setItem(row, 1, entries);
    table->setItem(row, 2, buttonItem);

    // The wrapper carries a layout for the 9 x 9 button. setCellWidget() hands it to the table,
    // which disposes of it together with the row.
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
    // The connection carries no row or kind; the slot finds both through sender().
    connect(button, &QPushButton::clicked, this, qOverload<>(&ResultShowArea::removeCurRow));
    table->setCellWidget(row, 2, cell);

    // Items are stored rather than row numbers because the numbers shift: after row 0 of three is
    // removed, the last item reports row 1, not 2.
    btnItems.insert(button, buttonItem);
    kindItems.insert(kind, buttonItem);
}

void ResultShowArea::UpdateConditionRow(INDEX_TYPE kind, QString text)
{
    // Emptied text means the condition is gone. This removal does not call back into the engine or
    // the panel.
    if (text.isEmpty()) {
        removeCurRow(kind);
        return;
    }
    const int row = RowOfCondition(kind);
    QTableWidgetItem *entries = row >= 0 ? ui->ShowSelCon->item(row, 1) : nullptr;
    if (!entries)
        return;
    entries->setForeground(QColor(QLatin1String(engine.HasErrorKind(kind) ? kRed : kGrey)));
    entries->setText(ShownPart(text));
    entries->setToolTip(WidgetKit::LiteralText(text));
}

// Returns -1 for a kind without a row. The lookup dereferences the stored item, so a kind must
// leave kindItems when its row is removed.
int ResultShowArea::RowOfCondition(INDEX_TYPE kind) const
{
    QTableWidgetItem *item = kindItems.value(kind, nullptr);
    return item ? ui->ShowSelCon->row(item) : -1;
}

// Lists the kinds from top to bottom of the table. Sorting pairs of row and kind does this: kind 7
// in row 0 and kind 3 in row 1 give (0,7), (1,3), hence 7, 3.
QList<INDEX_TYPE> ResultShowArea::ShownKinds() const
{
    QList<QPair<int, INDEX_TYPE>> rows;
    for (auto it = kindItems.cbegin(); it != kindItems.cend(); ++it)
        rows.append({ui->ShowSelCon->row(it.value()), INDEX_TYPE(it.key())});
    std::sort(rows.begin(), rows.end());
    QList<INDEX_TYPE> out;
    for (const auto &r : qAsConst(rows))
        out.append(r.second);
    return out;
}

// Removes the row and both map entries but leaves the engine's condition and the panel's controls
// alone.
void ResultShowArea::removeCurRow(INDEX_TYPE kind)
{
    QTableWidgetItem *item = kindItems.value(kind, nullptr);
    if (!item)
        return;
    // A reverse lookup by value: the item is known from the kind, and the button is needed as the
    // key to erase.
    QPushButton *button = btnItems.key(item, nullptr);
    if (!button)
        return;
    // The row number is fetched first, because removeRow() deletes the item it is derived from.
    const int row = ui->ShowSelCon->row(item);
    ui->ShowSelCon->selectRow(row);
    ui->ShowSelCon->removeRow(row);
    btnItems.remove(button);
    kindItems.remove(kind);
}

// Works only as the slot of a delete button's click: without such a sender the lookup gives null
// and nothing happens.
void ResultShowArea::removeCurRow()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    QTableWidgetItem *item = btnItems.value(button, nullptr);
    if (!item)
        return;
    // The kind is looked up while the item still exists: removing the row deletes it.
    const int kind = kindItems.key(item, -1);
    const int row = ui->ShowSelCon->row(item);
    ui->ShowSelCon->selectRow(row);
    ui->ShowSelCon->removeRow(row);
    // From here on the button pointer serves only as a map key and is not dereferenced, since its
    // row has been removed.
    btnItems.remove(button);
    if (kind != -1)
        DropConditionOfRow(INDEX_TYPE(kind));
}

void ResultShowArea::DropConditionOfRow(INDEX_TYPE kind)
{
    // The row is gone: its kind must not keep pointing at the deleted item,
    // panel or not.
    kindItems.remove(kind);
    if (!condPanel)
        return;
    // The kind has already left kindItems, so if resetting the controls leads back to
    // UpdateCondition(), it cannot reach the deleted item.
    engine.RemoveCondition(kind, QString());
    condPanel->ResetConditionControls(kind);
    engine.RemoveErrorKind(kind);
}

// Clears the stored result and the condition rows. The text in the preview and the count label
// stay as they are.
void ResultShowArea::ResetArea()
{
    resultCount = 0;
    resultText.clear();
    curNumber.clear();
    prevNumber.clear();
    RemoveAllConditionRows();
}

void ResultShowArea::RemoveAllConditionRows()
{
    // keys() returns a separate list, so deleting the buttons does not disturb the loop. The map
    // holds dangling keys until clear() follows.
    for (QPushButton *button : btnItems.keys())
        delete button;
    btnItems.clear();
    // The row is looked up anew for each kind, as every removal moves the rows below it up. The
    // map itself stays unchanged during the loop, and no entry is visited again after its item is
    // deleted.
    for (auto it = kindItems.cbegin(); it != kindItems.cend(); ++it) {
        const int row = RowOfCondition(INDEX_TYPE(it.key()));
        if (row != -1)
            ui->ShowSelCon->removeRow(row);
    }
    kindItems.clear();
}

// ---- Result preview -----------------------------------------------------------

void ResultShowArea::ShowCount()
{
    ui->lab_num->setText(QStringLiteral("共 %1注").arg(resultCount));
}

void ResultShowArea::ShowResult(const QString &result)
{
    // Every white-space character counts: the engine ends each number with one blank.
    resultCount = int(std::count_if(result.cbegin(), result.cend(), [](QChar c) { return c.isSpace(); }));
    ui->siftResult_tB->clear();
    ShowCount();
    resultText = result;
    // Trimmed for display only, after counting: "012 345 " counts 2, though the shown text has a
    // single blank left. resultText keeps the untrimmed form.
    ui->siftResult_tB->append(result.trimmed());
}

// Judges by the visible text, so it returns true after a clear even though resultText still holds
// the old result.
bool ResultShowArea::IsResultEmpty() const
{
    return ui->siftResult_tB->toPlainText().isEmpty();
}

// Empties only what is visible; resultCount and resultText keep their values.
void ResultShowArea::on_Btn_siftResult_Clear_clicked()
{
    ui->lab_num->setText(QStringLiteral("共 0注"));
    ui->siftResult_tB->clear();
}

// Orders the characters in place by their UTF-16 code, so "201" becomes "012".
void ResultShowArea::sortQString(QString &s)
{
    std::sort(s.begin(), s.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
}

void ResultShowArea::on_Btn_siftResult_StoG_clicked()
{
    resultText = ui->siftResult_tB->toPlainText();
    if (resultText.isEmpty())
        return;
    QStringList parts = Sievo::SplitNumbers(resultText);
    QString text;
    int count = 0;
    // The fast way handles digit strings of one common length: "321 123 211" becomes "112 123"
    // with a count of 2. On false, nothing has been shown yet and the literal way below takes
    // over.
    if (Sievo::StraightToGroupFast(parts, &text, &count)) {
        resultCount = count;
        ui->siftResult_tB->clear();
        ShowCount();
        resultText = text;
        ui->siftResult_tB->append(text);
        return;
    }
    // Sorting the characters of each part brings all orderings of one group to the same string;
    // sorting the list then puts equal strings side by side.
    for (QString &part : parts)
        sortQString(part);
    std::sort(parts.begin(), parts.end());
    ShowGroupList(parts);
}

void ResultShowArea::ShowGroupList(QStringList &list)
{
    resultCount = 0;
    ui->siftResult_tB->clear();
    QString out;
    for (const QString &part : qAsConst(list)) {
        if (!out.contains(part)) {
            ++resultCount;
            out += part + QLatin1Char(' ');
        }
    }
    ShowCount();
    // Takes off the blank after the last entry; on an empty string chop() does nothing.
    out.chop(1);
    resultText = out;
    ui->siftResult_tB->append(out);
}

void ResultShowArea::on_Btn_siftResult_GtoS_clicked()
{
    // ShowStraightList() only counts upwards, so the literal way relies on this zero. The fast way
    // assigns its own count.
    resultCount = 0;
    resultText = ui->siftResult_tB->toPlainText();
    if (resultText.isEmpty())
        return;
    const QStringList parts = Sievo::SplitNumbers(resultText);
    QString text;
    int count = 0;
    // Each group expands to its distinct orderings: "012" gives six numbers, "112" only 112, 121
    // and 211.
    if (Sievo::GroupToStraightFast(parts, &text, &count)) {
        ui->siftResult_tB->clear();
        resultCount = count;
        ui->siftResult_tB->setPlainText(text);
        resultText = text;
        ShowCount();
        return;
    }
    // Only text the preview never holds comes here; the literal way makes n!
    // strings per part, so parts too long for it are refused.
    for (const QString &part : parts) {
        // All parts are checked before the preview is cleared, so a refusal leaves the text in
        // place. Seven characters mean 5040 orderings, eight would already mean 40320.
        if (part.size() > Sievo::kMaxFastDigits) {
            qCWarning(lcResultArea) << "group to straight: a part of" << part.size() << "characters refused";
            return;
        }
    }
    ui->siftResult_tB->clear();
    QStringList all;
    for (const QString &part : parts)
        engine.GetPermutations(part, all);
    ShowStraightList(all);
    ShowCount();
}

// Adds to resultCount without resetting it and leaves the count label alone; the caller handles
// both.
void ResultShowArea::ShowStraightList(QStringList &list)
{
    // A value left from an earlier run would swallow an equal first element. Starting from an
    // empty prevNumber also drops empty strings, which sort to the front.
    curNumber.clear();
    prevNumber.clear();
    QString out;
    // Once sorted, duplicates are neighbours, so comparing with the previous element is enough to
    // drop them.
    std::sort(list.begin(), list.end());
    for (const QString &element : qAsConst(list)) {
        curNumber = element;
        if (curNumber != prevNumber) {
            ++resultCount;
            out += element + QLatin1Char(' ');
            prevNumber = curNumber;
        }
    }
    ui->siftResult_tB->clear();
    out.chop(1);
    ui->siftResult_tB->setPlainText(out);
    resultText = out;
}

void ResultShowArea::on_Btn_siftResult_Save_clicked()
{
    // Line width in bytes of the encoded text. Three-digit numbers with one blank each take 4
    // bytes, so 40 bytes hold ten of them and 60 hold fifteen.
    const int width = engine.GetPlay() == 1 ? 60 : 40;
    // An unset dialog function counts as a cancel, because it yields an empty name too.
    const QString name = fileDialogs.saveFileName ? fileDialogs.saveFileName(this, tr("Open Address Book"),
                                                                             tr("All Files (*.txt)"))
                                                  : QString();
    if (name.isEmpty())
        return; // cancelled
    QFile file(name);
    // Opening for writing truncates an existing file. Text mode is left out, so the "\r\n" below
    // reaches the file unchanged on every platform.
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcResultArea) << "result file cannot be opened:" << file.errorString();
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::SaveFailed);
        return;
    }
    const QByteArray bytes = Utility::ToGbk(ui->siftResult_tB->toPlainText());
    const int length = bytes.size();
    bool written = true;
    // Full lines get a line break, the rest does not: 100 bytes at width 40 become 40, 40 and 20.
    // At 80 bytes the last pass writes zero bytes, which counts as success, and so does an empty
    // preview. The first failed write ends the loop.
    for (int p = 0; p <= length && written; p += width) {
        if (p + width <= length)
            written = file.write(bytes.constData() + p, width) == width && file.write("\r\n", 2) == 2;
        else
            written = file.write(bytes.constData() + p, length - p) == length - p;
    }
    // QFile buffers its writes, so a full disk may show up only here. flush() stands first so that
    // it runs even after a failed write.
    written = file.flush() && written;
    file.close();
    if (!written) {
        qCWarning(lcResultArea) << "result file could not be written:" << file.errorString();
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::SaveFailed);
    }
}

void ResultShowArea::MyRigthMen(QPoint point)
{
    Q_UNUSED(point)
    Sievo::MyMenu menu;
    // addAction() does not take ownership, so the actions outlive this local menu.
    menu.addAction(copyAction);
    menu.addAction(selectAllAction);
    // Opens at the mouse pointer, whatever position the signal passed, and blocks until the menu
    // closes.
    menu.exec(QCursor::pos());
}
