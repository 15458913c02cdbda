/*
 * Runs whole file transfers between Parvane clients living in one process, with a P2PServerPeer
 * and a FileServerPeer on loopback standing in for the two servers. A test hands a client a packed
 * request through IEntryObjMsgHandler; the client answers through its callback, and a
 * LockedRecorder keeps what arrives so the test can poll it by message number or file name. init()
 * builds both servers and a private home before each test, Make() adds clients to them, and
 * cleanup() takes everything down in the reverse order. Nothing is signalled to the test thread,
 * so results are awaited with the QTRY macros before they are read.
 */
#include "parvane.h"
#include "threadcount.h"
#include "recvfile.h"

#include "capturedlog.h"
#include "fileserverpeer.h"
#include "lereader.h"
#include "lewriter.h"
#include "p2pserverpeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <list>
#include <memory>
#include <mutex>

namespace {

// Ids travel as decimal text in 12-byte fields and as the key of a delivery, so the tests compare
// them through QString::number.
constexpr quint32 kA = 100001;
constexpr quint32 kB = 200002;
constexpr quint32 kC = 300003;
constexpr quint32 kNobody = 400004; // never logs in to the P2P server

/** @brief Records notices from any thread (the library calls back from its own threads). */
class LockedRecorder
{
public:
    // One callback, kept as raw bytes. Ordinary messages have a 28-byte header with the message
    // number at offset 7, and their body starts at 28. Progress records have no such header, so
    // MsgId() and Oper() must not be used on them, nor the Row accessors on messages.
    struct Delivery
    {
        unsigned int code;
        QString key;
        QByteArray bytes;
        quint32 MsgId() const { return LeReader(bytes, 7).u32(); }
        /** @brief ucOperType of a message 28 or 29. */
        quint8 Oper() const { return LeReader(bytes, 28 + 572).u8(); }
        /** @brief Fields of a progress record (code 10). */
        quint8 RowType() const { return LeReader(bytes, 0).u8(); }
        quint8 RowState() const { return LeReader(bytes, 610).u8(); }
        QByteArray RowFile() const { return LeReader(bytes, 25).text(256); }
        qint64 RowDone() const { return qint64(LeReader(bytes, 602).u64()); }
    };

