// Markup from other users: the cleaning step, and what a chat box does with
// crafted links and picture sources that got past it.

#include "chatfoldertokens.h"
#include "chatkitfixtures.h"
#include "chatmarkupsanitizer.h"
#include "chattextconvert.h"
#include "recordingdesktopplatform.h"
#include "textgiftesting.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Rows write picture sources with the folder token, the form in which messages travel. The
// cleaning step works on this form; a real directory appears only after ResolveFolderTokens.
QString Pic()
{
    return QString::fromLatin1(ChatFolderTokens::kPictureFolder);
}

QString Face()
{
    return QString::fromLatin1(ChatFolderTokens::kFaceFolder);
}

// Returns group 1 of each match in the order of the text, duplicates included, so the pattern must
// hold a capturing group. The iterator keeps its own copy of the expression, so the temporary
// QRegularExpression may go at the end of the statement.
QStringList Captures(const QString &html, const QString &pattern)
{
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// Builds the deep and long shapes. Zero or negative times gives an empty string.
QString Repeat(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// What Qt's layout was given: the deepest table and list, the largest
// numbers of the block, table and character formats, the pictures, and the
// longest run of text without a place to break.
struct LaidOut
{
    // Starts at 0, the depth of a document without tables. Walk only raises the maxima, while
    // pictures, lines and text add up over the whole document.
    int tableDepth = 0;
    int listIndent = 0;
    qreal lineHeightPercent = 0;
    qreal lineHeightPx = 0;
    // Largest absolute value of the four margins and the text indent, so a margin of -800 counts
    // as 800.
    qreal margin = 0;
    int blockIndent = 0;
    qreal cellSpacing = 0;
    qreal cellPadding = 0;
    int span = 0;
    qreal fontPoints = 0;
    int pictures = 0;
    // Counted in characters within one block; a picture ends a run just as a space does.
    int longestRun = 0;
    int lines = 0; // blocks and line breaks
    QString text;
};

// Recurses through the frame tree and folds what it finds into out. The depth is passed by value,
// so two tables side by side both count as 1, while a table in a cell of another counts as 2.
// Frames that are not tables leave the depth alone. Call it with the root frame and 0.
void Walk(QTextFrame *frame, int tableDepth, LaidOut *out)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        ++tableDepth;
        out->tableDepth = qMax(out->tableDepth, tableDepth);
        out->cellSpacing = qMax(out->cellSpacing, table->format().cellSpacing());
        out->cellPadding = qMax(out->cellPadding, table->format().cellPadding());
        // Goes over grid positions, not cells: a cell that spans three columns is met three times,
        // which does not matter to a maximum.
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                out->span = qMax(out->span, qMax(cell.columnSpan(), cell.rowSpan()));
            }
        }
    }
    // A frame's iterator stands either on a child frame or on a block. A child frame has no block
    // to measure at this step, hence the recursion followed by continue.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            Walk(child, tableDepth, out);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat format = block.blockFormat();
        // Percentages and pixel heights are kept apart because they have different limits, 400 and
        // 800. Single height carries no number of interest and is left out.
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            out->lineHeightPercent = qMax(out->lineHeightPercent, format.lineHeight());
        else if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
            out->lineHeightPx = qMax(out->lineHeightPx, format.lineHeight());
        for (qreal m : {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin(),
                        format.textIndent()})
            out->margin = qMax(out->margin, qAbs(m));
        out->blockIndent = qMax(out->blockIndent, format.indent());
        if (QTextList *list = block.textList())
            out->listIndent = qMax(out->listIndent, list->format().indent());
        // The run restarts per block but not per fragment: a word of three plain and three bold
        // letters is two fragments and still one run of 6.
        int run = 0;
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            out->fontPoints = qMax(out->fontPoints, chars.fontPointSize());
            if (chars.isImageFormat()) {
                // Neighbouring pictures with the same format share one fragment, with one
                // character for each picture. Counting fragments would see thousands of equal
                // faces in a row as a single picture, so the length is added.
                out->pictures += fragment.length();
                run = 0;
                continue;
            }
            for (const QChar c : fragment.text()) {
                // The zero-width space is named because isSpace() does not accept it, although a
                // line may break there. The no-break space is the opposite case: isSpace() accepts
                // it, but it gives no place to break, so it lengthens the run.
                const bool breaks = c == QChar(0x200B) || c == QChar(QChar::LineSeparator) ||
                                    (c.isSpace() && c != QChar(0xA0));
                run = breaks ? 0 : run + 1;
                out->longestRun = qMax(out->longestRun, run);
            }
        }
        out->text += block.text() + QLatin1Char('\n');
        // A br element stays inside its block as a line separator, so "a<br/>b" is one block and
        // two lines.
        out->lines += 1 + block.text().count(QChar(QChar::LineSeparator));
    }
}

