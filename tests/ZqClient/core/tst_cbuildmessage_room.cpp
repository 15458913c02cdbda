// Golden bytes of the chat-room, file-transfer, lottery and advertising
// request builders. Every expected body is written here field by field from
// the layout tables (offset, width, content), never with the client's records.
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "BaseClass/monotick.h"

#include "sendrecorder.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

class Le
{
public:
    Le &u8(quint8 v)
    {
        m_b.append(static_cast<char>(v));
        return *this;
    }
    Le &u16(quint16 v) { return u8(quint8(v)).u8(quint8(v >> 8)); }
    Le &u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<quint8>(v >> (8 * i)));
        return *this;
    }
    // A fixed field: the given bytes, cut to the width, zero-padded.
    Le &text(const QByteArray &s, int width)
    {
        m_b.append(s.left(width));
        m_b.append(QByteArray(width - qMin(width, s.size()), '\0'));
        return *this;
    }
    Le &zeros(int n)
    {
        m_b.append(QByteArray(n, '\0'));
        return *this;
    }
    Le &raw(const QByteArray &b)
    {
        m_b.append(b);
        return *this;
    }
    QByteArray bytes() const { return m_b; }

private:
    QByteArray m_b;
};

quint32 U32At(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b.at(at + i))) << (8 * i);
    return v;
}

using Call = std::function<bool()>;

const QByteArray kId = "10086";
const QByteArray kFullId = "123456789012"; // fills the field: no terminator
const QString kIdText = QString::fromLatin1(kId);

} // namespace

Q_DECLARE_METATYPE(Call)

class TestCBuildMessageRoom : public QObject
{
    Q_OBJECT

    IMChatSch m_sch;
    SendRecorder m_sink;

    // Head bytes 4..27 as the table gives them; byte 0..3 (sequence) checked apart.
    static QByteArray HeadTail(quint8 encrypt, quint8 business, quint32 msgId, quint8 version, quint32 length)
    {
        return Le()
            .u8(0xAA)
            .u8(encrypt)
            .u8(business)
            .u32(msgId)
            .u8(version)
            .u32(0)
            .u32(0)
            .u32(0)
            .u32(length)
            .bytes();
    }

    void CheckFramed(unsigned link, quint8 encrypt, quint8 business, quint32 msgId, quint8 version,
                     const QByteArray &body)
    {
        QCOMPARE(int(m_sink.sent.size()), 1);
        QCOMPARE(m_sink.sent[0].link, link);
        const QByteArray &b = m_sink.sent[0].bytes;
        QCOMPARE(b.size(), 28 + body.size());
        QCOMPARE(b.mid(4, 24).toHex(),
                 HeadTail(encrypt, business, msgId, version, quint32(body.size())).toHex());
        QCOMPARE(b.mid(28).toHex(), body.toHex());
    }

private slots:
    void init()
    {
        m_sink.Attach(m_sch);
        g_IMChatSch = &m_sch;
    }
    void cleanup()
    {
        g_IMChatSch = nullptr;
        g_LoginUserConfig = nullptr;
        MonoTick::SetSourceForTest({});
    }

    void roomBuilders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<quint8>("version");
        QTest::addColumn<QByteArray>("body");

