/*
 * Exercises the chat history panel against a real SQLite database in a temporary folder, with
 * small fakes in place of the friend list and the room. A test stores rows through Insert, calls
 * Flush so that they are in the database, then points a panel at a conversation with
 * SetHistoryTarget and compares the text, page numbers, marked days or window widths with fixed
 * values. The panel reaches the database and the logged-in user through globals that init sets and
 * cleanup clears, so tests cannot run in parallel within one process. A fixed clock decides which
 * day counts as today, which keeps the results independent of the real date.
 */
#include "chat/chatshistory.h"
#include "chat/filetransfer.h"
#include "chat/mycalendar.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"

#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/textgif.h"

#include <QCalendarWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kOwnId = QStringLiteral("104294967297");  // 100000000001 + 2^32
const QString kPeerId = QStringLiteral("100000000001"); // equal to the own id in its low 32 bits
const QString kOtherId = QStringLiteral("200000000002");
// Given to each panel that loads rows through SetClock, so rows dated 2024-06-15 fall on the day
// the panel opens by itself. Changing it means changing the dates in the inserted rows too.
const QDate kToday(2024, 6, 15);

// Friend list that owns its Friend objects through raw pointers in the map. Tests add and remove
// friends while a panel still holds the address of this object, so it has to outlive the panel.
class FakeFriends : public IHistoryFriends
{
public:
    ~FakeFriends() override { qDeleteAll(map); }
    // Yields null for an id that is not in the map; the tests use that to reach the panel's
    // fallback to the conversation title.
    UserBascInfo *FindHistoryFriend(const QString &id) const override
    {
        Friend *f = map.value(id, nullptr);
        return f ? f->getBascInfo() : nullptr;
    }
    void Add(const QString &id, const QString &nick, const QString &remark = QString())
    {
        auto *f = new Friend;
        UserBascInfo info;
        info.SetZqId(id);
        info.SetNickName(nick);
        info.SetRemark(remark);
        f->setBascInfo(info);
        map.insert(id, f);
    }
    // Frees the Friend at once, so a pointer obtained earlier from FindHistoryFriend must not be
    // used afterwards. An unknown id is harmless, because take returns null and deleting null does
    // nothing.
    void Remove(const QString &id) { delete map.take(id); }
    QMap<QString, Friend *> map;
};

// Room whose member list a test fills directly. The map is returned by value, so a caller gets a
// snapshot that later changes to members do not touch.
class FakeRoom : public IHistoryRoomMembers
{
public:
    QMap<QString, _st_RoomUser> GetRoomUserMap() const override { return members; }
    QMap<QString, _st_RoomUser> members;
};

/** @brief What a chat window does with the panel, as a small host. */
class HistoryHost : public QWidget
{
public:
    HistoryHost(IHistoryFriends *friends, const QString &peerId, const QString &title)
        : panel(new ChatsHistory(friends, this)), m_peerId(peerId), m_title(title)
    {
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *left = new QWidget(this);
        auto *leftLay = new QVBoxLayout(left);
        leftLay->addStretch();
        button = new QPushButton(QStringLiteral("消息记录"), left);
        leftLay->addWidget(button);
        // The stretch factor of 1 hands spare width to the left side.
        lay->addWidget(left, 1);
        lay->addWidget(panel);
        panel->SetClock([] { return kToday; });
        // An explicitly hidden child stays hidden when its parent is shown, so the host starts
        // without the panel and the first click opens it.
        panel->hide();
        resize(560, 480);
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            // ToggleHistoryPage returns whether the panel is visible afterwards. Dates and rows
            // are loaded only in that case; a click that closes the panel skips the database work.
            if (panel->ToggleHistoryPage()) {
                panel->LoadHistoryDates(m_peerId, QStringLiteral("ChatHistory"));
                panel->SetHistoryTarget(QStringLiteral("ChatHistory"), m_peerId, m_title, QString());
            }
            // Runs after both outcomes, because the window has to grow when the panel opened and
            // shrink when it closed.
            panel->AdjustOwnerWidth(this, isMaximized());
        });
    }
    ChatsHistory *panel;
    QPushButton *button = nullptr;

