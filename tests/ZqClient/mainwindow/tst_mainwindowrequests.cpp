// Friend requests (common notice 21, children 15, 16, 4112, 4113), the
// friends' online states (4101) and the offline view, and the block list.
// Requests are read back from the scheduler's send sink with the test's own
// little-endian reader; dialogs are answered by the kit's dialog runner.

#include "chat/chatdialog.h"
#include "mainwindow/addfriendnotificationdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "mainwindow/tabpagewidget.h"

#include "BaseClass/monotick.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/noticedialog.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"
#include "core/usergroupitem.h"

#include "capturedlog.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "programfolder.h"
#include "testclock.h"
#include "window/dialogwatch.h"

#include <QAction>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using LogScope = CapturedLog::Scope;

using namespace MailboxBytes;

constexpr quint32 kServerTime = 1700000000u;

// Common notice 21 as the mailbox holds it: head, then source 0, destination 12, time 24,
// child 44, group id 48, picture 52, sender 56, name 68, group name 100, text 132.
QByteArray CommonNotice(quint32 child, const QByteArray &from, const QByteArray &text = "加我",
                        quint32 groupId = 3, const QByteArray &groupName = "同学")
{
    QByteArray body(1071, '\0');
    PutText(body, 0, from);
    PutText(body, 12, kOwnId);
    PutText(body, 24, "2023-11-14 22:13:20");
    PutU32(body, 44, child);
    PutU32(body, 48, groupId);
    PutU32(body, 52, 9);
    PutText(body, 56, from);
    PutText(body, 68, "请求者");
    PutText(body, 100, groupName);
    PutText(body, 132, text);
    QByteArray head(28, '\0');
    head[4] = char(0xAA);
    PutU32(head, 7, 21);
    head[11] = 1;
    PutU32(head, 24, quint32(body.size()));
    return head + body;
}

struct OnLineEntry
{
    QByteArray id;
    quint32 picture;
    quint32 status;
};

// Online list 4101: result 12, count 16, entries of 60 bytes from 20 (id, nick 12, picture 44, status 52).
QByteArray OnLineList(const QList<OnLineEntry> &entries, quint32 count, quint32 result = 0)
{
    QByteArray body(20 + 60 * entries.size(), '\0');
    PutU32(body, 12, result);
    PutU32(body, 16, count);
    for (int i = 0; i < entries.size(); ++i) {
        const int at = 20 + 60 * i;
        PutText(body, at, entries.at(i).id);
        PutText(body, at + 12, "nick" + entries.at(i).id);
        PutU32(body, at + 44, entries.at(i).picture);
        PutU32(body, at + 52, entries.at(i).status);
    }
    return body;
}

// Session row: type, id, alias, author, time, content, head picture, state.
QStringList SessionRow(const QString &type, const QString &id, const QString &state)
{
    return {
        type, id, id, id, QStringLiteral("2023-11-14 22:13:20"), QStringLiteral("你好"), QStringLiteral("4"),
        state};
}

// The state each user picture of the session page was drawn with, by picture order.
class StatePictures : public IHeadPictureSource
{
public:
    mutable QList<int> userStates;
    QPixmap GetPicPixmap(int, int state, QSize size, int kind) const override
    {
        if (kind == kKindUser)
            userStates << state;
        QPixmap picture(size);
        picture.fill(Qt::gray);
        return picture;
    }
};

class RecordingPlayer : public ISoundPlayer
{
public:
    bool IsPlaying() const override { return false; }
    void Play(const QString &filePath) override { played << QFileInfo(filePath).fileName(); }
    QStringList played;
};

class RequestWindow : public MainWindow
{
public:
    using MainWindow::HandleCommonNotify;
    using MainWindow::MainWindow;

    QStringList chatCalls;
    QStringList offlineFiles;

protected:
    void SetChatDlgHeadPic(const QString &zqId, int picture, int status) override
    {
        chatCalls << QStringLiteral("SetHeadPic %1 %2 %3").arg(zqId).arg(picture).arg(status);
    }
    void HandleP2PTOOFFLINEMessag(const QByteArray &buffer) override
    {
        offlineFiles << QString::number(GetU32(buffer, 28 + 44));
    }
};