    // The library wants an IMChatSch pointer, but here it is only an opaque token: Record() casts
    // it back to the recorder. It must never be dereferenced as an IMChatSch, and the recorder
    // must not move once the token has been handed out.
    IMChatSch *Context() { return reinterpret_cast<IMChatSch *>(this); }
    // Static so that its address fits the plain callback pointer. It only appends under the lock;
    // checks belong on the test thread.
    static void Record(IMChatSch *context, unsigned int code, QString key, QByteArray bytes)
    {
        auto *self = reinterpret_cast<LockedRecorder *>(context);
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->m_got.append(Delivery{code, key, bytes});
    }
    // Returns a copy taken under the lock, so callers can walk it while library threads keep
    // appending. The mutex is not recursive, so a method that already holds it must not call this.
    QList<Delivery> Got() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_got;
    }
    /** @brief Messages @p msgId under @p code. */
    QList<Delivery> Messages(unsigned int code, quint32 msgId) const
    {
        QList<Delivery> out;
        // Progress records are excluded even if their bytes at offset 7 happen to match, since
        // they have another layout. The size test guarantees a full header, not a body.
        for (const Delivery &d : Got())
            if (d.code == code && d.bytes.size() >= 28 && d.code != Parvane::kCodeProgress &&
                d.MsgId() == msgId)
                out << d;
        return out;
    }
    bool HasMessage(unsigned int code, quint32 msgId, int oper) const
    {
        // A negative oper accepts any message with that number and skips Oper(), whose offset 600
        // has a meaning only in messages 28 and 29. Calls for 287, 4146 and 4147 therefore pass
        // -1.
        for (const Delivery &d : Messages(code, msgId))
            if (oper < 0 || d.Oper() == oper)
                return true;
        return false;
    }
    /** @brief Progress rows of one file. */
    QList<Delivery> Rows(const QByteArray &file) const
    {
        QList<Delivery> out;
        // The exact size is tested before RowFile() reads, so the offsets up to the state byte at
        // 610 lie inside the record. Rows for different peers come back mixed when they share a
        // file name; tell them apart by key.
        for (const Delivery &d : Got())
            if (d.code == Parvane::kCodeProgress && d.bytes.size() == 630 && d.RowFile() == file)
                out << d;
        return out;
    }
    bool RowEnded(const QByteArray &file, quint8 state) const
    {
        // Looks for the state anywhere among the rows, not just in the last one. Tests that need
        // it to be final also check last().
        for (const Delivery &d : Rows(file))
            if (d.RowState() == state)
                return true;
        return false;
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex m_lock;
    QList<Delivery> m_got;
};

// Shortened timings, so that a search for an absent peer or a stalled download runs out within the
// limits the tests wait for. The 10 ms poll is also what makes the short qWait(50) pauses cover
// several polls.
ParvaneTiming Fast()
{
    ParvaneTiming t;
    t.pollMs = 10;
    P2PTimings &p = t.p2p;
    p.linkCheckMs = 200;
    p.waitMs = 20;
    p.connectTimeoutMs = 2000;
    p.sendTimeoutMs = 100;
    p.firstQueryWaitMs = 100;
    p.queryPollMs = 20;
    p.refreshWaitMs = 50;
    p.holeWaitMs = 100;
    p.holeRequests = 1;
    p.holeRounds = 2;
    p.roundWaitMs = 20;
    t.fileTrans.link.connectTimeoutMs = 3000;
    t.fileTrans.stallMs = 3000;
    return t;
}

/** @brief A 634-byte request laid out from the field table. */
QByteArray Request(quint32 op, quint32 peer, const QByteArray &file, const QString &path = QString(),
                   qint64 size = 0, quint8 kind = 0, quint8 state = 0, const QByteArray &md5 = QByteArray())
{
    LeWriter w;
    // The fields have fixed widths, so order and padding decide every offset: size lands at 598,
    // state at 614 and kind in the last byte, 633. The widths add up to 634, and a changed width
    // would shift everything behind it.
    w.u32(op).u8(0).zeros(12).text(QString::number(peer), 12).text(QString::fromUtf8(file), 256);
    w.text(path, 256).text(QStringLiteral("2026-12-14 05:00:00"), 20).text(QString::fromLatin1(md5), 33);
    w.u32(0).u64(quint64(size)).u64(0).u8(state).zeros(16).u16(0).u8(kind);
    return w.data();
}

// Fills a buffer whose content shows misplaced pieces. 131 is odd, so 256 consecutive bytes within
// a block are all different, and i / 8192 shifts the values from block to block: byte 0 is 0,
// while byte 8192 is 1. The product i * 131 fits an int up to roughly 16 million bytes; the
// largest caller uses 4 MiB.
QByteArray Pattern(qint64 size)
{
    QByteArray b(int(size), '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 131 + i / 8192) & 0xFF);
    return b;
}

// Looked up on each call because init() changes HOME for every test.
QString Documents()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first();
}

// The order of the members matters: link is declared after rec and so is destroyed first, which
// means the recorder outlives the object that calls back into it.
struct Client
{
    quint32 id;
    QString folder;
    LockedRecorder rec;
    std::unique_ptr<Parvane> link;
};

} // namespace

class TestParvane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once for the whole run, before any test creates a client.
        CBaseThread::SetStopGraceMs(2000);
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init();
    void cleanup();

    void requestsThatDoNothing_data();
    void requestsThatDoNothing();
    void p2pAddressBeforeInitIsKept();
    void offerAgreeAndProgressEndToEnd();
    void refuseAnswersThree_data();
    void refuseAnswersThree();
    void cancelAndCloseReachThePeer();
    void localStopsSendNothingToThePeer();
    void closeBeforeAgreementClosesTheRow();
    void unreachablePeerTurnsOffline_data();
    void unreachablePeerTurnsOffline();
    void offlineSendAndReceiveThroughTheServer();
    void stalledDownloadEndsFailedWithItsNotice();
    void roomPictureUploadAndDownload();
    void cancellingOneLeavesTheOthersRunning();
    void secondSendReplacesAndJoinsTheFirst();
    void destructionDuringTransfersJoinsEverything();

