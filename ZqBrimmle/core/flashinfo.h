#pragma once

#include <QString>

/**
 * @brief What the room's draw video needs to start: where its files lie, the
 * player file, the Flash server, the room's lottery and video theme, and the
 * player's log switch. Copied by value.
 */
struct FlashInfo
{
    QString ResPrefix;       ///< program folder + "/resource/"
    QString Name;            ///< player file inside ResPrefix ("Brimle.ini" "FLASHINFO/Name")
    QString IP;              ///< Flash server address
    QString PORT;            ///< Flash server port, decimal text
    QString LotteryId = "0"; ///< lottery id, decimal text; "0": no Flash chosen
    QString MediaId = "0";   ///< Flash id (video theme), decimal text
    QString spare;           ///< not used
    bool LogEnabled = false; ///< "Brimle.ini" "FLASHINFO/Log"; Alt+O at run time
};

/**
 * @brief The room's Flash choice in this process: (lottery id, Flash id),
 * both 0 at start; lottery id 0 means no Flash is chosen. GUI thread.
 */
namespace FlashChoice {
int LotteryId();
int FlashId();
void Set(int lotteryId, int flashId);
} // namespace FlashChoice

/**
 * @brief The player's start command and the external-interface call that
 * carries it, both made from one record.
 */
struct FlashStartCommand
{
    /** @brief The command's code in its head. */
    static constexpr int kAsCmd = 4014;
    /** @brief The player's media cache, always the same. */
    static constexpr int kMediaCache = 100;

    /**
     * @brief One line of JSON, written member by member in the player's
     * order: strings JSON-escaped, numbers from the record's decimal texts
     * (empty or not a number gives 0).
     */
    static QString Build(const FlashInfo &info);
    /**
     * @brief The "sendToActionScript" invoke element holding @p command as
     * its string argument, XML-escaped ("&", "<" and the ">" of "]]>").
     */
    static QString Invoke(const QString &command);
};
