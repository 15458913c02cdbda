// The settings and problem-report windows through the login link against the
// IM peer: opening settings from the main window asks for the settings and
// shows the server's mode and block list, a changed mode reaches the server,
// a faulty answer is logged and read no further than its bytes, and a report
// arrives with the typed texts.

#include "settings/questionfeedbackdialog.h"
#include "settings/systemsettingdialog.h"

#include "WidgetKit/mylabel.h"
#include "WidgetKit/newnoticedlg.h"
#include "chat/cshieldusers.h"
#include "core/imchatsch.h"

#include "capturedlog.h"
#include "clientrequest.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "dialogwatch.h"
#include "recordingdesktopplatform.h"

#include "Quillet/quillet.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The account the link logs in with. The peer's verify mode, block list and reports are looked up
// or compared by it.
const QString kOwn = QString::fromLatin1(MailboxBytes::kOwnId);

// The link files its replies into the window's mailboxes; the test sees which came.
struct Delivery
{
    IMChatSch *scheduler = nullptr;
    QList<quint32> ids;
};

void DeliverToMailbox(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    // The context is really a Delivery, cast in init(), and must be cast back before use. Treating
    // it as an IMChatSch would read the wrong object.
    auto *delivery = reinterpret_cast<Delivery *>(context);
    // The message id is the 32-bit value at byte 7. It is noted first, then the message goes to
    // the real scheduler unchanged.
    delivery->ids << LeReader(message, 7).u32();
    IMChatSch::RecvMsgCallBack(delivery->scheduler, windowCode, key, message);
}

// Typed as the keyboard would, one character a key.
void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

// Runs the real windows against a listening peer. A request goes from the window to the scheduler,
// through the send sink to the link and over the socket to the peer; the answer returns through
// DeliverToMailbox into the scheduler's mailboxes. As the answers arrive asynchronously, results
// are awaited with QTRY macros.
class TestSettingsPeer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsShowTheServersModeAndListAndChangeIt();
    void faultyAnswersAreLoggedAndReadWithinTheirBytes_data();
    void faultyAnswersAreLoggedAndReadWithinTheirBytes();
    void reportArrivesWithTheTypedTexts();

private:
    QStringList StoredBlocked();

    MainWindowFixture m_fx;
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<ImLoginPeer> m_peer;
    std::unique_ptr<Quillet> m_link;
    Delivery m_delivery;
};

void TestSettingsPeer::init()
{
    m_fx.SetUp();
    m_fx.OpenDatabase();
    // The member outlives a single case, so it is replaced to drop what the previous case
    // recorded.
    m_desktop = RecordingDesktopPlatform();
    DesktopPlatform::SetCurrent(&m_desktop);
    m_peer = std::make_unique<ImLoginPeer>();
    QVERIFY(m_peer->Listen());
    // Starting with no ids matters: a 4103 left from the case before would satisfy the first wait
    // below before this link had connected.
    m_delivery = Delivery{&m_fx.Scheduler(), {}};
    m_link = std::make_unique<Quillet>();
    m_link->SetConnectRetryMs(20);
    // The peer must already be listening, because its port is known only then.
    m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_peer->Port());
    auto *context = reinterpret_cast<IMChatSch *>(&m_delivery);
    m_link->ISetParentObj(context);
    // Set before ConnectTcp() so that the first reply is not missed.
    m_link->SetCallBack(context, &DeliverToMailbox);
    m_link->ISetLoginUserId(kOwn);
    m_link->ConnectTcp();
    // The login request is sent only after this reply, and the windows may send only after 4354
    // has come as well.
    QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4103), 5000);
    m_link->IEntryObjMsgHandler(ClientRequest(2, LeWriter().text(kOwn, 128).i32(1).data()) +
                                QByteArray(1, '\0'));
    QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4354), 5000);
    // From here what the windows send goes out on the link.
    m_fx.Scheduler().SetSendSink([this](unsigned link, const QByteArray &message) {
        // Messages for other links are dropped here.
        if (link == MSG_LINK_CMD)
            m_link->IEntryObjMsgHandler(message);
    });
}

