/*
 * Checks the chat text box: how messages are appended and dropped, faces animated, links and
 * pictures opened, and menus and saving offered. Nothing reaches the real desktop: init installs a
 * recording DesktopPlatform, a RecordingOpener stands in for the picture viewer, and TestBox keeps
 * the notices and counts the dialogs. A test drives the box and then compares these records, where
 * an empty list means that nothing was done. The owner and the desktop are global pointers, so
 * they are set before each test and taken back after it.
 */
#include "chatkitfixtures.h"
#include "chattextconvert.h"
#include "mymenu.h"
#include "recordingdesktopplatform.h"
#include "textgiftesting.h"

#include <QAction>
#include <QImageReader>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

// Data rows give the box kind as a plain number. By the menus and fonts expected here, 0 and 3 are
// inputs, 1 and 4 are displays, and 2, 5 and 6 get just the short menu.
class TestTextGif : public QObject
{
    Q_OBJECT

private:
    ChatOwner m_owner;
    // One recorder serves all tests, so init has to empty its calls.
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<UserRoot> m_root;

    /** @brief A display box holding one picture of the user's Images folder. */
    QString AddPicture(TextGif &box, const QString &name, bool makeFile = true)
    {
        const QString shown = m_root->folders.imagesPath + "/" + name;
        if (makeFile) {
            // The full-size picture must be in Temp first, because the thumbnail call gets only
            // the name and the folders. Its 300 x 150 pixels later tell it from the smaller shown
            // copy.
            WritePicture(m_root->folders.tempPath + "/" + name, QSize(300, 150));
            MakePictrueThumbnail(name, m_root->folders);
        }
        QString html = QString("<img src=\"%1\" />").arg(shown);
        ConvertPictrueTags(html, m_root->folders.faceFolder);
        // Registering the path is what puts the picture on the list the viewer steps through;
        // appending the HTML only displays it.
        box.AddPictruePath(shown);
        box.AppendChatHtml(html, false);
        return shown;
    }

    /** @brief Puts the caret right after the first picture of the box. */
    static void CaretAfterFirstImage(TextGif &box)
    {
        QTextCursor c(box.document());
        while (!c.atEnd()) {
            c.movePosition(QTextCursor::NextCharacter);
            // charFormat describes the character before the cursor, so the loop stops just behind
            // the picture. Without a picture the caret ends up at the end of the text.
            if (c.charFormat().isImageFormat())
                break;
        }
        // The cursor made above is separate from the box's own, so it has to be handed back to
        // move the caret.
        box.setTextCursor(c);
    }

private slots:
    void init()
    {
        m_root = std::make_unique<UserRoot>();
        m_owner.folders = m_root->folders;
        // emptyInputTypesInUserFont changes this font, so every test starts again from a default
        // one.
        m_owner.font = ChatFont();
        WidgetKit::SetOwner(&m_owner);
        m_desktop.calls.clear();
        DesktopPlatform::SetCurrent(&m_desktop);
    }
    void cleanup()
    {
        // Both pointers lead to members of this object and must not stay set beyond the test.
        WidgetKit::SetOwner(nullptr);
        DesktopPlatform::SetCurrent(nullptr);
    }

    // The box keeps the newest messages: a head line and what follows it
    // (a body, a notice) go together; a head that markup forges counts not.
    void messageLimitKeepsTheNewest()
    {
        TestBox box;
        box.SetBrowserType(TextGif::KindChatDisplay);
        box.SetMessageLimit(3);
        // The second argument of AppendChatHtml marks a head: true starts a new message, false
        // adds to the last one.
        const auto head = [](int n) { return QString("<p>head %1</p>").arg(n); };
        for (int n = 0; n < 6; ++n) {
            box.AppendChatHtml(head(n), true);
            // The style sets the block's user state through Qt's own markup, so this body poses as
            // a head. It is appended with false and must not raise the count.
            box.AppendChatHtml(QString("<p style=\"-qt-user-state:1\">body %1</p><p>more %1</p>").arg(n),
                               false);
            if (n == 4)
                box.AppendChatHtml("<p>notice</p>", false);
        }
        // Six heads went in and the limit is 3, so messages 0 to 2 are gone with both body lines,
        // and the notice stays with message 4.
        QCOMPARE(box.MessageCount(), 3);
        QCOMPARE(box.toPlainText(),
                 QString("head 3\nbody 3\nmore 3\nhead 4\nbody 4\nmore 4\nnotice\nhead 5\nbody 5\nmore 5"));
        QCOMPARE(box.document()->begin().blockFormat().leftMargin(), 0.0);
        // Cutting off the oldest blocks must not shift the formats of the first remaining ones:
        // the head keeps margin 0 and its body 10.
        QCOMPARE(box.document()->begin().next().blockFormat().leftMargin(), 10.0);

        // After the box was cleared the count starts anew.
        box.clear();
        for (int n = 10; n < 14; ++n)
            box.AppendChatHtml(head(n), true);
        // Four heads follow the clearing, so just head 10 is dropped. Had the old count survived,
        // more would be missing.
        QCOMPARE(box.MessageCount(), 3);
        QCOMPARE(box.toPlainText(), QString("head 11\nhead 12\nhead 13"));
        // An undo step would keep the removed messages in memory and could bring them back.
        QVERIFY(!box.document()->isUndoAvailable());
    }

