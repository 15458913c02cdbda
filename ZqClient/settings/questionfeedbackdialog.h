#pragma once

#include "WidgetKit/basedialog.h"

#include <QString>

class MyLabel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

/**
 * @brief The problem-report window: a title, a free text and a four-character
 * check code copied from a drawn picture. A submit that passes the three checks
 * queues request 37 for the login link, shows a success notice and emits
 * CloseDlg(); the owner deletes the window on that signal (the close button
 * only emits it). Input is cut while typing: 31 bytes of title, 127 bytes of
 * content, 4 characters of code.
 */
class QuestionFeedbackDialog : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kTitleBytes = 31;
    static constexpr int kContentBytes = 127;
    static constexpr int kCodeChars = 4;

    explicit QuestionFeedbackDialog(QWidget *parent = nullptr);
    ~QuestionFeedbackDialog() override;

    /** @brief The text the content box holds while nothing else is there. */
    static QString Placeholder();

    MyLabel *CodeLabel() const { return m_codeLabel; }

signals:
    void CloseDlg();

public slots:
    void btnComitClicked();
    void btnCancelClicked();
    void ChangeTestCode();
    void CurrentTestCode(QString text);
    void CurrentTitle(QString text);
    void CurrentContent();
    void showMinDlg();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void SetContentStyle(bool placeholder);

    QHBoxLayout *m_hLayoutTop = nullptr;
    QLabel *m_labDialogTitle = nullptr;
    QPushButton *m_btnMini = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLineEdit *m_leTitle = nullptr;
    QWidget *m_proTitleWid = nullptr;
    QTextEdit *m_teContent = nullptr;
    QWidget *m_proContentWid = nullptr;
    QLineEdit *m_leTestCode = nullptr;
    QWidget *m_gridWidget = nullptr;
    QPushButton *m_btnTestCode = nullptr;
    QPushButton *m_btnCommit = nullptr;
    MyLabel *m_codeLabel = nullptr;
};
