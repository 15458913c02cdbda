#pragma once

#include "userbascinfo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>

/**
 * @brief Record of the logged-in user: identity, password text, what the
 * servers told us, the per-user folder and the user's settings.
 *
 * The settings part is kept per account in "LoginUser.ini" (group
 * "LOGINUSER"). Setters only change the record; WriteConfig saves the whole
 * record, ReadConfig picks up what another window (or ZqBrimle) saved.
 * The password is never written to the settings file and never logged.
 */
class LoginUserConfig
{
public:
    static constexpr const char *kIniFileName = "LoginUser.ini";
    static constexpr const char *kIniGroup = "LOGINUSER";
    static constexpr const char *kDefaultFontStyle = "微软雅黑";
    static constexpr const char *kDefaultFontColor = "#454545";
    static constexpr int kDefaultFontSize = 10;
    static constexpr const char *kDefaultHeadPicPath = ":/images/userInformation/headPic.png";

    LoginUserConfig() { InitDefaults(); }

    /** @brief Applies the defaults of every field that has one. */
    void InitDefaults();

    /** @brief The logged-in user's basic record (the object itself). */
    UserBascInfo *GetUserBascInfo() { return &m_user; }
    const UserBascInfo *GetUserBascInfo() const { return &m_user; }
    /** @brief The logged-in user's account id; empty while no configuration is installed. */
    static QString CurrentAccountId();

    /**
     * @brief Builds "<documents>/ZqClient Files/<account id>", creates it and
     * its "data" sub-folder and stores it. An empty account id, or one that
     * could leave that folder ("/", "\\", "." or ".."), is logged and leaves
     * the folder unset, so nothing is read or written for it.
     */
    bool MakeUserPath();
    /** @brief MakeUserPath, then settings path = user folder + "/LoginUser.ini". */
    bool MakeIniPath();
    /** @brief Saves the 32 keys; false when the file could not be written. */
    bool WriteConfig();
    /** @brief Loads every key present in the file; missing or unreadable keys keep their value. */
    void ReadConfig();
    /**
     * @brief Writes only the given keys (same file, group and codec as
     * WriteConfig) and leaves every other key of the file as it is, so a
     * window that changes one setting never overwrites what another window
     * saved meanwhile. The record's fields are not changed. False, with a log
     * line, when there is no per-user folder, a key name is empty or holds
     * '/' or '\\', or the file could not be written.
     */
    bool WriteKeys(const QList<QPair<QString, QVariant>> &keys);
    /** @brief WriteKeys with one key. */
    bool WriteKey(const QString &name, const QVariant &value);
    /** @brief Copies identity, password, switches, font, paths and versions of @p other. */
    LoginUserConfig Assign(const LoginUserConfig &other);
    bool IsAvailable() const { return true; }

    void SetUserPwd(const QString &pwd) { m_userPwd = pwd; }
    QString GetUserPwd() const { return m_userPwd; }
    void SetRememberPwd(bool on) { m_rememberPwd = on; }
    bool GetRememberPwd() const { return m_rememberPwd; }
    void SetAutoLogin(bool on) { m_autoLogin = on; }
    bool GetAutoLogin() const { return m_autoLogin; }

    void SetIsRecodCloseState(bool on) { m_isRecodCloseState = on; }
    /** @brief Reads the settings file first, so another window's save is seen. */
    bool GetIsRecodCloseState();
    void SetIsMinTray(bool on) { m_isMinTray = on; }
    /** @brief Reads the settings file first, so another window's save is seen. */
    bool GetIsMinTray();
    void SetIsSaveChatToNative(bool on) { m_isSaveChatToNative = on; }
    bool GetIsSaveChatToNative() const { return m_isSaveChatToNative; }

    void SetFriendGroupVer(int v) { m_friendGroupVer = v; }
    int GetFriendGroupVer() const { return m_friendGroupVer; }
    void SetFriendListVer(int v) { m_friendListVer = v; }
    int GetFriendListVer() const { return m_friendListVer; }
    /**
     * @brief Raises the friend-list version by one and stores it at once, as
     * the change to the blocked list that raised it is stored at once: a
     * version kept only in memory would leave the next log-in comparing the
     * server's version with one the file never had.
     */
    bool RaiseFriendListVer();
    /** @brief Friends in the list whose version is stored; -1: not known (the list is asked for again). */
    void SetFriendListCount(int n) { m_friendListCount = n; }
    int GetFriendListCount() const { return m_friendListCount; }
    /**
     * @brief The version of the friend list asked for and not yet wholly
     * received (-1: none); it becomes the stored version only when the last
     * packet has arrived. Not stored.
     */
    void SetPendingFriendListVer(int v) { m_pendingFriendListVer = v; }
    int GetPendingFriendListVer() const { return m_pendingFriendListVer; }
    void SetRemark(const QString &remark) { m_remark = remark; }
    QString GetRemark() const { return m_remark; }

