// The file link behind the client's real scheduler and link factory: the
// server list creates and configures it, requests on link 4 reach it, its
// notices land in the mailboxes from its own threads, and message 287 goes
// out through the login link to the IM peer, which relays it to the peer.
#include "parvane.h"

#include "capturedlog.h"
#include "clientrequest.h"
#include "fileserverpeer.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lewriter.h"
#include "p2pserverpeer.h"

#include "ZqClient/core/imchatsch.h"
#include "ZqClient/core/linkfactory.h"
#include "quillet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {

constexpr quint32 kSch = 100001;     // the client behind the scheduler
constexpr quint32 kPeer = 200002;    // a bare file link that sends to it
constexpr quint32 kOffline = 300003; // logged in at the IM server only: no peer-to-peer path

QByteArray Request(quint32 op, quint32 peer, const QByteArray &file, const QString &path = QString(),
                   qint64 size = 0)
{
    LeWriter w;
    w.u32(op).u8(0).zeros(12).text(QString::number(peer), 12).text(QString::fromUtf8(file), 256);
    w.text(path, 256).zeros(20).zeros(33).u32(0).u64(quint64(size)).u64(0).u8(0).zeros(16).u16(0).u8(0);
    return w.data();
}

quint32 MsgId(const QByteArray &m)
{
    return LeReader(m, 7).u32();
}

struct Recorder
{
    std::mutex lock;
    QList<QPair<unsigned, QByteArray>> got;
    static void Record(IMChatSch *context, unsigned int code, QString, QByteArray bytes)
    {
        auto *self = reinterpret_cast<Recorder *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->got.append(qMakePair(code, bytes));
    }
    bool Has(unsigned code, quint32 msgId, int oper)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &g : got)
            if (g.first == code && MsgId(g.second) == msgId &&
                (oper < 0 || LeReader(g.second, 600).u8() == oper))
                return true;
        return false;
    }
};

/** @brief Quillet's line report and login answer reach a plain recorder; so does a relayed notice. */
struct ImClient
{
    Recorder rec;
    Quillet link;
};

bool LogIn(ImLoginPeer &peer, const std::function<void(const QByteArray &)> &send, const QString &id)
{
    const int before = peer.Logins().size();
    send(ClientRequest(2, LeWriter().text(id, 128).i32(1).data()) + QByteArray(1, '\0'));
    return QTest::qWaitFor([&] { return peer.Logins().size() > before; }, 5000);
}

} // namespace

class TestFileLinkScheduler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CBaseThread::SetStopGraceMs(2000);
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }

    void serverListMakesTheLinkAndNoticesReachTheMailboxes();
};

