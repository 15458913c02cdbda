/*
 * Displays and edits chat text as HTML, animates its GIFs and opens its links and pictures.
 * AppendChatHtml and PrependChatHtml put messages into the document, and AnimateFaces, given the
 * same kind of markup, starts one movie per image URL whose frames animate stores as that URL's
 * image resource. A click goes to OpenUrlContent and a double click to OpenPictureLink; both check
 * local paths against the user's folders before handing them to the desktop platform or to
 * m_opener. m_kind decides the menu, the paste handling and the mouse behaviour. A picture that
 * has not arrived waits in m_pendingPicture until the load timer fires.
 */
#include "textgif.h"

#include "chatfolders.h"
#include "idesktopplatform.h"
#include "ipictureopener.h"
#include "iwidgetkitowner.h"
#include "mymenu.h"
#include "picturefile.h"
#include "widgethelpers.h"

#include "BaseClass/dialogstartfolder.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QMovie>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

// SaveAsFileName makes the file extension out of the chosen entry by taking away the star and the
// blanks, so an entry must be one bare pattern without a description.
const char *const TextGif::kSaveFilters = "*.png;; *.jpg ;; *.gif ;; *.bmp ;; *.jpeg";

namespace {

const char *const kLoadingPicture = ":/images/face/load.gif";
const char *const kErrorPicture = ":/images/face/error.gif";
// Marks carried inside a link's text: this one at the end asks for the file itself, the next one
// anywhere asks for its folder.
const char *const kSendFileSuffix = "SEND_FILE";
const char *const kOpenFileMark = "OPEN*FILE";

// Marks the first block of a message's head line. Block data, unlike a
// block's user state, cannot be written by markup.
class MessageStart : public QTextBlockUserData
{
};

bool IsMessageStart(const QTextBlock &block)
{
    // The type of the user data is the mark. A block without user data gives a null pointer, which
    // the cast passes through as null.
    return dynamic_cast<MessageStart *>(block.userData()) != nullptr;
}

bool IsInputKind(char kind)
{
    return kind == TextGif::KindChatInput || kind == TextGif::KindRoomInput;
}

bool EndsWithGif(const QString &text)
{
    return text.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

bool IsFace(const QString &text, const ChatFolders &folders)
{
    // Every string contains the empty string, so without the first test an unset face folder would
    // turn any text into a face.
    return !folders.faceFolder.isEmpty() && text.contains(folders.faceFolder, Qt::CaseInsensitive);
}

// The text of a link as the chat markup wrote it; a file URL gives its
// decoded path behind "file://".
QString LinkText(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("file://") + url.path(QUrl::FullyDecoded);
    // Without a scheme just the path is kept; a query or fragment is dropped.
    if (url.scheme().isEmpty())
        return url.path(QUrl::FullyDecoded);
    return url.toString();
}

QString CleanLocal(const QString &path)
{
    // Resolves "." and ".." in the text alone, without looking at the disk: /recv/../x becomes /x.
    return QDir::cleanPath(path);
}

bool LexicallyInUserFolders(const QString &path, const ChatFolders &folders)
{
    // Compares text only, so it can also judge a path that does not exist yet. Where the file or
    // folder exists, the callers ask IsInUserFileFolders before opening it.
    const QString clean = CleanLocal(path);
    for (const QString &folder : {folders.recvFilesPath, folders.imagesPath, folders.tempPath}) {
        if (!folder.isEmpty() && ChatFolderPaths::StartsWithFolder(clean, CleanLocal(folder)))
            return true;
    }
    return false;
}

} // namespace

TextGif::TextGif(QWidget *parent, IPictureOpener *opener) : QTextBrowser(parent), m_opener(opener)
{
    WidgetKit::InitResources();
    m_loadTimer.setInterval(TextGifTiming().loadCheckMs);
    m_loadTimer.setSingleShot(true);

    setContextMenuPolicy(Qt::CustomContextMenu);
    setOpenExternalLinks(true);
    setOpenLinks(false); // every link click only emits anchorClicked
    m_animatedUrls.clear();

    m_actCopy = new QAction(QStringLiteral("复制"), this);
    m_actPaste = new QAction(QStringLiteral("粘贴"), this);
    m_actClear = new QAction(QStringLiteral("清除所有"), this);
    m_actSelectAll = new QAction(QStringLiteral("选择所有"), this);
    m_actCut = new QAction(QStringLiteral("剪贴"), this);
    m_actSaveAs = new QAction(QStringLiteral("图片另存为"), this);
    setAutoFormatting(QTextEdit::AutoNone);
    setOverwriteMode(false);
    HideScrollBarContextMenu(this);

    connect(this, &QWidget::customContextMenuRequested, this, &TextGif::rightMouseMenu);
    connect(this, &QTextBrowser::anchorClicked, this, &TextGif::OpenUrlContent);
    connect(this, &QTextEdit::textChanged, this, &TextGif::initInputText);
    connect(m_actCopy, &QAction::triggered, this, &TextGif::CopyBrower);
    // Pasting ends up in insertFromMimeData below, as does a drop.
    connect(m_actPaste, &QAction::triggered, this, &QTextEdit::paste);
    connect(m_actSelectAll, &QAction::triggered, this, &QTextEdit::selectAll);
    connect(m_actCut, &QAction::triggered, this, &QTextEdit::cut);
    connect(m_actClear, &QAction::triggered, this, &QTextEdit::clear);
    connect(m_actSaveAs, &QAction::triggered, this, &TextGif::PicAnotherSave);
    connect(&m_loadTimer, &QTimer::timeout, this, &TextGif::ShowImageLoadState);
}

TextGif::~TextGif()
{
    for (QMovie *movie : qAsConst(m_movies)) {
        // The movies are children of the browser, but they go here, while the members that animate
        // reads still exist. Deleting a child takes it off its parent's list, and each movie's
        // file goes with it.
        movie->stop();
        delete movie;
    }
    m_movies.clear();
    m_movieUrls.clear();
}

void TextGif::SetTiming(const TextGifTiming &timing)
{
    m_loadTimer.setInterval(timing.loadCheckMs);
}

void TextGif::FocusInput()
{
    if (isReadOnly())
        return;
    // Setting the focus on a widget that already has it sends no focus event; giving it up first
    // makes sure one comes.
    clearFocus();
    setFocus(Qt::OtherFocusReason);
}

void TextGif::ResetCharFormat()
{
    QTextCursor cursor = textCursor();
    // Without a selection this sets the format for the next typed text; with one, the whole
    // selection takes this single format.
    cursor.setCharFormat(cursor.charFormat());
    setTextCursor(cursor);
}

void TextGif::SetUserFont()
{
    const ChatFont font = WidgetKit::Owner().GetChatFont();
    QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    QColor color;
    color.setNamedColor(font.color);
    format.setForeground(QBrush(color, Qt::SolidPattern));
    format.setFontFamily(font.family);
    format.setFontItalic(font.italic);
    // A size of zero or less leaves both sizes as they were, since Qt does not accept such a point
    // size. The widget's own font follows in size only.
    if (font.pointSize > 0) {
        format.setFontPointSize(font.pointSize);
        QFont own = this->font();
        own.setPointSize(font.pointSize);
        setFont(own);
    }
    format.setUnderlineStyle(font.underline ? QTextCharFormat::SingleUnderline
                                            : QTextCharFormat::NoUnderline);
    cursor.setCharFormat(format);
    setTextCursor(cursor);
}

bool TextGif::addAnimation(const QUrl &url, const QString &path)
{
    if (!EndsWithGif(url.toString()) || !EndsWithGif(path)) {
        qDebug() << "The PicFile is not a gif Picture";
        return false;
    }
    // One movie serves every image with the same URL, so a face used in a hundred messages is
    // decoded once.
    if (m_animatedUrls.contains(url))
        return false;
    std::unique_ptr<QFile> file = PictureFile::Open(path);
    if (!file) {
        qDebug() << "picture is not exists" << path;
        return false;
    }
    // Noted only after the file was opened, so a GIF that is missing now can be tried again later.
    // The URL must be the one the document uses for the image, or the frames would be stored under
    // a name nothing draws.
    m_animatedUrls.append(url);
    auto *movie = new QMovie(this);
    QFile *device = file.release();
    // Ownership passes from the unique_ptr to the movie, so the file stays open for as long as the
    // movie may read it.
    device->setParent(movie);
    movie->setDevice(device);
    movie->setCacheMode(QMovie::CacheAll);
    m_movies.append(movie);
    m_movieUrls.insert(movie, url);
    // Connected before start(), so that the first frame reaches animate as well.
    connect(movie, &QMovie::frameChanged, this, &TextGif::animate);
    movie->start();
    return true;
}

void TextGif::animate(int frame)
{
    Q_UNUSED(frame)
    auto *movie = qobject_cast<QMovie *>(sender());
    if (!movie)
        return;
    // All movies share this slot; the sender is the key to the URL whose image is replaced.
    const auto it = m_movieUrls.constFind(movie);
    if (it == m_movieUrls.constEnd())
        return;
    document()->addResource(QTextDocument::ImageResource, it.value(), movie->currentPixmap());
    // Every image of that URL draws the new frame; a frame has the same size,
    // so only the visible part is painted again, however long the document.
    viewport()->update();
}

void TextGif::AnimateFaces(QString html)
{
    if (html.isEmpty())
        return;
    // Both patterns match the chat markup literally, down to the blank before the closing slash
    // and the title text, so markup written differently is not animated. They are static to be
    // compiled once.
    static const QRegularExpression facePattern(QStringLiteral("<img src=\"([^\"<>]*)\" />"));
    static const QRegularExpression picturePattern(
        QStringLiteral("<img src=\"([^\"<>]*)\" title=\"双击可查看原图片\"/>"));
    const ChatFolders folders = WidgetKit::Owner().GetChatFolders();
    auto animateAll = [this](const QRegularExpression &pattern, const QString &text) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext()) {
            const QString src = it.next().captured(1);
            if (src.right(3).contains(QLatin1String("gif"), Qt::CaseInsensitive))
                addAnimation(QUrl(src), src);
        }
    };
    // Plain images are looked at only when the markup mentions the face folder; titled pictures
    // are looked at in any case.
    if (IsFace(html, folders))
        animateAll(facePattern, html);
    animateAll(picturePattern, html);
}

