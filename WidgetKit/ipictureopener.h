#pragma once

#include <QString>
#include <QStringList>

/**
 * @brief Who opens the picture viewer for a chat box: the main window of
 * ZqClient, the room window of ZqBrimle. A box without one ignores link
 * clicks and picture double clicks.
 */
class IPictureOpener
{
public:
    virtual ~IPictureOpener() = default;
    /** @brief Shows @p path in the viewer, with the conversation's @p pictures to step through. */
    virtual void ShowPictrueDlg(const QString &path, const QStringList &pictures) = 0;
};
