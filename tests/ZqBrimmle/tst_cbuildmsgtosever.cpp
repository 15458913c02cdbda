// The room-server and room-list request builders: each built body is decoded
// by protoc itself and compared with the expected fields of
// builders_golden.txt; the head, sequence stamp and sending module are read
// back from the recording links with the peers' own reader.
#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/tarnelmsghandle.h"
#include "core/zqroombaseinfo.h"

#include "TarnelDll/tarneldll.h"
#include "capturedlog.h"
#include "recordingroomlink.h"
#include "roommsgbinding.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kRoom = 8001;
const QString kOwn = QStringLiteral("100200300");
const QString kOther = QStringLiteral("200300400");

struct Golden
{
    QString message;
    QStringList fields;
};

QMap<QString, Golden> LoadGoldens()
{
    QMap<QString, Golden> goldens;
    QFile file(QStringLiteral(BUILDERS_GOLDEN));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return goldens;
    QString name;
    Golden current;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('#'))
            continue;
        if (name.isEmpty()) {
            if (!line.isEmpty()) {
                const QStringList parts = line.split('|');
                name = parts.value(0).trimmed();
                current = Golden{parts.value(1).trimmed(), {}};
            }
            continue;
        }
        if (line.isEmpty()) {
            goldens.insert(name, current);
            name.clear();
        } else {
            current.fields << line;
        }
    }
    if (!name.isEmpty())
        goldens.insert(name, current);
    return goldens;
}

/** The fields protoc prints for @p body read as @p message, indentation dropped. */
QStringList ProtocDecode(const QString &message, const QByteArray &body)
{
    QProcess protoc;
    protoc.setWorkingDirectory(QStringLiteral(SCHEMA_DIR));
    protoc.start(QStringLiteral(PROTOC_EXECUTABLE),
                 {QStringLiteral("--proto_path=") + SCHEMA_DIR, QStringLiteral("--decode=") + message,
                  QStringLiteral("BrimleListMsg.pro"), QStringLiteral("BrimleServerMsg.pro")});
    if (!protoc.waitForStarted(10000))
        return {QStringLiteral("protoc did not start")};
    protoc.write(body);
    protoc.closeWriteChannel();
    if (!protoc.waitForFinished(20000) || protoc.exitCode() != 0)
        return {QStringLiteral("protoc failed: ") + QString::fromUtf8(protoc.readAllStandardError())};
    QStringList fields;
    for (const QString &line : QString::fromUtf8(protoc.readAllStandardOutput()).split('\n'))
        if (!line.trimmed().isEmpty())
            fields << line.trimmed();
    return fields;
}

struct Case
{
    quint32 id;
    unsigned module;
    bool roomList;
    std::function<void()> build;
};

QString WriteIni(const QTemporaryDir &dir, const QString &code)
{
    const QString path = dir.filePath(QStringLiteral("Brimle.ini"));
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    ini.setValue(QStringLiteral("TARNELSEVER/CONNECTCODE"), code);
    ini.sync();
    return path;
}