private:
    // Returns a borrowed pointer that stays valid until m_clients is cleared, or null if the login
    // was not seen in time. Callers must check it first.
    Client *Make(quint32 id, bool login = true);
    QString WriteFile(const QString &name, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_root;
    // Read when the test object is constructed, before the first init() overwrites the variables,
    // so cleanup() can put the real values back.
    const QByteArray m_home = qgetenv("HOME");
    const QByteArray m_configHome = qgetenv("XDG_CONFIG_HOME");
    std::unique_ptr<P2PServerPeer> m_p2p;
    std::unique_ptr<FileServerPeer> m_files;
    // Holds the clients by pointer, so their addresses, and with them the callback contexts, stay
    // fixed as more are added.
    std::list<std::unique_ptr<Client>> m_clients;
};

void TestParvane::init()
{
    CapturedLog::Clear();
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    QDir(m_root->path()).mkpath(QStringLiteral("files"));
    // A home of the test's own: received files land in its Documents folder,
    // apart from those of any other copy of this test running at the same time.
    const QString home = m_root->path() + QStringLiteral("/home");
    // The configuration folder is redirected as well as HOME, because on Linux a user's own
    // directory settings there could place Documents somewhere else. The QCOMPARE below confirms
    // that Qt really resolves to the private folder before any test writes to it.
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    QVERIFY(QDir().mkpath(m_root->path() + QStringLiteral("/config")));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root->path() + QStringLiteral("/config")));
    QCOMPARE(Documents(), home + QStringLiteral("/Documents"));
    m_p2p.reset(new P2PServerPeer);
    QVERIFY(m_p2p->Start());
    m_files.reset(new FileServerPeer);
    QVERIFY(m_files->Listen());
}

void TestParvane::cleanup()
{
    // Clients go first, while their servers and folders still exist; the temporary directory goes
    // last because clients read and write files in it.
    m_clients.clear();
    m_files.reset();
    m_p2p.reset();
    m_root.reset();
    for (const auto &[name, value] : {std::pair<const char *, QByteArray>{"HOME", m_home},
                                      std::pair<const char *, QByteArray>{"XDG_CONFIG_HOME", m_configHome}}) {
        // A null value means the variable was not set at the start, so it is removed again.
        // Setting it to an empty string would leave a different environment behind.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

Client *TestParvane::Make(quint32 id, bool login)
{
    auto c = std::make_unique<Client>();
    c->id = id;
    c->folder = m_root->path() + QLatin1Char('/') + QString::number(id);
    QDir().mkpath(c->folder);
    c->link.reset(new Parvane(Fast()));
    // Everything up to the callback is configured before Init(), so the client never runs without
    // a recorder. Login id and folder follow it, and the P2P address comes last, when the client
    // knows who it is.
    c->link->SetLanAddressSource(std::make_unique<FixedLanAddressSource>(FixedLanAddressSource::Loopback()));
    c->link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_files->Port());
    c->link->ISetParentObj(c->rec.Context());
    c->link->SetCallBack(c->rec.Context(), &LockedRecorder::Record);
    c->link->Init();
    c->link->ISetLoginUserId(QString::number(id));
    c->link->ISetLoginUserPath(c->folder);
    if (login)
        c->link->SetP2PSeverIPAndPort(QStringLiteral("127.0.0.1"), m_p2p->Port());
    Client *out = c.get();
    // Stored before the wait, so that a client whose login times out is still owned and destroyed
    // by cleanup().
    m_clients.push_back(std::move(c));
    // Waits until the server knows the account. Without this, an offer sent right after Make()
    // could search for a peer that has not registered yet and fall back to the offline path.
    if (login && !QTest::qWaitFor([&] { return m_p2p->HasAccount(id); }, 5000))
        return nullptr;
    return out;
}

// Returns the full path, or an empty string if the file cannot be opened. An existing file of the
// same name is overwritten.
QString TestParvane::WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_root->path() + QStringLiteral("/files/") + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

void TestParvane::requestsThatDoNothing_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << QByteArray() << false;
    // Dropping the last byte leaves 633, which tests that the size must match in full. The
    // operations below are well formed and therefore accepted, yet must start nothing.
    QTest::newRow("one byte short") << Request(1, kB, "a.bin").left(633) << false;
    QTest::newRow("operation 0") << Request(0, kB, "a.bin") << true;
    QTest::newRow("operation 2") << Request(2, kB, "a.bin") << true;
    QTest::newRow("operation 12") << Request(12, kB, "a.bin") << true;
    QTest::newRow("operation 52") << Request(52, kB, "a.bin") << true;
}

