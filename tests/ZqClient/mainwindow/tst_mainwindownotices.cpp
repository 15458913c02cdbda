// Notices of the main window's mailbox that concern one friend: file
// records (28, 29) answered to the file link against bytes built here field
// by field, shakes (48) with their history row and refile, transfers moved
// to the file server (common notice kinds 52, 53), the room-picture notice
// (4452), and the profile windows with their map.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "profile/userinformationdialog.h"

#include "WidgetKit/noticedialog.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using namespace MailboxBytes;
using LogScope = CapturedLog::Scope;

// Sent() treats this link apart: its records are compared whole and the message number is ignored.
// Records of other links are picked by message number and compared by their declared part.
constexpr unsigned kFileLink = 4;
constexpr unsigned kCmdLink = 2;
// The three ids differ by what the fixture knows of them: the friend enters the list through
// AddFriends(), the blocked one is put in the shield table by init(), and the stranger is in
// neither.
const QByteArray kFriend = "20002";
const QByteArray kStranger = "20009";
const QByteArray kBlocked = "20007";
// Twelve characters: a full id field, directly followed by the next one.
const QByteArray kFullId = "100000000001";

// Values for one file record, shared by the notice that goes in and the answer expected back. A
// test changes a single field, such as the peer, and both byte arrays follow when the same object
// is passed to FileNotice() and FileAnswer().
struct FileNoticeFields
{
    // All 12 bytes are used, so no zero ends the text. A reader that ran on to the next zero would
    // get "10000000000120002", this id joined to the peer's.
    QByteArray first = kFullId;
    QByteArray peer = kFriend;
    QString name = QStringLiteral("报表.xls");
    QByteArray time = "2024-05-01 10:00:00";
    // Needs more than 32 bits: the low half is 0x400 and the high half 1. A reader that dropped
    // the high half would put 0x400 in the answer and fail the comparison.
    quint64 size = 0x100000400ull;
    // The low half is 0x100 and the high half 2. The answer is expected to carry just 0x100,
    // unlike the size, which comes back in full.
    quint64 done = 0x200000100ull;
    quint32 packs = 77;
    QByteArray extra = "extra-text-16byt"; // full 16 bytes, no terminator
    quint16 number = 0xBEEF;
};

// Body of 28 and 29 (595 bytes): ids 0 and 12, name 24, path 280, time 536,
// size 556, done 564, operation 572, packs 573, extra 577, number 593.
QByteArray FileNotice(quint8 operation, const FileNoticeFields &f = FileNoticeFields())
{
    // Starting from zeros gives each short text its terminator and padding. The last field is two
    // bytes at 593, so 595 is the exact length, and one byte less already counts as a short body.
    QByteArray body(595, '\0');
    PutText(body, 0, f.first);
    PutText(body, 12, f.peer);
    PutText(body, 24, f.name.toUtf8());
    // The peer's path is filled in although FileAnswer() expects 256 zero bytes in its path field,
    // so a handler that copied it over would fail the comparison.
    PutText(body, 280, "/home/peer/报表.xls");
    PutText(body, 536, f.time);
    PutU32(body, 556, quint32(f.size));
    PutU32(body, 560, quint32(f.size >> 32));
    PutU32(body, 564, quint32(f.done));
    PutU32(body, 568, quint32(f.done >> 32));
    // The operation takes one byte, so the 32-bit packs field after it starts at the odd offset
    // 573. The layout is packed, without alignment gaps.
    body[572] = char(operation);
    PutU32(body, 573, f.packs);
    PutText(body, 577, f.extra);
    PutU16(body, 593, f.number);
    return body;
}

// The 634-byte request the file link reads: operation, then the transfer
// record (kind, own id, peer id, name, path, time, MD5, packs, size, done,
// state, extra, number, file kind).
QByteArray FileAnswer(quint32 operation, const QByteArray &id, const FileNoticeFields &f = FileNoticeFields())
{
    // The widths add up to 634: 4 + 1 + 12 + 12 + 256 + 256 up to the path, 20 + 33 + 4 + 8 + 8 up
    // to the done count, then 1 + 16 + 2 + 1. Changing one width shifts everything behind it.
    LeWriter w;
    // Kind and own id stay zero. The id given by the caller lands in the peer field: for notice 28
    // it is the id at offset 0, for 29 the one at offset 12.
    w.u32(operation).u8(0).zeros(12).text(QString::fromLatin1(id), 12).text(f.name, 256).zeros(256);
    w.text(QString::fromLatin1(f.time), 20).zeros(33).u32(f.packs).u64(f.size);
    // Only the low half of the done count travels (the answer takes three 32-bit numbers).
    w.u64(quint32(f.done)).u8(5).bytes(f.extra).u16(f.number).u8(0);
    return w.data();
}

