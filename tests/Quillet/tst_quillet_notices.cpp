// Notices, status and feedback of the login link: the shake, the common
// chat notice, the room common notice, the feedback report, the own status
// change, and the relogin and Brimle room notices from the server.
// Every expected byte is written here field by field from the protocol tables.
#include "catalogtestkit.h"

using namespace catalogtest;

namespace {

const QString kOwn = QStringLiteral("100200");
const QString kPeer = QStringLiteral("abcdefghijkl");

QByteArray Text(const QString &s, int width)
{
    return LeWriter().text(s, width).data();
}

// The client's room common notice: fixed part and the member ids present.
QByteArray RoomNotice(quint32 members, int present)
{
    LeWriter w;
    w.bytes(Id(kOwn))                              // 0
        .u32(8080)                                 // 12 room number
        .bytes(Text(QStringLiteral("大厅"), 32))   // 16 room name
        .u32(3)                                    // 48 notice type
        .u32(0xEEEEEEEEu)                          // 52 not read
        .bytes(Text(QStringLiteral("hello"), 128)) // 56
        .u32(0x01020304u)                          // 184 value
        .u32(members);                             // 188 M
    for (int i = 0; i < present; ++i)
        w.text(QStringLiteral("m%1").arg(i), 12);
    return w.data();
}

QByteArray ServerRoomNotice(int members)
{
    LeWriter w;
    w.bytes(Id(kOwn))                              // 0
        .bytes(Text(QStringLiteral("大厅"), 32))   // 12 room name
        .u32(8080)                                 // 44 room number
        .u32(3)                                    // 48 notice type
        .u32(0x01020304u)                          // 52 value
        .bytes(Text(QStringLiteral("hello"), 128)) // 56
        .u32(quint32(members));                    // 184 M
    for (int i = 0; i < members; ++i)
        w.text(QStringLiteral("m%1").arg(i), 12);
    return w.data();
}

QByteArray CommonNotifyClient(const QByteArray &payload)
{
    return LeWriter()
        .bytes(Id(kOwn))                                        // 0 sender
        .bytes(Id(kPeer))                                       // 12 receiver
        .bytes(Text(QStringLiteral("2026-12-13 20:00:00"), 20)) // 24 time
        .u32(16)                                                // 44 child id
        .bytes(payload)                                         // 48, 1023 bytes
        .data();
}

QByteArray CommonNotifyWire(quint32 length, const QByteArray &payload)
{
    return LeWriter()
        .bytes(Id(kPeer))                                       // 0 sender
        .bytes(Id(kOwn))                                        // 12 receiver
        .bytes(Text(QStringLiteral("2026-12-13 20:00:00"), 20)) // 24
        .u32(16)                                                // 44 child id
        .u32(length)                                            // 48 payload length
        .bytes(payload)                                         // 52
        .data();
}

QByteArray CommonNotifyRecord(const QByteArray &deliveredPayload)
{
    return LeWriter()
        .bytes(Id(kPeer))
        .bytes(Id(kOwn))
        .bytes(Text(QStringLiteral("2026-12-13 20:00:00"), 20))
        .u32(16)
        .bytes(deliveredPayload)
        .zeros(1023 - deliveredPayload.size())
        .data();
}

} // namespace

