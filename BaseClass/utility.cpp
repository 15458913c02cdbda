#include "utility.h"

#include "ciphrel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTimer>
#include <QVector>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

const char *const Utility::kMakerWebSite = "http://www.zqclient.example";
const char *const Utility::kDefaultPlanUrl = "http://www.zqclient.example/plan/index.php?p=@@@@&sign=";
const char *const Utility::kDefaultShowPlanUrl =
    "http://www.zqclient.example/plan/show.php?pid=%1&rid=%2&n=%3";

namespace {

QMutex g_appDirMutex;
QString g_appDirOverride;

QMutex g_documentsMutex;
std::function<QStringList()> g_documentsSource;

QMutex g_urlProviderMutex;
Utility::UrlProvider g_urlProvider;

QMutex g_roomLevelMutex;
QList<QStringList> g_roomLevels;

QStringList DocumentsLocations()
{
    {
        QMutexLocker lock(&g_documentsMutex);
        if (g_documentsSource)
            return g_documentsSource();
    }
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
}

// A key of "Brimle.ini" that the file lacks is written with its default, so
// a fresh installation ends up with a complete file to edit.
QVariant ReadBrimleIniValue(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(Utility::GetBrimleIniPath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (!settings.contains(key)) {
        settings.setValue(key, defaultValue);
        settings.sync(); // a read-only folder only loses the write-back
    }
    return settings.value(key, defaultValue);
}

QString DocumentsPath()
{
    const QStringList locations = DocumentsLocations();
    if (!locations.isEmpty() && !locations.first().isEmpty())
        return locations.first();
    return QDir::homePath();
}

void ReadIniUrl(QString &out, const char *key, const QString &defaultValue)
{
    out.clear();
    out = Utility::GetIniValue(QString::fromLatin1(key), defaultValue).toString();
}

QString LotteryUrl(int urlId)
{
    Utility::UrlProvider provider;
    {
        QMutexLocker lock(&g_urlProviderMutex);
        provider = g_urlProvider;
    }
    return provider ? provider(urlId) : QString();
}

} // namespace

// ---- Folders -------------------------------------------------------------

void Utility::InitClientFolders()
{
    MakePath(GetClientFilesPath());
    MakePath(GetAllUsersPath());
}

QString Utility::GetClientFilesPath()
{
    return DocumentsPath() + QStringLiteral("/ZqClient Files");
}

QString Utility::GetAllUsersPath()
{
    return GetClientFilesPath() + QStringLiteral("/All Users");
}

QString Utility::MakePath(const QString &path)
{
    if (!path.isEmpty()) {
        QDir dir(path);
        if (!dir.exists())
            dir.mkpath(QStringLiteral("."));
    }
    return path;
}

QString Utility::GetAppDirPath()
{
    {
        QMutexLocker lock(&g_appDirMutex);
        if (!g_appDirOverride.isEmpty())
            return g_appDirOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void Utility::SetAppDirPathForTest(const QString &path)
{
    QMutexLocker lock(&g_appDirMutex);
    g_appDirOverride = path;
}

QString Utility::GetUserDocLocPath()
{
    const QStringList locations = DocumentsLocations();
    if (locations.isEmpty()) {
        qDebug() << "tmpList count is Empty";
        return QString();
    }
    return locations.first();
}

void Utility::SetDocumentsLocationsForTest(std::function<QStringList()> source)
{
    QMutexLocker lock(&g_documentsMutex);
    g_documentsSource = std::move(source);
}

QString Utility::GetBrimleIniPath()
{
    return GetAppFilePath(QStringLiteral("Brimle.ini"));
}

QString Utility::GetPlanUrl()
{
    return ReadBrimleIniValue(QStringLiteral("CREATE/PlanUrl"), QString::fromUtf8(kDefaultPlanUrl))
        .toString();
}

QString Utility::GetShowPlanUrl()
{
    return ReadBrimleIniValue(QStringLiteral("CREATE/ShowPlanUrl"), QString::fromUtf8(kDefaultShowPlanUrl))
        .toString();
}

int Utility::GetMagicFaceStartTime()
{
    return ReadBrimleIniValue(QStringLiteral("MAGICFACE/MagicFaceStartTime"), kDefaultMagicFaceStartTime)
        .toInt();
}

QString Utility::GetAppFilePath(const QString &name)
{
    return GetAppDirPath() + QLatin1Char('/') + name;
}

QString Utility::GetAppImagesPath()
{
    return GetAppFilePath(QStringLiteral("images"));
}

// ---- "loginMsg.ini" ------------------------------------------------------

QString Utility::GetLoginMsgIniPath()
{
    return GetAppFilePath(QStringLiteral("loginMsg.ini"));
}

QVariant Utility::GetIniValue(const QString &key, const QVariant &defaultValue)
{
    // Opened anew every time, so an edited file takes effect without a restart.
    QSettings settings(GetLoginMsgIniPath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(key, defaultValue);
}

void Utility::GetRegisterUrl(QString &out)
{
    ReadIniUrl(out, "REGSERVER/Register", QLatin1String(kMakerWebSite) + QStringLiteral("/User/Register"));
}

void Utility::GetRetrieveUrl(QString &out)
{
    ReadIniUrl(out, "REGSERVER/Retrieve",
               QLatin1String(kMakerWebSite) + QStringLiteral("/User/ForgotPassword"));
}

void Utility::GetPersonInfoUrl(QString &out)
{
    ReadIniUrl(out, "REGSERVER/PersonInfo", QLatin1String(kMakerWebSite) + QStringLiteral("/Person"));
}

void Utility::GetModInfoUrl(QString &out)
{
    // The address carries the password: the built-in one goes over https.
    ReadIniUrl(out, "PHPWEB/ModInfoUrl",
               QStringLiteral("https://www.zqclient.example/index.php/Api/getlogin/zqno/%1/pwd/%2/ip/%3"));
}

void Utility::GetRaiseRoomUrl(QString &out)
{
    ReadIniUrl(out, "RAISE_ROOM/raisRoomUrl", QLatin1String(kMakerWebSite) + QStringLiteral("/brimle"));
}

// ---- Lottery web pages -----------------------------------------------------

void Utility::SetLotteryUrlProvider(UrlProvider provider)
{
    QMutexLocker lock(&g_urlProviderMutex);
    g_urlProvider = std::move(provider);
}

void Utility::GetHistoryNumUrl(QString &out)
{
    out.clear();
    out = LotteryUrl(kHistoryNumUrlId);
}

void Utility::GetTrendChartUrl(QString &out)
{
    out.clear();
    out = LotteryUrl(kTrendChartUrlId);
}

void Utility::GetLotteryWebUrl(QString &out)
{
    out.clear();
    out = LotteryUrl(kLotteryWebUrlId);
    if (out.isEmpty())
        out = QLatin1String(kMakerWebSite);
}

// ---- SQL text helpers ------------------------------------------------------

void Utility::SqlQuote(QString &text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

void Utility::SqlLikeEscape(QString &text)
{
    // Backslashes first, so that the ones added below are not doubled again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
}

// ---- Waiting, files ----------------------------------------------------------

void Utility::Delay(unsigned milliseconds)
{
    if (milliseconds == 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    if (!QCoreApplication::instance()) {
        // No event loop to keep alive: a plain sleep is all a wait can be.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    {
        // A nested loop sleeps in the event dispatcher instead of spinning.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(qMin<unsigned>(milliseconds, INT_MAX)));
        loop.exec();
    }
    // The loop may end early (application quit); keep the promise of the wait.
    while (static_cast<quint64>(elapsed.elapsed()) < milliseconds) {
        const qint64 left = static_cast<qint64>(milliseconds) - elapsed.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(qMax<qint64>(1, left)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Utility::WriteLineToFile(const QString &path, const QByteArray &data, bool append)
{
    QFile file(path);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode)) {
        qWarning("WriteLineToFile: cannot open %s", qUtf8Printable(path));
        return false;
    }
    QByteArray line = data;
    line.append('\n');
    const bool written = file.write(line) == line.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        qWarning("WriteLineToFile: cannot write %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

// ---- GBK -------------------------------------------------------------------

namespace {
QTextCodec *GbkCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
}
} // namespace

bool Utility::ParseIPv4Address(const QString &text, quint32 *address)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QStringRef &part : parts) {
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.at(0) == QLatin1Char('0')))
            return false;
        int number = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            number = number * 10 + (c.unicode() - '0');
        }
        if (number > 255)
            return false;
        value = (value << 8) | quint32(number);
    }
    if (address)
        *address = value;
    return true;
}

QByteArray Utility::ToGbk(const QString &text)
{
    QTextCodec *codec = GbkCodec();
    if (!codec) {
        qWarning("Utility: the GBK codec is missing; falling back to UTF-8");
        return text.toUtf8();
    }
    return codec->fromUnicode(text);
}

QString Utility::FromGbk(const QByteArray &bytes)
{
    QTextCodec *codec = GbkCodec();
    if (!codec) {
        qWarning("Utility: the GBK codec is missing; falling back to UTF-8");
        return QString::fromUtf8(bytes);
    }
    return codec->toUnicode(bytes);
}

// ---- Room level holder -------------------------------------------------------

void Utility::SetRoomLevelList(const QList<QStringList> &rows)
{
    QMutexLocker lock(&g_roomLevelMutex);
    g_roomLevels = rows;
}

QList<QStringList> Utility::GetRoomLevelList()
{
    QMutexLocker lock(&g_roomLevelMutex);
    return g_roomLevels;
}

// ---- Stored-password cipher --------------------------------------------------

const char *const Utility::kFixedKeyPartIniKey = "CIPHER/PwdKeyPart";
const char *const Utility::kConvertKeyPartIniKey = "CIPHER/ConvertKeyPart";

namespace {

constexpr int kIdKeyPartSize = 7;
constexpr int kConvertBufferSize = 760;
// Built-in values; a deployment may override them in "loginMsg.ini".
const char kDefaultFixedKeyPart[] = "5A3C9E17B";
const char kDefaultConvertKeyPart[] = "2580136";
static_assert(sizeof(kDefaultFixedKeyPart) - 1 == Utility::kFixedKeyPartSize, "nine characters");
static_assert(sizeof(kDefaultConvertKeyPart) - 1 == kIdKeyPartSize, "seven characters");

long RoundUpToBlock(long n)
{
    return (n + 7) / 8 * 8;
}

bool AllOf(const QByteArray &text, const char *allowed)
{
    for (char c : text) {
        if (!std::strchr(allowed, c) || c == '\0')
            return false;
    }
    return true;
}

// The fixed part of the stored-password key, as a nine-byte buffer. A value in
// the settings file that is not nine of 0-9/A-F is ignored (and, being a key,
// never logged).
QByteArray FixedKeyPart()
{
    const QByteArray configured =
        Utility::GetIniValue(QLatin1String(Utility::kFixedKeyPartIniKey), QVariant()).toString().toLatin1();
    if (!configured.isEmpty()) {
        if (configured.size() == Utility::kFixedKeyPartSize && AllOf(configured, "0123456789ABCDEF"))
            return configured;
        qWarning("Utility: the configured password key part is malformed; using the built-in one");
    }
    return QByteArray(kDefaultFixedKeyPart, Utility::kFixedKeyPartSize);
}

QString ConvertKeyPart()
{
    const QByteArray configured =
        Utility::GetIniValue(QLatin1String(Utility::kConvertKeyPartIniKey), QVariant()).toString().toLatin1();
    if (!configured.isEmpty()) {
        if (configured.size() == kIdKeyPartSize && AllOf(configured, "0123456789"))
            return QString::fromLatin1(configured);
        qWarning("Utility: the configured conversion key part is malformed; using the built-in one");
    }
    return QString::fromLatin1(kDefaultConvertKeyPart);
}

QByteArray MakeKey(const QByteArray &callerPart)
{
    QByteArray fixed = FixedKeyPart();
    QByteArray part = callerPart;
    return Get_SecrectKey(fixed, part);
}

} // namespace

QByteArray Utility::MakeIdKeyPart(const QString &id)
{
    const QByteArray utf8 = id.toUtf8();
    if (utf8.size() >= kIdKeyPartSize)
        return utf8.left(kIdKeyPartSize);
    return QByteArray(kIdKeyPartSize - utf8.size(), '0') + utf8;
}

QByteArray Utility::EncryptText(const QString &text, const QString &id)
{
    QByteArray out;
    DesHexCrypt(text.toUtf8(), out, 0, MakeIdKeyPart(id));
    return out;
}

QByteArray Utility::DecryptText(const QString &hex, const QString &id)
{
    QByteArray out;
    DesHexCrypt(hex.toUtf8(), out, 1, MakeIdKeyPart(id));
    return out;
}

void Utility::DesHexCrypt(const QByteArray &data, QByteArray &out, int mode, const QByteArray &part)
{
    if (mode != 0 && mode != 1)
        return;
    const QByteArray key = MakeKey(part);
    if (mode == 0) {
        QByteArray plain = data;
        long length = RoundUpToBlock(plain.size());
        QByteArray cipher(static_cast<int>(length), '\0');
        Des_Encrypt(cipher.data(), plain.data(), plain.size(), length, key.constData());
        out = cipher.toHex().toUpper();
        return;
    }
    QByteArray raw = QByteArray::fromHex(data);
    long length = RoundUpToBlock(raw.size());
    out = QByteArray(static_cast<int>(length), '\0');
    Des_Decrypt(out.data(), raw.data(), raw.size(), length, key.constData());
}

bool Utility::DesRawCrypt(const QByteArray &data, QByteArray &out, int mode, long *length,
                          const QString &part)
{
    if (data.isEmpty() || (mode != 0 && mode != 1))
        return false;
    const QByteArray key = MakeKey(part.toUtf8());
    QByteArray in = data;
    long outLength = RoundUpToBlock(in.size());
    out = QByteArray(static_cast<int>(outLength), '\0');
    if (mode == 1)
        Des_Encrypt(out.data(), in.data(), in.size(), outLength, key.constData());
    else
        Des_Decrypt(out.data(), in.data(), in.size(), outLength, key.constData());
    if (length)
        *length = outLength;
    return true;
}

QByteArray Utility::DecryptRaw(const QByteArray &data, const QString &part, long *length)
{
    QByteArray out;
    DesRawCrypt(data, out, 0, length, part.rightJustified(kIdKeyPartSize, QLatin1Char('0')));
    return out;
}

QByteArray Utility::ConvertLoginMsgIni()
{
    QFile source(GetAppFilePath(QStringLiteral("loginMsg1.ini")));
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning("ConvertLoginMsgIni: cannot open %s", qUtf8Printable(source.fileName()));
        return QByteArray();
    }
    // Bounded read; only the whole cipher blocks actually read are decrypted,
    // so no zero padding is turned into garbage in the output.
    const QByteArray cipher = source.read(kConvertBufferSize);
    if (!source.atEnd())
        qWarning("ConvertLoginMsgIni: only the first %d bytes are converted", kConvertBufferSize);
    source.close();

    long length = 0;
    QByteArray plain = DecryptRaw(cipher, ConvertKeyPart(), &length);
    if (length < 0)
        length = 0;
    plain.truncate(static_cast<int>(qMin<long>(length, plain.size())));

    QFile target(GetAppFilePath(QStringLiteral("loginMsg2.ini")));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning("ConvertLoginMsgIni: cannot write %s", qUtf8Printable(target.fileName()));
        return QByteArray();
    }
    if (target.write(plain) != plain.size())
        qWarning("ConvertLoginMsgIni: short write to %s", qUtf8Printable(target.fileName()));
    target.close();
    return QByteArray();
}
