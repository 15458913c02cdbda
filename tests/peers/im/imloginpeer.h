#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

/**
 * @brief A login and IM server on 127.0.0.1 for loopback tests.
 *
 * It reads the 31-byte command head and the bodies field by field, checks
 * that a connect request (command 2) is 66 bytes and that its key blocks make
 * the same key with its own copy of the pass phrase, answers it with 4098 and
 * a selectable result, and relays chat messages (command 22) to the logged-in
 * client the message is addressed to. Bodies with encrypt flag 1 are
 * decrypted with the sending client's key; relayed messages go out encrypted
 * with the receiver's key. On request it goes silent (records but never
 * answers), closes its clients or refuses connections. Everything runs on the
 * creating thread's event loop.
 */
class ImLoginPeer : public QObject
{
    Q_OBJECT

public:
    /** @brief The server's copy of the login link's key pass phrase. */
    static const char kDefaultPassPhrase[];
    static constexpr int kHeadSize = 31;

    struct Message
    {
        int client = -1;
        quint8 enterpriseId = 0;
        quint8 businessId = 0;
        quint32 command = 0;
        quint8 encryptFlag = 0;
        quint32 result = 0;
        quint32 sequence = 0;
        quint32 totalLength = 0;
        quint32 version = 0;
        int payloadSize = 0;
        QByteArray wireBody;
        QByteArray plainBody;
    };

    struct Login
    {
        int client = -1;
        QByteArray id; // the 12-byte field as sent
        quint32 status = 0;
        bool keyMatches = false; // the auth and check blocks make the key the peer derives
    };

    explicit ImLoginPeer(QObject *parent = nullptr);
    ~ImLoginPeer() override;

    bool Listen(quint16 port = 0);
    quint16 Port() const { return m_port; }
    /** @brief Stops listening and closes the clients. */
    void Refuse();
    bool Accept();
    void CloseClients();

    /** @brief How the peer treats login (connect) requests, switched per test. */
    enum class LoginMode
    {
        Answer,           ///< answers as a server does
        Silent,           ///< records the request, never answers it
        DropBeforeAnswer, ///< records it and closes the connection without an answer
        DropAfterAnswer,  ///< answers, then closes the connection at once
        Held,             ///< records the request and keeps its answer until ReleaseHeldLogins()
    };
    /** @brief The next @p times login requests (-1: all) are treated by @p mode; then the peer answers again.
     */
    void SetLoginMode(LoginMode mode, int times = -1)
    {
        m_loginMode = mode;
        m_loginModeTimes = times;
    }

    /** @brief Sends the answers that LoginMode::Held kept, in order; answers from then on. */
    void ReleaseHeldLogins();
    /** @brief Login answers kept by LoginMode::Held so far. */
    int HeldLoginCount() const { return m_heldLogins.size(); }

    void SetConnectResult(quint16 result) { m_connectResult = result; }
    void SetServerTime(quint32 seconds) { m_serverTime = seconds; }
    void SetSilent(bool silent) { m_silent = silent; }
    void SetPassPhrase(const QByteArray &phrase) { m_passPhrase = phrase; }

    /** @brief Sends one frame holding @p payload to client @p client (-1: the newest). */
    void SendPayload(int client, const QByteArray &payload);
    /** @brief Sends bytes as they are, e.g. a lying length field. */
    void SendRaw(int client, const QByteArray &bytes);

    /** @brief A 31-byte command head, field by field; total length = 31 + @p bodyLength. */
    static QByteArray Head(quint32 command, quint8 encryptFlag, quint32 bodyLength, quint32 sequence = 0,
                           quint8 enterpriseId = 0xAA, quint8 businessId = 1, quint32 result = 0);
    /** @brief Encrypts @p plain with @p key by the links' convention (zero-padded to 8). */
    static QByteArray Encrypt(const QByteArray &key, const QByteArray &plain);
    /** @brief Decrypts a wire body: the body and one zero byte in, as many plain bytes out. */
    static QByteArray Decrypt(const QByteArray &key, const QByteArray &cipher);

