// The magic faces: the catalogue and its table, sending a face (request 80,
// the chat line, the player, the wait), receiving faces (notice 65616) in
// order and only when legal and known, the one resend of a refused face,
// replays, the face cell with its preview, and the player window; over a
// recording Brimle link inside a room window.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/croomchatbll.h"
#include "core/zqroombaseinfo.h"
#include "ui/cmagicfacewidget.h"
#include "ui/croomchatwidget.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"
#include "ui/showfacewidget.h"
#include "ui/showflashfacewidget.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "pbwire.h"
#include "platform/desktop/recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "testscreens.h"
#include "textgif.h"
#include "udtroompeer.h"

#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ZqBrimle::MainWindow;

namespace {

// The panel's own user. A notice with this sender is an echo and must not play, so received faces
// in these tests come from kOther.
const QString kOwn = QStringLiteral("10001");
const QString kOther = QStringLiteral("20002");
constexpr quint32 kRoom = 8001;
constexpr quint32 kFaceAnswer = 4176;
constexpr quint32 kFaceNotice = 65616;
// Lies inside the 1600 x 900 screen and differs from it on each side, so a player that took the
// whole screen instead of the work area would fail the geometry check.
const QRect kWorkArea(10, 20, 1500, 800);

// Stands in for the dialogs. It notes each prompt as "title|text|kind" and answers 1 at once, so
// no modal loop can stall a test.
class Prompts : public IPromptRunner
{
public:
    QStringList shown;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        shown << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return 1;
    }
    // Goes through ShowPrompt so that both kinds land in one list. The added mark lets a test tell
    // a prompt raised on top from a plain one.
    int ShowTopPrompt(const QString &title, const QString &text, int kind) override
    {
        return ShowPrompt(title + QStringLiteral(" (on top)"), text, kind);
    }
};

// A 1 x 1 GIF picture.
const QByteArray kGif = QByteArray::fromHex("474946383961010001008000"
                                            "00ffffff00000021f90401000000002c00000000010001000002024401003b");

// Makes the parent folders first, because QFile does not create them. The content is a real
// picture, which lets QMovie reach its running state in the preview test.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(kGif);
}

