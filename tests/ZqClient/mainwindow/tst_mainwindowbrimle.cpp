// ZqBrimle and the main window: the start with its 21 arguments (read back
// from a stub program started from a program folder of the test's own), the
// single running copy, the room-upgrade page, every window message that the
// ZqBrimle-side peer sends over the real local-socket link, the Brimle
// notices 4155 and 4221 with the ZqNotify stub, and the room-picture relays
// 4146 and 4147. Requests to the servers are read back from the scheduler's
// send sink with the test's own little-endian reader.
//
// The whole executable runs under LANG=C / LC_ALL=C (see CMakeLists.txt), so
// the Chinese arguments show that they travel as UTF-8 whatever the locale.

#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "rooms/roomchatdialog.h"

#include "BaseClass/monotick.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "WidgetKit/widgethelpers.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/recwindowsmessage.h"
#include "platform/desktop/idesktopplatform.h"
#include "platform/desktop/linuxdesktopplatform.h"
#include "platform/desktop/procprocesstable.h"
#include "platform/desktop/recordingdesktopplatform.h"
#include "search/addfriendandroomdialog.h"

#include "brimlewinmsgpeer.h"
#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "programfolder.h"
#include "window/dialogwatch.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using namespace MailboxBytes;
using LogScope = CapturedLog::Scope;

// A 12-character account id: the widest the fields hold.
const QString kOwn = QStringLiteral("100200300400");
// Room 8001 is the room most tests work on. It is entered with a non-zero level where it should
// count as a Brimle room, while kPlainRoom gets level 0; the level given to Room() decides, not
// the id.
constexpr int kBrimleRoom = 8001;
constexpr int kPlainRoom = 7;
// The handle the test's own peer announces in its greeting. It must not be 0, because a
// PeerWindow() of 0 is what the waits below take as "nobody has greeted yet".
constexpr quint32 kPeerHandle = 77;

_STROOMINFOOFUSER_RESP_ Room(int roomId, const QString &name, int level, int number = 0)
{
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(roomId, QStringLiteral("127.0.0.5"), 9300, name, 0, 4, 1, 1, QStringLiteral("公告  \"新\""),
                  level);
    room.nRole = 1;
    room.nFlag = 1;
    // The Brimle number is not a parameter of SetValue and is set apart. It ends up as the last of
    // the 21 arguments, 880 or 0.
    room.nRoomNum = number;
    return room;
}

// The real process table, narrowed to the programs started from this test's program folder: other
// tests of the same user may run a ZqBrimle of their own at the same time. Only the "exe" link of
// each process is read until one lies in the folder: the waits below poll this table, and naming
// every process of a busy machine on each poll made the test crawl under load.
class FolderProcesses : public LinuxDesktopPlatform
{
public:
    // The folder must exist already: canonicalPath() gives an empty string for a missing one, and
    // the prefix would shrink to "/", which matches any absolute path. Canonical form is needed
    // because the "exe" links show resolved paths. The closing slash keeps /tmp/ab from also
    // matching programs in /tmp/abc.
    explicit FolderProcesses(const QString &folder)
        : m_folder(QDir(folder).canonicalPath() + QLatin1Char('/'))
    {
    }

    // Walks the process directories itself and asks the table for a program name only after the
    // "exe" link has matched, which keeps the costly step to the few processes of this test.
    QList<ProcessEntry> ProcessSnapshot() override
    {
        QList<ProcessEntry> mine;
        const QStringList names = QDir(m_table.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            // Directories that are not processes give id 0 and are passed over. For a process
            // whose link cannot be read, symLinkTarget() is empty, so the prefix test fails and it
            // is skipped as well.
            const quint32 id = ProcProcessTable::ParseProcessId(name);
            if (id == 0 || !QFileInfo(m_table.Root() + QLatin1Char('/') + name + QStringLiteral("/exe"))
                                .symLinkTarget()
                                .startsWith(m_folder))
                continue;
            ProcessEntry entry;
            entry.processId = id;
            entry.exeName = m_table.ProgramName(id);
            // A process can end between reading its link and reading its name; an entry without a
            // name is left out.
            if (!entry.exeName.isEmpty())
                mine << entry;
        }
        // entryList() sorts the names as text, which puts "1000" before "999"; the snapshot is
        // handed out in numeric order of the ids.
        std::sort(mine.begin(), mine.end(),
                  [](const ProcessEntry &a, const ProcessEntry &b) { return a.processId < b.processId; });
        return mine;
    }

private:
    QString m_folder;
    ProcProcessTable m_table;
};

// Opens protected members of the main window to the tests and intercepts two virtual calls. Calls
// to a room's chat window are noted and still carried out, whereas notice dialogs are noted and
// not run, so no test blocks on a modal dialog that nobody answers.
class BrimleWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    using MainWindow::OpenBrimle;
    using MainWindow::RelayRoomPictureDownload;
    using MainWindow::RelayRoomPictureUpload;

    QStringList roomCalls; // "room call"
    QStringList dialogs;   // texts of the notice dialogs run
    // What ExecNoticeDialog hands back in place of the user's choice. No test changes it; with 0
    // an application to join is answered by a 114 notice of kind 121 with the text "Sorry".
    int dialogAnswer = 0;

protected:
    void CallRoomChatDlg(int roomId, const QString &call, const QStringList &args) override
    {
        // Only the room and the name of the call are kept, not its arguments: "8001
        // RefreshChatView".
        roomCalls << QStringLiteral("%1 %2").arg(roomId).arg(call);
        MainWindow::CallRoomChatDlg(roomId, call, args);
    }
    int ExecNoticeDialog(int, int, const QString &, const QString &text, bool) override
    {
        dialogs << text;
        return dialogAnswer;
    }
};

// One message caught by the scheduler's send sink. The sink fills it by position as {link, id,
// body, raw}, so the order of the fields matters. The id and body are cut out by the header layout
// of the server messages; requests on link 4 are laid out differently and are read from raw.
struct Sent
{
    unsigned link;
    quint32 msgId;
    QByteArray body;
    QByteArray raw;
};

// Splits the stub's output into one entry per argument. Only the single empty piece behind the
// last newline is dropped, so empty arguments survive: "a\n\nb\n" gives "a", "", "b". The row with
// an unknown room depends on this, since three of its arguments are empty.
QList<QByteArray> Lines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> Utf8(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &text : texts)
        out << text.toUtf8();
    return out;
}

// A file that cannot be opened reads as empty, which lets a wait poll a log file before the
// program has created it.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Message 4146/4147 body: uploader 0, room text 12, path 24, MD5 280, status 313; 317 bytes.
QByteArray FileAnswer(const QByteArray &uploader, int roomId, const QByteArray &path, const QByteArray &md5,
                      quint32 status)
{
    // The zero-filled buffer supplies the padding and the terminators of the text fields. The
    // fields join without gaps: 12 + 12 + 256 + 33 + 4 = 317.
    QByteArray body(317, '\0');
    PutText(body, 0, uploader);
    PutText(body, 12, QByteArray::number(roomId));
    // Cut to the 256 bytes of the field, so that a longer path cannot run into the MD5 at 280. A
    // path of 256 bytes or more fills the field and leaves no terminating zero.
    PutText(body, 24, path.left(256));
    PutText(body, 280, md5);
    PutU32(body, 313, status);
    return body;
}

} // namespace

