#include "selsmllballwid.h"

#include "sievowidgets.h"
#include "smallball.h"

#include "filterengine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

const char *const SelSmllBallWid::kPickedLook =
    "#labText{font:bold 12px \"微软雅黑\";color:#ffffff;border-image:url(:/image/5.png);}";
const char *const SelSmllBallWid::kEmptyLook =
    "#labText{font:bold 12px \"微软雅黑\";color:#ffffff;border-image:url(:/image/6.png);}";

void Ui_SelSmllBallWid::setupUi(QWidget *row)
{
    horizontalLayout_3 = new QHBoxLayout(row);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(19, 0, 18, 0);
    horizontalLayout_3->addSpacing(2);
    labText = new QLabel(row);
    labText->setObjectName(QStringLiteral("labText"));
    labText->setAlignment(Qt::AlignCenter);
    horizontalLayout_3->addWidget(labText);
    horizontalLayout_3->addSpacing(10);
    hBallLay = new QHBoxLayout;
    hBallLay->setObjectName(QStringLiteral("hBallLay"));
    horizontalLayout_3->addLayout(hBallLay);
    HLayoutBtn = new QHBoxLayout;
    HLayoutBtn->setObjectName(QStringLiteral("HLayoutBtn"));
    btnSelAll = new QPushButton(QStringLiteral("全选"), row);
    btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
    btnClear = new QPushButton(QStringLiteral("清除"), row);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    HLayoutBtn->addWidget(btnSelAll);
    HLayoutBtn->addWidget(btnClear);
    horizontalLayout_3->addLayout(HLayoutBtn);
    horizontalLayout_3->addStretch(1);
    QMetaObject::connectSlotsByName(row);
}

SelSmllBallWid::SelSmllBallWid(FilterEngine &eng, int pos, QWidget *parent)
    : QWidget(parent), engine(eng), position(pos), ui(new Ui_SelSmllBallWid)
{
    ui->setupUi(this);
    ui->labText->setFixedSize(42, 24);
    ui->btnSelAll->setFixedSize(44, 22);
    ui->btnClear->setFixedSize(44, 22);
    ui->HLayoutBtn->setContentsMargins(12, 0, 0, 0);
    setStyleSheet(Sievo::ReadStyleSheet(QStringLiteral(":/qss/selBallWid.qss")));
    ui->labText->setText(PositionCaption(position));
    for (int n = 0; n < 10; ++n) {
        auto *ball = new SmallBall(n);
        connect(ball, &SmallBall::sendSmallBallNum, this, &SelSmllBallWid::SaveSelBallNum);
        balls.append(ball);
        ui->hBallLay->addWidget(ball);
    }
    ui->hBallLay->setSpacing(6);
    ui->hBallLay->setContentsMargins(0, 0, 0, 0);
}

SelSmllBallWid::~SelSmllBallWid()
{
    qDeleteAll(balls);
    balls.clear();
    delete ui;
}

QString SelSmllBallWid::PositionCaption(int position)
{
    static const char *const captions[] = {"个", "十", "百", "千", "万"};
    return position >= 0 && position < 5 ? QString::fromUtf8(captions[position]) : QString();
}

// The look is set on the label itself, so the row's own sheet (the buttons) stays.
void SelSmllBallWid::ShowLabelLook(bool picked)
{
    ui->labText->setStyleSheet(QString::fromUtf8(picked ? kPickedLook : kEmptyLook));
}

void SelSmllBallWid::SaveSelBallNum(bool bIsSel, int iNum)
{
    if (bIsSel) {
        engine.AddDigit(position, iNum);
        ShowLabelLook(true);
        return;
    }
    engine.RemoveDigit(position, iNum);
    if (engine.IsPositionEmpty(position))
        ShowLabelLook(false);
}

void SelSmllBallWid::on_btnSelAll_clicked()
{
    engine.ClearPosition(position);
    for (int i = 0; i < balls.size(); ++i) {
        balls.at(i)->setSmallBallBackground(true);
        engine.AddDigit(position, i);
    }
    ShowLabelLook(true);
}

void SelSmllBallWid::on_btnClear_clicked()
{
    engine.ClearPosition(position);
    for (SmallBall *ball : qAsConst(balls))
        ball->setSmallBallBackground(false);
    ShowLabelLook(false);
}
