/*
 * Reduces the HTML of a received chat message to a limited markup in one forward pass: listed
 * elements and attributes stay, while numbers, nesting, lines, pictures and text length are held
 * to fixed limits. SanitizeReceivedHtml builds one Cleaner per message; its Run splits the input
 * at each '<', hands the stretches between tags to Text and the parsed tags to Element, and both
 * append to the same output string. A stack of open elements ties a closing tag to its start tag,
 * so when a start tag is left out its closing tag is left out too. Counters gathered on the way
 * feed the log line and the caller's change count, so they are read after Run.
 */
#include "chatmarkupsanitizer.h"

#include "chatfoldertokens.h"

#include <QDebug>
#include <QSet>
#include <QVector>

#include <cmath>

using namespace ChatMarkupSanitizer;

namespace {

// Closing tags are looked up this far down the open elements; flattened
// elements past it are not remembered (their closing tags then drop too).
constexpr int kMaxOpenRemembered = 256;
// Lengths in styles and attributes, in pixels or their equivalent.
constexpr double kMaxLengthPx = 800;
// StyleLimit divides this by the pixel size of the unit used, so 128 allows 96pt (128 / (4/3)) or
// 8em (128 / 16).
constexpr double kMaxFontPx = 128;
// Serves percentages in styles other than font-size and the indent properties, and also the width
// attribute.
constexpr double kMaxPercent = 400;
constexpr double kMaxFontPercent = 600;
// Holds style numbers that have no unit, or a unit PixelsPer does not know, outside the properties
// with limits of their own.
constexpr double kMaxPlainNumber = 1000;
constexpr double kMaxIndentLevels = 10;
// A line-height without a unit is a multiple of the font size, not a length, hence the small
// limit.
constexpr double kMaxLineFactor = 4;
constexpr int kMaxCellSpacing = 100;
constexpr int kMaxSpan = 64;
// Used for the size attribute, from -7 to 7, and for a font-size in a style that has no known
// unit.
constexpr int kMaxFontSizeStep = 7;
constexpr int kMaxListNumber = 100000;
// Applies to width and height of pictures. A value beyond it makes the attribute go; it is not
// held to the limit as other numbers are.
constexpr int kMaxPictureSide = 4096;
const QChar kZeroWidthSpace(0x200B);

// The value is the raw source text between the quotes: entities in it are not decoded, so checks
// on it see "&amp;" and not "&".
struct Attribute
{
    QString name; // lower case
    QString value;
};

// Result of ParseTag. When end is still -1 the other fields may be half filled and must not be
// used.
struct Tag
{
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    bool clean = true; // parsed without stray characters
    QVector<Attribute> attributes;
    int end = -1; // index after '>'; -1: no tag here
};

// Compares with ASCII letters because QChar::isLetter would also accept letters of other scripts,
// which are not part of tag names.
bool IsNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// ASCII digits only; QChar::isDigit would accept digits of other scripts too.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A tag ends before the next '<' (@p limit): the scan of each '<' stops
// there, so the whole parse stays linear however many '<' lack their '>'.
// An attribute value holding '<' would be dropped anyway.
Tag ParseTag(const QString &html, int at, int limit)
{
    Tag tag;
    const int n = limit;
    int j = at + 1;
    if (j < n && html.at(j) == QLatin1Char('/')) {
        tag.closing = true;
        ++j;
    }
    const int nameStart = j;
    // In "a < b" or "<3" no letter follows, so end stays -1 and Run shows the '<' as text.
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
            // An unclean tag is never copied as written: Element builds it anew from the
            // attributes recognised here.
            tag.clean = false;
            ++j;
            continue;
        }
        const int attrStart = j;
        // Quotes, '=' and '/' end a name as well, so the next pass of the loop can deal with them.
        while (j < n && !html.at(j).isSpace() && html.at(j) != QLatin1Char('=') &&
               html.at(j) != QLatin1Char('>') && html.at(j) != QLatin1Char('/') &&
               html.at(j) != QLatin1Char('"') && html.at(j) != QLatin1Char('\''))
            ++j;
        // An '=' without a name before it lands here too. Stepping over one character is what
        // keeps the loop moving forward.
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
            // Inside quotes only the same quote ends the value, so title="a>b" does not end the
            // tag at its inner '>'.
            if (k < n && (html.at(k) == QLatin1Char('"') || html.at(k) == QLatin1Char('\''))) {
                const QChar quote = html.at(k);
                int close = k + 1;
                while (close < n && html.at(close) != quote)
                    ++close;
                if (close >= n)
                    return tag; // unterminated: no tag
                attr.value = html.mid(k + 1, close - k - 1);
                j = close + 1;
            } else {
                // An unquoted value runs to a space or '>', slashes included: "<img src=a/>" gives
                // the value "a/" and the tag does not count as self-closing.
                const int valueStart = k;
                while (k < n && !html.at(k).isSpace() && html.at(k) != QLatin1Char('>'))
                    ++k;
                attr.value = html.mid(valueStart, k - valueStart);
                j = k;
            }
        }
        // Repeated attributes are all stored in source order, and KeepAttribute judges each by
        // itself.
        tag.attributes.append(attr);
    }
    // The limit came before any '>', so end is still -1 and the '<' is treated as text.
    return tag;
}

