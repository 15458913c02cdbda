// Room messages of the login link: create, join and find rooms, recommended
// rooms, managers, member cards and Brimle room levels; the assembly of the
// find-rooms answer from its packets and the routing of recommended rooms.
// Every expected byte is written here field by field from the protocol tables.
#include "catalogtestkit.h"

using namespace catalogtest;

namespace {

const QString kOwn = QStringLiteral("100200");

QByteArray Text(const QString &s, int width)
{
    return LeWriter().text(s, width).data();
}

// Room entry i of a list: 384 bytes that tell its list position.
QByteArray Room(int i)
{
    return LeWriter()
        .u32(quint32(10000 + i))
        .text(QStringLiteral("room %1").arg(i), 32)
        .bytes(Pattern(348, i))
        .data();
}

QByteArray Rooms(int first, int count)
{
    QByteArray b;
    for (int i = first; i < first + count; ++i)
        b += Room(i);
    return b;
}

// One find-rooms packet claiming @p count rooms and carrying @p present.
QByteArray FindPacket(quint32 total, int first, quint32 count, int present = -1)
{
    return LeWriter()
        .bytes(Id(kOwn))  // 0
        .u32(0)           // 12 result
        .u32(total)       // 16 N
        .u32(count)       // 20 K
        .u32(0xEEEEEEEEu) // 24 not read
        .bytes(Rooms(first, present < 0 ? int(count) : present))
        .data();
}

QByteArray FindRecord(quint32 total)
{
    return LeWriter().bytes(Id(kOwn)).u32(0).u32(total).bytes(Rooms(0, int(total))).data();
}

QByteArray Interested(quint32 kind)
{
    return LeWriter().u32(kind).bytes(Id(kOwn)).data();
}

QByteArray InterestedAnswer(quint32 claimed, int present)
{
    return LeWriter().bytes(Id(kOwn)).u32(0).u32(claimed).bytes(Rooms(0, present)).data();
}

QByteArray Entries52(int n, int seed)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += Pattern(52, seed + i);
    return b;
}

} // namespace

