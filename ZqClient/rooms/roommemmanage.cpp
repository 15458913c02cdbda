#include "roommemmanage.h"

#include "modalwindowrun.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>

RoomMemManage::RoomMemManage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomMemManage"));
    // A window of its own even when it has a parent.
    setWindowFlags(Qt::Window);
    setWindowTitle(QString::fromUtf8("成员管理"));
    resize(520, 400);
    m_memberCount = new QLabel(this);
    m_memberCount->setObjectName(QStringLiteral("labMemberCount"));
    m_memberCount->move(20, 20);
}

void RoomMemManage::InitRoomHomePage(RoomManageParam *param, MainWindow *mainWindow)
{
    if (param)
        m_param = *param;
    m_mainWindow = mainWindow;
    m_calls << QStringLiteral("InitRoomHomePage %1").arg(m_param.roomId);
    qInfo().noquote() << QStringLiteral("RoomMemManage: room %1 role %2 level %3")
                             .arg(m_param.roomId)
                             .arg(m_param.role)
                             .arg(m_param.level);
}

void RoomMemManage::SetUserRole(int kind, int receiveSetting)
{
    m_roleKind = kind;
    m_calls << QStringLiteral("SetUserRole %1,%2").arg(kind).arg(receiveSetting);
}

void RoomMemManage::SetRoomIntroduce(const QString &introduction)
{
    m_introduction = introduction.trimmed();
    m_calls << QStringLiteral("SetRoomIntroduce");
}

void RoomMemManage::SetMemberCount(int count, int limit)
{
    m_memberCount->setText(
        QString::fromUtf8("%1 / %2人").arg(count < 0 ? 1 : count).arg(limit < 0 ? 1 : limit));
    m_memberCount->adjustSize();
    m_calls << QStringLiteral("SetMemberCount %1,%2").arg(count).arg(limit);
}

QString RoomMemManage::MemberCountText() const
{
    return m_memberCount->text();
}

void RoomMemManage::SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms)
{
    m_room = room;
    m_rooms = rooms;
    m_calls << QStringLiteral("SetRoomInfo %1").arg(room.nRoomId);
}

int RoomMemManage::Exec()
{
    return RunWindowModal(this) ? 0 : -1;
}

QString RoomMemManage::GetRoomNumberText() const
{
    return QStringLiteral("(%1)").arg(m_param.roomNumber != 0 ? m_param.roomNumber : m_param.roomId);
}

void RoomMemManage::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit CloseRoomMemManage();
}
