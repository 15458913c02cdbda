#include "cpromptdlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char kWarnIcon[] = "#labIcon{border-image: url(:/image/PromptDlgImage/Warn.png);}";
const char kCorrIcon[] = "#labIcon{border-image: url(:/image/PromptDlgImage/corr.png);}";
const char kErrIcon[] = "#labIcon{border-image: url(:/image/PromptDlgImage/err.png);}";

QWidget *NamedWidget(const char *name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setAttribute(Qt::WA_StyledBackground); // the style sheet paints its background
    return widget;
}

template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

CPromptDlg::CPromptDlg(QWidget *parent) : CBaseDlg(parent)
{
    SetupForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("CPromptDlg"));
    LoadStyleSheet(QStringLiteral(":/qss/PromptDlg.qss"));
    setContentsMargins(1, 0, 1, 1);
    setFixedSize(kWidth, kHeight);
    setWindowIcon(QIcon(QStringLiteral(":/image/PublicImage/RoomHeadPic.png")));
    connect(m_ui.btnExit, &QPushButton::clicked, this, &CPromptDlg::ClickedCancleCloseProDlg);
    connect(m_ui.btnCancle, &QPushButton::clicked, this, &CPromptDlg::ClickedCancleCloseProDlg);
    connect(m_ui.btnOk, &QPushButton::clicked, this, &CPromptDlg::ClickedOKCloseProDlg);
}

CPromptDlg::~CPromptDlg() = default;

void CPromptDlg::SetupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPromptDlg"));
    resize(644, 461);

    m_ui.verticalLayout = Named(new QVBoxLayout(this), "verticalLayout");
    m_ui.verticalLayout->setSpacing(0);
    m_ui.verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_ui.TopWid = NamedWidget("TopWid", this);
    m_ui.TopWid->setFixedHeight(38);
    m_ui.hTopLay = Named(new QHBoxLayout(m_ui.TopWid), "hTopLay");
    m_ui.hTopLay->setSpacing(0);
    m_ui.hTopLay->setContentsMargins(14, 0, 0, 0);
    m_ui.labTitle = Named(new QLabel(m_ui.TopWid), "labTitle");
    m_ui.hTopLay->addWidget(m_ui.labTitle);
    m_ui.hTopLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.btnExit = Named(new QPushButton(m_ui.TopWid), "btnExit");
    m_ui.btnExit->setFixedSize(31, 31);
    m_ui.btnExit->setFocusPolicy(Qt::NoFocus);
    m_ui.hTopLay->addWidget(m_ui.btnExit);
    m_ui.verticalLayout->addWidget(m_ui.TopWid);

    m_ui.CenterWid = NamedWidget("CenterWid", this);
    m_ui.hCenterLay = Named(new QHBoxLayout(m_ui.CenterWid), "hCenterLay");
    m_ui.hCenterLay->setSpacing(11);
    m_ui.hCenterLay->setContentsMargins(70, 0, 15, 0);
    m_ui.labIcon = Named(new QLabel(m_ui.CenterWid), "labIcon");
    m_ui.labIcon->setFixedSize(70, 73);
    m_ui.hCenterLay->addWidget(m_ui.labIcon);
    m_ui.labText = Named(new QLabel(m_ui.CenterWid), "labText");
    m_ui.labText->setWordWrap(true);
    m_ui.hCenterLay->addWidget(m_ui.labText);
    m_ui.verticalLayout->addWidget(m_ui.CenterWid);

    m_ui.BottomWid = NamedWidget("BottomWid", this);
    m_ui.BottomWid->setFixedHeight(40);
    m_ui.hBottomLay = Named(new QHBoxLayout(m_ui.BottomWid), "hBottomLay");
    m_ui.hBottomLay->setSpacing(19);
    m_ui.hBottomLay->setContentsMargins(0, 0, 10, 8);
    m_ui.labSpace = Named(new QLabel(m_ui.BottomWid), "labSpace");
    m_ui.labSpace->setMaximumSize(16777215, 1);
    m_ui.hBottomLay->addWidget(m_ui.labSpace);
    // The button pictures carry no words of their own here, so the buttons do.
    m_ui.btnOk = Named(new QPushButton(QStringLiteral("确定"), m_ui.BottomWid), "btnOk");
    m_ui.btnOk->setFixedSize(70, 27);
    m_ui.hBottomLay->addWidget(m_ui.btnOk);
    m_ui.btnCancle = Named(new QPushButton(QStringLiteral("取消"), m_ui.BottomWid), "btnCancle");
    m_ui.btnCancle->setFixedSize(70, 27);
    m_ui.hBottomLay->addWidget(m_ui.btnCancle);
    m_ui.verticalLayout->addWidget(m_ui.BottomWid);

    setWindowTitle(QStringLiteral("Dialog"));
}

QString CPromptDlg::IconStyleSheet(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        return QLatin1String(kWarnIcon);
    case 3:
    case 8:
        return QLatin1String(kCorrIcon);
    case 7:
        return QLatin1String(kErrIcon);
    default:
        return QString();
    }
}

bool CPromptDlg::HidesCancel(int kind)
{
    return kind >= 5 && kind <= 8;
}

void CPromptDlg::SetPromptInfo(const QString &title, const QString &text, int kind)
{
    m_ui.labTitle->setTextFormat(Qt::PlainText);
    m_ui.labTitle->setText(title);
    setWindowTitle(title);
    m_ui.labText->setWordWrap(true);
    // Texts carry names users chose (cards, room names): shown as written, never as markup.
    m_ui.labText->setTextFormat(Qt::PlainText);
    m_ui.labText->setText(text);
    const QString icon = IconStyleSheet(kind);
    if (!icon.isEmpty())
        m_ui.labIcon->setStyleSheet(icon);
    if (HidesCancel(kind))
        m_ui.btnCancle->hide();
}

void CPromptDlg::ClickedCancleCloseProDlg()
{
    reject();
}

void CPromptDlg::ClickedOKCloseProDlg()
{
    accept();
}

void CPromptDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(QStringLiteral("#2e81c1"));
    painter.setPen(QPen(blue, 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(blue);
    painter.drawRoundedRect(rect(), 4, 4);
}
