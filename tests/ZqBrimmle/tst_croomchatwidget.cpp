// The room chat panel inside a room window: composing and sending with its
// keys, spacing and length limit, pasting, pictures and their uploads,
// drawing received and stored chat, bans and roles, the font settings, and
// ZqBrimle's widget-kit variants (links, face picker, viewer, folders), over
// a recording Brimle link, a recording ZqClient entry and a room database.
#include "core/brimlemsghandle.h"
#include "core/chandledbchat.h"
#include "core/croomchatbll.h"
#include "core/usersubpath.h"
#include "core/zqroombaseinfo.h"
#include "ui/cmagicfacewidget.h"
#include "ui/croomchatwidget.h"
#include "ui/croomuserslistwidget.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "capturedlog.h"
#include "chatfoldertokens.h"
#include "chatmarkupsanitizer.h"
#include "facewidget.h"
#include "lereader.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "showpictruedialog.h"
#include "textgif.h"
#include "udtroompeer.h"
#include "zqfacelistwidget.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using ZqBrimle::MainWindow;

namespace {

// This id gets no member record in Room, so the own lines in these tests show the bare id instead
// of a name.
const QString kOwn = QStringLiteral("10001");
const QString kOther = QStringLiteral("20002");
constexpr quint32 kRoom = 8001;

// Answers every prompt with 1 at once, so no modal dialog can block a test, and keeps each one as
// "title|text|kind" for comparison.
class Prompts : public IPromptRunner
{
public:
    QStringList shown;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        shown << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return 1;
    }
};

/** The panel with its seams answered by the test. */
class TestPanel : public CRoomChatWidget
{
public:
    using CRoomChatWidget::CRoomChatWidget;
    QString chosenFile;
    // A default QColor is invalid, which is what a cancelled colour dialog gives; a test sets a
    // valid one to choose a colour.
    QColor chosenColor;
    int flashes = 0;

protected:
    QString ChooseImageFile() override { return chosenFile; }
    QColor ChooseColor(const QColor &) override { return chosenColor; }
    int RunScreenShot() override { return 0; }
    // Counts instead of flashing, so that tests can tell one flash from two.
    void FlashTaskBar() override { ++flashes; }
};

/** A room window (member records, roles) and the panel under test beside it. */
struct Room
{
    // Declared first and so destroyed last: the database file, the settings and the picture
    // folders lie below it.
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    ZqRoomBaseInfo info;
    Prompts prompts;
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    RecordingClientEntry client;
    CHandleDBChat db;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TestPanel> panel;

    // Role 2 is an ordinary member. The pattern selects the keys that send, the seed fills the
    // database before the panel exists, and connect = false leaves the database unopened to test
    // unreadable history.
    explicit Room(int role = 2, int pattern = 0, const std::function<void(CHandleDBChat &)> &seed = {},
                  bool connect = true)
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        // Sends everything that would go to the user's documents into the temporary folder. The
        // path is captured by value, so the function does not depend on a local variable of this
        // constructor.
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(kOwn);
        info.SetRoomId(int(kRoom));
        info.SetUserRole(role);
        info.MakeIniPath();
        // The user's folder has to exist before anything is written below it; a missing parent
        // folder is not created by opening a file.
        QDir().mkpath(info.GetUserFilesPath());
        info.SetSendMsgPattern(pattern);
        info.WriteFontConfig();
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        if (connect)
            db.DBConnect(docs.filePath(QStringLiteral("DBBrimle.db")), kRoom);
        if (seed)
            seed(db);
        // Puts the seeded rows in place before the panel is built, because it draws the stored
        // chat while it is constructed.
        db.Flush();
        // The panel gets no database as an argument and reaches it through this global, so it must
        // be set before the window and the panel are made.
        SetHandleDBChat(&db);
        window = std::make_unique<MainWindow>(info, prompts);
        // This member's card holds markup on purpose, so every line drawn for him also tests that
        // the name is escaped. Member 30003 has no card, and 40004 in the tests below is no member
        // at all.
        CRoomUserBaseInfo other = CRoomUserBaseInfo::Of(kOther, QStringLiteral("<b>x</b>"));
        window->AddRoomUser(other);
        window->AddRoomUser(CRoomUserBaseInfo::Of(QStringLiteral("30003")));
        // Built last, when settings, history and members are ready for it. The window owns a chat
        // panel of its own as well; this one is separate and has no parent, so Room deletes it.
        panel =
            std::make_unique<TestPanel>(info, prompts, nullptr, window.get(), RoomChatTimings{1000, 100, 1});
    }
    ~Room()
    {
        // The panel goes before the window it points to. The globals are cleared after that and
        // before the members they refer to are destroyed, so the next Room starts with none left
        // over.
        panel.reset();
        window.reset();
        SetHandleDBChat(nullptr);
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    // Keeps the chat requests, id 60, and skips whatever else the window and the panel send on the
    // link.
    QList<RoomMessageView> Chat() const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : link->Requests())
            if (m.MsgId() == 60)
                out << m;
        return out;
    }
    // Images holds the pictures as they are drawn in the chat, and Temp the full files that are
    // uploaded and opened in the viewer. Both carry the same file name.
    QString Images() const { return info.GetUserFilesPath() + QStringLiteral("/Images"); }
    QString Temp() const { return info.GetUserFilesPath() + QStringLiteral("/Temp"); }
    TextGif *Input() const { return panel->InputBox(); }
    QPushButton *Button(const char *name) const
    {
        // Searches all descendants by object name and gives null for an unknown one. The callers
        // use the result directly, so a renamed button must be renamed here too.
        return panel->findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

// The suffix of the name decides the format that is written. The folder must exist already, since
// saving an image does not create it.
QString PictureFile(const QString &dir, const char *name, int w, int h)
{
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(name);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}

/**
 * Two browsers drawn as Qt draws them: the sender line by QTextEdit::append,
 * the message by QTextCursor::insertHtml at the end, the block at the cursor
 * given its 8-pixel bottom margin; every change of the public box moves both
 * cursors to the end and one character back.
 */
struct AppendedBoxes
{
    QTextBrowser manager;
    QTextBrowser pub;
    AppendedBoxes()
    {
        for (QTextBrowser *box : {&manager, &pub})
            box->setReadOnly(true);
        // Connected to the public box only, yet it moves the cursors of both: the manager box gets
        // its cursor moved by the next public line. Moving a cursor changes no text, so the
        // handler does not set itself off again.
        QObject::connect(&pub, &QTextEdit::textChanged, [this] {
            for (QTextBrowser *box : {&pub, &manager}) {
                // textCursor gives a copy, so each move takes effect only when the cursor is set
                // back.
                QTextCursor cursor = box->textCursor();
                cursor.movePosition(QTextCursor::End);
                box->setTextCursor(cursor);
                cursor.movePosition(QTextCursor::PreviousCharacter);
                box->setTextCursor(cursor);
            }
        });
    }
    void Message(quint32 channel, const QString &line, const QString &html)
    {
        QTextBrowser *box = channel ? &manager : &pub;
        box->append(line);
        // The append has just run the handler, which leaves the public cursor one character before
        // the end. Without this move the message would go in before the last character of the
        // sender line.
        QTextCursor cursor = box->textCursor();
        cursor.movePosition(QTextCursor::End);
        box->setTextCursor(cursor);
        cursor.insertHtml(html);
        // The cursor stands at the end of the inserted message, so only its last paragraph gets
        // the margin.
        QTextBlockFormat format = cursor.blockFormat();
        format.setBottomMargin(8);
        cursor.setBlockFormat(format);
        // Formatting a public block runs the handler once more, so the end position is set again
        // here. The manager box has no handler, and its cursor stays at the end until the public
        // box changes.
        box->setTextCursor(cursor);
    }
};

} // namespace

class TestRoomChatWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    // ---- form and roles ----

    void formAndManagerButtonByRole_data()
    {
        // Of the roles 0 to 4 only the ordinary member, 2, may not send to the managers, so only
        // that row expects the button to be hidden.
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("manager");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << true;
        QTest::newRow("member") << 2 << false;
        QTest::newRow("planner") << 3 << true;
        QTest::newRow("promoter") << 4 << true;
    }
    void formAndManagerButtonByRole()
    {
        QFETCH(int, role);
        QFETCH(bool, manager);
        Room room(role);
        QCOMPARE(room.panel->size(), QSize(593, 285));
        for (const char *name : {"TextInputEdit", "TextManagerMessage", "TextPublicMessage", "hLabLine",
                                 "labelInPut", "wbFont", "cbbFontStyles", "cbbFontSizes", "btnBoldFont"})
            QVERIFY2(room.panel->findChild<QWidget *>(QString::fromLatin1(name)), name);
        QCOMPARE(room.Input()->size(), QSize(520, 50));
        QCOMPARE(room.panel->ManagerSendVisible(), manager);
        // The picker is made together with the panel but stays hidden until it is asked for.
        QVERIFY(room.panel->FacePopup() && room.panel->FacePopup()->isHidden());
        QCOMPARE(room.panel->FacePopup()->objectName(), QStringLiteral("pFaceWidget"));
        // The room window's own panel has the new size too.
        QCOMPARE(room.window->RoomChat()->size(), QSize(593, 285));
    }

    // ---- sending ----

    void sendsOnBothChannelsWithSpacing()
    {
        // Role 1 has the manager button, so one panel can send on both channels.
        Room room(1);
        room.Input()->setPlainText(QStringLiteral("大家好"));
        QTest::keyClick(room.Input(), Qt::Key_Return);
        QCOMPARE(room.Chat().size(), 1);
        // The own user has no member record here: his line shows his id.
        QVERIFY2(room.panel->PublicBox()->toPlainText().contains(kOwn + QStringLiteral(" ：大家好")),
                 qPrintable(room.panel->PublicBox()->toPlainText()));
        QVERIFY(room.Input()->toPlainText().isEmpty());
        // A second send within the spacing is ignored and the text stays.
        room.Input()->setPlainText(QStringLiteral("again"));
        // The first send has just started the spacing, which is shared by both channels: the
        // manager button is held back by a message that went out on the public one.
        room.Button("pushButtonManager")->click();
        QCOMPARE(room.Chat().size(), 1);
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("again"));
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->MaySend(), 10000);
        room.Button("pushButtonManager")->click();
        QCOMPARE(room.Chat().size(), 2);
        const PbReader first(room.Chat().at(0).Body());
        const PbReader second(room.Chat().at(1).Body());
        // Field 4 tells the channels apart: 0 for the Return key and the public box, 1 for the
        // manager button.
        QCOMPARE(first.number(4), 0u);
        QCOMPARE(second.number(4), 1u);
        QVERIFY(QString::fromUtf8(first.text(5)).contains(QStringLiteral("大家好")));
        QVERIFY(QString::fromUtf8(second.text(5)).contains(QStringLiteral("again")));
        QVERIFY(room.panel->ManagerBox()->toPlainText().contains(QStringLiteral("again")));
        // An empty input sends nothing and starts no spacing.
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->MaySend(), 10000);
        room.Button("pushButtonMember")->click();
        QCOMPARE(room.Chat().size(), 2);
        QVERIFY(room.panel->MaySend());
        // Both own lines are stored, before compression, with the server time.
        room.db.Flush();
        // In these rows column 1 is the sender, 3 the time and 4 the content. The check below
        // looks for the mark "<<*", which the request carries and the stored text must not.
        QList<QStringList> rows;
        QVERIFY(room.db.SelectHistoryByTime(rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(1), kOwn);
        QVERIFY(!rows.at(0).at(4).contains(QStringLiteral("<<*")));
        QVERIFY(QString::fromUtf8(first.text(5)).contains(QStringLiteral("<<*")));
    }

    // Pattern 0 sends on Return alone; pattern 1 takes the keypad Enter as well. Keys and
    // modifiers are kept as int in the table and cast back where the key is pressed.
    void sendKeys_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sends");
        QTest::newRow("0, Return") << 0 << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("0, Shift+Return") << 0 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("0, keypad Enter") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("1, Return") << 1 << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("1, keypad Enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    }
    void sendKeys()
    {
        QFETCH(int, pattern);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sends);
        Room room(2, pattern);
        room.Input()->setPlainText(QStringLiteral("hi"));
        QTest::keyClick(room.Input(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(room.Chat().size(), sends ? 1 : 0);
    }

    void theChatRequestHasFiveFields()
    {
        Room room;
        room.Input()->setPlainText(QStringLiteral("x"));
        room.panel->SendChatContent(0);
        // value(0) gives a default message when nothing was sent, so the test then fails on a
        // field check and not on an access beyond the list.
        const PbReader body(room.Chat().value(0).Body());
        QVERIFY(body.ok());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(QString::fromLatin1(body.text(2)), kOwn);
        // Field 3 has to be there even if its value is 0, and no field after 5 may be added.
        QVERIFY(body.has(3) && body.has(4) && body.has(5));
        QVERIFY(!body.has(6) && !body.has(7));
    }

    void the256thCharacterPrompts()
    {
        Room room;
        // 255 characters are the most allowed and must not prompt. The key press is the 256th: it
        // is refused with prompt kind 7, and the text before it stays whole.
        room.Input()->setPlainText(QString(255, QLatin1Char('a')));
        QVERIFY(room.prompts.shown.isEmpty());
        room.Input()->moveCursor(QTextCursor::End);
        QTest::keyClick(room.Input(), Qt::Key_B);
        QCOMPARE(room.prompts.shown, QStringList{QStringLiteral("提示！|聊天内容过长,请重新输入！|7")});
        QCOMPARE(room.Input()->toPlainText(), QString(255, QLatin1Char('a')));
    }

    // With 250 characters in the box there is room for 5: five fit without a prompt, and of ten
    // the first five go in and the rest is cut with one prompt. U+FFFC, which Qt uses for embedded
    // objects, is dropped without counting as too long.
    void pastingKeepsTheLimit_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("prompted");
        QTest::newRow("5 into 250") << 250 << "12345"
                                    << "12345" << false;
        QTest::newRow("10 into 250") << 250 << "1234567890"
                                     << "12345" << true;
        QTest::newRow("object character") << 0 << QStringLiteral("a\uFFFCb") << "ab" << false;
    }
    void pastingKeepsTheLimit()
    {
        QFETCH(int, before);
        QFETCH(QString, pasted);
        QFETCH(QString, inserted);
        QFETCH(bool, prompted);
        Room room;
        room.Input()->setPlainText(QString(before, QLatin1Char('a')));
        room.Input()->moveCursor(QTextCursor::End);
        QMimeData mime;
        mime.setText(pasted);
        // Calls the paste handler directly, so the test neither reads nor changes the real
        // clipboard.
        room.Input()->insertFromMimeData(&mime);
        QCOMPARE(room.Input()->toPlainText(), QString(before, QLatin1Char('a')) + inserted);
        QCOMPARE(room.prompts.shown.size(), prompted ? 1 : 0);
    }

    // Compression replaces the long opening tags that Qt writes by short marks: "<<*" for a
    // paragraph and ">>*" for a span. Expanding must give the same HTML character for character,
    // or receivers would draw another text.
    void compressionRoundTrip()
    {
        Room room;
        room.Input()->setHtml(QStringLiteral("<span style=\"color:#000000\">大家好</span> x"));
        // The text is read back from the box because Qt rewrites HTML when it is set; the marks
        // stand for tags in Qt's own wording, not in the wording given above.
        const QString html = room.Input()->toHtml();
        QString wire = html;
        CRoomChatWidget::ConvertChatHtml(true, wire);
        QVERIFY(wire.contains(QStringLiteral("<<*")) && wire.contains(QStringLiteral(">>*")));
        QVERIFY(!wire.contains(QStringLiteral("margin-top:0px")));
        QVERIFY(wire.size() < html.size());
        CRoomChatWidget::ConvertChatHtml(false, wire);
        QCOMPARE(wire, html);
    }

    // ---- pictures ----

    void aPictureGoesToTempAndImagesAndUp_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("large png") << "a.png"
                                   << "png";
        QTest::newRow("gif") << "b.gif"
                             << "gif";
        QTest::newRow("large jpeg") << "c.jpg"
                                    << "jpg";
    }
    void aPictureGoesToTempAndImagesAndUp()
    {
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        Room room;
        QTemporaryDir source;
        QString path;
        if (suffix == QLatin1String("gif")) {
            path = source.filePath(file);
            // Uses a real GIF from the face folder, so the byte comparison below runs on an
            // existing animation file.
            QVERIFY(QFile::copy(ChatFolders::DefaultFaceFolder() + QStringLiteral("/fangry.gif"), path));
        } else {
            path = PictureFile(source.path(), suffix == QLatin1String("png") ? "a.png" : "c.jpg",
                               suffix == QLatin1String("png") ? 300 : 2000,
                               suffix == QLatin1String("png") ? 200 : 1000);
        }
        room.panel->chosenFile = path;
        room.panel->OnBtnSendPic();
        const QStringList temp = QDir(room.Temp()).entryList(QDir::Files);
        QCOMPARE(temp.size(), 1);
        const QString name = temp.first();
        // The file gets a new name: 36 hexadecimal digits and dashes in braces, with the suffix of
        // the source. The name chosen by the user never goes out to the room.
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}\\.%1$").arg(suffix))
                    .match(name)
                    .hasMatch());
        QFile original(path), full(room.Temp() + QLatin1Char('/') + name);
        QVERIFY(original.open(QIODevice::ReadOnly) && full.open(QIODevice::ReadOnly));
        // Temp must hold the file unchanged, since this is the one that is uploaded; only the copy
        // in Images may be scaled.
        QCOMPARE(full.readAll(), original.readAll());
        const QImage shown(room.Images() + QLatin1Char('/') + name);
        QVERIFY(!shown.isNull());
        if (suffix == QLatin1String("gif")) {
            QFile copy(room.Images() + QLatin1Char('/') + name);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            // The comparison with the Temp file has read the original to its end. Without going
            // back to the start it would read as empty here.
            original.seek(0);
            QCOMPARE(copy.readAll(), original.readAll());
        } else {
            QVERIFY(shown.width() <= 128 && shown.height() <= 128);
            QCOMPARE(shown.width(), 128);
        }

        room.panel->SendChatContent(0);
        QCOMPARE(room.Chat().size(), 1);
        const QString sent = QString::fromUtf8(PbReader(room.Chat().first().Body()).text(5));
        // The text sent names the picture by a folder mark, which each receiver replaces by a
        // folder of his own. The next check makes sure that the local path does not go out with
        // it.
        QVERIFY2(
            sent.contains(QString::fromLatin1(ChatFolderTokens::kPictureFolder) + QLatin1Char('/') + name),
            qPrintable(sent));
        QVERIFY(!sent.contains(room.info.GetUserFilesPath()));
        QCOMPARE(room.client.SentMessages().size(), 1);
        const RecordingClientEntry::Sent upload = room.client.SentMessages().first();
        QCOMPARE(upload.msgId, 0x10000Du);
        // Skips the 28 bytes of the head and then 16 more, the room (4) and the user id (12), to
        // start at the name.
        LeReader r(upload.message, 28 + 16);
        QCOMPARE(QString::fromUtf8(r.text(256)), name);
        QCOMPARE(QString::fromUtf8(r.text(256)), room.Temp() + QLatin1Char('/') + name);
        // The size is that of the full file in Temp, not that of the scaled picture in Images.
        QCOMPARE(r.u64(), quint64(full.size()));
    }

    // The input names a picture that exists in neither folder. The chat line still goes out, but
    // the upload request is left out and the reason is logged.
    void aMissingTempFileIsNotAskedFor()
    {
        Room room;
        const QString ghost = room.Images() + QStringLiteral("/{ghost}.png");
        room.Input()->setHtml(QStringLiteral("<img src=\"%1\" />").arg(ghost));
        room.panel->SendChatContent(0);
        QCOMPARE(room.Chat().size(), 1);
        QVERIFY(room.client.SentMessages().isEmpty());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("picture to upload is not in Temp")));
    }

    // An image without a file, as from the clipboard, takes the same way as a chosen one: a PNG in
    // Temp, a copy of 128 pixels width in Images, and the input refers to it by the same name.
    void aPastedImageBecomesATempPicture()
    {
        Room room;
        QMimeData mime;
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime.setImageData(image);
        room.Input()->insertFromMimeData(&mime);
        const QStringList temp = QDir(room.Temp()).entryList(QDir::Files);
        QCOMPARE(temp.size(), 1);
        QVERIFY(temp.first().endsWith(QLatin1String(".png")));
        QCOMPARE(QImage(room.Images() + QLatin1Char('/') + temp.first()).width(), 128);
        QVERIFY(room.Input()->toHtml().contains(temp.first()));
    }

    // ---- display ----

    void senderLinesAreExact()
    {
        // The span begins with two spaces of its own, which come on top of the 24 or 45 that
        // follow the picture. The lines are compared as whole strings, so one space more or less
        // fails.
        const QString span = QStringLiteral("<span style=\" font-family:'宋体'; font-size:12px;color:#8c8c8c;"
                                            "font-style:normal;\">  ");
        const QString img = QStringLiteral("<img src=\"h.png\" align=\"absbottom\" height=\"18\">");
        // A manager line shows the id in full-width brackets behind the name; a public line shows
        // the name only, so ordinary members do not see the id.
        QCOMPARE(CRoomChatWidget::SenderLine(1, QStringLiteral("h.png"), QStringLiteral("小王"), kOther),
                 img + QString(24, QLatin1Char(' ')) + span + QStringLiteral("小王（20002）：</span>"));
        QCOMPARE(CRoomChatWidget::SenderLine(0, QStringLiteral("h.png"), QStringLiteral("小王"), kOther),
                 img + QString(45, QLatin1Char(' ')) + span + QStringLiteral("小王 ：</span>"));
        QCOMPARE(
            CRoomChatWidget::NoticeLine(QStringLiteral("n")),
            QStringLiteral(
                "<p style=\" font-family:'宋体'; font-size:12px;color:#8c8c8c;font-style:normal;\">n</p>"));
    }

    // Where there is no card, or no member record at all, the id takes the place of the name. Then
    // it is shown on the public channel too.
    void receivedChatShowsUnderTheCard_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<quint32>("channel");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("card with markup, public") << kOther << 0u << "<b>x</b> ：";
        QTest::newRow("card with markup, managers") << kOther << 1u << "<b>x</b>（20002）：";
        QTest::newRow("no card") << "30003" << 0u << "30003 ：";
        QTest::newRow("not a member") << "40004" << 0u << "40004 ：";
    }
    void receivedChatShowsUnderTheCard()
    {
        QFETCH(QString, sender);
        QFETCH(quint32, channel);
        QFETCH(QString, shownName);
        Room room;
        room.panel->ShowRecvChatMsg(sender, QStringLiteral("<<*hello</p>"), channel, false);
        TextGif *box = channel ? room.panel->ManagerBox() : room.panel->PublicBox();
        const QString text = box->toPlainText();
        QVERIFY2(text.contains(shownName), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("hello")));
        // The plain text shows the tags of the card as typed, while the HTML must not contain them
        // as tags: the name was escaped and not drawn in bold.
        QVERIFY(!box->toHtml().contains(QStringLiteral("<b>x</b>")));
        if (channel == 0)
            QVERIFY(sender == QLatin1String("30003") || sender == QLatin1String("40004") ||
                    !text.contains(sender));
        // No head picture file in the program folder: the fallback picture.
        QVERIFY(box->toHtml().contains(QStringLiteral(":/image/PublicImage/AcqHeadPic.png")));
        QCOMPARE(room.panel->flashes, 1);
    }

    // The two folder marks are replaced by the user's own folders. The picture and the link that
    // name other places on the disk come from the sender, and neither address may be left in the
    // box.
    void markersResolveAndCraftedMarkupIsDropped()
    {
        Room room;
        const QString face = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
        const QString pic = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
        room.panel->ShowRecvChatMsg(
            kOther,
            QStringLiteral("<img src=\"%1/fangry.gif\" /><a href=\"file:///%2/p.png\"><img src=\"%2/p.png\" "
                           "title=\"双击可查看原图片\"/></a><img src=\"/etc/evil.png\" /><a "
                           "href=\"file:///bin/sh\">x</a>")
                .arg(face, pic),
            0, false);
        const QString html = room.panel->PublicBox()->toHtml();
        QVERIFY(html.contains(ChatFolders::DefaultFaceFolder() + QStringLiteral("/fangry.gif")));
        QVERIFY(html.contains(room.Images() + QStringLiteral("/p.png")));
        QVERIFY(!html.contains(QStringLiteral("/etc/evil.png")));
        QVERIFY(!html.contains(QStringLiteral("/bin/sh")));
        // The HTML draws the copy in Images, but the picture list, which serves the viewer, names
        // the full file in Temp.
        QVERIFY2(room.panel->PublicBox()->PictureList().contains(room.Temp() + QStringLiteral("/p.png")),
                 qPrintable(room.panel->PublicBox()->PictureList().join(QLatin1Char(','))));
        QString plain = QStringLiteral("<p>plain</p>");
        // Gives false for a text without pictures. The text is passed by reference, as the call
        // may rewrite it, so it cannot be a literal.
        QVERIFY(!room.panel->MakeImageHtml(1, plain, 0));
    }

    // A picture shown before ZqClient downloaded it is drawn once its file arrives.
    void aPictureDownloadedLaterIsDrawnOnRefresh()
    {
        Room room;
        const QString pic = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
        room.panel->ShowRecvChatMsg(kOther,
                                    QStringLiteral("<a href=\"file:///%1/late.png\"><img src=\"%1/late.png\" "
                                                   "title=\"双击可查看原图片\"/></a>")
                                        .arg(pic),
                                    0, false);
        // Has to equal the address under which the document keeps the picture: the plain path,
        // without a file scheme.
        const QUrl url(room.Images() + QStringLiteral("/late.png"));
        QTextDocument *document = room.panel->PublicBox()->document();
        // The document may hold the picture as a QPixmap or as a QImage, so both are brought to
        // QImage before the sizes are compared.
        const auto shown = [&] {
            const QVariant picture = document->resource(QTextDocument::ImageResource, url);
            return picture.userType() == QMetaType::QPixmap ? picture.value<QPixmap>().toImage()
                                                            : picture.value<QImage>();
        };
        QVERIFY(shown().size() != QSize(40, 30)); // drawn as the placeholder
        // The file appears only now, under the name already drawn. Refreshing must replace the
        // picture the document has kept, or the placeholder would stay.
        PictureFile(room.Images(), "late.png", 40, 30);
        room.panel->RefreshChatView();
        QCOMPARE(shown().size(), QSize(40, 30));
    }

    // The boxes draw every kind of line exactly as Qt's own append and
    // insertHtml draw it, whatever came before in either box.
    void linesDrawAsQtAppendsThem_data()
    {
        const QString face = QString::fromLatin1(ChatFolderTokens::kFaceFolder);
        const QString pic = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "<<*hello</p>";
        QTest::newRow("faces and a picture")
            << QStringLiteral(
                   "<<*看<img src=\"%1/fsmile.gif\" />和<img src=\"%1/fangry.gif\" /><a "
                   "href=\"file:///%2/p.png\"><img src=\"%2/p.png\" title=\"双击可查看原图片\"/></a></p>")
                   .arg(face, pic);
        QTest::newRow("coloured paragraphs") << "<<*>>*红</span> one</p><<*<b>two</b></p><<*<br /></p>";
        QTest::newRow("no paragraph") << "plain <i>text</i>";
    }
    void linesDrawAsQtAppendsThem()
    {
        QFETCH(QString, message);
        Room room;
        AppendedBoxes qt;
        const auto received = [&](const QString &sender, quint32 channel) {
            room.panel->ShowRecvChatMsg(sender, message, channel, false);
            QString body = message;
            // The body is prepared in the order of a received line: first the marks are expanded,
            // then the markup is cleaned, then the pictures are resolved. Cleaning works on full
            // tags, so it has to come after the expansion.
            CRoomChatWidget::ConvertChatHtml(false, body);
            body = CRoomChatWidget::DocumentHead() +
                   ChatMarkupSanitizer::SanitizeReceivedHtml(body, room.panel->Folders()) +
                   QStringLiteral("</html>");
            room.panel->MakeImageHtml(1, body, channel);
            const QString name = room.panel->DisplayName(sender);
            qt.Message(channel,
                       CRoomChatWidget::SenderLine(channel, room.panel->HeadPicturePath(sender),
                                                   name.isEmpty() ? sender : name, sender),
                       body);
        };
        // The calls change between the boxes on purpose, because a public line also moves the
        // cursor of the manager box, and the next manager line starts from there.
        received(kOther, 0);
        received(kOther, 1);
        received(QStringLiteral("30003"), 0);
        room.panel->AppendNotifyText(QStringLiteral("系统通知"));
        qt.pub.append(QStringLiteral("系统通知"));
        // After a notify line the cursor is left at the very end, not one character before it as
        // the handler leaves it.
        qt.pub.moveCursor(QTextCursor::End);
        room.panel->ShowSpeakStateNotice(true, 0);
        qt.pub.append(CRoomChatWidget::NoticeLine(CRoomChatWidget::SpeakStateText(true, 0)));
        received(kOther, 1);
        received(kOther, 0);
        QCOMPARE(room.panel->PublicBox()->toHtml(), qt.pub.toHtml());
        QCOMPARE(room.panel->ManagerBox()->toHtml(), qt.manager.toHtml());
        // Compares the cursor as well, since two boxes with the same HTML could still differ in
        // where the next line goes in.
        QCOMPARE(room.panel->PublicBox()->textCursor().position(), qt.pub.textCursor().position());
    }

    // A shown box follows the chat to its newest line, also when the user had scrolled away.
    void theViewFollowsToTheNewestLine()
    {
        Room room;
        // Scroll ranges and cursor rectangles depend on the layout of a visible box, so the panel
        // must be on the screen before they are read.
        room.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.panel.get()));
        TextGif *box = room.panel->PublicBox();
        QScrollBar *bar = box->verticalScrollBar();
        // cursorRect is given in viewport coordinates, so the newest line is in view when the
        // rectangle at the end of the document lies inside the viewport.
        const auto newestLineShown = [box] {
            QTextCursor end(box->document());
            end.movePosition(QTextCursor::End);
            return box->viewport()->rect().contains(box->cursorRect(end));
        };
        for (int i = 0; i < 30; ++i)
            room.panel->ShowRecvChatMsg(kOther, QStringLiteral("<<*line %1</p>").arg(i), 0, false);
        // Makes sure that the 30 lines overflow the box; otherwise value and maximum would both be
        // 0 and the next check would prove nothing.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(newestLineShown());
        // Stands for a user who has scrolled up to read. A chat line and, further down, a notify
        // line must each bring the view back.
        bar->setValue(0);
        room.panel->ShowRecvChatMsg(kOther, QStringLiteral("<<*newest</p>"), 0, false);
        QVERIFY(newestLineShown());
        bar->setValue(0);
        room.panel->AppendNotifyText(QStringLiteral("系统通知"));
        QVERIFY(newestLineShown());
    }

    // The read-only views keep no undo history (Qt keeps none for a view read-only before its content is
    // set): one would grow with every line of a room left open.
    void readOnlyViewsKeepNoUndoHistory()
    {
        Room room;
        for (int i = 0; i < 5; ++i) {
            // Checked at the start of every round, so the first one looks at boxes to which this
            // test has added nothing yet.
            for (TextGif *box : {room.panel->PublicBox(), room.panel->ManagerBox()}) {
                QVERIFY(box->isReadOnly());
                QVERIFY(!box->document()->isUndoRedoEnabled());
                QCOMPARE(box->document()->availableUndoSteps(), 0);
            }
            room.panel->ShowRecvChatMsg(kOther, QStringLiteral("<<*line %1</p>").arg(i), 0, false);
            room.panel->AppendNotifyText(QStringLiteral("系统通知 %1").arg(i));
        }
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->PublicBox()->toPlainText().contains(QStringLiteral("line 4")),
                                 10000);
        QCOMPARE(room.panel->PublicBox()->document()->availableUndoSteps(), 0);
    }

    void notifyTextAndMagicFaceLines()
    {
        Room room;
        room.panel->AppendNotifyText(QStringLiteral("系统通知"));
        QVERIFY(room.panel->PublicBox()->toPlainText().endsWith(QStringLiteral("系统通知")));
        // The name contains the characters * and @, and the link separates its parts by *. They
        // must therefore be encoded in the link, while the visible line shows the name as it is.
        room.panel->SendMagicFace(kOther, QStringLiteral("a*b@X.gif"), QStringLiteral("a*b@X"), 0,
                                  QStringLiteral("/p/a.gif"), 0);
        const QString html = room.panel->PublicBox()->toHtml();
        QVERIFY(
            room.panel->PublicBox()->toPlainText().contains(QStringLiteral("<b>x</b> ： 魔法表情 (a*b@X)")));
        // The link is five parts joined by *, each percent-encoded: * becomes %2A, @ becomes %40
        // and / becomes %2F. A raw * in the name would add a part, and a replay accepts exactly
        // five.
        QVERIFY2(html.contains(QStringLiteral("SEND_MAGICa%2Ab%40X.gif*a%2Ab%40X*0*0*%2Fp%2Fa.gif")),
                 qPrintable(html));
    }

    // ---- bans ----

    void speakStateNoticeTexts_data()
    {
        // Group 0 means everybody and names the room's owner as the one who bans; 1 to 4 are the
        // roles and name the managing team. An unknown group such as 9 gets a text without a
        // group.
        QTest::addColumn<bool>("banned");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 banned") << true << 0 << "所有人已被群主禁言";
        QTest::newRow("1 banned") << true << 1 << "管理员已被管理团队禁言";
        QTest::newRow("2 banned") << true << 2 << "所有普通成员已被管理团队禁言";
        QTest::newRow("3 banned") << true << 3 << "计划员已被管理团队禁言";
        QTest::newRow("4 banned") << true << 4 << "推广员已被管理团队禁言";
        QTest::newRow("9 banned") << true << 9 << "已被管理团队禁言";
        QTest::newRow("0 lifted") << false << 0 << "解除所有人禁言";
        QTest::newRow("4 lifted") << false << 4 << "解除推广员禁言";
        QTest::newRow("9 lifted") << false << 9 << "解除禁言";
    }
    void speakStateNoticeTexts()
    {
        QFETCH(bool, banned);
        QFETCH(int, group);
        QFETCH(QString, text);
        Room room;
        room.panel->ShowSpeakStateNotice(banned, group);
        // Trimmed, because an empty paragraph around the notice does not matter here.
        QCOMPARE(room.panel->PublicBox()->toPlainText().trimmed(), text);
    }

    void mutingDisablesTheInputOnce()
    {
        // Role 1, so the manager button exists and can be seen to go disabled together with the
        // others.
        Room room(1);
        room.Input()->setPlainText(QStringLiteral("draft"));
        // The argument selects the text: 0 says that the owner has muted the user, 1 that the
        // managing team has. The text takes the place of the draft.
        room.panel->SetInputForbidden(0);
        QVERIFY(room.panel->InputForbidden());
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("您已被群主禁言"));
        for (const char *b : {"pushButtonFont", "pushButtonFace", "pushButtonPic", "pushButtonScreen",
                              "pushButtonManager", "pushButtonMember"})
            QVERIFY2(!room.Button(b)->isEnabled(), b);
        QCOMPARE(room.panel->flashes, 1);
        room.panel->SetInputForbidden(1); // already muted: the first text stays
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("您已被群主禁言"));
        QCOMPARE(room.panel->flashes, 1);
        // Undoes the mute by hand on the input box, without SetInputAllowed. The next call then
        // counts as a first mute and writes its own text.
        room.Input()->setReadOnly(false);
        room.Input()->clear();
        room.panel->SetInputForbidden(1);
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("您已被管理团队禁言"));
        room.panel->SetInputAllowed();
        QVERIFY(!room.panel->InputForbidden());
        // Lifting the mute clears the notice and leaves the input empty; the earlier draft does
        // not come back.
        QVERIFY(room.Input()->toPlainText().isEmpty());
        QVERIFY(room.Button("pushButtonMember")->isEnabled());
        // Allowing an input that is not muted keeps what is typed.
        room.Input()->setPlainText(QStringLiteral("typing"));
        room.panel->SetInputAllowed();
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("typing"));
    }

    void managerSendFollowsTheRolesBan()
    {
        Room room(3);
        // The ban is recorded for the role in the member list first. The panel takes it over in
        // the following SetManagerSendVisible call, so this order is needed.
        room.window->UsersList()->SetRoleSpeakState(3, true);
        room.panel->SetManagerSendVisible(true);
        QVERIFY(room.panel->ManagerSendVisible());
        QVERIFY(room.panel->InputForbidden());
        QCOMPARE(room.Input()->toPlainText(), QStringLiteral("您已被管理团队禁言"));
        room.window->UsersList()->SetRoleSpeakState(3, false);
        // With the role's ban lifted, the same call also frees the input, even though it hides the
        // button.
        room.panel->SetManagerSendVisible(false);
        QVERIFY(!room.panel->ManagerSendVisible());
        QVERIFY(!room.panel->InputForbidden());
    }

    // ---- history ----

    void historyOfThisRoomInTimeOrder()
    {
        // The sixth argument is the channel: the line "first" has 1 and belongs in the manager
        // box. The line of room 8002 must not appear, and the last row shows that stored markup is
        // cleaned like received markup.
        Room room(2, 0, [](CHandleDBChat &db) {
            db.DBInsertChatHistory(kOther, "8001", "2026-01-01 10:00:02", "<<*second</p>", "", 0, 2, 0, "");
            db.DBInsertChatHistory(kOther, "8002", "2026-01-01 10:00:01", "<<*elsewhere</p>", "", 0, 3, 0,
                                   "");
            db.DBInsertChatHistory(kOther, "8001", "2026-01-01 10:00:00", "<<*first</p>", "", 1, 1, 0, "");
            db.DBInsertChatHistory(kOther, "8001", "2026-01-01 10:00:03",
                                   "<img src=\"/etc/passwd.png\" /><a href=\"file:///usr/bin/env\">third</a>",
                                   "", 0, 4, 0, "");
        });
        const QString text = room.panel->PublicBox()->toPlainText();
        // Guards the comparison below: indexOf gives -1 for a missing text, which would count as
        // coming before "third".
        QVERIFY(text.indexOf(QStringLiteral("second")) >= 0);
        QVERIFY(text.indexOf(QStringLiteral("second")) < text.indexOf(QStringLiteral("third")));
        QVERIFY(!text.contains(QStringLiteral("elsewhere")));
        QVERIFY(room.panel->ManagerBox()->toPlainText().contains(QStringLiteral("first")));
        const QString html = room.panel->PublicBox()->toHtml();
        QVERIFY(!html.contains(QStringLiteral("/etc/passwd")) &&
                !html.contains(QStringLiteral("/usr/bin/env")));
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("get chat history failed")));
    }

    // A room without stored chat is no error and logs nothing, while a database that was never
    // opened does log one.
    void emptyAndUnreadableHistory()
    {
        {
            // The inner block ends the first Room before the second is built. Both set the same
            // globals, and a late end of the first would clear those of the second.
            Room room;
            QVERIFY(room.panel->PublicBox()->toPlainText().isEmpty());
            QVERIFY(!CapturedLog::Text().contains(QStringLiteral("get chat history failed from local DB")));
        }
        Room unread(2, 0, {}, false);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("get chat history failed from local DB")));
    }

    void aReceivedNoticeIsDrawnAndStored()
    {
        Room room;
        room.brimle.get();
        room.link->Deliver(0, RoomAnswer(65596, 0,
                                         UdtRoomPeer::ChatRecord(kRoom, kOther.toLatin1(), 0, 0,
                                                                 "<<*你好</p>", "2026-02-02 02:02:02", 9)));
        QTRY_VERIFY_WITH_TIMEOUT(room.panel->PublicBox()->toPlainText().contains(QStringLiteral("你好")),
                                 5000);
        room.db.Flush();
        QList<QStringList> rows;
        QVERIFY(room.db.SelectHistoryByTime(rows));
        // The record is stored as it came in, with its mark "<<*" and the sender's time. It is
        // expanded only for drawing, so the box shows plain words.
        QCOMPARE(rows.first().at(4), QStringLiteral("<<*你好</p>"));
        QCOMPARE(rows.first().at(3), QStringLiteral("2026-02-02 02:02:02"));
    }

    // A peer's notice line (msgtype 2) is cleaned as chat lines are: lengths held in range, no picture
    // outside the user's folders read, no file: link kept; its text stays.
    void noticeLinesAreCleanedAsChatLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("huge margins") << "<p style=\"margin-left:50000px;margin-top:50000px\">通知</p>";
        // The marker is filled with the path of a real picture outside the user's folders, so it
        // could be loaded if the cleaning let it through.
        QTest::newRow("local picture") << "<p>通知<img src=\"%1\" /></p>";
        QTest::newRow("file link") << "<p><a href=\"file:///etc/passwd\">通知</a></p>";
    }
    void noticeLinesAreCleanedAsChatLines()
    {
        QFETCH(QString, line);
        Room room;
        QTemporaryDir elsewhere;
        const QString picture = elsewhere.filePath(QStringLiteral("secret.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        // Only one row has a marker to fill.
        if (line.contains(QLatin1String("%1")))
            line = line.arg(picture);
        room.link->Deliver(0, RoomAnswer(65596, 0,
                                         UdtRoomPeer::ChatRecord(kRoom, kOther.toLatin1(), 2, 0,
                                                                 line.toUtf8(), "2026-02-02 02:02:02", 9)));
        TextGif *box = room.panel->PublicBox();
        // The notice passes through the queue first, hence the wait. It also proves that the text
        // itself outlives the cleaning.
        QTRY_VERIFY_WITH_TIMEOUT(box->toPlainText().contains(QStringLiteral("通知")), 5000);
        // Checks the drawn document and not the HTML text: every paragraph for its left and top
        // margin, where 50000 must have come down to 800 or less, and every piece of text for
        // pictures and file links.
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            QVERIFY2(block.blockFormat().leftMargin() <= 800, qPrintable(box->toHtml()));
            QVERIFY2(block.blockFormat().topMargin() <= 800, qPrintable(box->toHtml()));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY2(!format.isImageFormat(), qPrintable(box->toHtml()));
                QVERIFY2(!format.anchorHref().startsWith(QLatin1String("file:")), qPrintable(box->toHtml()));
            }
        }
    }

    // The boxes that only show the room's chat keep no undo history (a text browser keeps none), so a room
    // that never closes does not pile one up.
    void readOnlyBoxesKeepNoUndoHistory()
    {
        Room room;
        for (int i = 0; i < 10; ++i) {
            // i % 2 sends the lines to both channels in turn, so each of the two boxes has content
            // when it is checked.
            room.panel->ShowRecvChatMsg(kOther, QStringLiteral("<<*line %1</p>").arg(i), quint32(i % 2),
                                        false);
            room.panel->AppendNotifyText(QStringLiteral("<b>通知 %1</b>").arg(i));
        }
        for (TextGif *box : {room.panel->PublicBox(), room.panel->ManagerBox()}) {
            QVERIFY(box->toPlainText().contains(QStringLiteral("line")));
            qWarning() << "UNDO" << box->document()->isUndoRedoEnabled()
                       << box->document()->availableUndoSteps() << box->document()->blockCount();
            QCOMPARE(box->document()->availableUndoSteps(), 0);
        }
    }

    // ---- font ----

    void fontChangesWriteTheirKeyAndColourIsHex()
    {
        Room room;
        const QString ini = room.info.GetIniPath();
        {
            // Another writer changes the font style after the panel has read its settings. The
            // inner block matters: ending it writes the change to the file before the panel writes
            // its own key.
            QSettings other(ini, QSettings::IniFormat);
            other.setValue(QStringLiteral("LOGINUSER/FontStyle"),
                           QStringLiteral("黑体")); // ZqClient meanwhile
        }
        room.panel->changeFontSizes(QStringLiteral("14"));
        QSettings file(ini, QSettings::IniFormat);
        // The new size must be there and the other writer's style must have survived, so the panel
        // may write just the key that changed and not its whole set.
        QCOMPARE(file.value(QStringLiteral("LOGINUSER/FontSize")).toInt(), 14);
        QCOMPARE(file.value(QStringLiteral("LOGINUSER/FontStyle")).toString(), QStringLiteral("黑体"));
        room.panel->chosenColor = QColor(1, 2, 171);
        room.panel->onbtnFontColorClicked();
        // Each part is written as two lower-case hex digits: 1, 2 and 171 give 01, 02 and ab.
        QCOMPARE(room.info.GetFontColor(), QStringLiteral("#0102ab"));
        // An invalid colour, as after a cancelled dialog, is logged and leaves the earlier one in
        // force.
        room.panel->chosenColor = QColor();
        room.panel->onbtnFontColorClicked();
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("set TextColor isWrong")));
        QCOMPARE(room.info.GetFontColor(), QStringLiteral("#0102ab"));
        room.panel->onbtnBoldFontClicked();
        QVERIFY(room.info.GetFontBold());
    }

    // ---- kit variants ----

    void linksOpenByTheBrimleRule_data()
    {
        // TEMP stands for the room's Temp folder, whose path is known only at run time; the test
        // fills it in. Opened are web addresses and harmless files in the user's folders, but not
        // a web address with Images in its path nor an executable file.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened"); // the desktop call, empty: none
        QTest::newRow("Images in a web address") << "http://x.example/Images/a"
                                                 << "";
        QTest::newRow("web") << "http://x.example/a"
                             << "open http://x.example/a";
        QTest::newRow("secure web") << "https://x.example/a"
                                    << "open https://x.example/a";
        QTest::newRow("temp file") << "TEMP/note.txt"
                                   << "open file://TEMP/note.txt";
        QTest::newRow("outside the folders") << "file:///etc/hostname"
                                             << "";
        QTest::newRow("program in temp") << "TEMP/run.sh"
                                         << "";
    }
    void linksOpenByTheBrimleRule()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        Room room;
        QFile note(room.Temp() + QStringLiteral("/note.txt"));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        QFile run(room.Temp() + QStringLiteral("/run.sh"));
        QVERIFY(run.open(QIODevice::WriteOnly));
        run.write("#!/bin/sh\n");
        run.close();
        // The execute permission is set so that the file is a program by its mode as well as by
        // its suffix.
        run.setPermissions(run.permissions() | QFileDevice::ExeOwner);
        // The canonical path is used because the temporary folder may be reached through a
        // symbolic link, and the expected call has to match exactly.
        const QString temp = QFileInfo(room.Temp()).canonicalFilePath();
        link.replace(QStringLiteral("TEMP"), QStringLiteral("file://") + temp);
        opened.replace(QStringLiteral("TEMP"), temp);
        // Drops what building the window and the panel may have recorded.
        room.desktop.calls.clear();
        room.panel->PublicBox()->OpenUrlContent(QUrl(link));
        QCOMPARE(room.desktop.CallsStartingWith(QStringLiteral("open")),
                 opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void magicFaceLinkReplays_data()
    {
        // A replay needs five parts, a plain file name once decoded, and a face known to the
        // catalogue; each refused row breaks one of these. In the path row ..%2F..%2Fx.gif decodes
        // to ../../x.gif.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("logged");
        QTest::newRow("five parts") << "file:///SEND_MAGICfangry.gif*fangry*0*0*%2Fp%2Ff.gif" << true << "";
        QTest::newRow("four parts") << "file:///SEND_MAGICfangry.gif*fangry*0*0" << false
                                    << "Arguement is invalid!";
        QTest::newRow("a path") << "file:///SEND_MAGIC..%2F..%2Fx.gif*x*0*0*y" << false
                                << "no plain file name";
        QTest::newRow("not in the catalogue")
            << "file:///SEND_MAGICother.gif*other*0*0*y" << false << "not in the catalogue";
    }
    void magicFaceLinkReplays()
    {
        QFETCH(QString, link);
        QFETCH(bool, played);
        QFETCH(QString, logged);
        Room room;
        QTemporaryDir faces;
        QFile face(faces.filePath(QStringLiteral("fangry@X.gif")));
        QVERIFY(face.open(QIODevice::WriteOnly));
        face.close();
        CMagicFaceWidget *panel = room.window->MagicFace();
        panel->LoadFaces(faces.path());
        // Counted after the setup, so that a line added by the replay would show.
        const int lines = room.panel->PublicBox()->document()->blockCount();
        room.panel->PublicBox()->OpenUrlContent(QUrl(link));
        QCOMPARE(panel->Player() != nullptr, played);
        // A replay sends nothing and writes no line.
        QVERIFY(room.link->Requests().isEmpty() || room.link->Requests().last().MsgId() != 80);
        QCOMPARE(room.panel->PublicBox()->document()->blockCount(), lines);
        if (!logged.isEmpty())
            QVERIFY(CapturedLog::Text().contains(logged));
        QVERIFY(room.desktop.CallsStartingWith(QStringLiteral("open")).isEmpty());
    }

    void facePickerInsertsAndHides()
    {
        Room room;
        FaceWidget *picker = room.panel->FacePopup();
        QVERIFY(picker->HasBrimleLook());
        QVERIFY(picker->findChild<QWidget *>(QStringLiteral("FaceWid")));
        QVERIFY(picker->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(picker->FaceCount() > 0);
        picker->show();
        // Ten faces to a row make row 5, column 0 the index 50. A cell without a face inserts
        // nothing and leaves the picker open.
        picker->faceShow(5, 0); // index 50: beyond the faces
        QVERIFY(picker->isVisible());
        QVERIFY(room.Input()->toPlainText().isEmpty());
        QCOMPARE(room.Input()->toHtml().contains(QStringLiteral("<img")), false);
        // Row 0, column 1 is index 1, so the input must name the picture FaceName(1), and the
        // picker closes after the choice.
        picker->faceShow(0, 1);
        QVERIFY(!picker->isVisible());
        QVERIFY(room.Input()->toHtml().contains(ChatFolders::DefaultFaceFolder() + QLatin1Char('/') +
                                                picker->FaceName(1)));
        // The inserted GIF runs as a movie in the input box too, so it is counted once there.
        QCOMPARE(room.Input()->MovieCount(), 1);
    }

    void cellStyles_data()
    {
        // The styles are compared to the character. The last column, 9, has no space before
        // "image", but the final cell at row 4, column 9 has one again.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("style");
        QTest::newRow("inside") << 2 << 3 << "border:1px solid #e7e8e9; image: url(/f/a.gif);";
        QTest::newRow("last column") << 1 << 9 << "border:1px solid #e7e8e9;image: url(/f/a.gif);";
        QTest::newRow("last row, last column") << 4 << 9 << "border:1px solid #e7e8e9; image: url(/f/a.gif);";
    }
    void cellStyles()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, style);
        QCOMPARE(ZqFaceListWidget::BrimleCellStyle(row, column, QStringLiteral("/f/a.gif")), style);
    }

    void escapeClosesPickerAndViewer()
    {
        Room room;
        FaceWidget *picker = room.panel->FacePopup();
        picker->show();
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
        const QString picture = PictureFile(room.Images(), "v.png", 20, 20);
        // The list holds the shown picture alone, so the viewer has nothing to page to.
        room.panel->ShowPictrueDlg(picture, {picture});
        ShowPictrueDialog *viewer = room.panel->PictureViewer();
        QVERIFY(viewer && viewer->isVisible());
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
    }

    void userSubPathMakesBothFolders()
    {
        Room room;
        // Removes what the setup has made, so that both folders really have to be created again.
        QDir(room.info.GetUserFilesPath()).removeRecursively();
        for (const QString sub : {QStringLiteral("/Temp"), QStringLiteral("/Images")}) {
            QString path = sub;
            // The path goes both ways: it enters as the part below the user's folder, such as
            // "/Temp", and comes back as the full path.
            MakeUserSubPath(room.info, path);
            QCOMPARE(path, room.info.GetUserFilesPath() + sub);
            QVERIFY(QFileInfo(path).isDir());
        }
    }
};

// Creates a QApplication, which widgets need. The moc output is included after it because the test
// class is defined in this source file.
QTEST_MAIN(TestRoomChatWidget)
#include "tst_croomchatwidget.moc"
