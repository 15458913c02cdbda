#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class MainWindow;
class MyGlobalShortCut;
class MyHotKeyLineEdit;
class QLabel;
class ScreenShot;

/**
 * @brief One row of the hot-key settings: the function's name, its key
 * field and the state of its registration. The row owns its global
 * shortcut, registers the key text it is given, stores a new one the user
 * types and carries out the hot key's action when it is pressed.
 */
class HotkeyManageTableRow : public QWidget
{
    Q_OBJECT

public:
    HotkeyManageTableRow(int number, MainWindow *mainWindow, QWidget *parent);
    ~HotkeyManageTableRow() override;

    void CreateRowWidgets();
    void InitRowLayout();
    /** @brief Shows @p name and @p key, stores the key as the user's and registers it. */
    void InitHotKey(const QString &name, const QString &key, bool showState);
    /** @brief Registers @p key in place of the previous key; the state shows only with @p showState. */
    void ApplyHotKey(const QString &key, bool showState);
    /** @brief "正常" or "冲突", and with the prompt flag a notice about the conflict. */
    void ShowHotKeyState(bool registered);
    void SetIsPrompt(bool on) { m_isPrompt = on; }
    bool IsPrompt() const { return m_isPrompt; }

    /** @brief Brings up the main window or its waiting message. */
    void HandleRecMessage();
    /** @brief Runs the screen capture; one at a time. */
    void CaptureScreen();
    /** @brief Hands the close-window combination to this program's focused window, if it has one. */
    void PassToFocusedWindow();

    int Number() const { return m_number; }
    MyHotKeyLineEdit *KeyField() const { return m_keyField; }
    QLabel *NameLabel() const { return m_nameLabel; }
    QLabel *StateLabel() const { return m_stateLabel; }
    MyGlobalShortCut *ShortCut() const { return m_shortCut.get(); }
    ScreenShot *CaptureDialog() const;

public slots:
    void SetHotKey(QString newKey, QString oldKey);
    void ActivatedHotKey();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    MyHotKeyLineEdit *m_keyField = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_stateLabel = nullptr;
    // Owned: a shortcut kept alive after its row would hold its grab into
    // the next login's registrations.
    std::unique_ptr<MyGlobalShortCut> m_shortCut;
    MainWindow *m_mainWindow = nullptr;
    int m_number = 0;
    bool m_isPrompt = false;
    QPointer<ScreenShot> m_capture;
};