    // The message catalogue: the peer answers every request of the friends,
    // searches, friend edits, notices, rooms and user-information messages
    // with bodies written field by field; lists are sized here.

    /** @brief The online-friends list: @p total friends, @p perPacket to a packet (answers to 5). */
    void SetOnlineFriends(int total, int perPacket)
    {
        m_onlineTotal = total;
        m_onlinePerPacket = qMax(1, perPacket);
    }
    /** @brief The rooms found by a search: @p total rooms, @p perPacket to a packet (answers to 88). */
    void SetFoundRooms(int total, int perPacket)
    {
        m_roomsTotal = total;
        m_roomsPerPacket = qMax(1, perPacket);
    }
    /** @brief The answer to the next room search stops one packet short of its total. */
    void SetNextFoundRoomsStale(bool stale) { m_roomsStale = stale; }
    /** @brief Answers go out encrypted with the client's key (flag 1) instead of plain. */
    void SetEncryptAnswers(bool encrypt) { m_encryptAnswers = encrypt; }
    /** @brief Entry @p i of the online-friends list (60 bytes) and of the found rooms (384 bytes). */
    static QByteArray OnlineFriendEntry(int i);
    static QByteArray RoomEntry(int i);
    /** @brief Sends @p body under @p command to client @p client, by the answer rules above. */
    void SendAnswer(int client, quint32 command, const QByteArray &body, quint32 sequence = 0);
    /** @brief Pushes: a relogin notice (13), a Brimle room notice (176) and a peer's friend check (16). */
    void PushRelogin(int client, const QByteArray &id, quint32 kind);
    void PushBrimleNotice(int client, quint32 kind, quint32 roomId);
    void PushFriendCheck(int client, const QByteArray &from, const QByteArray &to);

    /**
     * @brief A chat message (command 22) as a second client logged in as
     * @p fromId would send it to @p toId: the body built field by field
     * (sender id, receiver id, 20-byte time text, u32 text length, text) and
     * relayed like any client's message. False when nobody is logged in as
     * @p toId.
     */
    bool RelayChatFrom(const QByteArray &fromId, const QByteArray &toId, const QString &timeText,
                       const QString &text);

    /** @brief The key agreed with client @p client by its last connect request. */
    QByteArray KeyOf(int client) const;
    QList<Message> Messages() const { return m_messages; }
    QList<Message> MessagesWithCommand(quint32 command) const;
    QList<Login> Logins() const { return m_logins; }
    int ConnectionCount() const { return m_clients.size(); }
    int ClientCount() const;

    // ---- Search data (imsearchpeer.cpp) ------------------------------------
    // With search data on, 8, 12, 38, 39 (97) and 88 are answered from the
    // peer's own people and rooms instead of the plain catalogue answers.

