// The chat window as a window: each one polls only its own peer's mailbox
// (also while that peer is blocked), the first batch arrives silently, the
// title, the close sequence (dialogClose once; a log-out meanwhile is safe;
// a declined question about running file transfers keeps the window),
// maximising and dragging, and the keys that send or close.

#include "chatwindowfixture.h"

#include "WidgetKit/noticedialog.h"
#include "WidgetKit/textgif.h"
#include "chat/chatshistory.h"
#include "chat/filetransfer.h"
#include "dialogwatch.h"
#include "testscreens.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace ChatFixture;

namespace {

QPushButton *ButtonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestChatDialog : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void polls_eachWindowTakesOnlyItsPeersMessages();
    void polls_sleepUntilTheirMailboxGetsAMessage();
    void sound_firstBatchSilentThenSoundThree();
    void flood_viewKeepsTheNewestInOrderAndShowsThemInBatches();
    void title_brandNameShowsTheNick_data();
    void title_brandNameShowsTheNick();
    void close_reportsOnceAndSurvivesDeletionMeanwhile();
    void close_declinedQuestionKeepsPolling();
    void close_logOutWhileAskingIsSafe();
    void maximise_titleDoubleClickTogglesAndDragRestores();
    void maximise_dragPlacesTheRestoredWindow_data();
    void maximise_dragPlacesTheRestoredWindow();
    void keys_sendKeyAndCloseKey_data();
    void keys_sendKeyAndCloseKey();
};

void TestChatDialog::polls_eachWindowTakesOnlyItsPeersMessages()
{
    AddFriends({{QStringLiteral("20002"), QStringLiteral("老王")},
                {QStringLiteral("20003"), QStringLiteral("老李")}});
    Friend wang;
    FillPeer(wang, QStringLiteral("20002"), QStringLiteral("老王"));
    Friend li;
    FillPeer(li, QStringLiteral("20003"), QStringLiteral("老李"));
    ChatDialog first(&wang, Window(), 0);
    ChatDialog second(&li, Window(), 0);
    first.SetTiming(Fast());
    second.SetTiming(Fast());
    m_db->SaveShieldPerson(QStringLiteral("li"), QStringLiteral("20003"), QStringLiteral("老李"), 2, 0);

    Deliver(QStringLiteral("20003"), QByteArray("给老李的话"));
    Deliver(QStringLiteral("20002"), QByteArray("给老王的话"));
    QTRY_VERIFY(first.ViewText().contains(QStringLiteral("给老王的话")));
    QVERIFY(!first.ViewText().contains(QStringLiteral("给老李的话")));
    // The blocked peer's window took its message and keeps it unshown.
    QTRY_COMPARE(m_scheduler->WaitingCount(WINDOW_CHAT, QStringLiteral("20003")), 0);
    QVERIFY(!second.ViewText().contains(QStringLiteral("给老李的话")));
    Deliver(QStringLiteral("20003"), QByteArray("第二句"));

    m_db->DeleteShieldPerson(QStringLiteral("20003"));
    QTRY_VERIFY(second.ViewText().contains(QStringLiteral("给老李的话")));
    QTRY_VERIFY(second.ViewText().contains(QStringLiteral("第二句")));
    QVERIFY(second.ViewText().indexOf(QStringLiteral("给老李的话")) <
            second.ViewText().indexOf(QStringLiteral("第二句")));
    QVERIFY(!second.ViewText().contains(QStringLiteral("给老王的话")));
}

// With nothing filed for the window its polls stop; a chat message filed
// for the peer wakes the chat poll, which sleeps again once it is shown.
void TestChatDialog::polls_sleepUntilTheirMailboxGetsAMessage()
{
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.SetTiming(Fast());
    QTRY_VERIFY(!window.ChatPollTimer().isActive());
    QTRY_VERIFY(!window.FilePollTimer().isActive());
    QTRY_VERIFY(!window.ProgressPollTimer().isActive());

    Deliver(QString::fromLatin1(kPeerId), QByteArray("醒醒"));
    QTRY_VERIFY(window.ViewText().contains(QStringLiteral("醒醒")));
    QTRY_VERIFY(!window.ChatPollTimer().isActive());
    QVERIFY(!window.FilePollTimer().isActive());
}

void TestChatDialog::sound_firstBatchSilentThenSoundThree()
{
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.SetTiming(Fast());
    Deliver(QString::fromLatin1(kPeerId), QByteArray("一"));
    QTRY_VERIFY(window.ViewText().contains(QStringLiteral("一")));
    QVERIFY(m_player.played.isEmpty());
    Deliver(QString::fromLatin1(kPeerId), QByteArray("二"));
    QTRY_VERIFY(window.ViewText().contains(QStringLiteral("二")));
    QCOMPARE(m_player.played, QStringList{m_program->FilePath(QStringLiteral("sound/3.wav"))});
}