using Sent = MainWindowFixture::Sent;

} // namespace

class TestMainWindowRequests : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkRequest_fromFriendAnsweredAtOnce();
    void checkRequest_fromStrangerWaits();
    void checkRequest_opened_data();
    void checkRequest_opened();
    void checkRequest_openedWithoutServerTimeStays();
    void noCheckAdd_data();
    void noCheckAdd();
    void otherChildren_data();
    void otherChildren();
    void requestDialogOpen_friendListRebuilt();
    void onlineList_data();
    void onlineList();
    void onlineList_givesTheSessionsTheirStates();
    void offlineChoice_greysEverything();
    void markFriendOnline_countsOnce();
    void blockList_answersFromTheQueuedWrites();

private:
    std::unique_ptr<RequestWindow> MakeWindow();
    void AddFriends(RequestWindow &window, const QStringList &ids, const QString &stranger = QString());
    QList<Sent> SentOf(quint32 msgId) const { return m_fx.SentOf(msgId); }
    QString RowKey(RequestWindow &window, const QString &id) const;
    QString GroupText(RequestWindow &window) const;

    MainWindowFixture m_fx;
};

void TestMainWindowRequests::init()
{
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    m_fx.User().SetHeadPic(3);
    m_fx.Config().SetServerTime(kServerTime);
    m_fx.Config().SetServerTimeTick(MonoTick::Now());
    m_fx.trayAvailable = true;
}

void TestMainWindowRequests::cleanup()
{
    m_fx.TearDown();
}

std::unique_ptr<RequestWindow> TestMainWindowRequests::MakeWindow()
{
    return m_fx.MakeWindow<RequestWindow>(MainWindowFixture::FastTiming());
}

// Friends of group 1 "好友"; @p stranger (if any) in the strangers' group.
void TestMainWindowRequests::AddFriends(RequestWindow &window, const QStringList &ids,
                                        const QString &stranger)
{
    MainWindowFixture::SaveGroups(
        window, {{1, QStringLiteral("好友")}, {kStrangerGroupId, QStringLiteral("陌生人")}});
    QList<MainWindowFixture::FriendSpec> friends;
    for (const QString &id : ids)
        friends.append({id, id, {}, MainWindow::StateOffline, 1});
    if (!stranger.isEmpty())
        friends.append({stranger, stranger, {}, MainWindow::StateOffline, kStrangerGroupId});
    MainWindowFixture::SaveFriends(window, friends);
}

QString TestMainWindowRequests::RowKey(RequestWindow &window, const QString &id) const
{
    QTreeWidgetItem *row = window.FriendTree()->GetFriendRow(id);
    return row ? row->text(1) : QString();
}

QString TestMainWindowRequests::GroupText(RequestWindow &window) const
{
    QTreeWidgetOwn *tree = window.FriendTree();
    return tree->RowWidget(tree->GetGroupRow(1))->GetRemarkText();
}

void TestMainWindowRequests::checkRequest_fromFriendAnsweredAtOnce()
{
    // The connect answer's time, then 2.5 s on the process clock: the stamp is
    // the server's time two whole seconds on.
    TestClock clock;
    m_fx.Config().SetServerTimeTick(clock.Now());
    clock.Advance(2500);
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20002")});
    window->HandleCommonNotify(CommonNotice(16, "20002"));
    const QList<Sent> sent = SentOf(21);
    QCOMPARE(sent.size(), 1);
    const QByteArray body = sent.first().body;
    QCOMPARE(GetText(body, 0, 12), QByteArray(kOwnId));
    QCOMPARE(GetText(body, 12, 12), QByteArray("20002"));
    QCOMPARE(GetText(body, 24, 20),
             QDateTime::fromSecsSinceEpoch(qint64(kServerTime) + 2).toString("yyyy-MM-dd hh:mm:ss").toUtf8());
    QCOMPARE(GetU32(body, 44), 4112u);
    QCOMPARE(GetU32(body, 48), 3u); // group id echoed
    QCOMPARE(GetU32(body, 52), 3u); // own picture
    QCOMPARE(GetText(body, 56, 12), QByteArray(kOwnId));
    QCOMPARE(GetText(body, 68, 32), QStringLiteral("小明").toUtf8());
    QCOMPARE(GetText(body, 100, 32), QStringLiteral("同学").toUtf8()); // group name echoed
    QCOMPARE(GetText(body, 132, 900), QByteArray());
    QVERIFY(window->PendingPrompts().isEmpty());
    QVERIFY(window->FriendRequests().isEmpty());
}

