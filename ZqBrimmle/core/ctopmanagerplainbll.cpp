/*
 * Compares the old and new choice by planid and returns the deletions followed by the additions.
 */
#include "ctopmanagerplainbll.h"

#include <QSet>

namespace {

QSet<quint32> Ids(const CTopManagerPlainBll::AppList &list)
{
    QSet<quint32> ids;
    for (const BMQ_RecommendPlanInfo_PRO &plan : list)
        ids.insert(plan.planid());
    return ids;
}

void AppendMissing(const CTopManagerPlainBll::AppList &from, const QSet<quint32> &others, e_MsgOper_PRO op,
                   CTopManagerPlainBll::AppList &out)
{
    for (const BMQ_RecommendPlanInfo_PRO &plan : from) {
        if (others.contains(plan.planid()))
            continue;
        out.append(plan);
        // Marks the appended copy, so the stored lists keep their own optype.
        out.last().set_optype(op);
    }
}

} // namespace

CTopManagerPlainBll::AppList CTopManagerPlainBll::GetChangedList() const
{
    AppList changes;
    // Old 1, 2 and new 2, 3 give a deletion of 1, then an addition of 3; 2 is left out even if its
    // other fields differ.
    AppendMissing(m_old, Ids(m_new), E_DEL_PRO, changes);
    AppendMissing(m_new, Ids(m_old), E_ADD_PRO, changes);
    return changes;
}
