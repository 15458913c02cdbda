#pragma once

#include <QString>

/**
 * @brief Where the kit's standard notices (ShowSystemNotice,
 * ShowErrorCodeNotice) go instead of a modal box. With none set the box is
 * shown; a program without a desktop session, or a test, sets one so that
 * every window's notices are taken without blocking.
 */
class INoticeSink
{
public:
    virtual ~INoticeSink() = default;

    /** @brief A system notice; @p title is already the shown one ("系统提示" when the caller gave none). */
    virtual void SystemNotice(const QString &text, const QString &title, bool modal) = 0;
    /** @brief A failed server answer: its code and the text the box would show. */
    virtual void ErrorCodeNotice(int resultCode, const QString &text) = 0;
};

namespace NoticeSink {

/** @brief The sink in use, or null (the boxes are shown). GUI thread only. */
INoticeSink *Current();
/** @brief Replaces the sink in use; nullptr shows the boxes again. Not owned. */
void SetCurrent(INoticeSink *sink);

} // namespace NoticeSink
