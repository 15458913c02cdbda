#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief Where window-message endpoints live and who may reach them.
 *
 * Every endpoint is a local socket in one per-user folder of mode 0700, so
 * that no other user can even connect; the peer's user id is checked as well.
 * The main client's endpoint is named from the account id (it stands for the
 * hidden window titled with that id), any other endpoint from its 32-bit id
 * (it stands for a window handle).
 */
class WinMsgRuntime
{
public:
    WinMsgRuntime() = delete;

    /** @brief Folder of the endpoints below the user's runtime location. */
    static constexpr const char *kFolderName = "zqclient";

    /**
     * @brief The endpoint folder, created with mode 0700 or repaired to it.
     * Empty (and logged) when it is not a plain folder of this user.
     */
    static QString Folder();

    /** @brief Socket path of the main client's endpoint for @p accountId; empty when none can be formed. */
    static QString AccountAddress(const QString &accountId);

    /** @brief Socket path of the endpoint with id @p id; empty for id 0. */
    static QString EndpointAddress(quint32 id);

    /**
     * @brief True when an endpoint listens at @p address. A non-blocking
     * connect attempt, so it never waits on the other program.
     */
    static bool IsListening(const QString &address);

    /** @brief The user id of the process at the other end of the local socket @p fd (SO_PEERCRED). */
    static bool ReadPeerUid(qintptr fd, quint32 *uid);

    /** @brief The real user id of this process. */
    static quint32 OwnUid();
};
