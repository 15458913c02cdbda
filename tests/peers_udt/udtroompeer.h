#pragma once

#include "udtpeerloop.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <functional>
#include <set>

/**
 * @brief A chat-room server on loopback over real UDT, for tests.
 *
 * It lays out and parses its bytes field by field from the chat-room wire
 * tables with its own little-endian writer; it shares no header with the
 * client. It answers room connects (1 -> 4097) and echoes (17 -> 4113),
 * records everything it receives, and on request sends any message, raw
 * bytes, goes silent, drops its connections or dies and comes back.
 *
 * In the Brimle dialect (SetBrimle) it is the Brimle room server: the same
 * head positions plus the body length at 15, protocol-buffer bodies, every
 * command N answered as 4096 + N under the client's sequence number, and the
 * room connect answered with result, room id, user id, time and version. The
 * connect answer can be delayed or withheld, and raw bytes can be sent split
 * over several paced sends.
 */
class UdtRoomPeer : public UdtPeerLoop
{
public:
    /** @brief One message as the peer parsed it from the wire. */
    struct Received
    {
        quint32 type = 0;
        quint32 sequence = 0;
        quint32 version = 0;
        quint32 bodyLength = 0; ///< Brimle dialect: the head's body length
        quint32 total = 0;
        QByteArray head; ///< the 31 head bytes as received
        QByteArray body;
        int socket = 0;
        qint64 atMs = 0; ///< monotonic arrival time
    };

    UdtRoomPeer() = default;
    ~UdtRoomPeer() override;

    /** @brief With false the peer still records but answers nothing. */
    void SetAnswering(bool on) { m_answering = on; }
    /** @brief Result word put into connect answers (0 = connected). */
    void SetConnectResult(quint32 result) { m_connectResult = result; }
    /** @brief Room-server time (seconds since 1970) put into ordinary connect answers at byte 24. */
    void SetConnectTime(quint32 seconds) { m_connectTime = seconds; }
    /** @brief Speak the Brimle server's dialect. */
    void SetBrimle(bool on) { m_brimle = on; }
    /** @brief Connect answers leave this long after the request (0 = at once). */
    void SetConnectAnswerDelayMs(int ms) { m_connectDelayMs = ms; }
    /** @brief Brimle dialect: with true connect requests are recorded but never answered. */
    void SetWithholdConnectAnswer(bool on) { m_withholdConnect = on; }
    /**
     * @brief Brimle dialect: command @p command is answered with @p body
     * instead of the common answer (result, room id, user id).
     */
    void SetAnswerBody(quint32 command, const QByteArray &body);
    /**
     * @brief Brimle dialect: the body of a room base-information answer
     * (4096 + 2): result 0, the user id and the room record with its id,
     * name and picture number.
     */
    static QByteArray BaseInfoAnswer(quint32 roomId, const QByteArray &userId, const QByteArray &name,
                                     quint32 pictureId);
    // Brimle dialect: bodies of the room window's answers and notices, field by field. The
    // link numbers them differently on the wire: answer 4164 is 4117, notices 69707, 65613,
    // 65593 and 65598 are 65559, 65567, 65571 and 65551.
    /** @brief Answer 4164 to a leave request (68): result, room, the remover and the removed member. */
    static QByteArray ExitRoomAnswer(quint32 result, quint32 roomId, const QByteArray &sourceId,
                                     const QByteArray &targetId);
    /** @brief Answer 4146 with the room's level, public note and member limit besides its id, name and
     * picture. */
    static QByteArray RoomInfoAnswer(quint32 roomId, const QByteArray &userId, const QByteArray &name,
                                     quint32 pictureId, quint32 level, const QByteArray &note,
                                     quint32 maxUser = 0);
    /** @brief Answer 4159: each role's permission word, as (role, word) pairs. */
    static QByteArray RoleLimitsAnswer(quint32 roomId, const QByteArray &userId,
                                       const QList<QPair<quint32, quint32>> &limits);
    /** @brief Answer 4154: result, room, user and the last public talks, newest first. */
    static QByteArray PubNotesAnswer(quint32 roomId, const QByteArray &userId,
                                     const QList<QByteArray> &talks);
    /** @brief Notice 69707: a member joined, with its version and card condition. */
    static QByteArray JoinNotice(quint32 roomId, const QByteArray &userId, quint32 version, quint32 cardCond);
    /** @brief Notice 65613: a member's online state (0 online, 1 hidden, 2 offline, 3 busy). */
    static QByteArray StateNotice(quint32 roomId, const QByteArray &userId, quint32 state);
    /** @brief Notice 65593: a ban (0) or its lifting (1) for one member or, with no target, a role kind. */
    static QByteArray SpeakNotice(quint32 roomId, const QByteArray &sourceId, const QByteArray &targetId,
                                  quint32 enableSpeak, quint32 role);
    /** @brief Notice 65598: @p sourceId gave @p targetId the role @p role. */
    static QByteArray RoleNotice(quint32 roomId, const QByteArray &sourceId, const QByteArray &targetId,
                                 quint32 role);
    /** @brief One entry of the manager list (answer 4148). */
    struct ManagerEntry
    {
        QByteArray zqid;
        quint32 role = 1;
        QByteArray card, nick;
        quint32 pictureId = 0;
        QByteArray pictureMd5;
    };
    /** @brief Answer 4148 to request 52: result, room, user id, total and sent (both the entry count), the
     * entries.
     */
    static QByteArray ManagerInfoAnswer(quint32 roomId, const QByteArray &userId,
                                        const QList<ManagerEntry> &entries);
    /** @brief Brimle dialect: sends command @p command with @p body, unasked, on every open connection. */
    void Push(quint32 command, const QByteArray &body) { SendSplit(BrimleFrame(command, 0, body), 1, 0); }
    /** @brief Brimle dialect: time and version words put into connect answers. */
    static constexpr quint32 kConnectTime = 1700000000;
    static constexpr quint32 kConnectVersion = 7;

