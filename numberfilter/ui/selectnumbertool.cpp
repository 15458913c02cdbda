/*
 * Builds the number-filter dialog and steers the filter engine from it. Picks made in the ball
 * rows, or a list typed or loaded into the text box, feed the engine. The filter button checks the
 * conditions, runs the engine and passes the resulting text to the result area. Play and mode live
 * in the engine, and the pages, hint text and button colours here are set to follow them. The
 * constructor depends on its order: widgets are built and named first, then signals are connected,
 * then the first play is selected by firing the combo box signal. A play change wipes the input,
 * the conditions and the result.
 */
#include "selectnumbertool.h"

#include "errordialog.h"
#include "foucedelegate.h"
#include "mymenu.h"
#include "selsmllballwid.h"
#include "sievowidgets.h"

#include "filterengine.h"

#include "BaseClass/utility.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

// Holds non-ASCII text in a narrow literal that is later read with QString::fromUtf8, so this
// source has to stay encoded as UTF-8. Shown for play 0; the next constant is for play 1.
const char *const SelectNumberTool::kThreeStarHint =
    "请把您已有的大底号码复制到文本框（每注号码之间可用空格分开，例如：123  456 789）；或打开已有的txt文档";
const char *const SelectNumberTool::kFiveStarHint = "请把您已有的大底号码复制到文本框（每注号码之间可用空格分"
                                                    "开，例如：12345 12354 11223）；或打开已有的txt文档";

namespace {

const char *const kWhiteBox = "background-color:#ffffff;";
// Lets the hint show through the edit box, which is stacked above it. The white variant covers the
// hint's place while there is text or focus.
const char *const kClearBox = "background-color:transparent;";

// Returns the plain QWidget pointer, so a page can be created, named and assigned in one
// expression. Widgets held as a derived type are assigned first and named in a separate call,
// because the result would not convert back to their type.
QWidget *Named(QWidget *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The rule selects by object name, so the name passed in must be the one the button carries at
// that moment. For an active button named btnNormal the result starts with #btnNormal and has
// white text on #1D92EB; inactive gives black on #F8F8F8.
QString ModeButtonLook(const QString &name, bool active)
{
    return QStringLiteral("#%1{font:12px \"微软雅黑\";color:%2;background-color:%3;}")
        .arg(name, active ? QStringLiteral("#ffffff") : QStringLiteral("#000000"),
             active ? QStringLiteral("#1D92EB") : QStringLiteral("#F8F8F8"));
}

// The hint's text with the left margin of its first block.
void SetHintText(QTextBrowser &hint, const QString &text)
{
    // Setting the text replaces the document's contents and its block formats, so the margin has
    // to be applied again after each change of text.
    hint.setText(text);
    QTextCursor first(hint.document()->firstBlock());
    // blockFormat() returns a copy; the new margin takes effect once the copy is written back
    // through the cursor.
    QTextBlockFormat margin = first.blockFormat();
    margin.setLeftMargin(6);
    first.setBlockFormat(margin);
}

} // namespace

void Ui_SelectNumberTool::setupUi(QDialog *dialog)
{
    verticalLayout_6 = new QVBoxLayout(dialog);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setSpacing(0);
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);

    // Title strip.
    widget_top = Named(new QWidget(dialog), "widget_top");
    auto *topLay = new QHBoxLayout(widget_top);
    topLay->setContentsMargins(14, 0, 0, 0);
    topLay->setSpacing(6);
    labIcon = new QLabel(widget_top);
    Named(labIcon, "labIcon");
    labText = new QLabel(QStringLiteral("Sievo"), widget_top);
    Named(labText, "labText");
    btnMin = new QPushButton(widget_top);
    Named(btnMin, "btnMin");
    btnClose = new QPushButton(widget_top);
    Named(btnClose, "btnClose");
    topLay->addWidget(labIcon);
    topLay->addWidget(labText);
    topLay->addStretch(1);
    topLay->setSpacing(0);
    topLay->addWidget(btnMin);
    topLay->addWidget(btnClose);
    verticalLayout_6->addWidget(widget_top);

    // Play strip.
    widSelLotteryWid = Named(new QWidget(dialog), "widSelLotteryWid");
    hLotteryLay = new QHBoxLayout(widSelLotteryWid);
    hLotteryLay->setContentsMargins(21, 0, 0, 0);
    labLotteryTitle = new QLabel(QStringLiteral("请选择玩法："), widSelLotteryWid);
    Named(labLotteryTitle, "labLotteryTitle");
    comSelLottery = new QComboBox(widSelLotteryWid);
    Named(comSelLottery, "comSelLottery");
    hLotteryLay->addWidget(labLotteryTitle);
    hLotteryLay->addWidget(comSelLottery);
    hLotteryLay->addStretch(1);
    verticalLayout_6->addWidget(widSelLotteryWid);