class TestQuilletNotices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Deliveries().clear();
        m_link.reset(new TestLink);
    }
    void cleanup() { m_link.reset(); }

    void requests_data()
    {
        AddRequestColumns();
        const QByteArray own = Id(kOwn);
        const QByteArray peer = Id(kPeer);
        const QByteArray shakeText = QByteArray("twenty-byte text!!!!");
        // The client record has the receiver first; the wire has the sender first.
        QTest::newRow("48 shake: ids swapped, last 4 bytes not sent")
            << 48u << peer + own + shakeText + QByteArray("\x01\x02\x03\x04") << 48u
            << own + peer + shakeText;

        const QByteArray payload = Pattern(1023, 1);
        QTest::newRow("21 common notice: always 1023 payload bytes")
            << 21u << CommonNotifyClient(payload) << 21u
            << LeWriter().bytes(CommonNotifyClient(payload).left(48)).u32(1023).bytes(payload).data();
        QTest::newRow("287 travels as 21")
            << 287u << CommonNotifyClient(payload) << 21u
            << LeWriter().bytes(CommonNotifyClient(payload).left(48)).u32(1023).bytes(payload).data();

        QTest::newRow("114 room notice to 0 members: 188 bytes")
            << 114u << RoomNotice(0, 0) << 129u << ServerRoomNotice(0);
        QTest::newRow("114 room notice to 3 members")
            << 114u << RoomNotice(3, 3) << 129u << ServerRoomNotice(3);
        QTest::newRow("114 extra bytes after the ids are not sent")
            << 114u << RoomNotice(1, 1) + QByteArray(5, 'x') << 129u << ServerRoomNotice(1);
        QTest::newRow("114 count beyond the ids present") << 114u << RoomNotice(3, 2) << 129u << QByteArray();
        QTest::newRow("114 count of 2^32-1") << 114u << RoomNotice(0xFFFFFFFFu, 1) << 129u << QByteArray();

        const QByteArray feedback =
            own + Text(QStringLiteral("me@example.org"), 32) + Text(QStringLiteral("bug"), 1024);
        QTest::newRow("37 feedback, unchanged") << 37u << feedback << 37u << feedback;

        QTest::newRow("7 status -1 sign-extended")
            << 7u << own + QByteArray("\xFF\x01", 2) << 7u << LeWriter().bytes(own).u32(0xFFFFFFFFu).data();
        QTest::newRow("7 status 3") << 7u << own + QByteArray("\x03\x01", 2) << 7u
                                    << LeWriter().bytes(own).u32(3).data();

        QTest::newRow("48 short") << 48u << (peer + own + shakeText).left(47) << 48u << QByteArray();
        QTest::newRow("21 short") << 21u << CommonNotifyClient(payload).left(1070) << 21u << QByteArray();
        QTest::newRow("114 shorter than its fixed part")
            << 114u << RoomNotice(0, 0).left(191) << 129u << QByteArray();
        QTest::newRow("37 short") << 37u << feedback.left(1067) << 37u << QByteArray();
        QTest::newRow("7 short") << 7u << own + QByteArray(1, '\3') << 7u << QByteArray();
    }
    void requests() { CheckRequest(*m_link); }

    void replies_data()
    {
        AddReplyColumns();
        const QByteArray own = Id(kOwn);
        const QByteArray peer = Id(kPeer);
        const QByteArray shakeText = QByteArray("twenty-byte text!!!!");
        QTest::newRow("48 shake from a peer: receiver first, keyed by it")
            << 48u << peer + own + shakeText << 48u << 8u << kOwn
            << own + peer + shakeText + QByteArray(4, '\0');
        QTest::newRow("48 empty: zero record, empty key")
            << 48u << QByteArray() << 48u << 8u << QString() << QByteArray(48, '\0');
        QTest::newRow("48 short") << 48u << shakeText << 0u << 0u << QString() << QByteArray();

        const QByteArray payload = Pattern(1023, 9);
        QTest::newRow("21 payload of 1023: only 980 delivered")
            << 21u << CommonNotifyWire(1023, payload) << 21u << 8u << QString()
            << CommonNotifyRecord(payload.left(980));
        QTest::newRow("21 payload of 100") << 21u << CommonNotifyWire(100, payload) << 21u << 8u << QString()
                                           << CommonNotifyRecord(payload.left(100));
        QTest::newRow("21 payload length past the body")
            << 21u << CommonNotifyWire(1023, payload.left(500)) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("21 payload length 2^32-1")
            << 21u << CommonNotifyWire(0xFFFFFFFFu, payload) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("21 shorter than its fixed part")
            << 21u << CommonNotifyWire(0, QByteArray()).left(51) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("21 empty") << 21u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray roomWire = LeWriter()
                                        .bytes(own)                                // 0
                                        .bytes(peer)                               // 12 sender
                                        .bytes(Text(QStringLiteral("大厅"), 32))   // 24 room name
                                        .u32(8080)                                 // 56 room number
                                        .u32(0xEEEEEEEEu)                          // 60 not read
                                        .u32(3)                                    // 64 notice type
                                        .u32(0x01020304u)                          // 68 value
                                        .bytes(Text(QStringLiteral("hello"), 128)) // 72
                                        .data();
        QCOMPARE(roomWire.size(), 200);
        const QByteArray roomRecord = LeWriter()
                                          .bytes(own)                                // 0
                                          .u32(8080)                                 // 12 room number
                                          .bytes(Text(QStringLiteral("大厅"), 32))   // 16
                                          .u32(3)                                    // 48
                                          .u32(0)                                    // 52
                                          .bytes(Text(QStringLiteral("hello"), 128)) // 56
                                          .u32(0x01020304u)                          // 184
                                          .u32(1)                                    // 188 M = 1
                                          .bytes(peer)                               // 192 the sender
                                          .data();
        QTest::newRow("129 room notice delivered as 114 with one member")
            << 129u << roomWire << 114u << 8u << QString() << roomRecord;
        QTest::newRow("129 short") << 129u << roomWire.left(199) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("129 empty") << 129u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray relogin = LeWriter().bytes(own).u32(2).data();
        QTest::newRow("13 relogin") << 13u << relogin << 13u << 9u << QString() << relogin;
        QTest::newRow("13 short") << 13u << relogin.left(15) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("13 empty") << 13u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray brimle = LeWriter()
                                      .u32(1)                                   // 0 kind
                                      .u32(777)                                 // 4 room id
                                      .bytes(Text(QStringLiteral("a"), 12))     // 8
                                      .bytes(Text(QStringLiteral("b"), 12))     // 20
                                      .bytes(Text(QStringLiteral("text"), 128)) // 32
                                      .data();
        QCOMPARE(brimle.size(), 160);
        QTest::newRow("176 Brimle notice as 4155: 160 bytes")
            << 176u << brimle << 4155u << 9u << QString() << brimle;
        QTest::newRow("176 longer body: first 160 bytes")
            << 176u << brimle + QByteArray(40, 'z') << 4155u << 9u << QString() << brimle;
        QTest::newRow("176 shorter than 160")
            << 176u << brimle.left(159) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4103 status answer dropped")
            << 4103u << LeWriter().bytes(own).u16(0).data() << 0u << 0u << QString() << QByteArray();
    }
    void replies() { CheckReply(*m_link); }

private:
    QScopedPointer<TestLink> m_link;
};

QTEST_GUILESS_MAIN(TestQuilletNotices)
#include "tst_quillet_notices.moc"
