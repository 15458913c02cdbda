// The chat window's tools: the shake, blocking and unblocking the peer,
// keeping the window on top, the send-key menu and the advertisements.

#include "chatwindowfixture.h"

#include "WidgetKit/textgif.h"
#include "core/mailboxkey.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>

using namespace ChatFixture;

namespace {

// Builds a complete incoming shake: a head of 4 + 1 + 2 + 4 + 1 + 12 + 4 = 28 bytes and a body of
// 12 + 12 + 20 + 4 = 48. The receiver's id comes before the sender's, the other way round from
// chat message 22.
QByteArray ShakeBuffer(quint32 kind)
{
    const QByteArray body = LeWriter()
                                .text(QString::fromLatin1(kOwnId), 12)
                                .text(QString::fromLatin1(kPeerId), 12)
                                .text(QStringLiteral("2025-12-14 18:30:00"), 20)
                                .u32(kind)
                                .data();
    // The literal 48 in the head and the body's size are separate fields that happen to have the
    // same value. The size is taken from the body, so it follows if a field there changes.
    return LeWriter()
        .zeros(4)
        .u8(0xAA)
        .zeros(2)
        .u32(48)
        .u8(1)
        .zeros(12)
        .u32(quint32(body.size()))
        .bytes(body)
        .data();
}

// Replaces each step that would wait for a user, such as questions, the list of blocked people and
// the menu, with a preset answer or a counter. The rest of the window runs as it is.
class ToolChat : public ChatDialog
{
public:
    using ChatDialog::ChatDialog;
    // Both answers default to yes. A test of a refusal has to change them before the click.
    bool acceptBlock = true;
    bool acceptUnblock = true;
    // Counts the questions and not the acceptances, so a test can wait for the question itself.
    int unblockAsked = 0;
    int shieldListsRun = 0;
    QList<QPoint> moves;
    // Whether the window counted itself shaking at each move: a shake that
    // runs at full speed can be over before a test looks.
    QVector<bool> shakingAtMoves;

protected:
    bool AskBlockPeer() override { return acceptBlock; }
    bool AskUnblockQuestion() override
    {
        ++unblockAsked;
        return acceptUnblock;
    }
    void RunShieldUsers() override { ++shieldListsRun; }
    // Left empty because a menu that is run blocks until it is closed. The actions are prepared by
    // the caller, so their icons can still be checked.
    void RunMenu(const QList<QAction *> &, const QPoint &) override {}
    // The state is noted before the base class moves the window. The base call has to stay:
    // without it the window would not move, and the check of its final position would prove
    // nothing.
    void ShakeMoveTo(const QPoint &pos) override
    {
        moves << pos;
        shakingAtMoves << IsShaking();
        ChatDialog::ShakeMoveTo(pos);
    }
};

} // namespace

class TestChatTools : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void shake_twoClicksSendOneShakeAndStoreTheRow();
    void shake_offlinePromptsSendNothing_data();
    void shake_offlinePromptsSendNothing();
    void shake_incomingMovesOnlyForKindZero_data();
    void shake_incomingMovesOnlyForKindZero();
    void block_sendsFiftySevenAndStoresTheRow();
    void block_acceptedUnblockSendsFiftySevenAndRaisesTheVersion();
    void block_openListAsksForFortyOne();
    void topMost_textsAlternateAndOnlyThatKeyIsWritten();
    void sendKey_choiceIsWrittenAndIconed();
    void advertise_withoutRowsBothViewsStayHidden();

private:
    // Opens a window ready for use. The peer's status is set before construction and the short
    // timings before show(). A step scale of 0 takes the waiting out of the shake. The tests of
    // blocking pass mode 2.
    std::unique_ptr<ToolChat> Chat(int peerStatus = 0, int mode = 0)
    {
        Friend peer;
        FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("李小红"));
        peer.getBascInfo()->SetStatus(peerStatus);
        auto chat = std::make_unique<ToolChat>(&peer, nullptr, mode);
        chat->SetTiming(Fast());
        chat->SetShakeStepScale(0.0);
        chat->show();
        return chat;
    }
    /** @brief The friend-list version the settings file holds. */
    int StoredFriendListVer() const
    {
        QSettings ini(m_config->GetIniPath(), QSettings::IniFormat);
        return ini
            .value(QStringLiteral("%1/FriendListVer").arg(QLatin1String(LoginUserConfig::kIniGroup)), -1)
            .toInt();
    }
    // Flushes first so that pending writes are seen. After a failed flush the result is empty,
    // which a test expecting rows reports as a failure.
    QList<QStringList> Rows(const QString &sql)
    {
        QList<QStringList> rows;
        if (m_db->Flush())
            m_db->SqlSelect(sql, rows);
        return rows;
    }
};