    // Created without a parent because addLayout() adopts it. Stretch 1 gives this row the height
    // that the two strips above leave over.
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    verticalLayout_6->addLayout(horizontalLayout_2, 1);

    // Number selection and the condition panel.
    widget_bottom = Named(new QWidget(dialog), "widget_bottom");
    auto *bottomLay = new QVBoxLayout(widget_bottom);
    bottomLay->setContentsMargins(0, 0, 0, 0);
    bottomLay->setSpacing(0);
    HBigLayoutTopWid = Named(new QWidget(widget_bottom), "HBigLayoutTopWid");
    auto *modeLay = new QHBoxLayout(HBigLayoutTopWid);
    modeLay->setContentsMargins(0, 0, 12, 0);
    modeLay->setSpacing(0);
    labSelNum = new QLabel(QStringLiteral("选择号码"), HBigLayoutTopWid);
    Named(labSelNum, "labSelNum");
    btnSig = new QPushButton(QStringLiteral("普通模式"), HBigLayoutTopWid);
    Named(btnSig, "btnSig");
    btnBig = new QPushButton(QStringLiteral("大底模式"), HBigLayoutTopWid);
    Named(btnBig, "btnBig");
    modeLay->addWidget(labSelNum);
    modeLay->addStretch(1);
    modeLay->addWidget(btnSig);
    modeLay->addWidget(btnBig);
    bottomLay->addWidget(HBigLayoutTopWid);

    widget_max = Named(new QWidget(widget_bottom), "widget_max");
    VlayoutWidget_max = new QVBoxLayout(widget_max);
    VlayoutWidget_max->setObjectName(QStringLiteral("VlayoutWidget_max"));
    bigStackWid = new QStackedWidget(widget_max);
    Named(bigStackWid, "bigStackWid");
    // The pages are created without a parent; addWidget() on the stacked widget takes ownership of
    // them.
    Signal_page = Named(new QWidget, "Signal_page");
    auto *signalLay = new QVBoxLayout(Signal_page);
    signalLay->setContentsMargins(0, 6, 0, 0);
    stackedWidget = new QStackedWidget(Signal_page);
    Named(stackedWidget, "stackedWidget");
    ThreePage = Named(new QWidget, "ThreePage");
    vThreeBallLay = new QVBoxLayout(ThreePage);
    vThreeBallLay->setObjectName(QStringLiteral("vThreeBallLay"));
    vThreeBallLay->setContentsMargins(0, 8, 0, 8);
    vThreeBallLay->setSpacing(12);
    FivePage = Named(new QWidget, "FivePage");
    vFiveBallLay = new QVBoxLayout(FivePage);
    vFiveBallLay->setObjectName(QStringLiteral("vFiveBallLay"));
    // The order of adding fixes the page index: three-star is 0 and five-star is 1. The combo box
    // items and the engine's play number use the same order, so all of them have to change
    // together.
    stackedWidget->addWidget(ThreePage);
    stackedWidget->addWidget(FivePage);
    signalLay->addWidget(stackedWidget);
    bigText = Named(new QWidget, "bigText");
    gTextLay = new QGridLayout(bigText);
    gTextLay->setObjectName(QStringLiteral("gTextLay"));
    gTextLay->setContentsMargins(21, 8, 0, 6);
    gTextLay->setVerticalSpacing(8);
    plainTextEdit = new QPlainTextEdit(bigText);
    Named(plainTextEdit, "plainTextEdit");
    btnLoadText = new QPushButton(QStringLiteral("导入号码"), bigText);
    Named(btnLoadText, "btnLoadText");
    // The alignment keeps the box at its own size in the top left corner of the cell. The
    // constructor later puts the hint into this same cell, beneath the box.
    gTextLay->addWidget(plainTextEdit, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    gTextLay->addWidget(btnLoadText, 1, 0, Qt::AlignLeft);
    gTextLay->setColumnStretch(1, 1);
    // Index 0 is the ball rows and index 1 the text box, matching engine modes 0 and 1 in the two
    // mode slots.
    bigStackWid->addWidget(Signal_page);
    bigStackWid->addWidget(bigText);
    VlayoutWidget_max->addWidget(bigStackWid);
    bottomLay->addWidget(widget_max);

    vconLay = new QVBoxLayout;
    vconLay->setObjectName(QStringLiteral("vconLay"));
    vconLay->setContentsMargins(0, 0, 0, 0);
    bottomLay->addLayout(vconLay, 1);
    horizontalLayout_2->addWidget(widget_bottom, 1);

    // The filter and reset buttons.
    VLayoutMiddleWid = Named(new QWidget(dialog), "VLayoutMiddleWid");
    VLayoutMiddle = new QVBoxLayout(VLayoutMiddleWid);
    VLayoutMiddle->setObjectName(QStringLiteral("VLayoutMiddle"));
    VLayoutMiddle->setContentsMargins(6, 0, 6, 0);
    VLayoutMiddle->setSpacing(10);
    btnColation = new QPushButton(VLayoutMiddleWid);
    Named(btnColation, "btnColation");
    btnReset = new QPushButton(QStringLiteral("重置条件"), VLayoutMiddleWid);
    Named(btnReset, "btnReset");
    VLayoutMiddle->addSpacing(60);
    VLayoutMiddle->addWidget(btnColation);
    VLayoutMiddle->addWidget(btnReset);
    VLayoutMiddle->addStretch(1);
    horizontalLayout_2->addWidget(VLayoutMiddleWid);

    vResultLay = new QVBoxLayout;
    vResultLay->setObjectName(QStringLiteral("vResultLay"));
    horizontalLayout_2->addLayout(vResultLay);

    // Push buttons inside a QDialog are auto-default unless told otherwise, and pressing Enter
    // could then click one of them, for example close or reset.
    for (QPushButton *b : {btnMin, btnClose, btnSig, btnBig, btnLoadText, btnColation, btnReset})
        b->setAutoDefault(false);
}

SelectNumberTool::SelectNumberTool(FilterEngine &eng, QWidget *parent)
    : BaseDialog(Sievo::DialogOptions(), parent), engine(eng), conditionPanel(eng), resultArea(eng),
      ui(new Ui_SelectNumberTool), fileDialogs(Sievo::FileDialogs::Standard())
{
    Sievo::InitResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("SelectNumberTool"));
    setWindowIcon(QIcon(QStringLiteral(":/image/TitleIco.png")));
    setWindowTitle(QStringLiteral("Sievo"));
    SetDialogStyle(QStringLiteral(":/qss/SelectNumberTool.qss"));

