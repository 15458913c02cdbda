#pragma once

#include "cbasewidget.h"

class CHeadPicLabel;
class CMyLabelType;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZqRoomBaseInfo;

/**
 * @brief A small card of the user, 215 x 108: head picture, nick name (or
 * the id), the coin balance and the personal, sign-in and top-up buttons,
 * which have no action. All from the room record; no window places it yet.
 * A click on the picture shows it again.
 */
class CPersonalInfoWidget : public CBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 215;
    static constexpr int kHeight = 108;
    static constexpr int kNameSpace = kWidth - 111; ///< widest name before it is elided

    explicit CPersonalInfoWidget(ZqRoomBaseInfo &info, QWidget *parent = nullptr);
    ~CPersonalInfoWidget() override;

    CHeadPicLabel *HeadPic() const { return m_labPic; }
    CMyLabelType *NameLabel() const { return m_labName; }
    QLabel *BalanceLabel() const { return m_labNumZqB; }
    QLabel *BalanceCaption() const { return m_labCurrentZqB; }
    /** @brief How often the picture was set since construction. */
    int PictureShows() const { return m_pictureShows; }

public slots:
    void personalInfo();
    void personalSign();
    void personalPay();
    void PersonalPic();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitAllVariable();
    void InitUI();
    void ShowNickName();
    void ElideNameText();

    ZqRoomBaseInfo &m_info;
    int m_pictureShows = 0;
    QVBoxLayout *m_verticalLayout3 = nullptr;
    QWidget *m_vLayoutAllWid = nullptr;
    QVBoxLayout *m_verticalLayout2 = nullptr;
    QHBoxLayout *m_hLayoutTop = nullptr;
    QHBoxLayout *m_hLayoutPic = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_vLayoutName = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QLabel *m_labCurrentZqB = nullptr;
    QLabel *m_labNumZqB = nullptr;
    QHBoxLayout *m_hLayoutBottom = nullptr;
    QPushButton *m_btnPersonal = nullptr;
    QPushButton *m_btnSign = nullptr;
    QPushButton *m_btnPay = nullptr;
    CHeadPicLabel *m_labPic = nullptr;
    CMyLabelType *m_labName = nullptr;
};