    // Notices the chat-room server sends on its own about the user's rooms: a room moved to
    // a Brimle server (4119) and a picture sent to a room (4370). Send them with
    // SendToAll(Frame(type, 0, body)).
    /** @brief Body of notice 4119, 60 bytes: room, user id, new level, the new server's address and port, a
     * text. */
    static QByteArray LevelUpNotice(quint32 roomId, const QByteArray &userId, quint32 level,
                                    const QByteArray &address, quint32 port);
    /** @brief Body of notice 4370, 325 bytes: room, sender id, 20 zeros, picture path, MD5 text, a zero. */
    static QByteArray PictureNotice(quint32 roomId, const QByteArray &senderId, const QByteArray &path,
                                    const QByteArray &md5);

    // The room chat window's answers: the member list (request 2 -> 4098), the offline page
    // (request 16 -> 4112) and the public-notice save (request 13 -> 4109) of a room, laid out
    // from the chat-room tables.
    /** @brief One member record (160 bytes) of a member list. */
    struct RoomMember
    {
        QByteArray id, nick, card, level;
        QByteArray lastSpeak; ///< the member manager's list (4107) only: "yyyy-MM-dd hh:mm:ss"
        quint32 role = 2;
        quint32 headPic = 0;
        quint32 userNumber = 0;
        quint32 state = 0;
        quint32 online = 2; ///< 0 online, 1 hidden, 2 offline, 3 busy
        quint32 cardRight = 0;
    };
    /** @brief One offline message item (1101 bytes). */
    struct OfflineItem
    {
        QByteArray sender, time, text;
    };
    /** @brief The members request 2 answers for @p roomId with (result 0 unless set below). */
    void SetRoomMembers(quint32 roomId, const QList<RoomMember> &members);
    /** @brief Member-list answers carry @p result, a count @p extra beyond the records, and are cut to @p cut
     * bytes when
     * @p cut is not negative. */
    void SetMemberListFaults(quint32 result, quint32 extra, int cut);
    /** @brief The settings request 22 answers for @p roomId with (4118): join policy, card flag, receive way.
     */
    void SetRoomSettings(quint32 roomId, quint32 policy, quint32 cardFlag, quint32 receiveWay);
    /** @brief The creation time that 105 (wire 19) answers with for @p roomId, "yyyy-MM-dd hh:mm:ss". */
    void SetCreateTime(quint32 roomId, const QByteArray &time);
    /** @brief The offline page request 16 answers for @p roomId with: cursor texts A and B, the value, the
     * items. */
    void SetOfflinePage(quint32 roomId, const QByteArray &textA, quint32 value, const QByteArray &textB,
                        const QList<OfflineItem> &items);
    /** @brief Body of answer 4098: result, id text, room, count and the member records. */
    static QByteArray MemberListAnswer(quint32 result, const QByteArray &userId, quint32 roomId,
                                       quint32 count, const QList<RoomMember> &members,
                                       bool withLastSpeak = false);
    // Room chat of ordinary rooms: a connection that asked for a room's member list (wire 2) is in
    // the room; each chat request 98 (wire 7: 0 value, 4 room, 8 sender (12), 20 length, 24 text)
    // goes as notice 50 to the room's other connections, with the peer's time.
    /** @brief Body of notice 50: room, a zero word, sender (12), time text (20), length (@p statedLength
     * when not negative), text. */
    static QByteArray ChatNotice(quint32 roomId, const QByteArray &senderId, const QByteArray &time,
                                 const QByteArray &text, qint64 statedLength = -1);
    /** @brief Sends notice 50 with @p body to every connection in @p roomId; returns how many got it. */
    int PushChat(quint32 roomId, const QByteArray &body);
    /** @brief Body of answer 4109 to a public-notice save (request 101, wire 13): result, room, user id. */
    static QByteArray PubTalkAnswer(quint32 result, quint32 roomId, const QByteArray &userId);
    /** @brief Body of answer 4112: result, text A, value, text B, a word, room, count and the items. */
    static QByteArray OfflineAnswer(quint32 roomId, const QByteArray &textA, quint32 value,
                                    const QByteArray &textB, const QList<OfflineItem> &items);
    // Room chat (module 6): chat records of 60, 4170, 65596 and the picture notice of 61 and 65597.
    /** @brief A chat record: 1 room, 2 sender, 3 type, 4 channel, 5 message, 6 send time (absent when empty),
     * 7 version. */
    static QByteArray ChatRecord(quint32 roomId, const QByteArray &senderId, quint32 type, quint32 channel,
                                 const QByteArray &message, const QByteArray &sendTime, quint32 version);
    /** @brief A picture notice: 1 room, 2 uploader, 3 MD5 text, 4 file name. */
    static QByteArray UploadNotice(quint32 roomId, const QByteArray &uploaderId, const QByteArray &md5,
                                   const QByteArray &name);
    /** @brief A common answer: 1 result, 2 room, 3 user id. */
    static QByteArray CommonAnswer(quint32 result, quint32 roomId, const QByteArray &userId);
    // The room chat on the wire: requests 60, 61 and 74 travel as 13, 14 and 27 (answers 4096 + those,
    // so 4156 and 4170 are 4109 and 4123); notices 65596 and 65597 as 65549 and 65550.
    static constexpr quint32 kChatCommand = 13;
    static constexpr quint32 kPictureDoneCommand = 14;
    // The host's Flash choice (request 53, on the wire 5, answered as 4101) goes to the whole room as
    // notice 65589, on the wire 65541.
    static constexpr quint32 kFlashSetCommand = 5;
    static constexpr quint32 kFlashNotice = 65541;
    // A common notice (request 82, on the wire 22, answered as 4118) goes to the whole room, the sender
    // too, as notice 65618, on the wire 65558, with the request's body.
    static constexpr quint32 kCommonNotifyCommand = 22;
    static constexpr quint32 kCommonNotice = 65558;
    /** @brief A common notice (request 82, notice 65618): 1 message type, 2 room, 3 sender. */
    static QByteArray CommonNotify(quint32 msgType, quint32 roomId, const QByteArray &senderId);
    static constexpr quint32 kOfflineChatCommand = 27;
    static constexpr quint32 kChatNotice = 65549;
    static constexpr quint32 kPictureNotice = 65550;
    /**
     * @brief Brimle dialect: a chat request (13) is answered with @p result; with 0 it is relayed as a chat
     * notice (65549) to the other connections of the sender's room, with the peer's time as send time and
     * a version that rises from 1. A picture notice (14) is relayed as 65550 to the same connections.
     */
    void SetChatResult(quint32 result) { m_chatResult = result; }
    /** @brief Brimle dialect: the chat records an offline request (27) is answered with, one answer each. */
    void SetOfflineChat(const QList<QByteArray> &records);