    // The panel and the result area hold pointers to each other, so both links are made before any
    // signal can reach them.
    conditionPanel.SetPartners(this, &resultArea);
    resultArea.SetConditionSelect(&conditionPanel);

    ui->vconLay->addWidget(&conditionPanel);
    ui->vconLay->setContentsMargins(0, 0, 0, 0);
    ui->vResultLay->addWidget(&resultArea);
    ui->vResultLay->setContentsMargins(0, 0, 0, 0);
    ui->VlayoutWidget_max->setContentsMargins(0, 0, 0, 0);
    ui->VlayoutWidget_max->setSpacing(4);

    ui->widget_top->setFixedSize(766, 31);
    ui->labIcon->setFixedSize(16, 18);
    ui->labText->setObjectName(QStringLiteral("selectNumTitle"));
    ui->labText->setMinimumSize(126, 14);
    ui->labText->setMaximumSize(126, 14);
    ui->btnMin->setFixedSize(31, 32);
    ui->btnClose->setFixedSize(31, 32);
    ui->widSelLotteryWid->setFixedHeight(45);
    ui->comSelLottery->setFixedSize(113, 23);
    ui->HBigLayoutTopWid->setFixedHeight(44);
    // The renaming has to come before GotoNormalModelPage() below, which builds its style rule
    // from the current object name.
    ui->btnSig->setObjectName(QStringLiteral("btnNormal"));
    ui->btnBig->setObjectName(QStringLiteral("btnBigBottom"));
    ui->btnSig->setFixedSize(75, 24);
    ui->btnBig->setFixedSize(75, 24);
    ui->bigStackWid->setFixedHeight(150);
    ui->btnLoadText->setFixedSize(63, 26);
    ui->VLayoutMiddleWid->setFixedWidth(73);
    ui->btnColation->setFixedSize(63, 40);
    ui->btnReset->setFixedSize(63, 26);

