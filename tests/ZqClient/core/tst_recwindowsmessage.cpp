#include "core/recwindowsmessage.h"

#include "brimlewinmsgpeer.h"
#include "core/iwinmsgmainwindow.h"
#include "lereader.h"
#include "lewriter.h"
#include "recordingwinmsgendpoint.h"
#include "recordingwinmsgmainwindow.h"
#include "winmsgendpoint.h"
#include "winmsgruntime.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kWaitMs = 5000;
constexpr int kManualTicksMs = 3600 * 1000; // ticks are driven by the test
const QString kOwn = QStringLiteral("10001");
const QString kOther = QStringLiteral("20002");

// Bodies of ZqBrimle's messages, field by field from the layouts.
QByteArray PairBody(quint32 room, const QString &own, const QString &other)
{
    return LeWriter().u32(room).text(own, 12).text(other, 12).data();
}
QByteArray IconBody(quint32 room, quint32 picture, const QString &own)
{
    return LeWriter().u32(room).u32(picture).text(own, 12).data();
}
QByteArray IdRoleBody(quint32 room, const QString &own, quint32 role)
{
    return LeWriter().u32(room).text(own, 12).u32(role).data();
}
QByteArray InviteBody(const QString &own, quint32 room, const QString &name, quint32 count,
                      const QString &text, quint32 value, const QStringList &ids)
{
    LeWriter w;
    w.text(own, 12).u32(room).text(name, 32).u32(count).text(text, 128).u32(value);
    for (const QString &id : ids)
        w.text(id, 12);
    return w.data();
}
QByteArray SelfishBody(quint32 room, const QString &own, const QString &text, quint32 count,
                       const QStringList &ids)
{
    LeWriter w;
    w.u32(room).text(own, 12).text(text, 1024).u32(count);
    for (const QString &id : ids)
        w.text(id, 12);
    return w.data();
}
QByteArray RoomTextBody(quint32 room, const QString &own, const QByteArray &tail)
{
    return LeWriter().u32(room).text(own, 12).bytes(tail).data();
}
QByteArray UploadBody(quint32 room, const QString &own, const QString &path, const QString &name,
                      quint64 size)
{
    return LeWriter().u32(room).text(own, 12).text(path, 256).text(name, 256).u64(size).data();
}
QByteArray DownloadBody(quint32 room, const QString &path, const QString &account, const QString &md5)
{
    return LeWriter().u32(room).text(path, 256).text(account, 12).text(md5, 33).data();
}
QByteArray HelloBody(quint32 handle, quint32 room)
{
    return BrimleWinMsgPeer::HelloBody(handle, room, kOwn);
}

QByteArray Msg(quint32 seq, quint32 id, const QByteArray &body)
{
    return BrimleWinMsgPeer::Message(seq, id, body);
}

/** The 20-byte answer as ZqBrimle reads it: head, then 0, peer room, account id. */
QByteArray AnswerBytes(quint32 seq, quint32 id, quint32 room, const QString &account)
{
    return Msg(seq, id, LeWriter().u32(0).u32(room).text(account, 12).data());
}

const QByteArray kMd5 = "0123456789abcdef0123456789abcdef";

} // namespace

class TestRecWindowsMessage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listensUnderAccountId();
    void burstIsHandledOnePerTick();
    void timerRunsOnlyWhileMessagesWait();
    void burstDrainsWithinTheBudget();
    void fullQueueRefusesWithALogLine();
    void emptyMessageIsNotQueued();
    void handlersCallTheMainWindow_data();
    void handlersCallTheMainWindow();
    void otherAccountDoesNothing_data();
    void otherAccountDoesNothing();
    void shortMessagesAreDropped_data();
    void shortMessagesAreDropped();
    void idsWithoutHandlerAreLogged_data();
    void idsWithoutHandlerAreLogged();
    void answersCarryEchoAndPeerRoom_data();
    void answersCarryEchoAndPeerRoom();
    void ownMessagesGoldenBytes();
    void sendsFollowTheLastHello();
    void missingMainWindowSendsNoAnswer();

    void loopbackAnswersFollowTheLastHello();
    void loopbackRefusesOtherUsersProcess();
    void loopbackFloodStaysWithinTheQueueBound();

