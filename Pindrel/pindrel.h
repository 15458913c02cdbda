#pragma once

#include "ticketheader.h"

#include "linkcore/echotcplinkbase.h"

#include "BaseClass/unknownidlog.h"

#include <QByteArray>
#include <QString>

/**
 * @brief The lottery link: client ids 160 to 182 become the lottery server's
 * 18-byte-head messages, with bodies DES-encrypted under the key that each
 * connect request renews; answers and pushes reach the callback with window
 * code 13. Keeps the line with an echo every minute and logs in again by
 * itself after a reconnection.
 *
 * Lives on the GUI thread; only the request queue is shared with the
 * transport's sender thread.
 */
class Pindrel : public EchoTcpLinkBase
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)

public:
    static constexpr int kConnectRetryMs = 8000;
    static constexpr int kReconnectMs = 8000;
    static constexpr int kEchoPeriodMs = 60000;
    static constexpr int kMaxUnansweredEchoes = 5;
    /** @brief Longest wait of a connection attempt of this link. */
    static constexpr int kConnectTimeoutMs = 1500;
    /** @brief A refused connect is asked again after this delay, doubled per refusal up to the maximum. */
    static constexpr int kRefusedConnectFirstDelayMs = 1000;
    static constexpr int kRefusedConnectMaxDelayMs = 60000;
    static constexpr unsigned char kWindowCode = 13;
    static constexpr int kTicketHeadSize = int(sizeof(_TICKETHEADER));

    Pindrel();
    ~Pindrel() override;

    bool IEntryObjMsgHandler(const QByteArray &request) override;
    void ConnectTcp() override;

    /** @brief Queues a non-empty @p message and empties the caller's array. */
    void AddRequestMsgToDeque(QByteArray &message) { AddRequestMsgToList(message); }
    /** @brief Delivers the head exactly as given (its body length stays 0) and the record; always true. */
    bool CallBackRespMessage(unsigned char windowCode, const QString &key, STRUCT_MESSAGE_HEAD &head,
                             const char *body, int length, bool deliver);
    /** @brief Submits one echo request 178. */
    void BuildMsgEchoHead();
    /** @brief Submits a connect request 160 with the stored account id (new key material). */
    void BuildConnectReqByLib();
    void PrintTimeLog(const QString &tag);
    /**
     * @brief Reads the server address of group "SIEVOCPSEVER" from @p folder +
     * "/loginMsg.ini" (the program folder when empty), writing the defaults
     * when the group is missing.
     */
    void GetTcpServerInfo(const QString &folder = QString());

    // Test seams and state.
    QString LoginUserId() const { return m_strLoginUserId; }
    QString ServerIP() const { return m_strServerIP; }
    quint16 ServerPort() const { return m_nServerPort; }

public slots:
    void StartLotteryEchoTimer() { StartLinkEchoTimer(); }
    void KillLotteryEchoTimer() { KillLinkEchoTimer(); }

protected:
    void BuildMessageFromClient(const QByteArray &request, QByteArray &message) override;
    void HandleFrame(const QByteArray &payload) override;
    QString ServerLogName() const override { return QStringLiteral("LotterySever"); }
    void SendEchoRequest() override { BuildMsgEchoHead(); }
    void SendConnectRequest() override { BuildConnectReqByLib(); }

private:
    bool HandleMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body);
    void ConnectRefused(quint32 result);

    // Commands of the server that no reply row names, summarised.
    UnknownIdLog m_unknownCommands{QStringLiteral("Lottery Resp MsgId[%1] is Wrong")};
};
