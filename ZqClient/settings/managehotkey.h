#pragma once

#include "WidgetKit/basedialog.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class HotkeyManageTableRow;
class MainWindow;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

/**
 * @brief The hot-key settings: one row for each global hot key of the chat
 * database's HotKeySet table, the conflict prompt, the reset to the default
 * keys and the send key of the chat windows. The main window builds it once
 * at login, hidden, so the hot keys work from login on; closing it only hides it.
 */
class ManageHotKey : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Program name (as the platform spells it) that a running client's name contains. */
    static constexpr const char *kClientProgram = "Zq.exe";

    explicit ManageHotKey(MainWindow *mainWindow, QWidget *parent = nullptr);
    ~ManageHotKey() override;

    void InitMemberVariable();
    /** @brief Adds the running client processes of this user (this one included) to @p count. */
    void JustProgressConut(int &count);
    void InitHotKeyData();
    void InitTableRowUi();
    void InitConnect();
    /** @brief 0 checks "按Enter键", 1 "按Ctrl+Enter键"; nothing is written; other values change nothing. */
    Q_INVOKABLE void SyncSendMsgPattern(int pattern);

    bool ShowState() const { return m_showState; }
    const QMap<int, HotkeyManageTableRow *> &Rows() const { return m_rows; }

public slots:
    void OnCloseManageHotKey();
    void OnCheckBoxIsPrompt(bool checked);
    void OnRadioButtonEnterClick(bool checked);
    void OnRadioButtonCtrlAddEnterClick(bool checked);
    void OnPushButtonResetClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct KeyRow
    {
        QString number;
        QString name;
        QString key;
    };

    void BuildForm();
    void WriteSendMsgPattern(int pattern);

    QLabel *m_labelTitle = nullptr;
    QPushButton *m_pushButtonMin = nullptr;
    QPushButton *m_pushButtonClose = nullptr;
    QListWidget *m_listWidget = nullptr;
    QCheckBox *m_checkBoxIsReset = nullptr;
    QPushButton *m_pushButtonReset = nullptr;
    QRadioButton *m_radioButtonCtrlAddEnter = nullptr;
    QRadioButton *m_radioButtonEnter = nullptr;

    MainWindow *m_mainWindow = nullptr;
    QList<KeyRow> m_userRows;
    QList<KeyRow> m_defaultRows;
    QMap<int, HotkeyManageTableRow *> m_rows;
    bool m_showState = true;
};
