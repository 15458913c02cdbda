// The member-management window: the home page and the role rules, the
// mailbox poll with its answers (managers 4136 from the login link, settings
// 4220 from the chat-room link), the setting page's requests, the
// introduction, the visitor's application and closing. Answers are filed
// straight into the scheduler, built field by field.

#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include "BaseClass/utility.h"
#include "core/imchatsch.h"
#include "core/mailboxkey.h"
#include "WidgetKit/textgif.h"
#include "mainwindow/mainwindow.h"
#include "search/addfriendandroomdialog.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

using MailboxBytes::Buffer;
// Every body, mailbox key and room record in these tests uses this number, so an answer filed by
// File reaches the window that Open built.
constexpr int kRoom = 3001;
constexpr char kOwn[] = "10001";

// One record of answer 4136. The fields stand in the order Managers writes them: 12 + 32 + 4 + 4 =
// 52 bytes.
struct ManagerSpec
{
    QString id;
    QString name;
    qint32 role;
    qint32 picture;
};

// Reply 4136 (login link): own id, result at 12, room at 16, count at 20, 52-byte records.
QByteArray Managers(qint32 result, qint32 count, const QList<ManagerSpec> &records)
{
    // The stated count is a separate argument and is not taken from the list, so a test can
    // announce 1000 records and supply one.
    LeWriter w;
    // The head is 12 + 4 + 4 + 4 = 24 bytes. The short-body row of the poll test cuts at 23, one
    // byte below it.
    w.text(QString::fromLatin1(kOwn), 12).i32(result).i32(kRoom).i32(count);
    for (const ManagerSpec &r : records)
        w.text(r.id, 12).text(r.name, 32).i32(r.role).i32(r.picture);
    return w.data();
}

// Reply 4220 (chat-room link): result at 0, a word, id text at 8, room at 20, a word, the settings.
QByteArray Settings(quint32 result, qint32 policy, qint32 card, qint32 way)
{
    // The fields add up to 40 bytes (4 + 4 + 12 + 4 + 4 + 4 + 4 + 4), which is why a body cut to
    // 39 counts as short.
    return LeWriter()
        .u32(result)
        .u32(0)
        .text(QString::fromLatin1("123456789"), 12)
        .u32(kRoom)
        .u32(0)
        .i32(policy)
        .i32(card)
        .i32(way)
        .data();
}

// Request 123's body: a word, the room, the own id, policy, card flag, receive way.
QByteArray SettingRequest(qint32 policy, qint32 card, qint32 way)
{
    // Compared byte for byte with what the window sends, 32 bytes in all. A change to the order or
    // width of a field has to be made here too.
    return LeWriter()
        .u32(0)
        .u32(kRoom)
        .text(QString::fromLatin1(kOwn), 12)
        .i32(policy)
        .i32(card)
        .i32(way)
        .data();
}

// Builds text of at most the given number of UTF-8 bytes from a character that takes three.
// Chinese(400) gives 133 characters, which is 399 bytes.
QString Chinese(int bytes)
{
    return QString(bytes / 3, QChar(0x4E2D));
}

// Replaces the two steps that would open another window with recordings, so a test can go through
// them without a dialog waiting for input.
class Manager : public RoomMemManage
{
public:
    using RoomMemManage::RoomMemManage;
    QStringList shown;
    _st_RoomInfo appliedRoom;
    QList<int> recommendedRooms; ///< the wizard's recommended rooms by id
    int applications = 0;
    // Role 257 holds the member id on the list rows, so the record tells which row was clicked.
    void ShowUserInfo(QListWidgetItem *item) override { shown << item->data(257).toString(); }

protected:
    // The dialog is read but never run. Its room and recommendations are copied out here, while
    // the caller's dialog is still there to ask.
    void ExecApplyDialog(AddFriendAndRoomDialog *dialog) override
    {
        ++applications;
        appliedRoom = dialog->Room();
        // Cleared first, so the list describes the latest application and does not add up over
        // several.
        recommendedRooms.clear();
        for (const _st_RoomInfo &room : dialog->RecommendRooms())
            recommendedRooms << room.nRoomId;
    }
};

} // namespace

