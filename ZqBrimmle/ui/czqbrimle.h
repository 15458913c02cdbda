#pragma once

#include "cbasedlg.h"

#include "core/czqbrimlebll.h"
#include "core/ibrimleroomview.h"

#include "enum.pro.pb.h"

#include <QPoint>
#include <QStringList>

#include <memory>

class IPromptRunner;
namespace ZqBrimle {
class MainWindow;
}
class ZqRoomBaseInfo;

/**
 * @brief The room client's outer window: fixed 1100 x 760, frameless, titled
 * with the room name, holding the main room window. It creates the room
 * logic from the start arguments, passes the logic's results on to the main
 * window, swallows Escape and Enter, comes back when restored from the
 * taskbar, asks for attention when inactive, and ends the program on close.
 */
class CZqBrimle : public CBaseDlg, public IBrimleRoomView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 760;
    /** @brief The role number of the room host. */
    static constexpr int kRoleHost = En_BrimleHost_PRO;
    /** @brief Size and border of the window icon. */
    static constexpr int kIconSize = 36;
    static constexpr int kIconBorder = 2;

    /** @param links where the room logic's handles get their links (the shipped ones by default) */
    CZqBrimle(const QStringList &arguments, ZqRoomBaseInfo &info, IPromptRunner &prompts,
              const BrimleBllLinks &links = BrimleBllLinks(),
              const BrimleBllTimings &timings = BrimleBllTimings(), QWidget *parent = nullptr);
    ~CZqBrimle() override;

    /** @brief Creates the room logic, fills the room record and creates the main window. */
    void InitAllVariable(const QStringList &arguments, const BrimleBllLinks &links,
                         const BrimleBllTimings &timings);
    /** @brief Asks for the user's attention unless this is the active window. */
    void FlashTaskBar();
    /** @brief The server accepted the user's own role request. */
    void UpdateUICurUserRoleResp(const QString &sourceId, int role, const QString &targetId,
                                 const QString &roleName) override;
    /** @brief Someone changed a role; a change of the user's own role is shown in a prompt. */
    void UpdateUICurUserRoleNotify(const QString &sourceId, int role, const QString &targetId,
                                   const QString &roleName) override;

    // The room logic's results (IBrimleRoomView).
    void ShowPrompt(const QString &text, int kind) override;
    void SetRoomIcon(int picture) override;
    void SetRoomTitle(const QString &name) override;
    void RefreshMemberPanels() override;
    void RoomInfoChanged() override;
    void RoomNameChanged() override;
    void RoomPictureChanged() override;
    void OnSpeakStateChanged(const QString &targetId, int enableSpeak, int role) override;
    void PubTalkSaveMsg(const QStringList &talks) override;
    void RefreshRoleButtons() override;
    void RemoveCurUserFromUI(const QString &userId) override;
    void AlterRoomUserCardResp(const QString &userId, const QString &card, const QString &version) override;
    void LoadRoomFlash(quint32 lotteryId, quint32 flashId) override;
    void HandleBanSpeakNotice(int enableSpeak, const QString &targetId, int role,
                              const QString &sourceId) override;
    void OnPubTalkNotify(const QString &talk) override;
    CRoomUserBaseInfo GetRoomUserInfo(const QString &userId) const override;
    void ShowTipsAir(const QString &tips) override;
    void UpdateUserState(const QString &userId, int state) override;
    void AddRoomUser(const CRoomUserBaseInfo &user) override;
    void CloseBrimle() override;

    ZqBrimle::MainWindow *GetMainWindow() const { return m_mainWindow; }
    CZqBrimleBll *GetBll() const { return m_bll.get(); }

public slots:
    /** @brief The exit path: the user goes offline, the window hides and the event loop ends. */
    void CloseBrimmle() override;
    void MinBrimmle();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    std::unique_ptr<CZqBrimleBll> m_bll;
    ZqBrimle::MainWindow *m_mainWindow = nullptr;
    QPoint m_lastPos;
    bool m_dragging = false;
    bool m_closing = false;
};
