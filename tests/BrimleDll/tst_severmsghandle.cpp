// The Brimle wire head and its id tables, at message level. Heads are written
// and read with the peers' own little-endian writer and reader.
#include "severmsghandle.h"

#include "BaseClass/bytereader.h"

#include "lereader.h"
#include "lewriter.h"
#include "roommsgbinding.h"

#include <QtTest>

namespace {

// A 22-byte head written field by field without padding, so the handler is tested against the byte
// layout and not against its own struct. Both length fields carry the body size.
QByteArray UiRequest(quint32 msgId, const QByteArray &body, quint32 seq = 0, quint8 flag = 0)
{
    return LeWriter()
               .u8(0xAA)
               .u32(msgId)
               .u8(flag)
               .u32(0)
               .u32(seq)
               .u32(quint32(body.size()))
               .u32(quint32(body.size()))
               .data() +
           body;
}

// Head of 31 bytes. Both lengths come from the caller and are not derived from the body, so a test
// can choose them freely.
QByteArray WireFrame(quint32 command, quint32 seq, quint32 bodyLength, quint32 total, const QByteArray &body)
{
    return LeWriter()
               .u8(0xAA)
               .u8(0)
               .u32(command)
               .u8(1)  // encrypt flag, copied
               .u32(9) // client type, copied
               .u32(seq)
               .u32(bodyLength)
               .u32(total)
               .u32(0)
               .u32(0)
               .data() +
           body;
}

} // namespace

// The handler's functions are called without an object, so the tests share no state and can run in
// any order.
class TestSeverMsgHandle : public QObject
{
    Q_OBJECT
private slots:
    void requestIds_data()
    {
        QTest::addColumn<quint32>("ui");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint32>("command");
        QTest::newRow("48 connect") << 48u << true << 1u;
        QTest::newRow("49 echo") << 49u << true << 17u;
        QTest::newRow("57") << 57u << true << 35u;
        QTest::newRow("64") << 64u << true << 28u;
        QTest::newRow("75") << 75u << true << 10u;
        QTest::newRow("78") << 78u << true << 9u;
        QTest::newRow("83") << 83u << true << 33u;
        // 69 and 70 are gaps inside the accepted range 48 to 83, while 47 and 84 lie just outside
        // it; a plain range check would not pass.
        QTest::newRow("69") << 69u << false << 0u;
        QTest::newRow("70") << 70u << false << 0u;
        QTest::newRow("47") << 47u << false << 0u;
        QTest::newRow("84") << 84u << false << 0u;
        QTest::newRow("1 (room list)") << 1u << false << 0u;
    }
    void requestIds()
    {
        QFETCH(quint32, ui);
        QFETCH(bool, accepted);
        QFETCH(quint32, command);
        const QByteArray body("0123456789");
        CLIENTHEADER head;
        // Zeroed first because the handler is not expected to fill every field: enterprise and
        // business id are the caller's, and the test checks that business id 5 is left alone.
        std::memset(&head, 0, sizeof head);
        head.EnterpriseId = 0xAA;
        head.BusinessId = 5;
        QCOMPARE(SeverMsgHandle::HandleReqMsgHead(UiRequest(ui, body, 77, 1), head), accepted);
        // For a refused request only the return value counts; nothing is promised about the head.
        if (!accepted)
            return;
        QCOMPARE(head.CmdId, command);
        QCOMPARE(head.BusinessId, quint8(5));
        QCOMPARE(head.SeqId, 77u);
        QCOMPARE(head.EncryptFlag, quint8(1));
        QCOMPARE(head.BodyLen, 10u);
        // 41 is the 10-byte body plus the 31-byte wire head, not the 22-byte head the request came
        // with.
        QCOMPARE(head.TotalLen, 41u);
    }

    void emptyRequestRefused()
    {
        CLIENTHEADER head;
        std::memset(&head, 0, sizeof head);
        QVERIFY(!SeverMsgHandle::HandleReqMsgHead(QByteArray(), head));
        // Ten bytes with a valid lead byte, but fewer than the 22 a request head takes.
        QVERIFY(!SeverMsgHandle::HandleReqMsgHead(QByteArray(10, '\xAA'), head));
    }

