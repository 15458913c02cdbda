#pragma once

#include <QString>

/**
 * @brief The numbers under which the links file incoming messages, one per
 * receiving window. A window takes its messages with its code and key.
 */
enum MsgWindowCode : unsigned
{
    WINDOW_LOGIN = 1,             ///< login window, empty key
    WINDOW_SYSTEM_SETTING = 2,    ///< system settings, its own key
    WINDOW_SEARCH = 3,            ///< search, own account id
    WINDOW_ADD_FRIEND = 4,        ///< add friend or room (any mode but 1), own account id
    WINDOW_NEW_GROUP = 5,         ///< new friend group, own account id
    WINDOW_CHAT_FILE_OFFER = 6,   ///< chat window, file offers, peer account id
    WINDOW_CHAT = 7,              ///< chat window, chat messages, peer account id
    WINDOW_MAIN = 8,              ///< main window, own account id, then the empty key
    WINDOW_NOTIFY = 9,            ///< notification receiver, empty key
    WINDOW_CHAT_FILE_RECORD = 10, ///< chat window, file-link records, peer account id
    WINDOW_LOTTERY_TREE = 13,     ///< lottery tree, own account id
    WINDOW_USER_INFO = 16,        ///< user information, its own key
    WINDOW_SHIELD_USERS = 17,     ///< blocked users, its own key
    WINDOW_EXIT_ROOM = 18,        ///< leave room, room id
    WINDOW_ROOM_CHAT = 20,        ///< room chat while its room-kind flag is set, room id
    WINDOW_ROOM_CHAT_CLEAR = 21,  ///< room chat while that flag is clear, room id
    WINDOW_ROOM_MEMBERS = 22,     ///< room member management, its own key
    WINDOW_ADD_ROOM = 23,         ///< add friend or room in mode 1, own account id
    WINDOW_CREATE_ROOM = 24,      ///< room creation, its own key
};

/** @brief Key of one mailbox entry: window code and key text together. */
using MailboxKey = QString;

/**
 * @brief The code in decimal, padded on the left with "0" to at least three
 * characters, followed by the key: (8, "K") gives "008K", (20, "77") "02077".
 */
MailboxKey MakeMailboxKey(unsigned windowCode, const QString &key);
