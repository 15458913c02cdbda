#pragma once

/**
 * @brief The feature modules of ZqBrimle. Every handle keeps one slot per
 * number from 0 to 20; 5 and 20 have no module.
 */
enum _FUNCTION_MODULE_ID_ : int
{
    E_MODULE_NONE = 0, ///< an answer whose request is unknown: handled as module 1
    E_MODULE_BRIMLE = 1,
    E_MODULE_MAINWINDOW = 2,
    E_MODULE_PLANCENTER = 3,
    E_MODULE_RECOMMENDPLAN = 4,
    E_MODULE_ROOMCHAT = 6,
    E_MODULE_FLASHVIDEO = 7,
    E_MODULE_FLASHVIDEOSET = 8,
    E_MODULE_ROOMUSERS = 9,
    E_MODULE_MANAGERTEAM = 10,
    E_MODULE_MODROOMINFO = 11,
    E_MODULE_CHANGEROOMPIC = 12,
    E_MODULE_MANAGERLIMITS = 13,
    E_MODULE_ADDROOMUSER = 14,
    E_MODULE_SETROOMINFO = 15,
    E_MODULE_TIPSAIRING = 16,
    E_MODULE_PERSONALMSG = 17,
    E_MODULE_ROOMPUBTALK = 18,
    E_MODULE_MAGICFACE = 19,
};

/** @brief Number of module slots of every handle (numbers 0 to 20). */
constexpr int kModuleSlotCount = 21;

/** @brief True for a number that has a slot. */
constexpr bool IsModuleSlot(long long module)
{
    return module >= 0 && module < kModuleSlotCount;
}