        const QString id = kIdText;
        QTest::newRow("81 room users")
            << Call([=] { return CBuildMessage::BuildAskForRoomUsers(id, 7001, 3); }) << 81u << quint8(1)
            << Le().u32(3).u32(7001).text(kId, 12).bytes();
        QTest::newRow("83 rename, name cut at 32")
            << Call([=] { return CBuildMessage::BuildModChatRoomAlias(id, 7001, QString(40, 'n'), 0); })
            << 83u << quint8(1) << Le().u32(0).text(kId, 12).u32(7001).text(QByteArray(32, 'n'), 32).bytes();
        QTest::newRow("92 leave") << Call([=] { return CBuildMessage::BuildApplyLeaveChatRoom(id, 7001, 9); })
                                  << 92u << quint8(1) << Le().u32(9).text(kId, 12).u32(7001).bytes();
        QTest::newRow("93 manager") << Call([=] {
            return CBuildMessage::BuildSetChatRoomManager(id, "20002", 7001, 2, 5);
        }) << 93u << quint8(1) << Le().u32(5).text(kId, 12).text("20002", 12).u32(7001).u32(2).bytes();
        QTest::newRow("96 receive mode")
            << Call([=] { return CBuildMessage::BuildSetChatRoomRecvMsgType(id, 7001, 3, 4); }) << 96u
            << quint8(1) << Le().u32(4).text(kId, 12).u32(7001).u32(3).bytes();
        QTest::newRow("97 apply, level 0") << Call([=] {
            return CBuildMessage::BuildApplyAddChatRoom("1.2.3.4", 8001, id, 11, 7001, "hello", "intro", 0,
                                                        2);
        }) << 97u << quint8(97)
                                           << Le().u32(2)
                                                  .text(kId, 12)
                                                  .text("hello", 32)
                                                  .u32(11)
                                                  .u32(7001)
                                                  .text("intro", 128)
                                                  .text("1.2.3.4", 16)
                                                  .u32(8001)
                                                  .u32(0xFFFFFFFFu)
                                                  .bytes();
        QTest::newRow("97 apply, level 1")
            << Call([=] { return CBuildMessage::BuildApplyAddChatRoom("", 0, id, 0, 7001, "", "", 1, 0); })
            << 97u << quint8(97)
            << Le().u32(0)
                   .text(kId, 12)
                   .zeros(32)
                   .u32(0)
                   .u32(7001)
                   .zeros(128 + 16)
                   .u32(0)
                   .u32(0xFFFFFFFEu)
                   .bytes();
        const QString longText = QString::fromUtf8("房间") + QString(600, 'x'); // longer than any field
        QTest::newRow("98 chat text, never cut") << Call([=] {
            return CBuildMessage::BuildChatRoomMsgSend(id, 7001, longText, "2026-01-02 03:04:05", 0);
        }) << 98u << quint8(1)
                                                 << Le().u32(0)
                                                        .u32(7001)
                                                        .text(kId, 12)
                                                        .text("2026-01-02 03:04:05", 20)
                                                        .u32(quint32(longText.toUtf8().size()))
                                                        .raw(longText.toUtf8())
                                                        .bytes();
        QTest::newRow("99 remove member")
            << Call([=] { return CBuildMessage::BuildThrowChatRoom(id, "20002", 7001, 6); }) << 99u
            << quint8(1) << Le().u32(6).text(kId, 12).text("20002", 12).u32(7001).bytes();
        QTest::newRow("100 alias keeps terminators") << Call([=] {
            return CBuildMessage::BuildModRoomUserAlias(id, QString(40, 'a'), 7001, QString(200, 't'), 1);
        }) << 100u << quint8(1)
                                                     << Le().u32(1)
                                                            .text(kId, 12)
                                                            .u32(7001)
                                                            .text(QByteArray(31, 'a'), 32)
                                                            .text(QByteArray(127, 't'), 128)
                                                            .bytes();
        QTest::newRow("101 notice keeps terminator")
            << Call([=] { return CBuildMessage::BuildModRoomPubTalk(id, 7001, QString(300, 'p'), 0); })
            << 101u << quint8(1)
            << Le().u32(0).text(kId, 12).u32(7001).text(QByteArray(255, 'p'), 256).bytes();
        QTest::newRow("102 dismiss: room at 16")
            << Call([=] { return CBuildMessage::BuildDisMissRoom(id, 7001, 0); }) << 102u << quint8(1)
            << Le().u32(0).text(kId, 12).u32(7001).bytes();
        QTest::newRow("104 offline messages")
            << Call([=] { return CBuildMessage::BuildGetRoomOffLineMsg(id, 41, 42, "t1", "t2", 7001, 43); })
            << 104u << quint8(1)
            << Le().u32(43).text(kId, 12).u32(7001).text("t1", 20).u32(41).text("t2", 20).u32(42).bytes();
        QTest::newRow("105 creation time: room at 4")
            << Call([=] { return CBuildMessage::BuildGetCreatTime(id, 7001, 0); }) << 105u << quint8(1)
            << Le().u32(0).u32(7001).text(kId, 12).bytes();
        QTest::newRow("111 user info")
            << Call([] { return CBuildMessage::BuildChangeRoomUserInfo(12, 1, 0); }) << 111u << quint8(1)
            << Le().u32(12).u32(1).u32(0).u32(0).bytes();
        QTest::newRow("112 members") << Call([=] { return CBuildMessage::BuildGetRoomMembers(id, 7001, 0); })
                                     << 112u << quint8(1) << Le().u32(0).u32(7001).text(kId, 12).bytes();
        QTest::newRow("119 user list, full id")
            << Call([] { return CBuildMessage::BuildGetRoomUserList(QString::fromLatin1(kFullId), 7001, 0); })
            << 119u << quint8(1) << Le().u32(0).u32(7001).raw(kFullId).bytes();
        QTest::newRow("123 settings")
            << Call([=] { return CBuildMessage::BuildSetRoomSetting(id, 7001, 1, 2, 3); }) << 123u
            << quint8(1) << Le().u32(0).u32(7001).text(kId, 12).u32(1).u32(2).u32(3).bytes();
        QTest::newRow("124 get settings")
            << Call([=] { return CBuildMessage::BuildGetRoomSetting(id, 7001); }) << 124u << quint8(1)
            << Le().u32(0).u32(7001).text(kId, 12).bytes();
        const QString path = QString(256, 'p');
        QTest::newRow("4452 picture, full path")
            << Call([=] { return CBuildMessage::BuildImageTransferNotify(7001, id, path, QString(32, 'm')); })
            << 4452u << quint8(1)
            << Le().u32(7001)
                   .text(kId, 12)
                   .zeros(20)
                   .text(path.toLatin1(), 256)
                   .text(QByteArray(32, 'm'), 32)
                   .u8(0)
                   .bytes();
    }

    void roomBuilders()
    {
        QFETCH(Call, call);
        QFETCH(quint32, msgId);
        QFETCH(quint8, version);
        QFETCH(QByteArray, body);
        QVERIFY(call());
        CheckFramed(MSG_LINK_CHATROOM, 0, 5, msgId, version, body);
    }

    void roomRequestsCarryConsecutiveSequences()
    {
        CBuildMessage::SetRoomSequenceForTest(0xFFFFFFFEu);
        QVERIFY(CBuildMessage::BuildGetRoomSetting(kIdText, 1));
        QVERIFY(CBuildMessage::BuildDisMissRoom(kIdText, 1, 0));
        QVERIFY(CBuildMessage::BuildChangeRoomUserInfo(1, 1, 0));
        QCOMPARE(int(m_sink.sent.size()), 3);
        QCOMPARE(U32At(m_sink.sent[0].bytes, 0), 0xFFFFFFFFu);
        QCOMPARE(U32At(m_sink.sent[1].bytes, 0), 0u); // wraps, as a 32-bit counter does
        QCOMPARE(U32At(m_sink.sent[2].bytes, 0), 1u);
    }

    void roomConnect_data()
    {
        QTest::addColumn<bool>("newConnect");
        QTest::addColumn<int>("rooms");
        QTest::newRow("106 no rooms") << false << 0;
        QTest::newRow("106 two rooms") << false << 2;
        QTest::newRow("107 one room") << true << 1;
    }

    void roomConnect()
    {
        QFETCH(bool, newConnect);
        QFETCH(int, rooms);
        // The head as the table lists it, then 356-byte room records.
        Le block;
        block.u32(0).text(kId, 12).u32(1).u32(quint32(rooms)).text("nick", 32).u32(17).u32(0);
        for (int i = 0; i < rooms; ++i)
            block.raw(QByteArray(356, char('a' + i)));
        const QByteArray bytes = block.bytes();
        QVERIFY(newConnect ? CBuildMessage::BuildNewRoomConnect(bytes)
                           : CBuildMessage::BuildRoomConnect(bytes));
        CheckFramed(MSG_LINK_CHATROOM, 0, 5, newConnect ? 107 : 106, 1, bytes);
        QCOMPARE(bytes.size(), 64 + 356 * rooms);
    }

    // Requests that must not leave: nothing reaches the scheduler.
    void refusals_data()
    {
        QTest::addColumn<Call>("call");
        const QString tooLong = QString(257, 'p');
        const QByteArray tooLongBytes(257, 'p');
        QTest::newRow("room level 6") << Call(
            [] { return CBuildMessage::BuildApplyAddChatRoom("", 0, kIdText, 0, 7001, "", "", 6, 0); });
        QTest::newRow("group operation 3")
            << Call([] { return CBuildMessage::BuildLotteryGroupOper(kIdText, 3, 1, "g"); });
        QTest::newRow("picture path over 256")
            << Call([=] { return CBuildMessage::BuildImageTransferNotify(1, kIdText, tooLong, ""); });
        QTest::newRow("upload path over 256")
            << Call([=] { return CBuildMessage::BuildUpLoadsFileMsg("7001", tooLong, "a.png", 1, 0); });
        QTest::newRow("upload name over 256")
            << Call([=] { return CBuildMessage::BuildUpLoadsFileMsg("7001", "/p", tooLong, 1, 0); });
        QTest::newRow("download path over 256")
            << Call([=] { return CBuildMessage::BuildDownLoadFileMsg("7001", tooLong, kIdText, ""); });
        QTest::newRow("raw path over 256") << Call([=] {
            return CBuildMessage::BuildFileTransRequest(9, "1", "t", tooLongBytes.constData(), 0, 0, 0, "", 0,
                                                        0, 0, nullptr, nullptr);
        });
        const QByteArray shortBlock = Le().zeros(20).u32(1).zeros(40).bytes(); // claims a room it lacks
        QTest::newRow("room count beyond the block")
            << Call([=] { return CBuildMessage::BuildRoomConnect(shortBlock); });
        const QByteArray hugeCount = Le().zeros(20).u32(0xFFFFFFFFu).zeros(40).bytes();
        QTest::newRow("room count near 2^32")
            << Call([=] { return CBuildMessage::BuildNewRoomConnect(hugeCount); });
        QTest::newRow("block shorter than its head")
            << Call([] { return CBuildMessage::BuildRoomConnect(QByteArray(63, '\0')); });
    }

    void refusals()
    {
        QFETCH(Call, call);
        QVERIFY(!call());
        QVERIFY(m_sink.sent.empty());
    }

    // File requests: a u32 operation, then the 630-byte record, no head.
    void fileBuilders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray path(256, 'f'); // a path exactly filling its field is kept
        QTest::newRow("50 upload") << Call([=] {
            return CBuildMessage::BuildUpLoadsFileMsg("7001", QString::fromLatin1(path), "a.png", 5, 1);
        }) << 0
                                   << Le().u32(50)
                                          .u8(0)
                                          .zeros(12)
                                          .text("7001", 12)
                                          .raw(path)
                                          .text("a.png", 256)
                                          .zeros(20)
                                          .zeros(32)
                                          .u8(0)
                                          .u32(0)
                                          .u32(5)
                                          .u32(1)
                                          .u32(0)
                                          .u32(0)
                                          .u8(5)
                                          .zeros(16)
                                          .u16(0)
                                          .u8(0)
                                          .bytes();
        QTest::newRow("51 download, id at 281") << Call([] {
            return CBuildMessage::BuildDownLoadFileMsg("7001", "/r/a.png", "1234567890123", "md5");
        }) << 0
                                                << Le().u32(51)
                                                       .u8(0)
                                                       .zeros(12)
                                                       .text("7001", 12)
                                                       .text("/r/a.png", 256)
                                                       .text("123456789012", 256)
                                                       .zeros(20)
                                                       .text("md5", 32)
                                                       .u8(0)
                                                       .u32(0)
                                                       .u32(0)
                                                       .u32(0)
                                                       .u32(0)
                                                       .u32(0)
                                                       .u8(5)
                                                       .zeros(16)
                                                       .u16(0)
                                                       .u8(0)
                                                       .bytes();
        // Every byte string longer than its field stops at the field's width.
        const QByteArray longId(30, 'i'), longTime(30, 't'), longText(30, 'x'), longMd5(40, 'm');
        QTest::newRow("10 by an offline user") << Call([=] {
            return CBuildMessage::BuildFileTransRequest(10, longId.constData(), longTime.constData(), "/p",
                                                        594, 598, 602, longText.constData(), 627, 590, 29,
                                                        "name", longMd5.constData());
        }) << 2
                                               << Le().u32(10)
                                                      .u8(0)
                                                      .zeros(12)
                                                      .raw(longId.left(12))
                                                      .text("/p", 256)
                                                      .text("name", 256)
                                                      .raw(longTime.left(20))
                                                      .raw(longMd5.left(32))
                                                      .u8(0)
                                                      .u32(590)
                                                      .u32(594)
                                                      .u32(598)
                                                      .u32(602)
                                                      .u32(0)
                                                      .u8(18)
                                                      .raw(longText.left(16))
                                                      .u16(627)
                                                      .u8(29)
                                                      .bytes();
        QTest::newRow("12 by an offline user keeps 5, null texts") << Call([] {
            return CBuildMessage::BuildFileTransRequest(12, "55", "t", "/p", 1, 2, 3, "x", 4, 5, 6, nullptr,
                                                        nullptr);
        }) << 2
                                                                   << Le().u32(12)
                                                                          .u8(0)
                                                                          .zeros(12)
                                                                          .text("55", 12)
                                                                          .text("/p", 256)
                                                                          .zeros(256)
                                                                          .text("t", 20)
                                                                          .zeros(32)
                                                                          .u8(0)
                                                                          .u32(5)
                                                                          .u32(1)
                                                                          .u32(2)
                                                                          .u32(3)
                                                                          .u32(0)
                                                                          .u8(5)
                                                                          .text("x", 16)
                                                                          .u16(4)
                                                                          .u8(6)
                                                                          .bytes();
        QTest::newRow("9 by an online user keeps 5") << Call([] {
            return CBuildMessage::BuildFileTransRequest(9, "55", "t", "/p", 0, 0, 0, "", 0, 0, 0, nullptr,
                                                        nullptr);
        }) << 1
                                                     << Le().u32(9)
                                                            .u8(0)
                                                            .zeros(12)
                                                            .text("55", 12)
                                                            .text("/p", 256)
                                                            .zeros(256)
                                                            .text("t", 20)
                                                            .zeros(32)
                                                            .u8(0)
                                                            .u32(0)
                                                            .u32(0)
                                                            .u32(0)
                                                            .u32(0)
                                                            .u32(0)
                                                            .u8(5)
                                                            .zeros(16)
                                                            .u16(0)
                                                            .u8(0)
                                                            .bytes();
    }

    void fileBuilders()
    {
        QFETCH(Call, call);
        QFETCH(int, status);
        QFETCH(QByteArray, expected);
        LoginUserConfig config;
        config.GetUserBascInfo()->SetStatus(status);
        g_LoginUserConfig = &config;
        QVERIFY(call());
        QCOMPARE(int(m_sink.sent.size()), 1);
        QCOMPARE(m_sink.sent[0].link, unsigned(MSG_LINK_FILE));
        QCOMPARE(expected.size(), 634);
        QCOMPARE(m_sink.sent[0].bytes.toHex(), expected.toHex());
    }

    void lotteryBuilders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<quint8>("encrypt");
        QTest::addColumn<QByteArray>("body");

        const QString id = kIdText;
        QTest::newRow("160 connect") << Call([=] { return CBuildMessage::BuildLotteryConnect(id); }) << 160u
                                     << quint8(0)
                                     << Le().text(kId, 12).u32(0x01020304u).zeros(30).zeros(20).bytes();
        QTest::newRow("161 groups") << Call([=] { return CBuildMessage::BuildGetLotteryGroup(id); }) << 161u
                                    << quint8(1) << Le().text(kId, 12).bytes();
        QTest::newRow("162 followed") << Call([=] { return CBuildMessage::BuildGetAttentionLottery(id); })
                                      << 162u << quint8(1) << Le().text(kId, 12).bytes();
        QTest::newRow("164 create group")
            << Call([=] { return CBuildMessage::BuildLotteryGroupOper(id, 0, 3, "grp"); }) << 164u
            << quint8(1) << Le().text(kId, 12).u32(0).u32(3).text("grp", 32).bytes();
        QTest::newRow("166 delete group")
            << Call([=] { return CBuildMessage::BuildLotteryGroupOper(id, 1, 3, "grp"); }) << 166u
            << quint8(1) << Le().text(kId, 12).u32(1).u32(3).text("grp", 32).bytes();
        QTest::newRow("165 rename group, name cut at 32")
            << Call([=] { return CBuildMessage::BuildLotteryGroupOper(id, 2, 3, QString(40, 'g')); }) << 165u
            << quint8(1) << Le().text(kId, 12).u32(2).u32(3).text(QByteArray(32, 'g'), 32).bytes();
        QTest::newRow("167 follow, empty list")
            << Call([=] { return CBuildMessage::BuildManagerLottery(id, {}); }) << 167u << quint8(1)
            << Le().text(kId, 12).u32(0).bytes();
        QTest::newRow("167 follow, two entries in order")
            << Call([=] {
                   FollowedLotteryRecord a;
                   a.LotteryId = 21;
                   a.GroupId = 1;
                   FollowedLotteryRecord b;
                   b.LotteryId = 5;
                   b.GroupId = 1;
                   return CBuildMessage::BuildManagerLottery(id, {a, b});
               })
            << 167u << quint8(1)
            << Le().text(kId, 12).u32(2).u32(21).u32(1).u32(0).u32(5).u32(1).u32(0).bytes();
        QTest::newRow("168 delete") << Call([=] { return CBuildMessage::BuildDelLottery(id, 33); }) << 168u
                                    << quint8(1) << Le().text(kId, 12).u32(33).bytes();
        QTest::newRow("170 move: value 2 first")
            << Call([=] { return CBuildMessage::BuildMoveLottery(id, 111, 222); }) << 170u << quint8(1)
            << Le().text(kId, 12).u32(222).u32(111).bytes();
        QTest::newRow("171 explanation") << Call([=] { return CBuildMessage::BuildGetPlayExplain(id, 44); })
                                         << 171u << quint8(1) << Le().text(kId, 12).u32(44).bytes();
        QTest::newRow("173 all") << Call([=] { return CBuildMessage::BuildGetAllLottery(id); }) << 173u
                                 << quint8(1) << Le().text(kId, 12).bytes();
        QTest::newRow("179 class version")
            << Call([] { return CBuildMessage::BuildGetLotteryClassVer(QString::fromLatin1(kFullId)); })
            << 179u << quint8(1) << Le().raw(kFullId).bytes();
        QTest::newRow("180 draws") << Call([=] {
            return CBuildMessage::BuildUpdateWinNums(id, {7, 8, 9});
        }) << 180u << quint8(1) << Le().text(kId, 12).u32(3).u32(7).u32(8).u32(9).bytes();
        QTest::newRow("182 omitted numbers, plain")
            << Call([=] { return CBuildMessage::BuildGetLotteryOmitNums(55, "2026001", id); }) << 182u
            << quint8(0) << Le().text(kId, 12).u32(55).text("2026001", 20).bytes();
    }

    void lotteryBuilders()
    {
        QFETCH(Call, call);
        QFETCH(quint32, msgId);
        QFETCH(quint8, encrypt);
        QFETCH(QByteArray, body);
        MonoTick::SetSourceForTest([] { return quint32(0x01020304u); });
        QVERIFY(call());
        CheckFramed(MSG_LINK_LOTTERY, encrypt, 2, msgId, 1, body);
        QCOMPARE(U32At(m_sink.sent[0].bytes, 0), 0u);
    }

    void advertBuilders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("208 login") << Call([] { return CBuildMessage::BuildAdvertLogin(kIdText); }) << 208u
                                   << Le().text(kId, 12).bytes();
        QTest::newRow("209 logout, full id")
            << Call([] { return CBuildMessage::BuildAdvertLogout(QString::fromLatin1(kFullId) + "99"); })
            << 209u << Le().raw(kFullId).bytes();
        QTest::newRow("210 kind") << Call([] { return CBuildMessage::BuildGetAdvertise(kIdText, 3); }) << 210u
                                  << Le().text(kId, 12).u32(3).bytes();
    }

    void advertBuilders()
    {
        QFETCH(Call, call);
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QVERIFY(call());
        CheckFramed(MSG_LINK_ADVERT, 0, 1, msgId, 1, body);
    }
};

QTEST_GUILESS_MAIN(TestCBuildMessageRoom)
#include "tst_cbuildmessage_room.moc"
