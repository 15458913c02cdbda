#pragma once

#include <QMenu>

/**
 * @brief The right-click menu of every window: a QMenu in the client's look
 * (":/qss/rightMenu.qss"). Callers add their actions and pop it up.
 */
class MyMenu : public QMenu
{
    Q_OBJECT

public:
    explicit MyMenu(QWidget *parent = nullptr);
    MyMenu(QString title, QWidget *parent = nullptr);
    /** @brief A menu styled by another resource, e.g. a program's own ":/qss/RightMenu.qss". */
    MyMenu(QString title, const QString &styleSheetPath, QWidget *parent);
    ~MyMenu() override;

    /** @brief Resource path of the menu style sheet. */
    static const char *const kStyleSheetPath;

private:
    void LoadStyle(const QString &path);
};
