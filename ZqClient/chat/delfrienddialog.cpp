/*
 * Asks the user to confirm the deletion of a friend and keeps the answer for the caller. BuildForm
 * creates the widgets and the constructor then fills in texts, style and connections.
 * SetNoticeContent shortens and escapes the question and puts it into an HTML template for the web
 * view. The confirm button and Return or Enter end in accept(), the other two buttons in close(),
 * and IsDeleteSelf reads the tick box afterwards.
 */
#include "delfrienddialog.h"
#include "dialogframe.h"

#include "WidgetKit/webviewsafety.h"
#include "WidgetKit/widgethelpers.h"
#include "core/loginuserconfig.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QColor>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebView>

DelFriendDialog::DelFriendDialog(QWidget *parent) : BaseDialog(parent)
{
    // Has to come first: the lines below use the title, buttons, tick box and view without a
    // check.
    BuildForm();
    const QString title = QStringLiteral("删除好友");
    setWindowTitle(title);
    m_title->setText(title);
    m_title->adjustSize();
    SetDialogStyle(QStringLiteral(":/qss/delDialog.qss"));
    if (g_LoginUserConfig)
        setWindowIcon(QIcon(g_LoginUserConfig->GetHeadPicPath()));
    activateWindow();
    setFocus();
    connect(m_btnExit, &QPushButton::clicked, this, &DelFriendDialog::DlgClose);
    connect(m_btnCancel, &QPushButton::clicked, this, &DelFriendDialog::DlgClose);
    connect(m_btnConfirm, &QPushButton::clicked, this, &DelFriendDialog::DlgSendMsg);
    // Ticked by default, so IsDeleteSelf returns true unless the user or SetChecked clears it.
    m_check->setChecked(true);
    m_btnCancel->setText(QStringLiteral("取  消"));
    m_btnConfirm->setText(QStringLiteral("确  定"));
    m_view->setStyleSheet(QStringLiteral("background-color:#f4f4f4;"));
    // A link or file dropped on the view could otherwise replace the question.
    m_view->setAcceptDrops(false);
    // The shadow is added on both sides and kept free by the margins below. With a 6-pixel shadow
    // the window is 412 x 212.
    setFixedSize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

void DelFriendDialog::BuildForm()
{
    setObjectName(QStringLiteral("DelFriendDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(10, 0, 0, 0);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("labDelPic"));
    icon->setFixedSize(15, 14);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labTitleText"));
    m_title->setFixedHeight(30);
    m_btnExit = new QPushButton(this);
    m_btnExit->setObjectName(QStringLiteral("btnExit"));
    m_btnExit->setFixedSize(31, 32);
    m_btnExit->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(icon);
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    titleRow->addWidget(m_btnExit, 0, Qt::AlignTop);
    outer->addLayout(titleRow);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widget"));
    middle->setAttribute(Qt::WA_StyledBackground);
    auto *middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(30, 0, 20, 0);
    auto *noticeIcon = new QLabel(middle);
    noticeIcon->setObjectName(QStringLiteral("labelNoticIcon"));
    noticeIcon->setFixedSize(70, 73);
    m_view = new QWebView(middle);
    m_view->setObjectName(QStringLiteral("webViewNoticContent"));
    m_view->setFixedSize(270, 110);
    // Without focus the page cannot take the keys, so Return can reach keyPressEvent.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    // Done before the first page is loaded, so the restrictions already hold for it.
    WebViewSafety::Restrict(m_view);
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
    middleLayout->addWidget(noticeIcon, 0, Qt::AlignVCenter);
    middleLayout->addWidget(m_view, 0, Qt::AlignVCenter);
    outer->addWidget(middle, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetbottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setFixedHeight(42);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(10, 0, 10, 0);
    m_check = new QCheckBox(QStringLiteral("从对方列表中删除自己"), bottom);
    m_check->setObjectName(QStringLiteral("cbCheck"));
    m_btnConfirm = new QPushButton(bottom);
    m_btnConfirm->setObjectName(QStringLiteral("pushButtonComfir"));
    m_btnConfirm->setFixedSize(70, 27);
    m_btnCancel = new QPushButton(bottom);
    m_btnCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_btnCancel->setFixedSize(70, 27);
    bottomLayout->addWidget(m_check);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_btnConfirm);
    bottomLayout->addWidget(m_btnCancel);
    outer->addWidget(bottom);
}

void DelFriendDialog::SetNoticeContent(QString text)
{
    m_content = text;
    // Treats three lines as one long line: for the 270-pixel view that is 3 * 269 - 102 = 705
    // pixels of text.
    const int width = 3 * (m_view->width() - 1) - kElideReserve;
    // Shortened before it is escaped. The other way round, a "<" would be measured as the four
    // characters of "&lt;" and the cut could fall inside an entity.
    m_shown = ElideTextToWidget(text, m_view, width);
    // The friend's name is another user's text: shown as text, never as markup.
    const QString page =
        GetHtmlNoticeContent(m_shown.toHtmlEscaped(), QStringLiteral(":/html/strNoticeContent.html"));
    m_view->setHtml(page, QUrl());
}

bool DelFriendDialog::IsDeleteSelf() const
{
    return m_check->isChecked();
}

void DelFriendDialog::SetChecked(bool checked)
{
    m_check->setChecked(checked);
}

void DelFriendDialog::DlgClose()
{
    // Goes through close() and not accept(), so exec() does not report a confirmation.
    close();
}

void DelFriendDialog::DlgSendMsg()
{
    accept();
}

void DelFriendDialog::DlgCancle()
{
    close();
}

void DelFriendDialog::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. The event is passed on to
    // BaseDialog in either case.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    BaseDialog::keyPressEvent(event);
}

void DelFriendDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    // Painted after the base class, so the frame lies on top of what that draws.
    PaintInsetFrame(this, QColor(QStringLiteral("#2e81c1")));
}