private:
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m_rec->HandleRecWindowMessage();
    }
    void Hello(quint32 handle, quint32 room)
    {
        m_fake->SetEndpointAlive(handle, true);
        m_fake->Deliver(Msg(0, 0x10000C, HelloBody(handle, room)));
        Tick();
    }

    RecordingMainWindow *m_window = nullptr;
    RecordingWinMsgEndpoint *m_fake = nullptr;
    RecWindowsMessage *m_rec = nullptr;
};

void TestRecWindowsMessage::init()
{
    m_window = new RecordingMainWindow;
    m_fake = new RecordingWinMsgEndpoint;
    m_rec = new RecWindowsMessage(m_window, kOwn, nullptr, m_fake);
    // Budget 0: one message a tick, so each tick's work is visible.
    m_rec->SetTiming({kManualTicksMs, 0, 5000});
}

void TestRecWindowsMessage::cleanup()
{
    delete m_rec;
    delete m_fake;
    delete m_window;
}

void TestRecWindowsMessage::listensUnderAccountId()
{
    QCOMPARE(m_fake->ListenedAccount(), kOwn);
}

void TestRecWindowsMessage::burstIsHandledOnePerTick()
{
    m_fake->Deliver(Msg(1, 0x100001, PairBody(7, kOwn, "a")));
    m_fake->Deliver(Msg(2, 0x100001, PairBody(7, kOwn, "b")));
    m_fake->Deliver(Msg(3, 0x100001, PairBody(7, kOwn, "c")));
    QCOMPARE(m_rec->QueuedCount(), 3);
    QVERIFY(m_window->calls.isEmpty());

    const QString search("ShowSearchDlg|0|%1|0|0|");
    Tick();
    QCOMPARE(m_window->calls, QStringList{search.arg("a")});
    Tick();
    QCOMPARE(m_window->calls, (QStringList{search.arg("a"), search.arg("b")}));
    Tick();
    QCOMPARE(m_window->calls, (QStringList{search.arg("a"), search.arg("b"), search.arg("c")}));
    Tick();
    QCOMPARE(m_window->calls.size(), 3);
    QCOMPARE(m_rec->QueuedCount(), 0);
}

// The tick timer runs only while messages wait: idle, the receiver costs no wake-ups.
void TestRecWindowsMessage::timerRunsOnlyWhileMessagesWait()
{
    m_rec->SetTiming({5, 0, 5000});
    QVERIFY(!m_rec->IsAwake());
    m_fake->Deliver(Msg(1, 0x100001, PairBody(7, kOwn, "a")));
    m_fake->Deliver(Msg(2, 0x100001, PairBody(7, kOwn, "b")));
    QVERIFY(m_rec->IsAwake());
    QTRY_COMPARE(m_window->calls.size(), 2);
    QTRY_VERIFY(!m_rec->IsAwake());
    m_fake->Deliver(Msg(3, 0x100001, PairBody(7, kOwn, "c")));
    QTRY_COMPARE(m_window->calls.size(), 3);
    QTRY_VERIFY(!m_rec->IsAwake());
}

void TestRecWindowsMessage::burstDrainsWithinTheBudget()
{
    m_rec->SetTiming({kManualTicksMs, 3600 * 1000, 5000});
    for (const char *name : {"a", "b", "c"})
        m_fake->Deliver(Msg(1, 0x100001, PairBody(7, kOwn, name)));
    Tick();
    const QString search("ShowSearchDlg|0|%1|0|0|");
    QCOMPARE(m_window->calls, (QStringList{search.arg("a"), search.arg("b"), search.arg("c")}));
    QCOMPARE(m_rec->QueuedCount(), 0);
}

void TestRecWindowsMessage::fullQueueRefusesWithALogLine()
{
    m_rec->SetTiming({kManualTicksMs, 3600 * 1000, 2});
    QTest::ignoreMessage(QtWarningMsg,
                         "RecWindowsMessage: queue full at 2 messages, message dropped (1 so far)");
    for (const char *name : {"a", "b", "c", "d"})
        m_fake->Deliver(Msg(1, 0x100001, PairBody(7, kOwn, name)));
    QCOMPARE(m_rec->QueuedCount(), 2);
    QCOMPARE(m_rec->DroppedCount(), quint64(2));
    Tick();
    const QString search("ShowSearchDlg|0|%1|0|0|");
    QCOMPARE(m_window->calls, (QStringList{search.arg("a"), search.arg("b")}));
    // Drained, the queue takes messages again.
    m_fake->Deliver(Msg(1, 0x100001, PairBody(7, kOwn, "e")));
    Tick();
    QCOMPARE(m_window->calls.last(), search.arg("e"));
}