    struct SearchPerson
    {
        QString id, nick, signature;
        int area = 0, sex = 0, age = 0, headPic = 0;
        int friendCheck = 0; ///< 0: added at once; else a request the person must agree to
    };
    /** @brief Two search people who are accounts of their own: added at once (rule 0), or asked (rule 3). */
    static SearchPerson RuleZeroPerson();
    static SearchPerson RuleThreePerson();
    struct SearchRoom
    {
        int id = 0;
        QString name, introduction;
        int type = 0, kind = 0, headPic = 0, members = 0, limit = 0;
    };
    /** @brief Criteria of the last person search (12) as the peer read them. */
    struct SearchCriteria
    {
        QString keyword;
        int sex = -1, ageIndex = -1, area = -1, from = -1, to = -1;
    };
    /** @brief Ways the next search answer misbehaves, once. */
    enum class SearchFault
    {
        None,
        ShortBody,          ///< a body shorter than its fixed part
        CountBeyondRecords, ///< a count above the records sent
        NegativeCount,      ///< a negative count
        NonZeroResult       ///< a failure result without records
    };
    void SetSearchData(bool on) { m_searchData = on; }
    void SetNextSearchFault(SearchFault fault) { m_searchFault = fault; }
    /** @brief The result a room search by keyword (88) answers when no room matches; 0 sends an empty list.
     */
    void SetRoomMissResult(quint32 result) { m_roomMissResult = result; }
    /** @brief One manager record of answer 4136. */
    struct RoomManager
    {
        QString id, name;
        quint32 role = 1;
        quint32 picture = 0;
    };
    /** @brief The managers request 40 is answered with (4136) for @p roomId. */
    void SetRoomManagers(quint32 roomId, const QList<RoomManager> &managers)
    {
        m_roomManagers[roomId] = managers;
    }
    /** @brief Request 82 is answered (4178) with @p result, @p roomId and the chat-room server of the new
     * room. */
    void SetCreatedRoom(quint32 result, quint32 roomId, const QString &address, quint32 port)
    {
        m_createdRoom = {result, roomId, port};
        m_createdRoomAddress = address;
    }
    /** @brief A person search (12) is answered with up to 64 people from its start, whatever its range. */
    void SetAnswerBeyondRange(bool on) { m_answerBeyondRange = on; }
    /** @brief Further accounts the lookup (8) knows, besides the search people. */
    void AddKnownAccount(const QString &id) { m_knownAccounts.append(id); }
    SearchCriteria LastSearch() const { return m_lastSearch; }
    /** @brief About sixty people with Chinese nick names, in the peer's order, then the two rule people. */
    static QList<SearchPerson> SearchPeople();
    static QList<SearchRoom> SearchRooms();
    /** @brief The people 12 finds: keyword in nick, id or signature; sex 2, age 0, area 0 = any. */
    static QList<SearchPerson> MatchPeople(const QString &keyword, int sex, int ageIndex, int area);
    static QByteArray SearchPersonEntry(const SearchPerson &person);
    static QByteArray SearchRoomEntry(const SearchRoom &room);

    // ---- Online list and rooms (imroomspeer.cpp) ----------------------------