class TestQuilletRooms : public QObject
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
        const QByteArray create = LeWriter()
                                      .bytes(own)                                 // 0
                                      .bytes(Text(QStringLiteral("新房间"), 32))  // 12
                                      .bytes(Text(QStringLiteral("notice"), 256)) // 44
                                      .u8(0xFE)                                   // 300 value 1 = -2
                                      .u16(0xFFF0)                                // 301 value 2
                                      .u16(0x8000)                                // 303 value 3 = -32768
                                      .u32(0xDEADBEEFu)                           // 305 value 4
                                      .data();
        const QByteArray createServer = LeWriter()
                                            .bytes(own)
                                            .bytes(Text(QStringLiteral("新房间"), 32))
                                            .bytes(Text(QStringLiteral("notice"), 256))
                                            .i32(-2)          // 300 sign-extended
                                            .u32(0xFFF0)      // 304 widened
                                            .i32(-32768)      // 308 sign-extended
                                            .u32(0xDEADBEEFu) // 312
                                            .data();
        QTest::newRow("82 create room") << 82u << create << 82u << createServer;
        QTest::newRow("89 join: the numbers change places")
            << 89u << LeWriter().bytes(own).u32(8080).u32(1).data() << 89u
            << LeWriter().bytes(own).u32(1).u32(8080).data();
        const QByteArray find = own + Text(QStringLiteral("大厅"), 128);
        QTest::newRow("88 find rooms: 6 at the end")
            << 88u << find << 88u << LeWriter().bytes(find).u32(6).data();
        QTest::newRow("39 recommended rooms: the id only") << 39u << Interested(1) << 97u << own;
        const QByteArray managers = LeWriter().bytes(own).u32(8080).data();
        QTest::newRow("40 room managers") << 40u << managers << 134u << managers;
        const QByteArray card = LeWriter().bytes(own).bytes(Id(QStringLiteral("12345"))).u32(678).data();
        QTest::newRow("116 member card") << 116u << card << 131u << card;
        QTest::newRow("58 room levels: id up to its zero")
            << 58u << Text(QStringLiteral("100200"), 12) + "junk" << 160u << own;
        QTest::newRow("58 12-character id, no zero")
            << 58u << QByteArray("abcdefghijkl") << 160u << QByteArray("abcdefghijkl");
        QTest::newRow("58 id bytes after a zero are not sent")
            << 58u << QByteArray("abc\0defghijk", 12) << 160u << Text(QStringLiteral("abc"), 12);

        QTest::newRow("82 short") << 82u << create.left(308) << 82u << QByteArray();
        QTest::newRow("89 short") << 89u << own << 89u << QByteArray();
        QTest::newRow("88 short") << 88u << find.left(139) << 88u << QByteArray();
        QTest::newRow("39 short") << 39u << Interested(0).left(15) << 97u << QByteArray();
        QTest::newRow("40 short") << 40u << own << 134u << QByteArray();
        QTest::newRow("116 short") << 116u << card.left(27) << 131u << QByteArray();
    }
    void requests() { CheckRequest(*m_link); }

    void replies_data()
    {
        AddReplyColumns();
        const QByteArray own = Id(kOwn);

        const QByteArray created =
            LeWriter().bytes(own).u32(0).u32(8081).u32(1).u32(2).u32(3).u32(4).u32(5).data();
        QTest::newRow("4178 room created") << 4178u << created << 4178u << 24u << kOwn << created;
        QTest::newRow("4178 empty: result all ones")
            << 4178u << QByteArray() << 4178u << 24u << QString()
            << LeWriter().zeros(12).u32(0xFFFFFFFFu).zeros(24).data();
        QTest::newRow("4178 short") << 4178u << created.left(39) << 0u << 0u << QString() << QByteArray();

        const QByteArray t32 = Text(QStringLiteral("room name"), 32);
        const QByteArray t256 = Text(QStringLiteral("room notice"), 256);
        const QByteArray joined = LeWriter()
                                      .bytes(own)  // 0
                                      .u32(7)      // 12 result
                                      .u32(8080)   // 16 room number
                                      .u32(20)     // 20
                                      .u32(24)     // 24
                                      .bytes(t32)  // 28
                                      .bytes(t256) // 60
                                      .u32(316)
                                      .u32(320)
                                      .u32(324)
                                      .u32(328)
                                      .u32(332)
                                      .u32(336)
                                      .u32(340)
                                      .u32(344)
                                      .u32(348)
                                      .data();
        QCOMPARE(joined.size(), 352);
        const QByteArray joinRecord = LeWriter()
                                          .bytes(own)  // 0
                                          .u32(24)     // 12 from 24
                                          .u32(8080)   // 16
                                          .u32(20)     // 20
                                          .bytes(t32)  // 24 from 28
                                          .u32(320)    // 56
                                          .u32(324)    // 60
                                          .u32(328)    // 64
                                          .u32(332)    // 68
                                          .u32(336)    // 72
                                          .u32(316)    // 76
                                          .u32(7)      // 80 result
                                          .u32(340)    // 84
                                          .bytes(t256) // 88 from 60
                                          .u32(344)    // 344
                                          .u32(348)    // 348
                                          .data();
        QTest::newRow("4185 join answer") << 4185u << joined << 4185u << 8u << QString() << joinRecord;
        QTest::newRow("4185 empty: result all ones at 80")
            << 4185u << QByteArray() << 4185u << 8u << QString()
            << LeWriter().zeros(80).u32(0xFFFFFFFFu).zeros(268).data();
        QTest::newRow("4185 short") << 4185u << joined.left(351) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4184 no rooms: 20 bytes")
            << 4184u << FindPacket(0, 0, 0) << 4184u << 3u << kOwn << FindRecord(0);
        QTest::newRow("4184 empty") << 4184u << QByteArray() << 0u << 0u << QString() << QByteArray();

        // With the kind preset 0, recommended rooms go to the search window.
        QTest::newRow("4193 recommended rooms as 4135")
            << 4193u << InterestedAnswer(2, 2) << 4135u << 3u << kOwn << InterestedAnswer(2, 2);
        QTest::newRow("4193 claims 5, carries 1")
            << 4193u << InterestedAnswer(5, 1) << 4135u << 3u << kOwn << InterestedAnswer(1, 1);
        QTest::newRow("4193 empty") << 4193u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray managers =
            LeWriter().bytes(own).u32(0).u32(8080).u32(2).bytes(Entries52(2, 3)).data();
        QTest::newRow("4230 managers as 4136, keyed by the room number")
            << 4230u << managers << 4136u << 22u << QStringLiteral("8080") << managers;
        QTest::newRow("4230 claims 9, carries 2")
            << 4230u << LeWriter().bytes(own).u32(0).u32(8080).u32(9).bytes(Entries52(2, 3)).data() << 4136u
            << 22u << QStringLiteral("8080") << managers;
        QTest::newRow("4230 empty") << 4230u << QByteArray() << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4230 shorter than its head")
            << 4230u << managers.left(23) << 0u << 0u << QString() << QByteArray();

        const QByteArray card = LeWriter()
                                    .bytes(own)                              // 0
                                    .bytes(Id(QStringLiteral("12345")))      // 12 member
                                    .u32(24)                                 // 24
                                    .u32(678)                                // 28 room number
                                    .u32(32)                                 // 32
                                    .bytes(Text(QStringLiteral("nick"), 32)) // 36
                                    .u32(68)
                                    .u32(72)
                                    .u32(76)                               // 68..76
                                    .bytes(Text(QStringLiteral("a"), 128)) // 80
                                    .bytes(Text(QStringLiteral("b"), 128)) // 208
                                    .data();
        QCOMPARE(card.size(), 336);
        QTest::newRow("4227 member card as 4212: key member id then room")
            << 4227u << card << 4212u << 16u << QStringLiteral("12345678") << card;
        QTest::newRow("4227 short") << 4227u << card.left(335) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4227 empty") << 4227u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray levels = LeWriter().u32(0).bytes(own).u32(16).u32(3).bytes(Entries52(3, 40)).data();
        QTest::newRow("4256 room levels as 4154") << 4256u << levels << 4154u << 9u << QString() << levels;
        QTest::newRow("4256 claims 3, carries 2 and a half")
            << 4256u << levels.left(24 + 2 * 52 + 26) << 4154u << 9u << QString()
            << LeWriter().u32(0).bytes(own).u32(16).u32(2).bytes(Entries52(2, 40)).data();
        QTest::newRow("4256 empty") << 4256u << QByteArray() << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4228 mapped but without a handler")
            << 4228u << card << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4229 mapped but without a handler")
            << 4229u << card << 0u << 0u << QString() << QByteArray();
    }
    void replies() { CheckReply(*m_link); }

    // Packets written as "K/N" (or "K!P/N": claims K, carries P rooms);
    // "E" is an empty body and "R" a new find request. The rooms are numbered
    // on across packets, restarting at 0 after "R" and when the total
    // changes. The list delivered, if any, has N rooms in arrival order.
    void findRoomsAssembly_data()
    {
        QTest::addColumn<QString>("packets");
        QTest::addColumn<int>("deliveredTotal"); // -1: nothing delivered
        QTest::newRow("45 rooms as 20, 20 and 5") << "20/45,20/45,5/45" << 45;
        QTest::newRow("10 more when 40 of 45 have arrived") << "20/45,20/45,10/45" << -1;
        QTest::newRow("after a rejected packet the next answer starts clean")
            << "20/45,20/45,10/45,R,2/2" << 2;
        QTest::newRow("unfinished answer never delivered") << "20/45,20/45" << -1;
        QTest::newRow("a new request drops the unfinished answer") << "20/45,R,20/45,20/45,5/45" << 45;
        QTest::newRow("a packet for another total starts anew") << "20/45,3/3" << 3;
        QTest::newRow("an empty packet leaves the answer alone") << "20/45,E,20/45,5/45" << 45;
        QTest::newRow("count beyond the rooms carried drops the answer") << "20/45,20!10/45,5/45" << -1;
        QTest::newRow("an absurd total is refused") << "0/4294967295" << -1;
    }
    void findRoomsAssembly()
    {
        QFETCH(QString, packets);
        QFETCH(int, deliveredTotal);
        int next = 0;
        quint32 lastTotal = 0;
        for (const QString &p : packets.split(QLatin1Char(','))) {
            if (p == QLatin1String("E")) {
                m_link->HandleFrame(Payload(4184, QByteArray()));
                continue;
            }
            if (p == QLatin1String("R")) {
                QVERIFY(!m_link->Translate(Request(88, Id(kOwn) + Text(QStringLiteral("x"), 128))).isEmpty());
                next = 0;
                continue;
            }
            const QStringList parts = p.split(QRegularExpression(QStringLiteral("[/!]")));
            const quint32 count = parts.at(0).toUInt();
            const int present = parts.size() == 3 ? parts.at(1).toInt() : -1;
            const quint32 total = parts.last().toUInt();
            if (total != lastTotal)
                next = 0;
            lastTotal = total;
            m_link->HandleFrame(Payload(4184, FindPacket(total, next, count, present)));
            next += present < 0 ? int(count) : present;
        }
        if (deliveredTotal < 0) {
            QCOMPARE(Deliveries().size(), 0);
            return;
        }
        QCOMPARE(Deliveries().size(), 1);
        const Delivery &d = Deliveries().first();
        QCOMPARE(d.windowCode, 3u);
        QCOMPARE(d.key, kOwn);
        QCOMPARE(d.MsgId(), 4184u);
        QVERIFY(d.Record() == FindRecord(quint32(deliveredTotal)));
    }

    // The answer follows the kind of the last request 39, not of the one it answers.
    void recommendedRoomsRouting_data()
    {
        QTest::addColumn<QList<quint32>>("kinds");
        QTest::addColumn<unsigned>("windowCode");
        QTest::addColumn<QString>("key");
        QTest::newRow("kind 0: search window") << QList<quint32>{0} << 3u << kOwn;
        QTest::newRow("kind 1: notification receiver") << QList<quint32>{1} << 9u << QString();
        QTest::newRow("kind 1 then kind 0") << QList<quint32>{1, 0} << 3u << kOwn;
        QTest::newRow("kind 2: nothing delivered") << QList<quint32>{2} << 0u << QString();
    }
    void recommendedRoomsRouting()
    {
        QFETCH(QList<quint32>, kinds);
        QFETCH(unsigned, windowCode);
        QFETCH(QString, key);
        for (quint32 kind : kinds)
            QVERIFY(!m_link->Translate(Request(39, Interested(kind))).isEmpty());
        QCOMPARE(m_link->InterestedRoomType(), int(kinds.last()));
        for (int i = 0; i < kinds.size(); ++i)
            m_link->HandleFrame(Payload(4193, InterestedAnswer(1, 1)));
        if (windowCode == 0) {
            QCOMPARE(Deliveries().size(), 0);
            return;
        }
        QCOMPARE(Deliveries().size(), kinds.size());
        for (const Delivery &d : Deliveries()) {
            QCOMPARE(d.MsgId(), 4135u);
            QCOMPARE(d.windowCode, windowCode);
            QCOMPARE(d.key, key);
            QVERIFY(d.Record() == InterestedAnswer(1, 1));
        }
    }

private:
    QScopedPointer<TestLink> m_link;
};

QTEST_GUILESS_MAIN(TestQuilletRooms)
#include "tst_quillet_rooms.moc"