void TestParvane::requestsThatDoNothing()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, accepted);
    Client *a = Make(kA);
    QVERIFY(a);
    QCOMPARE(a->link->IEntryObjMsgHandler(request), accepted);
    if (!accepted)
        QVERIFY(CapturedLog::Text().contains(
            request.isEmpty() ? QStringLiteral("IEntryObjMsgHandler failed and senData is null")
                              : QStringLiteral("633 bytes refused")));
    QTest::qWait(50); // several polls
    // A zero sum means that no transfer of any of the three kinds was created, since none of the
    // counts is expected to be negative.
    QCOMPARE(a->link->SenderCount() + a->link->OfflineCount() + a->link->RoomTransferCount(), 0);
    QVERIFY(a->rec.Got().isEmpty());
    QCOMPARE(m_files->Link().ConnectionCount(), 0);
}

void TestParvane::p2pAddressBeforeInitIsKept()
{
    // The server list may name the P2P server (type 9) before the file server (type 8).
    LockedRecorder rec;
    // Declared after the recorder's neighbours on the stack and used without Make(), because
    // Make() calls Init() before it gives the P2P address, and this test needs the opposite order.
    Parvane link(Fast());
    link.SetLanAddressSource(std::make_unique<FixedLanAddressSource>(FixedLanAddressSource::Loopback()));
    link.SetP2PSeverIPAndPort(QStringLiteral("127.0.0.1"), m_p2p->Port());
    // Both start at 1 so that the zero port read before Init() proves the call wrote it, rather
    // than leaving the variable untouched.
    quint32 address = 1;
    quint16 port = 1;
    link.GetServerUDTAddrAndPort(address, port);
    QCOMPARE(port, quint16(0));
    link.ISetLoginUserId(QString::number(kA));
    link.Init();
    link.GetServerUDTAddrAndPort(address, port);
    QVERIFY(port != 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_p2p->HasAccount(kA), 5000);
}

