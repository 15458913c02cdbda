#pragma once

#include "core/linkfactory.h"
#include "core/systemsound.h"
#include "login/clientheadpictures.h"

#include <memory>

class IMChatSch;
class SQLiteOper;

/**
 * @brief The objects the login window and the main window work with: the
 * login database, the system sound player, the scheduler with its link
 * factory and the head pictures, each installed where the windows find it.
 *
 * The client and the test driver that runs it both build their session
 * through this, so the order of the teardown is written once: the links'
 * threads end before the scheduler they call back goes, and the login
 * database closes last.
 */
class ClientSession
{
public:
    ClientSession();
    ~ClientSession();
    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

private:
    std::unique_ptr<SQLiteOper> m_loginDb;
    QtSoundPlayer m_soundPlayer;
    LinkFactory m_linkFactory;
    std::unique_ptr<IMChatSch> m_scheduler;
    ClientHeadPictures m_headPictures;
};
