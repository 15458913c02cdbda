#pragma once

#include "ilotterypagehost.h"
#include "lotterywinprompt.h"

#include "core/lotteryrecords.h"
#include "mainwindow/qtreewidgetown.h"

#include "WidgetKit/ilotteryticketowner.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class IMChatSch;
class LotteryTicketLeaveOut;
class QAction;

/** @brief Timing of the lottery tree; the defaults are the program's values. */
struct LotteryTreeTiming
{
    int pollMs = 100;
    LotteryWinPromptTiming prompt;
};

/**
 * @brief The tree of followed lottery kinds on the main window's lottery
 * page: one ticket-group row and under it one row per followed kind with its
 * latest issue and draw. It keeps the group, the followed kinds and the list
 * of all kinds in step with the lottery server (its mailbox, window code 13,
 * one message per tick while messages wait) and with the cache "DBLottery.db"; three versions in
 * "LoginUser.ini" decide which lists it asks for after connecting. Pushed
 * draws update the rows, ring and pop up a win prompt; double-click and
 * hover open the omitted-numbers panels.
 *
 * The tree owns its prompts and panels; each one that reports its own
 * closing leaves its map at once and is deleted once control is back in the
 * event loop (or by the tree's destructor, whichever comes first).
 */
class LotteryTicketTree : public QTreeWidgetOwn, public ILotteryTicketOwner
{
    Q_OBJECT

public:
    static constexpr unsigned kWindowCode = 13;
    static constexpr int kMaxGroupId = 65535;
    static constexpr int kWrappedRowHeight = 68;
    static constexpr int kWrappedLotteryId = 113;
    static constexpr int kPokerLotteryId = 115;

    LotteryTicketTree(MainWindow *mainWindow, QWidget *parent = nullptr,
                      LotteryTreeTiming timing = LotteryTreeTiming());
    ~LotteryTicketTree() override;

    /** @brief The lottery page that shows the tree or the recommendations (not owned; may be null). */
    void SetPageHost(ILotteryPageHost *host) { m_host = host; }
    void SetWorkArea(LotteryWorkArea workArea) { m_workArea = std::move(workArea); }
    void SetUrlOpener(LotteryWinPrompt::UrlOpener opener) { m_urlOpener = std::move(opener); }

    void InitLotteryTree(const QString &accountId);
    bool ReadInfoFromSQlite();

    QMap<int, LotteryGroupItem> GetGroupNameMap() const { return m_groups; }
    QMap<int, LotteryMapEntry> GetLotteryMap() const { return m_followed; }
    QMap<int, LotteryClassRecord> GetLotteryClassMap() const { return m_kinds; }
    int GetCurGroupId() const { return m_curGroupId; }

    QTreeWidgetItem *CreateGroupRow(const QString &name, const QString &countText, const QString &iconPath,
                                    int groupId);
    void SetGroupRowText(QTreeWidgetItem *groupRow, const QString &name, const QString &countText);
    void InsertLotteryItem(const LotteryItemRecord &record);
    void RemoveLotteryRow(int groupId, int lotteryId);
    void ClearLotteryRows();
    void setLotteryTicket(int &lotteryId, QStringList &normal, QStringList &special, QString &issue);
    /** @brief Adds @p delta to the version @p which (eLOTTERYVER) and writes it. */
    void AddLotteryVer(int which, int delta);

    // Messages of the mailbox, one per poll tick; each takes the body behind the 28-byte head.
    void HandleMessage(const QByteArray &message);
    void HandleConnectResp(const QByteArray &body);
    void HandleGetTicketGroupResp(const QByteArray &body);
    void HandleGetAtientionResp(const QByteArray &body);
    void HandleTicketManagerResp(const QByteArray &body);
    void HandleGetAllTicket(const QByteArray &body);
    void HandleLotteryClassVer(const QByteArray &body);
    void HandleLatestDrawResp(const QByteArray &body);
    void HandleDrawPush(const QByteArray &body);
    void HandleGetOmitNumsResp(const QByteArray &body);
    void HandleGroupOperResp(const QByteArray &body);
    void HandleDelTicketResp(const QByteArray &body);
    void HandleMoveTicketResp(const QByteArray &body);
    void HandlePlayExplainResp(const QByteArray &body);

    bool IsDrawChanged(int lotteryId, const QString &issue, const QString &red) const;
    void AlertDrawResult(const LotteryDrawRecord &record);

    void OpenLeaveOut(int lotteryId);
    void CloseLeaveOutPanel(int lotteryId);
    void CloseHoverLeaveOut(int lotteryId);
    void PlaceHoverLeaveOut(LotteryTicketLeaveOut *panel, int lotteryId);

    /** @brief Takes the group answer's group as a new row (operation 0). */
    void AddNewGroup(int groupId, const QString &name);
    /** @brief Follows, in the current group, each chosen kind not followed yet (request 167). */
    void AddManagedLotteries(const QMap<int, LotteryItemRecord> &chosen);
    /** @brief Sets the remind flag and the reminder action's check mark from the kind's switches. */
    void UpdateRemindIcon(int lotteryId);
    /** @brief The ten actions in their order (create group .. reminder); null past the end. */
    QAction *Action(int index) const;
    bool RemindFlag() const { return m_remindFlag; }
    /** @brief Operations sent and not answered yet, by group or lottery id. */
    int PendingOperationCount() const
    {
        return m_pendingRenames.size() + m_pendingGroupDeletes.size() + m_pendingRemovals.size() +
               m_pendingMoves.size();
    }
    QTreeWidgetItem *GroupRow(int groupId) const { return m_groups.value(groupId).Row; }