// Floods into an open window: the view keeps the newest messages in the
// order they came, and a burst is shown a batch at a time with the event
// loop turning in between.
void TestChatDialog::flood_viewKeepsTheNewestInOrderAndShowsThemInBatches()
{
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.SetTiming(Fast());
    const int limit = ChatDialog::kMaxShownMessages;
    const int flood = 3 * limit + 7;
    TextGif *view = window.ChatView();

    // Samples of the view, taken by a call that posts itself again each time
    // it runs: it runs once between any two calls posted one after the other.
    QList<int> counts;
    QObject probe;
    std::function<void()> sample = [&] {
        if (counts.isEmpty() || counts.last() != view->MessageCount())
            counts << view->MessageCount();
        QMetaObject::invokeMethod(&probe, sample, Qt::QueuedConnection);
    };
    sample();

    int sent = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < flood; ++i, ++sent)
            Deliver(QString::fromLatin1(kPeerId),
                    QStringLiteral("消息%1号").arg(sent, 5, 10, QLatin1Char('0')).toUtf8());
        const QString last = QStringLiteral("消息%1号").arg(sent - 1, 5, 10, QLatin1Char('0'));
        QTRY_VERIFY_WITH_TIMEOUT(window.ViewText().contains(last), 60000);
        QTRY_VERIFY(!window.ChatPollTimer().isActive());

        QCOMPARE(view->MessageCount(), limit);
        QVERIFY(view->document()->blockCount() <= 3 * limit);
        const QString text = window.ViewText();
        int at = -1;
        for (int n = sent - limit; n < sent; ++n) {
            const int next = text.indexOf(QStringLiteral("消息%1号").arg(n, 5, 10, QLatin1Char('0')));
            QVERIFY2(next > at, qPrintable(QString::number(n)));
            at = next;
        }
        QVERIFY(!text.contains(QStringLiteral("消息%1号").arg(sent - limit - 1, 5, 10, QLatin1Char('0'))));
    }
    // The view grew a batch at a time, never all at once.
    QVERIFY(counts.contains(ChatDialog::kChatBatchSize));
    for (int i = 1; i < counts.size(); ++i)
        QVERIFY2(counts.at(i) - counts.at(i - 1) <= ChatDialog::kChatBatchSize,
                 qPrintable(QString::number(i)));
}

void TestChatDialog::title_brandNameShowsTheNick_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("title");
    QTest::newRow("remark Zq") << QStringLiteral("Zq") << QStringLiteral("王大锤");
    QTest::newRow("own remark") << QStringLiteral("锤子") << QStringLiteral("锤子");
    QTest::newRow("no remark") << QString() << QStringLiteral("王大锤");
}

void TestChatDialog::title_brandNameShowsTheNick()
{
    QFETCH(QString, remark);
    QFETCH(QString, title);
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("王大锤"), 1, remark);
    ChatDialog window(&peer, nullptr, 0);
    QCOMPARE(window.TitleText(), title);
    QCOMPARE(window.windowTitle(), title);
    // The peer's head lines carry the same name.
    window.HandleChatBuffer(
        ChatBuffer(QString::fromLatin1(kPeerId), QStringLiteral("2025-12-14 18:00:05"), "hi"));
    QVERIFY(window.ViewText().contains(title));
}

void TestChatDialog::close_reportsOnceAndSurvivesDeletionMeanwhile()
{
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    {
        ChatDialog window(&peer, nullptr, 0);
        window.SetTiming(Fast());
        window.show();
        QSignalSpy closed(&window, &ChatDialog::dialogClose);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Every other way to close meanwhile is the same close.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnExit")), Qt::LeftButton);
        window.onbtnCloseClicked();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), QString::fromLatin1(kPeerId));
        // Messages after the close are not taken any more.
        Deliver(QString::fromLatin1(kPeerId), QByteArray("太晚了"));
        bool waited = false;
        QTimer::singleShot(50, [&waited] { waited = true; });
        QTRY_VERIFY(waited);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_scheduler->WaitingCount(WINDOW_CHAT, QString::fromLatin1(kPeerId)), 1);
    }

    // The main window's log-out deletes a window whose report is still pending.
    AddFriends({{QString::fromLatin1(kPeerId), QStringLiteral("老王")}});
    Window()->CreateChatDlg(Window()->GetFriendById(QString::fromLatin1(kPeerId)), 0);
    QPointer<ChatDialog> open = Window()->GetChatDlg(QString::fromLatin1(kPeerId));
    QVERIFY(open);
    QSignalSpy closed(open.data(), &ChatDialog::dialogClose);
    open->onbtnCloseClicked();
    QVERIFY(!Window()->GetChatDlg(QString::fromLatin1(kPeerId)));
    m_window.reset(); // deletes its windows
    QVERIFY(!open);
    bool waited = false;
    QTimer::singleShot(300, [&waited] { waited = true; });
    QTRY_VERIFY(waited);
    QCOMPARE(closed.count(), 0);
}

