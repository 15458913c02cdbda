/*
 * Builds a dialog of fixed size in code, fills its text label with rich text and paints a rounded
 * blue plate behind its child widgets. The constructor registers the resources, has Form create
 * the widgets, loads the style sheet and then sets sizes that replace some of the form's own.
 * AboutText needs no dialog: it turns a version string and the three build-time constants into
 * HTML. The dialog does not close itself; a click on the close button leaves it as a signal.
 */
#include "about.h"

#include "core/loginuserconfig.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAboutResourceFile()
{
    // Registers the compiled-in "about" collection so that paths such as :/qss/about.qss resolve
    // even when the resource sits in a static library. Qt skips a collection it already knows, so
    // a second dialog may run this again.
    Q_INIT_RESOURCE(about);
}

#ifndef ZQ_OPERATOR_WEBSITE
// A build can define this and the two macros below to put in its own texts. Each has to be a plain
// string literal, because it initialises a const char pointer.
#define ZQ_OPERATOR_WEBSITE "http://www.zqcaipiao.com"
#endif
#ifndef ZQ_OPERATOR_COMPANY
// Holds non-ASCII text, so the source must be compiled with UTF-8 literals: AboutText decodes
// these bytes with fromUtf8.
#define ZQ_OPERATOR_COMPANY "Zq彩票管家 运营团队"
#endif
#ifndef ZQ_OPERATOR_RIGHTS
#define ZQ_OPERATOR_RIGHTS "Copyright © Zq. All Rights Reserved. 备案号：待定"
#endif

const char *const About::kWebSite = ZQ_OPERATOR_WEBSITE;
const char *const About::kCompany = ZQ_OPERATOR_COMPANY;
const char *const About::kRights = ZQ_OPERATOR_RIGHTS;

// Plain holder of widget pointers. The widgets belong to the dialog through Qt's parent tree, so
// deleting a Form frees none of them.
struct About::Form
{
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *hToplay = nullptr;
    QWidget *widget_4 = nullptr;
    QLabel *labTitle = nullptr;
    QPushButton *btnExit = nullptr;
    QWidget *widget_2 = nullptr;
    QLabel *labPic = nullptr;
    QWidget *widget = nullptr;
    QLabel *labText = nullptr;
    QWidget *widget_3 = nullptr;

    // Stacks four strips without gaps: title row, picture, text and a filler. The order of the add
    // calls on verticalLayout_2 is the order on screen.
    void setupUi(QWidget *dialog)
    {
        // Holds only until the constructor fixes the size at 461 x 402.
        dialog->resize(425, 379);
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        // Created without a parent; addLayout below hands it to the dialog's main layout, which
        // then owns it.
        hToplay = new QHBoxLayout;
        hToplay->setObjectName(QStringLiteral("hToplay"));
        hToplay->setSpacing(0);
        widget_4 = new QWidget(dialog);
        widget_4->setObjectName(QStringLiteral("widget_4"));
        widget_4->setFixedSize(64, 31);
        auto *verticalLayout_3 = new QVBoxLayout(widget_4);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 2, 0, 0);
        labTitle = new QLabel(widget_4);
        labTitle->setObjectName(QStringLiteral("labTitle"));
        labTitle->setFixedSize(63, 14);
        verticalLayout_3->addWidget(labTitle);
        hToplay->addWidget(widget_4);
        hToplay->addStretch();
        btnExit = new QPushButton(dialog);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        btnExit->setFocusPolicy(Qt::NoFocus);
        // Top alignment keeps the button at the upper edge when the row is higher than the button.
        hToplay->addWidget(btnExit, 0, Qt::AlignTop);
        verticalLayout_2->addLayout(hToplay);

