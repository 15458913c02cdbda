/*
 * Translates between a role's permission word, one bit per permission, and the sets of texts the
 * dialog edits. The constructor asks for the roles; InitLimitsTypeLst decodes the answer into a
 * table for the view. An edited table comes back through SetRoleTypeLimits, and
 * HandelMsgSetRoomUserLimitResp turns the server's reply into saved or failed. The table is not
 * kept here in between, and the texts themselves are the keys in both directions.
 */
#include "csetroommanagerlimitsbll.h"

#include "cbuildmsgtosever.h"
#include "czqbrimlebll.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

namespace {

// The position of a text is its bit number, so the order must match the server's words: entry 0
// has the value 1, entry 3 the value 8. The texts must also differ from one another, because
// PermissionWord finds a bit by its text.
const char *const kPermissionTexts[CSetRoomManagerLimitsBll::kPermissionCount] = {
    "新增计划", "编辑发布计划", "禁言", "踢人", "发送tips广播", "私信群发", "发群公告"};

// Logs the body as hex with its size. The body starts after the 22-byte head and its length is
// taken from that head; if the head check fails, an empty body of size 0 is logged.
void LogParseFailure(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    const QByteArray body = RoomMessageCheck::Check(message, &head, "SetRoomManagerLimits")
                                ? message.mid(22, int(head.bodyLen))
                                : QByteArray();
    qWarning().noquote() << "RespMsgBody.ParseFromArray(" + QString::fromUtf8(body.toHex()) + "," +
                                QString::number(body.size()) + ") Is Fail";
}

} // namespace

QString CSetRoomManagerLimitsBll::PermissionText(int bit)
{
    if (bit < 0 || bit >= kPermissionCount)
        return QString();
    return QString::fromUtf8(kPermissionTexts[bit]);
}

QStringList CSetRoomManagerLimitsBll::PermissionTexts(quint32 word)
{
    QStringList texts;
    // The word 0x0A has bits 1 and 3 set and gives entries 1 and 3 of the text table.
    for (int bit = 0; bit < kPermissionCount; ++bit)
        if (word & (1u << bit))
            texts << PermissionText(bit);
    return texts;
}

quint32 CSetRoomManagerLimitsBll::PermissionWord(const QStringList &texts)
{
    quint32 word = 0;
    // Walks the known bits rather than the given texts, so a text listed twice still sets its bit
    // once. Entries 1 and 3 give 2 | 8 = 10, the reverse of PermissionTexts.
    for (int bit = 0; bit < kPermissionCount; ++bit)
        if (texts.contains(PermissionText(bit)))
            word |= 1u << bit;
    return word;
}

CSetRoomManagerLimitsBll::CSetRoomManagerLimitsBll(ZqRoomBaseInfo &info, ISetRoomManagerLimitsView *view,
                                                   const QList<CModuleRouter *> &routers,
                                                   const FunctionModuleTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_MANAGERLIMITS, view, routers, timings, parent), m_info(info), m_view(view)
{
    CBuildMsgToSever::BuildGetManagerRoleTypeLimitsReq(E_MODULE_MANAGERLIMITS, quint32(m_info.GetRoomId()),
                                                       m_info.GetUserZqId());
}

CSetRoomManagerLimitsBll::~CSetRoomManagerLimitsBll() = default;

bool CSetRoomManagerLimitsBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId == kLimitsAnswer)
        InitLimitsTypeLst(message);
    else if (msgId == kSetLimitsAnswer)
        HandelMsgSetRoomUserLimitResp(message);
    else
        return false;
    return true;
}

void CSetRoomManagerLimitsBll::InitLimitsTypeLst(const QByteArray &message)
{
    BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG answer;
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        LogParseFailure(message);
        return;
    }
    if (answer.result() != 0) {
        // An empty table would let OK overwrite the server's words with nothing.
        qWarning().noquote() << "Get role limits resp is fail, result" << int(answer.result());
        return;
    }
    RoleLimitsTable table;
    for (const BMQ_BrimleRoleTypeLimits_PRO &role : answer.role()) {
        // The hash serves as a set: the texts are the keys and the values stay empty. A role whose
        // word is 0 still gets an entry in the table, with an empty hash.
        QHash<QString, QString> granted;
        for (const QString &text : PermissionTexts(role.limits() & kPermissionMask))
            granted.insert(text, QString());
        table.insert(int(role.id()), granted);
    }
    if (!m_view)
        return;
    m_view->StopWaitingAnimation();
    m_view->SetRoleLimitsTable(table);
}

void CSetRoomManagerLimitsBll::SetRoleTypeLimits(const RoleLimitsTable &table)
{
    QList<BMQ_BrimleRoleTypeLimits_PRO> records;
    // A role with an empty hash is sent with the word 0, which takes all its permissions away,
    // while a role missing from the table gets no record. The name is derived from the role
    // number, since the table holds none.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        BMQ_BrimleRoleTypeLimits_PRO record;
        record.set_id(quint32(it.key()));
        record.set_rolename(CZqBrimleBll::RoleName(it.key()).toStdString());
        record.set_limits(PermissionWord(it.value().keys()));
        records << record;
    }
    CBuildMsgToSever::BuildSetManagerRoleTypeLimitsReq(E_MODULE_MANAGERLIMITS, quint32(m_info.GetRoomId()),
                                                       m_info.GetUserZqId(), records);
}

void CSetRoomManagerLimitsBll::HandelMsgSetRoomUserLimitResp(const QByteArray &message)
{
    if (!m_view) {
        qWarning().noquote() << "m_pParent is nullprt";
        return;
    }
    // Stopped before the answer is examined, so the animation ends on each of the three outcomes
    // below.
    m_view->StopWaitingAnimation();
    BMQ_CommonResp_PRO_MSG answer;
    // An unreadable answer does not confirm that the words were stored, so the dialog is told that
    // saving failed.
    if (!RoomMessageCheck::ParseBody(message, answer)) {
        LogParseFailure(message);
        m_view->LimitsSaveFailed();
        return;
    }
    if (answer.result() != 0) {
        qWarning().noquote() << "Set Users Limit Is Fail";
        m_view->LimitsSaveFailed();
        return;
    }
    m_view->LimitsSaved();
}
