/*
 * Keeps the logged-in account's settings in memory and mirrors them to an ini file in that
 * account's folder. Each load or save first rebuilds the path from the current account id, and an
 * id that cannot be a folder name stops it before a file is opened. Full saves and loads share one
 * group, codec and set of key names, so a key added to one belongs in the other too. Writing
 * single keys goes straight to the file, and the other fields see the result at the next load.
 */
#include "loginuserconfig.h"

#include "BaseClass/monotick.h"
#include "BaseClass/utility.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

LoginUserConfig *g_LoginUserConfig = nullptr;

QString LoginUserConfig::CurrentAccountId()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
}

namespace {

// The account id becomes a folder name: refuse anything that would leave
// "ZqClient Files" or name the folder itself.
bool IsSafeFolderName(const QString &id)
{
    // The dot names are compared as a whole, so "a.b" passes, while one slash, backslash or zero
    // character anywhere refuses the id. Both slash forms count because Windows accepts either as
    // a separator.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

// A value that does not parse keeps the record's value, as a missing key does.
void ReadInt(QSettings &s, const char *key, int &field)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return;
    bool ok = false;
    // toInt returns 0 on failure, so the result goes to a local and reaches the field only when ok
    // is set. " 12 " gives 12, while "12px" or an empty value keeps the old number.
    const int parsed = v.toString().trimmed().toInt(&ok);
    if (ok)
        field = parsed;
    else
        qWarning() << "LoginUser.ini: key" << key << "is not a number, kept" << field;
}

void ReadBool(QSettings &s, const char *key, bool &field)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return;
    // Case and outer blanks do not matter: " TRUE " and "1" both switch the field on. Another
    // word, such as "yes", leaves it as it was and is logged.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        field = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        field = false;
    else
        qWarning() << "LoginUser.ini: key" << key << "is not a switch, kept" << field;
}

void ReadText(QSettings &s, const char *key, QString &field)
{
    const QVariant v = s.value(QLatin1String(key));
    // Any present key wins here: an empty value clears the field, and blanks are kept, unlike in
    // the number and switch readers.
    if (v.isValid())
        field = v.toString();
}

} // namespace

// Runs from the constructor, and a later call resets the listed fields of a live record in memory
// only. The account record, the password, the user folder and the file paths are not touched.
void LoginUserConfig::InitDefaults()
{
    m_isRecodCloseState = true;
    m_isMinTray = true;
    m_isSaveChatToNative = true;
    m_friendGroupVer = 0;
    m_friendListVer = 0;
    // The default font name is not ASCII, so it has to be decoded as UTF-8; QLatin1String would
    // turn each byte into a character of its own. The colour and picture path are plain ASCII.
    m_fontStyle = QString::fromUtf8(kDefaultFontStyle);
    m_fontColor = QLatin1String(kDefaultFontColor);
    m_fontSize = kDefaultFontSize;
    m_fontBold = false;
    m_fontItalic = false;
    m_fontUnderLine = false;
    m_isOpenLotterySound = true;
    m_isOpenChatSound = true;
    m_isShake = true;
    m_isWindowFront = false;
    m_isTempSession = false;
    m_isLotteryPop = true;
    m_isStartAutoLogin = false;
    m_headPicPath = QLatin1String(kDefaultHeadPicPath);
    m_lotteryGroupVer = 0;
    m_lotteryListVer = 0;
    m_lotteryClassVer = 0;
    m_adPopVer = 0;
    m_adRoolVer = 0;
    m_adBroadVer = 0;
    m_adTitleVer = 0;
    m_sendMsgPattern = 0;
    m_friendGroupsReceived = false;
    m_friendListReceived = false;
    m_isDelFile = false;
    m_serverTick = 0;
    m_tarnelIp.clear();
    m_tarnelPort = 0;
    m_flashIp.clear();
    m_flashPort = 0;
    m_sever14Ip.clear();
    m_sever14Port = 0;
}

bool LoginUserConfig::MakeUserPath()
{
    const QString id = m_user.GetZqId();
    if (!IsSafeFolderName(id)) {
        qWarning() << "LoginUserConfig: no per-user folder for account id" << id;
        // Clearing the folder keeps a record that had a valid id before from going on with the
        // former account's folder.
        m_userDir.clear();
        return false;
    }
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the path or the
    // id stays literal text.
    m_userDir = QStringLiteral("%1/%2").arg(Utility::GetClientFilesPath(), id);
    const QString dataDir = QStringLiteral("%1/%2").arg(m_userDir, QStringLiteral("data"));
    // Creating "data" also creates the missing parents, the user folder among them, and succeeds
    // if they already exist. On failure m_userDir stays set, which MakeIniPath relies on to tell
    // this case from a refused id.
    if (!QDir().mkpath(dataDir)) {
        qWarning() << "LoginUserConfig: cannot create" << dataDir;
        return false;
    }
    return true;
}

