// Request builders of the authentication and IM links: every body is written
// here field by field from the layout tables (offset, width, value), never
// through the client's own body structs.

#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/personalinforecord.h"

#include "sendrecorder.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

class LeWriter
{
public:
    LeWriter &u8(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    LeWriter &u16(quint16 v) { return u8(quint8(v)).u8(quint8(v >> 8)); }
    LeWriter &u32(quint32 v) { return u16(quint16(v)).u16(quint16(v >> 16)); }
    // A zero-padded text field of @p width bytes holding @p utf8 (already cut by the caller).
    LeWriter &text(int width, const QByteArray &utf8)
    {
        QByteArray field(width, '\0');
        memcpy(field.data(), utf8.constData(), size_t(qMin(width, utf8.size())));
        m_bytes.append(field);
        return *this;
    }
    LeWriter &zeros(int n) { return text(n, QByteArray()); }
    LeWriter &raw(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Head of a link 1 or 2 request, then the body and the one trailing zero.
QByteArray Framed(quint32 msgId, quint8 encrypt, quint8 business, const QByteArray &body, quint8 version = 1)
{
    return LeWriter()
               .u32(0)
               .u8(0xAA)
               .u8(encrypt)
               .u8(business)
               .u32(msgId)
               .u8(version)
               .u32(0)
               .u32(0)
               .u32(0)
               .u32(quint32(body.size()))
               .bytes() +
           body + QByteArray(1, '\0');
}

using Call = std::function<bool()>;

const QString kOwn = QStringLiteral("100200300");
const QString kPeer = QStringLiteral("555666777");
const QString kLongId = QStringLiteral("1234567890123456"); // cut to its first 12 bytes

} // namespace

Q_DECLARE_METATYPE(Call)

class TestCBuildMessageIm : public QObject
{
    Q_OBJECT

    IMChatSch m_sch;
    LoginUserConfig m_config;
    SendRecorder m_sink;

private slots:
    void init()
    {
        m_sink.Attach(m_sch);
        g_IMChatSch = &m_sch;
        m_config.GetUserBascInfo()->SetZqId(kOwn);
        g_LoginUserConfig = &m_config;
    }
    void cleanup()
    {
        g_IMChatSch = nullptr;
        g_LoginUserConfig = nullptr;
    }

    void builders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<unsigned>("link");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray own = kOwn.toUtf8();
        const QByteArray peer = kPeer.toUtf8();
        const QByteArray id12 = kLongId.toUtf8().left(12);

        // ---- authentication link
        QTest::newRow("144 connect") << Call([] { return CBuildMessage::BuildAuthConnect(); }) << 1u
                                     << Framed(144, 0, 1, LeWriter().zeros(28).u16(0).zeros(20).bytes());
        const QByteArray md5 = "0123456789ABCDEF0123456789ABCDEF";
        QTest::newRow("145 login")
            << Call([md5] {
                   return CBuildMessage::BuildAuthLogin(0, 2, QStringLiteral("user@example.org"),
                                                        QString(md5));
               })
            << 1u
            << Framed(145, 1, 1,
                      LeWriter().u32(0).u32(2).text(128, "user@example.org").text(33, md5).bytes());
        QTest::newRow("145 login, over-long fields cut")
            << Call([] { return CBuildMessage::BuildAuthLogin(7, 1, QString(130, 'a'), QString(40, 'p')); })
            << 1u
            << Framed(145, 1, 1,
                      LeWriter().u32(7).u32(1).raw(QByteArray(128, 'a')).raw(QByteArray(33, 'p')).bytes());
        QTest::newRow("146 friend groups") << Call([] { return CBuildMessage::BuildGetFriendGroups(kOwn); })
                                           << 1u << Framed(146, 1, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("147 friends, 16-char id cut to 12")
            << Call([] { return CBuildMessage::BuildGetFriends(kLongId); }) << 1u
            << Framed(147, 1, 1, LeWriter().raw(id12).bytes());
        QTest::newRow("148 rooms, business 5") << Call([] { return CBuildMessage::BuildGetUserRooms(kOwn); })
                                               << 1u << Framed(148, 1, 5, LeWriter().text(12, own).bytes());
        QTest::newRow("149 server list") << Call([] { return CBuildMessage::BuildGetServerList(kOwn); }) << 1u
                                         << Framed(149, 1, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("150 disconnect, plain")
            << Call([] { return CBuildMessage::BuildAuthDisconnect(kOwn); }) << 1u
            << Framed(150, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("151 blocked users") << Call([] { return CBuildMessage::BuildGetScreenUsers(kOwn); })
                                           << 1u << Framed(151, 1, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("152 chosen servers") << Call([] {
            return CBuildMessage::BuildGetAppointSevers(kOwn, {2, 4, 7});
        }) << 1u << Framed(152, 1, 1, LeWriter().text(12, own).u32(3).u32(2).u32(4).u32(7).bytes());

        // ---- login and IM link
        QTest::newRow("2 login, id cut to 12 of 128")
            << Call([] { return CBuildMessage::BuildCmdLoginMessage(kLongId, 1); }) << 2u
            << Framed(2, 0, 1, LeWriter().text(128, id12).u32(1).bytes());
        QTest::newRow("2 unused login form keeps 128 bytes")
            << Call([] { return !CBuildMessage::BuildLoginMessage(kLongId, 3); }) << 2u
            << Framed(2, 0, 1, LeWriter().text(128, kLongId.toUtf8()).u32(3).bytes());
        QTest::newRow("3 own id, version 2") << Call([] { return CBuildMessage::BuildOwnIdRequest(3, 2); })
                                             << 2u << Framed(3, 0, 1, LeWriter().text(12, own).bytes(), 2);
        QTest::newRow("5 online friends, plain")
            << Call([] { return CBuildMessage::BuildGetOnlineFriends(); }) << 2u
            << Framed(5, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("6") << Call([] { return CBuildMessage::BuildOwnIdValuesRequest(); }) << 2u
                           << Framed(6, 0, 1, LeWriter().text(12, own).u32(1).u32(43793).u32(1).bytes());
        QTest::newRow("7 status") << Call([] { return CBuildMessage::BuildSelfStatusChange(3, 1); }) << 2u
                                  << Framed(7, 0, 1, LeWriter().text(12, own).u8(3).u8(1).bytes());
        QTest::newRow("8 exact query")
            << Call([] { return CBuildMessage::BuildExactQueryFriend(kPeer, 0); }) << 2u
            << Framed(8, 0, 1, LeWriter().text(12, own).text(12, peer).bytes());
        QTest::newRow("9 add friend, verification cut to 128")
            << Call([] {
                   return CBuildMessage::BuildAddFriend(kPeer, QStringLiteral("小明"), 1, 2, 0x0304,
                                                        QString(300, 'v'), 9);
               })
            << 2u
            << Framed(9, 0, 1,
                      LeWriter()
                          .text(12, own)
                          .text(12, peer)
                          .text(32, QStringLiteral("小明").toUtf8())
                          .u8(1)
                          .u8(2)
                          .u16(0x0304)
                          .u8(9)
                          .raw(QByteArray(128, 'v'))
                          .bytes());
        QTest::newRow("10 head picture") << Call([] { return CBuildMessage::BuildModifyHeadPic(kOwn, 17); })
                                         << 2u << Framed(10, 0, 1, LeWriter().text(12, own).u32(17).bytes());
        QTest::newRow("11 personal info")
            << Call([] { return CBuildMessage::BuildGetPersonalInfo(kOwn, kPeer); }) << 2u
            << Framed(11, 0, 1, LeWriter().text(12, own).text(12, peer).bytes());
        QTest::newRow("12 vague query, keyword escaped")
            << Call([] {
                   return CBuildMessage::BuildVagueQueryFriend(1, 2, kOwn, QStringLiteral("a%b_"), 0, 45, 5);
               })
            << 2u
            << Framed(
                   12, 0, 1,
                   LeWriter().text(12, own).text(32, "a\\%b\\_").u32(0).u32(45).u32(5).u32(1).u32(2).bytes());
        // The keyword is cut between whole characters and escape pairs.
        QTest::newRow("12 keyword cut before a character that would split")
            << Call([] {
                   return CBuildMessage::BuildVagueQueryFriend(
                       2, 0, kOwn, "a" + QStringLiteral("彩").repeated(11), 0, 45, 0);
               })
            << 2u
            << Framed(12, 0, 1,
                      LeWriter()
                          .text(12, own)
                          .text(32, ("a" + QStringLiteral("彩").repeated(10)).toUtf8())
                          .u32(0)
                          .u32(45)
                          .u32(0)
                          .u32(2)
                          .u32(0)
                          .bytes());
        QTest::newRow("12 keyword cut before an escape pair") << Call([] {
            return CBuildMessage::BuildVagueQueryFriend(2, 0, kOwn, QString(31, 'x') + "%", 0, 45, 0);
        }) << 2u
                                                              << Framed(12, 0, 1,
                                                                        LeWriter()
                                                                            .text(12, own)
                                                                            .text(32, QByteArray(31, 'x'))
                                                                            .u32(0)
                                                                            .u32(45)
                                                                            .u32(0)
                                                                            .u32(2)
                                                                            .u32(0)
                                                                            .bytes());
        QTest::newRow("12 keyword of a full field, escapes and Chinese")
            << Call([] {
                   return CBuildMessage::BuildVagueQueryFriend(
                       2, 0, kOwn, QStringLiteral("快_三'%") + QString(21, 'y'), 0, 45, 0);
               })
            << 2u
            << Framed(12, 0, 1,
                      LeWriter()
                          .text(12, own)
                          .text(32, (QStringLiteral("快\\_三\\'\\%") + QString(20, 'y')).toUtf8())
                          .u32(0)
                          .u32(45)
                          .u32(0)
                          .u32(2)
                          .u32(0)
                          .bytes());
        QTest::newRow("88 keyword cut before a split character or escape pair")
            << Call([] {
                   return CBuildMessage::BuildFindRoom(kOwn, QStringLiteral("彩").repeated(42) + "_" + "k");
               })
            << 2u
            << Framed(88, 0, 5,
                      LeWriter().text(12, own).text(128, QStringLiteral("彩").repeated(42).toUtf8()).bytes());
        QTest::newRow("88 keyword cut inside Chinese")
            << Call(
                   [] { return CBuildMessage::BuildFindRoom(kOwn, "k" + QStringLiteral("群").repeated(43)); })
            << 2u
            << Framed(88, 0, 5,
                      LeWriter()
                          .text(12, own)
                          .text(128, ("k" + QStringLiteral("群").repeated(42)).toUtf8())
                          .bytes());
        QTest::newRow("17 delete friend")
            << Call([] { return CBuildMessage::BuildDeleteFriend(kPeer, 1); }) << 2u
            << Framed(17, 0, 1, LeWriter().text(12, own).text(12, peer).u8(1).bytes());
        {
            QByteArray record = LeWriter()
                                    .u32(86)
                                    .u32(2)
                                    .u32(3)
                                    .u32(4)
                                    .u32(5)
                                    .text(32, "t1")
                                    .text(32, "t2")
                                    .text(20, "t3")
                                    .text(12, "t4")
                                    .text(22, "t5")
                                    .text(128, "t6")
                                    .text(128, "t7")
                                    .bytes();
            QCOMPARE(record.size(), 394);
            QTest::newRow("18 personal info, encrypted") << Call([] {
                PersonalInfoRecord r;
                const quint32 numbers[5] = {86, 2, 3, 4, 5};
                memcpy(r.Numbers, numbers, sizeof numbers);
                strcpy(r.Text1, "t1");
                strcpy(r.Text2, "t2");
                strcpy(r.Text3, "t3");
                strcpy(r.Text4, "t4");
                strcpy(r.Text5, "t5");
                strcpy(r.Text6, "t6");
                strcpy(r.Text7, "t7");
                return CBuildMessage::BuildModifyPersonalInfo(kOwn, r);
            }) << 2u << Framed(18, 1, 1, LeWriter().text(12, own).raw(record).bytes());
        }
        QTest::newRow("19 alias")
            << Call(
                   [] { return CBuildMessage::BuildFriendInfoMod(0, kPeer, QStringLiteral("Bob"), 1, 2, 3); })
            << 2u
            << Framed(19, 0, 1,
                      LeWriter().text(12, own).text(12, peer).u16(2).u16(3).text(32, "Bob").u8(1).bytes());
        QTest::newRow("20 move group")
            << Call([] { return CBuildMessage::BuildFriendInfoMod(5, kPeer, QString(), 4, 6, 7); }) << 2u
            << Framed(20, 0, 1,
                      LeWriter().text(12, own).text(12, peer).u16(6).u16(7).zeros(32).u8(4).bytes());
        QTest::newRow("21 common notice") << Call([] {
            return CBuildMessage::BuildCommonNotify(
                kOwn, kPeer, 16, 11, QStringLiteral("name"), QStringLiteral("msg"),
                QStringLiteral("2026-12-13 10:00:00"), QStringLiteral("second"), 22);
        }) << 2u
                                          << Framed(21, 0, 1,
                                                    LeWriter()
                                                        .text(12, own)
                                                        .text(12, peer)
                                                        .text(20, "2026-12-13 10:00:00")
                                                        .u32(16)
                                                        .u32(22)
                                                        .u32(11)
                                                        .text(12, own)
                                                        .text(32, "name")
                                                        .text(32, "second")
                                                        .text(900, "msg")
                                                        .zeros(39)
                                                        .bytes());
        {
            const QByteArray chat = QStringLiteral("你好, world").toUtf8();
            QTest::newRow("22 chat, text not cut") << Call([] {
                return CBuildMessage::BuildChatMessage(kPeer, QStringLiteral("2026-12-13 10:00:00"),
                                                       QStringLiteral("你好, world"));
            }) << 2u
                                                   << Framed(22, 1, 1,
                                                             LeWriter()
                                                                 .text(12, own)
                                                                 .text(12, peer)
                                                                 .text(20, "2026-12-13 10:00:00")
                                                                 .u32(quint32(chat.size()))
                                                                 .raw(chat)
                                                                 .bytes());
            const QByteArray longText(2000, 'x');
            QTest::newRow("22 chat, long text whole") << Call([longText] {
                return CBuildMessage::BuildChatMessage(kPeer, QString(), QString(longText));
            }) << 2u
                                                      << Framed(22, 1, 1,
                                                                LeWriter()
                                                                    .text(12, own)
                                                                    .text(12, peer)
                                                                    .text(20, "1970-01-01 00:00:00")
                                                                    .u32(2000)
                                                                    .raw(longText)
                                                                    .bytes());
        }
        QTest::newRow("22 chat, empty text")
            << Call([] {
                   return CBuildMessage::BuildChatMessage(kPeer, QStringLiteral("2026-12-13 10:00:00"),
                                                          QString());
               })
            << 2u
            << Framed(22, 1, 1,
                      LeWriter().text(12, own).text(12, peer).text(20, "2026-12-13 10:00:00").u32(0).bytes());
        QTest::newRow("24 add group")
            << Call([] { return CBuildMessage::BuildAddGroup(9, QStringLiteral("friends"), 0); }) << 2u
            << Framed(24, 0, 1, LeWriter().text(12, own).u16(9).text(20, "friends").bytes());
        QTest::newRow("25 rename group")
            << Call([] { return CBuildMessage::BuildAddGroup(9, QString(25, 'g'), 1); }) << 2u
            << Framed(25, 0, 1, LeWriter().text(12, own).u16(9).raw(QByteArray(20, 'g')).bytes());
        QTest::newRow("26 delete group")
            << Call([] { return CBuildMessage::BuildDeleteGroup(0xFFFF); }) << 2u
            << Framed(26, 0, 1, LeWriter().text(12, own).u16(0xFFFF).zeros(20).bytes());
        QTest::newRow("37 feedback")
            << Call([] {
                   return CBuildMessage::BuildFeedBack(kOwn, QStringLiteral("mail"), QString(1100, 'f'));
               })
            << 2u
            << Framed(37, 0, 1, LeWriter().text(12, own).text(32, "mail").raw(QByteArray(1024, 'f')).bytes());
        QTest::newRow("38 interested people")
            << Call([] { return CBuildMessage::BuildSeachInterestedPerson(kOwn); }) << 2u
            << Framed(38, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("39 interested rooms, number first")
            << Call([] { return CBuildMessage::BuildSeachInterestedRoom(kOwn, 0x01020304); }) << 2u
            << Framed(39, 0, 1, LeWriter().u32(0x01020304).text(12, own).bytes());
        QTest::newRow("40 room manager") << Call([] { return CBuildMessage::BuildGetRoomManager(kOwn, 777); })
                                         << 2u << Framed(40, 0, 5, LeWriter().text(12, own).u32(777).bytes());
        QTest::newRow("41 shield users") << Call([] { return CBuildMessage::BuildGetShieldUsers(kOwn); })
                                         << 2u << Framed(41, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("42 urls") << Call([] { return CBuildMessage::BuildGetUrls(kOwn); }) << 2u
                                 << Framed(42, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("48 shake, peer first")
            << Call([] {
                   return CBuildMessage::BuildShakeMessage(48, 1, kPeer,
                                                           QStringLiteral("2026-12-13 10:00:00"));
               })
            << 2u
            << Framed(48, 0, 1,
                      LeWriter().text(12, peer).text(12, own).text(20, "2026-12-13 10:00:00").u32(0).bytes());
        QTest::newRow("49 signature")
            << Call([] { return CBuildMessage::BuildSetSignature(kOwn, QStringLiteral("签名")); }) << 2u
            << Framed(49, 0, 1, LeWriter().text(12, own).text(128, QStringLiteral("签名").toUtf8()).bytes());
        QTest::newRow("55 settings") << Call([] { return CBuildMessage::BuildGetSystemsetInfo(kOwn); }) << 2u
                                     << Framed(55, 0, 1, LeWriter().text(12, own).bytes());
        QTest::newRow("56 save settings")
            << Call([] { return CBuildMessage::BuildSaveSysset(kOwn, 0x55); }) << 2u
            << Framed(56, 0, 1, LeWriter().text(12, own).u32(0x55).bytes());
        QTest::newRow("57 block user, operation before id")
            << Call([] { return CBuildMessage::BuildScreenFriend(kOwn, kPeer, 1); }) << 2u
            << Framed(57, 0, 1, LeWriter().text(12, own).u32(1).text(12, peer).bytes());
        QTest::newRow("58 room levels") << Call([] { return CBuildMessage::BuildGetRoomLevels(kOwn); }) << 2u
                                        << Framed(58, 0, 5, LeWriter().text(12, own).bytes());
        QTest::newRow("80") << Call([] { return CBuildMessage::BuildAccountRoomRequest(kOwn); }) << 2u
                            << Framed(80, 0, 5, LeWriter().text(12, own).bytes());
        QTest::newRow("82 create room, long texts keep a zero") << Call([] {
            return CBuildMessage::BuildCreateRoom(kOwn, QString(40, 'r'), QString(300, 'n'), 1, 0x0203,
                                                  0x0405, 0x06070809);
        }) << 2u
                                                                << Framed(82, 0, 5,
                                                                          LeWriter()
                                                                              .text(12, own)
                                                                              .text(32, QByteArray(31, 'r'))
                                                                              .text(256, QByteArray(255, 'n'))
                                                                              .u8(1)
                                                                              .u16(0x0203)
                                                                              .u16(0x0405)
                                                                              .u32(0x06070809)
                                                                              .bytes());
        QTest::newRow("82 create room, empty notice replaced")
            << Call([] {
                   return CBuildMessage::BuildCreateRoom(kOwn, QStringLiteral("room"), QString(), 0, 0, 0, 0);
               })
            << 2u
            << Framed(82, 0, 5,
                      LeWriter()
                          .text(12, own)
                          .text(32, "room")
                          .text(256, QStringLiteral("欢迎大家加入该群交流!").toUtf8())
                          .u8(0)
                          .u16(0)
                          .u16(0)
                          .u32(0)
                          .bytes());
        QTest::newRow("88 find room, 200-byte keyword")
            << Call([] { return CBuildMessage::BuildFindRoom(kOwn, QString(200, 'k')); }) << 2u
            << Framed(88, 0, 5, LeWriter().text(12, own).text(128, QByteArray(127, 'k')).bytes());
        QTest::newRow("88 find room, escaped")
            << Call([] { return CBuildMessage::BuildFindRoom(kOwn, QStringLiteral("a'b\"c\\")); }) << 2u
            << Framed(88, 0, 5, LeWriter().text(12, own).text(128, "a\\'b\\\"c\\\\").bytes());
        QTest::newRow("89 add room") << Call([] { return CBuildMessage::BuildAddRoom(kOwn, 1001, 2); }) << 2u
                                     << Framed(89, 0, 5, LeWriter().text(12, own).u32(1001).u32(2).bytes());
        QTest::newRow("114 room notice, two ids") << Call([] {
            return CBuildMessage::BuildRoomNotify(kOwn, 1001, QStringLiteral("room"), 3, 2,
                                                  QStringLiteral("hello"), 9, {kPeer, kLongId});
        }) << 2u
                                                  << Framed(114, 1, 5,
                                                            LeWriter()
                                                                .text(12, own)
                                                                .u32(1001)
                                                                .text(32, "room")
                                                                .u32(3)
                                                                .u32(0)
                                                                .text(128, "hello")
                                                                .u32(9)
                                                                .u32(2)
                                                                .text(12, peer)
                                                                .raw(id12)
                                                                .bytes());
        QTest::newRow("114 room notice, none") << Call([] {
            return CBuildMessage::BuildRoomNotify(kOwn, 5, QString(40, 'r'), 1, 0, QString(), 0, {});
        }) << 2u
                                               << Framed(114, 1, 5,
                                                         LeWriter()
                                                             .text(12, own)
                                                             .u32(5)
                                                             .text(32, QByteArray(31, 'r'))
                                                             .u32(1)
                                                             .u32(0)
                                                             .zeros(128)
                                                             .u32(0)
                                                             .u32(0)
                                                             .bytes());
        QTest::newRow("116 user card")
            << Call([] { return CBuildMessage::BuildGetUserCard(kOwn, kPeer, 1001); }) << 2u
            << Framed(116, 0, 5, LeWriter().text(12, own).text(12, peer).u32(1001).bytes());
        QTest::newRow("4112 friend check answer") << Call([] {
            return CBuildMessage::BuildAddFriendAuth(kOwn, kPeer, QStringLiteral("ok"), 1);
        }) << 2u << Framed(4112, 0, 1, LeWriter().text(12, own).text(12, peer).text(32, "ok").u32(1).bytes());
    }
    void builders()
    {
        QFETCH(Call, call);
        QFETCH(unsigned, link);
        QFETCH(QByteArray, expected);
        QVERIFY(call());
        QCOMPARE(int(m_sink.sent.size()), 1);
        QCOMPARE(m_sink.sent[0].link, link);
        QCOMPARE(m_sink.sent[0].bytes.toHex(), expected.toHex());
    }

    // Refusals log, send nothing and report false; an unknown group operation
    // sends nothing but reports true.
    void refusals_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("result");
        QTest::newRow("38 empty id") << Call([] {
            return CBuildMessage::BuildSeachInterestedPerson(QString());
        }) << "strZqId is null" << false;
        QTest::newRow("39 empty id") << Call([] {
            return CBuildMessage::BuildSeachInterestedRoom(QString(), 1);
        }) << "strZqId is null" << false;
        QTest::newRow("55 empty id") << Call([] { return CBuildMessage::BuildGetSystemsetInfo(QString()); })
                                     << "strZqId is null" << false;
        QTest::newRow("56 empty id") << Call([] { return CBuildMessage::BuildSaveSysset(QString(), 1); })
                                     << "strZqId is null" << false;
        QTest::newRow("57 empty user")
            << Call([] { return CBuildMessage::BuildScreenFriend(kOwn, QString(), 1); }) << "strZqId is null"
            << false;
        QTest::newRow("57 empty own")
            << Call([] { return CBuildMessage::BuildScreenFriend(QString(), kPeer, 1); }) << "strZqId is null"
            << false;
        QTest::newRow("4112 empty id")
            << Call([] { return CBuildMessage::BuildAddFriendAuth(QString(), kPeer, QString(), 0); })
            << "strZqId is null" << false;
        QTest::newRow("114 count 2, one id") << Call([] {
            return CBuildMessage::BuildRoomNotify(kOwn, 1, QString(), 7, 2, QString(), 0, {kPeer});
        }) << "通知消息出错" << false;
        QTest::newRow("24/25 operation 2")
            << Call([] { return CBuildMessage::BuildAddGroup(1, QStringLiteral("g"), 2); }) << QString()
            << true;
    }
    void refusals()
    {
        QFETCH(Call, call);
        QFETCH(QString, log);
        QFETCH(bool, result);
        if (!log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        QCOMPARE(call(), result);
        QCOMPARE(int(m_sink.sent.size()), 0);
    }
};

QTEST_GUILESS_MAIN(TestCBuildMessageIm)
#include "tst_cbuildmessage_im.moc"
