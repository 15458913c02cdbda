#pragma once

#include "cbasewidget.h"

#include "recommendplanmeta.h"

#include <QStringList>

class CVipRecommendAppBll;
class FtpFileDownLoad;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

/**
 * @brief The tile of one recommendation (a plan, a data page, a tool, or the
 * "添加计划" tile): its picture and name, and the start of what it stands
 * for on a click. In manage mode (the application manager) the picture is
 * not clickable; an add button shows while the mouse is over the tile, and
 * adding a tool missing from the program folder downloads it first.
 *
 * Programs start only from the program folder, as children of the
 * recommendation panel, with argument lists and never through a shell.
 */
class CVipRecommendAppWidget : public CBaseWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        kPlan = 0,
        kData = 1,
        kTool = 2,
        kAddPlan = 3
    };
    static constexpr int kTileWidth = 56;
    static constexpr int kTileHeight = 76;
    static constexpr int kClickSpaceMs = 500; ///< clicks on a plan are ignored this long after a start
    static constexpr const char *kPromptTitle = "提示！";
    static constexpr int kPromptKind = 7;

    /**
     * @brief A tile of @p plan. With @p ownStyle false the tile sets no style sheet of its own: a list of
     * many tiles takes the tile rules once from its window's sheet, so that moving a tile into the list
     * does not polish it all over again.
     */
    CVipRecommendAppWidget(bool manage, const BMQ_RecommendPlanInfo_PRO &plan, QWidget *parent = nullptr,
                           bool ownStyle = true);
    CVipRecommendAppWidget(QWidget *owner, int kind, bool manage, QWidget *parent = nullptr);
    ~CVipRecommendAppWidget() override;

    void SetAppIcon(int pictureId, bool flag);
    /** @brief Layout margins w/2, h/2; the tile becomes (w + 56) x (h + 76). */
    void ResizeWidget(int w, int h);
    void GetPlanInfo(BMQ_RecommendPlanInfo_PRO &plan) const;
    void GetPlanId(int &planId) const;
    void SetFtpDownLoad(FtpFileDownLoad *download) { m_ftp = download; }
    void SetDownLoadProgress(int fileId, qint64 done, qint64 total);
    void SetProgressVisible(bool visible);
    void DownLoadFinished();
    void DownLoadFailed();
    /** @brief A list of tiles: no frame, icon view that adjusts and snaps, no dragging, no horizontal bar. */
    static void SetupTileList(QListWidget *list, int spacing);
    /** @brief Not one of the programs that come with the client, and not empty. */
    static bool IsDownloadTool(const QString &fileName);

    int Kind() const { return m_kind; }
    bool ManageMode() const { return m_manage; }
    bool ClicksAllowed() const { return m_clickAllowed; }
    QPushButton *PictureButton() const { return m_btnPic; }
    QPushButton *AddButton() const { return m_btnAdd; }
    QLabel *NameLabel() const { return m_labName; }
    QLabel *ProgressLabel() const { return m_labProgress; }
    QWidget *PictureArea() const { return m_widgetNoApp; }

signals:
    void SignalAddApplication(BMQ_RecommendPlanInfo_PRO plan);
    void SignalSetDownLoadCount();
    /** @brief The package of @p fileId is missing and no downloader was handed to the tile. */
    void SignalDownLoadUnavailable(int fileId);

public slots:
    void OnBtnApp();
    void OnBottomAddApp();
    void setMsgSpace();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void InitAllVariable();
    void InitUI();
    void SetNameText(const QString &name);
    void ExecPlanWeb();
    void ShowLotterryDlg();
    void StartToolApp();
    bool StartProcess(const QString &path, const QStringList &args);
    void Prompt(const char *text);
    /** The catalogue's file name of a data or tool entry. */
    static QString RecommendAppUrl(int kind, int id);

    CVipRecommendAppBll *m_bll = nullptr;
    int m_kind = -1;
    BMQ_RecommendPlanInfo_PRO m_plan;
    bool m_ownStyle = true;
    bool m_manage = false;
    QWidget *m_owner = nullptr;
    QPushButton *m_btnPic = nullptr;
    QLabel *m_labName = nullptr;
    QWidget *m_widgetNoApp = nullptr;
    QHBoxLayout *m_picLayout = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QLabel *m_labProgress = nullptr;
    FtpFileDownLoad *m_ftp = nullptr;
    QVBoxLayout *m_layout = nullptr;
    bool m_clickAllowed = true;
    bool m_picSet = false;
    bool m_picFlag = false;
};
