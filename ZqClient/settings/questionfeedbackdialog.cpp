#include "questionfeedbackdialog.h"

QuestionFeedbackDialog::QuestionFeedbackDialog(QWidget *parent)
    : ChildDialogSeam(QStringLiteral("QuestionFeedbackDialog"), QStringLiteral("问题反馈"), parent)
{
    connect(this, &ChildDialogSeam::Closed, this, &QuestionFeedbackDialog::CloseDlg);
}
