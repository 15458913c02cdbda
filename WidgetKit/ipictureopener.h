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
    /**
     * @brief A clicked magic-face replay link of a box with the Brimle link
     * rule, in its parts (percent-decoded); the default ignores it.
     */
    virtual void ReplayMagicFace(const QString &first, const QString &second, const QString &fifth, int third,
                                 int fourth)
    {
        Q_UNUSED(first)
        Q_UNUSED(second)
        Q_UNUSED(fifth)
        Q_UNUSED(third)
        Q_UNUSED(fourth)
    }
};
