// The manager team's logic: answer 4148 into the roster, the host id and the
// own role, the online counter across state changes and removals, and the
// alignment with the room window's member data, over a recording panel.
#include "core/croommanagerteambll.h"
#include "core/iroommanagerteamview.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "udtroompeer.h"

#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
// Differs from the picture ids the answers carry for the own user (2 and 4), so a test can tell
// which source was used.
constexpr int kOwnPicture = 9;
using Entry = UdtRoomPeer::ManagerEntry;

/** The panel as the logic sees it: the calls in order, and the room window's member data. */
class RecordingTeamView : public IRoomManagerTeamView
{
public:
    // One text per call, in order. Tests compare the whole list, so an extra, missing or swapped
    // call shows up.
    QStringList calls;
    QHash<QString, CRoomUserBaseInfo> members;
    // False plays the case in which there is no room window to ask for member data.
    bool hasWindow = true;

    void RefreshTeamList() override { calls << QStringLiteral("refresh"); }
    void StopWaitingAnimation() override { calls << QStringLiteral("stopWait"); }
    void RefreshTeamRowsState() override { calls << QStringLiteral("rowsState"); }
    // Returns false, leaving the record untouched, only when there is no window. For an id that is
    // not in members it still returns true and hands out a default record, so the logic has to
    // recognise such a record itself.
    bool RoomUserRecord(const QString &id, CRoomUserBaseInfo *record) const override
    {
        if (!hasWindow)
            return false;
        *record = members.value(id);
        return true;
    }
    void SetOwnRole(int role) override { calls << QStringLiteral("ownRole %1").arg(role); }
    // Writes down id, role, name and picture. The online state is left out, so these texts do not
    // check it.
    void UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record) override
    {
        calls << QStringLiteral("memberRole %1 %2 %3 %4")
                     .arg(id)
                     .arg(record.role)
                     .arg(record.nickName)
                     .arg(record.headPic);
    }
};

// The name and picture keep their defaults, so any such value seen later came from an answer.
CRoomUserBaseInfo Member(const QString &id, int role, int state)
{
    CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(id);
    user.role = role;
    user.onlineState = state;
    return user;
}

// The logic with its room info and recording view. Members are destroyed in reverse order, so bll,
// which holds a pointer to the view, goes first and must stay declared last.
struct Fixture
{
    ZqRoomBaseInfo info;
    RecordingTeamView view;
    std::unique_ptr<CRoomManagerTeamBll> bll;

    Fixture()
    {
        // The own id and picture are in place before the logic is built and before any answer,
        // since both are used to handle the own entry.
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserHeadPic(kOwnPicture);
        bll = std::make_unique<CRoomManagerTeamBll>(info, &view, QList<CModuleRouter *>{},
                                                    FunctionModuleTimings{1, 1});
    }
    // Messages are queued, not handled in the call. This waits until the queue is empty and then
    // runs the pending events, so a test can look at the roster and the view's calls straight
    // after it.
    void Handle(quint32 msgId, const QByteArray &body)
    {
        bll->HandleBllEvent(RoomAnswer(msgId, 0, body));
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        QCoreApplication::processEvents();
    }
    void Answer(const QList<Entry> &entries)
    {
        Handle(CRoomManagerTeamBll::kManagerInfoAnswer,
               UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(), entries));
    }
};

// Each entry starts with the id, the role and the name shown; the fifth value is the picture. Role
// 0 is the host, 1 a manager and 3 a planner, while 2 stands for an ordinary member. 10001 is the
// own user.
const QList<Entry> kTeam{{"777", 0, "老王", "wang", 1, ""},
                         {"10001", 1, "我", "me", 2, ""},
                         {"888", 3, "计划", "plan", 3, ""},
                         {"999", 1, "管", "guan", 1, ""}};

} // namespace

// Makes the entry type known to Qt's meta type system, which then accepts QList<Entry> as a test
// column. It stands outside the unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(UdtRoomPeer::ManagerEntry)

class TestRoomManagerTeamBll : public QObject
{
    Q_OBJECT

private slots:

