// Friend requests and friend edits of the login link: request bodies as the
// server reads them and answers and notices as ZqClient receives them.
// Every expected byte is written here field by field from the protocol tables.
#include "catalogtestkit.h"

using namespace catalogtest;

namespace {

const QString kOwn = QStringLiteral("100200");
const QString kPeer = QStringLiteral("abcdefghijkl"); // a full 12-byte id

QByteArray Text(const QString &s, int width)
{
    return LeWriter().text(s, width).data();
}

// The add-friend layout of the server, used by request 9 and push 16.
QByteArray ServerAddFriend(quint32 group, quint32 v1, quint32 v2, quint32 v3)
{
    return LeWriter()
        .bytes(Id(kOwn))                                   // 0 requester
        .bytes(Id(kPeer))                                  // 12 account asked
        .bytes(Text(QStringLiteral("我是小明"), 32))       // 24 name
        .u32(group)                                        // 56 group id
        .u32(v1)                                           // 60 value 1
        .u32(v2)                                           // 64 value 2
        .u32(v3)                                           // 68 value 3
        .bytes(Text(QStringLiteral("please add me"), 128)) // 72 verification
        .data();
}

QByteArray FriendEdit(quint16 first, quint16 second, const QByteArray &alias)
{
    return LeWriter().bytes(Id(kOwn)).bytes(Id(kPeer)).u16(first).u16(second).bytes(alias).u8(0x5A).data();
}

} // namespace

