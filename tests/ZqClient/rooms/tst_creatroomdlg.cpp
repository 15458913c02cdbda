// The room-creation wizard: the checks of page 1 and request 82, the tiles
// and their hover animation, the answer 4178 polled from the mailbox, and
// the finish (the room in the main window's tree, request 107, page 3).
// Answers are filed straight into the scheduler, built field by field.

#include "rooms/creatroomdlg.h"

#include "WidgetKit/newnoticedlg.h"
#include "core/imchatsch.h"
#include "core/mailboxkey.h"
#include "core/userbascinfo.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "search/showsearchcontent.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using MailboxBytes::Buffer;
using MailboxBytes::GetText;
using MailboxBytes::GetU32;
// Own id in every answer built here; the request checks compare against it too, so it has to be
// the id the fixture's user is logged in with.
constexpr char kOwn[] = "10001";
constexpr int kNewRoom = 5001;

// Answer 4178: own id, result at 12, room at 16, address text (16) at 20, port at 36.
QByteArray Answer(qint32 result, qint32 room, const QByteArray &address = "127.0.0.1", qint32 port = 9100)
{
    QByteArray field = address.left(16);
    field.append(QByteArray(16 - field.size(), '\0'));
    // The fields add up to 12 + 4 + 4 + 16 + 4 = 40 bytes; the "short" row below cuts exactly one
    // of them off.
    return LeWriter().text(QString::fromLatin1(kOwn), 12).i32(result).i32(room).bytes(field).i32(port).data();
}

// Request 82's body as its table lays it out.
QByteArray CreateRequest(const QByteArray &name, const QByteArray &intro, quint8 type, qint32 policy)
{
    // 309 is the end of the last field, 305 + 4. Starting from zeros means a comparison of the
    // whole body also checks the padding behind each text, not only the text itself.
    QByteArray body(309, '\0');
    MailboxBytes::PutText(body, 0, kOwn);
    MailboxBytes::PutText(body, 12, name);
    MailboxBytes::PutText(body, 44, intro);
    body[300] = char(type);
    MailboxBytes::PutU16(body, 301, 1);
    MailboxBytes::PutU16(body, 303, 500);
    MailboxBytes::PutU32(body, 305, quint32(policy));
    return body;
}

// Counts characters, which equals UTF-8 bytes only for ASCII such as the default letter. With
// U+4E2D each character takes three bytes, so Bytes(20, QChar(0x4E2D)) is 60 bytes long.
QString Bytes(int count, QChar c = QLatin1Char('a'))
{
    return QString(count, c);
}

} // namespace

// Each test drives a real wizard by clicking its named widgets and judges it by what the fixture
// recorded as sent, by the log and by the wizard's own state. The helpers build on each other:
// Open() shows page 0, OnPageOne() fills in a valid form, Answered() sends it and feeds one reply.
// Replies reach the wizard only when it polls, so most tests call RecvMsgData() themselves and
// stay independent of the timer.
class TestCreatRoomDlg : public QObject
{
    Q_OBJECT

private:
    // Declared before the main window made from it, so it is also destroyed after it.
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // Searches the whole tree below the widget by object name and type. Callers use the result
    // unchecked, so a widget renamed in the wizard has to be renamed here as well.
    template <typename T> static T *Child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    // The caller owns the wizard, which therefore dies at the end of the test function, before
    // cleanup() takes the main window away.
    std::unique_ptr<CreatRoomDlg> Open()
    {
        auto d = std::make_unique<CreatRoomDlg>(m_main.get(), nullptr);
        d->show();
        return d;
    }

    // A wizard on page 1 of a game room named "开奖交流", policy 1.
    std::unique_ptr<CreatRoomDlg> OnPageOne(const QString &intro = QStringLiteral("周五开奖"))
    {
        auto d = Open();
        // The tile comes first because its click is what leads to page 1; it also fixes the type 2
        // that request82() expects.
        Child<QPushButton>(d.get(), "btGame")->click();
        Child<QLineEdit>(d.get(), "lineGroupText")->setText(QStringLiteral("开奖交流"));
        Child<QPlainTextEdit>(d.get(), "plainTextEdit")->setPlainText(intro);
        Child<QAbstractButton>(d.get(), "radBtCheck")->click();
        return d;
    }

