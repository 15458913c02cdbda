// The main window's logic: members loaded from a room database file, merged
// with what the server reports, counted and written back; the leave request
// and its answer, with ZqClient's side as a recording endpoint.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/czqclientmsghandle.h"
#include "core/mainwindowbll.h"
#include "core/zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"
#include "capturedlog.h"
#include "lereader.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "sqlfilecheck.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
constexpr int kOwnPicture = 12;

QByteArray Bytes(const google::protobuf::Message &m)
{
    return QByteArray::fromStdString(m.SerializePartialAsString());
}

CRoomUserBaseInfo Member(const QString &id, int state, int role = 2, quint32 version = 1)
{
    CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(id);
    user.onlineState = state;
    user.role = role;
    user.version = version;
    return user;
}

/** A room database file, the room record and the logic over them. */
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    ZqRoomBaseInfo info;
    std::unique_ptr<CHandleDBChat> db;
    std::unique_ptr<MainwindowBll> bll;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("DBBrimle.db"));
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        db = std::make_unique<CHandleDBChat>();
        db->DBConnect(path, kRoom);
    }
    ~Fixture()
    {
        bll.reset();
        db.reset();
    }
    void Load()
    {
        db->Flush();
        bll = std::make_unique<MainwindowBll>(info, db.get(), nullptr, MainwindowBllTimings{1, 2000});
    }
    QList<QVariantList> File(const QString &sql) const
    {
        db->Flush();
        return QueryFile(path, sql.arg(db->UserTableName()));
    }
};

} // namespace

