#include "clientsession.h"

#include "core/clientstartup.h"
#include "core/imchatsch.h"

#include "WidgetKit/mylistviewitem.h"

#include "BaseClass/sqliteoper.h"

ClientSession::ClientSession()
    : m_loginDb(ClientStartup::OpenLoginDatabase(ClientStartup::LoginDatabasePath()))
{
    SetSystemSoundPlayer(&m_soundPlayer);
    m_scheduler = std::make_unique<IMChatSch>(&m_linkFactory);
    g_IMChatSch = m_scheduler.get();
    WidgetKit::SetHeadPictures(&m_headPictures);
}

ClientSession::~ClientSession()
{
    WidgetKit::SetHeadPictures(nullptr);
    // The links' threads end before the scheduler they call back goes.
    m_scheduler->DeleteLinkObjs();
    m_scheduler->DeleteAuthLink();
    g_IMChatSch = nullptr;
    m_scheduler.reset();
    SetSystemSoundPlayer(nullptr);
    m_loginDb.reset();
}
