#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

/**
 * @brief Static helpers of the client: folders, the web addresses kept in
 * "loginMsg.ini", SQL quoting, the stored-password cipher, a UI-friendly wait,
 * the GBK codec, the server result texts and the room level holder.
 *
 * Nothing of the class is instantiated; every member is static.
 */
class Utility
{
public:
    Utility() = delete;

    // ---- Folders -------------------------------------------------------

    /** @brief Creates documents + "/ZqClient Files" and its "/All Users" subfolder when missing. */
    static void InitClientFolders();
    /** @brief Documents folder + "/ZqClient Files" (not created). */
    static QString GetClientFilesPath();
    /** @brief Documents folder + "/ZqClient Files/All Users" (not created). */
    static QString GetAllUsersPath();
    /** @brief Creates @p path with all missing parents; returns it unchanged. */
    static QString MakePath(const QString &path);
    /**
     * @brief The program folder: QCoreApplication::applicationDirPath(), or the
     * folder set with SetAppDirPathForTest(). Every helper that reads or
     * writes next to the program goes through this.
     */
    static QString GetAppDirPath();
    /** @brief Test seam: an empty text restores the real program folder. */
    static void SetAppDirPathForTest(const QString &path);
    /** @brief Program folder + "/" + @p name. */
    static QString GetAppFilePath(const QString &name);
    /** @brief Program folder + "/images". */
    static QString GetAppImagesPath();

    /** @brief The images folder under the name the room client uses: GetAppImagesPath(). */
    static QString GetImagesPath() { return GetAppImagesPath(); }
    /**
     * @brief The user's documents folder: the first documents location, or an
     * empty text (logged "tmpList count is Empty") when there is none.
     */
    static QString GetUserDocLocPath();
    /**
     * @brief Test seam: the documents locations GetUserDocLocPath() sees
     * (an empty list stands for a desktop without one); an empty function
     * restores the real ones.
     */
    static void SetDocumentsLocationsForTest(std::function<QStringList()> source);

    // ---- Room client settings file "Brimle.ini" ---------------------------

    /** @brief Program folder + "/Brimle.ini". */
    static QString GetBrimleIniPath();
    /** @brief Default of "CREATE/PlanUrl": the plan page, "@@@@" standing for the parameters. */
    static const char *const kDefaultPlanUrl;
    /** @brief Default of "CREATE/ShowPlanUrl": %1 plan id, %2 room number, %3 empty. */
    static const char *const kDefaultShowPlanUrl;
    /** @brief Default of "MAGICFACE/MagicFaceStartTime", milliseconds. */
    static constexpr int kDefaultMagicFaceStartTime = 120000;
    /**
     * @brief "CREATE/PlanUrl" of "Brimle.ini", the address template of the plan
     * page. Like the two getters below, it reads the file afresh on every call
     * and writes the key with its default when the file lacks it.
     */
    static QString GetPlanUrl();
    /** @brief "CREATE/ShowPlanUrl" of "Brimle.ini", the plan display page template. */
    static QString GetShowPlanUrl();
    /** @brief "MAGICFACE/MagicFaceStartTime" of "Brimle.ini" in milliseconds; 0 when not a number. */
    static int GetMagicFaceStartTime();

    // ---- Server settings file "loginMsg.ini" ----------------------------

    /** @brief Program folder + "/loginMsg.ini". */
    static QString GetLoginMsgIniPath();
    /**
     * @brief Value of @p key ("GROUP/Name") in "loginMsg.ini", read afresh on
     * every call; @p defaultValue when the key or the file is missing.
     * Nothing is ever written back.
     */
    static QVariant GetIniValue(const QString &key, const QVariant &defaultValue);

    /** @brief Address of the maker's web site used by the built-in defaults. */
    static const char *const kMakerWebSite;

    static void GetRegisterUrl(QString &out);   ///< "REGSERVER/Register"
    static void GetRetrieveUrl(QString &out);   ///< "REGSERVER/Retrieve"
    static void GetPersonInfoUrl(QString &out); ///< "REGSERVER/PersonInfo"
    static void GetModInfoUrl(QString &out);   ///< "PHPWEB/ModInfoUrl" (%1 id, %2 password, %3 local address)
    static void GetRaiseRoomUrl(QString &out); ///< "RAISE_ROOM/raisRoomUrl"

    // ---- Lottery web pages ----------------------------------------------

    /**
     * @brief Source of the lottery web addresses, by web address id
     * (the `ClientUrls` table of the lottery database).
     *
     * The lottery database object installs this once it exists (in `main`,
     * after the database is opened); until then, and after an empty function
     * is set, every address is empty.
     */
    using UrlProvider = std::function<QString(int urlId)>;
    static void SetLotteryUrlProvider(UrlProvider provider);

