#pragma once

#include "adheader.h"

#include "linkcore/echotcplinkbase.h"

#include "BaseClass/unknownidlog.h"

#include <QByteArray>
#include <QString>

/**
 * @brief The advertising link: client ids 208 to 212 become the advertising
 * server's 22-byte-head messages, sent plain; the connect answer (the list of
 * advert versions) and advert pushes reach the callback with window code 9
 * and an empty key. Keeps the line with an echo every minute and logs in
 * again by itself after a reconnection.
 *
 * Lives on the GUI thread; only the request queue is shared with the
 * transport's sender thread.
 */
class Sarnow : public EchoTcpLinkBase
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)

public:
    static constexpr int kConnectRetryMs = 8000;
    static constexpr int kReconnectMs = 10000;
    /** @brief Longest wait for one connect attempt (the lottery link's transport). */
    static constexpr int kConnectTimeoutMs = 1500;
    static constexpr int kEchoLostReconnectMs = 15000;
    static constexpr int kEchoPeriodMs = 60000;
    static constexpr int kMaxUnansweredEchoes = 5;
    /** @brief A refused connect is asked again after this delay, doubled per refusal up to the maximum. */
    static constexpr int kRefusedConnectFirstDelayMs = 1000;
    static constexpr int kRefusedConnectMaxDelayMs = 60000;
    static constexpr unsigned char kWindowCode = 9;
    static constexpr int kAdHeadSize = int(sizeof(_ADHEADER));

    Sarnow();
    ~Sarnow() override;

    bool IEntryObjMsgHandler(const QByteArray &request) override;

    /**
     * @brief Builds the 22-byte head of a request and takes the next sequence
     * number; an id the link does not carry is logged and leaves the counter.
     */
    bool ParseStructHead(_ADHEADER &wire, const STRUCT_MESSAGE_HEAD *head);
    /** @brief Delivers head (as given) and record with an empty key; always true. */
    bool AdvCallBackRespMsg(unsigned char windowCode, const QString &key, STRUCT_MESSAGE_HEAD &head,
                            const char *body, int length, bool deliver);
    /** @brief Submits the link's own connect request 208 with the stored account id. */
    void BuildConnectReq();
    /** @brief Submits an echo request 212. */
    void BuildEchoMsgReq();
    /**
     * @brief Reads the server address of group "ADVERTICETCPSEVER" from
     * @p folder + "/loginMsg.ini" (the program folder when empty), writing the
     * defaults when the group is missing.
     */
    void GetTcpServerInfo(const QString &folder = QString());

    // Test seams and state.
    void SetEchoLostReconnectMs(int ms) { m_nEchoLostReconnectMs = ms; }
    quint32 Sequence() const { return m_nSequence; }
    QString ServerIP() const { return m_strServerIP; }
    quint16 ServerPort() const { return m_nServerPort; }

public slots:
    void RecvData() { finishedReply(); }
    void StartAdvertiseEchoTimer() { StartLinkEchoTimer(); }
    void KillAdvertiseEchoTimer() { KillLinkEchoTimer(); }

protected:
    void BuildMessageFromClient(const QByteArray &request, QByteArray &message) override;
    void HandleFrame(const QByteArray &payload) override;
    QString ServerLogName() const override { return QStringLiteral("AdvertiseSever"); }
    void SendEchoRequest() override { BuildEchoMsgReq(); }
    void SendConnectRequest() override { BuildConnectReq(); }
    int EchoLostReconnectMs() const override { return m_nEchoLostReconnectMs; }

private:
    bool HandleMsgResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &body);
    void ConnectRefused(quint32 result);

    quint32 m_nSequence = 0;
    int m_nEchoLostReconnectMs = kEchoLostReconnectMs;
    // Commands of the server that no reply row names, summarised.
    UnknownIdLog m_unknownCommands{QStringLiteral("AdvertiseSever Resp's MsgId is Error: %1")};
};
