#pragma once

#include "rooms/roomuser.h"

#include "WidgetKit/basedialog.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class FileTransfer;
class MainWindow;
class MyCalendar;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TextGif;
class UserBascInfo;

/**
 * @brief Where the friend kind of the history panel finds a sender's names,
 * asked while a page is shown (a friend deleted meanwhile is simply not found).
 */
class IHistoryFriends
{
public:
    virtual ~IHistoryFriends() = default;
    /** @brief The friend's record, or null; only used until the next call. */
    virtual UserBascInfo *FindHistoryFriend(const QString &accountId) const = 0;
};

/** @brief Where the room kind of the history panel takes the room's members from. */
class IHistoryRoomMembers
{
public:
    virtual ~IHistoryRoomMembers() = default;
    virtual QMap<QString, _st_RoomUser> GetRoomUserMap() const = 0;
};

/**
 * @brief The side panel of a chat window with two pages: the stored history
 * of one conversation, a day at a time and ten messages a page, newest page
 * first, read from the chat database; and the conversation's file-transfer
 * rows. One panel serves a friend (table "ChatHistory") or a room
 * ("RoomHistory"). The host window calls ToggleHistoryPage, then
 * LoadHistoryDates and SetHistoryTarget, then AdjustOwnerWidth.
 */
class ChatsHistory : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;
    static constexpr int kPanelWidth = 360;
    static constexpr int kOwnerWidening = 200;
    static constexpr int kRoomOwnerWidening = 163;
    static constexpr const char *kOwnColour = "#61b501";
    static constexpr const char *kPeerColour = "#0dafef";

    enum Kind
    {
        KindFriend = 0,
        KindRoom = 1
    };

    /** @brief Friend kind over the main window's friends (null: nothing is loaded). */
    explicit ChatsHistory(MainWindow *owner, QWidget *parent = nullptr);
    /** @brief Friend kind over any name source (null: nothing is loaded). */
    explicit ChatsHistory(IHistoryFriends *friends, QWidget *parent = nullptr);
    /** @brief Room kind; @p room null: nothing is loaded. */
    ChatsHistory(MainWindow *owner, IHistoryRoomMembers *room, QWidget *parent = nullptr);
    ~ChatsHistory() override;

    /** @brief Today's date; tests give a fixed clock. */
    void SetClock(std::function<QDate()> clock);

    int Kind() const { return m_kind; }

    void LoadHistoryDates(const QString &peerId, const QString &table);
    void SetHistoryTarget(const QString &table, const QString &peerId, const QString &title,
                          const QString &day);
    bool ToggleHistoryPage();
    bool ShowFileTransferPage();
    bool HideFileTransferPage();
    bool IsFileTransferPageShown() const { return m_fileShown; }
    bool IsAnyPageShown() const { return m_historyShown || m_fileShown; }
    FileTransfer *GetFileTransfer();
    void AdjustOwnerWidth(QWidget *owner, bool maximised);
    void AdjustRoomOwnerWidth(QWidget *owner, bool maximised);

    // State the host and the tests read.
    bool IsHistoryPageShown() const { return m_historyShown; }
    bool IsPanelVisible() const { return m_panelVisible; }
    bool IsOwnerWidened() const { return m_ownerWidened; }
    bool IsCalendarShown() const { return m_calendarShown; }
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    int RowOffset() const { return m_offset; }
    QString Day() const { return m_day; }
    QString Table() const { return m_table; }
    QString TargetId() const { return m_targetId; }
    QSet<QString> MarkedDays() const { return m_markedDays; }
    TextGif *Browser() const { return m_browser; }
    MyCalendar *Calendar() const { return m_calendar; }
    int StackIndex() const;

signals:
    void CloseHisDlg();
    void CloseTranDlg();

public slots:
    void initDialog(QWidget *owner, int width, int rightWidth);
    void setShowDivisionUI();
    void setShowFileTranUI();
    void setLineEditDate(const QDate &date);
    void setUpDataHistory();
    void setDownDataHistory();
    void onbtnSkipAssignHis();
    void on_pushButUp_clicked();
    void on_pushButDown_clicked();
    void on_btnHisSearch_clicked();
    void ApplyDateFindContent(const QString &day);
    void closeDlg();
    void findAndShowChatContent(const QString &day, const QString &peerId, const QString &offset);
    void OnCloseHisDlg();
    void OnCloseTranDlg();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChatsHistory(int kind, IHistoryFriends *friends, IHistoryRoomMembers *room, QWidget *parent);
    /**
     * @brief Widens @p owner by @p widening while the panel shows, narrows it once afterwards; with
     * @p keptForFilePage the width stays while the file page is still shown.
     */
    void ResizeOwner(QWidget *owner, bool maximised, int widening, bool keptForFilePage);
    void BuildForm();
    void ResetState();
    void ConnectSignals();
    QString OwnId() const;
    bool QueryHistory(const QString &columns, const QString &peerId, const QString &day, bool byDay);
    bool QueryPage(const QString &day, const QString &peerId, const QString &offset);
    void CountHistoryPages(const QString &peerId, bool byDay);
    void ReloadHistory(const QString &peerId);
    void ShowCurrentPage();
    void AppendHistoryEntry(const QString &sender, const QString &time, const QString &content);
    QString SenderName(const QString &sender) const;
    void HideCalendar();
    void ApplyHeaderStyles(bool historySelected);
    QDate Today() const;

    int m_kind = KindFriend;
    std::unique_ptr<IHistoryFriends> m_ownedFriends;
    IHistoryFriends *m_friends = nullptr;
    IHistoryRoomMembers *m_room = nullptr;
    QMap<QString, _st_RoomUser> m_members;
    QString m_table;
    QString m_targetId;
    QString m_title;
    QString m_day;
    QString m_ownId;
    QString m_ownNick;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_offset = 0;
    QSet<QString> m_markedDays;
    bool m_historyShown = false;
    bool m_fileShown = false;
    bool m_panelVisible = false;
    bool m_ownerWidened = false;
    bool m_calendarShown = false;
    QList<QStringList> m_rows;
    std::function<QDate()> m_clock;

    // Form
    QWidget *m_leftWid = nullptr;
    QWidget *m_hisWid = nullptr;
    QPushButton *m_btnHis = nullptr;
    QLabel *m_labHis = nullptr;
    QPushButton *m_btnHisClose = nullptr;
    QWidget *m_fileTranWid = nullptr;
    QPushButton *m_btnFileTran = nullptr;
    QLabel *m_labFileTran = nullptr;
    QPushButton *m_btnTranClose = nullptr;
    QStackedWidget *m_stack = nullptr;
    TextGif *m_browser = nullptr;
    QPushButton *m_btnHisSearch = nullptr;
    QLabel *m_labDate = nullptr;
    QPushButton *m_btnLeft = nullptr;
    QPushButton *m_btnUp = nullptr;
    QLineEdit *m_lePage = nullptr;
    QLabel *m_labTotal = nullptr;
    QPushButton *m_btnDown = nullptr;
    QPushButton *m_btnRight = nullptr;
    QVBoxLayout *m_fileLay = nullptr;
    QPointer<FileTransfer> m_fileTransfer;
    MyCalendar *m_calendar = nullptr;
};