QMap<QString, Case> Cases(const QString &iniPath)
{
    using B = CBuildMsgToSever;
    BMQ_UserBrimleInfo_PRO info;
    info.set_roomid(kRoom);
    info.set_name("room");
    info.set_picture_id(7);
    info.set_pubnote("");
    BMQ_BrimleRoleTypeLimits_PRO manager;
    manager.set_id(1);
    manager.set_rolename("manager");
    manager.set_limits(93);
    BMQ_BrimleRoleTypeLimits_PRO planner;
    planner.set_id(3);
    planner.set_limits(1);
    BMQ_RecommendPlanInfo_PRO plan;
    plan.set_planid(30);
    plan.set_planname("plan");
    plan.set_type(EN_RECOMMEND_DATA_PRO);
    BMQ_RecommendPlanInfo_PRO bare;
    bare.set_planid(3);

    QMap<QString, Case> c;
    c["50"] = {50, 1, false, [] { B::BuildGetBrimleBaseInfoReq(1, kRoom, kOwn); }};
    c["51"] = {51, 11, false, [info] { B::BuildSetBrimleBaseInfoReq(11, kOwn, info); }};
    c["52"] = {52, 10, false, [] { B::BuildGetBrimleManagerInfoReq(10, kRoom, kOwn); }};
    c["53"] = {53, 8, false, [] { B::BuildSetBrimleFlashOKReq(8, kRoom, kOwn, 3, 12); }};
    c["54"] = {54, 15, false, [] { B::BuildGetBrimleSetingReq(15, kRoom, kOwn); }};
    c["55"] = {55, 15, false, [] {
                   B::BuildSetBrimleSetingReq(15, kRoom, kOwn, EN_IDENTITY_CHECK_PRO, EN_VISIT_CANSPEAK_PRO,
                                              EN_BOOL_FALSE_PRO);
               }};
    c["56"] = {56, 9, false, [] { B::BuildGetBrimleUserZQIDListReq(9, kRoom, kOwn); }};
    c["57 member"] = {
        57, 9, false,
        [] { B::BuildSetBrimleUserSpeakReq(9, kRoom, kOwn, kOther, EN_BOOL_TRUE_PRO, En_BrimleNormal_PRO); }};
    c["57 whole role"] = {57, 9, false, [] {
                              B::BuildSetBrimleUserSpeakReq(9, kRoom, kOwn, QString(), EN_BOOL_FALSE_PRO,
                                                            En_BrimleVisitor_PRO);
                          }};
    c["58"] = {58, 1, false, [] { B::BuildGetBrimleLastPubNoteReq(1, kRoom, kOwn); }};
    c["59"] = {59, 18, false, [] { B::BuildSetBrimlePubNoteReq(18, kRoom, kOwn, "notice"); }};
    c["59 empty text"] = {59, 18, false, [] { B::BuildSetBrimlePubNoteReq(18, kRoom, kOwn, QString()); }};
    c["60"] = {60, 6, false,
               [] { B::BuildChatMsgReq(6, kRoom, kOwn, EN_CHATMSG_TEXT_PRO, 1, QStringLiteral("你好")); }};
    c["61"] = {
        61, 6, false,
        [] { B::BuildUpLoadCompleteNotify(6, kRoom, kOwn, "0123456789abcdef0123456789abcdef", "pic.png"); }};
    c["62"] = {62, 15, false, [] { B::BuildSetManagerReq(15, kRoom, kOwn, kOther, En_BrimleHost_PRO); }};
    c["63"] = {63, 13, false, [] { B::BuildGetManagerRoleTypeLimitsReq(13, kRoom, kOwn); }};
    c["64"] = {64, 13, false, [manager, planner] {
                   B::BuildSetManagerRoleTypeLimitsReq(13, kRoom, kOwn, {manager, planner});
               }};
    c["64 empty list"] = {64, 13, false, [] { B::BuildSetManagerRoleTypeLimitsReq(13, kRoom, kOwn, {}); }};
    c["65"] = {65, 9, false, [] { B::BuildDiscardRoomUserReq(9, kRoom, kOwn, kOther); }};
    c["66"] = {66, 15, false, [] { B::BuildModAliasReq(15, kRoom, kOwn, kOther, "card"); }};
    c["68"] = {68, 2, false, [] { B::BuildExitRoomReq(2, kRoom, kOwn); }};
    c["71"] = {71, 16, false, [] { B::BuildSetTipsReq(16, kRoom, kOwn, "tip"); }};
    c["73"] = {73, 17, false, [] { B::BuildGetVipMsgRecordNumReq(17, kRoom, kOwn, EN_VIPMSG_PRIVATE_PRO); }};
    c["74"] = {74, 6, false, [] { B::BuildGetOfflineMsgReq(6, kRoom, kOwn, "2014-03-05 10:00:00", 42); }};
    c["76"] = {76, 1, false, [] { B::BuildDissolveBrimleReq(1, kRoom, kOwn); }};
    c["77"] = {77, 1, false, [] { B::BuildChangeUserStatusReq(1, kRoom, kOwn, en_STATUS_OFFLINE_PRO); }};
    c["78"] = {78, 9, false, [] { B::BuildGetBrimleUserInfoReq(9, kRoom, kOwn, {"a1", "b2"}); }};
    c["78 empty list"] = {78, 9, false, [] { B::BuildGetBrimleUserInfoReq(9, kRoom, kOwn, {}); }};
    c["79"] = {79, 12, false, [] { B::BuildSetBrimleHeadPicReq(12, kRoom, kOwn, 15); }};
    c["80"] = {80, 19, false,
               [] { B::BuildMagicFaceChatMsgReq(19, kRoom, kOwn, EN_CHATMSG_MAGIC_PRO, 0, "magic"); }};
    c["81"] = {81, 17, false, [] { B::BuildPersonalChatNotifyReq(17, kRoom, kOwn); }};
    c["82"] = {82, 3, false, [] { B::BuildCommonNotifyReq(3, kRoom, kOwn, 1); }};
    c["83"] = {83, 1, false, [] { B::BuildBrimleCommonReqOnce(1, kRoom, kOwn); }};
    c["1"] = {1, 1, true, [iniPath] { B::BuildTarnelConnectReq(1, kOwn, iniPath); }};
    c["9"] = {9, 4, true, [] { B::BuildTarnelCommonReq(4, kRoom, kOwn); }};
    c["10"] = {10, 4, true, [plan, bare] {
                   B::BuildSetRoomRecommandVipAppsReq(4, kRoom, kOwn, {plan, bare});
               }};
    c["11"] = {11, 4, true, [] { B::BuildGetRoomRecommendListReq(4, kRoom, kOwn); }};
    c["12"] = {12, 8, true, [] { B::BuildSetBrimleFlashInfoReq(8, kRoom, kOwn, 3, 12); }};
    c["13"] = {13, 7, true, [] { B::BuildGetBrimleFlashInfoReq(7, kRoom, kOwn); }};
    return c;
}

} // namespace

