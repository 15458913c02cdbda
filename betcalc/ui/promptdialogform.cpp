#include "promptdialogform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

void PromptDialogForm::setupUi(QDialog *PromptDialog)
{
    PromptDialog->setObjectName(QStringLiteral("PromptDialog"));
    PromptDialog->resize(349, 175);
    PromptDialog->setWindowTitle(QCoreApplication::translate("PromptDialog", "Form"));

    verticalLayout_2 = Named(new QVBoxLayout(PromptDialog), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    // Title row.
    horizontalLayout = Named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setContentsMargins(13, 0, 0, 0);
    labelTitle = Named(new QLabel(PromptDialog), "labelTitle");
    labelTitle->setFixedHeight(32);
    horizontalLayout->addWidget(labelTitle);
    horizontalLayout->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonClose = Named(new QPushButton(PromptDialog), "pushButtonClose");
    pushButtonClose->setFixedSize(31, 32);
    horizontalLayout->addWidget(pushButtonClose, 0, Qt::AlignTop);
    verticalLayout_2->addLayout(horizontalLayout);

    // Body: the four-line prompt page and the one-line message page.
    widgetNoticeDialog = Named(new QWidget(PromptDialog), "widgetNoticeDialog");
    verticalLayout_4 = Named(new QVBoxLayout(widgetNoticeDialog), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    stackedWidget = Named(new QStackedWidget(widgetNoticeDialog), "stackedWidget");

    pagePrompt = Named(new QWidget(), "pagePrompt");
    horizontalLayout_3 = Named(new QHBoxLayout(pagePrompt), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3 = Named(new QVBoxLayout(), "verticalLayout_3");
    verticalLayout_3->setContentsMargins(21, 12, 0, 0);
    labelContext = Named(new QLabel(pagePrompt), "labelContext");
    labelContext->setFixedHeight(25);
    verticalLayout_3->addWidget(labelContext);
    verticalLayout = Named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(0, 4, 0, 0);
    for (QLabel **line : {&labelContext_1, &labelContext_2, &labelContext_3}) {
        *line = new QLabel(pagePrompt);
        (*line)->setFixedHeight(14);
        verticalLayout->addWidget(*line);
    }
    labelContext_1->setObjectName(QStringLiteral("labelContext_1"));
    labelContext_2->setObjectName(QStringLiteral("labelContext_2"));
    labelContext_3->setObjectName(QStringLiteral("labelContext_3"));
    verticalLayout_3->addLayout(verticalLayout);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_3->addLayout(verticalLayout_3);
    stackedWidget->addWidget(pagePrompt);

    pageMessage = Named(new QWidget(), "pageMessage");
    horizontalLayout_4 = Named(new QHBoxLayout(pageMessage), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(10);
    horizontalLayout_4->setContentsMargins(41, 0, 0, 0);
    labelContentIcon = Named(new QLabel(pageMessage), "labelContentIcon");
    labelContentIcon->setFixedSize(41, 41);
    horizontalLayout_4->addWidget(labelContentIcon);
    labelContent = Named(new QLabel(pageMessage), "labelContent");
    horizontalLayout_4->addWidget(labelContent);
    horizontalLayout_4->addStretch();
    stackedWidget->addWidget(pageMessage);

    verticalLayout_4->addWidget(stackedWidget);
    verticalLayout_2->addWidget(widgetNoticeDialog);

    // Bottom row with the confirm button.
    widgetBottom = Named(new QWidget(PromptDialog), "widgetBottom");
    widgetBottom->setFixedHeight(40);
    horizontalLayout_2 = Named(new QHBoxLayout(widgetBottom), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 10, 0);
    horizontalLayout_2->addItem(new QSpacerItem(394, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonCloseNotice_2 = Named(new QPushButton(widgetBottom), "pushButtonCloseNotice_2");
    pushButtonCloseNotice_2->setFixedSize(70, 27);
    horizontalLayout_2->addWidget(pushButtonCloseNotice_2);
    verticalLayout_2->addWidget(widgetBottom);

    stackedWidget->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(PromptDialog);
}
