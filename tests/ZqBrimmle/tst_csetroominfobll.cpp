// The room information logic over a recording Brimle link: the settings
// fetched at construction and sent on close only when changed, the member
// actions and their bodies, the user-information message to the main client,
// the room type texts, the removal right, and answers that arrive broken or
// after the logic is gone. The member record's defaults and copies.
#include "core/brimlemsghandle.h"
#include "core/croomuserbaseinfo.h"
#include "core/csetroominfobll.h"
#include "core/isetroominfoview.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "pbwire.h"
#include "recordingroomlink.h"

#include <QtTest>

#include <memory>

namespace {

// Kept as text because requests carry the user id as a byte string, while the room goes out as a
// number.
const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;

// Counts the calls instead of drawing, so a case can prove both that the page was refreshed once
// and that it was left alone.
class RecordingSettingView : public ISetRoomInfoView
{
public:
    int refreshes = 0;
    void UpdateSettedPage() override { ++refreshes; }
};

// Members are destroyed in reverse order of declaration. The logic works with info, the handle and
// the view, so it stands last and they stay alive for as long as it does.
struct Fixture
{
    ZqRoomBaseInfo info;
    // Filled by the factory while the handle is being built and not owned here; Sent() and
    // Answer() need it, so neither can be used before brimle exists.
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    RecordingClientEntry client;
    RecordingSettingView view;
    std::unique_ptr<CSetRoomInfoBll> bll;

    // The order matters: the logic asks for the settings while it is constructed, so the room, the
    // own id and the handle that carries the request must be ready before bll is made.
    explicit Fixture(int ownRole = 0)
    {
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserRole(ownRole);
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        bll = std::make_unique<CSetRoomInfoBll>(info, &view, QList<CModuleRouter *>{brimle.get()},
                                                FunctionModuleTimings{1, 1});
    }
    // Ends the logic while handle, link and view all still exist. A case that has already reset
    // bll itself loses nothing, since resetting an empty pointer does nothing.
    ~Fixture() { bll.reset(); }
    // Picks the requests with one message id out of everything the link recorded, in the order
    // they were sent. The list is a snapshot, so a request made later needs a new call.
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
    /** Delivers @p body as answer 4150 through the Brimle handle, under the settings request's number. */
    void Answer(const QByteArray &body)
    {
        // Answers find their module by sequence number, and the handle has mapped the number of
        // request 54 to the room settings. value(0) yields a default message instead of reading an
        // empty list when no such request was sent.
        link->Deliver(Sent(54).value(0).SeqId(), RoomAnswer(CSetRoomInfoBll::kSettingAnswer, 0, body));
        // The handle passes it on through the event loop; the module logs each message it handles.
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("ZqBrimleRecvMsg MsgId= 4150")),
                                 5000);
        // The awaited log line can appear before the handling is finished, so one more turn of the
        // event loop lets pending work run before the caller looks at the result.
        QCoreApplication::processEvents();
    }
};

/** Answer 4150 field by field; a negative value leaves its field out. */
QByteArray SettingAnswer(quint32 result, qint64 identity, qint64 visit, qint64 cardRule)
{
    PbWriter w;
    w.varint(1, result).varint(2, kRoom).bytes(3, kOwn.toUtf8());
    // Zero is a real value and must be written: visit 0 goes out as a field holding 0, while -1
    // writes no field, and the receiver then keeps its own default, which for visit is 2.
    if (identity >= 0)
        w.varint(4, quint64(identity));
    if (visit >= 0)
        w.varint(5, quint64(visit));
    if (cardRule >= 0)
        w.varint(6, quint64(cardRule));
    return w.data();
}

// The request has no result field, so its numbers lie one below those of the answer: the room is 1
// here and 2 there, identity 3 here and 4 there.
QByteArray SettingRequest(quint64 identity, quint64 visit, quint64 cardRule)
{
    return PbWriter()
        .varint(1, kRoom)
        .bytes(2, kOwn.toUtf8())
        .varint(3, identity)
        .varint(4, visit)
        .varint(5, cardRule)
        .data();
}

} // namespace

