#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

/** @brief The permission pair of a role: {role id, permission word}. */
struct RoleLimits
{
    int roleId = 0;
    quint32 limits = 0;

    bool operator==(const RoleLimits &other) const
    {
        return roleId == other.roleId && limits == other.limits;
    }
};

/**
 * @brief The room client's one record of its user and its room: who the user
 * is, which room this is, how to reach the room servers, what the room looks
 * like, the role permissions, the server clock and the chat font settings
 * shared with ZqClient through "LoginUser.ini".
 *
 * Filled from the 21 start arguments (FillFromArguments) and kept up to date
 * by the room logic; used on the GUI thread only.
 */
class ZqRoomBaseInfo
{
public:
    /** @brief The number of start arguments ZqClient hands over. */
    static constexpr int kArgumentCount = 21;
    /** @brief Most digits of an account id: the width of the id fields ZqClient reads. */
    static constexpr int kAccountIdMaxDigits = 12;
    /** @brief Room introduction until the server sends one. */
    static constexpr const char *kDefaultRoomIntro = "暂无简介";
    static constexpr const char *kDefaultFontStyle = "微软雅黑";
    static constexpr const char *kDefaultFontColor = "#454545";
    static constexpr int kDefaultFontSize = 10;
    static constexpr int kDefaultFlashLotteryKind = 100;
    /** @brief The per-user settings file and its group, shared with ZqClient. */
    static constexpr const char *kIniFileName = "LoginUser.ini";
    static constexpr const char *kIniGroup = "LOGINUSER";

    /** @brief Source of the local time; the creation time text is taken from it at construction. */
    using Clock = std::function<QDateTime()>;

    explicit ZqRoomBaseInfo(Clock clock = Clock());

    /**
     * @brief Decodes a start-argument text: every "b0" and every U+3062 (the
     * form an older ZqClient wrote) becomes a double quote.
     */
    static QString DecodeQuotes(const QString &text);
    /**
     * @brief True when @p id is a plain account number: 1 to
     * kAccountIdMaxDigits ASCII digits. The id names the per-user folder, so
     * nothing else may become one.
     */
    static bool IsPlainAccountId(const QString &id);
    /**
     * @brief Stores the 21 start arguments in their table order; then room
     * introduction "暂无简介", server time 0 and server time tick = now.
     * Any other count, or a user id (argument 0) that is not a plain account
     * number, is logged, changes nothing and gives false.
     */
    bool FillFromArguments(const QStringList &arguments);

    /** @brief Clears the user part, puts the settings back to their defaults and resets the room part. */
    void InitDefaults();

    // ---- user ----
    void SetUserZqId(const QString &id) { m_userZqId = id; }
    QString GetUserZqId() const { return m_userZqId; }
    void SetUserNickName(const QString &name) { m_userNickName = name; }
    /** @brief The nick name; when it is empty the user id is stored as nick name and returned. */
    QString GetUserNickName();
    void SetUserHeadPic(int pic) { m_userHeadPic = pic; }
    int GetUserHeadPic() const { return m_userHeadPic; }
    void SetUserState(int state) { m_userState = state; }
    int GetUserState() const { return m_userState; }
    void SetUserBalance(int balance) { m_userBalance = balance; }
    int GetUserBalance() const { return m_userBalance; }

    // ---- room identity ----
    void SetRoomId(int id) { m_room.roomId = id; }
    int GetRoomId() const { return m_room.roomId; }
    void SetUserRole(int role) { m_room.userRole = role; }
    int GetUserRole() const { return m_room.userRole; }
    void SetRoomName(const QString &name) { m_room.roomName = name; }
    /** @brief The room name; the room id in decimal when the name is empty (nothing stored). */
    QString GetRoomName() const;
    void SetRoomHeadPic(int pic) { m_room.roomHeadPic = pic; }
    int GetRoomHeadPic() const { return m_room.roomHeadPic; }
    void SetRoomType(int type) { m_room.roomType = type; }
    int GetRoomType() const { return m_room.roomType; }
    void SetRoomLevel(int level) { m_room.roomLevel = level; }
    int GetRoomLevel() const { return m_room.roomLevel; }
    void SetRoomBadgeNumber(int number) { m_room.badgeNumber = number; }
    int GetRoomBadgeNumber() const { return m_room.badgeNumber; }

    // ---- room texts ----
    void SetNoticeText(const QString &text) { m_room.noticeText = text; }
    QString GetNoticeText() const { return m_room.noticeText; }
    void SetRoomIntro(const QString &text) { m_room.roomIntro = text; }
    QString GetRoomIntro() const { return m_room.roomIntro; }
    void SetRoomPubNote(const QString &text) { m_room.roomPubNote = text; }
    QString GetRoomPubNote() const { return m_room.roomPubNote; }
    void SetRoomCreateTime(const QString &text) { m_room.createTime = text; }
    QString GetRoomCreateTime() const { return m_room.createTime; }

