#pragma once

#include "applyxmlparser.h"
#include "cfunctionmodule.h"

#include "BrimleListMsg.pro.pb.h"

#include <QMap>
#include <QTimer>

class IRecommendPlainView;
class ZqRoomBaseInfo;

/** @brief Timing of the recommendation logic; tests shorten it. */
struct RecommendPlainTimings
{
    FunctionModuleTimings queue{100, 1};
    int reloadMs = 500;     ///< from the plan manager's exit to the reload
    int notifyPauseMs = 10; ///< between the catalogue notice and the VIP-list notice
};

/**
 * @brief The logic of the VIP recommendation panel and feature module 4: the
 * room's catalogue of plans, data pages and tools (from "apply.xml" and the
 * room-list server's answer 4105), the VIP list (answer 4107) handed to the
 * panel, and the notices that make every member reload (BMQ 82, notice
 * 65618).
 *
 * Lists come in pages: a page is the last when its entries and the count
 * sent before it reach the total, so a wrong total cannot keep the panel
 * waiting. A catalogue reload collects the pages from the one with "sent" 0
 * and compares at the last one, so plans of earlier pages survive.
 *
 * Messages are queued (any thread) and handled on the GUI thread. Holds no
 * widgets: the panel is an IRecommendPlainView.
 */
class CRecommendPlainBll : public CFunctionModule
{
    Q_OBJECT

public:
    using PlanMap = QMap<unsigned long, BMQ_RecommendPlanInfo_PRO>;

    static constexpr int kResultEmpty = 24; ///< E_OPER_GETRESULT_ISNULL_PRO: an empty list
    static constexpr int kFirstToolId = 20;
    static constexpr int kTypePlan = 0;
    static constexpr int kTypeData = 1;
    static constexpr int kTypeTool = 2;

    /**
     * @param view the panel (not owned; may be null: every call into it is skipped)
     * @param routers the room-list and Brimle handles (null entries skipped)
     */
    CRecommendPlainBll(ZqRoomBaseInfo &info, IRecommendPlainView *view, const QList<CModuleRouter *> &routers,
                       const RecommendPlainTimings &timings = RecommendPlainTimings(),
                       QObject *parent = nullptr);
    ~CRecommendPlainBll() override;

    /** @brief "apply.xml" of the program folder into the stored content. */
    void ReadApplyXml();
    /** @brief The "release" section as tools 20, 21, ... */
    void InitReleaseApps();
    /** @brief The "lottery" section as data entries by file id. */
    void InitLotteryApps();

    PlanMap GetAppMapByType(int kind) const;
    void GetAllAppMap(PlanMap &plans) const { plans = m_all; }
    /** @brief The file name of a data (1) or tool (2) entry; empty otherwise. */
    void GetAppUrl(int kind, unsigned long id, QString &url) const;
    /** @brief Asks the main client to open a chat with the room's host. */
    void SendMsgToRoomhost();
    /** @brief The reload after the plan manager, reloadMs from now. */
    void StartGetPlanTimer();
    /** @brief TN 11: the VIP list again. */
    void SendGetVipRecommendMsg();

    void AddAllMapData(const BMQ_RecommendPlanInfo_PRO &plan);
    void DeleteAllMapData(int kind, unsigned long id);
    bool MergeNewApps();
    bool RemoveDeletedApps();

    bool Reloading() const { return m_reload; }
    /** @brief Forgets the panel (it is going). */
    void DetachView() { m_view = nullptr; }

public slots:
    /** @brief TN 9, BMQ 82 with type 1, then notifyPauseMs later BMQ 82 with type 0. */
    void SendGetPlanMsg();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "RecvRecommendMsg recv invalid Msg id "; }

private:
    void HandleGetAllApplicatioResp(const QByteArray &message);
    void HandleSetVipRecommendAppMsg(const QByteArray &message);
    void HandleGetVipRecommendMsg(const QByteArray &message);
    void HandleBrimleSetVipRecommendNotify(const QByteArray &message);
    void HandleSetVipRecommendNotify(const QByteArray &message);
    bool OwnRoom(quint32 roomId) const;
    BMQ_RecommendPlanInfo_PRO FromApplyEntry(const QStringList &entry, unsigned long id, int type) const;

    ZqRoomBaseInfo &m_info;
    IRecommendPlainView *m_view;
    const RecommendPlainTimings m_timings;
    PlanMap m_plans;
    PlanMap m_data;
    PlanMap m_tools;
    PlanMap m_fresh;
    PlanMap m_all;
    bool m_reload = false;
    ApplyXmlParser m_applyReader;
    ApplyXmlParser::AppMap m_applyContent;
    QTimer m_reloadTimer;
    QTimer m_pauseTimer;
};
