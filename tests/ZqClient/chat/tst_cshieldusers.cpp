// The blocked-contacts dialog: reply 4137 from its mailbox, the settings
// window's map, and unblocking.

#include "chatwindowfixture.h"

#include "capturedlog.h"
#include "chat/cshieldusers.h"

#include "core/mailboxkey.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

using namespace ChatFixture;

namespace {

// One contact record as Reply() puts it on the wire: 4 + 4 + 12 + 32 = 52 bytes. The id is a byte
// array so that a test can fill all 12 bytes and leave no room for a terminator.
struct Entry
{
    quint32 head;
    quint32 sex;
    QByteArray id;
    QString nick;
};

// Builds a 28-byte header and a body of 20 bytes plus 52 for each entry. The count is written as
// given and not taken from the entries, so a test can announce more records than it sends, or a
// negative number.
QByteArray Reply(quint32 id, quint32 result, qint32 count, const QList<Entry> &entries, int cut = 0)
{
    LeWriter body;
    body.text(QString::fromLatin1(kOwnId), 12).u32(result).i32(count);
    // Short ids are padded with zeros to 12 bytes and longer ones are cut, so the nick that
    // follows stays at a fixed offset.
    for (const Entry &e : entries)
        body.u32(e.head).u32(e.sex).bytes(e.id.leftJustified(12, '\0', true)).text(e.nick, 32);
    QByteArray bytes = body.data();
    // The cut comes before the length field is written, so the header agrees with the shortened
    // body and the dialog has to notice the missing bytes from the body itself.
    bytes.chop(cut);
    return LeWriter()
        .zeros(4)
        .u8(0xAA)
        .zeros(2)
        .u32(id)
        .u8(1)
        .zeros(12)
        .u32(quint32(bytes.size()))
        .bytes(bytes)
        .data();
}

// Reads the account from the item's data and not from a label, so the ids are checked apart from
// what the row widget displays.
QStringList Ids(CShieldUsers &dialog)
{
    QStringList ids;
    for (int i = 0; i < dialog.List()->count(); ++i)
        ids << dialog.List()->item(i)->data(CShieldUsers::kAccountRole).toString();
    return ids;
}

// A row without a widget, or a widget without that label, gives a null string. A comparison with
// the expected text then fails instead of crashing the test.
QString RowText(CShieldUsers &dialog, int row, const char *label)
{
    QWidget *widget = dialog.List()->itemWidget(dialog.List()->item(row));
    auto *l = widget ? widget->findChild<QLabel *>(QLatin1String(label)) : nullptr;
    return l ? l->text() : QString();
}

} // namespace

class TestCShieldUsers : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void reply_fillsRowsWithSexTextsAndWholeIds();
    void reply_emptyListEmptiesTheDialog();
    void reply_foreignMessageIsDroppedOnceAndTheListBehindIsShown();
    void windowTitle_followsTheTitleText();
    void reply_malformedOnesAreLogged_data();
    void reply_malformedOnesAreLogged();
    void unblock_mapAndReplyRowsAlikeAndTheLastDisablesTheButton();

private:
    // Puts the message into the mailbox under the window key and the own account. The tests then
    // call HandleRecvData() themselves, which makes the moment of reading exact.
    void Deliver(const QByteArray &message)
    {
        m_scheduler->DispatchRecvMsg(WINDOW_SHIELD_USERS, QString::fromLatin1(kOwnId), message);
    }
};

// The first id takes up its whole 12-byte field, so a reader that waits for a terminator would run
// on into the nick. The three sex values 0, 1 and 2 cover each of the texts.
void TestCShieldUsers::reply_fillsRowsWithSexTextsAndWholeIds()
{
    CShieldUsers dialog;
    QVERIFY(!dialog.UnblockButton()->isEnabled());
    Deliver(Reply(4137, 0, 3,
                  {{1, 0, "123456789012", QStringLiteral("阿一")},
                   {2, 1, "30003", QStringLiteral("阿二")},
                   {3, 2, "30004", QStringLiteral("阿三")}}));
    dialog.HandleRecvData();
    QCOMPARE(Ids(dialog), (QStringList{"123456789012", "30003", "30004"}));
    QCOMPARE(RowText(dialog, 0, "labZqNo"), QStringLiteral("123456789012"));
    QCOMPARE(RowText(dialog, 0, "UserSex"), QStringLiteral("男"));
    QCOMPARE(RowText(dialog, 1, "UserSex"), QStringLiteral("女"));
    QCOMPARE(RowText(dialog, 2, "UserSex"), QStringLiteral("保密"));
    // The button was disabled on the empty dialog. Filling the list selects row 0, which gives the
    // button something to act on.
    QVERIFY(dialog.UnblockButton()->isEnabled());
    QCOMPARE(dialog.List()->currentRow(), 0);
    // Once shown, the poll stops at the first empty look.
    dialog.HandleRecvData();
    QVERIFY(!dialog.PollTimer().isActive());
}

// The dialog first gets one row through the map, because an empty reply to an already empty list
// would prove nothing.
void TestCShieldUsers::reply_emptyListEmptiesTheDialog()
{
    CShieldUsers dialog;
    QMap<QString, _st_ScreenUser> map;
    _st_ScreenUser user;
    std::memcpy(user.ZqId, "40004", 5);
    map.insert(QStringLiteral("40004"), user);
    dialog.ShowShieldUsers(map, true);
    QCOMPARE(dialog.List()->count(), 1);
    Deliver(Reply(4137, 0, 0, {}));
    dialog.HandleRecvData();
    QCOMPARE(dialog.List()->count(), 0);
    QVERIFY(!dialog.UnblockButton()->isEnabled());
}