    // ILotteryTicketOwner: the row widget's calls.
    void RequestHoverLeaveOut(int lotteryId) override;
    void DeleteLotteryNow(int lotteryId) override;

    // What the tree shows and holds, for the page and for tests.
    QTreeWidgetItem *LotteryRow(int lotteryId) const { return m_rows.value(lotteryId); }
    int LotteryRowCount() const { return m_rows.size(); }
    LotteryTicketLeaveOut *HoverPanel() const { return m_hoverPanel; }
    LotteryTicketLeaveOut *WindowPanel(int lotteryId) const { return m_panels.value(lotteryId); }
    int WindowPanelCount() const { return m_panels.size(); }
    LotteryWinPrompt *WinPrompt(int lotteryId) const { return m_prompts.value(lotteryId); }
    int PendingHoverId() const { return m_pendingHoverId; }
    int PendingMessageCount() const { return m_pendingMsgs.size(); }
    /** @brief Runs while messages wait; an arriving message starts it. */
    const QTimer &PollTimer() const { return m_pollTimer; }

signals:
    void managerUI();

public slots:
    void mamageLottery() override;
    void CloseLeaveOut(int lotteryId);
    void CloseMoveLeaveOut(int lotteryId);
    void rightMenu(QPoint point);
    void createCroup();
    void moveTicketLottery(QAction *action);
    void updateGroupName();
    void deleteGroup();
    void Dolottery();
    void historyNum();
    void trendPic();
    void voide();
    void deletLottery();
    void SetLotteryRemind();
    void startManagerUI();
    void HandleRecvMsg();
    void onDoubleClicked(QTreeWidgetItem *item, int column);
    void HandleCloseLotteryWinPrompt(int lotteryId);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void CreateActions();
    void WatchMailbox();
    void ShowTree(bool show);
    void WriteVersion(int which, int value);
    QString AccountId() const;
    void CloseOpenHoverPanel();
    void RefreshGroupRow(QTreeWidgetItem *groupRow);
    void LoadGroupRows();
    void LoadLotteryRows();
    void LoadClassRows(const QList<QStringList> &rows);
    void ReplaceGroup(const LotteryReplies::GroupReply &reply);
    void StorePendingGroup(const LotteryReplies::GroupReply &reply);
    void RemoveGroupRows(const QList<int> &ids);
    void AddGroupRows(const QList<int> &ids);
    void ReinsertFollowedRows();
    void LoadAttentionList(const QVector<LotteryItemRecord> &items);
    void UpdateDrawResult(const LotteryDrawRecord &record);
    void StoreDraw(LotteryItemRecord &entry, const LotteryDrawRecord &record);
    void ShowLatestDraw(const LotteryDrawRecord &record);
    QString PromptLink(const LotteryItemRecord &entry) const;
    void ReleaseLater(QWidget *window);
    LotteryTicketLeaveOut *NewWindowPanel(int lotteryId);
    int CurrentLotteryId() const;
    void RestoreGroupOperation(int operation, int groupId);
    void RemoveFollowedNow(int groupId, int lotteryId);
    /** @brief Follows @p entry again under @p wantedGroupId (or a group still there) and shows its row. */
    void PutBackRow(int wantedGroupId, const LotteryMapEntry &entry);

    struct PendingRemoval
    {
        int groupId = 0;
        LotteryMapEntry entry;
    };

    MainWindow *m_mainWindow = nullptr;
    ILotteryPageHost *m_host = nullptr;
    QTreeWidgetItem *m_curItem = nullptr;
    QList<QAction *> m_actions;
    QString m_accountId;
    QMap<int, LotteryGroupItem> m_groups;
    QMap<int, LotteryGroupItem> m_pendingGroups;
    QMap<int, LotteryMapEntry> m_followed;
    QMap<int, QTreeWidgetItem *> m_rows;
    QMap<int, LotteryClassRecord> m_kinds;
    int m_serverGroupVer = 0;
    int m_serverListVer = 0;
    int m_serverClassVer = 0;
    QTimer m_pollTimer;
    IMChatSch *m_watchedScheduler = nullptr; // wakes the timer when a message arrives
    QList<QByteArray> m_pendingMsgs;
    int m_hoverFlag = 0;
    QMap<int, LotteryTicketLeaveOut *> m_panels;
    LotteryTicketLeaveOut *m_hoverPanel = nullptr;
    int m_pendingHoverId = 0;
    int m_curGroupId = 1;
    QMap<int, LotteryWinPrompt *> m_prompts;
    bool m_remindFlag = false;
    int m_treeType = 0;
    // While an answer inserts its rows, the group row is refreshed once at the end.
    bool m_batchInsert = false;
    LotteryTreeTiming m_timing;
    LotteryWorkArea m_workArea = LotteryDefaultWorkArea;
    LotteryWinPrompt::UrlOpener m_urlOpener;
    // Operations waiting for their answer, to be put back when refused:
    // old names and deleted groups by group id, removed kinds and the group a
    // moved kind came from by lottery id.
    QMap<int, QString> m_pendingRenames;
    QMap<int, LotteryGroupItem> m_pendingGroupDeletes;
    QMap<int, PendingRemoval> m_pendingRemovals;
    QMap<int, int> m_pendingMoves;
    // Prompts and panels that closed themselves and wait for their deletion.
    QList<QPointer<QWidget>> m_closing;
};
