#pragma once

#include "cbasedlg.h"

#include <QHash>

class CChangeRoomPicBll;
class CMyLabelType;
class QGridLayout;
class QLabel;
class QPushButton;
class ZqRoomBaseInfo;

/**
 * @brief The room picture chooser, 450 x 390: every picture of the program
 * folder's "images/roomIcon" in rows of five, the room's current picture as
 * the preview, then the one the user clicks. OK asks the server for the
 * clicked picture (request 79); the room window closes the dialog when the
 * server agreed, a refusal leaves it open for another choice.
 */
class CChangeRoomPicDlg : public CBaseDlg
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 390;
    static constexpr int kColumns = 5;
    static constexpr int kPreviewSize = 47;

    /** @param folder the picture folder; empty for the program folder's */
    explicit CChangeRoomPicDlg(ZqRoomBaseInfo &info, QWidget *parent = nullptr,
                               const QString &folder = QString());
    ~CChangeRoomPicDlg() override;

    CChangeRoomPicBll *GetBll() const { return m_bll; }
    QGridLayout *PictureGrid() const { return m_grid; }
    QLabel *Preview() const { return m_preview; }
    QPushButton *OkButton() const { return m_btnOk; }
    /** @brief The picture path a grid label shows; empty for another widget. */
    QString LabelPath(CMyLabelType *label) const { return m_labels.value(label); }

public slots:
    void ShowCurSelRoomIcon();
    void ChangeCurRoomHeadPic();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    void BuildGrid();
    void ShowPreview(const QString &path);

    ZqRoomBaseInfo &m_info;
    CChangeRoomPicBll *m_bll = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnExit = nullptr;
    QHash<CMyLabelType *, QString> m_labels;
};
