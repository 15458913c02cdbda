#pragma once

#include <QString>

/** @brief ZqNotify's start-up pieces that need no window. */
namespace Notice {

/** @brief The pop-up's fixed size. */
constexpr int kWidth = 340;
constexpr int kHeight = 240;

/** @brief The two texts the notice shows. */
struct Texts
{
    QString userName;
    QString groupText;
};

/**
 * @brief Reads the command line: exactly two arguments, decoded from the
 * local 8-bit code page and trimmed. False (no window) when the count is not
 * two or either text is empty after trimming.
 */
bool ReadArguments(int argc, const char *const *argv, Texts *texts);

/**
 * @brief The notice page: the fixed template with %1 replaced by the user's
 * name and then, in that result, the lowest remaining placeholder by the
 * group's text, each escaped so that it shows as written.
 */
QString PageHtml(const QString &userName, const QString &groupText);

/** @brief The template itself, with its two placeholders. */
QString PageTemplate();

} // namespace Notice