/** A program folder with a face catalogue and clips for some faces. */
struct ProgramFolder
{
    // Removes itself with its files when the struct goes, so tests share nothing on disk.
    QTemporaryDir app;
    ProgramFolder()
    {
        const QString faces = app.filePath(QStringLiteral("images/magicface"));
        // Fifteen of these names carry a mark, but the two smile pairs share their file names,
        // which leaves 13 distinct ones. The others probe the edges: a hidden folder with a hidden
        // file, a face in a subfolder, a moving picture without its still one, and a picture with
        // no mark at all.
        for (const char *name :
             {"a/smile@X.gif", "a/smile@M.gif", "b/smile@X.gif", "b/smile@M.gif", ".hidden/.wink@X.gif",
              ".hidden/.wink@M.gif", "f1@X.gif", "f1@M.gif", "c/f2@X.gif", "c/f2@M.gif", "f3@X.gif",
              "f3@M.gif", "f4@X.gif", "f4@M.gif", "lone@M.gif", "notaface.gif"})
            Touch(faces + QLatin1Char('/') + QLatin1String(name));
        // A linked face and a linked folder are not followed.
        QFile::link(faces + QStringLiteral("/f1@X.gif"), faces + QStringLiteral("/linked@X.gif"));
        QDir().mkpath(app.filePath(QStringLiteral("elsewhere")));
        Touch(app.filePath(QStringLiteral("elsewhere/far@X.gif")));
        QFile::link(app.filePath(QStringLiteral("elsewhere")), faces + QStringLiteral("/d"));
        // Only smile gets a clip, so any other face has to use the fallback page. The content is
        // the same GIF data; the tests compare the path alone.
        Touch(app.filePath(QStringLiteral("images/magicflash/smile.swf")));
        // The override is process-wide. It is set once the files exist, and the destructor takes
        // it back before the folder is deleted.
        Utility::SetAppDirPathForTest(app.path());
    }
    ~ProgramFolder() { Utility::SetAppDirPathForTest(QString()); }
    QString Faces() const { return app.filePath(QStringLiteral("images/magicface")); }
    // Call it before the face whose wait it should govern. The local QSettings writes the file
    // when it is destroyed at the end of this method, so the value is on disk once the call
    // returns.
    void SetWait(const QString &ms)
    {
        QSettings ini(app.filePath(QStringLiteral("Brimle.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("MAGICFACE/MagicFaceStartTime"), ms);
    }
};

/** A room window over a recording Brimle link, and a face panel of short timings beside it. */
struct Room
{
    // Declared first so that the application path is in place before the window and the panel are
    // built, and stays until they are gone.
    ProgramFolder program;
    TestScreens screens{{TestScreens::Screen(QRect(0, 0, 1600, 900), kWorkArea)}};
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    ZqRoomBaseInfo info;
    Prompts prompts;
    // Null until the factory given to BrimleMsgHandle fills it in. The tests read requests from it
    // and deliver answers through it.
    RecordingBrimleLink *link = nullptr;
    // The panel is given plain pointers to this handle and to the window, so both must outlive it.
    // Members go in reverse order of declaration, and the destructor keeps the same order.
    std::unique_ptr<BrimleMsgHandle> brimle;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CMagicFaceWidget> panel;

    // The default of 4000 ms keeps a player up for a whole short test. Tests that wait for its end
    // pass something between 20 and 150.
    explicit Room(int playMs = 4000)
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        // Must come before MakeIniPath and GetUserFilesPath, so that the user's files land in the
        // temporary folder. The lambda holds its own copy of the path.
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserRole(2);
        info.MakeIniPath();
        QDir().mkpath(info.GetUserFilesPath());
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        window = std::make_unique<MainWindow>(info, prompts);
        // Gives the other user a nickname, which the chat line of a received face must show.
        window->AddRoomUser(CRoomUserBaseInfo::Of(kOther, QStringLiteral("小红")));
        // Both queues tick every 5 ms, so the fixed waits of 30 and 50 ms further down span
        // several ticks. That is what makes "nothing more happened" a meaningful check.
        MagicFaceTimings timings;
        timings.playMs = playMs;
        timings.bll.recvTickMs = 5;
        timings.bll.module.queueTickMs = 5;
        panel = std::make_unique<CMagicFaceWidget>(info, prompts, nullptr, window.get(),
                                                   QList<CModuleRouter *>{brimle.get()}, timings);
    }
    ~Room()
    {
        // The panel goes first because it points to the window. Both go while the documents and
        // desktop overrides still hold, since their destructors may run code that uses them.
        panel.reset();
        window.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    // Keeps request 80 only, so whatever else the window asks over the same link does not disturb
    // the counts.
    QList<RoomMessageView> Sent() const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == 80)
                out << m;
        return out;
    }
    // Null for an empty cell as well as for one that holds another kind of widget.
    ShowFaceWidget *Cell(int row, int column) const
    {
        return qobject_cast<ShowFaceWidget *>(panel->Table()->cellWidget(row, column));
    }
    // Looks up by catalogue name, such as "f1.gif", not by file name. Null when no cell has it, so
    // Click must be given a face that is in the table.
    ShowFaceWidget *CellOf(const QString &name) const
    {
        for (ShowFaceWidget *cell : panel->Table()->findChildren<ShowFaceWidget *>())
            if (cell->Name() == name)
                return cell;
        return nullptr;
    }
    // Sends a press without a release; the cell reacts to the press.
    void Click(const QString &name) const { QTest::mousePress(CellOf(name), Qt::LeftButton); }
    QString Chat() const { return window->RoomChat()->PublicBox()->toPlainText(); }
    // Delivered with sequence number 0, as it answers no request. The defaults describe a notice
    // that may play; a test spoils one value at a time to see it dropped.
    void Notice(const QByteArray &sender, const QByteArray &face, quint32 room = kRoom, quint32 type = 1)
    {
        link->Deliver(
            0, RoomAnswer(kFaceNotice, 0, UdtRoomPeer::ChatRecord(room, sender, type, 0, face, "", 0)));
    }
};

} // namespace

