// The room logic at message level: its start-up over recording room links
// and a recording window-message endpoint, the paced start-up sequences, the
// batched member-details request, and module 1's answers and notices, table
// by table, with the windows as a recording view.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/czqbrimlebll.h"
#include "core/ibrimleroomview.h"
#include "core/zqroombaseinfo.h"

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "capturedlog.h"
#include "lereader.h"
#include "lewriter.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "sqlfilecheck.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The id the logic runs under. Messages naming exactly this id concern the user; "555" and "444"
// in the tests are other people.
const QString kOwn = QStringLiteral("100200300");
// Has to equal the second start argument, "8001"; the tests use 9999 for a room that is not this
// one.
constexpr quint32 kRoom = 8001;

// Returns 21 strings. The role is the eighth, and several start values are read back later: the
// room name, picture 7 and the nick name 小明.
QStringList StartArguments(int role)
{
    return {kOwn,       "8001", "10.0.0.5", "9000", "彩票之家", "7", "公告", QString::number(role),
            "0",        "0",    "0",        "12",   "小明",     "0", "3",    "0",
            "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

QByteArray Bytes(const google::protobuf::Message &m)
{
    // The partial form also serialises messages whose required fields are unset, which some tests
    // leave out on purpose.
    return QByteArray::fromStdString(m.SerializePartialAsString());
}

/** A message from ZqClient: the 28-byte head written field by field, then @p body. */
QByteArray FromClient(quint32 seq, quint32 msgId, const QByteArray &body)
{
    LeWriter w;
    // The offsets follow from the field sizes: seq at 0, three single bytes at 4 to 6, the message
    // id at 7, one byte at 11, three zero words from 12 and the body size at 24. That makes 28
    // bytes before the body.
    w.u32(seq).u8(0xAA).u8(0).u8(1).u32(msgId).u8(1).u32(0).u32(0).u32(0).u32(quint32(body.size()));
    w.bytes(body);
    return w.data();
}

/** Waits in 1 ms steps (a QTRY waits in coarser ones) until @p done or @p timeoutMs. */
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns without waiting,
    // and one that came true during the last step still counts.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Runs the event loop as well as sleeping; without it neither timers nor queued messages
        // could make the condition true.
        QTest::qWait(1);
    }
    return true;
}

/**
 * Writes every request it gets into a shared order list as "<name> <k>" (k
 * counts from 0). After request k it starts a timer of pauseAfter(k) ms that
 * writes "<name> pause <k>" there. Timers fire in the order they fall due, and
 * of two falling due together the one started first: so the marker, started
 * before the logic's own pause timer of the same length, comes before the next
 * request exactly when that request waited for its pause.
 */
template <typename Base> class Paced : public Base
{
public:
    // The prefix of this link's entries, which keeps the two links apart in the list they share.
    QString name;
    // While null, requests are still kept by the base class but nothing is written about their
    // order.
    QStringList *order = nullptr;
    // The context of the marker timers: once it is destroyed, markers still pending are dropped.
    QObject *markerContext = nullptr;
    // Gets the request's number and returns the marker's delay in milliseconds. Left empty, or
    // returning 0, it starts no marker.
    std::function<int(int)> pauseAfter;
    bool IEntryObjMsgHandler(const QByteArray &message) override
    {
        // Taken before the base class stores the message, so the first request is number 0.
        const int k = this->Requests().size();
        if (order)
            *order << QStringLiteral("%1 %2").arg(name).arg(k);
        const int pause = pauseAfter ? pauseAfter(k) : 0;
        if (order && pause > 0)
            QTimer::singleShot(pause, Qt::PreciseTimer, markerContext, [o = order, n = name, k] {
                *o << QStringLiteral("%1 pause %2").arg(n).arg(k);
            });
        // Comes last because control goes back to the logic from here; only then can the logic
        // start the pause that the marker has to precede.
        return Base::IEntryObjMsgHandler(message);
    }
    QList<quint32> Ids() const
    {
        QList<quint32> ids;
        for (const RoomMessageView &r : this->Requests())
            ids << r.MsgId();
        return ids;
    }
};
using TimedTarnel = Paced<RecordingTarnelLink>;
using TimedBrimle = Paced<RecordingBrimleLink>;

/** True when @p first stands in @p order, and before @p then (or @p then never came). */
bool Before(const QStringList &order, const QString &first, const QString &then)
{
    // indexOf gives -1 for a missing entry. In {"brimle 0", "brimle pause 0", "brimle 1"} the
    // pause is at 1 and the next request at 2, so the pause came first. As a missing second entry
    // also passes, callers check separately that the requests arrived.
    const int a = order.indexOf(first);
    const int b = order.indexOf(then);
    return a >= 0 && (b < 0 || a < b);
}

/** An endpoint whose ZqClient is there. */
class ClientEndpoint : public RecordingWinMsgEndpoint
{
public:
    // Setting this to false plays a ZqClient that disappears while the room runs. The account must
    // also have been marked alive in the base class.
    bool alive = true;
    /** Runs when a message is sent, before it is recorded. */
    std::function<void(const QByteArray &)> onSend;
    void SendToAccount(const QString &accountId, const QByteArray &message) override
    {
        // Lets a test look at the outside state at the very moment of sending, for example the
        // rows on disk.
        if (onSend)
            onSend(message);
        RecordingWinMsgEndpoint::SendToAccount(accountId, message);
    }
    bool IsAccountAlive(const QString &accountId) override
    {
        return alive && RecordingWinMsgEndpoint::IsAccountAlive(accountId);
    }
    QList<quint32> Ids() const
    {
        QList<quint32> ids;
        // Reads the id at offset 7, after the four bytes of the sequence number and three single
        // bytes.
        for (const Sent &s : SentMessages())
            ids << LeReader(s.message, 7).u32();
        return ids;
    }
    // Cuts off the 28-byte head. Index 0 is the greeting if ZqClient was there at the start, so
    // the first message caused by a test is at 1.
    QByteArray Body(int i) const { return SentMessages().at(i).message.mid(28); }
};

// Stands in for the windows. Each call becomes one line of text with its arguments, so a test can
// compare the whole list and notice extra, missing or reordered calls. Prompts go into a list of
// their own.
class RecordingView : public IBrimleRoomView
{
public:
    QStringList calls;
    QStringList prompts;
    // Filled by tests that need a member to be known; GetRoomUserInfo answers from it.
    QHash<QString, CRoomUserBaseInfo> users;
    // Runs while the prompt counts as open, so a test can spin an event loop here as a modal
    // dialog would.
    std::function<void()> onPrompt;
    int promptDepth = 0;
    // Stays at 1 as long as no prompt opens inside another; a nested one would raise it to 2.
    int maxPromptDepth = 0;