namespace {

// Answers the close question once it shows: @p answer is "是" or "否".
// @p meanwhile runs first, while the question is open.
struct CloseQuestion
{
    QString title;
    bool answered = false;
};

std::shared_ptr<CloseQuestion> AnswerCloseQuestion(const QString &answer,
                                                   std::function<void()> meanwhile = {})
{
    auto seen = std::make_shared<CloseQuestion>();
    WhenShown<NoticeDialog>([seen, answer, meanwhile](NoticeDialog *question) {
        seen->title = question->Title();
        QPointer<NoticeDialog> guard(question);
        if (meanwhile)
            meanwhile();
        if (guard)
            QTest::mouseClick(ButtonWithText(guard, answer), Qt::LeftButton);
        seen->answered = true;
    });
    return seen;
}

int OpenQuestions()
{
    int open = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<NoticeDialog *>(widget) && widget->isVisible())
            ++open;
    return open;
}

} // namespace

void TestChatDialog::close_declinedQuestionKeepsPolling()
{
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.SetTiming(Fast());
    window.show();
    window.onbtnChatHistoryClicked(); // the side panel that holds the file rows
    QVERIFY(window.HistoryPanel());
    FileTransfer *files = window.HistoryPanel()->GetFileTransfer();
    QVERIFY(files->addTransferFile(FileTransferControl::TypeReceive, QStringLiteral("报表.xls"), 2048,
                                   QString(), QStringLiteral("2025-12-14 18:00:00"), true, 0));
    QSignalSpy closed(&window, &ChatDialog::dialogClose);
    QPushButton *closeButton = window.findChild<QPushButton *>(QStringLiteral("btnClose"));

    // Declined. While the question is open the window still takes its
    // messages, and a second close request asks nothing more.
    bool shownMeanwhile = false;
    int questionsMeanwhile = -1;
    auto declined = AnswerCloseQuestion(QStringLiteral("否"), [&] {
        Deliver(QString::fromLatin1(kPeerId), QByteArray("问的时候"));
        shownMeanwhile =
            QTest::qWaitFor([&] { return window.ViewText().contains(QStringLiteral("问的时候")); });
        window.onbtnCloseClicked();
        QCoreApplication::processEvents();
        questionsMeanwhile = OpenQuestions();
    });
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QTRY_VERIFY(declined->answered);
    QCOMPARE(declined->title, QStringLiteral("文件传输"));
    QVERIFY(shownMeanwhile);
    QCOMPARE(questionsMeanwhile, 1);
    QTRY_COMPARE(OpenQuestions(), 0);
    QVERIFY(window.isVisible());
    QVERIFY(!window.IsClosing());
    QCOMPARE(files->getTransferCount(), 1);
    QVERIFY(FileRequests().isEmpty());
    Deliver(QString::fromLatin1(kPeerId), QByteArray("还在吗"));
    QTRY_VERIFY(window.ViewText().contains(QStringLiteral("还在吗")));
    QCOMPARE(closed.count(), 0);

    // Asked again and accepted: the peer hears that every transfer ends
    // (file operation 11), the rows go, the window reports its end once.
    auto accepted = AnswerCloseQuestion(QStringLiteral("是"));
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QTRY_VERIFY(accepted->answered);
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(FileRequests().size(), 1);
    QCOMPARE(LeReader(FileRequests().at(0), 0).u32(), 11u);
    QCOMPARE(LeReader(FileRequests().at(0), 17).text(12), QByteArray(kPeerId));
    QCOMPARE(files->getTransferCount(), 0);
    QVERIFY(!window.isVisible());
}

