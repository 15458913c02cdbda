#pragma once

#include "core/_stroominfoofuser_resp_.h"

#include <QDialog>
#include <QString>

/**
 * @brief The owner's exit dialog of a room: the owner cannot just leave, so
 * it offers to dissolve the room (DissMyRoom) or to hand it over
 * (AssignmentMyRoom), both with the room id. Run with exec().
 *
 * Stands in for the rooms area's dialog until that is built: two buttons
 * emit the two signals and close it.
 */
class CExitRoom : public QDialog
{
    Q_OBJECT

public:
    CExitRoom(const _STROOMINFOOFUSER_RESP_ &room, const QString &text, int memberCount,
              QWidget *parent = nullptr);

    int RoomId() const { return m_room.nRoomId; }
    QString Text() const { return m_text; }
    int MemberCount() const { return m_memberCount; }

public slots:
    /** @brief The dissolve choice: DissMyRoom(room id), then the dialog closes. */
    void ChooseDismiss();
    /** @brief The hand-over choice: AssignmentMyRoom(room id), then the dialog closes. */
    void ChooseAssignment();

signals:
    void DissMyRoom(int roomId);
    void AssignmentMyRoom(int roomId);

private:
    _STROOMINFOOFUSER_RESP_ m_room;
    QString m_text;
    int m_memberCount = 0;
};