private:
    QString m_peerId;
    QString m_title;
};

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// no rows or friends carry over. A slot ending in _data supplies the rows for the function of the
// same name.
class TestChatsHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesOfADay_data();
    void pagesOfADay();
    void rowsInIdOrderAndPaging();
    void typedPage_data();
    void typedPage();
    void sendersNamesAndColours();
    void timeText_data();
    void timeText();
    void markersResolveAndCraftedRowsAreCleaned();
    void roomKind();
    void pagingAfterFriendDeleted();
    void daysMarkedOnceAndPicked_data();
    void daysMarkedOnceAndPicked();
    void panelStates_data();
    void panelStates();
    void roomOwnerWidening();
    void hostOpensTodaysPage();
    void calendarButtonShowsItsPicture();

private:
    void Insert(const QString &src, const QString &dest, const QString &time, const QString &content,
                const QString &table = QStringLiteral("ChatHistory"));
    // Has to come between the last Insert and the first read by a panel. QVERIFY returns from this
    // helper only: a failure marks the test as failed, but the calling function carries on.
    void Flush() { QVERIFY(m_db->Flush()); }
    std::unique_ptr<ChatsHistory> FriendPanel();

    // Declared before the database so that it is destroyed after it: the folder must not be
    // removed while the file inside is still open.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DBSqliteLogin> m_db;
    std::unique_ptr<LoginUserConfig> m_config;
    FakeFriends m_friends;
};

void TestChatsHistory::init()
{
    // Assigning a new folder destroys the previous one together with its files, so each run starts
    // with an empty database. The old database was already closed in cleanup.
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<DBSqliteLogin>();
    QVERIFY(m_db->DBConnect(m_dir->filePath(QStringLiteral("DBChat.db"))));
    // The global gets a plain pointer while m_db keeps ownership, which is why cleanup resets the
    // global before it destroys the object. The same holds for g_LoginUserConfig.
    SetDBSqliteLogin(m_db.get());
    m_config = std::make_unique<LoginUserConfig>();
    m_config->GetUserBascInfo()->SetZqId(kOwnId);
    m_config->GetUserBascInfo()->SetNickName(QStringLiteral("我自己"));
    m_config->SetClientImagePath(m_dir->filePath(QStringLiteral("Images")));
    g_LoginUserConfig = m_config.get();
    // The fake is a member of the test object and survives from one test to the next. qDeleteAll
    // frees the friends but leaves their pointers in the map, so clear has to follow directly.
    qDeleteAll(m_friends.map);
    m_friends.map.clear();
    m_friends.Add(kPeerId, QStringLiteral("小明"));
}

void TestChatsHistory::cleanup()
{
    // The globals are cleared first so that nothing can reach the objects through them during
    // teardown. The database is then stopped before it is destroyed.
    g_LoginUserConfig = nullptr;
    SetDBSqliteLogin(nullptr);
    m_db->StopAndWait();
    m_db.reset();
    m_config.reset();
}

// Passes the same three trailing values for each row, so test rows differ only in sender,
// receiver, time, content and table.
void TestChatsHistory::Insert(const QString &src, const QString &dest, const QString &time,
                              const QString &content, const QString &table)
{
    m_db->InsertChatHistory(src, dest, time, content, table, 1, 0, 0);
}

std::unique_ptr<ChatsHistory> TestChatsHistory::FriendPanel()
{
    // Created without a parent, which leaves the unique_ptr as sole owner. The clock is set before
    // the panel is returned because SetHistoryTarget already needs today's date to choose the day.
    auto panel = std::make_unique<ChatsHistory>(&m_friends);
    panel->SetClock([] { return kToday; });
    return panel;
}

// Covers the page size of 10 at its edges: an empty day still counts as one page, 10 rows fill
// exactly one, and the 11th opens a second.
void TestChatsHistory::pagesOfADay_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none") << 0 << 1 << QStringList();
    QTest::newRow("ten") << 10 << 1 << QStringList{QStringLiteral("消息1"), QStringLiteral("消息10")};
    QTest::newRow("eleven") << 11 << 2 << QStringList{QStringLiteral("消息11")};
}

