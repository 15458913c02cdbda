// Broadcast tips: the compose dialog asks for the day's count, sends tips of
// at most 50 characters and closes on the server's confirmation, showing the
// own tip in the room window's pop-up; the pop-up's place on the work area;
// over a recording Brimle link.
#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"
#include "ui/cshowtipsairdlg.h"
#include "ui/ctipsairingdlg.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "pbwire.h"
#include "platform/desktop/recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "testscreens.h"
#include "udtroompeer.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
const QRect kWorkArea(100, 50, 1400, 800);

class Prompts : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

QByteArray CountAnswer(quint32 result, quint32 count)
{
    return PbWriter()
        .varint(1, result)
        .varint(2, kRoom)
        .bytes(3, kOwn.toUtf8())
        .varint(4, 0)
        .varint(5, count)
        .data();
}

/** A room window over a recording Brimle link and a compose dialog beside it. */
struct Room
{
    TestScreens screens{{TestScreens::Screen(QRect(0, 0, 1600, 900), kWorkArea)}};
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    ZqRoomBaseInfo info;
    Prompts prompts;
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CTipsAiringDlg> dialog;

    Room()
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.MakeIniPath();
        QDir().mkpath(info.GetUserFilesPath());
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        window = std::make_unique<MainWindow>(info, prompts);
        Open();
    }
    ~Room()
    {
        dialog.reset();
        window.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    void Open()
    {
        dialog = std::make_unique<CTipsAiringDlg>(info, nullptr, window.get(),
                                                  QList<CModuleRouter *>{brimle.get()}, 5);
        dialog->show();
    }
    QList<RoomMessageView> Sent(quint32 id) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == id)
                out << m;
        return out;
    }
    void Answer(quint32 request, quint32 id, const QByteArray &body)
    {
        const quint32 seq = Sent(request).last().SeqId();
        link->Deliver(seq, RoomAnswer(id, seq, body));
    }
    void Count(quint32 count)
    {
        Answer(73, 4169, CountAnswer(0, count));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->GetBll()->QueuedCount() == 0, 5000);
        QTest::qWait(20);
    }
    void Type(const QString &text)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(dialog->Box(), &in);
        dialog->Box()->setPlainText(text);
    }
};

} // namespace

class TestCTipsAiringDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void openingAsksForTheDaysCount()
    {
        Room room;
        QCOMPARE(room.Sent(73).size(), 1);
        const PbReader body(room.Sent(73).first().Body());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(body.text(2), kOwn.toUtf8());
        QVERIFY(body.has(3));
        QCOMPARE(body.number(3), quint64(0));
        QCOMPARE(room.dialog->CountLabel()->text(), QStringLiteral("今日还能发送0条"));
        QVERIFY(!room.dialog->SendButton()->isEnabled());
        QCOMPARE(room.dialog->windowTitle(), QStringLiteral("Tips广播"));
        QCOMPARE(room.dialog->size(), QSize(450, 272));
        QCOMPARE(room.dialog->Box()->toPlainText(), QStringLiteral("请输入广播内容（50个字以内）"));
    }

    void theCountDecidesTheButton_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none left") << 0u << 0u << "今日还能发送0条" << false;
        QTest::newRow("minus one") << 0u << 0xFFFFFFFFu << "今日还能发送0条" << false;
        QTest::newRow("three") << 0u << 3u << "今日还能发送3条" << true;
        QTest::newRow("refused") << 1u << 3u << "今日还能发送0条" << false;
    }
    void theCountDecidesTheButton()
    {
        QFETCH(quint32, result);
        QFETCH(quint32, count);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        Room room;
        room.Answer(73, 4169, CountAnswer(result, count));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("MsgId= 4169")), 5000);
        QCOMPARE(room.dialog->CountLabel()->text(), label);
        QCOMPARE(room.dialog->SendButton()->isEnabled(), enabled);
    }

    void whatIsSentAndWhatIsNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("50 characters") << QString(50, QChar(0x4e2d)) << true << false;
        QTest::newRow("51 characters") << QString(51, QChar(0x4e2d)) << false << true;
        QTest::newRow("blanks go unchanged") << "  " << true << false;
        QTest::newRow("the prompt") << "请输入广播内容（50个字以内）" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void whatIsSentAndWhatIsNot()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        QFETCH(bool, tooLong);
        Room room;
        room.Count(3);
        room.Type(text);
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        QCOMPARE(room.Sent(71).size(), sent ? 1 : 0);
        QCOMPARE(room.dialog->ErrorLabel()->isVisibleTo(room.dialog.get()), tooLong);
        if (sent) {
            const PbReader body(room.Sent(71).first().Body());
            QCOMPARE(body.number(1), quint64(kRoom));
            QCOMPARE(body.text(2), kOwn.toUtf8());
            QCOMPARE(QString::fromUtf8(body.text(3)), text);
            QVERIFY(room.dialog->Box()->toPlainText().isEmpty());
            QVERIFY(room.dialog->isVisible());
        }
        if (tooLong) {
            // The box's focus takes the hint away.
            room.Type(text);
            QVERIFY(!room.dialog->ErrorLabel()->isVisibleTo(room.dialog.get()));
        }
    }

    void theConfirmationShowsTheOwnTipAndCloses()
    {
        Room room;
        room.Count(2);
        room.Type(QStringLiteral("今晚八点开奖"));
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        room.Answer(71, 4167, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(!room.dialog->isVisible(), 5000);
        QCOMPARE(room.dialog->result(), int(QDialog::Accepted));
        QVERIFY(room.window->TipsAirDlg());
        QCOMPARE(room.window->TipsAirDlg()->TipsText(), QStringLiteral("今晚八点开奖"));
        QVERIFY(room.window->TipsAirDlg()->isVisible());
        // The hint words for a 4167 are never those of an unknown id.
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("MsgId Error")));
    }

    void aRefusalOrABrokenAnswerKeepsTheDialog()
    {
        Room room;
        room.Count(2);
        room.Type(QStringLiteral("x"));
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        room.Answer(71, 4167, UdtRoomPeer::CommonAnswer(5, kRoom, kOwn.toUtf8()));
        room.Answer(71, 4167, QByteArray("\x08", 1));
        room.Answer(73, 4169, QByteArray("\x12\x05", 2));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("TipsMsgNum respond failed")),
                                 5000);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("TipsMsg respond failed:")));
        QVERIFY(room.dialog->isVisible());
        QVERIFY(!room.window->TipsAirDlg());
        QCOMPARE(room.dialog->CountLabel()->text(), QStringLiteral("今日还能发送2条"));
    }

    void anUnknownIdIsLogged()
    {
        Room room;
        room.Answer(73, 4180, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("MsgId Error, MsgId= 4180")),
                                 5000);
    }

    void anAnswerAfterClosingReachesNoDialog()
    {
        Room room;
        room.Count(2);
        room.Type(QStringLiteral("x"));
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        room.dialog.reset();
        QVERIFY(!room.brimle->SlotOwner(16));
        room.Answer(71, 4167, UdtRoomPeer::CommonAnswer(0, kRoom, kOwn.toUtf8()));
        QTest::qWait(50);
        QVERIFY(!room.window->TipsAirDlg());
    }

    void thePromptComesBackOnAPressOutsideAnEmptyBox()
    {
        Room room;
        QTextEdit *box = room.dialog->Box();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        QVERIFY(box->toPlainText().isEmpty());
        QCOMPARE(box->styleSheet(), CTipsAiringDlg::InputStyle());
        QTest::mousePress(room.dialog.get(), Qt::LeftButton, {}, QPoint(5, 260));
        QCOMPARE(box->toPlainText(), QStringLiteral("请输入广播内容（50个字以内）"));
        QCOMPARE(box->styleSheet(), CTipsAiringDlg::PromptStyle());
        // Typed text stays.
        QApplication::sendEvent(box, &in);
        box->setPlainText(QStringLiteral("abc"));
        QTest::mousePress(room.dialog.get(), Qt::LeftButton, {}, QPoint(5, 260));
        QCOMPARE(box->toPlainText(), QStringLiteral("abc"));
    }

    void thePopUpRestsInTheCornerOfTheWorkArea()
    {
        TestScreens screens({TestScreens::Screen(QRect(0, 0, 1600, 900), kWorkArea)});
        CShowTipsAirDlg popup;
        const QPoint rest(kWorkArea.x() + kWorkArea.width() - 299, kWorkArea.y() + kWorkArea.height() - 182);
        QCOMPARE(popup.size(), QSize(284, 181));
        QCOMPARE(popup.pos(), QPoint(rest.x(), kWorkArea.y() + kWorkArea.height() - 1));
        QVERIFY(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        popup.SetTipsText(QStringLiteral("<b>x</b>"));
        popup.show();
        QCOMPARE(popup.Slide()->duration(), 500);
        QTRY_COMPARE_WITH_TIMEOUT(popup.pos(), rest, 5000);
        QCOMPARE(popup.TipsText(), QStringLiteral("<b>x</b>"));
        popup.SetTipsText(QStringLiteral("second"));
        QTest::qWait(30);
        QCOMPARE(popup.pos(), rest);
        QCOMPARE(popup.TipsText(), QStringLiteral("second"));
        popup.CloseForm();
        QVERIFY(!popup.isVisible());
        QCOMPARE(popup.Slide()->endValue().toPoint(), QPoint(rest.x(), kWorkArea.y() + kWorkArea.height()));
    }

    void theRoomWindowShowsAMembersTip()
    {
        Room room;
        room.window->ShowTipsAir(QStringLiteral("来自成员"));
        QVERIFY(room.window->TipsAirDlg()->isVisible());
        QCOMPARE(room.window->TipsAirDlg()->TipsText(), QStringLiteral("来自成员"));
    }
};

QTEST_MAIN(TestCTipsAiringDlg)
#include "tst_ctipsairingdlg.moc"