    void ShowPrompt(const QString &text, int kind) override
    {
        // Written down before onPrompt runs, so the list has the order in which prompts opened,
        // not the order in which they closed.
        prompts << QStringLiteral("%1|%2").arg(text).arg(kind);
        ++promptDepth;
        maxPromptDepth = qMax(maxPromptDepth, promptDepth);
        if (onPrompt)
            onPrompt();
        --promptDepth;
    }
    void SetRoomIcon(int picture) override { calls << QStringLiteral("SetRoomIcon %1").arg(picture); }
    void SetRoomTitle(const QString &name) override { calls << "SetRoomTitle " + name; }
    void UpdateUICurUserRoleResp(const QString &s, int role, const QString &t, const QString &n) override
    {
        calls << QStringLiteral("UpdateUICurUserRoleResp %1 %2 %3 %4").arg(s).arg(role).arg(t, n);
    }
    void UpdateUICurUserRoleNotify(const QString &s, int role, const QString &t, const QString &n) override
    {
        calls << QStringLiteral("UpdateUICurUserRoleNotify %1 %2 %3 %4").arg(s).arg(role).arg(t, n);
    }
    // A different call from CloseBrimle below. The logic makes this one when ZqClient reports the
    // room dismissed or left (0x101006); CloseBrimle follows when the user is removed or ZqClient
    // is gone.
    void CloseBrimmle() override { calls << "CloseBrimmle"; }
    void RefreshMemberPanels() override { calls << "RefreshMemberPanels"; }
    void RoomInfoChanged() override { calls << "RoomInfoChanged"; }
    void RoomNameChanged() override { calls << "RoomNameChanged"; }
    void RoomPictureChanged() override { calls << "RoomPictureChanged"; }
    void OnSpeakStateChanged(const QString &t, int e, int r) override
    {
        calls << QStringLiteral("OnSpeakStateChanged %1 %2 %3").arg(t).arg(e).arg(r);
    }
    void PubTalkSaveMsg(const QStringList &talks) override { calls << "PubTalkSaveMsg " + talks.join('|'); }
    void RefreshRoleButtons() override { calls << "RefreshRoleButtons"; }
    void RemoveCurUserFromUI(const QString &id) override { calls << "RemoveCurUserFromUI " + id; }
    void AlterRoomUserCardResp(const QString &id, const QString &card, const QString &v) override
    {
        calls << QStringLiteral("AlterRoomUserCardResp %1 %2 %3").arg(id, card, v);
    }
    void LoadRoomFlash(quint32 l, quint32 f) override
    {
        calls << QStringLiteral("LoadRoomFlash %1 %2").arg(l).arg(f);
    }
    void HandleBanSpeakNotice(int e, const QString &t, int r, const QString &s) override
    {
        calls << QStringLiteral("HandleBanSpeakNotice %1 %2 %3 %4").arg(e).arg(t).arg(r).arg(s);
    }
    void OnPubTalkNotify(const QString &talk) override { calls << "OnPubTalkNotify " + talk; }
    CRoomUserBaseInfo GetRoomUserInfo(const QString &id) const override
    {
        // An unknown id gives a default entry, which then gets the id asked for. The caller sees a
        // user with an id and an empty name.
        CRoomUserBaseInfo u = users.value(id);
        u.userId = id;
        return u;
    }
    void ShowTipsAir(const QString &tips) override { calls << "ShowTipsAir " + tips; }
    void UpdateUserState(const QString &id, int state) override
    {
        calls << QStringLiteral("UpdateUserState %1 %2").arg(id).arg(state);
    }
    std::function<void()> onAddRoomUser;
    void AddRoomUser(const CRoomUserBaseInfo &u) override
    {
        calls << QStringLiteral("AddRoomUser %1 %2").arg(u.userId).arg(u.version);
        // Called after the line is recorded, which lets a test start a timer at the moment the
        // logic reports a join.
        if (onAddRoomUser)
            onAddRoomUser();
    }
    void CloseBrimle() override { calls << "CloseBrimle"; }
};

/** The room logic over recording links; their requests and pause markers go into one order list. */
struct Fixture
{
    QStringList order; // requests and pause markers as they came
    // Declared after the order list and so destroyed before it; a marker still pending cannot
    // write into a list that is gone.
    QObject markerContext;
    ZqRoomBaseInfo info;
    RecordingView view;
    ClientEndpoint endpoint;
    // Both link pointers are borrowed: the adapters own the objects and the logic holds the
    // adapters. They are null until Start() makes the logic run the factories.
    TimedTarnel *tarnel = nullptr;
    TimedBrimle *brimle = nullptr;
    QStringList events; // creation order and database calls
    std::unique_ptr<CZqBrimleBll> bll;

    explicit Fixture(BrimleBllTimings timings = Fast(), bool clientThere = true)
    {
        // Without this the endpoint reports no living ZqClient, and the logic starts without a
        // greeting.
        if (clientThere)
            endpoint.SetAccountAlive(kOwn);
        BrimleBllLinks links;
        // Runs when the logic creates its link, not here. The event text therefore tells how many
        // messages ZqClient had been sent at that moment.
        links.tarnel = [this]() -> std::unique_ptr<ITarnelLinkPort> {
            auto link = std::make_unique<TimedTarnel>();
            link->name = QStringLiteral("tarnel");
            link->order = &order;
            link->markerContext = &markerContext;
            // Remembered before the object moves into the adapter, since the unique_ptr is empty
            // afterwards.
            tarnel = link.get();
            events << QStringLiteral("tarnel created, greeted %1").arg(endpoint.SentMessages().size());
            return std::make_unique<TarnelLinkAdapter<TimedTarnel>>(std::move(link));
        };
        links.brimle = [this]() -> std::unique_ptr<IBrimleLinkPort> {
            auto link = std::make_unique<TimedBrimle>();
            link->name = QStringLiteral("brimle");
            link->order = &order;
            link->markerContext = &markerContext;
            brimle = link.get();
            // Records how far the room-list link had got. -1 would mean that the Brimle link was
            // created first; the expected 1 means that the room-list connect had already been
            // sent.
            events << QStringLiteral("brimle created, room-list requests %1, greeted %2")
                          .arg(tarnel ? tarnel->Requests().size() : -1)
                          .arg(endpoint.SentMessages().size());
            return std::make_unique<BrimleLinkAdapter<TimedBrimle>>(std::move(link));
        };
        links.clientEndpoint = &endpoint;
        // The factories capture this fixture's address, so it has to stay where it was built.
        bll = std::make_unique<CZqBrimleBll>(info, &view, links, timings);
        RoomDbPort db;
        db.clearUserList = [this] { events << "DBClearUserList"; };
        db.flush = [this](int ms) {
            events << QStringLiteral("Flush %1").arg(ms);
            // Reports a successful flush, so the logic goes on as if the data were on disk.
            return true;
        };
        bll->SetRoomDb(db);
    }
    // The logic goes first, while the info, view, endpoint and order list it works with still
    // exist.
    ~Fixture() { bll.reset(); }

    // Shortens the queue tick alone, from 100 ms to 1 ms. The step pause of 10 ms and the join
    // window of 2000 ms keep their defaults unless a test changes them.
    static BrimleBllTimings Fast()
    {
        BrimleBllTimings t;
        t.queueTickMs = 1;
        return t;
    }

    // The default role 1 is the manager. A failing QVERIFY marks the test as failed but returns
    // from this helper alone; the calling test goes on.
    void Start(int role = 1) { QVERIFY(bll->SetZqRoomBaseInfo(StartArguments(role))); }