// QtTest uses one object for the whole run and calls init() and cleanup() around each test
// function and each data row. What a test leaves in the members below would therefore reach the
// next one unless those two replace or clear it.
class TestMainWindowBrimle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arguments_throughTheStub_data();
    void arguments_throughTheStub();
    void arguments_quotesRoundTripThroughTheReader();
    void open_refusalsAndTheKeptId();
    void open_fromTheRoomRowOfABrimleRoom();
    void raise_opensTheConfiguredAddress();
    void realZqBrimle_titlesTheWindowWithTheQuotesRestored();

    void winmsg_iconAndRoles();
    void winmsg_exitEndsTheProgramAndRemovesTheRoom_data();
    void winmsg_exitEndsTheProgramAndRemovesTheRoom();
    void winmsg_inviteAndChatReachTheServer();
    void winmsg_renameRoom();
    void winmsg_publicNoticeKeeps128BytesAndZeroesTheRest();
    void winmsg_kickOutEndsTheProgramAndRemovesTheRoom();
    void winmsg_applicationsRunTheDialogs();
    void winmsg_pictureRequestsGoToTheFileLinkAndAreAnswered();

    void midNotify_data();
    void midNotify();
    void brimleInfo_storesRedrawsClosesAndStartsZqNotify_data();
    void brimleInfo_storesRedrawsClosesAndStartsZqNotify();

    void pictureUpload_data();
    void pictureUpload();
    void pictureDownload_data();
    void pictureDownload();

private:
    // Passing false leaves out InitLoginUserUI() and the message endpoint. Tests that call
    // ConnectPeer() or wait for a stub's greeting need the default.
    std::unique_ptr<BrimleWindow> MakeWindow(bool withEndpoint = true);
    void AddRooms(BrimleWindow &window, const QList<_STROOMINFOOFUSER_RESP_> &rooms);
    bool CopyStub(const QString &platformName);
    QList<QByteArray> StubArgs(const QString &platformName) const;
    bool WaitForStubArgs(const QString &platformName);
    QList<Sent> SentOf(quint32 msgId) const;
    bool ConnectPeer(int roomId);
    void SendToClient(quint32 msgId, const QByteArray &body);
    // Looks the program up by name in the current platform's process table, which is normally
    // m_processes, so only a copy started from this test's folder is found. 0 means that none is
    // running.
    quint32 StubProcess() const { return GetProcessIdByName(QStringLiteral("ZqBrimle.exe")); }
    quint32 StartStubFor(BrimleWindow &window, int roomId);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<FolderProcesses> m_processes;
    std::unique_ptr<QTemporaryDir> m_stubDir;
    std::unique_ptr<QTemporaryDir> m_userDir;
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<BrimleWinMsgPeer> m_peer;
    QList<Sent> m_sent;
    QStringList m_notices;
};

// Builds the world of one test: program folder, process table, user settings, scheduler. The
// process table comes after the validity check because it resolves the folder's path when it is
// constructed.
void TestMainWindowBrimle::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_stubDir = std::make_unique<QTemporaryDir>();
    m_userDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->IsValid() && m_stubDir->isValid() && m_userDir->isValid());
    m_processes = std::make_unique<FolderProcesses>(m_folder->Path());
    DesktopPlatform::SetCurrent(m_processes.get());
    // Programs started later inherit this variable; it tells the stub where to write its ".args"
    // file.
    qputenv("ZQ_STUB_DIR", m_stubDir->path().toUtf8());

    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    UserBascInfo *user = m_config->GetUserBascInfo();
    user->SetZqId(kOwn);
    // The quotes and the space are deliberate. ZqBrimle must get this name in the b0 form, while
    // ZqNotify gets it unchanged, and both are checked below.
    user->SetNickName(QStringLiteral("小 \"明\""));
    user->SetHeadPic(3);
    user->SetUserNum(4711);
    // Without the online state OpenBrimle() would stop at its "go online first" notice and no
    // program would start.
    user->SetStatus(MainWindow::StateOnline);
    m_config->SetTarnelSever(QStringLiteral("127.0.0.11"), 18150);
    m_config->SetFlashSever(QStringLiteral("127.0.0.13"), 18160);
    QVERIFY(m_config->MakeIniPath());
    // Two separate folders: pictureDownload() puts its source into Temp and expects the reduced
    // copy in Images.
    QDir(m_userDir->path()).mkpath(QStringLiteral("Images"));
    QDir(m_userDir->path()).mkpath(QStringLiteral("Temp"));
    m_config->SetClientImagePath(m_userDir->filePath(QStringLiteral("Images")));
    m_config->SetClientTempPath(m_userDir->filePath(QStringLiteral("Temp")));

    m_scheduler = std::make_unique<IMChatSch>();
    g_IMChatSch = m_scheduler.get();
    // Nothing goes to a server; each outgoing message lands in m_sent. The header takes 28 bytes:
    // 7 bytes, the id (u32) at 7, one byte, three u32 values and the body length (u32) at 24.
    // Hence the id is read at 7 and the body starts at 28.
    m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
        m_sent.append({link, GetU32(message, 7), message.mid(28), message});
    });
    // The lists belong to the test object and would otherwise still hold the messages and notices
    // of the previous test.
    m_sent.clear();
    m_notices.clear();
}

// Takes the world down in the reverse direction. The stub has to be ended while m_processes is
// still the current platform and the folder still exists, because StubProcess() finds it through
// both. The window was a local of the test and is already gone, so nothing of it uses the globals
// cleared here.
void TestMainWindowBrimle::cleanup()
{
    m_peer.reset();
    // Every stub this test started has ended before the next test looks for one.
    if (const quint32 left = StubProcess())
        KillProcessByIdAndName(left, QStringLiteral("ZqBrimle.exe"));
    QTRY_COMPARE_WITH_TIMEOUT(StubProcess(), 0u, 10000);
    // The global pointers are cleared before the objects they point to are destroyed, so they
    // never dangle; the same holds for the platform and m_processes below.
    g_IMChatSch = nullptr;
    m_scheduler.reset();
    g_LoginUserConfig = nullptr;
    m_config.reset();
    qunsetenv("ZQ_STUB_DIR");
    DesktopPlatform::SetCurrent(nullptr);
    m_processes.reset();
    m_folder.reset();
}

// Makes a window whose effects on the outside are either real or recorded: programs are really
// started, notices go to m_notices, and quitting does nothing, since a real quit would end the
// test program. The lambda for notices keeps this, so the window must not outlive the test object.
std::unique_ptr<BrimleWindow> TestMainWindowBrimle::MakeWindow(bool withEndpoint)
{
    MainWindowHooks hooks;
    hooks.startDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    hooks.quit = []() {};
    hooks.systemNotice = [this](const QString &text) { m_notices << text; };
    hooks.errorNotice = [](int) {};
    hooks.trayAvailable = []() { return true; };
    hooks.programPath = []() { return QStringLiteral("/opt/zq/ZqClient"); };
    MainWindow::Timing timing;
    // Short intervals keep the tests fast; most waits below are for messages that the window picks
    // up on these timers.
    timing.mailboxMs = 10;
    timing.receiver.pollMs = 10;
    auto window = std::make_unique<BrimleWindow>(nullptr, hooks, timing);
    if (withEndpoint) {
        window->InitLoginUserUI();
        window->WindowMessageEndpoint()->SetTickIntervalMs(5);
    }
    return window;
}