// The log capture is shared by all cases and emptied before each one. Fixture::Answer() waits for
// a line in that log, so a line left from an earlier row would end its wait too soon; for the same
// reason a case should call it once per cleared log.
class TestCSetRoomInfoBll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void constructionAsksForTheSettingsAndKeepsTheRoomData()
    {
        // Role 1 differs from the fixture's default of 0, so OwnRole() below can only be right if
        // the logic really took the role from the record.
        Fixture f(1);
        const QList<RoomMessageView> asked = f.Sent(54);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().Body(), PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).data());
        // The mapping decides who gets the answer: request 54 is tied to the settings module,
        // whereas the requests sent by the member actions and on close are tied to the general
        // Brimle module.
        QCOMPARE(f.brimle->MappedModule(asked.first().SeqId()), int(E_MODULE_SETROOMINFO));
        QCOMPARE(f.bll->OwnRole(), 1);
        QCOMPARE(f.bll->OwnId(), kOwn);
        QCOMPARE(f.bll->ManagerLimit(), 10);
        QCOMPARE(f.bll->StartPage(), 0);
        QCOMPARE(f.bll->Visit(), 2);
    }

    // Each row: the answer 4150 that came (empty: none), the values chosen at close, and the
    // request 55 expected (empty: nothing sent).
    void closeSendsOnlyAChange_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("visit");
        QTest::addColumn<int>("cardRule");
        QTest::addColumn<QByteArray>("sent");
        // Identity 1, visit 0 and card rule 1 differ from the defaults 0, 2 and 0 in all three
        // places, so every row shows whether the values at close were compared with the server's
        // or with the defaults.
        const QByteArray server = SettingAnswer(0, 1, 0, 1);
        QTest::newRow("no answer, untouched") << QByteArray() << 0 << 2 << 0 << QByteArray();
        QTest::newRow("no answer, identity") << QByteArray() << 1 << 2 << 0 << SettingRequest(1, 2, 0);
        // Zero in all three is not the untouched state: visit starts at 2, so this row is a change
        // of visit alone and the whole set is sent.
        QTest::newRow("no answer, all zero") << QByteArray() << 0 << 0 << 0 << SettingRequest(0, 0, 0);
        // An answer with a result other than 0 leaves the baseline at 0, 2, 0, although it carries
        // 1, 0, 1. Closing with the defaults therefore sends nothing, and closing with the values
        // of the refused answer counts as a change.
        QTest::newRow("failed answer, defaults") << SettingAnswer(3, 1, 0, 1) << 0 << 2 << 0 << QByteArray();
        QTest::newRow("failed answer, its values")
            << SettingAnswer(3, 1, 0, 1) << 1 << 0 << 1 << SettingRequest(1, 0, 1);
        // These two bytes do not form a complete message, so parsing fails and the defaults remain
        // what the closing values are compared with.
        QTest::newRow("broken answer, card rule")
            << QByteArray("\x0a\xff", 2) << 0 << 2 << 1 << SettingRequest(0, 2, 1);
        QTest::newRow("answer, immediate close") << server << 1 << 0 << 1 << QByteArray();
        QTest::newRow("answer, visit changed") << server << 1 << 1 << 1 << SettingRequest(1, 1, 1);
        // Going back to the defaults is a change once the server has answered 1, 0, 1: the
        // baseline is the last good answer, not the state at construction.
        QTest::newRow("answer, defaults are a change") << server << 0 << 2 << 0 << SettingRequest(0, 2, 0);
        QTest::newRow("fields missing keep defaults")
            << SettingAnswer(0, -1, -1, -1) << 0 << 2 << 0 << QByteArray();
        // Visit 9 is not taken over while identity 1 from the same answer is, so the baseline
        // becomes 1, 2, 0 and closing with exactly that sends nothing.
        QTest::newRow("unknown visit keeps its default")
            << SettingAnswer(0, 1, 9, -1) << 1 << 2 << 0 << QByteArray();
    }
    void closeSendsOnlyAChange()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, identity);
        QFETCH(int, visit);
        QFETCH(int, cardRule);
        QFETCH(QByteArray, sent);
        Fixture f;
        if (!answer.isEmpty())
            f.Answer(answer);
        // The dialog hands back its working values: as answered, changed and changed back too.
        f.bll->SetVisit(visit == 2 ? 1 : 2);
        f.bll->SetVisit(visit);
        // The working visit now equals the visit argument, so comparing with it would miss a
        // changed visit. Only a comparison with the copy the server last confirmed gives the
        // expected result in every row.
        f.bll->SendRoomSettingReq(identity, visit, cardRule);
        const QList<RoomMessageView> requests = f.Sent(55);
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(requests.first().Body(), sent);
            // The answer to request 55 goes to the general module, because this logic may be gone
            // by then: the request is sent as the dialog closes.
            QCOMPARE(f.brimle->MappedModule(requests.first().SeqId()), int(E_MODULE_BRIMLE));
        }
    }

    void answerSetsBothCopiesAndRefreshesThePage()
    {
        Fixture f;
        // 2, 1 and 1 each differ from the defaults 0, 2 and 0, so all six getters below must have
        // been set by the answer.
        f.Answer(SettingAnswer(0, 2, 1, 1));
        QCOMPARE(f.view.refreshes, 1);
        QCOMPARE(QList<int>({f.bll->Identity(), f.bll->Visit(), f.bll->CardRule()}), QList<int>({2, 1, 1}));
        QCOMPARE(QList<int>({f.bll->ServerIdentity(), f.bll->ServerVisit(), f.bll->ServerCardRule()}),
                 QList<int>({2, 1, 1}));
    }

    void badAnswersAreLoggedAndChangeNothing_data()
    {
        QTest::addColumn<quint32>("msgId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("broken body")
            << 4150u << QByteArray("\x0a\xff", 2)
            << "HandelMsgInitRoomBaseSettingInfo-> ParseFromArray Is Fail ->MsgId: 4150";
        QTest::newRow("refused") << 4150u << SettingAnswer(5, 1, 1, 1) << "Init Room Info resp is fail";
        // This body is valid and reports success, so the message id alone must make the logic
        // refuse it.
        QTest::newRow("other id") << 4151u << SettingAnswer(0, 1, 1, 1) << "MsgId Error, MsgId=";
    }
    void badAnswersAreLoggedAndChangeNothing()
    {
        QFETCH(quint32, msgId);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        Fixture f;
        // Handed straight to the logic, past the link and its routing by sequence number. The call
        // only queues the message, so the case waits for the queue to run empty before it reads
        // the log and the values.
        f.bll->HandleBllEvent(RoomAnswer(msgId, 0, body));
        QTRY_COMPARE_WITH_TIMEOUT(f.bll->QueuedCount(), 0, 5000);
        QVERIFY2(CapturedLog::Text().contains(logged), qPrintable(CapturedLog::Text()));
        QCOMPARE(f.view.refreshes, 0);
        QCOMPARE(QList<int>({f.bll->ServerIdentity(), f.bll->ServerVisit(), f.bll->ServerCardRule()}),
                 QList<int>({0, 2, 0}));
    }

    void lateAnswerReachesNoDeletedLogic()
    {
        Fixture f;
        const quint32 seq = f.Sent(54).first().SeqId();
        f.bll.reset();
        // Routed through the handle after the logic is gone: dropped, never a call into freed memory.
        f.link->Deliver(seq, RoomAnswer(CSetRoomInfoBll::kSettingAnswer, 0, SettingAnswer(0, 1, 1, 1)));
        QCoreApplication::processEvents();
        // The view belongs to the fixture and outlives the logic, so its counter can still be
        // read, and a refresh made on behalf of the deleted logic would show here.
        QCOMPARE(f.view.refreshes, 0);
    }

    void transferNeedsTheHost_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<bool>("sent");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << false;
        QTest::newRow("member") << 2 << false;
    }
    // A hand-over is request 62 with role 0 for the other member, the same message that
    // SendSetUserRoleReq() uses. Here the own role is checked before sending, so a manager's or
    // member's call ends without a request.
    void transferNeedsTheHost()
    {
        QFETCH(int, ownRole);
        QFETCH(bool, sent);
        Fixture f(ownRole);
        f.bll->SendTransferRoomReq(QStringLiteral("20002"));
        const QList<RoomMessageView> requests = f.Sent(62);
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(
                requests.first().Body(),
                PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).bytes(3, "20002").varint(4, 0).data());
    }

    void roleRequestCarriesAnyRoleGiven()
    {
        Fixture f(1); // a manager: the server decides
        // Role 0 is included on purpose of the range: this entry sends it even for a manager,
        // while SendTransferRoomReq() sends nothing for anyone but the host.
        for (int role = 0; role <= 4; ++role)
            f.bll->SendSetUserRoleReq(QStringLiteral("20002"), role);
        const QList<RoomMessageView> requests = f.Sent(62);
        QCOMPARE(requests.size(), 5);
        for (int role = 0; role <= 4; ++role) {
            QCOMPARE(requests.at(role).Body(), PbWriter()
                                                   .varint(1, kRoom)
                                                   .bytes(2, kOwn.toUtf8())
                                                   .bytes(3, "20002")
                                                   .varint(4, quint64(role))
                                                   .data());
            QCOMPARE(f.brimle->MappedModule(requests.at(role).SeqId()), int(E_MODULE_BRIMLE));
        }
    }

    void removalAndCardBodies()
    {
        Fixture f;
        f.bll->SendDeleteUserReq(QStringLiteral("20003"));
        // The count comes first because first() must not be called on an empty list; a failing
        // QCOMPARE returns from the test and so protects the next line.
        QCOMPARE(f.Sent(65).size(), 1);
        QCOMPARE(f.Sent(65).first().Body(),
                 PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).bytes(3, "20003").data());
        // The member id is simplified and escaped; the card goes exactly as typed.
        f.bll->SendAlterUserCardReq(QStringLiteral(" 20<04 "), QStringLiteral(" a&b  卡 "));
        QCOMPARE(f.Sent(66).size(), 1);
        QCOMPARE(f.Sent(66).first().Body(), PbWriter()
                                                .varint(1, kRoom)
                                                .bytes(2, kOwn.toUtf8())
                                                .bytes(3, "20&lt;04")
                                                .bytes(4, QStringLiteral(" a&b  卡 ").toUtf8())
                                                .data());
    }

    void userInformationGoesToTheMainClient()
    {
        Fixture f;
        f.bll->SendLookUserInfoReq(QStringLiteral("20005"));
        const QList<RecordingClientEntry::Sent> sent = f.client.SentMessages();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().msgId, 0x100003u);
        QCOMPARE(sent.first().module, 2u);
        // Behind the 28-byte head: room (little-endian), own id and member id in 12-byte fields.
        QByteArray body(28, '\0');
        // 8001 is 0x1F41, so the first two bytes are 0x41 and 0x1F and the two above them stay
        // zero. The own id starts at 4 and the member id at 4 + 12 = 16, which ends at 16 + 12 =
        // 28, the length of this array; that it equals the head's length is a coincidence.
        body[0] = char(kRoom & 0xFF);
        body[1] = char((kRoom >> 8) & 0xFF);
        // The replaced length equals the inserted one, so the array keeps its 28 bytes, and the
        // rest of each 12-byte field stays zero, which the comparison checks too.
        body.replace(4, kOwn.size(), kOwn.toLatin1());
        body.replace(16, 5, "20005");
        QCOMPARE(sent.first().message.mid(28), body);
    }

    void roomTypeTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("彩票");
        QTest::newRow("1") << 1 << QStringLiteral("朋友·同事");
        QTest::newRow("2") << 2 << QStringLiteral("游戏");
        QTest::newRow("3") << 3 << QStringLiteral("兴趣爱好");
        // 4 and -1 lie directly outside the known range of 0 to 3 on either side and must both
        // give an empty text.
        QTest::newRow("4") << 4 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void roomTypeTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(CSetRoomInfoBll::RoomTypeText(type), text);
    }

    void removalRightFollowsTheCurrentRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<bool>("may");
        QTest::newRow("manager with 8") << 1 << 8u << true;
        // 127 without 8 is 119: the other six of the lower seven bits are set, so none of them may
        // stand in for the removal right.
        QTest::newRow("manager with all but 8") << 1 << (127u & ~8u) << false;
        QTest::newRow("planner without an entry") << 3 << 0u << false;
    }
    void removalRightFollowsTheCurrentRole()
    {
        QFETCH(int, role);
        QFETCH(quint32, word);
        QFETCH(bool, may);
        Fixture f(0);
        f.info.SetRoleTypeLimits(0, RoleLimits{0, 8}); // the role the logic was made with
        // Word 0 means that the case stores no entry for the role. The planner row then expects no
        // right, even though the entry for role 0 holds 8.
        if (word)
            f.info.SetRoleTypeLimits(role, RoleLimits{role, word});
        f.info.SetUserRole(role); // the record's current role counts, not the one at construction
        QCOMPARE(f.bll->CanRemoveMembers(), may);
    }

    void memberRecordDefaultsAndCopies()
    {
        // A record that nobody has filled in counts as an ordinary member, since role 2 is the
        // value the rows above call "member".
        const CRoomUserBaseInfo fresh;
        QCOMPARE(fresh.role, 2);
        QCOMPARE(fresh.onlineState, 2);
        QCOMPARE(fresh.cardModCond, 2);
        QCOMPARE(fresh.spareNumber2, 2);
        QCOMPARE(fresh.headPic, 0);
        QVERIFY(fresh.nickName.isEmpty() && fresh.userId.isEmpty() && fresh.liveness.isEmpty());

        // All 17 fields are set, so that the copy and the assignment below are compared on the
        // complete record.
        CRoomUserBaseInfo source;
        source.nickName = "n";
        source.alias = "a";
        source.userId = "u";
        source.roomCard = "c";
        source.spareText = "s";
        source.lastSpeakTime = "-";
        source.liveness = "9";
        source.cardModCond = 1;
        source.checkType = 3;
        source.sex = 1;
        source.clientType = 4;
        source.spareNumber = 5;
        source.role = 0;
        source.spareNumber2 = 6;
        source.onlineState = 3;
        source.headPic = 7;
        source.version = 8;
        CRoomUserBaseInfo copy(source);
        QVERIFY(copy == source);
        CRoomUserBaseInfo assigned;
        assigned = source;
        QVERIFY(assigned == source);
        // Every field counts, texts included.
        QStringList differing;
        // Each pass changes one field of a fresh copy and notes its number if operator== still
        // calls the records equal; the list therefore holds the overlooked fields, and all of them
        // are reported together. A new field in the record needs a case of its own and a higher
        // bound here, or it goes unchecked.
        for (int field = 0; field < 17; ++field) {
            CRoomUserBaseInfo other = source;
            switch (field) {
            case 0:
                other.nickName += "x";
                break;
            case 1:
                other.alias += "x";
                break;
            case 2:
                other.userId += "x";
                break;
            case 3:
                other.roomCard += "x";
                break;
            case 4:
                other.spareText += "x";
                break;
            case 5:
                other.lastSpeakTime += "x";
                break;
            case 6:
                other.liveness += "x";
                break;
            case 7:
                ++other.cardModCond;
                break;
            case 8:
                ++other.checkType;
                break;
            case 9:
                ++other.sex;
                break;
            case 10:
                ++other.clientType;
                break;
            case 11:
                ++other.spareNumber;
                break;
            case 12:
                ++other.role;
                break;
            case 13:
                ++other.spareNumber2;
                break;
            case 14:
                ++other.onlineState;
                break;
            case 15:
                ++other.headPic;
                break;
            case 16:
                ++other.version;
                break;
            }
            if (other == source)
                differing << QString::number(field);
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(',')));
    }
};

// This main creates a QCoreApplication only: the logic and its link need an event loop, but no
// widgets or display.
QTEST_GUILESS_MAIN(TestCSetRoomInfoBll)
#include "tst_csetroominfobll.moc"
