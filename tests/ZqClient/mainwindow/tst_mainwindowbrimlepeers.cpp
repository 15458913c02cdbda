// ZqBrimle's requests and the room pictures over the real links: the client
// logs in through its login window against the loopback servers, the
// ZqBrimle-side peer speaks to its window-message endpoint, and what leaves
// the client is read where it lands: the IM peer (invitations as command 129,
// chats as 22), the chat-room peer over UDT (renames as wire type 3, picture
// notices as 4370) and the file-server peer (uploads and downloads of room
// pictures). The chat-room peer's own notices 4119 and 4370 travel the other
// way into the main window. A second file link, logged in at the same P2P
// server, offers a file to the client and refuses one of the client's.
#include "../login/loginrecoveryfixture.h"

#include "brimlewinmsgpeer.h"
#include "capturedlog.h"
#include "fileserverpeer.h"
#include "lereader.h"
#include "lewriter.h"
#include "p2pserverpeer.h"
#include "parvane.h"
#include "programfolder.h"
#include "udtroompeer.h"

#include "WidgetKit/falshanimation.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "core/recwindowsmessage.h"
#include "mainwindow/qtreewidgetown.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {

constexpr quint32 kPlainRoom = 7;
constexpr quint32 kBrimleRoom = 8001;
constexpr quint32 kBrimleHandle = 77;
// Far from the local clock, so that its use shows: 2020-01-01 12:00:00 UTC.
constexpr quint32 kServerTime = 1577880000;
// Wire types at the chat-room server: 1 room connect, 3 rename, 4370 picture notice, 4119 level change.
constexpr quint32 kRoomConnect = 1;
constexpr quint32 kRoomRename = 3;
constexpr quint32 kRoomPicture = 4370;
constexpr quint32 kRoomLevelUp = 4119;
// The friend behind the second file link; P2P ids are numbers.
constexpr quint32 kFriendNumber = 200002;

AuthPeer::RoomEntry RoomOn(quint32 id, quint32 level, quint16 port)
{
    AuthPeer::RoomEntry room;
    room.id = id;
    room.level = level;
    room.name = QStringLiteral("群%1").arg(id);
    room.address = QStringLiteral("127.0.0.1");
    room.port = port;
    room.picture = 3;
    return room;
}

QByteArray PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Md5Text(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// A file-link request as a window hands it over on link 4: operation, then the 634-byte job record.
QByteArray FileRequest(quint32 op, quint32 peer, const QByteArray &file, const QString &path = QString(),
                       qint64 size = 0)
{
    LeWriter w;
    w.u32(op).u8(0).zeros(12).text(QString::number(peer), 12).text(QString::fromUtf8(file), 256);
    w.text(path, 256).zeros(20).zeros(33).u32(0).u64(quint64(size)).u64(0).u8(0).zeros(16).u16(0).u8(0);
    return w.data();
}

// What the second file link tells its owner: window code and message.
struct LinkRecorder
{
    std::mutex lock;
    QList<QPair<unsigned, QByteArray>> got;
    static void Record(IMChatSch *context, unsigned int code, QString, QByteArray bytes)
    {
        auto *self = reinterpret_cast<LinkRecorder *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->got.append(qMakePair(code, bytes));
    }
    // Message 28 or 29 with operation @p oper (the byte at 572 of the body) under window code 8.
    bool Has(quint32 msgId, int oper)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &g : got)
            if (g.first == 8 && LeReader(g.second, 7).u32() == msgId &&
                LeReader(g.second, 28 + 572).u8() == oper)
                return true;
        return false;
    }
};

class PeerWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList roomCalls; // "room call"

protected:
    void CallRoomChatDlg(int roomId, const QString &call, const QStringList &args) override
    {
        roomCalls << QStringLiteral("%1 %2").arg(roomId).arg(call);
        MainWindow::CallRoomChatDlg(roomId, call, args);
    }
};

} // namespace

class TestMainWindowBrimlePeers : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init();
    void cleanup();

    void brimleRequests_reachTheImChatRoomAndFileServers();
    void chatRoomNotices_pictureDownloadAndLevelChange();
    void secondFileLink_offerFlashesTheRowAndItsRefusalEndsTheSend();

private:
    std::unique_ptr<PeerWindow> LogIn();
    bool RoomConnected(quint32 roomId) const;
    bool GreetEndpoint();
    void SendToClient(quint32 msgId, const QByteArray &body)
    {
        m_brimle->Send(BrimleWinMsgPeer::Message(1, msgId, body));
    }
    QString TarnelName(int roomId) const;
    QByteArray WriteFile(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<UdtRoomPeer> m_room;
    std::unique_ptr<FileServerPeer> m_files;
    std::unique_ptr<P2PServerPeer> m_p2p;
    std::unique_ptr<BrimleWinMsgPeer> m_brimle;
    std::unique_ptr<PeerWindow> m_window;
    QList<QStringList> m_started; // program, then its arguments
};