class TestQuilletRequests : public QObject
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

        const QByteArray addFriend = LeWriter()
                                         .bytes(own)                                        // 0
                                         .bytes(peer)                                       // 12
                                         .bytes(Text(QStringLiteral("我是小明"), 32))       // 24 name
                                         .u8(0xF1)                                          // 56 value 1
                                         .u8(2)                                             // 57 value 2
                                         .u16(0xFFFE)                                       // 58 group
                                         .u8(3)                                             // 60 value 3
                                         .bytes(Text(QStringLiteral("please add me"), 128)) // 61
                                         .data();
        QTest::newRow("9 add friend: narrow numbers widened without sign")
            << 9u << addFriend << 9u << ServerAddFriend(0xFFFE, 0xF1, 2, 3);

        const QByteArray checkAnswer =
            LeWriter().bytes(own).bytes(peer).bytes(Text(QStringLiteral("ok"), 32)).u32(1).data();
        QTest::newRow("4112 friend-check answer: the ids change places")
            << 4112u << checkAnswer << 4112u
            << LeWriter().bytes(peer).bytes(own).bytes(Text(QStringLiteral("ok"), 32)).u32(1).data();

        QTest::newRow("17 delete, value 0")
            << 17u << own + peer + QByteArray(1, '\0') << 17u << own + peer + QByteArray(1, '\0');
        QTest::newRow("17 delete, value 2 sent as 1")
            << 17u << own + peer + QByteArray(1, '\2') << 17u << own + peer + QByteArray(1, '\1');

        const QByteArray alias = QByteArray("0123456789abcdefghijklmnopqrstuv"); // 32 bytes, no zero
        QTest::newRow("19 alias, 32 bytes without a zero")
            << 19u << FriendEdit(7, 8, alias) << 19u << own + peer + alias;
        QTest::newRow("20 move friend") << 20u << FriendEdit(0x8001, 9, alias) << 20u
                                        << LeWriter().bytes(own).bytes(peer).u32(0x8001).u32(9).data();

        const QByteArray group =
            LeWriter().bytes(own).u16(0x9ABC).bytes(Text(QStringLiteral("同学"), 20)).data();
        const QByteArray serverGroup =
            LeWriter().bytes(own).u32(0x9ABC).bytes(Text(QStringLiteral("同学"), 20)).data();
        QTest::newRow("24 add group") << 24u << group << 24u << serverGroup;
        QTest::newRow("25 rename group, same layout") << 25u << group << 25u << serverGroup;
        QTest::newRow("26 delete group") << 26u << group << 26u << serverGroup;

        QTest::newRow("9 short") << 9u << addFriend.left(188) << 9u << QByteArray();
        QTest::newRow("4112 short") << 4112u << checkAnswer.left(59) << 4112u << QByteArray();
        QTest::newRow("17 short") << 17u << own + peer << 17u << QByteArray();
        QTest::newRow("19 short") << 19u << FriendEdit(7, 8, alias).left(60) << 19u << QByteArray();
        QTest::newRow("20 short") << 20u << own << 20u << QByteArray();
        QTest::newRow("24 short") << 24u << group.left(33) << 24u << QByteArray();
        QTest::newRow("26 empty") << 26u << QByteArray() << 26u << QByteArray();
    }
    void requests() { CheckRequest(*m_link); }

    void replies_data()
    {
        AddReplyColumns();
        const QByteArray own = Id(kOwn);
        const QByteArray peer = Id(kPeer);

        const QByteArray added = LeWriter()
                                     .bytes(own)            // 0
                                     .bytes(peer)           // 12
                                     .u16(0x0102)           // 24 result
                                     .u16(0xEEEE)           // 26 not read
                                     .u8(0x28)              // 28
                                     .bytes("\xEE\xEE\xEE") // 29 not read
                                     .u8(0x32)              // 32
                                     .data();
        QCOMPARE(added.size(), 33);
        QTest::newRow("4105 add-friend answer")
            << 4105u << added << 4105u << 4u << kOwn
            << LeWriter().bytes(own).bytes(peer).u8(0x28).u8(0x32).u16(0x0102).data();
        QTest::newRow("4105 empty: preset, empty key")
            << 4105u << QByteArray() << 4105u << 4u << QString() << LeWriter().zeros(26).u16(0xFFFF).data();
        QTest::newRow("4105 short") << 4105u << added.left(32) << 0u << 0u << QString() << QByteArray();

        const QByteArray check = ServerAddFriend(5, 6, 7, 8);
        QTest::newRow("16 a peer's friend check, keyed by the id at 12")
            << 16u << check << 16u << 8u << kPeer << check;
        QTest::newRow("16 empty: zero record")
            << 16u << QByteArray() << 16u << 8u << QString() << QByteArray(200, '\0');
        QTest::newRow("16 short") << 16u << check.left(199) << 0u << 0u << QString() << QByteArray();

        const QByteArray peerAnswer =
            LeWriter().bytes(peer).bytes(own).bytes(Text(QStringLiteral("yes"), 32)).u32(1).data();
        QTest::newRow("4112 a peer's check answer, not swapped")
            << 4112u << peerAnswer << 4112u << 8u << kOwn << peerAnswer;
        QTest::newRow("4112 short") << 4112u << peerAnswer.left(59) << 0u << 0u << QString() << QByteArray();

        const QByteArray notice = LeWriter().bytes(own).bytes(peer).u8(3).data();
        QTest::newRow("4113 friend notice") << 4113u << notice << 4113u << 8u << kOwn << notice;
        QTest::newRow("4113 empty") << 4113u << QByteArray() << 4113u << 8u << QString()
                                    << QByteArray(25, '\0');

        const QByteArray normal = LeWriter().bytes(own).u16(0).data();
        QTest::newRow("4115 alias set") << 4115u << normal << 4115u << 5u << kOwn << normal;
        QTest::newRow("4116 friend moved") << 4116u << LeWriter().bytes(own).u16(4).data() << 4116u << 5u
                                           << kOwn << LeWriter().bytes(own).u16(4).data();
        QTest::newRow("4116 empty: result all ones")
            << 4116u << QByteArray() << 4116u << 5u << QString() << LeWriter().zeros(12).u16(0xFFFF).data();
        QTest::newRow("4115 short") << 4115u << normal.left(13) << 0u << 0u << QString() << QByteArray();

        const QByteArray groupAnswer = LeWriter().bytes(own).u16(2).u16(0xEEEE).u16(0x0708).data();
        QTest::newRow("4122 group operation")
            << 4122u << groupAnswer << 4122u << 5u << kOwn << LeWriter().bytes(own).u16(2).u16(0x0708).data();
        QTest::newRow("4122 empty") << 4122u << QByteArray() << 4122u << 5u << QString()
                                    << LeWriter().zeros(12).u16(0xFFFF).u16(0).data();
        QTest::newRow("4122 short") << 4122u << groupAnswer.left(17) << 0u << 0u << QString() << QByteArray();
    }
    void replies() { CheckReply(*m_link); }

private:
    QScopedPointer<TestLink> m_link;
};

QTEST_GUILESS_MAIN(TestQuilletRequests)
#include "tst_quillet_requests.moc"