void TestMainWindowRequests::checkRequest_fromStrangerWaits()
{
    ProgramFolder appDir;
    QVERIFY(appDir.WriteFile(QStringLiteral("sound/4.wav"), QByteArray()));
    RecordingPlayer player;
    SetSystemSoundPlayer(&player);
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20002")}, QStringLiteral("20009"));
    window->HandleCommonNotify(CommonNotice(16, "20009", "第一次"));
    window->HandleCommonNotify(CommonNotice(16, "20009", "第二次"));
    SetSystemSoundPlayer(nullptr);

    QCOMPARE(player.played, (QStringList{"4.wav", "4.wav"}));
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("Zq20009")});
    QVERIFY(SentOf(21).isEmpty());
    const QByteArray part = window->FriendRequests().value(QStringLiteral("20009"));
    QCOMPARE(part.size(), 984);
    QCOMPARE(GetText(part, 132 - 48, 900), QStringLiteral("第二次").toUtf8());
}

void TestMainWindowRequests::checkRequest_opened_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("agreed") << 1;
    QTest::newRow("refused") << 0;
}

void TestMainWindowRequests::checkRequest_opened()
{
    QFETCH(int, answer);
    auto window = MakeWindow();
    window->HandleCommonNotify(CommonNotice(16, "20009", "我是老王"));
    QString extra;
    QVERIFY(RunHandlerExec<AddFriendNotificationDialog>(
        [&] { window->addOtherAsFriend(QStringLiteral("20009"), 1); },
        [&](AddFriendNotificationDialog *dialog) {
            extra = dialog->ExtraText();
            dialog->SetAgree(answer == 1);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"))->click();
        }));
    QCOMPARE(extra, QStringLiteral("我是老王"));
    QVERIFY(window->FriendRequests().isEmpty());
    if (answer == 1) {
        QCOMPARE(MainWindowFixture::Lookups(*window), 1);
        QCOMPARE(MainWindowFixture::LastLookup(*window), QStringLiteral("20009|1|0|"));
        const QList<Sent> sent = SentOf(21);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(GetText(sent.first().body, 12, 12), QByteArray("20009"));
        QCOMPARE(GetU32(sent.first().body, 44), 4112u);
        QCOMPARE(GetU32(sent.first().body, 48), 3u);
        QCOMPARE(GetText(sent.first().body, 100, 32), QStringLiteral("同学").toUtf8());
    } else {
        QCOMPARE(MainWindowFixture::Lookups(*window), 0);
        QVERIFY(m_fx.sent.isEmpty());
    }
    // Opened again, the request has gone: a log line and no dialog.
    LogScope log;
    QVERIFY(!RunHandlerExec<AddFriendNotificationDialog>(
        [&] { window->addOtherAsFriend(QStringLiteral("20009"), 1); },
        [](AddFriendNotificationDialog *dialog) { dialog->reject(); }, 300));
    QVERIFY(log.Contains(QStringLiteral("Check FriendInfo Is Error")));
}

void TestMainWindowRequests::checkRequest_openedWithoutServerTimeStays()
{
    auto window = MakeWindow();
    window->HandleCommonNotify(CommonNotice(16, "20009"));
    m_fx.Config().SetServerTime(0);
    LogScope log;
    QVERIFY(!RunHandlerExec<AddFriendNotificationDialog>(
        [&] { window->addOtherAsFriend(QStringLiteral("20009"), 1); },
        [](AddFriendNotificationDialog *dialog) { dialog->reject(); }, 300));
    QVERIFY(log.Contains(QStringLiteral("Get CMDTime is null")));
    QVERIFY(log.Contains(QStringLiteral("GetCMDTime Fail")));
    QVERIFY(m_fx.sent.isEmpty());
    QVERIFY(window->FriendRequests().contains(QStringLiteral("20009")));
}

