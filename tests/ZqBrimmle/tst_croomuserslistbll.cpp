// The member list logic: the id list and the details in parts, the detail
// requests in batches, the end of the detail phase, the role ban states and
// the member actions it sends, over a recording Brimle link, a recording
// ZqClient entry, a room database file and a recording panel.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/croomuserslistbll.h"
#include "core/iroomuserslistview.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "lereader.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "udtroompeer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Five digits, well below the twelve bytes an id may have, so the tests can see how it is padded
// in the ZqClient messages and that a list entry carrying it is treated as the user's own.
const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
// Differs from the picture 2 that detailEntriesFillTheRecord puts into the user's own entry. A
// record that ends with 7 therefore took the picture from the room information and not from the
// answer.
constexpr int kOwnHeadPic = 7;
using IdEntry = UdtRoomPeer::MemberIdEntry;
using DetailEntry = UdtRoomPeer::MemberDetailEntry;
using Changes = QList<QPair<int, bool>>;
using States = QMap<int, bool>;

// Sets the id alone and leaves the other fields at the entry's own defaults; a test then fills in
// what it wants to follow into the record.
DetailEntry Detail(const QByteArray &id)
{
    DetailEntry entry;
    entry.id = id;
    return entry;
}

/** The panel as the logic sees it: one line per call, the records it was handed. */
class RecordingView : public IRoomUsersListView
{
public:
    // One list for all methods, so the tests check the order across them and not just the counts.
    // Each saved record adds a line of its own, which is why positions such as mid(100) depend on
    // how many entries a part had.
    QStringList calls;
    QStringList needIds;
    QList<CRoomUserBaseInfo> idRecords;
    QList<CRoomUserBaseInfo> detailRecords;

    void HideLoadingMovie() override { calls << "hide"; }
    // The flag becomes part of the text, so a refresh between two parts and the one after the last
    // part can be told apart in calls.
    void RefreshUserList(bool partsFollow) override { calls << (partsFollow ? "refresh, more" : "refresh"); }
    void RemoveNothingnessDataFromUserList() override { calls << "removeAbsent"; }
    void RefreshUserStates() override { calls << "states"; }
    // Overwrites the caller's list rather than adding to it; whatever the logic handed in is gone
    // afterwards.
    void GetNeedUpdateUserIds(QStringList &ids) override
    {
        calls << "need";
        ids = needIds;
    }
    void SaveRoomUserIdToMainHash(const CRoomUserBaseInfo &record, bool replace) override
    {
        // The bool goes through arg as a number, so an entry taken in without replacing reads "id
        // 300000 0" and a detail that replaces reads "detail 20001 1".
        calls << QStringLiteral("id %1 %2").arg(record.userId).arg(replace);
        idRecords << record;
    }
    void SaveRoomUserInfoToMainHash(const CRoomUserBaseInfo &record, bool replace) override
    {
        calls << QStringLiteral("detail %1 %2").arg(record.userId).arg(replace);
        detailRecords << record;
    }
    void UpdateUserRows(const QMap<QString, CRoomUserBaseInfo> &users) override
    {
        // QMap hands out its keys in ascending order, so this line shows sorted ids whatever order
        // the answer had: the user's own 10001 comes first even when its entry was last.
        calls << QStringLiteral("rows %1").arg(QStringList(users.keys()).join(','));
    }
    void SynchronizateUserListAndManagerTeamData() override { calls << "sync"; }
};

// The running number serves as both the end of the id and the version, so a record can be traced
// back to its entry: Ids(200, 50) ends with id 300249 and version 249.
QList<IdEntry> Ids(int from, int count, qint64 status = 0)
{
    QList<IdEntry> out;
    for (int i = from; i < from + count; ++i)
        out << IdEntry{QByteArray::number(300000 + i), i, 1, status};
    return out;
}

// Counts from the same 300000 as Ids; the two must stay in step, since tests compare the ids
// requested with texts made here.
QStringList IdTexts(int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << QString::number(300000 + i);
    return out;
}

