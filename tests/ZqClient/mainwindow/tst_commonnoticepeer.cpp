// A common notice between two users over the real links: the client logs in
// through its login window against the loopback servers, a second user's
// login link sends it a notice, the IM peer relays it, and it reaches the
// main window's HandleCommonNotify seam whole, once, through the mailbox.
#include "../login/loginrecoveryfixture.h"

#include "clientrequest.h"
#include "lereader.h"
#include "lewriter.h"
#include "noticerecorder.h"
#include "window/dialogwatch.h"

#include "mainwindow/addfriendnotificationdialog.h"

#include <QtTest>

#include <memory>

namespace {

constexpr char kSecondId[] = "100200301";
constexpr quint32 kCommonNotice = 21;
constexpr int kHeadSize = 28;

QByteArray Id(const char *id)
{
    return LeWriter().text(QLatin1String(id), 12).data();
}

// The main window with the seam of common notices recorded.
class NoticeMainWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QList<QByteArray> commonNotices;

protected:
    void HandleCommonNotify(const QByteArray &buffer) override { commonNotices << buffer; }
};

// The second user: its own login link to the IM peer, logged in as kSecondId.
class SecondUser
{
public:
    bool LogIn(quint16 port)
    {
        m_link = std::make_unique<Quillet>();
        m_link->SetConnectRetryMs(20);
        m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), port);
        // The callback context is only handed back to Deliver().
        IMChatSch *context = reinterpret_cast<IMChatSch *>(this);
        m_link->ISetParentObj(context);
        m_link->SetCallBack(context, &SecondUser::Deliver);
        m_link->ISetLoginUserId(QLatin1String(kSecondId));
        m_link->ConnectTcp();
        if (!QTest::qWaitFor([this] { return Received(4103) > 0; }, 5000))
            return false;
        Send(2, LeWriter().text(QLatin1String(kSecondId), 128).i32(1).data());
        return QTest::qWaitFor([this] { return Received(4354) > 0; }, 5000);
    }
    void Send(quint32 msgId, const QByteArray &body)
    {
        QVERIFY(m_link->IEntryObjMsgHandler(ClientRequest(msgId, body, 0) + QByteArray(1, '\0')));
    }
    QByteArray Last(quint32 msgId) const
    {
        for (int i = m_received.size() - 1; i >= 0; --i)
            if (m_received.at(i).size() >= kHeadSize && LeReader(m_received.at(i), 7).u32() == msgId)
                return m_received.at(i);
        return QByteArray();
    }
    int Received(quint32 msgId) const
    {
        int count = 0;
        for (const QByteArray &buffer : m_received)
            count += buffer.size() >= kHeadSize && LeReader(buffer, 7).u32() == msgId ? 1 : 0;
        return count;
    }

private:
    static void Deliver(IMChatSch *context, unsigned int, QString, QByteArray message)
    {
        reinterpret_cast<SecondUser *>(context)->m_received << message;
    }

    std::unique_ptr<Quillet> m_link;
    QList<QByteArray> m_received;
};

} // namespace

class TestCommonNoticePeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void relayedNoticeReachesTheMainWindowSeam()
    {
        NoticeRecorder notices; // every window's notices, without a box
        auto window = std::make_unique<NoticeMainWindow>(nullptr, loginrecovery::QuietHooks());
        LoginDialog *dlg = NewDialog(1500);
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        QTRY_COMPARE_WITH_TIMEOUT(dlg->result(), int(QDialog::Accepted), 20000);
        m_dlg.reset();
        window->InitLoginUserUI();
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_im->Logins().isEmpty(), 10000);

        SecondUser second;
        QVERIFY(second.LogIn(m_im->Port()));
        // A friend request travels as a common notice of type 16.
        const QByteArray payload = LeWriter()
                                       .u32(1)
                                       .u32(2)
                                       .bytes(Id(kSecondId))
                                       .text(QStringLiteral("第二个用户"), 32)
                                       .text(QString(), 32)
                                       .text(QStringLiteral("加个好友"), 900)
                                       .zeros(39)
                                       .data();
        second.Send(kCommonNotice, Id(kSecondId) + Id(kId) +
                                       LeWriter().text(QStringLiteral("2026-12-14 05:00:00"), 20).data() +
                                       LeWriter().u32(16).data() + payload);

        QTRY_COMPARE_WITH_TIMEOUT(window->commonNotices.size(), 1, 10000);
        const QByteArray buffer = window->commonNotices.first();
        // The whole buffer: the mailbox head with the message id, then the record.
        QVERIFY(buffer.size() > kHeadSize + 48);
        QCOMPARE(LeReader(buffer, 7).u32(), kCommonNotice);
        QCOMPARE(int(LeReader(buffer, 24).u32()), buffer.size() - kHeadSize);
        const QByteArray record = buffer.mid(kHeadSize);
        QCOMPARE(record.left(24), Id(kSecondId) + Id(kId));
        QCOMPARE(LeReader(record, 44).u32(), 16u);
        QCOMPARE(record.mid(48, 100), payload.left(100));
        // Nothing more arrives on later ticks, and no window put up a notice.
        QTest::qWait(300);
        QCOMPARE(window->commonNotices.size(), 1);
        QCOMPARE(notices.Texts(), QStringList{});
    }

    // A friend request from a stranger over the links: it waits as "Zq" + id;
    // opened and agreed, the answer 4112 reaches the requester through the IM peer.
    void friendRequestAgreedReachesTheRequester()
    {
        NoticeRecorder notices;
        auto window = std::make_unique<MainWindow>(nullptr, loginrecovery::QuietHooks());
        LoginDialog *dlg = NewDialog(1500);
        Type(dlg);
        Click(dlg, "pushButtonLogin");
        QTRY_COMPARE_WITH_TIMEOUT(dlg->result(), int(QDialog::Accepted), 20000);
        m_dlg.reset();
        window->InitLoginUserUI();
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_im->Logins().isEmpty(), 10000);

        SecondUser second;
        QVERIFY(second.LogIn(m_im->Port()));
        const QByteArray payload = LeWriter()
                                       .u32(5) // 48 group id, echoed
                                       .u32(2)
                                       .bytes(Id(kSecondId))
                                       .text(QStringLiteral("第二个用户"), 32)
                                       .text(QStringLiteral("同学"), 32) // 100 group name, echoed
                                       .text(QStringLiteral("加个好友"), 900)
                                       .zeros(39)
                                       .data();
        second.Send(kCommonNotice, Id(kSecondId) + Id(kId) +
                                       LeWriter().text(QStringLiteral("2026-12-14 05:00:00"), 20).data() +
                                       LeWriter().u32(16).data() + payload);
        const QString key = QStringLiteral("Zq") + QLatin1String(kSecondId);
        QTRY_VERIFY_WITH_TIMEOUT(window->PendingPrompts().contains(key), 10000);
        QVERIFY(second.Received(kCommonNotice) == 0);

        QString extra;
        QVERIFY(RunHandlerExec<AddFriendNotificationDialog>(
            [&] { window->addOtherAsFriend(QLatin1String(kSecondId), 1); },
            [&](AddFriendNotificationDialog *dialog) {
                extra = dialog->ExtraText();
                dialog->accept();
            }));
        QCOMPARE(extra, QStringLiteral("加个好友"));
        QTRY_COMPARE_WITH_TIMEOUT(second.Received(kCommonNotice), 1, 10000);
        const QByteArray answer = second.Last(kCommonNotice).mid(kHeadSize);
        QCOMPARE(answer.left(24), Id(kId) + Id(kSecondId));
        QCOMPARE(LeReader(answer, 44).u32(), 4112u);
        QCOMPARE(LeReader(answer, 48).u32(), 5u);
        QCOMPARE(answer.mid(100, 32), LeWriter().text(QStringLiteral("同学"), 32).data());
        QVERIFY(window->FriendRequests().isEmpty());
    }
};

QTEST_MAIN(TestCommonNoticePeer)

#include "tst_commonnoticepeer.moc"
