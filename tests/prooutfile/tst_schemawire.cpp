// Wire behaviour of the generated classes: golden bodies of each schema file
// (golden.txt, written field by field from the schema's tables and confirmed
// by protoc's own decoder in golden_decode.py), required fields, unknown
// values and fields kept and written back, text and binary string contents,
// and the reading rules for absent, repeated and duplicated fields.

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "enum.pro.pb.h"
#include "publicmsg.pro.pb.h"

#include <QFile>
#include <QHash>
#include <QtTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <functional>

using google::protobuf::DescriptorPool;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::util::MessageDifferencer;

namespace {

QByteArray Hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray Bytes(const Message &m)
{
    return QByteArray::fromStdString(m.SerializeAsString());
}

// A fresh object of the named schema message.
std::unique_ptr<Message> Make(const QString &name)
{
    const auto *d = DescriptorPool::generated_pool()->FindMessageTypeByName(name.toStdString());
    if (!d)
        return nullptr;
    return std::unique_ptr<Message>(MessageFactory::generated_factory()->GetPrototype(d)->New());
}

bool Parses(const QString &name, const QByteArray &body)
{
    std::unique_ptr<Message> m = Make(name);
    return m && m->ParseFromArray(body.constData(), body.size());
}

// The 30-byte and 20-byte connect blocks, zero bytes inside and at the end.
const QByteArray kAuthBlock = Hex("00 11 00 22 00 33 00 44 00 55 00 66 00 77 00 88 00 99 "
                                  "00 AA 00 BB 00 CC 00 DD 00 EE 00 00");
const QByteArray kCrcBlock = Hex("00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 00 00");

using Builder = std::function<std::unique_ptr<Message>()>;

struct Golden
{
    QString message;
    QByteArray body;
};

// The "name | message | hex" lines of golden.txt.
QHash<QString, Golden> LoadGoldens()
{
    QHash<QString, Golden> goldens;
    QFile f(QStringLiteral(GOLDEN_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return goldens;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.split('|');
        if (parts.size() != 3)
            continue;
        goldens.insert(QString::fromUtf8(parts[0].trimmed()),
                       {QString::fromUtf8(parts[1].trimmed()), Hex(parts[2].trimmed().constData())});
    }
    return goldens;
}

} // namespace

Q_DECLARE_METATYPE(Builder)

class TestSchemaWire : public QObject
{
    Q_OBJECT

private slots:
    void golden_data()
    {
        QTest::addColumn<Builder>("build");

        QTest::newRow("room record") << Builder([] {
            auto m = std::make_unique<BMQ_UserBrimleInfo_PRO>();
            m->set_roomid(1);
            m->set_name(QString("群").toStdString());
            m->set_roomtype(EN_TYPE_LICKLOVE_PRO);
            m->set_roomlevel(En_Level_diamond_PRO);
            m->set_createtime("2014-03-05 10:00:00");
            return m;
        });

        QTest::newRow("list connect request") << Builder([] {
            auto m = std::make_unique<TN_ConnectReq_PRO_MSG>();
            m->set_szauthinfo(kAuthBlock.toStdString());
            m->set_szcrcinfo(kCrcBlock.toStdString());
            m->set_zqid("1001");
            return m;
        });

        QTest::newRow("recommendation page") << Builder([] {
            auto m = std::make_unique<TN_GetRoomRecommendListResp_PRO_MSG>();
            m->set_result(E_OPER_GETRESULT_ISNULL_PRO);
            m->set_roomid(5);
            m->set_total(2);
            m->set_sent(0);
            BMQ_RecommendPlanInfo_PRO *a = m->add_info();
            a->set_planid(30);
            a->set_planname(QString("数据").toStdString());
            a->set_type(EN_RECOMMEND_DATA_PRO);
            BMQ_RecommendPlanInfo_PRO *b = m->add_info();
            b->set_planid(3);
            b->set_type(EN_RECOMMEND_TOOL_PRO);
            b->set_optype(E_DEL_PRO);
            return m;
        });

        QTest::newRow("brimle connect request") << Builder([] {
            auto m = std::make_unique<BMQ_ConnectReq_PRO_MSG>();
            m->set_roomid(10001);
            m->set_zqid("123456");
            m->set_status(en_STATUS_BUSY_PRO);
            return m;
        });

        QTest::newRow("acknowledgement") << Builder([] {
            auto m = std::make_unique<BMQ_CommonResp_PRO_MSG>();
            m->set_result(E_OPER_DB_USERINFO_REJECT_PRO);
            m->set_roomid(7);
            m->set_zqid("88");
            return m;
        });

        QTest::newRow("user records asked") << Builder([] {
            auto m = std::make_unique<BMQ_GetBrimleUserInfoReq_PRO_MSG>();
            m->set_id(9);
            m->set_srczqid("1");
            m->add_dstzqid("2");
            m->add_dstzqid("3");
            m->add_dstzqid("4");
            return m;
        });

        QTest::newRow("empty room record") << Builder([] {
            auto m = std::make_unique<BMQ_SetBrimleBaseInfoReq_PRO_MSG>();
            m->mutable_info();
            return m;
        });

        QTest::newRow("offline request") << Builder([] {
            auto m = std::make_unique<BMQ_GetOfflineMsgReq_PRO_MSG>();
            m->set_roomid(1);
            m->set_zqid("5");
            m->set_msgtime_begin("");
            m->set_msgver_begin(0);
            m->set_msgtime_end("");
            m->set_msgver_end(0);
            return m;
        });
    }

