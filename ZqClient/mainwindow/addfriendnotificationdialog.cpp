#include "addfriendnotificationdialog.h"

#include "BaseClass/bytereader.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNoticePartSize = 984;
// Offsets inside the notice part (the common notice's offset less 48).
constexpr int kSenderId = 8;
constexpr int kSenderName = 20;
constexpr int kText = 84;

} // namespace

AddFriendNotificationDialog::AddFriendNotificationDialog(const QByteArray &noticePart, MainWindow *owner,
                                                         QWidget *parent)
    : BaseDialog(parent), m_owner(owner)
{
    QByteArray part = noticePart.left(kNoticePartSize);
    part.append(QByteArray(kNoticePartSize - part.size(), '\0'));
    ByteReader reader(part);
    m_requesterId = reader.Utf8Field(kSenderId, 12);
    m_extraText = reader.Utf8Field(kText, 900);

    setWindowTitle(QStringLiteral("好友请求"));
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("%1(%2)").arg(reader.Utf8Field(kSenderName, 32), m_requesterId), this));
    auto *extra = new QLabel(QStringLiteral("附加信息：") + m_extraText, this);
    extra->setTextFormat(Qt::PlainText);
    extra->setWordWrap(true);
    layout->addWidget(extra);
    m_agree = new QRadioButton(QStringLiteral("同意并添加对方为好友"), this);
    m_refuse = new QRadioButton(QStringLiteral("拒绝"), this);
    m_agree->setChecked(true);
    layout->addWidget(m_agree);
    layout->addWidget(m_refuse);
    auto *confirm = new QPushButton(QStringLiteral("确定"), this);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    layout->addWidget(confirm);
    connect(confirm, &QPushButton::clicked, this, &AddFriendNotificationDialog::OnBtnConfirm);
}

void AddFriendNotificationDialog::SetAgree(bool agree)
{
    (agree ? m_agree : m_refuse)->setChecked(true);
}

void AddFriendNotificationDialog::OnBtnConfirm()
{
    if (m_agree->isChecked())
        accept();
    else
        reject();
}
