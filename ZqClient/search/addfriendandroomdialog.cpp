#include "addfriendandroomdialog.h"

#include "searchreplies.h"

#include "rooms/roomrecords.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AddFriendAndRoomDialog::AddFriendAndRoomDialog(int mode, const _st_LikeMenInfo &person,
                                               ISearchMainWindow *mainWindow, int autoAdd,
                                               const QString &text, QWidget *parent)
    : QDialog(parent), m_personForm(true), m_mode(mode), m_autoAdd(autoAdd), m_text(text), m_person(person),
      m_mainWindow(mainWindow)
{
    BuildForm(QStringLiteral("添加好友"), QStringLiteral("%1 (%2)").arg(fixedfield::Utf8(person.szNickName),
                                                                        fixedfield::Utf8(person.szZqId)));
}

AddFriendAndRoomDialog::AddFriendAndRoomDialog(const _st_RoomInfo &room, ISearchMainWindow *mainWindow,
                                               QWidget *parent)
    : QDialog(parent), m_personForm(false), m_room(room), m_mainWindow(mainWindow)
{
    BuildForm(QStringLiteral("加入群"),
              QStringLiteral("%1 (%2)").arg(fixedfield::Utf8(room.szRoomName)).arg(room.nRoomId));
}

void AddFriendAndRoomDialog::BuildForm(const QString &title, const QString &line)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(line, this);
    label->setObjectName(QStringLiteral("labName"));
    label->setTextFormat(Qt::PlainText); // names come from other users
    layout->addWidget(label);
    auto *next = new QPushButton(QStringLiteral("下一步"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    connect(next, &QPushButton::clicked, this, &AddFriendAndRoomDialog::OnBtnNext);
    layout->addWidget(next);
}

QString AddFriendAndRoomDialog::GetRoomType(int roomType)
{
    const QString name = RoomRecords::RoomTypeName(roomType);
    if (name.isEmpty())
        qWarning().noquote() << QStringLiteral("房间类型错误！") << roomType;
    return name;
}

void AddFriendAndRoomDialog::SetRecommendFriendMap(QMap<int, _st_LikeMenInfo> people)
{
    if (people.isEmpty() || !m_recommendFriends.isEmpty())
        return;
    m_recommendFriends = people;
}

void AddFriendAndRoomDialog::SetRecommendRoomMap(QMap<int, _st_RoomInfo> rooms)
{
    if (rooms.isEmpty() || !m_recommendRooms.isEmpty())
        return;
    m_recommendRooms = rooms;
}

void AddFriendAndRoomDialog::OnBtnNext()
{
    ++m_nextCount;
    qInfo().noquote() << "AddFriendAndRoomDialog: next for" << fixedfield::Utf8(m_person.szZqId) << "mode"
                      << m_mode;
}

void AddFriendAndRoomDialog::done(int result)
{
    QDialog::done(result);
    if (m_closeSent)
        return;
    m_closeSent = true;
    emit CloseFriendAndRoomDialog(m_personForm ? fixedfield::Utf8(m_person.szZqId)
                                               : QString::number(m_room.nRoomId));
}
