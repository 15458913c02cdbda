#include "noticedialog.h"

#include "iwidgetkitowner.h"
#include "literaltext.h"
#include "webviewsafety.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebView>

namespace {

const char *const kRadioChosen = "font: 18px \"微软雅黑\"; color:#1d92eb;";
const char *const kRadioOther = "font: 18px \"微软雅黑\"; color:#3c3c3c;";

QPushButton *MakeButton(QWidget *parent, const char *name, int width)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 27);
    return button;
}

} // namespace

NoticeDialog::NoticeDialog(int type, int iconKind, QWidget *parent)
    : BaseDialog(parent), m_type(type), m_iconKind(iconKind)
{
    BuildForm();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    SetTitle(QStringLiteral("系统提示"));
    setWindowIcon(QIcon(WidgetKit::Owner().HeadPicPath()));
    SetDialogStyle(QStringLiteral(":/qss/noticeDialog.qss"));
    activateWindow();
    setFocus();

    for (QPushButton *button :
         {m_btnAddFriend, m_btnAgree, m_btnYes, m_btnAccept, m_btnNo, m_btnUnagree, m_btnCancel})
        button->hide();
    m_checkBox->hide();

    ApplyLayout();
    m_webViewContent->setStyleSheet(QStringLiteral("background-color:#f4f4f4;"));
    m_webViewContent->setAcceptDrops(false);

    const QString icon = IconStyleSheet(m_iconKind);
    if (!icon.isEmpty())
        m_labIcon->setStyleSheet(icon);

    for (QPushButton *button : {m_btnAddFriend, m_btnAccept, m_btnYes, m_btnAgree})
        connect(button, &QPushButton::clicked, this, &NoticeDialog::OnBtnAccept);
    for (QPushButton *button : {m_btnCancel, m_btnNo, m_btnUnagree, m_btnExit})
        connect(button, &QPushButton::clicked, this, &NoticeDialog::OnBtnCancel);
    connect(m_radioButtonMin, &QRadioButton::clicked, this, &NoticeDialog::OnRadioButtonMin);
    connect(m_radioButtonClose, &QRadioButton::clicked, this, &NoticeDialog::OnRadioButtonClose);
    connect(m_checkBox, &QCheckBox::clicked, this, &NoticeDialog::OnCheckBoxClicked);

    setFixedSize(450, 220);
    setFixedSize(width() + 2 * kShadowWidth, height() + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

NoticeDialog::~NoticeDialog() = default;

void NoticeDialog::BuildForm()
{
    setObjectName(QStringLiteral("NoticeDialog"));
    setWindowModality(Qt::WindowModal);
    resize(450, 220);
    setMinimumSize(450, 220);
    setMaximumSize(686, 220);

    auto *root = new QVBoxLayout(this);
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);

    m_widgetTop = new QWidget(this);
    m_widgetTop->setObjectName(QStringLiteral("widgetTop"));
    auto *htopLay = new QHBoxLayout(m_widgetTop);
    htopLay->setObjectName(QStringLiteral("htopLay"));
    htopLay->setSpacing(6);
    htopLay->setContentsMargins(10, 0, 0, 0);
    m_labPic = new QLabel(m_widgetTop);
    m_labPic->setObjectName(QStringLiteral("labPic"));
    m_labPic->setFixedSize(15, 14);
    m_labTitleText = new QLabel(m_widgetTop);
    m_labTitleText->setTextFormat(Qt::PlainText);
    m_labTitleText->setObjectName(QStringLiteral("labTitleText"));
    m_labTitleText->setFixedHeight(30);
    m_btnExit = new QPushButton(m_widgetTop);
    m_btnExit->setObjectName(QStringLiteral("btnExit"));
    m_btnExit->setFixedSize(31, 32);
    m_btnExit->setFocusPolicy(Qt::NoFocus);
    htopLay->addWidget(m_labPic);
    htopLay->addWidget(m_labTitleText);
    htopLay->addStretch();
    htopLay->addWidget(m_btnExit, 0, Qt::AlignTop);
    root->addWidget(m_widgetTop);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    m_pageNotice = new QWidget(m_stackedWidget);
    m_pageNotice->setObjectName(QStringLiteral("pageNotice"));
    m_pageNotice->setAttribute(Qt::WA_StyledBackground);
    auto *noticeLay = new QHBoxLayout(m_pageNotice);
    noticeLay->setSpacing(0);
    noticeLay->setContentsMargins(50, 0, 40, 0);
    m_labIcon = new QLabel(m_pageNotice);
    m_labIcon->setObjectName(QStringLiteral("labIcon"));
    m_labIcon->setFixedSize(70, 73);
    m_webViewContent = new QWebView(m_pageNotice);
    m_webViewContent->setObjectName(QStringLiteral("webViewContent"));
    m_webViewContent->setFixedSize(300, 140);
    m_webViewContent->setFocusPolicy(Qt::NoFocus);
    m_webViewContent->setContextMenuPolicy(Qt::NoContextMenu);
    m_webViewContent->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                     QPainter::SmoothPixmapTransform);
    WebViewSafety::Restrict(m_webViewContent);
    m_webViewContent->setUrl(QUrl(QStringLiteral("about:blank")));
    noticeLay->addWidget(m_labIcon, 0, Qt::AlignVCenter);
    noticeLay->addWidget(m_webViewContent, 0, Qt::AlignVCenter);
    m_stackedWidget->addWidget(m_pageNotice);

    m_pageExitSystem = new QWidget(m_stackedWidget);
    m_pageExitSystem->setObjectName(QStringLiteral("pageExitSystem"));
    m_pageExitSystem->setAttribute(Qt::WA_StyledBackground);
    auto *exitLay = new QVBoxLayout(m_pageExitSystem);
    exitLay->setContentsMargins(44, 0, 0, 0);
    m_labelcloseText = new QLabel(QStringLiteral("关闭窗口时"), m_pageExitSystem);
    m_labelcloseText->setObjectName(QStringLiteral("labelcloseText"));
    m_labelcloseText->setFixedSize(80, 15);
    auto *radioLay = new QHBoxLayout();
    m_radioButtonMin = new QRadioButton(QStringLiteral("最小化到托盘"), m_pageExitSystem);
    m_radioButtonMin->setObjectName(QStringLiteral("radioButtonMin"));
    m_radioButtonMin->setFixedHeight(20);
    m_radioButtonClose = new QRadioButton(QStringLiteral("直接退出程序"), m_pageExitSystem);
    m_radioButtonClose->setObjectName(QStringLiteral("radioButtonClose"));
    m_radioButtonClose->setFixedHeight(20);
    radioLay->addWidget(m_radioButtonMin);
    radioLay->addWidget(m_radioButtonClose);
    radioLay->addStretch();
    exitLay->addStretch();
    exitLay->addWidget(m_labelcloseText);
    exitLay->addLayout(radioLay);
    exitLay->addStretch();
    m_stackedWidget->addWidget(m_pageExitSystem);
    m_stackedWidget->setCurrentIndex(0);
    root->addWidget(m_stackedWidget);

    m_widgetBottom = new QWidget(this);
    m_widgetBottom->setObjectName(QStringLiteral("widgetBottom"));
    m_widgetBottom->setAttribute(Qt::WA_StyledBackground);
    m_widgetBottom->setFixedHeight(42);
    auto *bottomLay = new QHBoxLayout(m_widgetBottom);
    bottomLay->setContentsMargins(10, 0, 10, 0);
    m_checkBox = new QCheckBox(QStringLiteral("不再提示"), m_widgetBottom);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    bottomLay->addWidget(m_checkBox);
    bottomLay->addStretch();
    m_btnAddFriend = MakeButton(m_widgetBottom, "btnAddFriend", 95);
    m_btnAgree = MakeButton(m_widgetBottom, "btnAgree", 70);
    m_btnYes = MakeButton(m_widgetBottom, "btnYes", 70);
    m_btnAccept = MakeButton(m_widgetBottom, "btnAccept", 70);
    m_btnNo = MakeButton(m_widgetBottom, "btnNo", 70);
    m_btnUnagree = MakeButton(m_widgetBottom, "btnUnagree", 70);
    m_btnCancel = MakeButton(m_widgetBottom, "btnCancel", 70);
    for (QPushButton *button :
         {m_btnAddFriend, m_btnAgree, m_btnYes, m_btnAccept, m_btnNo, m_btnUnagree, m_btnCancel})
        bottomLay->addWidget(button);
    root->addWidget(m_widgetBottom);
}

