// The chat window's text: message 22 as it leaves, the limits and refusals
// of sending, pictures and faces with their markers and the picture offer,
// pasted addresses and dropped files, received 4118 bodies of every shape,
// foreign markup and names, and the font keys.

#include "chatwindowfixture.h"

#include "WidgetKit/chatfoldertokens.h"
#include "WidgetKit/textgif.h"
#include "capturedlog.h"
#include "recordingdesktopplatform.h"
#include "testclock.h"

#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextCodec>

using namespace ChatFixture;

namespace {

// Records what would go to the file offers instead of offering it.
class RecordingChat : public ChatDialog
{
public:
    using ChatDialog::ChatDialog;
    // Holds one entry per call in the form path|online|sendMode, so a test compares all three
    // arguments as a single string, for example "/home/user/报表.xls|1|0".
    QStringList offered;
    // Starts as an invalid QColor, which is also what Qt's colour dialog returns on cancel. A test
    // that wants a colour chosen has to set this before clicking the colour button.
    QColor colour;

protected:
    // The base class is not called, so nothing is offered and the list is the only trace of the
    // call.
    void sendTranferFile(const QString &path, int online, int sendMode) override
    {
        offered << QStringLiteral("%1|%2|%3").arg(path).arg(online).arg(sendMode);
    }
    // Answers at once in place of a modal dialog, which would hold the test until somebody closed
    // it.
    QColor ChooseFontColour(const QColor &) override { return colour; }
};

// Converts the marker that travels in a message where the sender's picture folder stood. Both
// directions need it: sending must put it in, receiving must turn it back into a local folder.
QString PictureToken()
{
    return QString::fromLatin1(ChatFolderTokens::kPictureFolder);
}

QString FaceToken()
{
    return QString::fromLatin1(ChatFolderTokens::kFaceFolder);
}

} // namespace

// QObject has to stay the first base, because moc requires that under multiple inheritance. Base
// brings the fixture state the tests use, such as the configuration and the database.
class TestChatText : public QObject, public Base
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row starts
    // with its own window and settings. SetUp() comes first because the lines after it already use
    // m_config.
    void init()
    {
        SetUp();
        // The clock and the tick kept with the server time get the same 5000, so no time has
        // passed between them. That is why the tests can expect the one fixed second of
        // ExpectedTime() in messages and rows.
        m_clock = std::make_unique<TestClock>(5000);
        m_config->SetServerTimeTick(5000);
        FillPeer(m_peer, QString::fromLatin1(kPeerId), QStringLiteral("老王"));
        m_chat = std::make_unique<RecordingChat>(&m_peer, nullptr, 0);
        m_chat->SetTiming(Fast());
    }
    void cleanup()
    {
        // The window goes first, while the clock and the fixture it was built on still exist. Left
        // to the unique_ptr alone it would live on past TearDown(), until the next init() replaced
        // it.
        m_chat.reset();
        m_clock.reset();
        TearDown();
    }

    void send_message22AndTheStoredRow();
    void send_lengthLimit_data();
    void send_lengthLimit();
    void send_refusedWhenEmptyOfflineOrTooSoon();
    void send_pictureAndFaceTravelAsMarkers();
    void paste_addressCutAndDroppedFileKeepsItsSlash();
    void receive_bodiesOfEveryShape_data();
    void receive_bodiesOfEveryShape();
    void receive_foreignMarkupAndNames();
    void receive_pictureDoubleClickOpensTheViewer();
    void receive_craftedMessagesShowNothingForeignAndOpenNothing_data();
    void receive_craftedMessagesShowNothingForeignAndOpenNothing();
    void fonts_eachChangeWritesOnlyItsKey();

private:
    QList<QStringList> Rows(const QString &sql);
    QString ExpectedTime() const
    {
        // The second is fixed but the text is in the local zone of the machine, so it must be
        // computed and not written out as a literal. It is 19 characters long, which leaves one
        // zero in the 20-byte time field.
        return QDateTime::fromSecsSinceEpoch(1765706400).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    std::unique_ptr<TestClock> m_clock;
    // The window is given the address of this object. It is declared before m_chat and is
    // therefore destroyed after it.
    Friend m_peer;
    std::unique_ptr<RecordingChat> m_chat;
};

