#pragma once

#include <QString>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

/**
 * @brief How the room client puts a prompt in front of the user and gets the
 * answer. The windows take one through their constructors; the program uses
 * DialogPromptRunner, tests answer with their own.
 */
class IPromptRunner
{
public:
    virtual ~IPromptRunner() = default;
    /** @brief Shows a modal prompt of @p kind (see CPromptDlg); 1 when the user chose OK. */
    virtual int ShowPrompt(const QString &title, const QString &text, int kind) = 0;
    /**
     * @brief As ShowPrompt, the prompt kept above every other window (a warning
     * over a window that stays on top, such as a playing magic face).
     */
    virtual int ShowTopPrompt(const QString &title, const QString &text, int kind);
    /** @brief Runs @p dialog modally (exec by default); its result. */
    virtual int RunDialog(QDialog &dialog);
    /** @brief Pops @p menu up at the global point @p at and waits (exec by default); the chosen entry. */
    virtual QAction *RunMenu(QMenu &menu, const QPoint &at);
};

/** @brief Runs a CPromptDlg without parent, modally. */
class DialogPromptRunner : public IPromptRunner
{
public:
    int ShowPrompt(const QString &title, const QString &text, int kind) override;
    int ShowTopPrompt(const QString &title, const QString &text, int kind) override;
    /** @brief The runner of the program. */
    static DialogPromptRunner &Instance();
};

/** @brief The crash prompt of a crashed run (kind 6); the result of the prompt. */
int ShowCrashPrompt(IPromptRunner &prompts);
