// The room chat logic: which chat of the room server is shown and stored,
// the answers and picture messages of both links, the queue's pace, and
// the requests it sends, over a recording Brimle link, a recording
// ZqClient entry and a room database file.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/croomchatbll.h"
#include "core/iroomchatview.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/monotick.h"
#include "capturedlog.h"
#include "lereader.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "sqlfilecheck.h"
#include "udtroompeer.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Kept as text because the logic takes ids as QString. The byte bodies below convert it with
// toLatin1, and its 5 characters fit the 12-byte id fields with zeros behind them.
const QString kOwn = QStringLiteral("10001");
const QByteArray kOther = "20002";
constexpr quint32 kRoom = 8001;
// Mixes lower and upper case hex digits, so a check that accepts this value accepts both. With its
// 32 digits it leaves one zero byte in a 33-byte MD5 field.
const QByteArray kMd5 = "0123456789abcdef0123456789ABCDEF";

/** The panel as the logic sees it: every call, one line each. */
class RecordingView : public IRoomChatView
{
public:
    QStringList calls;
    // Writes one line such as "show|20002|<b>hi</b>|1|0", with atStart as 0 or 1. Texts fed
    // through here must hold no place markers like %1, since the later arg calls would fill them.
    void ShowRecvChatMsg(const QString &sender, const QString &html, quint32 channel, bool atStart) override
    {
        calls << QStringLiteral("show|%1|%2|%3|%4").arg(sender, html).arg(channel).arg(atStart);
    }
    void AppendNotifyText(const QString &text) override { calls << QStringLiteral("notify|%1").arg(text); }
    void RefreshChatView() override { calls << QStringLiteral("refresh"); }
};

/** A client-link answer body of 20 bytes: result, room, user id. */
QByteArray ResultBody(quint32 result, quint32 room)
{
    // Starts as zeros, so the id that begins at offset 8 is zero-padded to the end of its 12
    // bytes: 4 + 4 + 12 = 20. The integers are copied in the host's byte order.
    QByteArray b(20, '\0');
    memcpy(b.data(), &result, 4);
    memcpy(b.data() + 4, &room, 4);
    memcpy(b.data() + 8, kOwn.toLatin1().constData(), size_t(kOwn.size()));
    return b;
}

/** Body of 0x10000E, 305 bytes: room, name (256), uploader (12), MD5 (33). */
QByteArray UploadFinishedBody(quint32 room, const QByteArray &name, const QByteArray &md5)
{
    // The fields start at 0, 4, 260 and 272, and 272 + 33 = 305. The qMin calls stop an overlong
    // name or MD5 from running into the next field; a name of 256 bytes or more fills its field
    // without a closing zero.
    QByteArray b(305, '\0');
    memcpy(b.data(), &room, 4);
    memcpy(b.data() + 4, name.constData(), size_t(qMin(name.size(), 256)));
    memcpy(b.data() + 260, kOwn.toLatin1().constData(), size_t(kOwn.size()));
    memcpy(b.data() + 272, md5.constData(), size_t(qMin(md5.size(), 33)));
    return b;
}

// The logic with the view, database, Brimle link and ZqClient entry it works on, set up anew for
// each test or data row. The logic keeps pointers to several of these members, so they must
// outlive bll.
struct Fixture
{
    QTemporaryDir dir;
    ZqRoomBaseInfo info;
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    RecordingClientEntry client;
    CHandleDBChat db;
    RecordingView view;
    std::unique_ptr<CRoomChatBll> bll;

