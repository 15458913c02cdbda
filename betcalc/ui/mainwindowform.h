/*
 * Declares a plain set of pointers to the window's widgets and layouts, which are null until
 * setupUi has run and are then read directly by the code that holds the form. The form has no
 * destructor because the window owns the objects; once the window's children are destroyed, the
 * pointers must not be used.
 */
#pragma once

// Forward declarations are enough for pointers. Code that calls a widget's methods has to include
// that widget's header itself.
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

/**
 * @brief The main window's form, one member per widget under its object
 * name. setupUi builds it and binds the window's on_<name>_<signal> slots by name.
 */
class MainWindowForm
{
public:
    // The window's top layout, which stacks all rows.
    QVBoxLayout *verticalLayout_8 = nullptr;
    // Title bar.
    QHBoxLayout *horizontalLayout = nullptr;
    QWidget *widget_2 = nullptr;
    QVBoxLayout *verticalLayout_11 = nullptr;
    QLabel *labelIcon = nullptr;
    QLabel *labelTitle = nullptr;
    QPushButton *pushButtonMin = nullptr;
    QPushButton *pushButtonClose = nullptr;
    // Period settings and the help button.
    QWidget *widgetIssue = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *labelNumSeting = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QPushButton *pushButtonInstructions = nullptr;
    // Strip under the help button that holds labelInstructions.
    QWidget *widgetInstructions = nullptr;
    QHBoxLayout *horizontalLayout_11 = nullptr;
    QLabel *labelInstructions = nullptr;
    // The five main inputs.
    QWidget *widgetCondition = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QLabel *labelCount = nullptr;
    QLineEdit *lineEditCount = nullptr;
    QLabel *labelPeriods = nullptr;
    QLineEdit *lineEditPeriods = nullptr;
    QLabel *labelMinMultiple = nullptr;
    QLineEdit *lineEditMinMultiple = nullptr;
    QLabel *labelMaxMultiple = nullptr;
    QLineEdit *lineEditMaxMultiple = nullptr;
    QLabel *labelBonus = nullptr;
    QLineEdit *lineEditBonus = nullptr;
    // Yield conditions.
    QWidget *widgetConditionSelect = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLabel *labelCondition = nullptr;
    // Common parent of the three yield rows and the count and save buttons.
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout_7 = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QRadioButton *radioButtonAllYield = nullptr;
    QLineEdit *lineEditAllYield = nullptr;
    QLabel *labelPercent = nullptr;
    // Fills the rest of its row; the form gives it no text, as with labelFoward and labelGreater.
    QLabel *labelAllYield = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    QRadioButton *radioButtonFoward = nullptr;
    // Number of periods in the first segment; lineEditYield holds their rate and lineEditAfter the
    // rate for the periods after them.
    QLineEdit *lineEditFoward = nullptr;
    QLabel *labelYield = nullptr;
    QLineEdit *lineEditYield = nullptr;
    QLabel *labelPercent_2 = nullptr;
    QLabel *labelAfter = nullptr;
    QLineEdit *lineEditAfter = nullptr;
    QLabel *labelPercent_3 = nullptr;
    QLabel *labelFoward = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QRadioButton *radioButtonGreater = nullptr;
    QLineEdit *lineEditGreater = nullptr;
    QLabel *labelYuan = nullptr;
    QLabel *labelGreater = nullptr;
    QHBoxLayout *horizontalLayout_9 = nullptr;
    QPushButton *pushButtonCount = nullptr;
    QPushButton *pushButtonSave = nullptr;
    // The plan.
    QWidget *widgetProduce = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    QLabel *labelProduceTitle = nullptr;
    QFrame *frameRight = nullptr;
    // Shown in place of a plan; takes the height that the fixed rows leave.
    QWidget *widgetPrompt = nullptr;
    QVBoxLayout *verticalLayout_9 = nullptr;
    QWidget *widgetProIconAndText = nullptr;
    QVBoxLayout *verticalLayout_10 = nullptr;
    QLabel *labelPromptIcon = nullptr;
    QLabel *labelPrompt = nullptr;

    // Run once, before any member is read.
    void setupUi(QDialog *MainWindow);
    // Needs the widgets from setupUi; may be repeated to refresh the texts.
    void retranslateUi(QDialog *MainWindow);
};
