#include "severmsghandle.h"

#include "BaseClass/bytereader.h"

#include <QDebug>

#include <cstring>

namespace {

// UI request -> server command; 69 and 70 have no command.
struct ReqEntry
{
    quint32 ui;
    quint32 command;
};
constexpr ReqEntry kRequests[] = {
    {48, 1},  {49, 17}, {50, 2},  {51, 3},  {52, 4},  {53, 5},  {54, 6},  {55, 7},  {56, 8},
    {57, 35}, {58, 11}, {59, 12}, {60, 13}, {61, 14}, {62, 15}, {63, 16}, {64, 28}, {65, 18},
    {66, 19}, {67, 20}, {68, 21}, {71, 24}, {72, 25}, {73, 26}, {74, 27}, {75, 10}, {76, 30},
    {77, 31}, {78, 9},  {79, 32}, {80, 34}, {81, 36}, {82, 22}, {83, 33},
};

// Server notice -> UI notice.
constexpr ReqEntry kNotices[] = {
    {65539, 65618}, {65541, 65589}, {65546, 65611}, {65548, 65595}, {65549, 65596}, {65550, 65597},
    {65551, 65598}, {65553, 65600}, {65554, 65601}, {65555, 65602}, {65557, 65604}, {65558, 65618},
    {65559, 69707}, {65560, 65607}, {65567, 65613}, {65568, 65615}, {65570, 65616}, {65571, 65593},
};

constexpr quint32 kAnswerOffset = 4096;
constexpr quint32 kFirstAnswer = 4097;
constexpr quint32 kLastAnswer = 4132;
// The answer to request 83 is never passed on.
constexpr quint32 kWithheldAnswerCommand = 33;

/** The UI id of every answer command, 0 where the link refuses it; made once from the request table. */
struct AnswerTable
{
    quint32 ui[kLastAnswer - kFirstAnswer + 1] = {};
};
constexpr AnswerTable MakeAnswerTable()
{
    AnswerTable table;
    for (quint32 serverId = kFirstAnswer; serverId <= kLastAnswer; ++serverId) {
        const quint32 command = serverId - kAnswerOffset;
        if (command == kWithheldAnswerCommand)
            continue;
        for (const ReqEntry &e : kRequests) {
            if (e.command == command) {
                table.ui[serverId - kFirstAnswer] = kAnswerOffset + e.ui;
                break;
            }
        }
    }
    return table;
}
// Looked up for every answer received, so not by a walk through the requests.
constexpr AnswerTable kAnswerTable = MakeAnswerTable();

} // namespace

bool SeverMsgHandle::RequestCommand(quint32 uiId, quint32 &command)
{
    for (const ReqEntry &e : kRequests) {
        if (e.ui == uiId) {
            command = e.command;
            return true;
        }
    }
    return false;
}

bool SeverMsgHandle::ResponseUiId(quint32 serverId, quint32 &uiId)
{
    if (serverId >= kFirstAnswer && serverId <= kLastAnswer) {
        const quint32 ui = kAnswerTable.ui[serverId - kFirstAnswer];
        if (ui == 0)
            return false;
        uiId = ui;
        return true;
    }
    for (const ReqEntry &e : kNotices) {
        if (e.ui == serverId) {
            uiId = e.command;
            return true;
        }
    }
    return false;
}

bool SeverMsgHandle::HandleReqMsgHead(const QByteArray &message, CLIENTHEADER &head)
{
    if (message.isEmpty())
        return false;
    ByteReader in(message);
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!in.Record(0, ui)) {
        qWarning() << "Req Msg Error, head too short:" << message.size();
        return false;
    }
    quint32 command = 0;
    if (!RequestCommand(ui.MsgId, command)) {
        qWarning() << "Req Msg Error, MsgId=" << ui.MsgId;
        return false;
    }
    FillLinkHeadFromUi(ui, command, kClientHeadSize, head);
    return true;
}

bool SeverMsgHandle::HandleRespMsgHead(_STRUCT_UIMESSAGE_HEAD_ &head, const char *frame, int size)
{
    if (!frame)
        return false;
    ByteReader in(frame, size);
    CLIENTHEADER wire;
    if (!in.Record(0, wire))
        return false;
    quint32 uiId = 0;
    if (!ResponseUiId(wire.CmdId, uiId)) {
        qWarning() << "Resp Msg Error, MsgId=" << wire.CmdId;
        return false;
    }
    FillUiHeadFromLink(wire, uiId, kClientHeadSize, head);
    return true;
}
