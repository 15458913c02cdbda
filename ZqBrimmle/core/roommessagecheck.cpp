#include "roommessagecheck.h"

#include "BaseClass/bytereader.h"
#include "prooutfile/roommessagehead.h"

#include <QDebug>

#include <google/protobuf/message.h>

#include <cstring>

namespace RoomMessageCheck {

bool Check(const QByteArray &message, Head *head, const char *where)
{
    ByteReader reader(message);
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!reader.Record(0, ui)) {
        qWarning().noquote() << where << ": room message of" << message.size()
                             << "bytes is shorter than its head, dropped";
        return false;
    }
    if (quint64(kUiMessageHeadSize) + ui.BodyLen > quint64(message.size())) {
        qWarning().noquote() << where << ": room message" << ui.MsgId << "announces" << ui.BodyLen
                             << "body bytes but holds" << message.size() - kUiMessageHeadSize << ", dropped";
        return false;
    }
    if (head) {
        head->msgId = ui.MsgId;
        head->seqId = ui.SeqId;
        head->bodyLen = ui.BodyLen;
    }
    return true;
}

bool ParseBody(const QByteArray &message, google::protobuf::Message &body)
{
    Head head;
    if (!Check(message, &head, "ParseBody"))
        return false;
    return body.ParseFromArray(message.constData() + kUiMessageHeadSize, int(head.bodyLen));
}

bool StampSequence(QByteArray &message, quint32 seq)
{
    _STRUCT_UIMESSAGE_HEAD_ ui;
    if (!ByteReader(message).Record(0, ui))
        return false;
    ui.SeqId = seq;
    std::memcpy(message.data(), &ui, sizeof ui);
    return true;
}

} // namespace RoomMessageCheck
