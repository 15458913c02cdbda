/*
 * Holds raw pointers to the widgets and layouts of a two-tab search form, one block per tab, and
 * declares the two functions that work on them. Every pointer starts null, so setupUi has to run
 * before a member is used. Forward declarations are enough here because the class stores pointers
 * alone; code that calls into a widget must include its Qt header. The class has no destructor, so
 * freeing the widgets falls to Qt's parent and child tree.
 */
#pragma once

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class QWidget;

/**
 * @brief The search window's form: the object tree that setupUi builds on
 * the window, members in tree order. The window adds the tab headers, the
 * go-back bars, the nothing-found pages and the clear buttons in code.
 */
class Ui_SearchDialog
{
public:
    /* The number suffixes tell the layouts apart but give no order: this first one is 8, and the
       outer layouts of the two tabs are 4 and 6. */
    QVBoxLayout *verticalLayout_8 = nullptr;
    QHBoxLayout *horizontalLayout_20 = nullptr;
    QLabel *labelTitle = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_19 = nullptr;
    QPushButton *pushButtonMin = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QTabWidget *tabWidgetSearch = nullptr;

    QWidget *tabFriend = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QWidget *widgetFriendTop = nullptr;
    QVBoxLayout *verticalLayout_10 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *labelKeyword = nullptr;
    QLineEdit *lineEditKeyword = nullptr;
    QLabel *labelSex = nullptr;
    QComboBox *comboBoxSex = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *labelAdress = nullptr;
    QComboBox *comboBoxAdress = nullptr;
    QLabel *labelAge = nullptr;
    QComboBox *comboBoxAge = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPushButton *pushButtonSearchFriend = nullptr;
    QWidget *widgetFriendMiddel = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QWidget *widgetFriendHotTag = nullptr;
    QHBoxLayout *horizontalLayout_25 = nullptr;
    QLabel *labelHot = nullptr;
    /* No member is declared for what this layout shows, so the code that puts tags into it has to
       keep or find them itself. */
    QHBoxLayout *horizontalLayoutHotLabel = nullptr;
    QWidget *widgetFriendSearchContent = nullptr;
    /* A stacked widget shows one page at a time, so the results and widgetFriendNotContent replace
       each other instead of sharing the space. */
    QStackedWidget *stackedWidgetFriend = nullptr;
    QWidget *widgetFriendContent = nullptr;
    QVBoxLayout *verticalLayout_7 = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QLabel *labelTitleFriendContent = nullptr;
    QHBoxLayout *horizontalLayout_22 = nullptr;
    QWidget *widgetFriendLeft = nullptr;
    QVBoxLayout *verticalLayout_12 = nullptr;
    QPushButton *btnFriendUpPage = nullptr;
    QWidget *widgetFriend = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    QWidget *widgetFriendContent_1 = nullptr;
    QWidget *widgetFriendContent_2 = nullptr;
    QWidget *widgetFriendRight = nullptr;
    QVBoxLayout *verticalLayout_13 = nullptr;
    QPushButton *btnFriendDownPage = nullptr;
    QWidget *widgetFrienPage = nullptr;
    QHBoxLayout *horizontalLayout_18 = nullptr;
    QWidget *widget_2 = nullptr;
    QHBoxLayout *horizontalLayout_16 = nullptr;
    /* A separate object from btnFriendUpPage above: connecting, hiding or disabling one leaves the
       other as it was. The same holds for the other B buttons. */
    QPushButton *btnFriendUpPageB = nullptr;
    QWidget *widget_3 = nullptr;
    QHBoxLayout *horizontalLayout_12 = nullptr;
    QHBoxLayout *horizontalLayoutFriendPage = nullptr;
    QWidget *widget = nullptr;
    QHBoxLayout *horizontalLayout_17 = nullptr;
    QPushButton *btnFriendDownPageB = nullptr;
    QWidget *widgetFriendNotContent = nullptr;

    QWidget *tabRoom = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QWidget *widgetRoomTop = nullptr;
    QVBoxLayout *verticalLayout_11 = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLineEdit *lineEditRoom = nullptr;
    QPushButton *pushButtonSearchRoom = nullptr;
    QWidget *widgetRoomMiddel = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    /* Listed before widgetRoomHotTag, while the friend tab has its hot tag widget first, so code
       shared by both tabs cannot rely on one sibling order. */
    QWidget *widgeRoomSearchContent = nullptr;
    QWidget *widgetRoomHotTag = nullptr;
    QHBoxLayout *horizontalLayout_27 = nullptr;
    QLabel *labelHotRoom = nullptr;
    QHBoxLayout *horizontalLayoutRoomHot = nullptr;
    QStackedWidget *stackedWidgetRoom = nullptr;
    QWidget *widgetRoomContent = nullptr;
    QVBoxLayout *verticalLayout_9 = nullptr;
    QHBoxLayout *horizontalLayout_11 = nullptr;
    QLabel *labelTitleRoomContent = nullptr;
    QHBoxLayout *horizontalLayout_23 = nullptr;
    QWidget *widgetRoomLeft = nullptr;
    QVBoxLayout *verticalLayout_15 = nullptr;
    QPushButton *btnRoomUpPage = nullptr;
    QWidget *widgetRoom = nullptr;
    QHBoxLayout *horizontalLayout_21 = nullptr;
    QWidget *widgetRoomContent_1 = nullptr;
    QWidget *widgetRoomContent_2 = nullptr;
    QWidget *widgetRoomRight = nullptr;
    QVBoxLayout *verticalLayout_14 = nullptr;
    QPushButton *btnRoomDownPage = nullptr;
    QWidget *widgetRoomPage = nullptr;
    QHBoxLayout *horizontalLayout_14 = nullptr;
    QWidget *widget_4 = nullptr;
    QHBoxLayout *horizontalLayout_9 = nullptr;
    QPushButton *btnRoomUpPageB = nullptr;
    QWidget *widget_6 = nullptr;
    QHBoxLayout *horizontalLayout_15 = nullptr;
    QHBoxLayout *horizontalLayoutRoomPage = nullptr;
    QWidget *widget_5 = nullptr;
    QHBoxLayout *horizontalLayout_13 = nullptr;
    QPushButton *btnRoomDownPageB = nullptr;
    QWidget *widgetRoomNotContent = nullptr;

    /* Fills the members above, so it is meant to run once per object: a second run would overwrite
       the pointers to the first tree. Copying this object copies pointers alone, and both copies
       then refer to the same widgets. */
    void setupUi(QDialog *SearchDialog);
    void retranslateUi(QDialog *SearchDialog);
};
