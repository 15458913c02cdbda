#pragma once

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

/** @brief The text a widget that guesses the format (a tool tip) shows for @p given. */
inline QString ShownText(const QString &given)
{
    if (!Qt::mightBeRichText(given))
        return given;
    QTextDocument document;
    document.setHtml(given);
    return document.toPlainText();
}

/**
 * @brief A name from outside that is markup naming a picture on this disk,
 * "<img src=FILE>", and a watch on that picture. A widget that shows the
 * name as written never opens the file; one that reads it as markup loads
 * the picture to lay it out. The watch is the kernel's (inotify), so it sees
 * any open, whoever makes it.
 */
class MarkupBait
{
public:
    // Under /tmp itself, so that the name fits a 32-byte name field as the servers' names do.
    MarkupBait() : m_dir(QStringLiteral("/tmp/mbXXXXXX"))
    {
        m_path = m_dir.filePath(QStringLiteral("p.png"));
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(m_path);
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch >= 0)
            inotify_add_watch(m_watch, QFile::encodeName(m_path).constData(), IN_OPEN);
    }
    ~MarkupBait()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    MarkupBait(const MarkupBait &) = delete;
    MarkupBait &operator=(const MarkupBait &) = delete;

    /** @brief Whether the watch could be set up; a test fails without it. */
    bool IsReady() const { return m_watch >= 0 && QFile::exists(m_path); }
    /** @brief The name: markup that names the picture. */
    QString Text() const { return QStringLiteral("<img src=%1>").arg(m_path); }
    /** @brief Whether anything opened the picture since the last call. */
    bool Opened()
    {
        char events[4096];
        bool opened = false;
        while (::read(m_watch, events, sizeof events) > 0)
            opened = true;
        return opened;
    }

    /**
     * @brief Shows @p widget as a user sees it: laid out and painted, and the
     * tool tips of it and its children shown as the pointer would show them.
     * Both load what markup names.
     */
    static void Look(QWidget *widget)
    {
        widget->ensurePolished();
        widget->adjustSize();
        widget->grab();
        ShowToolTip(widget->toolTip(), widget);
        for (QWidget *child : widget->findChildren<QWidget *>())
            ShowToolTip(child->toolTip(), child);
    }
    /** @brief Shows @p tip as a tool tip of @p widget and hides it again. */
    static void ShowToolTip(const QString &tip, QWidget *widget)
    {
        if (tip.isEmpty())
            return;
        QToolTip::showText(widget->mapToGlobal(QPoint(1, 1)), tip, widget);
        QToolTip::hideText();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_watch = -1;
};
