#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

/**
 * @brief One row of the login window's list of remembered accounts: the
 * head picture, the account text and a delete button.
 */
class LoginAccountItem : public QWidget
{
    Q_OBJECT

public:
    LoginAccountItem(int headPic, QWidget *parent = nullptr);

    void SetAccountText(const QString &text);
    QString AccountText() const { return m_account; }

signals:
    /** @brief The row was clicked. */
    void showAccount(QString account);
    /** @brief The delete button was clicked. */
    void removeAccount(QString account);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_account;
    QLabel *m_pic = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_remove = nullptr;
};