// The foreign 4999 lies in front of the 4137 in the same mailbox. One call must get past the first
// and still show the second, or an unknown message would block the list behind it.
void TestCShieldUsers::reply_foreignMessageIsDroppedOnceAndTheListBehindIsShown()
{
    CShieldUsers dialog;
    CapturedLog::Scope log;
    Deliver(Reply(4999, 0, 1, {{1, 0, "30003", QStringLiteral("x")}}));
    Deliver(Reply(4137, 0, 1, {{1, 0, "30004", QStringLiteral("y")}}));
    dialog.HandleRecvData();
    QCOMPARE(Ids(dialog), QStringList{QStringLiteral("30004")});
    // Later ticks do not meet the foreign message again.
    dialog.HandleRecvData();
    dialog.HandleRecvData();
    // Three looks at the mailbox leave one log line, so the foreign message was taken out and not
    // merely skipped.
    QCOMPARE(CapturedLog::Text().count(QStringLiteral("MsgType is Error, Error=")), 1);
    QCOMPARE(Ids(dialog), QStringList{QStringLiteral("30004")});
}

// The window title and the visible title label are separate texts, and SetTitleText() has to
// change both.
void TestCShieldUsers::windowTitle_followsTheTitleText()
{
    CShieldUsers dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("屏蔽联系人管理"));
    dialog.SetTitleText(QStringLiteral("屏蔽会话管理"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("屏蔽会话管理"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelTitle"))->text(),
             QStringLiteral("屏蔽会话管理"));
}

// Each row names a fragment of the log line expected and the number of rows that survive. Whole
// records in front of the damage are kept; a bad count or a failed result shows none.
void TestCShieldUsers::reply_malformedOnesAreLogged_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rows");
    const QList<Entry> two{{1, 0, "30003", QStringLiteral("a")}, {1, 1, "30004", QStringLiteral("b")}};
    QTest::newRow("count beyond records") << Reply(4137, 0, 9, two) << "beyond the" << 2;
    // Two records make a body of 20 + 104 = 124 bytes. Less 10 that is 114, so the second record
    // has 42 of its 52 bytes and one row remains.
    QTest::newRow("half a record") << Reply(4137, 0, 2, two, 10) << "beyond the" << 1;
    QTest::newRow("negative count") << Reply(4137, 0, -3, two) << "negative count" << 0;
    QTest::newRow("failed result") << Reply(4137, 7, 2, two) << "HandleGetScreenUsers Fail, ErrorId=" << 0;
    // The fixed part of the body takes 12 + 4 + 4 = 20 bytes. With 15 left it ends inside the
    // result field, so not even the result can be read.
    QTest::newRow("short body") << Reply(4137, 0, 0, {}, 5) << "bytes dropped" << 0;
}

void TestCShieldUsers::reply_malformedOnesAreLogged()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, line);
    QFETCH(int, rows);
    CShieldUsers dialog;
    CapturedLog::Scope log;
    Deliver(message);
    dialog.HandleRecvData();
    QVERIFY2(log.Contains(line), qPrintable(CapturedLog::Text()));
    QCOMPARE(dialog.List()->count(), rows);
}

// Unblocks one contact that came through the map and one that came through a reply, in the same
// dialog. Both must send the request, clear the stored block and raise the friend-list version by
// one.
void TestCShieldUsers::unblock_mapAndReplyRowsAlikeAndTheLastDisablesTheButton()
{
    m_db->SaveShieldPerson(QStringLiteral("a"), QStringLiteral("30003"), QStringLiteral("a"), 1, 0);
    m_db->SaveShieldPerson(QStringLiteral("m"), QStringLiteral("40004"), QStringLiteral("m"), 1, 0);
    QVERIFY(m_db->Flush());
    const int version = m_config->GetFriendListVer();
    CShieldUsers dialog;
    QMap<QString, _st_ScreenUser> map;
    _st_ScreenUser user;
    std::memcpy(user.ZqId, "40004", 5);
    map.insert(QStringLiteral("40004"), user);
    dialog.ShowShieldUsers(map, true);
    dialog.UnblockButton()->click();
    QCOMPARE(SentOf(57).size(), 1);
    // In the body of message 57 the value at byte 12 is 1 and the zero-padded account follows at
    // byte 16.
    QCOMPARE(SentOf(57).first().body.mid(16, 12), QByteArray("40004").leftJustified(12, '\0'));
    QCOMPARE(LeReader(SentOf(57).first().body, 12).u32(), 1u);
    QVERIFY(!dialog.UnblockButton()->isEnabled());

    // The reply fills the dialog again after its last row went, which shows that the disabled
    // button is not a final state.
    Deliver(Reply(4137, 0, 1, {{1, 0, "30003", QStringLiteral("a")}}));
    dialog.HandleRecvData();
    QVERIFY(dialog.UnblockButton()->isEnabled());
    dialog.UnblockButton()->click();
    QCOMPARE(SentOf(57).size(), 2);
    QCOMPARE(SentOf(57).at(1).body.mid(16, 12), QByteArray("30003").leftJustified(12, '\0'));
    QCOMPARE(dialog.List()->count(), 0);
    QVERIFY(!dialog.UnblockButton()->isEnabled());
    QVERIFY(!m_db->IsShieldPerson(QStringLiteral("30003")));
    QVERIFY(!m_db->IsShieldPerson(QStringLiteral("40004")));
    QCOMPARE(m_config->GetFriendListVer(), version + 2);
    // A separate QSettings reads the ini file, so the new version must have reached the disk and
    // not just the config object.
    QSettings ini(m_config->GetIniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("LOGINUSER/FriendListVer")).toInt(), version + 2);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the class. Without it the meta object would be missing at link time.
QTEST_MAIN(TestCShieldUsers)
#include "tst_cshieldusers.moc"
