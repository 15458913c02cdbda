#pragma once

#include "loopbackpeer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

/**
 * @brief A loopback authentication server. It reads the 20-byte wire head
 * and each request body field by field, makes the session key from the
 * connect request's blocks as the server does, and answers:
 * 1 -> 4097 (result selectable), 2 -> 4098, 6 -> 4102, 7 -> 4103 in packets,
 * 8 -> 4104, 9 -> 4105, 20 -> 4116, 25 -> 4121; command 0 gets no answer.
 * Answers to encrypted requests are encrypted with the session key.
 */
class AuthPeer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        quint8 enterpriseId = 0;
        quint8 encryptFlag = 0;
        quint8 businessId = 0;
        quint32 command = 0;
        quint32 version = 0;
        quint8 clientType = 0;
        quint32 sequence = 0;
        quint32 totalLength = 0;
        int wireBodySize = 0;
        QByteArray body; ///< plain (decrypted when the flag was 1)
    };

    struct ServerEntry
    {
        quint32 type;
        QString address;
        quint16 port;
    };

    explicit AuthPeer(const QByteArray &passPhrase, QObject *parent = nullptr);

    bool Listen(quint16 port = 0) { return m_link.Listen(port); }
    quint16 Port() const { return m_link.Port(); }
    LoopbackPeer &Link() { return m_link; }

    /** @brief Result of the connect answers; the first @p rejectFirst answers carry @p rejectResult. */
    void SetConnectAnswers(int rejectFirst, quint32 rejectResult)
    {
        m_rejectLeft = rejectFirst;
        m_rejectResult = rejectResult;
    }
    /** @brief How the peer treats login requests (command 2), switched per test. */
    enum class LoginMode
    {
        Answer,           ///< the 333-byte answer
        Silent,           ///< recorded, never answered
        DropBeforeAnswer, ///< recorded, the connection closed without an answer
        DropAfterAnswer,  ///< answered, then the connection closed at once
        EmptyAnswer,      ///< answer 4098 without a body
        ShortAnswer,      ///< answer 4098 with only the result and 6 bytes of the id
    };
    /** @brief The next @p times login requests (-1: all) are treated by @p mode; then the peer answers again.
     */
    void SetLoginMode(LoginMode mode, int times = -1)
    {
        m_loginMode = mode;
        m_loginModeTimes = times;
    }
    /** @brief Connect requests (command 1) are recorded but not answered. */
    void SetConnectSilent(bool silent) { m_connectSilent = silent; }
    /** @brief Requests received so far with wire command @p command. */
    int CountOf(quint32 command) const;

    void SetLoginResult(quint32 result) { m_loginResult = result; }
    void SetAccountId(const QString &id) { m_accountId = id; }
    /** @brief Friend list of @p total friends sent in packets of at most @p perPacket. */
    void SetFriends(int total, int perPacket)
    {
        m_friendTotal = total;
        m_friendsPerPacket = perPacket;
    }
    void SetServers(const QList<ServerEntry> &servers) { m_servers = servers; }

    struct GroupEntry
    {
        quint32 id;
        QString name; ///< at most 20 UTF-8 bytes go out
    };
    /**
     * @brief The group list (answer to 6). Once set, friend i sits in group
     * i modulo the list's size; before, the list is 1 "朋友" and 2 "family"
     * and friend i sits in group i % 3.
     */
    void SetGroups(const QList<GroupEntry> &groups) { m_groups = groups; }
    /**
     * @brief Nick names of the friends, friend i taking name i modulo their
     * number, with no remark, so the nick name is what a client shows
     * (unless set: nick "nick<i>", remark "remark<i>").
     */
    void SetFriendNicks(const QStringList &nicks) { m_friendNicks = nicks; }
    /** @brief The friend-list version that login answers name (12 unless set). */
    void SetFriendListVersion(quint32 version) { m_friendListVersion = version; }
    /** @brief Only the first @p packets packets of a friend list go out (-1: all): a receipt cut short. */
    void SetFriendPacketLimit(int packets) { m_friendPacketLimit = packets; }

    /** @brief Where a flood of friend-group answers goes out (off unless set). */
    enum class GroupFlood
    {
        Off,
        AheadOfServerList, ///< the answers go out in one write before the server list's answer (9)
        AnswerToGroups,    ///< the answers go out in one write in place of the one answer to 6
    };
    /**
     * @brief Floods @p answers friend-group answers (4102) at @p where. Each
     * holds the group list; the last group answer the peer sends names its
     * last group "newest", so a client that keeps the newest list can be
     * told from one that keeps any.
     */
    void SetGroupFlood(GroupFlood where, int answers)
    {
        m_groupFlood = where;
        m_groupFloodAnswers = answers;
    }
    /** @brief Name of the group in the last answer of a flood. */
    static constexpr const char *kNewestGroupName = "newest";

    // ---- Chosen rooms of the user (answer to 8) ---------------------------
    struct RoomEntry
    {
        quint32 id = 0;
        quint32 level = 0; ///< 0 ordinary, 1..5 Brimle rooms
        QString name, address;
        quint32 port = 0;
        quint32 picture = 0;
        quint32 recvMode = 0;
        quint32 role = 2;
    };
    /** @brief The user's rooms, sent in one packet instead of the two stock records. */
    void SetRooms(const QList<RoomEntry> &rooms)
    {
        m_roomsChosen = true;
        m_rooms = rooms;
    }
    /** @brief The rooms set with SetRooms (empty before). */
    QList<RoomEntry> Rooms() const { return m_rooms; }
    /** @brief A 344-byte room record of a chosen room. */
    static QByteArray RoomRecord(const RoomEntry &room);

    // ---- Accounts ------------------------------------------------------------
    // With accounts added, a login (2) is checked against them by account and
    // password digest, and the connection it came on answers 6, 7, 8 and 20
    // from that account. Every connection has its own key and account, so
    // several clients authenticate at the same time.

    struct FriendRecord
    {
        QString id;
        quint32 groupId = 0;
        QString nick, remark, signature;
        quint32 headPicture = 1;
        quint32 status = 0;
    };
    struct Account
    {
        QString id;
        QByteArray digest; ///< what the client sends: see PasswordDigest
        QString nick, signature;
        QList<GroupEntry> groups;
        QList<FriendRecord> friends;
        QList<RoomEntry> rooms; ///< empty: the user has no rooms
    };
    void AddAccount(const Account &account) { m_accounts.append(account); }
    /** @brief MD5 of the password's GBK bytes, upper-case hex: the digest a client sends. */
    static QByteArray PasswordDigest(const QString &password);
    /** @brief The result a refused login carries (3: wrong password). */
    void SetRefusedResult(quint32 result) { m_refusedResult = result; }
    /** @brief A 232-byte friend entry of @p record. */
    static QByteArray FriendEntry(const FriendRecord &record);

    QList<Request> Requests() const { return m_requests; }
    /** @brief The key made from the last connect request, and whether its check blocks held. */
    QByteArray SessionKey() const { return m_key; }
    bool KeyBlocksValid() const { return m_keyValid; }
    QByteArray LastAuthBlock() const { return m_authBlock; }

    /** @brief A wire head, field by field. */
    static QByteArray Head(quint8 enterpriseId, quint8 encryptFlag, quint8 businessId, quint32 command,
                           quint32 version, quint8 clientType, quint32 sequence, quint32 totalLength);
    /** @brief A whole reply: head (flag 1 when @p encrypt) and the body, encrypted when asked. */
    QByteArray Reply(quint32 command, const QByteArray &body, bool encrypt, quint8 businessId = 1) const;
    QByteArray Encrypt(const QByteArray &plain) const;
    QByteArray Decrypt(const QByteArray &cipher) const;

    /** @brief A 232-byte friend entry (group i % 3, nick "nick<i>"). */
    static QByteArray FriendEntry(int index);
    /** @brief A 232-byte friend entry in group @p groupId with nick name @p nick and remark @p remark. */
    static QByteArray FriendEntry(int index, quint32 groupId, const QString &nick, const QString &remark);
    /** @brief A 344-byte room record. */
    static QByteArray RoomRecord(int index);
    /** @brief A 52-byte blocked-user entry. */
    static QByteArray BlockedEntry(int index);