        widget_2 = new QWidget(dialog);
        widget_2->setObjectName(QStringLiteral("widget_2"));
        auto *horizontalLayout_2 = new QHBoxLayout(widget_2);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        auto *horizontalLayout = new QHBoxLayout;
        horizontalLayout->setSpacing(0);
        // With the 71 px picture this strip comes to 70 + 71 + 20 = 161 px.
        horizontalLayout->setContentsMargins(0, 70, 0, 20);
        horizontalLayout->addStretch();
        labPic = new QLabel(widget_2);
        labPic->setObjectName(QStringLiteral("labPic"));
        labPic->setFixedSize(182, 71);
        horizontalLayout->addWidget(labPic);
        horizontalLayout->addStretch();
        horizontalLayout_2->addLayout(horizontalLayout);
        verticalLayout_2->addWidget(widget_2);

        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        auto *verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        labText = new QLabel(widget);
        labText->setObjectName(QStringLiteral("labText"));
        labText->setFixedHeight(160);
        labText->setContextMenuPolicy(Qt::NoContextMenu);
        // Qt opens a clicked link in the system browser itself, so no linkActivated handler is
        // needed.
        labText->setOpenExternalLinks(true);
        labText->setTextFormat(Qt::RichText);
        verticalLayout->addWidget(labText);
        verticalLayout_2->addWidget(widget);

        widget_3 = new QWidget(dialog);
        widget_3->setObjectName(QStringLiteral("widget_3"));
        // The filler takes the height left over.
        widget_3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        verticalLayout_2->addWidget(widget_3);
        for (QWidget *w : {widget, widget_2, widget_3})
            w->setAttribute(Qt::WA_StyledBackground);
    }
};

About::About(QWidget *parent) : BaseDialog(parent), m_ui(new Form)
{
    // Must run before SetDialogStyle, which is given a path inside this resource.
    InitAboutResourceFile();
    m_ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/about.qss"));
    setWindowTitle(QStringLiteral("关于Zq"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    // The text label below is 449 wide, 12 less than the window, which leaves 6 px at each side;
    // change the two widths together.
    setFixedSize(461, 402);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    m_ui->btnExit->setFixedSize(31, 32);
    m_ui->labPic->setFixedHeight(71);
    m_ui->labText->setFixedWidth(449);
    m_ui->hToplay->setContentsMargins(15, 0, 0, 1);
    QString version = g_LoginUserConfig ? g_LoginUserConfig->GetClientVersion() : QString();
    // Catches both a missing login configuration and one without a version.
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    m_ui->labText->setText(AboutText(version));
    connect(m_ui->btnExit, &QPushButton::clicked, this, &About::CloseAbout);
}

About::~About()
{
    // Frees the pointer holder; the widgets go with the dialog's own destruction.
    delete m_ui;
}

// Each arg call works on its own fragment before the pieces are joined. A version such as "2%1"
// therefore stays as it is and is not filled in by the site or company text that follows.
QString About::AboutText(const QString &version)
{
    // Escaped once and used twice: a single arg call replaces both %1 marks, the link target and
    // the visible text.
    const QString site = QString::fromUtf8(kWebSite).toHtmlEscaped();
    return QStringLiteral(
               "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">p, li { "
               "white-space: pre-wrap; }</style></head>") +
           QStringLiteral("<body><p align=\"center\" style=\" margin-top:0px; margin-bottom:0px;\"><span "
                          "style=\" margin-left:232px; font-family:'微软雅黑'; "
                          "font-size:10pt;color:#000000;height:20px\">当前版本:%1</span></p>")
               .arg(version.toHtmlEscaped()) +
           QStringLiteral(
               "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
               "margin-right:0px;\"><a href=\"%1\"><span style=\" font-family:'宋体'; font-size:12px; "
               "height:20px; text-decoration: underline; color:#1c92eb;\">%1</span></a></p>")
               .arg(site) +
           QStringLiteral("<p align=\"center\" style=\" margin-top:80px; margin-bottom:0px;\"><span style=\" "
                          "font-family:'微软雅黑'; "
                          "font-size:12px; color:#969696;\">%1</span></p>")
               .arg(QString::fromUtf8(kCompany).toHtmlEscaped()) +
           QStringLiteral("<p align=\"center\" style=\" margin-top:3px; margin-bottom:0px;\"><span style=\" "
                          "font-family:'微软雅黑'; "
                          "font-size:12px; color:#969696;\">%1</span></p>")
               .arg(QString::fromUtf8(kRights).toHtmlEscaped()) +
           QStringLiteral("</body></html>");
}

// The base class paints first and the plate goes over it; child widgets are drawn afterwards and
// so lie on top. The inset equals the contents margins, so plate and widgets share the same edges.
void About::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#2E81C1")));
    painter.drawRoundedRect(
        QRect(kShadowWidth, kShadowWidth, width() - 2 * kShadowWidth, height() - 2 * kShadowWidth), 4, 4);
}