void TestSettingsPeer::cleanup()
{
    // The link goes first because its callback files replies in the fixture's scheduler, which
    // must still exist while the link does.
    m_link.reset();
    m_peer.reset();
    m_fx.TearDown();
    DesktopPlatform::SetCurrent(nullptr);
}

// Gives each stored row as one string, such as "30003|小明|3|1". The ids sort as text, so
// "123456789012" comes before "30003".
QStringList TestSettingsPeer::StoredBlocked()
{
    QStringList out;
    for (const QStringList &row : m_fx.DbRows(QStringLiteral(
             "SELECT userid, useralias, userheadpic, usersex FROM ShieldPerson ORDER BY userid")))
        out << row.join(QLatin1Char('|'));
    return out;
}

void TestSettingsPeer::settingsShowTheServersModeAndListAndChangeIt()
{
    // Mode and list are set before the window opens, since opening it is what sends the request.
    m_peer->SetVerifyMode(kOwn, 1);
    m_peer->SetBlockedUsers(kOwn, {{QStringLiteral("30003"), QStringLiteral("小明"), 3, 1},
                                   {QStringLiteral("123456789012"), QStringLiteral("老王"), 5, 0}});
    auto window = m_fx.MakeWindow();
    window->ShowSysSettingDlg();
    // A QPointer, because the dialog is closed and replaced later in this test.
    QPointer<SystemSettingDialog> dlg = window->SysSettingDlg();
    QVERIFY(dlg);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->WaitOverlay()->isVisible(), 5000);
    auto *needProving = dlg->findChild<QRadioButton *>(QStringLiteral("checkBox_NeedProving"));
    auto *anybody = dlg->findChild<QRadioButton *>(QStringLiteral("checkBox_Anybody"));
    QVERIFY(needProving->isChecked());
    QVERIFY(!anybody->isChecked());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QTRY_COMPARE_WITH_TIMEOUT(
        StoredBlocked(),
        (QStringList{QStringLiteral("123456789012|老王|5|0"), QStringLiteral("30003|小明|3|1")}), 5000);

    anybody->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->VerifyModeOf(kOwn), 0u, 5000);
    needProving->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->VerifyModeOf(kOwn), 1u, 5000);

    // A window opened later shows the list the server gave.
    dlg->CloseButton()->click();
    // Carries out pending deleteLater() calls now, as the test does not return to the event loop
    // before opening the next window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->ShowSysSettingDlg();
    dlg = window->SysSettingDlg();
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton_ShieldFriend"))->click();
    QVERIFY(dlg->ShieldFriendWindow());
    // Checked without waiting for the second answer, so the two entries come from what the first
    // one stored.
    QCOMPARE(dlg->ShieldFriendWindow()->List()->count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->WaitOverlay()->isVisible(), 5000);
    // One request for each time the settings were opened. Neither the mode changes nor the block
    // list window adds another.
    QCOMPARE(m_peer->MessagesWithCommand(39).size(), 2);
}

void TestSettingsPeer::faultyAnswersAreLoggedAndReadWithinTheirBytes_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("delivered"); // the link passes the answer on
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("overlayHidden");
    QTest::addColumn<int>("rows");
    QTest::newRow("failed") << int(ImLoginPeer::SettingsFault::NonZeroResult) << true
                            << "Get SysSetting Fail: " << false << 0;
    // The link drops a short answer and cuts a lying count to the entries present.
    QTest::newRow("short body") << int(ImLoginPeer::SettingsFault::ShortBody) << false
                                << "shorter than its 24-byte record" << false << 0;
    QTest::newRow("count beyond the entries") << int(ImLoginPeer::SettingsFault::CountBeyondRecords) << true
                                              << "claims 5 entries but 2 are present" << true << 2;
    // A count of -1 read as an unsigned 32-bit number is 4294967295. It is cut to the two entries
    // present, like the 5 in the row above.
    QTest::newRow("negative count") << int(ImLoginPeer::SettingsFault::NegativeCount) << true
                                    << "claims 4294967295 entries but 2 are present" << true << 2;
}