QList<QStringList> TestChatText::Rows(const QString &sql)
{
    QList<QStringList> rows;
    // The flush comes before the query so that rows still waiting to be written are seen. If it
    // fails the list stays empty, and the caller's check of the row count or content then fails
    // too.
    if (!m_db->Flush())
        return rows;
    m_db->SqlSelect(sql, rows);
    return rows;
}

// Follows one typed line to its three destinations: the message body, the ChatHistory row and the
// NearestSession row. The body is checked byte for byte, so a change in field order or width shows
// here.
void TestChatText::send_message22AndTheStoredRow()
{
    m_chat->Input()->setPlainText(QStringLiteral("你好，明天见！"));
    QTest::mouseClick(m_chat->findChild<QPushButton *>(QStringLiteral("btnSendMessage")), Qt::LeftButton);

    const QList<Sent> chats = SentOf(22);
    QCOMPARE(chats.size(), 1);
    const QByteArray body = chats.at(0).body;
    // The fixed part is 12 + 12 + 20 + 4 = 48 bytes: sender, receiver, time and text length. The
    // text begins at offset 48.
    QVERIFY(body.size() > 48);
    const QByteArray text = body.mid(48);
    // The expected head is built from the length of the text that came out, since the markup
    // around the typed words is not known beforehand. With 101 bytes after the head, for instance,
    // the length field must say 100.
    const QByteArray fixed = LeWriter()
                                 .text(QString::fromLatin1(kOwnId), 12)
                                 .text(QString::fromLatin1(kPeerId), 12)
                                 .text(ExpectedTime(), 20)
                                 .u32(quint32(text.size() - 1))
                                 .data();
    // The text goes out with one zero byte behind it, outside its length.
    QVERIFY(text.endsWith('\0'));
    QCOMPARE(body, fixed + text);
    // The closing zero is dropped here because html is compared with the stored content further
    // down, and the row holds the text without it.
    const QString html = QString::fromUtf8(text.chopped(1));
    QVERIFY(html.startsWith(QStringLiteral("<body")));
    QVERIFY(!html.contains(QStringLiteral("</html>")));
    QVERIFY(html.contains(QStringLiteral("你好，明天见！")));

    QVERIFY(m_chat->Input()->toPlainText().isEmpty());
    QVERIFY(m_chat->ViewText().contains(QStringLiteral("小明")));
    QVERIFY(m_chat->ViewText().contains(QStringLiteral("你好，明天见！")));
    const QList<QStringList> stored =
        Rows(QStringLiteral("SELECT srczqid, destzqid, time, content FROM ChatHistory"));
    QCOMPARE(stored.size(), 1);
    // For plain text the stored content equals what was sent. With pictures the two differ, as
    // send_pictureAndFaceTravelAsMarkers() shows.
    QCOMPARE(stored.at(0),
             (QStringList{QString::fromLatin1(kOwnId), QString::fromLatin1(kPeerId), ExpectedTime(), html}));
    const QList<QStringList> sessions =
        Rows(QStringLiteral("SELECT itype, userid, alias, time, iFlag FROM NearestSession"));
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.at(0),
             (QStringList{"1", QString::fromLatin1(kPeerId), QStringLiteral("老王"), ExpectedTime(), "0"}));
}

void TestChatText::send_lengthLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("goesOut");
    QTest::newRow("5121 ASCII characters")
        << QString(5121, QLatin1Char('a')) << QString(5120, QLatin1Char('a'));
    // 2000 of these characters take 6000 bytes in UTF-8, more than 5120, and still go out whole.
    // Together with the first row this shows that the limit counts characters and not bytes.
    QTest::newRow("2000 Chinese characters") << QString(2000, QChar(0x4E2D)) << QString(2000, QChar(0x4E2D));
}

