#pragma once

/**
 * @brief What the Flash video panel's logic asks of its panel when the
 * room's Flash choice arrives. The panel (CFlashWinVideoWidget) implements
 * it; the logic holds no widgets.
 */
class IFlashVideoView
{
public:
    virtual ~IFlashVideoView() = default;
    /** @brief The empty state of the user's role. */
    virtual void ShowNoFlashUI() = 0;
    /** @brief Checks the chosen package and plays it, or downloads it first. */
    virtual void InitLoadNativeFlash() = 0;
};

/**
 * @brief What the Flash choice dialog's logic asks of its dialog when the
 * room-list server answered a choice.
 */
class IFlashVideoSetView
{
public:
    virtual ~IFlashVideoSetView() = default;
    /** @brief Hands the accepted pair to the room window and closes the dialog accepted. */
    virtual void ApplyFlash(int lotteryId, int flashId) = 0;
    /** @brief Ends the wait animation. */
    virtual void HideWait() = 0;
};
