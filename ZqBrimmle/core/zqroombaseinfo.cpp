#include "zqroombaseinfo.h"

#include "BaseClass/monotick.h"
#include "BaseClass/utility.h"

#include <QDebug>
#include <QSettings>

namespace {

constexpr char16_t kOldQuote = 0x3062; // how an older ZqClient wrote a double quote

// Numbers of the command line read as QString::toInt in base 10: anything
// that is not a number gives 0.
int Number(const QString &text)
{
    return text.toInt(nullptr, 10);
}

QString Key(const char *name)
{
    return QString::fromLatin1(ZqRoomBaseInfo::kIniGroup) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

ZqRoomBaseInfo::ZqRoomBaseInfo(Clock clock) : m_clock(std::move(clock))
{
    InitDefaults();
}

ZqRoomBaseInfo::FontSettings ZqRoomBaseInfo::DefaultFont()
{
    FontSettings font;
    font.style = QString::fromUtf8(kDefaultFontStyle);
    font.color = QString::fromLatin1(kDefaultFontColor);
    font.size = kDefaultFontSize;
    return font;
}

void ZqRoomBaseInfo::InitDefaults()
{
    m_userZqId.clear();
    m_userNickName.clear();
    m_userHeadPic = 0;
    m_userState = 0;
    m_userBalance = 0;
    m_userPath.clear();
    m_iniPath.clear();
    m_font = DefaultFont();
    m_fontInFile = m_font;
    m_tarnelIp.clear();
    m_tarnelPort = 0;
    m_flashIp.clear();
    m_flashPort = 0;
    ResetRoomPart();
}

void ZqRoomBaseInfo::ResetRoomPart()
{
    m_room = RoomPart();
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    m_room.createTime = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString ZqRoomBaseInfo::DecodeQuotes(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("b0"), QLatin1String("\""));
    out.replace(QChar(kOldQuote), QLatin1Char('"'));
    return out;
}

bool ZqRoomBaseInfo::FillFromArguments(const QStringList &a)
{
    if (a.size() != kArgumentCount) {
        qWarning() << "start arguments: expected" << kArgumentCount << "got" << a.size();
        return false;
    }
    // The id becomes a folder name: anything but an account number could lead out of "ZqClient Files".
    if (!IsPlainAccountId(a.at(0))) {
        qWarning() << "start arguments: the user id of" << a.at(0).size()
                   << "characters is not an account number; refused";
        return false;
    }
    m_userZqId = a.at(0);
    m_room.roomId = Number(a.at(1));
    m_room.roomIp = a.at(2);
    m_room.roomPort = Number(a.at(3));
    m_room.roomName = DecodeQuotes(a.at(4));
    m_room.roomHeadPic = Number(a.at(5));
    m_room.roomPubNote = DecodeQuotes(a.at(6));
    m_room.userRole = Number(a.at(7));
    m_room.roomType = Number(a.at(8));
    // Arguments 9 and 10 carry nothing the room client uses.
    m_userHeadPic = Number(a.at(11));
    m_userNickName = DecodeQuotes(a.at(12));
    m_userBalance = Number(a.at(13));
    m_room.roomLevel = Number(a.at(14));
    m_userState = Number(a.at(15));
    m_tarnelIp = a.at(16);
    m_tarnelPort = Number(a.at(17));
    m_flashIp = a.at(18);
    m_flashPort = Number(a.at(19));
    m_room.badgeNumber = Number(a.at(20));

    m_room.roomIntro = QString::fromUtf8(kDefaultRoomIntro);
    m_room.serverTime = 0;
    m_room.serverTimeTick = MonoTick::Now();
    return true;
}

QString ZqRoomBaseInfo::GetUserNickName()
{
    if (m_userNickName.isEmpty())
        m_userNickName = m_userZqId;
    return m_userNickName;
}

QString ZqRoomBaseInfo::GetRoomName() const
{
    return m_room.roomName.isEmpty() ? QString::number(m_room.roomId) : m_room.roomName;
}

quint32 ZqRoomBaseInfo::GetCurrentServerTime() const
{
    return m_room.serverTime + MonoTick::ElapsedSince(m_room.serverTimeTick) / 1000u;
}

bool ZqRoomBaseInfo::IsPlainAccountId(const QString &id)
{
    if (id.isEmpty() || id.size() > kAccountIdMaxDigits)
        return false;
    for (const QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString ZqRoomBaseInfo::GetUserFilesPath() const
{
    if (!IsPlainAccountId(m_userZqId))
        return QString();
    return Utility::GetUserDocLocPath() + QStringLiteral("/ZqClient Files/%1").arg(m_userZqId);
}

void ZqRoomBaseInfo::MakeUserPath()
{
    m_userPath = GetUserFilesPath();
}

void ZqRoomBaseInfo::MakeIniPath()
{
    MakeUserPath();
    m_iniPath =
        m_userPath.isEmpty() ? QString() : m_userPath + QLatin1Char('/') + QLatin1String(kIniFileName);
}

void ZqRoomBaseInfo::ReadFontConfig()
{
    MakeIniPath();
    if (m_userPath.isEmpty())
        return;
    QSettings s(m_iniPath, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    auto readText = [&s](const char *name, QString &value, QString &inFile) {
        if (!s.contains(Key(name)))
            return;
        value = s.value(Key(name), value).toString();
        inFile = value;
    };
    auto readInt = [&s](const char *name, int &value, int &inFile) {
        if (!s.contains(Key(name)))
            return;
        value = s.value(Key(name), value).toInt();
        inFile = value;
    };
    auto readBool = [&s](const char *name, bool &value, bool &inFile) {
        if (!s.contains(Key(name)))
            return;
        value = s.value(Key(name), value).toBool();
        inFile = value;
    };
    readText("FontStyle", m_font.style, m_fontInFile.style);
    readInt("FontSize", m_font.size, m_fontInFile.size);
    readBool("FontBold", m_font.bold, m_fontInFile.bold);
    readBool("FontItalic", m_font.italic, m_fontInFile.italic);
    readBool("FontUnderLine", m_font.underline, m_fontInFile.underline);
    readText("FontColor", m_font.color, m_fontInFile.color);
    readInt("iSendMsgPattern", m_font.sendMsgPattern, m_fontInFile.sendMsgPattern);
}

bool ZqRoomBaseInfo::WriteFontConfig()
{
    MakeIniPath();
    if (m_userPath.isEmpty()) {
        qWarning() << "WriteFontConfig: no user folder for a user id of" << m_userZqId.size() << "characters";
        return false;
    }
    QSettings s(m_iniPath, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    // Only what changed here, or what the file lacks: ZqClient may have
    // changed another key since we read it.
    auto write = [&s](const char *name, const auto &value, auto &inFile) {
        if (value != inFile || !s.contains(Key(name))) {
            s.setValue(Key(name), value);
            inFile = value;
        }
    };
    write("FontStyle", m_font.style, m_fontInFile.style);
    write("FontSize", m_font.size, m_fontInFile.size);
    write("FontBold", m_font.bold, m_fontInFile.bold);
    write("FontItalic", m_font.italic, m_fontInFile.italic);
    write("FontUnderLine", m_font.underline, m_fontInFile.underline);
    write("FontColor", m_font.color, m_fontInFile.color);
    write("iSendMsgPattern", m_font.sendMsgPattern, m_fontInFile.sendMsgPattern);
    s.sync();
    if (s.status() != QSettings::NoError) {
        qWarning() << "WriteFontConfig: cannot write" << m_iniPath;
        return false;
    }
    return true;
}
