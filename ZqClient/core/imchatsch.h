#pragma once

#include <QByteArray>

#include <functional>

/** @brief Link ids of outgoing messages, the first argument of IMChatSch::MsgDataEnterHander. */
enum MsgLinkType : unsigned
{
    MSG_LINK_AUTH = 1,     ///< authentication link
    MSG_LINK_CMD = 2,      ///< login and instant-message link
    MSG_LINK_CMD_ALT = 3,  ///< treated like MSG_LINK_CMD
    MSG_LINK_FILE = 4,     ///< file-transfer link
    MSG_LINK_CHATROOM = 5, ///< chat-room link
    MSG_LINK_LOTTERY = 8,  ///< lottery link
    MSG_LINK_ADVERT = 10,  ///< advertising link
};

/**
 * @brief The client's link scheduler: the one object every request passes
 * through on its way to a link library.
 *
 * For now it carries only the send entry. Until the link objects exist, the
 * bytes go to a replaceable sink (tests record there); without a sink they
 * are dropped, as a message to a link that does not exist yet is dropped.
 */
class IMChatSch
{
public:
    /** @brief Receives every accepted outgoing message: link id and bytes. */
    using SendSink = std::function<void(unsigned link, const QByteArray &message)>;

    IMChatSch() = default;
    IMChatSch(const IMChatSch &) = delete;
    IMChatSch &operator=(const IMChatSch &) = delete;

    /** @brief True for the link ids of MsgLinkType. */
    static bool IsKnownLink(unsigned link);

    /**
     * @brief Sends @p message to the link @p link. An unknown link id is
     * logged and the message dropped; a known link without a receiver drops
     * it silently.
     */
    void MsgDataEnterHander(unsigned link, QByteArray message);

    /** @brief Replaces the receiver of outgoing messages (empty: drop them). */
    void SetSendSink(SendSink sink);

private:
    SendSink m_sendSink;
};

/** @brief The process's scheduler, created and deleted by main; null outside that span. */
extern IMChatSch *g_IMChatSch;