    void sameGifUrlRunsOneMovie()
    {
        TextGif box;
        const QString face = m_root->folders.faceFolder + "/f00.gif";
        QVERIFY(QFile::copy(SmileGif(), face));
        const QString html = QString("<p><img src=\"%1\" /> and <img src=\"%1\" /></p>").arg(face);
        box.AppendChatHtml(html, false);
        box.AnimateFaces(html);
        // The second call repeats the first on purpose: two tags and two passes still have to end
        // in one movie.
        box.AnimateFaces(html);
        QCOMPARE(box.MovieCount(), 1);
        // Asking directly for an address that already has a movie is refused with false.
        QVERIFY(!box.addAnimation(QUrl(face), face));
        // The movie feeds the one image resource both pictures draw.
        QTRY_VERIFY_WITH_TIMEOUT(
            box.document()->resource(QTextDocument::ImageResource, QUrl(face)).userType() ==
                QMetaType::QPixmap,
            3000);
    }

    void animationRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("logged");
        // This file exists, so the refusal comes from its type, while the next row has the right
        // suffix but no file.
        QTest::newRow("not a gif") << "a.png" << true << "The PicFile is not a gif Picture";
        QTest::newRow("missing file") << "gone.gif" << false << "picture is not exists";
    }
    void animationRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(QString, logged);
        const QString path = m_root->folders.faceFolder + "/" + name;
        if (create)
            WritePicture(path, QSize(10, 10));
        TextGif box;
        // The capture has to stand before the call, or the logged line would be missed.
        LogCapture log;
        QVERIFY(!box.addAnimation(QUrl(path), path));
        QCOMPARE(box.MovieCount(), 0);
        QVERIFY2(log.Lines().join('\n').contains(logged), qPrintable(log.Lines().join('\n')));
    }

    void emptyInputTypesInUserFont_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("userFont");
        QTest::newRow("chat input") << 0 << true;
        QTest::newRow("room input") << 3 << true;
        QTest::newRow("display") << 1 << false;
    }
    void emptyInputTypesInUserFont()
    {
        QFETCH(int, kind);
        QFETCH(bool, userFont);
        m_owner.font.family = "DejaVu Serif";
        m_owner.font.color = "#12ab34";
        m_owner.font.pointSize = 15;
        m_owner.font.bold = true;
        m_owner.font.italic = true;
        m_owner.font.underline = true;
        TextGif box;
        box.SetBrowserType(char(kind));
        box.setReadOnly(false);
        // Text goes in and is cleared again, so the box really passes through becoming empty, the
        // moment at which an input takes the user's font.
        box.setPlainText("old text");
        box.clear();
        QTest::keyClicks(&box, "ab");
        QCOMPARE(box.toPlainText(), QString("ab"));
        QTextCursor c(box.document());
        // Position 1 lies behind the first typed letter, so charFormat gives the format of that
        // letter.
        c.setPosition(1);
        const QTextCharFormat f = c.charFormat();
        // Each line compares a match with the expected answer, so in the display row all six
        // properties must differ from the user's font.
        QCOMPARE(f.fontFamily() == "DejaVu Serif", userFont);
        QCOMPARE(f.fontWeight() == QFont::Bold, userFont);
        QCOMPARE(f.fontItalic(), userFont);
        QCOMPARE(f.fontUnderline(), userFont);
        QCOMPARE(f.foreground().color() == QColor("#12ab34"), userFont);
        QCOMPARE(int(f.fontPointSize()) == 15, userFont);

        // Removing the text again brings the font back for the next words.
        if (userFont) {
            box.selectAll();
            QTest::keyClick(&box, Qt::Key_Delete);
            // The family changes after the text was deleted and before the box is emptied once
            // more. Seeing the new one shows that the font is read from the owner again and not
            // remembered.
            m_owner.font.family = "DejaVu Sans";
            box.setPlainText("");
            QTest::keyClicks(&box, "c");
            QTextCursor again(box.document());
            again.setPosition(1);
            QCOMPARE(again.charFormat().fontFamily(), QString("DejaVu Sans"));
        }
    }

    void pasteOnlyEmits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("chat input") << 0;
        QTest::newRow("room input") << 3;
        QTest::newRow("display") << 1;
        QTest::newRow("history") << 2;
    }
    void pasteOnlyEmits()
    {
        QFETCH(int, kind);
        TextGif box;
        box.SetBrowserType(char(kind));
        box.setReadOnly(false);
        box.setPlainText("x");
        // The pointers are kept, not the text, so the comparison proves that the very object
        // passed in was handed on.
        QList<const QMimeData *> emitted;
        connect(&box, &TextGif::insertData, this, [&](const QMimeData *d) { emitted << d; });
        QMimeData data;
        data.setText("pasted");
        box.insertFromMimeData(&data);
        QCOMPARE(emitted, QList<const QMimeData *>{&data});
        // The box itself inserts nothing; whoever receives the signal decides what goes into the
        // text.
        QCOMPARE(box.toPlainText(), QString("x"));
    }

    void linkClicks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("calls");
        const QString recv = "RECV"; // replaced by the RecvFiles folder
        // The marks at the end of a link choose the action and are cut off before the path is
        // used. With SEND_FILE the file itself is opened, with OPEN*FILE its folder is shown.
        QTest::newRow("send-file link opens the file")
            << "file:///RECV/报告 1.txtSEND_FILE" << QStringList{"open file:///RECV/报告 1.txt"};
        QTest::newRow("open-file mark shows it in its folder")
            << "file:///RECV/报告 1.txtOPEN*FILE" << QStringList{"show /RECV/报告 1.txt"};
        QTest::newRow("open-file mark of a gone file opens the folder")
            << "file:///RECV/gone.txtOPEN*FILE" << QStringList{"open file:///RECV"};
        QTest::newRow("web link") << "http://www.zq.cn/a?b=1" << QStringList{"open http://www.zq.cn/a?b=1"};
        QTest::newRow("https link") << "https://zq.cn/" << QStringList{"open https://zq.cn/"};
        QTest::newRow("ftp link") << "ftp://zq.cn/f" << QStringList{"open ftp://zq.cn/f"};
        // The suffix is in capitals, so pictures have to be recognised regardless of case.
        QTest::newRow("picture link does nothing") << "file:///RECV/p.PNG" << QStringList();
        // This name doesn't end like a picture and no such file is made, so it is the face folder
        // alone that keeps the click silent, without even a notice.
        QTest::newRow("face link does nothing") << "file:///FACE/f00.txt" << QStringList();
    }
    void linkClicks()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, calls);
        // The canonical path has its symbolic links resolved, so the link and the recorded call
        // agree even where the temporary folder is reached through one.
        const QString recv = QFileInfo(m_root->folders.recvFilesPath).canonicalFilePath();
        QVERIFY(WritePicture(recv + "/p.PNG", QSize(5, 5)));
        QFile f(recv + "/报告 1.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        link.replace("/RECV", recv).replace("/FACE", m_root->folders.faceFolder);
        for (QString &call : calls)
            call.replace("/RECV", recv);
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        box.OpenUrlContent(QUrl(link));
        QCOMPARE(m_desktop.calls, calls);
        QCOMPARE(box.notices, QStringList());
        QCOMPARE(opener.shown, QStringList());
    }

    void goneFilesGiveTheNotices()
    {
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        box.OpenUrlContent(QUrl("file:///" + m_root->folders.recvFilesPath + "/gone.txtSEND_FILE"));
        // The folder "sub" is missing as well, which gives the folder notice. In linkClicks a gone
        // file in an existing folder just opens that folder.
        box.OpenUrlContent(QUrl("file:///" + m_root->folders.recvFilesPath + "/sub/gone.txtOPEN*FILE"));
        QCOMPARE(box.notices, (QStringList{"您打开的文件不存在！", "您打开的文件夹不存在！"}));
        QCOMPARE(m_desktop.calls, QStringList());
    }

    void boxWithoutOpenerIgnoresClicks()
    {
        TestBox box;
        const QString shown = AddPicture(box, "p1.png");
        // The file really exists, so the silence below is due to the missing opener and not to a
        // missing file.
        QFile f(m_root->folders.recvFilesPath + "/a.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        box.OpenUrlContent(QUrl("file:///" + f.fileName() + "SEND_FILE"));
        box.OpenUrlContent(QUrl("http://www.zq.cn"));
        CaretAfterFirstImage(box);
        QTest::mouseDClick(box.viewport(), Qt::LeftButton);
        box.OpenPictureLink(shown);
        QCOMPARE(m_desktop.calls, QStringList());
        QCOMPARE(box.notices, QStringList());
    }

    void doubleClickOpensTheViewer()
    {
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        box.SetBrowserType(TextGif::KindChatDisplay);
        const QString first = AddPicture(box, "p1.png");
        AddPicture(box, "p2.png");
        box.resize(400, 300);
        // The box is shown at a fixed size so that the text is laid out and cursorRect gives
        // usable coordinates.
        box.show();
        CaretAfterFirstImage(box);
        box.OpenUrlContent(QUrl("file:///" + first)); // a single click does nothing
        QCOMPARE(opener.shown, QStringList());
        const QRect r = box.cursorRect();
        // The caret stands at the right edge of the first picture, so a point 4 pixels to the left
        // of it lies on the picture.
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, r.center() - QPoint(4, 0));
        // The opener gets the path of the shown copy, while the list next to it holds the Temp
        // files.
        QCOMPARE(opener.shown, QStringList{first});
        // The viewer steps through the full-size copies.
        QCOMPARE(opener.lists.first(),
                 (QStringList{m_root->folders.tempPath + "/p1.png", m_root->folders.tempPath + "/p2.png"}));
        QCOMPARE(m_desktop.calls, QStringList());
    }

    void missingPictureShowsLoadingThenLooksAgain()
    {
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        TextGifTiming timing;
        // A wait of 20 ms keeps the test short. It has to be set before the link is opened.
        timing.loadCheckMs = 20;
        box.SetTiming(timing);
        const QString late = m_root->folders.imagesPath + "/late.png";
        box.OpenPictureLink(late);
        QCOMPARE(opener.shown, QStringList{":/images/face/load.gif"});
        // The first entry came at once, the second only after the wait, so the event loop has to
        // run until the box has looked again.
        QTRY_COMPARE_WITH_TIMEOUT(opener.shown.size(), 2, 2000);
        QCOMPARE(opener.shown.last(), QString(":/images/face/error.gif"));

        QVERIFY(WritePicture(late, QSize(20, 20)));
        box.OpenPictureLink(m_root->folders.imagesPath + "/late2.png");
        // No events are handled between the click and this copy, so the second look can't come
        // before the file is there. The loading picture is then entry 3 and the real one entry 4.
        QFile::copy(late, m_root->folders.imagesPath + "/late2.png");
        QTRY_COMPARE_WITH_TIMEOUT(opener.shown.size(), 4, 2000);
        QCOMPARE(opener.shown.last(), m_root->folders.imagesPath + "/late2.png");
    }

    void menus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("entries");
        const QStringList input{"复制", "选择所有", "剪贴", "粘贴", "清除所有"};
        const QStringList display{"选择所有", "复制", "清除所有"};
        const QStringList other{"复制", "选择所有"};
        QTest::newRow("0") << 0 << input;
        QTest::newRow("3") << 3 << input;
        QTest::newRow("1") << 1 << display;
        QTest::newRow("4") << 4 << display;
        QTest::newRow("2") << 2 << other;
        QTest::newRow("5") << 5 << other;
        QTest::newRow("6") << 6 << other;
    }
    void menus()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        TestBox box;
        box.SetBrowserType(char(kind));
        box.setPlainText("just words");
        // The caller owns the built menu, hence the unique_ptr. It is never popped up, as this
        // would block the test.
        std::unique_ptr<MyMenu> plain(box.BuildRightMenu());
        QStringList seen;
        for (QAction *a : plain->actions())
            seen << a->text();
        QCOMPARE(seen, entries);

        AddPicture(box, "p1.png");
        CaretAfterFirstImage(box);
        // With the caret behind a picture, every kind of box gets one more entry, and it comes
        // last.
        std::unique_ptr<MyMenu> withPicture(box.BuildRightMenu());
        QCOMPARE(withPicture->actions().last()->text(), QString("图片另存为"));
        QCOMPARE(withPicture->actions().size(), entries.size() + 1);
    }

    void saveAsWithJpegFilter()
    {
        TestBox box;
        box.SetBrowserType(TextGif::KindChatDisplay);
        AddPicture(box, "p1.png");
        CaretAfterFirstImage(box);
        std::unique_ptr<MyMenu> menu(box.BuildRightMenu());
        QTemporaryDir out;
        // These are the answers TestBox gives in place of the file dialog: a name without a
        // suffix, and a filter with spaces that must be trimmed before ".jpeg" is taken from it.
        box.saveFile = out.path() + "/saved";
        box.saveFilter = " *.jpeg ";
        menu->actions().last()->trigger();
        QCOMPARE(box.dialogs, 1);
        // The full-size copy of Temp is saved, not the shown one.
        QCOMPARE(QImageReader(out.path() + "/saved.jpeg").size(), QSize(300, 150));
        // A name that already ends in the suffix, in whatever case, gets no second one.
        QCOMPARE(TextGif::SaveAsFileName("/d/x.JPEG", "*.jpeg"), QString("/d/x.JPEG"));
        QCOMPARE(TextGif::SaveAsFileName("/d/x", "*.png"), QString("/d/x.png"));
    }

    void facesAreNeverSaved()
    {
        TestBox box;
        const QString face = m_root->folders.faceFolder + "/f00.gif";
        QVERIFY(QFile::copy(SmileGif(), face));
        box.AppendChatHtml(QString("<img src=\"%1\" />").arg(face), false);
        CaretAfterFirstImage(box);
        std::unique_ptr<MyMenu> menu(box.BuildRightMenu());
        // An answer stands ready for the dialog, so a count of 0 means that the save stopped
        // before asking.
        box.saveFile = "/tmp/never";
        box.saveFilter = "*.gif";
        box.PicAnotherSave();
        QCOMPARE(box.dialogs, 0);
    }

    void bodyStandsRightOfItsHead()
    {
        TextGif box;
        box.AppendChatHtml("<p>张三 12:00</p>", true);
        box.AppendChatHtml("<p>line one</p><p>line two</p>", false);
        box.AppendChatHtml("<p>李四 12:01</p>", true);
        QList<qreal> margins;
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
            margins << b.blockFormat().leftMargin();
        // Every block of a body is indented, not just its first: two body lines give two margins
        // of 10 between the heads.
        QCOMPARE(margins, (QList<qreal>{0, 10, 10, 0}));
        box.PrependChatHtml("<p>older</p>");
        QCOMPARE(box.document()->begin().text(), QString("older"));
    }

    void picturesAppendAsTheBrowserShowsThem()
    {
        // The box puts pictures in as plain inline images; the document is
        // the one QTextBrowser::append makes of the same text.
        const QString face = m_root->folders.faceFolder + "/f00.gif";
        QVERIFY(QFile::copy(SmileGif(), face));
        const QString html = QString("<html><body style=\" font-size:10pt;\"><p>看<img src=\"%1\" />和"
                                     "<img src=\"%1\" /></p><p>第二行 <b>粗</b></p></body></html>")
                                 .arg(face);
        TextGif box;
        QTextBrowser browser;
        // The second round appends to a document that already has text, which is a different case
        // from filling an empty one.
        for (int i = 0; i < 2; ++i) {
            box.AppendChatHtml(html, true);
            browser.append(html);
        }
        QCOMPARE(box.toHtml(), browser.toHtml());
        int pictures = 0;
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    pictures += it.fragment().length();
        QCOMPARE(pictures, 4);
    }

    void picturePathsPointAtTheFullSizeCopy()
    {
        TextGif box;
        const QString images = m_root->folders.imagesPath;
        box.AddPictruePath(images + "/a.png");
        box.AddPictruePath(images + "/a.png");
        box.AddPictruePath("/elsewhere/Images/b.png");
        box.AddPictruePath("");
        // The repeated path is listed once and the empty one dropped. A path in the user's own
        // Images folder turns into its Temp twin even though no file was written, while a foreign
        // folder that is also called Images stays as it is.
        QCOMPARE(box.PictureList(),
                 (QStringList{m_root->folders.tempPath + "/a.png", "/elsewhere/Images/b.png"}));
    }
};

QTEST_MAIN(TestTextGif)
#include "tst_textgif.moc"
