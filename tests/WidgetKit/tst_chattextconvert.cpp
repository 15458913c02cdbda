/*
 * Checks the functions that turn an edited message into the form sent to others and back into
 * something to show. The address and picture converters change a string in place and are compared
 * with expected texts and with the slower forms in ChatConvertOracle. Thumbnails are made from a
 * file in the temp folder and written under the same name in the images folder. One test joins
 * these steps between two separate user roots: convert, cut, put in folder tokens, then clean,
 * resolve and display.
 */
#include "chatconvertoracle.h"
#include "chatfoldertokens.h"
#include "chatkitfixtures.h"
#include "chatmarkupsanitizer.h"
#include "chattextconvert.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

const QString kTitle = QStringLiteral("双击可查看原图片");

// The form in which ConvertPictrueTags wraps a picture, down to the space after "href=" and the
// missing one before "/>". Both values go into one arg() call, so a percent sign in the path is
// not taken for a placeholder.
QString Wrapped(const QString &src)
{
    return QStringLiteral("<a href= \"file:///%1\" ><img src=\"%1\" title=\"%2\"/></a>").arg(src, kTitle);
}

// A file that cannot be opened gives the digest of empty data, so callers must first make sure
// that the file exists.
QByteArray Digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Returns the sources in document order, one per fragment. Equal pictures side by side share a
// fragment and would be listed once, so this suits documents with distinct pictures.
QStringList ImageNames(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                out << f.toImageFormat().name();
        }
    }
    return out;
}

} // namespace

class TestChatTextConvert : public QObject
{
    Q_OBJECT

private slots:
    // Both ends of a chat must use the same tokens, so a changed character would break messages
    // between them. Each is 64 characters between "$" and "@", which makes 66.
    void tokensAreTheFixedTexts()
    {
        QCOMPARE(QString(ChatFolderTokens::kPictureFolder),
                 QString("$4EBDDF78ACAD4BCBBB8D5946E54EC142A28349A78D78424190F51C38349B820C@"));
        QCOMPARE(QString(ChatFolderTokens::kFaceFolder),
                 QString("$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@"));
        QCOMPARE(QString(ChatFolderTokens::kPictureFolder).size(), 66);
        QCOMPARE(QString(ChatFolderTokens::kFaceFolder).size(), 66);
    }

