// The client-link bodies as the main client reads them: each message, framed
// behind its 28-byte head, is handed to ZqClient's own window-message
// receiver over the recording endpoint, and must reach its main-window call
// with the fields it was built from. Byte-level cases read the bodies with the
// peers' own reader.
#include "core/cbuildmsgtosever.h"

#include "ZqClient/core/iwinmsgmainwindow.h"
#include "ZqClient/core/recwindowsmessage.h"
#include "capturedlog.h"
#include "lereader.h"
#include "lewriter.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "recordingwinmsgmainwindow.h"

#include <QtTest>

#include <functional>

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
constexpr quint32 kBrimleEndpoint = 5;

/** The head fields of a client-link message, read with the peers' reader. */
struct ClientHead
{
    explicit ClientHead(const QByteArray &m)
    {
        LeReader r(m);
        seq = r.u32();
        enterprise = r.u8();
        flag = r.u8();
        business = r.u8();
        msgId = r.u32();
        version = r.u8();
        result = r.u32();
        reserved1 = r.u32();
        reserved2 = r.u32();
        bodyLength = r.u32();
    }
    quint32 seq, msgId, result, reserved1, reserved2, bodyLength;
    quint8 enterprise, flag, business, version;
};

// ZqBrimle's greeting, written field by field: it tells the receiver where answers go.
QByteArray Hello()
{
    LeWriter w;
    w.u32(0).u8(0xAA).u8(0).u8(1).u32(0x10000C).u8(1).u32(0).u32(0).u32(0).u32(20);
    w.u32(kBrimleEndpoint).u32(kRoom).text(kOwn, 12);
    return w.data();
}