    // Built from setters the body is exactly the golden bytes; parsed back,
    // the golden bytes give the same message and are written out unchanged.
    void golden()
    {
        QFETCH(Builder, build);
        const QHash<QString, Golden> goldens = LoadGoldens();
        const QString name = QTest::currentDataTag();
        QVERIFY2(goldens.contains(name), qPrintable(name));
        const QByteArray golden = goldens.value(name).body;
        std::unique_ptr<Message> built = build();
        QCOMPARE(QString::fromStdString(built->GetDescriptor()->name()), goldens.value(name).message);
        QCOMPARE(Bytes(*built).toHex(' '), golden.toHex(' '));
        QCOMPARE(int(built->ByteSizeLong()), golden.size());

        std::unique_ptr<Message> parsed(built->New());
        QVERIFY(parsed->ParseFromArray(golden.constData(), golden.size()));
        QVERIFY(MessageDifferencer::Equals(*parsed, *built));
        QCOMPARE(Bytes(*parsed), golden);
    }

    void rejected_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("answer without result") << "BMQ_ConnectResp_PRO_MSG" << Hex("10 01");
        QTest::newRow("empty answer") << "TN_ConnectResp_PRO_MSG" << QByteArray();
        QTest::newRow("list acknowledgement without zqid") << "TN_CommonResp_PRO_MSG" << Hex("08 00 10 05");
        QTest::newRow("list acknowledgement without roomid")
            << "TN_CommonResp_PRO_MSG" << Hex("08 00 1A 01 31");
        QTest::newRow("common request without zqid") << "BMQ_CommonReq_PRO_MSG" << Hex("08 01");
        QTest::newRow("common request without roomid") << "TN_CommonReq_PRO_MSG" << Hex("12 01 31");
        QTest::newRow("offline request without msgver_end")
            << "BMQ_GetOfflineMsgReq_PRO_MSG" << Hex("08 01 12 01 35 1A 00 20 00 2A 00");
        QTest::newRow("chat without zqid") << "BMQ_ChatMsgReq_PRO_MSG" << Hex("08 01 18 00");
        QTest::newRow("result 31 is no result") << "BMQ_CommonResp_PRO_MSG" << Hex("08 1F 10 07 1A 01 31");
        QTest::newRow("result 285 is no result") << "BMQ_ConnectResp_PRO_MSG" << Hex("08 9D 02 10 07");
        QTest::newRow("result 255 is no result") << "TN_ConnectResp_PRO_MSG" << Hex("08 FF 01");
        QTest::newRow("body cut inside a string") << "BMQ_ConnectReq_PRO_MSG" << Hex("12 06 31 32");
        QTest::newRow("body cut inside a varint") << "BMQ_ConnectReq_PRO_MSG" << Hex("08 91");
        QTest::newRow("record length past the end")
            << "BMQ_SetBrimleBaseInfoReq_PRO_MSG" << Hex("12 05 08 01");
        QTest::newRow("overlong varint")
            << "BMQ_ChatMsgCountNotifyResp_PRO_MSG" << Hex("08 FF FF FF FF FF FF FF FF FF FF 01");
        QTest::newRow("field number 0") << "BMQ_ChatMsgCountNotifyResp_PRO_MSG" << Hex("00 01");
        // A room base-information change never reads as the common notice.
        QTest::newRow("base-info change as common notice")
            << "BMQ_CommonNotifyReq_PRO_MSG" << Hex("0A 04 31 30 30 31 12 02 08 07");
    }

