#include "ctarnelparsemsg.h"

#include "BaseClass/bytereader.h"
#include "BrimleListMsg.pro.pb.h"

#include <QDebug>

#include <cstring>
#include <iterator>

namespace {

struct IdPair
{
    quint32 from;
    quint32 to;
};
constexpr IdPair kRequests[] = {{1, 1}, {9, 9}, {10, 16}, {11, 17}, {12, 18}, {13, 19}, {15, 80}};

bool Look(const IdPair *table, int count, quint32 from, quint32 &to)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].from == from) {
            to = table[i].to;
            return true;
        }
    }
    return false;
}

} // namespace

bool CTarnelParseMsg::RequestCommand(quint32 uiId, quint32 &command)
{
    return Look(kRequests, int(std::size(kRequests)), uiId, command);
}

void CTarnelParseMsg::LogRefusedAnswer(quint32 serverId)
{
    qWarning() << "Msg From TarnelSever Is Error, MsgType=" << serverId;
}

bool CTarnelParseMsg::HandleMsgHeadReq(_TARNELHEADER &head, const QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning() << "Msg From UI is Empty";
        return false;
    }
    ByteReader in(message);
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!in.Record(0, ui)) {
        qWarning() << "Msg From UI is too short, size=" << message.size();
        return false;
    }
    quint32 command = 0;
    if (!RequestCommand(ui.MsgId, command)) {
        qWarning() << "Msg From UI Is Error, MsgType=" << ui.MsgId;
        return false;
    }
    head.BusinessId = kTarnelBusinessId;
    FillLinkHeadFromUi(ui, command, kTarnelHeadSize, head);
    return true;
}

bool CTarnelParseMsg::HandleMsgHeadResp(_STRUCT_UIMESSAGE_HEAD_ &head, const QByteArray &frame)
{
    if (frame.isEmpty()) {
        qWarning() << "Msg From TarnelSever is Empty";
        return false;
    }
    ByteReader in(frame);
    _TARNELHEADER wire;
    if (!in.Record(0, wire)) {
        qWarning() << "Msg From TarnelSever is too short, size=" << frame.size();
        return false;
    }
    return HandleMsgHeadResp(head, wire);
}

bool CTarnelParseMsg::DesCryptBody(const QByteArray &input, QByteArray &output, int mode,
                                   int &outLength) const
{
    if (input.isEmpty())
        return true;
    int cipherMode = 0;
    if (mode == kEncrypt)
        cipherMode = kDesCryptEncrypt;
    else if (mode == kDecrypt)
        cipherMode = kDesCryptDecrypt;
    else
        return false;
    int length = 0;
    if (!DesCryptData(input, output, cipherMode, length, m_material.key))
        return false;
    outLength = length;
    return length >= 0 && length <= output.size();
}

bool CTarnelParseMsg::MakeDesKey()
{
    if (!MakeDesKeyMaterial(m_passPhrase, kDesKeyMakingNumber, m_material)) {
        qWarning() << "Tarnel服务器创建认证密钥和校验密钥失败";
        return false;
    }
    return true;
}

bool CTarnelParseMsg::FillConnectReqAuth(TN_ConnectReq_PRO_MSG &request)
{
    const bool made = MakeDesKey();
    // Byte strings of their full width: the blocks may hold zero bytes.
    request.set_szcrcinfo(std::string(m_material.crcInfo, sizeof m_material.crcInfo));
    request.set_szauthinfo(std::string(m_material.authInfo, sizeof m_material.authInfo));
    return made;
}

QByteArray CTarnelParseMsg::DesKey() const
{
    return QByteArray(m_material.key, int(sizeof m_material.key));
}
