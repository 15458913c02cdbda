#pragma once

#include "basedialog.h"

#include <QString>
#include <QStringList>

/** Doblix's own window helpers. */
namespace Doblix {

/** @brief Registers Doblix's pictures, style sheet and help page; idempotent. Every window calls it first. */
void InitResources();

/** @brief The dialog base Doblix's windows take: translucent, deaf to Escape and Return, no snap-back. */
inline BaseDialogOptions DialogOptions()
{
    return BaseDialogOptions::Doblix();
}

/** @brief The style sheet of the main window and the prompts. */
inline const char *const kStyleSheet = ":/qss/mainwindows.qss";
/** @brief The window icon of every Doblix window. */
inline const char *const kWindowIcon = ":/images/windowicon.png";
/** @brief Blue of the rounded panels and frames. */
inline const char *const kPanelColor = "#2E81C1";

} // namespace Doblix

/**
 * @brief Shows a modal prompt without parent and returns once it is closed:
 * kind 0 shows the first line beside an icon, kind 1 a headline and three
 * lines. Every message of Doblix goes through here.
 */
void ShowPrompt(int kind, const QStringList &lines);