    void rejected()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, body);
        QVERIFY(Make(message));
        QVERIFY(!Parses(message, body));
    }

    void accepted_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body, no required fields")
            << "BMQ_ChatMsgCountNotifyResp_PRO_MSG" << QByteArray();
        QTest::newRow("empty record") << "BMQ_BrimleUserInfo_PRO" << QByteArray();
        QTest::newRow("result alone") << "BMQ_GetBrimleUserZQIDListResp_PRO_MSG" << Hex("08 00");
        QTest::newRow("fields out of order") << "BMQ_CommonResp_PRO_MSG" << Hex("1A 01 31 10 07 08 00");
        QTest::newRow("string that is not UTF-8") << "BMQ_SetTipsReq_PRO_MSG" << Hex("1A 03 FF FE 41");
    }

    void accepted()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, body);
        QVERIFY(Parses(message, body));
    }

    void unknownValuesKept_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("sex 7") << "BMQ_BrimleUserInfo_PRO"
                               << "sex" << Hex("58 07") << Hex("58 07");
        QTest::newRow("CardModCond 3") << "BMQ_JoinBrimleNotify_PRO_MSG"
                                       << "CardModCond" << Hex("10 05 20 03") << Hex("10 05 20 03");
        QTest::newRow("ticket room type 2") << "TN_GetBrimleReq_PRO_MSG"
                                            << "type" << Hex("10 02") << Hex("10 02");
        QTest::newRow("visit 7") << "BMQ_GetBrimleSetingResp_PRO_MSG"
                                 << "visit" << Hex("08 00 28 07") << Hex("08 00 28 07");
        // Unknown fields are written after the known ones.
        QTest::newRow("unknown field 99 first") << "BMQ_SetTipsReq_PRO_MSG"
                                                << "" << Hex("98 06 01 08 02") << Hex("08 02 98 06 01");
        QTest::newRow("field 4 that the user list lacks") << "BMQ_GetBrimleUserListResp_PRO_MSG"
                                                          << "" << Hex("08 00 20 2A") << Hex("08 00 20 2A");
        QTest::newRow("wrong wire type") << "BMQ_ChatMsgCountNotifyResp_PRO_MSG"
                                         << "roomid" << Hex("0A 01 41 18 03") << Hex("18 03 0A 01 41");
    }

    // A value the enumeration does not list, an undeclared field number and a
    // field with the wrong wire type are not stored but kept and written back.
    void unknownValuesKept()
    {
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, rewritten);
        std::unique_ptr<Message> m = Make(message);
        QVERIFY(m);
        QVERIFY(m->ParseFromArray(body.constData(), body.size()));
        if (!field.isEmpty()) {
            const auto *f = m->GetDescriptor()->FindFieldByName(field.toStdString());
            QVERIFY(f);
            QVERIFY(!m->GetReflection()->HasField(*m, f));
        }
        QVERIFY(m->GetReflection()->GetUnknownFields(*m).field_count() > 0);
        QCOMPARE(Bytes(*m).toHex(' '), rewritten.toHex(' '));
    }

    void unknownEnumReadsAsFirstValue()
    {
        BMQ_BrimleUserInfo_PRO user;
        const QByteArray body = Hex("58 07");
        QVERIFY(user.ParseFromArray(body.constData(), body.size()));
        QVERIFY(!user.has_sex());
        QCOMPARE(user.sex(), EN_USER_MEN_PRO);

        BMQ_SetBrimleUserSpeakReq_PRO_MSG speak;
        const QByteArray speakBody = Hex("20 05 28 09");
        QVERIFY(speak.ParseFromArray(speakBody.constData(), speakBody.size()));
        QCOMPARE(speak.enbalespeak(), EN_BOOL_TRUE_PRO);
        QCOMPARE(speak.role(), En_BrimleHost_PRO);
    }

    void absentFieldsReadAsDefaults()
    {
        BMQ_GetBrimleBaseInfoResp_PRO_MSG base;
        const QByteArray body = Hex("08 00");
        QVERIFY(base.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(base.result(), E_OPER_SUCCESS_PRO);
        QVERIFY(!base.has_info());
        QCOMPARE(base.info().roomid(), 0u);
        QVERIFY(!base.info().has_name());
        QCOMPARE(QString::fromStdString(base.info().name()), QString());
        QCOMPARE(base.info().roomtype(), EN_TYPE_TICKET_PRO);

        BMQ_GetBrimleSetingResp_PRO_MSG seting;
        QVERIFY(seting.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(seting.enableupdate(), EN_BOOL_TRUE_PRO);
        QCOMPARE(seting.identity(), EN_IDENTITY_ENBALE_PRO);
        QCOMPARE(seting.visit(), EN_VISIT_CANNOTTENTER_PRO);

        TN_GetRoomRecommendListResp_PRO_MSG list;
        QVERIFY(list.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(list.info_size(), 0);
        QCOMPARE(list.total(), 0u);
        QCOMPARE(Bytes(list), body); // an empty list writes nothing
    }

    void repeatedAndDuplicatedFields()
    {
        // A singular field that comes twice keeps the last value.
        BMQ_ChatMsgCountNotifyResp_PRO_MSG count;
        QByteArray body = Hex("08 01 18 02 08 02");
        QVERIFY(count.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(count.roomid(), 2u);
        QCOMPARE(count.count(), 2u);

        // A record that comes twice is merged.
        BMQ_GetBrimleBaseInfoResp_PRO_MSG base;
        body = Hex("08 00 1A 02 08 05 1A 03 12 01 41");
        QVERIFY(base.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(base.info().roomid(), 5u);
        QCOMPARE(base.info().name(), std::string("A"));

        // A repeated uint32 is accepted packed and written unpacked.
        TN_GetTicketTypeResp_PRO_MSG types;
        body = Hex("08 00 12 02 64 65 10 66");
        QVERIFY(types.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(types.id_size(), 3);
        QCOMPARE(types.id(0), 100u);
        QCOMPARE(types.id(2), 102u);
        QCOMPARE(Bytes(types).toHex(' '), Hex("08 00 10 64 10 65 10 66").toHex(' '));

        // List elements keep the order of the bytes.
        BMQ_GetBrimleUserZQIDListResp_PRO_MSG ids;
        body = Hex("08 00 20 03 28 00 32 03 0A 01 43 32 03 0A 01 41 32 03 0A 01 42");
        QVERIFY(ids.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(ids.userlist_size(), 3);
        QCOMPARE(ids.userlist(0).zqid() + ids.userlist(1).zqid() + ids.userlist(2).zqid(),
                 std::string("CAB"));
        QCOMPARE(ids.sent() + quint32(ids.userlist_size()), ids.total());
    }

    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << QString("群主管理员：今日还能发送3条，不允许别人修改我的群名片");
        QTest::newRow("mixed scripts and emoji") << QString("Zq 群 Ωμέγα Жж 😀 <body>&amp;</body>");
        QTest::newRow("empty") << QString();
    }

    // Text goes in through toStdString and comes out through fromStdString
    // unchanged, byte for byte the UTF-8 encoding on the wire.
    void textRoundTrip()
    {
        QFETCH(QString, text);
        BMQ_ChatMsgReq_PRO_MSG sent;
        sent.set_roomid(1);
        sent.set_zqid("1001");
        sent.set_msg(text.toStdString());
        const QByteArray body = Bytes(sent);
        QVERIFY(body.contains(text.toUtf8()));

        BMQ_ChatMsgReq_PRO_MSG got;
        QVERIFY(got.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(QString::fromStdString(got.msg()), text);
        QCOMPARE(QString::fromUtf8(got.msg().data(), int(got.msg().size())), text);
    }

    void invalidUtf8IsDecodedNotRejected()
    {
        BMQ_SetTipsReq_PRO_MSG tips;
        const QByteArray body = Hex("1A 03 FF FE 41");
        QVERIFY(tips.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(int(tips.tipsinfo().size()), 3);
        const QString text = QString::fromStdString(tips.tipsinfo());
        QVERIFY(text.endsWith('A'));
        QVERIFY(text.contains(QChar::ReplacementCharacter));
    }

    // The connect blocks keep their exact length, zero bytes included, on
    // the way out and back; a copy keeps them too.
    void binaryBlocksKeepLength()
    {
        TN_ConnectReq_PRO_MSG req;
        req.set_szauthinfo(kAuthBlock.constData(), size_t(kAuthBlock.size()));
        req.set_szcrcinfo(kCrcBlock.constData(), size_t(kCrcBlock.size()));
        req.set_zqid("1001");
        const QByteArray body = Bytes(req);

        TN_ConnectReq_PRO_MSG got;
        QVERIFY(got.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(int(got.szauthinfo().size()), 30);
        QCOMPARE(int(got.szcrcinfo().size()), 20);
        QCOMPARE(QByteArray::fromStdString(got.szauthinfo()), kAuthBlock);
        QCOMPARE(QByteArray::fromStdString(got.szcrcinfo()), kCrcBlock);

        // Read back, filled again and rewritten, as the room-list link does.
        got.set_szauthinfo(std::string(30, '\0'));
        got.set_szcrcinfo(std::string(20, '\0'));
        const QByteArray again = Bytes(got);
        QCOMPARE(again.size(), 2 + 30 + 2 + 20 + 2 + 4);
        TN_ConnectReq_PRO_MSG copy(got);
        QCOMPARE(int(copy.szauthinfo().size()), 30);
        QCOMPARE(Bytes(copy), again);
    }

    // The two acknowledgements have the same fields and read as each other.
    void acknowledgementsInterchange()
    {
        BMQ_CommonResp_PRO_MSG bmq;
        bmq.set_result(E_OPER_ROOMNOEXIST_PRO);
        bmq.set_roomid(42);
        bmq.set_zqid("1001");
        const QByteArray body = Bytes(bmq);
        TN_CommonResp_PRO_MSG tn;
        QVERIFY(tn.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(tn.result(), E_OPER_ROOMNOEXIST_PRO);
        QCOMPARE(tn.roomid(), 42u);
        QCOMPARE(tn.zqid(), std::string("1001"));
        QCOMPARE(Bytes(tn), body);
    }

    // The card-change notice carries the answer's message: read with the
    // request's message its fields land in the wrong places.
    void cardChangeNoticeNeedsTheAnswerMessage()
    {
        BMQ_ModAliasResp_PRO_MSG resp;
        resp.set_result(E_OPER_SUCCESS_PRO);
        resp.set_roomid(1);
        resp.set_srczqid("src");
        resp.set_dstzqid("dst");
        resp.set_alias("新名片");
        const QByteArray body = Bytes(resp);

        BMQ_ModAliasResp_PRO_MSG asResp;
        QVERIFY(asResp.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(asResp.dstzqid(), std::string("dst"));
        QCOMPARE(QString::fromStdString(asResp.alias()), QString("新名片"));

        BMQ_ModAliasReq_PRO_MSG asReq;
        QVERIFY(asReq.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(asReq.dstzqid(), std::string("src"));
        QCOMPARE(asReq.alias(), std::string("dst"));
    }

    void copiesAreDeep()
    {
        TN_GetRoomRecommendListResp_PRO_MSG page;
        page.set_result(E_OPER_SUCCESS_PRO);
        page.add_info()->set_planid(7);
        TN_GetRoomRecommendListResp_PRO_MSG copy(page);
        page.mutable_info(0)->set_planid(8);
        QCOMPARE(copy.info(0).planid(), 7u);

        BMQ_RecommendPlanInfo_PRO plan;
        plan.CopyFrom(page.info(0));
        QCOMPARE(plan.planid(), 8u);
    }
};

QTEST_GUILESS_MAIN(TestSchemaWire)
#include "tst_schemawire.moc"