// Adds to the rooms already known: the present map is fetched, extended and handed back whole. An
// id that is already in the map gets its record replaced.
void TestMainWindowBrimle::AddRooms(BrimleWindow &window, const QList<_STROOMINFOOFUSER_RESP_> &rooms)
{
    QMap<int, _STROOMINFOOFUSER_RESP_> map = window.GetRoomInfoMap();
    for (const _STROOMINFOOFUSER_RESP_ &room : rooms)
        map.insert(room.nRoomId, room);
    window.HandleSaveTarnelMap(map);
    // Whatever loading the rooms sent is forgotten, so a later SentOf() counts only what the test
    // itself caused.
    m_sent.clear();
}

// Puts the stub into the program folder under the name the client looks for. QFile::copy() refuses
// to overwrite, so a second call with the same name in one test returns false. The owner's execute
// right is added in case the copy lacks it.
bool TestMainWindowBrimle::CopyStub(const QString &platformName)
{
    const QString target = m_folder->FilePath(platformName);
    return QFile::copy(QStringLiteral(ZQ_STUB_PROGRAM), target) &&
           QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
}

// The stub names its output after the program name it was started under, so one stub can stand for
// ZqBrimle and for ZqNotify without the two results mixing.
QList<QByteArray> TestMainWindowBrimle::StubArgs(const QString &platformName) const
{
    return Lines(ReadFile(m_stubDir->filePath(platformName + QStringLiteral(".args"))));
}

bool TestMainWindowBrimle::WaitForStubArgs(const QString &platformName)
{
    const QString path = m_stubDir->filePath(platformName + QStringLiteral(".args"));
    return QTest::qWaitFor([&path] { return QFile::exists(path); }, 10000);
}

QList<Sent> TestMainWindowBrimle::SentOf(quint32 msgId) const
{
    QList<Sent> out;
    for (const Sent &sent : m_sent)
        if (sent.msgId == msgId)
            out << sent;
    return out;
}

// Connects the test's own peer to the window's endpoint, which is found by the user's id; a window
// with an endpoint must exist by then. The greeting is only sent here, not awaited. A test that
// needs the window to know the peer waits for PeerWindow() to become kPeerHandle.
bool TestMainWindowBrimle::ConnectPeer(int roomId)
{
    m_peer = std::make_unique<BrimleWinMsgPeer>();
    if (!m_peer->Listen(kPeerHandle) || !m_peer->Connect(kOwn))
        return false;
    m_peer->Greet(kPeerHandle, quint32(roomId), kOwn);
    return true;
}

// Needs a successful ConnectPeer() first, since m_peer is null until then. The window handles the
// message later, from the event loop, which is why the checks that follow wait for the effect.
void TestMainWindowBrimle::SendToClient(quint32 msgId, const QByteArray &body)
{
    m_peer->Send(BrimleWinMsgPeer::Message(1, msgId, body));
}

// Starts the program and waits until the tree has kept an id and the process table shows the
// process; either may come first. Returns that id, or 0 when one of them is still missing after 10
// seconds.
quint32 TestMainWindowBrimle::StartStubFor(BrimleWindow &window, int roomId)
{
    window.OpenBrimle(roomId);
    if (!QTest::qWaitFor([&] { return window.RoomTree()->BrimleProcessId() != 0 && StubProcess() != 0; },
                         10000))
        return 0;
    return window.RoomTree()->BrimleProcessId();
}

// ---- Start arguments ---------------------------------------------------------------

void TestMainWindowBrimle::arguments_throughTheStub_data()
{
    QTest::addColumn<int>("currentRoom");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QStringList>("expected");

    const QStringList servers{QStringLiteral("127.0.0.11"), QStringLiteral("18150"),
                              QStringLiteral("127.0.0.13"), QStringLiteral("18160")};
    // The room is named  a  "b"  with outer spaces and a double space inside. The outer spaces go,
    // the inner run becomes one space and each quote turns into b0, which gives a b0bb0.
    QTest::newRow("quotes and a run of spaces")
        << kBrimleRoom << QStringLiteral("小 \"明\"") << QString()
        << (QStringList{kOwn, "8001", "127.0.0.5", "9300", "a b0bb0", "4", "公告 b0新b0", "1", "1", "1",
                        "4711", "3", "小 b0明b0", "0", "2", "0"}
            << servers << QStringLiteral("880"));
    QTest::newRow("a Chinese room name")
        << 8002 << QStringLiteral("小明") << QString()
        << (QStringList{kOwn, "8002", "127.0.0.5", "9300", "彩票之家", "4", "公告 b0新b0", "1", "1", "1",
                        "4711", "3", "小明", "0", "3", "0"}
            << servers << QStringLiteral("0"));
    // The list keeps its length when there is no record: the room's texts are empty and its
    // numbers 0, apart from the 2 at index 7, while the values of the user and the servers are
    // filled in as usual.
    QTest::newRow("a room not in the map")
        << 9999 << QStringLiteral("小明") << QString()
        << (QStringList{kOwn, "9999", "", "0", "", "0", "", "2", "0", "0", "4711", "3", "小明", "0", "0", "0"}
            << servers << QStringLiteral("0"));
    // A remark of "Zq" counts as no remark, so the nick name is shown; the next row empties both
    // and falls through to the account id.
    QTest::newRow("the missing-remark marker: the nick name")
        << 8002 << QStringLiteral("小明") << QStringLiteral("Zq")
        << (QStringList{kOwn, "8002", "127.0.0.5", "9300", "彩票之家", "4", "公告 b0新b0", "1", "1", "1",
                        "4711", "3", "小明", "0", "3", "0"}
            << servers << QStringLiteral("0"));
    QTest::newRow("no remark and no nick name: the id")
        << kBrimleRoom << QString() << QString()
        << (QStringList{kOwn, "8001", "127.0.0.5", "9300", "a b0bb0", "4", "公告 b0新b0", "1", "1", "1",
                        "4711", "3", kOwn, "0", "2", "0"}
            << servers << QStringLiteral("880"));
}

void TestMainWindowBrimle::arguments_throughTheStub()
{
    QFETCH(int, currentRoom);
    QFETCH(QString, nick);
    QFETCH(QString, remark);
    QFETCH(QStringList, expected);
    m_config->GetUserBascInfo()->SetNickName(nick);
    m_config->GetUserBascInfo()->SetRemark(remark);
    QVERIFY(CopyStub(QStringLiteral("ZqBrimle")));
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral(" a  \"b\" "), 2, 880),
                       Room(8002, QStringLiteral("彩票之家"), 3)});

    // The room chosen here is the one OpenBrimle() starts for, which is why the same id must come
    // back as argument 1 and in the greeting's PeerRoom().
    window->RoomTree()->ManagerRoom(currentRoom);
    // Counted before the start as well, so a missing or extra entry shows up here and not as a
    // shifted list in the stub's output.
    QCOMPARE(window->RoomTree()->GetSendBrimleData().size(), 21);
    window->RoomTree()->OpenBrimle();
    QVERIFY(WaitForStubArgs(QStringLiteral("ZqBrimle")));
    // Byte for byte: the stub writes argv as it got it, and this process runs under LC_ALL=C.
    QCOMPARE(StubArgs(QStringLiteral("ZqBrimle")), Utf8(expected));
    QVERIFY(m_notices.isEmpty());

    // The stub greets the endpoint of argument 0 with its own process id: the kept id is that process.
    QTRY_VERIFY_WITH_TIMEOUT(window->WindowMessageEndpoint()->PeerWindow() != 0, 10000);
    QCOMPARE(window->RoomTree()->BrimleProcessId(), window->WindowMessageEndpoint()->PeerWindow());
    QCOMPARE(window->WindowMessageEndpoint()->PeerRoom(), quint32(currentRoom));
}