void TestFileLinkScheduler::serverListMakesTheLinkAndNoticesReachTheMailboxes()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    P2PServerPeer p2p;
    QVERIFY(p2p.Start());
    FileServerPeer files;
    QVERIFY(files.Listen());
    ImLoginPeer im;
    QVERIFY(im.Listen());

    LinkFactory factory;
    auto sch = std::make_unique<IMChatSch>(&factory);
    g_IMChatSch = sch.get();
    // The order of the server list: the P2P server may come first.
    sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("127.0.0.1"), im.Port());
    sch->InitDll(SEVER_TYPE_P2P, QStringLiteral("127.0.0.1"), p2p.Port());
    sch->InitDll(SEVER_TYPE_FILETRANS, QStringLiteral("127.0.0.1"), files.Port());
    auto *link = qobject_cast<Parvane *>(sch->FileLink());
    QVERIFY(link);
    QVERIFY(!CapturedLog::Text().contains(QStringLiteral("not part of this build")));
    QVERIFY(sch->GetFileServerUrl().port() > 0);
    sch->SetLoginUserId(QString::number(kSch));
    sch->SetLoginUserPath(root.path());
    QTRY_VERIFY_WITH_TIMEOUT(p2p.HasAccount(kSch), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(im.ConnectionCount() == 1, 5000);
    QVERIFY(LogIn(
        im, [&](const QByteArray &m) { sch->MsgDataEnterHander(MSG_LINK_CMD, m); }, QString::number(kSch)));

    // A bare file link offers a file to the scheduler's client.
    Recorder peerRec;
    Parvane peer;
    peer.SetLanAddressSource(std::make_unique<FixedLanAddressSource>(FixedLanAddressSource::Loopback()));
    peer.SetCallBack(reinterpret_cast<IMChatSch *>(&peerRec), &Recorder::Record);
    peer.Init();
    peer.ISetLoginUserId(QString::number(kPeer));
    peer.SetP2PSeverIPAndPort(QStringLiteral("127.0.0.1"), p2p.Port());
    QTRY_VERIFY_WITH_TIMEOUT(p2p.HasAccount(kPeer), 5000);
    QFile file(root.path() + QStringLiteral("/offer.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();
    QVERIFY(peer.IEntryObjMsgHandler(Request(1, kSch, "offer.bin", file.fileName(), 3000)));

    // Filed from the file link's receive thread, under code 8 and again under code 6 for the peer.
    QTRY_VERIFY_WITH_TIMEOUT(sch->WaitingCount(WINDOW_CHAT_FILE_OFFER, QString::number(kPeer)) == 1, 10000);
    QList<QByteArray> main;
    sch->TakeWindowMsgs(WINDOW_MAIN, QString::number(kSch), main);
    bool offerInMain = false;
    for (const QByteArray &m : main)
        offerInMain |= MsgId(m) == 28;
    QVERIFY(offerInMain);

    // The agreement travels on link 4 and reaches the sender.
    sch->MsgDataEnterHander(MSG_LINK_FILE, Request(5, kPeer, "offer.bin", QString(), 3000));
    QTRY_VERIFY_WITH_TIMEOUT(peerRec.Has(Parvane::kCodeMain, 29, 2), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(sch->WaitingCount(WINDOW_CHAT_FILE_RECORD, QString::number(kPeer)) > 0, 10000);

    // A send to a client without a peer-to-peer path turns offline: 287 goes to the IM server,
    // which relays it to that client as the common notice 21.
    ImClient other;
    auto *ctx = reinterpret_cast<IMChatSch *>(&other.rec);
    other.link.SetConnectRetryMs(20);
    other.link.SetSeverIPAndPort(QStringLiteral("127.0.0.1"), im.Port());
    other.link.ISetParentObj(ctx);
    other.link.SetCallBack(ctx, &Recorder::Record);
    other.link.ISetLoginUserId(QString::number(kOffline));
    other.link.ConnectTcp();
    QTRY_VERIFY_WITH_TIMEOUT(im.ConnectionCount() == 2, 5000);
    QVERIFY(LogIn(
        im, [&](const QByteArray &m) { other.link.IEntryObjMsgHandler(m); }, QString::number(kOffline)));
    sch->MsgDataEnterHander(MSG_LINK_FILE, Request(1, kOffline, "late.bin", file.fileName(), 3000));
    const auto relayed = [&other] {
        std::lock_guard<std::mutex> guard(other.rec.lock);
        for (const auto &g : other.rec.got)
            if (MsgId(g.second) == 21)
                return g.second;
        return QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!relayed().isEmpty(), 30000);
    const QByteArray notice = relayed();
    LeReader body(notice, 28);
    QCOMPARE(body.text(12), QByteArray::number(kSch));
    QCOMPARE(body.text(12), QByteArray::number(kOffline));
    body.skip(20);
    QCOMPARE(body.u32(), 52u);
    QCOMPARE(QString::fromUtf8(body.text(1023)), QStringLiteral("2*3000*") + file.fileName());

    sch->DeleteLinkObjs();
    g_IMChatSch = nullptr;
    sch.reset();
}

QTEST_GUILESS_MAIN(TestFileLinkScheduler)
#include "tst_filelinkscheduler.moc"