void TextGif::AnimateAnchorFormat(QTextCharFormat format)
{
    QString target = format.anchorHref();
    if (target.isEmpty())
        return;
    target.remove(QLatin1String("file:///"));
    addAnimation(QUrl(target), target);
}

void TextGif::AddPictruePath(QString path)
{
    if (path.isEmpty())
        return;
    path = ChatFolderPaths::FullSizePictruePath(path, WidgetKit::Owner().GetChatFolders());
    // Keeps the order of arrival and drops repeats. The list goes to the opener along with each
    // picture shown, as the set to step through.
    if (!m_pictureList.contains(path))
        m_pictureList.append(path);
}

// Qt's HTML import makes every picture a frame object of the document, and
// the edit that inserts one rescans every fragment of the document for
// frames, and the layout walks them: a chat with faces grew slower with every
// message. The pictures go in as plain inline images instead (the same
// document, the same HTML out), so the cost of a message stays flat.
QTextDocumentFragment TextGif::InlineImageFragment(const QString &html)
{
    QTextDocument source;
    QTextCursor(&source).insertHtml(html);
    // Positions are collected first and changed afterwards, because editing the document during
    // the walk would upset its block and fragment iterators.
    QList<QPair<int, QTextImageFormat>> images;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const QTextCharFormat format = part.charFormat();
            // An object index of -1 means the image is already inline and can stay.
            if (!format.isImageFormat() || format.objectIndex() == -1)
                continue;
            // Neighbouring images with the same format form one fragment with one character per
            // image, so each position is noted by itself.
            for (int i = 0; i < part.length(); ++i)
                images.append(qMakePair(part.position() + i, format.toImageFormat()));
        }
    }
    for (QPair<int, QTextImageFormat> &image : images) {
        QTextCursor at(&source);
        at.setPosition(image.first);
        at.setPosition(image.first + 1, QTextCursor::KeepAnchor);
        image.second.setObjectIndex(-1);
        // One character replaces one character, so the positions still waiting in the list stay
        // correct.
        at.insertImage(image.second);
    }
    return QTextDocumentFragment(&source);
}