    // Magic faces, public notices and tips: requests 80, 59, 71 and 73 travel as 34, 12, 24 and 26
    // (answers 4096 + those); the notices 65616, 65595 and 65607 as 65570, 65548 and 65560.
    static constexpr quint32 kMagicFaceCommand = 34;
    static constexpr quint32 kPubNoteCommand = 12;
    static constexpr quint32 kTipsCommand = 24;
    static constexpr quint32 kTipsCountCommand = 26;
    static constexpr quint32 kMagicFaceNotice = 65570;
    static constexpr quint32 kPubNoteNotice = 65548;
    static constexpr quint32 kTipsNotice = 65560;
    /**
     * @brief Brimle dialect: a face (34), a notice (12) or a tip (24) is answered with @p result; with 0
     * the request's body is relayed as its notice to the other connections of the sender's room. A common
     * notice (22) is answered with the same result and, with 0, relayed to every connection of its room.
     */
    void SetRelayResult(quint32 result) { m_relayResult = result; }
    /** @brief Brimle dialect: a count request (26) is answered with @p result and @p count. */
    void SetTipsCount(quint32 result, quint32 count)
    {
        m_tipsCountResult = result;
        m_tipsCount = count;
    }
    /**
     * @brief Brimle dialect: a count request (26) of kind @p kind (its field 3: 0 tips, 1 private
     * messages) is answered with @p result and @p count; kinds not set here get SetTipsCount's.
     */
    void SetVipMsgCount(quint32 kind, quint32 result, quint32 count);
    /** @brief A count answer: 1 result, 2 room, 3 user id, 4 kind, 5 count. */
    static QByteArray TipsCountAnswer(quint32 result, quint32 roomId, const QByteArray &userId, quint32 count,
                                      quint32 kind = 0);
    /** @brief Notice 4168 (on the wire 4121): 1 room, 2 user id, 3 count. */
    static QByteArray ChatMsgCountNotice(quint32 roomId, const QByteArray &userId, quint32 count);
    /** @brief Answer 4169 and notice 4168 as their wire numbers, for Push. */
    static constexpr quint32 kVipCountAnswer = 4096 + kTipsCountCommand, kChatMsgCountNotice = 4096 + 25;
    /** @brief Request 81 (private messages went out) travels as 36. */
    static constexpr quint32 kPrivateMsgSentCommand = 36;
    /** @brief A tip (request 71, notice 65607): 1 room, 2 user id, 3 the tip. */
    static QByteArray TipsRecord(quint32 roomId, const QByteArray &userId, const QByteArray &tips);

