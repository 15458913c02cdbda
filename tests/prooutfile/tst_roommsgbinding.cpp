// The identifier table shared by the room links and the room client: every
// identifier of both servers is bound to the body it carries, the links accept
// exactly their request identifiers, and every bound body parses a canonical
// body of its message (and rejects an empty one when it has required fields).

#include "roommsgbinding.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QSet>
#include <QtTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;
using google::protobuf::util::MessageDifferencer;

namespace {

// One expected binding, kept as plain text so that a failing QCOMPARE prints names instead of
// enumeration numbers. The actual RoomMsg::Binding is turned into the same words by ServerText,
// KindText, BodyText and NameOf, so the spelling in a row must match theirs letter for letter. A
// text column with nothing to say holds "" and not a null pointer.
struct Row
{
    // An identifier stands in one row only. Answer and notice numbers follow from the request, as
    // in 53, 4149 = 53 + 4096 and 65589 = 53 + 65536.
    quint32 id;
    const char *server;
    const char *kind;
    // Only rows that say "Message" feed canonicalBodies. With the other three words the message
    // column stays empty.
    const char *body;
    // Doubles as the lookup key in the generated descriptor pool, which works with the bare name
    // because the schema files declare no package.
    const char *message;
    // Filled for 65618 alone, the one identifier with two possible bodies. canonicalBodies_data
    // reads its first character, so it may be empty but not null.
    const char *alternate;
};

// Identifier, server, kind, body kind, bound message, second bound message.
const Row kRows[] = {
    {1, "RoomList", "Request", "Message", "TN_ConnectReq_PRO_MSG", ""},
    {4097, "RoomList", "Answer", "Message", "TN_ConnectResp_PRO_MSG", ""},
    {9, "RoomList", "Request", "Message", "TN_CommonReq_PRO_MSG", ""},
    {4105, "RoomList", "Answer", "Message", "TN_GetRoomRecommendListResp_PRO_MSG", ""},
    {10, "RoomList", "Request", "Message", "TN_SetRoomRecommendListReq_PRO_MSG", ""},
    {4106, "RoomList", "Answer", "Message", "TN_SetRoomRecommendListResp_PRO_MSG", ""},
    {11, "RoomList", "Request", "Message", "TN_CommonReq_PRO_MSG", ""},
    {4107, "RoomList", "Answer", "Message", "TN_GetRoomRecommendListResp_PRO_MSG", ""},
    {12, "RoomList", "Request", "Message", "TN_SetBrimleFlashInfoReq_PRO_MSG", ""},
    {4108, "RoomList", "Answer", "Message", "TN_CommonResp_PRO_MSG", ""},
    {13, "RoomList", "Request", "Message", "TN_CommonReq_PRO_MSG", ""},
    {4109, "RoomList", "Answer", "Message", "TN_GetBrimleFlashInfoResp_PRO_MSG", ""},
    {15, "RoomList", "Request", "NoBody", "", ""},
    {4111, "RoomList", "Answer", "NotParsed", "", ""},
    {48, "Brimle", "Request", "Message", "BMQ_ConnectReq_PRO_MSG", ""},
    {4144, "Brimle", "Answer", "Message", "BMQ_ConnectResp_PRO_MSG", ""},
    {49, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4145, "Brimle", "Answer", "NotParsed", "", ""},
    {50, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4146, "Brimle", "Answer", "Message", "BMQ_GetBrimleBaseInfoResp_PRO_MSG", ""},
    {51, "Brimle", "Request", "Message", "BMQ_SetBrimleBaseInfoReq_PRO_MSG", ""},
    {4147, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {52, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4148, "Brimle", "Answer", "Message", "BMQ_GetBrimleManagerInfoResp_PRO_MSG", ""},
    {53, "Brimle", "Request", "Message", "BMQ_SetBrimleFlashOKReq_PRO_MSG", ""},
    {4149, "Brimle", "Answer", "NotParsed", "", ""},
    {65589, "Brimle", "Notice", "Message", "BMQ_SetBrimleFlashOKReq_PRO_MSG", ""},
    {54, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4150, "Brimle", "Answer", "Message", "BMQ_GetBrimleSetingResp_PRO_MSG", ""},
    {55, "Brimle", "Request", "Message", "BMQ_SetBrimleSetingReq_PRO_MSG", ""},
    {4151, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {56, "Brimle", "Request", "Message", "BMQ_GetBrimleUserZQIDListReq_PRO_MSG", ""},
    {4152, "Brimle", "Answer", "Message", "BMQ_GetBrimleUserZQIDListResp_PRO_MSG", ""},
    {57, "Brimle", "Request", "Message", "BMQ_SetBrimleUserSpeakReq_PRO_MSG", ""},
    {4153, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65593, "Brimle", "Notice", "Message", "BMQ_SetBrimleUserSpeakReq_PRO_MSG", ""},
    {58, "Brimle", "Request", "Message", "BMQ_GetBrimleLastPubNoteReq_PRO_MSG", ""},
    {4154, "Brimle", "Answer", "Message", "BMQ_GetBrimleLastPubNoteResp_PRO_MSG", ""},
    {59, "Brimle", "Request", "Message", "BMQ_SetBrimlePubNoteReq_PRO_MSG", ""},
    {4155, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65595, "Brimle", "Notice", "Message", "BMQ_SetBrimlePubNoteReq_PRO_MSG", ""},
    {60, "Brimle", "Request", "Message", "BMQ_ChatMsgReq_PRO_MSG", ""},
    {4156, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65596, "Brimle", "Notice", "Message", "BMQ_ChatMsgReq_PRO_MSG", ""},
    {61, "Brimle", "Request", "Message", "BMQ_UpLoadCompleteNotify_PRO_MSG", ""},
    {4157, "Brimle", "Answer", "NotParsed", "", ""},
    {65597, "Brimle", "Notice", "Message", "BMQ_UpLoadCompleteNotify_PRO_MSG", ""},
    {62, "Brimle", "Request", "Message", "BMQ_SetManagerReq_PRO_MSG", ""},
    {4158, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65598, "Brimle", "Notice", "Message", "BMQ_SetManagerReq_PRO_MSG", ""},
    {63, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4159, "Brimle", "Answer", "Message", "BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG", ""},
    {64, "Brimle", "Request", "Message", "BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG", ""},
    {4160, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65600, "Brimle", "Notice", "Message", "BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG", ""},
    {65, "Brimle", "Request", "Message", "BMQ_DiscardRoomReq_PRO_MSG", ""},
    {4161, "Brimle", "Answer", "Message", "BMQ_DiscardRoomResp_PRO_MSG", ""},
    {65601, "Brimle", "Notice", "Message", "BMQ_DiscardRoomReq_PRO_MSG", ""},
    {66, "Brimle", "Request", "Message", "BMQ_ModAliasReq_PRO_MSG", ""},
    {4162, "Brimle", "Answer", "Message", "BMQ_ModAliasResp_PRO_MSG", ""},
    {65602, "Brimle", "Notice", "Message", "BMQ_ModAliasResp_PRO_MSG", ""},
    {67, "Brimle", "Request", "NoneBound", "", ""},
    {4163, "Brimle", "Answer", "NotParsed", "", ""},
    {68, "Brimle", "Request", "Message", "BMQ_DiscardRoomReq_PRO_MSG", ""},
    {4164, "Brimle", "Answer", "Message", "BMQ_DiscardRoomResp_PRO_MSG", ""},
    {65604, "Brimle", "Notice", "Message", "BMQ_DiscardRoomReq_PRO_MSG", ""},
    {71, "Brimle", "Request", "Message", "BMQ_SetTipsReq_PRO_MSG", ""},
    {4167, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65607, "Brimle", "Notice", "Message", "BMQ_SetTipsReq_PRO_MSG", ""},
    {72, "Brimle", "Request", "NoneBound", "", ""},
    {4168, "Brimle", "Answer", "Message", "BMQ_ChatMsgCountNotifyResp_PRO_MSG", ""},
    {73, "Brimle", "Request", "Message", "BMQ_GetVipMsgRecordNumReq_PRO_MSG", ""},
    {4169, "Brimle", "Answer", "Message", "BMQ_GetVipMsgRecordNumResp_PRO_MSG", ""},
    {74, "Brimle", "Request", "Message", "BMQ_GetOfflineMsgReq_PRO_MSG", ""},
    {4170, "Brimle", "Answer", "Message", "BMQ_ChatMsgReq_PRO_MSG", ""},
    {75, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4171, "Brimle", "Answer", "NotParsed", "", ""},
    {65611, "Brimle", "Notice", "Message", "BMQ_ApplyBrimlereq_PRO_MSG", ""},
    {69707, "Brimle", "Notice", "Message", "BMQ_JoinBrimleNotify_PRO_MSG", ""},
    {76, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4172, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {77, "Brimle", "Request", "Message", "BMQ_ChangeUserStatusReq_PRO_MSG", ""},
    {4173, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65613, "Brimle", "Notice", "Message", "BMQ_ChangeUserStatusReq_PRO_MSG", ""},
    {78, "Brimle", "Request", "Message", "BMQ_GetBrimleUserInfoReq_PRO_MSG", ""},
    {4174, "Brimle", "Answer", "Message", "BMQ_GetBrimleUserInfoResp_PRO_MSG", ""},
    {79, "Brimle", "Request", "Message", "BMQ_SetBrimleHeadPicReq_PRO_MSG", ""},
    {4175, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65615, "Brimle", "Notice", "Message", "BMQ_SetBrimleHeadPicReq_PRO_MSG", ""},
    {80, "Brimle", "Request", "Message", "BMQ_ChatMsgReq_PRO_MSG", ""},
    {4176, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65616, "Brimle", "Notice", "Message", "BMQ_ChatMsgReq_PRO_MSG", ""},
    {81, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
    {4177, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {82, "Brimle", "Request", "Message", "BMQ_CommonNotifyReq_PRO_MSG", ""},
    {4178, "Brimle", "Answer", "Message", "BMQ_CommonResp_PRO_MSG", ""},
    {65618, "Brimle", "Notice", "Message", "BMQ_CommonNotifyReq_PRO_MSG", "BMQ_SetBrimleBaseInfoReq_PRO_MSG"},
    {83, "Brimle", "Request", "Message", "BMQ_CommonReq_PRO_MSG", ""},
};

// Whatever is not RoomList comes out as "Brimle", so a further server value would need its own
// word here before a row could tell it apart.
QString ServerText(RoomMsg::Server s)
{
    return s == RoomMsg::Server::RoomList ? "RoomList" : "Brimle";
}

QString KindText(RoomMsg::Kind k)
{
    switch (k) {
    case RoomMsg::Kind::Request:
        return "Request";
    case RoomMsg::Kind::Answer:
        return "Answer";
    // Notice has no case of its own, so a kind added later would also read as "Notice" until it
    // gets one.
    default:
        return "Notice";
    }
}

QString BodyText(RoomMsg::BodyKind b)
{
    switch (b) {
    case RoomMsg::BodyKind::Message:
        return "Message";
    case RoomMsg::BodyKind::NoBody:
        return "NoBody";
    case RoomMsg::BodyKind::NotParsed:
        return "NotParsed";
    default:
        return "NoneBound";
    }
}

// A null message gives a null QString, which compares equal to the "" of a row. Rows without a
// message can therefore be checked with the same QCOMPARE as the others, with no separate null
// test.
QString NameOf(const Message *m)
{
    return m ? QString::fromStdString(m->GetDescriptor()->name()) : QString();
}

// A body with every non-repeated field set and two elements in every list,
// records filled the same way one level down.
void Fill(Message *m, int depth = 0)
{
    const Descriptor *d = m->GetDescriptor();
    const Reflection *r = m->GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor *f = d->field(i);
        // Two elements are enough to show that a list keeps both its length and its order.
        const int n = f->is_repeated() ? 2 : 1;
        for (int k = 0; k < n; ++k) {
            // The value encodes the field number and the element, so no two fields of a message
            // share one: field 3 gets 31 and, if it is a list, 31 and 32. Contents that ended up
            // in a neighbouring field would show in the comparison. Field numbers start at 1, so
            // the value is never zero.
            const quint32 v = quint32(f->number() * 10 + k + 1);
            switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_UINT32:
                f->is_repeated() ? r->AddUInt32(m, f, v) : r->SetUInt32(m, f, v);
                break;
            case FieldDescriptor::CPPTYPE_STRING: {
                // The leading character is not ASCII, so the byte length of the string differs
                // from its character count, and a parser that mixed the two up would not return
                // the same text.
                const std::string s = "群" + std::to_string(v);
                f->is_repeated() ? r->AddString(m, f, s) : r->SetString(m, f, s);
                break;
            }
            case FieldDescriptor::CPPTYPE_ENUM: {
                // The last declared value is taken because it differs from the first one, which is
                // the usual default. For eOPERRESULT_PRO this is 284 while the default is 0, so a
                // result that was lost on the way cannot pass for one that was read.
                const auto *e = f->enum_type()->value(f->enum_type()->value_count() - 1);
                f->is_repeated() ? r->AddEnum(m, f, e) : r->SetEnum(m, f, e);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // Bounds the recursion for a record that might contain itself. The deepest chain
                // in the schema fits: the user list answer is depth 0, BMQ_BrimleUserPlus_PRO
                // depth 1 and BMQ_BrimleUserInfo_PRO depth 2, which holds no further record.
                if (depth < 2)
                    Fill(f->is_repeated() ? r->AddMessage(m, f) : r->MutableMessage(m, f), depth + 1);
                break;
            default:
                // QFAIL records the failure and leaves this call of Fill only; the calling test
                // carries on with a partly filled message. Its plain return is also why Fill has
                // to stay void.
                QFAIL("field type outside the schema's types");
            }
        }
    }
}

// Looks at the message's own fields and does not descend into records. That is enough for judging
// an empty body, since a record that is absent has no required fields to miss.
bool HasRequired(const Descriptor *d)
{
    for (int i = 0; i < d->field_count(); ++i)
        if (d->field(i)->is_required())
            return true;
    return false;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot named
// before the suffix. QTest finds them through the meta-object, so renaming one of a pair separates
// it from the other.
class TestRoomMsgBinding : public QObject
{
    Q_OBJECT

private slots:
    // Column names and types must match the QFETCH calls in bindings(), which is why the char
    // pointers of a row are wrapped in QString.
    void bindings_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("alternate");
        for (const Row &r : kRows)
            QTest::newRow(qPrintable(QString::number(r.id)))
                << r.id << QString(r.server) << QString(r.kind) << QString(r.body) << QString(r.message)
                << QString(r.alternate);
    }

    void bindings()
    {
        QFETCH(quint32, id);
        QFETCH(QString, server);
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, alternate);
        const RoomMsg::Binding *b = RoomMsg::FindBinding(id);
        // Has to come before the comparisons below, which dereference the binding; a failed
        // QVERIFY leaves the test.
        QVERIFY(b);
        QCOMPARE(b->id, id);
        QCOMPARE(ServerText(b->server), server);
        QCOMPARE(KindText(b->kind), kind);
        QCOMPARE(BodyText(b->body), body);
        QCOMPARE(NameOf(b->prototype), message);
        QCOMPARE(NameOf(b->alternate), alternate);
        // BodyPrototype and NewBody are separate ways to the same entry, so they must name the
        // same message as the binding. For a row without a message both have to give null, which
        // NameOf turns into the empty name.
        QCOMPARE(NameOf(RoomMsg::BodyPrototype(id)), message);
        std::unique_ptr<Message> fresh = RoomMsg::NewBody(id);
        QCOMPARE(NameOf(fresh.get()), message);
        // A new body must start with no field set. Such a message has size 0 even when its type
        // has required fields, because computing the size does not check for them.
        if (fresh)
            QCOMPARE(fresh->ByteSizeLong(), size_t(0));
    }

    // Nothing beyond the rows, no identifier twice, and the numbering rule:
    // answers at request + 0x1000, notices at request + 0x10000, 69707 aside.
    void tableIsExactlyTheRows()
    {
        const auto &all = RoomMsg::AllBindings();
        // Equal counts, unique identifiers in the table and the lookup of each row in bindings()
        // together leave no room for an extra entry, as long as kRows itself repeats no
        // identifier.
        QCOMPARE(int(all.size()), int(std::size(kRows)));
        QSet<quint32> ids;
        for (const RoomMsg::Binding &b : all) {
            // FindBinding returns a single entry, so a second one with the same number would stay
            // hidden from bindings().
            QVERIFY2(!ids.contains(b.id), qPrintable(QString::number(b.id)));
            ids.insert(b.id);
            // An answer must lead back to a request of the same server: 4105 - 4096 = 9, and 9 is
            // a RoomList request.
            if (b.kind == RoomMsg::Kind::Answer) {
                const RoomMsg::Binding *req = RoomMsg::FindBinding(b.id - RoomMsg::AnswerOffset);
                QVERIFY2(req && req->kind == RoomMsg::Kind::Request && req->server == b.server,
                         qPrintable(QString::number(b.id)));
            }
            // Notices exist for the Brimle server only, and 65589 - 65536 = 53 finds their
            // request. BmqJoinNotice is left out because 69707 - 65536 = 4171 is an answer, not a
            // request.
            if (b.kind == RoomMsg::Kind::Notice && b.id != RoomMsg::BmqJoinNotice) {
                const RoomMsg::Binding *req = RoomMsg::FindBinding(b.id - RoomMsg::NoticeOffset);
                QVERIFY2(req && req->kind == RoomMsg::Kind::Request && req->server == RoomMsg::Server::Brimle,
                         qPrintable(QString::number(b.id)));
            }
        }
        QCOMPARE(RoomMsg::BmqJoinNotice, quint32(0x10000 + 0x1000 + 75));
        QVERIFY(!RoomMsg::FindBinding(0));
        QVERIFY(!RoomMsg::FindBinding(69));
        // 83 is the one request row with no answer row, so 83 + 4096 = 4179 must stay unknown. 69
        // above is a gap in the request numbers.
        QVERIFY(!RoomMsg::FindBinding(RoomMsg::AnswerId(83)));
        QVERIFY(!RoomMsg::FindBinding(0xFFFFFFFFu));
    }

    void canonicalBodies_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("message");
        for (const Row &r : kRows) {
            // The QByteArray makes this a comparison of contents; comparing the two char pointers
            // would only compare addresses.
            if (QByteArray(r.body) != "Message")
                continue;
            // The tag joins identifier and message because 65618 yields two rows, which would
            // otherwise carry the same tag.
            QTest::newRow(qPrintable(QString("%1 %2").arg(r.id).arg(r.message)))
                << r.id << QString(r.message);
            if (*r.alternate)
                QTest::newRow(qPrintable(QString("%1 %2").arg(r.id).arg(r.alternate)))
                    << r.id << QString(r.alternate);
        }
    }

    // The canonical body is built from the message the identifier must carry
    // (looked up by name, not through the table) and must come back whole.
    void canonicalBodies()
    {
        QFETCH(quint32, id);
        QFETCH(QString, message);
        const Descriptor *d = DescriptorPool::generated_pool()->FindMessageTypeByName(message.toStdString());
        QVERIFY(d);
        std::unique_ptr<Message> sent(MessageFactory::generated_factory()->GetPrototype(d)->New());
        Fill(sent.get());
        // Shows that Fill reached the required fields, including those in records, so a later
        // parse failure cannot come from an incomplete sample.
        QVERIFY(sent->IsInitialized());
        const std::string bytes = sent->SerializeAsString();

        // The length travels with the pointer because serialised bytes may contain zeros. For the
        // second body of 65618 this passes only if the common notice is tried and refused first.
        std::unique_ptr<Message> got = RoomMsg::ParseBody(id, bytes.data(), int(bytes.size()));
        QVERIFY(got);
        QCOMPARE(NameOf(got.get()), message);
        QVERIFY(MessageDifferencer::Equals(*got, *sent));

        // An empty body reads only where no bound message has required fields.
        const RoomMsg::Binding *b = RoomMsg::FindBinding(id);
        // Identifier 9 carries TN_CommonReq_PRO_MSG with two required fields, so its empty body
        // must fail, while 10 has none and reads. For 65618 the common notice has required fields
        // but the alternate has none, so an empty body is expected to read.
        const bool emptyReads = !HasRequired(b->prototype->GetDescriptor()) ||
                                (b->alternate && !HasRequired(b->alternate->GetDescriptor()));
        QCOMPARE(bool(RoomMsg::ParseBody(id, "", 0)), emptyReads);
    }

    void everyMessageRoundTrips_data()
    {
        QTest::addColumn<QString>("message");
        (void)BMQ_CommonReq_PRO_MSG::default_instance();
        // enum.pro is absent because it declares no messages. Taking the names from the
        // descriptors and not from kRows brings in messages that are bound to no identifier.
        for (const char *file : {"publicmsg.pro", "BrimleListMsg.pro", "BrimleServerMsg.pro"}) {
            const auto *fd = DescriptorPool::generated_pool()->FindFileByName(file);
            QVERIFY(fd);
            for (int i = 0; i < fd->message_type_count(); ++i)
                QTest::newRow(fd->message_type(i)->name().c_str())
                    << QString::fromStdString(fd->message_type(i)->name());
        }
    }

    // Also the messages that no identifier carries read back what was written.
    void everyMessageRoundTrips()
    {
        QFETCH(QString, message);
        const Descriptor *d = DescriptorPool::generated_pool()->FindMessageTypeByName(message.toStdString());
        QVERIFY(d);
        const Message *proto = MessageFactory::generated_factory()->GetPrototype(d);
        std::unique_ptr<Message> sent(proto->New());
        Fill(sent.get());
        const std::string bytes = sent->SerializeAsString();
        std::unique_ptr<Message> got(proto->New());
        QVERIFY(got->ParseFromString(bytes));
        QVERIFY(MessageDifferencer::Equals(*got, *sent));
        // Writing the copy again must give identical bytes. This holds because the schema has no
        // map fields, whose element order may vary between two writes.
        QCOMPARE(got->SerializeAsString(), bytes);
    }

    // 65618 carries two bodies, told apart by whether the common notice
    // parses; a notice of an unexpected type still parses as the notice.
    void notice65618()
    {
        // 65536 + 82 = 65618.
        const quint32 id = RoomMsg::NoticeId(RoomMsg::BmqCommonNotify);

        BMQ_CommonNotifyReq_PRO_MSG notice;
        // msgtype is a plain uint32, so the parser takes any number. Together with roomid it
        // completes the two required fields, which is all the common notice needs to parse.
        notice.set_msgtype(2);
        notice.set_roomid(7);
        std::string bytes = notice.SerializeAsString();
        auto got = RoomMsg::ParseBody(id, bytes.data(), int(bytes.size()));
        QCOMPARE(NameOf(got.get()), QString("BMQ_CommonNotifyReq_PRO_MSG"));

        // In this message fields 1 and 2 are a string and a record, where the common notice
        // expects two numbers. Read as a notice, the required fields stay unset, so that parse
        // fails and the alternate gets its turn.
        BMQ_SetBrimleBaseInfoReq_PRO_MSG change;
        change.set_zqid("1001");
        change.mutable_info()->set_roomid(7);
        change.mutable_info()->set_name("新群名");
        bytes = change.SerializeAsString();
        got = RoomMsg::ParseBody(id, bytes.data(), int(bytes.size()));
        QCOMPARE(NameOf(got.get()), QString("BMQ_SetBrimleBaseInfoReq_PRO_MSG"));
        // The cast rests on the name check just above, which leaves the test if another type came
        // back.
        const auto *asChange = static_cast<const BMQ_SetBrimleBaseInfoReq_PRO_MSG *>(got.get());
        QCOMPARE(QString::fromStdString(asChange->info().name()), QString("新群名"));

        // An empty change (just an empty record) is still a change.
        BMQ_SetBrimleBaseInfoReq_PRO_MSG empty;
        // Calling mutable_info() marks the record as present, so the body is not empty even though
        // the record has no content.
        empty.mutable_info();
        bytes = empty.SerializeAsString();
        got = RoomMsg::ParseBody(id, bytes.data(), int(bytes.size()));
        QCOMPARE(NameOf(got.get()), QString("BMQ_SetBrimleBaseInfoReq_PRO_MSG"));
    }

    // The first three rows lack the required roomid or msgtype. Protobuf keeps a field of an
    // unexpected wire type as unknown instead of failing, and the change has no required fields,
    // so a bare parse as a change would succeed on them. The last row is a change followed by a
    // varint that belongs to none of its fields.
    void damagedCommonNotice_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("msgtype only") << QByteArray::fromHex("0801");
        QTest::newRow("roomid only") << QByteArray::fromHex("1007");
        QTest::newRow("msgtype and sender, no roomid") << QByteArray::fromHex("0800"
                                                                              "1A0431303031");
        QTest::newRow("change plus a stray varint") << QByteArray::fromHex("0A0131"
                                                                           "1200"
                                                                           "2801");
    }

    // A body that is neither a whole common notice nor purely a room
    // information change is dropped, not read as an empty change that would
    // wipe the room's name and texts.
    void damagedCommonNotice()
    {
        QFETCH(QByteArray, body);
        const quint32 id = RoomMsg::NoticeId(RoomMsg::BmqCommonNotify);
        // Must be set before the call. It also makes the warning part of the test, since QTest
        // fails the case if the expected message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ParseFromArray Is Fail ->MsgId: 65618"));
        QVERIFY(!RoomMsg::ParseBody(id, body.constData(), body.size()));
    }

    // The last two rows overflow 32 bits: 0xFFFFFFFF + 1 wraps to 0 and 0xFFFFFFFE + 6 wraps to 4,
    // in both cases exactly the total, and still neither may count as the last page. Going past
    // the total, as 0 + 5 against 3, is not the last page either; only 20 + 5 = 25 style equality
    // is.
    void lastPage_data()
    {
        QTest::addColumn<quint32>("total");
        QTest::addColumn<quint32>("sent");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("last");
        QTest::newRow("empty list") << 0u << 0u << 0 << true;
        QTest::newRow("first of three") << 25u << 0u << 10 << false;
        QTest::newRow("third of three") << 25u << 20u << 5 << true;
        QTest::newRow("id list 80+15 of 95") << 95u << 80u << 15 << true;
        QTest::newRow("more than the total") << 3u << 0u << 5 << false;
        QTest::newRow("sent wraps round") << 0u << 0xFFFFFFFFu << 1 << false;
        QTest::newRow("sent wraps to total") << 4u << 0xFFFFFFFEu << 6 << false;
    }

    void lastPage()
    {
        QFETCH(quint32, total);
        QFETCH(quint32, sent);
        QFETCH(int, count);
        QFETCH(bool, last);
        QCOMPARE(RoomMsg::IsLastPage(total, sent, count), last);
    }

    void badInput()
    {
        const char junk[] = {'\x08'};
        QVERIFY(!RoomMsg::ParseBody(RoomMsg::AnswerId(RoomMsg::BmqEcho), junk, 1)); // nothing bound
        QVERIFY(!RoomMsg::ParseBody(12345, junk, 1));
        QVERIFY(!RoomMsg::ParseBody(RoomMsg::BmqConnect, junk, -1));
        // A null pointer with a length must be refused before anything is read, whereas null with
        // length 0 below is a valid empty body, as BMQ_ConnectReq_PRO_MSG has no required fields.
        QVERIFY(!RoomMsg::ParseBody(RoomMsg::BmqConnect, nullptr, 4));
        QVERIFY(!RoomMsg::ParseBody(RoomMsg::BmqConnect, junk, 1)); // cut inside a field
        QVERIFY(RoomMsg::ParseBody(RoomMsg::BmqConnect, nullptr, 0));
    }

    void acceptedRequests()
    {
        QList<quint32> roomList, brimle;
        // The range reaches past the highest identifier, 69707, so answers and notices are tried
        // too and must be refused.
        for (quint32 id = 0; id < 0x20000; ++id) {
            if (RoomMsg::IsAcceptedRequest(RoomMsg::Server::RoomList, id))
                roomList << id;
            // A separate test and not an else, so that an identifier accepted for both servers
            // would show up in both lists.
            if (RoomMsg::IsAcceptedRequest(RoomMsg::Server::Brimle, id))
                brimle << id;
        }
        QCOMPARE(roomList, (QList<quint32>{1, 9, 10, 11, 12, 13, 15}));
        QList<quint32> expected;
        // Gives 34 identifiers: the 36 from 48 to 83 without the gaps 69 and 70.
        for (quint32 id = 48; id <= 83; ++id)
            if (id != 69 && id != 70)
                expected << id;
        QCOMPARE(brimle, expected);
    }
};

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRoomMsgBinding)
#include "tst_roommsgbinding.moc"
