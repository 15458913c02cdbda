#pragma once

#include "cbasewidget.h"

#include "core/croomuserbaseinfo.h"
#include "core/iroommanagerteamview.h"

#include <QHash>
#include <QPointer>

class CModuleRouter;
class CMyListWidgetItem;
class CRoomManagerTeamBll;
class IPromptRunner;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QMovie;
class QPushButton;
class QVBoxLayout;
class ViewportRowWidgets;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room's manager team (right column, under the room card): one
 * row per host, manager, planner and promoter with picture, name, id and
 * role, online members first, the counter "(online/total)" and the button to
 * the room information dialog. Each row keeps what it shows on its item;
 * only the rows in or near view hold a row widget (CMyListWidgetItem, layout
 * 1), made from the item. The team comes from the Brimle server
 * (answer 4148, CRoomManagerTeamBll); the room window passes on role, state,
 * card, removal, speak and shield changes.
 *
 * The room information dialog runs through the prompt runner.
 */
class CRoomManagerTeamWidget : public CBaseWidget, public IRoomManagerTeamView
{
    Q_OBJECT
public:
    static constexpr int kFormWidth = 339;
    static constexpr int kFormHeight = 235;
    static constexpr int kHeight = 133;
    static constexpr int kRowHeight = 24;
    static constexpr int kNameWidth = 75;

    /**
     * @param mainWindow the room window (member data, roles, dialogs; may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle handle
     */
    CRoomManagerTeamWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                           ZqBrimle::MainWindow *mainWindow = nullptr,
                           const QList<CModuleRouter *> &routers = QList<CModuleRouter *>(),
                           int queueTickMs = 100);
    ~CRoomManagerTeamWidget() override;

    /** @brief The sort key of a row: a letter for the online state, then one for the role. */
    static QString SortKey(int state, int role);

    void RefreshTeamList() override;
    void StopWaitingAnimation() override;
    void RefreshTeamRowsState() override;
    void LoadTeamListToUI();
    void StartWaitingAnimation();
    void UpdateByRole();
    void SetTeamCount(int online);
    void SynchronizeTeamData(const QHash<QString, CRoomUserBaseInfo> &users);
    void RemoveTeamUser(const QString &id);
    void ChangeUserRole(const QString &id, int role);
    void UpdateTeamUserCard(const QString &id, const QString &card);
    void UpdateTeamUserState(const QString &id, int state);
    /** @brief @p state 0 silences, any other value lifts; an empty @p id picks rows by @p roleKind (0: all
     * but the host). */
    void SetTeamSpeakState(int state, int roleKind, const QString &id);
    void SetTeamUserShield(bool shield, const QString &id);
    void ClearTeamRows();

    CRoomManagerTeamBll *GetBll() const { return m_bll; }
    /** @brief The row widget of @p id, made now if its row has none in view; null for an unknown id. */
    CMyListWidgetItem *Row(const QString &id) const;
    /** @brief Number of row widgets the list holds. */
    int RowWidgetCount() const;
    /** @brief User ids of the rows from top to bottom. */
    QStringList RowIds() const;
    QString CounterText() const;
    QListWidget *List() const { return m_listWidget; }
    QPushButton *ManageButton() const { return m_btnRoomManager; }
    bool IsWaiting() const;

public slots:
    void ShowBrimleManagerDlg();

protected:
    bool RoomUserRecord(const QString &id, CRoomUserBaseInfo *record) const override;
    void SetOwnRole(int role) override;
    void UpdateMemberRole(const QString &id, const CRoomUserBaseInfo &record) override;

private:
    void SetupForm();
    QWidget *MakeRowWidget(const QModelIndex &index);
    void ShowRow(CMyListWidgetItem *row, QListWidgetItem *item);
    /** @brief Shows @p item's content on its row widget, if the row holds one. */
    void ShowRowIfMade(QListWidgetItem *item);
    void SetRowState(QListWidgetItem *item, const CRoomUserBaseInfo &record, int state);
    void SetRowBanned(QListWidgetItem *item, bool banned);
    void ShowCounter();

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    CRoomManagerTeamBll *m_bll = nullptr;
    QHash<QString, QListWidgetItem *> m_rows;
    ViewportRowWidgets *m_rowWidgets = nullptr;
    QMovie *m_movie = nullptr;

    QVBoxLayout *m_verticalLayout = nullptr;
    QWidget *m_topWid = nullptr;
    QHBoxLayout *m_hTopLay = nullptr;
    QLabel *m_labName = nullptr;
    QLabel *m_labNum = nullptr;
    QPushButton *m_btnRoomManager = nullptr;
    QListWidget *m_listWidget = nullptr;
    QLabel *m_labWait = nullptr;
};