void TestMainWindowRequests::noCheckAdd_data()
{
    QTest::addColumn<bool>("isFriend");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("sends");
    QTest::newRow("stranger, accepted") << false << 1 << true;
    QTest::newRow("stranger, cancelled") << false << 0 << false;
    QTest::newRow("friend, confirm only") << true << 1 << false;
}

void TestMainWindowRequests::noCheckAdd()
{
    QFETCH(bool, isFriend);
    QFETCH(int, answer);
    QFETCH(bool, sends);

    auto window = MakeWindow();
    if (isFriend)
        AddFriends(*window, {QStringLiteral("20009")});
    window->HandleCommonNotify(CommonNotice(15, "20009"));
    QCOMPARE(window->PendingPrompts(), QStringList{QStringLiteral("ZqEN20009")});
    int type = -1;
    QString title;
    bool cancelShown = true;
    QVERIFY(RunHandlerExec<NoticeDialog>([&] { window->addOtherAsFriend(QStringLiteral("20009"), 5); },
                                         [&](NoticeDialog *dialog) {
                                             type = dialog->LayoutType();
                                             title = dialog->Title();
                                             QPushButton *cancel = nullptr;
                                             for (QPushButton *b : dialog->findChildren<QPushButton *>())
                                                 if (b->text().contains(QStringLiteral("取")))
                                                     cancel = b;
                                             cancelShown = cancel && cancel->isVisibleTo(dialog);
                                             dialog->done(answer);
                                         }));
    QCOMPARE(type, 10);
    QCOMPARE(title, QStringLiteral("好友添加通知"));
    if (isFriend)
        QVERIFY(!cancelShown);
    const QList<Sent> sent = SentOf(21);
    QCOMPARE(sent.size(), sends ? 1 : 0);
    if (sends) {
        QCOMPARE(MainWindowFixture::Lookups(*window), 1);
        QCOMPARE(MainWindowFixture::LastLookup(*window), QStringLiteral("20009|5|0|"));
        const QByteArray body = sent.first().body;
        QCOMPARE(GetText(body, 12, 12), QByteArray("20009"));
        QCOMPARE(GetU32(body, 44), 4113u);
        QCOMPARE(GetU32(body, 48), 0u);
        QCOMPARE(GetU32(body, 52), 0u);
        QCOMPARE(GetText(body, 68, 32), QByteArray());
        QCOMPARE(GetText(body, 100, 32), QByteArray());
    }
    // The entry of an add without verification stays.
    QVERIFY(window->FriendRequests().contains(QStringLiteral("20009")));
}

void TestMainWindowRequests::otherChildren_data()
{
    QTest::addColumn<quint32>("child");
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QStringList>("offline");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("4113 confirmed") << 4113u << QStringList{"ZqMS20009"} << QString() << QStringList{}
                                    << QString();
    QTest::newRow("4112 agreed") << 4112u << QStringList{} << QStringLiteral("20009|2|3|同学")
                                 << QStringList{} << QString();
    QTest::newRow("52 offline file") << 52u << QStringList{} << QString() << QStringList{"52"} << QString();
    QTest::newRow("53 offline file") << 53u << QStringList{} << QString() << QStringList{"53"} << QString();
    QTest::newRow("unknown") << 77u << QStringList{} << QString() << QStringList{}
                             << QStringLiteral("CommonNotify Child MsgId is Error");
}

