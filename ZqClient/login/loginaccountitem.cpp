#include "loginaccountitem.h"

#include "core/loginuserconfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

LoginAccountItem::LoginAccountItem(int headPic, QWidget *parent)
    : QWidget(parent), m_pic(new QLabel(this)), m_text(new QLabel(this)), m_remove(new QToolButton(this))
{
    setObjectName(QStringLiteral("loginAccountItem"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_pic->setFixedSize(28, 28);
    m_pic->setScaledContents(true);
    m_pic->setPixmap(QPixmap(QString::fromLatin1(LoginUserConfig::kDefaultHeadPicPath)));
    m_pic->setToolTip(QString::number(headPic));
    m_remove->setObjectName(QStringLiteral("toolButtonRemove"));
    m_remove->setText(QStringLiteral("×"));
    m_remove->setAutoRaise(true);
    layout->addWidget(m_pic);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_remove);
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeAccount(m_account); });
}

void LoginAccountItem::SetAccountText(const QString &text)
{
    m_account = text;
    m_text->setText(text);
}

void LoginAccountItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit showAccount(m_account);
    QWidget::mouseReleaseEvent(event);
}
