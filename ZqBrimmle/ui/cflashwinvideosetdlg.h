#pragma once

#include "cbasedlg.h"

#include "core/cfunctionmodule.h"
#include "core/iflashvideoview.h"

#include <QMap>

class CFlashWinVideoSetBll;
class QLabel;
class QMovie;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief "开奖视频设置": the host chooses the room's lottery kind and video
 * theme with a preview; OK asks the room-list server and, once it accepts,
 * tells the room and loads the choice in the room window, then closes
 * Accepted. A refused choice keeps the dialog open with its selection.
 */
class CFlashWinVideoSetDlg : public CBaseDlg, public IFlashVideoSetView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 635;
    static constexpr int kHeight = 470;
    static constexpr const char *kWaitMovie = ":/image/bottomplainmanagerdlg/wait32.gif";

    /**
     * @param mainWindow the room window that loads an accepted choice (may be null)
     * @param routers the handles module 8 registers with; empty: both room handles of the process
     */
    CFlashWinVideoSetDlg(ZqRoomBaseInfo &info, ZqBrimle::MainWindow *mainWindow, QWidget *parent = nullptr,
                         const QList<CModuleRouter *> &routers = QList<CModuleRouter *>());
    ~CFlashWinVideoSetDlg() override;

    /** @brief Ends the wait and previews the pair; the selection stays. */
    void InitFlash(int lotteryId, int flashId);
    void GetSelFlash(int &lotteryId, int &flashId) const;
    void ApplyFlash(int lotteryId, int flashId) override;
    void ShowWait();
    void HideWait() override;

    CFlashWinVideoSetBll *GetBll() const { return m_pBllChild; }
    /** @brief The file the preview plays, empty while none does. */
    QString PreviewFile() const;
    bool IsWaiting() const;

public slots:
    void CloseUI();
    void RbIClicked();
    void RbIIClicked();
    void RbIIIClicked();
    void RbVClicked();
    void Rb1Clicked();
    void Rb2Clicked();
    void Rb3Clicked();
    void Rb4Clicked();
    void GotoInteractivePage();
    void BtnOkClicked();
    void BtnReturnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitAllVariable(const QList<CModuleRouter *> &routers);
    void InitBaseUIDate();
    void SelectTheme(int flashId);
    void SelectLottery(int themeFlashId, const QString &lotteryName);
    void ShowPreview(const QString &path);

    ZqRoomBaseInfo &m_info;
    ZqBrimle::MainWindow *m_mainWindow;
    CFlashWinVideoSetBll *m_pBllChild = nullptr;
    QMovie *m_preview = nullptr;
    QMovie *m_waitMovie = nullptr;
    QLabel *m_waitLabel = nullptr;
    int m_lotteryId = 0;
    int m_flashId = 0;
    QMap<int, QRadioButton *> m_lotteryButtons;
    QMap<int, QRadioButton *> m_themeButtons;

    QStackedWidget *m_stacked = nullptr;
    QLabel *m_labFlashPic = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnInteractive = nullptr;
    QPushButton *m_btnCancle = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnSelFlash = nullptr;
    QPushButton *m_btnReturn = nullptr;
    QRadioButton *m_rbI = nullptr;
    QRadioButton *m_rbII = nullptr;
    QRadioButton *m_rbIII = nullptr;
    QRadioButton *m_rbV = nullptr;
    QRadioButton *m_rb1 = nullptr;
    QRadioButton *m_rb2 = nullptr;
    QRadioButton *m_rb3 = nullptr;
    QRadioButton *m_rb4 = nullptr;
};