    static constexpr int kTrendChartUrlId = 6;
    static constexpr int kHistoryNumUrlId = 7;
    static constexpr int kLotteryWebUrlId = 8;

    static void GetHistoryNumUrl(QString &out); ///< web address id 7
    static void GetTrendChartUrl(QString &out); ///< web address id 6
    static void GetLotteryWebUrl(QString &out); ///< web address id 8, else the web site

    // ---- SQL text helpers -------------------------------------------------

    /** @brief Doubles every apostrophe, in place. */
    static void SqlQuote(QString &text);
    /**
     * @brief Escapes a LIKE keyword in place: backslashes are doubled first,
     * then %, _, ' and " each get a leading backslash.
     */
    static void SqlLikeEscape(QString &text);

    // ---- Stored-password cipher -------------------------------------------

    /** @brief DES of the UTF-8 form of @p text with the key of @p id; upper-case hex. */
    static QByteArray EncryptText(const QString &text, const QString &id);
    /** @brief Reverses EncryptText: the plain bytes, zero-filled to a multiple of 8. */
    static QByteArray DecryptText(const QString &hex, const QString &id);
    /** @brief Mode 0 encrypts into hex text, mode 1 decrypts hex text; other modes do nothing. */
    static void DesHexCrypt(const QByteArray &data, QByteArray &out, int mode, const QByteArray &part);
    /**
     * @brief Raw-byte form: mode 1 encrypts, mode 0 decrypts (note the reversed
     * numbering). The length the cipher reports goes to @p length when it is
     * not null. False for empty data or another mode.
     */
    static bool DesRawCrypt(const QByteArray &data, QByteArray &out, int mode, long *length,
                            const QString &part);
    /** @brief DesRawCrypt in decrypt mode with @p part right-justified to seven characters with "0". */
    static QByteArray DecryptRaw(const QByteArray &data, const QString &part, long *length);
    /**
     * @brief Decrypts program folder + "/loginMsg1.ini" (at most 760 bytes)
     * into "loginMsg2.ini". Returns an empty array.
     */
    static QByteArray ConvertLoginMsgIni();

    /** @brief The seven-byte caller key part of an account id: UTF-8, "0"-padded on the left, cut to 7. */
    static QByteArray MakeIdKeyPart(const QString &id);

    /** @brief Size and default of the fixed key part of the stored-password key. */
    static constexpr int kFixedKeyPartSize = 9;
    /** @brief INI key ("loginMsg.ini") that overrides the fixed key part (nine of 0-9, A-F). */
    static const char *const kFixedKeyPartIniKey;
    /** @brief INI key ("loginMsg.ini") that overrides the caller part of ConvertLoginMsgIni (seven digits).
     */
    static const char *const kConvertKeyPartIniKey;

    // ---- Waiting, files ----------------------------------------------------

    /**
     * @brief Waits at least @p milliseconds while processing the calling
     * thread's events (timers, sockets and queued signals run meanwhile).
     */
    static void Delay(unsigned milliseconds);
    /**
     * @brief Writes @p data and "\n" to @p path (appending or truncating).
     * False when the file cannot be opened or fully written.
     */
    static bool WriteLineToFile(const QString &path, const QByteArray &data, bool append);

    // ---- Server addresses ----------------------------------------------------

    /**
     * @brief Reads @p text as a dotted IPv4 address, whole: four decimal
     * parts of one to three ASCII digits, each 0 to 255 and without a
     * leading zero, and nothing else. The address goes to @p address in host
     * order when given. A server address from outside is checked here before
     * any connect, so that no part of it is cut off or read as another host.
     */
    static bool ParseIPv4Address(const QString &text, quint32 *address = nullptr);

    // ---- GBK ---------------------------------------------------------------

    /**
     * @brief Text to the bytes a Chinese Windows client produced with its
     * local 8-bit encoding (GBK). Use wherever such bytes reach a peer or a
     * stored file.
     */
    static QByteArray ToGbk(const QString &text);
    /** @brief GBK bytes back to text. */
    static QString FromGbk(const QByteArray &bytes);

    // ---- Room level holder -------------------------------------------------

    /** @brief Replaces the held Brimle room level table with a copy of @p rows. */
    static void SetRoomLevelList(const QList<QStringList> &rows);
    /** @brief A copy of the held room level table; empty at start. */
    static QList<QStringList> GetRoomLevelList();

    // ---- Server result texts -------------------------------------------------

    /** @brief Fills the table of server result texts; called once by main. */
    static void InitErrorTexts();
    /** @brief Text of a server result code; "未知错误" when it has none. */
    static QString GetErrorText(int code);
};
