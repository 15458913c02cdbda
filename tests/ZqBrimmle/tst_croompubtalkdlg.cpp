// The public-notice editor: the 70-character limit and its hints, what goes
// on the wire (request 59), the room window's notice after the server takes
// it, refusals, and an answer after the editor is gone; over a recording
// Brimle link.
#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"
#include "ui/croompubtalkdlg.h"
#include "ui/cshowpubtalk.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "pbwire.h"
#include "platform/desktop/recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "udtroompeer.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
const QString kOld = QStringLiteral("旧公告");

// Answers each prompt with 1 at once, so no box blocks the test; dialogs and menus stay with the
// base class.
class Prompts : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

/** A room window over a recording Brimle link and the editor beside it. */
struct Room
{
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    ZqRoomBaseInfo info;
    Prompts prompts;
    // Set through the address given to the link factory when the handler is built. It is borrowed,
    // never deleted here.
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    std::unique_ptr<MainWindow> window;
    // Declared last because it uses the window and the handler: members are destroyed in reverse
    // order, so both outlive it.
    std::unique_ptr<CRoomPubTalkDlg> dialog;

    Room()
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        // Has to be set before the dialog is built, since the editor opens with this text.
        info.SetNoticeText(kOld);
        info.MakeIniPath();
        QDir().mkpath(info.GetUserFilesPath());
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        window = std::make_unique<MainWindow>(info, prompts);
        dialog = std::make_unique<CRoomPubTalkDlg>(info, nullptr, window.get(),
                                                   QList<CModuleRouter *>{brimle.get()}, 5);
        // The tests check isVisible() on the dialog and its labels, which is true only once the
        // dialog is shown.
        dialog->show();
    }
    ~Room()
    {
        // Dialog and window go while the platform and the documents folder are still installed;
        // the handler follows as a member.
        dialog.reset();
        window.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    // Only notice requests are returned, so their number is not disturbed by anything else sent
    // over the link.
    QList<RoomMessageView> Sent() const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == 59)
                out << m;
        return out;
    }
    void Send(const QString &text)
    {
        dialog->Editor()->setPlainText(text);
        QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
    }
    void Answer(const QByteArray &body)
    {
        // Needs at least one notice already sent, as last() must not be called on an empty list.
        // The answer carries that request's sequence number, by which the two are matched.
        const quint32 seq = Sent().last().SeqId();
        link->Deliver(seq, RoomAnswer(4155, seq, body));
    }
};

} // namespace

class TestCRoomPubTalkDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    // Runs before each test and each data row, so a log line found later comes from the current
    // one.
    void init() { CapturedLog::Clear(); }

    void opensWithTheCurrentNotice()
    {
        Room room;
        QCOMPARE(room.dialog->Editor()->toPlainText(), kOld);
        QCOMPARE(room.dialog->windowTitle(), QStringLiteral("群公告"));
        QCOMPARE(room.dialog->size(), QSize(450, 272));
        QVERIFY(room.dialog->HintLabel()->isVisible());
        QVERIFY(!room.dialog->ErrorLabel()->isVisible());
        QVERIFY(room.Sent().isEmpty());
    }

    void whatIsSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("pubnote");
        // The limit counts characters, not bytes: this one takes three bytes in UTF-8, so 70 of
        // them are 210 bytes and still pass.
        QTest::newRow("70 characters") << QString(70, QChar(0x516c)) << true << QString(70, QChar(0x516c));
        QTest::newRow("71 characters") << QString(71, QChar(0x516c)) << false << "";
        // The length is taken before trimming: 72 characters are refused although 70 would remain
        // without the outer blanks.
        QTest::newRow("70 plus outer blanks") << " " + QString(70, QLatin1Char('a')) + " " << false << "";
        // Not empty, so it is sent, but the blanks are stripped on the way and the notice arrives
        // as an empty text.
        QTest::newRow("blanks only") << "     " << true << "";
        // On the wire each run of blanks and line breaks becomes one blank, and those at the ends
        // are dropped.
        QTest::newRow("line breaks") << "a\nb  c\n" << true << "a b c";
        QTest::newRow("empty") << "" << false << "";
    }
    void whatIsSent()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        QFETCH(QString, pubnote);
        Room room;
        room.Send(text);
        QCOMPARE(room.Sent().size(), sent ? 1 : 0);
        // Empty text is a third case: nothing is sent, but no error appears either and the hint
        // stays.
        const bool refused = !sent && !text.isEmpty();
        QCOMPARE(room.dialog->ErrorLabel()->isVisible(), refused);
        QCOMPARE(room.dialog->HintLabel()->isVisible(), !refused);
        if (refused)
            QCOMPARE(room.dialog->ErrorLabel()->text(), QStringLiteral("您输入的内容过长！"));
        if (sent) {
            const PbReader body(room.Sent().first().Body());
            QCOMPARE(body.number(1), quint64(kRoom));
            QCOMPARE(body.text(2), kOwn.toUtf8());
            // An absent field and an empty text could read the same, so presence is checked on its
            // own; the blanks-only row depends on it.
            QVERIFY(body.has(3));
            QCOMPARE(QString::fromUtf8(body.text(3)), pubnote);
            // Sending does not close the editor; it waits for the server's answer.
            QVERIFY(room.dialog->isVisible());
        }
    }

    void typingBringsTheHintBack()
    {
        Room room;
        room.Send(QString(71, QLatin1Char('x')));
        QVERIFY(room.dialog->ErrorLabel()->isVisible());
        // The text is now 72 characters, still too long, yet the error goes: an edit clears it,
        // and the length is judged again only on sending.
        room.dialog->Editor()->insertPlainText(QStringLiteral("y"));
        QVERIFY(!room.dialog->ErrorLabel()->isVisible());
        QVERIFY(room.dialog->HintLabel()->isVisible());
    }

    void theServersYesMakesItTheRoomsNotice()
    {
        Room room;
        room.Send(QStringLiteral("第一行\n第二行"));
        // Result 0 is the server's consent; only then does the editor close and the notice change.
        room.Answer(UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(!room.dialog->isVisible(), 5000);
        QCOMPARE(room.dialog->result(), int(QDialog::Accepted));
        // The local notice keeps the editor's text, line breaks as blanks and nothing simplified.
        QCOMPARE(room.info.GetNoticeText(), QStringLiteral("第一行 第二行"));
        QCOMPARE(room.window->PubTalkList().last(), QStringLiteral("第一行 第二行"));
        QCOMPARE(room.window->PubTalk().GetPubTalkText(), QStringLiteral("第一行 第二行"));
        QCOMPARE(QString::fromUtf8(PbReader(room.Sent().first().Body()).text(3)),
                 QStringLiteral("第一行 第二行"));
    }

    void aRefusalOrABrokenAnswerChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("logged");
        QTest::newRow("refused") << UdtRoomPeer::CommonAnswer(3, kRoom, kOwn.toUtf8())
                                 << "BrimmlePubTalk Msg failed result is 3";
        // A single byte, a field tag with its value cut off, so the message cannot be parsed. The
        // length is given explicitly to the QByteArray.
        QTest::newRow("broken") << QByteArray("\x08", 1) << "BrimmlePubTalk Msg failed : 4155";
    }
    void aRefusalOrABrokenAnswerChangesNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, logged);
        Room room;
        // Taken before sending, so the later comparison shows that the strip did not move,
        // whatever it held.
        const QString strip = room.window->PubTalk().GetPubTalkText();
        room.Send(QStringLiteral("新公告"));
        room.Answer(answer);
        // The log line is the sign that the answer has been handled. Without this wait the checks
        // below would pass simply because nothing had happened yet.
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(logged), 5000);
        QVERIFY(room.dialog->isVisible());
        QCOMPARE(room.dialog->Editor()->toPlainText(), QStringLiteral("新公告"));
        QCOMPARE(room.info.GetNoticeText(), kOld);
        QCOMPARE(room.window->PubTalk().GetPubTalkText(), strip);
    }

    void anAnswerAfterClosingReachesNoEditor()
    {
        Room room;
        const QString strip = room.window->PubTalk().GetPubTalkText();
        room.Send(QStringLiteral("新公告"));
        QTest::mouseClick(room.dialog->findChild<QPushButton *>(QStringLiteral("btnExit")), Qt::LeftButton);
        QVERIFY(!room.dialog->isVisible());
        // Closing only hides the dialog. Destroying it is what must free its slot in the handler,
        // so that the late answer finds no receiver.
        room.dialog.reset();
        QVERIFY(!room.brimle->SlotOwner(18));
        room.Answer(UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        // There is no event to wait for when nothing should happen, so the event loop gets a fixed
        // time in which a wrong delivery would show.
        QTest::qWait(50);
        QCOMPARE(room.info.GetNoticeText(), kOld);
        QCOMPARE(room.window->PubTalk().GetPubTalkText(), strip);
    }

    void anUnknownIdIsLogged()
    {
        Room room;
        room.Send(QStringLiteral("x"));
        const quint32 seq = room.Sent().last().SeqId();
        // The sequence number fits the request but the message id does not, so the answer reaches
        // the editor's handling and is turned down there by its id.
        room.link->Deliver(seq, RoomAnswer(4180, seq, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8())));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("MsgId Error, MsgId= 4180")),
                                 5000);
        // Even with a result of 0 inside, an answer with the wrong id does not count as consent.
        QVERIFY(room.dialog->isVisible());
    }
};

QTEST_MAIN(TestCRoomPubTalkDlg)
#include "tst_croompubtalkdlg.moc"
