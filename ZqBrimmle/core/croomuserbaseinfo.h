#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief A room member as the room client's windows show it. For now the
 * member's id and room card; the member list fills in the rest.
 */
struct CRoomUserBaseInfo
{
    QString userId;
    QString roomCard;
    quint32 version = 0; ///< the member's room version
    int cardModCond = 0; ///< whether the member may change the card

    /** @brief The room card, or the user id when the card is empty. */
    QString DisplayName() const { return roomCard.isEmpty() ? userId : roomCard; }
};