    /** @brief One entry of a chosen online list (answers to 5, the keep-alive). */
    struct OnlineEntry
    {
        QString id, nick;
        quint32 picture = 0;
        quint32 status = 0;
    };
    /**
     * @brief Answers 5 with exactly @p entries in one packet, from then on and
     * until changed. A @p lyingCount of 0 or more goes out as the packet's
     * total and entry count whatever the entries carried (-1: the true count).
     */
    void SetOnlineList(const QList<OnlineEntry> &entries, int lyingCount = -1);
    /**
     * @brief An account the peer knows with its friends: the online-friends
     * answer (5) to it lists those friends that are logged in now, with
     * the state they logged in with, ahead of a chosen list.
     */
    void AddAccount(const QString &id, const QString &nick, quint32 picture, const QStringList &friends)
    {
        m_accounts.insert(id, KnownAccount{nick, picture, friends});
    }
    /** @brief The logged-in friends of @p id as the answer to 5 lists them. */
    QList<OnlineEntry> OnlineFriendsOf(const QString &id) const;
    /**
     * @brief With @p on, a known account that logs in or whose connection
     * ends makes the peer push the online list (4101, the answer to 5 as
     * it stands then) to each of its friends that is logged in, as a server
     * tells friends that someone came online or went away.
     */
    void SetPushOnlineLists(bool on) { m_pushOnlineLists = on; }
    /** @brief What a join request (89) for room @p roomId is answered with (4185). */
    struct JoinAnswer
    {
        quint32 error = 0;
        quint32 level = 0;
        QString name, notice, address;
        quint32 port = 0;
        quint32 picture = 0;       ///< server 316: the Brimle rooms' picture
        quint32 secondPicture = 0; ///< server 344: the ordinary rooms' picture
        quint32 brimleNumber = 0;
    };
    void SetJoinAnswer(quint32 roomId, const JoinAnswer &answer) { m_joinAnswers.insert(roomId, answer); }
    /**
     * @brief A room common notice (129) as a room's manager or web server
     * sends it: to client @p client, from @p sender, about room @p roomId.
     */
    void PushRoomNotice(int client, const QByteArray &sender, quint32 roomId, const QString &roomName,
                        quint32 kind, quint32 value, const QString &text);

signals:
    void messageReceived(int client, quint32 command);
    void loggedIn(const QString &id);
    void clientDisconnected(int client);

private:
    struct Client
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        QByteArray key;
        QByteArray loggedInId;
        quint32 status = 0; ///< the state the client logged in with
    };

    void OnNewConnection();
    void OnReadyRead(int client);
    void HandlePayload(int client, const QByteArray &payload);
    void HandleConnect(int client, const Message &message);
    void AnswerLogin(const Login &login, quint32 sequence);
    void HandleChat(int client, const Message &message);
    int Resolve(int client) const;
    /** @brief Answers and relays of the catalogue; false when @p message is none of its requests. */
    bool HandleCatalog(int client, const Message &message);
    /** @brief Client index logged in as @p id (the text up to its first zero), or -1. */
    int ClientLoggedInAs(const QByteArray &idField) const;

    QTcpServer *m_server;
    quint16 m_port = 0;
    QList<Client> m_clients;
    QList<Message> m_messages;
    QList<Login> m_logins;
    QByteArray m_passPhrase;
    quint16 m_connectResult = 0;
    quint32 m_serverTime = 1700000000u;
    bool m_silent = false;
    int m_onlineTotal = 0;
    int m_onlinePerPacket = 100;
    int m_roomsTotal = 0;
    int m_roomsPerPacket = 20;
    bool m_roomsStale = false;
    bool m_encryptAnswers = false;
    LoginMode m_loginMode = LoginMode::Answer;
    int m_loginModeTimes = -1;
    QList<QPair<Login, quint32>> m_heldLogins; // a held login and its request's sequence number

    // Search data (imsearchpeer.cpp).
    bool HandleSearch(int client, const Message &message);
    QByteArray PersonListBody(const QByteArray &own, const QList<SearchPerson> &people);
    SearchFault TakeSearchFault();
    bool m_searchData = false;
    quint32 m_roomMissResult = 0;
    QMap<quint32, QList<RoomManager>> m_roomManagers;
    QList<quint32> m_createdRoom; // result, room id, port; empty: the plain answer
    QString m_createdRoomAddress;
    bool m_answerBeyondRange = false;
    SearchFault m_searchFault = SearchFault::None;
    QStringList m_knownAccounts;
    SearchCriteria m_lastSearch;

    // Online list and rooms (imroomspeer.cpp).
    bool HandleRoomsAndOnline(int client, const Message &message);
    /** @brief The online-list body (4101) for the account logged in at @p client; @p idField heads it. */
    QByteArray OnlineListBody(int client, const QByteArray &idField) const;
    /** @brief Pushes 4101 to every logged-in friend of @p id (SetPushOnlineLists). */
    void PushOnlineListsAbout(const QString &id);
    bool m_pushOnlineLists = false;
    bool m_onlineChosen = false;
    QList<OnlineEntry> m_onlineEntries;
    int m_onlineLyingCount = -1;
    QMap<quint32, JoinAnswer> m_joinAnswers;
    struct KnownAccount
    {
        QString nick;
        quint32 picture = 0;
        QStringList friends;
    };
    QMap<QString, KnownAccount> m_accounts;
    // ---- Friendships (imcatalogpeer.cpp) --------------------------------------
    // 9 makes both accounts friends of each other (AddAccount's lists) and is
    // answered with 4105: result 0, 280 when they are friends already, or the
    // chosen error (then nothing changes). 17 ends the sender's side, and the
    // other side too when its last byte is 1. 24 is answered (4122) with a new
    // group id of the sender's; 25 and 26 with the id sent or the chosen result.