    // Needs Start() first, as the link pointer is null before. The sequence number 0 suits notices
    // and answers that the test ties to no request.
    void FromBrimle(quint32 msgId, const QByteArray &body, quint32 seq = 0)
    {
        brimle->Deliver(seq, RoomAnswer(msgId, seq, body));
    }
    void FromTarnel(quint32 msgId, const QByteArray &body, quint32 seq = 0)
    {
        tarnel->Deliver(seq, RoomAnswer(msgId, seq, body));
    }
    /** Handles everything that was delivered (the Brimle link hands over through the event loop). */
    void Settle()
    {
        // Lets the link hand its message to the queue; otherwise the queue would still be empty
        // and the next wait would end at once.
        QTest::qWait(1);
        // An empty queue is not enough, since the last message may still be in its handler.
        WaitFor([this] { return bll->QueuedCount() == 0 && !bll->IsDispatching(); }, 2000);
        // Gives events posted by that last handler a turn of the loop.
        QTest::qWait(2);
    }
    /** The ids sent to ZqClient after the greeting. */
    QList<quint32> ClientIds() const { return endpoint.Ids().mid(1); }
};

// Result, room and id can each be made wrong, because the logic has to refuse an answer for any
// one of the three.
QByteArray ConnectAnswer(int result, quint32 room, const QString &id, quint32 time = 1700000000)
{
    BMQ_ConnectResp_PRO_MSG m;
    m.set_result(eOPERRESULT_PRO(result));
    m.set_roomid(room);
    m.set_zqid(id.toStdString());
    m.set_time(time);
    return Bytes(m);
}

// The plain answer shared by many requests. Result 0 is success and any other value plays a
// failure, which the table rows use with 1, 2 and 5.
QByteArray CommonResp(int result)
{
    BMQ_CommonResp_PRO_MSG m;
    m.set_result(eOPERRESULT_PRO(result));
    m.set_roomid(kRoom);
    m.set_zqid(kOwn.toStdString());
    return Bytes(m);
}

// The four parameters are the values the tests vary; the rest is fixed, and the limit of 500
// members is read back in the first table row.
BMQ_UserBrimleInfo_PRO RoomInfo(quint32 room, const QString &name, const QString &abstract, quint32 picture)
{
    BMQ_UserBrimleInfo_PRO i;
    i.set_roomid(room);
    i.set_name(name.toStdString());
    i.set_abstract(abstract.toStdString());
    i.set_picture_id(picture);
    i.set_pubnote("长公告");
    i.set_roomlevel(4);
    i.set_maxuser(500);
    i.set_createtime("2026-01-01");
    return i;
}

} // namespace

// A set-up before the message, or a check after it.
using Setup = std::function<void(Fixture &)>;
using Check = Setup;
// QtTest stores table values in QVariants, so the function type has to be registered. Setup and
// Check are the same type, which one declaration covers.
Q_DECLARE_METATYPE(Setup)