    void answerFillsTheRosterAndDecidesTheOwnRole_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<int>("online");
        // 777 is online in the member data and the own user always counts as online here, which
        // gives 2. 999 is offline there and 888 has no record, so neither counts.
        QTest::newRow("own manager") << kTeam << 1 << 2; // own user and the online host
        // An own user who is not in the list gets role 2, and only 777 is counted.
        QTest::newRow("own missing") << QList<Entry>{{"777", 0, "老王", "", 1, ""}} << 2 << 1;
        QTest::newRow("own host") << QList<Entry>{{"10001", 0, "我", "", 4, ""}} << 0 << 1;
    }
    void answerFillsTheRosterAndDecidesTheOwnRole()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(int, ownRole);
        QFETCH(int, online);
        Fixture f;
        // Filled before the answer, because the states are looked up while the answer is handled.
        f.view.members.insert("777", Member("777", 0, 0));
        f.view.members.insert("999", Member("999", 1, 2));
        f.Answer(entries);
        // The host id comes from the entry with role 0, which is the first one in each of these
        // lists.
        QCOMPARE(f.info.GetHostZqId(),
                 QString::fromUtf8(entries.first().role == 0 ? entries.first().zqid : ""));
        QCOMPARE(f.bll->Roster().size(), entries.size());
        QCOMPARE(f.bll->OwnRoleFromRoster(), ownRole);
        QCOMPARE(f.bll->OnlineCount(), online);
        // Each entry to the member data in list order, then rows, end of the wait and the own role.
        QStringList expected;
        for (const Entry &e : entries) {
            // For the own user the picture comes from the room info (9) and not from the entry.
            const int picture = e.zqid == kOwn.toUtf8() ? kOwnPicture : int(e.pictureId);
            expected << QStringLiteral("memberRole %1 %2 %3 %4")
                            .arg(QString::fromUtf8(e.zqid))
                            .arg(e.role)
                            .arg(QString::fromUtf8(e.card))
                            .arg(picture);
        }
        expected << "refresh"
                 << "stopWait" << QStringLiteral("ownRole %1").arg(ownRole);
        QCOMPARE(f.view.calls, expected);
        // States come from the member data, 2 when it has no record; the own user is online.
        if (ownRole != 0)
            QCOMPARE(f.bll->GetTeamUser("777").onlineState, 0);
        if (ownRole == 1) {
            QCOMPARE(f.bll->GetTeamUser("999").onlineState, 2);
            QCOMPARE(f.bll->GetTeamUser("888").onlineState, 2);
            QCOMPARE(f.bll->GetTeamUser(kOwn).onlineState, 0);
            QCOMPARE(f.bll->GetTeamUser(kOwn).headPic, kOwnPicture);
            // The host and the planner are counted as well, not only the two entries with role 1.
            QCOMPARE(f.bll->ManagerCount(), 4);
        }
    }

    // A role the enum does not define (9) is kept aside by the parser, so it reads as absent, as a missing
    // one does: neither makes the member the host. The member keeps the role held for it (the roster's,
    // else the member data's; 2 for one not known), with a log line.
    void anUndefinedOrMissingRoleKeepsTheStoredRole_data()
    {
        QTest::addColumn<bool>("roleField"); // the entry carries role 9; else no role at all
        QTest::addColumn<int>("rosterRole"); // listed before with this role; -1 not
        QTest::addColumn<int>("memberRole"); // the member data's role; -1 no record
        QTest::addColumn<int>("kept");
        // With nothing stored for 888 the role falls back to 2, an ordinary member.
        QTest::newRow("role 9, new member") << true << -1 << -1 << 2;
        QTest::newRow("no role, new member") << false << -1 << -1 << 2;
        // The first answer listed 888 as planner, so role 3 survives the second one.
        QTest::newRow("role 9, planner in the roster") << true << 3 << -1 << 3;
        QTest::newRow("no role, planner in the roster") << false << 3 << -1 << 3;
        // 888 is not in the roster yet, so the role 1 of the member data is taken.
        QTest::newRow("no role, manager in the member data") << false << -1 << 1 << 1;
    }
    void anUndefinedOrMissingRoleKeepsTheStoredRole()
    {
        QFETCH(bool, roleField);
        QFETCH(int, rosterRole);
        QFETCH(int, memberRole);
        QFETCH(int, kept);
        Fixture f;
        if (memberRole >= 0)
            f.view.members.insert("888", Member("888", memberRole, 2));
        // The first answer makes 777 the host. If an absent role were read as 0, the second answer
        // would move the host id to 888, and the check below would fail.
        QList<Entry> before{{"777", 0, "老王", "wang", 1, ""}};
        if (rosterRole >= 0)
            before << Entry{"888", quint32(rosterRole), "计划", "plan", 3, ""};
        f.Answer(before);
        // Cleared so that the first entry in calls belongs to the second answer.
        f.view.calls.clear();
        // The message is put together field by field, which allows a role value of 9 or no role
        // field at all. Field 1 is the id, field 2 the picture, field 4 the role and field 6 the
        // name.
        PbWriter entry;
        entry.bytes(1, "888").varint(2, 3);
        if (roleField)
            entry.varint(4, 9);
        entry.bytes(6, QStringLiteral("计划").toUtf8()).bytes(7, "plan");
        const QByteArray body = PbWriter()
                                    .varint(1, 0)
                                    .varint(2, kRoom)
                                    .bytes(3, kOwn.toUtf8())
                                    .varint(4, 1)
                                    .varint(5, 1)
                                    .bytes(6, entry.data())
                                    .data();
        CapturedLog::Scope log;
        f.Handle(CRoomManagerTeamBll::kManagerInfoAnswer, body);
        QCOMPARE(f.bll->GetTeamUser("888").role, kept);
        QCOMPARE(f.info.GetHostZqId(), QStringLiteral("777"));
        // The kept role is also what the member data is told, together with the new name and
        // picture.
        QCOMPARE(f.view.calls.first(), QStringLiteral("memberRole 888 %1 计划 3").arg(kept));
        QVERIFY(log.Contains(
            QStringLiteral("HandelRooomManagerInfoResp: entry 888 without a defined role keeps role %1")
                .arg(kept)));
    }

    void emptyListEndsTheWaitAndMakesAMember()
    {
        Fixture f;
        f.Answer({});
        QVERIFY(f.bll->Roster().isEmpty());
        // An empty list still goes through all closing steps; without stopWait the panel would go
        // on showing its waiting animation.
        QCOMPARE(f.view.calls, (QStringList{"refresh", "stopWait", "ownRole 2"}));
        QCOMPARE(f.bll->OnlineCount(), 0);
    }

    void withoutTheWindowStatesAreOffline()
    {
        Fixture f;
        // The record added next says that 777 is online, but without a window it cannot be
        // reached, so the state stays 2.
        f.view.hasWindow = false;
        f.view.members.insert("777", Member("777", 0, 0));
        f.Answer({{"777", 0, "老王", "", 1, ""}});
        QCOMPARE(f.bll->GetTeamUser("777").onlineState, 2);
        QCOMPARE(f.bll->OnlineCount(), 0);
    }

    void secondAnswerUpdatesTheHeldRecords()
    {
        Fixture f;
        f.view.members.insert("999", Member("999", 1, 0));
        f.Answer(kTeam);
        QCOMPARE(f.bll->OnlineCount(), 2); // own user and 999
        // State 3 is busy and still counts, so this leaves the counter at 2.
        f.bll->SetTeamUserState("999", 3);
        f.view.calls.clear();
        f.view.members.clear(); // the member data says nothing now: held states stay
        // The second answer lists only two of the four members, in another order and with changed
        // values for 999.
        f.Answer({{"999", 3, "新名片", "", 5, ""}, {"777", 0, "老王", "", 1, ""}});
        // Members missing from a later answer stay in the roster; an answer adds and updates but
        // does not remove.
        QCOMPARE(f.bll->Roster().size(), 4);
        const CRoomUserBaseInfo held = f.bll->GetTeamUser("999");
        QCOMPARE(held.nickName, QStringLiteral("新名片"));
        QCOMPARE(held.role, 3);
        QCOMPARE(held.headPic, 5);
        QCOMPARE(held.onlineState, 3);
        // Still the own user and the busy 999. 777 never had a record in the member data, so it
        // remains offline.
        QCOMPARE(f.bll->OnlineCount(), 2);
        QVERIFY(f.view.calls.contains("memberRole 999 3 新名片 5"));
    }

    void brokenAnswersAndUnknownIdsAreDroppedWithTheirLogLines_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        // The length is passed explicitly, so the array does not depend on a terminating zero.
        QTest::newRow("garbage") << 4148u << QByteArray("\xff\xff\xff\xff\x0f", 5)
                                 << "HandelRooomManagerInfoResp-> ParseFromArray Is Fail ->MsgId: 4148";
        QTest::newRow("no result") << 4148u << QByteArray("\x10\x01", 2)
                                   << "HandelRooomManagerInfoResp-> ParseFromArray Is Fail ->MsgId: 4148";
        // The body is a well formed answer, so the message is dropped for its id alone.
        QTest::newRow("other id") << 4149u
                                  << UdtRoomPeer::ManagerInfoAnswer(kRoom, "1", {{"5", 1, "", "", 0, ""}})
                                  << "MsgId Error, MsgId= 4149";
    }
    void brokenAnswersAndUnknownIdsAreDroppedWithTheirLogLines()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        Fixture f;
        // A good answer first gives the roster something to lose; afterwards it must still hold
        // just 777.
        f.Answer({{"777", 0, "老王", "", 1, ""}});
        f.view.calls.clear();
        CapturedLog::Scope log;
        f.Handle(msgId, body);
        QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
        QVERIFY(f.view.calls.isEmpty());
        QCOMPARE(f.bll->Roster().keys(), QStringList{"777"});
    }

    void entriesWithEmptyOrLongIdsAreSkipped()
    {
        Fixture f;
        CapturedLog::Scope log;
        // The three ids have 0, 13 and 12 bytes. Twelve is the longest accepted length, so only
        // the last entry enters the roster.
        f.Answer({{"", 1, "无名", "", 1, ""},
                  {"1234567890123", 1, "太长", "", 1, ""},
                  {"123456789012", 1, "正好", "", 1, ""}});
        QCOMPARE(f.bll->Roster().keys(), QStringList{"123456789012"});
        QVERIFY(log.Contains("entry with an empty or too long zqid skipped, 0 bytes"));
        QVERIFY(log.Contains("entry with an empty or too long zqid skipped, 13 bytes"));
        // Skipped entries do not stop the rest of the answer: the own role is still reported, as 2
        // because the own id is not listed.
        QCOMPARE(f.view.calls.last(), QStringLiteral("ownRole 2"));
    }

    // The counter is the number of records online or busy: a state moving
    // within one class, or repeated, changes nothing, and it never goes below 0.
    void stateChangesMoveTheCounterByClass()
    {
        Fixture f;
        // The member data knows nothing of 999, so it starts offline and the counter at 0.
        f.Answer({{"999", 1, "管", "", 1, ""}});
        QCOMPARE(f.bll->OnlineCount(), 0);
        // Pairs of new state and expected count. States 0 and 3 count, 1 and 2 do not: 0 raises
        // the counter to 1, 3 twice leaves it there, 1 lowers it to 0, 2 changes nothing and 0
        // raises it again.
        const QList<QPair<int, int>> steps{{0, 1}, {3, 1}, {3, 1}, {1, 0}, {2, 0}, {0, 1}};
        for (const auto &step : steps) {
            // The call reports whether the id is known, not whether the state changed, so
            // repeating state 3 also returns true.
            QVERIFY(f.bll->SetTeamUserState("999", step.first));
            QCOMPARE(f.bll->GetTeamUser("999").onlineState, step.first);
            QCOMPARE(f.bll->OnlineCount(), step.second);
        }
        QVERIFY(!f.bll->SetTeamUserState("unknown", 0));
        f.bll->DelTeamUser("999");
        // The first removal took 999, which was online, and lowered the counter to 0. The second
        // finds no record and must not lower it again.
        f.bll->DelTeamUser("999");
        QCOMPARE(f.bll->OnlineCount(), 0);
        QVERIFY(f.bll->Roster().isEmpty());
    }

    void replacedRecordLeavesTheCountOfTheOldOne()
    {
        Fixture f;
        f.bll->AddTeamUser("5", Member("5", 1, 0));
        // Replacing a record has to take the old one out of the count first. Online replaced by
        // busy stays at 1; simply adding would give 2.
        f.bll->AddTeamUser("5", Member("5", 3, 3));
        QCOMPARE(f.bll->OnlineCount(), 1);
        // The new record is offline, so the share of the old busy one has to go and the counter
        // returns to 0.
        f.bll->AddTeamUser("5", Member("5", 3, 2));
        QCOMPARE(f.bll->OnlineCount(), 0);
        QCOMPARE(f.bll->GetTeamUser("5").role, 3);
        QCOMPARE(f.bll->GetTeamUser("6").role, 2); // a default record
    }

    void synchronisationFollowsTheMemberData()
    {
        Fixture f;
        // Roles 0 and 4 belong to the team and role 2 does not, so "1" and "3" enter the roster.
        // Their states 0 and 3 both count, which makes two online.
        QHash<QString, CRoomUserBaseInfo> members{
            {"1", Member("1", 0, 0)}, {"2", Member("2", 2, 0)}, {"3", Member("3", 4, 3)}};
        // No list yet: the team roles of the member data, no panel refresh.
        f.bll->SynchronizateTeamData(&members);
        QCOMPARE(f.bll->Roster().size(), 2);
        QVERIFY(!f.bll->Roster().contains("2"));
        QVERIFY(f.view.calls.isEmpty());
        QCOMPARE(f.bll->OnlineCount(), 2);
        // With a roster: the states only, then the rows.
        members["1"].onlineState = 2;
        // The role is changed along with the state to show that only the state is taken over: "1"
        // goes offline but keeps role 0. "3" remains as the one counted.
        members["1"].role = 1;
        f.bll->SynchronizateTeamData(&members);
        QCOMPARE(f.bll->GetTeamUser("1").onlineState, 2);
        QCOMPARE(f.bll->GetTeamUser("1").role, 0);
        QCOMPARE(f.bll->OnlineCount(), 1);
        QCOMPARE(f.view.calls, QStringList{"rowsState"});
        // Nothing for an empty member hash or a null one.
        QHash<QString, CRoomUserBaseInfo> none;
        f.bll->SynchronizateTeamData(&none);
        f.bll->SynchronizateTeamData(nullptr);
        // The single call is the earlier rowsState, so neither empty input reached the panel.
        QCOMPARE(f.view.calls.size(), 1);
    }
};

QTEST_MAIN(TestRoomManagerTeamBll)
#include "tst_croommanagerteambll.moc"