// Apart from the bare player test, each test builds a fresh Room, drives the panel by clicks or by
// messages delivered over the link, and then reads the results from the recorded requests, the
// chat text, the prompts, the player and the captured log. Sending and playing are partly timer
// driven, so results are awaited with QTRY checks, while "nothing happened" is checked after a
// short fixed wait.
class TestCMagicFaceWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs before each data row too, so a count of log lines covers the current run only.
    void init() { CapturedLog::Clear(); }

    void catalogueShowsTheStillFacesInNameOrder()
    {
        Room room;
        // Files with "@X" or "@M": 13 (the link, the linked folder and "notaface" are not among them).
        QCOMPARE(CMagicFaceWidget::CollectFaces(room.program.Faces()).size(), 13);
        QTableWidget *table = room.panel->Table();
        // The row count comes from the 13 collected names, not from the six faces shown: 13 / 5 +
        // 1 = 3. Rows 0 and 1 hold cells and the third stays empty.
        QCOMPARE(table->rowCount(), 13 / 5 + 1);
        QCOMPARE(table->size(), QSize(210, 3 * 42));
        QCOMPARE(table->columnCount(), 5);
        // Plain character order, which puts the dot before the letters. Index i lands in row i / 5
        // and column i % 5, so smile.gif, at 5, opens the second row.
        const QStringList order{".wink.gif", "f1.gif", "f2.gif", "f3.gif", "f4.gif", "smile.gif"};
        for (int i = 0; i < order.size(); ++i) {
            ShowFaceWidget *cell = room.Cell(i / 5, i % 5);
            QVERIFY2(cell, qPrintable(order.at(i)));
            QCOMPARE(cell->Name(), order.at(i));
            QCOMPARE(cell->Index(), i);
        }
        QVERIFY(!room.Cell(1, 1));
        // The map's keys have lost the "@X" or "@M" mark. This is the form that is sent and looked
        // up.
        QCOMPARE(room.panel->Faces().keys(), order);
        // Two faces of one name make one entry, the one found last.
        QVERIFY(room.panel->Faces().value(QStringLiteral("smile.gif")).endsWith(QStringLiteral("@M.gif")));
        QVERIFY(!room.panel->HasFace(QStringLiteral("linked.gif")));
        QVERIFY(!room.panel->HasFace(QStringLiteral("far.gif")));
        // A moving picture without a still one makes no entry, although it is among the 13
        // collected names.
        QVERIFY(!room.panel->HasFace(QStringLiteral("lone.gif")));
    }

    void aMissingFileIsLoggedAndSkipped()
    {
        Room room;
        QTableWidget table(5, 5);
        const QString missing = room.program.Faces() + QStringLiteral("/gone@X.gif");
        // The missing face comes first on purpose. Had it used up a position, f1 would sit in
        // column 1 and the check of cell (0, 0) would fail.
        room.panel->SetListWidgetContent(
            &table, {{QStringLiteral("gone@X.gif"), missing},
                     {QStringLiteral("f1@X.gif"), room.program.Faces() + QStringLiteral("/f1@X.gif")}});
        QVERIFY(CapturedLog::Text().contains(missing + QStringLiteral(" Not Exit!!!")));
        auto *cell = qobject_cast<ShowFaceWidget *>(table.cellWidget(0, 0));
        QVERIFY(cell);
        QCOMPARE(cell->Name(), QStringLiteral("f1.gif"));
    }

    void aClickSendsWritesAndPlaysThenWaits()
    {
        Room room(50);
        room.Click(QStringLiteral("smile.gif"));
        QCOMPARE(room.Sent().size(), 1);
        const PbReader body(room.Sent().first().Body());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(body.text(2), kOwn.toUtf8());
        QCOMPARE(body.number(3), quint64(1));
        // Presence is checked apart from the value: field 4 must be written although it holds
        // zero.
        QVERIFY(body.has(4));
        QCOMPARE(body.number(4), quint64(0));
        QCOMPARE(body.text(5), QByteArray("smile.gif"));
        QVERIFY(room.Chat().contains(QStringLiteral("魔法表情 (smile)")));
        // A guarded pointer turns null when the player is deleted, which is how the test sees the
        // end of the play time.
        QPointer<ShowFlashFaceWidget> player = room.panel->Player();
        QVERIFY(player);
        QVERIFY(player->isVisible());
        QCOMPARE(player->Movie()->fileName(), room.panel->Faces().value(QStringLiteral("smile.gif")));
        QVERIFY(!room.panel->MaySend());
        // The player goes after the play time, then the wait runs: 120000 ms without the key.
        QTRY_VERIFY_WITH_TIMEOUT(!player, 5000);
        // CheckMagicFlash and MaySend part ways here: the first is true as soon as no face plays,
        // the second must also sit out the wait.
        QVERIFY(room.panel->CheckMagicFlash());
        QVERIFY(room.panel->WaitTimer().isActive());
        QCOMPARE(room.panel->WaitTimer().interval(), 120000);
        QVERIFY(!room.panel->MaySend());
    }

    void theWaitComesFromTheSettingWhenSet()
    {
        Room room(20);
        // Written after the panel exists and before the click, so the value has to be read later
        // than construction.
        room.program.SetWait(QStringLiteral("30"));
        room.Click(QStringLiteral("f1.gif"));
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->CheckMagicFlash(), 5000);
        QCOMPARE(room.panel->WaitTimer().interval(), 30);
        // The whole cycle in small: 20 ms of play, 30 ms of wait, then a second face goes out
        // without a warning.
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->MaySend(), 5000);
        room.Click(QStringLiteral("f2.gif"));
        QCOMPARE(room.Sent().size(), 2);
        QVERIFY(room.prompts.shown.isEmpty());
    }

    void clicksWhilePlayingWaitingOrBannedAreRefused_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("playing") << "playing";
        QTest::newRow("waiting") << "waiting";
        QTest::newRow("banned") << "banned";
    }
    // All three states must end in the same refusal: no request, no chat line and one warning.
    void clicksWhilePlayingWaitingOrBannedAreRefused()
    {
        QFETCH(QString, state);
        Room room(20);
        if (state == QLatin1String("banned")) {
            room.panel->SetMagicFaceForbidden(true);
        } else {
            room.Click(QStringLiteral("f1.gif"));
            // Waits for the player to go. The test sets no wait, so the default of 120000 ms is
            // then running and cannot end before the second click.
            if (state == QLatin1String("waiting"))
                QTRY_VERIFY_WITH_TIMEOUT(room.panel->CheckMagicFlash(), 5000);
        }
        // Taken as a baseline because it differs by state: one request after the first click, none
        // when banned.
        const int sent = room.Sent().size();
        const QString chat = room.Chat();
        room.Click(QStringLiteral("f2.gif"));
        QCOMPARE(room.Sent().size(), sent);
        QCOMPARE(room.Chat(), chat);
        // The warning stays above the player, which is on top of every window.
        QCOMPARE(room.prompts.shown,
                 QStringList{QStringLiteral("提示 (on top)|小牛忙不过来啦，休息10分钟！|5")});
        // Lifting the ban lets the next click through at once, so the refused click neither sent a
        // face nor started a wait.
        if (state == QLatin1String("banned")) {
            QVERIFY(!room.panel->Player());
            room.panel->SetMagicFaceForbidden(false);
            room.Click(QStringLiteral("f2.gif"));
            QCOMPARE(room.Sent().size(), 1);
        }
    }

    void receivedFacesPlayInOrderAfterTheCurrentOne()
    {
        Room room(150);
        room.Click(QStringLiteral("smile.gif"));
        QPointer<ShowFlashFaceWidget> own = room.panel->Player();
        room.Notice(kOther.toUtf8(), "f1.gif");
        room.Notice(kOther.toUtf8(), "f2.gif");
        // About ten queue ticks pass while the own face still plays. The same player must be up
        // afterwards, and no line for f1 may have been written yet.
        QTest::qWait(50);
        QCOMPARE(room.panel->Player(), own.data());
        QVERIFY(!room.Chat().contains(QStringLiteral("(f1)")));
        QTRY_VERIFY_WITH_TIMEOUT(!own, 5000);
        // The own face has just started its wait of 120000 ms, yet f1 must play within 5 seconds:
        // the wait holds back sending, not receiving.
        QTRY_VERIFY_WITH_TIMEOUT(room.Chat().contains(QStringLiteral("(f1)")), 5000);
        QPointer<ShowFlashFaceWidget> first = room.panel->Player();
        QVERIFY(first);
        QCOMPARE(first->Movie()->fileName(), room.panel->Faces().value(QStringLiteral("f1.gif")));
        // The chat line is written when a face starts, not when its notice arrives, so f2 must
        // still be absent while f1 plays.
        QVERIFY(!room.Chat().contains(QStringLiteral("(f2)")));
        QTRY_VERIFY_WITH_TIMEOUT(room.Chat().contains(QStringLiteral("(f2)")), 5000);
        const QString chat = room.Chat();
        QVERIFY(chat.indexOf(QStringLiteral("(smile)")) < chat.indexOf(QStringLiteral("(f1)")));
        QVERIFY(chat.indexOf(QStringLiteral("(f1)")) < chat.indexOf(QStringLiteral("(f2)")));
        QVERIFY(chat.contains(QStringLiteral("小红")));
        // Received faces send nothing.
        QCOMPARE(room.Sent().size(), 1);
    }

    // Each row departs from a playable notice in one respect. An empty "logged" marks the rows for
    // which no log line is asked.
    void noticesThatMayNotPlayAreDropped_data()
    {
        QTest::addColumn<QByteArray>("sender");
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<quint32>("roomId");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<bool>("shielded");
        QTest::addColumn<QString>("logged");
        QTest::newRow("own echo") << kOwn.toUtf8() << QByteArray("f1.gif") << kRoom << 1u << false
                                  << "Check MagicFlash Is Not Legal";
        QTest::newRow("another room") << kOther.toUtf8() << QByteArray("f1.gif") << 9999u << 1u << false
                                      << "Check MagicFlash Is Not Legal";
        QTest::newRow("shielded sender") << kOther.toUtf8() << QByteArray("f1.gif") << kRoom << 1u << true
                                         << "Check MagicFlash Is Not Legal";
        // The face name comes from the network. It is looked up in the catalogue, so a name with a
        // path in it finds no entry and opens no file.
        QTest::newRow("outside the catalogue")
            << kOther.toUtf8() << QByteArray("../../x.gif") << kRoom << 1u << false << "not in the catalogue";
        QTest::newRow("still picture name")
            << kOther.toUtf8() << QByteArray("f1@X.gif") << kRoom << 1u << false << "not in the catalogue";
        QTest::newRow("another type")
            << kOther.toUtf8() << QByteArray("f1.gif") << kRoom << 0u << false << "";
        QTest::newRow("empty face") << kOther.toUtf8() << QByteArray() << kRoom << 1u << false << "";
    }
    void noticesThatMayNotPlayAreDropped()
    {
        QFETCH(QByteArray, sender);
        QFETCH(QByteArray, face);
        QFETCH(quint32, roomId);
        QFETCH(quint32, type);
        QFETCH(bool, shielded);
        QFETCH(QString, logged);
        Room room;
        // The shield list belongs to the room chat; the panel has to consult it there.
        if (shielded)
            room.window->RoomChat()->Bll()->AddScreenPerson(kOther);
        const QString chat = room.Chat();
        room.Notice(sender, face, roomId, type);
        // A good notice after it shows the queue moved past the bad one.
        room.Notice(kOther.toUtf8(), shielded ? QByteArray() : QByteArray("f3.gif"));
        // Here both notices come from the shielded sender, so no face can appear as proof. The
        // test waits instead for an empty queue and for the refusal to be logged twice, which also
        // shows that the sender is checked before the empty face name.
        if (shielded) {
            QTRY_VERIFY_WITH_TIMEOUT(room.panel->GetBll()->WaitingCount() == 0, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().count(logged) >= 2, 5000);
        } else {
            // The first player to appear must show f3. Had the bad notice been accepted, it would
            // have played first.
            QTRY_VERIFY_WITH_TIMEOUT(room.panel->Player(), 5000);
            QCOMPARE(room.panel->Player()->Movie()->fileName(), room.panel->Faces().value("f3.gif"));
            QVERIFY(!room.Chat().contains(QStringLiteral("(f1)")));
        }
        if (!logged.isEmpty())
            QVERIFY(CapturedLog::Text().contains(logged));
        QVERIFY(room.Sent().isEmpty());
    }

    void brokenBodiesAndUnknownIdsAreLogged()
    {
        Room room;
        // Broken on purpose: 0x0a opens a length-delimited field, and the length byte 0xff
        // announces a further byte that is not there.
        room.link->Deliver(0, RoomAnswer(kFaceNotice, 0, QByteArray("\x0a\xff", 2)));
        QTRY_VERIFY_WITH_TIMEOUT(
            CapturedLog::Text().contains("BMQ_ChatMsgReq_PRO_MSG ParseFromArray error!!!"), 5000);
        room.Click(QStringLiteral("f1.gif"));
        const quint32 seq = room.Sent().first().SeqId();
        room.panel->StopFaceFlash();
        // A lone field tag without its value, so this answer fails to parse as well.
        room.link->Deliver(seq, RoomAnswer(kFaceAnswer, seq, QByteArray("\x08", 1)));
        // One line for the notice and one for the answer. An unreadable answer does not count as a
        // refusal, so the face is not sent again.
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().count("ParseFromArray error!!!") == 2, 5000);
        QCOMPARE(room.Sent().size(), 1);
    }

    void aRefusedFaceIsSentOnceMore()
    {
        Room room(20);
        room.Click(QStringLiteral("f1.gif"));
        quint32 seq = room.Sent().first().SeqId();
        // The first argument of CommonAnswer is the result: 1 refuses, 0 accepts. The answer
        // carries the request's sequence number, which ties it to the face that was sent.
        room.link->Deliver(seq,
                           RoomAnswer(kFaceAnswer, seq, UdtRoomPeer::CommonAnswer(1, kRoom, kOwn.toUtf8())));
        QTRY_COMPARE_WITH_TIMEOUT(room.Sent().size(), 2, 5000);
        QCOMPARE(PbReader(room.Sent().last().Body()).text(5), QByteArray("f1.gif"));
        // Read anew from the second request, so that the second refusal answers the resend and not
        // the first try.
        seq = room.Sent().last().SeqId();
        room.link->Deliver(seq,
                           RoomAnswer(kFaceAnswer, seq, UdtRoomPeer::CommonAnswer(1, kRoom, kOwn.toUtf8())));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains("not resent"), 5000);
        // Ten more ticks, enough for a wrongly queued third request to show up.
        QTest::qWait(50);
        QCOMPARE(room.Sent().size(), 2);
    }

    void anAcceptedFaceIsNotResent()
    {
        Room room(20);
        room.Click(QStringLiteral("f1.gif"));
        const quint32 seq = room.Sent().first().SeqId();
        room.link->Deliver(seq,
                           RoomAnswer(kFaceAnswer, seq, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8())));
        // Waits until the answer has left the queue and the player is gone, then allows 30 ms
        // more, so a resend could not slip in after the check.
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->GetBll()->WaitingCount() == 0 && room.panel->CheckMagicFlash(),
                                 5000);
        QTest::qWait(30);
        QCOMPARE(room.Sent().size(), 1);
    }

    void aReplayPlaysWithoutMessageOrLine()
    {
        Room room;
        const QString chat = room.Chat();
        // Takes only the playing part of a click. MaySend still turns false, because the player is
        // up.
        room.panel->ReplayMagicFace(kOwn, QStringLiteral("f4.gif"));
        QVERIFY(room.panel->Player());
        QVERIFY(room.Sent().isEmpty());
        QCOMPARE(room.Chat(), chat);
        QVERIFY(!room.panel->MaySend());
    }

    void theClipComesFromTheCatalogueOrFallsBack()
    {
        Room room;
        room.panel->ReplayMagicFace(kOwn, QStringLiteral("f4.gif"));
        QCOMPARE(room.panel->Player()->FlashFile(), QStringLiteral("qrc:/jsloadflash/16.swf"));
        // Ends the first player, so that Player() below can only be the one for smile.gif.
        room.panel->StopFaceFlash();
        room.panel->ReplayMagicFace(kOwn, QStringLiteral("smile.gif"));
        QCOMPARE(room.panel->Player()->FlashFile(),
                 QUrl::fromLocalFile(room.program.app.filePath(QStringLiteral("images/magicflash/smile.swf")))
                     .toString());
    }

    void theCellShowsAndHidesItsPreview()
    {
        Room room;
        ShowFaceWidget *cell = room.CellOf(QStringLiteral("smile.gif"));
        QVERIFY(cell);
        QCOMPARE(cell->Title(), QStringLiteral("smile"));
        // The cell stands for the still picture but holds the path of the moving one, which the
        // preview plays.
        QVERIFY(cell->File().endsWith(QStringLiteral("smile@M.gif")));
        QSignalSpy clicked(cell, &ShowFaceWidget::SignalClicked);
        // The ban stops the panel from acting on the click, so the signal can be checked without a
        // request or a player.
        room.panel->SetMagicFaceForbidden(true); // the click only signals here
        QTest::mousePress(cell, Qt::RightButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), QStringLiteral("smile.gif"));
        QCOMPARE(clicked.first().at(1).toString(), cell->File());

        QCOMPARE(cell->Opacity(), 0.6);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(cell, &enter);
        // QRect::right() is the last column inside the cell, hence the + 1 to stand just beside
        // it. The preview's bottom meets the cell's top: a corner at (100, 300) gives a preview at
        // (101, 210), 186 wide, whose last row is 299.
        const QPoint corner = cell->mapToGlobal(QPoint(cell->rect().right(), cell->rect().top()));
        QCOMPARE(cell->Preview()->geometry(), QRect(corner.x() + 1, corner.y() - 90, 186, 90));
        QVERIFY(cell->Preview()->isVisible());
        QCOMPARE(cell->Movie()->state(), QMovie::Running);
        QCOMPARE(cell->Opacity(), 1.0);
        QVERIFY(cell->Background()->styleSheet().contains(QStringLiteral("border: 1px")));

        // Losing the focus hides the preview, stops the movie and drops the border, but leaves the
        // opacity at 1.0. Only Leave, checked below, takes it back to 0.6.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(cell, &out);
        QVERIFY(!cell->Preview()->isVisible());
        QCOMPARE(cell->Movie()->state(), QMovie::NotRunning);
        QCOMPARE(cell->Opacity(), 1.0);
        QVERIFY(cell->Background()->styleSheet().contains(QStringLiteral("border: 0px")));

        // Enter comes again so that Leave has a visible preview and a running movie to end.
        QApplication::sendEvent(cell, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cell, &leave);
        QVERIFY(!cell->Preview()->isVisible());
        QCOMPARE(cell->Movie()->state(), QMovie::NotRunning);
        QCOMPARE(cell->Opacity(), 0.6);
        QVERIFY(cell->Background()->styleSheet().contains(QStringLiteral("border: 0px")));
    }

    void thePreviewGoesWithItsCell()
    {
        Room room;
        auto *cell = new ShowFaceWidget(0, QStringLiteral("f1@X.gif"),
                                        room.program.Faces() + QStringLiteral("/f1@X.gif"), 30, 30);
        QPointer<QWidget> preview = cell->Preview();
        // As a top-level window the preview has no parent to delete it, so the cell's destructor
        // must do so. Otherwise it would outlive the cell.
        QVERIFY(!preview->parent());
        delete cell;
        QVERIFY(!preview);
    }

    void thePlayerCoversTheWorkAreaAndSwallowsKeys()
    {
        // Built without a Room, so the test sets up the screens itself before the player asks for
        // the work area.
        TestScreens screens({TestScreens::Screen(QRect(0, 0, 1600, 900), kWorkArea)});
        // Holds the characters that HTML escaping changes, so the raw and the escaped address
        // differ and can be told apart in the page.
        const QString clip = QStringLiteral("file:///tmp/a&b<c>\"d\".swf");
        ShowFlashFaceWidget player(clip, QString());
        const Qt::WindowFlags flags = player.windowFlags();
        for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                    Qt::X11BypassWindowManagerHint, Qt::WindowMinimizeButtonHint})
            QVERIFY(flags.testFlag(flag));
        QVERIFY(player.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(player.geometry(), kWorkArea);
        QCOMPARE(player.Picture()->alignment(), Qt::AlignCenter);
        // Keys stop here: the widget takes them (a plain widget would pass them on).
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&player, &key);
        QVERIFY(key.isAccepted());
        // The page holds the escaped address wherever its template holds "%1", and never the raw one.
        QFile page(QString::fromLatin1(ShowFlashFaceWidget::kPageTemplate));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Counted from the template itself, so the test stays valid when the page gains or loses a
        // place for the address.
        const int places = QString::fromUtf8(page.readAll()).count(QStringLiteral("%1"));
        QVERIFY(places >= 1);
        QCOMPARE(player.PageText().count(clip.toHtmlEscaped()), places);
        QVERIFY(!player.PageText().contains(clip));
        QVERIFY(!player.PageText().contains(QStringLiteral("%1")));
    }
};

QTEST_MAIN(TestCMagicFaceWidget)
#include "tst_cmagicfacewidget.moc"
