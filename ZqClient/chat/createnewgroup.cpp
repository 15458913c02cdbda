#include "createnewgroup.h"
#include "okcancelrow.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CreateNewGroup::CreateNewGroup(quint16 groupId, const QString &idText, int value, const QString &currentName,
                               int mode, QWidget *parent)
    : QDialog(parent), m_groupId(groupId), m_idText(idText), m_value(value), m_currentName(currentName),
      m_mode(mode)
{
    Build();
}

CreateNewGroup::CreateNewGroup(quint16 groupId, const QString &idText, const QString &currentName, int mode,
                               QWidget *parent)
    : CreateNewGroup(groupId, idText, 0, currentName, mode, parent)
{
}

void CreateNewGroup::Build()
{
    setObjectName(QStringLiteral("CreateNewGroup"));
    setWindowTitle(QString::fromUtf8(m_mode == 2 || m_mode == 4 ? "修改备注" : "分组名称"));
    m_nameEdit = new QLineEdit(m_currentName, this);
    QHBoxLayout *buttons = OkCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_nameEdit);
    layout->addLayout(buttons);
    qInfo().noquote() << QStringLiteral("CreateNewGroup: mode %1 group %2 id %3 value %4")
                             .arg(m_mode)
                             .arg(m_groupId)
                             .arg(m_idText)
                             .arg(m_value);
}

QString CreateNewGroup::GetGroupName() const
{
    return m_nameEdit->text();
}

void CreateNewGroup::SetGroupName(const QString &name)
{
    m_nameEdit->setText(name);
}