void TestChatsHistory::pagesOfADay()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QStringList, shown);
    // The day before and another friend on the same day must not count.
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-14 09:00:00"), QStringLiteral("<body>昨天</body>"));
    // Odd numbers come from the peer and even ones from the own user, so both directions of the
    // conversation have to be counted.
    for (int i = 1; i <= rows; ++i) {
        Insert(i % 2 ? kPeerId : kOwnId, i % 2 ? kOwnId : kPeerId,
               QStringLiteral("2024-06-15 10:%1:00").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("<body>消息%1</body>").arg(i));
        // As many rows again from another friend, interleaved by half a minute. If they were
        // counted, the case with 10 rows would have 20 and show two pages instead of one.
        Insert(kOtherId, kOwnId, QStringLiteral("2024-06-15 10:%1:30").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("<body>别人%1</body>").arg(i));
    }
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QStringLiteral("小明"), QString());
    QCOMPARE(panel->Day(), QStringLiteral("2024-06-15"));
    QCOMPARE(panel->PageCount(), pages);
    // The panel opens on the last page, where the newest rows are.
    QCOMPARE(panel->CurrentPage(), pages);
    // Number of rows skipped before the page: with 11 rows it is (2 - 1) * 10 = 10, which leaves
    // only row 11.
    QCOMPARE(panel->RowOffset(), (pages - 1) * 10);
    const QString text = panel->Browser()->toPlainText();
    for (const QString &s : shown)
        QVERIFY2(text.contains(s), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("别人")));
    QVERIFY(!text.contains(QStringLiteral("昨天")));
    auto *page = panel->findChild<QLineEdit *>(QStringLiteral("lePage"));
    // With no rows there is no page to jump to, so the page field is expected to be disabled.
    QCOMPARE(page->isEnabled(), rows > 0);
    if (rows == 11) {
        // Row 10 is the one to look for here: a search for row 1 would also match inside the text
        // of row 11.
        QVERIFY(!text.contains(QStringLiteral("消息10")));
        QCOMPARE(page->text(), QStringLiteral("2"));
    }
}

void TestChatsHistory::rowsInIdOrderAndPaging()
{
    // Gives pages of 10, 10 and 5 rows. The brackets keep [1] from matching inside [11].
    for (int i = 1; i <= 25; ++i)
        Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 10:00:%1").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("<body>[%1]</body>").arg(i));
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QString(), QString());
    QCOMPARE(panel->CurrentPage(), 3);
    // Next on the last page shows it again.
    panel->on_pushButDown_clicked();
    QCOMPARE(panel->CurrentPage(), 3);
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("[25]")));
    // Jumps straight to the first page, here from 3 to 1, while on_pushButUp_clicked goes back one
    // page at a time.
    panel->setUpDataHistory();
    QCOMPARE(panel->CurrentPage(), 1);
    const QString first = panel->Browser()->toPlainText();
    // Starting at -1 makes a missing row fail as well: indexOf then returns -1, which is not
    // greater than any value last can hold. A first row at position 0 still passes.
    int last = -1;
    for (int i = 1; i <= 10; ++i) {
        const int at = first.indexOf(QStringLiteral("[%1]").arg(i));
        QVERIFY2(at > last, qPrintable(QStringLiteral("row %1 out of order").arg(i)));
        last = at;
    }
    QVERIFY(!first.contains(QStringLiteral("[11]")));
    // Previous on the first page shows it again.
    panel->on_pushButUp_clicked();
    QCOMPARE(panel->CurrentPage(), 1);
    QCOMPARE(panel->Browser()->toPlainText(), first);
    panel->on_pushButDown_clicked();
    QCOMPARE(panel->CurrentPage(), 2);
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("[11]")));
    // Counterpart of setUpDataHistory that goes to the last page; from page 2 of 3 that is also
    // the next one.
    panel->setDownDataHistory();
    QCOMPARE(panel->CurrentPage(), 3);
}

void TestChatsHistory::typedPage_data()
{
    // The text is typed into a history of 25 rows, thus 3 pages. Both 0 and 4 lie outside 1 to 3
    // and lead to page 1.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("beyond") << "4" << 1;
    QTest::newRow("second") << "2" << 2;
}

