#pragma once

#include "core/_st_likemeninfo.h"
#include "core/_st_roominfo.h"
#include "searchreplies.h"

#include "WidgetKit/basedialog.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class AddFriendAndRoomDialog;
class ISearchMainWindow;
class QAction;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class SQLiteOper;
class SearchContentDialog;
class Ui_SearchDialog;

/** @brief Direction of the slide between the two page widgets of a result area. */
enum _Enum_Move_Direction
{
    MOVE_LEFT = 1,
    MOVE_RIGHT = 2
};

/** @brief The search window's periods (the system's values by default). */
struct SearchDialogTiming
{
    /** @brief Mailbox poll: one buffer a tick. */
    int pollMs = 100;
    /** @brief Pause between the recommendation request and the account lookup. */
    int lookupPauseMs = 2;
};

/**
 * @brief The search window "查找": people by keyword and conditions, rooms by
 * keyword, recommendations of both; created hidden by the main window it runs
 * account lookups for the add-friend wizard. It sends through the builders
 * of the login and IM link and takes the five replies from its mailbox
 * (window code 3, own account id), one buffer per tick.
 *
 * It announces its closing with CloseSearchDlg() as the last thing it does;
 * the main window then deletes it (deleteLater).
 */
class SearchDialog : public BaseDialog
{
    Q_OBJECT

public:
    using Timing = SearchDialogTiming;
    static constexpr unsigned kWindowCode = 3;
    static constexpr int kFriendsPerPage = 16;
    static constexpr int kRoomsPerPage = 6;
    static constexpr int kFirstResults = 45;
    /** @brief UTF-8 byte limits of the people and room keyword boxes. */
    static constexpr int kFriendKeywordBytes = 32;
    static constexpr int kRoomKeywordBytes = 128;
    /** @brief Hint texts shown while a box holds no real text. */
    static const char *const kFriendHint;
    static const char *const kRoomHint;
    /** @brief Length of a slide between two result pages. */
    static constexpr int kSlideMs = 200;

    SearchDialog(QString ownId, ISearchMainWindow *mainWindow, QWidget *parent = nullptr,
                 Timing timing = Timing());
    ~SearchDialog() override;

    // ---- Driven by the main window ----------------------------------------
    /** @brief Asks for recommended people, then recommended rooms (kind 0). */
    void SendRecommendRequest();
    /** @brief Looks @p account up for the add wizard with mode @p addType. */
    void QueryFriendToAdd(QString account, int addType);
    void QueryFriendToAdd(QString account, int addType, int autoAdd, QString text);
    /** @brief Searches rooms by @p keyword and shows the room tab. */
    void SearchRoomByKeyword(QString keyword);

    // ---- Result pages ---------------------------------------------------------
    /** @brief Builds the page of entries from..to-1 in the slot of the current page and slides it in. */
    void ShowResultFriend(int from, int to, _Enum_Move_Direction direction);
    void ShowResultRoom(int from, int to, _Enum_Move_Direction direction);
    /** @brief Empties one page slot: its layout's rows and stretches, then its cards. */
    void ClearResultFriend(QList<SearchContentDialog *> &cards, QVBoxLayout *layout);
    /** @brief The row of page dots (at most 8) for @p pageCount pages seen from @p page. */
    void InitShowPageCount(int pageCount, int page, QHBoxLayout *layout, QMap<int, QRadioButton *> &dots);
    void SetPageRadioChecked(int page, QMap<int, QRadioButton *> &dots);
    /** @brief Slides @p leavePage out of @p area and @p enterPage in; a running slide ends first. */
    void ResultMovieShow(QWidget *area, QWidget *enterPage, QWidget *leavePage,
                         _Enum_Move_Direction direction);
    /** @brief Takes every item out of @p layout and deletes it; widgets stay. */
    void ClearLayout(QBoxLayout *layout);

