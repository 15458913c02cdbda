// Markup from other users: the cleaning step, and what a chat box does with
// crafted links and picture sources that got past it.

#include "chatfoldertokens.h"
#include "chatkitfixtures.h"
#include "chatmarkupsanitizer.h"
#include "chattextconvert.h"
#include "recordingdesktopplatform.h"
#include "textgiftesting.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QString Pic()
{
    return QString::fromLatin1(ChatFolderTokens::kPictureFolder);
}

QString Face()
{
    return QString::fromLatin1(ChatFolderTokens::kFaceFolder);
}

QStringList Captures(const QString &html, const QString &pattern)
{
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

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

class TestChatMarkupSafety : public QObject
{
    Q_OBJECT

private:
    ChatOwner m_owner;
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<UserRoot> m_root;
    QTemporaryDir m_outside; // a folder of the same machine outside the user's folders

    bool InsideUserFolders(const QString &path) const
    {
        return ChatFolderPaths::IsInUserFileFolders(path, m_root->folders);
    }

private slots:
    void init()
    {
        m_root = std::make_unique<UserRoot>();
        m_owner.folders = m_root->folders;
        WidgetKit::SetOwner(&m_owner);
        m_desktop.calls.clear();
        DesktopPlatform::SetCurrent(&m_desktop);
    }
    void cleanup()
    {
        WidgetKit::SetOwner(nullptr);
        DesktopPlatform::SetCurrent(nullptr);
    }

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
        int refusals = -1;
        QCOMPARE(ChatMarkupSanitizer::SanitizeReceivedHtml(html, m_root->folders, &refusals), html);
        QCOMPARE(refusals, 0);
        QCOMPARE(log.Count(), 0);
    }

    void cleaning_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("script with its content") << "<p>a<script>alert(1)</script>b</p>"
                                                 << "<p>ab</p>";
        QTest::newRow("event attribute") << "<p onclick=\"x()\" align=\"left\">a</p>"
                                         << "<p align=\"left\">a</p>";
        QTest::newRow("style loading a file") << "<p style=\"background-image:url(/etc/x.png)\">a</p>"
                                              << "<p>a</p>";
        QTest::newRow("style hiding url in entities") << "<p style=\"background:u&#114;l(/x.png)\">a</p>"
                                                      << "<p>a</p>";
        QTest::newRow("absolute picture") << "<img src=\"/etc/a.png\" />x"
                                          << "x";
        QTest::newRow("climbing picture") << "<img src=\"" + Pic() + "/../../a.png\" />"
                                          << "";
        QTest::newRow("entity separator") << "<img src=\"" + Pic() + "/a&#47;..&#47;b.png\" />"
                                          << "";
        QTest::newRow("dot and dot dot") << "<img src=\"" + Pic() + "/.\" /><img src=\"" + Pic() + "/..\" />"
                                         << "";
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
        QTest::newRow("broken tag is text") << "a <img src=\"x"
                                            << "a &lt;img src=\"x";
    }
    void cleaning()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        LogCapture log;
        int refusals = 0;
        QCOMPARE(ChatMarkupSanitizer::SanitizeReceivedHtml(in, m_root->folders, &refusals), out);
        QCOMPARE(log.Count(), refusals);
        if (QByteArray(QTest::currentDataTag()) != "broken tag is text")
            QVERIFY(refusals > 0);
    }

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
        QTest::newRow("program in received files") << "<a href=\"file:///RECV/run.shSEND_FILE\">run</a>";
        QTest::newRow("file outside the folders") << "<a href=\"file:///OUT/secret.txtSEND_FILE\">see</a>";
        QTest::newRow("suffix link pointing outside")
            << "<a href=\"file:///RECV/../../../../OUT/secret.txtOPEN*FILE\">see</a>";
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
        QVERIFY(WritePicture(out + "/secret.png", QSize(8, 8)));
        QFile secret(out + "/secret.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        QFile script(recv + "/run.sh");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QVERIFY(QFile::link(out + "/secret.txt", recv + "/link.txt"));
        message.replace("PIC", Pic()).replace("FACE", Face()).replace("RECV", recv).replace("OUT", out);
        const QStringList outsideBefore = FilesBelow(out);
        const QStringList userBefore = FilesBelow(m_root->Root());

        LogCapture log;
        int refusals = 0;
        const QString clean = ChatMarkupSanitizer::SanitizeReceivedHtml(message, m_root->folders, &refusals);
        QVERIFY(refusals > 0);
        QCOMPARE(log.Count(), refusals);
        QVERIFY2(!clean.contains(out) && !clean.contains("javascript") && !clean.contains("/usr/bin"),
                 qPrintable(clean));

        // Even when the crafted markup reaches a box unfiltered, its clicks
        // stay inside the user's folders.
        const QString shown = ChatTextConvert::ResolveFolderTokens(message, m_root->folders);
        RecordingOpener opener;
        TestBox box(nullptr, &opener);
        box.SetBrowserType(TextGif::KindChatDisplay);
        box.AppendChatHtml(shown, false);
        box.AnimateFaces(shown);
        log.Clear();
        const QStringList hrefs = Captures(shown, "href=\"([^\"]*)\"");
        const QStringList srcs = Captures(shown, "src=\"([^\"]*)\"");
        for (const QString &href : hrefs)
            box.OpenUrlContent(QUrl(href));
        for (const QString &src : srcs)
            box.OpenPictureLink(src);
        for (const QString &src : srcs)
            MakePictrueThumbnail(src, m_root->folders);

        for (const QString &call : m_desktop.calls) {
            if (call.startsWith("show ")) {
                QVERIFY2(InsideUserFolders(call.mid(5)), qPrintable(call));
            } else {
                QVERIFY2(call.startsWith("open file://"), qPrintable(call));
                const QString path = QUrl(call.mid(5)).toLocalFile();
                QVERIFY2(InsideUserFolders(path) && !ChatFolderPaths::IsProgramFile(path), qPrintable(call));
            }
        }
        for (const QString &path : opener.shown)
            QVERIFY2(path.startsWith(":/images/face/") || InsideUserFolders(path), qPrintable(path));
        QVERIFY2(log.Count() > 0, "each refusal leaves a log line");
        QCOMPARE(box.notices, QStringList());
        QCOMPARE(FilesBelow(out), outsideBefore);
        QCOMPARE(FilesBelow(m_root->Root()), userBefore);
    }
};

QTEST_MAIN(TestChatMarkupSafety)
#include "tst_chatmarkupsafety.moc"