// The logic between its two ends: answers go in through Handle, requests come out through the
// recording link and client. The objects the logic is given are declared before it, so they
// outlive it. Each test makes a fixture of its own and shares no database or log of calls with
// another.
struct Fixture
{
    QTemporaryDir dir;
    ZqRoomBaseInfo info;
    // Filled through the address passed to the link factory, and not owned here. Sent reads
    // through it, so it can be used only once the Brimle handle has made its link.
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    // Passed to nothing in this fixture, yet it collects what the friend, chat and user
    // information requests send, so it has to exist while a test calls them.
    RecordingClientEntry client;
    CHandleDBChat db;
    RecordingView view;
    std::unique_ptr<CRoomUsersListBll> bll;

    /** @param requestMs the request tick; the default never fires within a test (the test ticks). */
    explicit Fixture(int requestMs = 3600 * 1000)
    {
        // The ids and the picture are set before the handle and the logic are built, as both are
        // constructed with this object.
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserHeadPic(kOwnHeadPic);
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        // The database lies in the fixture's temporary folder, so the history is empty until the
        // test itself inserts lines.
        db.DBConnect(dir.filePath(QStringLiteral("DBBrimle.db")), kRoom);
        bll = std::make_unique<CRoomUsersListBll>(info, &view, &db, QList<CModuleRouter *>{brimle.get()},
                                                  RoomUsersListBllTimings{1, requestMs});
    }
    // Ends the logic first, while the panel, the database and the handle whose addresses it was
    // given still exist.
    ~Fixture() { bll.reset(); }
    // HandleBllEvent only queues the answer. The wait lets the logic's own tick take it from the
    // queue, and the extra round of events delivers what that work posted. On a timeout the macro
    // returns from Handle and not from the test, so the test's following checks run as well.
    void Handle(quint32 msgId, const QByteArray &body)
    {
        bll->HandleBllEvent(RoomAnswer(msgId, 0, body));
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        QCoreApplication::processEvents();
    }
    // The second number says how many entries came in earlier parts. A part is the last once it
    // and its own entries reach the total: 250 with 200 sent and 50 entries completes the list,
    // 250 with 100 sent and 100 entries does not.
    void IdPart(quint32 total, quint32 sent, const QList<IdEntry> &entries)
    {
        Handle(4152, UdtRoomPeer::MemberIdsAnswer(kRoom, kOwn.toUtf8(), total, sent, entries));
    }
    void DetailPart(quint32 total, quint32 sent, const QList<DetailEntry> &entries)
    {
        Handle(4174, UdtRoomPeer::MemberDetailsAnswer(kRoom, kOwn.toUtf8(), total, sent, entries));
    }
    // Picks the requests with one message id and keeps the order in which they left, so the tests
    // can address the first or second of a kind without minding other requests in between.
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
};

QStringList Texts(const QList<QByteArray> &bytes)
{
    QStringList out;
    for (const QByteArray &b : bytes)
        out << QString::fromUtf8(b);
    return out;
}

} // namespace