void TestChatsHistory::typedPage()
{
    QFETCH(QString, typed);
    QFETCH(int, page);
    for (int i = 1; i <= 25; ++i)
        Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 11:00:%1").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("<body>[%1]</body>").arg(i));
    Flush();
    auto panel = FriendPanel();
    // Opens on page 3, so an expected page 1 or 2 proves that the jump took place and the panel
    // did not just stay where it was.
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QString(), QString());
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("lePage"));
    field->setText(typed);
    panel->onbtnSkipAssignHis();
    QCOMPARE(panel->CurrentPage(), page);
    // Looks for the first row of the page: [1] on page 1, and (2 - 1) * 10 + 1 = [11] on page 2.
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("[%1]").arg((page - 1) * 10 + 1)));
}

void TestChatsHistory::sendersNamesAndColours()
{
    m_friends.Add(kOtherId, QStringLiteral("昵称"), QStringLiteral("Zq"));
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 08:00:00"), QStringLiteral("<body>a</body>"));
    Insert(kOwnId, kPeerId, QStringLiteral("2024-06-15 08:00:01"), QStringLiteral("<body>b</body>"));
    // Rows addressed to the peer belong to this conversation whoever sent them, which is how a
    // third friend and the unknown id 999 get into the view.
    Insert(kOtherId, kPeerId, QStringLiteral("2024-06-15 08:00:02"), QStringLiteral("<body>c</body>"));
    Insert(QStringLiteral("999"), kPeerId, QStringLiteral("2024-06-15 08:00:03"),
           QStringLiteral("<body>d</body>"));
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QStringLiteral("标题"), QString());
    const QString text = panel->Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("小明")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("我自己")));
    QVERIFY(text.contains(QStringLiteral("昵称"))); // "Zq" gives way to the nick name
    QVERIFY(!text.contains(QStringLiteral("Zq")));
    QVERIFY(text.contains(QStringLiteral("标题"))); // unknown sender
    const QString html = panel->Browser()->toHtml();
    // Only the own row is green: the peer's id equals the own id in 32 bits.
    QCOMPARE(html.count(QStringLiteral("#61b501")), 1);
    // The peer, the third friend and the unknown sender. Together with the own row this accounts
    // for all four rows, each coloured once.
    QCOMPARE(html.count(QStringLiteral("#0dafef")), 3);
}

void TestChatsHistory::timeText_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("shown");
    // The single blank between date and time is widened to three. A time without a blank is shown
    // as stored, and its row is still found under 2024-06-15.
    QTest::newRow("with a space") << "2024-06-15 12:34:56" << QStringLiteral("( 2024-06-15   12:34:56 )");
    QTest::newRow("without a space") << "2024-06-1512:34:56" << QStringLiteral("( 2024-06-1512:34:56 )");
}

void TestChatsHistory::timeText()
{
    QFETCH(QString, time);
    QFETCH(QString, shown);
    Insert(kPeerId, kOwnId, time, QStringLiteral("<body>x</body>"));
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QString(), QString());
    // The plain text shows the non-breaking blanks as blanks.
    const QString text = panel->Browser()->toPlainText();
    QVERIFY2(text.contains(shown), qPrintable(text));
}

void TestChatsHistory::markersResolveAndCraftedRowsAreCleaned()
{
    const QString pic = QLatin1String(ChatFolderTokens::kPictureFolder);
    const QString face = QLatin1String(ChatFolderTokens::kFaceFolder);
    const QString images = m_config->GetClientImagePath();
    // The folder has to exist first, since QFile::copy does not create directories.
    QDir().mkpath(images);
    // A readable GIF in the user's picture folder (the kit's test animation).
    QFile::copy(QStringLiteral(":/images/public/hover.png"), images + QStringLiteral("/p.png"));
    // Stored rows carry folder markers instead of real paths. The first becomes the user's picture
    // folder, the second the face folder beside the program, as the checks on the HTML below
    // expect.
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 09:00:00"),
           QStringLiteral(
               "<body><img src=\"%1/p.png\" title=\"双击可查看原图片\"/><img src=\"%2/1.gif\" /></body>")
               .arg(pic, face));
    // Own rows keep the local folders they were stored with.
    Insert(kOwnId, kPeerId, QStringLiteral("2024-06-15 09:00:01"),
           QStringLiteral("<body><img src=\"%1/own.png\" /></body>").arg(images));
    // Crafted rows of a peer: foreign pictures, a local program, a script.
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 09:00:02"),
           QStringLiteral(
               "<body><a href=\"file:///bin/sh\"><img src=\"/etc/evil.gif\" title=\"双击可查看原图片\"/>"
               "</a><img src=\"http://x.invalid/t.gif\" title=\"双击可查看原图片\"/>"
               "<script>alert(1)</script>crafted</body>"));
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QString(), QString());
    const QString html = panel->Browser()->toHtml();
    QVERIFY2(html.contains(images + QStringLiteral("/p.png")), qPrintable(html));
    QVERIFY(html.contains(QCoreApplication::applicationDirPath() + QStringLiteral("/face/1.gif")));
    QVERIFY(html.contains(images + QStringLiteral("/own.png")));
    // No marker may be left over, because a picture path that still contains one would lead
    // nowhere.
    QVERIFY(!html.contains(pic));
    QVERIFY(!html.contains(QStringLiteral("/etc/evil.gif")));
    QVERIFY(!html.contains(QStringLiteral("x.invalid")));
    QVERIFY(!html.contains(QStringLiteral("file:///bin/sh")));
    // Fails only if both strings are present. The script's text may remain as plain characters,
    // but not together with its tag.
    QVERIFY(!html.contains(QStringLiteral("alert(1)")) || !html.contains(QStringLiteral("<script")));
    // The row itself must survive: its unwanted parts are removed and the remaining text is still
    // shown.
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("crafted")));
    QCOMPARE(panel->Browser()->MovieCount(), 0);
}

