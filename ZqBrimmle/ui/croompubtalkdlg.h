#pragma once

#include "cbasedlg.h"

#include "core/croompubtalkbll.h"

#include <QPointer>

class CModuleRouter;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The public-notice editor "群公告": the current notice in a box of at
 * most 70 characters and a send button. When the server takes the new
 * notice, the room window shows it at once and the editor closes; a refusal
 * leaves the editor open with its text. Who may open it is the bottom bar's
 * matter; the server judges again.
 */
class CRoomPubTalkDlg : public CBaseDlg, public IRoomPubTalkView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 272;
    static constexpr int kMaxLength = 70;

    /**
     * @param mainWindow the room window that shows the new notice (may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle handle
     */
    CRoomPubTalkDlg(ZqRoomBaseInfo &info, QWidget *parent = nullptr,
                    ZqBrimle::MainWindow *mainWindow = nullptr,
                    const QList<CModuleRouter *> &routers = QList<CModuleRouter *>(), int queueTickMs = 100);
    ~CRoomPubTalkDlg() override;

    /** @brief The editor's text with each line break as a blank. */
    QString GetPubTalkText() const override;
    void NotifyPubTalkChanged(const QString &text) override;

    CRoomPubTalkBll *GetBll() const { return m_bll; }
    QPlainTextEdit *Editor() const { return m_editor; }
    QLabel *HintLabel() const { return m_hint; }
    QLabel *ErrorLabel() const { return m_error; }
    QPushButton *SendButton() const { return m_send; }

public slots:
    void ExitDlg();
    void CurrentContent();
    void SendMsgToPubTalk();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();

    ZqRoomBaseInfo &m_info;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    CRoomPubTalkBll *m_bll = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_exit = nullptr;
};