void NoticeDialog::ApplyLayout()
{
    auto show = [](QPushButton *button, const char *text) {
        button->setText(QString::fromUtf8(text));
        button->show();
    };
    switch (m_type) {
    case 1:
    case 3:
    case 7:
    case 11:
    case 4096:
        show(m_btnAccept, "确  定");
        show(m_btnCancel, "取  消");
        break;
    case 5:
    case 6:
        show(m_btnAgree, "同  意");
        show(m_btnUnagree, "拒  绝");
        break;
    case 8:
        show(m_btnAccept, "确  定");
        show(m_btnCancel, "取  消");
        PrepareCloseChoice();
        break;
    case 9:
        show(m_btnYes, "是");
        show(m_btnNo, "否");
        break;
    case 10:
        show(m_btnAddFriend, "加为好友");
        show(m_btnCancel, "取  消");
        break;
    default:
        show(m_btnAccept, "确  定");
        break;
    }
}

void NoticeDialog::PrepareCloseChoice()
{
    m_stackedWidget->setCurrentIndex(1);
    const QString closeTitle = QStringLiteral("关闭提示");
    setWindowTitle(closeTitle);
    m_labTitleText->setText(closeTitle);

    IWidgetKitOwner &owner = WidgetKit::Owner();
    const bool askOnClose = owner.GetIsRecodCloseState();
    const bool minTray = owner.GetIsMinTray();
    m_checkBox->setChecked(!askOnClose);
    m_checkBox->show();
    m_radioButtonMin->setChecked(minTray);
    m_radioButtonClose->setChecked(!minTray);
    m_radioButtonMin->setStyleSheet(QString::fromUtf8(minTray ? kRadioChosen : kRadioOther));
    m_radioButtonClose->setStyleSheet(QString::fromUtf8(minTray ? kRadioOther : kRadioChosen));
}