    // ---- room state ----
    void SetServerTime(quint32 seconds) { m_room.serverTime = seconds; }
    quint32 GetServerTime() const { return m_room.serverTime; }
    void SetServerTimeTick(quint32 tick) { m_room.serverTimeTick = tick; }
    quint32 GetServerTimeTick() const { return m_room.serverTimeTick; }
    /** @brief Server time now: server time + ticks passed since it came / 1000, unsigned 32-bit. */
    quint32 GetCurrentServerTime() const;
    void SetMaxUser(int count) { m_room.maxUser = count; }
    int GetMaxUser() const { return m_room.maxUser; }
    void SetHostZqId(const QString &id) { m_room.hostZqId = id; }
    QString GetHostZqId() const { return m_room.hostZqId; }
    void SetManagerCount(int count) { m_room.managerCount = count; }
    int GetManagerCount() const { return m_room.managerCount; }
    void SetFlashLotteryKind(int kind) { m_room.flashLotteryKind = kind; }
    int GetFlashLotteryKind() const { return m_room.flashLotteryKind; }
    void SetFlashId(int id) { m_room.flashId = id; }
    int GetFlashId() const { return m_room.flashId; }

    // ---- permissions ----
    /** @brief Inserts or replaces the pair of @p roleId. */
    void SetRoleTypeLimits(int roleId, const RoleLimits &limits) { m_room.roleLimits.insert(roleId, limits); }
    /** @brief The pair of @p roleId; {0, 0} for a role the record does not hold. */
    RoleLimits GetRoleTypeLimits(int roleId) const { return m_room.roleLimits.value(roleId, RoleLimits()); }

    // ---- servers ----
    void SetRoomIP(const QString &ip) { m_room.roomIp = ip; }
    QString GetRoomIP() const { return m_room.roomIp; }
    void SetRoomPort(int port) { m_room.roomPort = port; }
    int GetRoomPort() const { return m_room.roomPort; }
    void SetTarnelIP(const QString &ip) { m_tarnelIp = ip; }
    QString GetTarnelIP() const { return m_tarnelIp; }
    void SetTarnelPort(int port) { m_tarnelPort = port; }
    int GetTarnelPort() const { return m_tarnelPort; }
    void SetFlashIP(const QString &ip) { m_flashIp = ip; }
    QString GetFlashIP() const { return m_flashIp; }
    void SetFlashPort(int port) { m_flashPort = port; }
    int GetFlashPort() const { return m_flashPort; }

    // ---- chat font settings ----
    void SetFontStyle(const QString &v) { m_font.style = v; }
    QString GetFontStyle() const { return m_font.style; }
    void SetFontColor(const QString &v) { m_font.color = v; }
    QString GetFontColor() const { return m_font.color; }
    void SetFontSize(int v) { m_font.size = v; }
    int GetFontSize() const { return m_font.size; }
    void SetFontBold(bool v) { m_font.bold = v; }
    bool GetFontBold() const { return m_font.bold; }
    void SetFontItalic(bool v) { m_font.italic = v; }
    bool GetFontItalic() const { return m_font.italic; }
    void SetFontUnderLine(bool v) { m_font.underline = v; }
    bool GetFontUnderLine() const { return m_font.underline; }
    void SetSendMsgPattern(int v) { m_font.sendMsgPattern = v; }
    int GetSendMsgPattern() const { return m_font.sendMsgPattern; }

    // ---- paths and the shared settings file ----
    /**
     * @brief Documents folder + "/ZqClient Files/" + user id; no folder is
     * created. Empty when the user id is not a plain account number.
     */
    QString GetUserFilesPath() const;
    /** @brief Stores the user folder (GetUserFilesPath). */
    void MakeUserPath();
    /** @brief MakeUserPath, then settings file = user folder + "/LoginUser.ini". */
    void MakeIniPath();
    QString GetUserPath() const { return m_userPath; }
    QString GetIniPath() const { return m_iniPath; }
    /** @brief Loads the seven font keys; a missing key keeps the current value. */
    void ReadFontConfig();
    /**
     * @brief Writes the font keys whose value differs from the file as last read
     * or written here, and every key the file lacks, so a key that ZqClient
     * changed meanwhile is not overwritten by a stale copy. False when the
     * file cannot be written or the user id cannot name a folder.
     */
    bool WriteFontConfig();

private:
    struct FontSettings
    {
        QString style;
        QString color;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int sendMsgPattern = 0;
    };

    struct RoomPart
    {
        int roomId = 0;
        int userRole = 0;
        QString roomIp;
        int roomPort = 0;
        int roomType = 0;
        int roomHeadPic = 0;
        QString roomName;
        QString noticeText;
        int roomLevel = 0;
        QString roomIntro;
        QString roomPubNote;
        QString createTime;
        quint32 serverTimeTick = 0;
        quint32 serverTime = 0;
        int managerCount = 0;
        int maxUser = 0;
        QMap<int, RoleLimits> roleLimits;
        int flashLotteryKind = kDefaultFlashLotteryKind;
        int flashId = 0;
        QString hostZqId;
        int badgeNumber = 0;
    };

    static FontSettings DefaultFont();
    void ResetRoomPart();

    Clock m_clock;

    QString m_userZqId;
    QString m_userNickName;
    int m_userHeadPic = 0;
    int m_userState = 0;
    int m_userBalance = 0;

    RoomPart m_room;

    FontSettings m_font;
    FontSettings m_fontInFile; // the values as last read from or written to the file
    QString m_userPath;
    QString m_iniPath;
    QString m_tarnelIp;
    int m_tarnelPort = 0;
    QString m_flashIp;
    int m_flashPort = 0;
};