class TestMainwindowBll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    // ---- loading from the room database ----

    void loadsTheStoredMembers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint32>("version");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("lastTime");
        // The own id takes the own picture and state; a card equal to the id
        // has no version; a sender's latest history time wins over the column.
        QTest::newRow("own") << kOwn << 7u << 3 << kOwnPicture << "2026-01-01 08:00:00";
        QTest::newRow("card is the id") << "20002" << 0u << 2 << 5 << "2026-01-01 09:00:00";
        QTest::newRow("manager, spoke") << "30003" << 4u << 2 << 6 << "2026-03-03 12:00:00";
    }
    void loadsTheStoredMembers()
    {
        QFETCH(QString, id);
        QFETCH(quint32, version);
        QFETCH(int, state);
        QFETCH(int, picture);
        QFETCH(QString, lastTime);
        Fixture f;
        f.info.FillFromArguments(
            {kOwn, "8001", "h", "1", "r", "1", "",  "2", "0", "0", "0", QString::number(kOwnPicture),
             "me", "0",    "1", "3", "h", "1", "h", "1", "0"});
        f.db->DBInsertBrimleUserInfo(kOwn, "me", "我", "1", 2, 1, 0, 1, 7, "2026-01-01 08:00:00", 0, "");
        f.db->DBInsertBrimleUserInfo("20002", "two", "20002", "2", 2, 5, 1, 1, 9, "2026-01-01 09:00:00", 0,
                                     "");
        f.db->DBInsertBrimleUserInfo("30003", "three", "老三", "3", 1, 6, 0, 0, 4, "2026-01-01 10:00:00", 0,
                                     "");
        for (const QString &time : QStringList{"2026-03-03 12:00:00", "2026-02-02 11:00:00"})
            f.db->DBInsertChatHistory("30003", "", time, "hi", "", 0, 1, 0, "");
        f.Load();

        const CRoomUserBaseInfo user = f.bll->GetRoomUser(id);
        QCOMPARE(user.userId, id);
        QCOMPARE(user.version, version);
        QCOMPARE(user.onlineState, state);
        QCOMPARE(user.headPic, picture);
        QCOMPARE(user.lastSpeakTime, lastTime);
        QCOMPARE(user.role, 2); // the stored role is not read
        QCOMPARE(f.bll->GetAllUserNum(), 3);
        QCOMPARE(f.bll->GetOnlineUserNum(), 0);
        QVERIFY(f.bll->GetUnconfirmedIds().contains(id));
        QVERIFY(!f.bll->HasNoLocalMembers());
        QStringList need;
        f.bll->GetNeedUpdateUserIds(need);
        QCOMPARE(need, (QStringList{kOwn, "20002", "30003"}));
    }

    void aFailedSelectLogsAndCountsNothing()
    {
        ZqRoomBaseInfo info;
        CHandleDBChat closed; // never connected: the select fails
        MainwindowBll bll(info, &closed, nullptr);
        QVERIFY(CapturedLog::Text().contains("Get room users from db is fail"));
        QCOMPARE(bll.GetAllUserNum(), 0);
        QVERIFY(bll.HasNoLocalMembers());
    }

    void anEmptyLocalTableAsksForEveryMember()
    {
        Fixture f;
        f.Load();
        QVERIFY(f.bll->HasNoLocalMembers());
        for (const QString &id : QStringList{"1", "2", "3"})
            f.bll->AddRoomUserFromIdList(Member(id, 0), true);
        QStringList need;
        f.bll->GetNeedUpdateUserIds(need);
        need.sort();
        QCOMPARE(need, (QStringList{"1", "2", "3"}));
    }

    void aListsMembersReachTheFile_data()
    {
        QTest::addColumn<bool>("closeAtOnce");
        QTest::newRow("at the end of the turn") << false;
        QTest::newRow("window and program end right after") << true;
    }
    void aListsMembersReachTheFile()
    {
        QFETCH(bool, closeAtOnce);
        Fixture f;
        f.Load();
        const QString table = f.db->UserTableName();
        for (const QString &id : QStringList{"1", "2", "3"})
            f.bll->AddRoomUserFromIdList(Member(id, 0), true);
        if (closeAtOnce) {
            f.bll.reset();
            f.db.reset();
            QCOMPARE(CountRows(f.path, table), 3);
        } else {
            // Nothing else is written or flushed: the turn's end queues them.
            QTRY_COMPARE_WITH_TIMEOUT(CountRows(f.path, table), 3, 5000);
        }
    }

    // ---- merging and counting ----

    void aNewMemberIsStoredAndAHeldOneMerged()
    {
        Fixture f;
        f.Load();
        CRoomUserBaseInfo first = Member("555", 0, 1, 3);
        first.nickName = QStringLiteral("小王");
        first.cardModCond = 1;
        QVERIFY(!f.bll->AddOrUpdateRoomUser("555", first, true));
        QCOMPARE(f.bll->GetRoomUser("555").roomCard, QStringLiteral("小王")); // the card defaults to the nick
        QCOMPARE(f.bll->GetAllUserNum(), 1);
        QCOMPARE(f.File("SELECT zqid, roomname, usercard FROM %1"),
                 (QList<QVariantList>{{"555", QStringLiteral("小王"), QStringLiteral("小王")}}));

        CRoomUserBaseInfo second = Member("555", 2, 2, 9);
        second.liveness = QStringLiteral("88");
        second.sex = 1;
        second.cardModCond = 0;
        QVERIFY(f.bll->AddOrUpdateRoomUser("555", second, true));
        const CRoomUserBaseInfo merged = f.bll->GetRoomUser("555");
        QCOMPARE(merged.nickName, QStringLiteral("小王")); // an empty text keeps the stored one
        QCOMPARE(merged.liveness, QStringLiteral("88"));
        QCOMPARE(merged.sex, 1);
        // Condition, role, state and version stay.
        QCOMPARE(merged.cardModCond, 1);
        QCOMPARE(merged.role, 1);
        QCOMPARE(merged.onlineState, 0);
        QCOMPARE(merged.version, 3u);
        QCOMPARE(f.File("SELECT liveness, isex FROM %1"), (QList<QVariantList>{{"88", 1}}));

        // Without replace: only the state and the card condition.
        QVERIFY(!f.bll->AddOrUpdateRoomUser("555", Member("555", 2, 2, 11), false));
        QCOMPARE(f.bll->GetRoomUser("555").onlineState, 2);
        QCOMPARE(f.bll->GetRoomUser("555").cardModCond, 2);
        QCOMPARE(f.bll->GetRoomUser("555").liveness, QStringLiteral("88"));
        QCOMPARE(f.File("SELECT versions FROM %1"), (QList<QVariantList>{{11}}));
    }

    void theSameIdListTwiceCountsEveryoneOnce()
    {
        Fixture f;
        f.Load();
        const QList<CRoomUserBaseInfo> list{Member("1", 0), Member("2", 3), Member("3", 2), Member("4", 1)};
        for (int pass = 0; pass < 2; ++pass) {
            for (const CRoomUserBaseInfo &user : list)
                f.bll->AddRoomUserFromIdList(user, true);
            QCOMPARE(f.bll->GetOnlineUserNum(), 2);
            QCOMPARE(f.bll->GetAllUserNum(), 4);
        }
        // A reconnect's list that has a member gone offline in between.
        f.bll->AddRoomUserFromIdList(Member("1", 2), false);
        QCOMPARE(f.bll->GetOnlineUserNum(), 1);
    }

    void roleChangesMoveTheManagerCount_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("managers");
        QTest::newRow("1 -> 2") << 1 << 2 << 4;
        QTest::newRow("2 -> 2") << 2 << 2 << 5;
        QTest::newRow("2 -> 3") << 2 << 3 << 6;
        QTest::newRow("3 -> 1") << 3 << 1 << 5;
    }
    void roleChangesMoveTheManagerCount()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, managers);
        Fixture f;
        f.Load();
        f.info.SetManagerCount(5);
        f.bll->AddOrUpdateRoomUser("555", Member("555", 0, from), true);
        f.bll->UpdateRoomUserRole("555", to);
        QCOMPARE(f.info.GetManagerCount(), managers);
        QCOMPARE(f.bll->GetRoomUser("555").role, to);
        QCOMPARE(f.File("SELECT role FROM %1"), (QList<QVariantList>{{to}}));
        f.bll->UpdateRoomUserRole("unknown", 1);
        QCOMPARE(f.info.GetManagerCount(), managers);
    }

    void theOwnRoleFollows()
    {
        Fixture f;
        f.Load();
        f.info.SetUserRole(2);
        f.bll->AddOrUpdateRoomUser(kOwn, Member(kOwn, 0), true);
        f.bll->UpdateRoomUserRole(kOwn, 1);
        QCOMPARE(f.info.GetUserRole(), 1);
        // An unknown member given with a record is taken in with its role, and counted.
        CRoomUserBaseInfo stranger = Member("777", 0, 3);
        f.bll->SetRoomUserRecordRole("777", stranger);
        QCOMPARE(f.bll->GetRoomUser("777").role, 3);
        QCOMPARE(f.bll->GetAllUserNum(), 2);
    }

    // The team list (4148) and the member id list (4152) come in either order; a member the team list names
    // (a visitor, role 5, with no card of its own) is stored and counted once either way, and its details
    // reach the file.
    void aTeamMemberIsStoredAndCountedWhicheverListComesFirst_data()
    {
        QTest::addColumn<bool>("teamFirst");
        QTest::newRow("team list first") << true;
        QTest::newRow("id list first") << false;
    }
    void aTeamMemberIsStoredAndCountedWhicheverListComesFirst()
    {
        QFETCH(bool, teamFirst);
        Fixture f;
        f.Load();
        CRoomUserBaseInfo team = CRoomUserBaseInfo::Of("555"); // as the team logic makes it: no card
        team.role = 5;
        team.headPic = 3;
        const auto teamList = [&] { f.bll->SetRoomUserRecordRole("555", team); };
        const auto idList = [&] {
            for (const QString &id : QStringList{"555", "556"})
                f.bll->AddRoomUserFromIdList(Member(id, 0), false);
        };
        if (teamFirst) {
            teamList();
            idList();
        } else {
            idList();
            teamList();
        }
        QCOMPARE(f.bll->GetAllUserNum(), 2);
        QCOMPARE(f.bll->GetOnlineUserNum(), 2);
        CRoomUserBaseInfo details = CRoomUserBaseInfo::Of("555");
        details.liveness = QStringLiteral("9");
        f.bll->AddOrUpdateRoomUser("555", details, true);
        QCOMPARE(f.File("SELECT zqid, role, liveness FROM %1 WHERE zqid = '555'"),
                 (QList<QVariantList>{{"555", 5, "9"}}));
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("RoomUserInfo Error")));
        QCOMPARE(f.bll->GetAllUserNum(), 2);
    }

    void stateChangesMoveTheOnlineCountOnlyAcrossClasses_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<int>("online");
        QTest::newRow("online -> busy") << 0 << 3 << true << 1;
        QTest::newRow("online -> offline") << 0 << 2 << false << 0;
        QTest::newRow("hidden -> offline") << 1 << 2 << true << 0;
        QTest::newRow("offline -> online") << 2 << 0 << false << 1;
    }
    void stateChangesMoveTheOnlineCountOnlyAcrossClasses()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, unchanged);
        QFETCH(int, online);
        Fixture f;
        f.Load();
        f.bll->AddRoomUserFromIdList(Member("555", from), true);
        QCOMPARE(f.bll->UpdateRoomUserState("555", to), unchanged);
        QCOMPARE(f.bll->GetOnlineUserNum(), online);
        QCOMPARE(f.bll->GetRoomUser("555").onlineState, unchanged ? from : to);
        QVERIFY(f.bll->UpdateRoomUserState("unknown", 0));
    }

    void removingAnOnlineManagerLowersAllThreeCounts()
    {
        Fixture f;
        f.Load();
        f.info.SetManagerCount(1);
        f.bll->AddRoomUserFromIdList(Member("555", 0, 1), true);
        f.bll->AddRoomUserFromIdList(Member("666", 0, 2), true);
        f.bll->RemoveRoomUser("555");
        QCOMPARE(f.bll->GetOnlineUserNum(), 1);
        QCOMPARE(f.bll->GetAllUserNum(), 1);
        QCOMPARE(f.info.GetManagerCount(), 0);
        QCOMPARE(f.File("SELECT zqid FROM %1"), (QList<QVariantList>{{"666"}}));
        f.bll->RemoveRoomUser("555"); // gone already: nothing moves
        QCOMPARE(f.bll->GetAllUserNum(), 1);
    }

    void cardChangesReachTheFileWithAVersion()
    {
        Fixture f;
        f.Load();
        f.bll->AddOrUpdateRoomUser("555", Member("555", 0), true);
        f.bll->UpdateRoomUserCard("555", QStringLiteral("老王'\"%1"), QString());
        QCOMPARE(f.bll->GetRoomUser("555").roomCard, QStringLiteral("老王'\"%1"));
        QCOMPARE(f.File("SELECT usercard FROM %1"), (QList<QVariantList>{{"555"}})); // no version: not stored
        f.bll->UpdateRoomUserCard("555", QStringLiteral("老王'\"%1"), "12");
        QCOMPARE(f.File("SELECT usercard, versions FROM %1"),
                 (QList<QVariantList>{{QStringLiteral("老王'\"%1"), 12}}));
    }

    // ---- leaving ----

    void leaveAnswers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<quint32>("toClient"); // 0: nothing
        QTest::addColumn<bool>("closes");
        QTest::newRow("the user left") << 0 << kOwn << kOwn << 0x100006u << true;
        QTest::newRow("removed by another") << 0 << "555" << kOwn << 0x10001Bu << true;
        QTest::newRow("removed another") << 0 << kOwn << "555" << 0u << true;
        QTest::newRow("about others") << 0 << "555"
                                      << "666" << 0u << false;
        QTest::newRow("failed") << 3 << kOwn << kOwn << 0u << false;
    }
    void leaveAnswers()
    {
        QFETCH(int, result);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(quint32, toClient);
        QFETCH(bool, closes);
        Fixture f;
        f.db->DBInsertBrimleUserInfo("555", "five", "五", "1", 2, 1, 0, 1, 2, "", 0, "");
        RecordingWinMsgEndpoint endpoint;
        endpoint.SetAccountAlive(kOwn);
        CZqClientMsgHandle client(f.info, &endpoint);
        QVERIFY(client.FindZqClientWindow(kOwn));
        RecordingBrimleLink *link = nullptr;
        BrimleMsgHandle brimle(f.info, [&link]() -> std::unique_ptr<IBrimleLinkPort> {
            auto made = std::make_unique<RecordingBrimleLink>();
            link = made.get();
            return std::make_unique<BrimleLinkAdapter<RecordingBrimleLink>>(std::move(made));
        });
        f.db->Flush();
        f.bll = std::make_unique<MainwindowBll>(f.info, f.db.get(), &brimle, MainwindowBllTimings{1, 2000});
        QSignalSpy close(f.bll.get(), &MainwindowBll::CloseWindow);

        f.bll->SendExitRoomReq();
        QCOMPARE(link->Requests().size(), 1);
        QCOMPARE(link->Requests().first().MsgId(), 68u);

        BMQ_DiscardRoomResp_PRO_MSG answer;
        answer.set_result(eOPERRESULT_PRO(result));
        answer.set_roomid(kRoom);
        answer.set_srczqid(source.toStdString());
        answer.set_dstzqid(target.toStdString());
        f.bll->HandleBllEvent(RoomAnswer(4164, 1, Bytes(answer)));
        f.bll->OnQueueTick();

        QCOMPARE(close.count(), closes ? 1 : 0);
        // The member table is empty on disk by the time ZqClient is told.
        QCOMPARE(CountRows(f.path, f.db->UserTableName()), closes ? 0 : 1);
        const QList<RecordingWinMsgEndpoint::Sent> sent =
            endpoint.SentMessages().mid(1); // after the greeting
        QCOMPARE(sent.size(), toClient ? 1 : 0);
        if (toClient) {
            const QByteArray &m = sent.first().message;
            QCOMPARE(LeReader(m, 7).u32(), toClient);
            QCOMPARE(LeReader(m, 28).u32(), kRoom);
            QCOMPARE(LeReader(m, 28 + 4).text(12), source.toUtf8()); // the remover at 4
            QCOMPARE(LeReader(m, 28 + 16).text(12), toClient == 0x10001Bu ? kOwn.toUtf8() : QByteArray());
        }
        if (!closes && result == 0)
            QVERIFY(CapturedLog::Text().contains("Not Client Msg , SrcZqId=555 DestZqId=666"));
    }

    void otherIdsAreLoggedAndDropped()
    {
        Fixture f;
        f.Load();
        f.bll->HandleBllEvent(RoomAnswer(4150, 1, QByteArray("x")));
        f.bll->OnQueueTick();
        QVERIFY(CapturedLog::Text().contains("MsgId Error, MsgId= 4150"));
    }
};

QTEST_GUILESS_MAIN(TestMainwindowBll)
#include "tst_mainwindowbll.moc"