    // The item order is the play number: index 0 is three-star, index 1 five-star.
    // GotoLotterySelPage() passes the index straight on.
    ui->comSelLottery->addItem(QStringLiteral("   三星"));
    ui->comSelLottery->addItem(QStringLiteral("   五星"));
    ui->comSelLottery->setItemDelegate(new Sievo::FouceDelegate(ui->comSelLottery));

    GotoNormalModelPage();
    InitSelThreeBallLay();
    InitSelFiveBallLay();

    hint.setObjectName(QStringLiteral("labText"));
    SetHintText(hint, QString::fromUtf8(kThreeStarHint));
    hint.setFrameShape(QFrame::NoFrame);
    hint.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hint.setFocusPolicy(Qt::NoFocus);
    hint.setFixedSize(380, 99);
    // Shares cell 0,0 with the edit box and has the same alignment and the same 380 by 99 size, so
    // the hint lies exactly under it. lower() then places it behind the box in the stacking order.
    ui->gTextLay->addWidget(&hint, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    hint.lower();

    ui->plainTextEdit->installEventFilter(this);
    // Makes the box emit customContextMenuRequested in place of opening Qt's built-in menu;
    // MyRigthMen() answers that signal.
    ui->plainTextEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->plainTextEdit->setFixedSize(380, 99);
    Sievo::DisableScrollBarMenu(ui->plainTextEdit);
    setContentsMargins(6, 6, 6, 6);

    connect(ui->btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnSig, &QPushButton::clicked, this, &SelectNumberTool::GotoNormalModelPage);
    connect(ui->btnBig, &QPushButton::clicked, this, &SelectNumberTool::GotoBigModelPage);
    connect(ui->comSelLottery, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SelectNumberTool::GotoLotterySelPage);
    // Adding the first item already made index 0 current, so setting 0 alone would emit nothing.
    // Going through -1 forces a change, and GotoLotterySelPage() runs first with -1 and then with
    // 0, which brings the engine, pages and hint into the starting state.
    ui->comSelLottery->setCurrentIndex(-1);
    ui->comSelLottery->setCurrentIndex(0);
    connect(ui->plainTextEdit, &QWidget::customContextMenuRequested, this, &SelectNumberTool::MyRigthMen);
    connect(ui->btnLoadText, &QPushButton::clicked, this, &SelectNumberTool::LoadContent);
    connect(ui->plainTextEdit, &QPlainTextEdit::textChanged, this, &SelectNumberTool::JudgeText);
    connect(ui->btnColation, &QPushButton::clicked, this, &SelectNumberTool::ColationNum);
    connect(ui->btnReset, &QPushButton::clicked, this, &SelectNumberTool::ResetCondition);

    // The actions are made once and reused by each context menu that MyRigthMen() opens.
    copyAction = new QAction(QStringLiteral("复制"), this);
    pasteAction = new QAction(QStringLiteral("粘贴"), this);
    selectAllAction = new QAction(QStringLiteral("选择所有"), this);
    cutAction = new QAction(QStringLiteral("剪贴"), this);
    connect(copyAction, &QAction::triggered, ui->plainTextEdit, &QPlainTextEdit::copy);
    connect(pasteAction, &QAction::triggered, ui->plainTextEdit, &QPlainTextEdit::paste);
    connect(selectAllAction, &QAction::triggered, ui->plainTextEdit, &QPlainTextEdit::selectAll);
    connect(cutAction, &QAction::triggered, ui->plainTextEdit, &QPlainTextEdit::cut);

    // The width is the 766 of the title strip plus the 6 pixel margin on both sides, 778 in all.
    // Changing one of these means changing the others.
    setFixedSize(778, 750);
}

SelectNumberTool::~SelectNumberTool()
{
    // The rows also have Qt parents, through the page layouts. Deleting them here takes them off
    // their parent's child list, so the base destructor does not delete them a second time.
    qDeleteAll(ballRows);
    ballRows.clear();
    delete copyAction;
    delete pasteAction;
    delete selectAllAction;
    delete cutAction;
    delete ui;
}

// Passes the same set to the result area, so opening a list here and the dialogs used there come
// from one source.
void SelectNumberTool::SetFileDialogs(const Sievo::FileDialogs &dialogs)
{
    fileDialogs = dialogs;
    resultArea.SetFileDialogs(dialogs);
}

// The window has a translucent background, so whatever neither this nor a child widget paints
// stays see-through.
void SelectNumberTool::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    Sievo::PaintPanelShadow(this);
}

