#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief A room member as the room client keeps and shows it: seven texts,
 * then the numbers. A default record has empty texts, card-modify condition,
 * role, second spare number and online state 2 (offline), and 0 elsewhere.
 * A value type: the member hash, the dialogs and the signals hold copies.
 */
struct CRoomUserBaseInfo
{
    QString nickName;
    QString alias;
    QString userId; ///< the key of the member hash
    QString roomCard;
    QString spareText;
    QString lastSpeakTime; ///< "-" when the user-info list carries none
    QString liveness;
    int cardModCond = 2; ///< whether others may change the member's card
    int checkType = 0;
    int sex = 0;
    int clientType = 0;
    int spareNumber = 0;
    int role = 2; ///< 0 host, 1 manager, 2 member, 3 planner, 4 promoter
    int spareNumber2 = 2;
    int onlineState = 2; ///< 0 online, 1 hidden, 2 offline, 3 busy
    int headPic = 0;
    quint32 version = 0; ///< the time value of the member-id list that last filled the record

    /** @brief A default record of member @p id with room card @p card. */
    static CRoomUserBaseInfo Of(const QString &id, const QString &card = QString())
    {
        CRoomUserBaseInfo user;
        user.userId = id;
        user.roomCard = card;
        return user;
    }

    /** @brief Field by field, texts included. */
    bool operator==(const CRoomUserBaseInfo &other) const
    {
        return nickName == other.nickName && alias == other.alias && userId == other.userId &&
               roomCard == other.roomCard && spareText == other.spareText &&
               lastSpeakTime == other.lastSpeakTime && liveness == other.liveness &&
               cardModCond == other.cardModCond && checkType == other.checkType && sex == other.sex &&
               clientType == other.clientType && spareNumber == other.spareNumber && role == other.role &&
               spareNumber2 == other.spareNumber2 && onlineState == other.onlineState &&
               headPic == other.headPic && version == other.version;
    }
    bool operator!=(const CRoomUserBaseInfo &other) const { return !(*this == other); }

    /** @brief The room card, or the user id when the card is empty. */
    QString DisplayName() const { return roomCard.isEmpty() ? userId : roomCard; }
    /** @brief Online or busy: counted as present in the room. */
    static bool IsPresentState(int state) { return state == 0 || state == 3; }
};
