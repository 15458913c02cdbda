#pragma once

#include "basedialog.h"

#include <QStringList>

class PromptDialogForm;

/**
 * @brief Doblix's message dialog: kind 0 a one-line message beside an icon,
 * titled "提示"; kind 1 a headline with three lines below it, titled
 * "友情提示". Only its two buttons close it; Escape and Return do not.
 */
class PromptDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit PromptDialog(int kind, QWidget *parent = nullptr);
    ~PromptDialog() override;

    /** @brief Kind 0: the first line; kind 1: up to four lines, headline first (more change nothing). */
    void SetContent(const QStringList &lines);
    int Kind() const { return kind; }

public slots:
    void onClose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int kind;
    PromptDialogForm *ui;
};
