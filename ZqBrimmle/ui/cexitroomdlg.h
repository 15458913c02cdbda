#pragma once

#include "cbasedlg.h"

#include "core/cexitroombll.h"

#include <QList>

class CMyLabelType;
class QLabel;
class QPushButton;

/**
 * @brief The host's leave dialog: the room's picture, name and age, its
 * members' pictures five at a time, and the hand-over (the dissolve button
 * stays hidden). It sends nothing itself: the room window turns its signals
 * into requests, shows it again on a second exit request and deletes it on
 * CloseDlg.
 */
class CExitRoomDlg : public CBaseDlg, public IExitRoomView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 389;
    static constexpr int kStripSlots = 5;
    static constexpr int kHeadSize = 47;

    explicit CExitRoomDlg(QWidget *parent = nullptr);
    ~CExitRoomDlg() override;

    void AddHeadPicDataToUI(QMap<int, _STRUCT_ROOMUSER_INFO_> &members) override;

    CExitRoomBll *GetBll() const { return m_bll; }
    /** @brief One past the rightmost member on display. */
    int StripPosition() const { return m_position; }
    /** @brief The head picture number each slot shows, -1 for an empty slot. */
    QList<int> SlotPictures() const { return m_slotPictures; }
    QList<CMyLabelType *> HeadLabels() const { return m_heads; }
    QLabel *SuggestLabel() const { return m_labSuggest; }
    QLabel *CreateTimeLabel() const { return m_labCreateTime; }
    QPushButton *AssignButton() const { return m_btnAssign; }
    QPushButton *RightButton() const { return m_btnRight; }
    QPushButton *LeftButton() const { return m_btnLeft; }

signals:
    /** @brief The host chose to dissolve room @p roomId. */
    void DissMyRoom(int roomId);
    /** @brief The host chose to hand the room over. */
    void AssignmentMyRoom(int roomId);
    /** @brief The dialog closed. */
    void CloseDlg();

public slots:
    void OnBtnClose();
    void OnBtnLeftMove();
    void OnBtnRightMove();
    void OnBtnAssignRoom();
    void OnBtnDissRoom();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    void ShowSlot(int picture, int slot);
    /** @brief Emits @p signal with the room number when the user is the host; otherwise logs @p refusal. */
    void ActAsHost(void (CExitRoomDlg::*signal)(int), const char *refusal);

    CExitRoomBll *m_bll = nullptr;
    QList<CMyLabelType *> m_heads;
    QList<int> m_slotPictures;
    int m_position = 0;
    QLabel *m_labHeadPic = nullptr;
    QLabel *m_labRoomName = nullptr;
    QLabel *m_labCreateTime = nullptr;
    QLabel *m_labSuggest = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnLeft = nullptr;
    QPushButton *m_btnRight = nullptr;
    QPushButton *m_btnDiss = nullptr;
    QPushButton *m_btnAssign = nullptr;
};