    void SetFontStyle(const QString &v) { m_fontStyle = v; }
    QString GetFontStyle() const { return m_fontStyle; }
    void SetFontColor(const QString &v) { m_fontColor = v; }
    QString GetFontColor() const { return m_fontColor; }
    void SetFontSize(int v) { m_fontSize = v; }
    int GetFontSize() const { return m_fontSize; }
    void SetFontBold(bool on) { m_fontBold = on; }
    bool GetFontBold() const { return m_fontBold; }
    void SetFontItalic(bool on) { m_fontItalic = on; }
    bool GetFontItalic() const { return m_fontItalic; }
    void SetFontUnderLine(bool on) { m_fontUnderLine = on; }
    bool GetFontUnderLine() const { return m_fontUnderLine; }

    void SetIsOpenLotterySound(bool on) { m_isOpenLotterySound = on; }
    bool GetIsOpenLotterySound() const { return m_isOpenLotterySound; }
    void SetIsOpenChatSound(bool on) { m_isOpenChatSound = on; }
    bool GetIsOpenChatSound() const { return m_isOpenChatSound; }
    void SetIsShake(bool on) { m_isShake = on; }
    bool GetIsShake() const { return m_isShake; }
    void SetIsWindowFront(bool on) { m_isWindowFront = on; }
    bool GetIsWindowFront() const { return m_isWindowFront; }
    void SetIsTempSession(bool on) { m_isTempSession = on; }
    bool GetIsTempSession() const { return m_isTempSession; }
    void SetIsLotteryPop(bool on) { m_isLotteryPop = on; }
    bool GetIsLotteryPop() const { return m_isLotteryPop; }
    void SetIsStartAutoLogin(bool on) { m_isStartAutoLogin = on; }
    bool GetIsStartAutoLogin() const { return m_isStartAutoLogin; }
    void SetIsDelFile(bool on) { m_isDelFile = on; }
    bool GetIsDelFile() const { return m_isDelFile; }

    void SetSaveFilePath(const QString &v) { m_saveFilePath = v; }
    QString GetSaveFilePath() const { return m_saveFilePath; }
    void SetSaveAsFilePath(const QString &v) { m_saveAsFilePath = v; }
    QString GetSaveAsFilePath() const { return m_saveAsFilePath; }
    void SetClientImagePath(const QString &v) { m_clientImagePath = v; }
    QString GetClientImagePath() const { return m_clientImagePath; }
    void SetClientTempPath(const QString &v) { m_clientTempPath = v; }
    QString GetClientTempPath() const { return m_clientTempPath; }

    /** @brief Server time in seconds since 1970, taken at the login server's connect answer. */
    void SetServerTime(quint32 seconds) { m_serverTime = seconds; }
    quint32 GetServerTime() const { return m_serverTime; }
    /** @brief The MonoTick value taken together with the server time. */
    void SetServerTimeTick(quint32 tick) { m_serverTick = tick; }
    quint32 GetServerTimeTick() const { return m_serverTick; }
    /**
     * @brief The server's time now: server time + whole seconds elapsed on
     * the MonoTick since it was taken (wrap-safe).
     */
    quint32 GetCurrentServerTime() const;

    void SetHeadPicPath(const QString &v) { m_headPicPath = v; }
    QString GetHeadPicPath() const { return m_headPicPath; }
    void SetLastLoginName(const QString &v) { m_lastLoginName = v; }
    QString GetLastLoginName() const { return m_lastLoginName; }
    void SetClientVersion(const QString &v) { m_clientVersion = v; }
    QString GetClientVersion() const { return m_clientVersion; }

