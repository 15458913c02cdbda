#pragma once

#include "conditionselect.h"
#include "filedialogs.h"
#include "resultshowarea.h"

#include "basedialog.h"

#include <QList>
#include <QTextBrowser>

class FilterEngine;
class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SelSmllBallWid;

struct Ui_SelectNumberTool
{
    QVBoxLayout *verticalLayout_6 = nullptr;
    QWidget *widget_top = nullptr;
    QLabel *labIcon = nullptr;
    QLabel *labText = nullptr; // renamed selectNumTitle by the dialog
    QPushButton *btnMin = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *widSelLotteryWid = nullptr;
    QHBoxLayout *hLotteryLay = nullptr;
    QLabel *labLotteryTitle = nullptr;
    QComboBox *comSelLottery = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QWidget *widget_bottom = nullptr;
    QWidget *HBigLayoutTopWid = nullptr;
    QLabel *labSelNum = nullptr;
    QPushButton *btnSig = nullptr; // renamed btnNormal
    QPushButton *btnBig = nullptr; // renamed btnBigBottom
    QWidget *widget_max = nullptr;
    QVBoxLayout *VlayoutWidget_max = nullptr;
    QStackedWidget *bigStackWid = nullptr;
    QWidget *Signal_page = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *ThreePage = nullptr;
    QVBoxLayout *vThreeBallLay = nullptr;
    QWidget *FivePage = nullptr;
    QVBoxLayout *vFiveBallLay = nullptr;
    QWidget *bigText = nullptr;
    QGridLayout *gTextLay = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QPushButton *btnLoadText = nullptr;
    QVBoxLayout *vconLay = nullptr;
    QWidget *VLayoutMiddleWid = nullptr;
    QVBoxLayout *VLayoutMiddle = nullptr;
    QPushButton *btnColation = nullptr;
    QPushButton *btnReset = nullptr;
    QVBoxLayout *vResultLay = nullptr;

    void setupUi(QDialog *dialog);
};

/**
 * @brief Sievo's main dialog: play and input mode, the digit balls or the
 * big-base list, the condition panel and the result area; runs the filter.
 * Every state lives in the engine; the dialog keeps no copy of it.
 */
class SelectNumberTool : public BaseDialog
{
    Q_OBJECT

public:
    static const char *const kThreeStarHint;
    static const char *const kFiveStarHint;
    /** @brief The largest list file read: every five-digit number once, each
     * followed by a two-byte line break, with room to spare. A larger file is
     * refused with the bad-list prompt before a byte of it is read. */
    static constexpr qint64 kMaxListFileBytes = 1024 * 1024;
    static_assert(kMaxListFileBytes >= 100000 * (5 + 2), "a whole five-star list fits");

    explicit SelectNumberTool(FilterEngine &engine, QWidget *parent = nullptr);
    ~SelectNumberTool() override;

    /** @brief The file dialogs of the dialog and its result area. */
    void SetFileDialogs(const Sievo::FileDialogs &dialogs);
    ResultShowArea &ResultArea() { return resultArea; }
    ConditionSelect &ConditionPanel() { return conditionPanel; }
    const QList<SelSmllBallWid *> &BallRows() const { return ballRows; }
    QTextBrowser &Hint() { return hint; }

public slots:
    void GotoNormalModelPage();
    void GotoBigModelPage();
    void InitSelThreeBallLay();
    void InitSelFiveBallLay();
    void GotoLotterySelPage(int iIndex);
    void UpdateLabTextContent();
    void MyRigthMen(QPoint point);
    void LoadContent();
    void JudgeText();
    void ColationNum();
    void ResetCondition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ClearNumberInput();
    void ResetAllConditionControls();
    void ShowHint();
    void HideHint();

    FilterEngine &engine;
    ConditionSelect conditionPanel;
    ResultShowArea resultArea;
    QTextBrowser hint;
    QList<SelSmllBallWid *> ballRows;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *cutAction = nullptr;
    Ui_SelectNumberTool *ui;
    Sievo::FileDialogs fileDialogs;
};