void TextGif::AppendHtmlBlock(const QString &html)
{
    if (!Qt::mightBeRichText(html)) {
        append(html);
        return;
    }
    // As QTextEdit::append: a new block at the end, the view kept at the bottom.
    QScrollBar *bar = verticalScrollBar();
    // Must be read before the insertion, which raises the maximum. A read-only box counts as being
    // at the bottom by its scroll bar, an editable one by its caret.
    const bool atBottom = isReadOnly() ? bar->value() >= bar->maximum() : textCursor().atEnd();
    const QTextCursor current = textCursor();
    QTextCursor end(document());
    // The new block and its content form one edit, so the document is laid out once for both.
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    // An empty document already has one block; using it avoids a blank line ahead of the first
    // message.
    if (!document()->isEmpty())
        end.insertBlock(current.blockFormat(), current.charFormat());
    else
        end.setCharFormat(current.charFormat());
    end.insertFragment(InlineImageFragment(html));
    end.endEditBlock();
    if (atBottom)
        bar->setValue(bar->maximum());
}

void TextGif::AppendChatHtml(QString html, bool head)
{
    if (head) {
        // The number of the block the head line will start in. With five blocks, numbered 0 to 4,
        // the new one is 5; an empty document uses its block 0.
        const int first = document()->isEmpty() ? 0 : document()->blockCount();
        AppendHtmlBlock(html);
        QTextCursor cursor = textCursor();
        QTextBlockFormat format = cursor.blockFormat();
        format.setLeftMargin(0);
        cursor.setBlockFormat(format);
        setTextCursor(cursor);
        QTextBlock start = document()->findBlockByNumber(first);
        if (start.isValid()) {
            // The document takes ownership of the mark and deletes it together with the block.
            start.setUserData(new MessageStart);
            ++m_messages;
            TrimToMessageLimit();
        }
        return;
    }
    const int before = document()->blockCount();
    AppendHtmlBlock(html);
    // Can be 0, when the text went into the one block of an empty document; the loop below still
    // indents that block.
    const int added = document()->blockCount() - before;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    // Goes back to the first new block. If the count went from 5 to 8, the cursor stands in block
    // 7 and moves back 2, so blocks 5 to 7 are indented.
    if (added > 1)
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, added - 1);
    // One edit for all indents: one layout pass, not one per block.
    cursor.beginEditBlock();
    for (int i = 0; i < qMax(added, 1); ++i) {
        QTextBlockFormat format = cursor.blockFormat();
        // Added to the margin the block already has, so differences in indent between the new
        // blocks survive.
        format.setLeftMargin(format.leftMargin() + 10);
        cursor.setBlockFormat(format);
        if (!cursor.movePosition(QTextCursor::NextBlock))
            break;
    }
    cursor.endEditBlock();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

