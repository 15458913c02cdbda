#pragma once

#include "basedialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Sievo {

/** @brief Widgets of the prompt, under the object names its style sheet uses. */
struct Ui_ErrorDialog
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *HLayoutTopWid = nullptr;
    QHBoxLayout *hTopLay = nullptr;
    QLabel *label = nullptr;
    QPushButton *btnColose = nullptr;
    QWidget *hTextLayWid = nullptr;
    QHBoxLayout *hTextLay = nullptr;
    QLabel *labPic = nullptr;
    QLabel *labText = nullptr;
    QWidget *BottombtnWid = nullptr;
    QHBoxLayout *hBottomBtnLay = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancle = nullptr;

    void setupUi(QDialog *dialog);
};

/**
 * @brief Sievo's modal prompt. Codes: 0 unsaved result on a play change
 * (save, cancel), 1 invalid condition, 2 bad big-base list, 3 a result file
 * that could not be written (OK each). Accepted means OK or save.
 */
class ErrorDialog : public BaseDialog
{
    Q_OBJECT

public:
    enum Code
    {
        UnsavedResult = 0,
        InvalidCondition = 1,
        BadBigBaseList = 2,
        SaveFailed = 3
    };

    explicit ErrorDialog(QWidget *parent = nullptr);
    ~ErrorDialog() override;

    void SetMessage(int code);
    void SetButtons(int code);
    /** @brief Text of a prompt code; empty for an unknown one. */
    static QString MessageText(int code);
    /** @brief Creates the prompt for @p code, runs it modally and returns whether it was accepted. */
    static bool Ask(int code);

private slots:
    void on_btnColose_clicked();
    void on_btnOk_clicked();
    void on_btnCancle_clicked();
    void on_btnSave_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui_ErrorDialog *ui;
};

} // namespace Sievo