void TestChatText::send_lengthLimit()
{
    QFETCH(QString, typed);
    QFETCH(QString, goesOut);
    m_chat->Input()->setPlainText(typed);
    m_chat->SendChatMessage();
    QCOMPARE(SentOf(22).size(), 1);
    const QString html = QString::fromUtf8(SentOf(22).at(0).body.mid(48));
    QVERIFY(html.contains(goesOut));
    // One character more than expected must not be found. For the first row this means 5120
    // letters in a run but not 5121, so the cut is exact and not merely somewhere above the limit.
    QVERIFY(!html.contains(goesOut + goesOut.at(0)));
}

// Goes through the refusals in order on one window, each step building on the state the last one
// left. A refused text stays in the input, so the user can send it later without typing it again.
void TestChatText::send_refusedWhenEmptyOfflineOrTooSoon()
{
    m_chat->show();
    m_chat->SendChatMessage();
    QCOMPARE(m_chat->PromptText(), QStringLiteral("输入内容不能为空！"));
    // The prompt removes itself after a while, so this waits for it. Otherwise the old prompt
    // would still be up during the next step.
    QTRY_VERIFY(m_chat->PromptText().isEmpty());

    m_config->GetUserBascInfo()->SetStatus(MainWindow::StateOffline);
    m_chat->Input()->setPlainText(QStringLiteral("在吗"));
    m_chat->SendChatMessage();
    QVERIFY(m_chat->ViewText().contains(QStringLiteral("您当前是离线状态！")));
    QCOMPARE(m_chat->Input()->toPlainText(), QStringLiteral("在吗"));
    // Looks at everything recorded so far and not just message 22: neither the empty nor the
    // offline attempt has put anything on the wire.
    QVERIFY(sent.isEmpty());

    m_config->GetUserBascInfo()->SetStatus(MainWindow::StateOnline);
    m_chat->SendChatMessage();
    QCOMPARE(SentOf(22).size(), 1);
    // A successful send closes the window for further sends until the pause is over. The second
    // text is therefore refused and the count stays at 1.
    QVERIFY(!m_chat->CanSend());
    m_chat->Input()->setPlainText(QStringLiteral("再来"));
    m_chat->SendChatMessage();
    QCOMPARE(SentOf(22).size(), 1);
    QCOMPARE(m_chat->Input()->toPlainText(), QStringLiteral("再来"));
    // Ends the pause directly instead of waiting for it, which lets the text kept in the input go
    // out as the second message.
    m_chat->setMsgSpace();
    m_chat->SendChatMessage();
    QCOMPARE(SentOf(22).size(), 2);
}