// Shake (48): receiver 0, sender 12, time 24, flag 44.
QByteArray Shake(const QByteArray &from)
{
    // The flag at 44 is left at 0. The tests rely on that to see whether the window set it to 1
    // before refiling the message.
    QByteArray body(48, '\0');
    PutText(body, 0, kOwnId);
    PutText(body, 12, from);
    PutText(body, 24, "2024-05-01 10:00:00");
    return Buffer(48, body);
}

// Common notice (21): sender at 0, kind at 44.
QByteArray CommonNotice(quint32 kind, const QByteArray &from)
{
    // Here the sender comes first and the receiver second, the reverse of the shake body. Swapping
    // them would make the window look up its own user as the friend.
    QByteArray body(1071, '\0');
    PutText(body, 0, from);
    PutText(body, 12, kOwnId);
    PutU32(body, 44, kind);
    return Buffer(21, body);
}

// Opens the notice handlers to the tests, which call them directly with built bytes instead of
// going through the mailbox. The inherited constructors let the fixture build this class in place
// of MainWindow.
class NoticeWindow : public MainWindow
{
public:
    using MainWindow::HandleCommonNotify;
    using MainWindow::HandleShakeMessage;
    using MainWindow::HanleFileRecvMsg;
    using MainWindow::HanleFileSendMsg;
    using MainWindow::MainWindow;
    using MainWindow::RequestRoomPicture;

    // One entry for each call of StartFriendFlash(), repeats included, so comparing it with a
    // one-entry list also proves that a second notice did not flash again.
    QStringList flashed;

protected:
    // Replaces the base behaviour without calling it, so nothing really flashes during a test and
    // the id is only noted.
    void StartFriendFlash(const QString &accountId) override { flashed << accountId; }
};

} // namespace

// Each test builds a window, feeds it one or more notices and then looks at the traces: records
// sent, prompts waiting, messages refiled, history rows and flashes. Qt Test runs init() and
// cleanup() around each test function and each data row, so no trace carries over from one to the
// next.
class TestMainWindowNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileRecv_answers_data();
    void fileRecv_answers();
    void fileRecv_offerWaitsOnceEvenWithItsWindowOpen();
    void fileRecv_openWindowOrBlockedPeerGetsNoAnswer();
    void fileSend_answers_data();
    void fileSend_answers();
    void fileSend_unknownOperationAndOpenWindow();
    void fileNotices_shortBodyDropped();
    void shake_refusedBySetting();
    void shake_fromFriendEscapedRowPromptAndFlag();
    void shake_strangerAndOpenWindow();
    void movedTransfer_data();
    void movedTransfer();
    void roomPicture_asksTheFileLink();
    void profile_offlineOpensNothing();
    void profile_oneWindowPerKeyDeletedOnce();
    void profile_ownAndBrimleProfilesAsk11();

private:
    std::unique_ptr<NoticeWindow> MakeWindow();
    void AddFriends(MainWindow &window);
    QList<QByteArray> Sent(unsigned link, quint32 msgId = 0) const;
    QList<QByteArray> Refiled(const QByteArray &sender) const;
    QList<QStringList> HistoryRows();

    MainWindowFixture m_fx;
};

// The order matters: SetUp() comes before the user and configuration are touched, and the database
// is opened before a row is saved in it. Shakes are switched on here, so a test that wants them
// refused has to switch them off.
void TestMainWindowNotices::init()
{
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    m_fx.Config().SetIsShake(true);
    m_fx.OpenDatabase();
    m_fx.Db().SaveShieldPerson(QStringLiteral("坏人"), QString::fromLatin1(kBlocked), QStringLiteral("坏人"),
                               1, 0);
}

void TestMainWindowNotices::cleanup()
{
    m_fx.TearDown();
}

std::unique_ptr<NoticeWindow> TestMainWindowNotices::MakeWindow()
{
    return m_fx.MakeWindow<NoticeWindow>();
}