void TextGif::SetMessageLimit(int messages)
{
    // Zero or a negative number means no limit. Going back to no limit does not switch undo on
    // again.
    m_messageLimit = qMax(0, messages);
    // What leaves the box leaves memory too, not an undo stack.
    if (m_messageLimit > 0)
        document()->setUndoRedoEnabled(false);
    TrimToMessageLimit();
}

void TextGif::TrimToMessageLimit()
{
    if (m_messageLimit <= 0 || m_messages <= m_messageLimit)
        return;
    // With a limit of 100 and a count of 103, three marked blocks are passed over and the fourth
    // becomes the start of the document.
    const int excess = m_messages - m_messageLimit;
    // The first message kept; the count heals itself when the box was cleared.
    int seen = 0;
    QTextBlock keep;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!IsMessageStart(block))
            continue;
        if (seen == excess) {
            keep = block;
            break;
        }
        ++seen;
    }
    // Fewer marks exist than were counted, as after a clear. The loop has then seen all of them,
    // so the count takes that number and nothing is removed.
    if (!keep.isValid()) {
        m_messages = seen;
        return;
    }
    // The blocks before it go; the first block left takes its format and mark back.
    const QTextBlockFormat format = keep.blockFormat();
    QTextCursor cut(document());
    cut.beginEditBlock();
    cut.setPosition(0);
    // The selection ends at the start of the kept block and so includes the break before it. The
    // kept line therefore merges into block 0, which would otherwise show the format of the
    // removed text.
    cut.setPosition(keep.position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.setBlockFormat(format);
    cut.endEditBlock();
    document()->begin().setUserData(new MessageStart);
    m_messages -= excess;
}

