#pragma once

#include "lotteryprogram.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

/**
 * @brief One lottery kind in the chooser: a 120 x 140 tile with the kind's
 * picture, its name, a check box (shown only when adding kinds) and a corner
 * badge, under a transparent button that takes the click.
 */
class LotteryTypeWidget : public QWidget
{
    Q_OBJECT

public:
    LotteryTypeWidget(int type, QWidget *parent = nullptr, LotteryProgram program = LotteryProgram::ZqClient);
    ~LotteryTypeWidget() override;

    /**
     * @brief Shows @p name and the picture "images/lotteryPic/<pictureId>.png" of
     * the program folder (a built-in picture when that file is missing).
     */
    void SetLotteryInfo(const QString &name, int pictureId, int lotteryId);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void GetLotteryId(int &out) const { out = m_lotteryId; }
    int LotteryId() const { return m_lotteryId; }
    /** @brief Corner badge: 1 recommended, 2 hot, 3 new; any other value hides it. */
    void SetLotteryMark(int mark);
    void ResetSelState();
    /** @brief The picture the tile shows: a file path or a resource. */
    QString PicturePath() const { return m_picturePath; }

signals:
    void showClickedLottery(int type, int lotteryId);

public slots:
    void setLotterySelState();

private:
    void InitUI();

    LotteryProgram m_program;
    int m_type = 0;
    int m_lotteryId = 0;
    bool m_selected = false;
    QString m_picturePath;
    QWidget *m_background = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QCheckBox *m_check = nullptr;
    QLabel *m_badge = nullptr;
};
