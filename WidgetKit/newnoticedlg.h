#pragma once

#include "basedialog.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWebView;
class QWidget;

/**
 * @brief The small confirmation dialog: title bar, icon, HTML text and up to
 * two buttons in one of eight layouts (SetDlgType), plus a link button and a
 * check box for the two prompts about blocked contacts. exec() gives 1 when
 * btnOK was pressed, 0 for btnCancle and the title bar's close button.
 */
class NewNoticeDlg : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Width the content view loses when a text is elided to three lines. */
    static constexpr int kElideReserve = 147;

    explicit NewNoticeDlg(QWidget *parent = nullptr);
    ~NewNoticeDlg() override;

    /** @brief Layout 1 to 8; any other value leaves only the title bar icon. */
    void SetDlgType(int type);
    void SetTitle(QString title);
    /** @brief Icon kind 0-5 (question, prompt, error, right, wait, warning); others keep the layout's icon.
     */
    void SetIconType(int kind);
    /** @brief Shows the text, elided to about three lines, with the whole text as tool tip. */
    void SetContent(QString text);

signals:
    /** @brief The link button "管理屏蔽名单" was clicked (layouts 4 and 5). */
    void OpenShiledUserUI();
    /** @brief The check box "不接收任何临时会话消息" was clicked; its new state (layout 4). */
    void IsRecvTmpChatMsg(bool checked);

public slots:
    void btnCancleDlg();
    void btnOKDlg();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();

    QVBoxLayout *m_verticalLayout = nullptr;
    QWidget *m_topWid = nullptr;
    QLabel *m_labIcon = nullptr;
    QLabel *m_labTitle = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnClose = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_basePageI = nullptr;
    QLabel *m_labContentIcon = nullptr;
    QWebView *m_webViewContnetText = nullptr;
    QCheckBox *m_cbState = nullptr;
    QWidget *m_bottomWid = nullptr;
    QPushButton *m_btnLeft = nullptr;
    QLabel *m_labSpace = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancle = nullptr;
};