class TestCZqBrimleBll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Each test, and each row of a table, starts with an empty log, so a line found later belongs
    // to it.
    void init() { CapturedLog::Clear(); }

    // ---- start-up ----

    void startUpOrder()
    {
        Fixture f;
        f.Start();
        // Room-list connect first, then the Brimle connect, then the greeting.
        QCOMPARE(f.events, (QStringList{"tarnel created, greeted 0",
                                        "brimle created, room-list requests 1, greeted 0"}));
        // The room-list connect (1) counts as an ordinary request of that link. The Brimle connect
        // is kept apart in RoomConnects(), which is why the Brimle request lists in this file do
        // not contain it.
        QCOMPARE(f.tarnel->Ids(), QList<quint32>{1});
        QCOMPARE(f.tarnel->ConnectCount(), 1);
        QCOMPARE(f.brimle->RoomConnects().size(), 1);
        // The greeting, 0x10000C, is the single message to ZqClient during start-up; ClientIds()
        // skips it for that reason.
        QCOMPARE(f.endpoint.Ids(), QList<quint32>{0x10000C});
        QVERIFY(f.bll->ZqClient()->IsWatching());
        QVERIFY(CapturedLog::Text().contains("RoomIP= 10.0.0.5  RoomPort =  9000"));
    }

    void twentyArgumentsCreateNothing()
    {
        Fixture f;
        // Dropping the first of the 21 strings leaves 20. The count is refused before a link is
        // created or a message is sent.
        QVERIFY(!f.bll->SetZqRoomBaseInfo(StartArguments(1).mid(1)));
        QVERIFY(CapturedLog::Text().contains("BaseInfo From ZqClient Error"));
        QVERIFY(!f.bll->Tarnel() && !f.bll->Brimle() && !f.bll->ZqClient());
        QVERIFY(f.events.isEmpty());
        QVERIFY(f.endpoint.SentMessages().isEmpty());
    }

    // A missing ZqClient at the start is no error: the room list is still contacted, but no
    // greeting goes out and no watch begins, so the room is not closed for it.
    void noZqClientRunsOnSilently()
    {
        Fixture f(Fixture::Fast(), false);
        f.Start();
        QVERIFY(f.endpoint.SentMessages().isEmpty());
        QVERIFY(!f.bll->ZqClient()->IsWatching());
        QCOMPARE(f.tarnel->Ids(), QList<quint32>{1});
    }

    void zqClientGoneClosesTheRoom()
    {
        BrimleBllTimings t = Fixture::Fast();
        t.clientLink.watchdogMs = 20;
        Fixture f(t);
        f.Start();
        // About three watchdog periods of 20 ms with ZqClient alive, to show that the check by
        // itself does not close the room.
        QTest::qWait(60);
        QVERIFY(!f.view.calls.contains("CloseBrimle"));
        f.endpoint.alive = false;
        QVERIFY(WaitFor([&] { return f.view.calls.contains("CloseBrimle"); }, 1000));
    }

    // The expected lists begin with the connect (1) from start-up, so a list of just {1} means
    // that the answer started nothing.
    void roomListSequence_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<quint32>>("requests");
        QTest::addColumn<QString>("log");
        QTest::newRow("own id") << 0 << kOwn << QList<quint32>{1, 9, 13, 11} << QString();
        QTest::newRow("failed") << 1 << kOwn << QList<quint32>{1} << "TarnelSever Connect Fail";
        QTest::newRow("another id") << 0 << "555" << QList<quint32>{1}
                                    << "This Is Not My TarnelLink, ZqId=555";
    }
    void roomListSequence()
    {
        QFETCH(int, result);
        QFETCH(QString, id);
        QFETCH(QList<quint32>, requests);
        QFETCH(QString, log);
        Fixture f;
        f.Start();
        // Set after the start, when the connect is already number 0. The followers 9, 13 and 11
        // are numbers 1 to 3, so markers after 1 and 2 cover the two pauses between them.
        f.tarnel->pauseAfter = [](int k) { return k == 1 || k == 2 ? 10 : 0; };
        TN_ConnectResp_PRO_MSG answer;
        answer.set_result(eOPERRESULT_PRO(result));
        answer.set_zqid(id.toStdString());
        f.FromTarnel(4097, Bytes(answer), 1);
        f.Settle();
        // The result is not needed, as the comparison below fails if requests are missing. In the
        // refused rows one request is enough and this returns at once.
        WaitFor([&] { return f.tarnel->Ids().size() >= requests.size(); }, 500);
        // Three step pauses more, so that a request too many would have time to appear.
        QTest::qWait(30);
        QCOMPARE(f.tarnel->Ids(), requests);
        if (!log.isEmpty())
            QVERIFY2(CapturedLog::Text().contains(log), qPrintable(CapturedLog::Text()));
        if (requests.size() == 4) {
            const QList<RoomMessageView> sent = f.tarnel->Requests();
            // The logic remembers which module sent each sequence number, so that the answer finds
            // its way back: 9 and 11 belong to module 4, and 13 to module 7.
            QCOMPARE(f.bll->Tarnel()->MappedModule(sent.at(1).SeqId()), 4);
            QCOMPARE(f.bll->Tarnel()->MappedModule(sent.at(2).SeqId()), 7);
            QCOMPARE(f.bll->Tarnel()->MappedModule(sent.at(3).SeqId()), 4);
            // 10 ms between the three.
            QVERIFY2(Before(f.order, "tarnel pause 1", "tarnel 2"), qPrintable(f.order.join(", ")));
            QVERIFY2(Before(f.order, "tarnel pause 2", "tarnel 3"), qPrintable(f.order.join(", ")));
        }
    }

    void brimleSequence_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QList<quint32>>("requests");
        QTest::addColumn<QList<int>>("gapsMs"); // least gaps between the requests after 48
        // The gaps stand between neighbours: 50, 10 ms, 56, 10 ms, 52, 20 ms, 63, 10 ms, 58. The
        // host's list has no 63, and its gap of 20 ms lies between 52 and 58.
        QTest::newRow("manager") << 1 << QList<quint32>{50, 56, 52, 63, 58} << QList<int>{10, 10, 20, 10};
        QTest::newRow("host") << 0 << QList<quint32>{50, 56, 52, 58} << QList<int>{10, 10, 20};
    }
    void brimleSequence()
    {
        QFETCH(int, role);
        QFETCH(QList<quint32>, requests);
        QFETCH(QList<int>, gapsMs);
        Fixture f;
        f.Start(role);
        // Starts a marker as long as the expected gap after each request. Past the end of the
        // list, after the last request, there is no gap to prove and no marker.
        f.brimle->pauseAfter = [gapsMs](int k) { return k < gapsMs.size() ? gapsMs.at(k) : 0; };
        f.FromBrimle(4144, ConnectAnswer(0, kRoom, kOwn, 1700000123));
        QVERIFY(WaitFor([&] { return f.brimle->Ids().size() >= requests.size(); }));
        QTest::qWait(30);
        QCOMPARE(f.brimle->Ids(), requests);
        // The member panels are refreshed before any other call to the view.
        QCOMPARE(f.view.calls.first(), QStringLiteral("RefreshMemberPanels"));
        // The time in the connect answer becomes the room's server time; the value differs from
        // the helper's default so that it must come from this answer.
        QCOMPARE(f.info.GetServerTime(), 1700000123u);
        // For i = 2 this asks for "brimle pause 2" before "brimle 3", that is, for the full 20 ms
        // after request 52.
        for (int i = 0; i < gapsMs.size(); ++i)
            QVERIFY2(Before(f.order, QStringLiteral("brimle pause %1").arg(i),
                            QStringLiteral("brimle %1").arg(i + 1)),
                     qPrintable(f.order.join(", ")));
        // Modules: 50, 63, 58 under 1; 56 under 9; 52 under 10.
        QCOMPARE(f.bll->Brimle()->MappedModule(f.brimle->Requests().at(1).SeqId()), 9);
        QCOMPARE(f.bll->Brimle()->MappedModule(f.brimle->Requests().at(2).SeqId()), 10);
    }

    // Each row spoils one thing: the room, the user, the result or the bytes. An answer that
    // cannot be parsed is treated like a failed one and gives the same log text.
    void foreignConnectStartsNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("log");
        QTest::newRow("other room") << ConnectAnswer(0, 9999, kOwn)
                                    << "This Is Not My BrimleLink, RoomId= 9999";
        QTest::newRow("other user") << ConnectAnswer(0, kRoom, "555") << "RespZqId=555";
        QTest::newRow("failed") << ConnectAnswer(3, kRoom, kOwn) << "Connect Brimle Fail";
        QTest::newRow("not parsing") << QByteArray("\xff\xff\xff", 3) << "Connect Brimle Fail";
    }
    // Besides the missing requests, the view must stay untouched: not even the panel refresh that
    // begins a good connect may come.
    void foreignConnectStartsNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, log);
        Fixture f;
        f.Start();
        f.FromBrimle(4144, answer);
        f.Settle();
        QTest::qWait(30);
        QVERIFY(f.brimle->Ids().isEmpty());
        QVERIFY(f.view.calls.isEmpty());
        QVERIFY2(CapturedLog::Text().contains(log), qPrintable(CapturedLog::Text()));
    }

    void secondConnectRestartsTheSequence()
    {
        BrimleBllTimings t = Fixture::Fast();
        // Long enough for the second connect to arrive while the first sequence is still pausing
        // after 56.
        t.stepPauseMs = 80;
        Fixture f(t);
        f.Start(1);
        f.FromBrimle(4144, ConnectAnswer(0, kRoom, kOwn));
        QVERIFY(WaitFor([&] { return f.brimle->Ids().size() == 2; }));
        f.FromBrimle(4144, ConnectAnswer(0, kRoom, kOwn));
        QVERIFY(WaitFor([&] { return f.brimle->Ids().size() >= 7; }));
        // Longer than one step pause, so a leftover step of the first sequence would show up as an
        // eighth request.
        QTest::qWait(100);
        // The first run ends after 50 and 56, and the second sends all five from the beginning.
        // Had both run on, 52, 63 and 58 would stand there twice.
        QCOMPARE(f.brimle->Ids(), (QList<quint32>{50, 56, 50, 56, 52, 63, 58}));
    }

    // Delivers both connect answers back to back. The two sequences share one order: the room list
    // finishes with its pause, and then the Brimle requests begin.
    void sequencesNeverInterleave()
    {
        BrimleBllTimings t = Fixture::Fast();
        t.stepPauseMs = 30;
        Fixture f(t);
        f.Start(1);
        // Request 3 is the room list's last (1, 9, 13, 11 are numbers 0 to 3); the marker shows
        // that its pause is kept before the other sequence starts.
        f.tarnel->pauseAfter = [](int k) { return k == 3 ? 30 : 0; };
        TN_ConnectResp_PRO_MSG listAnswer;
        listAnswer.set_result(E_OPER_SUCCESS_PRO);
        listAnswer.set_zqid(kOwn.toStdString());
        f.FromTarnel(4097, Bytes(listAnswer));
        f.FromBrimle(4144, ConnectAnswer(0, kRoom, kOwn));
        QVERIFY(WaitFor([&] { return f.brimle->Ids().size() >= 5; }));
        // The Brimle sequence began only after the room list's last request and its pause.
        QVERIFY2(Before(f.order, "tarnel 3", "brimle 0"), qPrintable(f.order.join(", ")));
        QVERIFY2(Before(f.order, "tarnel pause 3", "brimle 0"), qPrintable(f.order.join(", ")));
        QCOMPARE(f.tarnel->Ids(), (QList<quint32>{1, 9, 13, 11}));
    }

    // New members are not asked about one by one. The first join opens a time window, the ids that
    // come in meanwhile are collected, and a single request 78 fetches the details of them all.
    void joinsAreBatched()
    {
        BrimleBllTimings t = Fixture::Fast();
        t.joinBatchMs = 1000; // far longer than the five joins take to come
        Fixture f(t);
        f.Start();
        // The window opens with the first join: a marker of its length, started then, falls due first.
        f.view.onAddRoomUser = [&f, ms = t.joinBatchMs] {
            // Later joins must not start a marker of their own, since the window is counted from
            // the first one.
            if (f.order.contains("join"))
                return;
            f.order << "join";
            QTimer::singleShot(ms, Qt::PreciseTimer, &f.markerContext, [&f] { f.order << "join window"; });
        };
        for (int i = 1; i <= 5; ++i) {
            BMQ_JoinBrimleNotify_PRO_MSG join;
            join.set_roomid(kRoom);
            join.set_zqid(QStringLiteral("70%1").arg(i).toStdString());
            join.set_version(i);
            f.FromBrimle(69707, Bytes(join));
            // Five joins 20 ms apart take about a tenth of a second, well inside the window of
            // 1000 ms.
            QTest::qWait(20);
        }
        // The limit is generous because it only guards against hanging; the window itself is
        // proved by the order list.
        QVERIFY(WaitFor([&] { return f.brimle->Ids().contains(78); }, 20000));
        QVERIFY2(Before(f.order, "join window", "brimle 0"), qPrintable(f.order.join(", ")));
        // A join after the request opens the next window.
        BMQ_JoinBrimleNotify_PRO_MSG sixth;
        // Carries neither room nor version, and its id still has to reach the next request.
        sixth.set_zqid("706");
        f.FromBrimle(69707, Bytes(sixth));
        QVERIFY(WaitFor([&] { return f.brimle->Ids().count(78) == 2; }, 20000));
        QList<QStringList> batches;
        for (const RoomMessageView &r : f.brimle->Requests()) {
            BMQ_GetBrimleUserInfoReq_PRO_MSG body;
            const QByteArray b = r.Body();
            // Other requests are passed over, so just the contents of the 78s are collected, one
            // id list for each.
            if (r.MsgId() != 78 || !body.ParseFromArray(b.constData(), b.size()))
                continue;
            QStringList ids;
            for (const std::string &id : body.dstzqid())
                ids << QString::fromStdString(id);
            batches << ids;
            QCOMPARE(body.id(), kRoom);
            QCOMPARE(QString::fromStdString(body.srczqid()), kOwn);
        }
        // Two requests for six joins, with the ids in the order they came. The sixth stands alone,
        // so the first batch was emptied when it was sent.
        QCOMPARE(batches, (QList<QStringList>{{"701", "702", "703", "704", "705"}, {"706"}}));
        QCOMPARE(f.view.calls.first(), QStringLiteral("AddRoomUser 701 1"));
        // The batch goes out under module 9, the same module as request 56 in the start-up
        // sequence.
        QCOMPARE(f.bll->Brimle()->MappedModule(f.brimle->Requests().last().SeqId()), 9);
    }

    // The other tests run with changed timings, so this one holds the defaults that they replace.
    void theSystemsTimings()
    {
        const BrimleBllTimings t;
        QCOMPARE(t.stepPauseMs, 10);
        QCOMPARE(t.joinBatchMs, 2000);
        QCOMPARE(t.queueTickMs, 100);
    }

    // ---- answers and notices ----

    void table_data()
    {
        // Each row delivers one message to a started manager's room and lists everything it may
        // cause: view calls, prompts, requests and ZqClient messages. The lists are compared
        // whole, so an empty one means that nothing of that kind may happen. An empty log text is
        // not checked.
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fromClient"); // a ZqClient message rather than a Brimle one
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QList<quint32>>("brimleRequests");
        QTest::addColumn<QList<quint32>>("clientMessages");
        QTest::addColumn<QString>("log");
        QTest::addColumn<Check>("check");
        const Setup none = [](Fixture &) {};
        const Check nothing = [](Fixture &) {};
        const QList<quint32> no;

        {
            // Rows of a block share one message and change it step by step. Each row serialises it
            // on the spot, so later changes do not reach earlier rows.
            BMQ_GetBrimleBaseInfoResp_PRO_MSG m;
            m.set_result(E_OPER_SUCCESS_PRO);
            *m.mutable_info() = RoomInfo(kRoom, "新名字", "", 9);
            QTest::newRow("4146 empty abstract keeps the default")
                << 4146u << Bytes(m) << false << none
                << QStringList{"RoomInfoChanged", "SetRoomIcon 9", "SetRoomTitle 新名字"} << QStringList()
                << no << QList<quint32>{0x10000A, 0x100005} << QString() << Check([](Fixture &f) {
                       // An empty introduction in this answer leaves the start text 暂无简介 in place;
                       // the notice 65618 further down treats it differently.
                       QCOMPARE(f.info.GetRoomIntro(), QStringLiteral("暂无简介"));
                       QCOMPARE(f.info.GetRoomName(), QStringLiteral("新名字"));
                       QCOMPARE(f.info.GetRoomHeadPic(), 9);
                       QCOMPARE(f.info.GetMaxUser(), 500);
                       // The name begins at offset 16 of the message to ZqClient. Three characters
                       // of three UTF-8 bytes each make the nine bytes compared.
                       QCOMPARE(f.endpoint.Body(1).mid(16, 9), QByteArray("新名字"));
                       QCOMPARE(LeReader(f.endpoint.Body(2), 4).u32(), 9u);
                   });
            *m.mutable_info() = RoomInfo(kRoom, "新名字", "简介", 9);
            QTest::newRow("4146 abstract")
                << 4146u << Bytes(m) << false << none
                << QStringList{"RoomInfoChanged", "SetRoomIcon 9", "SetRoomTitle 新名字"} << QStringList()
                << no << QList<quint32>{0x10000A, 0x100005} << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoomIntro(), QStringLiteral("简介")); });
            *m.mutable_info() = RoomInfo(9999, "别的群", "", 9);
            // An answer for room 9999 leaves the name alone and is only logged.
            QTest::newRow("4146 other room")
                << 4146u << Bytes(m) << false << none << QStringList() << QStringList() << no << no
                << "iRoomIdResp= 9999"
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoomName(), QStringLiteral("彩票之家")); });
            m.set_result(eOPERRESULT_PRO(1));
            QTest::newRow("4146 failed") << 4146u << Bytes(m) << false << none << QStringList()
                                         << QStringList() << no << no << "GetBrimleBaseInfo Fail" << nothing;
            // A lone field key with no value after it, which no protobuf parser accepts. The
            // length is given because the bytes are not text.
            QTest::newRow("4146 parse failure")
                << 4146u << QByteArray("\x08", 1) << false << none << QStringList() << QStringList() << no
                << no << "GetBrimleBaseInfo Fail" << nothing;
        }
        // For this answer only a failure is shown to the user; the next row expects success to
        // pass without any trace.
        QTest::newRow("4151 failed") << 4151u << CommonResp(1) << false << none << QStringList()
                                     << QStringList{"群信息设置失败|7"} << no << no
                                     << "set room setting is fail" << nothing;
        QTest::newRow("4151 ok") << 4151u << CommonResp(0) << false << none << QStringList() << QStringList()
                                 << no << no << QString() << nothing;
        {
            // The two notes reach the view in one call and in the order of the message.
            BMQ_GetBrimleLastPubNoteResp_PRO_MSG m;
            m.set_result(E_OPER_SUCCESS_PRO);
            m.add_pubnote("一");
            m.add_pubnote("二");
            QTest::newRow("4154 talks")
                << 4154u << Bytes(m) << false << none << QStringList{"PubTalkSaveMsg 一|二"} << QStringList()
                << no << no << QString() << nothing;
        }
        QTest::newRow("4158 failed") << 4158u << CommonResp(1) << false << none << QStringList()
                                     << QStringList{"管理员设置失败|7"} << no << no
                                     << "Set Room User Role is fail" << nothing;
        // Unlike a failed result, an unreadable answer is logged without a prompt.
        QTest::newRow("4158 parse failure")
            << 4158u << QByteArray("\x08", 1) << false << none << QStringList() << QStringList() << no << no
            << "HandelMsgSetUserRoleResp MsgError, MsgId= 4158" << nothing;
        // The success answer does not say which user got which role; that comes from the
        // remembered request. No request was sent here, so the message ends in a log line.
        QTest::newRow("4158 without its request")
            << 4158u << CommonResp(0) << false << none << QStringList() << QStringList() << no << no
            << "arrMsgInfo is null" << nothing;
        {
            // The room was started with role 1, so a change to role 1 concerns the user's own
            // rights and a change to role 3 does not.
            BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG m;
            auto *r = m.add_role();
            r->set_id(1);
            r->set_limits(0xFF);
            const QByteArray changes = Bytes(m);
            // A new word for the own role is stored and announced, and the buttons that depend on
            // it are refreshed.
            QTest::newRow("65600 changes the own word")
                << 65600u << changes << false << none << QStringList{"RefreshRoleButtons"}
                << QStringList{"您的权限已发生变更！|3"} << no << no << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoleTypeLimits(1).limits, 0xFFu); });
            // The set-up stores 0xFF beforehand. The same word again is no change, so the prompt
            // stays away although the buttons are still refreshed.
            QTest::newRow("65600 keeps the own word") << 65600u << changes << false << Setup([](Fixture &f) {
                f.info.SetRoleTypeLimits(1, RoleLimits{1, 0xFF});
            }) << QStringList{"RefreshRoleButtons"} << QStringList()
                                                      << no << no << QString() << nothing;
            r->set_id(3);
            // The message now carries role 3. The buttons are refreshed, but the user is not told
            // about somebody else's rights.
            QTest::newRow("65600 another role's word")
                << 65600u << Bytes(m) << false << none << QStringList{"RefreshRoleButtons"} << QStringList()
                << no << no << QString() << nothing;
            BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG answer;
            answer.set_result(E_OPER_SUCCESS_PRO);
            *answer.add_role() = m.role(0);
            // The answer to a query is stored like the notice; the check reads role 3 back.
            QTest::newRow("4159 stores every role")
                << 4159u << Bytes(answer) << false << none << QStringList{"RefreshRoleButtons"}
                << QStringList() << no << no << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoleTypeLimits(3).limits, 0xFFu); });
        }
        {
            BMQ_DiscardRoomReq_PRO_MSG m;
            m.set_roomid(kRoom);
            m.set_srczqid(kOwn.toStdString());
            m.set_dstzqid("555");
            // When the user did the removing, the notice is logged and the view is left alone.
            QTest::newRow("65601 by the user")
                << 65601u << Bytes(m) << false << none << QStringList() << QStringList() << no << no
                << "MySelf Throw Other People" << nothing;
            m.set_srczqid("444");
            QTest::newRow("65601 about another")
                << 65601u << Bytes(m) << false << none << QStringList{"RemoveCurUserFromUI 555"}
                << QStringList() << no << no << QString() << nothing;
            m.set_dstzqid(kOwn.toStdString());
            // The user was removed by 444: the room closes and ZqClient hears of it through
            // 0x10001B.
            QTest::newRow("65601 about the user")
                << 65601u << Bytes(m) << false << none << QStringList{"CloseBrimle"} << QStringList() << no
                << QList<quint32>{0x10001B} << QString() << Check([](Fixture &f) {
                       // The table is cleared and on disk before ZqClient is told.
                       QCOMPARE(f.events.mid(2), (QStringList{"DBClearUserList", "Flush 500"}));
                       const QByteArray body = f.endpoint.Body(1);
                       QCOMPARE(LeReader(body, 0).u32(), kRoom);
                       // Ids are fields of 12 bytes filled up with zeros: "444" and nine zeros,
                       // then "100200300" and three. The explicit length is needed because a C
                       // string would end at the first zero.
                       QCOMPARE(body.mid(4, 12), QByteArray("444\0\0\0\0\0\0\0\0\0", 12));
                       QCOMPARE(body.mid(16, 12), QByteArray("100200300\0\0\0", 12));
                   });
            m.set_dstzqid("100200300x");
            m.set_srczqid("444");
            m.set_dstzqid("100200300 ");
            // "100200300 " with its trailing space is another id, so that member is removed from
            // the lists and the room stays open.
            QTest::newRow("65601 case and space matter")
                << 65601u << Bytes(m) << false << none << QStringList{"RemoveCurUserFromUI 100200300 "}
                << QStringList() << no << no << QString() << nothing;
            BMQ_DiscardRoomReq_PRO_MSG left;
            left.set_srczqid("555");
            // 65604 reports a member who left. Nothing is known about 555, so the name before the
            // bracket is empty in the prompt.
            QTest::newRow("65604 unknown member")
                << 65604u << Bytes(left) << false << none << QStringList{"RemoveCurUserFromUI 555"}
                << QStringList{"用户(555)退出该群!|2"} << no << no << QString() << nothing;
            // With the member in the view's table, the prompt puts the name 老王 before the id.
            QTest::newRow("65604 known member")
                << 65604u << Bytes(left) << false
                << Setup([](Fixture &f) { f.view.users.insert("555", CRoomUserBaseInfo::Of("555", "老王")); })
                << QStringList{"RemoveCurUserFromUI 555"} << QStringList{"用户老王(555)退出该群!|2"} << no
                << no << QString() << nothing;
        }
        {
            BMQ_SetManagerReq_PRO_MSG m;
            m.set_srczqid("444");
            m.set_dstzqid("555");
            m.set_role(En_BrimleHost_PRO);
            // Role 0 makes 555 the host in the room info, and the view gets the role together with
            // its display name 群主.
            QTest::newRow("65598 new host")
                << 65598u << Bytes(m) << false << none
                << QStringList{"UpdateUICurUserRoleNotify 444 0 555 群主"} << QStringList() << no << no
                << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetHostZqId(), QStringLiteral("555")); });
            // Without a role (or with one the enum does not define) nobody becomes host.
            m.clear_role();
            QTest::newRow("65598 without a role")
                << 65598u << Bytes(m) << false << none << QStringList() << QStringList() << no << no
                << "no defined role for 555"
                << Check([](Fixture &f) { QVERIFY(f.info.GetHostZqId() != QStringLiteral("555")); });
            QByteArray undefined = Bytes(m);
            // Key 0x20 is 4 * 8 + 0, a varint for field 4. The expected log is the one for a
            // missing role, so an undefined value must not pass for role 0 and make 555 the host.
            undefined.append(char(0x20)).append(char(9)); // field 4, value 9
            QTest::newRow("65598 undefined role")
                << 65598u << undefined << false << none << QStringList() << QStringList() << no << no
                << "no defined role for 555"
                << Check([](Fixture &f) { QVERIFY(f.info.GetHostZqId() != QStringLiteral("555")); });
        }
        {
            BMQ_ModAliasResp_PRO_MSG m;
            m.set_result(E_OPER_SUCCESS_PRO);
            m.set_roomid(kRoom);
            m.set_dstzqid("555");
            m.set_alias("新名片");
            m.set_roomversion(12);
            // Somebody else's new card goes to the view with version 12, while the user's own nick
            // name stays 小明.
            QTest::newRow("4162 about another keeps the nick name")
                << 4162u << Bytes(m) << false << none << QStringList{"AlterRoomUserCardResp 555 新名片 12"}
                << QStringList() << no << no << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetUserNickName(), QStringLiteral("小明")); });
            m.set_dstzqid(kOwn.toStdString());
            // The same answer about the own id changes the nick name in the room info as well.
            QTest::newRow("4162 own card")
                << 4162u << Bytes(m) << false << none
                << QStringList{"AlterRoomUserCardResp 100200300 新名片 12"} << QStringList() << no << no
                << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetUserNickName(), QStringLiteral("新名片")); });
            QTest::newRow("65602 own room") << 65602u << Bytes(m) << false << none
                                            << QStringList{"AlterRoomUserCardResp 100200300 新名片 12"}
                                            << QStringList() << no << no << QString() << nothing;
            // The notice 65602 is compared with the room id; for room 9999 nothing happens and
            // nothing need be logged.
            m.set_roomid(9999);
            QTest::newRow("65602 other room") << 65602u << Bytes(m) << false << none << QStringList()
                                              << QStringList() << no << no << QString() << nothing;
        }
        QTest::newRow("4172 ok") << 4172u << CommonResp(0) << false << none << QStringList() << QStringList()
                                 << no << QList<quint32>{0x100006} << QString() << Check([](Fixture &f) {
                                        // The 12 bytes from offset 16 of the message are expected
                                        // to be zeros.
                                        QCOMPARE(f.endpoint.Body(1).mid(16, 12), QByteArray(12, '\0'));
                                    });
        QTest::newRow("4172 failed") << 4172u << CommonResp(1) << false << none << QStringList()
                                     << QStringList{"解散群失败|3"} << no << no << QString() << nothing;
        // A failed state change is logged with its result but not shown to the user.
        QTest::newRow("4173 failed") << 4173u << CommonResp(5) << false << none << QStringList()
                                     << QStringList() << no << no
                                     << "HandelMsgUserStateChangeResp Error Result= 5" << nothing;
        QTest::newRow("4175 failed") << 4175u << CommonResp(1) << false << none << QStringList()
                                     << QStringList{"修改头像失败|7"} << no << no << "Alter room Headpic fail"
                                     << nothing;
        QTest::newRow("4177 failed") << 4177u << CommonResp(2) << false << none << QStringList()
                                     << QStringList() << no << no
                                     << "HandlePersonalChatNotifyResp Error Result= 2" << nothing;
        // An answer id without a handler ends in a log line and changes nothing.
        QTest::newRow("4179 unknown")
            << 4179u << CommonResp(0) << false << none << QStringList() << QStringList() << no << no
            << "RespMsgId Error,MsgId= 4179" << nothing;
        {
            BMQ_SetBrimleHeadPicReq_PRO_MSG m;
            m.set_id(kRoom);
            m.set_picture_id(7); // the start picture
            // The picture is already 7 from the start arguments, so neither the view nor ZqClient
            // hears of it. The next row sends 11 and expects both.
            QTest::newRow("65615 same picture") << 65615u << Bytes(m) << false << none << QStringList()
                                                << QStringList() << no << no << QString() << nothing;
            m.set_picture_id(11);
            QTest::newRow("65615 new picture")
                << 65615u << Bytes(m) << false << none << QStringList{"RoomPictureChanged", "SetRoomIcon 11"}
                << QStringList() << no << QList<quint32>{0x100005} << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoomHeadPic(), 11); });
        }
        {
            BMQ_SetBrimleBaseInfoReq_PRO_MSG m;
            *m.mutable_info() = RoomInfo(kRoom, "彩票之家", "", 7);
            // In this notice an empty introduction really empties the stored one. The name is
            // unchanged, so ZqClient is not told, although the view's RoomNameChanged still comes.
            QTest::newRow("65618 empty abstract empties it")
                << 65618u << Bytes(m) << false << none << QStringList{"RoomNameChanged"} << QStringList()
                << no << no << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetRoomIntro(), QString()); });
            *m.mutable_info() = RoomInfo(kRoom, "改名", "x", 7);
            // With a different name the same notice also sends 0x10000A to ZqClient.
            QTest::newRow("65618 new name")
                << 65618u << Bytes(m) << false << none << QStringList{"RoomNameChanged"} << QStringList()
                << no << QList<quint32>{0x10000A} << QString() << nothing;
            *m.mutable_info() = RoomInfo(9999, "改名", "x", 7);
            QTest::newRow("65618 other room")
                << 65618u << Bytes(m) << false << none << QStringList() << QStringList() << no << no
                << QString() << Check([](Fixture &f) {
                       QCOMPARE(f.info.GetRoomName(), QStringLiteral("彩票之家"));
                       QCOMPARE(f.info.GetRoomIntro(), QStringLiteral("暂无简介"));
                   });
            BMQ_SetBrimleBaseInfoReq_PRO_MSG bare;
            bare.set_zqid("555");
            // A message without the info part must not be read as one with empty fields, which
            // would wipe the name and the introduction.
            QTest::newRow("65618 without info")
                << 65618u << Bytes(bare) << false << none << QStringList() << QStringList() << no << no
                << QString() << Check([](Fixture &f) {
                       QCOMPARE(f.info.GetRoomIntro(), QStringLiteral("暂无简介"));
                       QCOMPARE(f.info.GetRoomName(), QStringLiteral("彩票之家"));
                   });
        }
        {
            BMQ_ApplyBrimlereq_PRO_MSG m;
            m.set_zqid("555");
            m.set_info("让我进");
            // An application to join is passed on to ZqClient without touching the view; the
            // applicant's id begins at offset 16.
            QTest::newRow("65611 application")
                << 65611u << Bytes(m) << false << none << QStringList() << QStringList() << no
                << QList<quint32>{0x100010} << QString()
                << Check([](Fixture &f) { QCOMPARE(f.endpoint.Body(1).mid(16, 3), QByteArray("555")); });
        }
        {
            LeWriter own;
            // The room id, then the state, then 12 zero bytes. The next block of messages has the
            // room id second instead.
            own.u32(kRoom).u32(3).bytes(QByteArray(12, '\0'));
            // The state 3 chosen in ZqClient is stored, shown for the own id and passed on to the
            // server as request 77.
            QTest::newRow("0x10000B own room")
                << 0x10000Bu << own.data() << true << none << QStringList{"UpdateUserState 100200300 3"}
                << QStringList() << QList<quint32>{77} << no << QString()
                << Check([](Fixture &f) { QCOMPARE(f.info.GetUserState(), 3); });
            LeWriter other;
            other.u32(9999).u32(3).bytes(QByteArray(12, '\0'));
            QTest::newRow("0x10000B other room")
                << 0x10000Bu << other.data() << true << none << QStringList() << QStringList() << no << no
                << "RoomID=[ 9999 ] NoExist" << nothing;
            LeWriter exit;
            // Here the first word is 0 and the room id stands at offset 4.
            exit.u32(0).u32(kRoom).bytes(QByteArray(12, '\0'));
            QTest::newRow("0x101006 own room")
                << 0x101006u << exit.data() << true << none << QStringList{"CloseBrimmle"} << QStringList()
                << no << no << "Brimle DisMiss Or Exit by Self" << nothing;
            // The same body under the neighbouring id 0x101007 closes nothing.
            QTest::newRow("0x101007 own room") << 0x101007u << exit.data() << true << none << QStringList()
                                               << QStringList() << no << no << QString() << nothing;
            LeWriter otherExit;
            otherExit.u32(0).u32(9999).bytes(QByteArray(12, '\0'));
            QTest::newRow("0x101006 other room")
                << 0x101006u << otherExit.data() << true << none << QStringList() << QStringList() << no << no
                << "RoomID=[ 9999 ] NoExist" << nothing;
        }
    }
    void table()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(bool, fromClient);
        QFETCH(Setup, setup);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, prompts);
        QFETCH(QList<quint32>, brimleRequests);
        QFETCH(QList<quint32>, clientMessages);
        QFETCH(QString, log);
        QFETCH(Check, check);
        Fixture f;
        f.Start(1);
        // Runs after the start, so what it stores is not overwritten by the start arguments.
        setup(f);
        // Drops the start-up lines, so a text found below was logged for the message under test.
        CapturedLog::Clear();
        if (fromClient)
            f.endpoint.Deliver(FromClient(0, msgId, body));
        else
            f.FromBrimle(msgId, body);
        f.Settle();
        QCOMPARE(f.view.calls, calls);
        QCOMPARE(f.view.prompts, prompts);
        QCOMPARE(f.brimle->Ids(), brimleRequests);
        // Compared before the row's own check, which reads message bodies by index and needs them
        // to be there.
        QCOMPARE(f.ClientIds(), clientMessages);
        if (!log.isEmpty())
            QVERIFY2(CapturedLog::Text().contains(log), qPrintable(CapturedLog::Text()));
        check(f);
    }

    // Uses a real database file in place of the recording one, to show that the member table is
    // empty on disk, not just in memory, when ZqClient is told of the removal.
    void removalEmptiesTheMemberTableOnDiskFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("DBBrimle.db");
        // Declared after the directory and before the fixture: the logic is destroyed first, then
        // the database, and the directory last.
        CHandleDBChat db;
        QVERIFY(db.DBConnect(path, kRoom));
        db.DBInsertBrimleUserInfo("555", "老王", "老王", "1", 2, 0, 0, 1, 3, QString(), 0, QString());
        db.DBInsertBrimleUserInfo(kOwn, "小明", "小明", "1", 1, 0, 0, 1, 3, QString(), 0, QString());
        // Makes sure both rows are written before they are counted from the file.
        QVERIFY(db.Flush(5000));
        QCOMPARE(CountRows(path, "BrimleUserList_8001"), qint64(2));

        Fixture f;
        f.Start();
        // Replaces the recording port that the fixture had set.
        f.bll->SetRoomDb(RoomDbPort::Of(&db));
        // -1 means that ZqClient was not told at all, which the comparison with 0 then shows.
        qint64 rowsWhenTold = -1;
        // Counts the rows while the message is being sent; a count after the test would also
        // accept a table emptied too late.
        f.endpoint.onSend = [&](const QByteArray &m) {
            if (LeReader(m, 7).u32() == 0x10001B)
                rowsWhenTold = CountRows(path, "BrimleUserList_8001");
        };
        BMQ_DiscardRoomReq_PRO_MSG removal;
        removal.set_roomid(kRoom);
        removal.set_srczqid("444");
        removal.set_dstzqid(kOwn.toStdString());
        f.FromBrimle(65601, Bytes(removal));
        f.Settle();
        QCOMPARE(f.ClientIds(), QList<quint32>{0x10001B});
        QCOMPARE(rowsWhenTold, qint64(0));
        QCOMPARE(f.view.calls, QStringList{"CloseBrimle"});
    }

    // Two failures arrive together, and the first prompt keeps the event loop running while it is
    // open. The second message could be handled inside it; the logic has to hold it back until the
    // first prompt has closed.
    void failingAnswersPromptOneAfterTheOther()
    {
        Fixture f;
        f.Start();
        // A prompt runs its own event loop, as the modal dialog does.
        f.view.onPrompt = [] {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        };
        f.FromBrimle(4151, CommonResp(1));
        f.FromBrimle(4161, CommonResp(1));
        // Waits for depth 0 as well, so the second prompt has returned before the fixture is taken
        // apart.
        QVERIFY(WaitFor([&] { return f.view.prompts.size() == 2 && f.view.promptDepth == 0; }));
        QCOMPARE(f.view.maxPromptDepth, 1);
        QCOMPARE(f.view.prompts, (QStringList{"群信息设置失败|7", "移除用户失败|7"}));
    }

    // The request the window sends on closing, tested without a window: a single 77 with state 2
    // for this room.
    void exitStateRequest()
    {
        Fixture f;
        f.Start();
        f.bll->SendUserStateMsg(CZqBrimleBll::kStateOffline);
        QCOMPARE(f.brimle->Ids(), QList<quint32>{77});
        BMQ_ChangeUserStatusReq_PRO_MSG body;
        const QByteArray b = f.brimle->Requests().first().Body();
        QVERIFY(body.ParseFromArray(b.constData(), b.size()));
        QCOMPARE(int(body.stauts()), 2);
        QCOMPARE(body.roomid(), kRoom);
    }
};

// The logic needs an event loop but no widgets, so a QCoreApplication is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestCZqBrimleBll)
#include "tst_czqbrimlebll.moc"