// Traces one text through the cleaning: the tab and the double space each become one space, the
// ends are trimmed and "y" becomes b0yb0. The typed b0 at the end passes unchanged and can no
// longer be told from a quote.
void TestMainWindowBrimle::arguments_quotesRoundTripThroughTheReader()
{
    // A name typed with "b0" in it comes back from ZqBrimle's reader as a quote: the known cost of the form.
    QCOMPARE(QTreeWidgetOwn::CleanBrimleText(QStringLiteral("  x\t\"y\"  b0 ")),
             QStringLiteral("x b0yb0 b0"));
    // U+3062 is stored in little-endian UTF-16 as the bytes 62 30, which are the codes of "b" and
    // "0". The character has to pass as itself, so the text must be handled by characters and not
    // by bytes.
    QCOMPARE(QTreeWidgetOwn::CleanBrimleText(QStringLiteral("群\u3062")), QStringLiteral("群\u3062"));
}

// The stages build on each other: no program in the folder, a first start, a second start while
// the first runs, and a start while offline. In each refusal exactly one notice appears and the
// kept process id stays what it was.
void TestMainWindowBrimle::open_refusalsAndTheKeptId()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    QTreeWidgetOwn *tree = window->RoomTree();
    tree->ManagerRoom(kBrimleRoom);

    // No program in the folder.
    tree->OpenBrimle();
    QCOMPARE(m_notices, QStringList{QStringLiteral("相关文件可能损坏，请重新下载安装！")});
    QCOMPARE(tree->BrimleProcessId(), 0u);

    QVERIFY(CopyStub(QStringLiteral("ZqBrimle")));
    m_notices.clear();
    const quint32 first = StartStubFor(*window, kBrimleRoom);
    QVERIFY(first != 0);
    QCOMPARE(first, StubProcess());
    QVERIFY(m_notices.isEmpty());

    // A second start while this user's ZqBrimle runs. The stub writes its
    // arguments once it runs; they are removed only after that, so a file
    // found later can only come from a second start.
    QVERIFY(WaitForStubArgs(QStringLiteral("ZqBrimle")));
    QFile::remove(m_stubDir->filePath(QStringLiteral("ZqBrimle.args")));
    tree->OpenBrimle();
    QCOMPARE(m_notices, QStringList{QStringLiteral("请先关闭当前Brimle！")});
    QCOMPARE(tree->BrimleProcessId(), first);

    // Offline: only the offline notice, even with one running.
    m_notices.clear();
    m_config->GetUserBascInfo()->SetStatus(MainWindow::StateOffline);
    tree->OpenBrimle();
    QCOMPARE(m_notices, QStringList{QStringLiteral("请上线后再打开Brimle！")});
    QCOMPARE(tree->BrimleProcessId(), first);
    QVERIFY(!QFile::exists(m_stubDir->filePath(QStringLiteral("ZqBrimle.args"))));

    // Ending it through the tree ends exactly that process.
    tree->KillBrimleProcess();
    QTRY_COMPARE_WITH_TIMEOUT(StubProcess(), 0u, 10000);
    QCOMPARE(tree->BrimleProcessId(), 0u);
}

// Opening the row of a room with level 2 starts ZqBrimle for that room and makes it the current
// one; no chat dialog of the client itself is created for it.
void TestMainWindowBrimle::open_fromTheRoomRowOfABrimleRoom()
{
    QVERIFY(CopyStub(QStringLiteral("ZqBrimle")));
    auto window = MakeWindow();
    AddRooms(*window,
             {Room(kBrimleRoom, QStringLiteral("群"), 2), Room(kPlainRoom, QStringLiteral("普通"), 0)});
    window->showCurRoomChats(QString::number(kBrimleRoom), true);
    QVERIFY(WaitForStubArgs(QStringLiteral("ZqBrimle")));
    QCOMPARE(StubArgs(QStringLiteral("ZqBrimle")).value(1), QByteArray("8001"));
    QCOMPARE(window->RoomTree()->CurrentRoomId(), kBrimleRoom);
    QVERIFY(!window->GetRoomChatDlg(QString::number(kBrimleRoom)));
}

void TestMainWindowBrimle::raise_opensTheConfiguredAddress()
{
    QVERIFY(m_folder->WriteFile(QStringLiteral("loginMsg.ini"),
                                "[RAISE_ROOM]\nraisRoomUrl=http://127.0.0.1:18199/raise\n"));
    RecordingDesktopPlatform desktop;
    DesktopPlatform::SetCurrent(&desktop);
    auto window = MakeWindow(false);
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    window->RoomTree()->ManagerRoom(kBrimleRoom);
    window->RoomTree()->RaiseBrimle();
    // The recording platform is a local object, so the pointer to it is replaced before the
    // checks: a failing QCOMPARE returns from the function at once and would leave the global
    // pointing to a dead object.
    DesktopPlatform::SetCurrent(m_processes.get());
    QCOMPARE(desktop.CallsStartingWith(QStringLiteral("open")),
             QStringList{QStringLiteral("open http://127.0.0.1:18199/raise")});
}

// Runs the real program in place of the stub to check the far end of the quote form. The name a
// "b" travels as a b0bb0 and is shown as a "b", with one space; the log line has the quotes
// escaped by backslashes.
void TestMainWindowBrimle::realZqBrimle_titlesTheWindowWithTheQuotesRestored()
{
    const QString program = m_folder->FilePath(QStringLiteral("ZqBrimle"));
    QVERIFY(QFile::copy(QStringLiteral(ZQ_BRIMLE_PROGRAM), program));
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("a  \"b\""), 2)});
    QVERIFY(StartStubFor(*window, kBrimleRoom) != 0);
    const QString log = m_folder->FilePath(QStringLiteral("Log/ZqBrimle_%1.log"))
                            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(log).contains("room window shown \"a \\\"b\\\"\""), 30000);
    window->RoomTree()->KillBrimleProcess();
}

// ---- Window messages -------------------------------------------------------------------

