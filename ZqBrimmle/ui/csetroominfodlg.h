#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The room information dialog (pages home, members and settings).
 * A placeholder until its owner fills it in: it keeps its mode and page and
 * records the calls of the room window.
 */
class CSetRoomInfoDlg : public CBaseDlg, public StandInCalls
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

public slots:
    void GotoHomePage();

private:
    const int m_mode;
    int m_page = kStartPage;
};
