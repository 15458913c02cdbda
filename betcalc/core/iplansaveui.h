#pragma once

#include <QString>

class QWidget;

/**
 * @brief What saving a plan asks of the window layer: the save dialog and
 * the one-line messages. The calculator stays free of widgets; the program
 * gives it the real dialogs, tests a recording stand-in.
 */
class IPlanSaveUi
{
public:
    virtual ~IPlanSaveUi() = default;

    /**
     * @brief Runs a save-file dialog over @p parent. False when it was
     * cancelled; otherwise @p path gets the first chosen file and @p selectedFilter
     * the name filter in force (either may be empty).
     */
    virtual bool AskSavePath(QWidget *parent, const QString &caption, const QString &startPath,
                             const QString &filter, QString *path, QString *selectedFilter) = 0;
    /** @brief Shows a one-line message and returns once the user closed it. */
    virtual void ShowMessage(const QString &line) = 0;
};