bool LoginUserConfig::MakeIniPath()
{
    // There are two kinds of failure. A refused id empties both paths, while a folder that could
    // not be created still yields a file path together with a false result.
    const bool made = MakeUserPath();
    if (m_userDir.isEmpty()) {
        m_iniPath.clear();
        return false;
    }
    m_iniPath = m_userDir + QLatin1Char('/') + QLatin1String(kIniFileName);
    return made;
}

bool LoginUserConfig::WriteConfig()
{
    // The result is ignored on purpose of the path test below: only a refused id stops the save
    // here. If just the folder creation failed, the write is still tried and the status after sync
    // decides.
    MakeIniPath();
    if (m_iniPath.isEmpty())
        return false;
    QSettings s(m_iniPath, QSettings::IniFormat);
    // The codec must be set before the first access to the data, and must match the one in
    // ReadConfig and WriteKeys. Without it Qt 5 stores non-ASCII text, such as the default font
    // name, as escape sequences.
    s.setIniCodec("UTF-8");
    s.beginGroup(QLatin1String(kIniGroup));
    s.setValue(QStringLiteral("UserId"), m_user.GetZqId());
    s.setValue(QStringLiteral("FriendGroupVer"), m_friendGroupVer);
    s.setValue(QStringLiteral("FriendListVer"), m_friendListVer);
    s.setValue(QStringLiteral("FriendListCount"), m_friendListCount);
    s.setValue(QStringLiteral("LotteryGroupVer"), m_lotteryGroupVer);
    s.setValue(QStringLiteral("LotteryListVer"), m_lotteryListVer);
    s.setValue(QStringLiteral("LotteryClassVer"), m_lotteryClassVer);
    s.setValue(QStringLiteral("AdPopVer"), m_adPopVer);
    s.setValue(QStringLiteral("AdRoolVer"), m_adRoolVer);
    s.setValue(QStringLiteral("AdTitleVer"), m_adTitleVer);
    s.setValue(QStringLiteral("AdBroadVer"), m_adBroadVer);
    s.setValue(QStringLiteral("FontStyle"), m_fontStyle);
    s.setValue(QStringLiteral("FontSize"), m_fontSize);
    s.setValue(QStringLiteral("FontBold"), m_fontBold);
    s.setValue(QStringLiteral("FontItalic"), m_fontItalic);
    s.setValue(QStringLiteral("FontUnderLine"), m_fontUnderLine);
    s.setValue(QStringLiteral("FontColor"), m_fontColor);
    s.setValue(QStringLiteral("SaveFilePath"), m_saveFilePath);
    s.setValue(QStringLiteral("SaveAsFilePath"), m_saveAsFilePath);
    s.setValue(QStringLiteral("ClientImagePath"), m_clientImagePath);
    s.setValue(QStringLiteral("ClientTempPath"), m_clientTempPath);
    s.setValue(QStringLiteral("IsRecodCloseState"), m_isRecodCloseState);
    s.setValue(QStringLiteral("IsMinTray"), m_isMinTray);
    s.setValue(QStringLiteral("IsSaveChatToNative"), m_isSaveChatToNative);
    s.setValue(QStringLiteral("IsOpenChatSound"), m_isOpenChatSound);
    s.setValue(QStringLiteral("IsOpenLotterySound"), m_isOpenLotterySound);
    s.setValue(QStringLiteral("IsShake"), m_isShake);
    s.setValue(QStringLiteral("IsWindowFront"), m_isWindowFront);
    s.setValue(QStringLiteral("IsTempSession"), m_isTempSession);
    s.setValue(QStringLiteral("IsLotteryPop"), m_isLotteryPop);
    s.setValue(QStringLiteral("IsStartAutoLogin"), m_isStartAutoLogin);
    s.setValue(QStringLiteral("iSendMsgPattern"), m_sendMsgPattern);
    s.setValue(QStringLiteral("IsDelFile"), m_isDelFile);
    s.endGroup();
    // Forces the write now. Left to the destructor of s, it would happen after the last chance to
    // look at the status.
    s.sync();
    if (s.status() != QSettings::NoError) {
        qWarning() << "LoginUserConfig: cannot write" << m_iniPath << "status" << s.status();
        return false;
    }
    return true;
}