    // ---- State, for the result pages and for tests -------------------------
    Ui_SearchDialog *Form() const { return ui; }
    const QMap<int, _st_LikeMenInfo> &FindFriends() const { return m_mapFindFriend; }
    const QMap<int, _st_RoomInfo> &FindRooms() const { return m_mapFindRoom; }
    const QMap<int, _st_LikeMenInfo> &RecommendFriends() const { return m_mapRecommendFriend; }
    const QMap<int, _st_RoomInfo> &RecommendRooms() const { return m_mapRecommendRoom; }
    const QMap<QString, AddFriendAndRoomDialog *> &AddDialogs() const { return m_mapAddDialogs; }
    int FriendPage() const { return m_iFriendPage; }
    int FriendPageCount() const { return m_iFriendPageCount; }
    int FriendCount() const { return m_iFriendCount; }
    int RoomPage() const { return m_iRoomPage; }
    int RoomPageCount() const { return m_iRoomPageCount; }
    int RoomCount() const { return m_iRoomCount; }
    bool IsFriendRecommend() const { return m_bFriendRecommend; }
    bool IsLookupPending() const { return m_bLookupPending; }
    int PendingLookups() const { return m_iPendingLookups; }
    /** @brief The last look-up asked for: the person, the add mode, the group and its name. */
    QString LookupId() const { return m_strLookupId; }
    int LookupType() const { return m_enumAddFriendType; }
    int LookupGroup() const { return m_iAutoAdd; }
    QString LookupText() const { return m_strLookupText; }
    /** @brief The calls of the result-page operations, e.g. "ShowResultFriend(0,16,1)", in order. */
    QStringList PageCalls() const { return m_pageCalls; }
    /** @brief The cards of page slot 0 (even pages) or 1 (odd pages). */
    const QList<SearchContentDialog *> &FriendCards(int slot) const { return m_listFriendCards[slot & 1]; }
    const QList<SearchContentDialog *> &RoomCards(int slot) const { return m_listRoomCards[slot & 1]; }
    QVBoxLayout *FriendPageLayout(int slot) const { return m_pFriendPageLayout[slot & 1]; }
    QVBoxLayout *RoomPageLayout(int slot) const { return m_pRoomPageLayout[slot & 1]; }
    const QMap<int, QRadioButton *> &FriendPageDots() const { return m_mapFriendPageBtns; }
    const QMap<int, QRadioButton *> &RoomPageDots() const { return m_mapRoomPageBtns; }
    QPropertyAnimation *EnterAnimation() const { return m_pEnterAnimation; }
    QPropertyAnimation *LeaveAnimation() const { return m_pLeaveAnimation; }
    /** @brief The right-click menu's actions: copy, paste, cut, select all. */
    QList<QAction *> MenuActions() const;
    bool IsFriendHint() const { return m_bFriendHint; }
    bool IsRoomHint() const { return m_bRoomHint; }
    QPushButton *ClearFriendButton() const { return m_pBtnClearFriend; }
    QPushButton *ClearRoomButton() const { return m_pBtnClearRoom; }
    QPushButton *FriendGoBackButton() const { return m_pBtnFriendGoBack; }
    QPushButton *RoomGoBackButton() const { return m_pBtnRoomGoBack; }
    /** @brief Buffers taken from the mailbox and not handled yet. */
    int Backlog() const { return m_recvQueue.size(); }
    /** @brief The mailbox poll. */
    const QTimer &PollTimer() const { return m_timer; }

signals:
    void CloseSearchDlg();

public slots:
    void OnBtnCloseSearchDialog();
    void OnBtnSearchFriend();
    void OnBtnSearchRoom();
    void ShowFriendTabWigetCurrent();
    void ShowRoomTabWigetCurrent();
    void OnTextChangedFriendKeyword(QString text);
    void OnTextChangedRoomContent(QString text);
    void QueryKeyInsertRightMenu(QPoint point);
    void FriendGoBack();
    void RoomGoBack();
    void CloseEnterAanimation();
    void CloseLeaveAanimation();
    void SetFindResultFriendUp();
    void SetFindResultFriendDown();
    void SetFindResultRoomUp();
    void SetFindResultRoomDown();
    void RecvMessageHandle();
    void HandleResultofValueFindFriend(const QByteArray &body);
    void HandleResultofFindRoom(const QByteArray &body);
    bool HandleResultofFindFriend(const QByteArray &body);
    void HandleResultRecommendFriend(const QByteArray &body);
    void HandleResultRecommendRoom(const QByteArray &body);
    /** @brief The wizard of @p account closed: it goes, and a hidden window with nothing pending closes. */
    void CloseAddFriendAndRoomDialog(QString account);
    void SeachHotFriendLabel();
    void SeachHotRoomLabel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    /** @brief A close from outside (the window manager, Alt+F4) ends the window as its close button does. */
    void closeEvent(QCloseEvent *event) override;

private:
    void InitMemberVariable();
    void InitConditionData();
    void InitDBData(QComboBox *box, QString sql);
    void InitHotLabel(QStringList texts, QHBoxLayout *layout, QMap<QPushButton *, QString> &map);
    void InitFriendHotSlots(QMap<QPushButton *, QString> map);
    void InitRoomHotSlots(QMap<QPushButton *, QString> map);
    void InitRoomHotLabel();
    bool SetFriendInfo(const SearchReplies::Lookup &reply);