void TestChatText::send_pictureAndFaceTravelAsMarkers()
{
    const QString images = m_config->GetClientImagePath();
    const QString temp = m_config->GetClientTempPath();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The same picture is saved in both folders because they serve different steps: the message
    // refers to the copy in the image folder, while the file offer names the one in the temp
    // folder.
    QVERIFY(picture.save(temp + QStringLiteral("/a.png")));
    QVERIFY(picture.save(images + QStringLiteral("/a.png")));
    const QString face = ChatFolders::DefaultFaceFolder() + QStringLiteral("/12.gif");
    m_chat->Input()->setPlainText(QStringLiteral("看图"));
    QTextCursor cursor = m_chat->Input()->textCursor();
    cursor.movePosition(QTextCursor::End);
    // Both images go in with full local paths. Sending has to replace the folder part and keep the
    // file name, so the image folder plus /a.png becomes the picture marker plus /a.png.
    cursor.insertHtml(QStringLiteral("<img src=\"%1/a.png\" /><img src=\"%2\" />").arg(images, face));
    m_chat->SendChatMessage();

    const QString sentText = QString::fromUtf8(SentOf(22).value(0).body.mid(48));
    QVERIFY2(sentText.contains(PictureToken() + QStringLiteral("/a.png")), qPrintable(sentText));
    QVERIFY(sentText.contains(FaceToken() + QStringLiteral("/12.gif")));
    QVERIFY(!sentText.contains(images));
    QVERIFY(!sentText.contains(ChatFolders::DefaultFaceFolder()));

    // The picture itself is offered as a file of its own: operation 14, picture flag 1.
    const QList<QByteArray> offers = FileRequests();
    // There are two images but one offer: the face leaves as a marker alone, while the picture's
    // bytes have to follow as a file.
    QCOMPARE(offers.size(), 1);
    const QByteArray offer = offers.at(0);
    // The text fields follow one another from 17: the peer takes 12 bytes up to 29, the name 256
    // up to 285, the path 256 up to 541. The picture flag is the last byte, at 633 of 634.
    QCOMPARE(offer.size(), 634);
    QCOMPARE(LeReader(offer, 0).u32(), 14u);
    QCOMPARE(LeReader(offer, 17).text(12), QByteArray(kPeerId));
    QCOMPARE(LeReader(offer, 29).text(256), QByteArray("a.png"));
    QCOMPARE(LeReader(offer, 285).text(256), (temp + QStringLiteral("/a.png")).toUtf8());
    QCOMPARE(LeReader(offer, 598).u32(), quint32(QFileInfo(temp + QStringLiteral("/a.png")).size()));
    QCOMPARE(quint8(offer.at(633)), quint8(1));

    // The own row keeps the local folders.
    const QList<QStringList> stored = Rows(QStringLiteral("SELECT content FROM ChatHistory"));
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored.at(0).at(0).contains(images + QStringLiteral("/a.png")));
    QVERIFY(stored.at(0).at(0).contains(face));
    QVERIFY(!stored.at(0).at(0).contains(PictureToken()));
    // The session row keeps a short placeholder for the whole message. Even the typed words before
    // the picture are not in it.
    QCOMPARE(Rows(QStringLiteral("SELECT content FROM NearestSession")).value(0).value(0),
             QStringLiteral("<p>[图片]</p>"));
}

void TestChatText::paste_addressCutAndDroppedFileKeepsItsSlash()
{
    // %0A is an encoded line break. The address is cut there and the second one in the list is
    // ignored, so one paste gives one line of text.
    m_chat->InsertUrls({QUrl(QStringLiteral("http://zq.example.com/a%0Ab")),
                        QUrl(QStringLiteral("http://later.example.com/"))});
    QCOMPARE(m_chat->Input()->toPlainText(), QStringLiteral("http://zq.example.com/a"));
    QVERIFY(m_chat->offered.isEmpty());

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/user/报表.xls"))});
    m_chat->textBorsewrInsertData(&dropped);
    // The leading slash has to survive the conversion from URL to path, or the file would be
    // looked for relative to the working directory. A local file goes to the offer, whereas the
    // web address above went into the input.
    QCOMPARE(m_chat->offered, QStringList{QStringLiteral("/home/user/报表.xls|1|0")});
}

// An empty "shown" means that the body must be refused, an empty "logged" that the row makes no
// demand on the log.
void TestChatText::receive_bodiesOfEveryShape_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    const QString from = QString::fromLatin1(kPeerId);
    const QString time = QStringLiteral("2025-12-14 18:00:05");
    const QByteArray text = QStringLiteral("<body><p>晚上一起吃饭</p></body>").toUtf8();
    QTest::newRow("whole") << ChatBuffer(from, time, text) << QStringLiteral("晚上一起吃饭") << QString();
    QTest::newRow("with its zero") << ChatBuffer(from, time, text + '\0') << QStringLiteral("晚上一起吃饭")
                                   << QString();
    // The stated 100000 is far more than the bytes present. The text that did arrive is still
    // shown, and the mismatch is logged.
    QTest::newRow("length beyond the body") << ChatBuffer(from, time, text, 100000)
                                            << QStringLiteral("晚上一起吃饭") << QStringLiteral("beyond the");
    // Bytes after the stated length are not text, zero or not.
    QTest::newRow("length shorter, trailing bytes")
        << ChatBuffer(from, time, QByteArray("<p>abc</p>XYZ"), 10) << QStringLiteral("abc") << QString();
    // With an empty text the body is the 48-byte fixed part alone. Taking one byte off leaves 47,
    // the longest body that must still be refused.
    QByteArray shortBody = ChatBuffer(from, time, QByteArray());
    shortBody.chop(1);
    QTest::newRow("47 bytes") << shortBody << QString() << QStringLiteral("shorter than its fixed part");
    QTest::newRow("head only") << ChatBuffer(from, time, QByteArray()).left(28) << QString()
                               << QStringLiteral("shorter than its fixed part");
}

