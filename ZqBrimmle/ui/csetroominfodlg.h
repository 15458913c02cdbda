#pragma once

#include "cbasedlg.h"

#include "core/croomuserbaseinfo.h"
#include "core/isetroominfoview.h"

#include <QHash>
#include <QList>
#include <QString>

class CHeadPicLabel;
class CMyListWidgetItem;
class CSetRoomInfoBll;
class IPromptRunner;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

/**
 * @brief The room information dialog: the room's picture, name, number, type
 * and member count on top, and three pages below: home (description, host
 * and manager lists), members (role filter, per-member actions, the room's
 * hand-over in mode 1) and settings (join, visitor and card rules).
 *
 * The member page keeps one list item per listed member but row widgets only
 * for the rows in view (at most kMaxRowWidgets): a room of any size costs one
 * light item per member. Openers register the dialog as the room window's
 * kind 0 and run it modally; it deletes itself on close and unregisters.
 */
class CSetRoomInfoDlg : public CBaseDlg, public ISetRoomInfoView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 634;
    static constexpr int kHeight = 488;
    /** @brief Row widgets alive at any time on the member page. */
    static constexpr int kMaxRowWidgets = 10;
    /** @brief Object name of the member page's rows: the dialog's sheet styles their parts under it. */
    static constexpr const char *kMemberRowName = "MemberPageRow";
    /** @brief How long the wait animation covers the member list on its first load. */
    static constexpr int kWaitAnimationMs = 1000;
    enum Page
    {
        kHomePage = 0,
        kMemberPage = 1,
        kSettedPage = 2
    };
    /** @brief What an opener calls before it runs the dialog. */
    enum Entry
    {
        kNoEntry = -1,        ///< mode 2 opens on the member page
        kEntryHome = 0,       ///< GotoHomePage
        kEntryMembers = 1,    ///< ShowMemberPage
        kEntryOwnCard = 2,    ///< AlterOwnRoomCard
        kEntryLoadMembers = 3 ///< LoadMembersIfEmpty
    };

    /** @param mode 0 home only, 1 hand-over, 2 full */
    explicit CSetRoomInfoDlg(int mode, QWidget *parent = nullptr);
    ~CSetRoomInfoDlg() override;

    int Mode() const { return m_mode; }
    int CurrentPage() const;
    CSetRoomInfoBll *GetBll() const { return m_bll; }
    QPushButton *AlterRoomInfoButton() const { return m_form.btnAlterRoomInfo; }
    QPushButton *PeopleLimitsSetButton() const { return m_form.btnPeopleLimitsSet; }
    QListWidget *MemberList() const { return m_form.listWidget; }
    /** @brief The row widgets alive now, by member id. */
    QHash<QString, CMyListWidgetItem *> MemberRows() const { return m_memberRows; }
    /** @brief The list items by member id. */
    QHash<QString, QListWidgetItem *> MemberItems() const { return MemberItemIndex(); }
    QHash<QString, CMyListWidgetItem *> HomeRows() const { return m_homeRows; }
    /** @brief The first time the key of @p role (online state 0) sorts the list: "A" then the role letter. */
    static QString MemberSortKey(int state, int role);

    // ---- entries of the room window ----
    void UpdateHomePageInfo();
    void SetBrimmleIcon();
    void ShowMemberPage();
    void LoadMembersIfEmpty();
    void AlterOwnRoomCard();
    void UpdateUserRole(const QString &id, int role);
    void ApplyRoomTransfer(const QString &oldHost, const QString &newHost);
    void UpdateAlterInfoBtn(int role);
    void SetOwnRole(int role);
    void UpdateUserCard(const QString &id, const QString &card);
    void RemoveSpecificUser(const QString &id);
    void UpdateSettedPage() override;

    // ---- pages ----
    void LoadHomeManagerLists();
    void RemovHomePageSpecificUser(const QString &id);
    void UpdateHomeAdminUser(const QString &id, int role);
    void RemovMemPageSpecificUser(const QString &id);
    void LoadMemberList(int roleFilter, bool all);
    void SelectMemberCard(const QString &id);
    void SetManagerNumText(int count);
    void ClearMemberList();

