// The room client's windows in this process over the real room links,
// against the room-list peer (TCP), the Brimle peer (UDT) and ZqClient's own
// receiver of the window-message link: what the room shows once the servers
// filled it, and the member's leave flow end to end.
#include "roomstartarguments.h"
#include "ui/caddroomusermanagerdlg.h"
#include "ui/cmainbottomwidget.h"
#include "ui/cpersonalmsgdlg.h"
#include "ui/croomchatwidget.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/croomuserslistwidget.h"
#include "ui/cshowpubtalk.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/cflashwinvideowidget.h"
#include "ui/mainwindow.h"

#include "core/cbuildmsgtosever.h"
#include "core/zqroombaseinfo.h"

#include "ZqClient/core/dbsqlitelogin.h"
#include "ZqClient/core/recwindowsmessage.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingwinmsgmainwindow.h"
#include "tarnelpeer.h"
#include "textgif.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kOwn = QStringLiteral("100200300");
const QString kHost = QStringLiteral("555000");
constexpr quint32 kRoom = 8001;
const QString kRoomName = QStringLiteral("彩票之家");
const QByteArray kPassPhrase = "1732050807568877";
// Wire commands: requests 50, 58 and 68 travel as 2, 11 and 21; notices 69707 and 65613 as 65559 and 65567.
constexpr quint32 kBaseInfo = 2, kPubNotes = 11, kExitRoom = 21;
// Request 52 (the manager team) travels as 4.
constexpr quint32 kManagerInfo = 4;
constexpr quint32 kJoinNotice = 65559, kStateNotice = 65567;
// Request 57 (a member's speech) travels as 35; notice 65593 (its outcome) as 65571.
constexpr quint32 kBanSpeak = 35, kSpeakNotice = 65571;

QStringList Arguments(quint16 brimlePort, quint16 listPort)
{
    return RoomStartArguments(kOwn, kRoom, "房间", "1", "2", brimlePort, listPort);
}

class AnsweringRunner : public IPromptRunner
{
public:
    QStringList prompts;
    /** @brief The entry a menu run picks, by its text; empty: none. */
    QString pick;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        prompts << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return 1;
    }
    /** @brief What the user does in a modal dialog; none: it is closed at once. */
    std::function<int(QDialog &)> dialog;
    int RunDialog(QDialog &shown) override { return dialog ? dialog(shown) : 0; }
    QStringList menus;
    QAction *RunMenu(QMenu &menu, const QPoint &) override
    {
        QStringList entries;
        for (QAction *action : menu.actions())
            entries << (action->isEnabled() ? action->text() : QStringLiteral("-") + action->text());
        menus << entries.join(QLatin1Char(','));
        for (QAction *action : menu.actions())
            if (!pick.isEmpty() && action->text() == pick && action->isEnabled()) {
                action->trigger(); // as QMenu::exec() does with the entry clicked
                return action;
            }
        return nullptr;
    }
};

} // namespace

class TestRoomWindowRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_docs;
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<TarnelPeer> m_list;
    std::unique_ptr<UdtRoomPeer> m_brimle;
    RecordingMainWindow m_client;
    std::unique_ptr<RecWindowsMessage> m_receiver;
    ZqRoomBaseInfo m_info;
    AnsweringRunner m_runner;
    std::unique_ptr<CZqBrimle> m_room;

    bool BrimleGot(quint32 type) const { return !m_brimle->ReceivedOfType(type).isEmpty(); }