void TestChatText::receive_bodiesOfEveryShape()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    // Has to be in place before the buffer is handled, since it is the handling that writes the
    // line looked for below.
    CapturedLog::Scope log;
    // The copy is exactly as long as the bytes, so a read past them shows under the sanitizer.
    const QByteArray exact(buffer.constData(), buffer.size());
    m_chat->HandleChatBuffer(exact);
    if (shown.isEmpty()) {
        // A displayed message comes with the sender's name, so its absence shows that nothing of
        // the refused body reached the view.
        QVERIFY(!m_chat->ViewText().contains(QStringLiteral("老王")));
    } else {
        QVERIFY(m_chat->ViewText().contains(QStringLiteral("老王")));
        QVERIFY(m_chat->ViewText().contains(QStringLiteral("2025-12-14")));
        QVERIFY(m_chat->ViewText().contains(shown));
        QVERIFY(!m_chat->ViewText().contains(QStringLiteral("XYZ")));
    }
    if (!logged.isEmpty())
        QVERIFY2(log.Contains(logged), qPrintable(CapturedLog::Text()));
}

void TestChatText::receive_foreignMarkupAndNames()
{
    AddFriends({{QStringLiteral("20009"), QStringLiteral("<b>x</b>")}});
    Friend named;
    FillPeer(named, QStringLiteral("20009"), QStringLiteral("<b>x</b>"));
    ChatDialog window(&named, Window(), 0);
    const QString craft =
        QStringLiteral("<body><p>看<img src=\"/etc/passwd.png\" title=\"双击可查看原图片\"/>"
                       "<a href=\"file:///bin/sh\">点我</a>"
                       "<img src=\"%1/3.gif\" /></p></body>")
            .arg(FaceToken());
    window.HandleChatBuffer(
        ChatBuffer(QStringLiteral("20009"), QStringLiteral("2025-12-14 18:00:05"), craft.toUtf8()));
    // ViewText() is plain text. Had the name been taken as markup it would read just "x" here, so
    // finding the tags proves that they were escaped.
    QVERIFY(window.ViewText().contains(QStringLiteral("<b>x</b>")));
    // The paths are looked for in the HTML because they would stand in src and href attributes,
    // which plain text does not show.
    const QString html = window.ViewHtml();
    QVERIFY(!html.contains(QStringLiteral("/etc/passwd")));
    QVERIFY(!html.contains(QStringLiteral("/bin/sh")));
    // The face names this client's own face folder.
    QVERIFY(html.contains(ChatFolders::DefaultFaceFolder() + QStringLiteral("/3.gif")));
    QVERIFY(!html.contains(FaceToken()));
    // The session row: the partner first, "[图片]" for a face message.
    const QList<QStringList> sessions = Window()->GetNearestSessionList();
    QCOMPARE(sessions.size(), 1);
    // Column 1 of a session row is the partner's id and column 5 the shortened content, in which
    // the text beside the face is gone as well.
    QCOMPARE(sessions.at(0).at(1), QStringLiteral("20009"));
    QCOMPARE(sessions.at(0).at(5), QStringLiteral("<p>[图片]</p>"));
}

