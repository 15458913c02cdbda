#pragma once

#include "core/_st_likemeninfo.h"
#include "core/_st_roominfo.h"
#include "core/_stroominfoofuser_resp_.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class AddFriendAndRoomDialog;
class Friend;
class ISearchMainWindow;
class QHBoxLayout;
class QLabel;
class QPushButton;
class RoomMemManage;

/**
 * @brief One person or one room as a card of the search pages and the add
 * wizard. Its add button runs the add wizard modally after the local checks
 * (already a friend, oneself, a full list, already a member, a closed room);
 * its head picture opens the person's profile or the room's member manager.
 *
 * Card types: 0 person found, 1 person with age, 2 recommended person,
 * 3 room found, 4 recommended room. Texts from the server are shown as
 * plain text. The card is a plain child widget with a translucent
 * background and paints its own frame.
 */
class SearchContentDialog : public QWidget
{
    Q_OBJECT

public:
    /** @brief The person card (types 0 to 2). */
    SearchContentDialog(QMap<int, _st_LikeMenInfo> recommendFriends, _st_LikeMenInfo person,
                        ISearchMainWindow *mainWindow, int type, QWidget *parent = nullptr);
    /** @brief The room card (types 3 and 4). */
    SearchContentDialog(QMap<int, _st_RoomInfo> recommendRooms, _st_RoomInfo room,
                        ISearchMainWindow *mainWindow, int type, QWidget *parent = nullptr);
    ~SearchContentDialog() override;

    /**
     * @brief The short area text of @p areaId ("陕西  西安"); @p fullName gets the long one
     * ("陕西省  西安市"). Names are read once per id from the program folder's "data.db".
     */
    QString GetAddressNameById(int areaId, QString &fullName);

    int Type() const { return m_iType; }
    const _st_LikeMenInfo &Person() const { return m_stPerson; }
    const _st_RoomInfo &Room() const { return m_stRoom; }
    /** @brief What ShowHeadPic was given: the picture number and its kind (-1 before). */
    int HeadPicNumber() const { return m_iHeadPicNumber; }
    int HeadPicKind() const { return m_iHeadPicKind; }
    /** @brief The add wizard while it runs, else null. */
    AddFriendAndRoomDialog *AddWizard() const { return m_pAddDialog; }
    /** @brief The member manager opened from this card, or null. */
    RoomMemManage *MemberManager() const { return m_pRoomMemManage; }
    /** @brief Area rows asked of the database on this thread (a read per id and file). */
    static int AreaQueries();

public slots:
    void OnBtnClick();
    void ShowFriendInfo();
    void LookUserInfo();
    void LookRoomInfo();
    void OnCloseRoomUserManage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void InitMemberVariable();
    void InitUi();
    void LoadStyleSheet(QString path);
    void ShowHeadPic(QPushButton *button, int state, int width, int height, int picture, int kind);
    void InitSearchFriendUi();
    void InitSearchNickNameUi();
    void InitRecommendFriendUi();
    void InitSearchRoomUi();
    void InitRecommendRoomUi();
    void AddFriend();
    void AddRoom();

    QPushButton *MakeHeadButton(int size);
    QPushButton *MakeButton(const char *name, int width, int height);
    QLabel *MakeLabel(const char *name, const QString &text = QString());
    QString Elide(const QString &text, QWidget *label, int width);
    /** @brief The sex icon and the area label of the person layouts; the short area text. */
    QString AddSexAndArea(QHBoxLayout *row);
    int RoomPictureKind() const;

    int m_iType = -1;
    _st_RoomInfo m_stRoom;
    QMap<int, _STROOMINFOOFUSER_RESP_> m_mapOwnRooms;
    _st_LikeMenInfo m_stPerson;
    QMap<QString, Friend *> m_mapFriends;
    ISearchMainWindow *m_pMainWindow = nullptr;
    AddFriendAndRoomDialog *m_pAddDialog = nullptr;
    QMap<int, _st_RoomInfo> m_mapRecommendRoom;
    QMap<int, _st_LikeMenInfo> m_mapRecommendFriend;
    QPushButton *m_pBtnAddRecFriend = nullptr;
    RoomMemManage *m_pRoomMemManage = nullptr;
    int m_iHeadPicNumber = -1;
    int m_iHeadPicKind = -1;
};