// Each test gets a new fixture and main window from init. Most then call Open, file an answer with
// File and either take it at once with RecvMsgData or let the window's timer find it after
// SetUserRole.
class TestRoomMemManage : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // Opens the window as the master of kRoom unless told otherwise. This does not start the poll;
    // SetUserRole does, so a test that skips SetUserRole decides itself when an answer is read.
    // The parameter block is a local and lives only until this function returns.
    std::unique_ptr<Manager> Open(int role = 0, int number = 8801, int level = 0, int page = 0)
    {
        auto m = std::make_unique<Manager>();
        RoomManageParam param;
        param.roomId = kRoom;
        param.roomNumber = number;
        param.headPic = 2;
        param.role = role;
        param.roomType = 0;
        param.roomName = QStringLiteral("彩票交流群");
        param.page = page;
        param.level = level;
        m->InitRoomHomePage(&param, m_main.get());
        return m;
    }

    // The window type and the room number as text form the mailbox address. The body waits there
    // until the window asks for it, so filing alone changes nothing in the window.
    void File(quint32 id, const QByteArray &body)
    {
        m_fx.Scheduler().DispatchRecvMsg(WINDOW_ROOM_MEMBERS, QString::number(kRoom), Buffer(id, body));
    }

    // Finds a widget by its object name, which makes those names part of what the tests rely on.
    // An unknown name gives null, and the callers use the result without checking it.
    template <typename T> static T *Child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    // Asks isHidden and not isVisible, because a child of a window that was never shown is not
    // visible whatever its own state. isHidden tells whether the widget itself was hidden.
    static bool Shown(QWidget *w, const char *name) { return !Child<QWidget>(w, name)->isHidden(); }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
        // The main window must know the room before a manager opens on it: later tests read the
        // room record back through GetRoomInfoById.
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        room.nRole = 0;
        MainWindowFixture::AddRooms(*m_main, {room});
    }

    void cleanup()
    {
        // The window goes before the fixture it was made from is torn down.
        m_main.reset();
        m_fx.TearDown();
    }

    // ---- Home page and roles ----------------------------------------------------

    void homePage_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("numberText");
        QTest::addColumn<int>("kind");
        // The number text is two spaces followed by the number, so 8801 becomes "  8801".
        QTest::newRow("number") << 8801 << 0 << "  8801" << 3;
        // With room number 0 the label falls back to the room id, 3001. Level 6 also marks the
        // upper edge: it gives kind 3 like level 0, while levels 1 and 5 give kind 5.
        QTest::newRow("no number") << 0 << 6 << "  3001" << 3;
        QTest::newRow("level 1") << 8801 << 1 << "  8801" << 5;
        QTest::newRow("level 5") << 8801 << 5 << "  8801" << 5;
    }

    void homePage()
    {
        QFETCH(int, number);
        QFETCH(int, level);
        QFETCH(QString, numberText);
        QFETCH(int, kind);
        auto m = Open(0, number, level);
        QCOMPARE(m->size(), QSize(646, 501));
        QCOMPARE(m->windowTitle(), QStringLiteral("成员管理"));
        QCOMPARE(Child<QLabel>(m.get(), "labRoomNum")->text(), numberText);
        QCOMPARE(m->PictureKind(), kind);
        QCOMPARE(Child<QLabel>(m.get(), "RoomType")->text(), QStringLiteral("彩票"));
        QCOMPARE(m->GetRoomIdText(), QStringLiteral("(3001)"));
        // Negative counts are raised to one on both sides, so -3 and -1 read "1 / 1人".
        m->SetMemberCount(-3, -1);
        QCOMPARE(m->MemberCountText(), QStringLiteral("1 / 1人"));
    }

    void roles_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("mode");
        // Shown or not: btAdd, btnAlterCard, btnAlterInfo, btnApply, btnMenb, btnSetting.
        QTest::addColumn<QString>("shown");
        // Each digit is one button in the order listed above. "111011" therefore shows everything
        // except the fourth, btnApply, which appears only in the visitor rows.
        QTest::newRow("master, member view") << 0 << 0 << "111011";
        QTest::newRow("manager, member view") << 1 << 0 << "101011";
        QTest::newRow("member, member view") << 2 << 0 << "000011";
        // In mode 1 a master sees the same buttons as a manager in the member view: btnAlterCard
        // is gone.
        QTest::newRow("master, hand-over") << 0 << 1 << "101011";
        QTest::newRow("member, visitor") << 2 << 2 << "000100";
        // A visiting master keeps btnAlterInfo beside btnApply, whereas a visiting member is left
        // with btnApply alone.
        QTest::newRow("master, visitor") << 0 << 2 << "001100";
    }

    void roles()
    {
        QFETCH(int, role);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        auto m = Open(role);
        // The first argument is the mode of the view. The role itself came in through Open, so the
        // two vary independently in the table.
        m->SetUserRole(mode, 0);
        QString seen;
        for (const char *name :
             {"btAdd", "btnAlterCard", "btnAlterInfo", "btnApply", "btnMenb", "btnSetting"})
            seen += Shown(m.get(), name) ? '1' : '0';
        QCOMPARE(seen, shown);
        // The poll runs in every mode of the table, the visitor's included.
        QVERIFY(m->PollTimer().isActive());
    }

    void startPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::newRow("home") << 0 << 0;
        QTest::newRow("members") << 1 << 1;
        QTest::newRow("settings") << 2 << 2;
        // No page has number 7, so the index stays at 2, where the test put it before opening.
        QTest::newRow("7 keeps the page") << 7 << 2;
    }

    void startPage()
    {
        QFETCH(int, page);
        QFETCH(int, index);
        auto m = std::make_unique<Manager>();
        // Starts from the settings page, so the row for page 0 has to move the stack and cannot
        // pass merely because 0 is the initial index.
        m->GoToSettingPage();
        RoomManageParam param;
        param.roomId = kRoom;
        param.page = page;
        m->InitRoomHomePage(&param, m_main.get());
        QCOMPARE(Child<QStackedWidget>(m.get(), "stackedWidget")->currentIndex(), index);
    }

    // ---- Poll ------------------------------------------------------------------------

    void answersFiledBeforeThePollStarts()
    {
        auto m = Open();
        File(4136, Managers(0, 1, {{"10001", "群主甲", 0, 3}}));
        QVERIFY(m->Managers().isEmpty());
        // Starts the poll. The answer filed earlier was kept in the mailbox, and the timer picks
        // it up while QTRY_COMPARE runs the event loop.
        m->SetUserRole(0, 0);
        QTRY_COMPARE(m->Managers().size(), 1);
    }

    void poll_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("log");
        QTest::newRow("4189 dropped silently") << 4189u << QByteArray(40, '\0') << "";
        QTest::newRow("999") << 999u << QByteArray(4, '\0') << "GroupMemManage RecvData MsgId[999] Error";
        // A non-zero result is logged as its error text and the record that came with it is
        // ignored.
        QTest::newRow("4136 result 5")
            << 4136u << Managers(5, 1, {{"20002", "甲", 1, 0}}) << Utility::GetErrorText(5);
        QTest::newRow("4220 result 5") << 4220u << Settings(5, 1, 0, 3) << Utility::GetErrorText(5);
        QTest::newRow("short 4136") << 4136u << Managers(0, 0, {}).left(23) << "body of 23 bytes dropped";
        QTest::newRow("short 4220") << 4220u << Settings(0, 1, 0, 3).left(39) << "body of 39 bytes dropped";
        // The head says 1000 but one record follows. The mismatch is logged and that one record is
        // still used, so the number of managers ends at 1.
        QTest::newRow("lying 4136 count")
            << 4136u << Managers(0, 1000, {{"20002", "甲", 1, 0}}) << "count 1000 but 1 records present";
        // Id 0 is no real message here. It tells the test to file raw bytes without going through
        // Buffer.
        QTest::newRow("no head") << 0u << QByteArray() << "has no message head";
    }

    void poll()
    {
        QFETCH(quint32, id);
        QFETCH(QByteArray, body);
        QFETCH(QString, log);
        auto m = Open();
        // The capture begins after Open, so whatever opening the window logs cannot satisfy or
        // spoil the check.
        CapturedLog::Scope captured;
        if (id == 0)
            m_fx.Scheduler().DispatchRecvMsg(WINDOW_ROOM_MEMBERS, QString::number(kRoom),
                                             QByteArray(27, '\1'));
        else
            File(id, body);
        // True even for answers that are refused, short or unknown: the result says that something
        // was taken, not that it was accepted.
        QVERIFY(m->RecvMsgData());
        if (log.isEmpty())
            QVERIFY2(CapturedLog::Text().trimmed().isEmpty(), qPrintable(CapturedLog::Text()));
        else
            QVERIFY2(captured.Contains(log), qPrintable(CapturedLog::Text()));
        // A refused or short answer changes nothing; a lying count keeps the records present.
        QCOMPARE(m->Managers().size(), log.startsWith(QStringLiteral("count")) ? 1 : 0);
        // The refused and the short 4220 must not count as settings, because request 123 would
        // then go out with values the server never gave.
        QVERIFY(!m->SettingsRead());
    }

    void managers()
    {
        auto m = Open();
        // Five records with four ids. 20002 comes twice, and 20004 has role 3, which belongs to
        // neither list.
        File(4136, Managers(0, 5,
                            {{"20002", "管理乙", 1, 4},
                             {"10001", "群主甲", 0, 3},
                             {"20003", "管理丙", 1, 5},
                             {"20004", "成员丁", 3, 6},
                             {"20002", "管理乙二", 1, 7}}));
        QVERIFY(m->RecvMsgData());
        auto *master = Child<QListWidget>(m.get(), "lstMaster");
        auto *admins = Child<QListWidget>(m.get(), "lstAdmin");
        QCOMPARE(master->count(), 1);
        QCOMPARE(master->item(0)->data(257).toString(), QStringLiteral("10001"));
        QCOMPARE(master->item(0)->data(258).toInt(), 3);
        QCOMPARE(master->item(0)->data(259).toString(), QStringLiteral("群主甲"));
        // Two rows and not three: the second record for 20002 replaces the first, so its row
        // carries the later name.
        QCOMPARE(admins->count(), 2);
        QCOMPARE(admins->item(0)->data(257).toString(), QStringLiteral("20002"));
        QCOMPARE(admins->item(0)->data(259).toString(), QStringLiteral("管理乙二"));
        QCOMPARE(admins->item(1)->data(257).toString(), QStringLiteral("20003"));
        QVERIFY(Shown(m.get(), "adminWid"));
        // The member with role 3 is kept in the map although no list shows it.
        QVERIFY(m->Managers().contains(QStringLiteral("20004")));
        m->show();
        // The row rectangle is only meaningful once the list has been laid out, so the window has
        // to be on screen before the click.
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        const QRect row = admins->visualItemRect(admins->item(1));
        // visualItemRect answers in viewport coordinates, hence the click goes to the viewport and
        // not to the list widget.
        QTest::mouseClick(admins->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(m->shown, QStringList{QStringLiteral("20003")});
    }

    // ---- Settings ----------------------------------------------------------------------

    void settings_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("rows");          // CBWidI..III shown
        QTest::addColumn<bool>("policyRadioShown"); // the checked one
        QTest::addColumn<bool>("cardChecked");
        QTest::addColumn<QString>("wayRadio");
        // A plain member sees only the second row. The policy radio is still checked to match the
        // answer, but it is hidden and disabled.
        QTest::newRow("member, policy 1") << 2 << 1 << 0 << 0 << "010" << false << true << "raBtnRecv";
        // Card flag 2 leaves the box unchecked and 0 checks it, the reverse of what a plain flag
        // would suggest.
        QTest::newRow("manager, policy 1") << 1 << 1 << 2 << 1 << "111" << true << false << "raBtnNum";
        QTest::newRow("master, policy 2, way 3")
            << 0 << 2 << 0 << 3 << "111" << true << true << "raBtnShiled";
        QTest::newRow("way 2") << 0 << 0 << 0 << 2 << "111" << true << true << "raBtnAuto";
        // An unknown way selects the same radio as way 2, yet ReceiveWay still returns 9: the
        // stored value is not corrected.
        QTest::newRow("way 9") << 0 << 0 << 0 << 9 << "111" << true << true << "raBtnAuto";
    }

    void settings()
    {
        QFETCH(int, role);
        QFETCH(int, policy);
        QFETCH(int, card);
        QFETCH(int, way);
        QFETCH(QString, rows);
        QFETCH(bool, policyRadioShown);
        QFETCH(bool, cardChecked);
        QFETCH(QString, wayRadio);
        auto m = Open(role);
        m->SetUserRole(0, 0);
        File(4220, Settings(0, policy, card, way));
        QVERIFY(m->RecvMsgData());
        QString seen;
        for (const char *name : {"CBWidI", "CBWidII", "CBWidIII"})
            seen += Shown(m.get(), name) ? '1' : '0';
        QCOMPARE(seen, rows);
        // Indexed by the policy, so the table may hold only 0, 1 and 2.
        const char *const radios[3] = {"raBtnAgree", "raBtnChecked", "raBtnDisagree"};
        auto *checked = Child<QRadioButton>(m.get(), radios[policy]);
        QVERIFY(checked->isChecked());
        QCOMPARE(!checked->isHidden(), policyRadioShown);
        QCOMPARE(checked->isEnabled(), policyRadioShown);
        QCOMPARE(Child<QCheckBox>(m.get(), "cBAlterCard")->isChecked(), cardChecked);
        QVERIFY(Child<QRadioButton>(m.get(), qPrintable(wayRadio))->isChecked());
        QCOMPARE(m->JoinPolicy(), policy);
        QCOMPARE(m->CardFlag(), card);
        QCOMPARE(m->ReceiveWay(), way);
    }

    // Request 123 carries the stored card flag and way, so it waits for the settings.
    void policyAndCardSend123()
    {
        auto m = Open(0);
        m->SetUserRole(0, 0);
        m->show();
        auto *agree = Child<QRadioButton>(m.get(), "raBtnAgree");
        auto *card = Child<QCheckBox>(m.get(), "cBAlterCard");
        m->GoToSettingPage();
        // Until answer 4220 arrives both controls are disabled, so the two clicks below must send
        // nothing.
        QVERIFY(!agree->isEnabled() && !card->isEnabled());
        QTest::mouseClick(agree, Qt::LeftButton);
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(m_fx.SentOf(123).isEmpty());

        // Card flag 2 and way 3 differ from zero on purpose: they show that the requests below
        // carry the stored values and not defaults.
        File(4220, Settings(0, 0, 2, 3));
        QVERIFY(m->RecvMsgData());
        QTest::mouseClick(agree, Qt::LeftButton); // unchanged, still sent
        QTest::mouseClick(Child<QRadioButton>(m.get(), "raBtnDisagree"), Qt::LeftButton);
        QTest::mouseClick(card, Qt::LeftButton); // now checked: card flag 0
        const QList<MainWindowFixture::Sent> sent = m_fx.SentOf(123);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].declared, SettingRequest(0, 2, 3));
        // Each request starts from the state the one before left: policy 0 becomes 2 here, and the
        // next request keeps that 2 while the card flag goes from 2 to 0.
        QCOMPARE(sent[1].declared, SettingRequest(2, 2, 3));
        QCOMPARE(sent[2].declared, SettingRequest(2, 0, 3));
    }

    void receiveWay()
    {
        _STROOMINFOOFUSER_RESP_ room;
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        auto *chat = new RoomChatDialog(room, m_main.get());
        m_main->RegisterRoomChatDlg(QString::number(kRoom), chat);
        auto m = Open(0);
        m->SetUserRole(0, 0);
        m->show();
        m->GoToSettingPage();
        // Drops what opening the windows sent, so the next check covers only the click.
        m_fx.sent.clear();
        // The room is already in mode 0, so choosing it again sends nothing.
        Child<QRadioButton>(m.get(), "raBtnRecv")->click();
        QVERIFY(m_fx.sent.isEmpty());
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        QCOMPARE(room.nRecvMode, 0);
        // A real change reaches four places: the main window's room record, this window, the open
        // chat window and one request 96. It needs no answer 4220 first, unlike request 123.
        Child<QRadioButton>(m.get(), "raBtnShiled")->click();
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        QCOMPARE(room.nRecvMode, 3);
        QCOMPARE(m->ReceiveWay(), 3);
        QCOMPARE(chat->RecvType(), 3);
        QCOMPARE(m_fx.SentOf(96).size(), 1);
        QVERIFY(m_fx.SentOf(123).isEmpty());
    }

    // ---- Introduction -------------------------------------------------------------------

    void introductionLimits()
    {
        auto m = Open(0);
        auto *intro = Child<QPlainTextEdit>(m.get(), "labIntro");
        m->show();
        QTest::mouseClick(Child<QPushButton>(m.get(), "btnAlterInfo"), Qt::LeftButton);
        QVERIFY(!intro->isReadOnly());
        // 127 bytes is the most the editor takes. The typed letter would be the 128th and is
        // refused, leaving the text as it was.
        intro->setPlainText(QString(127, QLatin1Char('a')));
        intro->moveCursor(QTextCursor::End);
        QTest::keyClicks(intro, QStringLiteral("b"));
        QCOMPARE(intro->toPlainText(), QString(127, QLatin1Char('a')));
        intro->clear();
        intro->insertPlainText(Chinese(400));
        const QByteArray cut = intro->toPlainText().toUtf8();
        // The cut falls on a whole character. With three bytes each, 42 characters make 126 bytes,
        // and a 43rd would make 129.
        QVERIFY(cut.size() < 128 && cut.size() >= 125);
        QVERIFY(Chinese(400).toUtf8().startsWith(cut));
    }

    void introductionSaved()
    {
        _STROOMINFOOFUSER_RESP_ room;
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        auto *chat = new RoomChatDialog(room, m_main.get());
        m_main->RegisterRoomChatDlg(QString::number(kRoom), chat);
        auto m = Open(0);
        m->SetRoomIntroduce(QStringLiteral("旧的介绍"));
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        auto *intro = Child<QPlainTextEdit>(m.get(), "labIntro");
        // Leaving the editor is what saves, so the helper sends the focus-out event itself and
        // does not depend on the desktop moving the focus.
        const auto edit = [&](const QString &text) {
            m->AlterRoomIntroInfo();
            intro->setPlainText(text);
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(intro, &out);
        };
        // Neither blank text nor the old text with spaces around it counts as a change, so no
        // request 101 goes out.
        edit(QStringLiteral("   "));
        edit(QStringLiteral(" 旧的介绍 "));
        QVERIFY(m_fx.SentOf(101).isEmpty());
        edit(QStringLiteral("新的介绍"));
        // The same text again is compared with the one just saved, so a single request is sent for
        // the two edits.
        edit(QStringLiteral("新的介绍"));
        const QList<QByteArray> bodies = m_fx.BodiesOf(101);
        QCOMPARE(bodies.size(), 1);
        // The request holds the room at offset 16 and the text in a 256-byte field from offset 20.
        QCOMPARE(MailboxBytes::GetU32(bodies[0], 16), quint32(kRoom));
        QCOMPARE(MailboxBytes::GetText(bodies[0], 20, 256), QByteArray("新的介绍"));
        QVERIFY(m_main->GetRoomInfoById(kRoom, room));
        QCOMPARE(MailboxBytes::GetText(RecordBytes(room), 68, 256), QByteArray("新的介绍"));
        QCOMPARE(chat->AnnouncementEditor()->toPlainText(), QStringLiteral("新的介绍"));
        QCOMPARE(chat->AnnouncementLabel()->toolTip(), QStringLiteral("新的介绍"));
        // One announcement: the chat window's record and text are the new ones, so the
        // manager it opens shows them and its own editor, left unchanged, sends nothing.
        QCOMPARE(chat->getAnnouncement(), QStringLiteral("新的介绍"));
        QCOMPARE(MailboxBytes::GetText(RecordBytes(chat->Room()), 68, 256), QByteArray("新的介绍"));
        chat->show();
        QVERIFY(QTest::qWaitForWindowExposed(chat));
        QTest::mouseDClick(chat->AnnouncementEditor()->viewport(), Qt::LeftButton);
        QVERIFY(!chat->AnnouncementEditor()->isReadOnly());
        // Moving the focus to the input ends the edit that the double click began. The text is
        // unchanged, so the count of 101 requests stays at one.
        chat->Input()->setFocus();
        QTRY_VERIFY(!chat->AnnouncementEditor()->hasFocus());
        QCOMPARE(m_fx.BodiesOf(101).size(), 1);
        // The first manager is gone before the chat window opens its own, so the introduction read
        // below comes from what the chat window holds.
        m.reset();
        chat->OpenRoomMemManage(0, 0);
        QVERIFY(chat->MemberManager());
        QCOMPARE(chat->MemberManager()->Introduction(), QStringLiteral("新的介绍"));
    }

    // ---- Visitor and closing ---------------------------------------------------------------

    void visitorApplication()
    {
        NoticeRecorder notices;
        auto m = Open(2);
        _st_RoomInfo info;
        info.nRoomId = kRoom;
        info.nJoinRule = 1;
        _st_RoomInfo other = info;
        other.nRoomId = kRoom + 1;
        // The map also contains the room applied for, so the test can show that it is left out of
        // the recommendations.
        QMap<int, _st_RoomInfo> rooms{{kRoom, info}, {kRoom + 1, other}};
        m->SetRoomInfo(info, rooms);
        // The second argument decides: 2 refuses with a notice and opens no dialog, 1 lets the
        // application through. The join rule in the room info stays 1 in both attempts.
        m->SetUserRole(2, 2);
        m->SendApplyJionMsg();
        QCOMPARE(notices.Texts(), QStringList{QStringLiteral("本群不允许您加入!")});
        QCOMPARE(m->applications, 0);
        m->SetUserRole(2, 1);
        m->SendApplyJionMsg();
        QCOMPARE(m->applications, 1);
        QCOMPARE(m->appliedRoom.nRoomId, kRoom);
        // The wizard recommends the other rooms, not the one applied to.
        QCOMPARE(m->recommendedRooms, QList<int>{kRoom + 1});
        QCOMPARE(notices.Texts().size(), 1);
    }

    void closesOnce()
    {
        auto m = Open(0);
        m->SetUserRole(0, 0);
        QSignalSpy closed(m.get(), &RoomMemManage::CloseRoomMemManage);
        m->show();
        QTest::mouseClick(Child<QPushButton>(m.get(), "btClose"), Qt::LeftButton);
        QVERIFY(!m->isVisible());
        QVERIFY(!m->PollTimer().isActive());
        // Closing a window that is already closed must not emit the signal again.
        m->close();
        QCOMPARE(closed.count(), 1);
        // Showing the window again arms the signal anew, so the second real close brings the count
        // to 2.
        m->show();
        m->close();
        QCOMPARE(closed.count(), 2);
    }
};

QTEST_MAIN(TestRoomMemManage)
#include "tst_roommemmanage.moc"
