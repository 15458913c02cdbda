#pragma once

#include "basedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Sievo {

struct Ui_LoginDialog
{
    QLabel *label_3 = nullptr;
    QPushButton *pushButton_3 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_2 = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *btnLog = nullptr;

    void setupUi(QDialog *dialog);
};

/** @brief A login form the start-up keeps beside the main dialog; it is never shown. */
class LoginDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent = nullptr);
    ~LoginDialog() override;

private slots:
    void on_btnLog_clicked();

private:
    Ui_LoginDialog *ui;
};

} // namespace Sievo