void TestMainWindowNotices::AddFriends(MainWindow &window)
{
    // The nickname holds markup on purpose of the checks: a history row must show it escaped as
    // "&lt;b&gt;x", while the profile window must return it unchanged.
    MainWindowFixture::AddFriends(window, {{QString::fromLatin1(kFriend), QStringLiteral("<b>x"), 4}});
}

// Returns the records in the order they were sent. For the file link the default message number is
// enough, since it is not looked at there.
QList<QByteArray> TestMainWindowNotices::Sent(unsigned link, quint32 msgId) const
{
    // The file link's records have no head: they are read whole.
    QList<QByteArray> out;
    for (const MainWindowFixture::Sent &sent : m_fx.sent) {
        if (sent.link != link)
            continue;
        if (link == kFileLink)
            out << sent.whole;
        else if (sent.msgId == msgId)
            out << sent.declared;
    }
    return out;
}

// Takes the waiting messages out rather than peeking at them. After a call the list for that
// sender is empty, so a later call shows only what was refiled in between.
QList<QByteArray> TestMainWindowNotices::Refiled(const QByteArray &sender) const
{
    QList<QByteArray> out;
    m_fx.Scheduler().TakeWindowMsgs(6, QString::fromLatin1(sender), out);
    return out;
}

QList<QStringList> TestMainWindowNotices::HistoryRows()
{
    // The tests address these columns by position: 0 to 2 are source, destination and time, 3 is
    // the content, and 4 to 6 are the three numbers.
    return m_fx.DbRows(QStringLiteral("SELECT srczqid, destzqid, time, content, imsgver, itype, istate "
                                      "FROM ChatHistory;"));
}

// ---- 28 -------------------------------------------------------------------------------

void TestMainWindowNotices::fileRecv_answers_data()
{
    // The answer column also tells whether the operation closes the transfer: 6, 9 and 11 do and
    // expect 7, 10 and 11, while the last row expects 0 and must leave the prompt alone.
    QTest::addColumn<quint8>("operation");
    QTest::addColumn<quint32>("answer");
    QTest::newRow("6 refused") << quint8(6) << 7u;
    QTest::newRow("9 cancelled") << quint8(9) << 10u;
    QTest::newRow("11 ended") << quint8(11) << 11u;
    QTest::newRow("4 other") << quint8(4) << 0u;
}

void TestMainWindowNotices::fileRecv_answers()
{
    QFETCH(quint8, operation);
    QFETCH(quint32, answer);
    auto window = MakeWindow();
    // The prompt is put there beforehand, so the check at the end can tell a removed prompt from
    // one that was not there at all.
    window->AppendPendingPrompt(QString::fromLatin1(kFriend));
    QVERIFY(window->HanleFileRecvMsg(FileNotice(operation)));
    // The answer names the id at offset 0, not the peer at 12. The prompt list, in contrast, is
    // keyed by the peer.
    QCOMPARE(Sent(kFileLink), QList<QByteArray>{FileAnswer(answer, kFullId)});
    // The closing kinds take the peer off the prompt list; other kinds leave it.
    QCOMPARE(window->PendingPrompts().contains(QString::fromLatin1(kFriend)), answer == 0);
}

// Operation 1 is the offer. It queues a prompt and returns true even though a chat window is
// registered, where the closing operation 6 would return false. A repeated offer adds neither a
// second prompt nor a second flash, and nothing is sent yet.
void TestMainWindowNotices::fileRecv_offerWaitsOnceEvenWithItsWindowOpen()
{
    auto window = MakeWindow();
    AddFriends(*window);
    window->RegisterChatDlg(QString::fromLatin1(kFriend), new ChatDialog(nullptr, window.get(), 0));
    QVERIFY(window->HanleFileRecvMsg(FileNotice(1)));
    QVERIFY(window->HanleFileRecvMsg(FileNotice(1)));
    QCOMPARE(window->PendingPrompts(), QStringList{QString::fromLatin1(kFriend)});
    QCOMPARE(window->flashed, QStringList{QString::fromLatin1(kFriend)});
    QVERIFY(Sent(kFileLink).isEmpty());
    // Registering a null window clears the friend's entry. The window then treats the friend as
    // having no chat open, as movedTransfer() shows.
    window->RegisterChatDlg(QString::fromLatin1(kFriend), nullptr);
}

