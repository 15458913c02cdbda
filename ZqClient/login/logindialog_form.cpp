// The login window's form: the widgets, their names, sizes and fixed texts.
#include "logindialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

void LoginDialog::BuildForm()
{
    setWindowTitle(QStringLiteral("LoginDialog"));
    setFixedSize(444, 434);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(0, 0, 0, 0);
    titleBar->addStretch(1);
    pushButtonMin = new QPushButton(QStringLiteral("–"), this);
    pushButtonMin->setObjectName(QStringLiteral("pushButtonMin"));
    pushButtonClose = new QPushButton(QStringLiteral("×"), this);
    pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    for (QPushButton *b : {pushButtonMin, pushButtonClose}) {
        b->setFlat(true);
        b->setFixedSize(24, 22);
        b->setFocusPolicy(Qt::NoFocus);
        titleBar->addWidget(b);
    }
    root->addLayout(titleBar);
    root->addSpacing(138);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setFixedHeight(274);
    root->addWidget(stackedWidget);
    root->addStretch(1);

    // Page 0: input.
    auto *pageLogin = new QWidget;
    pageLogin->setObjectName(QStringLiteral("pageLogin"));
    auto *loginLayout = new QVBoxLayout(pageLogin);
    loginLayout->setContentsMargins(72, 10, 72, 0);
    loginLayout->setSpacing(8);

    widgetUserName = new QWidget(pageLogin);
    widgetUserName->setObjectName(QStringLiteral("widgetUserName"));
    widgetUserName->setFixedSize(300, 42);
    auto *userGrid = new QGridLayout(widgetUserName);
    userGrid->setContentsMargins(1, 1, 1, 1);
    labelUserName = new QLabel(widgetUserName);
    labelUserName->setObjectName(QStringLiteral("labelUserName"));
    labelUserName->setFixedSize(54, 40);
    comboBoxUserName = new QComboBox(widgetUserName);
    comboBoxUserName->setObjectName(QStringLiteral("comboBoxUserName"));
    comboBoxUserName->setFixedSize(298, 40);
    comboBoxUserName->setFrame(false);
    comboBoxUserName->setContextMenuPolicy(Qt::NoContextMenu);
    comboBoxUserName->setInsertPolicy(QComboBox::NoInsert);
    userGrid->addWidget(comboBoxUserName, 0, 0);
    userGrid->addWidget(labelUserName, 0, 0, Qt::AlignLeft);
    labelUserName->raise();
    loginLayout->addWidget(widgetUserName);

    widgetPassWord = new QWidget(pageLogin);
    widgetPassWord->setObjectName(QStringLiteral("widgetPassWord"));
    widgetPassWord->setFixedSize(300, 42);
    auto *pwdLayout = new QHBoxLayout(widgetPassWord);
    pwdLayout->setContentsMargins(1, 1, 1, 1);
    pwdLayout->setSpacing(0);
    labelPassword = new QLabel(widgetPassWord);
    labelPassword->setObjectName(QStringLiteral("labelPassword"));
    labelPassword->setFixedSize(54, 40);
    lineEditPassword = new QLineEdit(widgetPassWord);
    lineEditPassword->setObjectName(QStringLiteral("lineEditPassword"));
    lineEditPassword->setFixedSize(244, 40);
    lineEditPassword->setContextMenuPolicy(Qt::NoContextMenu);
    pwdLayout->addWidget(labelPassword);
    pwdLayout->addWidget(lineEditPassword);
    loginLayout->addWidget(widgetPassWord);

    auto *options = new QHBoxLayout;
    checkBoxRember = new QCheckBox(QStringLiteral("记住密码"), pageLogin);
    checkBoxRember->setObjectName(QStringLiteral("checkBoxRember"));
    checkBoxAntoLogin = new QCheckBox(QStringLiteral("自动登录"), pageLogin);
    checkBoxAntoLogin->setObjectName(QStringLiteral("checkBoxAntoLogin"));
    labelRegedit = new QLabel(QStringLiteral("注册账号"), pageLogin);
    labelRegedit->setObjectName(QStringLiteral("labelRegedit"));
    labelFindPassword = new QLabel(QStringLiteral("找回密码"), pageLogin);
    labelFindPassword->setObjectName(QStringLiteral("labelFindPassword"));
    options->addWidget(checkBoxRember);
    options->addWidget(checkBoxAntoLogin);
    options->addStretch(1);
    options->addWidget(labelRegedit);
    options->addWidget(labelFindPassword);
    loginLayout->addLayout(options);

    pushButtonLogin = new QPushButton(pageLogin);
    pushButtonLogin->setObjectName(QStringLiteral("pushButtonLogin"));
    pushButtonLogin->setFlat(true);
    pushButtonLogin->setFixedSize(300, 50);
    loginLayout->addWidget(pushButtonLogin);

    widgetErrorMsg = new QWidget(pageLogin);
    widgetErrorMsg->setObjectName(QStringLiteral("widgetErrorMsg"));
    widgetErrorMsg->setFixedHeight(29);
    auto *errLayout = new QHBoxLayout(widgetErrorMsg);
    errLayout->setContentsMargins(0, 0, 0, 0);
    labelErrMagIcon = new QLabel(widgetErrorMsg);
    labelErrMagIcon->setObjectName(QStringLiteral("labelErrMagIcon"));
    labelErrMagIcon->setFixedSize(16, 16);
    labelErrMagIcon->setScaledContents(true);
    labelErrMagIcon->setPixmap(QPixmap(QStringLiteral(":/images/public/warn.png")));
    labelErrorMsg = new QLabel(widgetErrorMsg);
    labelErrorMsg->setObjectName(QStringLiteral("labelErrorMsg"));
    labelErrorMsg->setTextFormat(Qt::PlainText); // a refusal may carry the server's text
    labelErrorMsg->setFixedHeight(28);
    errLayout->addWidget(labelErrMagIcon);
    errLayout->addWidget(labelErrorMsg, 1);
    loginLayout->addWidget(widgetErrorMsg);
    loginLayout->addStretch(1);
    stackedWidget->addWidget(pageLogin);

    // Page 1: waiting.
    auto *pageCancel = new QWidget;
    pageCancel->setObjectName(QStringLiteral("pageCancel"));
    auto *cancelLayout = new QVBoxLayout(pageCancel);
    cancelLayout->setContentsMargins(72, 10, 72, 0);
    auto *gridLayoutHeadPic = new QGridLayout;
    gridLayoutHeadPic->setObjectName(QStringLiteral("gridLayoutHeadPic"));
    labelMovie = new QLabel(pageCancel);
    labelMovie->setObjectName(QStringLiteral("labelMovie"));
    labelMovie->setFixedSize(88, 88);
    widgetHeadPic = new QWidget(pageCancel);
    widgetHeadPic->setObjectName(QStringLiteral("widgetHeadPic"));
    widgetHeadPic->setFixedSize(88, 88);
    auto *picLayout = new QGridLayout(widgetHeadPic);
    picLayout->setContentsMargins(4, 4, 4, 4);
    labelPic = new QLabel(widgetHeadPic);
    labelPic->setObjectName(QStringLiteral("labelPic"));
    labelPic->setFixedSize(80, 80);
    picLayout->addWidget(labelPic, 0, 0, Qt::AlignCenter);
    gridLayoutHeadPic->addWidget(labelMovie, 0, 0, Qt::AlignCenter);
    gridLayoutHeadPic->addWidget(widgetHeadPic, 0, 0, Qt::AlignCenter);
    labelPic->raise();
    cancelLayout->addLayout(gridLayoutHeadPic);
    labelUserNameText = new QLabel(pageCancel);
    labelUserNameText->setObjectName(QStringLiteral("labelUserNameText"));
    labelUserNameText->setTextFormat(Qt::PlainText); // the nick name as the server keeps it
    labelUserNameText->setFixedHeight(20);
    labelUserNameText->setAlignment(Qt::AlignCenter);
    cancelLayout->addWidget(labelUserNameText);
    pushButtonCancel = new QPushButton(QStringLiteral("取消"), pageCancel);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    pushButtonCancel->setFlat(true);
    pushButtonCancel->setFixedSize(300, 50);
    cancelLayout->addWidget(pushButtonCancel);
    cancelLayout->addStretch(1);
    stackedWidget->addWidget(pageCancel);

    QFont accountFont(QStringLiteral("新宋体"));
    accountFont.setPixelSize(14);
    comboBoxUserName->setFont(accountFont);
    QFont pwdFont(QStringLiteral("新宋体"));
    pwdFont.setPixelSize(15);
    lineEditPassword->setFont(pwdFont);
    SetFieldFrames(true);
}