    void SetLotteryGroupVer(int v) { m_lotteryGroupVer = v; }
    int GetLotteryGroupVer() const { return m_lotteryGroupVer; }
    void SetLotteryListVer(int v) { m_lotteryListVer = v; }
    int GetLotteryListVer() const { return m_lotteryListVer; }
    void SetLotteryClassVer(int v) { m_lotteryClassVer = v; }
    int GetLotteryClassVer() const { return m_lotteryClassVer; }
    void SetAdPopVer(int v) { m_adPopVer = v; }
    int GetAdPopVer() const { return m_adPopVer; }
    void SetAdRoolVer(int v) { m_adRoolVer = v; }
    int GetAdRoolVer() const { return m_adRoolVer; }
    void SetAdBroadVer(int v) { m_adBroadVer = v; }
    int GetAdBroadVer() const { return m_adBroadVer; }
    void SetAdTitleVer(int v) { m_adTitleVer = v; }
    int GetAdTitleVer() const { return m_adTitleVer; }
    void SetSendMsgPattern(int v) { m_sendMsgPattern = v; }
    int GetSendMsgPattern() const { return m_sendMsgPattern; }

    /** @brief The chat windows' close hot key: Qt key and Windows modifier bits; memory only. */
    void SetHotKeyPair(int qtKey, quint32 winModifiers)
    {
        m_hotKey = qtKey;
        m_hotKeyModifiers = winModifiers;
    }
    void GetHotKeyPair(int *qtKey, quint32 *winModifiers) const;

    void SetFriendGroupsReceived(bool on) { m_friendGroupsReceived = on; }
    bool GetFriendGroupsReceived() const { return m_friendGroupsReceived; }
    void SetFriendListReceived(bool on) { m_friendListReceived = on; }
    bool GetFriendListReceived() const { return m_friendListReceived; }

    QString GetUserDir() const { return m_userDir; }
    QString GetIniPath() const { return m_iniPath; }

    /** @brief Room-list server (server type 11); memory only. */
    void SetTarnelSever(const QString &ip, int port)
    {
        m_tarnelIp = ip;
        m_tarnelPort = port;
    }
    void GetTarnelSever(QString &ip, int &port) const
    {
        ip = m_tarnelIp;
        port = m_tarnelPort;
    }
    /** @brief Flash server of ZqBrimle (server type 13); memory only. */
    void SetFlashSever(const QString &ip, int port)
    {
        m_flashIp = ip;
        m_flashPort = port;
    }
    QString GetFlashSeverIp() const { return m_flashIp; }
    int GetFlashSeverPort() const { return m_flashPort; }
    /** @brief Server type 14; stored only. */
    void SetSever14(const QString &ip, int port)
    {
        m_sever14Ip = ip;
        m_sever14Port = port;
    }
    QString GetSever14Ip() const { return m_sever14Ip; }
    int GetSever14Port() const { return m_sever14Port; }

private:
    UserBascInfo m_user;
    QString m_userPwd;
    bool m_rememberPwd = false;
    bool m_autoLogin = false;
    bool m_isRecodCloseState = true;
    bool m_isMinTray = true;
    bool m_isSaveChatToNative = true;
    int m_friendGroupVer = 0;
    int m_friendListVer = 0;
    int m_friendListCount = -1;
    int m_pendingFriendListVer = -1;
    QString m_remark;
    QString m_fontStyle;
    QString m_fontColor;
    int m_fontSize = kDefaultFontSize;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderLine = false;
    bool m_isOpenLotterySound = true;
    bool m_isOpenChatSound = true;
    bool m_isShake = true;
    bool m_isWindowFront = false;
    bool m_isTempSession = false;
    bool m_isLotteryPop = true;
    bool m_isStartAutoLogin = false;
    QString m_saveFilePath;
    QString m_saveAsFilePath;
    QString m_clientImagePath;
    quint32 m_serverTime = 0;
    QString m_headPicPath;
    QString m_lastLoginName;
    QString m_clientTempPath;
    QString m_clientVersion;
    int m_lotteryGroupVer = 0;
    int m_lotteryListVer = 0;
    int m_lotteryClassVer = 0;
    int m_adPopVer = 0;
    int m_adRoolVer = 0;
    int m_adBroadVer = 0;
    int m_adTitleVer = 0;
    int m_sendMsgPattern = 0;
    int m_hotKey = 0;
    quint32 m_hotKeyModifiers = 0;
    bool m_friendGroupsReceived = false;
    bool m_friendListReceived = false;
    bool m_isDelFile = false;
    QString m_userDir;
    QString m_iniPath;
    quint32 m_serverTick = 0;
    QString m_tarnelIp;
    int m_tarnelPort = 0;
    QString m_flashIp;
    int m_flashPort = 0;
    QString m_sever14Ip;
    int m_sever14Port = 0;
};

/** @brief The process's record, created by main before any window and deleted after the last; null outside.
 */
extern LoginUserConfig *g_LoginUserConfig;
