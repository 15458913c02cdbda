// The add wizard: its first pages, the requests it sends for rooms and people (bytes field by field), the
// answers it takes from the shared list, the bounded wait after Finish, the input limits and the
// recommendation pages.

#include "searchtesting.h"

#include "capturedlog.h"
#include "noticerecorder.h"
#include "search/addfriendandroomdialog.h"
#include "search/searchcontentdialog.h"

#include "core/mailboxkey.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

#include <cstring>

using namespace searchtest;

namespace {

// The tests look for ids 9, 21, 89 and 97 in the sends that Core records, while 4105 travels the
// other way and is filed as the answer to request 9. The ids are decimal here, though the shared
// header names its replies in hex; 4105 is 0x1009.
constexpr quint32 kAddFriend = 9;
constexpr quint32 kNotify = 21;
constexpr quint32 kAddRoom = 89;
constexpr quint32 kApplyRoom = 97;
constexpr quint32 kAddFriendReply = 4105;

/** @brief The main window as the wizard sees it: groups, and the friends it was given. */
class WizardMainWindow : public StandInMainWindow
{
public:
    // QMap walks its keys in ascending order, so the group box lists 1, then 3, and index 1 means
    // group id 3. The 65535 entry is there to prove that the wizard leaves it out.
    QMap<int, QString> groups{
        {1, QStringLiteral("我的好友")}, {3, QStringLiteral("同学")}, {65535, "陌生人"}};
    QStringList added;   // "id group remark pic state nick"
    QStringList removed; // strangers asked for
    QStringList requestSent;
    int newGroupRuns = 0;
    // Key for the group that RunNewGroupDialog inserts. It differs from the preset keys, so the
    // insert grows the map and the refilled box gains a third entry.
    int newGroupId = 9;

    void GetFriendGroupList(QMap<int, QString> &out) override { out = groups; }
    // Plays a dialog that is finished at once: the group is already in the map when the call
    // returns, so the wizard's next GetFriendGroupList finds it.
    void RunNewGroupDialog() override
    {
        ++newGroupRuns;
        groups.insert(newGroupId, QStringLiteral("新组"));
    }
    // Reports success for whatever account is given; the record lets a test check that only the
    // person just added was asked for.
    bool RemoveFromStrangers(const QString &account) override
    {
        removed << account;
        return true;
    }
    void AddFriend(const Friend &buddy) override
    {
        const UserBascInfo *i = buddy.getBascInfo();
        // Flattens the friend into one comparable line, such as "20010 1 Zq 268 1 小红". Chained
        // arg() calls also replace markers inside text already inserted, so a test remark must not
        // contain something like %5.
        added << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(i->GetZqId())
                     .arg(buddy.getGroupId())
                     .arg(i->GetRemark(), i->GetHeadPic())
                     .arg(i->GetStatus())
                     .arg(const_cast<UserBascInfo *>(i)->GetNickName());
    }
    void NotifyFriendRequestSent(const QString &account) override { requestSent << account; }
};

// The rule decides the first page: 3 opens the page for a request text, 0 goes straight to the
// group page. The default picture 0x10c (268) does not fit in a byte, so tests can tell the
// truncated value in request 9 (0x0c) from the full one kept in the added friend.
_st_LikeMenInfo MakePerson(const QString &id, int rule, int headPic = 0x10c)
{
    _st_LikeMenInfo p;
    p.nHeadPic = headPic;
    p.nFriendCheck = rule;
    p.nSex = 1;
    p.nAge = 28;
    fixedfield::Set(p.szZqId, id.toUtf8());
    fixedfield::Set(p.szNickName, QStringLiteral("小红").toUtf8());
    fixedfield::Set(p.szSignature, QStringLiteral("你好").toUtf8());
    return p;
}

// Rule 0 opens the wizard on its finish page, rule 1 on the page for an application text. The
// level changes the last word of request 97 or stops the request, and the server fields are set
// because that request repeats them.
_st_RoomInfo MakeRoom(int id, int rule, int level = 0)
{
    _st_RoomInfo r;
    r.nRoomId = id;
    r.nJoinRule = rule;
    r.nRoomLevel = level;
    r.nSeverPort = 7001;
    r.nMemberCount = 12;
    fixedfield::Set(r.szRoomName, QStringLiteral("彩民之家").toUtf8());
    fixedfield::Set(r.szSeverIp, QByteArray("10.1.2.3"));
    fixedfield::Set(r.szOwnerId, QByteArray("30001"));
    return r;
}

/** @brief A 4105 as the mailbox holds it: own id, added id, state, a byte, the result. */
QByteArray AddReply(const QString &added, quint16 result = 0, quint8 state = 1, int bodyBytes = -1)
{
    // The body is 12 + 12 + 1 + 1 + 2 = 28 bytes, with the result in the last two. The second id
    // ties an answer to a wizard, because the first is the user's own in every reply.
    QByteArray body =
        LeWriter().text(QString::fromLatin1(kOwnId), 12).text(added, 12).u8(state).u8(0).u16(result).data();
    // A negative count keeps the body whole; 27 cuts the result in half, which makes the shortest
    // possible cut for the length check.
    if (bodyBytes >= 0)
        body = body.left(bodyBytes);
    return ClientRequest(kAddFriendReply, body);
}

/** @brief The 189 bytes of request 9. */
QByteArray AddFriendBody(const QString &id, const QString &remark, quint16 group, quint8 pic,
                         const QString &text)
{
    // Field offsets: own id 0, added id 12, remark 24, two zero bytes 56, group 58, picture 60,
    // text 61, end 189. Tests that read a single field use the remark and group offsets directly,
    // so a layout change must be made there too.
    return LeWriter()
        .text(QString::fromLatin1(kOwnId), 12)
        .text(id, 12)
        .text(remark, 32)
        .u8(0)
        .u8(0)
        .u16(group)
        .u8(pic)
        .text(text, 128)
        .data();
}

QString NotifyType(const QByteArray &body)
{
    // The type follows the two 12-byte ids and the time field, which takes bytes 24 to 43. It is
    // returned as decimal text so that several types can be joined and compared as one string.
    return QString::number(LeReader(body, 44).u32());
}

} // namespace