// The second click comes while the first shake is still running and must be dropped. It leaves
// neither a message nor a row, hence two messages and two rows after three clicks.
void TestChatTools::shake_twoClicksSendOneShakeAndStoreTheRow()
{
    auto chat = Chat();
    auto *button = chat->findChild<QPushButton *>(QStringLiteral("btnShake"));
    // The server clock may pass a second between the click and the check.
    const QByteArray before = ChatDialog::GetServerTimeText().toUtf8().leftJustified(20, '\0');
    button->click();
    button->click();
    const QByteArray after = ChatDialog::GetServerTimeText().toUtf8().leftJustified(20, '\0');
    QCOMPARE(SentOf(48).size(), 1);
    const QByteArray body = SentOf(48).first().body;
    QVERIFY(body.size() >= 48);
    // Receiver first, then sender, the same order ShakeBuffer() uses for the other direction. The
    // kind follows at 12 + 12 + 20 = 44, and 0 asks the other side to move its window.
    QCOMPARE(body.mid(0, 12), QByteArray(kPeerId).leftJustified(12, '\0'));
    QCOMPARE(body.mid(12, 12), QByteArray(kOwnId).leftJustified(12, '\0'));
    QVERIFY2(body.mid(24, 20) == before || body.mid(24, 20) == after, body.mid(24, 20).constData());
    QCOMPARE(LeReader(body, 44).u32(), 0u);
    // Once the shake and its rest are over a click sends again.
    QTRY_VERIFY_WITH_TIMEOUT(!chat->IsShaking(), 5000);
    button->click();
    QCOMPARE(SentOf(48).size(), 2);
    QVERIFY(chat->ViewText().contains(QStringLiteral("您给 李小红 发了个抖动！")));
    const QList<QStringList> rows = Rows(QStringLiteral("SELECT content FROM ChatHistory"));
    QCOMPARE(rows.size(), 2);
    // The stored sentence has no spaces around the name, unlike the one in the view. The
    // comparison covers the whole markup, so a change in the default font shows here too.
    QCOMPARE(rows.first().first(),
             QStringLiteral("<body style=\"font-family:'微软雅黑'; font-size:9pt; font-weight:400; "
                            "font-style:normal;\"><p><span "
                            "style=\"color:#0dafef;\">您给李小红发了个抖动！</span></p></body>"));
}

void TestChatTools::shake_offlinePromptsSendNothing_data()
{
    QTest::addColumn<int>("ownStatus");
    QTest::addColumn<int>("peerStatus");
    QTest::addColumn<QString>("prompt");
    // In both columns 2 means offline and 0 online. Just one side is offline in each row, so each
    // prompt can be put down to its own cause.
    QTest::newRow("own offline") << 2 << 0 << "您处于离线状态不能发送抖动！";
    QTest::newRow("peer offline") << 0 << 2 << "对方处于离线状态不能发送抖动！";
}

void TestChatTools::shake_offlinePromptsSendNothing()
{
    QFETCH(int, ownStatus);
    QFETCH(int, peerStatus);
    QFETCH(QString, prompt);
    m_config->GetUserBascInfo()->SetStatus(ownStatus);
    auto chat = Chat(peerStatus);
    // Calls the slot itself, so the refusal is tested apart from the state of the button.
    chat->onbtnShakeClicked();
    QCOMPARE(chat->PromptText(), prompt);
    QVERIFY(SentOf(48).isEmpty());
    QVERIFY(!chat->IsShaking());
}

void TestChatTools::shake_incomingMovesOnlyForKindZero_data()
{
    QTest::addColumn<quint32>("kind");
    QTest::addColumn<bool>("moves");
    QTest::newRow("0 shakes") << 0u << true;
    QTest::newRow("1 only shows") << 1u << false;
}