    // The default tick of 1 ms drains the queue almost at once. Tests that look at the queue
    // itself pass 3600 * 1000, one hour, so that no timer tick comes in between.
    explicit Fixture(int tickMs = 1)
    {
        // The ids go in before the link handler and the logic are built on this info. Received
        // records are compared with both of them: another room's chat and the own user's chat are
        // not shown.
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        db.DBConnect(dir.filePath(QStringLiteral("DBBrimle.db")), kRoom);
        bll = std::make_unique<CRoomChatBll>(info, &view, &db, QList<CModuleRouter *>{brimle.get()},
                                             RoomChatBllTimings{tickMs});
    }
    // Ends the logic first, while the view, the database and the link handler it points to still
    // exist.
    ~Fixture() { bll.reset(); }
    // Only hands the message in; it is handled on a later queue tick. Handle is the variant that
    // waits for that.
    void Feed(quint32 msgId, const QByteArray &body) { bll->HandleBllEvent(RoomAnswer(msgId, 0, body)); }
    /** Feeds and waits until the queue is empty and its message handled. */
    void Handle(quint32 msgId, const QByteArray &body)
    {
        Feed(msgId, body);
        // On a timeout the macro marks the test as failed but returns from this helper only, so
        // the calling test runs on to its own checks.
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        QCoreApplication::processEvents();
    }
    // Flushes first, so that pending inserts are in the file before it is read by a query of its
    // own. Ordering by rowid gives the rows in the order they were inserted.
    QList<QVariantList> Rows()
    {
        db.Flush();
        return QueryFile(
            dir.filePath(QStringLiteral("DBBrimle.db")),
            QStringLiteral("SELECT srczqid, destzqid, time, content, magicfaceid, iPos, imsgver, "
                           "iflag, iflag1 FROM %1 ORDER BY rowid")
                .arg(db.HistoryTableName()));
    }
    // Picks the requests with one message id out of everything sent on the Brimle link: 60 is the
    // chat request, 61 the one that tells the room of a finished upload.
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
};

} // namespace

