#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief A room member as the room client keeps and shows it. A default
 * record has empty texts, card-modify condition, role, second spare number
 * and online state 2 (offline), and 0 elsewhere.
 */
struct CRoomUserBaseInfo
{
    QString userId;
    QString roomCard;
    quint32 version = 0; ///< the member's room version
    int cardModCond = 2; ///< whether the member may change the card

    QString nickName;
    QString alias;
    QString spareText;
    QString lastSpeakTime;
    QString liveness;
    int checkType = 0;
    int sex = 0;
    int clientType = 0;
    int spareNumber = 0;
    int role = 2; ///< 0 host, 1 manager, 2 member, 3 planner, 4 promoter
    int spareNumber2 = 2;
    int onlineState = 2; ///< 0 online, 1 hidden, 2 offline, 3 busy
    int headPic = 0;

    /** @brief A default record of member @p id with room card @p card. */
    static CRoomUserBaseInfo Of(const QString &id, const QString &card = QString())
    {
        CRoomUserBaseInfo user;
        user.userId = id;
        user.roomCard = card;
        return user;
    }

    /** @brief The room card, or the user id when the card is empty. */
    QString DisplayName() const { return roomCard.isEmpty() ? userId : roomCard; }
    /** @brief Online or busy: counted as present in the room. */
    static bool IsPresentState(int state) { return state == 0 || state == 3; }
};
