#pragma once

#include "serverpeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>

/**
 * @brief The lottery server on 127.0.0.1. Each frame's payload is an 18-byte
 * head (u8 enterprise, u32 command, u32 version, u8 encrypt flag, u32
 * result, u32 sequence) and a body, DES-encrypted when the flag is 1.
 *
 * The connect request 2 carries the two key blocks; the peer makes the body
 * key from them with its own copy of the pass phrase and answers 4098.
 * Echo 80 -> 4176; group list 3 -> 4099, followed list 4 -> 4100, all kinds
 * 21 -> 4117 (n records each, n settable); group operations 6, 7, 8 ->
 * 4102, 4103, 4104; follow 9 -> 4105 (the followed list), class version
 * 10 -> 4106, draw numbers 12 -> 4108 (one record per lottery asked for),
 * omitted numbers 13 -> 4109, delete 16 -> 4112, move 18 -> 4114, play
 * explanation 19 -> 4115. Pushes 11 and 5 on request. Answers other than the
 * connect answer are encrypted.
 */
class LotteryPeer : public ServerPeer
{
    Q_OBJECT

public:
    static constexpr int kHeadSize = 18;

    struct Request : PeerHead
    {
        QByteArray wireBody;     ///< as received
        QByteArray plainBody;    ///< decrypted with the session key when the flag is 1
        bool keyMatches = false; ///< connect only: the blocks agree with the pass phrase
    };

    explicit LotteryPeer(QObject *parent = nullptr);

    void SetPassPhrase(const QByteArray &phrase) { m_passPhrase = phrase; }
    /** @brief Records in each list answer. */
    void SetListCount(int n) { m_listCount = n; }
    /** @brief Result of the group operation answers. */
    void SetGroupResult(quint32 result) { m_groupResult = result; }

    /** @brief Sends push 11 with @p n draw records, encrypted. */
    void SendDrawPush(int n);
    /** @brief Sends push 5 (the client ignores it). */
    void SendPush5();

    QByteArray SessionKey() const { return m_key; }
    QList<Request> Requests() const { return m_requests; }

    static QByteArray Head(quint32 command, quint8 encrypt, quint32 result, quint32 sequence);
    static QByteArray DrawRecord(quint32 lotteryId, const QByteArray &issue, const QByteArray &numbers,
                                 const QByteArray &extra);
    QByteArray Encrypt(const QByteArray &plain) const;
    QByteArray Decrypt(const QByteArray &cipher) const;

    // ---- Lottery data: answers with real records for the lottery tree -----
    struct Kind
    {
        quint32 id = 0;
        quint32 type = 0;
        quint8 video = 0;
        quint32 hot = 0;
        QByteArray name;
        QByteArray key;
        QByteArray explain;
    };
    struct Draw
    {
        quint32 id = 0;
        QByteArray issue;
        QByteArray red;
        QByteArray blue;
    };
    struct Omit
    {
        quint8 type = 0;
        quint8 number = 0;
        quint32 value = 0;
    };
    struct LotteryData
    {
        quint32 groupVer = 11, listVer = 22, classVer = 33;
        QList<QPair<quint32, QByteArray>> groups; ///< answer 4099: every group, the first counts
        QList<quint32> followed;                  ///< answer 4100: kinds in this order
        QList<Kind> kinds;                        ///< answer 4117
        QList<Draw> draws;                        ///< latest draw per kind (4100, 4108)
        QMap<quint32, QList<Omit>> omits;         ///< answer 4109 per kind
        quint32 listResult = 0;                   ///< result word of the list answers
        int extraCount = 0;                       ///< added to the counts the list answers claim
        bool shortBodies = false;                 ///< list and omission answers cut to 10 bytes
        // Operations: each answer's result word (0 accepts). An accepted one
        // changes the data above, so a later list answer agrees with it.
        QMap<quint32, quint32> groupResults; ///< by operation: 0 add, 1 delete, 2 rename
        quint32 deleteResult = 0;            ///< answer 4112
        quint32 moveResult = 0;              ///< answer 4114
        qint64 answeredOperation = -1;       ///< when set, group answers name this operation
        quint32 nextGroupId = 5;             ///< id of the next group the peer makes
        QMap<quint32, quint32> groupOf;      ///< group of a followed kind when not the first group
        /** @brief Followed kinds per account; an account without an entry starts with followed. */
        QMap<QByteArray, QList<quint32>> followedOf;
        enum class Explain
        {
            Web,    ///< "<explainBase>/explain/<id>", or the kind's own address without a base
            File,   ///< "file:///etc/passwd"
            Script, ///< "javascript:x"
        };
        Explain explain = Explain::Web;
        QByteArray explainBase; ///< e.g. the HTTP peer's BaseUrl()
    };
    /** @brief Answers from @p data instead of the generic records; the demo's data when not given. */
    void UseLotteryData(const LotteryData &data = DemoLotteryData());
    LotteryData &Data() { return m_data; }
    static LotteryData DemoLotteryData();
    /** @brief Push 11 with the given draws, encrypted. */
    void SendDraws(const QList<Draw> &draws);
    static QByteArray KindRecord(const Kind &kind);
    QByteArray FollowedRecord(quint32 id, quint32 group) const;
    /** @brief The play-explanation address the peer answers for @p kind. */
    QByteArray ExplainAddress(quint32 kind) const;

protected:
    void OnFrame(const QByteArray &payload) override;

private:
    void Answer(quint32 command, const QByteArray &plainBody, bool encrypt = true);
    QByteArray ListBody(const QByteArray &id, int recordSize) const;

    QList<Request> m_requests;
    QByteArray m_passPhrase = "2071384965027318";
    QByteArray m_key;
    int m_listCount = 0;
    quint32 m_groupResult = 0;
    // Lottery data block.
    bool AnswerFromData(const Request &r, const QByteArray &id);
    bool AnswerOperation(const Request &r, const QByteArray &id);
    QList<quint32> &Followed(const QByteArray &account);
    bool m_useData = false;
    LotteryData m_data;
};
