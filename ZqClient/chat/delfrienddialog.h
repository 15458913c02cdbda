#pragma once

#include "WidgetKit/basedialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWebView;

/**
 * @brief The confirmation before a friend is deleted, with the choice to
 * leave the friend's list as well. It sends nothing: the caller reads
 * IsDeleteSelf after an accepted exec(). Accepted only by the confirm button
 * or Return/Enter; Escape does not close it.
 */
class DelFriendDialog : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 400;
    static constexpr int kFormHeight = 200;
    /** @brief Width the question loses when it is elided to three lines. */
    static constexpr int kElideReserve = 102;

    explicit DelFriendDialog(QWidget *parent = nullptr);

    /** @brief Shows the question, elided to about three lines, as text (never as markup). */
    void SetNoticeContent(QString text);
    /** @brief True when the user should also leave the friend's list. */
    bool IsDeleteSelf() const;

    /** @brief The question as given and as shown (elided). */
    QString Content() const { return m_content; }
    QString ShownContent() const { return m_shown; }
    QWebView *NoticeView() const { return m_view; }
    void SetChecked(bool checked);

public slots:
    void DlgClose();
    void DlgSendMsg();
    void DlgCancle();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();

    QLabel *m_title = nullptr;
    QPushButton *m_btnExit = nullptr;
    QWebView *m_view = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_btnConfirm = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QString m_content;
    QString m_shown;
};
