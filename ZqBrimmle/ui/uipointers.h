#pragma once

class CMagicFaceWidget;
class CRecommendPlainWidget;
class CRoomChatWidget;
class CZqBrimle;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief Where the room client's parts reach the windows: the main room
 * window, its room chat and magic faces (filled by
 * MainWindow::RegisterUiPointers), and the outer window. Every user tests
 * the pointer it needs and does nothing when it is null.
 */
struct UiPointers
{
    ZqBrimle::MainWindow *pMainWindow = nullptr;
    CRoomChatWidget *pRoomChatWidget = nullptr;
    CMagicFaceWidget *pMagicFaceWidget = nullptr;
    CZqBrimle *pZqBrimle = nullptr;
    /** @brief The plan centre; it registers itself while it lives. */
    CRecommendPlainWidget *pRecommendPlainWidget = nullptr;
};

extern UiPointers g_UiPointers;