void TestChatText::receive_pictureDoubleClickOpensTheViewer()
{
    AddFriends({{QString::fromLatin1(kPeerId), QStringLiteral("老王")}});
    const QString images = m_config->GetClientImagePath();
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The file must exist in the image folder before the message arrives, because the marker in
    // the message resolves to that folder.
    QVERIFY(picture.save(images + QStringLiteral("/p.png")));
    ChatDialog window(Window()->GetFriendById(QString::fromLatin1(kPeerId)), Window(), 0);
    window.resize(700, 560);
    window.show();
    window.HandleChatBuffer(
        ChatBuffer(QString::fromLatin1(kPeerId), QStringLiteral("2025-12-14 18:00:05"),
                   QStringLiteral("<body><p><img src=\"%1/p.png\" title=\"双击可查看原图片\"/></p></body>")
                       .arg(PictureToken())
                       .toUtf8()));
    // The position is measured only once the window is on screen, so that the coordinates belong
    // to the layout that gets the click.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where the picture stands in the view.
    QTextCursor at = window.ChatView()->document()->find(QString(QChar::ObjectReplacementCharacter));
    QVERIFY(!at.isNull());
    // find() leaves the picture's placeholder character selected. Moving to the start of the
    // selection makes cursorRect() give the picture's left edge, and 20 pixels to the right of it
    // lies within its width of 60.
    at.setPosition(at.selectionStart());
    const QRect box = window.ChatView()->cursorRect(at);
    QTest::mouseDClick(window.ChatView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(box.right() + 20, box.center().y()));
    QVERIFY(Window()->PictureViewer());
    QVERIFY(Window()->PictureViewer()->isVisible());
}

// "opened" lists the desktop calls expected after every link left in the view has been activated.
// It is empty for all rows but the control.
void TestChatText::receive_craftedMessagesShowNothingForeignAndOpenNothing_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("opened");
    // PIC and FACE stand for the two markers, OUT for a folder outside the user's folders.
    QTest::newRow("absolute picture") << "<p><img src=\"OUT/secret.png\" /></p>" << QStringList();
    QTest::newRow("picture climbing out of the picture folder")
        << "<p><img src=\"PIC/../../../OUT/secret.png\" title=\"双击可查看原图片\"/></p>" << QStringList();
    QTest::newRow("face climbing out of the face folder")
        << "<p><img src=\"FACE/../../OUT/secret.png\" /></p>" << QStringList();
    QTest::newRow("program as picture") << "<p><img src=\"/usr/bin/xterm\" /></p>" << QStringList();
    QTest::newRow("program link") << "<p><a href=\"file:///usr/bin/xterm\">run</a></p>" << QStringList();
    // The link carries SEND_FILE behind the file name, and the file named before that suffix
    // really exists. The row must open nothing even so.
    QTest::newRow("file outside the folders")
        << "<p><a href=\"file:///OUT/secret.txtSEND_FILE\">see</a></p>" << QStringList();
    QTest::newRow("script link") << "<p><a href=\"javascript:alert(1)\">x</a></p>" << QStringList();
    // The control: a web address still opens, so the clicks above did reach the view.
    QTest::newRow("web address") << "<p><a href=\"http://www.zq.cn/a\">www.zq.cn/a</a></p>"
                                 << QStringList{QStringLiteral("open http://www.zq.cn/a")};
}

