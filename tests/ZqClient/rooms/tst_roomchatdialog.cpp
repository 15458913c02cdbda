// The room chat window: its mailbox poll and dispatch, the member map, the
// offline pages, the announcement, the layout at start, the window buttons
// and keys, and the member manager's opener. Mailbox buffers are filed
// straight into the scheduler, built field by field.

#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include "BaseClass/utf8text.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/textgif.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/mainwindow.h"
#include "settings/myglobalshortcut.h"

#include "capturedlog.h"
#include "pictureshare.h"
#include "lewriter.h"
#include "roombodies.h"
#include "window/markupbait.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"
#include "window/testscreens.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

#include <memory>

namespace {

using RoomBodies::Member;
using RoomBodies::UserList;

using MailboxBytes::Buffer;
// The room id shared by the message bodies, the room record and the mailbox key. They have to
// agree, or the window under test would never find what was filed for it.
constexpr int kRoom = 3001;

// A chat message: 4 + 4 + 12 + 20 + 4 = 44 bytes of fixed fields, the last of them the text
// length, and then the text. The table's "short 122" row and the recording slot both rely on the
// 44.
QByteArray Push(const QByteArray &text)
{
    return LeWriter()
        .i32(kRoom)
        .i32(0)
        .text(QStringLiteral("20001"), 12)
        .text(QStringLiteral("2026-12-15 07:00:00"), 20)
        .u32(quint32(text.size()))
        .bytes(text)
        .data();
}

// The answer that describes a page of offline messages, 20 + 4 + 20 + 4 + 4 + 4 + 4 = 60 bytes.
// The first three fields are the cursor for the next request, and the count comes last.
QByteArray Offline(const QString &a, quint32 value, const QString &b, qint32 count)
{
    return LeWriter().text(a, 20).u32(value).text(b, 20).u32(0).u32(kRoom).u32(0).i32(count).data();
}

// 313 zero bytes and a 4-byte type make 317, the least length the window accepts for message 4147.
// The type is the one field that matters to these tests.
QByteArray FileAnswer(qint32 type)
{
    return LeWriter().zeros(313).i32(type).data();
}

// Records what the slots of the chat messages and the room menus are handed.
class Window : public RoomChatDialog
{
public:
    using RoomChatDialog::RoomChatDialog;
    // One entry per call in the order of arrival, so a test can check both what was dispatched and
    // in which order.
    QStringList seen;
    // Skips the 44 bytes of fixed fields that Push() writes and keeps the text, so the entry for
    // "一" reads "122:一".
    void HandleRoomChatMsg(const QByteArray &body) override
    {
        seen << QStringLiteral("122:") + QString::fromUtf8(body.mid(44));
    }
    void InsertDownloadedPicture(const QByteArray &) override { seen << QStringLiteral("picture"); }
    void OnSendMessage() override { seen << QStringLiteral("send"); }
};

} // namespace

class TestRoomChatDialog : public QObject
{
    Q_OBJECT

private:
    // The helpers below are private but not slots, so QtTest doesn't run them as tests.
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // Makes the record of a room the user belongs to. Role 0 is the master, 1 a manager and 2 a
    // member; the default is the master, who may edit the announcement. The role is set separately
    // because SetValue isn't given it.
    _STROOMINFOOFUSER_RESP_ Room(int role = 0, const QString &intro = QStringLiteral("周五开奖"),
                                 const QString &name = QStringLiteral("彩票交流群"))
    {
        _STROOMINFOOFUSER_RESP_ room;
        room.SetValue(kRoom, QStringLiteral("127.0.0.1"), 9000, name, 0, 1, 1, 0, intro, 0);
        room.nRole = role;
        return room;
    }

    // Registers the room with the main window before opening the chat window, so that looking it
    // up by id succeeds and an edited announcement has a record to be stored in.
    std::unique_ptr<Window> Open(const _STROOMINFOOFUSER_RESP_ &room)
    {
        MainWindowFixture::AddRooms(*m_main, {room});
        return std::make_unique<Window>(room, m_main.get());
    }

