/*
 * Builds a small modal prompt whose message and buttons are picked by a numeric code. The
 * constructor hides the text and all four buttons, so SetMessage() and SetButtons() must both run
 * before the dialog is shown to a user. Ask() does this in one go: it creates the dialog, applies
 * the code twice, runs exec() and turns the result into a bool. The click slots end that loop
 * through accept() or reject(), and they are connected by object name.
 */
#include "errordialog.h"

#include "sievowidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sievo {

void Ui_ErrorDialog::setupUi(QDialog *dialog)
{
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);

    HLayoutTopWid = new QWidget(dialog);
    HLayoutTopWid->setObjectName(QStringLiteral("HLayoutTopWid"));
    hTopLay = new QHBoxLayout(HLayoutTopWid);
    hTopLay->setObjectName(QStringLiteral("hTopLay"));
    label = new QLabel(QStringLiteral("提示"), HLayoutTopWid);
    label->setObjectName(QStringLiteral("label"));
    btnColose = new QPushButton(HLayoutTopWid);
    btnColose->setObjectName(QStringLiteral("btnColose"));
    hTopLay->addWidget(label);
    hTopLay->addStretch(1);
    hTopLay->addWidget(btnColose);
    verticalLayout->addWidget(HLayoutTopWid);

    hTextLayWid = new QWidget(dialog);
    hTextLayWid->setObjectName(QStringLiteral("hTextLayWid"));
    hTextLay = new QHBoxLayout(hTextLayWid);
    hTextLay->setObjectName(QStringLiteral("hTextLay"));
    labPic = new QLabel(hTextLayWid);
    labPic->setObjectName(QStringLiteral("labPic"));
    labText = new QLabel(hTextLayWid);
    labText->setObjectName(QStringLiteral("labText"));
    hTextLay->addWidget(labPic);
    hTextLay->addWidget(labText, 1);
    verticalLayout->addWidget(hTextLayWid, 1);

    BottombtnWid = new QWidget(dialog);
    BottombtnWid->setObjectName(QStringLiteral("BottombtnWid"));
    hBottomBtnLay = new QHBoxLayout(BottombtnWid);
    hBottomBtnLay->setObjectName(QStringLiteral("hBottomBtnLay"));
    hBottomBtnLay->addStretch(1);
    btnSave = new QPushButton(BottombtnWid);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnOk = new QPushButton(BottombtnWid);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancle = new QPushButton(BottombtnWid);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    // Qt makes push buttons inside a dialog auto-default, so that Enter presses the focused one.
    // These three opt out of that.
    for (QPushButton *b : {btnSave, btnOk, btnCancle}) {
        b->setAutoDefault(false);
        hBottomBtnLay->addWidget(b);
    }
    verticalLayout->addWidget(BottombtnWid);

    // Connects on_<objectName>_clicked slots to the children of that name, so it must follow the
    // creation and naming of all buttons. A renamed widget loses its slot without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

ErrorDialog::ErrorDialog(QWidget *parent) : BaseDialog(DialogOptions(), parent), ui(new Ui_ErrorDialog)
{
    InitResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags());
    setWindowTitle(QStringLiteral("提示"));
    setObjectName(QStringLiteral("Error"));
    setWindowIcon(QIcon(QStringLiteral(":/image/TitleIco.png")));
    SetDialogStyle(QStringLiteral(":/qss/Error.qss"));

    // The 6 pixel margins leave 448 x 217 for the layout. With 32 for the title row and 40 for the
    // button row, 145 pixels of height remain for the text row.
    setFixedSize(460, 229);
    setContentsMargins(6, 6, 6, 6);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    // A child hidden explicitly stays hidden when the dialog itself is shown, so what SetButtons()
    // does not show never appears.
    for (QWidget *w : {static_cast<QWidget *>(ui->btnCancle), static_cast<QWidget *>(ui->btnColose),
                       static_cast<QWidget *>(ui->btnOk), static_cast<QWidget *>(ui->labText),
                       static_cast<QWidget *>(ui->btnSave)})
        w->hide();
    for (QPushButton *b : {ui->btnCancle, ui->btnOk, ui->btnSave})
        b->setFixedSize(70, 27);
    ui->btnColose->setFixedSize(31, 32);
    ui->btnCancle->setText(QStringLiteral("取 消"));
    ui->btnOk->setText(QStringLiteral("确 定"));
    ui->btnSave->setText(QStringLiteral("保 存"));
    ui->labPic->setFixedSize(70, 73);
    ui->HLayoutTopWid->setFixedHeight(32);
    ui->BottombtnWid->setFixedHeight(40);
    ui->labText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->hTopLay->setContentsMargins(10, 0, 0, 0);
    // The text begins at 76 + 70 (picture) + 10 (spacing) = 156 pixels from the left edge of its
    // row.
    ui->hTextLay->setContentsMargins(76, 20, 0, 0);
    ui->hTextLay->setSpacing(10);
    ui->hBottomBtnLay->setContentsMargins(0, 0, 12, 0);
    ui->hBottomBtnLay->setSpacing(4);
}

ErrorDialog::~ErrorDialog()
{
    delete ui;
}

QString ErrorDialog::MessageText(int code)
{
    switch (code) {
    case UnsavedResult:
        return QStringLiteral("您有号码过滤结果尚未保存，切换玩法\n会清空当前结果，是否保存？");
    case InvalidCondition:
        return QStringLiteral("过滤条件有误，请检查！");
    case BadBigBaseList:
        return QStringLiteral("自定义大底号码格式不正确！");
    case SaveFailed:
        return QStringLiteral("文件保存失败！");
    default:
        return QString();
    }
}

// An unknown code yields an empty text and leaves the label as it was.
void ErrorDialog::SetMessage(int code)
{
    const QString text = MessageText(code);
    if (!text.isEmpty())
        ui->labText->setText(text);
}

// Only shows widgets and hides none, so it expects a fresh dialog: a second call with another code
// would add its buttons to those already visible.
void ErrorDialog::SetButtons(int code)
{
    switch (code) {
    case UnsavedResult:
        ui->btnColose->setFixedSize(31, 32);
        ui->btnColose->show();
        ui->btnSave->setFixedSize(70, 27);
        ui->btnSave->show();
        ui->labText->show();
        ui->btnCancle->setFixedSize(70, 27);
        ui->btnCancle->show();
        break;
    case InvalidCondition:
    case BadBigBaseList:
    case SaveFailed:
        ui->btnColose->setFixedSize(31, 32);
        ui->btnColose->show();
        ui->btnOk->setFixedSize(70, 27);
        ui->btnOk->show();
        ui->labText->show();
        ui->labText->setAlignment(Qt::AlignCenter);
        // With centred text, 45 pixels of right padding move the middle about 22 pixels to the
        // left.
        ui->labText->setStyleSheet(QStringLiteral("#labText{padding-right:45px;}"));
        break;
    default:
        break;
    }
}

// False covers cancel, the close button and Escape alike; a caller cannot tell them apart.
bool ErrorDialog::Ask(int code)
{
    ErrorDialog prompt;
    prompt.SetMessage(code);
    prompt.SetButtons(code);
    return prompt.exec() == QDialog::Accepted;
}

void ErrorDialog::on_btnColose_clicked()
{
    reject();
}

void ErrorDialog::on_btnOk_clicked()
{
    accept();
}

void ErrorDialog::on_btnCancle_clicked()
{
    reject();
}

// Only reports the choice; the saving is left to whoever sees the accepted result.
void ErrorDialog::on_btnSave_clicked()
{
    accept();
}

void ErrorDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    PaintPanelShadow(this);
}

} // namespace Sievo