void TestParvane::offerAgreeAndProgressEndToEnd()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const qint64 size = 4 << 20;
    const QByteArray bytes = Pattern(size);
    const QString path = WriteFile(QStringLiteral("data.bin"), bytes);
    // The name field carries the full path here, while the offer checked below must show the peer
    // only "data.bin".
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, path.toUtf8(), path, size)));

    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    const LockedRecorder::Delivery offer = b->rec.Messages(Parvane::kCodeMain, 28).first();
    // The key of an offer is the receiver's own id; the sender is named in the body at offset 12.
    // Progress rows differ: their key is the other party.
    QCOMPARE(offer.key, QString::number(kB));
    QCOMPARE(offer.bytes.size(), 624);
    QCOMPARE(LeReader(offer.bytes, 24).u32(), 623u);
    QCOMPARE(LeReader(offer.bytes, 28 + 12).text(12), QByteArray::number(kA));
    QCOMPARE(LeReader(offer.bytes, 28 + 24).text(256), QByteArray("data.bin"));
    QCOMPARE(qint64(LeReader(offer.bytes, 28 + 556).u64()), size);
    // The link is open but carries no file yet: no row, and the record stays.
    QTest::qWait(50);
    QVERIFY(b->rec.Rows("data.bin").isEmpty());
    QCOMPARE(b->link->RecvSide()->RecvRecords().size(), 1);

    // The answer names the sender as its peer. Only after this agreement may file data flow and
    // rows appear.
    QVERIFY(b->link->IEntryObjMsgHandler(Request(5, kA, "data.bin", QString(), size)));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 29, 2), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.RowEnded("data.bin", TransState::SendEnded), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.RowEnded("data.bin", TransState::RecvComplete), 20000);

    const QList<LockedRecorder::Delivery> sent = a->rec.Rows("data.bin");
    QCOMPARE(sent.last().RowState(), TransState::SendEnded);
    QCOMPARE(sent.last().RowDone(), size);
    QCOMPARE(sent.last().key, QString::number(kB));
    // Every row before the last must still say Sending, so an end state can neither come early nor
    // be followed by more rows. The receiver's rows get the same check below.
    for (int i = 0; i + 1 < sent.size(); ++i)
        QCOMPARE(sent.at(i).RowState(), TransState::Sending);
    const QList<LockedRecorder::Delivery> got = b->rec.Rows("data.bin");
    QCOMPARE(got.last().RowType(), quint8(2));
    QCOMPARE(got.last().key, QString::number(kA));
    for (int i = 0; i + 1 < got.size(); ++i)
        QCOMPARE(got.at(i).RowState(), TransState::Receiving);
    // Ended transfers leave the tables and are reported once.
    QTRY_COMPARE(a->link->SenderCount(), 0);
    QTRY_VERIFY(b->link->RecvSide()->RecvRecords().isEmpty());
    QTest::qWait(50);
    // Compares against the earlier snapshot: a row repeated after the sender left its table would
    // make the count grow.
    QCOMPARE(a->rec.Rows("data.bin").size(), sent.size());

    // Files received directly go below the folder given at login, whereas downloads from the file
    // server go below Documents.
    QFile file(b->folder + QStringLiteral("/RecvFiles/data.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == bytes);
}

void TestParvane::refuseAnswersThree_data()
{
    QTest::addColumn<quint32>("op");
    QTest::newRow("7") << 7u;
    QTest::newRow("10") << 10u;
}

void TestParvane::refuseAnswersThree()
{
    QFETCH(quint32, op);
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const QString path = WriteFile(QStringLiteral("r.bin"), Pattern(1000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "r.bin", path, 1000)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    QVERIFY(b->link->IEntryObjMsgHandler(Request(op, kA, "r.bin", QString(), 1000)));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 29, 3), 10000);
    // Checked without waiting: the receiver's own row has to be recorded by the time the sender
    // holds the answer.
    QVERIFY(b->rec.RowEnded("r.bin", TransState::RecvFailed));
    QCOMPARE(b->rec.Rows("r.bin").first().key, QString::number(kA));
}

void TestParvane::cancelAndCloseReachThePeer()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const QString path = WriteFile(QStringLiteral("c.bin"), Pattern(1000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "c.bin", path, 1000)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    // Cancel (9) by the sender: 103 through the P2P server, 28 with 6 under code 6.
    QVERIFY(a->link->IEntryObjMsgHandler(Request(9, kB, "c.bin")));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeChat, 28, 6), 10000);
    QCOMPARE(b->rec.Messages(Parvane::kCodeChat, 28).first().key, QString::number(kA));
    // The cancelled sender is closed once its last message left, and removed.
    QTRY_COMPARE_WITH_TIMEOUT(a->link->SenderCount(), 0, 5000);

    // A second offer, closed by the receiver (11): 113, then 29 with 11 at the sender.
    const QString path2 = WriteFile(QStringLiteral("d.bin"), Pattern(1000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "d.bin", path2, 1000)));
    // Counts offers instead of using HasMessage(), which the first offer would already satisfy.
    // The cancel notice does not disturb the count because it arrived under kCodeChat.
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.Messages(Parvane::kCodeMain, 28).size() == 2, 10000);
    QVERIFY(b->link->IEntryObjMsgHandler(Request(11, kA, "d.bin")));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 29, 11), 10000);
}

void TestParvane::localStopsSendNothingToThePeer()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const QString path = WriteFile(QStringLiteral("l.bin"), Pattern(1000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "l.bin", path, 1000)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    // These three carry 18 in the state field and must stay local. Had one of them been sent, the
    // sender would hold an additional message 29 and the final count of 1 would fail.
    QVERIFY(b->link->IEntryObjMsgHandler(Request(7, kA, "l.bin", QString(), 1000, 0, 18)));
    QVERIFY(b->link->IEntryObjMsgHandler(Request(10, kA, "l.bin", QString(), 1000, 0, 18)));
    QVERIFY(b->link->IEntryObjMsgHandler(Request(11, kA, "l.bin", QString(), 1000, 0, 18)));
    // The link stayed open: a later stop goes out on it and is the first answer the sender sees.
    QVERIFY(b->link->IEntryObjMsgHandler(Request(11, kA, "l.bin")));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 29, 11), 10000);
    QCOMPARE(a->rec.Messages(Parvane::kCodeMain, 29).size(), 1);
}