    // Member list (module 9): the id list answer 4152 (command 8 -> 4104 on the wire) and the
    // details answer 4174 (command 9 -> 4105), each in parts under the request's sequence number.
    /** @brief One id-list entry: 1 id, 2 version, 3 card condition, 4 online state; -1 leaves a field out. */
    struct MemberIdEntry
    {
        QByteArray id;
        qint64 time = -1;
        qint64 flag = -1;
        qint64 status = -1;
    };
    /** @brief One details entry; empty texts are left out, and the time unless @p hasTime. */
    struct MemberDetailEntry
    {
        QByteArray id, nick, alias, card, liveness, time;
        bool hasTime = true;
        quint32 role = 2;
        quint32 picture = 0, checkType = 0, sex = 0, clientType = 0;
    };
    /** @brief A 4152 part: 1 result, 2 room, 3 user, 4 total, 5 sent, 6 the entries. */
    static QByteArray MemberIdsAnswer(quint32 roomId, const QByteArray &userId, quint32 total, quint32 sent,
                                      const QList<MemberIdEntry> &entries);
    /** @brief A 4174 part: 1 result, 2 room, 3 user, 5 total, 6 sent, 7 the entries. */
    static QByteArray MemberDetailsAnswer(quint32 roomId, const QByteArray &userId, quint32 total,
                                          quint32 sent, const QList<MemberDetailEntry> &entries);
    /** @brief The ids a details request (78, command 9) asks for: field 3, repeated. */
    static QList<QByteArray> AskedIds(const QByteArray &requestBody);
    /**
     * @brief Brimle dialect: command @p command is answered with the bodies
     * @p answer makes from the request's body, each one frame under the
     * request's sequence number (called on the peer's thread). Overrides
     * SetAnswerBody for that command.
     */
    void SetAnswerParts(quint32 command, const std::function<QList<QByteArray>(const QByteArray &)> &answer);