void TextGif::PrependChatHtml(QString html)
{
    // This text gets no start mark and is not counted as a message; it is removed with the rest
    // when a trim cuts everything before the first kept message.
    const int blocksBefore = document()->blockCount();
    QTextCursor front(document());
    front.movePosition(QTextCursor::Start);
    front.insertHtml(html);
    // The old first line stays a line of its own.
    if (!front.atBlockStart())
        front.insertBlock();
    // Taken after the extra break, so it is the number of blocks ahead of the old first line, and
    // the indenting stops short of that line.
    const int inserted = document()->blockCount() - blocksBefore;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    for (int i = 0; i < inserted; ++i) {
        QTextBlockFormat format = cursor.blockFormat();
        format.setLeftMargin(format.leftMargin() + 10);
        cursor.setBlockFormat(format);
        if (!cursor.movePosition(QTextCursor::NextBlock))
            break;
    }
    cursor.clearSelection();
    setTextCursor(cursor);
}

void TextGif::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    // An input box lets the base class insert only data that has no image, URL or text. In all
    // other cases nothing is inserted here; the receiver of insertData decides. The source belongs
    // to the caller, so a receiver must not keep the pointer.
    if (IsInputKind(m_kind) && !(source->hasImage() || source->hasUrls() || source->hasText())) {
        QTextBrowser::insertFromMimeData(source);
        return;
    }
    emit insertData(source);
}

void TextGif::initInputText()
{
    // An emptied box needs the user's font set again for the next text. Once there is text, its
    // formats are left alone.
    if (IsInputKind(m_kind) && toPlainText().isEmpty())
        SetUserFont();
}

QString TextGif::FindImageSrc(const QString &html)
{
    if (html.isEmpty())
        return QString();
    // The rich-text writer puts a picture's title after its src.
    static const QRegularExpression pattern(QStringLiteral("<img src=\"([^\"<>]*)\"[^<>]*/>"));
    QString src;
    QRegularExpressionMatchIterator it = pattern.globalMatch(html);
    while (it.hasNext()) {
        const QString captured = it.next().captured(1);
        // The last non-empty source wins: for a selection with a.png followed by b.png the result
        // is b.png.
        if (!captured.isEmpty())
            src = captured;
    }
    return src;
}

QString TextGif::ImageSrcUnderCaret() const
{
    // textCursor() returns a copy, so selecting the word here does not change the selection the
    // user sees.
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    return FindImageSrc(cursor.selection().toHtml());
}

MyMenu *TextGif::BuildRightMenu()
{
    // The caller owns the menu. The actions belong to the browser and survive the menu's deletion,
    // so they can be used in the next one.
    auto *menu = new MyMenu;
    menu->addAction(m_actCopy);
    menu->addAction(m_actSelectAll);
    if (IsInputKind(m_kind)) {
        menu->addAction(m_actCut);
        menu->addAction(m_actPaste);
        menu->addAction(m_actClear);
    } else if (m_kind == KindChatDisplay || m_kind == KindOtherDisplay) {
        // Taking the action out and adding it again moves it behind the select-all entry.
        menu->removeAction(m_actCopy);
        menu->addAction(m_actCopy);
        menu->addAction(m_actClear);
    }
    // Remembered when the menu is built, because PicAnotherSave runs later and reads this member.
    // Without a picture at the caret the save entry is left out.
    m_saveAsPicture = ImageSrcUnderCaret();
    if (!m_saveAsPicture.isEmpty())
        menu->addAction(m_actSaveAs);
    return menu;
}

void TextGif::rightMouseMenu(QPoint pos)
{
    Q_UNUSED(pos)
    MyMenu *menu = BuildRightMenu();
    // exec() blocks until the menu closes, so the menu can be deleted right after it.
    menu->exec(QCursor::pos());
    delete menu;
}

void TextGif::CopyBrower()
{
    QTextEdit::copy();
}

QString TextGif::SaveAsFileName(const QString &chosen, const QString &filter)
{
    // The entry " *.jpg " becomes ".jpg". The name "photo" then turns into "photo.jpg", while
    // "photo.JPG" stays as it is, since case is ignored.
    QString extension = filter.trimmed();
    extension.remove(QLatin1Char('*'));
    extension = extension.trimmed();
    if (chosen.isEmpty() || extension.isEmpty())
        return QString();
    if (chosen.endsWith(extension, Qt::CaseInsensitive))
        return chosen;
    return chosen + extension;
}

