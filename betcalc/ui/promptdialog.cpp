#include "promptdialog.h"

#include "doblixwidgets.h"
#include "promptdialogform.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>

PromptDialog::PromptDialog(int dialogKind, QWidget *parent)
    : BaseDialog(Doblix::DialogOptions(), parent), kind(dialogKind), ui(new PromptDialogForm)
{
    Doblix::InitResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    SetDialogStyle(QString::fromLatin1(Doblix::kStyleSheet));
    setWindowIcon(QIcon(QString::fromLatin1(Doblix::kWindowIcon)));
    if (kind == 0)
        setFixedSize(349, 175);
    else if (kind == 1)
        setFixedSize(505, 195);

    ui->labelTitle->setText(QStringLiteral("提示"));
    setWindowTitle(QStringLiteral("提示"));
    if (kind == 1) {
        ui->stackedWidget->setCurrentIndex(0);
        ui->labelTitle->setText(QStringLiteral("友情提示"));
        setWindowTitle(QStringLiteral("友情提示"));
    } else if (kind == 0) {
        ui->stackedWidget->setCurrentIndex(1);
        ui->labelTitle->setText(QStringLiteral("提示"));
        setWindowTitle(QStringLiteral("提示"));
    }
    // The form leaves every text empty; the confirm button's caption sits on its picture.
    ui->pushButtonCloseNotice_2->setText(QStringLiteral("确定"));
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &PromptDialog::onClose);
    connect(ui->pushButtonCloseNotice_2, &QPushButton::clicked, this, &PromptDialog::onClose);
}

PromptDialog::~PromptDialog()
{
    delete ui;
}

void PromptDialog::SetContent(const QStringList &lines)
{
    if (kind == 0) {
        ui->labelContent->setText(lines.value(0));
        ui->labelContent->adjustSize();
    } else if (kind == 1 && lines.size() <= 4) {
        // A shorter list leaves the lines below it empty.
        ui->labelContext->setText(lines.value(0));
        ui->labelContext_1->setText(lines.value(1));
        ui->labelContext_2->setText(lines.value(2));
        ui->labelContext_3->setText(lines.value(3));
    }
}

void PromptDialog::onClose()
{
    accept();
}

void PromptDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(QString::fromLatin1(Doblix::kPanelColor));
    painter.setPen(QPen(blue, 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(blue);
    painter.drawRoundedRect(rect(), 4, 4);
    // Then what the style sheet gives the dialog itself.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