    // The rows read as pieces cut at each ">": a piece is some text followed by the next tag. The
    // first piece is never converted, which is why most inputs open with a tag.
    void urlsToLinks_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("www gets http in the href, tail tag kept")
            << "<!DOCTYPE x><p>see www.a.com</p>"
            << "<!DOCTYPE x><p>see <a href=\"http://www.a.com\">www.a.com</a></p>";
        QTest::newRow("www then http: the second href is its own address")
            << "<x><p>www.a.com</p><p>http://b.org/x</p>"
            << "<x><p><a href=\"http://www.a.com\">www.a.com</a></p><p><a "
               "href=\"http://b.org/x\">http://b.org/x</a></p>";
        // The link runs to the next "<", not to the end of the address, so following words become
        // part of both href and text.
        QTest::newRow("text after the address joins the link")
            << "<x><p>http://a.com and more</p>"
            << "<x><p><a href=\"http://a.com and more\">http://a.com and more</a></p>";
        QTest::newRow("https and ftp") << "<x><b>https://s.io</b><i>ftp://f.net/a</i>"
                                       << "<x><b><a href=\"https://s.io\">https://s.io</a></b><i><a "
                                          "href=\"ftp://f.net/a\">ftp://f.net/a</a></i>";
        QTest::newRow("http is searched before www")
            << "<x><p>www.a.com http://b.com</p>"
            << "<x><p>www.a.com <a href=\"http://b.com\">http://b.com</a></p>";
        QTest::newRow("an address inside a tag stays") << "<x><p><span title=\"http://x.com\">hi</span></p>"
                                                       << "<x><p><span title=\"http://x.com\">hi</span></p>";
        // The whole declaration is the first piece, so the address inside it is left alone.
        QTest::newRow("the document type line is never converted")
            << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
               "\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
               "<p>x</p>"
            << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
               "\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
               "<p>x</p>";
        // Here the address stands after the "<" of its piece, inside a tag; a link put there would
        // break the tag.
        QTest::newRow("an address only inside the following tag stays")
            << "<x>text <b title=http://x.com>y</b>"
            << "<x>text <b title=http://x.com>y</b>";
        QTest::newRow("case matters") << "<x><p>HTTP://A.COM WWW.B.COM</p>"
                                      << "<x><p>HTTP://A.COM WWW.B.COM</p>";
        // The last piece did not end in ">", so joining the pieces again must not add one.
        QTest::newRow("a converted last piece gets no stray bracket")
            << "<p>www.a.com"
            << "<p><a href=\"http://www.a.com\">www.a.com</a>";
        QTest::newRow("one piece only") << "www.a.com"
                                        << "www.a.com";
        QTest::newRow("empty pieces stay") << "<x>>><p>a</p>"
                                           << "<x>>><p>a</p>";
    }
    void urlsToLinks()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString html = in;
        ConvertUrlsToLinks(html);
        QCOMPARE(html, out);
    }

    // The face folder "/app/face" is passed to the converter, and a source below it marks a
    // picture as a face.
    void pictureTags_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        const QString face = "/app/face";
        QTest::newRow("picture") << "<p><img src=\"/u/Images/a.png\" /></p>"
                                 << "<p>" + Wrapped("/u/Images/a.png") + "</p>";
        QTest::newRow("the same picture twice, each wrapped once")
            << "<p><img src=\"/u/Images/a.png\" /> and <img src=\"/u/Images/a.png\" /></p>"
            << "<p>" + Wrapped("/u/Images/a.png") + " and " + Wrapped("/u/Images/a.png") + "</p>";
        QTest::newRow("a face is never wrapped") << "<p><img src=\"" + face + "/f01.gif\" /></p>"
                                                 << "<p><img src=\"" + face + "/f01.gif\" /></p>";
        QTest::newRow("face beside picture")
            << "<img src=\"" + face + "/f.png\" /><img src=\"/u/Images/b.jpg\" />"
            << "<img src=\"" + face + "/f.png\" />" + Wrapped("/u/Images/b.jpg");
        // Converting a second time must change nothing, or each pass would nest another link.
        QTest::newRow("a wrapped picture stays") << Wrapped("/u/Images/a.png") << Wrapped("/u/Images/a.png");
        QTest::newRow("empty") << QString() << QString();
    }
    void pictureTags()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString html = in;
        ConvertPictrueTags(html, "/app/face");
        QCOMPARE(html, out);
    }

    void onePassAgreesWithTheLiteralFormWithoutRepeats()
    {
        QString html = "<!DOCTYPE x><html><body><p>";
        // Every address and picture is numbered, so none occurs twice; only faces repeat, as i % 7
        // gives f0 to f6. The first arg() fills all the places of %1 and the second fills %2.
        for (int i = 0; i < 40; ++i)
            html += QString("word www.s%1.com</p><p><img src=\"/u/Images/p%1.png\" /> <img "
                            "src=\"/app/face/f%2.gif\" />"
                            " http://h%1.org/x?y=1</p><p>")
                        .arg(i)
                        .arg(i % 7);
        html += "</p></body></html>";
        QString ours = html, oracle = html;
        // Both forms run in the same order, pictures before addresses, so their results can be
        // compared as whole strings.
        ConvertPictrueTags(ours, "/app/face");
        ConvertUrlsToLinks(ours);
        ChatConvertOracle::ConvertPictrueTags(oracle, "/app/face");
        ChatConvertOracle::ConvertUrlsToLinks(oracle);
        QCOMPARE(ours, oracle);
        // One wrapped picture for each of the 40 rounds; the faces must not add to the count.
        QCOMPARE(ours.count("<a href= \"file:///"), 40);

        // A repeated picture: each occurrence wrapped once.
        QString repeated = "<p><img src=\"/u/Images/a.png\" /><img src=\"/u/Images/a.png\" /></p>";
        // Copied before the conversion, which overwrites its argument.
        QString literal = repeated;
        ConvertPictrueTags(repeated, "/app/face");
        ChatConvertOracle::ConvertPictrueTags(literal, "/app/face");
        QCOMPARE(repeated.count("<a href="), 2);
        QCOMPARE(repeated, literal);
    }

    // The converters match text, so they depend on how Qt writes an image: double quotes, src
    // first and a space before "/>". The first insertion uses single quotes to show that Qt's
    // writer, not the inserted text, decides the spelling.
    void richTextWriterSpellsImagesAsTheConvertersExpect()
    {
        QTextEdit edit;
        edit.insertHtml("<img src= '/app/face/f01.gif' />");
        edit.insertHtml("<img src=\"/u/Images/a b.png\" />");
        const QString html = edit.toHtml();
        QVERIFY2(html.contains("<img src=\"/app/face/f01.gif\" />"), qPrintable(html));
        QVERIFY2(html.contains("<img src=\"/u/Images/a b.png\" />"), qPrintable(html));
        QVERIFY(html.startsWith("<!DOCTYPE HTML PUBLIC"));
    }

    // The longer side is brought down to 128 and the other follows in proportion: 4000x3000 is
    // scaled by 128/4000 to 128x96. A picture already within 128x128 is not enlarged.
    void thumbnail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("300x150 -> 128x64") << "p.png" << QSize(300, 150) << QSize(128, 64);
        QTest::newRow("100x40 kept") << "q.png" << QSize(100, 40) << QSize(100, 40);
        QTest::newRow("150x300 -> 64x128") << "r.bmp" << QSize(150, 300) << QSize(64, 128);
        QTest::newRow("12 megapixel JPEG") << "big.jpg" << QSize(4000, 3000) << QSize(128, 96);
    }
    // The picture is read from the temp folder and its reduced copy is written to the images
    // folder under the same name, so the two sizes are checked separately.
    void thumbnail()
    {
        QFETCH(QString, name);
        QFETCH(QSize, source);
        QFETCH(QSize, shown);
        UserRoot root;
        QVERIFY(WritePicture(root.folders.tempPath + "/" + name, source));
        QVERIFY(MakePictrueThumbnail(name, root.folders));
        QCOMPARE(QImageReader(root.folders.imagesPath + "/" + name).size(), shown);
        // The full-size file stays as it was.
        QCOMPARE(QImageReader(root.folders.tempPath + "/" + name).size(), source);
    }

    // Scaling would lose the animation, so a GIF must arrive byte for byte. The upper-case
    // extension shows that case is ignored.
    void gifThumbnailIsTheWholeFile()
    {
        UserRoot root;
        QVERIFY(QFile::copy(SmileGif(), root.folders.tempPath + "/anim.GIF"));
        QVERIFY(MakePictrueThumbnail("anim.GIF", root.folders));
        QCOMPARE(Digest(root.folders.imagesPath + "/anim.GIF"), Digest(SmileGif()));
        // "gif" must be the whole extension, not a part of it.
        QVERIFY(WritePicture(root.folders.tempPath + "/x.gi.png", QSize(300, 150)));
        QVERIFY(MakePictrueThumbnail("x.gi.png", root.folders));
        QCOMPARE(QImageReader(root.folders.imagesPath + "/x.gi.png").size(), QSize(128, 64));
    }

    // Only a plain file name is accepted: a name with either kind of slash, a dot name or an empty
    // one must fail, as must a file that does not exist.
    void thumbnailRefusesBadNamesAndMissingFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nothere.png";
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("path into a folder") << "a/b.png";
        QTest::newRow("climbing path") << "../../x.png";
        QTest::newRow("backslashes") << "..\\..\\x.png";
        QTest::newRow("trailing slash") << "sub/";
    }
    void thumbnailRefusesBadNamesAndMissingFiles()
    {
        QFETCH(QString, name);
        UserRoot root;
        LogCapture log;
        QVERIFY(!MakePictrueThumbnail(name, root.folders));
        QVERIFY(log.Count() > 0);
        // Nothing was written anywhere: no placeholder under the peer's name.
        QDir all(root.Root());
        QStringList files;
        // The lambda calls itself for subfolders, which needs a named std::function captured by
        // reference. A new root has folders but no files, so the expected list is empty.
        std::function<void(const QString &)> walk = [&](const QString &dir) {
            for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
                if (fi.isDir())
                    walk(fi.filePath());
                else
                    files << fi.filePath();
            }
        };
        walk(all.path());
        QCOMPARE(files, QStringList());
    }

    // The two roots have different paths, so a path of the sender left in the message could not
    // work for the receiver.
    void messageFromOneRootShowsUnderAnother()
    {
        UserRoot sender("20001"), receiver("30002");
        // The sender's picture and its shown copy, and one face in both face folders.
        QVERIFY(WritePicture(sender.folders.tempPath + "/pic-1.png", QSize(300, 150)));
        QVERIFY(MakePictrueThumbnail("pic-1.png", sender.folders));
        QVERIFY(QFile::copy(SmileGif(), sender.folders.faceFolder + "/f01.gif"));
        QVERIFY(QFile::copy(SmileGif(), receiver.folders.faceFolder + "/f01.gif"));

        QTextEdit input;
        input.insertHtml(QString("hello www.zq.cn <img src= '%1/f01.gif' />").arg(sender.folders.faceFolder));
        input.insertHtml(QString("<img src=\"%1/pic-1.png\" />").arg(sender.folders.imagesPath));
        QString html = input.toHtml();
        // Pictures are converted while the real folder paths are still in the markup, because a
        // face is recognised by its folder. The tokens replace the paths last, after the message
        // has been cut from its body on.
        ConvertPictrueTags(html, sender.folders.faceFolder);
        ConvertUrlsToLinks(html);
        const QString wire =
            ChatTextConvert::ReplaceFoldersWithTokens(ChatTextConvert::CutMessageText(html), sender.folders);
        QVERIFY(wire.startsWith("<body"));
        QVERIFY(!wire.contains("</html>"));
        QVERIFY2(!wire.contains(sender.Root()), qPrintable(wire));
        QVERIFY(wire.contains(QString(ChatFolderTokens::kPictureFolder) + "/pic-1.png"));
        QVERIFY(wire.contains(QString(ChatFolderTokens::kFaceFolder) + "/f01.gif"));
        QVERIFY(wire.contains("<a href=\"http://www.zq.cn"));

        // The receiver got the full-size file through the file link.
        QVERIFY(
            QFile::copy(sender.folders.tempPath + "/pic-1.png", receiver.folders.tempPath + "/pic-1.png"));
        QVERIFY(MakePictrueThumbnail("pic-1.png", receiver.folders));
        // Starts at -1 so that 0 proves the counter was set. What the sender's own steps produce
        // must pass the cleaning step unchanged, or ordinary messages would lose content.
        int refusals = -1;
        const QString clean = ChatMarkupSanitizer::SanitizeReceivedHtml(wire, receiver.folders, &refusals);
        QCOMPARE(refusals, 0);
        QCOMPARE(clean, wire);
        const QString shown = ChatTextConvert::ResolveFolderTokens(clean, receiver.folders);
        // The face is in the message too but is not listed: only pictures count here.
        QCOMPARE(ChatTextConvert::PictureSources(shown),
                 QStringList{receiver.folders.imagesPath + "/pic-1.png"});

        QTextDocument doc;
        doc.setHtml(ChatTextConvert::MakeDisplayDocument(shown));
        const QStringList images = ImageNames(doc);
        // The face was inserted first, so it comes first, and both names now point into the
        // receiver's folders.
        QCOMPARE(images, (QStringList{receiver.folders.faceFolder + "/f01.gif",
                                      receiver.folders.imagesPath + "/pic-1.png"}));
        // The document loads a picture from the path in its name, so a value that is not null
        // shows that the receiver really has the file there.
        for (const QString &image : images)
            QVERIFY2(!doc.resource(QTextDocument::ImageResource, QUrl(image)).isNull(), qPrintable(image));
    }

    // With no folder known, the token must remain; replacing it with nothing would leave "/a.png",
    // a path at the root of the file system.
    void tokensWithoutAFolderStay()
    {
        ChatFolders none;
        const QString text = QString("<img src=\"%1/a.png\" />").arg(ChatFolderTokens::kPictureFolder);
        QCOMPARE(ChatTextConvert::ResolveFolderTokens(text, none), text);
    }
};

QTEST_MAIN(TestChatTextConvert)
#include "tst_chattextconvert.moc"