void TestChatText::receive_craftedMessagesShowNothingForeignAndOpenNothing()
{
    QFETCH(QString, message);
    QFETCH(QStringList, opened);
    QTemporaryDir outside;
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(Qt::green);
    // A real picture and a real file are created, so a row cannot pass merely because its target
    // is absent.
    QVERIFY(secret.save(outside.filePath(QStringLiteral("secret.png"))));
    QFile text(outside.filePath(QStringLiteral("secret.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    // OUT is replaced last because the temporary folder has random letters in its name. Replaced
    // earlier, a name that happened to contain PIC or FACE would be altered by the other steps.
    message.replace(QLatin1String("PIC"), PictureToken())
        .replace(QLatin1String("FACE"), FaceToken())
        .replace(QLatin1String("OUT"), outside.path());
    // Records the calls that would otherwise start a program or open a folder on the machine
    // running the tests.
    RecordingDesktopPlatform desktop;
    DesktopPlatform::SetCurrent(&desktop);

    m_chat->HandleChatBuffer(
        ChatBuffer(QString::fromLatin1(kPeerId), QStringLiteral("2025-12-14 18:00:05"),
                   (QStringLiteral("<body>") + message + QStringLiteral("</body>")).toUtf8()));
    const QString html = m_chat->ViewHtml();
    QVERIFY(m_chat->ViewText().contains(QStringLiteral("老王")));
    QVERIFY2(!html.contains(outside.path()), qPrintable(html));
    QVERIFY2(!html.contains(QStringLiteral("/usr/bin")), qPrintable(html));
    QVERIFY2(!html.contains(QStringLiteral("javascript")), qPrintable(html));
    // Every link left in the view, clicked.
    QRegularExpressionMatchIterator links =
        QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(html);
    // The signal is emitted directly, so links are reached without finding their place on screen.
    // They come from the HTML read earlier, which stays the same whatever a click does to the
    // view.
    while (links.hasNext())
        emit m_chat->ChatView()->anchorClicked(QUrl(links.next().captured(1)));
    // The recorder is a local object, so it is unregistered before the comparison: a failing
    // QCOMPARE returns from the function at once.
    DesktopPlatform::SetCurrent(nullptr);
    QCOMPARE(desktop.CallsStartingWith(QStringLiteral("open ")) +
                 desktop.CallsStartingWith(QStringLiteral("show ")),
             opened);
}

// The settings file is shared with another program, so a font change must write its own key and
// leave the rest. FontSize serves as the witness and has to stay 15 after each change.
void TestChatText::fonts_eachChangeWritesOnlyItsKey()
{
    const QString ini = m_config->GetIniPath();
    {
        // What ZqBrimle saves meanwhile into the same file.
        QSettings other(ini, QSettings::IniFormat);
        other.setIniCodec(QTextCodec::codecForName("UTF-8"));
        // Goes straight to the file, past m_config. If a font change saved the whole
        // configuration, the size held in memory would replace this 15.
        other.setValue(QStringLiteral("LOGINUSER/FontSize"), 15);
        other.sync();
    }
    // Opens the settings afresh for each question, so the answer comes from what was written and
    // not from the window's own state. The codec matters for the font name, which is not ASCII.
    const auto read = [&ini](const char *key) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
        return settings.value(QStringLiteral("LOGINUSER/%1").arg(QLatin1String(key)));
    };
    m_chat->colour = QColor(QStringLiteral("#123456"));
    QTest::mouseClick(m_chat->findChild<QPushButton *>(QStringLiteral("btnFontColor")), Qt::LeftButton);
    QCOMPARE(read("FontColor").toString(), QStringLiteral("#123456"));
    QCOMPARE(read("FontSize").toInt(), 15);
    QTest::mouseClick(m_chat->findChild<QPushButton *>(QStringLiteral("btnBoldFont")), Qt::LeftButton);
    QCOMPARE(read("FontBold").toBool(), true);
    QCOMPARE(read("FontSize").toInt(), 15);
    m_chat->changeFontStyles(QStringLiteral("宋体"));
    QCOMPARE(read("FontStyle").toString(), QStringLiteral("宋体"));
    QCOMPARE(read("FontSize").toInt(), 15);
    // A cancelled colour dialog changes nothing.
    m_chat->colour = QColor();
    QTest::mouseClick(m_chat->findChild<QPushButton *>(QStringLiteral("btnFontColor")), Qt::LeftButton);
    QCOMPARE(read("FontColor").toString(), QStringLiteral("#123456"));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included at its end for the test to link.
QTEST_MAIN(TestChatText)
#include "tst_chattext.moc"
