// User information, settings and web addresses of the login link: the
// profile messages with their reordered fields, the settings, screening and
// web-address lists, and the answers that ZqClient is not told about.
// Every expected byte is written here field by field from the protocol tables.
#include "catalogtestkit.h"

using namespace catalogtest;

namespace {

const QString kOwn = QStringLiteral("100200");

QByteArray Text(const QString &s, int width)
{
    return LeWriter().text(s, width).data();
}

// The profile's fields, each with its own content.
struct Profile
{
    quint32 u1 = 0x11111111u, u2 = 0x22222222u, u3 = 0x33333333u, u4 = 0x44444444u, u5 = 0x55555555u;
    QByteArray t1 = Text(QStringLiteral("nick name"), 32);
    QByteArray t2 = Text(QStringLiteral("真实姓名"), 32);
    QByteArray t3 = Text(QStringLiteral("1990-01-01"), 20);
    QByteArray t4 = QByteArray("123456789012"); // 12 bytes, no zero
    QByteArray t5 = Text(QStringLiteral("phone 5551234"), 22);
    QByteArray t6 = Text(QStringLiteral("address"), 128);
    QByteArray t7 = Text(QStringLiteral("signature"), 128);

    // The 394-byte block in its own field order.
    QByteArray Block() const
    {
        return LeWriter()
            .u32(u1)
            .u32(u2)
            .u32(u3)
            .u32(u4)
            .u32(u5)
            .bytes(t1)
            .bytes(t2)
            .bytes(t3)
            .bytes(t4)
            .bytes(t5)
            .bytes(t6)
            .bytes(t7)
            .data();
    }
};

QByteArray List(quint32 claimed, int present, int entrySize, int seed, bool withValue16)
{
    LeWriter w;
    w.bytes(Id(kOwn)).u32(0);
    if (withValue16)
        w.u32(0x10101010u);
    w.u32(claimed);
    for (int i = 0; i < present; ++i)
        w.bytes(Pattern(entrySize, seed + i));
    return w.data();
}

} // namespace