    // Only puts the message into the wizard's mailbox. Nothing happens in the wizard until
    // RecvMsgData() runs, called directly or by its poll timer.
    void File(quint32 id, const QByteArray &body)
    {
        m_fx.Scheduler().DispatchRecvMsg(WINDOW_CREATE_ROOM, QString::fromLatin1(kOwn), Buffer(id, body));
    }

    // Page 1 sent, the answer @p body filed and polled.
    std::unique_ptr<CreatRoomDlg> Answered(const QByteArray &body)
    {
        auto d = OnPageOne();
        // Sent before the answer is filed, so the poll finds a wizard that is waiting with both
        // buttons disabled, and a test can tell whether the answer ended that wait.
        Child<QPushButton>(d.get(), "cmdBtContinue")->click();
        File(4178, body);
        d->RecvMsgData();
        return d;
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    // The main window goes first, while the fixture it was made from is still set up.
    void cleanup()
    {
        m_main.reset();
        m_fx.TearDown();
    }

    // ---- Page 1 -------------------------------------------------------------------------

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("error");
        // Two spaces rather than nothing: a name is judged after trimming, so a blank one counts
        // as empty.
        QTest::newRow("empty name") << "  "
                                    << ""
                                    << "群名称不能为空，请填写群名称";
        // This row and the next two expect the same word to be found whatever its letter width,
        // case or inner spaces, so a plain substring search on the typed text would not pass them.
        QTest::newRow("full-width word") << "ｚＱ彩"
                                         << ""
                                         << "群名称不能包含敏感字符!";
        QTest::newRow("spaced word") << "z q"
                                     << ""
                                     << "群名称不能包含敏感字符!";
        QTest::newRow("mixed width") << "ZｑQ"
                                     << ""
                                     << "群名称不能包含敏感字符!";
        // Together with the last row this pins the limits from both sides: a name of 31 bytes is
        // the longest accepted and 32 the shortest refused, and likewise 127 and 128 for the
        // introduction.
        QTest::newRow("32 bytes") << Bytes(32) << ""
                                  << "群名称过长，请重命名";
        QTest::newRow("128-byte introduction") << "开奖" << Bytes(128) << "群介绍内容长度不能多于127个字符";
        QTest::newRow("31 bytes, 127-byte introduction") << Bytes(31) << Bytes(127) << "";
    }

    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, intro);
        QFETCH(QString, error);
        auto d = Open();
        Child<QPushButton>(d.get(), "btLotteryTicket")->click();
        auto *line = Child<QLineEdit>(d.get(), "lineGroupText");
        auto *edit = Child<QPlainTextEdit>(d.get(), "plainTextEdit");
        {
            // Past the live checks, as a text set from elsewhere would be.
            const QSignalBlocker a(line), b(edit);
            // With the live checks running, the 32 letters could be cut to 31 before the click,
            // and the row meant to reach the length error would pass as valid.
            line->setText(name);
            edit->setPlainText(intro);
        }
        Child<QPushButton>(d.get(), "cmdBtContinue")->click();
        auto *err = Child<QLabel>(d.get(), "labErr");
        // An empty expected error marks a row that has to be accepted.
        if (error.isEmpty()) {
            QVERIFY(err->isHidden());
            QCOMPARE(m_fx.BodiesOf(82).size(), 1);
            // Once the request is out, both buttons stay disabled until the answer or the
            // give-back, so neither a second request nor a step back can happen during the wait.
            QVERIFY(d->IsWaiting());
            QVERIFY(!Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
            QVERIFY(!Child<QPushButton>(d.get(), "cmdBtReturn")->isEnabled());
        } else {
            QVERIFY(!err->isHidden());
            QCOMPARE(err->text(), error);
            // A failed check must stop before anything is sent.
            QVERIFY(m_fx.SentOf(82).isEmpty());
            // Compares two truth values: the border is red exactly when the name is blank. For "
            // " both sides are true; for "z q" both are false, since the other errors show only
            // their text.
            QCOMPARE(line->styleSheet() == QStringLiteral("border-color: red"), name.trimmed().isEmpty());
        }
    }

    void request82_data()
    {
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QByteArray>("sentIntro");
        QTest::newRow("introduction") << "周五开奖" << QByteArray("周五开奖");
        // A blank introduction is not an error; the request carries a default welcome text in its
        // place.
        QTest::newRow("empty introduction") << "  " << QByteArray("欢迎大家加入该群交流!");
    }

    void request82()
    {
        QFETCH(QString, intro);
        QFETCH(QByteArray, sentIntro);
        auto d = OnPageOne(intro);
        Child<QPushButton>(d.get(), "cmdBtContinue")->click();
        const QList<MainWindowFixture::Sent> sent = m_fx.SentOf(82);
        QCOMPARE(sent.size(), 1);
        // Compares all 309 bytes at once: type 2 comes from the game tile and policy 1 from the
        // radio button, both set in OnPageOne().
        QCOMPARE(sent[0].declared, CreateRequest("开奖交流", sentIntro, 2, 1));
    }

    void liveLimits()
    {
        auto d = Open();
        Child<QPushButton>(d.get(), "btFriend")->click();
        auto *line = Child<QLineEdit>(d.get(), "lineGroupText");
        line->setText(Bytes(31));
        // The 32nd byte is refused as it is typed, and the 31 already there stay untouched.
        QTest::keyClicks(line, QStringLiteral("b"));
        QCOMPARE(line->text(), Bytes(31));
        line->clear();
        // 60 bytes put in at once, as a paste would be. The cut must fall between whole
        // characters: ten of them make 30 bytes, an eleventh would make 33. The lower bound of 29
        // keeps a wizard that simply empties the line from passing.
        line->insert(Bytes(20, QChar(0x4E2D)));
        QVERIFY(line->text().toUtf8().size() < 32 && line->text().toUtf8().size() >= 29);
        auto *edit = Child<QPlainTextEdit>(d.get(), "plainTextEdit");
        edit->insertPlainText(Bytes(127));
        QTest::keyClicks(edit, QStringLiteral("c"));
        QCOMPARE(edit->toPlainText(), Bytes(127));
        edit->clear();
        // The same for 300 bytes against the limit of 127: 42 characters make 126 bytes, which
        // lies in the accepted range of 125 to 127.
        edit->insertPlainText(Bytes(100, QChar(0x4E2D)));
        QVERIFY(edit->toPlainText().toUtf8().size() < 128 && edit->toPlainText().toUtf8().size() >= 125);
    }

    // ---- Tiles ---------------------------------------------------------------------------

    void tiles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("lottery") << "btLotteryTicket" << 0 << "彩票";
        QTest::newRow("friends") << "btFriend" << 1 << "朋友 同事";
        // The types do not follow the order of the rows: interest is 3 and game is 2, so a type
        // cannot be derived from a tile's position here.
        QTest::newRow("interest") << "btInterest" << 3 << "兴趣 爱好";
        QTest::newRow("game") << "btGame" << 2 << "游戏";
    }

    void tiles()
    {
        QFETCH(QString, button);
        QFETCH(int, type);
        QFETCH(QString, label);
        auto d = Open();
        QCOMPARE(d->CurrentPage(), 0);
        QVERIFY(Child<QWidget>(d.get(), "BottomWid")->isHidden());
        Child<QPushButton>(d.get(), qPrintable(button))->click();
        QCOMPARE(d->CurrentPage(), 1);
        QCOMPARE(d->RoomType(), type);
        QCOMPARE(Child<QLabel>(d.get(), "labelRoomTypeText")->text(), label);
        Child<QPushButton>(d.get(), "cmdBtReturn")->click();
        QCOMPARE(d->CurrentPage(), 0);
        // Going back keeps the type chosen last; it is not reset with the page.
        QCOMPARE(d->RoomType(), type);
    }

    void tileHover()
    {
        auto d = Open();
        auto *tile = Child<QWidget>(d.get(), "LotterWid");
        // Kept to compare with at the end, when leaving must restore exactly this style.
        const QString resting = tile->styleSheet();
        QVERIFY(resting.contains(QStringLiteral("stop:0.21 #01a9ec, stop:0.215 #5acfef")));
        // Sent by hand, so the test does not depend on where the real pointer is. The button
        // receives the event, but the style that changes is that of the tile widget.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Child<QPushButton>(d.get(), "btLotteryTicket"), &enter);
        QVERIFY(d->TileTimer().isActive());
        // Called directly in place of a timer tick. No event loop runs in this test, so the timer
        // cannot add steps of its own and the count below stays exact.
        d->BrushWidBackground();
        QVERIFY(
            tile->styleSheet().startsWith(QStringLiteral("#LotterWid{background-color: qlineargradient(")));
        // The first step draws the same stops as the resting style; the gradient moves only from
        // the second step on, by 0.005 each time.
        QVERIFY(tile->styleSheet().contains(QStringLiteral("stop:0.21 #01a9ec, stop:0.215 #5acfef")));
        d->BrushWidBackground();
        QVERIFY(tile->styleSheet().contains(QStringLiteral("stop:0.215 #01a9ec, stop:0.22 #5acfef")));
        // Starts at 2 for the two steps already made. The bound of 1000 ends the loop if the
        // animation never stops its timer, and the count below then fails.
        int ticks = 2;
        while (d->TileTimer().isActive() && ticks < 1000) {
            d->BrushWidBackground();
            ++ticks;
        }
        // From 0.21 to 0.995 in steps of 0.005 there are 157 moves, hence 158 styles; call 159
        // draws nothing new and stops the timer.
        QCOMPARE(ticks, 159); // 158 styles, then the stop
        QVERIFY2(tile->styleSheet().contains(QStringLiteral("stop:0.995 #01a9ec, stop:1 #5acfef")),
                 qPrintable(tile->styleSheet()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Child<QPushButton>(d.get(), "btLotteryTicket"), &leave);
        // Leaving restores the resting style even though the animation had already run to its end.
        QCOMPARE(tile->styleSheet(), resting);
    }

    // ---- The answer ------------------------------------------------------------------------

    void success()
    {
        auto d = Answered(Answer(0, kNewRoom, "10.0.0.8", 9100));
        QCOMPARE(d->CurrentPage(), 2);
        QCOMPARE(Child<QPushButton>(d.get(), "cmdBtContinue")->text(), QStringLiteral("完成创建"));
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtReturn")->isHidden());
        QVERIFY(!d->IsWaiting());
        // Checked as raw bytes at fixed offsets, because this record is sent unchanged as the tail
        // of request 107; finish() compares it there. Id, address and port come from the answer,
        // name and introduction from what was typed on page 1.
        const QByteArray record = RecordBytes(d->NewRoom());
        QCOMPARE(GetU32(record, 0), quint32(kNewRoom));
        QCOMPARE(GetText(record, 4, 16), QByteArray("10.0.0.8"));
        QCOMPARE(GetU32(record, 20), 1u);
        QCOMPARE(GetU32(record, 24), 9100u);
        QCOMPARE(GetText(record, 28, 32), QByteArray("开奖交流"));
        QCOMPARE(GetU32(record, 60), 0u);
        QCOMPARE(GetU32(record, 64), 2u);
        QCOMPARE(GetText(record, 68, 256), QByteArray("周五开奖"));
        QCOMPARE(GetU32(record, 324), 0u);
        QCOMPARE(GetU32(record, 340), 2u);
        QCOMPARE(GetU32(record, 348), 0u);
        // A successful answer alone does not add the room; that happens when the wizard is
        // finished or closed.
        QVERIFY(!m_main->IsRoomExist(kNewRoom));
    }

    void refusedAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("log");
        // The result is 0 in all these rows, so it is the check of the other fields that turns the
        // answer down, not the server.
        QTest::newRow("room id 0") << Answer(0, 0) << "room id 0 dropped";
        QTest::newRow("not IPv4") << Answer(0, kNewRoom, "::1") << "bad server address";
        QTest::newRow("address fills its field")
            << Answer(0, kNewRoom, "1.1.1.1.........") << "bad server address";
        QTest::newRow("port 0") << Answer(0, kNewRoom, "127.0.0.1", 0) << "bad server address";
        // One above the highest port number; cut to 16 bits it would turn into 0.
        QTest::newRow("port 65536") << Answer(0, kNewRoom, "127.0.0.1", 65536) << "bad server address";
        QTest::newRow("short") << Answer(0, kNewRoom).left(39) << "body of 39 bytes dropped";
    }

    // Each ends the wait only: page 1, both buttons back, nothing added.
    void refusedAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, log);
        // Opened before the helper runs, because the line is logged while the answer is polled.
        CapturedLog::Scope captured;
        auto d = Answered(body);
        QVERIFY2(captured.Contains(log), qPrintable(CapturedLog::Text()));
        QCOMPARE(d->CurrentPage(), 1);
        QVERIFY(!d->IsWaiting());
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtReturn")->isEnabled());
        QCOMPARE(d->RoomId(), 0);
    }

    // A refusal carries no room id; its text is shown all the same.
    void serverRefusal()
    {
        // Has to exist before the answer is polled, or the notice would not be recorded.
        NoticeRecorder notices;
        CapturedLog::Scope captured;
        auto d = Answered(Answer(7, 0));
        // The code reaches the notice unchanged. The result is judged before the room id: the same
        // id 0 with result 0 is dropped with a log line instead, as in refusedAnswers().
        QCOMPARE(notices.ErrorCodes(), QList<int>{7});
        QVERIFY(captured.Contains(QStringLiteral("Create Room fail")));
        QCOMPARE(d->CurrentPage(), 1);
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
        QVERIFY(!Child<QPushButton>(d.get(), "cmdBtReturn")->isHidden());
    }

    void twoAnswersAndAnotherId()
    {
        auto d = OnPageOne();
        Child<QPushButton>(d.get(), "cmdBtContinue")->click();
        // All three messages are filed before the single poll, so that one call has to empty the
        // mailbox: the first answer wins, the unknown id is logged without stopping the rest, and
        // the second answer changes neither room nor page.
        File(4178, Answer(0, kNewRoom));
        File(999, QByteArray(8, '\0'));
        File(4178, Answer(0, kNewRoom + 1));
        CapturedLog::Scope captured;
        QVERIFY(d->RecvMsgData());
        QCOMPARE(d->RoomId(), kNewRoom);
        QCOMPARE(d->CurrentPage(), 2);
        QVERIFY(captured.Contains(QStringLiteral("创建群界面，返回的消息Id = [ 999 ]不存在")));
        QVERIFY(captured.Contains(QStringLiteral("answer for %1 dropped").arg(kNewRoom + 1)));
    }

    void noAnswerThenLateSuccess()
    {
        auto d = OnPageOne();
        Child<QPushButton>(d.get(), "cmdBtContinue")->click();
        // One poll fewer than the limit: the wizard must still be waiting after the loop, and the
        // next empty poll is the one that gives the buttons back.
        for (int i = 1; i < CreatRoomDlg::kEmptyPollsBeforeGiveBack; ++i)
            QVERIFY(!d->RecvMsgData());
        QVERIFY(d->IsWaiting());
        QVERIFY(!Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
        QVERIFY(!d->RecvMsgData());
        QVERIFY(!d->IsWaiting());
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtContinue")->isEnabled());
        QVERIFY(Child<QPushButton>(d.get(), "cmdBtReturn")->isEnabled());
        // Giving back ends the wait, not the polling; a late answer can still be taken because the
        // timer keeps running.
        QVERIFY(d->PollTimer().isActive());
        File(4178, Answer(0, kNewRoom));
        // Runs the event loop, so here the wizard's own timer collects the answer instead of a
        // direct call.
        QTRY_COMPARE(d->CurrentPage(), 2);
    }

    // ---- Finishing ---------------------------------------------------------------------------

    void finish()
    {
        auto d = Answered(Answer(0, kNewRoom, "10.0.0.8", 9100));
        QStringList noticeTexts;
        // The click opens a modal notice and returns only once that is closed, so it is answered
        // from the second function while it is on screen. Ending it with 1 leads on to page 3;
        // closing it ends the wizard, as noticeDismissedCloses() shows.
        QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { Child<QPushButton>(d.get(), "cmdBtContinue")->click(); },
                                             [&](NewNoticeDlg *n) {
                                                 for (QLabel *label : n->findChildren<QLabel *>())
                                                     noticeTexts << label->text();
                                                 n->done(1);
                                             }));
        QVERIFY(noticeTexts.contains(QStringLiteral("创建群")));
        QVERIFY(m_main->IsRoomExist(kNewRoom));
        QVERIFY(m_main->RoomTree()->GetRoomItem(kNewRoom));
        const QList<MainWindowFixture::Sent> connects = m_fx.SentOf(107);
        QCOMPARE(connects.size(), 1);
        const QByteArray body = connects[0].declared;
        // 64 bytes about the user, followed by the room record of 356 bytes.
        QCOMPARE(body.size(), 420);
        const UserBascInfo &user = m_fx.User();
        UserBascInfo copy = user;
        QCOMPARE(GetU32(body, 0), 0u);
        QCOMPARE(GetText(body, 4, 12), QByteArray(kOwn));
        QCOMPARE(GetU32(body, 16), quint32(copy.GetStatus()));
        QCOMPARE(GetU32(body, 20), 1u);
        QCOMPARE(GetText(body, 24, 32), copy.GetNickName().toUtf8());
        QCOMPARE(GetU32(body, 56), copy.GetHeadPic().toUInt());
        QCOMPARE(GetU32(body, 60), 0u);
        QCOMPARE(body.mid(64), RecordBytes(d->NewRoom()));

        QCOMPARE(d->CurrentPage(), 3);
        QVERIFY(Child<QWidget>(d.get(), "titleWid")->isHidden());
        QCOMPARE(Child<QPushButton>(d.get(), "btnFinish")->text(), QStringLiteral("完 成"));
        QCOMPARE(Child<QComboBox>(d.get(), "cBoxType")->currentText(), QStringLiteral("  游戏"));
        // The nickname starts out as the room's name.
        QCOMPARE(Child<QLineEdit>(d.get(), "leRoomNickName")->text(), QStringLiteral("开奖交流"));
        QSignalSpy closed(d.get(), &CreatRoomDlg::SignalCloseCreatRoomDlg);
        // A blank nickname keeps the wizard open and shows the error; editing the text hides it
        // again, before any further click.
        Child<QLineEdit>(d.get(), "leRoomNickName")->setText(QStringLiteral("  "));
        Child<QPushButton>(d.get(), "btnFinish")->click();
        QVERIFY(!Child<QLabel>(d.get(), "labErrI")->isHidden());
        QCOMPARE(closed.count(), 0);
        Child<QLineEdit>(d.get(), "leRoomNickName")->setText(QStringLiteral("开奖"));
        QVERIFY(Child<QLabel>(d.get(), "labErrI")->isHidden());
        Child<QPushButton>(d.get(), "btnFinish")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!d->isVisible());
        // Still one: the room was connected when the notice was answered, and the last button only
        // closes the wizard.
        QCOMPARE(m_fx.SentOf(107).size(), 1);
    }

    void noticeDismissedCloses()
    {
        auto d = Answered(Answer(0, kNewRoom));
        QSignalSpy closed(d.get(), &CreatRoomDlg::SignalCloseCreatRoomDlg);
        QVERIFY(RunHandlerExec<NewNoticeDlg>([&] { Child<QPushButton>(d.get(), "cmdBtContinue")->click(); },
                                             [](NewNoticeDlg *n) { n->close(); }));
        QCOMPARE(closed.count(), 1);
        // Dismissing the notice skips page 3 but loses nothing: the room is added and connected
        // once, as on the full path.
        QVERIFY(m_main->IsRoomExist(kNewRoom));
        QCOMPARE(m_fx.SentOf(107).size(), 1);
    }

    // ---- The invitation page's friend search ---------------------------------------------

    // The search box lists the friends through the match list in choose mode: a double click
    // invites, a click picks for "添加", and a friend once invited is never listed again.
    void inviteSearchLeavesChosenOut()
    {
        QList<MainWindowFixture::FriendSpec> friends;
        // The digit of the nick completes the id, so "F1" becomes 20001 and "G3" becomes 20003.
        // Searches can thus match by nick ("F") or by id ("2").
        for (const char *nick : {"F1", "F2", "G3"})
            friends << MainWindowFixture::FriendSpec{QStringLiteral("2000") + QLatin1Char(nick[1]),
                                                     QLatin1String(nick), 3, 0, 1};
        MainWindowFixture::AddFriends(*m_main, friends);
        auto d = Answered(Answer(0, kNewRoom));
        QCOMPARE(d->CurrentPage(), 2);
        auto *line = Child<QLineEdit>(d.get(), "lineGroupName");
        Child<QPushButton>(d.get(), "btnText")->click();
        line->setText(QStringLiteral("F"));
        QVERIFY(d->SearchList() && d->SearchList()->isVisible());
        QListWidget *list = d->SearchList()->GetListWidget();
        // Reads the list anew at each call through the pointer taken above, so the wizard has to
        // refill the same list widget for every search rather than create another.
        const auto ids = [list] {
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->data(Qt::UserRole).toString();
            return shown;
        };
        QCOMPARE(ids(), (QStringList{"20001", "20002"}));

        const QPoint second = list->visualItemRect(list->item(1)).center();
        // A double click is a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        // One entry only: the click that comes first merely picks, and the double click must not
        // invite the friend twice.
        QCOMPARE(d->InvitedIds(), QStringList{"20002"});

        line->setText(QStringLiteral("2"));
        // All three ids contain a 2; 20002 is missing because it has been invited. Row 1 is
        // therefore 20003 in the click that follows.
        QCOMPARE(ids(), (QStringList{"20001", "20003"}));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        Child<QPushButton>(d.get(), "btAdd")->click();
        QCOMPARE(d->InvitedIds(), (QStringList{"20002", "20003"}));

        line->setText(QStringLiteral("200"));
        QCOMPARE(ids(), QStringList{"20001"});
    }

    void closedOnPageTwoStillAdds()
    {
        auto d = Answered(Answer(0, kNewRoom));
        QSignalSpy closed(d.get(), &CreatRoomDlg::SignalCloseCreatRoomDlg);
        Child<QPushButton>(d.get(), "cmdBtClose")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(m_main->IsRoomExist(kNewRoom));
        QCOMPARE(m_fx.SentOf(107).size(), 1);
        QVERIFY(!d->PollTimer().isActive());
        // A second close must be harmless: no further signal, and no second request for a room
        // already added.
        d->close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_fx.SentOf(107).size(), 1);
    }
};

// Creates the QApplication that the widgets need before the first test runs.
QTEST_MAIN(TestCreatRoomDlg)
#include "tst_creatroomdlg.moc"