// Hands a raw buffer to the scheduler, so the path from dispatch to the window is tested as well.
// The notice and the sound come with both kinds; the movement depends on the kind alone.
void TestChatTools::shake_incomingMovesOnlyForKindZero()
{
    QFETCH(quint32, kind);
    QFETCH(bool, moves);
    auto chat = Chat();
    const QPoint before = chat->pos();
    // Forgets whatever was recorded while the window was being opened, so the counts below belong
    // to the incoming shake.
    chat->moves.clear();
    chat->shakingAtMoves.clear();
    // The shake is dispatched under the file offer's window type, together with the peer's id.
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_OFFER, QString::fromLatin1(kPeerId), ShakeBuffer(kind));
    QTRY_VERIFY_WITH_TIMEOUT(chat->ViewText().contains(QStringLiteral("李小红 给您发了个抖动！")), 5000);
    QCOMPARE(m_player.played.size(), 1);
    if (moves) {
        // The shake may already be over here: it is read from its moves, each
        // made while the window counted itself shaking, and the flag is down
        // once the last move has brought it back.
        QTRY_COMPARE_WITH_TIMEOUT(chat->moves.size(), 26, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!chat->IsShaking(), 5000);
        QCOMPARE(chat->shakingAtMoves, QVector<bool>(26, true));
        // Five rounds of right, up, left, left, down, then back to where it was.
        const QList<QPoint> round{{5, 0}, {0, -5}, {-5, 0}, {-5, 0}, {0, 5}};
        for (int i = 0; i < 25; ++i)
            QCOMPARE(chat->moves.at(i) - before, round.at(i % 5));
        QCOMPARE(chat->moves.last(), before);
    } else {
        QVERIFY(!chat->IsShaking());
        QVERIFY(chat->moves.isEmpty());
    }
    QCOMPARE(chat->pos(), before);
    // An incoming shake is displayed but not stored, whereas a sent one leaves a row.
    QVERIFY(Rows(QStringLiteral("SELECT content FROM ChatHistory")).isEmpty());
}

void TestChatTools::block_sendsFiftySevenAndStoresTheRow()
{
    auto chat = Chat(0, 2);
    auto *button = chat->findChild<QPushButton *>(QStringLiteral("btnShieldMsg"));
    QVERIFY(button->isVisible());
    const int version = m_config->GetFriendListVer();
    // A refusal comes first: the question was answered with no, so nothing may be sent. The same
    // button then succeeds, which shows that the refusal left it usable.
    chat->acceptBlock = false;
    button->click();
    QVERIFY(SentOf(57).isEmpty());
    chat->acceptBlock = true;
    button->click();
    QCOMPARE(SentOf(57).size(), 1);
    const QByteArray body = SentOf(57).first().body;
    QCOMPARE(body.mid(0, 12), QByteArray(kOwnId).leftJustified(12, '\0'));
    // The number at offset 12 tells the two uses of message 57 apart: 0 blocks, and 1 lifts the
    // block in the unblocking test. The peer's id follows it at 16.
    QCOMPARE(LeReader(body, 12).u32(), 0u);
    QCOMPARE(body.mid(16, 12), QByteArray(kPeerId).leftJustified(12, '\0'));
    QVERIFY(m_db->IsShieldPerson(QString::fromLatin1(kPeerId)));
    QCOMPARE(Rows(QStringLiteral("SELECT username, userid FROM ShieldPerson")),
             (QList<QStringList>{{QStringLiteral("李小红"), QString::fromLatin1(kPeerId)}}));
    // The version goes up by exactly one, in memory and in the file. The refused attempt before
    // must not have counted.
    QCOMPARE(m_config->GetFriendListVer(), version + 1);
    QCOMPARE(StoredFriendListVer(), version + 1);
    // The window now stands as one opened for a blocked peer: nothing more can be sent.
    QVERIFY(chat->IsBlocked());
    for (const char *name : {"btnSendMessage", "btnMsgDownLine", "btnShieldMsg"})
        QVERIFY2(!chat->findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);
}

void TestChatTools::block_acceptedUnblockSendsFiftySevenAndRaisesTheVersion()
{
    // The row has to be in the database before the window is built, since the window is expected
    // to be blocked as soon as it opens.
    m_db->SaveShieldPerson(QStringLiteral("李小红"), QString::fromLatin1(kPeerId), QStringLiteral("李小红"),
                           1, 0);
    QVERIFY(m_db->Flush());
    const int version = m_config->GetFriendListVer();
    auto chat = Chat(0, 2);
    QVERIFY(chat->IsBlocked());
    QVERIFY(!chat->findChild<QPushButton *>(QStringLiteral("btnSendMessage"))->isEnabled());
    // No click leads to this question: the window asks by itself some time after opening, so the
    // test has to wait. acceptUnblock is true by default, and the unblocking follows from that
    // answer.
    QTRY_COMPARE_WITH_TIMEOUT(chat->unblockAsked, 1, 5000);
    QCOMPARE(SentOf(57).size(), 1);
    QCOMPARE(LeReader(SentOf(57).first().body, 12).u32(), 1u);
    QVERIFY(!m_db->IsShieldPerson(QString::fromLatin1(kPeerId)));
    QVERIFY(Rows(QStringLiteral("SELECT userid FROM ShieldPerson")).isEmpty());
    QCOMPARE(m_config->GetFriendListVer(), version + 1);
    // Stored with the row it goes with: a later log-in compares the server's version with this one.
    QCOMPARE(StoredFriendListVer(), version + 1);
    // The send button stays as it was until the window opens again.
    QVERIFY(!chat->findChild<QPushButton *>(QStringLiteral("btnSendMessage"))->isEnabled());
}