// Each test drives the logic through a Fixture and checks three outputs: the panel's call list,
// the requests on the links and the captured log. Most timing is taken out of play, as the default
// request tick is an hour long and the tests call SendMsgGetRoomUserInfo themselves.
class TestRoomUsersListBll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs before every test and every data row, so a search in the log finds only lines that the
    // current row produced.
    void init() { CapturedLog::Clear(); }

    void idListInPartsShowsRowsAfterEachPartAndAsksAfterTheLast()
    {
        Fixture f;
        f.view.needIds = IdTexts(0, 3);
        f.IdPart(250, 0, Ids(0, 100));
        QCOMPARE(f.view.idRecords.size(), 100);
        // The first hundred lines are the records of the part itself, at positions 0 to 99; the
        // two panel calls follow them.
        QCOMPARE(f.view.calls.mid(100), (QStringList{"hide", "refresh, more"}));
        QVERIFY(!f.bll->RequestTimerActive());
        f.IdPart(250, 100, Ids(100, 100));
        // The first part left 102 lines and this one adds a hundred records, so its panel calls
        // begin at 202.
        QCOMPARE(f.view.calls.mid(202), (QStringList{"hide", "refresh, more"}));
        QVERIFY(!f.bll->RequestTimerActive());
        QVERIFY(f.bll->PendingIds().isEmpty());
        f.IdPart(250, 200, Ids(200, 50));
        // After 204 lines and 50 more records the final calls begin at 254. Members absent from
        // the list go before the states are refreshed and the wanted ids are asked for, so the
        // details are requested for the finished list.
        QCOMPARE(f.view.calls.mid(254), (QStringList{"hide", "refresh", "removeAbsent", "states", "need"}));
        QCOMPARE(f.bll->PendingIds(), IdTexts(0, 3));
        QVERIFY(f.bll->RequestTimerActive());
        // Entries go in as they came, taken in without replacing.
        QCOMPARE(f.view.calls.first(), QStringLiteral("id 300000 0"));
        QCOMPARE(f.view.idRecords.at(249).userId, QStringLiteral("300249"));
        QCOMPARE(f.view.idRecords.at(249).version, 249u);
        QCOMPARE(f.view.idRecords.at(249).cardModCond, 1);
        QCOMPARE(f.view.idRecords.at(249).onlineState, 0);
    }

    void pendingIdsLeaveInBatchesOfFortyThenThePhaseEnds()
    {
        Fixture f;
        // With 85 ids and forty to a batch the requests carry 40, 40 and 5, which covers both full
        // batches and a short last one.
        f.view.needIds = IdTexts(0, 85);
        f.IdPart(1, 0, Ids(0, 1));
        QVERIFY(f.bll->RequestTimerActive());
        // Three ticks by hand, since the fixture's timer would need an hour; each one sends a
        // single batch.
        f.bll->SendMsgGetRoomUserInfo();
        f.bll->SendMsgGetRoomUserInfo();
        f.bll->SendMsgGetRoomUserInfo();
        const QList<RoomMessageView> batches = f.Sent(78);
        QCOMPARE(batches.size(), 3);
        QList<int> sizes;
        for (const RoomMessageView &b : batches)
            sizes << PbReader(b.Body()).texts(3).size();
        QCOMPARE(sizes, (QList<int>{40, 40, 5}));
        // Request 78 field by field: 1 room, 2 own id, 3 the ids in order.
        PbWriter golden;
        // Built apart from the code under test, so a changed field number or order shows up as a
        // difference in the bytes.
        golden.varint(1, kRoom).bytes(2, kOwn.toUtf8());
        for (const QString &id : IdTexts(0, 40))
            golden.bytes(3, id.toUtf8());
        QCOMPARE(batches.at(0).Body(), golden.data());
        QCOMPARE(Texts(PbReader(batches.at(2).Body()).texts(3)), IdTexts(80, 5));
        QCOMPARE(f.Sent(83).size(), 0);
        // Sending the last batch does not end the phase. The timer goes on, and only the following
        // tick notices that no ids are left.
        QVERIFY(f.bll->RequestTimerActive());

        // The next tick finds the list empty: the team is synchronised, the timer stops, 83 and 74 leave.
        f.view.calls.clear();
        f.bll->SendMsgGetRoomUserInfo();
        QCOMPARE(f.view.calls, QStringList{"sync"});
        QVERIFY(!f.bll->RequestTimerActive());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral(" Update Users info list is Empty")));
        QCOMPARE(f.Sent(83).size(), 1);
        const PbReader common(f.Sent(83).at(0).Body());
        QCOMPARE(common.number(1), quint64(kRoom));
        QCOMPARE(common.text(2), kOwn.toUtf8());
        QCOMPARE(f.Sent(74).size(), 1);
        // The request for offline messages must carry the same flag in its head as the detail
        // requests.
        QCOMPARE(f.Sent(74).at(0).Flag(), f.Sent(78).at(0).Flag());

        // A second completion sends 74 again, never 83.
        f.view.needIds.clear();
        // A complete list with no wanted ids: there is nothing to batch, so a single tick already
        // ends the phase a second time.
        f.IdPart(1, 0, Ids(0, 1));
        f.bll->SendMsgGetRoomUserInfo();
        QCOMPARE(f.Sent(74).size(), 2);
        QCOMPARE(f.Sent(83).size(), 1);
    }

    void theRequestTimerDrainsThePendingList()
    {
        // A tick of one millisecond lets the real timer do what the test above does by hand: three
        // ticks send batches and a fourth finds the list empty and stops the timer.
        Fixture f(1);
        f.view.needIds = IdTexts(0, 85);
        f.IdPart(1, 0, Ids(0, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!f.bll->RequestTimerActive(), 5000);
        QCOMPARE(f.Sent(78).size(), 3);
        QCOMPARE(f.Sent(74).size(), 1);
        QVERIFY(f.bll->PendingIds().isEmpty());
    }

    void offlineRequestStartsAfterTheNewestStoredLine_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<quint64>("version");
        QTest::newRow("empty history") << false << QByteArray() << quint64(0);
        // The expected time and version belong to one and the same stored line. Without history
        // the request carries an empty time and version 0.
        QTest::newRow("history rows") << true << QByteArray("2026-12-15 20:01:00") << quint64(9);
    }
    void offlineRequestStartsAfterTheNewestStoredLine()
    {
        QFETCH(bool, stored);
        QFETCH(QByteArray, time);
        QFETCH(quint64, version);
        Fixture f;
        if (stored) {
            // The newest by time, then version: an older line with a higher version does not count.
            f.db.DBInsertChatHistory("2", kOwn, "2026-12-15 19:00:00", "a", "", 0, 40, 0, "");
            f.db.DBInsertChatHistory("2", kOwn, "2026-12-15 20:01:00", "b", "", 0, 9, 0, "");
            // Stored last, with the same time as the line before but version 8 instead of 9.
            // Picking the line inserted last would give the wrong version.
            f.db.DBInsertChatHistory("2", kOwn, "2026-12-15 20:01:00", "c", "", 0, 8, 0, "");
            // The lines must have reached the database before the request looks for the newest
            // one.
            QVERIFY(f.db.Flush());
        }
        f.bll->SendGetOfflineMsg();
        QCOMPARE(f.Sent(74).size(), 1);
        const RoomMessageView sent = f.Sent(74).at(0);
        // The whole body is compared, with the empty third field and the zero in the fourth
        // written out as well, so dropping either of them from the request would be noticed.
        const QByteArray golden = PbWriter()
                                      .varint(1, kRoom)
                                      .bytes(2, kOwn.toUtf8())
                                      .bytes(3, QByteArray())
                                      .varint(4, 0)
                                      .bytes(5, time)
                                      .varint(6, version)
                                      .data();
        QCOMPARE(sent.Body(), golden);
    }

    void idEntriesStartFromTheDefaults()
    {
        Fixture f;
        // The second entry lacks version, condition and state: it keeps the record's defaults, not the
        // first entry's values; the own id is online whatever the list says.
        f.IdPart(3, 0,
                 {IdEntry{"20001", 5, 1, 0}, IdEntry{"20002", -1, -1, -1}, IdEntry{kOwn.toUtf8(), 3, 0, 2}});
        QCOMPARE(f.view.idRecords.size(), 3);
        // A value of -1 in the entry stands for a field left out of the message. The record then
        // shows 0 for the version and 2 for condition, state and role, although the entry before
        // it had version 5, condition 1 and state 0.
        const CRoomUserBaseInfo &second = f.view.idRecords.at(1);
        QCOMPARE(second.version, 0u);
        QCOMPARE(second.cardModCond, 2);
        QCOMPARE(second.onlineState, 2);
        QCOMPARE(second.role, 2);
        // The list claims state 2 for the user, but the record says online. Only the state is
        // overruled: version 3 from the same entry is kept.
        QCOMPARE(f.view.idRecords.at(2).onlineState, 0);
        QCOMPARE(f.view.idRecords.at(2).version, 3u);
    }

    void detailEntriesFillTheRecord()
    {
        Fixture f;
        DetailEntry full = Detail("20001");
        full.nick = "小明";
        full.alias = "明明";
        full.card = "卡片一";
        full.liveness = "活跃";
        full.time = "2026-12-15 20:00:00";
        full.picture = 3;
        full.checkType = 1;
        full.sex = 1;
        full.clientType = 2;
        full.role = 0; // never read: a details answer does not make anyone host
        // This entry and the next separate two cases: a time that is present but empty becomes
        // "-", while a time that is not in the message leaves the text empty.
        DetailEntry emptyTime = Detail("20002");
        emptyTime.time = QByteArray();
        DetailEntry noTime = Detail("20003");
        noTime.hasTime = false;
        DetailEntry own = Detail(kOwn.toUtf8());
        own.picture = 2;
        f.DetailPart(4, 0, {full, emptyTime, noTime, own});

        // Each record is saved with replacing switched on, then the rows are updated once for the
        // whole part. The synchronising call comes last, as four entries of four complete the
        // answer.
        QCOMPARE(f.view.calls, (QStringList{"detail 20001 1", "detail 20002 1", "detail 20003 1",
                                            "detail 10001 1", "rows 10001,20001,20002,20003", "sync"}));
        const CRoomUserBaseInfo &a = f.view.detailRecords.at(0);
        QCOMPARE(QStringList({a.userId, a.nickName, a.alias, a.roomCard, a.liveness, a.lastSpeakTime}),
                 QStringList({"20001", "小明", "明明", "卡片一", "活跃", "2026-12-15 20:00:00"}));
        // The last number is the role: it stays at the default 2 although the entry carried 0.
        QCOMPARE((QList<int>{a.headPic, a.checkType, a.sex, a.clientType, a.role}),
                 (QList<int>{3, 1, 1, 2, 2}));
        QCOMPARE(f.view.detailRecords.at(1).lastSpeakTime, QStringLiteral("-"));
        QCOMPARE(f.view.detailRecords.at(2).lastSpeakTime, QString());
        // The entry without texts keeps none of the first entry's.
        QCOMPARE(f.view.detailRecords.at(2).nickName, QString());
        QCOMPARE(f.view.detailRecords.at(2).headPic, 0);
        QCOMPARE(f.view.detailRecords.at(3).headPic, kOwnHeadPic);
    }

    void detailPartsSynchroniseOnlyAtTheEnd()
    {
        Fixture f;
        // Two of three are in, so the team must not be synchronised yet; the second part starts at
        // 2 and brings the third.
        f.DetailPart(3, 0, {Detail("20001"), Detail("20002")});
        QVERIFY(!f.view.calls.contains("sync"));
        f.DetailPart(3, 2, {Detail("20003")});
        QCOMPARE(f.view.calls.last(), QStringLiteral("sync"));
    }

    void unusableIdsAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("13 bytes") << QByteArray("1234567890123") << false;
        QTest::newRow("12 bytes") << QByteArray("123456789012") << true;
        // The limit counts UTF-8 bytes and not characters: five characters of three bytes each
        // make 15, which is over twelve.
        QTest::newRow("5 characters, 15 bytes") << QByteArray("一二三四五") << false;
    }
    void unusableIdsAreSkipped()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, taken);
        Fixture f;
        // The unusable id comes first, so the test also shows that the entry behind it is still
        // taken and the part is not given up.
        f.IdPart(2, 0, {IdEntry{id, 1, 1, 0}, IdEntry{"20002", 1, 1, 0}});
        f.DetailPart(2, 0, {Detail(id), Detail("20002")});
        QStringList ids;
        for (const CRoomUserBaseInfo &r : f.view.idRecords + f.view.detailRecords)
            ids << r.userId;
        const QString text = QString::fromUtf8(id);
        // Records of the id list come before those of the details, so a usable id gives the pair
        // twice and an unusable one leaves only the neighbour twice.
        QCOMPARE(ids, taken ? QStringList({text, "20002", text, "20002"}) : QStringList({"20002", "20002"}));
        QCOMPARE(CapturedLog::Text().contains(QStringLiteral("is skipped")), !taken);
    }

    void anOvershootingPartEndsThePhase()
    {
        Fixture f;
        f.view.needIds = QStringList{"20001"};
        // Five sent and eight entries make 13 of 10. A check for exact equality would leave the
        // list waiting for a further part; here the end is reached and the wanted ids are asked
        // for.
        f.IdPart(10, 5, Ids(0, 8));
        QVERIFY(f.view.calls.contains("need"));
        QVERIFY(f.bll->RequestTimerActive());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("a part reaches 13 of 10")));
    }

    void unknownAndBrokenMessagesAreLoggedAndDropped_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unknown id") << 4153u << UdtRoomPeer::MemberIdsAnswer(kRoom, "x", 1, 0, Ids(0, 1))
                                    << "MsgId Error, MsgId= 4153";
        QTest::newRow("broken id list")
            << 4152u << QByteArray("\x0a\xff\xff", 3)
            << "HandelMsgSaveRoomUserIdToMainHash-> ParseFromArray Is Fail ->MsgId: 4152";
        // Without the required result the body does not parse either.
        QTest::newRow("id list without result")
            << 4152u << PbWriter().varint(4, 1).varint(5, 0).data()
            << "HandelMsgSaveRoomUserIdToMainHash-> ParseFromArray Is Fail ->MsgId: 4152";
        QTest::newRow("broken details")
            << 4174u << QByteArray("\x3a\x10", 2)
            << "HandelMsgSaveRoomUserLstToMainHash-> ParseFromArray Is Fail ->MsgId: 4174";
    }
    void unknownAndBrokenMessagesAreLoggedAndDropped()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        Fixture f;
        f.Handle(msgId, body);
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        // Nothing reaches the panel, not even the hiding of the waiting animation.
        QVERIFY(f.view.calls.isEmpty());
    }

    void withoutThePanelAnswersAreDropped()
    {
        Fixture f;
        // Answers arriving after the panel is detached are still taken from the queue, otherwise
        // the wait in Handle would time out; they just lead to no panel call.
        f.bll->DetachView();
        f.IdPart(1, 0, Ids(0, 1));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("parent prt is null")));
        QVERIFY(f.view.calls.isEmpty());
    }

    void compareRole_data()
    {
        QTest::addColumn<int>("actor");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("result");
        // The loops and rows together cover all 25 pairs of roles 0 to 4: five equal, four for the
        // manager, one planner on a manager, three further planner pairs and twelve for the other
        // roles.
        for (int r = 0; r <= 4; ++r)
            QTest::addRow("%d on %d", r, r) << r << r << -1;
        for (int t : {0, 2, 3, 4})
            QTest::addRow("manager on %d", t) << 1 << t << 1;
        QTest::newRow("planner on manager") << 3 << 1 << -1;
        for (int t : {0, 2, 4})
            QTest::addRow("planner on %d", t) << 3 << t << 1;
        // Roles 0, 2 and 4 give -1 on every target. That includes the host, so his rights cannot
        // be read from CompareRole alone.
        for (int a : {0, 2, 4})
            for (int t = 0; t <= 4; ++t)
                if (a != t)
                    QTest::addRow("%d on %d", a, t) << a << t << -1;
    }
    void compareRole()
    {
        QFETCH(int, actor);
        QFETCH(int, target);
        QFETCH(int, result);
        QCOMPARE(CRoomUsersListBll::CompareRole(actor, target), result);
    }

    void roleSpeakStates_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<States>("expected"); // roles without an entry are absent
        QTest::newRow("nothing stored") << Changes{} << States{};
        QTest::newRow("one role") << Changes{{3, true}} << States{{3, true}};
        // Banning role 0 turns the stored entries of 2 and 3 to true but creates none for 1 and 4,
        // which stay unknown.
        QTest::newRow("everyone marks every stored role")
            << Changes{{2, false}, {3, false}, {0, true}} << States{{0, true}, {2, true}, {3, true}};
        // A later change of one role touches that role only: role 2 goes back to false while the
        // entry for everyone stays true.
        QTest::newRow("then one role alone") << Changes{{2, false}, {3, false}, {0, true}, {2, false}}
                                             << States{{0, true}, {2, false}, {3, true}};
        QTest::newRow("everyone lifted")
            << Changes{{4, true}, {0, true}, {0, false}} << States{{0, false}, {4, false}};
    }
    void roleSpeakStates()
    {
        QFETCH(Changes, changes);
        QFETCH(States, expected);
        Fixture f;
        for (const auto &c : changes)
            f.bll->SetRoleSpeakState(c.first, c.second);
        for (int role = 0; role <= 4; ++role) {
            bool banned = false;
            // The result says whether the role has an entry, the second argument receives its
            // state. That state is compared only for known roles, because for others there is
            // nothing to expect.
            const bool known = f.bll->GetRoleSpeakState(role, banned);
            QCOMPARE(known, expected.contains(role));
            if (known)
                QCOMPARE(banned, expected.value(role));
        }
    }

    void banRequestsAskForTheOppositeOfTheShownState_data()
    {
        QTest::addColumn<QString>("target"); // empty: the role
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shownBanned");
        QTest::addColumn<quint64>("enableSpeak");
        QTest::newRow("ban a member") << "20001" << 2 << false << quint64(0);
        QTest::newRow("unban a member") << "20001" << 3 << true << quint64(1);
        QTest::newRow("ban the planners") << QString() << 3 << false << quint64(0);
        QTest::newRow("unban the planners") << QString() << 3 << true << quint64(1);
        QTest::newRow("ban everyone") << QString() << 0 << false << quint64(0);
    }
    void banRequestsAskForTheOppositeOfTheShownState()
    {
        QFETCH(QString, target);
        QFETCH(int, role);
        QFETCH(bool, shownBanned);
        QFETCH(quint64, enableSpeak);
        Fixture f;
        if (target.isEmpty()) {
            // The role request takes no wanted state as an argument; it derives it from the stored
            // one, which therefore has to be set first.
            f.bll->SetRoleSpeakState(role, shownBanned);
            f.bll->SendBanRoleSpeakMsg(role);
        } else {
            // Here the caller passes whether to ban. A member shown as not banned gives true, and
            // the message then carries 0 in the field for being allowed to speak.
            f.bll->SendBanUserSpeakMsg(target, !shownBanned, role);
        }
        QCOMPARE(f.Sent(57).size(), 1);
        // 1 room, 2 own id, 3 target (absent for a role), 4 may speak, 5 role.
        PbWriter golden;
        golden.varint(1, kRoom).bytes(2, kOwn.toUtf8());
        if (!target.isEmpty())
            golden.bytes(3, target.toUtf8());
        golden.varint(4, enableSpeak).varint(5, quint64(role));
        const QByteArray body = f.Sent(57).at(0).Body();
        const PbReader read(body);
        QCOMPARE(read.number(4), enableSpeak);
        QCOMPARE(read.number(5), quint64(role));
        QCOMPARE(read.text(3), target.toUtf8());
        QCOMPARE(PbReader(body).number(1), quint64(kRoom));
        // Byte for byte only for a member. For a role the fields are read one at a time, and the
        // target reads as empty.
        if (!target.isEmpty())
            QCOMPARE(body, golden.data());
    }

    void aMemberBanNeedsAUsableId()
    {
        Fixture f;
        // An empty id must stop both member requests before anything leaves, unlike a role ban,
        // which goes out without a target.
        f.bll->SendBanUserSpeakMsg(QString(), true, 2);
        f.bll->SendDeleteUserMsg(QString());
        QCOMPARE(f.Sent(57).size(), 0);
        QCOMPARE(f.Sent(65).size(), 0);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("is skipped")));
    }

    void removalAndClientRequests()
    {
        Fixture f;
        f.bll->SendDeleteUserMsg(QStringLiteral("20001"));
        QCOMPARE(f.Sent(65).size(), 1);
        QCOMPARE(f.Sent(65).at(0).Body(),
                 PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).bytes(3, "20001").data());

        f.bll->SendAddFriendMsg(QStringLiteral("20001"));
        f.bll->SendChatMsg(QStringLiteral("20002"));
        f.bll->SendLookUserInfoMsg(QStringLiteral("20003"));
        const QList<RecordingClientEntry::Sent> sent = f.client.SentMessages();
        QCOMPARE(sent.size(), 3);
        // The three requests were sent in the order friend, chat, user information, and their
        // message ids are expected in that same order.
        const QList<quint32> ids{0x100001, 0x100002, 0x100003};
        const QList<QByteArray> others{"20001", "20002", "20003"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sent.at(i).msgId, ids.at(i));
            QCOMPARE(sent.at(i).module, 2u);
            // 28 bytes behind the 28-byte head: room, own id (12), the member's id (12).
            QByteArray body(28, '\0');
            // A variable of exactly four bytes to copy from; the number goes into the body in the
            // machine's own byte order.
            const quint32 room = kRoom;
            memcpy(body.data(), &room, 4);
            memcpy(body.data() + 4, kOwn.toLatin1().constData(), size_t(kOwn.size()));
            // The offset is 4 for the room plus 12 for the user's id. Each id has only five
            // characters, so the zero bytes the body was filled with remain as padding up to the
            // full twelve.
            memcpy(body.data() + 16, others.at(i).constData(), size_t(others.at(i).size()));
            QCOMPARE(sent.at(i).message.mid(28), body);
        }
    }
};

// The logic needs an event loop for its queue and timers but no widgets, so the plain core
// application is enough.
QTEST_GUILESS_MAIN(TestRoomUsersListBll)
#include "tst_croomuserslistbll.moc"
