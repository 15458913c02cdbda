/*
 * Builds the widget tree of a fixed 767 by 742 window in code and keeps pointers to the widgets
 * and layouts in the form's members. setupUi stacks the rows from top to bottom, with small
 * helpers that create, name and size the parts. The texts come last, through retranslateUi, which
 * needs the widgets to exist. The object names matter at run time, because the closing call in
 * setupUi matches them with the window's slots. Qt's parent links make the window the owner of the
 * widgets; the form only points at them.
 */
#include "mainwindowform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a new object can be named and stored in a
// member in one expression. The name is read as Latin-1, so keep it plain ASCII.
template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Looks the text up in the context "MainWindow" and falls back to the text itself when no
// translation is found. The literal is the lookup key, so changing even a space in it detaches an
// existing translation.
QString Tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The field gets no validator and no length limit here; code that reads a number from it has to
// deal with empty or unsuitable text.
QLineEdit *NumberEdit(QWidget *parent, const char *name, int width, int height)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setFixedSize(width, height);
    // With this policy the field leaves the menu request to its parent. The window carries the
    // same policy, so the request ends there without a menu.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // This is only a hint for input methods such as on-screen keyboards; it does not filter what a
    // hardware keyboard types.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

// The size does not follow the text, so a longer caption or translation is cut off instead of
// pushing its neighbours aside.
QLabel *FixedLabel(QWidget *parent, const char *name, int width, int height)
{
    auto *label = Named(new QLabel(parent), name);
    label->setFixedSize(width, height);
    return label;
}

// The layout starts without a parent. It must be passed to addLayout of another layout, which then
// takes ownership; until then nothing would delete it.
QHBoxLayout *Line(const char *name)
{
    auto *line = Named(new QHBoxLayout(), name);
    line->setSpacing(0);
    return line;
}

} // namespace

