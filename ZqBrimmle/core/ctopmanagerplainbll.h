#pragma once

#include "publicmsg.pro.pb.h"

#include <QList>
#include <QMap>

/**
 * @brief The application manager's bookkeeping: the applications not chosen
 * when it opened, the choice at opening (old list) and at closing (new
 * list), and the difference the room-list server is sent.
 */
class CTopManagerPlainBll
{
public:
    using AppMap = QMap<unsigned int, BMQ_RecommendPlanInfo_PRO>;
    using AppList = QList<BMQ_RecommendPlanInfo_PRO>;

    void SetUnselectedApps(const AppMap &apps) { m_unselected = apps; }
    AppMap GetUnselectedApps() const { return m_unselected; }
    void SetOldSelectedList(const AppList &list) { m_old = list; }
    void SetNewSelectedList(const AppList &list) { m_new = list; }

    /**
     * @brief The old records missing from the new list, in old-list order,
     * each with optype E_DEL_PRO; then the new records missing from the old
     * list, in new-list order, each with optype E_ADD_PRO. Other fields are
     * the records' own.
     */
    AppList GetChangedList() const;

private:
    AppMap m_unselected;
    AppList m_old;
    AppList m_new;
};