bool TextGif::ChooseSaveTarget(QString *file, QString *filter)
{
    QFileDialog dialog(this, QStringLiteral("图片另存"),
                       DialogStartFolder::FileIn(DialogStartFolder::Of(QStandardPaths::DesktopLocation),
                                                 QStringLiteral("Zq")),
                       QString::fromLatin1(kSaveFilters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A cancelled dialog leaves both output strings untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *file = dialog.selectedFiles().first();
    *filter = dialog.selectedNameFilter();
    return true;
}

void TextGif::PicAnotherSave()
{
    const ChatFolders folders = WidgetKit::Owner().GetChatFolders();
    if (m_saveAsPicture.isEmpty() || IsFace(m_saveAsPicture, folders))
        return;
    // The markup may name a smaller picture, so the full-size path is looked up first, and the
    // suffix test applies to that path.
    const QString picture = ChatFolderPaths::FullSizePictruePath(m_saveAsPicture, folders);
    if (!ChatFolderPaths::IsPictureSuffix(ChatFolderPaths::FileSuffix(picture)))
        return;
    QString file, filter;
    if (!ChooseSaveTarget(&file, &filter) || file.isEmpty() || filter.trimmed().isEmpty())
        return;
    const QString target = SaveAsFileName(file, filter);
    if (!target.isEmpty() && !QFile::copy(picture, target))
        qWarning() << "TextGif: could not save the picture as" << target;
}

void TextGif::ShowNotice(const QString &text)
{
    ShowSystemNotice(text);
}

void TextGif::OpenUrlContent(const QUrl &url)
{
    if (url.isEmpty() || !m_opener)
        return;
    const ChatFolders folders = WidgetKit::Owner().GetChatFolders();
    const QString s = LinkText(url);
    if (m_linkRule == BrimleLinks) {
        // Pictures open on a double click; a replay link plays its face.
        if (s.contains(QLatin1String("Images")))
            return;
        if (s.contains(QLatin1String("SEND_MAGIC"))) {
            ReplayMagicLink(url);
            return;
        }
    }
    // Faces do nothing; pictures open on a double click.
    if (IsFace(s, folders) || ChatFolderPaths::IsPictureSuffix(ChatFolderPaths::FileSuffix(s)))
        return;

    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("ftp")) {
        DesktopPlatform::Current().OpenUrl(url);
        return;
    }
    // Web addresses are done with above; from here on only file links and links without a scheme
    // continue.
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) {
        qWarning() << "TextGif: link of scheme" << scheme << "ignored";
        return;
    }
    QString rest = ChatFolderPaths::LocalPathOfLink(s);
    // A link to /recv/a.txtOPEN*FILE shows the folder of /recv/a.txt, and /recv/a.txtSEND_FILE
    // opens the file itself. The mark must come off before the path is checked, or no such file
    // would be found.
    if (rest.contains(QLatin1String(kOpenFileMark))) {
        rest.remove(QLatin1String(kOpenFileMark));
        OpenFileFolder(rest, folders);
        return;
    }
    if (rest.endsWith(QLatin1String(kSendFileSuffix)))
        rest.chop(int(qstrlen(kSendFileSuffix)));
    OpenLocalFile(rest, folders);
}

void TextGif::ReplayMagicLink(const QUrl &url)
{
    // Split the encoded text, so a "*" inside a part (written as %2A) stays in its part.
    QString rest = url.toString(QUrl::FullyEncoded);
    rest = rest.mid(rest.indexOf(QLatin1String("SEND_MAGIC")) + int(qstrlen("SEND_MAGIC")));
    const QStringList encoded = rest.split(QLatin1Char('*'));
    // Extra parts are ignored, too few end the call. Part 4 is read below, so kMagicLinkParts must
    // be at least 5.
    if (encoded.size() < kMagicLinkParts) {
        qWarning() << "Arguement is invalid!";
        return;
    }
    QStringList parts;
    for (int i = 0; i < kMagicLinkParts; ++i)
        parts << QUrl::fromPercentEncoding(encoded.at(i).toUtf8());
    // The link's order differs from the call's: SEND_MAGICa*b*3*4*c gives the arguments a, b, c,
    // 3, 4. A number that cannot be parsed becomes 0. OpenUrlContent has already made sure that
    // m_opener is set.
    m_opener->ReplayMagicFace(parts.at(0), parts.at(1), parts.at(4), parts.at(2).toInt(),
                              parts.at(3).toInt());
}

