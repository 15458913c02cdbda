#include "delfrienddialog.h"
#include "okcancelrow.h"

#include "widgetplacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DelFriendDialog::DelFriendDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DelFriendDialog"));
    setWindowTitle(QString::fromUtf8("删除好友"));
    m_content = new QLabel(this);
    m_content->setWordWrap(true);
    m_check = new QCheckBox(QString::fromUtf8("同时将我从对方的好友列表中删除"), this);
    QHBoxLayout *buttons = OkCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_content);
    layout->addWidget(m_check);
    layout->addLayout(buttons);
}

void DelFriendDialog::MoveToRectCenter(int left, int top, int right, int bottom)
{
    MoveWidgetToRectCenter(this, left, top, right, bottom);
}

void DelFriendDialog::SetContent(const QString &text)
{
    m_content->setText(text);
}

QString DelFriendDialog::Content() const
{
    return m_content->text();
}

int DelFriendDialog::IsChecked() const
{
    return m_check->isChecked() ? 1 : 0;
}

void DelFriendDialog::SetChecked(bool checked)
{
    m_check->setChecked(checked);
}
