// The message catalogue of the login link against the login and IM peer on
// loopback: lists that arrive in packets, a stale find-rooms answer, a
// request of each kind answered, pushes and relays between two users, and
// commands the link does not map.
#include "quillet.h"

#include "clientrequest.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lewriter.h"

#include <QtTest>

#include <memory>

namespace {

struct Delivery
{
    unsigned windowCode;
    QString key;
    QByteArray bytes;

    quint32 MsgId() const { return LeReader(bytes, 7).u32(); }
    QByteArray Record() const { return bytes.mid(28); }
};

struct Recorder
{
    QList<Delivery> deliveries;

    QList<Delivery> WithId(quint32 id) const
    {
        QList<Delivery> out;
        for (const Delivery &d : deliveries) {
            if (d.MsgId() == id)
                out.append(d);
        }
        return out;
    }
};

void Record(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    reinterpret_cast<Recorder *>(context)->deliveries.append({windowCode, key, message});
}

QByteArray Id(const QString &id)
{
    return LeWriter().text(id, 12).data();
}

QByteArray Text(const QString &s, int width)
{
    return LeWriter().text(s, width).data();
}

// A client request: the shared 28-byte head, the body and the framer's trailing zero.
QByteArray Request(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0)
{
    return ClientRequest(msgId, body, encryptFlag) + QByteArray(1, '\0');
}

struct Link
{
    Recorder recorder;
    std::unique_ptr<Quillet> quillet;
    QString id;

    void Send(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0)
    {
        QVERIFY(quillet->IEntryObjMsgHandler(Request(msgId, body, encryptFlag)));
    }
    // A request the peer answers with an empty online list (4101): once it
    // is delivered, everything the peer sent before it has been handled.
    bool Sync(ImLoginPeer &peer)
    {
        peer.SetOnlineFriends(0, 100);
        const int before = recorder.WithId(4101).size();
        quillet->IEntryObjMsgHandler(Request(5, Id(id)));
        return QTest::qWaitFor([&] { return recorder.WithId(4101).size() > before; }, 5000);
    }
};

std::unique_ptr<Link> LoggedInLink(ImLoginPeer &peer, const QString &id)
{
    auto link = std::make_unique<Link>();
    link->id = id;
    link->quillet = std::make_unique<Quillet>();
    link->quillet->SetConnectRetryMs(20);
    link->quillet->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), peer.Port());
    IMChatSch *context = reinterpret_cast<IMChatSch *>(&link->recorder);
    link->quillet->ISetParentObj(context);
    link->quillet->SetCallBack(context, &Record);
    link->quillet->ISetLoginUserId(id);
    link->quillet->ConnectTcp();
    const int logins = peer.Logins().size();
    if (!QTest::qWaitFor([&] { return !link->recorder.WithId(4103).isEmpty(); }, 5000))
        return nullptr;
    link->quillet->IEntryObjMsgHandler(Request(2, LeWriter().text(id, 128).i32(1).data()));
    if (!QTest::qWaitFor(
            [&] { return peer.Logins().size() > logins && !link->recorder.WithId(4354).isEmpty(); }, 5000))
        return nullptr;
    return link;
}

QByteArray FindRoomsBody(const QString &id)
{
    return Id(id) + Text(QStringLiteral("大厅"), 128);
}

} // namespace