    // Room administration: the settings query and save 54, 55 (on the wire 6, 7), the role words 63, 64
    // (16, 28), the room picture 79 (32), the room record 51 (3), and the member actions 62, 65, 66 (15,
    // 18, 19). A request whose command has a body of its own (SetAnswerBody) gets that body instead.
    static constexpr quint32 kSettingsCommand = 6, kSetSettingsCommand = 7, kRoleLimitsCommand = 16,
                             kSetRoleLimitsCommand = 28, kRoomPictureCommand = 32, kRoomInfoCommand = 3,
                             kSetManagerCommand = 15, kRemoveMemberCommand = 18, kMemberCardCommand = 19;
    // Their notices: 65600, 65615, 65618, 65598, 65601 and 65602 travel as these.
    static constexpr quint32 kRoleLimitsNotice = 65553, kRoomPictureNotice = 65568, kRoomInfoNotice = 65539,
                             kSetManagerNotice = 65551, kRemoveMemberNotice = 65554,
                             kMemberCardNotice = 65555;
    /**
     * @brief Answer 4162 and notice 65602 of a card change: 1 result, 2 room, 3 who changed it, 4 whose
     * card, 5 the card, 6 the room version. A removal is answered (4161) with 1 result, 2 room, 3 the
     * remover, 4 the removed member, 5 the room version; its notice carries the request.
     */
    static QByteArray MemberCardNotice(quint32 result, quint32 roomId, const QByteArray &sourceId,
                                       const QByteArray &targetId, const QByteArray &card, quint32 version);
    /** @brief Answer 4150: 1 result, 2 room, 3 user, 4 identity check, 5 visit rule, 6 card rule. */
    static QByteArray SettingAnswer(quint32 result, quint32 roomId, const QByteArray &userId,
                                    quint32 identity, quint32 visit, quint32 enableUpdate);
    /** @brief The room rules the settings query (6) answers with (result 0, 2, 0 until set). */
    void SetRoomRules(quint32 result, quint32 identity, quint32 visit, quint32 enableUpdate);
    /**
     * @brief The role words the role query (16) answers with, as (role, word) pairs. A successful save
     * (28) replaces the words of the roles it names and is pushed to every connection.
     */
    void SetRoleWords(const QList<QPair<quint32, quint32>> &words);
    QList<QPair<quint32, quint32>> RoleWords() const;
    /**
     * @brief The result the commands 28, 32, 3, 15, 18 and 19 are answered with (0 unless set); with 0 the
     * request's body (for 19 the answer's) goes on as the command's notice to every connection, the
     * sender's too.
     */
    void SetAdminResult(quint32 command, quint32 result);
    /** @brief Room administration answers of @p command are cut inside a field (a body no reader parses). */
    void SetBrokenAnswer(quint32 command, bool broken);
    /** @brief Requests of @p command are recorded and never answered. */
    void SetWithheld(quint32 command, bool withheld);

    /** @brief Everything received so far, in arrival order. */
    QList<Received> ReceivedMessages() const;
    QList<Received> ReceivedOfType(quint32 type) const;
    /** @brief An application to join a room (wire type 10), read field by field from its 184 bytes. */
    struct Application
    {
        quint32 clientType = 0;
        QByteArray zqid;   ///< 4: the applicant, up to its first zero
        QByteArray name;   ///< 16: the applicant's display name (32 bytes)
        quint32 value = 0; ///< 48
        quint32 roomId = 0;
        QByteArray text; ///< 56: the verification text (128 bytes)
    };
    /** @brief The applications received so far; a body short of 184 bytes is left out. */
    QList<Application> Applications() const;
    /** @brief Number of messages received so far (cheap, for busy loops). */
    int ReceivedCount() const { return m_receivedCount.load(); }
    /** @brief With false the peer counts messages but does not keep them. */
    void SetRecording(bool on) { m_recording = on; }

    /**
     * @brief Sends @p bytes in @p parts nearly equal pieces on every open
     * connection, @p pauseMs apart, from the peer's own thread; returns at once.
     */
    void SendSplit(const QByteArray &bytes, int parts, int pauseMs);
    /** @brief Number of paced sends not yet made. */
    int PendingSends() const;