void TestChatTools::block_openListAsksForFortyOne()
{
    auto chat = Chat(0, 2);
    chat->OpenManShiledPeopleLst();
    QCOMPARE(SentOf(41).size(), 1);
    QCOMPARE(SentOf(41).first().body.left(12), QByteArray(kOwnId).leftJustified(12, '\0'));
    // The request for the list goes out and the list window is started once; the override only
    // counts, so no dialog opens.
    QCOMPARE(chat->shieldListsRun, 1);
}

void TestChatTools::topMost_textsAlternateAndOnlyThatKeyIsWritten()
{
    m_config->SetIsWindowFront(false);
    // Written out at once so that the file exists with a known false before another writer changes
    // it.
    QVERIFY(m_config->WriteConfig());
    auto chat = Chat();
    // Another window's setting saved meanwhile stays as it is.
    {
        // The inner block ends the life of this object, and its destructor writes the 99 to the
        // file before the window saves its own key.
        QSettings ini(m_config->GetIniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("%1/FriendListVer").arg(QLatin1String(LoginUserConfig::kIniGroup)), 99);
    }
    chat->setDlgShowTopLever();
    // The text names what the action would do next and not the present state: it offers to keep
    // the window in front while the hint is off, and to cancel that while the hint is on.
    QCOMPARE(chat->TopMostAction()->text(), QStringLiteral("保持窗口最前端"));
    QVERIFY(!(chat->windowFlags() & Qt::WindowStaysOnTopHint));
    chat->setDlgShowTopLever();
    QCOMPARE(chat->TopMostAction()->text(), QStringLiteral("取消窗口最前端"));
    QVERIFY(chat->windowFlags() & Qt::WindowStaysOnTopHint);
    QSettings ini(m_config->GetIniPath(), QSettings::IniFormat);
    ini.beginGroup(QLatin1String(LoginUserConfig::kIniGroup));
    QCOMPARE(ini.value(QStringLiteral("IsWindowFront")).toBool(), true);
    // m_config does not know of the 99. Saving the whole configuration would have put back the
    // version held in memory.
    QCOMPARE(ini.value(QStringLiteral("FriendListVer")).toInt(), 99);
}

void TestChatTools::sendKey_choiceIsWrittenAndIconed()
{
    auto chat = Chat();
    m_config->SetSendMsgPattern(0);
    // Preparing the menu is what sets the icons from the current pattern, so the pattern is set
    // before this call. Pattern 0 marks Enter and 1 marks Ctrl+Enter.
    chat->SendMsgBtnMenu();
    QVERIFY(!chat->SendEnterAction()->icon().isNull());
    QVERIFY(chat->SendCtrlEnterAction()->icon().isNull());
    chat->actSendMsgCtrEnter();
    QCOMPARE(m_config->GetSendMsgPattern(), 1);
    // The mark moves with the choice itself; the menu is not prepared a second time.
    QVERIFY(chat->SendEnterAction()->icon().isNull());
    QVERIFY(!chat->SendCtrlEnterAction()->icon().isNull());
    QSettings ini(m_config->GetIniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("%1/iSendMsgPattern").arg(QLatin1String(LoginUserConfig::kIniGroup)))
                 .toInt(),
             1);
}

void TestChatTools::advertise_withoutRowsBothViewsStayHidden()
{
    auto chat = Chat();
    QWidget *top = chat->findChild<QWidget *>(QStringLiteral("topAdvertise"));
    QWidget *bottom = chat->findChild<QWidget *>(QStringLiteral("bottomAdvertise"));
    QVERIFY(top && bottom);
    // Says something only because Chat() has shown the window: a child of a hidden window reports
    // itself invisible in any case.
    QVERIFY(!top->isVisible());
    QVERIFY(!bottom->isVisible());
    QVERIFY(chat->AdvertiseUrls().isEmpty());
    // The second argument is appended to the address as it stands, so it has to bring its own "&".
    // The spelling "hight" is part of the expected address. Without rows the result is an empty
    // QUrl.
    QCOMPARE(ChatDialog::getAdvertiseUrl({{QStringLiteral("http://ad.example/x?a=1")}},
                                         QStringLiteral("&width=224&hight=40")),
             QUrl(QStringLiteral("http://ad.example/x?a=1&width=224&hight=40")));
    QCOMPARE(ChatDialog::getAdvertiseUrl({}), QUrl());
}

QTEST_MAIN(TestChatTools)
#include "tst_chattools.moc"