    // Puts a message into the scheduler under its window code and the room id. Nothing is
    // dispatched yet: that happens when the window polls with RecvMsgData().
    void File(unsigned code, quint32 id, const QByteArray &body, int room = kRoom)
    {
        m_fx.Scheduler().DispatchRecvMsg(code, QString::number(room), Buffer(id, body));
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    // The chat windows are locals of the tests and already gone by now, so the main window
    // outlives each of them.
    void cleanup()
    {
        m_main.reset();
        m_fx.TearDown();
    }

    // Chat filed before the member list waits for it, then comes in filing order.
    void pollOrder()
    {
        auto w = Open(Room());
        File(WINDOW_ROOM_CHAT, 122, Push("一"));
        File(WINDOW_ROOM_CHAT, 122, Push("二"));
        // Two messages are waiting, yet the poll reports nothing done, because the member list
        // hasn't arrived. No event loop turns in this test, so the window's own timer can't
        // interfere.
        QVERIFY(!w->RecvMsgData());
        QVERIFY(w->seen.isEmpty());
        File(WINDOW_ROOM_CHAT_CLEAR, 4177, UserList(0, 1, {Member("20001", 0, 0)}));
        // This poll takes the member list and leaves the chat where it is; the next one delivers
        // both messages together, and the one after that finds nothing.
        QVERIFY(w->RecvMsgData());
        QVERIFY(w->MembersReceived());
        QVERIFY(w->seen.isEmpty());
        QVERIFY(w->RecvMsgData());
        QCOMPARE(w->seen, (QStringList{"122:一", "122:二"}));
        QVERIFY(!w->RecvMsgData());
    }

    void pollTable_data()
    {
        // Each row gives a message, what the recording slots should have seen, and a piece of the
        // expected log. An empty log column demands silence, not just the absence of an error.
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("log");
        QTest::newRow("4147 type 12") << 4147u << FileAnswer(12) << "picture"
                                      << "";
        // Type 13 is accepted without reaching the picture slot and without a log line, unlike
        // type 5 below, which is reported as unknown.
        QTest::newRow("4147 type 13") << 4147u << FileAnswer(13) << ""
                                      << "";
        QTest::newRow("4147 type 5") << 4147u << FileAnswer(5) << ""
                                     << "this type[5] is NotExist";
        QTest::newRow("115") << 115u << QByteArray(8, '\0') << ""
                             << "";
        // An empty body is fine for this id: no least length is demanded and nothing is logged.
        QTest::newRow("4146") << 4146u << QByteArray() << ""
                              << "";
        QTest::newRow("4195") << 4195u << QByteArray(4, '\0') << ""
                              << "";
        QTest::newRow("999") << 999u << QByteArray(4, '\0') << ""
                             << "消息类型不存在 MsgID=999";
        // The short rows cut a valid body to one byte below its least length: 316 of 317, 43 of
        // 44, 59 of 60 and 23 of 24. This pins the exact limit of each check.
        QTest::newRow("short 4147") << 4147u << FileAnswer(12).left(316) << ""
                                    << "shorter than 317";
        QTest::newRow("short 122") << 122u << Push("x").left(43) << ""
                                   << "shorter than 44";
        QTest::newRow("short 4200") << 4200u << Offline("a", 1, "b", 30).left(59) << ""
                                    << "shorter than 60";
        QTest::newRow("short 4177") << 4177u << UserList(0, 0, {}).left(23) << ""
                                    << "shorter than 24";
    }

    void pollTable()
    {
        QFETCH(quint32, id);
        QFETCH(QByteArray, body);
        QFETCH(QString, seen);
        QFETCH(QString, log);
        auto w = Open(Room());
        // An empty member list still counts as received and opens the way for the chat messages.
        // It is polled before the log is watched, so it can't add to what the row expects.
        File(WINDOW_ROOM_CHAT_CLEAR, 4177, UserList(0, 0, {}));
        QVERIFY(w->RecvMsgData());
        CapturedLog::Scope captured;
        File(WINDOW_ROOM_CHAT, id, body);
        // The poll returns true for malformed and unknown messages as well: they are taken from
        // the mailbox and dropped, so they can't hold up the ones behind them.
        QVERIFY(w->RecvMsgData());
        QCOMPARE(w->seen.join(QLatin1Char(',')), seen);
        if (log.isEmpty())
            QVERIFY2(CapturedLog::Text().trimmed().isEmpty(), qPrintable(CapturedLog::Text()));
        else
            QVERIFY2(captured.Contains(log), qPrintable(CapturedLog::Text()));
    }

    void shortBufferAndLyingCount()
    {
        auto w = Open(Room());
        CapturedLog::Scope captured;
        // Filed directly, without Buffer(), because these 27 bytes are meant to be too short even
        // for the message head. The poll still takes the buffer and logs the reason.
        m_fx.Scheduler().DispatchRecvMsg(WINDOW_ROOM_CHAT_CLEAR, QString::number(kRoom),
                                         QByteArray(27, '\x01'));
        QVERIFY(w->RecvMsgData());
        QVERIFY(captured.Contains(QStringLiteral("has no message head")));
        // The count claims 1000 members but two records follow. The window goes by the bytes that
        // are there, keeps the two and logs the difference.
        File(WINDOW_ROOM_CHAT_CLEAR, 4177, UserList(0, 1000, {Member("20001", 0, 0), Member("20002", 2, 2)}));
        QVERIFY(w->RecvMsgData());
        QVERIFY(captured.Contains(QStringLiteral("count 1000 but 2 records present")));
        QCOMPARE(w->MemberCount(), 2);
    }

    void twoWindowsTakeTheirOwnKey()
    {
        auto a = Open(Room());
        _STROOMINFOOFUSER_RESP_ other = Room();
        other.nRoomId = 3002;
        auto b = Open(other);
        // Filed for room 3002 while both windows are open. The first window's poll must leave it
        // alone, or the second one would never get its members.
        File(WINDOW_ROOM_CHAT_CLEAR, 4177, UserList(0, 1, {Member("20001", 0, 0)}), 3002);
        QVERIFY(!a->RecvMsgData());
        QVERIFY(b->RecvMsgData());
        QVERIFY(!a->MembersReceived());
        QCOMPARE(b->MemberCount(), 1);
    }

    void memberList()
    {
        auto w = Open(Room());
        w->SaveRoomUsers(
            UserList(0, 3, {Member("20001", 0, 0), Member("20002", 2, 3), Member("20003", 2, 2)}));
        // The first figure leaves out members whose last value is 2: of 0, 3 and 2, two are
        // counted, hence 2/3. The list with a single member at 2 gives 0/1 below.
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(2/3)"));
        // A new list replaces the old one instead of being merged into it, so 20001 and 20003 are
        // gone afterwards.
        w->SaveRoomUsers(UserList(0, 1, {Member("20002", 2, 2)}));
        QCOMPARE(w->GetRoomUsers().keys(), QStringList{"20002"});
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(0/1)"));
        // A result other than 0 means failure. The record that comes with it is ignored, the old
        // members are dropped, and the label says so instead of showing 0/0.
        w->SaveRoomUsers(UserList(7, 1, {Member("20002", 2, 2)}));
        QVERIFY(w->GetRoomUsers().isEmpty());
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(未能加载)"));
    }

    // A member list that could not be loaded (the link refuses one over its
    // bound with result 8) is said to be so, not counted as nobody; the chat
    // messages behind it are shown all the same.
    void memberListNotLoaded()
    {
        auto w = Open(Room());
        File(WINDOW_ROOM_CHAT, 122, Push("一"));
        // A failed list counts as an answer too: MembersReceived() turns true, and the chat
        // message filed earlier is released by the next poll.
        File(WINDOW_ROOM_CHAT_CLEAR, 4177, UserList(8, 0, {}));
        QVERIFY(w->RecvMsgData());
        QVERIFY(w->MembersReceived());
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(未能加载)"));
        QVERIFY(w->MemberCountLabel()->toolTip().startsWith(QStringLiteral("群成员列表未能加载")));
        QVERIFY(w->RecvMsgData());
        QCOMPARE(w->seen, QStringList{QStringLiteral("122:一")});
        // A member leaving meanwhile does not turn it into a count.
        w->UpdateMemberCount();
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(未能加载)"));
        // A later list that succeeds ends the failed state: the label counts again and the
        // explaining tooltip is removed.
        w->SaveRoomUsers(UserList(0, 2, {Member("20001", 0, 0), Member("20002", 2, 2)}));
        QCOMPARE(w->MemberCountLabel()->text(), QStringLiteral("群成员(1/2)"));
        QVERIFY(w->MemberCountLabel()->toolTip().isEmpty());
    }

    void memberCard()
    {
        auto w = Open(Room());
        w->SaveRoomUsers(UserList(0, 1, {Member("20001", 0, 0, QStringLiteral("很长的名字很长的名字"))}));
        const QString card = QStringLiteral("a") + QString(13, QChar(0x4E2D)); // 1 + 39 = 40 bytes
        w->UpdateMemberCard(QStringLiteral("20001"), card);
        const _st_RoomUser user = w->GetRoomUsers().value(QStringLiteral("20001"));
        // 32 bytes would split the eleventh character: ten whole ones are kept, the rest zero.
        QCOMPARE(QByteArray(user.szRoomCard, 32),
                 (QStringLiteral("a") + QString(10, QChar(0x4E2D))).toUtf8() + QByteArray(1, '\0'));
        // A shorter card over a longer one must leave nothing of the old text behind it in the
        // fixed field.
        w->UpdateMemberCard(QStringLiteral("20001"), QStringLiteral("短"));
        QCOMPARE(w->GetRoomUsers().value(QStringLiteral("20001")).RoomCard(), QStringLiteral("短"));
        const QMap<QString, _st_RoomUser> before = w->GetRoomUsers();
        // A card for someone who isn't in the list is ignored. Writing through the map's
        // operator[] would have created an empty member, which the two checks below would catch.
        w->UpdateMemberCard(QStringLiteral("99999"), QStringLiteral("新"));
        QCOMPARE(w->GetRoomUsers().keys(), before.keys());
        QVERIFY(!w->HasMember(QStringLiteral("99999")));
    }

    void offlinePages()
    {
        auto w = Open(Room());
        w->show();
        auto *more = w->findChild<QPushButton *>(QStringLiteral("btShowMsg"));
        QVERIFY(more && !more->isVisible());
        // A count of 30 means there may be more, so the button to fetch them appears and the three
        // cursor values are kept for the request.
        w->HandleOffineMsgResp(Offline(QStringLiteral("curA"), 4242, QStringLiteral("curB"), 30));
        QCOMPARE(w->CursorTextA(), QStringLiteral("curA"));
        QCOMPARE(w->CursorTextB(), QStringLiteral("curB"));
        QCOMPARE(w->CursorValue(), 4242u);
        QVERIFY(more->isVisible());
        // The click hides the button at once, so the same page can't be asked for twice while the
        // answer is on its way.
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(!more->isVisible());
        const QList<QByteArray> asks = m_fx.BodiesOf(104);
        QCOMPARE(asks.size(), 1);
        // The start of request 104: 4 + 12 + 4 + 20 + 4 + 20 + 4 = 68 bytes, with the user's own
        // id, the room, and the cursor text A and value as they were received. Just these 68 bytes
        // are compared.
        const QByteArray golden = LeWriter()
                                      .u32(0)
                                      .text(QStringLiteral("10001"), 12)
                                      .u32(kRoom)
                                      .zeros(20)
                                      .u32(0)
                                      .text(QStringLiteral("curA"), 20)
                                      .u32(4242)
                                      .data();
        QCOMPARE(asks.first().left(68), golden);
        w->HandleOffineMsgResp(Offline(QStringLiteral("curA"), 4242, QStringLiteral("curB"), 30));
        // With 29, one below the 30 that offered more, the window takes this as the last page: the
        // cursor texts are cleared and the button goes away.
        w->HandleOffineMsgResp(Offline(QStringLiteral("x"), 9, QStringLiteral("y"), 29));
        QVERIFY(w->CursorTextA().isEmpty());
        QVERIFY(w->CursorTextB().isEmpty());
        QVERIFY(!more->isVisible());
    }

    void announcementReceived_data()
    {
        QTest::addColumn<QString>("text");
        // 200 characters but 598 bytes in UTF-8, so this text exceeds both the 128 characters of
        // the editor and the 256 bytes of the record. The closing "<" would be lost if it were
        // read as the start of a tag.
        QTest::newRow("long, ending in <") << QString(199, QChar(0x516C)) + QStringLiteral("<");
        QTest::newRow("markup") << QStringLiteral("<b>周五</b> & <img src=/tmp/x.png> '开奖'");
    }

    void announcementReceived()
    {
        QFETCH(QString, text);
        // Opened without an announcement, so the editor shows its placeholder first and the test
        // can see it being replaced.
        auto w = Open(Room(0, QString()));
        QCOMPARE(w->AnnouncementEditor()->toPlainText(), QStringLiteral("暂无群公告"));
        w->setRoomAnnouncement(text);
        QCOMPARE(w->AnnouncementEditor()->toPlainText(), text.left(128));
        // The editor is limited to 128 characters but the tooltip carries the whole text. Markup
        // has to come out as the characters that were typed, not as formatting or an image.
        QCOMPARE(ShownText(w->AnnouncementLabel()->toolTip()), text);
        QCOMPARE(w->AnnouncementLabel()->textFormat(), Qt::PlainText);
        // The window's own record holds it too, and the manager opened from here is given it.
        QCOMPARE(w->getAnnouncement(), text.trimmed());
        w->RoomMemManager();
        QVERIFY(w->MemberManager());
        // The record's field holds what of the text fits in 256 bytes.
        QCOMPARE(w->MemberManager()->Introduction(),
                 QString::fromUtf8(Utf8Text::Prefix(text, 256)).trimmed());
    }

    // The editor holds only the first 128 characters of a long announcement: a
    // master who opens it for editing and leaves it unchanged saves nothing.
    void longAnnouncementSurvivesClickAway_data()
    {
        QTest::addColumn<bool>("titleClick");
        QTest::newRow("focus to the input") << false;
        QTest::newRow("click in the title band") << true;
    }

    void longAnnouncementSurvivesClickAway()
    {
        QFETCH(bool, titleClick);
        QString text;
        // 200 ASCII letters, so characters and bytes are the same number: more than the editor's
        // 128, less than the record's 256. Any shortening in the record therefore comes from the
        // editor.
        for (int i = 0; i < 200; ++i)
            text += QChar(QLatin1Char('a' + i % 26));
        auto w = Open(Room(0, text));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        TextGif *editor = w->AnnouncementEditor();
        QCOMPARE(editor->toPlainText(), text.left(128));
        // Mouse events for the text go to the viewport, the child widget of the editor that
        // receives them.
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton);
        QVERIFY(!editor->isReadOnly());
        // Two ways to leave the editor: the input takes the focus, or the user clicks the title
        // band, where the window itself has to take the focus away from the editor.
        if (titleClick)
            QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, 20));
        else
            w->Input()->setFocus();
        QTRY_VERIFY(!editor->hasFocus());
        // No request 101 means nothing was saved. Had the editor's 128 characters been taken for
        // an edit, they would have replaced the 200 in the record, which the checks below compare
        // in full.
        QVERIFY(m_fx.BodiesOf(101).isEmpty());
        _STROOMINFOOFUSER_RESP_ stored;
        QVERIFY(m_main->GetRoomInfoById(kRoom, stored));
        // The length is bounded by the size of the field, so reading stops at its end even if the
        // text fills it without a closing zero.
        QCOMPARE(QString::fromUtf8(QByteArray(stored.szIntroduce, int(qstrnlen(stored.szIntroduce, 256)))),
                 text);
        QCOMPARE(QString::fromUtf8(QByteArray(w->Room().szIntroduce, 200)), text);
        QCOMPARE(w->getAnnouncement(), text);
        QCOMPARE(ShownText(w->AnnouncementLabel()->toolTip()), text);
    }

    void announcementEdit()
    {
        auto w = Open(Room(0));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        TextGif *editor = w->AnnouncementEditor();
        QVERIFY(editor->isReadOnly());
        QCOMPARE(editor->toolTip(), QStringLiteral("双击鼠标左键，修改群公告"));
        // Focus-out without an edit writes nothing and sends nothing.
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton);
        QVERIFY(!editor->isReadOnly());
        w->Input()->setFocus();
        QTRY_VERIFY(!editor->hasFocus());
        QVERIFY(m_fx.BodiesOf(101).isEmpty());
        // Typing stops below 116 UTF-8 bytes.
        editor->setFocus();
        editor->selectAll();
        // Replaces the selected text with 130 one-byte letters, more than the limit lets through.
        // The next two checks accept 113 to 115 bytes, so the limit must neither be passed nor cut
        // in much too early.
        QTest::keyClicks(editor, QString(130, QLatin1Char('a')));
        QVERIFY(editor->toPlainText().toUtf8().size() < 116);
        QVERIFY(editor->toPlainText().toUtf8().size() >= 113);
        const QString typed = editor->toPlainText();
        w->Input()->setFocus();
        // Leaving the editor after a real change sends one request 101, and the same text reaches
        // the main window's record and the chat window's own.
        QTRY_COMPARE(m_fx.BodiesOf(101).size(), 1);
        _STROOMINFOOFUSER_RESP_ stored;
        QVERIFY(m_main->GetRoomInfoById(kRoom, stored));
        QCOMPARE(QByteArray(stored.szIntroduce), typed.toUtf8());
        QCOMPARE(w->getAnnouncement(), typed);
        editor->setFocus();
        w->Input()->setFocus();
        // Gives a second, unwanted request time to show up before the count is compared. Focus
        // that comes and goes without a change must not send again.
        QTest::qWait(50);
        QCOMPARE(m_fx.BodiesOf(101).size(), 1);
    }

    void memberCannotEdit()
    {
        // Role 2 is an ordinary member: there is no tooltip inviting a double click, and the
        // double click leaves the editor read-only.
        auto w = Open(Room(2));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        TextGif *editor = w->AnnouncementEditor();
        QVERIFY(editor->toolTip().isEmpty());
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton);
        QVERIFY(editor->isReadOnly());
    }

    void layout_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("addShown");
        // The button for adding members is offered to roles 0 and 1 and hidden for role 2.
        QTest::newRow("master") << 0 << true;
        QTest::newRow("manager") << 1 << true;
        QTest::newRow("member") << 2 << false;
    }

    void layout()
    {
        QFETCH(int, role);
        QFETCH(bool, addShown);
        // Name and announcement are both empty, so the fallbacks are tested too: the title becomes
        // the room id and the editor shows its placeholder.
        auto w = Open(Room(role, QString(), QString()));
        w->show();
        QCOMPARE(w->windowTitle(), QString::number(kRoom));
        QCOMPARE(w->minimumSize(), QSize(597, 522));
        // Looks widgets up by object name. The result is used without a check, so a renamed widget
        // makes the test crash here rather than fail with a message.
        const auto widget = [&](const char *name) { return w->findChild<QWidget *>(QLatin1String(name)); };
        QCOMPARE(widget("leftWid")->width(), 197);
        QCOMPARE(widget("leftWid")->minimumWidth(), 197);
        QCOMPARE(widget("widLeftTop")->minimumHeight(), 166);
        QCOMPARE(widget("textAnnouncement")->maximumHeight(), 166);
        QCOMPARE(widget("showMsgWid")->minimumHeight(), 188);
        QCOMPARE(widget("widRightBottom")->minimumHeight(), 107);
        QCOMPARE(widget("btnChatHistory")->size(), QSize(78, 22));
        QCOMPARE(widget("btnSendMessage")->size(), QSize(70, 27));
        for (const char *hidden : {"wbFont", "labMsgPrompt", "btShowMsg", "btnCalcNum", "btnhistoryOrder",
                                   "btnFileTrans", "btnShake", "SearchWid", "lineEdit_search"})
            QVERIFY2(!widget(hidden)->isVisible(), hidden);
        for (const char *shown :
             {"teChatContent", "teSelfContent", "wbMiddle", "MemberList", "label_GroupNum"})
            QVERIFY2(widget(shown)->isVisible(), shown);
        QCOMPARE(widget("btnAddMeb")->isVisible(), addShown);
        QCOMPARE(w->AnnouncementEditor()->toPlainText(), QStringLiteral("暂无群公告"));
        auto *splitter = w->findChild<QSplitter *>(QStringLiteral("splitterChat"));
        QCOMPARE(splitter->count(), 4);
        // handle(1) lies between the first two panes. It is disabled, so the user can't drag the
        // messages against the font bar below them.
        QVERIFY(!splitter->handle(1)->isEnabled());
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("btnMax"))->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(w->PollTimer().interval(), 80);
    }

    // At the first resize every pane of the chat column gets its least height
    // and the room's messages the rest.
    void firstResizeGivesMessagesTheRoom()
    {
        auto w = Open(Room());
        // Sized before it is shown, so the first layout already has height to spare beyond the
        // least heights of the panes.
        w->resize(700, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *splitter = w->findChild<QSplitter *>(QStringLiteral("splitterChat"));
        const QList<int> sizes = splitter->sizes();
        QCOMPARE(sizes.size(), 4);
        QCOMPARE(sizes.at(1), 0); // the font bar is hidden
        QCOMPARE(sizes.at(2), splitter->widget(2)->minimumHeight());
        QCOMPARE(sizes.at(3), splitter->widget(3)->minimumHeight());
        QVERIFY(sizes.at(0) > splitter->widget(0)->minimumHeight());
        // A later resize leaves what the user made of the panes alone.
        splitter->setSizes({sizes.at(0) - 40, 0, sizes.at(2), sizes.at(3) + 40});
        // Read back instead of using the requested sizes, since QSplitter may adjust them to the
        // limits of its panes.
        const QList<int> moved = splitter->sizes();
        w->resize(700, 700);
        QCoreApplication::processEvents();
        QCOMPARE(splitter->sizes(), moved);
    }

    // While the history panel shows, the window is never narrower than its
    // chat column's least width beside the panel.
    void historyPanelKeepsTheWindowWide()
    {
        auto w = Open(Room());
        w->resize(700, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->onbtnChatHistoryClicked();
        ChatsHistory *history = w->HistoryPanel();
        QVERIFY(history->IsAnyPageShown());
        // The panel takes the place of the member column, so the least width is the window's
        // normal minimum minus that column plus the panel.
        const int least = history->width() - RoomChatDialog::kMemberColumnWidth + RoomChatDialog::kMinWidth;
        w->resize(RoomChatDialog::kMinWidth, 600);
        // Waits, because the window may correct its width after the resize call has returned.
        QTRY_VERIFY(w->width() >= least);
        w->onbtnChatHistoryClicked();
        QVERIFY(!history->IsAnyPageShown());
        // Once the panel is closed the wider limit must be lifted again, so the window can reach
        // its normal minimum width.
        w->resize(RoomChatDialog::kMinWidth, 600);
        QTRY_COMPARE(w->width(), RoomChatDialog::kMinWidth);
    }

    // No button is blank: a button without text shows its picture, and the head shows the room's picture.
    void buttonsShowTheirPictures()
    {
        // Object names and the pictures they must show. A visible button without text that isn't
        // listed here fails the loop below, so a new picture button needs an entry.
        const QMap<QString, QString> pictures{{"btnSet", ":/images/roomchat/set.png"},
                                              {"btnMin", ":/images/roomchat/min.png"},
                                              {"btnMax", ":/images/public/max.png"},
                                              {"btnExit", ":/images/roomchat/close.png"},
                                              {"btnwinCheck", ":/images/roomchat/wincheck.png"},
                                              {"btnmoreIn", ":/images/roomchat/morein.png"},
                                              {"btnhistoryNum", ":/images/roomchat/historynum.png"},
                                              {"btnkillNum", ":/images/roomchat/killnum.png"},
                                              {"btnAddMeb", ":/images/roomchat/addmember.png"},
                                              {"btnTopRecvSet", ":/images/roomchat/roomset.png"},
                                              {"btnFont", ":/images/roomchat/font.png"},
                                              {"btnFace", ":/images/roomchat/face.png"},
                                              {"btnIamge", ":/images/roomchat/image.png"},
                                              {"btnScreenShot", ":/images/roomchat/screenshot.png"},
                                              {"btnMidSet", ":/images/roomchat/recvset.png"},
                                              {"btnMenu", ":/images/roomchat/sendmenu.png"},
                                              {"btSearch", ":/images/roomchat/search.png"},
                                              {"labAnnouncement", ":/images/roomchat/announcement.png"}};
        // Opened as the master, because btnAddMeb is hidden for an ordinary member and would then
        // be missing from the count.
        auto w = Open(Room(0));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        int checked = 0;
        for (QPushButton *button : w->findChildren<QPushButton *>()) {
            if (!button->isVisible() || !button->text().isEmpty())
                continue;
            const QString name = button->objectName();
            QVERIFY2(pictures.contains(name),
                     qPrintable(name + QStringLiteral(" has neither text nor picture")));
            const double share = ShareOfPicture(button, pictures.value(name));
            QVERIFY2(share > 0.9,
                     qPrintable(QStringLiteral("%1 shows %2 of its picture").arg(name).arg(share)));
            ++checked;
        }
        // One less than the map, since labAnnouncement is a label and is checked separately: 18
        // entries, 17 buttons. This also catches a listed button that has been hidden or removed,
        // which the loop would simply pass over.
        QCOMPARE(checked, pictures.size() - 1);
        QLabel *mark = w->findChild<QLabel *>(QStringLiteral("labAnnouncement"));
        QVERIFY(ShareOfPicture(mark, pictures.value(QStringLiteral("labAnnouncement"))) > 0.9);
        auto *head = w->findChild<HeadPicLabel *>();
        QVERIFY(head && !head->HeadPic().isNull());
        const QImage headShown = head->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < headShown.height(); ++y)
            for (int x = 0; x < headShown.width(); ++x)
                colours.insert(headShown.pixel(x, y));
        // A blank head with a plain border would have two colours at most, so more than two shows
        // that a picture was really drawn.
        QVERIFY2(colours.size() > 2, "the head picture is blank");
    }

    void maximiseAndRestore()
    {
        // The second rectangle is the usable area, 40 pixels shorter than the screen. The
        // maximised window has to fill that area and leave the strip at the bottom free.
        TestScreens screens({TestScreens::Screen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040))});
        auto w = Open(Room());
        w->setGeometry(100, 120, 700, 560);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Taken after the window is exposed, so the comparison uses the geometry it really got.
        const QRect before = w->geometry();
        QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
        QTRY_COMPARE(w->geometry(), QRect(0, 0, 1920, 1040));
        QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
        QTRY_COMPARE(w->geometry(), before);
        // Below the title band a double click changes nothing.
        QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
        QVERIFY(!w->IsMaximizedByButton());
        // The history panel opened while maximised widens the restored window.
        w->showDialogMax();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnChatHistory")), Qt::LeftButton);
        QVERIFY(w->HistoryPanel()->IsAnyPageShown());
        // showDialogMax() works as a switch: the first call maximised, this one restores. The
        // panel opened in between adds 164 to the stored width, while the top left corner stays
        // where it was.
        w->showDialogMax();
        QTRY_COMPARE(w->geometry().width(), before.width() + 164);
        QCOMPARE(w->geometry().topLeft(), before.topLeft());
    }

    void dragRestoresUnderCursor()
    {
        TestScreens screens({TestScreens::Screen(QRect(0, 0, 1920, 1080))});
        auto w = Open(Room());
        w->setGeometry(100, 120, 700, 560);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->showDialogMax();
        QTest::mousePress(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 60));
        // Built by hand so that the left button is reported as held and the position is exact; the
        // window needs both to treat the move as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(950, 80), QPointF(950, 80), QPointF(950, 80),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &move);
        QVERIFY(!w->IsMaximizedByButton());
        QCOMPARE(w->geometry().size(), QSize(700, 560));
        // The restored window is placed under the cursor at (950, 80): half its width of 700 to
        // the left of it, so left is 600, and 40 pixels above it, so top is 40.
        QCOMPARE(w->geometry().top(), 40);
        QCOMPARE(w->geometry().left(), 950 - 350);
        QTest::mouseRelease(w.get(), Qt::LeftButton);
    }

    void keepOnTop()
    {
        // Set before the window is opened, because the window takes its starting state from the
        // configuration.
        m_fx.Config().SetIsWindowFront(true);
        auto w = Open(Room());
        QVERIFY(w->IsKeptOnTop());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // The text names what the action will do next, not the present state: "cancel" while the
        // window is on top, "keep" once it isn't.
        QCOMPARE(w->KeepOnTopAction()->text(), QStringLiteral("取消窗口最前端"));
        w->KeepOnTopAction()->trigger();
        QVERIFY(!w->IsKeptOnTop());
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(w->KeepOnTopAction()->text(), QStringLiteral("保持窗口最前端"));
        // A second configuration object reads the file again, which proves that the setting was
        // written out and not merely changed in memory. The user id has to be set first, as the
        // path is made for that user.
        LoginUserConfig reread;
        reread.GetUserBascInfo()->SetZqId(QString::fromLatin1(MailboxBytes::kOwnId));
        QVERIFY(reread.MakeIniPath());
        reread.ReadConfig();
        QVERIFY(!reread.GetIsWindowFront());
        QVERIFY(!m_fx.Config().GetIsWindowFront());
    }

    void closeOnce_data()
    {
        QTest::addColumn<bool>("hotKey");
        QTest::newRow("btnClose") << false;
        QTest::newRow("hot key") << true;
    }

    void closeOnce()
    {
        QFETCH(bool, hotKey);
        auto w = Open(Room());
        w->show();
        QSignalSpy closed(w.get(), &RoomChatDialog::dialogClose);
        if (hotKey) {
            // The configuration holds modifiers in another form than Qt's, so Alt is converted for
            // the setting while the key press below uses the Qt value.
            m_fx.Config().SetHotKeyPair(Qt::Key_W, MyGlobalShortCut::ToWinModifiers(int(Qt::AltModifier)));
            QTest::keyClick(w.get(), Qt::Key_W, Qt::AltModifier);
        } else {
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        }
        // Closes the window twice more by other ways. The signal must still have come once, since
        // its receiver would otherwise handle the same room's closing again.
        w->onbtnCloseClicked();
        w->close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toString(), QString::number(kRoom));
        // A timer still running would keep polling the mailbox for a window that has been closed.
        QVERIFY(!w->PollTimer().isActive());
        QVERIFY(!w->isVisible());
    }

    void sendKeys_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sends");
        // Pattern 0 sends with Enter and pattern 1 with Ctrl+Enter. Each is tried with both keys,
        // so the combination that must not send is covered as well.
        QTest::newRow("Enter by Enter") << 0 << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Enter by Enter") << 0 << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+Enter by Ctrl+Enter") << 1 << int(Qt::ControlModifier) << true;
        QTest::newRow("Enter by Ctrl+Enter") << 1 << int(Qt::NoModifier) << false;
    }

    void sendKeys()
    {
        QFETCH(int, pattern);
        QFETCH(int, modifiers);
        QFETCH(bool, sends);
        m_fx.Config().SetSendMsgPattern(pattern);
        auto w = Open(Room());
        w->show();
        QTest::keyClick(w->Input(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->seen.contains(QStringLiteral("send")), sends);
    }

    void managerOffline()
    {
        m_fx.User().SetStatus(MainWindow::StateOffline);
        auto w = Open(Room());
        // The notice runs its own loop inside RoomMemManager(), so the helper has to close it from
        // within for the call to return.
        QVERIFY(
            RunHandlerExec<NewNoticeDlg>([&] { w->RoomMemManager(); }, [](NewNoticeDlg *d) { d->close(); }));
        QVERIFY(m_fx.BodiesOf(119).isEmpty() && m_fx.BodiesOf(124).isEmpty() && m_fx.BodiesOf(40).isEmpty());
        QVERIFY(!w->MemberManager());
    }

    void managerOnline()
    {
        auto w = Open(Room(0, QStringLiteral("周五开奖")));
        w->RoomMemManager();
        const QList<quint32> ids = m_fx.SentIds();
        const int i119 = ids.indexOf(119), i124 = ids.indexOf(124), i40 = ids.indexOf(40);
        // indexOf gives -1 for a missing id, so this chain proves that all three requests were
        // sent and that they went out in the order 119, 124, 40.
        QVERIFY(i119 >= 0 && i124 > i119 && i40 > i124);
        QVERIFY(m_fx.BodiesOf(119).first().contains(QByteArray("10001")));
        RoomMemManage *manager = w->MemberManager();
        QVERIFY(manager);
        QCOMPARE(manager->Param().roomId, kRoom);
        QCOMPARE(manager->Param().page, 1);
        QCOMPARE(manager->Param().role, 0);
        QCOMPARE(manager->Param().roomName, QStringLiteral("彩票交流群"));
        QCOMPARE(manager->Introduction(), QStringLiteral("周五开奖"));
        // The role is set last, after the other data has been handed to the manager.
        QCOMPARE(manager->Calls().last(), QStringLiteral("SetUserRole 0,0"));
        // While a manager is open, a second request to open one keeps the same object and sends no
        // further request 40.
        w->OpenRoomMemManage(0, 0);
        QCOMPARE(w->MemberManager(), manager);
        QCOMPARE(m_fx.BodiesOf(40).size(), 1);
        // close() makes the window forget its manager at once, but the object itself is deleted
        // later, from the event loop. The guarded pointer lets the test wait for that.
        QPointer<RoomMemManage> alive(manager);
        manager->close();
        QVERIFY(!w->MemberManager());
        QTRY_VERIFY(!alive);
        // Called once more with no manager left: the handler has to cope with having nothing to
        // close.
        w->OnCloseRoomUserManage();
    }
};

QTEST_MAIN(TestRoomChatDialog)
#include "tst_roomchatdialog.moc"