void TestMainWindowBrimlePeers::init()
{
    m_program = std::make_unique<ProgramFolder>();
    QVERIFY(m_program->IsValid());
    Init();
    m_room = std::make_unique<UdtRoomPeer>();
    QVERIFY(m_room->Start());
    m_files = std::make_unique<FileServerPeer>();
    QVERIFY(m_files->Listen());
    m_p2p = std::make_unique<P2PServerPeer>();
    QVERIFY(m_p2p->Start());
    m_auth->SetServers({{2, "127.0.0.1", m_im->Port()},
                        {4, "127.0.0.1", m_lottery->Port()},
                        {7, "127.0.0.1", m_advert->Port()},
                        {8, "127.0.0.1", m_files->Port()},
                        {9, "127.0.0.1", quint16(m_p2p->Port())}});
    m_auth->SetGroups({{1, QStringLiteral("好友")}});
    m_auth->SetRooms({RoomOn(kPlainRoom, 0, m_room->Port()), RoomOn(kBrimleRoom, 2, m_room->Port())});
    m_im->SetServerTime(kServerTime);
    m_started.clear();
}

void TestMainWindowBrimlePeers::cleanup()
{
    m_brimle.reset();
    m_window.reset();
    Cleanup();
    m_p2p.reset();
    m_files.reset();
    m_room.reset();
    m_program.reset();
}

std::unique_ptr<PeerWindow> TestMainWindowBrimlePeers::LogIn()
{
    MainWindowHooks hooks = loginrecovery::QuietHooks();
    hooks.startDetached = [this](const QString &program, const QStringList &arguments) {
        m_started << (QStringList{program} + arguments);
        return true;
    };
    MainWindow::Timing timing;
    timing.mailboxMs = 20;
    timing.receiver.pollMs = 20;
    auto window = std::make_unique<PeerWindow>(nullptr, hooks, timing);
    LoginDialog *dlg = NewDialog(1500);
    Type(dlg);
    Click(dlg, "pushButtonLogin");
    if (!QTest::qWaitFor([&] { return dlg->result() == QDialog::Accepted; }, 20000))
        return nullptr;
    m_dlg.reset();
    window->InitLoginUserUI();
    window->WindowMessageEndpoint()->SetTickIntervalMs(5);
    window->show();
    return window;
}

// The room's connect was answered: its other requests may go to its chat-room server.
bool TestMainWindowBrimlePeers::RoomConnected(quint32 roomId) const
{
    _STROOMINFOOFUSER_RESP_ room;
    return m_window->GetRoomInfoById(int(roomId), room) && room.nSeverTimeTick != 0;
}

bool TestMainWindowBrimlePeers::GreetEndpoint()
{
    m_brimle = std::make_unique<BrimleWinMsgPeer>();
    if (!m_brimle->Listen(kBrimleHandle) || !m_brimle->Connect(QString::fromLatin1(kId)))
        return false;
    m_brimle->Greet(kBrimleHandle, kBrimleRoom, QString::fromLatin1(kId));
    return QTest::qWaitFor(
        [this] { return m_window->WindowMessageEndpoint()->PeerWindow() == kBrimleHandle; }, 5000);
}

QString TestMainWindowBrimlePeers::TarnelName(int roomId) const
{
    QList<QStringList> rows;
    if (!m_chatDb->SqlSelect(QStringLiteral("SELECT roomname FROM Tarnel WHERE roomid=?;"), rows, {roomId}) ||
        rows.size() != 1 || rows.first().isEmpty())
        return QString();
    return rows.first().first();
}

QByteArray TestMainWindowBrimlePeers::WriteFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QByteArray();
    return path.toUtf8();
}

