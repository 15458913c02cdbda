#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

#include "core/isetroominfoview.h"

class CSetRoomInfoBll;
class QPushButton;

/**
 * @brief The room information dialog (pages home, members and settings).
 * A placeholder until its owner fills it in: it keeps its mode and page and
 * records the calls of the room window. It keeps the room information
 * logic (when the room window exists), hands it the working settings when it
 * closes, and opens the room edit and role permissions dialogs from its
 * buttons.
 */
class CSetRoomInfoDlg : public CBaseDlg, public StandInCalls, public ISetRoomInfoView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 470;
    enum Page
    {
        kStartPage = -1,
        kHomePage = 0,
        kMemberPage = 1,
        kOwnCardPage = 2,
        kLevelPage = 3 ///< the member page as the manager team opens it
    };

    /** @param mode 1 hand-over mode, 2 opened on the member page */
    explicit CSetRoomInfoDlg(int mode, QWidget *parent = nullptr);
    ~CSetRoomInfoDlg() override;

    int Mode() const { return m_mode; }
    int CurrentPage() const { return m_page; }

    void ShowMemberPage();
    /** @brief Fills the member page (the manager team's button opens the dialog so). */
    void ShowLevelPage();
    void ShowOwnCardPage();
    void UpdateUserRole(const QString &id, int role);
    void UpdateHostTransfer(const QString &oldHost, const QString &newHost);
    void UpdateMemberCard(const QString &id, const QString &card);
    void RemoveMember(const QString &id);
    void UpdateRoomName();
    void SetBrimmleIcon();
    void SetHostControlShown(int role);
    void SetViewRole(int role);
    void UpdateSettedPage() override;

    CSetRoomInfoBll *GetBll() const { return m_bll; }
    QPushButton *AlterRoomInfoButton() const { return m_btnAlterRoomInfo; }
    QPushButton *PeopleLimitsSetButton() const { return m_btnPeopleLimitsSet; }

public slots:
    void GotoHomePage();
    /** @brief Sends the working settings (only a change goes out) and closes. */
    void SetUIClose();
    /** @brief Runs the room edit dialog, recorded as the room window's kind 1. */
    void AlterRoomInfo();
    /** @brief Runs the role permissions dialog, recorded as the room window's kind 4. */
    void SetRoomLimit();

private:
    const int m_mode;
    int m_page = kStartPage;
    CSetRoomInfoBll *m_bll = nullptr;
    QPushButton *m_btnAlterRoomInfo = nullptr;
    QPushButton *m_btnPeopleLimitsSet = nullptr;
};