void TestRecWindowsMessage::emptyMessageIsNotQueued()
{
    m_fake->Deliver(QByteArray());
    QCOMPARE(m_rec->QueuedCount(), 0);
    Tick();
    QVERIFY(m_window->calls.isEmpty());
}

void TestRecWindowsMessage::handlersCallTheMainWindow_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("calls");

    QByteArray roomInfo;
    for (int i = 0; i < 384; ++i)
        roomInfo.append(char(i * 7));

    QTest::newRow("0x100001 add friend")
        << 0x100001u << PairBody(9, kOwn, kOther) << QStringList{"ShowSearchDlg|0|20002|0|0|"};
    QTest::newRow("0x100002 chat") << 0x100002u << PairBody(9, kOwn, kOther)
                                   << QStringList{"OpenChatFromBrimle|10001|20002"};
    QTest::newRow("0x100003 friend info") << 0x100003u << PairBody(4000000000u, kOwn, kOther)
                                          << QStringList{"ShowBrimleFriendInfo|4000000000|10001|20002"};
    QTest::newRow("0x100004 join room")
        << 0x100004u << roomInfo
        << QStringList{"ApplyRoomFromBrimle|" + QString::fromLatin1(roomInfo.toHex())};
    QTest::newRow("0x100005 icon") << 0x100005u << IconBody(31, 17, kOwn)
                                   << QStringList{"BrimleUpdateIcon|31|17"};
    QTest::newRow("0x100006 exit") << 0x100006u << PairBody(31, kOwn, QString())
                                   << QStringList{"BrimleExit|31|10001"};
    QTest::newRow("0x100007 exit chairman")
        << 0x100007u << IdRoleBody(31, kOwn, 2) << QStringList{"BrimleExit|31|10001|2"};
    QTest::newRow("0x100008 invite")
        << 0x100008u << InviteBody(kOwn, 31, "房间", 2, "欢迎加入本群", 5, {"30003", "123456789012"})
        << QStringList{"SendRoomNotify|10001|31|房间|85|2|欢迎加入本群|30003,123456789012|5"};
    QTest::newRow("0x100008 invite nobody") << 0x100008u << InviteBody(kOwn, 31, "r", 0, "t", 0, {})
                                            << QStringList{"SendRoomNotify|10001|31|r|85|0|t||0"};
    QTest::newRow("0x100009 private messages")
        << 0x100009u << SelfishBody(31, kOwn, "hi", 2, {"30003", "40004"})
        << QStringList{"SendChatFromBrimle|30003|hi", "SendChatFromBrimle|40004|hi"};
    QTest::newRow("0x10000A name") << 0x10000Au << RoomTextBody(31, kOwn, QByteArray("新名字\0junk", 13))
                                   << QStringList{"BrimleUpdateName|31|新名字"};
    QTest::newRow("0x10000A name without zero")
        << 0x10000Au << RoomTextBody(31, kOwn, "abc") << QStringList{"BrimleUpdateName|31|abc"};
    QTest::newRow("0x10000D upload") << 0x10000Du
                                     << UploadBody(31, kOwn, "/p/a.png", "a.png", (quint64(3) << 32) | 5u)
                                     << QStringList{"UploadRoomPicture|31|/p/a.png|a.png|5|3"};
    QTest::newRow("0x10000F download") << 0x10000Fu << DownloadBody(31, "/p/b.png", kOther, kMd5)
                                       << QStringList{"DownloadRoomPicture|31|/p/b.png|10001|" + kMd5};
    QTest::newRow("0x100010 room host")
        << 0x100010u << LeWriter().u32(31).text("40004", 12).text("50005", 12).bytes("apply").data()
        << QStringList{"HandleBrimleRoomApply|31|50005|40004|apply"};
    QTest::newRow("0x10001A notice") << 0x10001Au << RoomTextBody(31, kOwn, QByteArray("公告\0", 7))
                                     << QStringList{"UpdateRoomPubTalk|31|公告"};
    QTest::newRow("0x10001B kicked") << 0x10001Bu << PairBody(31, "60006", kOwn)
                                     << QStringList{"HandleBrimleKickOut|31|60006"};
    QTest::newRow("0x10001C role") << 0x10001Cu << IdRoleBody(31, kOwn, 1)
                                   << QStringList{"UpdateBrimleRole|31|1"};
    QTest::newRow("0x10000C hello") << 0x10000Cu << HelloBody(77, 31) << QStringList{};
}

