#pragma once

#include "cbasedlg.h"

#include "core/ctipsairingbll.h"

#include <QPointer>

class CModuleRouter;
class QLabel;
class QPushButton;
class QTextEdit;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The compose dialog "Tips广播": a box for a tip of at most 50
 * characters, the day's remaining count and the send button, enabled once
 * the server says a tip may still be sent today. A confirmed tip shows in
 * the room window's own pop-up and closes the dialog.
 */
class CTipsAiringDlg : public CBaseDlg, public ITipsAiringView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 272;
    static constexpr int kMaxLength = 50;
    static constexpr const char *kPromptText = "请输入广播内容（50个字以内）";

    /**
     * @param mainWindow the room window that shows a confirmed tip (may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle handle
     */
    CTipsAiringDlg(const ZqRoomBaseInfo &info, QWidget *parent = nullptr,
                   ZqBrimle::MainWindow *mainWindow = nullptr,
                   const QList<CModuleRouter *> &routers = QList<CModuleRouter *>(), int queueTickMs = 100);
    ~CTipsAiringDlg() override;

    void SetTipsNum(int count) override;
    void TipsSendSucceed(const QString &text) override;

    CTipsAiringBll *GetBll() const { return m_bll; }
    QTextEdit *Box() const { return m_box; }
    QLabel *CountLabel() const { return m_count; }
    QLabel *ErrorLabel() const { return m_error; }
    QPushButton *SendButton() const { return m_send; }
    /** @brief The grey style of the box while it shows the prompt. */
    static QString PromptStyle();
    /** @brief The dark style of the box while the user types. */
    static QString InputStyle();

public slots:
    void ExitDlg();
    void SendMsgToTips();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();

    const ZqRoomBaseInfo &m_info;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    CTipsAiringBll *m_bll = nullptr;
    QTextEdit *m_box = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_exit = nullptr;
};
