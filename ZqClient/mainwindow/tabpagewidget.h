#pragma once

#include "WidgetKit/basedialog.h"

#include <QPushButton>
#include <QString>
#include <QVariant>

#include <functional>

class MainWindow;
class QGridLayout;
class QLabel;

/**
 * @brief The main window's strip of four tab buttons (friends, rooms,
 * lottery, recent sessions) over one page area. It owns no page: the main
 * window hands the four pages over once; they share one cell of the area and
 * the chosen one is shown and raised (the others are not hidden). Each switch
 * restyles the buttons and their lines and gives the main window the page's
 * search hint. A small create-room strip lies over the room page's top right
 * corner; the system keeps it hidden.
 *
 * Made without a parent it is a tool window until a layout takes it; made
 * with a parent it is a plain child at once.
 */
class TabPageWidget : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Page indexes. */
    enum Page
    {
        PageLottery = 0,
        PageFriends = 1,
        PageRooms = 2,
        PageSessions = 3
    };
    /** @brief Runs the room-creation wizard modally for @p main. */
    using RoomWizard = std::function<void(MainWindow *main)>;

    explicit TabPageWidget(QWidget *parent = nullptr);
    ~TabPageWidget() override;

    /**
     * @brief Takes the four pages and opens the friend page. Nothing happens
     * without a main window. The session page may offer the slots
     * RefreshNearestSession() and ShowNoSessionTip(), called when it opens.
     */
    void InitTabPages(MainWindow *main, QWidget *lotteryPage, QWidget *friendPage, QWidget *roomPage,
                      QWidget *sessionPage);
    void AddChatTabPage(QWidget *page);
    void AddRoomChatTabPage(QWidget *page);
    void AddLotteryTabPage(QWidget *page);
    void AddNearestDlgTabPage(QWidget *page);

    int GetCurrentPage() const { return m_currentPage; }
    int CurrentPage() const { return m_currentPage; }
    /** @brief Brings page @p index (0..3) to the front; other values are ignored. */
    void ShowPage(int index);
    QWidget *PageWidget(int index) const;
    /** @brief The search box's hint for page @p index ("[搜索：联系人]" ...); empty outside 0..3. */
    static QString SearchHint(int index);

    /** @brief The room-creation wizard (until the room windows come, a log line). */
    void SetRoomWizard(RoomWizard wizard) { m_roomWizard = std::move(wizard); }
    QPushButton *CreateRoomButton() { return &m_pCreatGroup; }
    QPushButton *StripArrowButton() { return &m_pShowGroup; }
    bool IsStripFolded() const { return m_stripFolded; }

public slots:
    void goTottlePage();
    void goFriendPage();
    void goRoomPage();
    void goSessionPage();
    void CreatRoom();
    void setCreatRoomBtnHide();
    void showBtnFlash(QVariant value);
    void ShowCreatRoomBtn(bool shown);

signals:
    /** @brief The page changed; its search hint (the main window gets it directly as well). */
    void searchHintChanged(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void BuildForm();
    void AddPage(QWidget *page);
    /** @brief Index, button and line styles and the hint of page @p index. */
    void SelectTab(int index);
    void RaisePage(QWidget *page);

    QGridLayout *m_bottomLay = nullptr;
    QPushButton *m_buttons[4] = {nullptr, nullptr, nullptr, nullptr}; // by page index
    QLabel *m_lines[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget *m_lotteryPage = nullptr;
    QWidget *m_friendPage = nullptr;
    QWidget *m_roomPage = nullptr;
    QWidget *m_sessionPage = nullptr;
    QPushButton m_pCreatGroup;
    QPushButton m_pShowGroup;
    bool m_stripFolded = false;
    MainWindow *m_mainWindow = nullptr;
    int m_currentPage = PageLottery;
    bool m_roomTreeShown = true;
    RoomWizard m_roomWizard;
};
