// The room chat window's messages: request 98 field by field, its pictures
// and faces, the pause between sends, the pushes 122 it shows (bounded,
// cleaned, marker-resolved), the head line, the recent-session row, the send
// key and the font keys.

#include "rooms/roomchatdialog.h"

#include "WidgetKit/chatfolders.h"
#include "WidgetKit/textgif.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mainwindowfixture.h"
#include "roombodies.h"
#include "testclock.h"
#include "window/dialogwatch.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoom = 3001;
const char *const kOwn = "10001";
// In text that travels, this marker takes the place of the local image folder and the next one
// that of the face folder. The file name follows after a slash, so each side can put in its own
// path.
const char *const kPictureMarker = "$4EBDDF78ACAD4BCBBB8D5946E54EC142A28349A78D78424190F51C38349B820C@";
const char *const kFaceMarker = "$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@";
constexpr quint32 kServerTime = 1797904800; // 2026-12-15 07:20:00 UTC

// Builds the body of a push: 4 + 4 + 12 + 20 + 4 = 44 bytes of head, then the text. A negative
// statedLength writes the true size; any other value is written as given, which lets a test
// announce more than it sends.
QByteArray Push(const QString &sender, const QByteArray &text, qint64 statedLength = -1)
{
    return LeWriter()
        .i32(kRoom)
        .i32(0)
        .text(sender, 12)
        .text(QStringLiteral("2026-12-15 07:00:00"), 20)
        .u32(quint32(statedLength < 0 ? text.size() : statedLength))
        .bytes(text)
        .data();
}

// Records the choosers, questions and menus instead of showing them.
class Window : public RoomChatDialog
{
public:
    using RoomChatDialog::RoomChatDialog;
    // Returned in place of the file the user would choose.
    QString picked;
    // Invalid until a test sets it, and an invalid colour is how a cancelled choice looks to the
    // window.
    QColor colour;
    QStringList menu;
    QList<QPoint> moves;
    QString ChoosePictureFile() override { return picked; }
    QColor ChooseFontColour(const QColor &) override { return colour; }
    // Keeps the text of each entry and adds a tick when the action has an icon, so one comparison
    // covers both wording and selection. The list is cleared first and describes only the last
    // menu.
    void RunMenu(const QList<QAction *> &actions, const QPoint &) override
    {
        menu.clear();
        for (QAction *a : actions)
            menu << a->text() + (a->icon().isNull() ? QString() : QStringLiteral("✓"));
    }
    // Notes the position without moving the window, so pos() stays the start point throughout a
    // shake.
    void ShakeMoveTo(const QPoint &pos) override { moves << pos; }
};

// The window's own picture chooser, the one the button runs.
class ChooserWindow : public RoomChatDialog
{
public:
    using RoomChatDialog::RoomChatDialog;
    // The qualified call goes to the base class, which runs the real chooser that Window replaces.
    QString Choose() { return RoomChatDialog::ChoosePictureFile(); }
};

} // namespace

