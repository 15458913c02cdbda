#pragma once

#include "core/_st_likemeninfo.h"
#include "core/_st_roominfo.h"

#include <QDialog>
#include <QMap>
#include <QString>

class ISearchMainWindow;
class QLabel;

/**
 * @brief The add-friend and add-room wizard, as far as the search window
 * drives it: the person form (mode, person, main window, auto flag, text)
 * and the room form. Its pages and the add request belong to the wizard's
 * own work; until then it shows the person or room it was made for and
 * keeps what it was given, and OnBtnNext only logs and counts.
 */
class AddFriendAndRoomDialog : public QDialog
{
    Q_OBJECT

public:
    AddFriendAndRoomDialog(int mode, const _st_LikeMenInfo &person, ISearchMainWindow *mainWindow,
                           int autoAdd, const QString &text, QWidget *parent = nullptr);
    AddFriendAndRoomDialog(const _st_RoomInfo &room, ISearchMainWindow *mainWindow,
                           QWidget *parent = nullptr);

    /** @brief 0 "彩票", 1 "同事朋友", 2 "游戏", 3 "兴趣爱好"; another value logs "房间类型错误！" and gives
     * "". */
    static QString GetRoomType(int roomType);

    /** @brief Recommended people for the wizard's page; ignored when empty or already given. */
    void SetRecommendFriendMap(QMap<int, _st_LikeMenInfo> people);
    void SetRecommendRoomMap(QMap<int, _st_RoomInfo> rooms);

    bool IsPersonForm() const { return m_personForm; }
    int Mode() const { return m_mode; }
    int AutoAdd() const { return m_autoAdd; }
    QString Text() const { return m_text; }
    const _st_LikeMenInfo &Person() const { return m_person; }
    const _st_RoomInfo &Room() const { return m_room; }
    ISearchMainWindow *MainWindowOf() const { return m_mainWindow; }
    QMap<int, _st_LikeMenInfo> RecommendFriends() const { return m_recommendFriends; }
    QMap<int, _st_RoomInfo> RecommendRooms() const { return m_recommendRooms; }
    int NextCount() const { return m_nextCount; }

public slots:
    /** @brief Sends the add request for the person and turns the page (here: logged and counted). */
    void OnBtnNext();

signals:
    /** @brief The wizard closes; the account id of its person as text (ids pass 2^31 − 1). */
    void CloseFriendAndRoomDialog(QString account);

protected:
    void done(int result) override;

private:
    void BuildForm(const QString &title, const QString &line);

    bool m_personForm = true;
    int m_mode = 0;
    int m_autoAdd = 0;
    QString m_text;
    _st_LikeMenInfo m_person;
    _st_RoomInfo m_room;
    ISearchMainWindow *m_mainWindow = nullptr;
    QMap<int, _st_LikeMenInfo> m_recommendFriends;
    QMap<int, _st_RoomInfo> m_recommendRooms;
    int m_nextCount = 0;
    bool m_closeSent = false;
};
