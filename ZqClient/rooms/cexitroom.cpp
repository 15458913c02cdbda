#include "cexitroom.h"

#include <QDebug>
#include <QPushButton>
#include <QVBoxLayout>

CExitRoom::CExitRoom(const _STROOMINFOOFUSER_RESP_ &room, const QString &text, int memberCount,
                     QWidget *parent)
    : QDialog(parent), m_room(room), m_text(text), m_memberCount(memberCount)
{
    setObjectName(QStringLiteral("CExitRoom"));
    setWindowTitle(QString::fromUtf8("退出群"));
    auto *dismiss = new QPushButton(QString::fromUtf8("解散该群"), this);
    auto *handOver = new QPushButton(QString::fromUtf8("转让该群"), this);
    connect(dismiss, &QPushButton::clicked, this, &CExitRoom::ChooseDismiss);
    connect(handOver, &QPushButton::clicked, this, &CExitRoom::ChooseAssignment);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dismiss);
    layout->addWidget(handOver);
    qInfo().noquote()
        << QStringLiteral("CExitRoom: room %1 members %2").arg(m_room.nRoomId).arg(m_memberCount);
}

void CExitRoom::ChooseDismiss()
{
    // Closed first: the receiver runs its own confirmation.
    accept();
    emit DissMyRoom(m_room.nRoomId);
}

void CExitRoom::ChooseAssignment()
{
    accept();
    emit AssignmentMyRoom(m_room.nRoomId);
}