// Each test drives a wizard by button clicks or direct slot calls, then compares what Core
// recorded with bodies built by the helpers above. Answers are filed into the wizard's mailbox and
// taken either by calling RecvMessageHandle or by letting the event loop run the wizard's own
// poll. Core must exist before a wizard is built and outlive it, since it owns the objects behind
// the global login and scheduler pointers.
class TestAddFriendWizard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Core> m_core;
    std::unique_ptr<NoticeRecorder> m_notices;
    WizardMainWindow m_main;

    // Picks the sends with one id and keeps their order, so first() is the earliest.
    QList<Sent> SentOf(quint32 id) const
    {
        QList<Sent> out;
        for (const Sent &s : m_core->sent)
            if (s.head.msgId == id)
                out << s;
        return out;
    }
    QStringList NotifyTypes() const
    {
        QStringList out;
        for (const Sent &s : SentOf(kNotify))
            out << NotifyType(s.body);
        return out;
    }
    // Unlike Core::File, which files for the search window, this uses the add wizard's mailbox
    // code. Filing alone does not change the wizard; the answer waits until RecvMessageHandle or
    // the poll takes it.
    void File(const QByteArray &message)
    {
        m_core->scheduler->DispatchRecvMsg(WINDOW_ADD_FRIEND, kOwnId, message);
    }
    // Both the object name and the class must match, otherwise findChild returns null. A widget
    // renamed in the form has to be renamed in these tests as well.
    template <typename T> static T *Child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    // Compares pages by object name instead of index, so reordering the stack does not disturb the
    // tests.
    static QString PageOf(AddFriendAndRoomDialog &w)
    {
        return Child<QStackedWidget>(&w, "stackedWidget")->currentWidget()->objectName();
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        // This comes first because the constructor sets the global pointers and the user record
        // that the next lines fill in. The nickname and picture 7 set here turn up again in the
        // expected bytes of requests 97 and 21.
        m_core = std::make_unique<Core>();
        UserBascInfo *own = m_core->config->GetUserBascInfo();
        own->SetNickName(QStringLiteral("小明"));
        own->SetHeadPic(7);
        m_core->config->SetServerTime(1765706400);
        m_notices = std::make_unique<NoticeRecorder>();
        // Assigning a fresh object drops the groups, rooms, friends and records left by the
        // previous test or data row. The friend pointers are not deleted by this; a test that
        // creates one deletes it itself.
        m_main = WizardMainWindow();
        CapturedLog::Clear();
    }
    void cleanup()
    {
        // Runs outstanding deleteLater() calls while Core still exists. After m_core.reset() the
        // global pointers are null, and a wizard destroyed later than that would have no login or
        // scheduler behind it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_notices.reset();
        m_core.reset();
    }

    // ---- Rooms -------------------------------------------------------------------------

    void freeRoomJoinsOnFinish()
    {
        AddFriendAndRoomDialog w(MakeRoom(501, 0), &m_main);
        QSignalSpy closed(&w, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("添加群"));
        QCOMPARE(PageOf(w), QStringLiteral("pageFinish"));
        QCOMPARE(Child<QLabel>(&w, "labelTipsContentFirstRow")->text(),
                 QStringLiteral("提示：请点击完成按钮加入此群！"));
        QVERIFY(Child<QLabel>(&w, "labelTipsContentSecondRow")->isHidden());
        QVERIFY(!Child<QPushButton>(&w, "pushButtonFinish")->isHidden());
        QVERIFY(Child<QPushButton>(&w, "pushButtonNext")->isHidden());
        // Opening on the finish page must not send anything by itself; the join request belongs to
        // the click on Finish.
        QVERIFY(m_core->sent.isEmpty());
        QTest::mouseClick(Child<QPushButton>(&w, "pushButtonFinish"), Qt::LeftButton);
        QCOMPARE(m_core->SentIds(), QList<quint32>{kAddRoom});
        QCOMPARE(SentOf(kAddRoom).first().body,
                 LeWriter().text(QString::fromLatin1(kOwnId), 12).u32(501).u32(1).data());
        // Request 89 awaits no answer, so the window goes away in the same click, and the close
        // signal carries the room id as text.
        QVERIFY(!w.isVisible());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toString(), QStringLiteral("501"));
    }

    void roomApplication_data()
    {
        // An empty sentText marks the row in which no request may go out. An empty typed value
        // leaves the prompt in the box untouched, and the wizard then sends a greeting in place of
        // the prompt.
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentText");
        QTest::newRow("untouched text") << 0 << QString() << "您好!";
        QTest::newRow("typed text, level 1") << 1 << "让我进去吧"
                                             << "让我进去吧";
        QTest::newRow("level 6 is refused") << 6 << QString() << QString();
    }
    void roomApplication()
    {
        QFETCH(int, level);
        QFETCH(QString, typed);
        QFETCH(QString, sentText);
        AddFriendAndRoomDialog w(MakeRoom(502, 1, level), &m_main);
        QCOMPARE(PageOf(w), QStringLiteral("pageProving"));
        QVERIFY(Child<QPushButton>(&w, "pushButtonNextFriend")->isHidden());
        auto *edit = Child<QTextEdit>(&w, "textEditProvingContent");
        QCOMPARE(edit->toPlainText(), QStringLiteral("我是..."));
        if (!typed.isEmpty()) {
            w.show();
            // A text edit receives its mouse events on the viewport, not on the widget itself. The
            // first click removes the prompt, so only the typed text is left to send.
            QTest::mouseClick(edit->viewport(), Qt::LeftButton);
            QVERIFY(edit->toPlainText().isEmpty());
            edit->insertPlainText(typed);
        }
        w.OnBtnNext();
        QCOMPARE(PageOf(w), QStringLiteral("pageFinish"));
        QCOMPARE(w.Step(), 2);
        // A refused level still moves the wizard to its finish page; the log line is the only
        // trace, so the page and step checks above hold for every row.
        if (sentText.isEmpty()) {
            QVERIFY(m_core->sent.isEmpty());
            QVERIFY(CapturedLog::Text().contains(QStringLiteral("Applay Room Level Error, RoomId=")));
            return;
        }
        QCOMPARE(m_core->SentIds(), QList<quint32>{kApplyRoom});
        // The body adds up to 208 bytes. Its last word depends on the level: 0 gives 0xFFFFFFFF,
        // which is -1 as a signed number, and 1 gives 0xFFFFFFFE, which is -2.
        QCOMPARE(SentOf(kApplyRoom).first().body, LeWriter()
                                                      .u32(0) // client type
                                                      .text(QString::fromLatin1(kOwnId), 12)
                                                      .text(QStringLiteral("小明"), 32)
                                                      .u32(0)
                                                      .u32(502)
                                                      .text(sentText, 128)
                                                      .text("10.1.2.3", 16)
                                                      .u32(7001)
                                                      .u32(level == 0 ? 0xFFFFFFFFu : 0xFFFFFFFEu)
                                                      .data());
        // No answer is awaited: Finish closes at once.
        QSignalSpy closed(&w, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        w.OnBtnFinish();
        QCOMPARE(closed.size(), 1);
    }

    // ---- People ------------------------------------------------------------------------

    void personFriendRequestByNotice()
    {
        // With rule 3 the person has to agree, so the wizard collects a text first and sends a
        // notice (21) where the other rules tested here send request 9.
        AddFriendAndRoomDialog w(0, MakePerson("20009", 3), &m_main, 0, QString());
        QSignalSpy closed(&w, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("添加好友"));
        QCOMPARE(PageOf(w), QStringLiteral("pageProving"));
        auto *edit = Child<QTextEdit>(&w, "textEditProvingContent");
        QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        edit->insertPlainText(QStringLiteral("我是小明"));
        QTest::mouseClick(Child<QPushButton>(&w, "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(PageOf(w), QStringLiteral("pageFriendGroup"));
        QVERIFY(Child<QPushButton>(&w, "pushButtonClose_2")->isHidden());
        QVERIFY(!Child<QPushButton>(&w, "pushButtonCanel")->isHidden());
        auto *groups = Child<QComboBox>(&w, "comboBoxGroup");
        QCOMPARE(groups->count(), 2); // the strangers are never offered
        QCOMPARE(groups->itemText(1), QStringLiteral(" 同学"));
        // Index 1 is the group with id 3, and the request below must carry that id, not the index.
        groups->setCurrentIndex(1);
        auto *remark = Child<QLineEdit>(&w, "lineEditNickName");
        QTest::mouseClick(remark, Qt::LeftButton);
        remark->insert(QStringLiteral("红红"));
        QTest::mouseClick(Child<QPushButton>(&w, "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(m_core->SentIds(), QList<quint32>{kNotify});
        const QByteArray body = SentOf(kNotify).first().body;
        QCOMPARE(body.size(), 1071);
        QCOMPARE(body.left(24), LeWriter().text(QString::fromLatin1(kOwnId), 12).text("20009", 12).data());
        // Only the form of the time is checked, 19 characters that parse as a date and time, so
        // the test does not depend on when it runs.
        QVERIFY(
            QDateTime::fromString(QString::fromLatin1(body.mid(24, 19)), "yyyy-MM-dd hh:mm:ss").isValid());
        QCOMPARE(LeReader(body, 44).u32(), 16u);
        // The fields add up to 4 + 4 + 12 + 32 + 32 + 900 = 984 bytes. They start at 48, so the
        // comparison ends at 1032 and the last 39 of the 1071 bytes are covered by the size check
        // alone.
        QCOMPARE(body.mid(48, 984), LeWriter()
                                        .u32(3) // group id
                                        .u32(7) // own picture
                                        .text(QString::fromLatin1(kOwnId), 12)
                                        .text(QStringLiteral("小明"), 32)
                                        .text(QStringLiteral("红红"), 32)
                                        .text(QStringLiteral("我是小明"), 900)
                                        .data()
                                        .leftJustified(984, '\0'));
        QCOMPARE(m_main.requestSent, QStringList{"20009"});
        QVERIFY(w.IsReplyDone()); // the person answers later, through a notice
        QTest::mouseClick(Child<QPushButton>(&w, "pushButtonFinish"), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toString(), QStringLiteral("20009"));
    }

    void personAddRequest_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("presetGroup");
        QTest::addColumn<QString>("typedRemark");
        QTest::addColumn<QString>("sentRemark");
        QTest::addColumn<int>("sentGroup");
        QTest::addColumn<QString>("notices"); // notice types after the answer
        QTest::addColumn<bool>("addsFriend");
        // An empty remark is sent as "Zq", and without a choice the first group, 1, is used. Mode
        // 0 follows the answer with notice 15, while modes 1, 2 and 5 follow it with 4113.
        QTest::newRow("mode 0, rule 0, empty remark") << 0 << 0 << ""
                                                      << "Zq" << 1 << "15" << true;
        QTest::newRow("mode 0, remark typed") << 0 << 0 << "老王"
                                              << "老王" << 1 << "15" << true;
        QTest::newRow("mode 1") << 1 << 0 << ""
                                << "Zq" << 1 << "4113" << true;
        QTest::newRow("mode 2 without preset") << 2 << 0 << ""
                                               << "Zq" << 1 << "4113" << true;
        QTest::newRow("mode 5") << 5 << 0 << ""
                                << "Zq" << 1 << "4113" << true;
    }
    void personAddRequest()
    {
        QFETCH(int, mode);
        QFETCH(int, presetGroup);
        QFETCH(QString, typedRemark);
        QFETCH(QString, sentRemark);
        QFETCH(int, sentGroup);
        QFETCH(QString, notices);
        QFETCH(bool, addsFriend);
        AddFriendAndRoomDialog w(mode, MakePerson("20010", 0), &m_main, presetGroup, QString());
        // Rule 0 needs no request text, so the wizard starts on the group page, already at step 1,
        // and a single Next sends.
        QCOMPARE(PageOf(w), QStringLiteral("pageFriendGroup"));
        QCOMPARE(w.Step(), 1);
        if (!typedRemark.isEmpty()) {
            w.show();
            auto *remark = Child<QLineEdit>(&w, "lineEditNickName");
            QTest::mouseClick(remark, Qt::LeftButton);
            remark->insert(typedRemark);
        }
        w.OnBtnNext();
        QCOMPARE(m_core->SentIds(), QList<quint32>{kAddFriend});
        // The picture field has one byte, so 0x10c goes out as 0x0c. The friend added further down
        // must still have 268, which shows that it is built from the person's record and not from
        // the request.
        QCOMPARE(SentOf(kAddFriend).first().body,
                 AddFriendBody("20010", sentRemark, quint16(sentGroup), 0x0c, ""));
        // Request 9 leaves the wizard waiting, unlike the notice of rule 3, which counts as done
        // as soon as it is sent.
        QVERIFY(!w.IsReplyDone());
        File(AddReply("20010", 0, 1));
        // Handles the filed answer at once, so the checks below do not depend on the timing of the
        // poll.
        w.RecvMessageHandle();
        QVERIFY(w.IsReplyDone());
        QCOMPARE(NotifyTypes().join(' '), notices);
        QCOMPARE(m_main.added.size(), addsFriend ? 1 : 0);
        QCOMPARE(m_main.added.value(0),
                 QStringLiteral("20010 %1 %2 268 1 小红").arg(sentGroup).arg(sentRemark));
        // A person who becomes a friend is also taken out of the strangers, exactly once.
        QCOMPARE(m_main.removed, QStringList{"20010"});
    }

    void presetGroupSendsWithoutAPage()
    {
        // With mode 2, a preset group and a preset remark, the first Next sends. Group 3 and the
        // remark come from the constructor arguments; the test touches neither the box nor the
        // field.
        AddFriendAndRoomDialog w(2, MakePerson("20011", 0), &m_main, 3, QStringLiteral("预设备注"));
        w.OnBtnNext();
        QCOMPARE(SentOf(kAddFriend).size(), 1);
        QCOMPARE(SentOf(kAddFriend).first().body,
                 AddFriendBody("20011", QStringLiteral("预设备注"), 3, 0x0c, ""));
    }

    void answerResults_data()
    {
        QTest::addColumn<quint16>("result");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("shownCode");
        // A shownCode of 0 means that no error notice is expected. The result is an unsigned field
        // on the wire but is reported as a signed 16-bit number, so 0xFFFE is shown as -2; 280
        // counts as success just like 0.
        QTest::newRow("0 adds") << quint16(0) << true << 0;
        QTest::newRow("280 adds like 0") << quint16(280) << true << 0;
        QTest::newRow("an error shows its text") << quint16(0xFFFE) << false << -2;
        QTest::newRow("another error") << quint16(5) << false << 5;
    }
    void answerResults()
    {
        QFETCH(quint16, result);
        QFETCH(bool, added);
        QFETCH(int, shownCode);
        AddFriendAndRoomDialog w(0, MakePerson("20012", 0), &m_main, 0, QString());
        w.OnBtnNext();
        File(AddReply("20012", result));
        w.RecvMessageHandle();
        QCOMPARE(m_main.added.size(), added ? 1 : 0);
        QCOMPARE(m_notices->ErrorCodes(), shownCode ? QList<int>{shownCode} : QList<int>{});
        // The notice to the other person goes out only when the friend was added; a failed result
        // must not send one.
        QCOMPARE(NotifyTypes(), added ? QStringList{"15"} : QStringList{});
    }

    void shortOrForeignAnswersAreDropped()
    {
        AddFriendAndRoomDialog w(0, MakePerson("20013", 0), &m_main, 0, QString());
        w.OnBtnNext();
        // One byte short of the 28 that a full answer has. It is logged and dropped, and the
        // wizard keeps waiting as if nothing had come.
        File(AddReply("20013", 0, 1, 27));
        w.RecvMessageHandle();
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("4105 of 27 bytes dropped")));
        QVERIFY(!w.IsReplyDone());
        // Complete, but for an id that no open wizard has asked for, so it is logged as an error
        // and does not end the wait.
        File(AddReply("99999"));
        w.RecvMessageHandle();
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("The Return ZqId[99999] is Error!")));
        // Long enough, but with a message id the wizard does not handle. None of the three bad
        // messages may use up the wait, which is why the proper answer filed last still adds the
        // friend.
        File(ClientRequest(4106, QByteArray(28, '\0')));
        w.RecvMessageHandle();
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("添加群界面回应MsgId 不存在！")));
        QVERIFY(!w.IsReplyDone());
        QVERIFY(m_main.added.isEmpty());
        File(AddReply("20013"));
        w.RecvMessageHandle();
        QCOMPARE(m_main.added.size(), 1);
    }

    // ---- The bounded wait ----------------------------------------------------------------

    void finishBeforeTheAnswerHidesUntilItComes_data()
    {
        QTest::addColumn<quint16>("result");
        QTest::newRow("added") << quint16(0);
        QTest::newRow("error shows first") << quint16(5);
    }
    void finishBeforeTheAnswerHidesUntilItComes()
    {
        QFETCH(quint16, result);
        AddFriendAndRoomDialog w(0, MakePerson("20014", 0), &m_main, 0, QString());
        QSignalSpy closed(&w, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.OnBtnNext();
        // Finish while an answer is outstanding only hides the window. The close signal is held
        // back, since closing now would lose the result.
        w.OnBtnFinish();
        QVERIFY(!w.isVisible());
        QVERIFY(w.IsClosePending());
        QCOMPARE(closed.size(), 0);
        File(AddReply("20014", result));
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000); // the poll takes it
        // These checks follow the close signal directly, so they also prove the order: the error
        // is shown or the friend added before the wizard reports itself closed.
        QCOMPARE(m_notices->ErrorCodes(), result ? QList<int>{result} : QList<int>{});
        QCOMPARE(m_main.added.size(), result ? 0 : 1);
    }

    void noAnswerClosesAfterTheWait()
    {
        AddFriendAndRoomDialog w(1, MakePerson("20015", 0), &m_main, 0, QString());
        // Shortens the wait before Finish is pressed, so the test takes moments. No answer is ever
        // filed; the close must come from the time limit, with a log line and nobody added.
        w.SetReplyWaitMs(50);
        QSignalSpy closed(&w, &AddFriendAndRoomDialog::CloseFriendAndRoomDialog);
        w.show();
        w.OnBtnNext();
        w.OnBtnFinish();
        QVERIFY(!w.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("no reply to the add-friend request")));
        QVERIFY(m_main.added.isEmpty());
    }

    void everyWizardTakesItsOwnAnswer()
    {
        AddFriendAndRoomDialog first(1, MakePerson("20016", 0), &m_main, 0, QString());
        AddFriendAndRoomDialog second(1, MakePerson("20017", 0), &m_main, 0, QString());
        first.OnBtnNext();
        second.OnBtnNext();
        // Filed in the opposite order to the requests, so the first wizard meets the answer for
        // 20017 before its own. It has to leave that one in the shared list for the second wizard.
        File(AddReply("20017"));
        File(AddReply("20016"));
        first.RecvMessageHandle(); // takes both into the shared list, handles its own
        QVERIFY(first.IsReplyDone());
        QVERIFY(!second.IsReplyDone());
        QCOMPARE(m_main.added.size(), 1);
        QVERIFY(m_main.added.first().startsWith("20016 "));
        second.RecvMessageHandle();
        QVERIFY(second.IsReplyDone());
        QCOMPARE(m_main.added.size(), 2);
        QVERIFY(m_main.added.last().startsWith("20017 "));
        // An answer that another open wizard is waiting for is not an error, in contrast to the
        // unknown id 99999 in the test of dropped answers.
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("is Error!")));
    }

    void hiddenWizardOfACardDeletesItselfOnClose()
    {
        // Created on the heap because the wizard ends by deleting itself; the test must not delete
        // it too. The QPointer turns null at that moment and so shows when it happened.
        auto *w = new AddFriendAndRoomDialog(0, MakePerson("20018", 0), &m_main, 0, QString());
        QPointer<AddFriendAndRoomDialog> alive(w);
        w->OnBtnNext();
        w->OnBtnFinish();
        // Finish has left a close pending, so releasing must not destroy the wizard yet. It lives
        // on hidden until the poll has handled the answer, and is deleted after that.
        AddFriendAndRoomDialog::ReleaseAfterExec(w);
        QVERIFY(alive);
        File(AddReply("20018"));
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 5000);
        QCOMPARE(m_main.added.size(), 1);
    }

    // ---- Inputs ---------------------------------------------------------------------------

    void remarkInputs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // "Zq" is what the wizard itself sends for an empty remark, so a typed one could not be
        // told from it. Surrounding spaces are ignored in the comparison, but case counts.
        QTest::newRow("the marker is refused") << "Zq" << true;
        QTest::newRow("spaced marker is refused") << " Zq " << true;
        QTest::newRow("other case is accepted") << "zq" << false;
    }
    void remarkInputs()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        AddFriendAndRoomDialog w(0, MakePerson("20019", 0), &m_main, 0, QString());
        w.show();
        auto *remark = Child<QLineEdit>(&w, "lineEditNickName");
        QTest::mouseClick(remark, Qt::LeftButton);
        remark->insert(typed);
        w.OnBtnNext();
        if (refused) {
            // A refused remark leaves the wizard on the same page and step with nothing sent, so
            // the user can correct the text and press Next again.
            QCOMPARE(m_notices->Texts(), QStringList{QStringLiteral("不能使用敏感字符！")});
            QVERIFY(m_core->sent.isEmpty());
            QCOMPARE(w.Step(), 1);
            QCOMPARE(PageOf(w), QStringLiteral("pageFriendGroup"));
            return;
        }
        QVERIFY(m_notices->Texts().isEmpty());
        // Reads just the 32-byte remark field, which starts after the two 12-byte ids.
        QCOMPARE(SentOf(kAddFriend).first().body.mid(24, 32), LeWriter().text(typed, 32).data());
    }

    void textLimits()
    {
        AddFriendAndRoomDialog w(0, MakePerson("20020", 3), &m_main, 0, QString());
        w.show();
        auto *edit = Child<QTextEdit>(&w, "textEditProvingContent");
        QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        // The line break is removed, not turned into a space, so the b's follow the a's directly.
        // The 200 letters left are then cut to the limit of 127 bytes.
        edit->insertPlainText(QString(100, QLatin1Char('a')) + QStringLiteral("\n") +
                              QString(100, QLatin1Char('b')));
        QVERIFY(!edit->toPlainText().contains(QLatin1Char('\n')));
        QVERIFY(edit->toPlainText().toUtf8().size() <= 127);
        QVERIFY(edit->toPlainText().startsWith(QString(100, QLatin1Char('a')) + "b"));
        edit->clear();
        edit->insertPlainText(QString(60, QChar(0x4e2d))); // 180 bytes
        // The limit counts UTF-8 bytes but cuts at whole characters: 42 of three bytes make 126,
        // and a 43rd would make 129, above 127.
        QCOMPARE(edit->toPlainText(), QString(42, QChar(0x4e2d)));
        w.OnBtnNext();
        auto *remark = Child<QLineEdit>(&w, "lineEditNickName");
        QTest::mouseClick(remark, Qt::LeftButton);
        remark->insert(QString(40, QLatin1Char('r')));
        // One less than the 32-byte remark field of the request.
        QCOMPARE(remark->text().size(), 31);
    }

    // ---- Recommendations and groups ---------------------------------------------------

    void roomRecommendations_data()
    {
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("own");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("firstPage");
        QTest::addColumn<QList<int>>("secondPage");
        // A page of rooms holds two, so five rooms take three pages. In the other row the user's
        // own room is left out first, and the three that remain take two pages, the second with a
        // single card.
        QTest::newRow("five rooms") << QList<int>{601, 602, 603, 604, 605} << QList<int>{}
                                    << QList<int>{601, 602, 603, 604, 605} << 3 << QList<int>{601, 602}
                                    << QList<int>{603, 604};
        QTest::newRow("four, the first the user's")
            << QList<int>{601, 602, 603, 604} << QList<int>{601} << QList<int>{602, 603, 604} << 2
            << QList<int>{602, 603} << QList<int>{604};
    }
    void roomRecommendations()
    {
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, own);
        QFETCH(QList<int>, stored);
        QFETCH(int, pages);
        QFETCH(QList<int>, firstPage);
        QFETCH(QList<int>, secondPage);
        // The user's rooms must be in place before the map is handed over, because the filter
        // looks them up then. An empty record is enough, as the room id is the key.
        for (int id : own)
            m_main.rooms.insert(id, _STROOMINFOOFUSER_RESP_());
        QMap<int, _st_RoomInfo> map;
        for (int id : given)
            map.insert(id, MakeRoom(id, 1));
        AddFriendAndRoomDialog w(MakeRoom(501, 0), &m_main);
        w.SetRecommendRoomMap(map);
        QList<int> kept;
        for (auto it = w.RecommendRooms().cbegin(); it != w.RecommendRooms().cend(); ++it)
            kept << it.value().nRoomId;
        QCOMPARE(kept, stored);
        // The kept rooms are numbered again from 0 without gaps: three rooms have keys 0, 1 and 2,
        // whatever keys they came with. Paging relies on this.
        QCOMPARE(w.RecommendRooms().keys().last(), stored.size() - 1);
        QCOMPARE(w.PageCount(), pages);
        const auto shown = [&w]() {
            QList<int> ids;
            // A card that is not of type 4 yields -1, so a wrong kind of card fails the list
            // comparison instead of passing unnoticed.
            for (SearchContentDialog *card : w.Cards())
                ids << (card->Type() == 4 ? card->Room().nRoomId : -1);
            return ids;
        };
        QCOMPARE(shown(), firstPage);
        auto *layout = Child<QWidget>(&w, "widgetFriendContent")->layout();
        // first card, a stretch, the second card (or the stretch alone after one card)
        QCOMPARE(layout->count(), firstPage.size() + 1);
        QVERIFY(layout->itemAt(1)->spacerItem());
        w.OnBtnNextFriend();
        QCOMPARE(shown(), secondPage);
        QCOMPARE(layout->count(), secondPage.size() + 1);
        // A second map is ignored.
        w.SetRecommendRoomMap(map);
        QCOMPARE(w.RecommendRooms().size(), stored.size());
    }

    void personRecommendationPages()
    {
        auto *buddy = new Friend; // a friend's key is left out
        // The friend's map key "3" is matched with the key 3 of the recommendations, not with an
        // account, so the entry dropped is 500003.
        m_main.friends.insert(QStringLiteral("3"), buddy);
        QMap<int, _st_LikeMenInfo> map;
        for (int i = 0; i < 8; ++i)
            map.insert(i, MakePerson(QString::number(500000 + i), 0));
        map.insert(20, MakePerson("20021", 0)); // the wizard's own person
        AddFriendAndRoomDialog w(0, MakePerson("20021", 0), &m_main, 0, QString());
        w.SetRecommendFriendMap(map);
        // Nine go in; key 3 and the wizard's own person are left out. The other seven get keys 0
        // to 6, so 500004 now has key 3 and 500007 has key 6.
        QCOMPARE(w.RecommendFriends().size(), 7);
        QCOMPARE(w.PageCount(), 5);
        const auto shown = [&w]() {
            QStringList ids;
            for (SearchContentDialog *card : w.Cards())
                ids << fixedfield::Utf8(card->Person().szZqId);
            return ids;
        };
        // A page shows up to four cards but moves on by only two keys, so neighbouring pages
        // overlap. Pages start at keys 0, 2, 4, 6 and 8, which gives the five counted above.
        QCOMPARE(shown(), (QStringList{"500000", "500001", "500002", "500004"}));
        w.OnBtnNextFriend(); // keys 2 to 5
        QCOMPARE(shown(), (QStringList{"500002", "500004", "500005", "500006"}));
        w.OnBtnNextFriend(); // keys 4 to 7
        QCOMPARE(shown(), (QStringList{"500005", "500006", "500007"}));
        w.OnBtnNextFriend(); // key 6
        QCOMPARE(shown(), (QStringList{"500007"}));
        w.OnBtnNextFriend(); // key 8 is missing: an empty strip
        QVERIFY(shown().isEmpty());
        w.OnBtnNextFriend(); // back to the first page
        QCOMPARE(shown().size(), 4);
        delete buddy;
    }

    void newGroupRefillsAndSelects()
    {
        AddFriendAndRoomDialog w(0, MakePerson("20022", 0), &m_main, 0, QString());
        auto *groups = Child<QComboBox>(&w, "comboBoxGroup");
        QCOMPARE(groups->count(), 2);
        Child<QPushButton>(&w, "pushButtonNewGroup")->click();
        QCOMPARE(m_main.newGroupRuns, 1);
        QCOMPARE(groups->count(), 3);
        QCOMPARE(groups->currentData().toInt(), 9);
        QCOMPARE(groups->currentText(), QStringLiteral(" 新组"));
        w.OnBtnNext();
        // Offset 58 is the group field of request 9, so the selection is followed through to the
        // bytes sent.
        QCOMPARE(LeReader(SentOf(kAddFriend).first().body, 58).u16(), quint16(9));
    }

    void withoutMainWindowRequestsStillGo()
    {
        // Without a main window there are no groups to list, yet the request goes out. When the
        // answer comes there is nobody to hand the friend to, and the wizard logs that and goes
        // on.
        AddFriendAndRoomDialog w(0, MakePerson("20023", 0), nullptr, 0, QString());
        QCOMPARE(Child<QComboBox>(&w, "comboBoxGroup")->count(), 0);
        w.OnBtnNext();
        QCOMPARE(SentOf(kAddFriend).size(), 1);
        File(AddReply("20023"));
        w.RecvMessageHandle();
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("mainWindow point is null")));
    }
};

// Supplies the main function with the QApplication that the widgets need, and runs init and
// cleanup around every test and every data row.
QTEST_MAIN(TestAddFriendWizard)
#include "tst_addfriendwizard.moc"
