#pragma once

#include "WidgetKit/basedialog.h"

#include <QByteArray>

class MainWindow;
class QRadioButton;

/**
 * @brief The friend-request dialog: the requester's extra text and the
 * choice to agree (and add the requester back) or to refuse. exec() gives 1
 * when the user agrees, 0 when the user refuses. A small form until the chat
 * area's full dialog replaces it.
 */
class AddFriendNotificationDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief @p noticePart: the 984 bytes from offset 48 of the common notice (shorter is padded). */
    AddFriendNotificationDialog(const QByteArray &noticePart, MainWindow *owner, QWidget *parent = nullptr);

    QString RequesterId() const { return m_requesterId; }
    QString ExtraText() const { return m_extraText; }
    /** @brief Chooses agree (true) or refuse (false), as the radio buttons do. */
    void SetAgree(bool agree);

public slots:
    void OnBtnConfirm();

private:
    MainWindow *m_owner = nullptr;
    QString m_requesterId;
    QString m_extraText;
    QRadioButton *m_agree = nullptr;
    QRadioButton *m_refuse = nullptr;
};
