// The online-friends list and the person searches of the login link:
// request bodies as the server reads them, answers as ZqClient receives
// them, and the assembly of the online-friends list from its packets.
// Every expected byte is written here field by field from the protocol tables.
#include "catalogtestkit.h"

using namespace catalogtest;

namespace {

const QString kOwn = QStringLiteral("100200");

// Online-friend entry i of a list: 60 bytes that tell its list position.
QByteArray Friend(int i)
{
    return LeWriter()
        .text(QStringLiteral("f%1").arg(i), 12)     // 0 account id
        .text(QStringLiteral("nick %1").arg(i), 32) // 12 nick name
        .u32(quint32(i))                            // 44 head picture
        .u32(0xA0000000u + quint32(i))              // 48
        .u32(quint32(i % 5))                        // 52 status
        .u32(0xB0000000u + quint32(i))              // 56
        .data();
}

QByteArray Friends(int first, int count)
{
    QByteArray b;
    for (int i = first; i < first + count; ++i)
        b += Friend(i);
    return b;
}

// One packet of the online-friends answer, carrying @p present entries
// although it may claim @p count.
QByteArray OnlinePacket(quint32 total, quint32 first, quint32 count, int present = -1, quint32 result = 0)
{
    return LeWriter()
        .bytes(Id(kOwn)) // 0 requester
        .u32(result)     // 12 result
        .u32(total)      // 16 N
        .u32(first)      // 20 first index
        .u32(count)      // 24 K
        .bytes(Friends(int(first), present < 0 ? int(count) : present))
        .data();
}

QByteArray OnlineRecord(quint32 total, quint32 result = 0)
{
    return LeWriter().bytes(Id(kOwn)).u32(result).u32(total).bytes(Friends(0, int(total))).data();
}

QByteArray Person(int i)
{
    return Pattern(204, 31 * i + 7);
}

QByteArray PersonList(quint32 claimed, int present, quint32 result = 0)
{
    LeWriter w;
    w.bytes(Id(kOwn)).u32(result).u32(claimed).u32(0x01020304u); // id, result, M, u32 at 20
    for (int i = 0; i < present; ++i)
        w.bytes(Person(i));
    return w.data();
}

QByteArray PersonRecord(quint32 count, quint32 result = 0)
{
    LeWriter w;
    w.u32(result).bytes(Id(kOwn)).u32(0x01020304u).u32(count); // result, id, u32 from 20, M
    for (int i = 0; i < int(count); ++i)
        w.bytes(Person(i));
    return w.data();
}

} // namespace

