#pragma once

#include "cbasedlg.h"
#include "recommendplanmeta.h"

#include <QMap>
#include <QPointer>

#include <memory>

class CRecommendPlainWidget;
class CSelectedAppWidget;
class CTopManagerPlainBll;
class CVipRecommendAppWidget;
class FtpFileDownLoad;
class IPromptRunner;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/**
 * @brief The host's application manager: every application the room may
 * recommend and has not chosen, in three sections (plans, data pages, other
 * applications), over the row of the nine chosen places. A tool missing from
 * the program folder is fetched from the update server before it joins the
 * row. Nothing reaches the server while the dialog is open; closing it sends
 * the room-list server the change list (request 10) and hands the new choice
 * to the recommendation panel, which deletes the dialog on
 * ManagerPlainDlgClosed.
 *
 * The package downloader belongs to the dialog and is joined when it goes.
 */
class CTopManagerPlainDlg : public CBaseDlg
{
    Q_OBJECT

public:
    using PlanMap = QMap<unsigned long, BMQ_RecommendPlanInfo_PRO>;

    static constexpr int kWidth = 780;
    static constexpr int kHeight = 585;
    static constexpr int kMaxSelected = 9;
    static constexpr int kModule = 4;
    static constexpr const char *kPromptTitle = "提示！";
    static constexpr const char *kFullText = "您推荐的应用已满九个,请删掉部分已\n推荐的应用后再添加。";
    static constexpr const char *kDeleteText = "您确定要删除该应用吗？";
    static constexpr const char *kFailedText = "应用下载失败！";
    static constexpr const char *kCloseText = "您有应用未下载完成是否确认关闭窗口！";

    explicit CTopManagerPlainDlg(CRecommendPlainWidget *owner, QWidget *parent = nullptr);
    ~CTopManagerPlainDlg() override;

    /** @brief Tiles for the plan applications of @p plans that are neither chosen nor listed yet. */
    void ShowNewCreatePlan(const PlanMap &plans);
    /** @brief Takes chosen plans missing from @p plans out of the row, without a prompt. */
    void RemoveDeletedPlans(const PlanMap &plans);

    // What the tests and the demo look at.
    QListWidget *PlanList() const { return m_planList; }
    QListWidget *DataList() const { return m_dataList; }
    QListWidget *OtherList() const { return m_otherList; }
    QListWidget *ChosenList() const { return m_bottomList; }
    QLabel *PlanLabel() const { return m_planLabel; }
    QLabel *DataLabel() const { return m_dataLabel; }
    QLabel *OtherLabel() const { return m_otherLabel; }
    QListWidgetItem *PlanPlaceholder() const { return m_planPlaceholder; }
    QPushButton *CloseButton() const { return m_btnClose; }
    QPushButton *MinButton() const { return m_btnMin; }
    /** @brief The places of the chosen row, left to right (chosen ones, then empty ones). */
    QList<CSelectedAppWidget *> RowTiles() const;
    /**
     * @brief The available tiles of section @p type (0, 1, other) in list order. Only those in or near the
     * section's view stand in its list; the others wait without parent until they come into view.
     */
    QList<CVipRecommendAppWidget *> SectionTiles(int type) const;
    int SelectedCount() const { return m_selectedCount; }
    int PendingDownloads() const { return m_pendingDownloads; }
    FtpFileDownLoad *DownLoader() const { return m_download.get(); }

signals:
    void ManagerPlainDlgClosed();

public slots:
    void OnbtnClosTopManagerPlainDlg();
    void OnbtnMinTopManagerPlainDlg();
    void AddApplication(BMQ_RecommendPlanInfo_PRO plan);
    void DeleteApplication(BMQ_RecommendPlanInfo_PRO plan);
    void FtpDownLoadDataTransferProgressSlot(int fileId, qint64 done, qint64 total);
    void FtpDownLoadFinishSlot(int fileId, bool ok);
    void SetDownLoadCount();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using TileMap = QMap<int, CVipRecommendAppWidget *>;

    void BuildForm();
    void InitAllVariable();
    void InitUI();
    void InitSelectedApplication();
    void InitAllUnaddApplication();
    void InitPlanAppList();
    void InitUnselectedSections();
    void AddAppSection(QLabel *title, QListWidget *list, const TileMap &tiles);
    void AddUseableApp(QListWidget *list);
    void AddApplicationModule(const TileMap &tiles);
    /** Appends the item of application @p planId to section @p list. */
    QListWidgetItem *AppendSectionItem(QListWidget *list, int planId);
    /** Puts @p tile with its picture into @p list as the widget of @p item. */
    void PlaceTile(QListWidget *list, QListWidgetItem *item, CVipRecommendAppWidget *tile);
    /** Gives the items of section @p list in or near its view their tiles. */
    void PlaceTilesInView(QListWidget *list);
    void ShowSelectedApps();
    void ClearChosenRow();
    void UpdateAppCount(int type);
    void AddApplicationgToSelectedList(const BMQ_RecommendPlanInfo_PRO &plan);
    void RemovePlanAppFromList(int planId);
    void RemoveDataAppFromList(int planId);
    void RemoveOtherAppFromList(int planId);
    void RemoveAppFromList(int planId, TileMap &tiles, int type);
    void UpdateUnselectedAppList(const BMQ_RecommendPlanInfo_PRO &plan);
    void DeleteApplicationFromSelectedlist(const BMQ_RecommendPlanInfo_PRO &plan);
    /** A tool needs its package and there is no downloader: it fails at once. */
    void DownLoadUnavailable(int fileId);
    CVipRecommendAppWidget *MakeTile(const BMQ_RecommendPlanInfo_PRO &plan);
    CSelectedAppWidget *MakeChosenTile(const BMQ_RecommendPlanInfo_PRO &plan);
    TileMap &SectionMap(int type);
    const TileMap &SectionMap(int type) const;
    QListWidget *SectionList(int type) const;
    IPromptRunner &Prompts() const;
    int Prompt(const char *text, int kind) const;

    CRecommendPlainWidget *m_pParent = nullptr;
    CTopManagerPlainBll *m_bll = nullptr;
    QListWidget *m_pPerAppList = nullptr;
    QListWidget *m_planList = nullptr;
    QListWidget *m_dataList = nullptr;
    QListWidget *m_otherList = nullptr;
    QLabel *m_separator = nullptr;
    int m_selectedCount = 0;
    TileMap m_planTiles;
    TileMap m_dataTiles;
    TileMap m_otherTiles;
    QMap<int, CSelectedAppWidget *> m_selectedTiles;
    QMap<int, QListWidgetItem *> m_items;
    std::unique_ptr<FtpFileDownLoad> m_download;
    int m_pendingDownloads = 0;
    bool m_placePending = false; ///< a look for section tiles come into view is due
    QLabel *m_planLabel = nullptr;
    QLabel *m_dataLabel = nullptr;
    QLabel *m_otherLabel = nullptr;
    QListWidgetItem *m_planPlaceholder = nullptr;

    // The form.
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnClose = nullptr;
    QListWidget *m_content = nullptr;
    QListWidget *m_bottomList = nullptr;
};