void TestMainWindowBrimle::winmsg_iconAndRoles()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    QVERIFY(ConnectPeer(kBrimleRoom));
    LotteryTicketLabel *row = window->RoomTree()->RowWidget(window->RoomTree()->GetRoomItem(kBrimleRoom));
    QVERIFY(row && row->GetHeadPicLabel());

    // 0x100005: room 0, picture 4, own id 8.
    QByteArray icon(20, '\0');
    PutU32(icon, 0, kBrimleRoom);
    // Room() does not set picture 9, so the wait below can only succeed once the message has been
    // handled.
    PutU32(icon, 4, 9);
    PutText(icon, 8, kOwn.toUtf8());
    SendToClient(0x100005, icon);
    _STROOMINFOOFUSER_RESP_ room;
    QTRY_VERIFY_WITH_TIMEOUT(window->GetRoomInfoById(kBrimleRoom, room) && room.nHeadPic == 9, 5000);
    QCOMPARE(row->GetHeadPicLabel()->HeadPic().size(), QSize(24, 24));

    {
        LogScope log;
        // Called directly with an empty picture text. It is logged and the record keeps the 9 from
        // the message before.
        window->BrimleUpdateIcon(QString::number(kBrimleRoom), QString());
        QVERIFY(log.Contains(QStringLiteral("point and content is null!")));
        QVERIFY(window->GetRoomInfoById(kBrimleRoom, room) && room.nHeadPic == 9);
    }

    // 0x100007: room 0, own id 4, role 16; 0x10001C the same layout.
    QByteArray role(20, '\0');
    PutU32(role, 0, kBrimleRoom);
    PutText(role, 4, kOwn.toUtf8());
    // The record starts with role 1, so 0 here and 3 further down are both real changes. Sending 1
    // would let the wait succeed before the message had arrived.
    PutU32(role, 16, 0);
    SendToClient(0x100007, role);
    QTRY_VERIFY_WITH_TIMEOUT(window->GetRoomInfoById(kBrimleRoom, room) && room.nRole == 0, 5000);
    PutU32(role, 16, 3);
    SendToClient(0x10001C, role);
    QTRY_VERIFY_WITH_TIMEOUT(window->GetRoomInfoById(kBrimleRoom, room) && room.nRole == 3, 5000);
}

// The second row separates two effects of one message: the program ends and the dialog of the
// named room closes even for an unknown id, but room 8001 with its row and its pending prompt
// stays.
void TestMainWindowBrimle::winmsg_exitEndsTheProgramAndRemovesTheRoom_data()
{
    QTest::addColumn<int>("exitRoom");
    QTest::newRow("the room") << kBrimleRoom;
    QTest::newRow("a room not in the map") << 4242;
}

void TestMainWindowBrimle::winmsg_exitEndsTheProgramAndRemovesTheRoom()
{
    QFETCH(int, exitRoom);
    QVERIFY(CopyStub(QStringLiteral("ZqBrimle")));
    auto window = MakeWindow();
    AddRooms(*window,
             {Room(kBrimleRoom, QStringLiteral("群"), 2), Room(kPlainRoom, QStringLiteral("普通"), 0)});
    QVERIFY(StartStubFor(*window, kBrimleRoom) != 0);
    // Waits for the stub's own greeting first, so that the test's peer, connected further down,
    // greets after it and not in between.
    QTRY_VERIFY_WITH_TIMEOUT(window->WindowMessageEndpoint()->PeerWindow() != 0, 10000);
    _STROOMINFOOFUSER_RESP_ record;
    QVERIFY(window->GetRoomInfoById(kBrimleRoom, record));
    // The dialog is built from a copy of a known record with only the id exchanged, since there is
    // no record in the map for 4242.
    record.nRoomId = exitRoom;
    window->RegisterRoomChatDlg(QString::number(exitRoom), new RoomChatDialog(record, window.get()));
    window->AppendPendingPrompt(QStringLiteral("ROOM%1").arg(kBrimleRoom));

    // 0x100006: room 0, own id 4.
    QVERIFY(ConnectPeer(kBrimleRoom));
    QByteArray body(28, '\0');
    PutU32(body, 0, quint32(exitRoom));
    PutText(body, 4, kOwn.toUtf8());
    SendToClient(0x100006, body);

    QTRY_COMPARE_WITH_TIMEOUT(StubProcess(), 0u, 10000);
    QVERIFY(!window->GetRoomChatDlg(QString::number(exitRoom)));
    const bool removed = exitRoom == kBrimleRoom;
    QCOMPARE(window->IsRoomExist(kBrimleRoom), !removed);
    QCOMPARE(window->RoomTree()->GetRoomItem(kBrimleRoom) == nullptr, removed);
    QCOMPARE(window->PendingPrompts().contains(QStringLiteral("ROOM8001")), !removed);
    QVERIFY(window->IsRoomExist(kPlainRoom));
}

// The room is not in the map here: both messages carry what the server needs. The invitation
// becomes a single 114 of kind 85 with both ids in it, whereas the chat text becomes one message
// 22 for each id.
void TestMainWindowBrimle::winmsg_inviteAndChatReachTheServer()
{
    auto window = MakeWindow();
    QVERIFY(ConnectPeer(kBrimleRoom));
    // A server clock far from the local one, so its use shows.
    const quint32 serverTime = 1577880000; // 2020-01-01 12:00:00 UTC
    // The server's time and the local tick at which it was set go in together; the client's server
    // clock runs on from this pair.
    m_config->SetServerTime(serverTime);
    m_config->SetServerTimeTick(MonoTick::Now());

    // 0x100008: own id 0, room 12, name 16, count 48, text 52, value 180, ids from 184.
    QByteArray invite(184 + 2 * 12, '\0');
    PutText(invite, 0, kOwn.toUtf8());
    PutU32(invite, 12, kBrimleRoom);
    PutText(invite, 16, QStringLiteral("群名").toUtf8());
    PutU32(invite, 48, 2);
    PutText(invite, 52, QStringLiteral("来吧").toUtf8());
    PutU32(invite, 180, 5);
    PutText(invite, 184, "20001");
    PutText(invite, 196, "20002");
    SendToClient(0x100008, invite);
    QTRY_COMPARE_WITH_TIMEOUT(SentOf(114).size(), 1, 5000);
    const QByteArray notify = SentOf(114).first().body;
    QCOMPARE(GetText(notify, 0, 12), kOwn.toUtf8());
    QCOMPARE(GetU32(notify, 12), quint32(kBrimleRoom));
    QCOMPARE(GetText(notify, 16, 32), QStringLiteral("群名").toUtf8());
    QCOMPARE(GetU32(notify, 48), 85u);
    QCOMPARE(GetText(notify, 56, 128), QStringLiteral("来吧").toUtf8());
    QCOMPARE(GetU32(notify, 184), 5u);
    QCOMPARE(GetU32(notify, 188), 2u);
    QCOMPARE(GetText(notify, 192, 12), QByteArray("20001"));
    QCOMPARE(GetText(notify, 204, 12), QByteArray("20002"));

    // 0x100009: own id 4, text 16 (1024), count 1040, ids from 1044.
    QByteArray chat(1044 + 2 * 12, '\0');
    PutText(chat, 4, kOwn.toUtf8());
    PutText(chat, 16, QStringLiteral("你好").toUtf8());
    PutU32(chat, 1040, 2);
    PutText(chat, 1044, "20001");
    PutText(chat, 1056, "20002");
    SendToClient(0x100009, chat);
    QTRY_COMPARE_WITH_TIMEOUT(SentOf(22).size(), 2, 5000);
    // The clock may move on between setting it and sending, so the start second and the one after
    // it are both accepted.
    const QStringList times{
        QDateTime::fromSecsSinceEpoch(serverTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
        QDateTime::fromSecsSinceEpoch(serverTime + 1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    const QList<Sent> chats = SentOf(22);
    QStringList peers;
    // 22: own id 0, peer 12, time 24 (20), text length 44, text 48.
    const QByteArray content = QStringLiteral("<p>你好</p>").toUtf8();
    for (const Sent &sent : chats) {
        QCOMPARE(GetText(sent.body, 0, 12), kOwn.toUtf8());
        peers << QString::fromUtf8(GetText(sent.body, 12, 12));
        QVERIFY2(times.contains(QString::fromUtf8(GetText(sent.body, 24, 20))),
                 "the chat carries the server's time");
        QCOMPARE(GetU32(sent.body, 44), quint32(content.size()));
        QCOMPARE(sent.body.mid(48, content.size()), content);
    }
    QCOMPARE(peers, (QStringList{QStringLiteral("20001"), QStringLiteral("20002")}));
}

void TestMainWindowBrimle::winmsg_renameRoom()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("旧名"), 2)});
    QList<QStringList> sessions{
        {QStringLiteral("0"), QStringLiteral("8001"), QStringLiteral("旧名"), "", "", "", "", ""}};
    window->SetNearestSessionList(sessions);
    QVERIFY(ConnectPeer(kBrimleRoom));

    // 0x10000A: room 0, own id 4, name from 16. A 40-byte name: the record keeps whole characters.
    const QString name = QStringLiteral("新的群名字新的群名字新的群名字");
    QByteArray body(16, '\0');
    PutU32(body, 0, kBrimleRoom);
    PutText(body, 4, kOwn.toUtf8());
    body += name.toUtf8();
    SendToClient(0x10000A, body);
    QTRY_COMPARE_WITH_TIMEOUT(SentOf(83).size(), 1, 5000);
    const QByteArray rename = SentOf(83).first().body;
    QVERIFY(rename.contains(kOwn.toUtf8()));
    QVERIFY(rename.contains(name.toUtf8().left(30)));

    QTreeWidgetItem *row = window->RoomTree()->GetRoomItem(kBrimleRoom);
    QCOMPARE(row->data(0, QTreeWidgetOwn::RoleName).toString(), name);
    // Index 2 of a session entry is the name, set to the old one above; the entry is found by the
    // room id at index 1.
    QCOMPARE(window->GetNearestSessionList().first().at(2), name);
    _STROOMINFOOFUSER_RESP_ room;
    QVERIFY(window->GetRoomInfoById(kBrimleRoom, room));
    QCOMPARE(QString::fromUtf8(room.szRoomName, int(qstrnlen(room.szRoomName, 32))), name.left(10));

    // An empty name only logs.
    m_sent.clear();
    LogScope log;
    // Exactly 16 bytes, so nothing is left from offset 16 where the name would start. The list of
    // sent messages was emptied first, or the 83 of the first rename would still be counted.
    QByteArray empty(16, '\0');
    PutU32(empty, 0, kBrimleRoom);
    PutText(empty, 4, kOwn.toUtf8());
    SendToClient(0x10000A, empty);
    QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("point and content is null!")), 5000);
    QVERIFY(SentOf(83).isEmpty());
}