void TestParvane::closeBeforeAgreementClosesTheRow()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const QString path = WriteFile(QStringLiteral("e.bin"), Pattern(1000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "e.bin", path, 1000)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    // The close names no file, yet the receiver must end the row of e.bin, the offer still open
    // between the two.
    QVERIFY(a->link->IEntryObjMsgHandler(Request(11, kB, QByteArray())));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.RowEnded("e.bin", TransState::RecvFailed), 10000);
    QCOMPARE(b->rec.Rows("e.bin").first().key, QString::number(kA));
    QVERIFY(!b->rec.HasMessage(Parvane::kCodeChat, 28, 11));
}

void TestParvane::unreachablePeerTurnsOffline_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    // The code column is the first part of the notice text, so a file of 777 bytes gives
    // "2*777*path" and a picture "0*777*path".
    QTest::newRow("file") << 0 << QStringLiteral("2");
    QTest::newRow("picture") << 1 << QStringLiteral("0");
}

void TestParvane::unreachablePeerTurnsOffline()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    Client *a = Make(kA);
    QVERIFY(a);
    const QString path = WriteFile(QStringLiteral("u.bin"), Pattern(777));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kNobody, "u.bin", path, 777, quint8(kind))));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.RowEnded("u.bin", TransState::P2PNoLink), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 287, -1), 5000);
    const LockedRecorder::Delivery notice = a->rec.Messages(Parvane::kCodeMain, 287).first();
    // The sizes fit together: a 28-byte header plus the 1071-byte body gives 1099, and the text of
    // 1023 bytes at body offset 48 ends exactly at the end of the body.
    QCOMPARE(notice.bytes.size(), 1099);
    QCOMPARE(LeReader(notice.bytes, 24).u32(), 1071u);
    QCOMPARE(LeReader(notice.bytes, 28).text(12), QByteArray::number(kA));
    QCOMPARE(LeReader(notice.bytes, 40).text(12), QByteArray::number(kNobody));
    QCOMPARE(LeReader(notice.bytes, 28 + 44).u32(), 52u);
    QCOMPARE(QString::fromUtf8(LeReader(notice.bytes, 28 + 48).text(1023)),
             QStringLiteral("%1*777*%2").arg(code, path));
    // No retry here, so the sender must already be gone from the table when its notice is
    // delivered.
    QCOMPARE(a->link->SenderCount(), 0);
}

void TestParvane::offlineSendAndReceiveThroughTheServer()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const QByteArray bytes = Pattern(25000);
    const QString path = WriteFile(QStringLiteral("o.bin"), bytes);
    QVERIFY(a->link->IEntryObjMsgHandler(Request(14, kB, path.toUtf8(), path, bytes.size())));
    // The upload is compared only after the release has come in, since before that the server may
    // hold just part of the bytes.
    QTRY_VERIFY_WITH_TIMEOUT(m_files->ReleaseReceived(), 10000);
    QCOMPARE(m_files->Uploaded(), bytes);
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.RowEnded("o.bin", TransState::SendEnded), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 287, -1), 10000);
    const LockedRecorder::Delivery done = a->rec.Messages(Parvane::kCodeMain, 287).first();
    // A finished upload is marked 53 in the field where the notice for an unreachable peer has 52.
    QCOMPARE(LeReader(done.bytes, 28 + 44).u32(), 53u);
    QTRY_COMPARE(a->link->OfflineCount(), 0);

    // The download runs against a fresh server peer on its own port, so the receiver must be given
    // the new address before it makes the request.
    m_files.reset(new FileServerPeer);
    QVERIFY(m_files->Listen());
    m_files->SetDownload("o.bin", bytes);
    b->link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_files->Port());
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QVERIFY(b->link->IEntryObjMsgHandler(Request(15, kA, "o.bin", QString(), bytes.size(), 0, 0, md5)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.RowEnded("o.bin", TransState::RecvComplete), 10000);
    QCOMPARE(b->rec.Rows("o.bin").last().key, QString::number(kA));
    QTRY_COMPARE(b->link->OfflineCount(), 0);
    QFile got(Documents() + QStringLiteral("/ZqClient Files/%1/RecvFiles/o.bin").arg(kB));
    QVERIFY2(got.open(QIODevice::ReadOnly), qPrintable(got.fileName()));
    QVERIFY(got.readAll() == bytes);
}

