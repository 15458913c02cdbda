#pragma once

#include "tarnelheader.h"

#include "linkcore/descryptdata.h"
#include "roommessagehead.h"

#include <QByteArray>

#include <cstring>

class TN_ConnectReq_PRO_MSG;

/**
 * @brief Translation between the room message head and the room-list wire
 * head, the id tables of both directions, and the body cipher with the key
 * material of one link, renewed at every connect request.
 */
class CTarnelParseMsg
{
public:
    /** @brief Body cipher modes. */
    static constexpr int kDecrypt = 0;
    static constexpr int kEncrypt = 1;

    /** @brief The server command of UI request @p uiId; false when refused. */
    static bool RequestCommand(quint32 uiId, quint32 &command);
    /** @brief The UI id of server answer @p serverId; false when refused. */
    static bool ResponseUiId(quint32 serverId, quint32 &uiId)
    {
        // Inline with its table: it is looked up for every answer received.
        struct IdPair
        {
            quint32 from;
            quint32 to;
        };
        static constexpr IdPair kAnswers[] = {{4097, 4097}, {4105, 4105}, {4112, 4106}, {4113, 4107},
                                              {4114, 4108}, {4115, 4109}, {4176, 4111}};
        for (const IdPair &pair : kAnswers) {
            if (pair.from == serverId) {
                uiId = pair.to;
                return true;
            }
        }
        return false;
    }

    /**
     * @brief Fills @p head (prepared with 0xAA, the rest 0) from the UI
     * message; TotalLen = MsgLen + 23. False (logged) for an empty or short
     * message and a refused id.
     */
    static bool HandleMsgHeadReq(_TARNELHEADER &head, const QByteArray &message);
    /** @brief Rebuilds the room message head of a received frame (no length prefix); false (logged) when
     * refused. */
    static bool HandleMsgHeadResp(_STRUCT_UIMESSAGE_HEAD_ &head, const QByteArray &frame);
    /** @brief As above, from a wire head already read. */
    static bool HandleMsgHeadResp(_STRUCT_UIMESSAGE_HEAD_ &head, const _TARNELHEADER &wire)
    {
        quint32 uiId = 0;
        if (Q_UNLIKELY(!ResponseUiId(wire.CmdId, uiId))) {
            LogRefusedAnswer(wire.CmdId);
            return false;
        }
        FillUiHeadFromLink(wire, uiId, kTarnelHeadSize, head);
        return true;
    }

    /** @brief Replaces the key maker's pass phrase. */
    void SetPassPhrase(const QByteArray &passPhrase) { m_passPhrase = passPhrase; }

    /**
     * @brief Enciphers (kEncrypt) or deciphers (kDecrypt) @p input with this
     * link's key. An empty input succeeds and changes nothing. False for any
     * other mode and when the cipher reports a failure; @p outLength is the
     * length the cipher produced.
     */
    bool DesCryptBody(const QByteArray &input, QByteArray &output, int mode, int &outLength) const;

    /** @brief Makes fresh key material; false (logged) when the key maker fails. */
    bool MakeDesKey();
    /** @brief Makes fresh key material and puts its two proving blocks into @p request. */
    bool FillConnectReqAuth(TN_ConnectReq_PRO_MSG &request);

    /** @brief The 16-byte body key; zero before the first connect request. */
    QByteArray DesKey() const;

private:
    static void LogRefusedAnswer(quint32 serverId);

    QByteArray m_passPhrase;
    DesKeyMaterial m_material;
};
