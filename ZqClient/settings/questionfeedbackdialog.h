#pragma once

#include "childdialogseam.h"

/** @brief The feedback window as the main window drives it: shown, and reporting its close with CloseDlg().
 */
class QuestionFeedbackDialog : public ChildDialogSeam
{
    Q_OBJECT

public:
    explicit QuestionFeedbackDialog(QWidget *parent = nullptr);

signals:
    void CloseDlg();
};
