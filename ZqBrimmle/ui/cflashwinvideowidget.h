#pragma once

#include "cbasewidget.h"

#include "core/cfunctionmodule.h"
#include "core/iflashvideoview.h"

#include <QPointer>

class CFlashFwonLaodUI;
class CFlashWinVideoBll;
class CMyFalshWidget;
class CMyLabelType;
class IPromptRunner;
class QPushButton;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room's draw video panel: it learns the room's Flash choice from
 * the room-list server, has the chosen package checked and, when files are
 * missing, downloaded behind an overlay, then starts the player with its
 * start command. Without a choice it shows an empty state: privileged roles
 * get a button to the choice dialog, members a link to chat with the host.
 * Video is not played on Linux: the player is the Flash control's stand-in.
 */
class CFlashWinVideoWidget : public CBaseWidget, public IFlashVideoView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 593;
    static constexpr int kHeight = 377;
    static constexpr const char *kLoadPicture = ":/image/FlashWinVideoWidgetImage/load.png";
    static constexpr const char *kMemberLoadPicture = ":/image/FlashWinVideoWidgetImage/loadI.png";
    static constexpr const char *kFoldedPicture = ":/image/FlashWinVideoWidgetImage/left.png";
    static constexpr const char *kUnfoldedPicture = ":/image/FlashWinVideoWidgetImage/right.png";

    /**
     * @param mainWindow the room window (the choice it loads, the chat with the host; may be null)
     * @param routers the handles module 7 registers with; empty: the process's room-list handle
     */
    CFlashWinVideoWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, ZqBrimle::MainWindow *mainWindow,
                         QWidget *parent = nullptr,
                         const QList<CModuleRouter *> &routers = QList<CModuleRouter *>());
    ~CFlashWinVideoWidget() override;

    /** @brief Records (@p lottery, @p flash) and loads it (the choice dialog's or the room's notice). */
    void LoadRoomFlash(int lottery, int flash);
    /** @brief After a role change or a hand-over: the set buttons by role, or the empty state. */
    void RefreshCurFlash();
    /** @brief The player's log switch for its next start. */
    void SetFlashLogEnabled(bool enabled);

    void InitLoadNativeFlash() override;
    void ShowNoFlashUI() override;
    /** @brief Starts the recorded choice's movie, without checking its package. */
    void PlayCurFlash();

    CFlashWinVideoBll *GetBll() const { return m_pBllChild; }
    CMyFalshWidget *FlashHost() const { return m_flash; }
    CFlashFwonLaodUI *Overlay() const { return m_overlay; }
    /** @brief The picture the empty state shows. */
    QString EmptyPicture() const { return m_emptyPicture; }
    bool IsFolded() const { return m_folded; }
    /** @brief The arrow's picture. */
    QString ArrowPicture() const { return m_arrowPicture; }

public slots:
    void ShowFlashSetDlg();
    void SetFlashSetBtn();
    void LoadCurDownLoadFlash();
    void CurDownLoadFlashError();
    void LoadOldFlash();
    void ConnectHostLab();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitAllVariable(const QList<CModuleRouter *> &routers);
    void InitBaseUI();
    void SetEmptyPicture(const char *path);
    void SetSetButtonsVisible(bool visible);
    void SetArrowPicture(const char *path);

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    ZqBrimle::MainWindow *m_mainWindow;
    CFlashWinVideoBll *m_pBllChild = nullptr;
    CMyFalshWidget *m_flash = nullptr;
    CFlashFwonLaodUI *m_overlay = nullptr;
    CMyLabelType *m_labCallHost = nullptr;
    QWidget *m_wid = nullptr;
    QWidget *m_flashWid = nullptr;
    QPushButton *m_btnLaodFlash = nullptr;
    QPushButton *m_btnSetFlash = nullptr;
    QPushButton *m_btnSetBtn = nullptr;
    bool m_folded = false;
    QString m_emptyPicture;
    QString m_arrowPicture;
};
