#pragma once

#include <QWidget>

class QPushButton;
class QStackedLayout;

/**
 * @brief The main window's strip of four tab buttons (friends, rooms,
 * lottery, recent sessions) over one page area. It owns no page: the main
 * window hands the four pages over once and the strip brings the chosen one
 * to the front. This is the switching core; the restyling, the search hints
 * and the create-room strip come with the tab bar's own work.
 */
class TabPageWidget : public QWidget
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

    explicit TabPageWidget(QWidget *parent = nullptr);

    /** @brief Stacks the four pages and opens the friend page; a second call changes nothing. */
    void InitTabPages(QWidget *lotteryPage, QWidget *friendPage, QWidget *roomPage, QWidget *sessionPage);
    /** @brief Brings page @p index (0..3) to the front; other values are ignored. */
    void ShowPage(int index);
    int CurrentPage() const { return m_currentPage; }
    QWidget *PageWidget(int index) const;
    /** @brief The search box's hint for page @p index ("[搜索：联系人]" ...); empty outside 0..3. */
    static QString SearchHint(int index);

signals:
    /** @brief The page changed; the main window shows the page's search hint. */
    void searchHintChanged(const QString &hint);

private:
    QPushButton *AddButton(const char *objectName, const QString &text, int page);

    QStackedLayout *m_stack = nullptr;
    QWidget *m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_currentPage = PageLottery;
};