// ---- Play and mode ---------------------------------------------------------------

void SelectNumberTool::GotoNormalModelPage()
{
    engine.SetMode(0);
    ui->bigStackWid->setCurrentIndex(0);
    ui->btnSig->setStyleSheet(ModeButtonLook(ui->btnSig->objectName(), true));
    ui->btnBig->setStyleSheet(ModeButtonLook(ui->btnBig->objectName(), false));
}

// Mode 1 is what ColationNum() tests before it hands over the box's text. The hint is refreshed
// before the page is shown, so the page appears with the wording of the current play.
void SelectNumberTool::GotoBigModelPage()
{
    engine.SetMode(1);
    UpdateLabTextContent();
    ui->bigStackWid->setCurrentIndex(1);
    ui->btnSig->setStyleSheet(ModeButtonLook(ui->btnSig->objectName(), false));
    ui->btnBig->setStyleSheet(ModeButtonLook(ui->btnBig->objectName(), true));
}

void SelectNumberTool::InitSelThreeBallLay()
{
    // Positions run downwards, so position 0 is the bottom row. Positions 0 to 2 also have rows on
    // the five-star page, and ballRows collects both sets so that clearing reaches the hidden page
    // too.
    for (int position : {2, 1, 0}) {
        auto *row = new SelSmllBallWid(engine, position);
        ballRows.append(row);
        ui->vThreeBallLay->addWidget(row);
    }
}

void SelectNumberTool::InitSelFiveBallLay()
{
    for (int position : {4, 3, 2, 1, 0}) {
        auto *row = new SelSmllBallWid(engine, position);
        ballRows.append(row);
        ui->vFiveBallLay->addWidget(row);
    }
    ui->vFiveBallLay->setContentsMargins(0, 0, 0, 4);
    ui->vFiveBallLay->setSpacing(4);
}

void SelectNumberTool::GotoLotterySelPage(int iIndex)
{
    // Has to come first, because the steps below discard the result. The question is skipped when
    // there is no result, and declining to save does not stop the switch.
    if (!resultArea.IsResultEmpty() && Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::UnsavedResult))
        resultArea.on_Btn_siftResult_Save_clicked();
    // The index can also be -1, as during construction; the sizes are then left alone.
    if (iIndex == 0 || iIndex == 1) {
        ui->widget_max->setFixedHeight(150);
        ui->vconLay->setContentsMargins(0, 0, 0, 0);
    }
    // Set before UpdateLabTextContent() at the end, which reads the play back from the engine to
    // choose the hint.
    engine.SetPlay(iIndex);
    ui->stackedWidget->setCurrentIndex(iIndex);
    conditionPanel.SetLotteryPage(iIndex);
    ClearNumberInput();
    ResetAllConditionControls();
    // Follows the clearing of the inputs, since emptying the text box can itself write to the
    // engine through JudgeText().
    engine.Reset();
    resultArea.ResetArea();
    resultArea.on_Btn_siftResult_Clear_clicked();
    UpdateLabTextContent();
}

void SelectNumberTool::ClearNumberInput()
{
    for (SelSmllBallWid *row : qAsConst(ballRows))
        row->on_btnClear_clicked();
    ui->plainTextEdit->clear();
}

void SelectNumberTool::ResetAllConditionControls()
{
    // Relies on the INDEX_TYPE values running without gaps from 0 to INDEX_TYPE_COUNT - 1.
    for (int kind = 0; kind < INDEX_TYPE_COUNT; ++kind)
        conditionPanel.ResetConditionControls(INDEX_TYPE(kind));
}

// ---- The big-base box ---------------------------------------------------------------

void SelectNumberTool::ShowHint()
{
    // Showing, lowering and the transparent box belong together: the hint is readable only through
    // a see-through box, and it must stay behind the box so that clicks reach the editor.
    hint.show();
    hint.lower();
    ui->plainTextEdit->setStyleSheet(QLatin1String(kClearBox));
}

void SelectNumberTool::HideHint()
{
    hint.hide();
    ui->plainTextEdit->setStyleSheet(QLatin1String(kWhiteBox));
}

// Starts from the empty-box look and then corrects it if there is text. With play 1 and a filled
// box, the five-star wording is set and the hint hidden again, so the right wording is ready when
// the box is next emptied. A play other than 0 or 1 leaves the wording unchanged.
void SelectNumberTool::UpdateLabTextContent()
{
    ui->plainTextEdit->setStyleSheet(QLatin1String(kClearBox));
    const int play = engine.GetPlay();
    if (play == 0 || play == 1) {
        SetHintText(hint, QString::fromUtf8(play == 0 ? kThreeStarHint : kFiveStarHint));
        hint.show();
    }
    if (!ui->plainTextEdit->toPlainText().isEmpty())
        HideHint();
}

