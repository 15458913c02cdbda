// The chat window as a window: each one polls only its own peer's mailbox
// (also while that peer is blocked), the first batch arrives silently, the
// title, the close sequence (dialogClose once; a log-out meanwhile is safe), maximising and dragging, and the
// keys that send or close.

#include "chatwindowfixture.h"

#include "WidgetKit/textgif.h"
#include "testscreens.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace ChatFixture;

namespace {

} // namespace

class TestChatDialog : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void polls_eachWindowTakesOnlyItsPeersMessages();
    void sound_firstBatchSilentThenSoundThree();
    void title_brandNameShowsTheNick_data();
    void title_brandNameShowsTheNick();
    void close_reportsOnceAndSurvivesDeletionMeanwhile();
    void maximise_titleDoubleClickTogglesAndDragRestores();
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
