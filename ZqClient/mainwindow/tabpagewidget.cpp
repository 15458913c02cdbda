#include "tabpagewidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

TabPageWidget::TabPageWidget(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    outer->addLayout(buttons);
    // Left to right as the strip shows them.
    // Texts stand in for the tab pictures, which the style sheet does not carry yet.
    buttons->addWidget(AddButton("btnFriends", QStringLiteral("联系人"), PageFriends));
    buttons->addWidget(AddButton("btnRoom", QStringLiteral("群组"), PageRooms));
    buttons->addWidget(AddButton("btnLottery", QStringLiteral("彩票"), PageLottery));
    buttons->addWidget(AddButton("btnSession", QStringLiteral("会话"), PageSessions));
    auto *area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    outer->addWidget(area, 1);
}

QPushButton *TabPageWidget::AddButton(const char *objectName, const QString &text, int page)
{
    auto *button = new QPushButton(text, this);
    button->setFlat(true);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedHeight(36);
    button->setIconSize(QSize(40, 23));
    connect(button, &QPushButton::clicked, this, [this, page]() { ShowPage(page); });
    return button;
}

void TabPageWidget::InitTabPages(QWidget *lotteryPage, QWidget *friendPage, QWidget *roomPage,
                                 QWidget *sessionPage)
{
    if (m_stack->count() > 0)
        return;
    QWidget *pages[4] = {lotteryPage, friendPage, roomPage, sessionPage};
    for (int i = 0; i < 4; ++i) {
        m_pages[i] = pages[i] ? pages[i] : new QWidget;
        m_stack->addWidget(m_pages[i]);
    }
    ShowPage(PageFriends);
}

void TabPageWidget::ShowPage(int index)
{
    if (index < 0 || index > 3 || !m_pages[index])
        return;
    m_stack->setCurrentWidget(m_pages[index]);
    m_currentPage = index;
    emit searchHintChanged(SearchHint(index));
}

QString TabPageWidget::SearchHint(int index)
{
    switch (index) {
    case PageLottery:
        return QStringLiteral("[搜索：彩票]");
    case PageFriends:
        return QStringLiteral("[搜索：联系人]");
    case PageRooms:
        return QStringLiteral("[搜索：群组]");
    case PageSessions:
        return QStringLiteral("[搜索：最近会话]");
    default:
        return QString();
    }
}

QWidget *TabPageWidget::PageWidget(int index) const
{
    return index >= 0 && index < 4 ? m_pages[index] : nullptr;
}