void TestMainWindowRequests::otherChildren()
{
    QFETCH(quint32, child);
    QFETCH(QStringList, pending);
    QFETCH(QString, lookup);
    QFETCH(QStringList, offline);
    QFETCH(QString, logLine);

    auto window = MakeWindow();
    LogScope log;
    window->HandleCommonNotify(CommonNotice(child, "20009"));
    QCOMPARE(window->PendingPrompts(), pending);
    QCOMPARE(MainWindowFixture::Lookups(*window), lookup.isEmpty() ? 0 : 1);
    QCOMPARE(MainWindowFixture::LastLookup(*window), lookup);
    QCOMPARE(window->offlineFiles, offline);
    // The handler answers nothing; only the search window's look-up (38, 8) may go out.
    for (const Sent &sent : qAsConst(m_fx.sent))
        QVERIFY2(sent.msgId == 38 || sent.msgId == 8, qPrintable(QString::number(sent.msgId)));
    if (!logLine.isEmpty())
        QVERIFY(log.Contains(logLine));

    if (child == 4113) {
        QString content;
        QVERIFY(RunHandlerExec<NoticeDialog>([&] { window->addOtherAsFriend(QStringLiteral("20009"), 4); },
                                             [&](NoticeDialog *dialog) {
                                                 content = dialog->Title();
                                                 dialog->done(1);
                                             }));
        QCOMPARE(content, QStringLiteral("好友添加通知"));
        QVERIFY(m_fx.sent.isEmpty());
    }
}

void TestMainWindowRequests::requestDialogOpen_friendListRebuilt()
{
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20002"), QStringLiteral("20003")});
    window->HandleCommonNotify(CommonNotice(16, "20009"));
    // While the dialog runs a new friend list (with the requester now a friend) replaces every row.
    QVERIFY(RunHandlerExec<AddFriendNotificationDialog>(
        [&] { window->addOtherAsFriend(QStringLiteral("20009"), 1); },
        [&](AddFriendNotificationDialog *dialog) {
            AddFriends(*window, {QStringLiteral("20002"), QStringLiteral("20009")});
            window->HandleTheOnLineStateFriend(OnLineList({{"20009", 1, 0}}, 1), false);
            dialog->accept();
        }));
    QCOMPARE(SentOf(21).size(), 1);
    QVERIFY(window->FriendRequests().isEmpty());
    QCOMPARE(RowKey(*window, QStringLiteral("20009")), QStringLiteral("A"));
}

void TestMainWindowRequests::onlineList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("keys"); // sort keys of 20001, 20002, 20003
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QStringList>("chatCalls");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("online, busy, hidden")
        << OnLineList({{"20001", 5, 0}, {"20002", 6, 3}, {"20003", 7, 1}}, 3) << QStringList{"A", "B", "C"}
        << "( 2/3 )" << QStringList{"SetHeadPic 20001 5 0"} << QString();
    QTest::newRow("nobody online") << OnLineList({}, 0) << QStringList{"D", "D", "D"} << "( 0/3 )"
                                   << QStringList{"SetHeadPic 20001 0 2"} << QString();
    QTest::newRow("count beyond the entries")
        << OnLineList({{"20001", 5, 0}, {"20002", 6, 0}}, 5) << QStringList{"A", "A", "D"} << "( 2/3 )"
        << QStringList{"SetHeadPic 20001 5 0"}
        << QStringLiteral("SaveOnLineFriends: count 5 with 2 entries present");
    QTest::newRow("listed offline") << OnLineList({{"20001", 5, 2}}, 1) << QStringList{"D", "D", "D"}
                                    << "( 0/3 )" << QStringList{"SetHeadPic 20001 5 2"} << QString();
    QTest::newRow("failed result keeps the rows")
        << OnLineList({{"20001", 5, 0}}, 1, 1) << QStringList{"A", "D", "D"} << "( 1/3 )" << QStringList{}
        << QStringLiteral("GetOnLineFriend iResult Error= 1");
}