    /**
     * @brief One Brimle frame: the 31-byte head laid out field by field, then
     * the body. The overrides (when not negative) put other values into the
     * body length and total length fields.
     */
    static QByteArray BrimleFrame(quint32 command, quint32 sequence, const QByteArray &body,
                                  quint8 lead = 0xAA, qint64 bodyLengthOverride = -1,
                                  qint64 totalOverride = -1);

    /** @brief One wire message: the 31-byte head laid out field by field, then the body. */
    static QByteArray Frame(quint32 type, quint32 sequence, const QByteArray &body, quint32 version = 1);

protected:
    void OnData(int socket, const char *data, int size) override;
    void OnTick() override { SendDue(); }

private:
    void SendDue();
    void Later(int socket, const QByteArray &bytes, qint64 dueMs);
    /** @brief Sends a connect answer now, or after the delay set (SetConnectAnswerDelayMs()). */
    void SendConnectAnswer(int socket, const QByteArray &frame);
    void Answer(int socket, const Received &msg);
    /** @brief The room chat's commands (13, 14, 27); false for any other. */
    bool AnswerRoomChat(int socket, const Received &msg);
    bool AnswerRelayed(int socket, const Received &msg);
    /** @brief The room administration commands; false for any other or one with a body set by the test. */
    bool AnswerRoomAdmin(int socket, const Received &msg);
    /** @brief Sends @p frame on every open connection of @p roomId but @p except. */
    void SendToRoom(quint32 roomId, int except, const QByteArray &frame);

    std::atomic<bool> m_answering{true};
    std::atomic<quint32> m_connectResult{0};
    std::atomic<quint32> m_connectTime{1};
    std::atomic<bool> m_brimle{false};
    std::atomic<int> m_connectDelayMs{0};
    std::atomic<bool> m_withholdConnect{false};
    std::atomic<int> m_receivedCount{0};
    std::atomic<bool> m_recording{true};
    std::atomic<quint32> m_chatResult{0};
    std::atomic<quint32> m_relayResult{0};
    std::atomic<quint32> m_tipsCountResult{0};
    std::atomic<quint32> m_tipsCount{3};
    QMap<quint32, QPair<quint32, quint32>> m_vipCounts; // kind -> result, count; guarded by m_mutex
    std::atomic<quint32> m_chatVersion{0};
    // Guarded by the loop's mutex, as its connections are.
    QList<Received> m_received;
    struct Paced
    {
        int socket;
        QByteArray bytes;
        qint64 dueMs;
    };
    QList<Paced> m_paced;                     // sends made by the loop once due
    QMap<quint32, QByteArray> m_answerBodies; // command -> body chosen by the test
    QMap<quint32, std::function<QList<QByteArray>(const QByteArray &)>> m_answerParts;
    QMap<quint32, QList<RoomMember>> m_roomMembers;
    struct OfflinePage
    {
        QByteArray textA, textB;
        quint32 value = 0;
        QList<OfflineItem> items;
    };
    QMap<quint32, OfflinePage> m_offlinePages;
    QMap<quint32, QList<quint32>> m_roomSettings; // room -> policy, card flag, receive way
    QMap<quint32, QByteArray> m_createTimes;
    quint32 m_memberListResult = 0;
    quint32 m_memberListExtra = 0;
    int m_memberListCut = -1;
    std::map<int, quint32> m_socketRooms;            // connection -> room of its connect request
    std::map<quint32, std::vector<int>> m_chatRooms; // room -> connections that asked for its members
    void RelayChat(int socket, const Received &msg);
    std::vector<int> ChatConnections(quint32 roomId, int except);
    QList<QByteArray> m_offlineChat;
    QList<quint32> m_roomRules{0, 0, 2, 0};        // result, identity, visit, card rule
    QMap<quint32, quint32> m_roleWords;            // role -> permission word
    QMap<quint32, quint32> m_adminResults;         // command -> result
    std::set<quint32> m_brokenAnswers, m_withheld; // commands

public:
    /** @brief A member's card saved in an ordinary room (wire type 12, the client's 100), field by field. */
    struct CardChange
    {
        quint32 value = 0;
        QByteArray zqid; ///< 4
        quint32 roomId = 0;
        QByteArray card;   ///< 20: 32 bytes
        QByteArray remark; ///< 52: 128 bytes
    };
    /** @brief The card changes received so far; a body short of 180 bytes is left out. */
    QList<CardChange> CardChanges() const;
};
