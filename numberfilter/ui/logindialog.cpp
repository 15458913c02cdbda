/*
 * Lays out a plain form of labels, line edits and buttons in a two-column grid, four rows deep.
 * Only btnLog has a slot here, and it closes the dialog as accepted.
 */
#include "logindialog.h"

#include "sievowidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Sievo {

void Ui_LoginDialog::setupUi(QDialog *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    auto *grid = new QGridLayout(dialog);
    // Names a widget and hands it back, so that naming and placing fit in one call. The name must
    // be Latin-1.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    label_3 = new QLabel(QStringLiteral("TextLabel"), dialog);
    pushButton_3 = new QPushButton(dialog);
    label = new QLabel(QStringLiteral("TextLabel"), dialog);
    lineEdit = new QLineEdit(dialog);
    label_2 = new QLabel(QStringLiteral("TextLabel"), dialog);
    lineEdit_2 = new QLineEdit(dialog);
    pushButton = new QPushButton(dialog);
    btnLog = new QPushButton(dialog);
    grid->addWidget(named(label_3, "label_3"), 0, 0);
    grid->addWidget(named(pushButton_3, "pushButton_3"), 0, 1);
    grid->addWidget(named(label, "label"), 1, 0);
    grid->addWidget(named(lineEdit, "lineEdit"), 1, 1);
    grid->addWidget(named(label_2, "label_2"), 2, 0);
    grid->addWidget(named(lineEdit_2, "lineEdit_2"), 2, 1);
    grid->addWidget(named(pushButton, "pushButton"), 3, 0);
    grid->addWidget(named(btnLog, "btnLog"), 3, 1);
    // Needs the object names set above: on_btnLog_clicked() is found through the name "btnLog".
    QMetaObject::connectSlotsByName(dialog);
}

LoginDialog::LoginDialog(QWidget *parent) : BaseDialog(DialogOptions(), parent), ui(new Ui_LoginDialog)
{
    InitResources();
    ui->setupUi(this);
}

LoginDialog::~LoginDialog()
{
    delete ui;
}

void LoginDialog::on_btnLog_clicked()
{
    accept();
}

} // namespace Sievo