// Invitation (0x100008), chat (0x100009), rename (0x10000A) and picture
// uploads (0x10000D) from ZqBrimle, each read back at the server it reaches.
void TestMainWindowBrimlePeers::brimleRequests_reachTheImChatRoomAndFileServers()
{
    m_window = LogIn();
    QVERIFY(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(RoomConnected(kPlainRoom), 10000);
    QVERIFY(GreetEndpoint());
    const QByteArray own(kId);

    // 0x100008: own id 0, room 12, name 16, count 48, text 52, value 180, ids from 184.
    LeWriter inviteFields;
    inviteFields.text(QString::fromLatin1(kId), 12).u32(kBrimleRoom).text(QStringLiteral("群名"), 32).u32(2);
    inviteFields.text(QStringLiteral("来吧"), 128).u32(5).text(QStringLiteral("20001"), 12);
    inviteFields.text(QStringLiteral("20002"), 12);
    SendToClient(0x100008, inviteFields.data());
    // At the IM server as command 129: id 0, room name 12, room 44, kind 48, value 52, text 56, count 184,
    // ids from 188.
    QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(129).size(), 1, 10000);
    {
        LeReader r(m_im->MessagesWithCommand(129).first().plainBody);
        QCOMPARE(r.text(12), own);
        QCOMPARE(QString::fromUtf8(r.text(32)), QStringLiteral("群名"));
        QCOMPARE(r.u32(), kBrimleRoom);
        QCOMPARE(r.u32(), 85u);
        QCOMPARE(r.u32(), 5u);
        QCOMPARE(QString::fromUtf8(r.text(128)), QStringLiteral("来吧"));
        QCOMPARE(r.u32(), 2u);
        QCOMPARE(r.text(12), QByteArray("20001"));
        QCOMPARE(r.text(12), QByteArray("20002"));
        QVERIFY(r.ok());
    }

    // 0x100009: own id 4, text 16 (1024), count 1040, ids from 1044: one chat 22 per id, stamped with
    // the server's clock.
    LeWriter chatFields;
    chatFields.zeros(4).text(QString::fromLatin1(kId), 12).text(QStringLiteral("你好"), 1024).u32(2);
    chatFields.text(QStringLiteral("20001"), 12).text(QStringLiteral("20002"), 12);
    SendToClient(0x100009, chatFields.data());
    QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(22).size(), 2, 10000);
    const QByteArray day =
        QDateTime::fromSecsSinceEpoch(kServerTime).toString(QStringLiteral("yyyy-MM-dd ")).toLatin1();
    const QByteArray content = QStringLiteral("<p>你好</p>").toUtf8();
    QStringList peers;
    for (const ImLoginPeer::Message &chat : m_im->MessagesWithCommand(22)) {
        // 22: own id 0, peer 12, time 24 (20), text length 44, text 48.
        LeReader r(chat.plainBody);
        QCOMPARE(r.text(12), own);
        peers << QString::fromUtf8(r.text(12));
        QVERIFY2(r.text(20).startsWith(day), "the chat carries the server's date");
        QCOMPARE(r.u32(), quint32(content.size()));
        QCOMPARE(r.bytes(content.size()), content);
    }
    QCOMPARE(peers, (QStringList{QStringLiteral("20001"), QStringLiteral("20002")}));

    // 0x10000A for the ordinary room: its chat-room server gets the rename (wire 3: value 0, id 4,
    // room 16, name 20), and the stored room row takes the name.
    m_chatDb->InsertRoomRecord(int(kPlainRoom), 1, 2, 0, 3, m_room->Port(), QStringLiteral("127.0.0.1"),
                               QString(), QStringLiteral("群7"));
    QTRY_COMPARE_WITH_TIMEOUT(TarnelName(int(kPlainRoom)), QStringLiteral("群7"), 5000);
    const QString name = QStringLiteral("周末 '守号' 群");
    LeWriter renameFields;
    renameFields.u32(kPlainRoom).text(QString::fromLatin1(kId), 12).bytes(name.toUtf8());
    SendToClient(0x10000A, renameFields.data());
    QTRY_COMPARE_WITH_TIMEOUT(m_room->ReceivedOfType(kRoomRename).size(), 1, 10000);
    {
        LeReader r(m_room->ReceivedOfType(kRoomRename).first().body);
        QCOMPARE(r.u32(), 0u);
        QCOMPARE(r.text(12), own);
        QCOMPARE(r.u32(), kPlainRoom);
        QCOMPARE(QString::fromUtf8(r.text(32)), name);
    }
    QTRY_COMPARE_WITH_TIMEOUT(TarnelName(int(kPlainRoom)), name, 5000);
    QCOMPARE(m_window->RoomTree()->GetRoomItem(int(kPlainRoom))->data(0, QTreeWidgetOwn::RoleName).toString(),
             name);

    // 0x10000D (room 0, own id 4, path 16, name 272, size 528) for each room: the picture reaches the file
    // server; the finished upload is announced to the ordinary room's chat-room server (4370: room 0,
    // uploader 4, path 36, MD5 292) and to ZqBrimle for the Brimle room (0x10000E: room 0, path 4,
    // uploader 260, MD5 272).
    const QByteArray picture = PngBytes(40, 30);
    const QByteArray path = WriteFile(QStringLiteral("up.png"), picture);
    QVERIFY(!path.isEmpty());
    const auto upload = [&](quint32 roomId) {
        LeWriter w;
        w.u32(roomId).text(QString::fromLatin1(kId), 12).text(QString::fromUtf8(path), 256);
        w.text(QStringLiteral("up.png"), 256).u64(quint64(picture.size()));
        SendToClient(0x10000D, w.data());
    };
    upload(kPlainRoom);
    QTRY_COMPARE_WITH_TIMEOUT(m_room->ReceivedOfType(kRoomPicture).size(), 1, 20000);
    // The file server stores the picture under its bare name, and that name is what the room is told.
    QCOMPARE(m_files->Uploaded(), picture);
    QCOMPARE(m_files->UploadName(), QByteArray("up.png"));
    QCOMPARE(m_files->UploadDigestText(), Md5Text(picture));
    {
        LeReader r(m_room->ReceivedOfType(kRoomPicture).first().body);
        QCOMPARE(r.u32(), kPlainRoom);
        QCOMPARE(r.text(12), own);
        QCOMPARE(r.bytes(20), QByteArray(20, '\0'));
        QCOMPARE(r.text(256), QByteArray("up.png"));
        QCOMPARE(r.text(32), Md5Text(picture));
    }
    m_brimle->ClearReceived();
    const auto fileMsg = [this]() {
        for (const QByteArray &m : m_brimle->Received())
            if (LeReader(m, 7).u32() == 0x10000E)
                return m;
        return QByteArray();
    };
    upload(kBrimleRoom);
    QTRY_VERIFY_WITH_TIMEOUT(!fileMsg().isEmpty(), 20000);
    LeReader r(fileMsg(), 28);
    QCOMPARE(r.u32(), kBrimleRoom);
    QCOMPARE(r.text(256), QByteArray("up.png"));
    QCOMPARE(r.text(12), own);
    QCOMPARE(r.text(33), Md5Text(picture));
    // The Brimle room's picture went to ZqBrimle only.
    QCOMPARE(m_room->ReceivedOfType(kRoomPicture).size(), 1);
}

