#include "newnoticedlg.h"

#include "iwidgetkitowner.h"
#include "literaltext.h"
#include "webviewsafety.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebView>

namespace {

const char *const kWarnIcon = "border-image: url(:/images/public/warn.png);";
const char *const kCorrIcon = "border-image: url(:/images/public/corr.png);";
const char *const kLinkStyle =
    "font: 12px \"微软雅黑\";color:#0dafef;border:0px;border-bottom:0px solid #0dafef;";

template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

NewNoticeDlg::NewNoticeDlg(QWidget *parent) : BaseDialog(parent)
{
    BuildForm();
    setWindowIcon(QIcon(WidgetKit::Owner().HeadPicPath()));
    SetDialogStyle(QStringLiteral(":/qss/newnoticedlg.qss"));

    for (QWidget *widget : std::initializer_list<QWidget *>{m_labTitle, m_btnMin, m_btnClose,
                                                            m_labContentIcon, m_webViewContnetText, m_cbState,
                                                            m_btnLeft, m_labSpace, m_btnOK, m_btnCancle})
        widget->hide();
    m_webViewContnetText->setStyleSheet(QStringLiteral("background-color:#f4f4f4;"));

    connect(m_btnMin, &QPushButton::clicked, this, &BaseDialog::dlgShowMin);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnCancle, &QPushButton::clicked, this, &NewNoticeDlg::btnCancleDlg);
}

NewNoticeDlg::~NewNoticeDlg() = default;

void NewNoticeDlg::BuildForm()
{
    setObjectName(QStringLiteral("NewNoticeDlg"));
    setWindowTitle(QStringLiteral("NewNoticeDlg"));
    resize(450, 220);
    setMinimumSize(450, 220);
    setMaximumSize(450, 220);

    m_verticalLayout = Named(new QVBoxLayout(this), "verticalLayout");
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_topWid = Named(new QWidget(this), "topWid");
    auto *hTopBtnLay = Named(new QHBoxLayout(m_topWid), "hTopBtnLay");
    hTopBtnLay->setSpacing(0);
    hTopBtnLay->setContentsMargins(10, 0, 0, 0);
    m_labIcon = Named(new QLabel(m_topWid), "labIcon");
    m_labIcon->setFixedSize(15, 14);
    m_labTitle = Named(new QLabel(m_topWid), "labTitle");
    m_labTitle->setTextFormat(Qt::PlainText);
    m_labTitle->setFixedHeight(30);
    m_btnMin = Named(new QPushButton(m_topWid), "btnMin");
    m_btnMin->setFixedSize(31, 32);
    m_btnClose = Named(new QPushButton(m_topWid), "btnClose");
    m_btnClose->setFixedSize(31, 32);
    hTopBtnLay->addWidget(m_labIcon);
    hTopBtnLay->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    hTopBtnLay->addWidget(m_labTitle);
    hTopBtnLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hTopBtnLay->addWidget(m_btnMin, 0, Qt::AlignTop);
    hTopBtnLay->addWidget(m_btnClose, 0, Qt::AlignTop | Qt::AlignRight);
    m_verticalLayout->addWidget(m_topWid);

    m_stackedWidget = Named(new QStackedWidget(this), "stackedWidget");
    m_basePageI = Named(new QWidget(m_stackedWidget), "BasePageI");
    m_basePageI->setAttribute(Qt::WA_StyledBackground);
    auto *verticalLayout2 = Named(new QVBoxLayout(m_basePageI), "verticalLayout_2");
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    auto *horizontalLayout = Named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(50, 0, 0, 0);
    m_labContentIcon = Named(new QLabel(m_basePageI), "labContentIcon");
    m_labContentIcon->setFixedSize(70, 73);
    m_webViewContnetText = Named(new QWebView(m_basePageI), "webViewContnetText");
    m_webViewContnetText->setFixedSize(300, 124);
    WebViewSafety::Restrict(m_webViewContnetText);
    m_webViewContnetText->setUrl(QUrl(QStringLiteral("about:blank")));
    horizontalLayout->addWidget(m_labContentIcon, 0, Qt::AlignVCenter);
    horizontalLayout->addWidget(m_webViewContnetText, 0, Qt::AlignVCenter);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout2->addLayout(horizontalLayout);

    auto *horizontalLayout2 = Named(new QHBoxLayout(), "horizontalLayout_2");
    horizontalLayout2->setSpacing(0);
    horizontalLayout2->setContentsMargins(133, 0, 0, 0);
    m_cbState = Named(new QCheckBox(m_basePageI), "cbState");
    horizontalLayout2->addWidget(m_cbState);
    verticalLayout2->addLayout(horizontalLayout2);
    m_stackedWidget->addWidget(m_basePageI);
    m_verticalLayout->addWidget(m_stackedWidget);

    m_bottomWid = Named(new QWidget(this), "bottomWid");
    m_bottomWid->setAttribute(Qt::WA_StyledBackground);
    m_bottomWid->setFixedHeight(42);
    auto *hBottomLay = Named(new QHBoxLayout(m_bottomWid), "hBottomLay");
    hBottomLay->setSpacing(6);
    hBottomLay->setContentsMargins(10, 0, 10, 0);
    m_btnLeft = Named(new QPushButton(m_bottomWid), "btnLeft");
    m_btnLeft->setFixedSize(72, 15);
    m_labSpace = Named(new QLabel(m_bottomWid), "labSpace");
    m_btnOK = Named(new QPushButton(m_bottomWid), "btnOK");
    m_btnOK->setFixedSize(70, 27);
    m_btnCancle = Named(new QPushButton(m_bottomWid), "btnCancle");
    m_btnCancle->setFixedSize(70, 27);
    hBottomLay->addWidget(m_btnLeft);
    hBottomLay->addWidget(m_labSpace);
    hBottomLay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hBottomLay->addWidget(m_btnOK);
    hBottomLay->addWidget(m_btnCancle);
    m_verticalLayout->addWidget(m_bottomWid);
}

