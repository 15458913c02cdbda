#pragma once

#include "cbasewidget.h"

#include "core/crecommendplainbll.h"
#include "core/irecommendplainview.h"

#include <QList>
#include <QMap>
#include <QPointer>

class CMyLabelType;
class CPlanCenterAppDlg;
class CTopManagerPlainDlg;
class CVipRecommendAppWidget;
class IPromptRunner;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMovie;
class QProcess;
class QPushButton;
class ZqRoomBaseInfo;

/**
 * @brief The room's plan centre, the left column titled "VIP群推荐": up to
 * nine tiles of the room's VIP list, the buttons that open the catalogue of
 * plans, data pages and tools in the application centre, the host's entry to
 * the application manager, and, while the list is empty, "联系群主" for
 * members and the host's add row.
 *
 * The panel owns the programs its tiles start: they run as its child
 * processes and are ended, within a bound, when it goes. Registered in
 * g_UiPointers while it lives.
 */
class CRecommendPlainWidget : public CBaseWidget, public IRecommendPlainView
{
    Q_OBJECT

public:
    using PlanMap = CRecommendPlainBll::PlanMap;

    static constexpr int kWidth = 250;
    static constexpr int kHeight = 495;
    static constexpr int kMaxVipTiles = 9;
    static constexpr int kProcessStopMs = 1000; ///< time a started program gets to end, then it is killed
    static constexpr int kCentreLift = 45;      ///< the centre dialog stands this far above the window's foot
    static constexpr int kCentreMinX = 50;

    CRecommendPlainWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                          const RecommendPlainTimings &timings = RecommendPlainTimings());
    ~CRecommendPlainWidget() override;

    // ---- IRecommendPlainView ----
    void ShowVipRecommendList(const TN_GetRoomRecommendListResp_PRO_MSG &list, bool lastPage) override;
    void RefreshAppCenterDlg() override;
    void RefreshManagerPlainDlg() override;

    /** @brief The application manager's new list, shown in full. */
    void SetVipRecommendList(const QList<BMQ_RecommendPlanInfo_PRO> &list);
    QList<BMQ_RecommendPlanInfo_PRO> GetVipRecommendList() const { return m_vipList; }
    QMap<unsigned long, CVipRecommendAppWidget *> GetVipAppWidgetMap() const { return m_tiles; }
    void RefreshVipList();
    void ClearVipList();
    void ShowAppCenterDlg(int kind, const QString &title);
    void ShowManagerPlainDlg();
    void ShowHostSetButton(bool host);
    QString GetAppUrl(int kind, int id) const;
    void GetAllAppMap(PlanMap &plans) const;
    void StartGetPlanTimer();

    /**
     * @brief Starts @p path with @p args as a child of the panel (no shell);
     * false when it could not start.
     */
    bool StartChildProcess(const QString &path, const QStringList &args);
    /** @brief Where the centre dialog of @p size goes for the window rectangle @p window (panel coordinates).
     */
    QPoint CentreDlgPosition(const QRect &window, const QSize &size) const;

    ZqRoomBaseInfo &RoomInfo() const { return m_info; }
    IPromptRunner &Prompts() const { return m_prompts; }
    CRecommendPlainBll *Bll() const { return m_bll; }
    CPlanCenterAppDlg *CentreDlg() const;
    int CentreKind() const { return m_centreKind; }
    CTopManagerPlainDlg *ManagerDlg() const;
    QListWidget *VipList() const { return m_list; }
    QMap<unsigned long, QListWidgetItem *> RowMap() const { return m_rows; }
    QLabel *LoadingLabel() const { return m_loading; }
    QWidget *MemberBack() const { return m_back; }
    QWidget *HostBack() const { return m_hostBack; }
    CMyLabelType *ConnectLabel() const { return m_labelConnect; }
    QPushButton *SetButton() const { return m_btnSet; }
    QPushButton *HostAddButton() const { return m_btnHostAdd; }
    QPushButton *PlanButton() const { return m_btnPlan; }
    QPushButton *DataButton() const { return m_btnData; }
    QPushButton *AppButton() const { return m_btnApp; }
    QList<QProcess *> ChildProcesses() const;

public slots:
    void ApplistDlgClose();
    void OnBtnAdd();
    void ClosManagerPlainDlg();
    void SendChatMsgToRoomManage();
    void OnBtnShowPlan();
    void OnBtnShowData();
    void OnBtnShowApp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void InitAllVariable(const RecommendPlainTimings &timings);
    void InitUI();
    /** Empties the tile map; tiles not shown in a row go now, the others with their rows. */
    void DropTileMap();
    bool IsRowWidget(const QWidget *tile) const;
    /** A tile of the VIP list, unless its plan id is there already or the list is full. */
    void AddVipTile(const BMQ_RecommendPlanInfo_PRO &plan, int limit);
    void EndChildProcesses();
    void TruncatePlanFile();

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    CRecommendPlainBll *m_bll = nullptr;
    QPointer<CTopManagerPlainDlg> m_manager;
    QPointer<CPlanCenterAppDlg> m_centre;
    int m_centreKind = -1;
    QMap<unsigned long, CVipRecommendAppWidget *> m_tiles;
    QList<BMQ_RecommendPlanInfo_PRO> m_vipList;
    QMap<unsigned long, QListWidgetItem *> m_rows;

    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnSet = nullptr;
    QListWidget *m_list = nullptr;
    QFrame *m_line = nullptr;
    QPushButton *m_btnPlan = nullptr;
    QPushButton *m_btnData = nullptr;
    QPushButton *m_btnApp = nullptr;
    QWidget *m_back = nullptr;
    QLabel *m_labIcon = nullptr;
    CMyLabelType *m_labelConnect = nullptr;
    QLabel *m_labContent = nullptr;
    QWidget *m_hostBack = nullptr;
    QLabel *m_labelHost = nullptr;
    QPushButton *m_btnHostAdd = nullptr;
    QLabel *m_loading = nullptr;
    QMovie *m_movie = nullptr;
};