// The file server goes silent after the first piece: the download does not
// stay "receiving" for ever but ends failed, reported to the chat window,
// and leaves no file under its name.
void TestParvane::stalledDownloadEndsFailedWithItsNotice()
{
    // Needs no P2P login, as the transfer uses the file server alone.
    Client *b = Make(kB, false);
    QVERIFY(b);
    const QByteArray bytes = Pattern(25000);
    m_files->SetDownload("s.bin", bytes);
    m_files->SetSilentAtPiece(1);
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QVERIFY(b->link->IEntryObjMsgHandler(Request(15, kA, "s.bin", QString(), bytes.size(), 0, 0, md5)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.RowEnded("s.bin", TransState::RecvFailed), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(b->link->OfflineCount(), 0, 10000);
    const QList<LockedRecorder::Delivery> rows = b->rec.Rows("s.bin");
    // A first row in Receiving shows that the download had really begun, so the failure comes from
    // the stall and not from a refused start.
    QCOMPARE(rows.first().RowState(), quint8(TransState::Receiving));
    QCOMPARE(rows.last().RowState(), quint8(TransState::RecvFailed));
    QCOMPARE(rows.last().key, QString::number(kA));
    QTRY_VERIFY(m_files->ReleaseReceived());
    QCOMPARE(m_files->ReleaseResult(), quint32(eMsgTimeOut));
    QVERIFY(!QFile::exists(Documents() + QStringLiteral("/ZqClient Files/%1/RecvFiles/s.bin").arg(kB)));
}

void TestParvane::roomPictureUploadAndDownload()
{
    Client *a = Make(kA, false);
    QVERIFY(a);
    const QByteArray bytes = Pattern(15000);
    const QString path = WriteFile(QStringLiteral("room.png"), bytes);
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QVERIFY(a->link->IEntryObjMsgHandler(Request(50, 5555, "room.png", path, bytes.size(), 1, 0, md5)));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 4146, -1), 10000);
    QCOMPARE(LeReader(a->rec.Messages(Parvane::kCodeMain, 4146).first().bytes, 28 + 313).u32(), 0u);
    QCOMPARE(m_files->Uploaded(), bytes);
    QTRY_COMPARE(a->link->RoomTransferCount(), 0);

    m_files.reset(new FileServerPeer);
    QVERIFY(m_files->Listen());
    m_files->SetDownload("room.png", bytes);
    a->link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_files->Port());
    QVERIFY(a->link->IEntryObjMsgHandler(
        Request(51, 5555, "room.png", QStringLiteral("5555"), bytes.size(), 1, 0, md5)));
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 4147, -1), 10000);
    QCOMPARE(LeReader(a->rec.Messages(Parvane::kCodeMain, 4147).first().bytes, 28 + 313).u32(), 12u);
    QTRY_COMPARE(a->link->RoomTransferCount(), 0);
}