// The chat-room server's picture notice (4370) brings the download from the
// file server and the refreshed room chat; its level change (4119) makes the
// room a Brimle room and starts ZqNotify.
void TestMainWindowBrimlePeers::chatRoomNotices_pictureDownloadAndLevelChange()
{
    QVERIFY(m_program->WriteFile(QStringLiteral("ZqNotify"), "stand-in"));
    m_window = LogIn();
    QVERIFY(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(RoomConnected(kPlainRoom), 10000);

    // The room's chat window is open, as a member reading along would have it.
    m_window->showCurRoomChats(QString::number(kPlainRoom), true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetRoomChatDlg(QString::number(kPlainRoom)), 5000);

    const QByteArray picture = PngBytes(300, 200);
    m_files->SetDownload("pic.png", picture);
    QVERIFY(m_room->SendToAll(UdtRoomPeer::Frame(
        kRoomPicture, 0, UdtRoomPeer::PictureNotice(kPlainRoom, "100200399", "pic.png", Md5Text(picture)))));
    // The download request (16: sender 0, receiver 12, name 24) names the notice's file.
    const auto downloads = [this]() {
        QList<QByteArray> out;
        for (const FileServerPeer::Message &m : m_files->Messages())
            if (m.command == 16)
                out << m.body;
        return out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(downloads().size(), 1, 10000);
    QCOMPARE(LeReader(downloads().first(), 24).text(256), QByteArray("pic.png"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->roomCalls.contains(QStringLiteral("7 RefreshChatView")), 20000);
    const QImage shown(QDir(m_config->GetClientImagePath()).filePath(QStringLiteral("pic.png")));
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 128 && shown.height() <= 128);

    LotteryTicketLabel *row =
        m_window->RoomTree()->RowWidget(m_window->RoomTree()->GetRoomItem(int(kPlainRoom)));
    QVERIFY(row && row->GetHeadPicLabel());
    QVERIFY(row->GetHeadPicLabel()->HeadPic().size() != QSize(24, 24));
    QVERIFY(m_room->SendToAll(UdtRoomPeer::Frame(
        kRoomLevelUp, 0, UdtRoomPeer::LevelUpNotice(kPlainRoom, QByteArray(kId), 3, "127.0.0.9", 9400))));
    _STROOMINFOOFUSER_RESP_ room;
    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetRoomInfoById(int(kPlainRoom), room) && room.nRoomLevel == 3, 10000);
    QCOMPARE(room.nSeverPort, 9400);
    QCOMPARE(QByteArray(room.szSeverIp), QByteArray("127.0.0.9"));
    // The room is entered through ZqBrimle from now on: its chat window closes, the row shows the icon.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->GetRoomChatDlg(QString::number(kPlainRoom)), 5000);
    QCOMPARE(row->GetHeadPicLabel()->HeadPic().size(), QSize(24, 24));
    QTRY_COMPARE_WITH_TIMEOUT(m_started.size(), 1, 5000);
    QCOMPARE(QFileInfo(m_started.first().first()).fileName(), QStringLiteral("ZqNotify"));
    QCOMPARE(m_started.first().mid(1),
             (QStringList{m_config->GetUserBascInfo()->GetShowName(), QStringLiteral("群7(7)")}));
}

// A second file link at the same P2P server: its offer puts it on the
// pending list and flashes its row; when it refuses a file of the client's
// (29 with 3 while no chat window is open), the main window answers with
// operation 6 and the client's send ends.
void TestMainWindowBrimlePeers::secondFileLink_offerFlashesTheRowAndItsRefusalEndsTheSend()
{
    m_window = LogIn();
    QVERIFY(m_window);
    // The login server's group list reaches the window after it shows; a
    // friend goes into the tree only under a group row.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->FriendTree()->GetGroupRow(1), 10000);
    const QString friendId = QString::number(kFriendNumber);
    {
        QMap<QString, Friend *> friends;
        auto *buddy = new Friend;
        buddy->getBascInfo()->SetZqId(friendId);
        buddy->getBascInfo()->SetNickName(QStringLiteral("老李"));
        buddy->getBascInfo()->SetStatus(MainWindow::StateOnline);
        buddy->setGroupId(1);
        friends.insert(friendId, buddy);
        m_window->HandleSaveFriendListMap(friends, 4);
    }
    QVERIFY(m_window->FriendTree()->GetFriendRow(friendId));
    auto *clientLink = qobject_cast<Parvane *>(m_scheduler->FileLink());
    QVERIFY(clientLink);
    QTRY_VERIFY_WITH_TIMEOUT(m_p2p->HasAccount(QByteArray(kId).toUInt()), 10000);

    LinkRecorder recorder;
    Parvane peer;
    peer.SetLanAddressSource(std::make_unique<FixedLanAddressSource>(FixedLanAddressSource::Loopback()));
    peer.SetCallBack(reinterpret_cast<IMChatSch *>(&recorder), &LinkRecorder::Record);
    peer.Init();
    peer.ISetLoginUserId(friendId);
    peer.SetP2PSeverIPAndPort(QStringLiteral("127.0.0.1"), m_p2p->Port());
    QTRY_VERIFY_WITH_TIMEOUT(m_p2p->HasAccount(kFriendNumber), 10000);

    // Its offer: pending once, the row flashes, nothing is answered.
    const QByteArray offered = WriteFile(QStringLiteral("offer.bin"), QByteArray(3000, 'x'));
    QVERIFY(peer.IEntryObjMsgHandler(
        FileRequest(1, QByteArray(kId).toUInt(), "offer.bin", QString::fromUtf8(offered), 3000)));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->PendingPrompts(), QStringList{friendId}, 10000);
    QVERIFY(m_window->FlashAnimation().FriendHeadShake(friendId) ||
            m_window->FlashAnimation().FriendGroupBlink(1));
    QCOMPARE(peer.SenderCount(), 1);

    // The client offers a file of its own, the way the chat window hands it to link 4.
    const QByteArray given = WriteFile(QStringLiteral("give.bin"), QByteArray(2000, 'y'));
    m_scheduler->MsgDataEnterHander(
        MSG_LINK_FILE, FileRequest(1, kFriendNumber, "give.bin", QString::fromUtf8(given), 2000));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Has(28, 1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(clientLink->SenderCount(), 1, 5000);

    // The second link refuses it (operation 7): the client's main window gets 29 with 3 and answers 6,
    // which ends the client's send.
    QVERIFY(peer.IEntryObjMsgHandler(FileRequest(7, QByteArray(kId).toUInt(), "give.bin")));
    QTRY_COMPARE_WITH_TIMEOUT(clientLink->SenderCount(), 0, 10000);
    // The second link's own offer is still waiting for an answer.
    QCOMPARE(peer.SenderCount(), 1);
    QCOMPARE(m_window->PendingPrompts(), QStringList{friendId});
}

QTEST_MAIN(TestMainWindowBrimlePeers)
#include "tst_mainwindowbrimlepeers.moc"
