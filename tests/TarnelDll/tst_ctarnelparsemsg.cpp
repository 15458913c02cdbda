// The room-list wire head, its id tables and the body cipher, at message level.
#include "ctarnelparsemsg.h"

#include "BaseClass/bytereader.h"
#include "BrimleListMsg.pro.pb.h"
#include "lereader.h"
#include "lewriter.h"

#include <QtTest>

namespace {

// Builds the client's 22-byte head and puts the body behind it. Both length fields hold the body
// size, and msgId is in the client's numbering, not the wire's.
QByteArray UiRequest(quint32 msgId, const QByteArray &body, quint8 flag = 0, quint32 seq = 0)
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

} // namespace

class TestCTarnelParseMsg : public QObject
{
    Q_OBJECT
private slots:
    // 1 and 9 pass unchanged, 10 to 13 go out six higher (10 as 16, 13 as 19) and the echo, 15,
    // becomes 80. Numbers outside the table are refused, among them 14, which lies between two
    // accepted ones.
    void requestIds_data()
    {
        QTest::addColumn<quint32>("ui");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint32>("command");
        QTest::newRow("1 connect") << 1u << true << 1u;
        QTest::newRow("9") << 9u << true << 9u;
        QTest::newRow("10") << 10u << true << 16u;
        QTest::newRow("11") << 11u << true << 17u;
        QTest::newRow("12") << 12u << true << 18u;
        QTest::newRow("13") << 13u << true << 19u;
        QTest::newRow("15 echo") << 15u << true << 80u;
        QTest::newRow("2") << 2u << false << 0u;
        QTest::newRow("14") << 14u << false << 0u;
        QTest::newRow("48 (Brimle)") << 48u << false << 0u;
    }
    void requestIds()
    {
        QFETCH(quint32, ui);
        QFETCH(bool, accepted);
        QFETCH(quint32, command);
        _TARNELHEADER head;
        // Zeroed first, so a field the call leaves alone reads as 0 and not as whatever was on the
        // stack.
        std::memset(&head, 0, sizeof head);
        head.EnterpriseId = 0xAA;
        QCOMPARE(CTarnelParseMsg::HandleMsgHeadReq(head, UiRequest(ui, "0123456789", 1, 66)), accepted);
        if (!accepted)
            return;
        // Reading the record's raw bytes checks order, widths and the absence of padding, since
        // the wire head has to be 23 unbroken bytes.
        LeReader in(RecordBytes(head));
        QCOMPARE(in.u8(), quint8(0xAA));
        QCOMPARE(in.u8(), quint8(1));
        QCOMPARE(in.u32(), command);
        QCOMPARE(in.u8(), quint8(1));
        QCOMPARE(in.u32(), 0u);
        QCOMPARE(in.u32(), 66u);
        QCOMPARE(in.u32(), 10u);
        // 23 bytes of head and 10 of body. The client's head is one byte shorter, as it has no
        // counterpart to the second byte read above.
        QCOMPARE(in.u32(), 33u);
    }

    // The way back undoes the request table with 4096 added: 4112 (4096 + 16) returns as 4106
    // (4096 + 10), and 4176 as 4111. 4111 itself is a client number and so is refused from the
    // server.
    void responseIds_data()
    {
        QTest::addColumn<quint32>("server");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint32>("ui");
        QTest::newRow("4097") << 4097u << true << 4097u;
        QTest::newRow("4105") << 4105u << true << 4105u;
        QTest::newRow("4112") << 4112u << true << 4106u;
        QTest::newRow("4113") << 4113u << true << 4107u;
        QTest::newRow("4114") << 4114u << true << 4108u;
        QTest::newRow("4115") << 4115u << true << 4109u;
        QTest::newRow("4176 echo") << 4176u << true << 4111u;
        QTest::newRow("4111") << 4111u << false << 0u;
        QTest::newRow("4098") << 4098u << false << 0u;
    }
    void responseIds()
    {
        QFETCH(quint32, server);
        QFETCH(bool, accepted);
        QFETCH(quint32, ui);
        const QByteArray frame =
            LeWriter().u8(0xAA).u8(1).u32(server).u8(0).u32(4).u32(99).u32(3).u32(26).data() + "abc";
        _STRUCT_UIMESSAGE_HEAD_ head;
        QCOMPARE(CTarnelParseMsg::HandleMsgHeadResp(head, frame), accepted);
        if (!accepted)
            return;
        QCOMPARE(head.MsgId, ui);
        QCOMPARE(head.ClientType, 4u);
        QCOMPARE(head.SeqId, 99u);
        // Both lengths are the body's 3 bytes; the wire's total of 26 is not carried over.
        QCOMPARE(head.MsgLen, 3u);
        QCOMPARE(head.BodyLen, 3u);
    }

