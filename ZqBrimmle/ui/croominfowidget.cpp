#include "croominfowidget.h"

#include "cheadpiclabel.h"
#include "cmylabeltype.h"
#include "csetroominfodlg.h"
#include "ipromptrunner.h"
#include "mainwindow.h"

#include "core/croominfobll.h"
#include "core/zqroombaseinfo.h"

#include "literaltext.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QColor kPictureBorder(QStringLiteral("#b0b5b8"));
constexpr int kPictureSize = 62;

QFont CardFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    return font;
}

} // namespace

CRoomInfoWidget::CRoomInfoWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                                 ZqBrimle::MainWindow *mainWindow, const QString &programFolder)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_mainWindow(mainWindow)
{
    SetupForm();
    m_bll = new CRoomInfoBll(programFolder);
    InitUI();
    connect(m_labRoomName, &CMyLabelType::LabClick, this, &CRoomInfoWidget::ShowRoomInfo);
    connect(m_headPic, &CHeadPicLabel::CLickLab, this, &CRoomInfoWidget::ShowRoomInfo);
}

CRoomInfoWidget::~CRoomInfoWidget()
{
    delete m_bll;
}

void CRoomInfoWidget::SetupForm()
{
    setObjectName(QStringLiteral("RoomInfoWidget"));
    m_verticalLayout2 = new QVBoxLayout(this);
    m_verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_verticalLayout2->setSpacing(0);
    m_verticalLayout2->setContentsMargins(0, 0, 0, 0);
    m_hLayoutWid = new QWidget(this);
    m_hLayoutWid->setObjectName(QStringLiteral("HLayoutWid"));
    m_hLayoutWhole = new QHBoxLayout(m_hLayoutWid);
    m_hLayoutWhole->setObjectName(QStringLiteral("HLayoutwhole"));
    m_hLayoutWhole->setContentsMargins(0, 0, 0, 0);
    m_hLayoutLeft = new QHBoxLayout;
    m_hLayoutLeft->setObjectName(QStringLiteral("HLayoutLeft"));
    m_vLayoutRight = new QVBoxLayout;
    m_vLayoutRight->setObjectName(QStringLiteral("VLayoutRight"));
    m_verLayoutRoomName = new QHBoxLayout;
    m_verLayoutRoomName->setObjectName(QStringLiteral("VerLayoutRoomName"));
    m_horizontalLayout = new QHBoxLayout;
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_labGroupLv = new QLabel(m_hLayoutWid);
    m_labGroupLv->setObjectName(QStringLiteral("labGroupLv"));
    m_labRoomLv = new QLabel(m_hLayoutWid);
    m_labRoomLv->setObjectName(QStringLiteral("labRoomLv"));
    m_labRoomLv->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_horizontalLayout->addWidget(m_labGroupLv);
    m_horizontalLayout->addWidget(m_labRoomLv);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labRoompub = new QLabel(m_hLayoutWid);
    m_labRoompub->setObjectName(QStringLiteral("labRoompub"));
    m_labRoompub->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labRoompub->setTextFormat(Qt::PlainText);
    m_vLayoutRight->addLayout(m_verLayoutRoomName);
    m_vLayoutRight->addLayout(m_horizontalLayout);
    m_vLayoutRight->addWidget(m_labRoompub);
    m_hLayoutWhole->addLayout(m_hLayoutLeft);
    m_hLayoutWhole->addLayout(m_vLayoutRight);
    m_verticalLayout2->addWidget(m_hLayoutWid);
}