// Lists files at every depth in QDir's name order, so two snapshots can be compared as plain
// lists. Symbolic links are entered as themselves and not followed; otherwise a link to an outside
// folder would pull that folder's files into the user's list. Folders are walked but not listed.
// The System flag also brings in broken links.
QStringList FilesBelow(const QString &dir)
{
    QStringList out;
    for (const QFileInfo &fi :
         QDir(dir).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        if (fi.isDir() && !fi.isSymLink())
            out << FilesBelow(fi.filePath());
        else
            out << fi.filePath();
    }
    return out;
}

} // namespace

// Tests two barriers separately. The first tests look at the markup the cleaning step returns,
// craftedShapesLayOut lays that result out in a real box, and craftedMessages skips the cleaning
// and hands the raw message to a box to see what its links and pictures can reach.
class TestChatMarkupSafety : public QObject
{
    Q_OBJECT

private:
    // Handed to WidgetKit by address, as m_desktop is to DesktopPlatform, so both are members that
    // live through each test and are unset in cleanup().
    ChatOwner m_owner;
    RecordingDesktopPlatform m_desktop;
    // Replaced in init(), so files made by one row are gone in the next. craftedMessages needs
    // this: QFile::link fails when its target name already exists.
    std::unique_ptr<UserRoot> m_root;
    QTemporaryDir m_outside; // a folder of the same machine outside the user's folders

    // Uses the program's own folder check, so the tests and the widgets agree on what counts as
    // inside.
    bool InsideUserFolders(const QString &path) const
    {
        return ChatFolderPaths::IsInUserFileFolders(path, m_root->folders);
    }

private slots:
    // Qt Test runs this before every data row, not once per function. The new root must exist
    // before its folders are copied to the owner, or the box would work with the paths of the
    // previous row. The recorded calls are emptied so that a row judges its own calls only.
    void init()
    {
        m_root = std::make_unique<UserRoot>();
        m_owner.folders = m_root->folders;
        WidgetKit::SetOwner(&m_owner);
        m_desktop.calls.clear();
        DesktopPlatform::SetCurrent(&m_desktop);
    }
    // Runs after failed rows too, so no pointer to this object's members stays registered.
    void cleanup()
    {
        WidgetKit::SetOwner(nullptr);
        DesktopPlatform::SetCurrent(nullptr);
    }

