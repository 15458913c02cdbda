#include "noticestartup.h"

#include "literaltext.h"

#include <QStringList>

namespace Notice {

namespace {
// The page's tags, in order; every gap between two of them is nine blanks.
// clang-format off
const char *const kTemplateTags[] = {
    "<html>",
    "<body>",
    "<div style=\"text-align:center; font: 15px '微软雅黑'; padding:20px 0px 22px 0px; \">Brimle升级成功</div>",
    "<div style=\"text-align:left; font-size: 12px; color: #606366; padding-left: 31px;\">亲爱的  %1:</div>",
    "<div style=\"text-indent:2em; line-height:20px; padding-left: 31px; padding-top:5px;padding-right:52px; font-size: 12px; color: #606366;\">您的群 %2 已成功升级为Brimle。</div>",
    "</body>",
    "</html>",
};
// clang-format on
constexpr int kGapBlanks = 9;
} // namespace

bool ReadArguments(int argc, const char *const *argv, Texts *texts)
{
    if (argc != 3 || !argv || !texts || !argv[1] || !argv[2])
        return false;
    const QString userName = QString::fromLocal8Bit(argv[1]).trimmed();
    const QString groupText = QString::fromLocal8Bit(argv[2]).trimmed();
    if (userName.isEmpty() || groupText.isEmpty())
        return false;
    texts->userName = userName;
    texts->groupText = groupText;
    return true;
}

QString PageTemplate()
{
    QStringList tags;
    for (const char *tag : kTemplateTags)
        tags.append(QString::fromUtf8(tag));
    return tags.join(QString(kGapBlanks, QLatin1Char(' ')));
}

QString PageHtml(const QString &userName, const QString &groupText)
{
    // Both texts are shown as written: escaped, a name that looks like markup
    // cannot add pictures, frames or a refresh to the page. Two substitutions
    // one after the other: a placeholder that the user's name brings along is
    // the lowest one left for the second.
    return PageTemplate().arg(WidgetKit::EscapeHtml(userName)).arg(WidgetKit::EscapeHtml(groupText));
}

} // namespace Notice
