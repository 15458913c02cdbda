#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

/** @brief The prompt's form: one member per widget under its object name; every text is set at run time. */
class PromptDialogForm
{
public:
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *labelTitle = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QWidget *widgetNoticeDialog = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *pagePrompt = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *labelContext = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *labelContext_1 = nullptr;
    QLabel *labelContext_2 = nullptr;
    QLabel *labelContext_3 = nullptr;
    QWidget *pageMessage = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *labelContentIcon = nullptr;
    QLabel *labelContent = nullptr;
    QWidget *widgetBottom = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *pushButtonCloseNotice_2 = nullptr;

    void setupUi(QDialog *PromptDialog);
};
