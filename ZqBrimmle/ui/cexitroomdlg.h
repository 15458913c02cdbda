#pragma once

#include "cbasedlg.h"
#include "standincalls.h"

/**
 * @brief The host's leave dialog: dissolve the room or hand it over. A
 * placeholder until its owner fills it in; its signals are the ones the room
 * window listens to.
 */
class CExitRoomDlg : public CBaseDlg, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 240;

    explicit CExitRoomDlg(QWidget *parent = nullptr);
    ~CExitRoomDlg() override;

signals:
    /** @brief The host chose to dissolve room @p roomId. */
    void DissMyRoom(int roomId);
    /** @brief The host chose to hand the room over. */
    void AssignmentMyRoom(int roomId);
    /** @brief The dialog closed. */
    void CloseDlg();
};
