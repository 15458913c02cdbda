/*
 * Gives dialogs a common frame, title row and button bar. The two Add functions append to the
 * caller's layout, so the order of calls is the order on screen, and hand back the widgets they
 * create; texts and click connections are left to the caller.
 */
#include "dialogframe.h"

#include "WidgetKit/basedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

void PaintInsetFrame(QWidget *dialog, const QColor &colour)
{
    // A widget can be painted only during its paint event, so this has to be called from the
    // dialog's paintEvent.
    QPainter painter(dialog);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::transparent, 2));
    painter.setBrush(colour);
    const int inset = BaseDialog::kShadowWidth;
    // With an inset of 6, a 412 x 212 dialog gets a 399 x 199 rectangle at (6, 6).
    painter.drawRoundedRect(
        QRect(inset, inset, dialog->width() - 2 * inset - 1, dialog->height() - 2 * inset - 1), 4, 4);
}

// Both output pointers are written without a check and must not be null. The widgets are children
// of the dialog, which deletes them.
void AddTitleRow(QWidget *dialog, QBoxLayout *outer, const char *titleName, QLabel **title,
                 QPushButton **close)
{
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(10, 0, 0, 0);
    *title = new QLabel(dialog);
    (*title)->setObjectName(QLatin1String(titleName));
    (*title)->setFixedHeight(30);
    *close = new QPushButton(dialog);
    (*close)->setObjectName(QStringLiteral("pushButtonClose"));
    (*close)->setFixedSize(31, 32);
    (*close)->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(*title);
    titleRow->addStretch();
    titleRow->addWidget(*close, 0, Qt::AlignTop);
    outer->addLayout(titleRow);
}

void AddConfirmCancelBar(QWidget *dialog, QBoxLayout *outer, QPushButton **confirm, QPushButton **cancel)
{
    auto *bottom = new QWidget(dialog);
    bottom->setObjectName(QStringLiteral("widgetBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setFixedHeight(40);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 10, 0);
    *confirm = new QPushButton(bottom);
    (*confirm)->setObjectName(QStringLiteral("pushButtonConfirm"));
    (*confirm)->setFixedSize(68, 25);
    *cancel = new QPushButton(bottom);
    (*cancel)->setObjectName(QStringLiteral("pushButtonCancel"));
    (*cancel)->setFixedSize(68, 25);
    bottomLayout->addStretch();
    bottomLayout->addWidget(*confirm);
    bottomLayout->addWidget(*cancel);
    outer->addWidget(bottom);
}
