// The role permissions dialog and its logic over a recording Brimle link:
// the words of answer 4159 (built by the Brimle peer's writer) as check
// boxes, the category rules of the clicks, edits kept across role switches,
// request 64 with every role's word, who may edit, and answers that refuse,
// break or arrive after the dialog is gone.
#include "ui/csetroommanagerlimitsdlg.h"
#include "ui/ipromptrunner.h"

#include "core/brimlemsghandle.h"
#include "core/csetroommanagerlimitsbll.h"
#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "udtroompeer.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
const QStringList kAll{"新增计划", "编辑发布计划", "禁言", "踢人", "发送tips广播", "私信群发", "发群公告"};
const QStringList kCategories{"管理类", "计划类", "推广类"};

class RecordingPrompts : public IPromptRunner
{
public:
    QStringList shown;
    int ShowPrompt(const QString &, const QString &text, int) override
    {
        shown << text;
        return 1;
    }
};

struct Fixture
{
    ZqRoomBaseInfo info;
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    RecordingPrompts prompts;
    QPointer<CSetRoomManagerLimitsDlg> dialog;

    explicit Fixture(int ownRole = 0)
    {
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserRole(ownRole);
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        dialog = new CSetRoomManagerLimitsDlg(info, prompts);
    }
    ~Fixture()
    {
        delete dialog.data();
        brimle.reset();
    }
    QList<RoomMessageView> Sent(quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == msgId)
                out << m;
        return out;
    }
    /** Delivers @p body as @p msgId through the handle under the number of request @p requestId. */
    void Answer(quint32 requestId, quint32 msgId, const QByteArray &body, int nth = 0)
    {
        const QString handled = QStringLiteral("ZqBrimleRecvMsg MsgId= %1").arg(msgId);
        const int before = CapturedLog::Text().count(handled);
        link->Deliver(Sent(requestId).value(nth).SeqId(), RoomAnswer(msgId, 0, body));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().count(handled) > before, 5000);
        QCoreApplication::processEvents();
    }
    void Words(const QList<QPair<quint32, quint32>> &words)
    {
        Answer(63, 4159, UdtRoomPeer::RoleLimitsAnswer(kRoom, kOwn.toUtf8(), words));
    }
    /** Request @p nth 64 as role -> word. */
    QMap<int, quint64> SentWords(int nth = 0) const
    {
        QMap<int, quint64> words;
        const PbReader request(Sent(64).value(nth).Body());
        for (const QByteArray &record : request.texts(3)) {
            const PbReader role(record);
            words.insert(int(role.number(1)), role.number(3));
        }
        return words;
    }
    QStringList Checked() const
    {
        QStringList out;
        for (const QString &text : kAll + kCategories) {
            QCheckBox *box = kAll.contains(text) ? dialog->PermissionBox(text) : dialog->CategoryBox(text);
            if (box && box->isChecked())
                out << text;
        }
        return out;
    }
    void Row(int row) { dialog->RoleList()->setCurrentRow(row); }
    void Click(const QString &text)
    {
        QCheckBox *box = kAll.contains(text) ? dialog->PermissionBox(text) : dialog->CategoryBox(text);
        QVERIFY(box);
        box->click();
    }
};

} // namespace

class TestCSetRoomManagerLimitsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void openingAsksForTheWords()
    {
        Fixture f;
        QCOMPARE(f.Sent(63).size(), 1);
        QCOMPARE(f.Sent(63).first().Body(), PbWriter().varint(1, kRoom).bytes(2, kOwn.toUtf8()).data());
        QCOMPARE(f.brimle->MappedModule(f.Sent(63).first().SeqId()), int(E_MODULE_MANAGERLIMITS));
        QCOMPARE(f.dialog->RoleList()->count(), 3);
        QCOMPARE(f.dialog->RoleList()->item(0)->text(), QStringLiteral("      管理员"));
        QCOMPARE(f.dialog->RoleList()->item(2)->data(CSetRoomManagerLimitsDlg::kRoleData).toInt(), 4);
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("权限设置"));
        QVERIFY(f.Checked().isEmpty());
    }

    // The manager's word as the boxes show it and as OK sends it back; the host's and the
    // members' words go back as they came, bits 0 to 6 only.
    void wordsShowAndGoBack_data()
    {
        QTest::addColumn<quint32>("word");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<quint64>("sent");
        QTest::newRow("127: all") << 127u << kAll + kCategories << quint64(127);
        QTest::newRow("128: none") << 128u << QStringList() << quint64(0);
        QTest::newRow("4|8: management") << 12u << QStringList{"禁言", "踢人", "管理类"} << quint64(12);
        QTest::newRow("high bits dropped")
            << (0xFF00u | 1u) << QStringList{"新增计划", "计划类"} << quint64(1);
    }
    void wordsShowAndGoBack()
    {
        QFETCH(quint32, word);
        QFETCH(QStringList, checked);
        QFETCH(quint64, sent);
        Fixture f;
        f.Words({{0, 0x1FF}, {1, word}, {2, 5}});
        QCOMPARE(f.dialog->RoleList()->currentRow(), 0);
        QCOMPARE(f.Checked(), checked);
        QTest::mouseClick(f.dialog->OkButton(), Qt::LeftButton);
        QCOMPARE(f.Sent(64).size(), 1);
        const QMap<int, quint64> expected{{0, 127}, {1, sent}, {2, 5}};
        QCOMPARE(f.SentWords(), expected);
        const PbReader request(f.Sent(64).first().Body());
        QCOMPARE(request.number(1), quint64(kRoom));
        QCOMPARE(request.text(2), kOwn.toUtf8());
        QCOMPARE(f.brimle->MappedModule(f.Sent(64).first().SeqId()), int(E_MODULE_MANAGERLIMITS));
        QVERIFY(!f.dialog->WaitLabel()->isHidden()); // waiting for the answer
    }

    void categoryRulesOfTheClicks()
    {
        Fixture f;
        f.Words({});
        f.Click("禁言");
        QCOMPARE(f.Checked(), (QStringList{"禁言", "管理类"}));
        f.Click("踢人");
        f.Click("禁言"); // 踢人 still checked
        QCOMPARE(f.Checked(), (QStringList{"踢人", "管理类"}));
        f.Click("踢人");
        QVERIFY(f.Checked().isEmpty());
        f.Click("推广类");
        QCOMPARE(f.Checked(), (QStringList{"发送tips广播", "私信群发", "发群公告", "推广类"}));
        f.Click("推广类");
        QVERIFY(f.Checked().isEmpty());
    }

    void switchingRolesKeepsTheEdits()
    {
        Fixture f;
        f.Words({{1, 1}, {3, 2}});
        f.Click("踢人");
        f.Row(2); // the promoter: no word reported
        QVERIFY(f.Checked().isEmpty());
        f.Row(1);
        QCOMPARE(f.Checked(), (QStringList{"编辑发布计划", "计划类"}));
        f.Row(0);
        QCOMPARE(f.Checked(), (QStringList{"新增计划", "踢人", "管理类", "计划类"}));
        f.dialog->SendSetLimitMsg();
        // The promoter was saved on leaving its row: it is part of the request now.
        const QMap<int, quint64> expected{{1, 9}, {3, 2}, {4, 0}};
        QCOMPARE(f.SentWords(), expected);
    }

    void emptyAnswerSendsOnlyTheSavedRoles()
    {
        Fixture f;
        f.Words({});
        f.Click("禁言");
        f.Row(1);
        f.dialog->SendSetLimitMsg();
        const QMap<int, quint64> expected{{1, 4}, {3, 0}};
        QCOMPARE(f.SentWords(), expected);
    }

    void onlyTheHostEdits_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<bool>("editable");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << false;
        QTest::newRow("member") << 2 << false;
        QTest::newRow("planner") << 3 << false;
        QTest::newRow("promoter") << 4 << false;
    }
    void onlyTheHostEdits()
    {
        QFETCH(int, ownRole);
        QFETCH(bool, editable);
        Fixture f(ownRole);
        f.Words({{1, 8}});
        QCOMPARE(f.Checked(), (QStringList{"踢人", "管理类"})); // shown all the same
        QCOMPARE(f.dialog->OkButton()->isHidden(), !editable);
        for (const QString &text : kAll)
            QCOMPARE(f.dialog->PermissionBox(text)->isEnabled(), editable);
        for (const QString &text : kCategories)
            QCOMPARE(f.dialog->CategoryBox(text)->isEnabled(), editable);
    }

    void okWithoutTheWordsSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("row"); // the role row the host clicked first, -1 none
        const QByteArray refused = PbWriter()
                                       .varint(1, 1)
                                       .varint(2, kRoom)
                                       .bytes(3, kOwn.toUtf8())
                                       .bytes(4, PbWriter().varint(1, 1).varint(3, 0).data())
                                       .data();
        QTest::newRow("before the answer") << QByteArray() << -1;
        QTest::newRow("refused answer") << refused << -1;
        QTest::newRow("before the answer, manager row clicked") << QByteArray() << 0;
        QTest::newRow("refused answer, promoter row clicked") << refused << 2;
    }
    void okWithoutTheWordsSendsNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, row);
        Fixture f;
        if (!answer.isEmpty())
            f.Answer(63, 4159, answer);
        QCOMPARE(f.dialog->RoleList()->currentRow(), -1);
        if (row >= 0)
            f.Row(row);
        CapturedLog::Clear();
        QTest::mouseClick(f.dialog->OkButton(), Qt::LeftButton);
        QVERIFY(f.Sent(64).isEmpty());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Role limits not known yet: nothing sent")));
        // Once the words are here, OK sends them.
        f.Words({{1, 3}});
        QTest::mouseClick(f.dialog->OkButton(), Qt::LeftButton);
        QCOMPARE(f.Sent(64).size(), 1);
        QCOMPARE(f.SentWords().value(1), quint64(3));
    }

    void refusalKeepsTheDialogForARetry()
    {
        Fixture f;
        f.Words({{1, 3}});
        f.Click("禁言");
        f.dialog->SendSetLimitMsg();
        f.Answer(64, 4160, UdtRoomPeer::CommonAnswer(30, kRoom, kOwn.toUtf8()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.dialog);
        QCOMPARE(f.prompts.shown, QStringList{"权限设置失败"});
        QVERIFY(f.dialog->WaitLabel()->isHidden());
        QVERIFY(CapturedLog::Text().contains("Set Users Limit Is Fail"));
        QCOMPARE(f.Checked(), (QStringList{"新增计划", "编辑发布计划", "禁言", "管理类", "计划类"}));
        f.dialog->SendSetLimitMsg();
        QCOMPARE(f.Sent(64).size(), 2);
        QCOMPARE(f.SentWords(1).value(1), quint64(7));
    }

    void successClosesTheDialog()
    {
        Fixture f;
        f.Words({{1, 3}});
        f.dialog->SendSetLimitMsg();
        f.Answer(64, 4160, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.dialog);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void answerAfterClosingReachesNothing()
    {
        Fixture f;
        f.Words({{1, 3}});
        f.dialog->SendSetLimitMsg();
        const quint32 seq = f.Sent(64).first().SeqId();
        f.dialog->close(); // deletes itself on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.dialog);
        f.link->Deliver(seq, RoomAnswer(4160, 0, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8())));
        QTest::qWait(300); // several queue periods: nothing may be left to call
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void detachedLogicDropsTheSaveAnswer()
    {
        ZqRoomBaseInfo info;
        CSetRoomManagerLimitsBll bll(info, nullptr, {}, FunctionModuleTimings{1, 1});
        bll.HandelMsgSetRoomUserLimitResp(RoomAnswer(4160, 0, UdtRoomPeer::CommonAnswer(0, kRoom, "x")));
        QVERIFY(CapturedLog::Text().contains("m_pParent is nullprt"));
    }

    void brokenBodiesAreLogged_data()
    {
        QTest::addColumn<quint32>("requestId");
        QTest::addColumn<quint32>("msgId");
        QTest::newRow("4159") << 63u << 4159u;
        QTest::newRow("4160") << 64u << 4160u;
    }
    void brokenBodiesAreLogged()
    {
        QFETCH(quint32, requestId);
        QFETCH(quint32, msgId);
        Fixture f;
        f.Words({{1, 3}});
        f.dialog->SendSetLimitMsg();
        CapturedLog::Clear();
        f.Answer(requestId, msgId, QByteArray("\x0a\xff", 2));
        QVERIFY2(CapturedLog::Text().contains("RespMsgBody.ParseFromArray(0aff,2) Is Fail"),
                 qPrintable(CapturedLog::Text()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.dialog); // neither answer closes it
        QVERIFY(f.dialog->WaitLabel()->isHidden() == (msgId == 4160));
    }
};

QTEST_MAIN(TestCSetRoomManagerLimitsDlg)
#include "tst_csetroommanagerlimitsdlg.moc"