QString Repeat(const QString &s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

using BuildCall = std::function<void()>;
Q_DECLARE_METATYPE(BuildCall)

class TestClientLinkBodies : public QObject
{
    Q_OBJECT

private:
    RecordingClientEntry *m_entry = nullptr;

    QByteArray OnlyBody()
    {
        if (m_entry->SentMessages().size() != 1)
            return QByteArray();
        return m_entry->SentMessages().first().message.mid(28);
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        CapturedLog::Clear();
        m_entry = new RecordingClientEntry;
    }
    void cleanup()
    {
        delete m_entry;
        m_entry = nullptr;
    }

    void readByTheMainClient_data()
    {
        using B = CBuildMsgToSever;
        QTest::addColumn<std::function<void()>>("build");
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<unsigned>("module");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<quint32>("answer"); // 0: none

        const QString other = QStringLiteral("200300400");
        QTest::newRow("0x100001 add friend") << std::function<void()>([=] {
            B::BuildZqClientUserReq(2, B::kMsgAddFriend, kRoom, kOwn, other);
        }) << 0x100001u << 2u << 28 << QStringList{"ShowSearchDlg|0|200300400|0|0|"}
                                             << 0u;
        QTest::newRow("0x100002 chat") << std::function<void()>([=] {
            B::BuildZqClientUserReq(2, B::kMsgChatWithUser, kRoom, kOwn, other);
        }) << 0x100002u << 2u << 28 << QStringList{"OpenChatFromBrimle|100200300|200300400"}
                                       << 0u;
        QTest::newRow("0x100003 user info") << std::function<void()>([=] {
            B::BuildZqClientUserReq(15, B::kMsgShowUserInfo, kRoom, kOwn, other);
        }) << 0x100003u << 15u << 28 << QStringList{"ShowBrimleFriendInfo|8001|100200300|200300400"}
                                            << 0u;
        QTest::newRow("0x100006 exit") << std::function<void()>([=] {
            B::BuildZqClientUserReq(1, B::kMsgExitRoom, kRoom, kOwn, QString());
        }) << 0x100006u << 1u << 28 << QStringList{"BrimleExit|8001|100200300"}
                                       << 0x101006u;
        QTest::newRow("0x10001B removed") << std::function<void()>([=] {
            B::BuildZqClientUserReq(2, B::kMsgRemovedFromRoom, kRoom, "300400500", kOwn);
        }) << 0x10001Bu << 2u << 28 << QStringList{"HandleBrimleKickOut|8001|300400500"}
                                          << 0u;
        QTest::newRow("0x100007 host left")
            << std::function<void()>([=] { B::BuildExitChairmanReq(1, B::kMsgExitChairman, kRoom, kOwn, 2); })
            << 0x100007u << 1u << 20 << QStringList{"BrimleExit|8001|100200300|2"} << 0x101007u;
        QTest::newRow("0x100005 icon: room, picture, id") << std::function<void()>([=] {
            B::BuildRoomIconUpdateReq(1, B::kMsgRoomIconUpdate, kRoom, 15, kOwn);
        }) << 0x100005u << 1u << 20 << QStringList{"BrimleUpdateIcon|8001|15"}
                                                          << 0u;
        QTest::newRow("0x10000A name") << std::function<void()>([=] {
            B::BuildRoomNameUpdateReq(1, B::kMsgRoomNameUpdate, kRoom, kOwn, QStringLiteral("彩票之家"));
        }) << 0x10000Au << 1u << 48 << QStringList{"BrimleUpdateName|8001|彩票之家"}
                                       << 0u;
        QTest::newRow("0x100010 application")
            << std::function<void()>([=] {
                   B::BuildJoinApplicationReq(1, B::kMsgJoinApplication, kRoom, kOwn, other, "let me in");
               })
            << 0x100010u << 1u << 156
            << QStringList{"HandleBrimleRoomApply|8001|200300400|100200300|let me in"} << 0u;
        QTest::newRow("0x10000D upload")
            << std::function<void()>([=] {
                   B::BuildBrimleUploadFileReq(6, B::kMsgUploadFile, kRoom, kOwn, "pic.png",
                                               "/home/u/pic.png", Q_INT64_C(5000000000));
               })
            << 0x10000Du << 6u << 536
            << QStringList{"UploadRoomPicture|8001|pic.png|/home/u/pic.png|705032704|1"} << 0x10100Du;
        QTest::newRow("0x10000F download")
            << std::function<void()>([=] {
                   B::BuildBrimleDownloadFileReq(6, B::kMsgDownloadFile, kRoom, "pic.png", other,
                                                 "0123456789abcdef0123456789abcdef");
               })
            << 0x10000Fu << 6u << 305
            << QStringList{"DownloadRoomPicture|8001|pic.png|100200300|0123456789abcdef0123456789abcdef"}
            << 0x10100Fu;
        QTest::newRow("0x100009 mass message") << std::function<void()>([=] {
            B::BuildSendSelfishMessageReq(17, B::kMsgSelfishMessage, kRoom, kOwn, QStringLiteral("大家好"),
                                          {"a1", "b2", "c3"});
        }) << 0x100009u << 17u << 1080
                                               << QStringList{"SendChatFromBrimle|a1|大家好",
                                                              "SendChatFromBrimle|b2|大家好",
                                                              "SendChatFromBrimle|c3|大家好"}
                                               << 0u;
        QTest::newRow("0x100008 invitation")
            << std::function<void()>([=] {
                   B::BuildInviteFriendsJoinRoomReq(2, B::kMsgInviteFriends, kOwn, kRoom,
                                                    QStringLiteral("彩票之家"),
                                                    QString::fromUtf8(B::kInviteText), {"x1", "y2"});
               })
            << 0x100008u << 2u << 208
            << QStringList{"SendRoomNotify|100200300|8001|彩票之家|85|2|欢迎加入本群|x1,y2|0"} << 0u;
    }
    void readByTheMainClient()
    {
        QFETCH(std::function<void()>, build);
        QFETCH(quint32, msgId);
        QFETCH(unsigned, module);
        QFETCH(int, bodySize);
        QFETCH(QStringList, calls);
        QFETCH(quint32, answer);

        build();
        QCOMPARE(m_entry->SentMessages().size(), 1);
        const RecordingClientEntry::Sent sent = m_entry->SentMessages().first();
        QCOMPARE(sent.module, module);
        QCOMPARE(sent.msgId, msgId);
        QCOMPARE(sent.message.size(), 28 + bodySize);
        const ClientHead head(sent.message);
        QCOMPARE(head.seq, 0u);
        QCOMPARE(head.enterprise, quint8(0xAA));
        QCOMPARE(head.flag, quint8(0));
        QCOMPARE(head.business, quint8(1));
        QCOMPARE(head.msgId, msgId);
        QCOMPARE(head.version, quint8(1));
        QCOMPARE(head.result + head.reserved1 + head.reserved2, 0u);
        QCOMPARE(head.bodyLength, quint32(bodySize));

        RecordingMainWindow window;
        RecordingWinMsgEndpoint endpoint;
        endpoint.SetEndpointAlive(kBrimleEndpoint, true);
        RecWindowsMessage receiver(&window, kOwn, nullptr, &endpoint);
        endpoint.Deliver(Hello());
        receiver.HandleRecWindowMessage();
        QCOMPARE(receiver.PeerWindow(), kBrimleEndpoint);

        QByteArray stamped = sent.message;
        stamped[0] = char(9); // the window link's sequence number
        endpoint.Deliver(stamped);
        receiver.HandleRecWindowMessage();
        QCOMPARE(window.calls, calls);
        if (answer) {
            QCOMPARE(endpoint.SentMessages().size(), 1);
            const ClientHead answerHead(endpoint.SentMessages().first().message);
            QCOMPARE(answerHead.msgId, answer);
            QCOMPARE(answerHead.seq, 9u);
            QCOMPARE(endpoint.SentMessages().first().endpointId, kBrimleEndpoint);
        }
    }

    void twelveCharacterIdFillsItsField()
    {
        CBuildMsgToSever::BuildZqClientUserReq(2, 0x100001, kRoom, "123456789012", "abcdefghijkl");
        const QByteArray body = OnlyBody();
        QCOMPARE(body.size(), 28);
        QCOMPARE(body.mid(4, 12), QByteArray("123456789012"));
        QCOMPARE(body.mid(16, 12), QByteArray("abcdefghijkl"));
        QVERIFY(!body.mid(4, 24).contains('\0'));
    }

    void longerIdIsRefused_data()
    {
        using B = CBuildMsgToSever;
        QTest::addColumn<std::function<void()>>("build");
        const QString thirteen = QStringLiteral("1234567890123");
        QTest::newRow("own id") << std::function<void()>(
            [=] { B::BuildZqClientUserReq(2, B::kMsgAddFriend, kRoom, thirteen, "200300400"); });
        QTest::newRow("other id") << std::function<void()>(
            [=] { B::BuildZqClientUserReq(2, B::kMsgAddFriend, kRoom, kOwn, thirteen); });
        QTest::newRow("twelve bytes in four characters and more") << std::function<void()>(
            [=] { B::BuildExitChairmanReq(1, B::kMsgExitChairman, kRoom, "一二三四x", 2); });
        QTest::newRow("uploader") << std::function<void()>(
            [=] { B::BuildBrimleDownloadFileReq(6, B::kMsgDownloadFile, kRoom, "p", thirteen, "m"); });
        QTest::newRow("recipient") << std::function<void()>([=] {
            B::BuildSendSelfishMessageReq(17, B::kMsgSelfishMessage, kRoom, kOwn, "hi", {"a1", thirteen});
        });
        QTest::newRow("friend") << std::function<void()>([=] {
            B::BuildInviteFriendsJoinRoomReq(2, B::kMsgInviteFriends, kOwn, kRoom, "r", "t", {thirteen});
        });
    }
    void longerIdIsRefused()
    {
        QFETCH(std::function<void()>, build);
        build();
        QVERIFY(m_entry->SentMessages().isEmpty());
        QVERIFY(CapturedLog::Text().contains("is longer than its field, not sent"));
    }

    void emptyOtherIdLeavesItsFieldZero()
    {
        CBuildMsgToSever::BuildZqClientUserReq(1, 0x100006, kRoom, kOwn, QString());
        const QByteArray body = OnlyBody();
        QCOMPARE(LeReader(body, 0).u32(), kRoom);
        QCOMPARE(body.mid(16, 12), QByteArray(12, '\0'));
    }

    void roomNameFillsOrIsCutAtACharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        const QString eleven = Repeat(QStringLiteral("彩"), 11); // 33 bytes
        QTest::newRow("32 bytes") << QString(32, 'n') << QByteArray(32, 'n');
        QTest::newRow("33 ASCII bytes") << QString(33, 'n') << QByteArray(32, 'n');
        QTest::newRow("33 bytes of 3-byte characters")
            << eleven << Repeat(QStringLiteral("彩"), 10).toUtf8().append(QByteArray(2, '\0'));
    }
    void roomNameFillsOrIsCutAtACharacter()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        CBuildMsgToSever::BuildRoomNameUpdateReq(1, 0x10000A, kRoom, kOwn, name);
        QCOMPARE(OnlyBody().mid(16, 32), field);
    }

    void massMessageSizes_data()
    {
        QTest::addColumn<int>("recipients");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
    }
    void massMessageSizes()
    {
        QFETCH(int, recipients);
        QStringList ids;
        for (int i = 0; i < recipients; ++i)
            ids << QStringLiteral("id%1").arg(i);
        CBuildMsgToSever::BuildSendSelfishMessageReq(17, 0x100009, kRoom, kOwn, "hi", ids);
        const QByteArray body = OnlyBody();
        QCOMPARE(body.size(), 1044 + 12 * recipients);
        QCOMPARE(LeReader(body, 1040).u32(), quint32(recipients));
        for (int i = 0; i < recipients; ++i)
            QCOMPARE(body.mid(1044 + 12 * i, 12), ids.at(i).toUtf8().leftJustified(12, '\0'));
    }

    void invitationOfTwo()
    {
        CBuildMsgToSever::BuildInviteFriendsJoinRoomReq(2, 0x100008, kOwn, kRoom, "room", "text",
                                                        {"f1", "f2"});
        const QByteArray body = OnlyBody();
        QCOMPARE(body.size(), 208);
        QCOMPARE(body.left(12), kOwn.toUtf8().leftJustified(12, '\0'));
        QCOMPARE(LeReader(body, 12).u32(), kRoom);
        QCOMPARE(LeReader(body, 48).u32(), 2u);
        QCOMPARE(LeReader(body, 180).u32(), 0u);
        QCOMPARE(body.mid(184, 12), QByteArray("f1").leftJustified(12, '\0'));
        QCOMPARE(body.mid(196, 12), QByteArray("f2").leftJustified(12, '\0'));
    }

    // Texts of 1,023 bytes or more keep the last byte of their field zero and
    // are never cut inside a character; the main client reads them back whole.
    void longTextsAreCutAtACharacter_data()
    {
        QTest::addColumn<bool>("invitation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("1023 ASCII") << false << QString(1023, 'a') << QString(1023, 'a');
        QTest::newRow("1500 ASCII") << false << QString(1500, 'a') << QString(1023, 'a');
        const QString wide = QStringLiteral("a") + Repeat(QStringLiteral("你"), 400); // 1201 bytes
        QTest::newRow("3-byte characters")
            << false << wide << QStringLiteral("a") + Repeat(QStringLiteral("你"), 340);
        const QString invite = QStringLiteral("ab") + Repeat(QStringLiteral("你"), 50); // 152 bytes
        QTest::newRow("invitation text")
            << true << invite << QStringLiteral("ab") + Repeat(QStringLiteral("你"), 41);
    }
    void longTextsAreCutAtACharacter()
    {
        QFETCH(bool, invitation);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        if (invitation)
            CBuildMsgToSever::BuildInviteFriendsJoinRoomReq(2, 0x100008, kOwn, kRoom, "room", text, {"f1"});
        else
            CBuildMsgToSever::BuildSendSelfishMessageReq(17, 0x100009, kRoom, kOwn, text, {"f1"});
        const QByteArray body = OnlyBody();
        const int offset = invitation ? 52 : 16;
        const int width = invitation ? 128 : 1024;
        const QByteArray field = body.mid(offset, width);
        QCOMPARE(field.at(width - 1), '\0');
        QCOMPARE(field.left(kept.toUtf8().size()), kept.toUtf8());
        QCOMPARE(field.mid(kept.toUtf8().size()), QByteArray(width - kept.toUtf8().size(), '\0'));

        RecordingMainWindow window;
        RecordingWinMsgEndpoint endpoint;
        RecWindowsMessage receiver(&window, kOwn, nullptr, &endpoint);
        endpoint.Deliver(m_entry->SentMessages().first().message);
        receiver.HandleRecWindowMessage();
        QCOMPARE(window.calls.size(), 1);
        QVERIFY2(window.calls.first().contains("|" + kept + "|") || window.calls.first().endsWith("|" + kept),
                 qPrintable(window.calls.first().left(80)));
    }

    void withoutTheWindowLinkNothingIsSent()
    {
        cleanup();
        CBuildMsgToSever::BuildZqClientUserReq(2, 0x100001, kRoom, kOwn, "x");
        QVERIFY(CapturedLog::Text().contains("no main-client link yet"));
        init();
        QVERIFY(m_entry->SentMessages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestClientLinkBodies)
#include "tst_clientlinkbodies.moc"