using NameSet = QSet<QString>;

// Callers store the result in function-local statics, so each table is built once, on first use.
NameSet Names(std::initializer_list<const char *> names)
{
    NameSet set;
    for (const char *name : names)
        set.insert(QLatin1String(name));
    return set;
}

// Elements of chat markup and of the rich-text writer's output.
bool IsAllowedElement(const QString &name)
{
    // For a name that is not listed just the tag goes; text behind it still passes through Text.
    // Names are compared in lower case, as ParseTag delivers them.
    static const NameSet kAllowed =
        Names({"body",   "p",  "span",  "br",    "img",   "a",     "b",   "i",     "u",          "s",
               "strong", "em", "font",  "div",   "sub",   "sup",   "big", "small", "hr",         "ul",
               "ol",     "li", "table", "thead", "tbody", "tfoot", "tr",  "td",    "th",         "pre",
               "code",   "tt", "h1",    "h2",    "h3",    "h4",    "h5",  "h6",    "blockquote", "center"});
    return kAllowed.contains(name);
}

// Elements whose whole content goes with them.
bool DropsContent(const QString &name)
{
    // Run tests this list before it calls Element and skips ahead to the closing tag, so the text
    // in between is never shown.
    static const NameSet kWithContent =
        Names({"script", "style", "head", "title", "textarea", "object", "embed", "applet", "iframe",
               "frameset", "noscript", "template", "svg", "math"});
    return kWithContent.contains(name);
}

// Elements that never hold content, with or without "/>".
bool IsVoid(const QString &name)
{
    static const NameSet kVoid = Names({"br", "img", "hr"});
    return kVoid.contains(name);
}

// Elements that start a block of the layout (a line break only starts a line).
bool IsBlock(const QString &name)
{
    static const NameSet kBlocks = Names({"p", "div", "hr", "ul", "ol", "li", "table", "tr", "td", "th",
                                          "pre", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "center"});
    return kBlocks.contains(name);
}

// What a flattened element leaves in its place, so that its lines and
// words stay apart: a line break for a line of its own, a space for a cell.
QLatin1String FlattenedText(const QString &name)
{
    static const NameSet kOwnLine = Names(
        {"br", "p", "div", "li", "tr", "pre", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "center"});
    static const NameSet kCells = Names({"td", "th"});
    if (kOwnLine.contains(name))
        return QLatin1String("<br />");
    if (kCells.contains(name))
        return QLatin1String(" ");
    return QLatin1String("");
}

// Blocks whose line feeds the display keeps.
bool IsWrappedAsWritten(const QString &name)
{
    return name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("pre");
}

// "table" itself is not a part: these are the elements that make sense only inside a table that
// was kept.
bool IsTablePart(const QString &name)
{
    static const NameSet kTableParts = Names({"thead", "tbody", "tfoot", "tr", "td", "th"});
    return kTableParts.contains(name);
}

// For elements other than "img" and "a", which have shorter lists of their own in KeepAttribute.
// Names absent here, such as "height" or event handlers, are dropped.
bool IsGeneralAttribute(const QString &name)
{
    static const NameSet kGeneral =
        Names({"style", "align", "dir", "valign", "colspan", "rowspan", "cellspacing", "cellpadding",
               "border", "width", "bgcolor", "color", "face", "size", "start", "type", "value"});
    return kGeneral.contains(name);
}

// Judges the attribute as a whole: one hit removes the entire style, not just one declaration. The
// search is by substring, so "!important" is refused too because it contains "import".
bool IsSafeStyle(const QString &style)
{
    // Entities and escapes could spell a url() the check below would miss.
    if (style.contains(QLatin1Char('&')) || style.contains(QLatin1Char('\\')))
        return false;
    const QString lower = style.toLower();
    return !lower.contains(QLatin1String("url(")) && !lower.contains(QLatin1String("expression")) &&
           !lower.contains(QLatin1String("import"));
}

// Accepts a bare whole number from 0 to 4096. "100px" or "50%" fails toInt, so the picture stays
// but loses that attribute.
bool IsSmallNumber(const QString &value)
{
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= kMaxPictureSide;
}

// ---- Numbers ------------------------------------------------------------------------------

// Pixels per unit of a length; 0 for what is no absolute or font-relative length.
double PixelsPer(const QString &unit)
{
    // Based on 96 pixels per inch: a point is 1/72 inch, thus 4/3 px. Font-relative units are
    // reckoned with a 16 px font, whatever font is really in force.
    static const struct
    {
        const char *unit;
        double px;
    } kUnits[] = {{"px", 1},    {"pt", 4.0 / 3}, {"pc", 16},  {"in", 96}, {"cm", 37.8}, {"mm", 3.78},
                  {"q", 0.945}, {"em", 16},      {"rem", 16}, {"ex", 8},  {"ch", 8}};
    for (const auto &u : kUnits) {
        if (unit == QLatin1String(u.unit))
            return u.px;
    }
    // No unit and an unknown unit both give 0, and StyleLimit then falls back to its limit for
    // plain numbers.
    return 0;
}