void CRoomInfoWidget::InitUI()
{
    setFixedSize(kWidth, kHeight);
    LoadStyleSheet(QStringLiteral(":/qss/roominfowidget.qss"));
    m_headPic = new CHeadPicLabel(this, 1);
    m_headPic->setObjectName(QStringLiteral("labRoomPic"));
    m_headPic->SetHandCursor(true);
    m_headPic->SetRoomHeadPic(m_info.GetRoomHeadPic(), kPictureSize, kPictureSize, kPictureBorder, 1);
    m_hLayoutLeft->addWidget(m_headPic);
    m_labRoomName = new CMyLabelType(CMyLabelType::kHoverUnderline, this);
    m_labRoomName->setObjectName(QStringLiteral("labRoomName"));
    m_labRoomName->setTextFormat(Qt::PlainText);
    m_verLayoutRoomName->addWidget(m_labRoomName);
    UpdateRoomName();
    UpdateRoomLevel();
    const QString intro = m_info.GetRoomIntro();
    m_labRoompub->setText(intro);
    m_labGroupLv->setFixedSize(16, 17);
    m_hLayoutWid->setContentsMargins(11, 0, 14, 0);
    m_vLayoutRight->setContentsMargins(8, 15, 0, 18);
    SetRoomIntroText(intro);
    m_labRoompub->hide();
}

// ---- texts ------------------------------------------------------------------

QString CRoomInfoWidget::RoomLevelText() const
{
    static const char *const kTexts[] = {"普通群",       "青铜群(%1人)", "白银群(%1人)",
                                         "黄金群(%1人)", "白金群(%1人)", "钻石群(%1人)"};
    const int level = m_info.GetRoomLevel();
    if (level == 0)
        return QString::fromUtf8(kTexts[0]);
    if (level < 0 || level > 5) {
        qWarning().noquote() << "Get RoomLevel is Error :" << level;
        return QString();
    }
    return QString::fromUtf8(kTexts[level]).arg(m_bll ? m_bll->GetLevelMemberLimit(level) : 0);
}

void CRoomInfoWidget::UpdateRoomName()
{
    const QString name = m_info.GetRoomName();
    m_labRoomName->setText(name);
    m_labRoomName->setToolTip(WidgetKit::LiteralText(name));
    SetRoomNameText(name);
}

void CRoomInfoWidget::UpdateRoomLevel()
{
    m_labRoomLv->setText(RoomLevelText());
    m_labGroupLv->setPixmap(
        QPixmap(QStringLiteral(":/image/PublicImage/lv%1.png").arg(m_info.GetRoomLevel())));
}

void CRoomInfoWidget::UpdateRoomIntro()
{
    const QString intro = m_info.GetRoomIntro();
    m_labRoompub->setText(intro);
    SetRoomIntroText(intro);
}

void CRoomInfoWidget::UpdateRoomHeadPic()
{
    m_headPic->SetRoomHeadPic(m_info.GetRoomHeadPic(), kPictureSize, kPictureSize, kPictureBorder, 1);
    m_headPic->update();
}

void CRoomInfoWidget::SetRoomNameText(const QString &text)
{
    const QFont font = CardFont();
    m_labRoomName->setFont(font);
    const QFontMetrics metrics(font);
    const int space = width() - 1 - 135;
    // A name that fits stays whole (eliding to its own width may cut it on rounding).
    m_labRoomName->setText(
        metrics.horizontalAdvance(text) > space ? metrics.elidedText(text, Qt::ElideRight, space) : text);
}

void CRoomInfoWidget::SetRoomIntroText(const QString &text)
{
    m_labRoompub->setToolTip(QString());
    const QFont font = CardFont();
    m_labRoompub->setFont(font);
    const QFontMetrics metrics(font);
    const int space = width() - 1 - 89;
    const int wide = metrics.horizontalAdvance(text);
    if (wide <= space) {
        m_labRoompub->setText(text);
        return;
    }
    m_labRoompub->setToolTip(WidgetKit::LiteralText(text));
    m_labRoompub->setText(metrics.elidedText(text, Qt::ElideRight, space));
}

// ---- clicks and painting ----------------------------------------------------

void CRoomInfoWidget::ShowRoomInfo()
{
    if (m_mainWindow)
        m_mainWindow->RunRoomInfoDlg(2, CSetRoomInfoDlg::kHomePage);
}

void CRoomInfoWidget::ClickHeadPortrait() {}

void CRoomInfoWidget::paintEvent(QPaintEvent *event)
{
    CBaseWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(219, 224, 228, 80));
    painter.drawRect(rect());
    QPen line(QColor(QStringLiteral("#dbe0e4")));
    line.setWidth(1);
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}
