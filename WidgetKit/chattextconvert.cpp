#include "chattextconvert.h"

#include "chatfoldertokens.h"
#include "iwidgetkitowner.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

const char *const kPictrueTitle = "双击可查看原图片";

namespace {

// The src of one picture or face element as the rich-text writer spells it.
// The src may not hold a quote or an angle bracket, so a match never runs
// from one element into the next.
const QRegularExpression &ImgPattern()
{
    static const QRegularExpression re(QStringLiteral("<img src=\"([^\"<>]*)\" />"));
    return re;
}

const QRegularExpression &PictruePattern()
{
    static const QRegularExpression re(QStringLiteral("<img src=\"([^\"<>]*)\" title=\"") +
                                       QString::fromUtf8(kPictrueTitle) + QStringLiteral("\"/>"));
    return re;
}

QString FileNamePart(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

void ConvertPictrueTags(QString &html, const QString &faceFolder)
{
    if (html.isEmpty())
        return;
    const QString title = QString::fromUtf8(kPictrueTitle);
    QString out;
    out.reserve(html.size() + html.size() / 4);
    int copied = 0;
    QRegularExpressionMatchIterator it = ImgPattern().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString src = m.captured(1);
        if (!faceFolder.isEmpty() && src.contains(faceFolder))
            continue;
        out.append(html.midRef(copied, m.capturedStart() - copied));
        out += QStringLiteral("<a href= \"file:///") + src + QStringLiteral("\" >") +
               QStringLiteral("<img src=\"") + src + QStringLiteral("\" title=\"") + title +
               QStringLiteral("\"/>") + QStringLiteral("</a>");
        copied = m.capturedEnd();
    }
    if (copied == 0)
        return;
    out.append(html.midRef(copied));
    html = out;
}

void ConvertPictrueTags(QString &html)
{
    ConvertPictrueTags(html, WidgetKit::Owner().GetChatFolders().faceFolder);
}

void ConvertUrlsToLinks(QString &html)
{
    static const QLatin1String kWords[] = {QLatin1String("http://"), QLatin1String("https://"),
                                           QLatin1String("www."), QLatin1String("ftp://")};
    const int firstEnd = html.indexOf(QLatin1Char('>'));
    if (firstEnd < 0)
        return; // one piece: the document type line, never converted

    QString out;
    out.reserve(html.size() + html.size() / 8);
    out.append(html.midRef(0, firstEnd + 1));
    int start = firstEnd + 1;
    while (true) {
        const int end = html.indexOf(QLatin1Char('>'), start);
        const bool last = end < 0;
        const QStringRef piece = html.midRef(start, (last ? html.size() : end) - start);

        int pos = -1;
        bool www = false;
        if (!piece.startsWith(QLatin1Char('<'))) {
            for (const QLatin1String &word : kWords) {
                pos = piece.indexOf(word);
                if (pos >= 0) {
                    www = word == QLatin1String("www.");
                    break;
                }
            }
        }
        int tagStart = piece.indexOf(QLatin1Char('<'));
        if (tagStart < 0)
            tagStart = piece.size();
        // A word that stands only inside a following tag is no address.
        if (pos >= 0 && pos < tagStart) {
            const QStringRef address = piece.mid(pos, tagStart - pos);
            out.append(piece.left(pos));
            out += QLatin1String("<a href=\"");
            if (www)
                out += QLatin1String("http://");
            out.append(address);
            out += QLatin1String("\">");
            out.append(address);
            out += QLatin1String("</a>");
            out.append(piece.mid(tagStart));
        } else {
            out.append(piece);
        }
        if (last)
            break;
        out += QLatin1Char('>');
        start = end + 1;
    }
    html = out;
}

bool MakePictrueThumbnail(const QString &fileName, const ChatFolders &folders)
{
    const QString name = FileNamePart(fileName);
    const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
    const QString imageFile = ChatFolderPaths::JoinFileName(folders.imagesPath, name);
    if (tempFile.isEmpty() || imageFile.isEmpty())
        return false;
    if (!QFileInfo(tempFile).isFile()) {
        // The chat box shows its placeholder for a missing picture; nothing
        // is written under a name that came from the peer.
        qWarning() << "MakePictrueThumbnail: no such picture" << tempFile;
        return false;
    }
    if (ChatFolderPaths::FileSuffix(name) == QLatin1String("gif")) {
        if (!QFile::copy(tempFile, imageFile) && !QFileInfo(imageFile).isFile()) {
            qWarning() << "MakePictrueThumbnail: cannot copy" << tempFile;
            return false;
        }
        return true;
    }

    QImageReader reader(tempFile);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    const int side = ChatTextConvert::kThumbnailSide;
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning() << "MakePictrueThumbnail: cannot read" << tempFile << reader.errorString();
        return false;
    }
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (!image.save(imageFile)) {
        qWarning() << "MakePictrueThumbnail: cannot write" << imageFile;
        return false;
    }
    return true;
}

bool MakePictrueThumbnail(const QString &fileName)
{
    return MakePictrueThumbnail(fileName, WidgetKit::Owner().GetChatFolders());
}

QString EscapeChatText(const QString &text)
{
    return text.toHtmlEscaped();
}

namespace ChatTextConvert {

QString CutMessageText(const QString &html)
{
    const int body = html.indexOf(QLatin1String("<body"));
    QString text = body >= 0 ? html.mid(body) : html;
    text.remove(QLatin1String("</html>"));
    return text;
}

QString ReplaceFoldersWithTokens(const QString &messageText, const ChatFolders &folders)
{
    QString text = messageText;
    const QString token = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
    QSet<QString> done;
    QRegularExpressionMatchIterator it = PictruePattern().globalMatch(messageText);
    while (it.hasNext()) {
        const QString src = it.next().captured(1);
        if (src.isEmpty() || src.contains(QLatin1String("face/")) || done.contains(src))
            continue;
        done.insert(src);
        const QString name = FileNamePart(src);
        if (!ChatFolderPaths::IsPlainFileName(name)) {
            qWarning() << "chat text: picture without a file name left out of the folder tokens" << src;
            continue;
        }
        text.replace(src, token + QLatin1Char('/') + name);
    }
    if (!folders.faceFolder.isEmpty())
        text.replace(folders.faceFolder, QString::fromLatin1(ChatFolderTokens::kFaceFolder));
    return text;
}

QString ResolveFolderTokens(const QString &messageText, const ChatFolders &folders)
{
    // Without a folder the token stays: an empty one would turn it into a
    // path at the root of the file system.
    QString text = messageText;
    if (!folders.imagesPath.isEmpty())
        text.replace(QLatin1String(ChatFolderTokens::kPictureFolder), folders.imagesPath);
    if (!folders.faceFolder.isEmpty())
        text.replace(QLatin1String(ChatFolderTokens::kFaceFolder), folders.faceFolder);
    return text;
}

QStringList PictureSources(const QString &html)
{
    QStringList out;
    QRegularExpressionMatchIterator it = PictruePattern().globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

QString MakeDisplayDocument(const QString &messageText)
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML "
                          "4.0//EN\"\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
                          "<html><head><meta name=\"qrichtext\" content=\"1\" />"
                          "<style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head>") +
           messageText + QStringLiteral("</html>");
}

} // namespace ChatTextConvert
