#pragma once

#include "cbasewidget.h"

#include <QPointer>

class CHeadPicLabel;
class CMyLabelType;
class CRoomInfoBll;
class IPromptRunner;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/**
 * @brief The room card at the top of the right column: the room picture, its
 * name, the level picture and text ("白银群(500人)" with the level's member
 * limit from the level table) and the introduction (kept hidden). A click on
 * the name or the picture opens the room information dialog on its home page.
 */
class CRoomInfoWidget : public CBaseWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 213;
    static constexpr int kHeight = 94;

    /**
     * @param mainWindow the room window the dialog is registered with (may be null: no dialog)
     * @param programFolder the folder of "data.db" (empty: the program's own folder)
     */
    CRoomInfoWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                    ZqBrimle::MainWindow *mainWindow = nullptr, const QString &programFolder = QString());
    ~CRoomInfoWidget() override;

    void UpdateRoomIntro();
    void UpdateRoomName();
    void UpdateRoomLevel();
    void UpdateRoomHeadPic();
    /** @brief The level text of the room's level; empty (and a log line) for a level outside 0-5. */
    QString RoomLevelText() const;
    void SetRoomNameText(const QString &text);
    void SetRoomIntroText(const QString &text);

    CRoomInfoBll *GetBll() const { return m_bll; }
    CHeadPicLabel *HeadPic() const { return m_headPic; }
    CMyLabelType *NameLabel() const { return m_labRoomName; }
    QLabel *LevelText() const { return m_labRoomLv; }
    QLabel *LevelPicture() const { return m_labGroupLv; }
    QLabel *IntroLabel() const { return m_labRoompub; }

public slots:
    void ShowRoomInfo();
    void ClickHeadPortrait();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SetupForm();
    void InitUI();

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    CRoomInfoBll *m_bll = nullptr;

    QVBoxLayout *m_verticalLayout2 = nullptr;
    QWidget *m_hLayoutWid = nullptr;
    QHBoxLayout *m_hLayoutWhole = nullptr;
    QHBoxLayout *m_hLayoutLeft = nullptr;
    QVBoxLayout *m_vLayoutRight = nullptr;
    QHBoxLayout *m_verLayoutRoomName = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QLabel *m_labGroupLv = nullptr;
    QLabel *m_labRoomLv = nullptr;
    QLabel *m_labRoompub = nullptr;
    CHeadPicLabel *m_headPic = nullptr;
    CMyLabelType *m_labRoomName = nullptr;
};