void TestSettingsPeer::faultyAnswersAreLoggedAndReadWithinTheirBytes()
{
    QFETCH(int, fault);
    QFETCH(bool, delivered);
    QFETCH(QString, line);
    QFETCH(bool, overlayHidden);
    QFETCH(int, rows);
    CapturedLog::Scope log;
    m_peer->SetBlockedUsers(kOwn, {{QStringLiteral("30003"), QStringLiteral("a"), 1, 0},
                                   {QStringLiteral("30004"), QStringLiteral("b"), 1, 2}});
    // The fault must be set before the window opens, because it applies to the next settings
    // answer.
    m_peer->SetNextSettingsFault(ImLoginPeer::SettingsFault(fault));
    auto window = m_fx.MakeWindow();
    window->ShowSysSettingDlg();
    SystemSettingDialog *dlg = window->SysSettingDlg();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->MessagesWithCommand(39).size(), 1, 5000);
    if (delivered)
        QTRY_COMPARE_WITH_TIMEOUT(m_delivery.ids.count(4151), 1, 5000);
    if (!line.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains(line), 5000);
    // In the rows that expect the overlay to stay, this is already true while the answer is on its
    // way. The waits above make sure the fault was handled first.
    QTRY_COMPARE_WITH_TIMEOUT(!dlg->WaitOverlay()->isVisible(), overlayHidden, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(StoredBlocked().size(), rows, 5000);
    // The fault is answered once: asking again gets the whole answer.
    window->ShowSysSettingDlg();
    // In the "short body" row the first answer was dropped by the link, so the second request
    // brings the first 4151.
    QTRY_COMPARE_WITH_TIMEOUT(m_delivery.ids.count(4151), delivered ? 2 : 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->WaitOverlay()->isVisible(), 5000);
    // Rows that had already stored two entries must still have two, not four: a repeated answer
    // does not add duplicates.
    QTRY_COMPARE_WITH_TIMEOUT(StoredBlocked().size(), 2, 5000);
}

void TestSettingsPeer::reportArrivesWithTheTypedTexts()
{
    QuestionFeedbackDialog dlg;
    dlg.show();
    const QString title = QStringLiteral("登录很慢");
    const QString content = QStringLiteral("每天早上登录要等一分钟");
    TypeText(dlg.findChild<QLineEdit *>(QStringLiteral("leTitle")), title);
    auto *box = dlg.findChild<QTextEdit *>(QStringLiteral("teContent"));
    // Makes the box drop its placeholder, which would otherwise end up in the report.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &focusIn);
    TypeText(box, content);
    TypeText(dlg.findChild<QLineEdit *>(QStringLiteral("leTestCode")), dlg.CodeLabel()->GetCheckCode());
    QString shown;
    QVERIFY(RunHandlerExec<NewNoticeDlg>(
        [&] { dlg.findChild<QPushButton *>(QStringLiteral("btnCommit"))->click(); },
        [&](NewNoticeDlg *notice) {
            // The message is read from the tooltips, and closing the notice lets the click handler
            // finish.
            for (QWidget *w : notice->findChildren<QWidget *>())
                shown += w->toolTip();
            notice->close();
        }));
    QVERIFY(shown.contains(QStringLiteral("问题反馈成功！")));

    // The notice follows the hand-over and not the arrival, so the report may still be on the
    // socket here and has to be awaited.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Reports().size(), 1, 5000);
    const ImLoginPeer::Report report = m_peer->Reports().first();
    QCOMPARE(report.account, kOwn);
    QCOMPARE(report.title, title);
    QCOMPARE(report.content, content);
}

QTEST_MAIN(TestSettingsPeer)
#include "tst_settingspeer.moc"
