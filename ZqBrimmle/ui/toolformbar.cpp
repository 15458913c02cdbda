#include "toolformbar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

namespace ToolFormBar {

QSpacerItem *Expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton *AddTitleBar(QWidget &dialog, QBoxLayout &layout, const QString &title, const QString &titleName)
{
    auto *top = new QWidget(&dialog);
    top->setObjectName(QStringLiteral("HlayoutTopWid"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setFixedHeight(38);
    top->setContentsMargins(15, 0, 0, 0);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("horizontalLayout"));
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(title, top);
    label->setObjectName(titleName);
    topLayout->addWidget(label);
    topLayout->addItem(Expanding());
    auto *exit = new QPushButton(top);
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setFixedSize(35, 38);
    topLayout->addWidget(exit);
    layout.addWidget(top);
    return exit;
}

} // namespace ToolFormBar