void TestParvane::cancellingOneLeavesTheOthersRunning()
{
    Client *a = Make(kA);
    Client *b = Make(kB);
    Client *c = Make(kC);
    QVERIFY(a && b && c);
    const qint64 size = 2 << 20;
    const QByteArray bytes = Pattern(size);
    const QString p2pPath = WriteFile(QStringLiteral("p.bin"), bytes);
    const QString offPath = WriteFile(QStringLiteral("off.bin"), Pattern(30000));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "p.bin", p2pPath, size)));
    // Both direct sends use the same file name on purpose: the cancel must pick its transfer by
    // peer as well as by name.
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kC, "p.bin", p2pPath, size)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(c->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    QVERIFY(a->link->IEntryObjMsgHandler(Request(14, kC, offPath.toUtf8(), offPath, 30000)));
    QVERIFY(b->link->IEntryObjMsgHandler(Request(5, kA, "p.bin", QString(), size)));
    // The send to C is cancelled, and C closes its window: the other two go on.
    QVERIFY(a->link->IEntryObjMsgHandler(Request(9, kC, "p.bin")));
    QVERIFY(c->link->IEntryObjMsgHandler(Request(11, kA, QByteArray())));
    QTRY_VERIFY_WITH_TIMEOUT(c->rec.HasMessage(Parvane::kCodeChat, 28, 6), 10000);

    QTRY_VERIFY_WITH_TIMEOUT(b->rec.RowEnded("p.bin", TransState::RecvComplete), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.RowEnded("off.bin", TransState::SendEnded), 20000);
    QCOMPARE(m_files->Uploaded().size(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(a->link->OfflineCount() == 0, 10000);
    bool endedToB = false;
    for (const auto &row : a->rec.Rows("p.bin"))
        endedToB |= row.key == QString::number(kB) && row.RowState() == TransState::SendEnded;
    QVERIFY(endedToB);
    QFile got(b->folder + QStringLiteral("/RecvFiles/p.bin"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QVERIFY(got.readAll() == bytes);
}

void TestParvane::secondSendReplacesAndJoinsTheFirst()
{
    Client *a = Make(kA);
    QVERIFY(a);
    const QString path = WriteFile(QStringLiteral("twice.bin"), Pattern(500));
    // The peer never logs in: both senders keep searching until replaced.
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kNobody, "twice.bin", path, 500)));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kNobody, "twice.bin", path, 500)));
    // Read at once, without a retry: the second request must have replaced the first sender before
    // the handler returns.
    QCOMPARE(a->link->SenderCount(), 1);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("a second send of twice.bin")));
    // Only one transfer ends and is reported.
    QTRY_VERIFY_WITH_TIMEOUT(a->rec.HasMessage(Parvane::kCodeMain, 287, -1), 20000);
    // Leaves time for a second notice to turn up, as the wait above stops at the first one.
    QTest::qWait(100);
    QCOMPARE(a->rec.Messages(Parvane::kCodeMain, 287).size(), 1);
}

void TestParvane::destructionDuringTransfersJoinsEverything()
{
    m_clients.clear();
    m_p2p.reset();
    // The baseline is taken with no clients and no P2P server. The file server runs both now and
    // at the end, so its threads cancel out.
    const int before = ProcessThreadCount();
    m_p2p.reset(new P2PServerPeer);
    QVERIFY(m_p2p->Start());
    Client *a = Make(kA);
    Client *b = Make(kB);
    QVERIFY(a && b);
    const qint64 size = 64 << 20;
    QFile big(m_root->path() + QStringLiteral("/files/big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Resizing gives 64 MiB without writing any content, which is enough here because the bytes
    // are never compared.
    QVERIFY(big.resize(size));
    big.close();
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kB, "big.bin", big.fileName(), size)));
    QVERIFY(a->link->IEntryObjMsgHandler(Request(1, kNobody, "big.bin", big.fileName(), size)));
    const QString off = WriteFile(QStringLiteral("slow.bin"), Pattern(200000));
    m_files->SetCloseAtPiece(1000); // never reached: the upload is under way when the link goes
    QVERIFY(a->link->IEntryObjMsgHandler(Request(14, kB, off.toUtf8(), off, 200000)));
    QTRY_VERIFY_WITH_TIMEOUT(b->rec.HasMessage(Parvane::kCodeMain, 28, 1), 10000);
    QVERIFY(b->link->IEntryObjMsgHandler(Request(5, kA, "big.bin", QString(), size)));
    QTRY_VERIFY_WITH_TIMEOUT(!b->rec.Rows("big.bin").isEmpty(), 15000);
    // Both sends must still be alive at this point, one moving data and one searching for the
    // absent peer, so that destruction meets each of these states.
    QCOMPARE(a->link->SenderCount(), 2);

    m_clients.clear();
    m_p2p.reset();
    // Exact equality without a retry: clearing the clients has to join their threads before it
    // returns, and a single thread left over would fail the test.
    QCOMPARE(ProcessThreadCount(), before);
}

// No window system is needed; the macro creates a QCoreApplication, whose event loop the waiting
// macros run. The moc include below is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestParvane)
#include "tst_parvane.moc"
