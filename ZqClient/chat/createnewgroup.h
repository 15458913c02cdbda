#pragma once

#include "WidgetKit/basedialog.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

/**
 * @brief The one-line name dialog: a new friend group (mode 0) and a new
 * group name (1), which it requests itself (24, 25) and keeps open until the
 * server answers; a friend's remark (2), a new room or lottery group (3), a
 * room's remark (4) and a lottery group's new name (5), which it returns to
 * the caller. Run with exec(): Accepted when a name was confirmed (and, for
 * modes 0 and 1, the server agreed).
 */
class CreateNewGroup : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 336;
    static constexpr int kFormHeight = 162;
    static constexpr int kPollMs = 500;

    /** @brief The edit form: modes 1, 2, 4 and 5. */
    CreateNewGroup(quint16 groupId, const QString &idText, int value, const QString &currentName, int mode,
                   QWidget *parent = nullptr);
    /** @brief The new-group form: modes 0 and 3. */
    CreateNewGroup(quint16 groupId, const QString &idText, const QString &currentName, int mode,
                   QWidget *parent = nullptr);
    ~CreateNewGroup() override;

    quint16 GetGroupId() const { return m_groupId; }
    /** @brief The confirmed name (the current name until one is confirmed). */
    QString GetName() const { return m_name; }

    int Mode() const { return m_mode; }
    QString IdText() const { return m_idText; }
    int Value() const { return m_value; }
    QString CurrentName() const { return m_currentName; }
    bool IsWaiting() const;
    QLineEdit *NameEdit() const { return m_edit; }
    QLabel *PromptLabel() const { return m_prompt; }
    QLabel *NameLabel() const { return m_labelName; }
    QLabel *TitleLabel() const { return m_title; }

    /** @brief For callers' tests: what a confirmed answer leaves, the typed and kept name. */
    void SetGroupName(const QString &name);
    void SetGroupId(quint16 groupId) { m_groupId = groupId; }
    /** @brief The greatest UTF-8 length a name of @p mode may have (19 or 31). */
    static int MaxNameBytes(int mode);

public slots:
    void OnPushButtonConfirmClicked();
    void OnBtnCloseClicked();
    void RecvMessageHandle();
    void OnLineEditRemakeTextTextChanged(QString text);
    void InitSlots();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void Prepare(bool editForm);
    void StartWaiting();
    /** @brief Drops (with a log line) every answer that is waiting before a request goes out. */
    void DropStaleAnswers();

    quint16 m_groupId = 0;
    QString m_name;
    QString m_currentName;
    QString m_idText;
    int m_value = 0;
    QTimer *m_timer = nullptr;
    bool m_returnConfirms = true;
    int m_mode = 0;

    QLabel *m_title = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_labelName = nullptr;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_btnConfirm = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