void TestRecWindowsMessage::handlersCallTheMainWindow()
{
    QFETCH(quint32, id);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, calls);

    m_fake->Deliver(Msg(12, id, body));
    Tick();
    QCOMPARE(m_window->calls, calls);
}

void TestRecWindowsMessage::otherAccountDoesNothing_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("0x100001") << 0x100001u << PairBody(9, kOther, kOwn);
    QTest::newRow("0x100002") << 0x100002u << PairBody(9, kOther, kOwn);
    QTest::newRow("0x100003") << 0x100003u << PairBody(9, kOther, kOwn);
    QTest::newRow("0x100005") << 0x100005u << IconBody(9, 1, kOther);
    QTest::newRow("0x100006") << 0x100006u << PairBody(9, kOther, kOwn);
    QTest::newRow("0x100007") << 0x100007u << IdRoleBody(9, kOther, 2);
    QTest::newRow("0x100008") << 0x100008u << InviteBody(kOther, 9, "r", 1, "t", 0, {kOwn});
    QTest::newRow("0x100009") << 0x100009u << SelfishBody(9, kOther, "t", 1, {kOwn});
    QTest::newRow("0x10000A") << 0x10000Au << RoomTextBody(9, kOther, "n");
    QTest::newRow("0x10000D") << 0x10000Du << UploadBody(9, kOther, "p", "n", 1);
    QTest::newRow("0x10001A") << 0x10001Au << RoomTextBody(9, kOther, "n");
    QTest::newRow("0x10001B someone else kicked") << 0x10001Bu << PairBody(9, kOwn, kOther);
    QTest::newRow("0x10001C") << 0x10001Cu << IdRoleBody(9, kOther, 1);
    QTest::newRow("prefix of own id") << 0x100002u << PairBody(9, "1000", kOwn);
    QTest::newRow("own id and more") << 0x100002u << PairBody(9, "100012", kOwn);
}

void TestRecWindowsMessage::otherAccountDoesNothing()
{
    QFETCH(quint32, id);
    QFETCH(QByteArray, body);

    Hello(77, 31);
    m_fake->Deliver(Msg(12, id, body));
    Tick();
    QVERIFY(m_window->calls.isEmpty());
    QVERIFY(m_fake->SentMessages().isEmpty()); // no answer either
}

void TestRecWindowsMessage::shortMessagesAreDropped_data()
{
    QTest::addColumn<QByteArray>("message");

    const struct
    {
        quint32 id;
        QByteArray body;
    } full[] = {
        {0x100001, PairBody(9, kOwn, kOther)},
        {0x100002, PairBody(9, kOwn, kOther)},
        {0x100003, PairBody(9, kOwn, kOther)},
        {0x100004, QByteArray(384, 'r')},
        {0x100005, IconBody(9, 1, kOwn)},
        {0x100006, PairBody(9, kOwn, kOther)},
        {0x100007, IdRoleBody(9, kOwn, 2)},
        {0x100008, InviteBody(kOwn, 9, "r", 0, "t", 0, {})},
        {0x100009, SelfishBody(9, kOwn, "t", 0, {})},
        {0x10000A, RoomTextBody(9, kOwn, QByteArray())},
        {0x10000C, HelloBody(77, 31)},
        {0x10000D, UploadBody(9, kOwn, "p", "n", 1)},
        {0x10000F, DownloadBody(9, "p", kOwn, kMd5)},
        {0x100010, PairBody(9, kOwn, kOther)},
        {0x10001A, RoomTextBody(9, kOwn, QByteArray())},
        {0x10001B, PairBody(9, kOther, kOwn)},
        {0x10001C, IdRoleBody(9, kOwn, 1)},
    };
    for (const auto &f : full) {
        const QByteArray cut = f.body.left(f.body.size() - 1);
        QTest::newRow(qPrintable(QString("0x%1 one byte short").arg(f.id, 0, 16))) << Msg(1, f.id, cut);
    }
    // The counts in 0x100008 and 0x100009 promise more ids than are present.
    QTest::newRow("0x100008 count over ids")
        << Msg(1, 0x100008, InviteBody(kOwn, 9, "r", 3, "t", 0, {"a", "b"}));
    QTest::newRow("0x100008 count all ones")
        << Msg(1, 0x100008, InviteBody(kOwn, 9, "r", 0xFFFFFFFFu, "t", 0, {"a"}));
    QTest::newRow("0x100009 count over ids") << Msg(1, 0x100009, SelfishBody(9, kOwn, "t", 2, {"a"}));
    QTest::newRow("0x100009 count all ones")
        << Msg(1, 0x100009, SelfishBody(9, kOwn, "t", 0x80000000u, {"a"}));
    // The head itself.
    QTest::newRow("shorter than the head") << Msg(1, 0x100001, QByteArray()).left(27);
    QByteArray lying = Msg(1, 0x100001, PairBody(9, kOwn, kOther));
    lying[24] = char(29); // body length 29, 28 bytes present
    QTest::newRow("body length over the bytes") << lying;
    QByteArray huge = Msg(1, 0x100001, PairBody(9, kOwn, kOther));
    huge[27] = char(0xFF);
    QTest::newRow("body length near 2^32") << huge;
    // A head that announces fewer body bytes than the layout needs, with the bytes behind it.
    QByteArray shortHead = Msg(1, 0x100006, PairBody(9, kOwn, kOther));
    shortHead[24] = char(15);
    QTest::newRow("body length under the layout") << shortHead;
}