// Typed text reaches the engine when the box loses focus, not on each keystroke. Focus hides the
// hint even while the box is empty. The event is passed on to the base class afterwards, so the
// editor still handles its own focus change.
bool SelectNumberTool::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->plainTextEdit) {
        if (event->type() == QEvent::FocusIn) {
            HideHint();
        } else if (event->type() == QEvent::FocusOut) {
            const QString text = ui->plainTextEdit->toPlainText();
            if (!text.isEmpty())
                engine.SetBigBaseText(text);
            else
                ShowHint();
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

// Forwards just the empty case. A box cleared from code without having focus gets no focus-out,
// and the engine would otherwise keep the old list. Non-empty text waits for the focus-out or for
// ColationNum().
void SelectNumberTool::JudgeText()
{
    if (ui->plainTextEdit->toPlainText().isEmpty())
        engine.SetBigBaseText(QString());
}

void SelectNumberTool::LoadContent()
{
    HideHint();
    // The callback may be unset; that counts as a cancelled dialog, with an empty name.
    const QString name = fileDialogs.openFileName ? fileDialogs.openFileName(this, tr("Open Address Book"),
                                                                             tr("All Files (*.txt)"))
                                                  : QString();
    if (name.isEmpty())
        return;
    // No play holds a list larger than the bound, and a pipe or a device
    // would never end: both are refused before they are read.
    const QFileInfo info(name);
    // A name that does not exist passes this test and ends at the failed open() below, without a
    // message.
    if (info.exists() && (!info.isFile() || info.size() > kMaxListFileBytes)) {
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::BadBigBaseList);
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file that grew since it was looked at is read no further than the bound.
    const QByteArray bytes = file.read(kMaxListFileBytes + 1);
    // The one extra byte requested tells a full file from an oversized one: a file of exactly the
    // bound is accepted, while one byte more yields bound + 1 bytes and is refused.
    if (bytes.size() > kMaxListFileBytes) {
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::BadBigBaseList);
        return;
    }
    ui->plainTextEdit->clear();
    // simplified() turns each run of whitespace, line breaks included, into a single space and
    // trims the ends. A file with 123 and 456 on separate lines becomes "123 456".
    ui->plainTextEdit->setPlainText(Utility::FromGbk(bytes).simplified());
    ui->plainTextEdit->moveCursor(QTextCursor::End);
    // The loaded text is not given to the engine here. With the focus in the box, the later
    // focus-out does that.
    ui->plainTextEdit->setFocus();
}

void SelectNumberTool::MyRigthMen(QPoint point)
{
    Q_UNUSED(point)
    Sievo::MyMenu menu;
    // The dialog owns the actions, so they outlive this local menu and can be added again next
    // time.
    menu.addAction(copyAction);
    menu.addAction(selectAllAction);
    menu.addAction(cutAction);
    menu.addAction(pasteAction);
    // The requested point is relative to the box, whereas exec() expects screen coordinates, which
    // the cursor position supplies.
    menu.exec(QCursor::pos());
}

// ---- Filter and reset --------------------------------------------------------------

void SelectNumberTool::ColationNum()
{
    // The button may take no focus, so the box's text is handed over here
    // rather than left to its focus-out.
    if (engine.GetMode() == 1)
        engine.SetBigBaseText(ui->plainTextEdit->toPlainText());
    // Invalid conditions stop the run before the engine collates, and the preview keeps what it
    // showed.
    if (!engine.AllConditionsValid()) {
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::InvalidCondition);
        return;
    }
    // A true return means failure, reported as a bad big-base list. Returning here keeps
    // GetResult() from being called after a failed run.
    if (engine.Collate()) {
        Sievo::ErrorDialog::Ask(Sievo::ErrorDialog::BadBigBaseList);
        return;
    }
    QString result;
    engine.GetResult(engine.GetPlay(), result);
    resultArea.ShowResult(result);
}

// Clears in the same order as a play change, inputs first and the engine after them, but keeps the
// current play and does not offer to save the result.
void SelectNumberTool::ResetCondition()
{
    ClearNumberInput();
    ResetAllConditionControls();
    engine.Reset();
    resultArea.ResetArea();
}