class TestQuilletFriends : public QObject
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
        QTest::newRow("5 online friends") << 5u << own << 5u << own;
        QTest::newRow("8 exact search")
            << 8u << own + Id(QStringLiteral("555666")) << 8u << own + Id(QStringLiteral("555666"));
        QTest::newRow("38 recommended persons") << 38u << own << 38u << own;

        // The search by conditions reorders its five numbers.
        const QByteArray text = QByteArray("abcdefghijklmnopqrstuvwxyz012345"); // 32 bytes, no zero
        const QByteArray vague = LeWriter()
                                     .bytes(own)
                                     .bytes(text)
                                     .u32(0x33) // 44 value 3
                                     .u32(0x44) // 48 value 4
                                     .u32(0x55) // 52 value 5
                                     .u32(0x11) // 56 value 1
                                     .u32(0x22) // 60 value 2
                                     .data();
        const QByteArray vagueServer = LeWriter()
                                           .bytes(own)
                                           .bytes(text)
                                           .u32(0x11) // 44 from client 56
                                           .u32(0x22) // 48 from client 60
                                           .u32(0x55) // 52 from client 52
                                           .u32(0x33) // 56 from client 44
                                           .u32(0x44) // 60 from client 48
                                           .data();
        QTest::newRow("12 search by conditions, 32-byte text") << 12u << vague << 12u << vagueServer;

        QTest::newRow("5 short of its id") << 5u << own.left(11) << 5u << QByteArray();
        QTest::newRow("8 short") << 8u << own + QByteArray(11, 'x') << 8u << QByteArray();
        QTest::newRow("12 short") << 12u << vague.left(63) << 12u << QByteArray();
        QTest::newRow("38 short") << 38u << QByteArray() << 38u << QByteArray();
    }
    void requests() { CheckRequest(*m_link); }

    void replies_data()
    {
        AddReplyColumns();
        const QByteArray own = Id(kOwn);
        const QByteArray nick = LeWriter().text(QStringLiteral("小明"), 32).data();
        const QByteArray sig = LeWriter().text(QStringLiteral("signature"), 128).data();
        const QByteArray exact = LeWriter()
                                     .bytes(own)                                // 0 requester
                                     .bytes(Id(QStringLiteral("abcdefghijkl"))) // 12 found
                                     .u16(3)                                    // 24 result
                                     .u16(0xBEEF)                               // 26 not read
                                     .u8(7)                                     // 28
                                     .u32(123456)                               // 29 user number
                                     .u32(0x01020304u)                          // 33
                                     .u16(0x0A0B)                               // 37 head picture
                                     .u16(0xCCCC)                               // 39 not read
                                     .u8(9)                                     // 41
                                     .bytes(QByteArray(3, '\xDD'))              // 42 not read
                                     .u8(4)                                     // 45
                                     .bytes(QByteArray(3, '\xEE'))              // 46 not read
                                     .bytes(nick)                               // 49
                                     .bytes(sig)                                // 81
                                     .data();
        QCOMPARE(exact.size(), 209);
        const QByteArray exactRecord = LeWriter()
                                           .bytes(own)                                // 0
                                           .u16(3)                                    // 12 result
                                           .bytes(Id(QStringLiteral("abcdefghijkl"))) // 14
                                           .u8(7)                                     // 26
                                           .u32(123456)                               // 27
                                           .u32(0x01020304u)                          // 31
                                           .u16(0x0A0B)                               // 35
                                           .u8(9)                                     // 37
                                           .u8(4)                                     // 38
                                           .bytes(nick)                               // 39
                                           .bytes(sig)                                // 71
                                           .data();
        QTest::newRow("4104 exact search") << 4104u << exact << 4104u << 3u << kOwn << exactRecord;
        const QByteArray preset =
            LeWriter().zeros(12).u16(0xFFFF).zeros(12).u8(1).zeros(4 + 4 + 2 + 1 + 1 + 32 + 128).data();
        QTest::newRow("4104 empty: the preset record, empty key")
            << 4104u << QByteArray() << 4104u << 3u << QString() << preset;
        QTest::newRow("4104 one byte short")
            << 4104u << exact.left(208) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4108 two persons")
            << 4108u << PersonList(2, 2) << 4108u << 3u << kOwn << PersonRecord(2);
        QTest::newRow("4134 recommended, same layout")
            << 4134u << PersonList(1, 1, 9) << 4134u << 3u << kOwn << PersonRecord(1, 9);
        QTest::newRow("4108 none") << 4108u << PersonList(0, 0) << 4108u << 3u << kOwn << PersonRecord(0);
        QTest::newRow("4108 claims 3, carries 2: cut to 2")
            << 4108u << PersonList(3, 2) << 4108u << 3u << kOwn << PersonRecord(2);
        QTest::newRow("4108 claims 2^32-1, carries 1")
            << 4108u << PersonList(0xFFFFFFFFu, 1) << 4108u << 3u << kOwn << PersonRecord(1);
        QTest::newRow("4108 half an entry is not an entry")
            << 4108u << PersonList(2, 1) + Person(1).left(100) << 4108u << 3u << kOwn << PersonRecord(1);
        QTest::newRow("4108 empty") << 4108u << QByteArray() << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4108 shorter than its head")
            << 4108u << PersonList(0, 0).left(23) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4101 empty list in one packet: 20 bytes")
            << 4101u << OnlinePacket(0, 0, 0) << 4101u << 9u << QString() << OnlineRecord(0);
        QTest::newRow("4101 three friends in one packet")
            << 4101u << OnlinePacket(3, 0, 3, -1, 2) << 4101u << 9u << QString() << OnlineRecord(3, 2);
        QTest::newRow("4101 empty body") << 4101u << QByteArray() << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4101 shorter than its head")
            << 4101u << OnlinePacket(0, 0, 0).left(27) << 0u << 0u << QString() << QByteArray();
    }
    void replies() { CheckReply(*m_link); }

    // A list of 250 in three packets arrives once, after the third, in list order.
    void onlineListOfThreePackets()
    {
        m_link->HandleFrame(Payload(4101, OnlinePacket(250, 0, 100)));
        m_link->HandleFrame(Payload(4101, OnlinePacket(250, 100, 100)));
        QVERIFY(Deliveries().isEmpty());
        QVERIFY(m_link->IsAssemblingOnlineFriends());
        m_link->HandleFrame(Payload(4101, OnlinePacket(250, 200, 50)));
        QCOMPARE(Deliveries().size(), 1);
        QCOMPARE(Deliveries().first().windowCode, 9u);
        QCOMPARE(Deliveries().first().MsgId(), 4101u);
        QCOMPARE(Deliveries().first().Record().size(), 20 + 250 * 60);
        QVERIFY(Deliveries().first().Record() == OnlineRecord(250));
        QVERIFY(!m_link->IsAssemblingOnlineFriends());
    }

    // Packets written as "first+K/N"; "first+K!P/N" carries only P entries;
    // "E" is an empty body. The list that is delivered, if any, has N entries.
    void onlineListAssembly_data()
    {
        QTest::addColumn<QString>("packets");
        QTest::addColumn<int>("deliveredTotal"); // -1: nothing delivered
        QTest::newRow("continuation without a started list") << "100+100/250,200+50/250" << -1;
        QTest::newRow("packet past the total") << "0+100/250,200+100/250" << -1;
        QTest::newRow("packet past the total, then a fresh list") << "0+100/250,200+100/250,0+2/2" << 2;
        QTest::newRow("total differs from the started list") << "0+100/250,100+100/300,200+50/250" << -1;
        QTest::newRow("a first packet discards an unfinished list") << "0+100/250,0+1/1" << 1;
        QTest::newRow("unfinished list never delivered") << "0+100/250,100+100/250" << -1;
        QTest::newRow("count larger than the entries carried") << "0+100!50/250,100+100/250,200+50/250" << -1;
        QTest::newRow("an empty packet leaves the list alone") << "0+100/250,E,100+100/250,200+50/250" << 250;
        QTest::newRow("an absurd total is refused") << "0+0/4294967295" << -1;
        QTest::newRow("index and count that wrap around") << "0+1/2,4294967295+2/2" << -1;
    }
    void onlineListAssembly()
    {
        QFETCH(QString, packets);
        QFETCH(int, deliveredTotal);
        for (const QString &p : packets.split(QLatin1Char(','))) {
            if (p == QLatin1String("E")) {
                m_link->HandleFrame(Payload(4101, QByteArray()));
                continue;
            }
            const QStringList parts = p.split(QRegularExpression(QStringLiteral("[+/!]")));
            const quint32 first = parts.at(0).toUInt();
            const quint32 count = parts.at(1).toUInt();
            const int present = parts.size() == 4 ? parts.at(2).toInt() : -1;
            const quint32 total = parts.last().toUInt();
            m_link->HandleFrame(Payload(4101, OnlinePacket(total, first, count, present)));
        }
        if (deliveredTotal < 0) {
            QCOMPARE(Deliveries().size(), 0);
            return;
        }
        QCOMPARE(Deliveries().size(), 1);
        QVERIFY(Deliveries().first().Record() == OnlineRecord(quint32(deliveredTotal)));
    }

private:
    QScopedPointer<TestLink> m_link;
};

QTEST_GUILESS_MAIN(TestQuilletFriends)
#include "tst_quillet_friends.moc"
