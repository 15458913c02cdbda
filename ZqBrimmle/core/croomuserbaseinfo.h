#pragma once

#include <QString>

/**
 * @brief A room member as the room client's windows show it. For now the
 * member's id and room card; the member list fills in the rest.
 */
struct CRoomUserBaseInfo
{
    QString userId;
    QString roomCard;

    /** @brief The room card, or the user id when the card is empty. */
    QString DisplayName() const { return roomCard.isEmpty() ? userId : roomCard; }
};
