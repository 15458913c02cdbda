#pragma once

#include "lotteryprogram.h"

#include "BaseClass/lotterykindrecords.h"
#include "WidgetKit/basedialog.h"

#include <QMap>
#include <QRect>
#include <QUrl>

#include <memory>

class CDBLotteryOper;
class QComboBox;
class QLabel;
class QListWidget;
class QMovie;
class QPushButton;
class QStackedWidget;
class QWebView;
class QWidget;

/**
 * @brief The lottery web page of one lottery kind: its trend chart (page 0,
 * view "webViewMap") or its past winning numbers (page 1, view "webViewHis").
 * The page address is a template of the lottery database filled with the
 * lottery id. A window of the widget kit's frame (shadow, drag, swallowed
 * Escape and Return) with its own title bar; the client's can be resized
 * from its edges.
 *
 * In the client the type picks the address and the view (3 trend chart, any
 * other past numbers) and the addresses come through Utility. In the lottery
 * data programs the window reads its program's address row from the
 * database of the account on every page it shows, and loads it into that
 * program's view whatever the type.
 */
class LotteryDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief The client's window; the first number is not used. */
    LotteryDialog(int mode, int type, QWidget *parent = nullptr);
    /** @brief A lottery data program's window over the lottery database of @p zqId. */
    LotteryDialog(const QString &zqId, int type, LotteryProgram program, QWidget *parent = nullptr);
    ~LotteryDialog() override;

    int Mode() const { return m_mode; }
    int Type() const { return m_type; }
    QString ZqId() const { return m_zqId; }
    LotteryProgram Program() const { return m_program; }

    /** @brief Stores both ids; the lottery id goes into the page address. */
    void SetGroupAndLottery(int group, int lottery);
    /** @brief The client's groups and followed kinds, for the (hidden) selector bar. */
    void SetLotteryMaps(const QMap<int, LotteryGroupItem> &groups,
                        const QMap<int, LotteryMapEntry> &lotteries);
    void ShowTrendPage();
    void ShowHistoryPage();
    void EnableSelect();

    int Group() const { return m_group; }
    int Lottery() const { return m_lottery; }
    /** @brief 0 trend chart, 1 past numbers. */
    int CurrentPage() const;
    QWebView *TrendView() const { return m_webViewMap; }
    QWebView *HistoryView() const { return m_webViewHis; }
    /** @brief The address of the last page loaded (empty until one was). */
    QUrl LoadedUrl() const { return m_loadedUrl; }
    /** @brief The address for @p lottery from @p pageTemplate: "%1" becomes the id. */
    static QString PageAddress(const QString &pageTemplate, int lottery);

signals:
    void sendCloseDlg(int type);

public slots:
    void closeDlg();
    void showMaxDlg();
    void showMinDlg();
    void setComBoxLottery(int groupRow);
    void showSelData();
    void closeLoadFalsh(bool ok);
    void startLoadFalsh();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetupForm();
    void InitUI();
    void ConnectSignals();
    void LoadPage();
    /** @brief The template and the view a page of this window goes to. */
    QString PageTemplate();
    QWebView *PageView() const;
    void Load(QWebView *view, const QString &address);

    LotteryProgram m_program = LotteryProgram::ZqClient;
    int m_mode = 0;
    int m_type = 0;
    QString m_zqId;
    int m_group = 1;
    int m_lottery = 0;
    bool m_maximised = false;
    QRect m_normalGeometry;
    QUrl m_loadedUrl;
    QMap<int, LotteryGroupItem> m_groups;
    QMap<int, LotteryMapEntry> m_lotteries;
    std::unique_ptr<CDBLotteryOper> m_pageLink;

    QLabel *m_labIcon = nullptr;
    QLabel *m_labTitle = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnMax = nullptr;
    QPushButton *m_btnExit = nullptr;
    QWidget *m_gAndcWid = nullptr;
    QComboBox *m_comBoxGroup = nullptr;
    QComboBox *m_comBoxClass = nullptr;
    QListWidget *m_strLstGroupWid = nullptr;
    QListWidget *m_strLstClassWid = nullptr;
    QPushButton *m_btnLook = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWebView *m_webViewMap = nullptr;
    QWebView *m_webViewHis = nullptr;
    QLabel *m_loading = nullptr;
    QMovie *m_movie = nullptr;
};
