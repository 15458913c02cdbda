#pragma once

class TN_GetRoomRecommendListResp_PRO_MSG;

/** @brief What the recommendation logic (module 4) asks of its panel. */
class IRecommendPlainView
{
public:
    virtual ~IRecommendPlainView() = default;
    /** @brief One page of the VIP list; @p lastPage ends the loading state. */
    virtual void ShowVipRecommendList(const TN_GetRoomRecommendListResp_PRO_MSG &list, bool lastPage) = 0;
    /** @brief The catalogue of plans changed: an open centre dialog of plans shows it again. */
    virtual void RefreshAppCenterDlg() = 0;
    /** @brief The catalogue of plans is complete: an active application manager takes it. */
    virtual void RefreshManagerPlainDlg() = 0;
};