    // Set-up steps of the constructor.
    void InitTabWidget();
    void InitFriendTabBar();
    void InitRoomTabBar();
    void InitFriendContent();
    void InitRoomContent();
    void InitGoBackBar(QWidget *bar, QLabel *searchLabel, QPushButton *goBack);
    void InitNotFindFriendContent(QWidget *page);
    void InitNotFindRoomContent(QWidget *page);
    void InitNotFindContent(QWidget *page, const QString &text, bool fitText);
    QPushButton *MakeTabHeader(int tab, const QString &title, QLabel *&bottom);
    void InitSearchEdit();
    void InitConnect();

    /** @brief Closes the window and announces it; nothing may touch the window afterwards. */
    void CloseAndAnnounce();
    /** @brief Grey hint text and style into a box (people or room). */
    void ShowHint(bool people);
    /** @brief A box's real text, dark, into the other box of the tab switched to. */
    void CarryText(QLineEdit *from, bool fromHint, QLineEdit *to, bool people);
    /** @brief Finishes a running slide at once: entering page in place, leaving page hidden. */
    void FinishSlide();
    /** @brief Stores a room after the fix-up: ordinary rooms (kind 0) show the picture of their type. */
    static _st_RoomInfo FixedRoom(_st_RoomInfo room);

    Ui_SearchDialog *ui = nullptr;
    Timing m_timing;

    ISearchMainWindow *m_pMainWindow = nullptr;
    QString m_strOwnId;
    QTimer m_timer;
    QList<QByteArray> m_recvQueue;
    bool m_bHandling = false;
    bool m_bClosing = false;

    QMap<int, _st_LikeMenInfo> m_mapFindFriend;
    QMap<int, _st_RoomInfo> m_mapFindRoom;
    QMap<int, _st_LikeMenInfo> m_mapRecommendFriend;
    QMap<int, _st_RoomInfo> m_mapRecommendRoom;
    QList<SearchContentDialog *> m_listFriendCards[2];
    QList<SearchContentDialog *> m_listRoomCards[2];
    QVBoxLayout *m_pFriendPageLayout[2] = {nullptr, nullptr};
    QVBoxLayout *m_pRoomPageLayout[2] = {nullptr, nullptr};
    int m_iFriendPage = 0;
    int m_iRoomPage = 0;
    int m_iFriendPageCount = 0;
    int m_iRoomPageCount = 0;
    int m_iFriendCount = 0;
    int m_iRoomCount = 0;
    std::unique_ptr<SQLiteOper> m_pAreaDb;
    bool m_bLoadingMore = false;
    bool m_bFriendRecommend = true;
    QString m_strLastKeyword;
    int m_iLastSex = 0;
    int m_iLastAge = 0;
    int m_iLastArea = 0;
    QString m_strLastRoomKeyword;
    QString m_strLookupId;
    QMap<QString, AddFriendAndRoomDialog *> m_mapAddDialogs;
    bool m_bLookupPending = false;
    bool m_bRoomHint = true;
    bool m_bFriendHint = true;
    int m_enumAddFriendType = 0;
    int m_iAutoAdd = 0;
    QString m_strLookupText;
    QPushButton *m_pBtnClearFriend = nullptr;
    QPushButton *m_pBtnClearRoom = nullptr;
    int m_iPendingLookups = 0;
    QMap<int, QRadioButton *> m_mapFriendPageBtns;
    QMap<int, QRadioButton *> m_mapRoomPageBtns;
    QMap<QPushButton *, QString> m_mapFriendHotLabels;
    QMap<QPushButton *, QString> m_mapRoomHotLabels;

    // Widgets of the form built in code.
    QLabel *m_pLabFriendBottom = nullptr;
    QLabel *m_pLabRoomBottom = nullptr;
    QPushButton *m_pBtnFriendGoBack = nullptr;
    QPushButton *m_pBtnRoomGoBack = nullptr;
    QLabel *m_pLabFriendSearch = nullptr;
    QLabel *m_pLabRoomSearch = nullptr;
    QImage m_imageTop;

    QPropertyAnimation *m_pEnterAnimation = nullptr;
    QPropertyAnimation *m_pLeaveAnimation = nullptr;
    QWidget *m_pEnterWidget = nullptr;
    QWidget *m_pLeaveWidget = nullptr;
    QAction *m_pActionCopy = nullptr;
    QAction *m_pActionPaste = nullptr;
    QAction *m_pActionCut = nullptr;
    QAction *m_pActionSelectAll = nullptr;

    QStringList m_pageCalls;
};
