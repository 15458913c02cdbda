// The member page of the member manager: the list of answer 4215 (chat-room
// link, result at 0) with its rows, the manager count, and what a row's
// buttons do: managers (93), cards (100), removal (99). Answers are filed
// straight into the scheduler, built field by field.

#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include "WidgetKit/mylistviewitem.h"
#include "WidgetKit/newnoticedlg.h"
#include "core/imchatsch.h"
#include "core/mailboxkey.h"
#include "core/userbascinfo.h"
#include "mainwindow/mainwindow.h"

#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "roombodies.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// Serves as the room of the page, as the key its answers are filed under and as the room id inside
// the requests.
constexpr int kRoom = 3001;
// The user's own id. Requests 93 and 99 carry it as their first id, and the lists contain it as
// the room's master.
constexpr char kOwn[] = "10001";

// The braces in Member() and rowTexts() fill the fields by position, so their order must stay as
// it is.
struct MemberSpec
{
    QString id;
    // 0 is the master, 1 a manager, 2 a plain member.
    qint32 role;
    QString name;
    QString card;
    QString level;
    // Date, a space, then the time. The row shows the date part with slashes, and "-" when there
    // is no space to split at.
    QString lastSpeak;
};

// One 180-byte record: the 160-byte member record and the last speech time.
QByteArray Record(const MemberSpec &m)
{
    // The texts take 12 + 32 + 32 + 32 + 20 = 128 bytes, so the role starts at 128. The numbers
    // after it fill up to 160, where the 20 bytes of the last speech begin.
    LeWriter w;
    w.text(m.id, 12).text(m.name, 32).text(m.card, 32).zeros(32).text(m.level, 20);
    w.i32(m.role).i32(3).zeros(8).i32(0).i32(1).i32(0).i32(0).text(m.lastSpeak, 20);
    return w.data();
}

// Name and card differ from member to member, while level and last speech are the same for all.
// Sorting by those two therefore leaves the decision to the ids.
MemberSpec Member(const QString &id, qint32 role)
{
    return {id,
            role,
            QStringLiteral("昵称") + id,
            QStringLiteral("名片") + id,
            QStringLiteral("三级"),
            QStringLiteral("2026-05-08 20:01:30")};
}

// Reply 4215: result at 0, a 9-digit id text at 4, room at 16, count at 20, the records.
QByteArray List(quint32 result, qint32 count, const QList<MemberSpec> &members)
{
    // The header is 4 + 12 + 4 + 4 = 24 bytes, and a list of three members is 24 + 3 * 180 = 564.
    // The count is a parameter of its own, so a test can announce more records than it sends.
    LeWriter w;
    w.u32(result).text(QStringLiteral("123456789"), 12).i32(kRoom).i32(count);
    for (const MemberSpec &m : members)
        w.bytes(Record(m));
    return w.data();
}

} // namespace