    void emptyAndShortAreRefused()
    {
        _TARNELHEADER wire;
        std::memset(&wire, 0, sizeof wire);
        QVERIFY(!CTarnelParseMsg::HandleMsgHeadReq(wire, QByteArray()));
        // 21 bytes here and 22 below are each one short of the head in question: 22 for the
        // client's, 23 for the wire's.
        QVERIFY(!CTarnelParseMsg::HandleMsgHeadReq(wire, QByteArray(21, '\xAA')));
        _STRUCT_UIMESSAGE_HEAD_ head;
        QVERIFY(!CTarnelParseMsg::HandleMsgHeadResp(head, QByteArray()));
        QVERIFY(!CTarnelParseMsg::HandleMsgHeadResp(head, QByteArray(22, '\xAA')));
    }

    void keyIsZeroBeforeTheFirstConnect()
    {
        CTarnelParseMsg parser;
        QCOMPARE(parser.DesKey(), QByteArray(16, '\0'));
        parser.SetPassPhrase("1234567890123456");
        QVERIFY(parser.MakeDesKey());
        QVERIFY(parser.DesKey() != QByteArray(16, '\0'));
    }

    void cipherRoundTrip()
    {
        CTarnelParseMsg parser;
        parser.SetPassPhrase("1234567890123456");
        QVERIFY(parser.MakeDesKey());
        const QByteArray plain("0123456789");
        QByteArray cipher;
        int length = -1;
        QVERIFY(parser.DesCryptBody(plain, cipher, CTarnelParseMsg::kEncrypt, length));
        // The 10 bytes are padded to 16, and length reports that size.
        QCOMPARE(length, 16);
        QCOMPARE(cipher.size(), 16);
        QVERIFY(!cipher.startsWith(plain));
        QByteArray back;
        QVERIFY(parser.DesCryptBody(cipher, back, CTarnelParseMsg::kDecrypt, length));
        // Only the first 10 bytes are compared, since padding may follow them; a caller has to
        // know the plain length from elsewhere.
        QCOMPARE(back.left(10), plain);
        // Any other mode fails; an empty body round-trips unchanged.
        QVERIFY(!parser.DesCryptBody(cipher, back, 2, length));
        QByteArray untouched("keep");
        // Values the call would not produce itself, to show that an empty body leaves both output
        // and length untouched in either mode.
        length = 7;
        QVERIFY(parser.DesCryptBody(QByteArray(), untouched, CTarnelParseMsg::kDecrypt, length));
        QVERIFY(parser.DesCryptBody(QByteArray(), untouched, CTarnelParseMsg::kEncrypt, length));
        QCOMPARE(untouched, QByteArray("keep"));
        QCOMPARE(length, 7);
    }

    void connectBlocksAreFreshAndWhole()
    {
        CTarnelParseMsg parser;
        parser.SetPassPhrase("1234567890123456");
        TN_ConnectReq_PRO_MSG first;
        first.set_szauthinfo("860731");
        first.set_szcrcinfo("860731");
        QVERIFY(parser.FillConnectReqAuth(first));
        // The blocks replace the six-character codes put in above and hold zero bytes, so their
        // sizes have to come from the string and not from a search for a terminator.
        QCOMPARE(first.szauthinfo().size(), size_t(30));
        QCOMPARE(first.szcrcinfo().size(), size_t(20));
        QCOMPARE(first.szauthinfo()[6], '\0'); // the random text's terminator travels too
        const QByteArray firstKey = parser.DesKey();
        TN_ConnectReq_PRO_MSG second;
        QVERIFY(parser.FillConnectReqAuth(second));
        QVERIFY(first.szauthinfo() != second.szauthinfo());
        // The second call also makes a new key, so the one in force belongs to the latest connect
        // request.
        QVERIFY(parser.DesKey() != firstKey);
        // An empty pass phrase makes no key; the failure is reported.
        CTarnelParseMsg broken;
        TN_ConnectReq_PRO_MSG third;
        QVERIFY(!broken.FillConnectReqAuth(third));
    }
};

QTEST_GUILESS_MAIN(TestCTarnelParseMsg)
#include "tst_ctarnelparsemsg.moc"