// The field is filled with 'x' beforehand, so bytes the new notice does not overwrite would be
// visible. Of the 129 bytes sent, 128 may be kept; the 43rd character would be cut in half, so 42
// characters or 126 bytes remain and the other 130 of the 256 must be zero.
void TestMainWindowBrimle::winmsg_publicNoticeKeeps128BytesAndZeroesTheRest()
{
    auto window = MakeWindow();
    _STROOMINFOOFUSER_RESP_ room = Room(kBrimleRoom, QStringLiteral("群"), 2);
    std::memset(room.szIntroduce, 'x', sizeof(room.szIntroduce));
    AddRooms(*window, {room});
    QVERIFY(ConnectPeer(kBrimleRoom));

    // 0x10001A: room 0, own id 4, notice from 16. 43 three-byte characters: 129 bytes.
    const QString notice = QString(43, QChar(0x516C));
    QByteArray body(16, '\0');
    PutU32(body, 0, kBrimleRoom);
    PutText(body, 4, kOwn.toUtf8());
    body += notice.toUtf8();
    SendToClient(0x10001A, body);
    QTRY_VERIFY_WITH_TIMEOUT(window->GetRoomInfoById(kBrimleRoom, room) && room.szIntroduce[0] != 'x', 5000);
    const QByteArray field(room.szIntroduce, sizeof(room.szIntroduce));
    QCOMPARE(field.left(126), notice.left(42).toUtf8());
    QCOMPARE(field.mid(126), QByteArray(130, '\0'));
}

// The notice carries the manager's id and the room's name although the room is gone at the end, so
// the name has to be read before the record is removed. The comparison also proves that only one
// notice was shown.
void TestMainWindowBrimle::winmsg_kickOutEndsTheProgramAndRemovesTheRoom()
{
    QVERIFY(CopyStub(QStringLiteral("ZqBrimle")));
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    QVERIFY(StartStubFor(*window, kBrimleRoom) != 0);
    QVERIFY(ConnectPeer(kBrimleRoom));

    // 0x10001B: room 0, manager 4, own id 16.
    QByteArray body(28, '\0');
    PutU32(body, 0, kBrimleRoom);
    PutText(body, 4, "30003");
    PutText(body, 16, kOwn.toUtf8());
    SendToClient(0x10001B, body);
    QTRY_COMPARE_WITH_TIMEOUT(StubProcess(), 0u, 10000);
    QTRY_VERIFY(!window->IsRoomExist(kBrimleRoom));
    QCOMPARE(m_notices, QStringList{QStringLiteral("您已经被管理员(30003)请出群“群”")});
}

// Two kinds of dialog are met in different ways. The notice dialog is replaced by BrimleWindow and
// answered with 0; the apply dialog really opens and is closed by a watcher.
void TestMainWindowBrimle::winmsg_applicationsRunTheDialogs()
{
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    QVERIFY(ConnectPeer(kBrimleRoom));

    // 0x100010: room 0, text 4 (the one answered), applicant 16, extra from 28.
    QByteArray apply(28, '\0');
    PutU32(apply, 0, kBrimleRoom);
    PutText(apply, 4, kOwn.toUtf8());
    PutText(apply, 16, "20005");
    apply += QStringLiteral("想进群").toUtf8();
    SendToClient(0x100010, apply);
    QTRY_COMPARE_WITH_TIMEOUT(SentOf(114).size(), 1, 5000);
    QCOMPARE(window->dialogs.size(), 1);
    QVERIFY(window->dialogs.first().contains(QStringLiteral("20005")));
    QVERIFY(window->dialogs.first().contains(QStringLiteral("想进群")));
    const QByteArray answer = SentOf(114).first().body;
    QCOMPARE(GetText(answer, 0, 12), kOwn.toUtf8());
    QCOMPARE(GetU32(answer, 48), 121u);
    QCOMPARE(GetText(answer, 56, 128), QByteArray("Sorry"));
    QCOMPARE(GetText(answer, 192, 12), QByteArray("20005"));

    // 0x100004: the room record; the apply dialog runs modal on it and is gone afterwards.
    QByteArray record(384, '\0');
    PutU32(record, 0, 9100);
    PutText(record, 24, QStringLiteral("想加的群").toUtf8());
    int shownRoom = 0;
    QPointer<AddFriendAndRoomDialog> shown;
    // The watcher has to be set up before the message goes out: the dialog runs modal inside the
    // event loop, and only the callback gets a chance to close it. The QPointer turns null when
    // the dialog is deleted, which the last check waits for.
    QPointer<QTimer> watch = WhenShown<AddFriendAndRoomDialog>([&](AddFriendAndRoomDialog *dialog) {
        shown = dialog;
        shownRoom = dialog->Room().nRoomId;
        QCOMPARE(dialog->parentWidget(), window.get());
        dialog->reject();
    });
    SendToClient(0x100004, record);
    QTRY_COMPARE_WITH_TIMEOUT(shownRoom, 9100, 5000);
    QTRY_VERIFY(!shown);
}