void TestMainWindowNotices::fileRecv_openWindowOrBlockedPeerGetsNoAnswer()
{
    auto window = MakeWindow();
    AddFriends(*window);
    window->RegisterChatDlg(QString::fromLatin1(kFriend), new ChatDialog(nullptr, window.get(), 0));
    window->AppendPendingPrompt(QString::fromLatin1(kFriend));
    // Without a registered chat window the same operation returns true and sends answer 7. Here
    // the result is false and the file link stays silent.
    QVERIFY(!window->HanleFileRecvMsg(FileNotice(6)));
    // The chat window answers; the prompt goes all the same.
    QVERIFY(!window->PendingPrompts().contains(QString::fromLatin1(kFriend)));
    window->RegisterChatDlg(QString::fromLatin1(kFriend), nullptr);

    FileNoticeFields blocked;
    // Only the peer at offset 12 changes; the id at offset 0 stays the default. The refusal
    // therefore has to come from the peer, and it covers both the closing operation and the offer.
    blocked.peer = kBlocked;
    QVERIFY(!window->HanleFileRecvMsg(FileNotice(6, blocked)));
    QVERIFY(!window->HanleFileRecvMsg(FileNotice(1, blocked)));
    QVERIFY(!window->PendingPrompts().contains(QString::fromLatin1(kBlocked)));
    QVERIFY(Sent(kFileLink).isEmpty());
}

// ---- 29 -------------------------------------------------------------------------------

void TestMainWindowNotices::fileSend_answers_data()
{
    // Operations 3 and 7 share answer 6. The number sent back generally differs from the one
    // received; 11 is the one that maps to itself.
    QTest::addColumn<quint8>("operation");
    QTest::addColumn<quint32>("answer");
    QTest::newRow("2") << quint8(2) << 4u;
    QTest::newRow("3") << quint8(3) << 6u;
    QTest::newRow("7") << quint8(7) << 6u;
    QTest::newRow("10") << quint8(10) << 9u;
    QTest::newRow("11") << quint8(11) << 11u;
}

void TestMainWindowNotices::fileSend_answers()
{
    QFETCH(quint8, operation);
    QFETCH(quint32, answer);
    auto window = MakeWindow();
    // The id at 12 is passed on: the peer's, also when it fills its field.
    FileNoticeFields f;
    // Twelve characters fill bytes 12 to 23, and the name starts at 24 with no zero between. The
    // answer must hold exactly these twelve and nothing of the name.
    f.peer = "200000000002";
    QVERIFY(window->HanleFileSendMsg(FileNotice(operation, f)));
    QCOMPARE(Sent(kFileLink), QList<QByteArray>{FileAnswer(answer, f.peer, f)});
}

void TestMainWindowNotices::fileSend_unknownOperationAndOpenWindow()
{
    auto window = MakeWindow();
    {
        // The inner block ends the log capture before the second half, so the error text is looked
        // for only in what operation 5 wrote.
        LogScope log;
        QVERIFY(!window->HanleFileSendMsg(FileNotice(5)));
        QVERIFY(log.Contains(QStringLiteral("file transfer type is Error!!")));
    }
    window->RegisterChatDlg(QString::fromLatin1(kFriend), new ChatDialog(nullptr, window.get(), 0));
    // Operation 2 is answered with 4 when no chat is open. With the window registered the handler
    // returns false and leaves the answer to it.
    QVERIFY(!window->HanleFileSendMsg(FileNotice(2)));
    window->RegisterChatDlg(QString::fromLatin1(kFriend), nullptr);
    QVERIFY(Sent(kFileLink).isEmpty());
}

void TestMainWindowNotices::fileNotices_shortBodyDropped()
{
    auto window = MakeWindow();
    LogScope log;
    // One byte short: only the last number is cut, yet the whole notice is refused. The next two
    // bodies end inside the name and before the first field, so the length must be checked before
    // anything is read.
    QVERIFY(!window->HanleFileRecvMsg(FileNotice(6).left(594)));
    QVERIFY(!window->HanleFileSendMsg(FileNotice(2).left(100)));
    QVERIFY(!window->HanleFileRecvMsg(QByteArray()));
    QVERIFY(log.Contains(QStringLiteral("dropped")));
    QVERIFY(Sent(kFileLink).isEmpty());
    QVERIFY(window->PendingPrompts().isEmpty());
}

// ---- 48 -------------------------------------------------------------------------------