public:
    void SetAddFriendResult(quint16 result) { m_addFriendResult = result; }
    void SetGroupEditResult(quint16 result) { m_groupEditResult = result; }
    /** @brief Whether @p other is among @p id's friends now. */
    bool IsFriendOf(const QString &id, const QString &other) const
    {
        return m_accounts.value(id).friends.contains(other);
    }

private:
    quint16 m_addFriendResult = 0;
    quint16 m_groupEditResult = 0;
    QMap<QString, quint16> m_lastGroupIds; // per account: the last group id 24 gave out
    // ---- Recommended rooms (answer 4193 to 97) -------------------------------
public:
    /** @brief The rooms answered to 97 (recommended rooms); empty gives the peer's own rooms. */
    void SetRecommendedRooms(const QList<SearchRoom> &rooms) { m_recommendedRooms = rooms; }

private:
    QList<SearchRoom> m_recommendedRooms;
    // ---- Block lists (imblockpeer.cpp) ---------------------------------------
    // Server command 41 (28 bytes: own id, u32 operation at 12, other id at
    // 16) adds (0) or removes (1) an entry of the sender's list; 42 (own id)
    // is answered with 4138 holding the sender's entries.
public:
    /** @brief An entry of a block list as 4138 carries it (52 bytes). */
    struct BlockedUser
    {
        QString id, nick;
        quint32 headPic = 0;
        quint32 sex = 2; ///< 0 male, 1 female, other: not told
    };
    /** @brief Ways the next 4138 misbehaves, once. */
    enum class BlockListFault
    {
        None,
        CountBeyondRecords, ///< a count three above the entries sent
        NegativeCount,      ///< a count of -1
        NonZeroResult       ///< result 7, the entries still sent
    };
    void SetBlockedUsers(const QString &own, const QList<BlockedUser> &users) { m_blockLists[own] = users; }
    QList<BlockedUser> BlockedUsersOf(const QString &own) const { return m_blockLists.value(own); }
    /** @brief What an entry added by 41 for @p user.id holds; unknown ids get their id as nick, sex 2. */
    void SetUserProfile(const BlockedUser &user) { m_profiles.insert(user.id, user); }
    void SetNextBlockListFault(BlockListFault fault) { m_blockFault = fault; }
    /** @brief The 52-byte entry, field by field. */
    static QByteArray BlockedUserEntry(const BlockedUser &user);

private:
    bool HandleBlockList(int client, const Message &message);
    QMap<QString, QList<BlockedUser>> m_blockLists;
    QMap<QString, BlockedUser> m_profiles;
    BlockListFault m_blockFault = BlockListFault::None;
    // ---- Settings and problem reports (imsettingspeer.cpp) -------------------
    // Server command 39 (own id) is answered with 4135: own id, u32 result,
    // u32 verification mode, i32 count and the sender's block list entries (one
    // sample entry for an account whose list was never set);
    // 40 (own id, u32 mode) stores the sender's mode; 37 (own id, title of
    // 32 bytes, content of 1024) is recorded and not answered.
public:
    /** @brief Ways the next 4135 misbehaves, once. */
    enum class SettingsFault
    {
        None,
        NonZeroResult,      ///< result 5, mode and entries still sent
        ShortBody,          ///< the own id and the result only
        CountBeyondRecords, ///< a count three above the entries sent
        NegativeCount       ///< a count of -1
    };
    struct Report
    {
        QString account, title, content;
    };
    void SetVerifyMode(const QString &own, quint32 mode) { m_verifyModes[own] = mode; }
    quint32 VerifyModeOf(const QString &own) const { return m_verifyModes.value(own); }
    void SetNextSettingsFault(SettingsFault fault) { m_settingsFault = fault; }
    QList<Report> Reports() const { return m_reports; }