void TestRecWindowsMessage::shortMessagesAreDropped()
{
    QFETCH(QByteArray, message);

    Hello(77, 31);
    m_fake->Deliver(message);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped$"));
    Tick();
    QVERIFY(m_window->calls.isEmpty());
    QVERIFY(m_fake->SentMessages().isEmpty());
    QCOMPARE(m_rec->PeerWindow(), 77u); // a cut greeting changes nothing
    QCOMPARE(m_rec->PeerRoom(), 31u);
}

void TestRecWindowsMessage::idsWithoutHandlerAreLogged_data()
{
    QTest::addColumn<quint32>("id");
    QTest::newRow("0x10000B") << 0x10000Bu;
    QTest::newRow("0x10000E") << 0x10000Eu;
    QTest::newRow("0x100011") << 0x100011u;
    QTest::newRow("0x100019") << 0x100019u;
    QTest::newRow("0x100000") << 0x100000u;
    QTest::newRow("0x10001D") << 0x10001Du;
    QTest::newRow("answer id 0x101006") << 0x101006u;
}

void TestRecWindowsMessage::idsWithoutHandlerAreLogged()
{
    QFETCH(quint32, id);
    Hello(77, 31);
    m_fake->Deliver(Msg(1, id, PairBody(9, kOwn, kOther) + QByteArray(400, '\0')));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("default. msgId Error: %1").arg(id)));
    Tick();
    QVERIFY(m_window->calls.isEmpty());
    QVERIFY(m_fake->SentMessages().isEmpty());
}

void TestRecWindowsMessage::answersCarryEchoAndPeerRoom_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("0x100006") << Msg(0x01020304, 0x100006, PairBody(9, kOwn, kOther))
                              << AnswerBytes(0x01020304, 0x101006, 31, kOwn);
    QTest::newRow("0x100007") << Msg(5, 0x100007, IdRoleBody(9, kOwn, 2))
                              << AnswerBytes(5, 0x101007, 31, kOwn);
    QTest::newRow("0x10000D") << Msg(6, 0x10000D, UploadBody(9, kOwn, "p", "n", 1))
                              << AnswerBytes(6, 0x10100D, 31, kOwn);
    // No id check for 0x10000F: another account is acted on and answered with its own id.
    QTest::newRow("0x10000F other account")
        << Msg(7, 0x10000F, DownloadBody(9, "p", kOther, kMd5)) << AnswerBytes(7, 0x10100F, 31, kOther);
    QTest::newRow("0x10000F 12-character account")
        << Msg(8, 0x10000F, DownloadBody(9, "p", "123456789012", kMd5))
        << AnswerBytes(8, 0x10100F, 31, "123456789012");
}