// The largest magnitude a number of @p unit may have in the style property @p property.
double StyleLimit(const QString &property, const QString &unit)
{
    // Percent has to be told apart first, since PixelsPer answers 0 for it as it does for a
    // missing unit.
    const bool percent = unit == QLatin1String("%");
    const double px = PixelsPer(unit);
    if (property == QLatin1String("font-size")) {
        if (percent)
            return kMaxFontPercent;
        return px > 0 ? kMaxFontPx / px : kMaxFontSizeStep;
    }
    if (property == QLatin1String("line-height")) {
        if (percent)
            return kMaxPercent;
        return px > 0 ? kMaxLengthPx / px : kMaxLineFactor;
    }
    // These count indent levels, so the limit is the same whatever unit follows the number.
    if (property == QLatin1String("-qt-block-indent") || property == QLatin1String("-qt-list-indent"))
        return kMaxIndentLevels;
    if (percent)
        return kMaxPercent;
    // The limit is expressed in the number's own unit: for cm it is 800 / 37.8, about 21.16, so
    // "margin:50cm" becomes "margin:21.16cm".
    return px > 0 ? kMaxLengthPx / px : kMaxPlainNumber;
}

// Rounds down to two decimals so that the text written never exceeds the limit: 21.164 gives
// "21.16", while a whole 800 gives "800" without decimals.
QString NumberText(double value)
{
    return QString::number(std::floor(value * 100) / 100, 'f', value == std::floor(value) ? 0 : 2);
}

// Holds every number of a style's declarations to its property's range;
// the rest of the text stays as it is. @p bounded counts the numbers changed.
QString BoundStyle(const QString &style, int *bounded)
{
    QString out;
    // Everything before this index is already in out or replaced. Text is copied only when a
    // number changes, in one piece from here.
    int copied = 0;
    const int n = style.size();
    int declStart = 0;
    while (declStart < n) {
        // One declaration: up to a ';' outside quotes.
        int declEnd = declStart;
        int colon = -1;
        while (declEnd < n && style.at(declEnd) != QLatin1Char(';')) {
            const QChar c = style.at(declEnd);
            // A quoted part is skipped whole, so the ';' in font-family:"a;b" does not end the
            // declaration.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                ++declEnd;
                while (declEnd < n && style.at(declEnd) != c)
                    ++declEnd;
            } else if (c == QLatin1Char(':') && colon < 0) {
                colon = declEnd;
            }
            // After an unterminated quote declEnd already equals n and must not move past it.
            if (declEnd < n)
                ++declEnd;
        }
        // Text without a colon names no property, so its numbers are not examined.
        if (colon >= 0) {
            const QString property = style.mid(declStart, colon - declStart).trimmed().toLower();
            int j = colon + 1;
            while (j < declEnd) {
                const QChar c = style.at(j);
                if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    ++j;
                    while (j < declEnd && style.at(j) != c)
                        ++j;
                    // Steps over the closing quote. If the quote is missing, j ends up past
                    // declEnd, which ends the loop.
                    ++j;
                    continue;
                }
                // A sign counts only directly before a digit or a dot, so the hyphen of a word
                // such as "sans-serif" is not taken for a minus.
                const bool signedNumber = (c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                                          j + 1 < declEnd &&
                                          (IsDigit(style.at(j + 1)) || style.at(j + 1) == QLatin1Char('.'));
                const bool number = signedNumber || IsDigit(c) ||
                                    (c == QLatin1Char('.') && j + 1 < declEnd && IsDigit(style.at(j + 1)));
                if (!number) {
                    // Names, colours (#hex) and words go whole, digits and all.
                    if (IsNameStart(c) || c == QLatin1Char('#') || c == QLatin1Char('-') ||
                        c == QLatin1Char('_')) {
                        // Taking the whole word keeps the digits of "#800000" or "h1" from being
                        // read as numbers and rewritten.
                        ++j;
                        while (j < declEnd && (IsNameChar(style.at(j)) || style.at(j) == QLatin1Char('-') ||
                                               style.at(j) == QLatin1Char('_')))
                            ++j;
                    } else {
                        ++j;
                    }
                    continue;
                }
                // From here the number and its unit are found separately, because only the number
                // is replaced: "margin:-5000px" becomes "margin:-800px", with "px" coming from the
                // source.
                const int start = j;
                if (signedNumber)
                    ++j;
                while (j < declEnd && IsDigit(style.at(j)))
                    ++j;
                if (j < declEnd && style.at(j) == QLatin1Char('.')) {
                    ++j;
                    while (j < declEnd && IsDigit(style.at(j)))
                        ++j;
                }
                // Qt reads a length's number with an exponent ("9e99px").
                if (j + 1 < declEnd && (style.at(j) == QLatin1Char('e') || style.at(j) == QLatin1Char('E'))) {
                    // The 'e' belongs to the number only if digits follow it, perhaps after a
                    // sign. In "2em" none do, so j stays put and "em" is read as the unit.
                    int e = j + 1;
                    if (e < declEnd && (style.at(e) == QLatin1Char('+') || style.at(e) == QLatin1Char('-')))
                        ++e;
                    if (e < declEnd && IsDigit(style.at(e))) {
                        while (e < declEnd && IsDigit(style.at(e)))
                            ++e;
                        j = e;
                    }
                }
                const int numberEnd = j;
                while (j < declEnd && (IsNameChar(style.at(j)) || style.at(j) == QLatin1Char('%')))
                    ++j;
                const QString unit = style.mid(numberEnd, j - numberEnd).toLower();
                bool ok = false;
                const double value = style.midRef(start, numberEnd - start).toDouble(&ok);
                const double limit = StyleLimit(property, unit);
                // An overflowing number such as "1e999" does not convert to a finite value and is
                // replaced by the limit too, keeping its minus sign if it has one.
                if (!ok || !std::isfinite(value) || std::fabs(value) > limit) {
                    out += style.midRef(copied, start - copied);
                    out += (value < 0 ? QStringLiteral("-") : QString()) + NumberText(limit);
                    copied = numberEnd;
                    ++*bounded;
                }
            }
        }
        declStart = declEnd + 1;
    }
    // A replaced number always lies behind a colon, so its end is above 0; 0 means that nothing
    // changed and the original string can be returned.
    if (copied == 0)
        return style;
    out += style.midRef(copied);
    return out;
}