void TestMainWindowNotices::shake_refusedBySetting()
{
    auto window = MakeWindow();
    AddFriends(*window);
    // The setting changes after the window was built and still takes effect on the next shake.
    // Refusal leaves no trace besides the log line: no prompt, no refiled message and no history
    // row.
    m_fx.Config().SetIsShake(false);
    LogScope log;
    window->HandleShakeMessage(Shake(kFriend));
    QVERIFY(log.Contains(QStringLiteral("reject shake message.")));
    QVERIFY(window->PendingPrompts().isEmpty());
    QVERIFY(Refiled(kFriend).isEmpty());
    QVERIFY(HistoryRows().isEmpty());
}

void TestMainWindowNotices::shake_fromFriendEscapedRowPromptAndFlag()
{
    auto window = MakeWindow();
    AddFriends(*window);
    // The blocked shake goes first. The later checks for exactly one row, one prompt and one flash
    // thus also prove that it added none of them.
    window->HandleShakeMessage(Shake(kBlocked));
    QVERIFY(Refiled(kBlocked).isEmpty());

    window->HandleShakeMessage(Shake(kFriend));
    const QList<QStringList> rows = HistoryRows();
    QCOMPARE(rows.size(), 1);
    // The time is the one inside the notice, not the moment of handling, so the row can be
    // compared exactly.
    QCOMPARE(rows.first().mid(0, 3), (QStringList{QString::fromLatin1(kFriend), QString::fromLatin1(kOwnId),
                                                  QStringLiteral("2024-05-01 10:00:00")}));
    // The content is checked at both ends only. The run of 45 blanks belongs to the stored style
    // text, so shortening it would change what is written to the history.
    const QString content = rows.first().at(3);
    QVERIFY(content.startsWith(QStringLiteral("<body style=\"font-family:'微软雅黑'; font-size:9pt;") +
                               QString(45, QLatin1Char(' ')) + QStringLiteral("font-weight:400;")));
    QVERIFY(
        content.endsWith(QStringLiteral("<p><span style=\"color:#0dafef;\">&lt;b&gt;x给您发了个抖动！</span>"
                                        "</p></body>")));
    QCOMPARE(rows.first().mid(4), (QStringList{"0", "0", "0"}));
    QCOMPARE(window->PendingPrompts(), QStringList{QString::fromLatin1(kFriend)});
    QCOMPARE(window->flashed, QStringList{QString::fromLatin1(kFriend)});
    const QList<QByteArray> refiled = Refiled(kFriend);
    QCOMPARE(refiled.size(), 1);
    // The refiled message is whole, so the 28-byte head comes before the body and the flag sits at
    // 28 + 44 = 72. It arrived as 0 and is 1 after the row was written with no chat open.
    QCOMPARE(GetU32(refiled.first(), 28 + 44), 1u);
    // Sets the flag by hand in a fresh copy and compares everything, which proves that no other
    // byte of the message was altered.
    QByteArray expected = Shake(kFriend);
    PutU32(expected, 28 + 44, 1);
    QCOMPARE(refiled.first(), expected);
}

void TestMainWindowNotices::shake_strangerAndOpenWindow()
{
    auto window = MakeWindow();
    AddFriends(*window);
    // A sender outside the friend list still gets a prompt and a refiled message, but no history
    // row.
    window->HandleShakeMessage(Shake(kStranger));
    QCOMPARE(window->PendingPrompts(), QStringList{QString::fromLatin1(kStranger)});
    QCOMPARE(Refiled(kStranger).size(), 1);
    QVERIFY(HistoryRows().isEmpty());

    window->RegisterChatDlg(QString::fromLatin1(kFriend), new ChatDialog(nullptr, window.get(), 0));
    window->HandleShakeMessage(Shake(kFriend));
    QCOMPARE(HistoryRows().size(), 1);
    // The stranger's prompt from above is still waiting, so the check asks for the friend's id
    // instead of an empty list.
    QVERIFY(!window->PendingPrompts().contains(QString::fromLatin1(kFriend)));
    // With the chat open the message is refiled byte for byte, its flag still 0, although the
    // history row was written just the same.
    QCOMPARE(Refiled(kFriend), QList<QByteArray>{Shake(kFriend)});
    window->RegisterChatDlg(QString::fromLatin1(kFriend), nullptr);
}

// ---- 21 kinds 52 and 53 --------------------------------------------------------------

void TestMainWindowNotices::movedTransfer_data()
{
    QTest::addColumn<quint32>("kind");
    QTest::newRow("52") << 52u;
    QTest::newRow("53") << 53u;
}

