#pragma once

/**
 * @brief What the room information logic asks of its dialog: show the three
 * room settings again after the server reported them. The dialog
 * (CSetRoomInfoDlg) implements it; the logic holds no widgets.
 */
class ISetRoomInfoView
{
public:
    virtual ~ISetRoomInfoView() = default;
    virtual void UpdateSettedPage() = 0;
};