// A whole number of an attribute, with an optional "px" (or "%" where
// @p percent allows it) behind it; false when the value is none.
bool ParseAttributeNumber(const QString &value, bool percent, qint64 *number, QString *unit)
{
    const QString v = value.trimmed();
    int j = 0;
    if (j < v.size() && (v.at(j) == QLatin1Char('+') || v.at(j) == QLatin1Char('-')))
        ++j;
    const int digits = j;
    while (j < v.size() && IsDigit(v.at(j)))
        ++j;
    // At most 12 digits fit easily in a qint64, so toLongLong below cannot overflow. Longer
    // numbers count as no number and the attribute goes.
    if (j == digits || j - digits > 12)
        return false;
    *unit = v.mid(j).toLower();
    // Whatever follows the digits must be a known unit, so "1.5" fails here with the unit ".5".
    if (!unit->isEmpty() && *unit != QLatin1String("px") && !(percent && *unit == QLatin1String("%")))
        return false;
    *number = v.leftRef(j).toLongLong();
    return true;
}

// Bounds a numeric attribute; false when the value is no number and the
// attribute goes. @p bounded counts a value that was held to its range.
bool BoundAttribute(const QString &name, QString *value, int *bounded)
{
    static const NameSet kSpacings = Names({"cellpadding", "cellspacing", "border"});
    static const NameSet kSpans = Names({"colspan", "rowspan"});
    static const NameSet kListNumbers = Names({"start", "value"});
    qint64 low = 0;
    qint64 high = 0;
    bool percent = false;
    if (kSpacings.contains(name)) {
        high = kMaxCellSpacing;
    } else if (kSpans.contains(name)) {
        // A span of 0 is raised to 1, and one above 64 is lowered to it.
        low = 1;
        high = kMaxSpan;
    } else if (name == QLatin1String("width")) {
        high = qint64(kMaxLengthPx);
        percent = true;
    } else if (name == QLatin1String("size")) {
        // Negative steps are allowed because a font size may be relative, as in size="-1".
        low = -kMaxFontSizeStep;
        high = kMaxFontSizeStep;
    } else if (kListNumbers.contains(name)) {
        low = -kMaxListNumber;
        high = kMaxListNumber;
    } else {
        // Attributes that hold no number, such as align or color, pass unchanged.
        return true;
    }
    qint64 number = 0;
    QString unit;
    if (!ParseAttributeNumber(*value, percent, &number, &unit))
        return false;
    // Only width can get here with "%", and the pixel limit in high does not fit a percentage.
    if (unit == QLatin1String("%"))
        high = qint64(kMaxPercent);
    if (number >= low && number <= high)
        return true;
    const qint64 held = qBound(low, number, high);
    // The plus sign carries meaning in a relative font size, so "+9" becomes "+7" and not "7". A
    // minus sign comes with the number itself.
    const bool sign = value->trimmed().startsWith(QLatin1Char('+')) && held >= 0;
    *value = (sign ? QStringLiteral("+") : QString()) + QString::number(held) + unit;
    ++*bounded;
    return true;
}

// ---- Sources ----------------------------------------------------------------------------------

