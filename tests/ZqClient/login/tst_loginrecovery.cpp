// Failed and interrupted logins over the real links against misbehaving
// loopback servers: every attempt ends in a stated state (the text and page
// of the login window, the requests the server saw), and the next attempt
// logs in at once. After the login, a lost line of the login, lottery or
// advertising link comes back logged in, and the main window's online state
// follows the login link.
#include "loginrecoveryfixture.h"

#include <QtTest>

using namespace loginrecovery;

namespace {

// What a misbehaving authentication server does in one row.
enum class AuthFault
{
    RefuseEveryConnect,
    RefuseSlowerThanWindow,
    SilentConnect,
    SilentConnectCancelled,
    SilentLogin,
    EmptyLoginAnswer,
    ShortLoginAnswer,
};

} // namespace

Q_DECLARE_METATYPE(AuthFault)

class TestLoginRecovery : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<AuthFault>();
        InitTestCase();
    }
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    // The worst case of a connect pass with the link's own timings (two
    // addresses, every attempt timing out) ends inside the window's wait.
    void connectPassFitsInsideTheWindowsWait()
    {
        const LoginSessionTiming window;
        const Drovek::Timing link;
        QVERIFY(link.WorstPassMs(2) < window.pollMs * window.timeoutTicks);
    }

    void failedAttemptEndsClearly_data()
    {
        QTest::addColumn<AuthFault>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("connects");
        QTest::addColumn<int>("logins");

        QTest::newRow("refuse every connect")
            << AuthFault::RefuseEveryConnect << QStringLiteral("服务器连接失败") << 0 << 0;
        QTest::newRow("refusals outlast the window's wait")
            << AuthFault::RefuseSlowerThanWindow << QStringLiteral("提示： 登录超时！") << 0 << 0;
        QTest::newRow("accept and stay silent")
            << AuthFault::SilentConnect << QStringLiteral("提示： 登录超时！") << 1 << 0;
        QTest::newRow("silent, cancelled")
            << AuthFault::SilentConnectCancelled << QStringLiteral("提示： 登录已取消！") << 1 << 0;
        QTest::newRow("login never answered")
            << AuthFault::SilentLogin << QStringLiteral("提示： 登录超时！") << 1 << 1;
        QTest::newRow("4241 with an empty body")
            << AuthFault::EmptyLoginAnswer << QStringLiteral("提示： 登录应答有误,请重新登录！") << 1 << 1;
        QTest::newRow("4241 with a short body")
            << AuthFault::ShortLoginAnswer << QStringLiteral("提示： 登录应答有误,请重新登录！") << 1 << 1;
    }

    // Each failed attempt: the text on the first page, the poll stopped, the
    // requests the server saw; then the next attempt logs in at once.
    void failedAttemptEndsClearly()
    {
        QFETCH(AuthFault, fault);
        QFETCH(QString, text);
        QFETCH(int, connects);
        QFETCH(int, logins);

        // The window waits 1 s (the cancelled row 20 s: the cancel must not need it).
        const bool cancel = fault == AuthFault::SilentConnectCancelled;
        LoginDialog *dlg = NewDialog(cancel ? 1000 : 50);
        switch (fault) {
        case AuthFault::RefuseEveryConnect:
            m_auth->Link().Refuse();
            break;
        case AuthFault::RefuseSlowerThanWindow:
            m_auth->Link().Refuse();
            m_factory->authTiming.retryPauseMs = 600; // six attempts take 3 s
            break;
        case AuthFault::SilentConnect:
        case AuthFault::SilentConnectCancelled:
            m_auth->SetConnectSilent(true);
            break;
        case AuthFault::SilentLogin:
            m_auth->SetLoginMode(AuthPeer::LoginMode::Silent);
            break;
        case AuthFault::EmptyLoginAnswer:
            m_auth->SetLoginMode(AuthPeer::LoginMode::EmptyAnswer);
            break;
        case AuthFault::ShortLoginAnswer:
            m_auth->SetLoginMode(AuthPeer::LoginMode::ShortAnswer);
            break;
        }
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        QCOMPARE(Page(dlg), 1);

        if (cancel) {
            QTRY_COMPARE_WITH_TIMEOUT(m_auth->CountOf(kAuthConnect), 1, 5000);
            Click(dlg, "pushButtonCancel");
            // At once, not at the time-out.
            QCOMPARE(Page(dlg), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Page(dlg), 0, 10000);
        QVERIFY(ErrorShown(dlg));
        QCOMPARE(ErrorText(dlg), text);
        QVERIFY(!dlg->Session()->IsRunning());
        QVERIFY(!dlg->Session()->findChild<QTimer *>("pollTimer")->isActive());
        QCOMPARE(m_auth->CountOf(kAuthConnect), connects);
        QCOMPARE(m_auth->CountOf(kAuthLogin), logins);
        // Nothing more happens to the window after the failure.
        QTest::qWait(300);
        QCOMPARE(Page(dlg), 0);
        QCOMPARE(ErrorText(dlg), text);

        // The server behaves again: the next attempt logs in at once.
        m_auth->Link().Accept();
        m_auth->SetConnectSilent(false);
        m_auth->SetLoginMode(AuthPeer::LoginMode::Answer);
        m_factory->authTiming.retryPauseMs = 20;
        const int connectsBefore = m_auth->CountOf(kAuthConnect);
        const int loginsBefore = m_auth->CountOf(kAuthLogin);
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        QTRY_COMPARE_WITH_TIMEOUT(dlg->result(), int(QDialog::Accepted), 10000);
        QCOMPARE(m_auth->CountOf(kAuthConnect) - connectsBefore, 1);
        QCOMPARE(m_auth->CountOf(kAuthLogin) - loginsBefore, 1);
        QVERIFY(!ErrorShown(dlg));
    }

    void authLineLostAroundTheLoginAnswer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("before the login answer") << int(AuthPeer::LoginMode::DropBeforeAnswer);
        QTest::newRow("just after the login answer") << int(AuthPeer::LoginMode::DropAfterAnswer);
    }

    // The authentication line drops around the login answer: the link
    // connects again, sends its connect request, then the login, and the
    // login completes (the server list it asks for afterwards arrives).
    void authLineLostAroundTheLoginAnswer()
    {
        QFETCH(int, mode);
        LoginDialog *dlg = NewDialog(500); // 10 s
        m_auth->SetLoginMode(AuthPeer::LoginMode(mode), 1);
        QList<quint32> order;
        QObject recorder;
        connect(m_auth.get(), &AuthPeer::requestReceived, &recorder,
                [&order](const AuthPeer::Request &r) { order << r.command; });
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        QTRY_COMPARE_WITH_TIMEOUT(dlg->result(), int(QDialog::Accepted), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_auth->CountOf(kAuthServerList) >= 1, 10000);
        QCOMPARE(m_auth->Link().ConnectionCount(), 2);
        QCOMPARE(m_auth->CountOf(kAuthConnect), 2);
        QCOMPARE(m_auth->CountOf(kAuthLogin), 2);
        // Connect, login; after the loss connect and login again before anything else.
        QCOMPARE(order.mid(0, 4), (QList<quint32>{kAuthConnect, kAuthLogin, kAuthConnect, kAuthLogin}));
    }

    void imFirstLoginInterrupted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("accepted, never answered") << int(ImLoginPeer::LoginMode::Silent);
        QTest::newRow("lost before the login answer") << int(ImLoginPeer::LoginMode::DropBeforeAnswer);
        QTest::newRow("lost just after the login answer") << int(ImLoginPeer::LoginMode::DropAfterAnswer);
    }

    // The login server's first login is interrupted: the link gives up
    // waiting for an answer that does not come, or sees the line lost; it
    // reconnects, the login is the first request on the new line, and the
    // client comes online.
    void imFirstLoginInterrupted()
    {
        QFETCH(int, mode);
        if (ImLoginPeer::LoginMode(mode) == ImLoginPeer::LoginMode::Silent)
            m_factory->imLoginAnswerMs = 500;
        m_im->SetLoginMode(ImLoginPeer::LoginMode(mode), 1);
        std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
        QVERIFY(mainWindow);
        QTRY_COMPARE_WITH_TIMEOUT(m_im->Logins().size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(OwnStatus(), int(MainWindow::StateOnline), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), 10000);
        QVERIFY(!mainWindow->IsLinkLineDown());
        QCOMPARE(m_im->ConnectionCount(), 2);
        QVERIFY(m_im->Logins().at(0).client != m_im->Logins().at(1).client);
        QVERIFY(ImLoggedInFirstOnNewest());
        // It stays so: no further login or connection follows.
        QTest::qWait(700);
        QCOMPARE(m_im->Logins().size(), 2);
        QCOMPARE(m_im->ConnectionCount(), 2);
        QCOMPARE(OwnStatus(), int(MainWindow::StateOnline));
    }

    void imLineLostAfterLogin_data()
    {
        // The first connect's timer runs a tenth of its 10 s here, so these
        // are the 1 s, 4 s and 30 s of a real client.
        QTest::addColumn<int>("afterMs");
        QTest::newRow("at 1 s") << 100;
        QTest::newRow("at 4 s") << 400;
        QTest::newRow("at 30 s") << 3000;
    }

    // The login line is lost some time after the login: the main window
    // shows offline, then online again, and the server saw a new connection
    // on which the login came first.
    void imLineLostAfterLogin()
    {
        QFETCH(int, afterMs);
        std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
        QVERIFY(mainWindow);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), 10000);
        QCOMPARE(OwnStatus(), int(MainWindow::StateOnline));
        const int logins = m_im->Logins().size();
        const int connections = m_im->ConnectionCount();
        QCOMPARE(logins, 1);

        QTest::qWait(afterMs); // the moment of the loss is the point of the row
        m_im->CloseClients();
        QTRY_COMPARE_WITH_TIMEOUT(OwnStatus(), int(MainWindow::StateOffline), 5000);
        QVERIFY(!mainWindow->KeepAliveTimer().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(m_im->Logins().size(), logins + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(OwnStatus(), int(MainWindow::StateOnline), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->KeepAliveTimer().isActive(), 10000);
        QCOMPARE(m_im->ConnectionCount(), connections + 1);
        QVERIFY(ImLoggedInFirstOnNewest());
    }

    void lotteryAndAdvertLineLostEarly_data()
    {
        QTest::addColumn<bool>("lottery");
        QTest::newRow("lottery") << true;
        QTest::newRow("advertising") << false;
    }

    // A lottery or advertising line lost while the first connect's timer
    // still runs: the link reconnects and sends its connect request again.
    void lotteryAndAdvertLineLostEarly()
    {
        QFETCH(bool, lottery);
        std::unique_ptr<MainWindow> mainWindow = LogInToMainWindow();
        QVERIFY(mainWindow);
        ServerPeer &peer = lottery ? static_cast<ServerPeer &>(*m_lottery) : *m_advert;
        const quint32 connect = lottery ? kLotteryConnect : kAdvertConnect;
        QTRY_COMPARE_WITH_TIMEOUT(peer.CountOf(connect), 1, 10000);
        QCOMPARE(peer.Raw().ConnectionCount(), 1);
        peer.Raw().CloseClients();
        QTRY_COMPARE_WITH_TIMEOUT(peer.CountOf(connect), 2, 5000);
        QCOMPARE(peer.Raw().ConnectionCount(), 2);
    }
};

QTEST_MAIN(TestLoginRecovery)

#include "tst_loginrecovery.moc"
