#pragma once

#include "iplansaveui.h"

/** @brief The save dialogs of the running program: Qt's save-file dialog and a kind-0 prompt. */
class PlanSaveDialogs : public IPlanSaveUi
{
public:
    bool AskSavePath(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter,
                     QString *path, QString *selectedFilter) override;
    void ShowMessage(const QString &line) override;
};