void TestRecWindowsMessage::answersCarryEchoAndPeerRoom()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);

    Hello(77, 31);
    m_fake->Deliver(request);
    Tick();
    QCOMPARE(m_window->calls.size(), 1);
    const auto sent = m_fake->SentMessages();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).endpointId, 77u);
    QCOMPARE(sent.at(0).message, answer);
}

void TestRecWindowsMessage::ownMessagesGoldenBytes()
{
    Hello(77, 31);

    m_rec->SendStatusChange(0, kOwn, 3);
    m_rec->SendWindowAnswer(0, kOwn, 0x100011);
    const QString longPath = "/" + QString(300, QChar(0x4E2D)); // cut inside a character
    m_rec->SendRoomFileMessage(0, 4000000001u, longPath, "123456789012345", kMd5 + "tail");

    const auto sent = m_fake->SentMessages();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(0).message, Msg(0, 0x10000B, LeWriter().u32(31).u32(3).text(kOwn, 12).data()));
    QCOMPARE(sent.at(1).message, AnswerBytes(0, 0x100011, 31, kOwn));

    LeWriter file;
    file.u32(4000000001u).text(longPath, 256).text("123456789012", 12).text(kMd5, 32).u8(0);
    QCOMPARE(file.size(), 305);
    QCOMPARE(sent.at(2).message, Msg(0, 0x10000E, file.data()));

    // The head as ZqBrimle reads it, field by field.
    LeReader r(sent.at(2).message);
    QCOMPARE(r.u32(), 0u);
    QCOMPARE(r.u8(), quint8(0xAA));
    QCOMPARE(r.u8(), quint8(0));
    QCOMPARE(r.u8(), quint8(1));
    QCOMPARE(r.u32(), 0x10000Eu);
    QCOMPARE(r.u8(), quint8(1));
    QCOMPARE(r.u32(), 0u);
    QCOMPARE(r.u32(), 0u);
    QCOMPARE(r.u32(), 0u);
    QCOMPARE(r.u32(), 305u);
    QCOMPARE(r.remaining(), 305);
}

void TestRecWindowsMessage::sendsFollowTheLastHello()
{
    // Before any greeting nothing goes out.
    m_fake->SetEndpointAlive(77, true);
    m_rec->SendStatusChange(0, kOwn, 1);
    m_fake->Deliver(Msg(3, 0x100006, PairBody(9, kOwn, kOther)));
    Tick();
    QCOMPARE(m_window->calls.size(), 1); // handled, but unanswered
    QVERIFY(m_fake->SentMessages().isEmpty());

    Hello(77, 31);
    m_rec->SendStatusChange(0, kOwn, 1);
    Hello(88, 32);
    m_rec->SendStatusChange(0, kOwn, 2);
    const auto sent = m_fake->SentMessages();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).endpointId, 77u);
    QCOMPARE(sent.at(1).endpointId, 88u);
    QCOMPARE(sent.at(1).message.mid(28, 4), LeWriter().u32(32).data()); // the new room

    // A vanished endpoint gets nothing, and nothing is logged.
    m_fake->SetEndpointAlive(88, false);
    m_rec->SendStatusChange(0, kOwn, 2);
    QCOMPARE(m_fake->SentMessages().size(), 2);
}

void TestRecWindowsMessage::missingMainWindowSendsNoAnswer()
{
    RecordingWinMsgEndpoint fake;
    RecWindowsMessage rec(nullptr, kOwn, nullptr, &fake);
    rec.SetTickIntervalMs(kManualTicksMs);
    fake.SetEndpointAlive(77, true);
    // Even the greeting needs the main window; so nothing can be answered.
    fake.Deliver(Msg(0, 0x10000C, HelloBody(77, 31)));
    fake.Deliver(Msg(3, 0x100006, PairBody(9, kOwn, kOther)));
    QTest::ignoreMessage(QtWarningMsg, "BrimleHello point is null!!!");
    QTest::ignoreMessage(QtWarningMsg, "BrimleExit point is null!!!");
    rec.HandleRecWindowMessage();
    rec.HandleRecWindowMessage();
    QCOMPARE(rec.PeerWindow(), 0u);
    QVERIFY(fake.SentMessages().isEmpty());
}