void TestChatsHistory::roomKind()
{
    // In a room the receiver column holds the room id, here 777, and the sender column tells the
    // members apart.
    Insert(kPeerId, QStringLiteral("777"), QStringLiteral("2024-06-15 09:00:00"),
           QStringLiteral("<body>r1</body>"), QStringLiteral("RoomHistory"));
    Insert(kOtherId, QStringLiteral("777"), QStringLiteral("2024-06-15 09:00:01"),
           QStringLiteral("<body>r2</body>"), QStringLiteral("RoomHistory"));
    Insert(kOwnId, QStringLiteral("777"), QStringLiteral("2024-06-15 09:00:02"),
           QStringLiteral("<body>r3</body>"), QStringLiteral("RoomHistory"));
    Flush();

    // The cast picks the constructor for rooms; a bare nullptr would not say which overload is
    // meant. Without a member source the panel stores its target but shows no text, although rows
    // exist.
    ChatsHistory orphan(nullptr, static_cast<IHistoryRoomMembers *>(nullptr));
    orphan.SetClock([] { return kToday; });
    orphan.SetHistoryTarget(QStringLiteral("RoomHistory"), QStringLiteral("777"), QString(), QString());
    QCOMPARE(orphan.TargetId(), QStringLiteral("777"));
    QCOMPARE(orphan.Table(), QStringLiteral("RoomHistory"));
    QVERIFY(orphan.Browser()->toPlainText().isEmpty());

    // Declared before the panel that receives its address, so it is destroyed after it.
    FakeRoom room;
    _st_RoomUser member;
    fixedfield::Set(member.szUserId, kPeerId.toUtf8());
    fixedfield::Set(member.szRoomCard, QByteArrayLiteral("群名片"));
    room.members.insert(kPeerId, member);
    // Only the id is filled in. With no room card to show, the panel is expected to fall back to
    // the id.
    _st_RoomUser noCard;
    fixedfield::Set(noCard.szUserId, kOtherId.toUtf8());
    room.members.insert(kOtherId, noCard);
    ChatsHistory panel(nullptr, &room);
    panel.SetClock([] { return kToday; });
    panel.SetHistoryTarget(QStringLiteral("RoomHistory"), QStringLiteral("777"), QString(), QString());
    const QString text = panel.Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("群名片")), qPrintable(text));
    QVERIFY(text.contains(kOtherId));
    QVERIFY(text.contains(kOwnId)); // not a member: the id
    // Unlike in a friend's conversation, the own row in a room does not get the green colour.
    QCOMPARE(panel.Browser()->toHtml().count(QStringLiteral("#61b501")), 0);
}