void TestMainWindowNotices::movedTransfer()
{
    QFETCH(quint32, kind);
    auto window = MakeWindow();
    AddFriends(*window);
    // Runs the three cases in turn on one window: blocked sender, chat open, chat closed. The
    // single flash expected at the end belongs to the last, so the first two flashed nothing.
    window->HandleCommonNotify(CommonNotice(kind, kBlocked));
    QVERIFY(Refiled(kBlocked).isEmpty());
    QVERIFY(window->PendingPrompts().isEmpty());

    window->RegisterChatDlg(QString::fromLatin1(kFriend), new ChatDialog(nullptr, window.get(), 0));
    window->HandleCommonNotify(CommonNotice(kind, kFriend));
    // This read also empties the refiled list. Without it the count after the next notice would be
    // two.
    QCOMPARE(Refiled(kFriend), QList<QByteArray>{CommonNotice(kind, kFriend)});
    QVERIFY(window->PendingPrompts().isEmpty());
    window->RegisterChatDlg(QString::fromLatin1(kFriend), nullptr);

    window->HandleCommonNotify(CommonNotice(kind, kFriend));
    QCOMPARE(Refiled(kFriend), QList<QByteArray>{CommonNotice(kind, kFriend)});
    QCOMPARE(window->PendingPrompts(), QStringList{QString::fromLatin1(kFriend)});
    QCOMPARE(window->flashed, QStringList{QString::fromLatin1(kFriend)});
}

// ---- 4452 -----------------------------------------------------------------------------

void TestMainWindowNotices::roomPicture_asksTheFileLink()
{
    auto window = MakeWindow();
    // 9 + 240 = 249 characters: long, but still inside the 256-byte field with zeros behind it.
    const QString path = QStringLiteral("/srv/pic/") + QString(240, QLatin1Char('p'));
    // Room id 0, uploader 4, 20 zero bytes, path 36 (256), MD5 292 (32) and a zero.
    LeWriter notice;
    // Offsets follow from the widths: 4 + 12 + 20 = 36 for the path, 36 + 256 = 292 for the MD5,
    // and 325 bytes in all with the closing zero.
    notice.u32(8001).text(QStringLiteral("20002"), 12).zeros(20).text(path, 256);
    notice.text(QStringLiteral("0123456789abcdef0123456789abcdef"), 32).u8(0);
    window->RequestRoomPicture(notice.data());
    LeWriter answer;
    // The fields of the transfer record are reused: the room number 8001 travels as text in the
    // peer field, the server path in the name field and the uploader's id in the path field.
    answer.u32(51).u8(0).zeros(12).text(QStringLiteral("8001"), 12).text(path, 256);
    answer.text(QStringLiteral("20002"), 256)
        .zeros(20)
        .text(QStringLiteral("0123456789abcdef0123456789abcdef"), 33);
    answer.u32(0).u64(0).u64(0).u8(5).zeros(16).u16(0).u8(0);
    QCOMPARE(Sent(kFileLink), QList<QByteArray>{answer.data()});

    LogScope log;
    // 300 bytes end 8 characters into the MD5. The notice is refused as a whole and the number of
    // sent records stays at one.
    window->RequestRoomPicture(notice.data().left(300));
    QVERIFY(log.Contains(QStringLiteral("dropped")));
    QCOMPARE(Sent(kFileLink).size(), 1);
}

// ---- Profile windows -----------------------------------------------------------------

void TestMainWindowNotices::profile_offlineOpensNothing()
{
    auto window = MakeWindow();
    m_fx.User().SetStatus(MainWindow::StateOffline);
    UserBascInfo user;
    user.SetZqId(QString::fromLatin1(kFriend));
    // Offline, the first call gives the notice and opens nothing. The second, without a user, adds
    // no further notice.
    window->OpenUserInfoDlg(&user, 1, 0, nullptr);
    window->OpenUserInfoDlg(nullptr, 1, 0, nullptr);
    QCOMPARE(m_fx.notices, QStringList{QStringLiteral("请上线后再进行查看资料！")});
    QVERIFY(!window->HasUserInfoDlg(QString::fromLatin1(kFriend)));
}

