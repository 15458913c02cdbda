#pragma once

#include <QString>

/**
 * @brief What the room chat logic asks of its panel: draw a received line,
 * append a notify text, redraw after a picture arrived. The panel
 * (CRoomChatWidget) implements it; the logic holds no widgets.
 */
class IRoomChatView
{
public:
    virtual ~IRoomChatView() = default;
    /** @brief Draws one received or stored message of @p sender on @p channel (0 public, 1 manager). */
    virtual void ShowRecvChatMsg(const QString &sender, const QString &html, quint32 channel,
                                 bool atStart) = 0;
    /** @brief Appends a notify-type text unchanged to the public box. */
    virtual void AppendNotifyText(const QString &text) = 0;
    /** @brief Lays both boxes out again, so a picture that has just arrived is drawn. */
    virtual void RefreshChatView() = 0;
};