void TestChatsHistory::pagingAfterFriendDeleted()
{
    // Twelve rows make two pages and the panel opens on the second, so going to the first page
    // loads rows again after the friend is gone.
    for (int i = 1; i <= 12; ++i)
        Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 12:00:%1").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("<body>[%1]</body>").arg(i));
    Flush();
    auto panel = FriendPanel();
    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QStringLiteral("旧标题"), QString());
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("小明")));
    m_friends.Remove(kPeerId); // the main window deletes the friend meanwhile
    // The sender's name has to be looked up afresh here. A pointer kept from the first load would
    // refer to a deleted Friend; the title given to SetHistoryTarget takes the place of the name.
    panel->setUpDataHistory();
    const QString text = panel->Browser()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("旧标题")));
    QVERIFY(!text.contains(QStringLiteral("小明")));
}

void TestChatsHistory::daysMarkedOnceAndPicked_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("day clicked") << false;
    // The drop-down takes the focus: Left moves to the day before, Return picks it.
    QTest::newRow("day picked with the keyboard") << true;
}

void TestChatsHistory::daysMarkedOnceAndPicked()
{
    QFETCH(bool, byKeyboard);
    // Two rows on one day must give a single mark, and the other friend's day in May must give
    // none.
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-14 08:00:00"), QStringLiteral("<body>昨天一</body>"));
    Insert(kOwnId, kPeerId, QStringLiteral("2024-06-14 09:00:00"), QStringLiteral("<body>昨天二</body>"));
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 08:00:00"), QStringLiteral("<body>今天</body>"));
    Insert(kOtherId, kOwnId, QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("<body>别人</body>"));
    Flush();
    auto panel = FriendPanel();
    panel->resize(360, 441);
    panel->show();
    panel->LoadHistoryDates(kPeerId, QStringLiteral("ChatHistory"));
    QCOMPARE(panel->MarkedDays(),
             (QSet<QString>{QStringLiteral("2024-06-14"), QStringLiteral("2024-06-15")}));
    QCalendarWidget *calendar = panel->Calendar()->Form()->calendarWidget;
    QCOMPARE(calendar->dateTextFormat(QDate(2024, 6, 14)).foreground().color(), QColor(85, 170, 255));
    QCOMPARE(calendar->dateTextFormat(QDate(2024, 6, 15)).foreground().color(), QColor(85, 170, 255));
    // The overload without a date returns just the dates that have a format of their own. Asking
    // for a single date would return a default format, which does not prove that the day is
    // unmarked.
    QVERIFY(!calendar->dateTextFormat().contains(QDate(2024, 5, 1)));
    QCOMPARE(calendar->monthShown(), 6);

    panel->SetHistoryTarget(QStringLiteral("ChatHistory"), kPeerId, QString(), QString());
    QVERIFY(panel->Browser()->toPlainText().contains(QStringLiteral("今天")));
    panel->on_btnHisSearch_clicked();
    QVERIFY(panel->IsCalendarShown());
    QVERIFY(panel->Calendar()->isVisible());
    QCOMPARE(panel->Calendar()->parentWidget(), panel.get());
    if (byKeyboard) {
        // Key events go to the focused widget, and the application has one only while one of its
        // windows is active.
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && calendar->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Left);
        QTest::keyClick(focus, Qt::Key_Return);
    } else {
        // Emits the calendar's signal directly, which avoids working out where the cell of that
        // day is drawn.
        emit calendar->clicked(QDate(2024, 6, 14));
    }
    QCOMPARE(panel->Day(), QStringLiteral("2024-06-14"));
    // Picking a day both loads it and closes the drop-down, by mouse and by keyboard alike.
    QVERIFY(!panel->IsCalendarShown());
    QVERIFY(!panel->Calendar()->isVisible());
    const QString text = panel->Browser()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("昨天一")) && text.contains(QStringLiteral("昨天二")));
    QVERIFY(!text.contains(QStringLiteral("今天")));
    // The button closes an open drop-down.
    panel->on_btnHisSearch_clicked();
    // The call before this one reopened the drop-down that picking a day had closed.
    panel->on_btnHisSearch_clicked();
    QVERIFY(!panel->IsCalendarShown());
}