void TextGif::OpenLocalFile(const QString &path, const ChatFolders &folders)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // A missing file cannot be resolved on disk, so the path text decides whether the user
        // gets a notice or just the log gets a line.
        if (LexicallyInUserFolders(path, folders))
            ShowNotice(QStringLiteral("您打开的文件不存在！"));
        else
            qWarning() << "TextGif: link outside the user's folders ignored" << path;
        return;
    }
    if (!ChatFolderPaths::IsInUserFileFolders(path, folders)) {
        qWarning() << "TextGif: link outside the user's folders ignored" << path;
        return;
    }
    // The path with symbolic links resolved. The program test and the opening both use it, so a
    // link named notes.txt that leads to a program is judged by its target.
    const QString canonical = info.canonicalFilePath();
    if (info.isFile() && ChatFolderPaths::IsProgramFile(canonical)) {
        // A received program is never started from a chat link; its folder shows instead.
        qWarning() << "TextGif: not starting a program from a chat link" << canonical;
        DesktopPlatform::Current().ShowInFolder(canonical);
        return;
    }
    DesktopPlatform::Current().OpenUrl(QUrl::fromLocalFile(canonical));
}

void TextGif::OpenFileFolder(const QString &path, const ChatFolders &folders)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        if (!ChatFolderPaths::IsInUserFileFolders(path, folders)) {
            qWarning() << "TextGif: link outside the user's folders ignored" << path;
            return;
        }
        const QString canonical = info.canonicalFilePath();
        // If the platform cannot show the file in its folder, the folder itself is opened instead.
        if (!DesktopPlatform::Current().ShowInFolder(canonical))
            DesktopPlatform::Current().OpenUrl(QUrl::fromLocalFile(info.canonicalPath()));
        return;
    }
    // The file is gone, but its folder may still be there: /recv/a/gone.txt leads to /recv/a.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    if (folder.isEmpty() || !LexicallyInUserFolders(folder, folders)) {
        qWarning() << "TextGif: link outside the user's folders ignored" << path;
        return;
    }
    // The tests run from left to right and stop at the first failure, so the folder is opened only
    // if it exists and belongs to the user; any failure ends in the same notice.
    if (!QFileInfo(folder).isDir() || !ChatFolderPaths::IsInUserFileFolders(folder, folders) ||
        !DesktopPlatform::Current().OpenUrl(QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath())))
        ShowNotice(QStringLiteral("您打开的文件夹不存在！"));
}

void TextGif::OpenNonPicture(const QString &path, const ChatFolders &folders)
{
    const QString local = ChatFolderPaths::LocalPathOfLink(path);
    // Unlike OpenLocalFile, a program is refused here without its folder being shown.
    if (!ChatFolderPaths::IsInUserFileFolders(local, folders) ||
        ChatFolderPaths::IsProgramFile(QFileInfo(local).canonicalFilePath())) {
        qWarning() << "TextGif: picture source not opened" << path;
        return;
    }
    DesktopPlatform::Current().OpenUrl(QUrl::fromLocalFile(QFileInfo(local).canonicalFilePath()));
}

void TextGif::OpenPictureLink(QString path)
{
    if (path.isEmpty() || !m_opener)
        return;
    const ChatFolders folders = WidgetKit::Owner().GetChatFolders();
    if (IsFace(path, folders))
        return;
    if (!ChatFolderPaths::IsPictureSuffix(ChatFolderPaths::FileSuffix(path))) {
        OpenNonPicture(path, folders);
        return;
    }
    // An existing picture is shown at once if it lies in the user's folders. A missing one is
    // taken as still arriving, provided its path text points into those folders.
    if (QFileInfo(path).isFile()) {
        if (ChatFolderPaths::IsInUserFileFolders(path, folders))
            m_opener->ShowPictrueDlg(path, m_pictureList);
        else
            qWarning() << "TextGif: picture outside the user's folders not shown" << path;
        return;
    }
    if (!LexicallyInUserFolders(path, folders)) {
        qWarning() << "TextGif: picture outside the user's folders not shown" << path;
        return;
    }
    // Still on its way: the loading picture now, the picture (or the error
    // picture) once the load timer looks again.
    m_pendingPicture = path;
    m_opener->ShowPictrueDlg(QString::fromLatin1(kLoadingPicture), m_pictureList);
    m_loadTimer.start();
}