signals:
    void requestReceived(const AuthPeer::Request &request);
    /** @brief A login (2) checked against the accounts: accepted or refused. */
    void loginChecked(const QString &account, bool accepted);

private:
    void OnFrame(const QByteArray &payload);
    void MakeKey(const QByteArray &body);
    void Answer(const Request &r);
    /** @brief The account the current connection logged in as, or none. */
    const Account *CurrentAccount() const;
    QByteArray CurrentKey() const;
    void AnswerAccountLogin(const Request &r, quint32 reply, bool enc);
    /** @brief The group list answer (4102) of the current connection. */
    QByteArray GroupAnswer(bool enc, const QString &lastName = QString()) const;
    void SendGroupFlood(bool enc);

    struct Connection
    {
        QByteArray key;
        QString account;
    };
    QHash<int, Connection> m_connections;
    QList<Account> m_accounts;
    quint32 m_refusedResult = 3;

    LoopbackPeer m_link;
    QByteArray m_passPhrase;
    QByteArray m_key;
    QByteArray m_authBlock;
    bool m_keyValid = false;
    int m_rejectLeft = 0;
    quint32 m_rejectResult = 3;
    quint32 m_loginResult = 0;
    QString m_accountId = QStringLiteral("100200300");
    int m_friendTotal = 0;
    int m_friendsPerPacket = 100;
    QList<ServerEntry> m_servers;
    QList<GroupEntry> m_groups;
    QStringList m_friendNicks;
    QList<Request> m_requests;
    LoginMode m_loginMode = LoginMode::Answer;
    int m_loginModeTimes = -1;
    bool m_connectSilent = false;
    int m_friendPacketLimit = -1;
    quint32 m_friendListVersion = 12;
    bool m_roomsChosen = false;
    QList<RoomEntry> m_rooms;
    GroupFlood m_groupFlood = GroupFlood::Off;
    int m_groupFloodAnswers = 0;
};