// An answer takes the path of a real one: File() puts it into the scheduler, RecvMsgData() makes
// the page read it and fill its rows. The tests then emit a row's signals in place of button
// clicks and look at three things: the item data, where role 257 holds the member's role and 259
// the id, the page's own records and labels, and the requests the fixture recorded.
class TestRoomMemberPage : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // The role is the user's own in the room. Open mode 1 is the one the hand-over tests use. The
    // page is returned without being shown.
    std::unique_ptr<RoomMemManage> Open(int role = 0, int openMode = 0)
    {
        auto m = std::make_unique<RoomMemManage>();
        RoomManageParam param;
        param.roomId = kRoom;
        param.roomNumber = 8801;
        param.headPic = 2;
        param.role = role;
        param.roomName = QStringLiteral("彩票交流群");
        m->InitRoomHomePage(&param, m_main.get());
        m->SetUserRole(openMode, 0);
        return m;
    }

    // Only files the answer under the room's id. The tests call RecvMsgData() afterwards to have
    // the page take it.
    void File(const QByteArray &body)
    {
        m_fx.Scheduler().DispatchRecvMsg(WINDOW_ROOM_MEMBERS, QString::number(kRoom),
                                         MailboxBytes::Buffer(4215, body));
    }

    // Files a successful answer with a true count. QVERIFY leaves this helper only, so after a
    // failure the test goes on with whatever rows there are.
    void Load(RoomMemManage *m, const QList<MemberSpec> &members)
    {
        File(List(0, members.size(), members));
        QVERIFY(m->RecvMsgData());
    }

    // Before the first answer the label has another form than afterwards: "管理员： 0/3" against
    // "管理员(0/3)".
    static QString ManagerText(RoomMemManage *m)
    {
        return m->findChild<QLabel *>(QStringLiteral("labelManager"))->text();
    }

    // Searches by the id in the item data and not by the item's text, because the text changes
    // with the sort column.
    static QListWidgetItem *ItemOf(RoomMemManage *m, const QString &id)
    {
        QListWidget *list = m->MemberList();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(259).toString() == id)
                return list->item(i);
        return nullptr;
    }

    // Null when the member has no item or the item has no widget of this class. Tests that emit a
    // signal on the result rely on the row being there.
    static MyListViewItem *RowOf(RoomMemManage *m, const QString &id)
    {
        QListWidgetItem *item = ItemOf(m, id);
        return item ? qobject_cast<MyListViewItem *>(m->MemberList()->itemWidget(item)) : nullptr;
    }

    // Gives the ids from top to bottom, so comparing the result checks the order as well as the
    // content.
    static QStringList Ids(RoomMemManage *m)
    {
        QStringList ids;
        for (int i = 0; i < m->MemberList()->count(); ++i)
            ids << m->MemberList()->item(i)->data(259).toString();
        return ids;
    }

    static QStringList Texts(QWidget *w)
    {
        QStringList texts;
        for (QLabel *label : w->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

    // Labels without text are skipped, which keeps the failure message to what the row shows.
    static QStringList RowTexts(MyListViewItem *row)
    {
        QStringList texts;
        for (QLabel *label : row->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
        return texts;
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
        // The user is the master of the room, which the tests of role changes, removal and
        // hand-over build on.
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        room.nRole = 0;
        MainWindowFixture::AddRooms(*m_main, {room});
    }

    void cleanup()
    {
        // The window goes before the fixture that made it.
        m_main.reset();
        m_fx.TearDown();
    }

    void masterAlone()
    {
        auto m = Open();
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员： 0/3"));
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0)});
        QCOMPARE(Ids(m.get()), QStringList{kOwn});
        // The master does not count as a manager, so the list of one leaves the count at 0.
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(0/3)"));
        // The left number is the members in the list, and the removal test sees it drop.
        QCOMPARE(m->MemberCountText(), QString::fromUtf8("1 / 500人"));
    }

    // The result is read at byte 0 (the id text behind it has 9 digits); a second answer
    // replaces the rows; a count beyond the records is cut; a refusal keeps the rows.
    void listAnswers()
    {
        auto m = Open();
        // Given in reverse on purpose, so that the order checked below comes from the page and not
        // from the answer.
        const QList<MemberSpec> members{Member(QStringLiteral("20003"), 2),
                                        Member(QStringLiteral("20002"), 1),
                                        Member(QString::fromLatin1(kOwn), 0)};
        Load(m.get(), members);
        // Sorted by role: master, manager, member.
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20002", "20003"}));
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(1/3)"));
        // Loading the same members again would show doubled rows or a manager count of 2 if the
        // old list were not dropped first.
        Load(m.get(), members);
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20002", "20003"}));
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(1/3)"));
        // Announces 40 members, which would take 24 + 40 * 180 = 7224 bytes, but carries three
        // records. Three rows is all the page may make of it.
        File(List(0, 40, members));
        QVERIFY(m->RecvMsgData());
        QCOMPARE(m->MemberList()->count(), 3);
        // Result 5 is a refusal, so its record for 20009 must not turn into a row.
        File(List(5, 1, {Member(QStringLiteral("20009"), 2)}));
        QVERIFY(m->RecvMsgData());
        QCOMPARE(m->MemberList()->count(), 3);
        // Ten bytes do not even hold the 24-byte header. The answer is still taken, and the rows
        // stay.
        File(QByteArray(10, '\0'));
        QVERIFY(m->RecvMsgData());
        QCOMPARE(m->MemberList()->count(), 3);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("speak");
        QTest::addColumn<QStringList>("shown");
        // The date is shown with slashes and without its time.
        QTest::newRow("all given") << "张三"
                                   << "彩友"
                                   << "三级"
                                   << "2026-05-08 20:01:30"
                                   << QStringList{"张三", "彩友", "三级", "2026/05/08"};
        // An empty name and an empty card both fall back to the id, an empty level and an empty
        // speech time to "-".
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "" << QStringList{"20004", "20004", "-", "-"};
        QTest::newRow("time without a space") << "张三"
                                              << "彩友"
                                              << "三级"
                                              << "2026-05-08" << QStringList{"张三", "彩友", "三级", "-"};
    }

    void rowTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, card);
        QFETCH(QString, level);
        QFETCH(QString, speak);
        QFETCH(QStringList, shown);
        auto m = Open();
        // The id must stay 20004, since the "all empty" case expects it as the fallback text.
        Load(m.get(), {{QStringLiteral("20004"), 2, name, card, level, speak}});
        MyListViewItem *row = RowOf(m.get(), QStringLiteral("20004"));
        QVERIFY(row);
        const QStringList texts = RowTexts(row);
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char(','))));
    }

    void managers()
    {
        auto m = Open();
        // Three managers fill the limit of the label, and the master comes on top of them.
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1),
                       Member(QStringLiteral("20002"), 1), Member(QStringLiteral("20003"), 1),
                       Member(QStringLiteral("20004"), 2)});
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(3/3)"));
        // A fourth manager cannot be made.
        emit RowOf(m.get(), QStringLiteral("20004"))->SetRoomRole();
        QVERIFY(m_fx.SentOf(93).isEmpty());
        // The refused change must not touch the item either, or the row would show a manager the
        // server knows nothing of.
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20004"))->data(257).toInt(), 2);
        // A manager back to member: 93 with operation 2, the count lowers.
        emit RowOf(m.get(), QStringLiteral("20001"))->SetRoomRole();
        // The request can be read straight after the emit, as the row's signal is handled before
        // emit returns.
        QCOMPARE(m_fx.SentOf(93).size(), 1);
        const QByteArray body = m_fx.SentOf(93).first().declared;
        // 4 + 12 + 12 + 4 + 4 = 36 bytes, with the operation in the last four.
        QCOMPARE(body, LeWriter()
                           .u32(0)
                           .text(QString::fromLatin1(kOwn), 12)
                           .text(QStringLiteral("20001"), 12)
                           .u32(kRoom)
                           .u32(2)
                           .data());
        // Count and item role change at once, without waiting for an answer. The place that
        // becomes free is what lets 20004 be promoted next.
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(2/3)"));
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20001"))->data(257).toInt(), 2);
        // Now a member can be made manager: operation 1.
        emit RowOf(m.get(), QStringLiteral("20004"))->SetRoomRole();
        QCOMPARE(m_fx.SentOf(93).size(), 2);
        // Byte 32 is where the operation stands, behind 4 + 12 + 12 + 4 bytes.
        QCOMPARE(MailboxBytes::GetU32(m_fx.SentOf(93).last().declared, 32), 1u);
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(3/3)"));
        // The master's row does nothing.
        emit RowOf(m.get(), QString::fromLatin1(kOwn))->SetRoomRole();
        QCOMPARE(m_fx.SentOf(93).size(), 2);
    }

    void managerCountNeverBelowZero()
    {
        auto m = Open();
        // A manager row while the count says none: the list is loaded, then the count drops twice.
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1)});
        // The first demotion takes the count from 1 to 0.
        emit RowOf(m.get(), QStringLiteral("20001"))->SetRoomRole();
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(0/3)"));
        // Writes the manager role back into the item by hand, so the next emit counts as a
        // demotion again while the count is at 0 already.
        ItemOf(m.get(), QStringLiteral("20001"))->setData(257, 1);
        emit RowOf(m.get(), QStringLiteral("20001"))->SetRoomRole();
        // The second demotion has to stop at 0 instead of giving -1.
        QCOMPARE(m->ManagerCount(), 0);
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(0/3)"));
    }

    void cards()
    {
        _STROOMINFOOFUSER_RESP_ room;
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        auto *chat = new RoomChatDialog(room, m_main.get());
        chat->SetMember(QStringLiteral("20004"), 2);
        // The chat window is registered under the room's id, and the page reaches it there to pass
        // the new card on to its member.
        m_main->RegisterRoomChatDlg(QString::number(kRoom), chat);
        auto m = Open();
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20004"), 2)});
        MyListViewItem *row = RowOf(m.get(), QStringLiteral("20004"));
        // Unchanged: nothing goes out.
        emit row->EditRoomUserCard();
        QVERIFY(m_fx.SentOf(100).isEmpty());
        // The card is edited in the row itself, so the test types into the row's line edit and
        // emits the signal that ends the editing.
        QLineEdit *editor = row->findChild<QLineEdit *>();
        QVERIFY(editor);
        // The blanks on both sides must be cut off: the request and the chat window get the bare
        // three characters.
        editor->setText(QStringLiteral("  新名片  "));
        emit row->EditRoomUserCard();
        QCOMPARE(m_fx.SentOf(100).size(), 1);
        // 4 + 12 + 4 + 32 + 128 = 180 bytes. The id is that of the member whose card changes, not
        // the user's.
        QCOMPARE(m_fx.SentOf(100).first().declared, LeWriter()
                                                        .u32(0)
                                                        .text(QStringLiteral("20004"), 12)
                                                        .u32(kRoom)
                                                        .text(QStringLiteral("新名片"), 32)
                                                        .zeros(128)
                                                        .data());
        // The open chat window shows the new card without a new member list from the server.
        QCOMPARE(chat->FindMember(QStringLiteral("20004"))->RoomCard(), QStringLiteral("新名片"));
    }

    void removal()
    {
        _STROOMINFOOFUSER_RESP_ room;
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        auto *chat = new RoomChatDialog(room, m_main.get());
        // The chat window gets the members too, so the end of the test can tell whether a removal
        // reaches it.
        chat->SetMember(QStringLiteral("20001"), 0, 1);
        chat->SetMember(QStringLiteral("20004"), 0);
        m_main->RegisterRoomChatDlg(QString::number(kRoom), chat);
        auto m = Open();
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1),
                       Member(QStringLiteral("20004"), 2)});
        // Offline: the notice under "删除好友", nothing sent.
        m_fx.User().SetStatus(MainWindow::StateOffline);
        QStringList offlineTexts;
        QVERIFY(
            RunHandlerExec<NewNoticeDlg>([&] { emit RowOf(m.get(), QStringLiteral("20004"))->DelRoomUser(); },
                                         [&](NewNoticeDlg *dialog) {
                                             // The labels are read while the notice is still open;
                                             // afterwards only the copied texts are left.
                                             offlineTexts = Texts(dialog);
                                             dialog->done(0);
                                         }));
        QVERIFY(offlineTexts.contains(QString::fromUtf8("删除好友")));
        QVERIFY(m_fx.SentOf(99).isEmpty());
        // Back online, since the removals that follow are meant to get as far as the question.
        m_fx.User().SetStatus(MainWindow::StateOnline);
        // Declined: nothing happens.
        QVERIFY(
            RunHandlerExec<NewNoticeDlg>([&] { emit RowOf(m.get(), QStringLiteral("20004"))->DelRoomUser(); },
                                         [](NewNoticeDlg *dialog) { dialog->done(0); }));
        // Still nothing sent: closing the question with 0 counts as a no.
        QVERIFY(m_fx.SentOf(99).isEmpty());
        QStringList askTexts;
        QVERIFY(
            RunHandlerExec<NewNoticeDlg>([&] { emit RowOf(m.get(), QStringLiteral("20001"))->DelRoomUser(); },
                                         [&](NewNoticeDlg *dialog) {
                                             askTexts = Texts(dialog);
                                             // Accepted is the yes that lets the removal go out.
                                             dialog->done(QDialog::Accepted);
                                         }));
        QVERIFY(askTexts.contains(QString::fromUtf8("提示")));
        QCOMPARE(m_fx.SentOf(99).size(), 1);
        // 4 + 12 + 12 + 4 = 32 bytes: the user's own id, the removed member's id and the room. It
        // is laid out like request 93 without the operation.
        QCOMPARE(m_fx.SentOf(99).first().declared, LeWriter()
                                                       .u32(0)
                                                       .text(QString::fromLatin1(kOwn), 12)
                                                       .text(QStringLiteral("20001"), 12)
                                                       .u32(kRoom)
                                                       .data());
        // One removal has to reach five places: the rows, the page's records, the manager count
        // (20001 was the one manager, so 1 becomes 0), the member count (3 becomes 2) and the chat
        // window's members.
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20004"}));
        QVERIFY(!m->Members().contains(QStringLiteral("20001")));
        QCOMPARE(ManagerText(m.get()), QString::fromUtf8("管理员(0/3)"));
        QCOMPARE(m->MemberCountText(), QString::fromUtf8("2 / 500人"));
        QVERIFY(!chat->HasMember(QStringLiteral("20001")));
        QVERIFY(chat->HasMember(QStringLiteral("20004")));
    }

    void sorting()
    {
        auto m = Open();
        // The names run against the ids: 20002 is "b", 20003 is "a". Sorting by name can so be
        // told from sorting by id.
        MemberSpec b = Member(QStringLiteral("20002"), 2);
        b.name = QStringLiteral("b");
        MemberSpec a = Member(QStringLiteral("20003"), 2);
        a.name = QStringLiteral("a");
        MemberSpec c = Member(QStringLiteral("20001"), 1);
        c.name = QStringLiteral("c");
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), b, a, c});
        // The first fill: master, managers, members.
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20001", "20002", "20003"}));
        auto *byName = m->findChild<QPushButton *>(QStringLiteral("btnName"));
        // The first click on the column sorts downwards. The own name begins with a Chinese
        // character and ranks above c, b and a.
        byName->click();
        QVERIFY(!m->SortAscending());
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20001", "20002", "20003"}));
        // The order by name happens to equal the first fill, so the item's text has to prove that
        // the key is the name now.
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20003"))->text(), QStringLiteral("a"));
        // A second click on the same column turns the direction round.
        byName->click();
        QVERIFY(m->SortAscending());
        QCOMPARE(Ids(m.get()), (QStringList{"20003", "20002", "20001", kOwn}));
        // One key for every row: the ids decide, both ways.
        m->findChild<QPushButton *>(QStringLiteral("btnLever"))->click();
        QCOMPARE(Ids(m.get()), (QStringList{"20003", "20002", "20001", kOwn}));
        // A click turns the direction on another column too: down and up by name, down by level,
        // now up by speech time. With equal keys the ids therefore rise.
        m->findChild<QPushButton *>(QStringLiteral("btnSpeakTime"))->click();
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20001", "20002", "20003"}));
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20001"))->text(), QStringLiteral("2014/07/01"));
        m->findChild<QPushButton *>(QStringLiteral("btnSort"))->click();
        // Down again, now by role: both members with 2 come first, the higher id before the lower,
        // then the manager and last the master.
        QCOMPARE(Ids(m.get()), (QStringList{"20003", "20002", "20001", kOwn}));
        // The key in this column is the role as a digit.
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20001"))->text(), QStringLiteral("1"));
    }

    // The item texts are sort keys behind the row widgets: whatever they read, the list looks the
    // same, a selected row as well.
    void sortKeysUnseen()
    {
        auto m = Open();
        MemberSpec member = Member(QStringLiteral("20002"), 2);
        // Wide letters, so that a key drawn behind the row would leave a clear mark in the
        // picture.
        member.name = QStringLiteral("WWWWWWWW");
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1), member});
        // The member list is on page 1 of the stack and has to be the current page to be painted.
        m->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        QListWidget *list = m->MemberList();
        // By name, so the keys are long texts as well as role digits.
        for (const char *column : {"btnSort", "btnName"}) {
            m->findChild<QPushButton *>(QLatin1String(column))->click();
            // The selected row is painted differently, so it is part of what is compared.
            list->setCurrentRow(2);
            QVERIFY(list->item(2)->isSelected());
            QCoreApplication::processEvents();
            // With an empty key the comparison below would hold without proving anything.
            QVERIFY(!list->item(0)->text().isEmpty());
            const QImage withKeys = list->viewport()->grab().toImage();
            const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                QVERIFY(m->grab().save(
                    QDir(shots).filePath(QStringLiteral("room-members-selected-%1.png").arg(column))));
            // The keys are kept aside, the items emptied and the list grabbed again. The two
            // pictures must agree pixel by pixel.
            QStringList keys;
            for (int i = 0; i < list->count(); ++i) {
                keys << list->item(i)->text();
                list->item(i)->setText(QString());
            }
            QCoreApplication::processEvents();
            QCOMPARE(list->viewport()->grab().toImage(), withKeys);
            // Puts the keys back, so the next column starts from a list in its normal state.
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setText(keys.at(i));
        }
    }

    void handOver()
    {
        // Master of the room and open mode 1, the combination in which the room can be handed
        // over.
        auto m = Open(0, 1);
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1),
                       Member(QStringLiteral("20004"), 2)});
        emit RowOf(m.get(), QStringLiteral("20004"))->SetSurrRoom();
        // Queued: nothing before the event loop runs.
        QVERIFY(m_fx.SentOf(93).isEmpty());
        // The retry loop runs the event loop, which is what delivers the queued call.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.SentOf(93).size(), 1, 5000);
        // The same request as for managers with operation 0, so the last field reads 0 for a
        // hand-over, 1 for making a manager and 2 for taking the rank back.
        QCOMPARE(m_fx.SentOf(93).first().declared, LeWriter()
                                                       .u32(0)
                                                       .text(QString::fromLatin1(kOwn), 12)
                                                       .text(QStringLiteral("20004"), 12)
                                                       .u32(kRoom)
                                                       .u32(0)
                                                       .data());
        // The roles are set right after sending: the new master gets 0 and the old one becomes a
        // plain member with 2, not a manager.
        QCOMPARE(ItemOf(m.get(), QStringLiteral("20004"))->data(257).toInt(), 0);
        QCOMPARE(ItemOf(m.get(), QString::fromLatin1(kOwn))->data(257).toInt(), 2);
        // The page's records must follow the items, or a refill from them would bring the old
        // master back.
        QCOMPARE(m->Members().value(QStringLiteral("20004")).user.nRole, 0);
        QCOMPARE(m->Members().value(QString::fromLatin1(kOwn)).user.nRole, 2);
        // Nobody is offered the hand-over any more: no row sees its user as master.
        for (const QString &id :
             {QString::fromLatin1(kOwn), QStringLiteral("20001"), QStringLiteral("20004")})
            QVERIFY(ItemOf(m.get(), id)->data(258).toInt() != 0);
        // Items of this list use the data roles differently from the member list: 257 holds the id
        // and 259 the name. The new master replaces the old one, so there is one item.
        QListWidget *masters = m->MasterList();
        QCOMPARE(masters->count(), 1);
        QCOMPARE(masters->item(0)->data(257).toString(), QStringLiteral("20004"));
        QCOMPARE(masters->item(0)->data(259).toString(), QStringLiteral("昵称20004"));
        QVERIFY(!m->findChild<QPushButton *>(QStringLiteral("btAdd"))->isVisible());
    }

    // The hand-over button under the pointer says what it does: its words stand on its picture.
    void handOverButtonSaysWhatItDoes()
    {
        auto m = Open(0, 1);
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20004"), 2)});
        m->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        MyListViewItem *row = RowOf(m.get(), QStringLiteral("20004"));
        // The row shows its buttons when the pointer enters it. A sent event stands in for the
        // pointer; sendEvent() does not take ownership, so the event can live on the stack.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(row, &enter);
        auto *button = row->findChild<QPushButton *>(QStringLiteral("btnSurr"));
        QTRY_VERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("转让群"));
        const QImage shown = button->grab().toImage();
        // Counts the light pixels, lightness above 200 of 255, as a sign of the words. More than a
        // twentieth of the area is asked for: on a button of 60 by 20 pixels that is over 60 of
        // 1200.
        int light = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                light += shown.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        QVERIFY2(light > shown.width() * shown.height() / 20, "the button shows no words");
        const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(m->grab().save(QDir(shots).filePath(QStringLiteral("room-handover.png"))));
    }

    void userInformation()
    {
        auto m = Open();
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1)});
        // The item enters the list through its constructor and belongs to it from then on, so
        // nothing here deletes it.
        auto *master = new QListWidgetItem(m->MasterList());
        master->setData(257, QStringLiteral("20001"));
        master->setData(258, 3);
        master->setData(259, QStringLiteral("主"));
        m->ShowUserInfo(master);
        QCOMPARE(m_fx.SentOf(11).size(), 1);
        // The id asked about stands at byte 12 of the body, 12 bytes long.
        QCOMPARE(m_fx.SentOf(11).first().body.mid(12, 12),
                 LeWriter().text(QStringLiteral("20001"), 12).data());
        // Without an item there is nobody to ask about, so the number of requests stays at one.
        m->ShowUserInfo(nullptr);
        QCOMPARE(m_fx.SentOf(11).size(), 1);
    }

    void ownCard()
    {
        auto m = Open();
        m->show();
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 2)});
        m->findChild<QPushButton *>(QStringLiteral("btnAlterCard"))->click();
        // The button leads from the home page to the member page, where the card is edited in the
        // user's own row.
        QCOMPARE(m->findChild<QStackedWidget *>()->currentIndex(), 1);
        QLineEdit *own = RowOf(m.get(), QString::fromLatin1(kOwn))->findChild<QLineEdit *>();
        QVERIFY(own);
        // Only the own row is opened for editing; the other member's card stays read-only until it
        // is asked for.
        QVERIFY(!own->isReadOnly());
        QVERIFY(RowOf(m.get(), QStringLiteral("20001"))->findChild<QLineEdit *>()->isReadOnly());
    }

    void addMembersDialog()
    {
        auto m = Open();
        Load(m.get(), {Member(QString::fromLatin1(kOwn), 0), Member(QStringLiteral("20001"), 1)});
        m->findChild<QPushButton *>(QStringLiteral("btAdd"))->click();
        // A QPointer turns null when the dialog is destroyed, which the last check waits for. A
        // plain pointer would dangle there.
        QPointer<CreatRoomDlg> dialog = m->AddMemberDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->InviteMode(), 1);
        // The room's members are not offered.
        QCOMPARE(dialog->GetInviteUserMap().keys(), (QStringList{kOwn, "20001"}));
        // Refilled, not doubled.
        QCOMPARE(Ids(m.get()), (QStringList{kOwn, "20001"}));
        m->findChild<QPushButton *>(QStringLiteral("btAdd"))->click();
        // A second click must not open a second dialog while the first is still there.
        QCOMPARE(m->AddMemberDialog(), dialog.data());
        dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        // The page lets go of the dialog at once, but the object itself is destroyed later from
        // the event loop, hence the retry on the next line.
        QVERIFY(!m->AddMemberDialog());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 5000);
    }
};

QTEST_MAIN(TestRoomMemberPage)
#include "tst_roommemberpage.moc"
