#pragma once

#include "cbasedlg.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

/**
 * @brief The room client's message box: a title bar with a close button, an
 * icon, a word-wrapped message and OK / Cancel, fixed at 450 x 221.
 *
 * The kind picks icon and buttons: 0, 1, 2, 4 warning, 3 success, all with
 * Cancel; 5, 6 warning, 7 error, 8 success, OK only; any other kind both
 * buttons and no picture. exec() gives 1 for OK, 0 for Cancel and the close
 * button.
 */
class CPromptDlg : public CBaseDlg
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 221;

    explicit CPromptDlg(QWidget *parent = nullptr);
    ~CPromptDlg() override;

    /** @brief Title, message and kind; may be called again (a hidden Cancel stays hidden). */
    void SetPromptInfo(const QString &title, const QString &text, int kind);
    /** @brief The icon style sheet of @p kind; empty for a kind outside 0-8. */
    static QString IconStyleSheet(int kind);
    /** @brief True for the kinds that show OK only (5-8). */
    static bool HidesCancel(int kind);

private slots:
    void ClickedCancleCloseProDlg();
    void ClickedOKCloseProDlg();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QWidget *TopWid = nullptr;
        QHBoxLayout *hTopLay = nullptr;
        QLabel *labTitle = nullptr;
        QPushButton *btnExit = nullptr;
        QWidget *CenterWid = nullptr;
        QHBoxLayout *hCenterLay = nullptr;
        QLabel *labIcon = nullptr;
        QLabel *labText = nullptr;
        QWidget *BottomWid = nullptr;
        QHBoxLayout *hBottomLay = nullptr;
        QLabel *labSpace = nullptr;
        QPushButton *btnOk = nullptr;
        QPushButton *btnCancle = nullptr;
    };
    void SetupForm();

    Form m_ui;
};