public slots:
    void SetUIMin();
    /** @brief Sends the working settings (only a change goes out) and closes. */
    void SetUIClose();
    void GotoHomePage();
    void GotoMemberPage();
    void GotoSettedPage();
    void ShareRoom();
    /** @brief Runs the room edit dialog, recorded as the room window's kind 1. */
    void AlterRoomInfo();
    void AlterRoomNickName();
    void AddMemberJionRoom();
    void SortMembers();
    /** @brief Runs the role permissions dialog, recorded as the room window's kind 4. */
    void SetRoomLimit();
    void SetCurShowMembers(int index);
    void SetIdentityChecked_All();
    void SetIdentityChecked_Checked();
    void SetIdentityChecked_Never();
    void SetVisitLimit_UnAllowEnter();
    void SetVisitLimit_EnterAndSay();
    void SetVisitLimit_EnterAndNoSay();
    void SetAlterRoomInfoState(bool checked);
    void ItemChangeUserCardEditFinsh(QListWidgetItem *current, QListWidgetItem *previous);
    void AlterCurUserRoomCard(QListWidgetItem *item);
    void LookCurUserInfo(QListWidgetItem *item);
    void DeleteCurUser(QListWidgetItem *item);
    void SetCurUserLimit(QListWidgetItem *item);
    void UpdateCurLstShowUsers(int first);
    void InitItemWidgetValues(CMyListWidgetItem *row, const CRoomUserBaseInfo &member);
    void InitItemDataValues(QListWidgetItem *item, const CRoomUserBaseInfo &member);
    void ClearItemWidgetValue(const QList<CMyListWidgetItem *> &rows);
    void StopWaitingAnimation();
    void TranCurRoomItemPrt(QListWidgetItem *item);
    void AlterCurUserRoomCardFinshed(QListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form
    {
        QWidget *topWid = nullptr;
        QLabel *labRoomPic = nullptr;
        QPushButton *btnMin = nullptr;
        QPushButton *btnExit = nullptr;
        QLabel *labRoomName = nullptr;
        QLabel *labRoomId = nullptr;
        QLabel *labRoomLevel = nullptr;
        QLabel *labRoomLotteryType = nullptr;
        QLabel *labRoomPeople = nullptr;
        QPushButton *btnShareRoom = nullptr;
        QPushButton *btnAlterRoomInfo = nullptr;
        QWidget *HomeBtnWid = nullptr;
        QWidget *MemberBtnWid = nullptr;
        QWidget *SettedBtnWid = nullptr;
        QLabel *tabNames[3] = {};
        QLabel *tabArrows[3] = {};
        QPushButton *tabButtons[3] = {};
        QStackedWidget *PageStackWid = nullptr;
        // home page
        QPlainTextEdit *plainTextEdit = nullptr;
        QWidget *MasterWid = nullptr;
        QListWidget *lstMasterWid = nullptr;
        QWidget *AdminWid = nullptr;
        QListWidget *lstAdminWid = nullptr;
        // member page
        QLabel *labManagerNum = nullptr;
        QPushButton *btnPeopleLimitsSet = nullptr;
        QPushButton *btnAlterRoomNickName = nullptr;
        QPushButton *btnAddMemJionRoom = nullptr;
        QComboBox *cmbMemLst = nullptr;
        QPushButton *btnMemPeopele = nullptr;
        QPushButton *btnRoomNickName = nullptr;
        QPushButton *btnLastSpeekTime = nullptr;
        QPushButton *btnRoomLimitSet = nullptr;
        QListWidget *listWidget = nullptr;
        QLabel *labWait = nullptr;
        // settings page
        QWidget *IdentityWid = nullptr;
        QRadioButton *rabBtnAll = nullptr;
        QRadioButton *rabBtnChecked = nullptr;
        QRadioButton *rabBtnNever = nullptr;
        QWidget *IdentityWid_I = nullptr;
        QLabel *labIdentityText = nullptr;
        QWidget *LimitWid = nullptr;
        QLabel *labLimitText = nullptr;
        QWidget *VisitLimitWid = nullptr;
        QRadioButton *rabBtnUnAllowEnter = nullptr;
        QRadioButton *rabBtnEnterAndNoSay = nullptr;
        QRadioButton *rabBtnEnterAndSay = nullptr;
        QCheckBox *rabBtnAlterOwnNickName = nullptr;
    };

    void InitAllVariable();
    void InitUI();
    void InitTopWidget(QWidget *top);
    void InitPageButtons(QWidget *tabs);
    QWidget *InitHomePage();
    QWidget *InitMemberPage();
    QWidget *InitSettedPage();
    void ConnectSignals();
    void ApplyDialogMode();
    void SetPageBtnState(int page);
    void ClearHomeLists();
    void StartWaitingAnimation();
    /** @brief A row widget of the page's type for @p item, connected to the action slots and set as the
     * item's widget. */
    CMyListWidgetItem *NewMemberRow(QListWidgetItem *item);
    void DropRow(CMyListWidgetItem *row);
    QHash<QString, QListWidgetItem *> &MemberItemIndex() const;
    CMyListWidgetItem *NewHomeRow(QListWidget *list, const CRoomUserBaseInfo &member);
    void FillHomeRow(CMyListWidgetItem *row, const CRoomUserBaseInfo &member);
    const QHash<QString, CRoomUserBaseInfo> &Members() const;
    int OwnRoleInRoom() const;

    const int m_mode;
    Form m_form;
    CSetRoomInfoBll *m_bll = nullptr;
    IPromptRunner *m_prompts = nullptr;
    QHash<QString, CMyListWidgetItem *> m_memberRows;
    /**
     * @brief The list items by member id, made from the list at the first lookup after a load: a load of
     * many members would otherwise spend a third of its time on an index that only a removal or a card
     * edit of a member out of view reads. Use MemberItemIndex().
     */
    mutable QHash<QString, QListWidgetItem *> m_memberItems;
    mutable bool m_memberItemsStale = false;
    QHash<QString, CMyListWidgetItem *> m_homeRows;
    QMovie *m_waitMovie = nullptr;
    CHeadPicLabel *m_roomPic = nullptr;
};