QString NoticeDialog::IconStyleSheet(int iconKind)
{
    static const char *const files[] = {"ques.png",  "pro.png",  "err.png",
                                        "right.png", "wait.png", "warn.png"};
    if (iconKind < 0 || iconKind > 5)
        return QString();
    return QStringLiteral("QLabel#labIcon{border-image: url(:/images/noticedialog/%1);}")
        .arg(QLatin1String(files[iconKind]));
}

void NoticeDialog::SetTitle(QString title)
{
    m_title = title;
    setWindowTitle(title);
    m_labTitleText->setText(title);
}

void NoticeDialog::SetContent(QString text)
{
    m_webViewContent->setToolTip(WidgetKit::LiteralText(text));
    const int width = 3 * (m_webViewContent->width() - 1) - kElideReserve;
    const QString elided = ElideTextToWidget(text, m_webViewContent, width);
    // Texts come from peers and servers too: shown as text, never as markup.
    const QString page =
        GetHtmlNoticeContent(elided.toHtmlEscaped(), QStringLiteral(":/html/strNoticeContent.html"));
    m_webViewContent->setHtml(page, QUrl());
}

bool NoticeDialog::IsMinTraySelected() const
{
    return m_radioButtonMin->isChecked();
}

void NoticeDialog::ShowOnlyAcceptButton()
{
    m_btnAddFriend->hide();
    m_btnCancel->hide();
    m_stackedWidget->setCurrentIndex(0);
    m_btnAccept->setText(QStringLiteral("确  定"));
    m_btnAccept->show();
}

void NoticeDialog::OnBtnAccept()
{
    accept();
}

void NoticeDialog::OnBtnCancel()
{
    reject();
}

void NoticeDialog::OnRadioButtonMin(bool state)
{
    m_radioButtonClose->setChecked(!state);
    m_radioButtonMin->setChecked(state);
    m_radioButtonMin->setStyleSheet(QString::fromUtf8(kRadioChosen));
    m_radioButtonClose->setStyleSheet(QString::fromUtf8(kRadioOther));
    if (state)
        WidgetKit::Owner().WriteCloseSwitch(IWidgetKitOwner::MinTraySwitch, true);
}

void NoticeDialog::OnRadioButtonClose(bool state)
{
    m_radioButtonMin->setChecked(!state);
    m_radioButtonClose->setChecked(state);
    m_radioButtonClose->setStyleSheet(QString::fromUtf8(kRadioChosen));
    m_radioButtonMin->setStyleSheet(QString::fromUtf8(kRadioOther));
    if (state)
        WidgetKit::Owner().WriteCloseSwitch(IWidgetKitOwner::MinTraySwitch, false);
}

void NoticeDialog::OnCheckBoxClicked(bool state)
{
    WidgetKit::Owner().WriteCloseSwitch(IWidgetKitOwner::RecodCloseStateSwitch, !state);
}

void NoticeDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    BaseDialog::keyPressEvent(event);
}

void NoticeDialog::paintEvent(QPaintEvent *event)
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