void TestChatDialog::close_logOutWhileAskingIsSafe()
{
    AddFriends({{QString::fromLatin1(kPeerId), QStringLiteral("老王")}});
    Window()->CreateChatDlg(Window()->GetFriendById(QString::fromLatin1(kPeerId)), 0);
    QPointer<ChatDialog> open = Window()->GetChatDlg(QString::fromLatin1(kPeerId));
    QVERIFY(open);
    open->SetTiming(Fast());
    open->onbtnChatHistoryClicked();
    QVERIFY(open->HistoryPanel()->GetFileTransfer()->addTransferFile(
        FileTransferControl::TypeReceive, QStringLiteral("报表.xls"), 2048, QString(),
        QStringLiteral("2025-12-14 18:00:00"), true, 0));
    QSignalSpy closed(open.data(), &ChatDialog::dialogClose);

    // The log-out deletes the chat windows while the question is still open.
    auto asked = AnswerCloseQuestion(QStringLiteral("是"), [this] { m_window.reset(); });
    QTest::mouseClick(open->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QTRY_VERIFY(asked->answered);
    QVERIFY(!open);
    QCOMPARE(closed.count(), 0);
    QVERIFY(FileRequests().isEmpty());
    QTRY_COMPARE(OpenQuestions(), 0);
}

void TestChatDialog::maximise_titleDoubleClickTogglesAndDragRestores()
{
    TestScreens screens({TestScreens::Screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 990))});
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.setGeometry(100, 100, 700, 560);
    window.show();
    const QRect normal = window.geometry();

    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    QVERIFY(window.IsMaximizedByButton());
    QCOMPARE(window.geometry(), QRect(0, 0, 1280, 990));
    // Outside the title area a double click changes nothing.
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QVERIFY(window.IsMaximizedByButton());
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    QVERIFY(!window.IsMaximizedByButton());
    QCOMPARE(window.geometry(), normal);

    // Dragging the maximised window by its title: normal size, under the cursor.
    window.showDialogMax();
    const QPoint press(900, 30);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, window.mapFromGlobal(press));
    const QPoint to(1000, 300);
    QMouseEvent move(QEvent::MouseMove, window.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QVERIFY(!window.IsMaximizedByButton());
    QCOMPARE(window.size(), normal.size());
    QCOMPARE(window.pos(), QPoint(to.x() - normal.width() / 2, press.y() - 20));
}

void TestChatDialog::maximise_dragPlacesTheRestoredWindow_data()
{
    // The normal window is 700 wide; press and move in screen coordinates.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("placed");
    // Pressed on the top edge: the window stays at the top, centred on where it was pressed.
    QTest::newRow("pressed on the top edge") << QPoint(900, 10) << QPoint(1000, 300) << QPoint(900 - 350, 0);
    // Pressed left of half the normal width: the window keeps the left edge.
    QTest::newRow("pressed near the left") << QPoint(200, 30) << QPoint(600, 300) << QPoint(0, 10);
}

void TestChatDialog::maximise_dragPlacesTheRestoredWindow()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(QPoint, placed);
    TestScreens screens({TestScreens::Screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 990))});
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.setGeometry(100, 100, 700, 560);
    window.show();
    const QSize normal = window.size();
    window.showDialogMax();
    QVERIFY(window.IsMaximizedByButton());
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, window.mapFromGlobal(press));
    QMouseEvent move(QEvent::MouseMove, window.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QVERIFY(!window.IsMaximizedByButton());
    QCOMPARE(window.size(), normal);
    QCOMPARE(window.pos(), placed);
}

void TestChatDialog::keys_sendKeyAndCloseKey_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("closes");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("0: Return sends") << 0 << none << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("0: keypad Enter sends")
        << 0 << int(Qt::KeypadModifier) << int(Qt::Key_Enter) << 1 << false;
    QTest::newRow("0: Ctrl+Return does not") << 0 << ctrl << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("1: Return is a new line") << 1 << none << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("1: Ctrl+Return sends") << 1 << ctrl << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("close key Ctrl+Shift+C")
        << 0 << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_C) << 0 << true;
    QTest::newRow("C with Ctrl alone types") << 0 << ctrl << int(Qt::Key_C) << 0 << false;
}

void TestChatDialog::keys_sendKeyAndCloseKey()
{
    QFETCH(int, pattern);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(int, sends);
    QFETCH(bool, closes);
    m_config->SetSendMsgPattern(pattern);
    QVERIFY(m_config->WriteConfig()); // the window reads the settings file again
    m_config->SetHotKeyPair(Qt::Key_C, 2 | 4);
    Friend peer;
    FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
    ChatDialog window(&peer, nullptr, 0);
    window.SetTiming(Fast());
    window.show();
    window.Input()->setPlainText(QStringLiteral("晚上好"));
    QTest::keyClick(window.Input(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(SentOf(22).size(), sends);
    QCOMPARE(window.IsClosing(), closes);
    if (!sends && !closes)
        QVERIFY(window.Input()->toPlainText().contains(QStringLiteral("晚上好")));
}

QTEST_MAIN(TestChatDialog)
#include "tst_chatdialog.moc"
