#pragma once

#include "basedialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWebView;
class QWidget;

/**
 * @brief The program's modal message box: title bar, icon, a short text in
 * a web view and one of several button rows chosen by the layout type. Layout
 * 8 asks how closing the main window behaves and stores the choice at once.
 * exec() gives 1 for the accepting buttons and Return/Enter, 0 otherwise.
 */
class NoticeDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Width the content view loses when a text is elided to three lines. */
    static constexpr int kElideReserve = 102;

    NoticeDialog(int type, int iconKind, QWidget *parent = nullptr);
    ~NoticeDialog() override;

    void SetTitle(QString title);
    /** @brief Shows the text, elided to about three lines, with the whole text as tool tip. */
    void SetContent(QString text);
    /** @brief Layout 8: whether "最小化到托盘" is chosen. */
    bool IsMinTraySelected() const;
    /** @brief Turns the box into a plain notice with the single button "确  定". */
    void ShowOnlyAcceptButton();

    QString Title() const { return m_title; }
    int LayoutType() const { return m_type; }
    int IconKind() const { return m_iconKind; }
    /** @brief The style sheet of an icon kind; empty for kinds outside 0 to 5. */
    static QString IconStyleSheet(int iconKind);

public slots:
    void OnBtnAccept();
    void OnBtnCancel();
    void OnRadioButtonMin(bool state);
    void OnRadioButtonClose(bool state);
    void OnCheckBoxClicked(bool state);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void ApplyLayout();
    void PrepareCloseChoice();

    int m_type;
    int m_iconKind;
    QString m_title;

    QWidget *m_widgetTop = nullptr;
    QLabel *m_labPic = nullptr;
    QLabel *m_labTitleText = nullptr;
    QPushButton *m_btnExit = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_pageNotice = nullptr;
    QLabel *m_labIcon = nullptr;
    QWebView *m_webViewContent = nullptr;
    QWidget *m_pageExitSystem = nullptr;
    QLabel *m_labelcloseText = nullptr;
    QRadioButton *m_radioButtonMin = nullptr;
    QRadioButton *m_radioButtonClose = nullptr;
    QWidget *m_widgetBottom = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QPushButton *m_btnAddFriend = nullptr;
    QPushButton *m_btnAgree = nullptr;
    QPushButton *m_btnYes = nullptr;
    QPushButton *m_btnAccept = nullptr;
    QPushButton *m_btnNo = nullptr;
    QPushButton *m_btnUnagree = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
