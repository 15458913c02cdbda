#pragma once

#include "core/friendrequestrecord.h"

#include "WidgetKit/basedialog.h"

class MainWindow;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

/**
 * @brief The answer to a friend request: who asks, with picture, name,
 * account id and verification text, and the choice to agree (and add the
 * requester back) or to refuse. It sends nothing; exec() gives Accepted when
 * the user confirmed with agree chosen, Rejected otherwise.
 */
class AddFriendNotificationDialog : public BaseDialog
{
    Q_OBJECT

public:
    AddFriendNotificationDialog(FriendRequestRecord record, MainWindow *mainWindow,
                                QWidget *parent = nullptr);

    const FriendRequestRecord &Record() const { return m_record; }
    QString RequesterId() const { return m_record.ZqId(); }
    QString ExtraText() const { return m_record.Text(); }
    bool IsAgree() const { return m_agree; }
    /** @brief Chooses agree (true) or refuse (false), as the radio buttons do. */
    void SetAgree(bool agree);
    QLabel *RequestLabel() const { return m_labelTitleLine; }
    QTextEdit *TextView() const { return m_text; }

signals:
    void CloseAddFriendNotificationDialog();

public slots:
    void OnBtnClose();
    void OnBtnMin();
    void OnBtnConfirm();
    void OnRiadioAgree();
    void OnRiadioRefuse();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void ShowContent();

    MainWindow *m_mainWindow = nullptr;
    bool m_agree = true;
    FriendRequestRecord m_record;

    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLabel *m_labelHeadPic = nullptr;
    QLabel *m_labelTitleLine = nullptr;
    QWidget *m_affix = nullptr;
    QTextEdit *m_text = nullptr;
    QRadioButton *m_radioAgree = nullptr;
    QRadioButton *m_radioRefuse = nullptr;
    QPushButton *m_btnConfirm = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