void TestMainWindowNotices::profile_oneWindowPerKeyDeletedOnce()
{
    auto window = MakeWindow();
    UserBascInfo user;
    user.SetZqId(QString::fromLatin1(kFriend));
    user.SetNickName(QStringLiteral("小红"));
    user.SetHeadPic(4);
    window->OpenUserInfoDlg(&user, 1, 0, nullptr);
    // A QPointer turns null when its dialog is destroyed, so the test can tell "forgotten by the
    // window" from "deleted".
    QPointer<UserInformationDialog> first = window->GetUserInfoDlg(QString::fromLatin1(kFriend));
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->User().GetShowName(), QStringLiteral("小红"));
    QCOMPARE(first->Info().headPic, QStringLiteral("4"));
    QCOMPARE(first->windowModality(), Qt::WindowModal);
    // Minimised first, so that opening the same key again has something to undo: the same dialog
    // must come back restored, not a second one.
    first->showMinimized();
    window->OpenUserInfoDlg(&user, 1, 0, nullptr);
    QCOMPARE(window->GetUserInfoDlg(QString::fromLatin1(kFriend)), first.data());
    QVERIFY(!first->isMinimized());

    // A room card has its own key (id and room), so its own window.
    window->OpenUserInfoDlg(&user, 3, 8001, nullptr);
    QPointer<UserInformationDialog> card = window->GetUserInfoDlg(QStringLiteral("200028001"));
    QVERIFY(card);
    QVERIFY(card != first);
    QCOMPARE(card->Info().type, 3);

    // Closed from its own button: forgotten at once, deleted after the signal, once.
    first->findChild<QPushButton *>(QStringLiteral("pushButtonClose_2"))->click();
    QVERIFY(!window->HasUserInfoDlg(QString::fromLatin1(kFriend)));
    QVERIFY(first);
    // A second close arrives while the dialog still waits for its deletion. It must not schedule
    // or perform another one.
    emit first->UserInfoDlgClose(QString::fromLatin1(kFriend));
    // No event loop runs between these lines, so pending deleteLater() calls have to be carried
    // out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(window->HasUserInfoDlg(QStringLiteral("200028001")));

    // A card whose room window goes takes its entry along.
    auto *room = new QWidget;
    // The key is "20002" followed by "8002". Deleting the room widget must drop the entry at once,
    // before any event is processed; a kept entry would point to a destroyed dialog.
    window->OpenUserInfoDlg(&user, 3, 8002, room);
    QVERIFY(window->HasUserInfoDlg(QStringLiteral("200028002")));
    delete room;
    QVERIFY(!window->HasUserInfoDlg(QStringLiteral("200028002")));
}

void TestMainWindowNotices::profile_ownAndBrimleProfilesAsk11()
{
    auto window = MakeWindow();
    AddFriends(*window);
    window->findChild<QPushButton *>(QStringLiteral("btUserIcon"))->click();
    LeWriter own;
    // The request has two 12-byte ids, the asking user and the user asked about. For the own
    // profile both are the same.
    own.text(QString::fromLatin1(kOwnId), 12).text(QString::fromLatin1(kOwnId), 12);
    QCOMPARE(Sent(kCmdLink, 11), QList<QByteArray>{own.data()});
    UserInformationDialog *ownWindow = window->GetUserInfoDlg(QString::fromLatin1(kOwnId));
    QVERIFY(ownWindow);
    QCOMPARE(ownWindow->Info().type, 0);
    QCOMPARE(ownWindow->User().GetRemark(), QStringLiteral("小明"));

    // Without clearing, the request for the own profile would still be counted and the next
    // comparison would find two records.
    m_fx.sent.clear();
    // The first argument, 8001, does not show up in the request, which holds just the two ids. The
    // dialog takes its name from the friend list, as the call passes ids only.
    window->ShowBrimleFriendInfo(QStringLiteral("8001"), QString::fromLatin1(kOwnId),
                                 QString::fromLatin1(kFriend));
    LeWriter brimle;
    brimle.text(QString::fromLatin1(kOwnId), 12).text(QString::fromLatin1(kFriend), 12);
    QCOMPARE(Sent(kCmdLink, 11), QList<QByteArray>{brimle.data()});
    UserInformationDialog *friendWindow = window->GetUserInfoDlg(QString::fromLatin1(kFriend));
    QVERIFY(friendWindow);
    QCOMPARE(friendWindow->Info().type, 1);
    QCOMPARE(friendWindow->User().GetShowName(), QStringLiteral("<b>x"));
}

QTEST_MAIN(TestMainWindowNotices)
#include "tst_mainwindownotices.moc"
