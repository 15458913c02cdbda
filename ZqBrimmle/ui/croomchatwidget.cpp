#include "croomchatwidget.h"

CRoomChatWidget::CRoomChatWidget(QWidget *parent) : CBaseWidget(parent)
{
    setObjectName(QStringLiteral("RoomChatWidget"));
    setFixedSize(kWidth, kHeight);
}

CRoomChatWidget::~CRoomChatWidget() = default;

void CRoomChatWidget::SetManagerSendVisible(bool visible)
{
    m_managerSend = visible;
    Record("SetManagerSendVisible", visible);
}

void CRoomChatWidget::SetInputForbidden(int kind)
{
    m_inputForbidden = true;
    Record("SetInputForbidden", kind);
}

void CRoomChatWidget::SetInputAllowed()
{
    m_inputForbidden = false;
    Record("SetInputAllowed");
}

void CRoomChatWidget::ShowSpeakStateNotice(bool banned, int roleKind)
{
    Record("ShowSpeakStateNotice", banned, roleKind);
}

void CRoomChatWidget::SetShieldPerson(const QString &id, bool shield)
{
    if (shield)
        m_shielded.insert(id);
    else
        m_shielded.remove(id);
    Record("SetShieldPerson", id, shield);
}
