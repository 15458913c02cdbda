#include "userinformationdialog.h"

#include "chat/alterheadportraitdialog.h"
#include "core/picturepath.h"

#include "WidgetKit/headpiclabel.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

UserInformationDialog::UserInformationDialog(const NecesParaInfo &info, QWidget *parent)
    : BaseDialog(parent), m_info(info)
{
    setObjectName(QStringLiteral("UserInformationDialog"));
    setWindowTitle(QStringLiteral("个人资料"));
    setFixedSize(471 + 2 * kShadowWidth, 588 + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    m_headPic = new HeadPicLabel(80, 80, this);
    m_headPic->setObjectName(QStringLiteral("lablePic"));
    m_headPic->setOption(m_info.type == 0);
    grid->addWidget(m_headPic, 0, 0, 3, 1, Qt::AlignTop);
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("labZqId"));
    m_nick = new QLabel(this);
    m_nick->setObjectName(QStringLiteral("labAlias"));
    m_signature = new QLabel(this);
    m_signature->setObjectName(QStringLiteral("labAutograph"));
    m_signature->setWordWrap(true);
    m_signature->setTextFormat(Qt::PlainText);
    m_nick->setTextFormat(Qt::PlainText);
    grid->addWidget(m_nick, 0, 1);
    grid->addWidget(m_account, 1, 1);
    grid->addWidget(m_signature, 2, 1);
    grid->setRowStretch(3, 1);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("pushButtonClose_2"));
    grid->addWidget(m_close, 4, 1, Qt::AlignRight);
    connect(m_close, &QPushButton::clicked, this, &UserInformationDialog::CloseDlg);
    if (m_info.type == 0)
        connect(m_headPic, &HeadPicLabel::CLickLab, this, &UserInformationDialog::onbtnUpdatePic);
    m_headPic->setHeadPic(QPixmap(GetPicPath(m_info.headPic.toInt(), PicKindUser)));
}

UserInformationDialog::~UserInformationDialog()
{
    delete m_chooser.data();
}

void UserInformationDialog::SetUserBascInfo(UserBascInfo *user)
{
    if (!user)
        return;
    m_user = *user;
    ShowUser();
}

void UserInformationDialog::UpdateSignature(const QString &signature)
{
    m_user.SetSignature(signature);
    ShowUser();
}

QString UserInformationDialog::ShownSignature() const
{
    return m_signature->text();
}

void UserInformationDialog::ShowUser()
{
    m_account->setText(m_user.GetZqId());
    m_nick->setText(m_user.GetShowName());
    m_signature->setText(m_user.GetSignature());
    if (!m_user.GetHeadPic().isEmpty())
        m_headPic->setHeadPic(QPixmap(GetPicPath(m_user.GetHeadPic().toInt(), PicKindUser)));
}

void UserInformationDialog::CloseDlg()
{
    close();
    // Sent once: the main window deletes the window when it arrives.
    if (m_closeSent)
        return;
    m_closeSent = true;
    emit UserInfoDlgClose(m_info.key);
}

void UserInformationDialog::onbtnUpdatePic()
{
    if (m_info.type != 0)
        return;
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    m_chooser = new AlterHeadPortraitDialog(m_user.GetHeadPic().toInt(), nullptr);
    connect(m_chooser.data(), &AlterHeadPortraitDialog::deleteDlg, this,
            &UserInformationDialog::CloseHeadPicDlg);
    m_chooser->show();
    m_chooser->raise();
    m_chooser->activateWindow();
}

void UserInformationDialog::CloseHeadPicDlg()
{
    if (m_chooser)
        m_chooser->deleteLater();
    m_chooser.clear();
}