void NewNoticeDlg::SetDlgType(int type)
{
    if (type >= 1 && type <= 8) {
        connect(m_btnOK, &QPushButton::clicked, this, &NewNoticeDlg::btnOKDlg, Qt::UniqueConnection);

        for (QWidget *widget : std::initializer_list<QWidget *>{m_labTitle, m_labContentIcon,
                                                                m_webViewContnetText, m_btnClose, m_labSpace})
            widget->show();

        auto button = [](QPushButton *b, const char *text) {
            b->setText(QString::fromUtf8(text));
            b->show();
        };
        switch (type) {
        case 1:
        case 6:
        case 7:
            m_labContentIcon->setStyleSheet(QString::fromUtf8(kWarnIcon));
            button(m_btnOK, "确 认");
            button(m_btnCancle, "取 消");
            break;
        case 2:
            m_labContentIcon->setStyleSheet(QString::fromUtf8(kCorrIcon));
            button(m_btnOK, "确 认");
            break;
        case 3:
            button(m_btnOK, "完善资料");
            m_btnOK->setFixedSize(70, 27);
            button(m_btnCancle, "完 成");
            break;
        case 4:
            button(m_btnOK, "确 定");
            button(m_btnCancle, "取 消");
            button(m_btnLeft, "管理屏蔽名单");
            m_cbState->setText(QStringLiteral("不接收任何临时会话消息"));
            m_cbState->show();
            break;
        case 5:
            m_labContentIcon->setStyleSheet(QString::fromUtf8(kWarnIcon));
            button(m_btnOK, "解除屏蔽人");
            button(m_btnCancle, "取 消");
            button(m_btnLeft, "管理屏蔽名单");
            break;
        case 8:
            m_labContentIcon->setStyleSheet(QString::fromUtf8(kWarnIcon));
            button(m_btnCancle, "关 闭");
            break;
        }
        if (type == 4 || type == 5) {
            m_btnLeft->setStyleSheet(QString::fromUtf8(kLinkStyle));
            connect(m_btnLeft, &QPushButton::clicked, this, &NewNoticeDlg::OpenShiledUserUI,
                    Qt::UniqueConnection);
            connect(m_cbState, &QCheckBox::clicked, this, &NewNoticeDlg::IsRecvTmpChatMsg,
                    Qt::UniqueConnection);
        }
    }
    setFixedSize(450, 220);
    setFixedSize(width() + 2 * kShadowWidth, height() + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void NewNoticeDlg::SetTitle(QString title)
{
    m_labTitle->setText(title);
    setWindowIconText(title);
    setWindowTitle(title);
}

void NewNoticeDlg::SetIconType(int kind)
{
    static const char *const files[] = {"ques.png",  "pro.png",  "err.png",
                                        "right.png", "wait.png", "warn.png"};
    if (kind < 0 || kind > 5)
        return;
    m_labContentIcon->setStyleSheet(
        QStringLiteral("QLabel#labContentIcon{border-image: url(:/images/noticedialog/%1);}")
            .arg(QLatin1String(files[kind])));
}

void NewNoticeDlg::SetContent(QString text)
{
    m_webViewContnetText->setToolTip(WidgetKit::LiteralText(text));
    const int width = 3 * (m_webViewContnetText->width() - 1) - kElideReserve;
    const QString elided = ElideTextToWidget(text, m_webViewContnetText, width);
    // Texts come from peers and servers too: shown as text, never as markup.
    const QString page =
        GetHtmlNoticeContent(elided.toHtmlEscaped(), QStringLiteral(":/html/strNewNoticeContent.html"));
    m_webViewContnetText->setHtml(page, QUrl());
}

void NewNoticeDlg::btnCancleDlg()
{
    reject();
}

void NewNoticeDlg::btnOKDlg()
{
    accept();
}

void NewNoticeDlg::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x81, 0xc1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth), 4, 4);
    painter.restore();
}
