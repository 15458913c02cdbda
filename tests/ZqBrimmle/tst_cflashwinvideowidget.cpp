// The room's draw video panel and its choice dialog inside the room window,
// over recording room links: the empty state of each role, the room's Flash
// choice from answer 4109 (built field by field) with complete, incomplete
// and unobtainable packages from the scripted FTP peer, the set buttons, the
// download marker, and the dialog's request, refusal,
// retry and late answer.
#include "ui/cflashfwonlaodui.h"
#include "ui/cflashwinvideosetdlg.h"
#include "ui/cflashwinvideowidget.h"
#include "ui/cmyfalshwidget.h"
#include "ui/cmylabeltype.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/cflashwinvideobll.h"
#include "core/cflashwinvideosetbll.h"
#include "core/flashinfo.h"
#include "core/zqroombaseinfo.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "flashcontrol.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "scriptedftppeer.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

// The same id goes into the start arguments, the documents folder and the answers, and it is
// expected back in the request bodies.
const QString kOwn = QStringLiteral("100200300");
const QString kHost = QStringLiteral("777");
constexpr quint32 kRoom = 8001;
// An upper limit only: the QTRY macros go on as soon as their condition holds.
constexpr int kWaitMs = 20000;

QStringList StartArguments(int role)
{
    return {kOwn,       "8001", "10.0.0.5", "9000", "彩票之家", "7", "公告", QString::number(role),
            "0",        "0",    "0",        "12",   "小明",     "0", "3",    "0",
            "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

QByteArray Md5(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

/** Answer 4109: result, room, user, lottery id, Flash id, field by field. */
QByteArray FlashInfoAnswer(quint32 result, quint32 lottery, quint32 flash)
{
    // Result 0 lets the choice through and 1 is a refusal. A lottery id of 0 with result 0 means
    // that the room has no Flash to show, whatever the Flash id says.
    return RoomAnswer(4109, 0,
                      PbWriter()
                          .varint(1, result)
                          .varint(2, kRoom)
                          .bytes(3, kOwn.toUtf8())
                          .varint(4, lottery)
                          .varint(5, flash)
                          .data());
}

/** Answer 4108: result, room, user. */
QByteArray SetFlashAnswer(quint32 result)
{
    return RoomAnswer(4108, 0, PbWriter().varint(1, result).varint(2, kRoom).bytes(3, kOwn.toUtf8()).data());
}

class ScriptedRunner : public IPromptRunner
{
public:
    // Takes the place of the modal loop: it runs while the dialog is alive, may click in it, and
    // its return value is what the caller takes as the dialog's result.
    std::function<int(QDialog &)> onDialog;
    int dialogs = 0;
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
    int RunDialog(QDialog &dialog) override
    {
        ++dialogs;
        // Without a script the dialog counts as rejected, as 0 is QDialog::Rejected.
        return onDialog ? onDialog(dialog) : 0;
    }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
};

/** How the update server behaves for one room. */
enum class Ftp
{
    None,    // no "loginMsg.ini": nothing can be fetched
    Serving, // the scripted peer holds the packages
    Refusing // the peer refuses the log-in
};

/**
 * One room client over recording links, its program folder holding
 * "Brimle.ini" (player "player.swf") and, per test, the manifests and files
 * of the packages.
 */
struct Room
{
    // Declared first and so destroyed last: the folder outlasts the members that work on files in
    // it.
    QTemporaryDir dir;
    QString program;
    ScriptedFtpPeer ftp;
    RecordingDesktopPlatform desktop;
    // Both link pointers are filled by the factories given to CZqBrimle. They are still null while
    // prepare runs, as are window and panel.
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    ZqRoomBaseInfo info;
    ScriptedRunner runner;
    std::unique_ptr<CZqBrimle> outer;
    MainWindow *window = nullptr;
    CFlashWinVideoWidget *panel = nullptr;

    // The order matters: the folders and test paths first, then the ini files, then prepare, and
    // the client last. Whatever the client reads while it is being built has to be on disk by
    // then, so a test puts its packages and ini changes into prepare.
    explicit Room(int role, Ftp mode = Ftp::None, const std::function<void(Room &)> &prepare = {})
    {
        program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        Utility::SetAppDirPathForTest(program);
        DesktopPlatform::SetCurrent(&desktop);
        const QString docs = dir.filePath(QStringLiteral("docs"));
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        QDir().mkpath(docs + QStringLiteral("/ZqClient Files/") + kOwn);
        // Opening for writing is enough to create the empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(docs + QStringLiteral("/ZqClient Files/") + kOwn + QStringLiteral("/RoomHelp.txt"))
            .open(QIODevice::WriteOnly);
        {
            // The inner block ends the QSettings object, whose destructor writes the file before
            // prepare or the client opens it.
            QSettings ini(program + QStringLiteral("/Brimle.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FLASHINFO/Name"), QStringLiteral("player.swf"));
        }
        if (mode != Ftp::None) {
            // The peer has to listen before its port is asked for and written into "loginMsg.ini"
            // below.
            ftp.Listen();
            if (mode == Ftp::Refusing)
                ftp.SetReply("PASS", "530 Login incorrect.\r\n");
            QSettings ini(program + QStringLiteral("/loginMsg.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("UPDATESERVER/host"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("UPDATESERVER/port"), ftp.Port());
            ini.setValue(QStringLiteral("UPDATESERVER/FUS"), 0);
        }
        if (prepare)
            prepare(*this);
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        outer = std::make_unique<CZqBrimle>(StartArguments(role), info, runner, links);
        window = outer->GetMainWindow();
        panel = window->FlashVideo();
        // The host's id differs from kOwn even in a room opened with role 0, so these tests set
        // the rights through the role alone.
        info.SetHostZqId(kHost);
    }
    ~Room()
    {
        // The client goes first, while the paths and the desktop platform it was built with are
        // still in place. These settings are global and would otherwise carry over into the next
        // test's Room.
        outer.reset();
        Utility::SetDocumentsLocationsForTest({});
        Utility::SetAppDirPathForTest(QString());
        DesktopPlatform::SetCurrent(nullptr);
    }

    /** Package @p id: its manifest, its files on the peer and, when @p local, in "resource/". */
    void Package(int id, bool local, bool complete = true)
    {
        // All packages made here share these two file names, so a second call replaces the files
        // of the first on the peer and on disk, while both manifests stay. Tests that must tell
        // two downloads apart use OwnPackage().
        const QMap<QByteArray, QByteArray> files{{"player.swf", "movie of package " + QByteArray::number(id)},
                                                 {"player.png", StillFrame(id)}};
        QByteArray xml = "<list>";
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Checksum and size come from the real bytes, so an intact copy passes the check. For
            // package 3, "player.swf" holds "movie of package 3" and is listed with size 18.
            xml += "<f path=\"resource/" + it.key() + "\" checksum=\"" + Md5(it.value()) + "\" size=\"" +
                   QByteArray::number(it.value().size()) + "\"/>";
            // The peer knows the file without the "resource/" prefix of the manifest:
            // "resource/player.swf" is fetched as "player.swf".
            ftp.SetFile(it.key(), it.value());
            // An incomplete package lacks only "player.png" on disk. The manifest and the peer
            // still have it, so exactly one file remains to be fetched.
            if (local && (complete || it.key() != "player.png"))
                Write(QStringLiteral("resource/") + QString::fromLatin1(it.key()), it.value());
        }
        Write(QStringLiteral("Flash%1.xml").arg(id), xml + "</list>");
    }
    /**
     * Package @p id of one file of its own ("p<id>/movie.swf"), on the peer
     * only; with @p corrupt the peer serves it with one byte changed.
     */
    void OwnPackage(int id, bool corrupt = false)
    {
        const QByteArray name = "p" + QByteArray::number(id) + "/movie.swf";
        const QByteArray bytes = "movie of package " + QByteArray::number(id);
        QByteArray served = bytes;
        if (corrupt)
            served[0] = 'M';
        ftp.SetFile(name, served);
        Write(QStringLiteral("Flash%1.xml").arg(id), "<list><f path=\"resource/" + name + "\" checksum=\"" +
                                                         Md5(bytes) + "\" size=\"" +
                                                         QByteArray::number(bytes.size()) + "\"/></list>");
    }
    static QString Started(int lottery, int flash)
    {
        // Must stay equal to the line logged when a Flash starts; tests count it, or require its
        // absence, to learn which package was really played.
        return QStringLiteral("Flash started: lottery %1 Flash %2").arg(lottery).arg(flash);
    }
    static QByteArray StillFrame(int id)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        // The id sets the green part, 120 for package 3, so the pictures of two packages differ in
        // their bytes. Ids above 6 would pass the limit of 255.
        image.fill(QColor(0, 40 * id, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    void Write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = program + QLatin1Char('/') + relative;
        // Creates missing parent folders too, such as "resource/", which the constructor does not
        // make.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // The check macros return only from the function they stand in. Helpers that use them have
        // to be void, and the caller carries on after a failure here.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void Deliver(const QByteArray &message)
    {
        CFlashWinVideoBll *bll = panel->GetBll();
        bll->HandleBllEvent(message);
        // The message is handled through a queue, so the helper waits for it to empty and then
        // runs the pending events. Callers can check the panel right after Deliver().
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        QCoreApplication::processEvents();
    }

    QWidget *Child(const char *name) const { return panel->findChild<QWidget *>(QLatin1String(name)); }
    // isHidden() asks for the widget's own flag; isVisible() would also need the whole window on
    // screen. The name must exist under the panel, as the pointer is used unchecked.
    bool Shown(const char *name) const { return !Child(name)->isHidden(); }
    // A visible host is not enough: it must also hold a player control.
    bool Playing() const { return !panel->FlashHost()->isHidden() && panel->FlashHost()->Control(); }
    QString Command() const { return panel->FlashHost()->Command(); }
    bool SetButtons() const { return Shown("pBtnSetFlash") && Shown("pBtnSetBtn"); }
    /** The empty state of @p role and nothing else. */
    void VerifyEmpty(int role) const
    {
        // Role 2 gets its own picture and the "labCallHost" text, while roles 0 and 1 get the load
        // button. Player, overlay and both set buttons must be hidden for all three.
        QCOMPARE(panel->EmptyPicture(),
                 QString::fromLatin1(role == 2 ? CFlashWinVideoWidget::kMemberLoadPicture
                                               : CFlashWinVideoWidget::kLoadPicture));
        QVERIFY(Shown("FlashWid"));
        QCOMPARE(Shown("btnLaodFlash"), role != 2);
        QCOMPARE(Shown("labCallHost"), role == 2);
        QVERIFY(panel->FlashHost()->isHidden());
        QVERIFY(!Shown("pBtnSetFlash"));
        QVERIFY(!Shown("pBtnSetBtn"));
        QVERIFY(panel->Overlay()->isHidden());
    }
    /** The request of @p msgId on the room-list link, as bodies. */
    QList<RoomMessageView> TarnelRequests(quint32 msgId) const
    {
        // Keeps the order of sending, so first() is the oldest request and last() the newest.
        QList<RoomMessageView> found;
        for (const RoomMessageView &view : tarnel->Requests())
            if (view.MsgId() == msgId)
                found << view;
        return found;
    }
    QList<RoomMessageView> BrimleRequests(quint32 msgId) const
    {
        // The counterpart for the room's own link. A change of Flash is asked for with message 12
        // on the room-list link, and announced with message 53 here only after the answer has
        // accepted it.
        QList<RoomMessageView> found;
        for (const RoomMessageView &view : brimle->Requests())
            if (view.MsgId() == msgId)
                found << view;
        return found;
    }
};

// The body shared by request 12 and notice 53: room, user, lottery id, Flash id. Comparing whole
// bodies also catches an extra or missing field.
QByteArray Tn12(int lottery, int flash)
{
    return PbWriter()
        .varint(1, kRoom)
        .bytes(2, kOwn.toUtf8())
        .varint(3, quint64(lottery))
        .varint(4, quint64(flash))
        .data();
}

} // namespace

class TestFlashVideoPanel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // FlashChoice is static and outlives a Room, so a pair left by the previous test would
        // otherwise look like this room's current choice.
        FlashChoice::Set(0, 0);
        FlashControl::SetInstalled(true);
    }

    void startUpShowsTheEmptyStateOfTheRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("host") << 0;
        QTest::newRow("manager") << 1;
        QTest::newRow("member") << 2;
    }
    void startUpShowsTheEmptyStateOfTheRole()
    {
        QFETCH(int, role);
        Room room(role);
        QCOMPARE(room.panel->size(), QSize(593, 377));
        // Player and download overlay sit at the same spot and would cover each other, which is
        // why the tests check that one is hidden while the other shows.
        QCOMPARE(room.panel->FlashHost()->pos(), QPoint(16, 7));
        QCOMPARE(room.panel->Overlay()->pos(), QPoint(16, 7));
        QCOMPARE(room.Child("pBtnSetFlash")->geometry(), QRect(537, 350, 42, 28));
        QCOMPARE(room.Child("pBtnSetBtn")->geometry(), QRect(567, 350, 12, 28));
        QCOMPARE(room.Child("btnLaodFlash")->geometry(), QRect(232, 262, 94, 27));
        QCOMPARE(room.Child("labCallHost")->pos(), QPoint(198, 262));
        QCOMPARE(qobject_cast<QLabel *>(room.Child("labCallHost"))->text(), QStringLiteral("联系群主"));
        room.VerifyEmpty(role);
        QCOMPARE(room.panel->GetBll()->GetFlashInfo().Name, QStringLiteral("player.swf"));
    }

    void answerDecidesWhatShows_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("lottery");
        QTest::addColumn<bool>("plays");
        // Gives six rows, two for each role. Package 3 is complete on disk in all of them, so the
        // lottery id alone decides whether it plays.
        for (int role : {0, 1, 2}) {
            QTest::addRow("role %d, lottery 0", role) << role << 0u << false;
            QTest::addRow("role %d, lottery 101", role) << role << 101u << true;
        }
    }
    void answerDecidesWhatShows()
    {
        QFETCH(int, role);
        QFETCH(quint32, lottery);
        QFETCH(bool, plays);
        Room room(role, Ftp::None, [](Room &r) { r.Package(3, true); });
        room.Deliver(FlashInfoAnswer(0, lottery, 3));
        if (!plays) {
            room.VerifyEmpty(role);
            // The choice stays at the 0 that init() set: an answer without a lottery stores
            // nothing.
            QCOMPARE(FlashChoice::LotteryId(), 0);
            return;
        }
        QVERIFY(room.Playing());
        QCOMPARE(FlashChoice::LotteryId(), 101);
        QCOMPARE(FlashChoice::FlashId(), 3);
        QCOMPARE(room.SetButtons(), role != 2);
        QVERIFY(!room.Shown("FlashWid"));
        QVERIFY(!room.Shown("labCallHost"));
        // Only the end of the command is compared, so these checks do not depend on the fields
        // before the lottery and media ids.
        QVERIFY(room.Command().endsWith("\"LotteryId\":101,\"MediaId\":3}}"));
        QCOMPARE(room.panel->FlashHost()->Control()->StillFramePath(), room.program + "/resource/player.png");
    }

    void incompletePackageDownloadsThenPlays()
    {
        // "player.swf" is already on disk, so the download has just "player.png" to fetch.
        Room room(0, Ftp::Serving, [](Room &r) { r.Package(1, true, false); });
        // The server takes the fetch and answers it when the test has looked at the overlay.
        room.ftp.HoldVerb("RETR");
        QVERIFY(!room.panel->Overlay()->CheckFlash(1));
        room.Deliver(FlashInfoAnswer(0, 100, 1));
        // Once RETR has arrived the transfer is held open, so the checks below see a stable state
        // in the middle of the download.
        QTRY_VERIFY_WITH_TIMEOUT(room.ftp.Verbs().contains("RETR"), kWaitMs);
        QVERIFY(!room.panel->Overlay()->isHidden());
        QVERIFY(!room.Playing());
        QVERIFY(!room.SetButtons());
        room.ftp.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(room.Playing(), kWaitMs);
        QVERIFY(room.panel->Overlay()->isHidden());
        QVERIFY(room.panel->Overlay()->CheckFlash(1));
        QCOMPARE(room.panel->FlashHost()->Control()->StillFramePath(), room.program + "/resource/player.png");
        // The marker was moved off its start by the progress, and its position is kept although
        // the overlay is hidden again.
        QVERIFY(room.panel->Overlay()->Marker()->x() > CFlashFwonLaodUI::kBarX);
        QVERIFY(room.Command().endsWith("\"LotteryId\":100,\"MediaId\":1}}"));
    }

    void choiceRepeatedDuringItsDownloadKeepsTheOverlay()
    {
        // The room's notice of the host's own choice arrives while that choice downloads.
        Room room(0, Ftp::Serving, [](Room &r) { r.Package(1, false); });
        room.ftp.HoldVerb("RETR");
        CFlashFwonLaodUI *overlay = room.panel->Overlay();
        room.panel->LoadRoomFlash(100, 1);
        QTRY_VERIFY_WITH_TIMEOUT(room.ftp.Verbs().contains("RETR"), kWaitMs);
        QVERIFY(!overlay->isHidden());
        overlay->SetBarPosValue(24); // as the fetch's progress would
        CapturedLog::Scope log;
        // The same pair again must join the running download. Treating it as a new start would
        // fail, log the message below and bring up the empty state.
        room.panel->LoadRoomFlash(100, 1);
        QVERIFY(!log.Contains("Flash down load is fail"));
        QVERIFY(!overlay->isHidden());
        QVERIFY(!room.Shown("FlashWid"));
        // Marker and text still tell the same progress.
        QCOMPARE(overlay->PercentText()->text(), QStringLiteral("24%"));
        // With the start at 140 and 256 pixels for the full way, 24 percent gives 140 + 24 * 256 /
        // 100 = 201, as integer division cuts 61.44 to 61.
        QCOMPARE(overlay->Marker()->x(),
                 CFlashFwonLaodUI::kBarX + 24 * CFlashFwonLaodUI::kPixelsPerHundred / 100);
        room.ftp.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(room.Playing(), kWaitMs);
        QVERIFY(overlay->isHidden());
    }

    void choiceChangedDuringADownloadIsFetchedAfterIt()
    {
        Room room(0, Ftp::Serving, [](Room &r) {
            // Each package has a file of its own, so the RETR commands at the end show which
            // package was fetched and in what order.
            r.OwnPackage(1);
            r.OwnPackage(2);
        });
        room.ftp.HoldVerb("RETR");
        CapturedLog::Scope log;
        room.panel->LoadRoomFlash(100, 1);
        QTRY_VERIFY_WITH_TIMEOUT(room.ftp.Verbs().contains("RETR"), kWaitMs);
        // The room's choice changes while package 1 is on its way.
        room.panel->LoadRoomFlash(101, 2);
        QVERIFY(!log.Contains("Flash down load is fail"));
        // The overlay stays up for the new choice although the transfer on its way still belongs
        // to package 1.
        QVERIFY(!room.panel->Overlay()->isHidden());
        QVERIFY(!room.Playing());
        room.ftp.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(room.Playing(), kWaitMs);
        QVERIFY(room.Command().endsWith("\"LotteryId\":101,\"MediaId\":2}}"));
        QVERIFY(room.panel->Overlay()->CheckFlash(2));
        QVERIFY(room.panel->Overlay()->isHidden());
        // Package 2 was fetched after package 1, and played only once whole; package 1 never played.
        QList<QByteArray> retrs;
        for (const QByteArray &command : room.ftp.Commands())
            if (command.startsWith("RETR "))
                retrs << command;
        QCOMPARE(retrs, (QList<QByteArray>{"RETR p1/movie.swf", "RETR p2/movie.swf"}));
        // Exactly one start of package 2: neither the end of the first download nor a repeated
        // refresh may start it early or twice.
        QCOMPARE(CapturedLog::Text().count(Room::Started(101, 2)), 1);
        QVERIFY(!log.Contains(Room::Started(100, 1)));
    }

    void packageWithWrongBytesIsNotPlayed()
    {
        Room room(0, Ftp::Serving, [](Room &r) { r.OwnPackage(1, true); });
        CapturedLog::Scope log;
        room.panel->LoadRoomFlash(100, 1);
        QVERIFY(!room.panel->Overlay()->isHidden());
        // The failed download ends in the fallback (a package 3 without manifest counts as whole).
        QTRY_VERIFY_WITH_TIMEOUT(room.Playing(), kWaitMs);
        QVERIFY2(log.Contains("differs from its manifest's checksum"), qPrintable(CapturedLog::Text()));
        // The lottery id stays 100 and only the Flash id turns from 1 to 3.
        QVERIFY(room.Command().endsWith("\"LotteryId\":100,\"MediaId\":3}}"));
        QVERIFY(!log.Contains(Room::Started(100, 1)));
        // The rejected bytes may not stay under the final name, or a later check could take
        // package 1 for complete.
        QVERIFY(!QFileInfo::exists(room.program + "/resource/p1/movie.swf"));
        QVERIFY(!room.panel->Overlay()->CheckFlash(1));
    }

    void failedLogInPlaysTheFallback()
    {
        Room room(1, Ftp::Refusing, [](Room &r) { r.Package(1, false); });
        room.Deliver(FlashInfoAnswer(0, 101, 1));
        QTRY_VERIFY_WITH_TIMEOUT(room.Playing(), kWaitMs);
        // The fallback replaces the whole pair: the answer named lottery 101 with Flash 1, yet 100
        // with 3 is stored and played.
        QCOMPARE(FlashChoice::LotteryId(), 100);
        QCOMPARE(FlashChoice::FlashId(), 3);
        QVERIFY(room.Command().endsWith("\"LotteryId\":100,\"MediaId\":3}}"));
        QVERIFY(room.panel->Overlay()->isHidden());
    }

    void downloadThatCannotStartShowsTheEmptyState()
    {
        Room room(0, Ftp::None, [](Room &r) { r.Package(2, false); });
        CapturedLog::Scope log;
        room.Deliver(FlashInfoAnswer(0, 102, 2));
        // Checked without waiting, because with no server settings the start itself fails. This
        // ends in the empty state, unlike a download that starts and then fails, which plays the
        // fallback.
        QVERIFY(log.Contains("Flash down load is fail"));
        room.VerifyEmpty(0);
    }

    void refusedOrBrokenAnswers_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("emptied");
        // A readable refusal empties the panel, while the rows below, which cannot be read or are
        // not known, must leave the running Flash alone.
        QTest::newRow("result 1") << FlashInfoAnswer(1, 101, 3) << "Get flash Info is fail" << true;
        // The length is passed because the bytes contain a zero, at which a plain string would
        // end.
        QTest::newRow("broken body") << RoomAnswer(4109, 0, QByteArray("\x08\x00\x10", 3))
                                     << "HandelRoomFlashResp-> ParseFromArray Is Fail ->MsgId: 4109" << false;
        // Lottery and Flash id are present, but without the result field the whole answer is
        // rejected rather than read as result 0.
        QTest::newRow("no result") << RoomAnswer(4109, 0, PbWriter().varint(4, 101).varint(5, 3).data())
                                   << "HandelRoomFlashResp-> ParseFromArray Is Fail ->MsgId: 4109" << false;
        QTest::newRow("unknown id") << RoomAnswer(4110, 0, QByteArray()) << "MsgId Error, MsgId= 4110"
                                    << false;
    }
    void refusedOrBrokenAnswers()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, line);
        QFETCH(bool, emptied);
        Room room(1, Ftp::None, [](Room &r) { r.Package(3, true); });
        // A Flash has to play first; otherwise an ignored message and one that empties the panel
        // would look alike.
        room.Deliver(FlashInfoAnswer(0, 101, 3));
        QVERIFY(room.Playing());
        CapturedLog::Scope log;
        room.Deliver(message);
        QVERIFY2(log.Contains(line), qPrintable(CapturedLog::Text()));
        if (emptied)
            room.VerifyEmpty(1);
        else
            QVERIFY(room.Playing());
    }

    void setButtonsFollowTheRole()
    {
        Room room(1, Ftp::None, [](Room &r) { r.Package(3, true); });
        room.panel->LoadRoomFlash(101, 3);
        QVERIFY(room.SetButtons()); // a manager sees them after a start
        room.info.SetUserRole(0);
        room.panel->RefreshCurFlash();
        QVERIFY(room.SetButtons());
        room.info.SetUserRole(1);
        // Hidden by hand to show that a refresh neither shows nor hides the buttons for role 1,
        // whereas for role 0 it shows them and for role 2 it hides them.
        room.Child("pBtnSetFlash")->hide();
        room.Child("pBtnSetBtn")->hide();
        room.panel->RefreshCurFlash(); // a manager's are left as they are
        QVERIFY(!room.Shown("pBtnSetFlash"));
        room.info.SetUserRole(0);
        room.panel->RefreshCurFlash();
        QVERIFY(room.SetButtons());
        room.info.SetUserRole(2);
        room.panel->RefreshCurFlash();
        QVERIFY(!room.Shown("pBtnSetFlash"));
        QVERIFY(!room.Shown("pBtnSetBtn"));
        room.panel->PlayCurFlash();
        QVERIFY(!room.Shown("pBtnSetFlash")); // members never see them
        // With the package gone the refresh shows the empty state.
        QVERIFY(QFile::remove(room.program + "/resource/player.png"));
        room.panel->RefreshCurFlash();
        room.VerifyEmpty(2);
    }

    void arrowFoldsAndUnfolds()
    {
        Room room(0, Ftp::None, [](Room &r) { r.Package(3, true); });
        room.panel->LoadRoomFlash(100, 3);
        auto *arrow = qobject_cast<QPushButton *>(room.Child("pBtnSetBtn"));
        QCOMPARE(room.panel->ArrowPicture(), QString::fromLatin1(CFlashWinVideoWidget::kUnfoldedPicture));
        // Folding hides "pBtnSetFlash" and changes the arrow's picture; the second click undoes
        // both.
        arrow->click();
        QVERIFY(room.panel->IsFolded());
        QVERIFY(!room.Shown("pBtnSetFlash"));
        QCOMPARE(room.panel->ArrowPicture(), QString::fromLatin1(CFlashWinVideoWidget::kFoldedPicture));
        arrow->click();
        QVERIFY(!room.panel->IsFolded());
        QVERIFY(room.Shown("pBtnSetFlash"));
        QCOMPARE(room.panel->ArrowPicture(), QString::fromLatin1(CFlashWinVideoWidget::kUnfoldedPicture));
    }

    void markerFollowsThePercentage()
    {
        Room room(0);
        CFlashFwonLaodUI *overlay = room.panel->Overlay();
        overlay->SetBarPosValue(50);
        // The marker runs from x = 140 over 256 pixels: 50 percent gives 140 + 128 = 268, and 100
        // percent gives 396.
        QCOMPARE(overlay->Marker()->geometry(), QRect(268, 213, 14, 13));
        overlay->SetBarPosValue(100);
        QCOMPARE(overlay->Marker()->geometry(), QRect(396, 213, 14, 13));
        QCOMPARE(overlay->PercentText()->text(), QStringLiteral("100%"));
        // A value above 100 is ignored as a whole, so marker and text both keep what 100 gave
        // them.
        overlay->SetBarPosValue(101);
        QCOMPARE(overlay->Marker()->x(), 396);
        QCOMPARE(overlay->PercentText()->text(), QStringLiteral("100%"));
        overlay->StartDownLoad(1); // cannot start here, but the marker goes back
        QCOMPARE(overlay->Marker()->pos(), QPoint(140, 213));
    }

    void altOBeforeTheStartTurnsTheLogOn()
    {
        Room room(0, Ftp::None, [](Room &r) { r.Package(3, true); });
        // The switch is remembered before anything plays and goes into the command at the next
        // start. That is why the same pair is loaded again after switching it off.
        room.window->ForwardFlashKey(true);
        room.panel->LoadRoomFlash(100, 3);
        QVERIFY(room.Command().contains("\"LogEnabled\":1,"));
        room.window->ForwardFlashKey(false);
        room.panel->LoadRoomFlash(100, 3);
        QVERIFY(room.Command().contains("\"LogEnabled\":0,"));
    }

    void logSwitchFromBrimleIni()
    {
        Room room(0, Ftp::None, [](Room &r) {
            // Changes the file that the constructor has just written, before the client reads it.
            // Removing the name must give an empty one, not a default.
            QSettings ini(r.program + QStringLiteral("/Brimle.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FLASHINFO/Log"), true);
            ini.remove(QStringLiteral("FLASHINFO/Name"));
        });
        QVERIFY(room.panel->GetBll()->GetFlashInfo().LogEnabled);
        QVERIFY(room.panel->GetBll()->GetFlashInfo().Name.isEmpty());
        // Address and port come from the start arguments and the resource folder from the program
        // path, so a missing name in the ini file leaves them intact.
        QCOMPARE(room.panel->GetBll()->GetFlashInfo().IP, QStringLiteral("10.0.0.7"));
        QCOMPARE(room.panel->GetBll()->GetFlashInfo().PORT, QStringLiteral("9200"));
        QCOMPARE(room.panel->GetBll()->GetFlashInfo().ResPrefix, room.program + "/resource/");
    }

    // ---- the choice dialog ----

    void dialogOpensOnTheCurrentChoice()
    {
        Room room(0);
        int lottery = -1;
        QString preview;
        bool rbI = false;
        // The script runs inside click() below, so the locals captured by reference are still
        // alive.
        room.runner.onDialog = [&](QDialog &dialog) {
            auto *set = qobject_cast<CFlashWinVideoSetDlg *>(&dialog);
            int flash = -1;
            set->GetSelFlash(lottery, flash);
            preview = set->PreviewFile();
            rbI = set->findChild<QRadioButton *>("rbI")->isChecked();
            return int(QDialog::Rejected);
        };
        qobject_cast<QPushButton *>(room.Child("btnLaodFlash"))->click();
        QCOMPARE(room.runner.dialogs, 1);
        // Nothing is chosen yet, as init() left both ids at 0, so the dialog opens on lottery 100
        // with "rbI" and the preview of Flash 0.
        QCOMPARE(lottery, 100);
        QVERIFY(rbI);
        QCOMPARE(preview, room.program + "/images/FlashPreview/0.gif");
        QVERIFY(room.TarnelRequests(12).isEmpty());
    }

    void lotteryKindChoosesItsTheme()
    {
        Room room(0);
        // Built and driven directly, without the runner, so no modal loop is involved; InitFlash()
        // has to come first to set the pair the dialog starts from.
        CFlashWinVideoSetDlg dialog(room.info, room.window);
        dialog.InitFlash(100, 0);
        QVERIFY(!dialog.IsWaiting());
        dialog.findChild<QRadioButton *>("rbII")->click();
        // Choosing a lottery also moves the theme. The button names are not the Flash ids: "rb2"
        // stands for Flash 3 and "rb3" for Flash 2.
        QVERIFY(dialog.findChild<QRadioButton *>("rb2")->isChecked());
        int lottery = 0;
        int flash = 0;
        dialog.GetSelFlash(lottery, flash);
        QCOMPARE(lottery, 101);
        QCOMPARE(flash, 3);
        QCOMPARE(dialog.PreviewFile(), room.program + "/images/FlashPreview/3.gif");
        dialog.findChild<QRadioButton *>("rb3")->click();
        dialog.GetSelFlash(lottery, flash);
        QCOMPARE(flash, 2);
        QCOMPARE(dialog.PreviewFile(), room.program + "/images/FlashPreview/2.gif");
        QCOMPARE(dialog.GetBll()->GetLotteryId("天津时时彩"), 103);
        // An unknown lottery name gives 0, the id that stands for no lottery.
        QCOMPARE(dialog.GetBll()->GetLotteryId("x"), 0);
        QVERIFY(dialog.GetBll()->GetPreviewPath(104, 1).isEmpty());
    }

    void okWithTheCurrentPairSendsNothing()
    {
        Room room(0, Ftp::None, [](Room &r) { r.Package(3, true); });
        room.panel->LoadRoomFlash(101, 3);
        CFlashWinVideoSetDlg dialog(room.info, room.window);
        dialog.InitFlash(101, 3);
        dialog.findChild<QPushButton *>("btnOk")->click();
        // OK on an unchanged pair accepts at once, without waiting for an answer, and neither link
        // carries a message.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(room.TarnelRequests(12).isEmpty());
        QVERIFY(room.BrimleRequests(53).isEmpty());
    }

    void newPairIsAskedForThenApplied()
    {
        Room room(0, Ftp::None, [](Room &r) {
            r.Package(3, true);
            r.Package(2, true);
        });
        room.panel->LoadRoomFlash(101, 3);
        int accepted = 0;
        // QVERIFY returns without a value and so does not fit a function that returns int. The
        // negative results mark the step that failed, and accepted then stays 0 for the check
        // after the click.
        room.runner.onDialog = [&](QDialog &dialog) {
            auto *set = qobject_cast<CFlashWinVideoSetDlg *>(&dialog);
            set->findChild<QRadioButton *>("rbIII")->click();
            set->findChild<QPushButton *>("btnOk")->click();
            if (!set->IsWaiting())
                return -1;
            const QList<RoomMessageView> sent = room.TarnelRequests(12);
            if (sent.size() != 1 || sent.first().Body() != Tn12(102, 2))
                return -2;
            set->GetBll()->HandleBllEvent(SetFlashAnswer(0));
            // No modal loop runs here, so the wait itself has to process the events that bring the
            // answer to the dialog.
            if (!QTest::qWaitFor([&] { return set->result() == QDialog::Accepted; }, 5000))
                return -3;
            ++accepted;
            return set->result();
        };
        qobject_cast<QPushButton *>(room.Child("pBtnSetFlash"))->click();
        QCOMPARE(accepted, 1);
        // Sent once the dialog has been accepted, and exactly once. The notice carries the same
        // body as the request, lottery 102 with Flash 2.
        const QList<RoomMessageView> notices = room.BrimleRequests(53);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().Body(), Tn12(102, 2));
        QCOMPARE(FlashChoice::LotteryId(), 102);
        QCOMPARE(FlashChoice::FlashId(), 2);
        QCOMPARE(room.panel->GetBll()->GetFlashInfo().LotteryId, QStringLiteral("102"));
        QVERIFY(room.Command().endsWith("\"LotteryId\":102,\"MediaId\":2}}"));
    }

    void refusalKeepsTheDialogAndOkAsksAgain_data()
    {
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QString>("line");
        QTest::newRow("result 1") << SetFlashAnswer(1) << "falsh setted resp is fail";
        QTest::newRow("broken") << RoomAnswer(4108, 0, QByteArray("\x08", 1))
                                << "HandelMsgSetRoomFlashResp-> ParseFromArray Is Fail ->MsgId: 4108";
    }
    void refusalKeepsTheDialogAndOkAsksAgain()
    {
        QFETCH(QByteArray, refusal);
        QFETCH(QString, line);
        Room room(0);
        CFlashWinVideoSetDlg dialog(room.info, room.window);
        dialog.InitFlash(100, 0);
        dialog.findChild<QRadioButton *>("rbII")->click();
        dialog.findChild<QPushButton *>("btnOk")->click();
        QCOMPARE(room.TarnelRequests(12).size(), 1);
        CapturedLog::Scope log;
        dialog.GetBll()->HandleBllEvent(refusal);
        // The refusal goes through the queue like any other answer, so the log and the dialog are
        // checked only once it is empty.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.GetBll()->QueuedCount(), 0, 5000);
        QVERIFY2(log.Contains(line), qPrintable(CapturedLog::Text()));
        QVERIFY(!dialog.IsWaiting());
        // 0 is also the result of a dialog that has not finished, so this shows that the refusal
        // did not accept it.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(FlashChoice::LotteryId(), 0);
        QVERIFY(room.BrimleRequests(53).isEmpty());
        // The refused pair is asked for again, not applied unasked.
        dialog.findChild<QPushButton *>("btnOk")->click();
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(room.TarnelRequests(12).size(), 2);
        // Two requests with the same pair: the refusal must end the waiting state without
        // recording 101 and 3 as the current choice, or OK would accept at once.
        QCOMPARE(room.TarnelRequests(12).last().Body(), Tn12(101, 3));
    }

    void cancelAndExitSendNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << "btnCancle";
        QTest::newRow("exit") << "btnExit";
    }
    void cancelAndExitSendNothing()
    {
        QFETCH(QString, button);
        Room room(0);
        CFlashWinVideoSetDlg dialog(room.info, room.window);
        dialog.InitFlash(100, 0);
        // Shown first, because a dialog that was never shown is hidden anyway and the check after
        // the click would prove nothing.
        dialog.show();
        // Changes the selection, so there is something that leaving the dialog must not send.
        dialog.findChild<QRadioButton *>("rbV")->click();
        dialog.findChild<QPushButton *>(button)->click();
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(room.TarnelRequests(12).isEmpty());
    }

    void answerAfterTheDialogWentReachesNothing()
    {
        Room room(0);
        {
            CFlashWinVideoSetDlg dialog(room.info, room.window);
            dialog.InitFlash(100, 0);
            dialog.findChild<QRadioButton *>("rbII")->click();
            dialog.findChild<QPushButton *>("btnOk")->click();
            // The request is still open when the block ends and destroys the dialog.
            QCOMPARE(room.TarnelRequests(12).size(), 1);
        }
        // The room-list link answers the request of module 8 after the dialog is gone.
        CapturedLog::Scope log;
        // The answer carries the sequence id of the open request, so it would reach the dialog's
        // logic if that were still registered for it.
        room.tarnel->Deliver(room.TarnelRequests(12).first().SeqId(), SetFlashAnswer(0));
        // That nothing happens cannot be waited for as a condition, so a fixed time gives a late
        // delivery the chance to show.
        QTest::qWait(300);
        QVERIFY(room.BrimleRequests(53).isEmpty());
        QCOMPARE(FlashChoice::LotteryId(), 0);
    }
};

// Supplies main() for this program. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFlashVideoPanel)
#include "tst_cflashwinvideowidget.moc"
