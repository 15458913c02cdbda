/*
 * Builds the widget tree of the search window in code: a title bar above a tab widget with a
 * people tab and a room tab. Small helpers create named widgets, layouts and spacers, and
 * setupUi() joins them from the outside in, storing the pointers in members that the dialog uses
 * later. Both tabs have the same shape, with search fields on top, a 35-pixel strip below and a
 * stacked widget with a result page and a nothing-found page. Sizes are mostly fixed, and the
 * dialog calculates its result page size from them before the first layout run. setupUi() has to
 * run before those members are used, and it calls retranslateUi() once the labels exist.
 */
#include "searchdialogui.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Nested layouts whose spacing or margins the form leaves open use 0.
template <typename Layout>
Layout *Box(const char *name, int spacing = 0, QMargins margins = QMargins(), QWidget *on = nullptr)
{
    // Given a widget, the layout becomes that widget's top layout and is owned by it. Without one
    // it has no owner until the caller adds it to another layout.
    auto *layout = on ? new Layout(on) : new Layout();
    layout->setObjectName(QLatin1String(name));
    // Set even when 0, because a layout otherwise takes its spacing and margins from the style.
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// The object name is what style sheet selectors and findChild() match, so renaming a widget here
// can silently drop its styling.
template <typename T> T *Make(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Expanding lets the width shrink to 0 or grow, so w is only a preference, while Minimum makes h a
// lower limit: the default spacer forces its row to at least 20 pixels. The caller must add the
// item to a layout, which then owns it.
QSpacerItem *HSpacer(int w = 40, int h = 20)
{
    return new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The counterpart of HSpacer(): the height is flexible down to 0 and the width has a lower limit
// of w.
QSpacerItem *VSpacer(int w = 20, int h = 40)
{
    return new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QLineEdit *KeywordBox(QWidget *parent, const char *name, int w, int h)
{
    auto *edit = Make<QLineEdit>(parent, name);
    edit->setFixedSize(w, h);
    edit->setFrame(false);
    // Replaces the line edit's built-in menu with the customContextMenuRequested signal; a right
    // click shows nothing unless that signal is connected.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    return edit;
}

QComboBox *Combo(QWidget *parent, const char *name, int w)
{
    auto *box = Make<QComboBox>(parent, name);
    // The same 22 pixels as the people keyword box, so the two condition rows come out equally
    // high.
    box->setFixedSize(w, 22);
    box->setFrame(false);
    return box;
}

QPushButton *Button(QWidget *parent, const char *name, int w, int h)
{
    auto *button = Make<QPushButton>(parent, name);
    button->setFixedSize(w, h);
    return button;
}

// A 9-pixel holder of one lower page button.
QWidget *SmallHolder(QWidget *parent, const char *name, const char *layoutName, const char *buttonName,
                     QHBoxLayout *&layout, QPushButton *&button)
{
    // Returns the holder and passes the inner layout and button back through the reference
    // parameters, which the callers bind to form members. The fixed width belongs to the holder,
    // so the row does not shift when only the button is hidden.
    auto *holder = Make<QWidget>(parent, name);
    holder->setFixedWidth(9);
    layout = Box<QHBoxLayout>(layoutName, 0, QMargins(), holder);
    button = Button(holder, buttonName, 9, 13);
    layout->addWidget(button);
    return holder;
}

} // namespace

// Meant to run once per dialog, since a second run would create a second set of widgets and
// overwrite the pointers to the first. The widgets are owned through their Qt parents, not through
// the members.
void Ui_SearchDialog::setupUi(QDialog *SearchDialog)
{
    // A name the caller has already set is kept, so style rules written for it still match.
    if (SearchDialog->objectName().isEmpty())
        SearchDialog->setObjectName(QStringLiteral("SearchDialog"));
    SearchDialog->resize(828, 603);
    // Equal minimum and maximum sizes make the window impossible to resize, which the fixed sizes
    // below rely on.
    SearchDialog->setMinimumSize(828, 603);
    SearchDialog->setMaximumSize(828, 603);

    verticalLayout_8 = Box<QVBoxLayout>("verticalLayout_8", 0, QMargins(), SearchDialog);

    // Title bar.
    horizontalLayout_20 = Box<QHBoxLayout>("horizontalLayout_20", 0, QMargins(15, 0, 0, 0));
    labelTitle = Make<QLabel>(SearchDialog, "labelTitle");
    labelTitle->setFixedSize(45, 15);
    horizontalLayout_20->addWidget(labelTitle, 0, Qt::AlignVCenter);
    // Takes the spare width and pushes the minimise and close buttons to the right edge.
    horizontalLayout_20->addItem(HSpacer());
    verticalLayout = Box<QVBoxLayout>("verticalLayout");
    horizontalLayout_19 = Box<QHBoxLayout>("horizontalLayout_19");
    pushButtonMin = Button(SearchDialog, "pushButtonMin", 24, 22);
    pushButtonClose = Button(SearchDialog, "pushButtonClose", 24, 22);
    horizontalLayout_19->addWidget(pushButtonMin, 0, Qt::AlignTop);
    horizontalLayout_19->addWidget(pushButtonClose, 0, Qt::AlignTop);
    verticalLayout->addLayout(horizontalLayout_19);
    // Fills what is left under the 22-pixel buttons. The title row gets 603 - 577 = 26 pixels, so
    // about 4 remain here.
    verticalLayout->addItem(VSpacer());
    horizontalLayout_20->addLayout(verticalLayout);
    verticalLayout_8->addLayout(horizontalLayout_20);

    tabWidgetSearch = Make<QTabWidget>(SearchDialog, "tabWidgetSearch");
    // Everything in a tab, including the tab bar, has to fit into this height. The strip and the
    // stack take 35 + 423 = 458, which leaves 119 for the tab bar and the search fields.
    tabWidgetSearch->setFixedHeight(577);
    tabWidgetSearch->setTabPosition(QTabWidget::North);
    tabWidgetSearch->setTabShape(QTabWidget::Rounded);
    tabWidgetSearch->setIconSize(QSize(16, 16));
    tabWidgetSearch->setElideMode(Qt::ElideNone);
    tabWidgetSearch->setDocumentMode(false);
    tabWidgetSearch->setContextMenuPolicy(Qt::NoContextMenu);

    // ---- People tab ----
    tabFriend = Make<QWidget>(tabWidgetSearch, "tabFriend");
    verticalLayout_4 = Box<QVBoxLayout>("verticalLayout_4", 0, QMargins(), tabFriend);
    widgetFriendTop = Make<QWidget>(tabFriend, "widgetFriendTop");
    verticalLayout_10 = Box<QVBoxLayout>("verticalLayout_10", 0, QMargins(), widgetFriendTop);
    verticalLayout_3 = Box<QVBoxLayout>("verticalLayout_3", 0, QMargins(0, 10, 2, 12));
    horizontalLayout_4 = Box<QHBoxLayout>("horizontalLayout_4", 0, QMargins(27, 2, 38, 2));
    // Two 22-pixel rows with a gap of 12 make 56 pixels. With the margins of 2 + 2 and 10 + 12
    // around them, the search block needs 82, provided the labels are no taller than the boxes.
    verticalLayout_2 = Box<QVBoxLayout>("verticalLayout_2", 12);
    horizontalLayout = Box<QHBoxLayout>("horizontalLayout");
    labelKeyword = Make<QLabel>(widgetFriendTop, "labelKeyword");
    lineEditKeyword = KeywordBox(widgetFriendTop, "lineEditKeyword", 205, 22);
    labelSex = Make<QLabel>(widgetFriendTop, "labelSex");
    comboBoxSex = Combo(widgetFriendTop, "comboBoxSex", 76);
    horizontalLayout->addWidget(labelKeyword);
    horizontalLayout->addWidget(lineEditKeyword);
    // Keeps the keyword on the left and moves the sex field to the right end; the spacer in the
    // next row does the same for the age field.
    horizontalLayout->addItem(HSpacer());
    horizontalLayout->addWidget(labelSex);
    horizontalLayout->addWidget(comboBoxSex);
    verticalLayout_2->addLayout(horizontalLayout);
    horizontalLayout_2 = Box<QHBoxLayout>("horizontalLayout_2");
    labelAdress = Make<QLabel>(widgetFriendTop, "labelAdress");
    comboBoxAdress = Combo(widgetFriendTop, "comboBoxAdress", 205);
    labelAge = Make<QLabel>(widgetFriendTop, "labelAge");
    comboBoxAge = Combo(widgetFriendTop, "comboBoxAge", 75);
    horizontalLayout_2->addWidget(labelAdress);
    horizontalLayout_2->addWidget(comboBoxAdress);
    horizontalLayout_2->addItem(HSpacer());
    horizontalLayout_2->addWidget(labelAge);
    horizontalLayout_2->addWidget(comboBoxAge);
    verticalLayout_2->addLayout(horizontalLayout_2);
    horizontalLayout_4->addLayout(verticalLayout_2);
    // The search button stands beside the two rows, not under them: below
    // them the tab would need 34 pixels more than it has, and the page dots
    // would fall under its bottom edge.
    horizontalLayout_3 = Box<QHBoxLayout>("horizontalLayout_3", 0, QMargins(210, 0, 0, 0));
    pushButtonSearchFriend = Button(widgetFriendTop, "pushButtonSearchFriend", 96, 34);
    horizontalLayout_3->addWidget(pushButtonSearchFriend);
    // The margins of 27, 38 and 210 and the 96-pixel button use 371 of the 828 pixels, so the two
    // condition rows have at most 457. Widening a box in them first uses up their spacers.
    horizontalLayout_4->addLayout(horizontalLayout_3);
    verticalLayout_3->addLayout(horizontalLayout_4);
    verticalLayout_10->addLayout(verticalLayout_3);
    verticalLayout_4->addWidget(widgetFriendTop);

    // The strip has two occupants, the hot tags and the go-back bar, and is laid out for one at a
    // time. InitFriendContent() starts with the tags shown and the bar hidden.
    widgetFriendMiddel = Make<QWidget>(tabFriend, "widgetFriendMiddel");
    widgetFriendMiddel->setFixedHeight(35);
    horizontalLayout_6 = Box<QHBoxLayout>("horizontalLayout_6", 0, QMargins(), widgetFriendMiddel);
    widgetFriendHotTag = Make<QWidget>(widgetFriendMiddel, "widgetFriendHotTag");
    horizontalLayout_25 =
        Box<QHBoxLayout>("horizontalLayout_25", 6, QMargins(27, 0, 0, 0), widgetFriendHotTag);
    labelHot = Make<QLabel>(widgetFriendHotTag, "labelHot");
    labelHot->setFixedWidth(65);
    horizontalLayout_25->addWidget(labelHot);
    // Stays empty here; it is a separate layout so that tag buttons can be added after the caption
    // without touching the caption.
    horizontalLayoutHotLabel = Box<QHBoxLayout>("horizontalLayoutHotLabel", 2);
    horizontalLayout_25->addLayout(horizontalLayoutHotLabel);
    horizontalLayout_6->addWidget(widgetFriendHotTag);
    // Gets no layout here because InitGoBackBar() installs one, and a widget can hold only one.
    widgetFriendSearchContent = Make<QWidget>(widgetFriendMiddel, "widgetFriendSearchContent");
    horizontalLayout_6->addWidget(widgetFriendSearchContent);
    verticalLayout_4->addWidget(widgetFriendMiddel);

    stackedWidgetFriend = Make<QStackedWidget>(tabFriend, "stackedWidgetFriend");
    // InitFriendContent() takes the 40-pixel title row and the 40-pixel page row off this height
    // to get the card area, so these three values must be changed together with the card layout in
    // mind.
    stackedWidgetFriend->setFixedHeight(423);
    widgetFriendContent = Make<QWidget>(stackedWidgetFriend, "widgetFriendContent");
    verticalLayout_7 = Box<QVBoxLayout>("verticalLayout_7", 0, QMargins(), widgetFriendContent);
    horizontalLayout_8 = Box<QHBoxLayout>("horizontalLayout_8", 0, QMargins(28, 0, 0, 0));
    labelTitleFriendContent = Make<QLabel>(widgetFriendContent, "labelTitleFriendContent");
    labelTitleFriendContent->setFixedHeight(40);
    horizontalLayout_8->addWidget(labelTitleFriendContent);
    horizontalLayout_8->addItem(HSpacer(0, 20));
    verticalLayout_7->addLayout(horizontalLayout_8);
    horizontalLayout_22 = Box<QHBoxLayout>("horizontalLayout_22");
    widgetFriendLeft = Make<QWidget>(widgetFriendContent, "widgetFriendLeft");
    // The arrow columns and the result area add up to 17 + 786 + 17 = 820 pixels, which fits into
    // the 828 of the window.
    widgetFriendLeft->setFixedWidth(17);
    // The left margin of 3 and the 14-pixel button fill the 17-pixel column exactly; the right
    // column mirrors this with its margin on the outer side. The top margin of 10 moves the
    // centred arrow down by 5.
    verticalLayout_12 = Box<QVBoxLayout>("verticalLayout_12", 0, QMargins(3, 10, 0, 0), widgetFriendLeft);
    btnFriendUpPage = Button(widgetFriendLeft, "btnFriendUpPage", 14, 86);
    verticalLayout_12->addWidget(btnFriendUpPage, 0, Qt::AlignVCenter);
    horizontalLayout_22->addWidget(widgetFriendLeft);
    widgetFriend = Make<QWidget>(widgetFriendContent, "widgetFriend");
    widgetFriend->setFixedWidth(786);
    horizontalLayout_10 = Box<QHBoxLayout>("horizontalLayout_10", 0, QMargins(), widgetFriend);
    // Two page widgets share the area so that one can replace the other. They get neither size nor
    // layout here; InitFriendContent() supplies both.
    widgetFriendContent_1 = Make<QWidget>(widgetFriend, "widgetFriendContent_1");
    widgetFriendContent_2 = Make<QWidget>(widgetFriend, "widgetFriendContent_2");
    horizontalLayout_10->addWidget(widgetFriendContent_1);
    horizontalLayout_10->addWidget(widgetFriendContent_2);
    horizontalLayout_22->addWidget(widgetFriend);
    widgetFriendRight = Make<QWidget>(widgetFriendContent, "widgetFriendRight");
    widgetFriendRight->setFixedWidth(17);
    verticalLayout_13 = Box<QVBoxLayout>("verticalLayout_13", 0, QMargins(0, 10, 3, 0), widgetFriendRight);
    btnFriendDownPage = Button(widgetFriendRight, "btnFriendDownPage", 14, 86);
    verticalLayout_13->addWidget(btnFriendDownPage, 0, Qt::AlignVCenter);
    horizontalLayout_22->addWidget(widgetFriendRight);
    verticalLayout_7->addLayout(horizontalLayout_22);
    widgetFrienPage = Make<QWidget>(widgetFriendContent, "widgetFrienPage");
    widgetFrienPage->setFixedHeight(40);
    horizontalLayout_18 = Box<QHBoxLayout>("horizontalLayout_18", 6, QMargins(), widgetFrienPage);
    horizontalLayout_18->addItem(HSpacer());
    widget_2 = SmallHolder(widgetFrienPage, "widget_2", "horizontalLayout_16", "btnFriendUpPageB",
                           horizontalLayout_16, btnFriendUpPageB);
    horizontalLayout_18->addWidget(widget_2);
    widget_3 = Make<QWidget>(widgetFrienPage, "widget_3");
    // A fixed size keeps the two lower buttons at the same distance whatever the number of dots
    // between them.
    widget_3->setFixedSize(86, 40);
    horizontalLayout_12 = Box<QHBoxLayout>("horizontalLayout_12", 0, QMargins(), widget_3);
    horizontalLayoutFriendPage = Box<QHBoxLayout>("horizontalLayoutFriendPage");
    horizontalLayout_12->addLayout(horizontalLayoutFriendPage);
    horizontalLayout_18->addWidget(widget_3);
    widget = SmallHolder(widgetFrienPage, "widget", "horizontalLayout_17", "btnFriendDownPageB",
                         horizontalLayout_17, btnFriendDownPageB);
    horizontalLayout_18->addWidget(widget);
    // The two end spacers prefer different widths but expand equally. Holders, dots and gaps take
    // 104 + 24 = 128 pixels, so each spacer gets about 350, more than either asks for, and the
    // dots stand in the middle.
    horizontalLayout_18->addItem(HSpacer(234, 20));
    verticalLayout_7->addWidget(widgetFrienPage);
    // The order of the two addWidget() calls fixes the page indexes that the dialog passes to
    // setCurrentIndex(): results are 0, nothing found is 1.
    stackedWidgetFriend->addWidget(widgetFriendContent);
    widgetFriendNotContent = Make<QWidget>(stackedWidgetFriend, "widgetFriendNotContent");
    stackedWidgetFriend->addWidget(widgetFriendNotContent);
    verticalLayout_4->addWidget(stackedWidgetFriend);
    // The title is empty because MakeTabHeader() lays its own label over the tab. The order of the
    // addTab() calls matters, as that method is called with 0 for people and 1 for rooms.
    tabWidgetSearch->addTab(tabFriend, QString());

    // ---- Room tab ----
    tabRoom = Make<QWidget>(tabWidgetSearch, "tabRoom");
    verticalLayout_6 = Box<QVBoxLayout>("verticalLayout_6", 0, QMargins(), tabRoom);
    widgetRoomTop = Make<QWidget>(tabRoom, "widgetRoomTop");
    widgetRoomTop->setMinimumWidth(20);
    verticalLayout_11 = Box<QVBoxLayout>("verticalLayout_11", 0, QMargins(), widgetRoomTop);
    // The row below needs 34 + 2 + 4 = 40 pixels, 74 with these margins. The spacers above and
    // below it prefer 40 each but can shrink to nothing, so they only share what the tab has left.
    verticalLayout_5 = Box<QVBoxLayout>("verticalLayout_5", 0, QMargins(0, 17, 10, 17));
    verticalLayout_5->addItem(VSpacer());
    horizontalLayout_5 = Box<QHBoxLayout>("horizontalLayout_5", 10, QMargins(47, 2, 20, 4));
    // Margins, gaps, keyword box and button take 698 pixels and the outer right margin 10, so the
    // two spacers get about 60 each and keep the pair near the centre.
    horizontalLayout_5->addItem(HSpacer());
    lineEditRoom = KeywordBox(widgetRoomTop, "lineEditRoom", 505, 30);
    horizontalLayout_5->addWidget(lineEditRoom);
    pushButtonSearchRoom = Button(widgetRoomTop, "pushButtonSearchRoom", 96, 34);
    horizontalLayout_5->addWidget(pushButtonSearchRoom);
    horizontalLayout_5->addItem(HSpacer());
    verticalLayout_5->addLayout(horizontalLayout_5);
    verticalLayout_5->addItem(VSpacer());
    verticalLayout_11->addLayout(verticalLayout_5);
    verticalLayout_6->addWidget(widgetRoomTop);

    widgetRoomMiddel = Make<QWidget>(tabRoom, "widgetRoomMiddel");
    widgetRoomMiddel->setFixedHeight(35);
    horizontalLayout_7 = Box<QHBoxLayout>("horizontalLayout_7", 0, QMargins(), widgetRoomMiddel);
    // Stands before the hot tags here, unlike on the people tab. The order has no visible effect
    // while only one of the two is shown.
    widgeRoomSearchContent = Make<QWidget>(widgetRoomMiddel, "widgeRoomSearchContent");
    horizontalLayout_7->addWidget(widgeRoomSearchContent);
    widgetRoomHotTag = Make<QWidget>(widgetRoomMiddel, "widgetRoomHotTag");
    horizontalLayout_27 = Box<QHBoxLayout>("horizontalLayout_27", 6, QMargins(27, 0, 0, 0), widgetRoomHotTag);
    labelHotRoom = Make<QLabel>(widgetRoomHotTag, "labelHotRoom");
    labelHotRoom->setFixedWidth(65);
    horizontalLayout_27->addWidget(labelHotRoom);
    horizontalLayoutRoomHot = Box<QHBoxLayout>("horizontalLayoutRoomHot", 2);
    horizontalLayout_27->addLayout(horizontalLayoutRoomHot);
    horizontalLayout_7->addWidget(widgetRoomHotTag);
    verticalLayout_6->addWidget(widgetRoomMiddel);

    stackedWidgetRoom = Make<QStackedWidget>(tabRoom, "stackedWidgetRoom");
    // Has to match the people tab if both are to get the same page size, because InitRoomContent()
    // does its own subtraction with this value.
    stackedWidgetRoom->setFixedHeight(423);
    widgetRoomContent = Make<QWidget>(stackedWidgetRoom, "widgetRoomContent");
    verticalLayout_9 = Box<QVBoxLayout>("verticalLayout_9", 0, QMargins(), widgetRoomContent);
    horizontalLayout_11 = Box<QHBoxLayout>("horizontalLayout_11", 0, QMargins(28, 0, 0, 0));
    labelTitleRoomContent = Make<QLabel>(widgetRoomContent, "labelTitleRoomContent");
    labelTitleRoomContent->setFixedHeight(40);
    horizontalLayout_11->addWidget(labelTitleRoomContent);
    horizontalLayout_11->addItem(HSpacer());
    verticalLayout_9->addLayout(horizontalLayout_11);
    horizontalLayout_23 = Box<QHBoxLayout>("horizontalLayout_23");
    widgetRoomLeft = Make<QWidget>(widgetRoomContent, "widgetRoomLeft");
    widgetRoomLeft->setFixedWidth(17);
    // With the arrow aligned to the top, the margin of 10 is its real offset: the 86-pixel button
    // covers y = 10 to 95 of the column.
    verticalLayout_15 = Box<QVBoxLayout>("verticalLayout_15", 0, QMargins(3, 10, 0, 0), widgetRoomLeft);
    btnRoomUpPage = Button(widgetRoomLeft, "btnRoomUpPage", 14, 86);
    verticalLayout_15->addWidget(btnRoomUpPage, 0, Qt::AlignTop); // the room arrows sit at the top
    horizontalLayout_23->addWidget(widgetRoomLeft);
    widgetRoom = Make<QWidget>(widgetRoomContent, "widgetRoom");
    widgetRoom->setFixedWidth(786);
    horizontalLayout_21 = Box<QHBoxLayout>("horizontalLayout_21", 0, QMargins(), widgetRoom);
    // As on the people tab, both page widgets must stay without a layout until InitRoomContent()
    // assigns the page layouts.
    widgetRoomContent_1 = Make<QWidget>(widgetRoom, "widgetRoomContent_1");
    widgetRoomContent_2 = Make<QWidget>(widgetRoom, "widgetRoomContent_2");
    horizontalLayout_21->addWidget(widgetRoomContent_1);
    horizontalLayout_21->addWidget(widgetRoomContent_2);
    horizontalLayout_23->addWidget(widgetRoom);
    widgetRoomRight = Make<QWidget>(widgetRoomContent, "widgetRoomRight");
    widgetRoomRight->setFixedWidth(17);
    verticalLayout_14 = Box<QVBoxLayout>("verticalLayout_14", 0, QMargins(0, 10, 3, 0), widgetRoomRight);
    btnRoomDownPage = Button(widgetRoomRight, "btnRoomDownPage", 14, 86);
    verticalLayout_14->addWidget(btnRoomDownPage, 0, Qt::AlignTop);
    horizontalLayout_23->addWidget(widgetRoomRight);
    verticalLayout_9->addLayout(horizontalLayout_23);
    widgetRoomPage = Make<QWidget>(widgetRoomContent, "widgetRoomPage");
    widgetRoomPage->setFixedHeight(40);
    horizontalLayout_14 = Box<QHBoxLayout>("horizontalLayout_14", 6, QMargins(), widgetRoomPage);
    // Equal spacers at both ends centre the page row.
    horizontalLayout_14->addItem(HSpacer(234, 20));
    widget_4 = SmallHolder(widgetRoomPage, "widget_4", "horizontalLayout_9", "btnRoomUpPageB",
                           horizontalLayout_9, btnRoomUpPageB);
    horizontalLayout_14->addWidget(widget_4);
    widget_6 = Make<QWidget>(widgetRoomPage, "widget_6");
    widget_6->setFixedSize(86, 40);
    horizontalLayout_15 = Box<QHBoxLayout>("horizontalLayout_15", 0, QMargins(), widget_6);
    horizontalLayoutRoomPage = Box<QHBoxLayout>("horizontalLayoutRoomPage");
    horizontalLayout_15->addLayout(horizontalLayoutRoomPage);
    horizontalLayout_14->addWidget(widget_6);
    widget_5 = SmallHolder(widgetRoomPage, "widget_5", "horizontalLayout_13", "btnRoomDownPageB",
                           horizontalLayout_13, btnRoomDownPageB);
    horizontalLayout_14->addWidget(widget_5);
    horizontalLayout_14->addItem(HSpacer(234, 20));
    verticalLayout_9->addWidget(widgetRoomPage);
    stackedWidgetRoom->addWidget(widgetRoomContent);
    widgetRoomNotContent = Make<QWidget>(stackedWidgetRoom, "widgetRoomNotContent");
    // Second page again, so index 1 means nothing found on this tab too.
    stackedWidgetRoom->addWidget(widgetRoomNotContent);
    verticalLayout_6->addWidget(stackedWidgetRoom);
    tabWidgetSearch->addTab(tabRoom, QString());

    verticalLayout_8->addWidget(tabWidgetSearch);

    // Must come after both tabs are built, since it writes to their labels without checking the
    // pointers.
    retranslateUi(SearchDialog);
    tabWidgetSearch->setCurrentIndex(0);
    // Both stacks start on the result page; InitFriendContent() and InitRoomContent() later switch
    // them to index 1.
    stackedWidgetFriend->setCurrentIndex(0);
    stackedWidgetRoom->setCurrentIndex(0);
}

// Sets only the fixed captions. The result titles, tab titles and go-back texts are written by the
// dialog's own set-up methods, so calling this again does not refresh them.
void Ui_SearchDialog::retranslateUi(QDialog *SearchDialog)
{
    Q_UNUSED(SearchDialog)
    labelKeyword->setText(QStringLiteral("关键词："));
    labelSex->setText(QStringLiteral("性别："));
    labelAdress->setText(QStringLiteral("所在地："));
    labelAge->setText(QStringLiteral("年龄："));
    labelHot->setText(QStringLiteral("热门标签："));
    labelHotRoom->setText(QStringLiteral("热门标签："));
}