class TestCBuildMsgToSever : public QObject
{
    Q_OBJECT

private:
    ZqRoomBaseInfo m_info;
    QTemporaryDir m_dir;
    QString m_iniPath;
    RecordingBrimleLink *m_brimleLink = nullptr;
    RecordingTarnelLink *m_tarnelLink = nullptr;
    std::unique_ptr<BrimleMsgHandle> m_brimle;
    std::unique_ptr<TarnelMsgHandle> m_tarnel;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_iniPath = WriteIni(m_dir, QStringLiteral("424242"));
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        CapturedLog::Clear();
        m_brimle = std::make_unique<BrimleMsgHandle>(m_info, RecordingBrimleLink::Factory(&m_brimleLink));
        m_tarnel = std::make_unique<TarnelMsgHandle>(m_info, RecordingTarnelLink::Factory(&m_tarnelLink));
    }
    void cleanup()
    {
        m_brimle.reset();
        m_tarnel.reset();
    }

    void everyRequestHasAGoldenCase()
    {
        const QMap<QString, Golden> goldens = LoadGoldens();
        const QMap<QString, Case> cases = Cases(m_iniPath);
        QCOMPARE(goldens.keys(), cases.keys());
        QSet<quint32> covered;
        for (const Case &c : cases)
            covered.insert(c.id);
        // Every request of either server that a builder sends; 48 and 49 come
        // from the link itself, 67, 72 and 75 are never sent by the client.
        for (const RoomMsg::Binding &b : RoomMsg::AllBindings()) {
            if (b.kind != RoomMsg::Kind::Request || b.id == RoomMsg::TnEcho || b.id == RoomMsg::BmqConnect ||
                b.id == RoomMsg::BmqEcho || b.id == RoomMsg::BmqUnbound67 ||
                b.id == RoomMsg::BmqChatMsgCount || b.id == RoomMsg::BmqApplyJoin)
                continue;
            QVERIFY2(covered.contains(b.id), qPrintable(QString::number(b.id)));
        }
    }

    void golden_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : LoadGoldens().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void golden()
    {
        QFETCH(QString, name);
        const Golden golden = LoadGoldens().value(name);
        const Case c = Cases(m_iniPath).value(name);
        c.build();

        RecordingRoomLink *link = c.roomList ? static_cast<RecordingRoomLink *>(m_tarnelLink) : m_brimleLink;
        RecordingRoomLink *other = c.roomList ? static_cast<RecordingRoomLink *>(m_brimleLink) : m_tarnelLink;
        QCOMPARE(link->Requests().size(), 1);
        QVERIFY(other->Requests().isEmpty());
        const RoomMessageView sent = link->Requests().first();
        QCOMPARE(sent.bytes.size(), 22 + int(sent.BodyLen()));
        QCOMPARE(sent.EnterpriseId(), quint8(0xAA));
        QCOMPARE(sent.MsgId(), c.id);
        QCOMPARE(sent.Flag(), quint8(0));
        QCOMPARE(sent.ClientType(), 0u);
        QCOMPARE(sent.SeqId(), 1u);
        QCOMPARE(sent.MsgLen(), sent.BodyLen());
        const CRoomMsgHandle *handle =
            c.roomList ? static_cast<CRoomMsgHandle *>(m_tarnel.get()) : m_brimle.get();
        QCOMPARE(handle->MappedModule(1), int(c.module));

        // The body type is the table's, and protoc reads the fields expected.
        const google::protobuf::Message *bound = RoomMsg::BodyPrototype(c.id);
        QVERIFY(bound);
        QCOMPARE(QString::fromStdString(bound->GetDescriptor()->name()), golden.message);
        QCOMPARE(ProtocDecode(golden.message, sent.Body()), golden.fields);
    }

    void request83IsSentOncePerRun()
    {
        CBuildMsgToSever::BuildBrimleCommonReqOnce(1, kRoom, kOwn);
        CBuildMsgToSever::BuildBrimleCommonReqOnce(9, kRoom, kOwn);
        QCOMPARE(m_brimleLink->Requests().size(), 1);
        // A new run has a new handle.
        init();
        CBuildMsgToSever::BuildBrimleCommonReqOnce(1, kRoom, kOwn);
        QCOMPARE(m_brimleLink->Requests().size(), 1);
    }

    void vipPlanLimit_data()
    {
        QTest::addColumn<int>("plans");
        QTest::addColumn<bool>("sent");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("9") << 9 << true;
        QTest::newRow("10") << 10 << false;
    }
    void vipPlanLimit()
    {
        QFETCH(int, plans);
        QFETCH(bool, sent);
        QList<BMQ_RecommendPlanInfo_PRO> list;
        for (int i = 0; i < plans; ++i) {
            list << BMQ_RecommendPlanInfo_PRO();
            list.last().set_planid(quint32(i + 1));
        }
        CBuildMsgToSever::BuildSetRoomRecommandVipAppsReq(4, kRoom, kOwn, list);
        QCOMPARE(m_tarnelLink->Requests().size(), sent ? 1 : 0);
        QCOMPARE(CapturedLog::Text().contains("Add VipPlan Count is Error"), !sent);
        if (sent)
            QCOMPARE(
                ProtocDecode("TN_SetRoomRecommendListReq_PRO_MSG", m_tarnelLink->Requests().first().Body())
                    .count(QStringLiteral("info {")),
                plans);
    }

    void provingValueFromTheSettingsIsNeverLogged()
    {
        CBuildMsgToSever::BuildTarnelConnectReq(1, kOwn, m_iniPath);
        QVERIFY(!CapturedLog::Text().contains("424242"));
        // Without the setting the link's built-in value is used.
        CBuildMsgToSever::BuildTarnelConnectReq(1, kOwn, m_dir.filePath("absent.ini"));
        const QStringList fields =
            ProtocDecode("TN_ConnectReq_PRO_MSG", m_tarnelLink->Requests().last().Body());
        QVERIFY2(fields.value(0).startsWith(
                     QStringLiteral("szAuthInfo: \"%1\\000").arg(TarnelDll::kDefaultConnectCode)),
                 qPrintable(fields.value(0)));
        QVERIFY(!CapturedLog::Text().contains(TarnelDll::kDefaultConnectCode));
    }

    void requestsWithoutHandleAreDropped()
    {
        cleanup();
        CBuildMsgToSever::BuildGetBrimleBaseInfoReq(1, kRoom, kOwn);
        CBuildMsgToSever::BuildTarnelCommonReq(1, kRoom, kOwn);
        CBuildMsgToSever::BuildBrimleCommonReqOnce(1, kRoom, kOwn);
        QCOMPARE(CapturedLog::Text().count("no Brimle handle yet"), 2);
        QCOMPARE(CapturedLog::Text().count("no room-list handle yet"), 1);
        // Created later, the handle still sends request 83 once.
        init();
        CBuildMsgToSever::BuildBrimleCommonReqOnce(1, kRoom, kOwn);
        QCOMPARE(m_brimleLink->Requests().size(), 1);
    }

    void senderRefusesALengthPastTheBody()
    {
        CBuildMsgToSever::SendMsgToBrimleSever(1, 50, QByteArray("abc"), 4, 0);
        CBuildMsgToSever::SendMsgToTarnelSever(1, 9, QByteArray("abc"), -1, 0);
        QVERIFY(m_brimleLink->Requests().isEmpty());
        QVERIFY(m_tarnelLink->Requests().isEmpty());
        CBuildMsgToSever::SendMsgToBrimleSever(1, 50, QByteArray("abcdef"), 2, 1);
        QCOMPARE(m_brimleLink->Requests().size(), 1);
        QCOMPARE(m_brimleLink->Requests().first().Body(), QByteArray("ab"));
        QCOMPARE(m_brimleLink->Requests().first().Flag(), quint8(1));
    }
};

QTEST_GUILESS_MAIN(TestCBuildMsgToSever)
#include "tst_cbuildmsgtosever.moc"