void TestRecWindowsMessage::loopbackAnswersFollowTheLastHello()
{
    RecordingMainWindow window;
    RecWindowsMessage rec(&window, "30001");
    rec.SetTickIntervalMs(10);

    BrimleWinMsgPeer first;
    BrimleWinMsgPeer second;
    QVERIFY(first.Listen(1111));
    QVERIFY(second.Listen(2222));
    QVERIFY(first.Connect("30001"));

    first.Greet(1111, 88, "30001");
    first.Send(Msg(5, 0x100006, PairBody(88, "30001", QString())));
    QTRY_COMPARE_WITH_TIMEOUT(first.Received().size(), 1, kWaitMs);
    QCOMPARE(first.Received().at(0), AnswerBytes(5, 0x101006, 88, "30001"));
    QCOMPARE(window.calls, QStringList{"BrimleExit|88|30001"});

    // A second greeting sends everything after it to the new endpoint.
    first.Greet(2222, 99, "30001");
    first.Send(Msg(6, 0x10000F, DownloadBody(99, "/x.png", kOther, kMd5)));
    QTRY_COMPARE_WITH_TIMEOUT(second.Received().size(), 1, kWaitMs);
    QCOMPARE(second.Received().at(0), AnswerBytes(6, 0x10100F, 99, kOther));
    rec.SendStatusChange(0, "30001", 4);
    QTRY_COMPARE_WITH_TIMEOUT(second.Received().size(), 2, kWaitMs);
    QCOMPARE(second.Received().at(1), Msg(0, 0x10000B, LeWriter().u32(99).u32(4).text("30001", 12).data()));
    QCOMPARE(first.Received().size(), 1);

    // Once the endpoint has gone, sends are dropped quietly.
    second.StopListening();
    rec.SendStatusChange(0, "30001", 5);
    QTest::qWait(50);
    QCOMPARE(second.Received().size(), 2);
}

void TestRecWindowsMessage::loopbackRefusesOtherUsersProcess()
{
    RecordingMainWindow window;
    WinMsgEndpoint endpoint;
    endpoint.SetPeerUidReader([](qintptr, quint32 *uid) {
        *uid = WinMsgRuntime::OwnUid() + 1;
        return true;
    });
    QSignalSpy refused(&endpoint, &IWinMsgEndpoint::PeerRefused);
    RecWindowsMessage rec(&window, "30002", nullptr, &endpoint);
    rec.SetTickIntervalMs(10);

    BrimleWinMsgPeer intruder;
    intruder.Connect("30002");
    intruder.Send(Msg(1, 0x100002, PairBody(9, "30002", kOther)));
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, kWaitMs);
    QTest::qWait(50);
    QCOMPARE(rec.QueuedCount(), 0);
    QVERIFY(window.calls.isEmpty());
}

void TestRecWindowsMessage::loopbackFloodStaysWithinTheQueueBound()
{
    constexpr int kFlood = 3000;
    constexpr int kBound = 400;
    RecordingMainWindow window;
    RecWindowsMessage rec(&window, "30002");
    // No tick runs while the flood arrives: everything beyond the bound is refused.
    rec.SetTiming({kManualTicksMs, 3600 * 1000, kBound});
    BrimleWinMsgPeer peer;
    QVERIFY(peer.Connect("30002"));
    for (int i = 0; i < kFlood; ++i)
        peer.Send(Msg(quint32(i), 0x100001, PairBody(7, "30002", QString::number(i))));
    QTRY_COMPARE_WITH_TIMEOUT(quint64(rec.QueuedCount()) + rec.DroppedCount(), quint64(kFlood), 20000);
    QCOMPARE(rec.QueuedCount(), kBound);
    // One tick drains the queue in order; later messages are handled as usual.
    rec.HandleRecWindowMessage();
    QCOMPARE(rec.QueuedCount(), 0);
    QCOMPARE(window.calls.size(), kBound);
    QCOMPARE(window.calls.first(), QStringLiteral("ShowSearchDlg|0|0|0|0|"));
    QCOMPARE(window.calls.last(), QStringLiteral("ShowSearchDlg|0|%1|0|0|").arg(kBound - 1));
    rec.SetTiming({10, 5, kBound});
    peer.Send(Msg(9, 0x100001, PairBody(7, "30002", "last")));
    QTRY_COMPARE_WITH_TIMEOUT(window.calls.last(), QStringLiteral("ShowSearchDlg|0|last|0|0|"), kWaitMs);
}

QTEST_GUILESS_MAIN(TestRecWindowsMessage)
#include "tst_recwindowsmessage.moc"