// Call this once per window, before any other use of the form: it fills the members, and a second
// call would try to give the window a second top layout and bind the slots again. The parameter
// hides the class name MainWindow inside this method.
void MainWindowForm::setupUi(QDialog *MainWindow)
{
    MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(767, 742);
    // Equal minimum and maximum sizes stop the window from being resized, so the pixel sums of the
    // rows below hold. A row that gets taller takes its space from the stretching row at the
    // bottom.
    MainWindow->setMinimumSize(767, 742);
    MainWindow->setMaximumSize(767, 742);
    MainWindow->setContextMenuPolicy(Qt::NoContextMenu);

    // The rows appear in the order in which they are added to this layout. With no spacing and no
    // margins their heights add up exactly.
    verticalLayout_8 = Named(new QVBoxLayout(MainWindow), "verticalLayout_8");
    verticalLayout_8->setSpacing(0);
    verticalLayout_8->setContentsMargins(0, 0, 0, 0);

    // Title bar.
    horizontalLayout = Named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(16, 0, 0, 0);
    widget_2 = Named(new QWidget(MainWindow), "widget_2");
    // The margins leave 13 pixels of the width (23 - 10) and 19 of the height (31 - 6 - 6), enough
    // for the 13 by 13 icon label.
    widget_2->setFixedSize(23, 31);
    verticalLayout_11 = Named(new QVBoxLayout(widget_2), "verticalLayout_11");
    verticalLayout_11->setContentsMargins(0, 6, 10, 6);
    labelIcon = FixedLabel(widget_2, "labelIcon", 13, 13);
    verticalLayout_11->addWidget(labelIcon);
    horizontalLayout->addWidget(widget_2);
    labelTitle = FixedLabel(MainWindow, "labelTitle", 120, 31);
    labelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout->addWidget(labelTitle);
    // The stretch takes the free width and so pushes the two window buttons against the right
    // edge.
    horizontalLayout->addStretch();
    pushButtonMin = Named(new QPushButton(MainWindow), "pushButtonMin");
    pushButtonMin->setFixedSize(31, 32);
    horizontalLayout->addWidget(pushButtonMin, 0, Qt::AlignTop);
    pushButtonClose = Named(new QPushButton(MainWindow), "pushButtonClose");
    pushButtonClose->setFixedSize(31, 32);
    horizontalLayout->addWidget(pushButtonClose, 0, Qt::AlignTop);
    verticalLayout_8->addLayout(horizontalLayout);

    // Period settings with the help button at the right.
    widgetIssue = Named(new QWidget(MainWindow), "widgetIssue");
    // The rows below take 712 of the form's 742 pixels when the plan shows,
    // so this row keeps to its 30 and starts its content 8 down.
    widgetIssue->setMinimumSize(767, 30);
    widgetIssue->setMaximumHeight(30);
    horizontalLayout_3 = Named(new QHBoxLayout(widgetIssue), "horizontalLayout_3");
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2 = Named(new QHBoxLayout(), "horizontalLayout_2");
    // The top margin of 8 leaves 22 of the row's 30 pixels, exactly the height of the caption.
    horizontalLayout_2->setContentsMargins(50, 8, 17, 0);
    labelNumSeting = Named(new QLabel(widgetIssue), "labelNumSeting");
    labelNumSeting->setFixedHeight(22);
    horizontalLayout_2->addWidget(labelNumSeting);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout = Named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(0);
    // The button takes 14 of the 22 pixels and the strip under it at least 6, so at most 2 are
    // left here. The Expanding policy lets the spacer shrink below its hint of 4.
    verticalLayout->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pushButtonInstructions = Named(new QPushButton(widgetIssue), "pushButtonInstructions");
    pushButtonInstructions->setFlat(true);
    pushButtonInstructions->setFixedHeight(14);
    verticalLayout->addWidget(pushButtonInstructions);
    widgetInstructions = Named(new QWidget(widgetIssue), "widgetInstructions");
    widgetInstructions->setMinimumSize(80, 6);
    horizontalLayout_11 = Named(new QHBoxLayout(widgetInstructions), "horizontalLayout_11");
    horizontalLayout_11->setContentsMargins(0, 0, 0, 2);
    labelInstructions = FixedLabel(widgetInstructions, "labelInstructions", 12, 5);
    horizontalLayout_11->addWidget(labelInstructions);
    verticalLayout->addWidget(widgetInstructions);
    horizontalLayout_2->addLayout(verticalLayout);
    horizontalLayout_3->addLayout(horizontalLayout_2);
    verticalLayout_8->addWidget(widgetIssue);

    // The five main inputs, a caption over each field.
    widgetCondition = Named(new QWidget(MainWindow), "widgetCondition");
    widgetCondition->setMinimumSize(767, 69);
    widgetCondition->setMaximumHeight(69);
    horizontalLayout_4 = Named(new QHBoxLayout(widgetCondition), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(42);
    horizontalLayout_4->setContentsMargins(50, 0, 50, 0);
    struct Column
    {
        // Holds the address of a form member, not its value: the members are still null when the
        // table is built, and the loop stores the new objects through these addresses.
        QVBoxLayout **layout;
        const char *layoutName;
        QLabel **label;
        const char *labelName;
        QLineEdit **edit;
        const char *editName;
    };
    // The order of the entries is the order of the fields from left to right. A further input
    // needs a member for its layout, label and field and one entry here.
    const Column columns[] = {
        {&verticalLayout_2, "verticalLayout_2", &labelCount, "labelCount", &lineEditCount, "lineEditCount"},
        {&verticalLayout_3, "verticalLayout_3", &labelPeriods, "labelPeriods", &lineEditPeriods,
         "lineEditPeriods"},
        {&verticalLayout_4, "verticalLayout_4", &labelMinMultiple, "labelMinMultiple", &lineEditMinMultiple,
         "lineEditMinMultiple"},
        {&verticalLayout_5, "verticalLayout_5", &labelMaxMultiple, "labelMaxMultiple", &lineEditMaxMultiple,
         "lineEditMaxMultiple"},
        {&verticalLayout_6, "verticalLayout_6", &labelBonus, "labelBonus", &lineEditBonus, "lineEditBonus"},
    };
    // Caption and field are 25 + 26 = 51 pixels high in a row of 69, so the two equal stretches
    // get 9 pixels each, above and below.
    for (const Column &c : columns) {
        // Caption and field read as one box, centred in the row.
        *c.layout = Named(new QVBoxLayout(), c.layoutName);
        (*c.layout)->setSpacing(0);
        (*c.layout)->addStretch();
        *c.label = FixedLabel(widgetCondition, c.labelName, 101, 25);
        (*c.label)->setAlignment(Qt::AlignCenter);
        *c.edit = NumberEdit(widgetCondition, c.editName, 101, 26);
        (*c.edit)->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        (*c.layout)->addWidget(*c.label);
        (*c.layout)->addWidget(*c.edit);
        (*c.layout)->addStretch();
        // The column layout was created without a parent and gets its owner here.
        horizontalLayout_4->addLayout(*c.layout);
    }
    verticalLayout_8->addWidget(widgetCondition);

    widgetConditionSelect = Named(new QWidget(MainWindow), "widgetConditionSelect");
    widgetConditionSelect->setFixedSize(767, 30);
    horizontalLayout_5 = Named(new QHBoxLayout(widgetConditionSelect), "horizontalLayout_5");
    horizontalLayout_5->setContentsMargins(50, 0, 0, 0);
    labelCondition = Named(new QLabel(widgetConditionSelect), "labelCondition");
    labelCondition->setFixedHeight(22);
    horizontalLayout_5->addWidget(labelCondition);
    horizontalLayout_5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_8->addWidget(widgetConditionSelect);

    // The three yield modes share this parent, so one radio button at a time is on.
    widget = Named(new QWidget(MainWindow), "widget");
    // This widget holds the three mode rows and the button row. None of the radio buttons is
    // checked here, so no mode is selected until other code or the user picks one.
    widget->setFixedSize(767, 129);
    verticalLayout_7 = Named(new QVBoxLayout(widget), "verticalLayout_7");
    verticalLayout_7->setContentsMargins(50, 0, 1, 0);

    horizontalLayout_6 = Line("horizontalLayout_6");
    horizontalLayout_6->setContentsMargins(0, 6, 0, 0);
    radioButtonAllYield = Named(new QRadioButton(widget), "radioButtonAllYield");
    radioButtonAllYield->setFixedWidth(90);
    lineEditAllYield = NumberEdit(widget, "lineEditAllYield", 42, 23);
    labelPercent = FixedLabel(widget, "labelPercent", 20, 23);
    labelAllYield = Named(new QLabel(widget), "labelAllYield");
    horizontalLayout_6->addWidget(radioButtonAllYield);
    horizontalLayout_6->addWidget(lineEditAllYield);
    horizontalLayout_6->addWidget(labelPercent);
    // Stretch 1 gives the last label the rest of the row: 767 - 50 - 1 = 716 pixels, less 90 + 42
    // + 20 = 152, leaves 564. Without it the free width would not be tied to this label.
    horizontalLayout_6->addWidget(labelAllYield, 1);
    verticalLayout_7->addLayout(horizontalLayout_6);

    horizontalLayout_7 = Line("horizontalLayout_7");
    radioButtonFoward = Named(new QRadioButton(widget), "radioButtonFoward");
    radioButtonFoward->setFixedWidth(110);
    lineEditFoward = NumberEdit(widget, "lineEditFoward", 47, 23);
    labelYield = Named(new QLabel(widget), "labelYield");
    labelYield->setFixedWidth(70);
    labelYield->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEditYield = NumberEdit(widget, "lineEditYield", 27, 23);
    labelPercent_2 = FixedLabel(widget, "labelPercent_2", 20, 23);
    labelAfter = Named(new QLabel(widget), "labelAfter");
    labelAfter->setFixedWidth(85);
    labelAfter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEditAfter = NumberEdit(widget, "lineEditAfter", 27, 23);
    labelPercent_3 = FixedLabel(widget, "labelPercent_3", 20, 23);
    labelFoward = Named(new QLabel(widget), "labelFoward");
    // The casts are needed because a braced list in a range loop must have a single element type.
    // The list order is the order on screen, and the texts form one sentence around the fields, so
    // do not reorder it alone.
    for (QWidget *w : {static_cast<QWidget *>(radioButtonFoward), static_cast<QWidget *>(lineEditFoward),
                       static_cast<QWidget *>(labelYield), static_cast<QWidget *>(lineEditYield),
                       static_cast<QWidget *>(labelPercent_2), static_cast<QWidget *>(labelAfter),
                       static_cast<QWidget *>(lineEditAfter), static_cast<QWidget *>(labelPercent_3)})
        horizontalLayout_7->addWidget(w);
    // The fixed parts add up to 406 pixels, which leaves 716 - 406 = 310 for this label.
    horizontalLayout_7->addWidget(labelFoward, 1);
    verticalLayout_7->addLayout(horizontalLayout_7);

    horizontalLayout_8 = Line("horizontalLayout_8");
    radioButtonGreater = Named(new QRadioButton(widget), "radioButtonGreater");
    radioButtonGreater->setFixedWidth(101);
    lineEditGreater = NumberEdit(widget, "lineEditGreater", 42, 23);
    labelYuan = Named(new QLabel(widget), "labelYuan");
    labelYuan->setFixedWidth(23);
    labelGreater = Named(new QLabel(widget), "labelGreater");
    horizontalLayout_8->addWidget(radioButtonGreater);
    horizontalLayout_8->addWidget(lineEditGreater);
    horizontalLayout_8->addWidget(labelYuan);
    horizontalLayout_8->addWidget(labelGreater, 1);
    verticalLayout_7->addLayout(horizontalLayout_8);

    horizontalLayout_9 = Named(new QHBoxLayout(), "horizontalLayout_9");
    horizontalLayout_9->setSpacing(8);
    horizontalLayout_9->setContentsMargins(0, 10, 50, 8);
    // The stretch comes first, so the buttons sit at the right, 50 pixels from the layout's edge
    // and 51 from the window's.
    horizontalLayout_9->addStretch();
    pushButtonCount = Named(new QPushButton(widget), "pushButtonCount");
    pushButtonCount->setFixedSize(70, 25);
    pushButtonSave = Named(new QPushButton(widget), "pushButtonSave");
    pushButtonSave->setFixedSize(70, 25);
    horizontalLayout_9->addWidget(pushButtonCount);
    horizontalLayout_9->addWidget(pushButtonSave);
    verticalLayout_7->addLayout(horizontalLayout_9);
    verticalLayout_8->addWidget(widget);

    // The plan, or the page that says there is none yet.
    widgetProduce = Named(new QWidget(MainWindow), "widgetProduce");
    widgetProduce->setFixedHeight(45);
    horizontalLayout_10 = Named(new QHBoxLayout(widgetProduce), "horizontalLayout_10");
    horizontalLayout_10->setContentsMargins(50, 0, 0, 0);
    labelProduceTitle = Named(new QLabel(widgetProduce), "labelProduceTitle");
    horizontalLayout_10->addWidget(labelProduceTitle);
    // The spacer takes the spare width and keeps the title at the left.
    horizontalLayout_10->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_8->addWidget(widgetProduce);

    frameRight = Named(new QFrame(MainWindow), "frameRight");
    frameRight->setFrameShape(QFrame::NoFrame);
    // Only the height is fixed; the layout stretches the frame over the full width. The form
    // itself puts nothing into it.
    frameRight->setFixedHeight(40);
    verticalLayout_8->addWidget(frameRight);

    widgetPrompt = Named(new QWidget(MainWindow), "widgetPrompt");
    verticalLayout_9 = Named(new QVBoxLayout(widgetPrompt), "verticalLayout_9");
    verticalLayout_9->setSpacing(20);
    verticalLayout_9->setContentsMargins(0, 0, 0, 0);
    widgetProIconAndText = Named(new QWidget(widgetPrompt), "widgetProIconAndText");
    // The width of 667 leaves 50 pixels on each side of the 767 wide window, in line with the left
    // margin of the rows above.
    widgetProIconAndText->setFixedSize(667, 330);
    verticalLayout_10 = Named(new QVBoxLayout(widgetProIconAndText), "verticalLayout_10");
    verticalLayout_10->setSpacing(16);
    // The icon starts 75 pixels down and ends at 139; after the gap of 16 the text runs from 155
    // to 175. The spacer below absorbs the rest, so both stay in place.
    verticalLayout_10->setContentsMargins(1, 75, 1, 1);
    labelPromptIcon = FixedLabel(widgetProIconAndText, "labelPromptIcon", 64, 64);
    verticalLayout_10->addWidget(labelPromptIcon, 0, Qt::AlignHCenter);
    labelPrompt = Named(new QLabel(widgetProIconAndText), "labelPrompt");
    labelPrompt->setFixedHeight(20);
    labelPrompt->setAlignment(Qt::AlignCenter);
    verticalLayout_10->addWidget(labelPrompt);
    verticalLayout_10->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_9->addWidget(widgetProIconAndText, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The rows above take 32 + 30 + 69 + 30 + 129 + 45 + 40 = 375 pixels. As the only row with a
    // stretch factor, this one gets the other 367, which holds the 330 high box.
    verticalLayout_8->addWidget(widgetPrompt, 1);

    retranslateUi(MainWindow);
    // This must run after the widgets are named and parented, since it searches the window's
    // children by name. For example, pushButtonCount's clicked signal reaches
    // on_pushButtonCount_clicked. Renaming either side breaks the link at run time, not at compile
    // time, and an additional manual connect would run the slot twice per click. Slots without the
    // on_ pattern, such as slotCheckSelected, are not bound here.
    QMetaObject::connectSlotsByName(MainWindow);
}

// Only sets texts, so it can run again after a language change, but not before setupUi, because
// the members are used without a null check. labelAllYield, labelFoward and labelGreater are left
// untouched.
void MainWindowForm::retranslateUi(QDialog *MainWindow)
{
    // The window title is separate from labelTitle, the text drawn in the form's own title bar;
    // changing one leaves the other as it is.
    MainWindow->setWindowTitle(Tr("Dialog"));
    labelTitle->setText(Tr(" Doblix"));
    labelNumSeting->setText(Tr("期号设置"));
    pushButtonInstructions->setText(Tr("使用说明"));
    labelCount->setText(Tr("投注注数"));
    labelPeriods->setText(Tr("投注期数"));
    labelMinMultiple->setText(Tr("起始倍数"));
    labelMaxMultiple->setText(Tr("最大倍数"));
    labelBonus->setText(Tr("单倍奖金"));
    labelCondition->setText(Tr("收益率条件选择"));
    radioButtonAllYield->setText(Tr("全程收益率："));
    labelPercent->setText(Tr("%"));
    // This text and the next four surround three fields. With 5, 30 and 20 entered, the row reads:
    // the first 5 periods yield 30 %, after that 20 %. A translation has to keep this order and
    // fit the fixed widths.
    radioButtonFoward->setText(Tr("分段收益率：前"));
    labelYield->setText(Tr("期收益率 "));
    labelPercent_2->setText(Tr("%"));
    labelAfter->setText(Tr("，之后收益率 "));
    labelPercent_3->setText(Tr("%"));
    radioButtonGreater->setText(Tr("累计收益大于：    "));
    labelYuan->setText(Tr("元"));
    pushButtonCount->setText(Tr(" 计 算"));
    pushButtonSave->setText(Tr("保 存"));
    labelProduceTitle->setText(Tr("根据以上条件设置，生成投注方案如下："));
    labelPrompt->setText(Tr("暂未生成投注方案！"));
}