void TestMainWindowRequests::onlineList()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, keys);
    QFETCH(QString, counter);
    QFETCH(QStringList, chatCalls);
    QFETCH(QString, logLine);

    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20001"), QStringLiteral("20002"), QStringLiteral("20003")},
               QStringLiteral("20009"));
    Friend *stranger = window->GetFriendById(QStringLiteral("20009"));
    stranger->getBascInfo()->SetStatus(MainWindow::StateBusy);
    window->RegisterChatDlg(QStringLiteral("20001"), new ChatDialog(nullptr, window.get(), 0));
    // A first list puts 20001 online, so a failed second one has something to keep.
    window->HandleTheOnLineStateFriend(OnLineList({{"20001", 0, 0}}, 1), false);
    window->chatCalls.clear();

    LogScope log;
    window->HandleTheOnLineStateFriend(body, true);
    QStringList got;
    for (const char *id : {"20001", "20002", "20003"})
        got << RowKey(*window, QString::fromLatin1(id));
    QCOMPARE(got, keys);
    QCOMPARE(GroupText(*window), counter);
    QCOMPARE(window->chatCalls, chatCalls);
    // A stranger keeps its state, whatever the list says.
    QCOMPARE(stranger->getBascInfo()->GetStatus(), int(MainWindow::StateBusy));
    if (!logLine.isEmpty())
        QVERIFY2(log.Contains(logLine), qPrintable(CapturedLog::Text()));
    // Rows are ordered online, busy, hidden, offline.
    QTreeWidgetItem *group = window->FriendTree()->GetGroupRow(1);
    QStringList order;
    for (int i = 0; i < group->childCount(); ++i)
        order << group->child(i)->text(1);
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(order, sorted);
    window->RegisterChatDlg(QStringLiteral("20001"), nullptr);

    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QTest::currentDataTag() == QLatin1String("online, busy, hidden")) {
        group->setExpanded(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(200);
        QVERIFY(window->grab().save(shots + QStringLiteral("/friend-states.png")));
    }
}

void TestMainWindowRequests::onlineList_givesTheSessionsTheirStates()
{
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20001"), QStringLiteral("20002"), QStringLiteral("20003")});
    MainWindowFixture::AddRooms(*window, {MainWindowFixture::Room(701)});
    const auto states = [&window]() {
        QStringList list;
        for (const QStringList &row : window->GetNearestSessionList())
            list << row.value(1) + QLatin1Char('=') + row.value(7);
        return list;
    };
    // 20001 comes online, 20002 hides, 20003 is not listed: offline.
    window->HandleTheOnLineStateFriend(OnLineList({{"20001", 5, 0}, {"20002", 6, 1}}, 2), false);

    // Rows read from the database carry the state of when they were written;
    // taken in, they show the states of now. The room keeps its own.
    QList<QStringList> stored{SessionRow("1", "20001", "3"), SessionRow("0", "701", "5"),
                              SessionRow("1", "20002", "0"), SessionRow("1", "20003", "0")};
    window->SetNearestSessionList(stored);
    QCOMPARE(states(), (QStringList{"20001=0", "701=5", "20002=1", "20003=2"}));

    StatePictures pictures;
    WidgetKit::SetHeadPictures(&pictures);
    window->TabPages()->ShowPage(TabPageWidget::PageSessions);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(pictures.userStates, (QList<int>{0, 1, 2}));

    // 20001 goes offline and 20003 turns busy: the page shown is drawn again with it.
    pictures.userStates.clear();
    window->HandleTheOnLineStateFriend(OnLineList({{"20002", 6, 1}, {"20003", 7, 3}}, 2), false);
    QCOMPARE(states(), (QStringList{"20001=2", "701=5", "20002=1", "20003=3"}));
    QCOMPARE(pictures.userStates, (QList<int>{2, 1, 3}));

    // A list that changes no state draws nothing again.
    pictures.userStates.clear();
    window->HandleTheOnLineStateFriend(OnLineList({{"20002", 6, 1}, {"20003", 7, 3}}, 2), false);
    QVERIFY(pictures.userStates.isEmpty());
    WidgetKit::SetHeadPictures(nullptr);
}