    // Rows of markup that must come back character for character, including oddities such as the
    // space in "href= " and the one that opens a style value.
    void wellFormedMarkupPasses_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("styled paragraph")
            << "<body style=\" font-family:'SimSun'; font-size:9pt;\">\n<p style=\" margin-top:0px;\"><span "
               "style=\" color:#454545;\">你好 &amp; &lt;b&gt;</span><br /></p></body>";
        QTest::newRow("picture and face")
            << "<p><a href= \"file:///" + Pic() + "/0a1b-2c.png\" ><img src=\"" + Pic() +
                   "/0a1b-2c.png\" title=\"双击可查看原图片\"/></a><img src=\"" + Face() +
                   "/f01.gif\" /></p>";
        // The upper-case scheme must be recognised and also keep its spelling.
        QTest::newRow("web links")
            << "<p><a href=\"http://www.zq.cn/a?x=1&amp;y=2\">www.zq.cn/a?x=1&amp;y=2</a> "
               "<a href=\"HTTPS://zq.cn\">z</a><a href=\"ftp://f.zq.cn/f\">f</a></p>";
        QTest::newRow("table")
            << "<table border=\"1\" cellspacing=\"2\"><tr><td colspan=\"2\">x</td></tr></table>";
    }
    void wellFormedMarkupPasses()
    {
        QFETCH(QString, html);
        LogCapture log;
        // Starts at -1 so that the 0 expected below proves the counter was written, not merely
        // left alone.
        int refusals = -1;
        QCOMPARE(ChatMarkupSanitizer::SanitizeReceivedHtml(html, m_root->folders, &refusals), html);
        QCOMPARE(refusals, 0);
        QCOMPARE(log.Count(), 0);
    }

    // Each row pairs crafted input with its exact result. The rows cover three outcomes: a piece
    // is removed, a number is cut to its limit, or broken markup is turned into visible text.
    void cleaning_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // A script goes together with what it encloses, unlike the unknown element further down,
        // which loses its tags but keeps its text.
        QTest::newRow("script with its content") << "<p>a<script>alert(1)</script>b</p>"
                                                 << "<p>ab</p>";
        QTest::newRow("event attribute") << "<p onclick=\"x()\" align=\"left\">a</p>"
                                         << "<p align=\"left\">a</p>";
        QTest::newRow("style loading a file") << "<p style=\"background-image:url(/etc/x.png)\">a</p>"
                                              << "<p>a</p>";
        // "&#114;" is the letter r, so the value reads "url(" once decoded. A search of the raw
        // text would not find it.
        QTest::newRow("style hiding url in entities") << "<p style=\"background:u&#114;l(/x.png)\">a</p>"
                                                      << "<p>a</p>";
        QTest::newRow("absolute picture") << "<img src=\"/etc/a.png\" />x"
                                          << "x";
        QTest::newRow("climbing picture") << "<img src=\"" + Pic() + "/../../a.png\" />"
                                          << "";
        // "&#47;" is a slash, so the name decodes to "a/../b.png" and is no longer a plain file
        // name.
        QTest::newRow("entity separator") << "<img src=\"" + Pic() + "/a&#47;..&#47;b.png\" />"
                                          << "";
        QTest::newRow("dot and dot dot") << "<img src=\"" + Pic() + "/.\" /><img src=\"" + Pic() + "/..\" />"
                                         << "";
        // Only the href is dropped; the element and its text stay, so the reader still sees what
        // was written.
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>"
                                         << "<a>x</a>";
        QTest::newRow("file link") << "<a href=\"file:///usr/bin/xterm\">x</a>"
                                   << "<a>x</a>";
        QTest::newRow("iframe and object")
            << "<iframe src=\"http://x\">t</iframe><object data=\"x\"></object>y"
            << "y";
        QTest::newRow("unknown element keeps text") << "<marquee>hi</marquee>"
                                                    << "hi";
        QTest::newRow("comment and doctype") << "<!DOCTYPE x><!-- c -->a"
                                             << "a";
        // Without a closing bracket there is no tag, so "<" is escaped and the rest is shown as
        // typed.
        QTest::newRow("broken tag is text") << "a <img src=\"x"
                                            << "a &lt;img src=\"x";
        QTest::newRow("line height") << "<p style=\"line-height:100000000%\">A<br/>B</p>"
                                     << "<p style=\"line-height:400%\">A<br/>B</p>";
        // Limits apply to the size and the sign is kept: 10000000px becomes 800px, -9e99px becomes
        // -800px. 0px and 2in are within the limit and stay as written.
        QTest::newRow("margins, sign kept, units") << "<p style=\" margin-top:0px; margin-bottom:10000000px; "
                                                      "margin-left:-9e99px; text-indent:2in;\">a</p>"
                                                   << "<p style=\" margin-top:0px; margin-bottom:800px; "
                                                      "margin-left:-800px; text-indent:2in;\">a</p>";
        QTest::newRow("font size and indent levels")
            << "<p style=\"-qt-block-indent:99999; font-size:100000pt; color:#123456\">a</p>"
            << "<p style=\"-qt-block-indent:10; font-size:96pt; color:#123456\">a</p>";
        // Padding and spacing are cut to 100, the colspan to 64 and the percentage width from 900
        // to 400. Border 7 and width 20 are within bounds and must not change.
        QTest::newRow("table numbers")
            << "<table cellpadding=\"40000000\" cellspacing=\"40000000\" border=\"7\" width=\"900%\"><tr><td "
               "colspan=\"100000000\" width=\"20\">x</td></tr></table>"
            << "<table cellpadding=\"100\" cellspacing=\"100\" border=\"7\" width=\"400%\"><tr><td "
               "colspan=\"64\" width=\"20\">x</td></tr></table>";
        // A value that is not written in plain digits loses its whole attribute and is not cut to
        // a limit: "4&#48;000" would decode to 40000, and "1e9" uses an exponent.
        QTest::newRow("numbers that are none")
            << "<table cellpadding=\"4&#48;000\" border=\"1e9\"><tr><td>x</td></tr></table>"
            << "<table><tr><td>x</td></tr></table>";
        QTest::newRow("font size step") << "<font size=\"+1000000\" color=\"red\">B</font>"
                                        << "<font size=\"+7\" color=\"red\">B</font>";
        // Three tables stay nested. The fourth loses its tags, with a line break for the table and
        // a space for its cell, so its text remains apart from what came before.
        QTest::newRow("tables flattened below three")
            << "<table><tr><td><table><tr><td><table><tr><td><table><tr><td>x</td></tr></table></td></tr></"
               "table>"
               "</td></tr></table></td></tr></table>"
            << "<table><tr><td><table><tr><td><table><tr><td><br /> x</td></tr></table></td></tr></table>"
               "</td></tr></table>";
        // The closing tag has no opening one and goes. A lone ampersand is escaped, and so is the
        // one in "&#0;", as zero is not a usable character; the valid "&amp;" and "&nbsp;" are not
        // escaped a second time.
        QTest::newRow("stray closing tag and stray ampersand") << "a</b> &amp; & &#0; &nbsp;"
                                                               << "a &amp; &amp; &amp;#0; &nbsp;";
    }
    void cleaning()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        LogCapture log;
        int refusals = 0;
        QCOMPARE(ChatMarkupSanitizer::SanitizeReceivedHtml(in, m_root->folders, &refusals), out);
        // Turning a broken tag into text need not count as a refusal, so that row is exempt. The
        // log check below holds for either count.
        if (QByteArray(QTest::currentDataTag()) != "broken tag is text")
            QVERIFY(refusals > 0);
        // One summary line per message, however many pieces it lost.
        QCOMPARE(log.Count(), refusals > 0 ? 1 : 0);
    }

    // Shapes Qt cannot lay out in bounded time, or only slowly, as received:
    // after the cleaning step a real layout completes, and what it was given
    // stays within the limits. The text of every shape survives.
    void craftedShapesLayOut_data()
    {
        // The second column is a piece of text that must still be found in the laid-out document;
        // it shows that a limit was met without losing the message.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        const QString face = "<img src=\"" + Face() + "/1.gif\" />";
        QTest::newRow("line height") << "<p style=\"line-height:100000000%\">A<br/>B</p>"
                                     << "A";
        QTest::newRow("fixed line height") << "<p style=\"line-height:100000000px\">A<br/>B</p>"
                                           << "B";
        QTest::newRow("cell padding")
            << "<table cellpadding=\"40000000\"><tr><td>x</td><td>y</td></tr></table>"
            << "y";
        QTest::newRow("cell spacing") << "<table cellspacing=\"40000000\"><tr><td>x</td></tr></table>"
                                      << "x";
        QTest::newRow("margins")
            << "<p style=\"margin-bottom:10000000px\">a</p><p style=\"margin-bottom:10000000px\">b</p>"
            << "b";
        QTest::newRow("column span") << "<table><tr><td colspan=\"100000000\">x</td></tr></table>"
                                     << "x";
        QTest::newRow("tables 30 deep")
            << Repeat("<table><tr><td>", 30) + "deep" + Repeat("</td></tr></table>", 30) << "deep";
        QTest::newRow("tables 30 deep, never closed") << Repeat("<table><tr><td>", 30) + "deep"
                                                      << "deep";
        QTest::newRow("lists 1000 deep")
            << Repeat("<ul><li>", 1000) + "deep" + Repeat("</li></ul>", 1000) << "deep";
        QTest::newRow("spans 10000 deep") << Repeat("<span>", 10000) + "deep"
                                          << "deep";
        // No tag here is ever closed, so all of it becomes text, and the expected piece is the
        // markup itself.
        QTest::newRow("open tags") << Repeat("<a x ", 20000) << "<a x";
        QTest::newRow("1 MB line") << Repeat("a", 1024 * 1024) << "aaaa";
        // Far more faces than the cap allows, so the text to look for is the one that replaces a
        // surplus picture.
        QTest::newRow("10000 faces") << "faces" + Repeat(face, 10000)
                                     << QString::fromUtf8(ChatMarkupSanitizer::kPictureText);
        QTest::newRow("right-to-left text")
            << Repeat(QStringLiteral("שלום עולם مرحبا بالعالم "), 5000) << QStringLiteral("שלום");
        // Numbers beyond the last Unicode code point, 0x10FFFF, name no character, so the
        // reference has to appear literally.
        QTest::newRow("malformed entities")
            << Repeat("&#99999999;&#x110000;&aaaaaaaa&#0;", 10000) << "&#99999999;";
        QTest::newRow("unknown tags") << Repeat("<x>", 20000) + "end"
                                      << "end";
        QTest::newRow("paragraphs") << Repeat("<p>a</p>", 7000) + "<p>end</p>"
                                    << "end";
        // Breaks within the limit separate the letters with line separators; "a a" with a real
        // space is found once the breaks past the limit have become spaces.
        QTest::newRow("line breaks") << Repeat("a<br />", 9000) << "a a";
        QTest::newRow("line feeds as written") << "<p>" + Repeat("a\n", 8000) + "</p>"
                                               << "a a";
        QTest::newRow("huge font")
            << "<p style=\"font-size:100000000pt\">A</p><font size=\"+1000000\">B</font>"
            << "B";
    }
    void craftedShapesLayOut()
    {
        QFETCH(QString, message);
        QFETCH(QString, kept);
        // As the sender cuts it: from its body on.
        message = "<body style=\" font-family:'SimSun'; font-size:9pt;\">\n" + message + "</body>";
        LogCapture log;
        int changes = 0;
        const QString clean = ChatMarkupSanitizer::SanitizeReceivedHtml(message, m_root->folders, &changes);
        // Every shape breaks at least one limit, so a count of 0 would mean the row no longer
        // tests anything.
        QVERIFY(changes > 0);
        QCOMPARE(log.Count(), 1);

        // As a chat window shows it.
        TestBox box;
        box.SetBrowserType(TextGif::KindChatDisplay);
        // Gives the document a definite width to wrap at, so its size can be judged.
        box.resize(500, 400);
        box.AppendChatHtml(ChatTextConvert::MakeDisplayDocument(
                               ChatTextConvert::ResolveFolderTokens(clean, m_root->folders)),
                           false);
        // Qt may lay a long document out in steps; asking for documentSize() makes it finish, so
        // the time is spent here and the numbers below describe the whole document.
        const QSizeF size = box.document()->documentLayout()->documentSize();
        QVERIFY(size.height() > 0 && size.height() < 1e7 && size.width() < 1e6);

        LaidOut out;
        // The root frame is not a table, so an outermost table is counted as 1.
        Walk(box.document()->rootFrame(), 0, &out);
        QVERIFY2(out.text.contains(kept), qPrintable(out.text.left(200)));
        QVERIFY(out.tableDepth <= ChatMarkupSanitizer::kMaxTableNesting);
        QVERIFY(out.listIndent <= ChatMarkupSanitizer::kMaxNesting);
        // The plain numbers from here on repeat the limits that the rows of cleaning_data show,
        // such as 400% and 800px.
        QVERIFY(out.lineHeightPercent <= 400);
        QVERIFY(out.lineHeightPx <= 800);
        QVERIFY2(out.margin <= 800 + 10, qPrintable(QString::number(out.margin))); // +10: the body's indent
        QVERIFY(out.blockIndent <= 10);
        QVERIFY(out.cellSpacing <= 100 && out.cellPadding <= 100);
        QVERIFY(out.span <= 64);
        QVERIFY(out.fontPoints <= 96);
        QVERIFY(out.pictures <= ChatMarkupSanitizer::kMaxPictures);
        QVERIFY2(out.lines <= ChatMarkupSanitizer::kMaxLines + 2, qPrintable(QString::number(out.lines)));
        QVERIFY2(out.longestRun <= ChatMarkupSanitizer::kMaxUnbrokenChars,
                 qPrintable(QString::number(out.longestRun)));
        // The text bound is a loose multiple of the limit, since Walk also adds a newline for each
        // block.
        QVERIFY(out.text.size() <= 2 * ChatMarkupSanitizer::kMaxTextChars);
        QVERIFY(clean.size() <= 4 * ChatMarkupSanitizer::kMaxMarkupChars);
    }

    // Pictures up to the cap show in order; the rest are text in their places.
    void picturesBeyondTheCapAreText()
    {
        QString message;
        // Three more than the cap, each with its own number. With a cap of n, the sources kept
        // must run from p0 to p(n-1), which proves both the order and which pictures were dropped.
        for (int i = 0; i < ChatMarkupSanitizer::kMaxPictures + 3; ++i)
            message += QStringLiteral("<img src=\"%1/p%2.png\" />").arg(Pic()).arg(i);
        const QString clean = ChatMarkupSanitizer::SanitizeReceivedHtml(message, m_root->folders);
        const QStringList sources = Captures(clean, "src=\"([^\"]*)\"");
        QCOMPARE(sources.size(), ChatMarkupSanitizer::kMaxPictures);
        QCOMPARE(sources.first(), Pic() + "/p0.png");
        QCOMPARE(sources.last(),
                 Pic() + QStringLiteral("/p%1.png").arg(ChatMarkupSanitizer::kMaxPictures - 1));
        // The three surplus pictures leave their replacement text back to back, with nothing in
        // between.
        QVERIFY(clean.endsWith(Repeat(QString::fromUtf8(ChatMarkupSanitizer::kPictureText), 3)));
    }

    // Each row must both be changed by the cleaning step and, when shown raw, cause at least one
    // refusal in the log.
    void craftedMessages_data()
    {
        QTest::addColumn<QString>("message");
        // Placeholders: PIC and FACE the tokens, RECV the received-files
        // folder, OUT a folder outside the user's folders.
        QTest::newRow("absolute picture") << "<p><img src=\"OUT/secret.png\" /></p>";
        QTest::newRow("climbing picture") << "<p><img src=\"PIC/../../../OUT/secret.png\" /></p>";
        QTest::newRow("picture names . .. a/b.png")
            << "<img src=\"PIC/.\" /><img src=\"PIC/..\" /><img src=\"PIC/a/b.png\" />";
        QTest::newRow("program link") << "<a href=\"file:///usr/bin/xterm\">run</a>";
        // The file lies inside the user's folders, so its place alone does not rule it out; it
        // must be refused as a program. The link carries its marker directly behind the file name.
        QTest::newRow("program in received files") << "<a href=\"file:///RECV/run.shSEND_FILE\">run</a>";
        QTest::newRow("file outside the folders") << "<a href=\"file:///OUT/secret.txtSEND_FILE\">see</a>";
        QTest::newRow("suffix link pointing outside")
            << "<a href=\"file:///RECV/../../../../OUT/secret.txtOPEN*FILE\">see</a>";
        // The path in the link is inside the received-files folder while its target is not, so
        // comparing the text of the path would not be enough.
        QTest::newRow("link through a symbolic link") << "<a href=\"file:///RECV/link.txtSEND_FILE\">see</a>";
        QTest::newRow("javascript") << "<a href=\"javascript:alert(1)\">x</a>";
        QTest::newRow("picture source that is a program") << "<img src=\"/usr/bin/xterm\" />";
        QTest::newRow("face source outside the face folder") << "<img src=\"FACE/../../OUT/secret.png\" />";
    }
    void craftedMessages()
    {
        QFETCH(QString, message);
        const QString recv = m_root->folders.recvFilesPath;
        const QString out = m_outside.path();
        // The targets really exist, so a refusal cannot be explained by a missing file.
        QVERIFY(WritePicture(out + "/secret.png", QSize(8, 8)));
        QFile secret(out + "/secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        QFile script(recv + "/run.sh");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        // The owner's execute permission makes the script a program by its mode as well as by its
        // name.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QVERIFY(QFile::link(out + "/secret.txt", recv + "/link.txt"));
        // Each replacement also scans what the earlier ones inserted; the folder tokens contain
        // none of the later placeholder names.
        message.replace("PIC", Pic()).replace("FACE", Face()).replace("RECV", recv).replace("OUT", out);
        // Taken after all the fixtures are written, so any difference at the end comes from the
        // code under test.
        const QStringList outsideBefore = FilesBelow(out);
        const QStringList userBefore = FilesBelow(m_root->Root());

        LogCapture log;
        int refusals = 0;
        const QString clean = ChatMarkupSanitizer::SanitizeReceivedHtml(message, m_root->folders, &refusals);
        QVERIFY(refusals > 0);
        QCOMPARE(log.Count(), 1);
        QVERIFY2(!clean.contains(out) && !clean.contains("javascript") && !clean.contains("/usr/bin"),
                 qPrintable(clean));

        // Even when the crafted markup reaches a box unfiltered, its clicks
        // stay inside the user's folders.
        const QString shown = ChatTextConvert::ResolveFolderTokens(message, m_root->folders);
        // Stands in for opening a picture and only records the paths in shown.
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        box.SetBrowserType(TextGif::KindChatDisplay);
        box.AppendChatHtml(shown, false);
        box.AnimateFaces(shown);
        // Drops the lines logged so far, so the count checked at the end comes from the clicks and
        // thumbnails alone.
        log.Clear();
        // The addresses are read from the raw message with its tokens resolved, so each crafted
        // link and source is tried directly, even one that the box would not offer for clicking.
        const QStringList hrefs = Captures(shown, "href=\"([^\"]*)\"");
        const QStringList srcs = Captures(shown, "src=\"([^\"]*)\"");
        for (const QString &href : hrefs)
            box.OpenUrlContent(QUrl(href));
        for (const QString &src : srcs)
            box.OpenPictureLink(src);
        // The name given here is a whole source path, not a file name. Any thumbnail written for
        // it would show up in the file lists below.
        for (const QString &src : srcs)
            MakePictrueThumbnail(src, m_root->folders);

        for (const QString &call : m_desktop.calls) {
            if (call.startsWith("show ")) {
                QVERIFY2(InsideUserFolders(call.mid(5)), qPrintable(call));
            } else {
                QVERIFY2(call.startsWith("open file://"), qPrintable(call));
                const QString path = QUrl(call.mid(5)).toLocalFile();
                // Being inside the folders is not enough for opening: a program there, such as
                // run.sh, could be run by the desktop.
                QVERIFY2(InsideUserFolders(path) && !ChatFolderPaths::IsProgramFile(path), qPrintable(call));
            }
        }
        // Face pictures built into the program have resource paths and belong to no user folder,
        // so they are allowed by prefix.
        for (const QString &path : opener.shown)
            QVERIFY2(path.startsWith(":/images/face/") || InsideUserFolders(path), qPrintable(path));
        QVERIFY2(log.Count() > 0, "each refusal leaves a log line");
        QCOMPARE(box.notices, QStringList());
        // No file may appear or vanish on either side.
        QCOMPARE(FilesBelow(out), outsideBefore);
        QCOMPARE(FilesBelow(m_root->Root()), userBefore);
    }
};

// With Qt Widgets this creates a QApplication first, which the text boxes need. The moc file is
// included below it because the class is declared in a source file.
QTEST_MAIN(TestChatMarkupSafety)
#include "tst_chatmarkupsafety.moc"