// Both requests go out on link 4 and each is answered to the program at once, with no reply from
// the file server involved. The answer's id is the request's plus 0x1000: 0x10000D gives 0x10100D.
void TestMainWindowBrimle::winmsg_pictureRequestsGoToTheFileLinkAndAreAnswered()
{
    auto window = MakeWindow();
    QVERIFY(ConnectPeer(kBrimleRoom));
    // Filters by link and not by message id, because these requests start with an operation
    // number, 50 for the upload and 51 for the download, where the server messages have their
    // header.
    const auto fileRequests = [this]() {
        QList<QByteArray> out;
        for (const Sent &sent : qAsConst(m_sent))
            if (sent.link == 4)
                out << sent.raw;
        return out;
    };

    // 0x10000D: room 0, own id 4, path 16, name 272, size 528 and 532.
    QByteArray upload(536, '\0');
    PutU32(upload, 0, kBrimleRoom);
    PutText(upload, 4, kOwn.toUtf8());
    PutText(upload, 16, "/home/u/pic.png");
    PutText(upload, 272, "pic.png");
    PutU32(upload, 528, 1234);
    SendToClient(0x10000D, upload);
    // 0x10000F: room 0, path 4, account id 260, MD5 272.
    QByteArray download(305, '\0');
    PutU32(download, 0, kBrimleRoom);
    PutText(download, 4, "/home/u/Temp/b.png");
    PutText(download, 260, kOwn.toUtf8());
    PutText(download, 272, "0123456789abcdef0123456789abcdef");
    SendToClient(0x10000F, download);

    // The file link's requests (operation u32 at 0, then the record: room text at 17, file text at 29,
    // name text at 285, MD5 at 561) and one answer each to ZqBrimle.
    QTRY_COMPARE_WITH_TIMEOUT(fileRequests().size(), 2, 5000);
    const QByteArray up = fileRequests().at(0);
    QCOMPARE(GetU32(up, 0), 50u);
    QCOMPARE(GetText(up, 17, 12), QByteArray("8001"));
    QCOMPARE(GetText(up, 29, 256), QByteArray("/home/u/pic.png"));
    QCOMPARE(GetText(up, 285, 256), QByteArray("pic.png"));
    const QByteArray down = fileRequests().at(1);
    QCOMPARE(GetU32(down, 0), 51u);
    QCOMPARE(GetText(down, 17, 12), QByteArray("8001"));
    QCOMPARE(GetText(down, 29, 256), QByteArray("/home/u/Temp/b.png"));
    QCOMPARE(GetText(down, 285, 12), kOwn.toUtf8());
    QCOMPARE(GetText(down, 561, 33), QByteArray("0123456789abcdef0123456789abcdef"));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Received().size(), 2, 5000);
    QCOMPARE(GetU32(m_peer->Received().at(0), 7), 0x10100Du);
    QCOMPARE(GetU32(m_peer->Received().at(1), 7), 0x10100Fu);
}

// ---- Notices of the servers ------------------------------------------------------------

void TestMainWindowBrimle::midNotify_data()
{
    QTest::addColumn<unsigned>("kind");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<bool>("roomStays");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("10 runs the application dialog")
        << 10u << kBrimleRoom << QString("x") << 1 << true << QString();
    QTest::newRow("4357 naming the user") << 4357u << kBrimleRoom << kOwn << 0 << false << QString();
    QTest::newRow("4357 naming another")
        << 4357u << kBrimleRoom << QString("20009") << 0 << true << QString();
    QTest::newRow("4366 nothing") << 4366u << kBrimleRoom << kOwn << 0 << true << QString();
    QTest::newRow("another kind") << 77u << kBrimleRoom << kOwn << 0 << true
                                  << QString("MsgType Error, MsgType=77");
    QTest::newRow("a room not in the map")
        << 4357u << 555 << kOwn << 0 << true << QString("RoomId Error, RoomId=555");
}

void TestMainWindowBrimle::midNotify()
{
    QFETCH(unsigned, kind);
    QFETCH(int, roomId);
    QFETCH(QString, text2);
    QFETCH(int, dialogs);
    QFETCH(bool, roomStays);
    QFETCH(QString, logLine);
    // The handler is called directly, so no endpoint and no peer are needed.
    auto window = MakeWindow(false);
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), 2)});
    LogScope log;
    window->HandleBrimleMidNotify(kind, roomId, QStringLiteral("30003"), text2, QStringLiteral("附言"));
    QCOMPARE(window->dialogs.size(), dialogs);
    QCOMPARE(SentOf(114).size(), dialogs);
    QCOMPARE(window->IsRoomExist(kBrimleRoom), roomStays);
    if (!logLine.isEmpty())
        QVERIFY(log.Contains(logLine));
}

void TestMainWindowBrimle::brimleInfo_storesRedrawsClosesAndStartsZqNotify_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("roomText");
    QTest::newRow("with a Brimle number") << 880 << QStringLiteral("群(880)").toUtf8();
    QTest::newRow("Brimle number 0: the room id") << 0 << QStringLiteral("群(8001)").toUtf8();
}

// The room starts as an ordinary one, level 0, with an open chat dialog. The notice gives it a new
// server and level 3, after which the dialog must be gone, the row drawn again and ZqNotify
// started with the nick name and the room text.
void TestMainWindowBrimle::brimleInfo_storesRedrawsClosesAndStartsZqNotify()
{
    QFETCH(int, number);
    QFETCH(QByteArray, roomText);
    QVERIFY(CopyStub(QStringLiteral("ZqNotify")));
    auto window = MakeWindow(false);
    _STROOMINFOOFUSER_RESP_ room = Room(kBrimleRoom, QStringLiteral("群"), 0, number);
    AddRooms(*window, {room});
    window->RegisterRoomChatDlg(QString::number(kBrimleRoom), new RoomChatDialog(room, window.get()));

    // A 20-character address: 15 bytes and the terminating zero stay.
    window->UpdateBrimleInfo(kBrimleRoom, QStringLiteral("127.000.000.123.45"), 9400, 3);
    QVERIFY(window->GetRoomInfoById(kBrimleRoom, room));
    QCOMPARE(room.nSeverPort, 9400);
    QCOMPARE(room.nRoomLevel, 3);
    // Built with an explicit length of 16, so that the terminating zero is part of the comparison
    // and not just the end of the literal.
    QCOMPARE(QByteArray(room.szSeverIp, 16), QByteArray("127.000.000.123\0", 16));
    QVERIFY(!window->GetRoomChatDlg(QString::number(kBrimleRoom)));
    LotteryTicketLabel *row = window->RoomTree()->RowWidget(window->RoomTree()->GetRoomItem(kBrimleRoom));
    QCOMPARE(row->GetHeadPicLabel()->HeadPic().size(), QSize(24, 24));

    QVERIFY(WaitForStubArgs(QStringLiteral("ZqNotify")));
    QCOMPARE(StubArgs(QStringLiteral("ZqNotify")),
             (QList<QByteArray>{QStringLiteral("小 \"明\"").toUtf8(), roomText}));

    // A room not in the map: logged, nothing started.
    QFile::remove(m_stubDir->filePath(QStringLiteral("ZqNotify.args")));
    LogScope log;
    window->UpdateBrimleInfo(555, QStringLiteral("127.0.0.1"), 1, 1);
    QVERIFY(log.Contains(QStringLiteral("RoomId Is Not Exist, RoomId=555")));
    // There is no event to wait for when nothing should happen, so a wrongly started stub is given
    // a moment to write its file. The old file was removed before the call, so any file found now
    // would be new.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(m_stubDir->filePath(QStringLiteral("ZqNotify.args"))));
}

