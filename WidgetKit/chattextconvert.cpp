/*
 * Converts chat message markup between the form the input box writes, the form that is sent and
 * stored, and the document that is displayed. On the way out, pictures and web addresses become
 * links, CutMessageText keeps the part from the body on, and ReplaceFoldersWithTokens swaps local
 * folders for tokens; on the way in, ResolveFolderTokens and MakeDisplayDocument do the reverse.
 * Two patterns tie the steps together: one finds bare image elements, the other the titled ones
 * that ConvertPictrueTags and SavePastedPicture write. Full pictures are read from the Temp folder
 * and their reduced copies are written to Images.
 */
#include "chattextconvert.h"

#include "chatfoldertokens.h"
#include "iwidgetkitowner.h"
#include "literaltext.h"
#include "picturefile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

// Written into picture elements and also matched by PictruePattern, so changing the text stops
// markup stored with the old title from being recognised as pictures.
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
    // The title enters the pattern unescaped and so must hold no regular expression
    // metacharacters. Spacing counts as well: this form ends in "/> right after the title, while
    // ImgPattern wants a space before the slash.
    static const QRegularExpression re(QStringLiteral("<img src=\"([^\"<>]*)\" title=\"") +
                                       QString::fromUtf8(kPictrueTitle) + QStringLiteral("\"/>"));
    return re;
}

// Cuts after the last separator of either kind: "C:\a/b.png" gives "b.png". Without a separator
// lastIndexOf yields -1, so mid(0) returns the whole string; a path ending in a separator gives an
// empty name.
QString FileNamePart(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

// Running it again on its own result changes nothing, because the titled element it writes no
// longer matches ImgPattern.
void ConvertPictrueTags(QString &html, const QString &faceFolder)
{
    if (html.isEmpty())
        return;
    static const QString title = QString::fromUtf8(kPictrueTitle);
    QString out;
    int copied = 0;
    QRegularExpressionMatchIterator it = ImgPattern().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QStringRef src = m.capturedRef(1);
        // The test for an empty folder is needed because every string contains the empty string,
        // which would make each picture count as a face. A skipped face leaves copied where it
        // was, so it goes out with the next unchanged run.
        if (!faceFolder.isEmpty() && src.contains(faceFolder))
            continue;
        if (out.isEmpty())
            out.reserve(html.size() + html.size() / 2);
        out.append(html.midRef(copied, m.capturedStart() - copied));
        out += QLatin1String("<a href= \"file:///");
        out.append(src);
        out += QLatin1String("\" ><img src=\"");
        out.append(src);
        out += QLatin1String("\" title=\"");
        out += title;
        out += QLatin1String("\"/></a>");
        copied = m.capturedEnd();
    }
    // A match ends beyond position 0, so 0 here means that nothing was wrapped and html can stay
    // untouched.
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
    // The protocol words in the order they are searched; the first found
    // in a piece decides where its address starts.
    static const QString kWords[] = {QStringLiteral("http://"), QStringLiteral("https://"),
                                     QStringLiteral("www."), QStringLiteral("ftp://")};
    constexpr int kWordCount = 4;
    constexpr int kWww = 2;
    // Everything up to the first ">" is skipped, which keeps the address inside the document type
    // line from becoming a link.
    const int firstEnd = html.indexOf(QLatin1Char('>'));
    if (firstEnd < 0)
        return; // one piece: the document type line, never converted

    // Next occurrence of each word at or after the current piece; each
    // cursor only moves forward, so the whole text is scanned once per word.
    int next[kWordCount];
    for (int w = 0; w < kWordCount; ++w)
        next[w] = html.indexOf(kWords[w], firstEnd + 1);

    // Unchanged text is copied in runs, only when a link is made.
    QString out;
    int copied = 0;
    int start = firstEnd + 1;
    const int size = html.size();
    while (true) {
        int end = html.indexOf(QLatin1Char('>'), start);
        const bool last = end < 0;
        if (last)
            end = size;

        int pos = -1;
        int word = -1;
        // When the text ends in ">", start equals size here, and the first test keeps at() from
        // reading past the end. A piece that begins with "<" is a bare tag without text.
        if (start < end && html.at(start) != QLatin1Char('<')) {
            for (int w = 0; w < kWordCount; ++w) {
                // A cursor of -1 means the word does not occur again, and it is not searched for
                // any more.
                if (next[w] >= 0 && next[w] < start)
                    next[w] = html.indexOf(kWords[w], start);
                if (next[w] >= 0 && next[w] + kWords[w].size() <= end) {
                    pos = next[w];
                    word = w;
                    break;
                }
            }
        }
        if (pos >= 0) {
            int tagStart = html.indexOf(QLatin1Char('<'), start);
            if (tagStart < 0 || tagStart > end)
                tagStart = end;
            // A word that stands only inside a following tag is no address.
            if (pos < tagStart) {
                if (out.isEmpty())
                    out.reserve(size + size / 4);
                const QStringRef address = html.midRef(pos, tagStart - pos);
                out.append(html.midRef(copied, pos - copied));
                out += QLatin1String("<a href=\"");
                if (word == kWww)
                    out += QLatin1String("http://");
                out.append(address);
                out += QLatin1String("\">");
                out.append(address);
                out += QLatin1String("</a>");
                // The following tag is not written here; it goes out with the next run or with the
                // final append.
                copied = tagStart;
            }
        }
        if (last)
            break;
        start = end + 1;
    }
    if (copied == 0)
        return;
    out.append(html.midRef(copied));
    html = out;
}