class TestQuilletUserInfo : public QObject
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
        const Profile p;
        QCOMPARE(p.Block().size(), 394);

        const QByteArray asked = own + Id(QStringLiteral("777888"));
        QTest::newRow("11 personal information") << 11u << asked << 11u << asked;
        const QByteArray modServer = LeWriter()
                                         .bytes(own)  // 0
                                         .bytes(p.t1) // 12
                                         .bytes(p.t2) // 44
                                         .u32(p.u3)   // 76
                                         .bytes(p.t7) // 80
                                         .bytes(p.t3) // 208
                                         .u32(p.u2)   // 228
                                         .u32(p.u1)   // 232
                                         .bytes(p.t6) // 236
                                         .bytes(p.t4) // 364 T4 and T5 as in the block
                                         .bytes(p.t5)
                                         .u32(p.u4) // 398
                                         .u32(p.u5) // 402
                                         .data();
        QTest::newRow("18 change own information: server order")
            << 18u << own + p.Block() << 18u << modServer;
        const QByteArray headPic = LeWriter().bytes(own).u32(42).data();
        QTest::newRow("10 head picture") << 10u << headPic << 10u << headPic;
        const QByteArray signature = own + Text(QStringLiteral("我的签名"), 128);
        QTest::newRow("49 signature") << 49u << signature << 49u << signature;
        QTest::newRow("55 get settings") << 55u << own << 39u << own;
        const QByteArray save = LeWriter().bytes(own).u32(0x0000BEEFu).data();
        QTest::newRow("56 save settings") << 56u << save << 40u << save;
        const QByteArray screen = LeWriter().bytes(own).u32(1).bytes(Id(QStringLiteral("999"))).data();
        QTest::newRow("57 screen a user") << 57u << screen << 41u << screen;
        QTest::newRow("41 screened users, 12-character id")
            << 41u << QByteArray("abcdefghijkl") << 42u << QByteArray("abcdefghijkl");
        QTest::newRow("42 web addresses") << 42u << Text(kOwn, 12) << 43u << own;
        QTest::newRow("42 short id is zero-padded")
            << 42u << QByteArray("12") << 43u << Text(QStringLiteral("12"), 12);

        QTest::newRow("11 short") << 11u << asked.left(23) << 11u << QByteArray();
        QTest::newRow("18 short") << 18u << (own + p.Block()).left(405) << 18u << QByteArray();
        QTest::newRow("10 short") << 10u << own << 10u << QByteArray();
        QTest::newRow("49 short") << 49u << signature.left(139) << 49u << QByteArray();
        QTest::newRow("55 short") << 55u << own.left(11) << 39u << QByteArray();
        QTest::newRow("56 short") << 56u << save.left(15) << 40u << QByteArray();
        QTest::newRow("57 short") << 57u << screen.left(27) << 41u << QByteArray();
    }
    void requests() { CheckRequest(*m_link); }

    void replies_data()
    {
        AddReplyColumns();
        const QByteArray own = Id(kOwn);
        const Profile p;
        const QByteArray info = LeWriter()
                                    .bytes(own)                          // 0 requester
                                    .bytes(Id(QStringLiteral("777888"))) // 12 user described
                                    .u32(0)                              // 24 result
                                    .bytes(p.t1)                         // 28
                                    .bytes(p.t2)                         // 60
                                    .bytes(p.t7)                         // 92
                                    .u32(p.u3)                           // 220
                                    .u32(p.u2)                           // 224
                                    .u32(p.u1)                           // 228
                                    .bytes(p.t3)                         // 232
                                    .bytes(p.t6)                         // 252
                                    .bytes(p.t4)                         // 380
                                    .bytes(p.t5)
                                    .u32(p.u4) // 414
                                    .u32(p.u5) // 418
                                    .data();
        QCOMPARE(info.size(), 422);
        const QByteArray infoRecord =
            LeWriter().bytes(own).u32(0).bytes(Id(QStringLiteral("777888"))).bytes(p.Block()).data();
        QTest::newRow("4107 personal information, keyed by the user described")
            << 4107u << info << 4107u << 16u << QStringLiteral("777888") << infoRecord;
        QTest::newRow("4107 empty: zero record, empty key")
            << 4107u << QByteArray() << 4107u << 16u << QString() << QByteArray(422, '\0');
        QTest::newRow("4107 short") << 4107u << info.left(421) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4135 settings as 4151")
            << 4135u << List(2, 2, 52, 1, true) << 4151u << 2u << kOwn << List(2, 2, 52, 1, true);
        QTest::newRow("4135 no settings: 24 bytes")
            << 4135u << List(0, 0, 52, 1, true) << 4151u << 2u << kOwn << List(0, 0, 52, 1, true);
        QTest::newRow("4135 claims 4, carries 1")
            << 4135u << List(4, 1, 52, 1, true) << 4151u << 2u << kOwn << List(1, 1, 52, 1, true);
        QTest::newRow("4135 empty") << 4135u << QByteArray() << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4138 screened users as 4137")
            << 4138u << List(3, 3, 52, 9, false) << 4137u << 17u << kOwn << List(3, 3, 52, 9, false);
        QTest::newRow("4138 claims 2^32-1, carries 1") << 4138u << List(0xFFFFFFFFu, 1, 52, 9, false) << 4137u
                                                       << 17u << kOwn << List(1, 1, 52, 9, false);
        QTest::newRow("4138 empty") << 4138u << QByteArray() << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4138 shorter than its head")
            << 4138u << List(0, 0, 52, 9, false).left(19) << 0u << 0u << QString() << QByteArray();

        QTest::newRow("4139 web addresses as 4138")
            << 4139u << List(2, 2, 260, 5, false) << 4138u << 9u << QString() << List(2, 2, 260, 5, false);
        QTest::newRow("4139 claims 2, carries 1")
            << 4139u << List(2, 1, 260, 5, false) << 4138u << 9u << QString() << List(1, 1, 260, 5, false);
        QTest::newRow("4139 empty") << 4139u << QByteArray() << 0u << 0u << QString() << QByteArray();

        const QByteArray normal = LeWriter().bytes(own).u16(0).data();
        QTest::newRow("4106 head picture changed: not delivered")
            << 4106u << normal << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4114 information changed: not delivered")
            << 4114u << normal << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4136 settings saved: not delivered")
            << 4136u << normal << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4137 user screened: not delivered")
            << 4137u << normal << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4137 short: not delivered")
            << 4137u << normal.left(3) << 0u << 0u << QString() << QByteArray();
        QTest::newRow("4145 signature set: dropped")
            << 4145u << normal << 0u << 0u << QString() << QByteArray();
    }
    void replies() { CheckReply(*m_link); }

private:
    QScopedPointer<TestLink> m_link;
};

QTEST_GUILESS_MAIN(TestQuilletUserInfo)
#include "tst_quillet_userinfo.moc"