class TestRoomChatBll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }
    // Runs after a failed check too, so the fixed tick that receivedChat installs cannot leak into
    // the next test or row.
    void cleanup() { MonoTick::SetSourceForTest({}); }

    // 65596 is the live notice and 4170 the offline record; both go through the same rules. Shown
    // and stored go together except for type 2, which reaches the view as a notify line and is not
    // stored.
    void receivedChat_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<quint32>("room");
        QTest::addColumn<QByteArray>("sender");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("sendTime");
        QTest::addColumn<bool>("shielded");
        QTest::addColumn<QString>("shown"); // the view's call, empty: none
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("logged"); // a line that must be logged, empty: nothing of the chat
        const QByteArray own = kOwn.toLatin1();
        QTest::newRow("notice, time set")
            << 65596u << kRoom << kOther << 0u << QByteArray("2026-01-02 03:04:05") << false
            << "show|20002|<b>hi</b>|1|0" << true << "";
        QTest::newRow("offline, empty time") << 4170u << kRoom << kOther << 0u << QByteArray() << false
                                             << "show|20002|<b>hi</b>|1|0" << true << "";
        QTest::newRow("own sender") << 65596u << kRoom << own << 0u << QByteArray("2026-01-02 03:04:05")
                                    << false << "" << false
                                    << "HandleRoomChatNotify failed send ZQID is invalid!";
        QTest::newRow("other room") << 65596u << kRoom + 1 << kOther << 0u
                                    << QByteArray("2026-01-02 03:04:05") << false << "" << false << "";
        QTest::newRow("shielded") << 4170u << kRoom << kOther << 0u << QByteArray("2026-01-02 03:04:05")
                                  << true << "" << false << "";
        QTest::newRow("notify type") << 65596u << kRoom << kOther << 2u << QByteArray("2026-01-02 03:04:05")
                                     << false << "notify|<b>hi</b>" << false << "";
    }
    void receivedChat()
    {
        QFETCH(quint32, msgId);
        QFETCH(quint32, room);
        QFETCH(QByteArray, sender);
        QFETCH(quint32, type);
        QFETCH(QByteArray, sendTime);
        QFETCH(bool, shielded);
        QFETCH(QString, shown);
        QFETCH(bool, stored);
        QFETCH(QString, logged);
        // Fixes the clock at tick 8500. The server time 1700000000 belongs to tick 5000, so 3500
        // ms have passed, and whole seconds give 1700000003 for a record that arrives without a
        // time.
        MonoTick::SetSourceForTest([] { return 8500u; });
        Fixture f;
        f.info.SetServerTime(1700000000);
        f.info.SetServerTimeTick(5000); // 3.5 s before now
        if (shielded)
            f.bll->AddScreenPerson(QString::fromLatin1(sender));
        f.Handle(msgId, UdtRoomPeer::ChatRecord(room, sender, type, 1, "<b>hi</b>", sendTime, 42));

        QCOMPARE(f.view.calls, shown.isEmpty() ? QStringList() : QStringList{shown});
        // The expected text is formatted in local time, as the stored one is, so the result does
        // not depend on the time zone of the machine.
        const QString time =
            sendTime.isEmpty()
                ? QDateTime::fromSecsSinceEpoch(1700000003).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                : QString::fromLatin1(sendTime);
        // In the order of the query in Rows: sender, room as text, time, content, no magic face,
        // channel 1, message version 42, then the two flags. Channel and version are those given
        // to ChatRecord above.
        const QList<QVariantList> expected{{"20002", "8001", time, "<b>hi</b>", "", 1, 42, 0, ""}};
        QCOMPARE(f.Rows(), stored ? expected : QList<QVariantList>());
        if (!logged.isEmpty())
            QVERIFY(CapturedLog::Text().contains(logged));
        else
            QVERIFY2(!CapturedLog::Text().contains(QStringLiteral("chat")), qPrintable(CapturedLog::Text()));
    }

    // The one-hour tick keeps the count still. A null array, an empty but non-null array and a
    // callback without a module must each leave it at 0; the valid record at the end shows that
    // the count does move.
    void emptyOrNullBytesAreNotQueued()
    {
        Fixture f(3600 * 1000);
        f.bll->HandleBllEvent(QByteArray());
        f.bll->HandleBllEvent(QByteArray(""));
        CFunctionModule::ReceiveMsgCallback(nullptr, RoomAnswer(65596, 0, {}));
        QCOMPARE(f.bll->QueuedCount(), 0);
        f.Feed(65596, UdtRoomPeer::ChatRecord(kRoom, kOther, 0, 0, "x", "t", 1));
        QCOMPARE(f.bll->QueuedCount(), 1);
    }

    // In the bodies that start with 0x12 0x40, field 2 announces 64 bytes but only the 3 of "xyz"
    // follow, so the parse has to fail. An empty logged column means here that the log is not
    // checked.
    void answersAndPictureMessagesLog_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("4156 result 5") << 4156u << UdtRoomPeer::CommonAnswer(5, kRoom, kOwn.toLatin1())
                                       << "send room chat msg failed result is 5" << QStringList();
        QTest::newRow("4156 broken") << 4156u << QByteArray("\x0a\xff", 2) << "send Room chat msg failed!"
                                     << QStringList();
        QTest::newRow("65596 broken")
            << 65596u << QByteArray("\x12\x40xyz", 5) << "Handle room chat msg faile!" << QStringList();
        QTest::newRow("4170 broken") << 4170u << QByteArray("\x12\x40xyz", 5)
                                     << "Handle room offline chat msg faile!" << QStringList();
        QTest::newRow("65597 broken")
            << 65597u << QByteArray("\x12\x40xyz", 5) << "Send upload Ppicture failed!" << QStringList();
        QTest::newRow("0x10100D other room") << 0x10100Du << ResultBody(0, kRoom + 1)
                                             << "MsgBody Check Error, RoomID=[8002] NoExist" << QStringList();
        QTest::newRow("0x10100F other room") << 0x10100Fu << ResultBody(0, kRoom + 1)
                                             << "MsgBody Check Error, RoomID=[8002] NoExist" << QStringList();
        QTest::newRow("0x10100D done")
            << 0x10100Du << ResultBody(0, kRoom) << "upload picture sucess!" << QStringList();
        QTest::newRow("0x10100F done")
            << 0x10100Fu << ResultBody(0, kRoom) << "download picture success!" << QStringList();
        // Cut to 12 of 20 bytes: result and room are still readable, but the id is not whole, so
        // the answer must be refused before its result is used.
        QTest::newRow("0x10100D short")
            << 0x10100Du << ResultBody(0, kRoom).left(12)
            << "HandleUpLoadPicResp failed and pMsgHead is NULL!" << QStringList();
        QTest::newRow("0x100011 this room")
            << 0x100011u << ResultBody(0, kRoom) << "" << QStringList{"refresh"};
        QTest::newRow("0x100011 other room") << 0x100011u << ResultBody(0, kRoom + 1) << "" << QStringList();
        QTest::newRow("unknown id") << 4157u << QByteArray("x") << "Room chat recv invalid msgid 4157"
                                    << QStringList();
    }
    void answersAndPictureMessagesLog()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        QFETCH(QStringList, calls);
        Fixture f;
        f.Handle(msgId, body);
        QCOMPARE(f.view.calls, calls);
        if (!logged.isEmpty())
            QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        // None of these messages may set off a request, neither to ZqClient nor as message 61 to
        // the room.
        QVERIFY(f.client.SentMessages().isEmpty());
        QVERIFY(f.Sent(61).isEmpty());
    }

    // Drives the ticks by hand. After tick i the view must hold exactly i + 1 lines, which fails
    // both when a tick takes two messages and when one is overtaken.
    void offlineMessagesDrainOnePerTickInOrder()
    {
        Fixture f(3600 * 1000);
        for (int i = 0; i < 20; ++i)
            f.Feed(4170,
                   UdtRoomPeer::ChatRecord(kRoom, kOther, 0, 0, QByteArray::number(i), "t", quint32(i)));
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            f.bll->OnQueueTick();
            expected << QStringLiteral("show|20002|%1|0|0").arg(i);
            QCOMPARE(f.view.calls, expected);
        }
        QCOMPARE(f.bll->QueuedCount(), 0);
    }

    // Here the messages come from another thread in one burst of 300 and are drained by the real 1
    // ms timer. The list comparison proves the order, and the row count that none was lost on the
    // way to the database.
    void noticesFromTheLinkThreadAreAllShownInOrder()
    {
        Fixture f;
        QList<QPair<quint32, QByteArray>> notices;
        QStringList expected;
        for (int i = 0; i < 300; ++i) {
            notices << qMakePair(
                0u, RoomAnswer(65596, 0,
                               UdtRoomPeer::ChatRecord(kRoom, kOther, 0, 0, QByteArray::number(i),
                                                       "2026-01-01 00:00:00", quint32(i))));
            expected << QStringLiteral("show|20002|%1|0|0").arg(i);
        }
        f.link->DeliverFromThread(notices);
        QTRY_COMPARE_WITH_TIMEOUT(f.view.calls.size(), 300, 30000);
        QCOMPARE(f.view.calls, expected);
        QCOMPARE(f.Rows().size(), 300);
    }

    // The last two arguments, 1 and 0, arrive crossed: the 1 in field 4, which is the channel, and
    // the 0 in field 3.
    void chatRequestCarriesFiveFields()
    {
        Fixture f;
        f.bll->SendRoomChatMsg(kOwn, kRoom, QStringLiteral("<<*大家好"), 1, 0);
        const QList<RoomMessageView> sent = f.Sent(60);
        QCOMPARE(sent.size(), 1);
        const PbReader body(sent.first().Body());
        QVERIFY(body.ok());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(body.text(2), kOwn.toLatin1());
        // Presence is checked apart from the value, because a field left out could also read as 0.
        QVERIFY(body.has(3));
        QCOMPARE(body.number(3), 0u);
        QCOMPARE(body.number(4), 1u);
        QCOMPARE(QString::fromUtf8(body.text(5)), QStringLiteral("<<*大家好"));
        QVERIFY(!body.has(6) && !body.has(7));
        // The sequence id of the request must be mapped to the chat module, as this is how its
        // answer finds the way back.
        QCOMPARE(f.brimle->MappedModule(sent.first().SeqId()), int(E_MODULE_ROOMCHAT));
    }

    void uploadRequestNamesThePathAndSize()
    {
        Fixture f;
        f.bll->SendUploadPictureReq(kOwn, kRoom, QStringLiteral("{u}.png"), QStringLiteral("/t/Temp/{u}.png"),
                                    777);
        QCOMPARE(f.client.SentMessages().size(), 1);
        const RecordingClientEntry::Sent sent = f.client.SentMessages().first();
        QCOMPARE(sent.msgId, 0x10000Du);
        QCOMPARE(sent.module, 6u);
        // Skips the 28-byte head. The reads then follow the wire order and each moves the
        // position, so their order matters: room, user id, name, path, size.
        LeReader r(sent.message, 28);
        QCOMPARE(r.u32(), kRoom);
        QCOMPARE(r.text(12), kOwn.toLatin1());
        QCOMPARE(r.text(256), QByteArray("{u}.png"));
        QCOMPARE(r.text(256), QByteArray("/t/Temp/{u}.png"));
        QCOMPARE(r.u64(), 777u);
    }

    // Name and MD5 come from another user, so a name that could leave the folder stops the
    // request. The row of 32 letters g has the right length, which shows that the digits are
    // checked as well.
    void uploadNoticeAsksZqClientToDownload_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("md5");
        QTest::addColumn<bool>("asked");
        QTest::newRow("plain") << QByteArray("{a-b}.png") << kMd5 << true;
        QTest::newRow("parent") << QByteArray("../x") << kMd5 << false;
        QTest::newRow("folder") << QByteArray("a/b") << kMd5 << false;
        QTest::newRow("31 digits") << QByteArray("p.png") << kMd5.left(31) << false;
        QTest::newRow("not hex") << QByteArray("p.png") << QByteArray(32, 'g') << false;
    }
    void uploadNoticeAsksZqClientToDownload()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, md5);
        QFETCH(bool, asked);
        Fixture f;
        f.Handle(65597, UdtRoomPeer::UploadNotice(kRoom, kOther, md5, name));
        QCOMPARE(f.client.SentMessages().size(), asked ? 1 : 0);
        if (!asked) {
            QVERIFY(CapturedLog::Text().contains(QStringLiteral("picture name or MD5 refused")));
            return;
        }
        const RecordingClientEntry::Sent sent = f.client.SentMessages().first();
        QCOMPARE(sent.msgId, 0x10000Fu);
        // The field order differs from the upload request: here the name comes before the 12-byte
        // user id, and the MD5 is last.
        LeReader r(sent.message, 28);
        QCOMPARE(r.u32(), kRoom);
        QCOMPARE(r.text(256), name);
        QCOMPARE(r.text(12), kOther);
        QCOMPARE(r.text(33), md5);
    }

    // Message 0x10000E arrives on the client link and is turned into request 61 on the Brimle
    // link. Name and MD5 are checked here too before they go out to the room.
    void uploadFinishedTellsTheRoom_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("md5");
        QTest::addColumn<bool>("told");
        QTest::newRow("plain") << QByteArray("{u}.png") << kMd5 << true;
        QTest::newRow("parent") << QByteArray("../x") << kMd5 << false;
        QTest::newRow("folder") << QByteArray("a/b") << kMd5 << false;
        QTest::newRow("31 digits") << QByteArray("p.png") << kMd5.left(31) << false;
    }
    void uploadFinishedTellsTheRoom()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, md5);
        QFETCH(bool, told);
        Fixture f;
        f.Handle(0x10000E, UploadFinishedBody(kRoom, name, md5));
        const QList<RoomMessageView> sent = f.Sent(61);
        QCOMPARE(sent.size(), told ? 1 : 0);
        if (!told)
            return;
        const PbReader body(sent.first().Body());
        QVERIFY(body.ok());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(body.text(2), kOwn.toLatin1());
        QCOMPARE(body.text(3), md5);
        QCOMPARE(body.text(4), name);
    }

    // 300 of 305 bytes leave 28 MD5 digits (300 - 272). Room and name are complete, yet nothing
    // may be sent.
    void aShortUploadFinishedIsDropped()
    {
        Fixture f;
        f.Handle(0x10000E, UploadFinishedBody(kRoom, "p.png", kMd5).left(300));
        QVERIFY(f.Sent(61).isEmpty());
    }

    // Adding twice needs removing twice: two adds of "7" and one removal still leave it shielded,
    // and the second removal ends that. Callers must therefore pair their calls.
    void shieldedPersonsAreAList()
    {
        Fixture f;
        f.bll->RemoveScreenPerson(QStringLiteral("7")); // not there: nothing changes
        QVERIFY(!f.bll->IsScreenPerson(QStringLiteral("7")));
        f.bll->AddScreenPerson(QStringLiteral("7"));
        f.bll->AddScreenPerson(QStringLiteral("7"));
        f.bll->RemoveScreenPerson(QStringLiteral("7"));
        QVERIFY(f.bll->IsScreenPerson(QStringLiteral("7")));
        f.bll->RemoveScreenPerson(QStringLiteral("7"));
        QVERIFY(!f.bll->IsScreenPerson(QStringLiteral("7")));
    }
};

// Runs with a QCoreApplication and no display, as the logic is tested without widgets. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRoomChatBll)
#include "tst_croomchatbll.moc"
