#include "conditionselect.h"

#include "resultshowarea.h"

#include "filterengine.h"

#include <QLabel>
#include <QVBoxLayout>

ConditionSelect::ConditionSelect(FilterEngine &eng, QWidget *parent) : QWidget(parent), engine(eng)
{
    setObjectName(QStringLiteral("ConditionSelect"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ConditionSelect{background:#ffffff;}"
                                 "#labConditionNote{font:12px \"微软雅黑\";color:#a0a3a5;}"));
    auto *layout = new QVBoxLayout(this);
    note = new QLabel(QStringLiteral("过滤条件面板即将推出"), this);
    note->setObjectName(QStringLiteral("labConditionNote"));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

void ConditionSelect::SetPartners(SelectNumberTool *dlg, ResultShowArea *area)
{
    dialog = dlg;
    resultArea = area;
}

void ConditionSelect::SetLotteryPage(int play)
{
    lotteryPage = play;
}

void ConditionSelect::ResetConditionControls(INDEX_TYPE kind)
{
    checkedKinds.remove(kind);
}

void ConditionSelect::SetKindEntry(INDEX_TYPE kind, const QString &entry)
{
    checkedKinds.insert(kind);
    engine.AddCondition(kind, entry);
    if (resultArea)
        resultArea->UpdateCondition(kind, engine.GetConditionText(kind));
}