// The calendar button has no text: only its picture tells the user what it is. Inside a chat
// window the panel sits under that window's style sheet, and the picture must show there too.
void TestChatsHistory::calendarButtonShowsItsPicture()
{
    QWidget window;
    QFile sheet(QStringLiteral(":/qss/chatDialog.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Set on the parent window, because a style sheet applies to all child widgets and can
    // therefore override the button's own look.
    window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    auto *row = new QHBoxLayout(&window);
    auto *panel = new ChatsHistory(&m_friends, &window);
    row->addWidget(panel);
    window.resize(360, 441);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = panel->findChild<QPushButton *>(QStringLiteral("btnHisSearch"));
    QVERIFY(button && button->isVisible());
    // Both images are brought to the same format so that pixel values can be compared directly.
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture =
        QImage(QStringLiteral(":/images/chatimages/ca.png")).convertToFormat(QImage::Format_ARGB32);
    // The loop below uses the picture's coordinates on both images, so the sizes must agree. A
    // grab grows with the screen's scale factor, so this expects a factor of 1.
    QCOMPARE(shown.size(), picture.size());
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Pixels that are not fully opaque blend with the button's background and could not
            // match the file.
            if (qAlpha(picture.pixel(x, y)) < 255)
                continue;
            ++opaque;
            same += shown.pixel(x, y) == picture.pixel(x, y);
        }
    // Without this check a fully transparent picture would pass, as 0 matches out of 0.
    QVERIFY(opaque > 0);
    QVERIFY2(same == opaque,
             qPrintable(QStringLiteral("%1 of %2 picture pixels shown").arg(same).arg(opaque)));
}

void TestChatsHistory::panelStates_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("visible");
    // Index of the page on top: 0 for history, 1 for file transfer. In rows where the panel ends
    // up hidden it is -1, and the index is not checked.
    QTest::addColumn<int>("page");
    // Changes only with the panel's visibility: +200 when it appears, -200 when it disappears, and
    // 0 when one page replaces or joins another. In each row the expected result equals the
    // expected visibility.
    QTest::addColumn<int>("widthChange");
    QTest::newRow("hidden/toggle") << "hidden"
                                   << "toggle" << true << true << false << true << 0 << 200;
    QTest::newRow("hidden/showFile") << "hidden"
                                     << "showFile" << true << false << true << true << 1 << 200;
    // Hiding a page that is not there must not narrow the window.
    QTest::newRow("hidden/hideFile") << "hidden"
                                     << "hideFile" << false << false << false << false << -1 << 0;
    QTest::newRow("history/toggle") << "history"
                                    << "toggle" << false << false << false << false << -1 << -200;
    QTest::newRow("history/showFile") << "history"
                                      << "showFile" << true << true << true << true << 1 << 0;
    QTest::newRow("history/hideFile") << "history"
                                      << "hideFile" << true << true << false << true << 0 << 0;
    QTest::newRow("file/toggle") << "file"
                                 << "toggle" << true << true << true << true << 0 << 0;
    QTest::newRow("file/showFile") << "file"
                                   << "showFile" << true << false << true << true << 1 << 0;
    QTest::newRow("file/hideFile") << "file"
                                   << "hideFile" << false << false << false << false << -1 << -200;
    // With both pages open the file page is on top, yet toggling closes the history page rather
    // than bringing it forward.
    QTest::newRow("both/toggle") << "both"
                                 << "toggle" << true << false << true << true << 1 << 0;
    QTest::newRow("both/showFile") << "both"
                                   << "showFile" << true << true << true << true << 1 << 0;
    QTest::newRow("both/hideFile") << "both"
                                   << "hideFile" << true << true << false << true << 0 << 0;
}

