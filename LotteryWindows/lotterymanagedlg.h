#pragma once

#include "lotterydialog.h"
#include "lotteryprogram.h"

#include "BaseClass/lotterykindrecords.h"
#include "WidgetKit/basedialog.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

class LotteryTypeWidget;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QWidget;
class SQLiteOper;

/**
 * @brief The lottery-kind chooser: one tile per lottery kind, five to a row
 * in ascending lottery id (type 1 past numbers, type 2 trend charts).
 *
 * In the client the main window hands it the kinds and opens the page a tile
 * click names (signal showClickedLottery). In the lottery data programs it
 * reads the kinds from the lottery database of the account itself and opens
 * its own page window on a click.
 */
class LotteryManageDlg : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief At most this many tiles are laid out; further kinds are logged and left out. */
    static constexpr int kMaxTiles = 1000;

    /** @brief The client's chooser; the kinds come from SetLotteryClassMap(). */
    explicit LotteryManageDlg(int type, QWidget *parent = nullptr);
    /** @brief A lottery data program's chooser: reads the kinds of @p zqId's lottery database. */
    LotteryManageDlg(const QString &zqId, int type, LotteryProgram program, QWidget *parent = nullptr);
    ~LotteryManageDlg() override;

    int Type() const { return m_type; }
    QString ZqId() const { return m_zqId; }
    void SetLotteryClassMap(const QMap<int, LotteryClassRecord> &kinds);
    QMap<int, LotteryClassRecord> LotteryClassMap() const { return m_classMap; }
    /** @brief Lays out one tile per kind of the class map. */
    void ShowLotteryTypes();
    /** @brief The tiles in the order they were laid out. */
    QList<LotteryTypeWidget *> Tiles() const { return m_tiles; }
    QGridLayout *TileGrid() const { return m_ghTottleLay; }
    LotteryDialog *TrendWindow() const { return m_trendWindow; }

    // The add mode (type 0): the kinds not followed yet, to be checked.
    /** @brief The caller's group for the kinds added; kept for the caller. */
    void SetCurrentGroup(int groupId, int unused);
    int CurrentGroup() const { return m_currentGroup; }
    /** @brief The followed kinds; with a class map, lays out a tile per kind not among them. */
    void SetLotteryMap(const QMap<int, LotteryMapEntry> &followed);
    /** @brief Lays out the kinds that are not followed (or the notice that there is none). */
    void ShowNewLotteryTypes();
    /** @brief What OK produced: the checked kinds and the followed ones left checked. */
    void GetSelectedMap(QMap<int, LotteryItemRecord> &out) const { out = m_resultMap; }
    int FrequencyMark() const { return m_frequency; }
    LotteryDialog *HistoryWindow() const { return m_historyWindow; }

    /**
     * @brief The kinds of @p rows (LotteryId, LotteryType, HotValue, LotteryName,
     * LotteryPlayExplain, ExitVideo as texts) keyed by id; a later row replaces an
     * earlier one with the same id, and a row with too few columns is logged and skipped.
     */
    static QMap<int, LotteryClassRecord> ParseLotteryClasses(const QList<QStringList> &rows);

signals:
    void sendCloseDlg(int type);
    void showClickedLottery(int type, int lotteryId);

public slots:
    void on_btnHTottle_clicked();
    void on_btnLTottle_clicked();
    void on_btnOK_clicked();
    void onBtnClose();
    void showClickedLotteryType(int iType, int iLotteryId);
    void LotteryShowHistoryNum(int lotteryId);
    void LotteryShowLeaveoutNum(int lotteryId);
    void deleteTottleDlg(int type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Construct();
    void SetupForm();
    void ResetState();
    void InitDBLink();
    void LoadLotteryClasses(SQLiteOper &db);
    void InitLayout();
    void ConnectSignals();
    void AddLotteryTile(int index, QGridLayout *grid, const QString &idText, const QString &name,
                        int lotteryId, QList<LotteryTypeWidget *> &tiles, int mark, bool selected);
    void ShowPage(QPointer<LotteryDialog> &window, int lotteryId, bool history);
    void CollectSelected();
    void AddFollowedToSelected();

    LotteryProgram m_program = LotteryProgram::ZqClient;
    int m_type = 0;
    QString m_zqId;
    int m_tileCount = 0;
    QMap<int, LotteryTypeWidget *> m_tileMap;
    QMap<int, LotteryClassRecord> m_classMap;
    QMap<int, LotteryItemRecord> m_resultMap;
    QMap<int, LotteryMapEntry> m_followed;
    int m_currentGroup = 0;
    int m_frequency = 100;
    QList<LotteryTypeWidget *> m_tiles;
    QPointer<LotteryDialog> m_trendWindow;
    QPointer<LotteryDialog> m_historyWindow;

    QWidget *m_secondWid = nullptr;
    QWidget *m_bottomWid = nullptr;
    QWidget *m_rightwid = nullptr;
    QLabel *m_labIcon = nullptr;
    QLabel *m_labTitle = nullptr;
    QLabel *m_labClass = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnClose = nullptr;
    QGridLayout *m_ghTottleLay = nullptr;
    QLayout *m_hTopLay = nullptr;
    QScrollArea *m_hscrollArea = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QLabel *m_labNoLotteryIcon = nullptr;
    QLabel *m_labNoLotteryText = nullptr;
};