// Each test opens a Window on a room whose server time hangs on the test clock. It then sends
// through the input and reads the requests recorded by the fixture, or hands over a push and reads
// the chat view.
class TestRoomMessages : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;
    // Time for the room's clock moves only when a test advances it, which makes the stamped
    // seconds exact.
    std::unique_ptr<TestClock> m_clock;
    QString m_images;
    QString m_temp;

    // Mode 3 opens a room that hides its pushes, and server time 0 one whose time is not known
    // yet.
    std::unique_ptr<Window> Open(int recvMode = 0, quint32 serverTime = kServerTime)
    {
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        room.nRecvMode = recvMode;
        room.nSeverTime = serverTime;
        // Ties the server time to the present tick. The window adds the ticks that pass from here,
        // so advancing the clock by 3500 ms stamps three seconds more.
        room.nSeverTimeTick = m_clock->Now();
        MainWindowFixture::AddRooms(*m_main, {room});
        auto w = std::make_unique<Window>(room, m_main.get());
        RoomChatDialog::Timing timing;
        // Short pauses keep the tests quick, but the send pause is real time: a second send needs
        // a wait for CanSend, not an advance of the test clock.
        timing.sendPauseMs = 50;
        timing.promptMs = 50;
        timing.shakeStepMs[0] = timing.shakeStepMs[1] = 1;
        w->SetTiming(timing);
        // Two members are known, the own account with a card and 20001. Id 30003 is left out so
        // that a push can come from a sender without an entry.
        w->SaveRoomUsers(RoomBodies::UserList(
            0, 2,
            {RoomBodies::Member(QString::fromLatin1(kOwn), 2, 0, QStringLiteral("我的名片")),
             RoomBodies::Member(QStringLiteral("20001"), 0, 0, QStringLiteral("张三"))}));
        return w;
    }

    /** @brief What went to the file link (its records carry no head). */
    QList<QByteArray> Uploads() const
    {
        QList<QByteArray> out;
        // Link 4 is the file link. Other traffic in the same list is skipped, so the result counts
        // uploads alone.
        for (const MainWindowFixture::Sent &sent : m_fx.sent)
            if (sent.link == 4)
                out << sent.whole;
        return out;
    }

    QByteArray Sent98Text() const
    {
        // The text of request 98 begins after 4 + 4 + 12 + 20 + 4 = 44 bytes. Without a request
        // the result is empty, so a check for contained text fails and does not crash.
        const QList<QByteArray> bodies = m_fx.BodiesOf(98);
        return bodies.isEmpty() ? QByteArray() : bodies.last().mid(44);
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_fx.OpenDatabase();
        // The clock is in place before the main window is made, and cleanup removes it only after
        // that window is gone.
        m_clock = std::make_unique<TestClock>(50000);
        m_main = m_fx.MakeWindow();
        m_images = m_fx.UserPath(QStringLiteral("Images"));
        m_temp = m_fx.UserPath(QStringLiteral("Temp"));
        // Both folders must exist, because pictures are written into them.
        QDir().mkpath(m_images);
        QDir().mkpath(m_temp);
        m_fx.Config().SetClientImagePath(m_images);
        m_fx.Config().SetClientTempPath(m_temp);
        // Saving is on, since several tests read the sent row back from RoomHistory.
        m_fx.Config().SetIsSaveChatToNative(true);
        // Pattern 0 is sending with Enter, the entry ticked first in the send key test.
        m_fx.Config().SetSendMsgPattern(0);
    }

    void cleanup()
    {
        m_main.reset();
        m_clock.reset();
        m_fx.TearDown();
    }

    void headLine()
    {
        // The size is filled first, then colour and text together in one pass, so a percent sign
        // within the text would not be taken for a placeholder.
        const QString span =
            QStringLiteral("<span style=\" font-family:'微软雅黑';font-size:%1pt; color:%2;\">%3</span>");
        const QString expected =
            QStringLiteral(
                "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><body style=\" "
                "font-family:'宋体'; font-size:10pt; font-weight:400; font-style:normal;\">\n<p style=\" "
                "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                "-qt-block-indent:0; text-indent:0px;\">") +
            span.arg(11).arg(QStringLiteral("#0dafef"), QStringLiteral("张三&nbsp;&nbsp;")) +
            span.arg(10).arg(QStringLiteral("#c5c5c5"),
                             QStringLiteral("(&nbsp;2026-12-14&nbsp;&nbsp; 10:00:00&nbsp;)")) +
            QStringLiteral("</p></body></html>");
        // The whole string is compared, spaces and line breaks included, so any change to the
        // markup of the head line shows here.
        QCOMPARE(RoomChatDialog::setChatHeadText(QStringLiteral("张三"),
                                                 QStringLiteral("2026-12-14 10:00:00"),
                                                 QStringLiteral("#0dafef")),
                 expected);
    }

    void emptyInputPrompts()
    {
        auto w = Open();
        w->show();
        // With nothing typed the window shows a prompt and sends no request. The prompt goes away
        // by its own timer of 50 ms; the 5000 below is only the longest wait allowed.
        w->OnSendMessage();
        QVERIFY(w->PromptLabel()->isVisible());
        QCOMPARE(w->PromptLabel()->text(), QStringLiteral("输入内容不能为空！"));
        QTRY_VERIFY_WITH_TIMEOUT(!w->PromptLabel()->isVisible(), 5000);
        QVERIFY(m_fx.BodiesOf(98).isEmpty());
    }

    void offlineKeepsText()
    {
        auto w = Open();
        // Set after opening, so the window itself is built online and only the sending meets the
        // offline state.
        m_fx.User().SetStatus(MainWindow::StateOffline);
        w->Input()->setPlainText(QStringLiteral("还在吗"));
        w->OnSendMessage();
        QVERIFY(w->ChatView()->toPlainText().contains(QStringLiteral("您当前是离线状态！")));
        // The text stays in the input, so the user can send it once online again.
        QCOMPARE(w->Input()->toPlainText(), QStringLiteral("还在吗"));
        QVERIFY(m_fx.BodiesOf(98).isEmpty());
    }

    void requestFieldByField()
    {
        auto w = Open();
        // Three and a half seconds pass, and only whole ones count: the expected stamp is the
        // server time plus 3.
        m_clock->Advance(3500);
        w->Input()->setPlainText(QStringLiteral("大家好，今晚开奖见！"));
        w->OnSendMessage();
        const QList<QByteArray> bodies = m_fx.BodiesOf(98);
        QCOMPARE(bodies.size(), 1);
        const QByteArray body = bodies.first();
        // Both sides format in the local time zone, so the comparison holds wherever the test
        // runs.
        const QString time =
            QDateTime::fromSecsSinceEpoch(kServerTime + 3).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The editor produces the markup, so the text is taken from the request itself and checked
        // for its beginning, its end tag and the typed words. The rest of the body is then rebuilt
        // around it and compared in full.
        const QByteArray text = body.mid(44);
        QVERIFY(text.startsWith("<body"));
        QVERIFY(!text.contains("</html>"));
        QVERIFY(text.contains(QStringLiteral("大家好，今晚开奖见！").toUtf8()));
        const QByteArray expected = LeWriter()
                                        .u32(0)
                                        .u32(kRoom)
                                        .text(QString::fromLatin1(kOwn), 12)
                                        .text(time, 20)
                                        .u32(quint32(text.size()))
                                        .bytes(text)
                                        .data();
        QCOMPARE(body, expected);
        QVERIFY(w->Input()->toPlainText().isEmpty());
        // The own row in RoomHistory and the recent session.
        const QList<QStringList> rows =
            m_fx.DbRows(QStringLiteral("SELECT srczqid, destzqid, time, content FROM RoomHistory"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().mid(0, 3),
                 (QStringList{QString::fromLatin1(kOwn), QStringLiteral("3001"), time}));
        // The stored content equals the sent text here because the message has no picture. With
        // one, the row keeps the local path and the request carries the marker.
        QCOMPARE(rows.first().at(3).toUtf8(), text);
        const QList<QStringList> sessions = m_main->GetNearestSessionList();
        QVERIFY(!sessions.isEmpty());
        const QStringList row = sessions.first();
        QCOMPARE(row.size(), 8);
        QCOMPARE(row.at(0), QStringLiteral("0"));
        QCOMPARE(row.at(1), QStringLiteral("3001"));
        // The own card name stands as the sender, not the account number.
        QCOMPARE(row.at(3), QStringLiteral("我的名片"));
        QCOMPARE(row.at(4), time);
        QCOMPARE(row.at(7), QStringLiteral("0"));
    }

    // A room whose server time is not known yet (its connect answer carried none) stamps the
    // local time, never 1970.
    void unknownServerTimeTakesTheLocalClock()
    {
        auto w = Open(0, 0);
        // The time before and after the send brackets the stamp, with one second of slack each way
        // because the stamp has no fractions.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        w->Input()->setPlainText(QStringLiteral("几点了"));
        w->OnSendMessage();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QList<QByteArray> bodies = m_fx.BodiesOf(98);
        QCOMPARE(bodies.size(), 1);
        // The time field is 20 bytes for 19 characters. Going through constData stops at the
        // closing zero, which would otherwise end up in the string and break the parsing.
        const QString time = QString::fromUtf8(bodies.first().mid(20, 20).constData());
        const qint64 stamped =
            QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss")).toSecsSinceEpoch();
        QVERIFY2(stamped >= before - 1 && stamped <= after + 1, qPrintable(time));
        // The connect answer arriving while the window is open sets the room's clock for it.
        QTRY_VERIFY_WITH_TIMEOUT(w->CanSend(), 5000);
        // These two seconds pass before the server time is known and must not count. Only the five
        // after SetRoomConnected do, so the expected stamp is plus 5 and not plus 7.
        m_clock->Advance(2000);
        m_main->SetRoomConnected(int(kServerTime), kRoom);
        m_clock->Advance(5000);
        w->Input()->setPlainText(QStringLiteral("现在呢"));
        w->OnSendMessage();
        QCOMPARE(m_fx.BodiesOf(98).size(), 2);
        QCOMPARE(
            QString::fromUtf8(m_fx.BodiesOf(98).last().mid(20, 20).constData()),
            QDateTime::fromSecsSinceEpoch(kServerTime + 5).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }

    // Pasting into the input (through the clipboard, as Ctrl+V does): text and HTML arrive, a
    // picture arrives as a copy in the image folder, addresses alone change nothing.
    void pasteReachesTheInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "text" << QStringLiteral("大家好，今晚开奖见！");
        QTest::newRow("html") << "html" << QStringLiteral("加粗");
        // A copied file address leaves the input empty: neither its path nor the file's content is
        // inserted.
        QTest::newRow("urls") << "urls" << QString();
        QTest::newRow("image") << "image" << QString();
    }
    void pasteReachesTheInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        auto w = Open();
        auto *mime = new QMimeData;
        if (kind == QLatin1String("text"))
            mime->setText(shown);
        else if (kind == QLatin1String("html"))
            mime->setHtml(QStringLiteral("<b>加粗</b>"));
        else if (kind == QLatin1String("urls"))
            mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))});
        else
            mime->setImageData(QImage(8, 6, QImage::Format_RGB32));
        // The clipboard takes ownership of the data, so nothing is deleted here.
        QApplication::clipboard()->setMimeData(mime);
        w->Input()->paste();
        // A picture appears in plain text as one object replacement character. With that removed,
        // the image row compares as empty like the address row.
        QCOMPARE(w->Input()->toPlainText().remove(QChar::ObjectReplacementCharacter), shown);
        const QString html = w->Input()->toHtml();
        QCOMPARE(html.contains(QLatin1String("<img")), kind == QLatin1String("image"));
        if (kind == QLatin1String("image"))
            QVERIFY2(html.contains(m_images + QLatin1Char('/')), qPrintable(html));
        if (kind == QLatin1String("text")) {
            // A face picked afterwards goes beside the text; both are sent.
            const QString face = ChatFolders::DefaultFaceFolder() + QStringLiteral("/1.gif");
            // The face is added after the paste, and both must be in the one request sent next.
            w->AddFaceToteSelfContent(face, QStringLiteral("<img src=\"%1\" />").arg(face));
            w->OnSendMessage();
            QVERIFY(Sent98Text().contains(shown.toUtf8()));
            QVERIFY(Sent98Text().contains(QByteArray(kFaceMarker) + "/1.gif"));
        }
    }

    void longText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sentChars");
        QTest::newRow("6000 ASCII characters") << QString(6000, QLatin1Char('a')) << 5120;
        // These 2000 characters take 6000 bytes in UTF-8 and still go out whole, so the limit of
        // 5120 counts characters and not bytes.
        QTest::newRow("2000 Chinese characters") << QString(2000, QChar(0x5F69)) << 2000;
    }

    void longText()
    {
        QFETCH(QString, typed);
        QFETCH(int, sentChars);
        auto w = Open();
        w->Input()->setPlainText(typed);
        w->OnSendMessage();
        // Reading the sent markup back into a document leaves only the visible characters, so tags
        // do not enter the count.
        QTextDocument sent;
        sent.setHtml(QString::fromUtf8(Sent98Text()));
        QCOMPARE(sent.toPlainText().trimmed().size(), sentChars);
    }

    void secondSendWaits()
    {
        auto w = Open();
        w->Input()->setPlainText(QStringLiteral("一"));
        w->OnSendMessage();
        w->Input()->setPlainText(QStringLiteral("二"));
        // This comes within the pause after the first send. Nothing goes out and the text stays in
        // the input, ready for the attempt that follows once CanSend is true.
        w->OnSendMessage();
        QCOMPARE(m_fx.BodiesOf(98).size(), 1);
        QCOMPARE(w->Input()->toPlainText(), QStringLiteral("二"));
        QTRY_VERIFY_WITH_TIMEOUT(w->CanSend(), 5000);
        w->OnSendMessage();
        QCOMPARE(m_fx.BodiesOf(98).size(), 2);
        QVERIFY(Sent98Text().contains(QStringLiteral("二").toUtf8()));
    }

    void pictureUploadsUnderItsUuid()
    {
        auto w = Open();
        QTemporaryDir source;
        // At 300 by 200 the picture is wider than the small copy may be, so the scaled and the
        // unscaled file can be told apart by width.
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        w->picked = source.filePath(QStringLiteral("a.png"));
        QVERIFY(image.save(w->picked));
        w->onbtnIamgeClicked();
        // The picture may reach the input only after the call has returned, hence the wait for its
        // folder name in the markup.
        QTRY_VERIFY_WITH_TIMEOUT(w->Input()->toHtml().contains(m_images), 5000);
        w->OnSendMessage();
        const QString text = QString::fromUtf8(Sent98Text());
        // The marker contains characters with a meaning in patterns and is escaped. What follows
        // has to be a 36-character name of hex digits and dashes, so the name "a.png" would not
        // match.
        const QRegularExpression marked(QRegularExpression::escape(QString::fromLatin1(kPictureMarker)) +
                                        QStringLiteral("/([0-9a-f-]{36}\\.png)"));
        const QRegularExpressionMatch match = marked.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const QString name = match.captured(1);
        QVERIFY(!text.contains(m_images));
        // The thumbnail of the temp folder goes to the file link under the new name.
        const QList<QByteArray> uploads = Uploads();
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().contains(QByteArray("3001")));
        // The upload names the file in the temp folder under the same new name that the message
        // carries, so the receiver can match the two.
        QVERIFY(uploads.first().contains(QStringLiteral("%1/%2").arg(m_temp, name).toUtf8()));
        // The input shows the small copy; the temp folder holds the picture that travels.
        QVERIFY(QImage(m_images + QLatin1Char('/') + name).width() <= 128);
        QCOMPARE(QImage(m_temp + QLatin1Char('/') + name).width(), 300);
        // The own row keeps the local path.
        const QStringList stored = m_fx.DbColumn(QStringLiteral("SELECT content FROM RoomHistory"));
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first().contains(m_images + QLatin1Char('/') + name));
        // Local history must show the picture from this machine's folder, so the marker may not
        // get into the stored row.
        QVERIFY(!stored.first().contains(QLatin1String(kPictureMarker)));
        QCOMPARE(m_main->GetNearestSessionList().first().at(5), QStringLiteral("<p>[图片]</p>"));
    }

    void faceGoesAsMarker()
    {
        auto w = Open();
        const QString face = ChatFolders::DefaultFaceFolder() + QStringLiteral("/1.gif");
        QString html = QStringLiteral("<body><img src=\"%1\" /></body>").arg(face);
        // Rewrites the markup in place: the local face folder is replaced by its marker and the
        // file name is kept.
        QVERIFY(w->MakeImageHtml(0, html));
        QVERIFY(html.contains(QLatin1String(kFaceMarker) + QStringLiteral("/1.gif")));
        QVERIFY(!html.contains(ChatFolders::DefaultFaceFolder()));
        w->AddFaceToteSelfContent(face, QStringLiteral("<img src=\"%1\" />").arg(face));
        w->OnSendMessage();
        QVERIFY(Sent98Text().contains(QByteArray(kFaceMarker) + "/1.gif"));
        // Faces are named by marker only and are never uploaded.
        QVERIFY(Uploads().isEmpty());
    }

    void pastedMarkupUploadsNothing_data()
    {
        QTest::addColumn<QString>("src");
        QTest::newRow("system file") << QStringLiteral("/etc/passwd");
        // The data function runs before init, when the temp folder of this run is not set yet. The
        // placeholder is filled in by the test itself. The path begins in the temp folder and then
        // leaves it, so comparing its beginning alone would let it pass.
        QTest::newRow("climbing out of temp") << QStringLiteral("%TEMP%/../DBChat.db");
    }

    void pastedMarkupUploadsNothing()
    {
        QFETCH(QString, src);
        src.replace(QStringLiteral("%TEMP%"), m_temp);
        auto w = Open();
        // The title is the one that real pictures carry, so the markup looks like a picture of the
        // window and only its path differs.
        QString html = QStringLiteral("<body><img src=\"%1\" title=\"双击可查看原图片\"/></body>").arg(src);
        const CapturedLog::Scope log;
        // The call still succeeds. The message can go out, but the path is gone from it and no
        // file is uploaded.
        QVERIFY(w->MakeImageHtml(0, html));
        QVERIFY(Uploads().isEmpty());
        QVERIFY(!html.contains(src));
    }

    void pushes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");
        // 43 bytes is one short of the 44-byte head, so the push is dropped with a log line and
        // nothing is shown.
        QTest::newRow("short body") << Push(QStringLiteral("20001"), "x").left(43) << QString()
                                    << QStringLiteral("shorter than 44");
        // The length says 100000 while ten bytes follow. The text that is present is shown and the
        // difference is logged.
        QTest::newRow("lying length") << Push(QStringLiteral("20001"), "<p>abc</p>", 100000)
                                      << QStringLiteral("abc") << QStringLiteral("length 100000 but");
        // Twelve digits fill the sender field completely and leave no room for a closing zero, so
        // reading has to stop at the field's width.
        QTest::newRow("sender fills its field") << Push(QStringLiteral("123456789012"), "<p>full</p>")
                                                << QStringLiteral("123456789012") << QString();
        QTest::newRow("card of a member")
            << Push(QStringLiteral("20001"), "<p>hi</p>") << QStringLiteral("张三") << QString();
        // Without a member entry the sender's number is shown in place of a card name.
        QTest::newRow("sender missing from the map")
            << Push(QStringLiteral("30003"), "<p>hi</p>") << QStringLiteral("30003") << QString();
        // The sender has to appear as the literal characters, which requires escaping before it is
        // put into the markup of the head line.
        QTest::newRow("sender with markup")
            << Push(QStringLiteral("<b>x</b>"), "<p>hi</p>") << QStringLiteral("<b>x</b>") << QString();
    }

    void pushes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        auto w = Open();
        const CapturedLog::Scope log;
        w->HandleRoomChatMsg(body);
        if (shown.isEmpty())
            QVERIFY(w->ChatView()->toPlainText().trimmed().isEmpty());
        else
            QVERIFY2(w->ChatView()->toPlainText().contains(shown), qPrintable(w->ChatView()->toPlainText()));
        if (!logged.isEmpty())
            QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
    }

    void hiddenPushes()
    {
        // Receive mode 3 keeps the message out of the chat view.
        auto shielded = Open(3);
        shielded->HandleRoomChatMsg(Push(QStringLiteral("20001"), "<p>hi</p>"));
        QVERIFY(!shielded->ChatView()->toPlainText().contains(QStringLiteral("hi")));
    }

    void markersResolveLocally()
    {
        auto w = Open();
        // One picture and one face in a single message, so each marker must be resolved to its own
        // folder.
        const QByteArray text = QByteArray("<p><img src=\"") + kPictureMarker +
                                "/b.png\" title=\"双击可查看原图片\"/><img src=\"" + kFaceMarker +
                                "/2.gif\" /></p>";
        w->HandleRoomChatMsg(Push(QStringLiteral("20001"), text));
        const QString html = w->ChatView()->toHtml();
        QVERIFY2(html.contains(m_images + QStringLiteral("/b.png")), qPrintable(html));
        QVERIFY(html.contains(ChatFolders::DefaultFaceFolder() + QStringLiteral("/2.gif")));
        QVERIFY(!html.contains(QLatin1String(kPictureMarker)));
        const QStringList row = m_main->GetNearestSessionList().first();
        QCOMPARE(row.at(3), QStringLiteral("张三"));
        // In the session row the message is reduced to a short text in place of the picture.
        QCOMPARE(row.at(5), QStringLiteral("<p>[图片]</p>"));
    }

    void foreignPictureRefused()
    {
        auto w = Open();
        // The same path comes once as a picture source and once as a link target. Neither may
        // remain in the view's markup, so both attributes have to be filtered.
        w->HandleRoomChatMsg(Push(QStringLiteral("20001"),
                                  "<p><img src=\"/etc/passwd\" title=\"双击可查看原图片\"/>"
                                  "<a href=\"file:///etc/passwd\">open</a></p>"));
        const QString html = w->ChatView()->toHtml();
        QVERIFY(!html.contains(QStringLiteral("/etc/passwd")));
    }

    void sendKeyMenu()
    {
        // The configuration file is written first, so the change made by the menu meets a complete
        // file.
        QVERIFY(m_fx.Config().WriteConfig());
        auto w = Open();
        w->SetMsgSendPattern();
        QCOMPARE(w->menu, (QStringList{QStringLiteral("按Enter键发送消息✓"),
                                       QStringLiteral("按Ctrl+Enter键发送消息")}));
        w->SendMsgByCtrlEnter();
        QCOMPARE(m_fx.Config().GetSendMsgPattern(), 1);
        // Opened after the change and read from the file, which shows that the choice was saved
        // and not just kept in memory.
        QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
        ini.setIniCodec(QTextCodec::codecForName("UTF-8"));
        QCOMPARE(ini.value(QStringLiteral("LOGINUSER/iSendMsgPattern")).toInt(), 1);
        w->SetMsgSendPattern();
        QCOMPARE(w->menu, (QStringList{QStringLiteral("按Enter键发送消息"),
                                       QStringLiteral("按Ctrl+Enter键发送消息✓")}));
    }

    void fontWritesOnlyItsKey()
    {
        QVERIFY(m_fx.Config().WriteConfig());
        auto w = Open();
        {
            // Another program changed a key meanwhile: it must stay.
            QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
            // The inner block ends the QSettings object, whose destructor writes to disk. The
            // value 17 is therefore in the file, but not in the loaded configuration, when the
            // font buttons save.
            ini.setValue(QStringLiteral("LOGINUSER/FontSize"), 17);
        }
        // Read before the click, because the button toggles whatever the setting was.
        const bool bold = m_fx.Config().GetFontBold();
        w->onbtnBoldFontClicked();
        w->colour = QColor(QStringLiteral("#123456"));
        w->onbtnFontColorClicked();
        QSettings ini(m_fx.Config().GetIniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("LOGINUSER/FontBold")).toBool(), !bold);
        QCOMPARE(ini.value(QStringLiteral("LOGINUSER/FontColor")).toString(), QStringLiteral("#123456"));
        // Had the buttons written the whole configuration, the size held in memory would have
        // replaced the 17.
        QCOMPARE(ini.value(QStringLiteral("LOGINUSER/FontSize")).toInt(), 17);
        // An invalid colour stands for a cancelled dialog, and the earlier #123456 must remain.
        w->colour = QColor();
        w->onbtnFontColorClicked();
        QCOMPARE(m_fx.Config().GetFontColor(), QStringLiteral("#123456"));
    }

    void historyHidesMembers()
    {
        auto w = Open();
        w->show();
        QVERIFY(w->MemberColumn()->isVisible());
        // The same button switches both ways: opening the history hides the member column and
        // closing it brings the column back.
        w->onbtnChatHistoryClicked();
        QVERIFY(!w->MemberColumn()->isVisible());
        w->onbtnChatHistoryClicked();
        QVERIFY(w->MemberColumn()->isVisible());
    }

    void shakeReturnsHome()
    {
        auto w = Open();
        const QPoint start = w->pos();
        w->ShakeDialog();
        // The shake takes 30 steps. The first is five pixels to the right and the last is the
        // starting point, so the window does not drift.
        QTRY_COMPARE_WITH_TIMEOUT(w->moves.size(), 30, 5000);
        QCOMPARE(w->moves.first(), start + QPoint(5, 0));
        QCOMPARE(w->moves.last(), start);
    }

    // The chooser opens in the pictures folder when there is one, else in the
    // home folder: never at a missing folder, whose name the dialog would
    // type into its name box, refusing the user's choice.
    void pictureChooserOpensInAFolderThatExists_data()
    {
        QTest::addColumn<bool>("picturesFolder");
        QTest::newRow("no pictures folder") << false;
        QTest::newRow("pictures folder") << true;
    }

    void pictureChooserOpensInAFolderThatExists()
    {
        QFETCH(bool, picturesFolder);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The folder is deleted in the next step, so this check has to come first. A failed
        // QVERIFY leaves the test before anything is removed.
        QVERIFY(pictures.startsWith(QDir::homePath()));
        QDir(pictures).removeRecursively();
        if (picturesFolder)
            QVERIFY(QDir().mkpath(pictures));
        // Open is not used here, as it builds a Window whose chooser is replaced. This test needs
        // the real one.
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        MainWindowFixture::AddRooms(*m_main, {room});
        ChooserWindow w(room, m_main.get());
        QString folder;
        // Starts with a text that cannot be right, so the final comparison with an empty string
        // also fails if the name box was never found.
        QString typed = QStringLiteral("(not shown)");
        // Set up before Choose, which does not return until the dialog is finished. The handler
        // reads the folder and the name box, then rejects the dialog, so Choose returns an empty
        // path.
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            folder = dialog->directory().absolutePath();
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                typed = name->text();
            dialog->reject();
        });
        QVERIFY(w.Choose().isEmpty());
        QCOMPARE(folder, QDir(picturesFolder ? pictures : QDir::homePath()).absolutePath());
        QCOMPARE(typed, QString());
        // Removed again, so the folder does not remain for whatever runs next.
        QDir(pictures).removeRecursively();
    }
};

QTEST_MAIN(TestRoomMessages)
#include "tst_roommessages.moc"