// ---- Room pictures ---------------------------------------------------------------------

void TestMainWindowBrimle::pictureUpload_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<quint32>("status");
    QTest::addColumn<bool>("toBrimle");
    QTest::addColumn<bool>("toRoomServer");
    QTest::newRow("Brimle room, upload finished") << 2 << 0u << true << false;
    QTest::newRow("ordinary room, upload finished") << 0 << 0u << false << true;
    QTest::newRow("status 13") << 2 << 13u << false << false;
    QTest::newRow("status 12") << 0 << 12u << false << false;
    QTest::newRow("level 6") << 6 << 0u << false << false;
}

void TestMainWindowBrimle::pictureUpload()
{
    QFETCH(int, level);
    QFETCH(quint32, status);
    QFETCH(bool, toBrimle);
    QFETCH(bool, toRoomServer);
    auto window = MakeWindow();
    AddRooms(*window, {Room(kBrimleRoom, QStringLiteral("群"), level)});
    QVERIFY(ConnectPeer(kBrimleRoom));
    // The relay can only reach a program that has greeted, so the test waits for the peer's handle
    // before it hands over the answer.
    QTRY_COMPARE_WITH_TIMEOUT(window->WindowMessageEndpoint()->PeerWindow(), kPeerHandle, 5000);

    // A 300-byte path in a field of 256: the first 256 travel.
    const QByteArray path = "/tmp/" + QByteArray(295, 'p');
    const QByteArray md5 = "0123456789abcdef0123456789abcdef";
    window->RelayRoomPictureUpload(FileAnswer("20001", kBrimleRoom, path, md5, status));

    if (toBrimle) {
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->Received().size(), 1, 5000);
        // The expected message is written out byte by byte: 28 bytes of header ending in the body
        // length, then room 4, path 256, uploader 12 and MD5 33, together 305.
        LeWriter golden;
        golden.u32(0).u8(0xAA).u8(0).u8(1).u32(0x10000E).u8(1).u32(0).u32(0).u32(0).u32(305);
        golden.u32(kBrimleRoom).bytes(path.left(256));
        golden.bytes(QByteArray("20001") + QByteArray(7, '\0'));
        golden.bytes(md5 + QByteArray(1, '\0'));
        QCOMPARE(m_peer->Received().first(), golden.data());
    } else {
        QTest::qWait(100);
        QVERIFY(m_peer->Received().isEmpty());
    }
    QCOMPARE(SentOf(4452).size(), toRoomServer ? 1 : 0);
    if (toRoomServer) {
        // 4452: room 0, uploader 4, 20 zeros, path 36 (256), MD5 292 (32), a zero; 325 bytes.
        const QByteArray body = SentOf(4452).first().body;
        QCOMPARE(body.size(), 325);
        QCOMPARE(GetU32(body, 0), quint32(kBrimleRoom));
        QCOMPARE(GetText(body, 4, 12), QByteArray("20001"));
        QCOMPARE(body.mid(16, 20), QByteArray(20, '\0'));
        QCOMPARE(body.mid(36, 256), path.left(256));
        QCOMPARE(body.mid(292, 33), md5 + QByteArray(1, '\0'));
    }

    // Short bodies are dropped.
    m_sent.clear();
    LogScope log;
    // One byte less than the full 317, so the last byte of the status is missing; the message must
    // be logged and not evaluated in part.
    window->RelayRoomPictureUpload(FileAnswer("20001", kBrimleRoom, path, md5, 0).left(316));
    QVERIFY(log.Contains(QStringLiteral("316 bytes, needs 317")));
    QVERIFY(SentOf(4452).isEmpty());
}

// Covers the two ways a finished download is announced and one refusal. Here status 12 is the one
// that counts, unlike the upload, where it is 0.
void TestMainWindowBrimle::pictureDownload_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("inUserFolder");
    QTest::newRow("Brimle room") << 2 << true;
    QTest::newRow("ordinary room") << 0 << true;
    QTest::newRow("a path outside the user's folders") << 2 << false;
}

// A finished picture is taken from the user's own folders, reduced and stored under the same file
// name in the image folder. After that either ZqBrimle is told or the room's chat view in the
// client is refreshed.
void TestMainWindowBrimle::pictureDownload()
{
    QFETCH(int, level);
    QFETCH(bool, inUserFolder);
    auto window = MakeWindow();
    _STROOMINFOOFUSER_RESP_ room = Room(kBrimleRoom, QStringLiteral("群"), level);
    AddRooms(*window, {room});
    window->RegisterRoomChatDlg(QString::number(kBrimleRoom), new RoomChatDialog(room, window.get()));
    QVERIFY(ConnectPeer(kBrimleRoom));
    QTRY_COMPARE_WITH_TIMEOUT(window->WindowMessageEndpoint()->PeerWindow(), kPeerHandle, 5000);

    // A temporary folder of its own, so it lies in neither of the two folders the user's settings
    // name.
    QTemporaryDir outside;
    const QString folder = inUserFolder ? m_config->GetClientTempPath() : outside.path();
    const QString picture = QDir(folder).filePath(QStringLiteral("pic.png"));
    // Larger than 128 in both directions, so the size check below fails if the picture is merely
    // copied.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QString copy = QDir(m_config->GetClientImagePath()).filePath(QStringLiteral("pic.png"));

    // Status 13 is ignored.
    window->RelayRoomPictureDownload(FileAnswer("20001", kBrimleRoom, picture.toUtf8(), "", 13));
    QVERIFY(!QFile::exists(copy));

    LogScope log;
    window->RelayRoomPictureDownload(FileAnswer("20001", kBrimleRoom, picture.toUtf8(), "", 12));
    if (!inUserFolder) {
        QVERIFY(log.Contains(QStringLiteral("is outside the picture folders")));
        QVERIFY(!QFile::exists(copy));
        // A refused picture must not be announced either, and since that leaves nothing to wait
        // for, a short fixed pause comes before the check.
        QTest::qWait(100);
        QVERIFY(m_peer->Received().isEmpty());
        return;
    }
    const QImage shown(copy);
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 128 && shown.height() <= 128);
    if (level != 0) {
        // 0x100011: 0, the room of the greeting, the own id; 20 bytes.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->Received().size(), 1, 5000);
        LeWriter golden;
        golden.u32(0).u8(0xAA).u8(0).u8(1).u32(0x100011).u8(1).u32(0).u32(0).u32(0).u32(20);
        // The body is 4 + 4 + 12 = 20 bytes. The own id has exactly 12 characters and fills its
        // field, so no padding follows it.
        golden.u32(0).u32(kBrimleRoom).bytes(kOwn.toUtf8());
        QCOMPARE(m_peer->Received().first(), golden.data());
        QVERIFY(window->roomCalls.isEmpty());
    } else {
        QCOMPARE(window->roomCalls, QStringList{QStringLiteral("8001 RefreshChatView")});
        QTest::qWait(100);
        QVERIFY(m_peer->Received().isEmpty());
    }
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the code moc generates
// for it has to be included after the class.
QTEST_MAIN(TestMainWindowBrimle)
#include "tst_mainwindowbrimle.moc"
