/*
 * Both kinds of notice go into one list in arrival order, and the two readers build their results
 * from it anew at each call. Because the constructor and destructor swap the current sink, nested
 * recorders must end in reverse order of creation.
 */
#include "noticerecorder.h"

#include "widgethelpers.h"

NoticeRecorder::NoticeRecorder() : m_previous(NoticeSink::Current())
{
    NoticeSink::SetCurrent(this);
}

NoticeRecorder::~NoticeRecorder()
{
    NoticeSink::SetCurrent(m_previous);
}

void NoticeRecorder::SystemNotice(const QString &text, const QString &title, bool modal)
{
    Notice notice;
    notice.title = title;
    notice.text = text;
    notice.modal = modal;
    notices << notice;
}

void NoticeRecorder::ErrorCodeNotice(int resultCode, const QString &text)
{
    Notice notice;
    // ErrorCodes() picks by this flag, not by the code, so an error notice with code 0 is listed
    // too.
    notice.error = true;
    notice.resultCode = resultCode;
    notice.title = QString::fromUtf8(WidgetHelpers::kErrorTitle);
    notice.text = text;
    notices << notice;
}

QStringList NoticeRecorder::Texts() const
{
    QStringList out;
    for (const Notice &notice : notices)
        out << notice.text;
    return out;
}

QList<int> NoticeRecorder::ErrorCodes() const
{
    QList<int> out;
    for (const Notice &notice : notices)
        if (notice.error)
            out << notice.resultCode;
    return out;
}