void TestMainWindowRequests::offlineChoice_greysEverything()
{
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20001"), QStringLiteral("20002")});
    window->HandleTheOnLineStateFriend(OnLineList({{"20001", 5, 0}, {"20002", 6, 3}}, 2), false);
    QCOMPARE(GroupText(*window), QStringLiteral("( 2/2 )"));
    QVERIFY(!window->OnLineFriends().isEmpty());

    for (QAction *action : window->StateMenu()->actions())
        if (action->text() == QStringLiteral("离线"))
            window->SetStateAction(action);
    QCOMPARE(m_fx.User().GetStatus(), int(MainWindow::StateOffline));
    QVERIFY(window->OnLineFriends().isEmpty());
    QCOMPARE(RowKey(*window, QStringLiteral("20001")), QStringLiteral("D"));
    QCOMPARE(RowKey(*window, QStringLiteral("20002")), QStringLiteral("D"));
    QCOMPARE(GroupText(*window), QStringLiteral("( 0/2 )"));
    // The state menu draws its items with the kit's menu style (24-pixel icons).
    QCOMPARE(
        window->StateMenu()->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, window->StateMenu()),
        24);
}

void TestMainWindowRequests::markFriendOnline_countsOnce()
{
    auto window = MakeWindow();
    AddFriends(*window, {QStringLiteral("20001"), QStringLiteral("20002")});
    window->RegisterChatDlg(QStringLiteral("20001"), new ChatDialog(nullptr, window.get(), 0));
    window->MarkFriendOnline(QStringLiteral("20002")); // no chat window: nothing
    window->MarkFriendOnline(QStringLiteral("20001"));
    window->MarkFriendOnline(QStringLiteral("20001"));
    QCOMPARE(GroupText(*window), QStringLiteral("( 1/2 )"));
    QCOMPARE(RowKey(*window, QStringLiteral("20001")), QStringLiteral("A"));
    QCOMPARE(RowKey(*window, QStringLiteral("20002")), QStringLiteral("D"));
    QCOMPARE(window->chatCalls, QStringList{QStringLiteral("SetHeadPic 20001 0 0")});
    window->RegisterChatDlg(QStringLiteral("20001"), nullptr);
}

void TestMainWindowRequests::blockList_answersFromTheQueuedWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBChat.db"));
    {
        DBSqliteLogin first;
        first.SetConnectName(QStringLiteral("SHIELD_FIRST"));
        QVERIFY(first.DBConnect(path));
        first.SaveShieldPerson(QStringLiteral("旧"), QStringLiteral("20007"), QStringLiteral("旧"), 1, 0);
        QVERIFY(first.Flush());
        first.StopAndWait();
    }
    DBSqliteLogin db;
    db.SetConnectName(QStringLiteral("SHIELD_SECOND"));
    QVERIFY(db.DBConnect(path));
    SetDBSqliteLogin(&db);
    {
        auto window = MakeWindow();
        // Loaded at opening.
        QVERIFY(window->IsShieldPerson(QStringLiteral("20007")));
        {
            // Another connection holds the file, so the queued write cannot have run yet.
            QSqlDatabase lock =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("SHIELD_LOCK"));
            lock.setDatabaseName(path);
            QVERIFY(lock.open());
            QSqlQuery begin(lock);
            QVERIFY(begin.exec(QStringLiteral("BEGIN EXCLUSIVE;")));
            db.SaveShieldPerson(QStringLiteral("坏人"), QStringLiteral("20009"), QStringLiteral("坏人"), 1,
                                0);
            QVERIFY(window->IsShieldPerson(QStringLiteral("20009")));
            QSqlQuery count(lock);
            QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM ShieldPerson WHERE userid = '20009';")));
            QVERIFY(count.next());
            QCOMPARE(count.value(0).toInt(), 0);
            db.DeleteShieldPerson(QStringLiteral("20007"));
            QVERIFY(!window->IsShieldPerson(QStringLiteral("20007")));
            QVERIFY(QSqlQuery(lock).exec(QStringLiteral("COMMIT;")));
            lock.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("SHIELD_LOCK"));
        LogScope log;
        QVERIFY(!window->IsShieldPerson(QString()));
        QVERIFY(log.Contains(QStringLiteral("IsShieldPerson failed and friend zqid is empty.")));
        db.ClearTable(QStringLiteral("ShieldPerson"));
        QVERIFY(!window->IsShieldPerson(QStringLiteral("20009")));
    }
    SetDBSqliteLogin(nullptr);
    db.StopAndWait();
}

QTEST_MAIN(TestMainWindowRequests)
#include "tst_mainwindowrequests.moc"