private:
    bool HandleSettings(int client, const Message &message);
    QMap<QString, quint32> m_verifyModes;
    SettingsFault m_settingsFault = SettingsFault::None;
    QList<Report> m_reports;
    // ---- Web addresses (answer 4139 to 43) ------------------------------------
public:
    /** @brief The addresses answered to 43, id and text (two placeholder pages unless set). */
    void SetWebAddresses(const QList<QPair<quint32, QString>> &addresses) { m_webAddresses = addresses; }

private:
    QList<QPair<quint32, QString>> m_webAddresses = {{1, QStringLiteral("http://127.0.0.1/page1")},
                                                     {2, QStringLiteral("http://127.0.0.1/page2")}};
    // ---- Account cards (imsearchpeer.cpp) ---------------------------------------
    // Per account what people see of it: the look-up (8) answers its nick,
    // signature, picture, sex and age, and a person list (12, 38) that holds
    // the account carries its card, friend-check rule included. Without a
    // card the search people and the known accounts answer as before.
public:
    void SetAccountCard(const SearchPerson &card) { m_accountCards.insert(card.id, card); }

private:
    /** @brief @p person as its account's card shows it. */
    SearchPerson CardOf(const SearchPerson &person) const { return m_accountCards.value(person.id, person); }
    QMap<QString, SearchPerson> m_accountCards;

    // ---- Profiles and member cards (improfilepeer.cpp) ------------------------
    // 11 is answered (4107, 422 bytes in the server's field order) from the
    // asked account's profile; 18 (406 bytes in the server's own order)
    // replaces the sender's profile, so that the next 11 returns it; 10 sets
    // its picture (both answered 4114 / 4106). 131, the member card the client
    // asks for as 116, is answered (4227, 336 bytes) from the room's card
    // table. Accounts without a profile or card get the catalogue's fixed
    // answers.
public:
    struct Profile
    {
        QString nick, name, birthday, phone, tel, email, signature;
        quint32 sex = 2; ///< 0 male, 1 female, 2 not told
        quint32 lunar = 0, areaId = 0, picture = 0;
    };
    struct MemberCard
    {
        QString name, phone, email, remark;
        quint32 sex = 2;
    };
    /** @brief Ways the next answer to 11 or 131 misbehaves, once. */
    enum class ProfileFault
    {
        None,
        NonZeroResult, ///< 4107 with result 7 (4227 carries no result: sent as usual)
        ShortBody      ///< the answer cut by one byte
    };
    void SetProfile(const QString &id, const Profile &profile) { m_userProfiles.insert(id, profile); }
    bool HasProfile(const QString &id) const { return m_userProfiles.contains(id); }
    Profile ProfileOf(const QString &id) const { return m_userProfiles.value(id); }
    void SetMemberCard(quint32 roomId, const QString &id, const MemberCard &card)
    {
        m_memberCards.insert(qMakePair(roomId, id), card);
    }
    MemberCard MemberCardOf(quint32 roomId, const QString &id) const
    {
        return m_memberCards.value(qMakePair(roomId, id));
    }
    /** @brief A card saved in the chat room (card name and remark); the rest of the card stays. */
    void UpdateMemberCard(quint32 roomId, const QString &id, const QString &name, const QString &remark);
    void SetNextProfileFault(ProfileFault fault) { m_profileFault = fault; }
    /** @brief Answer 4107 for @p id to @p requester, field by field. */
    static QByteArray ProfileAnswer(const QString &requester, const QString &id, const Profile &profile,
                                    quint32 result = 0);
    /** @brief Answer 4227: member @p id's card in @p roomId, to @p requester. */
    static QByteArray MemberCardAnswer(const QString &requester, const QString &id, quint32 roomId,
                                       const MemberCard &card);

private:
    bool HandleProfile(int client, const Message &message);
    QMap<QString, Profile> m_userProfiles;
    QMap<QPair<quint32, QString>, MemberCard> m_memberCards;
    ProfileFault m_profileFault = ProfileFault::None;
};
