#pragma once

#include "loopbackpeer.h"

#include <QByteArray>
#include <QList>
#include <QObject>

/**
 * @brief The room-list server on loopback, for tests of the room-list link.
 *
 * Reads and writes the 23-byte room-list head field by field with the peers'
 * own little-endian writer and reader, and the protocol-buffer bodies with the
 * peers' own wire writer; it includes none of the client's headers. It
 * answers the connect (1 -> 4097, result settable), echoes (80 -> 4176, empty
 * body) and the list requests (9 -> 4105, 16 -> 4112, 17 -> 4113) under the
 * client's sequence number, the host's VIP change list (wire 16 -> 4112, the client's 10 -> 4106:
 * with result 0 its removals, `optype` 1, and additions, `optype` 0, change the VIP list that 17
 * serves), and the room's Flash choice (wire 19 -> 4115, the
 * client's 13 -> 4109, with the stored pair; wire 18 -> 4114, the client's
 * 12 -> 4108, which stores the pair asked for when its result is 0). The connect request's two
 * proving blocks make the body key as the authentication server makes it;
 * enciphered request bodies are read with it, and answers are enciphered when
 * asked to. The LoopbackPeer underneath splits, joins, sends bad lengths,
 * closes, goes silent and refuses.
 */
class TarnelPeer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        quint8 lead = 0;
        quint8 business = 0;
        quint32 command = 0;
        quint8 encryptFlag = 0;
        quint32 clientType = 0;
        quint32 sequence = 0;
        quint32 bodyLength = 0;
        quint32 total = 0;
        QByteArray wireBody; ///< as it travelled
        QByteArray body;     ///< deciphered when the flag was set, cut to bodyLength
        int frameSize = 0;   ///< payload bytes (without the length prefix)
    };

    /** @brief One recommendation as the lists carry it (fields 1 to 6). */
    struct PlanEntry
    {
        quint32 planId = 0;
        QByteArray planName;
        quint32 pictureId = 0;
        QByteArray pictureMd5;
        QByteArray planUrl;
        quint32 type = 0;
    };
    /** @brief How the peer answers the catalogue (9 -> 4105) and the VIP list (17 -> 4113 on the wire). */
    struct RecommendLists
    {
        quint32 roomId = 0;
        QList<PlanEntry> catalogue;
        QList<PlanEntry> vip;
        int pageSize = 0;      ///< entries per page; 0 sends each list whole
        quint32 result = 0;    ///< 0, 24 (empty) or any other
        qint64 totalDelta = 0; ///< added to the true total (an overshooting total)
        bool brokenBody = false;
    };
    /** @brief Wire commands of the Flash choice requests (the client's 12 and 13). */
    static constexpr quint32 kSetFlashCommand = 18;
    static constexpr quint32 kGetFlashCommand = 19;
    /** @brief Wire command of the VIP change list (the client's 10). */
    static constexpr quint32 kSetVipCommand = 16;

    explicit TarnelPeer(const QByteArray &passPhrase, QObject *parent = nullptr);

    LoopbackPeer &Link() { return m_link; }
    bool Listen() { return m_link.Listen(); }
    quint16 Port() const { return m_link.Port(); }

    void SetConnectResult(quint32 result) { m_connectResult = result; }
    void SetAnswerEchoes(bool on) { m_answerEchoes = on; }
    void SetEncryptAnswers(bool on) { m_encryptAnswers = on; }
    /** @brief From now on 9 and 17 are answered with these lists, in pages. */
    void SetRecommendLists(const RecommendLists &lists)
    {
        m_lists = lists;
        m_listsSet = true;
    }
    /** @brief The Flash choice answer 4109 gives: result, lottery id, Flash id. */
    void SetFlashInfo(quint32 result, quint32 lotteryId, quint32 flashId)
    {
        m_flashResult = result;
        m_lotteryId = lotteryId;
        m_flashId = flashId;
    }
    /** @brief The result answer 4112 gives to a VIP change list; 0 applies the list. */
    void SetVipSetResult(quint32 result) { m_vipSetResult = result; }
    /** @brief The VIP list 17 serves now. */
    QList<PlanEntry> VipList() const { return m_lists.vip; }
    /** @brief The result answer 4108 gives to a choice. */
    void SetFlashSetResult(quint32 result) { m_flashSetResult = result; }
    /** @brief Answers 4108 and 4109 cut to a broken body. */
    void SetBreakFlashBodies(bool on) { m_breakFlash = on; }
    /** @brief Requests 12 and 13 get no answer. */
    void SetFlashSilent(bool on) { m_flashSilent = on; }

    QList<Request> Requests() const { return m_requests; }
    QList<Request> RequestsOf(quint32 command) const;
    /** @brief The key made from the last connect request; empty before one. */
    QByteArray Key() const { return m_key; }
    /** @brief Whether the last connect request's blocks proved the pass phrase. */
    bool KeyValid() const { return m_keyValid; }

    /** @brief The 23-byte head, field by field. */
    static QByteArray Head(quint32 command, quint8 encryptFlag, quint32 sequence, quint32 bodyLength,
                           quint32 total, quint8 lead = 0xAA);
    /** @brief A whole answer payload (head + body), enciphered when the switch is on. */
    QByteArray Answer(quint32 command, quint32 sequence, const QByteArray &body) const;
    /** @brief A list answer's body as the peer sends it. */
    static QByteArray ListBody(quint32 command);
    static QByteArray PlanEntryBytes(const PlanEntry &entry);
    /** @brief A body of answer 4105 or 4107: result, room, zqid, total, sent, entries. */
    static QByteArray RecommendListBody(quint32 result, quint32 roomId, const QByteArray &zqid, quint32 total,
                                        quint32 sent, const QList<PlanEntry> &entries);
    /** @brief The pages of @p entries under @p lists' page size, result, total and body rules. */
    static QList<QByteArray> RecommendPages(const RecommendLists &lists, const QList<PlanEntry> &entries,
                                            const QByteArray &zqid);

    QByteArray Encrypt(const QByteArray &plain) const;
    QByteArray Decrypt(const QByteArray &cipher) const;

signals:
    void requestReceived(quint32 command);

private:
    void OnFrame(const QByteArray &payload);
    void ApplyVipChanges(const QList<QByteArray> &entries);
    void MakeKey(const QByteArray &authBlock, const QByteArray &checkBlock);

    LoopbackPeer m_link;
    QByteArray m_passPhrase;
    QByteArray m_key;
    bool m_keyValid = false;
    quint32 m_connectResult = 0;
    bool m_answerEchoes = true;
    bool m_encryptAnswers = false;
    quint32 m_flashResult = 0;
    quint32 m_lotteryId = 0;
    quint32 m_flashId = 0;
    quint32 m_flashSetResult = 0;
    quint32 m_vipSetResult = 0;
    bool m_breakFlash = false;
    bool m_flashSilent = false;
    QList<Request> m_requests;
    RecommendLists m_lists;
    bool m_listsSet = false;
};
