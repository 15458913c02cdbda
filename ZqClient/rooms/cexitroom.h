#pragma once

#include "roomuser.h"

#include "WidgetKit/basedialog.h"
#include "core/_stroominfoofuser_resp_.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>

class HeadPicLabel;
class QLabel;
class QPushButton;

/** @brief One member of the exit window's strip: its position, head picture and id. */
struct _STRUCT_ROOMUSER_INFO_
{
    int nPosition = 0;
    int nHeadPic = 0;
    QString userId;

    _STRUCT_ROOMUSER_INFO_() = default;
    _STRUCT_ROOMUSER_INFO_(int position, int headPic, const QString &id)
        : nPosition(position), nHeadPic(headPic), userId(id)
    {
    }
};

/**
 * @brief The owner's exit window of a room: the owner cannot just leave, so
 * it shows the room, its age and its members' heads five at a time and offers
 * to dissolve the room (DissMyRoom) or to hand it over (AssignmentMyRoom),
 * both with the room id; closing emits CloseDlg(). Run with exec().
 *
 * It sends nothing itself: the opener asks for the creation time (105) and
 * the members (112), and the window reads the answers 4201 and 4177 from its
 * own mailbox (code 18, room id) every 100 ms. The read queue and the strip
 * position belong to the window, so a second window starts on its first page.
 */
class CExitRoom : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    static constexpr int kStripSlots = 5;
    static constexpr int kFormWidth = 448;
    static constexpr int kFormHeight = 389;
    static constexpr int kFrameWidth = 6;

    CExitRoom(const _STROOMINFOOFUSER_RESP_ &room, const QString &text, int memberCount,
              QWidget *parent = nullptr);
    ~CExitRoom() override;

    int RoomId() const { return m_roomId; }
    QString RoomName() const { return m_roomName; }
    /** @brief The creation time: the opener's text, later that of answer 4201. */
    QString Text() const { return m_createTime; }
    int MemberCount() const { return m_memberCount; }
    /** @brief The position of the first member behind the page on show. */
    int StripPosition() const { return m_stripPosition; }
    /** @brief The member id each strip slot shows; empty for a blank or untouched slot. */
    QStringList SlotIds() const { return m_slotIds; }
    const QTimer &PollTimer() const { return m_pollTimer; }

public slots:
    void RecvData();
    void OnBtnClose();
    /** @brief The right arrow: the next page of members. */
    void OnBtnLeftMove();
    /** @brief The left arrow: back to the first page. */
    void OnBtnRightMove();
    void OnBtnAssignRoom();
    void OnBtnDissRoom();
    void setSuggestText();
    /** @brief Year, month and day of a "yyyy-MM-dd ..." text; an empty text leaves them as they are. */
    void GetYearMonthDay(QString text, int &year, int &month, int &day);

signals:
    void DissMyRoom(int roomId);
    void AssignmentMyRoom(int roomId);
    void CloseDlg();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    void InitHeadPicWidget();
    void HandleGetUserList(const QByteArray &body);
    void HandleGetRoomCreateTime(const QByteArray &body);
    void SetRoomUserMap(const QMap<QString, _st_RoomUser> &members);
    void AddHeadPicDataToUI();
    /** @brief Slot @p slot shows member @p position, or the blank look past the last member. */
    void ShowMemberInSlot(int position, int slot);
    void SetHeadPic(int headPic, int slot);

    _STROOMINFOOFUSER_RESP_ m_room;
    QString m_roomName;
    int m_roomHeadPic = 0;
    QString m_createTime;
    int m_roomId = 0;
    QMap<int, _STRUCT_ROOMUSER_INFO_> m_positions;
    QList<HeadPicLabel *> m_strip;
    QStringList m_slotIds;
    int m_memberCount = 0;
    int m_role = 2;
    int m_stripPosition = 0;
    QList<QByteArray> m_queue;
    QTimer m_pollTimer;

    HeadPicLabel *m_roomPicture = nullptr;
    QLabel *m_labRoomCreateTime = nullptr;
    QLabel *m_labSuggest = nullptr;
    QWidget *m_widgetHeadpic = nullptr;
};
