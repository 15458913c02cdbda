#pragma once

#include "childdialogseam.h"

/**
 * @brief The hot-key page, made at login and kept until the main window
 * goes; the settings window shows and hides it. Its keys come with the
 * settings work; SetSendKeyOperation records the send-key choice it is given.
 */
class ManageHotKey : public ChildDialogSeam
{
    Q_OBJECT

public:
    explicit ManageHotKey(QWidget *mainWindow, QWidget *parent = nullptr);

    /** @brief 0 or 1: which send key of the chat windows is checked. */
    void SetSendKeyOperation(int operation) { m_sendKey = operation; }
    int SendKeyOperation() const { return m_sendKey; }
    QWidget *MainWindowOf() const { return m_mainWindow; }

private:
    QWidget *m_mainWindow = nullptr;
    int m_sendKey = 0;
};