void TestChatsHistory::panelStates()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(bool, result);
    QFETCH(bool, history);
    QFETCH(bool, file);
    QFETCH(bool, visible);
    QFETCH(int, page);
    QFETCH(int, widthChange);
    QWidget owner;
    owner.resize(500, 400);
    auto panel = FriendPanel();
    // Performs one action and then adjusts the width, the order a chat window follows. It serves
    // both to reach the start state and to run the action under test.
    auto run = [&](const QString &what) {
        bool r = false;
        if (what == QLatin1String("toggle"))
            r = panel->ToggleHistoryPage();
        else if (what == QLatin1String("showFile"))
            r = panel->ShowFileTransferPage();
        else
            r = panel->HideFileTransferPage();
        panel->AdjustOwnerWidth(&owner, false);
        return r;
    };
    if (start == QLatin1String("history") || start == QLatin1String("both"))
        run(QStringLiteral("toggle"));
    if (start == QLatin1String("file") || start == QLatin1String("both"))
        run(QStringLiteral("showFile"));
    const int before = owner.width();
    // Opening the second page does not widen the window again, so the start state with both pages
    // is also 500 + 200 = 700.
    QCOMPARE(before, start == QLatin1String("hidden") ? 500 : 700);
    QCOMPARE(run(action), result);
    QCOMPARE(panel->IsHistoryPageShown(), history);
    QCOMPARE(panel->IsFileTransferPageShown(), file);
    QCOMPARE(panel->IsPanelVisible(), visible);
    // The panel's own record of its visibility must agree with what Qt reports for the widget.
    QCOMPARE(panel->isVisible(), visible);
    if (page >= 0)
        QCOMPARE(panel->StackIndex(), page);
    QCOMPARE(owner.width() - before, widthChange);
    // A second adjustment changes nothing.
    panel->AdjustOwnerWidth(&owner, false);
    QCOMPARE(owner.width() - before, widthChange);
}

void TestChatsHistory::roomOwnerWidening()
{
    QWidget owner;
    owner.resize(600, 400);
    FakeRoom room;
    ChatsHistory panel(nullptr, &room);
    QVERIFY(panel.ToggleHistoryPage());
    panel.AdjustRoomOwnerWidth(&owner, false);
    // A room window grows by 163, from 600 to 763, where a friend's window grows by 200.
    QCOMPARE(owner.width(), 763);
    QVERIFY(!panel.ToggleHistoryPage());
    panel.AdjustRoomOwnerWidth(&owner, false);
    QCOMPARE(owner.width(), 600);
    // Called with no toggle in between, so the width must stay at 600 and not shrink a second
    // time.
    panel.AdjustRoomOwnerWidth(&owner, false);
    QCOMPARE(owner.width(), 600);
}

void TestChatsHistory::hostOpensTodaysPage()
{
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-14 21:10:00"), QStringLiteral("<body>昨晚好</body>"));
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 09:30:12"),
           QStringLiteral("<body>早上好，今天开会吗？</body>"));
    Insert(kOwnId, kPeerId, QStringLiteral("2024-06-15 09:31:40"),
           QStringLiteral("<body>十点开，记得带资料。</body>"));
    Insert(kPeerId, kOwnId, QStringLiteral("2024-06-15 09:32:05"),
           QStringLiteral("<body>好的<img src=\"%1/1.gif\" /></body>")
               .arg(QLatin1String(ChatFolderTokens::kFaceFolder)));
    Flush();
    HistoryHost host(&m_friends, kPeerId, QStringLiteral("小明"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Read after the window is exposed, when its layout has settled; the later widths are compared
    // with this value.
    const int narrow = host.width();
    host.button->click();
    QVERIFY(host.panel->isVisible());
    QCOMPARE(host.width(), narrow + 200);
    QCOMPARE(host.panel->findChild<QLabel *>(QStringLiteral("labDate"))->text(),
             QStringLiteral("2024-06-15"));
    QVERIFY(host.panel->Browser()->toPlainText().contains(QStringLiteral("早上好")));
    // The three rows of today and the one of the day before give two days.
    QCOMPARE(host.panel->MarkedDays().size(), 2);

    // Pictures are saved only when this variable names a folder, which must already exist because
    // saving does not create it. The waits let the window repaint before each grab.
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(200);
        host.grab().save(shots + QStringLiteral("/history-today.png"));
        host.panel->on_btnHisSearch_clicked();
        QTest::qWait(200);
        host.grab().save(shots + QStringLiteral("/history-calendar.png"));
        // Picks the day before, which also closes the drop-down. The checks that follow depend
        // only on visibility and width, so they hold with or without this block.
        emit host.panel->Calendar()->Form()->calendarWidget->clicked(QDate(2024, 6, 14));
        QTest::qWait(200);
        host.grab().save(shots + QStringLiteral("/history-yesterday.png"));
    }

    // The second click closes the panel and has to take back exactly the 200 added by the first.
    host.button->click();
    QVERIFY(!host.panel->isVisible());
    QCOMPARE(host.width(), narrow);
}

// Supplies main and the QApplication that widgets need. The moc file is included after it because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestChatsHistory)
#include "tst_chatshistory.moc"
