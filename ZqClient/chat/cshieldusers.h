#pragma once

#include "WidgetKit/basedialog.h"
#include "core/_st_screenuser.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/**
 * @brief "屏蔽联系人管理": the contacts the user blocked, with "解除屏蔽"
 * for the selected one. Filled from reply 4137 (the mailbox of code 17
 * under the own id, polled every 100 ms until a list was shown) or from the
 * settings window's map. Each dialog keeps its own pending replies, so two
 * open dialogs never take each other's. GUI thread only.
 */
class CShieldUsers : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kMsgScreenUsers = 4137;
    static constexpr int kAccountRole = 256;

    explicit CShieldUsers(QWidget *parent = nullptr);
    ~CShieldUsers() override;

    void ShowShieldUsers(QMap<QString, _st_ScreenUser> &users, bool clearFirst);
    void SetTitleText(const QString &text);

    QListWidget *List() const { return m_list; }
    QPushButton *UnblockButton() const { return m_btnShield; }
    QLabel *TitleLabel() const { return m_labelTitle; }
    const QTimer &PollTimer() const { return m_timer; }

signals:
    void CloseCShieldUsers();

public slots:
    void OnBtnCloseDialog();
    void OnBtnRemoveShelidUser();
    void HandleRecvData();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void HandleGetScreenUsers(const QByteArray &body);
    void AddShelidUserToUI(const _st_ScreenUser &user, bool clearFirst);
    void AddRow(const _st_ScreenUser &user);
    void RemoveItemFormList(QListWidgetItem *item);
    void ClearUserList();
    void EnableUnblock(bool enabled);

    QString m_ownId;
    QTimer m_timer;
    bool m_filled = false;
    QList<QByteArray> m_pending;
    QLabel *m_labelTitle = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_btnShield = nullptr;
};