// Only the name part of fileName counts; the same name is used in both folders, so markup pointing
// to Images also identifies the full picture in Temp.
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
    // GIFs are copied as files, since a single QImage would hold one frame and lose the animation.
    // Every result but Refused counts as success.
    if (ChatFolderPaths::FileSuffix(name) == QLatin1String("gif")) {
        // A large GIF is copied on a worker thread; the box shows it once it is there.
        if (PictureFile::Copy(tempFile, imageFile) == PictureFile::CopyResult::Refused) {
            qWarning() << "MakePictrueThumbnail: cannot copy" << tempFile;
            return false;
        }
        return true;
    }

    const std::unique_ptr<QFile> source = PictureFile::Open(tempFile);
    if (!source)
        return false;
    // The reader does not own the device, so source must be declared before it and outlive it.
    QImageReader reader(source.get());
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    const int side = ChatTextConvert::kThumbnailSide;
    // Scaling while reading saves decoding a large picture at full size: 1024 x 512 becomes 128 x
    // 64. Smaller pictures are not enlarged.
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning() << "MakePictrueThumbnail: cannot read" << tempFile << reader.errorString();
        return false;
    }
    // Catches pictures whose size the reader could not tell beforehand, or that were not scaled
    // while reading.
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    // No format is given, so Qt picks it from the file suffix; a suffix it cannot write ends in
    // the failure branch.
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
    return WidgetKit::EscapeHtml(text);
}

namespace ChatTextConvert {

// Without a "<body" the whole text is kept. The closing tag has to go because MakeDisplayDocument
// appends its own.
QString CutMessageText(const QString &html)
{
    const int body = html.indexOf(QLatin1String("<body"));
    QString text = body >= 0 ? html.mid(body) : html;
    text.remove(QLatin1String("</html>"));
    return text;
}

QString ReplaceFoldersWithTokens(const QString &messageText, const ChatFolders &folders)
{
    // Matches are taken from messageText while text is being changed, so replacements cannot shift
    // the search.
    QString text = messageText;
    const QString token = QString::fromLatin1(ChatFolderTokens::kPictureFolder);
    QSet<QString> done;
    QRegularExpressionMatchIterator it = PictruePattern().globalMatch(messageText);
    while (it.hasNext()) {
        const QString src = it.next().captured(1);
        // An empty src must not reach replace(), which would insert the token throughout the text.
        // The done set spares repeated pictures a second pass, as one replace covers every
        // occurrence.
        if (src.isEmpty() || src.contains(QLatin1String("face/")) || done.contains(src))
            continue;
        done.insert(src);
        const QString name = FileNamePart(src);
        if (!ChatFolderPaths::IsPlainFileName(name)) {
            qWarning() << "chat text: picture without a file name left out of the folder tokens" << src;
            continue;
        }
        // Replaces the path in the link's href as well as in the src, so both keep naming the same
        // file.
        text.replace(src, token + QLatin1Char('/') + name);
    }
    if (!folders.faceFolder.isEmpty())
        text.replace(folders.faceFolder, QString::fromLatin1(ChatFolderTokens::kFaceFolder));
    return text;
}

// Only the token is exchanged; the slash before the file name is already in the text, so the
// folders are expected without a trailing one.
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

// A picture that occurs twice is listed twice. Faces carry no title and do not match.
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
    // The pre-wrap rule keeps line feeds and runs of spaces of the message visible, which HTML
    // would otherwise collapse.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML "
                          "4.0//EN\"\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
                          "<html><head><meta name=\"qrichtext\" content=\"1\" />"
                          "<style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head>") +
           messageText + QStringLiteral("</html>");
}

} // namespace ChatTextConvert

QString SavePastedPicture(const QImage &image, const ChatFolders &folders)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
    const QString tempFile = ChatFolderPaths::JoinFileName(folders.tempPath, name);
    // The checks run left to right, so nothing is written for a null image or an unusable Temp
    // path.
    if (image.isNull() || tempFile.isEmpty() || !image.save(tempFile, "PNG") ||
        !QFileInfo::exists(tempFile)) {
        qWarning() << "SavePastedPicture: the picture could not be saved in the temp folder";
        return QString();
    }
    MakePictrueThumbnail(name, folders);
    // Both values go in through one arg() call, so a "%2" inside the folder path is not taken for
    // a placeholder.
    return QStringLiteral("<img src=\"%1\" title=\"%2\"/>")
        .arg(ChatFolderPaths::JoinFileName(folders.imagesPath, name), QString::fromUtf8(kPictrueTitle));
}
