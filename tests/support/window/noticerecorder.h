#pragma once

#include "noticesink.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief Takes the kit's standard notices (ShowSystemNotice,
 * ShowErrorCodeNotice) of every window while it lives, so a test reads them
 * back instead of a modal box blocking it. The sink that was in place before
 * comes back on destruction.
 */
class NoticeRecorder : public INoticeSink
{
public:
    struct Notice
    {
        bool error = false; // ShowErrorCodeNotice
        int resultCode = 0; // of an error notice
        QString title;      // "错误提示" for an error notice
        QString text;       // the shown text; of an error notice the code's text
        bool modal = true;
    };

    NoticeRecorder();
    ~NoticeRecorder() override;
    NoticeRecorder(const NoticeRecorder &) = delete;
    NoticeRecorder &operator=(const NoticeRecorder &) = delete;

    void SystemNotice(const QString &text, const QString &title, bool modal) override;
    void ErrorCodeNotice(int resultCode, const QString &text) override;

    QList<Notice> notices;
    /** @brief The texts of every notice, in order. */
    QStringList Texts() const;
    /** @brief The result codes of the error notices, in order. */
    QList<int> ErrorCodes() const;

private:
    INoticeSink *m_previous = nullptr;
};
