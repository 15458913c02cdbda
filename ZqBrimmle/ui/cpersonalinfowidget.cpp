#include "cpersonalinfowidget.h"

#include "cheadpiclabel.h"
#include "cmylabeltype.h"

#include "core/zqroombaseinfo.h"

#include "literaltext.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kPictureBorder(QStringLiteral("#ffffff"));
constexpr int kPictureSize = 62;

} // namespace

CPersonalInfoWidget::CPersonalInfoWidget(ZqRoomBaseInfo &info, QWidget *parent)
    : CBaseWidget(parent), m_info(info)
{
    SetupForm();
    InitAllVariable();
    InitUI();
    connect(m_btnPersonal, &QPushButton::clicked, this, &CPersonalInfoWidget::personalInfo);
    connect(m_btnSign, &QPushButton::clicked, this, &CPersonalInfoWidget::personalSign);
    connect(m_btnPay, &QPushButton::clicked, this, &CPersonalInfoWidget::personalPay);
    connect(m_labPic, &CHeadPicLabel::CLickLab, this, &CPersonalInfoWidget::PersonalPic);
}

CPersonalInfoWidget::~CPersonalInfoWidget()
{
    m_btnPersonal->disconnect(this);
    m_btnSign->disconnect(this);
    m_btnPay->disconnect(this);
    m_labPic->disconnect(this);
}

void CPersonalInfoWidget::SetupForm()
{
    setObjectName(QStringLiteral("CPersonalInfoWidget"));
    setWindowTitle(QStringLiteral("Form"));
    m_verticalLayout3 = new QVBoxLayout(this);
    m_verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    m_verticalLayout3->setSpacing(0);
    m_verticalLayout3->setContentsMargins(0, 0, 0, 0);
    m_vLayoutAllWid = new QWidget(this);
    m_vLayoutAllWid->setObjectName(QStringLiteral("VLayoutAllWid"));
    m_verticalLayout2 = new QVBoxLayout(m_vLayoutAllWid);
    m_verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_hLayoutTop = new QHBoxLayout;
    m_hLayoutTop->setObjectName(QStringLiteral("HLayoutTop"));
    m_hLayoutPic = new QHBoxLayout;
    m_hLayoutPic->setObjectName(QStringLiteral("HLayoutPic"));
    m_verticalLayout = new QVBoxLayout;
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_vLayoutName = new QHBoxLayout;
    m_vLayoutName->setObjectName(QStringLiteral("VLayoutName"));
    m_horizontalLayout = new QHBoxLayout;
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_labCurrentZqB = new QLabel(m_vLayoutAllWid);
    m_labCurrentZqB->setObjectName(QStringLiteral("labCurrentZqB"));
    m_labCurrentZqB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labNumZqB = new QLabel(m_vLayoutAllWid);
    m_labNumZqB->setObjectName(QStringLiteral("labNumZqB"));
    m_labNumZqB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_horizontalLayout->addWidget(m_labCurrentZqB);
    m_horizontalLayout->addWidget(m_labNumZqB);
    m_verticalLayout->addLayout(m_vLayoutName);
    m_verticalLayout->addLayout(m_horizontalLayout);
    m_hLayoutTop->addLayout(m_hLayoutPic);
    m_hLayoutTop->addLayout(m_verticalLayout);
    m_hLayoutBottom = new QHBoxLayout;
    m_hLayoutBottom->setObjectName(QStringLiteral("HLayoutBottom"));
    m_hLayoutBottom->setSpacing(0);
    m_btnPersonal = new QPushButton(m_vLayoutAllWid);
    m_btnPersonal->setObjectName(QStringLiteral("btnPersonal"));
    m_btnSign = new QPushButton(m_vLayoutAllWid);
    m_btnSign->setObjectName(QStringLiteral("btnSign"));
    m_btnPay = new QPushButton(m_vLayoutAllWid);
    m_btnPay->setObjectName(QStringLiteral("btnPay"));
    m_hLayoutBottom->addWidget(m_btnPersonal);
    m_hLayoutBottom->addWidget(m_btnSign);
    m_hLayoutBottom->addWidget(m_btnPay);
    m_verticalLayout2->addLayout(m_hLayoutTop);
    m_verticalLayout2->addLayout(m_hLayoutBottom);
    m_verticalLayout3->addWidget(m_vLayoutAllWid);
}

void CPersonalInfoWidget::InitAllVariable()
{
    m_labPic = nullptr;
    m_labName = nullptr;
}

void CPersonalInfoWidget::InitUI()
{
    setFixedSize(kWidth, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/personalinfowidget.qss"));
    m_btnPersonal->setFixedSize(70, 24);
    m_btnPay->setFixedSize(52, 24);
    m_btnSign->setFixedSize(52, 24);
    m_labPic = new CHeadPicLabel(this, 1);
    m_labPic->setObjectName(QStringLiteral("labPic"));
    m_hLayoutPic->addWidget(m_labPic);
    PersonalPic();
    m_labName = new CMyLabelType(CMyLabelType::kPlain, this);
    m_labName->setObjectName(QStringLiteral("labName"));
    m_labName->setTextFormat(Qt::PlainText);
    m_vLayoutName->addWidget(m_labName);
    ShowNickName();
    m_labCurrentZqB->setText(QStringLiteral("当前Zq币："));
    m_labCurrentZqB->setFixedWidth(57);
    m_labNumZqB->setText(QString::number(quint32(m_info.GetUserBalance())));
    setContentsMargins(0, 1, 0, 1);
    m_verticalLayout->setContentsMargins(0, 10, 0, 0);
    m_labName->setToolTip(WidgetKit::LiteralText(m_labName->text()));
    ElideNameText();
}

void CPersonalInfoWidget::ShowNickName()
{
    const QString nick = m_info.GetUserNickName();
    m_labName->setText(nick.isEmpty() ? m_info.GetUserZqId() : nick);
}

void CPersonalInfoWidget::ElideNameText()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const QString text = m_labName->text();
    // A name that fits stays whole (eliding to its own width may cut it on rounding).
    if (metrics.horizontalAdvance(text) > kNameSpace)
        m_labName->setText(metrics.elidedText(text, Qt::ElideRight, kNameSpace));
}

void CPersonalInfoWidget::PersonalPic()
{
    m_labPic->SetUserHeadPic(m_info.GetUserHeadPic(), kPictureSize, kPictureSize, kPictureBorder, 2,
                             m_info.GetUserState());
    m_labPic->update();
    ++m_pictureShows;
}

void CPersonalInfoWidget::personalInfo() {}

void CPersonalInfoWidget::personalSign() {}

void CPersonalInfoWidget::personalPay() {}

void CPersonalInfoWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CPersonalInfoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CPersonalInfoWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CPersonalInfoWidget::paintEvent(QPaintEvent *event)
{
    CBaseWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(QStringLiteral("#cfd6db")), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, width(), 0);
}