    // The link accepts exactly the requests the shared id table accepts.
    void mappingMatchesRoomMsgTable()
    {
        // 0 to 199 reaches well past both ends of the accepted ids, so an id accepted by only one
        // of the two tables shows up.
        for (quint32 id = 0; id < 200; ++id) {
            quint32 command = 0;
            QCOMPARE(SeverMsgHandle::RequestCommand(id, command),
                     RoomMsg::IsAcceptedRequest(RoomMsg::Server::Brimle, id));
        }
        // Every accepted request's answer comes back under 4096 + its id.
        for (quint32 id = 48; id <= 83; ++id) {
            quint32 command = 0;
            // Skips the gaps, and 83 as well: its command is 33, and 4096 + 33 = 4129 has no UI
            // id, as responseIds shows.
            if (!SeverMsgHandle::RequestCommand(id, command) || id == 83)
                continue;
            quint32 ui = 0;
            // For 78 the command is 9, the answer comes as 4105, and 4174 = 4096 + 78 is expected.
            QVERIFY2(SeverMsgHandle::ResponseUiId(4096 + command, ui), qPrintable(QString::number(id)));
            QCOMPARE(ui, 4096 + id);
        }
    }

    void responseIds_data()
    {
        QTest::addColumn<quint32>("server");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint32>("ui");
        QTest::newRow("4097 connect") << 4097u << true << 4144u;
        QTest::newRow("4113 echo") << 4113u << true << 4145u;
        QTest::newRow("4105") << 4105u << true << 4174u;
        QTest::newRow("4106") << 4106u << true << 4171u;
        QTest::newRow("4118") << 4118u << true << 4178u;
        QTest::newRow("4124") << 4124u << true << 4160u;
        QTest::newRow("4131") << 4131u << true << 4153u;
        QTest::newRow("4119") << 4119u << false << 0u;
        QTest::newRow("4125") << 4125u << false << 0u;
        QTest::newRow("4129") << 4129u << false << 0u;
        QTest::newRow("4133") << 4133u << false << 0u;
        // This id and the next give the same UI id, so the table can't be turned round to find the
        // server's id.
        QTest::newRow("65539") << 65539u << true << 65618u;
        QTest::newRow("65558") << 65558u << true << 65618u;
        QTest::newRow("65559") << 65559u << true << 69707u;
        QTest::newRow("65571") << 65571u << true << 65593u;
        QTest::newRow("65540") << 65540u << false << 0u;
        QTest::newRow("65569") << 65569u << false << 0u;
        QTest::newRow("1") << 1u << false << 0u;
    }
    void responseIds()
    {
        QFETCH(quint32, server);
        QFETCH(bool, accepted);
        QFETCH(quint32, ui);
        // Total 34 = 31 + 3 and the body length agree, so only the command decides whether a row
        // is accepted.
        const QByteArray frame = WireFrame(server, 1234, 3, 34, "abc");
        _STRUCT_UIMESSAGE_HEAD_ head;
        QCOMPARE(SeverMsgHandle::HandleRespMsgHead(head, frame.constData(), frame.size()), accepted);
        if (!accepted)
            return;
        // Read back as raw bytes: a reordered or padded field in the struct would fail here even
        // if its members held the right values.
        const QByteArray bytes = RecordBytes(head);
        LeReader in(bytes);
        QCOMPARE(in.u8(), quint8(0xAA));
        QCOMPARE(in.u32(), ui);
        QCOMPARE(in.u8(), quint8(1));
        QCOMPARE(in.u32(), 9u);
        QCOMPARE(in.u32(), 1234u);
        QCOMPARE(in.u32(), 3u);
        QCOMPARE(in.u32(), 3u);
    }

    void totalOf31GivesEmptyMsgLen()
    {
        const QByteArray frame = WireFrame(4097, 5, 0, 31, QByteArray());
        _STRUCT_UIMESSAGE_HEAD_ head;
        QVERIFY(SeverMsgHandle::HandleRespMsgHead(head, frame.constData(), frame.size()));
        // The message length is the total less the wire head, 31 - 31 = 0. A total below 31 would
        // wrap round in unsigned arithmetic.
        QCOMPARE(head.MsgLen, 0u);
        QCOMPARE(head.BodyLen, 0u);
        QVERIFY(!SeverMsgHandle::HandleRespMsgHead(head, nullptr, 0));
        // One byte short of a full head, so it must be refused before the last field is read.
        QVERIFY(!SeverMsgHandle::HandleRespMsgHead(head, frame.constData(), 30));
    }
};

QTEST_GUILESS_MAIN(TestSeverMsgHandle)
#include "tst_severmsghandle.moc"
