#include "chatmarkupsanitizer.h"

#include "chatfoldertokens.h"

#include <QDebug>
#include <QVector>

namespace {

struct Attribute
{
    QString name; // lower case
    QString value;
};

struct Tag
{
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    bool clean = true; // parsed without stray characters
    QVector<Attribute> attributes;
    int end = -1; // index after '>'; -1: no tag here
};

bool IsNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

Tag ParseTag(const QString &html, int at)
{
    Tag tag;
    const int n = html.size();
    int j = at + 1;
    if (j < n && html.at(j) == QLatin1Char('/')) {
        tag.closing = true;
        ++j;
    }
    const int nameStart = j;
    if (j >= n || !IsNameStart(html.at(j)))
        return tag;
    while (j < n && IsNameChar(html.at(j)))
        ++j;
    tag.name = html.mid(nameStart, j - nameStart).toLower();
    while (j < n) {
        const QChar c = html.at(j);
        if (c.isSpace()) {
            ++j;
            continue;
        }
        if (c == QLatin1Char('>')) {
            tag.end = j + 1;
            return tag;
        }
        if (c == QLatin1Char('/')) {
            if (j + 1 < n && html.at(j + 1) == QLatin1Char('>')) {
                tag.selfClosing = true;
                tag.end = j + 2;
                return tag;
            }
            tag.clean = false;
            ++j;
            continue;
        }
        const int attrStart = j;
        while (j < n && !html.at(j).isSpace() && html.at(j) != QLatin1Char('=') &&
               html.at(j) != QLatin1Char('>') && html.at(j) != QLatin1Char('/') &&
               html.at(j) != QLatin1Char('"') && html.at(j) != QLatin1Char('\''))
            ++j;
        if (j == attrStart) { // a stray quote
            tag.clean = false;
            ++j;
            continue;
        }
        Attribute attr;
        attr.name = html.mid(attrStart, j - attrStart).toLower();
        int k = j;
        while (k < n && html.at(k).isSpace())
            ++k;
        if (k < n && html.at(k) == QLatin1Char('=')) {
            ++k;
            while (k < n && html.at(k).isSpace())
                ++k;
            if (k < n && (html.at(k) == QLatin1Char('"') || html.at(k) == QLatin1Char('\''))) {
                const QChar quote = html.at(k);
                const int close = html.indexOf(quote, k + 1);
                if (close < 0)
                    return tag; // unterminated: no tag
                attr.value = html.mid(k + 1, close - k - 1);
                j = close + 1;
            } else {
                const int valueStart = k;
                while (k < n && !html.at(k).isSpace() && html.at(k) != QLatin1Char('>'))
                    ++k;
                attr.value = html.mid(valueStart, k - valueStart);
                j = k;
            }
        }
        tag.attributes.append(attr);
    }
    return tag;
}

bool IsOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

// Elements of chat markup and of the rich-text writer's output.
bool IsAllowedElement(const QString &name)
{
    return IsOneOf(name, {"body",  "p",     "span",   "br", "img",  "a",   "b",          "i",
                          "u",     "s",     "strong", "em", "font", "div", "sub",        "sup",
                          "big",   "small", "hr",     "ul", "ol",   "li",  "table",      "thead",
                          "tbody", "tfoot", "tr",     "td", "th",   "pre", "code",       "tt",
                          "h1",    "h2",    "h3",     "h4", "h5",   "h6",  "blockquote", "center"});
}

// Elements whose whole content goes with them.
bool DropsContent(const QString &name)
{
    return IsOneOf(name, {"script", "style", "head", "title", "textarea", "object", "embed", "applet",
                          "iframe", "frameset", "noscript", "template", "svg", "math"});
}

bool IsGeneralAttribute(const QString &name)
{
    return IsOneOf(name,
                   {"style", "align", "dir", "valign", "colspan", "rowspan", "cellspacing", "cellpadding",
                    "border", "width", "bgcolor", "color", "face", "size", "start", "type", "value"});
}

bool IsSafeStyle(const QString &style)
{
    // Entities and escapes could spell a url() the check below would miss.
    if (style.contains(QLatin1Char('&')) || style.contains(QLatin1Char('\\')))
        return false;
    const QString lower = style.toLower();
    return !lower.contains(QLatin1String("url(")) && !lower.contains(QLatin1String("expression")) &&
           !lower.contains(QLatin1String("import"));
}

bool IsSmallNumber(const QString &value)
{
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 4096;
}

// A file name as chat markup carries it: plain, and with nothing an entity
// or a URL escape could turn into a separator.
bool IsMarkupFileName(const QString &name)
{
    if (!ChatFolderPaths::IsPlainFileName(name))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('&') || c == QLatin1Char('%') || c == QLatin1Char('"') ||
            c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool IsNameInFolder(const QString &src, const QString &folder)
{
    if (folder.isEmpty() || !src.startsWith(folder + QLatin1Char('/')))
        return false;
    return IsMarkupFileName(src.mid(folder.size() + 1));
}

void Refuse(int *count, const char *what, const QString &detail)
{
    qWarning().noquote() << "chat markup: dropped" << what << detail.left(200);
    ++*count;
}

} // namespace

namespace ChatMarkupSanitizer {

bool IsAcceptedImageSource(const QString &src, const ChatFolders &folders)
{
    return IsNameInFolder(src, QLatin1String(ChatFolderTokens::kPictureFolder)) ||
           IsNameInFolder(src, QLatin1String(ChatFolderTokens::kFaceFolder)) ||
           IsNameInFolder(src, folders.imagesPath) || IsNameInFolder(src, folders.faceFolder);
}

bool IsAcceptedLink(const QString &href, const ChatFolders &folders)
{
    for (const QChar c : href) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    static const char *const kWebSchemes[] = {"http://", "https://", "ftp://"};
    for (const char *scheme : kWebSchemes) {
        if (href.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return href.size() > int(qstrlen(scheme));
    }
    // The picture link around an accepted picture.
    const QLatin1String filePrefix("file:///");
    if (href.startsWith(filePrefix)) {
        const QString src = href.mid(filePrefix.size());
        return IsNameInFolder(src, QLatin1String(ChatFolderTokens::kPictureFolder)) ||
               IsNameInFolder(src, folders.imagesPath);
    }
    return false;
}

QString SanitizeReceivedHtml(const QString &html, const ChatFolders &folders, int *refusals)
{
    int localCount = 0;
    int *count = refusals ? refusals : &localCount;
    *count = 0;
    QString out;
    out.reserve(html.size());
    const int n = html.size();
    int i = 0;
    while (i < n) {
        const int lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out.append(html.midRef(i));
            break;
        }
        out.append(html.midRef(i, lt - i));
        i = lt;

        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            const int close = html.indexOf(QLatin1String("-->"), i + 4);
            Refuse(count, "comment", QString());
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (i + 1 < n && (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
            const int close = html.indexOf(QLatin1Char('>'), i);
            Refuse(count, "declaration", html.mid(i, close < 0 ? 40 : close + 1 - i));
            i = close < 0 ? n : close + 1;
            continue;
        }

        const Tag tag = ParseTag(html, i);
        if (tag.end < 0) {
            // Not a tag: the character is shown, not read as markup.
            out += QLatin1String("&lt;");
            ++i;
            continue;
        }
        const QString original = html.mid(i, tag.end - i);
        i = tag.end;

        if (DropsContent(tag.name)) {
            Refuse(count, "element with its content", original);
            if (!tag.closing && !tag.selfClosing) {
                const int close = html.indexOf(QLatin1String("</") + tag.name, i, Qt::CaseInsensitive);
                const int gt = close < 0 ? -1 : html.indexOf(QLatin1Char('>'), close);
                i = gt < 0 ? n : gt + 1;
            }
            continue;
        }
        if (!IsAllowedElement(tag.name)) {
            Refuse(count, "element", original);
            continue;
        }
        if (tag.closing) {
            out += QLatin1String("</") + tag.name + QLatin1Char('>');
            continue;
        }

        bool changed = !tag.clean;
        QVector<Attribute> kept;
        for (const Attribute &attr : tag.attributes) {
            bool keep = false;
            if (tag.name == QLatin1String("img")) {
                if (attr.name == QLatin1String("src"))
                    keep = IsAcceptedImageSource(attr.value, folders);
                else if (attr.name == QLatin1String("width") || attr.name == QLatin1String("height"))
                    keep = IsSmallNumber(attr.value);
                else
                    keep = IsOneOf(attr.name, {"title", "alt", "align"});
            } else if (tag.name == QLatin1String("a")) {
                if (attr.name == QLatin1String("href"))
                    keep = IsAcceptedLink(attr.value, folders);
                else
                    keep = IsOneOf(attr.name, {"name", "style"}) &&
                           (attr.name != QLatin1String("style") || IsSafeStyle(attr.value));
            } else if (attr.name == QLatin1String("style")) {
                keep = IsSafeStyle(attr.value);
            } else {
                keep = IsGeneralAttribute(attr.name);
            }
            if (keep && attr.value.contains(QLatin1Char('<')))
                keep = false;
            if (keep) {
                kept.append(attr);
            } else {
                changed = true;
                Refuse(count, "attribute",
                       tag.name + QLatin1Char(' ') + attr.name + QLatin1Char('=') + attr.value);
            }
        }
        if (tag.name == QLatin1String("img")) {
            bool hasSource = false;
            for (const Attribute &attr : kept)
                hasSource = hasSource || attr.name == QLatin1String("src");
            if (!hasSource)
                continue; // a picture without an accepted source shows nothing
        }
        if (!changed) {
            out += original;
            continue;
        }
        out += QLatin1Char('<') + tag.name;
        for (const Attribute &attr : kept) {
            QString value = attr.value;
            value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
            out += QLatin1Char(' ') + attr.name + QLatin1String("=\"") + value + QLatin1Char('"');
        }
        out += tag.selfClosing ? QLatin1String(" />") : QLatin1String(">");
    }
    return out;
}

} // namespace ChatMarkupSanitizer