class TestQuilletCatalogLink : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_peer.reset(new ImLoginPeer);
        QVERIFY(m_peer->Listen());
        // Two blocked users for the list (42) and the settings (55) the catalogue cases ask for.
        m_peer->SetBlockedUsers(QStringLiteral("100200"),
                                {{QStringLiteral("777"), QStringLiteral("a"), 1, 0},
                                 {QStringLiteral("778"), QStringLiteral("b"), 2, 1}});
    }
    void cleanup() { m_peer.reset(); }

    void listsInPackets_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain answers") << false;
        QTest::newRow("encrypted answers") << true;
    }
    void listsInPackets()
    {
        QFETCH(bool, encrypted);
        auto link = LoggedInLink(*m_peer, QStringLiteral("100200"));
        QVERIFY(link);
        m_peer->SetEncryptAnswers(encrypted);
        m_peer->SetOnlineFriends(250, 100);
        m_peer->SetFoundRooms(45, 20);
        link->Send(5, Id(link->id));
        link->Send(88, FindRoomsBody(link->id));
        QTRY_COMPARE(link->recorder.WithId(4184).size(), 1);
        QTRY_COMPARE(link->recorder.WithId(4101).size(), 1);
        QCOMPARE(m_peer->MessagesWithCommand(5).size(), 1);

        const Delivery friends = link->recorder.WithId(4101).first();
        QCOMPARE(friends.windowCode, 9u);
        QCOMPARE(friends.key, QString());
        LeReader f(friends.Record());
        QCOMPARE(f.bytes(12), Id(link->id));
        QCOMPARE(f.u32(), 0u);
        QCOMPARE(f.u32(), 250u);
        for (int i = 0; i < 250; ++i)
            QCOMPARE(f.bytes(60), ImLoginPeer::OnlineFriendEntry(i));
        QCOMPARE(f.remaining(), 0);

        const Delivery rooms = link->recorder.WithId(4184).first();
        QCOMPARE(rooms.windowCode, 3u);
        QCOMPARE(rooms.key, link->id);
        LeReader r(rooms.Record());
        QCOMPARE(r.bytes(12), Id(link->id));
        QCOMPARE(r.u32(), 0u);
        QCOMPARE(r.u32(), 45u);
        for (int i = 0; i < 45; ++i)
            QCOMPARE(r.bytes(384), ImLoginPeer::RoomEntry(i));
        QCOMPARE(r.remaining(), 0);
    }

    // The answer to the first search stops short; the second search must not
    // take those packets for the start of its own answer.
    void staleFoundRoomsAreNotMixedIn()
    {
        auto link = LoggedInLink(*m_peer, QStringLiteral("100200"));
        QVERIFY(link);
        m_peer->SetFoundRooms(45, 20);
        m_peer->SetNextFoundRoomsStale(true);
        link->Send(88, FindRoomsBody(link->id));
        QVERIFY(link->Sync(*m_peer));
        QVERIFY(link->recorder.WithId(4184).isEmpty());
        QVERIFY(link->quillet->IsAssemblingFoundRooms());

        m_peer->SetFoundRooms(45, 20);
        link->Send(88, FindRoomsBody(link->id));
        QTRY_COMPARE(link->recorder.WithId(4184).size(), 1);
        QVERIFY(link->Sync(*m_peer));
        QCOMPARE(link->recorder.WithId(4184).size(), 1);
        LeReader r(link->recorder.WithId(4184).first().Record(), 16);
        QCOMPARE(r.u32(), 45u);
        for (int i = 0; i < 45; ++i)
            QCOMPARE(r.bytes(384), ImLoginPeer::RoomEntry(i));
    }

    // One request of each kind; the answer's id, window, key and length.
    void answered_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<quint32>("deliveredId"); // 0: nothing reaches ZqClient
        QTest::addColumn<unsigned>("windowCode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("recordSize");

        const QString own = QStringLiteral("100200");
        const QByteArray id = Id(own);
        QTest::newRow("8 exact search") << 8u << id + Id(QStringLiteral("777")) << 4104u << 3u << own << 199;
        QTest::newRow("12 search by conditions")
            << 12u
            << LeWriter().bytes(id).text(QStringLiteral("x"), 32).u32(0).u32(45).u32(0).u32(0).u32(0).data()
            << 4108u << 3u << own << 24 + 2 * 204;
        QTest::newRow("38 recommended persons") << 38u << id << 4134u << 3u << own << 24 + 204;
        QTest::newRow("9 add friend") << 9u
                                      << LeWriter()
                                             .bytes(id)
                                             .bytes(Id(QStringLiteral("777")))
                                             .text(QString(), 32)
                                             .u8(1)
                                             .u8(2)
                                             .u16(3)
                                             .u8(4)
                                             .text(QStringLiteral("hi"), 128)
                                             .data()
                                      << 4105u << 4u << own << 28;
        const QByteArray edit = LeWriter()
                                    .bytes(id)
                                    .bytes(Id(QStringLiteral("777")))
                                    .u16(1)
                                    .u16(2)
                                    .text(QStringLiteral("alias"), 32)
                                    .u8(0)
                                    .data();
        QTest::newRow("19 alias") << 19u << edit << 4115u << 5u << own << 14;
        QTest::newRow("20 move friend") << 20u << edit << 4116u << 5u << own << 14;
        QTest::newRow("25 rename group")
            << 25u << LeWriter().bytes(id).u16(3).text(QStringLiteral("g"), 20).data() << 4122u << 5u << own
            << 16;
        QTest::newRow("82 create room") << 82u
                                        << LeWriter()
                                               .bytes(id)
                                               .text(QStringLiteral("r"), 32)
                                               .text(QString(), 256)
                                               .u8(1)
                                               .u16(2)
                                               .u16(3)
                                               .u32(4)
                                               .data()
                                        << 4178u << 24u << own << 40;
        QTest::newRow("89 join room")
            << 89u << LeWriter().bytes(id).u32(8080).u32(1).data() << 4185u << 8u << QString() << 352;
        QTest::newRow("39 recommended rooms, kind 1")
            << 39u << LeWriter().u32(1).bytes(id).data() << 4135u << 9u << QString() << 20 + 2 * 384;
        QTest::newRow("40 room managers") << 40u << LeWriter().bytes(id).u32(8080).data() << 4136u << 22u
                                          << QStringLiteral("8080") << 24 + 2 * 52;
        QTest::newRow("116 member card")
            << 116u << LeWriter().bytes(id).bytes(Id(QStringLiteral("12345"))).u32(678).data() << 4212u << 16u
            << QStringLiteral("12345678") << 336;
        QTest::newRow("58 room levels") << 58u << id << 4154u << 9u << QString() << 24 + 5 * 52;
        QTest::newRow("11 personal information")
            << 11u << id + Id(QStringLiteral("777")) << 4107u << 16u << QStringLiteral("777") << 422;
        // The settings answer lists the account's two blocked users.
        QTest::newRow("55 system settings") << 55u << id << 4151u << 2u << own << 24 + 2 * 52;
        QTest::newRow("41 screened users") << 41u << id << 4137u << 17u << own << 20 + 2 * 52;
        QTest::newRow("42 web addresses") << 42u << id << 4138u << 9u << QString() << 20 + 2 * 260;
        QTest::newRow("7 own status: answer dropped")
            << 7u << id + QByteArray("\x03\x01", 2) << 0u << 0u << QString() << 0;
        QTest::newRow("18 own information: not delivered")
            << 18u << id + QByteArray(394, '\0') << 0u << 0u << QString() << 0;
        QTest::newRow("10 head picture: not delivered")
            << 10u << LeWriter().bytes(id).u32(3).data() << 0u << 0u << QString() << 0;
        QTest::newRow("49 signature: dropped")
            << 49u << id + Text(QStringLiteral("s"), 128) << 0u << 0u << QString() << 0;
        QTest::newRow("56 save settings: not delivered")
            << 56u << LeWriter().bytes(id).u32(1).data() << 0u << 0u << QString() << 0;
        QTest::newRow("57 screen a user: not delivered")
            << 57u << LeWriter().bytes(id).u32(1).bytes(Id(QStringLiteral("777"))).data() << 0u << 0u
            << QString() << 0;
        QTest::newRow("17 delete friend: no answer")
            << 17u << id + Id(QStringLiteral("777")) + QByteArray(1, '\1') << 0u << 0u << QString() << 0;
    }
    void answered()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(quint32, deliveredId);
        QFETCH(unsigned, windowCode);
        QFETCH(QString, key);
        QFETCH(int, recordSize);
        auto link = LoggedInLink(*m_peer, QStringLiteral("100200"));
        QVERIFY(link);
        const int before = link->recorder.deliveries.size();
        link->Send(msgId, body, 1); // encrypted on the way out; the peer decrypts
        QVERIFY(link->Sync(*m_peer));
        const QList<Delivery> got = link->recorder.deliveries.mid(before);
        QCOMPARE(got.last().MsgId(), 4101u); // the sync answer comes last
        if (deliveredId == 0) {
            QCOMPARE(got.size(), 1);
            return;
        }
        QCOMPARE(got.size(), 2);
        const Delivery &d = got.first();
        QCOMPARE(d.MsgId(), deliveredId);
        QCOMPARE(d.windowCode, windowCode);
        QCOMPARE(d.key, key);
        QCOMPARE(d.Record().size(), recordSize);
    }

    void relaysAndPushes()
    {
        const QString a = QStringLiteral("10001");
        const QString b = QStringLiteral("abcdefghijkl");
        auto alice = LoggedInLink(*m_peer, a);
        QVERIFY(alice);
        auto bob = LoggedInLink(*m_peer, b);
        QVERIFY(bob);

        // Shake: the client record has the receiver first, on both sides.
        alice->Send(48, Id(b) + Id(a) + Text(QStringLiteral("shake!"), 20) + QByteArray(4, '\0'));
        QTRY_COMPARE(bob->recorder.WithId(48).size(), 1);
        const Delivery shake = bob->recorder.WithId(48).first();
        QCOMPARE(shake.key, b);
        QCOMPARE(shake.Record(), Id(b) + Id(a) + Text(QStringLiteral("shake!"), 20) + QByteArray(4, '\0'));

        // A friend request travels as a common notice with child id 16.
        const QByteArray payload = LeWriter()
                                       .u32(1)
                                       .u32(2)
                                       .bytes(Id(a))
                                       .text(QStringLiteral("Alice"), 32)
                                       .text(QString(), 32)
                                       .text(QStringLiteral("add me"), 900)
                                       .zeros(39)
                                       .data();
        alice->Send(21, Id(a) + Id(b) + Text(QStringLiteral("2026-12-13 20:00:00"), 20) +
                            LeWriter().u32(16).data() + payload);
        QTRY_COMPARE(bob->recorder.WithId(21).size(), 1);
        const QByteArray notice = bob->recorder.WithId(21).first().Record();
        QCOMPARE(notice.size(), 1071);
        QCOMPARE(notice.left(24), Id(a) + Id(b));
        QCOMPARE(LeReader(notice, 44).u32(), 16u);
        QCOMPARE(notice.mid(48, 980), payload.left(980));
        QCOMPARE(notice.mid(48 + 980), QByteArray(1023 - 980, '\0'));

        // A room notice to Bob arrives with Alice as its only member.
        alice->Send(114, LeWriter()
                             .bytes(Id(a))
                             .u32(8080)
                             .text(QStringLiteral("大厅"), 32)
                             .u32(3)
                             .u32(0)
                             .text(QStringLiteral("come"), 128)
                             .u32(9)
                             .u32(1)
                             .bytes(Id(b))
                             .data());
        QTRY_COMPARE(bob->recorder.WithId(114).size(), 1);
        const QByteArray room = bob->recorder.WithId(114).first().Record();
        QCOMPARE(room.size(), 204);
        QCOMPARE(LeReader(room, 12).u32(), 8080u);
        QCOMPARE(LeReader(room, 188).u32(), 1u);
        QCOMPARE(room.mid(192), Id(a));

        // Add friend: Alice gets the answer, Bob the check; Bob's answer reaches Alice.
        alice->Send(9, LeWriter()
                           .bytes(Id(a))
                           .bytes(Id(b))
                           .text(QStringLiteral("Alice"), 32)
                           .u8(1)
                           .u8(2)
                           .u16(3)
                           .u8(4)
                           .text(QStringLiteral("hi"), 128)
                           .data());
        QTRY_COMPARE(alice->recorder.WithId(4105).size(), 1);
        QTRY_COMPARE(bob->recorder.WithId(16).size(), 1);
        const Delivery check = bob->recorder.WithId(16).first();
        QCOMPARE(check.windowCode, 8u);
        QCOMPARE(check.key, b);
        QCOMPARE(LeReader(check.Record(), 56).u32(), 3u); // the group id, widened
        bob->Send(4112, Id(b) + Id(a) + Text(QStringLiteral("ok"), 32) + LeWriter().u32(1).data());
        QTRY_COMPARE(alice->recorder.WithId(4112).size(), 1);
        const Delivery answer = alice->recorder.WithId(4112).first();
        QCOMPARE(answer.Record().left(24), Id(a) + Id(b));
        QCOMPARE(answer.key, b);

        // Pushes from the server.
        m_peer->PushRelogin(-1, b.toUtf8(), 1);
        m_peer->PushBrimleNotice(-1, 2, 777);
        QTRY_COMPARE(bob->recorder.WithId(4155).size(), 1);
        QCOMPARE(bob->recorder.WithId(13).size(), 1);
        QCOMPARE(bob->recorder.WithId(13).first().windowCode, 9u);
        QCOMPARE(LeReader(bob->recorder.WithId(4155).first().Record(), 4).u32(), 777u);
    }

    void unmappedCommandsAreDropped()
    {
        auto link = LoggedInLink(*m_peer, QStringLiteral("100200"));
        QVERIFY(link);
        const int before = link->recorder.deliveries.size();
        const QByteArray body = QByteArray(64, '\x5A');
        for (quint32 command : {4228u, 4229u, 4118u, 9999u, 0u, 4103u, 4145u})
            m_peer->SendAnswer(-1, command, body);
        m_peer->PushFriendCheck(-1, "777", "100200");
        QTRY_COMPARE(link->recorder.WithId(16).size(), 1);
        QCOMPARE(link->recorder.deliveries.size(), before + 1);
    }

private:
    QScopedPointer<ImLoginPeer> m_peer;
};

QTEST_GUILESS_MAIN(TestQuilletCatalogLink)
#include "tst_quillet_cataloglink.moc"