// A file name as chat markup carries it: plain, and with nothing an entity
// or a URL escape could turn into a separator.
bool IsMarkupFileName(const QString &name)
{
    if (!ChatFolderPaths::IsPlainFileName(name))
        return false;
    // ':' is refused as well, so neither a drive nor a scheme can stand in the name.
    for (const QChar c : name) {
        if (c == QLatin1Char('&') || c == QLatin1Char('%') || c == QLatin1Char('"') ||
            c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool IsNameInFolder(const QString &src, const QString &folder)
{
    // The added '/' keeps "Images2/a.png" from matching the folder "Images". Without the test for
    // an empty folder, an unset path would accept "/a.png".
    if (folder.isEmpty() || !src.startsWith(folder + QLatin1Char('/')))
        return false;
    return IsMarkupFileName(src.mid(folder.size() + 1));
}

// ---- Entities ----------------------------------------------------------------------------------

bool IsHexLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Length of the well-formed entity at @p at (up to its ';'), 0 when the '&'
// starts none: a named entity, or a character reference to a character
// that may stand in text.
int EntityLength(const QString &html, int at, int limit)
{
    int j = at + 1;
    if (j >= limit)
        return 0;
    if (html.at(j) == QLatin1Char('#')) {
        ++j;
        int base = 10;
        if (j < limit && (html.at(j) == QLatin1Char('x') || html.at(j) == QLatin1Char('X'))) {
            base = 16;
            ++j;
        }
        const int digits = j;
        // Reads up to eight digits although seven are allowed, so that a longer number can be
        // noticed and refused below without scanning all of it.
        while (j < limit && j - digits <= 7 &&
               (IsDigit(html.at(j)) || (base == 16 && IsHexLetter(html.at(j)))))
            ++j;
        if (j == digits || j - digits > 7 || j >= limit || html.at(j) != QLatin1Char(';'))
            return 0;
        bool ok = false;
        const uint code = html.midRef(digits, j - digits).toUInt(&ok, base);
        // Leaves out surrogates, values beyond Unicode and control characters other than tab, line
        // feed and return.
        const bool allowed = ok && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                             (code >= 0x20 || code == 0x9 || code == 0xA || code == 0xD) && code != 0x7F;
        return allowed ? j + 1 - at : 0;
    }
    const int nameStart = j;
    // As with the digits, one character more than the 32 allowed is read to detect an overlong
    // name. The name is not looked up: "&foo;" counts as well formed, with length 5.
    while (j < limit && j - nameStart <= 32 && IsNameChar(html.at(j)))
        ++j;
    if (j == nameStart || !IsNameStart(html.at(nameStart)) || j - nameStart > 32 || j >= limit ||
        html.at(j) != QLatin1Char(';'))
        return 0;
    return j + 1 - at;
}

// Where text may break a line. Line feeds and returns are not counted on:
// the rich-text import may drop them.
bool IsBreakOpportunity(QChar c)
{
    // The no-break spaces U+00A0, U+2007 and U+202F count as spaces in Qt but do not let a line
    // wrap, so a run of characters continues across them.
    return c == kZeroWidthSpace || (c.isSpace() && c != QChar(0x00A0) && c != QChar(0x2007) &&
                                    c != QChar(0x202F) && c != QLatin1Char('\n') && c != QLatin1Char('\r'));
}

} // namespace

namespace {

// One pass over one message's markup.
class Cleaner
{
public:
    // Keeps a reference, so the folders must outlive the object. The counters are never reset, so
    // an instance serves a single Run.
    explicit Cleaner(const ChatFolders &folders) : m_folders(folders) {}

    QString Run(const QString &input);
    // A cut of the markup or of the text adds one, however many characters it removed.
    int Changes() const
    {
        return m_dropped + m_bounded + m_flattened + m_picturesAsText + m_entities + m_breaks +
               (m_markupCut > 0 ? 1 : 0) + (m_textCut ? 1 : 0);
    }
    void LogSummary() const;

private:
    // An entry for each start tag still waiting for its closing tag. If kept is false the start
    // tag was not written, and its closing tag must vanish as well.
    struct Open
    {
        QString name;
        bool kept;
    };

    void Drop(const char *what, const QStringRef &detail);
    void Text(const QString &html, int from, int to);
    void Element(const Tag &tag, const QString &html, int at);
    void Closing(const Tag &tag);
    bool KeepAttribute(const Tag &tag, Attribute *attr);
    bool InsideKeptTable() const;
    bool IsLineFeed(QChar c) const;
    // Pass true for isVoid whenever no closing tag should be awaited, not just for void elements.
    void Flatten(const QString &name, bool isVoid);

    const ChatFolders &m_folders;
    QString m_out;
    QVector<Open> m_open;
    // Equals the number of kept entries in m_open, and m_keptTables the number of kept tables
    // among them. Every push and pop must update both.
    int m_keptDepth = 0;
    int m_keptTables = 0;
    // One budget shared by blocks, line breaks and shown line feeds.
    int m_lines = 0;
    int m_pictures = 0;
    // Counts an entity as one, a surrogate pair as two, and also the spaces that stand in for
    // flattened elements.
    int m_textChars = 0;
    // Characters since the last place where a line may wrap. Tags do not reset it, so
    // "aaa<b>bbb</b>" is a single run of six.
    int m_run = 0;

    int m_dropped = 0;
    int m_bounded = 0;
    int m_flattened = 0;
    int m_picturesAsText = 0;
    int m_entities = 0;
    int m_breaks = 0;
    int m_markupCut = 0;
    bool m_textCut = false;
    // Only the first drop is remembered, which keeps the log line short however much a message
    // loses.
    QString m_firstDropped;
};

void Cleaner::Drop(const char *what, const QStringRef &detail)
{
    if (m_dropped == 0)
        m_firstDropped = QLatin1String(what) + QLatin1Char(' ') + detail.left(200);
    ++m_dropped;
}

void Cleaner::LogSummary() const
{
    if (Changes() == 0)
        return;
    QStringList parts;
    // The number is filled in first and the text from the message last, so a "%1" inside that text
    // is not replaced by a further arg().
    if (m_dropped > 0)
        parts << QStringLiteral("dropped %1 (first: %2)").arg(m_dropped).arg(m_firstDropped);
    if (m_bounded > 0)
        parts << QStringLiteral("bounded %1 numbers").arg(m_bounded);
    if (m_flattened > 0)
        parts << QStringLiteral("flattened %1 elements").arg(m_flattened);
    if (m_picturesAsText > 0)
        parts << QStringLiteral("showed %1 pictures as text").arg(m_picturesAsText);
    if (m_entities > 0)
        parts << QStringLiteral("escaped %1 stray '&'").arg(m_entities);
    if (m_breaks > 0)
        parts << QStringLiteral("broke %1 long runs").arg(m_breaks);
    if (m_markupCut > 0)
        parts << QStringLiteral("cut %1 characters of markup").arg(m_markupCut);
    if (m_textCut)
        parts << QStringLiteral("cut the text at %1 characters").arg(kMaxTextChars);
    qWarning().noquote() << QStringLiteral("chat markup: %1").arg(parts.join(QStringLiteral("; ")));
}

void Cleaner::Text(const QString &html, int from, int to)
{
    for (int i = from; i < to;) {
        // Checked before each character, so every later call returns at once too. Tags are still
        // processed, so kept elements can still get their closing tags.
        if (m_textChars >= kMaxTextChars) {
            m_textCut = true;
            return;
        }
        const QChar c = html.at(i);
        int length = 1;
        bool escaped = false;
        if (c == QLatin1Char('&')) {
            // The search stops at the end of this stretch, so an entity cannot reach across a tag.
            length = EntityLength(html, i, to);
            // A '&' that starts no entity is written as "&amp;": "a & b" becomes "a &amp; b".
            escaped = length == 0;
            if (escaped) {
                ++m_entities;
                length = 1;
            }
        }
        if (IsLineFeed(c)) {
            // With the line budget used up, further lines are joined by spaces instead of being
            // lost.
            if (m_lines >= kMaxLines) {
                m_run = 0;
                ++m_flattened;
                m_out += QLatin1Char(' ');
                ++m_textChars;
                ++i;
                continue;
            }
            // The run is deliberately not reset, in keeping with IsBreakOpportunity, which does
            // not count line feeds.
            ++m_lines;
        } else if (IsBreakOpportunity(c)) {
            m_run = 0;
        } else if (!c.isLowSurrogate()) {
            // Low surrogates never get here, so the inserted break cannot split a surrogate pair.
            if (m_run >= kMaxUnbrokenChars) {
                m_out += kZeroWidthSpace;
                ++m_breaks;
                m_run = 0;
            }
            ++m_run;
        }
        if (escaped)
            m_out += QLatin1String("&amp;");
        else
            m_out += html.midRef(i, length);
        ++m_textChars;
        i += length;
    }
}

// A character that starts a line of its own: a line feed inside the
// paragraphs and items the display wraps as written, or a separator.
bool Cleaner::IsLineFeed(QChar c) const
{
    if (c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator))
        return true;
    if (c != QLatin1Char('\n'))
        return false;
    // The innermost kept block decides; inline and flattened elements are passed over. In "<p><b>"
    // a line feed starts a line, in "<td>" directly it does not.
    for (int k = m_open.size() - 1; k >= 0; --k) {
        const Open &open = m_open.at(k);
        if (open.kept && IsBlock(open.name))
            return IsWrappedAsWritten(open.name);
    }
    return false;
}

bool Cleaner::InsideKeptTable() const
{
    // The nearest table decides, even when flattened: the rows of a flattened table inside a kept
    // one are flattened as well and do not end up in the outer table.
    for (int k = m_open.size() - 1; k >= 0; --k) {
        if (m_open.at(k).name == QLatin1String("table"))
            return m_open.at(k).kept;
    }
    return false;
}

// May rewrite attr->value while keeping the attribute; Element compares it with the earlier value
// to notice that.
bool Cleaner::KeepAttribute(const Tag &tag, Attribute *attr)
{
    static const NameSet kPictureAttributes = Names({"title", "alt", "align"});
    static const NameSet kLinkAttributes = Names({"name", "style"});
    bool keep = false;
    if (tag.name == QLatin1String("img")) {
        if (attr->name == QLatin1String("src"))
            keep = IsAcceptedImageSource(attr->value, m_folders);
        else if (attr->name == QLatin1String("width") || attr->name == QLatin1String("height"))
            keep = IsSmallNumber(attr->value);
        else
            keep = kPictureAttributes.contains(attr->name);
    } else if (tag.name == QLatin1String("a")) {
        // Links accept just href, name and style.
        if (attr->name == QLatin1String("href"))
            keep = IsAcceptedLink(attr->value, m_folders);
        else
            keep = kLinkAttributes.contains(attr->name) &&
                   (attr->name != QLatin1String("style") || IsSafeStyle(attr->value));
    } else if (attr->name == QLatin1String("style")) {
        keep = IsSafeStyle(attr->value);
    } else {
        keep = IsGeneralAttribute(attr->name) && BoundAttribute(attr->name, &attr->value, &m_bounded);
    }
    if (keep && attr->value.contains(QLatin1Char('<')))
        keep = false;
    // Runs last, so numbers in a style that is dropped anyway are not counted as bounded.
    if (keep && attr->name == QLatin1String("style"))
        attr->value = BoundStyle(attr->value, &m_bounded);
    return keep;
}

void Cleaner::Flatten(const QString &name, bool isVoid)
{
    ++m_flattened;
    // Remembered so that its closing tag finds this entry and disappears quietly, instead of
    // closing an outer element of the same name.
    if (!isVoid && m_open.size() < kMaxOpenRemembered)
        m_open.append(Open{name, false});
    const QLatin1String text = FlattenedText(name);
    // Inline elements leave nothing, and neither do containers such as "table" or "ul", whose rows
    // and items separate themselves.
    if (text.isEmpty())
        return;
    // Only the line break is longer than one character. Once the line budget is spent it shrinks
    // to a space, which counts as text.
    if (text.size() > 1 && m_lines < kMaxLines) {
        ++m_lines;
        m_out += text;
    } else if (m_textChars < kMaxTextChars) {
        ++m_textChars;
        m_out += QLatin1Char(' ');
    }
    m_run = 0;
}

void Cleaner::Closing(const Tag &tag)
{
    int k = m_open.size() - 1;
    // Searches from the innermost element outward, so the nearest one of that name is closed.
    while (k >= 0 && m_open.at(k).name != tag.name)
        --k;
    if (k < 0) {
        Drop("closing tag without its element", QStringRef(&tag.name));
        return;
    }
    // Elements left open inside it end with it.
    const bool kept = m_open.at(k).kept;
    // In "<b><i>x</b>" the "i" is removed together with the "b" and gets no closing tag of its
    // own; a later "</i>" then finds no entry and is dropped.
    while (m_open.size() > k) {
        const Open open = m_open.takeLast();
        if (open.kept) {
            --m_keptDepth;
            if (open.name == QLatin1String("table"))
                --m_keptTables;
        }
    }
    if (kept)
        m_out += QLatin1String("</") + tag.name + QLatin1Char('>');
}

void Cleaner::Element(const Tag &tag, const QString &html, int at)
{
    if (!IsAllowedElement(tag.name)) {
        Drop("element", html.midRef(at, tag.end - at));
        return;
    }
    const bool isVoid = IsVoid(tag.name);
    if (tag.closing) {
        if (isVoid)
            Drop("closing tag of an empty element", QStringRef(&tag.name));
        else
            Closing(tag);
        return;
    }

    // Decides at the end between copying the tag from the source and writing it anew.
    bool changed = !tag.clean;
    QVector<Attribute> kept;
    // Works on a copy because KeepAttribute may change the value, while the tag is const.
    for (Attribute attr : tag.attributes) {
        const QString before = attr.value;
        if (KeepAttribute(tag, &attr)) {
            changed = changed || attr.value != before;
            kept.append(attr);
        } else {
            changed = true;
            // The reference passed on points into this local string; Drop copies the part it
            // keeps.
            const QString detail = tag.name + QLatin1Char(' ') + attr.name + QLatin1Char('=') + attr.value;
            Drop("attribute", QStringRef(&detail));
        }
    }
    if (tag.name == QLatin1String("img")) {
        bool hasSource = false;
        QString alt;
        for (const Attribute &attr : kept) {
            hasSource = hasSource || attr.name == QLatin1String("src");
            if (attr.name == QLatin1String("alt"))
                alt = attr.value;
        }
        if (!hasSource)
            return; // a picture without an accepted source shows nothing
        if (m_pictures >= kMaxPictures) {
            ++m_picturesAsText;
            const QString text = alt.isEmpty() ? QString::fromUtf8(kPictureText) : alt.toHtmlEscaped();
            // Going through Text makes the replacement count towards the text limit and the
            // long-run breaks.
            Text(text, 0, text.size());
            return;
        }
        ++m_pictures;
    }

    // Must be known before the limits are tested, because a block or "br" uses up a line.
    const bool line = IsBlock(tag.name) || tag.name == QLatin1String("br");
    // Void elements are exempt from the nesting limit since they open no level. Table parts need a
    // kept table around them, and anything that starts a line needs budget left.
    if ((!isVoid && m_keptDepth >= kMaxNesting) ||
        (tag.name == QLatin1String("table") && m_keptTables >= kMaxTableNesting) ||
        (IsTablePart(tag.name) && !InsideKeptTable()) || (line && m_lines >= kMaxLines)) {
        // An element without a later closing tag must not go on the stack, or it would catch the
        // closing tag of another.
        Flatten(tag.name, isVoid || tag.selfClosing);
        return;
    }
    // Counted only once the element stays; Flatten does its own counting for the others.
    if (line)
        ++m_lines;

    // An element written as "<span/>" ends where it starts: no level stays open.
    const bool opens = !isVoid && !tag.selfClosing;
    if (opens) {
        // Closing finds elements through m_open alone, so a start tag may be written only if it
        // fits there. Flattened entries take up room too, so the stack can fill before the nesting
        // limit is reached.
        if (m_open.size() < kMaxOpenRemembered) {
            m_open.append(Open{tag.name, true});
            ++m_keptDepth;
            if (tag.name == QLatin1String("table"))
                ++m_keptTables;
        } else {
            // Cannot be closed later: shown without its element.
            Flatten(tag.name, true);
            return;
        }
    }
    // An unchanged tag keeps its original spelling. "<span/>" is the exception and is written as
    // "<span></span>", so that a reader ignoring the slash does not leave it open.
    if (!changed && !(tag.selfClosing && !isVoid)) {
        m_out += html.midRef(at, tag.end - at);
        return;
    }
    m_out += QLatin1Char('<') + tag.name;
    for (const Attribute &attr : qAsConst(kept)) {
        QString value = attr.value;
        // A value taken from single quotes may contain '"', which would end the attribute early
        // now that double quotes are written.
        value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        m_out += QLatin1Char(' ') + attr.name + QLatin1String("=\"") + value + QLatin1Char('"');
    }
    if (isVoid)
        m_out += tag.selfClosing ? QLatin1String(" />") : QLatin1String(">");
    else if (tag.selfClosing)
        m_out += QLatin1String("></") + tag.name + QLatin1Char('>');
    else
        m_out += QLatin1Char('>');
}

QString Cleaner::Run(const QString &input)
{
    QString html = input;
    if (html.size() > kMaxMarkupChars) {
        int keep = kMaxMarkupChars;
        // Moves the cut back by one if it would separate the halves of a surrogate pair.
        if (html.at(keep - 1).isHighSurrogate())
            --keep;
        // Computed before truncate, while the full size is still known. A tag cut off in the
        // middle has no '>' and shows up as text.
        m_markupCut = html.size() - keep;
        html.truncate(keep);
    }
    m_out.reserve(html.size());
    const int n = html.size();
    int i = 0;
    while (i < n) {
        int lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            lt = n;
        // Between adjacent tags the stretch is empty and Text does nothing.
        Text(html, i, lt);
        if (lt >= n)
            break;
        i = lt;

        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            // A comment that is never closed takes the rest of the message with it.
            const int close = html.indexOf(QLatin1String("-->"), i + 4);
            Drop("comment", QStringRef());
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (i + 1 < n && (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
            const int close = html.indexOf(QLatin1Char('>'), i);
            // For a declaration without '>' the log gets at most 40 characters, though everything
            // up to the end is skipped.
            Drop("declaration", html.midRef(i, close < 0 ? 40 : close + 1 - i));
            i = close < 0 ? n : close + 1;
            continue;
        }

        int next = html.indexOf(QLatin1Char('<'), i + 1);
        if (next < 0)
            next = n;
        const Tag tag = ParseTag(html, i, next);
        if (tag.end < 0) {
            // Not a tag: the character is shown, not read as markup.
            static const QString kLessThan = QStringLiteral("&lt;");
            // Text recognises this as an entity, so it passes unescaped and counts as one
            // character.
            Text(kLessThan, 0, kLessThan.size());
            // Only the '<' is consumed; what follows is read again as ordinary text up to the next
            // '<'.
            ++i;
            continue;
        }
        // Element needs the start to copy the tag, while i must already point behind it.
        const int at = i;
        i = tag.end;
        if (DropsContent(tag.name)) {
            Drop("element with its content", html.midRef(at, tag.end - at));
            // A lone closing tag is dropped by itself, since no content follows that belongs to
            // it.
            if (!tag.closing && !tag.selfClosing) {
                // Ignores case because tag.name is in lower case while the source may say
                // "</SCRIPT>". Without a closing tag the rest of the message is skipped.
                const int close = html.indexOf(QLatin1String("</") + tag.name, i, Qt::CaseInsensitive);
                const int gt = close < 0 ? -1 : html.indexOf(QLatin1Char('>'), close);
                i = gt < 0 ? n : gt + 1;
            }
            continue;
        }
        Element(tag, html, at);
    }
    return m_out;
}

} // namespace

namespace ChatMarkupSanitizer {

bool IsAcceptedImageSource(const QString &src, const ChatFolders &folders)
{
    // Both spellings of a source are accepted: the folder tokens and the local paths they stand
    // for. A local path left empty matches nothing.
    return IsNameInFolder(src, QLatin1String(ChatFolderTokens::kPictureFolder)) ||
           IsNameInFolder(src, QLatin1String(ChatFolderTokens::kFaceFolder)) ||
           IsNameInFolder(src, folders.imagesPath) || IsNameInFolder(src, folders.faceFolder);
}

bool IsAcceptedLink(const QString &href, const ChatFolders &folders)
{
    // Control characters are refused anywhere in the address, before the scheme is looked at.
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
    // Any other scheme, and a relative address, ends up here and is refused.
    return false;
}

QString SanitizeReceivedHtml(const QString &html, const ChatFolders &folders, int *changes)
{
    Cleaner cleaner(folders);
    const QString out = cleaner.Run(html);
    cleaner.LogSummary();
    // The count is optional: a caller may pass null.
    if (changes)
        *changes = cleaner.Changes();
    return out;
}

} // namespace ChatMarkupSanitizer