void TextGif::ShowImageLoadState()
{
    m_loadTimer.stop();
    if (!m_opener || m_pendingPicture.isEmpty())
        return;
    const QString pending = m_pendingPicture;
    // Cleared before the opener is called, so a new wait begun during that call is not wiped out
    // afterwards.
    m_pendingPicture.clear();
    // The folder test is repeated because at the double click there was only a path text to judge;
    // now the file itself can be checked.
    const bool arrived = QFileInfo(pending).isFile() &&
                         ChatFolderPaths::IsInUserFileFolders(pending, WidgetKit::Owner().GetChatFolders());
    m_opener->ShowPictrueDlg(arrived ? pending : QString::fromLatin1(kErrorPicture), m_pictureList);
}

void TextGif::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_kind == KindAnnouncement) {
        // An announcement stays read-only until a left double click, and then only when editing is
        // allowed.
        if (m_editable && event->button() == Qt::LeftButton) {
            setReadOnly(false);
            setFocus(Qt::OtherFocusReason);
            viewport()->setCursor(Qt::IBeamCursor);
        }
    } else {
        // No word selection on a double click.
        QTextBrowser::mouseMoveEvent(event);
    }
    // The first press of the double click has already put the caret at the picture, so the lookup
    // at the caret finds what was clicked.
    OpenPictureLink(ImageSrcUnderCaret());
}

void TextGif::mousePressEvent(QMouseEvent *event)
{
    // The order matters: QWidget's handler marks the event as ignored, and the last mark decides
    // whether Qt passes it on to the parent.
    QTextBrowser::mousePressEvent(event);
    QWidget::mousePressEvent(event); // the window behind gets the press too
}

void TextGif::mouseReleaseEvent(QMouseEvent *event)
{
    QTextBrowser::mouseReleaseEvent(event);
    QWidget::mouseReleaseEvent(event);
}

void TextGif::mouseMoveEvent(QMouseEvent *event)
{
    QTextBrowser::mouseMoveEvent(event);
}

void TextGif::keyPressEvent(QKeyEvent *event)
{
    QTextBrowser::keyPressEvent(event);
}

void TextGif::paintEvent(QPaintEvent *event)
{
    QTextBrowser::paintEvent(event);
}

void TextGif::enterEvent(QEvent *event)
{
    if (m_kind == KindAnnouncement)
        setCursor(Qt::ForbiddenCursor);
    else
        QTextBrowser::enterEvent(event);
}

void TextGif::leaveEvent(QEvent *event)
{
    if (m_kind == KindAnnouncement)
        setCursor(Qt::ArrowCursor);
    else
        QTextBrowser::leaveEvent(event);
}

QVariant TextGif::loadResource(int type, const QUrl &name)
{
    // The document asks here for names it has no stored resource for, so the frames that animate
    // stores do not come through this method.
    QVariant resource;
    // Local files as the browser itself would find them, opened only when
    // they are regular files within the bound.
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("qrc")) {
        resource = QTextBrowser::loadResource(type, name);
    } else if (scheme.isEmpty() || scheme == QLatin1String("file")) {
        const QString path = scheme.isEmpty() ? name.path() : name.toLocalFile();
        QByteArray bytes;
        // A path starting with a colon names a built-in resource, not a file on disk, and is left
        // to the base class.
        if (path.startsWith(QLatin1Char(':')))
            resource = QTextBrowser::loadResource(type, name);
        else if (PictureFile::Read(path, &bytes))
            resource = bytes;
    }
    // Any other scheme, such as http, has loaded nothing by now, so a remote image shows the error
    // picture too. The placeholder is decoded once and shared by all failed images.
    if (type == QTextDocument::ImageResource && !resource.isValid()) {
        static const QImage placeholder(QString::fromLatin1(kErrorPicture));
        return placeholder;
    }
    return resource;
}