private slots:
    void init()
    {
        QVERIFY(m_docs.isValid());
        const QString docs = m_docs.path();
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        DesktopPlatform::SetCurrent(&m_desktop);
        m_list = std::make_unique<TarnelPeer>(kPassPhrase);
        QVERIFY(m_list->Listen());
        m_brimle = std::make_unique<UdtRoomPeer>();
        m_brimle->SetBrimle(true);
        m_brimle->SetAnswerBody(kBaseInfo,
                                UdtRoomPeer::BaseInfoAnswer(kRoom, kOwn.toUtf8(), kRoomName.toUtf8(), 7));
        m_brimle->SetAnswerBody(kPubNotes, UdtRoomPeer::PubNotesAnswer(
                                               kRoom, kOwn.toUtf8(), {"今晚八点开奖", "欢迎新朋友", "群规"}));
        m_brimle->SetAnswerBody(kExitRoom,
                                UdtRoomPeer::ExitRoomAnswer(0, kRoom, kOwn.toUtf8(), kOwn.toUtf8()));
        // The team only for the test that looks at it: its records join the member data.
        if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("hostBansAMemberFromTheMenu") ||
            QLatin1String(QTest::currentTestFunction()) ==
                QLatin1String("hostInvitesFriendsAndMessagesMembers"))
            m_brimle->SetAnswerBody(kManagerInfo,
                                    UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(),
                                                                   {{kOwn.toUtf8(), 0, "群主", "", 1, ""}}));
        if (QLatin1String(QTest::currentTestFunction()) == QLatin1String("showsTheTeamTheServerLists"))
            m_brimle->SetAnswerBody(kManagerInfo,
                                    UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(),
                                                                   {{kHost.toUtf8(), 0, "群主", "", 1, ""},
                                                                    {kOwn.toUtf8(), 1, "我", "", 2, ""},
                                                                    {"700001", 3, "计划", "", 3, ""}}));
        QVERIFY(m_brimle->Start());
        m_client.calls.clear();
        m_receiver = std::make_unique<RecWindowsMessage>(&m_client, kOwn);
        m_receiver->SetTickIntervalMs(10);
        m_room = std::make_unique<CZqBrimle>(Arguments(m_brimle->Port(), m_list->Port()), m_info, m_runner);
        m_room->show();
        QTRY_VERIFY_WITH_TIMEOUT(BrimleGot(kPubNotes), 20000);
    }

    void cleanup()
    {
        m_room.reset();
        m_runner.dialog = nullptr;
        m_receiver.reset();
        m_brimle.reset();
        m_list.reset();
        DesktopPlatform::SetCurrent(nullptr);
        Utility::SetDocumentsLocationsForTest({});
    }

    void showsTheRoomTheServersDescribe()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        // Five members join, three of them come online.
        const QList<QByteArray> members{"700001", "700002", "700003", "700004", "700005"};
        for (const QByteArray &id : members)
            m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, id, 1, 0));
        for (int i = 0; i < 3; ++i)
            m_brimle->Push(kStateNotice, UdtRoomPeer::StateNotice(kRoom, members.at(i), 0));

        QTRY_COMPARE_WITH_TIMEOUT(m_room->windowTitle(), kRoomName, 20000);
        QTRY_COMPARE(w->findChild<QLabel *>(QStringLiteral("labBrimmleTitle"))->text(), kRoomName);
        QTRY_COMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("今晚八点开奖"));
        QTRY_COMPARE_WITH_TIMEOUT(w->UsersList()->CounterText(), QStringLiteral("(3/5)"), 20000);
        QCOMPARE(w->UsersList()->RowIds().size(), 5);
        QCOMPARE(w->PubTalkList().size(), 3);

        // The contact label of the video panel opens ZqClient's chat with the host.
        m_info.SetHostZqId(kHost);
        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);
        QTest::mousePress(w->FlashVideo()->findChild<QWidget *>(QStringLiteral("labCallHost")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.calls.contains("OpenChatFromBrimle|" + kOwn + "|" + kHost), 10000);
    }

    // The team the server lists after the connect: rows, counter, the host and the own role; a
    // member coming online moves the counter and the row.
    void showsTheTeamTheServerLists()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        CRoomManagerTeamWidget *team = w->ManagerTeam();
        QTRY_COMPARE_WITH_TIMEOUT(team->RowIds().size(), 3, 20000);
        QCOMPARE(team->RowIds(), (QStringList{kOwn, kHost, "700001"}));
        QCOMPARE(team->CounterText(), QStringLiteral("(1/3)"));
        QCOMPARE(m_info.GetHostZqId(), kHost);
        QCOMPARE(m_info.GetUserRole(), 1);
        QVERIFY(!team->ManageButton()->isHidden());
        m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, "700001", 1, 0));
        m_brimle->Push(kStateNotice, UdtRoomPeer::StateNotice(kRoom, "700001", 0));
        QTRY_COMPARE_WITH_TIMEOUT(team->CounterText(), QStringLiteral("(2/3)"), 20000);
        QCOMPARE(team->RowIds(), (QStringList{kOwn, "700001", kHost}));
    }

    void memberLeavesThroughTheServer()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, "700001", 1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(w->GetAllUserNum(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);

        w->ExitRoom();
        QCOMPARE(m_runner.prompts, QStringList{"提示|您确定退出当前群！|0"});
        QTRY_VERIFY_WITH_TIMEOUT(BrimleGot(kExitRoom), 20000);
        // The answer names the user as remover and removed: ZqClient is told, the program ends.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_client.calls.contains(QStringLiteral("BrimleExit|%1|%2").arg(kRoom).arg(kOwn)), 20000);
        QTRY_VERIFY(!m_room->isVisible());
        QCOMPARE(w->GetAllUserNum(), 1); // the window itself is not emptied, only the table on disk
    }

    // The host bans a member from the member list's menu: request 57 reaches the server, whose notice
    // marks the row; "发送消息" on the row opens ZqClient's chat with the member.
    void hostBansAMemberFromTheMenu()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        // The team the server lists names the user as host.
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetUserRole(), 0, 20000);
        QCOMPARE(m_info.GetHostZqId(), kOwn);
        m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, "700001", 1, 0));
        m_brimle->Push(kStateNotice, UdtRoomPeer::StateNotice(kRoom, "700001", 0));
        CRoomUsersListWidget *list = w->UsersList();
        QTRY_VERIFY_WITH_TIMEOUT(list->RowItem(QStringLiteral("700001")) != nullptr, 20000);
        QVERIFY(!list->GetUserBanned(QStringLiteral("700001")));

        m_runner.pick = QStringLiteral("禁言");
        list->List()->setCurrentItem(list->RowItem(QStringLiteral("700001")));
        list->ShowCurItemRightMenu(QPoint(-1, -1));
        QVERIFY2(!m_runner.menus.isEmpty() && m_runner.menus.last().contains(QStringLiteral("禁言")),
                 qPrintable(m_runner.menus.join(QLatin1Char('|'))));
        QTRY_VERIFY_WITH_TIMEOUT(BrimleGot(kBanSpeak), 20000);
        const PbReader request(m_brimle->ReceivedOfType(kBanSpeak).last().body);
        QVERIFY(request.ok());
        QCOMPARE(request.number(1), quint64(kRoom));
        QCOMPARE(request.text(2), kOwn.toUtf8());
        QCOMPARE(request.text(3), QByteArray("700001"));
        QCOMPARE(request.number(4), quint64(0)); // ZqBrimle sends 0 to ban
        m_brimle->Push(kSpeakNotice, UdtRoomPeer::SpeakNotice(kRoom, kOwn.toUtf8(), "700001", 0, 2));
        QTRY_VERIFY_WITH_TIMEOUT(list->GetUserBanned(QStringLiteral("700001")), 20000);

        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);
        m_runner.pick = QStringLiteral("发送消息");
        list->ShowCurItemRightMenu(QPoint(-1, -1));
        QTRY_VERIFY_WITH_TIMEOUT(m_client.calls.contains("OpenChatFromBrimle|" + kOwn + "|700001"), 10000);
    }

    // The host invites two friends of ZqClient's friend list from the system menu and sends one text to
    // three members from the bottom bar: ZqClient's side is asked for one room notice and three chats, and
    // the Brimle server hears of the private messages.
    void hostInvitesFriendsAndMessagesMembers()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetUserRole(), 0, 20000);
        {
            // ZqClient's chat database, where ZqClient keeps it for the user.
            const QString data = m_info.GetUserFilesPath() + QStringLiteral("/data");
            QVERIFY(QDir().mkpath(data));
            DBSqliteLogin db;
            QVERIFY(db.DBConnect(data + QStringLiteral("/DBChat.db")));
            db.InsertFriendGroup(1, QStringLiteral("彩友"));
            db.InsertFriendGroup(2, QStringLiteral("同事"));
            db.InsertFriend(1, "600001", "w", "", "3", QStringLiteral("老王"));
            db.InsertFriend(1, "600002", "l", "", "4", QStringLiteral("老李"));
            db.InsertFriend(2, "600003", "z", "", "5", QStringLiteral("小张"));
            db.StopAndWait();
        }
        // The host is counted once the team list has named it; the three join beside it.
        const int before = w->GetAllUserNum();
        const QStringList members{"700001", "700002", "700003"};
        for (const QString &id : members)
            m_brimle->Push(kJoinNotice, UdtRoomPeer::JoinNotice(kRoom, id.toUtf8(), 1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(w->GetAllUserNum(), before + 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);

        QStringList invited;
        m_runner.dialog = [&invited](QDialog &shown) {
            auto *invite = qobject_cast<CAddRoomUserManagerDlg *>(&shown);
            if (!invite)
                return 0;
            const auto groups = invite->Tree()->findItems(QStringLiteral("彩友"), Qt::MatchExactly);
            if (groups.isEmpty())
                return 0;
            invite->Tree()->setCurrentItem(groups.first());
            QTest::mouseClick(invite->AddButton(), Qt::LeftButton);
            invited = invite->InviteIds();
            QTest::mouseClick(invite->OkButton(), Qt::LeftButton);
            return 1;
        };
        m_runner.pick = QStringLiteral("邀请好友加群");
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnSysMenu")), Qt::LeftButton);
        QCOMPARE(invited.size(), 2);
        const QString notify = QStringLiteral("SendRoomNotify|%1|%2|%3|").arg(kOwn).arg(kRoom).arg(kRoomName);
        const auto notices = [&] {
            QStringList found;
            for (const QString &call : qAsConst(m_client.calls))
                if (call.startsWith(notify))
                    found << call;
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(notices().size(), 1, 20000);
        QVERIFY2(notices().first().endsWith(QStringLiteral("|2|欢迎加入本群|") + invited.join(',') + "|0"),
                 qPrintable(notices().first()));

        // The day's quota of private messages comes from the Brimle server.
        m_brimle->SetVipMsgCount(1, 0, 5);
        const QString text = QStringLiteral("今晚八点一起看开奖");
        QStringList recipients;
        m_runner.dialog = [&](QDialog &shown) {
            auto *send = qobject_cast<CPersonalMsgDlg *>(&shown);
            if (!send)
                return 0;
            if (!QTest::qWaitFor([send] { return send->SendButton()->isEnabled(); }, 20000))
                return 0;
            QTest::mouseClick(send->SelectAllButton(), Qt::LeftButton);
            QTest::mouseClick(send->HornButton(), Qt::LeftButton);
            recipients = send->GetSelectedUserIds();
            send->TextEdit()->setPlainText(text);
            QTest::mouseClick(send->SendButton(), Qt::LeftButton);
            return send->result();
        };
        QVERIFY(!w->BottomBar()->PersonalMsgButton()->isHidden());
        QTest::mouseClick(w->BottomBar()->PersonalMsgButton(), Qt::LeftButton);
        QVERIFY2(m_runner.prompts.filter(QStringLiteral("请")).isEmpty(),
                 qPrintable(m_runner.prompts.join('|')));
        QCOMPARE(recipients.size(), 3);
        const auto chats = [&] {
            QStringList found;
            for (const QString &call : qAsConst(m_client.calls))
                if (call.startsWith(QStringLiteral("SendChatFromBrimle|")))
                    found << call;
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(chats().size(), 3, 20000);
        QStringList expected;
        for (const QString &id : qAsConst(recipients))
            expected << QStringLiteral("SendChatFromBrimle|%1|%2").arg(id, text);
        QCOMPARE(chats(), expected);
        QStringList sorted = recipients;
        sorted.sort();
        QCOMPARE(sorted, members);
        QTRY_VERIFY_WITH_TIMEOUT(BrimleGot(UdtRoomPeer::kPrivateMsgSentCommand), 20000);
        const PbReader sent(m_brimle->ReceivedOfType(UdtRoomPeer::kPrivateMsgSentCommand).last().body);
        QVERIFY(sent.ok());
        QCOMPARE(sent.number(1), quint64(kRoom));
        QCOMPARE(sent.text(2), kOwn.toUtf8());
        QCOMPARE(notices().size(), 1);
    }

    // The plan-manager page closed: the panel asks the room list for every plan, then tells the room
    // through the Brimle server that both lists changed (82, on the wire 22, kind 1 then 0). The server
    // passes each notice to the whole room (65618), this member too, who fetches the catalogue (9) for
    // kind 1 and the VIP list (11, on the wire 17) for kind 0.
    void closedPlanManagerTellsTheRoomAndTheRoomFetchesAgain()
    {
        constexpr quint32 kListCatalogue = 9, kListVip = 17, kCommonNotify = 22;
        const auto listed = [this](quint32 command) { return m_list->RequestsOf(command).size(); };
        QTRY_VERIFY_WITH_TIMEOUT(listed(kListVip) == 1, 20000);
        QCOMPARE(listed(kListCatalogue), 1);

        m_room->GetMainWindow()->NotifyPlanDlgExit();
        QTRY_COMPARE_WITH_TIMEOUT(m_brimle->ReceivedOfType(kCommonNotify).size(), 2, 20000);
        QList<quint64> kinds;
        for (const UdtRoomPeer::Received &notify : m_brimle->ReceivedOfType(kCommonNotify)) {
            const PbReader body(notify.body);
            QVERIFY(body.ok());
            QCOMPARE(body.number(2), quint64(kRoom));
            QCOMPARE(body.text(3), kOwn.toUtf8());
            kinds << body.number(1);
        }
        QCOMPARE(kinds, (QList<quint64>{1, 0}));
        // The closing's own catalogue request and the one for the notice of kind 1.
        QTRY_COMPARE_WITH_TIMEOUT(listed(kListCatalogue), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(listed(kListVip), 2, 20000);
    }

    // The chat missed while away: request 74 (on the wire 27) for the room chat, answered with one 4170 a
    // message; this room's messages of other members show in order, the rest not.
    void missedChatShowsInOrder()
    {
        ZqBrimle::MainWindow *w = m_room->GetMainWindow();
        const auto record = [](quint32 room, const QByteArray &sender, const QByteArray &text,
                               quint32 version) {
            return UdtRoomPeer::ChatRecord(room, sender, 0, 0, "<<*" + text + "</p>", "2026-12-14 20:00:00",
                                           version);
        };
        m_brimle->SetOfflineChat({record(kRoom, "700001", "第一条", 5), record(9999, "700002", "别的群", 6),
                                  record(kRoom, kOwn.toUtf8(), "自己说的", 7),
                                  record(kRoom, "700003", "第二条", 8)});
        // The member list's end sends a 74 of its own, at a time of its own; this test's request is the
        // one that carries the time given here.
        const QByteArray since("2026-12-13 08:00:00");
        CBuildMsgToSever::BuildGetOfflineMsgReq(E_MODULE_ROOMCHAT, kRoom, kOwn, QString::fromLatin1(since),
                                                4);
        const auto ours = [&] {
            for (const auto &received : m_brimle->ReceivedOfType(UdtRoomPeer::kOfflineChatCommand)) {
                if (PbReader(received.body).text(5) == since)
                    return received.body;
            }
            return QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!ours().isEmpty(), 20000);
        const PbReader request(ours());
        QVERIFY(request.ok());
        QCOMPARE(request.number(1), quint64(kRoom));
        QCOMPARE(request.text(2), kOwn.toUtf8());
        QVERIFY(request.has(3) && request.text(3).isEmpty());
        QVERIFY(request.has(4) && request.number(4) == 0);
        QCOMPARE(request.number(6), quint64(4));

        const TextGif *box = w->RoomChat()->PublicBox();
        QTRY_VERIFY_WITH_TIMEOUT(box->toPlainText().contains(QStringLiteral("第二条")), 20000);
        const QString text = box->toPlainText();
        QVERIFY2(text.indexOf(QStringLiteral("第一条")) >= 0 &&
                     text.indexOf(QStringLiteral("第一条")) < text.indexOf(QStringLiteral("第二条")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("别的群")));
        QVERIFY(!text.contains(QStringLiteral("自己说的")));
    }
};

QTEST_MAIN(TestRoomWindowRun)
#include "tst_roomwindowrun.moc"