bool LoginUserConfig::WriteKeys(const QList<QPair<QString, QVariant>> &keys)
{
    // All names are checked before the file is opened, so one bad name in the list means that none
    // of the keys is written.
    for (const auto &key : keys) {
        // A group separator in the name would write outside "LOGINUSER".
        if (key.first.isEmpty() || key.first.contains(QLatin1Char('/')) ||
            key.first.contains(QLatin1Char('\\'))) {
            qWarning() << "LoginUserConfig: refused key name" << key.first;
            return false;
        }
    }
    MakeIniPath();
    if (m_iniPath.isEmpty())
        return false;
    QSettings s(m_iniPath, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.beginGroup(QLatin1String(kIniGroup));
    // Keys are set in list order, so if a name occurs twice the later value stays. An empty list
    // sets nothing and still reports the status of the file.
    for (const auto &key : keys)
        s.setValue(key.first, key.second);
    s.endGroup();
    // sync merges the keys set here with the file's present content, which is how keys saved by
    // another process in the meantime survive.
    s.sync();
    if (s.status() != QSettings::NoError) {
        qWarning() << "LoginUserConfig: cannot write" << m_iniPath << "status" << s.status();
        return false;
    }
    return true;
}

bool LoginUserConfig::WriteKey(const QString &name, const QVariant &value)
{
    return WriteKeys({qMakePair(name, value)});
}

bool LoginUserConfig::RaiseFriendListVer()
{
    // The field is raised before the write and is not lowered again if that fails: from 7 it stays
    // 8 in memory while the result is false.
    ++m_friendListVer;
    return WriteKey(QStringLiteral("FriendListVer"), m_friendListVer);
}

// Overwrites the fields with what the file holds, so a value changed by a setter but not yet saved
// is lost if its key is in the file. With a font size of 10 on disk, SetFontSize(12) followed by
// this call gives 10 again.
void LoginUserConfig::ReadConfig()
{
    MakeIniPath();
    if (m_iniPath.isEmpty())
        return;
    QSettings s(m_iniPath, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    // A file that does not exist yet is no error for QSettings; the reads below then find no keys
    // and every field keeps its value. This branch is for a file that cannot be accessed or
    // parsed.
    if (s.status() != QSettings::NoError) {
        qWarning() << "LoginUserConfig: cannot read" << m_iniPath << "status" << s.status();
        return;
    }
    s.beginGroup(QLatin1String(kIniGroup));
    // Starting from the current id makes a missing "UserId" key harmless: the same id is simply
    // set again.
    QString id = m_user.GetZqId();
    ReadText(s, "UserId", id);
    m_user.SetZqId(id);
    ReadInt(s, "FriendGroupVer", m_friendGroupVer);
    ReadInt(s, "FriendListVer", m_friendListVer);
    ReadInt(s, "FriendListCount", m_friendListCount);
    ReadInt(s, "LotteryGroupVer", m_lotteryGroupVer);
    ReadInt(s, "LotteryListVer", m_lotteryListVer);
    ReadInt(s, "LotteryClassVer", m_lotteryClassVer);
    ReadInt(s, "AdPopVer", m_adPopVer);
    ReadInt(s, "AdRoolVer", m_adRoolVer);
    ReadInt(s, "AdTitleVer", m_adTitleVer);
    ReadInt(s, "AdBroadVer", m_adBroadVer);
    ReadText(s, "FontStyle", m_fontStyle);
    ReadInt(s, "FontSize", m_fontSize);
    ReadBool(s, "FontBold", m_fontBold);
    ReadBool(s, "FontItalic", m_fontItalic);
    ReadBool(s, "FontUnderLine", m_fontUnderLine);
    ReadText(s, "FontColor", m_fontColor);
    ReadText(s, "SaveFilePath", m_saveFilePath);
    ReadText(s, "SaveAsFilePath", m_saveAsFilePath);
    ReadText(s, "ClientImagePath", m_clientImagePath);
    ReadText(s, "ClientTempPath", m_clientTempPath);
    ReadBool(s, "IsRecodCloseState", m_isRecodCloseState);
    ReadBool(s, "IsMinTray", m_isMinTray);
    ReadBool(s, "IsSaveChatToNative", m_isSaveChatToNative);
    ReadBool(s, "IsOpenChatSound", m_isOpenChatSound);
    ReadBool(s, "IsOpenLotterySound", m_isOpenLotterySound);
    ReadBool(s, "IsShake", m_isShake);
    ReadBool(s, "IsWindowFront", m_isWindowFront);
    ReadBool(s, "IsTempSession", m_isTempSession);
    ReadBool(s, "IsLotteryPop", m_isLotteryPop);
    ReadBool(s, "IsStartAutoLogin", m_isStartAutoLogin);
    ReadInt(s, "iSendMsgPattern", m_sendMsgPattern);
    ReadBool(s, "IsDelFile", m_isDelFile);
    s.endGroup();
}

bool LoginUserConfig::GetIsRecodCloseState()
{
    // Reloads the whole record, not just this switch, so the call can change other fields too.
    // Save pending setter changes before asking.
    ReadConfig();
    return m_isRecodCloseState;
}

bool LoginUserConfig::GetIsMinTray()
{
    // Same full reload as in GetIsRecodCloseState, with the same effect on unsaved fields.
    ReadConfig();
    return m_isMinTray;
}

quint32 LoginUserConfig::GetCurrentServerTime() const
{
    // The division drops the part of a second: with a server time of 1000 and 2500 ms elapsed the
    // result is 1002. The server time and its tick have to be set as a pair, or the elapsed part
    // counts from the wrong moment.
    return m_serverTime + MonoTick::ElapsedSince(m_serverTick) / 1000;
}

void LoginUserConfig::GetHotKeyPair(int *qtKey, quint32 *winModifiers) const
{
    // Each output is optional; a caller that needs only one half passes null for the other.
    if (qtKey != nullptr)
        *qtKey = m_hotKey;
    if (winModifiers != nullptr)
        *winModifiers = m_hotKeyModifiers;
}

// Copies field by field, so a new member is carried over only if it is added here. Session state
// such as the server time and its tick, the hot key, the server addresses and the received flags
// stays this object's own.
LoginUserConfig LoginUserConfig::Assign(const LoginUserConfig &other)
{
    if (&other != this) {
        m_user = other.m_user;
        m_userPwd = other.m_userPwd;
        m_rememberPwd = other.m_rememberPwd;
        m_autoLogin = other.m_autoLogin;
        m_remark = other.m_remark;
        m_lastLoginName = other.m_lastLoginName;
        m_isRecodCloseState = other.m_isRecodCloseState;
        m_isMinTray = other.m_isMinTray;
        m_isSaveChatToNative = other.m_isSaveChatToNative;
        m_isOpenLotterySound = other.m_isOpenLotterySound;
        m_isOpenChatSound = other.m_isOpenChatSound;
        m_isShake = other.m_isShake;
        m_isWindowFront = other.m_isWindowFront;
        m_isTempSession = other.m_isTempSession;
        m_isLotteryPop = other.m_isLotteryPop;
        m_isStartAutoLogin = other.m_isStartAutoLogin;
        m_isDelFile = other.m_isDelFile;
        m_sendMsgPattern = other.m_sendMsgPattern;
        m_fontStyle = other.m_fontStyle;
        m_fontColor = other.m_fontColor;
        m_fontSize = other.m_fontSize;
        m_fontBold = other.m_fontBold;
        m_fontItalic = other.m_fontItalic;
        m_fontUnderLine = other.m_fontUnderLine;
        m_saveFilePath = other.m_saveFilePath;
        m_saveAsFilePath = other.m_saveAsFilePath;
        m_clientImagePath = other.m_clientImagePath;
        m_clientTempPath = other.m_clientTempPath;
        m_headPicPath = other.m_headPicPath;
        m_userDir = other.m_userDir;
        m_iniPath = other.m_iniPath;
        m_friendGroupVer = other.m_friendGroupVer;
        m_friendListVer = other.m_friendListVer;
        m_lotteryGroupVer = other.m_lotteryGroupVer;
        m_lotteryListVer = other.m_lotteryListVer;
        m_lotteryClassVer = other.m_lotteryClassVer;
        m_adPopVer = other.m_adPopVer;
        m_adRoolVer = other.m_adRoolVer;
        m_adBroadVer = other.m_adBroadVer;
        m_adTitleVer = other.m_adTitleVer;
        m_clientVersion = other.m_clientVersion;
    }
    // Returned by value: the caller gets a separate copy, and changes to it do not reach this
    // record.
    return *this;
}
