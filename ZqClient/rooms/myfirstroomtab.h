#pragma once

#include "core/_st_roominfo.h"

#include <QLabel>
#include <QMap>
#include <QMovie>
#include <QString>
#include <QWidget>

#include <memory>

class AddFriendAndRoomDialog;
class MainWindow;
class QListWidget;
class QPushButton;

/**
 * @brief The member-manager window as the first-room tab drives it: set up
 * for one recommended room with the role of a plain member, then run modally.
 * The default one is the rooms area's RoomMemManage, a child of the tab
 * (MyFirstRoomTab::CreateMemberManager); tests put their own in.
 */
class IFirstRoomMemberManager
{
public:
    /** @brief What InitRoomHomePage gets: the room's head data and the viewer's role. */
    struct HomePage
    {
        int roomId = 0;
        int roomNumber = 0;
        int brimlePicture = 0;
        int role = 2;
        int picture = 0;
        QString name;
        int level = 0;
    };

    virtual ~IFirstRoomMemberManager() = default;
    virtual void InitRoomHomePage(const HomePage &page, MainWindow *mainWindow) = 0;
    virtual void SetMemberCount(int count, int limit) = 0;
    virtual void SetRoomIntroduce(const QString &text) = 0;
    virtual void SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms) = 0;
    virtual void SetUserRole(int role, int flag) = 0;
    /** @brief Runs the window modally; returns when it closed. */
    virtual int Exec() = 0;
};

/**
 * @brief What the room page shows while the user belongs to no room: a
 * prompt, buttons to find or create a room and the list of rooms the server
 * recommends, each with a button to apply.
 *
 * The apply dialog and the member manager run nested event loops started
 * from a row of the list. A new recommendation map arriving meanwhile is
 * kept and applied once they have closed, so the row that started them is
 * not deleted under them.
 */
class MyFirstRoomTab : public QWidget
{
    Q_OBJECT

public:
    /** @brief Height of one row of the recommendation list. */
    static constexpr int kRowHeight = 34;
    /** @brief Item data role of a row's room id. */
    static constexpr int kRoomIdRole = Qt::UserRole + 1;

    explicit MyFirstRoomTab(MainWindow *mainWindow, QWidget *parent = nullptr);
    ~MyFirstRoomTab() override;

    /** @brief Replaces the rows by @p rooms, in ascending room id. */
    void SetRecommendRooms(QMap<int, _st_RoomInfo> rooms);
    /** @brief A copy of the kept record of @p roomId; a zeroed record (room id 0) when not kept. */
    _st_RoomInfo GetRoomInfo(int roomId) const;

    /** @brief Head picture a row shows: the Brimle picture for a levelled room, else the ordinary one. */
    static int RowPicture(const _st_RoomInfo &room);
    /** @brief The name of a record: UTF-8 up to its first zero byte. */
    static QString RoomName(const _st_RoomInfo &room);

    QListWidget *RoomList() const;
    QMap<int, _st_RoomInfo> RecommendRooms() const { return m_recommendRooms; }

public slots:
    void ApplayIntoRoom(int roomId);
    void SeeTheRoomInfo(int roomId);
    void OnBtnFind();
    void OnBtnCreateRoom();
    void OnEnterTarnel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    /** @brief Runs the apply dialog (made and deleted by the caller) modally. */
    virtual void ExecApplyDialog(AddFriendAndRoomDialog *dialog);
    /** @brief A member-manager window for one run: RoomMemManage as a child of the tab. */
    virtual std::unique_ptr<IFirstRoomMemberManager> CreateMemberManager();
    /** @brief Runs CreatRoomDlg (main window, no parent) modally, then deletes it. */
    virtual void ExecCreateRoomWizard();

private:
    struct Form;

    void BuildForm();
    void RebuildRows();
    /** @brief A map that arrived during a nested dialog goes in once the last one closed. */
    void ApplyDeferredRooms();

    std::unique_ptr<Form> m_form;
    QMap<int, _st_RoomInfo> m_recommendRooms;
    AddFriendAndRoomDialog *m_applyDialog = nullptr;
    MainWindow *m_mainWindow = nullptr;
    QLabel m_loadingLabel;
    QMovie m_loadingMovie;
    IFirstRoomMemberManager *m_memberManager = nullptr;

    bool m_hasDeferredRooms = false;
    QMap<int, _st_RoomInfo> m_deferredRooms;
};
