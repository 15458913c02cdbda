#include "czqbrimlebll.h"

#include "zqroombaseinfo.h"

#include <QDebug>

CZqBrimleBll::CZqBrimleBll(ZqRoomBaseInfo &info) : m_info(info) {}

bool CZqBrimleBll::SetZqRoomBaseInfo(const QStringList &arguments)
{
    return m_info.FillFromArguments(arguments);
}

void CZqBrimleBll::SendUserStateMsg(int state)
{
    qDebug() << "SendUserStateMsg state" << state << "room" << m_info.GetRoomId() << "(no room link yet)";
    ++m_sentUserStates;
    m_lastUserState = state;
}
