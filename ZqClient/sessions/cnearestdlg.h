#pragma once

#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStringList>

class MainWindow;
class QAction;
class QLabel;

/**
 * @brief The recent-sessions page of the main window's tabs: the last
 * conversations with friends and rooms, newest first, at most 30, each row
 * with the partner's picture, name, the time and an extract of the last
 * message. The rows are the main window's session list (read once from the
 * chat database). Double-clicking a row opens the conversation; the right
 * button shows the main window's session menu.
 */
class CNearestDlg : public QListWidget
{
    Q_OBJECT

public:
    /** @brief Item data of a row. */
    enum Role
    {
        RoleType = 257,   ///< int: 0 room, 1 friend
        RoleId = 258,     ///< text: account id or room id
        RoleZero = 259,   ///< int: 0
        RoleHeadPic = 260 ///< int: head-picture number
    };
    static constexpr int kMaxSessions = 30;

    CNearestDlg(MainWindow *mainWindow, QWidget *parent = nullptr);
    ~CNearestDlg() override;

    /** @brief Whether the partner still exists: a room of the user (type 0) or a friend (type 1). */
    bool IsExistTypeUserId(int type, QString id);
    /**
     * @brief A stored time as the row shows it, against the server's time
     * now: "hh:mm" today, "MM-dd" earlier this year, "yyyy-MM-dd" before;
     * empty (and logged) for a text too short to be a time.
     */
    QString TransitionTime(QString time);
    /** @brief One row from a session record of 8 texts; false (logged) when it is not shown. */
    bool AddListItem(QStringList row);
    /** @brief Rows for the own copy of the session list. */
    void AddDataToDlg();
    /** @brief Lays the "暂时没有会话" label over the empty list. */
    void PlaceNoSessionLabel();

    QLabel *NoSessionLabel() const { return m_noSession; }
    QAction *InfoAction() const { return m_actInfo; }
    QAction *SendAction() const { return m_actSend; }
    /** @brief The row widget's texts of row @p index: alias, time, content (for inspection). */
    QStringList RowTexts(int index) const;

public slots:
    /** @brief Rebuilds the rows from the main window's list (or, while it is empty, from the database). */
    void RefreshNearestSession();
    /** @brief The tab page's name for PlaceNoSessionLabel. */
    void ShowNoSessionTip() { PlaceNoSessionLabel(); }
    void RightItemMenu(QPoint pos);
    void SendIMMsg();
    void SeeSessionInfo();
    void ItemDBClick(QListWidgetItem *item);
    void ItemSignalClick(QListWidgetItem *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OpenSession(QListWidgetItem *item, bool fromDoubleClick);
    void ClearRows();

    QPointer<MainWindow> m_mainWindow;
    QList<QStringList> m_sessions;
    bool m_hasSessions = true;
    QLabel *m_noSession = nullptr;
    QAction *m_actSend = nullptr;
    QAction *m_actInfo = nullptr;
    QListWidgetItem *m_rightItem = nullptr;
};
